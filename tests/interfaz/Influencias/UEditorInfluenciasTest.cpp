// The influence editor driven by the mouse and the keys, offscreen.
#include "Influencias/UEditorInfluencias.h"
#include "Comunes/UTextoQt.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UFormBuscarElementoInfluencias.h"
#include "Influencias/UFormPosicionSignoLinea.h"
#include "Influencias/UFormPropiedadesElementoInfluencias.h"
#include "Influencias/UFormPropiedadesLinea.h"
#include "Influencias/ULineaInfluencia.h"
#include "Influencias/UManejadorInfluencias.h"
#include "interfaz/Comunes/ApoyoDialogos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

/// A project whose protection forbids changing the model.
class TProyectoSoloLectura : public TDatosProyectoInfluencia {
public:
    // Built directly instead of through CrearDatosProyectoInfluencia, so it has to create its own
    // lists before the read-only test adds a node to them.
    TProyectoSoloLectura()
    {
        CrearListasInfluencia();
        // True means that writing is forbidden, not allowed: the read-only test expects every edit
        // to be ignored with this flag set.
        FInternoProteccion.Escritura = true;
    }
};

/// An influence editor shown over an empty diagram, with the messages it sends.
class UEditorInfluencias : public testing::Test {
protected:
    void SetUp() override
    {
        Editor.OnMensaje = [this](TMensaje& M) {
            Mensajes.push_back(M.IDMensaje * 10 + M.Parametro1);
        };
        Editor.SetDatosProyecto(D.get());
        Editor.resize(640, 480);
        // The window has to be shown, even offscreen: a Qt child such as the name box reports
        // isVisible() only while its ancestors are visible.
        Editor.show();
    }

    QWidget* Lienzo() { return Editor.Lienzo(); }
    TListaElementosInfluencia& Nodos() { return *D->ListaElementosI(); }
    TListaLineaInfluencia& Lineas() { return *D->ListaLineaInfluencia(); }

    /// A node at (X, Y), as a file would bring it.
    template <class T> T* Nodo(int32_t X, int32_t Y, const std::string& Nombre)
    {
        auto* n = new T(X, Y, Nombre);
        // The node goes straight into the project's list and not through the editor, so the editor
        // still counts as saved. Tests that end by checking Guardado() depend on this. The pointer
        // returned is for looking only, since nothing here deletes it.
        Nodos().Add(n);
        Editor.Redibujar();
        return n;
    }
    TElementoInfluencia* Elemento(int32_t X, int32_t Y, const std::string& Nombre)
    {
        return Nodo<TElementoInfluencia>(X, Y, Nombre);
    }
    /// The middle of the node in canvas pixels at the editor's zoom.
    QPoint Centro(TObjeto* E) const
    {
        // In Rct, Right and Bottom hold the width and the height, not the far corner. With Left
        // 100 and Right 20 the middle is 110, which Escalar takes to 220 at zoom 2.
        const TRectangulo& r = ObtenerVariablesGraficas(E)->Rct;
        const float z = Editor.ZoomValor();
        return {Escalar(r.Left + r.Right / 2, z), Escalar(r.Top + r.Bottom / 2, z)};
    }
    QPoint CentroNombre(TObjeto* E) const
    {
        // RctName, unlike Rct, holds true corners, so its middle is the mean of both sides: Left
        // 90 and Right 130 give 110. Swapping the two formulas would send the clicks elsewhere.
        const TRectangulo& r = ObtenerVariablesGraficas(E)->RctName;
        const float z = Editor.ZoomValor();
        return {Escalar((r.Left + r.Right) / 2, z), Escalar((r.Top + r.Bottom) / 2, z)};
    }
    static bool Seleccionado(TObjeto* E) { return ObtenerVariablesGraficas(E)->IsSelected; }

    void Clic(QPoint P, Qt::KeyboardModifiers M = {})
    {
        // Press and release fall on the same point with no move between them, which is what sets a
        // click apart from Arrastrar.
        QTest::mousePress(Lienzo(), Qt::LeftButton, M, P);
        QTest::mouseRelease(Lienzo(), Qt::LeftButton, M, P);
    }
    void Arrastrar(QPoint Desde, QPoint Hasta, Qt::KeyboardModifiers M = {})
    {
        // The path is cut into quarters so that the editor sees a real drag: from (0, 0) to (40,
        // 20) it passes (10, 5), (20, 10), (30, 15) and reaches the end before the release. The
        // modifiers go with the press and the release only; the moves carry none.
        QTest::mousePress(Lienzo(), Qt::LeftButton, M, Desde);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(Lienzo(), Desde + (Hasta - Desde) * i / 4);
        QTest::mouseRelease(Lienzo(), Qt::LeftButton, M, Hasta);
    }
    void Tecla(Qt::Key K, Qt::KeyboardModifiers M = {})
    {
        // The event is handed directly to the editor's key handler, so neither focus nor Qt's own
        // treatment of Tab takes part, and no release follows.
        QKeyEvent e(QEvent::KeyPress, K, M);
        Editor.TeclaAbajo(e);
    }
    /// The first action of Menu whose text is Texto.
    static QAction* Accion(QMenu* Menu, const char* Texto)
    {
        // The whole text must match, accents included, so a menu label that is reworded has to be
        // changed in the tests too.
        for (QAction* a : Menu->actions())
            if (a->text() == QString::fromUtf8(Texto))
                return a;
        ADD_FAILURE() << Texto;
        return nullptr;
    }

    TMensajesGrabados Puerto;
    std::unique_ptr<TDatosProyectoInfluencia> D = CrearDatosProyectoInfluencia();
    // Declared after Puerto and D, and so destroyed before them: the editor is given a bare
    // pointer to the project that D owns.
    TEditorInfluencias Editor;
    std::vector<int> Mensajes;
};

} // namespace

TEST_F(UEditorInfluencias, DibujarElementosYUnaRelacionConElRaton)
{
    Editor.SetElementoSeleccionado(TTipoElemento::ElementoI);
    Clic({60, 60});
    ASSERT_EQ(Nodos().Count(), 1);
    EXPECT_EQ(Nodos().Get(0)->Identificador(), "Elemento_1");
    EXPECT_TRUE(Seleccionado(Nodos().Get(0)));
    // The tool went back to the pointer; with Ctrl held, or told to keep it, it stays.
    EXPECT_EQ(Editor.ElementoSeleccionado(), TTipoElemento::Flecha);
    Editor.SetElementoSeleccionado(TTipoElemento::ElementoI);
    Clic({260, 60}, Qt::ControlModifier);
    EXPECT_EQ(Editor.ElementoSeleccionado(), TTipoElemento::ElementoI);
    Editor.SetMantenerTipoElemento(true);
    // No tool is chosen again here. The one kept by the Ctrl click places the third node, and this
    // time the setting keeps it, with no key held.
    Clic({460, 60});
    EXPECT_EQ(Editor.ElementoSeleccionado(), TTipoElemento::ElementoI);
    ASSERT_EQ(Nodos().Count(), 3);
    EXPECT_FALSE(Editor.Guardado());

    Editor.SetMantenerTipoElemento(false);
    Editor.SetElementoSeleccionado(TTipoElemento::InformacionI);
    Arrastrar(Centro(Nodos().Get(0)), Centro(Nodos().Get(1)));
    ASSERT_EQ(Lineas().Count(), 1);
    EXPECT_EQ(Lineas().Linea(0)->Origen(), Nodos().Get(0));
    EXPECT_EQ(Lineas().Linea(0)->Destino(), Nodos().Get(1));
    EXPECT_EQ(dynamic_cast<TLineaInfluencia*>(Lineas().Linea(0))->Lineatipo(), kLineaInformacion);
    // The material tool's line is a material one: the generation reads levels and flows off it.
    Editor.SetElementoSeleccionado(TTipoElemento::MaterialI);
    Arrastrar(Centro(Nodos().Get(1)), Centro(Nodos().Get(2)));
    ASSERT_EQ(Lineas().Count(), 2);
    EXPECT_EQ(dynamic_cast<TLineaInfluencia*>(Lineas().Linea(1))->Lineatipo(), kLineaMaterial);
    // The same relation again is refused with its message.
    Editor.SetElementoSeleccionado(TTipoElemento::MaterialI);
    // The existing line between these two nodes is an information one and this attempt uses the
    // material tool, so the refusal goes by the pair of nodes and not by the kind of line.
    Arrastrar(Centro(Nodos().Get(0)), Centro(Nodos().Get(1)));
    EXPECT_EQ(Lineas().Count(), 2);
    EXPECT_EQ(Puerto.Textos.size(), 1);
    // Drawn over nothing a line is gone.
    Editor.SetElementoSeleccionado(TTipoElemento::InformacionI);
    Arrastrar(Centro(Nodos().Get(0)), {300, 400});
    EXPECT_EQ(Lineas().Count(), 2);
    // A line dropped on nothing must also end the drawing state, or the next press would carry on
    // with it.
    EXPECT_EQ(Editor.Estado(), TEstadoRaton::erNinguno);
}

TEST_F(UEditorInfluencias, DosClicsConLaHerramientaDeRelacionNoDejanNada)
{
    TElementoInfluencia* a = Elemento(40, 40, "A");
    TElementoInfluencia* b = Elemento(240, 40, "B");
    for (TTipoElemento herramienta : {TTipoElemento::InformacionI, TTipoElemento::MaterialI}) {
        Editor.SetElementoSeleccionado(herramienta);
        Clic(Centro(a));
        // The tool is chosen again because the first click may already have put the pointer back;
        // without this the second click could pass without testing the tool at all.
        Editor.SetElementoSeleccionado(herramienta);
        Clic(Centro(b));
        EXPECT_EQ(Lineas().Count(), 0);
        // The node keeps its own lists of leaving and arriving lines, so a half-made line could
        // stay hooked to it even when the project's list is empty.
        EXPECT_EQ(a->ListaSalen()->Count(), 0);
        EXPECT_EQ(a->ListaLlegan()->Count(), 0);
        EXPECT_EQ(Editor.Estado(), TEstadoRaton::erNinguno);
    }
    EXPECT_TRUE(Puerto.Textos.empty());
}

TEST_F(UEditorInfluencias, UnDobleClicEnLaLineaAbreSuSignoYSuRetardo)
{
    TElementoInfluencia* a = Elemento(40, 40, "A");
    TElementoInfluencia* b = Elemento(240, 40, "B");
    auto* l = new TLineaInfluencia(a, {50, 50}, "");
    l->SetDestino(b, {250, 50});
    Lineas().Add(l);
    // The hit test below works on the computed curve, so the geometry is calculated before the
    // column is searched.
    l->CalcDraw();
    Editor.Redibujar();
    // Adding the line by hand leaves the editor saved, so the unsaved state checked at the end can
    // only come from the dialogs.
    ASSERT_TRUE(Editor.Guardado());
    // The curve's column halfway between the nodes: the topmost point that still takes the
    // line lies a few pixels off the stroke.
    const int x = (Centro(a).x() + Centro(b).x()) / 2;
    // The scan goes down one column and keeps the first and last rows that hit the line; -1 means
    // none was found. With hits from 48 to 52 the difference is 4, the least accepted below.
    int arriba = -1, abajo = -1;
    for (int y = 0; y < 200; ++y)
        if (D->ListaLineaInfluencia()->InLinea(x, y) == l) {
            if (arriba < 0)
                arriba = y;
            abajo = y;
        }
    ASSERT_GE(arriba, 0);
    EXPECT_GE(abajo - arriba, 4);

    struct Caso {
        int Y;
        int Respuesta;
        TTipoInfluencia Signo;
        const char* Retardo;
    };
    // The cases share one line, so each starts from what the one before left. Accepting at the top
    // edge makes it negative with a delay, rejecting at the bottom edge leaves it so, and
    // accepting in the middle makes it positive and clears the delay, which is stored as an empty
    // text.
    const Caso casos[] = {
        {arriba, QDialog::Accepted, TTipoInfluencia::tiNegativa, kLineaRetardo},
        {abajo, QDialog::Rejected, TTipoInfluencia::tiNegativa, kLineaRetardo},
        {(arriba + abajo) / 2, QDialog::Accepted, TTipoInfluencia::tiPositiva, ""},
    };
    int veces = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Y);
        const TTipoInfluencia antes = l->TipoInfluencia();
        const bool retardo = l->LineaRetardo() == kLineaRetardo;
        // EjecutarDialogo stands in for running the dialog modally: it gets the dialog already
        // filled, acts as the user would and returns the result code. It captures locals by
        // reference, so it is set anew in each round before the double click that calls it.
        Editor.EjecutarDialogo = [&](QDialog& Dialogo) {
            ++veces;
            auto& d = dynamic_cast<TFormPropiedadesLinea&>(Dialogo);
            EXPECT_EQ(d.Signo(), int(antes));
            EXPECT_EQ(d.CBRetardo->isChecked(), retardo);
            d.SetSigno(int(c.Signo));
            d.CBRetardo->setChecked(*c.Retardo != 0);
            return c.Respuesta;
        };
        const int antesVeces = veces;
        Clic({x, c.Y});
        QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, {x, c.Y});
        // Exactly one dialog per round: neither the plain click nor the extra presses that QTest
        // sends as part of a double click may open another.
        EXPECT_EQ(veces, antesVeces + 1);
        EXPECT_TRUE(l->Selected());
        EXPECT_EQ(l->TipoInfluencia(), c.Signo);
        EXPECT_EQ(l->LineaRetardo(), c.Retardo);
    }
    EXPECT_FALSE(Editor.Guardado());
    // A double click on a node still opens the node's own dialog.
    bool propiedades = false;
    Editor.EjecutarDialogo = [&](QDialog& Dialogo) {
        // The cast to a pointer gives null for any other dialog, so the flag tells which dialog
        // was opened and not just that one was.
        propiedades = dynamic_cast<TFormPropiedadesElementoInfluencias*>(&Dialogo) != nullptr;
        return int(QDialog::Rejected);
    };
    Clic(Centro(b));
    QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, Centro(b));
    EXPECT_TRUE(propiedades);
}

TEST_F(UEditorInfluencias, AceptarSinCambiosConservaLosFinesDeLineaDeLaDescripcion)
{
    TElementoInfluencia* a = Elemento(40, 40, "A");
    a->SetDescripcion("uno\r\ndos");
    ObtenerVariablesGraficas(a)->IsSelected = true;
    Editor.SetGuardado(true);
    struct Caso {
        const char* Escrito; // nullptr: left as shown
        const char* Guardado;
    };
    // The first case accepts the text untouched and must give back the same bytes. The second
    // types bare line feeds and must store them as carriage return plus line feed. The third
    // accepts that result untouched, so converting must not add a second carriage return.
    const Caso casos[] = {
        {nullptr, "uno\r\ndos"},
        {"uno\ndos\ntres", "uno\r\ndos\r\ntres"},
        {nullptr, "uno\r\ndos\r\ntres"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Guardado);
        const bool guardado = Editor.Guardado();
        Editor.EjecutarDialogo = [&](QDialog& Dialogo) {
            auto& d = dynamic_cast<TFormPropiedadesElementoInfluencias&>(Dialogo);
            // Shown as lines, with no stray carriage return.
            EXPECT_FALSE(d.MDescripcion->toPlainText().contains(QLatin1Char('\r')));
            if (c.Escrito)
                d.MDescripcion->setPlainText(QString::fromLatin1(c.Escrito));
            // The button is clicked, rather than just returning Accepted, so that the dialog's own
            // accept code runs; result() then reports how it closed.
            d.BBAceptar->click();
            return d.result();
        };
        Tecla(Qt::Key_Return);
        EXPECT_EQ(a->Descripcion(), c.Guardado);
        // Nothing changed, nothing to save.
        if (!c.Escrito) {
            EXPECT_EQ(Editor.Guardado(), guardado);
        }
        // Typing in the second case leaves unsaved changes; marking the editor saved lets the
        // third case show that accepting unchanged text does not.
        Editor.SetGuardado(true);
    }
}

TEST_F(UEditorInfluencias, UnClicEnElNombreSeleccionaMueveYAbreLaCaja)
{
    TElementoInfluencia* a = Elemento(100, 100, "Poblacion");
    TElementoInfluencia* b = Elemento(300, 100, "Otro");
    // The other node starts selected so that the press on the name has a selection to replace, not
    // just one to add.
    ObtenerVariablesGraficas(b)->IsSelected = true;
    const QPoint nombre = CentroNombre(a);
    // Only the press is sent here, because the state, the box and its selected text are checked
    // while the button is still down.
    QTest::mousePress(Lienzo(), Qt::LeftButton, {}, nombre);
    EXPECT_TRUE(Seleccionado(a));
    EXPECT_FALSE(Seleccionado(b));
    EXPECT_EQ(Editor.Estado(), TEstadoRaton::erMoviendoObjeto);
    ASSERT_TRUE(Editor.CajaNombre()->isVisible());
    EXPECT_EQ(Editor.CajaNombre()->text(), "Poblacion");
    EXPECT_EQ(Editor.CajaNombre()->selectedText(), "Poblacion");
    QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, nombre);
    // Released where it was pressed: nothing moved, the box stays for typing.
    EXPECT_EQ(ObtenerVariablesGraficas(a)->Rct.Left, 100);
    EXPECT_TRUE(Editor.CajaNombre()->isVisible());
    // Dragged by its name: it moves and the box, which would stand elsewhere, closes.
    Arrastrar(nombre, nombre + QPoint(40, 20));
    EXPECT_EQ(ObtenerVariablesGraficas(a)->Rct.Left, 140);
    EXPECT_FALSE(Editor.CajaNombre()->isVisible());
}

TEST_F(UEditorInfluencias, UnNodoRecienCreadoSeRenombraConUnClicEnSuNombre)
{
    Editor.SetElementoSeleccionado(TTipoElemento::ElementoI);
    Clic({100, 100});
    ASSERT_EQ(Nodos().Count(), 1);
    TElemento* n = Nodos().Get(0);
    Clic(CentroNombre(n));
    fprintf(stderr, "DBG vis %d foco %p caja %p\n", Editor.CajaNombre()->isVisible(), (void*)Editor.focusWidget(), (void*)Editor.CajaNombre());
    ASSERT_TRUE(Editor.CajaNombre()->isVisible());
    EXPECT_EQ(Editor.CajaNombre()->text(), "Elemento_1");
    // This asks which child holds the focus within the editor, and so does not need the window to
    // be the active one.
    EXPECT_EQ(Editor.focusWidget(), Editor.CajaNombre());
    // Nothing clears the box first. Getting "Poblacion" and not "Elemento_1Poblacion" depends on
    // the box opening with its whole text selected.
    QTest::keyClicks(Editor.CajaNombre(), "Poblacion");
    QTest::keyClick(Editor.CajaNombre(), Qt::Key_Return);
    EXPECT_FALSE(Editor.CajaNombre()->isVisible());
    EXPECT_EQ(n->Identificador(), "Poblacion");
}

TEST_F(UEditorInfluencias, LaCajaDeNombreLimitaYRenombraReescribiendoLosLectores)
{
    TElementoInfluencia* a = Elemento(100, 100, "Poblacion");
    TElementoInfluencia* b = Elemento(300, 100, "Nacimientos");
    auto* l = new TLineaInfluencia(a, {110, 110}, "");
    l->SetDestino(b, {310, 110});
    Lineas().Add(l);
    // Written in capitals on purpose: the rename at the end must find the reference to "Poblacion"
    // whatever its case.
    b->SetDefinicion("POBLACION * 0.1");
    auto* s = new TSectorInfluencia(50, 250, "Sector_1", TPropiedadesSector{});
    D->ListaSectorI()->Add(s);
    Editor.Redibujar();

    struct Caso {
        TElemento* Objeto;
        int Largo;
    };
    // The limit depends on what is being named: 16 characters for an element, 80 for a sector. A
    // hundred typed letters overrun both, and Escape then drops them so the element keeps its name
    // for the next part.
    for (const Caso& c : {Caso{a, 16}, Caso{s, 80}}) {
        Clic(CentroNombre(c.Objeto));
        ASSERT_TRUE(Editor.CajaNombre()->isVisible());
        EXPECT_EQ(Editor.CajaNombre()->maxLength(), c.Largo);
        QTest::keyClicks(Editor.CajaNombre(), QString(100, QLatin1Char('x')));
        EXPECT_EQ(Editor.CajaNombre()->text().size(), c.Largo);
        QTest::keyClick(Editor.CajaNombre(), Qt::Key_Escape);
        EXPECT_FALSE(Editor.CajaNombre()->isVisible());
    }
    EXPECT_EQ(a->Identificador(), "Poblacion");

    // A name refused keeps the box open with what was typed; a good one renames.
    Clic(CentroNombre(a));
    // It differs from the other element's name, "Nacimientos", only in case, and that is enough to
    // be refused as taken.
    Editor.CajaNombre()->setText("nacimientos");
    QTest::keyClick(Editor.CajaNombre(), Qt::Key_Return);
    EXPECT_TRUE(Editor.CajaNombre()->isVisible());
    EXPECT_EQ(Editor.CajaNombre()->text(), "nacimientos");
    EXPECT_EQ(Puerto.Textos.size(), 1);
    Editor.CajaNombre()->setText("Habitantes");
    QTest::keyClick(Editor.CajaNombre(), Qt::Key_Return);
    EXPECT_FALSE(Editor.CajaNombre()->isVisible());
    EXPECT_EQ(a->Identificador(), "Habitantes");
    // The reader's definition is stored anew from "POBLACION * 0.1": the name is replaced and the
    // spaces around the operator are gone.
    EXPECT_EQ(b->Definicion(), "Habitantes*0.1");
}

TEST_F(UEditorInfluencias, LaCajaAbiertaNoSobreviveASuElemento)
{
    TElementoInfluencia* a = Elemento(100, 100, "A");
    Elemento(300, 100, "B");
    Editor.ColocarMarca(a, 3);
    Clic(CentroNombre(a));
    ASSERT_TRUE(Editor.CajaNombre()->isVisible());
    Editor.CajaNombre()->setText("Nuevo");
    // The context menu on the element applies the name first; its delete then takes the
    // element, and Enter after it finds no box to apply.
    QTest::mousePress(Lienzo(), Qt::RightButton, {}, Centro(a));
    EXPECT_FALSE(Editor.CajaNombre()->isVisible());
    EXPECT_EQ(a->Identificador(), "Nuevo");
    Editor.MenuElementos()->hide();
    // A button left down would follow the next test in this process as a drag.
    QTest::mouseRelease(Lienzo(), Qt::RightButton, {}, Centro(a));
    // The menu is hidden already, but its action still works on the selected element. From here on
    // the pointer a must not be used, since its element has been deleted.
    Accion(Editor.MenuElementos(), "Eliminar Elemento")->trigger();
    ASSERT_EQ(Nodos().Count(), 1);
    // The bookmark set on the element has to go with it, or it would point to a deleted node.
    EXPECT_EQ(Editor.MarcaDe(3), nullptr);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Editor.ElementoEnEdicionNombre(), nullptr);

    // Deleting through the window's command with the box open closes it first.
    TElemento* b = Nodos().Get(0);
    Clic(CentroNombre(b));
    ASSERT_EQ(Editor.ElementoEnEdicionNombre(), b);
    Editor.EliminarSeleccion();
    EXPECT_EQ(Nodos().Count(), 0);
    EXPECT_EQ(Editor.ElementoEnEdicionNombre(), nullptr);
    EXPECT_FALSE(Editor.CajaNombre()->isVisible());
    Tecla(Qt::Key_Return);
}

TEST_F(UEditorInfluencias, UnaBandaConZoomDosEligeLoQueQuedaDentro)
{
    TElementoInfluencia* a = Elemento(40, 40, "A");
    TElementoInfluencia* b = Elemento(100, 40, "B");
    TElementoInfluencia* c = Elemento(40, 140, "C");
    // At zoom 2 the nodes at (40, 40), (100, 40) and (40, 140) show at (80, 80), (200, 80) and
    // (80, 280). The band from (70, 70) to (250, 140) covers 35 to 125 across and 35 to 70 down in
    // the diagram, so it holds A and B but ends above C.
    Editor.SetZoomValor(2.0f);
    // A band drawn around A and B as they show at zoom 2; C lies below it.
    Arrastrar({70, 70}, {250, 140});
    EXPECT_TRUE(Seleccionado(a));
    EXPECT_TRUE(Seleccionado(b));
    EXPECT_FALSE(Seleccionado(c));
    // A band that cuts B leaves it out; a click on nothing clears the selection.
    Clic({600, 400});
    EXPECT_FALSE(Seleccionado(a));
    // The right edge at 230 is 115 in the diagram. B starts at 100 and reaches past that, so it is
    // only cut.
    Arrastrar({70, 70}, {230, 140});
    EXPECT_TRUE(Seleccionado(a));
    EXPECT_FALSE(Seleccionado(b));
    // Equal sides mean an empty band: the release must clear it, or its frame would stay on the
    // canvas.
    EXPECT_TRUE(Editor.CuadroDeSeleccion().Left == Editor.CuadroDeSeleccion().Right);
}

TEST_F(UEditorInfluencias, TabRecorreLosNodosYDaLaVuelta)
{
    Tecla(Qt::Key_Tab); // an empty diagram: nothing to step to
    Tecla(Qt::Key_Backtab);
    TElementoInfluencia* a = Elemento(40, 40, "A");
    Elemento(140, 40, "B");
    auto* ciclo = Nodo<TCicloInfluencia>(240, 40, "Ciclo_1");
    // With nothing selected, going back starts from the last node of the list; Tab from there
    // wraps round to the first.
    Tecla(Qt::Key_Backtab);
    EXPECT_TRUE(Seleccionado(ciclo));
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(Seleccionado(a));
    EXPECT_FALSE(Seleccionado(ciclo));
    // Shift+Tab may arrive as Key_Tab with the modifier or as Key_Backtab, and both must step
    // back.
    Tecla(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(Seleccionado(ciclo));
    // Through the focus chain too: Tab on the editor walks the diagram.
    Editor.setFocus();
    // Sent as a real event this time: Qt would normally use Tab to pass the focus on, so the
    // editor has to take it first.
    QTest::keyClick(&Editor, Qt::Key_Tab);
    EXPECT_TRUE(Seleccionado(a));
}

TEST_F(UEditorInfluencias, EnUnProyectoDeSoloLecturaNiElRatonNiLasTeclasCambianNada)
{
    TProyectoSoloLectura protegido;
    auto* a = new TElementoInfluencia(40, 40, "A");
    protegido.ListaElementosI()->Add(a);
    // Selected beforehand so that Delete, Ctrl+Right and the delete command have something to act
    // on; otherwise their doing nothing would prove nothing.
    a->GetVariablesGraficas().IsSelected = true;
    Editor.SetDatosProyecto(&protegido);
    Tecla(Qt::Key_Delete);
    Tecla(Qt::Key_Right, Qt::ControlModifier);
    Editor.EliminarSeleccion();
    Editor.SetElementoSeleccionado(TTipoElemento::ElementoI);
    Clic({300, 300});
    Arrastrar(Centro(a), Centro(a) + QPoint(50, 0));
    ASSERT_EQ(protegido.ListaElementosI()->Count(), 1);
    EXPECT_EQ(a->GetVariablesGraficas().Rct.Left, 40);
    EXPECT_TRUE(Editor.Guardado());
    // The protected project is a local that dies when the test returns, before the editor does, so
    // the editor is handed back the fixture's project.
    Editor.SetDatosProyecto(D.get());
}

TEST_F(UEditorInfluencias, LosMenusDeCicloYDeLineaCambianSignosYRetardo)
{
    TElementoInfluencia* a = Elemento(40, 40, "A");
    TElementoInfluencia* b = Elemento(240, 40, "B");
    auto* ciclo = Nodo<TCicloInfluencia>(140, 140, "Ciclo_1");
    auto* l = new TLineaInfluencia(a, {50, 50}, "");
    l->SetDestino(b, {250, 50});
    Lineas().Add(l);
    Editor.Redibujar();

    QTest::mousePress(Lienzo(), Qt::RightButton, {}, Centro(ciclo));
    EXPECT_TRUE(Seleccionado(ciclo));
    Editor.MenuCiclos()->hide();
    QTest::mouseRelease(Lienzo(), Qt::RightButton, {}, Centro(ciclo));
    Accion(Editor.MenuCiclos(), "Ciclo Realimentación Negativa")->trigger();
    Accion(Editor.MenuCiclos(), "Sentido de Realimentación Izquierda")->trigger();
    EXPECT_EQ(ciclo->TipoCiclo(), TTipoInfluencia::tiNegativa);
    EXPECT_EQ(ciclo->Sentido(), TTipoSentido::tsIzquierda);
    // With another node selected too the loop items do nothing.
    ObtenerVariablesGraficas(a)->IsSelected = true;
    Accion(Editor.MenuCiclos(), "Ciclo Realimentación Positiva")->trigger();
    EXPECT_EQ(ciclo->TipoCiclo(), TTipoInfluencia::tiNegativa);

    // A right click on the line selects it alone and offers its menu.
    l->CalcDraw();
    const TRectangulo r = l->Rect();
    // A null point doubles as "not found yet": break leaves only the inner loop, and the outer one
    // stops on the same test. Points covered by a node are skipped, as the right click is meant
    // for the line.
    QPoint enLinea;
    for (int x = r.Left; x < r.Right && enLinea.isNull(); ++x)
        for (int y = r.Top; y < r.Bottom; ++y)
            if (D->ListaLineaInfluencia()->InLinea(x, y) == l && !Nodos().ElementoClicI(x, y)) {
                enLinea = {x, y};
                break;
            }
    ASSERT_FALSE(enLinea.isNull());
    QTest::mousePress(Lienzo(), Qt::RightButton, {}, enLinea);
    EXPECT_TRUE(l->Selected());
    EXPECT_FALSE(Seleccionado(a));
    Editor.MenuLineas()->hide();
    QTest::mouseRelease(Lienzo(), Qt::RightButton, {}, enLinea);
    Accion(Editor.MenuLineas(), "Relación +")->trigger();
    EXPECT_EQ(l->TipoInfluencia(), TTipoInfluencia::tiPositiva);
    Accion(Editor.MenuLineas(), "Retardo")->trigger();
    EXPECT_EQ(l->LineaRetardo(), kLineaRetardo);
    // The same item switches the delay on and off, so a second use brings back the empty text.
    Accion(Editor.MenuLineas(), "Retardo")->trigger();
    EXPECT_EQ(l->LineaRetardo(), "");

    // The sign-position dialog opens on the line's place and writes back the one chosen.
    Editor.EjecutarDialogo = [](QDialog& Dialogo) {
        auto& d = dynamic_cast<TFormPosicionSignoLinea&>(Dialogo);
        EXPECT_EQ(d.Posicion(), int(TTipoPosicionSigno::tpAbajoIzquierda));
        // The buttons follow the order of the position enumeration, which is why the next line can
        // index them with a value of it. Clicking one must also bring the combo box to the same
        // position.
        EXPECT_TRUE(d.Botones[2]->isChecked());
        d.Botones[size_t(TTipoPosicionSigno::tpArriba)]->click();
        EXPECT_EQ(d.CBPosicionSigno->currentText(), "Arriba");
        return int(QDialog::Accepted);
    };
    Accion(Editor.MenuLineas(), "Posición del signo")->trigger();
    EXPECT_EQ(l->PosicionSigno(), TTipoPosicionSigno::tpArriba);
    EXPECT_FALSE(Editor.Guardado());
}

TEST_F(UEditorInfluencias, ElDialogoDePropiedadesGuardaLaDescripcionYMuestraQuienInfluye)
{
    TElementoInfluencia* a = Elemento(40, 40, "A");
    TElementoInfluencia* b = Elemento(240, 40, "B");
    auto* clon = new TClonInfluencia(40, 240, a);
    Nodos().Add(clon);
    auto* l = new TLineaInfluencia(clon, {50, 250}, "");
    l->SetDestino(b, {250, 50});
    Lineas().Add(l);
    ObtenerVariablesGraficas(b)->IsSelected = true;
    int veces = 0;
    Editor.EjecutarDialogo = [&](QDialog& Dialogo) {
        ++veces;
        auto& d = dynamic_cast<TFormPropiedadesElementoInfluencias&>(Dialogo);
        // The clone stands for its element; the list leaves clones out.
        EXPECT_EQ(d.TVElemRel->topLevelItemCount(), 1);
        EXPECT_EQ(d.TVElemRel->topLevelItem(0)->text(0), "A");
        EXPECT_EQ(d.CBElemento->count(), 2);
        EXPECT_EQ(d.CBElemento->currentText(), "B");
        EXPECT_FALSE(d.BBEstablecer->isEnabled());
        d.MDescripcion->setPlainText(QString(1100, QLatin1Char('d')));
        EXPECT_EQ(d.MDescripcion->toPlainText().size(), 1024);
        EXPECT_TRUE(d.BBEstablecer->isEnabled());
        // This button stores at once, without closing the dialog. The 1024 characters therefore
        // survive the Rejected returned at the end, while the text typed for A is lost.
        d.BBEstablecer->click();
        EXPECT_FALSE(d.BBEstablecer->isEnabled());
        // Typed for A and not stored: dropped when B is chosen again.
        d.CBElemento->setCurrentIndex(0);
        // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the
        // test sends it by hand to make the dialog change element.
        emit d.CBElemento->activated(0);
        EXPECT_EQ(d.ElementoEnEdicion(), a);
        EXPECT_EQ(d.TVElemRel->topLevelItemCount(), 0);
        d.MDescripcion->setPlainText("perdida");
        d.CBElemento->setCurrentIndex(1);
        emit d.CBElemento->activated(1);
        return int(QDialog::Rejected);
    };
    Tecla(Qt::Key_Return);
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(b->Descripcion(), std::string(1024, 'd'));
    EXPECT_EQ(a->Descripcion(), "");
    EXPECT_FALSE(Editor.Guardado());
    // Not for a clone, nor while editing is forbidden.
    Editor.SetSePuedeEditarElemento(false);
    Tecla(Qt::Key_E);
    Editor.SetSePuedeEditarElemento(true);
    ObtenerVariablesGraficas(b)->IsSelected = false;
    ObtenerVariablesGraficas(clon)->IsSelected = true;
    Tecla(Qt::Key_Return);
    EXPECT_EQ(veces, 1);
}

TEST_F(UEditorInfluencias, BuscarListaPorTipoYMuestraElElegido)
{
    Elemento(40, 40, "Zeta");
    TElementoInfluencia* a = Elemento(240, 40, "alfa");
    a->SetDescripcion("la primera");
    Nodos().Add(new TClonInfluencia(40, 240, a));
    Nodo<TCicloInfluencia>(400, 600, "Ciclo_2");
    Nodo<TCicloInfluencia>(400, 500, "Ciclo_1");
    TFormbuscarElementoInfluencias d;
    d.SetListaElementos(&Nodos());
    auto nombres = [&d] {
        QStringList n;
        for (int i = 0; i < d.CBElmBuscado->count(); ++i)
            n << d.CBElmBuscado->itemText(i);
        return n;
    };
    // It opens on "[Todos]": every node, clones included, sorted by name.
    EXPECT_EQ(d.CBTipo->currentText(), "[Todos]");
    // The order ignores case: a plain byte order would put "Ciclo_1" before "alfa". The second
    // "alfa" is the clone, listed under its element's name.
    EXPECT_EQ(nombres(), (QStringList{"alfa", "alfa", "Ciclo_1", "Ciclo_2", "Zeta"}));
    // As the lists below show, entry 1 of the type box gives the plain elements, 2 the clones and
    // 3 the loops, with 0 for all.
    d.CBTipo->setCurrentIndex(3);
    EXPECT_EQ(nombres(), (QStringList{"Ciclo_1", "Ciclo_2"}));
    d.CBTipo->setCurrentIndex(2);
    EXPECT_EQ(nombres(), (QStringList{"alfa"}));
    d.CBTipo->setCurrentIndex(1);
    // Changing the type fills the list without choosing from it, so there is no element until one
    // is picked.
    EXPECT_EQ(d.Elemento(), nullptr);
    d.CBElmBuscado->setCurrentIndex(0);
    EXPECT_EQ(d.Elemento(), a);
    EXPECT_EQ(d.LDescripcion->text(), "Descripcion: la primera");

    // Through the editor: the one found is selected alone and brought into view.
    Editor.EjecutarDialogo = [a](QDialog& Dialogo) {
        auto& b = dynamic_cast<TFormbuscarElementoInfluencias&>(Dialogo);
        b.CBTipo->setCurrentIndex(1);
        // Within the plain elements "alfa" appears only once, the clone being under another type,
        // so the search by text cannot land on the clone.
        b.CBElmBuscado->setCurrentIndex(b.CBElmBuscado->findText("alfa"));
        EXPECT_EQ(b.Elemento(), a);
        return int(QDialog::Accepted);
    };
    Nodos().Get(0)->SetDescripcion("x");
    ObtenerVariablesGraficas(Nodos().Get(0))->IsSelected = true;
    Editor.BuscarElemento();
    EXPECT_TRUE(Seleccionado(a));
    EXPECT_FALSE(Seleccionado(Nodos().Get(0)));
}

TEST_F(UEditorInfluencias, ElZoomVaDeDecimaEnDecimaEntreMedioYDos)
{
    // The whole range from 0.5 to 2 is fifteen steps of a tenth, so twenty run into either limit
    // from any start. The comparisons are exact, so each limit must be hit as that very float, and
    // one step up from 0.5 must give 0.6f itself.
    for (int i = 0; i < 20; ++i)
        Editor.ZoomMas();
    EXPECT_EQ(Editor.ZoomValor(), 2.0f);
    for (int i = 0; i < 20; ++i)
        Editor.ZoomMenos();
    EXPECT_EQ(Editor.ZoomValor(), 0.5f);
    Editor.ZoomMas();
    EXPECT_EQ(Editor.ZoomValor(), 0.6f);
}
