#pragma once

// The formula evaluator: every equation of a model, its feeders' values already written into
// the text, is computed here. Higher-level calls (AND, OR, IF, the delays, user library
// functions) are rewritten into values or plain sub-expressions first; what remains is compiled
// and run with the reserved variables as arguments.

#include "Formulas/FC.h"
#include "Formulas/FCLib.h"
#include "Formulas/UFunciones.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class TEvaluador;
class TFormasCompiladas;

/// Answers the definition text rewritten (the delay sums replaced).
using TFuncionSumaRetardo = std::function<std::string(const std::string& Definicion)>;
using TEventoEvaluador = std::function<void(TEvaluador& Sender)>;

/// Rewritten calls nested deeper than this inside one another make the equation fail.
constexpr int kAnidamientoMaximoLlamadas = 100;

/// How the evaluation elements of an evaluator compute their equations. Compiled: each
/// component's equation is compiled once per preparation with its feeders as argument slots,
/// and every step runs it over their current values. Reproduction: the same, with each value
/// rounded to 15 significant digits as writing it into the text would; the results are then
/// the textual path's to the bit. Textual: the values are written into the text at every step
/// and the text is rewritten, compiled and run (the reference).
enum TModoEvaluacion : uint8_t { meCompilado, meReproduccion, meTextual };

/// Computes equation texts. Used by one thread at a time; evaluators on different threads share
/// no mutable state (random draws come from the calling thread's generator).
class TEvaluador {
public:
    TEvaluador();
    ~TEvaluador();
    TEvaluador(const TEvaluador&) = delete;
    TEvaluador& operator=(const TEvaluador&) = delete;

    /// Rewrites the text's AND, OR, IF, RETARDO, SUMARETARDO, RETARDOMAT and user library calls
    /// and computes the result. False, with Resultado 0, when a call cannot be rewritten, a name
    /// or function is unknown, the text does not compile or the arithmetic has no result.
    bool ResolverEcuacion(const std::string& Definicion, double& Resultado);
    /// Computes a text whose calls are already rewritten; failures as ResolverEcuacion. A text
    /// holding the error marker or a call of IF fails.
    bool EvaluarExpresion(const std::string& cadena, double& Resultado);

    /// Raised when an evaluation fails by the error marker, a syntax error, a math error or an
    /// error of the compiler; not for an unknown name or function.
    const TEventoEvaluador& OnErrorEvaluacion() const { return FOnErrorEvaluacion; }
    void SetOnErrorEvaluacion(TEventoEvaluador Value) { FOnErrorEvaluacion = std::move(Value); }
    const TFuncionSumaRetardo& OnSumaRetardo() const { return FOnSumaRetardo; }
    void SetOnSumaRetardo(TFuncionSumaRetardo Value) { FOnSumaRetardo = std::move(Value); }
    /// Read by the evaluation elements at each evaluation; meCompilado when created.
    TModoEvaluacion ModoEvaluacion() const { return FModoEvaluacion; }
    void SetModoEvaluacion(TModoEvaluacion Value) { FModoEvaluacion = Value; }
    /// Where the equations compiled from now on look for forms compiled already by the engines
    /// of the same analysis (borrowed; nullptr: each compiles its own).
    TFormasCompiladas* FormasCompartidas() const { return FFormasCompartidas; }
    void SetFormasCompartidas(TFormasCompiladas* Value) { FFormasCompartidas = Value; }
    /// The installed user functions, taken from the registry again only once it moved since
    /// this evaluator last took them: the equations of one preparation, compiled side by side
    /// with other engines', do not each wait for the registry's lock. Version: the version they
    /// were installed at. On the thread the evaluator works on.
    const TRegistroFunciones& RegistroVigente(uint64_t& Version) const;
    const TRegistroFunciones& RegistroVigente() const;

    /// Whether a call of Nombre (any case) with Aridad arguments is one of the evaluator's
    /// functions and draws nothing at random: its value depends on its arguments alone.
    static bool FuncionSinAzar(const std::string& Nombre, size_t Aridad);

    /// Set while a formula runs when a name or function could not be resolved.
    bool ErrorEvaluacion = false;
    // The values of T, DT, VINICIAL, VFINAL and NITERACION, set by the owner before each run.
    double VT = 1;
    double VDT = 1;
    double VINICIAL = 0;
    double VFINAL = 100;
    int32_t VNI = 0;

private:
    // The compiled path rewrites the same calls once and computes with these handlers.
    friend class TEvaluacionCompilada;
    friend class TPlanEvaluacion;
    enum class TClaseLlamada { And, Or, If, Retardo, SumaRetardo, RetardoMat, Usuario };
    struct TFuncionInterna {
        TEFuncion Funcion;
        TClaseLlamada Clase;
    };

    /// False, with Texto the error marker, when a call fails to rewrite.
    bool ExpandirFunciones(std::string& Texto);
    bool ExpandirFuncion(std::string& Texto, const TEFuncion& Funcion, TClaseLlamada Clase);
    /// The text that replaces one call; false when the call fails.
    bool ReemplazoDeLlamada(const TEFuncion& Funcion, TClaseLlamada Clase,
                            std::vector<std::string>& Argumentos, std::string& Reemplazo);
    bool ValorDeArgumento(std::string& Argumento, double& Valor);
    void FallaEvaluacion();

    double ValorDeVariable(const std::string& Nombre);
    double ValorDeFuncion(const std::string& Nombre, std::span<const double> X);

    // The library outlives the compiler bound to it.
    TFormulaLib FCLibreria;
    TFormulaCompilerE FCEvaluador;
    TEventoEvaluador FOnErrorEvaluacion;
    std::vector<TFuncionInterna> ListaFuncionesInternas;
    TFuncionSumaRetardo FOnSumaRetardo;
    // The user functions of the registry as it stood when last taken (RegistroVigente), and
    // the version it was installed at; holding it keeps their libraries loaded while they may
    // be called.
    mutable uint64_t FVersionRegistro = 0;
    mutable TRegistroFunciones FRegistro;
    int FAnidamiento = 0; // ExpandirFunciones calls open
    TModoEvaluacion FModoEvaluacion = meCompilado;
    TFormasCompiladas* FFormasCompartidas = nullptr;
};
