#pragma once

#include <cstdint>
#include <vector>

/// An array of extended reals.
using TListaExtended = std::vector<double>;

/// The natural cubic spline's coefficients: on segment i the value is
/// a[i] + b[i] u + c[i] u^2 + d[i] u^3 with u = x - X[i].
struct TCoefSpline {
    TListaExtended a;
    TListaExtended b;
    TListaExtended c;
    TListaExtended d;
};

/// The interpolation method of a table function.
enum TMetodoInterpolacion : uint8_t { mi_Lineal, mi_Step, mi_Spline };

/// Makes the four arrays of Coef n zeros long and computes the natural cubic spline through
/// the points (X[i], Y[i]), i < n. Two points give a straight line, one point a constant.
/// False, with the arrays left zero, when n is negative, X or Y holds fewer than n values, the
/// X values are not finite and strictly increasing, or working memory cannot be had.
bool CalcularCoeficientesSpline(const TListaExtended& X, const TListaExtended& Y, int32_t n,
                                TCoefSpline& Coef);

/// The spline's value at x. Outside [X[0], X[n-1]] MetExtrapol decides: 1 gives 0, 2 the value
/// at the nearer end, any other the end segment's cubic continued. No point (or arrays shorter
/// than n) gives 0.
double EvaluarSpline(const TListaExtended& X, const TCoefSpline& Coef, int32_t n, double x,
                     int32_t MetExtrapol);
