/*
 * Declares a dialog whose edit fields and buttons are public, so that callers set the texts before
 * showing it and read them after acceptance.
 */
#pragma once

#include "Principal/UFormBaseCerrar.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/// "Datos del Animador": a name and a description.
class TFormNombreAnim : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormNombreAnim(QWidget* Padre = nullptr);

    QLineEdit* EditNombre;
    QPlainTextEdit* EditDescripcion;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;

protected:
    void showEvent(QShowEvent* Evento) override;
};
