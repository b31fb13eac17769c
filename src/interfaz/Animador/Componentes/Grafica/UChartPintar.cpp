/*
 * Paints a chart from a finished layout, TDisposicionChart, which supplies the rectangles, fonts,
 * colours and projection. Pintar sets up the painter and calls the other methods from back to
 * front: background, titles, walls, series, axes, legend. Positions inside the plot are unit
 * coordinates (u across, v up, w into the depth) that the layout's projection turns into pixels.
 * Lines pass through a decimator before they are drawn, while markers and value labels are handled
 * point by point and dropped where they would pile up. Pen, brush and font are shared through the
 * painter, so each step sets what it needs.
 */
#include "Animador/Componentes/Grafica/UChartDisposicion.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numeric>

// Blends channel by channel, alpha included: T = 0 gives A and T = 1 gives B. Both are converted
// to RGB first because a QColor may hold another colour model. T is expected within 0 and 1.
static QColor Mezcla(const QColor& A, const QColor& B, double T)
{
    const QColor a = A.toRgb(), b = B.toRgb();
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * T),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * T),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * T),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * T));
}

// Pixel y grows downwards, so y - R is the top edge. The shapes all fit the square of side 2R
// around C, which makes one size setting look alike across styles.
QPolygonF FormaPuntero(TEstiloPuntero Estilo, QPointF C, double R)
{
    const double x = C.x(), y = C.y();
    switch (Estilo) {
    case TEstiloPuntero::Rectangulo:
        return QPolygonF({{x - R, y - R}, {x + R, y - R}, {x + R, y + R}, {x - R, y + R}});
    case TEstiloPuntero::Triangulo:
        return QPolygonF({{x, y - R}, {x + R, y + R}, {x - R, y + R}});
    case TEstiloPuntero::TrianguloAbajo:
        return QPolygonF({{x - R, y - R}, {x + R, y - R}, {x, y + R}});
    case TEstiloPuntero::Diamante:
        return QPolygonF({{x, y - R}, {x + R, y}, {x, y + R}, {x - R, y}});
    // Styles without a polygon end here; DibujarPuntero draws those itself and returns before it
    // asks for an outline.
    default:
        return {};
    }
}

/// One point marker; the 3-D one shows its top and right sides.
static void DibujarPuntero(QPainter& P, const TAspectoSerie& A, QPointF C, const QColor& Color,
                           double Escala)
{
    // A size below 1 counts as 1. With size 4 at scale 1.5, r is 6 pixels and the 3-D offset d is
    // 3.6, to the right and upwards.
    const double r = std::max(1, A.TamanoPuntero) * Escala;
    const QColor borde = Color.darker(170);
    const QColor lado = A.LadosOscuros ? Color.darker(170) : Color.darker(120);
    const double d = r * 0.6;
    const QPointF atras(d, -d);
    P.setPen(QPen(borde, Escala));
    P.setBrush(Color);
    switch (A.Estilo) {
    case TEstiloPuntero::Cruz:
    case TEstiloPuntero::CruzDiagonal:
    case TEstiloPuntero::Estrella: {
        // The arms thicken with the marker, a third of r but at least one pixel. Flat caps make
        // them end exactly at r.
        P.setPen(QPen(Color, std::max(1.0, r / 3), Qt::SolidLine, Qt::FlatCap));
        // Half side of a diagonal of length r: for r = 10, e is 7.07 and hypot(7.07, 7.07) is 10.
        // The star uses it so that its eight arms are equally long; the diagonal cross alone
        // reaches the corners of the square with r.
        const double e = r * std::sqrt(0.5);
        if (A.Estilo != TEstiloPuntero::CruzDiagonal) {
            P.drawLine(QPointF(C.x() - r, C.y()), QPointF(C.x() + r, C.y()));
            P.drawLine(QPointF(C.x(), C.y() - r), QPointF(C.x(), C.y() + r));
        }
        if (A.Estilo != TEstiloPuntero::Cruz) {
            const double k = A.Estilo == TEstiloPuntero::Estrella ? e : r;
            P.drawLine(QPointF(C.x() - k, C.y() - k), QPointF(C.x() + k, C.y() + k));
            P.drawLine(QPointF(C.x() - k, C.y() + k), QPointF(C.x() + k, C.y() - k));
        }
        return;
    }
    case TEstiloPuntero::PuntoPequeno:
        // This style ignores the marker size: it is a square two scaled pixels wide.
        P.setPen(Qt::NoPen);
        P.drawRect(QRectF(C.x() - Escala, C.y() - Escala, 2 * Escala, 2 * Escala));
        return;
    case TEstiloPuntero::Circulo:
        if (A.Puntero3D) {
            // The gradient starts a third of r up and to the left of the centre, so the light
            // seems to come from there and the opposite rim gets the side colour.
            QRadialGradient g(C + QPointF(-r / 3, -r / 3), r * 1.4);
            g.setColorAt(0, Color.lighter(160));
            g.setColorAt(1, lado);
            P.setBrush(g);
        }
        P.drawEllipse(C, r, r);
        return;
    default:
        break;
    }
    const QPolygonF frente = FormaPuntero(A.Estilo, C, r);
    if (A.Puntero3D) {
        // A square shows two distinct faces, the top one lighter than the right one. Other
        // outlines get a shifted copy in the side colour, of which the front shape leaves a rim
        // visible.
        if (A.Estilo == TEstiloPuntero::Rectangulo) {
            const double x = C.x(), y = C.y();
            P.setBrush(lado.lighter(115));
            P.drawPolygon(QPolygonF(
                {{x - r, y - r}, {x - r + d, y - r - d}, {x + r + d, y - r - d}, {x + r, y - r}}));
            P.setBrush(lado);
            P.drawPolygon(QPolygonF(
                {{x + r, y - r}, {x + r + d, y - r - d}, {x + r + d, y + r - d}, {x + r, y + r}}));
        } else {
            P.setBrush(lado);
            P.drawPolygon(frente.translated(atras));
        }
        // The sides changed the brush; the front face needs the series colour again and is drawn
        // last so that it covers them.
        P.setBrush(Color);
    }
    P.drawPolygon(frente);
}

void TChart::PintarFondo(QPainter& P, const TDisposicionChart& D) const
{
    const QRectF t = D.Total;
    if (!FAspecto.Degradado) {
        P.fillRect(t, D.ColorFondo);
        return;
    }
    const QColor c0 = D.ColorFondo;
    // Without an end colour of its own the gradient fades into the window colour.
    const QColor c1 = FAspecto.FondoFin.isValid() ? FAspecto.FondoFin : D.ColorVentana;
    // From a corner, this radius just reaches the opposite corner; from the centre, half of it is
    // enough. A 300 by 400 chart gives 500 and 250.
    const double diagonal = std::hypot(t.width(), t.height());
    auto lineal = [&](QPointF De, QPointF A) {
        QLinearGradient g(De, A);
        g.setColorAt(0, c0);
        g.setColorAt(1, c1);
        P.fillRect(t, g);
    };
    auto radial = [&](QPointF Centro, double Radio) {
        QRadialGradient g(Centro, Radio);
        g.setColorAt(0, c0);
        g.setColorAt(1, c1);
        P.fillRect(t, g);
    };
    switch (FAspecto.Direccion) {
    case TDireccionDegradado::ArribaAbajo:
        lineal(t.topLeft(), t.bottomLeft());
        break;
    case TDireccionDegradado::AbajoArriba:
        lineal(t.bottomLeft(), t.topLeft());
        break;
    case TDireccionDegradado::IzquierdaDerecha:
        lineal(t.topLeft(), t.topRight());
        break;
    case TDireccionDegradado::DerechaIzquierda:
        lineal(t.topRight(), t.topLeft());
        break;
    case TDireccionDegradado::DesdeArribaIzquierda:
        radial(t.topLeft(), diagonal);
        break;
    case TDireccionDegradado::DesdeAbajoIzquierda:
        radial(t.bottomLeft(), diagonal);
        break;
    case TDireccionDegradado::Radial:
        radial(t.center(), diagonal / 2);
        break;
    case TDireccionDegradado::DiagonalArriba:
        lineal(t.bottomLeft(), t.topRight());
        break;
    case TDireccionDegradado::DiagonalAbajo:
        lineal(t.topLeft(), t.bottomRight());
        break;
    case TDireccionDegradado::DesdeCentro: {
        // Nested rectangles, the start colour in the middle.
        constexpr int kPasos = 48;
        // Goes from the outside in, each smaller rectangle covering the middle of the last. Step 0
        // fills the whole area with c1; step 47 fills 1/48 of the width and height with c0. The
        // colour divides by kPasos - 1 so that the last step reaches c0 exactly.
        for (int k = 0; k < kPasos; ++k) {
            const double f = 1.0 - static_cast<double>(k) / kPasos;
            QRectF q(0, 0, t.width() * f, t.height() * f);
            q.moveCenter(t.center());
            P.fillRect(q, Mezcla(c1, c0, static_cast<double>(k) / (kPasos - 1)));
        }
        break;
    }
    }
}

// Alpha is masked out, so a translucent white counts as white. An invalid colour does not, which
// means an unset wall is filled with the window colour even when that is white.
static bool EsBlanco(const QColor& C)
{
    return C.isValid() && (C.rgb() & 0xFFFFFF) == 0xFFFFFF;
}

void TChart::PintarParedes(QPainter& P, const TDisposicionChart& D) const
{
    const QColor fondo = FAspecto.ParedFondo.isValid() ? FAspecto.ParedFondo : D.ColorVentana;
    QColor arista = D.ColorTexto;
    arista.setAlpha(90);
    P.setPen(QPen(arista, D.Escala));
    auto cara = [&](std::array<std::array<double, 3>, 4> Esquinas, const QColor& Color,
                    bool Llena) {
        QPolygonF q;
        // The corners must follow the outline of the face, since they are joined in the order
        // given.
        for (const auto& e : Esquinas)
            q << D.Pixel(e[0], e[1], e[2]);
        P.setBrush(Llena ? QBrush(Color) : QBrush(Qt::NoBrush));
        P.drawPolygon(q);
    };
    // The back wall is transparent when it is white.
    cara({{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}}, fondo, !EsBlanco(FAspecto.ParedFondo));
    // The left wall (u = 0) and the floor (v = 0) run from front to back and have no area in the
    // flat view.
    if (D.Tres) {
        cara({{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}}, FAspecto.ParedIzquierda, true);
        cara({{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}}, FAspecto.ParedAbajo, true);
    }

    auto linea = [&](double u0, double v0, double w0, double u1, double v1, double w1) {
        P.drawLine(D.Pixel(u0, v0, w0), D.Pixel(u1, v1, w1));
    };
    // Marks at the ends of an axis may land a rounding error outside 0..1; the slack keeps their
    // grid lines.
    auto dentro = [](double u) { return u >= -1e-9 && u <= 1 + 1e-9; };
    for (int e = 0; e < 3; ++e) {
        const TEjeDispuesto& E = D.Ejes[e];
        // The depth axis has grid lines in the 3-D box alone, whatever its own settings say.
        if (!E.Visible || !FEjes[e].VerCuadricula || (e == 2 && !D.Tres))
            continue;
        P.setPen(QPen(FEjes[e].ColorCuadricula, D.Escala, Qt::DotLine));
        for (const double m : E.Marcas) {
            const double k = E.Unidad(m);
            if (!dentro(k))
                continue;
            if (e == 0) {
                // A grid line of the horizontal axis climbs the back wall and, in 3-D, comes
                // forward along the floor. Those of the vertical axis turn onto the left wall in
                // the same way, and those of the depth axis cross the floor and climb the left
                // wall.
                linea(k, 0, 1, k, 1, 1);
                if (D.Tres)
                    linea(k, 0, 1, k, 0, 0);
            } else if (e == 1) {
                linea(0, k, 1, 1, k, 1);
                if (D.Tres)
                    linea(0, k, 1, 0, k, 0);
            } else {
                linea(0, 0, k, 1, 0, k);
                linea(0, 0, k, 0, 1, k);
            }
        }
    }
}

void TChart::PintarEjes(QPainter& P, const TDisposicionChart& D) const
{
    const QFontMetricsF fm(D.Fuente, P.device());
    const double marca = 4 * D.Escala, m = 4 * D.Escala, renglon = fm.lineSpacing();
    P.setFont(D.Fuente);
    P.setBrush(Qt::NoBrush);
    // Axis e runs from De to A; marks stick out along Fuera.
    auto eje = [&](int e, std::array<double, 3> De, std::array<double, 3> A, QPointF Fuera) {
        const TEjeDispuesto& E = D.Ejes[e];
        const TEjeChart& c = FEjes[e];
        if (!E.Visible)
            return;
        const QColor color = c.Color.isValid() ? c.Color : D.ColorTexto;
        // A width of zero drops the axis line, but its marks and labels are still drawn.
        if (c.Grosor > 0) {
            P.setPen(QPen(color, c.Grosor * D.Escala, Qt::SolidLine, Qt::FlatCap));
            P.drawLine(D.Pixel(De[0], De[1], De[2]), D.Pixel(A[0], A[1], A[2]));
        }
        for (const double valor : E.Marcas) {
            const double k = E.Unidad(valor);
            // Same slack as for the grid lines, so a mark and its grid line appear or vanish
            // together.
            if (k < -1e-9 || k > 1 + 1e-9)
                continue;
            // Walks from De to A by the fraction k: on the depth axis, (1,0,0) to (1,0,1), k = 0.5
            // gives (1,0,0.5).
            const QPointF q = D.Pixel(De[0] + (A[0] - De[0]) * k, De[1] + (A[1] - De[1]) * k,
                                      De[2] + (A[2] - De[2]) * k);
            P.setPen(QPen(color, D.Escala));
            P.drawLine(q, q + Fuera * marca);
            if (!c.VerEtiquetas)
                continue;
            P.setPen(D.ColorTexto);
            const QString texto = QString::fromStdString(TextoMarca(valor, E.Paso));
            const double w = fm.horizontalAdvance(texto) + 2;
            const QPointF f = q + Fuera * (marca + m / 2);
            QRectF caja;
            // The side of the box that faces the axis is anchored near the end of the mark: labels
            // on the left end there, those below are centred on it, and those on the right start
            // there.
            if (Fuera.x() < 0)
                caja = QRectF(f.x() - w, f.y() - renglon / 2, w, renglon);
            else if (Fuera.y() > 0)
                caja = QRectF(f.x() - w / 2, f.y() - m / 2, w, renglon);
            else
                caja = QRectF(f.x(), f.y() - renglon / 2, w, renglon);
            P.drawText(caja, Qt::AlignCenter | Qt::TextDontClip, texto);
        }
    };
    // The vertical axis uses the front left edge, the horizontal one the front bottom edge and the
    // depth axis the bottom right edge, going back. The last argument is the pixel direction away
    // from the box.
    eje(1, {0, 0, 0}, {0, 1, 0}, {-1, 0});
    eje(0, {0, 0, 0}, {1, 0, 0}, {0, 1});
    eje(2, {1, 0, 0}, {1, 0, 1}, {1, 0});

    // The axes may have left the pen in a colour of their own or in the text colour; the titles
    // need the latter.
    P.setPen(D.ColorTexto);
    if (D.Ejes[1].Visible && !FEjes[1].Titulo.isEmpty()) {
        // Turned to read upwards, beside the labels.
        const QPointF centro(D.Ejes[1].Zona.left() + renglon / 2,
                             (D.Pixel(0, 0, 0).y() + D.Pixel(0, 1, 0).y()) / 2);
        // After the move and the turn the origin is the middle of the title, so the text rectangle
        // is built around (0, 0) and its width runs along the chart's height. The restore puts the
        // painter back for the two titles that follow.
        P.save();
        P.translate(centro);
        P.rotate(-90);
        // Centred on the plot, which sits low in the chart: a title longer than the room on
        // both sides of that centre ends in an ellipsis rather than losing its ends.
        const double largo =
            2 * std::min(centro.y() - D.Total.top(), D.Total.bottom() - centro.y());
        // With a chart from 0 to 300 and the centre at 180, largo is 2 * min(180, 120) = 240
        // pixels.
        const QString titulo = QFontMetricsF(P.font(), P.device())
                                   .elidedText(FEjes[1].Titulo, Qt::ElideRight, largo);
        P.drawText(QRectF(-D.Total.height() / 2, -renglon / 2, D.Total.height(), renglon),
                   Qt::AlignCenter, titulo);
        P.restore();
    }
    if (D.Ejes[0].Visible && !FEjes[0].Titulo.isEmpty()) {
        const QPointF a = D.Pixel(0, 0, 0), b = D.Pixel(1, 0, 0);
        // Steps over the marks, then over a row of labels if there is one, then a gap. At scale 1
        // with rows of 15 pixels this is 4 + 15 + 4 = 23 below the axis.
        const double y = a.y() + marca + (FEjes[0].VerEtiquetas ? renglon : 0) + m;
        P.drawText(QRectF(a.x(), y, b.x() - a.x(), renglon), Qt::AlignCenter | Qt::TextDontClip,
                   FEjes[0].Titulo);
    }
    if (D.Ejes[2].Visible && !FEjes[2].Titulo.isEmpty()) {
        // The last row above the foot, flush right.
        P.drawText(D.TituloZ, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
                   FEjes[2].Titulo);
    }
}

void TChart::PintarSeries(QPainter& P, const TDisposicionChart& D) const
{
    // One scaled pixel more than the box on each side, so that a line running along the border is
    // not cut off in its width.
    const QRectF clip = D.Caja.adjusted(-D.Escala, -D.Escala, D.Escala, D.Escala);
    P.save();
    P.setClipRect(clip);
    // Back to front: the 2-D series by their depth slot, then the 3-D point series.
    std::vector<int> orden(FSeries.size());
    std::iota(orden.begin(), orden.end(), 0);
    if (D.Tres) {
        // SerieEnDisposicion sorts by the same keys, and the two must agree or a click would pick
        // a series hidden behind another. The stable sort keeps series with equal keys in list
        // order, so the later one ends on top.
        std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
            const double pa = FSeries[a]->Es3D() ? -1 : D.Ranura[a];
            const double pb = FSeries[b]->Es3D() ? -1 : D.Ranura[b];
            return pa > pb;
        });
    }
    const TEjeDispuesto &ex = D.Ejes[0], &ey = D.Ejes[1], &ez = D.Ejes[2];
    const TProyeccion& pr = D.Proy;
    // One decimator serves the whole loop; it receives the horizontal limits of the clip and is
    // reset for each line.
    TDecimador decimador(clip.left(), clip.right());
    QPolygonF linea;
    for (const int i : orden) {
        const TSerieChart& s = *FSeries[i];
        const TAspectoSerie& a = s.Aspecto();
        if (!a.Visible)
            continue;
        const QColor color = a.Color.isValid() ? a.Color : D.ColorTexto;
        const bool conZ = D.Tres && s.Es3D();
        // A 3-D series in the flat view has its third value ignored and is drawn at w = 0.
        const double ranura = D.Tres && !s.Es3D() ? D.Ranura[i] : 0;
        // Values per point in the stored array, hence the stride of the pointer. It depends on the
        // series and not on the view.
        const int dim = s.Es3D() ? 3 : 2;
        // Each point's pixel, with the projection written out: this loop meets every point.
        auto recorrer = [&](auto&& Hacer) {
            // c is null for a block without colours of its own; 0 is then passed, which the
            // drawing code reads as "use the series colour".
            s.Puntos().ParaCadaBloque(
                [&](const double* d, const uint32_t* c, size_t n, size_t primero) {
                    for (size_t j = 0; j < n; ++j, d += dim) {
                        const double u = ex.A + ex.B * d[0], v = ey.A + ey.B * d[1];
                        const double w = conZ ? ez.A + ez.B * d[2] : ranura;
                        Hacer(pr.Origen.X + u * pr.Ex.X + v * pr.Ey.X + w * pr.Ez.X,
                              pr.Origen.Y + u * pr.Ex.Y + v * pr.Ey.Y + w * pr.Ez.Y, c ? c[j] : 0u,
                              primero + j, d[1]);
                    }
                });
        };
        if (a.VerLinea && a.Grosor > 0) {
            // The calls have an order: reset, add the points, Terminar, and after that read Puntos
            // and Tramos.
            decimador.Reiniciar();
            // The same projection as recorrer, its constants held in registers.
            const double exA = ex.A, exB = ex.B, eyA = ey.A, eyB = ey.B, ezA = ez.A, ezB = ez.B;
            const double ox = pr.Origen.X, oy = pr.Origen.Y, xx = pr.Ex.X, xy = pr.Ex.Y,
                         yx = pr.Ey.X, yy = pr.Ey.Y, zx = pr.Ez.X, zy = pr.Ez.Y;
            // With both cross terms zero, x depends on X alone and y on Y alone, because w is
            // constant within a 2-D series. DecimarSerie relies on that; a tilted projection or a
            // 3-D series must go point by point.
            if (!s.Es3D() && xy == 0 && yx == 0) {
                // Each pixel coordinate follows one value: runs inside a column go whole.
                DecimarSerie(s.Puntos(), decimador, [&](double X, double Y) {
                    const double u = exA + exB * X, v = eyA + eyB * Y, w = ranura;
                    return TPixelChart{ox + u * xx + v * yx + w * zx, oy + u * xy + v * yy + w * zy};
                });
            } else {
                s.Puntos().ParaCadaBloque(
                    [&](const double* d, const uint32_t* c, size_t n, size_t) {
                        const auto pixel = [&](size_t j) {
                            const double* q = d + j * dim;
                            const double u = exA + exB * q[0], v = eyA + eyB * q[1];
                            const double w = conZ ? ezA + ezB * q[2] : ranura;
                            return TPixelChart{ox + u * xx + v * yx + w * zx,
                                               oy + u * xy + v * yy + w * zy};
                        };
                        // Choosing here tests for colours once per block instead of once per
                        // point.
                        if (c)
                            decimador.AgregarVarios(n, pixel, [c](size_t j) { return c[j]; });
                        else
                            decimador.AgregarVarios(n, pixel, [](size_t) { return 0u; });
                    });
            }
            decimador.Terminar();
            const auto& puntos = decimador.Puntos();
            const double grosor = a.Grosor * D.Escala;
            // Each run covers the half-open range Inicio to Fin and has a single colour. One point
            // makes no line, so such runs are skipped.
            for (const TTramoChart& t : decimador.Tramos()) {
                if (t.Fin - t.Inicio < 2)
                    continue;
                // The polygon is reused between runs to save allocations; it needs the exact size
                // because drawPolyline takes all its points.
                linea.resize(static_cast<qsizetype>(t.Fin - t.Inicio));
                for (size_t k = t.Inicio; k < t.Fin; ++k)
                    linea[static_cast<qsizetype>(k - t.Inicio)] = QPointF(puntos[k].X, puntos[k].Y);
                // A zero alpha byte means no colour of its own: 0xFFFF0000 draws opaque red, while
                // 0x00FF0000 falls back to the series colour.
                const QColor c = (t.Color >> 24) ? QColor::fromRgba(t.Color) : color;
                P.setPen(QPen(c, grosor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                P.setBrush(Qt::NoBrush);
                P.drawPolyline(linea);
            }
        }
        if (a.VerPuntero) {
            // Markers on the same pixel hide each other: one is enough.
            const double r = (std::max(1, a.TamanoPuntero) + 1) * D.Escala;
            // Widened by the marker's radius so that a marker centred just outside still shows the
            // part that reaches in.
            const QRectF visible = clip.adjusted(-r, -r, r, r);
            long long ultimo = std::numeric_limits<long long>::min();
            recorrer([&](double x, double y, uint32_t c, size_t, double) {
                if (!std::isfinite(x) || !std::isfinite(y) || !visible.contains(x, y))
                    return;
                // Packs the rounded pixel into one number, x in the upper half. The visibility
                // test comes first and keeps both values small and finite. Points at (10.2, 5.4)
                // and (9.8, 5.1) both round to (10, 5), so the second is skipped. Just the last
                // marker drawn is remembered: one that returns to an earlier pixel is drawn again.
                const long long clave =
                    (static_cast<long long>(std::lrint(x)) << 32) ^ std::lrint(y);
                if (clave == ultimo)
                    return;
                ultimo = clave;
                DibujarPuntero(P, a, QPointF(x, y), (c >> 24) ? QColor::fromRgba(c) : color,
                               D.Escala);
            });
        }
    }
    // Lifts the clip to the plot, so value labels near the border can extend past it.
    P.restore();

    // Value marks over everything, one where it does not cover the previous one.
    P.setFont(D.Fuente);
    const QFontMetricsF fm(D.Fuente, P.device());
    const double m = 2 * D.Escala;
    for (const int i : orden) {
        const TSerieChart& s = *FSeries[i];
        const TAspectoSerie& a = s.Aspecto();
        if (!a.Visible || !a.VerMarcas)
            continue;
        // Starts empty for each series. An empty rectangle intersects nothing, so the first
        // visible point gets its label, and labels of different series are not checked against
        // each other.
        QRectF anterior;
        ParaCadaPunto(s, [&](size_t, const TPuntoChart& p) {
            const QPointF q = D.PixelDe(s, i, p);
            if (!std::isfinite(q.x()) || !std::isfinite(q.y()) || !clip.contains(q))
                return;
            const QString texto = QString::fromStdString(TextoValor(p.Y));
            const double w = fm.horizontalAdvance(texto) + 2 * m, h = fm.height() + m;
            const QRectF caja(q.x() - w / 2, q.y() - 6 * D.Escala - h, w, h);
            // Compares with the last label drawn, not the last point. With labels 30 pixels wide
            // at one height and points 12 pixels apart, point 0 is labelled, 1 and 2 are skipped,
            // and 3, at 36, is labelled.
            if (caja.intersects(anterior))
                return;
            anterior = caja;
            P.setPen(QPen(D.ColorTexto, D.Escala));
            P.drawLine(q, QPointF(q.x(), caja.bottom()));
            if (!a.MarcasTransparentes) {
                P.setBrush(a.ColorMarcas);
                P.drawRect(caja);
            }
            // On a filled label the text contrasts with the fill; without one it has to read
            // against the chart.
            P.setPen(a.MarcasTransparentes ? D.ColorTexto : ColorSobre(a.ColorMarcas));
            P.drawText(caja, Qt::AlignCenter, texto);
        });
    }
}

void TChart::PintarLeyenda(QPainter& P, const TDisposicionChart& D) const
{
    if (D.ItemsLeyenda.empty())
        return;
    const QColor fondo = FAspecto.ColorLeyenda.isValid() ? FAspecto.ColorLeyenda : D.ColorVentana;
    const QColor texto = ColorSobre(fondo);
    QColor borde = texto;
    borde.setAlpha(120);
    P.setPen(QPen(borde, D.Escala));
    P.setBrush(fondo);
    P.drawRect(D.Leyenda);
    P.setFont(D.Fuente);
    const QFontMetricsF fm(D.Fuente, P.device());
    // The colour sample is 1.6 text heights wide and 0.7 high, centred in the row: 32 by 14 for a
    // height of 20.
    const double cuadro = fm.height() * 1.6, m = 4 * D.Escala;
    for (size_t k = 0; k < D.ItemsLeyenda.size(); ++k) {
        const QRectF item = D.ItemsLeyenda[k];
        // ItemsLeyenda and SerieDeItem run in parallel, and the second gives the index in FSeries.
        // A row number is therefore not a series number.
        const TAspectoSerie& a = FSeries[D.SerieDeItem[k]]->Aspecto();
        const QRectF caja(item.left(), item.center().y() - fm.height() * 0.35, cuadro,
                          fm.height() * 0.7);
        P.setPen(QPen(borde, D.Escala));
        P.setBrush(a.Color.isValid() ? a.Color : texto);
        P.drawRect(caja);
        P.setPen(texto);
        // The name gets what the sample and the gap leave of the row, and is shortened with an
        // ellipsis to fit.
        const QRectF zona(caja.right() + m, item.top(), item.right() - caja.right() - m,
                          item.height());
        P.drawText(zona, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(a.Titulo, Qt::ElideRight, zona.width()));
    }
}

void TChart::Pintar(QPainter& P, const TDisposicionChart& D) const
{
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setRenderHint(QPainter::TextAntialiasing, true);
    // Intersecting keeps any clip the caller has set. This clip and the hints remain on the
    // painter after the return.
    P.setClipRect(D.Total, Qt::IntersectClip);
    PintarFondo(P, D);
    P.setPen(D.ColorTexto);
    if (!D.LineasTitulo.isEmpty()) {
        P.setFont(D.FuenteTitulo);
        P.drawText(D.Titulo, Qt::AlignHCenter | Qt::AlignTop, D.LineasTitulo.join('\n'));
    }
    if (!D.LineasPie.isEmpty()) {
        P.setFont(D.Fuente);
        P.drawText(D.Pie, Qt::AlignHCenter | Qt::AlignTop, D.LineasPie.join('\n'));
    }
    // The axes come after the series so that their lines and labels stay readable where data
    // touches the edge; the legend goes over all of it.
    PintarParedes(P, D);
    PintarSeries(P, D);
    PintarEjes(P, D);
    PintarLeyenda(P, D);
}
