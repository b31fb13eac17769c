#pragma once

// The look of a result graph: "Propiedades de la Gráfica" on a working copy of the appearance
// record, "Propiedades del Eje" on one axis of it, and "Propiedades de la Serie" on a series
// record itself. Every change a control makes is told at once, so the graph can show it.

#include "Animador/Componentes/Resultados/UGraficaBase.h"
#include "Principal/UFormBaseCerrar.h"

#include <QPushButton>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TTRVSpinEdit;
class Tpenwidthcombo;

/// A colour chosen, or nothing when cancelled; the dialogs use QColorDialog unless told.
using TElegirColor = std::function<std::optional<TColor>(QWidget* Padre, TColor Inicial)>;

/// A button that shows its colour as a swatch and asks for another on click.
class TBotonColor : public QPushButton {
    Q_OBJECT

public:
    TBotonColor(QWidget* Padre, const char* Nombre, const QString& Texto = QString());
    TColor Color() const { return FColor; }
    void SetColor(TColor Color);
    /// Raised after the user chose a colour.
    void SetAlCambiar(std::function<void(TColor)> F) { FAlCambiar = std::move(F); }
    void SetElegirColor(TElegirColor F) { FElegir = std::move(F); }

private:
    void Elegir();
    TColor FColor = 0;
    std::function<void(TColor)> FAlCambiar;
    TElegirColor FElegir;
};

class TFormPropiedadesEjes : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kErrorEscalas = "Error en Valor de las escalas";

    explicit TFormPropiedadesEjes(QWidget* Padre = nullptr);
    TEje Eje() const;
    void SetEje(const TEje& Value);
    void SetOnCambiar(std::function<void(TFormPropiedadesEjes&)> F) { FCambio = std::move(F); }
    void SetElegirColor(const TElegirColor& F);

    QLineEdit* edTitulo;
    QCheckBox* chVerCuadricula;
    TBotonColor* btColorCuadricula;
    TBotonColor* btColorLinea;
    Tpenwidthcombo* PWcSector;
    QCheckBox* chAutoEscala;
    QLabel* LMinimo;
    QLabel* LMaximo;
    TTRVSpinEdit* SEMinimo;
    TTRVSpinEdit* SEMaximo;
    QPushButton* FlatButton2;
    QPushButton* BBCerrar;

private:
    void NotificarCambio();
    void AutoEscalaClick();
    void Aceptar();
    std::function<void(TFormPropiedadesEjes&)> FCambio;
    bool FCargando = false;
};

class TFormPropiedadesGrafica : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormPropiedadesGrafica(QWidget* Padre = nullptr);
    const TPropiedadesGrafica& Propiedades() const { return RPropiedades; }
    void SetPropiedades(const TPropiedadesGrafica& Value);
    void SetOnCambiar(std::function<void(TFormPropiedadesGrafica&)> F) { FCambio = std::move(F); }
    void SetElegirColor(const TElegirColor& F);
    /// The axis dialog on one axis; answers it on OK. Unset: TFormPropiedadesEjes, modal.
    void SetEditarEje(std::function<std::optional<TEje>(QWidget*, const TEje&)> F)
    {
        FEditarEje = std::move(F);
    }

    QLineEdit* EdTitulo;
    QRadioButton* RadioButton2; // zoom
    QRadioButton* RadioButton1; // rotate
    QCheckBox* CBVista;
    QSpinBox* SEPorcen;
    QRadioButton* RBUnColor;
    QRadioButton* RBDegradado;
    TBotonColor* SBUnColor;
    TBotonColor* SBSegColor;
    QComboBox* CBTipo;
    TBotonColor* SBIzq;
    TBotonColor* SBFon;
    TBotonColor* SBAb;
    QPushButton* FlatButton2;
    QPushButton* FlatButton3;
    QPushButton* FlatButton4;
    QPushButton* BBCerrar;
    QPushButton* FlatButton1;

private:
    void NotificarCambio();
    void EditarEje(TEje& Eje);
    TPropiedadesGrafica RPropiedades;
    std::function<void(TFormPropiedadesGrafica&)> FCambio;
    std::function<std::optional<TEje>(QWidget*, const TEje&)> FEditarEje;
    bool FCargando = false;
};

class TFormPropiedadesSerie : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormPropiedadesSerie(QWidget* Padre = nullptr);
    /// The record edited in place (not owned).
    void SetPropiedades(TPropiedadesSerie* Value);
    TPropiedadesSerie* Propiedades() const { return RPropiedades; }
    /// Some control changed the record since the dialog was shown.
    bool Cambio() const { return FCambio; }
    void SetElegirColor(const TElegirColor& F);

    QLineEdit* EdTitulo;
    TBotonColor* SBColor;
    QCheckBox* CBBordeSerie;
    QCheckBox* CBMarcas;
    TBotonColor* SBColorM;
    QCheckBox* CBTransparente;
    QWidget* GBPuntos;
    QCheckBox* CBVerPuntos;
    QCheckBox* CB3D;
    QComboBox* CBEstilo;
    QPushButton* BBCerrar;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    template <class F> void Cambiar(F Accion);
    TPropiedadesSerie* RPropiedades = nullptr;
    bool FCambio = false;
    bool FCargando = false;
};
