// One integration step of a chain model (levels L0..Ln-1, flow Fk = Lk * 0.05 from Lk into
// Lk+1), evaluation elements driven in order as the engine drives them, every value recorded:
// on the textual path, on the compiled path (default and reproduction mode), and as a
// hand-written loop over plain double arrays with the same Euler update and recording, the
// lower bound. The counter "asignaciones" is the heap allocations per step.
#include "Comunes/UElementosDinamicos.h"
#include "Formulas/UEvaluador.h"
#include "Motor/UElementosEvaluacion.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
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

constexpr int kPasosPorCorrida = 1000; // then the run starts again
constexpr double kDt = 0.25;

// Prefijo followed by K; built by appending, which this compiler does not take for an
// overlapping copy as it does "L" + std::to_string(K).
std::string Nombre(const char* Prefijo, int K)
{
    std::string nombre(Prefijo);
    nombre += std::to_string(K);
    return nombre;
}

// The chain of N elements (N / 2 levels and as many flows) and its evaluation elements,
// levels first as the engine orders them.
class TCadena {
public:
    TCadena(int N, TModoEvaluacion Modo)
    {
        FEvaluador.SetModoEvaluacion(Modo);
        FEvaluador.VDT = kDt;
        const int niveles = N / 2;
        std::vector<TNivelDinamico*> l;
        for (int k = 0; k < niveles; ++k) {
            auto* nivel = new TNivelDinamico(Nombre("L", k));
            nivel->SetDefinicion(k == 0 ? "1000" : "0");
            nivel->SetDimension(1);
            FElementos.Add(nivel);
            l.push_back(nivel);
        }
        std::vector<TFlujoDinamico*> f;
        for (int k = 0; k < niveles; ++k) {
            auto* flujo = new TFlujoDinamico(l[k], Nombre("F", k));
            flujo->SetDefinicion(Nombre("L", k) + "*0.05");
            flujo->SetDimension(1);
            FElementos.Add(flujo);
            l[k]->InsOrigFlow(flujo);
            if (k + 1 < niveles) {
                flujo->SetDestino(l[k + 1]);
                l[k + 1]->InsDestFlow(flujo);
            }
            FLineas.Add(new TLineaDinamico(l[k], flujo));
            f.push_back(flujo);
        }
        for (TNivelDinamico* nivel : l)
            Agregar(std::make_unique<TElementoEvaluacionNivel>(), nivel);
        for (TFlujoDinamico* flujo : f)
            Agregar(std::make_unique<TElementoEvaluacion>(), flujo);
        for (int i = 0; i < FLista.Count(); ++i)
            (void)FLista.Get(i)->Preparar(FLista);
        FGrabado.assign(static_cast<size_t>(FLista.Count()) * kPasosPorCorrida, 0.0);
    }

    /// One step: every element in order, every value recorded. False when one fails.
    bool Paso()
    {
        if (FPaso == kPasosPorCorrida) {
            FPaso = 0;
            for (int i = 0; i < FLista.Count(); ++i)
                FLista.Get(i)->Reiniciar();
        }
        FEvaluador.VT = FPaso * kDt;
        FEvaluador.VNI = FPaso;
        double* grabar =
            &FGrabado[static_cast<size_t>(FPaso) * static_cast<size_t>(FLista.Count())];
        for (int i = 0; i < FLista.Count(); ++i) {
            TElementoEvaluacion* e = FLista.Get(i);
            if (!e->Evaluarse())
                return false;
            grabar[i] = e->Valor(0);
        }
        ++FPaso;
        return true;
    }
    double Ultimo() const { return FGrabado[static_cast<size_t>(FLista.Count()) - 1]; }

private:
    void Agregar(std::unique_ptr<TElementoEvaluacion> E, TElemento* Elemento)
    {
        (void)E->Asignar(Elemento);
        E->SetEvaluador(&FEvaluador);
        FLista.Add(E.get());
        FPropios.push_back(std::move(E));
    }

    TListaElementosDinamico FElementos;
    TListaLineaDinamico FLineas;
    TEvaluador FEvaluador;
    TListaElementosEvaluacion FLista;
    std::vector<std::unique_ptr<TElementoEvaluacion>> FPropios;
    std::vector<double> FGrabado;
    int FPaso = 0;
};

void Cadena(benchmark::State& Estado, TModoEvaluacion Modo)
{
    TCadena cadena(static_cast<int>(Estado.range(0)), Modo);
    if (!cadena.Paso()) { // the first step compiles
        Estado.SkipWithError("un elemento falla");
        return;
    }
    const int64_t antes = gAsignaciones.load();
    for (auto _ : Estado) {
        if (!cadena.Paso()) {
            Estado.SkipWithError("un elemento falla");
            break;
        }
    }
    Estado.counters["asignaciones"] = benchmark::Counter(
        static_cast<double>(gAsignaciones.load() - antes), benchmark::Counter::kAvgIterations);
    Estado.counters["elementos"] = benchmark::Counter(
        static_cast<double>(Estado.iterations() * Estado.range(0)), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(cadena.Ultimo());
}

void Textual(benchmark::State& Estado)
{
    Cadena(Estado, meTextual);
}

void Compilado(benchmark::State& Estado)
{
    Cadena(Estado, meCompilado);
}

void Reproduccion(benchmark::State& Estado)
{
    Cadena(Estado, meReproduccion);
}

// The same chain by hand: the levels integrate the flows of the last step (Euler), then the
// flows are computed, and every value is recorded.
void AMano(benchmark::State& Estado)
{
    const auto n = static_cast<size_t>(Estado.range(0));
    const size_t niveles = n / 2;
    std::vector<double> l(niveles), f(niveles), grabado(n * kPasosPorCorrida);
    int paso = kPasosPorCorrida;
    const int64_t antes = gAsignaciones.load();
    for (auto _ : Estado) {
        if (paso == kPasosPorCorrida) {
            paso = 0;
            for (size_t k = 0; k < niveles; ++k)
                l[k] = k == 0 ? 1000 : 0;
        } else {
            for (size_t k = 0; k < niveles; ++k) {
                double r = l[k];
                if (k > 0)
                    r += f[k - 1] * kDt;
                r -= f[k] * kDt;
                l[k] = r;
            }
        }
        for (size_t k = 0; k < niveles; ++k)
            f[k] = l[k] * 0.05;
        double* grabar = &grabado[static_cast<size_t>(paso) * n];
        for (size_t k = 0; k < niveles; ++k)
            grabar[k] = l[k];
        for (size_t k = 0; k < niveles; ++k)
            grabar[niveles + k] = f[k];
        ++paso;
        benchmark::ClobberMemory();
    }
    Estado.counters["asignaciones"] = benchmark::Counter(
        static_cast<double>(gAsignaciones.load() - antes), benchmark::Counter::kAvgIterations);
    Estado.counters["elementos"] = benchmark::Counter(
        static_cast<double>(Estado.iterations() * Estado.range(0)), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(grabado[n - 1]);
}

} // namespace

BENCHMARK(Textual)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Compilado)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Reproduccion)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(AMano)->Arg(1000)->Unit(benchmark::kMicrosecond);

namespace {

// The ratios the compiled path must reach, measured over the same steps: textual over
// compiled, and compiled over the hand-written loop.
void Proporciones(benchmark::State& Estado)
{
    const int n = static_cast<int>(Estado.range(0));
    const auto tiempo = [](auto&& Paso, int Pasos) {
        const auto inicio = std::chrono::steady_clock::now();
        for (int i = 0; i < Pasos; ++i)
            Paso();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() /
               Pasos;
    };
    for (auto _ : Estado) {
        TCadena textual(n, meTextual), compilado(n, meCompilado);
        (void)textual.Paso();
        (void)compilado.Paso();
        const double t = tiempo([&] { (void)textual.Paso(); }, 50);
        const double c = tiempo([&] { (void)compilado.Paso(); }, 2000);
        const auto nv = static_cast<size_t>(n / 2);
        std::vector<double> l(nv, 1.0), f(nv), grabado(static_cast<size_t>(n));
        const double m = tiempo(
            [&] {
                for (size_t k = 0; k < nv; ++k) {
                    double r = l[k];
                    if (k > 0)
                        r += f[k - 1] * kDt;
                    r -= f[k] * kDt;
                    l[k] = r;
                }
                for (size_t k = 0; k < nv; ++k)
                    f[k] = l[k] * 0.05;
                for (size_t k = 0; k < nv; ++k) {
                    grabado[k] = l[k];
                    grabado[nv + k] = f[k];
                }
                benchmark::ClobberMemory();
            },
            20000);
        Estado.counters["textual_sobre_compilado"] = t / c;
        Estado.counters["compilado_sobre_a_mano"] = c / m;
    }
}

} // namespace

BENCHMARK(Proporciones)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
