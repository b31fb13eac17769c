#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

/// The run thread of an engine (and of the report's wait window): a body raised on a thread of
/// its own, a pause gate, a stop request, and the waits for its end. The thread is one the
/// process keeps for the next bodies once this one ended, or a new one when none is idle.
///
/// Created suspended: nothing runs before the first Reanudar. The body (OnEjecutar) runs once;
/// then OnDestroy is raised on the same thread, also after a body that raised. Nothing the body
/// raises leaves the thread: it is shown on the main thread as message 1055 through the
/// invoker. "Frees itself" means its body ends: the owner waits for that (EsperarFin, or
/// destroying it) at its next start, stop or destruction. The owner destroys it before anything
/// its body uses, never from the body itself.
///
/// Pausing is a gate, not a suspension: Suspender closes it, the body waits at its next
/// Estacionar, Reanudar or Terminate opens it. Opening before the body gets there loses nothing.
class THiloEvento {
public:
    using TEventoHilo = std::function<void(THiloEvento& Sender)>;

    /// The stop wait on the main thread: up to 21 waits of 100 ms.
    static constexpr int kPasadasEspera = 21;
    static constexpr std::chrono::milliseconds kPausaEspera{100};

    THiloEvento() = default;
    /// Asks the body to stop, opens the gate and waits for the body without limit (serving the
    /// main-thread invoker meanwhile on the main thread), so that nothing runs on freed objects.
    /// A thread never started raises OnDestroy here.
    ~THiloEvento();
    THiloEvento(const THiloEvento&) = delete;
    THiloEvento& operator=(const THiloEvento&) = delete;

    /// Both set before the first Reanudar.
    void SetOnEjecutar(TEventoHilo Value) { FOnEjecutar = std::move(Value); }
    void SetOnDestroy(TEventoHilo Value) { FOnDestroy = std::move(Value); }

    /// Starts the thread the first time (not once a stop was asked); afterwards opens the gate.
    /// Any thread.
    void Reanudar();
    /// Closes the gate: the body waits at its next Estacionar. Any thread.
    void Suspender();
    /// The body only: waits here while the gate is closed and no stop was asked. Raises
    /// TErrorProgramacion on another thread.
    void Estacionar();

    /// Asks the body to stop and opens the gate; for good.
    void Terminate();
    /// The stop request; cheap enough to ask at every integration step.
    bool Terminated() const noexcept { return FTerminated.load(std::memory_order_acquire); }

    bool Iniciado() const;
    /// The body waits at the gate now.
    bool Estacionado() const;
    /// The body waits at the gate and the gate is closed: it stays there until Reanudar or
    /// Terminate (an open gate whose body has not woken yet is not).
    bool Retenido() const;
    /// The body and OnDestroy have returned.
    bool Finalizado() const;
    /// The caller runs on this thread.
    bool EsHiloPropio() const noexcept;

    /// Waits for the end of the body; true when nothing runs any more (also for a thread never
    /// started). On the main thread: up to Pasadas waits of Pausa, serving the invoker
    /// meanwhile, then false, leaving the thread to end by itself. On another thread: no limit.
    /// On its own thread: false at once.
    bool EsperarFin(int Pasadas = kPasadasEspera, std::chrono::milliseconds Pausa = kPausaEspera);
    /// The same wait, after Suspender, for the body to be parked at the gate (or ended, or never
    /// started), so that the caller may work on what the body works on.
    bool EsperarEstacionado(int Pasadas = kPasadasEspera,
                            std::chrono::milliseconds Pausa = kPausaEspera);

    /// The threads kept idle for the next bodies (for tests).
    static size_t HilosOciosos();

    /// Runs Metodo on the main thread while the caller waits (at once on the main thread); what
    /// Metodo raises is raised here.
    void Synchronize(const std::function<void()>& Metodo);

private:
    enum class TMeta { Fin, Estacion };

    void Cuerpo();
    void Ejecutar(const TEventoHilo& Evento);
    void AvisarCambio();
    /// With FCerrojo held.
    bool Alcanzada(TMeta Meta) const;
    bool Esperar(TMeta Meta, int Pasadas, std::chrono::milliseconds Pausa);

    TEventoHilo FOnEjecutar;
    TEventoHilo FOnDestroy;
    std::atomic<bool> FTerminated{false};
    mutable std::mutex FCerrojo;
    std::condition_variable FCondicion;
    bool FIniciado = false;
    bool FPuertaCerrada = false;
    bool FEstacionado = false;
    bool FFinalizado = false;
};
