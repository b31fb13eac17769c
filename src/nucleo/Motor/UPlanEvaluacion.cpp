#include "Motor/UPlanEvaluacion.h"

#include "Comunes/UUtilidades.h"
#include "Formulas/FCAritmetica.h"
#include "Formulas/UEvaluador.h"
#include "Formulas/UFunciones.h"
#include "Motor/UElementosEvaluacion.h"
#include "Motor/UEvaluacionCompilada.h"
#include "Motor/UManejadorEvaluacion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <span>
#include <typeinfo>

using namespace FCAritmetica;

namespace {

// The plan's instructions. D is where the result goes, A and B the operands, K a constant
// operand; every result is checked to be finite before it is written where it stays.
enum TOperacionPlan : uint8_t {
    plNivelMasMenos, // *D := *D + *A * dt - *B * dt: a stock with one inflow and one outflow
    plNivelMas,      // *D := *D + *A * dt
    plNivelMenos,    // *D := *D - *A * dt
    plNivelN,        // *D plus each of the first N terms times dt, minus each of the rest
    plCopiar,        // *D := *A
    plConstante,     // *D := K
    plSumar,         // *D := *A + *B
    plSumarK,        // *D := *A + K
    plRestar,        // *D := *A - *B
    plRestarK,       // *D := *A - K
    plRestarDeK,     // *D := K - *A
    plMultiplicar,   // *D := *A * *B
    plMultiplicarK,  // *D := *A * K
    plDividir,       // *D := *A / *B
    plDividirK,      // *D := *A / K
    plDividirDeK,    // *D := K / *A
    plSumaN,         // *D := the N terms added from the first on
    plPotencia,      // *D := *A ^ *B
    plComparar,      // *D := comparison Interna of *A and *B
    plInterna,       // built-in function Interna (operand N) over the values from D up to B
    plFuncion,       // the evaluator's function N over the values from D on, its result in *D
    plVirtual,       // *D := read N, made through its element
    plNivelVector,   // the Euler step of vector level N
    plPrimera,       // an element's first evaluation: the manager's when flag N is set
    plMarcar,        // flag N := true: the element's first evaluation is done
    plPropio,        // the manager evaluates unit N
    plFin,
    // The same with a second destination *D2 := the result: an element that copies the value
    // the instruction before it wrote, folded into that instruction.
    plCopiarY,
    plSumarY,
    plSumarKY,
    plRestarY,
    plRestarKY,
    plRestarDeKY,
    plMultiplicarY,
    plMultiplicarKY,
    plDividirY,
    plDividirKY,
    plDividirDeKY,
    plSumaNY,
    kOperacionesPlan
};

// The operation with a second destination, plFin for one that has none.
uint8_t ConCopia(uint8_t Op)
{
    switch (Op) {
    case plCopiar:
        return plCopiarY;
    case plSumar:
        return plSumarY;
    case plSumarK:
        return plSumarKY;
    case plRestar:
        return plRestarY;
    case plRestarK:
        return plRestarKY;
    case plRestarDeK:
        return plRestarDeKY;
    case plMultiplicar:
        return plMultiplicarY;
    case plMultiplicarK:
        return plMultiplicarKY;
    case plDividir:
        return plDividirY;
    case plDividirK:
        return plDividirKY;
    case plDividirDeK:
        return plDividirDeKY;
    case plSumaN:
        return plSumaNY;
    default:
        return plFin;
    }
}

// The operation without its second destination.
uint8_t SinCopia(uint8_t Op)
{
    constexpr uint8_t kBases[] = {plCopiar,  plSumar,     plSumarK,      plRestar,
                                  plRestarK, plRestarDeK, plMultiplicar, plMultiplicarK,
                                  plDividir, plDividirK,  plDividirDeK,  plSumaN};
    return Op > plFin ? kBases[Op - plCopiarY] : Op;
}

// Slots: bits 31-30 say where the value lives, the rest number it there.
constexpr uint32_t kTipoRanura = 0xC0000000u;
constexpr uint32_t kDireccion = 0;                 // FDirecciones
constexpr uint32_t kTemporal = 0x40000000u;        // FValoresTemporales
constexpr uint32_t kConstanteRanura = 0x80000000u; // the program's Constantes
constexpr uint32_t kNinguna = 0xFFFFFFFFu;

constexpr int32_t kReservados = 5;           // %0 to %4: T, DT, VINICIAL, VFINAL, NITERACION
constexpr uint32_t kDarSaltos = 0xFFFFFFFFu; // Correr gives the code of each operation
// How many instructions ahead of the one running the next are fetched: a long model's program
// is larger than the first-level cache, and the processor's own fetching ahead lags behind.
constexpr size_t kAdelanto = 24;

// X - X is 0 for every finite X and NaN otherwise: a check that needs no constant from memory,
// where the run loop spends its time waiting on loads. Asked as "is it NaN", it is one compare
// and one branch (compared with 0, the compiler cannot know that no other value comes out).
bool Finito(double X)
{
    return !std::isnan(X - X);
}

// The terms from T up to Fin (at least one) added from the first on. Four a turn: a long sum
// is one chain of additions, and the fewer operations each term costs, the more of what follows
// it the processor can start while the chain runs.
double SumarTerminos(const double* const* T, const double* const* Fin)
{
    double r = **T++;
    for (; Fin - T >= 4; T += 4) {
        r += *T[0];
        r += *T[1];
        r += *T[2];
        r += *T[3];
    }
    for (; T < Fin; ++T)
        r += **T;
    return r;
}

// The values a built-in function instruction takes from the stack; -1 for one the plan leaves
// to the manager.
int Operandos(uint8_t Op, int32_t A)
{
    if (Op < kOpInterna)
        return -1;
    switch (Op - kOpInterna) {
    case fiCHS:
    case fiNOT:
    case fiSIN:
    case fiCOS:
    case fiTAN:
    case fiCOTAN:
    case fiATAN:
    case fiACOS:
    case fiASIN:
    case fiABS:
    case fiSQRT:
    case fiEXP:
    case fiLN:
    case fiLG:
    case fiINT:
    case fiFRAC:
    case fiSQR:
    case fiCUBE:
    case fiROUND:
    case fiSIGN:
    case fiFACT:
    case fiCOSH:
    case fiSINH:
    case fiTANH:
    case fiACOSH:
    case fiASINH:
    case fiATANH:
        return 1;
    case fiBINOM:
        return 2;
    case fiIIF:
        return 3;
    case fiMIN:
    case fiMAX:
    case fiSUM:
    case fiPROD:
        return A >= 1 ? A : -1;
    default:
        return -1;
    }
}

} // namespace

// An instruction of the program: slots and constants only.
struct TPlanEvaluacion::TOrden {
    uint8_t Op;
    uint8_t Interna = 0;
    uint32_t N = 0;
    uint32_t D = kNinguna;
    uint32_t A = kNinguna; // plSumaN, plNivelN: the first term in FTerminosPrograma
    uint32_t B = kNinguna; // plNivelN: the number of terms
    uint32_t D2 = kNinguna;
    double K = 0;
};

// The same instruction bound to this engine's memory.
struct TPlanEvaluacion::TInstruccion {
    struct TEnteros {
        uint32_t N;
        uint8_t Interna;
    };
    const void* Salto; // the code of the operation
    union {
        TEnteros E;
        double* D2; // the operations with a second destination, which take no N
    };
    double* D;
    union {
        const double* A;
        const double* const* T; // the first term
    };
    union {
        const double* B;
        const double* const* Fin; // past the last term
        double K;
    };
};

// The program of a plan, over slots and constants. Equal programs are equal to the bit: a
// constant -0.0 is not a constant 0.0.
struct TPlanEvaluacion::TPrograma {
    std::vector<TOrden> Ordenes;
    std::vector<double> Constantes;
    std::vector<uint32_t> Terminos; // the operand slots of sums and levels
    std::vector<TFuncion> Funciones;
    std::vector<TNivel> Niveles;
    std::vector<uint32_t> Rangos;
    std::vector<TTerminoNivel> TerminosNivel;
    uint32_t Temporales = 1; // slots of intermediate results needed

    size_t Huella() const;
    bool operator==(const TPrograma& Otro) const;
    void Ajustar(bool Compartible);
};

struct TPlanEvaluacion::TOperando {
    enum TTipo : uint8_t { Ranura, Temporal, Constante };
    TTipo Tipo;
    uint32_t Slot; // Ranura, Temporal
    double K;      // Constante
};

// What PlanearFormula and PlanearNivelEscalar work in, kept from one element to the next.
struct TPlanEvaluacion::TApuntes {
    std::vector<TEvaluacionCompilada::TLecturaRanura> Ranuras;
    std::vector<TOperando> Pila;
    std::vector<uint32_t> Terminos[2]; // a level's inflows' slots, then its outflows'
};

TPlanEvaluacion::TPlanEvaluacion(TManejadorEvaluacion& Manejador,
                                 const TListaElementosEvaluacion& Lista, TEvaluador& Evaluador,
                                 bool EnCorrida, bool Primero, TProgramasPlan* Compartidos)
    : TPlanEvaluacion(Manejador, Lista, Evaluador, Primero, TSinRecorrer{})
{
    for (int i = 0; i < Lista.Count(); ++i)
        PlanearUnidad(i, Lista.Get(i), EnCorrida, Primero);
    Atar(Cerrar(Compartidos));
}

TPlanEvaluacion::TPlanEvaluacion(TManejadorEvaluacion& Manejador,
                                 const TListaElementosEvaluacion& Lista, TEvaluador& Evaluador,
                                 bool Primero, TSinRecorrer)
    : FManejador(Manejador), FEvaluador(Evaluador), FLista(Lista), FGeneracion(Lista.Generacion()),
      FVersionRegistro(VersionRegistroFunciones()), FBorrador(std::make_shared<TPrograma>())
{
    // The versions are taken in the walk, each element's before it is planned: planning
    // changes no element.
    FVersionLista = Lista.Version();
    const auto n = static_cast<size_t>(Lista.Count());
    FVersiones.reserve(n);
    FUnidades.reserve(n);
    // The steps take mostly an instruction an element; a first point marks each element
    // before and after its equation's. And the last. An equation reads a few slots.
    FBorrador->Ordenes.reserve((Primero ? 4 : 1) * n + 1);
    FDirecciones.reserve(3 * n);
    if (Primero)
        FBanderas.reserve(n);
}

std::pair<std::unique_ptr<TPlanEvaluacion>, std::unique_ptr<TPlanEvaluacion>>
TPlanEvaluacion::PasosYPrimerPunto(TManejadorEvaluacion& Manejador,
                                   const TListaElementosEvaluacion& Lista, TEvaluador& Evaluador,
                                   TProgramasPlan* Compartidos)
{
    std::unique_ptr<TPlanEvaluacion> pasos(
        new TPlanEvaluacion(Manejador, Lista, Evaluador, false, TSinRecorrer{}));
    std::unique_ptr<TPlanEvaluacion> primero(
        new TPlanEvaluacion(Manejador, Lista, Evaluador, true, TSinRecorrer{}));
    for (int i = 0; i < Lista.Count(); ++i) {
        TElementoEvaluacion* e = Lista.Get(i);
        pasos->PlanearUnidad(i, e, false, false);
        primero->PlanearUnidad(i, e, false, true);
    }
    // Offered to the shared programs in the order the plans are built one by one. The first
    // point's draft, the larger, goes before the steps' code is laid out, which then takes
    // memory the heap holds already rather than pages it has to fetch.
    std::shared_ptr<TPrograma> propioPasos = pasos->Cerrar(Compartidos);
    std::shared_ptr<TPrograma> propioPrimero = primero->Cerrar(Compartidos);
    primero->Atar(std::move(propioPrimero));
    pasos->Atar(std::move(propioPasos));
    return {std::move(pasos), std::move(primero)};
}

void TPlanEvaluacion::PlanearUnidad(int Indice, TElementoEvaluacion* E, bool EnCorrida,
                                    bool Primero)
{
    // Units come in list order, each once.
    FVersiones.push_back(E->Version());
    const size_t inicio = FBorrador->Ordenes.size();
    const size_t virtuales = FVirtuales.size();
    const size_t terminos = FBorrador->Terminos.size();
    bool planeado = E->Evaluador() == &FEvaluador && E->Preparado() &&
                    !E->VerificandoEcuaciones() && !FManejador.EvaluacionVigilada(*E);
    if (planeado && !Primero && EnCorrida && !E->FueEvaluado()) {
        planeado = false;
        FProvisional = true;
    }
    if (planeado && Primero) {
        planeado = PlanearPrimera(*E);
    } else if (planeado) {
        switch (E->FormaEnPlan()) {
        case TElementoEvaluacion::fpFija:
            break;
        case TElementoEvaluacion::fpFormula:
            planeado = PlanearFormula(*E);
            break;
        case TElementoEvaluacion::fpNivel:
            planeado = PlanearNivel(static_cast<TElementoEvaluacionNivel&>(*E));
            break;
        default:
            planeado = false;
            break;
        }
    }
    bool fusionada = false;
    if (planeado) {
        ++FPlaneados;
        fusionada = Fusionar(inicio);
    } else {
        FBorrador->Ordenes.resize(inicio, TOrden{plFin});
        FVirtuales.resize(virtuales);
        FBorrador->Terminos.resize(terminos);
        Emitir(plPropio).N = static_cast<uint32_t>(Indice);
    }
    FUnidades.push_back({E, static_cast<uint32_t>(FBorrador->Ordenes.size()), fusionada});
}

std::shared_ptr<TPlanEvaluacion::TPrograma> TPlanEvaluacion::Cerrar(TProgramasPlan* Compartidos)
{
    Emitir(plFin);
    FBorrador->Ajustar(Compartidos != nullptr);
    std::shared_ptr<TPrograma> propio = Compartidos ? nullptr : FBorrador;
    FPrograma = Compartidos ? Compartidos->Compartir(std::move(FBorrador)) : std::move(FBorrador);
    FBorrador.reset();
    FApuntes.reset();
    return propio;
}

void TPlanEvaluacion::Atar(std::shared_ptr<TPrograma> Propio)
{
    uint32_t saltos = kDarSaltos;
    (void)Correr(saltos);
    Enlazar();
    if (Propio) {
        // Bound, a program no other plan compares with runs from its bound copy: its
        // instructions in slots and its sums' terms go.
        Propio->Ordenes = {};
        Propio->Terminos = {};
    }
    if (FPrograma->Niveles.empty()) {
        FDirecciones.clear();
        FDirecciones.shrink_to_fit();
    } else {
        FDirecciones.shrink_to_fit();
    }
    FBanderas.shrink_to_fit();
    FVirtuales.shrink_to_fit();
}

TPlanEvaluacion::~TPlanEvaluacion() = default;

void TPlanEvaluacion::TomarVersiones()
{
    FVersionLista = FLista.Version();
    FVersiones.resize(static_cast<size_t>(FLista.Count()));
    for (int i = 0; i < FLista.Count(); ++i)
        FVersiones[static_cast<size_t>(i)] = FLista.Get(i)->Version();
}

void TPlanEvaluacion::Revalidar()
{
    FGeneracion = FLista.Generacion();
    TomarVersiones();
}

bool TPlanEvaluacion::SinCambios() const
{
    // Read first: a change made while the versions are compared moves it again.
    const uint64_t generacion = FLista.Generacion();
    if (generacion == FGeneracion)
        return true;
    if (FLista.Version() != FVersionLista ||
        static_cast<size_t>(FLista.Count()) != FVersiones.size())
        return false;
    for (int i = 0; i < FLista.Count(); ++i)
        if (FLista.Get(i)->Version() != FVersiones[static_cast<size_t>(i)])
            return false;
    FGeneracion = generacion;
    return true;
}

bool TPlanEvaluacion::Vigente() const
{
    return !FProvisional && VersionRegistroFunciones() == FVersionRegistro && SinCambios();
}

size_t TPlanEvaluacion::TPrograma::Huella() const
{
    size_t h = Ordenes.size() * 31 + Constantes.size() * 7 + Terminos.size() + Temporales;
    for (const TOrden& o : Ordenes)
        h = h * 1000003u ^ (size_t{o.Op} << 40 ^ size_t{o.N} << 20 ^ o.D ^ size_t{o.A} << 8);
    for (const double c : Constantes)
        h = h * 1000003u ^ std::bit_cast<uint64_t>(c);
    return h;
}

bool TPlanEvaluacion::TPrograma::operator==(const TPrograma& Otro) const
{
    const auto mismosBits = [](double X, double Y) {
        return std::bit_cast<uint64_t>(X) == std::bit_cast<uint64_t>(Y);
    };
    const auto mismaOrden = [&](const TOrden& X, const TOrden& Y) {
        return X.Op == Y.Op && X.Interna == Y.Interna && X.N == Y.N && X.D == Y.D && X.A == Y.A &&
               X.B == Y.B && X.D2 == Y.D2 && mismosBits(X.K, Y.K);
    };
    const auto mismaFuncion = [](const TFuncion& X, const TFuncion& Y) {
        return X.Nombre == Y.Nombre && X.Aridad == Y.Aridad;
    };
    const auto mismoNivel = [](const TNivel& X, const TNivel& Y) {
        return X.Stock == Y.Stock && X.Componentes == Y.Componentes && X.Rangos == Y.Rangos;
    };
    const auto mismoTermino = [](const TTerminoNivel& X, const TTerminoNivel& Y) {
        return X.Ranura == Y.Ranura && X.Virtual == Y.Virtual && X.Resta == Y.Resta;
    };
    return Temporales == Otro.Temporales && Terminos == Otro.Terminos && Rangos == Otro.Rangos &&
           std::ranges::equal(Ordenes, Otro.Ordenes, mismaOrden) &&
           std::ranges::equal(Constantes, Otro.Constantes, mismosBits) &&
           std::ranges::equal(Funciones, Otro.Funciones, mismaFuncion) &&
           std::ranges::equal(Niveles, Otro.Niveles, mismoNivel) &&
           std::ranges::equal(TerminosNivel, Otro.TerminosNivel, mismoTermino);
}

// A program is built by appending and then only read: the room left for growth is given back.
void TPlanEvaluacion::TPrograma::Ajustar(bool Compartible)
{
    // Unshared, its instructions in slots and its sums' terms go once bound.
    if (Compartible) {
        Ordenes.shrink_to_fit();
        Terminos.shrink_to_fit();
    }
    Constantes.shrink_to_fit();
    Funciones.shrink_to_fit();
    Niveles.shrink_to_fit();
    Rangos.shrink_to_fit();
    TerminosNivel.shrink_to_fit();
}

std::shared_ptr<const TPlanEvaluacion::TPrograma>
TProgramasPlan::Compartir(std::shared_ptr<const TPlanEvaluacion::TPrograma> Programa)
{
    const size_t huella = Programa->Huella();
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    // A program no plan runs any more is forgotten.
    std::erase_if(FProgramas, [](const auto& P) { return P.second.expired(); });
    for (const auto& [h, p] : FProgramas)
        if (h == huella)
            if (auto tenido = p.lock(); tenido && *tenido == *Programa) {
                ++FCompartidos;
                return tenido;
            }
    FProgramas.emplace_back(huella, Programa);
    return Programa;
}

int TProgramasPlan::Compartidos() const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    return FCompartidos;
}

// ---------------------------------------------------------------------------------------------
// Building

TPlanEvaluacion::TOrden& TPlanEvaluacion::Emitir(uint8_t Op)
{
    return FBorrador->Ordenes.emplace_back(TOrden{Op});
}

// Values this engine keeps elsewhere are written only by their elements or by this plan's
// instructions for them: a feeder's, read here, is never written here.
uint32_t TPlanEvaluacion::Ranura(const double* Direccion)
{
    FDirecciones.push_back(const_cast<double*>(Direccion));
    return kDireccion | static_cast<uint32_t>(FDirecciones.size() - 1);
}

uint32_t TPlanEvaluacion::RanuraConstante(double Valor)
{
    FBorrador->Constantes.push_back(Valor);
    return kConstanteRanura | static_cast<uint32_t>(FBorrador->Constantes.size() - 1);
}

uint32_t TPlanEvaluacion::Bandera(bool* Direccion)
{
    FBanderas.push_back(Direccion);
    return static_cast<uint32_t>(FBanderas.size() - 1);
}

// Asks the memory, without waiting, for the lines of Elemento that reading its value in place
// takes (its kind, its flags, where its values are).
void TPlanEvaluacion::TraerAlimentador(const TElementoEvaluacion* Elemento)
{
    __builtin_prefetch(Elemento);
    __builtin_prefetch(&Elemento->FVerificandoEcuaciones);
    __builtin_prefetch(&Elemento->Valores);
}

// Each component's program as three-address instructions: the stack interpreter's values are
// followed as operands (a slot, a constant, or the intermediate result of a stack position),
// and each arithmetic operation becomes one instruction, its result in its position's
// intermediate slot or, for the last, in the component's value.
bool TPlanEvaluacion::PlanearFormula(TElementoEvaluacion& Elemento)
{
    if (Elemento.FDefinicion.empty() || !Elemento.AdmiteRutaCompilada() || !Elemento.FCompilada ||
        !Elemento.FCompilada->Vigente(Elemento.Dimension(),
                                      Elemento.TenerEnCuentaElementosObligatorios))
        return false;
    if (!FApuntes)
        FApuntes = std::make_unique<TApuntes>();
    std::vector<TEvaluacionCompilada::TLecturaRanura>& ranuras = FApuntes->Ranuras;
    std::vector<TOperando>& pila = FApuntes->Pila;
    std::vector<TOrden>& ordenes = FBorrador->Ordenes;
    std::vector<uint32_t>& terminos = FBorrador->Terminos;
    for (int32_t k = 0; k < Elemento.Dimension(); ++k) {
        const TFormulaCompilerE* programa = Elemento.FCompilada->ProgramaDirecto(k, ranuras);
        if (programa == nullptr)
            return false;
        for (const auto& r : ranuras) {
            if (r.Alimentador == &Elemento) // it would read what it writes
                return false;
            // In a long model the feeders lie apart, out of the caches: all are asked for
            // before the first is read.
            TraerAlimentador(r.Alimentador);
        }
        FBorrador->Temporales = std::max<uint32_t>(
            FBorrador->Temporales, static_cast<uint32_t>(programa->ProfundidadPila()) + 1);
        const size_t componente = ordenes.size();
        const std::vector<double>& constantes = programa->Constantes();
        pila.clear();
        const auto temporal = [](size_t Posicion) {
            return kTemporal | static_cast<uint32_t>(Posicion);
        };
        const auto ranuraDe = [&](const TOperando& O) {
            return O.Tipo == TOperando::Constante ? RanuraConstante(O.K) : O.Slot;
        };
        // The last instruction of this component wrote the intermediate slot of Posicion.
        const auto ultimaEscribe = [&](size_t Posicion) {
            return ordenes.size() > componente && ordenes.back().D == temporal(Posicion);
        };
        // The value at Posicion into its own intermediate slot, checked to be finite.
        const auto fijar = [&](size_t Posicion) {
            TOperando& o = pila[Posicion];
            if (o.Tipo == TOperando::Temporal && o.Slot == temporal(Posicion))
                return;
            if (o.Tipo == TOperando::Constante) {
                TOrden& c = Emitir(plConstante);
                c.K = o.K;
                c.D = temporal(Posicion);
            } else {
                TOrden& c = Emitir(plCopiar);
                c.A = o.Slot;
                c.D = temporal(Posicion);
            }
            o = {TOperando::Temporal, temporal(Posicion), 0};
        };
        // The instruction Op over operands X and Y into the slot of Posicion.
        const auto binaria = [&](uint8_t Op, const TOperando& X, const TOperando& Y,
                                 size_t Posicion) -> TOrden& {
            TOrden& o = Emitir(Op);
            o.D = temporal(Posicion);
            o.A = ranuraDe(X);
            o.B = ranuraDe(Y);
            return o;
        };
        const auto conConstante = [&](uint8_t Op, const TOperando& X, double K, size_t Posicion) {
            TOrden& o = Emitir(Op);
            o.D = temporal(Posicion);
            o.A = X.Slot;
            o.K = K;
        };
        for (const TInstruccionFC& ins : programa->Codigo()) {
            switch (ins.Op) {
            case opRetorno: {
                if (pila.size() != 1)
                    return false;
                double* destino = &Elemento.Valores[static_cast<size_t>(k)];
                const uint32_t d = Ranura(destino);
                const TOperando& o = pila.back();
                if (o.Tipo == TOperando::Temporal && o.Slot == temporal(0) && ultimaEscribe(0) &&
                    ordenes.back().Op != plInterna && ordenes.back().Op != plFuncion) {
                    ordenes.back().D = d;
                } else if (o.Tipo == TOperando::Constante) {
                    TOrden& c = Emitir(plConstante);
                    c.K = o.K;
                    c.D = d;
                } else {
                    TOrden& c = Emitir(plCopiar);
                    c.A = o.Slot;
                    c.D = d;
                }
                pila.clear();
                break;
            }
            case opSumar:
            case opRestar:
            case opMultiplicar:
            case opDividir: {
                if (pila.size() < 2)
                    return false;
                TOperando y = pila.back();
                pila.pop_back();
                TOperando x = pila.back();
                const size_t p = pila.size() - 1;
                if (x.Tipo == TOperando::Constante && y.Tipo == TOperando::Constante) {
                    // Computed once here as the interpreter would at every step; one that
                    // fails is left to the manager, where it fails.
                    double r = x.K;
                    switch (ins.Op) {
                    case opSumar:
                        r = x.K + y.K;
                        break;
                    case opRestar:
                        r = x.K - y.K;
                        break;
                    case opMultiplicar:
                        r = x.K * y.K;
                        break;
                    default:
                        if (y.K == 0)
                            return false;
                        r = x.K / y.K;
                        break;
                    }
                    if (!Finito(r))
                        return false;
                    pila[p] = {TOperando::Constante, 0, r};
                    break;
                }
                const bool conmutativa = ins.Op == opSumar || ins.Op == opMultiplicar;
                if (conmutativa && x.Tipo == TOperando::Constante)
                    std::swap(x, y); // a + b and a * b are b + a and b * a to the bit
                switch (ins.Op) {
                case opSumar:
                    if (x.Tipo == TOperando::Temporal && x.Slot == temporal(p) &&
                        ultimaEscribe(p) &&
                        (ordenes.back().Op == plSumar || ordenes.back().Op == plSumarK ||
                         (ordenes.back().Op == plSumaN &&
                          ordenes.back().A + ordenes.back().N == terminos.size()))) {
                        // one more term of a sum taken left to right
                        TOrden& s = ordenes.back();
                        if (s.Op != plSumaN) {
                            const uint32_t segundo = s.Op == plSumar ? s.B : RanuraConstante(s.K);
                            s.Op = plSumaN;
                            s.N = 2;
                            terminos.push_back(s.A);
                            s.A = static_cast<uint32_t>(terminos.size() - 1);
                            terminos.push_back(segundo);
                        }
                        terminos.push_back(ranuraDe(y));
                        ++s.N;
                    } else if (y.Tipo == TOperando::Constante) {
                        conConstante(plSumarK, x, y.K, p);
                    } else {
                        binaria(plSumar, x, y, p);
                    }
                    break;
                case opRestar:
                    if (x.Tipo == TOperando::Constante)
                        conConstante(plRestarDeK, y, x.K, p);
                    else if (y.Tipo == TOperando::Constante)
                        conConstante(plRestarK, x, y.K, p);
                    else
                        binaria(plRestar, x, y, p);
                    break;
                case opMultiplicar:
                    if (y.Tipo == TOperando::Constante)
                        conConstante(plMultiplicarK, x, y.K, p);
                    else
                        binaria(plMultiplicar, x, y, p);
                    break;
                default:
                    if (x.Tipo == TOperando::Constante)
                        conConstante(plDividirDeK, y, x.K, p);
                    else if (y.Tipo == TOperando::Constante && y.K != 0)
                        conConstante(plDividirK, x, y.K, p);
                    else if (y.Tipo == TOperando::Constante)
                        return false; // always fails: the manager reports it
                    else
                        binaria(plDividir, x, y, p);
                    break;
                }
                pila[p] = {TOperando::Temporal, temporal(p), 0};
                break;
            }
            case opPotencia:
            case opMayor:
            case opMenor:
            case opMayorIgual:
            case opMenorIgual:
            case opIgual:
            case opDistinto: {
                if (pila.size() < 2)
                    return false;
                const size_t p = pila.size() - 2;
                TOrden& o = binaria(ins.Op == opPotencia ? plPotencia : plComparar, pila[p],
                                    pila[p + 1], p);
                o.Interna = ins.Op;
                pila.pop_back();
                pila[p] = {TOperando::Temporal, temporal(p), 0};
                break;
            }
            case opConstante: {
                const double c = constantes.at(static_cast<size_t>(ins.A));
                if (!Finito(c))
                    return false;
                pila.push_back({TOperando::Constante, 0, c});
                break;
            }
            case opArgumento: {
                const int32_t a = ins.A;
                if (a >= 0 && a < kReservados) {
                    const double* reservados[] = {&FEvaluador.VT, &FEvaluador.VDT,
                                                  &FEvaluador.VINICIAL, &FEvaluador.VFINAL,
                                                  &FIteracion};
                    pila.push_back({TOperando::Ranura, Ranura(reservados[a]), 0});
                } else if (a >= kReservados &&
                           static_cast<size_t>(a - kReservados) < ranuras.size()) {
                    const auto& r = ranuras[static_cast<size_t>(a - kReservados)];
                    const double* directo =
                        r.Suma ? nullptr : r.Alimentador->DireccionValor(r.Componente);
                    if (directo != nullptr) {
                        pila.push_back({TOperando::Ranura, Ranura(directo), 0});
                    } else {
                        TOrden& v = Emitir(plVirtual);
                        v.N = static_cast<uint32_t>(FVirtuales.size());
                        v.D = temporal(pila.size());
                        FVirtuales.push_back({r.Alimentador, r.Componente, r.Suma});
                        pila.push_back({TOperando::Temporal, v.D, 0});
                    }
                } else {
                    return false;
                }
                break;
            }
            case opVariable: {
                // The evaluator knows TRUE and FALSE; any other name makes the equation fail.
                const std::string& nombre = programa->NameList().at(static_cast<size_t>(ins.A));
                if (IgualesSinMayusculas(nombre, "TRUE"))
                    pila.push_back({TOperando::Constante, 0, 1});
                else if (IgualesSinMayusculas(nombre, "FALSE"))
                    pila.push_back({TOperando::Constante, 0, 0});
                else
                    return false;
                break;
            }
            case opCopia: {
                // An argument of an inlined library function, where the stack holds it.
                if (ins.A < 0 || static_cast<size_t>(ins.A) >= pila.size())
                    return false;
                pila.push_back(pila[static_cast<size_t>(ins.A)]);
                break;
            }
            case opReducir: {
                // The result over the function's arguments. An intermediate result above its
                // new position is moved there, as positions above it are used again.
                if (ins.A < 0 || static_cast<size_t>(ins.A) >= pila.size())
                    return false;
                const size_t p = pila.size() - 1 - static_cast<size_t>(ins.A);
                pila[p] = pila.back();
                pila.resize(p + 1);
                if (pila[p].Tipo == TOperando::Temporal &&
                    (pila[p].Slot & ~kTipoRanura) > static_cast<uint32_t>(p))
                    fijar(p);
                break;
            }
            case opFuncion: {
                // A function that draws at random is left out: a failure after it would draw
                // again when the manager evaluates the element.
                const std::string& nombre = programa->NameList().at(static_cast<size_t>(ins.A));
                if (ins.B < 1 || static_cast<size_t>(ins.B) > pila.size() ||
                    !TEvaluador::FuncionSinAzar(nombre, static_cast<size_t>(ins.B)))
                    return false;
                const size_t p = pila.size() - static_cast<size_t>(ins.B);
                for (size_t i = p; i < pila.size(); ++i)
                    fijar(i);
                TOrden& f = Emitir(plFuncion);
                f.N = static_cast<uint32_t>(FBorrador->Funciones.size());
                f.D = temporal(p);
                FBorrador->Funciones.push_back({nombre, ins.B});
                pila.resize(p + 1);
                break;
            }
            default: {
                const int n = Operandos(ins.Op, ins.A);
                if (n < 1 || static_cast<size_t>(n) > pila.size())
                    return false;
                const size_t p = pila.size() - static_cast<size_t>(n);
                for (size_t i = p; i < pila.size(); ++i)
                    fijar(i);
                TOrden& o = Emitir(plInterna);
                o.Interna = ins.Op;
                o.N = static_cast<uint32_t>(ins.A);
                o.D = temporal(p);
                o.B = temporal(p + static_cast<size_t>(n));
                pila.resize(p + 1);
                break;
            }
            }
            if (pila.size() + 1 > FBorrador->Temporales)
                FBorrador->Temporales = static_cast<uint32_t>(pila.size() + 1);
        }
        if (!pila.empty())
            return false;
    }
    return true;
}

// A run's first evaluation of a plain equation, a parameter or a level with no initial value set
// from outside: the equation's program, then a level's stock from it.
bool TPlanEvaluacion::PlanearPrimera(TElementoEvaluacion& Elemento)
{
    const bool nivel = typeid(Elemento) == typeid(TElementoEvaluacionNivel);
    if (!nivel && typeid(Elemento) != typeid(TElementoEvaluacion) &&
        typeid(Elemento) != typeid(TElementoEvaluacionParametro))
        return false;
    for (int32_t k = 0; k < Elemento.Dimension(); ++k)
        if (Elemento.TieneValorInicialFijado(k))
            return false;
    if (!Elemento.FCompilada) { // compiled at its first evaluation: planned at the next build
        FProvisional = true;
        return false;
    }
    const uint32_t hecho = Bandera(&Elemento.YaFueEvaluado);
    Emitir(plPrimera).N = hecho;
    if (!PlanearFormula(Elemento))
        return false;
    if (nivel) {
        auto& n = static_cast<TElementoEvaluacionNivel&>(Elemento);
        const size_t componentes = std::min(n.Resultado.size(), n.Valores.size());
        for (size_t i = 0; i < componentes; ++i) {
            TOrden& c = Emitir(plCopiar);
            c.A = Ranura(&n.Valores[i]);
            c.D = Ranura(&n.Resultado[i]);
        }
    }
    Emitir(plMarcar).N = hecho;
    return true;
}

// The terms of EulerCalcularFlujos in its order: per component, the inflows added, then the
// outflows subtracted, each flow's components as RecorrerFlujo takes them.
bool TPlanEvaluacion::PlanearNivel(TElementoEvaluacionNivel& Nivel)
{
    if (Nivel.FMetodo != mi_Euler || Nivel.FLectorFlujo || Nivel.Resultado.empty())
        return false;
    if (PlanearNivelEscalar(Nivel))
        return true;
    TNivel n{Ranura(Nivel.Resultado.data()), static_cast<uint32_t>(Nivel.Resultado.size()),
             static_cast<uint32_t>(FBorrador->Rangos.size())};
    FBorrador->Rangos.push_back(static_cast<uint32_t>(FBorrador->TerminosNivel.size()));
    for (uint32_t k = 0; k < n.Componentes; ++k) {
        const auto i = static_cast<int32_t>(k);
        for (const bool resta : {false, true}) {
            const TListaAlimentadores& flujos = resta ? Nivel.ListaMenos : Nivel.ListaMas;
            for (int f = 0; f < flujos.Count(); ++f) {
                const TElementoEvaluacion* flujo = flujos.Get(f);
                const int32_t dimension = flujo->Dimension();
                if (dimension < 1)
                    continue;
                const int32_t desde = n.Componentes == 1 ? 0 : std::min(i, dimension - 1);
                const int32_t hasta = n.Componentes == 1 ? dimension : desde + 1;
                for (int32_t c = desde; c < hasta; ++c) {
                    const double* p = flujo->DireccionValor(c);
                    TTerminoNivel t{kNinguna, 0, resta};
                    if (p != nullptr) {
                        t.Ranura = Ranura(p);
                    } else {
                        t.Virtual = static_cast<uint32_t>(FVirtuales.size());
                        FVirtuales.push_back({flujo, c, false});
                    }
                    FBorrador->TerminosNivel.push_back(t);
                }
            }
        }
        FBorrador->Rangos.push_back(static_cast<uint32_t>(FBorrador->TerminosNivel.size()));
    }
    Emitir(plNivelVector).N = static_cast<uint32_t>(FBorrador->Niveles.size());
    FBorrador->Niveles.push_back(n);
    if (n.Componentes > 1)
        FNuevo.resize(std::max<size_t>(FNuevo.size(), n.Componentes));
    return true;
}

// A scalar level whose flows are all read in place: one instruction over their slots.
bool TPlanEvaluacion::PlanearNivelEscalar(TElementoEvaluacionNivel& Nivel)
{
    if (Nivel.Resultado.size() != 1)
        return false;
    if (!FApuntes)
        FApuntes = std::make_unique<TApuntes>();
    std::vector<uint32_t>(&terminos)[2] = FApuntes->Terminos;
    terminos[0].clear();
    terminos[1].clear();
    for (const bool resta : {false, true}) {
        const TListaAlimentadores& flujos = resta ? Nivel.ListaMenos : Nivel.ListaMas;
        for (int f = 0; f < flujos.Count(); ++f) {
            const TElementoEvaluacion* flujo = flujos.Get(f);
            for (int32_t c = 0; c < flujo->Dimension(); ++c) {
                const double* p = flujo->DireccionValor(c);
                if (p == nullptr)
                    return false;
                terminos[resta ? 1 : 0].push_back(Ranura(p));
            }
        }
    }
    const std::vector<uint32_t>& mas = terminos[0];
    const std::vector<uint32_t>& menos = terminos[1];
    const uint32_t stock = Ranura(Nivel.Resultado.data());
    if (mas.size() == 1 && menos.size() == 1) {
        TOrden& o = Emitir(plNivelMasMenos);
        o.A = mas[0];
        o.B = menos[0];
        o.D = stock;
    } else if (mas.size() + menos.size() == 1) {
        TOrden& o = Emitir(mas.empty() ? plNivelMenos : plNivelMas);
        o.A = mas.empty() ? menos[0] : mas[0];
        o.D = stock;
    } else {
        TOrden& o = Emitir(plNivelN);
        o.D = stock;
        o.A = static_cast<uint32_t>(FBorrador->Terminos.size());
        o.N = static_cast<uint32_t>(mas.size());
        o.B = static_cast<uint32_t>(mas.size() + menos.size());
        FBorrador->Terminos.insert(FBorrador->Terminos.end(), mas.begin(), mas.end());
        FBorrador->Terminos.insert(FBorrador->Terminos.end(), menos.begin(), menos.end());
    }
    return true;
}

// An element that only copies the value the instruction before it writes in place (a flow
// that is an auxiliary, say) costs a dispatch and a read: that instruction writes it too.
bool TPlanEvaluacion::Fusionar(size_t Inicio)
{
    if (Inicio == 0 || FBorrador->Ordenes.size() != Inicio + 1)
        return false;
    const TOrden& copia = FBorrador->Ordenes[Inicio];
    TOrden& previa = FBorrador->Ordenes[Inicio - 1];
    const uint8_t op = ConCopia(previa.Op);
    if (copia.Op != plCopiar || op == plFin || (previa.D & kTipoRanura) != kDireccion ||
        (copia.A & kTipoRanura) != kDireccion || FDirecciones[previa.D] != FDirecciones[copia.A])
        return false;
    previa.Op = op;
    previa.D2 = copia.D;
    FBorrador->Ordenes.pop_back();
    return true;
}

double* TPlanEvaluacion::Direccion(uint32_t Ranura)
{
    if (Ranura == kNinguna)
        return nullptr;
    const size_t i = Ranura & ~kTipoRanura;
    switch (Ranura & kTipoRanura) {
    case kDireccion:
        return FDirecciones.at(i);
    case kTemporal:
        return &FValoresTemporales.at(i);
    default: // a constant is only ever an operand, never written
        return const_cast<double*>(&FPrograma->Constantes.at(i));
    }
}

// The program over this engine's addresses.
void TPlanEvaluacion::Enlazar()
{
    FValoresTemporales.assign(FPrograma->Temporales, 0.0);
    FTerminos.resize(FPrograma->Terminos.size());
    for (size_t i = 0; i < FPrograma->Terminos.size(); ++i)
        FTerminos[i] = Direccion(FPrograma->Terminos[i]);
    // Room for the fetching ahead of the last.
    FCodigo.resize(FPrograma->Ordenes.size() + kAdelanto);
    // Two of one operation in a row run as a pair; a run of them pairs from its first. Found in
    // the same walk: a long model's program does not fit in the caches.
    const void* const* pares = FSaltos + kOperacionesPlan;
    bool segundo = false; // the instruction before is the second of a pair
    for (size_t i = 0; i < FPrograma->Ordenes.size(); ++i) {
        const TOrden& o = FPrograma->Ordenes[i];
        TInstruccion& ins = FCodigo[i];
        ins.Salto = FSaltos[o.Op];
        segundo =
            !segundo && i > 0 && pares[o.Op] != nullptr && FPrograma->Ordenes[i - 1].Op == o.Op;
        if (segundo)
            FCodigo[i - 1].Salto = pares[o.Op];
        if (o.Op > plFin) {
            ins.D2 = Direccion(o.D2);
        } else {
            ins.E.Interna = o.Interna;
            ins.E.N = o.N;
        }
        ins.D = Direccion(o.D);
        switch (SinCopia(o.Op)) {
        case plSumaN:
            ins.T = FTerminos.data() + o.A;
            ins.Fin = ins.T + o.N;
            break;
        case plNivelN:
            ins.T = FTerminos.data() + o.A;
            ins.Fin = ins.T + o.B;
            break;
        case plConstante:
        case plSumarK:
        case plRestarK:
        case plRestarDeK:
        case plMultiplicarK:
        case plDividirK:
        case plDividirDeK:
            ins.A = Direccion(o.A);
            ins.K = o.K;
            break;
        default:
            ins.A = Direccion(o.A);
            ins.B = Direccion(o.B);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Running

bool TPlanEvaluacion::PasoNivel(const TNivel& Nivel)
{
    const double dt = FEvaluador.VDT;
    double* stock = FDirecciones[Nivel.Stock & ~kTipoRanura];
    const uint32_t* rangos = FPrograma->Rangos.data() + Nivel.Rangos;
    for (uint32_t k = 0; k < Nivel.Componentes; ++k) {
        double r = stock[k];
        for (uint32_t t = rangos[k]; t < rangos[k + 1]; ++t) {
            const TTerminoNivel& termino = FPrograma->TerminosNivel[t];
            double v = 0;
            if (termino.Ranura != kNinguna) {
                v = *FDirecciones[termino.Ranura & ~kTipoRanura];
            } else {
                const TLecturaVirtual& l = FVirtuales[termino.Virtual];
                v = l.Elemento->GetValor(l.Componente);
            }
            if (termino.Resta)
                r -= v * dt;
            else
                r += v * dt;
        }
        if (!Finito(r))
            return false;
        if (Nivel.Componentes == 1) {
            stock[0] = r;
            return true;
        }
        FNuevo[k] = r;
    }
    std::copy_n(FNuevo.begin(), Nivel.Componentes, stock);
    return true;
}

// GCC is kept from merging the instructions' common ends, which would make them share one jump.
#if defined(__clang__)
#define PLAN_SALTOS_PROPIOS
#else
#define PLAN_SALTOS_PROPIOS [[gnu::optimize("no-crossjumping", "no-gcse")]]
#endif
PLAN_SALTOS_PROPIOS int32_t TPlanEvaluacion::Correr(uint32_t Pc, uint32_t* Siguiente)
{
    // One indirect jump per instruction, from each instruction's own end, so that the
    // processor predicts each from where it comes. Then the operations that also run as a pair
    // (null for the others): two instructions of one operation in a row, as a model lists its
    // levels and then its auxiliaries, take one jump.
    static const void* const kSaltos[2 * kOperacionesPlan] = {
        &&NivelMasMenos, &&NivelMas, &&NivelMenos, &&NivelN, &&Copiar, &&Constante, &&Sumar,
        &&SumarK, &&Restar, &&RestarK, &&RestarDeK, &&Multiplicar, &&MultiplicarK, &&Dividir,
        &&DividirK, &&DividirDeK, &&SumaN, &&Potencia, &&Comparar, &&Interna, &&Funcion, &&Virtual,
        &&NivelVector, &&Primera, &&Marcar, &&Propio, &&Fin, &&CopiarY, &&SumarY, &&SumarKY,
        &&RestarY, &&RestarKY, &&RestarDeKY, &&MultiplicarY, &&MultiplicarKY, &&DividirY,
        &&DividirKY, &&DividirDeKY, &&SumaNY,
        // in pairs
        &&NivelMasMenosPar, &&NivelMasPar, &&NivelMenosPar, nullptr, &&CopiarPar, nullptr,
        &&SumarPar, &&SumarKPar, &&RestarPar, &&RestarKPar, &&RestarDeKPar, &&MultiplicarPar,
        &&MultiplicarKPar, &&DividirPar, &&DividirKPar, &&DividirDeKPar, &&SumaNPar, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        &&CopiarYPar, &&SumarYPar, &&SumarKYPar, &&RestarYPar, &&RestarKYPar, &&RestarDeKYPar,
        &&MultiplicarYPar, &&MultiplicarKYPar, &&DividirYPar, &&DividirKYPar, &&DividirDeKYPar,
        &&SumaNYPar};
// To the next instruction, asking for the one kAdelanto after it.
#define AVANZAR()                                                                                  \
    do {                                                                                           \
        ++ip;                                                                                      \
        __builtin_prefetch(ip + kAdelanto);                                                        \
    } while (false)
#define SIGUIENTE()                                                                                \
    do {                                                                                           \
        AVANZAR();                                                                                 \
        goto * ip->Salto;                                                                          \
    } while (false)
// An instruction's result, checked and written, then whatever else Copia writes of it.
#define ESCRIBIR(Valor, Copia)                                                                     \
    do {                                                                                           \
        const double resultado_ = (Valor);                                                         \
        if (!Finito(resultado_)) [[unlikely]]                                                      \
            goto Fallo;                                                                            \
        *ip->D = resultado_;                                                                       \
        Copia;                                                                                     \
    } while (false)
// The same, then on to the next instruction.
#define GUARDAR_CON(Valor, Copia)                                                                  \
    do {                                                                                           \
        ESCRIBIR(Valor, Copia);                                                                    \
        SIGUIENTE();                                                                               \
    } while (false)
#define GUARDAR(Valor) GUARDAR_CON(Valor, (void)0)
// An operation that computes r_, alone and as a pair: the first of the two is checked and
// written, and the second then runs from the next instruction, where a failure finds it.
#define CON_PAR(Nombre, Copia, ...)                                                                \
    Nombre : {                                                                                     \
        __VA_ARGS__;                                                                               \
        GUARDAR_CON(r_, Copia);                                                                    \
    }                                                                                              \
    Nombre##Par:                                                                                   \
    {                                                                                              \
        {                                                                                          \
            __VA_ARGS__;                                                                           \
            ESCRIBIR(r_, Copia);                                                                   \
        }                                                                                          \
        AVANZAR();                                                                                 \
        __VA_ARGS__;                                                                               \
        GUARDAR_CON(r_, Copia);                                                                    \
    }
#define DOS_FORMAS(Nombre, ...)                                                                    \
    CON_PAR(Nombre, (void)0, __VA_ARGS__)                                                          \
    CON_PAR(Nombre##Y, *ip->D2 = r_, __VA_ARGS__)

    if (Pc == kDarSaltos) {
        FSaltos = kSaltos;
        return -1;
    }
    const TInstruccion* ip = FCodigo.data() + Pc;
    const double dt = FEvaluador.VDT;
    try {
        goto * ip->Salto;
        CON_PAR(NivelMasMenos, (void)0, double r_ = *ip->D; r_ += *ip->A * dt; r_ -= *ip->B * dt)
        CON_PAR(NivelMas, (void)0, double r_ = *ip->D; r_ += *ip->A * dt)
        CON_PAR(NivelMenos, (void)0, double r_ = *ip->D; r_ -= *ip->A * dt)
    NivelN : {
        double r = *ip->D;
        const double* const* t = ip->T;
        const double* const* menos = t + ip->E.N;
        for (; t < menos; ++t)
            r += **t * dt;
        for (; t < ip->Fin; ++t)
            r -= **t * dt;
        GUARDAR(r);
    }
        // Each operation a copy can be folded into, in its two forms: writing its result, and
        // writing it to the copy as well.
        DOS_FORMAS(Copiar, const double r_ = *ip->A)
        DOS_FORMAS(Sumar, const double r_ = *ip->A + *ip->B)
        DOS_FORMAS(SumarK, const double r_ = *ip->A + ip->K)
        DOS_FORMAS(Restar, const double r_ = *ip->A - *ip->B)
        DOS_FORMAS(RestarK, const double r_ = *ip->A - ip->K)
        DOS_FORMAS(RestarDeK, const double r_ = ip->K - *ip->A)
        DOS_FORMAS(Multiplicar, const double r_ = *ip->A * *ip->B)
        DOS_FORMAS(MultiplicarK, const double r_ = *ip->A * ip->K)
        // A divisor that is infinite would hide itself in a zero.
        DOS_FORMAS(Dividir, const double b = *ip->B; if (b == 0 || !Finito(b)) goto Fallo;
                   const double r_ = *ip->A / b)
        DOS_FORMAS(DividirK, const double r_ = *ip->A / ip->K)
        DOS_FORMAS(DividirDeK, const double b = *ip->A; if (b == 0 || !Finito(b)) goto Fallo;
                   const double r_ = ip->K / b)
        DOS_FORMAS(SumaN, const double r_ = SumarTerminos(ip->T, ip->Fin))
    Constante:
        *ip->D = ip->K;
        SIGUIENTE();
    Potencia : {
        const double a = *ip->A, b = *ip->B;
        if (!Finito(a) || !Finito(b))
            goto Fallo;
        GUARDAR(FCAritmetica::Potencia(a, b));
    }
    Comparar : {
        const double a = *ip->A, b = *ip->B;
        if (!Finito(a) || !Finito(b))
            goto Fallo;
        *ip->D = FCAritmetica::Comparar(ip->E.Interna, a, b);
        SIGUIENTE();
    }
    Interna : {
        double* s = const_cast<double*>(ip->B);
        OperacionInterna(ip->E.Interna, static_cast<int32_t>(ip->E.N), s);
        if (!Finito(*ip->D))
            goto Fallo;
        SIGUIENTE();
    }
    Funcion : {
        const TFuncion& f = FPrograma->Funciones[ip->E.N];
        FEvaluador.ErrorEvaluacion = false;
        const double v = FEvaluador.ValorDeFuncion(
            f.Nombre, std::span<const double>(ip->D, static_cast<size_t>(f.Aridad)));
        if (FEvaluador.ErrorEvaluacion)
            goto Fallo;
        GUARDAR(v);
    }
    Virtual : {
        const TLecturaVirtual& l = FVirtuales[ip->E.N];
        GUARDAR(l.Suma ? l.Elemento->SumaRetardo(l.Componente)
                       : l.Elemento->GetValor(l.Componente));
    }
    NivelVector:
        if (!PasoNivel(FPrograma->Niveles[ip->E.N]))
            goto Fallo;
        SIGUIENTE();
    Primera:
        if (*FBanderas[ip->E.N])
            goto Fallo;
        SIGUIENTE();
    Marcar:
        *FBanderas[ip->E.N] = true;
        SIGUIENTE();
    Propio:
        goto Fallo;
    Fin:
        return -1;
    } catch (const std::exception&) {
        // the manager's evaluation meets the same failure and reports it
    }
#undef GUARDAR
#undef GUARDAR_CON
#undef ESCRIBIR
#undef CON_PAR
#undef DOS_FORMAS
#undef SIGUIENTE
#undef AVANZAR
Fallo:
    // The element whose instructions hold ip: the first to end after it.
    const auto posicion = static_cast<uint32_t>(ip - FCodigo.data());
    const auto u = std::upper_bound(
        FUnidades.begin(), FUnidades.end(), posicion,
        [](uint32_t Posicion, const TUnidad& Unidad) { return Posicion < Unidad.Siguiente; });
    if (Siguiente != nullptr)
        *Siguiente = u->Siguiente;
    return static_cast<int32_t>(u - FUnidades.begin());
}

bool TPlanEvaluacion::Ejecutar(std::string& Elemento_ERROR)
{
    FIteracion = static_cast<double>(FEvaluador.VNI);
    uint32_t pc = 0;
    for (;;) {
        const int32_t unidad = Correr(pc, &pc);
        if (unidad < 0)
            return true;
        // The elements folded into the unit's last instruction are left to the manager too.
        for (auto u = static_cast<size_t>(unidad);
             u < FUnidades.size() && FUnidades[u].Siguiente == pc; ++u) {
            if (u != static_cast<size_t>(unidad) && !FUnidades[u].Fusionada)
                continue;
            TElementoEvaluacion* e = FUnidades[u].Elemento;
            if (!FManejador.Evaluar(e)) {
                Elemento_ERROR = e->Nombre();
                return false;
            }
        }
    }
}
