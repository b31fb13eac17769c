/*
 * Checks elements whose value does not come from solving their equation in each step:
 * interpolation tables, parameters computed once per run, and elements that give their input's
 * previous value. A table model evaluates the input A first and then T, which looks that value up;
 * with no input the table is read at the current time. A failing table comes back from Paso as its
 * name, and in check mode it also sends a message to the installed port, which a recording class
 * picks up.
 */
#include "Motor/UElementosEvaluacion.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoMensajes.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "nucleo/Motor/ApoyoEvaluacion.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Takes the place of the message port while a test runs: it keeps the texts and counts errors and
// requests to end the program, so both can be checked afterwards.
class TPuertoGrabador : public IPuertoMensajes {
public:
    int MostrarMensaje(const std::string& Texto, bool EsError) override
    {
        Textos.push_back(Texto);
        Errores += EsError ? 1 : 0;
        return 1;
    }
    void PedirTerminar() override { ++Terminar; }

    std::vector<std::string> Textos;
    int Errores = 0;
    int Terminar = 0;
};

// A table T fed by A (a parameter of the given value), or by nothing.
struct TModeloTabla {
    explicit TModeloTabla(const std::string& Definicion, const char* ValorA = "0",
                          int32_t Dimension = 1, int32_t DimensionA = 1, bool ConFuente = true)
    {
        TTablaDinamico* t = m.Elemento<TMultiplicadorDinamico>("T", Definicion, Dimension);
        if (ConFuente) {
            TElemento* a = m.Elemento<TParametroDinamico>("A", ValorA, DimensionA);
            m.Conectar(a, t);
            ea = m.Evaluacion<TElementoEvaluacionParametro>(a);
        }
        et = m.Evaluacion<TElementoEvaluacionTabla>(t);
        m.Preparar();
    }
    TModeloEvaluacion m;
    TElementoEvaluacionParametro* ea = nullptr;
    TElementoEvaluacionTabla* et = nullptr;
};

} // namespace

TEST(UElementosEvaluacionTabla, CadaTablaDaSuValorOFalla)
{
    // NaN marks the rows that must fail. It is not equal even to itself, which is why the loop
    // asks std::isnan and does not compare.
    const double kFalla = std::nan("");
    struct Caso {
        const char* Definicion;
        const char* Entrada;
        double Valor; // kFalla: the evaluation fails
    };
    // The arguments are the treatment outside the span, the first x, the step and the points:
    // (1,0,1,0,10,20) puts 0, 10 and 20 at x = 0, 1 and 2, so 1.25 gives 10 + 0.25 * 10 = 12.5. A
    // leading 0 shifts x by the span of 2, so 2.5 reads as 0.5 and -0.5 as 1.5. A natural cubic
    // spline through 0, 1, 0 gives 0.5 + 3/16 = 0.6875 halfway to the peak.
    const Caso casos[] = {
        {"INTLINEAL(1,0,1,0,10,20)", "0.5", 5},
        {"intlineal(1, 0, 1, 0, 10, 20)", "1.25", 12.5},
        {"INTPASO(1,0,1,0,10,20)", "1.5", 10},
        {"INTPASO(1,0,1,0,10,20)", "0.99", 0},
        {"INTLINEAL(0,0,1,0,10,20)", "2.5", 5}, // folded into the table's span
        {"INTLINEAL(0,0,1,0,10,20)", "-0.5", 15},
        {"INTLINEAL(1,0,1,0,10,20)", "3", 0},  // zero outside
        {"INTLINEAL(2,0,1,0,10,20)", "3", 20}, // the end values outside
        {"INTLINEAL(2,-1.5,0.5,1E1,-2)", "-1.25", 4},
        {"INTSPLINE(1,0,1,0,10,20)", "1", 10},
        // Between the points the spline's coefficients must be read in their own order.
        {"INTSPLINE(1,0,1,0,1,0)", "0.5", 0.6875},
        {"INTSPLINE(1,0,1,0,1,0)", "1.5", 0.6875},
        {"INTSPLINE(0,0,1,0,1,0)", "2.5", 0.6875}, // folded into the table's span
        {"INTLINEAL(1,0,1)", "5", 0},              // no point: 0
        {"INTLINEAL(0,0,1,7)", "0.5", kFalla},     // one point has no span to fold into
        {"INTLINEAL(1,0,0,1,2)", "0.5", kFalla},   // a step of 0
        {"INTLINEAL(1,0,1,0,A,20)", "0.5", kFalla},
        {"INTLINEAL(1,0,1,0,10,20", "0.5", kFalla},
        {"INTLINEAL(1.5,0,1,0,10,20)", "0.5", kFalla},
        {"INTLINEAL(1,0)", "0.5", kFalla},
        {"INTSPLINE(1,0,0,0,10,20)", "0.5", kFalla},
        {"2*A", "0.5", kFalla},
        {"", "0.5", kFalla},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Definicion) + " con " + c.Entrada);
        TModeloTabla mt(c.Definicion, c.Entrada);
        const std::string falla = mt.m.Paso();
        if (std::isnan(c.Valor)) {
            EXPECT_EQ(falla, "T");
            continue;
        }
        ASSERT_EQ(falla, "");
        EXPECT_NEAR(mt.et->Valor(0), c.Valor, 1e-12);
    }
}

TEST(UElementosEvaluacionTabla, SinEntradaLaTablaEsFuncionDelTiempo)
{
    TModeloEvaluacion m;
    auto* x = m.Elemento<TExogenaDinamico>("X", "INTLINEAL(1,0,1,0,10,20)");
    TElementoEvaluacionTabla* ex = m.Evaluacion<TElementoEvaluacionTabla>(x);
    m.Preparar();
    m.FEvaluador.VT = 1.5;
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(ex->Valor(0), 15);
    EXPECT_THROW((void)ex->Valor(1), TErrorProgramacion); // beyond the components
    // An exogenous element given by a formula is no table.
    x->SetModoDefinicion(TModoDefinicion::md_Funcion);
    TElementoEvaluacionTabla otra;
    try {
        (void)otra.Asignar(x);
        ADD_FAILURE();
    } catch (const TErrorProgramacion& e) {
        EXPECT_STREQ(e.what(), "Este Elemento de evaluación no admite este tipo Elemento");
    }
}

TEST(UElementosEvaluacionTabla, UnaEntradaVectorialDaUnaTablaPorComponente)
{
    TModeloTabla mt("INTLINEAL(1,0,1,0,10,20)", "[0.5, 1.5]", 3, 2);
    ASSERT_EQ(mt.m.Paso(), "");
    EXPECT_EQ(mt.et->Valor(0), 5);
    EXPECT_EQ(mt.et->Valor(1), 15);
    EXPECT_EQ(mt.et->Valor(2), 15); // the input's last component
}

TEST(UElementosEvaluacionTabla, EnVerificacionUnaTablaQueFallaAvisaSinTerminarElPrograma)
{
    TPuertoGrabador puerto;
    InstalarPuertoMensajes(&puerto);
    ReiniciarAnilloErrores();
    // A single point spans 0, and folding the input into that span is the division by zero quoted
    // in the expected message.
    TModeloTabla mt("INTLINEAL(0,0,1,7)", "0.5");
    mt.m.VerificandoEcuaciones(true);
    // More than a burst of unexpected errors would take.
    for (int i = 0; i < 6; ++i) {
        mt.m.Reiniciar();
        EXPECT_EQ(mt.m.Paso(), "T");
    }
    // The port was installed by address and puerto is a local object, so it has to be taken out
    // before the scope ends.
    InstalarPuertoMensajes(nullptr);
    ReiniciarAnilloErrores();
    EXPECT_EQ(puerto.Terminar, 0);
    // One message for each of the six failing runs, and no request to end the program among them.
    ASSERT_EQ(puerto.Textos.size(), 6u);
    EXPECT_EQ(puerto.Errores, 6);
    EXPECT_EQ(puerto.Textos[0], TextoMensaje(1055) +
                                    "\r\nError de tabla desconocido: Floating point division "
                                    "by zero");
    // Outside the check the failure is silent: the engine reports the element.
    mt.m.VerificandoEcuaciones(false);
    mt.m.Reiniciar();
    EXPECT_EQ(mt.m.Paso(), "T");
}

TEST(UElementosEvaluacionParametro, SeCalculaUnaVezPorCorrida)
{
    TModeloEvaluacion m;
    TElementoEvaluacionParametro* p =
        m.Evaluacion<TElementoEvaluacionParametro>(m.Elemento<TParametroDinamico>("P", "T*2"));
    m.Preparar();
    m.FEvaluador.VT = 3;
    ASSERT_EQ(m.Paso(), "");
    m.FEvaluador.VT = 5;
    ASSERT_EQ(m.Paso(), "");
    // Still 3 * 2, because moving VT to 5 does not reach a parameter in the middle of a run. After
    // Reiniciar it is computed again, as 5 * 2 = 10.
    EXPECT_EQ(p->Valor(0), 6);
    p->SetValor(0, 8); // changed during the run, it stays
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(p->Valor(0), 8);
    m.Reiniciar();
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(p->Valor(0), 10);
}

TEST(UElementosEvaluacionInicial, DaElValorDelPasoAnterior)
{
    TModeloEvaluacion m;
    TElemento* x = m.Elemento("X", "T", 2);
    TElemento* v = m.Elemento<TValorAnteriorDinamico>("V", "[0, -1]", 2);
    m.Conectar(x, v);
    // Previous values come first in every step.
    auto* ev = m.Evaluacion<TElementoEvaluacionInicial>(v);
    m.Evaluacion(x);
    m.Preparar();
    EXPECT_EQ(ev->Entrada(), m.FLista.Get(1));
    std::vector<double> vistos;
    for (const double t : {1.0, 2.0, 3.0}) {
        m.FEvaluador.VT = t;
        ASSERT_EQ(m.Paso(), "");
        vistos.push_back(ev->Valor(0));
        vistos.push_back(ev->Valor(1));
    }
    // Two numbers per step: the first pair comes from V's own equation, the next ones are the T
    // that X had one step earlier, 1 and then 2.
    EXPECT_EQ(vistos, (std::vector<double>{0, -1, 1, 1, 2, 2}));
    EXPECT_THROW((void)ev->Valor(2), TErrorProgramacion);
    // Its first value is computed without its input.
    TModeloEvaluacion m2;
    TElemento* x2 = m2.Elemento("X", "1");
    TElemento* v2 = m2.Elemento<TValorAnteriorDinamico>("V", "X");
    m2.Conectar(x2, v2);
    m2.Evaluacion<TElementoEvaluacionInicial>(v2);
    m2.Evaluacion(x2);
    m2.Preparar();
    // For the first value the name X in V's equation is not replaced by a number, so the step
    // fails at V, not at X.
    EXPECT_EQ(m2.Paso(), "V");
}
