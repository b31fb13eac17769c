#pragma once
// What both diagram controllers do with a diagram's three lists alone: hit tests, selection,
// handles, the diagram's extent and the selected sectors' look.

#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"

#include <cstdint>
#include <optional>
#include <vector>

/// The modifier keys held during a click.
struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

/// A diagram's elements, links and sectors; any of them may be missing.
struct TListasDiagrama {
    TListaElementos* Elementos = nullptr;
    TListaLinea* Lineas = nullptr;
    TListaSector* Sectores = nullptr;
};

/// The places, ascending, of the only elements and links that may be under a point (what a
/// painter's grid of boxes finds there).
struct TCercanos {
    std::vector<int32_t> Elementos;
    std::vector<int32_t> Lineas;
};

/// The object under the point: a flow's pipe, then an element, a link, a sector; nullptr.
/// Cerca, when given, limits the elements and links looked at.
TObjeto* ObjetoEnPunto(const TListasDiagrama& Listas, int32_t X, int32_t Y,
                       const TCercanos* Cerca = nullptr);
/// Elemento := the element under the point, selected alone unless it was selected; true when
/// an element with a graphic state is there.
bool SeleccionarEnPunto(const TListasDiagrama& Listas, TElemento*& Elemento, TPunto Punto);
/// The arrow tool's click on Elemento (nullptr: empty space): Ctrl toggles, otherwise it
/// becomes the only selection unless it was selected; Ctrl+Shift on a sector selects what lies
/// inside it. True when the diagram must be painted again.
bool SeleccionarConClic(const TListasDiagrama& Listas, TObjeto* Elemento, TShiftState Teclas);
/// Adds every element, link and sector lying wholly inside Cuadro (two corners, in any order).
void SeleccionarEnCuadro(const TListasDiagrama& Listas, const TRectangulo& Cuadro);
void DeseleccionarDiagrama(const TListasDiagrama& Listas);
/// Selected elements, sectors and links.
int NumeroSeleccionados(const TListasDiagrama& Listas);
/// The first selected link one of whose handles holds the point.
bool BordeDeLineaSeleccionada(const TListasDiagrama& Listas, int32_t X, int32_t Y, TLinea*& Linea,
                              TCuadroLinea& CuadroLinea);
/// The first selected sector whose grip holds the point.
bool BordeDeSectorSeleccionado(const TListasDiagrama& Listas, int32_t X, int32_t Y,
                               TSector*& Sector);
/// The whole diagram's extent grown by 5 on every side; (-5, -5, 5, 5) when empty.
TRectangulo ExtensionDiagrama(const TListasDiagrama& Listas);

/// ExtensionDiagrama asked again and again of the same lists: the elements and links are walked
/// again only after some object or list changed (see TEstadoListas), and what the walk found is
/// kept with the element list for every window on the diagram; the few sectors, whose
/// description boxes carry no stamp, are walked every time.
TRectangulo ExtensionConservada(const TListasDiagrama& Listas);

/// A sector's two corners.
TRectangulo RectSector(const TSector& S);

/// Reshapes a link by one of its handles; a border point that cannot be computed leaves the
/// previous one.
void MoverAsaLinea(TLinea& Linea, TCuadroLinea Donde, int32_t X, int32_t Y);
/// Applies a link's four stored control points again after its elements changed size.
void AjustarLineaASusElementos(TLinea& Linea);

template <class F> void ParaSectoresSeleccionados(const TListaSector* Sectores, F Hacer)
{
    for (int i = 0; Sectores && i < Sectores->Count(); ++i)
        if (TSector* s = Sectores->Sector(i); s && s->Selected())
            Hacer(*s);
}

/// The value every selected sector shares; nothing when none is selected or two differ.
template <class T, class F>
std::optional<T> ValorComunSectores(const TListaSector* Sectores, F Leer)
{
    std::optional<T> comun;
    bool distintos = false;
    ParaSectoresSeleccionados(Sectores, [&](TSector& s) {
        const T v = Leer(s);
        if (comun && *comun != v)
            distintos = true;
        comun = v;
    });
    return distintos ? std::nullopt : comun;
}
