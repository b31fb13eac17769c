/*
 * Holds an engine's state and tells its changes. A change goes into FEstadoSimulacion first, then
 * AvisarCambioEstado runs the handler, and only then does FEstadoContado, which outside readers
 * get, catch up. While a handler runs, its own thread reads the new state from a per-thread chain
 * of notices, and the main thread waits for handlers running on other threads. The default
 * operations are thin calls into this path.
 */
#include "Motor/UMotor.h"

#include "Comunes/UInvocadorPrincipal.h"
#include "Motor/UElementosEvaluacionBase.h"

TMotor::TMotor()
{
    // The virtual call reaches a derived engine's override first, so the outside handler finds the
    // conditions already applied or queued. Capturing this holds because engines cannot be copied.
    FCondicionesIniciales.SetOnCambiar([this](TCondiciones&) {
        CondicionesCambiaron();
        if (FOnCambioCondiciones)
            FOnCambioCondiciones(*this);
    });
}

namespace {

TDialogoAcercaDe& DialogoAcercaDe()
{
    // Built at first use, so installing does not depend on the initialization order of other
    // files; all engines share it.
    static TDialogoAcercaDe dialogo;
    return dialogo;
}

} // namespace

void InstalarDialogoAcercaDe(TDialogoAcercaDe Dialogo)
{
    DialogoAcercaDe() = std::move(Dialogo);
}

void TMotor::SetCondicionesIniciales(const TCondiciones& Valor)
{
    // Passing the engine its own conditions copies nothing and raises no notice.
    if (&Valor != &FCondicionesIniciales)
        FCondicionesIniciales.Asignar(Valor);
}

void TMotor::EscribirValor(int Indice, int Posicion, double Valor)
{
    if (Indice < 0 || Indice >= ContadorVariables() || Posicion < 0)
        return;
    TCustomElementoEvaluacion* e = Elementos(Indice);
    if (e != nullptr && Posicion < e->Dimension())
        e->SetValor(Posicion, Valor);
}

void TMotor::AcercaDe()
{
    if (const TDialogoAcercaDe& dialogo = DialogoAcercaDe())
        dialogo();
}

namespace {

/// The changes whose handlers run on this thread, innermost first: a handler sees the state it
/// is told of while others still see the state before it.
struct TAvisoEnCurso {
    const TMotor* Motor;
    TEstadoSimulacion Estado;
    // The notice this one is nested in, of this engine or another; each lives on the stack of its
    // AvisarCambioEstado call.
    TAvisoEnCurso* Anterior;
};
thread_local TAvisoEnCurso* tlAvisos = nullptr;

} // namespace

TEstadoSimulacion TMotor::EstadoSimulacion() const
{
    // The innermost notice wins: if a handler told esPausa stops the engine, the nested handler
    // reads esParado, and the outer one reads esPausa again afterwards.
    for (const TAvisoEnCurso* a = tlAvisos; a != nullptr; a = a->Anterior)
        if (a->Motor == this)
            return a->Estado;
    // The wait ends when the count differs from n, which may be 2 falling to 1, so it is read
    // again until it is 0.
    if (FAvisosEnHilo.load(std::memory_order_acquire) > 0 &&
        InvocadorPrincipal().EsHiloPrincipal()) {
        // Whoever sees the stop may free what the run thread's handler still uses.
        for (int n = FAvisosEnHilo.load(std::memory_order_acquire); n > 0;
             n = FAvisosEnHilo.load(std::memory_order_acquire))
            FAvisosEnHilo.wait(n, std::memory_order_acquire);
    }
    return FEstadoContado.load(std::memory_order_acquire);
}

void TMotor::SetEstadoSimulacion(TEstadoSimulacion Value)
{
    // The exchange is atomic: of two threads setting the same new state, just one sees a different
    // old value and raises the event.
    if (FEstadoSimulacion.exchange(Value, std::memory_order_acq_rel) == Value)
        return;
    AvisarCambioEstado(Value);
}

bool TMotor::CambiarEstadoDesde(TEstadoSimulacion Desde, TEstadoSimulacion Value)
{
    if (Desde == Value)
        return EstadoInterno() == Desde;
    TEstadoSimulacion esperado = Desde;
    // The strong form does not fail spuriously, which matters because there is no retry.
    if (!FEstadoSimulacion.compare_exchange_strong(esperado, Value, std::memory_order_acq_rel))
        return false;
    AvisarCambioEstado(Value);
    return true;
}

void TMotor::AvisarCambioEstado(TEstadoSimulacion Value)
{
    const bool enHilo = !InvocadorPrincipal().EsHiloPrincipal();
    // Counted before the handler starts and released only after FEstadoContado is stored, so a
    // main-thread reader that waited finds the new state.
    if (enHilo)
        FAvisosEnHilo.fetch_add(1, std::memory_order_acq_rel);
    if (FOnCambioEstado) {
        TAvisoEnCurso aviso{this, Value, tlAvisos};
        tlAvisos = &aviso;
        try {
            FOnCambioEstado(*this);
        } catch (...) {
            // the change stands; the animator's handler only passes it on
        }
        // Reached even when the handler throws; otherwise the chain would point into a finished
        // stack frame.
        tlAvisos = aviso.Anterior;
    }
    // The latest state set, which a change made meanwhile on another thread may have replaced.
    FEstadoContado.store(FEstadoSimulacion.load(std::memory_order_acquire),
                         std::memory_order_release);
    if (enHilo) {
        FAvisosEnHilo.fetch_sub(1, std::memory_order_acq_rel);
        FAvisosEnHilo.notify_all();
    }
}

void TMotor::Iniciar()
{
    SetEstadoSimulacion(esReproduccion);
}

void TMotor::Detener()
{
    SetEstadoSimulacion(esParado);
}

void TMotor::Pausa()
{
    // Both calls are virtual and check the state again in one step, so a change after this read is
    // not overwritten.
    switch (EstadoInterno()) {
    case esReproduccion: Pausar(); break;
    case esPausa: Reanudar(); break;
    default: break;
    }
}

void TMotor::Pausar()
{
    (void)CambiarEstadoDesde(esReproduccion, esPausa);
}

void TMotor::Reanudar()
{
    (void)CambiarEstadoDesde(esPausa, esReproduccion);
}

void TMotor::Paso()
{
    // Unconditional, unlike Pausar: a stopped engine becomes paused too.
    SetEstadoSimulacion(esPausa);
}

bool TMotor::Cargar(TDatosEnMemoria& S)
{
    return FCondicionesIniciales.Cargar(S);
}

bool TMotor::Guardar(TDatosEnMemoria& S)
{
    return FCondicionesIniciales.Guardar(S);
}

void TMotor::LanzarOnPasoSimulacion()
{
    // Calling an empty std::function would throw, hence the test.
    if (FOnPaso)
        FOnPaso(*this);
}

void TMotor::LanzarOnPreparar(bool& HuboError)
{
    if (FOnPreparar)
        FOnPreparar(*this, HuboError);
}
