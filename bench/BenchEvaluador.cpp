// Equation texts as the engine hands them to the evaluator, values already written in: each
// step's text differs from the last, so every evaluation rewrites, compiles and runs. The
// baseline for a compiled evaluation path.
#include "Formulas/UEvaluador.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Two steps of one equation, alternated so that the compiler never reuses the last program.
void Resolver(benchmark::State& estado, const char* Paso1, const char* Paso2)
{
    const std::string textos[] = {Paso1, Paso2};
    TEvaluador e;
    e.VDT = 0.25;
    double suma = 0;
    size_t i = 0;
    for (auto _ : estado) {
        e.VT = static_cast<double>(i % 400) * e.VDT;
        double r = 0;
        if (!e.ResolverEcuacion(textos[i++ & 1], r)) {
            estado.SkipWithError("la ecuacion falla");
            break;
        }
        suma += r;
        benchmark::DoNotOptimize(suma);
    }
    estado.counters["resultado"] = suma / static_cast<double>(estado.iterations());
    estado.SetItemsProcessed(estado.iterations());
}

} // namespace

BENCHMARK_CAPTURE(Resolver, flujo_neto, "(12.5)*(0.03)-(4)", "(12.6)*(0.03)-(4)");
BENCHMARK_CAPTURE(Resolver, si, "IF((12.5)>(10),(12.5)*(0.03),(0.5))",
                  "IF((9.5)>(10),(9.5)*(0.03),(0.5))");
BENCHMARK_CAPTURE(Resolver, pulso, "PULSE((10),(5),(10),T,DT)*(1.5)",
                  "PULSE((10),(5),(10),T,DT)*(1.6)");
BENCHMARK_CAPTURE(Resolver, minimo_maximo, "MIN((12.5),MAX((3.25),(4)))*(0.5)",
                  "MIN((12.6),MAX((3.5),(4)))*(0.5)");
// A lookup in a table of five points written out as an expression.
BENCHMARK_CAPTURE(Resolver, tabla,
                  "IIF((12.5)<10,0+((12.5)-0)*(0.2),IIF((12.5)<20,2+((12.5)-10)*(0.15),"
                  "IIF((12.5)<30,3.5+((12.5)-20)*(0.05),IIF((12.5)<40,4+((12.5)-30)*(0.01),"
                  "4.1))))",
                  "IIF((12.6)<10,0+((12.6)-0)*(0.2),IIF((12.6)<20,2+((12.6)-10)*(0.15),"
                  "IIF((12.6)<30,3.5+((12.6)-20)*(0.05),IIF((12.6)<40,4+((12.6)-30)*(0.01),"
                  "4.1))))");
