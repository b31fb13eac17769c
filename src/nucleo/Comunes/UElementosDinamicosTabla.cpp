// The data of a table function.
#include "Comunes/UElementosDinamicos.h"

#include "Comunes/UErrorProgramacion.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <cmath>

// The texts of the arithmetic errors the table evaluation shows after its own.
static const char* const kDivisionPorCero = "Floating point division by zero";
static const char* const kOperacionInvalida = "Invalid floating point operation";

double TDataTabla::Get(int Index) const
{
    Asegurar(Index >= 0 && Index < Count(), "Error Programacion: índice de tabla fuera de rango");
    return FValores[static_cast<size_t>(Index)];
}

double TDataTabla::Extrapolacion(double x) const
{
    if (FValores.empty())
        return 0.0;
    if (x < ValIni)
        return MetExtrapol == 2 ? FValores.front() : 0.0;
    const double d = x - ValIni;
    if (DeltaData == 0.0)
        throw TErrorFis(d == 0.0 ? kOperacionInvalida : kDivisionPorCero);
    const double q = std::trunc(d / DeltaData);
    if (std::isnan(q))
        throw TErrorFis(kOperacionInvalida);
    // Compared as a real, a cell far beyond the table needs no integer conversion.
    if (q >= static_cast<double>(FValores.size()))
        return MetExtrapol == 2 ? FValores.back() : 0.0;
    if (q < 0.0) // only with a negative step
        throw TErrorFis(kOperacionInvalida);
    return FValores[static_cast<size_t>(q)];
}

/// The natural cubic spline through (X[i], Y[i]); false when it cannot be had or a coefficient
/// is not finite.
static bool CalcularSplineNatural(const std::vector<double>& X, const std::vector<double>& Y,
                                  TCoefSpline& C)
{
    if (!CalcularCoeficientesSpline(X, Y, static_cast<int32_t>(X.size()), C))
        return false;
    for (const auto* v : {&C.a, &C.b, &C.c, &C.d})
        if (!std::all_of(v->begin(), v->end(), [](double e) { return std::isfinite(e); }))
            return false;
    return true;
}

void TDataTabla::SetCoefSpline()
{
    FreeDataSpline();
    const size_t n = FValores.size();
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = ValIni + static_cast<double>(i) * DeltaData;
    auto coeficientes = std::make_unique<TCoefSpline>();
    if (!CalcularSplineNatural(x, FValores, *coeficientes))
        throw TErrorFis(DeltaData == 0.0 ? kDivisionPorCero : kOperacionInvalida);
    XSpl = std::move(x);
    YSpl = FValores;
    DataSpline = std::move(coeficientes);
    NDataSpline = static_cast<int32_t>(n);
}

void TDataTabla::FreeDataSpline()
{
    DataSpline.reset();
    NDataSpline = 0;
    XSpl.clear();
    YSpl.clear();
}

void TDataTabla::ResetValues()
{
    ValIni = 0.0;
    DeltaData = 0.0;
    FValores.clear();
}
