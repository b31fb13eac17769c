/*
 * Tests a numeric spin edit the way a user works it, with key presses, arrow clicks and focus
 * changes in a shown window. The fixture installs a recording message port, builds the window with
 * the spin edit and a second box, and counts the update and exit events through callbacks. The
 * tests then compare four things that can change apart from one another: the typed text, the
 * accepted value, the error boxes and the two counters. Keys and focus need an active window, so
 * SetUp waits for that before a test begins.
 */
#include "Comunes/TRVSpinEdit.h"

#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UTextoQt.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

/// Records the error boxes; with a real window set, each box is also a modal dialog that takes
/// the focus as a message window does, closed again at once.
class TPuertoGrabador : public IPuertoMensajes {
public:
    // Records the box first, then, with ConVentana set, blocks in a nested event loop until the
    // timer accepts the dialog. The spin edit thus sees its focus go and return while it is still
    // inside its own error call.
    int MostrarMensaje(const std::string& Texto, bool EsError) override
    {
        Textos.push_back(DeWin1252(Texto));
        EXPECT_TRUE(EsError);
        if (ConVentana) {
            QDialog caja;
            caja.setObjectName(QStringLiteral("Caja"));
            // The timer has to be armed before exec, which doesn't return until the dialog closes.
            // The 50 ms leave time for the focus to move; by then it should be nowhere or in a
            // window other than FVentanaDueña.
            QTimer::singleShot(50, &caja, [&caja, this] {
                FocoEnCaja = QApplication::focusWidget() == nullptr ||
                             QApplication::focusWidget()->window() != FVentanaDueña;
                caja.accept();
            });
            caja.exec();
        }
        return 1;
    }
    void PedirTerminar() override {}

    QStringList Textos;
    bool ConVentana = false;
    bool FocoEnCaja = false;
    QWidget* FVentanaDueña = nullptr;
};

/// A window with the spin edit (limits 0 to 10, value 5) and another box to leave it for.
class TRVSpinEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the spin edit exists, so that a box raised during the set-up is
        // recorded too.
        InstalarPuertoMensajes(&FPuerto);
        auto* columna = new QVBoxLayout(&FVentana);
        FSpin = new TTRVSpinEdit(&FVentana);
        FSpin->setObjectName(QStringLiteral("SEPrueba"));
        FOtro = new QLineEdit(&FVentana);
        columna->addWidget(FSpin);
        columna->addWidget(FOtro);
        FSpin->SetMaxValue(10);
        FSpin->SetMaxEnabled(true);
        // The minimum is enabled without being set, so the default applies; LimitesDesdeElControl
        // reads it as 0.
        FSpin->SetMinEnabled(true);
        FSpin->SetValue(5);
        // The callbacks just count, so a test can tell a missing event from a doubled one.
        FSpin->SetOnUpdate([this](TTRVSpinEdit&) { ++FActualizaciones; });
        FSpin->SetOnExit([this](TTRVSpinEdit&) { ++FSalidas; });
        FPuerto.FVentanaDueña = &FVentana;
        FVentana.show();
        FVentana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FVentana));
        // The focus is given to the compound control but must land in its inner edit, where the
        // keys are sent.
        FSpin->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(Edit()->hasFocus());
    }
    // The port is a member of the fixture and dies with it, so it is taken out of use first.
    void TearDown() override { InstalarPuertoMensajes(nullptr); }

    // The inner parts are reached by object name; renaming them in the control breaks these
    // helpers.
    QLineEdit* Edit() const { return FSpin->findChild<QLineEdit*>(QStringLiteral("FEdit")); }
    QToolButton* Boton(const char* Nombre) const
    {
        return FSpin->findChild<QToolButton*>(QString::fromLatin1(Nombre));
    }
    // Replaces the whole text by typing over the selection. An empty Texto sends no keys and would
    // leave the old text, so Delete clears the selection instead.
    void Escribir(const QString& Texto)
    {
        Edit()->selectAll();
        QTest::keyClicks(Edit(), Texto);
        if (Texto.isEmpty())
            QTest::keyClick(Edit(), Qt::Key_Delete);
    }

    TPuertoGrabador FPuerto;
    QWidget FVentana;
    TTRVSpinEdit* FSpin = nullptr;
    QLineEdit* FOtro = nullptr;
    int FActualizaciones = 0;
    int FSalidas = 0;
};

const QString kInvalido = QString::fromUtf8("Número inválido");
const QString kFueraDeRango = QString::fromUtf8("Número fuera de rango");

}  // namespace

TEST_F(TRVSpinEdit, Creacion)
{
    TTRVSpinEdit nuevo;
    EXPECT_EQ(nuevo.GetText(), QStringLiteral("0"));
    EXPECT_EQ(nuevo.Increment(), 1.0);
    nuevo.show();
    nuevo.resize(100, 30);
    // At 100 by 30 with a margin of 2 on each side, the inner place is 96 by 26. The arrows take
    // 15 of the width and the edit the other 81, so the arrows start at 2 + 81 = 83.
    EXPECT_EQ(nuevo.findChild<QLineEdit*>(QStringLiteral("FEdit"))->geometry(),
              QRect(2, 2, 81, 26));
    EXPECT_EQ(nuevo.findChild<QWidget*>(QStringLiteral("FSpin"))->geometry(),
              QRect(83, 2, 15, 26));
    EXPECT_EQ(FSpin->GetText(), QStringLiteral("5"));
}

TEST_F(TRVSpinEdit, EnterFueraDeRangoConservaElValor)
{
    Escribir(QStringLiteral("12"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(FPuerto.Textos, QStringList{kFueraDeRango});
    EXPECT_EQ(FSpin->Value(), 5.0);
    EXPECT_EQ(FSpin->GetText(), QStringLiteral("12")) << "the typed text stays";
    EXPECT_EQ(FActualizaciones, 1) << "a refused text is an update all the same";

    // The Enter that closed the box is released in the edit: no second box, no update.
    QTest::keyRelease(Edit(), Qt::Key_Return);
    // Counts stay at one box and one update: a release without its press must not validate again.
    EXPECT_EQ(FPuerto.Textos.size(), 1);
    EXPECT_EQ(FActualizaciones, 1);
    // A further Enter shows it again.
    QTest::keyClick(Edit(), Qt::Key_Enter);
    EXPECT_EQ(FPuerto.Textos.size(), 2);
    EXPECT_EQ(FActualizaciones, 2);

    // Accepted: the value and one update; the text is left as typed.
    Escribir(QStringLiteral("7.0"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(FSpin->Value(), 7.0);
    EXPECT_EQ(FActualizaciones, 3);
    EXPECT_EQ(FSpin->GetText(), QStringLiteral("7.0"));
    // The box was closed some other way, then a good Enter: a bad one still shows its box.
    Escribir(QStringLiteral("-1"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    // Two boxes came from 12, above the maximum of 10, and the third from -1, below the minimum of
    // 0.
    EXPECT_EQ(FPuerto.Textos, (QStringList{kFueraDeRango, kFueraDeRango, kFueraDeRango}));
}

TEST_F(TRVSpinEdit, FlechasSobreTextoInvalidoNoDanPaso)
{
    // An exponent without digits is the start of a number but not a number, so there is nothing to
    // step from.
    Escribir(QStringLiteral("1e"));
    QTest::keyClick(Edit(), Qt::Key_Up);
    EXPECT_EQ(FPuerto.Textos, QStringList{kInvalido});
    Boton("FSpinAbajo")->click();
    EXPECT_EQ(FPuerto.Textos, (QStringList{kInvalido, kInvalido}));
    EXPECT_EQ(FSpin->Value(), 5.0);
    EXPECT_EQ(FSpin->GetText(), QStringLiteral("1e"));
    EXPECT_EQ(FActualizaciones, 0);
    // The answer is true for a text that has just been reported, with a third box, so true doesn't
    // mean that the text is valid.
    EXPECT_TRUE(FSpin->ValidateText());
    EXPECT_EQ(FPuerto.Textos.size(), 3);
}

TEST_F(TRVSpinEdit, PasosConFlechas)
{
    FSpin->SetIncrement(0.5);
    FSpin->SetValue(1);
    QTest::keyClick(Edit(), Qt::Key_Up);
    QTest::keyClick(Edit(), Qt::Key_Up);
    // From 1, two steps of 0.5 give 2, written without decimals.
    EXPECT_EQ(FSpin->GetText(), QStringLiteral("2"));
    EXPECT_EQ(FActualizaciones, 2);

    FSpin->SetIncrement(4);
    Boton("FSpinArriba")->click();  // 6
    Boton("FSpinArriba")->click();  // 10, the limit
    EXPECT_EQ(FSpin->GetText(), QStringLiteral("10"));
    QTest::keyClick(Edit(), Qt::Key_Down);
    EXPECT_EQ(FSpin->Value(), 6.0);
    Escribir(QStringLiteral("0.25"));
    QTest::keyClick(Edit(), Qt::Key_Down);
    // 0.25 - 4 = -3.75, which is raised to the minimum of 0. The step starts from the typed text
    // and not from the last value, 6, which would give 2.
    EXPECT_EQ(FSpin->GetText(), QStringLiteral("0")) << "the typed number is stepped, clamped";
    // Two steps of 0.5, two clicks up and two keys down: one update for each step, the clamped one
    // included.
    EXPECT_EQ(FActualizaciones, 6);
    EXPECT_TRUE(FPuerto.Textos.isEmpty());
    EXPECT_TRUE(Edit()->hasFocus()) << "the arrows leave the typing in the box";
}

TEST_F(TRVSpinEdit, SalirValidaYNormaliza)
{
    // The leading space and the last zero are both accepted; leaving rewrites the text from the
    // value, whereas Enter leaves it as typed.
    Escribir(QStringLiteral(" 3.50"));
    FOtro->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(FSpin->GetText(), QStringLiteral("3.5"));
    EXPECT_EQ(FSpin->Value(), 3.5);
    EXPECT_EQ(FActualizaciones, 1);
    EXPECT_EQ(FSalidas, 1);

    FSpin->setFocus(Qt::MouseFocusReason);
    Escribir(QString());
    FOtro->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(FPuerto.Textos, QStringList{kInvalido});
    EXPECT_EQ(FSpin->Value(), 3.5);
    // Unlike a refused Enter, leaving with a bad text raises no update, so the count stays at 1.
    EXPECT_EQ(FActualizaciones, 1);
    EXPECT_EQ(FSalidas, 2) << "the exit event follows every leaving";
}

TEST_F(TRVSpinEdit, ElCambioDeFocoDeLaCajaDeErrorNoEsSalir)
{
    // Real dialogs from here on, so the box truly takes the focus out of the edit.
    FPuerto.ConVentana = true;
    Escribir(QStringLiteral("11"));
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_TRUE(FPuerto.FocoEnCaja) << "the box did take the focus";
    EXPECT_EQ(FPuerto.Textos, QStringList{kFueraDeRango});
    EXPECT_EQ(FSalidas, 0);
    // The closed dialog may leave no window active, and the focus check needs this one active
    // again.
    FVentana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FVentana));
    ASSERT_TRUE(Edit()->hasFocus()) << "the focus came back to the box";

    // Leaving with a bad text: one box, not a second one for the focus the box took.
    Escribir(QStringLiteral("x"));
    FOtro->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(FPuerto.Textos, (QStringList{kFueraDeRango, kInvalido}));
    // One exit for the move to the other box; the focus taken by the error dialog adds none.
    EXPECT_EQ(FSalidas, 1);
}

TEST_F(TRVSpinEdit, LimitesDesdeElControl)
{
    FSpin->SetMaxEnabled(false);
    // 50 goes in because the maximum of 10 is kept but switched off; enabling it again brings the
    // value down to 10 at once.
    FSpin->SetValue(50);
    EXPECT_EQ(FSpin->GetText(), QStringLiteral("50"));
    FSpin->SetMaxEnabled(true);
    EXPECT_EQ(FSpin->Value(), 10.0);
    EXPECT_EQ(FSpin->GetText(), QStringLiteral("10"));
    // A maximum of -5 would lie below the minimum of 0, so it is refused and 10 stays; likewise a
    // minimum of 20 above that maximum.
    FSpin->SetMaxValue(-5);
    EXPECT_EQ(FSpin->MaxValue(), 10.0);
    FSpin->SetMinValue(20);
    EXPECT_EQ(FSpin->MinValue(), 0.0);
    // 4 is a valid maximum, and the present 10 is lowered to it.
    FSpin->SetMaxValue(4);
    EXPECT_EQ(FSpin->GetText(), QStringLiteral("4"));
    EXPECT_EQ(FActualizaciones, 0) << "setting from code raises nothing";
    EXPECT_TRUE(FPuerto.Textos.isEmpty());
}

TEST_F(TRVSpinEdit, CerrarLaVentanaNoEsSalir)
{
    QDialog dialogo;
    auto* spin = new TTRVSpinEdit(&dialogo);
    dialogo.show();
    dialogo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    spin->setFocus(Qt::OtherFocusReason);
    // The bad text would raise a box if closing the dialog counted as leaving the edit. The
    // fixture's own spin edit also loses the focus here, but its 5 is valid and adds no box.
    spin->findChild<QLineEdit*>(QStringLiteral("FEdit"))->setText(QStringLiteral("mal"));
    dialogo.reject();
    EXPECT_TRUE(FPuerto.Textos.isEmpty());
}
