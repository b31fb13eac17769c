/*
 * Draws the icons of the diagram's elements and gives the hit regions of those that are not plain
 * rectangles. Each Pintar follows the same order: PrepararPintura sets pen and brush, the body is
 * drawn with them, and TerminarPintura puts selection marks and label on top. Geometry comes from
 * Rct, whose Right and Bottom hold the width and height, not a corner; drawing scales it by Zoom
 * to device pixels, while regions stay in model pixels. Kinds that define no region here inherit
 * one that reports none. A submodel also gives its inner project the diagram's lists.
 */
#include "Editor/UElementosGraficos.h"

#include "Comunes/UDatosProyectoTarvesino.h"
#include "Editor/UListasDiagrama.h"

#include <cmath>

namespace {

/// A model point on the device.
TPunto Escala(double X, double Y, float Zoom)
{
    // Rounding comes after scaling, so fractions of a model pixel passed in still count at larger
    // zooms.
    return {Rnd(X * Zoom), Rnd(Y * Zoom)};
}

void Linea(TLienzo& Canvas, TPunto A, TPunto B)
{
    Canvas.MoveTo(A.X, A.Y);
    Canvas.LineTo(B.X, B.Y);
}

/// The copies behind a boxed vector element: offset (4, -4), then (2, -2).
void DibujarCajasVector(TLienzo& Canvas, const TRectangulo& R)
{
    // Takes real corners in device pixels, so the shift stays 4 and 2 pixels at any zoom. The
    // farthest copy goes first, and the caller draws the front box last, so that each filled box
    // covers part of the one behind it.
    Canvas.Rectangle(R.Left + 4, R.Top - 4, R.Right + 4, R.Bottom - 4);
    Canvas.Rectangle(R.Left + 2, R.Top - 2, R.Right + 2, R.Bottom - 2);
}

/// The element's own ellipse one pixel inside its rectangle.
TRegion ElipseInterior(const TVariablesGraficas& V)
{
    // Matches CajaInterior at zoom 1, so a click is tested against the outline that is drawn.
    const TRectangulo& r = V.Rct;
    return TRegion::Elipse({r.Left + 1, r.Top + 1, r.Left + r.Right - 1, r.Top + r.Bottom - 1});
}

}  // namespace

TRectangulo CajaInterior(const TVariablesGraficas& V, float Zoom)
{
    // Turns X, Y, W, H into corners: with X = 10, W = 20 and Zoom = 2, the left side is 22 and the
    // right side 58.
    const TRectangulo& r = V.Rct;
    return {Escalar(r.Left + 1, Zoom), Escalar(r.Top + 1, Zoom), Escalar(r.Left + r.Right - 1, Zoom),
            Escalar(r.Top + r.Bottom - 1, Zoom)};
}

void DibujarArcosVector(TLienzo& Canvas, const TRectangulo& R)
{
    // R holds corners here, unlike Rct. The arcs are shifted up and to the right by 2 and 1 device
    // pixels, whatever the zoom, and run between the bottom-right and top-left sides of the body.
    const int32_t l = R.Left, t = R.Top, r = R.Right, b = R.Bottom;
    Canvas.Arc(l + 2, t - 2, r + 2, b - 2, r, b - 2, l + 2, t);
    Canvas.Arc(l + 1, t - 1, r + 1, b - 1, r - 1, b - 1, l + 1, t + 1);
}

// ---------------------------------------------------------------------------------------------
// Parameter

TParametro::TParametro(int32_t X, int32_t Y, const std::string& Nombre)
    : TElementoGrafico(X, Y, TTipoElemento::Parametro, Nombre)
{
}

// A dimension above 1 makes the element a vector, drawn stacked; the other icons with a stacked
// form use the same test.
void TParametro::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    PrepararPintura(Canvas);
    DibujarCuerpoParametro(Canvas, VariablesGraficas(), Zoom, Dimension() > 1);
    TerminarPintura(Canvas, Zoom, Borrando);
}

void DibujarCuerpoParametro(TLienzo& Canvas, const TVariablesGraficas& v, float Zoom, bool Vector)
{
    const int32_t x = v.Rct.Left, y = v.Rct.Top, w = v.Rct.Right, h = v.Rct.Bottom;
    const TRectangulo c = CajaInterior(v, Zoom);
    // The thirds use whole-number division before scaling: a width of 32 puts the ellipse from x +
    // 10 to x + 21.
    const TRectangulo elipse = {Escalar(x + w / 3, Zoom), c.Top, Escalar(x + (2 * w) / 3, Zoom),
                                c.Bottom};
    Canvas.Ellipse(elipse.Left, elipse.Top, elipse.Right, elipse.Bottom);
    const int32_t medio = Escalar(y + h / 2, Zoom);
    // Drawn after the ellipse, whose fill would otherwise hide the middle of the line. It spans
    // the whole icon, so it sticks out on both sides of the circle.
    Linea(Canvas, {c.Left, medio}, {c.Right, medio});
    if (Vector)
        DibujarArcosVector(Canvas, elipse);
}

std::optional<TRegion> TParametro::ObtenerRegion() const
{
    // Same thirds as the drawn ellipse but unscaled; the ends of the line outside the circle are
    // not part of the region.
    const TRectangulo& r = VariablesGraficas().Rct;
    return TRegion::Elipse(
        {r.Left + r.Right / 3, r.Top + 1, r.Left + (2 * r.Right) / 3, r.Top + r.Bottom - 1});
}

// ---------------------------------------------------------------------------------------------
// Level

TNivel::TNivel(int32_t X, int32_t Y, const std::string& Nombre)
    : TElementoGrafico(X, Y, TTipoElemento::Nivel, Nombre)
{
}

TNivel::TNivel(int32_t X, int32_t Y, const std::string& Nombre, TTipoElemento TipoGrafico)
    : TElementoGrafico(X, Y, TipoGrafico, Nombre)
{
}

void TNivel::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    PrepararPintura(Canvas);
    DibujarCuerpoNivel(Canvas, VariablesGraficas(), Zoom, Dimension() > 1);
    TerminarPintura(Canvas, Zoom, Borrando);
}

void DibujarCuerpoNivel(TLienzo& Canvas, const TVariablesGraficas& V, float Zoom, bool Vector)
{
    // One scaled box serves both the stacked copies and the front rectangle, so they keep the same
    // size at every zoom.
    const TRectangulo c = CajaInterior(V, Zoom);
    if (Vector)
        DibujarCajasVector(Canvas, c);
    Canvas.Rectangle(c);
}

// ---------------------------------------------------------------------------------------------
// Information delay

TRetardo::TRetardo(int32_t X, int32_t Y, const std::string& Nombre)
    : TElementoGrafico(X, Y, TTipoElemento::Retardo, Nombre)
{
}

void TRetardo::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    PrepararPintura(Canvas);
    DibujarCuerpoRetardo(Canvas, VariablesGraficas(), Zoom, Dimension() > 1);
    TerminarPintura(Canvas, Zoom, Borrando);
}

void DibujarCuerpoRetardo(TLienzo& Canvas, const TVariablesGraficas& v, float Zoom, bool Vector)
{
    const int32_t x = v.Rct.Left, y = v.Rct.Top, w = v.Rct.Right, h = v.Rct.Bottom;
    const TRectangulo c = CajaInterior(v, Zoom);
    if (Vector)
        DibujarCajasVector(Canvas, c);
    // The filled box has to come before the inner lines, or it would paint over them. They split
    // it at half height and divide the lower half into three cells.
    Canvas.Rectangle(c);
    Linea(Canvas, Escala(x + 2, y + h / 2, Zoom), Escala(x + w - 2, y + h / 2, Zoom));
    Linea(Canvas, Escala(x + w / 3, y + h / 2, Zoom), Escala(x + w / 3, y + h - 1, Zoom));
    Linea(Canvas, Escala(x + (2 * w) / 3, y + h / 2, Zoom),
          Escala(x + 2 * (w / 3), y + h - 1, Zoom));
}

// ---------------------------------------------------------------------------------------------
// Previous value

TValorAnterior::TValorAnterior(int32_t X, int32_t Y, const std::string& Nombre)
    : TElementoGrafico(X, Y, TTipoElemento::Valor_Anterior, Nombre)
{
}

void TValorAnterior::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    PrepararPintura(Canvas);
    DibujarCuerpoValorAnterior(Canvas, VariablesGraficas(), Zoom, Dimension() > 1);
    TerminarPintura(Canvas, Zoom, Borrando);
}

void DibujarCuerpoValorAnterior(TLienzo& Canvas, const TVariablesGraficas& v, float Zoom,
                                bool Vector)
{
    // Kept as double so that halves survive until Escala rounds: with x = 10, w = 27 and Zoom = 2
    // the top vertex lies at 47, where whole-number halving would give 46.
    const double y = v.Rct.Top, w = v.Rct.Right, h = v.Rct.Bottom;
    // Draws one diamond with its left vertex at x, then the horizontal diagonal and the lower half
    // of the vertical one on top of its fill.
    auto rombo = [&](double x) {
        Canvas.Polygon({Escala(x + w / 2, y, Zoom), Escala(x, y + h / 2, Zoom),
                        Escala(x + w / 2, y + h, Zoom), Escala(x + w, y + h / 2, Zoom)});
        Linea(Canvas, Escala(x, y + h / 2, Zoom), Escala(x + w, y + h / 2, Zoom));
        Linea(Canvas, Escala(x + w / 2, y + h, Zoom), Escala(x + w / 2, y + h / 2, Zoom));
    };
    const double x = v.Rct.Left;
    // The copies are shifted to the right only, and in model pixels, so unlike the stacked boxes
    // and arcs their spacing grows with the zoom. They are drawn from back to front.
    if (Vector) {
        rombo(x + 6);
        rombo(x + 3);
    }
    rombo(x);
}

std::optional<TRegion> TValorAnterior::ObtenerRegion() const
{
    const TRectangulo& r = VariablesGraficas().Rct;
    const int32_t x = r.Left, y = r.Top, w = r.Right, h = r.Bottom;
    // Follows the front diamond only, with the halves rounded in model pixels; the stacked copies
    // of a vector add nothing to the region.
    return TRegion::Poligono({{x + Rnd(w / 2.0), y},
                              {x, y + Rnd(h / 2.0)},
                              {x + Rnd(w / 2.0), y + h},
                              {x + w, y + Rnd(h / 2.0)}});
}

// ---------------------------------------------------------------------------------------------
// Table function

TMultiplicador::TMultiplicador(int32_t X, int32_t Y, const std::string& Nombre)
    : TElementoGrafico(X, Y, TTipoElemento::Multiplicador, Nombre)
{
}

void TMultiplicador::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    PrepararPintura(Canvas);
    DibujarCuerpoMultiplicador(Canvas, VariablesGraficas(), Zoom, Dimension() > 1);
    TerminarPintura(Canvas, Zoom, Borrando);
}

void DibujarCuerpoMultiplicador(TLienzo& Canvas, const TVariablesGraficas& v, float Zoom,
                                bool Vector)
{
    const int32_t x = v.Rct.Left, y = v.Rct.Top, w = v.Rct.Right, h = v.Rct.Bottom;
    const TRectangulo c = CajaInterior(v, Zoom);
    if (Vector)
        DibujarCajasVector(Canvas, c);
    Canvas.Rectangle(c);
    // The margin is taken from the width and used vertically too. With w = 32 it is 5, so the axes
    // run from (x + 5, y + 5) down to (x + 5, y + h - 5) and then right to x + 27.
    const int32_t s = w / 6;
    const TPunto esquina = Escala(x + s, y + h - s, Zoom);
    const TPunto arriba = Escala(x + s, y + s, Zoom);
    Canvas.MoveTo(arriba.X, arriba.Y);
    Canvas.LineTo(esquina.X, esquina.Y);
    const TPunto derecha = Escala(x + w - s, y + h - s, Zoom);
    Canvas.LineTo(derecha.X, derecha.Y);
    // Four points make one cubic curve: the start just right of the vertical axis, two control
    // points that bend it, and the end at the upper right, level with the top of that axis.
    Canvas.PolyBezier({Escala(x + s + 1, y + h - 2 * s, Zoom), Escala(x + w / 2, y + s, Zoom),
                       Escala(x + w / 2 + s, y + 2 * s, Zoom), Escala(x + w - s, y + s, Zoom)});
}

// ---------------------------------------------------------------------------------------------
// Auxiliary and exogenous variables

TAuxiliar::TAuxiliar(int32_t X, int32_t Y, const std::string& Nombre)
    : TElementoGrafico(X, Y, TTipoElemento::Auxiliar, Nombre)
{
}

// Draws its body in place, a single ellipse filling the inner box, with the arcs for a vector
// added over it.
void TAuxiliar::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    PrepararPintura(Canvas);
    const TRectangulo c = CajaInterior(VariablesGraficas(), Zoom);
    Canvas.Ellipse(c.Left, c.Top, c.Right, c.Bottom);
    if (Dimension() > 1)
        DibujarArcosVector(Canvas, c);
    TerminarPintura(Canvas, Zoom, Borrando);
}

std::optional<TRegion> TAuxiliar::ObtenerRegion() const
{
    return ElipseInterior(VariablesGraficas());
}

TExogena::TExogena(int32_t X, int32_t Y, const std::string& Nombre)
    : TElementoGrafico(X, Y, TTipoElemento::Exogena, Nombre)
{
}

void TExogena::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    PrepararPintura(Canvas);
    DibujarCuerpoExogena(Canvas, VariablesGraficas(), Zoom, Dimension() > 1);
    TerminarPintura(Canvas, Zoom, Borrando);
}

void DibujarCuerpoExogena(TLienzo& Canvas, const TVariablesGraficas& v, float Zoom, bool Vector)
{
    const int32_t x = v.Rct.Left, y = v.Rct.Top, w = v.Rct.Right, h = v.Rct.Bottom;
    const TRectangulo c = CajaInterior(v, Zoom);
    Canvas.Ellipse(c.Left, c.Top, c.Right, c.Bottom);
    // The inner ring must follow the outer ellipse, whose fill would cover it. It runs from one
    // fifth to four fifths of each side: a width of 30 gives x + 6 to x + 24.
    Canvas.Ellipse(Escalar(x + w / 5, Zoom), Escalar(y + h / 5, Zoom), Escalar(x + (4 * w) / 5, Zoom),
                   Escalar(y + (4 * h) / 5, Zoom));
    if (Vector)
        DibujarArcosVector(Canvas, c);
}

std::optional<TRegion> TExogena::ObtenerRegion() const
{
    // Only the outer ellipse counts; the inner ring is decoration.
    return ElipseInterior(VariablesGraficas());
}

// ---------------------------------------------------------------------------------------------
// Submodel

TSubModelo::TSubModelo(int32_t X, int32_t Y, const std::string& Nombre)
    : TElementoGrafico(X, Y, TTipoElemento::Submodelo, Nombre)
{
    // The model's constructor gave the inner project the model's lists.
    if (DatosProyecto())
        CrearListasPropias();
}

void TSubModelo::CrearListasPropias()
{
    // The base goes first so that the diagram's lists are the ones the inner project ends up with.
    TSubmodeloDinamico::CrearListasPropias();
    CrearListasDiagrama(*DatosProyecto());
}

void TSubModelo::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    PrepararPintura(Canvas);
    const TVariablesGraficas& v = VariablesGraficas();
    const int32_t x0 = v.Rct.Left, y0 = v.Rct.Top;
    // Held as long double because a product close to a whole number can truncate to another pixel
    // in a narrower type.
    const long double w = v.Rct.Right, h = v.Rct.Bottom;
    // Fractions of the icon in extended precision, truncated as the pictogram always was.
    auto x = [&](long double f) { return Escalar(x0 + int32_t(std::truncl(w * f)), Zoom); };
    // Truncation happens in model pixels, before the zoom, so the layout keeps its proportions at
    // every scale. In x, a width of 28 and a fraction of 0.275 give 7.7, cut to 7; with x0 = 100
    // and Zoom = 2 the result is 214.
    auto y = [&](long double g) { return Escalar(y0 + int32_t(std::truncl(h * g)), Zoom); };
    // Takes device coordinates, already passed through x and y.
    auto linea = [&](int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
        Canvas.MoveTo(X1, Y1);
        Canvas.LineTo(X2, Y2);
    };
    // The frame is filled, so it has to come before the small diagram inside it. The pictogram is
    // the same whatever the dimension; there is no stacked form.
    Canvas.Rectangle(x(0.025L), y(0.033L), x(0.975L), y(0.97L));
    Canvas.Ellipse(x(0.075L), y(0.266L), x(0.275L), y(0.6L));
    // The fractions are tied together: this line leaves the ellipse's right edge at 0.275, meets
    // the box's left edge at 0.65, and lies at 0.433, halfway between their top and bottom. Moving
    // one shape means moving its neighbours' numbers too.
    linea(x(0.275L), y(0.433L), x(0.65L), y(0.433L));
    Canvas.Rectangle(x(0.65L), y(0.266L), x(0.925L), y(0.6L));
    // The stem ends at 0.6, the top of the circle drawn next, and the short bar at 0.266 crosses
    // its upper end.
    linea(x(0.5L), y(0.266L), x(0.5L), y(0.6L));
    Canvas.Ellipse(x(0.4L), y(0.6L), x(0.6L), y(0.9L));
    linea(x(0.425L), y(0.266L), x(0.575L), y(0.266L));
    Canvas.Arc(x(0.5L), y(0.766L), x(0.775L), y(0.6L), x(0.575L), y(0.7L), x(0.65L), y(0.666L));
    TerminarPintura(Canvas, Zoom, Borrando);
}
