/*
 * Checks which pixels belong to rectangles, ellipses, rounded rectangles and polygons, and that
 * the bounding box encloses the shape. A table pairs regions with points just inside and just
 * outside their edges. Left and top edges count as inside, right and bottom ones as outside, so a
 * region from 0 to 10 covers pixels 0 to 9.
 */
#include "Editor/URegion.h"

#include <gtest/gtest.h>

TEST(URegion, PertenenciaEnLosBordesDeCadaForma)
{
    struct Punto {
        int32_t X, Y;
        bool Dentro;
    };
    struct Caso {
        const char* Nombre;
        TRegion Region;
        std::vector<Punto> Puntos;
    };
    // Taking pixel centres in the 31-wide ellipse, (5, 5) lies 10 off the centre on both axes: 200
    // against a squared radius of 240.25, inside. For (4, 4) it is 242, outside. The star needs
    // the winding rule, as even-odd would leave its centre empty. Empty polygons and flat ellipses
    // contain nothing.
    const Caso casos[] = {
        {"rectangulo",
         TRegion::Rectangulo({0, 0, 10, 5}),
         {{0, 0, true}, {9, 4, true}, {10, 0, false}, {0, 5, false}, {-1, 0, false}}},
        {"rectangulo al reves", TRegion::Rectangulo({10, 5, 0, 0}), {{0, 0, true}, {10, 5, false}}},
        {"elipse",
         TRegion::Elipse({0, 0, 31, 31}),
         {{15, 0, true},
          {15, -1, false},
          {0, 15, true},
          {30, 15, true},
          {31, 15, false},
          {15, 30, true},
          {15, 31, false},
          {0, 0, false},
          {4, 4, false},
          {5, 5, true}}},
        {"elipse de un parametro",  // the middle third of a 39 x 15 icon
         TRegion::Elipse({13, 1, 26, 14}),
         {{19, 7, true}, {12, 7, false}, {13, 7, true}, {25, 7, true}, {26, 7, false}, {19, 0, false}}},
        {"rectangulo redondeado",
         TRegion::RectanguloRedondeado({0, 0, 40, 30}, 20, 20),
         {{0, 0, false},
          {0, 15, true},
          {20, 0, true},
          {39, 29, false},
          {39, 15, true},
          {40, 15, false},
          {2, 2, false},
          {3, 3, true}}},
        {"rombo",
         TRegion::Poligono({{13, 0}, {0, 13}, {13, 26}, {26, 13}}),
         {{13, 13, true}, {1, 1, false}, {24, 13, true}, {26, 13, false}, {13, 24, true}}},
        {"estrella por vueltas",  // the centre is turned around twice: inside
         TRegion::Poligono({{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}}),
         {{50, 45, true}, {50, 5, true}, {5, 5, false}}},
        {"poligono vacio", TRegion::Poligono({}), {{0, 0, false}}},
        {"elipse sin alto", TRegion::Elipse({0, 0, 10, 0}), {{5, 0, false}}},
    };
    for (const Caso& c : casos) {
        for (const Punto& p : c.Puntos) {
            SCOPED_TRACE(std::string(c.Nombre) + " " + std::to_string(p.X) + "," +
                         std::to_string(p.Y));
            EXPECT_EQ(c.Region.contains(p.X, p.Y), p.Dentro);
        }
    }
}

TEST(URegion, LaCajaContieneCadaPixel)
{
    const TRegion rombo = TRegion::Poligono({{13, 0}, {0, 13}, {13, 26}, {26, 13}});
    EXPECT_EQ(rombo.Caja(), (TRectangulo{0, 0, 26, 26}));
    // Scans past the box on all four sides, so a pixel accepted outside it would be caught.
    for (int32_t y = -2; y < 30; ++y)
        for (int32_t x = -2; x < 30; ++x)
            if (rombo.contains(x, y)) {
                EXPECT_GE(x, 0);
                EXPECT_LT(x, 26);
                EXPECT_GE(y, 0);
                EXPECT_LT(y, 26);
            }
}
