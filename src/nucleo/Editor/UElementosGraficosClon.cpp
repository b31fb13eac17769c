/*
 * Paints clones, the fuzzy inference box and the material delay with its output flow, and gives
 * the regions of the round bodies. A clone takes its kind and dimension from its original but its
 * place and selection from its own graphic variables, so one switch on the original's type picks
 * the body to draw. A fuzzy clone hands its variables back to the original, which draws itself at
 * the clone's place. The delay and its outflow are linked from the flow's side, and the delay then
 * passes its dimension and state on and paints the flow with itself. Throughout, the Right and
 * Bottom of Rct hold a width and a height, not corners.
 */
#include "Editor/UElementosGraficos.h"

#include "Comunes/UErrorProgramacion.h"

#include <algorithm>

namespace {

TPunto Escala(double X, double Y, float Zoom)
{
    return {Rnd(X * Zoom), Rnd(Y * Zoom)};
}

void Linea(TLienzo& Canvas, TPunto A, TPunto B)
{
    Canvas.MoveTo(A.X, A.Y);
    Canvas.LineTo(B.X, B.Y);
}

/// An auxiliary's body as a clone draws it: the ellipse from the rectangle's own corner.
void DibujarCuerpoAuxiliarClon(TLienzo& Canvas, const TVariablesGraficas& V, float Zoom,
                               bool Vector)
{
    const TRectangulo& r = V.Rct;
    // Turns left, top, width and height into corners before scaling. The -1 gives the last pixel
    // inside: Left 10 with width 30 ends at 39.
    const TRectangulo e = {Escalar(r.Left, Zoom), Escalar(r.Top, Zoom),
                           Escalar(r.Left + r.Right - 1, Zoom), Escalar(r.Top + r.Bottom - 1, Zoom)};
    Canvas.Ellipse(e.Left, e.Top, e.Right, e.Bottom);
    if (Vector)
        DibujarArcosVector(Canvas, e);
}

/// The valve across a pipe inside a clone of a flow, drawn in black mode.
void DibujarValvulaClon(TLienzo& Canvas, const TVariablesGraficas& V, float Zoom)
{
    // Black mode is set for the valve and the earlier mode put back at the end; the pen's colour
    // and dotted style are not touched.
    const TModoPluma modo = Canvas.Pen.Modo;
    Canvas.Pen.Modo = TModoPluma::pmBlack;
    const TRectangulo c = CajaInterior(V, Zoom);
    // The offsets are plain canvas pixels added to a box that is already scaled, so they do not
    // grow with the zoom. For a box from 0 to 30 the stem runs from x 6 to 23 at y 11, the
    // triangle's tip is at 25 and the small ellipse spans 12 to 18 across and 11 to 19 down.
    const int32_t y = c.Top + 11, xi = c.Left + 6, xd = c.Right - 7;
    Linea(Canvas, {xi, y}, {xd, y});
    Linea(Canvas, {xi, c.Top + 10}, {xi, c.Top + 13});
    Linea(Canvas, {xd, c.Top + 9}, {xd, c.Top + 13});
    Canvas.Polygon({{xd, c.Top + 9}, {xd, c.Top + 13}, {c.Right - 5, y}});
    Canvas.Ellipse(c.Left + 12, c.Top + 11, c.Right - 12, c.Bottom - 11);
    Canvas.Pen.Modo = modo;
}

/// A line one pixel thick drawn as a filled rectangle, ends included.
void Barra(TLienzo& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    // FillRect leaves out its right and bottom edges, hence the +1: a bar from (0,0) to (5,0)
    // becomes a rectangle 6 wide and 1 high. The min and max let the caller give the ends in
    // either order.
    Canvas.FillRect({std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2) + 1, std::max(Y1, Y2) + 1});
}

/// The conveyor a material delay's clones carry: a hopper, a belt with its arrow and a wheel.
void DibujarMarcaRetardoMaterial(TLienzo& Canvas, const TVariablesGraficas& V, float Zoom,
                                 TColor Relleno)
{
    // The mode alone is restored at the end. The pen and brush stay as the wheel leaves them, so
    // whatever is painted after this mark has to set its own.
    const TModoPluma modo = Canvas.Pen.Modo;
    Canvas.Pen = {clBlack, 1, Canvas.Pen.Estilo, TModoPluma::pmBlack};
    Canvas.Brush = {clBlack, TEstiloPincel::bsSolid};
    // Each unit is rounded first and the other sizes are built from it in whole pixels, so the
    // pieces keep meeting at other zooms. At zoom 1, u is 4, a is 3 and h is 8, which gives b 6, s
    // 4 and t 4.
    const int32_t u = Rnd(4 * Zoom), a = Rnd(3 * Zoom), h = Rnd(16 * Zoom) / 2;
    const int32_t b = (3 * u) / 2, s = (3 * u) / 3, t = (2 * u) / 2;
    const TRectangulo c = CajaInterior(V, Zoom);
    const int32_t cx = (c.Left + c.Right) / 2 + Rnd(2 * Zoom);
    const int32_t cy = (c.Top + c.Bottom) / 2 + Rnd(2 * Zoom);
    // The hopper: a frame split in three.
    const int32_t izq = cx - h - b, der = cx - h + b, arriba = cy - u - 2 * t, abajo = cy - u;
    // At zoom 1 the frame goes from cx - 14 to cx - 2 and from cy - 12 to cy - 4.
    Barra(Canvas, izq, arriba, der, arriba);
    Barra(Canvas, izq, abajo, der, abajo);
    Barra(Canvas, izq, arriba, izq, abajo);
    Barra(Canvas, der, arriba, der, abajo);
    Barra(Canvas, izq, cy - u - t, der, cy - u - t);
    // The two dividers fill just the lower half, under the middle bar. At zoom 1 they stand 4 and
    // 8 pixels from the left side of a frame 12 wide, cutting it in equal thirds.
    Barra(Canvas, izq + s, cy - u - t, izq + s, abajo);
    Barra(Canvas, izq + 2 * s, cy - u - t, izq + 2 * s, abajo);
    // The stem down to the belt, the belt, its end bar and arrow.
    Barra(Canvas, cx - h, abajo, cx - h, cy);
    Barra(Canvas, cx - h, cy, cx + h, cy);
    Barra(Canvas, cx + h, cy - u / 2, cx + h, cy + u / 2);
    Canvas.Polygon({{cx + h, cy - u / 2}, {cx + h, cy + u / 2}, {cx + h + u, cy}});
    // The small stem with its cap.
    Barra(Canvas, cx, cy - u / 2, cx, cy);
    Barra(Canvas, cx - u / 2, cy - u / 2 - 1, cx + u / 2, cy - u / 2 - 1);
    // The wheel under the belt.
    Canvas.Pen = {clBlack, 1, TEstiloPluma::psSolid, TModoPluma::pmCopy};
    Canvas.Brush = {Relleno, TEstiloPincel::bsSolid};
    // The wheel hangs from the belt line: at zoom 1 it takes 6 by 6 pixels, from cx - 3 to cx + 3
    // and from cy down to cy + 6.
    Canvas.Ellipse(cx - a, cy, cx + a, cy + 2 * a);
    Canvas.Pen.Modo = modo;
}

/// The round body's region one pixel inside the rectangle.
TRegion ElipseInterior(const TRectangulo& r)
{
    // Works in model coordinates, with no zoom. Left 10 and width 20 give an ellipse from 11 to
    // 29.
    return TRegion::Elipse({r.Left + 1, r.Top + 1, r.Left + r.Right - 1, r.Top + r.Bottom - 1});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Clone

TClon::TClon(int32_t X, int32_t Y, TElemento* Original)
    : TElementoGrafico(X, Y, TTipoElemento::Clon, Original)
{
    // Without an original the clone type is left as the base constructor set it.
    if (Original)
        GetVariablesGraficas().SetTipo_de_Clon(Original->Tipo());
}

// Keeps the recorded clone type in step with the original. Setting null detaches the original but
// leaves the last type recorded.
void TClon::SetOriginal(TElemento* Valor)
{
    TClonDinamico::SetOriginal(Valor);
    if (Valor)
        GetVariablesGraficas().SetTipo_de_Clon(Valor->Tipo());
}

// Paints nothing when there is no original, or when its kind has no case in the switch.
void TClon::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    TElemento* original = Original();
    if (!original)
        return;
    PrepararPintura(Canvas);
    // The dotted pen sets a clone apart: a fuzzy box and its clone share PintarClon, and
    // TFisTrv::Pintar does not ask for dots.
    Canvas.Pen.Estilo = TEstiloPluma::psDot;
    const TVariablesGraficas& v = VariablesGraficas();
    const bool vector = original->Dimension() > 1;
    const bool seleccionado = v.IsSelected && !Canvas.SinSeleccion;
    // The handles go under the name, so that they never cover its text; what a kind draws
    // after its name keeps the pen and brush of the body.
    auto nombre = [&] {
        if (seleccionado) {
            const TPluma pluma = Canvas.Pen;
            const TPincel pincel = Canvas.Brush;
            DibujarMarcasSeleccion(*this, Canvas, Borrando, ColorFondo, Zoom);
            Canvas.Pen = pluma;
            Canvas.Brush = pincel;
        }
        DibujarNombre(*this, Canvas, Borrando, ColorFondo, Zoom);
    };
    switch (original->Tipo()) {
    case TTipoElemento::Parametro:
        DibujarCuerpoParametro(Canvas, v, Zoom, vector);
        nombre();
        break;
    case TTipoElemento::Nivel:
        DibujarCuerpoNivel(Canvas, v, Zoom, vector);
        nombre();
        break;
    case TTipoElemento::Flujo:
        DibujarCuerpoAuxiliarClon(Canvas, v, Zoom, vector);
        nombre();
        // Drawn after the name, and so on top of it; this is why nombre has to hand back the
        // body's pen and brush.
        DibujarValvulaClon(Canvas, v, Zoom);
        break;
    case TTipoElemento::Retardo:
        DibujarCuerpoRetardo(Canvas, v, Zoom, vector);
        nombre();
        break;
    case TTipoElemento::Multiplicador:
        DibujarCuerpoMultiplicador(Canvas, v, Zoom, vector);
        nombre();
        break;
    case TTipoElemento::Auxiliar:
        DibujarCuerpoAuxiliarClon(Canvas, v, Zoom, vector);
        nombre();
        break;
    case TTipoElemento::Exogena:
        DibujarCuerpoExogena(Canvas, v, Zoom, vector);
        nombre();
        break;
    case TTipoElemento::Valor_Anterior:
        DibujarCuerpoValorAnterior(Canvas, v, Zoom, vector);
        // Finishes through TerminarPintura instead of nombre, hence the return.
        TerminarPintura(Canvas, Zoom, Borrando);
        return;
    case TTipoElemento::FIS:
        // The clone's variables are passed in, so the original's drawing lands on the clone's
        // rectangle. If the cast fails the body is left out and the name is still drawn.
        if (auto* fis = dynamic_cast<TFisTrv*>(original))
            fis->PintarClon(v, Canvas, Zoom);
        nombre();
        break;
    case TTipoElemento::RetardoMaterial:
        DibujarCuerpoNivel(Canvas, v, Zoom, vector);
        nombre();
        DibujarMarcaRetardoMaterial(Canvas, v, Zoom, ColorRelleno(*this));
        break;
    case TTipoElemento::FlujoOutRM:
        DibujarCuerpoAuxiliarClon(Canvas, v, Zoom, vector);
        nombre();
        DibujarMarcaRetardoMaterial(Canvas, v, Zoom, ColorRelleno(*this));
        break;
    default:
        return;
    }
}

std::optional<TRegion> TClon::ObtenerRegion() const
{
    const TElemento* original = Original();
    if (!original)
        return std::nullopt;
    const TRectangulo& r = VariablesGraficas().Rct;
    switch (original->Tipo()) {
    case TTipoElemento::Auxiliar:
    case TTipoElemento::Exogena:
        return ElipseInterior(r);
    case TTipoElemento::Parametro:
        // The region covers the middle third of the width: with Left 0 and width 30 it goes from
        // 10 to 20.
        return TRegion::Elipse(
            {r.Left + r.Right / 3, r.Top + 1, r.Left + (2 * r.Right) / 3, r.Top + r.Bottom - 1});
    default:
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------
// Fuzzy inference system

TFisTrv::TFisTrv(int32_t X, int32_t Y, const std::string& Nombre)
    : TElementoGrafico(X, Y, TTipoElemento::FIS, Nombre)
{
}

// Takes the variables as a parameter so that the box itself and its clones share one drawing; the
// dimension is this element's own.
void TFisTrv::PintarClon(const TVariablesGraficas& V, TLienzo& Canvas, float Zoom) const
{
    const int32_t x = V.Rct.Left, y = V.Rct.Top, w = V.Rct.Right, h = V.Rct.Bottom;
    const TRectangulo c = CajaInterior(V, Zoom);
    if (Dimension() > 1) {
        // A vector shows as a stack, drawn from back to front so that the last rectangle covers
        // the ones behind it.
        Canvas.Rectangle(c.Left + 4, c.Top - 4, c.Right + 4, c.Bottom - 4);
        Canvas.Rectangle(c.Left + 2, c.Top - 2, c.Right + 2, c.Bottom - 2);
    }
    Canvas.Rectangle(c);
    // Three fuzzy sets between a third of the height and the bottom. For a box 40 by 30 at the
    // origin, before scaling, the left shoulder goes (2,10), (10,10), (20,29), the right one
    // mirrors it from 38 through 30, and the middle triangle has its top at (20,10) and its feet
    // at 10 and 30.
    const int32_t yt = Escalar(y + h / 3, Zoom), yb = Escalar(y + h - 1, Zoom);
    auto px = [&](int32_t X) { return Escalar(X, Zoom); };
    const int32_t cuarto = px(x + w / 4), medio = px(x + w / 2), tres = px(x + (3 * w) / 4);
    Linea(Canvas, {px(x + 2), yt}, {cuarto, yt});
    Linea(Canvas, {cuarto, yt}, {medio, yb});
    Linea(Canvas, {px(x + w - 2), yt}, {tres, yt});
    Linea(Canvas, {tres, yt}, {medio, yb});
    Linea(Canvas, {medio, yt}, {cuarto, yb});
    Linea(Canvas, {medio, yt}, {tres, yb});
}

void TFisTrv::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    PrepararPintura(Canvas);
    PintarClon(VariablesGraficas(), Canvas, Zoom);
    TerminarPintura(Canvas, Zoom, Borrando);
}

std::optional<TRegion> TFisTrv::ObtenerRegion() const
{
    return ElipseInterior(VariablesGraficas().Rct);
}

// ---------------------------------------------------------------------------------------------
// Material delay and its output flow

TRetardoMaterial::TRetardoMaterial(int32_t X, int32_t Y, const std::string& Nombre)
    : TNivel(X, Y, Nombre, TTipoElemento::RetardoMaterial)
{
    FTipo = TTipoElemento::RetardoMaterial;
}

// Needs a flow, not null. The flow takes the delay's dimension and state at once, and the two
// setters below keep them equal afterwards.
void TRetardoMaterial::SetFlujoSalida(TFlujo* Valor)
{
    Asegurar(Valor != nullptr, "Valor no puede ser Nil. Debe asignar un flujo de salida.");
    FFlujoSalida = Valor;
    Graficas().Sellar();  // the outflow is painted with the delay
    Valor->SetDimension(Dimension());
    Valor->SetElemOk(ElemOk());
}

void TRetardoMaterial::SetDimension(int32_t Valor)
{
    // The flow receives Dimension() as the base leaves it, rather than the value asked for.
    TNivel::SetDimension(Valor);
    if (FFlujoSalida)
        FFlujoSalida->SetDimension(Dimension());
}

void TRetardoMaterial::SetElemOk(bool Valor)
{
    TNivel::SetElemOk(Valor);
    if (FFlujoSalida)
        FFlujoSalida->SetElemOk(Valor);
}

void TRetardoMaterial::Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando)
{
    TNivel::Pintar(Canvas, Zoom, VerificarAreaCliente, Borrando);
    if (FFlujoSalida)
        FFlujoSalida->Pintar(Canvas, Zoom, true, false);
    const TVariablesGraficas& v = VariablesGraficas();
    const int32_t x = v.Rct.Left, y = v.Rct.Top, w = v.Rct.Right, h = v.Rct.Bottom;
    // The inner lines go over the body just painted: one across the middle and two down from it at
    // the thirds. For a body 30 by 20 at the origin they are y 10 from x 2 to 28, and x 10 and 20
    // from y 10 to 19.
    Linea(Canvas, Escala(x + 2, y + h / 2, Zoom), Escala(x + w - 2, y + h / 2, Zoom));
    Linea(Canvas, Escala(x + w / 3, y + h / 2, Zoom), Escala(x + w / 3, y + h - 1, Zoom));
    Linea(Canvas, Escala(x + (2 * w) / 3, y + h / 2, Zoom),
          Escala(x + (2 * w) / 3, y + h - 1, Zoom));
}

TFlujoSalidaRM::TFlujoSalidaRM(int32_t X, int32_t Y, TElemento* Origen, const std::string& Nombre)
    : TFlujo(X, Y, Origen, Nombre, TTipoElemento::FlujoOutRM)
{
    FTipo = TTipoElemento::FlujoOutRM;
    // The base constructor cannot reach this class's SetOrigen, so the link with the delay has to
    // be made here.
    if (auto* retardo = dynamic_cast<TRetardoMaterial*>(Origen))
        retardo->EnlazarFlujoSalida(this);
}

void TFlujoSalidaRM::SetOrigen(TElemento* Elemento)
{
    TFlujo::SetOrigen(Elemento);
    // The cast gives null for an origin of another kind or for no origin, and then no delay is
    // linked.
    if (auto* retardo = dynamic_cast<TRetardoMaterial*>(Elemento))
        retardo->SetFlujoSalida(this);
}
