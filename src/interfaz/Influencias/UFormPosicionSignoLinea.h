#pragma once

#include "Principal/UFormBaseCerrar.h"

#include <array>

class QComboBox;
class QPushButton;
class QRadioButton;

/// "Posicion del signo": where a line's sign stands beside its arrow head, chosen from a list
/// or from eight buttons placed as the outer cells of a three-by-three square.
class TFormPosicionSignoLinea : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormPosicionSignoLinea(QWidget* Padre = nullptr);

    /// The position's index in the order of the sign positions (below, below right, below
    /// left, above, above right, above left, right, left).
    int Posicion() const;
    void SetPosicion(int Valor);

    QComboBox* CBPosicionSigno;
    /// The buttons in the list's order.
    std::array<QRadioButton*, 8> Botones{};
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
};
