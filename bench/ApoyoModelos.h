// What the engine's benchmarks share: the generated models they time, the run settings they use
// and the wait for engines to stop.
#pragma once

#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Motor/UMotorTarvesino.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace apoyo_bench {

using TReloj = std::chrono::steady_clock;

inline double Segundos(TReloj::time_point Desde)
{
    return std::chrono::duration<double>(TReloj::now() - Desde).count();
}

// Prefijo followed by K; built by appending, which g++ 12 does not take for an overlapping copy
// as it does "L" + std::to_string(K).
inline std::string Nombre(const char* Prefijo, int K)
{
    std::string nombre(Prefijo);
    nombre += std::to_string(K);
    return nombre;
}

// A project with its lists and the default scenario, and no elements yet.
class TModeloVacio {
public:
    TModeloVacio()
    {
        Datos.SetListaElementos(std::make_unique<TListaElementosDinamico>());
        Datos.SetListaEscenarios(std::make_unique<TListaEscenarios>());
        Datos.SetListaLinea(std::make_unique<TListaLineaDinamico>());
        Datos.SetListaSector(std::make_unique<TLista>(true));
        Datos.ListaEscenarios()->Add(std::make_unique<TEscenario>(kNombreEscenarioPorDefecto));
    }

    TDatosProyectoTarvesino Datos;

protected:
    template <class T> T* Nuevo(const std::string& Nombre, const std::string& Definicion)
    {
        auto e = std::make_unique<T>(Nombre);
        e->SetDefinicion(Definicion);
        T* p = e.get();
        Datos.ListaElementos()->Add(e.release());
        return p;
    }
    void Conectar(TElemento* Origen, TElemento* Destino)
    {
        auto l = std::make_unique<TLineaDinamico>(Origen, Destino);
        if (Datos.ListaLinea()->Add(l.get()) >= 0)
            (void)l.release();
    }
};

struct TOpcionesAnillo {
    const char* Nivel = "N";    // the prefix of the levels' names
    const char* Suma = "TOTAL"; // the auxiliary summing the levels; nullptr: none
    // Each auxiliary added just before its flow, after all the levels, rather than just after
    // its level: the order of the element list, which the engine's order follows among equals.
    bool AuxiliarConFlujo = false;
};

// N levels in a ring, the first holding 1000, each drained into the next by a flow F<i> read
// from an auxiliary A<i> (its level times the parameter TASA); optionally one auxiliary summing
// the N levels (3N + 2 elements).
class TAnillo : public TModeloVacio {
public:
    TAnillo(int N, const TOpcionesAnillo& Opciones)
    {
        const auto n = static_cast<std::size_t>(N);
        auto* tasa = Nuevo<TParametroDinamico>("TASA", "0.05");
        std::vector<TNivelDinamico*> niveles;
        std::vector<TAuxiliarDinamico*> auxiliares(n);
        const auto auxiliar = [&](std::size_t i) {
            auxiliares[i] = Nuevo<TAuxiliarDinamico>(Nombre("A", static_cast<int>(i)),
                                                     niveles[i]->Identificador() + "*TASA");
            Conectar(niveles[i], auxiliares[i]);
            Conectar(tasa, auxiliares[i]);
        };
        for (std::size_t i = 0; i < n; ++i) {
            niveles.push_back(
                Nuevo<TNivelDinamico>(Nombre(Opciones.Nivel, static_cast<int>(i)), i == 0 ? "1000" : "0"));
            if (!Opciones.AuxiliarConFlujo)
                auxiliar(i);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (Opciones.AuxiliarConFlujo)
                auxiliar(i);
            TNivelDinamico* origen = niveles[i];
            TNivelDinamico* destino = niveles[(i + 1) % n];
            auto f = std::make_unique<TFlujoDinamico>(origen, Nombre("F", static_cast<int>(i)));
            f->SetDefinicion(auxiliares[i]->Identificador());
            TFlujoDinamico* flujo = f.get();
            Datos.ListaElementos()->Add(f.release());
            origen->InsOrigFlow(flujo);
            flujo->SetDestino(destino);
            destino->InsDestFlow(flujo);
            Conectar(auxiliares[i], flujo);
        }
        if (Opciones.Suma == nullptr)
            return;
        std::string suma;
        for (std::size_t i = 0; i < n; ++i)
            suma += (i ? "+" : "") + niveles[i]->Identificador();
        auto* total = Nuevo<TAuxiliarDinamico>(Opciones.Suma, suma);
        for (TNivelDinamico* nivel : niveles)
            Conectar(nivel, total);
    }
};

// Runs of Pasos steps from time 0, DT 1, recording the first and the last point only.
inline void PonerCondiciones(TMotorTarvesino& Motor, int Pasos)
{
    TCondiciones& c = Motor.CondicionesIniciales();
    c.SetTiempoInicial(0);
    c.SetPaso(1);
    c.SetTiempoFinal(Pasos - 1);
    c.SetPasoGrabacion(Pasos);
}

// Attends the main thread's calls until Motor stops, looking every Cada.
inline void EsperarParado(TMotorTarvesino& Motor,
                          std::chrono::milliseconds Cada = std::chrono::milliseconds(1))
{
    while (!InvocadorPrincipal().EsperarAtendiendo(
        [&Motor] { return Motor.EstadoSimulacion() == esParado; }, Cada)) {
    }
}

// Motores: pointers of any kind to engines.
template <class TMotores> void EsperarParados(const TMotores& Motores)
{
    for (const auto& m : Motores)
        EsperarParado(*m);
}

} // namespace apoyo_bench
