#include "Principal/UFormBaseCerrar.h"

#include <QKeyEvent>

TFormBaseCerrar::TFormBaseCerrar(QWidget* Padre) : QDialog(Padre)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void TFormBaseCerrar::keyPressEvent(QKeyEvent* Evento)
{
    if (Evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(Evento);
}
