/*
 * Checks two delays by running small models step by step and reading their stages: one chases its
 * input through a cascade, the other stores an inflow and lets it out at a rate. In TModeloRetardo
 * the feeders are evaluated before the delay, and its error notices collect in Avisos. In
 * TModeloRetardoMaterial the level that receives the outflow is evaluated before the delay, so it
 * integrates the rate of the step before. Failures come back from Paso as the name of the element.
 */
#include "Motor/UElementosEvaluacion.h"

#include "Comunes/UErrorProgramacion.h"
#include "nucleo/Motor/ApoyoEvaluacion.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Delay D fed by A (20 in every component) and by P when it has a definition.
struct TModeloRetardo {
    // P is created only when it has a definition, because a P that is connected but not named in
    // the delay's definition makes the preparation fail.
    TModeloRetardo(const std::string& Definicion, int32_t Dimension = 1,
                   const std::string& DefinicionP = "", int32_t DimensionA = 1)
    {
        TElemento* a = m.Elemento<TParametroDinamico>("A", "20", DimensionA);
        TElemento* d = m.Elemento<TRetardoDinamico>("D", Definicion, Dimension);
        m.Conectar(a, d);
        m.Evaluacion<TElementoEvaluacionParametro>(a);
        if (!DefinicionP.empty()) {
            TElemento* p = m.Elemento<TParametroDinamico>("P", DefinicionP, Dimension);
            m.Conectar(p, d);
            m.Evaluacion<TElementoEvaluacionParametro>(p);
        }
        ed = m.Evaluacion<TElementoEvaluacionRetardo>(d);
        // The callback keeps the address of this object, so the model must stay where it was
        // built. A copy or a moved one would still report into the Avisos of the first.
        ed->SetOnErrorMatematico(
            [this](TElementoEvaluacion&, const std::string& Texto) { Avisos.push_back(Texto); });
        m.Preparar();
    }
    // Runs up to GetOrden inclusive, one entry more than there are stages. Index 0 is the output
    // and the last index holds the input, so order 2 gives three numbers: output, inner stage,
    // input.
    std::vector<double> Etapas(int32_t Componente = 0) const
    {
        std::vector<double> v;
        for (int32_t l = 0; l <= ed->GetOrden(Componente); ++l)
            v.push_back(ed->Nivel(Componente, l));
        return v;
    }

    TModeloEvaluacion m;
    TElementoEvaluacionRetardo* ed = nullptr;
    std::vector<std::string> Avisos;
};

} // namespace

TEST(UElementosEvaluacionRetardo, LaCascadaSeAcercaALaEntradaDelPasoAnterior)
{
    TModeloRetardo mr("RETARDO(A, 4, 2, 10)");
    EXPECT_EQ(mr.ed->Valor(0), 1); // before its first evaluation
    ASSERT_EQ(mr.m.Paso(), "");
    EXPECT_EQ(mr.ed->Valor(0), 10);
    EXPECT_EQ(mr.ed->GetTiempoDeAjuste(0), 4);
    EXPECT_EQ(mr.ed->GetOrden(0), 2);
    EXPECT_EQ(mr.Etapas(), (std::vector<double>{10, 10, 20}));
    EXPECT_EQ(mr.ed->SumaNiveles(0), 20);
    ASSERT_EQ(mr.m.Paso(), "");
    // With time 4 and order 2 a stage covers 2/4 of the gap to its neighbour: the inner one goes
    // to 10 + (20 - 10) / 2 = 15, while the output still sees the old 10 and does not move.
    EXPECT_EQ(mr.Etapas(), (std::vector<double>{10, 15, 20}));
    ASSERT_EQ(mr.m.Paso(), "");
    // Both stages move from the values of the step before: 10 + (15 - 10) / 2 = 12.5 and 15 + (20
    // - 15) / 2 = 17.5. If the output used the inner stage's new 17.5, it would reach 13.75.
    EXPECT_EQ(mr.Etapas(), (std::vector<double>{12.5, 17.5, 20}));
    EXPECT_EQ(mr.ed->Valor(0), 12.5);
    EXPECT_EQ(mr.ed->SumaNiveles(1), 0);
    // A new run starts again from the initial value.
    mr.m.Reiniciar();
    ASSERT_EQ(mr.m.Paso(), "");
    EXPECT_EQ(mr.Etapas(), (std::vector<double>{10, 10, 20}));
}

TEST(UElementosEvaluacionRetardo, ParametrosDeCadaDefinicion)
{
    struct Caso {
        const char* Definicion;
        const char* DefinicionP;     // "": no P
        std::vector<int32_t> Tiempo; // per component; none: the preparation fails
        std::vector<int32_t> Orden;
        std::vector<double> Inicial; // the output stage after the first evaluation
    };
    // Times and orders are rounded to the nearest integer, halves to the even one (2.5 gives 2,
    // 3.5 gives 4), and are at least 1, so -3 and -2 both become 1. Among the failing rows, 1E20
    // does not fit an int32_t, and a time and an order of 1E9 are refused together although each
    // would fit.
    const Caso casos[] = {
        {"RETARDO(A, 2.5)", "", {2}, {1}, {0}},
        {"RETARDO(A, 3.5)", "", {4}, {1}, {0}},
        {"RETARDO(A, 0.2)", "", {1}, {1}, {0}},
        {"RETARDO(A, -3, -2)", "", {1}, {1}, {0}},
        {"retardo(a, 6, 2.5, 7.25)", "", {6}, {2}, {7.25}},
        {"RETARDO(A, T*2, 1, T)", "", {6}, {1}, {3}}, // T is 3
        {"RETARDO(A, P, P/2)", "4", {4}, {2}, {0}},
        {"RETARDO(A, P(1)*2)", "4", {8}, {1}, {0}},
        {"RETARDO(A*2, 5)", "", {}, {}, {}},
        {"RETARDO(A)", "", {}, {}, {}},
        {"RETARDO()", "", {}, {}, {}},
        {"RETARDO(B, 5)", "", {}, {}, {}},
        {"RETARDOX(A, 5)", "", {}, {}, {}},
        {"RETARDO(A, 5)*2", "", {}, {}, {}},
        {"RETARDO(A, 5)", "4", {}, {}, {}}, // P is connected but not named
        {"RETARDO(A, 1/0)", "", {}, {}, {}},
        {"RETARDO(A, 1E20)", "", {}, {}, {}},
        {"RETARDO(A, 1E9, 1E9)", "", {}, {}, {}},
        {"RETARDO(A, 5, 1, 1/0)", "", {}, {}, {}},
        {"", "", {}, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Definicion);
        TModeloRetardo mr(c.Definicion, 1, c.DefinicionP);
        mr.m.FEvaluador.VT = 3;
        const std::string falla = mr.m.Paso();
        if (c.Tiempo.empty()) {
            EXPECT_EQ(falla, "D");
            // A failed preparation leaves no component computed, and Valor still gives the 1 it
            // gave before any evaluation.
            EXPECT_EQ(mr.ed->ComponentesCalculados(), 0);
            EXPECT_EQ(mr.ed->Valor(0), 1);
            continue;
        }
        ASSERT_EQ(falla, "");
        EXPECT_EQ(mr.ed->GetTiempoDeAjuste(0), c.Tiempo[0]);
        EXPECT_EQ(mr.ed->GetOrden(0), c.Orden[0]);
        EXPECT_EQ(mr.ed->Valor(0), c.Inicial[0]);
    }
}

TEST(UElementosEvaluacionRetardo, CadaComponenteConSusEnterosYSuEntrada)
{
    // A scalar input feeds only the first component.
    TModeloRetardo mr("RETARDO(A, P, 1, 5)", 2, "[1, 2.5]");
    ASSERT_EQ(mr.m.Paso(), "");
    EXPECT_EQ(mr.ed->GetTiempoDeAjuste(0), 1);
    EXPECT_EQ(mr.ed->GetTiempoDeAjuste(1), 2);
    EXPECT_EQ(mr.ed->GetTiempoDeAjuste(2), 0);
    ASSERT_EQ(mr.m.Paso(), "");
    // Component 0 has time 1 and input 20, so it closes the whole gap: 5 + (20 - 5) / 1 = 20.
    // Component 1 has time 2 and no input of its own: 5 + (0 - 5) / 2 = 2.5.
    EXPECT_EQ(mr.Etapas(0), (std::vector<double>{20, 20}));
    EXPECT_EQ(mr.Etapas(1), (std::vector<double>{2.5, 0}));
}

TEST(UElementosEvaluacionRetardo, LosFallosSeNotificanConSuTexto)
{
    TModeloRetardo mr("RETARDOX(A, 5)");
    EXPECT_EQ(mr.m.Paso(), "D");
    EXPECT_EQ(mr.Avisos,
              std::vector<std::string>{"No se puede resolver la ecuacion RETARDOX(A, 5)"});
    // Every adjustment time is tried; T is 1.
    TModeloRetardo mr2("RETARDO(A, 1/(T-[1, 3, 2]))", 3);
    // The first component divides by 1 - 1 and fails; the others give 1 / (1 - 3) and 1 / (1 - 2),
    // which are valid numbers, so one notice arrives. It quotes the text of the failing component,
    // not the whole definition.
    EXPECT_EQ(mr2.m.Paso(), "D");
    EXPECT_EQ(mr2.Avisos, (std::vector<std::string>{"No se puede resolver la ecuacion 1/(T-(1))"}));
    // Now the third component divides by zero too, and its notice shows that the first failure
    // does not end the search.
    TModeloRetardo mr3("RETARDO(A, 1/(T-[1, 3, 1]))", 3);
    EXPECT_EQ(mr3.m.Paso(), "D");
    EXPECT_EQ(mr3.Avisos, (std::vector<std::string>{"No se puede resolver la ecuacion 1/(T-(1))",
                                                    "No se puede resolver la ecuacion 1/(T-(1))"}));
}

TEST(UElementosEvaluacionRetardo, EnVerificacionDaValoresDePrueba)
{
    TModeloRetardo mr("RETARDO(A, 4, 2, 10)");
    mr.m.VerificandoEcuaciones(true);
    ASSERT_EQ(mr.m.Paso(), "");
    ASSERT_EQ(mr.m.Paso(), "");
    EXPECT_GE(mr.ed->Valor(0), 5);
    EXPECT_LE(mr.ed->Valor(0), 1004);
    EXPECT_EQ(mr.ed->GetOrden(0), 2);
}

namespace {

// Inflow ENTRA into the material delay RM, whose output flow SALIDA fills the level N. In each
// step the inflow comes first and N reads SALIDA before RM moves.
struct TModeloRetardoMaterial {
    TModeloRetardoMaterial(const std::string& Definicion, const std::string& Entra,
                           int32_t Dimension = 1)
    {
        rm = m.Elemento<TRetardoMaterialPrueba>("RM", Definicion, Dimension);
        n = m.Elemento<TNivelDinamico>("N", "0", Dimension);
        TFlujoDinamico* entra = m.Flujo("ENTRA", Entra, nullptr, rm, Dimension);
        auto* salida = m.Nuevo<TFlujoSalidaRMPrueba>(rm, "SALIDA");
        salida->SetDimension(Dimension);
        // The outflow is wired by hand at both ends, into RM's outflows here and into N's inflows
        // below. Without the second entry N would have nothing to integrate.
        rm->InsOrigFlow(salida);
        salida->SetDestino(n);
        n->InsDestFlow(salida);
        eentra = m.Evaluacion(entra);
        en = m.Evaluacion<TElementoEvaluacionNivel>(n);
        erm = m.Evaluacion<TElementoEvaluacionRetardoMaterial>(rm);
        esalida = m.Evaluacion<TElementoEvaluacionFlujoSalidaRM>(salida, "rm");
        m.Preparar();
    }

    TModeloEvaluacion m;
    TRetardoMaterialPrueba* rm = nullptr;
    TNivelDinamico* n = nullptr;
    TElementoEvaluacion* eentra = nullptr;
    TElementoEvaluacionNivel* en = nullptr;
    TElementoEvaluacionRetardoMaterial* erm = nullptr;
    TElementoEvaluacionFlujoSalidaRM* esalida = nullptr;
};

} // namespace

TEST(UElementosEvaluacionRetardoMaterial, SalidaConstanteConEntradaIgual)
{
    TModeloRetardoMaterial mm("RETARDOMAT(3, 1, 30)", "10");
    EXPECT_EQ(mm.erm->Tipo(), teRetardoMaterial);
    for (int paso = 0; paso < 4; ++paso) {
        SCOPED_TRACE(paso);
        ASSERT_EQ(mm.m.Paso(), "");
        // One stage of time 3 holding 30 lets out 30 / 3 = 10 per unit of time. The inflow of 10
        // replaces exactly that, so the content stays at 30.
        EXPECT_EQ(mm.erm->Valor(0), 10);
        EXPECT_EQ(mm.esalida->Valor(0), 10);
        EXPECT_EQ(mm.erm->SumaNiveles(0), 30);
        EXPECT_EQ(mm.en->Valor(0), 10 * paso);
    }
}

TEST(UElementosEvaluacionRetardoMaterial, ElMaterialSeConserva)
{
    TModeloRetardoMaterial mm("RETARDOMAT(4, 3, 5)", "[10+5*SINWAVE(1, 7, T), T*T/10]", 2);
    mm.m.FEvaluador.VDT = 0.25;
    mm.m.FEvaluador.VT = 0;
    ASSERT_EQ(mm.m.Paso(), "");
    EXPECT_EQ(mm.erm->GetOrden(1), 3);
    EXPECT_EQ(mm.erm->Valor(0), 5 / (4.0 / 3)); // the first stage's outflow
    std::vector<double> entrado(2, 0.0);
    for (int paso = 1; paso <= 80; ++paso) {
        SCOPED_TRACE(paso);
        mm.m.FEvaluador.VT = paso * 0.25;
        ASSERT_EQ(mm.m.Paso(), "");
        for (int32_t i = 0; i < 2; ++i) {
            // ENTRA is evaluated ahead of RM, so its value after Paso is the rate RM has just
            // taken in. The first step, before the loop, moves no material and is not counted.
            entrado[size_t(i)] += mm.eentra->Valor(i) * 0.25;
            // The stages plus what went out hold what there was plus what came in.
            const double total = mm.erm->SumaNiveles(i) + mm.en->Valor(i);
            // The 15 is the starting content, three stages of 5. The tolerance is relative because
            // rounding grows with the total.
            EXPECT_NEAR(total, 15 + entrado[size_t(i)], 1e-9 * (15 + entrado[size_t(i)]));
            EXPECT_EQ(mm.esalida->Valor(i), mm.erm->Valor(i));
            // The divisor is the time of one stage, 4 over 3 stages. It must be written with a
            // double, since 4 / 3 in integers is 1.
            EXPECT_EQ(mm.erm->Valor(i), mm.erm->Nivel(i, 0) / (4.0 / 3));
        }
    }
    EXPECT_GT(mm.en->Valor(1), 10); // material went through
}

TEST(UElementosEvaluacionRetardoMaterial, SumaRetardoDaElContenido)
{
    TModeloRetardoMaterial mm("RETARDOMAT(3, 2, 30)", "10");
    TElemento* x = mm.m.Elemento("X", "SUMARETARDO(RM)");
    mm.m.Conectar(mm.rm, x);
    TElementoEvaluacion* ex = mm.m.Evaluacion(x);
    // X joined the model after the constructor had prepared it, so the model is prepared again
    // before X has to find RM.
    mm.m.Preparar();
    ASSERT_EQ(mm.m.Paso(), "");
    EXPECT_EQ(ex->Valor(0), 60);
}

TEST(UElementosEvaluacionRetardoMaterial, FallosYAfirmaciones)
{
    TModeloRetardoMaterial solo("RETARDOMAT(3)", "10");
    EXPECT_EQ(solo.m.Paso(), "RM");
    EXPECT_EQ(solo.erm->ComponentesCalculados(), 0);
    TModeloRetardoMaterial otro("RETARDO(3, 1)", "10");
    EXPECT_EQ(otro.m.Paso(), "RM");
    // One stage's time is 1 / 1000000, so a content of 1E308 would leave at 1E314.
    TModeloRetardoMaterial desborda("RETARDOMAT(1, 1000000, 1E308)", "10");
    EXPECT_EQ(desborda.m.Paso(), "RM"); // an output rate beyond the doubles

    TModeloRetardoMaterial mm("RETARDOMAT(3, 1, 30)", "10");
    ASSERT_EQ(mm.m.Paso(), "");
    mm.m.VerificandoEcuaciones(true);
    EXPECT_EQ(mm.erm->Valor(0), 10); // the output rate, also in check mode
    // Turns the exception into its text so that each check can compare the exact message; "sin
    // error" comes back when nothing was thrown.
    const auto texto = [](auto Accion) {
        try {
            Accion();
        } catch (const TErrorProgramacion& e) {
            return std::string(e.what());
        }
        return std::string("sin error");
    };
    EXPECT_EQ(texto([&] { (void)mm.erm->Valor(1); }), "Indice fuera de rango");
    EXPECT_EQ(texto([&] { (void)mm.erm->Valor(-1); }),
              "Error de programación: el índice debe ser mayor o igual que cero (0)");
    EXPECT_EQ(texto([&] { (void)mm.esalida->Valor(-1); }),
              "Error de programación: el índice debe ser mayor o igual que cero (0)");
    EXPECT_EQ(texto([] { TElementoEvaluacionFlujoSalidaRM f(""); }),
              "Error de desarrollo: Se debe asignar un retardo");
    // Without its delay an output flow gives 0.
    TElementoEvaluacionFlujoSalidaRM huerfano("NADIE");
    (void)huerfano.Preparar(mm.m.FLista);
    EXPECT_TRUE(huerfano.Evaluarse());
    huerfano.SetDimension(1);
    EXPECT_EQ(huerfano.Valor(0), 0);
}
