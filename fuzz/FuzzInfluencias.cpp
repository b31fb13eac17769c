// Reads hostile bytes as the influence diagram of a project that holds a small one. A refused
// stream leaves the diagram's bytes as they were; one that is read paints, answers hit tests,
// and once saved and read again writes the same bytes at every further round.
#include "ApoyoFuzz.h"
#include "Editor/ULienzoGrabador.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/ULineaInfluencia.h"
#include "Influencias/UPintorInfluencias.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace apoyo_fuzz;

std::unique_ptr<TDatosProyectoInfluencia> Proyecto()
{
    auto p = CrearDatosProyectoInfluencia(true);
    auto* a = new TElementoInfluencia(40, 40, "A");
    auto* ciclo = new TCicloInfluencia(200, 40, "Ciclo_1");
    p->ListaElementosI()->Add(a);
    p->ListaElementosI()->Add(ciclo);
    auto* clon = new TClonInfluencia(120, 160, a);
    p->ListaElementosI()->Add(clon);
    auto* linea = new TLineaInfluencia(a, {50, 50}, "");
    linea->SetDestino(clon, {130, 170});
    p->ListaLineaInfluencia()->Add(linea);
    linea->CalcDraw();
    p->ListaSectorI()->Add(new TSectorInfluencia(300, 300, "Sector_1", TPropiedadesSector{}));
    return p;
}

std::vector<uint8_t> Guardado(TDatosProyectoInfluencia& P)
{
    return BytesGuardados([&](TDatosEnMemoria& S) { return P.GuardarAEspacioSoloInfluencias(S); });
}

void Pintar(TDatosProyectoInfluencia& P)
{
    TLienzoGrabador lienzo(400, 400);
    TPintorInfluencias pintor;
    pintor.SetLienzo(&lienzo);
    pintor.SetDatosProyecto(&P);
    for (const float zoom : {0.5f, 2.0f}) {
        pintor.SetZoom(zoom);
        pintor.SetVerificarEnAreaCliente(zoom > 1);
        pintor.DibujarDiagramaI();
    }
    (void)P.ListaElementosI()->ElementoClicI(50, 50);
    (void)P.ListaLineaInfluencia()->InLinea(60, 60);
    (void)P.ListaSectorI()->EnSector(310, 310);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    InstalarMensajesMudos();
    auto p = Proyecto();
    const std::vector<uint8_t> antes = Guardado(*p);
    TDatosEnMemoria s = Espacio(Datos, Tamano);
    if (!p->CargarDesdeEspacioSoloInfluencias(s)) {
        if (Guardado(*p) != antes)
            __builtin_trap();
        return 0;
    }
    // Reading fixes what was left to compute (border and tangent points, hit rectangles):
    // from the first save on, a diagram is its own fixed point.
    const std::vector<uint8_t> primero = Guardado(*p);
    Pintar(*p);
    auto q = Proyecto();
    TDatosEnMemoria t = Espacio(primero);
    if (!q->CargarDesdeEspacioSoloInfluencias(t))
        __builtin_trap();
    const std::vector<uint8_t> segundo = Guardado(*q);
    auto r = Proyecto();
    TDatosEnMemoria u = Espacio(segundo);
    if (!r->CargarDesdeEspacioSoloInfluencias(u) || Guardado(*r) != segundo)
        __builtin_trap();
    return 0;
}
