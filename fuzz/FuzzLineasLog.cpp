// Splits hostile bytes into event-log lines (first byte: the line limit) and checks that no
// line holds a line break and that nothing is invented.
#include "Comunes/UMensaje.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    if (Tamano < 1)
        return 0;
    const size_t limite = Datos[0];
    const std::string_view texto(reinterpret_cast<const char*>(Datos + 1), Tamano - 1);
    const auto lineas = LineasDeTexto(texto, limite);
    if (!lineas)
        return 0;
    size_t bytes = 0;
    for (const std::string& l : *lineas) {
        if (l.find_first_of("\r\n") != std::string::npos)
            std::abort();
        bytes += l.size();
    }
    if (lineas->size() > limite || bytes > texto.size())
        std::abort();
    return 0;
}
