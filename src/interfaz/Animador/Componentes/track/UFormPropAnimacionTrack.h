#pragma once

// "Propiedades (Animación) del Track" (the dial's too, under its own caption): the variable
// and vector position a track or a dial is bound to, its real range and its number of steps.
// It edits a copy that takes only valid values.

#include "Animador/Componentes/track/UDatosPropAnimacionTrack.h"
#include "Animador/UFormPropAnimacion.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TTRVSpinEdit;

class TFormPropAnimacionTrack : public TFormPropAnimacion {
    Q_OBJECT

public:
    explicit TFormPropAnimacionTrack(QWidget* Padre = nullptr);

    /// Borrowed; set before the dialog is shown. Its list must be set.
    void SetDatos(TDatosInterfazPropAnimacionTrack* Value) { FDatos = Value; }
    TDatosInterfazPropAnimacionTrack* Datos() const { return FDatos; }

    /// Raises TErrorProgramacion without data or without their list.
    void MostrarDatos() override;
    /// With no variable chosen: true, nothing taken. Otherwise minimum, maximum, steps,
    /// variable and position, stopping at the first refusal, which names its field: a value
    /// that is not a number (1024), a minimum not below the maximum (1059), fewer than one step
    /// (1054). What came before stays in the copy; the control takes nothing until all pass.
    bool TomarDatos() override;

    QComboBox* CBVariable;
    TTRVSpinEdit* SEPosicionVec;
    QLineEdit* EditValorMin;
    QLineEdit* EditValorMax;
    QLineEdit* EditPasos;
    /// Shown when the chosen variable is recomputed at every step.
    QLabel* LNota;

private:
    void CBVariableChange();

    TDatosInterfazPropAnimacionTrack* FDatos = nullptr;
};
