#pragma once

#include "Comunes/UDatosProyecto.h"
#include "Principal/UFormBaseCerrar.h"

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// "Proteger el modelo": the project password, typed twice, and the three restrictions it
/// guards. Forbidding the viewing of the model forbids changing it and creating result windows
/// too. "&Aceptar" closes only when the two texts are the same.
class TFormProteger : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormProteger(QWidget* Padre = nullptr);

    /// Shows the restrictions of Proteccion; the password field shows "*" (never the stored
    /// password) and its confirmation is empty, so a password must be typed again to confirm.
    void MostrarProteccion(const TProteccion& Proteccion);
    /// The record as confirmed: the restrictions as checked and the password field holding the
    /// plain text typed (see ProteccionConfirmada).
    TProteccion Proteccion() const;

private:
    /// The password field's text; until it is typed in, the ten "*" it was given.
    std::string Contrasena() const;
    void BitBtn1Click();
    void CB1Click();

    std::string FContrasenaMostrada;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QCheckBox* CB1;
    QCheckBox* CB2;
    QCheckBox* CB3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
