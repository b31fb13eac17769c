/*
 * Swaps the translator that gives Qt's own widgets their language: the former one is removed and
 * deleted first, then the new one is loaded and installed.
 */
#include "Comunes/UTraduccionesQt.h"

#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

bool CargarTraduccionesQt(bool Espanol)
{
    // The application owns the translator and may delete it first; QPointer then turns null, so it
    // is not deleted twice.
    static QPointer<QTranslator> instalada;
    if (instalada) {
        QCoreApplication::removeTranslator(instalada);
        delete instalada.data();
    }
    if (!QCoreApplication::instance())
        return false;
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* traduccion = new QTranslator(QCoreApplication::instance());
    const QLocale idioma(Espanol ? QLocale::Spanish : QLocale::English);
    if (!traduccion->load(idioma, QStringLiteral("qtbase"), QStringLiteral("_"), carpeta)) {
        delete traduccion;
        if (Espanol)
            RegistrarEvento(AWin1252(QStringLiteral("Sin traducciones de Qt al español en ") +
                                     carpeta));
        // Without a file, English still succeeds, since Qt's built-in texts are English.
        return !Espanol;
    }
    QCoreApplication::installTranslator(traduccion);
    instalada = traduccion;
    return true;
}
