/*
 * Tests the text routines for formulas: turning a double into text, recognising delimiters,
 * splitting a formula into tokens and arguments, and expanding bracketed lists into one formula
 * per element. Most tests walk a table of inputs and expected results, and a trace names the case
 * that fails. The number table is run twice, once as the program starts and once under a locale
 * with a decimal comma, since the text must be the same in both. The argument tests feed on the
 * output of SepararTokens, so a fault in the tokens also shows up there.
 */
#include "Formulas/UProcesos.h"

#include "ApoyoLocale.h"
#include "Comunes/UUtilidades.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string_view>

namespace {

// Puts the bar before each element, not between them, so an empty list gives "" while a list
// holding one empty string gives "|". Joined this way, a failed comparison prints both lists on
// one line.
std::string Unir(const Arrayofstring& Lista)
{
    std::string r;
    for (const std::string& e : Lista)
        r += "|" + e;
    return r;
}

}  // namespace

static void ComprobarExtendedACadena()
{
    struct Caso {
        double Valor;
        const char* Texto;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Caso casos[] = {
        {0.5, "0.5"},
        {1e20, "1E20"},
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {-0.5, "-0.5"},
        {3.5, "3.5"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-1.0 / 3, "-0.333333333333333"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},  // 15 digits hide the last bits
        {123456789012345678.0, "1.23456789012346E17"},
        {1e-5, "0.00001"},
        {1.5e-5, "0.000015"},
        {-1e-5, "-0.00001"},
        {1e-6, "1E-6"},
        {1e-7, "1E-7"},
        {1.25e-7, "1.25E-7"},
        {1e14, "100000000000000"},
        {123456789012345.0, "123456789012345"},
        {99999999999999.9, "99999999999999.9"},
        {1e15, "1E15"},
        {999999999999999.9, "1E15"},             // rounds up into the exponent form
        {0.000009999999999999999, "0.00001"},    // rounds up into the plain form
        {100000000000000.5, "100000000000000"},  // an exact tie goes to the even digit
        {1234.5678, "1234.5678"},
        {1e100, "1E100"},
        {-1.5e300, "-1.5E300"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::numeric_limits<double>::min(), "2.2250738585072E-308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {inf, "+-*/"},
        {-inf, "+-*/"},
        {std::nan(""), "+-*/"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(ExtendedACadena(c.Valor), c.Texto);
    }
}

TEST(UProcesos, ExtendedACadenaEnFormatoGeneral)
{
    ComprobarExtendedACadena();
}

TEST(UProcesos, ExtendedACadenaNoSigueLaComaDecimalDelSistema)
{
    TLocaleComaDecimal locale;
    if (!locale.Activo())
        GTEST_SKIP() << "no hay un locale con coma decimal";
    // Proves that the comma is really in force; without it the checks below would pass while
    // testing nothing new.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ComprobarExtendedACadena();
}

TEST(UProcesos, ExtendedACadenaSeLeeDeVueltaConQuinceCifras)
{
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 azar(7);
    std::uniform_real_distribution<double> mantisa(-10, 10);
    // The top power keeps the product within 10 * 1e307 = 1e308, below the largest double, so no
    // infinity appears. The bottom one reaches into the subnormal numbers.
    std::uniform_int_distribution<int> potencia(-320, 307);
    for (int i = 0; i < 20000; ++i) {
        const double v = mantisa(azar) * std::pow(10.0, potencia(azar));
        SCOPED_TRACE(v);
        const std::string texto = ExtendedACadena(v);
        double leido = 0;
        ASSERT_TRUE(EsNumeroReal(texto, leido)) << texto;
        char quince[32];
        // One digit before the point and 14 after it make 15 significant digits. The expected
        // value is v rounded to those digits, not v itself, which may need 17. to_chars writes no
        // terminator, so the reading below stops at fin.ptr.
        const auto fin = std::to_chars(quince, quince + 32, v, std::chars_format::scientific, 14);
        double esperado = 0;
        std::from_chars(quince, fin.ptr, esperado);
        EXPECT_EQ(leido, esperado) << texto;
    }
}

TEST(UProcesos, LosDelimitadores)
{
    const std::string_view delimitadores("\n\r %&()*+,-./:;<=>[]^");
    // Goes through the 256 byte values, including those that turn negative where char is signed.
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        const char ch = static_cast<char>(c);
        EXPECT_EQ(EsDelimitador(ch), delimitadores.find(ch) != std::string_view::npos);
    }
}

TEST(UProcesos, SepararTokens)
{
    struct Caso {
        std::string Texto;
        Arrayofstring Tokens;
    };
    // A delimiter is a token by itself, even next to another, except the space, which only
    // separates and is dropped. The point is one too, so "2.5" gives three tokens that later have
    // to be joined again.
    const Caso casos[] = {
        {"A1 + 2.5", {"A1", "+", "2", ".", "5"}},
        {"", {}},
        {"   ", {}},
        {"x", {"x"}},
        {"  A  B ", {"A", "B"}},
        {"F(1,G(2,3))", {"F", "(", "1", ",", "G", "(", "2", ",", "3", ")", ")"}},
        {"a\r\nb", {"a", "\r", "\n", "b"}},
        {"A\t+B", {"A\t", "+", "B"}},  // a tab is no delimiter
        {"1E-3", {"1E", "-", "3"}},
        {"X[2]^%0", {"X", "[", "2", "]", "^", "%", "0"}},
        {"a<=b;c:d&e", {"a", "<", "=", "b", ";", "c", ":", "d", "&", "e"}},
        {"Ni\xF1o_2*$v", {"Ni\xF1o_2", "*", "$v"}},
        {"++", {"+", "+"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(SepararTokens(c.Texto), c.Tokens);
    }
}

TEST(UProcesos, SepararArgumentos)
{
    struct Caso {
        const char* Texto;
        int32_t Inicio;
        int32_t Fin;  // -1 counts from the end: the token before the last
        Arrayofstring Argumentos;
    };
    // Arguments are rebuilt by joining their tokens, so "A + 1" comes back as "A+1". A comma
    // splits only at depth 0, which keeps "G(2,3)" whole.
    const Caso casos[] = {
        {"F(1,G(2,3))", 2, -1, {"1", "G(2,3)"}},
        {"F(A + 1, -2.5, (3,4))", 2, -1, {"A+1", "-2.5", "(3,4)"}},
        {"F(1)", 2, -1, {"1"}},
        {"F()", 2, -1, {}},           // empty range
        {"F(1,)", 2, -1, {"1", ""}},  // a trailing comma leaves an empty argument
        {"F(,1)", 2, -1, {"", "1"}},
        {"F(1,,2)", 2, -1, {"1", "", "2"}},
        {"F(1,(2)", 2, -1, {"1"}},    // ends inside parentheses: no last argument
        {"F(1),2)", 2, -1, {}},       // below depth 0 nothing splits or ends
        {"1,2", -5, 99, {"1", "2"}},  // the range is clamped to the list
        {"1,2", 2, 0, {}},
        {"[1,2],3", 0, 99, {"[1", "2]", "3"}},  // brackets do not nest here
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        const Arrayofstring tokens = SepararTokens(c.Texto);
        // Fin is inclusive. "F(1)" has 4 tokens, so -1 gives 4 - 1 - 1 = 2, the "1" itself; "F()"
        // gives 1, which lies before Inicio and makes the range empty.
        const int32_t fin = c.Fin < 0 ? static_cast<int32_t>(tokens.size()) + c.Fin - 1 : c.Fin;
        EXPECT_EQ(SepararArgumentos(tokens, c.Inicio, fin), c.Argumentos);
    }
    EXPECT_EQ(SepararArgumentos({}, 0, 0), Arrayofstring{});
}

TEST(UProcesos, ExpandirVector)
{
    struct Caso {
        std::string Texto;
        Arrayofstring Simple;
        Arrayofstring EntreParentesis;
    };
    // Several lists advance together and are not combined, so two lists of two give two formulas,
    // not four. The parentheses keep an element whole: "A*[1+1,2]" starts with "A*1+1" in one form
    // and "A*(1+1)" in the other. An empty element takes no place of its own but leaves "*-/" in
    // front of the next, so "[1,,2]" gives two results.
    const Caso casos[] = {
        {"A*[1,2]+B", {"A*1+B", "A*2+B"}, {"A*(1)+B", "A*(2)+B"}},
        {"[1,2]*[3,4]", {"1*3", "2*4"}, {"(1)*(3)", "(2)*(4)"}},
        {"A*[1+1,2]", {"A*1+1", "A*2"}, {"A*(1+1)", "A*(2)"}},
        {"5", {"5"}, {"5"}},
        {"A*[1", {"A*[1"}, {"A*[1"}},  // "[" without "]"
        {"A*1]", {"A*1]"}, {"A*1]"}},  // "]" without "["
        {"[1,,2]", {"1", "*-/2"}, {"(1)", "(*-/2)"}},
        {"[1, ,2]", {"1", "*-/2"}, {"(1)", "(*-/2)"}},
        {"[,1]", {"*-/1"}, {"(*-/1)"}},
        {"[1,]", {"1"}, {"(1)"}},
        {"[1,,]", {"1", "*-/"}, {"(1)", "(*-/)"}},
        {"[]", {}, {}},
        {"A+[ ]", {}, {}},
        {"[F(1,2),3]", {"F(1,2)", "3"}, {"(F(1,2))", "(3)"}},
        {"[[1,2],3]", {"[1,2]", "3"}, {"([1,2])", "(3)"}},
        {"[ 1, 2]", {" 1", " 2"}, {"( 1)", "( 2)"}},  // elements are not trimmed
        {"[1,2,3]+[4]", {"1+4", "2+", "3+"}, {"(1)+(4)", "(2)+", "(3)+"}},
        // A later element starts from the text outside the lists.
        {"[1]+[2,3]", {"1+2", "+3"}, {"(1)+(2)", "+(3)"}},
        {"[1,2]+[3", {"[1,2]+[3"}, {"[1,2]+[3"}},  // the last list never closes
        {"]a[", {"]a["}, {"]a["}},
        {"F([1,2])", {"F(1)", "F(2)"}, {"F((1))", "F((2))"}},
        {"[1,2]]", {"1]", "2]"}, {"(1)]", "(2)]"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(Unir(ExpandirVector(c.Texto)), Unir(c.Simple));
        EXPECT_EQ(Unir(ExpandirVectorEntreParentesis(c.Texto)), Unir(c.EntreParentesis));
    }
}

TEST(UProcesos, ExpandirVectorNoCreceSinLimite)
{
    // 8,000 elements, each repeating 16,000 characters that follow the list: 128 MB asked.
    std::string texto = "[1";
    for (int i = 1; i < 8000; ++i)
        texto += ",1";
    texto += "]" + std::string(16000, '+');
    EXPECT_EQ(ExpandirVector(texto), Arrayofstring{"*-/"});

    // A large but sane vector expands in full.
    std::string grande = "A*[0";
    // Counting from 0 makes each element equal to its index, so the last one checked is 4999.
    for (int i = 1; i < 5000; ++i)
        grande += "," + std::to_string(i);
    grande += "]+B";
    const Arrayofstring elementos = ExpandirVector(grande);
    ASSERT_EQ(elementos.size(), 5000u);
    EXPECT_EQ(elementos[4999], "A*4999+B");
}

TEST(UProcesos, DividirVector)
{
    struct Caso {
        const char* Texto;
        int32_t n;
        bool Resultado;
        Arrayofstring Lista;
    };
    // The result has n elements whatever the input: missing ones are filled with "" and extra ones
    // cut. It is true when the list has exactly n or when a single value can be repeated, as "[7]"
    // with n = 2. A negative n gives false and an empty list.
    const Caso casos[] = {
        {"[1,2]", 3, false, {"1", "2", ""}},
        {"5", 3, true, {"5", "5", "5"}},
        {"[1,2,3]", 3, true, {"1", "2", "3"}},
        {"[1,2,3]", 2, false, {"1", "2"}},
        {"[7]", 2, true, {"7", "7"}},
        {"[1,2]", 1, false, {"1"}},
        {"5", 0, true, {}},
        {"[]", 2, false, {"", ""}},
        {"5", -1, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Texto << " n=" << c.n);
        // Starts with an element inside, so the test fails if old content survives.
        Arrayofstring lista{"previo"};
        EXPECT_EQ(DividirVector(c.Texto, c.n, lista), c.Resultado);
        EXPECT_EQ(lista, c.Lista);
    }
}
