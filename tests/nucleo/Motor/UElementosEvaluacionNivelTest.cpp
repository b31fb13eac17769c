/*
 * Exercises the integration of a level from its inflows and outflows. A small model lists the
 * level ahead of its flows, so the first Paso gives the level its equation's value and a later one
 * adds what the flows left by the step before bring in. The tests drive that model through Paso
 * and Reiniciar while they vary the method, the dimensions, DT or the source of the flow readings,
 * and they compare exact doubles. The last test assigns model elements directly and runs no steps.
 */
#include "Motor/UElementosEvaluacion.h"

#include "Comunes/UErrorProgramacion.h"
#include "nucleo/Motor/ApoyoEvaluacion.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// Level N with one inflow and one outflow, in the engine's order: the level before its flows.
struct TModeloNivel {
    TModeloNivel(const std::string& Nivel, int32_t DimensionNivel, const std::string& Entra,
                 int32_t DimensionEntra, const std::string& Sale, int32_t DimensionSale = 1)
    {
        n = m.Elemento<TNivelDinamico>("N", Nivel, DimensionNivel);
        TFlujoDinamico* fe = m.Flujo("ENTRA", Entra, nullptr, n, DimensionEntra);
        TFlujoDinamico* fs = m.Flujo("SALE", Sale, n, nullptr, DimensionSale);
        // Paso follows the order of these Evaluacion calls. With a flow listed before the level,
        // the level would integrate this step's rate and not the one of the step before.
        en = m.Evaluacion<TElementoEvaluacionNivel>(n);
        entra = m.Evaluacion(fe);
        sale = m.Evaluacion(fs);
        m.Preparar();
    }
    std::vector<double> Valores() const
    {
        std::vector<double> v;
        for (int32_t i = 0; i < en->Dimension(); ++i)
            v.push_back(en->Valor(i));
        return v;
    }

    TModeloEvaluacion m;
    TNivelDinamico* n = nullptr;
    TElementoEvaluacionNivel* en = nullptr;
    TElementoEvaluacion* entra = nullptr;
    TElementoEvaluacion* sale = nullptr;
};

} // namespace

TEST(UElementosEvaluacionNivel, IntegraEntradasYSalidasConCadaMetodo)
{
    // Constant flows make the four methods agree, so one set of expected values serves them: 100 +
    // 0.5 * (10 - 4) = 103, then 106.
    for (const TMetodoIntegracion metodo : {mi_Euler, mi_RK2, mi_RK3, mi_RK4}) {
        SCOPED_TRACE(int(metodo));
        TModeloNivel mn("100", 1, "10", 1, "4");
        mn.m.FEvaluador.VDT = 0.5;
        mn.en->SetMetodo(metodo);
        EXPECT_EQ(mn.en->FlujosEntrada(), std::vector<std::string>{"ENTRA"});
        EXPECT_EQ(mn.en->FlujosSalida(), std::vector<std::string>{"SALE"});
        for (const double esperado : {100.0, 103.0, 106.0}) {
            ASSERT_EQ(mn.m.Paso(), "");
            EXPECT_EQ(mn.en->Valor(0), esperado);
        }
        // Set from outside, the stock goes on from there.
        mn.en->SetValor(0, 50);
        ASSERT_EQ(mn.m.Paso(), "");
        EXPECT_EQ(mn.en->Valor(0), 53);
        // A new run starts again from the equation.
        mn.m.Reiniciar();
        ASSERT_EQ(mn.m.Paso(), "");
        EXPECT_EQ(mn.en->Valor(0), 100);
    }
}

TEST(UElementosEvaluacionNivel, ReglaDeComponentesEntreNivelesYFlujos)
{
    struct Caso {
        const char* Nombre;
        const char* Nivel;
        int32_t DimensionNivel;
        const char* Entra;
        int32_t DimensionEntra;
        const char* Sale;
        int32_t DimensionSale;
        std::vector<double> Despues; // after one integration with DT 1
    };
    // A scalar level takes the sum of a flow's components: 1 + 2 + 3 = 6 coming in, or 100 - 6 =
    // 94 going out. A vector level takes the flow component by component and repeats the last one
    // when the flow is shorter, so [1, 2] gives 1, 2, 2.
    const Caso casos[] = {
        {"escalar de un flujo de 3", "0", 1, "[1, 2, 3]", 3, "0", 1, {6}},
        {"escalar con salida de 3", "100", 1, "0", 1, "[1, 2, 3]", 3, {94}},
        {"vector de un flujo escalar", "[10, 20, 30]", 3, "2", 1, "0", 1, {12, 22, 32}},
        {"vector de un flujo mas corto", "0", 3, "[1, 2]", 2, "0", 1, {1, 2, 2}},
        {"vector de un flujo igual", "0", 2, "[1, 2]", 2, "[0.5, 0.25]", 2, {0.5, 1.75}},
    };
    for (const Caso& c : casos) {
        for (const TMetodoIntegracion metodo : {mi_Euler, mi_RK4}) {
            SCOPED_TRACE(std::string(c.Nombre) + (metodo == mi_Euler ? " Euler" : " RK4"));
            TModeloNivel mn(c.Nivel, c.DimensionNivel, c.Entra, c.DimensionEntra, c.Sale,
                            c.DimensionSale);
            mn.en->SetMetodo(metodo);
            // The first step only sets the initial value; the second is the one integration the
            // row expects.
            ASSERT_EQ(mn.m.Paso(), "");
            ASSERT_EQ(mn.m.Paso(), "");
            EXPECT_EQ(mn.Valores(), c.Despues);
        }
    }
}

TEST(UElementosEvaluacionNivel, LasEtapasPuedenLeerseDeFuera)
{
    TModeloNivel mn("0", 1, "10", 1, "0");
    mn.en->SetMetodo(mi_RK4);
    std::vector<std::string> leidos;
    // The reader's answer replaces the flow's own value: ENTRA gives 6, 12, 18 and 24 for stages 0
    // to 3 although its equation says 10.
    mn.en->SetLectorFlujo([&](const TElementoEvaluacion& Flujo, int32_t, int32_t Etapa) {
        leidos.push_back(Flujo.Nombre() + std::to_string(Etapa));
        return Flujo.Nombre() == "ENTRA" ? 6.0 * (Etapa + 1) : 0.0;
    });
    ASSERT_EQ(mn.m.Paso(), "");
    ASSERT_EQ(mn.m.Paso(), "");
    // k = 6, 12, 18, 24: (2*12 + 6 + 2*18 + 24) / 6 = 15.
    EXPECT_EQ(mn.en->Valor(0), 15);
    // Eight readings after two steps: the first step reads no flow, and the second goes through
    // ENTRA's four stages before SALE's.
    EXPECT_EQ(leidos, (std::vector<std::string>{"ENTRA0", "ENTRA1", "ENTRA2", "ENTRA3", "SALE0",
                                                "SALE1", "SALE2", "SALE3"}));
    mn.en->SetMetodo(mi_RK3);
    ASSERT_EQ(mn.m.Paso(), "");
    EXPECT_EQ(mn.en->Valor(0), 15 + (2 * 6 + 3 * 12 + 4 * 18) / 9.0);
    mn.en->SetMetodo(mi_RK2);
    // Without a reader the level goes back to the computed value of ENTRA, hence the final + 10.
    mn.en->SetLectorFlujo(nullptr);
    ASSERT_EQ(mn.m.Paso(), "");
    EXPECT_EQ(mn.en->Valor(0), 15 + (2 * 6 + 3 * 12 + 4 * 18) / 9.0 + 10);
}

TEST(UElementosEvaluacionNivel, UnDesbordeFallaSinTocarElNivel)
{
    TModeloNivel mn("1E308", 1, "1E308", 1, "0");
    mn.m.FEvaluador.VDT = 1;
    ASSERT_EQ(mn.m.Paso(), "");
    // 1E308 + 1E308 is beyond the largest double, about 1.8E308, so the step names N as failing
    // and the level keeps its last finite value.
    EXPECT_EQ(mn.m.Paso(), "N");
    EXPECT_EQ(mn.en->Valor(0), 1e308);
    TModeloNivel sinEcuacion("1/0", 1, "1", 1, "0");
    EXPECT_EQ(sinEcuacion.m.Paso(), "N");
}

TEST(UElementosEvaluacionNivel, EnVerificacionSeLeenValoresDePrueba)
{
    TModeloNivel mn("100", 2, "10", 1, "4");
    mn.m.VerificandoEcuaciones(true);
    ASSERT_EQ(mn.m.Paso(), "");
    ASSERT_EQ(mn.m.Paso(), "");
    for (int i = 0; i < 10; ++i) {
        EXPECT_GE(mn.en->Valor(1), 5);
        EXPECT_LE(mn.en->Valor(1), 1004);
    }
    mn.m.VerificandoEcuaciones(false);
    EXPECT_THROW((void)mn.en->Valor(5), TErrorProgramacion); // beyond the stock
}

TEST(UElementosEvaluacionNivel, SoloSeAsignaAUnNivel)
{
    TModeloEvaluacion m;
    TElementoEvaluacionNivel en;
    try {
        (void)en.Asignar(m.Elemento("X", "1"));
        // Reached only when Asignar does not throw; without this line an accepted element would
        // pass the test unnoticed.
        ADD_FAILURE();
    } catch (const TErrorProgramacion& e) {
        EXPECT_STREQ(e.what(), "Este elemento de evaluacion no permite este elemento");
    }
    EXPECT_FALSE(en.Asignar(nullptr));
    // A flow listed twice, and a material delay, which is a level too.
    auto* rm = m.Elemento<TRetardoMaterialPrueba>("RM", "RETARDOMAT(1, 1)");
    TFlujoDinamico* f = m.Flujo("F", "1", nullptr, rm);
    rm->InsDestFlow(f);
    ASSERT_TRUE(en.Asignar(rm));
    EXPECT_EQ(en.Tipo(), teRetardoMaterial);
    // The repeated entry must be dropped here, or F could be counted twice in an integration.
    EXPECT_EQ(en.FlujosEntrada(), std::vector<std::string>{"F"});
}
