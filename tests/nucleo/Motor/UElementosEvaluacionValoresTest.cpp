// Where the values a run plan reads live: one block per prepared manager, laid out in list
// order, outliving no element and followed by the plan whenever values move.
#include "Motor/UElementosEvaluacionValores.h"

#include "Comunes/UUtilidades.h"
#include "Motor/UManejadorEvaluacion.h"
#include "Motor/UPlanEvaluacion.h"
#include "nucleo/Motor/ApoyoEvaluacion.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

bool EnBloque(const TBloqueValores& Bloque, const TValoresEvaluacion& V)
{
    return !V.empty() && Bloque.Contiene(V.data()) && Bloque.Contiene(&V.back());
}

// Levels, a vector level, a table, a previous value and plain equations, in evaluation order.
struct TModeloValores {
    TModeloValores()
    {
        m.Elemento<TParametroDinamico>("TASA", "0.05");
        auto* pesos = m.Elemento<TParametroDinamico>("PESOS", "[1, 2, 3]", 3);
        auto* n0 = m.Elemento<TNivelDinamico>("N0", "1000");
        auto* n1 = m.Elemento<TNivelDinamico>("N1", "0");
        auto* v = m.Elemento<TNivelDinamico>("V", "PESOS*10", 3);
        m.Conectar(pesos, v);
        auto* a0 = m.Elemento("A0", "N0*TASA");
        m.Conectar(n0, a0);
        auto* a1 = m.Elemento("A1", "N1*TASA+A0/2");
        m.Conectar(n1, a1);
        m.Conectar(a0, a1);
        for (TElemento* e : std::initializer_list<TElemento*>{a0, a1})
            m.Conectar(m.FProyecto.FElementos->ElementoConNombre("TASA"), e);
        auto* tabla = m.Elemento<TMultiplicadorDinamico>("M", "INTLINEAL(2,0,25,0,5,10,20,40)");
        m.Conectar(a0, tabla);
        auto* previo = m.Elemento<TValorAnteriorDinamico>("P", "1");
        m.Conectar(a1, previo);
        auto* f0 = m.Flujo("F0", "A0", n0, n1);
        m.Conectar(a0, f0);
        auto* f1 = m.Flujo("F1", "A1-P+M/100", n1, nullptr);
        for (TElemento* e : std::initializer_list<TElemento*>{a1, previo, tabla})
            m.Conectar(e, f1);
        auto* fv = m.Flujo("FV", "V*TASA", v, nullptr, 3);
        m.Conectar(v, fv);
        m.Conectar(m.FProyecto.FElementos->ElementoConNombre("TASA"), fv);
        auto* s = m.Elemento("S", "N0+N1+V(2)+M+P");
        for (TElemento* e : std::initializer_list<TElemento*>{n0, n1, v, tabla, previo})
            m.Conectar(e, s);
    }
    bool Preparar(TManejadorEvaluacion& Manejador)
    {
        Manejador.SetVDT(0.5);
        Manejador.SetVInicial(0);
        return Manejador.AgregarElementos(m.FProyecto.FElementos.get(), nullptr);
    }
    TModeloEvaluacion m;
};

// Every value a plan reads in place, in list order.
std::vector<const double*> Direcciones(const TManejadorEvaluacion& Manejador)
{
    std::vector<const double*> r;
    const TListaElementosEvaluacion& lista = Manejador.ListaElementos();
    for (int i = 0; i < lista.Count(); ++i)
        for (int32_t k = 0; k < lista.Get(i)->Dimension(); ++k)
            if (const double* d = lista.Get(i)->DireccionValor(k))
                r.push_back(d);
    return r;
}

size_t Asentables(const TManejadorEvaluacion& Manejador)
{
    size_t r = 0;
    for (int i = 0; i < Manejador.ListaElementos().Count(); ++i)
        r += Manejador.ListaElementos().Get(i)->ValoresAsentables(TElementoEvaluacion::uvPasos);
    return r;
}

} // namespace

// A vector moved into a block keeps its values; one that does not fit stays where it is; one
// that outgrows its room moves to the heap; the block lives as long as a vector draws on it.
TEST(UElementosEvaluacionValores, ElBloqueRepartePorOrdenYViveMientrasSeUse)
{
    TValoresEvaluacion a{1.5, -2.0, 3.25}, b{4.0, 5.0};
    auto bloque = std::make_shared<TBloqueValores>(4);
    AsentarEn(a, bloque);
    ASSERT_TRUE(EnBloque(*bloque, a));
    EXPECT_EQ(a, (TValoresEvaluacion{1.5, -2.0, 3.25}));
    const double* fuera = b.data();
    AsentarEn(b, bloque); // 2 do not fit in the 1 left
    EXPECT_EQ(b.data(), fuera);
    EXPECT_EQ(bloque->Usados(), 3u);

    TValoresEvaluacion c{7.0};
    AsentarEn(c, bloque, 1);
    ASSERT_TRUE(EnBloque(*bloque, c));
    EXPECT_EQ(c.data(), a.data() + 3); // side by side, in the order asked
    c.push_back(8.0);                  // no room left: the heap
    EXPECT_FALSE(bloque->Contiene(c.data()));
    EXPECT_EQ(c, (TValoresEvaluacion{7.0, 8.0}));

    // With reserve, a table's values can be sized later without leaving the block.
    TValoresEvaluacion t;
    auto otro = std::make_shared<TBloqueValores>(3);
    AsentarEn(t, otro, 3);
    t.resize(3, 9.0);
    EXPECT_TRUE(EnBloque(*otro, t));

    const std::weak_ptr<TBloqueValores> vivo = bloque;
    bloque.reset();
    ASSERT_FALSE(vivo.expired()); // a still draws on it
    a.assign({6.0, 6.5});
    EXPECT_EQ(a[1], 6.5);
    a = TValoresEvaluacion{};
    c = TValoresEvaluacion{}; // on the heap, but with the block's allocator
    EXPECT_TRUE(vivo.expired());
}

// Once prepared, the values a plan reads lie in one block in list order; preparing again moves
// them all to a new one.
TEST(UElementosEvaluacionValores, PrepararJuntaLosValoresEnElOrdenDeLaLista)
{
    TModeloValores modelo;
    TManejadorEvaluacion manejador;
    ASSERT_TRUE(modelo.Preparar(manejador));
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        const std::vector<const double*> d = Direcciones(manejador);
        ASSERT_EQ(d.size(), 19u); // every component of every element
        for (size_t i = 1; i < d.size(); ++i)
            EXPECT_TRUE(std::less<const double*>()(d[i - 1], d[i])) << i;
        EXPECT_LT(static_cast<size_t>(d.back() - d.front()), Asentables(manejador));
        if (vez == 0) {
            const double* antes = d.front();
            ASSERT_TRUE(modelo.Preparar(manejador));
            EXPECT_NE(Direcciones(manejador).front(), antes);
        }
    }
}

// Values moved after the plan was built (a new preparation, a dimension grown past the block)
// are where the plan reads and writes next: every step gives, to the bit, what a manager
// without a plan gives.
TEST(UElementosEvaluacionValores, ElPlanSigueALosValoresQueSeMueven)
{
    const struct {
        const char* Nombre;
        std::function<void(TModeloValores&, TManejadorEvaluacion&)> Cambio;
    } casos[] = {
        {"preparado otra vez",
         [](TModeloValores& Modelo, TManejadorEvaluacion& M) { ASSERT_TRUE(Modelo.Preparar(M)); }},
        {"un nivel vector crece",
         [](TModeloValores&, TManejadorEvaluacion& M) {
             TListaElementosEvaluacion& l = M.ListaElementos();
             l.Get(l.IndiceDe("V"))->SetDimension(4);
         }},
        {"una ecuacion crece",
         [](TModeloValores&, TManejadorEvaluacion& M) {
             TListaElementosEvaluacion& l = M.ListaElementos();
             l.Get(l.IndiceDe("FV"))->SetDimension(4);
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        std::vector<uint64_t> puntos[2];
        int planeados = 0;
        for (const bool conPlan : {false, true}) {
            TModeloValores modelo;
            TManejadorEvaluacion manejador;
            manejador.SetUsarPlan(conPlan);
            ASSERT_TRUE(modelo.Preparar(manejador));
            std::string error;
            for (int paso = 0; paso < 12; ++paso) {
                if (paso == 5) {
                    SembrarGeneradorAleatorio(7); // a level grown starts at a drawn value
                    caso.Cambio(modelo, manejador);
                }
                manejador.Avanzar();
                ASSERT_TRUE(manejador.EvaluarTodosElementos(error)) << error << " " << paso;
                const TListaElementosEvaluacion& l = manejador.ListaElementos();
                for (int i = 0; i < l.Count(); ++i)
                    for (int32_t k = 0; k < l.Get(i)->Dimension(); ++k)
                        puntos[conPlan].push_back(std::bit_cast<uint64_t>(l.Get(i)->Valor(k)));
            }
            if (conPlan && manejador.Plan() != nullptr)
                planeados = manejador.Plan()->ElementosPlaneados();
        }
        EXPECT_GE(planeados, 8);
        EXPECT_EQ(puntos[1], puntos[0]);
    }
}
