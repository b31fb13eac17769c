#include "Motor/UHiloEvento.h"

#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoMensajes.h"
#include "Traductor/UError.h"
#include "nucleo/Comunes/ApoyoProyecto.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// The queue of the program without an event loop, counting what is queued.
class TInvocadorGrabador : public TInvocadorConCola {
public:
    TInvocadorGrabador() : TInvocadorConCola(std::this_thread::get_id()) {}
    void Invocar(std::function<void()> Tarea) override
    {
        ++Encoladas;
        TInvocadorConCola::Invocar(std::move(Tarea));
    }
    std::atomic<int> Encoladas{0};
};

/// Messages go to a recording port; nothing is left installed afterwards.
class UHiloEvento : public ::testing::Test {
protected:
    void TearDown() override { ReiniciarAnilloErrores(); }
    TMensajesPrueba FPuerto; // installed for the test
};

/// Waits that must succeed get a minute: on a loaded machine the 2.1 s of the stop wait may be
/// short, and a deadlock still shows as a failed wait rather than a hang.
constexpr int kPasadasLargas = 600;

/// Spins until Condicion holds; the thread it waits for never waits on this one.
template <class F> void EsperarQue(F Condicion)
{
    while (!Condicion())
        std::this_thread::yield();
}

}  // namespace

TEST_F(UHiloEvento, CreadoSuspendidoCorreElCuerpoEnSuHiloYLuegoOnDestroy)
{
    THiloEvento hilo;
    std::mutex cerrojo;
    std::vector<std::string> sucesos;
    std::vector<std::thread::id> hilos;
    auto anotar = [&](const char* Suceso, THiloEvento& Sender) {
        EXPECT_EQ(&Sender, &hilo);
        EXPECT_TRUE(Sender.EsHiloPropio());
        std::lock_guard<std::mutex> l(cerrojo);
        sucesos.push_back(Suceso);
        hilos.push_back(std::this_thread::get_id());
    };
    hilo.SetOnEjecutar([&](THiloEvento& s) { anotar("cuerpo", s); });
    hilo.SetOnDestroy([&](THiloEvento& s) { anotar("fin", s); });
    EXPECT_FALSE(hilo.Iniciado());
    EXPECT_FALSE(hilo.EsHiloPropio());

    hilo.Reanudar();
    EXPECT_TRUE(hilo.EsperarFin(kPasadasLargas));
    EXPECT_TRUE(hilo.Finalizado());
    EXPECT_FALSE(hilo.Terminated());
    EXPECT_EQ(sucesos, (std::vector<std::string>{"cuerpo", "fin"}));
    ASSERT_EQ(hilos.size(), 2u);
    EXPECT_EQ(hilos[0], hilos[1]);
    EXPECT_NE(hilos[0], std::this_thread::get_id());
    EXPECT_TRUE(FPuerto.Textos.empty());
}

TEST_F(UHiloEvento, LaPuertaEstacionaAlCuerpoYLoDejaSeguir)
{
    THiloEvento hilo;
    std::atomic<int> vueltas{0};
    hilo.SetOnEjecutar([&](THiloEvento& s) {
        while (!s.Terminated()) {
            ++vueltas;
            s.Estacionar();
        }
    });
    hilo.Suspender();  // closed before the start: parks at the first gate
    hilo.Reanudar();
    ASSERT_TRUE(hilo.EsperarEstacionado(kPasadasLargas));
    EXPECT_TRUE(hilo.Estacionado());
    EXPECT_EQ(vueltas, 1);

    hilo.Reanudar();
    EsperarQue([&] { return vueltas >= 50; });
    EXPECT_FALSE(hilo.Finalizado());

    hilo.Suspender();
    ASSERT_TRUE(hilo.EsperarEstacionado(kPasadasLargas));
    const int parado = vueltas;
    EXPECT_TRUE(hilo.Estacionado());
    EXPECT_EQ(vueltas, parado);

    hilo.Terminate();  // opens the gate as well
    EXPECT_TRUE(hilo.EsperarFin(kPasadasLargas));
    EXPECT_EQ(vueltas, parado);
}

TEST_F(UHiloEvento, AbrirLaPuertaAntesDeLlegarNoSePierde)
{
    THiloEvento hilo;
    std::atomic<bool> suelta{false};
    std::atomic<int> pasadas{0};
    hilo.SetOnEjecutar([&](THiloEvento& s) {
        EsperarQue([&] { return suelta.load(); });
        s.Estacionar();  // paused and resumed meanwhile: goes straight through
        ++pasadas;
    });
    hilo.Reanudar();
    hilo.Suspender();
    hilo.Reanudar();
    suelta = true;
    EXPECT_TRUE(hilo.EsperarFin(kPasadasLargas));
    EXPECT_EQ(pasadas, 1);
}

TEST_F(UHiloEvento, LaPeticionDeParadaLlegaAlCuerpoEnMarcha)
{
    THiloEvento hilo;
    std::atomic<long> pasos{0};
    hilo.SetOnEjecutar([&](THiloEvento& s) {
        while (!s.Terminated())
            ++pasos;
    });
    hilo.Reanudar();
    EsperarQue([&] { return pasos > 0; });
    hilo.Terminate();
    EXPECT_TRUE(hilo.Terminated());
    EXPECT_TRUE(hilo.EsperarFin(kPasadasLargas));
    EXPECT_TRUE(hilo.Finalizado());
}

// The owner frees the thread while the body is parked or running: the destruction waits for
// the body, which keeps working on the object (and the test's data) to its end.
TEST_F(UHiloEvento, DestruirloEsperaAlCuerpoEstacionadoOEnMarcha)
{
    for (bool estacionado : {true, false}) {
        SCOPED_TRACE(estacionado ? "estacionado" : "en marcha");
        auto hilo = std::make_unique<THiloEvento>();
        std::atomic<bool> enMarcha{false};
        std::atomic<bool> terminoCuerpo{false};
        std::atomic<int> fines{0};
        hilo->SetOnEjecutar([&](THiloEvento& s) {
            enMarcha = true;
            while (!s.Terminated())
                s.Estacionar();
            std::this_thread::sleep_for(20ms);  // last work after the stop request
            EXPECT_TRUE(s.Terminated());
            terminoCuerpo = true;
        });
        hilo->SetOnDestroy([&](THiloEvento& s) {
            EXPECT_TRUE(s.EsHiloPropio());
            ++fines;
        });
        if (estacionado)
            hilo->Suspender();
        hilo->Reanudar();
        if (estacionado)
            ASSERT_TRUE(hilo->EsperarEstacionado(kPasadasLargas));
        else
            EsperarQue([&] { return enMarcha.load(); });
        hilo.reset();
        EXPECT_TRUE(terminoCuerpo);
        EXPECT_EQ(fines, 1);
    }
}

// A thread whose body ended raises the next body started, once it is idle, as its own; the
// object freed the moment its body ended is not touched again (the sanitizers see that).
TEST_F(UHiloEvento, ElHiloDeUnCuerpoTerminadoCorreElSiguiente)
{
    constexpr int kVueltas = 20;
    const std::thread::id idPrueba = std::this_thread::get_id();
    int enHiloUsado = 0; // bodies raised by a thread that had raised one before
    bool enEste = false;
    for (int v = 0; v < kVueltas; ++v) {
        auto hilo = std::make_unique<THiloEvento>();
        bool propio = false;
        hilo->SetOnEjecutar([&](THiloEvento& s) {
            propio = s.EsHiloPropio();
            thread_local int cuerposEnEsteHilo = 0;
            enHiloUsado += cuerposEnEsteHilo++ > 0 ? 1 : 0;
            enEste = enEste || std::this_thread::get_id() == idPrueba;
        });
        hilo->Reanudar();
        ASSERT_TRUE(hilo->EsperarFin(kPasadasLargas));
        EXPECT_TRUE(propio);
        hilo.reset(); // while its thread may still be on its way to idle
        EsperarQue([] { return THiloEvento::HilosOciosos() > 0; });
    }
    EXPECT_GT(enHiloUsado, 0);
    EXPECT_FALSE(enEste);
}

// Bodies started together run together, however many threads are idle: one that waits for
// another never waits behind it.
TEST_F(UHiloEvento, LosCuerposArrancadosJuntosCorrenALaVez)
{
    constexpr int kCuerpos = 6;
    std::atomic<int> enMarcha{0};
    std::atomic<int> seVieron{0};
    std::vector<std::unique_ptr<THiloEvento>> hilos;
    for (int i = 0; i < kCuerpos; ++i) {
        hilos.push_back(std::make_unique<THiloEvento>());
        hilos.back()->SetOnEjecutar([&](THiloEvento&) {
            ++enMarcha;
            const auto limite = std::chrono::steady_clock::now() + 60s;
            while (enMarcha < kCuerpos && std::chrono::steady_clock::now() < limite)
                std::this_thread::yield();
            if (enMarcha == kCuerpos)
                ++seVieron;
        });
    }
    for (auto& h : hilos)
        h->Reanudar();
    for (auto& h : hilos)
        ASSERT_TRUE(h->EsperarFin(kPasadasLargas));
    EXPECT_EQ(seVieron, kCuerpos);
}

TEST_F(UHiloEvento, UnoNuncaIniciadoNoCorreYAvisaAlDestruirse)
{
    int cuerpos = 0;
    std::vector<std::thread::id> fines;
    {
        THiloEvento hilo;
        hilo.SetOnEjecutar([&](THiloEvento&) { ++cuerpos; });
        hilo.SetOnDestroy([&](THiloEvento&) { fines.push_back(std::this_thread::get_id()); });
        EXPECT_TRUE(hilo.EsperarFin(kPasadasLargas));
        EXPECT_TRUE(hilo.EsperarEstacionado(kPasadasLargas));
        hilo.Terminate();
        hilo.Reanudar();  // a stop was asked: it never starts
        EXPECT_FALSE(hilo.Iniciado());
    }
    EXPECT_EQ(cuerpos, 0);
    EXPECT_EQ(fines, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(UHiloEvento, UnaExcepcionDelCuerpoSeMuestraEnElHiloPrincipal)
{
    TInvocadorGrabador invocador;
    InstalarInvocadorPrincipal(&invocador);
    struct Caso {
        const char* Nombre;
        std::function<void()> Lanzar;
        std::string Texto;
    };
    const Caso casos[] = {
        {"estandar", [] { throw std::runtime_error("fallo del cuerpo"); },
         "Error Desconocido!\r\nfallo del cuerpo"},
        {"del sistema", [] { throw TErrorFis(1022, "[NIVEL]"); },
         "Error Desconocido!\r\nError matem\xE1tico durante la simulaci\xF3n al evaluar : [NIVEL]"},
        {"otra cosa", [] { throw 7; }, "Error Desconocido!\r\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        FPuerto.Textos.clear();
        invocador.Encoladas = 0;
        int fines = 0;
        {
            THiloEvento hilo;
            hilo.SetOnEjecutar([&](THiloEvento&) { caso.Lanzar(); });
            hilo.SetOnDestroy([&](THiloEvento&) { ++fines; });  // the engine stops here
            hilo.Reanudar();
            EsperarQue([&] { return hilo.Finalizado(); });
            EXPECT_EQ(fines, 1);
            EXPECT_EQ(invocador.Encoladas, 1);
            EXPECT_TRUE(FPuerto.Textos.empty());  // nothing shown off the main thread
            EXPECT_TRUE(hilo.EsperarFin(kPasadasLargas));
        }
        EXPECT_EQ(FPuerto.Textos, std::vector<std::string>{caso.Texto});
    }
    InstalarInvocadorPrincipal(nullptr);
}

TEST_F(UHiloEvento, SynchronizeCorreEnElPrincipalMientrasEsteEsperaLaParada)
{
    THiloEvento hilo;
    std::thread::id dondeCorrio;
    std::string error;
    hilo.SetOnEjecutar([&](THiloEvento& s) {
        s.Synchronize([&] { dondeCorrio = std::this_thread::get_id(); });
        try {
            s.Synchronize([] { throw TErrorFis("del principal"); });
        } catch (const TErrorFis& e) {
            error = e.what();
        }
    });
    hilo.Reanudar();
    hilo.Terminate();
    EXPECT_TRUE(hilo.EsperarFin(kPasadasLargas));  // serves the two calls meanwhile
    EXPECT_EQ(dondeCorrio, std::this_thread::get_id());
    EXPECT_EQ(error, "del principal");
}

TEST_F(UHiloEvento, LaEsperaDeParadaSeRindeSinAcabarElHilo)
{
    THiloEvento hilo;
    std::atomic<bool> suelta{false};
    hilo.SetOnEjecutar([&](THiloEvento&) { EsperarQue([&] { return suelta.load(); }); });
    hilo.Reanudar();
    hilo.Terminate();
    EXPECT_FALSE(hilo.EsperarFin(3, 1ms));
    EXPECT_FALSE(hilo.Finalizado());
    EXPECT_FALSE(hilo.EsperarEstacionado(2, 1ms));
    suelta = true;
    EXPECT_TRUE(hilo.EsperarFin(kPasadasLargas));
}

TEST_F(UHiloEvento, SuPropioHiloNoSeEsperaASiMismo)
{
    THiloEvento hilo;
    std::atomic<int> respuestas{0};
    hilo.SetOnEjecutar([&](THiloEvento& s) {
        if (!s.EsperarFin() && !s.EsperarEstacionado())
            ++respuestas;
    });
    hilo.SetOnDestroy([&](THiloEvento& s) {
        if (!s.EsperarFin())
            ++respuestas;
    });
    hilo.Reanudar();
    EXPECT_TRUE(hilo.EsperarFin(kPasadasLargas));
    EXPECT_EQ(respuestas, 2);
}

TEST_F(UHiloEvento, OtroHiloQueNoEsElPrincipalEsperaSinLimite)
{
    THiloEvento hilo;
    std::atomic<bool> suelta{false};
    hilo.SetOnEjecutar([&](THiloEvento&) { EsperarQue([&] { return suelta.load(); }); });
    hilo.Reanudar();
    bool termino = false;
    std::thread otro([&] { termino = hilo.EsperarFin(1, 1ms); });
    std::this_thread::sleep_for(20ms);
    suelta = true;
    otro.join();
    EXPECT_TRUE(termino);
    EXPECT_TRUE(hilo.Finalizado());
}

TEST_F(UHiloEvento, EstacionarDesdeOtroHiloEsUnError)
{
    THiloEvento hilo;
    hilo.Suspender();
    EXPECT_ANY_THROW(hilo.Estacionar());
}
