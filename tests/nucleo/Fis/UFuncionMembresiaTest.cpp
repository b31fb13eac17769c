/*
 * Checks membership functions from the outside in: the degree each type gives at chosen points,
 * then the domain, reference point and segment formulas behind it. A TFuncionMembresia turns its
 * type and parameters into TFuncion segments, each with a formula text and a TDominio that limits
 * where it applies. Degenerate or miscounted parameters are covered too, some of which only mark a
 * segment while others raise a numbered error. The rest covers the helpers underneath: text
 * substitution, expression evaluation, reading typed lists and intersecting intervals.
 */
#include "Fis/UFuncionMembresia.h"

#include "ApoyoFis.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct CasoGrado {
    const char* Nombre;
    TTipoFuncionMembresia Tipo;
    ArrayOfExtended Parametros;
    std::vector<std::pair<double, double>> Puntos;  // input, degree
};

// Worked values: the S curve over [0,100] gives 2*0.25^2 = 0.125 at 25 and 1-0.125 = 0.875 at 75.
// Pi takes a width and a centre, so {20,50} rises from 30 to 50 and falls to 70; at 35 it is a
// quarter of the way up, again 0.125. The singleton gives 1 at every point tried, however far from
// its parameter.
const CasoGrado kGrados[] = {
    {"triángulo", TTipoFuncionMembresia::Triangular, {25, 50, 75},
     {{25, 0}, {37.5, 0.5}, {50, 1}, {62.5, 0.5}, {75, 0}, {0, 0}, {100, 0}}},
    {"trapecio", TTipoFuncionMembresia::Trapezoidal, {-25, 0, 25, 50},
     {{-30, 0}, {-12.5, 0.5}, {0, 1}, {10, 1}, {25, 1}, {37.5, 0.5}, {50, 0}}},
    {"singleton", TTipoFuncionMembresia::Singleton, {40}, {{40, 1}, {-1e9, 1}, {1e9, 1}}},
    {"S", TTipoFuncionMembresia::Tipo_S, {0, 100},
     {{0, 0}, {25, 0.125}, {50, 0.5}, {75, 0.875}, {100, 1}, {200, 1}}},
    {"Z", TTipoFuncionMembresia::Tipo_S_Inv, {0, 100},
     {{0, 1}, {25, 0.875}, {50, 0.5}, {75, 0.125}, {100, 0}}},
    {"Pi", TTipoFuncionMembresia::Tipo_Pi, {20, 50},
     {{30, 0}, {35, 0.125}, {40, 0.5}, {50, 1}, {60, 0.5}, {70, 0}, {0, 0}}},
    // Equal parameters: the rising segment divides by zero and yields nothing; the falling one
    // gives 1 at the shared point.
    {"triángulo [10,10,20]", TTipoFuncionMembresia::Triangular, {10, 10, 20},
     {{10, 1}, {15, 0.5}, {20, 0}}},
    {"triángulo [10,20,20]", TTipoFuncionMembresia::Triangular, {10, 20, 20},
     {{10, 0}, {15, 0.5}, {20, 1}}},
};

TEST(UFuncionMembresia, GradoEnLosPuntosDeCadaTipo)
{
    for (const CasoGrado& c : kGrados) {
        SCOPED_TRACE(c.Nombre);
        // The result of CrearFuncion is discarded because a row such as [10,10,20] makes it return
        // false, yet the function can still be evaluated and its degrees are what counts here.
        TFuncionMembresia f;
        (void)f.CrearFuncion(c.Tipo, c.Parametros);
        for (const auto& [x, grado] : c.Puntos)
            EXPECT_NEAR(f.evaluarFuncion(x), grado, 1e-12) << "en " << x;
    }
}

TEST(UFuncionMembresia, DominioYPuntoDeReferenciaSonLosDelTipo)
{
    TFuncionMembresia pi;
    EXPECT_TRUE(pi.CrearFuncion(TTipoFuncionMembresia::Tipo_Pi, {20, 50}));
    EXPECT_EQ(pi.TipoFuncionMembresia(), TTipoFuncionMembresia::Tipo_Pi);
    // Centre minus and plus width: 50-20 = 30 and 50+20 = 70. The reference point is the centre
    // itself.
    EXPECT_EQ(pi.dominio().LimiteInferior(), 30);
    EXPECT_EQ(pi.dominio().LimiteSuperior(), 70);
    EXPECT_EQ(pi.PuntoDeReferencia(), 50);
    EXPECT_EQ(pi.Funciones().size(), 4u);
    EXPECT_EQ(pi.getNombre(), "Tipo_Pi");

    TFuncionMembresia trapecio;
    EXPECT_TRUE(trapecio.CrearFuncion(TTipoFuncionMembresia::Trapezoidal, {-25, 0, 25, 50}));
    // The middle of the flat top, (0+25)/2, which for these numbers is also the middle of the
    // support, (-25+50)/2.
    EXPECT_EQ(trapecio.PuntoDeReferencia(), 12.5);
    EXPECT_EQ(trapecio.Funciones()[1]->definicion(), "0*x+1");
    // Each parameter is written in brackets so that a negative one still gives a valid formula.
    // Here the slope is 1/25 and the constant 25/25, which gives 0 at -25 and 1 at 0.
    EXPECT_EQ(trapecio.Funciones()[0]->definicion(),
              "(1/((0)-(-25)))*x+(-(-25)/((0)-(-25)))");
}

TEST(UFuncionMembresia, UnGradoNuncaSaleDeCeroAUno)
{
    // Slopes of thirds leave rounding at the ends of the support.
    TFuncionMembresia f;
    (void)f.CrearFuncion(TTipoFuncionMembresia::Triangular, {0.1, 0.7, 1.3});
    // 1000 steps of 0.0012 cover 1.2, the whole support from 0.1 to 1.3, so both ends are reached,
    // where rounding could push a degree just below 0.
    for (int i = 0; i <= 1000; ++i) {
        const double g = f.evaluarFuncion(0.1 + i * 0.0012);
        EXPECT_GE(g, 0.0);
        EXPECT_LE(g, 1.0);
    }
    // Compared exactly, not with a tolerance: even a tiny remainder at the upper end would fail.
    EXPECT_EQ(f.evaluarFuncion(1.3), 0.0);
}

TEST(UFuncionMembresia, SegmentoQueNoSeCalculaSeMarcaSiempre)
{
    // The trial point is the segment's own lower end, so a degenerate segment is found every
    // time, not only when a random point happens to fall inside it.
    for (int vez = 0; vez < 20; ++vez) {
        TFuncionMembresia f;
        EXPECT_FALSE(f.CrearFuncion(TTipoFuncionMembresia::Triangular, {10, 10, 20}));
        // Segment 0 rises from 10 to 10 and divides by zero; segment 1 falls from 10 to 20 and is
        // sound. One marked segment is enough for CrearFuncion to return false.
        EXPECT_TRUE(f.Funciones()[0]->HayErrorEnFuncion());
        EXPECT_FALSE(f.Funciones()[1]->HayErrorEnFuncion());
    }
}

TEST(UFuncionMembresia, PiSinAnchoSeRechazaSiempre)
{
    // The nested S curve over [50, 50] fails its trial, so the Z curve is never looked up.
    for (int vez = 0; vez < 20; ++vez) {
        TFuncionMembresia f;
        EXPECT_EQ(CodigoDe([&] { (void)f.CrearFuncion(TTipoFuncionMembresia::Tipo_Pi, {0, 50}); }),
                  1065);
    }
}

TEST(UFuncionMembresia, ParametrosDeMasODeMenos)
{
    TFuncionMembresia f;
    // A triangle needs three parameters and a line two. A wrong count raises the same error, 1062,
    // for the whole function and for a single segment given as text.
    EXPECT_EQ(CodigoDe([&] { (void)f.CrearFuncion(TTipoFuncionMembresia::Triangular, {1, 2}); }),
              1062);
    TFuncion s;
    EXPECT_EQ(CodigoDe([&] { s.setFuncion(TTipoFuncion::Linea, Arrayofstring{"1"}, TDominio(0, 1)); }),
              1062);
}

TEST(UFuncionMembresia, SegmentoPorTextoYPorNumeros)
{
    TFuncion linea;
    // The parameters are slope and constant, so at 3 the value is 2*3+1 = 7.
    linea.setFuncion(TTipoFuncion::Linea, ArrayOfExtended{2, 1}, TDominio(0, 10));
    EXPECT_EQ(linea.definicion(), "(2)*x+(1)");
    // Starts at a value none of the checks expect, so a call that leaves r untouched is noticed.
    double r = -1;
    EXPECT_TRUE(linea.evaluarFuncion(3, r));
    EXPECT_EQ(r, 7);
    EXPECT_TRUE(linea.evaluarFuncion(11, r));  // outside: 0
    EXPECT_EQ(r, 0);

    // A formula of its own, with its free variable, goes through the evaluator.
    TFuncion t("t");
    // Only k is replaced, by its bracketed value; t stays free because the constructor named it as
    // the variable. At 4 the result is 3*4+MIN(4,2) = 14.
    t.setFuncion("k*t+MIN(t,2)", {{"k", "3"}}, TDominio(0, 10));
    EXPECT_EQ(t.definicion(), "(3)*t+MIN(t,2)");
    EXPECT_TRUE(t.evaluarFuncion(4, r));
    EXPECT_EQ(r, 14);

    // The bell's parameter "a" is also written inside "sigma", and "x" inside "exp": the text
    // does not compute, as its formula text never did.
    TFuncion campana;
    campana.setFuncion(TTipoFuncion::Campana, ArrayOfExtended{1, 0, 1}, TDominio(-1, 1));
    EXPECT_TRUE(campana.HayErrorEnFuncion());
}

TEST(UFuncionMembresia, ExpresionesSobreParametros)
{
    EXPECT_EQ(EvaluarExpresiones("[a,b]", {2, 6}, "[(a+b)/2,b-a]"), (ArrayOfExtended{4, 4}));
    // Two names with one value: the mismatch gives an empty list, not an error.
    EXPECT_TRUE(EvaluarExpresiones("[a,b]", {2}, "[a]").empty());
    // A division by zero does raise an error, and its message ends with the expression after
    // substitution, which shows the value that caused it.
    EXPECT_EQ(MensajeDe([] { (void)EvaluarExpresiones("[a]", {0}, "[1/a]"); }),
              TextoMensaje(1011) + " 1/(0)");
    // Substitution works on letters, not on whole identifiers, so the "a" that ends "sigma" is
    // replaced too. Parameter names must therefore not occur inside other words of the formula.
    EXPECT_EQ(SustituirValores("a+sigma", {"a"}, {2}), "(2)+sigm(2)");
    // With fewer values than names nothing is replaced at all, not even the "a" that has a value.
    EXPECT_EQ(SustituirValores("a+b", {"a", "b"}, {1}), "a+b");
}

TEST(UFuncionMembresia, ListaDeValoresEscrita)
{
    struct Caso {
        const char* Texto;
        const char* Normalizado;
        ArrayOfExtended Valores;
    };
    // Runs of blanks and tabs become commas and brackets are added, while a text already in
    // brackets is only trimmed and keeps its inner blank. One word that is not a number empties
    // the whole list.
    const Caso casos[] = {
        {"1   2\t 3", "[1,2,3]", {1, 2, 3}},
        {" [4.5, -2] ", "[4.5, -2]", {4.5, -2}},
        {"1 dos 3", "", {}},
        {"", "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        // Both outputs start with leftovers, so the rows that expect them empty prove that
        // LeerListaDeValores clears them.
        std::string normalizado = "x";
        ArrayOfExtended valores{9};
        LeerListaDeValores(c.Texto, normalizado, valores);
        EXPECT_EQ(normalizado, c.Normalizado);
        EXPECT_EQ(valores, c.Valores);
    }
}

TEST(UFuncionMembresia, IntervalosYSuInterseccion)
{
    // Ends given in reverse are put in order, so the lower limit is 0. Both ends belong to the
    // interval until one is marked open.
    TDominio a(10, 0);
    EXPECT_EQ(a.LimiteInferior(), 0);
    EXPECT_TRUE(a.estaEnIntervalo(0));
    EXPECT_TRUE(a.estaEnIntervalo(10));
    EXPECT_FALSE(a.estaEnIntervalo(std::nan("")));
    a.SetEsAbiertoSuperior(true);
    EXPECT_FALSE(a.estaEnIntervalo(10));

    TDominio b(5, 20);
    auto c = TDominio(0, 10).Interseccion(b);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->LimiteInferior(), 5);
    EXPECT_EQ(c->LimiteSuperior(), 10);
    EXPECT_FALSE(TDominio(0, 1).Interseccion(TDominio(2, 3)));
    EXPECT_TRUE(TDominio(0, 1).Interseccion(TDominio(1, 3)));  // touching, both ends included
    TDominio abierto(1, 3);
    abierto.SetEsAbiertoInferior(true);
    // The intervals share only the point 1, and the second one now excludes it, so there is no
    // intersection.
    EXPECT_FALSE(TDominio(0, 1).Interseccion(abierto));
}

} // namespace
