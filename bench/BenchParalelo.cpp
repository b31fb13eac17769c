// A parameter-variation analysis of chain_1000 (1,000 levels in a ring, each drained into the
// next by a flow read from an auxiliary, level times the parameter TASA, and one auxiliary
// summing the levels: 3,002 elements), Euler, DT 1, each figure beside its target:
//
//   Parametros21       the 21 runs of 10,000 steps all at once against one after another: at
//                      least 7 times faster on 8 cores, each engine preparing the model once; the run plans the 21 engines build
//                      (2 per preparation: none rebuilt because another engine prepared); the
//                      programs their plans run (together, the equal ones run one: 2, against
//                      42 one after another); and the heap allocations of the steps (those made
//                      once all are started, of 10,000-step runs less those of 100-step
//                      runs): 0
//   MemoriaPorElemento the heap one engine holds once prepared, per element (target: half of
//                      the 4.4 KiB measured before), and what 21 prepared parameter engines of
//                      one analysis hold together, before and after their runs (which prepare
//                      them again, with their plans)
//
// Run it on a quiet machine: the ratio cannot exceed the cores the scheduler grants; the load
// average is printed beside it.
#include "ApoyoModelos.h"
#include "Motor/UPlanEvaluacion.h"
#include "Sensibilidad/Parametros/UMotorParametros.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counted only while asked: atomics written by every thread at every allocation would slow the
// timed runs down.
std::atomic<bool> gContar{false};
std::atomic<int64_t> gAsignaciones{0};
std::atomic<int64_t> gBytesVivos{0};

void* Reservar(std::size_t Bytes)
{
    void* p = std::malloc(Bytes ? Bytes : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    if (gContar.load(std::memory_order_relaxed)) {
        gAsignaciones.fetch_add(1, std::memory_order_relaxed);
        gBytesVivos.fetch_add(static_cast<int64_t>(malloc_usable_size(p)),
                              std::memory_order_relaxed);
    }
    return p;
}

void Liberar(void* P) noexcept
{
    if (P == nullptr)
        return;
    if (gContar.load(std::memory_order_relaxed))
        gBytesVivos.fetch_sub(static_cast<int64_t>(malloc_usable_size(P)), std::memory_order_relaxed);
    std::free(P);
}

} // namespace

// Not inlined: the compiler would otherwise see the malloc behind new meet a delete and warn.
[[gnu::noinline]] void* operator new(std::size_t Bytes)
{
    return Reservar(Bytes);
}
[[gnu::noinline]] void* operator new[](std::size_t Bytes)
{
    return Reservar(Bytes);
}
[[gnu::noinline]] void operator delete(void* P) noexcept
{
    Liberar(P);
}
[[gnu::noinline]] void operator delete[](void* P) noexcept
{
    Liberar(P);
}
[[gnu::noinline]] void operator delete(void* P, std::size_t) noexcept
{
    Liberar(P);
}
[[gnu::noinline]] void operator delete[](void* P, std::size_t) noexcept
{
    Liberar(P);
}

namespace {

using namespace apoyo_bench;
using TReloj = apoyo_bench::TReloj;

constexpr int kNiveles = 1000;
constexpr int kCorridas = TMotorParametros::kIDMaximo + 1;

// chain_1000: the ring with the sum TOTAL, levels N<i>.
class TCadenaAnillo : public TAnillo {
public:
    explicit TCadenaAnillo(int N) : TAnillo(N, {}) {}
};

TDatosDeParametros DatosAnalisis()
{
    TDatosDeParametros datos;
    datos.NumeroIteraciones = kCorridas;
    datos.PosicionVector = 1;
    datos.ParametrosAnalizados = "TASA";
    datos.VariacionPorParametro = 0.001;
    datos.TipoCriterio = kCriterioIteraciones;
    return datos;
}

std::unique_ptr<TMotorParametros> MotorDe(TCadenaAnillo& Modelo, int32_t ID, int Pasos,
                                          const std::shared_ptr<TOrdenCompartido>& Orden,
                                          bool Dar = true)
{
    auto m = std::make_unique<TMotorParametros>();
    m->SetOrdenCompartido(Orden);
    PonerCondiciones(*m, Pasos);
    m->SetID(ID);
    m->DatosDeParametros() = DatosAnalisis();
    if (Dar)
        m->SetDatosProyecto(&Modelo.Datos);
    return m;
}

struct TCorridas {
    double Segundos = 1e300;  // wall clock, from the first engine made to the last stopped
    double Procesador = 0;    // the process's processor seconds meanwhile
    double Arranque = 0;      // until the last engine was started
    double ArranquePropio = 0; // the processor seconds of this thread meanwhile: serial
    int64_t Planes = 0;       // run plans the engines built
    int64_t AsignacionesCorriendo = 0; // heap allocations once all were started
    int64_t Programas = 0;    // distinct programs the engines' plans run once stopped
    int64_t Preparaciones = 0; // model preparations the engines made
    bool Completas = true;
};

// The distinct programs that the plans of Motores run.
int64_t ProgramasDistintos(const std::vector<std::unique_ptr<TMotorParametros>>& Motores)
{
    std::vector<const void*> programas;
    for (const auto& m : Motores)
        for (const TPlanEvaluacion* p :
             {m->ManejadorEvaluacion().Plan(), m->ManejadorEvaluacion().PlanPrimero()})
            if (p != nullptr)
                programas.push_back(p->Programa());
    std::sort(programas.begin(), programas.end());
    return std::unique(programas.begin(), programas.end()) - programas.begin();
}

double SegundosProcesador()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// This thread's alone.
double SegundosProcesadorHilo()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The 21 runs as an analysis makes them: each engine given the settings and the model, then
// started. Juntos: the model handed to all of them at once, then all started together before any
// is waited for; otherwise each engine given the model, started and waited for in turn.
TCorridas Corridas(TCadenaAnillo& Modelo, bool Juntos, int Pasos, bool Contar = false)
{
    gContar.store(Contar);
    std::vector<std::unique_ptr<TMotorParametros>> motores;
    TCorridas r;
    const double procesador = SegundosProcesador();
    const double propio = SegundosProcesadorHilo();
    const auto inicio = TReloj::now();
    for (int32_t id = 0; id < kCorridas; ++id) {
        motores.push_back(MotorDe(Modelo, id, Pasos, nullptr, !Juntos));
        if (!Juntos) {
            motores.back()->Iniciar();
            EsperarParado(*motores.back());
        }
    }
    if (Juntos) {
        std::vector<TMotorSensibilidad*> todos;
        for (auto& m : motores)
            todos.push_back(m.get());
        EntregarDatosJuntos(todos, &Modelo.Datos);
        IniciarJuntos(todos);
        r.Arranque = Segundos(inicio);
        r.ArranquePropio = SegundosProcesadorHilo() - propio;
        r.AsignacionesCorriendo = -gAsignaciones.load();
    }
    EsperarParados(motores);
    r.Segundos = Segundos(inicio);
    r.Procesador = SegundosProcesador() - procesador;
    r.AsignacionesCorriendo += gAsignaciones.load();
    r.Programas = ProgramasDistintos(motores);
    for (auto& m : motores) {
        r.Planes += m->ManejadorEvaluacion().PlanesConstruidos();
        r.Preparaciones += m->Preparaciones();
        r.Completas = r.Completas && m->ContadorIteraciones() >= Pasos;
    }
    motores.clear();
    gContar.store(false);
    return r;
}

void Parametros21(benchmark::State& Estado)
{
    constexpr int kPasos = 10000;
    TCadenaAnillo modelo(kNiveles);
    for (auto _ : Estado) {
        TCorridas juntos, seguidos;
        for (int vez = 0; vez < 3; ++vez) { // the best of three each way
            const TCorridas s = Corridas(modelo, false, kPasos);
            if (s.Segundos < seguidos.Segundos)
                seguidos = s;
            const TCorridas j = Corridas(modelo, true, kPasos);
            if (j.Segundos < juntos.Segundos)
                juntos = j;
            if (!s.Completas || !j.Completas) {
                Estado.SkipWithError("una corrida no llego al final");
                return;
            }
        }
        // Counted once all are started: the preparations' allocations vary a little with which
        // engine compiles a shared form first. The fewest of three each way.
        int64_t largas = INT64_MAX, cortas = INT64_MAX;
        for (int vez = 0; vez < 3; ++vez) {
            largas = std::min(largas, Corridas(modelo, true, kPasos, true).AsignacionesCorriendo);
            cortas = std::min(cortas, Corridas(modelo, true, 100, true).AsignacionesCorriendo);
        }
        Estado.counters["seguidos_s"] = seguidos.Segundos;
        Estado.counters["juntos_s"] = juntos.Segundos;
        Estado.counters["seguidos_sobre_juntos"] = seguidos.Segundos / juntos.Segundos;
        Estado.counters["meta_seguidos_sobre_juntos"] = 7;
        // Each engine prepares the model once: handed it, or started with it.
        Estado.counters["preparaciones_por_motor_juntos"] =
            static_cast<double>(juntos.Preparaciones) / kCorridas;
        Estado.counters["preparaciones_por_motor_seguidos"] =
            static_cast<double>(seguidos.Preparaciones) / kCorridas;
        Estado.counters["meta_preparaciones_por_motor"] = 1;
        Estado.counters["nucleos"] = std::thread::hardware_concurrency();
        // The cores the machine gave (processor over wall seconds): the ratio cannot exceed
        // what a busy machine grants; and the processor seconds each way.
        Estado.counters["nucleos_dados_juntos"] = juntos.Procesador / juntos.Segundos;
        Estado.counters["procesador_seguidos_s"] = seguidos.Procesador;
        Estado.counters["procesador_juntos_s"] = juntos.Procesador;
        Estado.counters["juntos_arranque_s"] = juntos.Arranque;
        // What of the start the calling thread does itself, one engine after another: the part
        // of the start that more cores do not shorten.
        Estado.counters["juntos_arranque_propio_s"] = juntos.ArranquePropio;
        // Each engine builds the plans it builds alone: none is built again because another
        // engine prepared.
        Estado.counters["planes_juntos"] = static_cast<double>(juntos.Planes);
        Estado.counters["meta_planes_juntos"] = static_cast<double>(seguidos.Planes);
        // The programs the 21 engines' plans run once stopped (each engine has two plans):
        // together, the equal ones are one; one after another, each plan runs its own.
        Estado.counters["programas_juntos"] = static_cast<double>(juntos.Programas);
        Estado.counters["programas_seguidos"] = static_cast<double>(seguidos.Programas);
        Estado.counters["asignaciones_por_paso"] =
            static_cast<double>(largas - cortas) / (kPasos - 100);
        Estado.counters["meta_asignaciones_por_paso"] = 0;
        double carga[1] = {0};
        if (getloadavg(carga, 1) == 1)
            Estado.counters["carga_media"] = carga[0];
    }
}

void MemoriaPorElemento(benchmark::State& Estado)
{
    gContar.store(true);
    TCadenaAnillo modelo(kNiveles);
    for (auto _ : Estado) {
        const int64_t antes = gBytesVivos.load();
        const auto inicio = TReloj::now();
        auto uno = MotorDe(modelo, 0, 10, nullptr);
        // What a start's second preparation, on its run thread, costs each engine at least.
        Estado.counters["ms_una_preparacion"] = 1000 * Segundos(inicio);
        const int64_t unMotor = gBytesVivos.load() - antes;
        const double elementos = uno->ContadorVariables();
        std::vector<std::unique_ptr<TMotorParametros>> motores;
        const auto orden = std::make_shared<TOrdenCompartido>();
        uno->SetOrdenCompartido(orden);
        for (int32_t id = 1; id < kCorridas; ++id)
            motores.push_back(MotorDe(modelo, id, 10, orden));
        const int64_t todos = gBytesVivos.load() - antes;
        // What they hold once each has run (its run thread prepared again, with its plans).
        uno->Iniciar();
        for (auto& m : motores)
            m->Iniciar();
        motores.push_back(std::move(uno));
        EsperarParados(motores);
        const int64_t corridos = gBytesVivos.load() - antes;
        Estado.counters["MiB_21_motores_corridos"] =
            static_cast<double>(corridos) / (1024.0 * 1024.0);
        Estado.counters["bytes_por_elemento_21_corridos"] =
            static_cast<double>(corridos) / (elementos * kCorridas);
        Estado.counters["elementos"] = elementos;
        Estado.counters["bytes_por_elemento"] = static_cast<double>(unMotor) / elementos;
        Estado.counters["meta_bytes_por_elemento"] = 4.4 * 1024 / 2;
        Estado.counters["MiB_21_motores"] = static_cast<double>(todos) / (1024.0 * 1024.0);
        Estado.counters["bytes_por_elemento_21"] =
            static_cast<double>(todos) / (elementos * kCorridas);
    }
    gContar.store(false);
}

} // namespace

BENCHMARK(MemoriaPorElemento)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Parametros21)->Iterations(1)->Unit(benchmark::kMillisecond);
