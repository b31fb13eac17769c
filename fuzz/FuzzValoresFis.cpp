// Typed texts of the fuzzy editor's run pages: the inputs of a step-by-step run and the values
// that hold the other inputs of a surface or a cut, with the properties they promise.
#include "Fis/UFIS.h"
#include "Fis/UPasoAPasoFis.h"
#include "Fis/UPuntosGraficasFis.h"
#include "Fis/USuperficieFis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Exigir(bool Condicion)
{
    if (!Condicion)
        __builtin_trap();
}

/// Three inputs and one output: the surface holds one input still, the cut one more.
TFIS& Sistema()
{
    static TFIS* f = [] {
        auto* s = new TFIS;
        for (const char* v : {"A", "B", "C"}) {
            s->AgregarVariableLinguistica(v, 0, 10, true);
            s->AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,5,10]", "M", v, true);
        }
        s->AgregarVariableLinguistica("S", 0, 10, false);
        s->AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,5,10]", "M", "S", false);
        s->AgregarRegla("A ES M Y B ES M Y C ES M ENTONCES S ES M");
        return s;
    }();
    return *f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    const std::string texto(reinterpret_cast<const char*>(Datos), Tamano);
    TFIS& f = Sistema();

    // Refused: nothing changes. Taken: the values written back read again, as many.
    TListaUnidad valores = ValoresMediosEntradas(f);
    const std::string antes = TextoValores(valores);
    if (AsignarValoresEscritos(texto, valores)) {
        TListaUnidad otra = ValoresMediosEntradas(f);
        Exigir(AsignarValoresEscritos(TextoValores(valores), otra));
        try {
            (void)EjecutarPaso(f, valores);
        } catch (const TErrorFis&) {
        }
    } else {
        Exigir(TextoValores(valores) == antes);
    }

    // One number for the one input held still, whatever was typed. A number within a hair of
    // the largest one is written with 15 digits above it and does not read back; those are
    // left out of the promise.
    std::string normalizado;
    ArrayOfExtended numeros;
    LeerListaDeValores(texto, normalizado, numeros);
    const bool enormes = std::any_of(numeros.begin(), numeros.end(),
                                     [](double v) { return std::fabs(v) > 1e308; });
    TListaUnidad quieta;
    quieta.Add(TUnidad("C", 0));
    const std::string quietas = getValoresQuietas(f, "A", "B", texto);
    Exigir(enormes || AsignarValoresEscritos(quietas, quieta));

    try {
        (void)CurvaCorte(f, "A", "B", "S", texto, 5);
    } catch (const TErrorFis&) {
    }
    return 0;
}
