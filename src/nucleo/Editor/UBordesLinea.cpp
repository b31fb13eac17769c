/*
 * Works out, in absolute coordinates, the point each end of a line looks at. Stored end points are
 * relative to their element's corner, so they are first made absolute, then compared with the
 * element's centre, and replaced by the other end's point when they match it.
 */
#include "Editor/UBordesLinea.h"

#include "Editor/ULinea.h"

#include <optional>

namespace {

/// An icon's rectangle holds its left, top, width and height.
std::optional<TPunto> Centro(TElemento* El)
{
    const TVariablesGraficas* v = El ? LeerVariablesGraficas(El) : nullptr;
    if (!v)
        return std::nullopt;
    return TPunto{v->Rct.Left + v->Rct.Right / 2, v->Rct.Top + v->Rct.Bottom / 2};
}

/// A point kept relative to El's top-left corner, made absolute.
TPunto Absoluto(TElemento* El, TPunto P)
{
    const TVariablesGraficas* v = El ? LeerVariablesGraficas(El) : nullptr;
    // Without an element, or without its graphic state, P is returned unchanged: a free end is
    // already absolute.
    return v ? TPunto{P.X + v->Rct.Left, P.Y + v->Rct.Top} : P;
}

} // namespace

TPunto Apuntar(TElemento& El, TPunto P, TPunto Otro)
{
    const std::optional<TPunto> c = Centro(&El);
    // The match is exact: with Left 100 and width 40 the centre's X is 120, and a press at 121
    // keeps its own direction.
    return c && P == *c ? Otro : P;
}

TPunto PuntoOrigen(const TLinea& Linea)
{
    return Absoluto(Linea.Origen(), Linea.POrg);
}

TPunto MiraOrigen(const TLinea& Linea)
{
    TElemento* origen = Linea.Origen();
    if (!origen)
        return Linea.POrg;
    TElemento* destino = Linea.Destino();
    const TPunto otro = Centro(destino).value_or(Absoluto(destino, Linea.PDest));
    return Apuntar(*origen, PuntoOrigen(Linea), otro);
}

TPunto MiraDestino(const TLinea& Linea)
{
    TElemento* destino = Linea.Destino();
    if (!destino)
        return Linea.PDest;
    const TPunto otro = Centro(Linea.Origen()).value_or(PuntoOrigen(Linea));
    return Apuntar(*destino, Absoluto(destino, Linea.PDest), otro);
}
