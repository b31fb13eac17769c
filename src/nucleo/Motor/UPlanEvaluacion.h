#pragma once

// The run plan of an evaluation list: the plain steps of a run (after its first point, Euler's
// method, the compiled path's default mode) as one flat program instead of one virtual
// evaluation per element. Each element whose compiled equation is a program alone becomes that
// program, translated from the formula's stack code into three-address instructions over
// value slots (feeders read where they keep their values, constants carried in the
// instruction), mostly one per element, and none for an element that copies what the
// instruction before it writes (it writes both); a level becomes its Euler sum over its flows'
// slots; a parameter becomes nothing. Every other element, and every element the plan meets not
// yet evaluated in this run, is evaluated by the manager in its place in the order. Where a
// planned element fails (a value not finite, an arithmetic error, a read that raises) nothing of
// it is kept: the manager evaluates it again its own way (and the copies folded into it), which
// gives the same values and reports the same failure, as the plan only ever takes computations
// that do not depend on when they are made. The plan computes every result with the same operations
// in the same order as the formula interpreter; it checks each instruction's result once, which is
// enough where the operations between carry a NaN or an infinity through (+, -, *), and checks the
// operands of those that would hide one.
//
// A plan is used by its manager's thread only. Its program, which names no address, may be
// shared: the plans of an analysis's engines that come out equal run one program, each bound to
// its own engine's memory (TProgramasPlan).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class TElementoEvaluacion;
class TElementoEvaluacionNivel;
class TEvaluador;
class TListaElementosEvaluacion;
class TManejadorEvaluacion;
class TProgramasPlan;

class TPlanEvaluacion {
public:
    /// The plan of Lista's elements as they stand, for Manejador (borrowed; it evaluates the
    /// elements the plan does not take) and Evaluador (the elements' evaluator). EnCorrida: the
    /// run's first point is past, so that an element not evaluated yet is due its first
    /// evaluation (the manager's; the plan is then built again at the next step). Otherwise the
    /// plan is for after the coming first point. Primero: the plan of a run's first point
    /// instead, where each element takes its first evaluation. Compartidos (borrowed for the
    /// construction only; may be null): where a program equal to this plan's may be held
    /// already, to run that one instead.
    TPlanEvaluacion(TManejadorEvaluacion& Manejador, const TListaElementosEvaluacion& Lista,
                    TEvaluador& Evaluador, bool EnCorrida, bool Primero = false,
                    TProgramasPlan* Compartidos = nullptr);
    ~TPlanEvaluacion();
    TPlanEvaluacion(const TPlanEvaluacion&) = delete;
    /// The plan of the steps (as above, not EnCorrida) and the plan of the first point of one
    /// list, each as built alone, in one walk over the elements: a long model's elements no
    /// longer fit in the processor's caches, and a second walk would fetch each again.
    static std::pair<std::unique_ptr<TPlanEvaluacion>, std::unique_ptr<TPlanEvaluacion>>
    PasosYPrimerPunto(TManejadorEvaluacion& Manejador, const TListaElementosEvaluacion& Lista,
                      TEvaluador& Evaluador, TProgramasPlan* Compartidos);
    TPlanEvaluacion& operator=(const TPlanEvaluacion&) = delete;

    /// Nothing it was built from has changed since, and it left no element to a first
    /// evaluation.
    bool Vigente() const;
    /// Nothing it was built from has changed since: the generation has not moved, or its list
    /// and each of its elements keep the versions they had.
    bool SinCambios() const;
    /// The manager has reset its elements, which changes nothing the plan is built from: the
    /// plan, without changes before, takes the versions of now.
    void Revalidar();
    /// Every element in list order as a plain step evaluates them; false, with Elemento_ERROR
    /// naming it, at the first that fails. Raises what the manager's evaluation raises.
    bool Ejecutar(std::string& Elemento_ERROR);
    /// The elements the plan takes itself.
    int ElementosPlaneados() const { return FPlaneados; }

    struct TInstruccion;
    struct TOrden;
    struct TPrograma;
    /// The program run: one and the same for the plans that took it from one TProgramasPlan.
    const TPrograma* Programa() const { return FPrograma.get(); }

private:
    struct TUnidad {
        TElementoEvaluacion* Elemento;
        uint32_t Siguiente; // the first instruction after the element's
        bool Fusionada;     // its only instruction is folded into the one before
    };
    struct TLecturaVirtual {
        const TElementoEvaluacion* Elemento;
        int32_t Componente;
        bool Suma;
    };
    struct TFuncion {
        std::string Nombre;
        int32_t Aridad;
    };
    struct TTerminoNivel {
        uint32_t Ranura;  // kNinguna: read through the flow (Virtual)
        uint32_t Virtual; // the read in FVirtuales
        bool Resta;
    };
    struct TNivel {
        uint32_t Stock; // the first component's slot; the others follow it in memory
        uint32_t Componentes;
        uint32_t Rangos; // Componentes + 1 entries of FRangos: each component's terms
    };
    /// A value of the formula being translated, where the stack interpreter would hold it.
    struct TOperando;
    struct TApuntes;

    // Building: the program in slots, element by element, then bound to this engine's memory.
    struct TSinRecorrer {};
    /// Ready to plan Lista's elements, none planned yet.
    TPlanEvaluacion(TManejadorEvaluacion& Manejador, const TListaElementosEvaluacion& Lista,
                    TEvaluador& Evaluador, bool Primero, TSinRecorrer);
    /// Plans element E, the list's Indice-th, after those before it.
    void PlanearUnidad(int Indice, TElementoEvaluacion* E, bool EnCorrida, bool Primero);
    /// Ends the program and takes an equal shared one where Compartidos holds it; the program
    /// when it is this plan's alone (no Compartidos), for Atar.
    std::shared_ptr<TPrograma> Cerrar(TProgramasPlan* Compartidos);
    /// Binds the program to this engine's memory; Propio, Cerrar's answer, then drops what
    /// only the binding read.
    void Atar(std::shared_ptr<TPrograma> Propio);
    static void TraerAlimentador(const TElementoEvaluacion* Elemento);
    bool PlanearFormula(TElementoEvaluacion& Elemento);
    bool PlanearNivel(TElementoEvaluacionNivel& Nivel);
    bool PlanearNivelEscalar(TElementoEvaluacionNivel& Nivel);
    bool PlanearPrimera(TElementoEvaluacion& Elemento);
    uint32_t Ranura(const double* Direccion);
    uint32_t RanuraConstante(double Valor);
    uint32_t Bandera(bool* Direccion);
    TOrden& Emitir(uint8_t Op);
    /// Folds the unit begun at instruction Inicio into the instruction before when it only
    /// copies what that one writes.
    bool Fusionar(size_t Inicio);
    void Enlazar();
    double* Direccion(uint32_t Ranura);

    /// Runs from instruction Pc to the end (-1) or to an element the manager must evaluate (its
    /// index; *Siguiente is then the instruction after it). Pc comes by value: a step's first
    /// instruction waits on no value read back from memory.
    int32_t Correr(uint32_t Pc, uint32_t* Siguiente = nullptr);
    bool PasoNivel(const TNivel& Nivel);

    /// The versions of now: the list's and each element's.
    void TomarVersiones();

    TManejadorEvaluacion& FManejador;
    TEvaluador& FEvaluador;
    const TListaElementosEvaluacion& FLista;
    mutable uint64_t FGeneracion; // moved on once the versions are found unchanged
    uint64_t FVersionLista = 0;
    std::vector<uint64_t> FVersiones;
    uint64_t FVersionRegistro;
    bool FProvisional = false; // left an element to its first evaluation
    int FPlaneados = 0;

    // The program: what runs, over numbered slots and constants; nothing in it is written
    // while it runs, and nothing in it points into this engine's memory. FBorrador while it is
    // built, then FPrograma, which other engines' plans may run too.
    std::shared_ptr<TPrograma> FBorrador;
    std::shared_ptr<const TPrograma> FPrograma;
    std::unique_ptr<TApuntes> FApuntes; // while it is built

    // This engine's side: where each slot lives, the elements, and what changes as it runs.
    // The slot addresses are kept past the binding only for the vector levels, which read
    // them as they run.
    std::vector<double*> FDirecciones;
    std::vector<bool*> FBanderas;
    std::vector<TUnidad> FUnidades;
    std::vector<TLecturaVirtual> FVirtuales;
    std::vector<TInstruccion> FCodigo; // the program bound to those addresses
    // Where Correr runs each operation, then each that also runs as a pair (null for the others).
    const void* const* FSaltos = nullptr;
    std::vector<const double*> FTerminos;
    std::vector<double> FValoresTemporales;
    std::vector<double> FNuevo; // a vector level's new stock, until every component is finite
    double FIteracion = 0;      // the step number, as formulas read it
};

/// The run-plan programs of the engines of one analysis, which prepare side by side: a plan
/// whose program comes out equal to one that another plan runs runs that one, and its own is
/// freed. The programs of engines that differ only in a varied parameter's shift, or in values
/// kept in their elements, are equal; a scenario that gives an equation other constants makes
/// another program. Safe from any thread. It holds no program: each lives as long as a plan runs
/// it.
class TProgramasPlan {
public:
    TProgramasPlan() = default;
    TProgramasPlan(const TProgramasPlan&) = delete;
    TProgramasPlan& operator=(const TProgramasPlan&) = delete;

    /// The program equal to Programa that a plan runs already, or else Programa, offered from
    /// now on to the plans built after.
    std::shared_ptr<const TPlanEvaluacion::TPrograma>
    Compartir(std::shared_ptr<const TPlanEvaluacion::TPrograma> Programa);
    /// How many plans took a program that another plan ran already.
    int Compartidos() const;

private:
    mutable std::mutex FCerrojo;
    std::vector<std::pair<size_t, std::weak_ptr<const TPlanEvaluacion::TPrograma>>> FProgramas;
    int FCompartidos = 0;
};
