// The sensitivity windows during real runs of chain_1000 (1,000 levels in a ring, each drained
// into the next by a flow read from an auxiliary, level times the parameter TASA, and one
// auxiliary summing the levels: 3,002 elements), Euler, DT 1, every step recorded, each figure
// beside its target:
//
//   Escenarios10  ten scenario runs (TASA from 0.050 to 0.059) drawn live into one graph and
//                 one table, against one plain run of the same model without a window: at most
//                 2.5 times on 8 cores; and the longest the main thread went without serving
//                 its queue and its window while the runs fed it: under 100 ms
//   Parametros21  the 21 runs of a parameter analysis drawn live into the parameter window,
//                 against the same 21 runs together without a window: at most 1.5 times
//
// Run it on a quiet machine: the ratios cannot beat the cores the scheduler grants; the load
// average is printed beside them.
#include "ApoyoModelos.h"
#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Motor/UCondicionesAnimador.h"
#include "Sensibilidad/Parametros/UMotorParametros.h"
#include "Sensibilidad/UAnimadorSensibilidad.h"
#include "Sensibilidad/UFormGraficadorSensibilidad.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace apoyo_bench;

constexpr int kNiveles = 1000;
constexpr int kPasos = 2000;
constexpr int kEscenarios = 10;
constexpr int kParametros = TMotorParametros::kIDMaximo + 1;

/// chain_1000 with ten scenarios giving TASA 0.050, 0.051, ... 0.059.
class TCadena : public TAnillo {
public:
    TCadena() : TAnillo(kNiveles, {})
    {
        TElemento* tasa = nullptr;
        for (int i = 0; i < Datos.ListaElementos()->Count(); ++i)
            if (Datos.ListaElementos()->Get(i)->Identificador() == "TASA")
                tasa = Datos.ListaElementos()->Get(i);
        for (int k = 0; k < kEscenarios; ++k) {
            auto e = std::make_unique<TEscenario>(Nombre("TASA_", k));
            auto item = std::make_unique<TItemEsc>(tasa);
            item->SetContenido("0.05+" + std::to_string(k) + "*0.001");
            e->Add(std::move(item));
            Escenarios.push_back(e.get());
            Datos.ListaEscenarios()->Add(std::move(e));
        }
    }
    std::vector<TEscenario*> Escenarios;
};

void Condiciones(TCondiciones& C)
{
    C.SetTiempoInicial(0);
    C.SetPaso(1);
    C.SetTiempoFinal(kPasos - 1);
    C.SetPasoGrabacion(1);
    C.SetTiempoInicialGrabacion(0);
}

std::unique_ptr<TListaPropiedadesSerie> Series(const std::vector<std::string>& Titulos)
{
    auto l = std::make_unique<TListaPropiedadesSerie>();
    for (size_t i = 0; i < Titulos.size(); ++i) {
        auto p = std::make_unique<TPropiedadesSerieEscenarios>();
        p->SetNombreVariable("N0");
        p->SetTitulo(Titulos[i]);
        p->SetColor(TListaPropiedadesSerie::ColorPaleta(static_cast<int>(i)));
        l->Add(std::move(p));
    }
    return l;
}

/// Serves the queue and the window until the window's runs stopped; the longest the main thread
/// spent away from its loop, in seconds.
double Servir(TFormGraficadorSensibilidad& F)
{
    double mayor = 0;
    while (F.EstadoSimulacion() != 3) {
        const auto inicio = apoyo_bench::TReloj::now();
        InvocadorPrincipal().EsperarAtendiendo([&F] { return F.EstadoSimulacion() == 3; },
                                               std::chrono::milliseconds(2));
        QCoreApplication::processEvents();
        mayor = std::max(mayor, Segundos(inicio));
    }
    InvocadorPrincipal().AtenderPendientes();
    QCoreApplication::processEvents();
    return mayor;
}

/// The window of a kind, shown, with the conditions and the model given.
template <class TVentana> std::unique_ptr<TVentana> Ventana(TCadena& Modelo)
{
    auto f = std::make_unique<TVentana>();
    f->resize(900, 600);
    TCondicionesAnimador par;
    par.Asignar(*f->Condiciones());
    Condiciones(par.CondicionesSimulacion());
    par.CondicionesAnimacion().SetVelocidad(10);
    f->SetCondiciones(par);
    f->SetDatos(&Modelo.Datos);
    f->show();
    QCoreApplication::processEvents();
    return f;
}

double CargaMedia()
{
    double carga[1] = {0};
    return getloadavg(carga, 1) == 1 ? carga[0] : -1;
}

void Escenarios10(benchmark::State& Estado)
{
    TCadena modelo;
    for (auto _ : Estado) {
        double simple = 1e300, ventana = 1e300, pausa = 0;
        for (int vez = 0; vez < 3; ++vez) { // the best of three each way
            TMotorTarvesino m;
            Condiciones(m.CondicionesIniciales());
            m.SetDatosProyecto(&modelo.Datos);
            const auto inicio = apoyo_bench::TReloj::now();
            m.Iniciar();
            EsperarParado(m);
            simple = std::min(simple, Segundos(inicio));

            auto f = Ventana<TFormGraficadorEscenarios>(modelo);
            auto& vista = dynamic_cast<TVistaSensibilidad&>(*f->Graficador().Vista(0));
            std::vector<std::string> titulos;
            for (TEscenario* e : modelo.Escenarios)
                titulos.push_back(e->Nombre());
            vista.TomarTrayectorias(Series(titulos), "T", "T", false);
            vista.SetEscenariosSeleccionados(modelo.Escenarios);
            const auto arranque = apoyo_bench::TReloj::now();
            f->Iniciar();
            const double mayor = Servir(*f);
            const double s = Segundos(arranque);
            if (s < ventana) {
                ventana = s;
                pausa = mayor;
            }
            if (vista.Tabla().Celdas().Filas() != kPasos + 1) {
                Estado.SkipWithError("la tabla no recibio todos los puntos");
                return;
            }
        }
        Estado.counters["simple_s"] = simple;
        Estado.counters["ventana_s"] = ventana;
        Estado.counters["ventana_sobre_simple"] = ventana / simple;
        Estado.counters["meta_ventana_sobre_simple"] = 2.5;
        Estado.counters["mayor_pausa_ms"] = pausa * 1000;
        Estado.counters["meta_mayor_pausa_ms"] = 100;
        Estado.counters["nucleos"] = std::thread::hardware_concurrency();
        Estado.counters["carga_media"] = CargaMedia();
    }
}
BENCHMARK(Escenarios10)->Unit(benchmark::kMillisecond)->Iterations(1);

TDatosDeParametros Ajustes()
{
    TDatosDeParametros d;
    d.NumeroIteraciones = kParametros;
    d.PosicionVector = 1;
    d.ParametrosAnalizados = "TASA";
    d.VariableAnalizada = "N0";
    d.VariacionPorParametro = 0.001;
    d.TipoCriterio = kCriterioIteraciones;
    return d;
}

/// The 21 runs together, without a window: the engines given the model side by side, then
/// started together.
double SinVentana(TCadena& Modelo)
{
    std::vector<std::unique_ptr<TMotorParametros>> motores;
    std::vector<TMotorSensibilidad*> todos;
    const auto inicio = apoyo_bench::TReloj::now();
    for (int32_t id = 0; id < kParametros; ++id) {
        motores.push_back(std::make_unique<TMotorParametros>());
        Condiciones(motores.back()->CondicionesIniciales());
        motores.back()->SetID(id);
        motores.back()->DatosDeParametros() = Ajustes();
        todos.push_back(motores.back().get());
    }
    EntregarDatosJuntos(todos, &Modelo.Datos);
    IniciarJuntos(todos);
    EsperarParados(motores);
    return Segundos(inicio);
}

void Parametros21(benchmark::State& Estado)
{
    TCadena modelo;
    for (auto _ : Estado) {
        double sin = 1e300, con = 1e300, pausa = 0;
        for (int vez = 0; vez < 3; ++vez) {
            sin = std::min(sin, SinVentana(modelo));
            // As without a window: from the engines given the model to the last stopped.
            const auto inicio = apoyo_bench::TReloj::now();
            auto f = Ventana<TFormGraficadorParametros>(modelo);
            auto& vista = dynamic_cast<TVistaSensibilidad&>(*f->Graficador().Vista(0));
            std::vector<std::string> titulos;
            for (int k = 0; k < kParametros; ++k)
                titulos.push_back(Nombre("TASA = ", k));
            vista.TomarTrayectorias(Series(titulos), "T", "T", false);
            vista.SetDatosDeParametros(Ajustes());
            f->Iniciar();
            const double mayor = Servir(*f);
            const double s = Segundos(inicio);
            if (s < con) {
                con = s;
                pausa = mayor;
            }
        }
        Estado.counters["sin_ventana_s"] = sin;
        Estado.counters["con_ventana_s"] = con;
        Estado.counters["con_sobre_sin"] = con / sin;
        Estado.counters["meta_con_sobre_sin"] = 1.5;
        Estado.counters["mayor_pausa_ms"] = pausa * 1000;
        Estado.counters["nucleos"] = std::thread::hardware_concurrency();
        Estado.counters["carga_media"] = CargaMedia();
    }
}
BENCHMARK(Parametros21)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
