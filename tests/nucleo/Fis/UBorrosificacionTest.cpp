/*
 * Checks both ends of an evaluation: how input values become membership facts, and how fired rules
 * become one output number under three defuzzification methods. The fixture builds a system small
 * enough to work out by hand, and its helper switches the method and evaluates again on the same
 * engine. The remaining tests go below that level, to the area and centroid of a set, the
 * fuzzifier's facts, method names and the lists that carry facts and values.
 */
#include "Fis/UBorrosificacion.h"

#include "ApoyoFis.h"
#include "Fis/UFIS.h"
#include "Formulas/UEvaluador.h"

#include <gtest/gtest.h>

namespace {

/// Input X whose one set holds every value fully, output Y with a triangle [25, 50, 75] on
/// [0, 100]: a rule fires with antecedent 1.
class UBorrosificacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        F.AgregarVariableLinguistica("X", 0, 100, true);
        // The feet lie just outside the universe, so the degree is already 1 at 0 and still 1 at
        // 100.
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[-1,0,100,101]", "TODO",
                                 "X", true);
        F.AgregarVariableLinguistica("Y", 0, 100, false);
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[25,50,75]", "MEDIA", "Y",
                                 false);
    }
    // Changes the method on the shared engine, so calls in a row compare methods over the same
    // rules. It uses EXPECT because gtest's ASSERT macros need a function that returns void.
    double Salida(TTipoDeBorrosificador Tipo)
    {
        F.SetTipoDeDeborrosificador(Tipo);
        TListaUnidad salida;
        EXPECT_TRUE(F.Evaluar({"X"}, {50}, salida));
        EXPECT_EQ(salida.Count(), 1);
        EXPECT_EQ(salida.Get(0).nombreVariableLinguistica(), "Y");
        return salida.Get(0).valor();
    }

    TFIS F;
};

TEST_F(UBorrosificacion, SinReglasLaSalidaEsElMedioDelUniverso)
{
    for (auto t : {TTipoDeBorrosificador::Deborrosificador_Singleton,
                   TTipoDeBorrosificador::Centro_Masa, TTipoDeBorrosificador::Media_D_Centros})
        EXPECT_EQ(Salida(t), 50) << NombreTipoDeBorrosificador(t);
    // Keeps the name and changes the universe alone; the fallback follows it to (10 + 20) / 2 =
    // 15.
    F.ModificarVariableLinguistica("Y", false, "Y", "[10,20]");
    EXPECT_EQ(Salida(TTipoDeBorrosificador::Centro_Masa), 15);
}

TEST_F(UBorrosificacion, UnaReglaPlenaDaElCentroDelTriangulo)
{
    F.AgregarRegla("X ES TODO ENTONCES Y ES MEDIA");
    EXPECT_NEAR(Salida(TTipoDeBorrosificador::Centro_Masa), 50, 1e-9);
    EXPECT_NEAR(Salida(TTipoDeBorrosificador::Deborrosificador_Singleton), 50, 1e-9);
    EXPECT_EQ(Salida(TTipoDeBorrosificador::Media_D_Centros), 50);
}

TEST_F(UBorrosificacion, ConsecuenteNegado)
{
    F.AgregarRegla("X ES TODO ENTONCES Y ES NO MEDIA");
    EXPECT_EQ(Salida(TTipoDeBorrosificador::Media_D_Centros), 12.5);  // half of 100 - 75
    // The complement of MEDIA is 0 at 50 and 1 towards both edges. It is symmetric about 50, so
    // its centroid stays there although the degree at that point is 0.
    EXPECT_NEAR(Salida(TTipoDeBorrosificador::Deborrosificador_Singleton), 50, 1e-9);
    EXPECT_NEAR(Salida(TTipoDeBorrosificador::Centro_Masa), 50, 1e-9);
}

TEST_F(UBorrosificacion, FiguraDeLosConjuntos)
{
    F.Preparar();
    TConjunto& media = *F.VariablesDeSalida().get(0)->getConjunto("MEDIA");
    const FiguraGeometrica& f = media.CaracteristicaGeoNormales();
    // Base 50 and height 1 give 50 / 2 = 25; the complement takes the rest of the universe, 100 -
    // 25 = 75.
    EXPECT_NEAR(f.Farea, 25, 1e-9);
    EXPECT_NEAR(f.Fcentroide, 50, 1e-9);
    EXPECT_NEAR(f.FareaNegada, 75, 1e-9);
    EXPECT_NEAR(f.FcentroideNegado, 50, 1e-9);

    TConjunto s;
    s.dominio().setIntervalo(0, 10);
    (void)s.crearConjunto("Singleton", "[4]", "S");
    const FiguraGeometrica g =
        TGeometria::getCaracteristicasGeo(s, F.Operadores().Complemento(), 500);
    // A singleton has no width, so its area is 0 and the centroids come back as 0 instead of a
    // division by that area.
    EXPECT_EQ(g.Farea, 0);
    EXPECT_EQ(g.Fcentroide, 0);
    EXPECT_EQ(g.FcentroideNegado, 0);

    // The modifier is 1 * 0.5 = 0.5, and the default implication cuts the triangle at that height.
    // What remains is a trapezoid with base 50 and top 25: (50 + 25) / 2 * 0.5 = 18.75. Scaling
    // the triangle would give 12.5.
    media.agregarModificador(1, 0.5, 0);
    EXPECT_NEAR(TGeometria::calcularArea(media, F.Operadores().Implicacion(), 0, 400), 18.75,
                1e-9);
    EXPECT_EQ(CodigoDe([&] {
                  (void)TGeometria::calcularArea(media, F.Operadores().Implicacion(), -1, 400);
              }),
              -1);
}

TEST(UBorrosificador, HechosDeLasEntradas)
{
    TFIS f;
    f.AgregarVariableLinguistica("TEMP", 0, 100, true);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[-25,0,25,50]", "BAJA", "TEMP",
                             true);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[25,50,75]", "MEDIA", "TEMP",
                             true);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[50,75,100,125]", "ALTA", "TEMP",
                             true);
    f.Preparar();
    // Returns the degrees in the order the sets were added: BAJA, MEDIA, ALTA.
    const auto hechos = [&](const char* Nombre, double Valor) {
        TListaUnidad u;
        u.Add(TUnidad(Nombre, Valor));
        std::vector<double> r;
        for (const TPertenencia& h : f.Borrosificador().calcularPertenencias(u))
            r.push_back(h.gradoPertencia());
        return r;
    };
    EXPECT_EQ(hechos("TEMP", 50), (std::vector<double>{0, 1, 0}));
    // The variable is found whatever the case; 62.5 lies halfway down MEDIA and halfway up ALTA.
    EXPECT_EQ(hechos("temp", 62.5), (std::vector<double>{0, 0.5, 0.5}));
    EXPECT_EQ(hechos("TEMP", 150), (std::vector<double>{0, 0, 0}));  // outside: all 0
    // An unknown variable yields no facts, unlike a value out of range, which yields one zero per
    // set.
    EXPECT_TRUE(hechos("PRESION", 5).empty());

    // A wider fuzzifier takes the best of the points around the input (min, then max).
    f.VariablesDeEntrada().get(0)->setDifusor(TTipoFuncionMembresia::Triangular, "[-10,0,10]", 3);
    const std::vector<double> h = hechos("TEMP", 25);  // points 25 - 20/3, 25, 25 + 20/3
    ASSERT_EQ(h.size(), 3u);
    EXPECT_NEAR(h[0], 1, 1e-12);
    EXPECT_NEAR(h[1], 4.0 / 15, 1e-12);  // min(MEDIA(25 + 20/3) = 4/15, D(20/3) = 1/3)
    EXPECT_EQ(h[2], 0);
}

TEST(UDeborrosificador, NombresDeLosMetodos)
{
    EXPECT_EQ(TDeborrosificador::getDefinicion("centro_masa"), TTipoDeBorrosificador::Centro_Masa);
    // Lookup by getDefinicion ignores case and raises 1079 for an unknown name, while crear below
    // wants the exact spelling.
    EXPECT_EQ(CodigoDe([] { (void)TDeborrosificador::getDefinicion("Otro"); }), 1079);
    TDeborrosificador d;
    d.crear("Media_D_Centros");
    EXPECT_EQ(d.nombreBorrosificador(), TTipoDeBorrosificador::Media_D_Centros);
    EXPECT_THROW(d.crear("media_d_centros"), TErrorFis);
    EXPECT_EQ(d.numeroPuntosEvaluacion(), 5000);
}

TEST(UPertenencia, ListasDeHechosYValores)
{
    TListaPertenencia a;
    a.Add(TPertenencia("V", "A", 0.5));
    TListaPertenencia b;
    EXPECT_EQ(b.Add(nullptr), 0);
    EXPECT_EQ(b.Add(&a), 1);
    EXPECT_TRUE(b.getElemento(0).esIgualA(a.getElemento(0)));
    EXPECT_THROW((void)b.getElemento(1), std::logic_error);

    TListaUnidad u;
    EXPECT_EQ(CodigoDe([&] { u.Add(TUnidad("", 1)); }), 1085);
    EXPECT_EQ(u.insertar(TUnidad("TEMP", 1)), 0);
    // insertar treats names that differ in case as one: it overwrites the value and returns the
    // index already in use.
    EXPECT_EQ(u.insertar(TUnidad("temp", 2)), 0);
    EXPECT_EQ(u.Count(), 1);
    EXPECT_EQ(u.Get(0).valor(), 2);
    EXPECT_EQ(u.getIndice("PRESION"), -1);
}

} // namespace
