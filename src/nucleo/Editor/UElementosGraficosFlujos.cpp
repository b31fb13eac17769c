/*
 * Keeps the geometry of a flow: a pipe of one or two straight segments, a cloud at each end that
 * has no element, and a valve beside the pipe. Changes start from the end points or click
 * positions; the pipe then works out its direction flags, snaps its ends to the elements, places
 * the clouds and derives the hot squares, in that order, since each step reads the one before. The
 * valve owns the pipe, paints it and centres itself on it. A level that moves drags the near ends
 * of its flows through the same steps. Rectangles are held as left, top, width and height, and Y
 * grows downwards.
 */
#include "Editor/UElementosGraficos.h"

#include "Comunes/UConversionRapida.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"

#include <algorithm>

namespace {

TPunto Escala(int32_t X, int32_t Y, float Zoom)
{
    return {Escalar(X, Zoom), Escalar(Y, Zoom)};
}

/// A filled bar between two corners in model pixels, in either order.
void Barra(TLienzo& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, float Zoom)
{
    Canvas.Rectangle(Escalar(std::min(X1, X2), Zoom), Escalar(std::min(Y1, Y2), Zoom),
                     Escalar(std::max(X1, X2), Zoom), Escalar(std::max(Y1, Y2), Zoom));
}

void Linea(TLienzo& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, float Zoom)
{
    Canvas.MoveTo(Escalar(X1, Zoom), Escalar(Y1, Zoom));
    Canvas.LineTo(Escalar(X2, Zoom), Escalar(Y2, Zoom));
}

// Callers subtract 4 from a point to centre the square on it: X 200 gives 196 to 204.
TRectangulo Cuadro9(int32_t X, int32_t Y)
{
    return {X, Y, 9, 9};
}

/// The union of two rectangles held as X, Y, W, H.
TRectangulo UnirXYWH(const TRectangulo& A, const TRectangulo& B)
{
    // Works on corners and goes back to width and height at the end: {0,0,9,9} with {20,0,9,9}
    // gives {0,0,29,9}. An empty rectangle would count as a point at the origin and stretch the
    // result, so callers must leave it out.
    const int32_t l = std::min(A.Left, B.Left), t = std::min(A.Top, B.Top);
    const int32_t r = std::max(A.Left + A.Right, B.Left + B.Right);
    const int32_t b = std::max(A.Top + A.Bottom, B.Top + B.Bottom);
    return {l, t, r - l, b - t};
}

// The order left, top, width, height is the stored format and has to match LeerRect.
void EscribirRect(TDatosEnMemoria& S, const TRectangulo& R)
{
    for (int32_t v : {R.Left, R.Top, R.Right, R.Bottom})
        S.EscribirEntero(v);
}

// Bounds a stored number on both sides, so a damaged stream cannot bring in a coordinate, width or
// height beyond the limit.
int32_t Acotado(TDatosEnMemoria& S)
{
    return std::clamp(S.LeerEntero(), -kLimiteCoordenada, kLimiteCoordenada);
}

TRectangulo LeerRect(TDatosEnMemoria& S)
{
    TRectangulo r;
    r.Left = Acotado(S);
    r.Top = Acotado(S);
    r.Right = Acotado(S);
    r.Bottom = Acotado(S);
    return r;
}

TPunto LeerPunto(TDatosEnMemoria& S)
{
    const int32_t x = Acotado(S);
    return {x, Acotado(S)};
}

bool LeerBooleano(TDatosEnMemoria& S)
{
    // Starts at 0 so that the value is defined even if nothing is read; a stored byte other than 0
    // counts as true.
    uint8_t b = 0;
    (void)S.LeerPuntero(&b, 1);
    return b != 0;
}

void EscribirBooleano(TDatosEnMemoria& S, bool B)
{
    const uint8_t b = B;
    S.EscribirPuntero(&b, 1);
}

// Gives null when the element has no graphic variables. The pointer looks into the element itself,
// so it must not outlive it.
const TRectangulo* RectDe(TElemento* E)
{
    const TVariablesGraficas* v = LeerVariablesGraficas(E);
    return v ? &v->Rct : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The pipe

TNube::TNube(int32_t X, int32_t Y, TElemento* Parent, TElemento* Origen)
    : TElementoGrafico(X, Y, TTipoElemento::Nube, Parent, Origen)
{
    const TRectangulo& r = VariablesGraficas().Rct;
    // Both ends start on the pipe's own rectangle with the clicks at its centre. POrig and PDest
    // are not set here; the flow sets them through SetOrigen and SetDestino.
    FGeometria.FROrig = FGeometria.FRDest = r;
    FGeometria.PosClickOrig = FGeometria.PosClickDest = {r.Left + r.Right / 2, r.Top + r.Bottom / 2};
}

// Seals before handing out the reference, so ask for it again at each change instead of keeping
// it.
TNube::TGeometria& TNube::EditarGeometria()
{
    Graficas().Sellar();
    return FGeometria;
}

TFlujo& TNube::FlujoPadre() const
{
    auto* flujo = dynamic_cast<TFlujo*>(Parent());
    Asegurar(flujo != nullptr, "Error en tipo de padre de la nube");
    return *flujo;
}

// Horizontal tells the direction of the first segment, so the pipe is straight when its ends agree
// on the other axis. From (0,10) to (50,10) it is straight; to (50,30) it bends at (50,10).
bool TNube::Recto() const
{
    return FGeometria.Horizontal ? FGeometria.POrig.Y == FGeometria.PDest.Y : FGeometria.POrig.X == FGeometria.PDest.X;
}

void TNube::CambiarDestino(TElemento* Des)
{
    Graficas().Sellar();
    TNubeDinamico::CambiarDestino(Des);
    // A freed end goes back to the size of a cloud. Its position is not touched here; UbicarNubes
    // works it out from the end point.
    if (!Des) {
        FGeometria.FRDest.Right = TamanosElementos[size_t(TTipoElemento::Nube)].Ancho;
        FGeometria.FRDest.Bottom = TamanosElementos[size_t(TTipoElemento::Nube)].Alto;
    }
}

void TNube::CambiarOrigen(TElemento* Org)
{
    Graficas().Sellar();
    TNubeDinamico::CambiarOrigen(Org);
    if (!Org) {
        FGeometria.FROrig.Right = TamanosElementos[size_t(TTipoElemento::Nube)].Ancho;
        FGeometria.FROrig.Bottom = TamanosElementos[size_t(TTipoElemento::Nube)].Alto;
    }
}

// The end point and its cloud move together, while the hot squares stay behind until
// CalcularPuntosCalientes runs.
void TNube::MoverOrigen(int32_t dx, int32_t dy)
{
    Graficas().Sellar();
    FGeometria.POrig = {FGeometria.POrig.X + dx, FGeometria.POrig.Y + dy};
    FGeometria.FROrig.Left += dx;
    FGeometria.FROrig.Top += dy;
}

void TNube::MoverDestino(int32_t dx, int32_t dy)
{
    Graficas().Sellar();
    FGeometria.PDest = {FGeometria.PDest.X + dx, FGeometria.PDest.Y + dy};
    FGeometria.FRDest.Left += dx;
    FGeometria.FRDest.Top += dy;
}

// The click position moves apart from the end point because AjustarExtremos snaps the end to an
// edge and uses the click to know where along that edge it belongs.
void TNube::MoverClickOrigen(int32_t dx, int32_t dy)
{
    Graficas().Sellar();
    FGeometria.PosClickOrig = {FGeometria.PosClickOrig.X + dx, FGeometria.PosClickOrig.Y + dy};
}

void TNube::MoverClickDestino(int32_t dx, int32_t dy)
{
    Graficas().Sellar();
    FGeometria.PosClickDest = {FGeometria.PosClickDest.X + dx, FGeometria.PosClickDest.Y + dy};
}

void TNube::CalcFlagsDir()
{
    Graficas().Sellar();
    // A connected end is judged by where it was clicked, since its end point may already be
    // snapped for an earlier route; a free end is judged by the point itself.
    const TPunto o = Origen() ? FGeometria.PosClickOrig : FGeometria.POrig;
    const TPunto d = Destino() ? FGeometria.PosClickDest : FGeometria.PDest;
    // The 64 bit difference cannot overflow. A tie counts as vertical: from (0,0), (50,20) is
    // horizontal and (30,30) is vertical.
    FGeometria.Horizontal = std::abs(int64_t(o.Y) - d.Y) < std::abs(int64_t(o.X) - d.X);
    if (auto* flujo = dynamic_cast<TFlujo*>(Parent())) {
        // In the band, the destination lies strictly between the sides of the origin's rectangle:
        // with top 10 and height 20, Y 25 is in and 30 is out. The valve follows the pipe's
        // direction then, or while its properties are the default ones; otherwise it keeps the
        // segment it was on.
        const bool enBanda = FGeometria.Horizontal ? FGeometria.FROrig.Top < d.Y && d.Y < FGeometria.FROrig.Top + FGeometria.FROrig.Bottom
                                        : FGeometria.FROrig.Left < d.X && d.X < FGeometria.FROrig.Left + FGeometria.FROrig.Right;
        if (enBanda || flujo->VariablesGraficas().PorDefecto)
            flujo->SetFlujoHor(FGeometria.Horizontal);
    }
    // Both tests are strict, so level ends count as down and aligned ones as left.
    FGeometria.Arriba = d.Y < o.Y;
    FGeometria.Derecha = o.X < d.X;
}

// Needs the flags from CalcFlagsDir, as they decide which side of each element the pipe touches.
void TNube::AjustarExtremos()
{
    Graficas().Sellar();
    // Leaves by the side that faces the destination. An element at Left 100 with width 40 gives X
    // 139 when going right and 100 when going left; the other coordinate comes from the click.
    if (const TRectangulo* e = RectDe(Origen()))
        FGeometria.POrig = FGeometria.Horizontal ? TPunto{FGeometria.Derecha ? e->Left + e->Right - 1 : e->Left, FGeometria.PosClickOrig.Y}
                           : TPunto{FGeometria.PosClickOrig.X, FGeometria.Arriba ? e->Top : e->Top + e->Bottom - 1};
    if (const TRectangulo* f = RectDe(Destino())) {
        if (FGeometria.Horizontal) {
            // If the origin's line crosses the destination strictly inside its height, the pipe
            // goes straight into the near side. If not, it bends and enters by the bottom when
            // going up or by the top when going down, keeping its X.
            if (f->Top < FGeometria.POrig.Y && FGeometria.POrig.Y < f->Top + f->Bottom)
                FGeometria.PDest = {FGeometria.Derecha ? f->Left : f->Left + f->Right - 1, FGeometria.POrig.Y};
            else
                FGeometria.PDest = {FGeometria.PDest.X, FGeometria.Arriba ? f->Top + f->Bottom - 1 : f->Top};
        } else {
            if (f->Left < FGeometria.POrig.X && FGeometria.POrig.X < f->Left + f->Right)
                FGeometria.PDest = {FGeometria.POrig.X, FGeometria.Arriba ? f->Top + f->Bottom - 1 : f->Top};
            else
                FGeometria.PDest = {FGeometria.Derecha ? f->Left : f->Left + f->Right - 1, FGeometria.PDest.Y};
        }
    } else if (!Destino()) {
        const TPunto antes = FGeometria.PDest;
        // A free destination within the origin's band is pulled onto the origin's line, which
        // makes the pipe straight. A destination that exists but has no rectangle does not get
        // here and keeps its point.
        if (FGeometria.Horizontal && FGeometria.FROrig.Top < FGeometria.PDest.Y && FGeometria.PDest.Y < FGeometria.FROrig.Top + FGeometria.FROrig.Bottom)
            FGeometria.PDest.Y = FGeometria.POrig.Y;
        else if (!FGeometria.Horizontal && FGeometria.FROrig.Left < FGeometria.PDest.X && FGeometria.PDest.X < FGeometria.FROrig.Left + FGeometria.FROrig.Right)
            FGeometria.PDest.X = FGeometria.POrig.X;
        // The flags must describe the end where it now lies: a pipe lined up is neither
        // going up nor going right across, and loading recomputes them from the ends.
        if (FGeometria.PDest != antes)
            CalcFlagsDir();
    }
    // The clouds hang from the end points, so they are placed again once these are final.
    UbicarNubes();
}

void TNube::UbicarNubes()
{
    Graficas().Sellar();
    TRectangulo& o = FGeometria.FROrig;
    TRectangulo& d = FGeometria.FRDest;
    const bool recto = Recto();
    if (FGeometria.Horizontal) {
        // The cloud lies behind the start and overlaps the pipe by one pixel: going right from X
        // 100 with width 30, Left is 71 and the last column is 100.
        o.Left = FGeometria.Derecha ? FGeometria.POrig.X - o.Right + 1 : FGeometria.POrig.X;
        o.Top = FGeometria.POrig.Y - o.Bottom / 2;
        if (recto) {
            d.Left = FGeometria.Derecha ? FGeometria.PDest.X : FGeometria.PDest.X + 1 - d.Right;
            d.Top = o.Top;
        } else {
            // On a bent pipe the last segment runs the other way, so the cloud is centred on that
            // segment and set beyond its end.
            d.Left = FGeometria.PDest.X - d.Right / 2;
            d.Top = FGeometria.Arriba ? FGeometria.PDest.Y + 1 - d.Bottom : FGeometria.PDest.Y;
        }
    } else {
        o.Left = FGeometria.POrig.X - o.Right / 2;
        o.Top = FGeometria.Arriba ? FGeometria.POrig.Y : FGeometria.POrig.Y - o.Bottom + 1;
        if (recto) {
            d.Left = o.Left;
            d.Top = FGeometria.Arriba ? FGeometria.PDest.Y - d.Bottom + 1 : FGeometria.PDest.Y;
        } else {
            d.Left = FGeometria.Derecha ? FGeometria.PDest.X : FGeometria.PDest.X + 1 - d.Right;
            d.Top = FGeometria.PDest.Y - d.Bottom / 2;
        }
    }
}

void TNube::MeterNubesEnLienzo()
{
    const auto falta = [](const TRectangulo& R) {
        // How far the rectangle must move right and down to reach the minimum corner; 0 on an axis
        // that is already inside.
        return TPunto{std::max(0, kEsquinaMinima - R.Left), std::max(0, kEsquinaMinima - R.Top)};
    };
    // An end moved inward may turn the pipe, and its cloud then lies on another side: a few
    // rounds settle it, as every move is inward and no longer than a cloud's side.
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        // A connected end is not moved, as its place depends on the element. The loop stops as
        // soon as neither cloud needs a move.
        const TPunto o = Origen() ? TPunto{} : falta(FGeometria.FROrig);
        const TPunto d = Destino() ? TPunto{} : falta(FGeometria.FRDest);
        if (o == TPunto{} && d == TPunto{})
            return;
        MoverOrigen(o.X, o.Y);
        MoverDestino(d.X, d.Y);
        HacerCalculosInternos(true);
    }
}

void TNube::CalcularPuntosCalientes()
{
    Graficas().Sellar();
    const bool recto = Recto();
    if (recto)
        FGeometria.RSEsquina = {};
    else if (FGeometria.Horizontal)
        FGeometria.RSEsquina = Cuadro9(FGeometria.PDest.X - 4, FGeometria.POrig.Y - 4);
    else
        FGeometria.RSEsquina = Cuadro9(FGeometria.POrig.X - 4, FGeometria.PDest.Y - 4);

    // The end squares lie inside the pipe, not centred on the end. Going right from (100,50) to
    // (200,50), the origin's starts at X 100 and the destination's at 192, both 9 wide from Y 46.
    FGeometria.RSOrig = FGeometria.Horizontal ? Cuadro9(FGeometria.Derecha ? FGeometria.POrig.X : FGeometria.POrig.X - 8, FGeometria.POrig.Y - 4)
                        : Cuadro9(FGeometria.POrig.X - 4, FGeometria.Arriba ? FGeometria.POrig.Y - 8 : FGeometria.POrig.Y);
    // What counts is the last segment: horizontal when the pipe is straight and horizontal or bent
    // and vertical, and vertical in the other two cases.
    if (FGeometria.Horizontal && recto)
        FGeometria.RSDest = Cuadro9(FGeometria.Derecha ? FGeometria.PDest.X - 8 : FGeometria.PDest.X, FGeometria.POrig.Y - 4);
    else if (FGeometria.Horizontal || recto)
        FGeometria.RSDest = Cuadro9(FGeometria.PDest.X - 4, FGeometria.Arriba ? FGeometria.PDest.Y : FGeometria.PDest.Y - 8);
    else
        FGeometria.RSDest = Cuadro9(FGeometria.Derecha ? FGeometria.PDest.X - 8 : FGeometria.PDest.X, FGeometria.PDest.Y - 4);

    if (recto) {
        // One rectangle covers a straight pipe from square to square: {100,46,101,9} for squares
        // at 100 and 192. With a bend, each segment gets its own rectangle, sharing the corner
        // square.
        FGeometria.RLineOrig = UnirXYWH(FGeometria.RSOrig, FGeometria.RSDest);
        FGeometria.RLineDest = {};
    } else {
        FGeometria.RLineOrig = UnirXYWH(FGeometria.RSOrig, FGeometria.RSEsquina);
        FGeometria.RLineDest = UnirXYWH(FGeometria.RSEsquina, FGeometria.RSDest);
    }
}

// The clouds are placed before the ends are adjusted because AjustarExtremos compares a free
// destination with the origin's rectangle. The parameter decides whether the ends are snapped; the
// hot squares are worked out in both cases.
void TNube::HacerCalculosInternos(bool CalcularHotSpots)
{
    Graficas().Sellar();
    CalcFlagsDir();
    UbicarNubes();
    if (CalcularHotSpots)
        AjustarExtremos();
    CalcularPuntosCalientes();
}

TCuadroEnNube TNube::EnCuadroDeSeleccion(TPunto P) const
{
    // The squares hold width and height, and the point test wants corners.
    auto en = [&](const TRectangulo& R) {
        return PuntoEnRectangulo({R.Left, R.Top, R.Left + R.Right, R.Top + R.Bottom}, P.X, P.Y);
    };
    // The origin is tested first, so it wins where both squares overlap on a short pipe. The
    // square at the bend is not looked at.
    if (en(FGeometria.RSOrig))
        return TCuadroEnNube::cnOrigen;
    if (en(FGeometria.RSDest))
        return TCuadroEnNube::cnDestino;
    return TCuadroEnNube::cnNinguno;
}

bool TNube::MarcaOrigen() const
{
    // The pipe of a material delay's output flow shows no mark at its origin; a pipe without a
    // parent does.
    return !(Parent() && Parent()->Tipo() == TTipoElemento::FlujoOutRM);
}

void DibujarNube(TLienzo& Canvas, const TRectangulo& R, float Zoom)
{
    // Quarters taken from both sides keep the cloud symmetric when the size does not divide by 4:
    // width 30 gives 0, 7, 15, 23 and 30.
    const int32_t x0 = R.Left, x1 = R.Left + R.Right / 4, x2 = R.Left + R.Right / 2,
                  x3 = R.Left + R.Right - R.Right / 4, x4 = R.Left + R.Right;
    const int32_t y0 = R.Top, y1 = R.Top + R.Bottom / 4, y2 = R.Top + R.Bottom / 2,
                  y3 = R.Top + R.Bottom - R.Bottom / 4, y4 = R.Top + R.Bottom;
    auto arco = [&](int32_t l, int32_t t, int32_t r, int32_t b, TPunto a, TPunto z) {
        Canvas.Arc(Escalar(l, Zoom), Escalar(t, Zoom), Escalar(r, Zoom), Escalar(b, Zoom),
                   Escalar(a.X, Zoom), Escalar(a.Y, Zoom), Escalar(z.X, Zoom), Escalar(z.Y, Zoom));
    };
    // Four arcs run anticlockwise over the top, left, bottom and right. Each starts at the point
    // where the one before ends, so the outline closes.
    arco(x1, y0, x3, y2, {x3, y1}, {x1, y1});
    arco(x0, y1, x2, y3, {x1, y1}, {x1, y3});
    arco(x1, y2, x3, y4, {x1, y3}, {x3, y3});
    arco(x2, y1, x4, y3, {x3, y3}, {x3, y1});
}

void TNube::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    Canvas.Pen = {VariablesGraficas().IndexCol, 1, TEstiloPluma::psSolid, TModoPluma::pmCopy};
    Canvas.Brush = {clBlack, TEstiloPincel::bsSolid};
    // To erase, the same shapes are painted again in the background colour.
    if (Borrando) {
        Canvas.Brush.Color = ColorFondo;
        Canvas.Pen.Color = ColorFondo;
    }
    const TPunto o = FGeometria.POrig, d = FGeometria.PDest;
    const bool recto = Recto();
    if (FGeometria.Horizontal) {
        // A straight pipe stops 6 pixels short to leave room for the arrow head. A bent one goes
        // past the destination's X to fill the corner: going right to X 200, it ends at 194 or at
        // 202.
        const int32_t e = recto ? (FGeometria.Derecha ? d.X - 6 : d.X + 6) : (FGeometria.Derecha ? d.X + 2 : d.X - 1);
        Barra(Canvas, o.X, o.Y - 1, e, o.Y + 2, Zoom);
        if (!recto) {
            if (FGeometria.Arriba)
                Barra(Canvas, d.X - 1, o.Y - 1, d.X + 2, d.Y + 6, Zoom);
            else
                Barra(Canvas, d.X - 1, o.Y + 2, d.X + 2, d.Y - 6, Zoom);
        }
    } else {
        const int32_t e = recto ? (FGeometria.Arriba ? d.Y + 6 : d.Y - 6) : (FGeometria.Arriba ? d.Y - 1 : d.Y + 2);
        Barra(Canvas, o.X - 1, o.Y, o.X + 2, e, Zoom);
        if (!recto) {
            if (FGeometria.Derecha)
                Barra(Canvas, o.X + 2, d.Y - 1, d.X - 6, d.Y + 2, Zoom);
            else
                Barra(Canvas, o.X - 1, d.Y - 1, d.X + 6, d.Y + 2, Zoom);
        }
    }

    // The arrow head at D, along the last segment.
    Canvas.Brush = {Borrando ? ColorFondo : clWindow, TEstiloPincel::bsSolid};
    // A horizontal pipe that bends ends vertically, and so does a vertical one that is straight.
    const bool ultimoVertical = FGeometria.Horizontal != recto;
    if (ultimoVertical) {
        const int32_t t = FGeometria.Arriba ? d.Y + 1 : d.Y - 1, b = FGeometria.Arriba ? d.Y + 6 : d.Y - 6;
        Canvas.Polygon({Escala(d.X - 5, b, Zoom), Escala(d.X, t, Zoom), Escala(d.X + 5, b, Zoom)});
    } else {
        // The tip stays one pixel short of the end and the base lies 5 behind it: going right to
        // (200,50), the points are (194,45), (199,50) and (194,55).
        const int32_t t = FGeometria.Derecha ? d.X - 1 : d.X + 1, b = FGeometria.Derecha ? d.X - 6 : d.X + 6;
        Canvas.Polygon({Escala(b, d.Y - 5, Zoom), Escala(t, d.Y, Zoom), Escala(b, d.Y + 5, Zoom)});
    }
    if (!Origen())
        DibujarNube(Canvas, FGeometria.FROrig, Zoom);
    if (!Destino())
        DibujarNube(Canvas, FGeometria.FRDest, Zoom);
    if (VariablesGraficas().IsSelected && !Canvas.SinSeleccion)
        DibujarMarcasSeleccion(*this, Canvas, Borrando, ColorFondo, Zoom);
}

bool TNube::Guardar(TDatosEnMemoria& S)
{
    const bool resultado = TNubeDinamico::Guardar(S);
    if (!resultado)
        return false;
    // The pipe's graphic properties go into both kinds of stream, but its geometry just into those
    // with project data. Cargar has to read in this same order.
    GuardarPropiedadesGraficas(VariablesGraficas(), S);
    if (LlevaDatosProyecto(S)) {
        for (const TRectangulo& r : {FGeometria.FROrig, FGeometria.FRDest, FGeometria.RSOrig, FGeometria.RSDest, FGeometria.RLineOrig, FGeometria.RLineDest})
            EscribirRect(S, r);
        for (const TPunto& p : {FGeometria.POrig, FGeometria.PDest, FGeometria.PosClickOrig, FGeometria.PosClickDest}) {
            S.EscribirEntero(p.X);
            S.EscribirEntero(p.Y);
        }
        EscribirBooleano(S, FGeometria.Horizontal);
        EscribirBooleano(S, FGeometria.Arriba);
        EscribirBooleano(S, FGeometria.Derecha);
    }
    return true;
}

bool TNube::Cargar(TDatosEnMemoria& S)
{
    if (!TNubeDinamico::Cargar(S) || !CargarPropiedadesGraficas(GetVariablesGraficas(), S))
        return false;
    if (!LlevaDatosProyecto(S))
        return true;
    // The geometry takes 131 bytes: 6 rectangles of 16, 4 points of 8 and 3 booleans of 1.
    // Checking first means it is read whole or not at all; a new field must be added to this
    // number. RSEsquina is not stored and is worked out again by CalcularPuntosCalientes.
    if (S.BytesRestantes() < 131)
        return false;
    FGeometria.FROrig = LeerRect(S);
    FGeometria.FRDest = LeerRect(S);
    FGeometria.RSOrig = LeerRect(S);
    FGeometria.RSDest = LeerRect(S);
    FGeometria.RLineOrig = LeerRect(S);
    FGeometria.RLineDest = LeerRect(S);
    FGeometria.POrig = LeerPunto(S);
    FGeometria.PDest = LeerPunto(S);
    FGeometria.PosClickOrig = LeerPunto(S);
    FGeometria.PosClickDest = LeerPunto(S);
    FGeometria.Horizontal = LeerBooleano(S);
    FGeometria.Arriba = LeerBooleano(S);
    FGeometria.Derecha = LeerBooleano(S);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The valve

TFlujo::TFlujo(int32_t X, int32_t Y, TElemento* Origen, const std::string& Nombre)
    : TFlujo(X, Y, Origen, Nombre, TTipoElemento::Flujo)
{
}

TFlujo::TFlujo(int32_t X, int32_t Y, TElemento* Origen, const std::string& Nombre,
               TTipoElemento TipoGrafico)
    : TElementoGrafico(X, Y, TipoGrafico, Origen, Nombre)
{
    // The pipe must exist before SetOrigen, which writes the starting point into it.
    SetCanal(std::make_unique<TNube>(X, Y, this, Origen));
    SetOrigen(Origen, {X, Y});
}

TNube& TFlujo::Canal() const
{
    // Asked of every flow at every measure and paint.
    auto* canal = ConvertirRapido<TNube>(TFlujoDinamico::Canal());
    Asegurar(canal != nullptr, "Error en tipo de canal");
    return *canal;
}

void TFlujo::SetCanal(std::unique_ptr<TNubeDinamico> Valor)
{
    // Checked before ownership is handed over, since Canal() relies on this type. A null pointer
    // fails here too.
    Asegurar(dynamic_cast<TNube*>(Valor.get()) != nullptr, "Error en tipo de canal");
    TFlujoDinamico::SetCanal(std::move(Valor));
}

void TFlujo::SetOrigen(TElemento* Elemento, TPunto Donde)
{
    TFlujoDinamico::SetOrigen(Elemento);
    // The point is stored as given. Snapping it to the element's edge is left to the pipe's
    // calculations, which the caller runs afterwards.
    Canal().EditarGeometria().POrig = Donde;
}

void TFlujo::SetDestino(TElemento* Elemento, TPunto Donde)
{
    TFlujoDinamico::SetDestino(Elemento);
    Canal().EditarGeometria().PDest = Donde;
}

// Reads the pipe's ends and direction, so these must be up to date. FFlujoHor picks the segment
// and FEspejo the side: above or left of the pipe when mirrored, below or right when not.
void TFlujo::Centrar()
{
    const TNube& c = Canal();
    TRectangulo& r = GetVariablesGraficas().Rct;
    const int32_t w = r.Right, h = r.Bottom;
    const TPunto o = c.POrig, d = c.PDest;
    // Beside the middle of a horizontal segment, or of a vertical one.
    const int32_t mitadX = o.X + (d.X - o.X) / 2 - w / 2;
    // Half the distance is added to the start, so the two ends are not summed: from 100 to 200
    // with a size of 30 the valve starts at 135.
    const int32_t mitadY = o.Y + (d.Y - o.Y) / 2 - h / 2;
    if (c.Horizontal && FFlujoHor) {
        r.Left = mitadX;
        r.Top = FEspejo ? o.Y - h : o.Y + 1;
    } else if (c.Horizontal) {
        // The pipe starts horizontally but the valve belongs to its vertical segment, which lies
        // at the destination's X.
        r.Top = mitadY;
        r.Left = FEspejo ? d.X - w : d.X + 1;
    } else if (!FFlujoHor) {
        r.Top = mitadY;
        r.Left = FEspejo ? o.X - w : o.X + 1;
    } else {
        // The pipe starts vertically and the valve sits on its horizontal segment, at the
        // destination's Y.
        r.Left = mitadX;
        r.Top = FEspejo ? d.Y - h : d.Y + 1;
    }
}

void TFlujo::ArregloVisual()
{
    Canal().CalcFlagsDir();
    Canal().HacerCalculosInternos(true);
    // Comes last because it reads the ends that the calculations have just moved.
    Centrar();
}

void TFlujo::Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando)
{
    PrepararPintura(Canvas);
    if (Borrando) {
        Canvas.Brush.Color = ColorFondo;
        Canvas.Pen.Color = ColorFondo;
    }
    const TVariablesGraficas& v = VariablesGraficas();
    const int32_t x = v.Rct.Left, y = v.Rct.Top, w = v.Rct.Right, h = v.Rct.Bottom;
    const TRectangulo c = CajaInterior(v, Zoom);
    Canvas.Ellipse(c.Left, c.Top, c.Right, c.Bottom);
    if (Dimension() > 1)
        DibujarArcosVector(Canvas, c);
    const int32_t cx = x + w / 2, cy = y + h / 2;
    // The stem leaves the valve on the side facing the pipe and crosses it. Centrar puts a valve
    // below the pipe at o.Y + 1, so a bar at y - 7 lies at o.Y - 6, on the far side.
    if (FFlujoHor && FEspejo) {
        Linea(Canvas, cx, y + h, cx, y + h + 7, Zoom);
        Linea(Canvas, cx - 4, y + h + 7, cx + 5, y + h + 7, Zoom);
    } else if (FFlujoHor) {
        Linea(Canvas, cx, y, cx, y - 7, Zoom);
        Linea(Canvas, cx - 4, y - 7, cx + 5, y - 7, Zoom);
    } else if (FEspejo) {
        Linea(Canvas, x + w - 1, cy, x + w + 5, cy, Zoom);
        Linea(Canvas, x + w + 5, cy - 4, x + w + 5, cy + 5, Zoom);
    } else {
        Linea(Canvas, x, cy, x - 6, cy, Zoom);
        Linea(Canvas, x - 6, cy - 4, x - 6, cy + 5, Zoom);
    }
    if (v.IsSelected && !Canvas.SinSeleccion)
        DibujarMarcasSeleccion(*this, Canvas, Borrando, ColorFondo, Zoom);
    TNube& canal = Canal();
    if (Borrando)
        canal.ColorFondo = ColorFondo;
    // The valve paints its pipe, having lent it the background colour when erasing, and the name
    // goes last so that the pipe does not cover it.
    canal.Pintar(Canvas, Zoom, VerificarAreaCliente, Borrando);
    DibujarNombre(*this, Canvas, Borrando, ColorFondo, Zoom);
}

std::optional<TRegion> TFlujo::ObtenerRegion() const
{
    const TRectangulo& r = VariablesGraficas().Rct;
    return TRegion::Elipse({r.Left + 1, r.Top + 1, r.Left + r.Right - 1, r.Top + r.Bottom - 1});
}

bool TFlujo::Guardar(TDatosEnMemoria& S)
{
    const bool resultado = TFlujoDinamico::Guardar(S);
    if (resultado && LlevaDatosProyecto(S)) {
        // Unlike the pipe, the valve writes its graphic properties just with project data, and
        // Cargar returns early on the same condition.
        GuardarPropiedadesGraficas(VariablesGraficas(), S);
        EscribirBooleano(S, FEspejo);
        EscribirBooleano(S, FFlujoHor);
    }
    return resultado;
}

bool TFlujo::Cargar(TDatosEnMemoria& S)
{
    if (!TFlujoDinamico::Cargar(S))
        return false;
    if (!LlevaDatosProyecto(S))
        return true;
    // The 2 stands for the two booleans read below and the 45 for the graphic properties read
    // before them.
    if (S.BytesRestantes() < 45 + 2 || !CargarPropiedadesGraficas(GetVariablesGraficas(), S))
        return false;
    FEspejo = LeerBooleano(S);
    FFlujoHor = LeerBooleano(S);
    return true;
}

// ---------------------------------------------------------------------------------------------
// A level carries its flows

void TNivel::CalcularRectEnFlujos(int32_t dx, int32_t dy)
{
    // Outflows have their origin on this level and inflows their destination, so a flow in both
    // lists has one end moved by each loop.
    for (int i = 0; i < FlujosSalen().Count(); ++i)
        if (auto* f = dynamic_cast<TFlujo*>(FlujosSalen().Get(i)))
            MoverOrigenFlujoSalida(*f, dx, dy);
    for (int i = 0; i < FlujosLlegan().Count(); ++i)
        if (auto* f = dynamic_cast<TFlujo*>(FlujosLlegan().Get(i)))
            MoverDestinoFlujoEntrada(*f, dx, dy);
}

void TNivel::MoverOrigenFlujoSalida(TFlujo& Flujo, int32_t dx, int32_t dy)
{
    // The level's rectangle must already be in its new place, because AjustarExtremos snaps the
    // pipe to it.
    TNube& c = Flujo.Canal();
    c.MoverOrigen(dx, dy);
    c.MoverClickOrigen(dx, dy);
    // Puts the ends back on their click positions, undoing the snap of the old route, so that
    // AjustarExtremos starts afresh.
    if (c.Origen())
        Flujo.SetOrigen(c.Origen(), c.PosClickOrig);
    if (c.Destino()) {
        Flujo.SetDestino(c.Destino(), c.PosClickDest);
    } else {
        // With nothing at the far end, the whole pipe travels with the level and keeps its shape.
        c.MoverDestino(dx, dy);
        c.MoverClickDestino(dx, dy);
    }
    // The flags come first, then the ends, then the squares built on them. Clouds pushed past the
    // top or left limit are brought in last.
    c.CalcFlagsDir();
    c.AjustarExtremos();
    c.CalcularPuntosCalientes();
    c.MeterNubesEnLienzo();
}

void TNivel::MoverDestinoFlujoEntrada(TFlujo& Flujo, int32_t dx, int32_t dy)
{
    TNube& c = Flujo.Canal();
    c.MoverDestino(dx, dy);
    c.MoverClickDestino(dx, dy);
    if (c.Origen()) {
        Flujo.SetOrigen(c.Origen(), c.PosClickOrig);
    } else {
        // The mirror case: a free origin travels along with the level, while a connected one stays
        // on its element.
        c.MoverOrigen(dx, dy);
        c.MoverClickOrigen(dx, dy);
    }
    if (c.Destino())
        Flujo.SetDestino(c.Destino(), c.PosClickDest);
    c.CalcFlagsDir();
    c.AjustarExtremos();
    c.CalcularPuntosCalientes();
    c.MeterNubesEnLienzo();
}

// Moving the pipes does not move their valves; this puts the valves beside them again.
void TNivel::CentrarFlujos()
{
    for (TColeccion* lista : {&FlujosLlegan(), &FlujosSalen()})
        for (int i = 0; i < lista->Count(); ++i)
            if (auto* f = dynamic_cast<TFlujo*>(lista->Get(i)))
                f->Centrar();
}

// Returns corners, not width and height, around the clouds at the free ends of the flows, or an
// empty rectangle if there are none. Clouds {10,10,30,20} and {50,5,30,20} give {10,5,80,30}.
void TNivel::SeleccionDeFlujosConNil(TRectangulo& R) const
{
    R = {};
    // The first cloud replaces R instead of joining it; otherwise the empty start would pull the
    // result to the origin.
    bool vacio = true;
    auto unir = [&](const TRectangulo& n) {
        const TRectangulo c = {n.Left, n.Top, n.Left + n.Right, n.Top + n.Bottom};
        if (vacio)
            R = c;
        else
            R = {std::min(R.Left, c.Left), std::min(R.Top, c.Top), std::max(R.Right, c.Right),
                 std::max(R.Bottom, c.Bottom)};
        vacio = false;
    };
    for (int i = 0; i < FlujosLlegan().Count(); ++i)
        if (auto* f = dynamic_cast<TFlujo*>(FlujosLlegan().Get(i)); f && !f->Canal().Origen())
            unir(f->Canal().FROrig);
    for (int i = 0; i < FlujosSalen().Count(); ++i)
        if (auto* f = dynamic_cast<TFlujo*>(FlujosSalen().Get(i)); f && !f->Canal().Destino())
            unir(f->Canal().FRDest);
}
