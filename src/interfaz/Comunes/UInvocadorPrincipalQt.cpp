#include "Comunes/UInvocadorPrincipalQt.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <thread>

TInvocadorPrincipalQt::TInvocadorPrincipalQt()
    : TInvocadorConCola(std::this_thread::get_id()),
      FReceptor(new QObject(QCoreApplication::instance()))
{
}

TInvocadorPrincipalQt::~TInvocadorPrincipalQt()
{
    delete FReceptor.data();
}

void TInvocadorPrincipalQt::Avisar()
{
    // Read once: the application frees the receiver when it ends, and then nothing is served.
    if (QObject* receptor = FReceptor.data())
        QMetaObject::invokeMethod(
            receptor, [this] { AtenderPendientes(); }, Qt::QueuedConnection);
}
