#pragma once

#include "Motor/UCondiciones.h"
#include "Principal/UFormBaseCerrar.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TTRVSpinEdit;

/// "Condiciones de Simulación": edits a copy of a run's conditions. The caller sets them with
/// SetCondiciones before showing the dialog and, after OK, reads Condiciones back; Cancel leaves
/// the copy as it was set. The scenario travels with the copy untouched.
///
/// The copy is made by the virtual CrearCondiciones at its first use and freed by the virtual
/// LiberarCondiciones: a derived dialog (the animation conditions one) overrides both to edit
/// the simulation part of a condition pair of its own, and calls Liberar in its destructor.
class TFCondiciones : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFCondiciones(QWidget* Padre = nullptr);
    ~TFCondiciones() override;

    /// The edited copy: after OK, what was entered.
    TCondiciones& Condiciones();
    const TCondiciones& Condiciones() const;
    /// Copies Valor into the edited copy (Asignar, which raises its listener) and shows it.
    void SetCondiciones(const TCondiciones& Valor);

protected:
    /// Makes the conditions the dialog edits and answers them (kept by the dialog until
    /// LiberarCondiciones): here conditions of its own with the defaults.
    virtual TCondiciones* CrearCondiciones();
    /// Frees what CrearCondiciones made.
    virtual void LiberarCondiciones();
    /// LiberarCondiciones, once, when conditions were made. A derived dialog whose
    /// CrearCondiciones made them calls it in its destructor (this one's cannot reach the
    /// override).
    void Liberar();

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

    /// What CrearCondiciones answered; nullptr until the first use and after Liberar.
    TCondiciones* FCondiciones = nullptr;
    std::unique_ptr<TCondiciones> FPropias;
};
