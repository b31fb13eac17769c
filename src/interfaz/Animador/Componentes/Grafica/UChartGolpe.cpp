/*
 * Answers which part of the chart lies under a pixel and converts between pixels and data values.
 * The public methods ask DisposicionPropia for the current layout and work on that, so the answers
 * follow the geometry it gives for painting. ParteEn tries the parts in order of priority and the
 * first match wins: series, legend, axes, titles, plot area, background. PixelADato goes the other
 * way, from a pixel back through the projection and the axis scales.
 */
#include "Animador/Componentes/Grafica/UChartDisposicion.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// Projects P onto the line through A and B and clamps the foot to the segment, so beyond an end
// the distance is to that end. With A (0,0), B (10,0) and P (13,4), t clamps from 1.3 to 1 and the
// result is hypot(3, 4) = 5.
static double DistanciaASegmento(QPointF P, QPointF A, QPointF B)
{
    const QPointF ab = B - A;
    const double largo2 = QPointF::dotProduct(ab, ab);
    // A and B may coincide when two points share a pixel; t = 0 then measures to A and avoids
    // dividing by zero.
    double t = largo2 > 0 ? QPointF::dotProduct(P - A, ab) / largo2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = P - (A + ab * t);
    return std::hypot(d.x(), d.y());
}

/// The series hit at Pixel, front to back, with its nearest point.
static int SerieEnDisposicion(const TDisposicionChart& D,
                              const std::vector<std::unique_ptr<TSerieChart>>& Series,
                              QPointF Pixel, long long* Punto)
{
    // The margin of 8 pixels lets a click just outside the box still reach a line or marker on its
    // edge.
    if (!D.Caja.adjusted(-8, -8, 8, 8).contains(Pixel))
        return -1;
    std::vector<int> orden(Series.size());
    std::iota(orden.begin(), orden.end(), 0);
    if (D.Tres) {
        // This has to stay the same order as in PintarSeries, since the loop below reads it
        // backwards to test first what was painted last. With depths 0.2 and 0.8 for series 0 and
        // 1 and a 3-D series 2, the order is 1, 0, 2 and the tests go 2, 0, 1.
        std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
            const double pa = Series[a]->Es3D() ? -1 : D.Ranura[a];
            const double pb = Series[b]->Es3D() ? -1 : D.Ranura[b];
            return pa > pb;
        });
    }
    for (auto it = orden.rbegin(); it != orden.rend(); ++it) {
        const int i = *it;
        const TSerieChart& s = *Series[i];
        const TAspectoSerie& a = s.Aspecto();
        if (!a.Visible)
            continue;
        const bool linea = a.VerLinea && a.Grosor > 0;
        // Half the line width plus one pixel, but at least 3 so that thin lines can be hit: a
        // width of 1 at scale 1 gives 3, a width of 6 gives 4.
        const double tolerancia = std::max(3.0, a.Grosor * D.Escala / 2 + 1);
        const double radio = a.VerPuntero ? (std::max(1, a.TamanoPuntero) + 1) * D.Escala : 0;
        double mejor = std::numeric_limits<double>::infinity();
        long long cual = -1;
        QPointF anterior;
        bool hayAnterior = false;
        ParaCadaPunto(s, [&](size_t k, const TPuntoChart& p) {
            const QPointF q = D.PixelDe(s, i, p);
            // A point without a finite pixel breaks the line, so the next point must not be joined
            // to the one before the gap.
            if (!std::isfinite(q.x()) || !std::isfinite(q.y())) {
                hayAnterior = false;
                return;
            }
            const double dq = std::hypot(q.x() - Pixel.x(), q.y() - Pixel.y());
            // The marker is hit inside a square of half side radio; among overlapping markers the
            // nearest centre wins.
            if (a.VerPuntero && std::abs(q.x() - Pixel.x()) <= radio &&
                std::abs(q.y() - Pixel.y()) <= radio && dq < mejor) {
                mejor = dq;
                cual = static_cast<long long>(k);
            }
            // A hit on the line is credited to the closer end of the segment, k - 1 or k, because
            // callers receive a point and not a position along the line.
            if (linea && hayAnterior && DistanciaASegmento(Pixel, anterior, q) <= tolerancia) {
                const double da = std::hypot(anterior.x() - Pixel.x(), anterior.y() - Pixel.y());
                const double d = std::min(da, dq);
                if (d < mejor) {
                    mejor = d;
                    cual = static_cast<long long>(da < dq ? k - 1 : k);
                }
            }
            anterior = q;
            hayAnterior = true;
        });
        if (cual >= 0) {
            if (Punto)
                *Punto = cual;
            // The frontmost series with a hit ends the search, even if one behind it has a nearer
            // point.
            return i;
        }
    }
    return -1;
}

int TChart::SerieEn(QPointF Pixel, long long* Punto) const
{
    return SerieEnDisposicion(DisposicionPropia(), FSeries, Pixel, Punto);
}

int TChart::ItemLeyendaEn(QPointF Pixel) const
{
    const TDisposicionChart D = DisposicionPropia();
    for (size_t k = 0; k < D.ItemsLeyenda.size(); ++k) {
        if (D.ItemsLeyenda[k].contains(Pixel))
            return static_cast<int>(k);
    }
    return -1;
}

static bool EjeEnDisposicion(const TDisposicionChart& D, QPointF Pixel, TTipoEje& Eje)
{
    // Axis zones can overlap; the depth axis is tried first, then the vertical one, then the
    // horizontal one. Eje is left untouched when none is hit.
    for (const int e : {2, 1, 0}) {
        if (D.Ejes[e].Visible && D.Ejes[e].Zona.contains(Pixel)) {
            Eje = static_cast<TTipoEje>(e);
            return true;
        }
    }
    return false;
}

bool TChart::EjeEn(QPointF Pixel, TTipoEje& Eje) const
{
    return EjeEnDisposicion(DisposicionPropia(), Pixel, Eje);
}

TGolpeChart TChart::ParteEn(QPointF Pixel) const
{
    const TDisposicionChart D = DisposicionPropia();
    TGolpeChart g;
    long long punto = -1;
    if (const int s = SerieEnDisposicion(D, FSeries, Pixel, &punto); s >= 0) {
        g.Parte = TParteChart::Serie;
        g.Serie = s;
        g.Punto = punto;
        return g;
    }
    // A click between two rows still counts as the legend, with ItemLeyenda and Serie left at
    // their initial values.
    if (D.Leyenda.contains(Pixel)) {
        g.Parte = TParteChart::Leyenda;
        for (size_t k = 0; k < D.ItemsLeyenda.size(); ++k) {
            if (D.ItemsLeyenda[k].contains(Pixel)) {
                g.ItemLeyenda = static_cast<int>(k);
                g.Serie = D.SerieDeItem[k];
            }
        }
        return g;
    }
    if (EjeEnDisposicion(D, Pixel, g.Eje))
        g.Parte = TParteChart::Eje;
    else if (D.Titulo.contains(Pixel))
        g.Parte = TParteChart::Titulo;
    else if (D.Pie.contains(Pixel))
        g.Parte = TParteChart::Pie;
    else if (D.Caja.contains(Pixel))
        g.Parte = TParteChart::AreaGrafica;
    else if (D.Total.contains(Pixel))
        g.Parte = TParteChart::Fondo;
    return g;
}

QPointF TChart::PuntoAPixel(int Serie, const TPuntoChart& Punto) const
{
    // The parameter hides the method of the same name, hence the explicit this.
    const TSerieChart* s = this->Serie(Serie);
    const TDisposicionChart D = DisposicionPropia();
    // Without such a series the point is placed on the front plane, w = 0, using the first two
    // axes.
    if (!s)
        return D.Pixel(D.Ejes[0].Unidad(Punto.X), D.Ejes[1].Unidad(Punto.Y), 0);
    return D.PixelDe(*s, Serie, Punto);
}

bool TChart::PixelADato(QPointF Pixel, double& X, double& Y) const
{
    const TDisposicionChart D = DisposicionPropia();
    double u, v;
    // A pixel alone does not fix three coordinates, so the inversion assumes the front plane w =
    // 0. It fails when the projection cannot be inverted there.
    if (!D.Proy.Invertir({Pixel.x(), Pixel.y()}, 0, u, v))
        return false;
    X = (u - D.Ejes[0].A) / D.Ejes[0].B;
    Y = (v - D.Ejes[1].A) / D.Ejes[1].B;
    // A zero B makes the division infinite or NaN, which is reported as false; X and Y have been
    // overwritten by then.
    return std::isfinite(X) && std::isfinite(Y);
}

QRectF TChart::AreaGrafica() const
{
    return DisposicionPropia().Caja;
}
