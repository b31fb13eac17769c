/*
 * Turns drawing calls into one growing rectangle, FCaja, instead of pixels. The drawing methods
 * judge from the current Pen, Brush or Font, or from the picture being empty, whether a mark would
 * show, and pass its box to Sumar. Outlined shapes get there through Figura and point lists
 * through Trazo, both of which add room for the pen. The box does not shrink: white painted over
 * earlier ink is skipped, not subtracted.
 */
#include "Editor/ULienzoCotas.h"

#include "Editor/ULienzoGrabador.h"

#include <algorithm>
#include <climits>

namespace {

/// White on paper: the cleared page, a label's cell, a shape's blank inside.
bool EsBlanco(TColor Color)
{
    return ArgbDeColor(Color) == ArgbDeColor(clWindow);
}

/// The text's measure on the shared measuring canvas at Fuente, which is left as it was.
template <typename F> int32_t Medir(const TFuente& Fuente, F Medida)
{
    // The canvas is shared, so its font must be put back or the next caller would measure with
    // this one.
    TLienzo& aux = ImagenAuxiliar();
    const TFuente antes = aux.Font;
    aux.Font = Fuente;
    const int32_t valor = Medida(aux);
    aux.Font = antes;
    return valor;
}

} // namespace

// Corners may come in either order. The first box replaces FCaja outright, since uniting it with
// the initial zero rectangle would drag the box to (0, 0).
void TLienzoCotas::Sumar(int32_t L, int32_t T, int32_t R, int32_t B)
{
    if (R < L)
        std::swap(L, R);
    if (B < T)
        std::swap(T, B);
    if (FVacia) {
        FCaja = {L, T, R, B};
        FVacia = false;
        return;
    }
    FCaja = {std::min(FCaja.Left, L), std::min(FCaja.Top, T), std::max(FCaja.Right, R),
             std::max(FCaja.Bottom, B)};
}

bool TLienzoCotas::PlumaVisible() const
{
    return Pen.Estilo != TEstiloPluma::psClear && !EsBlanco(Pen.Color);
}

bool TLienzoCotas::PincelVisible() const
{
    return Brush.Estilo != TEstiloPincel::bsClear && !EsBlanco(Brush.Color);
}

void TLienzoCotas::Figura(int32_t L, int32_t T, int32_t R, int32_t B, bool Relleno)
{
    // A pen 3 wide gives m = 2, so (10, 10, 50, 30) becomes (8, 8, 52, 32). That box already holds
    // the fill, so the brush matters only when the pen does not show.
    if (PlumaVisible()) {
        // Half the pen outside the path through the pixels' centres, a pixel of smoothing.
        const int32_t m = std::max(Pen.Ancho, 1) / 2 + 1;
        Sumar(std::min(L, R) - m, std::min(T, B) - m, std::max(L, R) + m, std::max(T, B) + m);
    } else if (Relleno && PincelVisible()) {
        Sumar(L, T, R, B);
    }
}

void TLienzoCotas::Trazo(const std::vector<TPunto>& Puntos)
{
    if (Puntos.empty() || !PlumaVisible())
        return;
    // A point stands for a whole pixel, hence the extra 1 at right and bottom: (10, 10) with pen 1
    // gives (9, 9, 12, 12).
    const int32_t m = std::max(Pen.Ancho, 1) / 2 + 1;
    for (const TPunto& p : Puntos)
        Sumar(p.X - m, p.Y - m, p.X + 1 + m, p.Y + 1 + m);
}

void TLienzoCotas::Linea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    Trazo({{X1, Y1}, {X2, Y2}});
}

void TLienzoCotas::Rectangle(int32_t L, int32_t T, int32_t R, int32_t B)
{
    Figura(L, T, R, B, true);
}

void TLienzoCotas::FillRect(const TRectangulo& R)
{
    if (PincelVisible())
        Sumar(R.Left, R.Top, R.Right, R.Bottom);
}

void TLienzoCotas::Ellipse(int32_t L, int32_t T, int32_t R, int32_t B)
{
    Figura(L, T, R, B, true);
}

void TLienzoCotas::RoundRect(int32_t L, int32_t T, int32_t R, int32_t B, int32_t, int32_t)
{
    Figura(L, T, R, B, true);
}

void TLienzoCotas::Arc(int32_t L, int32_t T, int32_t R, int32_t B, int32_t, int32_t, int32_t,
                       int32_t)
{
    // The whole ellipse: an arc's own box is seldom much smaller in a diagram.
    Figura(L, T, R, B, false);
}

void TLienzoCotas::Pie(int32_t L, int32_t T, int32_t R, int32_t B, int32_t, int32_t, int32_t,
                       int32_t)
{
    Figura(L, T, R, B, true);
}

void TLienzoCotas::Polygon(const std::vector<TPunto>& Puntos)
{
    // Without a visible pen the fill stays within the box of its vertices.
    if (PlumaVisible()) {
        Trazo(Puntos);
    } else if (PincelVisible()) {
        for (const TPunto& p : Puntos)
            Sumar(p.X, p.Y, p.X + 1, p.Y + 1);
    }
}

void TLienzoCotas::Polyline(const std::vector<TPunto>& Puntos)
{
    if (Puntos.size() >= 2)
        Trazo(Puntos);
}

// Valid lists hold 4, 7, 10... points, a start and three more per piece; other sizes add nothing.
void TLienzoCotas::PolyBezier(const std::vector<TPunto>& Puntos)
{
    // A cubic piece stays within its control points.
    if (Puntos.size() >= 4 && (Puntos.size() - 1) % 3 == 0)
        Trazo(Puntos);
}

void TLienzoCotas::TextOut(int32_t X, int32_t Y, const std::string& Texto)
{
    if (Texto.empty() && !PincelVisible())
        return;
    // A visible brush paints the cell whatever the letters' colour; without it, white letters
    // leave no ink.
    if (!PincelVisible() && EsBlanco(Font.Color))
        return;
    Sumar(X, Y, X + TextWidth(Texto), Y + TextHeight(Texto));
}

int32_t TLienzoCotas::TextWidth(const std::string& Texto)
{
    return Medir(Font, [&](TLienzo& L) { return L.TextWidth(Texto); });
}

int32_t TLienzoCotas::TextHeight(const std::string& Texto)
{
    return Medir(Font, [&](TLienzo& L) { return L.TextHeight(Texto); });
}

void TLienzoCotas::StretchDraw(const TRectangulo& R, const TImagen& Imagen)
{
    if (!Imagen.Vacia())
        Sumar(R.Left, R.Top, R.Right, R.Bottom);
}

void TLienzoCotas::EstamparTexto(int32_t X, int32_t Y, float Zoom, const std::string& Texto,
                                 int32_t Ancho, int32_t Alto, int32_t Angulo)
{
    if (Texto.empty() && !PincelVisible())
        return;
    // A quarter turn exchanges the sides: a 60 x 13 text at zoom 2 and 90 degrees covers 26 x 120
    // from (X, Y).
    if (Angulo == 90 || Angulo == 270)
        std::swap(Ancho, Alto);
    Sumar(X, Y, X + Rnd(double(Ancho) * Zoom), Y + Rnd(double(Alto) * Zoom));
}

TRectangulo TLienzoCotas::ClipRect() const
{
    // A quarter of the range lets callers subtract edges or add margins without overflowing
    // int32_t.
    return {INT32_MIN / 4, INT32_MIN / 4, INT32_MAX / 4, INT32_MAX / 4};
}

std::unique_ptr<TLienzoImagen> TLienzoCotas::CrearLienzoImagen(int32_t Ancho, int32_t Alto)
{
    return ImagenAuxiliar().CrearLienzoImagen(Ancho, Alto);
}
