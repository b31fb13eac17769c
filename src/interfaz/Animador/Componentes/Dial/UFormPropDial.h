#pragma once

// "Propiedades del Dial": a dial's name, face and pointer colours, style (round or gauge),
// border and relative radius.

#include "Editor/ULienzo.h"
#include "Principal/UFormBaseCerrar.h"

#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormPropDial : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormPropDial(QWidget* Padre = nullptr);

    TColor ColorDial() const { return FColorDial; }
    void SetColorDial(TColor Value);
    TColor ColorPuntero() const { return FColorPuntero; }
    void SetColorPuntero(TColor Value);

    /// What the colour buttons ask; the platform's colour dialog unless a test sets its own. No
    /// answer: nothing changes.
    std::function<std::optional<TColor>(TColor)> SelectorColor;

    QLineEdit* EditNombre;
    QFrame* SColorDial;
    QToolButton* SBColorDial;
    QFrame* SColorPuntero;
    QToolButton* SBColorPuntero;
    QComboBox* CBEstilo;
    QComboBox* CBEstiloBorde;
    QLineEdit* EditRadioRelativo;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    TColor FColorDial = 0;
    TColor FColorPuntero = 0;
};
