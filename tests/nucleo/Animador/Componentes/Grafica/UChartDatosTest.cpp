/*
 * Tests how a chart keeps the points of a series and how it thins them before drawing.
 * TPuntosSerie stores points in blocks, in order of arrival, and lends the blocks to a reader;
 * TDecimador takes pixels in that same order and keeps a few for each column, split into runs that
 * share a colour and have no holes. Terminar has to be called before the pixels and runs are read.
 * The faster ways in, AgregarVarios and DecimarSerie, are held to the result of adding the points
 * one by one, down to the last bit where points are compared.
 */
#include "Animador/Componentes/Grafica/UChartDatos.h"

#include "Comunes/UErrorProgramacion.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// A NaN coordinate marks a hole in the line. As NaN differs from itself, tests that may meet one
// compare points with memcmp.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(UChartDatos, GuardaLosPuntosEnOrdenDeLlegadaAtravesDeLosBloques)
{
    // A trajectory that goes back along X, longer than two blocks.
    const size_t n = 2 * TPuntosSerie::kPuntosPorBloque + 7;
    // With true the series also keeps Z, so each point is three doubles in a block.
    TPuntosSerie s(true);
    for (size_t i = 0; i < n; ++i)
        s.Agregar(std::sin(i * 0.01) * 100, static_cast<double>(i), -static_cast<double>(i));
    ASSERT_EQ(s.Cuenta(), n);
    // The first point, the two on either side of a block boundary, and the last one, where a
    // mistake in splitting an index into block and place would show.
    for (const size_t i :
         {size_t{0}, TPuntosSerie::kPuntosPorBloque - 1, TPuntosSerie::kPuntosPorBloque, n - 1}) {
        const TPuntoChart p = s.Punto(i);
        EXPECT_EQ(p.X, std::sin(i * 0.01) * 100);
        EXPECT_EQ(p.Y, static_cast<double>(i));
        EXPECT_EQ(p.Z, -static_cast<double>(i));
    }
    size_t vistos = 0;
    // The callback gets the values of a block, its colours, its count and the index of its first
    // point. Colours are null as long as no point has its own. Y was written equal to the index,
    // so d[1], the Y of the block's first point, must match primero.
    s.ParaCadaBloque([&](const double* d, const uint32_t* c, size_t cuenta, size_t primero) {
        EXPECT_EQ(primero, vistos);
        EXPECT_EQ(c, nullptr);
        EXPECT_EQ(d[1], static_cast<double>(primero));
        vistos += cuenta;
    });
    EXPECT_EQ(vistos, n);
    EXPECT_THROW(s.Punto(n), TErrorProgramacion);
    // Under 40 bytes a point, depth included.
    EXPECT_LT(s.BytesOcupados(), 40 * n);
}

TEST(UChartDatos, LosRangosSoloCuentanValoresFinitosYSeRehacenAlCambiarUnPunto)
{
    TPuntosSerie s;
    EXPECT_FALSE(s.Rangos().HayDatos);
    s.Agregar(kNaN, 1000); // a hole: in no range
    s.Agregar(1, kInf);
    s.Agregar(2, -3);
    s.Agregar(-4, 5);
    // The NaN in X keeps out the whole first point, its finite Y of 1000 too, so Y runs from -3 to
    // 5. The infinite Y of the second point does not count either.
    TRangosChart r = s.Rangos();
    ASSERT_TRUE(r.HayDatos);
    EXPECT_EQ(r.Minimo[0], -4);
    EXPECT_EQ(r.Maximo[0], 2);
    EXPECT_EQ(r.Minimo[1], -3);
    EXPECT_EQ(r.Maximo[1], 5);

    // Point 3 held both the lowest X, -4, and the highest Y, 5. A range that only ever widens
    // would keep them, so the change has to make the ranges be worked out anew.
    s.CambiarPunto(3, {0, 1, 0}); // the ends of both ranges move inwards
    r = s.Rangos();
    EXPECT_EQ(r.Minimo[0], 0);
    EXPECT_EQ(r.Maximo[1], 1);
    // Removes the point with Y -3. Of those left only (0, 1) has a finite Y in a point without
    // holes, so the lowest and highest Y are both 1.
    s.QuitarPunto(2);
    r = s.Rangos();
    EXPECT_EQ(r.Minimo[1], 1);
    EXPECT_EQ(r.Maximo[1], 1);
    s.Vaciar();
    EXPECT_FALSE(s.Rangos().HayDatos);
    EXPECT_EQ(s.Cuenta(), 0u);
}

TEST(UChartDatos, AgregarVariosDejaLoQueAgregarUnoAUno)
{
    // Pieces that cross block ends, holes and infinities among them, with and without depth,
    // and after a point with its own colour.
    const size_t n = 2 * TPuntosSerie::kPuntosPorBloque + 13;
    std::vector<TPuntoChart> puntos(n);
    for (size_t i = 0; i < n; ++i)
        puntos[i] = {std::cos(i * 0.003) * 50, i % 997 == 5 ? kNaN : std::sin(i * 0.01) * 1e6,
                     i == 4100 ? -kInf : -static_cast<double>(i)};
    // The first two pieces stop one point short of a full block, so the piece of 3 runs over its
    // end. With the coloured point in front everything moves by one and that piece starts exactly
    // on a new block. The empty piece must change nothing.
    const size_t piezas[] = {1, TPuntosSerie::kPuntosPorBloque - 2, 3, 0, 600};
    for (const bool conZ : {false, true})
        for (const bool color : {false, true}) {
            SCOPED_TRACE(std::to_string(conZ) + std::to_string(color));
            TPuntosSerie uno(conZ), varios(conZ);
            // Once one point has its own colour the series keeps colours for all, so the points
            // added in bulk afterwards must get their entry too.
            if (color) {
                uno.AgregarConColor(7, 7, 7, 0xFF0000FF);
                varios.AgregarConColor(7, 7, 7, 0xFF0000FF);
            }
            for (const TPuntoChart& p : puntos)
                uno.Agregar(p.X, p.Y, p.Z);
            size_t hecho = 0;
            for (const size_t pieza : piezas) {
                varios.AgregarVarios(puntos.data() + hecho, pieza);
                hecho += pieza;
            }
            varios.AgregarVarios(puntos.data() + hecho, n - hecho);
            ASSERT_EQ(varios.Cuenta(), uno.Cuenta());
            for (size_t i = 0; i < uno.Cuenta(); ++i) {
                const TPuntoChart a = uno.Punto(i), b = varios.Punto(i);
                // Compared as bytes because the holes are NaN, which == would call different even
                // when both series hold the same.
                ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i;
                ASSERT_EQ(uno.ColorPunto(i), varios.ColorPunto(i)) << i;
            }
            const TRangosChart ra = uno.Rangos(), rb = varios.Rangos();
            EXPECT_EQ(ra.Minimo, rb.Minimo);
            EXPECT_EQ(ra.Maximo, rb.Maximo);
            EXPECT_EQ(ra.HayDatos, rb.HayDatos);
        }
}

TEST(UChartDatos, QuitarUnPuntoCorreLosDemasYSusColores)
{
    TPuntosSerie s;
    const size_t n = TPuntosSerie::kPuntosPorBloque + 2;
    for (size_t i = 0; i < n; ++i)
        s.Agregar(static_cast<double>(i), 0);
    // Lands at index n, in the second block, so the removal below has to move a colour as well as
    // coordinates.
    s.AgregarConColor(-1, -1, 0, 0xFF00FF00);
    EXPECT_TRUE(s.TieneColores());
    EXPECT_EQ(s.ColorPunto(0), 0u); // the points before the first coloured one keep the series'
    s.QuitarPunto(1);
    EXPECT_EQ(s.Cuenta(), n);
    EXPECT_EQ(s.Punto(1).X, 2);
    // The point that opened the second block, with X equal to the block size, must now close the
    // first: removal shifts points across block boundaries.
    EXPECT_EQ(s.Punto(TPuntosSerie::kPuntosPorBloque - 1).X,
              static_cast<double>(TPuntosSerie::kPuntosPorBloque));
    EXPECT_EQ(s.Punto(n - 1).X, -1);
    EXPECT_EQ(s.ColorPunto(n - 1), 0xFF00FF00u);
    // BuscarX gives the index of the point with that X, or -1 if there is none. X = 1 belonged to
    // the removed point, so it is no longer found.
    EXPECT_EQ(s.BuscarX(-1), static_cast<long long>(n - 1));
    EXPECT_EQ(s.BuscarX(1), -1);
}

// The writer adds points whose X equals their index, while the reader walks the blocks again and
// again until it has seen them all. A point counted before its values were written, or a block
// moved while being read, would show as an X that does not match its index.
TEST(UChartDatos, UnHiloAgregaMientrasOtroLee)
{
    TPuntosSerie s;
    constexpr int kPuntos = 50000;
    std::thread corrida([&] {
        for (int i = 0; i < kPuntos; ++i)
            s.Agregar(i, i);
    });
    size_t leidos = 0;
    while (leidos < kPuntos) {
        size_t vistos = 0;
        s.ParaCadaBloque([&](const double* d, const uint32_t*, size_t cuenta, size_t primero) {
            for (size_t j = 0; j < cuenta; ++j)
                ASSERT_EQ(d[2 * j], static_cast<double>(primero + j));
            vistos += cuenta;
        });
        leidos = vistos;
        // A chart reads at its painting pace; a reader spinning on the lock would starve the
        // writer, as the mutex is not fair.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    corrida.join();
    EXPECT_EQ(s.Rangos().Maximo[0], kPuntos - 1);
}

// --- decimation ---

namespace {

// One input line with the runs it must leave. Tramos and Colores go together: entry t of Colores
// is the colour of run t.
struct TCasoDecimador {
    const char* Nombre;
    std::vector<std::array<double, 3>> Entrada; // x, y, colour
    std::vector<std::vector<TPixelChart>> Tramos;
    std::vector<uint32_t> Colores;
};

// The view is 0 to 100 and a column is one unit of X. In the first case all five points share
// column 10: 5 is first, 9 highest, 1 lowest and 6 last, so only 4 is dropped. Truncating X
// towards zero would put -0.2 and 0.3 in one column, which the case left of zero rules out. A
// colour change repeats the last pixel in the new run, so the line has no gap. Points left of the
// view count as one column, however far apart they are.
const TCasoDecimador kCasosDecimador[] = {
    {"una columna deja primero, bajo, alto y último en su orden",
     {{10.1, 5, 0}, {10.2, 9, 0}, {10.3, 1, 0}, {10.4, 4, 0}, {10.5, 6, 0}},
     {{{10.1, 5}, {10.2, 9}, {10.3, 1}, {10.5, 6}}},
     {0}},
    {"un punto por columna pasa entero",
     {{1, 1, 0}, {2, 3, 0}, {3, 2, 0}},
     {{{1, 1}, {2, 3}, {3, 2}}},
     {0}},
    {"una trayectoria que vuelve atrás en X conserva su orden",
     {{1, 1, 0}, {5, 1, 0}, {2, 4, 0}},
     {{{1, 1}, {5, 1}, {2, 4}}},
     {0}},
    {"un NaN corta la línea",
     {{1, 1, 0}, {2, 2, 0}, {kNaN, 3, 0}, {4, 4, 0}, {5, 5, 0}},
     {{{1, 1}, {2, 2}}, {{4, 4}, {5, 5}}},
     {0, 0}},
    {"una columna a la izquierda del cero no se junta con la del cero",
     {{-0.7, 1, 0}, {-0.2, 5, 0}, {-0.1, 3, 0}, {0.3, 2, 0}, {0.9, 8, 0}},
     {{{-0.7, 1}, {-0.2, 5}, {-0.1, 3}, {0.3, 2}, {0.9, 8}}},
     {0}},
    {"un valor enorme dentro de una columna se acerca",
     {{10.1, 5, 0}, {10.2, 1e9, 0}, {10.3, 4, 0}},
     {{{10.1, 5}, {10.2, 1e7}, {10.3, 4}}},
     {0}},
    {"un infinito o un NaN dentro de una columna la corta",
     {{10.1, 5, 0}, {10.2, 7, 0}, {10.3, kInf, 0}, {10.4, 4, 0}, {10.5, kNaN, 0}, {10.6, 2, 0}},
     {{{10.1, 5}, {10.2, 7}}, {{10.4, 4}}, {{10.6, 2}}},
     {0, 0, 0}},
    {"un color nuevo dentro de una columna empieza un tramo",
     {{10.1, 5, 0}, {10.2, 7, 0}, {10.3, 6, 7}, {10.4, 1, 7}},
     {{{10.1, 5}, {10.2, 7}}, {{10.2, 7}, {10.3, 6}, {10.4, 1}}},
     {0, 7}},
    {"un color nuevo empieza en el último punto dibujado",
     {{1, 1, 0}, {2, 2, 0}, {3, 3, 7}, {4, 4, 7}},
     {{{1, 1}, {2, 2}}, {{2, 2}, {3, 3}, {4, 4}}},
     {0, 7}},
    {"los puntos fuera de la vista a la izquierda se juntan sin perder la entrada",
     {{-500, 1, 0}, {-300, 50, 0}, {-200, -40, 0}, {-100, 2, 0}, {50, 3, 0}},
     {{{-500, 1}, {-300, 50}, {-200, -40}, {-100, 2}, {50, 3}}},
     {0}},
    {"a la izquierda, una corrida larga queda en cuatro puntos",
     {{-900, 1, 0},
      {-800, 2, 0},
      {-700, 9, 0},
      {-600, 3, 0},
      {-500, -9, 0},
      {-400, 4, 0},
      {20, 0, 0}},
     {{{-900, 1}, {-700, 9}, {-500, -9}, {-400, 4}, {20, 0}}},
     {0}},
};

} // namespace

namespace {

/// The points of Entrada (x, y, colour) given to D in pieces of Trozo points (0: one by one
/// through Agregar).
void Alimentar(TDecimador& D, const std::vector<std::array<double, 3>>& Entrada, size_t Trozo)
{
    if (Trozo == 0) {
        for (const auto& p : Entrada)
            D.Agregar(p[0], p[1], static_cast<uint32_t>(p[2]));
        return;
    }
    // The lambdas get an index within the piece, so e points at the piece's first point. The last
    // piece may be shorter, which the minimum takes care of.
    for (size_t i = 0; i < Entrada.size(); i += Trozo) {
        const auto* e = Entrada.data() + i;
        D.AgregarVarios(
            std::min(Trozo, Entrada.size() - i), [e](size_t j) { return TPixelChart{e[j][0], e[j][1]}; },
            [e](size_t j) { return static_cast<uint32_t>(e[j][2]); });
    }
}

} // namespace

TEST(UChartDatos, ElDecimadorConservaLaFormaDeLaLinea)
{
    for (const TCasoDecimador& c : kCasosDecimador) {
        // One by one, all at once, and in pieces that split the columns.
        for (const size_t trozo : {size_t(0), size_t(1000), size_t(2)}) {
            SCOPED_TRACE(std::string(c.Nombre) + ", trozo " + std::to_string(trozo));
            // A size of 1000 holds any of the cases in one call. With size 2, the five points of
            // column 10 arrive as 2 + 2 + 1, so the first, lowest, highest and last of an open
            // column must carry over from one call to the next.
            TDecimador d(0, 100);
            Alimentar(d, c.Entrada, trozo);
            d.Terminar();
            ASSERT_EQ(d.Tramos().size(), c.Tramos.size());
            for (size_t t = 0; t < c.Tramos.size(); ++t) {
                const TTramoChart& tramo = d.Tramos()[t];
                // Inicio and Fin are indices into the shared list of pixels, with Fin one past the
                // last.
                const std::vector<TPixelChart> puntos(d.Puntos().begin() + tramo.Inicio,
                                                      d.Puntos().begin() + tramo.Fin);
                EXPECT_EQ(puntos, c.Tramos[t]) << "tramo " << t;
                EXPECT_EQ(tramo.Color, c.Colores[t]);
            }
        }
    }
}

TEST(UChartDatos, ElDecimadorDaLoMismoPuntoAPuntoQuePorTrozos)
{
    // Random lines with what breaks the usual path: holes, infinities, far values, colour
    // changes, steps back, -0 and X on the column edges; compared bit for bit.
    uint32_t semilla = 7;
    // A small generator with a fixed seed, so each execution builds the same lines and a failing
    // case can be repeated. Unsigned overflow wraps by definition, and the shift drops the low
    // bits, which are the least random in this kind of generator.
    auto azar = [&semilla] {
        semilla = semilla * 1664525u + 1013904223u;
        return semilla >> 8;
    };
    const double raros[] = {kNaN, kInf, -kInf, 1e9, -1e9, -0.0, 0.0, 3.0, -1.0, 101.0};
    for (int caso = 0; caso < 300; ++caso) {
        std::vector<std::array<double, 3>> entrada;
        double x = -3;
        const int n = 1 + static_cast<int>(azar() % 400);
        for (int i = 0; i < n; ++i) {
            // The usual steps are well below one column, so several points share it; one step in
            // ten goes back by two columns.
            x += (azar() % 10 == 0) ? -2.0 : (azar() % 3 == 0 ? 0.25 : 0.05);
            double px = x, py = (azar() % 1000) / 10.0;
            if (azar() % 25 == 0)
                px = raros[azar() % 10];
            if (azar() % 25 == 0)
                py = raros[azar() % 10];
            // Even cases have a single colour. In odd ones about one point in thirty has colour 1,
            // so runs begin and end in the middle of columns.
            const double color = caso % 2 == 0 ? 0.0 : static_cast<double>(azar() % 30 == 0);
            entrada.push_back({px, py, color});
        }
        TDecimador uno(0, 100), trozos(0, 100);
        Alimentar(uno, entrada, 0);
        // The piece size is from 1 to 50 and never 0, which would make Alimentar add the points
        // one by one and compare that path with itself.
        Alimentar(trozos, entrada, 1 + azar() % 50);
        uno.Terminar();
        trozos.Terminar();
        SCOPED_TRACE(caso);
        // The sizes have to stop the test when they differ, because the loops index both results
        // with the size of the first.
        ASSERT_EQ(uno.Puntos().size(), trozos.Puntos().size());
        for (size_t k = 0; k < uno.Puntos().size(); ++k)
            EXPECT_EQ(std::memcmp(&uno.Puntos()[k], &trozos.Puntos()[k], sizeof(TPixelChart)), 0)
                << "punto " << k;
        ASSERT_EQ(uno.Tramos().size(), trozos.Tramos().size());
        for (size_t t = 0; t < uno.Tramos().size(); ++t) {
            EXPECT_EQ(uno.Tramos()[t].Inicio, trozos.Tramos()[t].Inicio);
            EXPECT_EQ(uno.Tramos()[t].Fin, trozos.Tramos()[t].Fin);
            EXPECT_EQ(uno.Tramos()[t].Color, trozos.Tramos()[t].Color);
        }
    }
}

TEST(UChartDatos, QuinientosMilPuntosQuedanEnPocosPorColumna)
{
    // 500000 points over 1000 columns are 500 in each. At most four may stay per column, and the
    // limit of 4 * 1002 leaves room for two columns more.
    TDecimador d(0, 999);
    for (int i = 0; i < 500000; ++i)
        d.Agregar(i * 1000.0 / 500000, std::sin(i * 0.37) * 300 + 350);
    d.Terminar();
    // The line has no holes and a single colour, so nothing may split it.
    ASSERT_EQ(d.Tramos().size(), 1u);
    EXPECT_LE(d.Puntos().size(), 4u * 1002);
    // Every column still reaches the lowest and highest value of its points.
    double bajo = 1e9, alto = -1e9;
    for (const TPixelChart& p : d.Puntos()) {
        bajo = std::min(bajo, p.Y);
        alto = std::max(alto, p.Y);
    }
    // The sine times 300 plus 350 moves between 50 and 650. Keeping, say, every hundredth point
    // would also meet the size limit, but could miss these peaks.
    EXPECT_NEAR(bajo, 50, 0.01);
    EXPECT_NEAR(alto, 650, 0.01);
}

TEST(UChartDatos, UnaSerieSeAdelgazaIgualPorResumenesQuePuntoAPunto)
{
    // Mappings like a paint's (falling and rising Y, one so coarse that near values share a
    // pixel, one that puts every Y on one row) over lines with flat runs, repeated values, -0,
    // holes, far values, steps back and points beyond the view; some series changed after
    // being filled. Compared bit for bit with Agregar on each point.
    struct TMapeo {
        const char* Nombre;
        // A pixel is the offset plus the scale times the value: Ox + Kx * X across and Oy + Ky * Y
        // down.
        double Ox, Kx, Oy, Ky;
    };
    // A negative Ky swaps lowest and highest between values and pixels. In the coarse mapping,
    // doubles near 5e6 are about 1e-9 apart, so values of Y that differ by 1 can give the same
    // pixel; a summary that chose its extremes by value could then keep a different point than
    // Agregar does.
    const TMapeo mapeos[] = {{"y hacia abajo", 5, 0.01, 400, -0.5},
                             {"y hacia arriba", -20, 0.002, 3, 2.25},
                             {"y gruesa", 0, 0.05, 5e6, 1e-10},
                             {"y en una fila", 1, 0.02, 77, 0}};
    uint32_t semilla = 11;
    auto azar = [&semilla] {
        semilla = semilla * 1664525u + 1013904223u;
        return semilla >> 8;
    };
    const double raros[] = {kNaN, kInf, -0.0, 0.0, 1e12, -1e12};
    for (int caso = 0; caso < 160; ++caso) {
        const TMapeo& m = mapeos[caso % 4];
        SCOPED_TRACE(std::string(m.Nombre) + ", caso " + std::to_string(caso));
        TPuntosSerie serie;
        // Filled and emptied first, so that anything Vaciar left of the old summaries would mix
        // with the new points.
        if (caso % 6 == 5) { // emptied after an earlier run
            for (int i = 0; i < 1000; ++i)
                serie.Agregar(i, -i);
            serie.Vaciar();
        }
        const size_t n = 1 + azar() % 9000;
        double x = -100, y = 0;
        for (size_t i = 0; i < n; ++i) {
            // X stands still or advances by up to 0.75, and about once in 200 points jumps back by
            // 50.
            x += azar() % 200 == 0 ? -50.0 : (azar() % 4) * 0.25;
            if (azar() % 8 != 0) // else the same Y again
                y = azar() % 5 == 0 ? std::round(y) : y + ((azar() % 2001) - 1000.0) * 1e-3;
            double px = x, py = caso % 8 == 3 ? y * 1e-9 : y;
            if (azar() % 500 == 0)
                px = raros[azar() % 6];
            if (azar() % 500 == 0)
                py = raros[azar() % 6];
            // A single coloured point halfway through: the series gets colours when part of it is
            // already stored without them.
            if (caso % 10 == 9 && i == n / 2)
                serie.AgregarConColor(px, py, 0, 0xFF00FF00);
            else
                serie.Agregar(px, py);
        }
        // The new Y of 1e6 is far from its neighbours, so a summary not renewed after the change
        // would miss a peak. The condition on n makes sure that the indices used here and below
        // exist.
        if (caso % 5 == 4 && n > 40)
            serie.CambiarPunto(n / 3, {x, 1e6, 0});
        // Removing point 7 shifts nearly the whole series, so summaries must follow the points to
        // their new places; the second removal shortens the end.
        if (caso % 7 == 6 && n > 40) {
            serie.QuitarPunto(7);
            serie.QuitarPunto(serie.Cuenta() - 1);
        }
        const auto pixel = [&m](double X, double Y) {
            return TPixelChart{m.Ox + m.Kx * X, m.Oy + m.Ky * Y};
        };
        TDecimador uno(0, 700), resumido(0, 700);
        // The reference: each stored point is mapped and added on its own. A series without
        // colours lends a null pointer, which counts as colour 0, the series' own.
        serie.ParaCadaBloque([&](const double* d, const uint32_t* c, size_t cuenta, size_t) {
            for (size_t j = 0; j < cuenta; ++j)
                uno.Agregar(pixel(d[2 * j], d[2 * j + 1]).X, pixel(d[2 * j], d[2 * j + 1]).Y,
                            c ? c[j] : 0);
        });
        // DecimarSerie gets the mapping as a function and applies it itself. Whatever it skips
        // with the help of summaries, its pixels and runs must equal those of the reference.
        DecimarSerie(serie, resumido, pixel);
        uno.Terminar();
        resumido.Terminar();
        ASSERT_EQ(uno.Puntos().size(), resumido.Puntos().size());
        // The byte comparison also tells -0 from 0, which == would accept as equal.
        for (size_t k = 0; k < uno.Puntos().size(); ++k)
            ASSERT_EQ(std::memcmp(&uno.Puntos()[k], &resumido.Puntos()[k], sizeof(TPixelChart)),
                      0)
                << "punto " << k << ": " << uno.Puntos()[k].X << "," << uno.Puntos()[k].Y
                << " / " << resumido.Puntos()[k].X << "," << resumido.Puntos()[k].Y;
        ASSERT_EQ(uno.Tramos().size(), resumido.Tramos().size());
        for (size_t t = 0; t < uno.Tramos().size(); ++t) {
            EXPECT_EQ(uno.Tramos()[t].Inicio, resumido.Tramos()[t].Inicio);
            EXPECT_EQ(uno.Tramos()[t].Fin, resumido.Tramos()[t].Fin);
            EXPECT_EQ(uno.Tramos()[t].Color, resumido.Tramos()[t].Color);
        }
    }
}
