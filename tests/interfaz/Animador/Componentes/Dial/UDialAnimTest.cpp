/*
 * Drives the dial control the way a user meets it, inside a real animator form. A fixture builds a
 * small model, shows the form, and draws the dial with simulated mouse events on the designer's
 * layer. Dialogs are answered by a TGuion, a list of steps that must exist before the menu item
 * that opens the dialog is executed. Messages land in a recorder, so a refusal can be counted and
 * read. The last test needs no fixture: it saves an animator to memory, reopens it under a second
 * manager and checks the dial after a run.
 */
#include "Animador/Componentes/Dial/UDialAnim.h"

#include "Animador/Componentes/Dial/UFormPropDial.h"
#include "Animador/Componentes/track/UFormPropAnimacionTrack.h"
#include "Animador/UAnimadorDisenable.h"
#include "Animador/UDisenador.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "Animador/UManejadorResultadosQt.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMAS.h"
#include "Formulas/UProcesos.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

/// A growing stock N and its inflow.
void Modelo(TProyectoMotores& P)
{
    // N starts at 1 and gains N/10 per time unit, so over the 10 units set in Condiciones it ends
    // near e, about 2.7. The run test relies on that to push N beyond a range of 0 to 2.
    auto* n = P.Elemento<TNivelDinamico>("N", "1");
    auto* entra = P.Flujo("ENTRA", "N/10", nullptr, n);
    P.Conectar(n, entra);
}

void Condiciones(TCondiciones& C)
{
    C.SetTiempoInicial(0);
    C.SetTiempoFinal(10);
    // Three steps of 0.25 make one recording interval of 0.75.
    C.SetPaso(0.25);
    C.SetPasoGrabacion(0.75);
    C.SetTiempoInicialGrabacion(0);
}

class UDialAnim : public ::testing::Test {
protected:
    void SetUp() override
    {
        Modelo(FProyecto);
        FForm = std::make_unique<TFormAnimadorDisenable>();
        FForm->resize(500, 400);
        FForm->SetDatos(&FProyecto.Datos);
        FForm->show();
        // A fatal failure in SetUp keeps the test body from running, so no test sends mouse events
        // to a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    }
    void TearDown() override
    {
        // The form goes first, while the project it points to still exists; the calls still
        // pending are then attended to, so they do not spill into the next test.
        FForm.reset();
        InvocadorPrincipal().AtenderPendientes();
    }
    /// Drawn with the tool bar's "Dial" over 20..220 x 20..120.
    TDialAnim* NuevoDial()
    {
        // The mouse events go to this layer, which covers the design, and not to the panel that
        // will own the new control.
        TMAS& capa = *FForm->Disenador().MAS();
        QAction* boton = FForm->Disenador().BarraHerram()->Boton(BtDial);
        EXPECT_TRUE(boton->isEnabled());
        boton->trigger();
        QTest::mousePress(&capa, Qt::LeftButton, {}, {20, 20});
        QTest::mouseMove(&capa, {120, 70});
        QTest::mouseRelease(&capa, Qt::LeftButton, {}, {220, 120});
        // The first control made on a new form gets the number 2, the next one 3, hence "Dial2"
        // here and "Tabla3" below.
        auto* d = FForm->Panel()->findChild<TDialAnim*>(QStringLiteral("Dial2"),
                                                        Qt::FindDirectChildrenOnly);
        // ASSERT_NE returns without a value and would not compile in a function that returns a
        // pointer, so each caller checks for null itself.
        EXPECT_NE(d, nullptr);
        return d;
    }

    TMensajesGrabados FMensajes;
    TProyectoMotores FProyecto;
    // Declared after FProyecto, whose data it points to, so that it would also be destroyed before
    // it.
    std::unique_ptr<TFormAnimadorDisenable> FForm;
};

} // namespace

TEST_F(UDialAnim, UnDialNuevoEsUnTacometroConSusDosDialogos)
{
    TDialAnim* d = NuevoDial();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->geometry(), QRect(20, 20, 200, 100));
    EXPECT_EQ(d->Style(), TStyle::dsGauge);
    EXPECT_EQ(d->DialSpread(), 180);
    // With a spread of 180 degrees the dial is a half circle, so its centre lies midway across the
    // 200 pixels and only 2 above the bottom of the 100.
    EXPECT_EQ(d->Center(), (TPunto{100, 98}));
    // Without a variable the name label holds just the sign; once bound to "n" it reads "n =".
    EXPECT_EQ(d->EtiquetaV()->text(), "=");
    EXPECT_EQ(d->Etiqueta()->text(), "0");
    ASSERT_EQ(d->NumItemMenu(), 2);
    EXPECT_EQ(d->NomItemMenu(0), "Prop. Control");
    // \xF3 is the Latin-1 byte for ó: menu names are single-byte text, while the window title
    // below is compared as Unicode.
    EXPECT_EQ(d->NomItemMenu(1), "Prop. Animaci\xF3n");

    TGuion guion({[](QDialog& dlg) {
        auto& f = dynamic_cast<TFormPropAnimacionTrack&>(dlg);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Propiedades (Animación) del Dial"));
        f.CBVariable->setCurrentText("N");
        f.EditValorMin->setText("-5");
        f.EditValorMax->setText("5");
        f.EditPasos->setText("10");
        f.BtnAceptar->click();
    }});
    d->EjecutarItemMenu(1);
    // Without this count the test could not tell a dialog that never opened from one that was
    // answered.
    EXPECT_EQ(guion.Hechos(), 1u);
    EXPECT_EQ(d->NomVariable(), "N");
    EXPECT_DOUBLE_EQ(d->MinValue(), -5);
    EXPECT_DOUBLE_EQ(d->MaxValue(), 5);
    EXPECT_EQ(d->Pasos(), 10);
}

TEST_F(UDialAnim, ElDialogoDeAspectoAplicaTodoYUnNombreTomadoMuestra1016SinCerrar)
{
    TDialAnim* d = NuevoDial();
    ASSERT_NE(d, nullptr);
    // The rectangle gives left, top, right and bottom, so this table measures 60 x 60.
    FForm->CrearControl(tcTabla, {300, 200, 360, 260}); // Tabla3
    TGuion guion({
        [this, d](QDialog& dlg) {
            auto& f = dynamic_cast<TFormPropDial&>(dlg);
            EXPECT_EQ(f.windowTitle(), "Propiedades del Dial");
            EXPECT_EQ(f.EditNombre->text(), "Dial2");
            EXPECT_EQ(f.CBEstilo->currentText(), "Tacometro");
            EXPECT_EQ(f.CBEstiloBorde->currentText(), "Alto Relieve");
            EXPECT_EQ(f.EditRadioRelativo->text(), "-75");
            EXPECT_EQ(f.ColorDial(), clBtnFace);
            EXPECT_EQ(f.ColorPuntero(), clRed);
            // Replacing the selector spares the test a modal colour picker; an empty optional
            // stands for a picker closed without a choice.
            f.SelectorColor = [](TColor) { return std::optional<TColor>(0x00FF00); };
            f.SBColorPuntero->click();
            f.SelectorColor = [](TColor) { return std::optional<TColor>(); }; // cancelled
            f.SBColorDial->click();
            f.CBEstiloBorde->setCurrentIndex(2);
            f.EditRadioRelativo->setText("-90");
            // The clash with "Tabla3" is found although the case differs.
            f.EditNombre->setText("tabla3"); // another control bears it
            f.BtnAceptar->click();
            // Refused with its word, the dialog open and the dial as it was.
            EXPECT_TRUE(f.isVisible());
            ASSERT_EQ(FMensajes.Textos.size(), 1);
            EXPECT_TRUE(FMensajes.Textos[0].contains("Nombre inv"))
                << FMensajes.Textos[0].toStdString();
            // Green was already chosen in the dialog, yet the dial keeps its red: nothing is
            // applied until the whole form is accepted.
            EXPECT_EQ(d->MarkerColor(), clRed);
            f.EditNombre->setText("Aguja");
            f.BtnAceptar->click();
        },
        [](QDialog& dlg) {
            auto& f = dynamic_cast<TFormPropDial&>(dlg);
            EXPECT_EQ(f.CBEstiloBorde->currentText(), "Bajo Relieve");
            // Leaving the radius with text that is no number puts the focus back; empty is 0.
            f.activateWindow();
            // hasFocus() is true only in the active window, so the focus checks below mean nothing
            // before this.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            f.EditRadioRelativo->setFocus();
            f.EditRadioRelativo->setText("x");
            f.EditNombre->setFocus();
            QApplication::processEvents();
            EXPECT_TRUE(f.EditRadioRelativo->hasFocus());
            f.EditRadioRelativo->setText("");
            f.EditNombre->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(f.EditRadioRelativo->text(), "0");
            EXPECT_TRUE(f.EditNombre->hasFocus());
            // Cancelling has to work even with an invalid radius in the box, and must leave the
            // dial at -90.
            f.EditRadioRelativo->setText("x");
            f.BtnCancelar->click();
        },
    });
    d->EjecutarItemMenu(0);
    EXPECT_EQ(FMensajes.Textos.size(), 1);
    EXPECT_EQ(d->objectName(), "Aguja");
    EXPECT_EQ(d->MarkerColor(), 0x00FF00u);
    EXPECT_EQ(d->DialColor(), clBtnFace);
    EXPECT_EQ(d->BorderStyle(), TBorderStyle::bsLowered);
    EXPECT_EQ(d->RelativeRadius(), -90);
    EXPECT_EQ(d->Style(), TStyle::dsGauge);
    d->EjecutarItemMenu(0);
    EXPECT_EQ(guion.Hechos(), 2u);
    EXPECT_EQ(d->RelativeRadius(), -90);
}

// Covers sizes with little or no room for a circle: side 11 leaves a radius of 3, while 8 and 0
// give a radius of 0, not a negative one.
TEST_F(UDialAnim, UnRegistroDeUnDialDiminutoSeCargaSinFallar)
{
    TDialAnim* d = NuevoDial();
    ASSERT_NE(d, nullptr);
    for (const int lado : {8, 11, 0}) {
        SCOPED_TRACE(lado);
        TDialAnimBase guardado;
        guardado.SetNombre("Dial9");
        guardado.SetLugar({0, 5, 5, lado, lado});
        TDatosEnMemoria s;
        ASSERT_TRUE(guardado.Guardar(s));
        // Writing leaves the position after the record, so it is rewound before reading.
        s.SetPosition(0);
        ASSERT_TRUE(d->Cargar(s));
        EXPECT_EQ(d->size(), QSize(lado, lado));
        EXPECT_EQ(d->Radius(), lado == 11 ? 3 : 0);
        // Rendering to a pixmap runs the paint code at this size without waiting for the screen.
        d->grab();
        // A dial of side 0 has no inner point to click.
        if (lado > 0)
            QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(lado / 2, lado / 2));
    }
}

TEST(UDialAnimCorrida, UnDialGuardadoYReabiertoSigueLaVariableEnLaCorrida)
{
    TMensajesGrabados mensajes;
    TProyectoMotores proyecto;
    Modelo(proyecto);
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    // Lives outside the block so that the bytes outlast the first manager, which is gone before
    // the second one loads them.
    std::vector<uint8_t> archivo;
    {
        TManejadorResultadosQt qt(area);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&proyecto.Datos);
        auto* f = dynamic_cast<TFormAnimadorDisenable*>(m.CrearFormAnimadorParaDisenar("", ""));
        ASSERT_NE(f, nullptr);
        Condiciones(f->Condiciones()->CondicionesSimulacion());
        auto* d = dynamic_cast<TDialAnim*>(f->CrearControl(tcDial, {10, 10, 200, 100}));
        ASSERT_NE(d, nullptr);
        // Lower case on purpose: the variable is N, and the label will show the name as it was
        // given here.
        d->SetNomVariable("n");
        d->AplicarRango(0, 2);
        d->SetPasos(20);
        TDatosEnMemoria s;
        ASSERT_TRUE(m.GuardarEnEspacio(s));
        archivo = s.Datos();
    }
    TManejadorResultadosQt qt(area);
    TManejadorResultados& m = qt.Manejador();
    m.SetDatos(&proyecto.Datos);
    TDatosEnMemoria s;
    LlenarCon(s, archivo);
    ASSERT_TRUE(m.CargarDesdeEspacio(s));
    auto* f = dynamic_cast<TFormAnimadorDisenable*>(m.Ventana(0));
    ASSERT_NE(f, nullptr);
    auto* d = f->Panel()->findChild<TDialAnim*>(QStringLiteral("Dial2"));
    ASSERT_NE(d, nullptr);
    // Edges 10, 10, 200, 100 come back as a width of 190 and a height of 90.
    EXPECT_EQ(d->geometry(), QRect(10, 10, 190, 90));
    EXPECT_EQ(d->Style(), TStyle::dsGauge);
    m.ActivarFormAnimador(f);
    m.Iniciar();
    EsperarEstado(*f->Animador().Motor(), esParado);
    // The motor may have stopped with calls to the main thread still pending; they are attended to
    // before the dial is read.
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_TRUE(mensajes.Textos.empty()) << mensajes.Textos.join("|").toStdString();
    EXPECT_EQ(d->DialSpread(), 180);
    // N grows past the stored range: the range follows it, the label shows the value itself,
    // with the table's digits, after the variable's name.
    const double n = d->MaxValue();
    EXPECT_GT(n, 2.0);
    EXPECT_EQ(d->Etiqueta()->text().toStdString(), FormatoGeneral7(n));
    EXPECT_EQ(d->EtiquetaV()->text(), "n =");
    // QRect::right() is left + width - 1, so the value may start at the name's last column but no
    // earlier.
    EXPECT_GE(d->Etiqueta()->x(), d->EtiquetaV()->geometry().right());
    // The range now ends at N itself, so the pointer stands on the last of the 20 steps.
    EXPECT_EQ(d->TDCDial::Position(), 20);
}
