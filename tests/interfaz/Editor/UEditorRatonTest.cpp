/*
 * Sends mouse and key events to the editor and checks what they leave in the model, the selection,
 * the undo list and the messages. Most tests place their elements with Crear, so the undo count
 * starts at 0 and each command counted comes from a gesture or an editing call. Many also check
 * what must not happen: a cancelled or refused gesture has to leave the model and the undo count
 * as they were. Positions are read back from the elements' rectangles, and scaled by hand where
 * the zoom is not 1.
 */
#include "interfaz/Editor/ApoyoEditor.h"
#include "Comunes/UPortapapelesQt.h"
#include "Comunes/UPuertoPortapapeles.h"

TEST_F(UEditor, UnClicConLaHerramientaNivelDibujaUnNivelYVuelveALaFlecha)
{
    // copy() makes a picture of its own, to set against the one taken after the click.
    const QImage antes = Editor.ImagenDiagrama().copy();
    Editor.SetElementoSeleccionado(TTipoElemento::Nivel);
    // Message 3 carries the tool in its first parameter. It is expected twice: here for the choice
    // made by the test, and below for the editor's own return to the arrow.
    EXPECT_TRUE(Recibido(3, int32_t(TTipoElemento::Nivel)));
    Clic({200, 150});
    ASSERT_EQ(Elementos().Count(), 1);
    TElemento* nivel = Elementos().Get(0);
    EXPECT_EQ(nivel->Tipo(), TTipoElemento::Nivel);
    const TRectangulo r = Rct(nivel);
    EXPECT_TRUE(r.Left <= 200 && 200 <= r.Left + r.Right && r.Top <= 150 && 150 <= r.Top + r.Bottom);
    EXPECT_TRUE(Seleccionado(nivel));
    EXPECT_EQ(Deshacer(), 1);
    EXPECT_FALSE(Editor.Guardado());
    EXPECT_EQ(Editor.ElementoSeleccionado(), TTipoElemento::Flecha);
    EXPECT_TRUE(Recibido(3, int32_t(TTipoElemento::Flecha)));

    // The new level is on the picture.
    const QRect zona(r.Left, r.Top, r.Right, r.Bottom);
    // The comparison is cut to the icon's rectangle, so a change elsewhere in the picture cannot
    // make it pass.
    EXPECT_NE(Editor.ImagenDiagrama().copy(zona), antes.copy(zona));

    // An element tool never creates on an element; Ctrl at the release keeps the tool.
    Editor.SetElementoSeleccionado(TTipoElemento::Parametro);
    // The level's centre is taken, so the count must stay at 1. The tool is then chosen again, so
    // that the next step does not depend on what this click left.
    Clic(Centro(nivel));
    EXPECT_EQ(Elementos().Count(), 1);
    Editor.SetElementoSeleccionado(TTipoElemento::Parametro);
    Clic({400, 300}, Qt::ControlModifier);
    EXPECT_EQ(Elementos().Count(), 2);
    EXPECT_EQ(Editor.ElementoSeleccionado(), TTipoElemento::Parametro);
    // With this set, the tool stays without Ctrl. The click falls 80 pixels right of the last
    // parameter, clear of its centre.
    Editor.SetMantenerTipoElemento(true);
    Clic({480, 300});
    EXPECT_EQ(Elementos().Count(), 3);
    EXPECT_EQ(Editor.ElementoSeleccionado(), TTipoElemento::Parametro);
}

TEST_F(UEditor, UnFlujoArrastradoUneDosNiveles)
{
    TElemento* a = Crear(TTipoElemento::Nivel, 100, 100);
    TElemento* b = Crear(TTipoElemento::Nivel, 400, 100);
    Editor.SetElementoSeleccionado(TTipoElemento::Flujo);
    Arrastrar(Centro(a), Centro(b));
    // The drag returns nothing, so the flow is looked for by type in the list instead of at an
    // assumed index.
    TFlujo* flujo = nullptr;
    for (int i = 0; i < Elementos().Count(); ++i)
        if (auto* f = dynamic_cast<TFlujo*>(Elementos().Get(i)))
            flujo = f;
    ASSERT_NE(flujo, nullptr);
    EXPECT_EQ(flujo->Canal().Origen(), a);
    EXPECT_EQ(flujo->Canal().Destino(), b);
    // Just the flow counts: both levels came from Crear.
    EXPECT_EQ(Deshacer(), 1);
    EXPECT_EQ(Editor.Estado(), TEstadoRaton::erNinguno);
    Editor.DesHacer();
    // After the undo the pointer serves as an address to look up and is not followed.
    EXPECT_EQ(Elementos().IndexOf(flujo), -1);
}

TEST_F(UEditor, CadaPasoDeUnFlujoOEnlaceHallaElElementoBajoElPunteroTrasMoverloYDeshacer)
{
    // A drag step looks for the element under the pointer in the painter's kept boxes: they
    // must follow a level moved and moved back, at either zoom.
    struct TCaso {
        TTipoElemento Herramienta;
        float Zoom;
    };
    // Each tool runs at both zooms on the same two levels, so a case that left b displaced would
    // spoil the next one.
    const TCaso casos[] = {{TTipoElemento::Flujo, 1.0f},
                           {TTipoElemento::Flujo, 2.0f},
                           {TTipoElemento::Informacion, 1.0f},
                           {TTipoElemento::Informacion, 2.0f}};
    TElemento* a = Crear(TTipoElemento::Nivel, 100, 100);
    TElemento* b = Crear(TTipoElemento::Nivel, 400, 100);
    // Each case leaves b where it was.
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(testing::Message() << int(caso.Herramienta) << " zoom " << caso.Zoom);
        Editor.SetZoomValor(caso.Zoom);
        // From model to canvas pixels: at zoom 2 the point (250, 300) becomes (500, 600).
        auto pantalla = [&](QPoint Modelo) {
            return QPoint(int(Modelo.x() * caso.Zoom), int(Modelo.y() * caso.Zoom));
        };
        // The element the drawn object ends on after a step to each point, then let go on
        // nothing (a flow left that way is undone).
        auto destinos = [&](std::vector<QPoint> Puntos) {
            std::vector<TElemento*> hallados;
            Editor.SetElementoSeleccionado(caso.Herramienta);
            // Each drawing starts on a, which is why a can stand below for "nothing drawn": no
            // expected list contains it.
            QTest::mousePress(Lienzo(), Qt::LeftButton, {}, pantalla(Centro(a)));
            for (const QPoint& p : Puntos) {
                QTest::mouseMove(Lienzo(), pantalla(p));
                // Read after each move, while the button is still down, because the end may change
                // from one step to the next.
                TObjeto* dibujado = Manejador().UltimoObjetoArrastrado();
                // A flow keeps its ends in its Canal, a link in itself, so each kind is asked in
                // its own way.
                if (auto* f = dynamic_cast<TFlujo*>(dibujado))
                    hallados.push_back(f->Canal().Destino());
                else if (auto* l = dynamic_cast<TLinea*>(dibujado))
                    hallados.push_back(l->Destino());
                else
                    hallados.push_back(a); // nothing drawn: never expected
            }
            // A link let go on nothing records no command. An unconditional undo would then take
            // back the command before it, which in the second call is the move of b.
            const int antes = Deshacer();
            QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, pantalla({60, 400}));
            if (Deshacer() > antes)
                Editor.DesHacer();
            return hallados;
        };
        const QPoint donde = Centro(b), vacio(250, 300);
        // Within one drag the end must attach to b, come loose over the empty point and attach
        // again.
        EXPECT_EQ(destinos({donde, vacio, donde}), (std::vector<TElemento*>{b, nullptr, b}));

        // Moved by the arrow far down and right, into an area painted only now.
        Editor.SetElementoSeleccionado(TTipoElemento::Flecha);
        // Selects b, so that the drag after it moves that level.
        Clic(pantalla(donde));
        // From about (400, 100) to (720, 460) at zoom 1, which is past the 640 pixel width of the
        // editor.
        const QPoint lejos = donde + QPoint(320, 360);
        Arrastrar(pantalla(donde), pantalla(lejos));
        ASSERT_EQ(Centro(b), lejos);
        // A box kept from before the move would still give b at its old place, where nullptr is
        // expected.
        EXPECT_EQ(destinos({lejos, donde, vacio}), (std::vector<TElemento*>{b, nullptr, nullptr}));

        // This reaches the move of b because destinos has already undone any command of its own.
        Editor.DesHacer();
        ASSERT_EQ(Centro(b), donde);
        // The mirror of the check above: now the far point is empty and the old place holds b
        // again.
        EXPECT_EQ(destinos({lejos, donde}), (std::vector<TElemento*>{nullptr, b}));
    }
}

TEST_F(UEditor, UnEnlaceSoltadoSobreNadaNoDejaOrdenNiCambios)
{
    TElemento* p = Crear(TTipoElemento::Parametro, 100, 100);
    TElemento* n = Crear(TTipoElemento::Nivel, 300, 100);
    Editor.SetElementoSeleccionado(TTipoElemento::Informacion);
    // The drop point lies well below both elements, so the link has no destination when the button
    // goes up.
    Arrastrar(Centro(p), {200, 350});
    EXPECT_EQ(Lineas().Count(), 0);
    EXPECT_EQ(Deshacer(), 0);
    // Elements placed by Crear do not mark the project as changed either, so any change seen here
    // would come from the abandoned link.
    EXPECT_TRUE(Editor.Guardado());
    EXPECT_FALSE(Recibido(5, 2));

    // The same gesture ending on an element does make a link and one command, so the empty result
    // above is due to the drop point.
    Editor.SetElementoSeleccionado(TTipoElemento::Informacion);
    Arrastrar(Centro(p), Centro(n));
    ASSERT_EQ(Lineas().Count(), 1);
    EXPECT_EQ(Lineas().Get(0)->Destino(), n);
    EXPECT_EQ(Deshacer(), 1);
}

TEST_F(UEditor, ArrastrarLaSeleccionMueveLosNivelesYSusFlujos)
{
    TElemento* a = Crear(TTipoElemento::Nivel, 100, 100);
    TElemento* b = Crear(TTipoElemento::Nivel, 300, 100);
    Editor.SetElementoSeleccionado(TTipoElemento::Flujo);
    Arrastrar(Centro(a), Centro(b));
    TFlujo* flujo = nullptr;
    for (int i = 0; i < Elementos().Count(); ++i)
        if (auto* f = dynamic_cast<TFlujo*>(Elementos().Get(i)))
            flujo = f;
    ASSERT_NE(flujo, nullptr);
    // The flags are set by hand to leave exactly the two levels selected. The flow is not, and
    // must follow them all the same.
    Manejador().DeSeleccionarTodo();
    ObtenerVariablesGraficas(a)->IsSelected = true;
    ObtenerVariablesGraficas(b)->IsSelected = true;
    // Copies, not references: the drag changes the rectangles and the flow's points they are
    // compared with.
    const TRectangulo ra = Rct(a), rb = Rct(b);
    const TPunto origen = flujo->Canal().POrig, destino = flujo->Canal().PDest;
    const int ordenes = Deshacer();

    Arrastrar(Centro(a), Centro(a) + QPoint(40, 30));
    EXPECT_EQ(Rct(a).Left, ra.Left + 40);
    EXPECT_EQ(Rct(a).Top, ra.Top + 30);
    EXPECT_EQ(Rct(b).Left, rb.Left + 40);
    EXPECT_EQ(flujo->Canal().POrig.X, origen.X + 40);
    EXPECT_EQ(flujo->Canal().PDest.Y, destino.Y + 30);
    // Two levels and a flow moved, but the whole gesture is a single command.
    EXPECT_EQ(Deshacer(), ordenes + 1);

    // Past the canvas's left edge the selection stops at the edge.
    Arrastrar(Centro(a), Centro(a) - QPoint(1000, 0));
    // The 1000 pixels asked for are cut to what a, the leftmost, has left. The selection moves as
    // a block, so b stops after the same distance and keeps its gap from a.
    EXPECT_EQ(Rct(a).Left, 0);
    EXPECT_EQ(Rct(b).Left - Rct(a).Left, rb.Left - ra.Left);
}

TEST_F(UEditor, AZoomDosElRecuadroSeMueveElDobleQueElModelo)
{
    TElemento* a = Crear(TTipoElemento::Parametro, 100, 100);
    Editor.SetZoomValor(2.0f);
    ObtenerVariablesGraficas(a)->IsSelected = true;
    const TRectangulo r = Rct(a);
    // The mouse works in canvas pixels, so the model's centre is doubled at zoom 2.
    const QPoint centro(2 * (r.Left + r.Right / 2), 2 * (r.Top + r.Bottom / 2));
    QTest::mousePress(Lienzo(), Qt::LeftButton, {}, centro);
    // Taken after the press and before any move, as the starting place of the box.
    const TRectangulo caja = Editor.CuadroDeSeleccion();
    QTest::mouseMove(Lienzo(), centro + QPoint(20, 0));
    // The box follows the pointer in canvas pixels, 20 for 20, while the element below ends 20 / 2
    // = 10 further in the model.
    EXPECT_EQ(Editor.CuadroDeSeleccion().Left, caja.Left + 20);
    QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, centro + QPoint(20, 0));
    EXPECT_EQ(Rct(a).Left, r.Left + 10);
}

TEST_F(UEditor, RenombrarEnSuSitioConIntroYCancelarConEsc)
{
    TElemento* nivel = Crear(TTipoElemento::Nivel, 100, 100);
    // Unlike Rct, RctName holds edges in Right and Bottom, so its middle is their mean: 100 and
    // 150 give 125. The later clicks reuse this point, so the label must still cover it after the
    // renaming.
    const TRectangulo n = ObtenerVariablesGraficas(nivel)->RctName;
    const QPoint nombre((n.Left + n.Right) / 2, (n.Top + n.Bottom) / 2);
    Clic(nombre);
    QLineEdit* caja = Editor.CajaNombre();
    ASSERT_TRUE(caja->isVisible());
    // One more than the 15 that the name dialog allows, as a later test checks.
    EXPECT_EQ(caja->maxLength(), 16);
    EXPECT_EQ(caja->text().toStdString(), nivel->Identificador());
    caja->setText(QStringLiteral("Poblacion"));
    QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(nivel->Identificador(), "Poblacion");
    EXPECT_FALSE(caja->isVisible());
    // Accepting the new name is one command; the cancelled edit further down must leave the count
    // at 1.
    EXPECT_EQ(Deshacer(), 1);

    Clic(nombre);
    ASSERT_TRUE(caja->isVisible());
    caja->setText(QStringLiteral("Otro"));
    QTest::keyClick(&Editor, Qt::Key_Delete);  // the window passes it on: nothing is deleted
    EXPECT_EQ(Elementos().Count(), 1);
    QTest::keyClick(caja, Qt::Key_Escape);
    EXPECT_EQ(nivel->Identificador(), "Poblacion");
    EXPECT_FALSE(caja->isVisible());
    EXPECT_EQ(Deshacer(), 1);

    // A refused name leaves the old one (the controller shows 1016).
    Clic(nombre);
    caja->setText(QStringLiteral("2x"));
    // Key_Enter is the key of the numeric pad, Key_Return the main one used before. Both end the
    // edit, and here the box closes even though the name is refused.
    QTest::keyClick(caja, Qt::Key_Enter);
    EXPECT_EQ(nivel->Identificador(), "Poblacion");
    EXPECT_FALSE(caja->isVisible());

    // A sector's label takes 80 characters.
    Editor.SetElementoSeleccionado(TTipoElemento::Sector);
    Arrastrar({300, 250}, {500, 400});
    auto* sector = dynamic_cast<TSector*>(FProyecto->ListaSector()->Get(0));
    ASSERT_NE(sector, nullptr);
    const TRectangulo s = sector->VariablesGraficas().RctName;
    Clic({(s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2});
    ASSERT_TRUE(caja->isVisible());
    // The same box serves both kinds, so its limit has to be set at each opening: 16 for the
    // level, 80 now.
    EXPECT_EQ(caja->maxLength(), 80);
    QTest::keyClick(caja, Qt::Key_Escape);
}

TEST_F(UEditor, ElDobleClicAbreElDialogoDelElementoSinOtraSeleccion)
{
    TElemento* a = Crear(TTipoElemento::Parametro, 100, 100);
    // Filled in by the callback, which stands in for the dialog and changes the element as an
    // accepted dialog would.
    TElemento* abierto = nullptr;
    Editor.OnAbrirDialogoElemento = [&](TEditor& E, TElemento& El) {
        abierto = &El;
        EXPECT_EQ(&E, &Editor);
        EXPECT_TRUE(E.ActualizarElemento(&El, "3", "tres", 1, TModoDefinicion::md_Funcion, ""));
    };
    Clic(Centro(a));  // the first click of the pair selects
    QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, Centro(a));
    EXPECT_EQ(abierto, a);
    EXPECT_EQ(a->Definicion(), "3");
    EXPECT_TRUE(a->ElemOk());
    EXPECT_TRUE(Seleccionado(a));
    // The presses of a double click must not leave a drag started once the dialog has closed.
    EXPECT_EQ(Editor.Estado(), TEstadoRaton::erNinguno);

    // Without a replacement, Enter opens the program's element dialog.
    Editor.OnAbrirDialogoElemento = nullptr;
    QString titulo;
    // The script has to exist before the key is sent, because it answers the dialog that the key
    // opens. The class name tells which dialog came without needing its header.
    TGuion guion({[&](QDialog& D) {
        titulo = D.metaObject()->className();
        D.reject();
    }});
    // Enter acts on the selection, and a is still selected from the double click.
    QTest::keyClick(&Editor, Qt::Key_Return);
    EXPECT_EQ(titulo, QStringLiteral("TFormPropiedadesElemento"));
}

TEST_F(UEditor, TablaDeTeclas)
{
    TElemento* a = Crear(TTipoElemento::Parametro, 100, 100);
    TElemento* b = Crear(TTipoElemento::Parametro, 200, 100);
    TElemento* c = Crear(TTipoElemento::Parametro, 300, 100);
    // Must be alive before Ctrl+F1 is sent, as the requested help is read from it.
    TAyudaGrabada ayuda;

    // Tab from nothing selects the first, Shift+Tab goes back round to the last.
    QTest::keyClick(&Editor, Qt::Key_Tab);
    EXPECT_TRUE(Seleccionado(a));
    // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with Shift.
    QTest::keyClick(&Editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Seleccionado(c));
    EXPECT_FALSE(Seleccionado(a));
    // From the last element Tab wraps forward to the first, which also leaves a selected alone for
    // the move that follows.
    QTest::keyClick(&Editor, Qt::Key_Tab);
    EXPECT_TRUE(Seleccionado(a));

    // Ctrl+Right moves 20 and records one command; Right alone only scrolls.
    const int32_t x = Rct(a).Left;
    QTest::keyClick(&Editor, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Rct(a).Left, x + 20);
    // The selection changes made with Tab recorded nothing, so the move is the first command.
    EXPECT_EQ(Deshacer(), 1);
    const int h = Editor.PosicionHorizontal();
    QTest::keyClick(&Editor, Qt::Key_Right);
    EXPECT_EQ(Rct(a).Left, x + 20);
    EXPECT_EQ(Editor.PosicionHorizontal(), h + Editor.horizontalScrollBar()->singleStep());

    // Ctrl+F1: the help of the selection's kind.
    QTest::keyClick(&Editor, Qt::Key_F1, Qt::ControlModifier);
    // Comparing the whole vector also checks that help was asked for just once.
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{1046});

    // Ctrl+E selects everything; Esc deselects and takes the arrow.
    QTest::keyClick(&Editor, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(Seleccionado(a) && Seleccionado(b) && Seleccionado(c));
    // Another tool is taken first, so that the return to the arrow is a change that can be seen.
    Editor.SetElementoSeleccionado(TTipoElemento::Nivel);
    QTest::keyClick(&Editor, Qt::Key_Escape);
    EXPECT_FALSE(Seleccionado(a) || Seleccionado(b) || Seleccionado(c));
    EXPECT_EQ(Editor.ElementoSeleccionado(), TTipoElemento::Flecha);

    // Delete takes the selection out.
    ObtenerVariablesGraficas(c)->IsSelected = true;
    // Esc emptied the selection, so c is the one element the key can take out.
    QTest::keyClick(&Editor, Qt::Key_Delete);
    EXPECT_EQ(Elementos().IndexOf(c), -1);
    EXPECT_EQ(Elementos().Count(), 2);
}

TEST_F(UEditor, LasMarcasVanPorLaPosicionDeLaTeclaYOlvidanLoBorrado)
{
    // At y 900 it lies below the 480 pixel high editor, so going to its bookmark has to scroll.
    TElemento* a = Crear(TTipoElemento::Parametro, 100, 900);
    TElemento* b = Crear(TTipoElemento::Parametro, 200, 100);
    ObtenerVariablesGraficas(a)->IsSelected = true;
    // Ctrl+Shift+2 on a keyboard where Shift+2 writes '"': the key's place says 2.
    QKeyEvent marcar(QEvent::KeyPress, Qt::Key_QuoteDbl, Qt::ControlModifier | Qt::ShiftModifier,
                     11, 0x22, 0, QStringLiteral("\""));
    // Built by hand because QTest::keyClick gives no native scan code. Here 11 is that code, and
    // the key and text say nothing but the quotation mark.
    QApplication::sendEvent(&Editor, &marcar);
    EXPECT_EQ(Editor.MarcaDe(2), a);
    // The US layout through QTest (no key position): Ctrl+Shift+2 arrives as '@'.
    ObtenerVariablesGraficas(a)->IsSelected = false;
    ObtenerVariablesGraficas(b)->IsSelected = true;
    QTest::keyClick(&Editor, Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier);
    // Setting bookmark 2 again moves it from a to b: a number holds one element.
    EXPECT_EQ(Editor.MarcaDe(2), b);
    Editor.ColocarMarca(a, 2);

    // Ctrl+2 goes to it: selected alone and scrolled into view.
    Manejador().DeSeleccionarTodo();
    // Starts from the top, so that any position above 0 afterwards comes from going to the
    // bookmark.
    Editor.SetPosicionVertical(0);
    QTest::keyClick(&Editor, Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(Seleccionado(a));
    EXPECT_GT(Editor.PosicionVertical(), 0);

    // Ctrl+Shift+3 with nothing selected clears bookmark 3; Ctrl+3 then does nothing.
    Editor.ColocarMarca(b, 3);
    // With a selection the same keys would set the bookmark; with none they clear it.
    Manejador().DeSeleccionarTodo();
    QTest::keyClick(&Editor, Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Editor.MarcaDe(3), nullptr);
    QTest::keyClick(&Editor, Qt::Key_3, Qt::ControlModifier);
    EXPECT_FALSE(Seleccionado(b));

    // A deleted element leaves its bookmark at once, and undo does not bring it back.
    ObtenerVariablesGraficas(a)->IsSelected = true;
    Editor.EliminarSeleccion();
    EXPECT_EQ(Editor.MarcaDe(2), nullptr);
    Editor.DesHacer();
    // Undo puts the same object back in the list, yet the bookmark removed with it stays empty.
    EXPECT_GE(Elementos().IndexOf(a), 0);
    EXPECT_EQ(Editor.MarcaDe(2), nullptr);
}

TEST_F(UEditor, AlPasarElRatonDiceQueHayDebajoYLaFlechaCambiaDeCursor)
{
    TElemento* p = Crear(TTipoElemento::Parametro, 100, 100);
    p->SetDefinicion("5");
    p->SetUnidades("kg");
    TElemento* clon = Crear(TTipoElemento::Clon, 300, 100, p);
    // Looks from the newest message backwards for number 8 and returns its text. "(ninguno)" tells
    // "none was sent" from an empty text, which is a valid answer over empty canvas.
    auto ultimo8 = [this] {
        for (auto m = Mensajes.rbegin(); m != Mensajes.rend(); ++m)
            if (m->IDMensaje == 8) {
                EXPECT_EQ(m->Parametro2, 2);
                return m->Texto;
            }
        return std::string("(ninguno)");
    };
    QTest::mouseMove(Lienzo(), Centro(p));
    EXPECT_EQ(ultimo8(), p->Identificador() + " = 5 kg");
    EXPECT_EQ(Lienzo()->cursor().hotSpot(), CursorEditor(kCursorMano).hotSpot());
    // The tool tip gives the value and unit; the message puts the name before them.
    EXPECT_EQ(Lienzo()->toolTip(), QStringLiteral("5 kg"));
    QTest::mouseMove(Lienzo(), Centro(clon));
    // The clone shows its own name, but the definition and unit of the element it was made from.
    EXPECT_EQ(ultimo8(), "(Clon) " + clon->Identificador() + " = 5 kg");
    QTest::mouseMove(Lienzo(), {500, 400});
    EXPECT_EQ(ultimo8(), "");
    EXPECT_EQ(Lienzo()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(Lienzo()->toolTip().isEmpty());

    // Another tool keeps its cursor; the status text still follows the pointer.
    Editor.SetElementoSeleccionado(TTipoElemento::Nivel);
    // The arrow would show the hand here. With the level tool the cursor stays that of the tool,
    // while the text still changes.
    QTest::mouseMove(Lienzo(), Centro(p));
    EXPECT_EQ(ultimo8(), p->Identificador() + " = 5 kg");
    EXPECT_EQ(Lienzo()->cursor().hotSpot(), CursorEditor(2).hotSpot());
}

TEST_F(UEditor, CtrlOShiftCambianLaSeleccionSinMover)
{
    TElemento* a = Crear(TTipoElemento::Parametro, 100, 100);
    TElemento* b = Crear(TTipoElemento::Parametro, 250, 100);
    Clic(Centro(a));
    // The order matters: the Ctrl pass adds b to the selection, so the Shift pass meets an element
    // already selected.
    for (const Qt::KeyboardModifier m : {Qt::ControlModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(int(m));
        const TRectangulo rb = Rct(b);
        QTest::mousePress(Lienzo(), Qt::LeftButton, m, Centro(b));
        // With a modifier the press starts no drag, so the 30 pixel move after it has nothing to
        // carry along.
        EXPECT_EQ(Editor.Estado(), TEstadoRaton::erNinguno);
        QTest::mouseMove(Lienzo(), Centro(b) + QPoint(30, 30));
        QTest::mouseRelease(Lienzo(), Qt::LeftButton, m, Centro(b) + QPoint(30, 30));
        EXPECT_EQ(Rct(b).Left, rb.Left);
        EXPECT_TRUE(Seleccionado(a));
    }
    EXPECT_TRUE(Seleccionado(b));  // Ctrl added it; Shift on a selected element keeps all
    EXPECT_EQ(Deshacer(), 0);
}

TEST_F(UEditor, ElOrigenDeLaSalidaDeUnRetardoMaterialNoSeArrastra)
{
    Editor.SetElementoSeleccionado(TTipoElemento::RetardoMaterial);
    Clic({150, 150});
    // The element just created is left selected, which is how the test gets hold of it.
    auto* retardo = dynamic_cast<TRetardoMaterial*>(Elementos().PrimerElementoSeleccionado());
    ASSERT_NE(retardo, nullptr);
    ASSERT_NE(retardo->FlujoSalida(), nullptr);
    // A reference, so later reads show the pipe as it is after each gesture.
    TNube& canal = retardo->FlujoSalida()->Canal();
    // Called before the rectangles at the pipe's ends are read, since their centres are the points
    // to press.
    canal.HacerCalculosInternos(true);
    auto centro = [](const TRectangulo& R) { return QPoint(R.Left + R.Right / 2, R.Top + R.Bottom / 2); };
    const int ordenes = Deshacer();

    QTest::mousePress(Lienzo(), Qt::LeftButton, {}, centro(canal.RSOrig));
    EXPECT_NE(Editor.Estado(), TEstadoRaton::erCambiandoTamanoFlujo);
    QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, centro(canal.RSOrig));

    // A copy, because canal refers to the live pipe and its PDest changes during the drag.
    const TPunto destino = canal.PDest;
    const QPoint desde = centro(canal.RSDest);
    QTest::mousePress(Lienzo(), Qt::LeftButton, {}, desde);
    EXPECT_EQ(Editor.Estado(), TEstadoRaton::erCambiandoTamanoFlujo);
    QTest::mouseMove(Lienzo(), desde + QPoint(60, 0));
    QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, desde + QPoint(60, 0));
    EXPECT_NE(canal.PDest.X, destino.X);
    // One more than before both gestures, so the attempt on the origin recorded nothing.
    EXPECT_EQ(Deshacer(), ordenes + 1);
}

TEST_F(UEditor, ElDialogoDeNombreYElDeLaDescripcionDelSector)
{
    // An editor with no project and no name being edited, to read the limit before any opening
    // changes it.
    EXPECT_EQ(TEditor().CajaNombre()->maxLength(), 15);  // as the editor is made
    TElemento* nivel = Crear(TTipoElemento::Nivel, 100, 100);
    Clic(Centro(nivel));
    int largo = 0;
    QString anterior;
    TGuion guion({[&](QDialog& D) {
        auto* nuevo = Hijo<QLineEdit>(D, "EIdentificadorNew");
        // The script reads the limit and the old name before accepting, while the dialog's widgets
        // still exist.
        largo = nuevo->maxLength();
        anterior = Hijo<QLabel>(D, "STNameAnterior")->text();
        nuevo->setText(QStringLiteral("Capital"));
        D.accept();
    }});
    Editor.EditarNombreElemento();
    EXPECT_EQ(largo, 15);
    EXPECT_EQ(anterior, QStringLiteral("Anterior : Nivel_1"));
    EXPECT_EQ(nivel->Identificador(), "Capital");

    // A double click with one sector selected opens its description.
    Editor.SetElementoSeleccionado(TTipoElemento::Sector);
    Arrastrar({300, 250}, {500, 400});
    auto* sector = dynamic_cast<TSector*>(FProyecto->ListaSector()->Get(0));
    ASSERT_NE(sector, nullptr);
    // The sector must be the whole selection for the double click to open its description.
    Manejador().DeSeleccionarTodo();
    sector->SetSelected(true);
    QString clase;
    TGuion otro({[&](QDialog& D) {
        clase = D.metaObject()->className();
        D.reject();
    }});
    // Inside the sector, which spans x 300 to 500 and y 250 to 400.
    QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, {400, 300});
    EXPECT_EQ(clase, QStringLiteral("TFormDescripcionSector"));
}

TEST_F(UEditor, ElEscenarioEnUsoSeEligePorNombreSinMayusculas)
{
    EXPECT_EQ(Editor.EscenarioActual(), "< No Existen Escenarios Definidos>");
    FProyecto->ListaEscenarios()->Add(std::make_unique<TEscenario>("Por Defecto"));
    FProyecto->ListaEscenarios()->Add(std::make_unique<TEscenario>("Alto"));
    // The scenarios were added after the fixture's editor took the project, so a second editor is
    // given it now and starts on the first of them.
    TEditor otro;
    otro.SetDatosProyecto(FProyecto.get());
    EXPECT_EQ(otro.EscenarioActual(), "Por Defecto");  // a new project's first scenario
    otro.SetEscenarioActual("ALTO");
    // The name comes back as the scenario spells it, not as it was asked for.
    EXPECT_EQ(otro.EscenarioActual(), "Alto");
    otro.SetEscenarioActual("por defecto");
    EXPECT_EQ(otro.EscenarioActual(), "Por Defecto");
    // No scenario has this name; the one in use before the call must still be in use after it.
    otro.SetEscenarioActual("Bajo");
    EXPECT_EQ(otro.EscenarioActual(), "Por Defecto");
}

TEST_F(UEditor, CortarYDeshacerDevuelveLoCortado)
{
    TElemento* a = Crear(TTipoElemento::Parametro, 100, 100);
    // Not selected, so it must survive the cut: the final count of 2 is this one and the one
    // brought back.
    Crear(TTipoElemento::Parametro, 250, 100);
    Clic(Centro(a));
    Editor.Cortar();
    EXPECT_EQ(Elementos().IndexOf(a), -1);
    EXPECT_EQ(Deshacer(), 1);  // the deletion; the copy is not undoable
    Editor.DesHacer();
    EXPECT_GE(Elementos().IndexOf(a), 0);
    EXPECT_EQ(Elementos().Count(), 2);
}

TEST_F(UEditor, LoPegadoCaeBajoSuOriginalYQuedaALaVista)
{
    // Local to the test, so it is taken out again at the end; otherwise the installed pointer
    // would outlive the object.
    TPortapapelesQt portapapeles;
    InstalarPuertoPortapapeles(&portapapeles);
    // Near the bottom of the view, so that copies placed below it soon fall outside and force a
    // scroll.
    TElemento* a = Crear(TTipoElemento::Parametro, 300, 400);
    Clic(Centro(a));
    Editor.Copiar();
    const QRect vista(QPoint(0, 0), Editor.viewport()->size());
    // Each pass builds on the one before: the original is at index 0 and copy number vez at index
    // vez.
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        Editor.Pegar();
        ASSERT_EQ(Elementos().Count(), 1 + vez);
        TElemento* copia = Elementos().Get(vez);
        EXPECT_TRUE(Seleccionado(copia));
        EXPECT_FALSE(Seleccionado(a));
        EXPECT_EQ(Rct(copia).Left, Rct(a).Left);
        // Bottom of Rct is a height, so the copy must start below the lower edge of the one before
        // it, not merely lower than its top.
        EXPECT_GT(Rct(copia).Top, Rct(Elementos().Get(vez - 1)).Top + Rct(a).Bottom);
        // Scrolled into view, name included.
        const QPoint desplazamiento(Editor.horizontalScrollBar()->value(),
                                    Editor.verticalScrollBar()->value());
        const TRectangulo& n = ObtenerVariablesGraficas(copia)->RctName;
        // The rectangle runs from the icon's top left to the label's bottom right. Taking away the
        // scroll turns it into view coordinates, with no scaling because the zoom is 1.
        EXPECT_TRUE(vista.contains(QRect(QPoint(Rct(copia).Left, Rct(copia).Top),
                                         QPoint(n.Right, n.Bottom)).translated(-desplazamiento)));
    }
    EXPECT_GT(Editor.verticalScrollBar()->value(), 0);
    InstalarPuertoPortapapeles(nullptr);
}

TEST_F(UEditor, ArrastrarLaEsquinaDeUnSectorSeleccionadoLoAgranda)
{
    Editor.SetElementoSeleccionado(TTipoElemento::Sector);
    Arrastrar({300, 250}, {500, 400});
    auto* sector = dynamic_cast<TSector*>(FProyecto->ListaSector()->Get(0));
    ASSERT_NE(sector, nullptr);
    Manejador().DeSeleccionarTodo();
    // Selected by flag and not by a click, so the next press on the corner is the first mouse
    // event after drawing.
    sector->SetSelected(true);
    const TPunto origen = sector->OrigenSector(), esquina = sector->MovePtSector();

    Arrastrar({esquina.X, esquina.Y}, {esquina.X + 60, esquina.Y + 40});
    // The opposite corner stays fixed, so the sector grows by 60 by 40 and is not moved.
    EXPECT_EQ(sector->OrigenSector(), origen);
    EXPECT_EQ(sector->MovePtSector(), (TPunto{esquina.X + 60, esquina.Y + 40}));
    EXPECT_EQ(Editor.Estado(), TEstadoRaton::erNinguno);
    EXPECT_EQ(FProyecto->ListaSector()->Count(), 1); // resized, not drawn again
}
