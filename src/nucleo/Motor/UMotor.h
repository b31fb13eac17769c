#pragma once

#include "Comunes/UMensaje.h"
#include "Comunes/UObjeto.h"
#include "Motor/UCondiciones.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class TCustomElementoEvaluacion;
class TCustomListaElementosEvaluacion;
class TDatosEnMemoria;
class TDatosProyecto;
class TMotor;

/// The run state of an engine, by ordinal.
enum TEstadoSimulacion : uint8_t { esNinguno, esReproduccion, esPausa, esParado };

using TEventoMotor = std::function<void(TMotor& Sender)>;
/// Raised on a stopped engine about to start, with HuboError false; the handler readies its
/// views and sets HuboError to veto the start.
using TMensajePreparar = std::function<void(TMotor& Sender, bool& HuboError)>;

/// Shows the program's about box modally, on the main thread.
using TDialogoAcercaDe = std::function<void()>;
/// Installs the about box (an empty one shows nothing), at start-up.
void InstalarDialogoAcercaDe(TDialogoAcercaDe Dialogo);

/// What animators, result windows and the change-variables dialog drive a simulation through:
/// conditions, a state, the events, start, pause, step and stop, the evaluation list, and the
/// stored settings. The base runs nothing: its operations only move the state.
///
/// The state is read from any thread; it changes on the main thread or on the engine's run
/// thread, and every change raises OnCambioEstado on the thread that made it. OnIteracion and
/// OnPasoSimulacion are raised on the run thread (on the caller's for a single step) and the
/// engine waits while they run; what they draw goes through the main-thread invoker. A derived
/// engine stops and joins its run thread in its own destructor, before anything the thread
/// uses is freed.
class TMotor : public TObjeto {
public:
    /// Stopped, with default conditions whose changes reach CondicionesCambiaron.
    TMotor();
    ~TMotor() override = default;
    TMotor(const TMotor&) = delete;
    TMotor& operator=(const TMotor&) = delete;

    /// The engine's own conditions, owned, for its whole life.
    TCondiciones& CondicionesIniciales() { return FCondicionesIniciales; }
    const TCondiciones& CondicionesIniciales() const { return FCondicionesIniciales; }
    /// Copies Valor into the engine's conditions (Asignar, whose notice reaches
    /// CondicionesCambiaron); the object stays the engine's, so whoever holds it keeps it.
    void SetCondicionesIniciales(const TCondiciones& Valor);

    /// Held for the animator; the engines raise nothing through it.
    void SetOnMensaje(TEventoMensaje Value) { FOnMensaje = std::move(Value); }
    const TEventoMensaje& OnMensaje() const { return FOnMensaje; }
    /// Raised at every recorded point.
    void SetOnPasoSimulacion(TEventoMotor Value) { FOnPaso = std::move(Value); }
    /// Raised before every integration step.
    void SetOnIteracion(TEventoMotor Value) { FOnIteracion = std::move(Value); }
    /// Raised after every change of the state.
    void SetOnCambioEstado(TEventoMotor Value) { FOnCambioEstado = std::move(Value); }
    /// Raised after every change notice of the conditions, once the engine has taken it, on
    /// the thread that changed them.
    void SetOnCambioCondiciones(TEventoMotor Value) { FOnCambioCondiciones = std::move(Value); }
    void SetOnPreparar(TMensajePreparar Value) { FOnPreparar = std::move(Value); }

    /// The project data, not owned; nullptr for none.
    TDatosProyecto* DatosProyecto() const { return FDatosProyecto; }
    /// Stores Value; a derived engine prepares the model it holds.
    virtual void SetDatosProyecto(TDatosProyecto* Value) { FDatosProyecto = Value; }
    /// Prepare the model at every start; nothing sets it.
    bool SiemprePrepare() const { return FSiemprePrepare; }
    void SetSiemprePrepare(bool Value) { FSiemprePrepare = Value; }
    /// Held, not used.
    const std::string& Archivo() const { return FArchivo; }
    virtual void SetArchivo(const std::string& Value) { FArchivo = Value; }

    /// Integration steps since the start.
    int32_t ContadorIteraciones() const
    {
        return FContadorIteraciones.load(std::memory_order_relaxed);
    }
    /// The state as told: a change is seen once its OnCambioEstado handler has returned (the
    /// handler itself sees the new state). On the main thread this waits for a handler that
    /// runs on the run thread, which only posts work and never waits for the main thread.
    TEstadoSimulacion EstadoSimulacion() const;

    /// The number of evaluation elements; 0 here.
    int ContadorVariables() const { return GetContadorVariables(); }
    /// The evaluation list; nullptr here.
    TCustomListaElementosEvaluacion* ListaElementos() const { return GetListaElementos(); }
    /// The simulated time as views show it; 0 here.
    double TiempoSimulacion() const { return GetTiempoSimulacion(); }
    TCustomElementoEvaluacion* Elementos(int Indice) const { return GetElementos(Indice); }
    double ValoresElementos(int Item, int Posicion) const
    {
        return GetValoresElementos(Item, Posicion);
    }
    double ValoresElementosCadena(const std::string& Item, int Posicion) const
    {
        return GetValoresElementosCadena(Item, Posicion);
    }

    virtual int GetContadorVariables() const { return 0; }
    virtual TCustomElementoEvaluacion* GetElementos(int /*Indice*/) const { return nullptr; }
    virtual TCustomListaElementosEvaluacion* GetListaElementos() const { return nullptr; }
    virtual double GetValoresElementos(int /*Item*/, int /*Posicion*/) const { return 0.0; }
    virtual double GetValoresElementosCadena(const std::string& /*Item*/,
                                             int /*Posicion*/) const
    {
        return 0.0;
    }
    /// The checks before a start; false here.
    virtual bool Preparar() { return false; }
    virtual double GetTiempoSimulacion() const { return 0.0; }
    /// Raised by every change notice of the conditions; nothing here.
    virtual void CondicionesCambiaron() {}
    /// The last preparation of the model succeeded; false here.
    virtual bool PuedeIniciar() { return false; }
    /// Here: running.
    virtual void Iniciar();
    /// Here: stopped.
    virtual void Detener();
    /// Running becomes paused, paused becomes running (Pausar or Reanudar on the state read
    /// once), any other state stays.
    virtual void Pausa();
    /// Running becomes paused; any other state stays. The change is one step: a run that ends
    /// or pauses by itself meanwhile keeps the state it set.
    virtual void Pausar();
    /// Paused becomes running; any other state stays, in one step as Pausar.
    virtual void Reanudar();
    /// One recording interval; here: paused.
    virtual void Paso();
    /// After a pause: waits until the run thread, if any, has parked (or ended), so that the
    /// caller may read and write the evaluation elements. False when it did not park within the
    /// stop wait's time on the main thread. True here: nothing runs.
    virtual bool EsperarEstacionado() { return true; }
    /// Writes Valor at Posicion (from 0) of the evaluation element at Indice; an index or a
    /// position out of range writes nothing. Here: at once. Main thread.
    virtual void EscribirValor(int Indice, int Posicion, double Valor);
    /// Shows the about box modally (the installed one; nothing without it). Main thread.
    void AcercaDe();
    /// The engine's stored block is its conditions' block.
    [[nodiscard]] virtual bool Cargar(TDatosEnMemoria& S);
    [[nodiscard]] virtual bool Guardar(TDatosEnMemoria& S);

protected:
    /// Stores Value and, when it differs from the state held, raises OnCambioEstado with this
    /// engine; what the handler raises is swallowed, the state stays changed.
    void SetEstadoSimulacion(TEstadoSimulacion Value);
    /// Value in place of Desde, in one step, raising OnCambioEstado as SetEstadoSimulacion;
    /// false, with nothing changed, when the state is not Desde (the run thread may have set
    /// another meanwhile).
    bool CambiarEstadoDesde(TEstadoSimulacion Desde, TEstadoSimulacion Value);
    /// Stores Value without an event (a veto's esNinguno, the stop of an engine being freed).
    void PonerEstadoSinAviso(TEstadoSimulacion Value)
    {
        FEstadoSimulacion.store(Value, std::memory_order_release);
        FEstadoContado.store(Value, std::memory_order_release);
    }
    /// The state as last set, its handler done or not: what the engine's own logic goes by.
    TEstadoSimulacion EstadoInterno() const
    {
        return FEstadoSimulacion.load(std::memory_order_acquire);
    }
    void SetContadorIteraciones(int32_t Value)
    {
        FContadorIteraciones.store(Value, std::memory_order_relaxed);
    }

    /// Each raises its event when set; what a handler raises reaches the caller, which decides
    /// (the engine stops on an iteration error and goes on after a step error).
    void LanzarOnPasoSimulacion();
    void LanzarOnIteracion()
    {
        if (FOnIteracion)
            FOnIteracion(*this);
    }
    /// HuboError stays false without a handler.
    void LanzarOnPreparar(bool& HuboError);
    bool TieneOnPreparar() const { return static_cast<bool>(FOnPreparar); }

private:
    /// OnCambioEstado for a change to Value just made.
    void AvisarCambioEstado(TEstadoSimulacion Value);

    TCondiciones FCondicionesIniciales;
    TEventoMensaje FOnMensaje;
    TEventoMotor FOnPaso;
    TEventoMotor FOnIteracion;
    TDatosProyecto* FDatosProyecto = nullptr;
    bool FSiemprePrepare = false;
    TEventoMotor FOnCambioEstado;
    TEventoMotor FOnCambioCondiciones;
    TMensajePreparar FOnPreparar;
    std::string FArchivo;
    std::atomic<int32_t> FContadorIteraciones{0};
    std::atomic<TEstadoSimulacion> FEstadoSimulacion{esParado};
    /// What EstadoSimulacion tells; it follows FEstadoSimulacion once the handler returns.
    std::atomic<TEstadoSimulacion> FEstadoContado{esParado};
    /// Handlers running off the main thread, which a main-thread reader waits for.
    mutable std::atomic<int> FAvisosEnHilo{0};
};
