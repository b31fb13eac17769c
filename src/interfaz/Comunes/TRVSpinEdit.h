#pragma once

#include "Comunes/UReglasSpinEdit.h"

#include <QFrame>
#include <functional>

class QLineEdit;
class QToolButton;

/// The numeric spin edit of the dialogs: an edit box for a number with up and down arrows, an
/// increment and two limits that can each be switched on or off. Typed text is checked on Enter,
/// on an arrow step and on leaving the box; a rejected text keeps the value, stays in the box and
/// is reported in an error box. The rules are TReglasSpinEdit's.
class TTRVSpinEdit : public QFrame {
    Q_OBJECT

public:
    using TEvento = std::function<void(TTRVSpinEdit&)>;

    explicit TTRVSpinEdit(QWidget* Padre = nullptr);
    ~TTRVSpinEdit() override;

    double Value() const { return FReglas.Value(); }
    /// Clamps, keeps and shows the value; raises nothing.
    void SetValue(double Valor);
    double Increment() const { return FReglas.Increment(); }
    void SetIncrement(double Valor) { FReglas.SetIncrement(Valor); }
    double MaxValue() const { return FReglas.MaxValue(); }
    void SetMaxValue(double Valor);
    bool MaxEnabled() const { return FReglas.MaxEnabled(); }
    void SetMaxEnabled(bool Valor);
    double MinValue() const { return FReglas.MinValue(); }
    void SetMinValue(double Valor);
    bool MinEnabled() const { return FReglas.MinEnabled(); }
    void SetMinEnabled(bool Valor);

    /// Raised after a value was accepted or stepped.
    void SetOnUpdate(TEvento Evento) { FOnUpdate = std::move(Evento); }
    /// Raised when the keyboard focus has left the box, after its text was checked.
    void SetOnExit(TEvento Evento) { FOnExit = std::move(Evento); }

    /// Checks the box's text as an arrow step does; true when it was rejected (the error box was
    /// shown), false when the number became the value.
    bool ValidateText();
    /// The box's text as typed.
    QString GetText() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;

private:
    void Mostrar();
    /// Checks the text and moves the value by Pasos increments; shows it and raises OnUpdate
    /// unless the text was rejected. False when it was.
    bool Paso(int Pasos);
    void AlSoltarEnter();
    void AlSalir();
    std::string TextoWin1252() const;

    TReglasSpinEdit FReglas;
    QLineEdit* FEdit;
    QWidget* FSpin;
    QToolButton* FArriba;
    QToolButton* FAbajo;
    TEvento FOnUpdate;
    TEvento FOnExit;
    // The edit saw the press of the Enter whose release it gets; the release of the Enter that
    // closed an error box arrives without one and must not check the text again.
    bool FEnterPulsado = false;
    // An error box is up: the focus it takes is not the user leaving the box.
    bool FValidando = false;
};
