/*
 * Runs Preguntar against its real modal box and checks that only an affirmative answer gives true.
 * Since the call blocks, TGuion has to be set up first with the step that reads the box and
 * answers it. The assertions run once the call has returned, and Hechos confirms that the step ran
 * once.
 */
#include "Comunes/UPuertoMensajesQt.h"

#include "ApoyoDialogos.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(UPuertoMensajesQt, PreguntarSoloEsSiConSi)
{
    struct Caso {
        const char* Nombre;
        TIdiomas Idioma;
        std::function<void(QMessageBox&)> Responder;
        bool Respuesta;
        const char* Si;
    };
    // The last case answers with Return, which shows that Yes is the default button; Escape must
    // count as a refusal, like No and Cancel.
    const Caso casos[] = {
        {"Sí", TIdiomas::IEspanol, [](QMessageBox& c) { c.button(QMessageBox::Yes)->click(); },
         true, "&Sí"},
        {"No", TIdiomas::IEspanol, [](QMessageBox& c) { c.button(QMessageBox::No)->click(); },
         false, "&Sí"},
        {"Cancelar", TIdiomas::IEspanol,
         [](QMessageBox& c) { c.button(QMessageBox::Cancel)->click(); }, false, "&Sí"},
        {"Esc", TIdiomas::IEspanol, [](QMessageBox& c) { QTest::keyClick(&c, Qt::Key_Escape); },
         false, "&Sí"},
        {"Enter, en inglés", TIdiomas::IIngles,
         [](QMessageBox& c) { QTest::keyClick(&c, Qt::Key_Return); }, true, "&Yes"},
    };
    TPuertoMensajesQt puerto;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        ControlIdiomas().SetIdiomaActual(c.Idioma);
        QString texto;
        QString si;
        TGuion guion({[&](QDialog& d) {
            auto* caja = qobject_cast<QMessageBox*>(&d);
            ASSERT_NE(caja, nullptr);
            texto = caja->text();
            si = caja->button(QMessageBox::Yes)->text();
            c.Responder(*caja);
        }});
        EXPECT_EQ(puerto.Preguntar("Una\rDos\r\nTr\xE9s"), c.Respuesta);
        EXPECT_EQ(guion.Hechos(), 1u);
        EXPECT_EQ(texto, QString::fromUtf8("Una\nDos\nTrés")) << "lines broken as the texts mean";
        EXPECT_EQ(si, QString::fromUtf8(c.Si));
    }
    // The language is global, and the last case leaves it in English.
    ControlIdiomas().SetIdiomaActual(TIdiomas::IEspanol);
}
