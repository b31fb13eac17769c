#include "Motor/UHiloEvento.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMensaje.h"

#include <exception>
#include <string>

namespace {

thread_local const THiloEvento* tHiloActual = nullptr;

/// The main thread shows it; the run thread goes on at once.
void Reportar(const std::string& Texto) noexcept
{
    try {
        MostrarError(1055, Texto); // queued to the main thread
    } catch (...) {
        // nothing is left to tell it with
    }
}

}  // namespace

THiloEvento::~THiloEvento()
{
    // Joining itself cannot end; its owner frees it, never its own body.
    if (EsHiloPropio())
        std::terminate();
    Terminate();
    bool iniciado;
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        iniciado = FIniciado;  // no start after Terminate
    }
    if (iniciado) {
        Esperar(TMeta::Fin, -1, kPausaEspera);
        Unir();
    } else {
        Ejecutar(FOnDestroy);
    }
}

void THiloEvento::Reanudar()
{
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        if (!FIniciado) {
            if (Terminated())
                return;
            FIniciado = true;
            FHilo = std::thread([this] { Cuerpo(); });
            return;
        }
        FPuertaCerrada = false;
    }
    FCondicion.notify_all();
}

void THiloEvento::Suspender()
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    FPuertaCerrada = true;
}

void THiloEvento::Estacionar()
{
    Asegurar(EsHiloPropio(), "Error Programacion: solo el propio hilo se estaciona");
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        if (!FPuertaCerrada || Terminated())
            return;
        FEstacionado = true;
    }
    AvisarCambio();
    std::unique_lock<std::mutex> cerrojo(FCerrojo);
    FCondicion.wait(cerrojo, [this] { return !FPuertaCerrada || Terminated(); });
    FEstacionado = false;
}

void THiloEvento::Terminate()
{
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        FTerminated.store(true, std::memory_order_release);
    }
    FCondicion.notify_all();
}

bool THiloEvento::Iniciado() const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    return FIniciado;
}

bool THiloEvento::Estacionado() const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    return FEstacionado;
}

bool THiloEvento::Retenido() const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    return FEstacionado && FPuertaCerrada && !Terminated();
}

bool THiloEvento::Finalizado() const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    return FFinalizado;
}

bool THiloEvento::EsHiloPropio() const noexcept
{
    return tHiloActual == this;
}

bool THiloEvento::EsperarFin(int Pasadas, std::chrono::milliseconds Pausa)
{
    if (!Esperar(TMeta::Fin, Pasadas, Pausa))
        return false;
    Unir();
    return true;
}

bool THiloEvento::EsperarEstacionado(int Pasadas, std::chrono::milliseconds Pausa)
{
    return Esperar(TMeta::Estacion, Pasadas, Pausa);
}

void THiloEvento::Synchronize(const std::function<void()>& Metodo)
{
    InvocadorPrincipal().InvocarYEsperar(Metodo);
}

void THiloEvento::Cuerpo()
{
    tHiloActual = this;
    Ejecutar(FOnEjecutar);
    Ejecutar(FOnDestroy);
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        FFinalizado = true;
    }
    // From here on the owner may join and free the object; only the wake-ups follow, and the
    // join waits for them.
    AvisarCambio();
}

void THiloEvento::Ejecutar(const TEventoHilo& Evento)
{
    if (!Evento)
        return;
    try {
        Evento(*this);
    } catch (const std::exception& e) {
        Reportar(e.what());
    } catch (...) {
        Reportar("");
    }
}

void THiloEvento::AvisarCambio()
{
    FCondicion.notify_all();
    InvocadorPrincipal().Despertar();
}

bool THiloEvento::Alcanzada(TMeta Meta) const
{
    if (!FIniciado || FFinalizado)
        return true;
    return Meta == TMeta::Estacion && FEstacionado;
}

bool THiloEvento::Esperar(TMeta Meta, int Pasadas, std::chrono::milliseconds Pausa)
{
    auto alcanzada = [this, Meta] {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        return Alcanzada(Meta);
    };
    if (EsHiloPropio())
        return alcanzada();
    IInvocadorPrincipal& invocador = InvocadorPrincipal();
    if (invocador.EsHiloPrincipal()) {
        // Pasadas < 0: no limit.
        for (int i = 0; Pasadas < 0 || i < Pasadas; ++i)
            if (invocador.EsperarAtendiendo(alcanzada, Pausa))
                return true;
        return alcanzada();
    }
    std::unique_lock<std::mutex> cerrojo(FCerrojo);
    FCondicion.wait(cerrojo, [this, Meta] { return Alcanzada(Meta); });
    return true;
}

void THiloEvento::Unir()
{
    // Only once the body has ended, which no longer needs the lock.
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    if (FFinalizado && FHilo.joinable())
        FHilo.join();
}
