// How quickly the program answers in a modeller's second hour, through the real main window:
// opening each shipped example, switching its designed window between design and run,
// opening the fuzzy-system editor on its fuzzy element, and bringing up the influence window
// with a causal diagram. Each must stay well under 100 ms so that none shows a visible pause.
#include "ApoyoDiagramas.h"
#include "Animador/UManejadorResultados.h"
#include "Animador/UManejadorResultadosProyecto.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementosDinamicos.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UFormForrester.h"
#include "Editor/UPropiedadesGraficas.h"
#include "Fis/UFormContenedorEditorFis.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UFormInfluencias.h"
#include "Influencias/ULineaInfluencia.h"
#include "Principal/UArranque.h"
#include "Principal/UManejadorProyectos.h"
#include "Principal/UPrincipal.h"
#include "Principal/UProyecto.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kObjetivoMs = 100;
const char* const kEjemplos[] = {"depredador_presa.trm", "cadena_suministro.trm",
                                 "control_difuso.trm", "poblacion_causal.trm"};

/// The main window as the program makes it, its settings in a folder of its own, and the
/// shipped examples copied there.
class TPrograma {
public:
    TPrograma()
        : FVentana(FFabrica, nullptr, QDir(FCarpeta.path()).filePath("menus.ini"))
    {
        FFabrica.SetAreaResultados(FVentana.AreaHijas());
        FVentana.resize(1200, 850);
        FVentana.show();
        for (const char* e : kEjemplos)
            std::filesystem::copy_file(std::filesystem::path(TARVESINO_EJEMPLOS) / e, Ruta(e));
    }
    std::filesystem::path Ruta(const char* Archivo) const
    {
        return std::filesystem::path(FCarpeta.path().toStdString()) / Archivo;
    }
    /// Opens the example and shows it; false when it did not open.
    bool Abrir(const char* Archivo)
    {
        FVentana.AbrirArchivo(Ruta(Archivo));
        QApplication::processEvents();
        return FVentana.Tarvesino().CuantosProyectos() == 1;
    }
    void Cerrar()
    {
        FVentana.Accion("Cerrar1")->trigger();
        QApplication::processEvents();
    }
    TFormPrincipal& Ventana() { return FVentana; }
    TProyecto& Proyecto() { return *FVentana.Tarvesino().ProyectoActivo(); }

private:
    QTemporaryDir FCarpeta;
    TFabricaVentanas FFabrica;
    TFormPrincipal FVentana;
};

/// The figure in milliseconds beside the target, the machine's load (a busy machine makes every
/// figure larger) and a word on whether the target is met.
void Informar(benchmark::State& Estado, double TotalMs, const std::string& Que = {})
{
    const double ms = Estado.iterations() > 0 ? TotalMs / double(Estado.iterations()) : 0.0;
    Estado.counters["ms"] = ms;
    Estado.counters["objetivo_ms"] = kObjetivoMs;
    double carga[1] = {0};
    if (getloadavg(carga, 1) == 1)
        Estado.counters["carga_media"] = carga[0];
    Estado.SetLabel((Que.empty() ? "" : Que + ": ") +
                    (ms < kObjetivoMs / 2 ? "bien bajo el objetivo"
                     : ms < kObjetivoMs   ? "bajo el objetivo"
                                          : "SOBRE EL OBJETIVO"));
}

/// Times one pass of what the user waits for; the rest of the loop is not counted.
template <class F>
double Medir(benchmark::State& Estado, F Paso)
{
    const auto inicio = std::chrono::steady_clock::now();
    Paso();
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - inicio;
    Estado.SetIterationTime(d.count());
    return d.count() * 1000;
}

TManejadorResultados* Resultados(TProyecto& P)
{
    auto* r = dynamic_cast<TManejadorResultadosProyecto*>(P.ManejadorResultados());
    return r ? &r->Manejador() : nullptr;
}

/// A causal diagram of Nodos elements in a ring of loops, each linked to the next two with
/// alternating signs, with a clone and a loop marker every tenth element.
void DibujarDiagrama(TDatosProyectoInfluencia& Datos, int Nodos)
{
    auto centro = [](TElemento* E) {
        const TRectangulo& r = ObtenerVariablesGraficas(E)->Rct;
        return TPunto{r.Left + r.Right / 2, r.Top + r.Bottom / 2};
    };
    TListaElementosInfluencia& l = *Datos.ListaElementosI();
    std::vector<TElemento*> nodos;
    for (int i = 0; i < Nodos; ++i) {
        auto* e = new TElementoInfluencia(60 + (i % 8) * 150, 60 + (i / 8) * 120,
                                          "Factor_" + std::to_string(i));
        l.Add(e);
        nodos.push_back(e);
        if (i % 10 == 0) {
            l.Add(new TClonInfluencia(130 + (i % 8) * 150, 110 + (i / 8) * 120, e));
            l.Add(new TCicloInfluencia(100 + (i % 8) * 150, 90 + (i / 8) * 120,
                                       "Ciclo_" + std::to_string(i / 10 + 1)));
        }
    }
    for (int i = 0; i < Nodos; ++i)
        for (int salto : {1, 2}) {
            TElemento* o = nodos[size_t(i)];
            TElemento* d = nodos[size_t((i + salto) % Nodos)];
            auto* linea = new TLineaInfluencia(o, centro(o), "");
            linea->SetDestino(d, centro(d));
            linea->SetTipoInfluencia(salto == 1 ? TTipoInfluencia::tiPositiva
                                                : TTipoInfluencia::tiNegativa);
            Datos.ListaLineaInfluencia()->Add(linea);
            linea->CalcDraw();
        }
}

}  // namespace

/// An example opened from its file until the main window has shown it: the model, its
/// diagram and every results window it stored.
static void AbrirEjemplo(benchmark::State& Estado)
{
    const char* archivo = kEjemplos[Estado.range(0)];
    TPrograma programa;
    double total = 0;
    for (auto _ : Estado) {
        bool abierto = false;
        total += Medir(Estado, [&] { abierto = programa.Abrir(archivo); });
        if (!abierto) {
            Estado.SkipWithError("example not opened");
            return;
        }
        programa.Cerrar();
    }
    Informar(Estado, total, archivo);
}
BENCHMARK(AbrirEjemplo)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The designed window of the fuzzy-controller example switched between design and run, as
/// the "Animadores" window's buttons do, until it is shown again.
static void CambiarDisenoEjecucion(benchmark::State& Estado)
{
    TPrograma programa;
    if (!programa.Abrir("control_difuso.trm")) {
        Estado.SkipWithError("example not opened");
        return;
    }
    TManejadorResultados* m = Resultados(programa.Proyecto());
    std::string tablero;
    for (int i = 0; m && i < m->NumVentanas(); ++i)
        if (m->Ventana(i)->Disenable())
            tablero = m->Ventana(i)->Nombre();
    if (tablero.empty()) {
        Estado.SkipWithError("no designed window");
        return;
    }
    bool diseno = false;
    double total = 0;
    for (auto _ : Estado) {
        diseno = !diseno;
        total += Medir(Estado, [&] {
            if (diseno)
                m->MostrarFormAnimEnEstadoDiseno(tablero);
            else
                m->MostrarFormAnimEnEstadoEjecucion(tablero);
            QApplication::processEvents();
        });
    }
    Informar(Estado, total);
}
BENCHMARK(CambiarDisenoEjecucion)->UseManualTime()->Unit(benchmark::kMillisecond);

/// "ESTABLECER FIS" opened on the fuzzy element of the example (two inputs, one output, nine
/// rules) until it is shown, with the snapshot the element dialog takes first.
static void AbrirEditorFis(benchmark::State& Estado)
{
    TPrograma programa;
    if (!programa.Abrir("control_difuso.trm")) {
        Estado.SkipWithError("example not opened");
        return;
    }
    auto* control = dynamic_cast<TFisDinamico*>(
        programa.Proyecto().DatosProyecto().ListaElementos()->ElementoConNombre("Control"));
    if (!control || !control->ComponenteFIS()) {
        Estado.SkipWithError("no fuzzy element");
        return;
    }
    double total = 0;
    for (auto _ : Estado) {
        std::unique_ptr<TFormContenedorEditorFis> editor;
        total += Medir(Estado, [&] {
            (void)control->CrearPropiedadesAnteriores();
            editor = std::make_unique<TFormContenedorEditorFis>(&programa.Ventana());
            editor->SetComponenteFis(control->ComponenteFIS());
            editor->show();
            QApplication::processEvents();
        });
        editor->reject();
        editor.reset();
        (void)control->CargarPropiedadesAnteriores();
    }
    Informar(Estado, total);
}
BENCHMARK(AbrirEditorFis)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The stored diagram of a causal diagram of 40 factors with 80 signed links, clones and loop
/// markers.
std::vector<uint8_t> DiagramaGuardado()
{
    auto datos = CrearDatosProyectoInfluencia();
    DibujarDiagrama(*datos, 40);
    TDatosEnMemoria s;
    if (!datos->GuardarAEspacioSoloInfluencias(s))
        return {};
    return s.Datos();
}

/// The influence window made for a project whose file holds that diagram, read and shown, as
/// opening the project makes it.
static void AbrirInfluencias(benchmark::State& Estado)
{
    const std::vector<uint8_t> diagrama = DiagramaGuardado();
    if (diagrama.empty()) {
        Estado.SkipWithError("diagram not stored");
        return;
    }
    double total = 0;
    for (auto _ : Estado) {
        std::unique_ptr<TDatosProyectoInfluencia> datos;
        std::unique_ptr<TFormInfluencias> ventana;
        bool leido = false;
        total += Medir(Estado, [&] {
            datos = CrearDatosProyectoInfluencia();
            ventana = std::make_unique<TFormInfluencias>(datos.get());
            TDatosEnMemoria s;
            s.EscribirPuntero(diagrama.data(), int64_t(diagrama.size()));
            s.SetPosition(0);
            leido = ventana->CargarDesdeEspacio(s);
            ventana->Ventana()->resize(1000, 700);
            ventana->Ventana()->show();
            QApplication::processEvents();
        });
        if (!leido) {
            Estado.SkipWithError("diagram not read");
            return;
        }
        ventana.reset();
        datos.reset();
        QApplication::processEvents();
    }
    Informar(Estado, total);
}
BENCHMARK(AbrirInfluencias)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The influence window of an open project holding that diagram brought to the front and
/// painted, as the window menu does.
static void ActivarInfluencias(benchmark::State& Estado)
{
    TPrograma programa;
    const std::vector<uint8_t> diagrama = DiagramaGuardado();
    if (diagrama.empty() || !programa.Abrir("depredador_presa.trm")) {
        Estado.SkipWithError("example not opened");
        return;
    }
    IVentanaInfluencias* influencias = programa.Proyecto().Influencias();
    TDatosEnMemoria s;
    s.EscribirPuntero(diagrama.data(), int64_t(diagrama.size()));
    s.SetPosition(0);
    if (!influencias || !influencias->CargarDesdeEspacio(s)) {
        Estado.SkipWithError("diagram not read");
        return;
    }
    QWidget* forrester = programa.Proyecto().Forrester()->Ventana();
    double total = 0;
    for (auto _ : Estado) {
        total += Medir(Estado, [&] {
            programa.Ventana().Activar(influencias->Ventana());
            QApplication::processEvents();
        });
        programa.Ventana().Activar(forrester);
        QApplication::processEvents();
    }
    Informar(Estado, total);
}
BENCHMARK(ActivarInfluencias)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return apoyo_diagramas::CorrerConVentanas(argc, argv, true);
}
