// A results window whose run hands its points over in batches against the same window waiting
// for the main thread at every point: the same points, and the same point where a breakpoint,
// a step, a pause and a stop leave the run.
#include "Animador/Componentes/Resultados/UGraficadorBase.h"

#include "ApoyoPruebas.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Motor/UMotorTarvesino.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct TCondicionesCorrida {
    double Fin = 120;
    double DT = 0.5;
    double PG = 1;
    double Quiebre = 0;
};

class UAnimadorLotes : public ::testing::Test {
protected:
    void SetUp() override
    {
        TNivelDinamico* nivel = FProyecto.Elemento<TNivelDinamico>("N", "10");
        TElemento* flujo = FProyecto.Flujo("F", "SIN(T/7)*N/20", nullptr, nivel);
        TElemento* a = FProyecto.Elemento("A", "N*COS(T/3)");
        FProyecto.Conectar(nivel, flujo);
        FProyecto.Conectar(nivel, a);
    }
    void TearDown() override { InvocadorPrincipal().AtenderPendientes(); }

    /// A results window with two views: N and A against time, and A's second component (which
    /// it lacks: its first is read) against N with F in depth.
    std::unique_ptr<TAnimadorGraficador> Ventana(const TCondicionesCorrida& C, bool PorLotes)
    {
        auto a = std::make_unique<TAnimadorGraficador>();
        TCondiciones& c = a->Condiciones().CondicionesSimulacion();
        c.SetTiempoInicial(0);
        c.SetTiempoFinal(C.Fin);
        c.SetPaso(C.DT);
        c.SetPasoGrabacion(C.PG);
        c.SetTiempoInicialGrabacion(0);
        c.SetPuntoQuiebra(C.Quiebre);
        a->Condiciones().CondicionesAnimacion().SetVelocidad(10);
        a->Condiciones().CondicionesAnimacion().SetVolverEstadoInicial(false);
        a->SetEntregaPorLotes(PorLotes);
        a->SetDatos(&FProyecto.Datos);
        EXPECT_TRUE(a->PuedeIniciarAnim());
        auto serie = [](TVistaGraficadorBase& V, const std::string& Variable, int Casilla) {
            auto p = std::make_unique<TPropiedadesSerie>();
            p->SetNombreVariable(Variable);
            p->SetTitulo(Variable);
            p->SetCasilla(Casilla);
            V.PropiedadesSeries().Add(std::move(p));
        };
        TVistaGraficadorBase& primera = *a->CrearVistaGraficador();
        serie(primera, "N", 1);
        serie(primera, "A", 1);
        TVistaGraficadorBase& segunda = *a->CrearVistaGraficador();
        serie(segunda, "A", 2);
        segunda.SetEjeX("N");
        segunda.SetVista3D(true);
        segunda.SetEjeZ("F");
        return a;
    }

    /// Every cell of every table and every point of every graph, as text that keeps each bit.
    static std::vector<std::string> Contenido(const TAnimadorGraficador& A)
    {
        std::vector<std::string> c;
        char numero[64];
        for (int v = 0; v < A.Graficador().NumVistas(); ++v) {
            const TVistaGraficadorBase& vista = *A.Graficador().Vista(v);
            const TCeldasTabla& celdas = vista.Tabla().Celdas();
            for (int f = 0; f < celdas.Filas(); ++f)
                for (int k = 0; k < celdas.Columnas(); ++k) {
                    double x = 0;
                    if (celdas.Numero(k, f, x)) {
                        std::snprintf(numero, sizeof numero, "%a", x);
                        c.push_back(numero);
                    } else {
                        c.push_back(celdas.Texto(k, f));
                    }
                }
            const TGraficaBase& g = vista.Grafica();
            for (int s = 0; s < g.NumSeriesChart(); ++s)
                for (size_t p = 0; p < g.NumPuntosChart(s); ++p) {
                    const TPuntoGrafica q = g.PuntoChart(s, p);
                    std::snprintf(numero, sizeof numero, "%d:%a,%a,%a", s, q.X, q.Y, q.Z);
                    c.push_back(numero);
                }
        }
        return c;
    }
    static int Filas(const TAnimadorGraficador& A)
    {
        return static_cast<int>(A.Graficador().Vista(0)->Grafica().NumPuntosChart(0));
    }
    static double UltimoTiempo(const TAnimadorGraficador& A)
    {
        const TGraficaBase& g = A.Graficador().Vista(0)->Grafica();
        return g.NumPuntosChart(0) == 0 ? -1 : g.PuntoChart(0, g.NumPuntosChart(0) - 1).X;
    }
    static void HastaParar(TAnimadorGraficador& A)
    {
        EsperarEstado(*A.Motor(), esParado);
        InvocadorPrincipal().AtenderPendientes();
    }
    /// Until the run is parked at a pause, its kept points taken.
    static void HastaEstacionar(TAnimadorGraficador& A)
    {
        ASSERT_NE(A.EstadoSimulacion(), 3);
        EsperarEstado(*A.Motor(), esPausa);
        ASSERT_TRUE(A.Motor()->EsperarEstacionado());
        InvocadorPrincipal().AtenderPendientes();
    }

    TPuertoMotores FPuerto;
    TProyectoMotores FProyecto;
};

}  // namespace

TEST_F(UAnimadorLotes, UnaCorridaPorLotesDejaLosMismosPuntosQuePuntoAPunto)
{
    const TCondicionesCorrida casos[] = {
        {120, 0.5, 1, 0},   // two steps a point
        {60, 0.25, 0.25, 0}, // every step recorded
        {200, 1, 7, 0},     // a last interval cut short by the end
    };
    for (const TCondicionesCorrida& c : casos) {
        SCOPED_TRACE(c.PG);
        auto porPunto = Ventana(c, false);
        porPunto->IniciarAnimacion();
        HastaParar(*porPunto);
        auto porLotes = Ventana(c, true);
        porLotes->IniciarAnimacion();
        HastaParar(*porLotes);
        ASSERT_GT(Filas(*porPunto), 10);
        EXPECT_EQ(Contenido(*porLotes), Contenido(*porPunto));
        EXPECT_EQ(porLotes->PuntosPorEntregar(), 0u);
    }
}

TEST_F(UAnimadorLotes, QuiebrePasoYParadaDejanLaCorridaEnElMismoPunto)
{
    const TCondicionesCorrida c{300, 0.5, 1, 40};
    auto porPunto = Ventana(c, false);
    auto porLotes = Ventana(c, true);
    for (TAnimadorGraficador* a : {porPunto.get(), porLotes.get()}) {
        a->IniciarAnimacion();
        HastaEstacionar(*a);
    }
    // The breakpoint: both parked on it, every point up to it shown and none beyond.
    EXPECT_EQ(UltimoTiempo(*porLotes), 40);
    EXPECT_EQ(Contenido(*porLotes), Contenido(*porPunto));
    // Steps from the pause: one point each.
    for (int i = 0; i < 3; ++i)
        for (TAnimadorGraficador* a : {porPunto.get(), porLotes.get()})
            a->PasoAnimacion();
    EXPECT_EQ(UltimoTiempo(*porLotes), 43);
    EXPECT_EQ(Contenido(*porLotes), Contenido(*porPunto));
    // A stop from the pause shows nothing more.
    for (TAnimadorGraficador* a : {porPunto.get(), porLotes.get()}) {
        a->PararAnimacion();
        InvocadorPrincipal().AtenderPendientes();
    }
    EXPECT_EQ(Contenido(*porLotes), Contenido(*porPunto));
}

TEST_F(UAnimadorLotes, UnaPausaOUnaParadaEnMarchaMuestranCadaPuntoHastaDondeQuedo)
{
    const TCondicionesCorrida c{3000, 0.5, 0.5, 0};
    auto porPunto = Ventana(c, false);
    porPunto->IniciarAnimacion();
    HastaParar(*porPunto);

    auto porLotes = Ventana(c, true);
    porLotes->IniciarAnimacion();
    TMotorTarvesino& motor = *porLotes->Motor();
    while (!InvocadorPrincipal().EsperarAtendiendo([&] { return Filas(*porLotes) >= 200; }, 1ms)) {
    }
    porLotes->PausaAnimacion();
    ASSERT_TRUE(motor.EsperarEstacionado());
    InvocadorPrincipal().AtenderPendientes();
    // Shown up to the point the run parked on, which the engine still holds.
    EXPECT_EQ(UltimoTiempo(*porLotes), motor.ListaElementos()->VariablesSimulacion.Tiempo);
    EXPECT_EQ(porLotes->PuntosPorEntregar(), 0u);

    porLotes->PausaAnimacion();  // on again, then stopped while it runs
    (void)InvocadorPrincipal().EsperarAtendiendo([] { return false; }, 2ms);
    porLotes->PararAnimacion();
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_EQ(porLotes->PuntosPorEntregar(), 0u);
    // What it shows is the start of the whole run's picture, point for point.
    const std::vector<std::string> parte = Contenido(*porLotes);
    const TGraficaBase& g = porLotes->Graficador().Vista(0)->Grafica();
    const TGraficaBase& h = porPunto->Graficador().Vista(0)->Grafica();
    ASSERT_LE(g.NumPuntosChart(0), h.NumPuntosChart(0));
    for (int s = 0; s < g.NumSeriesChart(); ++s)
        for (size_t p = 0; p < g.NumPuntosChart(s); ++p) {
            ASSERT_EQ(g.PuntoChart(s, p).X, h.PuntoChart(s, p).X) << p;
            ASSERT_EQ(g.PuntoChart(s, p).Y, h.PuntoChart(s, p).Y) << p;
        }
    EXPECT_FALSE(parte.empty());
}
