// Hostile bytes read as a stored statistics grid, a scenario or parameter view, a sensitivity
// view book or a scenario animator's record (the first byte chooses); what loads must save,
// load and save again to the same bytes.
#include "ApoyoFuzz.h"
#include "Comunes/UDatosMemoria.h"
#include "Sensibilidad/UAnimadorSensibilidad.h"
#include "Sensibilidad/UVistasSensibilidad.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace apoyo_fuzz;

/// A stored object of the kind Tipo chooses, with its reading and writing.
struct TLeido {
    std::unique_ptr<TObjeto> Objeto;
    std::function<bool(TDatosEnMemoria&)> Cargar;
    std::function<bool(TDatosEnMemoria&)> Guardar;
};

template <class T> TLeido Con(std::unique_ptr<T> Objeto)
{
    T* o = Objeto.get();
    return TLeido{std::move(Objeto), [o](TDatosEnMemoria& S) { return o->Cargar(S); },
                  [o](TDatosEnMemoria& S) { return o->Guardar(S); }};
}

TLeido Nuevo(uint8_t Tipo)
{
    switch (Tipo % 5) {
    case 0:
        return Con(std::make_unique<TTablaDatosBase>());
    case 1:
        return Con(std::make_unique<TVistaSensibilidadMemoria>(TClaseSensibilidad::Escenarios));
    case 2:
        return Con(std::make_unique<TVistaSensibilidadMemoria>(TClaseSensibilidad::Parametros));
    case 3: {
        auto libro = std::make_unique<TGraficadorBase>();
        HacerLibroSensibilidad(*libro, TClaseSensibilidad::Escenarios);
        return Con(std::move(libro));
    }
    default:
        return Con(std::make_unique<TAnimadorEscenarios>());
    }
}

std::vector<uint8_t> Guardar(TLeido& E)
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
    TLeido e = Nuevo(Bytes[0]);
    if (!e.Cargar(s))
        return 0;
    const std::vector<uint8_t> primera = Guardar(e);
    TDatosEnMemoria r = Espacio(primera);
    TLeido otro = Nuevo(Bytes[0]);
    if (!otro.Cargar(r) || r.BytesRestantes() != 0)
        std::abort();
    if (Guardar(otro) != primera)
        std::abort();
    return 0;
}
