// The edit commands of the real main window on the real diagram, with the keyboard where the
// user's keyboard is: keys go to the window system's focus, not to a chosen widget.
#include "ApoyoPrimeraHora.h"

#include "../../nucleo/Sensibilidad/ApoyoMotores.h"
#include "Animador/Componentes/Resultados/UFormGraficador.h"
#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Animador/Componentes/Resultados/UGraficador.h"
#include "ApoyoPruebas.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Editor/UFormBuscarElemento.h"
#include "Editor/UFormFormatoElemento.h"
#include "Editor/UFormPropiedadesElemento.h"
#include "Editor/ULinea.h"
#include "Editor/UPintor.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UEditorInfluencias.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UFormInfluencias.h"
#include "Influencias/UVistasInfluenciaQt.h"
#include "Principal/UCombos.h"

#include <QLineEdit>
#include <QMdiArea>
#include <fstream>
#include <QMenu>
#include <QToolBar>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Gives its tests a main window that really holds the keyboard. Keys are sent to the window handle
// and Qt passes them on to the focus widget, so a test here also checks where the focus ended up,
// which a key sent straight to a widget would hide.
class TVentanaActiva : public TPrimeraHoraBase {
protected:
    void SetUp() override
    {
        // The base goes first because Ventana is used right after it. A fatal failure in SetUp
        // makes GoogleTest skip the test body, so no test types into a window that did not become
        // active.
        TPrimeraHoraBase::SetUp();
        Ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Ventana.get()));
    }

    /// A key as the window system delivers it: to whatever has the focus, shortcuts first.
    void Tecla(Qt::Key K, Qt::KeyboardModifiers M = {})
    {
        QTest::keyClick(Ventana->windowHandle(), K, M);
    }
    // Types one character at a time into whatever has the focus. QChar::toLatin1 gives 0 for a
    // character outside Latin-1, so the text must stay within that set.
    void Escribir(const QString& Texto)
    {
        for (QChar c : Texto)
            QTest::keyClick(Ventana->windowHandle(), c.toLatin1());
    }
    // True when the focus is on the editor or on a widget inside it. No focus widget at all, as
    // when the application is not active, counts as false.
    bool FocoEnDiagrama()
    {
        QWidget* foco = QApplication::focusWidget();
        return foco && (foco == Forrester().Editor() || Forrester().Editor()->isAncestorOf(foco));
    }
    int Seleccionados() { return Editor().ManejadorElementos()->NumeroSeleccionados(); }
};

// Each test starts with one new, empty project and its stock-and-flow window in front. Tests that
// must watch the project being created or opened use TVentanaActiva directly instead.
class UPrincipalEdicion : public TVentanaActiva {
protected:
    void SetUp() override
    {
        TVentanaActiva::SetUp();
        Ventana->Accion("Nuevoproyecto1")->trigger();
        ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
        // Brought forward explicitly, so that clicks and shortcuts in these tests do not depend on
        // which child window a new project leaves active.
        Ventana->Activar(Forrester().Ventana());
    }
    /// Two parameters A and B, B fed by A through a link; nothing selected.
    TLinea* DosConEnlace()
    {
        // The checks are EXPECT, not ASSERT, because an ASSERT cannot be used in a function that
        // returns a value. A failure shows up as a null result when the link count is not 1, and
        // callers assert on that.
        EXPECT_NE(Dibujar(TTipoElemento::Parametro, {100, 100}, "A"), nullptr);
        EXPECT_NE(Dibujar(TTipoElemento::Auxiliar, {400, 100}, "B"), nullptr);
        EXPECT_TRUE(Enlazar("A", "B"));
        // A click far below both elements, which sit at y = 100, lands on empty canvas and clears
        // the selection left by drawing.
        Clic({250, 400});
        EXPECT_EQ(Seleccionados(), 0);
        return Datos().ListaLinea()->Count() == 1
                   ? dynamic_cast<TLinea*>(Datos().ListaLinea()->Get(0))
                   : nullptr;
    }
    /// A point of the canvas where a click finds the link L.
    QPoint SobreEnlace(TLinea* L)
    {
        // Searches the stretch between the ends at x = 100 and x = 400, clear of their icons. The
        // y range goes from 0 to 160 because the link is a curve and need not follow the straight
        // line at y = 100. The hit test is the editor's own, so a point found here is one a real
        // click finds.
        for (int x = 200; x <= 300; x += 2)
            for (int y = 0; y <= 160; ++y)
                if (Editor().ManejadorElementos()->ClicEncimaDe(x, y) == L)
                    return {x, y};
        // ADD_FAILURE records the failure without returning, so it is allowed here. The caller
        // then goes on with the point (0, 0).
        ADD_FAILURE() << "no point of the link found " << L->NRect() << " " << L->Rect().Left
                      << "," << L->Rect().Top << "," << L->Rect().Right << "," << L->Rect().Bottom;
        return {};
    }
};

TEST_F(UPrincipalEdicion, SeleccionarTodoDesdeElMenuYElAtajoSinCaerse)
{
    // Places P0, P1 and P2 at x = 100, 250 and 400, far enough apart for each click to create a
    // separate element.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Dibujar(TTipoElemento::Parametro, {100 + 150 * i, 100}, "P" + std::to_string(i)),
                  nullptr);
    Clic({300, 400});
    ASSERT_EQ(Seleccionados(), 0);

    Ventana->Accion("SeleccionarTodo1")->trigger();
    EXPECT_EQ(Seleccionados(), 3);
    EXPECT_TRUE(Ventana->Accion("mnuCortar")->isEnabled());

    // The selection is emptied between the two ways in, so the count of 3 after the shortcut
    // cannot be left over from the menu command.
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Seleccionados(), 0);
    // Select all is Ctrl+E on this window's diagram. The check after it that one project is still
    // open guards against the key setting off something else.
    Tecla(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Seleccionados(), 3);
    EXPECT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
}

TEST_F(UPrincipalEdicion, ElTecladoSigueEnElDiagramaTrasUnClic)
{
    TElemento* a = Dibujar(TTipoElemento::Parametro, {100, 100}, "A");
    ASSERT_NE(Dibujar(TTipoElemento::Parametro, {300, 100}, "B"), nullptr);
    ASSERT_NE(a, nullptr);

    // A click selects and leaves the keys with the diagram: Delete, then undo.
    Clic(Centro(a));
    EXPECT_TRUE(FocoEnDiagrama());
    // From here on A is looked up by name. The pointer taken when it was drawn is not used after
    // the deletion, so the test does not rely on undo bringing back the same object.
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(E("A"), nullptr);
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(E("A"), nullptr);

    // Esc forgets the selection and the tool.
    Clic(Centro(E("B")));
    EXPECT_EQ(Seleccionados(), 1);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Seleccionados(), 0);

    // A click on a name opens the rename box, which takes what is typed.
    const TRectangulo& n = ObtenerVariablesGraficas(E("B"))->RctName;
    // RctName holds edges, so the mean of opposite edges is its middle: edges at 280 and 320 give
    // x = 300.
    Clic({(n.Left + n.Right) / 2, (n.Top + n.Bottom) / 2});
    ASSERT_TRUE(Editor().CajaNombre()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Editor().CajaNombre());
    // Selects the old name inside the box, so the typed text replaces it. Without this the result
    // could be the old and new names joined, and the lookup of Nuevo would fail.
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Escribir(QStringLiteral("Nuevo"));
    Tecla(Qt::Key_Return);
    EXPECT_NE(E("Nuevo"), nullptr);
    // Closing the box must hand the focus back to the diagram, or the next Delete or Ctrl+Z would
    // go elsewhere.
    EXPECT_TRUE(FocoEnDiagrama());
}

TEST_F(UPrincipalEdicion, LasOrdenesDelMenuAlcanzanElDiagramaQueTieneElFoco)
{
    TElemento* a = Dibujar(TTipoElemento::Parametro, {100, 100}, "A");
    ASSERT_NE(a, nullptr);
    Clic(Centro(a));
    ASSERT_TRUE(FocoEnDiagrama());

    int dialogos = 0;
    // Replaces the handler that opens the element dialog with a counter, so no modal dialog stops
    // the test. It adds 1 only when the element passed is A itself, so the menu command plus
    // Ctrl+R must make 2.
    Editor().OnAbrirDialogoElemento = [&](TEditor&, TElemento& El) { dialogos += &El == a; };
    Ventana->Accion("Editarelemento1")->trigger();
    Tecla(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(dialogos, 2);

    bool formato = false;
    // The answer is set up before the command is triggered, because a modal dialog holds the
    // caller until it closes. The flag proves that the dialog did open.
    ResponderModal<TFormFormatoElemento>([&](TFormFormatoElemento& d) {
        formato = true;
        d.reject();
    });
    Ventana->Accion("EditarFormato1")->trigger();
    EXPECT_TRUE(formato);

    // Deletion comes last because it removes the selected element that the commands above act on.
    ASSERT_TRUE(Ventana->Accion("Eliminar1")->isEnabled());
    Ventana->Accion("Eliminar1")->trigger();
    EXPECT_EQ(E("A"), nullptr);
}

TEST_F(UPrincipalEdicion, PaginasInicioFinYRuedaLateralDesplazan)
{
    // An element far away makes the canvas larger than the window on both sides.
    ASSERT_NE(Dibujar(TTipoElemento::Parametro, {100, 100}, "A"), nullptr);
    // Drawn at (200, 200), within reach of the mouse, and then moved by 3000 both ways to about
    // (3200, 3200). This stretches the canvas without having to click outside the visible part.
    TElemento* lejos = Dibujar(TTipoElemento::Parametro, {200, 200}, "Lejos");
    ASSERT_NE(lejos, nullptr);
    Clic(Centro(lejos));
    Editor().MoverSeleccion(3000, 3000);
    Clic(Centro(E("A")));
    ASSERT_TRUE(FocoEnDiagrama());
    QScrollBar* v = Editor().verticalScrollBar();
    QScrollBar* h = Editor().horizontalScrollBar();
    // One PageDown from the top lands exactly on pageStep only if the range is longer than a page.
    // With a page of 600 and a maximum of 500, the bar would stop at 500 and the check below would
    // fail for the wrong reason.
    ASSERT_GT(v->maximum(), v->pageStep());
    ASSERT_GT(h->maximum(), 0);

    // Starts from the top, since selecting elements and enlarging the canvas may have left the
    // bars elsewhere.
    Tecla(Qt::Key_Home);
    Tecla(Qt::Key_PageDown);
    EXPECT_EQ(v->value(), v->pageStep());
    Tecla(Qt::Key_PageUp);
    EXPECT_EQ(v->value(), 0);
    Tecla(Qt::Key_End);
    EXPECT_EQ(v->value(), v->maximum());
    EXPECT_EQ(h->value(), h->maximum());
    Tecla(Qt::Key_Home);
    EXPECT_EQ(v->value(), 0);
    EXPECT_EQ(h->value(), 0);

    // Shift turns the wheel sideways.
    const QPoint centro = Editor().viewport()->rect().center();
    // An angle delta of -120 is one notch of an ordinary wheel, turned down. Both bars stand at 0
    // after Home, so any positive horizontal value shows that Shift redirected the turn, and the
    // vertical bar must stay at 0.
    QWheelEvent rueda(centro, Editor().viewport()->mapToGlobal(centro), {}, {0, -120}, Qt::NoButton,
                      Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Editor().viewport(), &rueda);
    EXPECT_GT(h->value(), 0);
    EXPECT_EQ(v->value(), 0);
}

TEST_F(UPrincipalEdicion, UnEnlaceSoloSeEliminaCortaYDeshace)
{
    TLinea* l = DosConEnlace();
    ASSERT_NE(l, nullptr);
    const QPoint p = SobreEnlace(l);

    // Selected alone by a click, it can be deleted with the key and brought back.
    Clic(p);
    ASSERT_TRUE(l->Selected());
    EXPECT_TRUE(Ventana->Accion("Eliminar1")->isEnabled());
    EXPECT_TRUE(Ventana->Accion("mnuCortar")->isEnabled());
    // It has no element dialog and no format of its own.
    EXPECT_FALSE(Ventana->Accion("Editarelemento1")->isEnabled());
    EXPECT_FALSE(Ventana->Accion("EditarFormato1")->isEnabled());
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(Datos().ListaLinea()->Count(), 0);
    Ventana->Accion("Deshacer1")->trigger();
    ASSERT_EQ(Datos().ListaLinea()->Count(), 1);
    // The link is fetched again from the list after the undo. The old pointer belongs to the link
    // that was deleted and may not be the one now in the diagram.
    l = dynamic_cast<TLinea*>(Datos().ListaLinea()->Get(0));

    // Cut, then undo.
    Editor().ManejadorElementos()->DeSeleccionarTodo();
    Clic(SobreEnlace(l));
    ASSERT_TRUE(l->Selected());
    ASSERT_TRUE(Ventana->Accion("mnuCortar")->isEnabled());
    Ventana->Accion("mnuCortar")->trigger();
    EXPECT_EQ(Datos().ListaLinea()->Count(), 0);
    // Cutting a link takes the link alone; the elements at its two ends stay in the diagram.
    EXPECT_NE(E("A"), nullptr);
    EXPECT_NE(E("B"), nullptr);
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Datos().ListaLinea()->Count(), 1);
}

TEST_F(UPrincipalEdicion, UnEnlaceTieneSuMenuEmergente)
{
    TLinea* l = DosConEnlace();
    ASSERT_NE(l, nullptr);
    const QPoint p = SobreEnlace(l);
    QTest::mousePress(Lienzo(), Qt::RightButton, {}, p);
    QTest::mouseRelease(Lienzo(), Qt::RightButton, {}, p);
    QMenu* menu = Editor().MenuLinea();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(l->Selected());
    EXPECT_FALSE(Editor().MenuEmergente()->isVisible());
    // Separators are left out, so the comparison covers the commands and their order. The order
    // matters below, where first() is the reset and last() the deletion.
    QStringList textos;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            textos << a->text();
    EXPECT_EQ(textos, (QStringList{"Restablecer Forma", QString::fromUtf8("Eliminar Relación")}));

    // A reshaped link gets its default curve back; the project is then unsaved.
    Editor().ManejadorElementos()->CambiarFormaLinea(l, TCuadroLinea::clTangOrigen, 150, 300);
    const TPunto doblada = l->TOrg;
    // The reshaping above may itself have marked the project as changed. Setting the saved mark
    // here means the check below can only be met by the reset command.
    Editor().SetGuardado(true);
    menu->actions().first()->trigger();
    // Triggering an action from code does not close the popup that shows it, so the menu is hidden
    // by hand.
    menu->hide();
    EXPECT_NE(l->TOrg, doblada);
    EXPECT_FALSE(Editor().Guardado());

    menu->actions().last()->trigger();
    EXPECT_EQ(Datos().ListaLinea()->Count(), 0);
}

TEST_F(UPrincipalEdicion, SeleccionarOUnFormatoSinCambioNoMarcanElProyecto)
{
    TElemento* a = Dibujar(TTipoElemento::Parametro, {100, 100}, "A");
    ASSERT_NE(Dibujar(TTipoElemento::Parametro, {300, 100}, "B"), nullptr);
    // The name is queued before saving, to answer the save dialog that a project without a file
    // asks for.
    Dialogos.NombresGuardar = {Ruta("guardado.trm")};
    Ventana->Accion("Guardarproyecto1")->trigger();
    ASSERT_TRUE(Ventana->Tarvesino().Guardado());
    ASSERT_FALSE(Ventana->Accion("Guardarproyecto1")->isEnabled());

    // Goes through the ways of selecting: a click, a click on nothing, Ctrl+click, Ctrl+E and Esc.
    // The last click leaves A selected, which the format command below needs.
    Clic(Centro(a));
    Clic({250, 400});
    Clic(Centro(E("B")), Qt::ControlModifier);
    Tecla(Qt::Key_E, Qt::ControlModifier);
    Tecla(Qt::Key_Escape);
    Clic(Centro(a));
    EXPECT_TRUE(Ventana->Tarvesino().Guardado());
    EXPECT_FALSE(Ventana->Accion("Guardarproyecto1")->isEnabled());

    // The format dialog accepted with the size the element already has.
    const int ordenes = Editor().ManejadorElementos()->ListaOrdenesDeshacer().Count();
    ResponderModal<TFormFormatoElemento>([](TFormFormatoElemento& d) {
        QTest::mouseClick(d.RB100, Qt::LeftButton);
        QTest::mouseClick(d.BBAceptar, Qt::LeftButton);
    });
    Ventana->Accion("EditarFormato1")->trigger();
    EXPECT_TRUE(Ventana->Tarvesino().Guardado());
    EXPECT_EQ(Editor().ManejadorElementos()->ListaOrdenesDeshacer().Count(), ordenes);

    // A real change still counts.
    ResponderModal<TFormFormatoElemento>([](TFormFormatoElemento& d) {
        // The same dialog with another size. It proves that the unchanged saved mark above came
        // from the equal size and not from a dialog that has no effect.
        QTest::mouseClick(d.RB150, Qt::LeftButton);
        QTest::mouseClick(d.BBAceptar, Qt::LeftButton);
    });
    Ventana->Accion("EditarFormato1")->trigger();
    EXPECT_FALSE(Ventana->Tarvesino().Guardado());
    EXPECT_TRUE(Ventana->Accion("Guardarproyecto1")->isEnabled());
}

TEST_F(UPrincipalEdicion, UnaEcuacionFallidaDiceElMotivoYMarcaElLugar)
{
    TElemento* a = Dibujar(TTipoElemento::Parametro, {100, 100}, "A");
    TElemento* b = Dibujar(TTipoElemento::Auxiliar, {400, 100}, "B");
    // Lejos exists but has no link to B. The second case needs this: the name is known, and what
    // is missing is the relation.
    ASSERT_NE(Dibujar(TTipoElemento::Parametro, {100, 300}, "Lejos"), nullptr);
    ASSERT_TRUE(a && b && Enlazar("A", "B"));
    struct Caso {
        const char* Definicion;
        const char* Motivo;
        const char* Marcado;
    };
    // Positions count from 1. In "A*(2" the open parenthesis is the third character, hence
    // position 3, and in "A*Lejos" the name starts there too. In "2" the fault is the unused input
    // A, which has no place in the text, so nothing is marked.
    const Caso casos[] = {
        {"A*(2", "falta cerrar este paréntesis (posición 3)", "("},
        {"A*Lejos", "falta la relación desde Lejos (posición 3)", "Lejos"},
        {"2", "la entrada \"A\" no se usa en la ecuación", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Definicion);
        Mensajes.Textos.clear();
        // The starting value matches none of the expected marks. If the dialog did not open, even
        // the case that expects an empty selection would fail.
        QString marcado = QStringLiteral("-");
        ResponderModal<TFormPropiedadesElemento>([&](TFormPropiedadesElemento& d) {
            d.MDefinicion->setPlainText(QString::fromUtf8(c.Definicion));
            // The refused equation leaves the dialog open, with the cursor's selection on the
            // faulty part. The selection is read before the dialog is rejected and its controls go
            // away.
            QTest::mouseClick(d.BBEstablecer, Qt::LeftButton);
            marcado = d.MDefinicion->textCursor().selectedText();
            d.reject();
        });
        Clic(Centro(b));
        QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, Centro(b));
        ASSERT_EQ(Mensajes.Textos.size(), 1);
        // Only the end of the message is compared, which is where the reason stands; the text
        // before it is left free.
        EXPECT_TRUE(Mensajes.Textos[0].endsWith(QString::fromUtf8(c.Motivo)))
            << Mensajes.Textos[0].toStdString();
        EXPECT_EQ(marcado, QString::fromUtf8(c.Marcado));
        EXPECT_FALSE(b->ElemOk());
    }
}

TEST_F(UPrincipalEdicion, UnaEcuacionSinValorAlComenzarNombraSuElementoYLoMarca)
{
    ASSERT_NE(Dibujar(TTipoElemento::Nivel, {300, 200}, "N"), nullptr);
    TElemento* x = Dibujar(TTipoElemento::Auxiliar, {100, 200}, "X");
    ASSERT_NE(x, nullptr);
    // Goes in through the editor without the dialog. "1/0" is well formed, so its trouble appears
    // when the run works out the starting values, which is the moment this test is about.
    Editor().ActualizarElemento(x, "1/0", "", 1, TModoDefinicion::md_Funcion, "");
    Editor().ActualizarElemento(E("N"), "10", "", 1, TModoDefinicion::md_Funcion, "");
    Ventana->Accion("NuevaVentana1")->trigger();
    // TipoVentana tells the kind of window in front: in these tests 0 is the stock-and-flow
    // diagram, 1 a result window and 3 the causal diagram. A result window is needed here for
    // Ejecutar1 to have something to run.
    ASSERT_EQ(Ventana->TipoVentana(), 1);
    Mensajes.Textos.clear();
    Ventana->Accion("Ejecutar1")->trigger();
    ASSERT_EQ(Mensajes.Textos.size(), 1);
    const QString texto = Mensajes.Textos[0];
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Modelo no válido"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("X = 1/0"))) << texto.toStdString();
    // Only the element at fault is marked. N has a valid value of 10 and must stay good, or the
    // user could not tell which equation to mend.
    EXPECT_FALSE(x->ElemOk());
    EXPECT_TRUE(E("N")->ElemOk());
}

TEST_F(UPrincipalEdicion, ExportarOfreceLoQueEscribeYPoneElSufijo)
{
    ASSERT_NE(Dibujar(TTipoElemento::Parametro, {100, 100}, "A"), nullptr);
    // Reads in binary so that the leading bytes arrive unchanged. A file that cannot be opened
    // reads as an empty string, and the comparisons then fail without an exception.
    auto leer = [](const std::filesystem::path& P) {
        std::ifstream f(P, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    // Names and filter numbers are paired in order, one pair per export. "diagrama" with filter 1
    // gains .png, "plano.bmp" keeps its own suffix although filter 1 is PNG, and "dibujo.wmf" with
    // filter 2 becomes dibujo.wmf.bmp because .wmf is not offered.
    Dialogos.NombresExportar = {Ruta("diagrama"), Ruta("plano.bmp"), Ruta("dibujo.wmf")};
    Dialogos.IndicesExportar = {1, 1, 2};
    for (int i = 0; i < 3; ++i)
        Ventana->Accion("Exportar1")->trigger();
    EXPECT_EQ(Dialogos.FiltrosExportar,
              (QStringList{"Imagen PNG (*.png)", "Mapa de bits (*.bmp)"}));
    // The first bytes are checked as well as the name, so a bitmap written under a .png name would
    // be caught.
    EXPECT_EQ(leer(Ruta("diagrama.png")).substr(0, 4), "\x89PNG");
    EXPECT_EQ(leer(Ruta("plano.bmp")).substr(0, 2), "BM");
    EXPECT_EQ(leer(Ruta("dibujo.wmf.bmp")).substr(0, 2), "BM");
    EXPECT_FALSE(std::filesystem::exists(Ruta("dibujo.wmf")));

    Dialogos.NombresExportar = {Ruta("modelo.rtf")};
    Ventana->Accion("Exportar2")->trigger();
    EXPECT_EQ(Dialogos.FiltrosExportar, QStringList{"Texto (*.txt)"});
    EXPECT_EQ(leer(Ruta("modelo.rtf.txt")), Editor().ModeloComoTexto());
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}

// The suffix rule is tested as a plain function, with no window. A known suffix in the name wins
// over the filter; otherwise the filter's suffix is added after whatever the name has.
TEST(UPrincipalExportar, ElSufijoSigueAlFiltroOAlNombre)
{
    struct Caso {
        const char* Nombre;
        bool Texto;
        int Filtro;
        const char* Esperado;
        int FiltroFinal;
    };
    // "a.BMP" with filter 1 keeps its spelling and moves the filter to 2, so suffixes match
    // whatever their case. "a" as text with filter 2 gives a.txt and filter 1, since text has a
    // single filter.
    const Caso casos[] = {
        {"a", false, 1, "a.png", 1},        {"a", false, 2, "a.bmp", 2},
        {"a.BMP", false, 1, "a.BMP", 2},    {"a.png", false, 2, "a.png", 1},
        {"a.wmf", false, 2, "a.wmf.bmp", 2}, {"a", true, 2, "a.txt", 1},
        {"a.rtf", true, 1, "a.rtf.txt", 1}, {"a.TXT", true, 1, "a.TXT", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        // A copy, because the function writes the filter it settled on back into this argument.
        int filtro = c.Filtro;
        EXPECT_EQ(ArchivoConSufijo(c.Nombre, c.Texto, filtro), std::filesystem::path(c.Esperado));
        EXPECT_EQ(filtro, c.FiltroFinal);
    }
}

TEST_F(UPrincipalEdicion, TodaLaVistaTomaClicsYElLienzoCreceHaciaLosBordes)
{
    // At half size the page is smaller than the maximized view.
    Forrester().Ventana()->parentWidget()->showMaximized();
    Editor().SetZoomValor(0.5f);
    // Lets the pending resizes happen before the view is measured; the sizes read below would
    // otherwise be the ones from before maximizing.
    QApplication::processEvents();
    QWidget* vista = Editor().viewport();
    // The test needs a view wider than the page, since the click has to land beyond the page and
    // still inside the view.
    ASSERT_GT(vista->width(), Editor().Pintor().AnchoModelo());
    EXPECT_GE(Lienzo()->width(), vista->width());
    EXPECT_GE(Lienzo()->height(), vista->height());

    // A click near the view's far corner, as the window system delivers it, makes an element.
    const QPoint lejos(vista->width() - 30, vista->height() - 30);
    // The click goes to the main window's handle, so the point is converted from the view's
    // coordinates to the window's.
    const QPoint enVentana = vista->mapTo(Ventana.get(), lejos);
    const int antes = Datos().ListaElementos()->Count();
    Editor().SetElementoSeleccionado(TTipoElemento::Parametro);
    QTest::mouseClick(Ventana->windowHandle(), Qt::LeftButton, {}, enVentana);
    ASSERT_EQ(Datos().ListaElementos()->Count(), antes + 1);
    // The canvas now reaches half a view beyond it.
    const TRectangulo& r = ObtenerVariablesGraficas(Datos().ListaElementos()->Get(antes))->Rct;
    EXPECT_GE(Lienzo()->width(), (r.Left + r.Right) / 2 + vista->width() / 2);
    EXPECT_GE(Lienzo()->height(), (r.Top + r.Bottom) / 2 + vista->height() / 2);
}

TEST_F(UPrincipalEdicion, DeshacerActuaSobreLaVentanaDelFrente)
{
    ASSERT_NE(Dibujar(TTipoElemento::Parametro, {100, 100}, "A"), nullptr);
    auto* influencias = dynamic_cast<TFormInfluencias*>(Proyecto().Influencias());
    ASSERT_NE(influencias, nullptr);
    auto& datos = dynamic_cast<TDatosProyectoInfluencia&>(Datos());
    // Put straight into the causal diagram's data. It is the one element there, which is why the
    // generation list below has exactly one row.
    datos.ListaElementosI()->Add(new TElementoInfluencia(300, 200, "Generado"));

    // The causal diagram in front, its canvas clicked: the keys are its. It keeps no undo, so
    // neither the stock-and-flow step nor a generation made from it is undone behind it.
    Ventana->Activar(influencias->Ventana());
    QTest::mouseClick(influencias->Editor()->Lienzo(), Qt::LeftButton, {}, {20, 20});
    ASSERT_EQ(Ventana->TipoVentana(), 3);
    EXPECT_FALSE(Ventana->Accion("Deshacer1")->isEnabled());
    // A was drawn in the stock-and-flow window and is its latest undo step. If the key reached
    // that hidden window, A would disappear.
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(E("A"), nullptr);
    Ventana->Accion("GenerarForrester2")->trigger();
    ASSERT_EQ(influencias->ListaGenerar()->rowCount(), 1);
    influencias->ListaGenerar()->Elegir(0, "Auxiliar");
    QTest::mouseClick(influencias->BotonAceptar(), Qt::LeftButton);
    ASSERT_NE(E("Generado"), nullptr);
    EXPECT_FALSE(Ventana->Accion("Deshacer1")->isEnabled());
    EXPECT_FALSE(Ventana->Accion("Rehacer1")->isEnabled());
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    // Tries the action as well as the key: neither may undo the generation while the causal
    // diagram is in front.
    Ventana->Accion("Deshacer1")->trigger();
    EXPECT_NE(E("Generado"), nullptr);
    EXPECT_NE(E("A"), nullptr);

    // Back in the stock-and-flow window, its own history is there to undo, newest first.
    Ventana->Activar(Forrester().Ventana());
    QTest::mouseClick(Lienzo(), Qt::LeftButton, {}, {600, 500});
    ASSERT_EQ(Ventana->TipoVentana(), 0);
    ASSERT_TRUE(Ventana->Accion("Deshacer1")->isEnabled());
    // The generation came after A was drawn, so the first undo takes Generado away and leaves A.
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(E("Generado"), nullptr);
    EXPECT_NE(E("A"), nullptr);
    EXPECT_TRUE(Ventana->Accion("Rehacer1")->isEnabled());
}

TEST_F(UPrincipalEdicion, LasOrdenesDeDiagramaNoAlcanzanElDiagramaOculto)
{
    ASSERT_NE(Dibujar(TTipoElemento::Parametro, {100, 100}, "A"), nullptr);
    Editor().SetElementoSeleccionado(TTipoElemento::Sector);
    Arrastrar({300, 250}, {500, 400});
    ASSERT_EQ(Datos().ListaSector()->Count(), 1);
    auto* sector = dynamic_cast<TSector*>(Datos().ListaSector()->Get(0));
    ASSERT_NE(sector, nullptr);
    Editor().ManejadorElementos()->DeSeleccionarTodo();
    // The sector becomes the one selected item, so a bar button that did reach the hidden diagram
    // would change its shape and be noticed.
    sector->SetSelected(true);
    const TDrawingTool forma = sector->FormaSector;
    // The circle button is the one pressed below. If the sector were already an ellipse, a press
    // that got through would leave no trace.
    ASSERT_NE(forma, TDrawingTool::dtEllipse);
    const int seleccionados = Seleccionados();
    int busquedas = 0;
    // Set up before the graph window comes to the front, so a search dialog opened by mistake
    // there is counted too. The count must be 0 after that part and 1 at the end.
    ResponderModal<TFormBuscarElemento>([&](TFormBuscarElemento& d) {
        ++busquedas;
        d.reject();
    });
    QToolBar* barraSector = Ventana->BarraHerramientas(QStringLiteral("TBSector"));
    // Finds the button that shows an action on the sector bar, so that the test can click it as a
    // user does and its enabled state counts.
    auto boton = [&](const char* Nombre) {
        return barraSector->widgetForAction(Ventana->Accion(QString::fromLatin1(Nombre)));
    };
    const char* const deDiagrama[] = {"mnuBuscarElemento", "SeleccionarTodo1", "Eliminar1",
                                      "TBnCirculo", "TBnRectBorde", "TBnCuadrado", "TBnColor",
                                      "ToolButton1"};

    // A graph window in front, clicked: no command reaches the diagram behind it.
    Ventana->Accion("NuevaVentana1")->trigger();
    auto* grafica = dynamic_cast<QWidget*>(Resultados()->Manejador().Ventana(0));
    ASSERT_NE(grafica, nullptr);
    QTest::mouseClick(grafica, Qt::LeftButton, {}, grafica->rect().center());
    ASSERT_EQ(Ventana->TipoVentana(), 1);
    for (const char* n : deDiagrama)
        EXPECT_FALSE(Ventana->Accion(QString::fromLatin1(n))->isEnabled()) << n;
    EXPECT_FALSE(Ventana->findChild<QWidget*>(QStringLiteral("PWcSector"))->isEnabled());
    EXPECT_TRUE(Ventana->Accion("Propiedadesdelapresentacin1")->isEnabled());
    EXPECT_TRUE(Ventana->Accion("EliminarVentana1")->isEnabled());
    QTest::mouseClick(boton("TBnCirculo"), Qt::LeftButton);
    Tecla(Qt::Key_B, Qt::ControlModifier);
    Tecla(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(sector->FormaSector, forma);
    EXPECT_EQ(busquedas, 0);
    EXPECT_EQ(Seleccionados(), seleccionados);

    // The diagram in front again: they act on it, and the result window's commands do not.
    Ventana->Activar(Forrester().Ventana());
    ASSERT_EQ(Ventana->TipoVentana(), 0);
    for (const char* n : {"mnuBuscarElemento", "SeleccionarTodo1", "TBnCirculo", "ToolButton1"})
        EXPECT_TRUE(Ventana->Accion(QString::fromLatin1(n))->isEnabled()) << n;
    EXPECT_FALSE(Ventana->Accion("Propiedadesdelapresentacin1")->isEnabled());
    EXPECT_FALSE(Ventana->Accion("EliminarVentana1")->isEnabled());
    QTest::mouseClick(boton("TBnCirculo"), Qt::LeftButton);
    EXPECT_EQ(sector->FormaSector, TDrawingTool::dtEllipse);
    // Puts the keyboard back on the canvas after the click on the bar, so Ctrl+B starts from the
    // diagram.
    Lienzo()->setFocus();
    Tecla(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(busquedas, 1);
}

TEST_F(UPrincipalEdicion, LaBarraDeSectorMuestraElDiagramaQueQuedaDelante)
{
    Editor().SetElementoSeleccionado(TTipoElemento::Sector);
    Arrastrar({300, 250}, {500, 400});
    ASSERT_EQ(Datos().ListaSector()->Count(), 1);
    auto* deForrester = dynamic_cast<TSector*>(Datos().ListaSector()->Get(0));
    ASSERT_NE(deForrester, nullptr);
    // The two sectors differ in shape, pen width and pen style, so each control on the bar tells
    // by itself which diagram it is showing. The fields are set directly, without going through
    // the bar.
    deForrester->FormaSector = TDrawingTool::dtEllipse;
    deForrester->AnchoPluma = 3;
    deForrester->TipoPluma = TEstiloPluma::psSolid;
    deForrester->SetSelected(true);
    auto& datos = dynamic_cast<TDatosProyectoInfluencia&>(Datos());
    auto* causal = new TSectorInfluencia(40, 40, "Sector_1", TPropiedadesSector{});
    datos.ListaSectorI()->Add(causal);
    causal->FormaSector = TDrawingTool::dtRectangle;
    causal->AnchoPluma = 1;
    causal->TipoPluma = TEstiloPluma::psDot;
    ObtenerVariablesGraficas(causal)->IsSelected = true;

    auto* estilo = Ventana->findChild<Tpenstylecombo*>("PCsSector");
    auto* ancho = Ventana->findChild<Tpenwidthcombo*>("PWcSector");
    ASSERT_TRUE(estilo && ancho);
    QToolBar* barra = Ventana->BarraHerramientas(QStringLiteral("TBSector"));
    struct TAspecto {
        QWidget* Diagrama;
        const char* Forma;
        int Ancho;
        TEstiloPluma Estilo;
    };
    const TAspecto forrester{Forrester().Ventana(), "TBnCirculo", 3, TEstiloPluma::psSolid};
    const TAspecto influencias{Proyecto().Influencias()->Ventana(), "TBnCuadrado", 1,
                               TEstiloPluma::psDot};
    // The diagram in front, by the Window menu's keys both ways, shows its own sector's look.
    Ventana->Activar(Forrester().Ventana());
    Lienzo()->setFocus();
    // With two diagrams to switch between, each pair of equal keys goes to the other window and
    // back. The four steps therefore end on the stock-and-flow diagram, where the last part of the
    // test needs to be.
    const std::pair<Qt::KeyboardModifiers, const char*> pasos[] = {{Qt::NoModifier, "F6"},
                                                                   {Qt::NoModifier, "F6"},
                                                                   {Qt::ShiftModifier, "Shift+F6"},
                                                                   {Qt::ShiftModifier, "Shift+F6"}};
    for (const auto& [modificador, nombre] : pasos) {
        SCOPED_TRACE(nombre);
        const QWidget* antes = Ventana->VentanaActiva();
        Tecla(Qt::Key_F6, modificador);
        ASSERT_NE(Ventana->VentanaActiva(), antes);
        // The expected look is chosen by the window that did come to the front. The assertion
        // after it rejects any third window, which would otherwise be compared with the causal
        // diagram's look.
        const TAspecto& a =
            Ventana->VentanaActiva() == forrester.Diagrama ? forrester : influencias;
        ASSERT_EQ(Ventana->VentanaActiva(), a.Diagrama);
        EXPECT_TRUE(barra->isVisibleTo(Ventana.get()));
        EXPECT_TRUE(Ventana->Accion(QString::fromLatin1(a.Forma))->isChecked()) << a.Forma;
        EXPECT_EQ(ancho->Selection(), a.Ancho);
        EXPECT_EQ(estilo->Selection(), static_cast<int>(a.Estilo));
    }
    // And the bar's buttons act on that diagram alone.
    ASSERT_EQ(Ventana->VentanaActiva(), Forrester().Ventana());
    // The stock-and-flow sector turns into a rounded rectangle while the causal one keeps its
    // plain one, although both are still selected in their own diagrams.
    Ventana->Accion("TBnRectBorde")->trigger();
    EXPECT_EQ(deForrester->FormaSector, TDrawingTool::dtRoundRect);
    EXPECT_EQ(causal->FormaSector, TDrawingTool::dtRectangle);
}

TEST_F(UPrincipalEdicion, UnFlujoDibujadoEnLaEsquinaDejaSusNubesALaVista)
{
    // Drawn from the canvas's top-left corner, rightwards and downwards.
    const std::pair<QPoint, QPoint> trazos[] = {{{6, 6}, {250, 6}}, {{6, 6}, {6, 250}}};
    int n = 0;
    for (const auto& [desde, hasta] : trazos) {
        // The counter rises before the name is made, so the flows are F1 and F2, and the failure
        // message below names the same number.
        auto* f = dynamic_cast<TFlujo*>(DibujarFlujo(desde, hasta, "F" + std::to_string(++n)));
        ASSERT_NE(f, nullptr);
        const TNube& c = f->Canal();
        // Checks the clouds at both ends. The strokes start at 6, close to the corner, yet each
        // cloud's left and top must be 5 or more, so it is not cut off by the canvas edge.
        for (const TRectangulo& r : {c.FROrig, c.FRDest})
            EXPECT_TRUE(r.Left >= 5 && r.Top >= 5) << n << ": " << r.Left << "," << r.Top;
    }
}

using UPrincipalEjecutar = TVentanaActiva;

// Nothing is activated after the menu command, unlike in the fixture above, because what is tested
// is the window that the command itself leaves in front.
TEST_F(UPrincipalEjecutar, UnProyectoNuevoMuestraSuDiagramaDelanteConSuPagina)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    EXPECT_EQ(Ventana->VentanaActiva(), Forrester().Ventana());
    EXPECT_EQ(Ventana->TipoVentana(), 0);
    // The page shows whole, or the window takes the whole area.
    const QSize area = Ventana->AreaHijas()->viewport()->size();
    const QWidget* marco = Forrester().Ventana()->parentWidget();
    const QSize vista = Editor().viewport()->size();
    // Each side is judged separately: either the view is as large as the page, or the frame
    // already fills the area and cannot grow. A page of 1000 in an area of 800 passes when the
    // frame is 800 wide.
    EXPECT_TRUE(vista.width() >= Editor().Pintor().AnchoModelo() || marco->width() >= area.width())
        << vista.width() << " " << marco->width() << " " << area.width();
    EXPECT_TRUE(vista.height() >= Editor().Pintor().AltoModelo() ||
                marco->height() >= area.height())
        << vista.height() << " " << marco->height() << " " << area.height();
    // And it ends inside the area, under the tool bars its kind shows.
    EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(marco->geometry()))
        << marco->geometry().bottom() << " " << area.height();
}

TEST_F(UPrincipalEjecutar, F9DesdeElDiagramaCorreLaUltimaVentanaDeResultados)
{
    // Without a result window, F9 in the diagram says how to make one.
    Ventana->Accion("Nuevoproyecto1")->trigger();
    Ventana->Activar(Forrester().Ventana());
    ASSERT_EQ(Ventana->TipoVentana(), 0);
    EXPECT_TRUE(Ventana->Menu("Simulacion1")->menuAction()->isVisible());
    Mensajes.Textos.clear();
    Tecla(Qt::Key_F9);
    ASSERT_EQ(Mensajes.Textos.size(), 1);
    EXPECT_TRUE(Mensajes.Textos[0].contains(QStringLiteral("Nuevo Graficador")))
        << Mensajes.Textos[0].toStdString();
    // Closes the first project, so the example opened next is the only one and the count of 1
    // below holds.
    Ventana->Accion("Cerrar1")->trigger();

    // With one, F9 brings it to the front and runs it.
    const std::filesystem::path archivo = Ruta("ejemplo.trm");
    // Works on a copy in the test's own folder, which leaves the example file as it is.
    std::filesystem::copy_file(RutaDatos("../../ejemplos/depredador_presa.trm"), archivo);
    Ventana->AbrirArchivo(archivo);
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    ASSERT_EQ(Resultados()->Manejador().NumVentanas(), 1);
    auto* forma = dynamic_cast<TFormGraficador*>(Resultados()->Manejador().Ventana(0));
    ASSERT_NE(forma, nullptr);
    // Activates the graph and then goes back to the diagram, so the graph is the result window
    // used last and lies behind when F9 is pressed.
    Ventana->Activar(dynamic_cast<QWidget*>(forma));
    Ventana->Activar(Forrester().Ventana());
    ASSERT_EQ(Ventana->TipoVentana(), 0);
    Mensajes.Textos.clear();
    Tecla(Qt::Key_F9);
    EXPECT_EQ(Ventana->VentanaActiva(), dynamic_cast<QWidget*>(forma));
    EXPECT_EQ(Ventana->TipoVentana(), 1);
    TMotor* motor = forma->Animador().Motor();
    ASSERT_NE(motor, nullptr);
    EsperarEstado(*motor, esParado);
    // The run must have stopped and its pending calls must be handled before the points are
    // counted; some might otherwise not have reached the chart yet.
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_GT(forma->Graficador().Vista(0)->Grafica().NumPuntosChart(0), 0u);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}

}  // namespace
