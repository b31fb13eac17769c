/*
 * Tests the step-by-step page of the fuzzy system editor, where input values lead to memberships,
 * fired rules, outputs and their plots, and the dialog that asks for those values. Values come in
 * through the edit field or the dialog and appear in the list of facts at once; results change
 * when the system is run, which happens on opening and with BJugar. Lists and trees are turned
 * into string lists so that content and order are compared together. Expected outputs are
 * evaluated on the same system the window uses.
 */
#include "Fis/UFormContenedorEditorFis.h"

#include "Comunes/UTextoQt.h"
#include "Fis/UFIS.h"
#include "Fis/UFormValoresVariablesLinguisticas.h"
#include "Fis/UGraficasFis.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Fis/ApoyoFis.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Keeps the rows in their order, so a comparison also fails when the right rows stand in the wrong
// places.
QStringList Filas(const QListWidget& L)
{
    QStringList r;
    for (int i = 0; i < L.count(); ++i)
        r << L.item(i)->text();
    return r;
}

/// The texts of a tree: each top node followed by its children, indented.
QStringList Arbol(const QTreeWidget& A)
{
    // Goes two levels deep and reads the first column. The indent tells a set from a variable in
    // the flat list.
    QStringList r;
    for (int i = 0; i < A.topLevelItemCount(); ++i) {
        r << A.topLevelItem(i)->text(0);
        for (int j = 0; j < A.topLevelItem(i)->childCount(); ++j)
            r << "  " + A.topLevelItem(i)->child(j)->text(0);
    }
    return r;
}

/// Types Texto into the values edit and presses Enter.
void EscribirValores(TFormContenedorEditorFis& W, const QString& Texto)
{
    // Uses key events instead of setText because the page takes the values on Enter. The old text
    // is selected first so that the typing replaces it.
    W.PPEditValoresEntrada->setFocus();
    W.PPEditValoresEntrada->selectAll();
    QTest::keyClicks(W.PPEditValoresEntrada, Texto);
    QTest::keyClick(W.PPEditValoresEntrada, Qt::Key_Return);
}

/// The fan system with its first rule at weight 0.5, shown on the step-by-step page.
struct TEditorPaso {
    TFIS F;
    TFormContenedorEditorFis W;
    TEditorPaso()
    {
        ConstruirVentilador(F);
        // Changed before the form receives the system, so that the window's first run already uses
        // the weight.
        F.BaseDeReglas().getElemento(0)->SetPeso(0.5);
        W.SetComponenteFis(&F);
        W.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&W));
        W.General->setCurrentIndex(TFormContenedorEditorFis::pgPasoAPaso);
        // Key input and setFocus depend on the window being the active one.
        QApplication::setActiveWindow(&W);
    }
    // Evaluates the system apart from the window to get the expected output. When there is none it
    // gives -1 instead of reading an empty list; a failed evaluation is also recorded as a test
    // failure.
    double Salida(double Temp, double Humedad)
    {
        TListaUnidad s;
        EXPECT_TRUE(F.Evaluar({"TEMP", "HUMEDAD"}, {Temp, Humedad}, s));
        return s.Count() > 0 ? s.Get(0).valor() : -1;
    }
};

// Opening the page must set the inputs to their middle and run the system without a click.
TEST(UFormContenedorEditorFisPasoAPaso, AbreEnElMedioYCorreElSistema)
{
    TMensajesGrabados mensajes;
    TEditorPaso e;
    TFormContenedorEditorFis& w = e.W;
    EXPECT_EQ(Filas(*w.ListaDeHechos), (QStringList{"TEMP: 50", "HUMEDAD: 50"}));
    EXPECT_EQ(w.PPEditValoresEntrada->text(), QStringLiteral("[50,50]"));
    // The window's own run, on opening: TEMP 50 is FRIA 0.25 and CALIENTE 0.5.
    EXPECT_EQ(Arbol(*w.TvWlistaPertenencia),
              (QStringList{"TEMP", "  FRIA = 0.25", "  CALIENTE = 0.5", "HUMEDAD",
                           "  SECA = 0.5", "  HUMEDA = 0.5"}));
    const double salida = e.Salida(50, 50);
    // The number goes through NumeroATexto so that the expected text is rounded and written the
    // way the list shows it.
    EXPECT_EQ(Filas(*w.ListaDeSalidas),
              QStringList{DeWin1252("VENTILADOR = " + NumeroATexto(salida))});
    // At 50 both sets of both inputs have a membership above zero, so four rules fire; with the
    // values of the next test just two do.
    EXPECT_EQ(w.listaReglasActivas->count(), 4);
    EXPECT_EQ(w.grVariableLin->NumeroSeries(), 3);  // TEMP's two sets and its fuzzifier
    EXPECT_TRUE(mensajes.Textos.isEmpty());

    TAyudaGrabada ayuda;
    w.BBAyuda->click();
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{2016});
}

// Takes typed values through acceptance, rejection, a run and the plots, then has a full refresh
// throw them away.
TEST(UFormContenedorEditorFisPasoAPaso, ValoresEscritosYJugar)
{
    TMensajesGrabados mensajes;
    TEditorPaso e;
    TFormContenedorEditorFis& w = e.W;
    // Kept to show that accepting new values leaves the results of the last run on screen.
    const QStringList reglasAlAbrir = Filas(*w.listaReglasActivas);

    // Blanks as separators; Enter takes the values and leaves the window open. The run waits
    // for "Jugar".
    EscribirValores(w, QStringLiteral("16 30"));
    EXPECT_TRUE(w.isVisible());
    // The text is rewritten in the standard form, whatever separators were typed. The facts also
    // change form: "TEMP: 50" is a middle value, "TEMP :16" an assigned one.
    EXPECT_EQ(w.PPEditValoresEntrada->text(), QStringLiteral("[16,30]"));
    EXPECT_EQ(Filas(*w.ListaDeHechos), (QStringList{"TEMP :16", "HUMEDAD :30"}));
    EXPECT_EQ(Filas(*w.listaReglasActivas), reglasAlAbrir);
    // A word anywhere: the last accepted text comes back and no value changes.
    EscribirValores(w, QStringLiteral("[10,abc]"));
    EXPECT_EQ(w.PPEditValoresEntrada->text(), QStringLiteral("[16,30]"));
    EXPECT_EQ(w.ListaHechos().Get(0).valor(), 16);

    w.BJugar->click();
    // FRIA 0.8 and SECA 1 fire the first rule (weight 0.5); TEMP NO ES CALIENTE fires with 1.
    EXPECT_EQ(Filas(*w.listaReglasActivas),
              (QStringList{QString::fromLatin1(kReglasVentilador[0]) + " = 0.8 V.A.P.R es 0.4",
                           QString::fromLatin1(kReglasVentilador[3]) + " = 1 V.A.P.R es 1"}));
    // A run selects the first fired rule, and the weight field and the rule's plot follow that
    // selection.
    EXPECT_EQ(w.listaReglasActivas->currentRow(), 0);
    EXPECT_EQ(w.PasoPaso_EditPesoRegla->text(), QStringLiteral("0.5"));
    ASSERT_EQ(w.FgraficaReglas->NumeroSeries(), 1);
    EXPECT_EQ(w.FgraficaReglas->Serie(0)->Aspecto().Titulo, QStringLiteral("LENTO"));
    EXPECT_EQ(w.FgraficaReglas->Serie(0)->Aspecto().Color, QColor(0xFF, 0, 0));
    emit w.listaReglasActivas->itemClicked(w.listaReglasActivas->item(1));
    w.listaReglasActivas->setCurrentRow(1);
    // Changing the current row from code doesn't emit itemClicked, so the signal is emitted by
    // hand in place of a user's click.
    emit w.listaReglasActivas->itemClicked(w.listaReglasActivas->item(1));
    EXPECT_EQ(w.PasoPaso_EditPesoRegla->text(), QStringLiteral("1"));
    EXPECT_EQ(w.FgraficaReglas->Serie(0)->Aspecto().Titulo, QStringLiteral("MEDIO"));

    // The aggregated output with its crisp value marked up to membership 1.
    const double salida = e.Salida(16, 30);
    EXPECT_EQ(Filas(*w.ListaDeSalidas),
              QStringList{DeWin1252("VENTILADOR = " + NumeroATexto(salida))});
    EXPECT_EQ(w.FgraficaAgregacionRegla->NumeroSeries(), 1);
    // The marker's point has the crisp output as x and 1 as y, whatever the height of the
    // aggregated set.
    EXPECT_EQ(w.FgraficaAgregacionRegla->Lineas(), (std::vector<TPuntoFis>{{salida, 1}}));
    w.BLimpiarGraficaAgregacion->click();
    EXPECT_EQ(w.FgraficaAgregacionRegla->NumeroSeries(), 0);
    // The plot was just cleared; the action draws the output of the current row again, so a row
    // has to be current.
    w.ListaDeSalidas->setCurrentRow(0);
    w.AVerGrafica->trigger();
    EXPECT_EQ(w.FgraficaAgregacionRegla->Lineas(), (std::vector<TPuntoFis>{{salida, 1}}));
    emit w.ListaDeSalidas->itemClicked(w.ListaDeSalidas->item(0));
    // Drawing the same output again replaces the plot; a second series must not pile up.
    EXPECT_EQ(w.FgraficaAgregacionRegla->NumeroSeries(), 1);
    EXPECT_EQ(w.ListaDeSalidas->toolTip(), w.ListaDeSalidas->item(0)->text());
    w.BLimpiarGraficaRegla->click();
    EXPECT_EQ(w.FgraficaReglas->NumeroSeries(), 0);

    // The fuzzifier of the input shown stands at its value.
    w.ListaDeHechos->setCurrentRow(0);
    emit w.ListaDeHechos->itemClicked(w.ListaDeHechos->item(0));
    ASSERT_EQ(w.grVariableLin->NumeroSeries(), 3);
    // The input's two sets come first, so the fuzzifier is the third series, at index 2.
    EXPECT_EQ(w.grVariableLin->Serie(2)->Aspecto().Titulo, QStringLiteral("Difusor"));

    // A full refresh (a new input) discards typed values.
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgGeneral);
    w.BNuevaEntrada->click();
    // The new input joins with its middle value, and 16 and 30 fall back to 50; the facts return
    // to the form used for middle values.
    EXPECT_EQ(w.PPEditValoresEntrada->text(), QStringLiteral("[50,50,50]"));
    EXPECT_EQ(w.ListaDeHechos->item(0)->text(), QStringLiteral("TEMP: 50"));
    EXPECT_TRUE(mensajes.Textos.isEmpty());
}

// After a failed run the page must not go on showing results that belong to an earlier one.
TEST(UFormContenedorEditorFisPasoAPaso, UnaCorridaQueFallaLoDiceYNoDejaLaAnterior)
{
    TMensajesGrabados mensajes;
    TEditorPaso e;
    TFormContenedorEditorFis& w = e.W;
    // The run on opening must have left something, or the empty lists below would prove nothing.
    ASSERT_GT(w.listaReglasActivas->count(), 0);
    // No input keeps a set: nothing to fuzzify.
    for (const char* v : {"TEMP", "HUMEDAD"})
        for (const char* c : {"FRIA", "CALIENTE", "SECA", "HUMEDA"})
            (void)e.F.BorrarConjunto(v, c);
    w.BJugar->click();
    ASSERT_EQ(mensajes.Textos.size(), 1);
    EXPECT_TRUE(mensajes.Textos[0].startsWith(DeWin1252(TextoMensaje(1087))));
    EXPECT_EQ(w.listaReglasActivas->count(), 0);
    EXPECT_EQ(w.ListaDeSalidas->count(), 0);
    EXPECT_EQ(w.TvWlistaPertenencia->topLevelItemCount(), 0);
    EXPECT_EQ(w.FgraficaAgregacionRegla->NumeroSeries(), 0);
    EXPECT_EQ(w.ListaDeHechos->count(), 2);  // the inputs stay
}

// Tests the dialog alone first, then as opened from the page by the button and by the action.
TEST(UFormContenedorEditorFisPasoAPaso, DialogoAsignarValor)
{
    TListaUnidad valores;
    valores.Add(TUnidad("TEMP", 50));
    valores.Add(TUnidad("HUMEDAD", 50));
    TTFormValoresVariablesLinguisticas d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Asignar valor"));
    d.SetValores(valores);
    EXPECT_EQ(Filas(*d.ListaVariablesLinguisticasEntrada), (QStringList{"TEMP", "HUMEDAD"}));
    EXPECT_EQ(d.EditValor->text(), QStringLiteral("50"));
    // Moving on keeps what was typed for the entry left; a word is dropped.
    d.EditValor->setText(QStringLiteral("12.5"));
    // Changing the row first stores the text for the entry being left and then loads the value of
    // the new one, so 12.5 goes to TEMP and the field shows HUMEDAD's 50.
    d.ListaVariablesLinguisticasEntrada->setCurrentRow(1);
    EXPECT_EQ(d.Valores().Get(0).valor(), 12.5);
    EXPECT_EQ(d.EditValor->text(), QStringLiteral("50"));
    EXPECT_EQ(d.EditValor->cursorPosition(), 0);
    d.EditValor->setText(QStringLiteral("mucho"));
    d.ListaVariablesLinguisticasEntrada->setCurrentRow(0);
    // The word can't be stored, so HUMEDAD keeps its 50 and no dialog interrupts the change of
    // row.
    EXPECT_EQ(d.Valores().Get(1).valor(), 50);
    EXPECT_EQ(d.EditValor->text(), QStringLiteral("12.5"));
    // "&Aceptar" keeps the value of the entry shown.
    d.EditValor->setText(QStringLiteral("7"));
    d.BBAceptar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Valores().Get(0).valor(), 7);

    // From the page: OK gives the values, Cancel changes nothing.
    TEditorPaso e;
    TFormContenedorEditorFis& w = e.W;
    // The handlers serve the dialogs in order: the first accepts the one opened by the button, the
    // second cancels the one opened by the action.
    TGuion guion({[](QDialog& D) {
                      auto& v = dynamic_cast<TTFormValoresVariablesLinguisticas&>(D);
                      v.EditValor->setText(QStringLiteral("20"));
                      // The change of row stores 20 for TEMP; the 35 typed next is stored by the
                      // accept button.
                      v.ListaVariablesLinguisticasEntrada->setCurrentRow(1);
                      v.EditValor->setText(QStringLiteral("35"));
                      v.BBAceptar->click();
                  },
                  [](QDialog& D) {
                      auto& v = dynamic_cast<TTFormValoresVariablesLinguisticas&>(D);
                      v.EditValor->setText(QStringLiteral("99"));
                      v.BBCancelar->click();
                  }});
    w.BValoresEntrada->click();
    EXPECT_EQ(Filas(*w.ListaDeHechos), (QStringList{"TEMP :20", "HUMEDAD :35"}));
    EXPECT_EQ(w.PPEditValoresEntrada->text(), QStringLiteral("[20,35]"));
    w.ListaDeHechos->setCurrentRow(1);
    w.AValor->trigger();
    EXPECT_EQ(guion.Hechos(), 2u);
    // The 99 typed before Cancel reaches neither input.
    EXPECT_EQ(w.PPEditValoresEntrada->text(), QStringLiteral("[20,35]"));
    // The first row is current again, although the second one was when the action was triggered.
    EXPECT_EQ(w.ListaDeHechos->currentRow(), 0);
}

} // namespace
