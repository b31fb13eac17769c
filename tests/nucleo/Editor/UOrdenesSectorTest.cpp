/*
 * Exercises the editor's orders for sectors and flow channels on a small diagram built afresh for
 * each case. The drag tests feed a list of points into an order, while the property tests give the
 * order its new values on construction and execute it directly. Both follow a round trip: run the
 * order, check the result, undo it and expect the earlier values, then execute again with no new
 * input and expect the same result. The drag tests compare states of the diagram and not just the
 * dragged object, so a side effect elsewhere fails them too.
 */
#include "ApoyoOrdenesSector.h"
#include "Comunes/UErrorProgramacion.h"
#include "Editor/UCopiarPegar.h"
#include "Editor/UOrdenesSector.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace apoyo_sector;

namespace {

// Sets phase and position before each execution, as one drag would. Three points give start, move,
// finish; two give start, finish; a single point only starts the drag. Nothing is reset
// afterwards, so a later EjecutarOrden with no setters before it acts as the redo.
template <class TOrd>
void Arrastrar(TOrd& Orden, const std::vector<TPunto>& Puntos)
{
    for (size_t i = 0; i < Puntos.size(); ++i) {
        Orden.SetCuando(i == 0                   ? TCuando::tcIniciando
                        : i + 1 == Puntos.size() ? TCuando::tcFinalizando
                                                 : TCuando::tcMoviendo);
        Orden.SetPosicion(Puntos[i]);
        Orden.EjecutarOrden();
    }
}

} // namespace

TEST(OrdenMoverSector, ElAsaCambiaElTamanoSinBajarDe50YSeDeshaceYRehace)
{
    struct Caso {
        TPunto Hasta, Esquina;
    };
    // The corner stays at least 50 from the origin (10, 10) on each axis separately. For (100, 30)
    // the width of 90 stands, but the height of 20 is raised to 50, which puts the corner at (100,
    // 60).
    const Caso casos[] = {
        {{300, 250}, {300, 250}},
        {{0, 0}, {60, 60}}, // above and left of the top-left corner: 50 by 50
        {{100, 30}, {100, 60}},
    };
    for (const Caso& c : casos) {
        TDiagramaPrueba d;
        const auto antes = Estado(d.D);
        TOrdenMoverSector orden;
        orden.SetObjeto(d.S);
        Arrastrar(orden, {{210, 160}, {250, 200}, c.Hasta});
        EXPECT_EQ(d.S->MovePtSector(), c.Esquina) << Punto(c.Hasta);
        EXPECT_EQ(d.S->OrigenSector(), (TPunto{10, 10}));
        const auto despues = Estado(d.D);
        orden.DeshacerOrden();
        EXPECT_EQ(Estado(d.D), antes);
        // The redo gets no phase or point, so it must reach the same state from what the order
        // kept.
        orden.EjecutarOrden();
        EXPECT_EQ(Estado(d.D), despues);
    }
    // Anything but a sector is left alone.
    TDiagramaPrueba d;
    const auto antes = Estado(d.D);
    TOrdenMoverSector otra;
    // The drag must be ignored without an exception, and undoing an order that was never executed
    // must change nothing either.
    otra.SetObjeto(d.N1);
    Arrastrar(otra, {{100, 100}, {300, 300}});
    otra.DeshacerOrden();
    EXPECT_FALSE(otra.Ejecutada());
    EXPECT_EQ(Estado(d.D), antes);
}

TEST(OrdenMoverNube, CadaExtremoSeUneSoloADondePuedeYVuelveAlDeshacer)
{
    // Cases pick their flow by this tag because the flow pointers exist only once the loop has
    // built that case's diagram.
    enum Flujo { kF, kRMS, kG };
    struct Caso {
        const char* Nombre;
        Flujo Cual;
        TCuadroEnNube Donde;
        const char* Sobre; // element dropped on, "" for free space
        const char* Unido; // what the end holds afterwards, "-" for none
    };
    const Caso casos[] = {
        {"destination on a level", kF, TCuadroEnNube::cnDestino, "N3", "N3"},
        {"destination on a parameter", kF, TCuadroEnNube::cnDestino, "P", "-"},
        {"destination on free space", kF, TCuadroEnNube::cnDestino, "", "-"},
        {"destination on another flow's delay", kF, TCuadroEnNube::cnDestino, "RM", "RM"},
        {"destination on its own delay", kRMS, TCuadroEnNube::cnDestino, "RM", "-"},
        {"origin on a level", kF, TCuadroEnNube::cnOrigen, "N3", "N3"},
        {"origin on a delay", kF, TCuadroEnNube::cnOrigen, "RM", "-"},
        // Undo puts the end back on the delay it was attached to.
        {"delay's inflow to free space", kG, TCuadroEnNube::cnDestino, "", "-"},
        {"delay's output flow off its delay", kRMS, TCuadroEnNube::cnOrigen, "", "-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDiagramaPrueba d;
        TFlujo* flujo = c.Cual == kF ? d.F : c.Cual == kRMS ? d.RMS : d.G;
        TNube& nube = flujo->Canal();
        const bool origen = c.Donde == TCuadroEnNube::cnOrigen;
        // The drag has to begin on the point where the chosen end now lies. It finishes at (700,
        // 700) unless the case names an element to drop on.
        const TPunto desde = origen ? nube.POrig : nube.PDest;
        TPunto hasta{700, 700};
        if (*c.Sobre)
            hasta = TDiagramaPrueba::Centro(d.D.ListaElementos()->ElementoConNombre(c.Sobre));
        const auto antes = Estado(d.D);

        TOrdenMoverNube orden;
        orden.SetObjeto(&nube);
        orden.SetDonde(c.Donde);
        orden.SetListaElementos(static_cast<TListaElementos*>(d.D.ListaElementos()));
        Arrastrar(orden, {desde, {650, 650}, hasta});
        TElemento* extremo = origen ? nube.Origen() : nube.Destino();
        EXPECT_EQ(NombreDe(extremo), c.Unido);
        // Joining is two-sided: the level must also list the flow, as outgoing for an origin and
        // incoming for a destination. The cast gives null for a free end, which has no list to
        // search.
        if (auto* nivel = dynamic_cast<TNivelDinamico*>(extremo)) {
            const TColeccion& lista = origen ? nivel->FlujosSalen() : nivel->FlujosLlegan();
            EXPECT_GE(lista.IndexOf(flujo), 0);
        }
        const auto despues = Estado(d.D);

        orden.DeshacerOrden();
        EXPECT_EQ(Estado(d.D), antes);
        orden.EjecutarOrden();
        EXPECT_EQ(Estado(d.D), despues);
    }
}

TEST(OrdenMoverNube, UnaNubeLlevadaAlBordeQuedaEnteraEnElLienzo)
{
    struct Caso {
        const char* Nombre;
        TCuadroEnNube Donde;
        TPunto Hasta;
    };
    const Caso casos[] = {
        {"origin of the delay's inflow to the left edge", TCuadroEnNube::cnOrigen, {8, 465}},
        {"origin of the delay's inflow to the corner", TCuadroEnNube::cnOrigen, {1, 1}},
        {"destination of the delay's inflow, freed at the top", TCuadroEnNube::cnDestino, {300, 2}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDiagramaPrueba d;
        TNube& nube = d.G->Canal();
        const bool origen = c.Donde == TCuadroEnNube::cnOrigen;
        const auto antes = Estado(d.D);
        TOrdenMoverNube orden;
        orden.SetObjeto(&nube);
        orden.SetDonde(c.Donde);
        orden.SetListaElementos(static_cast<TListaElementos*>(d.D.ListaElementos()));
        Arrastrar(orden, {origen ? nube.POrig : nube.PDest, {200, 200}, c.Hasta});
        for (const auto& [r, unido] :
             {std::pair{&nube.FROrig, nube.Origen()}, std::pair{&nube.FRDest, nube.Destino()}}) {
            // An end joined to an element has no cloud to keep inside, so just the free ends are
            // held to the margin of 5.
            if (!unido) {
                EXPECT_TRUE(r->Left >= 5 && r->Top >= 5) << r->Left << "," << r->Top;
            }
        }
        // The end is no further in than its cloud needs.
        const TPunto fin = origen ? nube.POrig : nube.PDest;
        // The distance is the sum of both axes. Dropped at (1, 1), an end resting at (32, 32) is
        // 31 + 31 = 62 away and still passes; (33, 32) would not.
        EXPECT_LE(std::abs(fin.X - c.Hasta.X) + std::abs(fin.Y - c.Hasta.Y), 2 * 31);
        const auto despues = Estado(d.D);
        orden.DeshacerOrden();
        EXPECT_EQ(Estado(d.D), antes);
        orden.EjecutarOrden();
        EXPECT_EQ(Estado(d.D), despues);
    }
}

TEST(OrdenPropiedadesFlujo, SentidoYOrientacionSeCambianYVuelven)
{
    TDiagramaPrueba d;
    // A bent pipe between clouds, whose valve keeps the orientation it is given.
    TFlujo* k = d.Flujo(500, 500, nullptr, "K", nullptr, {700, 650});
    k->GetVariablesGraficas().PorDefecto = false;
    k->SetFlujoHor(true);
    k->SetEspejo(false);
    k->ArregloVisual();
    // Copied by value after the layout is settled, so the later comparisons are not made against
    // the live rectangle.
    const TRectangulo valvula = k->GetVariablesGraficas().Rct;

    // The first flag is the opposite of Espejo: passing false turns the mirror on. The order reads
    // the flow's former values on construction, before anything is executed.
    TOrdenPropiedadesFlujo orden(k, false, false);
    EXPECT_TRUE(orden.AntNormal());
    EXPECT_TRUE(orden.AntHorizontal());
    orden.EjecutarOrden();
    EXPECT_TRUE(k->Espejo());
    EXPECT_FALSE(k->FlujoHor());
    const TRectangulo movida = k->GetVariablesGraficas().Rct;
    EXPECT_FALSE(movida == valvula);
    orden.DeshacerOrden();
    EXPECT_FALSE(k->Espejo());
    EXPECT_TRUE(k->FlujoHor());
    EXPECT_TRUE(k->GetVariablesGraficas().Rct == valvula);
    orden.EjecutarOrden();
    EXPECT_TRUE(k->Espejo());
    EXPECT_TRUE(k->GetVariablesGraficas().Rct == movida);

    // Construction itself must throw on a null flow; reaching ADD_FAILURE means it did not. The
    // text is compared exactly, including the lower-case "programacion", which differs from the
    // sector order's message.
    try {
        TOrdenPropiedadesFlujo nula(nullptr, true, true);
        ADD_FAILURE();
    } catch (const TErrorProgramacion& e) {
        EXPECT_STREQ(e.what(), "Error programacion: Flujo no puede ser nil");
    }
}

TEST(OrdenPropiedadesSector, LaDescripcionCambiaYVuelve)
{
    TDiagramaPrueba d;
    // Gives undo a description of its own to return to, distinct from whatever a new sector starts
    // with.
    d.S->SetDescripcion("antes");
    TOrdenPropiedadesSector orden(d.S, "Zona de cultivo");
    orden.EjecutarOrden();
    EXPECT_EQ(d.S->Descripcion(), "Zona de cultivo");
    orden.DeshacerOrden();
    EXPECT_EQ(d.S->Descripcion(), "antes");
    orden.EjecutarOrden();
    EXPECT_EQ(d.S->Descripcion(), "Zona de cultivo");
    try {
        TOrdenPropiedadesSector nula(nullptr, "x");
        ADD_FAILURE();
    } catch (const TErrorProgramacion& e) {
        EXPECT_STREQ(e.what(), "Error Programacion: Sector no puede ser nil");
    }
}
