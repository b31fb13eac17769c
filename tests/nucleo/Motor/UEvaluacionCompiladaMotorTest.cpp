// Whole engine runs on the compiled path against the textual one: every recorded point of every
// element, and where a run stops on a failing equation.
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoMensajes.h"
#include "Formulas/UEvaluador.h"
#include "Motor/UMotorTarvesino.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A chain of levels drained by flows read from auxiliaries, with delays, tables, IF, AND and
// a vector; Falla makes one auxiliary divide by zero from T = 6 on. Largo adds 300 more levels
// and an auxiliary reading every level, auxiliary and delay sum in one equation. Excede adds a
// sum whose text, with its values written in, outgrows what the textual path compiles at T = 1.25.
class TProyectoCadena : public TProyectoMotores {
public:
    // Builds twelve levels, each with its auxiliary, delay and table. From the second on, flow
    // F(i) moves content from level i-1 to level i, at a rate read from the receiving level's
    // elements. The optional sums are added first, so their elements precede the chain in the
    // project.
    explicit TProyectoCadena(bool Falla, bool Largo = false, bool Excede = false)
    {
        if (Largo)
            AgregarSumaLarga();
        if (Excede)
            AgregarSumaExcesiva();
        auto* tasa = Elemento<TParametroDinamico>("TASA", "1/30");
        auto* pesos = Elemento<TParametroDinamico>("PESOS", "[1/3, 0.7, 1.1]");
        pesos->SetDimension(3);
        TNivelDinamico* anterior = nullptr;
        for (int i = 0; i < 12; ++i) {
            const std::string n = std::to_string(i);
            auto* nivel =
                Elemento<TNivelDinamico>("N" + n, i == 0 ? "PESOS(1)*3000/7" : "PESOS(2)*" + n);
            Conectar(pesos, nivel);
            // The weight cycles through the vector: A4 reads PESOS[2], as 4 % 3 + 1 = 2. With
            // Falla, A7 is divided by 6-INT(T), which is still 1 at T = 5.875 and 0 at T = 6.
            auto* aux = Elemento<TAuxiliarDinamico>(
                "A" + n, "IF(AND(N" + n + ">1, T>2), N" + n + "*TASA, N" + n + "/3)*PESOS[" +
                             std::to_string(i % 3 + 1) + "]" +
                             (Falla && i == 7 ? "/(6-INT(T))" : ""));
            Conectar(nivel, aux);
            Conectar(tasa, aux);
            Conectar(pesos, aux);
            auto* retardo = Elemento<TRetardoDinamico>("R" + n, "RETARDO(A" + n + ", 4, 2)");
            Conectar(aux, retardo);
            auto* tabla =
                Elemento<TMultiplicadorDinamico>("M" + n, "INTLINEAL(2,0,25,0,5,10,20,40)");
            Conectar(retardo, tabla);
            // N0 has no level before it, so the chain has eleven flows, F1 to F11.
            if (anterior) {
                auto* p = Flujo(
                    "F" + n, aux->Identificador() + "+M" + n + "*0.01+SUMARETARDO(R" + n + ")/1E3",
                    anterior, nivel);
                Conectar(aux, p);
                Conectar(tabla, p);
                Conectar(retardo, p);
            }
            anterior = nivel;
        }
    }

private:
    void AgregarSumaLarga()
    {
        // Created with a placeholder equation because the loop needs the element to connect
        // feeders to it; the real text is set once every term is known.
        auto* suma = Elemento<TAuxiliarDinamico>("SUMA", "0");
        std::string definicion;
        for (int i = 0; i < 300; ++i) {
            // For i = 1 the term is "+l1(1)*B1[1]-SUMARETARDO(Q1)/(1+b1)"; term 0 has no leading
            // sign.
            const std::string n = std::to_string(i);
            auto* nivel = Elemento<TNivelDinamico>("L" + n, n);
            auto* aux = Elemento<TAuxiliarDinamico>("B" + n, "L" + n + "/7+T");
            Conectar(nivel, aux);
            Conectar(aux, Flujo("G" + n, "B" + n + "/50", nivel, nullptr));
            auto* retardo = Elemento<TRetardoDinamico>("Q" + n, "RETARDO(B" + n + ", 3, 1)");
            Conectar(aux, retardo);
            // The casts give the braced list a single element type, which its deduction requires.
            for (TElemento* e : {static_cast<TElemento*>(nivel), static_cast<TElemento*>(aux),
                                 static_cast<TElemento*>(retardo)})
                Conectar(e, suma);
            // Every form of a read: plain, indexed, in another case, a delay's sum.
            definicion += (i ? "+" : "") + std::string(i % 2 ? "l" : "L") + n + "(1)*B" + n +
                          "[1]-SUMARETARDO(Q" + n + ")/(1+b" + n + ")";
        }
        suma->SetDefinicion(definicion);
    }

    // 60,000 reads of C: "(0)" at first, "(0.333333333333333)" from T = 1.25 on.
    void AgregarSumaExcesiva()
    {
        auto* c = Elemento<TAuxiliarDinamico>("C", "IF(T>1.2, 1/3, 0)");
        std::string definicion;
        // Each read takes 4 characters with its sign as "(0)+" and 20 as "(0.333333333333333)+",
        // so the written-out text grows from 240,001 characters to 1,200,001.
        for (int i = 0; i < 60000; ++i)
            definicion += "C+";
        Conectar(c, Elemento<TAuxiliarDinamico>("EXCESO", definicion + "0"));
    }
};

struct TCorrida {
    // Flat, in recording order, then list order, then component. No times are kept, so an index
    // means the same in two runs only if both list the same elements.
    std::vector<double> Puntos; // every element's components at every recorded point
    std::vector<std::string> Mensajes;
};

TCorrida Correr(bool Falla, TModoEvaluacion Modo, bool Largo = false, bool Excede = false)
{
    TPuertoMotores puerto;
    TProyectoCadena proyecto(Falla, Largo, Excede);
    TCorrida r;
    {
        // The inner block destroys the engine before the messages are read, while the project, the
        // port and r, which the engine or its callback uses, outlive it.
        TMotorTarvesino motor;
        motor.ManejadorEvaluacion().AEvaluador().SetModoEvaluacion(Modo);
        TCondiciones& c = motor.CondicionesIniciales();
        c.SetTiempoInicial(0);
        c.SetTiempoFinal(20);
        // Both steps are exact in binary, so T falls exactly on 1.25 and 6, where the failing
        // equations change.
        c.SetPaso(0.125);
        c.SetPasoGrabacion(0.5);
        c.SetTiempoInicialGrabacion(0);
        motor.SetDatosProyecto(&proyecto.Datos);
        std::mutex cerrojo;
        motor.SetOnPasoSimulacion([&](TMotor& m) {
            std::lock_guard<std::mutex> l(cerrojo);
            const TCustomListaElementosEvaluacion* lista = m.ListaElementos();
            for (int i = 0; i < lista->Count(); ++i)
                for (int32_t k = 0; k < lista->Get(i)->Dimension(); ++k)
                    r.Puntos.push_back(m.ValoresElementos(i, k));
        });
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(motor.PuedeIniciar());
        motor.Iniciar();
        // Waits in slices of 50 ms until the engine reports itself stopped, whether it reached the
        // final time or failed.
        while (!InvocadorPrincipal().EsperarAtendiendo(
            [&] { return motor.EstadoSimulacion() == esParado; }, 50ms)) {
        }
        InvocadorPrincipal().AtenderPendientes();
    }
    // Attends whatever was queued up to the engine's destruction, so that r.Mensajes is complete.
    InvocadorPrincipal().AtenderPendientes();
    ReiniciarAnilloErrores();
    r.Mensajes = puerto.Textos();
    return r;
}

} // namespace

// The textual run is the reference: reproduction must match it bit for bit, the compiled mode
// within a tolerance, and both must give the same messages.
TEST(UEvaluacionCompiladaMotor, CorridasIgualesAlTexto)
{
    for (const auto& [falla, largo, excede] : {std::tuple{false, false, false},
                                               {true, false, false},
                                               {true, true, false},
                                               {false, false, true}}) {
        SCOPED_TRACE(std::string(falla ? "con falla" : "sin falla") + (largo ? ", larga" : "") +
                     (excede ? ", excesiva" : ""));
        const TCorrida textual = Correr(falla, meTextual, largo, excede);
        const TCorrida reproduccion = Correr(falla, meReproduccion, largo, excede);
        const TCorrida compilado = Correr(falla, meCompilado, largo, excede);
        // Guards against runs that agree by recording next to nothing. The shortest, with Excede,
        // has 65 components, so recordings at T = 0, 0.5 and 1 give 195 values.
        ASSERT_GT(textual.Puntos.size(), 100u);
        EXPECT_EQ(reproduccion.Mensajes, textual.Mensajes);
        EXPECT_EQ(compilado.Mensajes, textual.Mensajes);
        // Messages are expected exactly when an equation fails; without this, three silent runs
        // would pass as equal.
        EXPECT_EQ(textual.Mensajes.empty(), !falla && !excede);
        // Equal sizes show that the runs stopped at the same point, and keep the indexing below in
        // range.
        ASSERT_EQ(reproduccion.Puntos.size(), textual.Puntos.size());
        ASSERT_EQ(compilado.Puntos.size(), textual.Puntos.size());
        for (size_t i = 0; i < textual.Puntos.size(); ++i) {
            const double a = textual.Puntos[i];
            // Comparing bits tells 0.0 from -0.0 and accepts identical NaNs, which == would not.
            ASSERT_EQ(std::bit_cast<uint64_t>(reproduccion.Puntos[i]), std::bit_cast<uint64_t>(a))
                << i << ": " << reproduccion.Puntos[i] << " en vez de " << a;
            // Relative above magnitude 1 and absolute below: near 142 the margin is about 1.4e-10,
            // near 0.01 it is 1e-12. A NaN on either side fails.
            ASSERT_LE(std::fabs(compilado.Puntos[i] - a),
                      1e-12 * std::max({std::fabs(a), std::fabs(compilado.Puntos[i]), 1.0}))
                << i;
        }
    }
}
