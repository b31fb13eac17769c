// One element whose equation is a long sum over other elements, evaluated once per step as the
// engine evaluates it (its feeders hold their values).
// - "SumaLarga/N": an N-term sum over N auxiliaries with values of 15 digits, on the compiled
//   path (the default) and on the textual one. Counters: "s_por_paso", "compilada" (1 when the
//   compiled path took it) beside "objetivo_compilada" (1: no length falls back to text).
// - "TextoPorCaracter/C": the textual path on a sum of C characters over auxiliaries;
//   "s_por_caracter" must stay flat from 1k to 1M characters. "Linealidad" prints the ratio of
//   the 1M time per character to the 1k one beside its target.
#include "Comunes/UElementosDinamicos.h"
#include "Formulas/UEvaluador.h"
#include "Motor/UElementosEvaluacion.h"
#include "Motor/UEvaluacionCompilada.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// The evaluation element of the sum, which tells whether its equation took the compiled path.
class TSuma : public TElementoEvaluacion {
public:
    bool Compilada() const { return FCompilada && FCompilada->Compilable(); }
};

// Feeders auxiliaries "P0", "P1", ... of the given values, and the auxiliary "S" of Definicion
// connected from all of them.
class TModeloSuma {
public:
    TModeloSuma(const std::vector<std::string>& Valores, const std::string& Definicion,
                TModoEvaluacion Modo)
    {
        FEvaluador.SetModoEvaluacion(Modo);
        FEvaluador.VDT = 1;
        auto* suma = new TAuxiliarDinamico("S");
        suma->SetDefinicion(Definicion);
        suma->SetDimension(1);
        for (size_t k = 0; k < Valores.size(); ++k) {
            auto* p = new TAuxiliarDinamico("P" + std::to_string(k));
            p->SetDefinicion(Valores[k]);
            p->SetDimension(1);
            FElementos.Add(p);
            FLineas.Add(new TLineaDinamico(p, suma));
            Agregar(std::make_unique<TElementoEvaluacion>(), p);
        }
        FElementos.Add(suma);
        auto s = std::make_unique<TSuma>();
        FSuma = s.get();
        Agregar(std::move(s), suma);
        for (int i = 0; i < FLista.Count(); ++i)
            (void)FLista.Get(i)->Preparar(FLista);
        for (int i = 0; i + 1 < FLista.Count(); ++i)
            FBien = FLista.Get(i)->Evaluarse() && FBien;
    }

    /// The sum's evaluation in one step; false when it fails.
    bool Paso() { return FSuma->Evaluarse(); }
    bool Bien() const { return FBien; }
    bool Compilada() const { return FSuma->Compilada(); }
    double Valor() const { return FSuma->Valor(0); }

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
    TSuma* FSuma = nullptr;
    bool FBien = true;
};

// N feeders of values k/7 and their sum "P0+P1+...".
TModeloSuma SumaDeN(int N, TModoEvaluacion Modo)
{
    std::vector<std::string> valores;
    std::string definicion;
    for (int k = 0; k < N; ++k) {
        valores.push_back(std::to_string(k + 1) + "/7");
        definicion += (k ? "+P" : "P") + std::to_string(k);
    }
    return TModeloSuma(valores, definicion, Modo);
}

// Up to 1,000 feeders of one digit and a sum of Caracteres characters naming each of them,
// "P0+P1+...".
TModeloSuma SumaDeCaracteres(size_t Caracteres)
{
    const int alimentadores = static_cast<int>(std::min<size_t>(1000, Caracteres / 5));
    std::vector<std::string> valores;
    for (int k = 0; k < alimentadores; ++k)
        valores.push_back(std::to_string(k % 10));
    std::string definicion = "P0";
    for (int k = 1; definicion.size() < Caracteres; ++k)
        definicion += "+P" + std::to_string(k % alimentadores);
    return TModeloSuma(valores, definicion, meTextual);
}

void Medir(benchmark::State& Estado, TModeloSuma& Modelo)
{
    if (!Modelo.Bien() || !Modelo.Paso()) {
        Estado.SkipWithError("la ecuacion falla");
        return;
    }
    for (auto _ : Estado) {
        if (!Modelo.Paso()) {
            Estado.SkipWithError("la ecuacion falla");
            break;
        }
        benchmark::DoNotOptimize(Modelo.Valor());
    }
}

void SumaLarga(benchmark::State& Estado, TModoEvaluacion Modo)
{
    TModeloSuma modelo = SumaDeN(static_cast<int>(Estado.range(0)), Modo);
    Medir(Estado, modelo);
    Estado.counters["s_por_paso"] =
        benchmark::Counter(static_cast<double>(Estado.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (Modo != meTextual) {
        Estado.counters["compilada"] = modelo.Compilada() ? 1 : 0;
        Estado.counters["objetivo_compilada"] = 1;
    }
}

void SumaLargaCompilada(benchmark::State& Estado)
{
    SumaLarga(Estado, meCompilado);
}

void SumaLargaTextual(benchmark::State& Estado)
{
    SumaLarga(Estado, meTextual);
}

void TextoPorCaracter(benchmark::State& Estado)
{
    const auto caracteres = static_cast<size_t>(Estado.range(0));
    TModeloSuma modelo = SumaDeCaracteres(caracteres);
    Medir(Estado, modelo);
    Estado.counters["s_por_caracter"] = benchmark::Counter(
        static_cast<double>(Estado.iterations()) * static_cast<double>(caracteres),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The textual path's time per character at 1M characters over that at 1k, in one run.
void Linealidad(benchmark::State& Estado)
{
    const auto porCaracter = [](size_t Caracteres, int Pasos) {
        TModeloSuma modelo = SumaDeCaracteres(Caracteres);
        (void)modelo.Paso();
        const auto inicio = std::chrono::steady_clock::now();
        for (int i = 0; i < Pasos; ++i)
            (void)modelo.Paso();
        const std::chrono::duration<double> t = std::chrono::steady_clock::now() - inicio;
        return t.count() / Pasos / static_cast<double>(Caracteres);
    };
    for (auto _ : Estado) {
        const double mil = porCaracter(1000, 2000);
        const double millon = porCaracter(1000000, 3);
        Estado.counters["s_por_caracter_1k"] = mil;
        Estado.counters["s_por_caracter_1M"] = millon;
        Estado.counters["1M_sobre_1k"] = millon / mil;
        Estado.counters["objetivo_max"] = 1.5;
    }
}

} // namespace

BENCHMARK(SumaLargaCompilada)->Arg(8000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SumaLargaTextual)->Arg(8000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(TextoPorCaracter)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Linealidad)->Iterations(1)->Unit(benchmark::kMillisecond);
