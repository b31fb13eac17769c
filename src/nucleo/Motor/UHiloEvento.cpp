#include "Motor/UHiloEvento.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMensaje.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

thread_local const THiloEvento* tHiloActual = nullptr;

/// The threads that raise the bodies, kept once a body ended for the next one: making a thread
/// maps and faults in a fresh stack, and unmaps it after (about half a millisecond of the
/// starting thread each), and an analysis starts a run thread per engine at once, twice per
/// start. A body is handed to an idle kept thread, or to a new one when none is idle (never
/// queued: a body may wait for another). Threads beyond kGuardadosMaximos idle ones end.
class THilosGuardados {
public:
    /// Never freed: a body may still run when the process ends.
    static THilosGuardados& Comunes()
    {
        static THilosGuardados* const hilos = new THilosGuardados;
        return *hilos;
    }

    static constexpr size_t kGuardadosMaximos = 64;

    /// Raises Tarea on a thread of its own; what it raises ends the process. Raises
    /// std::system_error when no thread can be made.
    void Correr(std::function<void()> Tarea)
    {
        {
            std::lock_guard<std::mutex> cerrojo(FCerrojo);
            if (!FOciosos.empty()) {
                TPuesto* puesto = FOciosos.back();
                FOciosos.pop_back();
                puesto->Tarea = std::move(Tarea);
                puesto->Despertar.notify_one();
                return;
            }
        }
        std::thread([this, tarea = std::move(Tarea)]() mutable { Trabajar(std::move(tarea)); })
            .detach();
    }

    size_t Ociosos()
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        return FOciosos.size();
    }

private:
    /// An idle thread waiting for its next body, on its own stack.
    struct TPuesto {
        std::function<void()> Tarea;
        std::condition_variable Despertar;
    };

    void Trabajar(std::function<void()> Tarea)
    {
        TPuesto puesto;
        for (;;) {
            Tarea();
            Tarea = nullptr; // what it captured goes before the thread waits
            std::unique_lock<std::mutex> cerrojo(FCerrojo);
            if (FOciosos.size() >= kGuardadosMaximos)
                return;
            FOciosos.push_back(&puesto);
            puesto.Despertar.wait(cerrojo, [&puesto] { return static_cast<bool>(puesto.Tarea); });
            Tarea = std::move(puesto.Tarea);
            puesto.Tarea = nullptr;
        }
    }

    std::mutex FCerrojo;
    std::vector<TPuesto*> FOciosos; // under FCerrojo
};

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
            THilosGuardados::Comunes().Correr([this] { Cuerpo(); });
            FIniciado = true;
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
    return Esperar(TMeta::Fin, Pasadas, Pausa);
}

bool THiloEvento::EsperarEstacionado(int Pasadas, std::chrono::milliseconds Pausa)
{
    return Esperar(TMeta::Estacion, Pasadas, Pausa);
}

size_t THiloEvento::HilosOciosos()
{
    return THilosGuardados::Comunes().Ociosos();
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
        // Woken with the lock held: once it is let go the owner may free the object, and
        // nothing here touches it again.
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        FFinalizado = true;
        FCondicion.notify_all();
    }
    // The kept thread raises other bodies next.
    tHiloActual = nullptr;
    InvocadorPrincipal().Despertar();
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

