// The diagram editor at 300 and at 5,000 elements, at zoom 1 and 2: a repaint, one mouse step
// while a flow is drawn, opening the stock-and-flow window, the memory the canvas holds, and
// building the diagram through its list (also from copies pasted onto one corner). A figure at
// 5,000 elements should stay within 1.5 times its 300-element figure measured in the same run
// (counter "x_300" beside "objetivo_x_300"); a repaint under 16 ms, the canvas under 50 MiB.
#include "ApoyoDiagramas.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UEditor.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UFormForrester.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Principal/UArranque.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <sys/resource.h>
#include <map>
#include <memory>
#include <string>

namespace {

/// Rows of ten groups of three elements and two links (see ModeloEnFilas).
std::unique_ptr<TDatosProyectoTarvesino> Modelo(int Elementos)
{
    return apoyo_diagramas::ModeloEnFilas(Elementos / 3, 10);
}

double Ms(std::chrono::steady_clock::time_point Desde)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Desde)
        .count();
}

/// Bytes the allocator hands out now (the canvas's pictures come from it).
double BytesEnUso()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

/// Figures of the 300-element runs, by measure and zoom, for the ratios of the larger ones.
std::map<std::string, double>& Figuras300()
{
    static std::map<std::string, double> figuras;
    return figuras;
}

/// The figure beside its targets: at most ObjetivoMs (0: none), and at most 1.5 times the
/// 300-element figure of the same measure and zoom; the machine's load beside it.
void Informar(benchmark::State& Estado, const std::string& Medida, double Ms, double ObjetivoMs)
{
    const int elementos = int(Estado.range(0));
    const std::string clave = Medida + "/" + std::to_string(Estado.range(1));
    Estado.counters["ms"] = Ms;
    if (ObjetivoMs > 0)
        Estado.counters["objetivo_ms"] = ObjetivoMs;
    bool bien = ObjetivoMs <= 0 || Ms <= ObjetivoMs;
    if (elementos == 300) {
        Figuras300()[clave] = Ms;
    } else if (auto f = Figuras300().find(clave); f != Figuras300().end() && f->second > 0) {
        Estado.counters["x_300"] = Ms / f->second;
        Estado.counters["objetivo_x_300"] = 1.5;
        bien = bien && Ms / f->second <= 1.5;
    }
    double carga[1] = {0};
    if (getloadavg(carga, 1) == 1)
        Estado.counters["carga_media"] = carga[0];
    Estado.SetLabel(bien ? "bajo el objetivo" : "SOBRE EL OBJETIVO");
}

/// An editor of 1200 x 800 over the model at the zoom, shown and painted once.
struct TEditorMostrado {
    TEditorMostrado(TDatosProyectoTarvesino& Datos, float Zoom)
    {
        Editor.resize(1200, 800);
        Editor.SetDatosProyecto(&Datos);
        Editor.SetZoomValor(Zoom);
        Editor.show();
        QCoreApplication::processEvents();
    }
    TEditor Editor;
};

float Zoom(const benchmark::State& Estado)
{
    return float(Estado.range(1)) / 10;
}

void Argumentos(benchmark::internal::Benchmark* B)
{
    for (int zoom : {10, 20})
        for (int elementos : {300, 5000})
            B->Args({elementos, zoom});
    B->Unit(benchmark::kMillisecond);
}

}  // namespace

/// The diagram painted again and shown, as after any change.
static void Repintar(benchmark::State& Estado)
{
    auto p = Modelo(int(Estado.range(0)));
    TEditorMostrado e(*p, Zoom(Estado));
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : Estado) {
        e.Editor.Redibujar();
        QCoreApplication::processEvents();
    }
    Informar(Estado, "repintar", Ms(inicio) / double(Estado.iterations()), 16);
}
BENCHMARK(Repintar)->Apply(Argumentos);

/// One mouse step while a flow is drawn from empty space: the diagram and the flow shown again.
static void PasoArrastre(benchmark::State& Estado)
{
    auto p = Modelo(int(Estado.range(0)));
    TEditorMostrado e(*p, Zoom(Estado));
    QWidget& lienzo = *e.Editor.Lienzo();
    e.Editor.SetElementoSeleccionado(TTipoElemento::Flujo);
    auto enviar = [&](QEvent::Type Tipo, QPoint Punto) {
        const Qt::MouseButtons botones =
            Tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent evento(Tipo, Punto, lienzo.mapToGlobal(Punto), Qt::LeftButton, botones,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(&lienzo, &evento);
    };
    // Between the first two rows of groups, where nothing lies.
    const int y = int(140 * Zoom(Estado));
    enviar(QEvent::MouseButtonPress, {20, y});
    int paso = 0;
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : Estado) {
        enviar(QEvent::MouseMove, {300 + (paso++ % 2) * 40, y});
        QCoreApplication::processEvents();
    }
    const double ms = Ms(inicio) / double(Estado.iterations());
    enviar(QEvent::MouseButtonRelease, {300, y});
    Informar(Estado, "arrastre", ms, 16);
}
BENCHMARK(PasoArrastre)->Apply(Argumentos);

/// The stock-and-flow window over a model already read: made, shown, painted, closed.
static void AbrirVentana(benchmark::State& Estado)
{
    auto p = Modelo(int(Estado.range(0)));
    // Memory the allocator gave back to the system and takes again costs a page fault per
    // page: on a virtual machine that can be most of an opening (see "fallos_pagina").
    struct rusage antes {};
    getrusage(RUSAGE_SELF, &antes);
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : Estado) {
        TFormForrester ventana(*p);
        ventana.Ventana()->resize(1200, 800);
        ventana.Editor()->SetZoomValor(Zoom(Estado));
        ventana.Ventana()->show();
        QCoreApplication::processEvents();
    }
    Informar(Estado, "abrir", Ms(inicio) / double(Estado.iterations()), 0);
    struct rusage despues {};
    getrusage(RUSAGE_SELF, &despues);
    Estado.counters["fallos_pagina"] =
        double(despues.ru_minflt - antes.ru_minflt) / double(Estado.iterations());
}
BENCHMARK(AbrirVentana)->Apply(Argumentos);

/// What a shown and painted editor holds beyond the model, in MiB (target: under 50).
static void MemoriaLienzo(benchmark::State& Estado)
{
    auto p = Modelo(int(Estado.range(0)));
    double mib = 0;
    for (auto _ : Estado) {
        malloc_trim(0);
        const double antes = BytesEnUso();
        {
            TEditorMostrado e(*p, Zoom(Estado));
            e.Editor.Redibujar();
            QCoreApplication::processEvents();
            mib = (BytesEnUso() - antes) / (1024.0 * 1024.0);
        }
    }
    Estado.counters["MiB"] = mib;
    Estado.counters["objetivo_MiB"] = 50;
    double carga[1] = {0};
    if (getloadavg(carga, 1) == 1)
        Estado.counters["carga_media"] = carga[0];
    Estado.SetLabel(mib < 50 ? "bajo el objetivo" : "SOBRE EL OBJETIVO");
}
BENCHMARK(MemoriaLienzo)->Apply(Argumentos)->Iterations(1);

namespace {

/// A building's figure per element, and at 5,000 elements its ratio to the 300-element figure
/// of the same run (Base keeps it) beside the target 1.3: linear.
void InformarPorElemento(benchmark::State& Estado, double Ms, double& Base)
{
    const int elementos = int(Estado.range(0));
    const double porElemento = Ms / elementos;
    Estado.counters["ms"] = Ms;
    Estado.counters["us_por_elemento"] = porElemento * 1000;
    bool bien = true;
    if (elementos == 300) {
        Base = porElemento;
    } else if (Base > 0) {
        Estado.counters["x_300_por_elemento"] = porElemento / Base;
        Estado.counters["objetivo_x_300_por_elemento"] = 1.3;
        bien = porElemento / Base <= 1.3;
    }
    double carga[1] = {0};
    if (getloadavg(carga, 1) == 1)
        Estado.counters["carga_media"] = carga[0];
    Estado.SetLabel(bien ? "bajo el objetivo" : "SOBRE EL OBJETIVO");
}

}  // namespace

/// The diagram built one element and link at a time through its lists; the figure per element
/// at 5,000 against 300 (counter "x_300_por_elemento", target 1.3: linear).
static void ConstruirPorLista(benchmark::State& Estado)
{
    const int elementos = int(Estado.range(0));
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : Estado)
        benchmark::DoNotOptimize(Modelo(elementos));
    static double base = 0;
    InformarPorElemento(Estado, Ms(inicio) / double(Estado.iterations()), base);
}
BENCHMARK(ConstruirPorLista)->Args({300, 10})->Args({5000, 10})->Unit(benchmark::kMillisecond);

/// Copies of one parameter pasted again and again: each comes with the same name and the same
/// corner, so each is renamed and set aside past the earlier ones (target 1.3 as above).
static void CopiasEnUnaEsquina(benchmark::State& Estado)
{
    const int elementos = int(Estado.range(0));
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : Estado) {
        auto p = apoyo_diagramas::ProyectoVacio();
        for (int i = 0; i < elementos; ++i) {
            auto par = CrearElementoDiagrama(TTipoElemento::Parametro, 100, 100, "Tasa");
            par->SetDefinicion("0.01");
            p->ListaElementos()->Add(par.release());
        }
        benchmark::DoNotOptimize(p);
    }
    static double base = 0;
    InformarPorElemento(Estado, Ms(inicio) / double(Estado.iterations()), base);
}
BENCHMARK(CopiasEnUnaEsquina)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return apoyo_diagramas::CorrerConVentanas(argc, argv);
}
