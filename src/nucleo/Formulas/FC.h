#pragma once

// Compiled formulas: a formula text is compiled once into a linear stack program and then run
// any number of times over an argument array.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TFormulaLib;

/// Resolves an unknown function while a formula runs: its name and its arguments in source
/// order.
using TFunctionEvent =
    std::function<double(const std::string& FuncName, std::span<const double> X)>;
/// Resolves an unknown variable while a formula runs.
using TVariableEvent = std::function<double(const std::string& VarName)>;

/// One instruction of a compiled program.
struct TInstruccionFC {
    uint8_t Op;
    int32_t A;
    int32_t B;
};

/// Owns one compiled formula: its source, program, constants and the names left to run time.
/// Used by one thread at a time.
class TCustomFormula {
public:
    TCustomFormula();
    virtual ~TCustomFormula();
    TCustomFormula(const TCustomFormula&) = delete;
    TCustomFormula& operator=(const TCustomFormula&) = delete;

    /// Compiles S; on success (0) installs it and Source becomes S; otherwise answers the
    /// result code and the previous program stays. A library function that cannot be inlined
    /// (it reaches itself, or its source no longer parses) is a syntax error at its call; a
    /// program beyond 2^20 instructions is -1. Must not be called while the formula runs.
    int NewFunction(const std::string& S);
    /// Compiles Source again. On failure the formula becomes "1" and EFCError is raised.
    void Recompile();

    const std::string& Source() const { return FSource; }
    /// Compiles Value unless it equals Source; raises EFCError when it does not compile.
    void SetSource(const std::string& Value);
    bool UnknownNames() const { return FUnknownNames; }
    /// Recompiles when the value changes (raising as Recompile does).
    void SetUnknownNames(bool Value);
    /// Longer texts (after alias expansion) do not compile (-1); by default
    /// kLongitudMaximaExpandida. Takes effect at the next compilation.
    void SetLongitudMaxima(size_t Value) { FLongitudMaxima = Value; }
    TFormulaLib* Lib() const { return FLib; }
    /// Binds the library whose aliases and functions later compilations use (not owned).
    void SetLib(TFormulaLib* Value);
    /// The largest n of "%n" in the source after alias expansion, plus 1.
    int Args() const { return FArgs; }
    int Options() const { return FOptions; }
    /// The unknown names of the program, one per occurrence, in order.
    const std::vector<std::string>& NameList() const { return FNameList; }
    const TFunctionEvent& OnFunction() const { return FOnFunction; }
    void SetOnFunction(TFunctionEvent Value) { FOnFunction = std::move(Value); }
    const TVariableEvent& OnVariable() const { return FOnVariable; }
    void SetOnVariable(TVariableEvent Value) { FOnVariable = std::move(Value); }
    /// How many times NewFunction has compiled a text, successfully or not, since creation:
    /// tells whether setting the same source again was free.
    int64_t Compilaciones() const { return FCompilaciones; }
    /// Frees the buffers kept for the next compilation, for a formula compiled once and then
    /// only run; a later compilation makes them again.
    void SoltarTrabajo();
    /// The program as Ejecutar runs it (instructions of FCAritmetica.h), its constants and the
    /// depth of value stack it needs: for whoever runs the same program over other operands.
    const std::vector<TInstruccionFC>& Codigo() const { return FCode; }
    const std::vector<double>& Constantes() const { return FConst; }
    size_t ProfundidadPila() const { return FPila.size(); }
    /// Runs the program over X as Ejecutar does, with Pila (ProfundidadPila() values at least)
    /// for its value stack, writing nothing of its own: threads may run it at once. For a
    /// program that calls no handler (NameList empty).
    double EjecutarSobre(std::span<const double> X, double* Pila) const;

protected:
    explicit TCustomFormula(int Options);
    /// Runs the program over X. Raises EFCError -1 when X holds fewer than Args() values, -5
    /// or -6 for an unknown name without handler, EMathError for arithmetic without a result,
    /// and whatever a handler raises. Never answers a NaN or an infinity.
    double Ejecutar(std::span<const double> X);

private:
    friend class TFormulaLib;
    struct TTrabajo;
    double Correr(std::span<const double> X, double* Pila) const;
    [[noreturn]] void FalloArgumentos() const;
    double LlamarVariable(int32_t Nombre) const;
    double LlamarFuncion(int32_t Nombre, std::span<const double> X) const;

    std::string FSource = "1";
    std::vector<TInstruccionFC> FCode;
    std::vector<double> FConst;
    int FOptions = 0;
    TFormulaLib* FLib = nullptr;
    bool FUnknownNames = false;
    std::vector<std::string> FNameList;
    TFunctionEvent FOnFunction;
    TVariableEvent FOnVariable;

    int FArgs = 0;
    size_t FLongitudMaxima;
    std::vector<double> FPila; // the value stack, as deep as the program needs
    bool FEjecutando = false;
    int64_t FCompilaciones = 0;
    std::unique_ptr<TTrabajo> FTrabajo; // compiler buffers kept between compilations
};

/// The compiled formula the system uses: F runs the program.
class TFormulaCompilerE : public TCustomFormula {
public:
    TFormulaCompilerE();
    /// Runs the compiled program with X as %0, %1, ...; failures as Ejecutar.
    double F(std::span<const double> X) { return Ejecutar(X); }
};
