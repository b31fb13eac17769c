/*
 * Drives the three drag orders (link, flow and sector) through the phases of a mouse drag and
 * checks what enters the diagram, what is refused and with which message. Arrastrar plays the
 * phases against one order object; the tests then undo and redo that same object and compare
 * F.Foto(), a text picture of the project, before and after. In that picture a flow reads
 * origin>destination, with "-" for a cloud. The refusal tests also read the message texts gathered
 * in FMensajes, and the flow test compares simulation results. The last test calls ValidarConexion
 * directly, without a drag.
 */
#include "ApoyoOrdenes.h"

#include "Comunes/UErrorProgramacion.h"
#include "Editor/UOrdenesArrastre.h"
#include "Editor/UOrdenesEdicion.h"
#include "Editor/UReglasConexion.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <gtest/gtest.h>

namespace {

/// A level P fed by nothing yet, a parameter K and an auxiliary A.
class OrdenesArrastre : public ::testing::Test {
protected:
    // The three elements stand well apart, so a drag aimed at the centre of one has no other under
    // the pointer.
    void SetUp() override
    {
        P = F.Elemento(TTipoElemento::Nivel, "P", 300, 100, "100");
        K = F.Elemento(TTipoElemento::Parametro, "K", 100, 300, "5");
        A = F.Elemento(TTipoElemento::Auxiliar, "A", 300, 300, "2");
    }

    /// Runs the three phases of a drag through Orden as the controller does.
    template <class TOrdenT, class TPreparar>
    void Arrastrar(TOrdenT& Orden, TPunto Desde, TPunto Hasta, TPreparar Preparar)
    {
        // From (100, 300) to (300, 300) the order sees a press at 100, moves at 200 and 300, and a
        // release at 300. The last move and the release share their point, as with a mouse that
        // stops before the button goes up.
        const std::pair<TEstadoArrastre, TPunto> pasos[] = {
            {TEstadoArrastre::eaCreacion, Desde},
            {TEstadoArrastre::eaArrastre, {(Desde.X + Hasta.X) / 2, (Desde.Y + Hasta.Y) / 2}},
            {TEstadoArrastre::eaArrastre, Hasta},
            {TEstadoArrastre::eaDestruccion, Hasta}};
        for (const auto& [estado, punto] : pasos) {
            // The common properties are set afresh before each phase. Preparar comes after them
            // and before the run, so an order has its own needs, such as the element factory, in
            // each phase, the first included.
            Orden.SetX(punto.X);
            Orden.SetY(punto.Y);
            Orden.SetDatosProyecto(F.Datos.get());
            Orden.SetEstadoArrastre(estado);
            Preparar(Orden);
            Orden.EjecutarOrden();
        }
    }
    void ArrastrarLinea(TOrdenArrastrarLinea& Orden, TPunto Desde, TPunto Hasta,
                        bool SiEncimaCree = true)
    {
        Arrastrar(Orden, Desde, Hasta,
                  [SiEncimaCree](TOrdenArrastrarLinea& o) { o.SetSiEncimaCree(SiEncimaCree); });
    }

    TMensajesPrueba FMensajes;
    TProyectoOrdenes F;
    TElemento *P = nullptr, *K = nullptr, *A = nullptr;
};

TEST_F(OrdenesArrastre, LaLineaArrastradaSigueAlPunteroSegunLoQueTieneDebajo)
{
    struct Caso {
        const char* Nombre;
        TElemento* Debajo;
        TPunto Punto;
        TElemento* Destino;
        bool BordeOrigen, BordeDestino;
    };
    // K has its corner at (100, 300), so (110, 310) lies on it. Over its own origin the line gets
    // no destination, but its origin end counts as placed on the border; over A it is the other
    // way round.
    const Caso casos[] = {
        {"sobre nada", nullptr, {600, 600}, nullptr, false, false},
        {"sobre su origen", K, {110, 310}, nullptr, true, false},
        {"sobre otro elemento", A, {310, 310}, A, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TLinea linea(K, {100, 300});
        // Both flags start as true so that the last check of the loop proves SeguirPuntero cleared
        // them.
        linea.SetTanOrgCalc(true);
        linea.SetTanDestCalc(true);
        SeguirPuntero(linea, c.Debajo, c.Punto.X, c.Punto.Y);
        EXPECT_EQ(linea.Destino(), c.Destino);
        EXPECT_EQ(linea.YaBOrg, c.BordeOrigen);
        EXPECT_EQ(linea.YaBDest, c.BordeDestino);
        EXPECT_FALSE(linea.TanOrgCalc || linea.TanDestCalc); // the curve is worked out again
    }
}

TEST_F(OrdenesArrastre, UnEnlaceEntraSoloSiLasReglasLoAceptan)
{
    // A table function that has its one input already.
    TElemento* M = F.Elemento(TTipoElemento::Multiplicador, "M", 500, 300, "");
    // This link uses up the input of M, which is why A -> M below is refused with 1019.
    F.Enlace(K, M);
    const TPunto vacio{700, 500};
    struct TCaso {
        const char* Nombre;
        TPunto Desde, Hasta;
        bool SiEncimaCree;
        int Codigo; // 0 enters the diagram, -1 refused silently
    };
    // The silent refusals are drags that do not amount to a link, or a caller that did not ask for
    // one. Those with a positive code join two elements in a way the connection rules forbid, and
    // the user is told why.
    const TCaso casos[] = {
        {"K -> A", TProyectoOrdenes::Centro(K), TProyectoOrdenes::Centro(A), true, 0},
        {"from empty space", vacio, TProyectoOrdenes::Centro(A), true, -1},
        {"onto empty space", TProyectoOrdenes::Centro(K), vacio, true, -1},
        {"onto its own origin", TProyectoOrdenes::Centro(K), TProyectoOrdenes::Centro(K), true, -1},
        {"without SiEncimaCree", TProyectoOrdenes::Centro(K), TProyectoOrdenes::Centro(A), false,
         -1},
        {"A -> K", TProyectoOrdenes::Centro(A), TProyectoOrdenes::Centro(K), true, 1018},
        {"A -> M", TProyectoOrdenes::Centro(A), TProyectoOrdenes::Centro(M), true, 1019},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        // The messages pile up across cases; without this the count of one below would fail at the
        // second refusal.
        FMensajes.Textos.clear();
        const std::string antes = F.Foto();
        TOrdenArrastrarLinea orden;
        ArrastrarLinea(orden, c.Desde, c.Hasta, c.SiEncimaCree);
        if (c.Codigo == 0) {
            ASSERT_NE(orden.Linea(), nullptr);
            EXPECT_TRUE(orden.Ejecutada());
            EXPECT_EQ(orden.Linea()->Origen(), K);
            EXPECT_EQ(orden.Linea()->Destino(), A);
            EXPECT_NE(F.Foto(), antes);
            // Undone here so that the comparison with antes holds for accepted and refused links
            // alike, and the next case starts from the same diagram.
            orden.DeshacerOrden();
        } else {
            // Nothing entered the diagram, and nothing is handed back to be read.
            EXPECT_EQ(orden.Linea(), nullptr);
            EXPECT_FALSE(orden.Ejecutada());
        }
        EXPECT_EQ(F.Foto(), antes);
        if (c.Codigo > 0) {
            ASSERT_EQ(FMensajes.Textos.size(), 1U);
            // These two refusals add nothing after the line break; 1021 in the next test goes on
            // with the names of both ends.
            EXPECT_EQ(FMensajes.Textos[0], TextoMensaje(c.Codigo) + "\r\n");
        } else {
            EXPECT_TRUE(FMensajes.Textos.empty());
        }
    }
}

TEST_F(OrdenesArrastre, DeshacerYRehacerUnEnlaceDevuelvenElMismoObjeto)
{
    const std::string antes = F.Foto();
    TOrdenArrastrarLinea orden;
    ArrastrarLinea(orden, TProyectoOrdenes::Centro(K), TProyectoOrdenes::Centro(A));
    TLinea* linea = orden.Linea();
    ASSERT_NE(linea, nullptr);
    const std::string despues = F.Foto();
    EXPECT_NE(despues.find("K>A(11)"), std::string::npos) << despues;

    orden.DeshacerOrden();
    EXPECT_EQ(F.Foto(), antes);
    // The line is known in three places: the project's list and the lists of its two ends. The
    // undo has to clear all three, or an element would keep pointing to a link outside the
    // diagram.
    EXPECT_EQ(K->ListaSalen()->IndexOf(linea), -1);
    EXPECT_EQ(A->ListaLlegan()->IndexOf(linea), -1);

    // The order still holds the release phase and point of the drag. Running it again must put the
    // same line back, not begin another drag.
    orden.EjecutarOrden();
    EXPECT_EQ(F.Foto(), despues);
    EXPECT_EQ(orden.Linea(), linea);
    // A redo appends, so the line is the last of the project's list.
    EXPECT_EQ(F.Datos->ListaLinea()->IndexOf(linea), F.Datos->ListaLinea()->Count() - 1);

    // A second link K -> A is the same relation.
    TOrdenArrastrarLinea otra;
    // The first link is in the diagram again after the redo, so the same drag is now a duplicate:
    // refused with one message that names both ends, and the picture stays as it was.
    ArrastrarLinea(otra, TProyectoOrdenes::Centro(K), TProyectoOrdenes::Centro(A));
    EXPECT_EQ(otra.Linea(), nullptr);
    ASSERT_EQ(FMensajes.Textos.size(), 1U);
    EXPECT_EQ(FMensajes.Textos[0], TextoMensaje(1021) + "\r\nEntre K -> A");
    EXPECT_EQ(F.Foto(), despues);
}

TEST_F(OrdenesArrastre, UnFlujoArrastradoSimulaComoUnoHechoDirectamente)
{
    // The reference is a second project with the flow built by hand: 100 plus 5 a step gives 100,
    // 105, 110, 115, 120. The dragged flow must give the same run.
    TProyectoOrdenes directo;
    TElemento* p = directo.Elemento(TTipoElemento::Nivel, "P", 300, 100, "100");
    directo.Flujo("Flujo_1", nullptr, p, 150, 310, 115, "5");
    const auto esperado = Simular(*directo.Datos, {"P"});
    ASSERT_EQ(esperado.at("P"), (std::vector<double>{100, 105, 110, 115, 120}));

    const std::string antes = F.Foto();
    // With no flow the level stays at 100 for the five values, which is what the undo has to bring
    // back.
    const auto quieto = Simular(*F.Datos, {"P"});
    ASSERT_EQ(quieto.at("P"), (std::vector<double>(5, 100)));
    TOrdenArrastrarFlujo orden;
    Arrastrar(orden, {150, 115}, TProyectoOrdenes::Centro(P),
              [this](TOrdenArrastrarFlujo& o) { o.SetCreadorElementos(&F.Creador); });
    ASSERT_TRUE(orden.Ejecutada());
    TFlujo* flujo = orden.Flujo();
    ASSERT_NE(flujo, nullptr);
    // The drag leaves the definition to the user. It is set on the flow itself, so it survives
    // undo and redo only because the order gives back the same object.
    flujo->SetDefinicion("5");
    const std::string despues = F.Foto();
    EXPECT_NE(despues.find("Flujo_1: ->P"), std::string::npos) << despues;
    EXPECT_NE(despues.find("P in Flujo_1 out"), std::string::npos) << despues;
    EXPECT_EQ(Simular(*F.Datos, {"P"}), esperado);

    orden.DeshacerOrden();
    EXPECT_EQ(F.Foto(), antes);
    EXPECT_EQ(Simular(*F.Datos, {"P"}), quieto);

    orden.EjecutarOrden();
    EXPECT_EQ(orden.Flujo(), flujo);
    EXPECT_EQ(F.Foto(), despues);
    EXPECT_EQ(Simular(*F.Datos, {"P"}), esperado);
    EXPECT_TRUE(FMensajes.Textos.empty());
}

TEST_F(OrdenesArrastre, UnFlujoNaceDeUnNivelYNuncaDeUnRetardoMaterial)
{
    TElemento* rm = F.Elemento(TTipoElemento::RetardoMaterial, "RM", 500, 100, "0");
    struct TCaso {
        TElemento* Desde;
        TElemento* Hasta;
        const char* Esperado;
    };
    // A material delay can receive a flow but not be the origin of a drawn one: pressed on RM, the
    // flow starts from a cloud instead and still reaches P. Released over empty space or over the
    // auxiliary, it ends in a cloud.
    const TCaso casos[] = {
        {P, rm, "Flujo_1: P>RM"},
        {rm, P, "Flujo_1: ->P"},
        {P, nullptr, "Flujo_1: P>-"},
        {P, A, "Flujo_1: P>-"}, // an auxiliary is no end of a flow
    };
    for (const TCaso& c : casos) {
        TOrdenArrastrarFlujo orden;
        const TPunto hasta = c.Hasta ? TProyectoOrdenes::Centro(c.Hasta) : TPunto{700, 500};
        Arrastrar(orden, TProyectoOrdenes::Centro(c.Desde), hasta,
                  [this](TOrdenArrastrarFlujo& o) { o.SetCreadorElementos(&F.Creador); });
        const std::string foto = F.Foto();
        EXPECT_NE(foto.find(c.Esperado), std::string::npos) << foto;
        // Each case expects the name Flujo_1, so the flow of the previous one must be gone.
        orden.DeshacerOrden();
        EXPECT_EQ(F.Foto().find("Flujo_1"), std::string::npos);
    }
}

// A pipe between a cloud and a level runs at the height (or x) where the mouse was pressed, not
// at the level's centre line, and stays straight while that lies inside the level; a redo
// replays the same press and release and must give back the same pipe.
TEST_F(OrdenesArrastre, UnFlujoEntreNubeYNivelConservaLaAlturaDelClic)
{
    const TPunto c = TProyectoOrdenes::Centro(P); // P: 40 x 30 at (300, 100)
    struct TCaso {
        const char* Nombre;
        TPunto Desde, Hasta; // press and release, relative to the level's centre
        TPunto O, D;         // expected ends, relative to the level's centre
        bool Horizontal;
    };
    std::vector<TCaso> casos;
    // The offsets stay inside the level, whose half height is 15 and half width 20; 14 and -14 are
    // close to its edges and 0 is the centre line.
    for (int32_t d : {-14, -5, 0, 5, 14}) {
        casos.push_back(
            {"de una nube a la izquierda", {-150, d}, {0, 0}, {-150, d}, {-20, d}, true});
        // The level stands 100 from the canvas's top: the cloud above it fits there.
        casos.push_back({"de una nube encima", {d, -80}, {0, 0}, {d, -80}, {d, -15}, false});
        // On these sides the pipe starts at 19 and 14, not 20 and 15. The level covers x from 300
        // to 339 and y from 100 to 129 around its centre (320, 115), so the last point inside is
        // one short of the half size.
        casos.push_back({"a una nube a la derecha", {0, d}, {150, d}, {19, d}, {150, d}, true});
        casos.push_back({"a una nube debajo", {d, 0}, {d, 150}, {d, 14}, {d, 150}, false});
    }
    for (const TCaso& k : casos) {
        SCOPED_TRACE(std::string(k.Nombre) + " desde " + std::to_string(k.Desde.X) + "," +
                     std::to_string(k.Desde.Y));
        // Turns an offset from the level's centre into a canvas point: {-150, 5} becomes (170,
        // 120).
        auto mas = [&c](TPunto p) { return TPunto{c.X + p.X, c.Y + p.Y}; };
        TOrdenArrastrarFlujo orden;
        Arrastrar(orden, mas(k.Desde), mas(k.Hasta),
                  [this](TOrdenArrastrarFlujo& o) { o.SetCreadorElementos(&F.Creador); });
        ASSERT_TRUE(orden.Ejecutada());
        // The first pass checks the pipe as dragged, the second after an undo and a redo. Each
        // pass ends with the flow in the diagram, hence the extra undo after the loop.
        for (int vez = 0; vez < 2; ++vez) {
            const TNube& n = orden.Flujo()->Canal();
            EXPECT_EQ(n.Horizontal, k.Horizontal);
            EXPECT_TRUE(n.Recto());
            EXPECT_EQ(n.POrig, mas(k.O));
            EXPECT_EQ(n.PDest, mas(k.D));
            orden.DeshacerOrden();
            orden.EjecutarOrden();
        }
        orden.DeshacerOrden();
    }
}

// A flow drawn by hand near the canvas's top-left corner keeps each of its clouds wholly on the
// canvas (at the element factory's smallest corner, 5, or beyond): the free end moves inward
// just as far as its cloud needs, and the pipe stays straight.
TEST_F(OrdenesArrastre, UnFlujoDibujadoJuntoAlBordeDejaSusNubesEnElLienzo)
{
    struct TCaso {
        const char* Nombre;
        TPunto Desde, Hasta; // press and release
        TPunto O, D;         // expected ends
    };
    // In the first case the press at (10, 10) moves to (35, 20): 25 along the pipe to make room
    // for the cloud, and 10 across it. The other end takes the same 10 across, from (200, 10) to
    // (200, 20), or the pipe would bend. Far from the border nothing moves.
    const TCaso casos[] = {
        {"a la derecha desde la esquina", {10, 10}, {200, 10}, {35, 20}, {200, 20}},
        {"hacia abajo desde la esquina", {10, 10}, {10, 200}, {20, 35}, {20, 200}},
        {"a la izquierda hasta el borde", {200, 10}, {12, 10}, {200, 20}, {35, 20}},
        {"hacia arriba hasta el borde", {10, 200}, {10, 12}, {20, 200}, {20, 35}},
        {"a la derecha pegado arriba", {150, 3}, {400, 3}, {150, 20}, {400, 20}},
        {"lejos del borde", {300, 400}, {500, 400}, {300, 400}, {500, 400}},
    };
    // Left and top are enough, as these are the borders the cases come near.
    const auto enLienzo = [](const TRectangulo& R) { return R.Left >= 5 && R.Top >= 5; };
    for (const TCaso& k : casos) {
        SCOPED_TRACE(k.Nombre);
        TOrdenArrastrarFlujo orden;
        Arrastrar(orden, k.Desde, k.Hasta,
                  [this](TOrdenArrastrarFlujo& o) { o.SetCreadorElementos(&F.Creador); });
        ASSERT_TRUE(orden.Ejecutada());
        // Two passes again: a redo repeats the shift inward from the original press and release,
        // and must not add a second shift to ends already moved.
        for (int vez = 0; vez < 2; ++vez) {
            const TNube& n = orden.Flujo()->Canal();
            EXPECT_TRUE(n.Recto());
            EXPECT_EQ(n.POrig, k.O);
            EXPECT_EQ(n.PDest, k.D);
            EXPECT_TRUE(enLienzo(n.FROrig)) << n.FROrig.Left << "," << n.FROrig.Top;
            EXPECT_TRUE(enLienzo(n.FRDest)) << n.FRDest.Left << "," << n.FRDest.Top;
            orden.DeshacerOrden();
            orden.EjecutarOrden();
        }
        orden.DeshacerOrden();
    }
}

TEST_F(OrdenesArrastre, UnSectorTomaUnNumeroNuevoAlRehacerYSeNormaliza)
{
    TOrdenArrastrarSector orden;
    // Dragged up and left: the press is the bottom-right corner.
    Arrastrar(orden, {400, 400}, {200, 250}, [this](TOrdenArrastrarSector& o) {
        o.SetCreadorElementos(&F.Creador);
        // The pen style and colour are checked below, so they must get from the order to the
        // sector.
        o.SetPropiedadesSector({TEstiloPluma::psDash, TDrawingTool::dtRectangle, 0xFF, 2, true});
    });
    TSector* sector = orden.Sector();
    ASSERT_NE(sector, nullptr);
    EXPECT_EQ(sector->Identificador(), "Sector_1");
    // The corners are put in order whatever the direction of the drag: the origin is the top-left
    // one, here the point of release, and the other the bottom-right one.
    EXPECT_EQ(sector->OrigenSector(), (TPunto{200, 250}));
    EXPECT_EQ(sector->MovePtSector(), (TPunto{400, 400}));
    EXPECT_EQ(sector->TipoPluma, TEstiloPluma::psDash);
    EXPECT_EQ(sector->Color(), 0xFFU);
    EXPECT_NE(F.Foto().find("S: Sector_1 |"), std::string::npos);

    orden.DeshacerOrden();
    EXPECT_EQ(F.Datos->ListaSector()->Count(), 0);
    orden.EjecutarOrden();
    EXPECT_EQ(orden.Sector(), sector);
    // The redo gives back the same object but asks for a new number, even though no Sector_1 is
    // left in the list. Pictures from before and after would therefore differ in the name, so the
    // corners are compared one by one.
    EXPECT_EQ(sector->Identificador(), "Sector_2");
    EXPECT_EQ(sector->OrigenSector(), (TPunto{200, 250}));
    EXPECT_EQ(sector->MovePtSector(), (TPunto{400, 400}));
    EXPECT_EQ(F.Datos->ListaSector()->Count(), 1);

    // A click without a drag still gives a sector of 50 by 50.
    TOrdenArrastrarSector clic;
    // Pressed and released at (10, 10), the sector ends at (10 + 50, 10 + 50).
    Arrastrar(clic, {10, 10}, {10, 10},
              [this](TOrdenArrastrarSector& o) { o.SetCreadorElementos(&F.Creador); });
    EXPECT_EQ(clic.Sector()->MovePtSector(), (TPunto{60, 60}));
}

TEST_F(OrdenesArrastre, SinLasPropiedadesNecesariasEsUnErrorDeProgramacion)
{
    // This order has a phase but no project.
    TOrdenArrastrarLinea linea;
    linea.SetEstadoArrastre(TEstadoArrastre::eaCreacion);
    EXPECT_THROW(linea.EjecutarOrden(), TErrorProgramacion);

    TOrdenArrastrarFlujo flujo;
    // Arrastrar supplies the project and the empty lambda leaves out the element factory, so the
    // drag breaks off with the exception.
    EXPECT_THROW(Arrastrar(flujo, {10, 10}, {90, 10}, [](TOrdenArrastrarFlujo&) {}),
                 TErrorProgramacion);
    EXPECT_FALSE(flujo.Ejecutada());

    // A sector with its project but without the element factory.
    TOrdenArrastrarSector sector;
    sector.SetDatosProyecto(F.Datos.get());
    EXPECT_THROW(sector.EjecutarOrden(), TErrorProgramacion);

    // An undo of a drag that never entered the diagram does nothing.
    const std::string antes = F.Foto();
    // The order failed part of the way through its drag; undoing it must leave the diagram as it
    // is.
    flujo.DeshacerOrden();
    EXPECT_EQ(F.Foto(), antes);
}

} // namespace

namespace {

TEST_F(OrdenesArrastre, UnRetardoMaterialLlevaASuFlujoDeSalidaEnLaBusquedaDeCiclos)
{
    // Created through the order because the delay then comes with its output flow, which the cycle
    // search has to follow.
    TOrdenCreacion crear(&F.Creador, TTipoElemento::RetardoMaterial, {600, 300});
    crear.EjecutarOrden();
    auto* rm = dynamic_cast<TRetardoMaterial*>(crear.ElementoCreado());
    ASSERT_NE(rm, nullptr);
    // The path is now delay, output flow, A. No link joins the first two: the search must know by
    // itself that the delay leads to its flow.
    F.Enlace(rm->FlujoSalida(), A);
    struct TCaso {
        TElemento* Origen;
        TElemento* Destino;
        std::string Extra; // empty: accepted
    };
    // A -> RM would close the loop RM, flow, A, RM, and a link from the flow back to its own delay
    // a shorter one; both are refused with 1014. K is not reached from the delay, so its link is
    // accepted.
    const TCaso casos[] = {
        {A, rm, "Entre A -> " + rm->Identificador()},
        {rm->FlujoSalida(), rm,
         "Entre " + rm->FlujoSalida()->Identificador() + " -> " + rm->Identificador()},
        {K, rm, ""},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Extra);
        FMensajes.Textos.clear();
        EXPECT_EQ(ValidarConexion(*F.Datos->ListaElementos(), c.Origen, c.Destino),
                  c.Extra.empty());
        if (c.Extra.empty()) {
            EXPECT_TRUE(FMensajes.Textos.empty());
        } else {
            ASSERT_EQ(FMensajes.Textos.size(), 1U);
            EXPECT_EQ(FMensajes.Textos[0], TextoMensaje(1014) + "\r\n" + c.Extra);
        }
    }
}

} // namespace
