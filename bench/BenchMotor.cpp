// Whole runs of generated models on the engine's thread, with no pacing: a chain of N levels,
// each drained into the next by a flow read from an auxiliary; and the same chain where every
// auxiliary goes through an information delay and a table function. The counter
// "s_por_elemento_paso" is the time of one element's evaluation in one integration step: the
// baseline of the evaluation path.
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Motor/UMotorTarvesino.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

class TModeloCadena {
public:
    TModeloCadena(int Niveles, bool ConRetardos)
    {
        Datos.SetListaElementos(std::make_unique<TListaElementosDinamico>());
        Datos.SetListaEscenarios(std::make_unique<TListaEscenarios>());
        Datos.SetListaLinea(std::make_unique<TListaLineaDinamico>());
        Datos.SetListaSector(std::make_unique<TLista>(true));
        Datos.ListaEscenarios()->Add(std::make_unique<TEscenario>(kNombreEscenarioPorDefecto));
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

    TDatosProyectoTarvesino Datos;

private:
    template <class T> T* Nuevo(const std::string& Nombre, const std::string& Definicion)
    {
        auto e = std::make_unique<T>(Nombre);
        e->SetDefinicion(Definicion);
        T* p = e.get();
        Datos.ListaElementos()->Add(e.release());
        return p;
    }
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
    void Conectar(TElemento* Origen, TElemento* Destino)
    {
        auto l = std::make_unique<TLineaDinamico>(Origen, Destino);
        if (Datos.ListaLinea()->Add(l.get()) >= 0)
            (void)l.release();
    }

    TElemento* FUltimoAux = nullptr;
    TElemento* FUltimoTabla = nullptr;
};

void Correr(benchmark::State& Estado, bool ConRetardos)
{
    const auto niveles = static_cast<int>(Estado.range(0));
    const auto pasos = static_cast<int>(Estado.range(1));
    TModeloCadena modelo(niveles, ConRetardos);
    TMotorTarvesino motor;
    TCondiciones& c = motor.CondicionesIniciales();
    c.SetTiempoInicial(0);
    c.SetPaso(1);
    c.SetTiempoFinal(pasos - 1);
    c.SetPasoGrabacion(pasos); // the first and the last point only
    motor.SetDatosProyecto(&modelo.Datos);
    if (!motor.PuedeIniciar()) {
        Estado.SkipWithError("el modelo no arranca");
        return;
    }
    int64_t iteraciones = 0;
    for (auto _ : Estado) {
        motor.Iniciar();
        while (!InvocadorPrincipal().EsperarAtendiendo(
            [&] { return motor.EstadoSimulacion() == esParado; }, std::chrono::milliseconds(10))) {
        }
        iteraciones += motor.ContadorIteraciones();
    }
    const double elementoPasos =
        static_cast<double>(motor.ContadorVariables()) * static_cast<double>(iteraciones);
    Estado.counters["elementos"] = motor.ContadorVariables();
    Estado.counters["pasos"] = static_cast<double>(motor.ContadorIteraciones());
    Estado.counters["s_por_elemento_paso"] = benchmark::Counter(
        elementoPasos, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Estado.counters["nivel_final"] =
        motor.ValoresElementosCadena("N" + std::to_string(niveles - 1), 0);
}

void CadenaDeNiveles(benchmark::State& Estado)
{
    Correr(Estado, false);
}

void CadenaConRetardosYTablas(benchmark::State& Estado)
{
    Correr(Estado, true);
}

} // namespace

BENCHMARK(CadenaDeNiveles)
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
