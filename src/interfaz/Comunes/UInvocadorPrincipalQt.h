#pragma once

#include "Comunes/UInvocadorPrincipal.h"

#include <QObject>
#include <QPointer>

/// The main-thread invoker of the program: the queue of TInvocadorConCola, served by the
/// application's event loop. Each queued task posts a queued call to an object of the
/// application, which runs the queue; a main-thread wait serves the queue directly. Created on
/// the main thread once the QApplication exists.
class TInvocadorPrincipalQt : public TInvocadorConCola {
public:
    TInvocadorPrincipalQt();
    ~TInvocadorPrincipalQt() override;

protected:
    void Avisar() override;

private:
    // A child of the application: Qt drops the posted calls of an object that is gone.
    QPointer<QObject> FReceptor;
};
