#include "Motor/UMotorTarvesino.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

/// A level N fed by the flow P, a parameter that starts at 0: N grows by P at every step.
class UMotorEscrituras : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* p = FProyecto.Elemento<TParametroDinamico>("P", "0");
        auto* n = FProyecto.Elemento<TNivelDinamico>("N", "0");
        FProyecto.Conectar(p, FProyecto.Flujo("F", "P", nullptr, n));
    }
    void TearDown() override { InvocadorPrincipal().AtenderPendientes(); }

    int IndiceP(TMotorTarvesino& M) { return M.ListaElementos()->IndiceDe("P"); }

    TPuertoMotores FPuerto;
    TProyectoMotores FProyecto;
    TGrabadorCorrida FGrabador;
};

/// Holds the run thread inside its iteration handler at one step until the main thread lets it
/// go: the run works on the elements then, without being parked.
class TRetenedor {
public:
    void Conectar(TMotor& Motor, int32_t Iteracion)
    {
        Motor.SetOnIteracion([this, Iteracion](TMotor& m) {
            if (m.ContadorIteraciones() != Iteracion)
                return;
            std::unique_lock<std::mutex> l(FCerrojo);
            FRetenido = true;
            FCondicion.notify_all();
            FCondicion.wait(l, [this] { return FSoltar; });
        });
    }
    void EsperarRetenido()
    {
        std::unique_lock<std::mutex> l(FCerrojo);
        FCondicion.wait(l, [this] { return FRetenido; });
    }
    void Soltar()
    {
        std::lock_guard<std::mutex> l(FCerrojo);
        FSoltar = true;
        FCondicion.notify_all();
    }

private:
    std::mutex FCerrojo;
    std::condition_variable FCondicion;
    bool FRetenido = false;
    bool FSoltar = false;
};

} // namespace

TEST_F(UMotorEscrituras, DuranteLaCorridaSeEncolaYValeDesdeElPasoSiguiente)
{
    auto m = MotorPreparado(FProyecto, 7, 0);
    FGrabador.Conectar(*m);
    TRetenedor retenedor;
    retenedor.Conectar(*m, 3);
    m->Iniciar();
    retenedor.EsperarRetenido();
    m->EscribirValor(IndiceP(*m), 0, 10);
    EXPECT_EQ(m->EscriturasPendientes(), 1);
    retenedor.Soltar();
    EsperarEstado(*m, esParado);
    EXPECT_EQ(m->EscriturasPendientes(), 0);
    // The step held (the fourth) still integrates P = 0; the next one takes 10.
    EXPECT_EQ(FGrabador.Serie("P"), (std::vector<double>{0, 0, 0, 0, 10, 10, 10, 10}));
    EXPECT_EQ(FGrabador.Serie("N"), (std::vector<double>{0, 0, 0, 0, 0, 10, 20, 30}));
}

TEST_F(UMotorEscrituras, EnReposoSeEscribeEnSeguidaDespuesDeLoEncolado)
{
    auto m = MotorPreparado(FProyecto, 7, 0);
    FGrabador.Conectar(*m);
    const int p = IndiceP(*m);
    // Stopped: at once (the next start begins from the model's own values).
    m->EscribirValor(p, 0, 4);
    EXPECT_EQ(m->ValoresElementosCadena("P", 0), 4);
    // Out of range: nothing.
    m->EscribirValor(p, 1, 9);
    m->EscribirValor(-1, 0, 9);
    m->EscribirValor(m->ContadorVariables(), 0, 9);
    EXPECT_EQ(m->EscriturasPendientes(), 0);

    TRetenedor retenedor;
    retenedor.Conectar(*m, 3);
    m->Iniciar();
    retenedor.EsperarRetenido();
    m->Pausa(); // asked while the thread works: it parks at the end of the interval
    m->EscribirValor(p, 0, 5);
    EXPECT_EQ(m->EscriturasPendientes(), 1);
    retenedor.Soltar();
    ASSERT_TRUE(m->EsperarEstacionado());
    // Whoever waited for the park sees what was queued before.
    EXPECT_EQ(m->EscriturasPendientes(), 0);
    EXPECT_EQ(m->ValoresElementosCadena("P", 0), 5);
    // Parked: at once, and not undone by the older value at the resume.
    m->EscribirValor(p, 0, 7);
    EXPECT_EQ(m->EscriturasPendientes(), 0);
    EXPECT_EQ(m->ValoresElementosCadena("P", 0), 7);
    m->Iniciar();
    EsperarEstado(*m, esParado);
    EXPECT_EQ(FGrabador.Serie("P").back(), 7);
    const std::vector<double> n = FGrabador.Serie("N");
    EXPECT_EQ(n.back() - n[n.size() - 2], 7);
}

TEST_F(UMotorEscrituras, MilEscriturasDesdeElHiloPrincipalSinPerderNiDesordenar)
{
    // Also the case the thread sanitizer build runs: writes racing with the run's steps,
    // pauses and resumes among them.
    auto m = MotorPreparado(FProyecto, 1e8, 0);
    std::mutex cerrojo;
    std::vector<double> vistos;
    m->SetOnPasoSimulacion([&](TMotor& motor) {
        const double v = motor.ValoresElementosCadena("P", 0);
        std::lock_guard<std::mutex> l(cerrojo);
        vistos.push_back(v);
    });
    const int p = IndiceP(*m);
    m->Iniciar();
    for (int k = 1; k <= 1000; ++k) {
        m->EscribirValor(p, 0, k);
        if (k % 100 == 0) {
            m->Pausa();
            ASSERT_TRUE(m->EsperarEstacionado());
            EXPECT_EQ(m->ValoresElementosCadena("P", 0), k);
            m->Iniciar();
        }
        InvocadorPrincipal().AtenderPendientes();
    }
    m->Detener();
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_EQ(m->EscriturasPendientes(), 0);
    EXPECT_EQ(m->ValoresElementosCadena("P", 0), 1000);
    std::lock_guard<std::mutex> l(cerrojo);
    EXPECT_TRUE(std::is_sorted(vistos.begin(), vistos.end()));
}
