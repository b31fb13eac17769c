/*
 * Checks the order in which CalcularOrdenEvaluacion places a model's elements, and how
 * TListaOrdenEvaluacion::Renombraria compares names. Each test builds a small model, links it with
 * Conectar, which takes the element read first and its reader second, and compares the names that
 * come out. Elements follow what they read, except previous values, which precede it, and levels,
 * which precede the flows attached to them. Clones stand for their original and submodels for
 * their contents, so neither appears in the result.
 */
#include "Motor/UMotorTarvesino.h"

#include "nucleo/Motor/ApoyoEvaluacion.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds one model and gives its order by name. Nothing is cached: Orden, Ordena and Posicion each
// compute the order again from the list as it stands, so a model must be fully connected before it
// is asked.
struct TOrdenPrueba {
    /// The names in evaluation order; Exito tells whether the order succeeded.
    std::vector<std::string> Orden(bool& Exito)
    {
        std::vector<TElemento*> orden;
        Exito = CalcularOrdenEvaluacion(*m.FProyecto.FElementos, orden);
        std::vector<std::string> nombres;
        for (TElemento* e : orden)
            nombres.push_back(e->Identificador());
        return nombres;
    }
    bool Ordena()
    {
        bool exito = false;
        (void)Orden(exito);
        return exito;
    }
    // Index of Nombre in a freshly computed order, 0 for the first. An absent name gives the
    // length of the order, which compares as "after everything", so a less-than on positions says
    // something only once the size of the order is known.
    size_t Posicion(const std::string& Nombre)
    {
        bool exito = false;
        const std::vector<std::string> o = Orden(exito);
        return static_cast<size_t>(std::find(o.begin(), o.end(), Nombre) - o.begin());
    }

    TModeloEvaluacion m;
};

} // namespace

// A and B read each other, so neither can come after what it reads and the order fails. The second
// model has the same loop, but PX must take X's value before X is computed again. That is the
// opposite demand, and the loop opens as PX, X.
TEST(UMotorTarvesinoOrden, UnBucleSoloSeOrdenaAtravesDeUnValorAnterior)
{
    TOrdenPrueba sinPrevio;
    auto* a = sinPrevio.m.Elemento("A", "B+1");
    auto* b = sinPrevio.m.Elemento("B", "A+1");
    sinPrevio.m.Conectar(a, b);
    sinPrevio.m.Conectar(b, a);
    EXPECT_FALSE(sinPrevio.Ordena());

    TOrdenPrueba conPrevio;
    auto* x = conPrevio.m.Elemento("X", "PX+1");
    auto* px = conPrevio.m.Elemento<TValorAnteriorDinamico>("PX", "0");
    conPrevio.m.Conectar(x, px);
    conPrevio.m.Conectar(px, x);
    bool exito = false;
    EXPECT_EQ(conPrevio.Orden(exito), (std::vector<std::string>{"PX", "X"}));
    EXPECT_TRUE(exito);
}

// A previous value comes before the one it reads, so a ring of them would need each to come before
// itself. P reading P is the shortest ring; P1, P2 and P3 close one of three. Both must return
// false instead of looping.
TEST(UMotorTarvesinoOrden, AnillosDeValoresAnterioresFallanSinColgarse)
{
    TOrdenPrueba propio;
    auto* p = propio.m.Elemento<TValorAnteriorDinamico>("P", "0");
    propio.m.Conectar(p, p);
    EXPECT_FALSE(propio.Ordena());

    TOrdenPrueba anillo;
    auto* p1 = anillo.m.Elemento<TValorAnteriorDinamico>("P1", "0");
    auto* p2 = anillo.m.Elemento<TValorAnteriorDinamico>("P2", "0");
    auto* p3 = anillo.m.Elemento<TValorAnteriorDinamico>("P3", "0");
    anillo.m.Conectar(p2, p1);
    anillo.m.Conectar(p3, p2);
    anillo.m.Conectar(p1, p3);
    EXPECT_FALSE(anillo.Ordena());

    // A chain: each reads the next, and comes before the one it reads.
    TOrdenPrueba cadena;
    auto* c1 = cadena.m.Elemento<TValorAnteriorDinamico>("C1", "0");
    auto* c2 = cadena.m.Elemento<TValorAnteriorDinamico>("C2", "0");
    auto* c3 = cadena.m.Elemento<TValorAnteriorDinamico>("C3", "0");
    auto* x = cadena.m.Elemento("X", "1");
    // C1 reads C2, C2 reads C3 and C3 reads X. C1 has to take C2's value before C2 takes C3's, so
    // the order starts at the far end of the chain and X goes last.
    cadena.m.Conectar(x, c3);
    cadena.m.Conectar(c3, c2);
    cadena.m.Conectar(c2, c1);
    bool exito = false;
    const std::vector<std::string> o = cadena.Orden(exito);
    EXPECT_TRUE(exito);
    EXPECT_EQ(o, (std::vector<std::string>{"C1", "C2", "C3", "X"}));
}

TEST(UMotorTarvesinoOrden, UnNivelVaAntesDeSusFlujosSeanCualesSeanLosNombres)
{
    // A level drained by a flow computed from the level's previous value, with its initial
    // value from a parameter; every order of the model list gives the level before the flow.
    const std::vector<std::string> nombres = {"N", "F", "P", "K"};
    // Starts sorted because next_permutation returns false once it has passed the highest
    // arrangement; from 0, 1, 2, 3 the loop visits all 24.
    std::vector<int> permutacion = {0, 1, 2, 3};
    do {
        TOrdenPrueba o;
        TNivelDinamico* n = nullptr;
        TElemento *k = nullptr, *p = nullptr;
        TFlujoDinamico* f = nullptr;
        for (const int i : permutacion) {
            if (i == 0)
                n = o.m.Elemento<TNivelDinamico>("N", "K");
            if (i == 2)
                p = o.m.Elemento<TValorAnteriorDinamico>("P", "0");
            if (i == 3)
                k = o.m.Elemento<TParametroDinamico>("K", "100");
        }
        f = o.m.Flujo("F", "P*0.1", nullptr, nullptr);
        n->InsOrigFlow(f);
        o.m.Conectar(k, n);
        o.m.Conectar(n, p);
        o.m.Conectar(p, f);
        SCOPED_TRACE(nombres[permutacion[0]] + nombres[permutacion[1]] + nombres[permutacion[2]]);
        bool exito = false;
        const std::vector<std::string> orden = o.Orden(exito);
        EXPECT_TRUE(exito);
        // Stops here if a name is missing, since positions would then mislead. With P first, K
        // before N and N before F, the checks leave one order: P, K, N, F. P leads because it must
        // take N's value before N is integrated.
        ASSERT_EQ(orden.size(), 4u);
        EXPECT_LT(o.Posicion("N"), o.Posicion("F"));
        EXPECT_LT(o.Posicion("K"), o.Posicion("N"));
        EXPECT_EQ(orden[0], "P");
    } while (std::next_permutation(permutacion.begin(), permutacion.end()));
}

// P1 and N wait for nobody. P1 then frees P2, and N frees G, the flow that fills it; P2 frees A,
// and A frees F. Elements come out in the order they become free, which is why G stands between P2
// and A although nothing links it to either.
TEST(UMotorTarvesinoOrden, FuentesPrimeroYCadaUnoTrasLoQueLee)
{
    TOrdenPrueba o;
    // Listed against the order they must take.
    auto* f = o.m.Flujo("F", "A", nullptr, nullptr); // no level, reads A
    auto* a = o.m.Elemento("A", "P2*2");
    auto* p2 = o.m.Elemento<TParametroDinamico>("P2", "P1*2");
    auto* p1 = o.m.Elemento<TParametroDinamico>("P1", "1");
    auto* g = o.m.Flujo("G", "3", nullptr, nullptr); // reads nothing: not a source all the same
    auto* n = o.m.Elemento<TNivelDinamico>("N", "0");
    n->InsDestFlow(g);
    o.m.Conectar(a, f);
    o.m.Conectar(p2, a);
    o.m.Conectar(p1, p2);
    bool exito = false;
    EXPECT_EQ(o.Orden(exito), (std::vector<std::string>{"P1", "N", "P2", "G", "A", "F"}));
    EXPECT_TRUE(exito);
}

// Material runs RM1, S1, RM2, S2, N, and the order goes the other way: N, then RM2, then RM1, with
// each output flow after the delay it leaves. InsOrigFlow lists a flow as leaving the element,
// InsDestFlow as entering it.
TEST(UMotorTarvesinoOrden, UnRetardoMaterialVaTrasLosNivelesQueLlenaSuSalida)
{
    TOrdenPrueba o;
    auto* rm1 = o.m.Elemento<TRetardoMaterialPrueba>("RM1", "RETARDOMAT(2, 1, 0)");
    auto* rm2 = o.m.Elemento<TRetardoMaterialPrueba>("RM2", "RETARDOMAT(2, 1, 0)");
    auto* n = o.m.Elemento<TNivelDinamico>("N", "0");
    auto* s1 = o.m.Nuevo<TFlujoSalidaRMPrueba>(rm1, "S1");
    auto* s2 = o.m.Nuevo<TFlujoSalidaRMPrueba>(rm2, "S2");
    rm1->InsOrigFlow(s1);
    rm2->InsDestFlow(s1);
    rm2->InsOrigFlow(s2);
    n->InsDestFlow(s2);
    bool exito = false;
    const std::vector<std::string> orden = o.Orden(exito);
    EXPECT_TRUE(exito);
    // Each delay integrates before the delay or level that its output fills reads it.
    EXPECT_EQ(orden, (std::vector<std::string>{"N", "RM2", "S2", "RM1", "S1"}));

    // A ring of material delays gives way rather than refusing the model.
    TOrdenPrueba anillo;
    auto* a = anillo.m.Elemento<TRetardoMaterialPrueba>("A", "RETARDOMAT(2, 1, 0)");
    auto* b = anillo.m.Elemento<TRetardoMaterialPrueba>("B", "RETARDOMAT(2, 1, 0)");
    auto* sa = anillo.m.Nuevo<TFlujoSalidaRMPrueba>(a, "SA");
    auto* sb = anillo.m.Nuevo<TFlujoSalidaRMPrueba>(b, "SB");
    // SA carries A's output into B and SB carries B's into A, so under the rule above each delay
    // would wait for the other.
    a->InsOrigFlow(sa);
    b->InsDestFlow(sa);
    b->InsOrigFlow(sb);
    a->InsDestFlow(sb);
    EXPECT_TRUE(anillo.Ordena());
}

// INTERNO reads X through a clone, and A reads both the submodel and the element inside it. Five
// objects give three names: the reader of the clone waits for X itself, and SUB is replaced by
// what it holds.
TEST(UMotorTarvesinoOrden, SubmodelosSeAbrenYClonesCuentanComoSuOriginal)
{
    TOrdenPrueba o;
    auto* x = o.m.Elemento<TParametroDinamico>("X", "1");
    auto* clon = o.m.Nuevo<TClonPrueba>(x);
    auto* sub = o.m.Nuevo<TSubmodeloPrueba>("SUB");
    auto interno = std::make_unique<TAuxiliarDinamico>("INTERNO");
    interno->SetDefinicion("X");
    // Taken before release(), which leaves interno null; the connections below still need the
    // element.
    TAuxiliarDinamico* i = interno.get();
    sub->FInterna->Add(interno.release());
    auto* a = o.m.Elemento("A", "X+INTERNO");
    o.m.Conectar(clon, i);
    o.m.Conectar(sub, a);
    o.m.Conectar(i, a);
    bool exito = false;
    EXPECT_EQ(o.Orden(exito), (std::vector<std::string>{"X", "INTERNO", "A"}));
    EXPECT_TRUE(exito);
}

// At the first point A starts at 100, F is 100*0.1 = 10 and B starts at 10*2 = 20, so F must be
// known before B. In the steps B is integrated like any level, ahead of the flow that fills it.
// Listing B before A must change neither order.
TEST(UMotorTarvesinoOrden, UnNivelQueLeeSuFlujoTieneUnPrimerPuntoPropio)
{
    // B starts from the flow that fills it, which reads A: the steps integrate B before F (its
    // previous value), the first point computes F before B.
    for (const bool alReves : {false, true}) {
        SCOPED_TRACE(alReves ? "al reves" : "en orden");
        TOrdenPrueba o;
        TNivelDinamico *a = nullptr, *b = nullptr;
        if (alReves) {
            b = o.m.Elemento<TNivelDinamico>("B", "F*2");
            a = o.m.Elemento<TNivelDinamico>("A", "100");
        } else {
            a = o.m.Elemento<TNivelDinamico>("A", "100");
            b = o.m.Elemento<TNivelDinamico>("B", "F*2");
        }
        auto* f = o.m.Flujo("F", "A*0.1", a, b);
        o.m.Conectar(a, f);
        o.m.Conectar(f, b);
        std::vector<TElemento*> pasos, inicial;
        ASSERT_TRUE(CalcularOrdenEvaluacion(*o.m.FProyecto.FElementos, pasos, &inicial));
        auto nombres = [](const std::vector<TElemento*>& v) {
            std::vector<std::string> r;
            for (const TElemento* e : v)
                r.push_back(e->Identificador());
            return r;
        };
        EXPECT_EQ(nombres(pasos), (std::vector<std::string>{"A", "B", "F"}));
        EXPECT_EQ(nombres(inicial), (std::vector<std::string>{"A", "F", "B"}));
    }

    // Where both orders agree the first point has none of its own.
    TOrdenPrueba simple;
    auto* n = simple.m.Elemento<TNivelDinamico>("N", "1");
    auto* f = simple.m.Flujo("F", "N", n, nullptr);
    simple.m.Conectar(n, f);
    std::vector<TElemento*> pasos, inicial;
    ASSERT_TRUE(CalcularOrdenEvaluacion(*simple.m.FProyecto.FElementos, pasos, &inicial));
    EXPECT_EQ(pasos.size(), 2u);
    // Empty means "the same as the steps", so a caller must fall back on the first list and not
    // take it as nothing to evaluate.
    EXPECT_TRUE(inicial.empty());
}

// Each delay's output fills the other, so both would wait for ever unless one wait is dropped. The
// two models differ in which delay is listed first, and both must give A, B: the names decide, so
// listing the elements in another order cannot change the evaluation.
TEST(UMotorTarvesinoOrden, UnAnilloDeRetardosMaterialesCedeSegunLosNombres)
{
    for (const bool alReves : {false, true}) {
        TOrdenPrueba anillo;
        const char* primero = alReves ? "B" : "A";
        const char* segundo = alReves ? "A" : "B";
        auto* x = anillo.m.Elemento<TRetardoMaterialPrueba>(primero, "RETARDOMAT(2, 1, 0)");
        auto* y = anillo.m.Elemento<TRetardoMaterialPrueba>(segundo, "RETARDOMAT(2, 1, 0)");
        auto* sx = anillo.m.Nuevo<TFlujoSalidaRMPrueba>(x, std::string("S") + primero);
        auto* sy = anillo.m.Nuevo<TFlujoSalidaRMPrueba>(y, std::string("S") + segundo);
        x->InsOrigFlow(sx);
        y->InsDestFlow(sx);
        y->InsOrigFlow(sy);
        x->InsDestFlow(sy);
        bool exito = false;
        const std::vector<std::string> orden = anillo.Orden(exito);
        EXPECT_TRUE(exito);
        // A gives way; B, whose output fills A, integrates after it, each before its output.
        ASSERT_EQ(orden.size(), 4u);
        EXPECT_EQ(orden[0], "A");
        EXPECT_EQ(orden[1], "B");
    }
}

TEST(UMotorTarvesinoOrden, UnValorAnteriorEsperaAlQueLeeAunAtravesDeUnClon)
{
    // Each model lists previous values P2 and P1, then what P2's connections read. Previous
    // values come out in the reverse of the order they become free in: P2 first when it waits
    // for P1.
    TValorAnteriorDinamico fuera("FUERA"); // outside the model
    // Conectar receives P1 before P2 although the model lists P2 first. Inicio holds just the
    // leading names, because a case may add ordinary elements, such as A, that come later; it is
    // empty where the order must fail.
    struct Caso {
        const char* Que;
        std::function<void(TModeloEvaluacion&, TElemento* P1, TElemento* P2)> Conectar;
        bool Exito;
        std::vector<std::string> Inicio; // the first of the order
    };
    // In the first case P1 is free at once and P2 only after it, so the reversal gives P2, P1. In
    // the third, P2's first connection is A, an ordinary element: P2 then waits for no previous
    // value, is free first because it is listed first, and comes out second.
    const Caso casos[] = {
        {"por su clon",
         [](TModeloEvaluacion& m, TElemento* p1, TElemento* p2) {
             m.Conectar(m.Nuevo<TClonPrueba>(p1), p2);
         },
         true,
         {"P2", "P1"}},
        {"un clon sin original no cuenta: manda la conexion siguiente",
         [](TModeloEvaluacion& m, TElemento* p1, TElemento* p2) {
             m.Conectar(m.Nuevo<TClonPrueba>(nullptr), p2);
             m.Conectar(p1, p2);
         },
         true,
         {"P2", "P1"}},
        {"la primera conexion manda aunque no sea un valor anterior",
         [](TModeloEvaluacion& m, TElemento* p1, TElemento* p2) {
             m.Conectar(m.Elemento("A", "1"), p2);
             m.Conectar(p1, p2);
         },
         true,
         {"P1", "P2"}},
        {"a si mismo por su clon",
         [](TModeloEvaluacion& m, TElemento*, TElemento* p2) {
             m.Conectar(m.Nuevo<TClonPrueba>(p2), p2);
         },
         false,
         {}},
        {"a uno fuera del modelo, que nunca se ordena",
         [&fuera](TModeloEvaluacion& m, TElemento*, TElemento* p2) {
             m.Conectar(m.Nuevo<TClonPrueba>(&fuera), p2);
         },
         false,
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Que);
        TOrdenPrueba o;
        auto* p2 = o.m.Elemento<TValorAnteriorDinamico>("P2", "0");
        auto* p1 = o.m.Elemento<TValorAnteriorDinamico>("P1", "0");
        c.Conectar(o.m, p1, p2);
        bool exito = false;
        const std::vector<std::string> orden = o.Orden(exito);
        EXPECT_EQ(exito, c.Exito);
        if (c.Exito) {
            ASSERT_GE(orden.size(), c.Inicio.size());
            EXPECT_EQ(std::vector<std::string>(orden.begin(), orden.begin() + c.Inicio.size()),
                      c.Inicio);
        }
    }
}

// TOTAL has 4501 incoming connections: F, 1500 parameters read directly, 1500 read through clones
// and 1500 elements inside SUB. N takes its initial value from TOTAL and so ends the order, which
// has 4500 + 3 = 4503 names because the clones and SUB add none.
TEST(UMotorTarvesinoOrden, UnElementoQueLeeMilesVaTrasTodosPorDondeSeanLeidos)
{
    // TOTAL reads elements directly, through clones and inside a submodel, all listed after it;
    // a level lists a clone of a flow and a flow outside the model, which impose nothing.
    constexpr int kCada = 1500;
    // Declared before o so that it outlives the level that lists it.
    TFlujoDinamico flujoFuera(nullptr, "FF");
    TOrdenPrueba o;
    auto* total = o.m.Elemento("TOTAL", "0");
    auto* nivel = o.m.Elemento<TNivelDinamico>("N", "TOTAL");
    o.m.Conectar(total, nivel);
    auto* sub = o.m.Nuevo<TSubmodeloPrueba>("SUB");
    nivel->InsDestFlow(&flujoFuera);
    auto* f = o.m.Flujo("F", "1", nullptr, nullptr);
    // If this clone counted as a flow of N, N would have to precede F. F precedes TOTAL and TOTAL
    // precedes N, so the model could not be ordered at all.
    nivel->InsOrigFlow(o.m.Nuevo<TClonPrueba>(f));
    o.m.Conectar(f, total);
    for (int i = 0; i < kCada; ++i) {
        const std::string n = std::to_string(i);
        o.m.Conectar(o.m.Elemento<TParametroDinamico>("D" + n, "1"), total);
        o.m.Conectar(o.m.Nuevo<TClonPrueba>(o.m.Elemento<TParametroDinamico>("C" + n, "1")), total);
        auto interno = std::make_unique<TAuxiliarDinamico>("I" + n);
        o.m.Conectar(interno.get(), total);
        sub->FInterna->Add(interno.release());
    }
    bool exito = false;
    const std::vector<std::string> orden = o.Orden(exito);
    EXPECT_TRUE(exito);
    ASSERT_EQ(orden.size(), 3u * kCada + 3);
    EXPECT_EQ(orden[orden.size() - 2], "TOTAL");
    EXPECT_EQ(orden.back(), "N");
    EXPECT_LT(o.Posicion("F"), o.Posicion("TOTAL"));
}

TEST(UMotorTarvesinoOrden, CadaElementoDeCadaListaSeLeeUnaVezSeaCualSeaSuLargo)
{
    // A chain E0 <- E1 <- ... listed last link first: only the right element read at each place
    // of every list gives the chain back whole. Lists of several lengths, clones listed between
    // the links (and read instead of them), the first links inside a submodel holding another,
    // empty entries before each link's connection.
    struct Caso {
        const char* Que;
        int Largo;
        bool Clones;
        int EnSubmodelo; // the first links, inside SUB; the first half of them inside INTERNO
        int Vacias;      // empty entries in each link's incoming connections
    };
    const Caso casos[] = {
        {"vacia", 0, false, 0, 0},
        {"uno", 1, false, 0, 0},
        {"dos", 2, false, 0, 0},
        {"siete", 7, false, 0, 0},
        {"ocho", 8, false, 0, 0},
        {"nueve", 9, false, 0, 0},
        {"trece", 13, false, 0, 0},
        {"cuarenta", 40, false, 0, 0},
        {"con clones", 13, true, 0, 0},
        {"en submodelos", 20, false, 9, 0},
        {"submodelos cortos con clones", 12, true, 3, 0},
        {"todo en submodelos", 6, true, 6, 0},
        {"conexiones vacias", 11, false, 0, 10},
        {"todo junto", 40, true, 17, 12},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Que);
        TOrdenPrueba o;
        std::vector<TElemento*> eslabones(static_cast<size_t>(c.Largo));
        std::vector<TElemento*> clones(eslabones.size());
        TSubmodeloPrueba* sub = nullptr;
        TSubmodeloPrueba* interno = nullptr;
        // Counts down so that the last link is listed first, in int because an unsigned k would
        // never fall below 0. With 40 links and EnSubmodelo 17, links 39 to 17 go to the model's
        // list, 16 to 8 to SUB and 7 to 0 to INTERNO.
        for (int k = c.Largo - 1; k >= 0; --k) {
            TListaElementosDinamico* lista = o.m.FProyecto.FElementos.get();
            if (k < c.EnSubmodelo) {
                if (sub == nullptr)
                    sub = o.m.Nuevo<TSubmodeloPrueba>("SUB");
                lista = sub->FInterna.get();
                if (k < c.EnSubmodelo / 2) {
                    if (interno == nullptr) {
                        auto i = std::make_unique<TSubmodeloPrueba>("INTERNO");
                        interno = i.get();
                        lista->Add(i.release());
                    }
                    lista = interno->FInterna.get();
                }
            }
            auto e = std::make_unique<TAuxiliarDinamico>("E" + std::to_string(k));
            const auto i = static_cast<size_t>(k);
            eslabones[i] = e.get();
            lista->Add(e.release());
            if (c.Clones) {
                auto clon = std::make_unique<TClonPrueba>(eslabones[i]);
                clones[i] = clon.get();
                lista->Add(clon.release());
            }
        }
        // With Largo 0 this stays empty, and ordering an empty model must still succeed.
        std::vector<std::string> esperado;
        for (size_t k = 0; k < eslabones.size(); ++k) {
            esperado.push_back("E" + std::to_string(k));
            if (k == 0)
                continue;
            for (int v = 0; v < c.Vacias; ++v)
                eslabones[k]->ListaLlegan()->Add(static_cast<TObjeto*>(nullptr));
            // With clones, odd links read the clone of the link before and even ones the link
            // itself, so one chain mixes both. Connecting after the null entries puts the real
            // connection behind them.
            o.m.Conectar(c.Clones && k % 2 == 1 ? clones[k - 1] : eslabones[k - 1], eslabones[k]);
        }
        bool exito = false;
        EXPECT_EQ(o.Orden(exito), esperado);
        EXPECT_TRUE(exito);
    }
}

// An entry is renamed when its name was taken by an earlier entry or inside an earlier submodel.
// Clones and inner names take a name but are not renamed themselves: {"=X", "x"} gives true and
// {"X", "=X"} false, and INTERNO inside S counts only if S comes first.
TEST(UMotorTarvesinoOrden, RenombrariaComparaLosNombresComoLaLista)
{
    // Elements in the order given: "=X" is a clone of an element X outside the order, "S(...)"
    // a submodel holding the names in brackets.
    struct Caso {
        const char* Que;
        std::vector<std::string> Orden;
        bool Renombra;
    };
    // Builds "S(N0,N1,...,N2999)". N3000 is the first number absent from it and n2999 matches the
    // last one present, so a right answer needs the whole inner list.
    std::string muchos = "S(";
    for (int i = 0; i < 3000; ++i)
        muchos += (i ? "," : "") + std::string("N") + std::to_string(i);
    muchos += ")";
    const Caso casos[] = {
        {"a-z en otras mayusculas", {"Nivel", "NIVEL"}, true},
        {"una mayuscula acentuada no es su minuscula", {"\xC1rea", "\xE1rea"}, false},
        {"tampoco la ene", {"A\xD1O", "a\xF1o"}, false},
        {"lo demas se compara sin mayusculas", {"a\xF1o", "A\xF1O"}, true},
        {"un prefijo es otro nombre", {"AB", "ABC", "A"}, false},
        {"un clon tras un elemento de su nombre", {"X", "=X"}, false},
        {"un elemento tras un clon de su nombre", {"=X", "x"}, true},
        {"un nombre dentro de un submodelo", {"S(INTERNO)", "interno"}, true},
        {"dentro de un submodelo, antes que el elemento", {"interno", "S(INTERNO)"}, false},
        {"un submodelo que lleva su propio nombre dentro", {"S(s)"}, false},
        {"miles de nombres internos distintos", {muchos, "N3000"}, false},
        {"miles de nombres internos y uno repetido al final", {muchos, "n2999"}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Que);
        std::vector<std::unique_ptr<TElemento>> elementos;
        std::vector<TElemento*> orden;
        for (const std::string& d : c.Orden) {
            if (d[0] == '=') {
                // One entry makes two objects: elementos keeps the original alive, but only the
                // clone, pushed last, reaches orden.
                elementos.push_back(std::make_unique<TAuxiliarDinamico>(d.substr(1)));
                elementos.push_back(std::make_unique<TClonPrueba>(elementos.back().get()));
            } else if (d.size() > 2 && d[1] == '(') {
                auto sub = std::make_unique<TSubmodeloPrueba>(d.substr(0, 1));
                std::string nombre;
                for (const char ch : d.substr(2)) {
                    if (ch != ',' && ch != ')') {
                        nombre += ch;
                        continue;
                    }
                    sub->FInterna->Add(new TAuxiliarDinamico(nombre));
                    nombre.clear();
                }
                elementos.push_back(std::move(sub));
            } else {
                elementos.push_back(std::make_unique<TAuxiliarDinamico>(d));
            }
            orden.push_back(elementos.back().get());
        }
        EXPECT_EQ(TListaOrdenEvaluacion::Renombraria(orden), c.Renombra);
    }
}
