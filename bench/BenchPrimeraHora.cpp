// How quickly the program answers a modeller at work: painting a 300-element diagram, checking
// the model after an edit, and opening a project with five result windows. Each must stay well
// under 100 ms so that drawing, dragging and opening show no visible pause.
#include "ApoyoDiagramas.h"
#include "Animador/Componentes/Resultados/UFormGraficador.h"
#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Animador/UManejadorResultadosQt.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/UEditor.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UFormForrester.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UManejadorElementos.h"
#include "Principal/UArranque.h"

#include <QApplication>
#include <QMdiArea>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr double kObjetivoMs = 100;

using apoyo_diagramas::ProyectoVacio;

/// 100 groups of a parameter, a level and the level's inflow, four to a row: 300 elements over
/// about 2,000 by 4,000 pixels.
std::unique_ptr<TDatosProyectoTarvesino> Modelo300()
{
    return apoyo_diagramas::ModeloEnFilas(100, 4);
}

/// Times the measured loop itself, so that its figure can stand beside the target.
class TCronometro {
public:
    TCronometro() : FInicio(std::chrono::steady_clock::now()) {}
    double MsPorVuelta(const benchmark::State& Estado) const
    {
        const std::chrono::duration<double, std::milli> total =
            std::chrono::steady_clock::now() - FInicio;
        return Estado.iterations() > 0 ? total.count() / static_cast<double>(Estado.iterations())
                                       : 0.0;
    }

private:
    std::chrono::steady_clock::time_point FInicio;
};

/// The figure in milliseconds beside the target, the machine's load (a busy machine makes every
/// figure larger) and a word on whether the target is met.
void Informar(benchmark::State& Estado, const TCronometro& Cronometro)
{
    const double ms = Cronometro.MsPorVuelta(Estado);
    Estado.counters["ms"] = ms;
    Estado.counters["objetivo_ms"] = kObjetivoMs;
    double carga[1] = {0};
    if (getloadavg(carga, 1) == 1)
        Estado.counters["carga_media"] = carga[0];
    Estado.SetLabel(ms < kObjetivoMs / 2 ? "bien bajo el objetivo"
                    : ms < kObjetivoMs   ? "bajo el objetivo"
                                         : "SOBRE EL OBJETIVO");
}

}  // namespace

/// The whole diagram painted again into the editor's picture, as after a zoom or a load.
static void PintarDiagrama300(benchmark::State& Estado)
{
    auto p = Modelo300();
    TEditor editor;
    editor.resize(1200, 800);
    editor.SetDatosProyecto(p.get());
    editor.show();
    const TCronometro cronometro;
    for (auto _ : Estado)
        editor.Redibujar();
    Estado.counters["elementos"] = p->ListaElementos()->Count();
    Informar(Estado, cronometro);
}
BENCHMARK(PintarDiagrama300)->Unit(benchmark::kMillisecond);

/// One equation changed through the controller, with the check of the whole model that follows.
static void VerificarTrasEditar300(benchmark::State& Estado)
{
    auto p = Modelo300();
    TManejadorElementos m;
    m.SetDatosProyecto(p.get());
    m.VerificarElementos(true);
    TElemento* tasa = p->ListaElementos()->ElementoConNombre("Tasa50");
    bool par = false;
    const TCronometro cronometro;
    for (auto _ : Estado) {
        par = !par;
        benchmark::DoNotOptimize(m.CambiarPropiedadesElemento(
            tasa, "", par ? "0.02" : "0.01", 1, TModoDefinicion::md_Funcion, nullptr, ""));
    }
    Informar(Estado, cronometro);
}
BENCHMARK(VerificarTrasEditar300)->Unit(benchmark::kMillisecond);

/// The stock-and-flow window and five graph windows read from their stored entries; each pass
/// also frees them again, as closing the project would.
static void AbrirConCincoVentanas(benchmark::State& Estado)
{
    auto origen = Modelo300();
    TDatosEnMemoria modelo;
    if (!origen->GuardarAEspacio(modelo)) {
        Estado.SkipWithError("model not saved");
        return;
    }
    QMdiArea area;
    area.resize(1200, 800);
    TDatosEnMemoria resultados;
    {
        TManejadorResultadosQt qt(area);
        qt.Manejador().SetDatos(origen.get());
        for (int i = 0; i < 5; ++i)
            qt.Manejador().CrearFormGraficador("", "");
        if (!qt.Manejador().GuardarEnEspacio(resultados)) {
            Estado.SkipWithError("windows not saved");
            return;
        }
    }
    const TCronometro cronometro;
    for (auto _ : Estado) {
        auto datos = ProyectoVacio();
        TFormForrester ventana(*datos);
        modelo.SetPosition(0);
        resultados.SetPosition(0);
        TManejadorResultadosQt qt(area);
        qt.Manejador().SetDatos(datos.get());
        if (!ventana.CargarDesdeEspacio(modelo) || !qt.Manejador().CargarDesdeEspacio(resultados) ||
            qt.Manejador().NumVentanas() != 5) {
            Estado.SkipWithError("project not read");
            return;
        }
    }
    Informar(Estado, cronometro);
}
BENCHMARK(AbrirConCincoVentanas)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return apoyo_diagramas::CorrerConVentanas(argc, argv);
}
