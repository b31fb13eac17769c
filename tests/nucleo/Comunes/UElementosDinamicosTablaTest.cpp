/*
 * Checks TDataTabla, a table of equally spaced values, in its lookup by position and in its
 * natural cubic spline. Tabla builds the table each test starts from, and Spline evaluates one
 * fitted piece from the stored coefficients. The spline is computed on request from the values,
 * ValIni and DeltaData held at that moment, so a change to them calls for a new SetCoefSpline.
 */
#include "Comunes/UElementosDinamicos.h"

#include "Traductor/UError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TDataTabla Tabla(std::initializer_list<double> Valores, double ValIni, double Delta, int8_t Metodo)
{
    TDataTabla t;
    for (double v : Valores)
        t.Add(v);
    t.ValIni = ValIni;
    t.DeltaData = Delta;
    t.MetExtrapol = Metodo;
    return t;
}

// Evaluates piece i in the offset u from its left knot, nested as a + u(b + u(c + u d)).
// SetCoefSpline must have succeeded first, since DataSpline is dereferenced here.
double Spline(const TDataTabla& T, int i, double x)
{
    const double u = x - T.XSpl[static_cast<size_t>(i)];
    const TDataTabla::TCoefSpline& c = *T.DataSpline;
    const auto k = static_cast<size_t>(i);
    return c.a[k] + u * (c.b[k] + u * (c.c[k] + u * c.d[k]));
}

} // namespace

TEST(UElementosDinamicosTabla, ValorDeLaCeldaYFueraDelRango)
{
    struct Caso {
        double x;
        int8_t Metodo;
        double Valor;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Cells are half open: with start 0 and step 1, 2.999 falls in cell 2 and gives 30, while 3.0
    // is already outside. There, methods 0 and 1 give 0 and method 2 gives the nearest end value.
    // Nothing is interpolated, so 1.9 gives 20.
    const Caso casos[] = {
        {1.9, 1, 20},  {0.0, 1, 10}, {2.999, 1, 30}, {3.0, 1, 0},  {3.0, 2, 30},
        {3.0, 0, 0},   {-0.5, 1, 0}, {-0.5, 2, 10},  {-0.5, 0, 0}, {1e300, 2, 30},
        {1e300, 1, 0}, {inf, 2, 30}, {-inf, 2, 10},
    };
    for (const Caso& c : casos) {
        const TDataTabla t = Tabla({10, 20, 30}, 0.0, 1.0, c.Metodo);
        EXPECT_EQ(t.Extrapolacion(c.x), c.Valor) << c.x << " metodo " << int(c.Metodo);
    }
    for (int8_t metodo : {0, 1, 2})
        for (double x : {-1.0, 0.0, 5.0})
            EXPECT_EQ(Tabla({}, 0.0, 1.0, metodo).Extrapolacion(x), 0.0);
}

TEST(UElementosDinamicosTabla, PosicionesQueNoSeCalculan)
{
    // With a step of 0, (x - ValIni) / DeltaData is infinite here and 0 / 0 in the next check, so
    // neither names a cell.
    EXPECT_THROW((void)Tabla({1, 2}, 0.0, 0.0, 1).Extrapolacion(0.5), TErrorFis);
    EXPECT_THROW((void)Tabla({1, 2}, 0.0, 0.0, 1).Extrapolacion(0.0), TErrorFis);
    EXPECT_THROW((void)Tabla({1, 2}, 0.0, 1.0, 1).Extrapolacion(std::nan("")), TErrorFis);
    EXPECT_THROW((void)Tabla({1, 2}, 0.0, -1.0, 1).Extrapolacion(3.0), TErrorFis);
    EXPECT_EQ(Tabla({1, 2}, 0.0, -1.0, 1).Extrapolacion(0.5), 1.0); // cell 0 all the same
}

TEST(UElementosDinamicosTabla, SplineNaturalYSusArreglos)
{
    TDataTabla t = Tabla({0, 1, 0}, 0.0, 1.0, 1);
    t.SetCoefSpline();
    ASSERT_NE(t.DataSpline, nullptr);
    EXPECT_EQ(t.NDataSpline, 3);
    EXPECT_EQ(t.XSpl, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(t.YSpl, (std::vector<double>{0, 1, 0}));
    // The first piece through (0,0), (1,1), (2,0) is 1.5u - 0.5u^3, so u = 0.5 gives 0.75 - 0.0625
    // = 0.6875.
    EXPECT_DOUBLE_EQ(Spline(t, 0, 0.5), 0.6875);
    EXPECT_DOUBLE_EQ(Spline(t, 1, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(Spline(t, 1, 1.5), 0.6875);
    EXPECT_EQ(t.DataSpline->b[2], 0.0);
    EXPECT_EQ(t.DataSpline->d[2], 0.0);

    // Again with other values: one set of arrays, sized for the values now held.
    t.Add(5);
    t.ValIni = 10;
    t.SetCoefSpline();
    EXPECT_EQ(t.NDataSpline, 4);
    EXPECT_EQ(t.XSpl, (std::vector<double>{10, 11, 12, 13}));
    for (const auto* v : {&t.DataSpline->a, &t.DataSpline->b, &t.DataSpline->c, &t.DataSpline->d})
        EXPECT_EQ(v->size(), 4u);

    TDataTabla dos = Tabla({1, 3}, 0.0, 2.0, 1); // two points: a straight line
    dos.SetCoefSpline();
    EXPECT_DOUBLE_EQ(Spline(dos, 0, 1.0), 2.0);
    TDataTabla uno = Tabla({7}, 0.0, 1.0, 1);
    uno.SetCoefSpline();
    EXPECT_EQ(uno.NDataSpline, 1);
    EXPECT_EQ(uno.DataSpline->a[0], 7.0);

    // A step of 0 gives no spline and the earlier one is gone.
    TDataTabla plana = Tabla({1, 2, 3}, 0.0, 1.0, 1);
    plana.SetCoefSpline();
    plana.DeltaData = 0.0;
    EXPECT_THROW(plana.SetCoefSpline(), TErrorFis);
    EXPECT_EQ(plana.DataSpline, nullptr);
    EXPECT_EQ(plana.NDataSpline, 0);
    EXPECT_TRUE(plana.XSpl.empty());

    t.FreeDataSpline();
    EXPECT_EQ(t.DataSpline, nullptr);
    EXPECT_EQ(t.NDataSpline, 0);
    EXPECT_TRUE(t.XSpl.empty() && t.YSpl.empty());
}

TEST(UElementosDinamicosTabla, ResetValuesVaciaSinTocarMetodoNiSpline)
{
    TDataTabla t = Tabla({1, 2, 3}, 4.0, 0.5, 2);
    t.SetCoefSpline();
    t.ResetValues();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.ValIni, 0.0);
    EXPECT_EQ(t.DeltaData, 0.0);
    EXPECT_EQ(t.MetExtrapol, 2);
    // The spline of the former three values remains although the table is now empty; it lasts
    // until FreeDataSpline or the next SetCoefSpline.
    EXPECT_EQ(t.NDataSpline, 3);
}
