/*
 * Drives the element properties dialog through its real widgets and checks what it shows, what it
 * hands to its apply handler and when it stays open. Tests that look at applied edits install a
 * recording handler, which stores the arguments it gets and answers with a preset verdict, so a
 * rejected equation needs no real model behind it. Messages and nested dialogs are caught by
 * helper objects that are created before the click that triggers them. Elements and recorders are
 * declared before the form that uses them, so they are still alive when the form is destroyed.
 * Tests that send mouse or keyboard events to widgets first wait for the window to be exposed.
 */
#include "Editor/UFormPropiedadesElemento.h"

#include "Editor/UElementosGraficos.h"
#include "Editor/UFormEditarTabla.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Comunes/ApoyoProyecto.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

/// What the handler was given, and what it answers.
struct TAplicaciones {
    struct TLlamada {
        std::string Definicion, Descripcion, Unidades;
        int32_t Dimension;
        TModoDefinicion Modo;
    };
    std::vector<TLlamada> Llamadas;
    // The verdict is read at each call, so a test can change it between clicks without installing
    // the handler again.
    bool Correcta = true;

    // The returned handler captures this, so the recorder must outlive the form and must not be
    // moved or copied in place of the one that was installed.
    TEventoNotificacionCambioPropiedades Evento()
    {
        return [this](TFormPropiedadesElemento&, TElemento&, const std::string& Definicion,
                      const std::string& Descripcion, int32_t Dimension, TModoDefinicion Modo,
                      bool& EsCorrecta, const std::string& Unidades) {
            // The call is recorded before the verdict is given, so rejected definitions count in
            // Llamadas too.
            Llamadas.push_back({Definicion, Descripcion, Unidades, Dimension, Modo});
            EsCorrecta = Correcta;
        };
    }
};

/// The widgets' state in the order of the rules' summary: accept caption, then cancel,
/// establish, definition, vector shown, vector enabled, units, submodel, FIS, table enabled,
/// table shown, mode group.
std::string Controles(const TFormPropiedadesElemento& F)
{
    std::string r = F.BBAceptar->text().toStdString() + " ";
    // isVisibleTo(&F) asks whether a widget would show if the form did, so this works on a form
    // that was never shown. Entries joined with && give 1 only if all their widgets agree. For
    // example, 11111100010 reads: cancel, establish, definition, vector shown, vector enabled and
    // units on; submodel, FIS and table enabled off; table shown on; mode group off.
    for (const bool b :
         {F.BBCancelar->isVisibleTo(&F), F.BBEstablecer->isVisibleTo(&F), F.MDefinicion->isEnabled(),
          F.SpinVector->isVisibleTo(&F) && F.LabelVector->isVisibleTo(&F), F.SpinVector->isEnabled(),
          F.MUnidades->isEnabled() && F.MDescripcion->isEnabled() && F.TVElemRel->isEnabled() &&
              F.LBFunciones->isEnabled(),
          F.BBSubModelo->isVisibleTo(&F), F.BBFis->isVisibleTo(&F), F.BBTabla->isEnabled(),
          F.BBTabla->isVisibleTo(&F), F.GBModoTabla->isVisibleTo(&F)})
        r += b ? '1' : '0';
    return r;
}

// Flattens the tree to one string per top-level item with its children in parentheses, so an item
// Sub with children X and Y gives "Sub(X,Y)" and a childless one just its name. Only two levels
// are read.
QStringList TextosArbol(const QTreeWidget& Arbol)
{
    QStringList r;
    for (int i = 0; i < Arbol.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = Arbol.topLevelItem(i);
        QString t = it->text(0);
        for (int j = 0; j < it->childCount(); ++j)
            t += (j ? QStringLiteral(",") : QStringLiteral("(")) + it->child(j)->text(0);
        r << t + (it->childCount() ? QStringLiteral(")") : QString());
    }
    return r;
}

/// Puts the cursor of the definition at Posicion.
void Cursor(QPlainTextEdit* Memo, int Posicion)
{
    // textCursor() returns a copy, so moving it has no effect on the editor until setTextCursor
    // puts it back.
    QTextCursor c = Memo->textCursor();
    c.setPosition(Posicion);
    Memo->setTextCursor(c);
}

} // namespace

TEST(UFormPropiedadesElemento, CadaTipoMuestraSusControles)
{
    TExogenaDinamico exogena("Ex");
    // Function mode is what makes the expected string for this element end in 011: table button
    // disabled but shown, mode group shown.
    exogena.SetModoDefinicion(TModoDefinicion::md_Funcion);
    TFlujoSalidaRM salida(0, 0, nullptr, "Salida");
    TSubmodeloDinamico submodelo("Sub");
    TFisDinamico fis("Fz");
    TMultiplicadorDinamico multiplicador("M");
    TNivelDinamico nivel("N");
    const std::pair<TElemento*, const char*> casos[] = {
        {&nivel, "&Aceptar 11111100010"},        {&multiplicador, "&Aceptar 11111100110"},
        {&exogena, "&Aceptar 11111100011"},      {&submodelo, "&Cerrar 00001110000"},
        {&fis, "&Cerrar 00011101000"},           {&salida, "&Cerrar 00010000010"},
    };
    for (const auto& [elemento, esperado] : casos) {
        SCOPED_TRACE(elemento->Identificador());
        // A new form for each case keeps widget state left by one element from hiding an error in
        // the next.
        TFormPropiedadesElemento f;
        f.SetElementoEnEdicion(elemento);
        EXPECT_EQ(Controles(f), esperado);
    }
    // The fuzzy-system editor opens from its button.
    TFormPropiedadesElemento f;
    f.SetElementoEnEdicion(&fis);
    EXPECT_TRUE(f.BBFis->isEnabled());

    // The mode buttons move the table button and count as an edit.
    f.SetElementoEnEdicion(&exogena);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(f.RBFuncion->isChecked());
    // Disabled by hand so that finding it enabled after the click proves that the mode change
    // itself counted as an edit.
    f.BBEstablecer->setEnabled(false);
    QTest::mouseClick(f.RBTabla, Qt::LeftButton);
    EXPECT_TRUE(f.BBTabla->isEnabled());
    EXPECT_TRUE(f.BBEstablecer->isEnabled());
    QTest::mouseClick(f.RBFuncion, Qt::LeftButton);
    EXPECT_FALSE(f.BBTabla->isEnabled());
}

TEST(UFormPropiedadesElemento, EstablecerAplicaYUnaEcuacionFallidaMuestra1011)
{
    TMensajesGrabados mensajes;
    TAplicaciones aplicaciones;
    TExogenaDinamico exogena("Ex");
    exogena.SetDefinicion("1");
    TFormPropiedadesElemento f;
    f.SetElementoEnEdicion(&exogena);
    f.SetOnActualizarElemento(aplicaciones.Evento());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    // Outer blanks and line ends are trimmed but the inner line end is kept, and it reaches the
    // handler as CR LF: "  A +\nB  \n" becomes "A +\r\nB".
    f.MDefinicion->setPlainText(QStringLiteral("  A +\nB  \n"));
    f.MUnidades->setPlainText(QStringLiteral("kg"));
    f.MDescripcion->setPlainText(QString::fromUtf8("línea 1\nlínea 2"));
    f.SpinVector->setValue(3);
    aplicaciones.Correcta = false;
    QTest::mouseClick(f.BBEstablecer, Qt::LeftButton);
    ASSERT_EQ(aplicaciones.Llamadas.size(), 1u);
    // This reference is good only until another call is recorded, since push_back may reallocate
    // the vector; it must be read before the next click on Establecer.
    const auto& ll = aplicaciones.Llamadas[0];
    EXPECT_EQ(ll.Definicion, "A +\r\nB");
    // The handler gets single-byte text, í being the one byte ED, while the widgets hold Unicode.
    EXPECT_EQ(ll.Descripcion, "l\xEDnea 1\r\nl\xEDnea 2");
    EXPECT_EQ(ll.Unidades, "kg");
    EXPECT_EQ(ll.Dimension, 3);
    // No mode was chosen in this test, so this also fixes table mode as the starting mode of an
    // exogenous element.
    EXPECT_EQ(ll.Modo, TModoDefinicion::md_Tabla);
    // The trimmed text is shown; the error names it and says why; the fault is selected; the
    // dialog stays to be corrected.
    EXPECT_EQ(f.MDefinicion->toPlainText(), QStringLiteral("A +\nB"));
    ASSERT_EQ(mensajes.Textos.size(), 1);
    // The handler answers only false, so the reason and the position in this message are worked
    // out outside it. Positions count from 1.
    EXPECT_EQ(mensajes.Textos[0], QString::fromUtf8("Error en la ecuación\r\nA +\r\nB\r\n\"A\" es un "
                                                    "nombre desconocido (posición 1)"));
    EXPECT_EQ(f.MDefinicion->textCursor().selectedText(), QStringLiteral("A"));
    EXPECT_TRUE(mensajes.Errores[0]);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.BBEstablecer->isEnabled());

    // An empty definition rejected shows nothing; a correct one disables the button.
    f.MDefinicion->setPlainText(QStringLiteral(" "));
    QTest::mouseClick(f.BBEstablecer, Qt::LeftButton);
    EXPECT_EQ(aplicaciones.Llamadas.size(), 2u);
    EXPECT_EQ(mensajes.Textos.size(), 1);
    aplicaciones.Correcta = true;
    f.MDefinicion->setPlainText(QStringLiteral("2"));
    QTest::mouseClick(f.BBEstablecer, Qt::LeftButton);
    EXPECT_FALSE(f.BBEstablecer->isEnabled());
    // Nothing changed since: accept applies nothing more and closes.
    QTest::mouseClick(f.BBAceptar, Qt::LeftButton);
    EXPECT_EQ(aplicaciones.Llamadas.size(), 3u);
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

// Unlike Establecer, which keeps the dialog open after a rejected equation, Aceptar reports the
// error once and still closes with Accepted.
TEST(UFormPropiedadesElemento, AceptarConEcuacionFallidaAvisaYCierra)
{
    TMensajesGrabados mensajes;
    TAplicaciones aplicaciones;
    aplicaciones.Correcta = false;
    TAuxiliarDinamico aux("A");
    aux.SetDefinicion("B +");
    TFormPropiedadesElemento f;
    f.SetElementoEnEdicion(&aux);
    f.SetOnActualizarElemento(aplicaciones.Evento());
    // The script must exist before exec(), which blocks until the dialog closes; the click that
    // closes it has to come from inside that call.
    TGuion guion({[](QDialog& D) { Hijo<QPushButton>(D, "BBAceptar")->click(); }});
    EXPECT_EQ(f.exec(), QDialog::Accepted);
    // Filling the memos counts as an edit: the unchanged text is applied once.
    ASSERT_EQ(aplicaciones.Llamadas.size(), 1u);
    EXPECT_EQ(aplicaciones.Llamadas[0].Modo, TModoDefinicion::md_Funcion);
    EXPECT_EQ(mensajes.Textos.size(), 1);
}

TEST(UFormPropiedadesElemento, UnaFuncionSeInsertaEnElCursor)
{
    TAuxiliarDinamico aux("A");
    aux.SetDefinicion("A +  * 2");
    TFormPropiedadesElemento f;
    f.SetElementoEnEdicion(&aux);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // An ASSERT inside a lambda returns from the lambda only, so after a failed lookup the test
    // goes on with the old current item. Scrolling matters for the mouse steps, which need the
    // item inside the visible viewport.
    auto elegir = [&](const QString& Nombre) {
        const QList<QListWidgetItem*> items = f.LBFunciones->findItems(Nombre, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << Nombre.toStdString();
        f.LBFunciones->setCurrentItem(items[0]);
        f.LBFunciones->scrollToItem(items[0]);
    };
    // Position 4 lies between the two blanks of "A +  * 2", so the inserted text ends up with one
    // blank on each side.
    Cursor(f.MDefinicion, 4);
    elegir(QStringLiteral("MAX"));
    // Focus is moved to the list so that the later hasFocus check shows that inserting gives it
    // back to the definition.
    f.LBFunciones->setFocus();
    QTest::keyClick(f.LBFunciones, Qt::Key_Return);
    EXPECT_EQ(f.MDefinicion->toPlainText(), QStringLiteral("A + MAX(x1,x2,...,xn) * 2"));
    EXPECT_TRUE(f.MDefinicion->hasFocus());
    // The inserted "MAX(x1,x2,...,xn)" has 17 characters, so the cursor lands right after it at 4
    // + 17 = 21.
    EXPECT_EQ(f.MDefinicion->textCursor().position(), 21);

    // A selection is replaced; a double click inserts too.
    QTextCursor c = f.MDefinicion->textCursor();
    c.setPosition(0);
    // KeepAnchor leaves the anchor at 0 and so selects the first character, the "A" that the
    // insertion must replace.
    c.setPosition(1, QTextCursor::KeepAnchor);
    f.MDefinicion->setTextCursor(c);
    elegir(QStringLiteral("INTLINEAL"));
    const QRect r = f.LBFunciones->visualItemRect(f.LBFunciones->currentItem());
    // visualItemRect is in viewport coordinates, so the events go to the viewport and not to the
    // list. The prefix checked below has " + MAX" right after one INTLINEAL call, so the click and
    // the double click together must insert it only once.
    QTest::mouseClick(f.LBFunciones->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(f.LBFunciones->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(f.MDefinicion->toPlainText().startsWith(
        QString::fromUtf8("INTLINEAL(extrapolación,x1,dx,y1,y2,...,yn) + MAX")))
        << f.MDefinicion->toPlainText().toStdString();

    // The list is sorted by name, whatever the case.
    QStringList nombres;
    for (int i = 0; i < f.LBFunciones->count(); ++i)
        nombres << f.LBFunciones->item(i)->text().toUpper();
    QStringList ordenados = nombres;
    std::sort(ordenados.begin(), ordenados.end());
    EXPECT_EQ(nombres, ordenados);
}

TEST(UFormPropiedadesElemento, ArbolConClonYSubmodelo)
{
    auto interno = ProyectoVacio();
    interno->ListaElementos()->Add(new TAuxiliarDinamico("X"));
    interno->ListaElementos()->Add(new TAuxiliarDinamico("Y"));
    TDatosEnMemoria espacio;
    // The submodel receives its elements by loading a saved project from memory, so X and Y come
    // from that load and not from the objects added above.
    LlenarCon(espacio, Guardado(*interno));
    TSubmodeloDinamico submodelo("Sub");
    TErrorCarga error;
    ASSERT_TRUE(submodelo.CargarModeloInternoDeEspacio(espacio, error));
    TAuxiliarDinamico aux("Aux");
    TClonDinamico clon(&aux);
    TNivelDinamico nivel("Nivel");
    // Both lines end at the level, and InsDestLine registers them there; they are the source of
    // the tree's two entries. The clone appears under the name of the element it copies, "Aux".
    TLineaDinamico l1(&clon, &nivel), l2(&submodelo, &nivel);
    nivel.InsDestLine(&l1);
    nivel.InsDestLine(&l2);

    TFormPropiedadesElemento f;
    f.SetElementoEnEdicion(&nivel);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(TextosArbol(*f.TVElemRel), (QStringList{"Aux", "Sub(X,Y)"}));
    f.MDefinicion->clear();
    // The tree is expanded first because an item under a collapsed parent has no visible rectangle
    // to click.
    auto clic = [&](QTreeWidgetItem* Item) {
        f.TVElemRel->expandAll();
        QTest::mouseClick(f.TVElemRel->viewport(), Qt::LeftButton, {},
                          f.TVElemRel->visualItemRect(Item).center());
    };
    clic(f.TVElemRel->topLevelItem(0));
    clic(f.TVElemRel->topLevelItem(1));  // the submodel's own name inserts nothing
    clic(f.TVElemRel->topLevelItem(1)->child(1));
    // Names are inserted as they are, with no separator: "Aux", then nothing for the submodel,
    // then "Y".
    EXPECT_EQ(f.MDefinicion->toPlainText(), QStringLiteral("AuxY"));

    // The submodel itself lists its elements, and inserts none.
    f.SetElementoEnEdicion(&submodelo);
    EXPECT_EQ(TextosArbol(*f.TVElemRel), (QStringList{"X", "Y"}));
    const QString antes = f.MDefinicion->toPlainText();
    clic(f.TVElemRel->topLevelItem(0));
    EXPECT_EQ(f.MDefinicion->toPlainText(), antes);
}

TEST(UFormPropiedadesElemento, CaracteresAjenosSeCambianPorInterrogacionAntesDeAplicar)
{
    TMensajesGrabados mensajes;
    TAplicaciones aplicaciones;
    TParametroDinamico p("P");
    TFormPropiedadesElemento f;
    f.SetElementoEnEdicion(&p);
    f.SetOnActualizarElemento(aplicaciones.Evento());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // This question mark was typed by the user and must survive unchanged, without being mistaken
    // for a replacement.
    f.MDefinicion->setPlainText(QStringLiteral("1 + 2?"));
    f.MDescripcion->setPlainText(QString::fromUtf8("Año ∑ 😀 €"));
    QTest::mouseClick(f.BBEstablecer, Qt::LeftButton);
    // Nothing applied yet: the user first sees what would be stored, and why.
    EXPECT_TRUE(aplicaciones.Llamadas.empty());
    // One mark stands for each whole character: the emoji takes two UTF-16 units but becomes a
    // single "?". The ñ and the euro sign stay because the stored encoding has them.
    EXPECT_EQ(f.MDescripcion->toPlainText(), QString::fromUtf8("Año ? ? €"));
    EXPECT_EQ(f.MDefinicion->toPlainText(), QStringLiteral("1 + 2?"));
    ASSERT_EQ(mensajes.Textos.size(), 1);
    EXPECT_TRUE(mensajes.Textos[0].contains(QStringLiteral("\"?\"")));
    // The replacement is reported as a notice, not as an error.
    EXPECT_FALSE(mensajes.Errores[0]);
    // The texts now hold only storable characters, so the same click goes through and makes the
    // first call.
    QTest::mouseClick(f.BBEstablecer, Qt::LeftButton);
    ASSERT_EQ(aplicaciones.Llamadas.size(), 1u);
    // These are Windows-1252 bytes, ñ as F1 and the euro sign as 80.
    EXPECT_EQ(aplicaciones.Llamadas[0].Descripcion, "A\xF1o ? ? \x80");

    // Accepting with such characters stays open too.
    f.MUnidades->setPlainText(QString::fromUtf8("m²/ω"));
    QTest::mouseClick(f.BBAceptar, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    // The superscript two exists in that encoding and stays; only the omega is replaced.
    EXPECT_EQ(f.MUnidades->toPlainText(), QString::fromUtf8("m²/?"));
    EXPECT_EQ(aplicaciones.Llamadas.size(), 1u);
    EXPECT_EQ(mensajes.Textos.size(), 2);
}

TEST(UFormPropiedadesElemento, UnidadesYDescripcionGuardanHasta1024)
{
    TParametroDinamico p("P");
    TFormPropiedadesElemento f;
    f.SetElementoEnEdicion(&p);
    f.MUnidades->setPlainText(QString(1030, u'u'));
    EXPECT_EQ(f.MUnidades->toPlainText().size(), 1024);
    // A line end is stored as two characters.
    f.MDescripcion->setPlainText(QString(600, u'a') + u'\n' + QString(600, u'b'));
    // The limit counts stored characters: 600 + 2 for the line end leaves 1024 - 602 = 422 for the
    // second line, although the widget itself holds 1023.
    EXPECT_EQ(f.MDescripcion->toPlainText(), QString(600, u'a') + u'\n' + QString(422, u'b'));
    f.SpinVector->setValue(2147483647);
    // Values outside the range are clamped: the largest 32-bit integer drops by one and 0 rises to
    // 1.
    EXPECT_EQ(f.SpinVector->value(), 2147483646);
    f.SpinVector->setValue(0);
    EXPECT_EQ(f.SpinVector->value(), 1);
}

TEST(UFormPropiedadesElemento, CambiarDeElementoPreguntaSiHayCambios)
{
    TMensajesGrabados mensajes;
    // Preset answer to the question, yes, so the switch below applies the changes before moving
    // on.
    mensajes.Respuesta = true;
    TAplicaciones aplicaciones;
    TListaElementosDinamico lista;
    auto* n1 = new TNivelDinamico("Nivel_1");
    auto* a = new TAuxiliarDinamico("Aux");
    lista.Add(n1);
    lista.Add(new TClonDinamico(n1));
    lista.Add(a);
    TFormPropiedadesElemento f;
    f.SetElementoEnEdicion(n1);
    // With no list of elements there is nothing to switch to, so the selector stays disabled until
    // SetListaElementos.
    EXPECT_FALSE(f.CBElemento->isEnabled());
    f.SetListaElementos(&lista);
    f.SetOnActualizarElemento(aplicaciones.Evento());
    ASSERT_TRUE(f.CBElemento->isEnabled());
    ASSERT_EQ(f.CBElemento->count(), 2);  // no clone
    EXPECT_EQ(f.CBElemento->currentText(), QStringLiteral("Nivel_1"));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    f.CBElemento->setFocus();
    // The test edits nothing before this key: filling the fields in SetElementoEnEdicion already
    // counts as an edit, which is why the question appears. The question names the element being
    // left, and the switch itself leaves Establecer disabled.
    QTest::keyClick(f.CBElemento, Qt::Key_Down);
    EXPECT_EQ(mensajes.Preguntas, QStringList{"Desea salvar los cambios en Nivel_1"});
    EXPECT_EQ(aplicaciones.Llamadas.size(), 1u);
    EXPECT_EQ(f.ElementoEnEdicion(), a);
    EXPECT_FALSE(f.BBEstablecer->isEnabled());
    // No edit since: switching back asks nothing.
    QTest::keyClick(f.CBElemento, Qt::Key_Up);
    EXPECT_EQ(mensajes.Preguntas.size(), 1);
    EXPECT_EQ(f.ElementoEnEdicion(), n1);
}

TEST(UFormPropiedadesElemento, TablaSubmodeloYAyuda)
{
    TAyudaGrabada ayuda;
    TAplicaciones aplicaciones;
    TExogenaDinamico exogena("Demanda");
    exogena.SetDefinicion("INTLINEAL(0,0,1,5,6)");
    TFormPropiedadesElemento f;
    f.SetElementoEnEdicion(&exogena);
    f.SetOnActualizarElemento(aplicaciones.Evento());
    std::string ejeX, ejeY, recibida;
    // Runs while the table editor is open. The cast to a reference throws if another kind of
    // dialog appears, and the values are copied out because the dialog is not used after the
    // click.
    TGuion guion({[&](QDialog& D) {
        auto& t = dynamic_cast<TFormEditarTabla&>(D);
        ejeX = t.TextoEjeX();
        ejeY = t.TextoEjeY();
        recibida = t.Definicion();
        t.SetDefinicion("INTPASO(1,0,2,7,8)");
        t.BBAceptar->click();
    }});
    f.BBTabla->click();
    EXPECT_EQ(guion.Hechos(), 1u);
    EXPECT_EQ(ejeX, "Tiempo");
    // The vertical axis takes the name of the element being edited.
    EXPECT_EQ(ejeY, "Demanda");
    EXPECT_EQ(recibida, "INTLINEAL(0,0,1,5,6)");
    EXPECT_EQ(f.MDefinicion->toPlainText().left(7), QStringLiteral("INTPASO"));

    f.BBAyuda->click();
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{1098});

    // The submodel's file goes through Establecer as its definition.
    TSubmodeloDinamico submodelo("Sub");
    TFormPropiedadesElemento s;
    s.SetElementoEnEdicion(&submodelo);
    s.SetOnActualizarElemento(aplicaciones.Evento());
    // Replaces the file chooser, so the click gets a fixed path and opens no dialog that would
    // wait for a user.
    s.FijarSelectorArchivo([](QWidget*) { return QStringLiteral("/tmp/modelo.trm"); });
    s.BBSubModelo->click();
    // The recorder is shared with the first form, so a count of one also shows that accepting the
    // table editor changed only the definition text and applied nothing.
    ASSERT_EQ(aplicaciones.Llamadas.size(), 1u);
    EXPECT_EQ(aplicaciones.Llamadas[0].Definicion, "/tmp/modelo.trm");
    EXPECT_FALSE(s.BBEstablecer->isEnabled());
    // Cancelled: nothing.
    s.FijarSelectorArchivo([](QWidget*) { return QString(); });
    s.BBSubModelo->click();
    EXPECT_EQ(aplicaciones.Llamadas.size(), 1u);
}

TEST(UFormPropiedadesElemento, NadaCortadoConLetraGrande)
{
    EsperarCortados<TFormPropiedadesElemento>();
}
