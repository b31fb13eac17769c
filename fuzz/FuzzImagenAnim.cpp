// Hostile bytes read as a designed animator's picture record (place, name, movement, look and
// an embedded bitmap file); what loads must save, load and save again to the same bytes.
#include "Animador/Componentes/Imagen/UImagenAnimBase.h"
#include "ApoyoFuzz.h"
#include "Comunes/UDatosMemoria.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace apoyo_fuzz;

std::vector<uint8_t> Guardar(TImagenAnimBase& Imagen)
{
    return BytesGuardados([&Imagen](TDatosEnMemoria& S) { return Imagen.Guardar(S); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Bytes, size_t Tamano)
{
    InstalarMensajesMudos();
    // The bitmap check alone, on bytes that may start anywhere.
    (void)EsArchivoBmp(std::vector<uint8_t>(Bytes, Bytes + Tamano));
    TDatosEnMemoria s = Espacio(Bytes, Tamano);
    TImagenAnimBase imagen;
    if (!imagen.Cargar(s)) {
        if (s.Position() < 0 || s.Position() > s.Size())
            std::abort();
        return 0;
    }
    if (!imagen.Bmp().empty() && !EsArchivoBmp(imagen.Bmp()))
        std::abort();
    const std::vector<uint8_t> primera = Guardar(imagen);
    TDatosEnMemoria r = Espacio(primera);
    TImagenAnimBase otra;
    if (!otra.Cargar(r) || r.Position() != r.Size() || otra.Bmp() != imagen.Bmp())
        std::abort();
    if (Guardar(otra) != primera)
        std::abort();
    return 0;
}
