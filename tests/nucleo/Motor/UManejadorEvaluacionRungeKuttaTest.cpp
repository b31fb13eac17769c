#include "Motor/UManejadorEvaluacion.h"

#include "nucleo/Motor/ApoyoEvaluacion.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

const TMetodoIntegracion kMetodos[] = {mi_Euler, mi_RK2, mi_RK3, mi_RK4};

// The textual path is the reference; the compiled one must integrate the same way.
const TModoEvaluacion kModos[] = {meCompilado, meTextual};

const char* NombreModo(TModoEvaluacion Modo)
{
    return Modo == meTextual ? "textual" : "compilado";
}

const char* NombreMetodo(TMetodoIntegracion Metodo)
{
    switch (Metodo) {
    case mi_Euler:
        return "Euler";
    case mi_RK2:
        return "RK2";
    case mi_RK3:
        return "RK3";
    default:
        return "RK4";
    }
}

/// A model handed to a manager in the order written (the engine's evaluation order), run from
/// time 0.
struct TCorrida {
    /// Builds the elements, makes the trial evaluation and resets for a run.
    bool Preparar(double DT, TMetodoIntegracion Metodo)
    {
        man.SetVDT(DT);
        man.SetVInicial(0);
        man.SetMetodo(Metodo);
        man.AEvaluador().SetModoEvaluacion(Modo);
        const bool exito = man.AgregarElementos(m.FProyecto.FElementos.get(), nullptr);
        man.Reiniciar();
        return exito;
    }
    /// One step; the name of the element that failed, or "".
    std::string Paso()
    {
        std::string error;
        man.Avanzar();
        (void)man.EvaluarTodosElementos(error);
        return error;
    }
    double Valor(const std::string& Nombre) const
    {
        return man.GetValoresElementosCadena(Nombre, 0);
    }

    TModeloEvaluacion m;
    TManejadorEvaluacion man;
    TModoEvaluacion Modo = meCompilado;
};

// x' = v, v' = -x: two levels, each the other's flow.
void Oscilador(TModeloEvaluacion& m)
{
    auto* x = m.Elemento<TNivelDinamico>("X", "1");
    auto* v = m.Elemento<TNivelDinamico>("V", "0");
    auto* fx = m.Flujo("FX", "V", nullptr, x);
    auto* fv = m.Flujo("FV", "X", v, nullptr);
    m.Conectar(v, fx);
    m.Conectar(x, fv);
}

// N' = -N from 1.
void Decaimiento(TModeloEvaluacion& m)
{
    auto* n = m.Elemento<TNivelDinamico>("N", "1");
    auto* f = m.Flujo("F", "N", n, nullptr);
    m.Conectar(n, f);
}

// A first-order delay of 4 answering a step from 0 to 1 at time 0.
void RetardoDeInformacion(TModeloEvaluacion& m)
{
    auto* x = m.Elemento<TParametroDinamico>("X", "1");
    auto* r = m.Elemento<TRetardoDinamico>("R", "RETARDO(X, 4, 1, 0)");
    m.Conectar(x, r);
}

// A constant inflow of 1 through a first-order material delay of 4 into the level D.
void RetardoMaterial(TModeloEvaluacion& m)
{
    auto* rm = m.Elemento<TRetardoMaterialPrueba>("RM", "RETARDOMAT(4, 1, 0)");
    m.Flujo("ENTRA", "1", nullptr, rm);
    auto* d = m.Elemento<TNivelDinamico>("D", "0");
    auto* salida = m.Nuevo<TFlujoSalidaRMPrueba>(rm, "SALE");
    salida->SetDefinicion("0");
    rm->InsOrigFlow(salida);
    salida->SetDestino(d);
    d->InsDestFlow(salida);
}

// Susceptible, infected and recovered; the flows come before the levels they drain.
void Epidemia(TModeloEvaluacion& m)
{
    auto* s = m.Elemento<TNivelDinamico>("S", "990");
    auto* i = m.Elemento<TNivelDinamico>("I", "10");
    auto* r = m.Elemento<TNivelDinamico>("R", "0");
    auto* contagio = m.Flujo("CONTAGIO", "0.3*S*I/1000", s, i);
    auto* cura = m.Flujo("CURA", "0.1*I", i, r);
    m.Conectar(s, contagio);
    m.Conectar(i, contagio);
    m.Conectar(i, cura);
    auto* total = m.Elemento("TOTAL", "S+I+R");
    for (TElemento* e :
         {static_cast<TElemento*>(s), static_cast<TElemento*>(i), static_cast<TElemento*>(r)})
        m.Conectar(e, total);
}

struct TModelo {
    const char* Nombre;
    std::function<void(TModeloEvaluacion&)> Construir;
    const char* Vigilado;
    double Fin;
    /// The exact value of the watched element at Fin.
    double Exacto;
};

const TModelo kModelos[] = {
    {"decaimiento", Decaimiento, "N", 2, std::exp(-2.0)},
    {"retardo de informacion", RetardoDeInformacion, "R", 8, 1 - std::exp(-2.0)},
    // D(t) = t - 4 (1 - e^(-t/4)).
    {"retardo material", RetardoMaterial, "D", 8, 8 - 4 * (1 - std::exp(-2.0))},
};

/// The watched value at Fin.
double Final(const TModelo& Modelo, double DT, TMetodoIntegracion Metodo,
             TModoEvaluacion Modo = meCompilado)
{
    TCorrida c;
    c.Modo = Modo;
    Modelo.Construir(c.m);
    EXPECT_TRUE(c.Preparar(DT, Metodo));
    // Every stock of the list holds the method the manager was given before the preparation.
    for (int i = 0; i < c.man.ContadorElementos(); ++i) {
        if (TElementoEvaluacionNivel* stock = c.man.GetElementos(i)->ComoNivel()) {
            EXPECT_EQ(stock->Metodo(), Metodo) << stock->Nombre();
        }
    }
    const int pasos = static_cast<int>(std::lround(Modelo.Fin / DT));
    for (int k = 0; k <= pasos; ++k)
        EXPECT_EQ(c.Paso(), "");
    EXPECT_DOUBLE_EQ(c.man.VT(), Modelo.Fin);
    return c.Valor(Modelo.Vigilado);
}

/// Every evaluation path with every method.
std::vector<std::pair<TModoEvaluacion, TMetodoIntegracion>> Combinaciones()
{
    std::vector<std::pair<TModoEvaluacion, TMetodoIntegracion>> r;
    for (const TModoEvaluacion modo : kModos)
        for (const TMetodoIntegracion metodo : kMetodos)
            r.emplace_back(modo, metodo);
    return r;
}

} // namespace

TEST(UManejadorEvaluacionRungeKutta, OsciladorArmonico)
{
    for (const auto& [modo, metodo] : Combinaciones()) {
        SCOPED_TRACE(std::string(NombreModo(modo)) + " " + NombreMetodo(metodo));
        TCorrida c;
        c.Modo = modo;
        Oscilador(c.m);
        ASSERT_TRUE(c.Preparar(0.1, metodo));
        double errorMaximo = 0;
        for (int k = 0; k <= 100; ++k) {
            ASSERT_EQ(c.Paso(), "");
            EXPECT_EQ(c.man.VT(), 0.1 * k);
            errorMaximo = std::max(errorMaximo, std::abs(c.Valor("X") - std::cos(c.man.VT())));
        }
        const double radio = std::hypot(c.Valor("X"), c.Valor("V"));
        if (metodo == mi_Euler) {
            // Each step multiplies the radius by sqrt(1 + DT^2): it spirals out.
            EXPECT_NEAR(radio, std::pow(1.01, 50), 1e-9);
            EXPECT_GT(errorMaximo, 0.5);
        } else if (metodo == mi_RK4) {
            // Classical RK4's own phase error over 100 steps of 0.1 is 6.7e-6.
            EXPECT_LT(errorMaximo, 1e-5);
            EXPECT_NEAR(radio, 1, 1e-6);
        } else {
            EXPECT_LT(errorMaximo, metodo == mi_RK2 ? 0.015 : 5e-4);
        }
    }
}

TEST(UManejadorEvaluacionRungeKutta, OrdenDeConvergencia)
{
    // Halving DT divides the error by 2 to the method's order.
    const double esperado[] = {2, 4, 8, 16};
    for (const TModelo& modelo : kModelos) {
        for (const auto& [modo, metodo] : Combinaciones()) {
            if (metodo == mi_Euler && std::string(modelo.Nombre) == "retardo material")
                continue; // its Euler cascade takes the inflow of the step's end
            SCOPED_TRACE(std::string(modelo.Nombre) + " " + NombreModo(modo) + " " +
                         NombreMetodo(metodo));
            const double grande = std::abs(Final(modelo, 0.5, metodo, modo) - modelo.Exacto);
            const double pequeno = std::abs(Final(modelo, 0.25, metodo, modo) - modelo.Exacto);
            ASSERT_GT(pequeno, 0);
            const double razon = grande / pequeno / esperado[metodo];
            EXPECT_GT(razon, 0.8) << grande << " " << pequeno;
            EXPECT_LT(razon, 1.4) << grande << " " << pequeno;
        }
    }
}

TEST(UManejadorEvaluacionRungeKutta, ElRetardoMaterialConservaLoQueEntra)
{
    for (const TMetodoIntegracion metodo : {mi_RK2, mi_RK3, mi_RK4}) {
        SCOPED_TRACE(NombreMetodo(metodo));
        TCorrida c;
        RetardoMaterial(c.m);
        ASSERT_TRUE(c.Preparar(0.5, metodo));
        for (int k = 0; k <= 16; ++k) {
            ASSERT_EQ(c.Paso(), "");
            const auto* rm = dynamic_cast<const TElementoEvaluacionRetardo*>(
                c.man.GetElementos(c.man.ListaElementos().IndiceDe("RM")));
            ASSERT_NE(rm, nullptr);
            // Content plus what left is what came in; the output flow reads the delay.
            EXPECT_NEAR(rm->SumaNiveles(0) + c.Valor("D"), 0.5 * k, 1e-12);
            EXPECT_EQ(c.Valor("SALE"), rm->SumaNiveles(0) / 4);
        }
    }
}

TEST(UManejadorEvaluacionRungeKutta, LoQueOcurreUnaVezPorPaso)
{
    for (const auto& [modo, metodo] : Combinaciones()) {
        SCOPED_TRACE(std::string(NombreModo(modo)) + " " + NombreMetodo(metodo));
        TCorrida c;
        c.Modo = modo;
        TModeloEvaluacion& m = c.m;
        // The previous value comes first, so it reads the level before the level moves.
        auto* anterior = m.Elemento<TValorAnteriorDinamico>("ANT", "-1");
        auto* tiempoAnterior = m.Elemento<TValorAnteriorDinamico>("ANTT", "-1");
        auto* tiempo = m.Elemento("TIEMPO", "T");
        m.Conectar(tiempo, tiempoAnterior);
        auto* p = m.Elemento<TParametroDinamico>("P", "T+5");
        auto* n = m.Elemento<TNivelDinamico>("N", "0");
        auto* f = m.Flujo("F", "P", nullptr, n);
        auto* cuenta = m.Elemento<TNivelDinamico>("CUENTA", "0");
        auto* uno = m.Flujo("UNO", "1", nullptr, cuenta);
        (void)uno;
        m.Conectar(n, anterior);
        m.Conectar(p, f);
        ASSERT_TRUE(c.Preparar(0.5, metodo));
        for (int k = 0; k <= 8; ++k) {
            ASSERT_EQ(c.Paso(), "");
            const double t = 0.5 * k;
            EXPECT_EQ(c.Valor("P"), 5);
            EXPECT_EQ(c.Valor("N"), 5 * t);
            EXPECT_EQ(c.Valor("ANT"), k == 0 ? -1 : 5 * (t - 0.5));
            EXPECT_EQ(c.Valor("ANTT"), k == 0 ? -1 : t - 0.5); // not a stage's time
            EXPECT_EQ(c.Valor("CUENTA"), t);
            EXPECT_EQ(c.man.AEvaluador().VNI, k + 1);
        }
        // Values set between steps: the parameter keeps what it was set to, and the level
        // starts the next step from its new value.
        c.man.GetElementos(c.man.ListaElementos().IndiceDe("P"))->SetValor(0, 2);
        ASSERT_EQ(c.Paso(), "");
        EXPECT_EQ(c.Valor("P"), 2);
        c.man.GetElementos(c.man.ListaElementos().IndiceDe("N"))->SetValor(0, 50);
        ASSERT_EQ(c.Paso(), "");
        EXPECT_EQ(c.Valor("N"), 51);
        EXPECT_EQ(c.Valor("ANT"), 50);
        ASSERT_EQ(c.Paso(), "");
        EXPECT_EQ(c.Valor("N"), 52);
        EXPECT_EQ(c.Valor("P"), 2);
        // A new run starts again from the equations.
        c.man.Reiniciar();
        ASSERT_EQ(c.Paso(), "");
        EXPECT_EQ(c.Valor("N"), 0);
        EXPECT_EQ(c.Valor("P"), 5);
    }
}

TEST(UManejadorEvaluacionRungeKutta, LasEtapasVenElTiempoDeCadaUna)
{
    // N' = T: every method of order 2 or more is exact on it; Euler takes the flow of the
    // step's start and falls short by DT/2 per unit of time.
    for (const TMetodoIntegracion metodo : kMetodos) {
        SCOPED_TRACE(NombreMetodo(metodo));
        TCorrida c;
        auto* n = c.m.Elemento<TNivelDinamico>("N", "0");
        c.m.Flujo("F", "T", nullptr, n);
        ASSERT_TRUE(c.Preparar(0.25, metodo));
        for (int k = 0; k <= 8; ++k)
            ASSERT_EQ(c.Paso(), "");
        EXPECT_NEAR(c.Valor("N"), metodo == mi_Euler ? 2 - 0.25 : 2, 1e-12);
    }
}

TEST(UManejadorEvaluacionRungeKutta, UnaEtapaQueFallaNombraSuElementoYDejaLosNiveles)
{
    // From N = 0 with DT 2, k1 = 0.707; the second stage of each method (N = 0.707 or 1.414)
    // asks for the root of a negative number.
    for (const TMetodoIntegracion metodo : {mi_RK2, mi_RK3, mi_RK4}) {
        SCOPED_TRACE(NombreMetodo(metodo));
        TCorrida c;
        auto* n = c.m.Elemento<TNivelDinamico>("N", "0");
        auto* f = c.m.Flujo("F", "SQRT(0.5-N)", nullptr, n);
        c.m.Conectar(n, f);
        ASSERT_TRUE(c.Preparar(2, metodo));
        ASSERT_EQ(c.Paso(), "");
        EXPECT_EQ(c.Paso(), "F");
        EXPECT_EQ(c.Valor("N"), 0);
        EXPECT_EQ(c.man.VT(), 2);
        EXPECT_EQ(c.man.AEvaluador().VNI, 2);
    }
}

TEST(UManejadorEvaluacionRungeKutta, LaConservacionSeMantieneConCadaMetodo)
{
    for (const auto& [modo, metodo] : Combinaciones()) {
        SCOPED_TRACE(std::string(NombreModo(modo)) + " " + NombreMetodo(metodo));
        TCorrida c;
        c.Modo = modo;
        Epidemia(c.m);
        ASSERT_TRUE(c.Preparar(0.5, metodo));
        double maximo = 0;
        for (int k = 0; k <= 200; ++k) {
            ASSERT_EQ(c.Paso(), "");
            EXPECT_NEAR(c.Valor("S") + c.Valor("I") + c.Valor("R"), 1000, 1e-9);
            maximo = std::max(maximo, c.Valor("I"));
        }
        EXPECT_GT(maximo, 100);
    }
}

TEST(UManejadorEvaluacionRungeKutta, EulerSinCambios)
{
    // Pinned from the runs of before the stages existed, on the textual path (which reproduction
    // mode matches bit for bit): Euler is the same to the last bit.
    const double finales[][2] = {
        {0x1p-4, 0x1.9a1p-4},
        {0x1.c38cb5f504fep-1, 0x1.bf158a4a05c3p-1},
        {0x1.3a727064cdd0ep+2, 0x1.2e6de72d4d4cap+2},
    };
    for (size_t i = 0; i < std::size(kModelos); ++i) {
        SCOPED_TRACE(kModelos[i].Nombre);
        EXPECT_EQ(Final(kModelos[i], 0.5, mi_Euler, meReproduccion), finales[i][0]);
        EXPECT_EQ(Final(kModelos[i], 0.25, mi_Euler, meReproduccion), finales[i][1]);
    }
    TCorrida c;
    c.Modo = meReproduccion;
    Oscilador(c.m);
    ASSERT_TRUE(c.Preparar(0.1, mi_Euler));
    for (int k = 0; k <= 100; ++k)
        ASSERT_EQ(c.Paso(), "");
    EXPECT_EQ(c.Valor("X"), -0x1.68aa3224b14cbp+0);
    EXPECT_EQ(c.Valor("V"), 0x1.b26f800ae35b3p-1);
    TCorrida e;
    e.Modo = meReproduccion;
    Epidemia(e.m);
    ASSERT_TRUE(e.Preparar(0.5, mi_Euler));
    for (int k = 0; k <= 200; ++k)
        ASSERT_EQ(e.Paso(), "");
    EXPECT_EQ(e.Valor("S"), 0x1.c02113897bad2p+5);
    EXPECT_EQ(e.Valor("I"), 0x1.61275744ed428p+0);
    EXPECT_EQ(e.Valor("R"), 0x1.d74d5b1bc5cefp+9);
}
