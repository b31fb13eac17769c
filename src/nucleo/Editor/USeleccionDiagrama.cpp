/*
 * Finds, selects, measures and reshapes what lies in a diagram's element, link and sector lists,
 * each of which may be nullptr. The selection is kept as a mark in each object, so the functions
 * here share it without a list of their own. Clicks go through a hit test and then one of the
 * selection functions, which clear the old marks before setting a single new one. Two shortcuts,
 * for clearing and for the extent, rest on results stored with the element list and hold only
 * while the lists' state stamp matches. Link handles are moved by MoverAsaLinea, which
 * AjustarLineaASusElementos calls four times in a fixed order.
 */
#include "Editor/USeleccionDiagrama.h"

#include "Comunes/UConversionRapida.h"
#include "Editor/UBordesLinea.h"
#include "Editor/UPropiedadesGraficas.h"

#include <algorithm>

namespace {

// Zero width or height counts as empty, and so does a rectangle whose corners are reversed;
// callers must put corners in order before Unir.
bool RectVacio(const TRectangulo& R)
{
    return R.Right <= R.Left || R.Bottom <= R.Top;
}

/// The smallest rectangle holding both; an empty one adds nothing.
TRectangulo Unir(const TRectangulo& A, const TRectangulo& B)
{
    if (RectVacio(B))
        return A;
    if (RectVacio(A))
        return B;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
            std::max(A.Bottom, B.Bottom)};
}

// Equal edges count as inside, so a rectangle lies within itself.
bool Dentro(const TRectangulo& Interior, const TRectangulo& Exterior)
{
    return Interior.Left >= Exterior.Left && Interior.Top >= Exterior.Top &&
           Interior.Right <= Exterior.Right && Interior.Bottom <= Exterior.Bottom;
}

} // namespace

TRectangulo RectSector(const TSector& S)
{
    const TPunto a = S.OrigenSector(), b = S.MovePtSector();
    return {a.X, a.Y, b.X, b.Y};
}

TObjeto* ObjetoEnPunto(const TListasDiagrama& Listas, int32_t X, int32_t Y, const TCercanos* Cerca)
{
    if (Listas.Elementos) {
        // The order of the tests is the priority where objects overlap. A null cerca sets no limit
        // on the search, and sectors are searched in full because Cerca has no places for them.
        const std::vector<int32_t>* cerca = Cerca ? &Cerca->Elementos : nullptr;
        if (TNube* nube = Listas.Elementos->NubeClic({X, Y}, cerca))
            return nube;
        if (TElemento* e = Listas.Elementos->ElementoClic(X, Y, cerca))
            return e;
    }
    if (Listas.Lineas)
        if (TLinea* l = Listas.Lineas->InLinea(X, Y, Cerca ? &Cerca->Lineas : nullptr))
            return l;
    if (Listas.Sectores)
        if (TSector* s = Listas.Sectores->EnSector(X, Y))
            return s;
    return nullptr;
}

bool SeleccionarEnPunto(const TListasDiagrama& Listas, TElemento*& Elemento, TPunto Punto)
{
    // Elemento is assigned before the graphic state is checked, so a false result can still come
    // with an element.
    Elemento = Listas.Elementos ? Listas.Elementos->ElementoClic(Punto.X, Punto.Y) : nullptr;
    TVariablesGraficas* v = ObtenerVariablesGraficas(Elemento);
    if (!v)
        return false;
    // An element already selected keeps the whole group selected; otherwise the others are cleared
    // first.
    if (!v->IsSelected) {
        DeseleccionarDiagrama(Listas);
        v->IsSelected = true;
    }
    return true;
}

// Selecting changes nothing the user would save: it leaves the project's saved state alone.
bool SeleccionarConClic(const TListasDiagrama& Listas, TObjeto* Elemento, TShiftState Teclas)
{
    if (!Elemento) {
        // With nothing selected an empty click reports no repaint, and Ctrl protects the present
        // selection from a missed click.
        if (Teclas.Ctrl || NumeroSeleccionados(Listas) < 1)
            return false;
        DeseleccionarDiagrama(Listas);
        return true;
    }
    // Objects with a graphic state keep their mark there; links keep their own and are handled
    // further down.
    if (TVariablesGraficas* v = ObtenerVariablesGraficas(Elemento)) {
        auto* sector = dynamic_cast<TSector*>(Elemento);
        // This test must precede the plain Ctrl one, which would otherwise toggle the sector. The
        // sector itself is selected too, since equal edges count as inside, and earlier marks
        // stay.
        if (sector && Teclas.Ctrl && Teclas.Shift) {
            SeleccionarEnCuadro(Listas, RectSector(*sector));
        } else if (Teclas.Ctrl) {
            v->IsSelected = !v->IsSelected;
        } else if (!v->IsSelected) {
            DeseleccionarDiagrama(Listas);
            v->IsSelected = true;
        }
        return true;
    }
    if (auto* linea = dynamic_cast<TLinea*>(Elemento)) {
        if (Teclas.Ctrl) {
            linea->SetSelected(!linea->Selected());
            return false;
        }
        // A selected link is left alone together with the rest of the selection, so there is
        // nothing to repaint.
        if (linea->Selected())
            return false;
        DeseleccionarDiagrama(Listas);
        linea->SetSelected(true);
        return true;
    }
    return false;
}

void SeleccionarEnCuadro(const TListasDiagrama& Listas, const TRectangulo& Cuadro)
{
    // Putting the corners in order lets a box be drawn in any direction: (50, 40) to (10, 20)
    // becomes (10, 20) to (50, 40). Without it such a box would hold nothing.
    const TRectangulo r = NormalizarRectangulo(Cuadro);
    // These loops set marks and clear none, so a caller wanting a fresh selection must call
    // DeseleccionarDiagrama first.
    for (int i = 0; Listas.Elementos && i < Listas.Elementos->Count(); ++i)
        if (TVariablesGraficas* v = ObtenerVariablesGraficas(Listas.Elementos->Get(i)))
            if (Dentro(Esquinas(v->Rct), r))
                v->IsSelected = true;
    for (int i = 0; Listas.Lineas && i < Listas.Lineas->Count(); ++i)
        if (auto* l = dynamic_cast<TLinea*>(Listas.Lineas->Get(i)); l && l->EstaDentroDe(r))
            l->SetSelected(true);
    for (int i = 0; Listas.Sectores && i < Listas.Sectores->Count(); ++i)
        if (TSector* s = Listas.Sectores->Sector(i); s && Dentro(RectSector(*s), r))
            s->SetSelected(true);
}

void DeseleccionarDiagrama(const TListasDiagrama& Listas)
{
    // As every window is shown: a diagram that a window's first paint found with nothing
    // selected, unchanged since, is not walked again.
    const TCotasDiagrama::TCotas* cotas =
        Listas.Elementos ? &Listas.Elementos->Cotas().Cotas : nullptr;
    // The stored answer counts only if it is valid, says nothing is selected and bears the lists'
    // present stamp. Without an element list there is no stored answer and the links are cleared
    // in full.
    const bool nada = cotas && cotas->Validas && cotas->NadaSeleccionado &&
                      cotas->Estado == EstadoListas(Listas.Elementos, Listas.Lineas);
    if (Listas.Elementos && !nada)
        Listas.Elementos->DeSeleccionarTodo();
    // Sectors are cleared on every call, because the stamp is made from the elements and links
    // alone.
    for (int i = 0; Listas.Sectores && i < Listas.Sectores->Count(); ++i)
        if (TSector* s = Listas.Sectores->Sector(i))
            s->SetSelected(false);
    if (Listas.Lineas && !nada)
        Listas.Lineas->DeSeleccionarTodo();
}

int NumeroSeleccionados(const TListasDiagrama& Listas)
{
    int n = 0;
    if (Listas.Elementos)
        n += Listas.Elementos->NumeroElementosSeleccionados();
    if (Listas.Sectores)
        n += Listas.Sectores->NumeroElementosSeleccionados();
    if (Listas.Lineas)
        n += Listas.Lineas->NumeroElementosSeleccionados();
    return n;
}

bool BordeDeLineaSeleccionada(const TListasDiagrama& Listas, int32_t X, int32_t Y, TLinea*& Linea,
                              TCuadroLinea& CuadroLinea)
{
    // Both results are reset first, so after a false return they hold nullptr and clNinguno rather
    // than the values of an earlier call.
    Linea = nullptr;
    CuadroLinea = TCuadroLinea::clNinguno;
    for (int i = 0; Listas.Lineas && i < Listas.Lineas->Count(); ++i) {
        auto* l = dynamic_cast<TLinea*>(Listas.Lineas->Get(i));
        if (!l || !l->Selected())
            continue;
        const TCuadroLinea c = l->EnCuadroDeSeleccion({X, Y});
        if (c != TCuadroLinea::clNinguno) {
            Linea = l;
            CuadroLinea = c;
            return true;
        }
    }
    return false;
}

bool BordeDeSectorSeleccionado(const TListasDiagrama& Listas, int32_t X, int32_t Y,
                               TSector*& Sector)
{
    // Reset first for the same reason: on false the caller gets nullptr.
    Sector = nullptr;
    for (int i = 0; Listas.Sectores && i < Listas.Sectores->Count(); ++i) {
        TSector* s = Listas.Sectores->Sector(i);
        if (s && s->Selected() && s->EnCuadroDeSeleccion({X, Y})) {
            Sector = s;
            return true;
        }
    }
    return false;
}

namespace {

/// The extent of the elements and links, from (0, 0).
TRectangulo ExtensionObjetos(const TListasDiagrama& Listas)
{
    // The start is an empty rectangle, so the first box that is not empty replaces it in Unir and
    // later ones widen it.
    TRectangulo r{};
    for (int i = 0; Listas.Elementos && i < Listas.Elementos->Count(); ++i) {
        // Asked at every repaint: the items are not asked what they are one by one.
        TObjeto* e = Listas.Elementos->TColeccion::Get(i);
        const TVariablesGraficas* v = LeerVariablesGraficas(e);
        if (!v)
            continue;
        r = Unir(r, Esquinas(v->Rct));
        r = Unir(r, v->RctName);
        // A flow's end with no element attached has a rectangle of its own, which must be added
        // here; an attached end is covered by that element's box.
        if (auto* f = ConvertirRapido<TFlujo>(e)) {
            const TNube& canal = f->Canal();
            if (!canal.Origen())
                r = Unir(r, Esquinas(canal.FROrig));
            if (!canal.Destino())
                r = Unir(r, Esquinas(canal.FRDest));
        }
    }
    // The corners are put in order because a link running from right to left would otherwise look
    // empty to Unir and be left out.
    for (int i = 0; Listas.Lineas && i < Listas.Lineas->Count(); ++i)
        if (auto* l = ConvertirRapido<TLinea>(Listas.Lineas->TColeccion::Get(i)))
            r = Unir(r, NormalizarRectangulo(l->Rect()));
    return r;
}

/// The whole extent from the objects' one: the sectors added and a margin of 5.
TRectangulo ConSectores(TRectangulo r, const TListasDiagrama& Listas)
{
    for (int i = 0; Listas.Sectores && i < Listas.Sectores->Count(); ++i)
        if (TSector* s = Listas.Sectores->Sector(i)) {
            r = Unir(r, RectSector(*s));
            r = Unir(r, s->VariablesGraficas().RctName);
        }
    // The margin is added once, after all the boxes: objects spanning (100, 100) to (150, 140)
    // with no sectors give (95, 95) to (155, 145).
    return {r.Left - 5, r.Top - 5, r.Right + 5, r.Bottom + 5};
}

}  // namespace

TRectangulo ExtensionDiagrama(const TListasDiagrama& Listas)
{
    return ConSectores(ExtensionObjetos(Listas), Listas);
}

TRectangulo ExtensionConservada(const TListasDiagrama& Listas)
{
    // The result is kept in the element list, so without one the extent is worked out afresh on
    // every call.
    if (!Listas.Elementos)
        return ExtensionDiagrama(Listas);
    // This must stay a reference: the writes below go into the list's own store, where the next
    // call finds them.
    TCotasDiagrama::TExtension& e = Listas.Elementos->Cotas().Extension;
    // Only the objects' extent is stored, without sectors or margin. Storing the final rectangle
    // would hide a moved sector and add another 5 to each side on every call.
    if (!e.Valida || !(e.Estado == EstadoListas(Listas.Elementos, Listas.Lineas))) {
        e.Objetos = ExtensionObjetos(Listas);
        e.Estado = EstadoListas(Listas.Elementos, Listas.Lineas);
        e.Valida = true;
    }
    return ConSectores(e.Objetos, Listas);
}

void MoverAsaLinea(TLinea& Linea, TCuadroLinea Donde, int32_t X, int32_t Y)
{
    TElemento* origen = Linea.Origen();
    TElemento* destino = Linea.Destino();
    // A border point that cannot be computed (X of -1) leaves the previous one.
    auto bordeOrigen = [&](int32_t x, int32_t y) {
        if (!origen)
            return;
        // A handle dropped on the centre gives no direction: it faces the other end.
        const TPunto a = Apuntar(*origen, {x, y}, MiraDestino(Linea));
        const TPunto p = TLinea::CalcPtInBorde(*origen, a.X, a.Y);
        if (p.X != -1)
            Linea.SetBOrg(p);
    };
    auto bordeDestino = [&](int32_t x, int32_t y) {
        if (!destino)
            return;
        // The copy starts as the present arrow head, so whatever the border calculation leaves
        // untouched is written back unchanged.
        TTresPnt punta = Linea.PFlDest;
        const TPunto a = Apuntar(*destino, {x, y}, MiraOrigen(Linea));
        const TPunto p = TLinea::CalcPtInBorde(*destino, a.X, a.Y, &punta);
        Linea.SetPFlDest(punta);
        if (p.X != -1)
            Linea.SetBDest(p);
    };
    switch (Donde) {
    case TCuadroLinea::clBordeOrigen:
        bordeOrigen(X, Y);
        break;
    case TCuadroLinea::clBordeDestino:
        bordeDestino(X, Y);
        break;
    case TCuadroLinea::clTangOrigen:
        // Without an element at this end the tangent point is left alone too, not just the border.
        if (!origen)
            break;
        // The new tangent point is stored first, then the border is aimed at the same place, and
        // CalcDTOrg runs once both are set. Changing the order would let it work from old points.
        Linea.SetTOrg({X, Y});
        bordeOrigen(X, Y);
        Linea.CalcDTOrg();
        Linea.SetTanOrgCalc(true);
        break;
    case TCuadroLinea::clTangDestino:
        // The destination end follows the same order, and its border step also renews the arrow
        // head.
        if (!destino)
            break;
        Linea.SetTDest({X, Y});
        bordeDestino(X, Y);
        Linea.CalcDTDest();
        Linea.SetTanDestCalc(true);
        break;
    case TCuadroLinea::clNinguno:
        break;
    }
}

void AjustarLineaASusElementos(TLinea& Linea)
{
    // Both ends must exist and have a graphic state; otherwise no point of the link is touched.
    if (!Linea.Origen() || !Linea.Destino())
        return;
    const TVariablesGraficas* vo = LeerVariablesGraficas(Linea.Origen());
    const TVariablesGraficas* vd = LeerVariablesGraficas(Linea.Destino());
    if (!vo || !vd)
        return;
    // The stored points are read as offsets from the element's top left corner, while
    // MoverAsaLinea takes diagram coordinates. With the origin at (200, 100), a border point of
    // (10, 5) is passed as (210, 105).
    const TPunto o{vo->Rct.Left, vo->Rct.Top}, d{vd->Rct.Left, vd->Rct.Top};
    // Each step reads the points the one before left.
    const TPunto borigen = Linea.BOrg;
    MoverAsaLinea(Linea, TCuadroLinea::clBordeOrigen, o.X + borigen.X, o.Y + borigen.Y);
    const TPunto torigen = Linea.TOrg;
    // The tangent step computes the border again, so the border point that remains is the one
    // aimed at the tangent, provided it can be computed.
    MoverAsaLinea(Linea, TCuadroLinea::clTangOrigen, o.X + torigen.X, o.Y + torigen.Y);
    const TPunto bdestino = Linea.BDest;
    // The destination's points are offsets from its own corner, hence d here and not o.
    MoverAsaLinea(Linea, TCuadroLinea::clBordeDestino, d.X + bdestino.X, d.Y + bdestino.Y);
    const TPunto tdestino = Linea.TDest;
    MoverAsaLinea(Linea, TCuadroLinea::clTangDestino, d.X + tdestino.X, d.Y + tdestino.Y);
}
