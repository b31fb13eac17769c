/*
 * Drives the copy, cut and paste commands end to end over a fake clipboard. A selection made in a
 * small diagram is written by TOrdenCopiar as bytes, and TOrdenPegar reads them back into the same
 * project or another, which is then compared through the text lines of Estado or the saved bytes.
 * The strategy object links the two commands: it must know its project before copying, and the
 * clipboard fake must be installed by then. The cases cover what a selection drags along, renaming
 * on clashes, undo and redo with the same objects, damaged streams, and where a copy lands.
 */
#include "../Comunes/ApoyoProyecto.h"
#include "ApoyoOrdenesSector.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UPuertoPortapapeles.h"
#include "Editor/UCopiarPegar.h"
#include "Editor/ULienzoGrabador.h"
#include "Editor/UOrdenesSector.h"
#include "Editor/UPintor.h"
#include "Motor/UManejadorEvaluacion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace apoyo_sector;

namespace {

/// The clipboard as a fake: keeps what was written, answers what it holds, refuses when told.
class TPortapapelesPrueba : public IPuertoPortapapeles {
public:
    // Construction makes this object the installed port and destruction sets the port back to
    // null, so the fake has to outlive every command that reaches the clipboard.
    TPortapapelesPrueba() { InstalarPuertoPortapapeles(this); }
    ~TPortapapelesPrueba() override { InstalarPuertoPortapapeles(nullptr); }
    bool Escribir(const std::string& AFormato, const std::vector<uint8_t>& ADatos,
                  const std::string& ATexto) override
    {
        // The refusal comes before the first assignment, so a rejected write leaves the earlier
        // format, bytes and text as they were.
        if (Rechazar)
            return false;
        Formato = AFormato;
        Datos = ADatos;
        Texto = ATexto;
        return true;
    }
    std::optional<std::vector<uint8_t>> Leer(const std::string& AFormato) override
    {
        // A different format gives nullopt, while a matching one with no bytes gives an empty
        // vector. The "empty" case among the damaged streams depends on that difference: the data
        // is present but cannot be read as a model.
        if (AFormato != Formato)
            return std::nullopt;
        return Datos;
    }
    bool HayDatos(const std::string& AFormato) override { return AFormato == Formato; }

    std::string Formato, Texto;
    std::vector<uint8_t> Datos;
    bool Rechazar = false;
};

void Seleccionar(std::initializer_list<TObjeto*> Objetos)
{
    // Flags are only raised here, so a second call adds to the selection instead of replacing it.
    for (TObjeto* o : Objetos)
        ObtenerVariablesGraficas(o)->IsSelected = true;
}

/// An empty diagram project.
std::unique_ptr<TDatosProyectoTarvesino> Vacio()
{
    auto p = std::make_unique<TDatosProyectoTarvesino>();
    CrearListasDiagrama(*p);
    p->SetListaEscenarios(std::make_unique<TListaEscenarios>());
    return p;
}

/// Every element's value after Pasos steps of 1 from time 0, by name.
std::map<std::string, double> Simular(TDatosProyecto& D, int Pasos)
{
    // A new evaluator per call keeps runs apart, so two calls on an unchanged project can be
    // compared for exact equality. The elements are registered before Reiniciar, and each turn of
    // the loop advances the time first and evaluates afterwards.
    TManejadorEvaluacion man;
    man.SetVDT(1);
    man.SetVInicial(0);
    EXPECT_TRUE(man.AgregarElementos(D.ListaElementos(), nullptr));
    man.Reiniciar();
    std::string error;
    for (int i = 0; i < Pasos; ++i) {
        man.Avanzar();
        EXPECT_TRUE(man.EvaluarTodosElementos(error)) << error;
    }
    std::map<std::string, double> r;
    for (int i = 0; i < D.ListaElementos()->Count(); ++i) {
        const std::string& n = D.ListaElementos()->Get(i)->Identificador();
        // The map is keyed by name, so two elements sharing one would collapse into a single
        // entry. A caller that checks the size therefore checks that the names are distinct too.
        r[n] = man.GetValoresElementosCadena(n, 0);
    }
    return r;
}

// Member order matters: the clipboard is built first and destroyed last, and Estrategia goes
// before Origen, whose project it points to.
class CopiarPegar : public ::testing::Test {
protected:
    void SetUp() override { Estrategia.SetDatosProyecto(&Origen.D); }
    /// Copies the selection and pastes it into Destino with a paste command.
    void CopiarYPegarEn(TDatosProyecto& Destino, TOrdenPegar& Pegar)
    {
        // The paste command arrives without a project and receives it here, before it runs. The
        // caller owns it, so it can inspect, undo and redo it after this helper returns.
        TOrdenCopiar copiar(&Estrategia, &Origen.D);
        copiar.EjecutarOrden();
        Pegar.SetDatosProyecto(&Destino);
        Pegar.EjecutarOrden();
    }

    TPortapapelesPrueba Portapapeles;
    TMensajesPrueba Mensajes;
    TDiagramaPrueba Origen;
    TCopiarPegarTarvesino Estrategia;
};

} // namespace

TEST_F(CopiarPegar, LoSeleccionadoLlevaLoQueNecesitaYSusEnlaces)
{
    // Pegado holds the expected start of each Estado line, in the order in which the elements and
    // then the links are listed after the paste.
    struct Caso {
        const char* Nombre;
        std::vector<const char*> Seleccion;
        std::vector<std::string> Pegado;
    };
    // Selecting only F shows the rule: N1 and N2 come along because the pipe needs both ends, and
    // they are listed before F. With N1 and N2 selected, F is reached from both sides and still
    // appears once. With P and F, the links N1 -> P and P -> F survive because all their ends were
    // copied.
    const Caso casos[] = {
        {"a level takes its flows", {"N1"}, {"F kind 2 pipe N1@", "N1 kind 1 in [] out [F]"}},
        {"a flow takes its two levels",
         {"F"},
         {"N1 kind 1 in [] out [F]", "N2 kind 1 in [F] out []", "F kind 2 pipe N1@"}},
        {"a flow between two selected levels enters once",
         {"N1", "N2"},
         {"F kind 2 pipe N1@", "N1 kind 1 in [] out [F]", "N2 kind 1 in [F] out []"}},
        {"links among the copied, none to the rest",
         {"P", "F"},
         {"P kind 0 links in 1 out 1", "N1 kind 1 in [] out [F] links in 0 out 1",
          "N2 kind 1 in [F] out []", "F kind 2 pipe N1@", "link N1 -> P", "link P -> F"}},
        {"a clone without its element is not copied", {"C"}, {}},
        {"a clone with its element", {"P", "C"}, {"P kind 0", "P kind 9 of P"}},
        {"a material delay takes its output flow",
         {"RM"},
         {"RMS kind 23 pipe RM", "G kind 2 pipe -@", "RM kind 22 in [G] out [RMS]"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDiagramaPrueba origen;
        // The clone is named C so that the lookup by name below can tell it from P. Once pasted it
        // is expected under the name of its element again, as "P kind 9 of P".
        auto* clon = new TClon(500, 300, origen.P);
        origen.D.ListaElementos()->Add(clon);
        clon->SetIdentificador("C");
        for (const char* n : c.Seleccion)
            Seleccionar({origen.D.ListaElementos()->ElementoConNombre(n)});
        TCopiarPegarTarvesino estrategia;
        estrategia.SetDatosProyecto(&origen.D);
        // Copying must leave its source untouched, so the state is taken before the command and
        // compared right after it.
        const auto antes = Estado(origen.D);
        TOrdenCopiar copiar(&estrategia);
        copiar.EjecutarOrden();
        EXPECT_EQ(Estado(origen.D), antes);

        auto destino = Vacio();
        TOrdenPegar pegar(&estrategia, destino.get());
        pegar.EjecutarOrden();
        const auto pegado = Estado(*destino);
        // The count is asserted first because the loop indexes both lists with the same i. Only
        // the length of the expected text is compared, so "P kind 0" also accepts a line that goes
        // on with its links.
        ASSERT_EQ(pegado.size(), c.Pegado.size());
        for (size_t i = 0; i < pegado.size(); ++i)
            EXPECT_EQ(pegado[i].compare(0, c.Pegado[i].size(), c.Pegado[i]), 0)
                << pegado[i] << " / " << c.Pegado[i];
    }
    // The fixture's fake has served all the cases, so it holds the last copy. The message list
    // covers the whole loop, including the lone clone, which pastes nothing and yet raises no
    // warning.
    EXPECT_EQ(Portapapeles.Formato, "CF_TRV35");
    EXPECT_EQ(Portapapeles.Texto, "<< Datos >>");
    EXPECT_EQ(Mensajes.Textos.size(), 0U);
}

TEST_F(CopiarPegar, EnOtroProyectoSeRenombraLoQueChocaYSeDejanLosEnlacesAusentes)
{
    // P is fed by N1 (copied as F's level) and by N3 (left out); it feeds F and Q; a sector
    // goes along.
    auto* q = Origen.Agregar<TParametro>(250, 400, "Q");
    // Q has no namesake in the destination and so must keep its name, while P, N1 and N2 collide
    // there.
    Origen.Enlazar(Origen.P, q);
    Origen.Enlazar(Origen.N3, Origen.P);
    Seleccionar({Origen.P, q, Origen.F, Origen.S});
    TDiagramaPrueba otro; // names N1, N2, P and the sector name already taken there
    TOrdenPegar pegar(&Estrategia);
    CopiarYPegarEn(otro.D, pegar);
    ASSERT_TRUE(pegar.Ejecutada());

    const int antes = 8; // the fixture's own elements
    // The pasted elements are appended after the existing eight, in the order P, N1, N2, F, Q,
    // which gives the indexes 8 to 12 used below.
    ASSERT_EQ(otro.D.ListaElementos()->Count(), antes + 5);
    auto* p = otro.D.ListaElementos()->Get(antes);
    auto* n1 = otro.D.ListaElementos()->Get(antes + 1);
    auto* n2 = otro.D.ListaElementos()->Get(antes + 2);
    auto* f = dynamic_cast<TFlujo*>(otro.D.ListaElementos()->Get(antes + 3));
    auto* qq = otro.D.ListaElementos()->Get(antes + 4);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(qq->Identificador(), "Q");
    // Looking each name up must lead back to the pasted object itself. If a name were still
    // shared, the lookup could return the destination's own element.
    for (TElemento* e : {p, n1, n2})
        EXPECT_EQ(otro.D.ListaElementos()->ElementoConNombre(e->Identificador()), e)
            << e->Identificador();
    EXPECT_NE(p->Identificador(), "P");
    EXPECT_NE(n1->Identificador(), "N1");
    // Pointers are compared, not names: the pasted pipe has to join the pasted levels and not the
    // N1 and N2 that were already there.
    EXPECT_EQ(f->Canal().Origen(), n1);
    EXPECT_EQ(f->Canal().Destino(), n2);
    // N1 -> P, P -> F and P -> Q came along, N3 -> P did not.
    ASSERT_EQ(p->ListaLlegan()->Count(), 1);
    EXPECT_EQ(p->ListaLlegan()->Get(0)->Origen(), n1);
    ASSERT_EQ(p->ListaSalen()->Count(), 2);
    EXPECT_EQ(p->ListaSalen()->Get(0)->Destino(), f);
    EXPECT_EQ(p->ListaSalen()->Get(1)->Destino(), qq);
    // Two links belong to the destination's own diagram and three came with the paste: N1 -> P, P
    // -> F and P -> Q.
    EXPECT_EQ(otro.D.ListaLinea()->Count(), 2 + 3);
    ASSERT_EQ(otro.D.ListaSector()->Count(), 2);
    EXPECT_NE(NombreDe(otro.D.ListaSector()->Get(1)), "Sector_1");
    // After a paste this list holds what was added: five elements, three links and one sector.
    EXPECT_EQ(pegar.ListaDestruida().size(), 5U + 3U + 1U);
}

TEST_F(CopiarPegar, PegarDeshacerYRehacerSimulaComoTrasPegar)
{
    // F moves a tenth of N1 into N2 per step. Four such moves leave 100 * 0.9^4 = 65.61 in N1 and
    // five leave 59.05, so N2 passes 30 in both cases, and the sum stays at 100 because F only
    // carries from one level to the other.
    Origen.N1->SetDefinicion("100");
    Origen.N2->SetDefinicion("0");
    Origen.P->SetDefinicion("0.1");
    Origen.F->SetDefinicion("N1*P");
    Origen.Enlazar(Origen.N1, Origen.F);
    // A parameter takes no input.
    (void)SacarLinea(Origen.P->ListaLlegan()->Get(0), Origen.D);
    // Selecting P and F is enough for a model that runs, since F brings N1 and N2; hence the four
    // values expected below.
    Seleccionar({Origen.P, Origen.F});
    auto destino = Vacio();
    // Declared after the project, so the command is destroyed first, while the project it points
    // to still exists.
    TOrdenPegar pegar(&Estrategia);
    CopiarYPegarEn(*destino, pegar);
    const auto estado = Estado(*destino);
    const auto valores = Simular(*destino, 5);
    ASSERT_EQ(valores.size(), 4U);
    EXPECT_NEAR(valores.at("N1") + valores.at("N2"), 100, 1e-9);
    EXPECT_GT(valores.at("N2"), 30);
    // The addresses are kept because equal state is not enough: redo has to put back the same
    // objects, or pointers held elsewhere to pasted elements would stop being valid.
    std::vector<TObjeto*> objetos;
    for (int i = 0; i < destino->ListaElementos()->Count(); ++i)
        objetos.push_back(destino->ListaElementos()->Get(i));

    // The destination started empty, so undoing must leave no element, link or sector behind.
    pegar.DeshacerOrden();
    EXPECT_TRUE(Estado(*destino).empty());
    // Running the command again after an undo is the redo. It must restore the state and also the
    // references between elements, which the repeated simulation exercises.
    pegar.EjecutarOrden();
    EXPECT_EQ(Estado(*destino), estado);
    EXPECT_EQ(Simular(*destino, 5), valores);
    for (size_t i = 0; i < objetos.size(); ++i)
        EXPECT_EQ(destino->ListaElementos()->Get(int(i)), objetos[i]) << "the very same objects";
    // A second round trip, then the command dies with the objects out: nothing leaks.
    pegar.DeshacerOrden();
    pegar.EjecutarOrden();
    EXPECT_EQ(Simular(*destino, 5), valores);
    pegar.DeshacerOrden();
}

TEST_F(CopiarPegar, DosPegadosSonIndependientesYElClonTomaElNombreNuevo)
{
    auto* clon = new TClon(500, 300, Origen.P);
    Origen.D.ListaElementos()->Add(clon);
    Seleccionar({Origen.P, clon});
    TOrdenCopiar copiar(&Estrategia);
    copiar.EjecutarOrden();
    // Both pastes land in the diagram that was copied from, where P is taken. The second also
    // finds the first copy's new name taken, so it has to choose yet another.
    TOrdenPegar uno(&Estrategia), dos(&Estrategia);
    uno.EjecutarOrden();
    dos.EjecutarOrden();
    ASSERT_EQ(uno.ListaDestruida().size(), 2U);
    ASSERT_EQ(dos.ListaDestruida().size(), 2U);
    // The casts rely on the pasted order, with the element at index 0 and its clone at index 1.
    auto* p1 = static_cast<TElemento*>(uno.ListaDestruida()[0]);
    auto* p2 = static_cast<TElemento*>(dos.ListaDestruida()[0]);
    auto* c2 = static_cast<TElemento*>(dos.ListaDestruida()[1]);
    EXPECT_NE(p1, p2);
    EXPECT_NE(p1->Identificador(), "P");
    EXPECT_NE(p2->Identificador(), p1->Identificador());
    // The clone must follow the copy pasted with it. Were it still tied to the source's P, the two
    // pastes would not be independent and the clone would show the old name.
    EXPECT_EQ(c2->Original(), p2);
    EXPECT_EQ(c2->Identificador(), p2->Identificador());
    // Cut and copy leave nothing to undo.
    TOrdenCortar cortar(&Estrategia);
    // ComoDeshacer answers null for a command that cannot be undone, and this is how cut and copy
    // are told apart from paste.
    EXPECT_EQ(ComoDeshacer(&cortar), nullptr);
    EXPECT_EQ(ComoDeshacer(&copiar), nullptr);
    EXPECT_NE(ComoDeshacer(&uno), nullptr);
}

TEST_F(CopiarPegar, SinDatosNoSePegaNadaYSinPortapapelesSeAvisa)
{
    // Nothing has been copied yet, so the paste finds no data. That counts as not executed, but it
    // is no error and shows no message.
    TOrdenPegar pegar(&Estrategia);
    pegar.EjecutarOrden();
    EXPECT_FALSE(pegar.Ejecutada());
    EXPECT_TRUE(Mensajes.Textos.empty());
    // A redo of a paste that found nothing pastes nothing either, whatever came since.
    Seleccionar({Origen.P});
    TOrdenCopiar(&Estrategia).EjecutarOrden();
    // The clipboard now holds P, yet this command already settled on nothing in its first run.
    // Reading the clipboard again on redo would add a ninth element to the eight.
    pegar.DeshacerOrden();
    pegar.EjecutarOrden();
    EXPECT_EQ(Origen.D.ListaElementos()->Count(), 8);

    // From here on writes fail, and a copy has to report it exactly once.
    Portapapeles.Rechazar = true;
    TOrdenCopiar(&Estrategia).EjecutarOrden();
    ASSERT_EQ(Mensajes.Cuantos(1040), 1);
    EXPECT_NE(Mensajes.Textos.back().find("No se pueden copiar los datos"), std::string::npos);
}

TEST_F(CopiarPegar, UnFlujoDanadoNoPegaNadaNiPierdeNada)
{
    // Streams that read as models but do not hold together.
    auto incoherente = [](auto Preparar) {
        // The project is broken in memory and then saved by the ordinary writer, so the bytes have
        // a valid format and only the relations inside them are wrong. Truncated streams would not
        // reach those checks.
        auto p = Vacio();
        Preparar(*p);
        TDatosEnMemoria s;
        EXPECT_TRUE(p->GuardarAEspacio(s));
        return s.Datos();
    };
    const std::vector<uint8_t> nivelAjeno = incoherente([](TDatosProyecto& P) {
        auto* n = new TNivel(100, 100, "N");
        // The flow is built with no origin level, and InsDestFlow below only enters it in the
        // level's list, so the two sides disagree.
        auto* f = new TFlujo(10, 100, nullptr, "F");
        P.ListaElementos()->Add(n);
        P.ListaElementos()->Add(f);
        n->InsDestFlow(f); // the flow's pipe does not end there
    });
    const std::vector<uint8_t> enlaceSinExtremos = incoherente([](TDatosProyecto& P) {
        auto* a = new TParametro(100, 100, "A");
        auto* b = new TParametro(200, 100, "B");
        P.ListaElementos()->Add(a);
        P.ListaElementos()->Add(b);
        // Both ends of the link are set, but a and b do not list it, which is the mismatch the
        // load has to notice.
        auto* l = new TLinea(a, {0, 0});
        l->SetDestino(b);
        P.ListaLinea()->SoloAgregar(l); // neither end holds it
    });
    const std::vector<uint8_t> clonSinOriginal = incoherente([](TDatosProyecto& P) {
        P.ListaElementos()->Add(new TClon(100, 100, nullptr));
    });
    // RM brings its output flow and G, so the good stream has levels, flows, links and a delay for
    // the cuts to fall in.
    Seleccionar({Origen.P, Origen.F, Origen.RM});
    TOrdenCopiar(&Estrategia).EjecutarOrden();
    // A copy of the bytes, since the loop overwrites the fake's data. The minimum size asserted
    // next makes sure the cuts at a third and at half leave something to read.
    const std::vector<uint8_t> buena = Portapapeles.Datos;
    ASSERT_GT(buena.size(), 100U);

    struct Caso {
        const char* Nombre;
        std::vector<uint8_t> Bytes;
    };
    const Caso casos[] = {
        {"empty", {}},
        {"cut at a third", {buena.begin(), buena.begin() + long(buena.size() / 3)}},
        {"cut in half", {buena.begin(), buena.begin() + long(buena.size() / 2)}},
        {"last byte missing", {buena.begin(), buena.end() - 1}},
        {"a level lists a flow that does not end there", nivelAjeno},
        {"a link its ends do not hold", enlaceSinExtremos},
        {"a clone without its element", clonSinOriginal},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDiagramaPrueba destino;
        const auto antes = Estado(destino.D);
        // Only the bytes are swapped. The format written by the good copy stays, so the clipboard
        // still claims to hold a model and the paste goes on to load it.
        Portapapeles.Datos = c.Bytes;
        // Cleared in each round, so that the count of 1043 below belongs to this case alone.
        Mensajes.Textos.clear();
        TOrdenPegar pegar(&Estrategia, &destino.D);
        pegar.EjecutarOrden();
        EXPECT_FALSE(pegar.Ejecutada());
        EXPECT_EQ(Estado(destino.D), antes);
        EXPECT_EQ(Mensajes.Cuantos(1043), 1);
        // The strategy's loading project must be emptied after a failure as well, or half-read
        // elements could turn up in the next paste. The same strategy serves every case and the
        // good stream at the end.
        EXPECT_EQ(Estrategia.DatosCargados()->ListaElementos()->Count(), 0);
    }
    // And the good stream still pastes.
    Portapapeles.Datos = buena;
    TDiagramaPrueba destino;
    TOrdenPegar pegar(&Estrategia, &destino.D);
    pegar.EjecutarOrden();
    EXPECT_TRUE(pegar.Ejecutada());
}

// Writes the seeds of the paste fuzz target: run by hand from the repository's root.
TEST_F(CopiarPegar, DISABLED_GenerarSemillas)
{
    // GoogleTest skips names starting with DISABLED_ unless asked to run them. The path is
    // relative and fopen creates no folders, so the target directory must exist. A failed ASSERT
    // leaves only this lambda, not the whole test.
    auto escribir = [&](const std::string& Nombre) {
        TOrdenCopiar(&Estrategia).EjecutarOrden();
        std::FILE* f = std::fopen(("fuzz/semillas/FuzzPegar/" + Nombre).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(Portapapeles.Datos.data(), 1, Portapapeles.Datos.size(), f);
        std::fclose(f);
    };
    // No flag is lowered here between seeds, so the later selections are added to this one.
    Seleccionar({Origen.N1});
    escribir("nivel_con_flujo");
    Seleccionar({Origen.P, Origen.F, Origen.S});
    escribir("parametro_flujo_sector");
    auto* clon = new TClon(500, 300, Origen.P);
    Origen.D.ListaElementos()->Add(clon);
    Seleccionar({clon, Origen.RM, Origen.N3});
    escribir("todo_con_clon_y_retardo");
}

TEST_F(CopiarPegar, RehacerDejaElProyectoComoTrasPegar)
{
    // Links, flows on both sides of a level, a material delay with its output flow, a sector.
    Seleccionar({Origen.P, Origen.F, Origen.S, Origen.RM});
    // Pasting into the very diagram copied from puts the new elements among existing ones, so undo
    // has to take out its own and leave the rest.
    TOrdenPegar pegar(&Estrategia);
    CopiarYPegarEn(Origen.D, pegar);
    ASSERT_TRUE(pegar.Ejecutada());
    const auto estado = Estado(Origen.D);
    // The saved bytes are compared as well as the text, which catches differences in order or in
    // fields that the description does not print.
    const auto bytes = Guardado(Origen.D);
    pegar.DeshacerOrden();
    pegar.EjecutarOrden();
    EXPECT_EQ(Estado(Origen.D), estado);
    EXPECT_TRUE(Guardado(Origen.D) == bytes);
}

namespace {

/// Where each element shows once painted: icon, name label and, for a flow, the pipe's
/// segments and free clouds, as corners.
std::vector<TRectangulo> Huellas(TElemento* E)
{
    // In these rectangles Right and Bottom hold a width and a height, so {84, 92, 32, 16} becomes
    // {84, 92, 116, 108}. RctName already holds corners and is taken as it is.
    auto corners = [](const TRectangulo& R) {
        return TRectangulo{R.Left, R.Top, R.Left + R.Right, R.Top + R.Bottom};
    };
    const TVariablesGraficas* v = ObtenerVariablesGraficas(E);
    std::vector<TRectangulo> r = {corners(v->Rct), v->RctName};
    if (auto* f = dynamic_cast<TFlujo*>(E)) {
        r.push_back(corners(f->Canal().RLineOrig));
        r.push_back(corners(f->Canal().RLineDest));
        // A cloud counts only at an end without a level; at a joined end its rectangle is not part
        // of what shows.
        if (!f->Canal().Origen())
            r.push_back(corners(f->Canal().FROrig));
        if (!f->Canal().Destino())
            r.push_back(corners(f->Canal().FRDest));
    }
    // Rectangles without area are dropped, since the overlap test could otherwise count an empty
    // one lying inside another.
    std::erase_if(r, [](const TRectangulo& R) { return R.Right <= R.Left || R.Bottom <= R.Top; });
    return r;
}

bool Solapan(const TRectangulo& A, const TRectangulo& B)
{
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one ending
    // at 20 and another starting at 20 are clear of each other.
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

/// Paints the diagram so that every name label has its rectangle.
void Pintar(TDatosProyecto& D)
{
    TLienzoGrabador lienzo;
    TPintor pintor;
    pintor.SetLienzo(&lienzo);
    pintor.SetDatosProyecto(&D);
    pintor.DibujarDiagrama();
}

/// The pasted elements, in pasted order.
std::vector<TElemento*> Elementos(const TOrdenPegar& Pegar)
{
    std::vector<TElemento*> r;
    // Links fail the cast to TElemento, but a sector passes it, so it has to be left out by name.
    // The indexes then match between pastes of the same copy.
    for (TObjeto* o : Pegar.ListaDestruida())
        if (auto* e = dynamic_cast<TElemento*>(o); e && !dynamic_cast<TSector*>(o))
            r.push_back(e);
    return r;
}

TPunto Esquina(TElemento* E)
{
    const TRectangulo& r = ObtenerVariablesGraficas(E)->Rct;
    return {r.Left, r.Top};
}

} // namespace

TEST_F(CopiarPegar, LaCopiaCaeDondeNoTapaNadaYConservaSuForma)
{
    struct Caso {
        const char* Nombre;
        std::vector<const char*> Seleccion;
    };
    const Caso casos[] = {
        {"a parameter", {"P"}},
        {"two elements side by side", {"P", "N3"}},
        {"a flow with its levels", {"F"}},
        {"a material delay with its flows", {"RM"}},
        {"a level inside a sector, with it", {"N1", "Sector_1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDiagramaPrueba origen;
        // A name that no element has stands for the sector, which lives in a list of its own and
        // is selected through S.
        for (const char* n : c.Seleccion)
            if (TElemento* e = origen.D.ListaElementos()->ElementoConNombre(n))
                Seleccionar({e});
            else
                origen.S->SetSelected(true);
        TCopiarPegarTarvesino estrategia;
        estrategia.SetDatosProyecto(&origen.D);
        TOrdenCopiar(&estrategia).EjecutarOrden();

        // Where nothing is drawn (another diagram, or after a cut) the copy keeps its place.
        auto vacio = Vacio();
        // This paste is the reference: with nothing in the way, its corners and pipe ends give the
        // original places that the later copies are measured against.
        TOrdenPegar enVacio(&estrategia, vacio.get());
        enVacio.EjecutarOrden();
        std::vector<TPunto> lugares;
        std::map<size_t, std::pair<TPunto, TPunto>> canales;
        for (TElemento* e : Elementos(enVacio)) {
            // The key is taken before the push, so it equals the index the flow is about to get in
            // lugares.
            if (auto* f = dynamic_cast<TFlujo*>(e))
                canales[lugares.size()] = {f->Canal().POrig, f->Canal().PDest};
            lugares.push_back(Esquina(e));
            EXPECT_NE(origen.D.ListaElementos()->ElementoConNombre(e->Identificador()), nullptr);
        }
        ASSERT_FALSE(lugares.empty());

        // Beside its original it moves as one piece, clear of everything drawn before it,
        // and a second copy clear of the first.
        Pintar(origen.D);
        // Collected after painting, because the labels have no rectangle to compare until then.
        std::vector<TRectangulo> antes;
        for (int i = 0; i < origen.D.ListaElementos()->Count(); ++i)
            for (const TRectangulo& r : Huellas(origen.D.ListaElementos()->Get(i)))
                antes.push_back(r);
        TOrdenPegar uno(&estrategia, &origen.D), dos(&estrategia, &origen.D);
        uno.EjecutarOrden();
        dos.EjecutarOrden();
        Pintar(origen.D);
        // The order matters: uno is checked against the originals, then its own rectangles join
        // antes, so dos is checked against both.
        for (TOrdenPegar* pegar : {&uno, &dos}) {
            const std::vector<TElemento*> pegados = Elementos(*pegar);
            ASSERT_EQ(pegados.size(), lugares.size());
            // The shift of the first element sets the one for the whole group. If it moved from Y
            // 100 to 180, dy is 80 and each other element must also be 80 lower with the same X.
            const int32_t dy = Esquina(pegados[0]).Y - lugares[0].Y;
            EXPECT_GT(dy, 0);
            for (size_t i = 0; i < pegados.size(); ++i) {
                SCOPED_TRACE(pegados[i]->Identificador());
                EXPECT_EQ(Esquina(pegados[i]), (TPunto{lugares[i].X, lugares[i].Y + dy}));
                if (auto* f = dynamic_cast<TFlujo*>(pegados[i])) {
                    ASSERT_EQ(canales.count(i), 1U);
                    const auto [o, d] = canales.at(i);
                    EXPECT_EQ(f->Canal().POrig, (TPunto{o.X, o.Y + dy})) << "the pipe came along";
                    EXPECT_EQ(f->Canal().PDest, (TPunto{d.X, d.Y + dy}));
                }
                for (const TRectangulo& p : Huellas(pegados[i]))
                    for (const TRectangulo& a : antes)
                        EXPECT_FALSE(Solapan(p, a));
            }
            // Added only after the whole group has been checked, because its pieces may touch one
            // another, as a pipe does with its levels.
            for (TElemento* e : pegados)
                for (const TRectangulo& r : Huellas(e))
                    antes.push_back(r);
        }
        // Undo and redo put the copy back where it landed.
        const auto estado = Estado(origen.D);
        // Undone last first and redone in the original order, as a history of commands would do
        // it.
        dos.DeshacerOrden();
        uno.DeshacerOrden();
        uno.EjecutarOrden();
        dos.EjecutarOrden();
        EXPECT_EQ(Estado(origen.D), estado);
    }
}
