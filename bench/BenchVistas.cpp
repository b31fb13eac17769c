// A plain results window during a real run at full speed: a 100-element model over 100,000 steps
// recording every 1, 10 and 100 steps into a graph of 10 series and a table, against the same
// run with no window measured just before (target: within 1.3 times); and the bytes kept per
// recorded value. Beside the wall ratio, which a loaded machine blurs, the parts a quiet one
// would add up (ms_inicio, ms_hilo, ms_cola against ms_inicio_sin, ms_hilo_sin: x_en_reposo);
// TARVESINO_BENCH_DETALLE=1 prints them for every run. With "--ventana [font size] [oscuro]"
// it shows a window in the middle of a run (for looking at it).
#include "Animador/Componentes/Resultados/UFormGraficador.h"
#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Motor/UMotorTarvesino.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QTabWidget>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <sys/resource.h>

// Live bytes held through operator new while counting is on.
static std::atomic<bool> gContando{false};
static std::atomic<long long> gVivos{0};

void* operator new(size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    if (gContando.load(std::memory_order_relaxed))
        gVivos += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void* operator new[](size_t n)
{
    return operator new(n);
}
void operator delete(void* p) noexcept
{
    if (p && gContando.load(std::memory_order_relaxed))
        gVivos -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    operator delete(p);
}
void operator delete(void* p, size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void* p, size_t) noexcept
{
    operator delete(p);
}

namespace {

/// Prefijo followed by the number (appended: GCC 12 warns wrongly on the concatenation).
std::string Nombre(const char* Prefijo, int Numero)
{
    std::string n(Prefijo);
    n.append(std::to_string(Numero));
    return n;
}

constexpr int kPuntos = 100000;
constexpr int kSeries = 10;

/// 50 stocks, each with an inflow: 100 elements.
std::unique_ptr<TDatosProyectoTarvesino> Modelo()
{
    auto d = std::make_unique<TDatosProyectoTarvesino>();
    d->SetListaElementos(std::make_unique<TListaElementosDinamico>());
    d->SetListaEscenarios(std::make_unique<TListaEscenarios>());
    d->SetListaLinea(std::make_unique<TListaLineaDinamico>());
    d->SetListaSector(std::make_unique<TLista>(true));
    d->ListaEscenarios()->Add(std::make_unique<TEscenario>(kNombreEscenarioPorDefecto));
    for (int i = 0; i < 50; ++i) {
        const std::string n = Nombre("N", i);
        auto nivel = std::make_unique<TNivelDinamico>(n);
        nivel->SetDefinicion(std::to_string(i + 1));
        auto flujo = std::make_unique<TFlujoDinamico>(nullptr, Nombre("F", i));
        flujo->SetDefinicion(Nombre("SIN(T/1000)/", i + 2));
        flujo->SetDestino(nivel.get());
        nivel->InsDestFlow(flujo.get());
        d->ListaElementos()->Add(nivel.release());
        d->ListaElementos()->Add(flujo.release());
    }
    return d;
}

void Condiciones(TCondiciones& C, double Fin, double PasoGrabacion = 1)
{
    C.SetTiempoInicial(0);
    C.SetTiempoFinal(Fin);
    C.SetPaso(1);
    C.SetPasoGrabacion(PasoGrabacion);
    C.SetTiempoInicialGrabacion(0);
}

/// Processor seconds used by the main thread and by the whole process (every thread, ended
/// ones too).
struct TProcesador {
    double Principal = 0;
    double Proceso = 0;
    static TProcesador Ahora()
    {
        const auto segundos = [](const rusage& U) {
            return static_cast<double>(U.ru_utime.tv_sec + U.ru_stime.tv_sec) +
                   static_cast<double>(U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1e6;
        };
        rusage hilo{}, proceso{};
        getrusage(RUSAGE_THREAD, &hilo);
        getrusage(RUSAGE_SELF, &proceso);
        return {segundos(hilo), segundos(proceso)};
    }
    /// What the other threads (the run's) used since Antes.
    double OtrosDesde(const TProcesador& Antes) const
    {
        return (Proceso - Principal) - (Antes.Proceso - Antes.Principal);
    }
};

/// Serves the main thread (the run's calls and the window's paints) until the run stops;
/// Parado gets how long after the start of that the engine was first seen stopped.
void Esperar(TAnimador& A, const std::function<bool()>& Listo = {}, double* Parado = nullptr)
{
    QElapsedTimer reloj;
    reloj.start();
    while (A.EstadoSimulacion() != 3 || (Listo && !Listo())) {
        InvocadorPrincipal().EsperarAtendiendo([&] { return A.EstadoSimulacion() == 3; },
                                               std::chrono::milliseconds(5));
        if (Parado && *Parado < 0 && A.EstadoSimulacion() == 3)
            *Parado = reloj.nsecsElapsed() / 1e9;
        QCoreApplication::processEvents();
    }
    if (Parado && *Parado < 0)
        *Parado = reloj.nsecsElapsed() / 1e9;
    InvocadorPrincipal().AtenderPendientes();
    QCoreApplication::processEvents();
}

std::unique_ptr<TFormGraficador> Ventana(TDatosProyectoTarvesino& Datos, double Fin,
                                         double PasoGrabacion = 1)
{
    auto f = std::make_unique<TFormGraficador>();
    f->resize(900, 600);
    Condiciones(f->Condiciones()->CondicionesSimulacion(), Fin, PasoGrabacion);
    f->SetDatos(&Datos);
    TVistaGraficadorBase& v = *f->Graficador().Vista(0);
    for (int s = 0; s < kSeries; ++s) {
        auto p = std::make_unique<TPropiedadesSerie>();
        p->SetNombreVariable(Nombre("N", s * 5));
        p->SetTitulo(Nombre("N", s * 5));
        p->SetCasilla(1);
        p->SetColor(TListaPropiedadesSerie::ColorPaleta(s));
        v.PropiedadesSeries().Add(std::move(p));
    }
    return f;
}

} // namespace

/// Seconds of the same run on the bare engine: no animator, nothing shown. Inicio gets the
/// seconds of its start, Hilo the processor seconds of its run thread.
static double SinVentana(TDatosProyectoTarvesino& Datos, double PasoGrabacion = 1,
                         double* Inicio = nullptr, double* Hilo = nullptr)
{
    TMotorTarvesino motor;
    Condiciones(motor.CondicionesIniciales(), kPuntos - 1, PasoGrabacion);
    motor.SetDatosProyecto(&Datos);
    const TProcesador antes = TProcesador::Ahora();
    QElapsedTimer reloj;
    reloj.start();
    motor.Iniciar();
    if (Inicio)
        *Inicio = reloj.nsecsElapsed() / 1e9;
    while (motor.EstadoSimulacion() != esParado)
        InvocadorPrincipal().EsperarAtendiendo([&] { return motor.EstadoSimulacion() == esParado; },
                                               std::chrono::milliseconds(5));
    InvocadorPrincipal().AtenderPendientes();
    const double segundos = reloj.nsecsElapsed() / 1e9;
    if (Hilo)
        *Hilo = TProcesador::Ahora().OtrosDesde(antes);
    return segundos;
}

static void BM_CorridaSinVentana(benchmark::State& Estado)
{
    auto datos = Modelo();
    for (auto _ : Estado)
        Estado.SetIterationTime(SinVentana(*datos));
}
BENCHMARK(BM_CorridaSinVentana)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Arg: the recording interval in steps.
static void BM_CorridaConVentana(benchmark::State& Estado)
{
    auto datos = Modelo();
    const double pg = static_cast<double>(Estado.range(0));
    // Sums over the runs of the parts that a quiet machine would show (see below).
    double sInicio = 0, sInicioBase = 0, sHilo = 0, sHiloBase = 0, sCola = 0, sPrincipal = 0;
    for (auto _ : Estado) {
        double inicioBase = 0, hiloBase = 0;
        const double base = SinVentana(*datos, pg, &inicioBase, &hiloBase);
        auto f = Ventana(*datos, kPuntos - 1, pg);
        f->show();
        QCoreApplication::processEvents();
        gVivos = 0;
        gContando = true;
        const TProcesador antes = TProcesador::Ahora();
        QElapsedTimer reloj;
        reloj.start();
        f->Iniciar();
        const double inicio = reloj.nsecsElapsed() / 1e9;
        double parado = -1;
        Esperar(f->Animador(), {}, &parado);
        const double segundos = reloj.nsecsElapsed() / 1e9;
        const TProcesador despues = TProcesador::Ahora();
        Estado.SetIterationTime(segundos);
        gContando = false;
        Estado.counters["x_sin_ventana"] = segundos / base;
        // On a loaded machine the wall ratio is mostly the others' work. What a quiet one would
        // show: the start, the run thread's own processor time and what follows its end (the
        // last hand-over and paint), against the bare engine's start and run thread.
        const double hilo = despues.OtrosDesde(antes);
        const double cola = segundos - inicio - parado;
        sInicio += inicio;
        sInicioBase += inicioBase;
        sHilo += hilo;
        sHiloBase += hiloBase;
        sCola += cola;
        sPrincipal += despues.Principal - antes.Principal;
        if (std::getenv("TARVESINO_BENCH_DETALLE"))
            std::fprintf(stderr,
                         "cada %g: x %.3f reposo %.3f | inicio %.1f/%.1f hilo %.1f/%.1f cola %.1f "
                         "principal %.1f ms\n",
                         pg, segundos / base, (inicio + hilo + cola) / (inicioBase + hiloBase),
                         inicio * 1e3, inicioBase * 1e3, hilo * 1e3, hiloBase * 1e3, cola * 1e3,
                         (despues.Principal - antes.Principal) * 1e3);
        const TVistaGraficadorBase& v = *f->Graficador().Vista(0);
        const double valores = static_cast<double>(v.Tabla().Celdas().Filas() - 1) * kSeries;
        Estado.counters["filas"] = v.Tabla().Celdas().Filas() - 1;
        Estado.counters["bytes_por_valor"] = static_cast<double>(gVivos.load()) / valores;
        Estado.counters["objetivo_bytes"] = 100;
        Estado.counters["objetivo_x_sin_ventana"] = 1.3;
        double carga[1] = {0};
        if (getloadavg(carga, 1) == 1)
            Estado.counters["carga_media"] = carga[0];
        Estado.SetLabel(segundos / base <= 1.3 ? "bajo el objetivo" : "SOBRE EL OBJETIVO");
    }
    // Means over the runs, in milliseconds; the run thread's time is processor time, so time
    // lost waiting for a processor is not in it.
    const double n = static_cast<double>(Estado.iterations());
    Estado.counters["ms_inicio"] = sInicio / n * 1e3;
    Estado.counters["ms_inicio_sin"] = sInicioBase / n * 1e3;
    Estado.counters["ms_hilo"] = sHilo / n * 1e3;
    Estado.counters["ms_hilo_sin"] = sHiloBase / n * 1e3;
    Estado.counters["ms_cola"] = sCola / n * 1e3;
    Estado.counters["ms_principal"] = sPrincipal / n * 1e3;
    Estado.counters["x_en_reposo"] = (sInicio + sHilo + sCola) / (sInicioBase + sHiloBase);
}
BENCHMARK(BM_CorridaConVentana)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

static int MostrarVentana(double Pausa)
{
    auto datos = Modelo();
    auto f = Ventana(*datos, 2000);
    f->setWindowTitle(QStringLiteral("Modelo - Graficador [Presentacion de Resultados]"));
    TVistaGraficadorBase& segunda = *f->Graficador().CrearVista();
    for (int s = 0; s < 3; ++s) {
        auto p = std::make_unique<TPropiedadesSerie>();
        p->SetNombreVariable(Nombre("F", s));
        p->SetTitulo(Nombre("Flujo ", s));
        p->SetCasilla(1);
        segunda.PropiedadesSeries().Add(std::move(p));
    }
    segunda.CambiarModo(MTabla);
    f->Condiciones()->CondicionesAnimacion().SetVelocidad(8);
    f->show();
    f->Iniciar();
    // Pause part-way so that the picture is taken while the run is under way.
    QTimer::singleShot(static_cast<int>(Pausa), [&] { f->Pausa(); });
    QTimer::singleShot(static_cast<int>(Pausa) + 300, [&] {
        f->Graficador().Libro().setCurrentIndex(0);
    });
    QTimer::singleShot(static_cast<int>(Pausa) + 2500, [&] {
        f->Detener();
        f->Graficador().Libro().setCurrentIndex(std::getenv("TABLA") ? 1 : 0);
    });
    QTimer servir;
    QObject::connect(&servir, &QTimer::timeout, [] { InvocadorPrincipal().AtenderPendientes(); });
    servir.start(2);
    return QApplication::exec();
}

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    setlocale(LC_NUMERIC, "C");
    if (argc >= 2 && std::strcmp(argv[1], "--ventana") == 0) {
        if (argc >= 3)
            QApplication::setFont(QFont(QApplication::font().family(), std::atoi(argv[2])));
        if (argc >= 4 && std::strcmp(argv[3], "oscuro") == 0) {
            QPalette oscura;
            oscura.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
            oscura.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
            oscura.setColor(QPalette::AlternateBase, QColor(0x28, 0x28, 0x28));
            oscura.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
            oscura.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
            oscura.setColor(QPalette::Button, QColor(0x38, 0x38, 0x38));
            oscura.setColor(QPalette::ButtonText, QColor(0xE0, 0xE0, 0xE0));
            QApplication::setPalette(oscura);
        }
        return MostrarVentana(1500);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
