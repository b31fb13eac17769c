/*
 * Runs whole simulations on TMotorTarvesino and checks what its handlers, messages, states and
 * values report. A typical test sets the conditions, hands over the project with SetDatosProyecto,
 * which prepares the model, installs handlers and calls Iniciar. The run then goes on in its own
 * thread, while Esperar serves the main-thread queue until the wanted state is seen; Detener also
 * joins that thread. Paso instead works on the caller's thread and needs no wait. Handlers called
 * on the run thread share FPuntos with the tests under FCerrojo.
 */
#include "Motor/UMotorTarvesino.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoMensajes.h"
#include "Motor/UHiloEvento.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Traductor/UError.h"
#include "nucleo/Motor/ApoyoEvaluacion.h"
#include "nucleo/Fis/ApoyoFis.h"
#include "Comunes/UDatosMemoria.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using TProyectoMotor = TProyectoMotores;

// Stands in for the message box and keeps each text with the thread that showed it, so Hilos[i]
// belongs to Textos[i]. The lock covers both because a message may come from any thread. Tests
// touch the vectors directly only while no run can add to them.
class TPuertoGrabador : public IPuertoMensajes {
public:
    int MostrarMensaje(const std::string& Texto, bool) override
    {
        std::lock_guard<std::mutex> l(FCerrojo);
        Textos.push_back(Texto);
        Hilos.push_back(std::this_thread::get_id());
        return 1;
    }
    void PedirTerminar() override {}
    std::vector<std::string> Leer()
    {
        std::lock_guard<std::mutex> l(FCerrojo);
        return Textos;
    }

    std::mutex FCerrojo;
    std::vector<std::string> Textos;
    std::vector<std::thread::id> Hilos;
};

/// One recorded point as the step handler saw it.
struct TPuntoGrabado {
    double Tiempo;
    int32_t Iteraciones;
    double Valor; // of the watched element
    std::thread::id Hilo;
};

class UMotorTarvesino : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstalarPuertoMensajes(&FPuerto);
        FMotor = std::make_unique<TMotorTarvesino>();
    }
    void TearDown() override
    {
        // The engine goes first, because destroying it waits for its thread, whose handlers use
        // FCerrojo and FPuntos; left to the destructor, those members would die before FMotor.
        // Calls it left queued are served next, while the port can still take their messages, and
        // only then is the port removed.
        FMotor.reset();
        InvocadorPrincipal().AtenderPendientes();
        InstalarPuertoMensajes(nullptr);
        ReiniciarAnilloErrores();
    }

    /// Conditions of the run; the model is handed over afterwards.
    void Condiciones(double Inicio, double Fin, double DT, double PG)
    {
        TCondiciones& c = FMotor->CondicionesIniciales();
        c.SetTiempoInicial(Inicio);
        c.SetTiempoFinal(Fin);
        c.SetPaso(DT);
        c.SetPasoGrabacion(PG);
        c.SetTiempoInicialGrabacion(Inicio);
    }
    /// Records every point with the value of Vigilado.
    void Grabar(const std::string& Vigilado)
    {
        // The handler runs on whichever thread makes the step, hence the lock and the recorded
        // thread id. An empty Vigilado records 0.0 without looking up an element, for tests that
        // need only times and counts. It must be installed before Iniciar, or early points are
        // lost.
        FMotor->SetOnPasoSimulacion([this, Vigilado](TMotor& m) {
            const TVariablesSimulacion& v = m.ListaElementos()->VariablesSimulacion;
            std::lock_guard<std::mutex> l(FCerrojo);
            FPuntos.push_back({v.Tiempo, v.Iteraciones,
                               Vigilado.empty() ? 0.0 : m.ValoresElementosCadena(Vigilado, 0),
                               std::this_thread::get_id()});
        });
    }
    /// Serves the main-thread queue until the engine stops (or pauses, with Pausa).
    void Esperar(TEstadoSimulacion Estado = esParado)
    {
        // The run thread may queue calls for the main thread, so a plain sleep would leave them
        // unserved. Each round waits up to 50 ms and tries again, with no overall limit: a state
        // that never comes hangs the test. Calls queued around the change of state are served
        // after the loop.
        while (!InvocadorPrincipal().EsperarAtendiendo(
            [this, Estado] { return FMotor->EstadoSimulacion() == Estado; }, 50ms)) {
        }
        InvocadorPrincipal().AtenderPendientes();
    }
    std::vector<TPuntoGrabado> Puntos()
    {
        std::lock_guard<std::mutex> l(FCerrojo);
        return FPuntos;
    }
    std::vector<double> Tiempos()
    {
        std::vector<double> t;
        for (const TPuntoGrabado& p : Puntos())
            t.push_back(p.Tiempo);
        return t;
    }

    TPuertoGrabador FPuerto;
    TProyectoMotor FProyecto;
    std::unique_ptr<TMotorTarvesino> FMotor;
    std::mutex FCerrojo;
    std::vector<TPuntoGrabado> FPuntos;
};

} // namespace

// With DT 0.25 there are four iterations per recorded point, plus the one at time 0: point i is
// seen at iteration 4*i + 1, and point 10 at 41. The clock moves on once more after the last
// iteration, so the engine ends at 10.25 although the last recorded time is 10.
TEST_F(UMotorTarvesino, CadaPuntoGrabadoEnSuHiloConSusIteracionesYValores)
{
    FProyecto.Elemento("A", "T*2");
    Condiciones(0, 10, 0.25, 1);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    ASSERT_TRUE(FMotor->PuedeIniciar());
    std::atomic<int> iteraciones{0};
    std::atomic<bool> enOtroHilo{true};
    const std::thread::id principal = std::this_thread::get_id();
    FMotor->SetOnIteracion([&](TMotor&) {
        ++iteraciones;
        if (std::this_thread::get_id() == principal)
            enOtroHilo = false;
    });
    std::vector<TEstadoSimulacion> estados;
    FMotor->SetOnCambioEstado([&](TMotor& m) {
        std::lock_guard<std::mutex> l(FCerrojo);
        estados.push_back(m.EstadoSimulacion());
    });
    // Needs no lock: this handler is called on the main thread, as its own check confirms, while
    // Esperar serves the queue.
    std::vector<double> tiemposPublicados;
    FMotor->SetOnTiempoSimulacion([&](double t) {
        EXPECT_EQ(std::this_thread::get_id(), principal);
        tiemposPublicados.push_back(t);
    });
    Grabar("A");
    FMotor->Iniciar();
    Esperar();
    // The run thread tells of the stop after the state has changed: joined, it has told.
    FMotor->Detener();

    const std::vector<TPuntoGrabado> puntos = Puntos();
    ASSERT_EQ(puntos.size(), 11u);
    for (size_t i = 0; i < puntos.size(); ++i) {
        EXPECT_EQ(puntos[i].Tiempo, double(i));
        EXPECT_EQ(puntos[i].Iteraciones, i == 0 ? 1 : int32_t(4 * i + 1));
        EXPECT_EQ(puntos[i].Valor, 2.0 * double(i));
        EXPECT_NE(puntos[i].Hilo, principal);
    }
    EXPECT_EQ(iteraciones, 41);
    EXPECT_TRUE(enOtroHilo);
    EXPECT_EQ(FMotor->ContadorIteraciones(), 41);
    EXPECT_EQ(FMotor->TiempoSimulacion(), 10.25);
    {
        std::lock_guard<std::mutex> l(FCerrojo);
        EXPECT_EQ(estados, (std::vector<TEstadoSimulacion>{esReproduccion, esParado}));
    }
    ASSERT_EQ(tiemposPublicados.size(), 11u);
    EXPECT_EQ(tiemposPublicados.back(), 10.25);
    EXPECT_TRUE(FPuerto.Leer().empty());
}

// An interval ends when the steps added since its start reach PG, not at multiples of PG. With DT
// 0.3, three steps give 0.9 and a fourth is needed, so points fall 1.2 apart. The end is tested at
// recorded points: 4.8 is still below 5, so one more interval runs, to 6.
TEST_F(UMotorTarvesino, LosPasosDeUnIntervaloSumanElPasoDeGrabacion)
{
    struct Caso {
        double DT, PG, Fin;
        std::vector<double> Tiempos;
        std::vector<int32_t> Iteraciones;
    };
    const Caso casos[] = {
        // Four steps of 0.3 reach 1.2: the first sum that is not below 1.
        {0.3, 1, 5, {0, 1.2, 2.4, 3.5999999999999996, 4.8, 6}, {1, 5, 9, 13, 17, 21}},
        // Ten steps of 0.1 add up to 0.9999999999999999: within the tolerance.
        {0.1, 1, 3, {0, 1, 2, 3}, {1, 11, 21, 31}},
        {1, 1, 3, {0, 1, 2, 3}, {1, 2, 3, 4}},
        {0.5, 2, 4, {0, 2, 4}, {1, 5, 9}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("DT " + std::to_string(c.DT));
        // Replacing the engine first ends the last case's run and drops its handler, before
        // FPuntos and the element list are cleared.
        FMotor = std::make_unique<TMotorTarvesino>();
        FPuntos.clear();
        Condiciones(0, c.Fin, c.DT, c.PG);
        FProyecto.Datos.ListaElementos()->Clear();
        FProyecto.Elemento("A", "1");
        FMotor->SetDatosProyecto(&FProyecto.Datos);
        Grabar("");
        FMotor->Iniciar();
        Esperar();
        std::vector<int32_t> iteraciones;
        for (const TPuntoGrabado& p : Puntos())
            iteraciones.push_back(p.Iteraciones);
        const std::vector<double> tiempos = Tiempos();
        ASSERT_EQ(tiempos.size(), c.Tiempos.size());
        for (size_t i = 0; i < tiempos.size(); ++i)
            EXPECT_DOUBLE_EQ(tiempos[i], c.Tiempos[i]);
        EXPECT_EQ(iteraciones, c.Iteraciones);
    }
}

// Recording from 5 leaves out the points before it but not their iterations: 5/0.25 + 1 = 21 at
// the first one. Conditions changed after the model was handed over count for the next Iniciar, as
// the second run shows.
TEST_F(UMotorTarvesino, GrabacionDesdeCincoYPuntoDeQuiebre)
{
    FProyecto.Elemento("A", "T");
    Condiciones(0, 10, 0.25, 1);
    FMotor->CondicionesIniciales().SetTiempoInicialGrabacion(5);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    Grabar("A");
    FMotor->Iniciar();
    Esperar();
    EXPECT_EQ(Tiempos(), (std::vector<double>{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Puntos().front().Iteraciones, 21); // evaluated from 0 all the same

    // The breakpoint pauses at the last recorded point not after it.
    FPuntos.clear();
    FMotor->CondicionesIniciales().SetTiempoInicialGrabacion(0);
    FMotor->CondicionesIniciales().SetPuntoQuiebra(3.5);
    FMotor->Iniciar();
    Esperar(esPausa);
    ASSERT_TRUE(FMotor->FHilo() != nullptr);
    // esPausa can be seen before the thread has parked, and the model's variables may be read only
    // once it has. The cast is needed because FHilo() gives a const pointer.
    while (!const_cast<THiloEvento*>(FMotor->FHilo())->EsperarEstacionado()) {
    }
    EXPECT_EQ(Tiempos(), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(FMotor->ListaElementos()->VariablesSimulacion.Tiempo, 3);
    // Resumed, it runs to the end without pausing again.
    FMotor->Iniciar();
    Esperar();
    EXPECT_EQ(Tiempos().size(), 11u);
}

// The first Paso starts the run and records time 0; the second makes the two steps of 0.5 up to
// time 1, which is iteration 3. Both are complete on return, on the caller's thread. With the
// final time at 0 the first point is already the last, so the engine stops instead of pausing.
TEST_F(UMotorTarvesino, UnPasoDesdeParadoCorreUnIntervaloYPausa)
{
    FProyecto.Elemento("A", "T");
    Condiciones(0, 2, 0.5, 1);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    Grabar("A");
    const std::thread::id principal = std::this_thread::get_id();
    FMotor->Paso();
    EXPECT_EQ(FMotor->EstadoSimulacion(), esPausa);
    FMotor->Paso();
    EXPECT_EQ(FMotor->EstadoSimulacion(), esPausa);
    const std::vector<TPuntoGrabado> puntos = Puntos();
    ASSERT_EQ(puntos.size(), 2u);
    EXPECT_EQ(puntos[1].Tiempo, 1);
    EXPECT_EQ(puntos[1].Iteraciones, 3);
    EXPECT_EQ(puntos[0].Hilo, principal);
    // Resumed from a step, the run thread goes on from there.
    FMotor->Iniciar();
    Esperar();
    EXPECT_EQ(Tiempos(), (std::vector<double>{0, 1, 2}));
    // A step that reaches the end stops the engine.
    FPuntos.clear();
    FMotor->CondicionesIniciales().SetTiempoFinal(0);
    FMotor->Paso();
    EXPECT_EQ(FMotor->EstadoSimulacion(), esParado);
    EXPECT_EQ(Tiempos(), (std::vector<double>{0}));
}

// The failure shows when the project is handed over, as an exception, and leaves the engine unable
// to start. Iniciar and Paso then return without a thread, a recorded point or a state event, so a
// caller that waits for such an event would wait in vain.
TEST_F(UMotorTarvesino, UnModeloQueNoSeOrdenaNoArranca)
{
    auto* a = FProyecto.Elemento("A", "B+1");
    auto* b = FProyecto.Elemento("B", "A+1");
    FProyecto.Conectar(a, b);
    FProyecto.Conectar(b, a);
    try {
        FMotor->SetDatosProyecto(&FProyecto.Datos);
        ADD_FAILURE() << "sin error";
    } catch (const TErrorFis& e) {
        EXPECT_EQ(e.NumeroError(), 1015);
        EXPECT_EQ(std::string(e.what()), TextoMensaje(1015));
    }
    EXPECT_FALSE(FMotor->PuedeIniciar());
    Grabar("");
    std::vector<TEstadoSimulacion> estados;
    FMotor->SetOnCambioEstado([&](TMotor& m) { estados.push_back(m.EstadoSimulacion()); });
    FMotor->Iniciar();
    FMotor->Paso(); // after a failed start: nothing
    EXPECT_EQ(FMotor->EstadoSimulacion(), esParado);
    EXPECT_TRUE(Puntos().empty());
    EXPECT_TRUE(estados.empty());
    EXPECT_EQ(FMotor->FHilo(), nullptr);
}

TEST_F(UMotorTarvesino, ComprobacionesDeArranque)
{
    struct Caso {
        const char* Nombre;
        double DT, PG;
        const char* Retardo;
        int Codigo;
    };
    const Caso casos[] = {
        {"DT 0", 0, 1, nullptr, 1030},
        {"DT negativo", -0.5, 1, nullptr, 1030},
        {"grabacion 0", 1, 0, nullptr, 1030},
        {"DT mayor que el retardo", 2.5, 5, "RETARDO(X, 4, 2)", 1017},
        {"DT justo", 2, 4, "RETARDO(X, 4, 2)", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TProyectoMotor proyecto;
        auto* x = proyecto.Elemento<TParametroDinamico>("X", "1");
        if (c.Retardo) {
            auto* r = proyecto.Elemento<TRetardoDinamico>("R", c.Retardo);
            proyecto.Conectar(x, r);
        }
        FMotor = std::make_unique<TMotorTarvesino>();
        // Valid steps are used while the model is prepared, and the case's own are set afterwards,
        // so that Iniciar is what rejects them. The refusal comes as a single message and before
        // any iteration, which is why the counter must still be 0.
        Condiciones(0, 4, c.DT > 0 ? c.DT : 1, c.PG > 0 ? c.PG : 1);
        FMotor->SetDatosProyecto(&proyecto.Datos);
        ASSERT_TRUE(FMotor->PuedeIniciar());
        FMotor->CondicionesIniciales().SetPaso(c.DT);
        FMotor->CondicionesIniciales().SetPasoGrabacion(c.PG);
        FPuerto.Textos.clear();
        FMotor->Iniciar();
        Esperar();
        const std::vector<std::string> textos = FPuerto.Leer();
        if (c.Codigo == 0) {
            EXPECT_TRUE(textos.empty());
        } else {
            ASSERT_EQ(textos.size(), 1u);
            EXPECT_EQ(textos[0], TextoMensaje(c.Codigo) + "\r\n");
            EXPECT_EQ(FMotor->ContadorIteraciones(), 0);
        }
    }
    // A project without scenarios cannot start.
    FMotor = std::make_unique<TMotorTarvesino>();
    FPuerto.Textos.clear();
    FProyecto.Elemento("A", "1");
    (void)FProyecto.Datos.ListaEscenarios()->Delete(0);
    // Here the failure is a message and not an exception: the engine drops the project, and
    // DatosProyecto() is null afterwards.
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    EXPECT_FALSE(FMotor->PuedeIniciar());
    EXPECT_EQ(FMotor->DatosProyecto(), nullptr);
    EXPECT_EQ(FPuerto.Leer(),
              std::vector<std::string>{TextoMensaje(1032) +
                                       "\r\nNo es posible Cargar datos del animador"});
}

// Setting HuboError makes Iniciar give up before it creates a thread: the one event is esParado,
// raised inside the call, so no wait is needed. An exception from the same handler is no veto, and
// the second run records its three points, 0, 1 and 2.
TEST_F(UMotorTarvesino, ElVetoDeOnPrepararDetieneConAviso)
{
    FProyecto.Elemento("A", "1");
    Condiciones(0, 2, 1, 1);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    std::vector<TEstadoSimulacion> estados;
    FMotor->SetOnCambioEstado([&](TMotor& m) { estados.push_back(m.EstadoSimulacion()); });
    FMotor->SetOnPreparar([](TMotor&, bool& HuboError) { HuboError = true; });
    FMotor->Iniciar();
    EXPECT_EQ(estados, std::vector<TEstadoSimulacion>{esParado});
    EXPECT_EQ(FMotor->FHilo(), nullptr);
    // A handler that fails does not keep the run from starting.
    FMotor->SetOnPreparar([](TMotor&, bool&) { throw std::runtime_error("vista"); });
    Grabar("");
    FMotor->Iniciar();
    Esperar();
    EXPECT_EQ(Tiempos().size(), 3u);
}

TEST_F(UMotorTarvesino, ElParoSeVeCuandoSuManejadorTermino)
{
    // A run that ends by itself tells of it on its own thread; whoever sees it stopped may free
    // what that handler uses, so the stop is seen only once the handler is done.
    FProyecto.Elemento("A", "1");
    Condiciones(0, 2, 1, 1);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    const std::thread::id principal = std::this_thread::get_id();
    std::atomic<bool> terminado{false};
    std::atomic<TEstadoSimulacion> visto{esNinguno};
    FMotor->SetOnCambioEstado([&](TMotor& m) {
        if (std::this_thread::get_id() == principal)
            return;
        visto = m.EstadoSimulacion();
        // Widens the gap between the handler's start and its end. If the main thread could see
        // esParado early, Esperar would return during this sleep and terminado would still be
        // false.
        std::this_thread::sleep_for(100ms);
        terminado = true;
    });
    FMotor->Iniciar();
    Esperar();
    EXPECT_TRUE(terminado.load());
    EXPECT_EQ(visto.load(), esParado); // the handler itself sees the state it tells of
}

// Each flow takes from one level what it adds to the next, so ZS + AI + BR stays at 990 + 10 + 0 =
// 1000 under every method. At the start CONTAGIO is 0.3*990*10/1000 = 2.97 and CURA is 1, so a
// first Euler step takes AI from 10 to 10 + 0.125*1.97 = 10.24625.
TEST_F(UMotorTarvesino, SusceptiblesInfectadosYRecuperadosSeConservan)
{
    // Flows listed before the levels and named against the order they need.
    auto* s = FProyecto.Elemento<TNivelDinamico>("ZS", "990");
    auto* i = FProyecto.Elemento<TNivelDinamico>("AI", "10");
    auto* r = FProyecto.Elemento<TNivelDinamico>("BR", "0");
    auto* contagio = FProyecto.Flujo("CONTAGIO", "0.3*ZS*AI/1000", s, i);
    auto* cura = FProyecto.Flujo("CURA", "0.1*AI", i, r);
    auto* total = FProyecto.Elemento("TOTAL", "ZS+AI+BR");
    FProyecto.Conectar(s, contagio);
    FProyecto.Conectar(i, contagio);
    FProyecto.Conectar(i, cura);
    for (TElemento* e :
         {static_cast<TElemento*>(s), static_cast<TElemento*>(i), static_cast<TElemento*>(r)})
        FProyecto.Conectar(e, total);
    std::vector<double> picos;
    for (const TMetodoIntegracion metodo : {mi_Euler, mi_RK2, mi_RK3, mi_RK4}) {
        SCOPED_TRACE(int(metodo));
        FPuntos.clear();
        Condiciones(0, 100, 0.125, 1);
        FMotor->CondicionesIniciales().SetMetodo(metodo);
        FMotor->SetDatosProyecto(&FProyecto.Datos);
        Grabar("TOTAL");
        double maximoInfectados = 0;
        // Takes the place of the handler set just before, to follow the peak of AI as well.
        // maximoInfectados is written on the run thread and read here only after Esperar has seen
        // the stop.
        FMotor->SetOnPasoSimulacion([&](TMotor& m) {
            std::lock_guard<std::mutex> l(FCerrojo);
            FPuntos.push_back({m.ListaElementos()->VariablesSimulacion.Tiempo,
                               m.ListaElementos()->VariablesSimulacion.Iteraciones,
                               m.ValoresElementosCadena("TOTAL", 0),
                               {}});
            maximoInfectados = std::max(maximoInfectados, m.ValoresElementosCadena("AI", 0));
        });
        // The stages of a step raise no event of their own.
        std::atomic<int> iteraciones{0};
        FMotor->SetOnIteracion([&](TMotor&) { ++iteraciones; });
        FMotor->Iniciar();
        Esperar();
        const std::vector<TPuntoGrabado> puntos = Puntos();
        ASSERT_EQ(puntos.size(), 101u);
        for (const TPuntoGrabado& p : puntos)
            EXPECT_NEAR(p.Valor, 1000, 1e-9);
        EXPECT_EQ(puntos.back().Tiempo, 100);
        // 100/0.125 + 1 = 801 for all four methods: the intermediate stages of the Runge-Kutta
        // methods count neither as iterations nor as events.
        EXPECT_EQ(puntos.back().Iteraciones, 801);
        EXPECT_EQ(iteraciones, 801);
        EXPECT_GT(maximoInfectados, 100); // the epidemic did happen
        picos.push_back(maximoInfectados);
    }
    // The higher orders agree with each other far better than with Euler.
    EXPECT_NEAR(picos[3], picos[2], 1e-3);
    EXPECT_GT(std::abs(picos[0] - picos[3]), 10 * std::abs(picos[1] - picos[3]));
}

// At T = 5 the root is of 0 and still valid; the next step, 5.25, asks for the root of -0.25. The
// 21 iterations from 0 to 5 count and the failed one does not. The message is shown once, by the
// main thread, although the error arose on the run thread.
TEST_F(UMotorTarvesino, ErrorMatematicoUnaVezEnElHiloPrincipalYSeDetiene)
{
    FProyecto.Elemento("RAIZ", "SQRT(5-T)");
    Condiciones(0, 10, 0.25, 1);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    ASSERT_TRUE(FMotor->PuedeIniciar());
    Grabar("RAIZ");
    FMotor->Iniciar();
    Esperar();
    EXPECT_EQ(FMotor->EstadoSimulacion(), esParado);
    EXPECT_EQ(Tiempos(), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(FMotor->ContadorIteraciones(), 21); // 5.25 failed
    ASSERT_EQ(FPuerto.Leer(), std::vector<std::string>{TextoMensaje(1022) + "\r\n[RAIZ]"});
    EXPECT_EQ(FPuerto.Hilos[0], std::this_thread::get_id());
    EXPECT_EQ(FMotor->UltimoElementoError(), "RAIZ");
}

TEST_F(UMotorTarvesino, ErroresDeLosManejadores)
{
    FProyecto.Elemento("A", "1");
    Condiciones(0, 3, 1, 1);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    // A step handler's error is swallowed: the run goes on.
    FMotor->SetOnPasoSimulacion([](TMotor&) { throw std::runtime_error("vista"); });
    FMotor->Iniciar();
    Esperar();
    EXPECT_EQ(FMotor->ContadorIteraciones(), 4);
    EXPECT_TRUE(FPuerto.Leer().empty());
    // An iteration handler's error stops the run with 1022 for "Animador", then once more with
    // no name, both on the main thread.
    int llamadas = 0;
    // The second call throws, and its iteration is not counted, so the counter stays at 1.
    // llamadas needs no atomic because only the run thread touches it.
    FMotor->SetOnIteracion([&](TMotor&) {
        if (++llamadas == 2)
            throw std::runtime_error("animador");
    });
    FMotor->Iniciar();
    Esperar();
    EXPECT_EQ(FMotor->ContadorIteraciones(), 1);
    EXPECT_EQ(FPuerto.Leer(), (std::vector<std::string>{TextoMensaje(1022) + "\r\n[Animador]",
                                                        TextoMensaje(1022) + "\r\n[]"}));
    for (const std::thread::id hilo : FPuerto.Hilos)
        EXPECT_EQ(hilo, std::this_thread::get_id());
    // The same from a single step, on the caller's thread.
    FPuerto.Textos.clear();
    FPuerto.Hilos.clear();
    FMotor->SetOnIteracion([](TMotor&) { throw std::runtime_error("animador"); });
    FMotor->Paso();
    EXPECT_EQ(FMotor->EstadoSimulacion(), esParado);
    EXPECT_EQ(FPuerto.Leer(), (std::vector<std::string>{TextoMensaje(1022) + "\r\n[Animador]",
                                                        TextoMensaje(1022) + "\r\n[]"}));
}

// One recording interval is 10000 steps here, so a stop that waited for the next recorded point
// would let thousands more iterations through. The counts of exactly 100 show that the request is
// seen between steps; only time 0 has been recorded by then.
TEST_F(UMotorTarvesino, DetenerDentroDeUnIntervaloLargoTomaUnPaso)
{
    FProyecto.Elemento("A", "T");
    Condiciones(0, 1000000, 1, 10000);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    Grabar("");
    std::atomic<int> iteraciones{0};
    std::atomic<bool> pedirDetener{false};
    FMotor->SetOnIteracion([&](TMotor& m) {
        if (++iteraciones != 100)
            return;
        // The 100th step waits here until the stop was asked.
        pedirDetener = true;
        // Holds the run inside this step until Detener has changed the state. It relies on Detener
        // setting esParado before it joins the thread; in the other order both threads would wait
        // for each other.
        while (m.EstadoSimulacion() != esParado)
            std::this_thread::yield();
    });
    FMotor->Iniciar();
    while (!pedirDetener)
        std::this_thread::yield();
    FMotor->Detener();
    EXPECT_EQ(FMotor->FHilo(), nullptr);
    EXPECT_EQ(iteraciones, 100);
    EXPECT_EQ(FMotor->ContadorIteraciones(), 100);
    EXPECT_EQ(Tiempos(), std::vector<double>{0});
}

TEST_F(UMotorTarvesino, DestruirEnPlenaCorridaEsperaSuHilo)
{
    auto* n = FProyecto.Elemento<TNivelDinamico>("N", "1");
    auto* f = FProyecto.Flujo("F", "N*0.001", nullptr, n);
    FProyecto.Conectar(n, f);
    for (const int pasos : {1, 50, 500}) {
        FMotor = std::make_unique<TMotorTarvesino>();
        Condiciones(0, 1000000, 1, 1);
        FMotor->SetDatosProyecto(&FProyecto.Datos);
        std::atomic<int> vistos{0};
        FMotor->SetOnPasoSimulacion([&](TMotor& m) {
            (void)m.ValoresElementosCadena("N", 0);
            ++vistos;
        });
        FMotor->Iniciar();
        while (vistos < pasos)
            std::this_thread::yield();
        // The destructor must join the thread before vistos and the handler's other references go
        // out of scope. The end time is far off, so the run is still going at this point, and the
        // three values of pasos catch it early and late.
        FMotor.reset();
        EXPECT_GE(vistos, pasos);
    }
    // Also while paused, and while a math error waits for the main thread.
    FMotor = std::make_unique<TMotorTarvesino>();
    Condiciones(0, 10, 1, 1);
    FMotor->CondicionesIniciales().SetPuntoQuiebra(2);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    FMotor->Iniciar();
    Esperar(esPausa);
    FMotor.reset();
    TProyectoMotor roto;
    roto.Elemento("A", "LN(3-T)");
    FMotor = std::make_unique<TMotorTarvesino>();
    Condiciones(0, 10, 1, 1);
    FMotor->SetDatosProyecto(&roto.Datos);
    FMotor->Iniciar();
    // LN(3-T) fails at T = 3, and nobody serves the main-thread queue here, so a destructor that
    // waited for the message to be shown would never return. The engine also has to go before
    // roto, whose model it runs.
    FMotor.reset();
}

// Both engines read one project but keep values of their own: if they shared state, S would be
// drained twice and the results would differ. F moves from S to D what it takes, so their sum
// stays at 1000.
TEST_F(UMotorTarvesino, DosMotoresAlMismoTiempoSobreUnModelo)
{
    auto* s = FProyecto.Elemento<TNivelDinamico>("S", "1000");
    auto* t = FProyecto.Elemento<TNivelDinamico>("D", "0");
    auto* f = FProyecto.Flujo("F", "S*0.01+RANDOM(0,0)", s, t);
    FProyecto.Conectar(s, f);
    std::vector<std::unique_ptr<TMotorTarvesino>> motores;
    for (int k = 0; k < 2; ++k) {
        auto m = std::make_unique<TMotorTarvesino>();
        TCondiciones& c = m->CondicionesIniciales();
        c.SetTiempoFinal(2000);
        c.SetPaso(0.5);
        m->SetDatosProyecto(&FProyecto.Datos);
        ASSERT_TRUE(m->PuedeIniciar());
        m->Iniciar();
        motores.push_back(std::move(m));
        // Preparing a model while another engine runs on it is safe.
        auto tercero = std::make_unique<TMotorTarvesino>();
        tercero->SetDatosProyecto(&FProyecto.Datos);
        EXPECT_TRUE(tercero->PuedeIniciar());
    }
    for (auto& m : motores)
        while (!InvocadorPrincipal().EsperarAtendiendo(
            [&] { return m->EstadoSimulacion() == esParado; }, 50ms)) {
        }
    EXPECT_EQ(motores[0]->ValoresElementosCadena("S", 0),
              motores[1]->ValoresElementosCadena("S", 0));
    EXPECT_NEAR(motores[0]->ValoresElementosCadena("S", 0) +
                    motores[0]->ValoresElementosCadena("D", 0),
                1000, 1e-9);
}

// Handing the project over again during a run must not disturb it: A still reads 1 while paused,
// from the definition the run started with. The preparation is put off until Detener has ended the
// run, and only then does the engine show the definition "2".
TEST_F(UMotorTarvesino, DatosEntregadosDuranteLaCorridaSePreparanAlDetener)
{
    auto* a = FProyecto.Elemento("A", "1");
    Condiciones(0, 10, 1, 1);
    FMotor->CondicionesIniciales().SetPuntoQuiebra(2);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    FMotor->Iniciar();
    Esperar(esPausa);
    a->SetDefinicion("2");
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    EXPECT_EQ(FMotor->ValoresElementosCadena("A", 0), 1);
    FMotor->Detener();
    EXPECT_EQ(FMotor->FHilo(), nullptr);
    // Prepared again: the trial evaluation has computed the new definition.
    EXPECT_TRUE(FMotor->PuedeIniciar());
    EXPECT_EQ(FMotor->GetElementos(0)->Definicion(), "2");
}

TEST_F(UMotorTarvesino, UnPuntoDeQuiebrePausaEnElUltimoPuntoGrabadoNoPosterior)
{
    struct Caso {
        double Quiebre, DT, PG;
        double Pausado; // the recorded time at which the run pauses
    };
    const Caso casos[] = {
        {3.5, 0.25, 1, 3},
        {3, 0.25, 1, 3},
        {0.5, 0.25, 1, 0}, // within the first recording interval
        {0.1, 1, 1, 0},
        {2.3, 0.3, 1, 1.2}, // the step does not divide the recording step
        {2.4, 0.3, 1, 2.4}, // on a point, whose computed time is a hair above
        {4.79, 0.3, 1, 3.5999999999999996},
        {7, 0.5, 2, 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("quiebre " + std::to_string(c.Quiebre) + " DT " + std::to_string(c.DT) +
                     " PG " + std::to_string(c.PG));
        FMotor = std::make_unique<TMotorTarvesino>();
        FPuntos.clear();
        FProyecto.Datos.ListaElementos()->Clear();
        FProyecto.Elemento("A", "T");
        Condiciones(0, 10, c.DT, c.PG);
        FMotor->CondicionesIniciales().SetPuntoQuiebra(c.Quiebre);
        FMotor->SetDatosProyecto(&FProyecto.Datos);
        Grabar("A");
        FMotor->Iniciar();
        Esperar(esPausa);
        // The state alone does not tell that the thread has stopped touching the model, so this
        // comes before the values are read.
        ASSERT_TRUE(FMotor->EsperarEstacionado());
        const std::vector<double> tiempos = Tiempos();
        ASSERT_FALSE(tiempos.empty());
        EXPECT_DOUBLE_EQ(tiempos.back(), c.Pausado);
        EXPECT_DOUBLE_EQ(FMotor->ListaElementos()->VariablesSimulacion.Tiempo, c.Pausado);
        FMotor->Detener();
    }
}

// The clock reads 0 before any preparation, then the initial time. After a run it stands one DT
// past the last evaluated time: 8 + 0.5 = 8.5.
TEST_F(UMotorTarvesino, TiempoSimulacionTrasPrepararEsElInicio)
{
    FProyecto.Elemento("A", "T");
    Condiciones(5, 8, 0.5, 1);
    EXPECT_EQ(FMotor->TiempoSimulacion(), 0);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    EXPECT_EQ(FMotor->TiempoSimulacion(), 5);
    FMotor->Iniciar();
    Esperar();
    EXPECT_EQ(FMotor->TiempoSimulacion(), 8.5);
    FMotor->Detener(); // joins the ended thread, which until then holds off a preparation
    // Prepared again, for a run that starts elsewhere.
    FMotor->CondicionesIniciales().SetTiempoInicial(2);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    EXPECT_EQ(FMotor->TiempoSimulacion(), 2);
}

/// One element of every kind the engine evaluates, vectors where the kind has them.
static void ElementosDeCadaTipo(TProyectoMotor& Proyecto)
{
    // P feeds N and F, F feeds the delay R and R the multiplier M; N and M meet in A, which V
    // follows one step behind. ENTRA fills the material delay RM and SALE empties it. X has no
    // incoming connection. The last argument, where given, is the dimension. Tests that count
    // elements depend on there being eleven.
    auto* p = Proyecto.Elemento<TParametroDinamico>("P", "[1, 2]", 2);
    auto* n = Proyecto.Elemento<TNivelDinamico>("N", "P", 2);
    auto* f = Proyecto.Flujo("F", "P*0.1", nullptr, n, 2);
    auto* r = Proyecto.Elemento<TRetardoDinamico>("R", "RETARDO(F, 2)", 2);
    auto* m = Proyecto.Elemento<TMultiplicadorDinamico>("M", "INTLINEAL(1,0,1,0,10,20)", 2);
    auto* x = Proyecto.Elemento<TExogenaDinamico>("X", "INTLINEAL(1,0,1,0,10,20)");
    auto* a = Proyecto.Elemento("A", "N+M", 2);
    auto* v = Proyecto.Elemento<TValorAnteriorDinamico>("V", "0");
    auto* rm = Proyecto.Elemento<TRetardoMaterialPrueba>("RM", "RETARDOMAT(2, 1, 4)");
    auto* entra = Proyecto.Flujo("ENTRA", "1", nullptr, rm);
    auto* sale = Proyecto.Flujo<TFlujoSalidaRMPrueba>("SALE", "0", rm, nullptr);
    (void)x, (void)entra, (void)sale;
    Proyecto.Conectar(p, n);
    Proyecto.Conectar(p, f);
    Proyecto.Conectar(f, r);
    Proyecto.Conectar(r, m);
    Proyecto.Conectar(n, a);
    Proyecto.Conectar(m, a);
    Proyecto.Conectar(a, v);
}

TEST_F(UMotorTarvesino, UnaComponenteFueraDeLaDimensionNoSeLeeEnNingunTipo)
{
    // Read as the result windows read them.
    ElementosDeCadaTipo(FProyecto);
    Condiciones(0, 2, 0.5, 1);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    ASSERT_TRUE(FMotor->PuedeIniciar());
    // One step on the caller's thread gives every element a value and leaves the engine paused, so
    // the list can be read with no other thread at work.
    FMotor->Paso();
    const TCustomListaElementosEvaluacion& lista = *FMotor->ListaElementos();
    // Keeps the loop honest: an element missing from the list would otherwise go unchecked without
    // any failure.
    ASSERT_EQ(lista.Count(), 11);
    for (int i = 0; i < lista.Count(); ++i) {
        const TCustomElementoEvaluacion* e = lista.Get(i);
        SCOPED_TRACE(e->Nombre());
        EXPECT_NO_THROW((void)e->Valor(e->Dimension() - 1));
        // The last valid component is Dimension() - 1, so Dimension() is the first one out of
        // range; for a scalar that is component 1.
        try {
            (void)e->Valor(e->Dimension());
            ADD_FAILURE() << "read beyond the dimension";
        } catch (const TErrorProgramacion& error) {
            EXPECT_STREQ(error.what(), "Indice fuera de rango");
        }
    }
    FMotor->Detener();
}

TEST_F(UMotorTarvesino, CadaTipoCopiaSusValoresComoLeidosUnoAUno)
{
    // What a results window keeps at each recorded point: every component, bit for bit as its
    // reads one by one give, at the start and as the run goes on (delays filling, the material
    // delay passing its content on, the previous value following).
    ElementosDeCadaTipo(FProyecto);
    Condiciones(0, 6, 0.5, 1);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    ASSERT_TRUE(FMotor->PuedeIniciar());
    const TCustomListaElementosEvaluacion& lista = *FMotor->ListaElementos();
    // Five steps record times 0 to 4, short of the end at 6, so the engine is paused each time the
    // values are read.
    for (int paso = 0; paso < 5; ++paso) {
        FMotor->Paso();
        for (int i = 0; i < lista.Count(); ++i) {
            const TCustomElementoEvaluacion* e = lista.Get(i);
            SCOPED_TRACE(e->Nombre() + " en el paso " + std::to_string(paso));
            const int32_t n = e->Dimension();
            std::vector<double> uno(static_cast<size_t>(n));
            // One place more than needed, filled with -7, shows whether CopiarValores writes past
            // the count it was given.
            std::vector<double> todos(static_cast<size_t>(n) + 1, -7.0);
            for (int32_t k = 0; k < n; ++k)
                uno[static_cast<size_t>(k)] = e->Valor(k);
            e->CopiarValores(todos.data(), n);
            // Compares bytes and not numbers: == would take 0.0 and -0.0 for equal and would never
            // match a NaN with itself.
            EXPECT_EQ(std::memcmp(uno.data(), todos.data(), uno.size() * sizeof(double)), 0);
            EXPECT_EQ(todos.back(), -7.0) << "written past the dimension";
            // Fewer than its dimension: those only, as read one by one.
            std::fill(todos.begin(), todos.end(), -7.0);
            // For an element of dimension 1 this asks for no values at all, and the single place
            // must keep its -7.
            e->CopiarValores(todos.data(), n - 1);
            EXPECT_EQ(std::memcmp(uno.data(), todos.data(), (uno.size() - 1) * sizeof(double)), 0);
            EXPECT_EQ(todos[static_cast<size_t>(n) - 1], -7.0) << "written past the count";
        }
    }
    FMotor->Detener();
}

TEST_F(UMotorTarvesino, ServiciosDeLasVentanasDeResultados)
{
    // Conditions written into the engine are copied into its own object, and applied.
    FProyecto.Elemento("A", "T");
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    // Kept as a reference across SetCondicionesIniciales: whoever holds it must see the new
    // values, so the engine may not swap its object for another.
    TCondiciones& propias = FMotor->CondicionesIniciales();
    TCondiciones otras;
    otras.SetTiempoInicial(2);
    otras.SetTiempoFinal(4);
    otras.SetPaso(0.5);
    otras.SetPasoGrabacion(1);
    otras.SetTiempoInicialGrabacion(2);
    FMotor->SetCondicionesIniciales(otras);
    EXPECT_EQ(&FMotor->CondicionesIniciales(), &propias);
    EXPECT_EQ(propias.TiempoFinal(), 4);
    EXPECT_EQ(FMotor->ListaElementos()->VariablesSimulacion.PosicionFinal, 4);
    Grabar("A");
    FMotor->Iniciar();
    Esperar();
    EXPECT_EQ(Tiempos(), (std::vector<double>{2, 3, 4}));

    // The about box is the installed one.
    int vistas = 0;
    InstalarDialogoAcercaDe([&vistas] { ++vistas; });
    FMotor->AcercaDe();
    // Removed before vistas goes out of scope, since the dialog holds a reference to it. With none
    // installed AcercaDe does nothing, and the count stays at 1.
    InstalarDialogoAcercaDe(nullptr);
    FMotor->AcercaDe();
    EXPECT_EQ(vistas, 1);
}

// A submodel's inner model is read without its diagram: its fuzzy element comes back whole and
// the submodel runs with the values the model gives on its own.
TEST_F(UMotorTarvesino, UnSubmodeloConSistemaDifusoCorreComoElModelo)
{
    TProyectoMotores modelo;
    TElemento* temp = modelo.Elemento("TEMP", "T*9");
    TElemento* humedad = modelo.Elemento("HUMEDAD", "90-T*8");
    auto* fis = modelo.Elemento<TFisDinamico>("FIS_1", "");
    ConstruirVentilador(*fis->ComponenteFIS());
    // The output elements are ready only after this call, and X is linked to the first of them
    // below.
    fis->actualizar();
    modelo.Conectar(temp, fis);
    modelo.Conectar(humedad, fis);
    ASSERT_EQ(fis->ElementosDeSalida()->Count(), 1);
    // An element that reads the output, linked from it.
    TElemento* x = modelo.Elemento("X", "FIS_1_VENTILADOR*2");
    modelo.Conectar(fis->ElementosDeSalida()->Get(0), x);

    const auto correr = [](TProyectoMotores& P) {
        // Declared before the engine, so that the engine, which calls into it, is destroyed first.
        // Detener joins the thread before the series are read.
        TGrabadorCorrida grabador;
        std::unique_ptr<TMotorTarvesino> m = MotorPreparado(P, 10, 0);
        grabador.Conectar(*m);
        m->Iniciar();
        EsperarEstado(*m, esParado);
        m->Detener();
        return std::pair{grabador.Serie("FIS_1_VENTILADOR"), grabador.Serie("X")};
    };
    const auto propio = correr(modelo);
    ASSERT_EQ(propio.first.size(), 11u);
    EXPECT_NE(propio.first.front(), propio.first.back());
    ASSERT_EQ(propio.second.size(), 11u);
    EXPECT_EQ(propio.second.back(), 2 * propio.first.back());

    TDatosEnMemoria bytes;
    ASSERT_TRUE(modelo.Datos.GuardarAEspacio(bytes));
    // Saving leaves the position at the end of the data; loading has to start from the beginning.
    bytes.SetPosition(0);
    TProyectoMotores conSubmodelo;
    auto* sub = conSubmodelo.Elemento<TSubmodeloDinamico>("SUB", "");
    TErrorCarga error;
    ASSERT_TRUE(sub->CargarModeloInternoDeEspacio(bytes, error));
    sub->SetElemOk(true);
    // Compares every double exactly. The series are asked for by the same names as before, so the
    // outer engine must find elements inside the submodel without a prefix.
    EXPECT_EQ(correr(conSubmodelo), propio);
    EXPECT_TRUE(FPuerto.Leer().empty());
}

TEST_F(UMotorTarvesino, UnaPausaQueCoincideConElFinDeLaCorridaNoLaDejaCorriendo)
{
    // A pause asked just as the run thread ends: the run is then either stopped, or paused with
    // its thread parked, so that resuming ends it. Never "paused" over the thread's "stopped",
    // which resuming would turn into a run that never ends. The pause lands at every moment
    // around the end, try after try.
    FProyecto.Elemento("A", "T*2");
    Condiciones(0, 4, 1, 1);
    FMotor->SetDatosProyecto(&FProyecto.Datos);
    ASSERT_TRUE(FMotor->PuedeIniciar());
    std::atomic<bool> ultimo{false};
    FMotor->SetOnPasoSimulacion([&ultimo](TMotor& m) {
        if (m.ListaElementos()->VariablesSimulacion.Tiempo >= 4)
            ultimo.store(true, std::memory_order_release);
    });
    int pausadas = 0;
    for (int intento = 0; intento < 3000; ++intento) {
        ultimo.store(false, std::memory_order_relaxed);
        FMotor->Iniciar();
        // Waits without sleeping, to be as close as possible to the end of the run. The check of
        // the state lets the loop finish if the run stops before the flag is seen.
        while (!ultimo.load(std::memory_order_acquire) &&
               FMotor->EstadoSimulacion() == esReproduccion) {
        }
        // 37 and 3000 share no factor, so over the 3000 tries each delay from 0 to 2999 turns
        // comes up exactly once, in scattered order.
        for (int k = (intento * 37) % 3000; k > 0; --k)
            std::atomic_signal_fence(std::memory_order_seq_cst); // a wait the compiler keeps
        FMotor->Pausa();
        if (FMotor->EstadoSimulacion() == esPausa) {
            ++pausadas;
            // Pausa works as a switch: called while paused, it resumes. The resumed thread must
            // then find that it has reached the end and stop.
            FMotor->Pausa(); // resumed
        }
        const bool termino = InvocadorPrincipal().EsperarAtendiendo(
            [this] { return FMotor->EstadoSimulacion() == esParado; }, 2s);
        if (!termino) {
            // Leaves at the first failure, after stopping the run, because each further try could
            // cost another two seconds.
            ADD_FAILURE() << "intento " << intento << ": sigue corriendo";
            FMotor->Detener();
            break;
        }
    }
    InvocadorPrincipal().AtenderPendientes();
    // Recorded and not checked: how many pauses land before the stop depends on the timing of the
    // machine.
    RecordProperty("pausadas", pausadas);
}
