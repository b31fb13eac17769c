/*
 * Checks the program's About box on its own, without the main window: its texts, the ways to close
 * it, the scrolling credits and a picture that appears on a double click with keys held. The
 * fixture puts a recorder in the global help port for the length of a test, so a help request is
 * stored and compared instead of opening a window. Modal boxes block their caller, so a test
 * queues its action on a timer before opening one. The credits test instead calls the timer
 * handlers directly.
 */
#include "Principal/UAcercade.h"

#include "Comunes/UPuertoAyuda.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UVersiones.h"
#include "interfaz/Comunes/ApoyoDialogos.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TAyudaGrabadora : public IPuertoAyuda {
public:
    void MostrarAyuda(const std::filesystem::path& Archivo, int32_t Contexto) override
    {
        Pedidos.push_back({Archivo, Contexto});
    }
    std::vector<std::pair<std::filesystem::path, int32_t>> Pedidos;
};

/// The help recorded while a test runs, from the program's own help file: the fuzzy editor's
/// dialogs, used by earlier tests in the same run, leave another file current.
class UAcercade : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current file has to be read before it is replaced, because TearDown puts this value
        // back for later tests.
        FArchivoAnterior = ArchivoAyuda();
        FijarArchivoAyuda("AyudaTarvesino.chm");
        InstalarPuertoAyuda(&FAyuda);
    }
    void TearDown() override
    {
        // The port is given a pointer to a member of the fixture, so it is taken out before that
        // member is destroyed.
        InstalarPuertoAyuda(nullptr);
        FijarArchivoAyuda(FArchivoAnterior);
    }

    /// Runs the box modally; Accion runs once it is up.
    int Ejecutar(TFAcercade& Caja, std::function<void()> Accion)
    {
        // exec() blocks, so the action is queued first and runs inside the box's own event loop.
        // If the window never becomes active the action is skipped and the timer below ends the
        // box.
        QTimer::singleShot(0, [&Caja, Accion] {
            Caja.activateWindow();
            if (QTest::qWaitForWindowActive(&Caja))
                Accion();
        });
        // -1 is neither Accepted (1) nor Rejected (0), so a timeout fails the comparison of
        // results. With the box as context, the timer dies with it and cannot reach a later case.
        QTimer::singleShot(5000, &Caja, [&Caja] { Caja.done(-1); }); // a failure must not hang
        return Caja.exec();
    }

    TAyudaGrabadora FAyuda;
    std::filesystem::path FArchivoAnterior;
};

QLabel* Etiqueta(const QWidget& W, const char* Nombre)
{
    return W.findChild<QLabel*>(QString::fromLatin1(Nombre));
}

} // namespace

TEST_F(UAcercade, MuestraLaVersion)
{
    TFAcercade caja;
    EXPECT_EQ(caja.windowTitle(), QStringLiteral("Acerca de..."));
    EXPECT_EQ(Etiqueta(caja, "LabelNombre")->text(), QStringLiteral("Tarvesino"));
    EXPECT_EQ(Etiqueta(caja, "LabelTipoVersion")->text(), QStringLiteral("Beta"));
    EXPECT_EQ(Etiqueta(caja, "LabelVersionNum")->text(),
              QStringLiteral("Versión ") + DeWin1252(Version().VersionNumeroMMRB()));
    EXPECT_EQ(Etiqueta(caja, "LabelFecha")->text(), DeWin1252(Version().FechaLarga()));
    EXPECT_EQ(caja.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(caja.findChild<QPushButton*>(QStringLiteral("BCerrar"))->isDefault());
    // The box is never shown in this test, so isVisible() would be false for any child;
    // isVisibleTo() tells whether the label itself is hidden.
    EXPECT_FALSE(Etiqueta(caja, "Image2")->isVisibleTo(&caja));
    EXPECT_EQ(caja.findChild<QPushButton*>(QStringLiteral("BTeeChart")), nullptr);
}

TEST_F(UAcercade, FormasDeCerrar)
{
    struct Caso {
        const char* Nombre;
        std::function<void(TFAcercade&)> Accion;
        int Resultado;
        bool Ayuda;
    };
    const Caso casos[] = {
        {"Cerrar", [](TFAcercade& c) { c.findChild<QPushButton*>("BCerrar")->click(); },
         QDialog::Accepted, false},
        {"Enter con el foco en Más",
         [](TFAcercade& c) {
             auto* mas = c.findChild<QPushButton*>("BMas");
             // An auto-default button with the focus would take Return as its own click and ask
             // for help. This case expects no request, so the key must reach the default button,
             // BCerrar.
             mas->setFocus();
             QTest::keyClick(mas, Qt::Key_Return);
         },
         QDialog::Accepted, false},
        {"Esc", [](TFAcercade& c) { QTest::keyClick(&c, Qt::Key_Escape); }, QDialog::Rejected,
         false},
        {"Más", [](TFAcercade& c) { c.findChild<QPushButton*>("BMas")->click(); },
         QDialog::Accepted, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        FAyuda.Pedidos.clear();
        TFAcercade caja;
        EXPECT_EQ(Ejecutar(caja, [&] { c.Accion(caja); }), c.Resultado);
        const std::vector<std::pair<std::filesystem::path, int32_t>> ayuda = {
            {"AyudaTarvesino.chm", 1103}};
        // Comparing the whole list also catches a repeated request, not just a missing one.
        EXPECT_EQ(FAyuda.Pedidos, c.Ayuda ? ayuda : decltype(ayuda){});
    }
}

TEST_F(UAcercade, LosCreditosSubenYVuelvenAEntrar)
{
    TFAcercade caja;
    auto* timer1 = caja.findChild<QTimer*>(QStringLiteral("Timer1"));
    auto* timer2 = caja.findChild<QTimer*>(QStringLiteral("Timer2"));
    EXPECT_FALSE(timer1->isActive());
    EXPECT_EQ(timer1->interval(), 100);
    EXPECT_TRUE(timer2->isActive());
    EXPECT_EQ(timer2->interval(), 1500);
    // No event loop runs here, so the real timers cannot fire in between and the positions below
    // are exact.
    caja.Timer2Timer();
    EXPECT_TRUE(timer1->isActive());
    EXPECT_FALSE(timer2->isActive());

    QLabel* creditos = Etiqueta(caja, "lblCreditos");
    const auto* panel = caja.findChild<QFrame*>(QStringLiteral("PanelCreditos"));
    ASSERT_GT(creditos->height(), panel->height()) << "more credits than the panel shows";
    const int y0 = creditos->y();
    caja.Timer1Timer();
    caja.Timer1Timer();
    EXPECT_EQ(creditos->y(), y0 - 2);
    // Up to the last step on which its bottom is still at or below the panel's top.
    while (creditos->y() + creditos->height() > 0)
        caja.Timer1Timer();
    caja.Timer1Timer();
    // The loop stops with the label's bottom at 0. The next step brings it in from below with one
    // row showing: in a panel 150 high, y becomes 149.
    EXPECT_EQ(creditos->y(), panel->height() - 1);
}

TEST_F(UAcercade, LaImagenOculta)
{
    TFAcercade caja;
    caja.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caja));
    QWidget* zona = caja.findChild<QWidget*>(QStringLiteral("Label5"));
    QLabel* imagen = Etiqueta(caja, "Image2");
    struct Caso {
        const char* Nombre;
        Qt::KeyboardModifiers Teclas;
        bool Muestra;
    };
    const Caso casos[] = {
        {"Mayúsculas y Control", Qt::ShiftModifier | Qt::ControlModifier, true},
        {"solo Control", Qt::ControlModifier, false},
        {"sin teclas", Qt::NoModifier, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        bool vista = false;
        QSize tamano;
        // Queued before the double click, which may block in a modal dialog. When none opens,
        // processEvents() below runs it while the locals it captures still exist.
        QTimer::singleShot(0, [&] {
            QWidget* dialogo = QApplication::activeModalWidget();
            if (!dialogo || dialogo->objectName() != QStringLiteral("FImagenOculta"))
                return;
            // The label itself must have moved into the dialog; a copy of the picture would not
            // pass.
            vista = imagen->isVisible() && imagen->window() == dialogo;
            tamano = dialogo->size();
            QTest::mouseClick(imagen, Qt::LeftButton); // closes it
        });
        // A double click: press and release, then the double click itself.
        QTest::mousePress(zona, Qt::LeftButton, c.Teclas);
        QTest::mouseRelease(zona, Qt::LeftButton, c.Teclas);
        QTest::mouseDClick(zona, Qt::LeftButton, c.Teclas);
        QApplication::processEvents();
        EXPECT_EQ(vista, c.Muestra);
        if (c.Muestra) {
            EXPECT_EQ(tamano, imagen->pixmap().size()) << "at its natural size";
        }
        // The next case uses the same label pointer, so the label must be back in the box and
        // hidden.
        EXPECT_EQ(imagen->parentWidget(), &caja) << "the picture comes back";
        EXPECT_FALSE(imagen->isVisibleTo(&caja));
    }
}

TEST_F(UAcercade, NadaSeCortaConLetraMayor)
{
    // The credits are taller than their panel: they scroll through it.
    EsperarCortados<TFAcercade>({QStringLiteral("lblCreditos (fuera)")});
}
