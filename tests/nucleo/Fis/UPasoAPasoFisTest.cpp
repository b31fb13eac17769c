/*
 * Checks the step-by-step run of a fuzzy system, where every stage is kept so it can be shown.
 * Values start at the middle of each input's range, may be overwritten by typed text, and then go
 * to EjecutarPaso. Its TPasoFis carries memberships, fired rules, aggregated curves and outputs,
 * and means something only when Evaluado is true. The tests work one case through by hand and then
 * cover systems that give no result.
 */
#include "Fis/UPasoAPasoFis.h"

#include "ApoyoFis.h"

#include <gtest/gtest.h>

namespace {

std::vector<double> Numeros(const TListaUnidad& L)
{
    std::vector<double> r;
    for (int i = 0; i < L.Count(); ++i)
        r.push_back(L.Get(i).valor());
    return r;
}

TEST(UPasoAPasoFis, LasEntradasEmpiezanEnElMedioYSeEscriben)
{
    TFIS f;
    ConstruirVentilador(f);
    f.AgregarVariableLinguistica("VIENTO", -10, 30, true);
    const TListaUnidad v = ValoresMediosEntradas(f);
    // Middle of each range in the order the inputs were added; for VIENTO it is (-10+30)/2 = 10.
    EXPECT_EQ(Numeros(v), (std::vector<double>{50, 50, 10}));
    EXPECT_EQ(TextoValores(v), "[50,50,10]");
    // The flag only changes the layout, with the blank after or before the colon.
    EXPECT_EQ(TextoEntrada(v.Get(2), false), "VIENTO: 10");
    EXPECT_EQ(TextoEntrada(TUnidad("TEMP", 12.5), true), "TEMP :12.5");
    EXPECT_EQ(TextoValores(TListaUnidad()), "[]");
}

TEST(UPasoAPasoFis, ValoresEscritos)
{
    struct TCaso {
        const char* Texto;
        bool Leido;
        std::vector<double> Valores;
    };
    // Brackets are optional, and blanks or commas separate the numbers, but a semicolon does not.
    // Reading is all or nothing: "[10,abc]" leaves both values at 50, even though 10 could be
    // read.
    const TCaso kCasos[] = {
        {"10 20", true, {10, 20}},
        {"  10 \t  20  ", true, {10, 20}},
        {"[10,20]", true, {10, 20}},
        {"[-1.5E1, 2e0]", true, {-15, 2}},
        {"10,20,30", true, {10, 20}},  // further numbers are ignored
        {"[10,abc]", false, {50, 50}},
        {"10", false, {50, 50}},  // too few
        {"", false, {50, 50}},
        {"[]", false, {50, 50}},
        {"10;20", false, {50, 50}},
    };
    TFIS f;
    ConstruirVentilador(f);
    for (const TCaso& c : kCasos) {
        SCOPED_TRACE(c.Texto);
        // Taken anew for each row, so 50 and 50 after a refused text shows that nothing was
        // written.
        TListaUnidad v = ValoresMediosEntradas(f);
        EXPECT_EQ(AsignarValoresEscritos(c.Texto, v), c.Leido);
        EXPECT_EQ(Numeros(v), c.Valores);
    }
}

TEST(UPasoAPasoFis, CadaEtapaDelVentilador)
{
    TFIS f;
    ConstruirVentilador(f);
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Media_D_Centros);
    f.BaseDeReglas().getElemento(0)->SetPeso(0.5);
    // TEMP 16: FRIA 0.8, CALIENTE 0; HUMEDAD 30: SECA 1, HUMEDA 0. The first rule fires with 0.8
    // (weight 0.5), the second and third do not, the fourth (TEMP NO ES CALIENTE) with 1.
    TListaUnidad v = ValoresMediosEntradas(f);
    ASSERT_TRUE(AsignarValoresEscritos("16 30", v));
    const TPasoFis p = EjecutarPaso(f, v);
    ASSERT_TRUE(p.Evaluado);
    ASSERT_EQ(p.Pertenencias.size(), 2u);
    EXPECT_EQ(p.Pertenencias[0].Entrada, "TEMP");
    EXPECT_EQ(p.Pertenencias[0].Conjuntos,
              (std::vector<std::string>{"FRIA = 0.8", "CALIENTE = 0"}));
    EXPECT_EQ(p.Pertenencias[1].Conjuntos,
              (std::vector<std::string>{"SECA = 1", "HUMEDA = 0"}));

    // Only rules that fired are listed, so index 1 here is the fourth rule of the base and
    // positions do not match rule numbers.
    ASSERT_EQ(p.ReglasActivas.size(), 2u);
    // The text gives the firing degree first and then that degree times the weight: 0.8*0.5 = 0.4.
    // The weighted figure is the one used for the output below.
    EXPECT_EQ(p.ReglasActivas[0].Texto,
              std::string(kReglasVentilador[0]) + " = 0.8 V.A.P.R es 0.4");
    EXPECT_EQ(p.ReglasActivas[0].Peso, 0.5);
    EXPECT_EQ(p.ReglasActivas[1].Texto, std::string(kReglasVentilador[3]) + " = 1 V.A.P.R es 1");
    EXPECT_FALSE(p.ReglasActivas[0].Consecuente.Puntos.empty());
    EXPECT_EQ(p.ReglasActivas[0].Consecuente.Titulo, "LENTO");

    // Mean of centres: LENTO (peak 2) with 0.4, MEDIO (peak 5) with 1.
    ASSERT_EQ(p.Salidas.Count(), 1);
    // The weighted mean is (0.4*2 + 1*5)/(0.4+1) = 5.8/1.4, about 4.14. Without the weight it
    // would be 6.6/1.8, about 3.67, so this also shows that the weight counts.
    EXPECT_NEAR(p.Salidas.Get(0).valor(), (0.4 * 2 + 5) / 1.4, 1e-12);
    EXPECT_EQ(p.TextosSalidas,
              std::vector<std::string>{"VENTILADOR = " + NumeroATexto(p.Salidas.Get(0).valor())});
    ASSERT_EQ(p.Agregaciones.size(), 1u);
    EXPECT_EQ(p.Agregaciones[0].Puntos.size(), 101u);
}

TEST(UPasoAPasoFis, SinResultadoOConError)
{
    // Lives through the whole test, so the last check covers every run: none of these cases may
    // leave a message.
    TPuertoFis puerto;
    TFIS vacio;
    EXPECT_FALSE(EjecutarPaso(vacio, ValoresMediosEntradas(vacio)).Evaluado);

    // Inputs and no output: nothing to show, nothing said.
    TFIS sinSalidas;
    sinSalidas.AgregarVariableLinguistica("TEMP", 0, 100, true);
    sinSalidas.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,20,60]", "FRIA",
                                      "TEMP", true);
    const TPasoFis p = EjecutarPaso(sinSalidas, ValoresMediosEntradas(sinSalidas));
    // A run without a result leaves the stages empty as well, so no half-filled step reaches the
    // caller.
    EXPECT_FALSE(p.Evaluado);
    EXPECT_TRUE(p.Pertenencias.empty() && p.ReglasActivas.empty() && p.TextosSalidas.empty());

    // An input without sets yields no facts.
    TFIS f;
    ConstruirVentilador(f);
    TListaUnidad v;
    // The list names only PRESION, so neither TEMP nor HUMEDAD gets a value. Unlike the two cases
    // above, which return with Evaluado false, this one raises error 1087.
    v.Add(TUnidad("PRESION", 1));
    EXPECT_EQ(CodigoDe([&] { (void)EjecutarPaso(f, v); }), 1087);
    EXPECT_TRUE(puerto.Mensajes.empty());
}

} // namespace
