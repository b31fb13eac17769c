#pragma once

#include <QDialog>

/// The base of the program's dialogs: Esc closes them with Cancel (QDialog::Rejected).
class TFormBaseCerrar : public QDialog {
    Q_OBJECT

public:
    explicit TFormBaseCerrar(QWidget* Padre = nullptr);

protected:
    void keyPressEvent(QKeyEvent* Evento) override;
};
