#include "Comunes/UPuertoMensajesQt.h"

#include "Comunes/UFormMensaje.h"
#include "Comunes/UTextoQt.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>

int TPuertoMensajesQt::MostrarMensaje(const std::string& Texto, bool EsError)
{
    try {
        TFormMensaje formulario;
        formulario.Preparar(Texto, EsError);
        return formulario.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Tarvesino"), DeWin1252(e.what()));
        return 0;
    }
}

void TPuertoMensajesQt::PedirTerminar()
{
    // Queued, so that the error that asked for it finishes first; exit() leaves every nested
    // loop of a modal window as well.
    if (QCoreApplication* aplicacion = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            aplicacion, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}
