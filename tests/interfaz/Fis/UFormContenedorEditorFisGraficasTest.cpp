/*
 * Works the graphs page of the fuzzy system editor: the surface over two inputs and the cut along
 * one of them. Expected values are worked out on the same system with Evaluar and CurvaCorte and
 * compared with what the widgets hold, so no curve is written down here. A surface is drawn while
 * the window goes on, so tests wait for the drawing and then process events before they read the
 * gauge and the buttons; a cut can be read straight after the click. Grabbers for messages and
 * help calls stand in for the dialogs.
 */
#include "Fis/UFormContenedorEditorFis.h"

#include "Comunes/UTextoQt.h"
#include "Fis/UFIS.h"
#include "Fis/UGraficasFis.h"
#include "Fis/UPanelGrafica3d.h"
#include "Fis/UPuntosGraficasFis.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Fis/ApoyoFis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Copies the points of the first series, or gives an empty vector when the plot has none. Being a
// copy, the result can be kept and compared after the plot is drawn again.
std::vector<TPuntoFis> PuntosDe(TGraficasFis& G)
{
    std::vector<TPuntoFis> r;
    if (G.NumeroSeries() == 0)
        return r;
    for (size_t i = 0; i < G.Serie(0)->Cuenta(); ++i)
        r.push_back({G.Serie(0)->Punto(i).X, G.Serie(0)->Punto(i).Y});
    return r;
}

/// The fan system on the graphs page.
struct TEditorGraficas {
    // The form works on this system through a pointer, so the system is declared first and
    // destroyed last.
    TFIS F;
    TFormContenedorEditorFis W;
    TEditorGraficas()
    {
        ConstruirVentilador(F);
        W.SetComponenteFis(&F);
        W.show();
        // An ASSERT would need to return from the function, which a constructor doesn't allow, so
        // a failure here is recorded and the set-up goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&W));
        W.General->setCurrentIndex(TFormContenedorEditorFis::pgGraficas);
        // Showing the page starts a drawing of its own. Waiting for it here keeps it from mixing
        // with the drawings that the tests start.
        EsperarDibujo();
    }
    /// The end of the drawing under way, with what it sent on the way.
    void EsperarDibujo()
    {
        // The wait comes before the event processing, so that the events queued by the last part
        // of the drawing are there to be delivered; they bring the gauge and the buttons up to
        // date.
        W.Plot3D1->EsperarDibujo();
        QApplication::processEvents();
    }
    /// "Grafica 3D" and the wait for its end.
    void Superficie()
    {
        W.HojaGraficaButton3D->click();
        W.Plot3D1->EsperarDibujo();
        QApplication::processEvents();
    }
};

// Follows a surface from the page's initial state, through the run, to the finished result, then
// tries zoom, mouse mode and help.
TEST(UFormContenedorEditorFisGraficas, SuperficieCompletaConSuIndicador)
{
    TMensajesGrabados mensajes;
    TEditorGraficas e;
    TFormContenedorEditorFis& w = e.W;
    EXPECT_EQ(w.HojaGraficaEjeX->currentText(), QStringLiteral("TEMP"));
    EXPECT_EQ(w.HojaGraficaEjeY->currentText(), QStringLiteral("HUMEDAD"));
    EXPECT_EQ(w.HojaGraficaEjeSalida->currentText(), QStringLiteral("VENTILADOR"));
    // Both inputs are on the axes, so no input is left that needs a fixed value and the list is
    // empty.
    EXPECT_EQ(w.HojaGraficaEditValoresVariables->text(), QStringLiteral("[]"));
    EXPECT_FALSE(w.BParar->isEnabled());
    EXPECT_EQ(w.HojaGraficaButton3D->text(), QStringLiteral("Grafica 3D"));
    EXPECT_FALSE(w.GBCorte->isVisible());
    EXPECT_FALSE(w.HojaGraficaEditValor->isVisible());
    EXPECT_FALSE(w.FgraficaContorno->isVisible());
    EXPECT_TRUE(w.RBRotar->isChecked());

    w.HojaGraficaButton3D->click();
    // Read before any event is processed, so this is the state during the drawing: the start
    // button is off and the stop button on. The wait below must turn both round.
    EXPECT_FALSE(w.HojaGraficaButton3D->isEnabled());
    EXPECT_TRUE(w.BParar->isEnabled());
    w.Plot3D1->EsperarDibujo();
    QApplication::processEvents();
    EXPECT_EQ(w.FlatGauge1->maximum(), 900);
    EXPECT_EQ(w.FlatGauge1->value(), 900);
    EXPECT_FALSE(w.BParar->isEnabled());
    EXPECT_TRUE(w.HojaGraficaButton3D->isEnabled());
    const TSuperficieFis& s = w.Plot3D1->Ultima();
    EXPECT_EQ(s.Evaluadas, 900);
    TListaUnidad salida;
    // Evaluates the system directly at the coordinates of column 5 and row 7. The cell must equal
    // it exactly, since both come from the same system and the same inputs, and this also catches
    // swapped axes.
    ASSERT_TRUE(e.F.Evaluar({"TEMP", "HUMEDAD"}, {s.X(5), s.Y(7)}, salida));
    EXPECT_EQ(s.Celda(5, 7), salida.Get(0).valor());
    EXPECT_EQ(w.HojaGraficaLabelEJEX->palette().color(QPalette::WindowText),
              w.Plot3D1->Colores().EjeX);
    EXPECT_EQ(w.HojaGraficaLabelEJEY->palette().color(QPalette::WindowText),
              w.Plot3D1->Colores().EjeY);

    // Zoom from 0 to 2, and the mouse mode.
    w.HojaGraficaScrollBarCambiarTamagno->setValue(150);
    // The bar counts in hundredths: 150 means a zoom of 1.5.
    EXPECT_EQ(w.Plot3D1->Aumento(), 1.5);
    w.RBMover->click();
    EXPECT_FALSE(w.Plot3D1->SoloRotar());
    EXPECT_TRUE(w.RBCorteY->isChecked());  // the cut's axis is a choice of its own
    w.RBRotar->click();
    EXPECT_TRUE(w.Plot3D1->SoloRotar());
    EXPECT_TRUE(mensajes.Textos.isEmpty());

    TAyudaGrabada ayuda;
    w.BBAyuda->click();
    // The help context depends on the page shown: the same button gives 2016 on the step-by-step
    // page.
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{2019});
}

// Builds the form itself instead of using TEditorGraficas, whose constructor already shows the
// page and waits for it. The page must draw without a click, and must stay silent when it can't.
TEST(UFormContenedorEditorFisGraficas, LaPaginaDibujaAlMostrarse)
{
    TMensajesGrabados mensajes;
    TFIS f;
    ConstruirVentilador(f);
    TFormContenedorEditorFis w;
    w.SetComponenteFis(&f);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto esperar = [&w] {
        w.Plot3D1->EsperarDibujo();
        QApplication::processEvents();
    };
    // Shown from another page: the surface of the first output over the first two inputs.
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgGraficas);
    esperar();
    const TSuperficieFis& s = w.Plot3D1->Ultima();
    ASSERT_EQ(s.Evaluadas, 900);
    EXPECT_EQ(w.FlatGauge1->value(), 900);
    TListaUnidad salida;
    ASSERT_TRUE(f.Evaluar({"TEMP", "HUMEDAD"}, {s.X(3), s.Y(11)}, salida));
    EXPECT_EQ(s.Celda(3, 11), salida.Get(0).valor());
    EXPECT_TRUE(w.HojaGraficaButton3D->isEnabled());
    EXPECT_FALSE(w.BParar->isEnabled());

    // With "Ver contorno", the cut is drawn instead, even when its value is no number.
    w.CBVerContorno->click();
    // Leaving the page and coming back is what triggers the drawing; the outline box alone isn't
    // relied on.
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgReglas);
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgGraficas);
    EXPECT_TRUE(w.FgraficaContorno->isVisible());
    // No wait is needed for a cut. The value field hasn't been filled, so the second input is held
    // at 0.
    EXPECT_EQ(PuntosDe(*w.FgraficaContorno),
              CurvaCorte(f, "TEMP", "HUMEDAD", "VENTILADOR", "[]", 0).Puntos);
    // The same word brings up a message when the button is clicked; drawing because the page is
    // shown must not say anything.
    w.HojaGraficaEditValor->setText(QStringLiteral("veinte"));
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgGeneral);
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgGraficas);
    EXPECT_TRUE(mensajes.Textos.isEmpty()) << mensajes.Textos.join(" | ").toStdString();

    // Opened on the page, and a system that cannot be drawn yet: nothing said.
    struct Caso {
        const char* Nombre;
        std::function<void(TFIS&)> Construir;
        // The number of evaluations expected: 0 when there is nothing to draw, and -1 when the
        // count isn't checked.
        int Evaluadas;
    };
    const Caso casos[] = {
        {"ventilador", ConstruirVentilador, 900},
        {"una entrada",
         [](TFIS& F) {
             F.AgregarVariableLinguistica("TEMP", 0, 100, true);
             F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,50,100]", "MEDIA",
                                      "TEMP", true);
             F.AgregarVariableLinguistica("VENTILADOR", 0, 10, false);
             F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,5,10]", "MEDIO",
                                      "VENTILADOR", false);
             F.AgregarRegla("TEMP ES MEDIA ENTONCES VENTILADOR ES MEDIO");
         },
         900},
        {"sin salidas",
         [](TFIS& F) { F.AgregarVariableLinguistica("TEMP", 0, 100, true); }, 0},
        {"vacio", [](TFIS&) {}, 0},
        {"sin reglas",
         [](TFIS& F) {
             ConstruirVentilador(F);
             // Variables and sets stay, just the rules go. What matters for this case is the
             // absence of messages and a start button that is enabled again.
             F.BaseDeReglas().Clear();
         },
         -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TFIS g;
        c.Construir(g);
        TFormContenedorEditorFis v;
        v.SetComponenteFis(&g);
        // The page is chosen before the window is shown, the reverse of the order used above, so
        // the drawing has to start when the window appears.
        v.General->setCurrentIndex(TFormContenedorEditorFis::pgGraficas);
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        v.Plot3D1->EsperarDibujo();
        QApplication::processEvents();
        if (c.Evaluadas >= 0) {
            EXPECT_EQ(v.Plot3D1->Ultima().Evaluadas, c.Evaluadas);
        }
        EXPECT_TRUE(v.HojaGraficaButton3D->isEnabled());
        EXPECT_TRUE(mensajes.Textos.isEmpty()) << mensajes.Textos.join(" | ").toStdString();
    }
}

// Interrupts a drawing in three ways: by changing page, with the stop button and by closing the
// window. In all of them the stop button must be off at once, without waiting for the drawing to
// wind down.
TEST(UFormContenedorEditorFisGraficas, PararAlCambiarDePaginaYAlCerrar)
{
    TMensajesGrabados mensajes;
    TEditorGraficas e;
    TFormContenedorEditorFis& w = e.W;
    w.HojaGraficaButton3D->click();
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgGeneral);
    EXPECT_FALSE(w.BParar->isEnabled());
    EXPECT_TRUE(w.HojaGraficaButton3D->isEnabled());
    // Lets the interrupted drawing finish and delivers what it had queued, which must not upset
    // the window on the other page.
    w.Plot3D1->EsperarDibujo();
    QApplication::processEvents();
    // How far the drawing got before it was stopped depends on timing, so just the upper limit can
    // be checked.
    EXPECT_LE(w.FlatGauge1->value(), 900);

    w.General->setCurrentIndex(TFormContenedorEditorFis::pgGraficas);
    w.HojaGraficaButton3D->click();
    w.BParar->click();
    EXPECT_FALSE(w.BParar->isEnabled());
    // Starts again directly after the stop, with no wait between, so a stopped drawing must not
    // block the next one.
    w.HojaGraficaButton3D->click();
    EXPECT_TRUE(w.BParar->isEnabled());
    w.BBCancelar->click();
    EXPECT_FALSE(w.BParar->isEnabled());
    EXPECT_FALSE(w.isVisible());
    // The window is already closed, but the drawing is still waited for before the test looks at
    // the messages and its objects are destroyed.
    w.Plot3D1->EsperarDibujo();
    EXPECT_TRUE(mensajes.Textos.isEmpty());

    // Without an output there is nothing to draw: said, and the buttons come back.
    TFIS sinSalidas;
    sinSalidas.AgregarVariableLinguistica("TEMP", 0, 100, true);
    sinSalidas.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,50,100]", "MEDIA",
                                      "TEMP", true);
    TFormContenedorEditorFis v;
    v.SetComponenteFis(&sinSalidas);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.General->setCurrentIndex(TFormContenedorEditorFis::pgGraficas);
    v.HojaGraficaButton3D->click();
    // Exactly one message after both steps: showing the page was silent and the click spoke.
    ASSERT_EQ(mensajes.Textos.size(), 1);
    // Compares the beginning, so the message may carry more text after the fixed part.
    EXPECT_TRUE(mensajes.Textos[0].startsWith(DeWin1252(TextoMensaje(1070))));
    EXPECT_TRUE(v.HojaGraficaButton3D->isEnabled());
    EXPECT_FALSE(v.BParar->isEnabled());
}

// Goes through the cut: choice of axis, held value, a value that isn't a number, and a third input
// that needs a value. The counts of messages add up along the test, so the order of the steps
// matters.
TEST(UFormContenedorEditorFisGraficas, CorteSobreUnEje)
{
    TMensajesGrabados mensajes;
    TEditorGraficas e;
    TFormContenedorEditorFis& w = e.W;
    // X is chosen beforehand so that the check below means something: switching the outline on
    // puts the choice back on Y.
    w.RBCorteX->setChecked(true);
    w.CBVerContorno->click();
    // The outline box changes several controls together: the button's text, the label, the value
    // field in place of the zoom bar, and the group for the axis.
    EXPECT_EQ(w.HojaGraficaButton3D->text(), QStringLiteral("Grafica 2D"));
    EXPECT_EQ(w.HojaGraficaLabelValor->text(), QStringLiteral("Valor: "));
    EXPECT_TRUE(w.HojaGraficaEditValor->isVisible());
    EXPECT_FALSE(w.HojaGraficaScrollBarCambiarTamagno->isVisible());
    EXPECT_TRUE(w.GBCorte->isVisible());
    EXPECT_TRUE(w.RBCorteY->isChecked());

    // "Y": the output against TEMP with HUMEDAD at 20.
    w.HojaGraficaEditValor->setText(QStringLiteral("20"));
    w.HojaGraficaButton3D->click();
    EXPECT_TRUE(w.FgraficaContorno->isVisible());
    // CurvaCorte takes the input that varies first and the held one second, with the held value
    // last. Choosing X below swaps the two names.
    EXPECT_EQ(PuntosDe(*w.FgraficaContorno),
              CurvaCorte(e.F, "TEMP", "HUMEDAD", "VENTILADOR", "[]", 20).Puntos);
    // "X": against HUMEDAD with TEMP at 20; an empty value holds it at 0.
    w.RBCorteX->click();
    w.HojaGraficaButton3D->click();
    EXPECT_EQ(PuntosDe(*w.FgraficaContorno),
              CurvaCorte(e.F, "HUMEDAD", "TEMP", "VENTILADOR", "[]", 20).Puntos);
    w.HojaGraficaEditValor->clear();
    w.HojaGraficaButton3D->click();
    EXPECT_EQ(PuntosDe(*w.FgraficaContorno),
              CurvaCorte(e.F, "HUMEDAD", "TEMP", "VENTILADOR", "[]", 0).Puntos);
    EXPECT_TRUE(mensajes.Textos.isEmpty());
    // A held value that is not a number is the numbers' message; the plot stays.
    const std::vector<TPuntoFis> antes = PuntosDe(*w.FgraficaContorno);
    w.HojaGraficaEditValor->setText(QStringLiteral("veinte"));
    w.HojaGraficaButton3D->click();
    ASSERT_EQ(mensajes.Textos.size(), 1);
    EXPECT_EQ(mensajes.Textos[0], DeWin1252(TextoMensaje(1084)));
    EXPECT_EQ(PuntosDe(*w.FgraficaContorno), antes);

    // A third input: the refresh picks the first two again and holds the third at its middle.
    w.HojaGraficaEjeX->setCurrentIndex(1);
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgGeneral);
    w.BNuevaEntrada->click();
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgGraficas);
    EXPECT_EQ(w.HojaGraficaEjeX->currentText(), QStringLiteral("TEMP"));
    EXPECT_EQ(w.HojaGraficaEjeY->currentText(), QStringLiteral("HUMEDAD"));
    // Two of the three inputs are on the axes, so the list holds one value, the middle of the new
    // input.
    EXPECT_EQ(w.HojaGraficaEditValoresVariables->text(), QStringLiteral("[50]"));
    // Emptied, the cut has no value for it; the surface holds it at its middle and says so.
    w.HojaGraficaEditValoresVariables->clear();
    // The held value is a number again, so the message that follows can come just from the missing
    // third value.
    w.HojaGraficaEditValor->setText(QStringLiteral("20"));
    w.HojaGraficaButton3D->click();
    ASSERT_EQ(mensajes.Textos.size(), 2);
    EXPECT_TRUE(mensajes.Textos[1].startsWith(DeWin1252(TextoMensaje(1074))));
    w.CBVerContorno->click();
    EXPECT_EQ(w.HojaGraficaButton3D->text(), QStringLiteral("Grafica 3D"));
    EXPECT_EQ(w.HojaGraficaLabelValor->text(), QStringLiteral("Zoom"));
    EXPECT_FALSE(w.GBCorte->isVisible());
    e.Superficie();
    // The surface writes the middle value back into the field that was emptied, where the cut had
    // refused to draw.
    EXPECT_EQ(w.HojaGraficaEditValoresVariables->text(), QStringLiteral("[50]"));
    EXPECT_EQ(w.Plot3D1->Ultima().Evaluadas, 900);
    // Still the two messages from the cuts: filling in the missing value is shown in the field,
    // not in a dialog.
    EXPECT_EQ(mensajes.Textos.size(), 2);
}

// With a single input, the second axis offers that input but starts with no choice. Choosing it
// for both axes must give a complete surface without a message.
TEST(UFormContenedorEditorFisGraficas, UnaSolaEntradaPideElegirLaMismaParaY)
{
    TMensajesGrabados mensajes;
    TFIS f;
    f.AgregarVariableLinguistica("TEMP", 0, 100, true);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,50,100]", "MEDIA", "TEMP",
                             true);
    f.AgregarVariableLinguistica("VENTILADOR", 0, 10, false);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,5,10]", "MEDIO", "VENTILADOR",
                             false);
    f.AgregarRegla("TEMP ES MEDIA ENTONCES VENTILADOR ES MEDIO");
    TFormContenedorEditorFis w;
    w.SetComponenteFis(&f);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.General->setCurrentIndex(TFormContenedorEditorFis::pgGraficas);
    EXPECT_EQ(w.HojaGraficaEjeY->count(), 1);
    // An index of -1 means that nothing is selected, although the list has one entry.
    EXPECT_EQ(w.HojaGraficaEjeY->currentIndex(), -1);
    w.HojaGraficaEjeY->setCurrentIndex(0);
    w.HojaGraficaButton3D->click();
    w.Plot3D1->EsperarDibujo();
    QApplication::processEvents();
    EXPECT_EQ(w.FlatGauge1->value(), 900);
    EXPECT_TRUE(mensajes.Textos.isEmpty());
}

} // namespace
