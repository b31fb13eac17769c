// The text work of every simulation step: each element's values written into its equation,
// the equation split into tokens, and vector definitions expanded.
#include "Formulas/UProcesos.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

void EscribirNumeros(benchmark::State& estado)
{
    // The fixed seed makes repeated runs of one build format the same numbers, so their times can
    // be compared.
    std::mt19937_64 azar(1);
    std::uniform_real_distribution<double> valor(-1e6, 1e6);
    std::vector<double> valores(4096);
    for (double& v : valores)
        v = valor(azar);
    // Two fixed entries join the random ones: a short fraction, and a magnitude far outside the
    // ±1e6 range drawn above.
    valores[0] = 0.5;
    valores[1] = 1e20;
    size_t i = 0;
    int64_t caracteres = 0;
    for (auto _ : estado) {
        // The mask wraps the index without a division and needs a power-of-two pool: when i is
        // 4096, 4096 & 4095 is 0 and the first value comes round again.
        const std::string texto = ExtendedACadena(valores[i++ & 4095]);
        caracteres += static_cast<int64_t>(texto.size());
        benchmark::DoNotOptimize(texto.data());
    }
    estado.SetItemsProcessed(estado.iterations());
    estado.counters["caracteres"] = benchmark::Counter(static_cast<double>(caracteres) /
                                                       static_cast<double>(estado.iterations()));
}

const std::string kEcuacion =
    "IF(POBLACION > CAPACIDAD_MAXIMA, (TASA_NATALIDAD - 0.25) * POBLACION / 1.5E3, "
    "MIN(RECURSOS(2), 100) + STEP(5, 10, T) * DT)";

void TokenizarEcuacion(benchmark::State& estado)
{
    size_t tokens = 0;
    for (auto _ : estado) {
        const Arrayofstring t = SepararTokens(kEcuacion);
        // Each pass splits the same text, so the last count stands for all of them.
        tokens = t.size();
        benchmark::DoNotOptimize(t.data());
    }
    estado.SetBytesProcessed(estado.iterations() * static_cast<int64_t>(kEcuacion.size()));
    estado.counters["tokens"] = static_cast<double>(tokens);
}

void ExpandirDefinicionVectorial(benchmark::State& estado)
{
    // Built before timing starts; an argument of 3 gives A*[0.5,1.5,2.5]+B/2.
    std::string texto = "A*[";
    for (int i = 0; i < estado.range(0); ++i)
        texto.append(i ? "," : "").append(std::to_string(i)).append(".5");
    texto += "]+B/2";
    size_t elementos = 0;
    for (auto _ : estado) {
        const Arrayofstring e = ExpandirVectorEntreParentesis(texto);
        elementos = e.size();
        benchmark::DoNotOptimize(e.data());
    }
    estado.counters["elementos"] = static_cast<double>(elementos);
}

}  // namespace

BENCHMARK(EscribirNumeros);
BENCHMARK(TokenizarEcuacion);
// The argument is the number of bracketed elements, so the three sizes show how time grows with
// the list.
BENCHMARK(ExpandirDefinicionVectorial)->Arg(1)->Arg(10)->Arg(1000);
