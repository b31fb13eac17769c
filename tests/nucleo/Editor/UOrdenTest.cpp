#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UOrden.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A project with a level L fed by flow E (from a cloud) and drained by flow S (to a cloud),
/// an auxiliary A, L -> A, and two clones of L each linked to A. One scenario holds items of
/// the auxiliary.
class SacarYReponer : public ::testing::Test {
protected:
    void SetUp() override
    {
        CrearListasDiagrama(D);
        D.SetListaEscenarios(std::make_unique<TListaEscenarios>());
        L = Agregar(CrearElementoDiagrama(TTipoElemento::Nivel, 100, 100, "L"));
        A = Agregar(CrearElementoDiagrama(TTipoElemento::Auxiliar, 300, 100, "A"));
        E = static_cast<TFlujo*>(Agregar(std::make_unique<TFlujo>(20, 120, nullptr, "E")));
        E->SetDestino(L, {100, 120});
        Nivel().InsDestFlow(E);
        S = static_cast<TFlujo*>(Agregar(std::make_unique<TFlujo>(140, 120, L, "S")));
        S->SetDestino(nullptr, {220, 120});
        Nivel().InsOrigFlow(S);
        C1 = Agregar(std::make_unique<TClonDinamico>(L));
        C2 = Agregar(std::make_unique<TClonDinamico>(L));
        LA = Enlazar(L, A);
        C1A = Enlazar(C1, A);
        C2A = Enlazar(C2, A);
        auto esc = std::make_unique<TEscenario>("Base");
        esc->Add(std::make_unique<TItemEsc>(A));
        esc->Add(std::make_unique<TItemEsc>(L));
        esc->Get(1)->SetContenido("7");
        D.ListaEscenarios()->Add(std::move(esc));
    }

    TElemento* Agregar(std::unique_ptr<TElemento> Elemento)
    {
        TElemento* e = Elemento.get();
        D.ListaElementos()->Add(Elemento.release());
        return e;
    }
    TLinea* Enlazar(TElemento* O, TElemento* De)
    {
        auto* l = new TLinea(O, {0, 0});
        l->SetDestino(De);
        D.ListaLinea()->Add(l);
        return l;
    }
    TNivel& Nivel() const { return *static_cast<TNivel*>(L); }
    int Veces(const TColeccion& Lista, const TObjeto* Item) const
    {
        int n = 0;
        for (int i = 0; i < Lista.Count(); ++i)
            n += Lista.Get(i) == Item;
        return n;
    }
    /// The project as it was built: every list, both ends of every link, the flows' ends.
    void ComprobarOriginal() const
    {
        EXPECT_EQ(D.ListaElementos()->Count(), 6);
        EXPECT_EQ(D.ListaLinea()->Count(), 3);
        EXPECT_EQ(A->ListaLlegan()->Count(), 3);
        for (TElemento* o : {L, C1, C2})
            EXPECT_EQ(o->ListaSalen()->Count(), 1);
        EXPECT_EQ(E->Canal().Destino(), L);
        EXPECT_EQ(S->Canal().Origen(), L);
        EXPECT_EQ(Veces(Nivel().FlujosLlegan(), E), 1);
        EXPECT_EQ(Veces(Nivel().FlujosSalen(), S), 1);
        ASSERT_EQ(D.ListaEscenarios()->Get(0)->Count(), 2);
        EXPECT_EQ(D.ListaEscenarios()->Get(0)->Get(1)->Elemento(), L);
        EXPECT_EQ(D.ListaEscenarios()->Get(0)->Get(1)->Contenido(), "7");
    }

    TDatosProyectoTarvesino D;
    TElemento *L = nullptr, *A = nullptr, *C1 = nullptr, *C2 = nullptr;
    TFlujo *E = nullptr, *S = nullptr;
    TLinea *LA = nullptr, *C1A = nullptr, *C2A = nullptr;
};

TEST_F(SacarYReponer, UnNivelSaleConSusClonesYEnlacesEnOrdenYVuelve)
{
    TObjetosSacados sacados;
    SacarElemento(L, D, sacados);
    // Clones from the end of the list, each after its connections; then the level's link.
    const std::vector<TObjeto*> esperado = {C2A, C2, C1A, C1, LA, L};
    ASSERT_EQ(sacados.Objetos.size(), esperado.size());
    for (size_t i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(sacados.Objetos[i].get(), esperado[i]) << i;
    // The flows stay, ending in clouds where the level was; the level keeps them for the undo.
    EXPECT_EQ(D.ListaElementos()->Count(), 3);
    EXPECT_EQ(D.ListaLinea()->Count(), 0);
    EXPECT_EQ(A->ListaLlegan()->Count(), 0);
    EXPECT_EQ(E->Canal().Destino(), nullptr);
    EXPECT_EQ(S->Canal().Origen(), nullptr);
    EXPECT_EQ(E->Canal().PDest, (TPunto{100, 120}));
    EXPECT_EQ(Nivel().FlujosLlegan().Count(), 1);
    ASSERT_EQ(sacados.ItemsEscenario.size(), 1U);
    EXPECT_EQ(D.ListaEscenarios()->Get(0)->Count(), 1);

    // Taken out already (as a clone of L): nothing more happens.
    TObjetosSacados otra;
    SacarElemento(C1, D, otra);
    EXPECT_TRUE(otra.Vacio());

    Reponer(sacados, D);
    EXPECT_TRUE(sacados.Vacio());
    ComprobarOriginal();
}

TEST_F(SacarYReponer, NivelConSuFlujoYEnlaceConSusDosExtremosVuelvenUnaSolaVez)
{
    // Selected together in one delete: the link, both its ends, the level and its own flow.
    TObjetosSacados sacados;
    if (auto l = SacarLinea(LA, D))
        sacados.Objetos.push_back(std::move(l));
    for (TElemento* e : std::vector<TElemento*>{L, S, A, E})
        SacarElemento(e, D, sacados);
    EXPECT_EQ(D.ListaElementos()->Count(), 0);
    EXPECT_EQ(D.ListaLinea()->Count(), 0);
    EXPECT_EQ(D.ListaEscenarios()->Get(0)->Count(), 1);
    Reponer(sacados, D);
    ComprobarOriginal();
    EXPECT_EQ(Veces(*A->ListaLlegan(), LA), 1);
    EXPECT_EQ(Veces(*L->ListaSalen(), LA), 1);
}

TEST_F(SacarYReponer, UnRetardoMaterialSaleConSuFlujoDeSalidaYVuelveUnido)
{
    auto* rm = static_cast<TRetardoMaterial*>(
        Agregar(CrearElementoDiagrama(TTipoElemento::RetardoMaterial, 400, 100, "RM")));
    TElemento* salida = Agregar(std::make_unique<TFlujoSalidaRM>(440, 120, rm, "RMS"));
    ASSERT_EQ(rm->FlujoSalida(), salida);
    const int antes = D.ListaElementos()->Count();

    TObjetosSacados sacados;
    SacarElemento(rm, D, sacados);
    // The flow is nobody's without its delay: it leaves first and comes back with it.
    ASSERT_EQ(sacados.Objetos.size(), 2U);
    EXPECT_EQ(sacados.Objetos[0].get(), salida);
    EXPECT_EQ(sacados.Objetos[1].get(), rm);
    EXPECT_EQ(D.ListaElementos()->Count(), antes - 2);

    Reponer(sacados, D);
    EXPECT_EQ(D.ListaElementos()->Count(), antes);
    EXPECT_GE(D.ListaElementos()->IndexOf(salida), 0);
    EXPECT_EQ(rm->FlujoSalida(), salida);
    EXPECT_EQ(Veces(rm->FlujosSalen(), salida), 1);
}

TEST_F(SacarYReponer, FueraDeLaListaNadaCambiaYNadaSeGuarda)
{
    auto suelta = std::make_unique<TLinea>(L, TPunto{0, 0});
    suelta->SetDestino(A);
    EXPECT_EQ(SacarLinea(suelta.get(), D), nullptr);
    auto libre = CrearElementoDiagrama(TTipoElemento::Auxiliar, 0, 0, "Libre");
    TObjetosSacados sacados;
    SacarElemento(libre.get(), D, sacados);
    EXPECT_TRUE(sacados.Vacio());
    ComprobarOriginal();

    // A scenario deleted while its items were out is skipped, the rest comes back.
    SacarElemento(L, D, sacados);
    (void)D.ListaEscenarios()->Delete(0);
    Reponer(sacados, D);
    EXPECT_EQ(D.ListaElementos()->Count(), 6);
    EXPECT_EQ(A->ListaLlegan()->Count(), 3);
    EXPECT_EQ(E->Canal().Destino(), L);
}

TEST(ListaOrdenes, PoseeSusOrdenesYLasEntrega)
{
    struct TOrdenContada : TOrdenGrafica, IOrdenDeshacer {
        explicit TOrdenContada(int& Vivas) : FVivas(Vivas) { ++FVivas; }
        ~TOrdenContada() override { --FVivas; }
        void DeshacerOrden() override { SetEjecutada(false); }
        int& FVivas;
    };
    int vivas = 0;
    {
        TListaOrdenes lista;
        for (int i = 0; i < 3; ++i)
            lista.Add(std::make_unique<TOrdenContada>(vivas));
        lista.Get(0)->EjecutarOrden();
        EXPECT_TRUE(lista.Get(0)->Ejecutada());
        ASSERT_NE(ComoDeshacer(lista.Get(0)), nullptr);
        ComoDeshacer(lista.Get(0))->DeshacerOrden();
        EXPECT_FALSE(lista.Get(0)->Ejecutada());
        EXPECT_EQ(ComoDeshacer(nullptr), nullptr);
        auto sacada = lista.Extraer(1);
        EXPECT_EQ(lista.Count(), 2);
        EXPECT_EQ(vivas, 3);
        lista.EliminarTodasLasOrdenes();
        EXPECT_EQ(vivas, 1);
        lista.Add(std::move(sacada));
    }
    EXPECT_EQ(vivas, 0);
}

} // namespace
