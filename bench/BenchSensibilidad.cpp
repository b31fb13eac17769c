// The sensitivity windows during real runs of chain_1000 (1,000 levels in a ring, each drained
// into the next by a flow read from an auxiliary, level times the parameter TASA, and one
// auxiliary summing the levels: 3,002 elements), Euler, DT 1, 1,000 points recorded a run, each
// figure beside its target (each time from the model handed over to the last run stopped):
//
//   Escenarios10  ten scenario runs of 100,000 steps (TASA from 0.050 to 0.059) drawn live into
//                 one graph and one table, against one plain run of the same model without a
//                 window: at most 2.5 times on 8 cores; and the longest the main thread went
//                 without serving its queue and its window while the runs fed it: under 100 ms
//   Parametros20  the 20 runs of 20,000 steps of a parameter analysis (as many as the window
//                 runs at once) drawn live into the parameter window, against the same 20 runs
//                 together without a window: at most 1.5 times
//
// Run it on a quiet machine: the ratios cannot beat the cores the scheduler grants; the load
// average is printed beside them. With "--capturas DIR [STYLE.qss]" it saves pictures of both
// windows (graph, table, statistics) and of their dialogs into DIR instead, for looking at them.
#include "ApoyoModelos.h"
#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Motor/UCondicionesAnimador.h"
#include "Sensibilidad/Parametros/UMotorParametros.h"
#include "Sensibilidad/UAnimadorSensibilidad.h"
#include "Sensibilidad/Escenarios/UFormTrayectoriasEscenarios.h"
#include "Sensibilidad/Parametros/UFormTrayectoriasParametros.h"
#include "Sensibilidad/Parametros/UTrayectoriasParametros.h"
#include "Sensibilidad/UFormGraficadorSensibilidad.h"

#include <QApplication>
#include <QFile>
#include <QSpinBox>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace apoyo_bench;

constexpr int kNiveles = 1000;
constexpr int kPuntos = 1000;
constexpr int kPasosEscenarios = 100000;
constexpr int kPasosParametros = 20000;
constexpr int kEscenarios = 10;
constexpr int kParametros = TAnimadorParametros::kCorridasMaximas;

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

void Condiciones(TCondiciones& C, int Pasos)
{
    C.SetTiempoInicial(0);
    C.SetPaso(1);
    C.SetTiempoFinal(Pasos);
    C.SetPasoGrabacion(Pasos / kPuntos);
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
template <class TVentana> std::unique_ptr<TVentana> Ventana(TCadena& Modelo, int Pasos)
{
    auto f = std::make_unique<TVentana>();
    f->resize(900, 600);
    TCondicionesAnimador par;
    par.Asignar(*f->Condiciones());
    Condiciones(par.CondicionesSimulacion(), Pasos);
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
            Condiciones(m.CondicionesIniciales(), kPasosEscenarios);
            const auto inicio = apoyo_bench::TReloj::now();
            m.SetDatosProyecto(&modelo.Datos);
            m.Iniciar();
            EsperarParado(m);
            simple = std::min(simple, Segundos(inicio));

            auto f = Ventana<TFormGraficadorEscenarios>(modelo, kPasosEscenarios);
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
            if (vista.Tabla().Celdas().Filas() != kPuntos + 2) {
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
        Condiciones(motores.back()->CondicionesIniciales(), kPasosParametros);
        motores.back()->SetID(id);
        motores.back()->DatosDeParametros() = Ajustes();
        todos.push_back(motores.back().get());
    }
    EntregarDatosJuntos(todos, &Modelo.Datos);
    IniciarJuntos(todos);
    EsperarParados(motores);
    return Segundos(inicio);
}

void Parametros20(benchmark::State& Estado)
{
    TCadena modelo;
    for (auto _ : Estado) {
        double sin = 1e300, con = 1e300, pausa = 0;
        for (int vez = 0; vez < 3; ++vez) {
            sin = std::min(sin, SinVentana(modelo));
            auto f = Ventana<TFormGraficadorParametros>(modelo, kPasosParametros);
            auto& vista = dynamic_cast<TVistaSensibilidad&>(*f->Graficador().Vista(0));
            std::vector<std::string> titulos;
            for (int k = 0; k < kParametros; ++k)
                titulos.push_back(Nombre("TASA = ", k));
            vista.TomarTrayectorias(Series(titulos), "T", "T", false);
            vista.SetDatosDeParametros(Ajustes());
            // The settings reach the engines at the start, which prepares each once, as the
            // engines without a window prepare once when given the model.
            const auto inicio = apoyo_bench::TReloj::now();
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
BENCHMARK(Parametros20)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace


// ---------------------------------------------------------------------------------------------
// Pictures of the windows and dialogs, for looking at them: "--capturas DIR [STYLE.qss]".

namespace {

class TModeloPequeno : public TModeloVacio {
public:
    TModeloPequeno()
    {
        auto* p = Nuevo<TParametroDinamico>("TASA_CRECIMIENTO", "2");
        auto* n = Nuevo<TNivelDinamico>("POBLACION", "10");
        auto f = std::make_unique<TFlujoDinamico>(nullptr, "NACIMIENTOS");
        f->SetDefinicion("TASA_CRECIMIENTO*POBLACION/100");
        TFlujoDinamico* flujo = f.get();
        Datos.ListaElementos()->Add(f.release());
        flujo->SetDestino(n);
        n->InsDestFlow(flujo);
        Conectar(p, flujo);
        Conectar(n, flujo);
        for (const char* valor : {"1", "3", "5"}) {
            auto e = std::make_unique<TEscenario>(std::string("Crecimiento ") + valor);
            auto item = std::make_unique<TItemEsc>(p);
            item->SetContenido(valor);
            e->Add(std::move(item));
            Escenarios.push_back(e.get());
            Datos.ListaEscenarios()->Add(std::move(e));
        }
    }
    std::vector<TEscenario*> Escenarios;
};

void Guardar(QWidget& W, const QString& Archivo)
{
    W.show();
    QCoreApplication::processEvents();
    W.grab().save(Archivo);
}

template <class TVentana>
void CapturarVentana(TModeloPequeno& M, const QString& Dir, const QString& Prefijo, bool Escenarios)
{
    TVentana f;
    f.resize(720, 460);
    TCondicionesAnimador par;
    par.Asignar(*f.Condiciones());
    par.CondicionesSimulacion().SetTiempoFinal(50);
    par.CondicionesSimulacion().SetPaso(0.5);
    par.CondicionesSimulacion().SetPasoGrabacion(1);
    f.SetCondiciones(par);
    f.SetDatos(&M.Datos);
    f.ActualizarTitulo();
    f.show();
    auto& vista = dynamic_cast<TVistaSensibilidad&>(*f.Graficador().Vista(0));
    std::vector<std::string> titulos;
    if (Escenarios) {
        for (TEscenario* e : M.Escenarios)
            titulos.push_back(e->Nombre());
        vista.SetEscenariosSeleccionados(M.Escenarios);
    } else {
        TDatosDeParametros d;
        d.NumeroIteraciones = 4;
        d.PosicionVector = 1;
        d.ParametrosAnalizados = "TASA_CRECIMIENTO";
        d.VariableAnalizada = "POBLACION";
        d.VariacionPorParametro = 0.5;
        d.TipoCriterio = kCriterioIteraciones;
        vista.SetDatosDeParametros(d);
        for (int k = 0; k < 4; ++k)
            titulos.push_back(TituloCorridaParametro("TASA_CRECIMIENTO", 1, 1, 2 + 0.5 * k));
    }
    auto l = std::make_unique<TListaPropiedadesSerie>();
    for (size_t i = 0; i < titulos.size(); ++i) {
        auto p = std::make_unique<TPropiedadesSerieEscenarios>();
        p->SetNombreVariable("POBLACION");
        p->SetTitulo(titulos[i]);
        p->SetColor(TListaPropiedadesSerie::ColorPaleta(static_cast<int>(i)));
        p->SetColorMarcas(TListaPropiedadesSerie::ColorPaleta(static_cast<int>(i) + 2));
        l->Add(std::move(p));
    }
    vista.TomarTrayectorias(std::move(l), "T", "T", false);
    f.Iniciar();
    Servir(f);
    Guardar(f, Dir + "/" + Prefijo + "-grafica.png");
    f.Graficador().AlVerTabla();
    Guardar(f, Dir + "/" + Prefijo + "-tabla.png");
    f.Graficador().AlVerDatos();
    Guardar(f, Dir + "/" + Prefijo + "-datos.png");
    if (Escenarios) {
        TFormTrayectoriasEscenenarios d;
        const TDatosProyecto* datos = vista.Datos();
        d.Cargar(&vista.PropiedadesSeries(), vista.ListaElementos(), "T", "T", false,
                 datos->ListaEscenarios(), {M.Escenarios[0]});
        Guardar(d, Dir + "/dialogo-escenarios.png");
    } else {
        TFormTrayectoriasParamametros d;
        d.Cargar(vista.ListaElementos(), "T", "T", false);
        Guardar(d, Dir + "/dialogo-parametros.png");
    }
}

int Capturar(const QString& Dir)
{
    TModeloPequeno m;
    CapturarVentana<TFormGraficadorEscenarios>(m, Dir, "escenarios", true);
    CapturarVentana<TFormGraficadorParametros>(m, Dir, "parametros", false);
    TFormVectorSensibilidad v;
    v.SEDimension->setRange(1, 3);
    Guardar(v, Dir + "/dialogo-vector.png");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    setlocale(LC_NUMERIC, "C");
    if (argc >= 3 && std::strcmp(argv[1], "--capturas") == 0) {
        if (argc >= 4) {
            QFile estilo(QString::fromLocal8Bit(argv[3]));
            if (estilo.open(QIODevice::ReadOnly))
                aplicacion.setStyleSheet(QString::fromUtf8(estilo.readAll()));
        }
        return Capturar(QString::fromLocal8Bit(argv[2]));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
