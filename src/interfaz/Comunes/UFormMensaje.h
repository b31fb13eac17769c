#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

/// The system's message window: a dialog with an error or an information picture, a label and
/// a read-only text, in the application's font and palette; its size is fixed once built, larger
/// only when the font needs it. "&Aceptar" closes it with the result 1; "A&yuda" (and F1) opens
/// the help topic of the window that was in use when the message was raised.
class TFormMensaje : public QDialog {
    Q_OBJECT

public:
    explicit TFormMensaje(QWidget* Padre = nullptr);

    /// Puts Texto (Windows-1252) in the text area, in the error or the information look.
    void Preparar(const std::string& Texto, bool EsError);

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    QLabel* Image1;  // error picture
    QLabel* Image2;  // information picture
    QLabel* Label1;
    QPlainTextEdit* Memo1;
    QPushButton* BAyuda;
    QPushButton* BAceptar;
};
