// Evaluates a hostile equation in every kind of evaluation element, fed by a vector A = [1, 2, 3]
// and a flow of 2, for a few steps and once more in check mode. The input is one byte (kind in
// the low three bits, dimension 1 to 3 above them), then the equation text. An element that
// answers success must hold finite numbers.
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UUtilidades.h"
#include "Formulas/UEvaluador.h"
#include "Motor/UElementosEvaluacion.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class TRetardoMaterialFuzz : public TNivelDinamico {
public:
    explicit TRetardoMaterialFuzz(const std::string& Nombre) : TNivelDinamico(Nombre)
    {
        FTipo = TTipoElemento::RetardoMaterial;
    }
};

struct TModeloFuzz {
    TListaElementosDinamico Elementos;
    TListaLineaDinamico Lineas;
    TEvaluador Evaluador;
    TListaElementosEvaluacion Lista;
    std::vector<std::unique_ptr<TElementoEvaluacion>> Propios;

    template <class T> T* Nuevo(std::unique_ptr<T> e)
    {
        T* p = e.get();
        Elementos.Add(e.release());
        return p;
    }
    void Conectar(TElemento* Origen, TElemento* Destino)
    {
        auto linea = std::make_unique<TLineaDinamico>(Origen, Destino);
        if (Lineas.Add(linea.get()) >= 0)
            (void)linea.release();
    }
    void Evaluacion(std::unique_ptr<TElementoEvaluacion> e, TElemento* Elemento)
    {
        (void)e->Asignar(Elemento);
        e->SetEvaluador(&Evaluador);
        Lista.Add(e.get());
        Propios.push_back(std::move(e));
    }
};

std::unique_ptr<TElemento> ElementoDeClase(int Clase)
{
    switch (Clase) {
    case 1:
        return std::make_unique<TNivelDinamico>("X");
    case 2:
        return std::make_unique<TMultiplicadorDinamico>("X");
    case 3:
        return std::make_unique<TRetardoDinamico>("X");
    case 4:
        return std::make_unique<TRetardoMaterialFuzz>("X");
    case 5:
        return std::make_unique<TValorAnteriorDinamico>("X");
    case 6:
        return std::make_unique<TParametroDinamico>("X");
    default:
        return std::make_unique<TAuxiliarDinamico>("X");
    }
}

std::unique_ptr<TElementoEvaluacion> EvaluacionDeClase(int Clase)
{
    switch (Clase) {
    case 1:
        return std::make_unique<TElementoEvaluacionNivel>();
    case 2:
        return std::make_unique<TElementoEvaluacionTabla>();
    case 3:
        return std::make_unique<TElementoEvaluacionRetardo>();
    case 4:
        return std::make_unique<TElementoEvaluacionRetardoMaterial>();
    case 5:
        return std::make_unique<TElementoEvaluacionInicial>();
    case 6:
        return std::make_unique<TElementoEvaluacionParametro>();
    default:
        return std::make_unique<TElementoEvaluacion>();
    }
}

void ComprobarFinitos(const TElementoEvaluacion& E)
{
    for (int32_t i = 0; i < E.Dimension(); ++i)
        if (!std::isfinite(E.Valor(i)))
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    if (Tamano < 1)
        return 0;
    SembrarGeneradorAleatorio(1);
    const int clase = Datos[0] & 7;
    const int32_t dimension = 1 + (Datos[0] >> 3) % 3;
    const std::string definicion(reinterpret_cast<const char*>(Datos) + 1, Tamano - 1);

    TModeloFuzz m;
    m.Evaluador.VDT = 0.25;
    TElemento* a = m.Nuevo(std::make_unique<TParametroDinamico>("A"));
    a->SetDefinicion("[1, 2, 3]");
    a->SetDimension(3);
    TElemento* x = m.Nuevo(ElementoDeClase(clase));
    x->SetDefinicion(definicion);
    x->SetDimension(dimension);
    m.Conectar(a, x);
    auto* flujo = m.Nuevo(std::make_unique<TFlujoDinamico>(nullptr, "F"));
    flujo->SetDefinicion("2");
    if (auto* nivel = dynamic_cast<TNivelDinamico*>(x)) {
        flujo->SetDestino(nivel);
        nivel->InsDestFlow(flujo);
    }
    m.Evaluacion(std::make_unique<TElementoEvaluacionParametro>(), a);
    m.Evaluacion(std::make_unique<TElementoEvaluacion>(), flujo);
    m.Evaluacion(EvaluacionDeClase(clase), x);
    TElementoEvaluacion& ex = *m.Lista.Get(2);

    for (const bool verificando : {false, true}) {
        for (int i = 0; i < m.Lista.Count(); ++i) {
            m.Lista.Get(i)->SetVerificandoEcuaciones(verificando);
            m.Lista.Get(i)->Reiniciar();
            (void)m.Lista.Get(i)->Preparar(m.Lista);
        }
        for (int paso = 0; paso < 3; ++paso) {
            m.Evaluador.VT = paso * 0.25;
            for (int i = 0; i < 2; ++i)
                (void)m.Lista.Get(i)->Evaluarse();
            if (ex.Evaluarse())
                ComprobarFinitos(ex);
        }
    }
    return 0;
}
