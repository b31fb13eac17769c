#pragma once

// The evaluation manager: turns model elements into evaluation elements, owns them and the
// formula evaluator they share, and drives them: reset to the start, advance one step, evaluate
// every element in list order. The engines hand it their model in evaluation order and use it in
// normal mode; the diagram editor checks equations with one in check mode, where every value read
// is a test value.

#include "Formulas/UEvaluador.h"
#include "Motor/UAlmacenElementos.h"
#include "Motor/UElementosEvaluacion.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TElemento;
class TEscenario;
class TListaElementosDinamico;
class TPlanEvaluacion;
class TFormasCompiladas;
class TProgramasPlan;

/// Builds the evaluation element of a model element whose kind this unit does not build itself
/// (fuzzy systems and their outputs); nullptr when it cannot.
using TFabricaEvaluacion = std::function<std::unique_ptr<TElementoEvaluacion>(TElemento& Elemento)>;

/// Installs the builder of one kind (an empty one removes it). Done at start-up, before any
/// manager builds; the managers of every thread read the table.
void InstalarFabricaEvaluacion(TTipoElemento Tipo, TFabricaEvaluacion Fabrica);

/// Used by one thread at a time: an engine's run thread during a run, the main thread while the
/// model is prepared or checked.
class TManejadorEvaluacion {
public:
    /// An empty list, Euler, normal mode.
    TManejadorEvaluacion();
    virtual ~TManejadorEvaluacion();
    TManejadorEvaluacion(const TManejadorEvaluacion&) = delete;
    TManejadorEvaluacion& operator=(const TManejadorEvaluacion&) = delete;

    TEvaluador& AEvaluador() { return Evaluador; }
    int ContadorElementos() const { return FListaElementos.Count(); }
    double VT() const { return Evaluador.VT; }
    double VDT() const { return Evaluador.VDT; }
    void SetVDT(double Value) { Evaluador.VDT = Value; }
    double VInicial() const { return FVInicial; }
    /// Also the evaluator's VINICIAL, from which Avanzar computes the time.
    void SetVInicial(double Value);
    /// The elements in the order they were handed over; the manager owns them.
    TListaElementosEvaluacion& ListaElementos() { return FListaElementos; }
    const TListaElementosEvaluacion& ListaElementos() const { return FListaElementos; }
    TMetodoIntegracion Metodo() const { return FMetodo; }
    /// Also the method of every level in the list.
    void SetMetodo(TMetodoIntegracion Value);
    bool VerificandoEcuaciones() const { return FVerificandoEcuaciones; }
    /// Elements take the flag when they are next built or rebound.
    void SetVerificandoEcuaciones(bool Value) { FVerificandoEcuaciones = Value; }

    /// Builds the elements of AListaElementos in order (a submodel's inner elements in its
    /// place, clones not at all), each with Escenario's definition when it has one for it, and
    /// evaluates them all once as a trial: at the run's first point (start time, first step) in
    /// normal mode, with test values in check mode. True when no submodel is flawed and the
    /// trial succeeded; the elements are reset afterwards either way. Raises TErrorProgramacion
    /// for a missing list. OrdenInicial, when not empty, is the order of the run's first point
    /// (the model elements of AListaElementos in another order): the first evaluation after every
    /// reset follows it, the steps follow the list. Conexiones, when given, are those of
    /// AListaElementos' elements as the model holds them now, by their positions there
    /// (CalcularOrdenEvaluacion); the elements are then bound from them. NombresOrden, when
    /// given, holds the names of AListaElementos' elements as Renombraria files them for a list
    /// (TListaOrdenEvaluacion::Renombraria, which found none twice): a list built from empty
    /// with one element per model element, each bearing its name, takes it for its index
    /// instead of hashing every name again (it may be left holding anything).
    bool AgregarElementos(const TListaElementosDinamico* AListaElementos, TEscenario* Escenario,
                          const std::vector<TElemento*>& OrdenInicial = {},
                          const TConexionesOrden* Conexiones = nullptr,
                          TIndiceAbierto* NombresOrden = nullptr);
    /// The element whose equation gave no value in the last AgregarElementos' trial, by its
    /// name; empty when the trial succeeded or no one element failed.
    const std::string& ElementoFallido() const { return FElementoFallido; }
    /// Builds or rebinds the element of one model element with its own definition; clones and
    /// submodels are skipped.
    void AgregarElemento(TElemento* Elemento);
    /// Builds or rebinds the element of Elemento (the element of its name, replaced when an
    /// exogenous element changed mode); DefinicionAlterna replaces the model's definition unless
    /// it is "|". Answers the element, nullptr when its kind has no builder (the name is then
    /// listed in ElementosSinConstruir). Raises TErrorProgramacion for a missing element.
    virtual TElementoEvaluacion* CrearElementoEvaluarCon(TElemento* Elemento,
                                                         const std::string& DefinicionAlterna);
    /// Removes and frees every element.
    void BorrarListaElementos();
    /// Removes Elemento from the list and frees it; nothing for an element not held.
    void EliminarElemento(TElementoEvaluacion* Elemento);
    /// The model elements whose kind had no builder at the last builds, by name.
    const std::vector<std::string>& ElementosSinConstruir() const { return FSinConstruir; }

    /// True at once for a clone or a submodel; otherwise Evaluar by its name.
    bool Evaluar(TElemento* Elemento);
    /// The first element of that name (a-z in any case); false when there is none.
    bool Evaluar(const std::string& Elemento);
    /// Prepares the element against the list when it is not prepared, then evaluates it; a stock
    /// that the stages of this step integrated takes their result instead. An override calls
    /// this one.
    virtual bool Evaluar(TElementoEvaluacion* Elemento);
    /// Every element in list order, stopping at the first that fails; Elemento_ERROR is then its
    /// name, "" otherwise.
    ///
    /// A step that Avanzar began, with a Runge-Kutta method, outside check mode and after the
    /// run's first point, goes thus: the previous values first (as they come first in a run's
    /// order), then the method's stages, then every other element in order, each stock (level,
    /// delay stages) taking the step's result in place of its evaluation. The first stage's rates
    /// are read from the values the elements hold; each later stage puts the stocks at their
    /// start plus DT times the method's mix of the earlier rates and the time at its point of the
    /// step, and evaluates the elements that are neither stocks nor previous values (Evaluarse
    /// itself: an Evaluar override sees each element once per step). A stage that fails names its
    /// element and leaves the stocks, the time and the step number as Avanzar left them.
    bool EvaluarTodosElementos(std::string& Elemento_ERROR);
    /// Avanzar, then EvaluarTodosElementos: one step of a run.
    bool AvanzarYEvaluar(std::string& Elemento_ERROR);
    /// Whether the plain steps of a run go through a run plan (UPlanEvaluacion) where they can:
    /// true when created. The results are the same either way; false is for comparing.
    bool UsarPlan() const { return FUsarPlan; }
    /// Whether AgregarElementos builds the run plans at once (true when created); otherwise the
    /// first plain step builds them. For a preparation made again before any run.
    void SetPlanesAlPreparar(bool Value) { FPlanesAlPreparar = Value; }
    void SetUsarPlan(bool Value);
    /// Where the plans built and the equations compiled from now on look for an equal program
    /// or form to take instead of their own (nullptr: each makes its own); set by an engine
    /// that prepares beside others.
    /// Nombres: the names the list of the next AgregarElementos is foreseen to hold
    /// (NombresPrevistos), which its lookups read instead of an index of its own.
    void SetCompartidos(
        std::shared_ptr<TProgramasPlan> Programas, std::shared_ptr<TFormasCompiladas> Formas,
        std::shared_ptr<const TListaElementosEvaluacion::TNombresComunes> Nombres = nullptr);
    /// The names, in order, of the list AgregarElementos builds from Orden, as far as they can be
    /// told without building it (an element whose kind has no builder is foreseen all the same).
    static std::shared_ptr<const TListaElementosEvaluacion::TNombresComunes>
    NombresPrevistos(const TListaElementosDinamico& Orden);
    /// The plan of the last plain step, nullptr before one; for tests.
    const TPlanEvaluacion* Plan() const { return FPlan.get(); }
    /// The plan of a run's first point, nullptr before one; for tests.
    const TPlanEvaluacion* PlanPrimero() const { return FPlanPrimero.get(); }
    /// The forms the elements of the last preparation share, made by it (in front of those
    /// given by SetCompartidos, if any); nullptr in check mode. For tests.
    const TFormasCompiladas* FormasPropias() const { return FFormasPropias.get(); }
    /// The run plans built since the manager was created: each preparation builds two, and a
    /// plan is built again only when its own list or elements change.
    int64_t PlanesConstruidos() const { return FPlanesConstruidos; }
    /// An element whose evaluation an override of Evaluar watches: a run plan leaves its
    /// evaluation to Evaluar. None here.
    virtual bool EvaluacionVigilada(const TElementoEvaluacion& /*Elemento*/) const { return false; }

    /// False when, for some worked-out component of some delay, DT exceeds the adjustment time
    /// divided by the order; true otherwise, also without delays. The list is walked for its
    /// delays again only once it changed: every start checks, on the thread that starts the run.
    bool DTAdecuado() const;

    /// Prepares every element against the list.
    void Preparar();
    void PrepararElemento(TElemento* Elemento);
    /// Every element of that name.
    void PrepararElemento(const std::string& Nombre);
    void PrepararElemento(TElementoEvaluacion* Elemento);

    /// Normal mode: the step number 0 and the time one step before the start; check mode: test
    /// values for both. Every element then forgets that it was evaluated.
    void Reiniciar();
    /// Time := start + step number x DT (never summed), then the step number grows by 1. The
    /// next EvaluarTodosElementos integrates the step.
    void Avanzar()
    {
        FPasoPendiente = true;
        FPasoInicio = Evaluador.VNI;
        Evaluador.VT = Evaluador.VINICIAL + static_cast<double>(Evaluador.VNI) * Evaluador.VDT;
        ++Evaluador.VNI;
    }

    /// Raises TErrorProgramacion for an index outside the list.
    TElementoEvaluacion* GetElementos(int Indice) const { return FListaElementos.Get(Indice); }
    /// Component Posicion of the element at Item.
    double GetValoresElementos(int Item, int Posicion) const;
    /// Component Posicion of the last element named Item (a-z in any case); 0 when none.
    double GetValoresElementosCadena(const std::string& Item, int Posicion) const;

protected:
    /// Declared first: the elements point to it until they are freed.
    TEvaluador Evaluador;

    /// The element of Elemento's kind, nullptr when none can be built.
    virtual std::unique_ptr<TElementoEvaluacion> CrearElementoDeTipo(TElemento& Elemento);

private:
    /// A stock in a Runge-Kutta step: its numbers at the start, each stage's rates, the result.
    struct TAcumuladoPaso {
        TElementoEvaluacion* Elemento = nullptr;
        IEstadoIntegrable* Estado = nullptr;
        std::vector<double> Inicio;
        std::vector<double> Tasas[4];
        std::vector<double> Etapa;
    };

    /// The stages of the step Avanzar began; false, Elemento_ERROR naming the failure, when one
    /// cannot be evaluated or a stock would not be finite. The results wait for
    /// EvaluarTodosElementos.
    bool IntegrarEtapas(std::string& Elemento_ERROR);
    /// Every element but the stocks and previous values, at the current time.
    bool EvaluarEtapa(std::string& Elemento_ERROR);
    /// The stocks back at their numbers of the step's start.
    void RestaurarInicio();
    /// The stock's record in the step being closed, nullptr when it has none.
    TAcumuladoPaso* AcumuladoDe(const TElementoEvaluacion* Elemento);
    /// The plan of the list as it stands, built again when something it was built from changed.
    TPlanEvaluacion& PlanVigente(bool EnCorrida);
    /// The same for the plan of a run's first point.
    TPlanEvaluacion& PlanPrimeroVigente();
    /// Both plans built anew, as PlanVigente(false) then PlanPrimeroVigente would build them.
    void ConstruirPlanes();

    /// The elements in the order of the run's first point, from the model elements in that
    /// order; empty when it is the list's own.
    void FijarOrdenInicial(const std::vector<TElemento*>& OrdenInicial);
    /// The list the run's first point evaluates.
    const TListaElementosEvaluacion& ListaPrimerPunto() const
    {
        return FListaPrimero.Count() > 0 ? FListaPrimero : FListaElementos;
    }

    /// Builds the list's elements; false when a submodel met is flawed.
    bool Construir(const TListaElementosDinamico& Lista, TEscenario* Escenario);
    /// Construir into an empty list, with the same outcome; NombresOrden as AgregarElementos'.
    bool ConstruirNueva(const TListaElementosDinamico& Lista, TEscenario* Escenario,
                        TIndiceAbierto* NombresOrden);
    TElementoEvaluacion* Agregar(std::unique_ptr<TElementoEvaluacion> Elemento);
    /// The list with its names hashed, for preparing elements: each looks up its feeders.
    const TListaElementosEvaluacion& ListaIndexada();
    /// Moves the values the run plans read into new blocks, element after element in list
    /// order: those the steps use into one, the others into another; the blocks they replace go
    /// with the last element that leaves them. Reiniciando: each element is reset there too, as
    /// Reiniciar would, with no plan to keep (a preparation builds them anew).
    void AsentarValores(bool Reiniciando);
    /// What Reiniciar sets besides the elements and the plans.
    void ReiniciarEvaluacion();
    /// Plain steps may go through the run plans: they are wanted, no check of the equations is
    /// under way, and the evaluator computes compiled with no SUMARETARDO hook.
    bool PlanesUsables() const
    {
        return FUsarPlan && !FVerificandoEcuaciones &&
               Evaluador.ModoEvaluacion() == meCompilado && !Evaluador.OnSumaRetardo();
    }

    /// Where the changes of the elements and lists owned here count (see
    /// GeneracionEvaluacion); declared before them, so that it outlives them.
    std::atomic<uint64_t> FGeneracion{0};
    /// The list's version and the generation when the levels were last given FMetodo.
    struct TMetodoDado {
        uint64_t Version;
        uint64_t Generacion;
    };
    std::optional<TMetodoDado> FMetodoDado;
    /// Where the elements built here are placed, in the order they are built (a preparation
    /// builds them in list order); each of its blocks goes with the last element in it.
    TAlmacenElementos FAlmacen;
    // The list borrows what FPropios owns.
    std::vector<std::unique_ptr<TElementoEvaluacion>> FPropios;
    TListaElementosEvaluacion FListaElementos;
    /// The same elements in the order of the run's first point; empty when it is the list's.
    TListaElementosEvaluacion FListaPrimero;
    double FVInicial = 0.0;
    TMetodoIntegracion FMetodo = mi_Euler;
    bool FVerificandoEcuaciones = false;
    std::string FElementoFallido;
    std::vector<std::string> FSinConstruir;
    /// The run's first point has been evaluated since the last reset.
    bool FIniciado = false;
    /// Avanzar began a step that is not evaluated yet; its step number at the start.
    bool FPasoPendiente = false;
    int32_t FPasoInicio = 0;
    /// The stocks of the step being integrated, kept to reuse their memory.
    std::vector<TAcumuladoPaso> FAcumulados;
    size_t FNumeroAcumulados = 0;
    /// While the last pass of a Runge-Kutta step runs: the stocks take their results, in list
    /// order from FCursorAcumulados.
    bool FCerrandoPaso = false;
    size_t FCursorAcumulados = 0;
    bool FUsarPlan = true;
    bool FPlanesAlPreparar = true;
    bool FEnsayoSinPlan = false; // the trial of a preparation, over elements none prepared
    std::unique_ptr<TPlanEvaluacion> FPlan;
    /// FPlan was found valid when the generation and the function registry's version were
    /// these: while both stay, it is, and a step need not ask it.
    bool FPlanVisto = false;
    uint64_t FGeneracionVista = 0;
    uint64_t FRegistroVisto = 0;
    std::unique_ptr<TPlanEvaluacion> FPlanPrimero;
    std::shared_ptr<TProgramasPlan> FProgramasCompartidos;
    std::shared_ptr<TFormasCompiladas> FFormasCompartidas; // the evaluator borrows it
    std::shared_ptr<const TListaElementosEvaluacion::TNombresComunes> FNombresCompartidos;
    /// While AgregarElementos builds a list from empty: the element built for each model
    /// element, which the list lends its elements' preparations (their feeders came from those
    /// model elements), so that they need not look up names. Freed with the preparation.
    TElementosPorOrigen* FPorOrigen = nullptr;
    /// While AgregarElementos builds from the connections of its list's elements: those, the
    /// list they were read for, and the position in it of the model element being built (-1
    /// for none: an element built apart, a fuzzy system's output).
    const TConexionesOrden* FConexiones = nullptr;
    const TListaElementosDinamico* FListaConexiones = nullptr;
    int32_t FPosicionConstruida = -1;
    /// While ConstruirNueva builds: elements are added without looking their names up first,
    /// and FNombreCambiado tells whether one took another name than its model element's.
    bool FSinBuscarNombres = false;
    bool FNombreCambiado = false;
    /// While ConstruirNueva builds FListaUnoPorUno: whether each of its model elements met so far
    /// gave the list one entry, at its own position.
    const TListaElementosDinamico* FListaUnoPorUno = nullptr;
    bool FUnoPorUno = false;
    /// The elements of one preparation share their forms here: a long model
    /// repeats a few equation texts (L1*TASA, L2*TASA, ... all read "(%5)*(%6)"), and compiling
    /// each again was most of its preparation's allocations. Made anew at each preparation, so
    /// that what it remembers of forms no element holds any more goes with it.
    std::shared_ptr<TFormasCompiladas> FFormasPropias;
    /// The delays of FListaElementos when its version was FVersionRetardos (DTAdecuado).
    mutable std::vector<const TElementoEvaluacionRetardo*> FRetardos;
    mutable std::optional<uint64_t> FVersionRetardos;
    int64_t FPlanesConstruidos = 0;
};
