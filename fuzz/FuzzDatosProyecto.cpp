// Opens a model stream from hostile bytes into project data that already holds a model. A
// failed load must leave that model as it was; what loads must survive save, load, save with
// the same bytes. The password prompt answers "abc", so that protected models load too.
#include "ApoyoFuzz.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UPuertoContrasena.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace apoyo_fuzz;

std::unique_ptr<TDatosProyectoTarvesino> Proyecto()
{
    auto p = std::make_unique<TDatosProyectoTarvesino>();
    PonerListas(*p, std::make_unique<TListaElementosDinamico>());
    p->SetPausaContrasena(std::chrono::milliseconds(0));
    return p;
}

/// A project holding a level, a parameter feeding it, and a scenario.
std::unique_ptr<TDatosProyectoTarvesino> ProyectoConModelo()
{
    auto p = Proyecto();
    auto* parametro = PonerNivelConParametro(*p);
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

bool Cargar(TDatosProyecto& P, const std::vector<uint8_t>& Bytes)
{
    TDatosEnMemoria s = Espacio(Bytes);
    TErrorCarga error = TErrorCarga::Ninguno;
    const bool r = P.CargarDesdeEspacio(s, error, false);
    if (r != (error == TErrorCarga::Ninguno))
        __builtin_trap();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    static TContrasenaFija contrasena;
    // No wait after a wrong password, in the submodels' project data as well.
    TDatosProyecto::SetPausaContrasenaInicial(std::chrono::milliseconds(0));
    InstalarMensajesMudos();
    InstalarPuertoContrasena(&contrasena);

    auto p = ProyectoConModelo();
    const std::vector<uint8_t> antes = Guardado(*p);
    if (!Cargar(*p, std::vector<uint8_t>(Datos, Datos + Tamano))) {
        if (Guardado(*p) != antes)
            __builtin_trap();
        return 0;
    }
    const std::vector<uint8_t> guardado = Guardado(*p);
    auto q = Proyecto();
    if (!Cargar(*q, guardado) || Guardado(*q) != guardado)
        __builtin_trap();
    return 0;
}
