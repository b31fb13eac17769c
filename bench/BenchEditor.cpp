// The equation check the editor makes after an edit: every element verified and every scenario
// re-validated (VerificarElementos(true)) on a diagram of 1,000 elements with 5 scenarios. The
// diagram is 100 groups of a level, its inflow from a cloud, a parameter, an exogenous variable,
// a table function, an information delay, a previous value and three auxiliaries, linked as a
// modeller would. Each scenario gives every parameter a value of its own; the last one breaks
// one equation. Target: well under 100 ms (counter "objetivo_ms").
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UUtilidades.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UManejadorElementos.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Diagram and manager kept together for the benchmark. Datos is declared before Manejador, so it
// is built first and destroyed last: the manager is handed its address and must not outlive it.
class TDiagramaGrande {
public:
    // Builds everything in one pass: lists and scenarios first, then each group's elements, links
    // and scenario items. A group yields 10 elements and 12 links, so 100 groups give 1,000
    // elements and 1,200 links.
    explicit TDiagramaGrande(int Grupos)
    {
        CrearListasDiagrama(Datos);
        Datos.SetListaEscenarios(std::make_unique<TListaEscenarios>());
        Manejador.SetDatosProyecto(&Datos);
        TListaEscenarios& escenarios = *Datos.ListaEscenarios();
        escenarios.Add(std::make_unique<TEscenario>(kNombreEscenarioPorDefecto));
        // The default scenario plus these four make five, the number the item loop below relies on
        // when it calls Get(k) for k from 0 to 4.
        for (int k = 1; k < 5; ++k)
            escenarios.Add(std::make_unique<TEscenario>("Escenario " + std::to_string(k)));
        for (int g = 0; g < Grupos; ++g) {
            const std::string n = std::to_string(g);
            // Places the groups on a grid of ten columns, 400 apart across and 300 apart down:
            // group 37 starts at x = 2800, y = 900.
            const int x = (g % 10) * 400, y = (g / 10) * 300;
            TElemento* nivel = Nuevo(TTipoElemento::Nivel, x + 200, y + 50, "N" + n, "100");
            TElemento* par = Nuevo(TTipoElemento::Parametro, x + 50, y + 150, "P" + n, "0.1");
            TElemento* exo = Nuevo(TTipoElemento::Exogena, x + 50, y + 250, "X" + n, "2+T");
            static_cast<TExogenaDinamico*>(exo)->SetModoDefinicion(TModoDefinicion::md_Funcion);
            // The equation names A before that auxiliary exists; for group 0 it reads "N0*P0+A0".
            // It is only text at this point, and the matching links are made once the whole group
            // has been created.
            auto* flujo = static_cast<TFlujo*>(Nuevo(TTipoElemento::Flujo, x + 20, y + 60,
                                                     "F" + n, "N" + n + "*P" + n + "+A" + n));
            // The connection is recorded on both sides: the flow gets the level as its
            // destination, and the level gets the flow among its incoming ones.
            flujo->SetDestino(nivel, {x + 200, y + 60});
            static_cast<TNivel*>(nivel)->InsDestFlow(flujo);
            TElemento* a = Nuevo(TTipoElemento::Auxiliar, x + 300, y + 150, "A" + n,
                                 "MAX(0, N" + n + "-X" + n + ")/10");
            TElemento* b = Nuevo(TTipoElemento::Auxiliar, x + 300, y + 250, "B" + n,
                                 "SIN(A" + n + ")+SQRT(ABS(T" + n + "))");
            TElemento* c = Nuevo(TTipoElemento::Auxiliar, x + 350, y + 200, "C" + n,
                                 "IF(B" + n + ">1, B" + n + ", R" + n + ")");
            TElemento* tabla = Nuevo(TTipoElemento::Multiplicador, x + 150, y + 250, "T" + n,
                                     "INTLINEAL(0,0,25,0,5,10,20,40)");
            TElemento* retardo =
                Nuevo(TTipoElemento::Retardo, x + 250, y + 200, "R" + n, "RETARDO(A" + n + ", 4, 2)");
            TElemento* anterior =
                Nuevo(TTipoElemento::Valor_Anterior, x + 100, y + 200, "V" + n, "0");
            // The links follow the names used in the equations: F uses N, P and A; A uses N and X;
            // B uses A and T; C uses B and R. The table and the previous value get their input
            // from the link alone, as their definitions name no element. A new name in an equation
            // needs its link here.
            Enlazar(nivel, flujo);
            Enlazar(par, flujo);
            Enlazar(a, flujo);
            Enlazar(nivel, a);
            Enlazar(exo, a);
            Enlazar(a, b);
            Enlazar(tabla, b);
            Enlazar(a, tabla);
            Enlazar(b, c);
            Enlazar(retardo, c);
            Enlazar(a, retardo);
            Enlazar(c, anterior);
            // Scenario k gives the parameter "0.1" to "0.5". With 100 groups the exception falls
            // on P50 in scenario 4, whose "0.1+" lacks its second operand.
            for (int k = 0; k < 5; ++k) {
                auto item = std::make_unique<TItemEsc>(par);
                // The last scenario breaks one parameter.
                item->SetContenido(k == 4 && g == Grupos / 2 ? "0.1+"
                                                              : "0." + std::to_string(k + 1));
                escenarios.Get(k)->Add(std::move(item));
            }
        }
        // Selected only once all items are in place. Scenario 0 holds "0.1", the same value as the
        // parameters' own definition.
        Manejador.SeleccionarEscenario(escenarios.Get(0));
    }

    TDatosProyectoTarvesino Datos;
    TManejadorElementos Manejador;

private:
    TElemento* Nuevo(TTipoElemento Tipo, int32_t X, int32_t Y, const std::string& Nombre,
                     const std::string& Definicion)
    {
        auto* e = static_cast<TElemento*>(Manejador.CreadorElementos().Crear(Tipo, X, Y, nullptr));
        e->SetIdentificador(Nombre);
        e->SetDefinicion(Definicion);
        return e;
    }
    // Joins two existing elements; the line gets both ends before it enters the project's list.
    void Enlazar(TElemento* Origen, TElemento* Destino)
    {
        auto* l = new TLinea(Origen, {0, 0});
        l->SetDestino(Destino);
        Datos.ListaLinea()->Add(l);
    }
};

// The diagram is built once, outside the timed loop, so each iteration verifies the same unedited
// equations.
void VerificarYEscenarios(benchmark::State& Estado)
{
    // A fixed seed, set before anything is built, keeps runs comparable.
    SembrarGeneradorAleatorio(1);
    TDiagramaGrande d(100);
    for (auto _ : Estado)
        d.Manejador.VerificarElementos(true);
    // Read after the timing as a check on the work done: with one scenario broken on purpose, 4 of
    // the 5 are expected to be valid.
    int validos = 0;
    for (int k = 0; k < d.Datos.ListaEscenarios()->Count(); ++k)
        validos += d.Datos.ListaEscenarios()->Get(k)->EsValido();
    Estado.counters["elementos"] = d.Datos.ListaElementos()->Count();
    Estado.counters["escenarios_validos"] = validos;
    Estado.counters["objetivo_ms"] = 100;
}
BENCHMARK(VerificarYEscenarios)->Unit(benchmark::kMillisecond);

} // namespace
