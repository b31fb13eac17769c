// One evaluation of a fuzzy system as the engine asks for it at every step: two inputs, one
// output, four rules, for each defuzzifier; and the preparation of its output figures. The
// centre of mass, the dearest, has a target: under 10 us an evaluation (see the CPU column).
#include "Fis/UFIS.h"

#include <benchmark/benchmark.h>

namespace {

// Declares each variable before its sets, and the rules last, since they refer to both by name.
// The final flag is true for inputs and false for the output.
void ConstruirVentilador(TFIS& F)
{
    const auto conjunto = [&](const char* Variable, const char* Nombre, const char* Parametros,
                              bool Entrada) {
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, Parametros, Nombre, Variable,
                                 Entrada);
    };
    F.AgregarVariableLinguistica("TEMP", 0, 100, true);
    // The three numbers are the triangle's left foot, peak and right foot. FRIA and CALIENTE
    // overlap from 30 to 60, so at 45 both have membership 0.375.
    conjunto("TEMP", "FRIA", "[0,20,60]", true);
    conjunto("TEMP", "CALIENTE", "[30,70,100]", true);
    F.AgregarVariableLinguistica("HUMEDAD", 0, 100, true);
    conjunto("HUMEDAD", "SECA", "[0,30,70]", true);
    conjunto("HUMEDAD", "HUMEDA", "[30,70,100]", true);
    F.AgregarVariableLinguistica("VENTILADOR", 0, 10, false);
    conjunto("VENTILADOR", "LENTO", "[0,2,5]", false);
    conjunto("VENTILADOR", "MEDIO", "[2,5,8]", false);
    conjunto("VENTILADOR", "RAPIDO", "[5,8,10]", false);
    F.AgregarRegla("TEMP ES FRIA Y HUMEDAD ES SECA ENTONCES VENTILADOR ES LENTO");
    F.AgregarRegla("TEMP ES FRIA Y HUMEDAD ES HUMEDA ENTONCES VENTILADOR ES MEDIO");
    F.AgregarRegla("TEMP ES CALIENTE O HUMEDAD ES HUMEDA ENTONCES VENTILADOR ES RAPIDO");
    F.AgregarRegla("TEMP NO ES CALIENTE ENTONCES VENTILADOR ES MEDIO");
}

void Evaluar(benchmark::State& estado, TTipoDeBorrosificador Metodo)
{
    TFIS f;
    ConstruirVentilador(f);
    f.SetTipoDeDeborrosificador(Metodo);
    double suma = 0;
    int i = 0;
    for (auto _ : estado) {
        TListaUnidad salida;
        // The temperature cycles from 5 to 94 while the humidity runs opposite, from 95 down to 6.
        // Both stay inside their 0 to 100 ranges, and consecutive evaluations never get the same
        // inputs.
        const double t = 5 + (i++ % 90);
        if (!f.Evaluar({"TEMP", "HUMEDAD"}, {t, 100 - t}, salida)) {
            estado.SkipWithError("no evalúa");
            break;
        }
        suma += salida.Get(0).valor();
    }
    estado.counters["salida_media"] = suma / static_cast<double>(estado.iterations());
    // 10,000 ns is the 10 us target, reported for this method only.
    if (Metodo == TTipoDeBorrosificador::Centro_Masa)
        estado.counters["meta_ns"] = 10000;
    estado.SetItemsProcessed(estado.iterations());
}

void Preparar(benchmark::State& estado)
{
    TFIS f;
    ConstruirVentilador(f);
    for (auto _ : estado) {
        // Sets the output variable again with its own name and range, so the system stays the same
        // from one iteration to the next. The measured time includes this call as well as
        // Preparar.
        f.ModificarVariableLinguistica("VENTILADOR", false, "VENTILADOR", "[0,10]");
        f.Preparar();
    }
    // LENTO, MEDIO and RAPIDO; a literal, to be changed by hand along with ConstruirVentilador.
    estado.counters["conjuntos"] = 3;
}

} // namespace

BENCHMARK_CAPTURE(Evaluar, singleton, TTipoDeBorrosificador::Deborrosificador_Singleton);
BENCHMARK_CAPTURE(Evaluar, centro_masa, TTipoDeBorrosificador::Centro_Masa);
BENCHMARK_CAPTURE(Evaluar, media_centros, TTipoDeBorrosificador::Media_D_Centros);
BENCHMARK(Preparar);
