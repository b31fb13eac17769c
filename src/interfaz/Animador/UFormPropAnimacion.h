#pragma once

// The base of the animation-property dialogs (track, dial, button): "&Aceptar" closes only
// when the derived dialog takes its controls' values into its data, and stays open otherwise,
// after saying which field it refused; the data are shown in the controls before the dialog
// appears.

#include "Principal/UFormBaseCerrar.h"

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TDatosVariableAnimada;
class TTRVSpinEdit;

class TFormPropAnimacion : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormPropAnimacion(QWidget* Padre = nullptr);

    /// MostrarDatos, then the modal loop.
    int exec() override;
    /// Puts the data into the controls.
    virtual void MostrarDatos() = 0;
    /// Takes the controls' values into the data; false keeps the dialog open.
    virtual bool TomarDatos() = 0;

    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    /// Where a derived dialog lays out its controls, above the buttons.
    QVBoxLayout* Cuerpo() const { return FCuerpo; }
    /// Shows message Codigo naming the field Campo, puts the focus in Control and answers false,
    /// so that the dialog stays open.
    bool Rehusar(uint16_t Codigo, const QString& Campo, QWidget* Control);

private:
    QVBoxLayout* FCuerpo;
};

// The variable and vector position controls the animation dialogs share.

/// A vector position's spin box named Nombre: 1 .. 1, disabled, until a variable is chosen.
TTRVSpinEdit* CrearPosicionVector(QWidget* Padre, const QString& Nombre);
/// Fills Variables with the names of Datos' list and chooses Datos' variable (no item when it
/// is not there). Raises TErrorProgramacion without a list.
void MostrarVariables(QComboBox& Variables, const TDatosVariableAnimada& Datos);
/// Posicion ranges over the dimension of the variable chosen in Variables (1 .. 1 without one
/// or without Datos' list), back at 1, enabled only for a vector.
void AjustarPosicionVector(TTRVSpinEdit& Posicion, const QComboBox& Variables,
                           const TDatosVariableAnimada* Datos);
/// A note under the variable when the one chosen in Variables is recomputed at every step
/// (a formula, a flow...): the control shows it, but a value the user sets there changes
/// nothing. Hidden otherwise.
void MostrarNotaRecalculada(QLabel& Nota, const QComboBox& Variables,
                            const TDatosVariableAnimada* Datos);
/// Shows message Codigo naming the field Campo, puts the focus in Control (when given) and
/// answers false, so that the dialog stays open.
bool RehusarCampo(uint16_t Codigo, const QString& Campo, QWidget* Control);
/// Takes the chosen variable, then the position, into Datos; at the first refusal false, after
/// message 1054 naming the field ("Variable" or "Pos Vector").
bool TomarVariable(TDatosVariableAnimada& Datos, QComboBox& Variables,
                   TTRVSpinEdit& Posicion);
