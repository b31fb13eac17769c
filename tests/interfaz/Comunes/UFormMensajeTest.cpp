#include "Comunes/UFormMensaje.h"

#include "Comunes/UArchivoIni.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoMensajesQt.h"
#include "Principal/UArranque.h"

#include <QApplication>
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
    QTimer::singleShot(0, [&Visto] {
        TFormMensaje* f = nullptr;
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
        EXPECT_EQ(puerto.MostrarMensaje("Error en la ecuaci\xF3n\r\nNivel_1\rfin", c.EsError), 1);
        EXPECT_EQ(visto.Titulo, QStringLiteral("Tarvesino 4.5"));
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
