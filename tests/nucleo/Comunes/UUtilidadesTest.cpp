/*
 * Tests shared helpers for packed coordinates, minimum and maximum, text replacement, parsing and
 * formatting numbers, length-prefixed strings in streams and random test values. The number tables
 * sit in static functions because they run twice, once under the default locale and once under one
 * with a decimal comma, and must give the same results. The stream tests that write first must
 * rewind before reading, since both share one position.
 */
#include "Comunes/UUtilidades.h"

#include "ApoyoLocale.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <thread>
#include <vector>

TEST(UUtilidades, LosPuntosEmpaquetadosLlevanSigno)
{
    struct Caso {
        int32_t Empaquetado;
        TPunto Punto;
    };
    // The low 16 bits are x and the high 16 bits are y, each with its own sign. In 0x0001FFFF the
    // low half FFFF is -1 and the high half is 1; 0x80007FFF gives the extremes 32767 and -32768.
    const Caso casos[] = {
        {0x0001FFFF, {-1, 1}},
        {0, {0, 0}},
        {static_cast<int32_t>(0x80007FFF), {32767, -32768}},
        {static_cast<int32_t>(0xFFFF8000), {-32768, -1}},
        {0x00640032, {50, 100}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Empaquetado);
        EXPECT_EQ(EnteroAPunto(c.Empaquetado), c.Punto);
    }
    // The first number holds the left and top, the second the right and bottom: 0x32 is 50 and
    // 0x64 is 100.
    EXPECT_EQ(DesempacarRect(0x0001FFFF, 0x00640032), (TRectangulo{-1, 1, 50, 100}));
}

TEST(UUtilidades, NormalizarRectOrdenaLasEsquinas)
{
    // Each axis is put in order by itself: the first case swaps both pairs, the second only top
    // and bottom, and the third is already in order.
    EXPECT_EQ(NormalizarRect({10, 20, 0, 5}), (TRectangulo{0, 5, 10, 20}));
    EXPECT_EQ(NormalizarRect({0, 20, 10, 5}), (TRectangulo{0, 5, 10, 20}));
    EXPECT_EQ(NormalizarRect({-3, -4, 3, 4}), (TRectangulo{-3, -4, 3, 4}));
}

TEST(UUtilidades, MinimosYMaximos)
{
    EXPECT_EQ(MinimoInt64(-5, 3), -5);
    // Cut to 32 bits, the largest int64_t would become -1 and win, so this shows that the full
    // width is compared.
    EXPECT_EQ(MinimoInt64(std::numeric_limits<int64_t>::max(), 7), 7);
    EXPECT_EQ(MaximoEntero(-5, 3), 3);
    EXPECT_EQ(MaximoExtended(2.5, -1e300), 2.5);
    EXPECT_EQ(MinimoReal(1.5f, -2.0f), -2.0f);
    // Equal values: the second one, which shows in the sign of a zero.
    EXPECT_TRUE(std::signbit(MinimoReal(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(MinimoReal(-0.0f, 0.0f)));
}

TEST(UUtilidades, ReemplazarTextoIgnoraMayusculasDeAaZ)
{
    struct Caso {
        const char* Texto;
        const char* Patron;
        const char* Reemplazo;
        const char* Resultado;
    };
    // The pattern is plain text, so "(" needs no escaping, and an empty replacement deletes it. An
    // empty pattern matches nothing and leaves the text as it was.
    const Caso casos[] = {
        {"a+A+b", "a", "x", "x+x+b"},
        {"CASA+casa", "as", "o", "CoA+coa"},  // inside words, the rest keeps its case
        {"aaa", "aa", "x", "xa"},             // left to right, no overlap
        {"aba", "a", "aa", "aabaa"},          // the replacement is not searched again
        {"(1)+(2)", "(", "", "1)+2)"},
        {"abc", "", "x", "abc"},
        {"ab", "abc", "x", "ab"},
        {"", "a", "x", ""},
        {"\xF1\xD1", "\xF1", "n", "n\xD1"},  // only a to z fold
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(ReemplazarTexto(c.Texto, c.Patron, c.Reemplazo), c.Resultado);
    }
}

// Checks the grammar of real numbers under whatever locale is active when it is called. A refused
// text must also set the output to 0.
static void ComprobarNumerosReales()
{
    struct Caso {
        std::string Texto;
        bool Acepta;
        double Valor;
    };
    // At least one digit is needed beside the point, and one after the E. A number too small for a
    // double becomes zero, one too large is refused, and a zero stays zero whatever its exponent.
    // The last case gives its length explicitly, because the string would otherwise end before the
    // zero byte and be read as a valid "1".
    const Caso casos[] = {
        {"0", true, 0},
        {"12", true, 12},
        {"-2.5", true, -2.5},
        {"+2.5", true, 2.5},
        {"1E3", true, 1000},
        {"1e3", true, 1000},
        {"1E+3", true, 1000},
        {"2.5E-3", true, 0.0025},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"-.5", true, -0.5},
        {"1.e2", true, 100},
        {"  7.25  ", true, 7.25},
        {"007", true, 7},
        {"1E-400", true, 0},  // below the smallest double
        {"1.7976931348623157E308", true, std::numeric_limits<double>::max()},
        {"4.9E-324", true, std::numeric_limits<double>::denorm_min()},
        {"0E999999999999", true, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"1E", false, 0},
        {"1e", false, 0},
        {"1E+", false, 0},
        {"E3", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"1,5", false, 0},
        {"1.2.3", false, 0},
        {"1E3.5", false, 0},
        {"1E400", false, 0},
        {"-1E999999999999", false, 0},
        {"0x1A", false, 0},
        {"inf", false, 0},
        {"INF", false, 0},
        {"nan", false, 0},
        {"\t1", false, 0},
        {"1 2", false, 0},
        {"- 1", false, 0},
        {"1_000", false, 0},
        {"5x", false, 0},
        {std::string("1\0", 2), false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("\"" + c.Texto + "\"");
        // No row expects 99, so an output left untouched would fail even where the text is
        // refused.
        double valor = 99;
        EXPECT_EQ(EsNumeroReal(c.Texto, valor), c.Acepta);
        EXPECT_EQ(valor, c.Valor);
    }
    double valor = 0;
    ASSERT_TRUE(EsNumeroReal("-1E-400", valor));
    // A negative number too small to represent keeps its sign as -0.0, which a comparison with ==
    // cannot tell from 0.
    EXPECT_TRUE(std::signbit(valor));
}

// Checks the grammar of 32-bit integers, again for the active locale and with 0 as the output on
// refusal.
static void ComprobarNumerosEnteros()
{
    struct Caso {
        std::string Texto;
        bool Acepta;
        int32_t Valor;
    };
    // Both ends of the range are accepted and the next number beyond each is refused, not wrapped.
    // A point, an exponent or a hexadecimal prefix makes the text invalid, even in "1.0", whose
    // value is whole.
    const Caso casos[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-42", true, -42},
        {"+42", true, 42},
        {" 2 ", true, 2},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"--1", false, 0},
        {"1.0", false, 0},
        {"1E3", false, 0},
        {"$1F", false, 0},
        {"0x1F", false, 0},
        {"1 2", false, 0},
        {"\t1", false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("\"" + c.Texto + "\"");
        int32_t valor = 99;
        EXPECT_EQ(EsNumeroEntero(c.Texto, valor), c.Acepta);
        EXPECT_EQ(valor, c.Valor);
    }
}

TEST(UUtilidades, GramaticaDeLosNumerosReales)
{
    ComprobarNumerosReales();
}

TEST(UUtilidades, GramaticaDeLosNumerosEnteros)
{
    ComprobarNumerosEnteros();
}

TEST(UUtilidades, LaComaDecimalDelSistemaNoCambiaLaGramatica)
{
    // Where the system has no such locale the test is skipped, since the tables would only repeat
    // the two tests above.
    TLocaleComaDecimal locale;
    if (!locale.Activo())
        GTEST_SKIP() << "no hay un locale con coma decimal";
    // The system's own conversion now reads the comma: ours must not follow it.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);
    ComprobarNumerosReales();
    ComprobarNumerosEnteros();
}

static void ComprobarFormatoGeneral7()
{
    struct Caso {
        double Valor;
        const char* Texto;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Seven significant digits are kept and trailing zeros dropped. The form is chosen after
    // rounding: 9999999.4 rounds to seven digits and stays plain, but 9999999.5 becomes 10000000,
    // which has eight, and is written 1E7.
    const Caso casos[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.3333333"},
        {2.0 / 3, "0.6666667"},
        {-2.0 / 3, "-0.6666667"},
        {123.456789, "123.4568"},
        {1e-20, "1E-20"},
        {1e-5, "1E-5"},
        {-1e-5, "-1E-5"},
        {1.5e-7, "1.5E-7"},
        {-1.23456789e-12, "-1.234568E-12"},
        {1e-4, "0.0001"},
        {0.00012345678, "0.0001234568"},
        {0.000099999996, "0.0001"},  // rounds up into the plain form
        {0.00009999994, "9.999994E-5"},
        {1e6, "1000000"},
        {1234567, "1234567"},
        {9999999.4, "9999999"},
        {9999999.5, "1E7"},  // rounds up into the exponent form
        {12345678, "1.234568E7"},
        {-12345650, "-1.234565E7"},
        {1e7, "1E7"},
        {1e20, "1E20"},
        {1.5e300, "1.5E300"},
        {std::numeric_limits<double>::denorm_min(), "4.940656E-324"},
        {inf, "INF"},
        {-inf, "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(FormatoGeneral7(c.Valor), c.Texto);
    }
    // Every power of ten in between: plain from 1E-4 to 1E6, and what is written reads back.
    for (int e = -20; e <= 20; ++e) {
        const double v = std::pow(10.0, e);
        const std::string t = FormatoGeneral7(v);
        SCOPED_TRACE(t);
        // Comparing the two conditions checks both directions: no E inside the range and an E
        // everywhere outside it.
        EXPECT_EQ(t.find('E') == std::string::npos, e >= -4 && e <= 6);
        double leido = 0;
        ASSERT_TRUE(EsNumeroReal(t, leido));
        // The tolerance grows with the value, because no fixed margin would suit both 1E-20 and
        // 1E20.
        EXPECT_NEAR(leido, v, v * 1e-7);
    }
}

TEST(UUtilidades, FormatoGeneralDeSieteCifras)
{
    ComprobarFormatoGeneral7();
}

TEST(UUtilidades, FormatoGeneralSinComaDecimalDelSistema)
{
    TLocaleComaDecimal locale;
    if (!locale.Activo())
        GTEST_SKIP() << "no hay un locale con coma decimal";
    // The point must stay a point here, although the system's own formatting would now write a
    // comma.
    ComprobarFormatoGeneral7();
}

TEST(UUtilidades, CadenasEnStream)
{
    TDatosEnMemoria s;
    EscribirCadenaEnStream(s, "Ab");
    EscribirCadenaEnStream(s, "");
    // Each string is a 16-bit length, low byte first, followed by its bytes with no closing zero;
    // an empty string is just two zero bytes.
    EXPECT_EQ(BytesDe(s), (std::vector<uint8_t>{2, 0, 'A', 'b', 0, 0}));
    s.SetPosition(0);
    std::string texto = "x";
    LeerCadenaDeStream(s, texto);
    EXPECT_EQ(texto, "Ab");
    LeerCadenaDeStream(s, texto);
    EXPECT_EQ(texto, "");

    // Longer than a signed 16-bit length holds: cut, never written with a wrapped length.
    TDatosEnMemoria largo;
    // As a signed 16-bit length 40000 would wrap to -25536, so the text is cut to 32767, the
    // largest length that fits.
    EscribirCadenaEnStream(largo, std::string(40000, 'z'));
    largo.SetPosition(0);
    LeerCadenaDeStream(largo, texto);
    EXPECT_EQ(texto, std::string(32767, 'z'));
}

TEST(UUtilidades, LeerCadenaDeStreamSeDetieneAlFinal)
{
    struct Caso {
        const char* Nombre;
        std::vector<uint8_t> Bytes;
        std::string Texto;
    };
    // A length of 5 with two bytes left yields those two. FF FF reads as -1 and yields nothing,
    // and a single byte is too short to be a length.
    const Caso casos[] = {
        {"largo más allá del final", {5, 0, 'a', 'b'}, "ab"},
        {"largo negativo", {0xFF, 0xFF, 'a'}, ""},
        {"largo cero", {0, 0, 'a'}, ""},
        {"sin largo", {7}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDatosEnMemoria s;
        LlenarCon(s, c.Bytes);
        // The earlier content must disappear in each case, even when no length can be read.
        std::string texto = "previo";
        LeerCadenaDeStream(s, texto);
        EXPECT_EQ(texto, c.Texto);
    }
}

// Unlike LeerCadenaDeStream, this reader refuses a string that is cut short: it returns no value
// and leaves the position at the start.
TEST(UUtilidades, LeerPCharDeStream)
{
    struct Caso {
        const char* Nombre;
        std::vector<uint8_t> Bytes;
        std::optional<std::string> Texto;
        int64_t Posicion;
    };
    // After a successful read the position is 2 plus the stored length, even when a zero byte ends
    // the text early: "a" comes from a length of 4, so the position is 6 and the next item can be
    // read.
    const Caso casos[] = {
        {"texto", {3, 0, 'a', 'b', 'c', 'd'}, "abc", 5},
        {"vacío", {0, 0, 'a'}, "", 2},
        {"hasta el cero", {4, 0, 'a', 0, 'c', 0, 'e'}, "a", 6},
        {"largo más allá del final", {5, 0, 'a', 'b'}, std::nullopt, 0},
        {"sin largo", {1}, std::nullopt, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDatosEnMemoria s;
        LlenarCon(s, c.Bytes);
        EXPECT_EQ(LeerPCharDeStream(s), c.Texto);
        EXPECT_EQ(s.Position(), c.Posicion);
    }

    // The length is unsigned: 0x8000 bytes are 32,768 and not a negative count.
    TDatosEnMemoria s;
    // The bytes 00 80 are the length 0x8000, low byte first.
    std::vector<uint8_t> bytes{0x00, 0x80};
    bytes.resize(2 + 0x8000, 'q');
    LlenarCon(s, bytes);
    EXPECT_EQ(LeerPCharDeStream(s), std::string(0x8000, 'q'));
}

TEST(UUtilidades, ValorAleatorioPruebaDe5A1004)
{
    // The fixed seed makes the draws repeatable. With 20000 draws over 1000 values each one is
    // expected about 20 times, so the check below that all of them appear is not left to luck on
    // each run.
    SembrarGeneradorAleatorio(1234);
    std::vector<int32_t> primeros;
    std::set<int32_t> vistos;
    for (int i = 0; i < 20000; ++i) {
        const int32_t v = ValorAleatorioPrueba();
        ASSERT_GE(v, 5);
        ASSERT_LE(v, 1004);
        vistos.insert(v);
        if (i < 10)
            primeros.push_back(v);
    }
    EXPECT_EQ(vistos.size(), 1000u);  // every value, both ends included

    SembrarGeneradorAleatorio(1234);
    std::vector<int32_t> otraVez;
    for (int i = 0; i < 10; ++i)
        otraVez.push_back(ValorAleatorioPrueba());
    EXPECT_EQ(otraVez, primeros);

    // Each thread has its own generator: another thread seeded alike draws the same values,
    // and its draws leave this thread's sequence where it was.
    SembrarGeneradorAleatorio(1234);
    // One value is drawn before the thread runs and one after it. With a shared generator, the
    // thread's new seed and five draws would make the last check see primeros[5] instead of
    // primeros[1].
    EXPECT_EQ(ValorAleatorioPrueba(), primeros[0]);
    std::vector<int32_t> delOtro;
    // The thread writes to delOtro by reference, so it is joined before the vector is read.
    std::thread([&delOtro] {
        SembrarGeneradorAleatorio(1234);
        for (int i = 0; i < 5; ++i)
            delOtro.push_back(ValorAleatorioPrueba());
    }).join();
    EXPECT_EQ(delOtro, std::vector<int32_t>(primeros.begin(), primeros.begin() + 5));
    EXPECT_EQ(ValorAleatorioPrueba(), primeros[1]);
}
