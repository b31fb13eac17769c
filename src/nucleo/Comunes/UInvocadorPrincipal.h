#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

/// How work reaches the main thread from a run thread (a message box, a view's drawing, the
/// status bar): the application's event loop in the program, a queue that the main thread drains
/// without one, a recording fake in tests. Code on a run thread never touches a widget; it goes
/// through here. Every main-thread wait for a run thread serves this queue (EsperarAtendiendo),
/// so the two threads never wait on each other.
class IInvocadorPrincipal {
public:
    virtual ~IInvocadorPrincipal() = default;

    virtual bool EsHiloPrincipal() const = 0;
    /// Queues Tarea for the main thread and returns at once, on the main thread too. What Tarea
    /// raises there is shown as message 1055.
    virtual void Invocar(std::function<void()> Tarea) = 0;
    /// Runs Tarea on the main thread and returns once it has run (at once on the main thread);
    /// what Tarea raises is raised here. Blocks until the main thread serves the queue; a queue
    /// that goes away unserved raises TErrorProgramacion here.
    virtual void InvocarYEsperar(std::function<void()> Tarea) = 0;
    /// Main thread: runs what is queued, in order, including what the tasks queue meanwhile.
    virtual void AtenderPendientes() = 0;
    /// Main thread: serves the queue until Listo() answers true or Plazo has passed; answers
    /// Listo(). Whoever makes Listo() true from another thread calls Despertar.
    virtual bool EsperarAtendiendo(const std::function<bool()>& Listo,
                                   std::chrono::milliseconds Plazo) = 0;
    /// Any thread: makes a waiting EsperarAtendiendo ask Listo() again.
    virtual void Despertar() = 0;
};

/// The invoker without an event loop, and the queue the Qt one builds on: tasks wait in a list
/// until the main thread serves it (AtenderPendientes, EsperarAtendiendo). Thread-safe.
class TInvocadorConCola : public IInvocadorPrincipal {
public:
    /// Principal is the thread that serves the queue.
    explicit TInvocadorConCola(std::thread::id Principal);

    bool EsHiloPrincipal() const override;
    void Invocar(std::function<void()> Tarea) override;
    void InvocarYEsperar(std::function<void()> Tarea) override;
    /// Raises TErrorProgramacion off the main thread.
    void AtenderPendientes() override;
    bool EsperarAtendiendo(const std::function<bool()>& Listo,
                           std::chrono::milliseconds Plazo) override;
    void Despertar() override;

protected:
    /// Called after a task was queued, from the queuing thread: the event loop's hook.
    virtual void Avisar() {}

private:
    void Encolar(std::function<void()> Tarea);

    const std::thread::id FPrincipal;
    std::mutex FCerrojo;
    std::condition_variable FCondicion;
    std::deque<std::function<void()>> FCola;
    bool FDespertado = false;
};

/// The thread that started the program.
std::thread::id HiloPrincipalDelPrograma();

/// The one way in; without an installed invoker, a TInvocadorConCola served by the thread that
/// started the program.
IInvocadorPrincipal& InvocadorPrincipal();
/// Installs Invocador (not owned) or, with nullptr, the default. Only while no run thread uses
/// the invoker.
void InstalarInvocadorPrincipal(IInvocadorPrincipal* Invocador);
