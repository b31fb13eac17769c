/*
 * Exercises the formula compiler: a text becomes a program, which is then evaluated on an array of
 * values read as %0, %1 and so on. Tables of cases fix the precedence, the built-in functions and
 * the exception for each kind of arithmetic failure. The later tests fix the state of the compiler
 * object: which program stays in force after a failure, and when a text is compiled again. Once
 * unknown names are allowed, they pass compilation and are resolved by the handlers during
 * evaluation.
 */
#include "Formulas/FC.h"

#include "ApoyoLocale.h"
#include "Comunes/UErrorProgramacion.h"
#include "Formulas/FCLib.h"
#include "Formulas/FCUtils.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

// %3 is negative so that the tables can bring a negative value in through an argument as well as
// through a sign in the text.
const double kArgs[] = {2, 3, 0.5, -4, 10};

// Uses a new compiler for each text, so no case depends on the one before; compile and evaluation
// errors both leave it as exceptions.
double Calcular(const std::string& Texto)
{
    TFormulaCompilerE f;
    f.SetSource(Texto);
    return f.F(kArgs);
}

struct CasoValor {
    const char* Texto;
    double Valor;
};

} // namespace

TEST(FC, LaPrecedenciaYLosSignos)
{
    // Powers group from the left, so 2^3^2 is (2^3)^2 = 64, and comparisons do too: 1<2=1 compares
    // the 1 from 1<2 with 1. Comparisons bind less than sums, any nonzero value counts as true, a
    // literal too small for a double becomes 0, and an empty text gives 0.
    const CasoValor casos[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"2^3^2", 64},
        {"2*3^2", 18},
        {"8/4/2", 1},
        {"1-2-3", -4},
        {"1+2*3>6", 1},
        {"1<2=1", 1},
        {"-(2)*3", -6},
        {"-%0*%1", -6},
        {"+3", 3},
        {"!0", 1},
        {"!(2-2)", 1},
        {"!5", 0},
        {"!%3", 0},
        {"MAX(-1,-2)", -1},
        {"1e3", 1000},
        {"1.5E-3", 0.0015},
        {"1e-400", 0},
        {"%0*%1+%2-%3/%4", 6.9},
        {"sin(0)+Pi", std::numbers::pi},
        {"", 0},
    };
    for (const CasoValor& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_DOUBLE_EQ(Calcular(c.Texto), c.Valor);
    }
}

TEST(FC, LosNumerosNoSiguenLaComaDecimalDelSistema)
{
    // The locale must be in force before a formula is compiled, since reading the literals is what
    // is under test; without such a locale the test is skipped.
    TLocaleComaDecimal locale;
    if (!locale.Activo())
        GTEST_SKIP() << "no hay un locale con coma decimal";
    // MAX(1,5) would give 1.5 if its comma were read as a decimal separator.
    const CasoValor casos[] = {
        {"1.5*2", 3}, {"2.5E-1", 0.25}, {"MAX(1,5)", 5}, {"1234.5678", 1234.5678}};
    for (const CasoValor& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(Calcular(c.Texto), c.Valor);
    }
    TFormulaCompilerE f;
    EXPECT_EQ(f.NewFunction("1,5"), 2); // a comma outside a call, never a decimal separator
}

TEST(FC, LasComparacionesDanUnoOCero)
{
    const CasoValor casos[] = {
        {"2>1", 1},  {"1>1", 0},  {"1<2", 1},         {"2<2", 0}, {"2>=2", 1},
        {"1>=2", 0}, {"2<=2", 1}, {"3<=2", 0},        {"2=2", 1}, {"2=3", 0},
        {"2<>3", 1}, {"2<>2", 0}, {"0.1+0.2=0.3", 0}, // exact equality
    };
    for (const CasoValor& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(Calcular(c.Texto), c.Valor);
    }
}

TEST(FC, CadaFuncionInternaDaSuResultado)
{
    // Several rules show in pairs of cases. INT cuts toward zero and FRAC keeps the sign; ROUND
    // sends ties to the even number, so 2.5 gives 2 and 3.5 gives 4. FACT and BINOM round their
    // arguments and drop the sign: FACT(3.6) is 4! = 24, and BINOM(-5,2.4) equals BINOM(5,2) = 10.
    // BINOM(2,5) is 0 and not an error.
    const CasoValor casos[] = {
        {"CHS(2)", -2},
        {"ZERO", 0},
        {"ONE", 1},
        {"PI", std::numbers::pi},
        {"LN2", std::numbers::ln2},
        {"NOT(0)", 1},
        {"NOT(-0.1)", 0},
        {"POW(2,10)", 1024},
        {"2^0.5", std::sqrt(2.0)},
        {"4^(-0.5)", 0.5},
        {"SIN(1)", std::sin(1.0)},
        {"COS(1)", std::cos(1.0)},
        {"TAN(1)", std::tan(1.0)},
        {"COTAN(1)", 1 / std::tan(1.0)},
        {"ATAN(1)", std::numbers::pi / 4},
        {"ACOS(0)", std::numbers::pi / 2},
        {"ACOS(-1)", std::numbers::pi},
        {"ACOS(0.5)", std::acos(0.5)},
        {"ASIN(1)", std::numbers::pi / 2},
        {"ASIN(-0.5)", std::asin(-0.5)},
        {"ABS(-3)", 3},
        {"SQRT(16)", 4},
        {"EXP(1)", std::numbers::e},
        {"LN(10)", std::log(10.0)},
        {"LG(1000)", 3},
        {"INT(-2.7)", -2},
        {"INT(2.7)", 2},
        {"FRAC(-2.75)", -0.75},
        {"SQR(-3)", 9},
        {"CUBE(-2)", -8},
        {"ROUND(2.5)", 2},
        {"ROUND(3.5)", 4},
        {"ROUND(-2.5)", -2},
        {"ROUND(-0.6)", -1},
        {"ROUND(2147483647.4)", 2147483647},
        {"ROUND(-2147483648.5)", -2147483648.0},
        {"IIF(1,2,3)", 2},
        {"IIF(0,2,3)", 3},
        {"IIF(-0.5,2,3)", 2},
        {"SIGN(-4)", -1},
        {"SIGN(0)", 0},
        {"SIGN(0.1)", 1},
        {"FACT(0)", 1},
        {"FACT(1)", 1},
        {"FACT(3.6)", 24},
        {"FACT(2.5)", 2}, // ties to even
        {"FACT(-4)", 24},
        {"BINOM(5,2)", 10},
        {"BINOM(2,5)", 0},
        {"BINOM(5,0)", 1},
        {"BINOM(5,1)", 5},
        {"BINOM(5,5)", 1},
        {"BINOM(-5,2.4)", 10},
        {"BINOM(52,5)", 2598960},
        {"BINOM(2000,1999)", 2000},
        {"COSH(1)", std::cosh(1.0)},
        {"SINH(-1)", std::sinh(-1.0)},
        {"TANH(0.5)", std::tanh(0.5)},
        {"TANH(400)", 1},
        {"TANH(-400)", -1},
        {"ACOSH(1)", 0},
        {"ACOSH(2)", std::acosh(2.0)},
        {"ASINH(1)", std::asinh(1.0)},
        {"ASINH(1e200)", std::asinh(1e200)},
        {"ASINH(-1e200)", -std::asinh(1e200)}, // odd: no logarithm of a cancelled sum
        {"ASINH(-1e300)", -std::asinh(1e300)},
        {"ATANH(0.5)", std::atanh(0.5)},
        {"MIN(3)", 3},
        {"MIN(4,-1,2)", -1},
        {"MAX(1,5,2)", 5},
        {"SUM(1,2,3,4)", 10},
        {"PROD(2,3,4)", 24},
    };
    for (const CasoValor& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_DOUBLE_EQ(Calcular(c.Texto), c.Valor);
    }
    // The long products gather rounding error, so these two check the ratio to the expected value
    // within 1e-12 and not the few units in the last place that EXPECT_DOUBLE_EQ allows.
    EXPECT_NEAR(Calcular("BINOM(1000,500)") / 2.702882409454366e299, 1, 1e-12);
    EXPECT_NEAR(Calcular("FACT(170)") / 7.257415615307994e306, 1, 1e-12);
}

TEST(FC, LaAritmeticaSinResultadoLevantaSuError)
{
    enum Tipo { Invalida, Division, Desbordamiento };
    struct Caso {
        const char* Texto;
        Tipo Error;
    };
    // A pole counts as a division by zero, as in LN(0), COTAN(0) and ATANH(1); an argument outside
    // the domain is an invalid operation, as is 0/0; a result too large for a double is an
    // overflow. ROUND is limited to signed 32-bit results, so -2147483649, one below the lowest,
    // is invalid and not an overflow.
    const Caso casos[] = {
        {"1/0", Division},
        {"0/0", Invalida},
        {"SQRT(-1)", Invalida},
        {"LN(0)", Division},
        {"LN(-1)", Invalida},
        {"LG(0)", Division},
        {"LG(-5)", Invalida},
        {"COTAN(0)", Division},
        {"ACOS(1.5)", Invalida},
        {"ASIN(-2)", Invalida},
        {"ACOSH(0.5)", Invalida},
        {"ATANH(1)", Division},
        {"ATANH(-1)", Division},
        {"ATANH(2)", Invalida},
        {"ROUND(3e9)", Invalida},
        {"ROUND(-2147483649)", Invalida},
        {"EXP(710)", Desbordamiento},
        {"EXP(20000)", Desbordamiento},
        {"10^400", Desbordamiento},
        {"1e308*10", Desbordamiento},
        {"1e308+1e308", Desbordamiento},
        {"-1e308-1e308", Desbordamiento},
        {"1e300/1e-300", Desbordamiento},
        {"SQR(1e200)", Desbordamiento},
        {"CUBE(1e103)", Desbordamiento},
        {"SINH(1000)", Desbordamiento},
        {"COSH(-1000)", Desbordamiento},
        {"FACT(171)", Desbordamiento},
        {"FACT(1e6)", Desbordamiento},
        {"FACT(1e300)", Desbordamiento},
        {"BINOM(2000,1000)", Desbordamiento},
        {"BINOM(1e300,2)", Desbordamiento},
        {"BINOM(1e300,1e299)", Desbordamiento},
        {"SUM(1e308,1e308,-1e308)", Desbordamiento}, // on the way, not at the end
        {"PROD(1e200,1e200,0)", Desbordamiento},
        {"IIF(0,1/0,2)", Division}, // every argument is computed
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        // EXPECT_THROW needs the exception type at compile time, hence a branch for each kind.
        switch (c.Error) {
        case Invalida:
            EXPECT_THROW(Calcular(c.Texto), EInvalidOp);
            break;
        case Division:
            EXPECT_THROW(Calcular(c.Texto), EZeroDivide);
            break;
        case Desbordamiento:
            EXPECT_THROW(Calcular(c.Texto), EOverflow);
            break;
        }
    }
}

TEST(FC, LasPotenciasDeBaseCeroONegativa)
{
    // A negative base works with a whole exponent, whatever its size: (-1)^1e20 is 1 because 1e20
    // is even, and (-2)^(-2000) becomes 0 without an error. Zero to the power zero is 1.
    const CasoValor valores[] = {
        {"-2^2", 4}, // (-2)^2
        {"(-2)^3", -8},     {"POW(-3,2)", 9},       {"%3^3", -64},    {"(-2)^(-1)", -0.5},
        {"(-0.5)^(-2)", 4}, {"(-2)^0", 1},          {"(-1)^1e20", 1}, {"(-2)^(-2000)", 0},
        {"0^2", 0},         {"0^0.5", 0},           {"ZERO^%1", 0},   {"0^0", 1},
        {"POW(0,0)", 1},    {"POW(ZERO,1e300)", 0},
    };
    for (const CasoValor& c : valores) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(Calcular(c.Texto), c.Valor);
    }
    // A zero base with a negative exponent divides by zero. A negative base with a fractional
    // exponent is invalid, even for 1/3 where a real root exists, and an exponent as small as
    // 1e-300 is not taken as zero.
    EXPECT_THROW(Calcular("0^(-1)"), EZeroDivide);
    EXPECT_THROW(Calcular("POW(0,-0.5)"), EZeroDivide);
    EXPECT_THROW(Calcular("(-2)^0.5"), EInvalidOp);
    EXPECT_THROW(Calcular("(-8)^(1/3)"), EInvalidOp);
    EXPECT_THROW(Calcular("POW(-1,1e-300)"), EInvalidOp);
    // 2^1024 is already beyond the largest double; a negative base reports the overflow like a
    // positive one.
    EXPECT_THROW(Calcular("(-2)^1025"), EOverflow);
    EXPECT_THROW(Calcular("(-10)^400"), EOverflow);
}

TEST(FC, NadaQueNoSeaFinitoSaleDeUnaFormula)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TFormulaCompilerE f;
    f.SetSource("%0");
    // The formula does no arithmetic here, so the value itself must be checked on its way out:
    // infinity counts as an overflow and NaN as an invalid operation.
    EXPECT_THROW(f.F(std::vector<double>{inf}), EOverflow);
    EXPECT_THROW(f.F(std::vector<double>{nan}), EInvalidOp);
    f.SetSource("%0+1");
    EXPECT_THROW(f.F(std::vector<double>{nan}), EInvalidOp);

    f.SetUnknownNames(true);
    // Values supplied by a handler meet the same check as arguments.
    f.SetOnVariable([&](const std::string&) { return nan; });
    f.SetSource("A*2");
    EXPECT_THROW(f.F({}), EInvalidOp);
}

TEST(FC, RecienCreadaDaUno)
{
    TFormulaCompilerE f;
    EXPECT_EQ(f.Source(), "1");
    // No arguments are needed, so an empty array is enough.
    EXPECT_EQ(f.F({}), 1);
    EXPECT_EQ(f.Args(), 0);
    EXPECT_EQ(f.Options(), 802);
    EXPECT_FALSE(f.UnknownNames());
    EXPECT_EQ(f.Lib(), nullptr);
    EXPECT_EQ(TCustomFormula().Options(), 0);
}

TEST(FC, UnFalloDeCompilacionDejaElProgramaAnterior)
{
    TFormulaCompilerE f;
    f.SetSource("%0*2");
    // NewFunction answers the position of the error, here the asterisk at 3, where SetSource
    // throws it. Neither replaces the program in force, so the last line still gives 2*2 = 4.
    EXPECT_EQ(f.NewFunction("2+*3"), 3);
    try {
        f.SetSource("%0+A");
        FAIL();
    } catch (const EFCError& e) {
        EXPECT_EQ(e.Codigo(), 4);
        EXPECT_STREQ(e.what(), "Syntax error at pos 4");
    }
    EXPECT_EQ(f.Source(), "%0*2");
    EXPECT_EQ(f.F(kArgs), 4);
}

TEST(FC, LosArgumentosSonElArregloDeValores)
{
    TFormulaCompilerE f;
    f.SetSource("%0-%3");
    // The highest index decides, so four values are required although %1 and %2 are unused; the
    // result is 2-(-4) = 6.
    EXPECT_EQ(f.Args(), 4);
    EXPECT_EQ(f.F(kArgs), 6);
    try {
        // An array that is too short must be refused before %3 is read past its end.
        const double pocos[] = {1, 2, 3};
        (void)f.F(pocos);
        FAIL();
    } catch (const EFCError& e) {
        EXPECT_EQ(e.Codigo(), fcErrorInterno);
    }
}

TEST(FC, NombresDesconocidosSinManejador)
{
    TFormulaCompilerE f;
    f.SetUnknownNames(true);
    f.SetSource("A+B*A");
    // The list has one entry per use, in text order, and does not merge repeats.
    EXPECT_EQ(f.NameList(), (std::vector<std::string>{"A", "B", "A"}));
    // The text compiled without trouble: a missing handler shows up when the formula runs, with
    // one code for variables and another for functions.
    try {
        (void)f.F({});
        FAIL();
    } catch (const EFCError& e) {
        EXPECT_EQ(e.Codigo(), fcVariableDesconocida);
        EXPECT_STREQ(e.what(), "Unknown variable name");
    }
    f.SetSource("G(1)");
    try {
        (void)f.F({});
        FAIL();
    } catch (const EFCError& e) {
        EXPECT_EQ(e.Codigo(), fcFuncionDesconocida);
        EXPECT_STREQ(e.what(), "Unknown function name");
    }
}

TEST(FC, LosManejadoresResuelvenNombresEnOrden)
{
    TFormulaCompilerE f;
    f.SetUnknownNames(true);
    std::vector<std::string> llamadas;
    std::vector<double> argumentos;
    f.SetOnVariable([&](const std::string& nombre) {
        llamadas.push_back(nombre);
        return nombre == "A" ? 10.0 : 3.0;
    });
    f.SetOnFunction([&](const std::string& nombre, std::span<const double> x) {
        llamadas.push_back(nombre);
        argumentos.assign(x.begin(), x.end());
        return 100.0;
    });
    f.SetSource("A-B*A+2*Fun(1,%0,A,3)");
    EXPECT_EQ(f.F(kArgs), 10 - 3 * 10 + 200);
    // The variable handler runs once for each use, from left to right, and the arguments of a call
    // are resolved before the call itself, which is why the third A comes before Fun.
    EXPECT_EQ(llamadas, (std::vector<std::string>{"A", "B", "A", "A", "Fun"}));
    EXPECT_EQ(argumentos, (std::vector<double>{1, 2, 10, 3}));

    // A handler's error reaches the caller and the formula runs again afterwards.
    f.SetOnVariable([](const std::string&) -> double { throw std::runtime_error("manejador"); });
    EXPECT_THROW(f.F(kArgs), std::runtime_error);
    f.SetOnVariable([](const std::string&) { return 1.0; });
    // The function handler is still in place, so this is 1-1*1+2*100 = 200.
    EXPECT_EQ(f.F(kArgs), 1 - 1 + 200);
}

TEST(FC, UnManejadorPuedeCorrerLaMismaFormula)
{
    TFormulaCompilerE f;
    f.SetUnknownNames(true);
    int nivel = 0;
    f.SetOnVariable([&](const std::string&) {
        // Stops the recursion at the second level, where A is simply 1.
        if (nivel > 0)
            return 1.0;
        ++nivel;
        const double x[] = {5};
        const double r = f.F(x);
        --nivel;
        return r;
    });
    f.SetSource("%0*10+A");
    const double x[] = {2};
    // The inner run gives 5*10+1 = 51. The outer one has already computed 2*10 = 20 when the
    // handler is called, and that partial result must survive the inner run.
    EXPECT_EQ(f.F(x), 20 + 51);
    // Compiling from inside a handler would replace the program that is running, so it is refused
    // and the source stays as it was.
    f.SetOnVariable([&](const std::string&) { return static_cast<double>(f.NewFunction("2")); });
    EXPECT_THROW(f.F(x), TErrorProgramacion);
    EXPECT_EQ(f.Source(), "%0*10+A");
}

TEST(FC, CambiarUnknownNamesRecompila)
{
    TFormulaCompilerE f;
    EXPECT_THROW(f.SetSource("A+1"), EFCError);
    f.SetUnknownNames(true);
    f.SetSource("A+1");
    // Handlers are consulted when the formula runs, so one can be set after the text is compiled.
    f.SetOnVariable([](const std::string&) { return 4.0; });
    EXPECT_EQ(f.F({}), 5);
    // The source no longer compiles: the formula becomes "1".
    EXPECT_THROW(f.SetUnknownNames(false), EFCError);
    // The flag keeps its new value even though the call threw.
    EXPECT_FALSE(f.UnknownNames());
    EXPECT_EQ(f.Source(), "1");
    EXPECT_EQ(f.F({}), 1);
}

TEST(FC, ElMismoTextoNoSeCompilaDosVeces)
{
    TFormulaLib biblioteca;
    ASSERT_EQ(biblioteca.Aliases().Add("Q", "1"), 0);
    TFormulaCompilerE f;
    EXPECT_EQ(f.Compilaciones(), 0);
    f.SetLib(&biblioteca);
    f.SetSource("Q");
    // The compiled program keeps the alias as it was: while the same text is set again nothing is
    // compiled and the result stays 1, and Recompile is what picks up the 2.
    biblioteca.Aliases().SetSources(0, "2");
    for (int i = 0; i < 100; ++i) {
        f.SetSource("Q");
        EXPECT_EQ(f.F({}), 1);
    }
    EXPECT_EQ(f.Compilaciones(), 1);
    f.Recompile();
    EXPECT_EQ(f.F({}), 2);
    EXPECT_EQ(f.Compilaciones(), 2);

    // A text that failed is not the source: setting it again tries again.
    EXPECT_THROW(f.SetSource("Q+"), EFCError);
    EXPECT_THROW(f.SetSource("Q+"), EFCError);
    // Failed attempts count as well, two on top of the two before.
    EXPECT_EQ(f.Compilaciones(), 4);
    f.SetSource("Q*3");
    f.SetSource("Q*3");
    // Just the first of the two equal texts is compiled.
    EXPECT_EQ(f.Compilaciones(), 5);
    EXPECT_EQ(f.F({}), 6);
}

TEST(FC, TextosGrandesSinRecursion)
{
    // Each text has 100000 operands or arguments, to show that length alone exhausts neither the
    // compiler nor the evaluation.
    std::string suma = "1";
    std::string maximo = "MAX(0";
    std::string llamada = "G(0";
    for (int i = 1; i < 100000; ++i) {
        suma += "+1";
        maximo += "," + std::to_string(i % 7);
        llamada += ",1";
    }
    EXPECT_EQ(Calcular(suma), 100000);
    // The values are remainders of 7, so the largest is 6.
    EXPECT_EQ(Calcular(maximo + ")"), 6);

    TFormulaCompilerE f;
    f.SetUnknownNames(true);
    size_t recibidos = 0;
    f.SetOnFunction([&](const std::string&, std::span<const double> x) {
        recibidos = x.size();
        return 0.0;
    });
    f.SetSource(llamada + ")");
    EXPECT_EQ(f.F({}), 0);
    EXPECT_EQ(recibidos, 100000u);

    std::string profundo;
    // Nesting exactly at the limit still compiles and runs.
    for (int i = 0; i < kAnidamientoMaximo; ++i)
        profundo += "SIN(";
    profundo += "%0" + std::string(kAnidamientoMaximo, ')');
    f.SetSource(profundo);
    // Repeats the same chain of sines outside the formula, so the two results can be compared
    // exactly.
    double esperado = kArgs[0];
    for (int i = 0; i < kAnidamientoMaximo; ++i)
        esperado = std::sin(esperado);
    EXPECT_EQ(f.F(kArgs), esperado);
    // Each "SIN(" takes four characters, so the code is the position of the opening parenthesis
    // that goes one level too deep.
    EXPECT_EQ(f.NewFunction("SIN(" + profundo + ")"), 4 * (kAnidamientoMaximo + 1));

    // Ten thousand parentheses are a syntax error at the first one too many; the program
    // before stays in force.
    const std::string diezMil = std::string(10000, '(') + "1" + std::string(10000, ')');
    EXPECT_EQ(f.NewFunction(diezMil), kAnidamientoMaximo + 1);
    // The deep formula is still in force after both refusals.
    EXPECT_EQ(f.F(kArgs), esperado);
}
