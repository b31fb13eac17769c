/*
 * Defines the fuzzy operators (norms, conorms, implications, complement, aggregations) as formula
 * texts in tables and computes them by two routes. A table operator also has a C++ function, used
 * for single values and for batches; any other formula is rewritten with its numbers and solved by
 * the evaluator. An evaluator must be set before a formula is defined, because each definition is
 * tried once. The calcular and CalcularLote methods then require that ready state and the right
 * number of operands.
 */
#include "Fis/UOperadoresFIS.h"

#include "Comunes/UUtilidades.h"
#include "Formulas/UEvaluador.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// A row's position is the numeric value of its enumerator: setOperador and getDefinicion index the
// tables with it, and BuscarNombre returns it to be cast back. Reordering rows therefore means
// reordering the enumeration and the matching kDirectas array too.
struct TFilaOperador {
    const char* Formula;
    const char* Nombre;
};

constexpr std::array<TFilaOperador, kNumTNormas> kTNormas{{
    {"MIN(Ua,Ub)", "Minimo"},
    {"(Ua*Ub)", "Podructo"},
    {"MAX(0,(Ua)+(Ub)-1)", "TN_Maximo"},
}};
constexpr std::array<TFilaOperador, kNumTCoNormas> kTCoNormas{{
    {"MAX(Ua,Ub)", "TCN_Maximo"},
    {"((Ua)+(Ub)-(Ua*Ub))", "TCN_Suma"},
    {"MIN(1,(Ua)+(Ub))", "TCN_Minimo"},
}};
// The hexadecimal escape in the third name ends before the t, which is not a hexadecimal digit.
// The last formula does not compute when both operands are 0, since 0<0 is false and the division
// is by zero.
constexpr std::array<TFilaOperador, kNumImplicaciones> kImplicaciones{{
    {"MIN(Ua,Ub)", "Minimo"},
    {"(Ua*Ub)", "Producto Algebraico"},
    {"MIN(1,1-(Ua)+(Ub))", "Regla Ar\xEDtmetica"},
    {"MAX(MIN(Ua,Ub),1-(Ua))", "Regla Max-Min"},
    {"MAX(1-(Ua),Ub)", "Regla Booleana"},
    {"IF(Ua<Ub,1,(Ub)/(Ua))", "Regla conguen"},
}};
constexpr std::array<TFilaOperador, kNumComplementos> kComplementos{{
    {"(1-(Ua))", "Estandar"},
}};
// The last sum has no upper bound: 0.7 and 0.6 give 1.3, where the row above it gives 1.
constexpr std::array<TFilaOperador, kNumAgregaciones> kAgregaciones{{
    {"MAX(Ua,Ub)", "TCN_Maximo"},
    {"((Ua)+(Ub)-(Ua*Ub))", "TCN_Suma"},
    {"MIN(1,(Ua)+(Ub))", "TCN_Minimo"},
    {"Ua+Ub", "Suma_Aritmetica"},
}};

// The number of names fixed here is what later decides between the one-operand and the two-operand
// calculations.
const Arrayofstring kDosOperandos{"Ua", "Ub"};
const Arrayofstring kUnOperando{"Ua"};

// Changes a to z only and leaves other bytes as they are, whatever the locale, so accented letters
// in a name must match exactly.
char Mayuscula(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Mayusculas(std::string t)
{
    std::transform(t.begin(), t.end(), t.begin(), Mayuscula);
    return t;
}

/// The formula with its operands written in at once, so that an operand text holding the
/// letters "Ua" or "Ub" is not itself rewritten.
std::string EscribirOperandos(const std::string& Formula, const std::string& a,
                              const std::string& b)
{
    // One pass over the formula, never over the inserted texts. "(Ua*Ub)" with a = "Ub1" and b =
    // "2" gives "(Ub1*2)"; replacing one name after the other would give "(21*2)".
    std::string r;
    for (size_t i = 0; i < Formula.size(); ++i) {
        if (i + 1 < Formula.size() && Mayuscula(Formula[i]) == 'U') {
            const char s = Mayuscula(Formula[i + 1]);
            if (s == 'A' || s == 'B') {
                r += s == 'A' ? a : b;
                ++i;
                continue;
            }
        }
        r += Formula[i];
    }
    return r;
}

template <size_t N>
int BuscarNombre(const std::array<TFilaOperador, N>& Tabla, const std::string& Nombre,
                 const char* Error)
{
    // Raises TErrorFis for an unknown name, so a returned index is within the table. The loop runs
    // to the end, which means that of two equal names the later row would be taken.
    int r = -1;
    const std::string buscado = Mayusculas(Nombre);
    for (size_t i = 0; i < N; ++i)
        if (Mayusculas(Tabla[i].Nombre) == buscado)
            r = static_cast<int>(i);
    if (r < 0)
        throw TErrorFis(std::string("poner error:") + Error);
    return r;
}

// Keeps the table order, so position i in the list is the enumerator with value i.
template <size_t N>
std::vector<std::string> Nombres(const std::array<TFilaOperador, N>& Tabla)
{
    std::vector<std::string> r;
    for (const TFilaOperador& f : Tabla)
        r.emplace_back(f.Nombre);
    return r;
}

} // namespace

// TOperador --------------------------------------------------------------------------------------

std::string TOperador::getDefinicionOperador(const std::string& Definicion,
                                             const Arrayofstring& Variables,
                                             const Arrayofstring& Valores)
{
    // An empty Valores is allowed and asks for a trial text, in which each variable gets its own
    // random test number. Otherwise there must be exactly one value for each variable.
    if (Variables.empty() || (!Valores.empty() && Valores.size() != Variables.size()))
        throw TErrorFis(1039);
    std::string r = Definicion;
    for (size_t i = 0; i < Variables.size(); ++i)
        r = ReemplazarTexto(r, Variables[i],
                            Valores.empty() ? NumeroATexto(ValorAleatorioPrueba()) : Valores[i]);
    return r;
}

void TOperador::setDefinicionOperador(const std::string& Definicion,
                                      const Arrayofstring& Variables)
{
    // Cleared first, so that a definition that fails leaves the operator not ready, even if an
    // earlier one had worked.
    FListo = false;
    if (!FEvaluador)
        throw TErrorFis(1067);
    // The trial only shows that the formula computes; its result is dropped. What is stored below
    // is the text with its variable names, which calcular fills in anew on each call.
    double r = 0.0;
    if (!FEvaluador->ResolverEcuacion(getDefinicionOperador(Definicion, Variables, {}), r))
        throw TErrorFis(1039);
    FListo = true;
    FDefinicionOperador = Definicion;
    FParametros = Variables;
}

bool TOperador::calcular(const ArrayOfExtended& A, double& Resultado)
{
    if (!EstaListo())
        throw TErrorFis(1066);
    if (A.size() != FParametros.size())
        throw TErrorFis(1062);
    // Each value is written in parentheses, which keeps signs apart from the formula's own: Ua+Ub
    // with 1 and -2 becomes (1)+(-2).
    return FEvaluador->ResolverEcuacion(SustituirValores(FDefinicionOperador, FParametros, A),
                                        Resultado);
}

// Boolean operands have no calculation at this level: false reports that, and the output is left
// untouched.
bool TOperador::calcular(const ArrayOfBoolean&, bool&)
{
    return false;
}

// TOperadorFIS -----------------------------------------------------------------------------------

void TOperadorFIS::setDefinicionOperador(const std::string& Definicion,
                                         const Arrayofstring& Variables)
{
    // Done before the base call so that a formula of the caller's own goes to the evaluator and no
    // function of an earlier operator stays attached to it, even if the definition raises an
    // error.
    FDirecta = TFormula::Otra;
    TOperador::setDefinicionOperador(Definicion, Variables);
}

// The order matters: setDefinicionOperador resets FDirecta, so the direct function is attached
// afterwards. The formula text is still tried by the evaluator, although later calculations skip
// it.
void TOperadorFIS::Fijar(const char* Formula, bool DosOperandos, TFormula Directa)
{
    setDefinicionOperador(Formula, DosOperandos ? kDosOperandos : kUnOperando);
    FDirecta = Directa;
}

// The entries follow the rows of kTNormas. The remainder keeps the index inside the array for any
// value; setOperador needs this because C++ may evaluate this argument before the at() call that
// rejects a value out of range.
TOperadorFIS::TFormula TOperadorFIS::Directa(TipoT_Norma Operador)
{
    static constexpr TFormula kDirectas[] = {TFormula::Minimo, TFormula::Producto,
                                             TFormula::DiferenciaAcotada};
    return kDirectas[static_cast<size_t>(Operador) % std::size(kDirectas)];
}

TOperadorFIS::TFormula TOperadorFIS::Directa(TipoT_CoNorma Operador)
{
    static constexpr TFormula kDirectas[] = {TFormula::Maximo, TFormula::SumaProbabilistica,
                                             TFormula::SumaAcotada};
    return kDirectas[static_cast<size_t>(Operador) % std::size(kDirectas)];
}

// Same order as kImplicaciones: value 5, for example, pairs ReglaCoguen with the IF formula. A new
// row needs an entry here as well, or the remainder would wrap it to the first function.
TOperadorFIS::TFormula TOperadorFIS::Directa(TipoImplicacion Operador)
{
    static constexpr TFormula kDirectas[] = {TFormula::Minimo,          TFormula::Producto,
                                             TFormula::ReglaAritmetica, TFormula::ReglaMaxMin,
                                             TFormula::ReglaBooleana,   TFormula::ReglaCoguen};
    return kDirectas[static_cast<size_t>(Operador) % std::size(kDirectas)];
}

TOperadorFIS::TFormula TOperadorFIS::Directa(TipoAgregacion Operador)
{
    static constexpr TFormula kDirectas[] = {TFormula::Maximo, TFormula::SumaProbabilistica,
                                             TFormula::SumaAcotada, TFormula::SumaAritmetica};
    return kDirectas[static_cast<size_t>(Operador) % std::size(kDirectas)];
}

// A value beyond the table raises std::out_of_range from at() before the operator is changed. The
// overloads below work alike.
void TOperadorFIS::setOperador(TipoT_Norma Operador)
{
    Fijar(kTNormas.at(static_cast<size_t>(Operador)).Formula, true, Directa(Operador));
}

void TOperadorFIS::setOperador(TipoT_CoNorma Operador)
{
    Fijar(kTCoNormas.at(static_cast<size_t>(Operador)).Formula, true, Directa(Operador));
}

void TOperadorFIS::setOperador(TipoImplicacion Operador)
{
    Fijar(kImplicaciones.at(static_cast<size_t>(Operador)).Formula, true, Directa(Operador));
}

// The complement has a single operand, so afterwards only the one-operand calcular and
// CalcularLote accept this operator.
void TOperadorFIS::setOperador(TipoComplemento Operador)
{
    Fijar(kComplementos.at(static_cast<size_t>(Operador)).Formula, false, TFormula::Complemento);
}

void TOperadorFIS::setOperador(TipoAgregacion Operador)
{
    Fijar(kAgregaciones.at(static_cast<size_t>(Operador)).Formula, true, Directa(Operador));
}

// Needs neither an evaluator nor an earlier setOperador. An enumerator out of range gives false
// here instead of an exception, and the size test must come first because Directa would wrap the
// value.
bool TOperadorFIS::Calcular(TipoT_Norma Operador, double A, double B, double& Resultado)
{
    return static_cast<size_t>(Operador) < kTNormas.size() &&
           CalcularDirecto(Directa(Operador), A, B, Resultado);
}

bool TOperadorFIS::Calcular(TipoT_CoNorma Operador, double A, double B, double& Resultado)
{
    return static_cast<size_t>(Operador) < kTCoNormas.size() &&
           CalcularDirecto(Directa(Operador), A, B, Resultado);
}

// False is also the answer where the formula has no value, such as the last implication with A and
// B both 0.
bool TOperadorFIS::Calcular(TipoImplicacion Operador, double A, double B, double& Resultado)
{
    return static_cast<size_t>(Operador) < kImplicaciones.size() &&
           CalcularDirecto(Directa(Operador), A, B, Resultado);
}

// The 0.0 only fills the second place of the common function signature; the complement ignores it.
bool TOperadorFIS::Calcular(TipoComplemento Operador, double A, double& Resultado)
{
    return static_cast<size_t>(Operador) < kComplementos.size() &&
           CalcularDirecto(TFormula::Complemento, A, 0.0, Resultado);
}

std::string TOperadorFIS::getDefinicion(TipoT_Norma t_norma, const std::string& a,
                                        const std::string& b)
{
    return EscribirOperandos(kTNormas.at(static_cast<size_t>(t_norma)).Formula, a, b);
}

std::string TOperadorFIS::getDefinicion(TipoT_CoNorma t_conorma, const std::string& a,
                                        const std::string& b)
{
    return EscribirOperandos(kTCoNormas.at(static_cast<size_t>(t_conorma)).Formula, a, b);
}

std::string TOperadorFIS::getDefinicion(TipoImplicacion implicacion, const std::string& a,
                                        const std::string& b)
{
    return EscribirOperandos(kImplicaciones.at(static_cast<size_t>(implicacion)).Formula, a, b);
}

// The formula holds no Ub, so the empty second operand is not used.
std::string TOperadorFIS::getDefinicion(TipoComplemento complemento, const std::string& a)
{
    return EscribirOperandos(kComplementos.at(static_cast<size_t>(complemento)).Formula, a, "");
}

// Accepts the names listed by NombresTNorma in any letter case; the word passed last ends the
// error text for an unknown name. The four lookups below follow the same pattern.
TipoT_Norma TOperadorFIS::ValorTipoTNorma(const std::string& Nombre)
{
    return static_cast<TipoT_Norma>(BuscarNombre(kTNormas, Nombre, "tnorma"));
}

TipoT_CoNorma TOperadorFIS::ValorTipoTCoNorma(const std::string& Nombre)
{
    return static_cast<TipoT_CoNorma>(BuscarNombre(kTCoNormas, Nombre, "tconorma"));
}

TipoImplicacion TOperadorFIS::ValorTipoImplicacion(const std::string& Nombre)
{
    return static_cast<TipoImplicacion>(BuscarNombre(kImplicaciones, Nombre, "implicacion"));
}

TipoComplemento TOperadorFIS::ValorTipoComplemento(const std::string& Nombre)
{
    return static_cast<TipoComplemento>(BuscarNombre(kComplementos, Nombre, "complemento"));
}

TipoAgregacion TOperadorFIS::ValorTipoAgregacion(const std::string& Nombre)
{
    return static_cast<TipoAgregacion>(BuscarNombre(kAgregaciones, Nombre, "Agregacion"));
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<std::string>& TOperadorFIS::NombresTNorma()
{
    static const std::vector<std::string> r = Nombres(kTNormas);
    return r;
}

const std::vector<std::string>& TOperadorFIS::NombresTCoNorma()
{
    static const std::vector<std::string> r = Nombres(kTCoNormas);
    return r;
}

const std::vector<std::string>& TOperadorFIS::NombresImplicacion()
{
    static const std::vector<std::string> r = Nombres(kImplicaciones);
    return r;
}

const std::vector<std::string>& TOperadorFIS::NombresComplemento()
{
    static const std::vector<std::string> r = Nombres(kComplementos);
    return r;
}

const std::vector<std::string>& TOperadorFIS::NombresAgregacion()
{
    static const std::vector<std::string> r = Nombres(kAgregaciones);
    return r;
}

// The table formulas as the formula language computes them: MIN, MAX and IF of the language,
// and a division by zero that does not compute (NaN here).
namespace {
namespace directas {
// Each function must give what its table formula gives, because an operator is tried through the
// text but computed through these.
double Minimo(double a, double b) { return std::min(a, b); }
double Producto(double a, double b) { return a * b; }
// 0.7 and 0.6 give 0.3; 0.3 and 0.4 would give -0.3 and are raised to 0.
double DiferenciaAcotada(double a, double b) { return std::max(0.0, a + b - 1); }
double Maximo(double a, double b) { return std::max(a, b); }
double SumaProbabilistica(double a, double b) { return a + b - a * b; }
double SumaAcotada(double a, double b) { return std::min(1.0, a + b); }
double ReglaAritmetica(double a, double b) { return std::min(1.0, 1 - a + b); }
// With a = 0.3 and b = 0.9 the minimum is 0.3 and 1 - a is 0.7, so the result is 0.7.
double ReglaMaxMin(double a, double b) { return std::max(std::min(a, b), 1 - a); }
double ReglaBooleana(double a, double b) { return std::max(1 - a, b); }
double ReglaCoguen(double a, double b)
{
    // Tested before the division, so a = 0 with b = 0.4 gives 1 and never divides. For a = 0.8 and
    // b = 0.4 the result is 0.5.
    if (a < b)
        return 1.0;
    // The NaN is the signal for no value: CalcularDirecto turns it into false and the batch loop
    // into 0.
    if (a == 0.0)
        return std::numeric_limits<double>::quiet_NaN();
    return b / a;
}
double Complemento(double a, double) { return 1 - a; }
double SumaAritmetica(double a, double b) { return a + b; }
} // namespace directas

using TFuncionDirecta = double (*)(double, double);

// The value where both operands and the result are finite, 0 otherwise: calcular's.
template <TFuncionDirecta F>
void LoteDirecto(const double* A, const double* B, double BFijo, double* R, size_t n)
{
    // A null B means that BFijo is the second operand of every element. Both operands are read
    // before R[k] is written, so R may be the same array as A or B.
    for (size_t k = 0; k < n; ++k) {
        const double a = A[k];
        const double b = B ? B[k] : BFijo;
        double r = 0.0;
        // Testing the result alone would not do, since min(0.5, infinity) is a finite 0.5.
        if (std::isfinite(a) && std::isfinite(b)) {
            const double v = F(a, b);
            if (std::isfinite(v))
                r = v;
        }
        R[k] = r;
    }
}
} // namespace

// Resultado is written only on success; a formula without a direct function and a result that is
// not finite both give false. The batch route uses the same functions, so both routes agree on
// finite operands.
bool TOperadorFIS::CalcularDirecto(TFormula Formula, double a, double b, double& Resultado)
{
    double r = 0.0;
    switch (Formula) {
    case TFormula::Minimo:
        r = directas::Minimo(a, b);
        break;
    case TFormula::Producto:
        r = directas::Producto(a, b);
        break;
    case TFormula::DiferenciaAcotada:
        r = directas::DiferenciaAcotada(a, b);
        break;
    case TFormula::Maximo:
        r = directas::Maximo(a, b);
        break;
    case TFormula::SumaProbabilistica:
        r = directas::SumaProbabilistica(a, b);
        break;
    case TFormula::SumaAcotada:
        r = directas::SumaAcotada(a, b);
        break;
    case TFormula::ReglaAritmetica:
        r = directas::ReglaAritmetica(a, b);
        break;
    case TFormula::ReglaMaxMin:
        r = directas::ReglaMaxMin(a, b);
        break;
    case TFormula::ReglaBooleana:
        r = directas::ReglaBooleana(a, b);
        break;
    case TFormula::ReglaCoguen:
        r = directas::ReglaCoguen(a, b);
        break;
    case TFormula::Complemento:
        r = directas::Complemento(a, b);
        break;
    case TFormula::SumaAritmetica:
        r = directas::SumaAritmetica(a, b);
        break;
    case TFormula::Otra:
        return false;
    }
    if (!std::isfinite(r))
        return false;
    Resultado = r;
    return true;
}

void TOperadorFIS::LoteDirecto(TFormula Formula, const double* A, const double* B, double BFijo,
                               double* R, size_t n)
{
    // The formula is chosen once for the whole batch, and each case runs a loop compiled for its
    // function. The leading :: is needed because this member hides the template of the same name.
    switch (Formula) {
    case TFormula::Minimo:
        return ::LoteDirecto<directas::Minimo>(A, B, BFijo, R, n);
    case TFormula::Producto:
        return ::LoteDirecto<directas::Producto>(A, B, BFijo, R, n);
    case TFormula::DiferenciaAcotada:
        return ::LoteDirecto<directas::DiferenciaAcotada>(A, B, BFijo, R, n);
    case TFormula::Maximo:
        return ::LoteDirecto<directas::Maximo>(A, B, BFijo, R, n);
    case TFormula::SumaProbabilistica:
        return ::LoteDirecto<directas::SumaProbabilistica>(A, B, BFijo, R, n);
    case TFormula::SumaAcotada:
        return ::LoteDirecto<directas::SumaAcotada>(A, B, BFijo, R, n);
    case TFormula::ReglaAritmetica:
        return ::LoteDirecto<directas::ReglaAritmetica>(A, B, BFijo, R, n);
    case TFormula::ReglaMaxMin:
        return ::LoteDirecto<directas::ReglaMaxMin>(A, B, BFijo, R, n);
    case TFormula::ReglaBooleana:
        return ::LoteDirecto<directas::ReglaBooleana>(A, B, BFijo, R, n);
    case TFormula::ReglaCoguen:
        return ::LoteDirecto<directas::ReglaCoguen>(A, B, BFijo, R, n);
    case TFormula::Complemento:
        return ::LoteDirecto<directas::Complemento>(A, B, BFijo, R, n);
    case TFormula::SumaAritmetica:
        return ::LoteDirecto<directas::SumaAritmetica>(A, B, BFijo, R, n);
    // Nothing is written to R here, so callers must send such formulas through the evaluator
    // instead.
    case TFormula::Otra:
        break;
    }
}

double TOperadorFIS::calcular(double A, double B)
{
    if (!EstaListo())
        throw TErrorFis(1066);
    if (Parametros().size() != 2)
        throw TErrorFis(1062);
    // Starts at 0 so that, on the direct route, operands that are not finite or a formula without
    // a value give 0 and not an error.
    double r = 0.0;
    if (FDirecta == TFormula::Otra)
        (void)TOperador::calcular(ArrayOfExtended{A, B}, r);
    else if (std::isfinite(A) && std::isfinite(B))
        (void)CalcularDirecto(FDirecta, A, B, r);
    return r;
}

double TOperadorFIS::calcular(double A)
{
    if (!EstaListo())
        throw TErrorFis(1066);
    if (Parametros().size() != 1)
        throw TErrorFis(1062);
    double r = 0.0;
    if (FDirecta == TFormula::Otra)
        (void)TOperador::calcular(ArrayOfExtended{A}, r);
    else if (std::isfinite(A))
        (void)CalcularDirecto(FDirecta, A, 0.0, r);
    return r;
}

void TOperadorFIS::CalcularLote(const double* A, const double* B, double BFijo, double* R,
                                size_t n)
{
    // Checked once for the batch, and before any element is written, so an error raised here
    // leaves R unchanged. It also applies when n is 0.
    if (!EstaListo())
        throw TErrorFis(1066);
    if (Parametros().size() != 2)
        throw TErrorFis(1062);
    if (FDirecta != TFormula::Otra)
        return LoteDirecto(FDirecta, A, B, BFijo, R, n);
    // Without a direct function each element has its own formula text written and solved, which is
    // far slower than the loop above.
    for (size_t k = 0; k < n; ++k) {
        const double a = A[k];
        const double b = B ? B[k] : BFijo;
        double r = 0.0;
        (void)TOperador::calcular(ArrayOfExtended{a, b}, r);
        R[k] = r;
    }
}

void TOperadorFIS::CalcularLote(const double* A, double* R, size_t n)
{
    if (!EstaListo())
        throw TErrorFis(1066);
    if (Parametros().size() != 1)
        throw TErrorFis(1062);
    // The null B and the 0.0 supply a second operand that the complement does not use.
    if (FDirecta != TFormula::Otra)
        return LoteDirecto(FDirecta, A, nullptr, 0.0, R, n);
    for (size_t k = 0; k < n; ++k) {
        double r = 0.0;
        (void)TOperador::calcular(ArrayOfExtended{A[k]}, r);
        R[k] = r;
    }
}

// TOperadoresFIS ---------------------------------------------------------------------------------

void TOperadoresFIS::Preparar(TipoT_Norma tnorma, TipoT_CoNorma tconorma,
                              TipoImplicacion implicacion, TipoComplemento complemento,
                              TipoAgregacion agregacion, TEvaluador* Evaluador)
{
    // Stays false until all five operators are set, so an exception halfway does not leave the
    // group marked as ready.
    FListo = false;
    // This must come before the setOperador calls, since each of them tries its formula and raises
    // 1067 when there is no evaluator. All five share the one passed in.
    for (TOperadorFIS* o : {&FTNorma, &FTConorma, &FImplicacion, &FComplemento, &FAgregacion})
        o->SetEvaluador(Evaluador);
    FTNorma.setOperador(tnorma);
    FTConorma.setOperador(tconorma);
    FImplicacion.setOperador(implicacion);
    FComplemento.setOperador(complemento);
    FAgregacion.setOperador(agregacion);
    FListo = true;
}
