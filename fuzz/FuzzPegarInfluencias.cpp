// Pastes hostile clipboard bytes into an influence diagram. A refused paste keeps nothing; a
// paste that is read is taken into the diagram as the paste command takes it, and then the
// whole diagram, selected, copies and pastes again.
#include "ApoyoFuzz.h"
#include "Comunes/UPuertoPortapapeles.h"
#include "Editor/ULienzoGrabador.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/ULineaInfluencia.h"
#include "Influencias/UPintorInfluencias.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace apoyo_fuzz;

/// A clipboard holding the given bytes under the influence format; what is copied replaces
/// them.
class TPortapapelesFuzz : public IPuertoPortapapeles {
public:
    bool Escribir(const std::string& Formato, const std::vector<uint8_t>& ADatos,
                  const std::string&) override
    {
        if (Formato != kFormatoTRV35I)
            return false;
        Datos = ADatos;
        return true;
    }
    std::optional<std::vector<uint8_t>> Leer(const std::string& Formato) override
    {
        if (Formato != kFormatoTRV35I)
            return std::nullopt;
        return Datos;
    }
    bool HayDatos(const std::string& Formato) override { return Formato == kFormatoTRV35I; }

    std::vector<uint8_t> Datos;
};

std::unique_ptr<TDatosProyectoInfluencia> Proyecto()
{
    auto p = CrearDatosProyectoInfluencia(true);
    auto* a = new TElementoInfluencia(40, 40, "A");
    auto* b = new TElementoInfluencia(140, 40, "B");
    p->ListaElementosI()->Add(a);
    p->ListaElementosI()->Add(b);
    auto* linea = new TLineaInfluencia(a, {50, 50}, "");
    linea->SetDestino(b, {150, 50});
    p->ListaLineaInfluencia()->Add(linea);
    linea->CalcDraw();
    return p;
}

/// Takes what was read out of the clipboard's lists into P, as the paste command does.
void Tomar(TCopiarPegarInfluencias& Estrategia, TDatosProyectoInfluencia& P)
{
    TDatosProyectoInfluencia& m = Estrategia.MdatosInfluencia();
    std::vector<TObjeto*> nodos;
    while (m.ListaElementosI()->Count() > 0)
        nodos.push_back(m.ListaElementosI()->Extraer(m.ListaElementosI()->Count() - 1).release());
    for (auto it = nodos.rbegin(); it != nodos.rend(); ++it)
        P.ListaElementosI()->Add(*it);
    while (m.ListaLineaInfluencia()->Count() > 0)
        P.ListaLineaInfluencia()->Insert(P.ListaLineaInfluencia()->Count(),
                                         m.ListaLineaInfluencia()->Extraer(0).release());
    while (m.ListaSectorI()->Count() > 0)
        P.ListaSectorI()->Insert(P.ListaSectorI()->Count(), m.ListaSectorI()->Extraer(0).release());
}

void SeleccionarTodo(TDatosProyectoInfluencia& P)
{
    for (TColeccion* lista : {static_cast<TColeccion*>(P.ListaElementosI()),
                              static_cast<TColeccion*>(P.ListaSectorI())})
        for (int i = 0; i < lista->Count(); ++i)
            if (TVariablesGraficas* v = ObtenerVariablesGraficas(lista->Get(i)))
                v->IsSelected = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    static TPortapapelesFuzz portapapeles;
    InstalarMensajesMudos();
    InstalarPuertoPortapapeles(&portapapeles);
    portapapeles.Datos.assign(Datos, Datos + Tamano);

    auto p = Proyecto();
    TCopiarPegarInfluencias estrategia;
    estrategia.SetDatosProyecto(p.get());
    if (!estrategia.Pegar()) {
        TDatosProyectoInfluencia& m = estrategia.MdatosInfluencia();
        if (m.ListaElementosI()->Count() || m.ListaLineaInfluencia()->Count() ||
            m.ListaSectorI()->Count())
            __builtin_trap();
        return 0;
    }
    Tomar(estrategia, *p);
    TLienzoGrabador lienzo(300, 300);
    TPintorInfluencias pintor;
    pintor.SetLienzo(&lienzo);
    pintor.SetDatosProyecto(p.get());
    pintor.DibujarDiagramaI();
    // Everything there now is a sound selection: it copies, and what is copied pastes.
    SeleccionarTodo(*p);
    const int nodos = p->ListaElementosI()->Count();
    const int lineas = p->ListaLineaInfluencia()->Count();
    estrategia.Copiar();
    if (!estrategia.Pegar() || estrategia.MdatosInfluencia().ListaElementosI()->Count() != nodos ||
        estrategia.MdatosInfluencia().ListaLineaInfluencia()->Count() != lineas)
        __builtin_trap();
    return 0;
}
