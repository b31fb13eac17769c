/*
 * Tests the rules of a numeric spin box: validating typed text, stepping, limits that constrain
 * each other and the value, and conversion between numbers and text. The fixture installs a
 * recording port, so rejected input is checked by its message as well as by the value it leaves.
 * The tests of the limits build their own objects, because the outcome depends on the order in
 * which limits are set and switched on.
 */
#include "Comunes/UReglasSpinEdit.h"

#include "Comunes/UPuertoMensajes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

class TPuertoGrabador : public IPuertoMensajes {
public:
    // Error boxes are counted apart from the texts, so a test can clear the texts between cases
    // and still total the errors at the end.
    int MostrarMensaje(const std::string& Texto, bool EsError) override
    {
        Textos.push_back(Texto);
        Errores += EsError ? 1 : 0;
        return 1;
    }
    void PedirTerminar() override {}

    std::vector<std::string> Textos;
    int Errores = 0;
};

/// Limits 0 to 10, value 5, and the error boxes recorded.
class UReglasSpinEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstalarPuertoMensajes(&FPuerto);
        // The limits get their values while both are still off and are switched on afterwards; the
        // value comes last, when 0 to 10 is already in force.
        FReglas.SetMaxValue(10);
        FReglas.SetMinValue(0);
        FReglas.SetMaxEnabled(true);
        FReglas.SetMinEnabled(true);
        FReglas.SetValue(5);
    }
    // The port is a member of the fixture, so it must be uninstalled before the fixture is
    // destroyed, or the installed pointer would dangle.
    void TearDown() override { InstalarPuertoMensajes(nullptr); }

    TPuertoGrabador FPuerto;
    TReglasSpinEdit FReglas;
};

using V = std::vector<std::string>;

}  // namespace

TEST(UReglasSpinEditInicio, ValoresAlCrear)
{
    // Both limits start at 0 but switched off, so they restrict nothing yet.
    const TReglasSpinEdit r;
    EXPECT_EQ(r.Value(), 0.0);
    EXPECT_EQ(r.Increment(), 1.0);
    EXPECT_EQ(r.MaxValue(), 0.0);
    EXPECT_EQ(r.MinValue(), 0.0);
    EXPECT_FALSE(r.MaxEnabled());
    EXPECT_FALSE(r.MinEnabled());
    EXPECT_EQ(r.Texto(), "0");
}

TEST_F(UReglasSpinEdit, ValidarTexto)
{
    struct Caso {
        const char* Texto;
        bool Rechazado;
        const char* Mensaje;  // nullptr: none
        double Valor;
    };
    // Spaces around the number are accepted, but a tab, a decimal comma or hexadecimal is not.
    // Text that parses but falls outside 0 to 10 gets the range message; "1e400" does not fit a
    // double, so it counts as invalid instead.
    const Caso casos[] = {
        {"7", false, nullptr, 7},
        {" 7.5 ", false, nullptr, 7.5},
        {"+3", false, nullptr, 3},
        {".5", false, nullptr, 0.5},
        {"1.", false, nullptr, 1},
        {"1e1", false, nullptr, 10},
        {"1E+0", false, nullptr, 1},
        {"-0", false, nullptr, 0},
        {"0", false, nullptr, 0},
        {"10", false, nullptr, 10},
        {"12", true, kNumeroFueraDeRango, 5},
        {"-0.001", true, kNumeroFueraDeRango, 5},
        {"1e400", true, kNumeroInvalido, 5},  // beyond the largest double
        {"", true, kNumeroInvalido, 5},
        {"   ", true, kNumeroInvalido, 5},
        {"1e", true, kNumeroInvalido, 5},
        {"1E", true, kNumeroInvalido, 5},
        {"1e+", true, kNumeroInvalido, 5},
        {".", true, kNumeroInvalido, 5},
        {"-", true, kNumeroInvalido, 5},
        {"1,5", true, kNumeroInvalido, 5},
        {"1.5.2", true, kNumeroInvalido, 5},
        {"0x1", true, kNumeroInvalido, 5},
        {"inf", true, kNumeroInvalido, 5},
        {"nan", true, kNumeroInvalido, 5},
        {"\t1", true, kNumeroInvalido, 5},
        {"1 2", true, kNumeroInvalido, 5},
        {"e1", true, kNumeroInvalido, 5},
        {"--1", true, kNumeroInvalido, 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        // Each case starts again from 5, so a rejected text must leave 5 behind: validation
        // changes the value only when it accepts the text.
        FReglas.SetValue(5);
        FPuerto.Textos.clear();
        EXPECT_EQ(FReglas.Validar(c.Texto), c.Rechazado);
        EXPECT_EQ(FPuerto.Textos, c.Mensaje ? V{c.Mensaje} : V{});
        EXPECT_EQ(FReglas.Value(), c.Valor);
    }
    int rechazados = 0;
    for (const Caso& c : casos)
        rechazados += c.Rechazado ? 1 : 0;
    // The loop clears the texts but not this counter, so it must equal the number of rejected
    // rows.
    EXPECT_EQ(FPuerto.Errores, rechazados) << "every box in the error look";
}

TEST_F(UReglasSpinEdit, PasoConIncrementoYLimites)
{
    struct Caso {
        const char* Nombre;
        double Incremento;
        double Inicial;
        const char* Texto;
        int Pasos;
        bool Hecho;
        double Valor;
        V Mensajes;
    };
    // A step validates the text first and then moves from what was typed: "7" plus 1 gives 8
    // although the value was 5. A step beyond a limit stops there without a message, as 9 plus 3
    // gives 10, whereas typed text that is out of range is refused and no step is made.
    const Caso casos[] = {
        {"0,5 dos veces desde 1", 0.5, 1, "1", 2, true, 2, {}},
        {"el texto escrito manda", 1, 5, "7", 1, true, 8, {}},
        {"tope superior", 3, 9, "9", 1, true, 10, {}},
        {"tope inferior", 3, 1, "1", -1, true, 0, {}},
        {"paso cero normaliza", 1, 5, "6.50", 0, true, 6.5, {}},
        {"1e y flecha: inválido, sin paso", 1, 5, "1e", 1, false, 5, {kNumeroInvalido}},
        {"fuera de rango, sin paso", 1, 5, "11", -1, false, 5, {kNumeroFueraDeRango}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        FReglas.SetIncrement(c.Incremento);
        FReglas.SetValue(c.Inicial);
        FPuerto.Textos.clear();
        bool hecho = true;
        // The first step takes the typed text and later ones take the text the rules now hold, so
        // two steps of 0.5 go from 1 to 1.5 and then to 2. A failed step ends the loop.
        for (int i = 0; i < std::abs(c.Pasos) && hecho; ++i)
            hecho = FReglas.Paso(i == 0 ? c.Texto : FReglas.Texto(), c.Pasos > 0 ? 1 : -1);
        // With zero steps the loop body does not run, so the call is made here; direction 0 takes
        // in "6.50" as 6.5 without moving it.
        if (c.Pasos == 0)
            hecho = FReglas.Paso(c.Texto, 0);
        EXPECT_EQ(hecho, c.Hecho);
        EXPECT_EQ(FReglas.Value(), c.Valor);
        EXPECT_EQ(FPuerto.Textos, c.Mensajes);
    }
}

TEST(UReglasSpinEditLimites, SetterDeLimites)
{
    TReglasSpinEdit r;
    r.SetMaxValue(10);
    r.SetMaxEnabled(true);
    r.SetMinEnabled(true);  // both on, 0 to 10
    r.SetMaxValue(-5);
    EXPECT_EQ(r.MaxValue(), 10) << "a maximum below the minimum is refused";
    r.SetMinValue(20);
    EXPECT_EQ(r.MinValue(), 0) << "a minimum above the maximum is refused";
    r.SetMaxValue(3);
    EXPECT_EQ(r.MaxValue(), 3);

    // Limits crossed while one was off: the refused setter mends the crossing.
    TReglasSpinEdit s;
    s.SetMaxValue(-2);
    s.SetMinValue(4);
    // With one limit on, -2 and 4 may stay crossed. Switching on the second one forces them into
    // order, and the limit switched on last gives way: here the minimum drops from 4 to -2.
    s.SetMaxEnabled(true);
    s.SetMinEnabled(true);
    EXPECT_EQ(s.MaxValue(), -2);
    EXPECT_EQ(s.MinValue(), -2) << "a minimum above the maximum becomes the maximum";
    TReglasSpinEdit t;
    t.SetMinValue(4);
    t.SetMinEnabled(true);
    t.SetMaxValue(-2);  // taken: the maximum is off
    // The order is reversed here: the minimum is already on, so the maximum rises from -2 to 4.
    // Both limits are then 4, the only value left.
    t.SetMaxEnabled(true);
    EXPECT_EQ(t.MaxValue(), 4) << "a maximum below the minimum becomes the minimum";
    EXPECT_EQ(t.Value(), 4);

    // With one limit off, anything goes.
    TReglasSpinEdit u;
    u.SetMinEnabled(true);
    u.SetMaxValue(-7);
    EXPECT_EQ(u.MaxValue(), -7);
}

TEST(UReglasSpinEditLimites, EncenderUnLimitePoneElValorDentro)
{
    TReglasSpinEdit r;
    r.SetValue(50);
    r.SetMaxValue(10);
    EXPECT_EQ(r.Value(), 50) << "the limit is off";
    r.SetMaxEnabled(true);
    EXPECT_EQ(r.Value(), 10);
    EXPECT_EQ(r.Texto(), "10");
    r.SetMinValue(12);  // taken: only the maximum is on
    // The minimum of 12 is lowered to the active maximum of 10. Both limits are now 10, so setting
    // -3 gives 10.
    r.SetMinEnabled(true);
    EXPECT_EQ(r.MinValue(), 10);
    r.SetValue(-3);
    EXPECT_EQ(r.Value(), 10);
    // Only the minimum of 10 is left on, so 99 stands.
    r.SetMaxEnabled(false);
    r.SetValue(99);
    EXPECT_EQ(r.Value(), 99);
}

TEST(UReglasSpinEditTexto, NumeroATexto)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // At most 15 significant digits are written, so 0.1 + 0.2 shows as 0.3. The exponent form has
    // no plus sign and no padding zeros, and a negative zero loses its sign.
    const std::pair<double, const char*> casos[] = {
        {0, "0"},
        {-0.0, "0"},
        {2, "2"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {0.1 + 0.2, "0.3"},
        {1e20, "1E20"},
        {1e-7, "1E-7"},
        {1.5e-7, "1.5E-7"},
        {1e-5, "0.00001"},
        {0.000123, "0.000123"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {999999999999999.9, "1E15"},  // rounding to 15 digits moves the exponent
        {1234.5, "1234.5"},
        {-1e300, "-1E300"},
        {5e-324, "4.94065645841247E-324"},
        {nan, "NAN"},
        {inf, "INF"},
        {-inf, "-INF"},
    };
    for (const auto& [valor, texto] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(NumeroSpinEditATexto(valor), texto);
    }
}

TEST(UReglasSpinEditTexto, TextoANumeroEnLosExtremos)
{
    // Starting from 7 shows that the zero below was really written.
    double v = 7;
    EXPECT_TRUE(EsNumeroSpinEdit("1e-400", v));
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(EsNumeroSpinEdit("-0.0000000001e-400", v));
    EXPECT_TRUE(std::signbit(v)) << "a zero of its sign";
    // This is 1e309, too large for a double although its first factor is small. The refusal also
    // sets the output to 0, whereas a number too small to represent is accepted as zero.
    EXPECT_FALSE(EsNumeroSpinEdit("0.001e312", v));
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(EsNumeroSpinEdit("1.7976931348623157e308", v));
    EXPECT_EQ(v, std::numeric_limits<double>::max());
    EXPECT_TRUE(EsNumeroSpinEdit("0.1", v));
    EXPECT_EQ(v, 0.1);
    // Neither a long run of leading zeros nor an exponent too long for any integer type may upset
    // the result.
    EXPECT_FALSE(EsNumeroSpinEdit("0000000000000000000000000000001e99999999999999999999", v));
    EXPECT_TRUE(EsNumeroSpinEdit("5e-99999999999999999999", v));
    EXPECT_EQ(v, 0.0);
    // What the box shows reads back as the same number.
    for (const double x : {0.1, 1.0 / 3, 12345.678, 6.02214076e23, -2.5e-9}) {
        double leido = 0;
        // The text carries only 15 digits, so 1.0 / 3 need not come back bit for bit; the
        // comparison is between texts.
        ASSERT_TRUE(EsNumeroSpinEdit(NumeroSpinEditATexto(x), leido));
        EXPECT_EQ(NumeroSpinEditATexto(leido), NumeroSpinEditATexto(x));
    }
}
