/*
 * Runs the linear, step and spline table lookups, and the periodic folding of x, over tables of
 * evenly spaced points. One helper builds each table and computes its spline coefficients only
 * when the lookup needs them, since the spline lookup requires them beforehand. Case tables then
 * cover values on, between and outside the points, empty tables, and inputs that must raise an
 * error. Failures of arithmetic are expected as TErrorFis, while a spline that was not prepared is
 * a TErrorProgramacion.
 */
#include "Motor/UOperacionTablas.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UErrorProgramacion.h"
#include "Traductor/UError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using TBusqueda = double (*)(const TDataTabla&, double);

// Pairs a lookup with a name, because a function pointer alone would say nothing in a failure
// trace.
struct Busqueda {
    const char* Nombre;
    TBusqueda Funcion;
};
const Busqueda kLineal{"lineal", InterpolarLineal};
const Busqueda kPaso{"paso", InterpolarPaso};
const Busqueda kSpline{"spline", InterpolarSpline};

// With its spline when the lookup is the spline's, as the table element prepares it.
TDataTabla Tabla(const std::vector<double>& Valores, double ValIni, double Delta, int8_t Metodo,
                 TBusqueda Para = InterpolarSpline)
{
    TDataTabla t;
    for (double v : Valores)
        t.Add(v);
    t.ValIni = ValIni;
    t.DeltaData = Delta;
    t.MetExtrapol = Metodo;
    // Comes last, once the points, origin, spacing and method are all in place. Passing another
    // lookup, or nullptr, leaves the table without coefficients.
    if (Para == InterpolarSpline)
        t.SetCoefSpline();
    return t;
}

struct Caso {
    Busqueda B;
    std::vector<double> Valores;
    double ValIni, Delta;
    int8_t Metodo;
    double x;
    double Esperado;
};

const std::vector<double> k0a20 = {0, 10, 20};  // x = 0, 1, 2
// The natural ends have zero second derivative, so the middle one solves 4M = 6(0 - 2 + 0), M =
// -3. At 0.5 the chord gives 0.5 and the cubic term adds (0.125 - 0.5)(-3)/6 = 0.1875.
const std::vector<double> kCampana = {0, 1, 0}; // its spline gives 0.6875 at 0.5 and 1.5
const std::vector<double> kRecta = {0, 1, 2};   // its spline is the line y = x

// Metodo decides what happens outside the points: 0 wraps around, 1 answers 0, 2 holds the nearest
// end value, and 3, used here with the spline, continues the end slope. The period is the distance
// from first to last point, so in k0a20 it is 2: x = 2.5 folds to 0.5 and gives 5, and -0.5 folds
// to 1.5 and gives 15. The last point itself belongs to the table under methods 1 and 2, but under
// 0 it folds onto the first.
const Caso kCasos[] = {
    // Linear: on and between points, before and after the table for each method.
    {kLineal, k0a20, 0, 1, 1, 0, 0},
    {kLineal, k0a20, 0, 1, 1, 1, 10},
    {kLineal, k0a20, 0, 1, 1, 0.5, 5},
    {kLineal, k0a20, 0, 1, 1, 1.25, 12.5},
    {kLineal, k0a20, 0, 1, 1, 2, 20},
    {kLineal, k0a20, 0, 1, 1, 3, 0},
    {kLineal, k0a20, 0, 1, 1, -1, 0},
    {kLineal, k0a20, 0, 1, 2, 3, 20},
    {kLineal, k0a20, 0, 1, 2, -1, 0},
    {kLineal, {5, 10, 20}, 0, 1, 2, -1, 5},
    {kLineal, k0a20, 0, 1, 2, 1e300, 20},
    {kLineal, k0a20, 0, 1, 0, 0.5, 5},
    {kLineal, k0a20, 0, 1, 0, 2.5, 5},
    {kLineal, k0a20, 0, 1, 0, -0.5, 15},
    {kLineal, k0a20, 0, 1, 0, 2, 0}, // one span after the start is the start
    {kLineal, k0a20, 10, 0.5, 1, 10.75, 15},
    {kLineal, {7}, 3, 1, 1, 3, 7},
    {kLineal, {7}, 3, 1, 2, 99, 7},
    {kLineal, {7}, 3, 1, 1, 99, 0},
    // Step: a point's value holds until the next; a point within the last bits is that point.
    {kPaso, k0a20, 0, 1, 1, 0.99, 0},
    {kPaso, k0a20, 0, 1, 1, 1, 10},
    {kPaso, k0a20, 0, 1, 1, 1.5, 10},
    {kPaso, k0a20, 0, 1, 1, 2, 20},
    {kPaso, k0a20, 0, 1, 1, 3, 0},
    {kPaso, k0a20, 0, 1, 1, -0.5, 0},
    {kPaso, k0a20, 0, 1, 2, 3, 20},
    {kPaso, {5, 10, 20}, 0, 1, 2, -0.5, 5},
    {kPaso, k0a20, 0, 1, 0, 2.5, 0},
    {kPaso, k0a20, 0, 1, 0, -0.5, 10},
    {kPaso, {0, 10, 20, 30}, 0, 0.1, 1, 0.3, 30}, // 0.3 / 0.1 is a few bits below 3
    {kPaso, {7}, 3, 1, 1, 3, 7},
    // Cells by index: 3 x 0.7 comes back a few bits short of cell 3.
    {kPaso, {0, 10, 20, 30, 40}, 0, 0.7, 1, 2.1, 30},
    {kLineal, {0, 10, 20, 30, 40}, 0, 0.7, 1, 2.1, 30},
    {kLineal, {0, 10, 20, 30, 40}, 0, 0.7, 1, 2.3, 23 / 0.7},
    // Spline: the natural cubic, the method applied by the spline outside the table.
    {kSpline, kCampana, 0, 1, 1, 0.5, 0.6875},
    {kSpline, kCampana, 0, 1, 1, 1, 1},
    {kSpline, kCampana, 0, 1, 1, 1.5, 0.6875},
    {kSpline, kCampana, 0, 1, 1, 3, 0},
    {kSpline, kCampana, 0, 1, 1, -1, 0},
    {kSpline, kRecta, 0, 1, 1, 3, 0},
    {kSpline, kRecta, 0, 1, 2, 3, 2},
    {kSpline, kRecta, 0, 1, 2, -1, 0},
    {kSpline, kRecta, 0, 1, 3, 3, 3},
    {kSpline, kRecta, 0, 1, 3, -1, -1},
    {kSpline, kCampana, 0, 1, 0, 2.5, 0.6875},
    {kSpline, kCampana, 0, 1, 0, -0.5, 0.6875},
    {kSpline, kRecta, 0, 1, 0, 2, 0},
    {kSpline, kCampana, 5, 2, 1, 6, 0.6875},
    {kSpline, {7}, 3, 1, 1, 3, 7},
    {kSpline, {7}, 3, 1, 2, 10, 7},
    {kSpline, {7}, 3, 1, 1, 10, 0},
};

} // namespace

TEST(UOperacionTablas, CadaBusquedaEnYEntreLosPuntosYFueraDeLaTabla)
{
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(std::string(c.B.Nombre) + " metodo " + std::to_string(c.Metodo) + " x " +
                     std::to_string(c.x));
        const TDataTabla t = Tabla(c.Valores, c.ValIni, c.Delta, c.Metodo, c.B.Funcion);
        // The tolerance absorbs rounding in cases such as 2.3 / 0.7, where the exact bits depend
        // on the order of the operations.
        EXPECT_NEAR(c.B.Funcion(t, c.x), c.Esperado, 1e-12);
    }
}

TEST(UOperacionTablas, PlegadoPeriodico)
{
    // Esperado is a folded x, not a table value. With origin 10 and period 2, x = 9 is one unit
    // before the start and comes back as 11, while 12 is a whole period and comes back as 10.
    struct CasoPliegue {
        double ValIni, x, Esperado;
    };
    const CasoPliegue casos[] = {
        {0, 0.5, 0.5}, {0, 2.5, 0.5}, {0, -0.5, 1.5}, {0, 2, 0},    {0, 4.25, 0.25}, {0, -2, 0},
        {10, 9, 11},   {10, 12, 10},  {10, 13, 11},   {0, 2e20, 0}, // far beyond 64-bit integers:
                                                                    // still folded
    };
    for (const CasoPliegue& c : casos) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(InterpolarPeriodico(Tabla(k0a20, c.ValIni, 1, 0, nullptr), c.x), c.Esperado,
                    1e-12);
    }
}

TEST(UOperacionTablas, TablaVaciaDaCero)
{
    for (const Busqueda& b : {kLineal, kPaso, kSpline})
        for (int8_t metodo : {0, 1, 2})
            for (double x : {-1.0, 0.0, 5.0}) {
                SCOPED_TRACE(b.Nombre);
                EXPECT_EQ(b.Funcion(Tabla({}, 0, 1, metodo, b.Funcion), x), 0.0);
                // A spacing of 0 is an error for the linear and step lookups when there are
                // points, but an empty table still answers 0.
                EXPECT_EQ(b.Funcion(Tabla({}, 0, 0, metodo, b.Funcion), x), 0.0);
            }
}

TEST(UOperacionTablas, LoQueNoSeCalculaFallaConSuError)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The texts tell apart how the arithmetic breaks down. A single periodic point has period 0,
    // so x = 0.5 divides a nonzero number by zero, while x = 0 gives 0/0, an invalid operation.
    // The slope from -1e308 to 1e308 needs 2e308, beyond the range of a double, hence the
    // overflow.
    struct CasoFallo {
        const char* Nombre;
        Busqueda B;
        std::vector<double> Valores;
        double Delta;
        int8_t Metodo;
        double x;
        const char* Texto;
    };
    const CasoFallo casos[] = {
        {"un punto periodico", kLineal, {7}, 1, 0, 0.5, "Floating point division by zero"},
        {"un punto periodico", kPaso, {7}, 1, 0, 0.5, "Floating point division by zero"},
        {"un punto periodico", kSpline, {7}, 1, 0, 0.5, "Floating point division by zero"},
        {"un punto periodico en el punto",
         kLineal,
         {7},
         1,
         0,
         0,
         "Invalid floating point operation"},
        {"paso 0", kLineal, {1, 2}, 0, 1, 0, "Invalid floating point operation"},
        {"paso 0", kPaso, {1, 2}, 0, 1, 0, "Invalid floating point operation"},
        {"paso 0 periodico", kLineal, {1, 2}, 0, 0, 0.5, "Floating point division by zero"},
        {"NaN", kLineal, k0a20, 1, 0, nan, "Invalid floating point operation"},
        {"NaN", kLineal, k0a20, 1, 1, nan, "Invalid floating point operation"},
        {"NaN", kLineal, k0a20, 1, 2, nan, "Invalid floating point operation"},
        {"NaN", kPaso, k0a20, 1, 0, nan, "Invalid floating point operation"},
        {"NaN", kPaso, k0a20, 1, 1, nan, "Invalid floating point operation"},
        {"NaN", kPaso, k0a20, 1, 2, nan, "Invalid floating point operation"},
        {"NaN", kSpline, k0a20, 1, 0, nan, "Invalid floating point operation"},
        {"NaN", kSpline, k0a20, 1, 1, nan, "Invalid floating point operation"},
        {"NaN", kSpline, k0a20, 1, 2, nan, "Invalid floating point operation"},
        {"NaN", kSpline, k0a20, 1, 3, nan, "Invalid floating point operation"},
        {"infinito periodico", kLineal, k0a20, 1, 0, HUGE_VAL, "Floating point overflow"},
        {"pendiente infinita", kLineal, {-1e308, 1e308}, 1, 1, 0.5, "Floating point overflow"},
        {"valor NaN", kPaso, {0, nan}, 1, 1, 1, "Invalid floating point operation"},
    };
    for (const CasoFallo& c : casos) {
        SCOPED_TRACE(std::string(c.Nombre) + " " + c.B.Nombre);
        // Built outside the try, so an exception while preparing the table cannot pass for the
        // lookup's expected failure.
        TDataTabla t = Tabla(c.Valores, 0, c.Delta, c.Metodo, c.B.Funcion);
        try {
            const double v = c.B.Funcion(t, c.x);
            // Reached only when the lookup returned instead of throwing; the value is shown to
            // help trace the cause.
            ADD_FAILURE() << "answered " << v;
        } catch (const TErrorFis& e) {
            EXPECT_STREQ(e.what(), c.Texto);
        }
    }
    // Called directly, the folding reports the zero period and the NaN itself, without a lookup
    // around it.
    EXPECT_THROW((void)InterpolarPeriodico(Tabla({7}, 0, 1, 0, nullptr), 3), TErrorFis);
    EXPECT_THROW((void)InterpolarPeriodico(Tabla(k0a20, 0, 1, 0, nullptr), nan), TErrorFis);
}

TEST(UOperacionTablas, SplineSinCalcularEsErrorDeProgramacion)
{
    TDataTabla t = Tabla(kCampana, 0, 1, 1);
    // The helper has already computed the coefficients, so they are released here. The points
    // remain and 0.5 is inside the table, which leaves the missing spline as the only reason to
    // throw.
    t.FreeDataSpline();
    EXPECT_THROW((void)InterpolarSpline(t, 0.5), TErrorProgramacion);
}
