// Hostile bytes read as a designed animator's controls block; what loads must save, load and
// save again to the same bytes.
#include "Animador/UManejadorComponentes.h"
#include "ApoyoFuzz.h"
#include "Comunes/UDatosMemoria.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace apoyo_fuzz;

std::vector<uint8_t> Guardar(const TListaControles& Lista)
{
    TDatosEnMemoria s;
    if (!Lista.Guardar(s))
        std::abort();
    return s.Datos();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Bytes, size_t Tamano)
{
    InstalarMensajesMudos();
    TDatosEnMemoria s = Espacio(Bytes, Tamano);
    TManejadorComponentesMemoria fabrica;
    TListaControles lista(&fabrica);
    const int64_t inicio = s.Position();
    if (!lista.Cargar(s)) {
        if (s.Position() < inicio || s.Position() > s.Size())
            std::abort();
        return 0;
    }
    auto guardados = lista.ExtraerGuardados();
    const std::vector<uint8_t> primera = Guardar(lista);
    TDatosEnMemoria r = Espacio(primera);
    TManejadorComponentesMemoria otraFabrica;
    TListaControles otra(&otraFabrica);
    if (!otra.Cargar(r) || otra.Count() != lista.Count() || r.Position() != r.Size())
        std::abort();
    auto otrosGuardados = otra.ExtraerGuardados();
    if (Guardar(otra) != primera)
        std::abort();
    return 0;
}
