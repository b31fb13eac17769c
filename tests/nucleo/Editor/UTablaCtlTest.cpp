/*
 * Checks the text form of a table, such as "INTLINEAL(1,0,0.5,2,3.5,4)", and the curve previewed
 * from it. The arguments are the extrapolation, the first X, the step and then the Y cells;
 * LeerTextoTabla splits them into a TTextoTabla and EscribirTextoTabla joins them again. Cells
 * remain text until ValoresCeldasY turns them into numbers. The preview tests load the same
 * numbers into the engine's TDataTabla and compare PuntosVistaTabla with the engine's
 * interpolation, so the drawing and the calculation cannot drift apart.
 */
#include "Editor/UTablaCtl.h"

#include "Comunes/UElementosDinamicos.h"
#include "Motor/UOperacionTablas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TDataTabla TablaMotor(const std::vector<double>& Y, double XMin, double Paso, int8_t Metodo,
                      bool ConSpline)
{
    TDataTabla t;
    for (double v : Y)
        t.Add(v);
    t.ValIni = XMin;
    t.DeltaData = Paso;
    t.MetExtrapol = Metodo;
    // The coefficients are worked out from the values and step already in the table, so this has
    // to come last.
    if (ConSpline)
        t.SetCoefSpline();
    return t;
}

std::string Escribir(const TTextoTabla& t)
{
    // The four optionals are read unchecked, so callers first assert Completo. That is not enough
    // for an unknown name: "TABLA(1,0,1,2)" is complete but has no Interpolacion.
    return EscribirTextoTabla(*t.Interpolacion, *t.Extrapolacion, *t.XMin, *t.Paso, t.Y);
}

}  // namespace

TEST(UTablaCtl, UnTextoLeidoSeEscribeIgual)
{
    // The first X and the step become numbers and are formatted again, so here they are already in
    // the writer's form: 1E-6 but 0.00001, 1E15 but 100000000000000. Cells are never converted,
    // which is why "+3", " 4 " and "-0" survive.
    const char* textos[] = {
        "INTLINEAL(1,0,0.5,2,3.5,4)",
        "INTPASO(2,10,5,1,2,3)",
        "INTSPLINE(0,0,1,4,5)",
        "INTLINEAL(0,-1.5,0.1,1e-5,2)",  // a cell keeps the way it was typed
        "INTLINEAL(1,0,1E-6,+3, 4 ,-0)",
        "INTPASO(0,100000000000000,1E15,7)",
        "INTSPLINE(2,0.00001,0.333333333333333,1.5E300,-2)",
    };
    for (const char* texto : textos) {
        SCOPED_TRACE(texto);
        const TTextoTabla t = LeerTextoTabla(texto);
        ASSERT_TRUE(t.Completo);
        EXPECT_EQ(Escribir(t), texto);
    }
}

TEST(UTablaCtl, LeeElNombreEnCualquierCajaYLoEscribeEnMayusculas)
{
    const TTextoTabla t = LeerTextoTabla("intspline(0,0,1,4,5)");
    ASSERT_TRUE(t.Completo);
    EXPECT_EQ(t.Interpolacion, mi_Spline);
    EXPECT_EQ(Escribir(t), "INTSPLINE(0,0,1,4,5)");

    const TTextoTabla p = LeerTextoTabla("IntPaso(2,10,5,1,2,3)");
    EXPECT_EQ(p.Interpolacion, mi_Step);
    EXPECT_EQ(p.Extrapolacion, 2);
    EXPECT_EQ(p.XMin, 10);
    EXPECT_EQ(p.Paso, 5);
    EXPECT_EQ(p.Y, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(UTablaCtl, UnTextoQueFallaGuardaLoLeidoHastaElFallo)
{
    struct Caso {
        const char* Texto;
        bool ConNombre;
        bool ConExtrapolacion;
        bool ConXMin;
        bool ConPaso;
        std::vector<std::string> Y;
        bool Completo;
    };
    // A value is kept only if the right separator follows it. "(0,0,1)" therefore has no step, as
    // a comma must come after it, and "2,3" without the closing parenthesis loses the 3. The
    // extrapolation must be the whole number 0, 1 or 2; otherwise nothing after it is read. One
    // blank after the parenthesis is enough to make the text incomplete, though both cells are
    // kept.
    const Caso casos[] = {
        {"", false, false, false, false, {}, false},
        {"5", false, false, false, false, {}, false},
        {"INTLINEAL(0,0,1,2,3) ", true, true, true, true, {"2", "3"}, false},
        {"INTLINEAL(0,0,1,2,3", true, true, true, true, {"2"}, false},
        {"INTLINEAL(0,0,1,2)3)", true, true, true, true, {"2"}, false},
        {"INTLINEAL(0,0,1,2,x)", true, true, true, true, {"2"}, false},
        {"INTLINEAL(0,0,1,)", true, true, true, true, {}, false},
        {"INTLINEAL(0,0,1)", true, true, true, false, {}, false},
        {"INTLINEAL(0,0,1,2;3)", true, true, true, true, {}, false},
        {"INTLINEAL(0,a,1,2)", true, true, false, false, {}, false},
        {"INTLINEAL(3,0,1,2)", true, false, false, false, {}, false},  // no such extrapolation
        {"INTLINEAL(-1,0,1,2)", true, false, false, false, {}, false},
        {"INTLINEAL(1.5,0,1,2)", true, false, false, false, {}, false},
        {"TABLA(1,0,1,2)", false, true, true, true, {"2"}, true},  // the choice stays as it was
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        const TTextoTabla t = LeerTextoTabla(c.Texto);
        EXPECT_EQ(t.Interpolacion.has_value(), c.ConNombre);
        EXPECT_EQ(t.Extrapolacion.has_value(), c.ConExtrapolacion);
        EXPECT_EQ(t.XMin.has_value(), c.ConXMin);
        EXPECT_EQ(t.Paso.has_value(), c.ConPaso);
        EXPECT_EQ(t.Y, c.Y);
        EXPECT_EQ(t.Completo, c.Completo);
    }
}

TEST(UTablaCtl, EscribeLasCeldasHastaLaPrimeraEnBlancoYLosEjesEnFormatoDeFormula)
{
    // In doubles 0.1 + 0.2 is 0.30000000000000004, which the formula format rounds to 0.3. The
    // blank third cell ends the list, so the "4" behind it is dropped.
    EXPECT_EQ(EscribirTextoTabla(mi_Lineal, 1, 0.1 + 0.2, 1e-6, {"1", "2", "  ", "4"}),
              "INTLINEAL(1,0.3,1E-6,1,2)");
    EXPECT_EQ(EscribirTextoTabla(mi_Step, 0, -2, 0.5, {"7", ""}), "INTPASO(0,-2,0.5,7)");
    EXPECT_EQ(EscribirTextoTabla(mi_Spline, 2, 0, 1, {"1e-5"}), "INTSPLINE(2,0,1,1e-5)");
}

TEST(UTablaCtl, LasXDeLaRejillaEnFormatoCorto)
{
    // Row i stands at XMin + i * Paso, here 10 + 2 * 5 = 20. The short format keeps seven
    // significant digits, so 1 + 1/3 gives "1.333333".
    EXPECT_EQ(TextoXTabla(10, 5, 2), "20");
    EXPECT_EQ(TextoXTabla(0, 0.1, 3), "0.3");
    EXPECT_EQ(TextoXTabla(0, 1e7, 3), "3E7");
    EXPECT_EQ(TextoXTabla(1, 1.0 / 3, 1), "1.333333");
}

TEST(UTablaCtl, ValoresDeLasCeldas)
{
    using V = std::vector<double>;
    EXPECT_EQ(ValoresCeldasY({"1", "2.5", ""}), V({1, 2.5}));
    EXPECT_EQ(ValoresCeldasY({"1", "2.5", "3"}), V({1, 2.5, 3}));
    // An empty vector is still a result: no cell filled is valid, unlike the two cases below.
    EXPECT_EQ(ValoresCeldasY({" "}), V{});
    // A blank cell may only end the column. One with a value after it gives no result at all, and
    // neither does "1,5", since the comma is no decimal sign.
    EXPECT_FALSE(ValoresCeldasY({"1", "", "3"}));
    EXPECT_FALSE(ValoresCeldasY({"1,5"}));
}

TEST(UTablaCtl, LaVistaLinealSigueALaTablaDelMotor)
{
    const std::vector<double> y = {2, 3.5, 4, -1};
    const auto puntos = PuntosVistaTabla(mi_Lineal, 0, 0.5, y);
    ASSERT_EQ(puntos.size(), y.size());
    const TDataTabla tabla = TablaMotor(y, 0, 0.5, 1, false);
    for (size_t i = 0; i < puntos.size(); ++i) {
        EXPECT_DOUBLE_EQ(puntos[i].Y, InterpolarLineal(tabla, puntos[i].X));
        if (i + 1 < puntos.size()) {
            // The chart joins the points by straight lines: the middle of each is the table's.
            const double xm = (puntos[i].X + puntos[i + 1].X) / 2;
            // Between (0, 2) and (0.5, 3.5), for example, the middle is (0.25, 2.75).
            EXPECT_DOUBLE_EQ((puntos[i].Y + puntos[i + 1].Y) / 2, InterpolarLineal(tabla, xm));
        }
    }
}

TEST(UTablaCtl, LaVistaEnPasosSigueALaTablaDelMotor)
{
    const std::vector<double> y = {1, 3, 2};
    const auto puntos = PuntosVistaTabla(mi_Step, 0, 1, y);
    // Oculto hides the segment that arrives at the point, here the vertical jump at X = 1. The
    // last value, 2, does not appear because no interval starts at it.
    const std::vector<TPuntoVistaTabla> esperados = {
        {0, 1, true}, {1, 1, false}, {1, 3, true}, {2, 3, false}};
    EXPECT_EQ(puntos, esperados);

    const TDataTabla tabla = TablaMotor(y, 0, 1, 2, false);
    // Starts at 1 because a segment needs the point before it.
    for (size_t i = 1; i < puntos.size(); ++i) {
        if (puntos[i].Oculto)
            continue;
        // A visible segment is a step: flat, at the value the table holds along it.
        EXPECT_EQ(puntos[i - 1].Y, puntos[i].Y);
        EXPECT_EQ(InterpolarPaso(tabla, puntos[i - 1].X), puntos[i].Y);
        EXPECT_EQ(InterpolarPaso(tabla, (puntos[i - 1].X + puntos[i].X) / 2), puntos[i].Y);
    }
    // A single value spans no interval, so there is no step to draw.
    EXPECT_TRUE(PuntosVistaTabla(mi_Step, 0, 1, {5}).empty());
}

TEST(UTablaCtl, LaVistaSplineSigueALaTablaDelMotor)
{
    const std::vector<double> y = {0, 2, 1, 3};
    const auto puntos = PuntosVistaTabla(mi_Spline, 0, 1, y);
    // Ten points for each of the three intervals, plus the final one.
    ASSERT_EQ(puntos.size(), 31u);
    const TDataTabla tabla = TablaMotor(y, 0, 1, 2, true);
    for (size_t k = 0; k < puntos.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(puntos[k].X, k / 10.0, 1e-12);
        EXPECT_NEAR(puntos[k].Y, InterpolarSpline(tabla, puntos[k].X), 1e-12);
        EXPECT_FALSE(puntos[k].Oculto);
    }
    // Compared exactly, without the tolerance used above: the curve has to end on the last value
    // itself.
    EXPECT_EQ(puntos.back(), (TPuntoVistaTabla{3, 3, false}));

    // A step of 0 gives no spline; the preview still ends, showing the points.
    const auto sinPaso = PuntosVistaTabla(mi_Spline, 4, 0, y);
    ASSERT_EQ(sinPaso.size(), y.size());
    // With no step, every point falls on the first X, 4, and keeps its own Y.
    EXPECT_EQ(sinPaso[1], (TPuntoVistaTabla{4, 2, false}));
    EXPECT_EQ(PuntosVistaTabla(mi_Spline, 0, 1, {7}), (std::vector<TPuntoVistaTabla>{{0, 7}}));
    EXPECT_TRUE(PuntosVistaTabla(mi_Lineal, 0, 1, {}).empty());
}

TEST(UTablaCtl, FilaQueMueveElArrastre)
{
    const std::vector<double> y = {1, 5, 3};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        double X, Y, XMin, Paso;
        int32_t Fila;
    };
    // With a step, the nearest row wins: 0.74 / 0.5 is 1.48, row 1, and 0.76 / 0.5 is 1.52, row 2.
    // Positions outside are clamped to the first or last row, and NaN gives row 0. With a step of
    // 0 all rows share one X, so the nearest Y decides: 4.9 is closest to 5, row 1.
    const Caso casos[] = {
        {0.74, 0, 0, 0.5, 1}, {0.76, 0, 0, 0.5, 2}, {-5, 0, 0, 0.5, 0}, {100, 0, 0, 0.5, 2},
        {nan, 0, 0, 0.5, 0},  {7, 4.9, 7, 0, 1},    {7, -9, 7, 0, 0},   {7, 3.2, 7, 0, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.X << " " << c.Y << " paso " << c.Paso);
        EXPECT_EQ(FilaArrastreTabla(c.X, c.Y, c.XMin, c.Paso, y), c.Fila);
    }
    // Without rows there is nothing to drag, and -1 says so.
    EXPECT_EQ(FilaArrastreTabla(0, 0, 0, 1, {}), -1);
}
