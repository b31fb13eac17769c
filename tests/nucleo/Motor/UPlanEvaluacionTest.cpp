// Runs on the compiled path with the run plan against the same runs without it: every recorded
// point of every element to the bit, where a run stops, and values set from outside at a pause.
#include "Motor/UPlanEvaluacion.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UUtilidades.h"
#include "Formulas/UEvaluador.h"
#include "Motor/UMotorTarvesino.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <bit>
#include <cctype>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

// A chain of levels whose auxiliaries, flows, tables and previous values the plan takes, with
// delays (read as values and as SUMARETARDO) and a vector level it leaves to their own
// evaluation or reads through them; Falla makes Z divide by zero at T = 5.5
// (and A3 at T = 6).
class TProyectoPlan : public TProyectoMotores {
public:
    explicit TProyectoPlan(bool Falla)
    {
        auto* tasa = Elemento<TParametroDinamico>("TASA", "1/30");
        auto* pesos = Elemento<TParametroDinamico>("PESOS", "[1/3, 0.7, 1.1]");
        pesos->SetDimension(3);
        auto* vector = Elemento<TNivelDinamico>("V", "PESOS*10");
        vector->SetDimension(3);
        Conectar(pesos, vector);
        auto* entrada = Flujo("FV", "V*TASA*(-0.1)+PESOS/7", nullptr, vector);
        entrada->SetDimension(3);
        Conectar(vector, entrada);
        Conectar(tasa, entrada);
        Conectar(pesos, entrada);
        TNivelDinamico* anterior = nullptr;
        std::string a, m, p, r;
        for (int i = 0; i < 6; ++i) {
            const std::string n = std::to_string(i);
            auto* nivel =
                Elemento<TNivelDinamico>("N" + n, i == 0 ? "PESOS(1)*3000/7" : "PESOS(2)*" + n);
            Conectar(pesos, nivel);
            if (anterior) {
                auto* f = Flujo("F" + n,
                                a + "+" + m + "*0.01+" + p + "/1E3+SUMARETARDO(" + r +
                                    ")/1E4-(NITERACION>3)*0.001+V(2)/1E3",
                                anterior, nivel);
                for (const std::string& fuente : {a, m, p, r})
                    Conectar(Buscar(fuente), f);
                Conectar(vector, f);
            }
            a = "A" + n, m = "M" + n, p = "P" + n, r = "R" + n;
            auto* aux = Elemento<TAuxiliarDinamico>(
                a, "N" + n + "*TASA+SQRT(N" + n + "+1)/(2+T)+MAX(V[1], 2)^0.5-DT*VFINAL/1E3" +
                       (Falla && i == 3 ? "/(6-INT(T))" : ""));
            Conectar(nivel, aux);
            Conectar(tasa, aux);
            Conectar(vector, aux);
            auto* retardo = Elemento<TRetardoDinamico>(r, "RETARDO(" + a + ", 4, 2)");
            Conectar(aux, retardo);
            auto* tabla = Elemento<TMultiplicadorDinamico>(m, "INTLINEAL(2,0,25,0,5,10,20,40)");
            Conectar(retardo, tabla);
            auto* previo = Elemento<TValorAnteriorDinamico>(p, "7");
            Conectar(aux, previo);
            anterior = nivel;
        }
        // One feeder's value, and operators on a feeder or a constant.
        Derivado("S", "A0", {"A0"});
        Derivado("K", "A1*0.5+A2/4-3", {"A1", "A2"});
        Derivado("Q", "N1-N2*N3/A0+TASA^2", {"N1", "N2", "N3", "A0", "TASA"});
        // The evaluator's functions and names; a random draw stays with the element.
        Derivado("W", "STEP(2, 3, T)+PULSE(1, 2, 5, T, DT)*TRUE+MOD(NITERACION, 3)-FALSE", {});
        Derivado("X", "RANDOM(0, 1)+N4", {"N4"});
        if (Falla)
            Derivado("Z", "1/(T-5.5)", {});
    }

private:
    void Derivado(const std::string& Nombre, const std::string& Definicion,
                  const std::vector<std::string>& Fuentes)
    {
        auto* e = Elemento<TAuxiliarDinamico>(Nombre, Definicion);
        for (const std::string& f : Fuentes)
            Conectar(Buscar(f), e);
    }
    TElemento* Buscar(const std::string& Nombre)
    {
        for (int i = 0; i < Datos.ListaElementos()->Count(); ++i)
            if (Datos.ListaElementos()->Get(i)->Identificador() == Nombre)
                return Datos.ListaElementos()->Get(i);
        return nullptr;
    }
};

struct TCorrida {
    std::vector<uint64_t> Puntos; // every element's components at every recorded point, as bits
    std::vector<std::string> Mensajes;
    int Planeados = 0;
    bool Arranca = false; // its first point was computed
    std::string Fallido;  // the element that failed
    double Tiempo = 0;    // where the run ended
};

// The run of Proyecto interval by interval on this thread; Pausa is called at every pause.
TCorrida Correr(TProyectoMotores& Proyecto, bool ConPlan,
                const std::function<void(TMotorTarvesino&, int)>& Pausa = nullptr)
{
    TPuertoMotores puerto;
    SembrarGeneradorAleatorio(7); // the same draws in both runs, on this thread
    TCorrida r;
    {
        TMotorTarvesino motor;
        motor.ManejadorEvaluacion().SetUsarPlan(ConPlan);
        TCondiciones& c = motor.CondicionesIniciales();
        c.SetTiempoInicial(0);
        c.SetTiempoFinal(20);
        c.SetPaso(0.125);
        c.SetPasoGrabacion(0.5);
        c.SetTiempoInicialGrabacion(0);
        motor.SetDatosProyecto(&Proyecto.Datos);
        r.Arranca = motor.PuedeIniciar();
        TListaElementosEvaluacion& elementos = motor.ManejadorEvaluacion().ListaElementos();
        // Initial values set from outside, which the first point takes instead of equations.
        for (const char* nombre : {"N2", "A5"})
            if (const int i = elementos.IndiceDe(nombre); i >= 0)
                elementos.Get(i)->SetValorInicial(0, nombre[0] == 'N' ? 123 : 4);
        for (int intervalo = 0; intervalo < 100; ++intervalo) {
            motor.Paso();
            const TCustomListaElementosEvaluacion* lista = motor.ListaElementos();
            for (int i = 0; i < lista->Count(); ++i)
                for (int32_t k = 0; k < lista->Get(i)->Dimension(); ++k) {
                    r.Puntos.push_back(std::bit_cast<uint64_t>(motor.ValoresElementos(i, k)));
                    r.Puntos.push_back(std::bit_cast<uint64_t>(lista->Get(i)->Valor(k)));
                }
            if (motor.EstadoSimulacion() != esPausa)
                break;
            if (Pausa)
                Pausa(motor, intervalo);
        }
        if (const TPlanEvaluacion* plan = motor.ManejadorEvaluacion().Plan())
            r.Planeados = plan->ElementosPlaneados();
        r.Fallido = motor.UltimoElementoError();
        r.Tiempo = motor.ManejadorEvaluacion().AEvaluador().VT;
        InvocadorPrincipal().AtenderPendientes();
    }
    InvocadorPrincipal().AtenderPendientes();
    ReiniciarAnilloErrores();
    r.Mensajes = puerto.Textos();
    return r;
}

TCorrida Correr(bool Falla, bool ConPlan, const std::function<void(TMotorTarvesino&, int)>& Pausa)
{
    TProyectoPlan proyecto(Falla);
    return Correr(proyecto, ConPlan, Pausa);
}

// The same points to the bit, the same messages and the same end.
void ExpectIguales(const TCorrida& ConPlan, const TCorrida& SinPlan)
{
    EXPECT_EQ(ConPlan.Mensajes, SinPlan.Mensajes);
    EXPECT_EQ(ConPlan.Fallido, SinPlan.Fallido);
    EXPECT_EQ(ConPlan.Tiempo, SinPlan.Tiempo);
    ASSERT_EQ(ConPlan.Puntos.size(), SinPlan.Puntos.size());
    for (size_t i = 0; i < SinPlan.Puntos.size(); ++i)
        ASSERT_EQ(ConPlan.Puntos[i], SinPlan.Puntos[i]) << "valor " << i;
}

void CompararConYSinPlan(bool Falla, const std::function<void(TMotorTarvesino&, int)>& Pausa)
{
    const TCorrida sinPlan = Correr(Falla, false, Pausa);
    const TCorrida conPlan = Correr(Falla, true, Pausa);
    EXPECT_TRUE(sinPlan.Arranca && conPlan.Arranca);
    EXPECT_EQ(sinPlan.Planeados, 0);
    // the levels, auxiliaries, flows and parameters
    EXPECT_EQ(conPlan.Planeados, Falla ? 26 : 25); // X draws at random
    EXPECT_EQ(sinPlan.Mensajes.empty(), !Falla) << (Falla ? "" : sinPlan.Mensajes.front());
    ASSERT_GT(sinPlan.Puntos.size(), 200u);
    ExpectIguales(conPlan, sinPlan);
}

} // namespace

TEST(UPlanEvaluacion, CorridasIgualesSinPlan)
{
    for (const bool falla : {false, true}) {
        SCOPED_TRACE(falla ? "con falla" : "sin falla");
        CompararConYSinPlan(falla, nullptr);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Values changed during a pause (a level's stock, an auxiliary, a previous value, a parameter)
// are where the next step reads them; a definition changed there, or an element reset, makes
// the element's next evaluation a first one and the plan build again.
TEST(UPlanEvaluacion, LoCambiadoEnUnaPausaValeEnElPasoSiguiente)
{
    CompararConYSinPlan(false, [](TMotorTarvesino& Motor, int Intervalo) {
        TManejadorEvaluacion& m = Motor.ManejadorEvaluacion();
        auto* lista = &m.ListaElementos();
        auto elemento = [&](const char* Nombre) { return lista->Get(lista->IndiceDe(Nombre)); };
        switch (Intervalo) {
        case 3:
            elemento("N2")->SetValor(0, 555.5);
            elemento("V")->SetValor(1, -3.25);
            break;
        case 5:
            elemento("A1")->SetValor(0, 3.5);
            elemento("P4")->SetValor(0, 42);
            elemento("TASA")->SetValor(0, 0.04);
            break;
        case 8:
            elemento("A4")->SetDefinicion("N4*TASA/2+T+V(1)/100");
            break;
        case 10: // the level starts again from its new equation
            elemento("N3")->SetDefinicion("PESOS(2)*9");
            break;
        case 12: // its next evaluation is a first one: it takes the initial value
            elemento("A2")->SetValorInicial(0, 5);
            elemento("A2")->Reiniciar();
            break;
        case 14:
            elemento("N1")->SetValorInicial(0, 77);
            elemento("N1")->Reiniciar();
            break;
        default:
            break;
        }
    });
}

// A definition changed by the iteration handler in the middle of a recording interval holds
// from that very step: the steps after it within the interval do not run the old program.
TEST(UPlanEvaluacion, LoCambiadoDentroDeUnIntervaloValeEnEsePaso)
{
    CompararConYSinPlan(false, [](TMotorTarvesino& Motor, int Intervalo) {
        if (Intervalo != 0)
            return;
        Motor.SetOnIteracion([&Motor](TMotor&) {
            TManejadorEvaluacion& m = Motor.ManejadorEvaluacion();
            TListaElementosEvaluacion& lista = m.ListaElementos();
            // Four steps an interval after the first point's: the second of one.
            if (m.AEvaluador().VNI == 22)
                lista.Get(lista.IndiceDe("A4"))->SetDefinicion("N4*TASA/2+T+V(1)/100");
        });
    });
}

// A feeder given another dimension at a pause, its readers' equations left as they were: the
// plan built at the next step does not take the programs those were compiled to before (which
// read the components the feeder had), whatever the plans built before found of them.
TEST(UPlanEvaluacion, UnAlimentadorDeOtraDimensionNoDejaProgramasViejos)
{
    struct TCaso {
        const char* Alimentador;
        int32_t Dimension;
    };
    const TCaso casos[] = {{"TASA", 2}, {"TASA", 3}, {"PESOS", 2}, {"PESOS", 4}, {"N1", 2}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::string(caso.Alimentador) + " " + std::to_string(caso.Dimension));
        const auto pausa = [&caso](TMotorTarvesino& Motor, int Intervalo) {
            if (Intervalo != 4)
                return;
            TListaElementosEvaluacion& lista = Motor.ManejadorEvaluacion().ListaElementos();
            lista.Get(lista.IndiceDe(caso.Alimentador))->SetDimension(caso.Dimension);
        };
        const TCorrida sinPlan = Correr(false, false, pausa);
        const TCorrida conPlan = Correr(false, true, pausa);
        EXPECT_TRUE(sinPlan.Arranca && conPlan.Arranca);
        ExpectIguales(conPlan, sinPlan);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A feeder changed at a pause, its readers' equations left as they were: its dimension through
// the kinds' own ways (a table, a previous value, a delay; vectors read by index cut short), its
// kind (bound again to a model
// element of another kind, same name and equation, and prepared again) and where its values
// lie (laid out again in blocks of their own). The plans built after it take what the run
// without them takes.
TEST(UPlanEvaluacion, UnAlimentadorCambiadoNoDejaPlanesViejos)
{
    using TCambio = std::function<void(TListaElementosEvaluacion&, TElementoEvaluacion&)>;
    using U = TElementoEvaluacion::TUsoValores;
    const auto dimension = [](int32_t D) -> TCambio {
        return [D](TListaElementosEvaluacion&, TElementoEvaluacion& E) { E.SetDimension(D); };
    };
    std::vector<std::unique_ptr<TElemento>> otros; // bound to, outside the model
    const TCambio comoAuxiliar = [&otros](TListaElementosEvaluacion& Lista,
                                          TElementoEvaluacion& E) {
        otros.push_back(std::make_unique<TAuxiliarDinamico>(E.Nombre()));
        otros.back()->SetDefinicion(E.Definicion());
        otros.back()->SetDimension(E.Dimension());
        ASSERT_TRUE(E.Asignar(otros.back().get()));
        ASSERT_TRUE(E.Preparar(Lista));
    };
    const TCambio asentar = [](TListaElementosEvaluacion&, TElementoEvaluacion& E) {
        for (const U uso : {TElementoEvaluacion::uvPasos, TElementoEvaluacion::uvPrimerPunto})
            E.AsentarValores(std::make_shared<TBloqueValores>(E.ValoresAsentables(uso)), uso);
    };
    struct TCaso {
        const char* Alimentador;
        const char* Cambio;
        TCambio Hacer;
    };
    const TCaso casos[] = {
        {"M1", "dimension 2", dimension(2)},    {"P1", "dimension 2", dimension(2)},
        {"R1", "dimension 3", dimension(3)},    {"A1", "dimension 2", dimension(2)},
        {"PESOS", "dimension 1", dimension(1)}, {"V", "dimension 1", dimension(1)},
        {"TASA", "auxiliar", comoAuxiliar},     {"PESOS", "auxiliar", comoAuxiliar},
        {"N1", "valores aparte", asentar},      {"A2", "valores aparte", asentar},
        {"V", "valores aparte", asentar},       {"M2", "valores aparte", asentar},
        {"P2", "valores aparte", asentar},      {"TASA", "valores aparte", asentar},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::string(caso.Alimentador) + " " + caso.Cambio);
        const auto pausa = [&caso](TMotorTarvesino& Motor, int Intervalo) {
            if (Intervalo != 4)
                return;
            TListaElementosEvaluacion& lista = Motor.ManejadorEvaluacion().ListaElementos();
            caso.Hacer(lista, *lista.Get(lista.IndiceDe(caso.Alimentador)));
        };
        const TCorrida sinPlan = Correr(false, false, pausa);
        const TCorrida conPlan = Correr(false, true, pausa);
        EXPECT_TRUE(sinPlan.Arranca && conPlan.Arranca);
        EXPECT_GT(conPlan.Planeados, 0);
        ExpectIguales(conPlan, sinPlan);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Another engine preparing and running the same model changes nothing this engine's plan is
// built from: the plan stays, and the generation its steps watch does not even move (engines
// preparing side by side do not write one counter), while a change of its own elements still
// ends it and moves that generation alone.
TEST(UPlanEvaluacion, OtroMotorNoHaceRehacerElPlan)
{
    TPuertoMotores puerto;
    TProyectoPlan proyecto(false);
    const auto motor = [&] {
        auto m = std::make_unique<TMotorTarvesino>();
        PonerCondiciones(*m, 0, 20, 0.125, 0.5);
        m->SetDatosProyecto(&proyecto.Datos);
        EXPECT_TRUE(m->PuedeIniciar());
        for (int i = 0; i < 3; ++i)
            m->Paso();
        return m;
    };
    const std::unique_ptr<TMotorTarvesino> a = motor();
    const TPlanEvaluacion* plan = a->ManejadorEvaluacion().Plan();
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(plan->Vigente());
    TListaElementosEvaluacion& lista = a->ManejadorEvaluacion().ListaElementos();
    const uint64_t generacionA = lista.Generacion();
    const std::unique_ptr<TMotorTarvesino> b = motor();
    b->Paso();
    EXPECT_TRUE(plan->Vigente());
    EXPECT_EQ(lista.Generacion(), generacionA);
    a->Paso();
    EXPECT_EQ(a->ManejadorEvaluacion().Plan(), plan);
    EXPECT_TRUE(plan->Vigente());

    const uint64_t generacionB = b->ManejadorEvaluacion().ListaElementos().Generacion();
    lista.Get(lista.IndiceDe("A4"))->SetDefinicion("N4*TASA/2");
    EXPECT_FALSE(plan->Vigente());
    EXPECT_NE(lista.Generacion(), generacionA);
    EXPECT_TRUE(b->ManejadorEvaluacion().Plan()->Vigente());
    EXPECT_EQ(b->ManejadorEvaluacion().ListaElementos().Generacion(), generacionB);
    a->Detener();
    b->Detener();
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_EQ(puerto.Textos(), std::vector<std::string>{});
}

namespace {

// Random equations of the forms the plan translates (feeders, constants, the reserved names,
// + - * /, powers, comparisons, built-in and evaluator functions, nested) over a ring of four
// levels, and one long sum that mixes constants into its terms. Each flow is kept small so
// that runs go on to their end.
class TGenerador {
public:
    explicit TGenerador(unsigned Semilla) : FAzar(Semilla) {}

    std::string Expresion(const std::vector<std::string>& Hojas, int Profundidad)
    {
        if (Profundidad == 0 || Entero(4) == 0)
            return Hoja(Hojas);
        const std::string a = Expresion(Hojas, Profundidad - 1);
        const std::string b = Expresion(Hojas, Profundidad - 1);
        switch (Entero(14)) {
        case 0:
        case 1:
            return "(" + a + "+" + b + ")";
        case 2:
            return "(" + a + "-" + b + ")";
        case 3:
        case 4:
            return a + "*" + b;
        case 5:
            return a + "/(1+ABS(" + b + "))";
        case 6:
            return "(" + b + ")/" + Constante();
        case 7:
            return "SQRT(ABS(" + a + "))";
        case 8:
            return "MIN(" + a + "," + b + "," + Hoja(Hojas) + ")";
        case 9:
            return "IIF(" + a + ">" + b + "," + a + "," + Hoja(Hojas) + ")";
        case 10:
            return "(" + a + "<=" + b + ")";
        case 11:
            return "((ABS(" + a + ")+1)^0.5)";
        case 12:
            return "STEP(" + a + ",2,T)";
        default:
            return "(-" + a + "+" + Constante() + "-" + Constante() + "*" + b + ")";
        }
    }
    std::string Hoja(const std::vector<std::string>& Hojas)
    {
        switch (Entero(6)) {
        case 0:
            return Constante();
        case 1:
            return std::vector<std::string>{"T", "DT", "NITERACION", "TRUE", "VFINAL"}[Entero(5)];
        default:
            return Hojas[Entero(static_cast<int>(Hojas.size()))];
        }
    }
    std::string Constante()
    {
        return std::vector<std::string>{"0.5", "3", "1E3", "2.5E-3", "7", "0.1"}[Entero(6)];
    }
    int Entero(int N) { return std::uniform_int_distribution<int>(0, N - 1)(FAzar); }

private:
    std::mt19937 FAzar;
};

class TProyectoGenerado : public TProyectoMotores {
public:
    explicit TProyectoGenerado(const std::vector<std::string>& Auxiliares)
    {
        std::vector<TNivelDinamico*> niveles;
        for (int i = 0; i < 4; ++i)
            niveles.push_back(
                Elemento<TNivelDinamico>("N" + std::to_string(i), std::to_string(10 * i + 1)));
        std::vector<TElemento*> fuentes(niveles.begin(), niveles.end());
        std::string suma;
        for (size_t i = 0; i < Auxiliares.size(); ++i) {
            auto* a = Elemento<TAuxiliarDinamico>("A" + std::to_string(i), Auxiliares[i]);
            for (TElemento* f : fuentes) // a feeder it does not read would make it fail
                if (Auxiliares[i].find(f->Identificador()) != std::string::npos)
                    Conectar(f, a);
            fuentes.push_back(a);
        }
        for (size_t i = 0; i < fuentes.size(); ++i)
            suma += (i ? (i % 3 ? "+" : "+0.25+") : "") + fuentes[i]->Identificador();
        for (int i = 0; i < 4; ++i) {
            const std::string a = "A" + std::to_string(i);
            auto* f =
                Flujo("F" + std::to_string(i),
                      "MAX(MIN(" + a + ",5),-5)*0.01+N" + std::to_string(i) + "*0.02",
                      niveles[static_cast<size_t>(i)], niveles[static_cast<size_t>((i + 1) % 4)]);
            Conectar(Buscar(a), f);
            Conectar(niveles[static_cast<size_t>(i)], f);
        }
        auto* s = Elemento<TAuxiliarDinamico>("S", suma + "+" + suma);
        for (TElemento* f : fuentes)
            Conectar(f, s);
    }

private:
    TElemento* Buscar(const std::string& Nombre)
    {
        for (int i = 0; i < Datos.ListaElementos()->Count(); ++i)
            if (Datos.ListaElementos()->Get(i)->Identificador() == Nombre)
                return Datos.ListaElementos()->Get(i);
        return nullptr;
    }
};

// One level and one auxiliary X of definition Definicion reading it, and C, a copy of X, which
// the plan folds into X's last instruction.
class TProyectoUnaEcuacion : public TProyectoMotores {
public:
    explicit TProyectoUnaEcuacion(const std::string& Definicion)
    {
        auto* n = Elemento<TNivelDinamico>("N1", "1");
        auto* x = Elemento<TAuxiliarDinamico>("X", Definicion);
        if (Definicion.find("N1") != std::string::npos)
            Conectar(n, x);
        Conectar(x, Elemento<TAuxiliarDinamico>("C", "X"));
        auto* y = Elemento<TAuxiliarDinamico>("Y", "X+N1");
        Conectar(x, y);
        Conectar(n, y);
    }
};

// Scalar levels of each shape their step takes, one after another: no flow, inflows only,
// outflows only, one of each, several of each. Inflows read the time, outflows their level.
struct TFormaNivel {
    int Entradas;
    int Salidas;
};

class TProyectoNiveles : public TProyectoMotores {
public:
    explicit TProyectoNiveles(const std::vector<TFormaNivel>& Formas)
    {
        for (size_t i = 0; i < Formas.size(); ++i) {
            const std::string n = std::to_string(i);
            auto* nivel = Elemento<TNivelDinamico>("L" + n, std::to_string(10 * (i + 1)));
            for (int k = 0; k < Formas[i].Entradas; ++k)
                Flujo("E" + n + "X" + std::to_string(k),
                      std::to_string(k + 1) + "*0.5+T/" + std::to_string(10 + i), nullptr, nivel);
            for (int k = 0; k < Formas[i].Salidas; ++k)
                Conectar(nivel, Flujo("S" + n + "X" + std::to_string(k),
                                      "L" + n + "*0.0" + std::to_string(k + 1), nivel, nullptr));
        }
    }
};

// M auxiliaries X0 to X<M-1> of one shape (Forma, where # stands for the auxiliary's number), each
// reading its own level N#, which grows by T a step; the Falla-th takes the shape FormaFalla
// instead, which fails at T = 3 through H (1E308 from then on) or D (zero then). Copias: each X#
// has a copy C# right after it, which the plan folds into X#'s instruction.
class TProyectoSerie : public TProyectoMotores {
public:
    TProyectoSerie(const std::string& Forma, const std::string& FormaFalla, int M, int Falla,
                   bool Copias)
    {
        std::vector<TElemento*> fuentes = {Elemento<TParametroDinamico>("TASA", "0.5"),
                                           Elemento("H", "(T>=3)*1E308"), Elemento("D", "T-3")};
        for (int i = 0; i < M; ++i) {
            auto* nivel =
                Elemento<TNivelDinamico>("N" + std::to_string(i), std::to_string(10 * i + 7));
            Flujo("E" + std::to_string(i), "T", nullptr, nivel);
            fuentes.push_back(nivel);
        }
        for (int i = 0; i < M; ++i) {
            std::string definicion = i == Falla ? FormaFalla : Forma;
            for (size_t k = definicion.find('#'); k != std::string::npos; k = definicion.find('#'))
                definicion.replace(k, 1, std::to_string(i));
            const std::string x = "X" + std::to_string(i);
            auto* e = Elemento(x, definicion);
            for (TElemento* f : fuentes) {
                const std::string& nombre = f->Identificador();
                for (size_t k = definicion.find(nombre); k != std::string::npos;
                     k = definicion.find(nombre, k + 1))
                    if (k + nombre.size() == definicion.size() ||
                        !std::isalnum(static_cast<unsigned char>(definicion[k + nombre.size()]))) {
                        Conectar(f, e);
                        break;
                    }
            }
            if (Copias)
                Conectar(e, Elemento("C" + std::to_string(i), x));
        }
    }
};

} // namespace

// Runs of one operation, as a model lists its auxiliaries, give every point to the bit as
// without the plan, with and without a copy folded into each; a failure at any place in a run
// ends the run at the same element and step.
TEST(UPlanEvaluacion, SeriesDeUnaOperacionIgualesSinPlan)
{
    const struct {
        const char* Forma;
        const char* FormaFalla; // nullptr: the shape has no failing form
    } casos[] = {
        {"N#*TASA", "N#*H"}, {"N#/TASA", "N#/D"}, {"4/N#", "4/D"},   {"N#*0.5", nullptr},
        {"N#+T", nullptr},   {"N#+3", nullptr},   {"N#-T", nullptr}, {"N#-3", nullptr},
        {"3-N#", nullptr},   {"N#/4", nullptr},   {"N#", nullptr},   {"N#+TASA+T", nullptr},
    };
    constexpr int kLargo = 5; // two pairs and one alone
    for (const auto& [forma, formaFalla] : casos)
        for (const bool copias : {false, true})
            for (const int falla : {-1, 0, 1, 2, kLargo - 1}) {
                if (falla >= 0 && formaFalla == nullptr)
                    continue;
                SCOPED_TRACE(std::string(forma) + (copias ? " con copias" : "") + ", falla " +
                             std::to_string(falla));
                TProyectoSerie sinPlan(forma, formaFalla ? formaFalla : "", kLargo, falla, copias);
                TProyectoSerie conPlan(forma, formaFalla ? formaFalla : "", kLargo, falla, copias);
                const TCorrida a = Correr(sinPlan, false);
                const TCorrida b = Correr(conPlan, true);
                EXPECT_TRUE(a.Arranca && b.Arranca);
                EXPECT_GE(b.Planeados, 2 + kLargo * (copias ? 3 : 2));
                EXPECT_EQ(a.Fallido, falla >= 0 ? "X" + std::to_string(falla) : "");
                if (falla >= 0) {
                    EXPECT_EQ(a.Tiempo, 3);
                }
                ExpectIguales(b, a);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
}

// Generated models, each element translated by the plan, give every point to the bit as the
// manager's own evaluation does, and stop where it stops.
TEST(UPlanEvaluacion, ModelosGeneradosIgualesSinPlan)
{
    for (unsigned semilla = 1; semilla <= 12; ++semilla) {
        SCOPED_TRACE("semilla " + std::to_string(semilla));
        TGenerador g(semilla);
        std::vector<std::string> hojas = {"N0", "N1", "N2", "N3"}, auxiliares;
        for (int i = 0; i < 8; ++i) {
            auxiliares.push_back(g.Expresion(hojas, 3));
            hojas.push_back("A" + std::to_string(i));
        }
        TProyectoGenerado sinPlan(auxiliares), conPlan(auxiliares);
        const TCorrida a = Correr(sinPlan, false);
        const TCorrida b = Correr(conPlan, true);
        EXPECT_TRUE(a.Arranca && b.Arranca);
        EXPECT_EQ(b.Planeados, 17); // levels, auxiliaries, flows and the sum
        ExpectIguales(b, a);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A failing operation whose NaN or infinity a later one would hide (a division by it, a
// comparison, a function, a product with zero) still ends the run at the same element and
// step as without the plan, as do failures of each kind of instruction.
TEST(UPlanEvaluacion, LaFallaSeDaEnElMismoElementoYPaso)
{
    // The step where each fails on a grid of 0.125; -1 at the first point, which then does not
    // start the run.
    const struct {
        const char* Definicion;
        double Tiempo;
    } casos[] = {
        {"1/(T-2.5)", 2.5},                // a divisor read as it is computed
        {"N1/(T*0-0)", -1},                // a divisor folded to zero
        {"3/(N1*(T<3))", 3},               // a constant over a zero
        {"2/((T+1)*(T+1)*1E307)", 3.25},   // an overflow a division hides
        {"(T*T*1E307>1)", 4.25},           // ... a comparison
        {"MIN(T*T*1E307,1)", 4.25},        // ... a function
        {"0*(T*T*1E307)", 4.25},           // ... a product with zero
        {"T*1E307+T*1E307+1E308+N1", 4},   // a long sum that overflows
        {"EXP(T*200)", 3.625},             // a built-in function
        {"SQRT(3-T)", 3.125},              // an invalid operation
        {"LN(5-T)", 5},                    // a logarithm of zero
        {"(T-2)^(-1)", 2},                 // a power of zero
        {"SUM(1E308,T*1E307,T*1E307)", 4}, // an overflow inside a function
        {"MOD(N1,INT(4-T))", 3.125},       // an evaluator function
        {"1/0", -1},                       // a constant failure
    };
    for (const auto& [definicion, tiempo] : casos) {
        SCOPED_TRACE(definicion);
        TProyectoUnaEcuacion sinPlan(definicion), conPlan(definicion);
        const TCorrida a = Correr(sinPlan, false);
        const TCorrida b = Correr(conPlan, true);
        EXPECT_EQ(a.Arranca, tiempo >= 0);
        EXPECT_EQ(b.Arranca, a.Arranca);
        if (a.Arranca) {
            EXPECT_EQ(a.Fallido, "X");
            EXPECT_EQ(a.Tiempo, tiempo);
        }
        ExpectIguales(b, a);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A level's step sums its own flows only, whatever the shape of the level planned before it:
// every point to the bit as without the plan, each level and flow taken by the plan.
TEST(UPlanEvaluacion, NivelesDeVariosFlujosIgualesSinPlan)
{
    const std::vector<std::vector<TFormaNivel>> modelos = {
        {{2, 1}, {1, 3}, {0, 0}, {1, 0}, {0, 2}, {3, 2}, {1, 1}, {0, 1}, {4, 4}},
        // runs of one shape, each odd in length, so that they step by twos and end alone
        {{1, 1}, {1, 1}, {1, 1}, {1, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {0, 1}, {2, 2}}};
    for (const std::vector<TFormaNivel>& formas : modelos) {
        int flujos = 0;
        for (const TFormaNivel& f : formas)
            flujos += f.Entradas + f.Salidas;
        TProyectoNiveles sinPlan(formas), conPlan(formas);
        const TCorrida a = Correr(sinPlan, false);
        const TCorrida b = Correr(conPlan, true);
        EXPECT_TRUE(a.Arranca && b.Arranca);
        EXPECT_EQ(b.Planeados, static_cast<int>(formas.size()) + flujos);
        ASSERT_GT(a.Puntos.size(), 200u);
        ExpectIguales(b, a);
    }
}
