#pragma once

// The instructions of compiled formulas and the checked arithmetic they run, shared by the
// formula interpreter and by run plans that execute the same programs over other operands, so
// that both compute every result alike. For the formula units only.

#include "Comunes/UErrorProgramacion.h"
#include "Formulas/FCUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace FCAritmetica {

enum TOperacionFC : uint8_t {
    opRetorno,
    opConstante, // pushes constant A
    opArgumento, // pushes X[A]
    opCopia,     // pushes stack slot A (an argument of an inlined library function)
    opVariable,  // pushes OnVariable(name A)
    opFuncion,   // replaces the top B values by OnFunction(name A, those values)
    opReducir,   // drops the A values below the top (the arguments of an inlined function)
    opSumar,
    opRestar,
    opMultiplicar,
    opDividir,
    opPotencia,
    opMayor, // the six comparisons in the order of their "o" items
    opMenor,
    opMayorIgual,
    opMenorIgual,
    opIgual,
    opDistinto,
};
constexpr int kOpInterna = 32;
static_assert(kOpInterna + kNumFuncionesInternas <= 255);

// ---- Arithmetic: every result is checked, so that no NaN or infinity goes on. ----

[[noreturn, gnu::cold, gnu::noinline]] inline void FalloInvalido()
{
    throw EInvalidOp();
}

[[noreturn, gnu::cold, gnu::noinline]] inline void FalloDivision()
{
    throw EZeroDivide();
}

[[noreturn, gnu::cold, gnu::noinline]] inline void FalloDesbordamiento()
{
    throw EOverflow();
}

[[noreturn, gnu::cold, gnu::noinline]] inline void FalloResultado(double R)
{
    if (std::isnan(R))
        FalloInvalido();
    FalloDesbordamiento();
}

inline double Comprobado(double R)
{
    if (!std::isfinite(R)) [[unlikely]]
        FalloResultado(R);
    return R;
}

/// The comparisons opMayor to opDistinto: 1 where the comparison holds, otherwise 0.
inline double Comparar(uint8_t Op, double A, double B)
{
    switch (Op) {
    case opMayor:
        return A > B ? 1.0 : 0.0;
    case opMenor:
        return A < B ? 1.0 : 0.0;
    case opMayorIgual:
        return A >= B ? 1.0 : 0.0;
    case opMenorIgual:
        return A <= B ? 1.0 : 0.0;
    case opIgual:
        return A == B ? 1.0 : 0.0;
    default:
        return A != B ? 1.0 : 0.0;
    }
}

inline double Dividir(double A, double B)
{
    if (B == 0) [[unlikely]] {
        if (A == 0 || std::isnan(A))
            FalloInvalido();
        FalloDivision();
    }
    return Comprobado(A / B);
}

// x^y is 2^(y log2 x) for a positive base. A zero or negative base has no logarithm but
// may still have a power: 0^y is 0 for y > 0 and 1 for y = 0, and a negative base with a
// whole y gives the signed power. Only 0 with a negative y (a division by zero) and a negative
// base with a fractional y have none. std::pow needs no loop however large a whole y is.
inline double Potencia(double X, double Y)
{
    if (X > 0) [[likely]]
        return Comprobado(std::pow(X, Y));
    if (X == 0) {
        if (Y > 0)
            return 0;
        if (Y == 0)
            return 1;
        if (Y < 0)
            FalloDivision();
        FalloInvalido();
    }
    if (std::isnan(X) || Y != std::trunc(Y))
        FalloInvalido();
    return Comprobado(std::pow(X, Y));
}

inline double Logaritmo(double X, bool Decimal)
{
    if (!(X > 0)) [[unlikely]] {
        if (X == 0)
            FalloDivision();
        FalloInvalido();
    }
    return Comprobado(Decimal ? std::log10(X) : std::log(X));
}

// |x| rounded half to even, as a whole number; a NaN is invalid.
inline double EnteroRedondeado(double X)
{
    if (std::isnan(X)) [[unlikely]]
        FalloInvalido();
    return std::nearbyint(std::fabs(X));
}

inline double Factorial(double X)
{
    const double n = EnteroRedondeado(X);
    if (n > 170) // 171! is beyond double
        FalloDesbordamiento();
    double r = 1;
    for (int i = 2; i <= static_cast<int>(n); ++i)
        r *= i;
    return r;
}

// The product n(n-1)...(n-k+1) / k! taken as a running quotient over the shorter side, so
// that it stays exact while it fits and every step at least doubles it: the loop ends before
// 1100 steps, by result or by overflow.
inline double Binomial(double X, double Y)
{
    const double n = EnteroRedondeado(X);
    const double k = EnteroRedondeado(Y);
    if (k > n)
        return 0;
    if (k == 0)
        return 1;
    if (k == 1)
        return n;
    const double corto = std::min(k, n - k);
    double r = 1;
    for (double i = 1; i <= corto; ++i) {
        const double m = n - corto + i;
        const double producto = r * m;
        r = std::isinf(producto) ? r / i * m : producto / i;
        if (std::isinf(r))
            FalloDesbordamiento();
    }
    return r;
}

inline double Redondear(double X)
{
    const double r = std::nearbyint(X);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) [[unlikely]]
        FalloInvalido();
    return r;
}

inline double Cotangente(double X)
{
    const double t = std::tan(X);
    if (t == 0) [[unlikely]]
        FalloDivision();
    return Comprobado(1 / t);
}

inline double ArcoTangenteHiperbolica(double X)
{
    if (std::fabs(X) == 1) [[unlikely]]
        FalloDivision();
    return Comprobado(std::atanh(X));
}

inline double Signo(double X)
{
    return X > 0 ? 1.0 : (X < 0 ? -1.0 : 0.0);
}

// A variable-arity function folds its two-operand step from the first argument on.
inline double Minimo(const double* A, int N)
{
    double r = A[0];
    for (int i = 1; i < N; ++i)
        if (A[i] < r)
            r = A[i];
    return r;
}

inline double Maximo(const double* A, int N)
{
    double r = A[0];
    for (int i = 1; i < N; ++i)
        if (A[i] > r)
            r = A[i];
    return r;
}

inline double Suma(const double* A, int N)
{
    double r = A[0];
    for (int i = 1; i < N; ++i)
        r = Comprobado(r + A[i]);
    return r;
}

inline double Producto(const double* A, int N)
{
    double r = A[0];
    for (int i = 1; i < N; ++i)
        r = Comprobado(r * A[i]);
    return r;
}

/// Runs the built-in function of instruction Op (kOpInterna and above) on the value stack whose
/// next free slot is s; A is the instruction's operand. Raises what the arithmetic raises, and
/// TErrorProgramacion for an instruction that is no built-in function.
inline void OperacionInterna(uint8_t Op, int32_t A, double*& s)
{
    switch (Op) {
    case kOpInterna + fiCHS:
        s[-1] = -s[-1];
        break;
    case kOpInterna + fiNOT:
        s[-1] = s[-1] == 0 ? 1.0 : 0.0;
        break;
    case kOpInterna + fiSIN:
        s[-1] = Comprobado(std::sin(s[-1]));
        break;
    case kOpInterna + fiCOS:
        s[-1] = Comprobado(std::cos(s[-1]));
        break;
    case kOpInterna + fiTAN:
        s[-1] = Comprobado(std::tan(s[-1]));
        break;
    case kOpInterna + fiCOTAN:
        s[-1] = Cotangente(s[-1]);
        break;
    case kOpInterna + fiATAN:
        s[-1] = Comprobado(std::atan(s[-1]));
        break;
    case kOpInterna + fiACOS:
        s[-1] = Comprobado(std::acos(s[-1]));
        break;
    case kOpInterna + fiASIN:
        s[-1] = Comprobado(std::asin(s[-1]));
        break;
    case kOpInterna + fiABS:
        s[-1] = std::fabs(s[-1]);
        break;
    case kOpInterna + fiSQRT:
        s[-1] = Comprobado(std::sqrt(s[-1]));
        break;
    case kOpInterna + fiEXP:
        s[-1] = Comprobado(std::exp(s[-1]));
        break;
    case kOpInterna + fiLN:
        s[-1] = Logaritmo(s[-1], false);
        break;
    case kOpInterna + fiLG:
        s[-1] = Logaritmo(s[-1], true);
        break;
    case kOpInterna + fiINT:
        s[-1] = Comprobado(std::trunc(s[-1]));
        break;
    case kOpInterna + fiFRAC:
        s[-1] = Comprobado(s[-1] - std::trunc(s[-1]));
        break;
    case kOpInterna + fiSQR:
        s[-1] = Comprobado(s[-1] * s[-1]);
        break;
    case kOpInterna + fiCUBE:
        s[-1] = Comprobado(s[-1] * s[-1] * s[-1]);
        break;
    case kOpInterna + fiROUND:
        s[-1] = Redondear(s[-1]);
        break;
    case kOpInterna + fiIIF:
        s -= 2;
        s[-1] = s[-1] != 0 ? s[0] : s[1];
        break;
    case kOpInterna + fiSIGN:
        s[-1] = Signo(s[-1]);
        break;
    case kOpInterna + fiFACT:
        s[-1] = Factorial(s[-1]);
        break;
    case kOpInterna + fiBINOM:
        --s;
        s[-1] = Binomial(s[-1], s[0]);
        break;
    case kOpInterna + fiCOSH:
        s[-1] = Comprobado(std::cosh(s[-1]));
        break;
    case kOpInterna + fiSINH:
        s[-1] = Comprobado(std::sinh(s[-1]));
        break;
    case kOpInterna + fiTANH:
        s[-1] = Comprobado(std::tanh(s[-1]));
        break;
    case kOpInterna + fiACOSH:
        s[-1] = Comprobado(std::acosh(s[-1]));
        break;
    case kOpInterna + fiASINH:
        s[-1] = Comprobado(std::asinh(s[-1]));
        break;
    case kOpInterna + fiATANH:
        s[-1] = ArcoTangenteHiperbolica(s[-1]);
        break;
    case kOpInterna + fiMIN:
        s -= A - 1;
        s[-1] = Minimo(s - 1, A);
        break;
    case kOpInterna + fiMAX:
        s -= A - 1;
        s[-1] = Maximo(s - 1, A);
        break;
    case kOpInterna + fiSUM:
        s -= A - 1;
        s[-1] = Suma(s - 1, A);
        break;
    case kOpInterna + fiPROD:
        s -= A - 1;
        s[-1] = Producto(s - 1, A);
        break;
    default:
        throw TErrorProgramacion("Error Programacion: instruccion de formula invalida");
    }
}

} // namespace FCAritmetica
