#include "Comunes/UTraduccionesQt.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(UTraduccionesQt, LosDialogosDeQtHablanElIdiomaElegido)
{
    struct Caso {
        bool Espanol;
        const char* Cancelar;  // a standard button
        const char* BuscarEn;  // a file dialog's caption
    };
    const Caso casos[] = {
        {true, "Cancelar", "Ver en:"},
        {false, "Cancel", "Look in:"},
        {true, "Cancelar", "Ver en:"},  // back again: the English one was taken out
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Espanol ? "español" : "inglés");
        ASSERT_TRUE(CargarTraduccionesQt(c.Espanol));
        QDialogButtonBox botones(QDialogButtonBox::Cancel);
        EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.Cancelar));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"),
                  QString::fromUtf8(c.BuscarEn));
    }
    // The other tests read Qt's own English.
    ASSERT_TRUE(CargarTraduccionesQt(false));
}
