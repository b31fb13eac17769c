/*
 * Checks the dialog that protects a model: how it shows a stored TProteccion, when its accept
 * button lets it close, and how its check boxes depend on each other. A record goes in through
 * MostrarProteccion, the controls are worked as a user would, and the outcome is read from the
 * visible state, the recorded messages or Proteccion(). Typing goes through Teclear, because the
 * dialog treats an untouched first field differently from one that has been typed in.
 */
#include "Comunes/UFormProteger.h"

#include "ApoyoDialogos.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <tuple>

namespace {

const char* const kNoCoinciden = "Contraseñas no coinciden";
const char* const kNoProtege = "Valor no válido\r\nEsta contraseña no protegería el modelo";

/// Replaces the text of Edit as the user does: select all and type (nothing clears it).
void Teclear(QLineEdit& Edit, const QString& Texto)
{
    // With everything selected, insert replaces the old text; an empty Texto has nothing to
    // insert, so a Backspace deletes the selection instead.
    Edit.selectAll();
    if (Texto.isEmpty())
        QTest::keyClick(&Edit, Qt::Key_Backspace);
    else
        Edit.insert(Texto);
}

} // namespace

TEST(UFormProteger, LosControles)
{
    TFormProteger f;
    TProteccion p;
    p.PassWord = CodificarContrasena("abc");
    f.MostrarProteccion(p);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Proteger el modelo"));
    EXPECT_EQ(f.size(), QSize(295, 258));
    for (const char* nombre : {"Edit1", "Edit2"}) {
        SCOPED_TRACE(nombre);
        auto* edit = Hijo<QLineEdit>(f, nombre);
        EXPECT_EQ(edit->maxLength(), 8);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->setText(QString::fromUtf8("ñ")); // shown as "*", whatever the style's own mask
        EXPECT_EQ(edit->displayText(), QStringLiteral("*"));
    }
    // The loop overwrote both fields, so the record is shown again. Its password has three
    // characters, yet eight stars are expected: the mask gives away neither the text nor its
    // length.
    f.MostrarProteccion(p);
    EXPECT_EQ(Hijo<QLineEdit>(f, "Edit1")->displayText(), QStringLiteral("********"))
        << "never the stored password";
    EXPECT_TRUE(Hijo<QLineEdit>(f, "Edit2")->text().isEmpty());
    const std::pair<const char*, const char*> textos[] = {
        {"Label2", "Entre la Contraseña"},
        {"Label3", "Confirmar Contraseña"},
        {"Label1", "ventanas de presentacion de resultados"},
    };
    for (const auto& [nombre, texto] : textos)
        EXPECT_EQ(Hijo<QLabel>(f, nombre)->text(), QString::fromUtf8(texto)) << nombre;
    EXPECT_EQ(Hijo<QCheckBox>(f, "CB1")->text(), QStringLiteral("NO Permitir ver modelo"));
    EXPECT_EQ(Hijo<QCheckBox>(f, "CB2")->text(), QStringLiteral("NO Permitir cambiar el modelo"));
    EXPECT_EQ(Hijo<QCheckBox>(f, "CB3")->text(), QStringLiteral("NO Permitir crear nuevas "));
    EXPECT_TRUE(Hijo<QPushButton>(f, "BitBtn1")->isDefault());
    EXPECT_EQ(Hijo<QPushButton>(f, "BitBtn2")->text(), QStringLiteral("&Cancelar"));
}

TEST(UFormProteger, SoloCierraCuandoLasContrasenasCoinciden)
{
    struct Caso {
        const char* Nombre;
        bool TecleaLaPrimera;
        const char* Contrasena;
        const char* Confirmacion;
        bool Cierra;
        // Expected bytes, one per character and zero-filled to ten: "año" becomes 'a', 0xF1, 'o'
        // and seven zeros, although ñ takes two bytes in the UTF-8 literal.
        TPassWord Campo;       // when it closes
        const char* Mensaje;   // the start of the message when it stays open
    };
    // The two star cases differ in whether the first field was typed in: stars that are merely
    // displayed do not match a confirmation of eight stars, whereas eight typed stars are an
    // ordinary password. Two fields emptied by typing also match, and the result is an all-zero
    // field.
    const Caso casos[] = {
        {"sin teclear", false, "", "", false, {}, kNoCoinciden},
        {"sin teclear, las estrellas que muestra", false, "", "********", false, {}, kNoCoinciden},
        {"distintas", true, "abc", "abd", false, {}, kNoCoinciden},
        {"solo la primera", true, "abc", "", false, {}, kNoCoinciden},
        {"mayúsculas", true, "abc", "ABC", false, {}, kNoCoinciden},
        {"iguales", true, "clave", "clave", true, {'c', 'l', 'a', 'v', 'e', 0, 0, 0, 0, 0}, ""},
        {"eñe", true, "año", "año", true, {'a', 0xF1, 'o', 0, 0, 0, 0, 0, 0, 0}, ""},
        {"estrellas tecleadas", true, "********", "********", true,
         {'*', '*', '*', '*', '*', '*', '*', '*', 0, 0}, ""},
        {"ninguna", true, "", "", true, {}, ""},
        // 4 x 64: the stored scrambling would read it as no password.
        {"suma múltiplo de 256", true, "@@@@", "@@@@", false, {}, kNoProtege},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TMensajesGrabados mensajes;
        TFormProteger f;
        f.MostrarProteccion(TProteccion{});
        f.show();
        if (c.TecleaLaPrimera)
            Teclear(*Hijo<QLineEdit>(f, "Edit1"), QString::fromUtf8(c.Contrasena));
        Teclear(*Hijo<QLineEdit>(f, "Edit2"), QString::fromUtf8(c.Confirmacion));
        Hijo<QPushButton>(f, "BitBtn1")->click();
        EXPECT_EQ(f.isVisible(), !c.Cierra);
        if (c.Cierra) {
            EXPECT_EQ(f.result(), QDialog::Accepted);
            EXPECT_TRUE(mensajes.Textos.isEmpty());
            EXPECT_EQ(f.Proteccion().PassWord, c.Campo);
        } else {
            // ASSERT leaves the test when there is no message, since the next lines index the
            // first entry.
            ASSERT_EQ(mensajes.Textos.size(), 1);
            EXPECT_TRUE(mensajes.Textos[0].startsWith(QString::fromUtf8(c.Mensaje)))
                << mensajes.Textos[0].toStdString();
            EXPECT_TRUE(mensajes.Errores[0]);
        }
        f.hide();
    }
}

TEST(UFormProteger, NoPermitirVerArrastraLasOtrasDos)
{
    TFormProteger f;
    TProteccion p;
    p.Escritura = true;
    f.MostrarProteccion(p);
    auto* cb1 = Hijo<QCheckBox>(f, "CB1");
    auto* cb2 = Hijo<QCheckBox>(f, "CB2");
    auto* cb3 = Hijo<QCheckBox>(f, "CB3");
    auto* label1 = Hijo<QLabel>(f, "Label1");
    // Checked CB1, CB2, CB3; enabled CB2, CB3 (Label1 goes with them).
    auto estado = [&] {
        EXPECT_EQ(cb3->isEnabled(), label1->isEnabled());
        return std::tuple(cb1->isChecked(), cb2->isChecked(), cb3->isChecked(), cb2->isEnabled(),
                          cb3->isEnabled());
    };
    // CB1, CB2 and CB3 correspond to Ver, Escritura and CrearAnimadores; only Escritura was
    // stored, so only CB2 starts checked.
    EXPECT_EQ(estado(), std::tuple(false, true, false, true, true));
    cb1->click();
    EXPECT_EQ(estado(), std::tuple(true, true, true, false, false));
    TProteccion q = f.Proteccion();
    EXPECT_TRUE(q.Ver && q.Escritura && q.CrearAnimadores);
    // Unchecking CB1 clears both dependents and does not bring back the stored Escritura: CB2 was
    // checked at the start and ends unchecked.
    cb1->click();
    EXPECT_EQ(estado(), std::tuple(false, false, false, true, true));
    // CB3 can be set alone: checking it leaves Ver and Escritura as they were.
    cb3->click();
    q = f.Proteccion();
    EXPECT_FALSE(q.Ver || q.Escritura);
    EXPECT_TRUE(q.CrearAnimadores);

    // A stored record that forbids viewing shows the other two forbidden and greyed too.
    TFormProteger g;
    // Only Ver is stored here, so the checked CB2 shows that the dependence is applied on loading
    // as well, without a click.
    p = TProteccion{};
    p.Ver = true;
    g.MostrarProteccion(p);
    EXPECT_TRUE(Hijo<QCheckBox>(g, "CB2")->isChecked());
    EXPECT_FALSE(Hijo<QCheckBox>(g, "CB3")->isEnabled());
    EXPECT_FALSE(Hijo<QLabel>(g, "Label1")->isEnabled());
}

TEST(UFormProteger, NadaSeCortaConLetraMayor)
{
    EsperarCortados<TFormProteger>();
}
