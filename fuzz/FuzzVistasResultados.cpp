// Hostile bytes read as a stored result graph, result table or view book (the first byte
// chooses); what loads must save, load and save again to the same bytes.
#include "Animador/Componentes/Resultados/UGraficadorBase.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UPuertoMensajes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class TMensajesMudos : public IPuertoMensajes {
public:
    int MostrarMensaje(const std::string&, bool) override { return 1; }
    void PedirTerminar() override {}
};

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
    TDatosEnMemoria s;
    if (!E.Guardar(s))
        std::abort();
    return s.Datos();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Bytes, size_t Tamano)
{
    static TMensajesMudos mensajes;
    InstalarPuertoMensajes(&mensajes);
    if (Tamano < 1)
        return 0;
    TDatosEnMemoria s;
    s.EscribirPuntero(Bytes + 1, static_cast<int64_t>(Tamano - 1));
    s.SetPosition(0);
    auto e = Nuevo(Bytes[0]);
    if (!e->Cargar(s))
        return 0;
    const std::vector<uint8_t> primera = Guardar(*e);
    TDatosEnMemoria r;
    r.EscribirPuntero(primera.data(), static_cast<int64_t>(primera.size()));
    r.SetPosition(0);
    auto otro = Nuevo(Bytes[0]);
    if (!otro->Cargar(r) || r.BytesRestantes() != 0)
        std::abort();
    if (Guardar(*otro) != primera)
        std::abort();
    return 0;
}
