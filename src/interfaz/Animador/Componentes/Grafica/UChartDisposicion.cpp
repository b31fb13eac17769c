/*
 * Works out where each part of the chart goes for a given rectangle and paint device. Disponer
 * takes the title, foot and legend off the rectangle in turn, picks the axis ranges, and fits the
 * axes and the projection into what is left. Mapear then ties data values to fractions of each
 * axis, which PixelDe turns into pixels through the projection. Depth slots and click zones come
 * last because they need the finished projection. The result depends on the chart's current state,
 * so a layout kept across a change is stale.
 */
#include "Animador/Componentes/Grafica/UChartDisposicion.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <cmath>

// Picks dark or light text by the weighted brightness of the background, in which green counts
// most: pure green gives 0.587 and dark text, pure red 0.299 and light text. A background less
// than about half opaque gets dark text whatever its colour.
QColor ColorSobre(const QColor& Fondo)
{
    const QColor c = Fondo.toRgb();
    const double luz = 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
    return luz > 0.5 || c.alpha() < 128 ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0);
}

QPointF TDisposicionChart::PixelDe(const TSerieChart& S, int I, const TPuntoChart& P) const
{
    // Depth stays 0 in the flat view. In the 3-D view a 3-D series uses its Z and a 2-D one the
    // slot of its index; an index past the last slot falls on the front plane.
    const double u = Ejes[0].Unidad(P.X), v = Ejes[1].Unidad(P.Y);
    double w = 0;
    if (Tres)
        w = S.Es3D() ? Ejes[2].Unidad(P.Z) : (I < static_cast<int>(Ranura.size()) ? Ranura[I] : 0);
    return Pixel(u, v, w);
}

static QStringList Lineas(const QString& Texto)
{
    // Splitting an empty text gives one empty line, which the loop removes, so an empty title
    // takes no room. Blank lines between others stay.
    QStringList l = Texto.split('\n');
    while (!l.isEmpty() && l.back().trimmed().isEmpty())
        l.pop_back();
    return l;
}

/// Least and greatest value of coordinate d over the visible series that show it.
static bool RangoDatos(const std::vector<std::unique_ptr<TSerieChart>>& Series, int d, bool Tres,
                       double& Minimo, double& Maximo)
{
    bool hay = false;
    for (const auto& s : Series) {
        // Depth counts only 3-D series, and only in the 3-D view.
        if (!s->Aspecto().Visible || (d == 2 && !(Tres && s->Es3D())))
            continue;
        const TRangosChart r = s->Puntos().Rangos();
        if (!r.HayDatos)
            continue;
        // The first series with data sets both ends; with none, Minimo and Maximo stay untouched
        // and the result is false.
        if (!hay || r.Minimo[d] < Minimo)
            Minimo = r.Minimo[d];
        if (!hay || r.Maximo[d] > Maximo)
            Maximo = r.Maximo[d];
        hay = true;
    }
    return hay;
}

// Width of the widest label, written with the axis step; 0 without marks.
static double AnchoEtiquetas(const QFontMetricsF& Fm, const TEjeDispuesto& E)
{
    double ancho = 0;
    for (const double m : E.Marcas)
        ancho =
            std::max(ancho, Fm.horizontalAdvance(QString::fromStdString(TextoMarca(m, E.Paso))));
    return ancho;
}

static void Mapear(TEjeDispuesto& E, const TEjeChart& Eje, double Largo, double Escala)
{
    // Turns the free pixels at each end into fractions of the axis, at most 0.45 each, so a tenth
    // is always left for the data. With 200 pixels, 10 free at both ends and a range of 0 to 50, B
    // is 0.9 / 50 = 0.018 and A is 0.05: 0 lands at 0.05 and 50 at 0.95. The range must not be
    // empty, since B divides by it.
    Largo = std::max(Largo, 1.0);
    const double d0 = std::clamp(Eje.DesplazamientoMinimo * Escala / Largo, 0.0, 0.45);
    const double d1 = std::clamp(Eje.DesplazamientoMaximo * Escala / Largo, 0.0, 0.45);
    E.B = (1 - d0 - d1) / (E.Escala.Maximo - E.Escala.Minimo);
    E.A = d0 - E.B * E.Escala.Minimo;
}

TDisposicionChart TChart::Disponer(const QRectF& Rect, const QPaintDevice* Dispositivo) const
{
    TDisposicionChart D;
    D.Total = Rect;
    // QFontMetricsF takes a non-const device; it is only measured here.
    QPaintDevice* dispositivo = const_cast<QPaintDevice*>(Dispositivo);
    // A 600 dpi printer gives 6.25; densities under 96 still give 1.
    D.Escala = dispositivo ? std::max(1.0, dispositivo->logicalDpiY() / 96.0) : 1.0;
    D.Fuente = font();
    D.FuenteTitulo = font();
    D.FuenteTitulo.setBold(true);
    // A font sized in pixels reports -1 points; its title is then only bold.
    if (D.FuenteTitulo.pointSizeF() > 0)
        D.FuenteTitulo.setPointSizeF(D.FuenteTitulo.pointSizeF() * 1.2);
    const QFontMetricsF fm =
        dispositivo ? QFontMetricsF(D.Fuente, dispositivo) : QFontMetricsF(D.Fuente);
    const QFontMetricsF fmt =
        dispositivo ? QFontMetricsF(D.FuenteTitulo, dispositivo) : QFontMetricsF(D.FuenteTitulo);
    D.ColorVentana = palette().color(QPalette::Base);
    D.ColorFondo = FAspecto.Fondo.isValid() ? FAspecto.Fondo : D.ColorVentana;
    D.ColorTexto = ColorSobre(D.ColorFondo);
    D.Tres = FAspecto.Vista3D;

    const double m = 4 * D.Escala;
    // What is still free: each part below cuts its strip and a margin off it.
    QRectF r = Rect.adjusted(m, m, -m, -m);
    if (FAspecto.VerTitulo)
        D.LineasTitulo = Lineas(FAspecto.Titulo);
    if (!D.LineasTitulo.isEmpty()) {
        const double h = D.LineasTitulo.size() * fmt.lineSpacing();
        D.Titulo = QRectF(r.left(), r.top(), r.width(), h);
        r.setTop(r.top() + h + m);
    }
    if (FAspecto.VerPie)
        D.LineasPie = Lineas(FAspecto.Pie);
    if (!D.LineasPie.isEmpty()) {
        const double h = D.LineasPie.size() * fm.lineSpacing();
        D.Pie = QRectF(r.left(), r.bottom() - h, r.width(), h);
        r.setBottom(r.bottom() - h - m);
    }

    // Legend on the right, centred; items that do not fit are left out.
    if (FAspecto.VerLeyenda) {
        std::vector<int> series;
        double ancho = 0;
        for (int i = 0; i < NumeroSeries(); ++i) {
            const TAspectoSerie& a = FSeries[i]->Aspecto();
            if (a.Visible && a.EnLeyenda) {
                series.push_back(i);
                ancho = std::max(ancho, fm.horizontalAdvance(a.Titulo));
            }
        }
        const double altoItem = fm.lineSpacing() * 1.25;
        // With 100 pixels of height, margins of 4 and rows of 20, 92 / 20 leaves room for 4 items.
        // The last series are the ones dropped.
        const int caben = static_cast<int>(std::max(0.0, (r.height() - 2 * m) / altoItem));
        series.resize(std::min<size_t>(series.size(), caben));
        if (!series.empty()) {
            const double cuadro = fm.height() * 1.6;
            // Long names may not take more than 40% of the free width.
            const double w = std::min(m + cuadro + m + ancho + m + m, r.width() * 0.4);
            const double h = series.size() * altoItem + 2 * m;
            D.Leyenda = QRectF(r.right() - w, r.center().y() - h / 2, w, h);
            for (size_t k = 0; k < series.size(); ++k)
                D.ItemsLeyenda.emplace_back(
                    D.Leyenda.left() + m, D.Leyenda.top() + m + k * altoItem, w - 2 * m, altoItem);
            // Rows skip hidden series, so a row is not a series index: with series 1 of three
            // hidden, the rows stand for 0 and 2.
            D.SerieDeItem = series;
            r.setRight(r.right() - w - m);
        }
    }

    // Ranges.
    for (int e = 0; e < 3; ++e) {
        const TEjeChart& eje = FEjes[e];
        TEjeDispuesto& E = D.Ejes[e];
        E.Visible = eje.Visible && (e != 2 || D.Tres);
        double lo = 0, hi = 0;
        const bool datos =
            (eje.AutoMinimo || eje.AutoMaximo) && RangoDatos(FSeries, e, D.Tres, lo, hi);
        // Each end is chosen by itself, so a fixed minimum can go with an automatic maximum.
        // Without data both ends fall back to the fixed values.
        E.Escala = RangoUtil(datos && eje.AutoMinimo ? lo : eje.Minimo,
                             datos && eje.AutoMaximo ? hi : eje.Maximo);
    }
    // Replaces the ranges just found for the bottom and left axes; depth is not zoomed.
    if (FAmpliada) {
        D.Ejes[0].Escala = FZoomX;
        D.Ejes[1].Escala = FZoomY;
    }

    // Room for the axes: computed with guessed lengths, then again with the real ones.
    const double marca = 4 * D.Escala;
    const double renglon = fm.lineSpacing();
    double largoX = r.width() * 0.8, largoY = r.height() * 0.8, largoZ = r.height() * 0.2;
    QRectF area;
    // The marks depend on the axis length, the label widths on the marks, and the length on the
    // room the labels leave. The first pass breaks the circle with guesses, the second uses the
    // lengths measured from the projection.
    for (int pasada = 0; pasada < 2; ++pasada) {
        auto marcas = [&](int e, double Largo, double Separacion) {
            TEjeDispuesto& E = D.Ejes[e];
            const int maximo = static_cast<int>(std::max(1.0, Largo / std::max(Separacion, 1.0)));
            E.Marcas = MarcasEje(E.Escala, FEjes[e].Incremento, maximo, &E.Paso);
        };
        marcas(1, largoY, renglon * 2);
        marcas(2, largoZ, renglon * 1.5);
        marcas(0, largoX, 60 * D.Escala);
        const double anchoX = AnchoEtiquetas(fm, D.Ejes[0]);
        // Bottom labels sit side by side, so their width can call for fewer marks. On 400 pixels,
        // 7 marks with labels 60 wide and m of 4 need 6 * 68 = 408, so they are chosen again with
        // at most 5.
        if (D.Ejes[0].Marcas.size() > 1 &&
            (D.Ejes[0].Marcas.size() - 1) * (anchoX + 2 * m) > largoX * (1 - 1e-9))
            marcas(0, largoX, anchoX + 2 * m);

        double izquierda = 0, abajo = 0, derecha = 0, arriba = 0;
        const TEjeChart& ex = FEjes[0];
        const TEjeChart& ey = FEjes[1];
        const TEjeChart& ez = FEjes[2];
        if (D.Ejes[1].Visible) {
            izquierda = marca + (ey.VerEtiquetas ? AnchoEtiquetas(fm, D.Ejes[1]) + m : 0) +
                        (ey.Titulo.isEmpty() ? 0 : renglon + m);
            arriba = renglon / 2;
        }
        if (D.Ejes[0].Visible) {
            abajo =
                marca + (ex.VerEtiquetas ? renglon : 0) + (ex.Titulo.isEmpty() ? 0 : renglon + m);
            // Half of a label centred on the last mark can stick out to the right.
            derecha = ex.VerEtiquetas ? AnchoEtiquetas(fm, D.Ejes[0]) / 2 : 0;
        }
        if (D.Ejes[2].Visible) {
            derecha = std::max(derecha,
                               marca + (ez.VerEtiquetas ? AnchoEtiquetas(fm, D.Ejes[2]) + m : 0));
            arriba = std::max(arriba, renglon / 2);
            // Its title goes on a row of its own under the plot, to the right, so that a long
            // title does not narrow the box.
            if (!ez.Titulo.isEmpty())
                abajo += (D.Ejes[0].Visible ? 0 : marca + renglon) + renglon + m;
        }
        area = QRectF(r.left() + izquierda, r.top() + arriba, r.width() - izquierda - derecha,
                      r.height() - arriba - abajo);
        // Keeps a tiny widget from passing a zero or negative size to the projection.
        if (area.width() < 10)
            area.setWidth(10);
        if (area.height() < 10)
            area.setHeight(10);

        if (D.Tres) {
            // At 15% a plot of 400 by 200 gets a depth of 30.
            const double fondo =
                FAspecto.Porcentaje3D / 100.0 * std::min(area.width(), area.height());
            const TProyeccion p = FRotada ? ProyeccionRotada(area.width(), area.height(), fondo,
                                                             FRotacion, FElevacion)
                                          : ProyeccionOblicua(area.width(), area.height(), fondo);
            D.Proy = AjustarProyeccion(p, area.left(), area.top(), area.width(), area.height());
        } else {
            // The flat view is the same projection with no depth, so Pixel serves both.
            D.Proy = AjustarProyeccion(ProyeccionOblicua(area.width(), area.height(), 0),
                                       area.left(), area.top(), area.width(), area.height());
        }
        largoX = std::hypot(D.Proy.Ex.X, D.Proy.Ex.Y);
        largoY = std::hypot(D.Proy.Ey.X, D.Proy.Ey.Y);
        largoZ = std::hypot(D.Proy.Ez.X, D.Proy.Ez.Y);
    }
    D.Caja = area;
    // Done after the loop, since the free pixels become fractions of the final lengths.
    Mapear(D.Ejes[0], FEjes[0], largoX, D.Escala);
    Mapear(D.Ejes[1], FEjes[1], largoY, D.Escala);
    Mapear(D.Ejes[2], FEjes[2], largoZ, D.Escala);

    // Depth slots of the 2-D series in the 3-D view, front to back in series order.
    int visibles = 0;
    for (const auto& s : FSeries)
        visibles += s->Aspecto().Visible && !s->Es3D();
    // Hidden and 3-D series keep the middle, but take no slot from the others.
    D.Ranura.assign(FSeries.size(), 0.5);
    int k = 0;
    for (size_t i = 0; i < FSeries.size(); ++i) {
        // Centre of each equal slice: three visible series get 1/6, 1/2 and 5/6.
        if (FSeries[i]->Aspecto().Visible && !FSeries[i]->Es3D())
            D.Ranura[i] = (k++ + 0.5) / std::max(1, visibles);
    }

    // What a click on each axis hits: the line with its marks, labels and title.
    const QPointF o = D.Pixel(0, 0, 0);
    // Half a text line more at both ends takes in the labels centred on the end marks.
    D.Ejes[1].Zona = QRectF(QPointF(r.left(), D.Pixel(0, 1, 0).y() - renglon / 2),
                            QPointF(o.x() + 2 * D.Escala, o.y() + renglon / 2));
    D.Ejes[0].Zona =
        QRectF(QPointF(o.x(), o.y() - 2 * D.Escala), QPointF(D.Pixel(1, 0, 0).x(), r.bottom()));
    const QPointF z0 = D.Pixel(1, 0, 0), z1 = D.Pixel(1, 0, 1);
    // The depth axis may run up or to the left, which would give a negative size without
    // normalized().
    D.Ejes[2].Zona =
        QRectF(z0, z1).normalized().adjusted(-2 * D.Escala, -renglon / 2, 0, renglon / 2);
    D.Ejes[2].Zona.setRight(r.right() + m);
    // Set even when the depth axis has no title or is hidden, so it does not tell whether there is
    // one to draw.
    D.TituloZ = QRectF(r.left(), r.bottom() - renglon, r.width(), renglon);
    return D;
}
