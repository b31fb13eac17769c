/*
 * Checks the chart widget by drawing it into an image and reading back pixels, by asking it for
 * scales and hits, and by sending it mouse events and points from a second thread. Most tests
 * build a TChartPrueba, fix the axes, add series and take an image, then use Pixel() to turn data
 * values into the place to look at. This works because the widget and the image share kTamano.
 * Pixel() depends on the current scales and view, so it has to be asked after the axes and series
 * it relies on are set. The repaint tests also need an exposed window and a running event loop.
 */
#include "Animador/Componentes/Grafica/UChart.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <set>
#include <thread>

namespace {

// Used both to resize the widget and to render the image, so a position computed by the chart can
// index the image directly. The tests that look near an edge also derive their coordinates from
// it.
constexpr QSize kTamano(400, 300);

// Compares channel by channel, ignoring alpha. With the default tolerance (215, 40, 0) still
// passes as red (255, 0, 0), while (214, 0, 0) does not, which leaves room for antialiased edges.
bool Parecido(QColor A, QColor B, int Tolerancia = 40)
{
    return std::abs(A.red() - B.red()) <= Tolerancia &&
           std::abs(A.green() - B.green()) <= Tolerancia &&
           std::abs(A.blue() - B.blue()) <= Tolerancia;
}

QColor ColorEn(const QImage& I, QPointF P)
{
    // toPoint() rounds to the nearest pixel, so what is looked for should be at least a couple of
    // pixels wide; this is why series are 3 pixels thick by default.
    return I.pixelColor(P.toPoint());
}

/// A chart at kTamano with plain white around and no title, foot, legend or grid.
struct TChartPrueba {
    TChart Chart;
    TChartPrueba()
    {
        Chart.resize(kTamano);
        // Starts from a default aspect instead of the chart's current one, so nothing set earlier
        // in the chart survives here.
        TAspectoChart a;
        a.VerLeyenda = false;
        a.Fondo = Qt::white;
        a.ParedFondo = Qt::white;
        Chart.SetAspecto(a);
    }
    // Adds a series and returns its pointer for further changes. Its index in the chart follows
    // the order of the calls, and the tests pass that index to Pixel().
    TSerieChart* Serie(QColor Color, std::initializer_list<std::array<double, 2>> Puntos,
                       int Grosor = 3)
    {
        TSerieChart* s = Chart.AgregarSerie();
        // The aspect is copied, changed and set back, so the properties not named here keep their
        // defaults.
        TAspectoSerie a = s->Aspecto();
        a.Color = Color;
        a.Grosor = Grosor;
        s->SetAspecto(a);
        for (const auto& p : Puntos)
            s->Agregar(p[0], p[1]);
        return s;
    }
    // Fixes the bottom and left axes to the same range. The depth axis is left alone. Tests that
    // need the plot to begin and end exactly at the limits pass 0 as the last argument.
    void Ejes(double Min, double Max, int Desplazamiento = 10)
    {
        for (const TTipoEje e : {TTipoEje::Inferior, TTipoEje::Izquierdo}) {
            TEjeChart eje = Chart.Eje(e);
            eje.SetAutomatico(false);
            eje.Minimo = Min;
            eje.Maximo = Max;
            eje.DesplazamientoMinimo = eje.DesplazamientoMaximo = Desplazamiento;
            // eje is a local copy; without this call none of the changes above would reach the
            // chart.
            Chart.SetEje(e, eje);
        }
    }
    QImage Imagen() const { return Chart.Imagen(kTamano); }
    // Serie is an index, not a pointer. Z matters for 3-D views and stays at 0 for flat ones.
    QPointF Pixel(int Serie, double X, double Y, double Z = 0) const
    {
        return Chart.PuntoAPixel(Serie, {X, Y, Z});
    }
};

} // namespace

TEST(UChart, UnaTrayectoriaQueVuelveAtrasSeDibujaEnOrdenDeLlegada)
{
    TChartPrueba t;
    t.Ejes(0, 10);
    // The path is a diagonal up, the top edge from right to left, and a diagonal down. Drawn in
    // this order it leaves the sides x = 0 and x = 10 empty.
    t.Serie(Qt::red, {{0, 0}, {10, 10}, {0, 10}, {10, 0}});
    const QImage imagen = t.Imagen();
    // Both diagonals cross at the centre; sorted along X the points would draw the two sides.
    EXPECT_TRUE(Parecido(ColorEn(imagen, t.Pixel(0, 5, 5)), Qt::red));
    EXPECT_TRUE(Parecido(ColorEn(imagen, t.Pixel(0, 5, 10)), Qt::red));
    // The middle of each side must stay clear. Points sorted along X would join (0, 0) with (0,
    // 10) and colour this very pixel.
    EXPECT_FALSE(Parecido(ColorEn(imagen, t.Pixel(0, 0, 5)), Qt::red));
    EXPECT_FALSE(Parecido(ColorEn(imagen, t.Pixel(0, 10, 5)), Qt::red));
}

TEST(UChart, LasEscalasAutomaticasSeLeenYLasFijasSeRespetan)
{
    // One row per way of choosing the left axis limits. Each end can be automatic or fixed by
    // itself, so the table also mixes both kinds.
    struct Caso {
        const char* Nombre;
        bool AutoMinimo, AutoMaximo;
        double Minimo, Maximo;
        bool ConDatos;
        TEscalaChart Esperada;
    };
    // The visible values are 1, -3, 5 and 0, hence -3 to 5 where an end is automatic. A fixed
    // range given backwards, 10 to 5, is read as 5 to 10, and an empty one, 5 to 5, is widened by
    // half a unit on both sides.
    const Caso casos[] = {
        {"automática con datos", true, true, 0, 100, true, {-3, 5}},
        {"automática sin datos", true, true, 0, 100, false, {0, 100}},
        {"fija", false, false, -10, 20, true, {-10, 20}},
        {"fija con el mínimo sobre el máximo", false, false, 10, 5, true, {5, 10}},
        {"fija con los extremos iguales", false, false, 5, 5, true, {4.5, 5.5}},
        {"mínimo fijo y máximo de los datos", false, true, -10, 100, true, {-10, 5}},
        {"máximo fijo y mínimo de los datos", true, false, 0, 20, true, {-3, 20}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TChartPrueba t;
        TEjeChart y = t.Chart.Eje(TTipoEje::Izquierdo);
        y.AutoMinimo = c.AutoMinimo;
        y.AutoMaximo = c.AutoMaximo;
        y.Minimo = c.Minimo;
        y.Maximo = c.Maximo;
        t.Chart.SetEje(TTipoEje::Izquierdo, y);
        if (c.ConDatos) {
            // The values are out of order on both axes, so the range has to come from a search
            // through the points and not from the first and last ones.
            t.Serie(Qt::red, {{2, 1}, {8, -3}, {3, 5}});
            t.Serie(Qt::blue, {{1, 0}});
            // A hidden series counts in no range.
            t.Serie(Qt::green, {{-50, 40}})->SetAspecto([] {
                // A fresh aspect is enough, since a hidden series needs no colour. If it were
                // counted, the point (-50, 40) would move the maximum of Y to 40 and the minimum
                // of X to -50.
                TAspectoSerie a;
                a.Visible = false;
                return a;
            }());
        }
        const TEscalaChart e = t.Chart.EscalaActual(TTipoEje::Izquierdo);
        EXPECT_DOUBLE_EQ(e.Minimo, c.Esperada.Minimo);
        EXPECT_DOUBLE_EQ(e.Maximo, c.Esperada.Maximo);
        // The bottom axis is left automatic, so its range comes from the visible points: X goes
        // from 1, in the blue series, to 8, in the red one.
        if (c.ConDatos && c.AutoMinimo && c.AutoMaximo) {
            EXPECT_DOUBLE_EQ(t.Chart.EscalaActual(TTipoEje::Inferior).Minimo, 1);
            EXPECT_DOUBLE_EQ(t.Chart.EscalaActual(TTipoEje::Inferior).Maximo, 8);
        }
        // The swapped range still draws its points where they belong.
        if (c.ConDatos && !c.AutoMinimo && !c.AutoMaximo) {
            // Pixel rows grow downwards, so the larger value must have the smaller y. A swapped
            // range used as it was given would turn the axis upside down.
            EXPECT_LT(t.Pixel(0, 2, e.Maximo).y(), t.Pixel(0, 2, e.Minimo).y());
            EXPECT_FALSE(t.Imagen().isNull());
        }
    }
}

TEST(UChart, CadaEstiloDePunteroTieneSuForma)
{
    std::vector<QImage> formas;
    // The number of styles comes from the constant, so a style added to the enumeration and
    // counted there is tested without touching this loop.
    for (int e = 0; e < kEstilosPuntero; ++e) {
        SCOPED_TRACE(e);
        TChartPrueba t;
        t.Ejes(0, 10);
        TSerieChart* s = t.Serie(Qt::blue, {{5, 5}});
        TAspectoSerie a = s->Aspecto();
        // With the line off, the ink around the point can come from the marker alone.
        a.VerLinea = false;
        a.VerPuntero = true;
        a.TamanoPuntero = 8;
        a.Estilo = static_cast<TEstiloPuntero>(e);
        s->SetAspecto(a);
        const QPoint c = t.Pixel(0, 5, 5).toPoint();
        // A square of 21 by 21 pixels, 10 to each side of the centre, which gives every style the
        // same frame and makes the masks comparable.
        const QImage parche = t.Imagen().copy(c.x() - 10, c.y() - 10, 21, 21);
        // Reduced to "marker or not", so that only the shape counts.
        QImage mascara(parche.size(), QImage::Format_Mono);
        // Counts the marked pixels. A style that draws nothing would still differ from all the
        // others, so the comparison of pairs alone would not notice it.
        int tinta = 0;
        for (int y = 0; y < parche.height(); ++y) {
            for (int x = 0; x < parche.width(); ++x) {
                // The mask starts uninitialised and both loops write every pixel of it. The
                // tolerance of 60 treats faint antialiased edges as background.
                const bool marca = !Parecido(parche.pixelColor(x, y), Qt::white, 60);
                mascara.setPixel(x, y, marca);
                tinta += marca;
            }
        }
        EXPECT_GT(tinta, 0);
        formas.push_back(mascara);
    }
    // Compares each pair once. Two styles with the same mask would look the same to the user, and
    // the message names both.
    for (size_t i = 0; i < formas.size(); ++i)
        for (size_t j = i + 1; j < formas.size(); ++j)
            EXPECT_NE(formas[i], formas[j]) << "estilos " << i << " y " << j;
}

TEST(UChart, LaParedDelFondoBlancaEsTransparente)
{
    // Four combinations: flat and 3-D, each with a white and a blue wall. The blue one shows that
    // the sampled pixel really lies on the wall, since there it must be painted.
    for (const bool tres : {false, true}) {
        SCOPED_TRACE(tres ? "3-D" : "2-D");
        for (const QColor pared : {QColor(Qt::white), QColor(Qt::blue)}) {
            TChartPrueba t;
            TAspectoChart a = t.Chart.Aspecto();
            a.Fondo = Qt::yellow;
            a.ParedFondo = pared;
            a.Vista3D = tres;
            a.Porcentaje3D = 40;
            t.Chart.SetAspecto(a);
            TEjeChart z = t.Chart.Eje(TTipoEje::Profundidad);
            // Automatic limits are switched off so that the z of 100 sampled below does not depend
            // on any data; the series added here has no points.
            z.SetAutomatico(false);
            t.Chart.SetEje(TTipoEje::Profundidad, z);
            t.Ejes(0, 100, 0);
            // An invisible 3-D series gives the depth of the back wall.
            TSerieChart* s = t.Chart.AgregarSerie(true);
            s->SetAspecto([] {
                TAspectoSerie v;
                v.Visible = false;
                return v;
            }());
            // In 3-D the sample is taken at z = 100, on the wall at the back. In 2-D the depth is
            // 0.
            const QPointF centro = t.Pixel(0, 50, 50, tres ? 100 : 0);
            const QColor visto = ColorEn(t.Imagen(), centro);
            // A white wall must let the yellow background through. The tolerance is tight, 10,
            // because both the wall and the background are plain areas without edges.
            EXPECT_TRUE(Parecido(visto, pared == Qt::white ? QColor(Qt::yellow) : pared, 10))
                << visto.name().toStdString();
        }
    }
}

TEST(UChart, ElEjeDeProfundidadSoloSeDibujaEn3D)
{
    // Builds a new chart for each picture, so two results differ just in the two flags passed in.
    auto imagen = [](bool Tres, bool EjeZ) {
        TChartPrueba t;
        TAspectoChart a = t.Chart.Aspecto();
        a.Vista3D = Tres;
        t.Chart.SetAspecto(a);
        TEjeChart z = t.Chart.Eje(TTipoEje::Profundidad);
        z.Visible = EjeZ;
        z.Titulo = "Profundidad";
        t.Chart.SetEje(TTipoEje::Profundidad, z);
        t.Serie(Qt::red, {{0, 0}, {10, 10}});
        return t.Imagen();
    };
    // In 2-D, making the depth axis visible must not change a single pixel. The next line is the
    // counterpart that shows the flag does act in 3-D.
    EXPECT_EQ(imagen(false, true), imagen(false, false));
    EXPECT_NE(imagen(true, true), imagen(true, false));
}

TEST(UChart, LosGolpesDanLaSerieElItemDeLeyendaYElEje)
{
    TChartPrueba t;
    TAspectoChart a = t.Chart.Aspecto();
    a.VerLeyenda = true;
    a.Titulo = "Titulo";
    t.Chart.SetAspecto(a);
    t.Ejes(0, 10);
    // Indices matter from here on: red is 0, the hidden green is 1 and blue is 2. A hidden series
    // keeps its index although it cannot be hit.
    t.Serie(Qt::red, {{0, 0}, {10, 10}});
    t.Serie(Qt::green, {{0, 9}, {10, 9}})->SetAspecto([] {
        TAspectoSerie v;
        v.Visible = false; // not drawn, not in the legend, never hit
        return v;
    }());
    t.Serie(Qt::blue, {{0, 5}, {4, 5}, {10, 5}});

    // Starts at a value that is no valid index, so the check for 1 below proves that the call
    // wrote the point it found.
    long long punto = -1;
    // One pixel off in both directions still counts as a hit. The point (4, 5) is the second of
    // the blue series, hence index 1.
    EXPECT_EQ(t.Chart.SerieEn(t.Pixel(2, 4, 5) + QPointF(1, 1), &punto), 2);
    EXPECT_EQ(punto, 1);
    EXPECT_EQ(t.Chart.SerieEn(t.Pixel(0, 2.5, 2.5), &punto), 0); // on a segment
    EXPECT_EQ(t.Chart.SerieEn(t.Pixel(0, 8, 2)), -1);
    // This place is on the hidden line y = 9 and away from the other two, so a hit here could come
    // from series 1 alone.
    EXPECT_EQ(t.Chart.SerieEn(t.Pixel(1, 5, 9)), -1);

    // ParteEn gives the part, the series and the point in one answer. (10, 5) is the third blue
    // point, index 2.
    const TGolpeChart g = t.Chart.ParteEn(t.Pixel(2, 10, 5));
    EXPECT_EQ(g.Parte, TParteChart::Serie);
    EXPECT_EQ(g.Serie, 2);
    EXPECT_EQ(g.Punto, 2);

    // Down a column through the legend: two items, for the first and the third series.
    std::vector<std::pair<int, int>> items;
    // Goes down one column 20 pixels from the right edge and notes an item when its number
    // changes, so the many rows of one item count once. ItemLeyendaEn must agree at the same
    // place.
    for (int y = 0; y < kTamano.height(); ++y) {
        const TGolpeChart l = t.Chart.ParteEn(QPointF(kTamano.width() - 20, y));
        if (l.Parte == TParteChart::Leyenda && l.ItemLeyenda >= 0 &&
            (items.empty() || items.back().first != l.ItemLeyenda)) {
            items.emplace_back(l.ItemLeyenda, l.Serie);
            EXPECT_EQ(t.Chart.ItemLeyendaEn(QPointF(kTamano.width() - 20, y)), l.ItemLeyenda);
        }
    }
    // Pairs of legend item and series. Item 1 belongs to series 2: items are numbered without the
    // hidden series, so the two numbers cannot be used for one another.
    EXPECT_EQ(items, (std::vector<std::pair<int, int>>{{0, 0}, {1, 2}}));

    const QRectF area = t.Chart.AreaGrafica();
    TTipoEje eje;
    // The axis is looked for 12 pixels outside the plot, where its labels are, and not on the line
    // itself.
    ASSERT_TRUE(t.Chart.EjeEn(QPointF(area.left() - 12, area.center().y()), eje));
    EXPECT_EQ(eje, TTipoEje::Izquierdo);
    ASSERT_TRUE(t.Chart.EjeEn(QPointF(area.center().x(), area.bottom() + 8), eje));
    EXPECT_EQ(eje, TTipoEje::Inferior);
    EXPECT_FALSE(t.Chart.EjeEn(area.center(), eje));
    EXPECT_EQ(t.Chart.ParteEn(QPointF(kTamano.width() / 2.0, 8)).Parte, TParteChart::Titulo);
    // Moved 30 pixels up because the red and blue lines cross at (5, 5), the centre, where the
    // answer would be a series and not the empty plot.
    EXPECT_EQ(t.Chart.ParteEn(area.center() + QPointF(0, -30)).Parte, TParteChart::AreaGrafica);

    // In 3-D the depth axis is hit beside its marks.
    a.Vista3D = true;
    t.Chart.SetAspecto(a);
    TEjeChart z = t.Chart.Eje(TTipoEje::Profundidad);
    z.Visible = true;
    t.Chart.SetEje(TTipoEje::Profundidad, z);
    TSerieChart* s3 = t.Chart.AgregarSerie(true);
    s3->Agregar(0, 0, 0);
    s3->Agregar(10, 10, 10);
    // The middle of the bottom right edge that runs into the depth: x at its maximum, y at its
    // minimum and z halfway between 0 and 10. The new series has index 3.
    const QPointF medio = t.Pixel(3, 10, 0, 5);
    ASSERT_TRUE(t.Chart.EjeEn(medio + QPointF(10, 0), eje));
    EXPECT_EQ(eje, TTipoEje::Profundidad);
}

TEST(UChart, PixelYDatoSonInversos)
{
    TChartPrueba t;
    t.Serie(Qt::red, {{-3, 100}, {7, 250}});
    // Both ends and the middle of the automatic ranges: (-3 + 7) / 2 = 2 and (100 + 250) / 2 =
    // 175. The pixel is kept as a fraction; rounding it would break the tolerance of 1e-9.
    for (const auto& p : {std::array<double, 2>{-3, 100}, {2, 175}, {7, 250}}) {
        double x, y;
        ASSERT_TRUE(t.Chart.PixelADato(t.Pixel(0, p[0], p[1]), x, y));
        EXPECT_NEAR(x, p[0], 1e-9);
        EXPECT_NEAR(y, p[1], 1e-9);
    }
}

TEST(UChart, CadaDireccionDelDegradadoEmpiezaDondeDice)
{
    // Start colour red, end colour blue; for the corners, the top middle and the centre: 0 start,
    // 1 end, 5 in between.
    struct Caso {
        TDireccionDegradado Direccion;
        std::array<int, 6> Esperado; // TL, TR, BL, BR, top middle, centre
    };
    // DesdeCentro and Radial differ here just in the top middle: the first has reached the end
    // colour there, the second is still on the way.
    const Caso casos[] = {
        {TDireccionDegradado::ArribaAbajo, {0, 0, 1, 1, 0, 5}},
        {TDireccionDegradado::AbajoArriba, {1, 1, 0, 0, 1, 5}},
        {TDireccionDegradado::IzquierdaDerecha, {0, 1, 0, 1, 5, 5}},
        {TDireccionDegradado::DerechaIzquierda, {1, 0, 1, 0, 5, 5}},
        {TDireccionDegradado::DesdeCentro, {1, 1, 1, 1, 1, 0}},
        {TDireccionDegradado::DesdeArribaIzquierda, {0, 5, 5, 1, 5, 5}},
        {TDireccionDegradado::DesdeAbajoIzquierda, {5, 1, 0, 5, 5, 5}},
        {TDireccionDegradado::Radial, {1, 1, 1, 1, 5, 0}},
        {TDireccionDegradado::DiagonalArriba, {5, 1, 0, 5, 5, 5}},
        {TDireccionDegradado::DiagonalAbajo, {0, 5, 5, 1, 5, 5}},
    };
    // Stops the build when a direction is added without a row in the table.
    static_assert(std::size(casos) == kDireccionesDegradado);
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.Direccion));
        TChartPrueba t;
        TAspectoChart a = t.Chart.Aspecto();
        a.Fondo = Qt::red;
        a.FondoFin = Qt::blue;
        a.Degradado = true;
        a.Direccion = c.Direccion;
        t.Chart.SetAspecto(a);
        for (const TTipoEje e : {TTipoEje::Inferior, TTipoEje::Izquierdo}) {
            TEjeChart eje = t.Chart.Eje(e);
            // Hides both axes so that no line or label falls on the sampled pixels. The wall stays
            // white, which lets the gradient show at the centre too.
            eje.Visible = false;
            t.Chart.SetEje(e, eje);
        }
        const QImage imagen = t.Imagen();
        // One pixel in from the far edges: in a picture 400 wide the last column is 399 and w is
        // 398, just as 1 is one in from column 0.
        const int w = kTamano.width() - 2, h = kTamano.height() - 2;
        const QPoint lugares[] = {{1, 1}, {w, 1}, {1, h}, {w, h}, {w / 2, 1}, {w / 2, h / 2}};
        for (int k = 0; k < 6; ++k) {
            const QColor v = imagen.pixelColor(lugares[k]);
            // Share of blue in the mix: 0 for pure red, 1 for pure blue, 0.5 for equal parts. The
            // lower bound of 0.01 avoids a division by zero on a black pixel.
            const double hacia = v.blueF() / std::max(0.01f, v.redF() + v.blueF());
            // 5 is a mark for "in between" and not a value to compare with, so it gets a wide
            // band.
            if (c.Esperado[k] == 5) {
                EXPECT_GT(hacia, 0.15) << "lugar " << k;
                EXPECT_LT(hacia, 0.85) << "lugar " << k;
            } else {
                EXPECT_NEAR(hacia, c.Esperado[k], 0.12) << "lugar " << k;
            }
        }
    }
}

TEST(UChart, ElColorDeUnPuntoPintaElTramoQueLlegaAEl)
{
    TChartPrueba t;
    t.Ejes(0, 10);
    TSerieChart* s = t.Serie(Qt::red, {{0, 2}});
    // Plain points before and after the coloured one show where the colour ends: the piece leaving
    // (5, 8) goes to a plain point and is red again.
    s->Agregar(5, 2);
    s->AgregarConColor(5, 8, Qt::green); // the riser takes the point's colour
    s->Agregar(10, 8);
    const QImage imagen = t.Imagen();
    EXPECT_TRUE(Parecido(ColorEn(imagen, t.Pixel(0, 2.5, 2)), Qt::red));
    EXPECT_TRUE(Parecido(ColorEn(imagen, t.Pixel(0, 5, 5)), Qt::green));
    EXPECT_TRUE(Parecido(ColorEn(imagen, t.Pixel(0, 7.5, 8)), Qt::red));
}

TEST(UChart, UnaLineaDensaSeVeIgualQueDibujadaPuntoAPunto)
{
    // The same points, once plain (runs inside a pixel column drawn from their summaries) and
    // once each with the series' own colour (drawn point by point): the same picture. Waves,
    // flat runs, steps, a trajectory going back, and a view that cuts the line at its sides.
    // Both lines start with a plain point far left of the view: the piece that starts where
    // the colour begins joins it out of sight.
    struct TCaso {
        const char* Nombre;
        double (*Y)(int);
        double (*X)(int);
        double Minimo, Maximo;
    };
    // The trajectory steps back 30 units every 50000 points, for instance from x = 49.999 to 20.
    // In the last case x runs from -50 to 150 while the view shows 20 to 60, so the line leaves it
    // on both sides. Minimo and Maximo serve both axes.
    const TCaso casos[] = {
        {"onda", [](int i) { return std::sin(i * 2e-4) * 40 + 50; }, [](int i) { return i * 1e-3; },
         -10, 210},
        {"escalones y llanos",
         [](int i) { return i % 7000 < 3000 ? std::floor(i / 9000.0) : 30 + (i % 13) * 0.5; },
         [](int i) { return i * 1e-3; }, -10, 210},
        {"trayectoria", [](int i) { return std::cos(i * 3e-5) * 20 + 40; },
         [](int i) { return i * 1e-3 - (i / 50000) * 30.0; }, -10, 210},
        {"vista cortada", [](int i) { return std::sin(i * 1e-4) * 80 + i * 1e-4; },
         [](int i) { return i * 1e-3 - 50; }, 20, 60},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TChartPrueba resumida, punto;
        for (TChartPrueba* t : {&resumida, &punto}) {
            t->Ejes(c.Minimo, c.Maximo);
            TSerieChart* s = t->Serie(Qt::darkBlue, {{-1000, 50}}, 1);
            // With 200000 points in a picture 400 pixels wide, a pixel column holds hundreds of
            // them, enough for the summaries to be used.
            for (int i = 0; i < 200000; ++i) {
                if (t == &resumida)
                    s->Agregar(c.X(i), c.Y(i));
                else
                    s->AgregarConColor(c.X(i), c.Y(i), Qt::darkBlue);
            }
        }
        const QImage a = resumida.Imagen(), b = punto.Imagen();
        // Exact equality, without tolerance: a summary that loses an extreme or a joining piece by
        // one pixel fails here.
        EXPECT_EQ(a, b);
        EXPECT_NE(a, TChartPrueba().Imagen()); // the line is there
    }
}

TEST(UChart, MoverYQuitarSeries)
{
    TChartPrueba t;
    TSerieChart* a = t.Serie(Qt::red, {{0, 0}});
    TSerieChart* b = t.Serie(Qt::green, {{0, 0}});
    TSerieChart* c = t.Serie(Qt::blue, {{0, 0}});
    // The order red, green, blue becomes green, blue, red: the moved series ends at index 2 and
    // those after it move down by one.
    t.Chart.MoverSerie(0, 2);
    EXPECT_EQ(t.Chart.Serie(0), b);
    EXPECT_EQ(t.Chart.Serie(2), a);
    EXPECT_EQ(t.Chart.IndiceDe(c), 1);
    t.Chart.MoverSerie(0, 7); // out of range: nothing
    EXPECT_EQ(t.Chart.Serie(0), b);
    t.Chart.QuitarSerie(1);
    EXPECT_EQ(t.Chart.NumeroSeries(), 2);
    // c serves here just as a value to look up; it must not be read through once its series has
    // been taken out.
    EXPECT_EQ(t.Chart.IndiceDe(c), -1);
    EXPECT_EQ(t.Chart.Serie(5), nullptr);
}

TEST(UChart, ArrastrarAmpliaYHaciaArribaALaIzquierdaDeshace)
{
    TChartPrueba t;
    // No offset, so the plot edges are the limits 0 and 10.
    t.Ejes(0, 10, 0);
    t.Serie(Qt::red, {{0, 0}, {10, 10}});
    // Kept as window pixels, computed before any zoom. The drag goes right and down, from (2, 8)
    // to (6, 4), so X becomes 2 to 6 and Y 4 to 8. Rounding to whole pixels is why the scales are
    // compared within 0.1.
    const QPoint desde = t.Pixel(0, 2, 8).toPoint(), hasta = t.Pixel(0, 6, 4).toPoint();
    QTest::mousePress(&t.Chart, Qt::LeftButton, {}, desde);
    QTest::mouseMove(&t.Chart, hasta);
    QTest::mouseRelease(&t.Chart, Qt::LeftButton, {}, hasta);
    ASSERT_TRUE(t.Chart.Ampliada());
    EXPECT_NEAR(t.Chart.EscalaActual(TTipoEje::Inferior).Minimo, 2, 0.1);
    EXPECT_NEAR(t.Chart.EscalaActual(TTipoEje::Inferior).Maximo, 6, 0.1);
    EXPECT_NEAR(t.Chart.EscalaActual(TTipoEje::Izquierdo).Minimo, 4, 0.1);
    EXPECT_NEAR(t.Chart.EscalaActual(TTipoEje::Izquierdo).Maximo, 8, 0.1);

    // The same two places in reverse order, up and to the left, undo the zoom. Press and release
    // are enough here, without a move between them.
    QTest::mousePress(&t.Chart, Qt::LeftButton, {}, hasta);
    QTest::mouseRelease(&t.Chart, Qt::LeftButton, {}, desde);
    EXPECT_FALSE(t.Chart.Ampliada());
    EXPECT_DOUBLE_EQ(t.Chart.EscalaActual(TTipoEje::Inferior).Maximo, 10);

    // With rotation on, the same drag turns the 3-D view and zooms nothing.
    TAspectoChart a = t.Chart.Aspecto();
    a.Vista3D = true;
    t.Chart.SetAspecto(a);
    t.Chart.SetPermitirRotar(true);
    QTest::mousePress(&t.Chart, Qt::LeftButton, {}, desde);
    QTest::mouseMove(&t.Chart, hasta);
    QTest::mouseRelease(&t.Chart, Qt::LeftButton, {}, hasta);
    EXPECT_FALSE(t.Chart.Ampliada());
    EXPECT_TRUE(t.Chart.Rotada());
    // A handler that takes the press keeps the chart's own drag out.
    t.Chart.QuitarRotacion();
    // The rotation is cleared first, so Rotada() at the end can be true just through this new
    // drag. Returning true tells the chart that the press is taken.
    t.Chart.SetOnRatonPulsado([](TChart&, QMouseEvent&) { return true; });
    QTest::mousePress(&t.Chart, Qt::LeftButton, {}, desde);
    QTest::mouseMove(&t.Chart, hasta);
    QTest::mouseRelease(&t.Chart, Qt::LeftButton, {}, hasta);
    EXPECT_FALSE(t.Chart.Rotada());
}

TEST(UChart, LosPuntosQueLlegaDeOtroHiloPidenUnSoloRepintadoALaVez)
{
    TChartPrueba t;
    TSerieChart* s = t.Chart.AgregarSerie();
    t.Chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.Chart));
    QCoreApplication::processEvents();
    // Adds points from a second thread while the main one waits in join(). No events are handled
    // meanwhile, so the requests to repaint pile up until the loop runs again.
    std::thread corrida([&] {
        for (int i = 0; i < 20000; ++i)
            s->Agregar(i, i % 7);
    });
    corrida.join();
    // Read after join() and before events are handled, so the paints counted from here are those
    // caused by the 20000 points.
    const long long antes = t.Chart.Repintados();
    QTRY_VERIFY(t.Chart.Repintados() > antes);
    // However many points came, one paint shows them; nothing more is pending afterwards.
    QTest::qWait(3 * TChart::kPausaRepintadoMs);
    const long long despues = t.Chart.Repintados();
    // One paint is expected and a second one is allowed; a paint for each point would give
    // thousands.
    EXPECT_LE(despues - antes, 2);
    EXPECT_EQ(s->Cuenta(), 20000u);

    // What is drawn over the chart shows on the screen, not in pictures.
    t.Chart.SetOnPintarEncima(
        [](const TChart&, QPainter& P) { P.fillRect(5, 5, 6, 6, Qt::magenta); });
    // The square covers pixels 5 to 10, so (7, 7) is well inside it. grab() paints the widget as
    // the screen does, while Imagen() draws the chart alone.
    EXPECT_EQ(t.Chart.grab().toImage().pixelColor(7, 7), QColor(Qt::magenta));
    EXPECT_NE(t.Imagen().pixelColor(7, 7), QColor(Qt::magenta));
    EXPECT_DOUBLE_EQ(t.Chart.EscalaActual(TTipoEje::Inferior).Maximo, 19999);
}

TEST(UChart, UnPintadoLentoEspaciaLosSiguientesSinPerderLosUltimosPuntos)
{
    // A paint that takes long (many points) makes the next ones wait in proportion, so that
    // the main thread is not spent painting; the last points still reach the screen, at once
    // when asked (the end of a run).
    TChartPrueba t;
    TSerieChart* s = t.Chart.AgregarSerie();
    std::atomic<int> lento{0}; // ms the next paints take
    std::atomic<size_t> vistos{0};
    // Runs inside every paint of the widget. It notes how many points existed at that moment and
    // sleeps to make the paint as slow as the test asks.
    t.Chart.SetOnPintarEncima([&](const TChart&, QPainter&) {
        vistos = s->Cuenta();
        if (lento > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(lento.load()));
    });
    t.Chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.Chart));
    t.Chart.repaint(); // the first paint loads fonts: not a paint like the others
    QCoreApplication::processEvents();

    lento = 25;
    std::atomic<bool> fin{false};
    // Taken after the first paints, so that showing the window is not counted.
    const long long antes = t.Chart.Repintados();
    std::thread corrida([&] {
        // 120 points at least 5 ms apart make a run of 600 ms or more, long enough for several
        // slow paints.
        for (int i = 0; i < 120; ++i) {
            s->Agregar(i, i % 7);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        fin = true;
    });
    QElapsedTimer reloj;
    reloj.start();
    // Handles events while the thread works; with a plain join() here no paint would happen until
    // the end of the run.
    while (!fin)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    corrida.join();
    const double ms = static_cast<double>(reloj.elapsed());
    const long long pintados = t.Chart.Repintados() - antes;
    // Each paint and its pause take at least 25 + 3 * 25 ms (at 20 ms pauses it would be 45).
    EXPECT_GE(pintados, 2);
    // In 600 ms at most 6 + 2 = 8 paints are accepted, while one every 45 ms would give about 13.
    // The 2 spare ones cover the paints at both ends.
    EXPECT_LE(pintados, static_cast<long long>(ms / 100) + 2) << ms << " ms";
    // The last point must show without a further change, so a paint held back by the pause has to
    // be made later and not dropped.
    QTRY_COMPARE(vistos.load(), size_t{120});

    // After a paint of 300 ms the next one would wait 900 ms; asked, it comes now.
    lento = 300;
    const long long r = t.Chart.Repintados();
    t.Chart.update();
    QTRY_VERIFY(t.Chart.Repintados() > r);
    // Just the paint already made was slow. The next one is quick, so the time measured below is
    // waiting time and not painting time.
    lento = 0;
    s->Agregar(200, 1);
    // Lets the request made by the new point arrive and be held back by the pause before the chart
    // is told not to wait.
    QCoreApplication::processEvents();
    t.Chart.RepintarPendiente();
    reloj.restart();
    QTRY_COMPARE_WITH_TIMEOUT(vistos.load(), size_t{121}, 5000);
    // 600 ms is clearly less than the pause of 900 ms, so passing means that the pause was cut
    // short.
    EXPECT_LT(reloj.elapsed(), 600);
    // Nothing was left asked for: no paint follows.
    const long long hechos = t.Chart.Repintados();
    // The paint made on demand must also use up the request that was waiting; otherwise the count
    // would rise by one here.
    QTest::qWait(300);
    EXPECT_EQ(t.Chart.Repintados(), hechos);
}

TEST(UChart, SeDibujaEnUnaPaginaPDF)
{
    TChartPrueba t;
    TAspectoChart a = t.Chart.Aspecto();
    a.Titulo = QString::fromUtf8("Gráfica");
    a.VerLeyenda = true;
    a.Vista3D = true;
    t.Chart.SetAspecto(a);
    TSerieChart* s = t.Serie(Qt::red, {{0, 1}, {1, 3}, {2, 2}});
    s->SetAspecto([&] {
        TAspectoSerie v = s->Aspecto();
        v.Titulo = "Serie";
        v.VerMarcas = true;
        v.VerPuntero = true;
        return v;
    }());
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    {
        // The painter and the writer live in this block because the file is finished when they are
        // destroyed. The buffer is declared outside and outlives them.
        QPdfWriter pdf(&destino);
        pdf.setResolution(300);
        QPainter p(&pdf);
        t.Chart.render(p, QRectF(p.viewport()));
    }
    EXPECT_TRUE(destino.data().startsWith("%PDF"));
    // The text "/Type /Page" is also the beginning of "/Type /Pages", the node that lists the
    // pages, so those matches are taken away.
    EXPECT_EQ(destino.data().count("/Type /Page") - destino.data().count("/Type /Pages"), 1);
    EXPECT_GT(destino.data().size(), 2000);

    // On a printer's density a line keeps its width in inches: 3 pixels at 96 dpi become about 9.
    QImage imagen(1200, 900, QImage::Format_ARGB32);
    // 300 dots per inch / 0.0254 metres per inch = 11811 dots per metre. The chart learns the
    // density from the image, and 3 * 300 / 96 gives the width of 9.4 pixels.
    imagen.setDotsPerMeterX(11811); // 300 dpi
    imagen.setDotsPerMeterY(11811);
    imagen.fill(Qt::white);
    {
        a.Vista3D = false;
        a.VerLeyenda = false;
        a.Titulo.clear();
        t.Chart.SetAspecto(a);
        // Removes the first series, so s must not be used below. The new one takes index 0.
        t.Chart.QuitarSeries();
        t.Serie(Qt::red, {{0, 5}, {10, 5}});
        t.Ejes(0, 10);
        QPainter p(&imagen);
        t.Chart.render(p, QRectF(0, 0, 1200, 900));
    }
    // Counts the red pixels of the middle column, which crosses the horizontal line at a right
    // angle, so the count is its thickness. Title and legend are off, so no other red gets in.
    int rojos = 0;
    for (int y = 0; y < 900; ++y)
        rojos += Parecido(imagen.pixelColor(600, y), Qt::red, 30);
    EXPECT_GE(rojos, 7);
    EXPECT_LE(rojos, 11);
}
