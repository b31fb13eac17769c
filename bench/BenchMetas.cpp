// The engine's speed figures, each printed beside its target, on chain_N: N levels in a ring,
// each drained into the next by a flow read from an auxiliary (level times the parameter
// TASA), and one auxiliary summing the N levels (3N + 2 elements). Euler, DT 1.
//
//   PrepararCadena       building through the element lists and preparing, 3,002 and 30,002
//                        elements: under 0.5 s, and the ratio of the two under 15
//   ParametrosCadena1000 21 parameter-variation runs of chain_1000, 10,000 steps, all at once
//                        against one after another: at least 5 times faster on 8 cores
//   PrepararLineal       preparing 1,000 to 100,000 elements: per element within 1.3 of the
//                        1,000-element figure, 100,000 under 1 s, the engine's memory per
//                        element under 2.5 KiB
//   PrepararOtraVez      preparing again a model already prepared, as every start of a
//                        sensitivity engine does
//
// Run it on a quiet machine; each figure is the best of a few tries. Beside each figure,
// heap_paginas_grandes says whether the heap ran on huge pages (1), as the program's does.
#include "ApoyoModelos.h"
#include "Formulas/UEvaluador.h"
#include "Sensibilidad/Escenarios/UMotorEscenarios.h"
#include "Sensibilidad/Parametros/UMotorParametros.h"
#include "UPaginasGrandes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace apoyo_bench;
using TReloj = apoyo_bench::TReloj;

// chain_N: the ring with the sum TOTAL, levels N<i>.
class TCadenaAnillo : public TAnillo {
public:
    explicit TCadenaAnillo(int N) : TAnillo(N, {}) {}
};

// Preparation figures change much with the heap's page size (page faults): never one
// without the other.
void AnotarPaginas(benchmark::State& Estado)
{
    Estado.counters["heap_paginas_grandes"] = HeapEnPaginasGrandes() ? 1 : 0;
}

struct TTiemposPreparar {
    double Construir = 1e300;
    double Preparar = 1e300;
};

TTiemposPreparar TiemposPreparar(int N)
{
    TTiemposPreparar r;
    for (int vez = 0; vez < 5; ++vez) {
        auto inicio = TReloj::now();
        TCadenaAnillo modelo(N);
        r.Construir = std::min(r.Construir, Segundos(inicio));
        TMotorTarvesino motor;
        PonerCondiciones(motor, 10);
        inicio = TReloj::now();
        motor.SetDatosProyecto(&modelo.Datos);
        r.Preparar = std::min(r.Preparar, Segundos(inicio));
        if (!motor.PuedeIniciar())
            return {};
    }
    return r;
}

void PrepararCadena(benchmark::State& Estado)
{
    for (auto _ : Estado) {
        const TTiemposPreparar chico = TiemposPreparar(1000);
        const TTiemposPreparar grande = TiemposPreparar(10000);
        Estado.counters["preparar_30002_s"] = grande.Preparar;
        Estado.counters["meta_preparar_s"] = 0.5;
        Estado.counters["preparar_proporcion"] = grande.Preparar / chico.Preparar;
        Estado.counters["construir_30002_s"] = grande.Construir;
        Estado.counters["construir_proporcion"] = grande.Construir / chico.Construir;
        Estado.counters["meta_proporcion"] = 15;
        AnotarPaginas(Estado);
    }
}

struct TTiempoParametros {
    double Segundos = 0;  // wall clock
    double Procesador = 0; // the whole process's processor seconds
    double Arranque = 0;   // until the last engine was given the model and started
};

double SegundosProcesador()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The 21 runs of a parameter analysis of chain_1000 over TASA, together or one after another.
TTiempoParametros TiempoParametros(bool Juntos)
{
    constexpr int kPasos = 10000;
    TCadenaAnillo modelo(1000);
    TDatosDeParametros datos;
    datos.NumeroIteraciones = TMotorParametros::kIDMaximo + 1;
    datos.PosicionVector = 1;
    datos.ParametrosAnalizados = "TASA";
    datos.VariacionPorParametro = 0.001;
    datos.TipoCriterio = kCriterioIteraciones;
    std::vector<std::unique_ptr<TMotorParametros>> motores;
    const double procesador = SegundosProcesador();
    const auto inicio = TReloj::now();
    for (int32_t id = 0; id <= TMotorParametros::kIDMaximo; ++id) {
        auto m = std::make_unique<TMotorParametros>();
        PonerCondiciones(*m, kPasos);
        m->SetID(id);
        m->DatosDeParametros() = datos;
        if (!Juntos) {
            m->SetDatosProyecto(&modelo.Datos);
            m->Iniciar();
            EsperarParado(*m);
        }
        motores.push_back(std::move(m));
    }
    TTiempoParametros r;
    if (Juntos) {
        // As an analysis starts its engines: the model handed to all at once, then all started.
        std::vector<TMotorSensibilidad*> todos;
        for (auto& m : motores)
            todos.push_back(m.get());
        EntregarDatosJuntos(todos, &modelo.Datos);
        IniciarJuntos(todos);
        r.Arranque = Segundos(inicio);
        EsperarParados(todos);
    }
    r.Segundos = Segundos(inicio);
    r.Procesador = SegundosProcesador() - procesador;
    for (auto& m : motores)
        if (m->ContadorIteraciones() < kPasos) {
            std::fprintf(stderr, "%d pasos\n", m->ContadorIteraciones());
            return {};
        }
    return r;
}

void ParametrosCadena1000(benchmark::State& Estado)
{
    for (auto _ : Estado) {
        TTiempoParametros juntos, seguidos;
        juntos.Segundos = seguidos.Segundos = 1e300;
        for (int vez = 0; vez < 2; ++vez) {
            const TTiempoParametros s = TiempoParametros(false);
            if (s.Segundos < seguidos.Segundos)
                seguidos = s;
            const TTiempoParametros j = TiempoParametros(true);
            if (j.Segundos < juntos.Segundos)
                juntos = j;
        }
        Estado.counters["seguidos_s"] = seguidos.Segundos;
        Estado.counters["juntos_s"] = juntos.Segundos;
        Estado.counters["seguidos_sobre_juntos"] = seguidos.Segundos / juntos.Segundos;
        Estado.counters["meta_seguidos_sobre_juntos"] = 5;
        Estado.counters["nucleos"] = std::thread::hardware_concurrency();
        // The cores the machine gave each way (processor over wall seconds): the ratio above
        // cannot exceed what the scheduler grants a busy machine's share.
        Estado.counters["nucleos_dados_seguidos"] = seguidos.Procesador / seguidos.Segundos;
        Estado.counters["nucleos_dados_juntos"] = juntos.Procesador / juntos.Segundos;
        // The part one thread does before the runs go side by side: each engine given the
        // model and started.
        Estado.counters["juntos_arranque_s"] = juntos.Arranque;
        AnotarPaginas(Estado);
        double carga[1] = {0};
        if (getloadavg(carga, 1) == 1)
            Estado.counters["carga_media"] = carga[0]; // a busy machine cannot show the ratio
    }
}

// Bytes the allocator hands out now.
double BytesEnUso()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

double SegundosHilo()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long FallosDePagina()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt;
}

struct TPreparacion {
    double Segundos = 1e300;   // wall clock, the best try
    double Procesador = 1e300; // the thread's processor seconds, the best try
    double Fallos = 0;         // page faults of the last try
    double BytesMotor = 0;
    double BytesModelo = 0;
    bool Arranca = true;
};

// The best of Veces preparations of chain_N, each on a new engine and model. Frio: the heap
// handed back to the system before each, as in a process that prepares its first model: every
// page the preparation takes is then a page fault, which on a virtual machine costs several
// microseconds. Otherwise the heap holds what the try before freed, as when a model is
// prepared again.
TPreparacion Preparaciones(int N, int Veces, bool Frio)
{
    TPreparacion r;
    for (int vez = 0; vez < Veces; ++vez) {
        if (Frio)
            malloc_trim(0);
        const double antesModelo = BytesEnUso();
        TCadenaAnillo modelo(N);
        r.BytesModelo = BytesEnUso() - antesModelo;
        auto motor = std::make_unique<TMotorTarvesino>();
        PonerCondiciones(*motor, 10);
        const double antes = BytesEnUso();
        const long fallos = FallosDePagina();
        const double procesador = SegundosHilo();
        const auto inicio = TReloj::now();
        motor->SetDatosProyecto(&modelo.Datos);
        r.Segundos = std::min(r.Segundos, Segundos(inicio));
        r.Procesador = std::min(r.Procesador, SegundosHilo() - procesador);
        r.Fallos = static_cast<double>(FallosDePagina() - fallos);
        r.BytesMotor = BytesEnUso() - antes;
        r.Arranca = r.Arranca && motor->PuedeIniciar();
    }
    return r;
}

// Arg: elements (chain_N with N = (elements - 2) / 3). Preparing the model on an engine, the
// best of a few tries, each in a heap handed back to the system (a process's first model):
// seconds per element, and against 1,000 elements (target: within 1.3, linear); at 100,000
// elements under 1 s. Beside them the thread's processor time, the page faults per element,
// and the same preparation again in a heap that holds freed memory (otra_vez). The bytes per
// element the prepared engine holds and those the model itself holds, the engine's under
// 2.5 KiB at 100,000.
void PrepararLineal(benchmark::State& Estado)
{
    // Per element at 1,000 elements: wall, processor, prepared again (wall, processor).
    static double base[4] = {0, 0, 0, 0};
    const int elementos = static_cast<int>(Estado.range(0));
    const int n = (elementos - 2) / 3;
    const int veces = elementos >= 100000 ? 2 : 4;
    for (auto _ : Estado) {
        const TPreparacion frio = Preparaciones(n, veces, true);
        const TPreparacion otraVez = Preparaciones(n, veces, false);
        if (!frio.Arranca || !otraVez.Arranca) {
            Estado.SkipWithError("el modelo no arranca");
            return;
        }
        const double total = 3.0 * n + 2;
        const double porElemento[4] = {frio.Segundos / total, frio.Procesador / total,
                                       otraVez.Segundos / total, otraVez.Procesador / total};
        if (elementos == 1000)
            std::copy(std::begin(porElemento), std::end(porElemento), std::begin(base));
        Estado.counters["preparar_s"] = frio.Segundos;
        Estado.counters["us_por_elemento"] = porElemento[0] * 1e6;
        Estado.counters["us_procesador_por_elemento"] = porElemento[1] * 1e6;
        Estado.counters["fallos_de_pagina_por_elemento"] = frio.Fallos / total;
        Estado.counters["otra_vez_s"] = otraVez.Segundos;
        // Prepared again the heap has its pages: no page fault, which in a heap handed back
        // costs a virtual machine more than the preparation itself at 1,000 elements.
        Estado.counters["us_procesador_otra_vez_por_elemento"] = porElemento[3] * 1e6;
        if (base[0] > 0) {
            Estado.counters["x_1000_por_elemento"] = porElemento[0] / base[0];
            Estado.counters["x_1000_procesador"] = porElemento[1] / base[1];
            Estado.counters["x_1000_otra_vez"] = porElemento[2] / base[2];
            Estado.counters["x_1000_procesador_otra_vez"] = porElemento[3] / base[3];
            Estado.counters["objetivo_x_1000"] = 1.3;
        }
        if (elementos >= 100000)
            Estado.counters["objetivo_s"] = 1;
        Estado.counters["KiB_motor_por_elemento"] = frio.BytesMotor / total / 1024;
        Estado.counters["objetivo_KiB"] = 2.5;
        Estado.counters["KiB_modelo_por_elemento"] = frio.BytesModelo / total / 1024;
        AnotarPaginas(Estado);
        double carga[1] = {0};
        if (getloadavg(carga, 1) == 1)
            Estado.counters["carga_media"] = carga[0];
    }
}
} // namespace

void PrepararOtraVez(benchmark::State& Estado)
{
    TCadenaAnillo modelo(static_cast<int>(Estado.range(0)));
    TMotorTarvesino motor;
    PonerCondiciones(motor, 10);
    motor.SetDatosProyecto(&modelo.Datos);
    for (auto _ : Estado)
        benchmark::DoNotOptimize(motor.PrepararModelo());
    AnotarPaginas(Estado);
}
BENCHMARK(PrepararLineal)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PrepararOtraVez)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(PrepararCadena)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ParametrosCadena1000)->Iterations(1)->Unit(benchmark::kMillisecond);
