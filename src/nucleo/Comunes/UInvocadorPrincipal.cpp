#include "Comunes/UInvocadorPrincipal.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UMensaje.h"

#include <atomic>
#include <exception>
#include <memory>

namespace {

// Initialised before main, so on the thread that starts the program.
const std::thread::id kHiloPrincipal = std::this_thread::get_id();

std::atomic<IInvocadorPrincipal*> gInvocador{nullptr};

/// Where a synchronous call hands its outcome to the thread that waits for it.
struct TEsperaSincrona {
    std::mutex Cerrojo;
    std::condition_variable Condicion;
    bool Hecha = false;
    bool Abandonada = false;  // the queue went away with the call in it
    std::exception_ptr Error;
};

/// The queued side of a synchronous call. Its error is handed over whole: the main thread keeps
/// no reference to the exception, so the waiting thread is the one that frees it.
class TLlamadaSincrona {
public:
    TLlamadaSincrona(std::function<void()> Tarea, std::shared_ptr<TEsperaSincrona> Espera)
        : FTarea(std::move(Tarea)), FEspera(std::move(Espera))
    {
    }
    TLlamadaSincrona(const TLlamadaSincrona&) = delete;
    TLlamadaSincrona& operator=(const TLlamadaSincrona&) = delete;
    ~TLlamadaSincrona()
    {
        if (!FCorrida)
            Entregar(nullptr, true);
    }

    void operator()()
    {
        std::exception_ptr error;
        try {
            FTarea();
        } catch (...) {
            error = std::current_exception();
        }
        FTarea = nullptr;  // what the task holds goes before the caller resumes
        FCorrida = true;
        Entregar(std::move(error), false);
    }

private:
    void Entregar(std::exception_ptr Error, bool Abandonada)
    {
        {
            std::lock_guard<std::mutex> cerrojo(FEspera->Cerrojo);
            FEspera->Error = std::move(Error);
            FEspera->Abandonada = Abandonada;
            FEspera->Hecha = true;
        }
        FEspera->Condicion.notify_all();
    }

    std::function<void()> FTarea;
    std::shared_ptr<TEsperaSincrona> FEspera;
    bool FCorrida = false;
};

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
    auto espera = std::make_shared<TEsperaSincrona>();
    // Only the queue holds the call, so a queue that goes away lets this thread go.
    Encolar([llamada = std::make_shared<TLlamadaSincrona>(std::move(Tarea), espera)] {
        (*llamada)();
    });
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> cerrojo(espera->Cerrojo);
        espera->Condicion.wait(cerrojo, [&] { return espera->Hecha; });
        if (espera->Abandonada)
            throw TErrorProgramacion(
                "Error Programacion: la cola se destruyo sin atender la llamada");
        error = std::move(espera->Error);
    }
    if (error)
        std::rethrow_exception(error);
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
