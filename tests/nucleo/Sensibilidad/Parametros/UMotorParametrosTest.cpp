#include "Sensibilidad/Parametros/UMotorParametros.h"
#include "Formulas/UFunciones.h"
#include "Comunes/UDatosMemoria.h"

#include "Formulas/UEvaluador.h"
#include "Motor/UPlanEvaluacion.h"
#include "Sensibilidad/Parametros/UElementoEvaluacionParametros.h"
#include "Traductor/UError.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

/// Counts its preparations, on the thread that controls it and on its run thread.
class TMotorParametrosContado : public TMotorParametros {
public:
    ~TMotorParametrosContado() override { DetenerParaDestruir(); }
    bool PrepararModelo() override
    {
        ++(std::this_thread::get_id() == FControl ? EnControl : EnCorrida);
        return TMotorParametros::PrepararModelo();
    }
    std::atomic<int> EnControl{0};
    std::atomic<int> EnCorrida{0};

private:
    const std::thread::id FControl = std::this_thread::get_id();
};

class UMotorParametros : public ::testing::Test {
protected:
    void TearDown() override { InvocadorPrincipal().AtenderPendientes(); }

    std::unique_ptr<TMotorParametros> Motor(int32_t ID, const TDatosDeParametros& Datos,
                                            double Fin = 10, double DT = 0.25, double PG = 1,
                                            std::shared_ptr<TOrdenCompartido> Orden = nullptr)
    {
        auto m = std::make_unique<TMotorParametros>();
        m->SetOrdenCompartido(std::move(Orden));
        PonerCondiciones(*m, 0, Fin, DT, PG);
        m->SetID(ID);
        m->DatosDeParametros() = Datos;
        m->SetDatosProyecto(&FProyecto.Datos);
        return m;
    }
    /// Material delay, vector flow into a scalar level, indexed reads, vector parts, a
    /// previous value, an information delay and an exogenous element given by a formula, most
    /// of them reading the parameter P; the scenario "DOS" gives P and FV other equations.
    void ModeloCompleto()
    {
        auto* p = FProyecto.Elemento<TParametroDinamico>("P", "3");
        auto* rm = FProyecto.Elemento<TRetardoMaterialPrueba>("RM", "RETARDOMAT(4, 2, 5)");
        auto* sale = FProyecto.Elemento<TNivelDinamico>("SALE", "0");
        auto* entra = FProyecto.Flujo("ENTRA", "P+T/10", nullptr, rm);
        auto* salida = FProyecto.Flujo<TFlujoSalidaRMPrueba>("SALIDA", "0", rm, sale);
        auto* l = FProyecto.Elemento<TNivelDinamico>("L", "1");
        auto* fv = FProyecto.Flujo("FV", "[P, 2*P+L/7]", nullptr, l, 2);
        FProyecto.Elemento("C", "2*[1+2, 3]", 2);
        auto* d = FProyecto.Elemento("D", "FV[2]+P");
        auto* va = FProyecto.Elemento<TValorAnteriorDinamico>("VA", "0");
        auto* r = FProyecto.Elemento<TRetardoDinamico>("R", "RETARDO(L, 3, 2)");
        FProyecto.Conectar(p, entra);
        FProyecto.Conectar(p, fv);
        FProyecto.Conectar(l, fv);
        FProyecto.Conectar(fv, d);
        FProyecto.Conectar(p, d);
        FProyecto.Conectar(l, va);
        FProyecto.Conectar(l, r);
        (void)salida;
        auto* ex = FProyecto.Elemento<TExogenaDinamico>("EX", "SINWAVE(P, 8, T)+L");
        ex->SetModoDefinicion(TModoDefinicion::md_Funcion);
        FProyecto.Conectar(p, ex);
        FProyecto.Conectar(l, ex);
        FProyecto.Escenario("DOS", {{p, "4.5"}, {fv, "[P/3, P+L/9]"}});
    }
    struct TCrecimiento {
        TParametroDinamico* P;
        TFlujoDinamico* F;
    };
    /// The level N from 1, grown by its inflow F = P*N/10, with P = 3.
    TCrecimiento Crecimiento()
    {
        auto* p = FProyecto.Elemento<TParametroDinamico>("P", "3");
        auto* n = FProyecto.Elemento<TNivelDinamico>("N", "1");
        auto* f = FProyecto.Flujo("F", "P*N/10", nullptr, n);
        FProyecto.Conectar(p, f);
        FProyecto.Conectar(n, f);
        return {p, f};
    }
    /// What each run of the analysis D gives alone: one engine per run, each started and
    /// waited for before the next is made.
    struct TSolos {
        std::vector<std::vector<TGrabadorCorrida::TPunto>> Puntos;
        std::vector<int64_t> Planes; // the run plans each engine built
    };
    TSolos CorrerSolos(const TDatosDeParametros& D, double Fin)
    {
        TSolos r;
        for (int32_t id = 0; id <= TMotorParametros::kIDMaximo; ++id) {
            auto m = Motor(id, D, Fin);
            TGrabadorCorrida g;
            g.Conectar(*m);
            m->Iniciar();
            EsperarEstado(*m, esParado);
            r.Puntos.push_back(g.Puntos());
            r.Planes.push_back(m->ManejadorEvaluacion().PlanesConstruidos());
        }
        return r;
    }
    static TDatosDeParametros Datos(const std::string& Parametro, double Variacion)
    {
        TDatosDeParametros d;
        d.NumeroIteraciones = 21;
        d.PosicionVector = 1;
        d.ParametrosAnalizados = Parametro;
        d.VariacionPorParametro = Variacion;
        d.TipoCriterio = kCriterioIteraciones;
        return d;
    }

    TPuertoMotores FPuerto;
    TProyectoMotores FProyecto;
};

} // namespace

TEST_F(UMotorParametros, CadaCorridaVeElParametroDesplazadoUnaSolaVez)
{
    auto* p = FProyecto.Elemento<TParametroDinamico>("P", "10");
    auto* a = FProyecto.Elemento("A", "P");
    auto* b = FProyecto.Elemento("B", "P*1");
    auto* n = FProyecto.Elemento<TNivelDinamico>("N", "P");
    auto* va = FProyecto.Elemento<TValorAnteriorDinamico>("VA", "0");
    auto* r = FProyecto.Elemento<TRetardoDinamico>("R", "RETARDO(P, 4, 2, P)");
    auto* t = FProyecto.Elemento<TMultiplicadorDinamico>("M", "INTLINEAL(2, 0, 32, 0, 32)");
    for (TElemento* lector :
         {static_cast<TElemento*>(a), static_cast<TElemento*>(b), static_cast<TElemento*>(n),
          static_cast<TElemento*>(va), static_cast<TElemento*>(r), static_cast<TElemento*>(t)})
        FProyecto.Conectar(p, lector);
    struct Caso {
        int32_t ID;
        double Visto;
    };
    for (const Caso& c : {Caso{0, 10}, Caso{1, 12}, Caso{3, 16}}) {
        SCOPED_TRACE(c.ID);
        auto m = Motor(c.ID, Datos("P", 2));
        TGrabadorCorrida g;
        g.Conectar(*m);
        m->Iniciar();
        EsperarEstado(*m, esParado);
        ASSERT_TRUE(m->PuedeIniciar());
        const std::vector<double> esperado(11, c.Visto);
        for (const char* nombre : {"P", "A", "B", "N", "R", "M"}) {
            SCOPED_TRACE(nombre);
            EXPECT_EQ(g.Serie(nombre), esperado);
        }
        std::vector<double> anterior = esperado;
        anterior[0] = 0;
        EXPECT_EQ(g.Serie("VA"), anterior);
    }
    EXPECT_TRUE(FPuerto.Textos().empty());
}

TEST_F(UMotorParametros, LaCorridaCeroEsLaCorridaSimple)
{
    ModeloCompleto();
    for (const TMetodoIntegracion metodo : {mi_Euler, mi_RK4}) {
        SCOPED_TRACE(int(metodo));
        TMotorTarvesino simple;
        PonerCondiciones(simple, 0, 20, 0.25, 1);
        simple.CondicionesIniciales().SetMetodo(metodo);
        simple.SetDatosProyecto(&FProyecto.Datos);
        ASSERT_TRUE(simple.PuedeIniciar());
        TGrabadorCorrida gSimple;
        gSimple.Conectar(simple);
        simple.Iniciar();
        EsperarEstado(simple, esParado);
        const std::vector<TGrabadorCorrida::TPunto> referencia = gSimple.Puntos();
        ASSERT_EQ(referencia.size(), 21u);
        EXPECT_EQ(referencia.back().at("C"), (std::vector<double>{6, 6}));
        EXPECT_GT(referencia.back().at("SALE")[0], 0);

        for (const int32_t id : {0, 1}) {
            SCOPED_TRACE(id);
            auto m = Motor(id, Datos("P", 2), 20);
            m->CondicionesIniciales().SetMetodo(metodo);
            TGrabadorCorrida g;
            g.Conectar(*m);
            m->Iniciar();
            EsperarEstado(*m, esParado);
            if (id == 0) {
                EXPECT_EQ(g.Puntos(), referencia);
            } else {
                ASSERT_EQ(g.Puntos().size(), referencia.size());
                EXPECT_EQ(g.Puntos().back().at("P"), std::vector<double>{5});
                EXPECT_NE(g.Puntos().back().at("SALE"), referencia.back().at("SALE"));
            }
        }
    }
    EXPECT_TRUE(FPuerto.Textos().empty());
}

TEST_F(UMotorParametros, LasCorridasDeSensibilidadCompiladasComoLasTextuales)
{
    // Both sensitivity engines evaluate as the plain one does: in reproduction mode every
    // recorded value is the textual path's to the bit, in the default mode within 1e-12.
    ModeloCompleto();
    TEscenario* dos = FProyecto.Datos.ListaEscenarios()->Get(1);
    auto correr = [&](bool Parametros, TModoEvaluacion Modo) {
        std::unique_ptr<TMotorSensibilidad> m;
        if (Parametros) {
            m = Motor(3, Datos("P", 0.5), 20);
        } else {
            m = std::make_unique<TMotorEscenarios>();
            PonerCondiciones(*m, 0, 20, 0.25, 1);
            m->SetDatosProyecto(&FProyecto.Datos);
        }
        // Both are taken at the start: the scenario by the preparation, the mode by every
        // evaluation.
        m->CondicionesIniciales().SetEscenario(dos);
        m->ManejadorEvaluacion().AEvaluador().SetModoEvaluacion(Modo);
        TGrabadorCorrida g;
        g.Conectar(*m);
        m->Iniciar();
        EsperarEstado(*m, esParado);
        return g.Puntos();
    };
    for (const bool parametros : {false, true}) {
        SCOPED_TRACE(parametros ? "parametros" : "escenarios");
        const std::vector<TGrabadorCorrida::TPunto> textual = correr(parametros, meTextual);
        ASSERT_EQ(textual.size(), 21u);
        EXPECT_EQ(textual.back().at("P"), std::vector<double>{parametros ? 6 : 4.5});
        EXPECT_EQ(correr(parametros, meReproduccion), textual);
        const std::vector<TGrabadorCorrida::TPunto> compilado = correr(parametros, meCompilado);
        ASSERT_EQ(compilado.size(), textual.size());
        for (size_t i = 0; i < textual.size(); ++i)
            for (const auto& [nombre, valores] : textual[i]) {
                SCOPED_TRACE(nombre + " en el punto " + std::to_string(i));
                const std::vector<double>& otros = compilado[i].at(nombre);
                ASSERT_EQ(otros.size(), valores.size());
                for (size_t k = 0; k < valores.size(); ++k)
                    EXPECT_LE(std::fabs(otros[k] - valores[k]),
                              1e-12 * std::max({std::fabs(valores[k]), 1.0}));
            }
    }
    EXPECT_TRUE(FPuerto.Textos().empty());
}

TEST_F(UMotorParametros, ElCriterioTerminaLaCorridaAlFinDelIntervalo)
{
    // A level rising by 10 a step from 0, and an auxiliary falling from 100.
    auto* n = FProyecto.Elemento<TNivelDinamico>("N", "0");
    FProyecto.Flujo("F", "10", nullptr, n);
    FProyecto.Elemento("A", "100-T");
    struct Caso {
        const char* Criterio;
        const char* Vigilada;
        double Deseado;
        double Ultimo; // the last recorded time
    };
    const Caso casos[] = {
        {kCriterioValorDeseado, "N", 50, 5},    // 50 sets both flags
        {kCriterioValorDeseado, "N", 55, 6},    // crossed between 50 and 60
        {kCriterioValorDeseado, "n", 55, 6},    // the name in any case
        {kCriterioIteraciones, "N", 50, 20},    // another criterion never ends a run
        {kCriterioValorDeseado, "A", -200, 20}, // never reached
        {kCriterioValorDeseado, "N", 1000, 20}, // never reached
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Criterio) + " " + c.Vigilada + " " + std::to_string(c.Deseado));
        TDatosDeParametros d = Datos("", 0);
        d.TipoCriterio = c.Criterio;
        d.VariableAnalizada = c.Vigilada;
        d.ValorDeseado = c.Deseado;
        auto m = Motor(0, d, 20, 1, 1);
        TGrabadorCorrida g;
        g.Conectar(*m);
        m->Iniciar();
        EsperarEstado(*m, esParado);
        ASSERT_FALSE(g.Puntos().empty());
        EXPECT_EQ(g.Serie("T").back(), c.Ultimo);
        // Started again, it runs the same.
        g.Vaciar();
        m->Iniciar();
        EsperarEstado(*m, esParado);
        EXPECT_EQ(g.Serie("T").back(), c.Ultimo);
    }
}

TEST_F(UMotorParametros, LaEvaluacionDePruebaNoTerminaNingunaCorrida)
{
    auto* n = FProyecto.Elemento<TNivelDinamico>("N", "0");
    FProyecto.Flujo("F", "10", nullptr, n);
    TDatosDeParametros d = Datos("", 0);
    d.TipoCriterio = kCriterioValorDeseado;
    d.VariableAnalizada = "N";
    d.ValorDeseado = 0; // met by the trial evaluation at once
    auto m = Motor(0, d, 20, 1, 1);
    ASSERT_TRUE(m->PuedeIniciar());
    EXPECT_FALSE(m->ManejadorParametros().EncontrarValorDeseado());
    EXPECT_FALSE(m->ManejadorParametros().EncontrarMayor());
    EXPECT_FALSE(m->ManejadorParametros().EncontrarMenor());
    // The run itself meets it at its first point and ends there, after recording it.
    TGrabadorCorrida g;
    g.Conectar(*m);
    m->Iniciar();
    EsperarEstado(*m, esParado);
    EXPECT_EQ(g.Serie("T"), std::vector<double>{0});
}

TEST_F(UMotorParametros, ElCriterioCumplidoEnPasosTerminaAlReanudar)
{
    auto* n = FProyecto.Elemento<TNivelDinamico>("N", "0");
    FProyecto.Flujo("F", "10", nullptr, n);
    TDatosDeParametros d = Datos("", 0);
    d.TipoCriterio = kCriterioValorDeseado;
    d.VariableAnalizada = "N";
    d.ValorDeseado = 20;
    auto m = Motor(0, d, 20, 1, 1);
    TGrabadorCorrida g;
    g.Conectar(*m);
    for (int i = 0; i < 3; ++i)
        m->Paso();
    EXPECT_TRUE(m->ManejadorParametros().EncontrarValorDeseado());
    EXPECT_EQ(m->EstadoSimulacion(), esPausa);
    m->Iniciar();
    EsperarEstado(*m, esParado);
    EXPECT_EQ(g.Serie("T"), (std::vector<double>{0, 1, 2}));
}

TEST_F(UMotorParametros, VeintiunMotoresALaVez)
{
    auto* p = FProyecto.Elemento<TParametroDinamico>("P", "10");
    auto* n = FProyecto.Elemento<TNivelDinamico>("N", "0");
    auto* f = FProyecto.Flujo("F", "P-N/10", nullptr, n);
    auto* r = FProyecto.Elemento<TRetardoDinamico>("R", "RETARDO(N, 4, 3)");
    FProyecto.Conectar(p, f);
    FProyecto.Conectar(n, f);
    FProyecto.Conectar(n, r);
    TDatosDeParametros d = Datos("P", 2);
    d.TipoCriterio = kCriterioValorDeseado;
    d.VariableAnalizada = "N";
    d.ValorDeseado = 100;
    std::vector<std::unique_ptr<TMotorParametros>> motores;
    std::vector<std::unique_ptr<TGrabadorCorrida>> grabadores;
    for (int32_t id = 0; id <= TMotorParametros::kIDMaximo; ++id) {
        motores.push_back(Motor(id, d, 50, 0.25, 1));
        grabadores.push_back(std::make_unique<TGrabadorCorrida>());
        grabadores.back()->Conectar(*motores.back());
    }
    for (auto& m : motores)
        m->Iniciar();
    for (auto& m : motores)
        EsperarEstado(*m, esParado);
    for (size_t id = 0; id < motores.size(); ++id) {
        SCOPED_TRACE(id);
        const std::vector<double> valoresP = grabadores[id]->Serie("P");
        ASSERT_FALSE(valoresP.empty());
        EXPECT_EQ(valoresP.front(), 10.0 + 2.0 * double(id));
        // N tends to 10 P: the larger P, the sooner it reaches 100.
        const double ultimo = grabadores[id]->Serie("T").back();
        if (id == 0) {
            EXPECT_EQ(ultimo, 50); // tends to 100, never reaches it
        } else if (id > 1) {
            EXPECT_LE(ultimo, grabadores[id - 1]->Serie("T").back());
        }
        EXPECT_LT(grabadores[id]->Serie("N").back(), 10 * valoresP.front());
    }
    EXPECT_LT(grabadores[20]->Serie("T").back(), 50);
}

TEST(UElementoEvaluacionParametros, ElDesplazamientoSeSumaEnLaPrimeraEvaluacion)
{
    TModeloEvaluacion m;
    auto* p = m.Elemento<TParametroDinamico>("P", "[1, 2]", 2);
    auto* e = m.Evaluacion<TElementoEvaluacionParametroAnalizado>(p, 0.5);
    m.Preparar();
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(e->Valor(0), 1.5);
    EXPECT_EQ(e->Valor(1), 2.5);
    ASSERT_EQ(m.Paso(), ""); // once per run
    EXPECT_EQ(e->Valor(1), 2.5);
    // An initial value set from outside is shifted too.
    m.Reiniciar();
    e->SetValorInicial(0, 7);
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(e->Valor(0), 7.5);
    // A shift that overflows fails the evaluation.
    m.Reiniciar();
    e->SetDesplazamiento(1.7E308);
    e->SetValorInicial(0, 1.7E308);
    EXPECT_EQ(m.Paso(), "P");
}

// The 21 runs of an analysis side by side, each preparing while those started before it run,
// all of them taking the order the first made, give each run's values exactly as that run alone
// does.
TEST_F(UMotorParametros, JuntosDanLoMismoQueSolos)
{
    ModeloCompleto();
    const TDatosDeParametros d = Datos("P", 0.5);
    const int32_t corridas = TMotorParametros::kIDMaximo + 1;
    const std::vector<std::vector<TGrabadorCorrida::TPunto>> solos = CorrerSolos(d, 30).Puntos;
    for (const auto& puntos : solos)
        ASSERT_EQ(puntos.size(), 31u);
    std::vector<std::unique_ptr<TMotorParametros>> motores;
    std::vector<std::unique_ptr<TGrabadorCorrida>> grabadores;
    const auto orden = std::make_shared<TOrdenCompartido>();
    for (int32_t id = 0; id < corridas; ++id) {
        motores.push_back(Motor(id, d, 30, 0.25, 1, orden));
        grabadores.push_back(std::make_unique<TGrabadorCorrida>());
        grabadores.back()->Conectar(*motores.back());
        motores.back()->Iniciar();
    }
    for (auto& m : motores)
        EsperarEstado(*m, esParado);
    for (int32_t id = 0; id < corridas; ++id) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(grabadores[static_cast<size_t>(id)]->Puntos() == solos[static_cast<size_t>(id)]);
        EXPECT_EQ(&motores[static_cast<size_t>(id)]->ListaOrdenEvaluacion(),
                  &motores[0]->ListaOrdenEvaluacion());
        // Each looked its elements up in the names foreseen once for all.
        EXPECT_TRUE(motores[static_cast<size_t>(id)]
                        ->ManejadorEvaluacion()
                        .ListaElementos()
                        .LeeNombresComunes());
    }
    EXPECT_GE(orden->Compartidas(), corridas - 1);
    // Each run's plans, of its first point and of its steps, came out as the first run's: they
    // run the first run's programs.
    const TManejadorEvaluacion& primero = motores[0]->ManejadorEvaluacion();
    ASSERT_NE(primero.PlanPrimero(), nullptr);
    ASSERT_NE(primero.Plan(), nullptr);
    for (const auto& m : motores) {
        EXPECT_EQ(m->ManejadorEvaluacion().PlanPrimero()->Programa(),
                  primero.PlanPrimero()->Programa());
        EXPECT_EQ(m->ManejadorEvaluacion().Plan()->Programa(), primero.Plan()->Programa());
    }
    EXPECT_GE(orden->ProgramasPlan().Compartidos(), 2 * (corridas - 1));
    // So were the equations whose programs run alone (P+T/10, 2*P+L/7, FV[2]+P, ...), each
    // compiled by one run for all.
    EXPECT_GE(orden->FormasCompiladas().Compartidas(), 3 * (corridas - 1));
    EXPECT_EQ(FPuerto.Textos(), std::vector<std::string>{});
}

// Handing the model to an analysis's engines at once prepares each of them off the calling
// thread, once: their starts keep those preparations, and each run gives what it gives alone,
// with the run plans it builds alone. The engines share one evaluation order and one program
// for the plans that come out equal.
TEST_F(UMotorParametros, LosDatosEntregadosJuntosPreparanFueraDelHiloQueLlama)
{
    ModeloCompleto();
    const TDatosDeParametros d = Datos("P", 0.5);
    const int32_t corridas = TMotorParametros::kIDMaximo + 1;
    const TSolos solos = CorrerSolos(d, 20);
    std::vector<std::unique_ptr<TMotorParametrosContado>> motores;
    std::vector<TMotorSensibilidad*> punteros;
    std::vector<std::unique_ptr<TGrabadorCorrida>> grabadores;
    for (int32_t id = 0; id < corridas; ++id) {
        motores.push_back(std::make_unique<TMotorParametrosContado>());
        TMotorParametrosContado& m = *motores.back();
        PonerCondiciones(m, 0, 20, 0.25, 1);
        m.SetID(id);
        m.DatosDeParametros() = d;
        punteros.push_back(&m);
        grabadores.push_back(std::make_unique<TGrabadorCorrida>());
        grabadores.back()->Conectar(m);
    }
    const auto mismoOrden = [&] {
        for (auto& m : motores)
            if (&m->ListaOrdenEvaluacion() != &motores[0]->ListaOrdenEvaluacion())
                return false;
        return true;
    };
    // The plans of each run: of its first point and of its steps.
    const auto programas = [&](size_t K) {
        const TManejadorEvaluacion& m = motores[K]->ManejadorEvaluacion();
        return std::pair(m.PlanPrimero() ? m.PlanPrimero()->Programa() : nullptr,
                         m.Plan() ? m.Plan()->Programa() : nullptr);
    };
    EntregarDatosJuntos(punteros, &FProyecto.Datos);
    EXPECT_TRUE(mismoOrden());
    for (auto& m : motores) {
        EXPECT_TRUE(m->PuedeIniciar());
        EXPECT_EQ(m->DatosProyecto(), &FProyecto.Datos);
        EXPECT_EQ(m->EnControl, 0);
        EXPECT_EQ(m->EnCorrida, 1);
    }
    IniciarJuntos(punteros);
    for (auto& m : motores)
        EsperarEstado(*m, esParado);
    EXPECT_TRUE(mismoOrden());
    for (int32_t id = 0; id < corridas; ++id) {
        SCOPED_TRACE(id);
        const auto k = static_cast<size_t>(id);
        EXPECT_EQ(motores[k]->EnControl, 0); // the start kept the preparation
        EXPECT_EQ(motores[k]->EnCorrida, 1);
        EXPECT_EQ(motores[k]->Preparaciones(), 1);
        EXPECT_TRUE(grabadores[k]->Puntos() == solos.Puntos[k]);
        EXPECT_EQ(motores[k]->ManejadorEvaluacion().PlanesConstruidos(), solos.Planes[k]);
        // The shift of the parameter is the run's own: the programs are the same for all.
        ASSERT_NE(programas(k).first, nullptr);
        ASSERT_NE(programas(k).second, nullptr);
        EXPECT_EQ(programas(k), programas(0));
    }
    // Started again with nothing changed, each runs what it ran, preparing nothing.
    for (size_t k = 0; k < 2; ++k) {
        grabadores[k]->Vaciar();
        motores[k]->Iniciar();
        EsperarEstado(*motores[k], esParado);
        EXPECT_EQ(motores[k]->Preparaciones(), 1);
        EXPECT_TRUE(grabadores[k]->Puntos() == solos.Puntos[k]);
    }
    EXPECT_EQ(FPuerto.Textos(), std::vector<std::string>{});
}

// The model changed between the hand-over and the start: the start prepares each engine once
// more, side by side off the calling thread, for the model as it is now.
TEST_F(UMotorParametros, UnCambioTrasLaEntregaSePreparaJuntoAlArrancar)
{
    TParametroDinamico* p = Crecimiento().P;
    const TDatosDeParametros d = Datos("P", 0.5);
    const int32_t corridas = TMotorParametros::kIDMaximo + 1;
    std::vector<std::unique_ptr<TMotorParametrosContado>> motores;
    std::vector<TMotorSensibilidad*> punteros;
    std::vector<std::unique_ptr<TGrabadorCorrida>> grabadores;
    for (int32_t id = 0; id < corridas; ++id) {
        motores.push_back(std::make_unique<TMotorParametrosContado>());
        PonerCondiciones(*motores.back(), 0, 10, 0.25, 1);
        motores.back()->SetID(id);
        motores.back()->DatosDeParametros() = d;
        punteros.push_back(motores.back().get());
        grabadores.push_back(std::make_unique<TGrabadorCorrida>());
        grabadores.back()->Conectar(*motores.back());
    }
    EntregarDatosJuntos(punteros, &FProyecto.Datos);
    p->SetDefinicion("5");
    const TSolos solos = CorrerSolos(d, 10);
    IniciarJuntos(punteros);
    for (auto& m : motores)
        EsperarEstado(*m, esParado);
    for (int32_t id = 0; id < corridas; ++id) {
        SCOPED_TRACE(id);
        const auto k = static_cast<size_t>(id);
        EXPECT_EQ(motores[k]->EnControl, 0);
        EXPECT_EQ(motores[k]->EnCorrida, 2);
        EXPECT_EQ(motores[k]->Preparaciones(), 2);
        EXPECT_EQ(grabadores[k]->Serie("P").front(), 5 + 0.5 * id);
        EXPECT_TRUE(grabadores[k]->Puntos() == solos.Puntos[k]);
    }
    EXPECT_EQ(FPuerto.Textos(), std::vector<std::string>{});
}

// Two analyses handed their model at the same time, from two threads: each engine is prepared
// once, whichever threads prepare it.
TEST_F(UMotorParametros, DosEntregasALaVezPreparanCadaMotorUnaVez)
{
    Crecimiento();
    const int32_t corridas = TMotorParametros::kIDMaximo + 1;
    std::vector<std::unique_ptr<TMotorParametrosContado>> motores;
    std::vector<TMotorSensibilidad*> uno, otro;
    for (int32_t id = 0; id < 2 * corridas; ++id) {
        motores.push_back(std::make_unique<TMotorParametrosContado>());
        PonerCondiciones(*motores.back(), 0, 10, 0.25, 1);
        motores.back()->SetID(id % corridas);
        motores.back()->DatosDeParametros() = Datos("P", 0.5);
        (id < corridas ? uno : otro).push_back(motores.back().get());
    }
    for (int vez = 0; vez < 3; ++vez) {
        std::thread aparte([&] { EntregarDatosJuntos(otro, &FProyecto.Datos); });
        EntregarDatosJuntos(uno, &FProyecto.Datos);
        aparte.join();
    }
    for (auto& m : motores) {
        EXPECT_TRUE(m->PuedeIniciar());
        EXPECT_EQ(m->Preparaciones(), 1);
        EXPECT_EQ(m->EnControl, 0);
    }
    EXPECT_EQ(FPuerto.Textos(), std::vector<std::string>{});
}

// A model that cannot be ordered raises message 1015 once every engine is done, and leaves each
// engine unable to start, as SetDatosProyecto does.
TEST_F(UMotorParametros, LosDatosEntregadosJuntosAvisanDelModeloQueNoSeOrdena)
{
    auto* a = FProyecto.Elemento("A", "B+1");
    auto* b = FProyecto.Elemento("B", "A+1");
    FProyecto.Conectar(a, b);
    FProyecto.Conectar(b, a);
    std::vector<std::unique_ptr<TMotorParametros>> motores;
    std::vector<TMotorSensibilidad*> punteros;
    for (int32_t id = 0; id < 5; ++id) {
        motores.push_back(std::make_unique<TMotorParametros>());
        PonerCondiciones(*motores.back(), 0, 10, 0.25, 1);
        punteros.push_back(motores.back().get());
    }
    try {
        EntregarDatosJuntos(punteros, &FProyecto.Datos);
        ADD_FAILURE() << "sin error";
    } catch (const TErrorFis& e) {
        EXPECT_EQ(e.NumeroError(), 1015);
    }
    for (auto& m : motores)
        EXPECT_FALSE(m->PuedeIniciar());
}

// An order shared by an analysis is taken only for the element list it was made for, as it
// stands: an element added since makes the engine order the model itself.
TEST_F(UMotorParametros, ElOrdenCompartidoSoloValeParaLaListaQueOrdeno)
{
    TFlujoDinamico* f = Crecimiento().F;
    const auto orden = std::make_shared<TOrdenCompartido>();
    auto primero = Motor(0, Datos("P", 1), 10, 0.25, 1, orden);
    ASSERT_TRUE(primero->PuedeIniciar());
    ASSERT_EQ(primero->GetContadorVariables(), 3);
    auto* x = FProyecto.Elemento("X", "F*2");
    FProyecto.Conectar(f, x);
    auto segundo = Motor(1, Datos("P", 1), 10, 0.25, 1, orden);
    ASSERT_TRUE(segundo->PuedeIniciar());
    EXPECT_EQ(segundo->GetContadorVariables(), 4);
    EXPECT_NE(&segundo->ListaOrdenEvaluacion(), &primero->ListaOrdenEvaluacion());
    EXPECT_EQ(orden->Compartidas(), 0);
    TGrabadorCorrida g;
    g.Conectar(*segundo);
    segundo->Iniciar();
    EsperarEstado(*segundo, esParado);
    ASSERT_FALSE(g.Serie("X").empty());
    EXPECT_EQ(g.Serie("X").front(), 2 * 4 * 1 / 10.0);
}

// An engine prepares the model again exactly when something its last preparation was made for
// changed: any change of the model (its revision), the project, the conditions or the run's
// settings makes the next start prepare, once; a start with nothing changed prepares nothing,
// and the run is the same.
TEST_F(UMotorParametros, ElArranquePreparaSoloCuandoAlgoCambio)
{
    TParametroDinamico* p = Crecimiento().P;
    auto* z = FProyecto.Elemento("Z", "1");
    TEscenario* dos = FProyecto.Escenario("DOS", {{p, "4"}});
    struct Caso {
        const char* Cambio;
        std::function<void(TMotorParametros&)> Cambiar;
        double PVisto; // P as the run sees it, ID 1 and variation 0.5 unless changed
    };
    const Caso casos[] = {
        {"nada", [](TMotorParametros&) {}, 3.5},
        {"paso", [](TMotorParametros& m) { m.CondicionesIniciales().SetPaso(0.5); }, 3.5},
        {"inicio", [](TMotorParametros& m) { m.CondicionesIniciales().SetTiempoInicial(1); },
         3.5},
        {"metodo", [](TMotorParametros& m) { m.CondicionesIniciales().SetMetodo(mi_RK4); }, 3.5},
        {"escenario elegido",
         [dos](TMotorParametros& m) { m.CondicionesIniciales().SetEscenario(dos); }, 4.5},
        {"ID", [](TMotorParametros& m) { m.SetID(2); }, 4},
        {"variacion",
         [](TMotorParametros& m) { m.DatosDeParametros().VariacionPorParametro = 1; }, 4},
        {"elemento nuevo", [this](TMotorParametros&) { FProyecto.Elemento("X", "1"); }, 3.5},
        {"nombre", [z](TMotorParametros&) { z->SetIdentificador("Y"); }, 3.5},
        {"definicion", [p](TMotorParametros&) { p->SetDefinicion("5"); }, 5.5},
        {"dimension", [z](TMotorParametros&) { z->SetDimension(2); }, 3.5},
        {"contenido de un escenario",
         [dos](TMotorParametros&) { dos->Get(0)->SetContenido("9"); }, 3.5},
        {"escenario nuevo", [this](TMotorParametros&) { FProyecto.Escenario("TRES", {}); }, 3.5},
        {"conexion", [this, z](TMotorParametros&) {
             auto* w = FProyecto.Elemento("W", "Z*2");
             FProyecto.Conectar(z, w);
         }, 3.5},
        {"funciones registradas",
         [](TMotorParametros&) { gVersionRegistroFunciones.fetch_add(1); }, 3.5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Cambio);
        TMotorParametrosContado m;
        PonerCondiciones(m, 0, 10, 0.25, 1);
        m.SetID(1);
        m.DatosDeParametros() = Datos("P", 0.5);
        m.SetDatosProyecto(&FProyecto.Datos);
        ASSERT_EQ(m.Preparaciones(), 1);
        c.Cambiar(m);
        const bool cambia = std::string(c.Cambio) != "nada";
        std::vector<int> elementosVistos;
        m.SetOnPreparar([&](TMotor& Sender, bool&) {
            elementosVistos.push_back(Sender.GetContadorVariables());
        });
        TGrabadorCorrida g;
        g.Conectar(m);
        m.Iniciar();
        EsperarEstado(m, esParado);
        EXPECT_EQ(m.Preparaciones(), cambia ? 2 : 1);
        EXPECT_EQ(m.EnCorrida, 0);
        EXPECT_EQ(elementosVistos, std::vector<int>{FProyecto.Datos.ListaElementos()->Count()});
        ASSERT_FALSE(g.Serie("T").empty());
        EXPECT_EQ(g.Serie("P").front(), c.PVisto);
        // Nothing changed since: the next start prepares nothing and runs the same.
        const std::vector<TGrabadorCorrida::TPunto> primera = g.Puntos();
        g.Vaciar();
        m.SetDatosProyecto(&FProyecto.Datos); // the window handing the data again
        m.Iniciar();
        EsperarEstado(m, esParado);
        EXPECT_EQ(m.Preparaciones(), cambia ? 2 : 1);
        EXPECT_TRUE(g.Puntos() == primera);
        z->SetIdentificador("Z");
        z->SetDimension(1);
        p->SetDefinicion("3");
    }
    // A project loaded again is other data: prepared again.
    TMotorParametrosContado m;
    PonerCondiciones(m, 0, 10, 0.25, 1);
    m.SetDatosProyecto(&FProyecto.Datos);
    TDatosEnMemoria bytes;
    ASSERT_TRUE(FProyecto.Datos.GuardarAEspacio(bytes));
    bytes.SetPosition(0);
    TProyectoMotores otro;
    TErrorCarga error{};
    ASSERT_TRUE(otro.Datos.CargarDesdeEspacio(bytes, error, false));
    m.SetDatosProyecto(&otro.Datos);
    EXPECT_EQ(m.Preparaciones(), 2);
    EXPECT_TRUE(FPuerto.Textos().empty());
}
