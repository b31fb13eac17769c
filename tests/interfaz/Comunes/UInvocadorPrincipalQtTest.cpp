#include "Comunes/UInvocadorPrincipalQt.h"

#include "Motor/UHiloEvento.h"
#include "Traductor/UError.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

/// The invoker the program installs at start-up, which the test program set up too.
TInvocadorPrincipalQt* InvocadorDelPrograma()
{
    return dynamic_cast<TInvocadorPrincipalQt*>(&InvocadorPrincipal());
}

}  // namespace

TEST(UInvocadorPrincipalQt, LlamadasDeOtroHiloCorrenEnElPrincipalPorElBucleDeEventos)
{
    ASSERT_NE(InvocadorDelPrograma(), nullptr);
    QThread* const principal = QCoreApplication::instance()->thread();
    QThread* dondeEspero = nullptr;
    QThread* dondeEncolo = nullptr;
    QEventLoop bucle;
    std::thread otro([&] {
        InvocadorPrincipal().InvocarYEsperar([&] { dondeEspero = QThread::currentThread(); });
        InvocadorPrincipal().Invocar([&] {
            dondeEncolo = QThread::currentThread();
            bucle.quit();
        });
    });
    QTimer::singleShot(60000, &bucle, &QEventLoop::quit);  // a broken invoker fails, not hangs
    bucle.exec();
    otro.join();
    EXPECT_EQ(dondeEspero, principal);
    EXPECT_EQ(dondeEncolo, principal);
}

// The run thread calls the main thread synchronously while the main thread waits for it to
// stop: the wait serves the call, so neither waits on the other.
TEST(UInvocadorPrincipalQt, UnaLlamadaSincronaDuranteLaEsperaDeParadaNoSeBloquea)
{
    ASSERT_NE(InvocadorDelPrograma(), nullptr);
    THiloEvento hilo;
    QThread* dondeCorrio = nullptr;
    std::string error;
    std::atomic<bool> enMarcha{false};
    hilo.SetOnEjecutar([&](THiloEvento& s) {
        enMarcha = true;
        while (!s.Terminated())
            std::this_thread::yield();
        s.Synchronize([&] { dondeCorrio = QThread::currentThread(); });
        try {
            s.Synchronize([] { throw TErrorFis("la vista falla"); });
        } catch (const TErrorFis& e) {
            error = e.what();
        }
    });
    hilo.Reanudar();
    while (!enMarcha)
        std::this_thread::yield();
    hilo.Terminate();
    EXPECT_TRUE(hilo.EsperarFin(600));  // a minute of 100 ms waits: ample on a loaded machine
    EXPECT_EQ(dondeCorrio, QCoreApplication::instance()->thread());
    EXPECT_EQ(error, "la vista falla");
}
