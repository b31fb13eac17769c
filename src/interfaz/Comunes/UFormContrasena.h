#pragma once

#include "Comunes/UPuertoContrasena.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

/// "Contraseña de desbloqueo": asks the password of a protected project. Up to 8 characters,
/// shown as "*"; "&Aceptar" accepts, "&Cancelar", Esc and closing cancel.
class TFormContrasena : public QDialog {
    Q_OBJECT

public:
    explicit TFormContrasena(QWidget* Padre = nullptr);

    /// The text typed (Windows-1252).
    std::string Contrasena() const;

private:
    QLabel* Label1;
    QLineEdit* EContrasena;
    QPushButton* BAceptar;
    QPushButton* BCancelar;
};

/// The password prompt of the program: a modal TFormContrasena over the active window.
class TPuertoContrasenaQt : public IPuertoContrasena {
public:
    std::optional<std::string> PedirContrasena() override;
};
