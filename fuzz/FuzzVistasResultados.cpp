// Hostile bytes read as a stored result graph, result table or view book (the first byte
// chooses); what loads must save, load and save again to the same bytes.
#include "Animador/Componentes/Resultados/UGraficadorBase.h"
#include "ApoyoFuzz.h"
#include "Comunes/UDatosMemoria.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace apoyo_fuzz;

std::unique_ptr<IElementoAlmacenable> Nuevo(uint8_t Tipo)
{
    switch (Tipo % 3) {
    case 0:
        return std::make_unique<TGraficaBase>();
    case 1:
        return std::make_unique<TTablaBase>();
    default:
        return std::make_unique<TGraficadorBase>();
    }
}

std::vector<uint8_t> Guardar(IElementoAlmacenable& E)
{
    return BytesGuardados([&](TDatosEnMemoria& S) { return E.Guardar(S); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Bytes, size_t Tamano)
{
    InstalarMensajesMudos();
    if (Tamano < 1)
        return 0;
    TDatosEnMemoria s = Espacio(Bytes + 1, Tamano - 1);
    auto e = Nuevo(Bytes[0]);
    if (!e->Cargar(s))
        return 0;
    const std::vector<uint8_t> primera = Guardar(*e);
    TDatosEnMemoria r = Espacio(primera);
    auto otro = Nuevo(Bytes[0]);
    if (!otro->Cargar(r) || r.BytesRestantes() != 0)
        std::abort();
    if (Guardar(*otro) != primera)
        std::abort();
    return 0;
}
