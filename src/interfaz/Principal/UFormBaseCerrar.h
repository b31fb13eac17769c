#pragma once

#include <QDialog>

/// The base of the program's dialogs: Esc closes them with Cancel (QDialog::Rejected).
class TFormBaseCerrar : public QDialog {
    Q_OBJECT

public:
    explicit TFormBaseCerrar(QWidget* Padre = nullptr);

protected:
    void keyPressEvent(QKeyEvent* Evento) override;

    /// For a dialog laid out in fixed pixels: when some caption (label, button, check box, radio
    /// button, list or group title) does not fit its place in the current font, widens and
    /// heightens the whole dialog and everything placed in it by the same factors, so that the
    /// arrangement stays and nothing is cut. Call once the dialog is built at its fixed size.
    void AjustarAlTexto();
};
