#include "Motor/UManejadorEvaluacion.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UEscenarios.h"
#include "Motor/UElementosEvaluacionVariasSalidas.h"
#include "Motor/UEvaluacionCompilada.h"
#include "Motor/UMotorTarvesino.h"
#include "nucleo/Motor/ApoyoEvaluacion.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

/// A fuzzy-system stand-in: only its kind matters to the manager.
class TFisPrueba : public TElemento {
public:
    explicit TFisPrueba(const std::string& Nombre) : TElemento(TTipoElemento::FIS, Nombre) {}
};

struct TManejadorPrueba {
    TManejadorPrueba()
    {
        man.SetVDT(1);
        man.SetVInicial(0);
    }
    bool Agregar(TEscenario* Escenario = nullptr)
    {
        return man.AgregarElementos(m.FProyecto.FElementos.get(), Escenario);
    }
    /// Evaluates step after step; the name of the first failure, or "".
    std::string Pasos(int Cuantos)
    {
        std::string error;
        for (int i = 0; i < Cuantos; ++i) {
            man.Avanzar();
            if (!man.EvaluarTodosElementos(error))
                return error;
        }
        return "";
    }

    TModeloEvaluacion m; // builds the model elements only
    TManejadorEvaluacion man;
};

} // namespace

TEST(UManejadorEvaluacion, ElTiempoSeCalculaDesdeElNumeroDePaso)
{
    TManejadorEvaluacion man;
    man.SetVInicial(0);
    man.SetVDT(0.25);
    man.Reiniciar();
    EXPECT_EQ(man.VT(), -0.25);
    man.Avanzar();
    EXPECT_EQ(man.VT(), 0);
    for (int i = 0; i < 4; ++i)
        man.Avanzar();
    EXPECT_EQ(man.VT(), 1);
    EXPECT_EQ(man.AEvaluador().VNI, 5);
    // Summing 0.1 ten times misses 1; start + n x DT does not.
    man.SetVDT(0.1);
    man.Reiniciar();
    for (int i = 0; i < 11; ++i)
        man.Avanzar();
    EXPECT_EQ(man.VT(), 1.0);
}

TEST(UManejadorEvaluacion, ConstruyeCadaClaseSegunElTipo)
{
    TManejadorPrueba p;
    TModeloEvaluacion& m = p.m;
    auto* n = m.Elemento<TNivelDinamico>("N", "10");
    auto* f = m.Flujo("F", "1", n, nullptr);
    auto* rm = m.Elemento<TRetardoMaterialPrueba>("RM", "RETARDOMAT(2, 1, 0)");
    auto* salida = m.Nuevo<TFlujoSalidaRMPrueba>(rm, "SALIDARM");
    salida->SetDefinicion("0");
    rm->InsOrigFlow(salida);
    m.Elemento<TRetardoDinamico>("R", "RETARDO(N, 2, 1)");
    m.Elemento<TMultiplicadorDinamico>("MU", "INTLINEAL(0,0,1,7)");
    auto* exoTabla = m.Elemento<TExogenaDinamico>("EXT", "INTLINEAL(0,0,1,7)");
    exoTabla->SetModoDefinicion(TModoDefinicion::md_Tabla);
    auto* exoFormula = m.Elemento<TExogenaDinamico>("EXF", "T");
    exoFormula->SetModoDefinicion(TModoDefinicion::md_Funcion);
    m.Elemento<TParametroDinamico>("P", "3");
    m.Elemento<TValorAnteriorDinamico>("VA", "0");
    m.Elemento("A", "2");
    m.Conectar(n, m.FProyecto.FElementos->ElementoConNombre("R"));
    m.Nuevo<TClonPrueba>(n);
    (void)f;
    (void)p.Agregar();

    struct Caso {
        const char* Nombre;
        const std::type_info& Clase;
        TTipoElementoEvaluador Tipo;
    };
    const Caso casos[] = {
        {"N", typeid(TElementoEvaluacionNivel), teNivel},
        {"F", typeid(TElementoEvaluacion), teFlujo},
        {"RM", typeid(TElementoEvaluacionRetardoMaterial), teRetardoMaterial},
        {"SALIDARM", typeid(TElementoEvaluacionFlujoSalidaRM), teFlujoOutRM},
        {"R", typeid(TElementoEvaluacionRetardo), teRetardo},
        {"MU", typeid(TElementoEvaluacionTabla), teMultiplicador},
        {"EXT", typeid(TElementoEvaluacionTabla), teExogena},
        {"EXF", typeid(TElementoEvaluacion), teExogena},
        {"P", typeid(TElementoEvaluacionParametro), teParametro},
        {"VA", typeid(TElementoEvaluacionInicial), teInicial},
        {"A", typeid(TElementoEvaluacion), teAuxiliar},
    };
    // In the order handed over; the clone is not built.
    ASSERT_EQ(p.man.ContadorElementos(), 11);
    for (int i = 0; i < 11; ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.Nombre);
        TElementoEvaluacion* e = p.man.GetElementos(i);
        EXPECT_EQ(e->Nombre(), c.Nombre);
        EXPECT_EQ(typeid(*e), c.Clase);
        EXPECT_EQ(e->Tipo(), c.Tipo);
        EXPECT_EQ(e->Evaluador(), &p.man.AEvaluador());
    }
    EXPECT_EQ(
        dynamic_cast<TElementoEvaluacionFlujoSalidaRM*>(p.man.GetElementos(3))->NombreRetardo(),
        "RM");
    EXPECT_TRUE(p.man.ElementosSinConstruir().empty());

    // The method reaches every level, also one given another since, and one built since.
    auto* nivel = dynamic_cast<TElementoEvaluacionNivel*>(p.man.GetElementos(0));
    ASSERT_NE(nivel, nullptr);
    p.man.SetMetodo(mi_RK4);
    EXPECT_EQ(nivel->Metodo(), mi_RK4);
    nivel->SetMetodo(mi_RK2);
    p.man.SetMetodo(mi_RK4);
    EXPECT_EQ(nivel->Metodo(), mi_RK4);
    TElementoEvaluacionNivel otro;
    otro.SetMetodo(mi_Euler);
    p.man.ListaElementos().Add(&otro);
    p.man.SetMetodo(mi_RK4);
    EXPECT_EQ(otro.Metodo(), mi_RK4);
    EXPECT_EQ(p.man.ListaElementos().Remove(&otro), 11);

    // An exogenous element that changes mode is built again as the other class.
    exoFormula->SetModoDefinicion(TModoDefinicion::md_Tabla);
    exoFormula->SetDefinicion("INTLINEAL(0,0,1,7)");
    p.man.AgregarElemento(exoFormula);
    ASSERT_EQ(p.man.ContadorElementos(), 11);
    EXPECT_EQ(typeid(*p.man.GetElementos(10)), typeid(TElementoEvaluacionTabla));
    EXPECT_EQ(p.man.GetElementos(10)->Nombre(), "EXF");
    // Rebinding an unchanged element keeps the very object.
    TElementoEvaluacion* a = p.man.GetElementos(9);
    p.man.AgregarElemento(m.FProyecto.FElementos->ElementoConNombre("A"));
    EXPECT_EQ(p.man.GetElementos(9), a);

    p.man.BorrarListaElementos();
    EXPECT_EQ(p.man.ContadorElementos(), 0);
}

TEST(UManejadorEvaluacion, UnTipoSinConstructorSeSaltaConMarcaOSeConstruyePorSuFabrica)
{
    TManejadorPrueba p;
    p.m.Nuevo<TFisPrueba>("DIFUSO");
    p.m.Elemento("A", "2");
    // A factory that builds nothing leaves the element out, marked.
    InstalarFabricaEvaluacion(TTipoElemento::FIS,
                              [](TElemento&) -> std::unique_ptr<TElementoEvaluacion> { return nullptr; });
    EXPECT_TRUE(p.Agregar());
    ASSERT_EQ(p.man.ContadorElementos(), 1);
    EXPECT_EQ(p.man.GetElementos(0)->Nombre(), "A");
    EXPECT_EQ(p.man.ElementosSinConstruir(), std::vector<std::string>{"DIFUSO"});

    InstalarFabricaEvaluacion(TTipoElemento::FIS,
                              [](TElemento&) { return std::make_unique<TElementoEvaluacion>(); });
    p.man.BorrarListaElementos();
    EXPECT_TRUE(p.man.ElementosSinConstruir().empty());
    (void)p.Agregar();
    InstalarFabricaEvaluacion(TTipoElemento::FIS, nullptr);
    ASSERT_EQ(p.man.ContadorElementos(), 2);
    EXPECT_EQ(p.man.GetElementos(0)->Nombre(), "DIFUSO");
    EXPECT_EQ(p.man.GetElementos(0)->Tipo(), teFis);
}

// The names an evaluation list is foreseen to hold, which engines that build one model side by
// side all look up, are the names it comes to hold (capitals, a submodel's inner elements in its
// place, no clone); an element that no builder builds makes the list index its own names, with
// the same answers.
TEST(UManejadorEvaluacion, LosNombresPrevistosSonLosDeLaListaOEstaIndexaLosSuyos)
{
    TManejadorPrueba p;
    auto* n = p.m.Elemento<TNivelDinamico>("n", "5");
    auto* a = p.m.Elemento("a", "N*2");
    p.m.Conectar(n, a);
    p.m.Nuevo<TClonPrueba>(n);
    auto* sub = p.m.Nuevo<TSubmodeloPrueba>("SUB");
    auto interno = std::make_unique<TAuxiliarDinamico>("INTERNO");
    interno->SetDefinicion("7");
    sub->FInterna->Add(interno.release());
    sub->SetElemOk(true);
    p.m.Nuevo<TFisPrueba>("DIFUSO")->SetDefinicion("3");
    auto* z = p.m.Elemento("Z", "A+1");
    p.m.Conectar(a, z);
    const auto previstos = TManejadorEvaluacion::NombresPrevistos(*p.m.FProyecto.FElementos);
    EXPECT_EQ(previstos->Count(), 5);
    for (const bool construido : {true, false}) {
        SCOPED_TRACE(construido);
        if (construido)
            InstalarFabricaEvaluacion(TTipoElemento::FIS, [](TElemento&) {
                return std::make_unique<TElementoEvaluacion>();
            });
        else
            InstalarFabricaEvaluacion(TTipoElemento::FIS, [](TElemento&) {
                return std::unique_ptr<TElementoEvaluacion>();
            });
        p.man.BorrarListaElementos();
        p.man.SetCompartidos(nullptr, nullptr, previstos);
        (void)p.Agregar();
        p.man.SetCompartidos(nullptr, nullptr);
        InstalarFabricaEvaluacion(TTipoElemento::FIS, nullptr);
        const TListaElementosEvaluacion& lista = p.man.ListaElementos();
        ASSERT_EQ(lista.Count(), construido ? 5 : 4);
        EXPECT_EQ(lista.LeeNombresComunes(), construido);
        for (const char* nombre : {"N", "A", "INTERNO", "DIFUSO", "Z", "SUB", "X"}) {
            int andando = -1;
            for (int i = 0; i < lista.Count() && andando < 0; ++i)
                if (lista.Get(i)->Nombre() == nombre)
                    andando = i;
            EXPECT_EQ(lista.IndiceDe(nombre), andando) << nombre;
        }
        // Each element found its feeders: Z = N*2 + 1.
        EXPECT_EQ(p.man.GetValoresElementosCadena("Z", 0), 11);
    }
}

TEST(UManejadorEvaluacion, ElEscenarioDaLaDefinicionYLaBarraConservaLaPropia)
{
    TManejadorPrueba p;
    auto* x = p.m.Elemento<TParametroDinamico>("X", "4");
    // Parameters take part in scenarios; auxiliaries do not.
    auto* a = p.m.Elemento<TParametroDinamico>("A", "X*2");
    auto* b = p.m.Elemento<TParametroDinamico>("B", "X*3");
    p.m.Conectar(x, a);
    p.m.Conectar(x, b);
    TEscenario escenario("E");
    auto item = std::make_unique<TItemEsc>(a);
    item->SetContenido("X+1");
    escenario.Add(std::move(item));
    auto barra = std::make_unique<TItemEsc>(b);
    barra->SetContenido("|");
    escenario.Add(std::move(barra));

    ASSERT_TRUE(p.Agregar(&escenario));
    ASSERT_EQ(p.Pasos(1), "");
    EXPECT_EQ(p.man.GetValoresElementosCadena("a", 0), 5);
    EXPECT_EQ(p.man.GetValoresElementosCadena("B", 0), 12);
    EXPECT_EQ(p.man.GetValoresElementos(0, 0), 4);
    EXPECT_EQ(p.man.GetValoresElementosCadena("NADIE", 0), 0);
    // Without a scenario the model's own definitions hold.
    p.man.BorrarListaElementos();
    ASSERT_TRUE(p.Agregar());
    ASSERT_EQ(p.Pasos(1), "");
    EXPECT_EQ(p.man.GetValoresElementosCadena("A", 0), 8);
}

TEST(UManejadorEvaluacion, LaPruebaCorreEnElPrimerPuntoDeLaCorrida)
{
    struct Caso {
        const char* Definicion;
        double Inicio;
        bool Valido;
    };
    // The trial runs at the start time: what fails only outside the run does not refuse it.
    const Caso casos[] = {
        {"ACOS(T/100)", 0, true},
        {"SQRT(T)", 0, true},
        {"SQRT(T)", -1, false},
        {"LN(T)", 0, false},
        {"LN(T)", 1, true},
        {"1/(NITERACION-1)", 0, false}, // the first point is step number 1
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Definicion) + " desde " + std::to_string(c.Inicio));
        TManejadorPrueba p;
        p.m.Elemento("A", c.Definicion);
        p.man.SetVInicial(c.Inicio);
        EXPECT_EQ(p.Agregar(), c.Valido);
        // Reset afterwards: the run starts from its first point again, where every element is
        // due its first evaluation, and one given a value from outside starts from it.
        EXPECT_EQ(p.man.VT(), c.Inicio - 1);
        EXPECT_EQ(p.man.AEvaluador().VNI, 0);
        ASSERT_EQ(p.man.ContadorElementos(), 1);
        EXPECT_FALSE(p.man.GetElementos(0)->FueEvaluado());
        if (c.Valido) {
            p.man.GetElementos(0)->SetValorInicial(0, 42);
            EXPECT_EQ(p.Pasos(1), "");
            EXPECT_EQ(p.man.GetElementos(0)->Valor(0), 42);
        }
    }
}

TEST(UManejadorEvaluacion, EvaluarTodosSeDetieneEnElPrimeroQueFalla)
{
    TManejadorPrueba p;
    p.m.Elemento("A", "1");
    p.m.Elemento("B", "SQRT(T-2)");
    p.m.Elemento("C", "3");
    EXPECT_FALSE(p.Agregar()); // B fails at the start time
    EXPECT_EQ(p.Pasos(1), "B");
    EXPECT_FALSE(p.man.GetElementos(2)->FueEvaluado());
    p.man.Reiniciar();
    p.man.SetVInicial(2);
    EXPECT_EQ(p.Pasos(3), "");
    EXPECT_TRUE(p.man.Evaluar(std::string("c")));
    EXPECT_FALSE(p.man.Evaluar(std::string("nadie")));
    EXPECT_THROW(p.man.AgregarElementos(nullptr, nullptr), TErrorProgramacion);
    EXPECT_THROW(p.man.CrearElementoEvaluarCon(nullptr, "|"), TErrorProgramacion);
}

TEST(UManejadorEvaluacion, ElPasoDebeCaberEnCadaRetardo)
{
    struct Caso {
        const char* Retardo;
        double DT;
        bool Adecuado;
    };
    const Caso casos[] = {
        {"RETARDO(X, 4, 2)", 2, true}, // 4 / 2 equals DT
        {"RETARDO(X, 4, 2)", 2.0000001, false},
        {"RETARDO(X, 4)", 4, true},
        {"RETARDOMAT(6, 3, 0)", 2, true},
        {"RETARDOMAT(6, 3, 0)", 2.5, false},
        {"", 1000, true}, // no delay at all
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Retardo) + " DT " + std::to_string(c.DT));
        TManejadorPrueba p;
        auto* x = p.m.Elemento<TParametroDinamico>("X", "1");
        const std::string definicion = c.Retardo;
        if (definicion.rfind("RETARDOMAT", 0) == 0) {
            p.m.Elemento<TRetardoMaterialPrueba>("R", definicion);
        } else if (!definicion.empty()) {
            auto* r = p.m.Elemento<TRetardoDinamico>("R", definicion);
            p.m.Conectar(x, r);
        }
        p.man.SetVDT(c.DT);
        ASSERT_TRUE(p.Agregar());
        EXPECT_EQ(p.man.DTAdecuado(), c.Adecuado);
    }
    // A delay never worked out is not considered.
    TManejadorPrueba p;
    p.m.Elemento<TRetardoDinamico>("R", "RETARDO(NADA, 4, 2)");
    p.man.SetVDT(100);
    EXPECT_FALSE(p.Agregar());
    EXPECT_TRUE(p.man.DTAdecuado());
    // A delay built after a check is checked at the next one.
    TManejadorPrueba q;
    auto* x = q.m.Elemento<TParametroDinamico>("X", "1");
    q.man.SetVDT(3);
    ASSERT_TRUE(q.Agregar());
    EXPECT_TRUE(q.man.DTAdecuado());
    q.m.Conectar(x, q.m.Elemento<TRetardoDinamico>("R", "RETARDO(X, 4, 2)"));
    ASSERT_TRUE(q.Agregar());
    EXPECT_FALSE(q.man.DTAdecuado());
}

TEST(UManejadorEvaluacion, EnVerificacionTiempoYValoresSonDePrueba)
{
    TManejadorPrueba p;
    p.man.SetVerificandoEcuaciones(true);
    auto* n = p.m.Elemento<TNivelDinamico>("N", "5");
    auto* a = p.m.Elemento("A", "N*2");
    p.m.Conectar(n, a);
    p.m.Elemento("B", "LN(T-4)"); // fails only at times below 5
    for (int i = 0; i < 20; ++i) {
        p.man.BorrarListaElementos();
        EXPECT_TRUE(p.Agregar());
        for (const double v : {p.man.VT(), double(p.man.AEvaluador().VNI),
                               p.man.GetValoresElementos(0, 0), p.man.GetValoresElementos(1, 0)}) {
            EXPECT_GE(v, 5);
            EXPECT_LE(v, 1004);
            EXPECT_EQ(v, static_cast<int>(v));
        }
        EXPECT_TRUE(p.man.GetElementos(1)->VerificandoEcuaciones());
    }
    // Elements built before the switch keep their mode until rebound.
    p.man.SetVerificandoEcuaciones(false);
    EXPECT_TRUE(p.man.GetElementos(1)->VerificandoEcuaciones());
    p.man.AgregarElemento(a);
    EXPECT_FALSE(p.man.GetElementos(1)->VerificandoEcuaciones());
}

TEST(UManejadorEvaluacion, UnSubmodeloAportaSusElementosYSuDefecto)
{
    TManejadorPrueba p;
    auto* sub = p.m.Nuevo<TSubmodeloPrueba>("SUB");
    auto interno = std::make_unique<TAuxiliarDinamico>("INTERNO");
    interno->SetDefinicion("7");
    sub->FInterna->Add(interno.release());
    sub->SetElemOk(true);
    p.m.Elemento("A", "1");
    EXPECT_TRUE(p.Agregar());
    ASSERT_EQ(p.man.ContadorElementos(), 2);
    EXPECT_EQ(p.man.GetElementos(0)->Nombre(), "INTERNO");
    EXPECT_TRUE(p.man.Evaluar(static_cast<TElemento*>(sub)));

    sub->SetElemOk(false);
    p.man.BorrarListaElementos();
    EXPECT_FALSE(p.Agregar());
    EXPECT_EQ(p.man.ContadorElementos(), 2);
}

// A long model repeats a few equation texts: each preparation compiles each text once for all
// the elements that hold it, and they compute what each element's own compiling computes (the
// replaying mode, bit for bit against the text). A text whose form writes as it runs (IF) is
// compiled per element.
TEST(UManejadorEvaluacion, CadaTextoSeCompilaUnaVezPorPreparacion)
{
    constexpr int kCopias = 12;
    auto construir = [](TManejadorPrueba& p) {
        auto* k = p.m.Elemento<TParametroDinamico>("K", "0.5");
        for (int i = 0; i < kCopias; ++i) {
            const std::string n = std::to_string(i);
            auto* nivel = p.m.Elemento<TNivelDinamico>("N" + n, n);
            auto* b = p.m.Elemento("B" + n, "N" + n + "*K+T");
            p.m.Conectar(nivel, b);
            p.m.Conectar(k, b);
            auto* c = p.m.Elemento("C" + n, "IF(B" + n + ">3, B" + n + ", K)");
            p.m.Conectar(b, c);
            p.m.Conectar(k, c);
            p.m.Conectar(c, p.m.Flujo("F" + n, "C" + n + "/4", nivel, nullptr));
        }
    };
    TManejadorPrueba textual, propio;
    textual.man.AEvaluador().SetModoEvaluacion(meTextual);
    propio.man.AEvaluador().SetModoEvaluacion(meReproduccion);
    construir(textual);
    construir(propio);
    for (int preparacion = 0; preparacion < 2; ++preparacion) {
        SCOPED_TRACE(preparacion);
        ASSERT_TRUE(textual.Agregar());
        ASSERT_TRUE(propio.Agregar());
        // B1..B11 take B0's form, F1..F11 F0's; the IFs and the levels' constants are their own.
        ASSERT_NE(propio.man.FormasPropias(), nullptr);
        EXPECT_EQ(propio.man.FormasPropias()->Compartidas(), 2 * (kCopias - 1));
        for (int paso = 0; paso < 8; ++paso) {
            ASSERT_EQ(textual.Pasos(1), "");
            ASSERT_EQ(propio.Pasos(1), "");
            for (int i = 0; i < propio.man.ContadorElementos(); ++i)
                ASSERT_EQ(std::bit_cast<uint64_t>(propio.man.GetValoresElementos(i, 0)),
                          std::bit_cast<uint64_t>(textual.man.GetValoresElementos(i, 0)))
                    << propio.man.GetElementos(i)->Nombre() << " en el paso " << paso;
        }
        textual.man.BorrarListaElementos();
        propio.man.BorrarListaElementos();
    }
    // Preparations given common forms (engines preparing side by side) ask them once per text:
    // the first compiles each text and offers it to all, the next takes each from the common
    // forms once and from its own after; both compute what the text does.
    const auto comunes = std::make_shared<TFormasCompiladas>();
    TManejadorPrueba primero, segundo;
    for (TManejadorPrueba* q : {&primero, &segundo}) {
        q->man.AEvaluador().SetModoEvaluacion(meReproduccion);
        construir(*q);
        q->man.SetCompartidos(nullptr, comunes);
        ASSERT_TRUE(q->Agregar());
        q->man.SetCompartidos(nullptr, nullptr);
    }
    // The second took each text of the model from the common forms once: B's, F's, K's and
    // each level's constant (an IF is compiled per element); its equal texts from its own.
    EXPECT_EQ(comunes->Compartidas(), 3 + kCopias);
    EXPECT_EQ(primero.man.FormasPropias()->Compartidas(), 2 * (kCopias - 1));
    EXPECT_EQ(segundo.man.FormasPropias()->Compartidas(), 2 * kCopias + kCopias + 1);
    textual.man.BorrarListaElementos();
    ASSERT_TRUE(textual.Agregar());
    for (int paso = 0; paso < 8; ++paso) {
        ASSERT_EQ(textual.Pasos(1), "");
        ASSERT_EQ(segundo.Pasos(1), "");
        for (int i = 0; i < segundo.man.ContadorElementos(); ++i)
            ASSERT_EQ(std::bit_cast<uint64_t>(segundo.man.GetValoresElementos(i, 0)),
                      std::bit_cast<uint64_t>(textual.man.GetValoresElementos(i, 0)))
                << segundo.man.GetElementos(i)->Nombre() << " en el paso " << paso;
    }
    // Checking equations one by one shares nothing.
    TManejadorPrueba verificando;
    verificando.man.SetVerificandoEcuaciones(true);
    construir(verificando);
    (void)verificando.Agregar();
    EXPECT_EQ(verificando.man.FormasPropias(), nullptr);
}

namespace {

// Elements whose resolved feeders and flows a test can read.
class TAuxiliarVisto : public TElementoEvaluacion {
public:
    using TElementoEvaluacion::ListaAsociados;
    using TElementoEvaluacion::ListaOpcionales;
};

class TNivelVisto : public TElementoEvaluacionNivel {
public:
    using TElementoEvaluacionNivel::ListaAsociados;
    using TElementoEvaluacionNivel::ListaMas;
    using TElementoEvaluacionNivel::ListaMenos;
    using TElementoEvaluacionNivel::ListaOpcionales;
};

class TManejadorVisto : public TManejadorEvaluacion {
protected:
    std::unique_ptr<TElementoEvaluacion> CrearElementoDeTipo(TElemento& Elemento) override
    {
        if (Elemento.Tipo() == TTipoElemento::Nivel)
            return std::make_unique<TNivelVisto>();
        if (Elemento.Tipo() == TTipoElemento::Auxiliar)
            return std::make_unique<TAuxiliarVisto>();
        return TManejadorEvaluacion::CrearElementoDeTipo(Elemento);
    }
};

// Per element of the list, the elements each of its feeder and flow lists holds.
using TResueltos = std::vector<std::vector<const TElementoEvaluacion*>>;

TResueltos Resueltos(const TManejadorEvaluacion& Manejador)
{
    TResueltos r;
    const auto poner = [&r](const TListaAlimentadores& Lista) {
        r.emplace_back();
        for (int i = 0; i < Lista.Count(); ++i)
            r.back().push_back(Lista.Get(i));
    };
    for (int i = 0; i < Manejador.ContadorElementos(); ++i) {
        TElementoEvaluacion* e = Manejador.ListaElementos().Get(i);
        if (const auto* nivel = dynamic_cast<const TNivelVisto*>(e)) {
            for (const auto* lista : {&nivel->ListaAsociados, &nivel->ListaOpcionales,
                                      &nivel->ListaMas, &nivel->ListaMenos})
                poner(*lista);
        } else if (const auto* aux = dynamic_cast<const TAuxiliarVisto*>(e)) {
            poner(aux->ListaAsociados);
            poner(aux->ListaOpcionales);
        }
    }
    return r;
}

} // namespace

// A preparation from empty finds each feeder and flow by the model element it was taken from;
// it must find what the name finds: the first element of that name, also where the model element
// has no element of its own (a clone), where its element was replaced by a later one of the same
// name in another case, or where binding it gave no name.
TEST(UManejadorEvaluacion, CadaAlimentadorEsElPrimeroDeSuNombre)
{
    struct TCaso {
        const char* Descripcion;
        std::function<void(TModeloEvaluacion&)> Construir;
        const char* Elemento; // an element whose feeder Alimentador must be found
        const char* Alimentador;
    };
    const TCaso casos[] = {
        {"el mismo nombre en otra caja y otra clase",
         [](TModeloEvaluacion& m) {
             auto* a = m.Elemento("OTRO", "1");
             auto* p = m.Elemento<TParametroDinamico>("A", "2");
             a->SetIdentificador("a"); // past the list's renaming, as a file may hold it
             auto* x = m.Elemento("X", "A*3");
             m.Conectar(a, x);
             m.Conectar(p, x);
         },
         "X", "A"},
        {"el mismo nombre en otra caja y la misma clase",
         [](TModeloEvaluacion& m) {
             auto* b = m.Elemento("OTRO", "1");
             auto* otro = m.Elemento("B", "2");
             b->SetIdentificador("b");
             auto* x = m.Elemento("X", "B*3");
             m.Conectar(b, x);
             m.Conectar(otro, x);
         },
         "X", "B"},
        {"un clon como alimentador y como flujo de un nivel",
         [](TModeloEvaluacion& m) {
             auto* n = m.Elemento<TNivelDinamico>("N", "10");
             auto* f = m.Flujo("F", "1", nullptr, n);
             auto* n2 = m.Elemento<TNivelDinamico>("N2", "0");
             auto* clonF = m.Nuevo<TClonPrueba>(f);
             n2->InsDestFlow(clonF);
             auto* x = m.Elemento("X", "N*2");
             m.Conectar(m.Nuevo<TClonPrueba>(n), x);
         },
         "X", "N"},
        {"un elemento que no se pudo asignar",
         [](TModeloEvaluacion& m) {
             auto* x = m.Elemento("X", "GRANDE*2"); // first: the trial prepares it
             auto* grande = m.Elemento("GRANDE", "1");
             grande->SetDimension(kDimensionMaximaEvaluacion + 1);
             m.Conectar(grande, x);
         },
         "X", nullptr},
        {"los elementos de un submodelo",
         [](TModeloEvaluacion& m) {
             auto* sub = m.Nuevo<TSubmodeloPrueba>("SUB");
             auto interno = std::make_unique<TAuxiliarDinamico>("INTERNO");
             interno->SetDefinicion("7");
             sub->FInterna->Add(interno.release());
             sub->SetElemOk(true);
             auto* x = m.Elemento("X", "INTERNO+1");
             m.Conectar(sub, x);
         },
         "X", "INTERNO"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Descripcion);
        TModeloEvaluacion m;
        caso.Construir(m);
        TManejadorVisto man;
        man.SetVDT(1);
        (void)man.AgregarElementos(m.FProyecto.FElementos.get(), nullptr);
        const TResueltos porOrigen = Resueltos(man);
        man.Preparar(); // by names
        EXPECT_EQ(porOrigen, Resueltos(man));
        const int x = man.ListaElementos().IndiceDe(caso.Elemento);
        ASSERT_GE(x, 0);
        const auto* e = dynamic_cast<const TAuxiliarVisto*>(man.GetElementos(x));
        ASSERT_NE(e, nullptr);
        std::vector<const TElementoEvaluacion*> alimentadores;
        for (const auto* lista : {&e->ListaAsociados, &e->ListaOpcionales})
            for (int i = 0; i < lista->Count(); ++i)
                alimentadores.push_back(lista->Get(i));
        std::vector<const TElementoEvaluacion*> esperados;
        if (caso.Alimentador != nullptr)
            esperados.push_back(man.ListaElementos().Buscar(caso.Alimentador));
        EXPECT_EQ(alimentadores, esperados);
    }
}

namespace {

// Levels L0..L(n-1) in a ring, each drained into the next by a flow read from an auxiliary, in
// an order the manager evaluates as given (levels first); and an exogenous element read by
// none, so that where its element lands in a list rebuilt changes no value.
struct TAnilloAlmacen {
    explicit TAnilloAlmacen(int N)
    {
        auto* tasa = m.Elemento<TParametroDinamico>("TASA", "0.01");
        Exogena = m.Elemento<TExogenaDinamico>("EXO", "T/100");
        Exogena->SetModoDefinicion(TModoDefinicion::md_Funcion);
        std::vector<TNivelDinamico*> niveles;
        for (int i = 0; i < N; ++i)
            niveles.push_back(
                m.Elemento<TNivelDinamico>("L" + std::to_string(i), i ? "0" : "1000"));
        for (int i = 0; i < N; ++i) {
            auto* a = m.Elemento("A" + std::to_string(i), "L" + std::to_string(i) + "*TASA");
            m.Conectar(niveles[static_cast<size_t>(i)], a);
            m.Conectar(tasa, a);
            auto* f =
                m.Flujo("F" + std::to_string(i), "A" + std::to_string(i),
                        niveles[static_cast<size_t>(i)], niveles[static_cast<size_t>((i + 1) % N)]);
            m.Conectar(a, f);
        }
    }
    TModeloEvaluacion m;
    TExogenaDinamico* Exogena = nullptr;
};

// Each element's values, by name, after each of Pasos steps from a fresh start.
std::map<std::string, std::vector<double>> Corrida(TManejadorEvaluacion& Man, int Pasos)
{
    std::map<std::string, std::vector<double>> valores;
    Man.Reiniciar();
    std::string error;
    for (int p = 0; p < Pasos; ++p) {
        Man.Avanzar();
        EXPECT_TRUE(Man.EvaluarTodosElementos(error)) << error;
        for (int i = 0; i < Man.ContadorElementos(); ++i)
            valores[Man.GetElementos(i)->Nombre()].push_back(Man.GetValoresElementos(i, 0));
    }
    return valores;
}

} // namespace

// A preparation places its elements one after another in blocks of its own, freed with their
// last element: every way an element leaves or is replaced must leave the others sound (the
// address checker watches the tests) and the run as a fresh manager's.
TEST(UManejadorEvaluacion, LosElementosDeUnaPreparacionSalenYSeReemplazanSanos)
{
    struct Caso {
        const char* Nombre;
        std::function<void(TAnilloAlmacen&, TManejadorEvaluacion&)> Hacer;
    };
    const auto preparar = [](TAnilloAlmacen& a, TManejadorEvaluacion& man) {
        ASSERT_TRUE(man.AgregarElementos(a.m.FProyecto.FElementos.get(), nullptr));
    };
    const Caso casos[] = {
        {"preparado otra vez desde vacío",
         [&](TAnilloAlmacen& a, TManejadorEvaluacion& man) {
             preparar(a, man);
             (void)Corrida(man, 2);
             man.BorrarListaElementos();
             preparar(a, man);
         }},
        {"preparado otra vez sobre su lista",
         [&](TAnilloAlmacen& a, TManejadorEvaluacion& man) {
             preparar(a, man);
             preparar(a, man);
         }},
        {"uno reemplazado al prepararlo otra vez",
         [&](TAnilloAlmacen& a, TManejadorEvaluacion& man) {
             preparar(a, man);
             a.Exogena->SetModoDefinicion(TModoDefinicion::md_Tabla);
             a.Exogena->SetDefinicion("INTLINEAL(2,0,25,0,5,10,20,40)");
             preparar(a, man);
         }},
        {"uno quitado, luego todos",
         [&](TAnilloAlmacen& a, TManejadorEvaluacion& man) {
             preparar(a, man);
             const int antes = man.ContadorElementos();
             const std::string vecino = man.GetElementos(antes / 2 + 1)->Nombre();
             man.EliminarElemento(man.GetElementos(antes / 2));
             EXPECT_EQ(man.ContadorElementos(), antes - 1);
             EXPECT_EQ(man.GetElementos(antes / 2)->Nombre(), vecino);
             man.BorrarListaElementos();
             preparar(a, man);
         }},
        {"uno construido aparte, luego preparado",
         [&](TAnilloAlmacen& a, TManejadorEvaluacion& man) {
             man.AgregarElemento(a.Exogena);
             preparar(a, man);
             man.BorrarListaElementos();
             preparar(a, man);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TAnilloAlmacen anillo(300); // levels outgrow the first block
        auto man = std::make_unique<TManejadorEvaluacion>();
        man->SetVDT(1);
        c.Hacer(anillo, *man);
        TManejadorEvaluacion nuevo;
        nuevo.SetVDT(1);
        ASSERT_TRUE(nuevo.AgregarElementos(anillo.m.FProyecto.FElementos.get(), nullptr));
        ASSERT_EQ(man->ContadorElementos(), nuevo.ContadorElementos());
        // Laid out in list order, as the engine walks them: each right after the one before but
        // where a block ends.
        int saltos = 0;
        for (int i = 1; i < nuevo.ContadorElementos(); ++i) {
            const auto d = reinterpret_cast<uintptr_t>(nuevo.GetElementos(i)) -
                           reinterpret_cast<uintptr_t>(nuevo.GetElementos(i - 1));
            saltos += d == 0 || d > 2 * sizeof(TElementoEvaluacionNivel);
        }
        EXPECT_LE(saltos, 3);
        EXPECT_EQ(Corrida(*man, 3), Corrida(nuevo, 3));
        man.reset(); // its blocks go with it
    }
}

// A list built from empty does not look each name up as it goes; it must come out as the
// lookups make it, one model element after another: a name met again (case aside) rebinds the
// element of the same kind or replaces one of another kind, one whose kind has no builder takes
// out the element of its name, an element that binding left nameless is never found by name.
TEST(UManejadorEvaluacion, UnaListaNuevaSaleComoSiBuscaraCadaNombre)
{
    struct TCaso {
        const char* Descripcion;
        std::function<void(TModeloEvaluacion&)> Construir;
    };
    const TCaso casos[] = {
        {"nombres distintos",
         [](TModeloEvaluacion& m) {
             auto* n = m.Elemento<TNivelDinamico>("N", "10");
             m.Conectar(n, m.Flujo("F", "N*0.1", n, nullptr));
             auto* a = m.Elemento("a", "N+1");
             m.Conectar(n, a);
             m.Nuevo<TClonPrueba>(a);
         }},
        {"el mismo nombre en otra caja y la misma clase",
         [](TModeloEvaluacion& m) {
             auto* b = m.Elemento("B", "1");
             m.Conectar(b, m.Elemento("C", "B+1"));
             m.Elemento("OTRO", "2")->SetIdentificador("b");
         }},
        {"el mismo nombre en otra caja y otra clase",
         [](TModeloEvaluacion& m) {
             auto* a = m.Elemento("A", "1");
             m.Conectar(a, m.Elemento("C", "A+1"));
             m.Elemento<TParametroDinamico>("OTRO", "2")->SetIdentificador("a");
         }},
        {"uno sin constructor con el nombre de uno anterior",
         [](TModeloEvaluacion& m) {
             m.Elemento("S", "1");
             m.Nuevo<TFlujoSalidaRMPrueba>(nullptr, "OTRO")->SetIdentificador("s");
             m.Elemento("C", "2");
         }},
        {"uno sin constructor antes de otro de su nombre",
         [](TModeloEvaluacion& m) {
             m.Nuevo<TFlujoSalidaRMPrueba>(nullptr, "S");
             m.Elemento("OTRO", "1")->SetIdentificador("s");
         }},
        {"uno que no se pudo asignar y otro de su nombre",
         [](TModeloEvaluacion& m) {
             m.Elemento("G", "1")->SetDimension(kDimensionMaximaEvaluacion + 1);
             m.Elemento("OTRO", "2")->SetIdentificador("g");
             m.Elemento("C", "3");
         }},
        {"uno que no se pudo asignar con el nombre de uno anterior",
         [](TModeloEvaluacion& m) {
             m.Elemento("G", "1");
             auto* grande = m.Elemento("OTRO", "2");
             grande->SetIdentificador("g");
             grande->SetDimension(kDimensionMaximaEvaluacion + 1);
         }},
        {"un submodelo que repite un nombre de fuera",
         [](TModeloEvaluacion& m) {
             m.Elemento("INTERNO", "1");
             auto* sub = m.Nuevo<TSubmodeloPrueba>("SUB");
             auto interno = std::make_unique<TAuxiliarDinamico>("INTERNO");
             interno->SetDefinicion("7");
             sub->FInterna->Add(interno.release());
             sub->SetElemOk(true);
         }},
    };
    const auto descripcion = [](const TManejadorEvaluacion& Man) {
        std::vector<std::string> r;
        for (int i = 0; i < Man.ContadorElementos(); ++i) {
            const TElementoEvaluacion* e = Man.GetElementos(i);
            r.push_back(e->Nombre() + "=" + e->Definicion() + " " + typeid(*e).name() + " " +
                        std::to_string(e->Dimension()));
        }
        for (const std::string& n : Man.ElementosSinConstruir())
            r.push_back("sin construir " + n);
        return r;
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Descripcion);
        TModeloEvaluacion m;
        caso.Construir(m);
        // One model element after another, each looked up by its name.
        TManejadorVisto uno;
        std::function<void(const TListaElementosDinamico&)> construir =
            [&](const TListaElementosDinamico& Lista) {
                for (int i = 0; i < Lista.Count(); ++i) {
                    TElemento* e = Lista.Get(i);
                    if (e->Tipo() == TTipoElemento::Submodelo)
                        construir(*e->ListaElementos());
                    else if (e->Tipo() != TTipoElemento::Clon)
                        (void)uno.CrearElementoEvaluarCon(e, "|");
                }
            };
        construir(*m.FProyecto.FElementos);
        TManejadorVisto man;
        man.SetVDT(1);
        (void)man.AgregarElementos(m.FProyecto.FElementos.get(), nullptr);
        EXPECT_EQ(descripcion(man), descripcion(uno));
        for (int i = 0; i < uno.ContadorElementos(); ++i)
            EXPECT_EQ(man.ListaElementos().IndiceDe(uno.GetElementos(i)->Nombre()),
                      uno.ListaElementos().IndiceDe(uno.GetElementos(i)->Nombre()));
        const TResueltos porOrigen = Resueltos(man);
        man.Preparar(); // by names
        EXPECT_EQ(porOrigen, Resueltos(man));
    }
}

namespace {

/// A fuzzy system with output elements, whose element (installed factory) reads B and gives
/// the output ALTO.
class TFisConSalidas : public TElemento {
public:
    explicit TFisConSalidas(const std::string& Nombre) : TElemento(TTipoElemento::FIS, Nombre) {}
    TListaElementosDinamico* ElementosDeSalida() const override { return FSalidas.get(); }
    TElemento* Salida(const std::string& Nombre)
    {
        auto* salida = new TSalidaFisDinamico(Nombre, Identificador());
        salida->SetDefinicion(Identificador());
        FSalidas->Add(salida);
        return salida;
    }

    std::unique_ptr<TListaElementosDinamico> FSalidas = std::make_unique<TListaElementosDinamico>();
};

class TFisEvaluacionPrueba : public TElementoEvaluacionConVariasSalidas {
public:
    bool Asignar(TElemento* Elemento) override
    {
        FNombreEntradas = {"B"};
        return TElementoEvaluacionConVariasSalidas::Asignar(Elemento);
    }
    bool Evaluarse() override
    {
        if (!TransformarDefiniciones())
            return false;
        FSalidas.assign(FValoresEntradas.size(), {{"ALTO", 1.0}});
        return true;
    }
};

// What a preparation bound and resolved, element by element, told by names and by positions in
// the manager's own list, so that two managers compare.
std::vector<std::string> Enlaces(const TManejadorEvaluacion& Man)
{
    std::vector<std::string> r;
    const TListaElementosEvaluacion& lista = Man.ListaElementos();
    const auto posiciones = [&lista](const std::vector<const TElementoEvaluacion*>& Elementos) {
        std::string s;
        for (const TElementoEvaluacion* e : Elementos)
            s += " " + std::to_string(lista.IndexOf(e));
        return s;
    };
    for (int i = 0; i < Man.ContadorElementos(); ++i) {
        const TElementoEvaluacion* e = Man.GetElementos(i);
        std::string s = e->Nombre() + " " + typeid(*e).name() + ":";
        for (const TAlimentador& a : e->ListaAlimentadores())
            s += " " + a.Nombre + (a.Tipo() == taOpcional ? "?" : "");
        if (const auto* nivel = dynamic_cast<const TElementoEvaluacionNivel*>(e)) {
            for (const std::string& f : nivel->FlujosEntrada())
                s += " +" + f;
            for (const std::string& f : nivel->FlujosSalida())
                s += " -" + f;
        }
        r.push_back(s);
    }
    TResueltos resueltos = Resueltos(Man);
    for (const auto& listaResuelta : resueltos)
        r.push_back(posiciones(listaResuelta));
    for (const std::string& n : Man.ElementosSinConstruir())
        r.push_back("sin construir " + n);
    return r;
}

} // namespace

// A preparation builds its elements from the connections its ordering read, by their positions
// in the order, and finds each feeder by position: it must bind and resolve as one that reads
// the model's connection lists and finds feeders by model element and by name, whatever the
// table cannot tell (a submodel, a fuzzy system's outputs, clones, flows outside the model,
// names met twice, an element left unbound, a material delay binding its input stock).
TEST(UManejadorEvaluacion, LasConexionesDelOrdenDanLosMismosAlimentadores)
{
    struct TCaso {
        const char* Descripcion;
        std::function<void(TModeloEvaluacion&)> Construir;
    };
    TFlujoDinamico fuera(nullptr, "A"); // a flow outside the model, named as one in it
    const TCaso casos[] = {
        {"un nivel con flujos de entrada y salida, un clon y uno de fuera",
         [&fuera](TModeloEvaluacion& m) {
             auto* n = m.Elemento<TNivelDinamico>("N", "10");
             auto* n2 = m.Elemento<TNivelDinamico>("N2", "0");
             auto* a = m.Elemento("A", "N*0.1");
             m.Conectar(n, a);
             auto* f = m.Flujo("F", "A", n, n2);
             m.Conectar(a, f);
             auto* g = m.Flujo("G", "1", nullptr, n);
             n2->InsOrigFlow(g);
             n2->InsDestFlow(m.Nuevo<TClonPrueba>(g));
             n2->InsDestFlow(&fuera);
         }},
        {"un submodelo y uno de sus elementos como alimentadores",
         [](TModeloEvaluacion& m) {
             auto* sub = m.Nuevo<TSubmodeloPrueba>("SUB");
             auto* interno = new TAuxiliarDinamico("INTERNO");
             interno->SetDefinicion("Z+7");
             sub->FInterna->Add(interno);
             auto* p = new TParametroDinamico("P");
             p->SetDefinicion("2");
             sub->FInterna->Add(p);
             sub->SetElemOk(true);
             auto* x = m.Elemento("X", "INTERNO+P");
             m.Conectar(sub, x);
             m.Conectar(interno, m.Elemento("Y", "INTERNO*2"));
             m.Conectar(m.Elemento("Z", "1"), interno);
         }},
        {"las salidas de un sistema difuso, una con el nombre de otro elemento",
         [](TModeloEvaluacion& m) {
             auto* b = m.Elemento("B", "1");
             auto* fis = m.Nuevo<TFisConSalidas>("F");
             m.Conectar(b, fis);
             TElemento* alto = fis->Salida("F_ALTO");
             (void)fis->Salida("b"); // replaces B's element in the list
             auto* x = m.Elemento("X", "F_ALTO+B");
             m.Conectar(fis, x);
             m.Conectar(m.Nuevo<TClonPrueba>(fis), m.Elemento("Y", "B"));
             m.Conectar(alto, m.Elemento("W", "F_ALTO"));
         }},
        {"mas de 16 conexiones, repetidas y en otra caja",
         [](TModeloEvaluacion& m) {
             auto* x = m.Elemento("X", "P0");
             std::vector<TElemento*> origenes;
             for (int i = 0; i < 20; ++i) {
                 origenes.push_back(m.Elemento<TParametroDinamico>("P" + std::to_string(i), "1"));
                 x->SetDefinicion(x->Definicion() + "+P" + std::to_string(i));
             }
             for (TElemento* o : origenes)
                 m.Conectar(o, x);
             for (auto o = origenes.rbegin(); o != origenes.rend(); ++o)
                 m.Conectar(*o, x);
             auto* otro = m.Elemento("OTRO", "1");
             otro->SetIdentificador("p3");
             m.Conectar(otro, x);
         }},
        {"el mismo nombre en otra caja y otra clase",
         [](TModeloEvaluacion& m) {
             auto* a = m.Elemento("OTRO", "1");
             a->SetIdentificador("a");
             auto* p = m.Elemento<TParametroDinamico>("OTRO2", "2");
             p->SetIdentificador("A"); // past the list's renaming, as a file may hold it
             auto* x = m.Elemento("X", "A*3");
             m.Conectar(a, x);
             m.Conectar(p, x);
             m.Conectar(x, m.Elemento("Y", "X"));
         }},
        {"clones, uno sin original, y uno que no se pudo asignar",
         [](TModeloEvaluacion& m) {
             auto* c = m.Elemento("C", "1");
             m.Conectar(m.Nuevo<TClonPrueba>(c), m.Elemento("X", "C*2"));
             auto* v = m.Elemento("V", "C+1");
             m.Conectar(c, v);
             auto* u = m.Elemento("U", "1");
             m.Conectar(m.Nuevo<TClonPrueba>(nullptr), u);
             // Left nameless, it is what the clone without original names; its element fails
             // the trial, last, after the one reading it found it.
             auto* grande = m.Elemento("GRANDE", "V");
             grande->SetDimension(kDimensionMaximaEvaluacion + 1);
             m.Conectar(v, grande);
             m.Conectar(u, grande);
         }},
        {"valores anteriores, que van primero y en orden inverso",
         [](TModeloEvaluacion& m) {
             auto* x = m.Elemento("X", "1");
             auto* p1 = m.Elemento<TValorAnteriorDinamico>("P1", "0");
             m.Conectar(x, p1);
             auto* p2 = m.Elemento<TValorAnteriorDinamico>("P2", "5");
             m.Conectar(p1, p2);
             auto* y = m.Elemento("Y", "P1+P2+X");
             for (TElemento* o : {static_cast<TElemento*>(p2), static_cast<TElemento*>(p1),
                                  static_cast<TElemento*>(x)})
                 m.Conectar(o, y);
         }},
        {"un retardo material y su flujo de salida",
         [](TModeloEvaluacion& m) {
             auto* r = m.Elemento<TRetardoMaterialPrueba>("R", "RETARDOMAT(2, 1, 0)");
             auto* entrada = m.Flujo("E", "K", nullptr, r);
             auto* salida = m.Nuevo<TFlujoSalidaRMPrueba>(r, "S");
             r->InsOrigFlow(salida);
             auto* n = m.Elemento<TNivelDinamico>("N", "0");
             salida->SetDestino(n);
             n->InsDestFlow(salida);
             m.Conectar(m.Elemento<TParametroDinamico>("K", "3"), entrada);
         }},
    };
    InstalarFabricaEvaluacion(TTipoElemento::FIS,
                              [](TElemento&) { return std::make_unique<TFisEvaluacionPrueba>(); });
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Descripcion);
        TModeloEvaluacion m;
        caso.Construir(m);
        std::vector<TElemento*> orden, inicial;
        TConexionesOrden conexiones;
        ASSERT_TRUE(CalcularOrdenEvaluacion(*m.FProyecto.FElementos, orden, &inicial, &conexiones));
        ASSERT_EQ(conexiones.Cuenta(), static_cast<int32_t>(orden.size()));
        // The table holds what the model's lists hold, each origin at its position.
        const auto posicion = [&orden](const TElemento* E) {
            const auto i = std::find(orden.begin(), orden.end(), E);
            return i == orden.end() ? -1 : static_cast<int32_t>(i - orden.begin());
        };
        for (int32_t k = 0; k < conexiones.Cuenta(); ++k) {
            std::vector<std::pair<const TElemento*, int32_t>> esperadas, leidas;
            const TListaConecciones* llegan = orden[static_cast<size_t>(k)]->ListaLlegan();
            for (int i = 0; llegan && i < llegan->Count(); ++i)
                if (const TLineaDinamico* l = llegan->Get(i); l && l->Origen())
                    esperadas.emplace_back(l->Origen(), posicion(l->Origen()));
            const TConexionesOrden::TLista origenes = conexiones.Llegan(k);
            for (size_t i = 0; i < origenes.size(); ++i)
                leidas.emplace_back(origenes.Elemento(i), origenes.Posicion(i));
            EXPECT_EQ(leidas, esperadas) << k;
            const auto* nivel = dynamic_cast<const TNivelDinamico*>(orden[static_cast<size_t>(k)]);
            for (const bool entran : {true, false}) {
                esperadas.clear();
                leidas.clear();
                if (nivel != nullptr) {
                    const TColeccion& flujos = entran ? nivel->FlujosLlegan() : nivel->FlujosSalen();
                    for (int i = 0; i < flujos.Count(); ++i)
                        if (const auto* f = dynamic_cast<const TElemento*>(flujos.Get(i)))
                            esperadas.emplace_back(f, posicion(f));
                }
                const TConexionesOrden::TLista flujos =
                    entran ? conexiones.FlujosLlegan(k) : conexiones.FlujosSalen(k);
                for (size_t i = 0; i < flujos.size(); ++i)
                    if (flujos.Elemento(i) != nullptr) // a flow listed that is no model element
                        leidas.emplace_back(flujos.Elemento(i), flujos.Posicion(i));
                EXPECT_EQ(leidas, esperadas) << k << (entran ? " entran" : " salen");
            }
        }
        TListaOrdenEvaluacion lista;
        lista.Llenar(orden); // as the engine's, renaming nothing
        TManejadorVisto leyendo, deLasConexiones;
        for (TManejadorVisto* man : {&leyendo, &deLasConexiones})
            man->SetVDT(1);
        const bool resultado = leyendo.AgregarElementos(&lista, nullptr, inicial);
        EXPECT_EQ(deLasConexiones.AgregarElementos(&lista, nullptr, inicial, &conexiones),
                  resultado);
        EXPECT_EQ(Enlaces(deLasConexiones), Enlaces(leyendo));
        // The trial prepares the elements it reaches: all, or all but a last that fails.
        for (int i = 0; i + 1 < deLasConexiones.ContadorElementos(); ++i)
            EXPECT_TRUE(deLasConexiones.GetElementos(i)->Preparado())
                << deLasConexiones.GetElementos(i)->Nombre();
        const TResueltos porPosicion = Resueltos(deLasConexiones);
        deLasConexiones.Preparar(); // by names
        EXPECT_EQ(porPosicion, Resueltos(deLasConexiones));
    }
    InstalarFabricaEvaluacion(TTipoElemento::FIS, nullptr);
}

// The order's check of names hands its table over as the list's index where the list holds one
// element per model element of the order, each bearing its name: lookups must answer as from
// the names hashed again (Toma: the list took it), and where the list is not such, it must not.
TEST(UManejadorEvaluacion, LosNombresDelOrdenDanElMismoIndice)
{
    struct TCaso {
        const char* Descripcion;
        std::function<void(TModeloEvaluacion&)> Construir;
        bool Toma;
    };
    const TCaso casos[] = {
        {"nombres distintos, uno en minusculas, y un clon",
         [](TModeloEvaluacion& m) {
             auto* n = m.Elemento<TNivelDinamico>("N", "10");
             m.Conectar(n, m.Flujo("F", "N*0.1", n, nullptr));
             auto* a = m.Elemento("a", "N+1");
             m.Conectar(n, a);
             m.Conectar(m.Nuevo<TClonPrueba>(a), m.Elemento("Nivel_b", "A*2"));
         },
         true},
        {"miles de nombres distintos",
         [](TModeloEvaluacion& m) {
             auto* x = m.Elemento("X", "P0+P2999");
             for (int i = 0; i < 3000; ++i) {
                 auto* p = m.Elemento<TParametroDinamico>("p" + std::to_string(i), "1");
                 if (i == 0 || i == 2999)
                     m.Conectar(p, x);
             }
         },
         true},
        {"dos nombres que solo difieren en la caja",
         [](TModeloEvaluacion& m) {
             auto* b = m.Elemento("B", "1");
             m.Conectar(b, m.Elemento("C", "B+1"));
             m.Elemento("OTRO", "2")->SetIdentificador("b");
         },
         false},
        {"un submodelo con nombres distintos",
         [](TModeloEvaluacion& m) {
             auto* sub = m.Nuevo<TSubmodeloPrueba>("SUB");
             auto* interno = new TAuxiliarDinamico("INTERNO");
             interno->SetDefinicion("7");
             sub->FInterna->Add(interno);
             sub->SetElemOk(true);
             m.Conectar(interno, m.Elemento("Y", "INTERNO*2"));
         },
         true},
        {"un submodelo que repite un nombre de fuera",
         [](TModeloEvaluacion& m) {
             m.Elemento("INTERNO", "1");
             auto* sub = m.Nuevo<TSubmodeloPrueba>("SUB");
             auto* interno = new TAuxiliarDinamico("INTERNO");
             interno->SetDefinicion("7");
             sub->FInterna->Add(interno);
             sub->SetElemOk(true);
         },
         false},
        {"las salidas de un sistema difuso",
         [](TModeloEvaluacion& m) {
             auto* b = m.Elemento("B", "1");
             auto* fis = m.Nuevo<TFisConSalidas>("F");
             m.Conectar(b, fis);
             m.Conectar(fis->Salida("F_ALTO"), m.Elemento("W", "F_ALTO"));
         },
         false},
        {"una salida difusa con el nombre de un elemento",
         [](TModeloEvaluacion& m) {
             auto* b = m.Elemento("B", "1");
             auto* fis = m.Nuevo<TFisConSalidas>("F");
             m.Conectar(b, fis);
             (void)fis->Salida("b");
         },
         false},
        {"un submodelo vacio antes de una salida difusa",
         [](TModeloEvaluacion& m) {
             m.Nuevo<TSubmodeloPrueba>("VACIO")->SetElemOk(true);
             auto* b = m.Elemento("B", "1");
             auto* fis = m.Nuevo<TFisConSalidas>("F");
             m.Conectar(b, fis);
             m.Conectar(fis->Salida("F_ALTO"), m.Elemento("W", "F_ALTO"));
         },
         false},
        {"uno sin constructor",
         [](TModeloEvaluacion& m) {
             m.Elemento("A", "1");
             m.Nuevo<TFlujoSalidaRMPrueba>(nullptr, "S");
             m.Elemento("C", "2");
         },
         false},
        {"uno que el enlace deja sin nombre",
         [](TModeloEvaluacion& m) {
             m.Elemento("G", "1")->SetDimension(kDimensionMaximaEvaluacion + 1);
             m.Elemento("C", "3");
         },
         false},
    };
    InstalarFabricaEvaluacion(TTipoElemento::FIS,
                              [](TElemento&) { return std::make_unique<TFisEvaluacionPrueba>(); });
    // Whether the list built from Orden took the names' table; its lookups compared with those
    // of a list that hashed its names again.
    const auto comparar = [](TModeloEvaluacion& m, const std::vector<TElemento*>& Orden,
                             const std::vector<TElemento*>& Inicial,
                             const TConexionesOrden* Conexiones) {
        TIndiceAbierto nombres;
        const bool renombra = TListaOrdenEvaluacion::Renombraria(Orden, &nombres);
        EXPECT_EQ(renombra, TListaOrdenEvaluacion::Renombraria(Orden));
        TListaOrdenEvaluacion lista;
        lista.Llenar(Orden); // as the engine's when nothing is renamed
        TManejadorVisto hashea, toma;
        for (TManejadorVisto* man : {&hashea, &toma})
            man->SetVDT(1);
        const size_t dados = nombres.Count();
        const bool resultado = hashea.AgregarElementos(&lista, nullptr, Inicial, Conexiones);
        EXPECT_EQ(toma.AgregarElementos(&lista, nullptr, Inicial, Conexiones, &nombres), resultado);
        EXPECT_EQ(Enlaces(toma), Enlaces(hashea));
        EXPECT_TRUE(toma.ListaElementos().Indexada());
        std::vector<std::string> preguntas = {"NINGUNO", ""};
        for (int i = 0; i < hashea.ContadorElementos(); ++i)
            preguntas.push_back(hashea.GetElementos(i)->Nombre());
        std::function<void(const TListaElementosDinamico&)> modelo =
            [&](const TListaElementosDinamico& Lista) {
                for (int i = 0; i < Lista.Count(); ++i) {
                    preguntas.push_back(Lista.Get(i)->Identificador());
                    if (const TListaElementosDinamico* interna = Lista.Get(i)->ListaElementos())
                        modelo(*interna);
                    if (const TListaElementosDinamico* salidas = Lista.Get(i)->ElementosDeSalida())
                        modelo(*salidas);
                }
            };
        modelo(*m.FProyecto.FElementos);
        for (const std::string& p : std::vector<std::string>(preguntas))
            for (const std::string& q : {MayusculasAZ(p), p + "X", p.substr(0, p.size() / 2)}) {
                std::string minusculas = q;
                for (char& c : minusculas)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                preguntas.push_back(q);
                preguntas.push_back(minusculas);
            }
        const auto posiciones = [](const TManejadorEvaluacion& Man) {
            std::map<const TCustomElementoEvaluacion*, int> r{{nullptr, -1}};
            for (int i = 0; i < Man.ContadorElementos(); ++i)
                r.emplace(Man.GetElementos(i), i);
            return r;
        };
        const auto enToma = posiciones(toma);
        const auto enHashea = posiciones(hashea);
        for (const std::string& p : preguntas) {
            EXPECT_EQ(toma.ListaElementos().IndiceDe(p), hashea.ListaElementos().IndiceDe(p)) << p;
            EXPECT_EQ(enToma.at(toma.ListaElementos().Buscar(p)),
                      enHashea.at(hashea.ListaElementos().Buscar(p)))
                << p;
        }
        // Taken, the list hands back its former index, empty in a new manager.
        return dados > 0 && nombres.Count() == 0;
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Descripcion);
        TModeloEvaluacion m;
        caso.Construir(m);
        std::vector<TElemento*> orden, inicial;
        TConexionesOrden conexiones;
        ASSERT_TRUE(CalcularOrdenEvaluacion(*m.FProyecto.FElementos, orden, &inicial, &conexiones));
        EXPECT_EQ(comparar(m, orden, inicial, &conexiones), caso.Toma);
        // The model's own list, clones and submodels in it, in its order.
        std::vector<TElemento*> propia;
        for (int i = 0; i < m.FProyecto.FElementos->Count(); ++i)
            propia.push_back(m.FProyecto.FElementos->Get(i));
        SCOPED_TRACE("la lista del modelo");
        (void)comparar(m, propia, {}, nullptr);
    }
    InstalarFabricaEvaluacion(TTipoElemento::FIS, nullptr);
}
