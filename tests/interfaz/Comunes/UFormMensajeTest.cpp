/*
 * Drives the message window through its real modal call and checks what a user would see,
 * including under a dark palette and a larger font. MostrarMensaje blocks until the window closes,
 * so LeerYAceptar queues the reading beforehand; it runs inside the modal loop and leaves its
 * results in a TVisto for the assertions that follow. The appearance test shows a TFormMensaje
 * without blocking and inspects it directly. Palette, font, message port and paths are
 * process-wide, so the tests that change them restore or clear them at the end.
 */
#include "Comunes/UFormMensaje.h"

#include "Comunes/UVersiones.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UArchivoIni.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoMensajesQt.h"
#include "Principal/UArranque.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPalette>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct TVisto {
    QString Titulo;
    QSize Tamano;
    QString Etiqueta;
    QString Texto;
    bool ImagenError = false;
    bool ImagenInformacion = false;
    QString Ayuda;
    QString Aceptar;
    bool AceptarPorDefecto = false;
};

/// Once the modal window is up, reads what it shows and presses "&Aceptar".
void LeerYAceptar(TVisto& Visto)
{
    // A zero timer fires only when an event loop runs, which here is the one inside the modal call
    // that follows. Visto is captured by reference, so the caller has to keep it alive until that
    // call returns.
    QTimer::singleShot(0, [&Visto] {
        TFormMensaje* f = nullptr;
        // The test gets no pointer to the window, so it is looked up by type among the top-level
        // widgets; the visibility check passes over one that exists but is not on screen.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<TFormMensaje*>(w); m && m->isVisible())
                f = m;
        if (!f) {
            ADD_FAILURE() << "no message window";
            return;
        }
        Visto.Titulo = f->windowTitle();
        Visto.Tamano = f->size();
        Visto.Etiqueta = f->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        Visto.Texto = f->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
        Visto.ImagenError = f->findChild<QLabel*>(QStringLiteral("Image1"))->isVisible();
        Visto.ImagenInformacion = f->findChild<QLabel*>(QStringLiteral("Image2"))->isVisible();
        Visto.Ayuda = f->findChild<QPushButton*>(QStringLiteral("BAyuda"))->text();
        auto* aceptar = f->findChild<QPushButton*>(QStringLiteral("BAceptar"));
        Visto.Aceptar = aceptar->text();
        Visto.AceptarPorDefecto = aceptar->isDefault();
        // The click has to come last: it ends the modal call, and the fields above must be read
        // while the window is still up.
        aceptar->click();
    });
}

}  // namespace

TEST(UFormMensaje, LaVentanaDeMensajes)
{
    struct Caso {
        bool EsError;
        const char* Etiqueta;
    };
    for (const Caso c : {Caso{true, "Mensaje:"}, Caso{false, "Información:"}}) {
        SCOPED_TRACE(c.Etiqueta);
        TPuertoMensajesQt puerto;
        TVisto visto;
        LeerYAceptar(visto);
        // The text goes in as Windows-1252, where \xF3 is ó. Both \r\n and a lone \r have to come
        // out as one line break, so the memo is expected to hold three lines. The 1 is what the
        // call returns after Aceptar.
        EXPECT_EQ(puerto.MostrarMensaje("Error en la ecuaci\xF3n\r\nNivel_1\rfin", c.EsError), 1);
        // The version the about box shows.
        EXPECT_EQ(visto.Titulo, "Tarvesino " + DeWin1252(Version().VersionNumeroMMR()));
        // "Tarvesino " has 10 characters, so mid(10) leaves just the version number, which must be
        // the beginning of the longer MMRB form.
        EXPECT_TRUE(DeWin1252(Version().VersionNumeroMMRB()).startsWith(visto.Titulo.mid(10)));
        EXPECT_EQ(visto.Tamano, QSize(497, 235));
        EXPECT_EQ(visto.Etiqueta, QString::fromUtf8(c.Etiqueta));
        EXPECT_EQ(visto.Texto, QString::fromUtf8("Error en la ecuación\nNivel_1\nfin"));
        EXPECT_EQ(visto.ImagenError, c.EsError);
        EXPECT_EQ(visto.ImagenInformacion, !c.EsError);
        EXPECT_EQ(visto.Ayuda, QStringLiteral("A&yuda"));
        EXPECT_EQ(visto.Aceptar, QStringLiteral("&Aceptar"));
        EXPECT_TRUE(visto.AceptarPorDefecto);
    }
}

namespace {

/// How far apart two colours are in lightness, 0 to 255.
int Contraste(QColor A, QColor B)
{
    // For pure greys the lightness equals the channel value: white (255) on 0x30 (48) gives 207.
    return std::abs(A.lightness() - B.lightness());
}

/// The strongest contrast between the frame's background and any pixel drawn over it inside
/// Hijo: what the reader sees of the words.
int ContrasteVisto(QWidget& Marco, QWidget& Hijo)
{
    const QImage imagen = Marco.grab().toImage();
    const QColor fondo = Marco.palette().color(Marco.backgroundRole());
    // geometry() is in the parent's coordinates, so Hijo must be a direct child of Marco for the
    // rectangle to fall on it in the image. With an empty intersection the loops do not run and
    // the result is 0.
    const QRect zona = Hijo.geometry() & imagen.rect();
    int mayor = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            mayor = std::max(mayor, Contraste(imagen.pixelColor(x, y), fondo));
    return mayor;
}

}  // namespace

TEST(UFormMensaje, SeLeeConTemaOscuroYLetraGrande)
{
    const QPalette paleta = QApplication::palette();
    const QFont letra = QApplication::font();
    // Restoring in a destructor covers a failed ASSERT too, which leaves the test early and would
    // otherwise pass the dark theme on to later tests.
    struct TRestaurar {
        QPalette Paleta;
        QFont Letra;
        ~TRestaurar()
        {
            QApplication::setPalette(Paleta);
            QApplication::setFont(Letra);
        }
    } restaurar{paleta, letra};
    QPalette oscura = paleta;
    for (auto [rol, color] : {std::pair{QPalette::Window, QColor(0x30, 0x30, 0x30)},
                              std::pair{QPalette::WindowText, QColor(Qt::white)},
                              std::pair{QPalette::Base, QColor(0x20, 0x20, 0x20)},
                              std::pair{QPalette::Text, QColor(0xee, 0xee, 0xee)},
                              std::pair{QPalette::Button, QColor(0x40, 0x40, 0x40)},
                              std::pair{QPalette::ButtonText, QColor(Qt::white)}})
        oscura.setColor(rol, color);
    struct Caso {
        const char* Nombre;
        QPalette Paleta;
        qreal Puntos;
    };
    for (const Caso& c : {Caso{"claro", paleta, letra.pointSizeF()},
                          Caso{"oscuro", oscura, letra.pointSizeF()},
                          Caso{"oscuro a 16 puntos", oscura, 16}}) {
        SCOPED_TRACE(c.Nombre);
        QApplication::setPalette(c.Paleta);
        QFont grande = letra;
        grande.setPointSizeF(c.Puntos);
        QApplication::setFont(grande);
        {
            TFormMensaje f;
            f.Preparar("Error matem\xE1tico durante la simulaci\xF3n\r\nENCUENTROS", true);
            f.show();
            auto* marco = f.findChild<QFrame*>(QStringLiteral("Marco"));
            auto* etiqueta = f.findChild<QLabel*>(QStringLiteral("Label1"));
            auto* texto = f.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
            ASSERT_TRUE(marco && etiqueta && texto);
            // The words are drawn in a colour that stands out from what they are drawn on.
            EXPECT_GE(Contraste(etiqueta->palette().color(etiqueta->foregroundRole()),
                                marco->palette().color(marco->backgroundRole())),
                      128);
            // The memo's text is held against the frame's background and not against the memo's
            // own Base colour, because the words are expected to be seen on the frame.
            EXPECT_GE(Contraste(texto->palette().color(QPalette::Text),
                                marco->palette().color(marco->backgroundRole())),
                      128);
            // The palette only says which colours are meant; this looks for at least one painted
            // pixel that stands out by 128, about half the range.
            EXPECT_GE(ContrasteVisto(*marco, *etiqueta), 128);
            EXPECT_GE(ContrasteVisto(*marco, *texto), 128);
            // Letters no smaller than the application's, and nothing cut.
            EXPECT_GE(etiqueta->font().pointSizeF(), c.Puntos);
            EXPECT_GE(texto->font().pointSizeF(), c.Puntos);
            EXPECT_GE(etiqueta->width(), etiqueta->sizeHint().width());
            EXPECT_GE(etiqueta->height(), etiqueta->sizeHint().height());
            // Room for three full lines, one more than the two-line message needs.
            EXPECT_GE(texto->viewport()->height(), 3 * texto->fontMetrics().lineSpacing());
            for (const char* b : {"BAyuda", "BAceptar"}) {
                auto* boton = f.findChild<QPushButton*>(QString::fromLatin1(b));
                EXPECT_GE(boton->width(), boton->sizeHint().width()) << b;
                EXPECT_TRUE(f.rect().contains(boton->geometry())) << b;
            }
            EXPECT_GE(f.width(), f.minimumSizeHint().width());
            EXPECT_GE(f.height(), f.minimumSizeHint().height());
        }
    }
}

TEST(UFormMensaje, ElArranqueInstalaLaVentanaYElLog)
{
    PrepararAplicacion();
    EXPECT_NE(dynamic_cast<TPuertoMensajesQt*>(&PuertoMensajes()), nullptr);
    EXPECT_EQ(RutaLog().filename(), "pruebas_interfaz.log");
    EXPECT_TRUE(RutaLog().is_absolute());
    EXPECT_EQ(RutaConfiguracion().filename(), "Tarvesino.ini");
    InstalarPuertoMensajes(nullptr);  // as the other tests expect
    FijarRutaLog({});
    FijarRutaConfiguracion({});
}
