/*
 * Drives a diagram controller through GoogleTest: history, selection, hit tests, drags,
 * verification, scenarios, renaming, saving and loading. A fixture joins the controller to a
 * project with one default scenario and logs its messages as triples of integers, so tests can
 * compare both outcome and message order. Commands that only write to a text log exercise the
 * history by itself; later tests make real edits and walk them back and forth. Reading the message
 * log also empties it, so a test drains it just before the step it measures.
 */
#include "../Comunes/ApoyoProyecto.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UUtilidades.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UManejadorElementos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// The controller with its recording routine open to the tests.
class TManejadorPrueba : public TManejadorElementos {
public:
    using TManejadorElementos::AgregarOrden;
};

/// An undoable command that writes "+n" when run and "-n" when undone, counts its freeing, and
/// fails its undo or its redo when told.
class TOrdenPrueba : public TOrdenGrafica, public IOrdenDeshacer {
public:
    // Registro and Liberadas are kept as references, so many commands share one log and one
    // counter, and both must outlive the calls that write to them.
    TOrdenPrueba(int Numero, std::vector<std::string>& Registro, int& Liberadas)
        : FNumero(Numero), FRegistro(Registro), FLiberadas(Liberadas)
    {
    }
    // Counting destructions lets a test see the moment the history drops a command, either as the
    // oldest one or from an emptied redo list.
    ~TOrdenPrueba() override { ++FLiberadas; }
    void EjecutarOrden() override
    {
        // Ejecutada tells a redo from the first run, so a command flagged to fail can still be run
        // once before it is filed. The throw comes before the base call and the log entry, so a
        // failed redo leaves no "+n".
        if (FallarRehacer && Ejecutada())
            throw std::runtime_error("rehacer");
        // The base call marks the command as run, which the check above relies on at the next
        // call.
        TOrden::EjecutarOrden();
        FRegistro.push_back("+" + std::to_string(FNumero));
    }
    void DeshacerOrden() override
    {
        // Throws before the log is written, so a failed undo leaves no "-n".
        if (FallarDeshacer)
            throw std::runtime_error("deshacer");
        FRegistro.push_back("-" + std::to_string(FNumero));
    }
    // Both flags are raised by the test between the first run and the filing of the command.
    bool FallarDeshacer = false;
    bool FallarRehacer = false;

private:
    int FNumero;
    std::vector<std::string>& FRegistro;
    int& FLiberadas;
};

/// A command without undo, as copy and cut are.
class TOrdenSinDeshacer : public TOrdenGrafica {
public:
    // What sets this class apart is that it does not implement IOrdenDeshacer. The tests expect
    // AgregarOrden to free such a command at once instead of listing it.
    explicit TOrdenSinDeshacer(int& Liberadas) : FLiberadas(Liberadas) {}
    ~TOrdenSinDeshacer() override { ++FLiberadas; }

private:
    int& FLiberadas;
};

using TM = std::array<int, 3>;

/// A diagram project with the default scenario, its controller, the messages it raised and the
/// message boxes shown.
class ManejadorElementos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The element, link and sector lists have to exist before the controller is given the
        // project and before a test adds anything to them.
        CrearListasDiagrama(D);
        D.SetListaEscenarios(std::make_unique<TListaEscenarios>());
        // Leaves one scenario at index 0, which the scenario tests fetch with Get(0) and fill
        // instead of adding their own first one.
        D.ListaEscenarios()->Add(std::make_unique<TEscenario>(kNombreEscenarioPorDefecto));
        M.SetDatosProyecto(&D);
        M.SetOnMensaje([this](TMensaje& m) {
            // Runs for each message of each test, so a message that names another generator fails
            // whichever test raised it.
            EXPECT_EQ(m.ObjetoGenerador, &M);
            // Only the identifier and the two parameters are kept, so expected messages can be
            // written as plain triples such as {11, 2, 1}.
            Mensajes.push_back({m.IDMensaje, m.Parametro1, m.Parametro2});
        });
        // Verification draws random test values for its inputs. A fixed seed makes each test start
        // from the same sequence.
        SembrarGeneradorAleatorio(20261212);
    }

    /// An element of the kind clicked at (X, Y) through the controller's factory, then named
    /// and defined.
    TElemento* Crear(TTipoElemento Tipo, int32_t X, int32_t Y, const std::string& Nombre,
                     const std::string& Definicion)
    {
        // Going to the factory directly skips the history: tests that build their model this way
        // still find the undo list empty afterwards.
        auto* e = dynamic_cast<TElemento*>(M.CreadorElementos().Crear(Tipo, X, Y, nullptr));
        // A fatal ASSERT needs a function returning void, so the failure is noted here and a null
        // pointer goes back to the caller.
        EXPECT_NE(e, nullptr);
        if (!e)
            return nullptr;
        // Set on the element itself, without the checks of CambiarNombre, so the caller must pick
        // a valid and unused name.
        e->SetIdentificador(Nombre);
        e->SetDefinicion(Definicion);
        return e;
    }
    // Builds a link without a drag, so it enters neither the history nor the checks a dragged
    // connection goes through. Its shape is not computed here: tests that select or hit the link
    // call CalcDraw themselves.
    TLinea* Enlazar(TElemento* Origen, TElemento* Destino)
    {
        auto* l = new TLinea(Origen, {0, 0});
        l->SetDestino(Destino);
        D.ListaLinea()->Add(l);
        return l;
    }
    // A new sector spans 50 by 50 from the given point, so one made at (10, 10) has its movable
    // corner at (60, 60). Tests that need a larger one move that corner with SetMovePtSector.
    TSector* Sector(int32_t X, int32_t Y)
    {
        return dynamic_cast<TSector*>(M.CreadorElementos().Crear(TTipoElemento::Sector, X, Y,
                                                                  nullptr));
    }
    // The command comes back not yet run. Callers run it first and then hand it to AgregarOrden,
    // as the history holds steps already done.
    std::unique_ptr<TOrdenPrueba> Orden(int Numero)
    {
        return std::make_unique<TOrdenPrueba>(Numero, Registro, Liberadas);
    }
    std::vector<TM> Tomar()
    {
        std::vector<TM> m = std::move(Mensajes);
        // A moved-from vector is valid but its content is unspecified, so clear is what guarantees
        // that the next reading starts empty.
        Mensajes.clear();
        return m;
    }

    // Collects the message boxes: Textos holds their texts and Cuantos counts those with a given
    // code.
    TMensajesPrueba Puerto;
    // Declared before the controller, so it is destroyed after it. The controller works on a
    // pointer to this object.
    TDatosProyectoTarvesino D;
    TManejadorPrueba M;
    // Messages since the last Tomar, oldest first, each as identifier, first parameter and second
    // parameter.
    std::vector<TM> Mensajes;
    std::vector<std::string> Registro;
    // Commands of type TOrdenPrueba destroyed so far in the running test; the fixture is built
    // anew for each test.
    int Liberadas = 0;
};

// Lists -----------------------------------------------------------------------------------------

TEST_F(ManejadorElementos, LaHistoriaGuardaDiezYElUndecimoEchaAlPrimero)
{
    // Eleven commands against a limit of ten, so exactly one eviction takes place, at the last
    // pass.
    for (int i = 1; i <= 11; ++i) {
        auto o = Orden(i);
        o->EjecutarOrden();
        M.AgregarOrden(std::move(o));
    }
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 10);
    EXPECT_EQ(Liberadas, 1);
    // The eleventh is reported before the oldest leaves.
    const std::vector<TM> m = Tomar();
    // Each filing sends two messages, 11 x 2 = 22, so positions 20 and 21 belong to the eleventh
    // command.
    ASSERT_EQ(m.size(), 22U);
    EXPECT_EQ(m[20], (TM{5, 2, 0}));
    EXPECT_EQ(m[21], (TM{11, 11, 0}));

    // Drops the "+1" to "+11" written by the first runs, leaving only what the undos write.
    Registro.clear();
    for (int i = 0; i < 11; ++i)
        M.DesHacer();
    // Eleven undos give ten entries: "-1" is missing because the first command was freed on
    // eviction, and the eleventh call finds nothing to undo.
    EXPECT_EQ(Registro, (std::vector<std::string>{"-11", "-10", "-9", "-8", "-7", "-6", "-5",
                                                  "-4", "-3", "-2"}));
    EXPECT_EQ(M.ListaOrdenesRehacer().Count(), 10);
    // An undo with nothing left still says the diagram changed and reports the counts.
    const std::vector<TM> u = Tomar();
    // Message 11 carries the number of undoable steps first and of redoable ones second, here 0
    // and 10.
    EXPECT_EQ(u.back(), (TM{11, 0, 10}));
    EXPECT_EQ(u[u.size() - 2], (TM{5, 2, 0}));
}

TEST_F(ManejadorElementos, DeshacerRehacerYUnaOrdenNuevaVaciaRehacer)
{
    for (int i = 1; i <= 3; ++i) {
        auto o = Orden(i);
        o->EjecutarOrden();
        M.AgregarOrden(std::move(o));
    }
    Registro.clear();
    Tomar();
    M.DesHacer();
    M.DesHacer();
    M.ReHacer();
    EXPECT_EQ(Registro, (std::vector<std::string>{"-3", "-2", "+2"}));
    // The counts follow the calls: three filed, an undo gives 2 and 1, a second gives 1 and 2, the
    // redo goes back to 2 and 1.
    EXPECT_EQ(Tomar(), (std::vector<TM>{
                           {5, 2, 0}, {11, 2, 1}, {5, 2, 0}, {11, 1, 2}, {5, 2, 0}, {11, 2, 1}}));

    auto o = Orden(4);
    o->EjecutarOrden();
    M.AgregarOrden(std::move(o));
    EXPECT_EQ(Liberadas, 1); // the undone third
    EXPECT_EQ(M.ListaOrdenesRehacer().Count(), 0);
    // Undoable are now commands 1, 2 and 4; the third was waiting in the redo list and went with
    // it.
    EXPECT_EQ(Tomar(), (std::vector<TM>{{5, 2, 0}, {11, 3, 0}}));
    M.ReHacer(); // nothing to redo
    // A redo with nothing to redo sends the same two messages with unchanged counts.
    EXPECT_EQ(Tomar(), (std::vector<TM>{{5, 2, 0}, {11, 3, 0}}));

    // A command without undo (a copy) is freed at once, leaves the lists as they were and the
    // project as saved.
    int sinDeshacer = 0;
    // The temporary unique_ptr hands over ownership, so the counter can reach 1 only if the
    // controller destroyed the command inside this call.
    M.AgregarOrden(std::make_unique<TOrdenSinDeshacer>(sinDeshacer));
    EXPECT_EQ(sinDeshacer, 1);
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 3);
    EXPECT_TRUE(Tomar().empty());
}

TEST_F(ManejadorElementos, UnGrupoSeDeshaceYSeRehaceComoUnSoloPaso)
{
    const auto agregar = [&](int Numero) {
        auto o = Orden(Numero);
        o->EjecutarOrden();
        M.AgregarOrden(std::move(o));
    };
    // A command filed before the group opens, to show that undoing the group stops short of it.
    agregar(1);
    // More members than the history keeps: the group is one step of it.
    M.IniciarGrupo();
    // Twelve members, 2 to 13, two more than the ten steps the history keeps, so a limit applied
    // to members would lose some of them.
    for (int i = 2; i <= 13; ++i)
        agregar(i);
    int sinDeshacer = 0;
    M.AgregarOrden(std::make_unique<TOrdenSinDeshacer>(sinDeshacer));
    EXPECT_EQ(sinDeshacer, 1);
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 1); // nothing filed while the group is open
    M.TerminarGrupo();
    // Command 1 plus the whole group as one entry.
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 2);
    Registro.clear();
    Tomar();

    M.DesHacer();
    std::vector<std::string> atras, adelante;
    // Undo must run the members newest first and redo oldest first. Inserting at the front turns
    // the same descending loop into the ascending list "+2" to "+13".
    for (int i = 13; i >= 2; --i) {
        atras.push_back("-" + std::to_string(i));
        adelante.insert(adelante.begin(), "+" + std::to_string(i));
    }
    EXPECT_EQ(Registro, atras);
    // One undo of twelve members sends a single pair of messages and moves one step: 1 left to
    // undo, 1 to redo.
    EXPECT_EQ(Tomar(), (std::vector<TM>{{5, 2, 0}, {11, 1, 1}}));
    Registro.clear();
    M.ReHacer();
    EXPECT_EQ(Registro, adelante);
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 2);

    // A group nothing joined files nothing.
    M.IniciarGrupo();
    // Closing an empty group must not leave a step that undoes nothing, and it leaves the redo
    // list alone too.
    M.TerminarGrupo();
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 2);
    EXPECT_EQ(M.ListaOrdenesRehacer().Count(), 0);
}

TEST_F(ManejadorElementos, UnFalloAlDeshacerOAlRehacerVaciaAmbasListas)
{
    struct TCaso {
        bool FallarDeshacer;
        int Codigo;
    };
    // The second case starts with empty lists because the failure in the first one has just
    // emptied them.
    for (const TCaso c : {TCaso{true, 1048}, TCaso{false, 1049}}) {
        SCOPED_TRACE(c.Codigo);
        for (int i = 1; i <= 2; ++i) {
            auto o = Orden(i);
            // Must come before the flags are set: the first run has to succeed for the command to
            // be filed at all.
            o->EjecutarOrden();
            // Only the newest command fails. The first one would work, yet it is dropped as well,
            // since later steps may depend on the state the failure left behind.
            o->FallarDeshacer = c.FallarDeshacer && i == 2;
            o->FallarRehacer = !c.FallarDeshacer && i == 2;
            M.AgregarOrden(std::move(o));
        }
        // The redo case needs something to redo, so command 2 is moved over first; its undo is not
        // flagged and succeeds.
        if (!c.FallarDeshacer)
            M.DesHacer();
        // Cleared after the preparation, so the single box counted below can come only from the
        // failing call.
        Puerto.Textos.clear();
        Tomar();
        c.FallarDeshacer ? M.DesHacer() : M.ReHacer();
        EXPECT_EQ(Puerto.Cuantos(c.Codigo), 1);
        ASSERT_EQ(Puerto.Textos.size(), 1U);
        // The box has to name the class of the failed command, not only show its code.
        EXPECT_NE(Puerto.Textos[0].find("TOrdenPrueba"), std::string::npos) << Puerto.Textos[0];
        EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 0);
        EXPECT_EQ(M.ListaOrdenesRehacer().Count(), 0);
        // The last message reports 0 and 0, so a listener can disable both undo and redo.
        EXPECT_EQ(Tomar().back(), (TM{11, 0, 0}));
    }
}

// Selection and hit tests -----------------------------------------------------------------------

TEST_F(ManejadorElementos, LaSeleccionEnCuadroTomaLoQueQuedaEnteroDentro)
{
    TElemento* a = Crear(TTipoElemento::Auxiliar, 100, 100, "A", "1");
    TElemento* b = Crear(TTipoElemento::Auxiliar, 200, 100, "B", "A");
    TElemento* c = Crear(TTipoElemento::Parametro, 400, 100, "C", "1");
    TLinea* ab = Enlazar(a, b);
    // The box selection tests the link by its computed shape, so that shape must exist before the
    // first box is tried.
    ab->CalcDraw();
    TSector* s = Sector(60, 40);
    ASSERT_NE(s, nullptr);
    // The sector spans (60, 40) to (160, 140). The boxes starting at (80, 60) therefore cut it and
    // must leave it out; only the last case takes it in.
    s->SetMovePtSector({160, 140}); // holds A only

    struct TCaso {
        const char* Nombre;
        TRectangulo Cuadro;
        int Seleccionados;
    };
    // Boxes are given by two corners, in either order. The widest holds A, B, C, the link and the
    // sector, hence 5; moving the right edge from 240 to 210 cuts B, and 3 becomes 2.
    const TCaso casos[] = {
        {"nada", {500, 500, 600, 600}, 0},
        {"A y B con su enlace", {80, 60, 240, 140}, 3},
        {"las esquinas al reves", {240, 140, 80, 60}, 3},
        {"B a medias: A y el enlace", {80, 60, 210, 140}, 2},
        {"todo", {0, 0, 1000, 1000}, 5},
    };
    for (const TCaso& k : casos) {
        SCOPED_TRACE(k.Nombre);
        // Needed for each case because a box adds to the selection: without it the counts would
        // pile up from case to case.
        M.DeSeleccionarTodo();
        EXPECT_EQ(M.NumeroSeleccionados(), 0);
        M.SeleccioneEnCuadro(k.Cuadro, {});
        EXPECT_EQ(M.NumeroSeleccionados(), k.Seleccionados);
    }
    // The loop ends on the case that takes everything, and these checks read the selection it
    // left.
    EXPECT_TRUE(M.EstaSeleccionadoElemento(c));
    EXPECT_TRUE(s->Selected());
    EXPECT_TRUE(ab->Selected());
    // A box only adds.
    M.DeSeleccionarTodo();
    // The first box holds only C and the second only A, so 2 shows that the second box kept what
    // the first had taken.
    M.SeleccioneEnCuadro({380, 60, 460, 140}, {});
    M.SeleccioneEnCuadro({80, 60, 140, 140}, {});
    EXPECT_EQ(M.NumeroSeleccionados(), 2);
}

TEST_F(ManejadorElementos, ElClicDeLaFlecha)
{
    TElemento* a = Crear(TTipoElemento::Auxiliar, 100, 100, "A", "1");
    TElemento* b = Crear(TTipoElemento::Auxiliar, 300, 100, "B", "A");
    TLinea* ab = Enlazar(a, b);
    TSector* s = Sector(60, 40);
    s->SetMovePtSector({360, 180}); // holds A, B and their link
    // The members of the shift state are positional: the first is Shift and the second is Ctrl.
    const TShiftState nada{}, ctrl{false, true, false}, ctrlShift{true, true, false};

    // Empty space: with nothing selected, nothing to paint; Ctrl changes nothing.
    EXPECT_FALSE(M.EjecuteSeleccion(nullptr, nada));
    EXPECT_TRUE(Tomar().empty());
    EXPECT_TRUE(M.EjecuteSeleccion(a, nada));
    EXPECT_TRUE(M.EstaSeleccionadoElemento(a));
    EXPECT_TRUE(Tomar().empty()) << "selecting leaves the project saved";
    // With Ctrl held, a click that misses keeps the selection, so a slip during a multiple
    // selection does not lose it.
    EXPECT_FALSE(M.EjecuteSeleccion(nullptr, ctrl));
    EXPECT_TRUE(M.EstaSeleccionadoElemento(a));

    // Ctrl toggles, a plain click selects alone.
    EXPECT_TRUE(M.EjecuteSeleccion(b, ctrl));
    EXPECT_EQ(M.NumeroSeleccionados(), 2);
    // The second Ctrl click on A takes it out and leaves B. The plain click that follows then
    // replaces B with A, so the count is 1 and not 2.
    EXPECT_TRUE(M.EjecuteSeleccion(a, ctrl));
    EXPECT_FALSE(M.EstaSeleccionadoElemento(a));
    EXPECT_TRUE(M.EjecuteSeleccion(a, nada));
    EXPECT_EQ(M.NumeroSeleccionados(), 1);

    // A link: selected alone and painted; a second click or a Ctrl toggle needs no painting.
    EXPECT_TRUE(M.EjecuteSeleccion(ab, nada));
    EXPECT_TRUE(ab->Selected());
    EXPECT_FALSE(M.EstaSeleccionadoElemento(a));
    EXPECT_FALSE(M.EjecuteSeleccion(ab, nada));
    EXPECT_FALSE(M.EjecuteSeleccion(ab, ctrl));
    EXPECT_FALSE(ab->Selected());

    // Ctrl and Shift on a sector add what lies inside it.
    M.DeSeleccionarTodo();
    // Containment in the sector is judged on the link's shape, so it is computed before the click.
    ab->CalcDraw();
    Tomar();
    // Adds the sector itself and whatever lies wholly within (60, 40) to (360, 180): A, B and the
    // link between them.
    EXPECT_TRUE(M.EjecuteSeleccion(s, ctrlShift));
    EXPECT_TRUE(Tomar().empty());
    EXPECT_TRUE(M.EstaSeleccionadoElemento(a));
    EXPECT_TRUE(M.EstaSeleccionadoElemento(b));
    EXPECT_TRUE(ab->Selected());
    EXPECT_TRUE(s->Selected());

    // Empty space with something selected deselects all.
    EXPECT_TRUE(M.EjecuteSeleccion(nullptr, nada));
    EXPECT_EQ(M.NumeroSeleccionados(), 0);
    // The project is also accepted as an argument, but being nothing that can be selected it gives
    // false and changes nothing.
    EXPECT_FALSE(M.EjecuteSeleccion(&D, nada)); // no diagram object
}

TEST_F(ManejadorElementos, LoQueHayBajoElPuntero)
{
    TElemento* n = Crear(TTipoElemento::Nivel, 100, 100, "N", "1");
    TElemento* a = Crear(TTipoElemento::Auxiliar, 300, 100, "A", "N");
    TLinea* na = Enlazar(n, a);
    // Without a computed shape the link would have no rectangles to hit.
    na->CalcDraw();
    TSector* s = Sector(500, 500);
    const TRectangulo& rn = ObtenerVariablesGraficas(n)->Rct;

    EXPECT_EQ(M.ClicEncimaDe(rn.Left + 5, rn.Top + 5), n);
    EXPECT_EQ(M.ClicEncimaDe(300, 100), a);
    EXPECT_EQ(M.ClicEncimaDe(2000, 2000), nullptr);
    // The middle of a new sector, whose side is 50.
    EXPECT_EQ(M.ClicEncimaDe(s->OrigenSector().X + 25, s->OrigenSector().Y + 25), s);
    // The link is hit through a chain of small rectangles, and the one halfway along lies clear of
    // both elements. These rectangles hold corners, so their centre is half the sum of the two
    // sides.
    const TRectangulo r0 = na->ArrRect()[static_cast<size_t>(na->NRect() / 2)];
    EXPECT_EQ(M.ClicEncimaDe((r0.Left + r0.Right) / 2, (r0.Top + r0.Bottom) / 2), na);

    TElemento* e = nullptr;
    EXPECT_TRUE(M.SeleccionEnPunto(e, {300, 100}));
    EXPECT_EQ(e, a);
    EXPECT_TRUE(M.EstaSeleccionadoElemento(a));
    // A miss sets the output pointer to null but, unlike a plain click on empty space, leaves the
    // selection as it was.
    EXPECT_FALSE(M.SeleccionEnPunto(e, {2000, 2000}));
    EXPECT_EQ(e, nullptr);
    EXPECT_TRUE(M.EstaSeleccionadoElemento(a));
}

TEST_F(ManejadorElementos, LaExtensionDelDiagrama)
{
    TRectangulo r;
    M.CalcularDimesionMaxima(r);
    // An empty diagram counts as a rectangle of zeros, widened by the margin of 5 on each side.
    EXPECT_EQ(r, (TRectangulo{-5, -5, 5, 5}));

    TElemento* p = Crear(TTipoElemento::Parametro, 100, 100, "P", "1");
    TSector* s = Sector(300, 300);
    s->SetMovePtSector({420, 380});
    const TRectangulo rp = ObtenerVariablesGraficas(p)->Rct;
    M.CalcularDimesionMaxima(r);
    // Left and top come from the parameter, which lies nearer the origin; right and bottom come
    // from the sector, 420 + 5 and 380 + 5.
    EXPECT_EQ(r, (TRectangulo{rp.Left - 5, rp.Top - 5, 425, 385}));

    // A flow's free clouds count too.
    auto* f = dynamic_cast<TFlujo*>(
        M.CreadorElementos().Crear(TTipoElemento::Flujo, 600, 50, nullptr));
    ASSERT_NE(f, nullptr);
    // No destination element and a point instead leaves that end on a free cloud, and
    // ArregloVisual then places it.
    f->SetDestino(nullptr, {800, 50});
    f->ArregloVisual();
    M.CalcularDimesionMaxima(r);
    const TRectangulo d = f->Canal().FRDest;
    // The cloud's rectangle stores its width in Right, so its right edge is Left + Right, to which
    // the margin is added.
    EXPECT_EQ(r.Right, d.Left + d.Right + 5);
}

// Sector style ----------------------------------------------------------------------------------

TEST_F(ManejadorElementos, ElEstiloDeLosSectoresSeleccionados)
{
    // The defaults of a new controller.
    EXPECT_EQ(M.TipoPlumaSector(), TEstiloPluma::psSolid);
    EXPECT_EQ(M.FormaSectorSector(), TDrawingTool::dtRoundRect);
    EXPECT_EQ(M.ColorSector(), 0U);
    EXPECT_EQ(M.AnchoPlumaSector(), 1);

    TSector* s1 = Sector(10, 10);
    TSector* s2 = Sector(200, 10);
    s1->SetSelected(true);
    s2->SetSelected(true);
    // Shape and colour are made to differ and the pen width to agree, so both ways of reading a
    // mixed selection are covered.
    s1->FormaSector = TDrawingTool::dtEllipse;
    s2->FormaSector = TDrawingTool::dtRectangle;
    s1->SetColor(255);
    s2->SetColor(65280);
    s1->AnchoPluma = 3;
    s2->AnchoPluma = 3;
    // Differing shapes read none, differing colours the default; shared values read as such.
    EXPECT_EQ(M.FormaSectorSector(), TDrawingTool::dtNinguno);
    EXPECT_EQ(M.ColorSector(), 0U);
    EXPECT_EQ(M.AnchoPlumaSector(), 3);

    // A setter writes to the selected sectors and also becomes the default for later ones. The
    // reads after deselecting depend on the second effect.
    M.SetColorSector(123);
    M.SetFormaSectorSector(TDrawingTool::dtEllipse);
    M.SetTipoPlumaSector(TEstiloPluma::psDot);
    EXPECT_EQ(s2->Color(), 123U);
    EXPECT_EQ(s2->FormaSector, TDrawingTool::dtEllipse);
    EXPECT_EQ(s1->TipoPluma, TEstiloPluma::psDot);
    // Unselected sectors keep theirs, and with none selected the new defaults read back.
    s2->SetSelected(false);
    s1->SetSelected(false);
    // With nothing selected only the default changes: the sector keeps 3 while the controller
    // reads 5.
    M.SetAnchoPlumaSector(5);
    EXPECT_EQ(s1->AnchoPluma, 3);
    EXPECT_EQ(M.AnchoPlumaSector(), 5);
    EXPECT_EQ(M.ColorSector(), 123U);
    EXPECT_EQ(M.PropiedadesSector().FormaSector, TDrawingTool::dtEllipse);
    // Style changes reach the sectors directly and leave no step to undo.
    EXPECT_TRUE(M.ListaOrdenesDeshacer().Count() == 0);
}

// Reshaping a link ------------------------------------------------------------------------------

TEST_F(ManejadorElementos, ReformarUnEnlaceNoSeDeshace)
{
    TElemento* a = Crear(TTipoElemento::Auxiliar, 100, 100, "A", "1");
    TElemento* b = Crear(TTipoElemento::Auxiliar, 300, 100, "B", "A");
    TLinea* ab = Enlazar(a, b);
    ab->CalcDraw();
    Tomar();
    // A copy of the tangent point, since the call below changes the original.
    const TPunto antes = ab->TOrg;
    M.CambiarFormaLinea(ab, TCuadroLinea::clTangOrigen, 150, 40);
    // The flag is raised once the tangent has been placed by the drag at (150, 40).
    EXPECT_TRUE(ab->TanOrgCalc);
    EXPECT_NE(ab->TOrg, antes);
    // The project is reported as changed although nothing is filed, so no message with the counts
    // follows.
    EXPECT_EQ(Tomar(), (std::vector<TM>{{5, 2, 0}}));
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 0);

    // With no handle chosen there is nothing to drag, so neither the link nor the saved state
    // changes.
    M.CambiarFormaLinea(ab, TCuadroLinea::clNinguno, 1, 1);
    M.CambiarFormaLinea(a, TCuadroLinea::clBordeOrigen, 1, 1); // not a link
    EXPECT_TRUE(Tomar().empty());
}

// Drawing a model through the controller --------------------------------------------------------

/// The centre of an element's rectangle.
TPunto Centro(TObjeto* Elemento)
{
    const TRectangulo& r = ObtenerVariablesGraficas(Elemento)->Rct;
    // Right and Bottom hold width and height here, not corners: with Left 280 and Right 40 the
    // centre is 280 + 40 / 2 = 300.
    return {r.Left + r.Right / 2, r.Top + r.Bottom / 2};
}

TEST_F(ManejadorElementos, NivelFlujoYParametroEnlazadoSeDeshacenYRehacen)
{
    auto* nivel = dynamic_cast<TNivel*>(M.CrearElemento(TTipoElemento::Nivel, 300, 100));
    ASSERT_NE(nivel, nullptr);
    // Creating through the controller, unlike the fixture's Crear, files a step: the change, the
    // counts and then message 6.
    EXPECT_EQ(Tomar(), (std::vector<TM>{{5, 2, 0}, {11, 1, 0}, {6, 0, 0}}));

    // A flow from a cloud into the level.
    const TPunto n = Centro(nivel);
    // A drag has three phases: press, move and release. The flow exists from the press on, yet the
    // messages below appear once, for the release.
    TFlujo* flujo = M.ArrastrarFlujo(100, n.Y, TEstadoArrastre::eaCreacion);
    ASSERT_NE(flujo, nullptr);
    EXPECT_EQ(M.ArrastrarFlujo(n.X, n.Y, TEstadoArrastre::eaArrastre), flujo);
    EXPECT_EQ(M.ArrastrarFlujo(n.X, n.Y, TEstadoArrastre::eaDestruccion), flujo);
    EXPECT_EQ(M.UltimoObjetoArrastrado(), flujo);
    EXPECT_EQ(Tomar(), (std::vector<TM>{{5, 2, 0}, {11, 2, 0}, {6, 0, 0}}));
    EXPECT_EQ(flujo->Canal().Destino(), nivel);
    // The drag began at X 100, away from the level, so this end stays on a cloud and has no
    // element.
    EXPECT_EQ(flujo->Canal().Origen(), nullptr);

    auto* parametro = dynamic_cast<TElemento*>(M.CrearElemento(TTipoElemento::Parametro, 150, 250));
    ASSERT_NE(parametro, nullptr);
    EXPECT_EQ(Tomar(), (std::vector<TM>{{5, 2, 0}, {11, 3, 0}, {6, 0, 0}}));

    // For the flow this is the centre of its valve, which is where a link to a flow has to be
    // dropped.
    const TPunto p = Centro(parametro), f = Centro(flujo);
    TLinea* linea = M.ArrastrarLinea(p.X, p.Y, TEstadoArrastre::eaCreacion, true);
    ASSERT_NE(linea, nullptr);
    M.ArrastrarLinea(f.X, f.Y, TEstadoArrastre::eaArrastre, true);
    EXPECT_EQ(M.ArrastrarLinea(f.X, f.Y, TEstadoArrastre::eaDestruccion, true), linea);
    EXPECT_EQ(Tomar(), (std::vector<TM>{{5, 2, 0}, {11, 4, 0}, {6, 0, 0}}));

    // What the diagram holds after each step, from the full model back to the level alone.
    auto comprobar = [&](int pasos) {
        SCOPED_TRACE(pasos);
        EXPECT_EQ(D.ListaElementos()->Count(), std::min(pasos, 3));
        EXPECT_EQ(D.ListaLinea()->Count(), pasos >= 4 ? 1 : 0);
        // Read even when the parameter is undone and out of the diagram: the command must keep the
        // removed object alive for its redo.
        EXPECT_EQ(parametro->ListaSalen()->Count(), pasos >= 4 ? 1 : 0);
        EXPECT_EQ(flujo->ListaLlegan()->Count(), pasos >= 4 ? 1 : 0);
        EXPECT_EQ(nivel->FlujosLlegan().Count(), pasos >= 2 ? 1 : 0);
        if (pasos >= 2) {
            EXPECT_EQ(D.ListaElementos()->IndexOf(flujo), 1);
            EXPECT_EQ(flujo->Canal().Destino(), nivel);
        }
        // A redone element has to return to its old position in the list and not just somewhere in
        // it; -1 means it is absent.
        EXPECT_EQ(D.ListaElementos()->IndexOf(parametro), pasos >= 3 ? 2 : -1);
    };
    comprobar(4);
    for (int i = 3; i >= 1; --i) {
        M.DesHacer();
        comprobar(i);
        // The two counts add up to the four steps, so the first undo gives 3 and 1. Here message 6
        // comes before the counts, while a creation sends it after them.
        EXPECT_EQ(Tomar(), (std::vector<TM>{{5, 2, 0}, {6, 0, 0}, {11, i, 4 - i}}));
    }
    for (int i = 2; i <= 4; ++i) {
        M.ReHacer();
        comprobar(i);
        EXPECT_EQ(Tomar(), (std::vector<TM>{{5, 2, 0}, {6, 0, 0}, {11, i, 4 - i}}));
    }
    // Comparing pointers shows that redo put the original link back instead of building an equal
    // one.
    EXPECT_EQ(D.ListaLinea()->Get(0), linea); // the very same link
}

TEST_F(ManejadorElementos, UnaEcuacionCorregidaPierdeLaMarca)
{
    auto* p = dynamic_cast<TElemento*>(M.CrearElemento(TTipoElemento::Parametro, 100, 100));
    auto* a = dynamic_cast<TElemento*>(M.CrearElemento(TTipoElemento::Auxiliar, 300, 100));
    ASSERT_TRUE(p && a);
    // Made outside the history, so the undo further down reaches the equation change directly.
    Enlazar(p, a);
    TEscenario* esc = D.ListaEscenarios()->Get(0);
    EXPECT_FALSE(a->ElemOk()); // no equation yet
    // The trailing operator makes the equation invalid and the result false, but the text is
    // stored all the same: the undo below has to bring it back.
    EXPECT_FALSE(M.CambiarPropiedadesElemento(a, "", p->Identificador() + "*", 1,
                                              TModoDefinicion::md_Funcion, esc, ""));
    EXPECT_FALSE(a->ElemOk());
    // The unit is written with a hexadecimal escape, which ends at the letter o because that is
    // not a hexadecimal digit. This puts one single byte between "1/a" and "o".
    EXPECT_TRUE(M.CambiarPropiedadesElemento(p, "Tasa", "0.5", 1, TModoDefinicion::md_Funcion,
                                             esc, "1/a\xF1o"));
    // Valid this time because the parameter is linked to the auxiliary and the operator has its
    // second operand.
    EXPECT_TRUE(M.CambiarPropiedadesElemento(a, "", p->Identificador() + "*2", 1,
                                             TModoDefinicion::md_Funcion, esc, ""));
    EXPECT_TRUE(a->ElemOk());
    EXPECT_TRUE(p->ElemOk());
    EXPECT_EQ(p->Descripcion(), "Tasa");
    // Undoing the fix brings the mark back at once; redoing it clears it again.
    M.DesHacer();
    EXPECT_EQ(a->Definicion(), p->Identificador() + "*");
    EXPECT_FALSE(a->ElemOk());
    M.ReHacer();
    EXPECT_TRUE(a->ElemOk());
}

TEST_F(ManejadorElementos, UnaConexionRechazadaOSobreNadaNoDejaRastro)
{
    auto* p = dynamic_cast<TElemento*>(M.CrearElemento(TTipoElemento::Parametro, 100, 100));
    auto* q = dynamic_cast<TElemento*>(M.CrearElemento(TTipoElemento::Parametro, 300, 100));
    ASSERT_TRUE(p && q);
    const TPunto a = Centro(p), b = Centro(q);
    struct TCaso {
        const char* Nombre;
        TPunto Destino;
        bool SiEncimaCree;
        int Mensajes; // boxes shown
    };
    // Only a refused target shows a box. Letting go over nothing, over the origin itself or
    // without leave to create just cancels quietly.
    const TCaso casos[] = {
        {"en un parametro, que no admite entradas", b, true, 1},
        {"sobre nada", {600, 600}, true, 0},
        {"sobre su propio origen", a, true, 0},
        {"sin permiso de crear", b, false, 0},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        // Drained for each case, so the check for no messages covers this drag alone.
        Tomar();
        Puerto.Textos.clear();
        M.ArrastrarLinea(a.X, a.Y, TEstadoArrastre::eaCreacion, c.SiEncimaCree);
        M.ArrastrarLinea(c.Destino.X, c.Destino.Y, TEstadoArrastre::eaArrastre, c.SiEncimaCree);
        EXPECT_EQ(M.ArrastrarLinea(c.Destino.X, c.Destino.Y, TEstadoArrastre::eaDestruccion,
                                   c.SiEncimaCree),
                  nullptr);
        // The dragged link is discarded on release, so the controller must not go on pointing to
        // it.
        EXPECT_EQ(M.UltimoObjetoArrastrado(), nullptr);
        EXPECT_EQ(static_cast<int>(Puerto.Textos.size()), c.Mensajes);
        // Equal to the total number of boxes, which shows that no box with another code was
        // raised.
        EXPECT_EQ(Puerto.Cuantos(1018), c.Mensajes);
        EXPECT_TRUE(Tomar().empty()); // not even "modified"
        // Just the two creations from the start of the test.
        EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 2);
        EXPECT_EQ(D.ListaLinea()->Count(), 0);
        // A link under way is tied to its origin, so a cancelled one must also leave the lists of
        // both ends.
        EXPECT_EQ(p->ListaSalen()->Count(), 0);
        EXPECT_EQ(q->ListaLlegan()->Count(), 0);
    }
}

TEST_F(ManejadorElementos, LaHistoriaGuardaDiezCambiosDelDiagrama)
{
    // Each parameter is 60 to the right of the one before.
    for (int i = 0; i < 11; ++i)
        ASSERT_NE(M.CrearElemento(TTipoElemento::Parametro, 100 + 60 * i, 100), nullptr);
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 10);
    for (int i = 0; i < 11; ++i)
        M.DesHacer();
    // The first creation can no longer be undone.
    ASSERT_EQ(D.ListaElementos()->Count(), 1);
    // The ten undos that take effect remove the newest first, which leaves the first parameter
    // with its automatic name.
    EXPECT_EQ(D.ListaElementos()->Get(0)->Identificador(), "Parametro_1");
    // A new change after undoing empties the redo list.
    M.CrearElemento(TTipoElemento::Auxiliar, 100, 300);
    EXPECT_EQ(M.ListaOrdenesRehacer().Count(), 0);
    EXPECT_EQ(Tomar().back(), (TM{6, 0, 0}));
}

TEST_F(ManejadorElementos, MoverRenombrarDarFormatoYBorrar)
{
    auto* nivel = dynamic_cast<TNivel*>(M.CrearElemento(TTipoElemento::Nivel, 300, 100));
    auto* p = dynamic_cast<TElemento*>(M.CrearElemento(TTipoElemento::Parametro, 100, 300));
    auto* a = dynamic_cast<TElemento*>(M.CrearElemento(TTipoElemento::Auxiliar, 300, 300));
    ASSERT_TRUE(nivel && p && a);
    // The link and the equation are set directly, so the history holds just the three creations
    // when the counting begins.
    Enlazar(p, a);
    a->SetDefinicion(p->Identificador() + "*2");
    const TRectangulo antes = nivel->VariablesGraficas().Rct;

    // Moving with nothing selected records nothing.
    M.DeSeleccionarTodo();
    M.MoverSeleccion(10, 5);
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 3);
    M.SeleccionarTodo();
    M.MoverSeleccion(10, 5);
    // The rectangle's Left and Top shift by 10 and 5.
    EXPECT_EQ(nivel->VariablesGraficas().Rct.Left, antes.Left + 10);
    EXPECT_EQ(nivel->VariablesGraficas().Rct.Top, antes.Top + 5);

    ASSERT_TRUE(M.CambiarNombre(p, "Tasa"));
    EXPECT_EQ(p->Identificador(), "Tasa");
    // Renaming also rewrites the equations that use the name; otherwise the auxiliary would refer
    // to an element that no longer exists.
    EXPECT_EQ(a->Definicion(), "Tasa*2");

    TFormatoElementos formato;
    formato.CambioTamano = true;
    formato.Tamano = 200;
    M.CambiarFormatoElementos({nivel}, formato);
    // A size of 200 doubles the width, which is what Right holds.
    EXPECT_EQ(nivel->VariablesGraficas().Rct.Right, antes.Right * 2);
    // The same format again changes nothing: nothing to undo, the project stays saved.
    const int ordenes = M.ListaOrdenesDeshacer().Count();
    Tomar();
    M.CambiarFormatoElementos({nivel}, formato);
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), ordenes);
    EXPECT_TRUE(Tomar().empty());

    M.DeSeleccionarTodo();
    // The flag is set on the element itself, so only the parameter goes and the auxiliary it feeds
    // remains.
    ObtenerVariablesGraficas(p)->IsSelected = true;
    Tomar();
    M.EliminarSeleccion();
    EXPECT_EQ(D.ListaElementos()->IndexOf(p), -1);
    EXPECT_EQ(a->ListaLlegan()->Count(), 0);
    EXPECT_FALSE(a->ElemOk()); // its feeder is gone
    // Seven steps: three creations, a move, a renaming, a format and this deletion. The move with
    // nothing selected and the repeated format add none.
    EXPECT_EQ(Tomar(), (std::vector<TM>{{5, 2, 0}, {11, 7, 0}, {6, 0, 0}}));
    // Deleting with nothing selected records nothing.
    M.EliminarSeleccion();
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 7);

    // The undos run backwards through deletion, format, renaming and move, each followed by a
    // check of just what that step had changed.
    M.DesHacer();
    EXPECT_GE(D.ListaElementos()->IndexOf(p), 0);
    // The link was removed along with the parameter and must return with it, or the equation of
    // the auxiliary would stay marked as failing.
    EXPECT_EQ(a->ListaLlegan()->Count(), 1);
    EXPECT_TRUE(a->ElemOk());
    M.DesHacer();
    EXPECT_EQ(nivel->VariablesGraficas().Rct.Right, antes.Right);
    M.DesHacer();
    // The equation is compared with the name now in force, so the two must have gone back
    // together.
    EXPECT_EQ(a->Definicion(), p->Identificador() + "*2");
    EXPECT_NE(p->Identificador(), "Tasa");
    M.DesHacer();
    EXPECT_EQ(nivel->VariablesGraficas().Rct.Left, antes.Left);
}

TEST_F(ManejadorElementos, UnRetardoMaterialVaConSuFlujoDeSalida)
{
    auto* rm = dynamic_cast<TRetardoMaterial*>(M.CrearRetardoMaterial(200, 100));
    ASSERT_NE(rm, nullptr);
    ASSERT_NE(rm->FlujoSalida(), nullptr);
    // One call adds the delay and its outflow. They are filed as one step, so a single undo takes
    // both away and neither is left without the other.
    EXPECT_EQ(D.ListaElementos()->Count(), 2);
    EXPECT_GE(D.ListaElementos()->IndexOf(rm->FlujoSalida()), 0);
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 1);
    M.DesHacer();
    EXPECT_EQ(D.ListaElementos()->Count(), 0);
    M.ReHacer();
    EXPECT_EQ(D.ListaElementos()->Count(), 2);
    // The outflow takes its verdict from the delay, and the two must still agree after the redo.
    EXPECT_EQ(rm->FlujoSalida()->ElemOk(), rm->ElemOk());
    // A clone clicked on empty space is nothing, and nothing is recorded.
    EXPECT_EQ(M.CrearElemento(TTipoElemento::Clon, 700, 700), nullptr);
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 1);
}

TEST_F(ManejadorElementos, UnNivelAgrandadoVuelveAPrenderSusFlujosPorSuCentro)
{
    auto* nivel = dynamic_cast<TNivel*>(M.CrearElemento(TTipoElemento::Nivel, 300, 100));
    ASSERT_NE(nivel, nullptr);
    // The centre before the level grows, kept as the reference for the offset measured at the end.
    const TPunto c = Centro(nivel);
    M.ArrastrarFlujo(100, c.Y, TEstadoArrastre::eaCreacion);
    M.ArrastrarFlujo(c.X, c.Y, TEstadoArrastre::eaArrastre);
    TFlujo* entra = M.ArrastrarFlujo(c.X, c.Y, TEstadoArrastre::eaDestruccion);
    // Pressing on the level makes it the origin of the new flow, while the first drag, released on
    // it, made it the destination.
    M.ArrastrarFlujo(c.X, c.Y, TEstadoArrastre::eaCreacion);
    M.ArrastrarFlujo(600, c.Y, TEstadoArrastre::eaArrastre);
    TFlujo* sale = M.ArrastrarFlujo(600, c.Y, TEstadoArrastre::eaDestruccion);
    ASSERT_TRUE(entra && sale);
    ASSERT_EQ(sale->Canal().Origen(), nivel);
    const TPunto nubeSale = sale->Canal().PDest;

    // Resizing only changes the rectangle; ArreglarNivelEnEditor is the call that moves the ends
    // of the pipes to the new centre.
    nivel->GetVariablesGraficas().SetTamano(200);
    M.ArreglarNivelEnEditor(nivel);
    const TPunto nuevo = Centro(nivel);
    EXPECT_EQ(entra->Canal().PosClickDest, nuevo);
    EXPECT_EQ(entra->Canal().Destino(), nivel);
    // The outflow leaves from the centre too; its cloud travels along, by the same offset.
    EXPECT_EQ(sale->Canal().PosClickOrig, nuevo);
    EXPECT_EQ(sale->Canal().Origen(), nivel);
    // If the centre moves 20 to the right, the free cloud at the far end must move 20 as well.
    EXPECT_EQ(sale->Canal().PDest.X - nubeSale.X, nuevo.X - c.X);
}

TEST_F(ManejadorElementos, LasAsasDeLoSeleccionado)
{
    TElemento* a = Crear(TTipoElemento::Auxiliar, 100, 100, "A", "1");
    TElemento* b = Crear(TTipoElemento::Auxiliar, 300, 100, "B", "A");
    TLinea* ab = Enlazar(a, b);
    ab->CalcDraw();
    TSector* s = Sector(400, 300);
    const TPunto esquina = s->MovePtSector();
    // The link stores its border point relative to the corner of its origin element, so Left and
    // Top are added to get diagram coordinates.
    const TPunto borde{ObtenerVariablesGraficas(a)->Rct.Left + ab->BOrg.X,
                       ObtenerVariablesGraficas(a)->Rct.Top + ab->BOrg.Y};

    TLinea* linea = nullptr;
    // Starts at a value other than clNinguno so that the check can see the failed search reset it.
    TCuadroLinea cuadro = TCuadroLinea::clTangDestino;
    TSector* sector = nullptr;
    // Unselected, neither offers its handles.
    EXPECT_FALSE(M.BordeDeLineaSeleccionado(borde.X, borde.Y, linea, cuadro));
    EXPECT_EQ(cuadro, TCuadroLinea::clNinguno);
    EXPECT_FALSE(M.BordeDeSectorSeleccionado(esquina.X - 2, esquina.Y - 2, sector));
    ab->SetSelected(true);
    s->SetSelected(true);
    EXPECT_TRUE(M.BordeDeLineaSeleccionado(borde.X, borde.Y, linea, cuadro));
    EXPECT_EQ(linea, ab);
    EXPECT_EQ(cuadro, TCuadroLinea::clBordeOrigen);
    // Two units inside the movable corner still counts as its handle; forty units away does not.
    EXPECT_TRUE(M.BordeDeSectorSeleccionado(esquina.X - 2, esquina.Y - 2, sector));
    EXPECT_EQ(sector, s);
    EXPECT_FALSE(M.BordeDeSectorSeleccionado(esquina.X - 40, esquina.Y - 40, sector));
    // The pointer held the sector from the call before, so null here shows that a miss clears it.
    EXPECT_EQ(sector, nullptr);
}

TEST_F(ManejadorElementos, UnSectorArrastradoQuedaSeleccionadoConElAspectoElegido)
{
    // No sector is selected, so the colour only becomes the default, which the sector dragged next
    // must take.
    M.SetColorSector(255);
    M.ArrastrarSector(100, 100, TEstadoArrastre::eaCreacion);
    M.ArrastrarSector(300, 250, TEstadoArrastre::eaArrastre);
    // The sector is returned at the release and filed there as one step, which the undo below
    // removes.
    TSector* s = M.ArrastrarSector(300, 250, TEstadoArrastre::eaDestruccion);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Selected());
    EXPECT_EQ(s->Color(), 255U);
    EXPECT_EQ(s->FormaSector, TDrawingTool::dtRoundRect);
    EXPECT_EQ(D.ListaSector()->Count(), 1);
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 1);
    M.DesHacer();
    EXPECT_EQ(D.ListaSector()->Count(), 0);
}

// Handles, flows, sectors and the clipboard ------------------------------------------------------

TEST_F(ManejadorElementos, LasAsasSeArrastranEnTresFasesYSeGrabanAlSoltar)
{
    TSector* s = Sector(10, 10);
    ASSERT_NE(s, nullptr);
    // The automatic description, kept to compare with after the undo.
    const std::string descripcion = s->Descripcion();
    TElemento* n = Crear(TTipoElemento::Nivel, 300, 100, "N", "1");
    auto* f = dynamic_cast<TFlujo*>(M.CreadorElementos().Crear(TTipoElemento::Flujo, 100, 100,
                                                               nullptr));
    ASSERT_NE(f, nullptr);
    f->SetDestino(nullptr, {200, 100});
    f->ArregloVisual();
    Tomar();

    M.CambiarTamanoSector(s, 100, 100, TCuando::tcIniciando);
    M.CambiarTamanoSector(s, 150, 120, TCuando::tcMoviendo);
    // Pressing and moving change the sector on screen, but only the release files a step;
    // otherwise one drag would fill the history.
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 0);
    M.CambiarTamanoSector(s, 200, 150, TCuando::tcFinalizando);
    EXPECT_EQ(s->MovePtSector(), (TPunto{200, 150}));
    const TRectangulo rn = ObtenerVariablesGraficas(n)->Rct;
    const TPunto centro{rn.Left + rn.Right / 2, rn.Top + rn.Bottom / 2};
    M.MoverNube(&f->Canal(), TCuadroEnNube::cnDestino, 200, 100, TCuando::tcIniciando);
    // Moving the cloud over the centre of the level and letting go ties that end of the flow to
    // the level.
    M.MoverNube(&f->Canal(), TCuadroEnNube::cnDestino, centro.X, centro.Y, TCuando::tcMoviendo);
    M.MoverNube(&f->Canal(), TCuadroEnNube::cnDestino, centro.X, centro.Y,
                TCuando::tcFinalizando);
    EXPECT_EQ(f->Canal().Destino(), n);
    M.CambiarPropiedadesFujo(f, false, true);
    EXPECT_TRUE(f->Espejo());
    EXPECT_TRUE(f->FlujoHor());
    M.CambiarDescripcionSector(s, "Ventas");
    EXPECT_EQ(s->Descripcion(), "Ventas");
    // One step each for the corner, the cloud, the flow's properties and the description; the
    // undos take them in reverse order.
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 4);
    EXPECT_EQ(Tomar().back(), (TM{11, 4, 0}));

    M.DesHacer();
    EXPECT_EQ(s->Descripcion(), descripcion);
    M.DesHacer();
    EXPECT_FALSE(f->Espejo());
    M.DesHacer();
    EXPECT_EQ(f->Canal().Destino(), nullptr);
    M.DesHacer();
    // Undo goes back to the corner as it was before the press, (60, 60), and not to the first
    // dragged point (100, 100).
    EXPECT_EQ(s->MovePtSector(), (TPunto{60, 60}));
    for (int i = 0; i < 4; ++i)
        M.ReHacer();
    EXPECT_EQ(s->MovePtSector(), (TPunto{200, 150}));
    EXPECT_EQ(f->Canal().Destino(), n);
    EXPECT_TRUE(f->Espejo());
    EXPECT_EQ(s->Descripcion(), "Ventas");
}

TEST_F(ManejadorElementos, CopiarNoSeDeshaceYPegarSi)
{
    TElemento* p = Crear(TTipoElemento::Parametro, 100, 100, "P", "1");
    ObtenerVariablesGraficas(p)->IsSelected = true;
    Tomar();
    M.Copiar();
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 0);
    // Copying leaves the project as saved.
    for (const TM& m : Tomar())
        EXPECT_NE(m[0], 5);
    M.Pegar();
    ASSERT_EQ(D.ListaElementos()->Count(), 2);
    TElemento* copia = D.ListaElementos()->Get(1);
    // The name P is taken by the original, so the pasted element must get another.
    EXPECT_NE(copia->Identificador(), "P");
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 1);
    M.DesHacer();
    EXPECT_EQ(D.ListaElementos()->Count(), 1);
    M.ReHacer();
    ASSERT_EQ(D.ListaElementos()->Count(), 2);
    // Later steps may point to the pasted object, so redo has to put back that object and not a
    // fresh copy.
    EXPECT_EQ(D.ListaElementos()->Get(1), copia); // the very same object
}

// Verification ------------------------------------------------------------------------------------

TEST_F(ManejadorElementos, UnaEcuacionQueFallaMarcaSuElemento)
{
    TElemento* p = Crear(TTipoElemento::Parametro, 100, 100, "P", "2");
    // Lacks its second operand, so only this element fails and the parameter it uses stays valid.
    TElemento* a = Crear(TTipoElemento::Auxiliar, 300, 100, "A", "P*");
    Enlazar(p, a);
    M.VerificarElementos(false);
    EXPECT_TRUE(p->ElemOk());
    EXPECT_FALSE(a->ElemOk());
    a->SetDefinicion("P*3");
    EXPECT_TRUE(M.VerificarElemento(a, true));
    M.VerificarElementos(false);
    EXPECT_TRUE(a->ElemOk());
    // A name the element is not fed by fails.
    a->SetDefinicion("Q*3");
    M.VerificarElementos(false);
    EXPECT_FALSE(a->ElemOk());
}

TEST_F(ManejadorElementos, ReglasDeVerificacionPorClase)
{
    TElemento* p = Crear(TTipoElemento::Parametro, 100, 100, "P", "2");
    TElemento* q = Crear(TTipoElemento::Parametro, 100, 200, "Q", "2");
    TElemento* tabla = Crear(TTipoElemento::Multiplicador, 300, 100, "T", "");
    // The factory's result serves only to tell success from failure; the clone itself is the last
    // element of the list. The fourth argument is its original, P.
    TElemento* clon = M.CreadorElementos().Crear(TTipoElemento::Clon, 500, 100, p)
                          ? D.ListaElementos()->Get(D.ListaElementos()->Count() - 1)
                          : nullptr;
    ASSERT_NE(clon, nullptr);
    TElemento* sub = Crear(TTipoElemento::Submodelo, 300, 300, "S", "");
    auto* rm = dynamic_cast<TRetardoMaterial*>(
        M.CreadorElementos().Crear(TTipoElemento::RetardoMaterial, 600, 300, nullptr));
    ASSERT_NE(rm, nullptr);

    M.VerificarElementos(false);
    // A table function with no input fails whatever its table; a submodel with no model fails.
    EXPECT_FALSE(tabla->ElemOk());
    EXPECT_FALSE(sub->ElemOk());
    EXPECT_TRUE(clon->ElemOk());
    EXPECT_EQ(rm->FlujoSalida()->ElemOk(), rm->ElemOk());

    Enlazar(p, tabla);
    const bool conUna = M.VerificarElemento(tabla, true);
    Enlazar(q, tabla);
    // A table function takes a single input, so the second link makes it fail.
    EXPECT_FALSE(M.VerificarElemento(tabla, true));
    (void)conUna; // with one input the table itself decides

    // The clone follows its original.
    p->SetDefinicion("2+");
    M.VerificarElementos(false);
    EXPECT_FALSE(p->ElemOk());
    EXPECT_FALSE(clon->ElemOk());
    // A null element is answered with false and is not dereferenced.
    EXPECT_FALSE(M.VerificarElemento(nullptr, true));
}

// Scenarios ---------------------------------------------------------------------------------------

TEST_F(ManejadorElementos, CadaEscenarioSeValidaConSusDefiniciones)
{
    TElemento* p = Crear(TTipoElemento::Parametro, 100, 100, "P", "2");
    TElemento* a = Crear(TTipoElemento::Auxiliar, 300, 100, "A", "P*3");
    Enlazar(p, a);
    // A scenario holds items that pair an element with a definition; choosing the scenario writes
    // those definitions into the elements.
    auto malo = std::make_unique<TEscenario>("Malo");
    auto item = std::make_unique<TItemEsc>(p);
    item->SetContenido("2+");
    malo->Add(std::move(item));
    auto bueno = std::make_unique<TEscenario>("Bueno");
    auto otro = std::make_unique<TItemEsc>(p);
    otro->SetContenido("5");
    bueno->Add(std::move(otro));
    TEscenario* porDefecto = D.ListaEscenarios()->Get(0);
    D.ListaEscenarios()->Get(0)->Add(std::make_unique<TItemEsc>(p));
    D.ListaEscenarios()->Get(0)->Get(0)->SetContenido("2");
    // Taken before the moves below: moving a unique_ptr hands over the same object, so these
    // pointers stay good while the project keeps the scenarios.
    TEscenario* pMalo = malo.get();
    TEscenario* pBueno = bueno.get();
    D.ListaEscenarios()->Add(std::move(malo));
    D.ListaEscenarios()->Add(std::move(bueno));

    M.SeleccionarEscenario(porDefecto);
    Tomar();
    M.CheckEscenarios();
    EXPECT_TRUE(porDefecto->EsValido());
    EXPECT_FALSE(pMalo->EsValido());
    EXPECT_TRUE(pBueno->EsValido());
    // The check writes definitions into the elements as it goes, yet it must not report the
    // project as changed.
    EXPECT_EQ(Tomar(), (std::vector<TM>{{6, 0, 0}}));
    // The scenario selected before is selected again.
    EXPECT_EQ(M.EscenarioActual(), porDefecto);
    // P passed through "2+" and "5" during the check; choosing the first scenario again brings
    // back "2".
    EXPECT_EQ(p->Definicion(), "2");
    EXPECT_TRUE(p->ElemOk());

    // A scenario deleted since is not selected again.
    M.SeleccionarEscenario(pBueno);
    // Index 2 is the second of the two added. Delete returns ownership, and the reset destroys the
    // scenario while it is still the chosen one, so the check must look for it before using it.
    std::unique_ptr<TEscenario> borrado = D.ListaEscenarios()->Delete(2);
    borrado.reset();
    M.CheckEscenarios();
    EXPECT_EQ(p->Definicion(), "2+"); // the last scenario checked
    EXPECT_FALSE(p->ElemOk());
}

TEST_F(ManejadorElementos, ElChequeoDeEscenariosDaLoMismoQueVerificarCadaElementoDeNuevo)
{
    TElemento* p = Crear(TTipoElemento::Parametro, 100, 100, "P", "1");
    TElemento* q = Crear(TTipoElemento::Parametro, 100, 200, "Q", "2");
    TElemento* n = Crear(TTipoElemento::Nivel, 300, 100, "N", "10");
    TElemento* a = Crear(TTipoElemento::Auxiliar, 300, 200, "A", "P+Q*N");
    TElemento* t = Crear(TTipoElemento::Multiplicador, 500, 200, "T", "INTLINEAL(0,0,1,0,1,2)");
    Enlazar(p, a);
    Enlazar(q, a);
    Enlazar(n, a);
    Enlazar(a, t);
    // The clone follows P, which is the first element of the list.
    ASSERT_NE(M.CreadorElementos().Crear(TTipoElemento::Clon, 600, 100, p), nullptr);
    TElemento* clon = D.ListaElementos()->Get(D.ListaElementos()->Count() - 1);
    // Scenario 2 has no item for P: P keeps the definition scenario 1 gave it, as when the
    // scenarios are selected one after another, and fails it.
    const std::vector<std::vector<std::pair<TElemento*, const char*>>> items = {
        {{p, "1"}, {n, "10"}},
        {{p, "2+"}},
        {{n, "7"}, {t, "INTLINEAL(0,0,1,0,1,2)"}},
        {{p, "3"}, {n, "5"}, {t, "INTLINEAL(0,0,1,0,x)"}},
        {{p, "1"}, {q, "4"}, {t, "INTLINEAL(0,0,2,0,1)"}},
    };
    TListaEscenarios& escenarios = *D.ListaEscenarios();
    for (size_t k = 0; k < items.size(); ++k) {
        // The first set goes into the fixture's default scenario; the others are added, and Add
        // gives the index to fetch them by.
        TEscenario* esc = k == 0 ? escenarios.Get(0)
                                 : escenarios.Get(escenarios.Add(std::make_unique<TEscenario>(
                                       "E" + std::to_string(k))));
        for (const auto& [e, contenido] : items[k]) {
            auto item = std::make_unique<TItemEsc>(e);
            item->SetContenido(contenido);
            esc->Add(std::move(item));
        }
    }

    // Each scenario in turn, every element bound and evaluated on its own.
    M.VerificarElementos(false);
    std::vector<bool> validos;
    std::vector<std::vector<bool>> banderas;
    for (int k = 0; k < escenarios.Count(); ++k) {
        TEscenario* esc = escenarios.Get(k);
        // Nothing is put back between scenarios, so an element without an item keeps what an
        // earlier one gave it.
        for (int i = 0; i < esc->Count(); ++i)
            esc->Get(i)->Elemento()->SetDefinicion(esc->Get(i)->Contenido());
        std::vector<bool> f;
        bool valido = true;
        for (int i = 0; i < D.ListaElementos()->Count(); ++i) {
            TElemento* e = D.ListaElementos()->Get(i);
            // The clone has no equation to evaluate and takes the result of P, which sits at
            // position 0.
            const bool ok = e == clon ? f[0] : M.VerificarElemento(e, true);
            f.push_back(ok);
            valido = valido && ok;
        }
        banderas.push_back(f);
        validos.push_back(valido);
    }
    // Scenario 1 breaks P, 2 inherits the broken P, 3 mends P but has a faulty table, and 4 gives
    // both a valid definition again.
    EXPECT_EQ(validos, (std::vector<bool>{true, false, false, false, true}));

    // The same from the first definitions, through the controller's check.
    for (const auto& [e, contenido] : items[0])
        e->SetDefinicion(contenido);
    // The first scenario covers only P and N, so Q and the table must be put back by hand to start
    // from the same point as the first pass.
    q->SetDefinicion("2");
    t->SetDefinicion("INTLINEAL(0,0,1,0,1,2)");
    M.SeleccionarEscenario(escenarios.Get(0));
    M.CheckEscenarios();
    for (int k = 0; k < escenarios.Count(); ++k)
        EXPECT_EQ(escenarios.Get(k)->EsValido(), validos[static_cast<size_t>(k)]) << k;
    // Back in the first scenario: P and N as it says, Q and T as the last scenario left them.
    EXPECT_EQ(p->Definicion(), "1");
    EXPECT_EQ(q->Definicion(), "4");
    EXPECT_EQ(t->Definicion(), "INTLINEAL(0,0,2,0,1)");
    EXPECT_TRUE(t->ElemOk());
    EXPECT_TRUE(clon->ElemOk());
}

TEST_F(ManejadorElementos, LasPruebasSonRepetiblesConLaMismaSemilla)
{
    // 1/(P-500) fails only when the test value drawn for P is 500.
    TElemento* p = Crear(TTipoElemento::Parametro, 100, 100, "P", "2");
    TElemento* a = Crear(TTipoElemento::Auxiliar, 300, 100, "A", "1/(P-500)");
    Enlazar(p, a);
    std::vector<bool> primera, segunda;
    // Seeded again before each series, so both draw the same values in the same order.
    SembrarGeneradorAleatorio(5);
    for (int i = 0; i < 50; ++i) {
        M.VerificarElementos(false);
        primera.push_back(a->ElemOk());
    }
    SembrarGeneradorAleatorio(5);
    for (int i = 0; i < 50; ++i) {
        M.VerificarElementos(false);
        segunda.push_back(a->ElemOk());
    }
    // Compared round by round: a failure has to appear in the same position in both series, not
    // merely as often.
    EXPECT_EQ(primera, segunda);
}

// Files -------------------------------------------------------------------------------------------

TEST_F(ManejadorElementos, GuardarYCargarDicenQueElDiagramaQuedoGuardado)
{
    Crear(TTipoElemento::Parametro, 100, 100, "P", "2+");
    TDatosEnMemoria espacio;
    Tomar();
    // Saving succeeds although the only element has an invalid equation; verification marks it
    // afterwards and does not stop the file.
    ASSERT_TRUE(M.GuardarEnEspacio(espacio));
    // Saving checks every element and every scenario afterwards.
    EXPECT_EQ(Tomar(), (std::vector<TM>{{5, 1, 0}, {6, 0, 0}}));
    EXPECT_FALSE(D.ListaElementos()->Get(0)->ElemOk());

    TDatosProyectoTarvesino otro;
    CrearListasDiagrama(otro);
    otro.SetListaEscenarios(std::make_unique<TListaEscenarios>());
    // A second controller over an empty project, so what is loaded can come only from the stream.
    TManejadorElementos m2;
    std::vector<TM> mensajes;
    m2.SetOnMensaje([&](TMensaje& m) { mensajes.push_back({m.IDMensaje, m.Parametro1, 0}); });
    m2.SetDatosProyecto(&otro);
    // Writing leaves the position at the end, so the stream is rewound before reading.
    espacio.SetPosition(0);
    ASSERT_TRUE(m2.CargarDesdeEspacio(espacio));
    EXPECT_EQ(mensajes, (std::vector<TM>{{5, 1, 0}}));
    ASSERT_EQ(otro.ListaElementos()->Count(), 1);

    // A failed load sends nothing.
    mensajes.clear();
    TDatosEnMemoria basura;
    // A lone integer is no diagram, so the load has to stop and give a reason in the error
    // argument.
    basura.EscribirEntero(7);
    basura.SetPosition(0);
    TErrorCarga error{};
    EXPECT_FALSE(m2.CargarDesdeEspacio(basura, &error));
    EXPECT_NE(error, TErrorCarga::Ninguno);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(ManejadorElementos, UnDiagramaAbiertoNoTraeSeleccion)
{
    // Saved with an element, a flow's pipe, a link and a sector selected.
    TElemento* p = Crear(TTipoElemento::Parametro, 100, 100, "P", "2");
    TElemento* n = Crear(TTipoElemento::Nivel, 300, 100, "N", "1");
    auto* f = dynamic_cast<TFlujo*>(M.CreadorElementos().Crear(TTipoElemento::Flujo, 200, 300, n));
    ASSERT_NE(f, nullptr);
    Enlazar(p, n)->SetSelected(true);
    Sector(20, 20)->SetSelected(true);
    M.SeleccionarTodo();
    // Clears the flow's own flag but leaves its pipe selected, as the two carry separate flags and
    // the loading must clear both kinds.
    f->GetVariablesGraficas().IsSelected = false;
    ASSERT_TRUE(f->Canal().GetVariablesGraficas().IsSelected);
    const int seleccionados = M.NumeroSeleccionados();
    ASSERT_GE(seleccionados, 4);
    TDatosEnMemoria espacio;
    ASSERT_TRUE(M.GuardarEnEspacio(espacio));

    // The stored flags are kept (copies of a selection paste selected); opening clears them.
    TDatosProyectoTarvesino leido;
    CrearListasDiagrama(leido);
    leido.SetListaEscenarios(std::make_unique<TListaEscenarios>());
    espacio.SetPosition(0);
    TErrorCarga error{};
    // Loads through the project itself, without a controller, to read the flags just as they were
    // stored.
    ASSERT_TRUE(leido.CargarDesdeEspacio(espacio, error, false));
    TManejadorElementos m2;
    m2.SetDatosProyecto(&leido);
    EXPECT_EQ(m2.NumeroSeleccionados(), seleccionados);

    TDatosProyectoTarvesino abierto;
    CrearListasDiagrama(abierto);
    abierto.SetListaEscenarios(std::make_unique<TListaEscenarios>());
    TManejadorElementos m3;
    m3.SetDatosProyecto(&abierto);
    espacio.SetPosition(0);
    ASSERT_TRUE(m3.CargarDesdeEspacio(espacio));
    ASSERT_EQ(abierto.ListaElementos()->Count(), 3);
    EXPECT_EQ(m3.NumeroSeleccionados(), 0);
    // Elements keep their order in the file: P, N and then the flow.
    auto* flujo = dynamic_cast<TFlujo*>(abierto.ListaElementos()->Get(2));
    ASSERT_NE(flujo, nullptr);
    EXPECT_FALSE(flujo->Canal().GetVariablesGraficas().IsSelected);
}

// Renaming ----------------------------------------------------------------------------------------

TEST_F(ManejadorElementos, NombresRechazados)
{
    TElemento* a = Crear(TTipoElemento::Auxiliar, 100, 100, "A", "1");
    Crear(TTipoElemento::Auxiliar, 300, 100, "B", "1");
    TSector* s = Sector(10, 300);
    // Giving an element the name it already has succeeds but files no step.
    EXPECT_TRUE(M.CambiarNombre(a, "A"));
    EXPECT_EQ(M.ListaOrdenesDeshacer().Count(), 0);
    // Refused are a name in use in either case, words such as PI, dt and Pulse that no element
    // bears, a leading digit, a space and an empty name.
    for (const char* malo : {"B", "b", "PI", "dt", "Pulse", "1x", "a b", ""}) {
        SCOPED_TRACE(malo);
        Puerto.Textos.clear();
        EXPECT_FALSE(M.CambiarNombre(a, malo));
        EXPECT_EQ(Puerto.Cuantos(1016), 1);
        EXPECT_NE(Puerto.Textos.at(0).find(std::string("\"") + malo + "\""), std::string::npos);
        EXPECT_EQ(a->Identificador(), "A");
    }
    Puerto.Textos.clear();
    // The rules above are for names used in equations; the same call lets a sector have spaces.
    EXPECT_TRUE(M.CambiarNombre(s, "Zona de ventas 1"));
    EXPECT_TRUE(Puerto.Textos.empty());
}

TEST_F(ManejadorElementos, SuPropioNombreEnOtrasLetrasNoChocaConsigoMismo)
{
    TElemento* a = Crear(TTipoElemento::Auxiliar, 100, 100, "Poblacion", "1");
    Crear(TTipoElemento::Auxiliar, 300, 100, "Doble", "1");
    // Only the letters change: the name is still the element's own.
    ASSERT_TRUE(M.CambiarNombre(a, "POBLACION"));
    EXPECT_EQ(a->Identificador(), "POBLACION");
    EXPECT_TRUE(Puerto.Textos.empty());
    // A change of case alone is still a real change, so it is filed and can be undone.
    M.DesHacer();
    EXPECT_EQ(a->Identificador(), "Poblacion");
    // Another element's name, in any letters, and a malformed one stay refused.
    for (const char* malo : {"DOBLE", "doble", "Pobla cion"}) {
        SCOPED_TRACE(malo);
        Puerto.Textos.clear();
        EXPECT_FALSE(M.CambiarNombre(a, malo));
        EXPECT_EQ(Puerto.Cuantos(1016), 1);
        EXPECT_EQ(a->Identificador(), "Poblacion");
    }
}

} // namespace

/// Everything that places a pipe: its ends, clouds, bends and valve.
struct TFormaTuberia {
    TNube::TGeometria Canal;
    TRectangulo Valvula;
    // The end elements are compared by address, so undo must tie the pipe to the same level again
    // and not to an equal one.
    TElemento* Origen;
    TElemento* Destino;
    // Compares member by member. A field added to the geometry has to be added here too, or a
    // difference in it would pass unnoticed.
    bool operator==(const TFormaTuberia& O) const
    {
        const auto& a = Canal;
        const auto& b = O.Canal;
        return a.FROrig == b.FROrig && a.FRDest == b.FRDest && a.RSEsquina == b.RSEsquina &&
               a.Horizontal == b.Horizontal && a.Arriba == b.Arriba && a.Derecha == b.Derecha &&
               a.POrig == b.POrig && a.PDest == b.PDest && a.PosClickOrig == b.PosClickOrig &&
               a.PosClickDest == b.PosClickDest && a.RSOrig == b.RSOrig && a.RSDest == b.RSDest &&
               a.RLineOrig == b.RLineOrig && a.RLineDest == b.RLineDest &&
               Valvula == O.Valvula && Origen == O.Origen && Destino == O.Destino;
    }
};

// Copies the present values, so the result stays as it was while the flow goes on changing.
TFormaTuberia Forma(TFlujo* Flujo)
{
    const TNube& c = Flujo->Canal();
    // The values are positional and must follow the order in which TGeometria declares its
    // members: several share a type, so a swap would still compile.
    TNube::TGeometria g{c.RSEsquina, c.FRDest, c.FROrig, c.Horizontal, c.Arriba, c.Derecha,
                        c.POrig, c.PDest, c.PosClickOrig, c.PosClickDest, c.RSOrig, c.RSDest,
                        c.RLineOrig, c.RLineDest};
    return {g, Flujo->VariablesGraficas().Rct, c.Origen(), c.Destino()};
}

bool SeCruzan(const TRectangulo& A, const TRectangulo& B)
{
    // Right and Bottom are width and height. The comparisons are strict, so rectangles that only
    // touch do not cross: with A from 0 to 10 and B from 10 to 20, 10 < 10 is false.
    return A.Left < B.Left + B.Right && B.Left < A.Left + A.Right && A.Top < B.Top + B.Bottom &&
           B.Top < A.Top + A.Bottom;
}

TEST_F(ManejadorElementos, BorrarUnNivelDejaNubesSueltasQueNoSeTapanYDeshacerLoRepone)
{
    // A pipe in and a pipe out of a small level, across it or along it.
    struct TCaso {
        const char* Nombre;
        // A zero X stands for the centre of the level. The Y of the first point is an offset from
        // that centre; the Y of the second is absolute, with zero again meaning the centre.
        TPunto DesdeEntra, HastaSale;
    };
    const TCaso casos[] = {
        {"horizontal", {100, 0}, {600, 0}},
        {"vertical", {0, -250}, {0, 400}},
        {"en esquina", {100, 0}, {0, 400}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        auto* nivel = dynamic_cast<TNivel*>(M.CrearElemento(TTipoElemento::Nivel, 300, 300));
        ASSERT_NE(nivel, nullptr);
        const TPunto c = Centro(nivel);
        // For the vertical case this is the centre's X and 250 above it; for the horizontal one it
        // is X 100 at the height of the centre.
        const TPunto desde{caso.DesdeEntra.X ? caso.DesdeEntra.X : c.X, c.Y + caso.DesdeEntra.Y};
        const TPunto hasta{caso.HastaSale.X ? caso.HastaSale.X : c.X, caso.HastaSale.Y ? caso.HastaSale.Y : c.Y};
        M.ArrastrarFlujo(desde.X, desde.Y, TEstadoArrastre::eaCreacion);
        M.ArrastrarFlujo(c.X, c.Y, TEstadoArrastre::eaArrastre);
        TFlujo* entra = M.ArrastrarFlujo(c.X, c.Y, TEstadoArrastre::eaDestruccion);
        M.ArrastrarFlujo(c.X, c.Y, TEstadoArrastre::eaCreacion);
        M.ArrastrarFlujo(hasta.X, hasta.Y, TEstadoArrastre::eaArrastre);
        TFlujo* sale = M.ArrastrarFlujo(hasta.X, hasta.Y, TEstadoArrastre::eaDestruccion);
        ASSERT_TRUE(entra && sale);
        ASSERT_EQ(entra->Canal().Destino(), nivel);
        ASSERT_EQ(sale->Canal().Origen(), nivel);
        // Taken before the deletion, with both pipes tied to the level, as the state each undo
        // must restore exactly.
        const TFormaTuberia entraAntes = Forma(entra), saleAntes = Forma(sale);

        M.DeSeleccionarTodo();
        // Only the level is selected, so the pipes survive and each is left with a free cloud
        // where the level was.
        nivel->GetVariablesGraficas().IsSelected = true;
        M.EliminarSeleccion();
        ASSERT_EQ(D.ListaElementos()->IndexOf(nivel), -1);
        EXPECT_EQ(entra->Canal().Destino(), nullptr);
        EXPECT_EQ(sale->Canal().Origen(), nullptr);
        // Both loose ends met at the same level, so left alone their clouds could fall on top of
        // each other.
        EXPECT_FALSE(SeCruzan(entra->Canal().FRDest, sale->Canal().FROrig));
        // Each freed cloud still sits at its own pipe's end.
        EXPECT_EQ(entra->Canal().POrig, entraAntes.Canal.POrig);
        EXPECT_EQ(sale->Canal().PDest, saleAntes.Canal.PDest);
        const TFormaTuberia entraSuelta = Forma(entra), saleSuelta = Forma(sale);

        M.DesHacer();
        EXPECT_GE(D.ListaElementos()->IndexOf(nivel), 0);
        EXPECT_TRUE(Forma(entra) == entraAntes);
        EXPECT_TRUE(Forma(sale) == saleAntes);
        M.ReHacer();
        // Redo must reach the same loose shape as the deletion did, not place the clouds anew from
        // another starting point.
        EXPECT_TRUE(Forma(entra) == entraSuelta);
        EXPECT_TRUE(Forma(sale) == saleSuelta);
        // A second undo after the redo shows that the round trip does not shift the pipes little
        // by little.
        M.DesHacer();
        EXPECT_TRUE(Forma(entra) == entraAntes);
        EXPECT_TRUE(Forma(sale) == saleAntes);

        // Clear the canvas for the next case.
        M.SeleccionarTodo();
        // Each case puts its level at (300, 300), so what is left of the last one would be in its
        // way.
        M.EliminarSeleccion();
        ASSERT_EQ(D.ListaElementos()->Count(), 0);
    }
}
