/*
 * Finds where the ray from an element's centre leaves its outline, with the arrow head there, and
 * paints a straight link ending in a head. The search steps pixel by pixel through the element's
 * region, or its rectangle when it has none. Painting computes nothing: it reads the stored end
 * points and head, which must be set beforehand.
 */
#include "Editor/ULineaSect.h"

#include "Editor/ULienzo.h"

#include <cmath>
#include <cstdlib>

TPunto TLineaSect::CalcPtInBorde(TElemento& El, int32_t xf, int32_t yf, TTresPnt* Pt)
{
    auto* propiedades = dynamic_cast<IPropiedadesGraficas*>(&El);
    if (!propiedades)
        return {};
    const TRectangulo r = propiedades->VariablesGraficas().Rct;
    const std::optional<TRegion> region = propiedades->ObtenerRegion();
    auto dentro = [&](int32_t x, int32_t y) {
        return region ? region->contains(x, y) : PuntoEnRectangulo(NormalizarRectangulo(r), x, y);
    };
    const TPunto c = {int32_t((int64_t(r.Left) + r.Right) / 2), int32_t((int64_t(r.Top) + r.Bottom) / 2)};
    double dx = double(xf) - c.X, dy = double(c.Y) - yf;
    // Zero offsets become 1 because both s and 1 / s are used as steps.
    if (dx == 0)
        dx = 1;
    if (dy == 0)
        dy = 1;
    const double s = dy / dx;
    const bool adentro = dentro(xf, yf);
    const bool pocaPendiente = std::fabs(s) < 1;
    // Mirroring lets the longer axis always grow by 1; signo undoes it in punto. Offsets (-40, 20)
    // become (40, -20), and ten steps give c.X - 10, c.Y - 5.
    const bool espejo = (pocaPendiente && dx < 0) || (!pocaPendiente && dy < 0);
    const int32_t signo = espejo ? -1 : 1;
    if (espejo) {
        dx = -dx;
        dy = -dy;
    }
    double x = adentro ? dx : 0, y = adentro ? dy : 0;
    auto punto = [&] {
        return pocaPendiente ? TPunto{c.X + signo * int32_t(x), c.Y - signo * Rnd(y)}
                             : TPunto{c.X + signo * Rnd(x), c.Y - signo * int32_t(y)};
    };
    // Past the outline's box the walk is outside: it never takes more steps than that.
    const int64_t pasos = std::llabs(int64_t(r.Right) - r.Left) + std::llabs(int64_t(r.Bottom) - r.Top) + 4;
    TPunto b = punto();
    // Ends on the first point outside; a start already outside is returned as it is.
    for (int64_t i = 0; i < pasos && dentro(b.X, b.Y); ++i) {
        if (pocaPendiente) {
            x += 1;
            y += s;
        } else {
            y += 1;
            x += 1 / s;
        }
        b = punto();
    }
    if (b == TPunto{r.Left, r.Top})
        b.X += 1;
    if (Pt) {
        // The loose-end head pointing at the centre, reflected through B: its base lies
        // outside the outline and its tip is B.
        TTresPnt p = CalcularPuntaFlecha(b, c);
        // The head stays in absolute coordinates: with B.X 100, a base at 92 moves to 108.
        for (TPunto& q : p)
            q = {2 * b.X - q.X, 2 * b.Y - q.Y};
        *Pt = p;
    }
    return b;
}

void TLineaSect::Pintar(TLienzo& Canvas, float, bool, bool)
{
    Canvas.Pen = {clBlack, 1, TEstiloPluma::psSolid, TModoPluma::pmCopy};
    Canvas.MoveTo(FPtOrigen.X, FPtOrigen.Y);
    const TRectangulo recorte = Canvas.ClipRect();
    for (const TPunto p : {PFlDest[1], PFlDest[0], FPtDestino, PFlDest[2], PFlDest[1]})
        if (PuntoEnRectangulo(recorte, p.X, p.Y))
            Canvas.LineTo(p.X, p.Y);
}
