#include "Motor/UOperacionTablas.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/USpline.h"
#include "Traductor/UError.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The texts of the arithmetic errors, which the table element shows after its own.
const char* const kDivisionPorCero = "Floating point division by zero";
const char* const kOperacionInvalida = "Invalid floating point operation";
const char* const kDesbordamiento = "Floating point overflow";

// A point is held until the next one even when x lies a few bits below it.
constexpr double kToleranciaPaso = 0.0000000001;

[[noreturn]] void Fallar(const char* Texto)
{
    throw TErrorFis(std::string(Texto));
}

double Comprobado(double R)
{
    if (!std::isfinite(R))
        Fallar(std::isnan(R) ? kOperacionInvalida : kDesbordamiento);
    return R;
}

double Dividir(double A, double B)
{
    if (B == 0)
        Fallar(A == 0 || std::isnan(A) ? kOperacionInvalida : kDivisionPorCero);
    return Comprobado(A / B);
}

// The integer part; NaN and anything beyond 64 bits fail.
int64_t Truncar(double V)
{
    if (!(V >= -0x1p63 && V < 0x1p63))
        Fallar(kOperacionInvalida);
    return static_cast<int64_t>(V);
}

// The value of cell i, with the table's rule for cells before and after it. Taken by index
// rather than through the cell's x: i h + x0 may come back a few bits short of cell i and land
// in cell i - 1.
double ValorEnCelda(const TDataTabla& Tabla, int64_t i)
{
    const int n = Tabla.Count();
    if (i < 0)
        return Tabla.MetExtrapol == 2 ? Tabla.Get(0) : 0.0;
    if (i >= n)
        return Tabla.MetExtrapol == 2 ? Tabla.Get(n - 1) : 0.0;
    return Tabla.Get(static_cast<int>(i));
}

// Steps shared by the linear and step lookups: folds x for method 0; for the other methods
// answers the table's value outside its range in Fuera. False when the lookup is done.
bool LlevarALaTabla(const TDataTabla& Tabla, double& x, double& Fuera)
{
    if (Tabla.MetExtrapol == 0) {
        x = InterpolarPeriodico(Tabla, x);
        return true;
    }
    const double ultimo = Tabla.ValIni + (Tabla.Count() - 1) * Tabla.DeltaData;
    if (x < Tabla.ValIni || x > ultimo) {
        Fuera = Comprobado(Tabla.Extrapolacion(x));
        return false;
    }
    return true;
}

} // namespace

double InterpolarPeriodico(const TDataTabla& Tabla, double x)
{
    const double s = Comprobado((Tabla.Count() - 1) * Tabla.DeltaData);
    const double c = Dividir(Comprobado((x - Tabla.ValIni) * 100), s);
    // The exact remainder: an integer part would lose the position, or not fit, for large c.
    double r = std::fmod(c, 100.0);
    if (r < 0)
        r += 100;
    return Comprobado(s * r / 100 + Tabla.ValIni);
}

double InterpolarLineal(const TDataTabla& Tabla, double x)
{
    if (Tabla.Count() == 0)
        return 0.0;
    double fuera = 0.0;
    if (!LlevarALaTabla(Tabla, x, fuera))
        return fuera;
    const double h = Tabla.DeltaData;
    const int64_t i = Truncar(Dividir(x - Tabla.ValIni, h));
    const double xa = static_cast<double>(i) * h + Tabla.ValIni;
    const double ya = ValorEnCelda(Tabla, i);
    const double yb = ValorEnCelda(Tabla, i + 1);
    return Comprobado(ya + Dividir(yb - ya, h) * (x - xa));
}

double InterpolarPaso(const TDataTabla& Tabla, double x)
{
    if (Tabla.Count() == 0)
        return 0.0;
    double fuera = 0.0;
    if (!LlevarALaTabla(Tabla, x, fuera))
        return fuera;
    const int64_t i = Truncar(Dividir(x - Tabla.ValIni, Tabla.DeltaData) + kToleranciaPaso);
    return Comprobado(ValorEnCelda(Tabla, i));
}

double InterpolarSpline(const TDataTabla& Tabla, double x)
{
    if (Tabla.Count() == 0)
        return 0.0;
    Asegurar(Tabla.DataSpline != nullptr, "Error Programacion: la tabla no tiene su spline");
    if (Tabla.MetExtrapol == 0)
        x = InterpolarPeriodico(Tabla, x);
    else if (std::isnan(x))
        Fallar(kOperacionInvalida);
    return Comprobado(
        EvaluarSpline(Tabla.XSpl, *Tabla.DataSpline, Tabla.NDataSpline, x, Tabla.MetExtrapol));
}
