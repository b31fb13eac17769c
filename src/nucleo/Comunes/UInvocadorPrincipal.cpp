#include "Comunes/UInvocadorPrincipal.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UMensaje.h"

#include <atomic>
#include <exception>
#include <future>
#include <memory>

namespace {

// Initialised before main, so on the thread that starts the program.
const std::thread::id kHiloPrincipal = std::this_thread::get_id();

std::atomic<IInvocadorPrincipal*> gInvocador{nullptr};

}  // namespace

TInvocadorConCola::TInvocadorConCola(std::thread::id Principal) : FPrincipal(Principal) {}

bool TInvocadorConCola::EsHiloPrincipal() const
{
    return std::this_thread::get_id() == FPrincipal;
}

void TInvocadorConCola::Encolar(std::function<void()> Tarea)
{
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        FCola.push_back(std::move(Tarea));
    }
    FCondicion.notify_all();
    Avisar();
}

void TInvocadorConCola::Invocar(std::function<void()> Tarea)
{
    Encolar(std::move(Tarea));
}

void TInvocadorConCola::InvocarYEsperar(std::function<void()> Tarea)
{
    if (EsHiloPrincipal()) {
        Tarea();
        return;
    }
    // Shared, so that a queue dropped unserved breaks the promise instead of leaving us waiting.
    auto promesa = std::make_shared<std::promise<void>>();
    std::future<void> hecho = promesa->get_future();
    Encolar([promesa, tarea = std::move(Tarea)] {
        try {
            tarea();
            promesa->set_value();
        } catch (...) {
            promesa->set_exception(std::current_exception());
        }
    });
    hecho.get();
}

void TInvocadorConCola::AtenderPendientes()
{
    Asegurar(EsHiloPrincipal(), "Error Programacion: la cola se atiende en el hilo principal");
    for (;;) {
        std::function<void()> tarea;
        {
            std::lock_guard<std::mutex> cerrojo(FCerrojo);
            if (FCola.empty())
                return;
            tarea = std::move(FCola.front());
            FCola.pop_front();
        }
        // A queued task has nobody to hand its error to: it gets the unexpected-error message,
        // and the tasks behind it still run.
        try {
            tarea();
        } catch (const std::exception& e) {
            MostrarError(1055, e.what());
        } catch (...) {
            MostrarError(1055, "");
        }
    }
}

bool TInvocadorConCola::EsperarAtendiendo(const std::function<bool()>& Listo,
                                          std::chrono::milliseconds Plazo)
{
    const auto limite = std::chrono::steady_clock::now() + Plazo;
    for (;;) {
        AtenderPendientes();
        if (Listo())
            return true;
        std::unique_lock<std::mutex> cerrojo(FCerrojo);
        const bool aviso = FCondicion.wait_until(
            cerrojo, limite, [this] { return FDespertado || !FCola.empty(); });
        FDespertado = false;
        if (!aviso)
            break;
    }
    AtenderPendientes();
    return Listo();
}

void TInvocadorConCola::Despertar()
{
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        FDespertado = true;
    }
    FCondicion.notify_all();
}

std::thread::id HiloPrincipalDelPrograma()
{
    return kHiloPrincipal;
}

IInvocadorPrincipal& InvocadorPrincipal()
{
    static TInvocadorConCola porDefecto(kHiloPrincipal);
    IInvocadorPrincipal* instalado = gInvocador.load(std::memory_order_acquire);
    return instalado ? *instalado : porDefecto;
}

void InstalarInvocadorPrincipal(IInvocadorPrincipal* Invocador)
{
    gInvocador.store(Invocador, std::memory_order_release);
}
