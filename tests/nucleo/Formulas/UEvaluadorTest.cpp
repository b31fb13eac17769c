/*
 * Checks the equation evaluator from text to number: rewritten calls such as IF and AND, built-in
 * functions, reserved variables, user library functions, random draws and the limits on nesting. A
 * test sets the evaluator's public variables (time, step and so on), calls ResolverEcuacion and
 * looks at both the answer and the result. User functions come from a registry shared by the whole
 * process, which a fixture installs before each test and removes after it. Random draws depend on
 * the seed and on the order of evaluation, so tests that draw seed the generator first.
 */
#include "Formulas/UEvaluador.h"

#include "Comunes/UUtilidades.h"
#include "Formulas/UFunciones.h"
#include "Formulas/UProcesos.h"
#include "nucleo/Formulas/ApoyoBiblioteca.h"

#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

const double kFalla = std::nan(""); // the row's evaluation must fail

struct CasoEcuacion {
    const char* Texto;
    double T;
    double Valor; // kFalla: answers false with 0
};

/// Solves the case's text at its time with E, from a result of 42 that must not survive.
void Comprobar(TEvaluador& E, const CasoEcuacion& c)
{
    SCOPED_TRACE(c.Texto);
    E.VT = c.T;
    double r = 42;
    const bool bien = E.ResolverEcuacion(c.Texto, r);
    // NaN is unequal even to itself, so the failing rows have to be recognised with isnan.
    if (std::isnan(c.Valor)) {
        EXPECT_FALSE(bien);
        EXPECT_EQ(r, 0);
    } else {
        EXPECT_TRUE(bien);
        EXPECT_DOUBLE_EQ(r, c.Valor);
    }
}

// Anidado("AND(", 2, "1", ")") gives "AND(AND(1))".
std::string Anidado(const std::string& Abre, int Veces, const std::string& Centro,
                    const std::string& Cierra)
{
    std::string s;
    for (int i = 0; i < Veces; ++i)
        s += Abre;
    s += Centro;
    for (int i = 0; i < Veces; ++i)
        s += Cierra;
    return s;
}

} // namespace

TEST(UEvaluador, CadaEcuacionDaSuValorOFalla)
{
    const double pi = std::numbers::pi;
    // Columns are text, time and value. In the PULSE rows a volume of 10 over a step of 0.5 gives
    // a height of 20, at 5 and then every 10; the pulse is on within half a step of those times,
    // so 4.75, 15.2 and 24.8 hit while 4.7 and 15.3 miss. The random functions appear with
    // arguments that leave one possible outcome, such as RANDOM(5, 5), or that must fail.
    const CasoEcuacion casos[] = {
        // IF: the condition chooses by being exactly 1; only the chosen branch is computed.
        {"IF(T>5, 1, 2)", 6, 1},
        {"IF(T>5, 1, 2)", 5, 2},
        {"IF(2, 1, 3)", 0, 3},
        {"IF(1, 5, 1/0)", 0, 5},
        {"IF(0, 1/0, 5)", 0, 5},
        {"IF(T>5, IF(T>7, 3, 2), 1)*10", 6, 20},
        {"IF(1, 2)", 0, kFalla},
        {"IF(1/0, 1, 2)", 0, kFalla},     // a condition without value is no "false"
        {"IF(NOSEQUE, 1, 2)", 0, kFalla}, // nor is an unknown one
        {"IF(1, 2, )", 0, kFalla},
        {"IF(1, 2 3, 4)", 0, kFalla},         // two numbers do not merge into 23
        {"IF(1, 5, AND(1/0, 1))", 0, kFalla}, // AND is rewritten, and computed, before IF
        {"if(1, 2, 3)", 0, kFalla},
        {"IF+1", 0, kFalla},
        // AND, OR and the delays.
        {"AND(1, 0.5, 3)", 0, 1},
        {"AND(1, 0)", 0, 0},
        {"AND()", 0, 1},
        {"OR(0, -1)", 0, 0},
        {"OR(0, 2)", 0, 1},
        {"AND(1, 2", 0, kFalla},
        {"AND(1, )", 0, kFalla},
        {"AND(OR(0, 1), IF(T>1, 1, 0))+1", 2, 2},
        {"RETARDO(4, 3, 2)", 0, 2},
        {"RETARDO(4, 3)", 0, 2},
        {"RETARDO(4, 3, 2, 1)*3", 0, 6},
        {"RETARDO(4, 3, 2, 1, 0)", 0, kFalla},
        {"RETARDO(4)", 0, kFalla},
        {"RETARDO(1/0, 3)", 0, kFalla},
        {"RETARDOMAT(3, 1)", 0, 2},
        {"RETARDOMAT(3, 1, 30)", 0, 2},
        {"RETARDOMAT(3)", 0, kFalla},
        {"SUMARETARDO(4)", 0, kFalla},
        // The handler's functions.
        {"POWER(2, 10)", 0, 1024},
        {"POWER(-2, 3)", 0, -8},
        {"POWER(2, -1)", 0, 0.5},
        {"POWER(0, 0)", 0, 1},
        {"POWER(0, 0.5)", 0, 0},
        {"POWER(2, 0.5)", 0, std::numbers::sqrt2},
        {"POWER(10, -400)", 0, 0},
        {"POWER(-2, 0.5)", 0, kFalla},
        {"POWER(0, -1)", 0, kFalla},
        {"POWER(0, -0.5)", 0, kFalla},
        {"POWER(10, 400)", 0, kFalla},
        {"POWER(-2, 1E10)", 0, kFalla},
        {"POWER(1)", 0, kFalla}, // a known name with another number of arguments
        {"NORMAL(10, 0)", 0, 10},
        {"RANDOM(5, 5)", 0, 5},
        {"RANDOM(-1E308, 1E308)", 0, kFalla},
        {"EXPRND(0)", 0, 0},
        {"MOD(7, 3)", 0, 1},
        {"MOD(-7, 3)", 0, -1},
        {"MOD(7.5, 2)", 0, 1.5},
        {"MOD(7, 0)", 0, kFalla},
        {"SUC(2)", 0, 3},
        {"SUC(-2)", 0, -2},
        {"SUC(2.5)", 0, 3},
        {"PRED(-2.5)", 0, -3},
        {"PRED(2.5)", 0, 2},
        {"RAMPA(2, 10, 15)", 0, 10},
        {"RAMPA(2, 10, 5)", 0, 0},
        {"STEP(5, 10, 9.99)", 0, 0},
        {"STEP(5, 10, 10)", 0, 5},
        {"PULSE(10, 5, 10, T, 0.5)", 5, 20},
        {"PULSE(10, 5, 10, T, 0.5)", 15.2, 20},
        {"PULSE(10, 5, 10, T, 0.5)", 4.75, 20},
        {"PULSE(10, 5, 10, T, 0.5)", 15.3, 0},
        {"PULSE(10, 5, 10, T, 0.5)", 4.7, 0},
        {"PULSE(10, 5, 10, T, 0.5)", 24.8, 20},
        {"PULSE(10, 5, 0, T, 0.5)", 6, kFalla},
        {"PULSEIF(1, 10, 0.5)", 0, 20}, // a name ending in IF is no IF
        {"PULSEIF(0, 10, 0.5)", 0, 0},
        {"PULSEIF(1, 10, 0)", 0, kFalla},
        {"IIF(1, 2, 3)", 0, 2},
        {"XOR(1, 0)", 0, 1},
        {"XOR(1, 2)", 0, 0},
        {"BOOL(-1)+BOOL(0.1)", 0, 1},
        {"PCT(50)", 0, 0.5},
        {"INVPCT(0.5)", 0, 50},
        {"DEGTORAD(180)", 0, pi},
        {"RADTODEG(PI)", 0, 180},
        {"DEGTOGRAD(90)", 0, 100},
        {"GRADTODEG(100)", 0, 90},
        {"GRADTORAD(200)", 0, pi},
        {"RADTOGRAD(PI)", 0, 200},
        {"SINWAVE(2, 4, T)", 1, 2},
        {"COSWAVE(2, 4, T)", 2, -2},
        {"SINWAVE(2, 0, T)", 1, kFalla},
        {"NUMEROACIERTOS(10, 1)", 0, 10},
        {"NUMEROACIERTOS(10, 0)", 0, 0},
        {"NUMEROACIERTOS(2.5, 1)", 0, 2}, // the population rounds half to even
        {"NUMEROACIERTOS(-3, 1)", 0, 0},
        {"NUMEROACIERTOS(1E300, 0.5)", 0, kFalla},
        // Names, the marker and arithmetic without a result.
        {"TRUE", 0, 1},
        {"false+1", 0, 1},
        {"NOSEQUE*2", 0, kFalla},
        {"NOEXISTE(1)", 0, kFalla},
        {"1+-*/2", 0, kFalla},
        {"1/0", 0, kFalla},
        {"SQRT(-1)", 0, kFalla},
        {"EXP(1000)", 0, kFalla},
        {"(1", 0, kFalla},
        {"%7", 0, kFalla},
    };
    SembrarGeneradorAleatorio(7);
    // One evaluator serves all rows, so a failed equation must leave nothing behind that changes
    // the next.
    TEvaluador e;
    for (const CasoEcuacion& c : casos)
        Comprobar(e, c);
}

TEST(UEvaluador, LasVariablesReservadas)
{
    TEvaluador e;
    double r = 0;
    // The factors keep the variables apart in the sum: a wrong or swapped one shows in its own
    // digits.
    const std::string texto = "T+DT*10+VINICIAL*100+VFINAL*1000+NITERACION*10000";
    ASSERT_TRUE(e.ResolverEcuacion(texto, r));
    // A new evaluator starts with T = 1, DT = 1, VINICIAL = 0, VFINAL = 100 and NITERACION = 0.
    EXPECT_EQ(r, 1 + 10 + 0 + 100000 + 0);
    e.VT = 2;
    e.VDT = 0.5;
    e.VINICIAL = 3;
    e.VFINAL = 4;
    e.VNI = 5;
    ASSERT_TRUE(e.ResolverEcuacion(texto, r));
    EXPECT_EQ(r, 2 + 5 + 300 + 4000 + 50000);
}

TEST(UEvaluador, ElEventoDeErrorYElNombreDesconocido)
{
    TEvaluador e;
    int avisos = 0;
    e.SetOnErrorEvaluacion([&](TEvaluador& Sender) {
        EXPECT_EQ(&Sender, &e);
        ++avisos;
    });
    double r = 0;
    EXPECT_FALSE(e.ResolverEcuacion("NOSEQUE+1", r));
    EXPECT_TRUE(e.ErrorEvaluacion);
    EXPECT_EQ(avisos, 0); // an unknown name is not an error of the formula
    // EvaluarExpresion does not take IF, which ResolverEcuacion handles beforehand; it fails here
    // without raising the event.
    EXPECT_FALSE(e.EvaluarExpresion("IF(1,2,3)", r));
    EXPECT_EQ(avisos, 0);

    // Broken syntax, arithmetic without a result and the error marker each raise the event once.
    EXPECT_FALSE(e.ResolverEcuacion("1+", r));
    EXPECT_EQ(avisos, 1);
    EXPECT_FALSE(e.ResolverEcuacion("LN(0)", r));
    EXPECT_EQ(avisos, 2);
    EXPECT_FALSE(e.EvaluarExpresion(kMarcaErrorEcuacion, r));
    EXPECT_EQ(avisos, 3);

    EXPECT_TRUE(e.ResolverEcuacion("2*3", r));
    // The error flag belongs to the latest evaluation, so a good one clears it.
    EXPECT_FALSE(e.ErrorEvaluacion);
    EXPECT_EQ(r, 6);
}

TEST(UEvaluador, LaSumaDeRetardosSeReemplazaAntes)
{
    TEvaluador e;
    double r = 0;
    // With no handler installed the call cannot be computed and the equation fails.
    EXPECT_FALSE(e.ResolverEcuacion("SUMARETARDO(D)*2", r));
    // The handler receives the definition and returns it with the call replaced, here "(7)*2",
    // which is then evaluated to 14.
    e.SetOnSumaRetardo([](const std::string& Definicion) {
        return ReemplazarTexto(Definicion, "SUMARETARDO(D)", "(7)");
    });
    ASSERT_TRUE(e.ResolverEcuacion("SUMARETARDO(D)*2", r));
    EXPECT_EQ(r, 14);
}

// Hostile nesting fails instead of exhausting the stack; the bound leaves room for real models.
TEST(UEvaluador, ElAnidamientoDeLlamadasTieneLimite)
{
    TEvaluador e;
    double r = 0;
    const int limite = kAnidamientoMaximoLlamadas;
    EXPECT_TRUE(e.ResolverEcuacion(Anidado("AND(", limite, "1", ")"), r));
    EXPECT_EQ(r, 1);
    // The limit is inclusive: exactly that many nested calls pass and one more fails.
    EXPECT_FALSE(e.ResolverEcuacion(Anidado("AND(", limite + 1, "1", ")"), r));
    EXPECT_TRUE(e.ResolverEcuacion(Anidado("IF(1,", limite, "7", ",0)"), r));
    EXPECT_EQ(r, 7);
    // This nests in the condition, while the row that succeeds above nests in the chosen branch;
    // both ways down are bounded.
    EXPECT_FALSE(e.ResolverEcuacion(Anidado("IF(", limite + 1, "1", ",1,0)"), r));
    // Two kinds of call alternate, 2000 deep in all, so a count kept for each kind alone would not
    // be the same test.
    EXPECT_FALSE(e.ResolverEcuacion(Anidado("OR(AND(", 1000, "1", "))"), r));
    EXPECT_FALSE(e.ResolverEcuacion(std::string(100000, '('), r));
}

// One binomial draw: a population of 10^15 is no loop of 10^15 draws.
TEST(UEvaluador, LosSorteosSiguenSuDistribucion)
{
    SembrarGeneradorAleatorio(11);
    TEvaluador e;
    double r = 0;
    ASSERT_TRUE(e.ResolverEcuacion("NUMEROACIERTOS(1E15, 0.25)", r));
    // The mean is 1E15 * 0.25 = 2.5E14, and the tolerance is some 70 standard deviations wide.
    EXPECT_NEAR(r, 2.5e14, 1e9); // the standard deviation is about 1.4E7
    EXPECT_EQ(r, std::trunc(r));

    double suma = 0;
    double minimo = 1e9;
    double maximo = -1e9;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(e.ResolverEcuacion("EXPRND(2)", r));
        EXPECT_GE(r, 0);
        suma += r;
        // The NORMAL term adds nothing to the value but draws from the generator in between, so
        // the range of RANDOM must hold with other draws mixed in.
        ASSERT_TRUE(e.ResolverEcuacion("RANDOM(3, 5)+0*NORMAL(0, 1)", r));
        minimo = std::min(minimo, r);
        maximo = std::max(maximo, r);
    }
    // The mean of 4000 exponential draws with mean 2 has a standard deviation of about 2 /
    // sqrt(4000) = 0.03, so 0.1 is about three of them; the fixed seed keeps the outcome
    // repeatable.
    EXPECT_NEAR(suma / n, 2, 0.1);
    EXPECT_GE(minimo, 3);
    EXPECT_LT(maximo, 5);
    // Both ends must be approached: 4000 draws over a width of 2 lie about 0.0005 apart on
    // average, far less than 0.01.
    EXPECT_LT(minimo, 3.01);
    EXPECT_GT(maximo, 4.99);
}

// A user library function called through the registry.
class UEvaluadorBiblioteca : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstalarFuncionesDePrueba({"Sumar", "Dividir", "Lanzar", "SumarHaciaArriba"});
    }
    // The registry outlives the test, so it is emptied for tests that expect no user functions.
    void TearDown() override { InstalarRegistroFunciones(nullptr); }
};

TEST_F(UEvaluadorBiblioteca, LaFuncionDeUsuarioDaSuValor)
{
    // Functions are registered as "Sumar" but called in capitals. Arguments may hold rewritten
    // calls: SUMAR(1, 2, AND(1, 1)) adds 1 + 2 + 1 = 4, doubled to 8.
    const CasoEcuacion casos[] = {
        {"SUMAR(1, 2, AND(1, 1))*2", 0, 8},
        {"SUMAR()", 0, 0},
        {"SUMAR(IF(T>5, 1, 2), 3)", 6, 4},
        {"SUMAR(SUMAR(1, 2), 0.5)", 0, 3.5},
        {"IF(SUMAR(T, -6)=0, 10, 20)", 6, 10},
        {"DIVIDIR(1, 0)", 0, kFalla}, // the library's division by zero
        {"LANZAR()", 0, kFalla},
        {"SUMAR(1/0)", 0, kFalla},
        {"SUMAR(1, ", 0, kFalla},
        {"Sumar(1, 2)", 0, kFalla}, // the equations hold names in capitals
    };
    for (const CasoEcuacion& c : casos) {
        TEvaluador e;
        Comprobar(e, c);
    }
}

// The library sets upward rounding; the rest of the equation, computed after the call, and the
// next equation still round to nearest.
TEST_F(UEvaluadorBiblioteca, ElRedondeoQueCambiaLaBibliotecaNoCambiaLoQueSigue)
{
    TEvaluador e;
    e.VT = 1;
    double r = 0;
    // The call's own value is dropped by the zero. Upward rounding would turn 1+1E-20 into the
    // next double above 1, and rounding to nearest gives exactly 1.
    ASSERT_TRUE(e.ResolverEcuacion("SUMARHACIAARRIBA(1, 1E-20)*0+1+1E-20*T", r));
    EXPECT_EQ(r, 1.0);
    ASSERT_TRUE(e.ResolverEcuacion("1+1E-20*T", r));
    EXPECT_EQ(r, 1.0);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

TEST_F(UEvaluadorBiblioteca, ElRegistroNuevoValeParaElEvaluadorQueYaExiste)
{
    // The evaluator is built while no functions are registered, so it can succeed later only by
    // looking at the registry when it evaluates.
    InstalarRegistroFunciones(nullptr);
    TEvaluador e;
    double r = 0;
    EXPECT_FALSE(e.ResolverEcuacion("SUMAR(1, 2)", r));
    SetUp();
    ASSERT_TRUE(e.ResolverEcuacion("SUMAR(1, 2)", r));
    EXPECT_EQ(r, 3);
}

namespace {

struct TResultado {
    bool Bien;
    double Valor;
    // Values are compared exactly, without tolerance: a run has to repeat to the last bit.
    bool operator==(const TResultado&) const = default;
};

std::vector<TResultado> Corrida(uint32_t Semilla)
{
    const char* const textos[] = {
        "(12.5)*(0.03)-(4)",
        "IF(T>5, NORMAL(10, 2), RANDOM(0, 1))",
        "PULSE(10, 2, 3, T, DT)+EXPRND(T+1)",
        "AND(T>1, OR(T<3, 0))*NUMEROACIERTOS(1000, 0.3)",
        "SUMAR(T, DT, NOSEQUE)", // fails and draws a substitute
        "SUMAR(T, DT)",
        "1/(T-4)",
    };
    // The seeding happens on the thread that does the run, so each thread starts its own sequence
    // of draws.
    SembrarGeneradorAleatorio(Semilla);
    TEvaluador e;
    e.VDT = 0.25;
    std::vector<TResultado> r;
    for (int paso = 0; paso < 200; ++paso) {
        e.VT = paso * e.VDT;
        e.VNI = paso;
        for (const char* t : textos) {
            TResultado x{};
            x.Bien = e.ResolverEcuacion(t, x.Valor);
            r.push_back(x);
        }
    }
    return r;
}

} // namespace

// Two evaluators on two threads give what each gives alone: nothing mutable is shared.
TEST_F(UEvaluadorBiblioteca, DosEvaluadoresEnDosHilos)
{
    const std::vector<TResultado> solo1 = Corrida(1);
    const std::vector<TResultado> solo2 = Corrida(2);
    // If both seeds gave the same results, a mix-up between the threads would go unnoticed.
    ASSERT_NE(solo1, solo2);
    std::vector<TResultado> hilo1, hilo2;
    std::thread a([&] { hilo1 = Corrida(1); });
    std::thread b([&] { hilo2 = Corrida(2); });
    // The result vectors belong to the threads until both have been joined.
    a.join();
    b.join();
    EXPECT_EQ(hilo1, solo1);
    EXPECT_EQ(hilo2, solo2);
}
