#include "Comunes/USpline.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct TSpline {
    TListaExtended X;
    TCoefSpline Coef;
    int32_t n = 0;

    TSpline(TListaExtended Xs, const TListaExtended& Ys) : X(std::move(Xs))
    {
        n = static_cast<int32_t>(X.size());
        EXPECT_TRUE(CalcularCoeficientesSpline(X, Ys, n, Coef));
    }
    double En(double x, int32_t Metodo = 0) const { return EvaluarSpline(X, Coef, n, x, Metodo); }
};

}  // namespace

TEST(USpline, PorTresPuntosConCadaExtrapolacion)
{
    const TSpline s({0, 1, 2}, {0, 1, 0});
    struct Caso {
        double x;
        int32_t Metodo;
        double Valor;
    };
    const Caso casos[] = {
        // Mode 0 continues the end cubics.
        {0.5, 0, 0.6875},
        {1, 0, 1},
        {1.5, 0, 0.6875},
        {0, 0, 0},
        {2, 0, 0},
        {3, 0, -1},
        {-1, 0, -1},
        // Mode 1: zero outside.
        {0.5, 1, 0.6875},
        {3, 1, 0},
        {-1, 1, 0},
        {2, 1, 0},
        // Mode 2: the value at the nearer end.
        {0.5, 2, 0.6875},
        {3, 2, 0},
        {-1, 2, 0},
        {1, 2, 1},
        // Any other mode continues as 0 does.
        {3, 7, -1},
        {-1, -3, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x << " modo=" << c.Metodo);
        EXPECT_NEAR(s.En(c.x, c.Metodo), c.Valor, 1e-12);
    }
}

TEST(USpline, ExtremosConValorDistintoDeCero)
{
    // With end values 2 and 5, mode 2 must answer those and not zero.
    const TSpline s({0, 1, 3}, {2, 4, 5});
    EXPECT_NEAR(s.En(-10, 2), 2, 1e-12);
    EXPECT_NEAR(s.En(10, 2), 5, 1e-12);
    EXPECT_EQ(s.En(10, 1), 0);
}

TEST(USpline, EsNaturalYSuaveEnLosNodos)
{
    const TListaExtended X{-2, -0.5, 0, 1.25, 3, 7};
    const TListaExtended Y{3, -1, 0.5, 2, 2, -4};
    const TSpline s(X, Y);
    const auto& [a, b, c, d] = s.Coef;
    const size_t n = X.size();
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(s.En(X[i]), Y[i]);
    // Value, slope and curvature of segment i at its right end equal segment i+1's at its left.
    for (size_t i = 0; i + 2 < n; ++i) {
        SCOPED_TRACE(i);
        const double h = X[i + 1] - X[i];
        EXPECT_NEAR(a[i] + h * (b[i] + h * (c[i] + h * d[i])), a[i + 1], 1e-12);
        EXPECT_NEAR(b[i] + h * (2 * c[i] + 3 * h * d[i]), b[i + 1], 1e-12);
        EXPECT_NEAR(c[i] + 3 * h * d[i], c[i + 1], 1e-12);
    }
    // Natural: no curvature at either end.
    EXPECT_EQ(c[0], 0);
    const double h = X[n - 1] - X[n - 2];
    EXPECT_NEAR(c[n - 2] + 3 * h * d[n - 2], 0, 1e-12);
    EXPECT_EQ(b[n - 1], 0);
    EXPECT_EQ(d[n - 1], 0);
}

TEST(USpline, PocosPuntos)
{
    const TSpline recta({1, 3}, {10, 20});
    EXPECT_NEAR(recta.En(2), 15, 1e-12);
    EXPECT_NEAR(recta.En(5), 30, 1e-12);
    EXPECT_NEAR(recta.En(5, 2), 20, 1e-12);

    const TSpline constante({4}, {7});
    for (const double x : {-1.0, 4.0, 9.0})
        for (const int32_t modo : {0, 2})
            EXPECT_EQ(constante.En(x, modo), 7);
    EXPECT_EQ(constante.En(9, 1), 0);

    TCoefSpline coef;
    EXPECT_TRUE(CalcularCoeficientesSpline({}, {}, 0, coef));
    EXPECT_EQ(EvaluarSpline({}, coef, 0, 1.5, 0), 0);
}

TEST(USpline, RechazaLoQueNoPuedeCalcular)
{
    struct Caso {
        const char* Nombre;
        TListaExtended X;
        TListaExtended Y;
        int32_t n;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Caso casos[] = {
        {"x repetida", {0, 1, 1, 2}, {0, 1, 2, 3}, 4},
        {"x decreciente", {0, 2, 1}, {0, 1, 2}, 3},
        {"x NaN", {0, std::nan(""), 2}, {0, 1, 2}, 3},
        {"x infinita", {0, 1, inf}, {0, 1, 2}, 3},
        {"faltan y", {0, 1, 2}, {0, 1}, 3},
        {"faltan x", {0, 1}, {0, 1, 2}, 3},
        {"n negativo", {0, 1}, {0, 1}, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TCoefSpline coef{{9}, {9}, {9}, {9}};
        EXPECT_FALSE(CalcularCoeficientesSpline(c.X, c.Y, c.n, coef));
        const size_t cuenta = c.n > 0 ? static_cast<size_t>(c.n) : 0;
        for (const TListaExtended* arreglo : {&coef.a, &coef.b, &coef.c, &coef.d})
            EXPECT_EQ(*arreglo, TListaExtended(cuenta, 0.0));
        // Evaluating reads only inside the arrays, whatever order the X values are in; the
        // zero coefficients give 0, or NaN where an X value is no finite number.
        for (const double x : {-1.0, 0.5, 1.0, 1.5, 5.0}) {
            const double v = EvaluarSpline(c.X, coef, c.n, x, 0);
            EXPECT_TRUE(v == 0 || std::isnan(v)) << x;
        }
    }
    TCoefSpline corto;
    EXPECT_EQ(EvaluarSpline({0, 1, 2}, corto, 3, 1.0, 0), 0);
}
