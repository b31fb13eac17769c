// Whole Euler runs of chain_N on the engine against a hand-written loop of the same model:
// N levels in a ring, each drained into the next by a flow that reads its auxiliary
// (level * TASA), and one auxiliary summing the N levels. "Cadena" prints, per N, the time of
// one element's evaluation in one step of the compiled run over the hand loop's beside its
// target, and the textual run's over the compiled one's on the same ring without the long sum
// (equations of a few terms) beside its target.
// "AnilloAMano" times the same ring with its sum over exactly 10,000 steps as whole runs, the
// compiled engine's against the hand loop's, and the cost of one step of each (target: within
// 3 times), and checks that both end on the same bits.
// "AsignacionesPorPaso" prints the heap allocations per step of compiled runs on several
// engines at once, which must be none.
#include "ApoyoModelos.h"
#include "Formulas/UEvaluador.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<int64_t> gAsignaciones{0};

} // namespace

[[gnu::noinline]] void* operator new(std::size_t Bytes)
{
    gAsignaciones.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(Bytes ? Bytes : 1))
        return p;
    throw std::bad_alloc();
}

// Not inlined: the compiler would otherwise see the malloc behind new meet a delete and warn.
[[gnu::noinline]] void operator delete(void* P) noexcept
{
    std::free(P);
}

[[gnu::noinline]] void operator delete(void* P, std::size_t) noexcept
{
    std::free(P);
}

namespace {

constexpr int kPasos = 10000;
constexpr double kTasa = 0.05;

using namespace apoyo_bench;
using TReloj = apoyo_bench::TReloj;

// The ring with levels L<i>, each auxiliary added with its flow, and the sum S if ConSuma.
class TModeloAnillo : public TAnillo {
public:
    TModeloAnillo(int N, bool ConSuma)
        : TAnillo(N, {.Nivel = "L", .Suma = ConSuma ? "S" : nullptr, .AuxiliarConFlujo = true})
    {
    }
};

// The best of Veces timed calls of Vez: on a busy machine, the one least disturbed.
template <class TVez> double MejorDe(int Veces, TVez&& Vez)
{
    double mejor = 1e300;
    for (int vez = 0; vez < Veces; ++vez) {
        const auto inicio = TReloj::now();
        Vez();
        mejor = std::min(mejor, Segundos(inicio));
    }
    return mejor;
}

// A whole run on Motor, from its start to the engine stopped.
void CorrerEntera(TMotorTarvesino& Motor)
{
    Motor.Iniciar();
    EsperarParado(Motor);
}

struct TCorrida {
    double Segundos = 0;      // the best run
    double PasosElemento = 0; // element evaluations of one run
    bool Arranca = false;
};

// Veces whole runs of Pasos steps (the first and the last point recorded) on one engine.
TCorrida Correr(int N, bool ConSuma, TModoEvaluacion Modo, int Pasos, int Veces)
{
    TModeloAnillo modelo(N, ConSuma);
    TMotorTarvesino motor;
    motor.ManejadorEvaluacion().AEvaluador().SetModoEvaluacion(Modo);
    PonerCondiciones(motor, Pasos);
    motor.SetDatosProyecto(&modelo.Datos);
    TCorrida r;
    if (!motor.PuedeIniciar())
        return r;
    r.Arranca = true;
    r.Segundos = MejorDe(Veces, [&] { CorrerEntera(motor); });
    r.PasosElemento = static_cast<double>(motor.ContadorVariables()) *
                      static_cast<double>(motor.ContadorIteraciones());
    return r;
}

// The same run by hand: levels by Euler from the flows of the last step, then auxiliaries,
// flows and the sum, the first and the last point recorded.
double AMano(int N, int Pasos, std::vector<double>& Grabado)
{
    const auto n = static_cast<size_t>(N);
    std::vector<double> nivel(n, 0.0), aux(n), flujo(n, 0.0);
    nivel[0] = 1000;
    const double dt = 1;
    double suma = 0;
    Grabado.assign(2 * (3 * n + 1), 0.0);
    for (int paso = 0; paso < Pasos; ++paso) {
        if (paso > 0)
            for (size_t i = 0; i < n; ++i) {
                double r = nivel[i];
                r += flujo[i == 0 ? n - 1 : i - 1] * dt;
                r -= flujo[i] * dt;
                nivel[i] = r;
            }
        for (size_t i = 0; i < n; ++i)
            aux[i] = nivel[i] * kTasa;
        for (size_t i = 0; i < n; ++i)
            flujo[i] = aux[i];
        suma = nivel[0];
        for (size_t i = 1; i < n; ++i)
            suma += nivel[i];
        if (paso == 0 || paso == Pasos - 1) {
            double* g = &Grabado[paso == 0 ? 0 : 3 * n + 1];
            for (size_t i = 0; i < n; ++i) {
                g[3 * i] = nivel[i];
                g[3 * i + 1] = aux[i];
                g[3 * i + 2] = flujo[i];
            }
            g[3 * n] = suma;
        }
        benchmark::ClobberMemory();
    }
    return suma;
}

// The best of Veces hand runs; Grabado: what the last one recorded.
double MejorAMano(int N, int Pasos, int Veces, std::vector<double>& Grabado)
{
    return MejorDe(Veces, [&] { benchmark::DoNotOptimize(AMano(N, Pasos, Grabado)); });
}

// The heap allocations of one run of Pasos steps on each of Motores engines running at once.
int64_t AsignacionesDeCorridas(int N, int Motores, int Pasos)
{
    std::vector<std::unique_ptr<TModeloAnillo>> modelos;
    std::vector<std::unique_ptr<TMotorTarvesino>> motores;
    for (int i = 0; i < Motores; ++i) {
        modelos.push_back(std::make_unique<TModeloAnillo>(N, true));
        auto m = std::make_unique<TMotorTarvesino>();
        PonerCondiciones(*m, Pasos);
        m->SetDatosProyecto(&modelos.back()->Datos);
        if (!m->PuedeIniciar())
            return -1;
        motores.push_back(std::move(m));
    }
    const int64_t antes = gAsignaciones.load();
    for (auto& m : motores)
        m->Iniciar();
    EsperarParados(motores);
    return gAsignaciones.load() - antes;
}

// Heap allocations per step and engine, with four engines running at once: what runs of
// twice the steps allocate beyond the same runs, over the steps added. Must be 0.
void AsignacionesPorPaso(benchmark::State& Estado)
{
    constexpr int kMotores = 4, kPasosBase = 2000;
    for (auto _ : Estado) {
        const int64_t corto = AsignacionesDeCorridas(100, kMotores, kPasosBase);
        const int64_t largo = AsignacionesDeCorridas(100, kMotores, 2 * kPasosBase);
        if (corto < 0 || largo < 0) {
            Estado.SkipWithError("el modelo no arranca");
            return;
        }
        Estado.counters["asignaciones_por_paso"] =
            static_cast<double>(largo - corto) / (kMotores * kPasosBase);
        Estado.counters["objetivo"] = 0;
    }
}

// Arg: N. Ratios per element evaluation, each the best of several runs.
void Cadena(benchmark::State& Estado)
{
    const auto n = static_cast<int>(Estado.range(0));
    // Short runs are measured more often: one wake-up late or one other process in the way
    // costs them most.
    const int veces = n >= 10000 ? 2 : (n >= 1000 ? 5 : 30);
    // At least 10,000 steps, more for short chains, so that starting a run and noticing its
    // end weigh little beside it.
    const int pasos = std::max(kPasos, 2000000 / n);
    for (auto _ : Estado) {
        const TCorrida compilado = Correr(n, true, meCompilado, pasos, veces);
        if (!compilado.Arranca) {
            Estado.SkipWithError("el modelo no arranca");
            return;
        }
        std::vector<double> grabado;
        const double aMano = MejorAMano(n, pasos, veces, grabado);
        // The textual path on the ring alone, over fewer steps.
        const int pasosTextual = std::max(5, 20000 / n);
        const TCorrida textual = Correr(n, false, meTextual, pasosTextual, 1);
        const TCorrida sinSuma = Correr(n, false, meCompilado, pasos, veces);
        const double elementosAMano = (3.0 * n + 1) * pasos;
        Estado.counters["ns_elemento_paso"] = compilado.Segundos / compilado.PasosElemento * 1e9;
        Estado.counters["ns_a_mano"] = aMano / elementosAMano * 1e9;
        Estado.counters["compilado_sobre_a_mano"] =
            (compilado.Segundos / compilado.PasosElemento) / (aMano / elementosAMano);
        Estado.counters["objetivo_a_mano"] = n >= 10000 ? 4 : 3;
        Estado.counters["textual_sobre_compilado"] =
            (textual.Segundos / textual.PasosElemento) / (sinSuma.Segundos / sinSuma.PasosElemento);
        Estado.counters["objetivo_textual"] = 100;
    }
}

// The final values of the engine's levels, auxiliaries, flows and sum, in the hand loop's
// order (L0, A0, F0, L1, ..., S); empty when one is missing.
std::vector<double> ValoresFinales(TMotorTarvesino& Motor, int N)
{
    std::vector<double> v;
    const TCustomListaElementosEvaluacion& lista = *Motor.ListaElementos();
    auto valor = [&](const std::string& Nombre) {
        const int i = lista.IndiceDe(Nombre);
        if (i >= 0)
            v.push_back(lista.Get(i)->Valor(0));
        return i >= 0;
    };
    for (int i = 0; i < N; ++i)
        if (!valor(Nombre("L", i)) || !valor(Nombre("A", i)) || !valor(Nombre("F", i)))
            return {};
    if (!valor("S"))
        return {};
    return v;
}

// The best of Veces whole compiled runs of the ring with its sum, Pasos steps, from the start to
// the engine stopped; Final: the engine's last values, Evaluaciones: the steps it counted.
double CorridasAnillo(int N, int Pasos, int Veces, std::vector<double>& Final, int& Evaluaciones)
{
    TModeloAnillo modelo(N, true);
    TMotorTarvesino motor;
    motor.ManejadorEvaluacion().AEvaluador().SetModoEvaluacion(meCompilado);
    PonerCondiciones(motor, Pasos);
    // The first point, then one interval to the final time: Pasos evaluations, none past it
    // (an interval of Pasos steps would end one step after the final time).
    motor.CondicionesIniciales().SetPasoGrabacion(Pasos - 1);
    motor.SetDatosProyecto(&modelo.Datos);
    if (!motor.PuedeIniciar())
        return -1;
    const double mejor = MejorDe(Veces, [&] { CorrerEntera(motor); });
    Final = ValoresFinales(motor, N);
    Evaluaciones = motor.ContadorIteraciones();
    return mejor;
}

// Arg: N. The ring with its sum, Euler, exactly 10,000 steps: whole compiled runs (from the
// start to the engine stopped) against the hand loop's whole runs, each the best of several;
// and whether the two end on the same bits in every level, auxiliary, flow and the sum.
// A whole run also starts a run thread, evaluates the first point and wakes the caller: at
// N = 10 that is most of a 0.5 ms run. The cost of a step, what the compiled path itself
// costs, is the difference between runs of 20,000 and of 10,000 steps over the steps added,
// for both; the target is read against it (x_a_mano_por_paso), the whole runs beside it.
void AnilloAMano(benchmark::State& Estado)
{
    const auto n = static_cast<int>(Estado.range(0));
    // The cost of a step is a difference of two best times: each needs enough tries that one
    // of them ran undisturbed on a busy machine.
    const int veces = n >= 10000 ? 5 : (n >= 1000 ? 10 : 40);
    for (auto _ : Estado) {
        std::vector<double> final, finalLargo, grabado;
        int pasosMotor = 0, pasosLargo = 0;
        const double compilado = CorridasAnillo(n, kPasos, veces, final, pasosMotor);
        const double compiladoLargo = CorridasAnillo(n, 2 * kPasos, veces, finalLargo, pasosLargo);
        if (compilado < 0 || compiladoLargo < 0) {
            Estado.SkipWithError("el modelo no arranca");
            return;
        }
        // The hand loop runs as many steps as the engine counted.
        const double aManoLargo = MejorAMano(n, pasosLargo, veces, grabado);
        const double aMano = MejorAMano(n, pasosMotor, veces, grabado);
        const std::vector<double> esperado(grabado.begin() + 3 * n + 1, grabado.end());
        const double pasosAgregados = pasosLargo - pasosMotor;
        const double porPaso = (compiladoLargo - compilado) / pasosAgregados;
        const double aManoPorPaso = (aManoLargo - aMano) / pasosAgregados;
        Estado.counters["pasos"] = pasosMotor;
        Estado.counters["compilado_ms"] = compilado * 1e3;
        Estado.counters["a_mano_ms"] = aMano * 1e3;
        Estado.counters["x_a_mano_corrida"] = compilado / aMano;
        Estado.counters["ns_paso"] = porPaso * 1e9;
        Estado.counters["ns_paso_a_mano"] = aManoPorPaso * 1e9;
        Estado.counters["x_a_mano_por_paso"] = porPaso / aManoPorPaso;
        Estado.counters["objetivo_x_a_mano"] = 3;
        Estado.counters["mismos_bits"] = !final.empty() && final == esperado;
        // Where they part: the first value that differs (L, A, F of ring place i, then S) and
        // how far, in units in the last place; -1 when none does.
        double primero = -1, ulp = 0;
        for (size_t i = 0; i < final.size() && i < esperado.size(); ++i)
            if (final[i] != esperado[i]) {
                primero = double(i);
                ulp = std::abs(final[i] - esperado[i]) /
                      std::max(std::abs(std::nextafter(esperado[i], 1e300) - esperado[i]), 1e-300);
                break;
            }
        Estado.counters["primer_distinto"] = primero;
        Estado.counters["primer_distinto_ulp"] = ulp;
        double carga[1] = {0};
        if (getloadavg(carga, 1) == 1)
            Estado.counters["carga_media"] = carga[0];
        Estado.SetLabel(porPaso / aManoPorPaso <= 3 ? "bajo el objetivo" : "SOBRE EL OBJETIVO");
    }
}

} // namespace

BENCHMARK(AnilloAMano)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Cadena)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(AsignacionesPorPaso)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
