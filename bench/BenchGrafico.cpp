// The chart's speed: full renders of many points, live appending with throttled repaints, bytes
// per point. With "--ventana 2d|3d" it shows a sample chart instead (for looking at it).
#include "Animador/Componentes/Grafica/UChart.h"
#include "Animador/Componentes/Grafica/USuperficie3D.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

// Bytes asked of operator new while counting is on.
static std::atomic<bool> gContando{false};
// Adds up requests and never subtracts what is freed, so the buffers a growing container leaves
// behind count too: one doubling from 1 to 524,288 items would add 1,048,575 items. Reset it
// before each measurement.
static std::atomic<size_t> gBytes{0};

// Replaces the global operator for the whole program, so allocations inside the chart are seen as
// well. Memory taken straight from malloc is not counted.
void* operator new(size_t n)
{
    if (gContando.load(std::memory_order_relaxed))
        gBytes += n;
    // malloc(0) may return null, which would look like a failure here; asking for one byte avoids
    // it.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array is counted once.
void* operator new[](size_t n)
{
    return operator new(n);
}
// The memory comes from malloc, so this and the three other forms below must all release it with
// free.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

// Indexed by series number, 0 to 2; a fourth series would need a fourth colour.
static const QColor kColores[] = {Qt::red, Qt::blue, QColor(0x80, 0, 0x80)};

/// Three series of N points each: a slow wave, a noisy wave and a trajectory that goes back
/// along X now and then.
static void Llenar(TChart& Chart, size_t N, bool ConZ)
{
    Chart.QuitarSeries();
    for (int s = 0; s < 3; ++s) {
        TSerieChart* serie = Chart.AgregarSerie(ConZ);
        // A copy: the changes take effect only when SetAspecto hands it back. Preparar treats the
        // chart and its axes the same way.
        TAspectoSerie a = serie->Aspecto();
        a.Titulo = QString("Serie %1").arg(s + 1);
        a.Color = kColores[s];
        serie->SetAspecto(a);
        uint32_t semilla = 12345u + s;
        for (size_t i = 0; i < N; ++i) {
            // A linear congruential generator that relies on 32-bit unsigned wrap-around. The
            // fixed seed per series makes the data identical in every run.
            semilla = semilla * 1664525u + 1013904223u;
            const double t = static_cast<double>(i) / N * 100;
            // The top 24 bits scaled to between -0.5 and just under 0.5, which moves the second
            // series by up to 5 units.
            const double ruido = (semilla >> 8) / double(1 << 24) - 0.5;
            double y = 50 + 40 * std::sin(t / (5 + 3 * s)) + (s == 1 ? 10 * ruido : 0);
            // The slope of the third series' X is 1 + 6cos(2t), which drops to -5, so the curve
            // turns back at regular intervals.
            double x = s == 2 ? t + 3 * std::sin(t * 2) : t;
            serie->Agregar(x, y, ConZ ? t * 0.5 + 10 * s : 0);
        }
    }
}

// Applies the shared titles, grid and margins; Tres switches the 3D view and the depth axis
// together.
static void Preparar(TChart& Chart, bool Tres)
{
    TAspectoChart a = Chart.Aspecto();
    a.Titulo = QString::fromUtf8("Gráfica");
    a.Pie = "Tiempo";
    a.Vista3D = Tres;
    a.Porcentaje3D = 30;
    Chart.SetAspecto(a);
    TEjeChart y = Chart.Eje(TTipoEje::Izquierdo);
    y.Titulo = QString::fromUtf8("Título del Eje Y");
    y.VerCuadricula = true;
    Chart.SetEje(TTipoEje::Izquierdo, y);
    TEjeChart x = Chart.Eje(TTipoEje::Inferior);
    x.VerCuadricula = true;
    x.DesplazamientoMinimo = x.DesplazamientoMaximo = 10;
    Chart.SetEje(TTipoEje::Inferior, x);
    TEjeChart z = Chart.Eje(TTipoEje::Profundidad);
    z.Visible = Tres;
    z.Titulo = QString::fromUtf8("Título del Eje Z");
    Chart.SetEje(TTipoEje::Profundidad, z);
}

// Chart, data and image are prepared once, and only painting is timed. N is per series, so 3N
// points are drawn each time. The chart is never shown: it renders straight into the image.
static void Render(benchmark::State& Estado, size_t N, bool Tres, double ObjetivoMs)
{
    TChart chart;
    chart.resize(1000, 700);
    Preparar(chart, Tres);
    Llenar(chart, N, Tres);
    QImage imagen(1000, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : Estado) {
        QPainter p(&imagen);
        chart.render(p, QRectF(0, 0, 1000, 700));
    }
    Estado.counters["objetivo_ms"] = ObjetivoMs;
}

static void BM_Render2D_3x100000(benchmark::State& s)
{
    Render(s, 100000, false, 30);
}
static void BM_Render3D_3x100000(benchmark::State& s)
{
    Render(s, 100000, true, 40);
}
static void BM_Render2D_3x500000(benchmark::State& s)
{
    Render(s, 500000, false, 80);
}
static void BM_Render3D_3x500000(benchmark::State& s)
{
    Render(s, 500000, true, 80);
}
BENCHMARK(BM_Render2D_3x100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render3D_3x100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render2D_3x500000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render3D_3x500000)->Unit(benchmark::kMillisecond);

/// A run thread appends 100,000 recorded points to three series, one blocking call per point,
/// while the window repaints itself; the figure is the time until the last point is on screen.
/// The longest pause of a 5 ms timer on the main thread tells whether the window stayed live.
static void BM_EnVivo_3x100000(benchmark::State& Estado)
{
    for (auto _ : Estado) {
        TChart chart;
        chart.resize(1000, 700);
        Preparar(chart, false);
        std::vector<TSerieChart*> series;
        for (int s = 0; s < 3; ++s)
            series.push_back(chart.AgregarSerie());
        chart.show();
        QCoreApplication::processEvents();
        // Taken after the window's first events, so the initial paints stay out of the
        // "repintados" figure.
        const long long antes = chart.Repintados();
        std::atomic<bool> fin{false};
        QElapsedTimer reloj;
        reloj.start();
        // The thread captures locals by reference, so it must be joined before this iteration's
        // scope ends.
        std::thread corrida([&] {
            for (int i = 0; i < 100000; ++i) {
                const double t = i * 0.01;
                for (int s = 0; s < 3; ++s)
                    series[s]->Agregar(t, std::sin(t / (3 + s)) * (s + 1));
            }
            fin = true;
        });
        qint64 pausaMayor = 0;
        QElapsedTimer latido;
        latido.start();
        QTimer tic;
        // restart() returns the milliseconds since the previous tick. The handler runs on the main
        // thread, inside processEvents, so a paint that takes 40 ms shows up as a gap of about 40
        // and pausaMayor needs no lock.
        QObject::connect(&tic, &QTimer::timeout,
                         [&] { pausaMayor = std::max(pausaMayor, latido.restart()); });
        tic.start(5);
        // Events must keep running while the points arrive; going straight to join() would stop
        // both the repaints and the timer.
        while (!fin)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        corrida.join();
        // The last points reach the screen with the next throttled paint (asked for here in
        // case the last paint began after the last point).
        const long long hechos = chart.Repintados();
        // The count is read before asking, so the loop below ends only on a paint made after every
        // point was in.
        chart.SolicitarRepintado();
        while (chart.Repintados() == hechos)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double ms = reloj.nsecsElapsed() / 1e6;
        // UseManualTime takes the duration from here, in seconds; building the chart is left out.
        // The counters are overwritten each time, so they show the last of the three iterations.
        Estado.SetIterationTime(ms / 1000);
        Estado.counters["total_ms"] = ms;
        Estado.counters["objetivo_ms"] = 5000;
        Estado.counters["repintados"] = static_cast<double>(chart.Repintados() - antes);
        Estado.counters["pausa_mayor_ms"] = static_cast<double>(pausaMayor);
    }
}
BENCHMARK(BM_EnVivo_3x100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

static void BM_BytesPorPunto(benchmark::State& Estado)
{
    for (auto _ : Estado) {
        TChart chart;
        TSerieChart* s2 = chart.AgregarSerie(false);
        TSerieChart* s3 = chart.AgregarSerie(true);
        // Both series already exist, so only the cost of appending is counted. The 2D figure is
        // saved in dosD before the total is reset for the 3D one.
        gBytes = 0;
        gContando = true;
        for (int i = 0; i < 500000; ++i)
            s2->Agregar(i, i * 0.5);
        gContando = false;
        const double dosD = gBytes / 500000.0;
        gBytes = 0;
        gContando = true;
        for (int i = 0; i < 500000; ++i)
            s3->Agregar(i, i * 0.5, i * 0.25);
        gContando = false;
        Estado.counters["bytes_por_punto_2D"] = dosD;
        Estado.counters["bytes_por_punto_3D"] = gBytes / 500000.0;
        Estado.counters["objetivo"] = 40;
    }
}
BENCHMARK(BM_BytesPorPunto)->Iterations(1);

static int VentanaSuperficie()
{
    TSuperficie3D s;
    s.resize(700, 500);
    s.Redimensionar(30, 30);
    s.SetRango(TEjeSuperficie::X, 0, 100);
    s.SetRango(TEjeSuperficie::Y, -10, 10);
    // Starts inverted so that the first cell sets both limits. The Z range and the colour scale
    // can be fixed only after all 900 cells have been computed, and the cell indices start at 1.
    double bajo = 1e9, alto = -1e9;
    for (int i = 1; i <= 30; ++i) {
        for (int j = 1; j <= 30; ++j) {
            const double v = 50 + 40 * std::sin(i / 5.0) * std::cos(j / 7.0);
            bajo = std::min(bajo, v);
            alto = std::max(alto, v);
            s.FijarCelda(i, j, v);
        }
    }
    s.SetRango(TEjeSuperficie::Z, bajo, alto);
    s.SetEscalaColor(bajo, alto);
    s.show();
    return QApplication::exec();
}

// "superficie" opens the surface and "3d" the 3D chart; any other word gives the 2D chart. It
// returns when the event loop ends, so the local chart lives as long as its window.
static int Ventana(const char* Modo)
{
    if (std::strcmp(Modo, "superficie") == 0)
        return VentanaSuperficie();
    const bool tres = std::strcmp(Modo, "3d") == 0;
    TChart chart;
    chart.resize(900, 600);
    chart.setWindowTitle("Chart");
    Preparar(chart, tres);
    for (int s = 0; s < 3; ++s) {
        TSerieChart* serie = chart.AgregarSerie(tres);
        TAspectoSerie a = serie->Aspecto();
        a.Titulo = QString::fromUtf8(s == 0   ? "Población"
                                     : s == 1 ? "Nacimientos por año"
                                              : "Muertes");
        a.Color = kColores[s];
        a.Grosor = 2;
        a.VerPuntero = true;
        // Gives the three series the enumerators with values 0, 3 and 6, to show clearly different
        // pointers.
        a.Estilo = static_cast<TEstiloPuntero>(s * 3);
        a.Puntero3D = tres;
        a.LadosOscuros = true;
        a.VerMarcas = s == 0;
        a.ColorMarcas = QColor(0xFF, 0xFF, 0xC0);
        serie->SetAspecto(a);
        for (int i = 0; i <= 20; ++i) {
            const double t = i * 5;
            serie->Agregar(t, 50 + 40 * std::sin(t / (15 + 5 * s) + s), t);
        }
    }
    chart.show();
    return QApplication::exec();
}

int main(int argc, char** argv)
{
    // The arguments go by position: mode, font size, "oscuro", as in "--ventana 3d 14 oscuro". The
    // dark palette therefore needs a size before it.
    if (argc >= 3 && std::strcmp(argv[1], "--ventana") == 0) {
        QApplication aplicacion(argc, argv);
        if (argc >= 4)
            QApplication::setFont(QFont(QApplication::font().family(), std::atoi(argv[3])));
        if (argc >= 5 && std::strcmp(argv[4], "oscuro") == 0) {
            QPalette oscura;
            oscura.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
            oscura.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
            oscura.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
            oscura.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
            QApplication::setPalette(oscura);
        }
        return Ventana(argv[2]);
    }
    // Must come before QApplication is constructed, which is when Qt picks its platform. A value
    // already set in the environment is kept, so the benchmarks can also run on a real screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The charts are widgets and need this object alive while the benchmarks run. It also removes
    // Qt's own options from argv before the benchmark library reads the rest.
    QApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
