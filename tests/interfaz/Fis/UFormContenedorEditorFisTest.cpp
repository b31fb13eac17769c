/*
 * Exercises the dialog that edits a fuzzy inference system by driving its real widgets and then
 * checking both what the form shows and what the TFIS engine holds. Most tests build a small fan
 * controller, open an editor on its address, type, click or emit signals, and read the result back
 * from the engine. Refusals and cancellations are checked by serialising the system before and
 * after and comparing the bytes. Message boxes and questions are recorded, and modal dialogs are
 * answered by scripts that must exist before the click that opens them. The system is set on the
 * editor before the window is shown.
 */
#include "Fis/UFormContenedorEditorFis.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UTextoQt.h"
#include "Editor/UFormPropiedadesElemento.h"
#include "Fis/UFIS.h"
#include "Fis/UFaltasFis.h"
#include "Fis/UFormCrearFuncionMembrecia.h"
#include "Fis/UFrameGeneradorDeReglas.h"
#include "Fis/UGraficasFis.h"
#include "Fis/UListaVariableConjuntos.h"
#include "Fis/UPanelGrafica3d.h"
#include "Fis/UVariableLinguistica.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "interfaz/Comunes/ApoyoDialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Several tests depend on the exact shape built here: one input and one output with two sets each,
// and two rules with the default weight. Both rules name LENTO, the second through a negation,
// while RAPIDO is used by neither. Changing a set or a rule therefore shifts counts and texts
// expected further down.
void ConstruirVentilador(TFIS& F)
{
    const auto conjunto = [&](const char* Variable, const char* Nombre, const char* Parametros,
                              bool Entrada) {
        // The engine takes the kind and parameters first and the set's name before its variable,
        // so the lambda reorders its arguments. The last flag picks inputs or outputs, which
        // matters because both may hold a variable of the same name.
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, Parametros, Nombre, Variable,
                                 Entrada);
    };
    F.AgregarVariableLinguistica("TEMP", 0, 100, true);
    conjunto("TEMP", "FRIA", "[0,20,60]", true);
    conjunto("TEMP", "CALIENTE", "[30,70,100]", true);
    F.AgregarVariableLinguistica("VENTILADOR", 0, 10, false);
    conjunto("VENTILADOR", "LENTO", "[0,2,5]", false);
    conjunto("VENTILADOR", "RAPIDO", "[5,8,10]", false);
    F.AgregarRegla("TEMP ES FRIA ENTONCES VENTILADOR ES LENTO");
    F.AgregarRegla("TEMP ES CALIENTE ENTONCES VENTILADOR NO ES LENTO");
}

// Takes a snapshot of the whole system in its saved form, so one equality check covers variables,
// sets, operators, rules and weights at once. Tests call it before and after an action that must
// change nothing.
std::vector<uint8_t> Bytes(TFIS& F)
{
    TDatosEnMemoria s;
    EXPECT_TRUE(F.Guardar(s));
    // Copies only the first Size() bytes, the part that counts as written.
    return std::vector<uint8_t>(s.Datos().begin(), s.Datos().begin() + s.Size());
}

// Keeps the combo's own order, so comparing with a list checks the sequence as well as the
// contents.
QStringList Textos(const QComboBox& C)
{
    QStringList r;
    for (int i = 0; i < C.count(); ++i)
        r << C.itemText(i);
    return r;
}

// Reads the top level only, which holds the variables. Their sets hang below as children and are
// checked through childCount().
QStringList Nodos(const QTreeWidget& A)
{
    QStringList r;
    for (int i = 0; i < A.topLevelItemCount(); ++i)
        r << A.topLevelItem(i)->text(0);
    return r;
}

/// A shown editor on F.
struct TEditor {
    TFormContenedorEditorFis W;
    explicit TEditor(TFIS& F)
    {
        // The editor receives the address of F, so callers declare the TFIS before the TEditor;
        // reverse destruction order then removes the window first.
        W.SetComponenteFis(&F);
        W.show();
        // Waits until the window is really on screen, because geometry, focus and plotted pixels
        // mean little before that.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&W));
    }
};

/// The page shown, inside the area that scrolls it.
const QWidget& PaginaActual(const TFormContenedorEditorFis& W)
{
    // The cast gives null when a page is not a scroll area, and the page itself is returned then.
    // Looking inside the area matters for cut text, since the area is clipped to the window while
    // its content keeps its own size.
    const auto* area = qobject_cast<const QScrollArea*>(W.General->currentWidget());
    return area && area->widget() ? *area->widget() : *W.General->currentWidget();
}

// Replaces the content by real key presses, so the form's reactions to editing run after each
// character, including half-typed values such as "[0,". A plain setText would not emit textEdited.
void Escribir(QLineEdit* E, const QString& Texto)
{
    E->selectAll();
    QTest::keyClicks(E, Texto);
}

TEST(UFormContenedorEditorFis, AbreConElSistemaYSusOperadores)
{
    TFIS f;
    ConstruirVentilador(f);
    // Set before the editor opens and different from what the builder leaves to the engine, so the
    // implication combo has to show the system's own value.
    f.SetImplicacion(TipoImplicacion::IMP_Producto);
    TEditor e(f);
    TFormContenedorEditorFis& w = e.W;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ESTABLECER FIS"));
    EXPECT_EQ(Textos(*w.operadorInterseccion), (QStringList{"Minimo", "Podructo", "TN_Maximo"}));
    EXPECT_EQ(w.operadorImplicacion->currentText(), QStringLiteral("Producto Algebraico"));
    EXPECT_EQ(Textos(*w.listaDeborrosificador),
              (QStringList{"Deborrosificador_Singleton", "Centro_Masa", "Media_D_Centros"}));
    EXPECT_EQ(Nodos(*w.EntradasFis), QStringList{"TEMP"});
    EXPECT_EQ(w.EntradasFis->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(Nodos(*w.SalidasFis), QStringList{"VENTILADOR"});
    EXPECT_EQ(w.ListanombreVariableLinguistica->currentText(), QStringLiteral("TEMP"));
    EXPECT_EQ(w.TipoVarLingu->text(), QStringLiteral("Entrada"));
    // The domain is shown as text in the same bracketed form that the user types back in when
    // changing it.
    EXPECT_EQ(w.dominioVariableLinguistica->text(), QStringLiteral("[0,100]"));
    EXPECT_EQ(w.EditNombreConjunto->text(), QStringLiteral("FRIA"));
    // One series per set of the variable shown: FRIA and CALIENTE make two.
    EXPECT_EQ(w.graficaVariableLin->NumeroSeries(), 2);

    // A combo changes the system at once, rules parsed again with the new operator.
    w.operadorInterseccion->setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand with the index just set. The same pair of calls recurs wherever a test picks
    // from a combo.
    emit w.operadorInterseccion->activated(1);
    EXPECT_EQ(f.TNorma(), TipoT_Norma::TN_Producto);
    w.listaDeborrosificador->setCurrentIndex(1);
    emit w.listaDeborrosificador->activated(1);
    EXPECT_EQ(f.TipoDeDeborrosificador(), TTipoDeBorrosificador::Centro_Masa);

    // Help by page.
    TAyudaGrabada ayuda;
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgGeneral);
    w.BBAyuda->click();
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgVariables);
    w.BBAyuda->click();
    EXPECT_EQ(ayuda.Contextos, (std::vector<int32_t>{2004, 2008}));
}

// With no variable to edit, the form must disable deletion and show dashes for the kind instead of
// reaching for a first variable that does not exist.
TEST(UFormContenedorEditorFis, UnSistemaVacioAbreSinNada)
{
    TFIS f;
    TEditor e(f);
    EXPECT_EQ(e.W.EntradasFis->topLevelItemCount(), 0);
    EXPECT_EQ(e.W.ListanombreVariableLinguistica->count(), 0);
    EXPECT_FALSE(e.W.BEliminarVariable->isEnabled());
    EXPECT_FALSE(e.W.ButtonElimininarConjunto->isEnabled());
    EXPECT_EQ(e.W.TipoVarLingu->text(), QStringLiteral("--"));
}

TEST(UFormContenedorEditorFis, VariablesNuevasRenombrarYBorrar)
{
    TFIS f;
    TEditor e(f);
    TFormContenedorEditorFis& w = e.W;
    // Each click adds one input and selects it, so after three clicks the combo stands on the last
    // name and the page has moved to the variables.
    for (int i = 0; i < 3; ++i)
        w.BNuevaVariableEntrada->click();
    EXPECT_EQ(Nodos(*w.EntradasFis),
              (QStringList{"NUEVA_ENTRADA_1", "NUEVA_ENTRADA_2", "NUEVA_ENTRADA_3"}));
    EXPECT_EQ(w.ListanombreVariableLinguistica->currentText(), QStringLiteral("NUEVA_ENTRADA_3"));
    EXPECT_EQ(w.General->currentIndex(), TFormContenedorEditorFis::pgVariables);
    // Its sets reach past the universe; the plot stays within it.
    ASSERT_EQ(w.graficaVariableLin->NumeroSeries(), 3);
    EXPECT_EQ(w.graficaVariableLin->Serie(0)->Punto(0).X, 0);

    // Deleting the second, after the question.
    w.ListanombreVariableLinguistica->setCurrentIndex(1);
    emit w.ListanombreVariableLinguistica->activated(1);
    // The script has to be ready before the click, because the question is opened and answered
    // while click() is still running. Hechos() then tells that the dialog did appear.
    TGuion guion({[](QDialog& D) {
        EXPECT_EQ(D.windowTitle(), QStringLiteral("Elimininar variable linguistica"));
        D.accept();
    }});
    w.BEliminarVariable->click();
    EXPECT_EQ(guion.Hechos(), 1u);
    EXPECT_EQ(f.VariablesDeEntrada().Count(), 2);
    // The next default name is taken: nothing is added.
    w.BNuevaVariableEntrada->click();
    EXPECT_EQ(f.VariablesDeEntrada().Count(), 2);

    // Renaming and re-scaling an output changes the output.
    w.BNuevaVariableSalida->click();
    EXPECT_TRUE(w.RBSalida->isChecked());
    EXPECT_EQ(w.TipoVarLingu->text(), QStringLiteral("Salida"));
    // Fuzzifiers belong to inputs, so the button is off for an output. Modification is off as well
    // until something differs from the stored variable.
    EXPECT_FALSE(w.BEstablecerDifusor->isEnabled());
    EXPECT_FALSE(w.BModificarVariable->isEnabled());
    // Typed in lower case and read back in capitals: the edit converts names as they are typed.
    Escribir(w.nombreVariableLinguistica, QStringLiteral("caudal"));
    EXPECT_EQ(w.nombreVariableLinguistica->text(), QStringLiteral("CAUDAL"));
    EXPECT_TRUE(w.BModificarVariable->isEnabled());
    // The empty number between the commas makes the domain unreadable, so modification is switched
    // off although the name has changed. The next valid domain switches it on again.
    Escribir(w.dominioVariableLinguistica, QStringLiteral("[0,,5]"));
    EXPECT_FALSE(w.BModificarVariable->isEnabled());
    Escribir(w.dominioVariableLinguistica, QStringLiteral("[0,5]"));
    w.BModificarVariable->click();
    // Looked up under the new name among the outputs, and asserted first because the next line
    // uses the pointer.
    ASSERT_NE(f.VariablesDeSalida().get("CAUDAL"), nullptr);
    EXPECT_EQ(f.VariablesDeSalida().get("CAUDAL")->dominio().LimiteSuperior(), 5);
    EXPECT_EQ(Nodos(*w.SalidasFis), QStringList{"CAUDAL"});
}

TEST(UFormContenedorEditorFis, UnaEntradaYUnaSalidaDeUnMismoNombre)
{
    // The level read and the level wanted: with the output chosen, every variable button acts
    // on the output, the input stays as it was.
    TMensajesGrabados mensajes;
    TFIS f;
    f.AgregarVariableLinguistica("NIVEL", 0, 100, true);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,50,100]", "MEDIO", "NIVEL",
                             true);
    f.AgregarVariableLinguistica("NIVEL", 0, 10, false);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,2,5]", "BAJO", "NIVEL", false);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[5,8,10]", "ALTO", "NIVEL", false);
    // Held by reference so that the end of the test can compare addresses and prove that the input
    // is still the same object, not one rebuilt with equal data.
    const TVariableLinguistica& entrada = *f.VariablesDeEntrada().get("NIVEL");
    TEditor e(f);
    TFormContenedorEditorFis& w = e.W;
    // Both variables are called NIVEL, so the radio button alone decides which one the form edits.
    w.RBSalida->click();
    ASSERT_EQ(w.ListanombreVariableLinguistica->currentText(), QStringLiteral("NIVEL"));
    EXPECT_EQ(w.TipoVarLingu->text(), QStringLiteral("Salida"));
    EXPECT_EQ(w.dominioVariableLinguistica->text(), QStringLiteral("[0,10]"));
    EXPECT_EQ(Textos(*w.listaDeConjuntos), (QStringList{"BAJO", "ALTO"}));
    // Compares pointers because the name cannot tell the two variables apart.
    ASSERT_EQ(w.VariableLinguisticaEnEdicion(), f.VariablesDeSalida().get("NIVEL"));

    // The output's upper limit goes from 10 to 20 while the input must keep 100. A lookup by name
    // that tried the inputs first would change the wrong one.
    Escribir(w.dominioVariableLinguistica, QStringLiteral("[0,20]"));
    w.BModificarVariable->click();
    EXPECT_EQ(f.VariablesDeSalida().get("NIVEL")->dominio().LimiteSuperior(), 20);
    EXPECT_EQ(entrada.dominio().LimiteSuperior(), 100);
    EXPECT_EQ(w.TipoVarLingu->text(), QStringLiteral("Salida"));

    // The set "&Eliminar" and "Eliminar Variable" too.
    w.listaDeConjuntos->setCurrentIndex(1);
    emit w.listaDeConjuntos->activated(1);
    ASSERT_EQ(w.ButtonElimininarConjunto->text(), QStringLiteral("&Eliminar"));
    w.ButtonElimininarConjunto->click();
    // The output goes from two sets to one. The input started with one, MEDIO, so one here means
    // it was not touched.
    EXPECT_EQ(f.VariablesDeSalida().get("NIVEL")->ListaConjuntoBorroso().Count(), 1);
    EXPECT_EQ(entrada.ListaConjuntoBorroso().Count(), 1);
    TGuion confirmar({[](QDialog& D) { D.accept(); }});
    w.BEliminarVariable->click();
    EXPECT_EQ(confirmar.Hechos(), 1u);
    EXPECT_EQ(f.VariablesDeSalida().Count(), 0);
    ASSERT_EQ(f.VariablesDeEntrada().Count(), 1);
    // The surviving input must be the very object referenced at the start.
    EXPECT_EQ(f.VariablesDeEntrada().get(0), &entrada);
    EXPECT_TRUE(mensajes.Textos.isEmpty()) << mensajes.Textos.join(" | ").toStdString();
}

TEST(UFormContenedorEditorFis, ConjuntosPorTextoYArrastrados)
{
    TMensajesGrabados mensajes;
    TFIS f;
    ConstruirVentilador(f);
    TEditor e(f);
    TFormContenedorEditorFis& w = e.W;
    // Typing an existing name selects it; unchanged it offers deletion, changed modification.
    Escribir(w.EditNombreConjunto, QStringLiteral("caliente"));
    EXPECT_EQ(w.listaDeConjuntos->currentText(), QStringLiteral("CALIENTE"));
    EXPECT_FALSE(w.BAgregarConjunto->isEnabled());
    EXPECT_EQ(w.ButtonElimininarConjunto->text(), QStringLiteral("&Modificar"));
    // Choosing the set makes the form take up its data, so retyping the same name afterwards
    // leaves nothing changed and the button offers deletion.
    emit w.listaDeConjuntos->activated(1);
    Escribir(w.EditNombreConjunto, QStringLiteral("CALIENTE"));
    EXPECT_EQ(w.ButtonElimininarConjunto->text(), QStringLiteral("&Eliminar"));
    Escribir(w.EditparametrosConjunto, QStringLiteral("[40,70,100]"));
    EXPECT_EQ(w.ButtonElimininarConjunto->text(), QStringLiteral("&Modificar"));
    // The same button deletes or modifies according to its caption, which is why the caption is
    // checked just before the click.
    w.ButtonElimininarConjunto->click();
    EXPECT_EQ(f.VariablesDeEntrada().get("TEMP")->getConjunto("CALIENTE")->Parametros(),
              "[40,70,100]");

    // A new set.
    Escribir(w.EditNombreConjunto, QStringLiteral("tibia"));
    EXPECT_TRUE(w.BAgregarConjunto->isEnabled());
    Escribir(w.EditparametrosConjunto, QStringLiteral("[20,40,60]"));
    w.BAgregarConjunto->click();
    EXPECT_NE(f.VariablesDeEntrada().get("TEMP")->getConjunto("TIBIA"), nullptr);
    // FRIA, CALIENTE and TIBIA.
    EXPECT_EQ(w.listaDeConjuntos->count(), 3);
    // Bad parameters: the engine's message, nothing added.
    Escribir(w.EditNombreConjunto, QStringLiteral("MALA"));
    Escribir(w.EditparametrosConjunto, QStringLiteral("[1,2]"));
    w.BAgregarConjunto->click();
    // Exactly one message: the refusal is reported once, and the list still has the three sets
    // from before.
    EXPECT_EQ(mensajes.Textos.size(), 1u);
    EXPECT_EQ(w.listaDeConjuntos->count(), 3);

    // Dragging FRIA by its peak moves that point alone.
    const int serie = w.graficaVariableLin->SerieDe("FRIA");
    ASSERT_GE(serie, 0);
    // FRIA is "[0,20,60]", so its peak lies at 20 with membership 1. Converting that point to
    // pixels lets the press land on it whatever the size of the plot.
    const QPointF pico = w.graficaVariableLin->PuntoAPixel(serie, TPuntoChart{20, 1, 0});
    QTest::mousePress(w.graficaVariableLin, Qt::LeftButton, {}, pico.toPoint());
    EXPECT_EQ(w.EditNombreConjunto->text(), QStringLiteral("FRIA"));
    // A move during a drag has no button of its own but lists the left one as held, so the event
    // is built by hand with NoButton and LeftButton in those two places. It ends 30 pixels to the
    // right of the peak.
    QMouseEvent mover(QEvent::MouseMove, pico + QPointF(30, 0), pico + QPointF(30, 0), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.graficaVariableLin, &mover);
    QTest::mouseRelease(w.graficaVariableLin, Qt::LeftButton, {},
                        (pico + QPointF(30, 0)).toPoint());
    const TConjunto& fria = *f.VariablesDeEntrada().get("TEMP")->getConjunto("FRIA");
    // The parameters run left foot, peak, right foot. Only index 1 may grow beyond 20, and index 0
    // must stay at 0. The exact new value depends on the width of the plot, so no number is fixed.
    EXPECT_GT(fria.getParametros()[1], 20);
    EXPECT_EQ(fria.getParametros()[0], 0);
    EXPECT_EQ(w.EditparametrosConjunto->text(), QString::fromStdString(fria.Parametros()));

    // Deleting a set named by a negated consequent takes the rule with it.
    w.RBSalida->click();
    EXPECT_EQ(w.ListanombreVariableLinguistica->currentText(), QStringLiteral("VENTILADOR"));
    EXPECT_EQ(w.EditNombreConjunto->text(), QStringLiteral("LENTO"));
    w.ButtonElimininarConjunto->click();
    // Both rules of the fan name LENTO, one as "ES LENTO" and one as "NO ES LENTO", so the base
    // goes from two rules to none.
    EXPECT_EQ(f.BaseDeReglas().Count(), 0);
    EXPECT_EQ(w.listaDeConjuntos->count(), 1);
}

// A name the rules cannot read is refused where it is typed, saying why; nothing changes.
TEST(UFormContenedorEditorFis, UnNombreQueLasReglasNoLeenSeRechazaAlModificar)
{
    TMensajesGrabados mensajes;
    TFIS f;
    ConstruirVentilador(f);
    const std::vector<uint8_t> antes = Bytes(f);
    TEditor e(f);
    TFormContenedorEditorFis& w = e.W;
    // Three ways to confuse the rule reader: the word ES inside the name, parentheses, and a name
    // that is itself a word of the rules even when typed in lower case.
    for (const QString& nombre :
         {QStringLiteral("A ES B"), QStringLiteral("T(1)"), QStringLiteral("entonces")}) {
        SCOPED_TRACE(nombre.toStdString());
        // Cleared on each pass so that the count of one below belongs to this name alone.
        mensajes.Textos.clear();
        Escribir(w.nombreVariableLinguistica, nombre);
        // The button stays enabled for such names; the refusal comes with the click, and the form
        // then goes back to the stored name.
        ASSERT_TRUE(w.BModificarVariable->isEnabled());
        w.BModificarVariable->click();
        ASSERT_EQ(mensajes.Textos.size(), 1u);
        EXPECT_TRUE(mensajes.Textos[0].contains(QStringLiteral("no es permitido")))
            << mensajes.Textos[0].toStdString();
        EXPECT_EQ(Bytes(f), antes);
        EXPECT_EQ(w.nombreVariableLinguistica->text(), QStringLiteral("TEMP"));
        EXPECT_EQ(w.ListanombreVariableLinguistica->currentText(), QStringLiteral("TEMP"));
    }
}

// A set with no sense over its universe is named where it is made; it is made only when the
// user accepts it.
TEST(UFormContenedorEditorFis, UnConjuntoSinSentidoSeAvisaAntesDeHacerlo)
{
    TMensajesGrabados mensajes;
    TFIS f;
    ConstruirVentilador(f);
    TEditor e(f);
    TFormContenedorEditorFis& w = e.W;
    const TVariableLinguistica& temp = *f.VariablesDeEntrada().get("TEMP");
    struct Caso {
        const char* Parametros;
        const char* Aviso;
    };
    // Over TEMP's universe of 0 to 100, the first set starts at 200 and never touches it, the
    // second has all three points at 50, and the third runs downwards. Each has the right number
    // of parameters, so the outcome is a question, not an error message.
    const Caso casos[] = {
        {"[200,250,300]", "fuera del universo"},
        {"[50,50,50]", "no tiene ancho"},
        {"[60,50,40]", "no van de menor a mayor"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Parametros);
        // Refusal goes first because it must leave the system as it was, with RARO still free to
        // be added on the accepting pass.
        for (const bool acepta : {false, true}) {
            mensajes.Preguntas.clear();
            // The recorder answers questions with this value, so it must be set before the click.
            mensajes.Respuesta = acepta;
            const std::vector<uint8_t> antes = Bytes(f);
            Escribir(w.EditNombreConjunto, QStringLiteral("RARO"));
            Escribir(w.EditparametrosConjunto, QString::fromLatin1(c.Parametros));
            w.BAgregarConjunto->click();
            ASSERT_EQ(mensajes.Preguntas.size(), 1u);
            EXPECT_TRUE(mensajes.Preguntas[0].contains(QString::fromLatin1(c.Aviso)))
                << mensajes.Preguntas[0].toStdString();
            if (!acepta) {
                EXPECT_EQ(Bytes(f), antes);
                continue;
            }
            ASSERT_NE(temp.getConjunto("RARO"), nullptr);
            EXPECT_EQ(temp.getConjunto("RARO")->Parametros(), c.Parametros);
            // Removes the accepted set directly in the engine so that the next case can add RARO
            // again. The form does not learn of that by itself, hence the refresh that follows.
            ASSERT_TRUE(f.BorrarConjunto("TEMP", "RARO"));
            w.ActualizarEditor();
        }
    }

    // Changing a set into one is asked the same way.
    emit w.listaDeConjuntos->activated(0);
    ASSERT_EQ(w.EditNombreConjunto->text(), QStringLiteral("FRIA"));
    mensajes.Preguntas.clear();
    mensajes.Respuesta = false;
    const std::vector<uint8_t> antes = Bytes(f);
    // FRIA's own points in reverse order, the descending case again, this time through
    // modification.
    Escribir(w.EditparametrosConjunto, QStringLiteral("[60,20,0]"));
    ASSERT_EQ(w.ButtonElimininarConjunto->text(), QStringLiteral("&Modificar"));
    w.ButtonElimininarConjunto->click();
    EXPECT_EQ(mensajes.Preguntas.size(), 1u);
    EXPECT_EQ(Bytes(f), antes);
    // A set that only reaches past the universe is made without a question.
    Escribir(w.EditparametrosConjunto, QStringLiteral("[-20,20,60]"));
    w.ButtonElimininarConjunto->click();
    // The list was not cleared since the refused change, so a count still at one means that no
    // second question was asked. The set starts at -20 but has its peak at 20, inside the
    // universe.
    EXPECT_EQ(mensajes.Preguntas.size(), 1u);
    EXPECT_EQ(temp.getConjunto("FRIA")->Parametros(), "[-20,20,60]");
}

TEST(UFormContenedorEditorFis, DialogoDeFuncionDeMembresia)
{
    TMensajesGrabados mensajes;
    TDominio cien(0, 100);
    TFormCrearFuncionMembrecia d;
    d.setDominio(&cien);
    d.setFfuncionMembrecia("Trapezoidal");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Crear FuncionMembrecia"));
    // The default trapezoid splits the domain into thirds: 0, 100/3, 200/3 and 100, written with
    // 15 significant digits.
    EXPECT_EQ(d.parametros->text(), QStringLiteral("[0,33.3333333333333,66.6666666666667,100]"));
    EXPECT_EQ(d.FListaFuncionesMembresia->count(), 6);
    // The dialog is never shown here, so isVisible() would be false for every child. isVisibleTo()
    // tells whether the field would appear if the dialog did.
    EXPECT_FALSE(d.numeroPuntosEvaluacion->isVisibleTo(&d));

    // A named set keeps its name through a change of kind.
    TConjunto c;
    c.CompartirDominio(&cien);
    (void)c.crearConjunto(TTipoFuncionMembresia::Triangular, std::string("[10,20,30]"), "PICO");
    d.setConjunto(c);
    // Changing the kind replaces the three triangle points with the singleton's default, 50 over a
    // domain of 0 to 100, while the name PICO stays.
    d.FListaFuncionesMembresia->setCurrentText(QStringLiteral("Singleton"));
    emit d.FListaFuncionesMembresia->activated(2);
    ASSERT_NE(d.Conjunto(), nullptr);
    EXPECT_EQ(d.Conjunto()->nombreConjunto(), "PICO");
    EXPECT_EQ(d.parametros->text(), QStringLiteral("[50]"));

    // "Crear" with parameters that do not fit: the message, and the kind's defaults.
    d.parametros->setText(QStringLiteral("[1,2]"));
    EXPECT_FALSE(d.Crear());
    EXPECT_EQ(mensajes.Textos.size(), 1u);
    EXPECT_EQ(d.parametros->text(), QStringLiteral("[50]"));

    // Fuzzifier mode: four kinds and the number of points.
    TDominio simetrico(-100, 100);
    TFormCrearFuncionMembrecia f;
    f.setDominio(&simetrico);
    TDifusor difusor;
    // The last argument is the number of evaluation points, which the dialog must show as 5
    // further down.
    ASSERT_TRUE(
        difusor.crearDifusor(TTipoFuncionMembresia::Triangular, "[-10,0,10]", "difusor", 5));
    f.setDifusor(&difusor);
    EXPECT_EQ(Textos(*f.FListaFuncionesMembresia),
              (QStringList{"Triangular", "Trapezoidal", "Singleton", "Tipo_Pi"}));
    EXPECT_TRUE(f.numeroPuntosEvaluacion->isVisibleTo(&f));
    EXPECT_EQ(f.numeroPuntosEvaluacion->text(), QStringLiteral("5"));
    f.setFfuncionMembrecia("Singleton");
    EXPECT_EQ(f.parametros->text(), QStringLiteral("[100]"));
    f.setFfuncionMembrecia("Triangular");
    // The default triangle uses the lower limit, the middle and the upper limit of the domain.
    EXPECT_EQ(f.parametros->text(), QStringLiteral("[-100,0,100]"));
    f.numeroPuntosEvaluacion->setText(QStringLiteral("3"));
    EXPECT_TRUE(f.Crear());
    ASSERT_NE(f.Difusor(), nullptr);
    // The new fuzzifier carries the 3 typed in the dialog, not the 5 of the one passed in.
    EXPECT_EQ(f.Difusor()->numeroPuntosEvaluacion(), 3);
}

TEST(UFormContenedorEditorFis, DesdeElBotonFisDelDialogoDelElemento)
{
    TMensajesGrabados mensajes;
    TFisDinamico fz("Fz");
    ConstruirVentilador(*fz.ComponenteFIS());
    fz.actualizar();
    const std::vector<uint8_t> antes = Bytes(*fz.ComponenteFIS());
    int aplicaciones = 0;
    TFormPropiedadesElemento dialogo;
    dialogo.SetElementoEnEdicion(&fz);
    // Takes the place of the owner that applies a change: it counts the calls and reports success
    // through the reference Correcta.
    dialogo.SetOnActualizarElemento([&](TFormPropiedadesElemento&, TElemento&, const std::string&,
                                        const std::string&, int32_t, TModoDefinicion,
                                        bool& Correcta, const std::string&) {
        ++aplicaciones;
        Correcta = true;
    });
    ASSERT_TRUE(dialogo.BBFis->isEnabled());

    // Cancel after adding variables, sets and changing operators: the system as it was.
    TGuion cancelar({[](QDialog& D) {
        auto& w = dynamic_cast<TFormContenedorEditorFis&>(D);
        w.BNuevaEntrada->click();
        w.BNuevaSalida->click();
        w.operadorAgregacion->setCurrentIndex(1);
        emit w.operadorAgregacion->activated(1);
        Escribir(w.EditNombreConjunto, QStringLiteral("OTRO"));
        w.listaFuncionMembrecia->setCurrentText(QStringLiteral("Triangular"));
        Escribir(w.EditparametrosConjunto, QStringLiteral("[1,2,3]"));
        w.BAgregarConjunto->click();
        w.BBCancelar->click();
    }});
    dialogo.BBFisClick();
    EXPECT_EQ(cancelar.Hechos(), 1u);
    // Compares the element's own system after several kinds of edit, so cancelling has to leave no
    // trace of variables, sets or operators, and the callback must not have run.
    EXPECT_EQ(Bytes(*fz.ComponenteFIS()), antes);
    EXPECT_EQ(aplicaciones, 0);
    EXPECT_TRUE(mensajes.Textos.isEmpty());

    // OK: the outputs follow the output variables and the change is applied, once the user
    // chose to keep a system whose inputs no linked element feeds.
    mensajes.Respuesta = true;
    TGuion aceptar({[](QDialog& D) {
        auto& w = dynamic_cast<TFormContenedorEditorFis&>(D);
        w.BNuevaSalida->click();
        w.BBAceptar->click();
    }});
    dialogo.BBFisClick();
    EXPECT_EQ(aceptar.Hechos(), 1u);
    EXPECT_EQ(aplicaciones, 1);
    // VENTILADOR plus the new output. The element must have as many output elements as the system
    // has output variables.
    EXPECT_EQ(fz.ComponenteFIS()->VariablesDeSalida().Count(), 2);
    ASSERT_NE(fz.ElementosDeSalida(), nullptr);
    EXPECT_EQ(fz.ElementosDeSalida()->Count(), 2);
    ASSERT_EQ(mensajes.Preguntas.size(), 1);
    EXPECT_TRUE(mensajes.Preguntas[0].contains(QStringLiteral("TEMP")));
}

TEST(UFormContenedorEditorFis, ElementosRelacionadosComoEntradas)
{
    TFIS f;
    ConstruirVentilador(f);
    QTreeWidget relacionados;
    // An item created with the tree as parent is owned by it, so these need no delete.
    new QTreeWidgetItem(&relacionados, QStringList("Temp"));
    new QTreeWidgetItem(&relacionados, QStringList("Presion"));
    auto* conHijos = new QTreeWidgetItem(&relacionados, QStringList("Sub"));
    new QTreeWidgetItem(conHijos, QStringList("Hoja"));
    TFormContenedorEditorFis w;
    w.SetComponenteFis(&f);
    w.SetTVElemRel(&relacionados);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // "Temp" is the input TEMP already; "Sub" has children.
    EXPECT_EQ(Nodos(*w.EntradasFis), (QStringList{"TEMP", "Presion"}));
    // Italics mark a related element that is only a candidate. TEMP is already a variable of the
    // system and is shown in the normal font.
    EXPECT_TRUE(w.EntradasFis->topLevelItem(1)->font(0).italic());
    EXPECT_FALSE(w.EntradasFis->topLevelItem(0)->font(0).italic());
    // A double click in either tree makes an input ready to edit and to take part in rules:
    // the sets and fuzzifier of a new input, shown on the variable page and in the builder.
    struct Caso {
        const char* Nombre;
        std::function<void()> DobleClic;
    };
    // The lambdas capture by reference and look up item 1 when called, not now. That matters
    // because the input tree is filled anew for each system, so an item pointer taken here could
    // be stale.
    const Caso casos[] = {
        {"en la lista de relacionados",
         [&] { emit w.FTVElemRel->itemDoubleClicked(w.FTVElemRel->topLevelItem(1), 0); }},
        {"en el arbol de entradas",
         [&] { emit w.EntradasFis->itemDoubleClicked(w.EntradasFis->topLevelItem(1), 0); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TFIS g;
        ConstruirVentilador(g);
        // Returns to the general page first, so that finding the variable page later proves that
        // the double click switched to it.
        w.General->setCurrentIndex(TFormContenedorEditorFis::pgGeneral);
        w.SetComponenteFis(&g);
        w.ActualizarEditor();
        c.DobleClic();
        // The element is called "Presion" but the variable is stored in capitals, and the tree
        // then shows PRESION in place of the candidate.
        const TVariableLinguistica* presion = g.VariablesDeEntrada().get("PRESION");
        ASSERT_NE(presion, nullptr);
        EXPECT_EQ(presion->ListaConjuntoBorroso().Count(), 3);
        EXPECT_NE(presion->difusor(), nullptr);
        EXPECT_EQ(Nodos(*w.EntradasFis), (QStringList{"TEMP", "PRESION"}));
        EXPECT_EQ(w.EntradasFis->topLevelItem(1)->childCount(), 3);
        EXPECT_EQ(w.General->currentIndex(), TFormContenedorEditorFis::pgVariables);
        EXPECT_TRUE(w.RBEntrada->isChecked());
        EXPECT_EQ(w.ListanombreVariableLinguistica->currentText(), QStringLiteral("PRESION"));
        EXPECT_EQ(w.dominioVariableLinguistica->text(), QStringLiteral("[0,100]"));
        EXPECT_EQ(w.listaDeConjuntos->count(), 3);
        // The rule builder must list the new input too: TEMP and PRESION.
        EXPECT_EQ(w.GeneradorDeReglas->Entradas->Cuenta(), 2);
        // A second double click shows it again and adds nothing.
        emit w.FTVElemRel->itemDoubleClicked(w.FTVElemRel->topLevelItem(1), 0);
        EXPECT_EQ(g.VariablesDeEntrada().Count(), 2);
    }
    // An element named like a word of the rules is not made an input: the rules could not read
    // it. The user is told why and the system stays as it was.
    {
        TMensajesGrabados mensajes;
        // Y is the connector that joins conditions in a rule.
        auto* palabra = new QTreeWidgetItem(&relacionados, QStringList("Y"));
        TFIS g;
        ConstruirVentilador(g);
        w.SetComponenteFis(&g);
        w.ActualizarEditor();
        emit w.FTVElemRel->itemDoubleClicked(palabra, 0);
        EXPECT_EQ(g.VariablesDeEntrada().Count(), 1);
        ASSERT_EQ(mensajes.Textos.size(), 1);
        // The message must have been raised as an error, not as plain information.
        EXPECT_TRUE(mensajes.Errores.front());
        // Deleting an item also takes it out of its tree, so the list of related elements returns
        // to what it was.
        delete palabra;
    }
    // The editor outlives the local systems above, so it is pointed back to f, which was declared
    // before it and is destroyed after it.
    w.SetComponenteFis(&f);
}

TEST(UFormContenedorEditorFis, AceptarDiceLoQueFaltaYDejaConservarlo)
{
    TMensajesGrabados mensajes;
    TFIS f;
    ConstruirVentilador(f);
    QTreeWidget relacionados;
    new QTreeWidgetItem(&relacionados, QStringList("Temp"));
    // Shared by the two windows of this test, which open one after the other on the same system.
    const auto abrir = [&](TFormContenedorEditorFis& W) {
        W.SetComponenteFis(&f);
        W.SetTVElemRel(&relacionados);
        W.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&W));
    };
    {
        // Nothing lacking: no question.
        TFormContenedorEditorFis w;
        abrir(w);
        w.BBAceptar->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        // The related element "Temp" feeds TEMP, matched without regard to case, and the fan has
        // sets and rules, so accepting closes the window at once.
        EXPECT_TRUE(mensajes.Preguntas.isEmpty());
    }
    TFormContenedorEditorFis w;
    abrir(w);
    w.BNuevaEntrada->click();
    w.BNuevaSalida->click();
    // Emptied directly in the engine, which leaves an output without sets. The new names end in 2
    // because each side already had one variable.
    f.VariablesDeSalida().get("NUEVA_SALIDA_2")->ListaConjuntoBorroso().Clear();
    const std::vector<uint8_t> antes = Bytes(f);
    // Respuesta has not been set in this test, so the recorder's default answer applies and counts
    // as a "No".
    w.BBAceptar->click();
    ASSERT_EQ(mensajes.Preguntas.size(), 1);
    const QString pregunta = mensajes.Preguntas[0];
    EXPECT_TRUE(pregunta.contains(QStringLiteral("NUEVA_ENTRADA_2"))) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.contains(QStringLiteral("NUEVA_SALIDA_2"))) << pregunta.toStdString();
    // The leading space makes this look for TEMP as a separate name in the list. It is fed by a
    // related element, so it must not be reported.
    EXPECT_FALSE(pregunta.contains(QStringLiteral(" TEMP"))) << pregunta.toStdString();
    // The engine's text is in Windows-1252 and is converted before being compared with the
    // question shown.
    EXPECT_TRUE(pregunta.endsWith(DeWin1252(PreguntaConservarFis())));
    // "No": the window stays open on the system as it was.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Bytes(f), antes);
    // "Yes": the unfinished system is kept.
    mensajes.Respuesta = true;
    w.BBAceptar->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Keeping the system means keeping it as it is: accepting neither removes the unfed input nor
    // completes the empty output.
    EXPECT_EQ(Bytes(f), antes);
}

TEST(UFormContenedorEditorFis, PaginaDeReglas)
{
    TMensajesGrabados mensajes;
    TFIS f;
    ConstruirVentilador(f);
    TEditor e(f);
    TFormContenedorEditorFis& w = e.W;
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgReglas);
    ASSERT_EQ(w.ListDeReglas->count(), 2);
    EXPECT_EQ(w.EditRegla->text(), QStringLiteral("TEMP ES FRIA ENTONCES VENTILADOR ES LENTO"));
    EXPECT_EQ(w.EditPesoRegla->text(), QStringLiteral("1"));
    // The second rule's negated consequent shows on the builder's lists.
    emit w.ListDeReglas->itemClicked(w.ListDeReglas->item(1));
    // Selecting a row does not emit itemClicked, so the click is sent by hand once the row is
    // current.
    w.ListDeReglas->setCurrentRow(1);
    emit w.ListDeReglas->itemClicked(w.ListDeReglas->item(1));
    EXPECT_EQ(w.EditRegla->text(),
              QStringLiteral("TEMP ES CALIENTE ENTONCES VENTILADOR NO ES LENTO"));
    EXPECT_TRUE(w.GeneradorDeReglas->Salidas->Lista(0)->EsNegado());

    // A composed rule that is not the selected one reads red; "Agregar" adds it with weight 1
    // whatever the weight edit says.
    w.GeneradorDeReglas->Salidas->Lista(0)->CheckNegado->click();
    w.GeneradorDeReglas->Salidas->Lista(0)->seleccionar(1);
    w.GeneradorDeReglas->Salidas->Lista(0)->CheckNegado->click();
    w.GeneradorDeReglas->Salidas->Lista(0)->CheckNegado->click();
    EXPECT_EQ(w.EditRegla->text(),
              QStringLiteral("TEMP ES CALIENTE ENTONCES VENTILADOR ES RAPIDO"));
    // Only a difference from the window's normal text colour is checked, not the exact shade.
    EXPECT_NE(w.EditRegla->palette().color(QPalette::Text), w.palette().color(QPalette::Text));
    w.EditPesoRegla->setText(QStringLiteral("0.3"));
    w.BAgregarRegla->click();
    ASSERT_EQ(f.BaseDeReglas().Count(), 3);
    // The 0.3 in the weight edit is ignored for a new rule, which becomes the third and the
    // current row.
    EXPECT_EQ(f.BaseDeReglas().getElemento(2)->peso(), 1);
    EXPECT_EQ(w.ListDeReglas->currentRow(), 2);
    // "Agregar" on an existing rule changes its weight only; "Modificar" sets the number.
    w.EditPesoRegla->setText(QStringLiteral("0.5"));
    w.BAgregarRegla->click();
    EXPECT_EQ(f.BaseDeReglas().Count(), 3);
    EXPECT_EQ(f.BaseDeReglas().getElemento(2)->peso(), 0.5);
    // A refused weight or text changes nothing, the rule base to the byte.
    const std::vector<uint8_t> antes = Bytes(f);
    // The two refusals differ: 1.5 is a number but not an accepted weight, and "medio" is not a
    // number. Each gives its own message, and neither click may alter the base or the list.
    w.EditPesoRegla->setText(QStringLiteral("1.5"));
    w.BModificarRegla->click();
    w.EditPesoRegla->setText(QStringLiteral("medio"));
    w.BModificarRegla->click();
    ASSERT_EQ(mensajes.Textos.size(), 2);
    // Only the start is compared, so further detail after the standard text is allowed.
    EXPECT_TRUE(mensajes.Textos[0].startsWith(DeWin1252(TextoMensaje(1089))))
        << mensajes.Textos[0].toStdString();
    EXPECT_TRUE(mensajes.Textos[1].startsWith(DeWin1252(TextoMensaje(1084))))
        << mensajes.Textos[1].toStdString();
    EXPECT_EQ(Bytes(f), antes);
    EXPECT_EQ(w.ListDeReglas->count(), 3);
    w.EditPesoRegla->setText(QStringLiteral("0.25"));
    w.BModificarRegla->click();
    EXPECT_EQ(f.BaseDeReglas().getElemento(2)->peso(), 0.25);

    // The radios set the connector.
    w.RBO->click();
    EXPECT_FALSE(w.GeneradorDeReglas->OperadorY());

    // Deleting the first of three keeps the others in order with their weights.
    w.ListDeReglas->setCurrentRow(0);
    w.BEliminarRegla->click();
    ASSERT_EQ(f.BaseDeReglas().Count(), 2);
    EXPECT_EQ(f.BaseDeReglas().getElemento(0)->DefinicionRegla(),
              "TEMP ES CALIENTE ENTONCES VENTILADOR NO ES LENTO");
    EXPECT_EQ(f.BaseDeReglas().getElemento(1)->peso(), 0.25);
    w.ListDeReglas->setCurrentRow(0);
    w.BEliminarRegla->click();
    w.ListDeReglas->setCurrentRow(0);
    w.BEliminarRegla->click();
    // With no rule left there is nothing to delete or modify, and the edit goes back to the normal
    // text colour.
    EXPECT_EQ(f.BaseDeReglas().Count(), 0);
    EXPECT_FALSE(w.BEliminarRegla->isEnabled());
    EXPECT_FALSE(w.BModificarRegla->isEnabled());
    EXPECT_EQ(w.EditRegla->palette().color(QPalette::Text), w.palette().color(QPalette::Text));

    TAyudaGrabada ayuda;
    w.BBAyuda->click();
    // The rules page has been current throughout, so help opens its context.
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{2013});
}

/// Runs Probar on an editor of the fan's system, shown at the default font and at 14 points.
template <class F> static void EnCadaLetra(F&& Probar)
{
    // Zero means that no font is set and the platform's default stays.
    for (const int puntos : {0, 14}) {
        SCOPED_TRACE(puntos);
        // Declared before the system and the window, so the larger font is in place when the
        // widgets are built and is released only after they are gone.
        std::optional<TLetraDeTamano> letra;
        if (puntos)
            letra.emplace(puntos);
        TFIS f;
        ConstruirVentilador(f);
        TFormContenedorEditorFis w;
        w.SetComponenteFis(&f);
        w.show();
        // A fatal assertion returns from this function only: the remaining sizes are skipped and
        // the test is marked as failed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        Probar(w);
    }
}

TEST(UFormContenedorEditorFis, NadaCortadoConLetraGrande)
{
    EnCadaLetra([](TFormContenedorEditorFis& w) {
        for (int p = 0; p < w.General->count(); ++p) {
            w.General->setCurrentIndex(p);
            // Lets the pending layout of the newly shown page finish before it is measured.
            QApplication::processEvents();
            // Joining the cut texts into one string makes a failure print which ones they are.
            EXPECT_EQ(TextosCortados(PaginaActual(w)).join(',').toStdString(), "");
        }
    });
}

// However large the font, the window opens inside the screen's free area with Aceptar and
// Cancelar in reach; pages larger than the window scroll.
TEST(UFormContenedorEditorFis, AbreDentroDeLaPantallaConSusBotonesAlAlcance)
{
    EnCadaLetra([](TFormContenedorEditorFis& w) {
        const QRect area = w.screen()->availableGeometry();
        // frameGeometry() includes the title bar and borders, so the whole window has to fit and
        // not just its content.
        EXPECT_TRUE(area.contains(w.frameGeometry()))
            << w.frameGeometry().width() << "x" << w.frameGeometry().height();
        for (const QPushButton* b : {w.BBAceptar, w.BBCancelar}) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_TRUE(b->isVisible());
            // The free area is in screen coordinates, so the button's corner is mapped to the
            // screen before comparing.
            EXPECT_TRUE(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
        }
        for (int p = 0; p < w.General->count(); ++p) {
            w.General->setCurrentIndex(p);
            QApplication::processEvents();
            // Measures the page's outer widget within the window. Content larger than that is
            // allowed, since it can be scrolled.
            EXPECT_TRUE(w.rect().contains(QRect(w.General->currentWidget()->mapTo(&w, QPoint(0, 0)),
                                                w.General->currentWidget()->size())))
                << p;
        }
    });
}

TEST(UFormContenedorEditorFis, UnaHojaDeEstiloDeLetraGrandeNoCortaLosNombres)
{
    // The font arrives when the window is polished, after the pages were built.
    TFIS f;
    ConstruirVentilador(f);
    TFormContenedorEditorFis w;
    w.SetComponenteFis(&f);
    // Applied before show(), so the font reaches the widgets by polishing, and sizes worked out
    // during construction from the earlier font no longer hold.
    w.setStyleSheet(QStringLiteral("* { font-size: 17pt; }"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgReglas);
    QApplication::processEvents();
    // Checks the titles of both rows in the rule builder, inputs and outputs.
    for (TFrameVariasListaVariableConjuntos* fila :
         {w.GeneradorDeReglas->Entradas, w.GeneradorDeReglas->Salidas})
        for (int i = 0; i < fila->Cuenta(); ++i) {
            const QLabel* titulo = fila->Lista(i)->FTitulo;
            SCOPED_TRACE(titulo->text().toStdString());
            // A label cuts its text when it is narrower than its size hint.
            EXPECT_LE(titulo->sizeHint().width(), titulo->width());
        }
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgGraficas);
    QApplication::processEvents();
    EXPECT_EQ(TextosCortados(PaginaActual(w)).join(',').toStdString(), "");
}

} // namespace

namespace {

TEST(UFormContenedorEditorFis, SobreUnaPaletaOscuraCadaGraficaTieneElFondoDeLaPaleta)
{
    TFIS f;
    ConstruirVentilador(f);
    TFormContenedorEditorFis w;
    w.SetComponenteFis(&f);
    // A style sheet gives the dark ground without depending on the desktop theme under which the
    // test runs.
    w.setStyleSheet(QStringLiteral("QWidget { background-color: #2b2b2b; color: #e0e0e0; }"));
    w.resize(1100, 800);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    struct Caso {
        int Pagina;
        QWidget* Grafica;
    };
    // Pairs each plot with the page that holds it, since a plot is visible only while its page is
    // current. Three of them share the step-by-step page.
    const Caso casos[] = {
        {TFormContenedorEditorFis::pgVariables, w.graficaVariableLin},
        {TFormContenedorEditorFis::pgPasoAPaso, w.grVariableLin},
        {TFormContenedorEditorFis::pgPasoAPaso, w.FgraficaReglas},
        {TFormContenedorEditorFis::pgPasoAPaso, w.FgraficaAgregacionRegla},
        {TFormContenedorEditorFis::pgGraficas, w.Plot3D1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Grafica->objectName().toStdString());
        w.General->setCurrentIndex(c.Pagina);
        QApplication::processEvents();
        ASSERT_TRUE(c.Grafica->isVisible());
        // A corner of the widget is ground whatever the plot holds.
        const QImage imagen = c.Grafica->grab().toImage();
        // Two pixels in from the corner, away from the outermost edge.
        const QColor esquina = imagen.pixelColor(2, 2);
        // The ground #2b2b2b has a lightness of 43, well under 96, while a white ground would give
        // 255. The margin leaves room for slight differences in shade.
        EXPECT_LT(esquina.lightness(), 96) << esquina.name().toStdString();
    }
}

} // namespace
