// User functions for the tests, exported with the calling convention of the README. Only the
// functions below are exported; the tests also ask for a name it lacks.
#include <cfenv>
#include <cstdint>
#include <stdexcept>

#define EXPORTADA extern "C" __attribute__((visibility("default")))

/// The sum of the arguments (0 for none).
EXPORTADA double Sumar(const double* Argumentos, int32_t IndiceMayor)
{
    double suma = 0;
    for (int32_t i = 0; i <= IndiceMayor; ++i)
        suma += Argumentos[i];
    return suma;
}

/// The sum rounded upward: leaves the rounding mode changed behind it.
EXPORTADA double SumarHaciaArriba(const double* Argumentos, int32_t IndiceMayor)
{
    std::fesetround(FE_UPWARD);
    volatile double suma = 0;  // computed at run time, under the mode just set
    for (int32_t i = 0; i <= IndiceMayor; ++i)
        suma = suma + Argumentos[i];
    return suma;
}

/// The first argument divided by the second.
EXPORTADA double Dividir(const double* Argumentos, int32_t IndiceMayor)
{
    if (IndiceMayor < 1)
        return 0;
    volatile double divisor = Argumentos[1];
    return Argumentos[0] / divisor;
}

/// Throws, as a careless library written in C++ may.
EXPORTADA double Lanzar(const double*, int32_t)
{
    throw std::runtime_error("Lanzar");
}
