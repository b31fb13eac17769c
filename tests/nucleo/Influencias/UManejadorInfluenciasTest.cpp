// The influence diagram's commands, driven through its editing controller.
#include "Influencias/UManejadorInfluencias.h"
#include "../Comunes/ApoyoProyecto.h"
#include "ApoyoInfluencias.h"
#include "Comunes/UMensaje.h"
#include "Editor/ULinea.h"
#include "Editor/UManejadorElementos.h"
#include "Influencias/UOrdenesInfluencia.h"
#include "Influencias/UPintorInfluencias.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace apoyo_influencias;

namespace {

// Rct does not hold two corners: Right and Bottom are the width and height, so the centre is Left
// plus half of Right. With Left 40 and Right 20 the centre is at 50. Integer division drops the
// odd pixel. Code that needs the real right edge must add Left and Right, as the curve test below
// does.
TPunto Centro(TObjeto* O)
{
    const TRectangulo& r = ObtenerVariablesGraficas(O)->Rct;
    return {r.Left + r.Right / 2, r.Top + r.Bottom / 2};
}

// Returns a writable reference, so a test can move a node or mark it selected by changing the
// fields directly. This goes around the controller's commands.
TVariablesGraficas& V(TObjeto* O)
{
    return *ObtenerVariablesGraficas(O);
}

bool Seleccionado(TObjeto* O)
{
    return ObtenerVariablesGraficas(O)->IsSelected;
}

/// An empty influence diagram under its controller, the messages 5 it sent and the message
/// boxes shown.
class ManejadorInfluencias : public ::testing::Test {
protected:
    void SetUp() override
    {
        M.SetDatosProyecto(D.get());
        // Keeps message id and first parameter as a pair, in order of arrival, so a test can
        // compare the whole sequence. In the tests below an edit shows up as {5, 2} and a save or
        // load as {5, 1}. The pointer check ties every message to this controller.
        M.SetOnMensaje([this](TMensaje& m) {
            EXPECT_EQ(m.ObjetoGenerador, &M);
            Mensajes.push_back({m.IDMensaje, m.Parametro1});
        });
    }

    // Gives nullptr when the controller refuses to create the node, since a dynamic_cast of a null
    // pointer is null. Tests of the refusals rely on that.
    TElemento* Nodo(TTipoElemento Tipo, int32_t X, int32_t Y)
    {
        return dynamic_cast<TElemento*>(M.CrearElementoI(Tipo, X, Y));
    }
    /// A line dragged from the centre of O to the centre of Destino; nullptr when refused.
    TLineaInfluencia* Arrastrar(TElemento* O, TElemento* Destino)
    {
        const TPunto a = Centro(O), b = Centro(Destino);
        // A drag is three calls in fixed order: press, move, release. The last argument is the
        // leave to create the line, and it is true on the release alone. The move lands one pixel
        // to the right of the centre, so the release still brings a new position.
        M.ArrastrarLineaInfluencia(a.X, a.Y, TEstadoArrastre::eaCreacion, false);
        M.ArrastrarLineaInfluencia(b.X + 1, b.Y, TEstadoArrastre::eaArrastre, false);
        return M.ArrastrarLineaInfluencia(b.X, b.Y, TEstadoArrastre::eaDestruccion, true);
    }
    /// A line from O's centre out of it and back onto its centre.
    TLineaInfluencia* ArrastrarPropia(TElemento* O)
    {
        const TPunto a = Centro(O);
        M.ArrastrarLineaInfluencia(a.X, a.Y, TEstadoArrastre::eaCreacion, false);
        // The point 100 below the centre takes the pointer out of the node. Without it the gesture
        // would stay inside, and such a gesture leaves no line, as the click test shows.
        M.ArrastrarLineaInfluencia(a.X, a.Y + 100, TEstadoArrastre::eaArrastre, false);
        M.ArrastrarLineaInfluencia(a.X + 1, a.Y, TEstadoArrastre::eaArrastre, false);
        return M.ArrastrarLineaInfluencia(a.X, a.Y, TEstadoArrastre::eaDestruccion, true);
    }
    // Names come in list order, so a comparison with a literal vector checks the order of the
    // nodes as well as the names.
    std::vector<std::string> Nombres() const
    {
        std::vector<std::string> n;
        for (int i = 0; i < D->ListaElementosI()->Count(); ++i)
            n.push_back(D->ListaElementosI()->Get(i)->Identificador());
        return n;
    }
    int Lineas() const { return D->ListaLineaInfluencia()->Count(); }

    // Collects the message boxes: Textos has their full texts, Cuantos the number shown with a
    // given code. Tests that count boxes after earlier refusals clear Textos first.
    TMensajesPrueba Puerto;
    // Declared before M on purpose of lifetime: members are destroyed in reverse order, so the
    // controller, which holds a raw pointer to this data, goes first.
    std::unique_ptr<TDatosProyectoInfluencia> D = CrearDatosProyectoInfluencia();
    TManejadorElementosInfluencias M;
    std::vector<std::array<int, 2>> Mensajes;
};

} // namespace

TEST_F(ManejadorInfluencias, LosNombresPorDefectoLlenanHuecosYElCicloNecesitaUnElemento)
{
    // A loop marker is refused while the diagram has no element; the same request succeeds further
    // down, once elements exist.
    EXPECT_EQ(Nodo(TTipoElemento::CicloI, 10, 10), nullptr);
    EXPECT_TRUE(Mensajes.empty()); // nothing made, nothing changed
    Nodo(TTipoElemento::ElementoI, 10, 10);
    Nodo(TTipoElemento::ElementoI, 100, 10);
    Nodo(TTipoElemento::ElementoI, 200, 10);
    // Frees the number 2. The next element takes Elemento_2, and the one after it gets Elemento_4,
    // because 1, 2 and 3 are then in use. Loop markers count on their own, from Ciclo_1.
    D->ListaElementosI()->Get(1)->SetIdentificador("Otro");
    EXPECT_EQ(Nodo(TTipoElemento::ElementoI, 300, 10)->Identificador(), "Elemento_2");
    EXPECT_EQ(Nodo(TTipoElemento::CicloI, 10, 100)->Identificador(), "Ciclo_1");
    EXPECT_EQ(Nodo(TTipoElemento::ElementoI, 400, 10)->Identificador(), "Elemento_4");
    // Four elements before and around the loop marker, the marker itself and one last element
    // would be miscounted easily: the calls are three, then one, one and one, six in total. The
    // direct SetIdentificador sent nothing.
    EXPECT_EQ(Mensajes.size(), 6u);

    // A clone: only of an element, never of a loop marker (silently) or of a clone (1026).
    TElemento* e = D->ListaElementosI()->Get(0);
    // Index 4 follows the order of creation: three elements, the one that reused number 2, then
    // the loop marker.
    TElemento* ciclo = D->ListaElementosI()->Get(4);
    EXPECT_EQ(Nodo(TTipoElemento::ClonI, 700, 700), nullptr);
    EXPECT_EQ(Nodo(TTipoElemento::ClonI, Centro(ciclo).X, Centro(ciclo).Y), nullptr);
    EXPECT_TRUE(Puerto.Textos.empty());
    // The point has two uses here: it picks the element to clone and becomes the corner of the
    // clone.
    TElemento* clon = Nodo(TTipoElemento::ClonI, Centro(e).X, Centro(e).Y);
    ASSERT_NE(clon, nullptr);
    EXPECT_EQ(clon->Original(), e);
    EXPECT_EQ(clon->Identificador(), e->Identificador());
    // Its top-left corner where it was asked for.
    EXPECT_EQ(V(clon).Rct.Left, Centro(e).X);
    // The clone starts at the element's centre, so the two overlap. With equal sizes the clone's
    // centre falls on the element's lower right corner, and 3 more pixels in both directions reach
    // a place covered by the clone alone.
    EXPECT_EQ(Nodo(TTipoElemento::ClonI, Centro(clon).X + 3, Centro(clon).Y + 3), nullptr);
    EXPECT_EQ(Puerto.Cuantos(1026), 1);
}

TEST_F(ManejadorInfluencias, ReglasDeConexion)
{
    TElemento* a = Nodo(TTipoElemento::ElementoI, 40, 40);
    TElemento* b = Nodo(TTipoElemento::ElementoI, 240, 40);
    TElemento* c = Nodo(TTipoElemento::ElementoI, 440, 40);
    TElemento* ciclo = Nodo(TTipoElemento::CicloI, 40, 240);
    TElemento* a1 = Nodo(TTipoElemento::ClonI, Centro(a).X, Centro(a).Y);
    // A new clone lies over its element, with its corner on the element's centre. It has to be
    // moved before the next clone is asked for at that same point, or the click could find the
    // first clone there and be refused.
    V(a1).Rct.Left = 240;
    V(a1).Rct.Top = 240;
    TElemento* a2 = Nodo(TTipoElemento::ClonI, Centro(a).X, Centro(a).Y);
    V(a2).Rct.Left = 440;
    V(a2).Rct.Top = 240;
    // This line stays for the whole table: the cases refused with 1021 are duplicates of it.
    ASSERT_NE(Arrastrar(a, b), nullptr);

    struct Caso {
        TElemento* Origen;
        TElemento* Destino;
        int Codigo; // 0: accepted
        std::string Extra;
    };
    // The order of the rows matters, because an accepted line stays in the diagram for the rows
    // after it. A clone counts as its element: a1 -> b is refused as a second A -> B, and a1 -> a2
    // as a line from A to A.
    const Caso casos[] = {
        {ciclo, a, 1051, ""},
        {a, ciclo, 1018, ""},
        {a1, a, 1027, ""},
        {a, a2, 1027, ""},
        {a1, b, 1021, "Entre A -> B"},
        {a, b, 1021, "Entre A -> B"},
        {a1, a2, 1052, "Entre A -> A"},
        {b, c, 0, ""},
        {b, a2, 0, ""},
        {c, a, 0, ""},
    };
    // The names appear in the expected texts, such as "Entre A -> B", so they are set before the
    // loop. SetIdentificador works on one node, hence the separate call for each clone; renaming
    // through CambiarNombreI reaches the clones by itself.
    a->SetIdentificador("A"); // the clones follow it
    a1->SetIdentificador("A");
    a2->SetIdentificador("A");
    b->SetIdentificador("B");
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.Origen->Identificador() + " -> " + k.Destino->Identificador());
        // Cleared on each pass so that the size check below sees just the box of this case.
        Puerto.Textos.clear();
        const int antes = Lineas();
        TLineaInfluencia* l = Arrastrar(k.Origen, k.Destino);
        if (k.Codigo == 0) {
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(Lineas(), antes + 1);
            EXPECT_EQ(l->Lineatipo(), "");
            EXPECT_TRUE(Puerto.Textos.empty());
            continue;
        }
        EXPECT_EQ(l, nullptr);
        EXPECT_EQ(Lineas(), antes);
        ASSERT_EQ(Puerto.Textos.size(), 1u);
        EXPECT_EQ(Puerto.Cuantos(k.Codigo), 1);
        // The separator is there even when Extra is empty, so those texts end in a line break.
        EXPECT_EQ(Puerto.Textos[0], TextoMensaje(k.Codigo) + "\r\n" + k.Extra);
    }
    // C -> A reached A's incoming list; B -> clone reached both the clone's and A's.
    EXPECT_EQ(a->ListaLlegan()->Count(), 2);

    // A line from a node to itself, dragged out of it and back, is added, selected and
    // reported as such.
    TLineaInfluencia* propia = ArrastrarPropia(c);
    ASSERT_NE(propia, nullptr);
    EXPECT_TRUE(propia->Selected());
    EXPECT_TRUE(M.EsAutoInfluencia());
    // The table already joined B to the clone a2, which counts as B -> A. The attempt matters for
    // the flag: EsAutoInfluencia speaks of the latest drag and must not keep the answer of the one
    // before.
    Arrastrar(b, a); // refused: B -> A is no self-influence
    EXPECT_FALSE(M.EsAutoInfluencia());
}

TEST_F(ManejadorInfluencias, UnClicEnUnNodoNoDejaLineaYVolverASuOrigenSi)
{
    TElemento* a = Nodo(TTipoElemento::ElementoI, 40, 40);
    TElemento* b = Nodo(TTipoElemento::ElementoI, 240, 40);
    const TPunto pa = Centro(a), pb = Centro(b);
    // The steps after the press, the last one the release.
    struct Caso {
        const char* Gesto;
        std::vector<TPunto> Pasos;
        TElemento* Destino; // nullptr: no line
    };
    // What separates the second row from the third is leaving the node. Moves of 2 or 3 pixels
    // stay inside and give nothing, while going 120 down and coming back gives a line from the
    // node to itself.
    const Caso casos[] = {
        {"clic", {pa}, nullptr},
        {"dentro del nodo", {{pa.X + 3, pa.Y + 2}, {pa.X - 2, pa.Y}, {pa.X - 2, pa.Y}}, nullptr},
        {"afuera y de vuelta", {{pa.X, pa.Y + 120}, pa, pa}, a},
        {"al otro nodo", {pb, pb}, b},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Gesto);
        // Taken again on each pass, since the lines accepted in the last two rows stay in the same
        // diagram.
        const int antes = Lineas(), ordenes = M.ListaOrdenes().Count();
        M.ArrastrarLineaInfluencia(pa.X, pa.Y, TEstadoArrastre::eaCreacion, false);
        // Sends the steps before the last as moves and leaves the last for the release. A single
        // step gives no move at all, three steps give two. Writing i + 1 on the left avoids
        // subtracting from an unsigned size.
        for (size_t i = 0; i + 1 < c.Pasos.size(); ++i)
            M.ArrastrarLineaInfluencia(c.Pasos[i].X, c.Pasos[i].Y, TEstadoArrastre::eaArrastre,
                                       false);
        TLineaInfluencia* l = M.ArrastrarLineaInfluencia(c.Pasos.back().X, c.Pasos.back().Y,
                                                         TEstadoArrastre::eaDestruccion, true);
        if (!c.Destino) {
            EXPECT_EQ(l, nullptr);
            EXPECT_EQ(Lineas(), antes);
            EXPECT_EQ(M.ListaOrdenes().Count(), ordenes);
            continue;
        }
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->Destino(), c.Destino);
        EXPECT_EQ(Lineas(), antes + 1);
    }
    // A gesture that never left the node is dropped in silence: it is not reported as a refused
    // connection.
    EXPECT_TRUE(Puerto.Textos.empty());
}

TEST_F(ManejadorInfluencias, UnaLineaSoltadaSobreNadaOSinPermisoNoQueda)
{
    TElemento* a = Nodo(TTipoElemento::ElementoI, 40, 40);
    TElemento* b = Nodo(TTipoElemento::ElementoI, 240, 40);
    // Pressed on nothing: no line starts, later steps do nothing.
    EXPECT_EQ(M.ArrastrarLineaInfluencia(5, 300, TEstadoArrastre::eaCreacion, false), nullptr);
    // The release is over a node and has leave to create, yet gives nothing: the origin is fixed
    // by the press, and that press found no node.
    EXPECT_EQ(
        M.ArrastrarLineaInfluencia(Centro(b).X, Centro(b).Y, TEstadoArrastre::eaDestruccion, true),
        nullptr);
    // Dragged over nothing: the free end follows the pointer; released there, it is gone.
    TLineaInfluencia* l =
        M.ArrastrarLineaInfluencia(Centro(a).X, Centro(a).Y, TEstadoArrastre::eaCreacion, false);
    ASSERT_NE(l, nullptr);
    l = M.ArrastrarLineaInfluencia(150, 300, TEstadoArrastre::eaArrastre, false);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Destino(), nullptr);
    // While the drag lasts the controller exposes the unfinished line here. After the release it
    // must be null, because the line no longer exists and a kept pointer would dangle.
    EXPECT_EQ(M.UltimoObjetoArrastrado(), l);
    EXPECT_EQ(M.ArrastrarLineaInfluencia(150, 300, TEstadoArrastre::eaDestruccion, true), nullptr);
    EXPECT_EQ(M.UltimoObjetoArrastrado(), nullptr);
    // Released on an element without leave to create: gone too.
    M.ArrastrarLineaInfluencia(Centro(a).X, Centro(a).Y, TEstadoArrastre::eaCreacion, false);
    EXPECT_EQ(
        M.ArrastrarLineaInfluencia(Centro(b).X, Centro(b).Y, TEstadoArrastre::eaDestruccion, false),
        nullptr);
    // Neither attempt entered the line list, although a line object existed during both drags.
    EXPECT_EQ(Lineas(), 0);
    EXPECT_EQ(M.ListaOrdenes().Count(), 2); // the two elements only
}

TEST_F(ManejadorInfluencias, SoltadaEnElCentroLaLineaAcabaDondeLaCortaLaRectaDesdeSuOrigen)
{
    // Both kinds of line, pressed on the origin's centre and released exactly on the
    // destination's, from eight directions: each end lies on its node's border facing the
    // other node, as the straight line between them crosses it.
    TManejadorElementos forrester;
    std::unique_ptr<TDatosProyectoInfluencia> modelo = CrearDatosProyectoInfluencia();
    forrester.SetDatosProyecto(modelo.get());
    // Gives both controllers the same shape, one function to make a node and one to do a drag
    // step, so that a single loop tests the two kinds of line. Paso returns the base type TLinea,
    // which has the end points the checks read.
    struct Clase {
        const char* Nombre;
        std::function<TElemento*(int32_t, int32_t)> Nodo;
        std::function<TLinea*(TPunto, TEstadoArrastre, bool)> Paso;
    };
    const Clase clases[] = {
        {"influencia",
         [this](int32_t X, int32_t Y) { return Nodo(TTipoElemento::ElementoI, X, Y); },
         [this](TPunto P, TEstadoArrastre E, bool Crear) -> TLinea* {
             return M.ArrastrarLineaInfluencia(P.X, P.Y, E, Crear);
         }},
        {"enlace",
         [&](int32_t X, int32_t Y) {
             return dynamic_cast<TElemento*>(
                 forrester.CrearElemento(TTipoElemento::Auxiliar, X, Y));
         },
         [&](TPunto P, TEstadoArrastre E, bool Crear) {
             return forrester.ArrastrarLinea(P.X, P.Y, E, Crear);
         }},
    };
    const int direcciones[][2] = {{1, 0},  {1, -1}, {0, -1}, {-1, -1},
                                  {-1, 0}, {-1, 1}, {0, 1},  {1, 1}};
    // The cosine of the angle between the border point, seen from its node's centre, and the
    // other node's centre.
    const auto coseno = [](TPunto Desde, TPunto Borde, TPunto Otro) {
        // Dot product divided by the product of the lengths: 1 when both points lie in the same
        // direction. A border point 10 to the right and the other centre 250 to the right give
        // 2500 / 2500 = 1. The limit 0.99 used below allows about 8 degrees, room for whole-pixel
        // coordinates. A border point equal to the centre gives 0 / 0, which fails the comparison.
        const double ax = Borde.X - Desde.X, ay = Borde.Y - Desde.Y;
        const double bx = Otro.X - Desde.X, by = Otro.Y - Desde.Y;
        return (ax * bx + ay * by) / std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
    };
    // Each pair gets its own band of the diagram. The origin stands at most 250 above or below its
    // destination and the bands are 1000 apart, so pairs do not overlap. Starting at 300 keeps the
    // first upward origin at a positive height, 50.
    int32_t fila = 300;
    for (const Clase& c : clases)
        for (const auto& d : direcciones) {
            SCOPED_TRACE(std::string(c.Nombre) + " " + std::to_string(d[0]) + "," +
                         std::to_string(d[1]));
            TElemento* destino = c.Nodo(600, fila);
            TElemento* origen = c.Nodo(600 + 250 * d[0], fila + 250 * d[1]);
            ASSERT_TRUE(destino && origen);
            fila += 1000;
            const TPunto o = Centro(origen), x = Centro(destino);
            c.Paso(o, TEstadoArrastre::eaCreacion, false);
            // The halfway point takes the pointer out of the origin before it reaches the
            // destination, as a real drag would.
            c.Paso({(o.X + x.X) / 2, (o.Y + x.Y) / 2}, TEstadoArrastre::eaArrastre, false);
            c.Paso(x, TEstadoArrastre::eaArrastre, false);
            TLinea* l = c.Paso(x, TEstadoArrastre::eaDestruccion, true);
            ASSERT_NE(l, nullptr);
            ASSERT_EQ(l->Destino(), destino);
            l->CalcDraw();
            const TVariablesGraficas& vo = V(origen);
            const TVariablesGraficas& vd = V(destino);
            // BOrg and BDest are relative to the corner of their own node, so that corner is added
            // to get diagram coordinates. PFlDest needs the same with the destination's corner.
            const TPunto bo = {l->BOrg.X + vo.Rct.Left, l->BOrg.Y + vo.Rct.Top};
            const TPunto bd = {l->BDest.X + vd.Rct.Left, l->BDest.Y + vd.Rct.Top};
            EXPECT_GT(coseno(x, bd, o), 0.99) << bd.X << "," << bd.Y;
            EXPECT_GT(coseno(o, bo, x), 0.99) << bo.X << "," << bo.Y;
            // The curve ends outside the node, at the arrow head's base.
            EXPECT_NE(bd, x);
            // The rectangle is built from corners, hence Left + Right, and is one pixel smaller on
            // each side so that a point lying exactly on the border counts as outside.
            EXPECT_FALSE(
                PuntoEnRectangulo({vd.Rct.Left + 1, vd.Rct.Top + 1, vd.Rct.Left + vd.Rct.Right - 1,
                                   vd.Rct.Top + vd.Rct.Bottom - 1},
                                  l->PFlDest[1].X + vd.Rct.Left, l->PFlDest[1].Y + vd.Rct.Top));
        }
}

TEST_F(ManejadorInfluencias, BorrarUnElementoSeLlevaSusClonesYTodasSusLineas)
{
    TElemento* a = Nodo(TTipoElemento::ElementoI, 40, 40);
    TElemento* b = Nodo(TTipoElemento::ElementoI, 240, 40);
    TElemento* c = Nodo(TTipoElemento::ElementoI, 440, 40);
    TElemento* a1 = Nodo(TTipoElemento::ClonI, Centro(a).X, Centro(a).Y);
    // Moved down so that the next request at the centre of a finds the element and not this clone.
    // The second clone goes further down for the same reason, to leave every node free for the
    // drags.
    V(a1).Rct.Top = 240;
    TElemento* a2 = Nodo(TTipoElemento::ClonI, Centro(a).X, Centro(a).Y);
    V(a2).Rct.Top = 440;
    ASSERT_NE(Arrastrar(b, a1), nullptr);
    ASSERT_NE(Arrastrar(a2, c), nullptr);
    ASSERT_NE(ArrastrarPropia(a), nullptr);
    TLineaInfluencia* queda = Arrastrar(b, c);
    ASSERT_NE(queda, nullptr);
    // A line just drawn can be left selected. Clearing the selection makes the deletions below act
    // on nothing but what the test marks.
    M.DeSeleccionarTodoI();

    struct Caso {
        const char* Nombre;
        std::vector<TElemento*> Seleccion;
    };
    // The element alone, and the element with one of its clones (each deleted once).
    for (bool conClon : {false, true}) {
        SCOPED_TRACE(conClon);
        // Each pass deletes from a fresh copy, made by saving D to memory and loading it back, so
        // D keeps its four lines for the second pass and for the last part of the test.
        auto copia = CrearDatosProyectoInfluencia();
        TDatosEnMemoria s;
        ASSERT_TRUE(D->GuardarAEspacioSoloInfluencias(s));
        // Writing leaves the position at the end of the stream; without going back to 0 the load
        // would find nothing to read.
        s.SetPosition(0);
        ASSERT_TRUE(copia->CargarDesdeEspacioSoloInfluencias(s));
        M.SetDatosProyecto(copia.get());
        TListaElementosInfluencia& nodos = *copia->ListaElementosI();
        V(nodos.Get(0)).IsSelected = true;
        // The list keeps the order of creation, a, b, c, a1, a2, so index 4 is the second clone.
        // Deleting a takes that clone too, and being selected as well must not make it go twice.
        if (conClon)
            V(nodos.Get(4)).IsSelected = true;
        M.EliminarSeleccionInfluencia();
        ASSERT_EQ(nodos.Count(), 2);
        EXPECT_EQ(nodos.Get(0)->Identificador(), "Elemento_2");
        EXPECT_EQ(nodos.Get(1)->Identificador(), "Elemento_3");
        // Of the four lines, b -> a1, a2 -> c and a -> a touch the element or a clone of it. What
        // is left is b -> c.
        ASSERT_EQ(copia->ListaLineaInfluencia()->Count(), 1);
        TLineaInfluencia* l = copia->ListaLineaInfluencia()->Linea(0);
        EXPECT_EQ(l->Origen(), nodos.Get(0));
        EXPECT_EQ(l->Destino(), nodos.Get(1));
        // No connection entry names a freed line.
        EXPECT_EQ(nodos.Get(0)->ListaSalen()->Count(), 1);
        EXPECT_EQ(nodos.Get(0)->ListaLlegan()->Count(), 0);
        EXPECT_EQ(nodos.Get(1)->ListaLlegan()->Count(), 1);
        EXPECT_EQ(nodos.Get(1)->ListaSalen()->Count(), 0);
        // The copy is freed at the end of the pass, so the controller must be back on D before
        // that.
        M.SetDatosProyecto(D.get());
    }

    // A selected line goes alone, out of every connection list, a clone's element's too.
    TLineaInfluencia* aClon = D->ListaLineaInfluencia()->Linea(0);
    // The first line drawn, b -> a1. Because its destination is a clone it is in the incoming
    // lists of both a1 and a, and has to leave the two of them.
    aClon->SetSelected(true);
    M.EliminarSeleccionInfluencia();
    EXPECT_EQ(Lineas(), 3);
    EXPECT_FALSE(a->ListaLlegan()->Contiene(aClon));
    EXPECT_FALSE(a1->ListaLlegan()->Contiene(aClon));
    EXPECT_FALSE(b->ListaSalen()->Contiene(aClon));
}

TEST_F(ManejadorInfluencias, SeleccionarTodoYBorrarDejaLosSectores)
{
    TElemento* a = Nodo(TTipoElemento::ElementoI, 40, 40);
    TElemento* b = Nodo(TTipoElemento::ElementoI, 240, 40);
    Arrastrar(a, b);
    // A press and a release are enough for a sector; the move step is optional.
    M.ArrastrarSector(20, 20, TEstadoArrastre::eaCreacion);
    M.ArrastrarSector(400, 200, TEstadoArrastre::eaDestruccion);
    // A sector is left selected when its drag ends. Without this step it could still be selected
    // below for that reason, and the check on SeleccionarTodoI would prove nothing.
    M.DeSeleccionarTodoI();
    M.SeleccionarTodoI();
    EXPECT_FALSE(D->ListaSectorI()->Sector(0)->Selected());
    M.EliminarSeleccionInfluencia();
    EXPECT_EQ(D->ListaElementosI()->Count(), 0);
    EXPECT_EQ(Lineas(), 0);
    EXPECT_EQ(D->ListaSectorI()->Count(), 1);

    // Nothing selected: nothing to delete or move, nothing recorded.
    Mensajes.clear();
    M.EliminarSeleccionInfluencia();
    M.MoverSeleccionI(20, 20);
    EXPECT_TRUE(Mensajes.empty());
}

TEST_F(ManejadorInfluencias, UnSectorArrastradoQuedaOrdenadoConSuAspectoPropio)
{
    // Colour, shape and width are given values unlike those of a new sector, to show that a
    // dragged sector starts with its own look and ignores the stored one.
    M.SetColorSector(clRed);
    M.SetFormaSectorSector(TDrawingTool::dtEllipse);
    M.SetAnchoPlumaSector(4);
    TSectorInfluencia* s = M.ArrastrarSector(100, 100, TEstadoArrastre::eaCreacion);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Identificador(), "Creando...");
    M.ArrastrarSector(130, 80, TEstadoArrastre::eaArrastre);
    EXPECT_EQ(M.ArrastrarSector(120, 90, TEstadoArrastre::eaDestruccion), s);
    // Pressed at (100, 100) and released at (120, 90), the origin takes the smaller value on each
    // axis: (100, 90). The drag covers just 20 by 10, yet the far corner ends at (150, 140), so
    // the sector is given 50 by 50.
    EXPECT_EQ(s->OrigenSector(), (TPunto{100, 90}));
    EXPECT_EQ(s->MovePtSector(), (TPunto{150, 140}));
    EXPECT_EQ(s->Identificador(), "Sector_1");
    EXPECT_TRUE(s->Selected());
    EXPECT_EQ(s->Color(), clBlack);
    EXPECT_EQ(s->FormaSector, TDrawingTool::dtRoundRect);
    EXPECT_EQ(s->AnchoPluma, 1);
    EXPECT_EQ(s->TipoPluma, TEstiloPluma::psSolid);
    ASSERT_EQ(D->ListaSectorI()->Count(), 1);
    // The whole drag counts as one change: press, move and release leave a single message.
    EXPECT_EQ(Mensajes, (std::vector<std::array<int, 2>>{{5, 2}}));
    // Its grip resizes it; a step with no resize begun does nothing.
    M.CambiarTamanoSector(s, 300, 300, TCuando::tcMoviendo);
    EXPECT_EQ(s->MovePtSector(), (TPunto{150, 140}));
    // Starts at the far corner, where the grip is. The point of the last step decides the size:
    // the corner ends at (250, 210) and not at the (260, 200) of the move before it.
    M.CambiarTamanoSector(s, 150, 140, TCuando::tcIniciando);
    M.CambiarTamanoSector(s, 260, 200, TCuando::tcMoviendo);
    M.CambiarTamanoSector(s, 250, 210, TCuando::tcFinalizando);
    EXPECT_EQ(s->MovePtSector(), (TPunto{250, 210}));
    // The first drag is finished, so a release without a new press has no sector to work on.
    EXPECT_EQ(M.ArrastrarSector(1, 1, TEstadoArrastre::eaDestruccion), nullptr);
    // The style stored before is not the one the selected sector shows.
    EXPECT_EQ(M.FormaSectorSector(), TDrawingTool::dtRoundRect);
}

TEST_F(ManejadorInfluencias, EstiloDeSectoresSeleccionadosDistintos)
{
    auto* s1 = new TSectorInfluencia(0, 0, "S1", TPropiedadesSector{});
    auto* s2 = new TSectorInfluencia(100, 0, "S2", TPropiedadesSector{});
    D->ListaSectorI()->Add(s1);
    D->ListaSectorI()->Add(s2);
    // Set while no sector is selected, so these become the stored style that the queries fall back
    // on.
    M.SetColorSector(clGreen);
    M.SetFormaSectorSector(TDrawingTool::dtRectangle);
    s1->FormaSector = TDrawingTool::dtEllipse;
    s1->SetColor(clRed);
    s1->SetSelected(true);
    s2->SetSelected(true);
    // With different sectors selected the two queries answer differently: the shape becomes
    // dtNinguno, while the colour falls back to the stored green. With a single sector selected
    // both give that sector's own values.
    EXPECT_EQ(M.FormaSectorSector(), TDrawingTool::dtNinguno);
    EXPECT_EQ(M.ColorSector(), clGreen);
    s2->SetSelected(false);
    EXPECT_EQ(M.FormaSectorSector(), TDrawingTool::dtEllipse);
    EXPECT_EQ(M.ColorSector(), clRed);
}

TEST_F(ManejadorInfluencias, RenombrarReescribeLosLectoresYLosClones)
{
    TElemento* a = Nodo(TTipoElemento::ElementoI, 40, 40);
    TElemento* b = Nodo(TTipoElemento::ElementoI, 240, 40);
    TElemento* c = Nodo(TTipoElemento::ElementoI, 440, 40);
    TElemento* clon = Nodo(TTipoElemento::ClonI, Centro(a).X, Centro(a).Y);
    V(clon).Rct.Top = 240;
    Arrastrar(a, b);
    // Drawn from the clone, so c reads the element through it. The rename must find this reader as
    // well as b, which is joined to the element directly.
    Arrastrar(clon, c);
    // Tests the replacement on whole names, whatever their case: ELEMENTO_1 and elemento_1 must
    // change, Elemento_10 must not, although it begins with the same text. The rewritten formula
    // also comes back without spaces.
    b->SetDefinicion("2 * ELEMENTO_1 + Elemento_10 - elemento_1");
    c->SetDefinicion("Elemento_1^2");
    Mensajes.clear();

    // The same name: accepted, nothing recorded. Another case of a taken name: 1016.
    EXPECT_TRUE(M.CambiarNombreI(a, "Elemento_1"));
    EXPECT_TRUE(Mensajes.empty());
    EXPECT_FALSE(M.CambiarNombreI(b, "elemento_1"));
    EXPECT_EQ(Puerto.Textos, (std::vector<std::string>{TextoMensaje(1016) + "\r\n\"elemento_1\""}));
    EXPECT_EQ(b->Identificador(), "Elemento_2");
    // Four reasons for refusal: an empty name, a digit in front, a space inside, and a name that
    // another element has.
    for (const char* malo : {"", "1a", "a b", "Elemento_3"}) {
        SCOPED_TRACE(malo);
        EXPECT_FALSE(M.CambiarNombreI(a, malo));
    }
    EXPECT_TRUE(Mensajes.empty());

    ASSERT_TRUE(M.CambiarNombreI(a, "Poblacion"));
    EXPECT_EQ(b->Definicion(), "2*Poblacion+Elemento_10-Poblacion");
    EXPECT_EQ(clon->Identificador(), "Poblacion");
    EXPECT_EQ(c->Definicion(), "Poblacion^2");
    // The element, its clone and two definitions changed, but the rename is reported as one edit.
    EXPECT_EQ(Mensajes, (std::vector<std::array<int, 2>>{{5, 2}}));

    // Any text names a sector, an empty one too.
    auto* s = new TSectorInfluencia(0, 300, "Sector_1", TPropiedadesSector{});
    D->ListaSectorI()->Add(s);
    // Sectors do not share the rules of elements: spaces and parentheses are accepted, and so is a
    // name that an element already uses.
    for (const char* nombre : {"", "Zona de la poblacion (norte)", "Poblacion"}) {
        EXPECT_TRUE(M.CambiarNombreI(s, nombre));
        EXPECT_EQ(s->Identificador(), nombre);
    }
}

TEST_F(ManejadorInfluencias, SuPropioNombreEnOtrasLetrasNoChocaConsigoMismo)
{
    TElemento* a = Nodo(TTipoElemento::ElementoI, 40, 40);
    TElemento* b = Nodo(TTipoElemento::ElementoI, 240, 40);
    ASSERT_TRUE(M.CambiarNombreI(a, "Poblacion"));
    ASSERT_TRUE(M.CambiarNombreI(b, "Doble"));
    TElemento* clon = Nodo(TTipoElemento::ClonI, Centro(a).X, Centro(a).Y);
    ASSERT_NE(clon, nullptr);
    // Removes earlier boxes so that the final count covers the three refusals in the loop.
    Puerto.Textos.clear();
    ASSERT_TRUE(M.CambiarNombreI(a, "POBLACION"));
    EXPECT_EQ(a->Identificador(), "POBLACION");
    EXPECT_EQ(clon->Identificador(), "POBLACION");
    // Two of these clash with the other element in spite of the different case; the third has a
    // space. Code 1016 is used for both kinds of refusal, and the name stays as it was.
    for (const char* malo : {"DOBLE", "doble", "Pobla cion"}) {
        SCOPED_TRACE(malo);
        EXPECT_FALSE(M.CambiarNombreI(a, malo));
        EXPECT_EQ(a->Identificador(), "POBLACION");
    }
    EXPECT_EQ(Puerto.Cuantos(1016), 3);
}

TEST_F(ManejadorInfluencias, SeleccionPorCuadroSoloLoQueQuedaDentro)
{
    TElemento* a = Nodo(TTipoElemento::ElementoI, 40, 40);
    TElemento* b = Nodo(TTipoElemento::ElementoI, 140, 40);
    M.DeSeleccionarTodoI();
    M.SeleccioneEnCuadro({150, 100, 30, 30}); // corners in any order; B only in part
    EXPECT_TRUE(Seleccionado(a));
    EXPECT_FALSE(Seleccionado(b));
    // The box adds; the click rules replace, Ctrl toggles, a click on nothing clears.
    M.EjecuteSeleccion(b, {false, true, false});
    EXPECT_TRUE(Seleccionado(a) && Seleccionado(b));
    M.EjecuteSeleccion(a, {false, true, false});
    EXPECT_FALSE(Seleccionado(a));
    M.EjecuteSeleccion(a, {});
    EXPECT_TRUE(Seleccionado(a));
    EXPECT_FALSE(Seleccionado(b));
    // With Ctrl held, a click on nothing keeps the selection; the same click without it clears
    // everything.
    M.EjecuteSeleccion(nullptr, {false, true, false});
    EXPECT_TRUE(Seleccionado(a));
    M.EjecuteSeleccion(nullptr, {});
    EXPECT_FALSE(Seleccionado(a));
    EXPECT_EQ(M.ClicEncimaDeI(Centro(b).X, Centro(b).Y), b);

    // The moved selection: nodes and sectors by the offset.
    M.EjecuteSeleccion(b, {});
    const TPunto antes = Centro(b);
    M.MoverSeleccionI(20, -10);
    EXPECT_EQ(Centro(b), (TPunto{antes.X + 20, antes.Y - 10}));

    // The extent covers every node and its name, grown by 5.
    const TRectangulo r = M.CalcularDimesionMaxima();
    // The leftmost node is a, at 40, so the margin of 5 gives 35. On the right the test asks for a
    // minimum alone, since the width of the name depends on the text: the centre of b, half a node
    // and the margin.
    EXPECT_EQ(r.Left, 35);
    EXPECT_GE(r.Right, antes.X + 20 + 10 + 5);
    auto vacio = CrearDatosProyectoInfluencia();
    M.SetDatosProyecto(vacio.get());
    // With no nodes the extent is the empty rectangle at the origin, grown by the same margin of
    // 5.
    EXPECT_EQ(M.CalcularDimesionMaxima(), (TRectangulo{-5, -5, 5, 5}));
}

TEST_F(ManejadorInfluencias, ElHistorialGuardaLasDiezUltimasOrdenes)
{
    for (int i = 0; i < 11; ++i)
        Nodo(TTipoElemento::ElementoI, 40 + 60 * i, 40);
    // Eleven creations leave ten orders: the oldest is dropped from the front. That is why the
    // first order kept names the second node, index 1, while the first node itself is still in the
    // diagram.
    ASSERT_EQ(M.ListaOrdenes().Count(), 10);
    auto* primera = dynamic_cast<TOrdenCreacionI*>(M.ListaOrdenes().Get(0));
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(primera->ElementoCreado(), D->ListaElementosI()->Get(1));
}

TEST_F(ManejadorInfluencias, PegarDosVecesDaNombresYSitiosNuevos)
{
    // It is not passed to any call: building it is what puts it in use for Copiar and Pegar. The
    // second one, further down, takes its place and starts empty.
    TPortapapelesPrueba portapapeles;
    TElemento* a = Nodo(TTipoElemento::ElementoI, 40, 40);
    TElemento* b = Nodo(TTipoElemento::ElementoI, 240, 40);
    Arrastrar(a, b);
    M.SeleccionarTodoI();
    M.Copiar();
    M.Pegar();
    M.Pegar();
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Elemento_1", "Elemento_2", "Elemento_3",
                                                   "Elemento_4", "Elemento_5", "Elemento_6"}));
    TListaElementosInfluencia& nodos = *D->ListaElementosI();
    // The shift grows with each paste from the same copy, 5 and then 10 pixels, so that the copies
    // do not cover each other.
    EXPECT_EQ(Centro(nodos.Get(2)), (TPunto{Centro(a).X + 5, Centro(a).Y + 5}));
    EXPECT_EQ(Centro(nodos.Get(4)), (TPunto{Centro(a).X + 10, Centro(a).Y + 10}));
    ASSERT_EQ(Lineas(), 3);
    // The pasted line must join the nodes pasted with it, indexes 4 and 5, and not the originals
    // it was copied from.
    EXPECT_EQ(D->ListaLineaInfluencia()->Linea(2)->Origen(), nodos.Get(4));
    EXPECT_EQ(D->ListaLineaInfluencia()->Linea(2)->Destino(), nodos.Get(5));
    // The last paste is the selection.
    EXPECT_FALSE(Seleccionado(nodos.Get(2)));
    EXPECT_TRUE(Seleccionado(nodos.Get(4)) && Seleccionado(nodos.Get(5)));

    // An empty clipboard pastes nothing and records nothing.
    TPortapapelesPrueba vacio;
    Mensajes.clear();
    M.Pegar();
    EXPECT_EQ(nodos.Count(), 6);
    EXPECT_TRUE(Mensajes.empty());
}

TEST_F(ManejadorInfluencias, GuardarYCargarAvisanQueEstaGuardado)
{
    Nodo(TTipoElemento::ElementoI, 40, 40);
    Mensajes.clear();
    TDatosEnMemoria s;
    ASSERT_TRUE(M.GuardarEnEspacio(s));
    s.SetPosition(0);
    ASSERT_TRUE(M.CargarDesdeEspacio(s));
    EXPECT_EQ(Mensajes, (std::vector<std::array<int, 2>>{{5, 1}, {5, 1}}));
    EXPECT_EQ(M.ListaOrdenes().Count(), 0); // they named the nodes the load replaced
    TDatosEnMemoria roto;
    // A lone integer is not a valid diagram. The failed load must send no message and leave the
    // present nodes in place, which the last check confirms by name.
    roto.EscribirEntero(7);
    roto.SetPosition(0);
    Mensajes.clear();
    EXPECT_FALSE(M.CargarDesdeEspacio(roto));
    EXPECT_TRUE(Mensajes.empty());
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Elemento_1"}));
}
