/*
 * Checks the list that holds a diagram's elements: where an added element lands, which one a click
 * finds, what counts as selected, and how elements are stored and read back. An element added on a
 * taken corner moves 5 pixels right and 5 down until its corner is free, judged by where the
 * others stand at that moment. Several tests therefore write straight into an element's rectangle,
 * or run commands and undo them, between two additions. The last tests rebuild each stored kind,
 * in the current format by saving and loading and in an older one from records assembled byte by
 * byte.
 */
#include "ApoyoOrdenes.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UExtended.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UOrdenesEdicion.h"
#include "Influencias/UElementosInfluencia.h"
#include "Traductor/UError.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The top left corner by which the list decides whether a place is taken. For a flow it is the
// valve's.
TPunto Esquina(TElemento* E)
{
    const TVariablesGraficas* v = ObtenerVariablesGraficas(E);
    return {v->Rct.Left, v->Rct.Top};
}

/// An older element record, written field by field as the older format lays it out.
class TRegistroTrv20 {
public:
    std::vector<uint8_t> Bytes;
    // Low byte first. Going through uint16_t keeps the shift well defined for negative values: -1
    // becomes FF FF.
    void E16(int16_t V)
    {
        Bytes.push_back(uint8_t(uint16_t(V)));
        Bytes.push_back(uint8_t(uint16_t(V) >> 8));
    }
    // Four bytes, lowest first, again through the unsigned type.
    void E32(int32_t V)
    {
        for (int i = 0; i < 4; ++i)
            Bytes.push_back(uint8_t(uint32_t(V) >> (8 * i)));
    }
    void B(uint8_t V) { Bytes.push_back(V); }
    // A 16-bit length and then the characters, without a terminator.
    void Cadena(const std::string& T)
    {
        E16(int16_t(T.size()));
        Bytes.insert(Bytes.end(), T.begin(), T.end());
    }
    // The count comes first, then two zero words, then the indices themselves.
    void Indices(std::vector<int16_t> I)
    {
        E16(int16_t(I.size()));
        E16(0);
        E16(0);
        for (int16_t i : I)
            E16(i);
    }
    /// Everything up to the kind's own part.
    void Comun(uint8_t Tipo, const std::string& Nombre, double Factor, int16_t X = 40, int16_t Y = 60)
    {
        // The order of these calls is the format: the position follows the first word, and the
        // kind comes just before the name.
        E16(0);
        E16(X);
        E16(Y);
        E16(0);
        E16(0);
        E16(0);
        B(0);
        B(Tipo);
        Cadena(Nombre);
        // Definition and description, in that order; the same fixed texts are used for every
        // record.
        Cadena("2*A");
        Cadena("desc");
        B(0);
        // Indices of the arriving elements, then of the leaving ones.
        Indices({3, 4});
        Indices({5});
        B(uint8_t(TLocacion::ln_Derecha));
        B(uint8_t(TOrientacion::on_Vertical));
        B(0);
        // The size factor is stored as an extended float, not as a double; the reader turns it
        // into a percentage.
        const TBytesExtended f = CodificarExtended(Factor);
        Bytes.insert(Bytes.end(), f.begin(), f.end());
        B(7);  // colour
    }
    void Nube()
    {
        // A pipe is a complete nested record: its own common part, with kind 9 and an empty name,
        // and then the fields below.
        Comun(9, "", 1.0);
        E16(-1);
        E16(2);
        // Six rectangles of 16-bit values, each built from its index so that a mix-up shows:
        // number 1 is {1, -1, 11, 21}, which the test expects in FRDest.
        for (int i = 0; i < 6; ++i)
            for (int16_t v : {int16_t(i), int16_t(-i), int16_t(10 + i), int16_t(20 + i)})
                E16(v);
        // Each point is packed into 32 bits with X in the low half and Y in the high one.
        // 0xFFFEFFFF, the second, is (-1, -2) and ends up in PDest.
        for (int32_t p : {0x00020001, int32_t(0xFFFEFFFF), 0x00050004, 0x00070006})
            E32(p);
        B(1);
        B(0);
        B(1);
        E16(0);
        E16(0);
        E16(8);  // parent
    }
};

}  // namespace

TEST(UElementosGraficosLista, ElementosSoltadosEnUnaEsquinaSeApartan)
{
    TListaElementos lista;
    auto* a = new TParametro(100, 100, "A");
    auto* b = new TParametro(100, 100, "B");
    auto* c = new TParametro(100, 100, "C");
    lista.Add(a);
    lista.Add(b);
    lista.Add(c);
    EXPECT_EQ(Esquina(a), (TPunto{100, 100}));
    // B finds (100, 100) taken and steps once; C finds (105, 105) taken as well and steps twice.
    EXPECT_EQ(Esquina(b), (TPunto{105, 105}));
    EXPECT_EQ(Esquina(c), (TPunto{110, 110}));
    // Its own corner must not count as taken when it is added a second time, or it would step to a
    // new place.
    lista.Add(b);  // held already: not moved
    EXPECT_EQ(Esquina(b), (TPunto{105, 105}));
    // Corners are those of now: an element moved onto one takes it, the one it left is free,
    // and so is the corner of an element taken out.
    ObtenerVariablesGraficas(a)->Rct.Left = 200;
    auto* d = new TParametro(200, 100, "D");
    lista.Add(d);
    EXPECT_EQ(Esquina(d), (TPunto{205, 105}));
    auto* e = new TParametro(100, 100, "E");
    lista.Add(e);
    EXPECT_EQ(Esquina(e), (TPunto{100, 100}));
    lista.Remove(c);
    auto* f = new TParametro(110, 110, "F");
    lista.Add(f);
    EXPECT_EQ(Esquina(f), (TPunto{110, 110}));

    // Whatever the order of the elements already there.
    TListaElementos otra;
    // The second corner of the diagonal is filled before the first, so Z has to step over both
    // however they were added.
    otra.Add(new TAuxiliar(105, 105, "X"));
    otra.Add(new TAuxiliar(100, 100, "Y"));
    auto* z = new TAuxiliar(100, 100, "Z");
    otra.Add(z);
    EXPECT_EQ(Esquina(z), (TPunto{110, 110}));

    // Stored elements on one corner come back apart, also when read into a list twice.
    TDatosProyectoTarvesino proyecto;
    TListaElementos guardada;
    // Add moves these three apart, so they are put back on one corner afterwards, in the loop
    // below; that is how they get stored.
    for (const char* nombre : {"P", "Q", "R"})
        guardada.Add(new TParametro(0, 0, nombre));
    guardada.Add(new TParametro(300, 300, "S"));
    for (int i = 0; i < 3; ++i) {
        TRectangulo& r = ObtenerVariablesGraficas(guardada.Get(i))->Rct;
        r = {40, 40, 40 + r.Right - r.Left, 40 + r.Bottom - r.Top};
    }
    TDatosEnMemoria datos, indice;
    datos.SetObjetoEspecialAdicional(&proyecto);
    indice.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(guardada.Guardar(datos, indice));
    TListaElementos leida;
    // The second round reads into the same list after emptying it. Corners remembered from the
    // first round would push the elements further down the diagonal.
    for (int vez = 0; vez < 2; ++vez) {
        while (leida.Count() > 0)
            leida.Delete(0);
        // Both streams are read from the start in each round.
        datos.SetPosition(0);
        indice.SetPosition(0);
        int32_t n = 0;
        ASSERT_TRUE(leida.Cargar(datos, indice, n));
        ASSERT_EQ(leida.Count(), 4);
        EXPECT_EQ(Esquina(leida.Get(0)), (TPunto{40, 40}));
        EXPECT_EQ(Esquina(leida.Get(1)), (TPunto{45, 45}));
        EXPECT_EQ(Esquina(leida.Get(2)), (TPunto{50, 50}));
        EXPECT_EQ(Esquina(leida.Get(3)), (TPunto{300, 300}));
    }
}

// The list keeps its items' corners from one addition to the next: whatever moved, left or came
// back in between must count as it stands when the next element comes.
TEST(UElementosGraficosLista, ElQueLlegaSeApartaDeLasEsquinasDeAhora)
{
    using TPasos = std::function<std::string(TProyectoOrdenes&)>;
    // Name and corner of each element, as "Nombre@X,Y".
    auto donde = [](std::initializer_list<TElemento*> Elementos) {
        std::string s;
        for (TElemento* e : Elementos) {
            const TPunto p = Esquina(e);
            s += (s.empty() ? "" : " ") + e->Identificador() + "@" + std::to_string(p.X) + "," +
                 std::to_string(p.Y);
        }
        return s;
    };
    // Returns a reference, so an assignment through it changes the element's rectangle directly.
    auto rct = [](TElemento* E) -> TRectangulo& { return ObtenerVariablesGraficas(E)->Rct; };
    auto seleccionar = [](TElemento* E) { ObtenerVariablesGraficas(E)->IsSelected = true; };
    // Creates a parameter through the project's helper. The corner it ends on may differ from the
    // one asked for, and so may its name.
    auto parametro = [](TProyectoOrdenes& F, const char* Nombre, int32_t X, int32_t Y) {
        return F.Elemento(TTipoElemento::Parametro, Nombre, X, Y);
    };
    // Each case runs its steps on a project of its own and returns the resulting places as one
    // text.
    struct TCaso {
        const char* Que;
        TPasos Pasos;
        const char* Esperado;
    };
    const TCaso casos[] = {
        {"moved by hand onto a corner and off another",
         [&](TProyectoOrdenes& F) {
             TElemento* a = parametro(F, "A", 100, 100);
             parametro(F, "B", 200, 100);
             rct(a).Left = 200;  // on B's corner
             // A now stands on B's corner, so C steps to (205, 105); D finds the corner A left
             // free.
             TElemento* c = parametro(F, "C", 200, 100);
             TElemento* d = parametro(F, "D", 100, 100);
             return donde({a, c, d});
         },
         "A@200,100 C@205,105 D@100,100"},
        {"a whole graphic state put in",
         [&](TProyectoOrdenes& F) {
             TElemento* a = parametro(F, "A", 100, 100);
             TVariablesGraficas v = *LeerVariablesGraficas(a);
             v.Rct.Left = 300;
             v.Rct.Top = 40;
             // Replaces the whole graphic state in one call, another way for a corner to change
             // than writing a single field.
             dynamic_cast<IPropiedadesGraficas&>(*a).SetVariablesGraficas(v);
             TElemento* b = parametro(F, "B", 300, 40);
             TElemento* c = parametro(F, "C", 100, 100);
             return donde({b, c});
         },
         "B@305,45 C@100,100"},
        {"moved by a command, then the move undone",
         [&](TProyectoOrdenes& F) {
             TElemento* a = parametro(F, "A", 100, 100);
             TOrdenMover mover({a}, 100, 0);
             mover.EjecutarOrden();
             // Created while A stands at (200, 100), so B steps aside. After the undo that corner
             // is free for C, and A is back on its own, which makes D step.
             TElemento* b = parametro(F, "B", 200, 100);
             mover.DeshacerOrden();
             TElemento* c = parametro(F, "C", 200, 100);
             TElemento* d = parametro(F, "D", 100, 100);
             return donde({a, b, c, d});
         },
         "A@100,100 B@205,105 C@200,100 D@105,105"},
        {"deleted, its corner and name taken, the delete undone",
         [&](TProyectoOrdenes& F) {
             TElemento* a = parametro(F, "A", 100, 100);
             // The delete command works on the selection, so A has to be selected first.
             seleccionar(a);
             TOrdenEliminar borrar;
             borrar.SetDatosProyecto(F.Datos.get());
             borrar.EjecutarOrden();
             // Takes both the name and the corner of the deleted element; the undo then has to
             // resolve both clashes.
             TElemento* b = parametro(F, "A", 100, 100);
             borrar.DeshacerOrden();  // back last, aside and renamed
             TElemento* c = parametro(F, "C", 100, 100);
             return donde({b, a, c});
         },
         "A@100,100 Parametro_1@105,105 C@110,110"},
        {"a hundred dropped on one corner, every other one moved away",
         [&](TProyectoOrdenes& F) {
             std::vector<TElemento*> pila;
             // The pile runs down the diagonal, 5 pixels at a time: P0 at 100, P99 at 100 + 99 * 5
             // = 595.
             for (int i = 0; i < 100; ++i)
                 pila.push_back(parametro(F, ("P" + std::to_string(i)).c_str(), 100, 100));
             // Every second place becomes free. N takes P0's, and M, stopped by P1 at 105, takes
             // the 110 that P2 left.
             for (int i = 0; i < 100; i += 2)
                 rct(pila[size_t(i)]).Left += 1000;
             TElemento* n = parametro(F, "N", 100, 100);
             TElemento* m = parametro(F, "M", 105, 105);
             // P98 stood at (590, 590) and is now at (1590, 590), so O steps to (1595, 595).
             TElemento* o = parametro(F, "O", 1590, 590);
             return donde({pila[99], n, m, o});
         },
         "P99@595,595 N@100,100 M@110,110 O@1595,595"},
        {"moved over and over between additions",
         [&](TProyectoOrdenes& F) {
             TElemento* a = parametro(F, "A", 100, 100);
             TElemento* b = parametro(F, "B", 100, 300);
             // Many single moves without an addition in between; only the last positions, (700,
             // 100) and (100, 900), may count afterwards.
             for (int i = 0; i < 600; ++i) {
                 ++rct(a).Left;
                 ++rct(b).Top;
             }
             TElemento* c = parametro(F, "C", 700, 100);
             TElemento* d = parametro(F, "D", 100, 100);
             // B passed over (100, 700) on its way, but a corner merely passed is free.
             TElemento* e = parametro(F, "E", 100, 700);
             ++rct(e).Left;  // heard one by one again
             TElemento* g = parametro(F, "G", 101, 700);
             TElemento* h = parametro(F, "H", 100, 900);
             return donde({c, d, e, g, h});
         },
         "C@705,105 D@100,100 E@101,700 G@106,705 H@105,905"},
        {"taken out, moved while out, put back",
         [&](TProyectoOrdenes& F) {
             TListaElementosDinamico& lista = *F.Datos->ListaElementos();
             TElemento* a = parametro(F, "A", 100, 100);
             parametro(F, "B", 300, 300);
             // Extraer hands over ownership with the element, and Add further down takes it back
             // through release().
             std::unique_ptr<TObjeto> fuera = lista.Extraer(lista.IndexOf(a));
             TElemento* c = parametro(F, "C", 100, 100);  // A's corner is free
             // Moved while outside the list, onto B's corner. The clash is settled only when A is
             // put back, and A then steps to (305, 305).
             rct(a).Left = 300;
             rct(a).Top = 300;
             lista.Add(fuera.release());
             rct(c).Left = 500;  // C leaves while the list is whole again
             // A stands on this corner since it came back, so D steps on to (310, 310).
             TElemento* d = parametro(F, "D", 305, 305);
             TElemento* e = parametro(F, "E", 100, 100);
             return donde({a, c, d, e});
         },
         "A@305,305 C@500,100 D@310,310 E@100,100"},
        {"brought to the front between additions",
         [&](TProyectoOrdenes& F) {
             TListaElementosDinamico& lista = *F.Datos->ListaElementos();
             TElemento* a = parametro(F, "A", 100, 100);
             TElemento* b = parametro(F, "B", 200, 200);
             // Taking B out and inserting it at index 0 changes the order, not its corner. Its
             // later moves must still be followed.
             lista.Insert(0, lista.Extraer(lista.IndexOf(b)).release());
             rct(a).Top = 200;
             rct(a).Left = 200;
             TElemento* c = parametro(F, "C", 200, 200);
             rct(b).Left = 40;
             // A holds (200, 200) and C (205, 205), so D lands two steps down, although B has
             // gone.
             TElemento* d = parametro(F, "D", 200, 200);
             TElemento* e = parametro(F, "E", 40, 200);
             return donde({c, d, e});
         },
         "C@205,205 D@210,210 E@45,205"},
        {"renamed between additions",
         [&](TProyectoOrdenes& F) {
             TElemento* a = parametro(F, "A", 100, 100);
             // The name A becomes free while the corner stays taken: B keeps its name but steps
             // aside.
             a->SetIdentificador("Z");
             TElemento* b = parametro(F, "A", 100, 100);
             // Z is in use since the rename, so this parameter gets a generated name; its corner
             // is free and stays.
             TElemento* c = parametro(F, "Z", 300, 100);
             return donde({a, b, c});
         },
         "Z@100,100 A@105,105 Parametro_1@300,100"},
        {"a flow's valve, a clone and a material delay",
         [&](TProyectoOrdenes& F) {
             TElemento* k = parametro(F, "K", 150, 115);
             TFlujo* f = F.Flujo("F", nullptr, nullptr, 150, 400, 115, "1");
             // Read from the flow rather than written as numbers; the case compares distances to
             // it, so it does not depend on how the valve is placed.
             const TPunto valvula = Esquina(f);
             auto* clon = new TClon(valvula.X, valvula.Y, k);
             F.Datos->ListaElementos()->Add(clon);
             // The command creates the delay together with its output flow, whose valve occupies a
             // corner too: P, dropped on it, steps by 5.
             TOrdenCreacion crear(&F.Creador, TTipoElemento::RetardoMaterial, {600, 300});
             crear.EjecutarOrden();
             auto* rm = dynamic_cast<TRetardoMaterial*>(crear.ElementoCreado());
             const TPunto salida = Esquina(rm->FlujoSalida());
             TElemento* p = parametro(F, "P", salida.X, salida.Y);
             // With the valve moved away, Q can keep the very corner that P had to leave.
             rct(rm->FlujoSalida()).Left += 1000;
             TElemento* q = parametro(F, "Q", salida.X, salida.Y);
             return std::to_string(Esquina(clon).X - valvula.X) + " " + clon->Identificador() +
                    " " + std::to_string(Esquina(p).X - salida.X) + " " +
                    std::to_string(Esquina(q).X - salida.X);
         },
         "5 K 5 0"},
        {"sectors step with both corners",
         [&](TProyectoOrdenes& F) {
             auto* s1 = new TSector(100, 100, "S1", {});
             // A sector is spanned by two points. Both must step together, or it would change its
             // size: 100,100-300,250 becomes 105,105-305,255.
             s1->SetMovePtSector({300, 250});
             F.Datos->ListaSector()->Add(s1);
             auto* s2 = new TSector(100, 100, "S2", {});
             s2->SetMovePtSector({300, 250});
             F.Datos->ListaSector()->Add(s2);
             TOrdenMover mover({s1}, 50, 0);
             mover.EjecutarOrden();
             // S1 stands at (150, 100) after the move, so S3 steps, and S4 finds (100, 100) free.
             auto* s3 = new TSector(150, 100, "S3", {});
             s3->SetMovePtSector({350, 250});
             F.Datos->ListaSector()->Add(s3);
             auto* s4 = new TSector(100, 100, "S4", {});
             s4->SetMovePtSector({300, 250});
             F.Datos->ListaSector()->Add(s4);
             std::string s;
             for (TSector* x : {s2, s3, s4})
                 s += x->Identificador() + "@" + std::to_string(x->OrigenSector().X) + "," +
                      std::to_string(x->OrigenSector().Y) + "-" +
                      std::to_string(x->MovePtSector().X) + "," +
                      std::to_string(x->MovePtSector().Y) + " ";
             return s;
         },
         "S2@105,105-305,255 S3@155,105-355,255 S4@100,100-300,250 "},
        {"a stream read into a list whose items moved",
         [&](TProyectoOrdenes& F) {
             TListaElementos guardada;
             guardada.Add(new TParametro(40, 40, "P"));
             guardada.Add(new TParametro(40, 40, "Q"));
             TDatosEnMemoria datos, indice;
             datos.SetObjetoEspecialAdicional(F.Datos.get());
             indice.SetObjetoEspecialAdicional(F.Datos.get());
             // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has
             // to return a string.
             EXPECT_TRUE(guardada.Guardar(datos, indice));
             TListaElementos lista;
             auto* a = new TParametro(100, 100, "A");
             lista.Add(a);
             // A now stands where Q was stored: Q was moved to (45, 45) when it was added to the
             // first list, and on reading it steps on to (50, 50).
             rct(a).Left = rct(a).Top = 45;
             datos.SetPosition(0);
             indice.SetPosition(0);
             int32_t n = 0;
             EXPECT_TRUE(lista.Cargar(datos, indice, n));
             auto* b = new TParametro(100, 100, "B");
             lista.Add(b);
             // Reading appends: index 0 is still A, and the elements read follow at 1 and 2.
             return donde({lista.Get(1), lista.Get(2), b});
         },
         "P@40,40 Q@50,50 B@100,100"},
        {"an influence diagram's clone",
         [&](TProyectoOrdenes&) {
             TListaElementosInfluencia lista;
             auto* x = new TElementoInfluencia(100, 100, "X");
             lista.Add(x);
             // The clone has the same name as X, hence "X@105,105" in the expected text, which is
             // the clone's place.
             auto* clon = new TClonInfluencia(100, 100, x);
             lista.Add(clon);
             rct(x).Left = 300;
             auto* y = new TElementoInfluencia(100, 100, "Y");
             lista.Add(y);
             auto* z = new TElementoInfluencia(300, 100, "Z");
             lista.Add(z);
             return donde({clon, y, z});
         },
         "X@105,105 Y@100,100 Z@305,105"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Que);
        TMensajesPrueba mensajes;
        TProyectoOrdenes F;
        EXPECT_EQ(c.Pasos(F), c.Esperado);
    }
}

// Thousands of copies dropped on one corner must still land where stepping one corner at a time
// down the diagonal puts them, whatever was dropped, moved, taken out or emptied before.
TEST(UElementosGraficosLista, LasCopiasDeUnaEsquinaCaenDondeLasPoneElPasoAPaso)
{
    // One step of a case. X, Y and N change their meaning with Que.
    struct TPaso {
        enum { Soltar, Mover, Quitar, Vaciar } Que;
        int32_t X = 0, Y = 0;
        int N = 0;  // Soltar: copies; Mover: the item moved to (X, Y); Quitar: every N-th from X
    };
    using P = TPaso;
    // Stepping stops at this coordinate, so corners at the limit can be shared.
    const int32_t lim = kLimiteCoordenada;
    struct TCaso {
        const char* Que;
        std::vector<TPaso> Pasos;
    };
    const TCaso casos[] = {
        {"three hundred on one corner", {{P::Soltar, 100, 100, 300}}},
        {"starts on the diagonal of another, and beside it",
         {{P::Soltar, 100, 100, 50},
          {P::Soltar, 150, 150, 40},
          {P::Soltar, 100, 100, 20},
          {P::Soltar, 105, 105, 30},
          {P::Soltar, 103, 100, 10},
          {P::Soltar, 600, 600, 5},
          {P::Soltar, 95, 95, 10},
          {P::Soltar, 100, 100, 3}}},
        {"moved off the diagonal and onto it between drops",
         {{P::Soltar, 100, 100, 60},
          {P::Mover, 1000, 1000, 5},
          {P::Mover, 2000, 2000, 30},
          {P::Soltar, 100, 100, 3},
          {P::Mover, 100, 100, 59},
          {P::Mover, 402, 400, 0},
          {P::Soltar, 100, 100, 5},
          {P::Soltar, 300, 300, 5},
          {P::Mover, 5000, 5000, 10},
          {P::Soltar, 150, 150, 4}}},
        {"some taken out, more dropped",
         {{P::Soltar, 100, 100, 100},
          {P::Quitar, 10, 0, 3},
          {P::Soltar, 100, 100, 100},
          {P::Soltar, 160, 160, 10},
          {P::Quitar, 0, 0, 2},
          {P::Soltar, 200, 200, 20},
          {P::Soltar, 100, 100, 20}}},
        {"the list emptied",
         {{P::Soltar, 100, 100, 80}, {P::Vaciar}, {P::Soltar, 100, 100, 10}, {P::Soltar, 120, 120, 10}}},
        {"at the coordinate limit",
         {{P::Soltar, lim - 20, lim - 40, 8},
          {P::Soltar, lim - 30, lim - 50, 4},
          {P::Soltar, lim, 5, 3},
          {P::Mover, 100, 100, 2},
          {P::Soltar, lim - 20, lim - 40, 3}}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Que);
        TListaElementos lista;
        // Runs through all steps of a case, so no two elements get the same name.
        int nombres = 0;
        std::string diferencias;
        for (const TPaso& paso : c.Pasos) {
            switch (paso.Que) {
            case P::Soltar:
                for (int k = 0; k < paso.N; ++k) {
                    auto* e = new TParametro(paso.X, paso.Y, "E" + std::to_string(nombres++));
                    // One step of 5 down and right at a time while the corner is someone's.
                    std::set<std::pair<int32_t, int32_t>> tomadas;
                    // Gathers the corners afresh for each copy. That is slow, but it depends on
                    // nothing the list remembers, which is the point of the comparison.
                    for (int i = 0; i < lista.Count(); ++i)
                        tomadas.insert({Esquina(lista.Get(i)).X, Esquina(lista.Get(i)).Y});
                    // Worked out before Add, which moves the element.
                    TPunto esperada = Esquina(e);
                    // Reaching the limit in one coordinate ends the stepping even on a taken
                    // corner. From lim - 20, the fifth copy reaches lim, and the sixth to eighth
                    // share its corner; the three dropped at (lim, 5) do not move at all.
                    while (tomadas.count({esperada.X, esperada.Y}) && esperada.X < lim &&
                           esperada.Y < lim)
                        esperada = {esperada.X + 5, esperada.Y + 5};
                    lista.Add(e);
                    // Collects the misplaced elements into one text and stops adding once it holds
                    // 200 characters, so that a failure stays readable.
                    if (Esquina(e) != esperada && diferencias.size() < 200)
                        diferencias += e->Identificador() + "@" + std::to_string(Esquina(e).X) +
                                       "," + std::to_string(Esquina(e).Y) + " ";
                }
                break;
            // N is the index in the list here, and the rectangle is written without telling the
            // list.
            case P::Mover: {
                TRectangulo& r = ObtenerVariablesGraficas(lista.Get(paso.N))->Rct;
                r.Left = paso.X;
                r.Top = paso.Y;
                break;
            }
            case P::Quitar:
                // Runs backwards so that a deletion does not shift the items still to be visited.
                // With X = 10 and N = 3 the items 10, 13, 16 and so on go.
                for (int i = lista.Count() - 1; i >= paso.X; --i)
                    if ((i - paso.X) % paso.N == 0)
                        lista.Delete(i);
                break;
            case P::Vaciar:
                lista.Clear();
                break;
            }
        }
        EXPECT_EQ(diferencias, "");
    }
}

TEST(UElementosGraficosLista, ElDeArribaGanaElClicYUnaRegionFallidaCaeAlDeAbajo)
{
    TListaElementos lista;
    auto* nivel = new TNivel(100, 100, "N");      // 40 x 30, hit on its rectangle
    auto* parametro = new TParametro(101, 101, "P");  // 39 x 15, hit on its circle only
    lista.Add(nivel);
    lista.Add(parametro);
    EXPECT_EQ(lista.ElementoClic(120, 108), parametro);  // both: the later wins
    // Inside the parameter's rectangle but outside its circle, so the search goes on to the level
    // below.
    EXPECT_EQ(lista.ElementoClic(103, 108), nivel);      // left of the circle: falls through
    // The last pixel of the level, 100 + 39 and 100 + 29, still counts.
    EXPECT_EQ(lista.ElementoClic(139, 129), nivel);
    EXPECT_EQ(lista.ElementoClic(140, 108), nullptr);    // right edge excluded
}

TEST(UElementosGraficosLista, LaNubeDeUnExtremoLibre)
{
    TListaElementos lista;
    auto* flujo = new TFlujo(100, 100, nullptr, "F");
    flujo->SetDestino(nullptr, {300, 100});
    flujo->ArregloVisual();
    lista.Add(flujo);
    const TRectangulo nube = flujo->Canal().FROrig;
    // Two pixels in from the cloud's corner, which keeps the point off the pipe.
    const TPunto enNube = {nube.Left + 2, nube.Top + 2};
    // Confirms that the point is outside the pipe's own strip, so that the hit below can only come
    // from the cloud. The strip is stored with width and height, and the function wants edges.
    ASSERT_FALSE(PuntoEnRectangulo({flujo->Canal().RLineOrig.Left, flujo->Canal().RLineOrig.Top,
                                    flujo->Canal().RLineOrig.Left + flujo->Canal().RLineOrig.Right,
                                    flujo->Canal().RLineOrig.Top + flujo->Canal().RLineOrig.Bottom},
                                   enNube.X, enNube.Y));
    EXPECT_EQ(lista.NubeClic(enNube), &flujo->Canal());
    EXPECT_EQ(lista.NubeClic({200, 100}), &flujo->Canal());  // on the pipe
    TNivel nivel(50, 50, "N");
    // With an element at the origin the end is no longer free, so the same point finds no cloud.
    flujo->SetOrigen(&nivel, {100, 100});
    EXPECT_EQ(lista.NubeClic(enNube), nullptr);
}

TEST(UElementosGraficosLista, SeleccionConSoloElCanal)
{
    TListaElementos lista;
    auto* flujo = new TFlujo(100, 100, nullptr, "F");
    auto* p = new TParametro(300, 300, "P");
    lista.Add(flujo);
    lista.Add(p);
    // The pipe has a selection mark apart from the valve's. The flow then counts as one selected
    // element, but is not handed out as the selected element.
    flujo->Canal().GetVariablesGraficas().IsSelected = true;
    EXPECT_EQ(lista.NumeroElementosSeleccionados(), 1);
    EXPECT_EQ(lista.UnicoElementoSeleccionado(), nullptr);
    EXPECT_EQ(lista.PrimerElementoSeleccionado(), nullptr);
    lista.SeleccionarTodo();
    // Two, because a flow counts once even though valve and pipe can both be selected.
    EXPECT_EQ(lista.NumeroElementosSeleccionados(), 2);
    EXPECT_EQ(lista.PrimerElementoSeleccionado(), flujo);
    lista.DeSeleccionarTodo();
    EXPECT_FALSE(flujo->Canal().GetVariablesGraficas().IsSelected);
    p->GetVariablesGraficas().IsSelected = true;
    EXPECT_EQ(lista.UnicoElementoSeleccionado(), p);

    // The name's rectangle holds edges, not width and height: columns 290 up to but not including
    // 330, which is why the second point misses.
    p->GetVariablesGraficas().RctName = {290, 320, 330, 333};
    EXPECT_EQ(lista.SobreNombreElemento({300, 325}), p);
    EXPECT_EQ(lista.SobreNombreElemento({330, 325}), nullptr);
}

TEST(UElementosGraficosLista, DeseleccionarTodoSellaSoloLoQueCambia)
{
    // Every click deselects the whole diagram: what was not selected keeps its stamp, so that
    // a painter keeping its measures measures only what the click changed.
    TListaElementos lista;
    auto* flujo = new TFlujo(100, 100, nullptr, "F");
    auto* p = new TParametro(300, 300, "P");
    auto* q = new TParametro(400, 300, "Q");
    // The list type is spelled out because the three pointers have different types and a plain
    // brace list could not be deduced.
    for (TElemento* e : std::initializer_list<TElemento*>{flujo, p, q})
        lista.Add(e);
    flujo->Canal().GetVariablesGraficas().IsSelected = true;
    p->GetVariablesGraficas().IsSelected = true;
    // Read after the selection marks are set, so that only what the deselection does can change
    // them.
    const uint64_t valvula = flujo->SelloGrafico(), canal = flujo->Canal().SelloGrafico(),
                   seleccionado = p->SelloGrafico(), otro = q->SelloGrafico();
    lista.DeSeleccionarTodo();
    EXPECT_EQ(lista.NumeroElementosSeleccionados(), 0);
    // Valve and pipe have separate stamps: deselecting the pipe renews the pipe's and leaves the
    // valve's alone.
    EXPECT_EQ(flujo->SelloGrafico(), valvula);
    EXPECT_GT(flujo->Canal().SelloGrafico(), canal);
    EXPECT_GT(p->SelloGrafico(), seleccionado);
    EXPECT_EQ(q->SelloGrafico(), otro);
}

TEST(UElementosGraficosLista, LaFabricaReconstruyeCadaClaseYLosMismosBytes)
{
    TDatosProyectoTarvesino proyecto;
    TListaElementos lista;
    // All corners differ, so Add moves none of them and the positions can be compared after
    // loading.
    lista.Add(new TParametro(10, 10, "Par"));
    lista.Add(new TNivel(60, 10, "Niv"));
    auto* flujo = new TFlujo(110, 25, nullptr, "Flu");
    flujo->SetDestino(nullptr, {250, 25});
    flujo->ArregloVisual();
    lista.Add(flujo);
    lista.Add(new TRetardo(10, 80, "Ret"));
    lista.Add(new TMultiplicador(60, 80, "Mul"));
    lista.Add(new TAuxiliar(110, 80, "Aux"));
    lista.Add(new TExogena(160, 80, "Exo"));
    lista.Add(new TValorAnterior(210, 80, "Val"));
    TDatosEnMemoria datos, indice;
    datos.SetObjetoEspecialAdicional(&proyecto);
    indice.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(lista.Guardar(datos, indice));

    datos.SetPosition(0);
    indice.SetPosition(0);
    TListaElementos leida;
    int32_t n = 0;
    ASSERT_TRUE(leida.Cargar(datos, indice, n));
    ASSERT_EQ(leida.Count(), 8);
    // The casts show that each record came back as its own class and not merely as some element.
    EXPECT_NE(dynamic_cast<TParametro*>(leida.Get(0)), nullptr);
    EXPECT_NE(dynamic_cast<TNivel*>(leida.Get(1)), nullptr);
    EXPECT_NE(dynamic_cast<TFlujo*>(leida.Get(2)), nullptr);
    EXPECT_NE(dynamic_cast<TValorAnterior*>(leida.Get(7)), nullptr);
    EXPECT_EQ(leida.Get(3)->Identificador(), "Ret");
    EXPECT_EQ(Esquina(leida.Get(6)), (TPunto{160, 80}));

    TDatosEnMemoria datos2, indice2;
    datos2.SetObjetoEspecialAdicional(&proyecto);
    indice2.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(leida.Guardar(datos2, indice2));
    // Saving what was loaded must reproduce both streams, the index as well as the data.
    EXPECT_EQ(BytesDe(datos2), BytesDe(datos));
    EXPECT_EQ(BytesDe(indice2), BytesDe(indice));

    // A kind the diagram has no element for fails the read, naming the kind, rather than
    // leave the element out.
    TDatosEnMemoria nada;
    // Sector is a real kind, but sectors are kept in a list of their own.
    for (const int32_t tipo : {int32_t(TTipoElemento::Sector), int32_t(200)}) {
        try {
            (void)leida.CargarElemento(tipo, nada);
            // Reached only when the call returns instead of throwing.
            ADD_FAILURE() << tipo;
        } catch (const TErrorFis& e) {
            EXPECT_EQ(e.NumeroError(), 1015);
            EXPECT_NE(std::string(e.what()).find("tipo de elemento " + std::to_string(tipo)),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(UElementosGraficosLista, RegistrosAntiguos)
{
    struct Caso {
        double Factor;
        uint8_t Tamano;
    };
    // The factor times 100 is the size: 1.5 gives 150, and 0.2 and 2.5 are still accepted. 0.1,
    // 3.0 and a value that is no number fall back to 100.
    const Caso casos[] = {{1.5, 150}, {0.1, 100}, {3.0, 100}, {0.2, 20}, {2.5, 250},
                          {std::numeric_limits<double>::quiet_NaN(), 100}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Factor);
        TRegistroTrv20 r;
        r.Comun(5, "Tasa", c.Factor);
        TDatosEnMemoria s;
        LlenarCon(s, r.Bytes);
        TListaElementos lista;
        std::unique_ptr<TElemento> e = lista.CargarElementoTrv20(s);
        auto* p = dynamic_cast<TParametro*>(e.get());
        ASSERT_NE(p, nullptr);
        // The reader must use up the record exactly, or the next one in a file would start at the
        // wrong byte.
        EXPECT_EQ(s.BytesRestantes(), 0);
        EXPECT_EQ(p->GetVariablesGraficas().Tamano(), c.Tamano);
        EXPECT_EQ(p->Identificador(), "Tasa");
        EXPECT_EQ(p->Definicion(), "2*A");
        EXPECT_EQ(p->Descripcion(), "desc");
        EXPECT_EQ(Esquina(p), (TPunto{40, 60}));
        EXPECT_EQ(p->GetVariablesGraficas().LocatName, TLocacion::ln_Derecha);
        EXPECT_EQ(p->GetVariablesGraficas().IndexCol, 7u);
        // Only the indices are restored here, as numbers; no element is looked up.
        EXPECT_EQ(p->ListaLlegan()->Indices(), (std::vector<int32_t>{3, 4}));
        EXPECT_EQ(p->ListaSalen()->Indices(), (std::vector<int32_t>{5}));
    }

    // Kind 7: no element, and the stream stops right after the name.
    TRegistroTrv20 siete;
    siete.Comun(7, "X", 1.0);
    TDatosEnMemoria s;
    LlenarCon(s, siete.Bytes);
    TListaElementos lista;
    EXPECT_EQ(lista.CargarElementoTrv20(s), nullptr);
    // The leading word, four words for position and the two after it, one more word, a zero byte,
    // the kind, the length of the name and its single character: 17 bytes.
    EXPECT_EQ(s.Position(), 2 + 8 + 2 + 1 + 1 + 2 + 1);

    // A flow carries its pipe's record; the pipe's indices wait for the fix-up.
    TRegistroTrv20 flujo;
    // An old flow record is the common part with kind 1, the complete pipe record and two flag
    // bytes.
    flujo.Comun(1, "F", 1.0);
    flujo.Nube();
    flujo.B(1);  // Espejo
    flujo.B(0);  // FlujoHor
    LlenarCon(s, flujo.Bytes);
    std::unique_ptr<TElemento> e = lista.CargarElementoTrv20(s);
    auto* f = dynamic_cast<TFlujo*>(e.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(s.BytesRestantes(), 0);
    EXPECT_TRUE(f->Espejo());
    EXPECT_EQ(f->Canal().PDest, (TPunto{-1, -2}));
    EXPECT_EQ(f->Canal().FRDest, (TRectangulo{1, -1, 11, 21}));
    EXPECT_TRUE(f->Canal().Horizontal);
    // The values written by Nube() come back unchanged, with -1 for the missing origin.
    EXPECT_EQ(f->Canal().IndicePadre(), 8);
    EXPECT_EQ(f->Canal().IndiceOrigen(), -1);

    // A flow whose nested record is not a pipe's, and a record cut short.
    TRegistroTrv20 malo;
    malo.Comun(1, "F", 1.0);
    // A second record of kind 1 stands where the pipe's kind 9 is expected, which must be refused
    // with this very message.
    malo.Comun(1, "G", 1.0);
    LlenarCon(s, malo.Bytes);
    try {
        (void)lista.CargarElementoTrv20(s);
        ADD_FAILURE() << "no exception";
    } catch (const TErrorFis& error) {
        EXPECT_STREQ(error.what(), "Archivo no valido");
    }
    std::vector<uint8_t> corto = flujo.Bytes;
    // Drops the two flag bytes and the upper half of the parent index, so the stream ends inside
    // the pipe's record.
    corto.resize(corto.size() - 3);
    LlenarCon(s, corto);
    EXPECT_THROW((void)lista.CargarElementoTrv20(s), TErrorFis);
}
