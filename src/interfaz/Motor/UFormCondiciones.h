#pragma once

#include "Motor/UCondiciones.h"
#include "Principal/UFormBaseCerrar.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TTRVSpinEdit;

/// "Condiciones de Simulación": edits a copy of a run's conditions. The caller sets them with
/// SetCondiciones before showing the dialog and, after OK, reads Condiciones back; Cancel leaves
/// the copy as it was set. The scenario travels with the copy untouched.
class TFCondiciones : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFCondiciones(QWidget* Padre = nullptr);

    /// The edited copy: after OK, what was entered. A derived dialog may lend it to a condition
    /// pair of its own, which it must free first (derived members go before this one).
    TCondiciones& Condiciones() { return FCondiciones; }
    const TCondiciones& Condiciones() const { return FCondiciones; }
    /// Copies Valor into the edited copy (Asignar, which raises its listener) and shows it.
    void SetCondiciones(const TCondiciones& Valor);

protected:
    /// Shows the edited copy in the controls.
    virtual void MostrarCondiciones();
    /// "&Aceptar": stores what was entered and closes with OK when TomarCondiciones allows.
    virtual void BBAceptarClick();
    /// Checks what was entered (the texts of the spin edits, messages 1031 and 1030, the
    /// confirmation 1003 for 100,000 recorded points or more) and stores it into the
    /// edited copy. False, with nothing stored, when a check refused it or the confirmation was
    /// not answered Yes.
    bool TomarCondiciones();

    QGroupBox* GBTiempo;
    QGroupBox* GBIntegracion;
    QGroupBox* GBPuntoQuiebra;
    QGroupBox* GBGrabacion;
    TTRVSpinEdit* SETiempoInicial;
    TTRVSpinEdit* SETiempoFinal;
    TTRVSpinEdit* SEPaso;
    QComboBox* CBMetodo;
    QRadioButton* SinPQ;
    QRadioButton* ConPQ;
    TTRVSpinEdit* PQen;
    TTRVSpinEdit* ESTiempoGrabacion;
    TTRVSpinEdit* ESPasoGrabacion;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
    QPushButton* BBAyuda;

private:
    /// Has every spin edit take the number its box shows: the one being typed in and any box
    /// left holding a text other than its value's. False, with the error shown and the user in
    /// that box, when a text is refused.
    bool TextosAceptados();
    /// The edited copy with the controls' values in place of its own.
    TCondiciones Propuesta() const;
    void SeleccionarPuntoQuiebra();

    TCondiciones FCondiciones;
};
