#pragma once
// A diagram project for the command tests: the editor's lists, the default scenario, the
// factory; a picture of its structure to compare after each step; and a short run of the model.

#include "../Comunes/ApoyoProyecto.h"
#include "../Sensibilidad/ApoyoMotores.h"

#include "Comunes/UEscenarios.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TProyectoOrdenes {
public:
    TProyectoOrdenes() : Datos(ProyectoVacio())
    {
        CrearListasDiagrama(*Datos);
        Datos->ListaEscenarios()->Add(std::make_unique<TEscenario>(kNombreEscenarioPorDefecto));
        Creador.SetDatosProyecto(Datos.get());
    }

    /// An element of the diagram with its icon's corner at (X, Y).
    TElemento* Elemento(TTipoElemento Tipo, const std::string& Nombre, int32_t X, int32_t Y,
                        const std::string& Definicion = "")
    {
        auto e = CrearElementoDiagrama(Tipo, X, Y, Nombre);
        e->SetDefinicion(Definicion);
        TElemento* p = e.get();
        Datos->ListaElementos()->Add(e.release());
        return p;
    }
    /// A flow from Origen to Destino (levels or nullptr for clouds), its pipe from (X1, Y) to
    /// (X2, Y).
    TFlujo* Flujo(const std::string& Nombre, TElemento* Origen, TElemento* Destino, int32_t X1,
                  int32_t X2, int32_t Y, const std::string& Definicion)
    {
        auto* f = new TFlujo(X1, Y, Origen, Nombre);
        f->SetDefinicion(Definicion);
        f->SetDestino(Destino, {X2, Y});
        f->ArregloVisual();
        Datos->ListaElementos()->Add(f);
        if (auto* o = dynamic_cast<TNivelDinamico*>(Origen))
            o->InsOrigFlow(f);
        if (auto* d = dynamic_cast<TNivelDinamico*>(Destino))
            d->InsDestFlow(f);
        return f;
    }
    TLinea* Enlace(TElemento* Origen, TElemento* Destino)
    {
        auto* l = new TLinea(Origen, Centro(Origen));
        l->SetDestino(Destino, Centro(Destino));
        Datos->ListaLinea()->Add(l);
        return l;
    }
    static TPunto Centro(TElemento* E)
    {
        const TRectangulo& r = dynamic_cast<IPropiedadesGraficas&>(*E).GetVariablesGraficas().Rct;
        return {r.Left + r.Right / 2, r.Top + r.Bottom / 2};
    }
    TElemento* Llamado(const std::string& Nombre) const
    {
        return Datos->ListaElementos()->ElementoConNombre(Nombre);
    }

    /// The structure as text: elements in order, links, each flow's ends, each level's flows,
    /// sectors and the default scenario's items.
    std::string Foto() const
    {
        auto nombre = [](const TObjeto* o) {
            auto* e = dynamic_cast<const TElemento*>(o);
            return e ? e->Identificador() : std::string("-");
        };
        std::string s = "E:";
        const TListaElementosDinamico& el = *Datos->ListaElementos();
        for (int i = 0; i < el.Count(); ++i)
            s += " " + nombre(el.Get(i));
        s += " | L:";
        for (int i = 0; i < Datos->ListaLinea()->Count(); ++i) {
            TLineaDinamico* l = Datos->ListaLinea()->Get(i);
            s += " " + nombre(l->Origen()) + ">" + nombre(l->Destino());
            // Registered once at each end.
            s += "(" + std::to_string(Veces(*l->Origen()->ListaSalen(), l)) +
                 std::to_string(Veces(*l->Destino()->ListaLlegan(), l)) + ")";
        }
        for (int i = 0; i < el.Count(); ++i) {
            TElemento* e = el.Get(i);
            if (auto* f = dynamic_cast<TFlujoDinamico*>(e))
                s += " | " + e->Identificador() + ": " + nombre(f->Canal()->Origen()) + ">" +
                     nombre(f->Canal()->Destino());
            if (auto* n = dynamic_cast<TNivelDinamico*>(e)) {
                s += " | " + e->Identificador() + " in";
                for (int j = 0; j < n->FlujosLlegan().Count(); ++j)
                    s += " " + nombre(n->FlujosLlegan().Get(j));
                s += " out";
                for (int j = 0; j < n->FlujosSalen().Count(); ++j)
                    s += " " + nombre(n->FlujosSalen().Get(j));
            }
        }
        s += " | S:";
        for (int i = 0; i < Datos->ListaSector()->Count(); ++i)
            s += " " + nombre(Datos->ListaSector()->Get(i));
        s += " | Esc:";
        const TEscenario& esc = *Datos->ListaEscenarios()->Get(0);
        for (int i = 0; i < esc.Count(); ++i)
            s += " " + nombre(esc.Get(i)->Elemento()) + "=" + esc.Get(i)->Contenido();
        return s;
    }
    static int Veces(const TColeccion& Lista, const TObjeto* Item)
    {
        int n = 0;
        for (int i = 0; i < Lista.Count(); ++i)
            n += Lista.Get(i) == Item;
        return n;
    }

    std::unique_ptr<TDatosProyectoTarvesino> Datos;
    TCreadorElementos Creador;
};

/// Component 0 of each named element at t = 0 .. 4 (DT 1); empty when the model does not start.
inline std::map<std::string, std::vector<double>> Simular(TDatosProyecto& Datos,
                                                          const std::vector<std::string>& Nombres)
{
    TMotorTarvesino motor;
    PonerCondiciones(motor, 0, 4, 1, 1);
    motor.SetDatosProyecto(&Datos);
    std::map<std::string, std::vector<double>> series;
    if (!motor.PuedeIniciar())
        return series;
    TGrabadorCorrida g;
    g.Conectar(motor);
    motor.Iniciar();
    EsperarEstado(motor, esParado);
    for (const std::string& n : Nombres)
        series[n] = g.Serie(n);
    return series;
}
