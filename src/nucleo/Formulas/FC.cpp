/*
 * Compiles a formula text into a linear stack program and interprets it. NewFunction parses the
 * text, puts it in postfix order and hands it to TGenerador, which emits the instructions and
 * works out how deep the value stack gets; only a program that passes its checks is swapped in.
 * Correr then runs that program without bounds checks, relying on the depth computed at compile
 * time. Calls to library functions leave no call behind: their source is compiled into the
 * caller's program. Compiling is refused while Ejecutar runs, but a handler may run the same
 * formula again.
 */
#include "Formulas/FC.h"

#include "Comunes/UErrorProgramacion.h"
#include "Formulas/FCAritmetica.h"
#include "Formulas/FCLib.h"
#include "Formulas/FCUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

using namespace FCAritmetica;

// Programs beyond this size (library functions inlined into each other) are refused.
constexpr size_t kInstruccionesMaximas = size_t{1} << 20;
// Library functions inlined inside one another.
constexpr size_t kCadenaMaximaFunciones = 256;
// Marks a function not parsed yet; it must differ from 0 and from the codes Parse answers, since
// FAnalisis holds all of them.
constexpr int kSinAnalizar = std::numeric_limits<int>::min();

// The program under construction. Clearing it keeps the vectors' capacity, so compiling again can
// reuse the memory.
struct TProgramaFC {
    std::vector<TInstruccionFC> Codigo;
    std::vector<double> Constantes;
    int Profundidad = 0; // deepest value stack
    void Limpiar()
    {
        Codigo.clear();
        Constantes.clear();
        Profundidad = 0;
    }
};

// Where the %n of the code being generated come from.
struct TContexto {
    int Base;        // -1: the argument array; else the stack slot of %0 of an inlined call
    int NumArgs;     // arguments of the inlined call
    int32_t Llamada; // position of the outermost library call in the text, 0 outside one
};

// Walks the postfix items once and emits code as it goes. FProfundidad must match, after each
// item, the number of values the running program will have on its stack: the slots of inlined
// arguments and the size of the stack are both derived from it.
class TGenerador {
public:
    TGenerador(const TFormulaLib* Lib, TProgramaFC& Programa) : FLib(Lib), FP(Programa) {}
    /// 0 or a result code.
    int Generar(const TInternalExprArray& Postfijo, const TContexto& Contexto);
    int Profundidad() const { return FProfundidad; }

private:
    int EnLinea(int Indice, int NumArgs, int32_t Llamada);
    void EmitirInterna(int Funcion, int NumArgs);
    // Leaves FProfundidad alone; whoever emits an instruction must also account for the values it
    // pushes or takes.
    void Emitir(uint8_t Op, int32_t A = 0, int32_t B = 0) { FP.Codigo.push_back({Op, A, B}); }
    void Binaria(uint8_t Op)
    {
        Emitir(Op);
        --FProfundidad;
    }
    // Called after each push. Only pushes can raise the maximum, so the other depth changes don't
    // touch FP.Profundidad.
    void Subir()
    {
        ++FProfundidad;
        FP.Profundidad = std::max(FP.Profundidad, FProfundidad);
    }
    // Equal values are not merged: every occurrence gets its own entry, also when a library
    // function is inlined twice.
    int32_t Constante(double Valor)
    {
        FP.Constantes.push_back(Valor);
        return static_cast<int32_t>(FP.Constantes.size() - 1);
    }

    const TFormulaLib* FLib;
    TProgramaFC& FP;
    int FProfundidad = 0;
    std::vector<int> FEnCurso; // library functions being inlined, outermost first
    // Each library function is parsed once per compilation, however often it is inlined.
    std::vector<TInternalExprArray> FPostfijos;
    std::vector<int> FAnalisis; // Parse's code, or kSinAnalizar
};

int TGenerador::Generar(const TInternalExprArray& Postfijo, const TContexto& Contexto)
{
    // Functions whose argument count is still to come. Nested calls close innermost first: in
    // f(g(%0),%1), f and g are pushed, the '&' with 1 takes g and the '&' with 2 takes f.
    std::vector<const TInternalExprItem*> llamadas;
    for (const TInternalExprItem& it : Postfijo) {
        switch (it.Elem) {
        case 'a':
            if (Contexto.Base < 0)
                Emitir(opArgumento, it.ID);
            else if (it.ID < Contexto.NumArgs)
                Emitir(opCopia, Contexto.Base + it.ID);
            else
                return fcErrorInterno;
            Subir();
            break;
        case 'c':
            if (it.ID >= kBaseBiblioteca) {
                // Inside an inlined function the position of the outermost call is kept, because
                // it.Pos would refer to the library source and not to the text being compiled.
                const int32_t llamada = Contexto.Llamada ? Contexto.Llamada : it.Pos;
                if (const int codigo = EnLinea(it.ID - kBaseBiblioteca, 0, llamada))
                    return codigo;
                break;
            }
            Emitir(opConstante, Constante(it.ID == -1 ? it.Cnst : ValorConstanteInterna(it.ID)));
            Subir();
            break;
        case 'v':
            Emitir(opVariable, it.ID);
            Subir();
            break;
        case 'f':
        case 'u':
            llamadas.push_back(&it);
            break;
        case '+':
            Binaria(opSumar);
            break;
        case '-':
            Binaria(opRestar);
            break;
        case '*':
            Binaria(opMultiplicar);
            break;
        case '/':
            Binaria(opDividir);
            break;
        case '^':
            Binaria(opPotencia);
            break;
        case 'o':
            // The ID is added to opMayor to get the opcode, so a value outside 0 to 5 would select
            // an unrelated instruction.
            if (it.ID < 0 || it.ID > 5)
                return fcErrorInterno;
            Binaria(static_cast<uint8_t>(opMayor + it.ID));
            break;
        case '&': {
            if (llamadas.empty() || it.ID < 1 || it.ID > FProfundidad)
                return fcErrorInterno;
            const TInternalExprItem& f = *llamadas.back();
            llamadas.pop_back();
            if (f.Elem == 'u') {
                Emitir(opFuncion, f.ID, it.ID);
                // The arguments give way to one result: with 3 arguments the depth drops by 2.
                FProfundidad -= it.ID - 1;
            } else if (f.ID >= kBaseBiblioteca) {
                const int32_t llamada = Contexto.Llamada ? Contexto.Llamada : f.Pos;
                if (const int codigo = EnLinea(f.ID - kBaseBiblioteca, it.ID, llamada))
                    return codigo;
            } else
                EmitirInterna(f.ID, it.ID);
            break;
        }
        default:
            return fcErrorInterno;
        }
        // Checked after every item, also in the nested calls made by EnLinea, so functions that
        // multiply each other's size stop early instead of filling memory.
        if (FP.Codigo.size() > kInstruccionesMaximas)
            return fcErrorInterno;
    }
    return 0;
}

// The function's source is compiled in place; its %i read the call's i-th argument, already
// on the stack, so each argument is computed once however often the source uses it.
int TGenerador::EnLinea(int Indice, int NumArgs, int32_t Llamada)
{
    // An index still in FEnCurso means the function reaches itself, directly or through others,
    // and inlining it would never end. The answer is the position of the call, which serves as the
    // error code.
    if (!FLib || Indice >= FLib->Functions().GetCount() ||
        std::find(FEnCurso.begin(), FEnCurso.end(), Indice) != FEnCurso.end() ||
        FEnCurso.size() >= kCadenaMaximaFunciones)
        return Llamada;
    if (FAnalisis.empty()) {
        FAnalisis.assign(static_cast<size_t>(FLib->Functions().GetCount()), kSinAnalizar);
        FPostfijos.resize(FAnalisis.size());
    }
    const auto i = static_cast<size_t>(Indice);
    if (FAnalisis[i] == kSinAnalizar) {
        TInternalExprArray items, preparado;
        // No name list is passed, so a library source cannot add entries to the formula's
        // NameList. The result is kept even when it is a failure, and later calls fail without
        // parsing again.
        FAnalisis[i] = Parse(FLib->Functions().Sources(Indice), items, FLib, nullptr);
        if (FAnalisis[i] == 0) {
            PrepararPostfijo(items, preparado);
            ConvertirAPostfijo(preparado, FPostfijos[i]);
        }
    }
    if (FAnalisis[i] != 0)
        return Llamada;
    const TInternalExprArray& postfijo = FPostfijos[i];
    // The arguments are the top NumArgs values. With depth 3 and 2 arguments, base is 1, so %0 is
    // copied from slot 1 and %1 from slot 2.
    const int base = FProfundidad - NumArgs;
    FEnCurso.push_back(Indice);
    const int codigo = Generar(postfijo, {base, NumArgs, Llamada});
    FEnCurso.pop_back();
    // Only the internal error passes through unchanged; any other failure is reported at the call
    // in the outer text.
    if (codigo != 0)
        return codigo == fcErrorInterno ? codigo : Llamada;
    // Moves the result down over the arguments. Continuing with base 1 and 2 arguments, the body
    // leaves its result in slot 3; it goes to slot 1 and the depth becomes 2.
    if (NumArgs > 0) {
        Emitir(opReducir, NumArgs);
        FProfundidad -= NumArgs;
    }
    return 0;
}

void TGenerador::EmitirInterna(int Funcion, int NumArgs)
{
    const auto op = static_cast<uint8_t>(kOpInterna + Funcion);
    switch (Funcion) {
    case fiPOW:
        Emitir(opPotencia);
        break;
    // These four take any number of arguments, so the count travels in the instruction; the others
    // are emitted without it.
    case fiMIN:
    case fiMAX:
    case fiSUM:
    case fiPROD:
        Emitir(op, NumArgs);
        break;
    default:
        Emitir(op);
        break;
    }
    FProfundidad -= NumArgs - 1;
}

} // namespace

struct TCustomFormula::TTrabajo {
    TInternalExprArray Items, Preparado, Postfijo;
    TProgramaFC Programa;
    std::vector<std::string> Nombres;
};

TCustomFormula::TCustomFormula() : TCustomFormula(0) {}

TCustomFormula::TCustomFormula(int Options)
    : FOptions(Options), FLongitudMaxima(kLongitudMaximaExpandida),
      FTrabajo(std::make_unique<TTrabajo>())
{
    // The hand-made program for the initial source "1": it can run before anything is compiled,
    // and FCompilaciones stays 0.
    FCode = {{opConstante, 0, 0}, {opRetorno, 0, 0}};
    FConst = {1.0};
    FPila.resize(1);
}

TCustomFormula::~TCustomFormula()
{
    if (FLib)
        FLib->Desvincular(this);
}

int TCustomFormula::NewFunction(const std::string& S)
{
    // A run reads FCode, FConst and FPila in place, so replacing them from a handler would pull
    // the program from under it.
    Asegurar(!FEjecutando, "Error Programacion: formula compilada mientras se ejecuta");
    ++FCompilaciones;
    if (!FTrabajo)
        FTrabajo = std::make_unique<TTrabajo>();
    TTrabajo& t = *FTrabajo;
    TProgramaFC& p = t.Programa;
    p.Limpiar();
    try {
        if (const int codigo =
                Parse(S, t.Items, FLib, FUnknownNames ? &t.Nombres : nullptr, FLongitudMaxima))
            return codigo;
        if (!FUnknownNames)
            t.Nombres.clear();
        PrepararPostfijo(t.Items, t.Preparado);
        ConvertirAPostfijo(t.Preparado, t.Postfijo);
        int args = 0;
        // Counts only the %n of the formula itself, before inlining; those of library functions
        // refer to their own calls. A text using %0 and %3 gives 4.
        for (const TInternalExprItem& it : t.Items)
            if (it.Elem == 'a')
                args = std::max(args, it.ID + 1);
        TGenerador generador(FLib, p);
        if (const int codigo = generador.Generar(t.Postfijo, {-1, 0, 0}))
            return codigo;
        if (generador.Profundidad() != 1)
            return fcErrorInterno;
        p.Codigo.push_back({opRetorno, 0, 0});
        // Grown before the swaps, so running out of memory here leaves the previous program
        // installed. The swaps then hand the old vectors to the work buffers for reuse.
        FPila.resize(static_cast<size_t>(std::max(p.Profundidad, 1)));
        FCode.swap(p.Codigo);
        FConst.swap(p.Constantes);
        FNameList.swap(t.Nombres);
        FArgs = args;
        FSource = S;
    } catch (const std::bad_alloc&) {
        return fcErrorInterno;
    }
    return 0;
}

void TCustomFormula::SoltarTrabajo()
{
    FTrabajo.reset();
}

void TCustomFormula::Recompile()
{
    try {
        // The error code is raised inside the try so that it takes the same way out as an
        // exception: "1" is installed first, then the original error goes on to the caller.
        if (const int codigo = NewFunction(FSource))
            LanzarEFCError(codigo);
    } catch (...) {
        (void)NewFunction("1");
        throw;
    }
}

void TCustomFormula::SetSource(const std::string& Value)
{
    // The same text is not compiled again even if the library has changed since; Recompile does
    // that.
    if (Value == FSource)
        return;
    if (const int codigo = NewFunction(Value))
        LanzarEFCError(codigo);
}

void TCustomFormula::SetUnknownNames(bool Value)
{
    if (Value == FUnknownNames)
        return;
    // The new value stays even if Recompile raises and leaves the formula as "1".
    FUnknownNames = Value;
    // The program made at creation ("1" never compiled) names nothing: it stays as it is.
    if (FCompilaciones > 0)
        Recompile();
}

void TCustomFormula::SetLib(TFormulaLib* Value)
{
    if (Value == FLib)
        return;
    if (FLib)
        FLib->Desvincular(this);
    FLib = Value;
    if (FLib)
        FLib->Vincular(this);
}

void TCustomFormula::FalloArgumentos() const
{
    LanzarEFCError(fcErrorInterno);
}

double TCustomFormula::LlamarVariable(int32_t Nombre) const
{
    if (!FOnVariable)
        LanzarEFCError(fcVariableDesconocida);
    return FOnVariable(FNameList[static_cast<size_t>(Nombre)]);
}

double TCustomFormula::LlamarFuncion(int32_t Nombre, std::span<const double> X) const
{
    if (!FOnFunction)
        LanzarEFCError(fcFuncionDesconocida);
    return FOnFunction(FNameList[static_cast<size_t>(Nombre)], X);
}

double TCustomFormula::Ejecutar(std::span<const double> X)
{
    if (X.size() < static_cast<size_t>(FArgs)) [[unlikely]]
        FalloArgumentos();
    // FPila holds the outer run's unfinished values, including the arguments the handler is
    // reading. The inner run leaves the flag alone, so it stays set until the outer one ends.
    if (FEjecutando) { // a handler runs the formula again: it gets a stack of its own
        std::vector<double> pila(FPila.size());
        return Correr(X, pila.data());
    }
    // Clears the flag in the destructor, so an exception from a handler or from the arithmetic
    // cannot leave the formula marked as running.
    struct TMarca {
        bool& Ejecutando;
        explicit TMarca(bool& E) : Ejecutando(E) { Ejecutando = true; }
        ~TMarca() { Ejecutando = false; }
    } marca(FEjecutando);
    return Correr(X, FPila.data());
}

double TCustomFormula::EjecutarSobre(std::span<const double> X, double* Pila) const
{
    if (X.size() < static_cast<size_t>(FArgs)) [[unlikely]]
        FalloArgumentos();
    return Correr(X, Pila);
}

double TCustomFormula::Correr(std::span<const double> X, double* Pila) const
{
    const double* const k = FConst.data();
    const double* const x = X.data();
    double* s = Pila; // the next free slot; the top is s[-1]
    // The loop has no limit of its own: it ends at the opRetorno that closes every installed
    // program.
    for (const TInstruccionFC* ip = FCode.data();; ++ip) {
        switch (ip->Op) {
        case opRetorno:
            // Constants, arguments and handler results are pushed unchecked, so a program such as
            // "%0" alone has its value checked only here.
            return Comprobado(s[-1]);
        case opConstante:
            *s++ = k[ip->A];
            break;
        case opArgumento:
            *s++ = x[ip->A];
            break;
        // The slot counts from the bottom of the stack, not from s, so it stays right however many
        // values the inlined body has pushed.
        case opCopia:
            *s = Pila[ip->A];
            ++s;
            break;
        case opVariable:
            *s++ = LlamarVariable(ip->A);
            break;
        // The handler reads its arguments directly from the stack and its result overwrites the
        // first one. With B = 3, s ends two slots lower.
        case opFuncion: {
            double* args = s - ip->B;
            *args = LlamarFuncion(ip->A, std::span<const double>(args, ip->B));
            s = args + 1;
            break;
        }
        case opReducir:
            s[-1 - ip->A] = s[-1];
            s -= ip->A;
            break;
        case opSumar:
            --s;
            s[-1] = Comprobado(s[-1] + s[0]);
            break;
        case opRestar:
            --s;
            s[-1] = Comprobado(s[-1] - s[0]);
            break;
        case opMultiplicar:
            --s;
            s[-1] = Comprobado(s[-1] * s[0]);
            break;
        case opDividir:
            --s;
            s[-1] = Dividir(s[-1], s[0]);
            break;
        case opPotencia:
            --s;
            s[-1] = Potencia(s[-1], s[0]);
            break;
        case opMayor:
        case opMenor:
        case opMayorIgual:
        case opMenorIgual:
        case opIgual:
        case opDistinto:
            --s;
            s[-1] = Comparar(ip->Op, s[-1], s[0]);
            break;
        // The generator emits no other opcodes than the built-in functions', numbered from
        // kOpInterna.
        default:
            OperacionInterna(ip->Op, ip->A, s);
            break;
        }
    }
}

TFormulaCompilerE::TFormulaCompilerE() : TCustomFormula(802) {}
