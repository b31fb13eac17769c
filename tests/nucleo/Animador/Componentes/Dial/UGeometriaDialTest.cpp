/*
 * Checks the whole-number geometry a dial is drawn with: sines and cosines scaled by 256,
 * arctangent, square root, octants, arcs as lists of vertices, and polar coordinates. Angles are
 * whole degrees that grow counter-clockwise from the right, while in the arcs and polar points Y
 * grows downwards, so the upper half has Y below the centre's. The expected numbers pin the
 * rounding of each step, which shows on screen as a pixel more or less: a circle of radius r, for
 * example, reaches r - 1 pixels from its centre.
 */
#include "Animador/Componentes/Dial/UGeometriaDial.h"

#include "Comunes/UErrorProgramacion.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

// One row for the tests that map a number to a number. Valor has 64 bits because the square root
// is tried beyond 32 bits; the other tests narrow it back to int32_t.
struct CasoEntero {
    const char* Nombre;
    int64_t Valor;
    int32_t Esperado;
};

TEST(UGeometriaDial, SenosYCosenosSalenDeLaTablaPorCuadrante)
{
    // Results are scaled by 256: the cosine of 30 is 0.866 * 256 = 221.7, kept as 222. Angles
    // outside one turn wrap on both sides, so -30 equals 330, and 360000030, a million turns and
    // 30 degrees, equals 30.
    const struct {
        int32_t Angulo, Sin, Cos;
    } casos[] = {
        {0, 0, 256},           {30, 128, 222},    {90, 256, 0},    {150, 128, -222},
        {180, 0, -256},        {210, -128, -222}, {270, -256, 0},  {330, -128, 222},
        {360, 0, 256},         {-30, -128, 222},  {390, 128, 222}, {-720, 0, 256},
        {360000030, 128, 222},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Angulo);
        EXPECT_EQ(QSin(c.Angulo), c.Sin);
        EXPECT_EQ(QCos(c.Angulo), c.Cos);
    }
    // Every table entry is 256 sin rounded half to even, the whole circle round.
    for (int a = -360; a <= 720; ++a)
        ASSERT_EQ(QSin(a), std::lrint(256 * std::sin(a * std::numbers::pi / 180))) << a;
}

TEST(UGeometriaDial, ArcoTangenteEsElAnguloDeTangenteMasCercana)
{
    // The argument is the tangent times 256 and the answer the whole degree with the nearest
    // tangent. Tan 10 gives 45.1 and tan 11 gives 49.8, so 47 goes to 10 and 49 to 11. Results
    // stop at 89 on either side, and INT32_MIN is tried because it has no positive counterpart in
    // 32 bits.
    const CasoEntero casos[] = {
        {"1", 256, 45},
        {"-1", -256, -45},
        {"lejos", 100000, 89},
        {"cero", 0, 0},
        {"tan 10 es 45", 45, 10},
        {"entre 10 y 11", 47, 10},
        {"mas cerca de 11", 49, 11},
        {"minimo entero", INT32_MIN, -89},
    };
    for (const CasoEntero& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(QArcTan(int32_t(c.Valor)), c.Esperado);
    }
}

TEST(UGeometriaDial, RaizEsElMayorEnteroDeCuadradoMenor)
{
    // The root's square must be strictly smaller than the argument: 9 gives 2, since 3 * 3 is not
    // below 9, and 10 gives 3. Zero has no such integer and gives 0.
    const CasoEntero casos[] = {
        {"0", 0, 0},   {"1", 1, 0},     {"2", 2, 1},      {"9", 9, 2},
        {"10", 10, 3}, {"100", 100, 9}, {"101", 101, 10}, {"grande", 4000000000001LL, 2000000},
    };
    for (const CasoEntero& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(QSqrt(c.Valor), c.Esperado);
    }
    EXPECT_THROW(QSqrt(-1), TErrorProgramacion);
}

TEST(UGeometriaDial, OctantesYTraslados)
{
    // Each octant spans 45 degrees and owns its lower edge, so 44 is in octant 0 and 45 in 1.
    // Whole turns above zero are the exception: 360 and 720 count as the end of octant 7, while 0
    // opens octant 0.
    const CasoEntero octantes[] = {{"0", 0, 0},     {"44", 44, 0},   {"45", 45, 1},
                                   {"359", 359, 7}, {"360", 360, 7}, {"-1", -1, 7},
                                   {"405", 405, 1}, {"720", 720, 7}};
    for (const CasoEntero& c : octantes) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(AngleToOctant(int32_t(c.Valor)), c.Esperado);
    }
    // (1, 2) of octant 1 lands in each octant at the mirrored place.
    const TPunto esperados[] = {{2, 1},   {1, 2},   {-1, 2}, {-2, 1},
                                {-2, -1}, {-1, -2}, {1, -2}, {2, -1}};
    for (int32_t o = 0; o < 8; ++o) {
        int32_t x = 1, y = 2;
        TranslateCoords(o, x, y);
        EXPECT_EQ((TPunto{x, y}), esperados[o]) << o;
        // Checks the mirrored point by its real direction. Adding 360 before the remainder brings
        // the negative half of atan2 into 0..359: (-2, -1) is at -153 degrees, which becomes 207,
        // octant 4.
        EXPECT_EQ(AngleToOctant(
                      int32_t(std::lrint(std::atan2(y, x) * 180 / std::numbers::pi + 360)) % 360),
                  o);
    }
    int32_t x = 0, y = 0;
    EXPECT_THROW(TranslateCoords(8, x, y), TErrorProgramacion);
    EXPECT_THROW(TranslateCoords(-1, x, y), TErrorProgramacion);
}

TEST(UGeometriaDial, ArcoSuperiorHorarioVaDeIzquierdaADerechaPorArriba)
{
    for (const int32_t r : {2, 3, 10, 36, 49, 200}) {
        SCOPED_TRACE(r);
        const TPunto c{100, 50};
        std::vector<TPunto> puntos;
        // Start 180, end 0 and direction 0, which is clockwise. The capacity of 4 * r must be
        // enough for the whole arc, as the size check below expects every counted vertex to be
        // kept.
        const int32_t n = PolyArc(c, 180, 0, 0, 4 * r, puntos, r);
        ASSERT_GE(n, 2);
        ASSERT_EQ(puntos.size(), size_t(n));
        // With r = 36 and centre (100, 50), the arc goes from (65, 50) to (135, 50), and its
        // highest vertex is at Y 15.
        EXPECT_EQ(puntos.front(), (TPunto{c.X - r + 1, c.Y}));
        EXPECT_EQ(puntos.back(), (TPunto{c.X + r - 1, c.Y}));
        for (size_t i = 0; i < puntos.size(); ++i) {
            // Over the top: never below the centre, never outside the circle, left to right.
            EXPECT_LE(puntos[i].Y, c.Y) << i;
            EXPECT_LE(std::hypot(puntos[i].X - c.X, puntos[i].Y - c.Y), r) << i;
            if (i > 0) {
                EXPECT_GE(puntos[i].X, puntos[i - 1].X) << i;
            }
        }
        const auto cima = std::min_element(puntos.begin(), puntos.end(),
                                           [](TPunto a, TPunto b) { return a.Y < b.Y; });
        EXPECT_EQ(cima->Y, c.Y - r + 1);
    }
}

TEST(UGeometriaDial, ArcoAntihorarioYSusLimites)
{
    const TPunto c{0, 0};
    std::vector<TPunto> puntos;
    // 0 to 180 counter-clockwise is the same upper half, right to left.
    const int32_t n = PolyArc(c, 0, 180, 1, 1000, puntos, 36);
    ASSERT_GE(n, 2);
    EXPECT_EQ(puntos.front(), (TPunto{35, 0}));
    EXPECT_EQ(puntos.back(), (TPunto{-35, 0}));
    for (size_t i = 1; i < puntos.size(); ++i)
        EXPECT_LE(puntos[i].X, puntos[i - 1].X) << i;

    // Vertices past the capacity are counted, not kept.
    std::vector<TPunto> pocos;
    EXPECT_EQ(PolyArc(c, 0, 180, 1, 3, pocos, 36), n);
    EXPECT_EQ(pocos, std::vector<TPunto>(puntos.begin(), puntos.begin() + 3));

    // Start and end in one octant: the short way, ending there.
    const int32_t corto = PolyArc(c, 10, 40, 1, 1000, puntos, 36);
    ASSERT_GE(corto, 2);
    // Going the long way round from 10 to 40 would pass through the left and lower sides, so a
    // single vertex there fails.
    for (const TPunto& p : puntos) {
        EXPECT_GT(p.X, 0);
        EXPECT_LE(p.Y, 0);
    }
    // No circle, no vertices.
    EXPECT_EQ(PolyArc(c, 0, 180, 1, 100, puntos, 0), 0);
    EXPECT_TRUE(puntos.empty());
}

TEST(UGeometriaDial, PolarDeCartesianasSeAjustaAlCirculo)
{
    TPolar p;
    p.SetX(0);
    p.SetY(-10); // straight up on the screen
    EXPECT_EQ(p.Angle(), 90);
    // The radius follows the strict square root above: the root of 100 is 9, so the point set at
    // distance 10 reads back at distance 9.
    EXPECT_EQ(p.Radius(), 9);
    EXPECT_EQ(p.X(), 0);
    EXPECT_EQ(p.Y(), -9);

    // Angles are not all brought into 0..359. Below and to the right they stay negative, so (1,
    // 10) gives -84, while its mirror image (-1, 10) gives 180 + 84 = 264.
    const struct {
        int32_t X, Y, Angulo;
    } casos[] = {
        {10, 0, 0}, {0, 10, 270}, {-10, 0, 180}, {1, 10, -84}, {-1, 10, 264}, {10, -10, 45},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        TPolar q;
        q.SetX(c.X);
        q.SetY(c.Y);
        EXPECT_EQ(q.Angle(), c.Angulo);
    }

    TPolar r;
    r.SetAngle(30);
    r.SetRadius(100);
    EXPECT_EQ(r.X(), 86);  // 222 * 100 >> 8
    EXPECT_EQ(r.Y(), -50); // -128 * 100 >> 8
    // Changing the angle keeps the radius of 100. X is -222 * 100 = -22200, and shifting by 8
    // takes -86.7 down to -87, whereas the positive case above went down to 86.
    r.SetAngle(210);
    EXPECT_EQ(r.X(), -87); // arithmetic shift rounds down
    EXPECT_EQ(r.Y(), 50);
}

} // namespace
