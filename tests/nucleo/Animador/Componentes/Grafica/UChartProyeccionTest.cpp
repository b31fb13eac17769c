/*
 * Exercises the projection that takes a point of the unit box (u, v, w) to pixels and a depth. A
 * projection is built oblique or rotated, then fitted into a rectangle; Aplicar maps forward and
 * Invertir goes back from a pixel to u and v on a known w plane. Pixel Y grows downwards and a
 * larger depth lies farther away.
 */
#include "Animador/Componentes/Grafica/UChartProyeccion.h"

#include <gtest/gtest.h>

TEST(UChartProyeccion, LaVistaOblicuaDejaElFrenteDerechoYElFondoArribaALaDerecha)
{
    // The rectangle starts at (10, 20) and measures 500 x 400, so the drawing reaches x = 510 and
    // y = 420.
    const TProyeccion p = AjustarProyeccion(ProyeccionOblicua(400, 300, 100), 10, 20, 500, 400);
    const TPixelChart a = p.Aplicar(0, 0, 0), b = p.Aplicar(1, 1, 0);
    EXPECT_DOUBLE_EQ(a.X, 10); // the front face's bottom-left corner
    EXPECT_DOUBLE_EQ(b.Y, p.Aplicar(0, 1, 0).Y);
    EXPECT_DOUBLE_EQ(a.X, p.Aplicar(0, 1, 0).X);
    EXPECT_DOUBLE_EQ(a.Y, 420);
    const TPixelChart f = p.Aplicar(1, 1, 1); // the far top-right corner
    EXPECT_NEAR(f.X, 510, 1e-9);
    EXPECT_NEAR(f.Y, 20, 1e-9);
    EXPECT_GT(p.Profundidad(0, 0, 1), p.Profundidad(1, 1, 0));
}

TEST(UChartProyeccion, InvertirDevuelveElPuntoDelPlano)
{
    for (const TProyeccion& p : {AjustarProyeccion(ProyeccionOblicua(400, 300, 60), 0, 0, 400, 300),
                                 ProyeccionRotada(400, 300, 90, 35, 20)}) {
        for (const double w : {0.0, 0.5, 1.0}) {
            double u, v;
            // A pixel matches a whole line through the box, so w must be given. u and v hold
            // nothing until this returns true.
            ASSERT_TRUE(p.Invertir(p.Aplicar(0.25, 0.75, w), w, u, v));
            EXPECT_NEAR(u, 0.25, 1e-12);
            EXPECT_NEAR(v, 0.75, 1e-12);
        }
    }
    double u, v;
    EXPECT_FALSE(ProyeccionRotada(400, 300, 90, 90, 0).Invertir({1, 1}, 0, u, v)); // edge-on
}

TEST(UChartProyeccion, LasParedesQuedanDetrasEnTodoElGiroPermitido)
{
    for (double r = kRotacionMinima; r <= kRotacionMaxima; r += 11) {
        for (double e = kElevacionMinima; e <= kElevacionMaxima; e += 11) {
            SCOPED_TRACE(testing::Message() << r << " " << e);
            // Equality is allowed below because a wall seen edge-on is as deep as its opposite.
            const TProyeccion p = ProyeccionRotada(400, 300, 120, r, e);
            // Each wall's centre is at least as deep as the centre of the face opposite it.
            EXPECT_GE(p.Profundidad(0, 0.5, 0.5), p.Profundidad(1, 0.5, 0.5)); // left
            EXPECT_GE(p.Profundidad(0.5, 0, 0.5), p.Profundidad(0.5, 1, 0.5)); // bottom
            EXPECT_GE(p.Profundidad(0.5, 0.5, 1), p.Profundidad(0.5, 0.5, 0)); // back
            // And the fitted box stays inside the rectangle.
            const TProyeccion q = AjustarProyeccionUniforme(p, 0, 0, 200, 100);
            for (int i = 0; i < 8; ++i) {
                // The bits of i pick the corner: i = 5 gives (1, 0, 1).
                const TPixelChart c = q.Aplicar(i & 1, (i >> 1) & 1, (i >> 2) & 1);
                EXPECT_GE(c.X, -1e-9);
                EXPECT_LE(c.X, 200 + 1e-9);
                EXPECT_GE(c.Y, -1e-9);
                EXPECT_LE(c.Y, 100 + 1e-9);
            }
        }
    }
}
