/*
 * Fits a natural cubic spline to a table of points and evaluates it. CalcularCoeficientesSpline
 * checks the table and lets Calcular fill the coefficients; EvaluarSpline then finds the segment
 * and passes its offset to Segmento. Nothing is kept between the two calls, so the second needs
 * the same X and n as the first.
 */
#include "Comunes/USpline.h"

#include <cmath>
#include <new>

namespace {

// Horner's form, with u measured from X[i], so that u = 0 gives a[i].
double Segmento(const TCoefSpline& Coef, size_t i, double u)
{
    return Coef.a[i] + u * (Coef.b[i] + u * (Coef.c[i] + u * Coef.d[i]));
}

// Equal widths would divide by zero: refused rather than computed.
bool CrecenEstrictamente(const TListaExtended& X, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(X[i]) || (i > 0 && !(X[i - 1] < X[i])))
            return false;
    return true;
}

// Needs X strictly increasing and the arrays of Coef n long. A forward sweep and a backward one
// solve the tridiagonal system for c. For X = 0, 1, 2 and Y = 0, 1, 0: alfa = -6, l = 4, c[1] =
// -1.5, b[0] = 1.5, d[0] = -0.5.
void Calcular(const TListaExtended& X, const TListaExtended& Y, size_t n, TCoefSpline& Coef)
{
    auto& [a, b, c, d] = Coef;
    for (size_t i = 0; i < n; ++i)
        a[i] = Y[i];
    if (n < 2)
        return;
    std::vector<double> h(n - 1), mu(n, 0.0), z(n, 0.0);
    for (size_t i = 0; i + 1 < n; ++i)
        h[i] = X[i + 1] - X[i];
    for (size_t i = 1; i + 1 < n; ++i) {
        const double curvatura =
            a[i + 1] * h[i - 1] - a[i] * (X[i + 1] - X[i - 1]) + a[i - 1] * h[i];
        const double alfa = 3 * curvatura / (h[i - 1] * h[i]);
        const double l = 2 * (X[i + 1] - X[i - 1]) - h[i - 1] * mu[i - 1];
        mu[i] = h[i] / l;
        z[i] = (alfa - h[i - 1] * z[i - 1]) / l;
    }
    c[n - 1] = 0;
    // Downward, because c[j] needs c[j + 1]. Entry n - 1 keeps b = d = 0: it serves only x = X[n -
    // 1].
    for (size_t j = n - 1; j-- > 0;) {
        c[j] = z[j] - mu[j] * c[j + 1];
        b[j] = (a[j + 1] - a[j]) / h[j] - h[j] * (c[j + 1] + 2 * c[j]) / 3;
        d[j] = (c[j + 1] - c[j]) / (3 * h[j]);
    }
}

}  // namespace

bool CalcularCoeficientesSpline(const TListaExtended& X, const TListaExtended& Y, int32_t n,
                                TCoefSpline& Coef)
{
    try {
        const size_t cuenta = n > 0 ? static_cast<size_t>(n) : 0;
        for (TListaExtended* arreglo : {&Coef.a, &Coef.b, &Coef.c, &Coef.d})
            arreglo->assign(cuenta, 0.0);
        if (n < 0 || X.size() < cuenta || Y.size() < cuenta || !CrecenEstrictamente(X, cuenta))
            return false;
        Calcular(X, Y, cuenta, Coef);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

double EvaluarSpline(const TListaExtended& X, const TCoefSpline& Coef, int32_t n, double x,
                     int32_t MetExtrapol)
{
    if (n <= 0)
        return 0;
    const auto cuenta = static_cast<size_t>(n);
    for (const TListaExtended* arreglo : {&X, &Coef.a, &Coef.b, &Coef.c, &Coef.d})
        if (arreglo->size() < cuenta)
            return 0;
    const size_t ultimo = cuenta - 1;
    if (x < X[0]) {
        if (MetExtrapol == 1)
            return 0;
        return Segmento(Coef, 0, MetExtrapol == 2 ? 0 : x - X[0]);
    }
    if (x > X[ultimo]) {
        if (MetExtrapol == 1)
            return 0;
        // The last cubic is that of segment n - 2, so extrapolation starts from X[n - 2].
        const size_t s = ultimo > 0 ? ultimo - 1 : 0;  // one point: its constant
        return Segmento(Coef, s, (MetExtrapol == 2 ? X[ultimo] : x) - X[s]);
    }
    // The segment i with X[i] <= x < X[i+1]; x = X[n-1] takes entry n-1. A bisection that only
    // ever reads inside the array, whatever order the X values are in.
    size_t bajo = 0, alto = cuenta;  // X[bajo] <= x, and x < X[alto] when alto < cuenta
    while (alto - bajo > 1) {
        const size_t medio = bajo + (alto - bajo) / 2;
        if (X[medio] <= x)
            bajo = medio;
        else
            alto = medio;
    }
    return Segmento(Coef, bajo, x - X[bajo]);
}
