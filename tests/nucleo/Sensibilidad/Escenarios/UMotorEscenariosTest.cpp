#include "Sensibilidad/Escenarios/UMotorEscenarios.h"

#include "Motor/UPlanEvaluacion.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A level fed by the parameter P, and two scenarios giving P the values 1 and 2.
class UMotorEscenarios : public ::testing::Test {
protected:
    UMotorEscenarios()
    {
        auto* p = FProyecto.Elemento<TParametroDinamico>("P", "5");
        auto* n = FProyecto.Elemento<TNivelDinamico>("N", "P");
        auto* f = FProyecto.Flujo("F", "P*N/10", nullptr, n);
        FProyecto.Conectar(p, n);
        FProyecto.Conectar(p, f);
        FProyecto.Conectar(n, f);
        FUno = FProyecto.Escenario("UNO", {{p, "1"}});
        FDos = FProyecto.Escenario("DOS", {{p, "2"}});
    }
    void TearDown() override { InvocadorPrincipal().AtenderPendientes(); }

    template <class T> std::unique_ptr<T> Motor(TEscenario* Escenario)
    {
        auto m = std::make_unique<T>();
        PonerCondiciones(*m, 0, 10, 0.25, 1);
        m->CondicionesIniciales().SetEscenario(Escenario);
        m->SetDatosProyecto(&FProyecto.Datos);
        return m;
    }

    /// The points of a plain engine's run of Escenario: what a scenario engine must give.
    std::vector<TGrabadorCorrida::TPunto> CorridaSimple(TEscenario* Escenario)
    {
        auto simple = Motor<TMotorTarvesino>(Escenario);
        TGrabadorCorrida g;
        g.Conectar(*simple);
        simple->Iniciar();
        EsperarEstado(*simple, esParado);
        return g.Puntos();
    }

    TPuertoMotores FPuerto;
    TProyectoMotores FProyecto;
    TEscenario* FUno = nullptr;
    TEscenario* FDos = nullptr;
};

} // namespace

TEST_F(UMotorEscenarios, CadaMotorCorreSuEscenarioComoUnMotorSimple)
{
    // The plain runs of each scenario are the reference.
    const std::vector<std::vector<TGrabadorCorrida::TPunto>> referencia = {CorridaSimple(FUno),
                                                                          CorridaSimple(FDos)};
    ASSERT_EQ(referencia[0].size(), 11u);
    ASSERT_EQ(referencia[1].size(), 11u);
    EXPECT_NE(referencia[0].back().at("N"), referencia[1].back().at("N"));

    for (const bool unoPrimero : {true, false}) {
        SCOPED_TRACE(unoPrimero);
        // Both engines are given the project before either starts: each applies its own
        // scenario when it starts, whatever the other did meanwhile.
        auto uno = Motor<TMotorEscenarios>(FUno);
        auto dos = Motor<TMotorEscenarios>(FDos);
        TGrabadorCorrida gUno, gDos;
        gUno.Conectar(*uno);
        gDos.Conectar(*dos);
        if (unoPrimero) {
            uno->Iniciar();
            dos->Iniciar();
        } else {
            dos->Iniciar();
            uno->Iniciar();
        }
        EsperarEstado(*uno, esParado);
        EsperarEstado(*dos, esParado);
        EXPECT_EQ(gUno.Puntos(), referencia[0]);
        EXPECT_EQ(gDos.Puntos(), referencia[1]);
        EXPECT_EQ(gUno.Serie("P"), std::vector<double>(11, 1.0));
        EXPECT_EQ(gDos.Serie("P"), std::vector<double>(11, 2.0));
    }
    EXPECT_TRUE(FPuerto.Textos().empty());
}

// Started together, the engines of a scenario analysis take one program for the plans that come
// out equal and keep their own where their scenario makes them differ: P is a constant of the
// first point's plan (1 or 2) but not of the steps' plan, which reads it where P keeps it. Each
// run gives what the plain run of its scenario gives.
TEST_F(UMotorEscenarios, JuntosCompartenLosProgramasIgualesYCorrenComoSolos)
{
    const std::vector<std::vector<TGrabadorCorrida::TPunto>> referencia = {CorridaSimple(FUno),
                                                                          CorridaSimple(FDos)};
    const std::vector<TEscenario*> escenarios = {FUno, FDos, FUno};
    std::vector<std::unique_ptr<TMotorEscenarios>> motores;
    std::vector<TMotorSensibilidad*> punteros;
    std::vector<std::unique_ptr<TGrabadorCorrida>> grabadores;
    for (TEscenario* e : escenarios) {
        motores.push_back(std::make_unique<TMotorEscenarios>());
        PonerCondiciones(*motores.back(), 0, 10, 0.25, 1);
        motores.back()->CondicionesIniciales().SetEscenario(e);
        punteros.push_back(motores.back().get());
        grabadores.push_back(std::make_unique<TGrabadorCorrida>());
        grabadores.back()->Conectar(*motores.back());
    }
    // Handed the model together, they prepare it side by side, once each.
    EntregarDatosJuntos(punteros, &FProyecto.Datos);
    IniciarJuntos(punteros);
    for (auto& m : motores)
        EsperarEstado(*m, esParado);
    EXPECT_EQ(grabadores[0]->Puntos(), referencia[0]);
    EXPECT_EQ(grabadores[1]->Puntos(), referencia[1]);
    EXPECT_EQ(grabadores[2]->Puntos(), referencia[0]);
    const auto primero = [&](size_t K) {
        return motores[K]->ManejadorEvaluacion().PlanPrimero()->Programa();
    };
    const auto pasos = [&](size_t K) {
        return motores[K]->ManejadorEvaluacion().Plan()->Programa();
    };
    EXPECT_EQ(primero(0), primero(2));
    EXPECT_NE(primero(0), primero(1));
    EXPECT_EQ(pasos(0), pasos(1));
    EXPECT_EQ(pasos(0), pasos(2));
    for (auto& m : motores)
        EXPECT_EQ(m->Preparaciones(), 1);
    EXPECT_TRUE(FPuerto.Textos().empty());
}

TEST_F(UMotorEscenarios, OnPrepararUnaVezPorSecuenciaDeArranque)
{
    auto m = Motor<TMotorEscenarios>(FUno);
    m->CondicionesIniciales().SetPuntoQuiebra(2.1);
    int preparaciones = 0;
    m->SetOnPreparar([&](TMotor& Sender, bool&) {
        EXPECT_EQ(Sender.EstadoSimulacion(), esParado);
        ++preparaciones;
    });
    EXPECT_FALSE(m->Preparado());
    m->Iniciar();
    EXPECT_TRUE(m->Preparado());
    EsperarEstado(*m, esPausa);
    m->Iniciar(); // resumes: the same sequence
    EsperarEstado(*m, esParado);
    EXPECT_EQ(preparaciones, 1);
    // The run ended by itself: the next start is a new sequence.
    m->Iniciar();
    EsperarEstado(*m, esPausa);
    EXPECT_EQ(preparaciones, 2);
    m->Detener();
    EXPECT_FALSE(m->Preparado());
    // Stopped and started again: a new sequence.
    m->Iniciar();
    EsperarEstado(*m, esPausa);
    EXPECT_EQ(preparaciones, 3);
    m->Detener();
    // Steps begin a sequence too, and a resume after them does not start another.
    m->CondicionesIniciales().SetPuntoQuiebra(0);
    m->Paso();
    m->Paso();
    EXPECT_EQ(preparaciones, 4);
    m->Iniciar();
    EsperarEstado(*m, esParado);
    EXPECT_EQ(preparaciones, 4);
    // A veto stops the engine and ends the sequence.
    m->SetOnPreparar([&](TMotor&, bool& HuboError) {
        ++preparaciones;
        HuboError = true;
    });
    m->Iniciar();
    m->Iniciar();
    EXPECT_EQ(preparaciones, 6);
    EXPECT_EQ(m->EstadoSimulacion(), esParado);
    EXPECT_FALSE(m->Preparado());
}

TEST_F(UMotorEscenarios, UnPasoYLuegoCorrerSigueDesdeElPaso)
{
    auto m = Motor<TMotorEscenarios>(FDos);
    TGrabadorCorrida g;
    g.Conectar(*m);
    m->Paso();
    m->Paso();
    EXPECT_EQ(g.Serie("T"), (std::vector<double>{0, 1}));
    m->Iniciar();
    EsperarEstado(*m, esParado);
    std::vector<double> tiempos = g.Serie("T");
    EXPECT_EQ(tiempos.size(), 11u);
    EXPECT_EQ(tiempos.back(), 10);
}

TEST_F(UMotorEscenarios, ElQuiebrePausaEnElPrimerPuntoQueNoLoPrecede)
{
    struct Caso {
        double Quiebre;
        std::vector<double> Tiempos; // recorded before the pause; empty: no pause
    };
    const Caso casos[] = {
        {3.1, {0, 1, 2, 3, 4}}, // 3 <= 3.1 < 3.25
        {3.0, {0, 1, 2, 3, 4}},
        {3.5, {}}, // more than one DT after 3
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Quiebre);
        auto m = Motor<TMotorEscenarios>(FUno);
        m->CondicionesIniciales().SetPuntoQuiebra(c.Quiebre);
        TGrabadorCorrida g;
        g.Conectar(*m);
        m->Iniciar();
        if (c.Tiempos.empty()) {
            EsperarEstado(*m, esParado);
            EXPECT_EQ(g.Puntos().size(), 11u);
            continue;
        }
        EsperarEstado(*m, esPausa);
        ASSERT_TRUE(m->EsperarEstacionado());
        EXPECT_EQ(g.Serie("T"), c.Tiempos);
        m->Iniciar();
        EsperarEstado(*m, esParado);
        EXPECT_EQ(g.Puntos().size(), 11u);
    }
}

TEST_F(UMotorEscenarios, PasoInadecuadoUnMensajeYNoArranca)
{
    auto* x = FProyecto.Elemento<TParametroDinamico>("X", "1");
    auto* r = FProyecto.Elemento<TRetardoDinamico>("R", "RETARDO(X, 4, 2)");
    FProyecto.Conectar(x, r);
    auto m = Motor<TMotorEscenarios>(FUno);
    m->CondicionesIniciales().SetPaso(2.5);
    m->CondicionesIniciales().SetPasoGrabacion(5);
    m->Iniciar();
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_EQ(m->EstadoSimulacion(), esParado);
    EXPECT_EQ(m->FHilo(), nullptr);
    EXPECT_EQ(FPuerto.Textos(), std::vector<std::string>{TextoMensaje(1017) + "\r\n"});
}

TEST_F(UMotorEscenarios, GuardaLosEscenariosSeleccionadosSinPoseerlos)
{
    TMotorEscenarios m;
    m.SetEscenariosSeleccionados(*FProyecto.Datos.ListaEscenarios());
    ASSERT_EQ(m.EscenariosSeleccionados().Count(), 3);
    EXPECT_EQ(m.EscenariosSeleccionados().Get(1), FUno);
    // From another borrowing list, as the animator keeps the chosen ones.
    TListaEscenarios elegidos(TListaEscenarios::Prestados);
    (void)elegidos.AgregarPrestado(FUno);
    m.SetEscenariosSeleccionados(elegidos);
    ASSERT_EQ(m.EscenariosSeleccionados().Count(), 1);
    EXPECT_EQ(m.EscenariosSeleccionados().Get(0), FUno);
    m.SetEscenariosSeleccionados(TListaEscenarios());
    EXPECT_EQ(m.EscenariosSeleccionados().Count(), 0);
    EXPECT_EQ(FProyecto.Datos.ListaEscenarios()->Count(), 3);
}

TEST_F(UMotorEscenarios, ElAnimadorMarcaPreparadosLosMotoresQueNoVacianLasVistas)
{
    // The first run of the analysis readies the views; the animator marks the others prepared.
    auto primero = Motor<TMotorEscenarios>(FUno);
    auto segundo = Motor<TMotorEscenarios>(FDos);
    int preparaciones[2] = {0, 0};
    primero->SetOnPreparar([&](TMotor&, bool&) { ++preparaciones[0]; });
    segundo->SetOnPreparar([&](TMotor&, bool&) { ++preparaciones[1]; });
    TGrabadorCorrida g;
    g.Conectar(*segundo);
    for (int corrida = 1; corrida <= 2; ++corrida) {
        SCOPED_TRACE(corrida);
        segundo->SetPreparado(true);
        EXPECT_TRUE(segundo->Preparado());
        primero->Iniciar();
        segundo->Iniciar();
        EsperarEstado(*primero, esParado);
        EsperarEstado(*segundo, esParado);
        EXPECT_EQ(preparaciones[0], corrida);
        EXPECT_EQ(preparaciones[1], 0);
        EXPECT_EQ(g.Puntos().size(), 11u * corrida) << "the run itself is whole";
    }
    // Marked, then stopped: the mark goes with the stop.
    segundo->SetPreparado(true);
    segundo->Detener();
    EXPECT_FALSE(segundo->Preparado());
    segundo->Iniciar();
    EsperarEstado(*segundo, esParado);
    EXPECT_EQ(preparaciones[1], 1);
}
