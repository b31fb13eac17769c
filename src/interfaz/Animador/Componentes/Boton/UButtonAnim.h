#pragma once

// The push button of a designed animator: a click starts, pauses, stops or steps the run, or
// writes a fixed value into a variable; its look dialog and its animation dialog.

#include "Animador/Componentes/Boton/UButtonAnimBase.h"
#include "Animador/UFormPropAnimacion.h"
#include "Principal/UFormBaseCerrar.h"

#include <QFont>
#include <QPushButton>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TTRVSpinEdit;

/// "Propiedades del Botón": the name, the caption and the font.
class TFormPropBoton : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormPropBoton(QWidget* Padre = nullptr);

    const QFont& Fuente() const { return FFuente; }
    void SetFuente(const QFont& Value) { FFuente = Value; }
    /// What "&Fuente..." asks; the platform's dialog unless a test sets its own. No answer:
    /// nothing changes.
    std::function<std::optional<QFont>(const QFont&)> SelectorFuente;

    QLineEdit* EditNombre;
    QLineEdit* EditTexto;
    QPushButton* BtnFuente;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

private:
    QFont FFuente;
};

/// "Propiedades del Botón (animación)": what a click does, and for a change of value the
/// variable, its vector position and the value.
class TFormPropAnimacionBoton : public TFormPropAnimacion {
    Q_OBJECT

public:
    explicit TFormPropAnimacionBoton(QWidget* Padre = nullptr);

    /// Borrowed; set before the dialog is shown. Its list must be set.
    void SetDatos(TDatosInterfazPropAnimacionBoton* Value) { FDatos = Value; }

    /// Raises TErrorProgramacion without data or without their list.
    void MostrarDatos() override;
    /// The action; for a change of value also variable, position and value, stopping at the
    /// first refusal, which names its field.
    bool TomarDatos() override;

    QGroupBox* RGAccion;
    std::array<QRadioButton*, 5> RBAcciones{};
    QComboBox* CBVariable;
    TTRVSpinEdit* SEPosVector;
    QLineEdit* EditValor;
    /// Shown when the chosen variable is recomputed at every step.
    QLabel* LNota;

private:
    TAccionBoton AccionElegida() const;
    void AccionClick();
    void CBVariableChange();

    QWidget* FVariables;
    TDatosInterfazPropAnimacionBoton* FDatos = nullptr;
};

class TButtonAnim : public QPushButton, public IControlNombrado, public TButtonAnimBase {
    Q_OBJECT

public:
    /// 150 x 150 at (100, 100), acting as "Iniciar Simulación".
    explicit TButtonAnim(QWidget* Padre = nullptr);

    // IControlNombrado: the widget's object name, unique among its siblings.
    std::string NombreComponente() const override;
    bool PonerNombreComponente(const std::string& Nombre) override;

    TDimensionesControl Lugar() const override;
    void SetLugar(const TDimensionesControl& Value) override;

    /// "Propiedades del Botón".
    void MostrarPropiedadesControl() override;
    /// "Propiedades del Botón (animación)".
    void MostrarPropiedadesAnimacion() override;

protected:
    IAnimador* Animador() const override;
    void MostrarCaption() override;
    void AplicarFuente() override;
};
