/*
 * Checks how a base dialog closes on Esc and how it grows to fit a caption that is too long. The
 * first test runs a real modal loop for each kind of control, with queued timers acting as the
 * user, while a counting message port shows whether the spin edit complained. The second builds a
 * dialog of fixed pixels, lets AjustarAlTexto scale it and recomputes the expected geometry from
 * the width its label needs.
 */
#include "Principal/UFormBaseCerrar.h"

#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UPuertoMensajes.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class TPuertoContador : public IPuertoMensajes {
public:
    int MostrarMensaje(const std::string&, bool) override { return ++Mensajes; }
    void PedirTerminar() override {}
    int Mensajes = 0;
};

}  // namespace

TEST(UFormBaseCerrar, EscCierraConCancelar)
{
    TPuertoContador puerto;
    // The port is a local installed by address, so the test takes it out again at its end, before
    // the object goes.
    InstalarPuertoMensajes(&puerto);
    // Esc pressed in each kind of control; the spin edit holds a text it would refuse.
    for (const char* foco : {"texto", "memo", "spin"}) {
        SCOPED_TRACE(foco);
        TFormBaseCerrar dialogo;
        auto* columna = new QVBoxLayout(&dialogo);
        auto* texto = new QLineEdit(&dialogo);
        texto->setObjectName(QStringLiteral("texto"));
        auto* memo = new QPlainTextEdit(&dialogo);
        memo->setObjectName(QStringLiteral("memo"));
        auto* spin = new TTRVSpinEdit(&dialogo);
        spin->setObjectName(QStringLiteral("spin"));
        spin->findChild<QLineEdit*>(QStringLiteral("FEdit"))->setText(QStringLiteral("1e"));
        for (QWidget* w : std::initializer_list<QWidget*>{texto, memo, spin})
            columna->addWidget(w);
        QWidget* enfocar = dialogo.findChild<QWidget*>(QString::fromLatin1(foco));
        bool enfocado = false;
        // exec() blocks, so the key press is queued beforehand and runs once the dialog's own
        // event loop turns.
        QTimer::singleShot(0, [&] {
            dialogo.activateWindow();
            if (!QTest::qWaitForWindowActive(&dialogo))
                return;
            enfocar->setFocus(Qt::OtherFocusReason);
            enfocado = enfocar->hasFocus();
            if (enfocado)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // Accepting gives a result other than Rejected, so a lost Esc fails the next check. With
        // the dialog as context, the timer dies with it and cannot fire in the next round.
        QTimer::singleShot(5000, &dialogo, &QDialog::accept);  // a failure must not hang
        EXPECT_EQ(dialogo.exec(), QDialog::Rejected);
        EXPECT_TRUE(enfocado);
    }
    EXPECT_EQ(puerto.Mensajes, 0) << "closing is not leaving the spin edit";
    InstalarPuertoMensajes(nullptr);
}

namespace {

/// A dialog laid out in fixed pixels: a label too narrow for its caption above a spin edit and
/// a group holding a button, as the program's dialogs are built.
class TDialogoFijo : public TFormBaseCerrar {
public:
    explicit TDialogoFijo(const QString& Texto)
    {
        setFixedSize(200, 120);
        Etiqueta = new QLabel(Texto, this);
        Etiqueta->setGeometry(8, 8, 60, 16);
        Spin = new TTRVSpinEdit(this);
        Spin->setGeometry(68, 8, 80, 20);
        Grupo = new QGroupBox(QStringLiteral("G"), this);
        Grupo->setGeometry(8, 40, 184, 72);
        Boton = new QPushButton(QStringLiteral("&Aceptar"), Grupo);
        Boton->setGeometry(8, 20, 168, 44);
        // Comes last because the label, spin edit, group and button must already be in place to be
        // scaled.
        AjustarAlTexto();
    }
    QLabel* Etiqueta;
    TTRVSpinEdit* Spin;
    QGroupBox* Grupo;
    QPushButton* Boton;
};

} // namespace

TEST(UFormBaseCerrar, AjustarAlTextoAgrandaTodoPorIgual)
{
    // A caption that fits changes nothing.
    const TDialogoFijo cabe(QStringLiteral("a"));
    EXPECT_EQ(cabe.size(), QSize(200, 120));
    EXPECT_EQ(cabe.Spin->geometry(), QRect(68, 8, 80, 20));

    const QString largo = QStringLiteral("Un texto mucho más largo");
    TDialogoFijo f(largo);
    f.show();
    const int necesario = f.Etiqueta->sizeHint().width();
    ASSERT_GT(necesario, 60);
    // One pixel of slack over the 60 pixel label: if the caption needs 99, k is 100/60 and the
    // width of 200 becomes 333.
    const double k = (necesario + 1) / 60.0;
    auto escalado = [k](int Valor) { return static_cast<int>(std::lrint(Valor * k)); };
    EXPECT_GE(f.Etiqueta->width(), necesario) << "the caption fits";
    EXPECT_LE(f.Etiqueta->width(), necesario + 2);
    EXPECT_EQ(f.width(), escalado(200));
    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "still of fixed size";
    // QRect::right() is x + width - 1, hence the added 1.
    EXPECT_EQ(f.Spin->x(), f.Etiqueta->geometry().right() + 1) << "neighbours still touch";
    // Edges are rounded, not widths, so that neighbours keep touching. With k = 100/60 the edges
    // 68 and 148 become 113 and 247, a width of 134, whereas 80 scaled by itself would give 133.
    EXPECT_EQ(f.Spin->width(), escalado(148) - escalado(68));
    EXPECT_EQ(f.Boton->x(), escalado(8)) << "inside a group too";
    EXPECT_EQ(f.Boton->width(), escalado(176) - escalado(8));
    // The spin edit lays out its own parts for its new size.
    const auto* caja = f.Spin->findChild<QLineEdit*>(QStringLiteral("FEdit"));
    EXPECT_EQ(caja->width(), f.Spin->width() - 19);
}
