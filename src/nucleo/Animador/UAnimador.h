#pragma once

// The animator: the run control at the heart of every result window. It owns one engine and
// its condition pair, drives the controls placed on it through ICustomAnim while the engine
// runs, offers run control to those controls through IAnimador, reports state changes, changes
// and the simulated time upward, and writes and reads its part of a result window's record.
// The widget that shows it (the panel) hands it its controls in child order.

#include "Animador/UCustomAnim.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UMensaje.h"
#include "Motor/UCondicionesAnimador.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class TCustomElementoEvaluacion;
class TDatosEnMemoria;
class TDatosProyecto;
class TMotor;
class TMotorTarvesino;

/// The run control an animator offers the controls placed on it. Main thread.
class IAnimador {
public:
    virtual ~IAnimador() = default;
    virtual bool PuedeIniciarAnim() = 0;
    virtual void IniciarAnimacion() = 0;
    virtual void PararAnimacion() = 0;
    virtual void PasoAnimacion() = 0;
    virtual void PausaAnimacion() = 0;
    /// Pauses what runs and nothing else: a run that ends or pauses by itself meanwhile keeps
    /// its state (never a read of the state and then a toggle).
    virtual void PausarAnimacion()
    {
        if (EstaCorriendo())
            PausaAnimacion();
    }
    /// Resumes what is paused and nothing else: a run that ended meanwhile is not started again.
    virtual void ReanudarAnimacion()
    {
        if (EstaPausado())
            IniciarAnimacion();
    }
    /// Writes NuevoValor at Posicion (from 0) of the named variable; an unknown name changes
    /// nothing. A paused run is written once it has parked; a running one takes the value at
    /// its next step.
    virtual void CambiarValorDe(const std::string& Variable, double NuevoValor, int Posicion) = 0;
    virtual bool EstaCorriendo() const = 0;
    virtual bool EstaParado() const = 0;
    virtual bool EstaPausado() const = 0;
};

/// The date and time now as the stored 8-byte date (days since 30 December 1899, local time).
double FechaHoraActual();
/// The stored date as short date text, "dd/mm/yyyy".
std::string FechaCortaTexto(double Fecha);
/// "T = " and the time with as many decimals as the run's times can have (those of the step
/// and of the start time, trailing zeros dropped): the sums of a step in binary drift in the
/// last digits ("2.4000000000000004"). Without a usable step, the shortest text that reads
/// back as the same number.
std::string TextoTiempoSimulacion(double Tiempo, double Paso, double Inicio);

/// Why Motor's model cannot start, when its evaluation knows the element whose equation
/// stopped it: that equation, and the element marked not valid in Datos' diagram, as the user
/// is told. Empty when the element is not known.
std::string TextoElementoFallido(TMotorTarvesino& Motor, TDatosProyecto* Datos);

class TAnimador : public TObjeto, public IElementoAlmacenable, public IAnimador {
public:
    /// The milliseconds the run waits after each recorded point at a speed from 0 to 10.
    static int PausaPorPunto(uint8_t Velocidad) { return 80 - 8 * Velocidad; }
    static constexpr const char* kTextoNoIniciar =
        "No se puede iniciar la simulacion es posible que hayan elementos mal definidos";

    /// With its own engine (speed 10, return to the initial state on), named "Animador",
    /// created now.
    TAnimador();
    /// Without an engine: an animator that runs engines of its own kind.
    struct SinMotor {};
    explicit TAnimador(SinMotor);
    /// Stops the run and joins its thread before anything else is freed.
    ~TAnimador() override;
    TAnimador(const TAnimador&) = delete;
    TAnimador& operator=(const TAnimador&) = delete;

    const std::string& Nombre() const { return FNombre; }
    void SetNombre(const std::string& Value) { FNombre = Value; }
    const std::string& Descripcion() const { return FDescripcion; }
    void SetDescripcion(const std::string& Value) { FDescripcion = Value; }
    double FechaCreacion() const { return FFechaCreacion; }

    TDatosProyecto* Datos() const { return FDatos; }
    /// nullptr is ignored; otherwise stored and handed to the engine, which prepares the model
    /// at once when stopped (when the run stops otherwise). A scenario named by a record read
    /// before the data came is chosen first, so the model is prepared once, with it.
    virtual void SetDatos(TDatosProyecto* Value);
    /// 0 none, 1 running, 2 paused, 3 stopped.
    virtual uint8_t EstadoSimulacion() const;
    virtual TEscenario* Escenario() const;
    /// Sets it on the engine's conditions and prepares the model with it; nullptr is ignored.
    virtual void SetEscenario(TEscenario* Value);
    TCondicionesAnimador& Condiciones() { return FCondiciones; }
    /// Copies both parts into the animator's own pair.
    virtual void SetCondiciones(const TCondicionesAnimador& Value) { FCondiciones.Asignar(Value); }
    /// Its record keeps the simulation conditions: an animator with an engine of its own.
    virtual bool GuardaCondiciones() const { return FMotor != nullptr; }
    bool RestaurarEstadoInicialDespuesDeAnimar() const
    {
        return FCondiciones.CondicionesAnimacion().VolverEstadoInicial();
    }
    void SetOnMensaje(TEventoMensaje Value) { FOnMensaje = std::move(Value); }
    /// The engine; nullptr for an animator without one.
    TMotorTarvesino* Motor() const { return FMotor.get(); }

    /// The controls placed on the animator, in child order; borrowed: whoever places them
    /// removes them before freeing them.
    void AgregarControl(ICustomAnim* Control);
    void QuitarControl(ICustomAnim* Control);
    int NumControles() const { return static_cast<int>(FControles.size()); }
    virtual void ParaCadaControl(const std::function<void(ICustomAnim&)>& Procedimiento);
    /// Iniciar on every control (all are called); true only when all accepted.
    virtual bool IniciarControles();
    virtual void DetenerControles();
    virtual void AnimarControles();
    /// RestaurarEstadoInicial on each, then OnRepintar.
    virtual void RestaurarControles();
    /// Raised after the controls went back to their first look: the panel repaints.
    void SetOnRepintar(std::function<void()> Value) { FOnRepintar = std::move(Value); }

    // IAnimador
    bool PuedeIniciarAnim() override;
    /// A start the engine refuses shows message 1015 and changes nothing.
    void IniciarAnimacion() override;
    void PararAnimacion() override;
    void PasoAnimacion() override;
    void PausaAnimacion() override;
    void PausarAnimacion() override;
    void ReanudarAnimacion() override;
    void CambiarValorDe(const std::string& Variable, double NuevoValor, int Posicion) override;
    bool EstaCorriendo() const override { return EstadoSimulacion() == 1; }
    bool EstaParado() const override { return EstadoSimulacion() == 3; }
    bool EstaPausado() const override { return EstadoSimulacion() == 2; }

    /// Name, description, the raw date, the controls block, then with an engine its conditions
    /// block, the scenario's 21 name bytes, the speed (Int32) and the return flag.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// The same record. A scenario name that the project does not hold gives its first
    /// scenario; a speed above 10 gives 10. Read before the data are given, the scenario is
    /// chosen when they come.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

    /// How the run thread waits after each recorded point (tests replace it).
    void SetDormir(std::function<void(std::chrono::milliseconds)> Value)
    {
        FDormir = std::move(Value);
    }
    /// At full speed, when every control can show kept points (IAnimPorLotes: results, labels,
    /// dials, pictures, tracks, buttons), the run thread keeps its points and the main thread
    /// takes them about as often as a chart repaints, the run waiting for it only at a pause
    /// (a breakpoint) and when too many are waiting; a value a control writes goes through
    /// CambiarValorDe, which writes once the run is parked. Off: the run waits for the controls
    /// at every point. Takes effect at the next start.
    void SetEntregaPorLotes(bool Value) { FEntregaPorLotes = Value; }
    /// The points the run kept and the main thread has not taken yet.
    size_t PuntosPorEntregar();

protected:
    virtual bool CargarControles(TDatosEnMemoria& S);
    virtual bool GuardarControles(TDatosEnMemoria& S);
    void EnviarMensaje(TMensaje& Mensaje);

    /// The engine's handlers.
    virtual void CambioEstadoMotor(TMotor& Sender);
    /// On the main thread, for a change of state of the current start (a notice of an earlier
    /// start never gets here): the kept points, message 4, and the end of the run once it
    /// stopped.
    virtual void AtenderCambioEstado();
    virtual void PasoMotor(TMotor& Sender);
    virtual void PrepararMotor(TMotor& Sender, bool& HuboError);

    /// On the main thread: the controls start for a run; false when one refused. A start
    /// whose end was not told yet ends first; from here on, notices of the runs started before
    /// are let go.
    bool ArrancarControles();
    /// The status bar's text of a recorded time.
    std::string TextoTiempo(double Tiempo) const;
    /// On the main thread: once per run, the controls stop (and go back to their first look
    /// when the conditions say so).
    void FinDeCorrida();
    /// Queues the status text of the last recorded point unless one is already queued.
    void PublicarTiempo(double Tiempo);
    /// The wait after a recorded point at the animation speed, on the run's thread.
    void PausaTrasPunto();
    /// On the main thread: the kept points, in order, to the controls that are running.
    void Entregar();
    /// What queued work holds to find out whether the animator still lives when it runs.
    std::weak_ptr<TAnimador*> Vivo() const { return FVivo; }
    /// The span of the simulation conditions to every control that draws against time (to
    /// Control alone when given); the engine raises it at every change of the conditions.
    void AvisarSpanTiempo(ICustomAnim* Control = nullptr);

private:
    /// Message 1015's extra text: the element whose equation stopped the start, marked not
    /// valid, when the engine knows it.
    std::string TextoNoIniciar() const;
    void Conectar();
    /// The scenario the record named, from the data's list (their first when none matches).
    void ElegirEscenarioGuardado();
    /// When the controls start: whether the run keeps its points for them, and what it keeps.
    void PrepararLotes();
    /// On the run thread: the point just recorded, kept; the main thread asked to take it.
    void GuardarPunto(const TCustomListaElementosEvaluacion& Lista);
    /// Queues a call of Entregar (any thread).
    void PedirEntrega();

    std::string FNombre = "Animador";
    std::string FDescripcion;
    double FFechaCreacion;
    TDatosProyecto* FDatos = nullptr;
    /// The scenario name read from a record and not yet looked up in the data.
    std::optional<TEscenario::TNombreEsc> FEscenarioGuardado;
    TEventoMensaje FOnMensaje;
    std::function<void()> FOnRepintar;
    std::function<void(std::chrono::milliseconds)> FDormir;
    std::vector<ICustomAnim*> FControles;
    /// The controls were started and not yet stopped (main thread only).
    bool FControlesEnCorrida = false;
    /// The starts of the controls so far; a run thread's notice carries the number of the
    /// start it belongs to, read when it is sent (a run thread exists only after its start).
    std::atomic<uint64_t> FArranques{0};
    std::atomic<double> FTiempoPunto{0.0};
    std::atomic<bool> FTiempoPendiente{false};
    /// Points kept by the run thread for the main thread: times, and per point the values of
    /// FIndicesLote one after the other (FValoresPorPunto of them).
    struct TLote {
        std::vector<double> Tiempos;
        std::vector<double> Valores;
    };
    bool FEntregaPorLotes = true;
    /// Set when the controls start, before the run thread reads them.
    bool FPorLotes = false;
    std::vector<int> FIndicesLote;
    /// The elements of FIndicesLote in FListaLote, the engine's list when the run started.
    std::vector<const TCustomElementoEvaluacion*> FElementosLote;
    const TCustomListaElementosEvaluacion* FListaLote = nullptr;
    std::vector<int32_t> FInicioLote;
    std::vector<int32_t> FDimensionLote;
    size_t FValoresPorPunto = 0;
    std::mutex FCerrojoLote;
    TLote FLote;
    /// The room of a batch already shown, emptied, for the run's next points (under
    /// FCerrojoLote).
    TLote FLoteLibre;
    /// A call of Entregar is queued or under way (under FCerrojoLote).
    bool FEntregaPedida = false;
    /// A pause was asked: every point kept is asked for at once (under FCerrojoLote).
    bool FEntregarCadaPunto = false;
    /// When the run thread last asked for a call of Entregar (under FCerrojoLote).
    std::chrono::steady_clock::time_point FUltimaPeticion{};
    /// When the main thread last finished showing a batch (under FCerrojoLote).
    std::chrono::steady_clock::time_point FFinEntrega{};
    /// The clock's last read for a hand-over, the points kept since, and how many go between
    /// two reads (under FCerrojoLote).
    std::chrono::steady_clock::time_point FUltimaLectura{};
    size_t FPuntosSinReloj = 0;
    size_t FPuntosPorReloj = 1;
    /// What queued work holds to find out whether the animator still lives when it runs.
    std::shared_ptr<TAnimador*> FVivo;
    TCondicionesAnimador FCondiciones;
    // Declared last: freed first, once its thread was joined, while all it reaches lives.
    std::unique_ptr<TMotorTarvesino> FMotor;
};
