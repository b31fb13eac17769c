#pragma once

// "Propiedades de la Imagen": the picture's name and look.

#include "Principal/UFormBaseCerrar.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFormPropImagen : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormPropImagen(QWidget* Padre = nullptr);

    QLineEdit* EditNombre;
    QCheckBox* CBEstirar;
    QCheckBox* CBTransparente;
    QCheckBox* CBAutoAjustar;
    QCheckBox* CBCentrar;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
};
