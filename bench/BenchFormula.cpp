// Compiled formulas: running a typical equation many times, a model-sized set of them per
// step, and compiling a text with its values written in (the evaluator's way).
#include "Formulas/FC.h"
#include "Formulas/FCLib.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// T, DT, VINICIAL, VFINAL, NITERACION and five element values.
std::array<double, 10> Argumentos()
{
    return {12.5, 0.25, 0, 100, 50, 1234.5, 0.02, 345.6, 12, 3.5};
}

const char* const kTipica = "%5*%6-%7/(%8+1)+MAX(%9,0)*SIN(%0)-IIF(%0>10,%1*2,0)";

void EjecutarFormulaTipica(benchmark::State& estado)
{
    TFormulaCompilerE f;
    f.SetSource(kTipica);
    auto x = Argumentos();
    double suma = 0;
    for (auto _ : estado) {
        x[0] += 1e-9;
        suma += f.F(x);
        benchmark::DoNotOptimize(suma);
    }
    estado.counters["resultado"] = f.F(Argumentos());
    estado.SetItemsProcessed(estado.iterations());
}

// One integration step of a 300-element model: every element's formula runs once.
void PasoModelo300(benchmark::State& estado)
{
    const char* const fuentes[] = {
        "%5*%6",
        "%7/(%8+1)-%5*0.1",
        "MAX(%9,0)*SIN(%0)",
        "IIF(%0>10,%1*2,%6)",
        "(%5+%7)*%6-SQR(%9)/100",
        "EXP(-%6*%0)*%5",
        "%3-%0",
        "MIN(%5,%7,%9)+ABS(%8-%9)",
    };
    std::vector<std::unique_ptr<TFormulaCompilerE>> modelo;
    for (int i = 0; i < 300; ++i) {
        modelo.push_back(std::make_unique<TFormulaCompilerE>());
        modelo.back()->SetSource(fuentes[i % std::size(fuentes)]);
    }
    auto x = Argumentos();
    double suma = 0;
    for (auto _ : estado) {
        for (auto& f : modelo)
            suma += f->F(x);
        x[0] += x[1];
        benchmark::DoNotOptimize(suma);
    }
    estado.counters["suma"] = suma;
    estado.counters["formulas/s"] = benchmark::Counter(
        static_cast<double>(estado.iterations()) * 300, benchmark::Counter::kIsRate);
}

// A new text at every run: values written into it, reserved names left to the aliases.
void CompilarTextoSustituido(benchmark::State& estado)
{
    TFormulaLib biblioteca;
    const char* const alias[][2] = {
        {"T", "%0"}, {"DT", "%1"}, {"VINICIAL", "%2"}, {"VFINAL", "%3"}, {"NITERACION", "%4"}};
    for (const auto& a : alias)
        (void)biblioteca.Aliases().Add(a[0], a[1]);
    TFormulaCompilerE f;
    f.SetLib(&biblioteca);
    f.SetUnknownNames(true);
    f.SetOnVariable([](const std::string&) { return 1.0; });
    const std::string textos[] = {
        "(1234.5)*(0.02)-(345.6)/((12)+1)+MAX((3.5),0)*SIN(T)-IIF(T>10,DT*2,0)",
        "(1234.6)*(0.02)-(345.5)/((12)+1)+MAX((3.4),0)*SIN(T)-IIF(T>10,DT*2,0)",
    };
    const auto x = Argumentos();
    double suma = 0;
    size_t i = 0;
    for (auto _ : estado) {
        f.SetSource(textos[i++ & 1]);
        suma += f.F(x);
        benchmark::DoNotOptimize(suma);
    }
    estado.counters["resultado"] = suma / static_cast<double>(estado.iterations());
    estado.SetItemsProcessed(estado.iterations());
}

} // namespace

BENCHMARK(EjecutarFormulaTipica);
BENCHMARK(PasoModelo300);
BENCHMARK(CompilarTextoSustituido);
