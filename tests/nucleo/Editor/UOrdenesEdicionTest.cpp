/*
 * Runs the edit orders (create, rename, format, delete, move, change properties) on one small
 * project that the fixture builds afresh for each test. The usual path is to run an order, undo it
 * and often redo it, then compare the project with what it was. F.Foto() gives the structure as
 * one line of text and Correr the simulated values of P and A, so a project that looks right but
 * calculates wrongly is caught too. An order object carries what its undo needs from one call to
 * the next, so undo and redo are called on the object that ran. Elements brought back by an undo
 * go to the end of their list, which is why some tests expect another order or compare only
 * lengths.
 */
#include "ApoyoOrdenes.h"

#include "Comunes/UDatosMemoria.h"
#include "Principal/UCompresor.h"

#include "Editor/UOrdenesEdicion.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

/// A level P (initially 100) fed by E (5 a step) from a cloud and drained by S (2 a step) into
/// a cloud; a parameter K (7, its value in the default scenario too) read by an auxiliary A
/// (K*2).
class OrdenesEdicion : public ::testing::Test {
protected:
    // The scenario's 7 for K equals its definition, so the run is the same whichever of the two
    // supplies the value, until a test changes one.
    void SetUp() override
    {
        P = F.Elemento(TTipoElemento::Nivel, "P", 300, 100, "100");
        E = F.Flujo("E", nullptr, P, 150, 300, 115, "5");
        S = F.Flujo("S", P, nullptr, 340, 500, 115, "2");
        K = F.Elemento(TTipoElemento::Parametro, "K", 100, 300, "7");
        A = F.Elemento(TTipoElemento::Auxiliar, "A", 300, 300, "K*2");
        KA = F.Enlace(K, A);
        auto item = std::make_unique<TItemEsc>(K);
        item->SetContenido("7");
        Escenario()->Add(std::move(item));
    }
    // Relies on a new test project already having a scenario at position 0.
    TEscenario* Escenario() const { return F.Datos->ListaEscenarios()->Get(0); }
    static void Seleccionar(TObjeto* O)
    {
        // The cast is to a reference, so an object without graphic properties throws std::bad_cast
        // here and does not pass as selected.
        dynamic_cast<IPropiedadesGraficas&>(*O).GetVariablesGraficas().IsSelected = true;
    }
    // Gives the element's own rectangle, not a copy: tests write through it to place an element.
    static TRectangulo& Rct(TElemento* E)
    {
        return dynamic_cast<IPropiedadesGraficas&>(*E).GetVariablesGraficas().Rct;
    }
    std::map<std::string, std::vector<double>> Correr() { return Simular(*F.Datos, {"P", "A"}); }
    /// Run, undo, redo: after each step the structure and the run are as given.
    void EjecutarDeshacerRehacer(TOrden& Orden, const std::string& FotoHecha,
                                 const std::map<std::string, std::vector<double>>& CorridaHecha)
    {
        // Taken before the first run, as the state the undo has to reach. The expected state after
        // the run comes from the caller, so the order is not compared with its own output.
        const std::string antes = F.Foto();
        const auto corridaAntes = Correr();
        Orden.EjecutarOrden();
        EXPECT_EQ(F.Foto(), FotoHecha);
        EXPECT_EQ(Correr(), CorridaHecha);
        ComoDeshacer(&Orden)->DeshacerOrden();
        EXPECT_EQ(F.Foto(), antes);
        EXPECT_EQ(Correr(), corridaAntes);
        // The order is left done on return. Callers go on to check the changed fields and undo
        // once more themselves.
        Orden.EjecutarOrden();
        EXPECT_EQ(F.Foto(), FotoHecha);
        EXPECT_EQ(Correr(), CorridaHecha);
    }

    TMensajesPrueba FMensajes;
    TProyectoOrdenes F;
    TElemento *P = nullptr, *K = nullptr, *A = nullptr;
    TFlujo *E = nullptr, *S = nullptr;
    TLinea* KA = nullptr;
};

// P gains 5 from E and loses 2 to S, 3 a step from 100; A is K*2 = 14 throughout.
const std::vector<double> kSube = {100, 103, 106, 109, 112};
const std::vector<double> kCatorce = {14, 14, 14, 14, 14};

TEST_F(OrdenesEdicion, ElModeloDePruebaCorre)
{
    EXPECT_EQ(Correr(),
              (std::map<std::string, std::vector<double>>{{"P", kSube}, {"A", kCatorce}}));
    // How to read the picture: elements in list order, links as origin>destination, each level
    // with its flows in and out, each flow with its ends ("-" is a cloud), sectors, and scenario
    // items. The first "S:" is the flow S, the second the list of sectors.
    EXPECT_EQ(F.Foto(), "E: P E S K A | L: K>A(11) | P in E out S | E: ->P | S: P>- | S: | "
                        "Esc: K=7");
}

// ---------------------------------------------------------------------------------------------
// Creation

TEST_F(OrdenesEdicion, CrearPorClicDeshacerYRehacerDevuelvenElMismoObjeto)
{
    struct TCaso {
        TTipoElemento Tipo;
        TPunto Donde;
        const char* Nombre; // "" creates nothing
    };
    // A clone takes what lies under the click: at the centre of K it gets K's name, over empty
    // space nothing is created.
    const TCaso casos[] = {
        {TTipoElemento::Nivel, {600, 300}, "Nivel_1"},
        {TTipoElemento::Parametro, {600, 300}, "Parametro_1"},
        {TTipoElemento::Clon, TProyectoOrdenes::Centro(K), "K"},
        {TTipoElemento::Clon, {700, 500}, ""}, // a clone of nothing
        {TTipoElemento::Sector, {600, 300}, "Sector_1"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(int(c.Tipo));
        const std::string antes = F.Foto();
        TOrdenCreacion orden(&F.Creador, c.Tipo, c.Donde);
        orden.EjecutarOrden();
        auto* creado = dynamic_cast<TElemento*>(orden.ElementoCreado());
        if (std::string(c.Nombre).empty()) {
            EXPECT_EQ(creado, nullptr);
            // An order that created nothing must not count as run, or it could be undone later.
            EXPECT_FALSE(orden.Ejecutada());
            EXPECT_EQ(F.Foto(), antes);
            continue;
        }
        ASSERT_NE(creado, nullptr);
        EXPECT_EQ(creado->Identificador(), c.Nombre);
        const std::string hecho = F.Foto();
        EXPECT_NE(hecho, antes);
        orden.DeshacerOrden();
        EXPECT_EQ(F.Foto(), antes);
        orden.EjecutarOrden();
        EXPECT_EQ(orden.ElementoCreado(), creado);
        EXPECT_EQ(F.Foto(), hecho);
        // Takes the element out again so that the next case starts from the fixture's project.
        orden.DeshacerOrden();
    }
}

TEST_F(OrdenesEdicion, UnRetardoMaterialCreadoDeshechoYRehechoConservaSuFlujoDeSalida)
{
    TOrdenCreacion orden(&F.Creador, TTipoElemento::RetardoMaterial, {600, 300});
    orden.EjecutarOrden();
    auto* rm = dynamic_cast<TRetardoMaterial*>(orden.ElementoCreado());
    ASSERT_NE(rm, nullptr);
    TFlujo* salida = rm->FlujoSalida();
    ASSERT_NE(salida, nullptr);
    const std::string hecho = F.Foto();
    const std::string nombreSalida = salida->Identificador();
    // The output flow runs from the delay to a cloud.
    EXPECT_NE(hecho.find(nombreSalida + ": " + rm->Identificador() + ">-"), std::string::npos)
        << hecho;

    orden.DeshacerOrden();
    EXPECT_EQ(F.Foto().find(nombreSalida), std::string::npos);
    orden.EjecutarOrden();
    // Both back (the flow, taken out first, now comes first).
    const std::string rehecho = F.Foto();
    // Delay and flow have changed places in the list, so the two pictures differ as text but must
    // have the same length; the searches below check the connections themselves.
    EXPECT_EQ(rehecho.size(), hecho.size());
    EXPECT_NE(rehecho.find(nombreSalida + ": " + rm->Identificador() + ">-"), std::string::npos)
        << rehecho;
    EXPECT_NE(rehecho.find(rm->Identificador() + " in out " + nombreSalida), std::string::npos)
        << rehecho;
    EXPECT_EQ(rm->FlujoSalida(), salida);
    EXPECT_EQ(TProyectoOrdenes::Veces(rm->FlujosSalen(), salida), 1);

    // Saved and loaded, the delay still drains through its flow.
    TProyectoOrdenes cargado;
    TErrorCarga error = TErrorCarga::NoSeAbre;
    // Compared with the picture after the redo, not the first one: loading must work with the flow
    // listed before the delay it belongs to.
    ASSERT_TRUE(Cargar(*cargado.Datos, Guardado(*F.Datos), error));
    EXPECT_EQ(cargado.Foto(), rehecho);
    auto* rm2 = dynamic_cast<TRetardoMaterial*>(cargado.Llamado(rm->Identificador()));
    ASSERT_NE(rm2, nullptr);
    ASSERT_NE(rm2->FlujoSalida(), nullptr);
    EXPECT_EQ(rm2->FlujoSalida()->Identificador(), nombreSalida);
}

// ---------------------------------------------------------------------------------------------
// Rename

TEST_F(OrdenesEdicion, RenombrarReescribeLasDefinicionesYDeshacerLasDevuelve)
{
    TOrdenCambiarNombre orden(K, "Tasa");
    // The order needs both lists: the elements to rewrite definitions that use the old name, and
    // the scenarios, which it takes separately.
    orden.SetListaElementos(F.Datos->ListaElementos());
    orden.SetListaEscenarios(F.Datos->ListaEscenarios());
    // A reads K in its definition. Were that not rewritten to Tasa*2, A would no longer run to 14.
    EjecutarDeshacerRehacer(orden,
                            "E: P E S Tasa A | L: Tasa>A(11) | P in E out S | E: ->P | S: P>- | "
                            "S: | Esc: Tasa=7",
                            {{"P", kSube}, {"A", kCatorce}});
    EXPECT_EQ(A->Definicion(), "Tasa*2");
    // The picture does not show definitions, so the text of A is checked after an undo of its own.
    orden.DeshacerOrden();
    EXPECT_EQ(A->Definicion(), "K*2");
}

// ---------------------------------------------------------------------------------------------
// Format

TEST_F(OrdenesEdicion, ElFormatoSoloCambiaLoMarcadoYDeshacerDevuelveLosCuatro)
{
    TVariablesGraficas& vk = dynamic_cast<IPropiedadesGraficas&>(*K).GetVariablesGraficas();
    TVariablesGraficas& va = dynamic_cast<IPropiedadesGraficas&>(*A).GetVariablesGraficas();
    // Sets K apart from the ln_Centro that the format carries unmarked: if unmarked fields were
    // applied, K would lose ln_Derecha.
    vk.LocatName = TLocacion::ln_Derecha;
    // Copies of the values, taken before either order; vk and va refer to the live ones.
    const TVariablesGraficas k0 = vk, a0 = va;
    TFormatoElementos formato;
    formato.CambioColor = true;
    formato.Color = 0x00FF00;
    formato.Tamano = 200; // not marked: not applied
    formato.UbicacionNombre = TLocacion::ln_Centro;
    // KA->Origen() is K a second time, and the last entry is null. The null must be skipped, and
    // the repeat must not make the undo give K the new colour back as its old one.
    TOrdenCambiarFormato orden({K, A, KA->Origen(), nullptr}, formato);
    orden.EjecutarOrden();
    for (const TVariablesGraficas* v : {&vk, &va}) {
        EXPECT_EQ(v->IndexCol, 0x00FF00U);
        EXPECT_EQ(v->Tamano(), 100);
    }
    EXPECT_EQ(vk.LocatName, TLocacion::ln_Derecha);

    TFormatoElementos todo = formato;
    todo.CambioTamano = todo.CambioUbicacionNombre = todo.CambioDireccionNombre = true;
    todo.DireccionNombre = TOrientacion::on_Vertical;
    TOrdenCambiarFormato otra({K, A}, todo);
    otra.EjecutarOrden();
    EXPECT_EQ(vk.Tamano(), 200);
    // Rct.Right acts as a width here: going from size 100 to 200 doubles it, and the move test
    // below finds it unchanged after a move.
    EXPECT_EQ(vk.Rct.Right, 2 * k0.Rct.Right);
    EXPECT_EQ(va.OrientName, TOrientacion::on_Vertical);
    EXPECT_EQ(va.LocatName, TLocacion::ln_Centro);
    // Undone in reverse, last order first, since otra started from what orden had left.
    otra.DeshacerOrden();
    orden.DeshacerOrden();
    for (const auto& [v, v0] : {std::pair{&vk, &k0}, std::pair{&va, &a0}}) {
        EXPECT_EQ(v->IndexCol, v0->IndexCol);
        EXPECT_EQ(v->Tamano(), v0->Tamano());
        EXPECT_EQ(v->Rct, v0->Rct);
        EXPECT_EQ(v->LocatName, v0->LocatName);
        EXPECT_EQ(v->OrientName, v0->OrientName);
    }
}

// ---------------------------------------------------------------------------------------------
// Delete

TEST_F(OrdenesEdicion, BorrarUnNivelDejaSusFlujosEnNubesYDeshacerLosUne)
{
    Seleccionar(P);
    TOrdenEliminar orden;
    orden.SetDatosProyecto(F.Datos.get());
    orden.EjecutarOrden();
    // P is gone and both ends that touched it are now clouds, so each flow reads "->-".
    EXPECT_EQ(F.Foto(), "E: E S K A | L: K>A(11) | E: ->- | S: ->- | S: | Esc: K=7");
    // The free end stays where it met P's left edge, at x 300.
    EXPECT_EQ(E->Canal().PDest, (TPunto{300, 115}));
    orden.DeshacerOrden();
    // P returns at the end of the list, after A. The run below must not depend on that order.
    EXPECT_EQ(F.Foto(), "E: E S K A P | L: K>A(11) | E: ->P | S: P>- | P in E out S | S: | "
                        "Esc: K=7");
    EXPECT_EQ(Correr(),
              (std::map<std::string, std::vector<double>>{{"P", kSube}, {"A", kCatorce}}));
}

// A level against the canvas's top-left corner, its flows leaving and entering it near the
// corner: the clouds its deletion leaves lie wholly on the canvas, and an undo joins the flows
// again in exactly their shape.
TEST_F(OrdenesEdicion, BorrarUnNivelEnLaEsquinaDejaSusNubesEnElLienzo)
{
    // With a size of 40 by 30 it covers x from 5 to 44 and y from 5 to 34, so the flows touch it
    // at points too near the border for a whole cloud.
    TElemento* esquina = F.Elemento(TTipoElemento::Nivel, "Q", 5, 5, "10");
    TFlujo* sale = F.Flujo("Sale", esquina, nullptr, 44, 200, 7, "1");
    // F.Flujo takes two x and one y, so it makes horizontal pipes. This vertical one is built by
    // hand, including its entry in the project's list and in the level's outgoing flows.
    auto* baja = new TFlujo(20, 34, esquina, "Baja");
    baja->SetDefinicion("1");
    baja->SetDestino(nullptr, {20, 200});
    baja->ArregloVisual();
    F.Datos->ListaElementos()->Add(baja);
    dynamic_cast<TNivelDinamico&>(*esquina).InsOrigFlow(baja);
    TFlujo* entra = F.Flujo("Entra", nullptr, esquina, 200, 5, 8, "1");
    Seleccionar(esquina);
    // Both ends of the three flows before the deletion. The new clouds push some of them inward,
    // and the undo must bring back exactly these points.
    std::vector<TPunto> extremos;
    for (TFlujo* f : {sale, baja, entra})
        extremos.insert(extremos.end(), {f->Canal().POrig, f->Canal().PDest});
    TOrdenEliminar orden;
    orden.SetDatosProyecto(F.Datos.get());
    orden.EjecutarOrden();
    for (TFlujo* f : {sale, baja, entra}) {
        SCOPED_TRACE(f->Identificador());
        const TNube& n = f->Canal();
        // The level was the one element at an end of these flows; without it both ends are clouds.
        ASSERT_TRUE(n.Origen() == nullptr && n.Destino() == nullptr);
        for (const TRectangulo& r : {n.FROrig, n.FRDest})
            EXPECT_TRUE(r.Left >= 5 && r.Top >= 5) << r.Left << "," << r.Top;
    }
    orden.DeshacerOrden();
    const std::string vuelta = F.Foto();
    for (const char* unido : {"Sale: Q>-", "Baja: Q>-", "Entra: ->Q", "Q in Entra out Sale Baja"})
        EXPECT_NE(vuelta.find(unido), std::string::npos) << vuelta;
    std::vector<TPunto> vueltos;
    for (TFlujo* f : {sale, baja, entra})
        vueltos.insert(vueltos.end(), {f->Canal().POrig, f->Canal().PDest});
    EXPECT_EQ(vueltos, extremos);
}

TEST_F(OrdenesEdicion, BorrarUnNivelConSuPropioFlujoYDeshacerLoDejaUnaSolaVez)
{
    // S leaves P and comes back into it.
    S->SetDestino(P, {300, 130});
    // The joint is held on both sides: the flow knows P as its destination, and P has the flow in
    // its incoming list.
    dynamic_cast<TNivelDinamico&>(*P).InsDestFlow(S);
    Seleccionar(P);
    // The flow is now affected twice, by its own selection and through the level it is joined to
    // at both ends. An undo that handled each route separately would enter it twice in P's lists.
    Seleccionar(S);
    TOrdenEliminar orden;
    orden.SetDatosProyecto(F.Datos.get());
    const std::string antes = F.Foto();
    orden.EjecutarOrden();
    orden.DeshacerOrden();
    auto& nivel = dynamic_cast<TNivelDinamico&>(*P);
    EXPECT_EQ(TProyectoOrdenes::Veces(nivel.FlujosSalen(), S), 1);
    EXPECT_EQ(TProyectoOrdenes::Veces(nivel.FlujosLlegan(), S), 1);
    EXPECT_EQ(TProyectoOrdenes::Veces(nivel.FlujosLlegan(), E), 1);
    EXPECT_EQ(S->Canal().Origen(), P);
    EXPECT_EQ(S->Canal().Destino(), P);
    // Same lists, the restored ones last.
    EXPECT_EQ(F.Foto(), "E: E K A P S | L: K>A(11) | E: ->P | P in E S out S | S: P>P | S: | "
                        "Esc: K=7");
    // S takes 2 from P and gives the same 2 back, so E alone counts: 5 a step.
    EXPECT_EQ(Correr().at("P"), (std::vector<double>{100, 105, 110, 115, 120}));
}

TEST_F(OrdenesEdicion, BorrarEnlaceYSusExtremosDeshacerYRehacer)
{
    // The link is reached three times: by its own selection and through each of its ends. It must
    // be taken out, and come back, just once.
    KA->SetSelected(true);
    Seleccionar(K);
    Seleccionar(A);
    TOrdenEliminar orden;
    orden.SetDatosProyecto(F.Datos.get());
    orden.EjecutarOrden();
    const std::string borrado = F.Foto();
    // With K its scenario item goes too, so the scenario is empty.
    EXPECT_EQ(borrado, "E: P E S | L: | P in E out S | E: ->P | S: P>- | S: | Esc:");
    orden.DeshacerOrden();
    // Back with K's scenario value, the link once at each end and selected again.
    EXPECT_EQ(F.Foto(), "E: P E S K A | L: K>A(11) | P in E out S | E: ->P | S: P>- | S: | "
                        "Esc: K=7");
    EXPECT_TRUE(KA->Selected());
    EXPECT_EQ(Correr(),
              (std::map<std::string, std::vector<double>>{{"P", kSube}, {"A", kCatorce}}));
    // A redo deletes what is selected now: the set that came back.
    orden.EjecutarOrden();
    EXPECT_EQ(F.Foto(), borrado);
}

TEST_F(OrdenesEdicion, BorrarNoTomaSoloElFlujoDeUnRetardoYSiLosClonesYSectores)
{
    TOrdenCreacion crear(&F.Creador, TTipoElemento::RetardoMaterial, {600, 300});
    crear.EjecutarOrden();
    auto* rm = dynamic_cast<TRetardoMaterial*>(crear.ElementoCreado());
    ASSERT_NE(rm, nullptr);
    TSector* sector = new TSector(10, 10, "Sector_9", {});
    F.Datos->ListaSector()->Add(sector);
    // The clone stands for K; only K is selected.
    auto* c = new TClon(700, 400, K);
    F.Datos->ListaElementos()->Add(c);
    // The delay itself is not selected. Its output flow cannot be deleted alone, so this selection
    // has no effect and the flow's name is still in the picture afterwards.
    Seleccionar(rm->FlujoSalida());
    Seleccionar(K);
    sector->SetSelected(true);
    const std::string antes = F.Foto();
    TOrdenEliminar orden;
    orden.SetDatosProyecto(F.Datos.get());
    orden.EjecutarOrden();
    const std::string despues = F.Foto();
    EXPECT_NE(despues.find(rm->FlujoSalida()->Identificador()), std::string::npos) << despues;
    EXPECT_EQ(F.Datos->ListaElementos()->IndexOf(c), -1);
    EXPECT_EQ(F.Datos->ListaSector()->Count(), 0);
    orden.DeshacerOrden();
    EXPECT_NE(F.Datos->ListaElementos()->IndexOf(c), -1);
    EXPECT_EQ(F.Datos->ListaSector()->Count(), 1);
    // Same names: the clone came back after K, so K was not renamed.
    EXPECT_EQ(F.Foto().size(), antes.size()) << F.Foto() << "\n" << antes;
    EXPECT_EQ(K->Identificador(), "K");
}

// ---------------------------------------------------------------------------------------------
// Move

TEST_F(OrdenesEdicion, MoverNoPasaElBordeYElNivelLlevaSusFlujos)
{
    // Three from the left edge, less than the 10 it is about to be moved.
    Rct(K).Left = 3;
    const TRectangulo k0 = Rct(K);
    const TPunto finE = E->Canal().PDest, inicioS = S->Canal().POrig;
    TSector* sector = new TSector(100, 100, "Sector_1", {});
    sector->SetMovePtSector({300, 250});
    F.Datos->ListaSector()->Add(sector);
    // E is listed and also hangs from P, which is listed too. Its end must move by 10 once, not
    // twice.
    TOrdenMover orden({K, P, E, sector}, -10, 20);
    orden.EjecutarOrden();
    // 3 - 10 would be -7, so K stops at 0.
    EXPECT_EQ(Rct(K).Left, 0);
    EXPECT_EQ(Rct(K).Top, k0.Top + 20);
    EXPECT_EQ(Rct(K).Right, k0.Right);
    EXPECT_EQ(Rct(P).Left, 290);
    EXPECT_EQ(E->Canal().PDest.X, finE.X - 10);
    EXPECT_EQ(S->Canal().POrig.X, inicioS.X - 10);
    EXPECT_GT(E->Canal().PDest.Y, finE.Y);
    EXPECT_EQ(sector->OrigenSector(), (TPunto{90, 120}));
    EXPECT_EQ(sector->MovePtSector(), (TPunto{290, 270}));
    orden.DeshacerOrden();
    // The edge took 3 of the 10: the undo puts K at 10.
    EXPECT_EQ(Rct(K).Left, 10);
    EXPECT_EQ(Rct(P).Left, 300);
    EXPECT_EQ(E->Canal().PDest.X, finE.X);
    EXPECT_EQ(sector->OrigenSector(), (TPunto{100, 100}));
    EXPECT_EQ(sector->MovePtSector(), (TPunto{300, 250}));

    // A sector pushed against the edge keeps its size.
    TOrdenMover alBorde({sector}, -150, 0);
    // The sector has 100 to its left, so of the 150 asked for only 100 apply, to both corners: 100
    // becomes 0 and 300 becomes 200. Stopping just the left corner would have narrowed it.
    alBorde.EjecutarOrden();
    EXPECT_EQ(sector->OrigenSector(), (TPunto{0, 100}));
    EXPECT_EQ(sector->MovePtSector(), (TPunto{200, 250}));
}

// A level pushed against the canvas's edge carries the clouds of its flows along; none goes
// past the edge (the level fed from the left has no room left there: its cloud comes in).
TEST_F(OrdenesEdicion, UnNivelLlevadoAlBordeNoSacaDelLienzoLasNubesDeSusFlujos)
{
    // P stands at (300, 100), so the moves take it past the left edge, past the top, and past both
    // at once.
    const std::pair<int32_t, int32_t> movimientos[] = {{-320, 0}, {0, -200}, {-400, -300}};
    for (const auto& [dx, dy] : movimientos) {
        SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
        TOrdenMover orden({P}, dx, dy);
        orden.EjecutarOrden();
        for (TFlujo* f : {E, S}) {
            const TNube& n = f->Canal();
            // Each of these flows has one end at P and the other in a cloud; this picks the cloud,
            // the destination for S and the origin for E.
            const TRectangulo& nube = n.Origen() ? n.FRDest : n.FROrig;
            EXPECT_TRUE(nube.Left >= 5 && nube.Top >= 5)
                << f->Identificador() << " " << nube.Left << "," << nube.Top;
        }
        // Each move is measured from P's first position, so the previous one has to be undone.
        orden.DeshacerOrden();
    }
}

// ---------------------------------------------------------------------------------------------
// Properties

TPropiedadesElementos Propiedades(const std::string& Definicion)
{
    // Base values for the property orders. The description differs from that of a fresh element,
    // so its change and its undo both show; a test that needs another dimension or mode sets it on
    // the copy.
    TPropiedadesElementos p;
    p.Descripcion = "nueva";
    p.Definicion = Definicion;
    p.Dimension = 1;
    p.Unidades = "u";
    return p;
}

TEST_F(OrdenesEdicion, PropiedadesConSuValorEnElEscenarioActual)
{
    // With a scenario given, the new value goes to the definition and to K's item in that
    // scenario. The run then has A = 6*2 = 12.
    TOrdenCambiarPropiedades orden(K, Propiedades("6"), Escenario(), F.Datos->ListaElementos(),
                                   F.Datos->ListaEscenarios());
    EjecutarDeshacerRehacer(orden,
                            "E: P E S K A | L: K>A(11) | P in E out S | E: ->P | S: P>- | S: | "
                            "Esc: K=6",
                            {{"P", kSube}, {"A", {12, 12, 12, 12, 12}}});
    EXPECT_EQ(K->Descripcion(), "nueva");
    EXPECT_EQ(K->Unidades(), "u");
    orden.DeshacerOrden();
    EXPECT_EQ(K->Definicion(), "7");
    EXPECT_EQ(K->Descripcion(), "");

    // A parameter with no item in the scenario gets one.
    Escenario()->Extraer(0).reset();
    TOrdenCambiarPropiedades otra(K, Propiedades("3"), Escenario(), F.Datos->ListaElementos(),
                                  F.Datos->ListaEscenarios());
    otra.EjecutarOrden();
    ASSERT_NE(Escenario()->GetItemEsc(K), nullptr);
    EXPECT_EQ(Escenario()->GetItemEsc(K)->Contenido(), "3");
}

TEST_F(OrdenesEdicion, UnEscenarioBorradoNoSeToca)
{
    auto otro = std::make_unique<TEscenario>("Otro");
    // Kept to look into the scenario after it is handed to the list. It dangles once the scenario
    // is deleted below and is not used from then on.
    TEscenario* esc = otro.get();
    F.Datos->ListaEscenarios()->Add(std::move(otro));
    TOrdenCambiarPropiedades orden(K, Propiedades("4"), esc, F.Datos->ListaElementos(),
                                   F.Datos->ListaEscenarios());
    orden.EjecutarOrden();
    ASSERT_NE(esc->GetItemEsc(K), nullptr);
    EXPECT_EQ(esc->GetItemEsc(K)->Contenido(), "4");
    // Deleted by the scenario dialog meanwhile: undo and redo leave it alone.
    F.Datos->ListaEscenarios()->Delete(1).reset();
    orden.DeshacerOrden();
    EXPECT_EQ(K->Definicion(), "7");
    orden.EjecutarOrden();
    EXPECT_EQ(K->Definicion(), "4");
    // The order was made for "Otro", so K's value in the first scenario is still 7: the order must
    // not fall back on another scenario.
    EXPECT_EQ(Escenario()->GetItemEsc(K)->Contenido(), "7");
}

TEST_F(OrdenesEdicion, UnaExogenaRecuperaSuModo)
{
    auto* x = static_cast<TExogenaDinamico*>(F.Elemento(TTipoElemento::Exogena, "X", 600, 100));
    // The element starts in table mode and the order puts it in function mode, so an undo that
    // restored only the text would show.
    x->SetModoDefinicion(TModoDefinicion::md_Tabla);
    TPropiedadesElementos p = Propiedades("T*2");
    p.Es_Tabla_o_Funcion = TModoDefinicion::md_Funcion;
    p.Dimension = 3;
    TOrdenCambiarPropiedades orden(x, p, nullptr, F.Datos->ListaElementos(),
                                   F.Datos->ListaEscenarios());
    orden.EjecutarOrden();
    EXPECT_EQ(x->ModoDefinicion(), TModoDefinicion::md_Funcion);
    EXPECT_EQ(x->Dimension(), 3);
    orden.DeshacerOrden();
    EXPECT_EQ(x->ModoDefinicion(), TModoDefinicion::md_Tabla);
    // The dimension goes from 1 to 3 and back together with the mode.
    EXPECT_EQ(x->Dimension(), 1);
}

TEST_F(OrdenesEdicion, UnSubmodeloCargaElProyectoSalvoQueSusNombresChoquen)
{
    TContrasenasPrueba contrasenas;
    auto* sub =
        static_cast<TSubmodeloDinamico*>(F.Elemento(TTipoElemento::Submodelo, "Sub", 600, 100));
    std::string carpeta = (std::filesystem::temp_directory_path() / "uordenes-XXXXXX").string();
    ASSERT_NE(::mkdtemp(carpeta.data()), nullptr);
    // A project file whose diagram holds a level and a parameter.
    auto proyecto = [&](const std::string& Titulo, const std::string& Nivel,
                        const std::string& Parametro) {
        const std::string archivo = carpeta + "/" + Titulo + ".trm";
        TProyectoOrdenes interno;
        interno.Elemento(TTipoElemento::Nivel, Nivel, 100, 100, "1");
        interno.Elemento(TTipoElemento::Parametro, Parametro, 100, 200, "1");
        TAdministracion a = interno.Datos->Administracion();
        // Once the file is loaded, the submodel shows this title as its definition in place of the
        // path.
        a.Titulo = Titulo;
        interno.Datos->SetAdministracion(a);
        TCompresor c(archivo);
        TDatosEnMemoria s;
        LlenarCon(s, Guardado(*interno.Datos));
        c.AgregarEspacio(s, "ArchivoModelo");
        c.Cerrar();
        return archivo;
    };
    const std::string archivo = proyecto("Prueba", "Interno", "Ritmo");
    const std::string otro = proyecto("Otro", "Otro1", "Otro2");

    // The file does not exist. The other properties are applied all the same and the submodel
    // stays unloaded, without a message.
    TOrdenCambiarPropiedades falta(sub, Propiedades(archivo + ".no"), nullptr,
                                   F.Datos->ListaElementos(), F.Datos->ListaEscenarios());
    falta.EjecutarOrden();
    EXPECT_EQ(sub->Descripcion(), "nueva");
    EXPECT_FALSE(sub->Cargado());

    TOrdenCambiarPropiedades carga(sub, Propiedades(archivo), nullptr, F.Datos->ListaElementos(),
                                   F.Datos->ListaEscenarios());
    carga.EjecutarOrden();
    EXPECT_TRUE(sub->Cargado());
    EXPECT_EQ(sub->Definicion(), "Prueba");

    // Loading another model over it, or failing to, and undoing keeps the model it had.
    for (const std::string& encima : {otro, archivo + ".no"}) {
        TOrdenCambiarPropiedades cambio(sub, Propiedades(encima), nullptr,
                                        F.Datos->ListaElementos(), F.Datos->ListaEscenarios());
        cambio.EjecutarOrden();
        // A failed load leaves the title of the model still held, not the path that could not be
        // opened.
        EXPECT_EQ(sub->Definicion(), encima == otro ? "Otro" : "Prueba");
        cambio.DeshacerOrden();
        EXPECT_TRUE(sub->Cargado());
        EXPECT_EQ(sub->Definicion(), "Prueba");
        ASSERT_NE(sub->ListaElementos(), nullptr);
        EXPECT_NE(sub->ListaElementos()->ElementoConNombre("Ritmo"), nullptr);
    }
    // Undone to the state before any model was loaded, ready to be run again below against a
    // changed project.
    carga.DeshacerOrden();
    EXPECT_FALSE(sub->Cargado());
    EXPECT_TRUE(FMensajes.Textos.empty());

    // The inner model has a "Ritmo" too: not loaded, and a model held before stays.
    F.Elemento(TTipoElemento::Parametro, "Ritmo", 600, 300, "1");
    carga.EjecutarOrden();
    EXPECT_FALSE(sub->Cargado());
    ASSERT_EQ(FMensajes.Textos.size(), 1U);
    EXPECT_EQ(FMensajes.Textos[0], TextoMensaje(1016) +
                                       "\r\nEl Submodelo contiene nombres de elementos que generan "
                                       "conflicto con el Modelo Actual (Ritmo)");
    // The names Otro1 and Otro2 do not clash, so this model loads. The refused order after it must
    // leave it in place, where before there was no model to keep.
    TOrdenCambiarPropiedades(sub, Propiedades(otro), nullptr, F.Datos->ListaElementos(),
                             F.Datos->ListaEscenarios())
        .EjecutarOrden();
    carga.EjecutarOrden();
    EXPECT_EQ(sub->Definicion(), "Otro");
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
}

TEST_F(OrdenesEdicion, UnElementoConVariasSalidasCambiaSuEstadoInterno)
{
    auto* fis = dynamic_cast<TElementoDinamicoConVariasSalidas*>(
        F.Elemento(TTipoElemento::FIS, "Fis", 600, 100));
    ASSERT_NE(fis, nullptr);
    // Gives the element an internal state to start from, so the undo has an object to return to.
    ASSERT_TRUE(fis->CrearPropiedadesAnteriores());
    const std::shared_ptr<TDatosEnMemoria> antes = fis->PropiedadesAnteriores();
    TOrdenCambiarPropiedadesElementoConVariasSalidas orden(
        fis, Propiedades(""), nullptr, F.Datos->ListaElementos(), F.Datos->ListaEscenarios());
    orden.EjecutarOrden();
    const std::shared_ptr<TDatosEnMemoria> despues = fis->PropiedadesAnteriores();
    ASSERT_NE(despues, nullptr);
    // These are shared pointers, so the comparison is of identity: the order has put another state
    // object in place and not rewritten the old one.
    EXPECT_NE(despues, antes);
    EXPECT_EQ(fis->Descripcion(), "nueva");
    orden.DeshacerOrden();
    // Undo and redo swap the two objects, so each step must give back the very one seen before.
    EXPECT_EQ(fis->PropiedadesAnteriores(), antes);
    EXPECT_EQ(fis->Descripcion(), "");
    orden.EjecutarOrden();
    EXPECT_EQ(fis->PropiedadesAnteriores(), despues);
}

} // namespace
