#pragma once

// "Propiedades (Animación) de la Etiqueta": the variable a label shows, its vector position,
// and whether it shows the name or the value. It edits a copy that takes only valid values.

#include "Principal/UFormBaseCerrar.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TDatosInterfazPropAnimacionEtiqueta;
class TTRVSpinEdit;

class TFormPropAnimacionEtiqueta : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormPropAnimacionEtiqueta(QWidget* Padre = nullptr);

    /// Borrowed; its list must be set (TErrorProgramacion otherwise). Fills the controls.
    void SetDatos(TDatosInterfazPropAnimacionEtiqueta* Datos);
    /// Puts the choices into the copy; false, with the dialog left open, after a message naming
    /// the field refused.
    bool TomarDatos();

    QCheckBox* CBVariable;
    QComboBox* CBVariables;
    TTRVSpinEdit* SEPosVector;
    QCheckBox* CBVerNombre;
    QCheckBox* CBVerValor;
    QPushButton* BAceptar;
    QPushButton* BCancelar;

private:
    void MostrarDatos();
    void VariableClick();
    void VariablesChange();

    TDatosInterfazPropAnimacionEtiqueta* FDatos = nullptr;
};
