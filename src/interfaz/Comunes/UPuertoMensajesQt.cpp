/*
 * Shows the program's messages and questions in modal windows and asks the application to end.
 * Texts arrive as Windows-1252 bytes and are converted on the way to Qt's widgets.
 */
#include "Comunes/UPuertoMensajesQt.h"

#include "Comunes/UFormMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UVersiones.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>

int TPuertoMensajesQt::MostrarMensaje(const std::string& Texto, bool EsError)
{
    try {
        // Building, filling and running the window all lie inside the try, so a standard exception
        // from any of them ends in the plain box below.
        TFormMensaje formulario;
        formulario.Preparar(Texto, EsError);
        return formulario.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, DeWin1252(TituloPrograma()), DeWin1252(e.what()));
        return 0;
    }
}

bool TPuertoMensajesQt::Preguntar(const std::string& Texto)
{
    // The dictionaries break lines with a lone CR, which Qt does not.
    QString texto = DeWin1252(Texto);
    // The pair goes first: "a\r\nb" becomes "a\nb", whereas replacing lone CRs first would leave
    // "a\n\nb".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    QMessageBox caja(QMessageBox::Question, DeWin1252(TituloPrograma()), texto,
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                     QApplication::activeWindow());
    caja.setObjectName(QStringLiteral("Pregunta"));
    // The captions follow the program's own language, not whichever Qt translation is installed.
    const bool espanol = ControlIdiomas().idiomaActual() == TIdiomas::IEspanol;
    caja.button(QMessageBox::Yes)
        ->setText(espanol ? QStringLiteral("&Sí") : QStringLiteral("&Yes"));
    caja.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    caja.button(QMessageBox::Cancel)
        ->setText(espanol ? QStringLiteral("&Cancelar") : QStringLiteral("&Cancel"));
    caja.setDefaultButton(QMessageBox::Yes);
    // No and Cancel both give false; the caller cannot tell them apart.
    return caja.exec() == QMessageBox::Yes;
}

void TPuertoMensajesQt::PedirTerminar()
{
    // Queued, so that the error that asked for it finishes first; exit() leaves every nested
    // loop of a modal window as well.
    if (QCoreApplication* aplicacion = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            aplicacion, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}
