/*
 * Checks the point lists drawn for fuzzy sets, diffusers, rule consequents, aggregated outputs and
 * slices through a whole system. The first tests build a variable or a diffuser by hand and
 * compare range, order and membership with values worked out from its parameters. The later ones
 * evaluate a system before asking for curves, because the curve of a rule or an output shows what
 * the last inference left there. Evaluation is also the reference: the aggregated curve must
 * integrate to the output value, and each point of a slice must equal a separate evaluation.
 */
#include "Fis/UPuntosGraficasFis.h"

#include "ApoyoFis.h"
#include "Fis/UBorrosificacion.h"
#include "Fis/UFIS.h"
#include "Fis/UVariableLinguistica.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

/// A variable over [0, 100] with the three sets a new variable of the editor gets: the outer
/// two reach past the universe.
std::unique_ptr<TVariableLinguistica> VariableNueva()
{
    // The variable lives on the heap, so the domain address handed to the sets stays the same when
    // the pointer is returned.
    auto v = std::make_unique<TVariableLinguistica>();
    (void)v->crear("NUEVA", "[0,100]");
    const auto conjunto = [&](TTipoFuncionMembresia Tipo, const char* Parametros,
                              const char* Nombre) {
        // Owned locally until release() passes it to the variable, so an exception while the set
        // is being created leaks nothing.
        auto c = std::make_unique<TConjunto>();
        c->CompartirDominio(&v->dominio());
        (void)c->crearConjunto(Tipo, std::string(Parametros), Nombre);
        (void)v->agregarConjunto(c.release());
    };
    conjunto(TTipoFuncionMembresia::Trapezoidal, "[-25,0,25,50]", "CONJUNTO_1");
    conjunto(TTipoFuncionMembresia::Triangular, "[25,50,75]", "CONJUNTO_2");
    conjunto(TTipoFuncionMembresia::Trapezoidal, "[50,75,100,125]", "CONJUNTO_3");
    conjunto(TTipoFuncionMembresia::Singleton, "[30]", "PUNTO");
    return v;
}

// Composite Simpson's rule with weights 1, 4, 2, ..., 4, 1. It needs evenly spaced points, because
// the step comes from the first two, and an odd number of them, at least three. Heights 0, 1, 0 at
// step 1 give 1/3 * 4 = 4/3.
double Simpson(const std::vector<TPuntoFis>& p)
{
    const double h = p[1].X - p[0].X;
    double suma = p.front().Y + p.back().Y;
    for (size_t k = 1; k + 1 < p.size(); ++k)
        suma += (k % 2 == 1 ? 4.0 : 2.0) * p[k].Y;
    return h / 3.0 * suma;
}

TEST(UPuntosGraficasFis, UnaVariableSeDibujaSoloSobreSuUniverso)
{
    const auto v = VariableNueva();
    const std::vector<TCurvaFis> curvas = CurvasVariable(*v);
    // Stops here on a wrong count, since the curves are indexed below. The loop takes the first
    // three and leaves out the singleton, whose points share one X and do not span the universe.
    ASSERT_EQ(curvas.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(curvas[i].Titulo);
        const std::vector<TPuntoFis>& p = curvas[i].Puntos;
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.front().X, 0);
        EXPECT_NEAR(p.back().X, 100, 1e-9);
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end(),
                                   [](auto& a, auto& b) { return a.X < b.X; }));
        for (const TPuntoFis& q : p)
            EXPECT_TRUE(q.Y >= 0 && q.Y <= 1);
    }
    // The plateau of the first set starts before the universe: full membership at 0.
    EXPECT_EQ(curvas[0].Puntos.front().Y, 1);
    // The mirror case: the third plateau runs from 75 past the upper limit, so membership is still
    // 1 at 100.
    EXPECT_EQ(curvas[2].Puntos.back().Y, 1);

    // Its grab points are those of the universe: -25 is left out.
    std::vector<double> x;
    for (const TPuntoEspecialFis& p : PuntosEspeciales(*v->getConjunto("CONJUNTO_1")))
        x.push_back(p.X);
    EXPECT_EQ(x, (std::vector<double>{0, 25, 50}));
}

// A singleton has no width to sample, so its curve climbs at X 30 from 0 to 1 in steps of 0.1,
// which takes 11 points.
TEST(UPuntosGraficasFis, UnSingletonEsUnaLineaVertical)
{
    const auto v = VariableNueva();
    const TCurvaFis c = CurvaConjunto(*v->getConjunto("PUNTO"));
    ASSERT_EQ(c.Puntos.size(), 11u);
    for (size_t k = 0; k < c.Puntos.size(); ++k) {
        EXPECT_EQ(c.Puntos[k].X, 30);
        EXPECT_NEAR(c.Puntos[k].Y, k / 10.0, 1e-12);
    }
}

// Sampling has to end whatever the range and step are. A plain loop adding the step would not
// finish with a step of zero or NaN, or with an infinite end.
TEST(UPuntosGraficasFis, LosAnchosNulosYLosPasosImposiblesTerminan)
{
    TFuncionMembresia f;
    (void)f.CrearFuncion(TTipoFuncionMembresia::Triangular, {0, 5, 10});
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        double Inicio, Fin, Paso;
        // An upper limit, not an exact count; 0 means that nothing may be drawn. The last case
        // asks for about 1e21 points, so there the limit comes from kMaximoPuntosCurva.
        size_t MaximoPuntos;
    } casos[] = {
        {0, 10, 0, 0},    {0, 10, -1, 0},          {0, 10, nan, 0},
        {0, 10, inf, 0},  {0, inf, 1, 0},          {3, 3, 1, 1},
        {10, 0, 5, 3},    {0, 1e12, 1e-9, kMaximoPuntosCurva + 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.Inicio) + " " + std::to_string(c.Fin) + " " +
                     std::to_string(c.Paso));
        EXPECT_LE(PuntosFuncion(f, c.Inicio, c.Fin, c.Paso).size(), c.MaximoPuntos);
    }

    // A universe [0, 0]: its set, its fuzzifier and its aggregated output each end.
    TFIS fis;
    fis.AgregarVariableLinguistica("X", 0, 100, true);
    fis.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,50,100]", "A", "X", true);
    fis.AgregarVariableLinguistica("S", 0, 0, false);
    fis.AgregarConjuntoBorroso(TTipoFuncionMembresia::Singleton, "[0]", "P", "S", false);
    fis.AgregarRegla("X ES A ENTONCES S ES P");
    // Evaluating over a universe of no width may raise TErrorFis or not; both are accepted here,
    // and what matters is that the curves below can still be built.
    try {
        TListaUnidad salida;
        (void)fis.Evaluar({"X"}, {50}, salida);
    } catch (const TErrorFis&) {
        // What is drawn is what the inference reached.
    }
    TVariableLinguistica& s = *fis.VariablesDeSalida().get("S");
    // The vertical line of a singleton does not depend on the width of the universe, so it keeps
    // its 11 points while the sampled curves shrink to one at most.
    EXPECT_EQ(CurvaConjunto(*s.getConjunto("P")).Puntos.size(), 11u);
    EXPECT_LE(CurvaAgregacion(s, fis.Operadores()).Puntos.size(), 1u);
    EXPECT_LE(CurvaConsecuente(*fis.BaseDeReglas().getElemento(0)).Puntos.size(), 1u);
}

TEST(UPuntosGraficasFis, ElDifusorSeMueveAlValor)
{
    TDifusor d;
    // The set is 20 wide and centred on 0. Moved to 50, its curve spans 50 - 20 = 30 to 50 + 20 =
    // 70, with membership above 0 only between 40 and 60.
    ASSERT_TRUE(d.crearDifusor(TTipoFuncionMembresia::Triangular, "[-10,0,10]", "difusor", 5));
    const TCurvaFis c = CurvaDifusor(d, 50);
    ASSERT_EQ(c.Puntos.size(), 201u);
    // A whole width each way: the shape and the zero beside it.
    EXPECT_NEAR(c.Puntos.front().X, 30, 1e-9);
    EXPECT_NEAR(c.Puntos.back().X, 70, 1e-9);
    EXPECT_EQ(c.Puntos.front().Y, 0);
    const auto pico = std::max_element(c.Puntos.begin(), c.Puntos.end(),
                                       [](auto& a, auto& b) { return a.Y < b.Y; });
    // Compared exactly: one of the points has to fall on the value itself, or the drawn peak would
    // stay below 1.
    EXPECT_EQ(pico->X, 50);
    EXPECT_EQ(pico->Y, 1);
    EXPECT_TRUE(std::is_sorted(c.Puntos.begin(), c.Puntos.end(),
                               [](auto& a, auto& b) { return a.X < b.X; }));

    TDifusor s;
    ASSERT_TRUE(s.crearDifusor(TTipoFuncionMembresia::Singleton, "[0]", "difusor", 1));
    for (const TPuntoFis& p : CurvaDifusor(s, 7).Puntos)
        EXPECT_EQ(p.X, 7);
}

TEST(UPuntosGraficasFis, ElConsecuenteRecortadoPorLaRegla)
{
    TFIS f;
    ConstruirVentilador(f);
    f.AgregarRegla("TEMP ES CALIENTE ENTONCES VENTILADOR NO ES LENTO");
    TListaUnidad salida;
    // The consequent curves read the degree this evaluation leaves in each rule, so it has to
    // succeed before they are drawn.
    ASSERT_TRUE(f.Evaluar({"TEMP", "HUMEDAD"}, {45, 60}, salida));

    // TEMP 45 is not CALIENTE to 0.625: MEDIO [2,5,8] cut there, over its own support only.
    const TRegla& fria = *f.BaseDeReglas().getElemento(3);
    EXPECT_EQ(fria.Antecedente(), 0.625);
    const TCurvaFis c = CurvaConsecuente(fria);
    ASSERT_FALSE(c.Puntos.empty());
    EXPECT_NEAR(c.Puntos.front().X, 2, 1e-9);
    EXPECT_NEAR(c.Puntos.back().X, 8, 1e-9);
    double mayor = 0;
    // MEDIO rises from 2 to 5, so a cut at 0.625 flattens it from 2 + 3 * 0.625 = 3.875 to 6.125.
    // The highest sampled point must be the cut itself.
    for (const TPuntoFis& p : c.Puntos)
        mayor = std::max(mayor, p.Y);
    EXPECT_EQ(mayor, fria.Antecedente());
    // The axis leaves a tenth of free space above the cut: 1.1 * 0.625 = 0.6875.
    EXPECT_NEAR(*c.EjeMaximo, 1.1 * fria.Antecedente(), 1e-15);

    // Negated: the complement of LENTO, over the whole universe, cut at CALIENTE's 0.375.
    const TRegla& negada = *f.BaseDeReglas().getElemento(4);
    // The complement is 1 where LENTO is 0, so the cut at 0.375 decides the height at both ends.
    const TCurvaFis n = CurvaConsecuente(negada);
    ASSERT_FALSE(n.Puntos.empty());
    EXPECT_EQ(n.Puntos.front().X, 0);
    EXPECT_NEAR(n.Puntos.back().X, 10, 1e-9);
    EXPECT_EQ(n.Puntos.front().Y, 0.375);  // LENTO is 0 at 0
    EXPECT_EQ(n.Puntos.back().Y, 0.375);
}

TEST(UPuntosGraficasFis, LaAgregacionEsLoQueIntegraElCentroDeMasa)
{
    TFIS f;
    ConstruirVentilador(f);
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
    for (const auto& [t, h] : {std::pair{45.0, 60.0}, {10.0, 90.0}, {80.0, 20.0}}) {
        TListaUnidad salida;
        ASSERT_TRUE(f.Evaluar({"TEMP", "HUMEDAD"}, {t, h}, salida));
        // 400 intervals give 401 points, the odd number Simpson needs.
        const TCurvaFis c = CurvaAgregacion(*f.VariablesDeSalida().get(0), f.Operadores(), 400);
        ASSERT_EQ(c.Puntos.size(), 401u);
        // The centre of mass is the integral of X * Y over the integral of Y. Both use the same
        // points, so only the heights are multiplied here.
        std::vector<TPuntoFis> momento = c.Puntos;
        for (TPuntoFis& p : momento)
            p.Y *= p.X;
        EXPECT_DOUBLE_EQ(Simpson(momento) / Simpson(c.Puntos), salida.Get(0).valor());
    }

    // Outputs without rules: nothing to draw, nothing raised.
    TFIS sinReglas;
    sinReglas.AgregarVariableLinguistica("X", 0, 1, true);
    sinReglas.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,0.5,1]", "A", "X",
                                     true);
    sinReglas.AgregarVariableLinguistica("S", 0, 1, false);
    sinReglas.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,0.5,1]", "B", "S",
                                     false);
    TListaUnidad salida;
    (void)sinReglas.Evaluar({"X"}, {0.5}, salida);
    const TCurvaFis vacia =
        CurvaAgregacion(*sinReglas.VariablesDeSalida().get(0), sinReglas.Operadores());
    EXPECT_TRUE(vacia.Puntos.empty());
    // The lower end of the axis is set even when there are no points, just below 0.
    EXPECT_EQ(vacia.EjeMinimo, -0.0001);
}

TEST(UPuntosGraficasFis, ElCorteEvaluaDieciseisPuntos)
{
    TFIS f;
    ConstruirVentilador(f);
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Media_D_Centros);
    // The slice moves TEMP and holds HUMEDAD at 60. The lower-case name shows that inputs are
    // found whatever their case.
    const TCurvaFis c = CurvaCorte(f, "temp", "HUMEDAD", "VENTILADOR", "", 60);
    ASSERT_EQ(c.Puntos.size(), 16u);
    for (size_t k = 0; k < c.Puntos.size(); ++k) {
        // 16 points make 15 steps over [0, 100], so point 3 lies at 3 * 100 / 15 = 20.
        EXPECT_NEAR(c.Puntos[k].X, k * 100.0 / 15, 1e-9);
        TListaUnidad salida;
        // Evaluates at the X the curve reports, not at one worked out again, so the heights can be
        // compared exactly.
        ASSERT_TRUE(f.Evaluar({"TEMP", "HUMEDAD"}, {c.Puntos[k].X, 60}, salida));
        EXPECT_EQ(c.Puntos[k].Y, salida.Get(0).valor());
    }
    ASSERT_TRUE(c.EjeMaximo && c.EjeMinimo);
    EXPECT_GT(*c.EjeMaximo, 0);

    // A third input takes the list's values; without them, or with words, nothing is drawn.
    f.AgregarVariableLinguistica("VIENTO", 0, 40, true);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,20,40]", "BRISA", "VIENTO",
                             true);
    EXPECT_EQ(CurvaCorte(f, "TEMP", "HUMEDAD", "VENTILADOR", "[10]", 60).Puntos.size(), 16u);
    EXPECT_EQ(CodigoDe([&] { (void)CurvaCorte(f, "TEMP", "HUMEDAD", "VENTILADOR", "", 60); }),
              1074);
    EXPECT_EQ(
        CodigoDe([&] { (void)CurvaCorte(f, "TEMP", "HUMEDAD", "VENTILADOR", "[diez]", 60); }),
        1074);
    EXPECT_EQ(CodigoDe([&] { (void)CurvaCorte(f, "TEMP", "TEMP", "VENTILADOR", "[1]", 60); }),
              1074);  // HUMEDAD and VIENTO both want a value
    // An unknown input or output gives 1070 although the list is also too short for the remaining
    // inputs: the names are reported ahead of the values.
    EXPECT_EQ(CodigoDe([&] { (void)CurvaCorte(f, "PRESION", "", "VENTILADOR", "[1]", 0); }),
              1070);
    EXPECT_EQ(CodigoDe([&] { (void)CurvaCorte(f, "TEMP", "", "RUIDO", "[1]", 0); }), 1070);
}

} // namespace
