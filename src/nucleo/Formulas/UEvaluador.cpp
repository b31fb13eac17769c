/*
 * Computes an equation in two stages. ExpandirFunciones first rewrites the text, replacing each
 * AND, OR, IF, delay and registered function by a parenthesised value or branch, whose arguments
 * go through the same two stages recursively. EvaluarExpresion then gives the remaining formula to
 * FCEvaluador, which calls back for the names it does not know. Failures travel as a marker in the
 * text during rewriting, and as exceptions or the ErrorEvaluacion flag during evaluation; each
 * ends as a false result.
 */
#include "Formulas/UEvaluador.h"

#include "Formulas/UReescritura.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Formulas/FCUtils.h"
#include "Formulas/UProcesos.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <numbers>
#include <random>
#include <string_view>

namespace {

using namespace Reescritura;

// Each name stands for an argument slot, so the numbers must keep the order of the array
// EvaluarExpresion passes: %0 is VT and %4 is VNI.
const char* const kReservadas[][2] = {
    {"T", "%0"}, {"DT", "%1"}, {"VINICIAL", "%2"}, {"VFINAL", "%3"}, {"NITERACION", "%4"}};

// ---- The system-dynamics functions. Every result is checked: no NaN or infinity leaves. ----

double Comprobado(double R)
{
    if (std::isnan(R))
        throw EInvalidOp();
    if (std::isinf(R))
        throw EOverflow();
    return R;
}

// Raises by case before dividing: 0/0 is an invalid operation, any other division by 0 is
// EZeroDivide, and a quotient out of range becomes EOverflow in Comprobado.
double Dividir(double A, double B)
{
    if (B == 0) {
        if (A == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return Comprobado(A / B);
}

// Uniform on [0, 1) with 53 random bits from the calling thread's generator.
double Uniforme()
{
    std::mt19937& g = GeneradorAleatorio();
    const auto alto = static_cast<uint32_t>(g()) >> 5; // 27 bits
    const auto bajo = static_cast<uint32_t>(g()) >> 6; // 26 bits
    // alto is shifted by 2^26 and bajo fills the low 26 bits, which makes a whole number below
    // 2^53; scaling by 2^-53 keeps the result under 1.
    return (alto * 67108864.0 + bajo) * 0x1p-53;
}

// A whole exponent within 32 bits is a whole power (std::pow is exact there and needs no loop);
// any other takes the real power, which a negative base does not have.
double Potencia(double Base, double Exponente)
{
    // Examples: (-8)^3 is whole and gives -512, (-8)^0.5 raises EInvalidOp, and 0^0 counts as
    // whole and gives 1. This check comes first because pow would give an infinity, reported as
    // overflow.
    if (Base == 0 && Exponente < 0)
        throw EZeroDivide();
    const bool entero = Exponente == std::trunc(Exponente) && std::fabs(Exponente) <= 2147483647.0;
    if (!entero) {
        if (Base == 0)
            return 0;
        if (Base < 0)
            throw EInvalidOp();
    }
    return Comprobado(std::pow(Base, Exponente));
}

double Exponencial(double Media)
{
    const double u = 1 - Uniforme(); // in (0, 1]: never the logarithm of 0
    // Inverts the exponential distribution. Subtracting from 0.0 instead of negating avoids a
    // negative zero when u is 1.
    return Media * (0.0 - std::log(u));
}

// The sum of 12 uniforms has mean 6 and variance 1, so subtracting 6 gives an approximate standard
// normal. No draw lies further than 6 deviations from the mean, and each one uses up 12 uniforms.
double Normal(double Media, double Desviacion)
{
    double suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += Uniforme();
    return Media + Desviacion * (suma - 6);
}

double Modulo(double X, double Y)
{
    // Dividir is called only for its exception: 0 by 0 and X by 0 raise different ones. Otherwise
    // the sign follows X, so -7 by 3 gives -1.
    if (Y == 0)
        return Dividir(X, Y);
    return std::fmod(X, Y); // X - Y * trunc(X / Y), computed exactly
}

// Fires at the time step nearest to a pulse, with height Volumen / Dt, so that one step of length
// Dt adds up to Volumen.
double Pulso(double Volumen, double Primero, double Intervalo, double T, double Dt)
{
    const double medio = Dt / 2;
    bool toca = false;
    if (T < Primero)
        toca = Primero - T <= medio;
    else if (T == Primero)
        toca = true;
    else {
        // With Primero 2, Intervalo 5 and Dt 1, T = 6.5 gives k = 0 and proximo = 7, which is 0.5
        // away and fires. T = 7.5 gives k = 1 and ultimo = 7, also 0.5 away, and does not. The
        // strict and the inclusive comparison keep two steps equally far from a pulse from both
        // firing. An interval of 0 raises here once T has passed Primero.
        const double k = std::trunc(Dividir(T - Primero, Intervalo));
        const double ultimo = Primero + k * Intervalo;
        const double proximo = Primero + (k + 1) * Intervalo;
        toca = T == ultimo || T >= proximo || T - ultimo < medio || proximo - T <= medio;
    }
    return toca ? Dividir(Volumen, Dt) : 0;
}

// The binomial draw calls lgamma, which writes the process-wide signgam: evaluators on different
// threads take turns.
std::mutex gCerrojoBinomial;

// The successes among the population's draws, each succeeding when U > 1 - p: one binomial
// draw however large the population.
double NumeroAciertos(double Poblacion, double Probabilidad)
{
    if (std::isnan(Poblacion) || std::isnan(Probabilidad)) // no count, no chance to clamp
        throw EInvalidOp();
    const double n = std::nearbyint(Poblacion);
    if (n <= 0)
        return 0;
    // Also keeps infinity and values too large for int64_t away from the cast below.
    if (n > 0x1p53) // no longer a count
        throw EInvalidOp();
    const double p = std::clamp(Probabilidad, 0.0, 1.0);
    // Held while the distribution is built as well as while it draws.
    std::lock_guard bloqueo(gCerrojoBinomial);
    std::binomial_distribution<int64_t> aciertos(static_cast<int64_t>(n), p);
    return static_cast<double>(aciertos(GeneradorAleatorio()));
}

// A period of 0 raises through Dividir, even at T = 0.
double Onda(double Amplitud, double Periodo, double T, bool Coseno)
{
    const double angulo = Dividir(2 * std::numbers::pi * T, Periodo);
    return Amplitud * (Coseno ? std::cos(angulo) : std::sin(angulo));
}

double Positivo(double X)
{
    return X > 0 ? 1.0 : 0.0;
}

enum class TFuncionSD {
    Power,
    Exprnd,
    Normal,
    Random,
    DegToRad,
    RadToDeg,
    Suc,
    Pred,
    Pct,
    InvPct,
    Bool,
    Xor,
    Mod,
    DegToGrad,
    GradToDeg,
    GradToRad,
    RadToGrad,
    Pulse,
    Rampa,
    Step,
    PulseIf,
    NumeroAciertos,
    SinWave,
    CosWave,
};

struct TDatosFuncionSD {
    std::string_view Nombre;
    size_t Aridad;
    TFuncionSD Funcion;
};

// The number beside each name is what lets Calcular index x without checking: it must cover the
// highest index its case reads. Name and count are matched together.
constexpr TDatosFuncionSD kFuncionesSD[] = {
    {"POWER", 2, TFuncionSD::Power},
    {"EXPRND", 1, TFuncionSD::Exprnd},
    {"NORMAL", 2, TFuncionSD::Normal},
    {"RANDOM", 2, TFuncionSD::Random},
    {"DEGTORAD", 1, TFuncionSD::DegToRad},
    {"RADTODEG", 1, TFuncionSD::RadToDeg},
    {"SUC", 1, TFuncionSD::Suc},
    {"PRED", 1, TFuncionSD::Pred},
    {"PCT", 1, TFuncionSD::Pct},
    {"INVPCT", 1, TFuncionSD::InvPct},
    {"BOOL", 1, TFuncionSD::Bool},
    {"XOR", 2, TFuncionSD::Xor},
    {"MOD", 2, TFuncionSD::Mod},
    {"DEGTOGRAD", 1, TFuncionSD::DegToGrad},
    {"GRADTODEG", 1, TFuncionSD::GradToDeg},
    {"GRADTORAD", 1, TFuncionSD::GradToRad},
    {"RADTOGRAD", 1, TFuncionSD::RadToGrad},
    {"PULSE", 5, TFuncionSD::Pulse},
    {"RAMPA", 3, TFuncionSD::Rampa},
    {"STEP", 3, TFuncionSD::Step},
    {"PULSEIF", 3, TFuncionSD::PulseIf},
    {"NUMEROACIERTOS", 2, TFuncionSD::NumeroAciertos},
    {"SINWAVE", 3, TFuncionSD::SinWave},
    {"COSWAVE", 3, TFuncionSD::CosWave},
};

// x must hold as many values as the table gives for Funcion. Results are returned raw here;
// ValorDeFuncion passes them through Comprobado.
double Calcular(TFuncionSD Funcion, std::span<const double> x)
{
    constexpr double pi = std::numbers::pi;
    switch (Funcion) {
    case TFuncionSD::Power:
        return Potencia(x[0], x[1]);
    case TFuncionSD::Exprnd:
        return Exponencial(x[0]);
    case TFuncionSD::Normal:
        return Normal(x[0], x[1]);
    case TFuncionSD::Random:
        // The bounds may come in either order; equal bounds give that value.
        return x[0] + Uniforme() * (x[1] - x[0]);
    case TFuncionSD::DegToRad:
        return x[0] * pi / 180;
    case TFuncionSD::RadToDeg:
        return x[0] * 180 / pi;
    case TFuncionSD::Suc:
        return x[0] >= 0 ? std::trunc(x[0]) + 1 : std::trunc(x[0]);
    case TFuncionSD::Pred:
        return x[0] >= 0 ? std::trunc(x[0]) : std::trunc(x[0]) - 1;
    case TFuncionSD::Pct:
        return x[0] / 100;
    case TFuncionSD::InvPct:
        return x[0] * 100;
    case TFuncionSD::Bool:
        return Positivo(x[0]);
    case TFuncionSD::Xor:
        return Positivo(x[0]) != Positivo(x[1]) ? 1.0 : 0.0;
    case TFuncionSD::Mod:
        return Modulo(x[0], x[1]);
    case TFuncionSD::DegToGrad:
        return x[0] * 10 / 9;
    case TFuncionSD::GradToDeg:
        return x[0] * 0.9;
    case TFuncionSD::GradToRad:
        return x[0] * pi / 200;
    case TFuncionSD::RadToGrad:
        return x[0] * 200 / pi;
    case TFuncionSD::Pulse:
        return Pulso(x[0], x[1], x[2], x[3], x[4]);
    case TFuncionSD::Rampa:
        // The arguments are slope, start and current time: RAMPA(2,3,5) gives (5 - 3) * 2 = 4, and
        // 0 before the start.
        return x[2] < x[1] ? 0.0 : (x[2] - x[1]) * x[0];
    case TFuncionSD::Step:
        return x[2] < x[1] ? 0.0 : x[0];
    case TFuncionSD::PulseIf:
        return x[0] > 0 ? Dividir(x[1], x[2]) : 0.0;
    case TFuncionSD::NumeroAciertos:
        return NumeroAciertos(x[0], x[1]);
    case TFuncionSD::SinWave:
        return Onda(x[0], x[1], x[2], false);
    case TFuncionSD::CosWave:
        return Onda(x[0], x[1], x[2], true);
    }
    throw TErrorProgramacion("Error Programacion: funcion del evaluador sin calculo");
}

} // namespace

// The callbacks hold this, so they are valid only while the evaluator stays at the same address.
// Unknown names are let through so that TRUE, FALSE and the functions of kFuncionesSD reach those
// callbacks. The order of ListaFuncionesInternas is the order of rewriting; the counts in it are
// not what a call is checked against, ReemplazoDeLlamada decides by class.
TEvaluador::TEvaluador() : FRegistro(RegistroFunciones(FVersionRegistro))
{
    for (const auto& r : kReservadas)
        Asegurar(FCLibreria.Aliases().Add(r[0], r[1]) == 0,
                 "Error Programacion: variable reservada no agregada");
    FCEvaluador.SetLib(&FCLibreria);
    FCEvaluador.SetOnVariable(
        [this](const std::string& Nombre) { return ValorDeVariable(Nombre); });
    FCEvaluador.SetOnFunction([this](const std::string& Nombre, std::span<const double> X) {
        return ValorDeFuncion(Nombre, X);
    });
    FCEvaluador.SetUnknownNames(true);

    const std::string expresiones = "(Expresion1,Expresion2, ... ExpresionN)";
    ListaFuncionesInternas = {
        {{"AND", 0, expresiones}, TClaseLlamada::And},
        {{"OR", 0, expresiones}, TClaseLlamada::Or},
        {{"IF", 3, "(Condicion, SiVerdadero, SiFalso)"}, TClaseLlamada::If},
        {{"RETARDO", 4, "(fuente de datos, tiempo de ajuste, orden, valor inicial)"},
         TClaseLlamada::Retardo},
        {{"SUMARETARDO", 1, "(<Retardo>)"}, TClaseLlamada::SumaRetardo},
        {{"RETARDOMAT", 3, "(tiempo de ajuste, orden, valor inicial)"}, TClaseLlamada::RetardoMat},
    };
}

TEvaluador::~TEvaluador() = default;

const TRegistroFunciones& TEvaluador::RegistroVigente(uint64_t& Version) const
{
    // The registry is fetched again only when its version has moved. The reference returned is to
    // the member, so a later refresh changes what it shows.
    if (VersionRegistroFunciones() != FVersionRegistro)
        FRegistro = RegistroFunciones(FVersionRegistro);
    Version = FVersionRegistro;
    return FRegistro;
}

const TRegistroFunciones& TEvaluador::RegistroVigente() const
{
    uint64_t version = 0;
    return RegistroVigente(version);
}

// The delay sums must be replaced first, since expansion refuses any that remain. The result of
// ExpandirFunciones can be ignored because a failure leaves the marker in the text, which
// EvaluarExpresion finds and reports; running out of memory is turned into the same marker.
bool TEvaluador::ResolverEcuacion(const std::string& Definicion, double& Resultado)
{
    std::string texto = FOnSumaRetardo ? FOnSumaRetardo(Definicion) : Definicion;
    (void)RegistroVigente(); // functions added since the last call count too
    try {
        (void)ExpandirFunciones(texto);
    } catch (const std::bad_alloc&) {
        texto = kMarcaErrorEcuacion;
    }
    return EvaluarExpresion(texto, Resultado);
}

// Resultado is 0 whenever the answer is false. The text must already be expanded: an IF still in
// it ends the evaluation without a notice.
bool TEvaluador::EvaluarExpresion(const std::string& cadena, double& Resultado)
{
    Resultado = 0;
    // Cleared on each run because the callbacks only ever set it.
    ErrorEvaluacion = false;
    if (cadena.find(kMarcaErrorEcuacion) != std::string::npos) {
        FallaEvaluacion();
        return false;
    }
    if (TieneIF(cadena))
        return false;
    double valor = 0;
    try {
        FCEvaluador.SetSource(cadena);
        const double argumentos[] = {VT, VDT, VINICIAL, VFINAL, static_cast<double>(VNI)};
        valor = FCEvaluador.F(argumentos);
    } catch (const TErrorProgramacion&) {
        // A programming error goes on to the caller instead of passing for a faulty equation, so
        // this handler must precede the general one.
        throw;
    } catch (const std::exception&) { // syntax, math or compiler errors, memory
        FallaEvaluacion();
        return false;
    }
    if (ErrorEvaluacion)
        return false;
    Resultado = valor;
    return true;
}

void TEvaluador::FallaEvaluacion()
{
    if (FOnErrorEvaluacion)
        FOnErrorEvaluacion(*this);
}

bool TEvaluador::ExpandirFunciones(std::string& Texto)
{
    // Arguments and IF branches come back here recursively, so the limit bounds the stack used by
    // deeply nested calls.
    if (FAnidamiento > kAnidamientoMaximoLlamadas) {
        Texto = kMarcaErrorEcuacion;
        return false;
    }
    // Restores the count on each way out, exceptions included; otherwise one failed equation would
    // use up levels of the next.
    struct TNivel {
        int& Anidamiento;
        explicit TNivel(int& A) : Anidamiento(A) { ++Anidamiento; }
        ~TNivel() { --Anidamiento; }
    } nivel(FAnidamiento);
    for (const TFuncionInterna& f : ListaFuncionesInternas)
        if (!ExpandirFuncion(Texto, f.Funcion, f.Clase))
            return false;
    for (int i = 0; i < FRegistro->Count(); ++i)
        if (!ExpandirFuncion(Texto, FRegistro->Get(i), TClaseLlamada::Usuario))
            return false;
    return true;
}

bool TEvaluador::ExpandirFuncion(std::string& Texto, const TEFuncion& Funcion, TClaseLlamada Clase)
{
    // Any outcome but a full rewrite discards the whole text for the marker, so no half-rewritten
    // formula can be evaluated.
    const TLlamadas hecho =
        ReescribirLlamadas(Texto, Funcion.NombreFuncionMayusculas(),
                           [&](std::vector<std::string>& Argumentos, std::string& Reemplazo) {
                               return ReemplazoDeLlamada(Funcion, Clase, Argumentos, Reemplazo);
                           });
    if (hecho == TLlamadas::Reescritas)
        return true;
    Texto = kMarcaErrorEcuacion;
    return false;
}

bool TEvaluador::ReemplazoDeLlamada(const TEFuncion& Funcion, TClaseLlamada Clase,
                                    std::vector<std::string>& Argumentos, std::string& Reemplazo)
{
    // A missing argument is an error, not a 0.
    if (std::any_of(Argumentos.begin(), Argumentos.end(), [](auto& a) { return a.empty(); }))
        return false;
    const size_t n = Argumentos.size();
    if (Clase == TClaseLlamada::If) {
        if (n != 3)
            return false;
        // The condition is computed at once, but the branch is put back as text, for the final
        // evaluation to compute.
        double condicion = 0;
        if (!ValorDeArgumento(Argumentos[0], condicion))
            return false;
        // Only the chosen branch is computed; a value other than exactly 1 chooses the third.
        std::string& rama = Argumentos[condicion == 1 ? 1 : 2];
        if (!ExpandirFunciones(rama))
            return false;
        // The parentheses keep the branch a single operand: 2*IF(1,3+4,0) becomes 2*(3+4).
        Reemplazo = EntreParentesis(rama);
        return true;
    }
    // A delay may leave out its order and initial value (the material delay has no input).
    if ((Clase == TClaseLlamada::Retardo && (n < 2 || n > 4)) ||
        (Clase == TClaseLlamada::RetardoMat && n != 3 && n != 2) ||
        Clase == TClaseLlamada::SumaRetardo) // the delay sums are replaced before this
        return false;

    // All arguments are computed before the call, so AND and OR do not stop early: one that fails
    // makes the whole call fail.
    std::vector<double> valores(n);
    for (size_t i = 0; i < n; ++i)
        if (!ValorDeArgumento(Argumentos[i], valores[i]))
            return false;
    double valor = 0;
    switch (Clase) {
    case TClaseLlamada::And:
        // An argument holds when it is above 0: AND(3,0.5) is 1, AND(3,-1) is 0.
        valor = std::all_of(valores.begin(), valores.end(), [](double v) { return v > 0; });
        break;
    case TClaseLlamada::Or:
        valor = std::any_of(valores.begin(), valores.end(), [](double v) { return v > 0; });
        break;
    case TClaseLlamada::Retardo:
    case TClaseLlamada::RetardoMat:
        // Any delay whose arguments could be computed gets this fixed value, so the rest of the
        // equation can still be evaluated.
        valor = 2; // the delay itself is computed by its evaluation element
        break;
    case TClaseLlamada::Usuario:
        if (!Funcion.Llamar(valores, valor))
            return false;
        break;
    // Both classes have returned above; the cases complete the switch.
    case TClaseLlamada::If:
    case TClaseLlamada::SumaRetardo:
        return false;
    }
    // In parentheses, a negative value after an operator remains one operand, as in 5-(-3).
    Reemplazo = EntreParentesis(ExtendedACadena(valor));
    return true;
}

bool TEvaluador::ValorDeArgumento(std::string& Argumento, double& Valor)
{
    // Expansion rewrites Argumento in place and must come first, since EvaluarExpresion reads the
    // result; when it fails, nothing is evaluated.
    return ExpandirFunciones(Argumento) && EvaluarExpresion(Argumento, Valor);
}

double TEvaluador::ValorDeVariable(const std::string& Nombre)
{
    if (IgualesSinMayusculas(Nombre, "TRUE"))
        return 1;
    if (IgualesSinMayusculas(Nombre, "FALSE"))
        return 0;
    // The flag makes EvaluarExpresion answer false, so the number returned below never becomes a
    // result.
    ErrorEvaluacion = true;
    return ValorAleatorioPrueba(); // keeps the rest of the formula computable
}

// True only for a function of the table, with that count of arguments, that draws no random
// numbers; an unknown name or another count gives false. A new function that draws must be
// excluded here too.
bool TEvaluador::FuncionSinAzar(const std::string& Nombre, size_t Aridad)
{
    for (const TDatosFuncionSD& f : kFuncionesSD)
        if (f.Aridad == Aridad && IgualesSinMayusculas(Nombre, f.Nombre))
            return f.Funcion != TFuncionSD::Exprnd && f.Funcion != TFuncionSD::Normal &&
                   f.Funcion != TFuncionSD::Random && f.Funcion != TFuncionSD::NumeroAciertos;
    return false;
}

// A known name with another count of arguments is treated like an unknown function: the flag is
// set and 0 stands in for the value.
double TEvaluador::ValorDeFuncion(const std::string& Nombre, std::span<const double> X)
{
    for (const TDatosFuncionSD& f : kFuncionesSD)
        if (f.Aridad == X.size() && IgualesSinMayusculas(Nombre, f.Nombre))
            return Comprobado(Calcular(f.Funcion, X));
    ErrorEvaluacion = true;
    return 0;
}
