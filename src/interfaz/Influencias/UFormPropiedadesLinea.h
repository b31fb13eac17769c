#pragma once

#include "Principal/UFormBaseCerrar.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

/// "Propiedades de la relación": the sign of an influence line (positive, negative or none)
/// and whether it carries a delay, the choices of the line's context menu in one place.
class TFormPropiedadesLinea : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormPropiedadesLinea(QWidget* Padre = nullptr);

    /// The sign, a TTipoInfluencia value.
    int Signo() const;
    void SetSigno(int Valor);
    bool Retardo() const;
    void SetRetardo(bool Valor);

    QRadioButton* RBPositiva;
    QRadioButton* RBNegativa;
    QRadioButton* RBSinSigno;
    QCheckBox* CBRetardo;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
};
