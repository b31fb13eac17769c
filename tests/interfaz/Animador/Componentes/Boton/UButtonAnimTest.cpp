/*
 * Tests the animation button in a real, shown form over a small model. One test draws a button
 * with the mouse, changes it through its two property dialogs and reads the result back from the
 * button; the other creates one button per action and clicks them to step, start, change a value,
 * pause and stop a run. Both share a fixture that builds the model and the form and records the
 * messages shown. The dialogs are answered by a script that must exist before the menu items open
 * them.
 */
#include "Animador/Componentes/Boton/UButtonAnim.h"

#include "Animador/UAnimadorDisenable.h"
#include "Animador/UDisenador.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMAS.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

/// A parameter P feeding the stock N; a vector V of 5.
void Modelo(TProyectoMotores& Proyecto)
{
    auto* p = Proyecto.Elemento<TParametroDinamico>("P", "1");
    auto* n = Proyecto.Elemento<TNivelDinamico>("N", "0");
    // F has no source element and pours into N; its equation reads P, hence the connection from p.
    Proyecto.Conectar(p, Proyecto.Flujo("F", "P", nullptr, n));
    Proyecto.Elemento<TParametroDinamico>("V", "[1,2,3,4,5]", 5);
}

// GoogleTest builds a new fixture for each test, so controls, model and recorded messages start
// afresh.
class UButtonAnim : public ::testing::Test {
protected:
    void SetUp() override
    {
        Modelo(FProyecto);
        FForm = std::make_unique<TFormAnimadorDisenable>();
        FForm->resize(600, 400);
        TCondiciones& c = FForm->Condiciones()->CondicionesSimulacion();
        c.SetTiempoInicial(0);
        // A million steps of 1: a short run could end before the clicks that act on it while it
        // runs.
        c.SetTiempoFinal(1000000);
        c.SetPaso(1);
        c.SetPasoGrabacion(1);
        c.SetTiempoInicialGrabacion(0);
        FForm->SetDatos(&FProyecto.Datos);
        FForm->show();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    }
    void TearDown() override
    {
        // The run stops first, then the form goes while the project it points to still exists;
        // what was queued for the main thread is attended last, so that none of it is left for the
        // next test.
        FForm->Animador().PararAnimacion();
        FForm.reset();
        InvocadorPrincipal().AtenderPendientes();
    }
    TButtonAnim* NuevoBoton()
    {
        TMAS& capa = *FForm->Disenador().MAS();
        QAction* herramienta = FForm->Disenador().BarraHerram()->Boton(BtBoton);
        EXPECT_TRUE(herramienta->isEnabled());
        herramienta->trigger();
        // The drag from (20, 20) to (120, 50) gives the button its place and its size of 100 x 30.
        QTest::mousePress(&capa, Qt::LeftButton, {}, {20, 20});
        QTest::mouseMove(&capa, {60, 40});
        QTest::mouseRelease(&capa, Qt::LeftButton, {}, {120, 50});
        // Null when no direct child of the panel has that name; the caller must check.
        return FForm->Panel()->findChild<TButtonAnim*>(QStringLiteral("Boton2"),
                                                        Qt::FindDirectChildrenOnly);
    }

    TMensajesGrabados FMensajes;
    TProyectoMotores FProyecto;
    // Declared after FProyecto, and so destroyed before it, because it was given the address of
    // its data.
    std::unique_ptr<TFormAnimadorDisenable> FForm;
};

} // namespace

TEST_F(UButtonAnim, UnBotonNuevoIniciaLaSimulacionYSusDialogosLoCambian)
{
    TButtonAnim* b = NuevoBoton();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->geometry(), QRect(20, 20, 100, 30));
    EXPECT_EQ(b->text(), "Boton2");
    EXPECT_EQ(b->Accion(), abIniciar);

    TGuion guion({
        [](QDialog& d) {
            auto& f = dynamic_cast<TFormPropBoton&>(d);
            EXPECT_EQ(f.windowTitle(), "Propiedades del Botón");
            EXPECT_EQ(f.EditNombre->text(), "Boton2");
            EXPECT_EQ(f.EditTexto->text(), "Boton2");
            f.EditNombre->setText("Subir");
            f.EditTexto->setText("&Subir P");
            QFont negrita = f.Fuente();
            negrita.setBold(true);
            // Takes the place of the font picker: whatever font it is offered, it answers with the
            // bold copy.
            f.SelectorFuente = [negrita](const QFont&) { return std::optional<QFont>(negrita); };
            f.BtnFuente->click();
            f.BtnAceptar->click();
        },
        [this](QDialog& d) {
            auto& f = dynamic_cast<TFormPropAnimacionBoton&>(d);
            EXPECT_EQ(f.windowTitle(), "Propiedades del Botón (animación)");
            EXPECT_TRUE(f.RBAcciones[abIniciar]->isChecked());
            EXPECT_FALSE(f.CBVariable->isVisible());
            f.RBAcciones[abCambiarValor]->click();
            EXPECT_TRUE(f.CBVariable->isVisible());
            f.BtnAceptar->click(); // "Cambiar Valor" with no variable: stays open, and says why
            EXPECT_TRUE(f.isVisible());
            ASSERT_EQ(FMensajes.Textos.size(), 1);
            EXPECT_TRUE(FMensajes.Textos[0].startsWith(QString::fromUtf8("Valor no válido")));
            EXPECT_TRUE(FMensajes.Textos[0].endsWith("Variable"));
            // Emptied so that the next count of 1 refers to the next message alone.
            FMensajes.Textos.clear();
            // A flow is recomputed at every step: the dialog says so.
            f.CBVariable->setCurrentText("F");
            EXPECT_FALSE(f.LNota->isHidden());
            f.CBVariable->setCurrentText("P");
            EXPECT_TRUE(f.LNota->isHidden());
            // P is a single value, so there is no position to choose; V, with 5 values, enables
            // the box and limits it to 5.
            EXPECT_FALSE(f.SEPosVector->isEnabled());
            EXPECT_EQ(f.SEPosVector->Value(), 1);
            f.CBVariable->setCurrentText("V");
            EXPECT_TRUE(f.SEPosVector->isEnabled());
            EXPECT_EQ(f.SEPosVector->MaxValue(), 5);
            f.SEPosVector->SetValue(5);
            f.EditValor->setText("letras");
            f.BtnAceptar->click();
            EXPECT_TRUE(f.isVisible());
            ASSERT_EQ(FMensajes.Textos.size(), 1);
            EXPECT_TRUE(FMensajes.Textos[0].startsWith(QString::fromUtf8("Número inválido")));
            EXPECT_TRUE(FMensajes.Textos[0].endsWith("Valor"));
            FMensajes.Textos.clear();
            f.EditValor->setText("1.5e3");
            f.BtnAceptar->click();
        },
        [](QDialog& d) {
            auto& f = dynamic_cast<TFormPropAnimacionBoton&>(d);
            EXPECT_TRUE(f.RBAcciones[abCambiarValor]->isChecked());
            EXPECT_EQ(f.CBVariable->currentText(), "V");
            EXPECT_EQ(f.SEPosVector->Value(), 5);
            // The text 1.5e3 was kept as a number, so it comes back written as 1500.
            EXPECT_EQ(f.EditValor->text(), "1500");
            f.BtnCancelar->click();
        },
    });
    b->EjecutarItemMenu(0);
    b->EjecutarItemMenu(1);
    b->EjecutarItemMenu(1);
    // Without this count, a dialog that never opened would skip its checks unnoticed.
    EXPECT_EQ(guion.Hechos(), 3u);
    EXPECT_EQ(b->objectName(), "Subir");
    EXPECT_EQ(b->text(), "&Subir P");
    EXPECT_TRUE(b->font().bold());
    EXPECT_EQ(b->Accion(), abCambiarValor);
    EXPECT_EQ(b->NomVariable(), "V");
    // The dialog counts positions from 1 and the button from 0: the 5 chosen is kept as 4.
    EXPECT_EQ(b->PosVector(), 4);
    EXPECT_EQ(b->NuevoValor(), 1500);
}

TEST_F(UButtonAnim, LosBotonesManejanLaCorridaYCambianUnValorMientrasCorre)
{
    auto crear = [this](TAccionBoton Accion, int X) {
        // Each button is 60 wide and they start 70 apart, so none covers another and takes its
        // click.
        auto* b = dynamic_cast<TButtonAnim*>(FForm->CrearControl(tcBoton, {X, 10, X + 60, 40}));
        EXPECT_NE(b, nullptr);
        b->SetAccion(Accion);
        return b;
    };
    TButtonAnim* iniciar = crear(abIniciar, 10);
    TButtonAnim* pausar = crear(abPausar, 80);
    TButtonAnim* detener = crear(abDetener, 150);
    TButtonAnim* paso = crear(abPaso, 220);
    TButtonAnim* cambiar = crear(abCambiarValor, 290);
    cambiar->SetNomVariable("P");
    // P starts at 1, so a reading of 40 at the end shows that the click took effect.
    cambiar->SetNuevoValor(40);
    FForm->SetEnDiseno(false);
    TAnimador& a = FForm->Animador();
    TMotorTarvesino& m = *a.Motor();

    QTest::mouseClick(paso, Qt::LeftButton);
    EXPECT_TRUE(a.EstaPausado());
    // Read while paused, so that the increase checked below comes from the second click.
    const int32_t tras = m.ContadorIteraciones();
    QTest::mouseClick(paso, Qt::LeftButton);
    EXPECT_GT(m.ContadorIteraciones(), tras);
    QTest::mouseClick(iniciar, Qt::LeftButton);
    EXPECT_TRUE(a.EstaCorriendo());
    // While it runs, the value is queued and taken at a step boundary.
    QTest::mouseClick(cambiar, Qt::LeftButton);
    // Attends the main thread's queue for up to two seconds, so that the pause does not come with
    // the write still waiting.
    InvocadorPrincipal().EsperarAtendiendo([&m] { return m.EscriturasPendientes() == 0; }, 2000ms);
    QTest::mouseClick(pausar, Qt::LeftButton);
    EXPECT_TRUE(a.EstaPausado());
    // The value is read only once the engine has confirmed that it is parked; being reported as
    // paused is checked separately.
    ASSERT_TRUE(m.EsperarEstacionado());
    EXPECT_EQ(m.ValoresElementosCadena("P", 0), 40);
    QTest::mouseClick(detener, Qt::LeftButton);
    EXPECT_TRUE(a.EstaParado());
    EXPECT_TRUE(FMensajes.Textos.empty()) << FMensajes.Textos.join("|").toStdString();
}
