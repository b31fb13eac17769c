// Whole runs of generated models on the engine's thread, with no pacing: a chain of N levels,
// each drained into the next by a flow read from an auxiliary; and the same chain where every
// auxiliary goes through an information delay and a table function. The counter
// "s_por_elemento_paso" is the time of one element's evaluation in one integration step. Each
// chain runs on the compiled evaluation path (the default) and on the textual one; the chain
// of levels also as a hand-written loop over double arrays (the lower bound), and
// "ProporcionesCadena" prints the ratios of the three.
#include "ApoyoModelos.h"
#include "Formulas/UEvaluador.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <memory>
#include <string>

namespace {

using namespace apoyo_bench;
using TReloj = apoyo_bench::TReloj;

class TModeloCadena : public TModeloVacio {
public:
    TModeloCadena(int Niveles, bool ConRetardos)
    {
        auto* tasa = Nuevo<TParametroDinamico>("TASA", "0.05");
        TNivelDinamico* anterior = nullptr;
        for (int i = 0; i < Niveles; ++i) {
            const std::string n = std::to_string(i);
            auto* nivel = Nuevo<TNivelDinamico>("N" + n, i == 0 ? "1000" : "0");
            if (anterior)
                anterior->InsOrigFlow(Flujo(nivel, anterior));
            auto* aux = Nuevo<TAuxiliarDinamico>("A" + n, "N" + n + "*TASA");
            Conectar(nivel, aux);
            Conectar(tasa, aux);
            if (ConRetardos) {
                auto* retardo = Nuevo<TRetardoDinamico>("R" + n, "RETARDO(A" + n + ", 4, 2)");
                Conectar(aux, retardo);
                auto* tabla =
                    Nuevo<TMultiplicadorDinamico>("M" + n, "INTLINEAL(2,0,250,0,5,10,20,40)");
                Conectar(retardo, tabla);
            }
            FUltimoAux = aux;
            FUltimoTabla = ConRetardos
                               ? Datos.ListaElementos()->Get(Datos.ListaElementos()->Count() - 1)
                               : nullptr;
            anterior = nivel;
        }
    }

private:
    // The flow from the previous level into Destino, read from the previous auxiliary (and
    // from its table, when the chain has them).
    TFlujoDinamico* Flujo(TNivelDinamico* Destino, TNivelDinamico* Origen)
    {
        std::string definicion = FUltimoAux->Identificador();
        if (FUltimoTabla)
            definicion += "+" + FUltimoTabla->Identificador() + "*0";
        auto f = std::make_unique<TFlujoDinamico>(Origen, "F" + Destino->Identificador());
        f->SetDefinicion(definicion);
        TFlujoDinamico* p = f.get();
        Datos.ListaElementos()->Add(f.release());
        p->SetDestino(Destino);
        Destino->InsDestFlow(p);
        Conectar(FUltimoAux, p);
        if (FUltimoTabla)
            Conectar(FUltimoTabla, p);
        return p;
    }
    TElemento* FUltimoAux = nullptr;
    TElemento* FUltimoTabla = nullptr;
};

void Correr(benchmark::State& Estado, bool ConRetardos, TModoEvaluacion Modo = meCompilado)
{
    const auto niveles = static_cast<int>(Estado.range(0));
    const auto pasos = static_cast<int>(Estado.range(1));
    TModeloCadena modelo(niveles, ConRetardos);
    TMotorTarvesino motor;
    motor.ManejadorEvaluacion().AEvaluador().SetModoEvaluacion(Modo);
    PonerCondiciones(motor, pasos);
    motor.SetDatosProyecto(&modelo.Datos);
    if (!motor.PuedeIniciar()) {
        Estado.SkipWithError("el modelo no arranca");
        return;
    }
    int64_t iteraciones = 0;
    for (auto _ : Estado) {
        motor.Iniciar();
        EsperarParado(motor, std::chrono::milliseconds(10));
        iteraciones += motor.ContadorIteraciones();
    }
    const double elementoPasos =
        static_cast<double>(motor.ContadorVariables()) * static_cast<double>(iteraciones);
    Estado.counters["elementos"] = motor.ContadorVariables();
    Estado.counters["pasos"] = static_cast<double>(motor.ContadorIteraciones());
    Estado.counters["s_por_elemento_paso"] = benchmark::Counter(
        elementoPasos, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::string ultimo = "N"; // appended: "N" + a temporary makes g++ 12 warn of an overlap
    ultimo += std::to_string(niveles - 1);
    Estado.counters["nivel_final"] = motor.ValoresElementosCadena(ultimo, 0);
}

void CadenaDeNiveles(benchmark::State& Estado)
{
    Correr(Estado, false);
}

void CadenaConRetardosYTablas(benchmark::State& Estado)
{
    Correr(Estado, true);
}

void CadenaDeNivelesTextual(benchmark::State& Estado)
{
    Correr(Estado, false, meTextual);
}

void CadenaConRetardosYTablasTextual(benchmark::State& Estado)
{
    Correr(Estado, true, meTextual);
}

// The chain of levels by hand: each auxiliary from its level, each flow from the auxiliary
// before it, the levels integrated by Euler, the first and the last point recorded.
double CadenaAMano(int Niveles, int Pasos, std::vector<double>& Grabado)
{
    const auto n = static_cast<size_t>(Niveles);
    std::vector<double> nivel(n, 0.0), aux(n), flujo(n, 0.0);
    nivel[0] = 1000;
    const double tasa = 0.05, dt = 1;
    Grabado.assign(3 * n * 2, 0.0);
    for (int paso = 0; paso < Pasos; ++paso) {
        if (paso > 0)
            for (size_t i = 0; i < n; ++i) {
                double r = nivel[i];
                if (i > 0)
                    r += flujo[i] * dt;
                if (i + 1 < n)
                    r -= flujo[i + 1] * dt;
                nivel[i] = r;
            }
        for (size_t i = 0; i < n; ++i)
            aux[i] = nivel[i] * tasa;
        for (size_t i = 1; i < n; ++i)
            flujo[i] = aux[i - 1];
        if (paso == 0 || paso == Pasos - 1) {
            double* g = &Grabado[paso == 0 ? 0 : 3 * n];
            for (size_t i = 0; i < n; ++i) {
                g[3 * i] = nivel[i];
                g[3 * i + 1] = aux[i];
                g[3 * i + 2] = flujo[i];
            }
        }
        benchmark::ClobberMemory();
    }
    return nivel[n - 1];
}

void CadenaDeNivelesAMano(benchmark::State& Estado)
{
    const auto niveles = static_cast<int>(Estado.range(0));
    const auto pasos = static_cast<int>(Estado.range(1));
    std::vector<double> grabado;
    double final = 0;
    for (auto _ : Estado)
        final = CadenaAMano(niveles, pasos, grabado);
    Estado.counters["s_por_elemento_paso"] = benchmark::Counter(
        3.0 * niveles * pasos * static_cast<double>(Estado.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Estado.counters["nivel_final"] = final;
}

// One run of the chain on the engine in Modo, in seconds.
double TiempoDeCorrida(int Niveles, int Pasos, TModoEvaluacion Modo)
{
    TModeloCadena modelo(Niveles, false);
    TMotorTarvesino motor;
    motor.ManejadorEvaluacion().AEvaluador().SetModoEvaluacion(Modo);
    PonerCondiciones(motor, Pasos);
    motor.SetDatosProyecto(&modelo.Datos);
    if (!motor.PuedeIniciar())
        return 0;
    const auto inicio = TReloj::now();
    motor.Iniciar();
    EsperarParado(motor);
    return Segundos(inicio);
}

void ProporcionesCadena(benchmark::State& Estado)
{
    const auto niveles = static_cast<int>(Estado.range(0));
    const auto pasos = static_cast<int>(Estado.range(1));
    for (auto _ : Estado) {
        double textual = 1e300, compilado = 1e300, aMano = 1e300;
        std::vector<double> grabado;
        for (int vez = 0; vez < 3; ++vez) { // the best of three
            textual = std::min(textual, TiempoDeCorrida(niveles, pasos, meTextual));
            compilado = std::min(compilado, TiempoDeCorrida(niveles, pasos, meCompilado));
            const auto inicio = TReloj::now();
            for (int k = 0; k < 100; ++k)
                benchmark::DoNotOptimize(CadenaAMano(niveles, pasos, grabado));
            aMano = std::min(aMano, Segundos(inicio) / 100);
        }
        Estado.counters["textual_sobre_compilado"] = textual / compilado;
        Estado.counters["compilado_sobre_a_mano"] = compilado / aMano;
    }
}

} // namespace

BENCHMARK(CadenaDeNiveles)
    ->Args({1000, 200})
    ->Args({10, 1000})
    ->Args({100, 200})
    ->Args({1000, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(CadenaConRetardosYTablas)
    ->Args({10, 1000})
    ->Args({100, 200})
    ->Args({1000, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(CadenaDeNivelesTextual)->Args({1000, 20})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CadenaConRetardosYTablasTextual)
    ->Args({1000, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(CadenaDeNivelesAMano)->Args({1000, 20})->Args({1000, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(ProporcionesCadena)->Args({1000, 200})->Iterations(1)->Unit(benchmark::kMillisecond);
