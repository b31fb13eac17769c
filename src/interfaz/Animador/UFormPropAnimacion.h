#pragma once

// The base of the animation-property dialogs (track, dial, button): "&Aceptar" closes only
// when the derived dialog takes its controls' values into its data, and stays open otherwise,
// with no message; the data are shown in the controls before the dialog appears.

#include "Principal/UFormBaseCerrar.h"

class QPushButton;
class QVBoxLayout;

class TFormPropAnimacion : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormPropAnimacion(QWidget* Padre = nullptr);

    /// MostrarDatos, then the modal loop.
    int exec() override;
    /// Puts the data into the controls.
    virtual void MostrarDatos() = 0;
    /// Takes the controls' values into the data; false keeps the dialog open.
    virtual bool TomarDatos() = 0;

    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    /// Where a derived dialog lays out its controls, above the buttons.
    QVBoxLayout* Cuerpo() const { return FCuerpo; }

private:
    QVBoxLayout* FCuerpo;
};
