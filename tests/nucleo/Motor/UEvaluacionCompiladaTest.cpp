// The compiled evaluation path against the textual one: the same model built twice, driven in
// order step by step from the same random state, one copy per path. In reproduction mode every
// value, failure, error event and random draw must be the textual path's to the bit; in the
// default mode the values stay within 1e-12 of it on smooth models.
#include "Motor/UEvaluacionCompilada.h"

#include "Comunes/UUtilidades.h"
#include "Formulas/FCUtils.h"
#include "Formulas/UEvaluador.h"
#include "Formulas/UFunciones.h"
#include "nucleo/Formulas/ApoyoBiblioteca.h"
#include "nucleo/Motor/ApoyoEvaluacion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

enum TClase { clParametro, clNivel, clAuxiliar, clFlujo, clTabla, clRetardo, clRetardoMat,
              clAnterior };

// One element of a model to build: its kind, name, equation, dimension, the elements it is
// connected from and, for a flow, the levels it leaves and enters.
struct TDef {
    TDef(TClase C, std::string N, std::string D, int32_t Dim = 1,
         std::vector<std::string> F = {}, std::string De = "", std::string A = "")
        : Clase(C), Nombre(std::move(N)), Definicion(std::move(D)), Dimension(Dim),
          Fuentes(std::move(F)), Desde(std::move(De)), Hasta(std::move(A))
    {
    }
    TClase Clase;
    std::string Nombre;
    std::string Definicion;
    int32_t Dimension = 1;
    std::vector<std::string> Fuentes;
    std::string Desde, Hasta;
};

using TDescripcionModelo = std::vector<TDef>;

// An evaluation element that tells whether its equation took the compiled path.
class TElementoObservado : public TElementoEvaluacion {
public:
    bool Compilado() const { return FCompilada && FCompilada->Compilable(); }
    const TEvaluacionCompilada* Compilada() const { return FCompilada.get(); }
};

// The model of a description, with its evaluation elements in engine order: previous values,
// levels and material delays, then everything else as specified.
class TModeloDif {
public:
    TModeloDif(const TDescripcionModelo& E, TModoEvaluacion Modo)
    {
        m.FEvaluador.SetModoEvaluacion(Modo);
        m.FEvaluador.VDT = 0.25;
        m.FEvaluador.SetOnErrorEvaluacion([this](TEvaluador&) { ++Eventos; });
        std::map<std::string, TElemento*> elementos;
        std::map<std::string, TElemento*> salidas; // of the material delays
        for (const TDef& d : E)
            if (d.Clase == clNivel)
                elementos[d.Nombre] = m.Elemento<TNivelDinamico>(d.Nombre, d.Definicion, d.Dimension);
        for (const TDef& d : E) {
            TElemento* e = nullptr;
            switch (d.Clase) {
            case clNivel:
                continue;
            case clParametro:
                e = m.Elemento<TParametroDinamico>(d.Nombre, d.Definicion, d.Dimension);
                break;
            case clAuxiliar:
                e = m.Elemento(d.Nombre, d.Definicion, d.Dimension);
                break;
            case clFlujo: {
                auto nivel = [&](const std::string& n) {
                    return n.empty() ? nullptr : static_cast<TNivelDinamico*>(elementos.at(n));
                };
                e = m.Flujo(d.Nombre, d.Definicion, nivel(d.Desde), nivel(d.Hasta), d.Dimension);
                break;
            }
            case clTabla:
                e = m.Elemento<TMultiplicadorDinamico>(d.Nombre, d.Definicion, d.Dimension);
                break;
            case clRetardo:
                e = m.Elemento<TRetardoDinamico>(d.Nombre, d.Definicion, d.Dimension);
                break;
            case clRetardoMat: {
                auto* rm = m.Elemento<TRetardoMaterialPrueba>(d.Nombre, d.Definicion, d.Dimension);
                auto* salida = m.Nuevo<TFlujoSalidaRMPrueba>(rm, d.Nombre + "_SALE");
                salida->SetDimension(d.Dimension);
                rm->InsOrigFlow(salida);
                auto* destino = static_cast<TNivelDinamico*>(elementos.at(d.Hasta));
                salida->SetDestino(destino);
                destino->InsDestFlow(salida);
                salidas[d.Nombre] = salida;
                e = rm;
                break;
            }
            case clAnterior:
                e = m.Elemento<TValorAnteriorDinamico>(d.Nombre, d.Definicion, d.Dimension);
                break;
            }
            elementos[d.Nombre] = e;
        }
        for (const TDef& d : E)
            for (const std::string& f : d.Fuentes)
                m.Conectar(elementos.at(f), elementos.at(d.Nombre));
        for (const TDef& d : E)
            if (d.Clase == clAnterior)
                m.Evaluacion<TElementoEvaluacionInicial>(elementos.at(d.Nombre));
        for (const TDef& d : E)
            if (d.Clase == clNivel)
                m.Evaluacion<TElementoEvaluacionNivel>(elementos.at(d.Nombre));
            else if (d.Clase == clRetardoMat)
                m.Evaluacion<TElementoEvaluacionRetardoMaterial>(elementos.at(d.Nombre));
        for (const TDef& d : E) {
            TElemento* e = elementos.at(d.Nombre);
            switch (d.Clase) {
            case clParametro:
                m.Evaluacion<TElementoEvaluacionParametro>(e);
                break;
            case clAuxiliar:
            case clFlujo:
                m.Evaluacion<TElementoObservado>(e);
                break;
            case clTabla:
                m.Evaluacion<TElementoEvaluacionTabla>(e);
                break;
            case clRetardo:
                m.Evaluacion<TElementoEvaluacionRetardo>(e);
                break;
            case clRetardoMat:
                m.Evaluacion<TElementoEvaluacionFlujoSalidaRM>(salidas.at(d.Nombre), d.Nombre);
                break;
            default:
                break;
            }
        }
        m.Preparar();
    }

    /// One step at Paso: the name of the first element that fails, or "".
    std::string Paso(int32_t Paso)
    {
        m.FEvaluador.VT = Paso * m.FEvaluador.VDT;
        m.FEvaluador.VNI = Paso;
        return m.Paso();
    }
    /// Every component of every element, read without drawing test values.
    std::vector<double> Valores()
    {
        const bool verificando = m.FLista.Count() > 0 && m.FLista.Get(0)->VerificandoEcuaciones();
        m.VerificandoEcuaciones(false);
        std::vector<double> v;
        for (int i = 0; i < m.FLista.Count(); ++i) {
            TElementoEvaluacion* e = m.FLista.Get(i);
            for (int32_t k = 0; k < e->Dimension(); ++k)
                v.push_back(e->Valor(k));
        }
        m.VerificandoEcuaciones(verificando);
        return v;
    }

    /// The auxiliary or flow of that name (in capitals) evaluated its equation compiled.
    bool Compilado(const std::string& Nombre) const
    {
        for (int i = 0; i < m.FLista.Count(); ++i)
            if (m.FLista.Get(i)->Nombre() == Nombre)
                if (auto* e = dynamic_cast<const TElementoObservado*>(m.FLista.Get(i)))
                    return e->Compilado();
        return false;
    }

    TModeloEvaluacion m;
    int Eventos = 0;
};

// The text of a double that shows every bit.
std::string Bits(double V)
{
    return std::to_string(std::bit_cast<uint64_t>(V)) + " (" + std::to_string(V) + ")";
}

struct TOpciones {
    bool Fallas = true;    // equations that fail now and then
    bool Saltos = true;    // IF, AND, OR and comparisons on computed values
    bool Usuario = false;  // the user functions of the test library
};

// Random models: levels, flows, auxiliaries, parameters, a table, an information delay, a
// material delay, a previous value and vectors, with equations drawn from the language.
class TGenerador {
public:
    TGenerador(uint32_t Semilla, TOpciones Opciones) : g(Semilla), FOp(Opciones) {}

    TDescripcionModelo Modelo()
    {
        TDescripcionModelo e;
        FNombres.clear();
        const int niveles = Entero(1, 3);
        for (int i = 0; i < niveles; ++i)
            Agregar(e, {clNivel, "L" + std::to_string(i), "", Entero(0, 3) == 0 ? 3 : 1});
        Agregar(e, {clParametro, "P0", "[1.5, 2.25, 0.5]", 3});
        Agregar(e, {clParametro, "P1", "0.75", 1});
        Agregar(e, {clTabla, "TB", "INTLINEAL(1, 0, 2, 0.5, 2, 1, 3.5, 1)", 1, {"L0"}});
        Agregar(e, {clRetardo, "D", "RETARDO(L0, 4, 2, 1)", 1, {"L0"}});
        const int auxiliares = Entero(3, 7);
        for (int i = 0; i < auxiliares; ++i)
            Agregar(e, {clAuxiliar, "X" + std::to_string(i), "", Entero(0, 3) == 0 ? 3 : 1});
        Agregar(e, {clAnterior, "V", "", 1, {"X0"}});
        e.back().Definicion = "0.5";
        if (Entero(0, 1) == 1) {
            Agregar(e, {clFlujo, "ENTRA_RM", "", 1, {}, "", "RM"});
            Agregar(e, {clRetardoMat, "RM", "RETARDOMAT(3, 2, 1)", 1, {}, "", "L0"});
            // The material delay is a level: its inflow is built before it, but it must exist.
            std::swap(e[e.size() - 2], e[e.size() - 1]);
        }
        const int flujos = Entero(1, 4);
        for (int i = 0; i < flujos; ++i) {
            const std::string desde = Entero(0, 1) ? "L" + std::to_string(Entero(0, niveles - 1)) : "";
            const std::string hasta = Entero(0, 1) ? "L" + std::to_string(Entero(0, niveles - 1)) : "";
            Agregar(e, {clFlujo, "F" + std::to_string(i), "", Entero(0, 4) == 0 ? 3 : 1, {}, desde,
                        hasta});
        }
        // Equations for whatever has none yet, naming any element.
        for (TDef& d : e) {
            if (!d.Definicion.empty())
                continue;
            FActual = d.Nombre;
            std::set<std::string> usados;
            if (d.Dimension > 1 && Entero(0, 2) == 0) {
                d.Definicion = "[" + Expresion(2, usados) + ", " + Expresion(2, usados) + ", " +
                               Expresion(2, usados) + "]";
                if (FOp.Fallas && Entero(0, 40) == 0)
                    d.Definicion = "[1, 2]"; // too short a list
            } else {
                d.Definicion = Expresion(d.Clase == clNivel ? 1 : 3, usados);
            }
            for (const std::string& u : usados)
                if (u != d.Nombre)
                    d.Fuentes.push_back(u);
            if (FOp.Fallas && Entero(0, 40) == 0)
                d.Fuentes.push_back("P1"); // connected but not named: a missing feeder
            std::sort(d.Fuentes.begin(), d.Fuentes.end());
            d.Fuentes.erase(std::unique(d.Fuentes.begin(), d.Fuentes.end()), d.Fuentes.end());
        }
        // The material delay's inflow.
        for (TDef& d : e)
            if (d.Clase == clRetardoMat)
                for (TDef& f : e)
                    if (f.Nombre == "ENTRA_RM")
                        f.Hasta = d.Nombre;
        return e;
    }

private:
    int Entero(int A, int B) { return std::uniform_int_distribution<int>(A, B)(g); }
    void Agregar(TDescripcionModelo& E, TDef D)
    {
        FNombres.push_back({D.Nombre, D.Dimension, D.Clase});
        E.push_back(std::move(D));
    }
    std::string Numero()
    {
        static const char* const kNumeros[] = {"0", "1", "2.5", "0.1", "3", "1E-3", "7.25",
                                               "0.3333333333333333", "12", "1.1"};
        return kNumeros[Entero(0, 9)];
    }
    std::string Nombre(std::set<std::string>& Usados)
    {
        const TNombre* p = nullptr;
        do
            p = &FNombres[static_cast<size_t>(Entero(0, int(FNombres.size()) - 1))];
        while (p->Nombre == FActual);
        const TNombre& n = *p;
        Usados.insert(n.Nombre);
        if (n.Dimension > 1) {
            const int forma = Entero(0, 5);
            if (forma == 1)
                return n.Nombre + "(" + std::to_string(Entero(1, 3)) + ")";
            if (forma == 2)
                return n.Nombre + "[" + std::to_string(Entero(1, 3)) + "]";
            if (forma == 3 && FOp.Fallas && Entero(0, 10) == 0)
                return n.Nombre + "(4)";
        }
        std::string r = n.Nombre;
        if (Entero(0, 4) == 0)
            std::transform(r.begin(), r.end(), r.begin(), [](char c) { return char(std::tolower(c)); });
        return r;
    }
    std::string Condicion(int Nivel, std::set<std::string>& Usados)
    {
        static const char* const kComparaciones[] = {">", "<", ">=", "<=", "=", "<>"};
        if (!FOp.Saltos)
            return "T" + std::string(kComparaciones[Entero(0, 5)]) + std::to_string(Entero(1, 8));
        switch (Entero(0, 4)) {
        case 0:
            return "AND(" + Condicion(Nivel - 1, Usados) + ", " + Expresion(Nivel - 1, Usados) + ")";
        case 1:
            return "OR(" + Expresion(Nivel - 1, Usados) + ", " + Condicion(Nivel - 1, Usados) + ")";
        case 2:
            return Expresion(Nivel - 1, Usados); // a value: 1 chooses the second argument
        default:
            return Expresion(Nivel - 1, Usados) + kComparaciones[Entero(0, 5)] +
                   Expresion(Nivel - 1, Usados);
        }
    }
    std::string Expresion(int Nivel, std::set<std::string>& Usados)
    {
        if (Nivel <= 0 || Entero(0, 3) == 0) {
            switch (Entero(0, 6)) {
            case 0:
            case 1:
                return Numero();
            case 2:
                return Entero(0, 1) ? "T" : "DT*NITERACION";
            default:
                return Nombre(Usados);
            }
        }
        const auto e = [&] { return Expresion(Nivel - 1, Usados); };
        if (FOp.Fallas && Entero(0, 60) == 0) {
            static const char* const kFallas[] = {"1/0", "NOSEQUE", "IF(1, 2)", "(1", "2 3",
                                                  "SUMARETARDO(4)", "AND(1, )", "SQRT(-1)"};
            return kFallas[Entero(0, 7)];
        }
        if (FOp.Usuario && Entero(0, 8) == 0)
            return Entero(0, 1) ? "SUMAR(" + e() + ", " + e() + ")" : "DIVIDIR(" + e() + ", " + e() + ")";
        switch (Entero(0, 16)) {
        case 0:
        case 1:
            return "(" + e() + "+" + e() + ")";
        case 2:
            return "(" + e() + "-" + e() + ")";
        case 3:
        case 4:
            return e() + "*" + e();
        case 5:
            return FOp.Fallas ? e() + "/" + e() : e() + "/(2+ABS(" + e() + "))";
        case 6:
            return Entero(0, 1) ? "MIN(" + e() + ", " + e() + ")" : "MAX(" + e() + ", " + e() + ", " + e() + ")";
        case 7:
            return "IF(" + Condicion(Nivel, Usados) + ", " + e() + ", " + e() + ")";
        case 8:
            return FOp.Saltos ? "AND(" + e() + ", " + e() + ")*" + e() : "SINWAVE(2, 8, T)*" + e();
        case 9:
            return FOp.Saltos ? "OR(" + e() + ", " + e() + ", " + e() + ")+" + e() : "STEP(2, 3, T)+" + e();
        case 10:
            return "RETARDO(" + e() + ", 3, 2)*" + e();
        case 11:
            return Entero(0, 1) ? "RANDOM(0, 1)*" + e() : "NORMAL(" + e() + ", 0.1)";
        case 12:
            Usados.insert("D");
            return "SUMARETARDO(D)*0.1";
        case 13:
            return "PULSE(1, 2, 5, T, DT)+" + e();
        case 14:
            return FOp.Saltos ? "INT(" + e() + ")" : "ABS(" + e() + ")";
        case 15:
            return "-" + e();
        default:
            return "SQRT(ABS(" + e() + "))";
        }
    }

    struct TNombre {
        std::string Nombre;
        int32_t Dimension;
        TClase Clase;
    };
    std::mt19937 g;
    TOpciones FOp;
    std::vector<TNombre> FNombres;
    std::string FActual; // the element whose equation is drawn: it does not name itself
};

// With Formas, the compiled copy takes the forms that another copy, compiled first, offers there.
void CompararModelos(const TDescripcionModelo& E, TModoEvaluacion Modo, bool Verificando,
                     int32_t Pasos, double Tolerancia,
                     const std::function<void(const TModeloDif& Compilado)>& AlFinal = {},
                     TFormasCompiladas* Formas = nullptr)
{
    // Building draws the test values the elements start with: every copy draws the same.
    const std::mt19937 inicio = GeneradorAleatorio();
    std::unique_ptr<TModeloDif> primero;
    if (Formas != nullptr) {
        primero = std::make_unique<TModeloDif>(E, Modo);
        primero->m.FEvaluador.SetFormasCompartidas(Formas);
        (void)primero->Paso(0);
        GeneradorAleatorio() = inicio;
    }
    TModeloDif textual(E, meTextual);
    GeneradorAleatorio() = inicio;
    TModeloDif compilado(E, Modo);
    compilado.m.FEvaluador.SetFormasCompartidas(Formas);
    textual.m.VerificandoEcuaciones(Verificando);
    compilado.m.VerificandoEcuaciones(Verificando);
    for (int32_t paso = 0; paso < Pasos; ++paso) {
        SCOPED_TRACE("paso " + std::to_string(paso));
        const std::mt19937 antes = GeneradorAleatorio();
        const std::string fallaTextual = textual.Paso(paso);
        const std::mt19937 despues = GeneradorAleatorio();
        GeneradorAleatorio() = antes;
        const std::string fallaCompilado = compilado.Paso(paso);
        ASSERT_EQ(fallaCompilado, fallaTextual);
        if (Tolerancia == 0) {
            ASSERT_TRUE(GeneradorAleatorio() == despues) << "other random draws";
            ASSERT_EQ(compilado.Eventos, textual.Eventos);
        }
        const std::vector<double> a = textual.Valores();
        const std::vector<double> b = compilado.Valores();
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            if (Tolerancia == 0)
                ASSERT_EQ(std::bit_cast<uint64_t>(b[i]), std::bit_cast<uint64_t>(a[i]))
                    << "valor " << i << ": " << Bits(b[i]) << " en vez de " << Bits(a[i]);
            else
                ASSERT_LE(std::fabs(b[i] - a[i]),
                          Tolerancia * std::max({std::fabs(a[i]), std::fabs(b[i]), 1.0}))
                    << "valor " << i << ": " << b[i] << " en vez de " << a[i];
        }
    }
    if (AlFinal)
        AlFinal(compilado);
}

std::string Describir(const TDescripcionModelo& E)
{
    std::string s;
    for (const TDef& d : E) {
        s += d.Nombre + "[" + std::to_string(d.Dimension) + "] = " + d.Definicion + "  <-";
        for (const std::string& f : d.Fuentes)
            s += " " + f;
        s += "\n";
    }
    return s;
}

// The feeders A, B and D that Ecuacion names.
std::vector<std::string> Nombrados(const std::string& Ecuacion)
{
    std::vector<std::string> r;
    for (const char* n : {"A", "B", "D"})
        if (BuscarPalabra(Ecuacion, n) != std::string::npos)
            r.push_back(n);
    return r;
}

void CompararGenerados(TOpciones Opciones, TModoEvaluacion Modo, bool Verificando, int Modelos,
                       int32_t Pasos, double Tolerancia, TFormasCompiladas* Formas = nullptr)
{
    for (int semilla = 1; semilla <= Modelos; ++semilla) {
        const TDescripcionModelo e = TGenerador(static_cast<uint32_t>(semilla), Opciones).Modelo();
        SCOPED_TRACE("modelo " + std::to_string(semilla) + "\n" + Describir(e));
        SembrarGeneradorAleatorio(static_cast<uint32_t>(semilla));
        CompararModelos(e, Modo, Verificando, Pasos, Tolerancia, {}, Formas);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace

TEST(UEvaluacionCompilada, ReproduccionIgualAlTextoEnModelosGenerados)
{
    CompararGenerados({}, meReproduccion, false, 120, 40, 0);
}

// Forms compiled by another copy of the model, and by other elements of equal text, give the
// textual path's values as the copy's own would.
TEST(UEvaluacionCompilada, FormasCompartidasIgualesAlTexto)
{
    TFormasCompiladas formas;
    CompararGenerados({}, meReproduccion, false, 60, 20, 0, &formas);
    CompararGenerados({false, false, false}, meCompilado, false, 40, 20, 1e-12, &formas);
    EXPECT_GT(formas.Compartidas(), 100);
}

TEST(UEvaluacionCompilada, ReproduccionIgualAlTextoAlVerificarEcuaciones)
{
    CompararGenerados({}, meReproduccion, true, 60, 3, 0);
}

TEST(UEvaluacionCompilada, CompiladoCercaDelTextoEnModelosSuaves)
{
    CompararGenerados({false, false, false}, meCompilado, false, 80, 60, 1e-12);
}

// The equations of the evaluator's and the substitution's own cases, with feeders A (a vector
// of three), B and a delay D around.
TEST(UEvaluacionCompilada, ReproduccionIgualAlTextoEnLosCasosConocidos)
{
    const char* const ecuaciones[] = {
        "IF(T>5, 1, 2)", "IF(2, 1, 3)", "IF(1, 5, 1/0)", "IF(0, 1/0, 5)",
        "IF(T>5, IF(T>7, 3, 2), 1)*10", "IF(1, 2)", "IF(1/0, 1, 2)", "IF(NOSEQUE, 1, 2)",
        "IF(1, 2, )", "IF(1, 2 3, 4)", "IF(1, 5, AND(1/0, 1))", "if(1, 2, 3)", "IF+1",
        "AND(1, 0.5, 3)", "AND()", "OR(0, -1)", "AND(1, 2", "AND(OR(0, 1), IF(T>1, 1, 0))+1",
        "RETARDO(4, 3, 2)", "RETARDO(4, 3, 2, 1, 0)", "RETARDO(1/0, 3)", "RETARDOMAT(3)",
        "SUMARETARDO(4)", "POWER(-2, 0.5)", "POWER(10, 400)", "RANDOM(-1E308, 1E308)",
        "NORMAL(A, 1)+RANDOM(0, B)", "MOD(7, 0)", "PULSE(10, 5, 10, T, 0.5)",
        "NUMEROACIERTOS(A(3), 0.5)", "TRUE+A", "false+1", "NOSEQUE*2", "NOEXISTE(1)",
        "1+-*/2", "SQRT(-1)", "EXP(1000)", "(1", "A*2", "a+b", "A(2)*10", "A[3]", "A(4)",
        "A(0)", "A(X)", "A*[1,2,3]", "A(1)+[1,2,3]", "[1, 2]", "[]", "2 3", "AB+A", "A B",
        "[A, 1, B]", "SUMARETARDO(D)+1", "sumaretardo ( d ( 1 ) ) * D", "SUMARETARDO(A)",
        "A/3*3", "B*1E300*1E10", "IF(A>B, RANDOM(0, 1), NORMAL(A, B))+RANDOM(0, 1)",
        "IF(IF(A>1, 1, 0), B, IF(B>2, A(2), A(3)))", "MIN(A, B, IF(T>3, 1/0, 2))",
        "OR(A-2, IF(B, 1, 2))*AND(B, NOSE)", "RETARDO(A, B, IF(A, 1, 2/0))",
        "%7+A", "IF(A>1, %1, 2)", "$A+B", // left to the textual path
    };
    for (const char* ecuacion : ecuaciones) {
        for (const int32_t dimension : {1, 3}) {
            SCOPED_TRACE(std::string(ecuacion) + " en dimension " + std::to_string(dimension));
            const TDescripcionModelo e = {
                {clNivel, "L", "1", 1},
                {clParametro, "A", "[1/3, 1.25, 3]", 3},
                {clAuxiliar, "B", "0.5+T/4", 1},
                {clRetardo, "D", "RETARDO(L, 4, 2, 10)", 1, {"L"}},
                {clAuxiliar, "X", ecuacion, dimension, Nombrados(ecuacion)},
                {clFlujo, "F", "X(1)", 1, {"X"}, "", "L"},
            };
            SembrarGeneradorAleatorio(3);
            CompararModelos(e, meReproduccion, false, 12, 0);
            SembrarGeneradorAleatorio(3);
            CompararModelos(e, meReproduccion, true, 2, 0);
        }
    }
}

TEST(UEvaluacionCompilada, ElModoPorDefectoNoRedondeaLosValores)
{
    const TDescripcionModelo e = {
        {clParametro, "A", "1/3", 1},
        {clAuxiliar, "X", "A*3", 1, {"A"}},
    };
    double porTexto = 0; // the third keeps 15 digits through the text
    TEvaluador evaluador;
    ASSERT_TRUE(evaluador.ResolverEcuacion("(0.333333333333333)*3", porTexto));
    ASSERT_NE(porTexto, 1.0);
    for (const TModoEvaluacion modo : {meCompilado, meReproduccion, meTextual}) {
        TModeloDif m(e, modo);
        ASSERT_EQ(m.Paso(0), "");
        EXPECT_EQ(m.m.FLista.Get(1)->Valor(0), modo == meCompilado ? 1.0 : porTexto) << int(modo);
    }
}

TEST(UEvaluacionCompilada, UnaDefinicionNuevaSeCompilaDeNuevo)
{
    TModeloEvaluacion m;
    TElemento* a = m.Elemento<TParametroDinamico>("A", "2");
    TElemento* x = m.Elemento("X", "A*3");
    m.Conectar(a, x);
    TElementoEvaluacion* ea = m.Evaluacion<TElementoEvaluacionParametro>(a);
    TElementoEvaluacion* ex = m.Evaluacion(x);
    m.Preparar();
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(ex->Valor(0), 6);
    ex->SetDefinicion("A*4");
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(ex->Valor(0), 8);
    // A feeder bound again with another dimension: the index forms are decided anew.
    ex->SetDefinicion("A(2)");
    ASSERT_EQ(m.Paso(), "X"); // A has one component
    ea->SetDimension(2);
    ea->SetValor(1, 5);
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(ex->Valor(0), 5);
}

namespace {

// How many values an element keeps for its equation: its dimension, counted apart from it.
size_t ValoresDeEcuacion(const TElementoEvaluacion& E)
{
    const size_t primerPunto = E.ValoresAsentables(TElementoEvaluacion::uvPrimerPunto);
    return primerPunto > 0 ? primerPunto : E.ValoresAsentables(TElementoEvaluacion::uvPasos);
}

} // namespace

// A feeder changed after its reader compiled, the reader's equation left as it was: the compiled
// form holds exactly while the feeder keeps its dimension and kind, through every kind's way of
// changing them, and the next step is the textual path's to the bit. A change of another element
// makes the form read its feeders again and still hold.
TEST(UEvaluacionCompilada, UnAlimentadorCambiadoSeLeeDeNuevo)
{
    using TCambio = std::function<void(TModeloDif&, TElementoEvaluacion&)>;
    const auto dimension = [](int32_t D) -> TCambio {
        return [D](TModeloDif&, TElementoEvaluacion& A) { A.SetDimension(D); };
    };
    // Bound again to a model element of kind T, named A, of dimension 2 (outside the model),
    // and prepared again alone.
    std::vector<std::unique_ptr<TElemento>> otros;
    const auto otra = [&otros](auto Tipo, std::string Definicion) -> TCambio {
        using T = std::remove_pointer_t<decltype(Tipo)>;
        return [&otros, Definicion](TModeloDif& M, TElementoEvaluacion& A) {
            otros.push_back(std::make_unique<T>("A"));
            otros.back()->SetDefinicion(Definicion);
            otros.back()->SetDimension(2);
            ASSERT_TRUE(A.Asignar(otros.back().get()));
            ASSERT_TRUE(A.Preparar(M.m.FLista));
        };
    };
    const TCambio otroElemento = [](TModeloDif& M, TElementoEvaluacion&) {
        M.m.FLista.Get(M.m.FLista.IndiceDe("B"))->SetDimension(2);
    };
    struct TCaso {
        const char* Nombre;
        TDef Alimentador; // A, of dimension 2
        TCambio Cambio;
        bool Vigente; // the reader's compiled form after it
    };
    const TDef parametro{clParametro, "A", "[T+2, 5]", 2};
    const TDef auxiliar{clAuxiliar, "A", "B*2+T", 2, {"B"}};
    const TDef nivel{clNivel, "A", "5", 2};
    const TDef tabla{clTabla, "A", "INTLINEAL(2,0,25,0,5,10,20,40)", 2};
    const TDef anterior{clAnterior, "A", "7", 2, {"B"}};
    const TDef retardo{clRetardo, "A", "RETARDO(B, 4, 2, 10)", 2, {"B"}};
    const TCaso casos[] = {
        {"parametro mas", parametro, dimension(3), false},
        {"parametro menos", parametro, dimension(1), false},
        {"parametro igual", parametro, dimension(2), true},
        {"parametro ninguna", parametro, dimension(0), true},
        {"parametro como auxiliar", parametro, otra((TAuxiliarDinamico*)nullptr, "[T+2, 5]"),
         false},
        {"parametro otra vez", parametro, otra((TParametroDinamico*)nullptr, "[T+3, 4]"), true},
        {"parametro y otro elemento", parametro, otroElemento, true},
        {"auxiliar mas", auxiliar, dimension(3), false},
        {"auxiliar menos", auxiliar, dimension(1), false},
        {"auxiliar igual", auxiliar, dimension(2), true},
        {"auxiliar como parametro", auxiliar, otra((TParametroDinamico*)nullptr, "B*2+T"), false},
        {"auxiliar y otro elemento", auxiliar, otroElemento, true},
        {"nivel mas", nivel, dimension(3), false},
        {"nivel menos", nivel, dimension(1), false},
        {"nivel igual", nivel, dimension(2), true},
        {"nivel como retardo material", nivel, otra((TRetardoMaterialPrueba*)nullptr, "5"), false},
        {"nivel otra vez", nivel, otra((TNivelDinamico*)nullptr, "6"), true},
        {"tabla mas", tabla, dimension(3), false},
        {"tabla menos", tabla, dimension(1), false},
        {"anterior mas", anterior, dimension(3), false},
        {"anterior menos", anterior, dimension(1), false},
        {"anterior como auxiliar", anterior, otra((TAuxiliarDinamico*)nullptr, "7"), false},
        {"retardo mas", retardo, dimension(3), false},
        {"retardo menos", retardo, dimension(1), false},
        {"retardo igual", retardo, dimension(2), true},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        const TDescripcionModelo e = {
            {clAuxiliar, "B", "T/4+1", 1},
            caso.Alimentador,
            {clAuxiliar, "X", "A(1)+A(2)*3", 1, {"A"}},
            {clAuxiliar, "Y", "A*10", 3, {"A"}}, // its third reads A's last
        };
        std::vector<std::string> fallos;
        std::vector<std::vector<double>> valores;
        for (const TModoEvaluacion modo : {meReproduccion, meTextual}) {
            TModeloDif m(e, modo);
            ASSERT_EQ(m.Paso(0), "");
            TElementoEvaluacion& a = *m.m.FLista.Get(m.m.FLista.IndiceDe("A"));
            const auto* x =
                dynamic_cast<const TElementoObservado*>(m.m.FLista.Get(m.m.FLista.IndiceDe("X")));
            ASSERT_NE(x, nullptr);
            ASSERT_EQ(x->Compilado(), modo == meReproduccion);
            SembrarGeneradorAleatorio(9); // the same test values for new components
            caso.Cambio(m, a);
            if (::testing::Test::HasFatalFailure())
                return;
            // The dimension read in place is the one of the values kept.
            EXPECT_EQ(static_cast<size_t>(a.Dimension()), ValoresDeEcuacion(a));
            EXPECT_EQ(static_cast<const TCustomElementoEvaluacion&>(a).Dimension(), a.Dimension());
            if (modo == meReproduccion) {
                EXPECT_EQ(x->Compilada()->Vigente(1, true), caso.Vigente);
                EXPECT_EQ(x->Compilada()->Vigente(1, true), caso.Vigente); // asked again
            }
            fallos.push_back(m.Paso(1) + "," + m.Paso(2));
            valores.push_back(m.Valores());
        }
        EXPECT_EQ(fallos[0], fallos[1]);
        ASSERT_EQ(valores[0].size(), valores[1].size());
        for (size_t i = 0; i < valores[0].size(); ++i)
            EXPECT_EQ(Bits(valores[0][i]), Bits(valores[1][i])) << i;
    }
}

// A user library function called through the registry, and a registry installed mid-run.
class UEvaluacionCompiladaBiblioteca : public ::testing::Test {
protected:
    static void Instalar() { InstalarFuncionesDePrueba({"Sumar", "Dividir"}); }
    void TearDown() override { InstalarRegistroFunciones(nullptr); }
};

TEST_F(UEvaluacionCompiladaBiblioteca, ReproduccionIgualAlTextoConFuncionesDeUsuario)
{
    Instalar();
    CompararGenerados({true, true, true}, meReproduccion, false, 40, 20, 0);
}

TEST_F(UEvaluacionCompiladaBiblioteca, UnRegistroNuevoValeEnElPasoSiguiente)
{
    for (const TModoEvaluacion modo : {meCompilado, meReproduccion}) {
        InstalarRegistroFunciones(nullptr);
        TModeloDif m({{clParametro, "A", "2", 1}, {clAuxiliar, "X", "SUMAR(A, 1)", 1, {"A"}}},
                     modo);
        EXPECT_EQ(m.Paso(0), "X");
        Instalar();
        ASSERT_EQ(m.Paso(1), "");
        EXPECT_EQ(m.m.FLista.Get(1)->Valor(0), 3);
        InstalarRegistroFunciones(nullptr);
        EXPECT_EQ(m.Paso(2), "X");
    }
}

namespace {

// Terminos terms over the feeders A (a vector of three), B and the delay D, in every form of a
// read and with values of every length.
std::string SumaLarga(int Terminos)
{
    const char* const formas[] = {"A(1)", "a[2]", "B", "SUMARETARDO(D)", "A(3)/b", "A"};
    std::string s;
    for (int i = 0; i < Terminos; ++i) {
        if (i > 0)
            s += i % 7 ? "+" : "-";
        s += formas[i % 6];
    }
    return s;
}

// Terminos times "C+", closed by "0".
std::string Repetida(int Terminos)
{
    std::string s;
    s.reserve(static_cast<size_t>(Terminos) * 2 + 1);
    for (int i = 0; i < Terminos; ++i)
        s += "C+";
    return s + "0";
}

} // namespace

// However long, a sum is compiled, with the textual path's values.
TEST(UEvaluacionCompilada, SumasLargasCompiladasComoElTexto)
{
    for (const int terminos : {8000, 30000}) {
        SCOPED_TRACE(std::to_string(terminos) + " terminos");
        const TDescripcionModelo e = {
            {clNivel, "L", "1", 1},
            {clParametro, "A", "[1/3, 1.25, 3]", 3},
            {clAuxiliar, "B", "0.5+T/7", 1},
            {clRetardo, "D", "RETARDO(L, 4, 2, 10)", 1, {"L"}},
            {clAuxiliar, "X", SumaLarga(terminos), 1, {"A", "B", "D"}},
            {clFlujo, "F", "X/1E5", 1, {"X"}, "", "L"},
        };
        for (const auto& [modo, tolerancia] :
             {std::pair{meReproduccion, 0.0}, std::pair{meCompilado, 1e-12}}) {
            SembrarGeneradorAleatorio(5);
            CompararModelos(e, modo, false, 4, tolerancia, [](const TModeloDif& m) {
                EXPECT_TRUE(m.Compilado("X"));
            });
        }
    }
}

// An equation over more feeders than are looked up one by one, whose names the compiled form
// then looks up apart from the elements: names that begin others, any case, a vector read with
// and without an index, a delay's sum, per-component texts, and the failures of an index out of
// range and of a feeder left out. Each as the textual path, to the bit.
TEST(UEvaluacionCompilada, MuchosAlimentadoresComoElTexto)
{
    const std::vector<std::string> nombres = {"L",    "V", "D", "P",  "P1", "P12",
                                              "P123", "P2", "Q", "QQ", "Q1Q"};
    const std::string todos = "P+p1*P12-P123/p2+Q*qq-Q1Q+L+SUMARETARDO(D)";
    const std::string ecuaciones[] = {
        todos + "+V(2)+v[3]*V",
        "[" + todos + "+V, p12*2+p1+p+p123+p2+q+qq+q1q+v(1)+d/l]",
        todos + "+V(4)",
        "P+P1+P12+P123+P2+Q+QQ+Q1Q+V",
    };
    for (const std::string& ecuacion : ecuaciones) {
        SCOPED_TRACE(ecuacion);
        TDescripcionModelo e = {
            {clNivel, "L", "1", 1},
            {clParametro, "V", "[1/3, 1.25, 3]", 3},
            {clRetardo, "D", "RETARDO(L, 4, 2, 10)", 1, {"L"}},
        };
        for (size_t k = 3; k < nombres.size(); ++k)
            e.push_back({clParametro, nombres[k], std::to_string(k) + "/7", 1});
        e.push_back({clAuxiliar, "X", ecuacion, 2, nombres});
        SembrarGeneradorAleatorio(5);
        CompararModelos(e, meReproduccion, false, 3, 0, [](const TModeloDif& m) {
            EXPECT_TRUE(m.Compilado("X")); // the compiled path was the one compared
        });
    }
}

// 150,000 reads of C: with C at 0 the textual path's text fits what it compiles (the compiled
// text, with its longer slots, does not); from T = 0.5 on C is 1/3 and that text outgrows it.
// The compiled path fails there too, in the same way, also inside an IF branch.
TEST(UEvaluacionCompilada, TextosQueExcedenElLimiteFallanComoEnElTexto)
{
    const std::string suma = Repetida(150000);
    for (const std::string& ecuacion : {suma, "IF(T<7, " + suma + ", 1)"}) {
        SCOPED_TRACE(ecuacion.substr(0, 12));
        const TDescripcionModelo e = {
            {clAuxiliar, "C", "IF(T>0.3, 1/3, 0)", 1},
            {clAuxiliar, "X", ecuacion, 1, {"C"}},
        };
        for (const TModoEvaluacion modo : {meReproduccion, meCompilado}) {
            SembrarGeneradorAleatorio(5);
            CompararModelos(e, modo, false, 3, modo == meReproduccion ? 0 : 1e-12,
                            [](const TModeloDif& m) {
                                EXPECT_TRUE(m.Compilado("X"));
                                EXPECT_GT(m.Eventos, 0);
                            });
        }
    }
}
