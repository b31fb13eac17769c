/*
 * A widget that shows a grid of heights as a coloured surface in a rotated box. The heights sit in
 * one array, column after column, and the setters store their value and request a repaint.
 * paintEvent passes the widget's area to render, which can draw on another painter and rectangle
 * as well. render builds the projection, draws the floor and labelled axes, then paints the cells
 * from far to near so that near ones cover those behind. The mouse handlers change the view
 * through the same setters.
 */
#include "Animador/Componentes/Grafica/USuperficie3D.h"

#include "Animador/Componentes/Grafica/UChartProyeccion.h"
#include "Comunes/UErrorProgramacion.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

TSuperficie3D::TSuperficie3D(QWidget* Padre) : QWidget(Padre)
{
    // Qt then does not clear the widget before painting, so render has to fill the whole area with
    // the background itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(80, 60);
    for (TEscalaChart& r : FRangos)
        r = {0, 100};
}

void TSuperficie3D::Redimensionar(int Columnas, int Filas)
{
    // Two nodes per direction are the least that form a cell, and render divides by the count
    // minus one.
    FColumnas = std::clamp(Columnas, 2, 1000);
    FFilas = std::clamp(Filas, 2, 1000);
    const TEscalaChart z = FRangos[2];
    // Discards the old heights and starts with a flat surface halfway up the vertical range.
    FValores.assign(static_cast<size_t>(FColumnas) * FFilas, (z.Minimo + z.Maximo) / 2);
    update();
}

size_t TSuperficie3D::IndiceCelda(int I, int J) const
{
    // Callers count cells from 1, while the array starts at 0. With 4 rows, cell (2, 3) is at 1 *
    // 4 + 2 = 6.
    Asegurar(I >= 1 && I <= FColumnas && J >= 1 && J <= FFilas,
             "TSuperficie3D: celda fuera de la malla");
    return static_cast<size_t>(I - 1) * FFilas + (J - 1);
}

double TSuperficie3D::Celda(int I, int J) const
{
    return FValores[IndiceCelda(I, J)];
}

void TSuperficie3D::FijarCelda(int I, int J, double Valor)
{
    FValores[IndiceCelda(I, J)] = Valor;
    update();
    // Runs after the value is stored, so a handler that reads the cell gets the new one.
    if (FOnCambioCelda)
        FOnCambioCelda(*this, I, J);
}

void TSuperficie3D::Vaciar()
{
    // With zero columns and rows IndiceCelda rejects any cell and render stops after the
    // background, until Redimensionar sets a size.
    FColumnas = FFilas = 0;
    FValores.clear();
    update();
}

void TSuperficie3D::SetRango(TEjeSuperficie Eje, double Minimo, double Maximo)
{
    FRangos[static_cast<int>(Eje)] = RangoUtil(Minimo, Maximo);
    update();
}

void TSuperficie3D::SetEscalaColor(double Bajo, double Alto)
{
    FEscalaColor = RangoUtil(Bajo, Alto);
    update();
}

void TSuperficie3D::SetColores(const TColoresSuperficie& Colores)
{
    FColores = Colores;
    update();
}

static QColor Mezcla(const QColor& A, const QColor& B, double T)
{
    const QColor a = A.toRgb(), b = B.toRgb();
    // The result is opaque, since alpha is not carried over.
    auto canal = [T](int x, int y) { return static_cast<int>(std::lrint(x + (y - x) * T)); };
    return QColor(canal(a.red(), b.red()), canal(a.green(), b.green()), canal(a.blue(), b.blue()));
}

QColor TSuperficie3D::ColorDe(double Valor) const
{
    double t = (Valor - FEscalaColor.Minimo) / (FEscalaColor.Maximo - FEscalaColor.Minimo);
    // A value that gives no finite fraction gets the middle colour. On a scale of 0 to 100, 25
    // lies halfway between Bajo and Medio, and 75 halfway between Medio and Alto.
    t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.5;
    return t < 0.5 ? Mezcla(FColores.Bajo, FColores.Medio, 2 * t)
                   : Mezcla(FColores.Medio, FColores.Alto, 2 * t - 1);
}

void TSuperficie3D::SetCentro(QPointF Centro)
{
    FCentro = Centro;
    FCentroFijado = true;
    update();
}

QPointF TSuperficie3D::Centro() const
{
    // Until SetCentro is called the centre follows the size of the widget.
    return FCentroFijado ? FCentro : QRectF(rect()).center();
}

void TSuperficie3D::SetAumento(double Aumento)
{
    // A value that is not finite leaves the zoom as it was.
    if (std::isfinite(Aumento))
        FAumento = std::clamp(Aumento, 0.05, 50.0);
    update();
}

void TSuperficie3D::SetVista(double Rotacion, double Elevacion)
{
    if (!std::isfinite(Rotacion) || !std::isfinite(Elevacion))
        return;
    // fmod keeps the sign, so -370 becomes -10. The elevation stops short of 90 degrees, where the
    // view would be straight down or up.
    FRotacion = std::fmod(Rotacion, 360.0);
    FElevacion = std::clamp(Elevacion, -89.0, 89.0);
    update();
}

void TSuperficie3D::render(QPainter& P, const QRectF& Destino) const
{
    P.save();
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setClipRect(Destino, Qt::IntersectClip);
    P.fillRect(Destino, FColores.Fondo);
    if (FColumnas < 2 || FFilas < 2) {
        P.restore();
        return;
    }
    // Scales pens and marks with the device: 192 dots per inch gives 2, and anything below 96
    // stays at 1.
    const double escala = std::max(1.0, P.device()->logicalDpiY() / 96.0);
    const QFontMetricsF fm(font(), P.device());
    const double margen = fm.height() * 2.5;
    // The box: x across, z up, y into the depth.
    TProyeccion p = ProyeccionRotada(1, 0.7, 1, FRotacion, FElevacion);
    // The margin leaves room for labels; the minimum of 10 keeps the size positive in a tiny
    // rectangle.
    p = AjustarProyeccionUniforme(p, Destino.left() + margen, Destino.top() + margen,
                                  std::max(10.0, Destino.width() - 2 * margen),
                                  std::max(10.0, Destino.height() - 2 * margen));
    // Zooms about the middle of the box and puts that middle on destino. It must be taken before
    // the origin and axes change. With origin 100, middle 150, zoom 2 and target 200, the new
    // origin is 100, and the middle, now 100 pixels on, lands at 200.
    const TPixelChart medio = p.Aplicar(0.5, 0.5, 0.5);
    const QPointF destino = FCentroFijado ? Destino.topLeft() + FCentro : Destino.center();
    p.Origen = {destino.x() + (p.Origen.X - medio.X) * FAumento,
                destino.y() + (p.Origen.Y - medio.Y) * FAumento};
    for (TPixelChart* e : {&p.Ex, &p.Ey, &p.Ez})
        *e = {e->X * FAumento, e->Y * FAumento};
    auto pixel = [&](double u, double v, double w) {
        const TPixelChart q = p.Aplicar(u, v, w);
        return QPointF(q.X, q.Y);
    };

    // The floor and its axes.
    QColor arista = ColorSobreFondo();
    arista.setAlpha(110);
    P.setPen(QPen(arista, escala));
    P.setBrush(Qt::NoBrush);
    P.drawPolygon(QPolygonF({pixel(0, 0, 0), pixel(1, 0, 0), pixel(1, 0, 1), pixel(0, 0, 1)}));
    P.drawLine(pixel(0, 0, 0), pixel(0, 1, 0));
    P.setFont(font());
    // Collects the labels of all three axes in this pass, so it is cleared once here and not per
    // axis.
    FRotulos.clear();
    // Marks stick out of the box, square to their edge, so that the labels at a shared corner
    // part.
    auto marcas = [&](int Eje, const QColor& Color, auto&& Lugar, auto&& Fuera) {
        const TEscalaChart r = FRangos[Eje];
        double paso = 1;
        for (const double valor : MarcasEje(r, 0, 5, &paso)) {
            const double k = (valor - r.Minimo) / (r.Maximo - r.Minimo);
            const QPointF q = Lugar(k);
            QPointF fuera = Fuera(k);
            const double largo = std::hypot(fuera.x(), fuera.y());
            // An edge seen end-on has no direction on screen; the marks then point down.
            fuera = largo > 0 ? fuera / largo : QPointF(0, 1);
            const QString texto = QString::fromStdString(TextoMarca(valor, paso));
            const double w = fm.horizontalAdvance(texto) + 2;
            // Mark length, half the label's reach in that direction, and a gap of 2. At scale 1, a
            // label 30 wide placed sideways has its centre 4 + 15 + 2 = 21 pixels from the axis.
            const QPointF c =
                q + fuera * (4 * escala +
                             std::hypot(w / 2 * fuera.x(), fm.height() / 2 * fuera.y()) + 2);
            P.setPen(QPen(Color, escala));
            P.drawLine(q, q + fuera * 4 * escala);
            // A label that would fall on one already drawn (two axes' ends at a shared
            // corner, or an axis seen end-on) leaves its mark bare.
            const QRectF lugar(c.x() - w / 2, c.y() - fm.height() / 2, w, fm.height());
            if (std::any_of(FRotulos.begin(), FRotulos.end(),
                            [&lugar](const QRectF& Otro) { return Otro.intersects(lugar); }))
                continue;
            P.drawText(lugar, Qt::AlignCenter, texto);
            FRotulos.push_back(lugar);
        }
    };
    marcas(
        0, FColores.EjeX, [&](double k) { return pixel(k, 0, 0); },
        [&](double k) { return pixel(k, 0, 0) - pixel(k, 0, 1); });
    marcas(
        1, FColores.EjeY, [&](double k) { return pixel(1, 0, k); },
        [&](double k) { return pixel(1, 0, k) - pixel(0, 0, k); });
    // The vertical edge belongs to two walls, so its marks point away from the opposite corner of
    // the box.
    marcas(
        2, ColorSobreFondo(), [&](double k) { return pixel(0, k, 0); },
        [&](double k) { return pixel(0, k, 0) - pixel(1, k, 1); });

    // Cells far to near, each filled with the colour of its mean value.
    const TEscalaChart rz = FRangos[2];
    // Nodes are projected once up front because neighbouring cells share them.
    std::vector<QPointF> puntos(FValores.size());
    std::vector<double> profundidad(FValores.size());
    for (int i = 0; i < FColumnas; ++i) {
        for (int j = 0; j < FFilas; ++j) {
            const size_t k = static_cast<size_t>(i) * FFilas + j;
            const double u = static_cast<double>(i) / (FColumnas - 1);
            const double w = static_cast<double>(j) / (FFilas - 1);
            // Heights outside the range are flattened onto the floor or top of the box; their
            // colour still comes from the unclamped value.
            const double v =
                std::clamp((FValores[k] - rz.Minimo) / (rz.Maximo - rz.Minimo), 0.0, 1.0);
            puntos[k] = pixel(u, v, w);
            profundidad[k] = p.Profundidad(u, v, w);
        }
    }
    struct TCelda {
        double Profundidad;
        int I, J;
    };
    std::vector<TCelda> celdas;
    celdas.reserve(static_cast<size_t>(FColumnas - 1) * (FFilas - 1));
    for (int i = 0; i + 1 < FColumnas; ++i) {
        for (int j = 0; j + 1 < FFilas; ++j) {
            // b is the same row in the next column and adding 1 moves to the next row, which
            // follows from the column-wise storage.
            const size_t a = static_cast<size_t>(i) * FFilas + j, b = a + FFilas;
            const double suma = FValores[a] + FValores[a + 1] + FValores[b] + FValores[b + 1];
            if (!std::isfinite(suma))
                continue; // a hole in the surface
            celdas.push_back(
                {profundidad[a] + profundidad[a + 1] + profundidad[b] + profundidad[b + 1], i, j});
        }
    }
    std::sort(celdas.begin(), celdas.end(),
              [](const TCelda& x, const TCelda& y) { return x.Profundidad > y.Profundidad; });
    P.setPen(QPen(FColores.Malla, escala));
    for (const TCelda& c : celdas) {
        const size_t a = static_cast<size_t>(c.I) * FFilas + c.J, b = a + FFilas;
        P.setBrush(ColorDe((FValores[a] + FValores[a + 1] + FValores[b] + FValores[b + 1]) / 4));
        // Goes round the cell; swapping the last two corners would make the outline cross itself.
        const QPointF q[4] = {puntos[a], puntos[b], puntos[b + 1], puntos[a + 1]};
        P.drawPolygon(q, 4);
    }
    P.restore();
}

QColor TSuperficie3D::ColorSobreFondo() const
{
    const QColor c = FColores.Fondo.toRgb();
    // Weighted brightness of the background: pure green gives 0.587 and gets dark lines, pure blue
    // gives 0.114 and gets light ones.
    const double luz = 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
    return luz > 0.5 ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0);
}

void TSuperficie3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    render(p, QRectF(rect()));
}

void TSuperficie3D::mousePressEvent(QMouseEvent* Evento)
{
    if (Evento->button() != Qt::LeftButton)
        return;
    FArrastrando = true;
    FUltimoRaton = Evento->position();
}

void TSuperficie3D::mouseMoveEvent(QMouseEvent* Evento)
{
    if (!FArrastrando)
        return;
    const QPointF d = Evento->position() - FUltimoRaton;
    // Updated on each move, so d is the step since the last event and not since the press.
    FUltimoRaton = Evento->position();
    // Half a degree per pixel: dragging 100 pixels to the right turns the view by -50 degrees.
    if (FModo == TModoRatonSuperficie::Rotar)
        SetVista(FRotacion - d.x() / 2, FElevacion + d.y() / 2);
    else
        SetCentro(Centro() + d);
}

void TSuperficie3D::mouseReleaseEvent(QMouseEvent*)
{
    FArrastrando = false;
}

void TSuperficie3D::wheelEvent(QWheelEvent* Evento)
{
    // A usual wheel notch reports 120, so one notch multiplies the zoom by 1.1 and one back
    // divides by it. Finer steps compound to the same result, and SetAumento applies the limits.
    SetAumento(FAumento * std::pow(1.1, Evento->angleDelta().y() / 120.0));
}
