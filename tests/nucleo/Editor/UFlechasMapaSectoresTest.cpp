#include "Comunes/UDatosProyectoTarvesino.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/ULineaSect.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UFlechasMapaSectores.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

const TPropiedadesSector kRedondo = {TEstiloPluma::psSolid, TDrawingTool::dtRectangle, 0, 1,
                                     false};

/// Three sectors: S0 top left, S1 top right, S2 bottom right. P (in S0) -> A (in S1); a flow
/// leaves the level L in S1 and ends in a cloud in S2; a clone of A sits in S2 and is linked
/// to Q in S0, which counts as a link from S1, where A is.
class MapaTres : public ::testing::Test {
protected:
    void SetUp() override
    {
        CrearListasDiagrama(D);
        Sector(0, 0, 250, 250, "S0");
        Sector(300, 0, 550, 250, "S1");
        Sector(300, 300, 550, 550, "S2");
        TElemento* p = Agregar(CrearElementoDiagrama(TTipoElemento::Parametro, 50, 50, "P"));
        TElemento* q = Agregar(CrearElementoDiagrama(TTipoElemento::Auxiliar, 50, 150, "Q"));
        A = Agregar(CrearElementoDiagrama(TTipoElemento::Auxiliar, 350, 50, "A"));
        TElemento* l = Agregar(CrearElementoDiagrama(TTipoElemento::Nivel, 450, 120, "L"));
        auto* f = static_cast<TFlujo*>(Agregar(std::make_unique<TFlujo>(470, 150, l, "F")));
        static_cast<TNivel*>(l)->InsOrigFlow(f);
        f->SetDestino(nullptr, {470, 450});
        f->ArregloVisual();
        C = Agregar(std::make_unique<TClon>(350, 400, A));
        Enlazar(p, A);
        Enlazar(C, q);
    }

    void Sector(int32_t L, int32_t T, int32_t R, int32_t B, const std::string& Nombre)
    {
        auto s = std::make_unique<TSector>(L, T, Nombre, kRedondo);
        s->SetMovePtSector({R, B});
        Sectores().TColeccion::Add(s.release());
    }
    TElemento* Agregar(std::unique_ptr<TElemento> E)
    {
        TElemento* e = E.get();
        D.ListaElementos()->Add(E.release());
        return e;
    }
    void Enlazar(TElemento* O, TElemento* De)
    {
        auto* l = new TLinea(O, {0, 0});
        l->SetDestino(De);
        D.ListaLinea()->Add(l);
    }
    TListaSector& Sectores() { return static_cast<TListaSector&>(*D.ListaSector()); }
    std::set<std::pair<int, int>> Pares(const std::vector<std::unique_ptr<TLineaSect>>& Lineas,
                                        const TListaSector& Copias)
    {
        std::set<std::pair<int, int>> r;
        for (const auto& l : Lineas)
            r.insert({Copias.IndexOf(l->SectOrigen()), Copias.IndexOf(l->SectDestino())});
        return r;
    }

    TDatosProyectoTarvesino D;
    TElemento* A = nullptr;
    TElemento* C = nullptr;
};

}  // namespace

TEST_F(MapaTres, FlechasDeEnlacesFlujosYClones)
{
    TListaSector copias;
    CopiarSectores(Sectores(), copias);
    ASSERT_EQ(copias.Count(), 3);
    const auto lineas = CalcularLineasSectores(Sectores(), *D.ListaElementos(), copias, 1);
    // S0 -> S1 by the link, S1 -> S2 by the flow, S1 -> S0 by the clone's link (not S2 -> S0).
    EXPECT_EQ(Pares(lineas, copias),
              (std::set<std::pair<int, int>>{{0, 1}, {1, 2}, {1, 0}}));
    EXPECT_EQ(lineas.size(), 3u);

    // Each arrow leaves its first box and ends on the second one's outline.
    for (const auto& l : lineas) {
        const TRectangulo o = static_cast<TSector*>(l->SectOrigen())->VariablesGraficas().Rct;
        const TRectangulo d = static_cast<TSector*>(l->SectDestino())->VariablesGraficas().Rct;
        const TPunto a = l->PtOrigen(), b = l->PtDestino();
        EXPECT_TRUE(a.X >= o.Left - 1 && a.X <= o.Right + 1 && a.Y >= o.Top - 1 && a.Y <= o.Bottom + 1);
        EXPECT_TRUE(b.X == d.Left || b.X == d.Right || b.X == d.Left - 1 || b.X == d.Right + 1 ||
                    b.Y == d.Top || b.Y == d.Bottom || b.Y == d.Top - 1 || b.Y == d.Bottom + 1)
            << b.X << "," << b.Y;
    }
    // At zoom 2 every point is twice as far.
    const auto dobles = CalcularLineasSectores(Sectores(), *D.ListaElementos(), copias, 2);
    ASSERT_EQ(dobles.size(), lineas.size());
    for (size_t i = 0; i < lineas.size(); ++i) {
        EXPECT_EQ(dobles[i]->PtDestino(),
                  (TPunto{2 * lineas[i]->PtDestino().X, 2 * lineas[i]->PtDestino().Y}));
        EXPECT_EQ(dobles[i]->PFlDest[1],
                  (TPunto{2 * lineas[i]->PFlDest[1].X, 2 * lineas[i]->PFlDest[1].Y}));
    }

    // Copies missing at a position give no arrow there.
    copias.Delete(2);
    EXPECT_EQ(Pares(CalcularLineasSectores(Sectores(), *D.ListaElementos(), copias, 1), copias),
              (std::set<std::pair<int, int>>{{0, 1}, {1, 0}}));
}

TEST_F(MapaTres, LasCajasMovidasVuelvenALosSectores)
{
    TListaSector copias;
    CopiarSectores(Sectores(), copias);
    EXPECT_EQ(copias.Sector(1)->Identificador(), "S1");
    EXPECT_FALSE(EscribirCajasSectores(copias, Sectores()));
    EXPECT_FALSE(Sectores().Sector(1)->SeCambioAreaDescripcion);

    copias.Sector(1)->GetVariablesGraficas().Rct = {600, 10, 800, 120};
    EXPECT_TRUE(EscribirCajasSectores(copias, Sectores()));
    const TSector& s = *Sectores().Sector(1);
    EXPECT_TRUE(s.SeCambioAreaDescripcion);
    EXPECT_EQ(s.RectDescripcion, (TRectangulo{600, 10, 800, 120}));
    EXPECT_EQ(s.VariablesGraficas().Rct, (TRectangulo{300, 0, 550, 250}));  // the diagram keeps it

    // The next copies show the box where it was left; the arrows still follow the diagram.
    CopiarSectores(Sectores(), copias);
    EXPECT_EQ(copias.Sector(1)->VariablesGraficas().Rct, (TRectangulo{600, 10, 800, 120}));
    EXPECT_EQ(CalcularLineasSectores(Sectores(), *D.ListaElementos(), copias, 1).size(), 3u);

    // A list that lost a sector meanwhile: only common positions are written.
    copias.Sector(2)->GetVariablesGraficas().Rct = {0, 600, 100, 700};
    Sectores().Delete(2);
    EscribirCajasSectores(copias, Sectores());
    EXPECT_FALSE(Sectores().Sector(0)->SeCambioAreaDescripcion);
    EXPECT_EQ(Sectores().Sector(1)->RectDescripcion, (TRectangulo{600, 10, 800, 120}));
}

TEST_F(MapaTres, ExtensionDelMapa)
{
    TListaSector vacia;
    EXPECT_EQ(ExtensionMapa(vacia), (TRectangulo{0, 0, 0, 0}));
    // Each rectangle read as left, top, width and height.
    EXPECT_EQ(ExtensionMapa(Sectores()).Right, 850);
    EXPECT_EQ(ExtensionMapa(Sectores()).Bottom, 850);
}
