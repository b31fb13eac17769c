#pragma once
// A small model with its evaluation elements, driven the way the engine drives them: bind,
// prepare against the list, evaluate in list order once per step.

#include "nucleo/Comunes/ApoyoModelo.h"

#include "Formulas/UEvaluador.h"
#include "Motor/UElementosEvaluacion.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

/// A material delay of the model: a level of its own kind.
class TRetardoMaterialPrueba : public TNivelDinamico {
public:
    explicit TRetardoMaterialPrueba(const std::string& Nombre) : TNivelDinamico(Nombre)
    {
        FTipo = TTipoElemento::RetardoMaterial;
    }
};

/// The output flow of a material delay: a flow of its own kind.
class TFlujoSalidaRMPrueba : public TFlujoDinamico {
public:
    TFlujoSalidaRMPrueba(TElemento* Origen, const std::string& Nombre)
        : TFlujoDinamico(Origen, Nombre)
    {
        FTipo = TTipoElemento::FlujoOutRM;
    }
};

class TModeloEvaluacion {
public:
    TModeloEvaluacion() { FEvaluador.VDT = 1; }

    /// The model list takes the element.
    template <class T, class... A> T* Nuevo(A&&... Argumentos)
    {
        auto e = std::make_unique<T>(std::forward<A>(Argumentos)...);
        T* p = e.get();
        FProyecto.FElementos->Add(e.release());
        return p;
    }
    template <class T = TAuxiliarDinamico>
    T* Elemento(const std::string& Nombre, const std::string& Definicion, int32_t Dimension = 1)
    {
        T* e = Nuevo<T>(Nombre);
        e->SetDefinicion(Definicion);
        e->SetDimension(Dimension);
        return e;
    }
    /// A flow into Destino (a level or nullptr) from Origen (a level or nullptr).
    TFlujoDinamico* Flujo(const std::string& Nombre, const std::string& Definicion,
                          TNivelDinamico* Origen, TNivelDinamico* Destino, int32_t Dimension = 1)
    {
        TFlujoDinamico* f = Nuevo<TFlujoDinamico>(Origen, Nombre);
        f->SetDefinicion(Definicion);
        f->SetDimension(Dimension);
        if (Origen)
            Origen->InsOrigFlow(f);
        if (Destino) {
            f->SetDestino(Destino);
            Destino->InsDestFlow(f);
        }
        return f;
    }
    void Conectar(TElemento* Origen, TElemento* Destino) { FProyecto.Conectar(Origen, Destino); }

    /// Builds T for Elemento, binds it to the evaluator and appends it to the evaluation list.
    template <class T = TElementoEvaluacion, class... A>
    T* Evaluacion(TElemento* Elemento, A&&... Argumentos)
    {
        auto e = std::make_unique<T>(std::forward<A>(Argumentos)...);
        T* p = e.get();
        (void)p->Asignar(Elemento);
        p->SetEvaluador(&FEvaluador);
        FLista.Add(p);
        FElementos.push_back(std::move(e));
        return p;
    }
    void Preparar()
    {
        for (int i = 0; i < FLista.Count(); ++i)
            (void)FLista.Get(i)->Preparar(FLista);
    }
    /// Every element in list order; the name of the first that fails, or "".
    std::string Paso()
    {
        for (int i = 0; i < FLista.Count(); ++i)
            if (!FLista.Get(i)->Evaluarse())
                return FLista.Get(i)->Nombre();
        return "";
    }
    void Reiniciar()
    {
        for (int i = 0; i < FLista.Count(); ++i)
            FLista.Get(i)->Reiniciar();
    }
    void VerificandoEcuaciones(bool Valor)
    {
        for (int i = 0; i < FLista.Count(); ++i)
            FLista.Get(i)->SetVerificandoEcuaciones(Valor);
    }

    TProyectoPrueba FProyecto;
    TEvaluador FEvaluador;
    TListaElementosEvaluacion FLista; // borrows from FElementos
    std::vector<std::unique_ptr<TElementoEvaluacion>> FElementos;
};
