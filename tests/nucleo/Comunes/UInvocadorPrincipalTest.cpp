/*
 * Checks how work is handed to the thread that owns a task queue, and how that thread gets to it.
 * Invocar leaves a task in the queue for AtenderPendientes; InvocarYEsperar runs it at once on the
 * owning thread and, from another thread, blocks until it has been served there. Failures take two
 * paths: a queued task's exception becomes a shown message, while a waited call's exception
 * returns to its caller.
 */
#include "Comunes/UInvocadorPrincipal.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoMensajes.h"
#include "Traductor/UError.h"
#include "nucleo/Comunes/ApoyoProyecto.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// A queue served by the test's thread, and a recording message port.
class UInvocadorPrincipal : public ::testing::Test {
protected:
    // A failed queued task shows error 1055, which counts in a ring outside the fixture; clearing
    // it keeps one test's errors out of the next.
    void TearDown() override { ReiniciarAnilloErrores(); }
    TInvocadorConCola FInvocador{std::this_thread::get_id()};
    TMensajesPrueba FPuerto; // installed for the test
};

}  // namespace

TEST_F(UInvocadorPrincipal, LasTareasEsperanAlPrincipalYGuardanSuOrden)
{
    std::vector<int> orden;
    FInvocador.Invocar([&] { orden.push_back(1); });
    FInvocador.Invocar([&] {
        orden.push_back(2);
        FInvocador.Invocar([&] { orden.push_back(4); });  // queued while serving: same round
    });
    // Queued before serving starts, so task 4, added while 2 runs, lands behind it.
    FInvocador.Invocar([&] { orden.push_back(3); });
    EXPECT_TRUE(orden.empty());
    FInvocador.InvocarYEsperar([&] { orden.push_back(0); });  // on the main thread: at once
    FInvocador.AtenderPendientes();
    EXPECT_EQ(orden, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(UInvocadorPrincipal, UnaTareaEncoladaQueFallaMuestra1055YLaColaSigue)
{
    bool siguiente = false;
    FInvocador.Invocar([] { throw std::runtime_error("sin vista"); });
    FInvocador.Invocar([&] { siguiente = true; });
    EXPECT_NO_THROW(FInvocador.AtenderPendientes());
    EXPECT_TRUE(siguiente);
    EXPECT_EQ(FPuerto.Textos, std::vector<std::string>{"Error Desconocido!\r\nsin vista"});
}

TEST_F(UInvocadorPrincipal, DesdeOtroHiloInvocarYEsperarCorreEnElPrincipal)
{
    std::thread::id dondeCorrio;
    std::string error;
    // Atomic because both threads use it while running; the plain variables are read only after
    // the join.
    std::atomic<bool> listo{false};
    std::thread otro([&] {
        FInvocador.InvocarYEsperar([&] { dondeCorrio = std::this_thread::get_id(); });
        try {
            FInvocador.InvocarYEsperar([] { throw TErrorFis("desde el principal"); });
        } catch (const TErrorFis& e) {
            error = e.what();
        }
        listo = true;
        // The main thread may be asleep with an empty queue, and setting listo does not wake it.
        FInvocador.Despertar();
    });
    // Must come before the join: the other thread is blocked on calls that get served here.
    EXPECT_TRUE(FInvocador.EsperarAtendiendo([&] { return listo.load(); }, 60s));
    otro.join();
    EXPECT_EQ(dondeCorrio, std::this_thread::get_id());
    EXPECT_EQ(error, "desde el principal");
    EXPECT_TRUE(FPuerto.Textos.empty());
}

// A queue that goes away with a synchronous call in it frees the thread that waits for it.
TEST_F(UInvocadorPrincipal, UnHiloQueEsperaUnaLlamadaNoAtendidaNoQuedaColgado)
{
    class TInvocadorAvisador : public TInvocadorConCola {
    public:
        TInvocadorAvisador() : TInvocadorConCola(std::this_thread::get_id()) {}
        std::atomic<bool> Encolada{false};

    protected:
        void Avisar() override { Encolada = true; }
    };
    auto invocador = std::make_unique<TInvocadorAvisador>();
    bool corrio = false;
    bool rechazada = false;
    // The raw pointer is copied now, so the thread does not touch the unique_ptr that reset
    // changes.
    std::thread otro([&, i = invocador.get()] {
        try {
            i->InvocarYEsperar([&] { corrio = true; });
        } catch (const TErrorProgramacion&) {
            rechazada = true;
        }
    });
    // Destroying the queue before the call is in it would leave the thread calling a dead object.
    while (!invocador->Encolada)
        std::this_thread::yield();
    invocador.reset();
    otro.join();
    EXPECT_FALSE(corrio);
    EXPECT_TRUE(rechazada);
}

TEST_F(UInvocadorPrincipal, LaEsperaSeRindeAlPlazo)
{
    int preguntas = 0;
    EXPECT_FALSE(FInvocador.EsperarAtendiendo([&] {
                    ++preguntas;
                    return false;
                }, 1ms));
    EXPECT_GE(preguntas, 2);  // before waiting and once the time is up
    FInvocador.Despertar();   // a stale wake-up only makes it ask once more
    // The condition is asked before the time is looked at, so a zero wait can still succeed.
    EXPECT_TRUE(FInvocador.EsperarAtendiendo([] { return true; }, 0ms));
}

TEST_F(UInvocadorPrincipal, OtroHiloNoAtiendeLaCola)
{
    bool rechazado = false;
    std::thread otro([&] {
        EXPECT_FALSE(FInvocador.EsHiloPrincipal());
        try {
            FInvocador.AtenderPendientes();
        } catch (const TErrorProgramacion&) {
            rechazado = true;
        }
    });
    otro.join();
    EXPECT_TRUE(rechazado);
    EXPECT_TRUE(FInvocador.EsHiloPrincipal());
}

TEST(UInvocadorPrincipalInstalado, SinInstalarLaColaEsDelHiloDelPrograma)
{
    EXPECT_EQ(HiloPrincipalDelPrograma(), std::this_thread::get_id());
    EXPECT_TRUE(InvocadorPrincipal().EsHiloPrincipal());
    TInvocadorConCola otro(std::thread::id{});
    InstalarInvocadorPrincipal(&otro);
    EXPECT_EQ(&InvocadorPrincipal(), &otro);
    // Goes back to the default queue before otro, held by address, leaves scope.
    InstalarInvocadorPrincipal(nullptr);
    EXPECT_NE(&InvocadorPrincipal(), &otro);
}
