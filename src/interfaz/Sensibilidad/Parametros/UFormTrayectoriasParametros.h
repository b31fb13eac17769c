#pragma once

// "Definir Trayectorias" of a parameter view: the parameter, the step, the runs, the criterion,
// the watched variable and the X axis.

#include "Principal/UFormBaseCerrar.h"
#include "Sensibilidad/Parametros/UTrayectoriasParametros.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QShowEvent;
class QWidget;
class TVistaSensibilidad;

class TFormTrayectoriasParamametros : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormTrayectoriasParamametros(QWidget* Padre = nullptr);

    /// The lists, and the controls as Actuales (the view's settings) and Series left them.
    void Cargar(const TCustomListaElementosEvaluacion* Lista, const std::string& AEjeX,
                const std::string& AEjeZ, bool AV3D, const TListaPropiedadesSerie* Series = nullptr,
                const TDatosDeParametros& Actuales = {});
    TTrayectoriasParametros& Logica() { return FLogica; }
    /// What the controls hold now.
    TEntradaParametros Entrada() const;

    /// How the position of a vector variable is asked (tests answer without a dialog).
    using TPreguntaPosicion = std::function<int32_t(int32_t Dimension)>;
    void SetPreguntarPosicion(TPreguntaPosicion Value) { FPreguntar = std::move(Value); }
    /// What "&Grafica" opens: the appearance of the view's graph.
    void SetEditarGrafica(std::function<void()> Value) { FEditarGrafica = std::move(Value); }

    QGroupBox* GBSensibilidad;
    QLabel* LParametros;
    QComboBox* CBParametros;
    QLabel* LVariacion;
    QLineEdit* Variacion;
    QLabel* LVariable;
    QComboBox* CBParamVarSelec;
    QLabel* LCriterio;
    QRadioButton* RBIteraciones;
    QSpinBox* SEIteraciones;
    QRadioButton* RBValorDeseado;
    QLineEdit* EValorDeseado;
    QLabel* LMaximoInt;
    QSpinBox* SEMaximoInt;
    QLabel* Label7;
    QComboBox* CBEjeX;
    QCheckBox* CB3D;
    QLabel* Label8;
    QComboBox* CBEjeZ;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
    QPushButton* BBAyuda;
    QPushButton* BBGrafica;

protected:
    /// Opens centred on the screen, whatever window its parent lies in.
    void showEvent(QShowEvent* Evento) override;

private:
    void BBAceptarClick();

    TTrayectoriasParametros FLogica;
    TPreguntaPosicion FPreguntar;
    std::function<void()> FEditarGrafica;
};

/// The dialog on the view: when accepted the view takes the series, the axes and the settings.
bool EditarTrayectoriasParametros(TVistaSensibilidad& Vista, QWidget* Padre);
