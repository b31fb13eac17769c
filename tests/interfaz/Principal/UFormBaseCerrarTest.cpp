#include "Principal/UFormBaseCerrar.h"

#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UPuertoMensajes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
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
        QTimer::singleShot(0, [&] {
            dialogo.activateWindow();
            if (!QTest::qWaitForWindowActive(&dialogo))
                return;
            enfocar->setFocus(Qt::OtherFocusReason);
            enfocado = enfocar->hasFocus();
            if (enfocado)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QTimer::singleShot(5000, &dialogo, &QDialog::accept);  // a failure must not hang
        EXPECT_EQ(dialogo.exec(), QDialog::Rejected);
        EXPECT_TRUE(enfocado);
    }
    EXPECT_EQ(puerto.Mensajes, 0) << "closing is not leaving the spin edit";
    InstalarPuertoMensajes(nullptr);
}
