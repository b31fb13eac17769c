// Loads a fuzzy system's record from hostile bytes, evaluates what loaded, and checks that its
// record survives save, load, save with the same bytes, whether or not all its rules parse.
#include "ApoyoFuzz.h"
#include "Comunes/UDatosMemoria.h"
#include "Fis/UFIS.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace {

using namespace apoyo_fuzz;

std::vector<uint8_t> Registro(TFIS& F)
{
    return BytesGuardados([&](TDatosEnMemoria& S) { return F.Guardar(S); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    // Rules that no longer parse are reported on loading; here nobody reads them.
    InstalarMensajesMudos();
    TDatosEnMemoria entrada = Espacio(Datos, Tamano);
    TFIS primero;
    (void)primero.Cargar(entrada);

    try {
        Arrayofstring nombres;
        ArrayOfExtended valores;
        for (int i = 0; i < primero.VariablesDeEntrada().Count(); ++i) {
            const TVariableLinguistica& v = *primero.VariablesDeEntrada().get(i);
            nombres.push_back(v.nombreVariableLinguistica());
            valores.push_back(v.dominio().LimiteInferior());
        }
        TListaUnidad salida;
        (void)primero.Evaluar(nombres, valores, salida);
    } catch (const std::exception&) {
    }

    const std::vector<uint8_t> guardado = Registro(primero);
    TDatosEnMemoria s = Espacio(guardado);
    TFIS segundo;
    (void)segundo.Cargar(s);
    if (s.BytesRestantes() != 0 || Registro(segundo) != guardado)
        __builtin_trap();
    return 0;
}
