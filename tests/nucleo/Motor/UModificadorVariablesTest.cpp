/*
 * Builds small models, runs them on real engines and checks how TModificadorVariables changes
 * their values from outside the run. SetMotor or SetListaMotores fills the rows, ValidarCelda puts
 * typed text into a row, and Aceptar carries the edits to the engine. A stopped engine takes a new
 * value as the start of its next run, while a paused one goes on from it. TGrabadorCorrida records
 * the points of a run, so a test can compare the series before and after a change.
 */
#include "Motor/UModificadorVariables.h"

#include "Sensibilidad/Escenarios/UMotorEscenarios.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The engines are locals of the test bodies, so they are already destroyed when TearDown attends
// the pending calls, while FPuerto and FProyecto still exist.
class UModificadorVariables : public ::testing::Test {
protected:
    void TearDown() override { InvocadorPrincipal().AtenderPendientes(); }

    std::unique_ptr<TMotorTarvesino> Motor(double Fin, double Quiebre)
    {
        return MotorPreparado(FProyecto, Fin, Quiebre);
    }
    /// Types Texto into the first row of Nombre and accepts it.
    static void Cambiar(TModificadorVariables& M, const std::string& Nombre,
                        const std::string& Texto, int32_t IndiceMotor = 0)
    {
        // Both name and engine index must match, since two engines on one model each list a row
        // with the same name. For an array this reaches just its first listed component.
        for (int fila = 0; fila < M.NumeroDeVariablesDisponibles(); ++fila) {
            const Variable& v = M.ListaVariables()[static_cast<size_t>(fila)];
            if (v.Nombre == Nombre && v.IndiceMotor == IndiceMotor) {
                // A fatal assertion leaves this helper but not the calling test, which goes on
                // with the value unchanged.
                ASSERT_EQ(M.ValidarCelda(fila, Texto), 0);
                return;
            }
        }
        FAIL() << "sin fila " << Nombre;
    }

    // Declared before FProyecto, so it is built first and destroyed last.
    TPuertoMotores FPuerto;
    TProyectoMotores FProyecto;
};

} // namespace

TEST(UModificadorVariablesReglas, SoloLasVariablesConEstadoSonModificables)
{
    const TTipoElementoEvaluador modificables[] = {teParametro, teNivel, teRetardo, teInicial,
                                                   teRetardoMaterial};
    // The sweep relies on the enumerators running from 0 to teFlujoOutRM; a type placed after that
    // one would not be checked here.
    for (int t = 0; t <= teFlujoOutRM; ++t) {
        const auto tipo = static_cast<TTipoElementoEvaluador>(t);
        SCOPED_TRACE(t);
        EXPECT_EQ(EsModificable(tipo), std::find(std::begin(modificables), std::end(modificables),
                                                 tipo) != std::end(modificables));
    }
    Variable v{"NIVEL", 3, 0, 1, 0.5, false, 0};
    // Positions count from 0 but are shown from 1, so position 1 reads [2]. With a Dimension of 1
    // the index is dropped.
    EXPECT_EQ(NombreDeFila(v), "NIVEL[2]");
    v.Dimension = 1;
    v.Posicion = 0;
    EXPECT_EQ(NombreDeFila(v), "NIVEL");
    // The text stays short: no binary rounding tail on 0.1, and a capital E without a plus sign
    // for 1E20.
    EXPECT_EQ(TextoDeValor(0.1), "0.1");
    EXPECT_EQ(TextoDeValor(1E20), "1E20");
}

TEST_F(UModificadorVariables, ListaCadaComponenteDeLasVariablesConEstado)
{
    auto* p = FProyecto.Elemento<TParametroDinamico>("P", "4");
    auto* n = FProyecto.Elemento<TNivelDinamico>("N", "[1, 2, 3]", 3);
    auto* f = FProyecto.Flujo("F", "P", nullptr, n);
    auto* a = FProyecto.Elemento("A", "N[1]+P");
    // The last argument is the initial output, so the row shows 9 and not the 4 that P feeds in.
    auto* r = FProyecto.Elemento<TRetardoDinamico>("R", "RETARDO(P, 2, 1, 9)");
    auto* va = FProyecto.Elemento<TValorAnteriorDinamico>("VA", "5");
    auto* rm = FProyecto.Elemento<TRetardoMaterialPrueba>("RM", "RETARDOMAT(2, 1, 6)");
    FProyecto.Flujo("ENTRA", "1", nullptr, rm);
    // Each connection goes from the element read to the one whose definition reads it.
    FProyecto.Conectar(p, f);
    FProyecto.Conectar(n, a);
    FProyecto.Conectar(p, a);
    FProyecto.Conectar(p, r);
    FProyecto.Conectar(a, va);
    auto m = Motor(10, 0);
    TModificadorVariables mv;
    ASSERT_TRUE(mv.SetMotor(m.get()));
    std::vector<std::string> filas;
    for (const Variable& v : mv.ListaVariables()) {
        filas.push_back(NombreDeFila(v) + "=" + TextoDeValor(v.Valor));
        // NoElemento has to index the engine's own element list, not the position of the row.
        EXPECT_EQ(m->Elementos(v.NoElemento)->Nombre(), v.Nombre);
        EXPECT_FALSE(v.Modificado);
        EXPECT_EQ(v.IndiceMotor, 0);
    }
    // Sorted so that the check does not depend on the order in which the rows are listed.
    std::sort(filas.begin(), filas.end());
    // The values the trial evaluation left (RM holds 6 over 2/1: it flows out at 3).
    EXPECT_EQ(filas, (std::vector<std::string>{"N[1]=1", "N[2]=2", "N[3]=3", "P=4", "R=9", "RM=3",
                                               "VA=5"}));
    // Three components of N plus P, R, RM and VA; the auxiliary A and the flows F and ENTRA give
    // no row.
    EXPECT_EQ(mv.NumeroDeVariablesDisponibles(), 7);
    (void)va;
}

TEST_F(UModificadorVariables, ValidarUnaCelda)
{
    FProyecto.Elemento<TParametroDinamico>("P", "0.1");
    auto m = Motor(10, 0);
    TModificadorVariables mv;
    ASSERT_TRUE(mv.SetMotor(m.get()));
    ASSERT_EQ(mv.NumeroDeVariablesDisponibles(), 1);
    // The cases run in order on the same row, so each one starts from what the previous one left.
    // Rejected texts give 1024 and must keep both Valor and Modificado, which is why they come
    // before the first accepted change.
    struct Caso {
        const char* Texto;
        int Codigo;
        bool Modificado;
        double Valor;
    };
    const Caso casos[] = {
        {"0.1", 0, false, 0.1}, // the value as shown: no change
        {"abc", 1024, false, 0.1}, {"1,5", 1024, false, 0.1}, {"", 1024, false, 0.1},
        {" 2.5 ", 0, true, 2.5},   {"1E3", 0, true, 1000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(mv.ValidarCelda(0, c.Texto), c.Codigo);
        EXPECT_EQ(mv.ListaVariables()[0].Modificado, c.Modificado);
        EXPECT_EQ(mv.ListaVariables()[0].Valor, c.Valor);
    }
    // An index outside the list gives 0 even for text that row 0 rejects, so a 0 alone does not
    // prove that a value was stored.
    EXPECT_EQ(mv.ValidarCelda(1, "abc"), 0); // not a row
    EXPECT_EQ(mv.ValidarCelda(-1, "abc"), 0);
}

TEST_F(UModificadorVariables, UnNivelEnPausaSigueDesdeElValorNuevoYParadoArrancaDeEl)
{
    auto* n = FProyecto.Elemento<TNivelDinamico>("N", "0");
    FProyecto.Flujo("F", "1", nullptr, n);
    auto m = Motor(6, 3);
    TGrabadorCorrida g;
    g.Conectar(*m);
    m->Iniciar();
    EsperarEstado(*m, esPausa);
    {
        TModificadorVariables mv;
        ASSERT_TRUE(mv.SetMotor(m.get()));
        EXPECT_EQ(mv.ListaVariables()[0].Valor, 3);
        // The point already recorded at time 3 stays 3; the flow adds 1 to the new value, so the
        // next point is 101.
        Cambiar(mv, "N", "100");
        ASSERT_TRUE(mv.Aceptar());
        EXPECT_EQ(m->EstadoSimulacion(), esPausa);
    }
    m->Iniciar();
    EsperarEstado(*m, esParado);
    EXPECT_EQ(g.Serie("N"), (std::vector<double>{0, 1, 2, 3, 101, 102, 103}));
    // Stopped: the next run starts from the value.
    g.Vaciar();
    // Without this the second run would pause at 3 again and never reach esParado.
    m->CondicionesIniciales().SetPuntoQuiebra(0);
    {
        TModificadorVariables mv;
        ASSERT_TRUE(mv.SetMotor(m.get()));
        Cambiar(mv, "N", "50");
        ASSERT_TRUE(mv.Aceptar());
        EXPECT_EQ(m->EstadoSimulacion(), esParado);
    }
    m->Iniciar();
    EsperarEstado(*m, esParado);
    // The definition of N still says 0, so a start at 50 shows that the accepted value outlives
    // the preparation of the new run.
    EXPECT_EQ(g.Serie("N"), (std::vector<double>{50, 51, 52, 53, 54, 55, 56}));
}

TEST_F(UModificadorVariables, UnMotorQueCorreSePausaHastaQueSuHiloSeDetiene)
{
    auto* n = FProyecto.Elemento<TNivelDinamico>("N", "0");
    FProyecto.Flujo("F", "1", nullptr, n);
    // The end is so far away that the run is still going when the modifier takes the engine.
    auto m = Motor(100000000, 0);
    m->Iniciar();
    {
        TModificadorVariables mv;
        ASSERT_TRUE(mv.SetMotor(m.get()));
        EXPECT_EQ(m->EstadoSimulacion(), esPausa);
        // Parked: the value read is the value that stays.
        EXPECT_EQ(mv.ListaVariables()[0].Valor, m->ValoresElementosCadena("N", 0));
        mv.Cancelar(); // resumes what it paused
        EXPECT_EQ(m->EstadoSimulacion(), esReproduccion);
    }
    {
        TModificadorVariables mv;
        ASSERT_TRUE(mv.SetMotor(m.get()));
        // N grows from 0, so the run could not reach a negative value by itself.
        Cambiar(mv, "N", "-1E9");
        ASSERT_TRUE(mv.Aceptar());
        EXPECT_EQ(m->EstadoSimulacion(), esPausa); // stays paused after OK
        EXPECT_EQ(m->ValoresElementosCadena("N", 0), -1E9);
    }
    m->Paso();
    EXPECT_EQ(m->ValoresElementosCadena("N", 0), -1E9 + 1);
    // The end time is too distant to wait for, so the run is stopped by hand.
    m->Detener();
}

TEST_F(UModificadorVariables, RetardosYValoresAnterioresTomanElValor)
{
    auto* x = FProyecto.Elemento<TParametroDinamico>("X", "7");
    auto* r = FProyecto.Elemento<TRetardoDinamico>("R", "RETARDO(X, 4, 2)");
    auto* rm = FProyecto.Elemento<TRetardoMaterialPrueba>("RM", "RETARDOMAT(6, 3, 0)");
    auto* sale = FProyecto.Elemento<TNivelDinamico>("SALE", "0");
    FProyecto.Flujo("ENTRA", "4", nullptr, rm);
    FProyecto.Flujo<TFlujoSalidaRMPrueba>("SALIDA", "0", rm, sale);
    auto* doble = FProyecto.Elemento("DOBLE", "T*2");
    auto* va = FProyecto.Elemento<TValorAnteriorDinamico>("VA", "0");
    FProyecto.Conectar(x, r);
    FProyecto.Conectar(doble, va);
    auto m = Motor(8, 2);
    TGrabadorCorrida g;
    g.Conectar(*m);
    m->Iniciar();
    EsperarEstado(*m, esPausa);
    // The state can read esPausa before the run thread has parked, and the values are read
    // directly below.
    ASSERT_TRUE(m->EsperarEstacionado());
    // If R were already 7, the check after the change would prove nothing.
    EXPECT_NE(m->ValoresElementosCadena("R", 0), 7);
    // VA is one step behind DOBLE: at time 2 it holds T*2 from time 1. The step after the change
    // copies the value of time 2, which is 4.
    EXPECT_EQ(m->ValoresElementosCadena("VA", 0), 2);
    {
        TModificadorVariables mv;
        ASSERT_TRUE(mv.SetMotor(m.get()));
        // 7 equals the input X and 4 equals the inflow ENTRA, so both delays are in equilibrium
        // and any stage left at its old value would show up as a drift in the series.
        Cambiar(mv, "R", "7");
        Cambiar(mv, "RM", "4");
        Cambiar(mv, "VA", "100");
        ASSERT_TRUE(mv.Aceptar());
    }
    // Every stage holds the value: with its input at that value the delay stays there.
    EXPECT_EQ(m->ValoresElementosCadena("R", 0), 7);
    EXPECT_EQ(m->ValoresElementosCadena("RM", 0), 4);
    EXPECT_EQ(m->ValoresElementosCadena("VA", 0), 100);
    // The previous value holds it until its next copy.
    m->Paso();
    EXPECT_EQ(m->ValoresElementosCadena("VA", 0), 4);
    g.Vaciar();
    m->Iniciar();
    EsperarEstado(*m, esParado);
    for (const double v : g.Serie("R"))
        EXPECT_EQ(v, 7);
    // The material delay is compared with a tolerance because its steps may round.
    for (const double v : g.Serie("RM"))
        EXPECT_NEAR(v, 4, 1e-12);
    for (const double v : g.Serie("SALIDA"))
        EXPECT_NEAR(v, 4, 1e-12);

    // Stopped: the next run starts with every stage at the value.
    {
        TModificadorVariables mv;
        ASSERT_TRUE(mv.SetMotor(m.get()));
        Cambiar(mv, "R", "3");
        Cambiar(mv, "RM", "2");
        Cambiar(mv, "VA", "-3");
        ASSERT_TRUE(mv.Aceptar());
    }
    m->CondicionesIniciales().SetPuntoQuiebra(0);
    g.Vaciar();
    m->Iniciar();
    EsperarEstado(*m, esParado);
    const std::vector<double> vr = g.Serie("R");
    // Times 0 to 8 give nine points; the size is asserted first because the elements are indexed
    // below.
    ASSERT_EQ(vr.size(), 9u);
    // The first step moves the last stage only: the output holds 3 for two points.
    EXPECT_EQ(vr[0], 3);
    EXPECT_EQ(vr[1], 3);
    EXPECT_GT(vr[2], 3);
    EXPECT_EQ(g.Serie("RM")[0], 2);
    EXPECT_EQ(g.Serie("SALIDA")[0], 2);
    EXPECT_EQ(g.Serie("VA")[0], -3);
}

TEST_F(UModificadorVariables, ConVariosMotoresLaMismaReglaParaCadaUno)
{
    auto* n = FProyecto.Elemento<TNivelDinamico>("N", "0");
    FProyecto.Flujo("F", "1", nullptr, n);
    std::vector<std::unique_ptr<TMotorEscenarios>> motores;
    std::vector<std::unique_ptr<TGrabadorCorrida>> grabadores;
    for (int i = 0; i < 2; ++i) {
        motores.push_back(std::make_unique<TMotorEscenarios>());
        PonerCondiciones(*motores.back(), 0, 4, 1, 1);
        // Both engines share one project, yet each must keep its own value of N.
        motores.back()->SetDatosProyecto(&FProyecto.Datos);
        grabadores.push_back(std::make_unique<TGrabadorCorrida>());
        grabadores.back()->Conectar(*motores.back());
    }
    // The null entry is skipped but still takes up an index, so the second engine is number 2 and
    // not 1.
    const std::vector<TMotor*> lista{motores[0].get(), nullptr, motores[1].get()};

    // Stopped: initial values, kept when the engines prepare the model again at the start.
    {
        TModificadorVariables mv;
        ASSERT_TRUE(mv.SetListaMotores(lista, 3));
        ASSERT_EQ(mv.NumeroDeVariablesDisponibles(), 2);
        EXPECT_EQ(mv.ListaVariables()[1].IndiceMotor, 2);
        Cambiar(mv, "N", "10", 2);
        ASSERT_TRUE(mv.Aceptar());
    }
    for (auto& m : motores) {
        m->CondicionesIniciales().SetPuntoQuiebra(2);
        m->Iniciar();
    }
    // Paused at the breakpoint: the point of the interval under way is recorded once parked.
    for (auto& m : motores) {
        EsperarEstado(*m, esPausa);
        ASSERT_TRUE(m->EsperarEstacionado());
    }
    EXPECT_EQ(grabadores[0]->Serie("N"), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(grabadores[1]->Serie("N"), (std::vector<double>{10, 11, 12, 13}));

    // Paused: current values; only the active engines are listed, all are paused.
    {
        TModificadorVariables mv;
        // With a count of 1 just the first engine is listed; the second gets no edit and goes on
        // from 13 to 14.
        ASSERT_TRUE(mv.SetListaMotores(lista, 1));
        ASSERT_EQ(mv.NumeroDeVariablesDisponibles(), 1);
        Cambiar(mv, "N", "-5");
        ASSERT_TRUE(mv.Aceptar());
    }
    for (auto& m : motores)
        m->Iniciar();
    for (auto& m : motores)
        EsperarEstado(*m, esParado);
    // The point recorded at 3 stays, and the last step gives -5 + 1 = -4.
    EXPECT_EQ(grabadores[0]->Serie("N"), (std::vector<double>{0, 1, 2, 3, -4}));
    EXPECT_EQ(grabadores[1]->Serie("N").back(), 14);
}
