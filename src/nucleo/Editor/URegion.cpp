/*
 * Builds regions on whole-number coordinates and tells whether a pixel lies inside one. The
 * factories store a shape kind and a box, plus corner sizes or vertices where the shape needs
 * them. The hit test rejects by the box first and only then tries the exact shape, so a box
 * smaller than its shape would cut it.
 */
#include "Editor/URegion.h"

#include <algorithm>
#include <cstdlib>

TRegion TRegion::Rectangulo(const TRectangulo& R)
{
    return TRegion(TForma::Rectangulo, NormalizarRect(R));
}

TRegion TRegion::Elipse(const TRectangulo& R)
{
    return TRegion(TForma::Elipse, NormalizarRect(R));
}

TRegion TRegion::RectanguloRedondeado(const TRectangulo& R, int32_t AnchoEsquina,
                                      int32_t AltoEsquina)
{
    TRegion region(TForma::RectanguloRedondeado, NormalizarRect(R));
    const TRectangulo& c = region.FCaja;
    // A corner larger than the rectangle is the rectangle's own ellipse.
    region.FAnchoEsquina = std::min<int64_t>(std::abs(int64_t(AnchoEsquina)), int64_t(c.Right) - c.Left);
    // Widening to 64 bits keeps the subtraction and the absolute value from overflowing; a corner
    // of -30 on a box 20 high becomes 20.
    region.FAltoEsquina = std::min<int64_t>(std::abs(int64_t(AltoEsquina)), int64_t(c.Bottom) - c.Top);
    return region;
}

TRegion TRegion::Poligono(std::vector<TPunto> Puntos)
{
    TRectangulo caja;
    if (!Puntos.empty()) {
        caja = {Puntos[0].X, Puntos[0].Y, Puntos[0].X, Puntos[0].Y};
        for (const TPunto& p : Puntos) {
            caja.Left = std::min(caja.Left, p.X);
            caja.Top = std::min(caja.Top, p.Y);
            caja.Right = std::max(caja.Right, p.X);
            caja.Bottom = std::max(caja.Bottom, p.Y);
        }
    }
    TRegion region(TForma::Poligono, caja);
    // Taken before the move below, which leaves Puntos with no dependable size.
    region.FCuenta = Puntos.size();
    if (Puntos.size() <= region.FPocos.size())
        std::copy(Puntos.begin(), Puntos.end(), region.FPocos.begin());
    else
        region.FMuchos = std::move(Puntos);
    return region;
}

TRegion TRegion::Poligono(std::initializer_list<TPunto> Puntos)
{
    // Short outlines skip the vector's allocation; this limit must not exceed the length of
    // FPocos, which the copy below fills unchecked.
    if (Puntos.size() > 8)
        return Poligono(std::vector<TPunto>(Puntos));
    TRegion region = Poligono(std::vector<TPunto>{});
    region.FCuenta = Puntos.size();
    std::copy(Puntos.begin(), Puntos.end(), region.FPocos.begin());
    TRectangulo& caja = region.FCaja;
    if (region.FCuenta > 0)
        caja = {Puntos.begin()->X, Puntos.begin()->Y, Puntos.begin()->X, Puntos.begin()->Y};
    for (const TPunto& p : Puntos) {
        caja.Left = std::min(caja.Left, p.X);
        caja.Top = std::min(caja.Top, p.Y);
        caja.Right = std::max(caja.Right, p.X);
        caja.Bottom = std::max(caja.Bottom, p.Y);
    }
    return region;
}

bool TRegion::EnElipse(double Cx, double Cy, double A, double B, double X, double Y) const
{
    // A flat ellipse holds nothing, and leaving here avoids dividing by zero.
    if (A <= 0 || B <= 0)
        return false;
    const double u = (X - Cx) / A, v = (Y - Cy) / B;
    return u * u + v * v <= 1.0;
}

bool TRegion::contains(int32_t X, int32_t Y) const
{
    const TRectangulo& c = FCaja;
    // Right and Bottom are exclusive: a box from 0 to 10 holds pixels 0 to 9.
    if (X < c.Left || X >= c.Right || Y < c.Top || Y >= c.Bottom)
        return false;
    const double px = X + 0.5, py = Y + 0.5;
    switch (FForma) {
    case TForma::Rectangulo:
        return true;
    case TForma::Elipse:
        return EnElipse((double(c.Left) + c.Right) / 2, (double(c.Top) + c.Bottom) / 2,
                        (double(c.Right) - c.Left) / 2, (double(c.Bottom) - c.Top) / 2, px, py);
    case TForma::RectanguloRedondeado: {
        const double a = FAnchoEsquina / 2.0, b = FAltoEsquina / 2.0;
        if (a <= 0 || b <= 0)
            return true;
        // Only the four corner boxes are cut.
        const double cx = px < c.Left + a ? c.Left + a : (px > c.Right - a ? c.Right - a : px);
        const double cy = py < c.Top + b ? c.Top + b : (py > c.Bottom - b ? c.Bottom - b : py);
        // A coordinate the clamp left alone puts the pixel outside the corner boxes. With a 20 x
        // 20 box at 0 and corners of 10, pixel (0, 0) clamps to (5, 5) and scores 0.81 + 0.81, so
        // it is cut.
        if (cx == px || cy == py)
            return true;
        return EnElipse(cx, cy, a, b, px, py);
    }
    case TForma::Poligono: {
        // Winding number of the outline around the pixel's centre.
        int vueltas = 0;
        const size_t n = FCuenta;
        const TPunto* puntos = Puntos();
        for (size_t i = 0; i < n; ++i) {
            const TPunto& p = puntos[i];
            const TPunto& q = puntos[(i + 1) % n];
            // Its sign tells the side of the edge. Only edges crossing the pixel's row at a
            // greater X count, +1 when Y grows and -1 when it falls.
            const double lado = (double(q.X) - p.X) * (py - p.Y) - (px - p.X) * (double(q.Y) - p.Y);
            if (p.Y <= py) {
                if (q.Y > py && lado > 0)
                    ++vueltas;
            } else if (q.Y <= py && lado < 0) {
                --vueltas;
            }
        }
        // Either drawing direction works, and an outline without points holds nothing.
        return vueltas != 0;
    }
    }
    return false;
}
