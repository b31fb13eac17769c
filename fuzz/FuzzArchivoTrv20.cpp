// Reads a single-file project of version 2.0 from hostile bytes into a diagram's project data
// that already holds a model. A refused file must leave that model as it was; a file read must
// give a model that survives save, load, save with the same bytes. The input is read twice: as
// it is, and behind a valid header, so that the fuzzer need not find the header first.
#include "ApoyoFuzz.h"
#include "Comunes/UArchivoTrv20a.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UListasDiagrama.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace apoyo_fuzz;

std::unique_ptr<TDatosProyectoTarvesino> Proyecto()
{
    auto p = std::make_unique<TDatosProyectoTarvesino>();
    CrearListasDiagrama(*p);
    p->SetListaEscenarios(std::make_unique<TListaEscenarios>());
    p->SetPausaContrasena(std::chrono::milliseconds(0));
    return p;
}

/// A project holding a level fed by a flow from a cloud, a parameter, and a scenario.
std::unique_ptr<TDatosProyectoTarvesino> ProyectoConModelo()
{
    auto p = Proyecto();
    auto* nivel = new TNivel(200, 100, "Nivel_1");
    auto* parametro = new TParametro(50, 50, "Parametro_1");
    auto* flujo = new TFlujo(100, 115, nullptr, "Flujo_1");
    flujo->SetDestino(nivel, {210, 115});
    flujo->ArregloVisual();
    p->ListaElementos()->Add(nivel);
    p->ListaElementos()->Add(parametro);
    p->ListaElementos()->Add(flujo);
    auto escenario = std::make_unique<TEscenario>(kNombreEscenarioPorDefecto);
    auto item = std::make_unique<TItemEsc>(parametro);
    item->SetContenido("3");
    escenario->Add(std::move(item));
    p->ListaEscenarios()->Add(std::move(escenario));
    return p;
}

std::vector<uint8_t> Guardado(TDatosProyecto& P)
{
    return BytesGuardados([&](TDatosEnMemoria& S) { return P.GuardarAEspacio(S); });
}

void Probar(const std::vector<uint8_t>& Bytes)
{
    auto p = ProyectoConModelo();
    const std::vector<uint8_t> antes = Guardado(*p);
    TDatosEnMemoria s = Espacio(Bytes);
    if (p->CargarTrv20(s) != TDatosProyectoTarvesino::TLecturaTrv20::Leida) {
        if (Guardado(*p) != antes)
            __builtin_trap();
        return;
    }
    const std::vector<uint8_t> guardado = Guardado(*p);
    auto q = Proyecto();
    TDatosEnMemoria t = Espacio(guardado);
    TErrorCarga error = TErrorCarga::Ninguno;
    if (!q->CargarDesdeEspacio(t, error, false) || Guardado(*q) != guardado)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    InstalarMensajesMudos();
    std::vector<uint8_t> bytes(Datos, Datos + Tamano);
    Probar(bytes);
    static const uint8_t kCabecera[TArchivoTrv20::kBytesCabecera] = {'T', 'R', 'V', 0, 2, 0, 0, 0, 0, 0};
    bytes.insert(bytes.begin(), kCabecera, kCabecera + sizeof kCabecera);
    Probar(bytes);
    return 0;
}
