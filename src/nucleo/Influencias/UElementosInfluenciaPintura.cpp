// How the influence nodes draw themselves.

#include "Influencias/UElementosInfluencia.h"

namespace {

// The clickable ellipse of elements and loop markers, in unscaled model coordinates. Rct keeps
// width and height in Right and Bottom, so they are added to Left and Top: a 20 x 20 node at (100,
// 50) gives the corners (101, 51) and (119, 69).
TRegion ElipseInterior(const TVariablesGraficas& V)
{
    const TRectangulo& r = V.Rct;
    return TRegion::Elipse({r.Left + 1, r.Top + 1, r.Left + r.Right - 1, r.Top + r.Bottom - 1});
}

TPunto Escala(int32_t X, int32_t Y, float Zoom)
{
    return {Escalar(X, Zoom), Escalar(Y, Zoom)};
}

/// Pen and solid brush in the node's colour, or in the background's while erasing.
void PrepararNodo(TLienzo& Canvas, TColor Color)
{
    Canvas.Pen = {Color, 1, TEstiloPluma::psSolid, TModoPluma::pmCopy};
    Canvas.Brush = {Color, TEstiloPincel::bsSolid};
}

/// The name in black on the background, placed by its label place and direction; the brush
/// comes back as it was.
void DibujarNombreI(TElemento& Elemento, TLienzo& Canvas, bool Borrando, TColor ColorFondo,
                    float Zoom)
{
    TVariablesGraficas* v = ObtenerVariablesGraficas(&Elemento);
    if (!v)
        return;
    // Only the brush and the pen's colour are saved and put back; the font colour stays as set
    // here, and callers that need a particular pen style set it again.
    const TPincel pincel = Canvas.Brush;
    const TColor pluma = Canvas.Pen.Color;
    if (Borrando) {
        Canvas.Brush = {ColorFondo, TEstiloPincel::bsSolid};
        Canvas.Pen.Color = ColorFondo;
        Canvas.Font.Color = ColorFondo;
    } else {
        // The text is laid on the background colour and ANDed onto the diagram.
        Canvas.Brush = {ColorFondo, TEstiloPincel::bsClear};
        Canvas.Font.Color = clBlack;
    }
    // Must run before RctName is read below, because the label is placed and measured while
    // painting.
    UbicarNombre(Elemento, Canvas, Borrando, ColorFondo, Zoom);
    if (v->LocatName != TLocacion::ln_Ninguna) {
        // Only a vertical name at the left (90) or right (270) is turned; one above or below the
        // node is drawn at angle 0 even when its orientation is vertical.
        int32_t angulo = 0;
        if (v->OrientName == TOrientacion::on_Vertical) {
            if (v->LocatName == TLocacion::ln_Izquierda)
                angulo = 90;
            else if (v->LocatName == TLocacion::ln_Derecha)
                angulo = 270;
        }
        DibujarTextoRotado(Canvas, Escalar(v->RctName.Left, Zoom), Escalar(v->RctName.Top, Zoom),
                           Elemento.Identificador(), Zoom, Borrando, angulo);
    }
    Canvas.Brush = pincel;
    Canvas.Pen.Color = pluma;
}

}  // namespace

std::optional<TRegion> TElementoInfluencia::ObtenerRegion() const
{
    return ElipseInterior(VariablesGraficas());
}

std::optional<TRegion> TCicloInfluencia::ObtenerRegion() const
{
    return ElipseInterior(VariablesGraficas());
}

void TElementoInfluencia::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    const TVariablesGraficas& v = VariablesGraficas();
    // Erasing repeats the same drawing in the background colour, so every step below has to run in
    // both modes.
    PrepararNodo(Canvas, Borrando ? ColorFondo : v.IndexCol);
    const TRectangulo caja = CajaInterior(v, Zoom);
    Canvas.Ellipse(caja.Left, caja.Top, caja.Right, caja.Bottom);
    // A dimension of 1 is a single value; the shadow arcs appear from 2 upwards.
    if (Dimension() > 1)
        DibujarArcosVector(Canvas, caja);
    if (v.IsSelected)
        DibujarMarcasSeleccion(*this, Canvas, Borrando, ColorFondo, Zoom);
    DibujarNombreI(*this, Canvas, Borrando, ColorFondo, Zoom);
}

void TCicloInfluencia::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    const TVariablesGraficas& v = VariablesGraficas();
    const TColor color = Borrando ? ColorFondo : v.IndexCol;
    PrepararNodo(Canvas, color);
    DibujarNombreI(*this, Canvas, Borrando, ColorFondo, Zoom);
    // Set a second time because drawing the name restores just the brush and the pen's colour,
    // while the arc and the filled arrow head need the whole solid pen and brush.
    PrepararNodo(Canvas, color);
    // The marker's own offsets are model pixels of its base size: they do not follow Tamano.
    const int32_t x = v.Rct.Left, y = v.Rct.Top, w = v.Rct.Right;
    const int32_t derecha = x + w - 1;
    const TRectangulo caja = CajaInterior(v, Zoom);
    const bool aDerecha = FSentido == TTipoSentido::tsDerecha;
    // The two points bound the arc on the side that carries the arrow head. For a 25 x 25 marker
    // at (100, 100) and zoom 1 they are (124, 113) and (124, 120) for the right-hand sense, (101,
    // 125) and (101, 113) for the left-hand one.
    const TPunto desde = aDerecha ? Escala(derecha, y + 13, Zoom) : Escala(x + 1, y + 25, Zoom);
    const TPunto hasta = aDerecha ? Escala(derecha, y + 20, Zoom) : Escala(x + 1, y + 13, Zoom);
    Canvas.Arc(caja.Left, caja.Top, caja.Right, caja.Bottom, desde.X, desde.Y, hasta.X, hasta.Y);
    // Both heads point down, on opposite sides of the circle. With the same marker the right one
    // has its tip at (123, 116) and its base from x 117 to 127 at y 110; the left one has its tip
    // at (102, 116) and its base from 96 to 106.
    if (aDerecha)
        Canvas.Polygon({Escala(x + w - 2, y + 16, Zoom), Escala(x + w - 8, y + 10, Zoom),
                        Escala(x + w + 2, y + 10, Zoom)});
    else
        Canvas.Polygon({Escala(x + 2, y + 16, Zoom), Escala(x - 4, y + 10, Zoom),
                        Escala(x + 6, y + 10, Zoom)});
    if (FTipoCiclo != TTipoInfluencia::tiNinguna) {
        // The length of the strokes follows the rounded zoom, while their start follows the exact
        // one. At zoom 1 the marker at (100, 100) gets a bar from (108, 114) to (118, 114), and a
        // positive sign adds the upright at x 113 from y 109 to 119.
        const int32_t u = 10 * Rnd(Zoom);
        const TPunto p = Escala(x + 8, y + 14, Zoom);
        Canvas.MoveTo(p.X, p.Y);
        Canvas.LineTo(p.X + u, p.Y);
        if (FTipoCiclo == TTipoInfluencia::tiPositiva) {
            const int32_t mx = p.X + u / 2;
            Canvas.MoveTo(mx, p.Y - u / 2);
            Canvas.LineTo(mx, p.Y - u / 2 + u);
        }
    }
    if (v.IsSelected)
        DibujarMarcasSeleccion(*this, Canvas, Borrando, ColorFondo, Zoom);
}

void TClonInfluencia::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    if (!Original())
        return;
    const TVariablesGraficas& v = VariablesGraficas();
    const TColor color = Borrando ? ColorFondo : v.IndexCol;
    Canvas.Pen = {color, 1, TEstiloPluma::psDot, TModoPluma::pmCopy};
    Canvas.Brush = {color, TEstiloPincel::bsClear};
    DibujarNombreI(*this, Canvas, Borrando, ColorFondo, Zoom);
    // The name drawing may have changed the pen and brush, so the dotted pen and clear brush are
    // set again; the clear brush keeps the circle from being filled.
    Canvas.Pen = {color, 1, TEstiloPluma::psDot, TModoPluma::pmCopy};
    Canvas.Brush = {color, TEstiloPincel::bsClear};
    const TRectangulo caja = CajaInterior(v, Zoom);
    Canvas.Ellipse(caja.Left, caja.Top, caja.Right, caja.Bottom);
    // Back to a solid pen before the selection marks, which would otherwise start from the dotted
    // one; the canvas is also not left dotted for the next node.
    Canvas.Pen.Estilo = TEstiloPluma::psSolid;
    if (v.IsSelected)
        DibujarMarcasSeleccion(*this, Canvas, Borrando, ColorFondo, Zoom);
}
