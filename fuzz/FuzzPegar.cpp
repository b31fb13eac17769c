// Pastes hostile clipboard bytes into a project that holds a small diagram. A refused paste
// leaves the project's bytes as they were; a paste that is taken undoes to exactly the
// project before it and redoes to exactly the project after it, and what it pasted copies and
// pastes again.
#include "ApoyoFuzz.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UPuertoPortapapeles.h"
#include "Editor/UCopiarPegar.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UOrdenesSector.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace apoyo_fuzz;

/// A clipboard holding the given bytes under the diagram's format; what is copied replaces
/// them.
class TPortapapelesFuzz : public IPuertoPortapapeles {
public:
    bool Escribir(const std::string& Formato, const std::vector<uint8_t>& ADatos,
                  const std::string&) override
    {
        if (Formato != kFormatoTRV35)
            return false;
        Datos = ADatos;
        return true;
    }
    std::optional<std::vector<uint8_t>> Leer(const std::string& Formato) override
    {
        if (Formato != kFormatoTRV35)
            return std::nullopt;
        return Datos;
    }
    bool HayDatos(const std::string& Formato) override { return Formato == kFormatoTRV35; }

    std::vector<uint8_t> Datos;
};

std::unique_ptr<TDatosProyectoTarvesino> Proyecto()
{
    auto p = std::make_unique<TDatosProyectoTarvesino>();
    CrearListasDiagrama(*p);
    p->SetListaEscenarios(std::make_unique<TListaEscenarios>());
    p->SetPausaContrasena(std::chrono::milliseconds(0));
    auto* nivel = new TNivel(100, 100, "Nivel_1");
    auto* parametro = new TParametro(100, 200, "Parametro_1");
    p->ListaElementos()->Add(nivel);
    p->ListaElementos()->Add(parametro);
    auto* flujo = new TFlujo(140, 115, nivel, "Flujo_1");
    p->ListaElementos()->Add(flujo);
    nivel->InsOrigFlow(flujo);
    flujo->SetDestino(nullptr, {300, 115});
    flujo->ArregloVisual();
    auto* linea = new TLinea(parametro, {0, 0});
    linea->SetDestino(flujo);
    p->ListaLinea()->Add(linea);
    TPropiedadesSector props;
    auto sector = std::make_unique<TSector>(10, 10, "Sector_1", props);
    p->ListaSector()->Add(sector.release());
    return p;
}

std::vector<uint8_t> Guardado(TDatosProyecto& P)
{
    return BytesGuardados([&](TDatosEnMemoria& S) { return P.GuardarAEspacio(S); });
}

void SeleccionarTodo(TDatosProyecto& P)
{
    for (TColeccion* lista : {static_cast<TColeccion*>(P.ListaElementos()),
                              static_cast<TColeccion*>(P.ListaSector())})
        for (int i = 0; i < lista->Count(); ++i)
            if (TVariablesGraficas* v = ObtenerVariablesGraficas(lista->Get(i)))
                v->IsSelected = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    static TPortapapelesFuzz portapapeles;
    static TContrasenaFija contrasena;
    TDatosProyecto::SetPausaContrasenaInicial(std::chrono::milliseconds(0));
    InstalarMensajesMudos();
    InstalarPuertoContrasena(&contrasena);
    InstalarPuertoPortapapeles(&portapapeles);
    portapapeles.Datos.assign(Datos, Datos + Tamano);

    auto p = Proyecto();
    const std::vector<uint8_t> antes = Guardado(*p);
    TCopiarPegarTarvesino estrategia;
    estrategia.SetDatosProyecto(p.get());
    {
        TOrdenPegar pegar(&estrategia);
        pegar.EjecutarOrden();
        if (!pegar.Ejecutada()) {
            if (Guardado(*p) != antes)
                __builtin_trap();
            return 0;
        }
        const std::vector<uint8_t> despues = Guardado(*p);
        pegar.DeshacerOrden();
        if (Guardado(*p) != antes)
            __builtin_trap();
        pegar.EjecutarOrden();
        if (Guardado(*p) != despues)
            __builtin_trap();
    }
    // Everything there now, the paste included, is a sound selection.
    SeleccionarTodo(*p);
    TOrdenCopiar(&estrategia).EjecutarOrden();
    auto q = Proyecto();
    estrategia.SetDatosProyecto(q.get());
    TOrdenPegar otra(&estrategia);
    otra.EjecutarOrden();
    if (!otra.Ejecutada())
        __builtin_trap();
    return 0;
}
