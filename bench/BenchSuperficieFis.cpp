// The control surface of a fuzzy system: 900 evaluations of two inputs, one output, nine rules
// and the centre of mass, as the editor samples it. Target: under 50 ms a surface (see the
// real-time column; "meta_ms" beside it).
#include "Fis/UFIS.h"
#include "Fis/USuperficieFis.h"

#include <benchmark/benchmark.h>

namespace {

void ConstruirNueveReglas(TFIS& F)
{
    const char* const nombres[] = {"BAJO", "MEDIO", "ALTO"};
    const char* const parametros[] = {"[0,0.001,50]", "[0,50,100]", "[50,99.999,100]"};
    for (const char* v : {"A", "B"}) {
        F.AgregarVariableLinguistica(v, 0, 100, true);
        for (int i = 0; i < 3; ++i)
            F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, parametros[i], nombres[i],
                                     v, true);
    }
    F.AgregarVariableLinguistica("S", 0, 10, false);
    const char* const salidas[] = {"[0,0.001,5]", "[0,5,10]", "[5,9.999,10]"};
    for (int i = 0; i < 3; ++i)
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, salidas[i], nombres[i], "S",
                                 false);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            F.AgregarRegla(std::string("A ES ") + nombres[a] + " Y B ES " + nombres[b] +
                           " ENTONCES S ES " + nombres[(a + b) / 2]);
    F.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
}

void Superficie(benchmark::State& estado)
{
    TFIS f;
    ConstruirNueveReglas(f);
    std::atomic<bool> parar{false};
    double suma = 0;
    for (auto _ : estado) {
        const TSuperficieFis s = MuestrearSuperficie(f, "A", "B", "S", "", parar, nullptr);
        if (s.Evaluadas != TSuperficieFis::kCeldas || !s.Error.empty()) {
            estado.SkipWithError("superficie incompleta");
            break;
        }
        suma += s.Celda(15, 15);
    }
    estado.counters["celda_central"] = suma / static_cast<double>(estado.iterations());
    estado.counters["meta_ms"] = 50;
}

/// The same from the worker, copy of the system included.
void SuperficieEnSuHilo(benchmark::State& estado)
{
    TFIS f;
    ConstruirNueveReglas(f);
    TMuestreoSuperficieFis m;
    for (auto _ : estado) {
        m.Iniciar(f, "A", "B", "S", "", nullptr, nullptr);
        m.Esperar();
    }
    estado.counters["meta_ms"] = 50;
}

} // namespace

BENCHMARK(Superficie)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SuperficieEnSuHilo)->Unit(benchmark::kMillisecond)->UseRealTime();
