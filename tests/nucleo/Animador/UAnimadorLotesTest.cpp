// A results window whose run hands its points over in batches against the same window waiting
// for the main thread at every point: the same points, and the same point where a breakpoint,
// a step, a pause and a stop leave the run. A designed window whose controls only read values
// runs without waiting for the main thread; a track moved during the run still writes.
#include "Animador/Componentes/Boton/UButtonAnimBase.h"
#include "Animador/Componentes/Dial/UDialAnimBase.h"
#include "Animador/Componentes/Etiqueta/UEtiquetaAnimBase.h"
#include "Animador/Componentes/Imagen/UImagenAnimBase.h"
#include "Animador/Componentes/Resultados/UGraficadorBase.h"
#include "Animador/Componentes/track/UTrackAnimBase.h"
#include "Animador/UAnimadorDisenable.h"

#include "ApoyoPruebas.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Motor/UMotorTarvesino.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// The controls of a designed window, each keeping what it showed point after point.
class TEtiquetaVista : public TEtiquetaAnimBase {
public:
    std::vector<std::string> Vistos;

protected:
    void MostrarCaption() override { Vistos.push_back(Caption()); }
};

class TDialVista : public TDialAnimBase {
public:
    std::vector<std::string> Vistos;

protected:
    void MostrarEtiqueta() override { Vistos.push_back(TextoEtiqueta()); }
};

/// A track that reaches its animator, as the panel's track does.
class TTrackVista : public TTrackAnimBase {
public:
    IAnimador* FAnimador = nullptr;
    std::vector<std::string> Vistos;

protected:
    IAnimador* Animador() const override { return FAnimador; }
    void MostrarEtiqueta() override { Vistos.push_back(TextoEtiqueta()); }
};

/// The controls of a designed window that only read values, and the window's animator (freed
/// first: it stops the run before its controls go).
struct TTablero {
    TEtiquetaVista Etiqueta;
    TDialVista Dial;
    TImagenAnimBase Imagen;
    std::vector<std::string> LugaresImagen;
    TTrackVista Track;
    TButtonAnimBase Boton;
    TGraficaBase Grafica;
    TAnimadorDisenable Animador;
};

/// Until the engine stops, without serving the main thread: a run that waited for it at any
/// point would not get there. False after 20 s.
bool ParaSinAtender(TMotor& Motor)
{
    const auto fin = std::chrono::steady_clock::now() + 20s;
    while (Motor.EstadoSimulacion() != esParado) {
        if (std::chrono::steady_clock::now() > fin)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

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
    static void HastaParar(TAnimador& A)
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

    /// A designed window: a label showing N, a dial on A, a picture moved by N and A, a track
    /// on N, a button and a graph of N and A; Controles says which are placed.
    std::unique_ptr<TTablero> Tablero(const TCondicionesCorrida& C, bool PorLotes,
                                      const std::string& Controles)
    {
        auto t = std::make_unique<TTablero>();
        TAnimadorDisenable& a = t->Animador;
        TCondiciones& c = a.Condiciones().CondicionesSimulacion();
        c.SetTiempoInicial(0);
        c.SetTiempoFinal(C.Fin);
        c.SetPaso(C.DT);
        c.SetPasoGrabacion(C.PG);
        c.SetTiempoInicialGrabacion(0);
        a.Condiciones().CondicionesAnimacion().SetVelocidad(10);
        a.Condiciones().CondicionesAnimacion().SetVolverEstadoInicial(false);
        a.SetEntregaPorLotes(PorLotes);
        a.SetDatos(&FProyecto.Datos);
        t->Etiqueta.SetNomVariable("N");
        t->Etiqueta.SetVerNombre(true);
        t->Etiqueta.SetVerValor(true);
        t->Dial.SetNomVariable("A");
        TMovimiento& m = t->Imagen.Movimiento();
        m.SetPermitirMoverseX(true);
        m.SetNomVariableX("N");
        m.SetEscalaX(0.25);
        m.SetPermitirMoverseY(true);
        m.SetNomVariableY("A");
        m.SetEscalaY(-0.5);
        m.SetOnDibujar([l = &t->LugaresImagen](const TPunto& P) {
            l->push_back(std::to_string(P.X) + "," + std::to_string(P.Y));
        });
        t->Track.SetNomVariable("N");
        t->Track.AplicarRango(0, 100);
        t->Track.Track().SetPasos(400);
        t->Track.FAnimador = &a;
        for (const char* v : {"N", "A"}) {
            auto p = std::make_unique<TPropiedadesSerie>();
            p->SetNombreVariable(v);
            p->SetTitulo(v);
            p->SetCasilla(1);
            t->Grafica.PropiedadesSeries().Add(std::move(p));
        }
        const std::pair<char, ICustomAnim*> controles[] = {
            {'E', &t->Etiqueta}, {'D', &t->Dial},  {'I', &t->Imagen},
            {'T', &t->Track},    {'B', &t->Boton}, {'G', &t->Grafica}};
        for (const auto& [letra, control] : controles)
            if (Controles.find(letra) != std::string::npos)
                a.ConectarControl(*control);
        return t;
    }
    /// What every control showed at each point and shows at the end, as text that keeps each
    /// bit.
    static std::vector<std::string> Mostrado(const TTablero& T)
    {
        char numero[64];
        auto texto = [&numero](double V) {
            std::snprintf(numero, sizeof numero, "%a", V);
            return std::string(numero);
        };
        const TDCTrackFloatBase& barra = T.Track.Track();
        std::vector<std::string> m = {
            T.Etiqueta.Caption(),
            T.Dial.TextoEtiqueta(),
            texto(T.Dial.MinValue()),
            texto(T.Dial.MaxValue()),
            std::to_string(T.Imagen.PosActual().X) + "," + std::to_string(T.Imagen.PosActual().Y),
            T.Track.TextoEtiqueta(),
            texto(barra.PositionReal()),
            texto(barra.MinReal()),
            texto(barra.MaxReal()),
        };
        for (const std::vector<std::string>* vistos :
             {&T.Etiqueta.Vistos, &T.Dial.Vistos, &T.LugaresImagen, &T.Track.Vistos}) {
            m.push_back(std::to_string(vistos->size()));
            m.insert(m.end(), vistos->begin(), vistos->end());
        }
        const TGraficaBase& g = T.Grafica;
        for (int s = 0; s < g.NumSeriesChart(); ++s)
            for (size_t p = 0; p < g.NumPuntosChart(s); ++p) {
                const TPuntoGrafica q = g.PuntoChart(s, p);
                m.push_back(std::to_string(s) + ":" + texto(q.X) + "," + texto(q.Y));
            }
        return m;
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

TEST_F(UAnimadorLotes, UnaSegundaCorridaGuardaLoMismoQuePuntoAPunto)
{
    // What a batched window reads at each point is found again at every start: a second run
    // after a first with more or fewer points, after a stop part-way, on another model (its
    // elements elsewhere and A with two components), after an element changed, leaves what the
    // same two runs leave in a window that waits for the main thread at every point.
    TProyectoMotores otro;
    {
        otro.Elemento("X", "T*2");
        auto* p = otro.Elemento<TParametroDinamico>("P", "[1, 2]", 2);
        auto* n = otro.Elemento<TNivelDinamico>("N", "P", 2);
        auto* f = otro.Flujo("F", "P*COS(T/5)", nullptr, n, 2);
        auto* a = otro.Elemento("A", "N*SIN(T/4)", 2);
        otro.Conectar(p, n);
        otro.Conectar(p, f);
        otro.Conectar(n, a);
    }
    struct TCaso {
        const char* Nombre;
        TCondicionesCorrida Primera, Segunda;
        std::function<void(TAnimadorGraficador&)> Entre; // on each window, before the second
        std::function<void()> Modelo;                      // once, before the second
    };
    const TCaso casos[] = {
        {"mas puntos", {60, 0.5, 1, 0}, {150, 0.5, 0.5, 0}, {}, {}},
        {"menos puntos", {150, 0.5, 0.5, 0}, {30, 0.5, 1, 0}, {}, {}},
        {"parada a medias", {150, 0.5, 1, 45}, {80, 0.5, 1, 0}, {}, {}},
        {"otro modelo", {80, 0.5, 1, 0}, {80, 0.5, 1, 0},
         [&otro](TAnimadorGraficador& A) { A.SetDatos(&otro.Datos); }, {}},
        {"un elemento cambiado", {80, 0.5, 1, 0}, {90, 0.5, 1, 0},
         [this](TAnimadorGraficador& A) { A.SetDatos(&FProyecto.Datos); },
         [this] {
             TElemento* a = FProyecto.Datos.ListaElementos()->ElementoConNombre("A");
             ASSERT_NE(a, nullptr);
             a->SetDefinicion("N*SIN(T/2)+T");
         }},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        auto porPunto = Ventana(caso.Primera, false);
        auto porLotes = Ventana(caso.Primera, true);
        for (TAnimadorGraficador* a : {porPunto.get(), porLotes.get()}) {
            a->IniciarAnimacion();
            if (caso.Primera.Quiebre > 0) {
                HastaEstacionar(*a);
                a->PararAnimacion();
                InvocadorPrincipal().AtenderPendientes();
            } else {
                HastaParar(*a);
            }
        }
        EXPECT_EQ(Contenido(*porLotes), Contenido(*porPunto));
        if (caso.Modelo)
            caso.Modelo();
        for (TAnimadorGraficador* a : {porPunto.get(), porLotes.get()}) {
            TCondiciones& c = a->Condiciones().CondicionesSimulacion();
            c.SetTiempoFinal(caso.Segunda.Fin);
            c.SetPaso(caso.Segunda.DT);
            c.SetPasoGrabacion(caso.Segunda.PG);
            c.SetPuntoQuiebra(0);
            if (caso.Entre)
                caso.Entre(*a);
            ASSERT_TRUE(a->PuedeIniciarAnim());
            a->IniciarAnimacion();
            HastaParar(*a);
        }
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
    // The point the run was working out when it was stopped may still be kept: it is not
    // shown, as a window fed point by point does not show it either.
    EXPECT_LE(porLotes->PuntosPorEntregar(), 1u);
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

TEST_F(UAnimadorLotes, UnTableroQueSoloLeeCorreSinEsperarAlHiloPrincipalYMuestraLoMismo)
{
    // Each kind alone, then all of them on one window.
    const TCondicionesCorrida c{150, 0.5, 1, 0};
    for (const std::string controles : {"E", "D", "I", "T", "B", "EDITBG"}) {
        SCOPED_TRACE(controles);
        auto porPunto = Tablero(c, false, controles);
        porPunto->Animador.IniciarAnimacion();
        HastaParar(porPunto->Animador);
        auto porLotes = Tablero(c, true, controles);
        porLotes->Animador.IniciarAnimacion();
        ASSERT_TRUE(ParaSinAtender(*porLotes->Animador.Motor()));
        InvocadorPrincipal().AtenderPendientes();
        EXPECT_EQ(Mostrado(*porLotes), Mostrado(*porPunto));
        EXPECT_EQ(porLotes->Animador.PuntosPorEntregar(), 0u);
    }
    // Something moved: the label shows the last value, the picture left its place.
    auto t = Tablero(c, true, "EI");
    const TPunto inicio = t->Imagen.PosActual();
    t->Animador.IniciarAnimacion();
    ASSERT_TRUE(ParaSinAtender(*t->Animador.Motor()));
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_NE(t->Imagen.PosActual(), inicio);
    EXPECT_EQ(t->Etiqueta.Caption().rfind("N = ", 0), 0u) << t->Etiqueta.Caption();
    EXPECT_EQ(t->Etiqueta.Vistos.size(), 151u); // a point at every time from 0 to 150
}

TEST_F(UAnimadorLotes, UnTrackMovidoEnLaCorridaCambiaLaTrayectoriaDesdeEsePunto)
{
    // Longer than the test needs: each run is stopped once its graph holds enough points.
    const TCondicionesCorrida c{100000, 0.5, 0.5, 0};
    auto hasta = [](TTablero& T, size_t Puntos) {
        while (!InvocadorPrincipal().EsperarAtendiendo(
            [&] { return T.Grafica.NumPuntosChart(0) >= Puntos || T.Animador.EstaParado(); }, 1ms)) {
        }
        T.Animador.PararAnimacion();
        InvocadorPrincipal().AtenderPendientes();
    };
    auto t = Tablero(c, true, "TG");
    TMotorTarvesino& motor = *t->Animador.Motor();
    t->Animador.IniciarAnimacion();
    const TGraficaBase& g = t->Grafica;
    while (!InvocadorPrincipal().EsperarAtendiendo([&] { return g.NumPuntosChart(0) >= 200; }, 1ms)) {
    }
    // The user takes the thumb: the run pauses and parks; the value is written there.
    t->Track.Tomado();
    ASSERT_TRUE(t->Animador.EstaPausado())
        << int(t->Animador.EstadoSimulacion()) << " " << t->Track.Enlace().Animando() << " "
        << t->Track.Enlace().CambiandoValor() << " " << g.NumPuntosChart(0);
    ASSERT_TRUE(motor.EsperarEstacionado());
    const double parado = motor.ListaElementos()->VariablesSimulacion.Tiempo;
    t->Track.Track().SetPositionReal(42.25);
    const double elegido = t->Track.Track().PositionReal();
    t->Track.Soltado();
    EXPECT_TRUE(t->Animador.EstaCorriendo());
    const size_t cambio = static_cast<size_t>(parado / c.PG) + 1;
    hasta(*t, cambio + 100);
    ASSERT_GE(g.NumPuntosChart(0), cambio + 100);
    ASSERT_EQ(g.PuntoChart(0, cambio - 1).X, parado);

    // The same window stopped at that point by a breakpoint, the value written there.
    TCondicionesCorrida q = c;
    q.Quiebre = parado;
    auto r = Tablero(q, true, "G");
    r->Animador.Condiciones().CondicionesSimulacion().SetPuntoQuiebra(parado);
    r->Animador.IniciarAnimacion();
    EsperarEstado(*r->Animador.Motor(), esPausa);
    ASSERT_TRUE(r->Animador.Motor()->EsperarEstacionado());
    ASSERT_EQ(r->Animador.Motor()->ListaElementos()->VariablesSimulacion.Tiempo, parado);
    r->Animador.CambiarValorDe("N", elegido, 0);
    r->Animador.PausaAnimacion();
    hasta(*r, cambio + 100);
    // And a run nobody touches.
    auto a = Tablero(c, true, "G");
    a->Animador.IniciarAnimacion();
    hasta(*a, cambio + 1);

    // Every point the same as the breakpoint's, bit for bit; N leaves the untouched course right
    // after the point the run parked on.
    const TGraficaBase& h = r->Grafica;
    const size_t n = std::min(g.NumPuntosChart(0), h.NumPuntosChart(0));
    ASSERT_GT(n, cambio + 50);
    for (size_t p = 0; p < n; ++p)
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(g.PuntoChart(s, p).X, h.PuntoChart(s, p).X) << p;
            ASSERT_EQ(g.PuntoChart(s, p).Y, h.PuntoChart(s, p).Y) << p;
        }
    const TGraficaBase& libre = a->Grafica;
    ASSERT_GT(libre.NumPuntosChart(0), cambio);
    EXPECT_EQ(libre.PuntoChart(0, cambio - 1).Y, g.PuntoChart(0, cambio - 1).Y);
    EXPECT_NE(libre.PuntoChart(0, cambio).Y, g.PuntoChart(0, cambio).Y);
}
