// Hostile bytes read as the simulation conditions block; what loads must save, load and save
// again to the same bytes.
#include "Comunes/UDatosMemoria.h"
#include "Motor/UCondiciones.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    TDatosEnMemoria s;
    s.EscribirPuntero(Datos, static_cast<int64_t>(Tamano));
    s.SetPosition(0);
    TCondiciones c;
    int avisos = 0;
    c.SetOnCambiar([&](TCondiciones&) { ++avisos; });
    if (!c.Cargar(s)) {
        if (avisos != 0 || s.Position() != 0)
            std::abort();
        return 0;
    }
    if (avisos != 1 || s.Position() != TCondiciones::kBytesBloque)
        std::abort();
    TDatosEnMemoria primera;
    (void)c.Guardar(primera);
    primera.SetPosition(0);
    TCondiciones otra;
    if (!otra.Cargar(primera))
        std::abort();
    TDatosEnMemoria segunda;
    (void)otra.Guardar(segunda);
    if (primera.Datos() != segunda.Datos())
        std::abort();
    (void)ErrorEnCondiciones(otra);
    (void)RequiereConfirmacion(otra);
    return 0;
}
