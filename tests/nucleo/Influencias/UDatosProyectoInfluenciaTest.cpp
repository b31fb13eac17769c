/*
 * Checks how an influence diagram is stored as a packed stream of three lists, nodes, lines and
 * sectors in that order, and how it is read back. Nodes and lines refer to each other by position
 * in those lists, so the tests either round-trip a whole diagram or pack altered records to see
 * which references are resolved, dropped or refused. Records are produced against a source diagram
 * and then read into another one, whose former content must survive a refused stream.
 */
#include "ApoyoInfluencias.h"
#include "Comunes/UEmpaquetadorDeListas.h"

#include <gtest/gtest.h>

using namespace apoyo_influencias;

namespace {

// The save has to succeed for the bytes to mean anything, so a failure is reported here and not
// left to a later comparison.
std::vector<uint8_t> Flujo(TDatosProyectoInfluencia& Datos)
{
    TDatosEnMemoria s;
    EXPECT_TRUE(Datos.GuardarAEspacioSoloInfluencias(s));
    return s.Datos();
}

// Writing leaves the position after the last byte, so it goes back to 0 before loading. The result
// is the loader's own answer, which the callers check either way.
bool Leer(TDatosProyectoInfluencia& Datos, const std::vector<uint8_t>& Bytes)
{
    TDatosEnMemoria s;
    s.EscribirPuntero(Bytes.data(), int64_t(Bytes.size()));
    s.SetPosition(0);
    return Datos.CargarDesdeEspacioSoloInfluencias(s);
}

/// A packed stream of the given lists, their records written against Datos's influence lists.
std::vector<uint8_t> Empaquetar(TDatosProyectoInfluencia& Datos, std::vector<TLista*> Listas)
{
    // Positions inside the records are worked out from these lists, not from the ones being
    // packed. That lets a raw list stand in for the nodes or lines while the genuine lists beside
    // it are still written properly.
    TListasInfluencia listas(Datos.ListaElementosI(), Datos.ListaLineaInfluencia(),
                             Datos.ListaSectorI());
    TEmpaquetadorDeListas empaquetador;
    TDatosEnMemoria cabecera, s;
    Datos.EscribirCabecera(cabecera);
    // The packer is handed pointers to listas and cabecera, so both stay alive until
    // GuardarArchivo has run. The lists are stored in the order they are added, and the reader
    // goes by that order.
    empaquetador.SetDatosProyecto(&listas);
    empaquetador.SetEspacioCabecera(&cabecera);
    for (TLista* l : Listas)
        EXPECT_TRUE(empaquetador.AgregarLista(*l));
    EXPECT_TRUE(empaquetador.GuardarArchivo(s));
    return s.Datos();
}

/// Names of the nodes in list order.
std::vector<std::string> Nombres(const TDatosProyectoInfluencia& Datos)
{
    std::vector<std::string> n;
    for (int i = 0; i < Datos.ListaElementosI()->Count(); ++i)
        n.push_back(Datos.ListaElementosI()->Get(i)->Identificador());
    return n;
}

}  // namespace

TEST(UDatosProyectoInfluencia, UnDiagramaVuelveConCadaReferenciaResuelta)
{
    TDiagrama d;
    const std::vector<uint8_t> bytes = Flujo(*d.Datos);
    auto leido = CrearDatosProyectoInfluencia();
    ASSERT_TRUE(Leer(*leido, bytes));

    TListaElementosInfluencia& el = *leido->ListaElementosI();
    ASSERT_EQ(el.Count(), 3);
    auto* a = dynamic_cast<TElementoInfluencia*>(el.Get(0));
    auto* ciclo = el.GetC(1);
    auto* clon = dynamic_cast<TClonInfluencia*>(el.Get(2));
    // The casts check the kind as well as the place: a node read back as another class would give
    // a null here.
    ASSERT_TRUE(a && ciclo && clon);
    EXPECT_EQ(a->Identificador(), "A");
    EXPECT_EQ(clon->Original(), a);
    EXPECT_EQ(clon->Identificador(), "A");
    EXPECT_EQ(ciclo->TipoCiclo(), TTipoInfluencia::tiPositiva);
    EXPECT_EQ(ciclo->Sentido(), TTipoSentido::tsIzquierda);
    // Right and Bottom of a TRectangulo in Rct hold width and height, so this is a 20 x 20 node
    // whose corner is at (120, 160).
    EXPECT_EQ(clon->VariablesGraficas().Rct, (TRectangulo{120, 160, 20, 20}));

    ASSERT_EQ(leido->ListaLineaInfluencia()->Count(), 1);
    TLineaInfluencia* l = leido->ListaLineaInfluencia()->Linea(0);
    EXPECT_EQ(l->Origen(), a);
    EXPECT_EQ(l->Destino(), clon);
    EXPECT_EQ(l->TipoInfluencia(), TTipoInfluencia::tiNegativa);
    EXPECT_EQ(l->LineaRetardo(), "Retardo");
    EXPECT_GT(l->NRect(), 0);
    // Outgoing from A; incoming at the clone and, through it, at A.
    ASSERT_EQ(a->ListaSalen()->Count(), 1);
    EXPECT_EQ(a->ListaSalen()->Get(0), l);
    ASSERT_EQ(clon->ListaLlegan()->Count(), 1);
    EXPECT_EQ(clon->ListaLlegan()->Get(0), l);
    ASSERT_EQ(a->ListaLlegan()->Count(), 1);
    EXPECT_EQ(a->ListaLlegan()->Get(0), l);

    ASSERT_EQ(leido->ListaSectorI()->Count(), 1);
    EXPECT_NE(dynamic_cast<TSectorInfluencia*>(leido->ListaSectorI()->Get(0)), nullptr);
    EXPECT_EQ(leido->ListaSectorI()->Sector(0)->Identificador(), "Sector_1");

    // What loads writes the same bytes again once read back.
    const std::vector<uint8_t> guardado = Flujo(*leido);
    auto otra = CrearDatosProyectoInfluencia();
    ASSERT_TRUE(Leer(*otra, guardado));
    EXPECT_EQ(Flujo(*otra), guardado);
}

TEST(UDatosProyectoInfluencia, UnDiagramaVacioTieneTresListas)
{
    auto datos = CrearDatosProyectoInfluencia();
    // Empty lists are stored as well, so the packer counts three sources even when there is
    // nothing in them.
    const std::vector<uint8_t> bytes = Flujo(*datos);
    TDatosEnMemoria s;
    s.EscribirPuntero(bytes.data(), int64_t(bytes.size()));
    s.SetPosition(0);
    TEmpaquetadorDeListas empaquetador;
    ASSERT_TRUE(empaquetador.CargarArchivo(s));
    EXPECT_EQ(empaquetador.NumeroFuentes(), 3);

    TDiagrama d;
    // Reading replaces what the diagram held and does not add to it: three nodes, a line and a
    // sector give way to empty lists.
    ASSERT_TRUE(Leer(*d.Datos, bytes));
    EXPECT_EQ(d.Datos->ListaElementosI()->Count(), 0);
    EXPECT_EQ(d.Datos->ListaLineaInfluencia()->Count(), 0);
    EXPECT_EQ(d.Datos->ListaSectorI()->Count(), 0);
}

// Streams refused: the diagram read before stays as it was.
TEST(UDatosProyectoInfluencia, UnFlujoRechazadoNoTocaElDiagrama)
{
    TDiagrama fuente;
    TListaCruda lineaMala, elementosTres;
    // A line whose destination is node 5 of three.
    std::vector<uint8_t> registro = RegistroEnInfluencias(*fuente.Datos, *fuente.Linea);
    // Bytes 4 to 7 of a line's record hold the destination's position, lowest byte first; 5, 0, 0,
    // 0 reads as 5, while the three nodes are 0 to 2.
    registro[4] = 5;
    registro[5] = registro[6] = registro[7] = 0;
    lineaMala.Agregar(0, registro);
    struct Caso {
        const char* Nombre;
        std::vector<uint8_t> Bytes;
    };
    std::vector<uint8_t> cortado = Flujo(*fuente.Datos);
    cortado.resize(cortado.size() - 7);
    // The first two cases are well-formed packed streams that fail on their content, one list too
    // few and a bad position; the others fail as streams.
    const std::vector<Caso> casos = {
        {"dos pares", Empaquetar(*fuente.Datos, {fuente.Datos->ListaElementosI(),
                                                 fuente.Datos->ListaLineaInfluencia()})},
        {"extremo de linea fuera de la lista",
         Empaquetar(*fuente.Datos,
                    {fuente.Datos->ListaElementosI(), &lineaMala, fuente.Datos->ListaSectorI()})},
        {"cortado", cortado},
        {"no es un flujo empaquetado", {1, 2, 3, 4, 5}},
        {"vacio", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDiagrama d;
        const std::vector<uint8_t> antes = Flujo(*d.Datos);
        EXPECT_FALSE(Leer(*d.Datos, c.Bytes));
        EXPECT_EQ(Nombres(*d.Datos), (std::vector<std::string>{"A", "Ciclo_1", "A"}));
        // The same pointer shows that the line itself was kept, not replaced by an equal one; the
        // byte comparison below covers the rest.
        EXPECT_EQ(d.Datos->ListaLineaInfluencia()->Get(0), d.Linea);
        EXPECT_EQ(Flujo(*d.Datos), antes);
    }
}

TEST(UDatosProyectoInfluencia, ClonSinOriginalEsRechazado)
{
    TDiagrama fuente;
    std::vector<uint8_t> clon = RegistroEnInfluencias(*fuente.Datos, *fuente.C);
    // The original's position sits 16 + 4 + 16 + 45 bytes before the end.
    const size_t p = clon.size() - 45 - 16 - 4;
    // Four 0xFF bytes read as -1, a position no node has.
    for (size_t i = 0; i < 4; ++i)
        clon[p + i] = 0xFF;
    TListaCruda nodos, nada;
    // Each code given to Agregar matches the first byte of the record stored under it, 14 for an
    // element and 9 for a clone.
    nodos.Agregar(14, RegistroEnInfluencias(*fuente.Datos, *fuente.A));
    nodos.Agregar(9, clon);
    TDiagrama d;
    EXPECT_FALSE(Leer(*d.Datos, Empaquetar(*fuente.Datos, {&nodos, &nada, &nada})));
    EXPECT_EQ(d.Datos->ListaElementosI()->Count(), 3);
}

TEST(UDatosProyectoInfluencia, TiposDesconocidosSeSaltanYConexionesSeConcilian)
{
    // The source's lines: 0 is A -> clone, 1 is A -> B; A stores outgoing 0, 1 and incoming 0
    // (through its clone), B incoming 1.
    TDiagrama fuente;
    auto* b = new TElementoInfluencia(300, 40, "B");
    fuente.Datos->ListaElementosI()->Add(b);
    TLineaInfluencia* ab = fuente.Unir(fuente.A, b);
    // The stream holds A, an auxiliary (no influence kind), B, and the one line A -> B, from
    // node 0 to node 1 once the auxiliary is skipped.
    TListaCruda nodos, lineas;
    nodos.Agregar(14, RegistroEnInfluencias(*fuente.Datos, *fuente.A));
    // Three bytes that form no node record: an item of an unknown kind is passed over without its
    // content being understood.
    nodos.Agregar(5, {1, 2, 3});
    nodos.Agregar(14, RegistroEnInfluencias(*fuente.Datos, *b));
    std::vector<uint8_t> linea = RegistroEnInfluencias(*fuente.Datos, *ab);
    // B is node 3 in the source, after A, the loop marker and the clone. Here it becomes node 1,
    // since positions count the nodes left after skipping.
    linea[4] = 1;
    lineas.Agregar(0, linea);

    TDiagrama d;
    ASSERT_TRUE(
        Leer(*d.Datos, Empaquetar(*fuente.Datos, {&nodos, &lineas, d.Datos->ListaSectorI()})));
    ASSERT_EQ(Nombres(*d.Datos), (std::vector<std::string>{"A", "B"}));
    TElemento* a = d.Datos->ListaElementosI()->Get(0);
    TElemento* bb = d.Datos->ListaElementosI()->Get(1);
    TLineaInfluencia* l = d.Datos->ListaLineaInfluencia()->Linea(0);
    // A's outgoing 1 names no line; its incoming 0 is a line that does not reach it; B's
    // incoming 1 names no line, and the line that does reach B is added.
    ASSERT_EQ(a->ListaSalen()->Count(), 1);
    EXPECT_EQ(a->ListaSalen()->Get(0), l);
    EXPECT_EQ(a->ListaLlegan()->Count(), 0);
    ASSERT_EQ(bb->ListaLlegan()->Count(), 1);
    EXPECT_EQ(bb->ListaLlegan()->Get(0), l);
}

TEST(UDatosProyectoInfluencia, RepetidosEnLasLlegadasQuedanUnaVez)
{
    TDiagrama d;
    // InsDestLine does not look for the line first, so the clone now holds it twice and stores its
    // position twice; reading keeps one.
    d.C->InsDestLine(d.Linea);
    ASSERT_EQ(d.C->ListaLlegan()->Count(), 2);
    auto leido = CrearDatosProyectoInfluencia();
    ASSERT_TRUE(Leer(*leido, Flujo(*d.Datos)));
    EXPECT_EQ(leido->ListaElementosI()->Get(2)->ListaLlegan()->Count(), 1);
}
