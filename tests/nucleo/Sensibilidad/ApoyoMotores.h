#pragma once
// Fixtures of the engine tests: a project built element by element, a message port that
// records, and the waits of the main thread for a run thread.

#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UPuertoMensajes.h"
#include "Motor/UMotor.h"
#include "Motor/UMotorTarvesino.h"
#include "nucleo/Comunes/ApoyoProyecto.h"
#include "nucleo/Motor/ApoyoEvaluacion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A project with the default scenario, built element by element.
class TProyectoMotores {
public:
    TProyectoMotores()
    {
        PonerListasVacias(Datos);
        Datos.ListaEscenarios()->Add(std::make_unique<TEscenario>(kNombreEscenarioPorDefecto));
    }
    template <class T = TAuxiliarDinamico>
    T* Elemento(const std::string& Nombre, const std::string& Definicion, int32_t Dimension = 1)
    {
        auto e = std::make_unique<T>(Nombre);
        e->SetDefinicion(Definicion);
        e->SetDimension(Dimension);
        T* p = e.get();
        Datos.ListaElementos()->Add(e.release());
        return p;
    }
    /// A flow from Origen (a level or nullptr) into Destino (a level or nullptr).
    template <class T = TFlujoDinamico>
    T* Flujo(const std::string& Nombre, const std::string& Definicion, TNivelDinamico* Origen,
             TNivelDinamico* Destino, int32_t Dimension = 1)
    {
        auto f = std::make_unique<T>(Origen, Nombre);
        f->SetDefinicion(Definicion);
        f->SetDimension(Dimension);
        T* p = f.get();
        Datos.ListaElementos()->Add(f.release());
        if (Origen)
            Origen->InsOrigFlow(p);
        if (Destino) {
            p->SetDestino(Destino);
            Destino->InsDestFlow(p);
        }
        return p;
    }
    void Conectar(TElemento* Origen, TElemento* Destino)
    {
        auto l = std::make_unique<TLineaDinamico>(Origen, Destino);
        if (Datos.ListaLinea()->Add(l.get()) >= 0)
            (void)l.release();
    }
    /// A scenario that gives each named element the definition paired with it.
    TEscenario* Escenario(const std::string& Nombre,
                          const std::vector<std::pair<TElemento*, std::string>>& Items)
    {
        auto e = std::make_unique<TEscenario>(Nombre);
        for (const auto& [elemento, contenido] : Items) {
            auto item = std::make_unique<TItemEsc>(elemento);
            item->SetContenido(contenido);
            e->Add(std::move(item));
        }
        TEscenario* p = e.get();
        Datos.ListaEscenarios()->Add(std::move(e));
        return p;
    }

    TDatosProyectoTarvesino Datos;
};

/// Records every message and the thread that showed it; installed for one scope.
class TPuertoMotores : public IPuertoMensajes {
public:
    TPuertoMotores() { InstalarPuertoMensajes(this); }
    ~TPuertoMotores() override { InstalarPuertoMensajes(nullptr); }
    int MostrarMensaje(const std::string& Texto, bool) override
    {
        std::lock_guard<std::mutex> l(FCerrojo);
        FTextos.push_back(Texto);
        return 1;
    }
    void PedirTerminar() override {}
    std::vector<std::string> Textos()
    {
        std::lock_guard<std::mutex> l(FCerrojo);
        return FTextos;
    }

private:
    std::mutex FCerrojo;
    std::vector<std::string> FTextos;
};

/// Serves the main-thread queue until Motor is in Estado.
inline void EsperarEstado(TMotor& Motor, TEstadoSimulacion Estado)
{
    using namespace std::chrono_literals;
    while (!InvocadorPrincipal().EsperarAtendiendo(
        [&Motor, Estado] { return Motor.EstadoSimulacion() == Estado; }, 50ms)) {
    }
    InvocadorPrincipal().AtenderPendientes();
}

/// Every element's every component at each recorded point, as the step handler saw them.
class TGrabadorCorrida {
public:
    using TPunto = std::map<std::string, std::vector<double>>;

    void Conectar(TMotor& Motor)
    {
        Motor.SetOnPasoSimulacion([this](TMotor& m) {
            TPunto punto;
            punto["T"] = {m.ListaElementos()->VariablesSimulacion.Tiempo};
            for (int i = 0; i < m.ContadorVariables(); ++i) {
                const TCustomElementoEvaluacion* e = m.Elementos(i);
                std::vector<double>& v = punto[e->Nombre()];
                for (int32_t k = 0; k < e->Dimension(); ++k)
                    v.push_back(e->Valor(k));
            }
            std::lock_guard<std::mutex> l(FCerrojo);
            FPuntos.push_back(std::move(punto));
        });
    }
    std::vector<TPunto> Puntos()
    {
        std::lock_guard<std::mutex> l(FCerrojo);
        return FPuntos;
    }
    /// Component 0 of Nombre at every point.
    std::vector<double> Serie(const std::string& Nombre)
    {
        std::vector<double> s;
        for (const TPunto& p : Puntos())
            s.push_back(p.at(Nombre).at(0));
        return s;
    }
    void Vaciar()
    {
        std::lock_guard<std::mutex> l(FCerrojo);
        FPuntos.clear();
    }

private:
    std::mutex FCerrojo;
    std::vector<TPunto> FPuntos;
};

/// Start, end, DT and recording step of Motor's conditions; recording from the start.
inline void PonerCondiciones(TMotor& Motor, double Inicio, double Fin, double DT, double PG)
{
    TCondiciones& c = Motor.CondicionesIniciales();
    c.SetTiempoInicial(Inicio);
    c.SetTiempoFinal(Fin);
    c.SetPaso(DT);
    c.SetPasoGrabacion(PG);
    c.SetTiempoInicialGrabacion(Inicio);
}

/// A plain engine over Proyecto, from 0 to Fin with DT and recording step 1, pausing at the
/// recorded point Quiebre when it is not 0; ready to start.
inline std::unique_ptr<TMotorTarvesino> MotorPreparado(TProyectoMotores& Proyecto, double Fin,
                                                       double Quiebre)
{
    auto m = std::make_unique<TMotorTarvesino>();
    PonerCondiciones(*m, 0, Fin, 1, 1);
    m->CondicionesIniciales().SetPuntoQuiebra(Quiebre == 0 ? 0 : Quiebre + 0.5);
    m->SetDatosProyecto(&Proyecto.Datos);
    EXPECT_TRUE(m->PuedeIniciar());
    return m;
}
