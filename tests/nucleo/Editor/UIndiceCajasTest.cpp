/*
 * Compares a grid index of boxes with a plain scan over the same boxes. TIndiceCajas files a list
 * with Construir and answers by rectangle with Buscar and by point with BuscarPunto; QueCortan and
 * QueTienen give the expected answers. The same queries run on new indexes of several cell sizes
 * and on one index that is filed again after changes, since that one must not keep traces of
 * earlier boxes.
 */
#include "Editor/UIndiceCajas.h"
#include "Editor/UPropiedadesGraficas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Gives indices in rising order, each once. As whole vectors are compared, the index must answer
// in that order too, without repeating a box that spans several cells.
std::vector<int32_t> QueCortan(const std::vector<TRectangulo>& Cajas, const TRectangulo& R)
{
    std::vector<int32_t> r;
    for (int32_t i = 0; i < int32_t(Cajas.size()); ++i)
        if (IntersectanRectangulos(Cajas[size_t(i)], R))
            r.push_back(i);
    return r;
}

// Normalizes each box first, so one with swapped corners, such as {500, 10, 100, 200}, still holds
// the points between them.
std::vector<int32_t> QueTienen(const std::vector<TRectangulo>& Cajas, int32_t X, int32_t Y)
{
    std::vector<int32_t> r;
    for (int32_t i = 0; i < int32_t(Cajas.size()); ++i)
        if (PuntoEnRectangulo(NormalizarRect(Cajas[size_t(i)]), X, Y))
            r.push_back(i);
    return r;
}

} // namespace

TEST(UIndiceCajas, ResponderComoRecorrerTodasLasCajas)
{
    // Boxes on cell edges, across many cells, with their corners swapped, left of and above
    // the origin, empty, and one far away that stretches the grid.
    std::vector<TRectangulo> cajas = {
        {0, 0, 64, 64},       {63, 63, 65, 65},         {-300, -20, -10, 40},
        {500, 10, 100, 200},  {50, 50, 50, 90},         {70, 70, 70, 70},
        {-5, 300, 2000, 310}, {1000, 1000, 1001, 1001}, {200000, 5, 200010, 15},
    };
    // The fixed seed makes a failure repeatable on the same library. Braced lists are evaluated
    // from left to right, so the order of the draws is defined as well.
    std::mt19937 azar(7);
    std::uniform_int_distribution<int32_t> lugar(-400, 3000), lado(0, 300);
    for (int i = 0; i < 400; ++i) {
        const int32_t x = lugar(azar), y = lugar(azar);
        cajas.push_back({x, y, x + lado(azar), y + lado(azar)});
    }
    // Captures by reference: it reads cajas as it is at each call, and draws new random queries
    // every time because it shares azar.
    auto comparar = [&](const TIndiceCajas& Indice) {
        const TRectangulo consultas[] = {
            {0, 0, 64, 64},         {64, 64, 65, 65},         {-1000, -1000, 5000, 5000},
            {65, 65, 64, 64},       {10, 10, 10, 400},        {-300, -20, -299, -19},
            {199990, 0, 200001, 6}, {4000, 4000, 4100, 4100},
        };
        for (const TRectangulo& r : consultas) {
            std::vector<int32_t> encontrados;
            Indice.Buscar(r, encontrados);
            EXPECT_EQ(encontrados, QueCortan(cajas, r)) << r.Left << "," << r.Top;
        }
        for (int i = 0; i < 300; ++i) {
            const int32_t x = lugar(azar), y = lugar(azar);
            const TRectangulo r{x, y, x + lado(azar) * 3, y + lado(azar)};
            std::vector<int32_t> encontrados;
            Indice.Buscar(r, encontrados);
            // ASSERT leaves just this lambda, not the test, so the caller goes on with its next
            // step.
            ASSERT_EQ(encontrados, QueCortan(cajas, r)) << x << "," << y;
            encontrados.clear();
            Indice.BuscarPunto(x, y, encontrados);
            ASSERT_EQ(encontrados, QueTienen(cajas, x, y)) << x << "," << y;
        }
    };
    for (const int32_t celda : {16, 64, 1000}) {
        SCOPED_TRACE(celda);
        TIndiceCajas indice(celda);
        indice.Construir(cajas);
        comparar(indice);
        // A box's last pixel is inside it, the one after is not.
        std::vector<int32_t> borde;
        indice.BuscarPunto(64, 64, borde);
        EXPECT_EQ(borde, QueTienen(cajas, 64, 64));
        // Counted by index because random boxes may hold the point too. Box 0 ends at 64 and
        // leaves it out; box 1 runs from 63 to 65 and has it.
        EXPECT_EQ(std::count(borde.begin(), borde.end(), 0), 0);
        EXPECT_EQ(std::count(borde.begin(), borde.end(), 1), 1);
    }
    // Filed again after changes: a few boxes moved (one far out, one emptied, one grown over
    // the whole area), twice; then most of them.
    TIndiceCajas indice(64);
    indice.Construir(cajas);
    const std::vector<TRectangulo> original = cajas;
    for (const size_t cambiadas : {size_t(3), size_t(8), cajas.size()}) {
        SCOPED_TRACE(cambiadas);
        for (size_t i = 0; i < cambiadas; ++i) {
            // There are 409 boxes, which share no factor with 37, so k does not repeat within a
            // round. With 3 changes it takes 3, 40 and 77; in the last round it reaches every box.
            const size_t k = (i * 37 + cambiadas) % cajas.size();
            const int32_t x = lugar(azar), y = lugar(azar);
            cajas[k] = i % 4 == 0   ? TRectangulo{x, y, x, y + 9}
                       : i % 4 == 1 ? TRectangulo{-50000, y, -49990, y + 5}
                       : i % 4 == 2 ? TRectangulo{-500, -500, 4000, 4000}
                                    : TRectangulo{x, y, x + lado(azar), y + lado(azar)};
        }
        indice.Construir(cajas);
        comparar(indice);
        // The first two rounds did not touch box 0, so they file an identical list again; in the
        // last one a single box changes back.
        cajas[0] = original[0];
        indice.Construir(cajas);
        comparar(indice);
    }
    // Rebuilt with fewer boxes, nothing of the former ones is found; with none, nothing.
    indice.Construir({{10, 10, 20, 20}});
    std::vector<int32_t> encontrados;
    indice.Buscar({-1000, -1000, 5000, 5000}, encontrados);
    EXPECT_EQ(encontrados, std::vector<int32_t>{0});
    indice.Construir({});
    encontrados.clear();
    indice.Buscar({-1000, -1000, 5000, 5000}, encontrados);
    EXPECT_TRUE(encontrados.empty());
}
