#pragma once

// The system-dynamics engine behind every result window and animator: it orders the model,
// has its evaluation manager build the evaluation elements with the chosen scenario's
// definitions, and runs the simulation on its own thread, step after step, grouped into
// recording intervals. Results are not copied anywhere: views read the evaluation list while
// the engine waits for them at every recorded point.

#include "Comunes/UElementosDinamicos.h"
#include "Motor/UEvaluacionCompilada.h"
#include "Motor/UManejadorEvaluacion.h"
#include "Motor/UMotor.h"
#include "Motor/UPlanEvaluacion.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class THiloEvento;

/// The elements of a model in the order in which the steps of a run evaluate them: clones left
/// out, a submodel's elements in its place; previous values first (one that reads another before
/// the one it reads), then the elements that read nothing, then each element once what its
/// incoming connections name is ordered. Every level and material delay comes before the flows
/// attached to it, so that it integrates their values of the previous step, even where its
/// initial value reads one of them. False when a loop that no previous value breaks (or a ring of
/// previous values) is left; Orden then holds what could be ordered. Reads the model only.
///
/// With OrdenInicial: also the order of the run's first point, where every element comes after
/// what its connections name (initial values included); left empty when it is Orden itself.
/// False as well when the first point has such a loop (a level initialised from a flow that reads
/// the level).
///
/// With Conexiones: also the elements' incoming connections and levels' flows as read for the
/// order, by the elements' positions in Orden (empty when it fails), so that a preparation
/// builds the elements of Orden without reading the model's connection lists again.
bool CalcularOrdenEvaluacion(const TListaElementosDinamico& Elementos,
                             std::vector<TElemento*>& Orden,
                             std::vector<TElemento*>* OrdenInicial = nullptr,
                             TConexionesOrden* Conexiones = nullptr);

/// The model's elements in evaluation order; it borrows them. Adding renames an element whose
/// name is taken in the list (only elements of submodels collide).
class TListaOrdenEvaluacion : public TListaElementosDinamico {
public:
    ~TListaOrdenEvaluacion() override { Vaciar(); }
    /// Empties the list without freeing an element.
    void Vaciar();
    /// Whether adding Orden, in order, to the empty list would rename an element. With Nombres,
    /// when it would not: each name of Orden filed at its position there, by
    /// ClaveSinMayusculas, as an evaluation list built one entry per element of Orden takes
    /// it for its index (TCustomListaElementosEvaluacion::IndexarCon); left empty when Orden
    /// holds a clone or the names of inner elements.
    static bool Renombraria(const std::vector<TElemento*>& Orden,
                            TIndiceAbierto* Nombres = nullptr);
    /// The list holds Orden, in order, and only that: Orden is one that Renombraria answers
    /// false for (no element renamed, none twice).
    void Llenar(const std::vector<TElemento*>& Orden);
};

/// The evaluation order of one model, made by the first engine of an analysis that prepares it
/// and read by the others, side by side, instead of each ordering the model again. It holds the
/// order of the model as it was when first made, for that element list with those names: it is
/// made for preparations made together (EntregarDatosJuntos, IniciarJuntos), never kept for
/// later ones, since a connection changed since would not show. An order that would rename
/// elements of a submodel is not shared. The preparations that take it also share the programs
/// of their run plans that come out equal, and the compiled forms of equal equation texts.
class TOrdenCompartido {
public:
    TOrdenCompartido() = default;
    TOrdenCompartido(const TOrdenCompartido&) = delete;
    TOrdenCompartido& operator=(const TOrdenCompartido&) = delete;

    /// How many preparations took the order made by another; for tests.
    int Compartidas() const;
    /// The run-plan programs of the preparations that took the order.
    const TProgramasPlan& ProgramasPlan() const { return *FProgramas; }
    /// The compiled forms of the preparations that took the order.
    const TFormasCompiladas& FormasCompiladas() const { return *FFormas; }

private:
    friend class TMotorTarvesino;
    mutable std::mutex FCerrojo;
    bool FHecho = false;
    const TListaElementosDinamico* FElementos = nullptr;
    int FCuenta = 0;
    uint64_t FNombres = 0;
    bool FOrdenado = false;
    bool FRenombra = false;
    TListaOrdenEvaluacion FLista; // read without the lock once made
    std::vector<TElemento*> FOrdenInicial;
    int FCompartidas = 0;
    const std::shared_ptr<TProgramasPlan> FProgramas = std::make_shared<TProgramasPlan>();
    const std::shared_ptr<TFormasCompiladas> FFormas = std::make_shared<TFormasCompiladas>();
    // The names the preparations' evaluation lists are foreseen to hold, looked up by all.
    std::shared_ptr<const TListaElementosEvaluacion::TNombresComunes> FNombresEvaluacion;
};

/// Receives the simulated time on the main thread, queued, at every recorded point.
using TEventoTiempoSimulacion = std::function<void(double Tiempo)>;

/// Control (Iniciar, Pausa, Paso, Detener, SetDatosProyecto) comes from one thread, normally
/// the main one. The run goes on the engine's own thread; OnIteracion and OnPasoSimulacion are
/// raised there (on the caller's for a single step) while the engine waits. Math errors are shown
/// on the main thread through the invoker while the run thread waits. The destructor stops the
/// run and waits for its thread, serving the invoker meanwhile.
class TMotorTarvesino : public TMotor {
public:
    /// Stopped, an empty order, a manager in normal mode; PuedeIniciar false.
    TMotorTarvesino();
    ~TMotorTarvesino() override;

    /// Stores Value. A stopped engine prepares the model at once (and drops the data when that
    /// fails); a running or paused one prepares it when the run stops. Raises TErrorFis 1015
    /// when the elements cannot be ordered.
    void SetDatosProyecto(TDatosProyecto* Value) override;
    void CondicionesCambiaron() override;
    bool PuedeIniciar() override { return FPuedeIniciar.load(std::memory_order_acquire); }
    /// The start checks: a model that can start, both steps above 0 (message 1030 otherwise),
    /// DT within every delay (message 1017 otherwise); then the evaluation is reset.
    bool Preparar() override;
    /// Stopped: checks, OnPreparar (whose veto stops the engine), then the run on its thread.
    /// Paused: resumes. Otherwise nothing.
    void Iniciar() override;
    /// Stops and waits for the run thread: up to about 2.1 s on the main thread (serving the
    /// invoker), without limit on another; on the run thread itself it does not wait.
    void Detener() override;
    /// Running: pauses at the end of the current recording interval (a run that ends
    /// meanwhile stays stopped).
    void Pausar() override;
    /// Paused: resumes (a run that ended meanwhile stays stopped).
    void Reanudar() override;
    /// One recording interval on the caller's thread, then paused. A stopped engine that cannot
    /// start stays stopped; a running one is paused instead. Reaching the end time stops it.
    void Paso() override;
    /// Once parked, what was queued is written too.
    bool EsperarEstacionado() override;
    /// While a run thread works on the elements the write is queued, and that thread applies
    /// it before its next integration step; otherwise (stopped, paused and parked, not started
    /// yet) it is written at once, after what was queued before it. Writes keep their order; a
    /// run that ends applies what is left; a new run starts with none.
    void EscribirValor(int Indice, int Posicion, double Valor) override;
    /// Writes queued and not yet applied.
    int EscriturasPendientes() const;

    int GetContadorVariables() const override { return FManejador->ContadorElementos(); }
    TCustomElementoEvaluacion* GetElementos(int Indice) const override;
    TCustomListaElementosEvaluacion* GetListaElementos() const override;
    double GetValoresElementos(int Item, int Posicion) const override;
    double GetValoresElementosCadena(const std::string& Item, int Posicion) const override;
    /// The time of the last step plus DT, as the status bar shows it; readable from any
    /// thread.
    double GetTiempoSimulacion() const override;

    /// Orders the model, builds the evaluation elements with the conditions' scenario (the
    /// project's first when it holds another) and makes the trial evaluation; the result
    /// becomes PuedeIniciar. Message 1032 when the project has no scenario; raises TErrorFis
    /// 1015 when the elements cannot be ordered. Engines prepare side by side, as this only
    /// reads the model; one whose order would rename elements of a submodel prepares alone.
    virtual bool PrepararModelo();

    /// Stops, and shows Codigo with Extra when Mostrar (on the main thread).
    void DetenerConMensaje(int Codigo, bool Mostrar, const std::string& Extra);
    /// Message 1022 with "[" + the failing element's name + "]", on the main thread.
    void MostrarErrorMatematico();

    void SetOnTiempoSimulacion(TEventoTiempoSimulacion Value)
    {
        FOnTiempoSimulacion = std::move(Value);
    }
    /// The name of the element whose evaluation failed last ("Animador" for an event handler).
    const std::string& UltimoElementoError() const { return Interno__Ultimo_Elemento_ERROR; }
    /// The run thread while one exists.
    const THiloEvento* FHilo() const { return Hilo.get(); }
    TManejadorEvaluacion& ManejadorEvaluacion() { return *FManejador; }
    const TListaOrdenEvaluacion& ListaOrdenEvaluacion() const { return *FOrden; }
    /// The order the next preparations take, when made for the same element list and names,
    /// until another is set; nullptr: each preparation orders the model itself. Any thread.
    void SetOrdenCompartido(std::shared_ptr<TOrdenCompartido> Value);
    /// Asked by an OnPasoSimulacion handler on the run thread: the run pauses by itself
    /// (a breakpoint) once this point is raised. What must be shown before anyone sees that
    /// pause waits for the main thread here, never in the pause's OnCambioEstado handler,
    /// which a main-thread reader of the state waits for.
    bool PausaTrasPunto() const { return FPausaTrasPunto; }

protected:
    /// For engines that evaluate through a manager of their own.
    explicit TMotorTarvesino(std::unique_ptr<TManejadorEvaluacion> Manejador);

    /// The thread body: recording interval after recording interval until the end time, a
    /// stop, a failure, the end criterion or a pause at a breakpoint.
    virtual void HacerIteracion(THiloEvento& Sender);
    /// Raises OnPreparar; true when the handler vetoed the start.
    virtual bool Vetado();
    /// The run starts again: counters to 0, the manager reset to the start time.
    void ReiniciarSimulacion();
    /// Asked before every recording interval of the run thread, VT the time of the last
    /// step: pause at the end of the coming interval. Here: the last recorded point not after
    /// the breakpoint.
    virtual bool PausarEnQuiebre(double PuntoQuiebra, double VT, double DT, double PG) const;
    /// Asked after every recording interval of the run thread: the run has met its end
    /// criterion. Never here.
    virtual bool CriterioCumplido() const { return false; }
    /// Stops for good and joins the run thread without limit. A derived engine whose thread
    /// body it overrides calls it first in its own destructor.
    void DetenerParaDestruir();

private:
    enum class TResultadoIntervalo { Exito, Fallo, Detenido };

    /// The values of a run that must agree, copied from the conditions.
    struct TValoresCorrida {
        double Paso = 1.0;
        double PasoGrabacion = 1.0;
        double TiempoInicialGrabacion = 0.0;
    };

    /// PrepararModelo under the preparation lock, held shared unless Exclusivo. Shared, it
    /// stops before any change when the order would rename elements: Renombra is then set.
    bool PrepararConCerrojo(bool Exclusivo, bool& Renombra);
    /// The shared order when there is one made for Elementos as they are now (made here when
    /// none was made yet); nullptr otherwise.
    const TOrdenCompartido* TomarOrdenCompartido(const TListaElementosDinamico& Elementos);
    /// Hands over the data that arrived during the run, when no thread works any more.
    void EntregarDatosPendientes();
    void CrearHilo();
    /// Joins and frees a thread whose body has ended or is told to end.
    void LiberarHilo();
    void FinHilo();
    /// Conditions into the list, the evaluator and the manager; only where no run thread works.
    void AplicarCondiciones();
    TResultadoIntervalo AvanzarGrabacion();
    bool DebeDetenerse() const;
    /// The same, with the run thread already known: Propio when on it, else nullptr.
    bool DebeDetenerse(const THiloEvento* Propio) const;
    /// Off the run thread, while paused: waits until the run thread is parked.
    void EsperarLectura() const;
    /// Runs Metodo on the main thread, waiting for it from a run thread.
    void EnPrincipal(const std::function<void()>& Metodo);
    /// Writes what was queued, in order, on the thread that works on the elements.
    void AplicarEscrituras();
    /// With FCerrojoEscrituras held.
    void AplicarEscriturasConCerrojo();
    void Escribir(int Indice, int Posicion, double Valor);

    bool FDatosEnCorrida = false;
    TDatosProyecto* FDatosPendientes = nullptr;
    std::atomic<bool> FPuedeIniciar{false};
    int32_t IteracionesEnviadas = 0;
    TListaOrdenEvaluacion FListaOrden;
    /// The order of the last preparation: FListaOrden or the shared one FOrdenEnUso holds.
    const TListaOrdenEvaluacion* FOrden = &FListaOrden;
    std::mutex FCerrojoOrdenCompartido; // FOrdenCompartido is set and taken on two threads
    std::shared_ptr<TOrdenCompartido> FOrdenCompartido;
    std::shared_ptr<const TOrdenCompartido> FOrdenEnUso;
    std::atomic<bool> Destruyendo{false};
    std::string Interno__Ultimo_Elemento_ERROR;
    std::unique_ptr<TManejadorEvaluacion> FManejador;
    TValoresCorrida FCorrida;
    /// The steps of a recording interval after the first, for the step and recording step
    /// they were counted for (the run thread's).
    struct TPasosIntervalo {
        double DT = 0.0;
        double PG = 0.0;
        int32_t Pasos = 1;
    };
    mutable TPasosIntervalo FPasosIntervalo;
    std::atomic<bool> FCondicionesPendientes{false};
    struct TEscritura {
        int Indice;
        int Posicion;
        double Valor;
    };
    mutable std::mutex FCerrojoEscrituras;
    std::vector<TEscritura> FEscrituras;
    /// Something is queued: the run thread asks this at every step without the lock.
    std::atomic<bool> FHayEscrituras{false};
    std::atomic<double> FTiempo{0.0};
    int32_t FContador = 0;
    bool FPausaTrasPunto = false; // run thread

    TEventoTiempoSimulacion FOnTiempoSimulacion;
    // Declared last: freed first, once the destructor has stopped it.
    std::unique_ptr<THiloEvento> Hilo;
};
