// Computes hostile equation text. Input: one byte for the time T, then the equation text.
#include "Comunes/UUtilidades.h"
#include "Formulas/UEvaluador.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    if (Tamano < 1)
        return 0;
    SembrarGeneradorAleatorio(1);
    TEvaluador e;
    e.VT = Datos[0] / 4.0;
    e.VDT = 0.25;
    const std::string texto(reinterpret_cast<const char*>(Datos) + 1, Tamano - 1);
    for (int vuelta = 0; vuelta < 2; ++vuelta) { // the second finds the program compiled
        double r = 42;
        const bool bien = vuelta == 0 ? e.ResolverEcuacion(texto, r) : e.EvaluarExpresion(texto, r);
        if (bien ? !std::isfinite(r) : r != 0)
            __builtin_trap(); // a number on success, 0 on failure
    }
    return 0;
}
