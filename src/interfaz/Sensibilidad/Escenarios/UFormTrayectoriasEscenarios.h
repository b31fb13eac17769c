#pragma once

// "Definir Trayectorias" of a scenario view: the watched variable, the scenarios to run and the
// X axis; and "Vector de Variables" of the sensitivity dialogs, which asks for one position.

#include "Principal/UFormBaseCerrar.h"
#include "Sensibilidad/Escenarios/UTrayectoriasEscenarios.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QShowEvent;
class QWidget;
class TVistaSensibilidad;

class TFormVectorSensibilidad : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormVectorSensibilidad(QWidget* Padre = nullptr);

    QLabel* Label1;
    QSpinBox* SEDimension;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
};

/// The position of a vector of Dimension to watch: 1 for a scalar, else the one "Vector de
/// Variables" shows when it closes (by either button).
int32_t PreguntarPosicionSensibilidad(QWidget* Padre, int32_t Dimension);

/// The 3-D box and the Z axis of a sensitivity trajectories dialog, disabled, each with a tip
/// saying why: every run is one curve of the watched variable over the X axis.
void DeshabilitarTerceraDimension(QCheckBox* CB3D, QLabel* Rotulo, QComboBox* CBEjeZ);

class TFormTrayectoriasEscenenarios : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormTrayectoriasEscenenarios(QWidget* Padre = nullptr);

    void Cargar(const TListaPropiedadesSerie* Series, const TCustomListaElementosEvaluacion* Lista,
                const std::string& AEjeX, const std::string& AEjeZ, bool AV3D,
                const TListaEscenarios* Escenarios, const std::vector<TEscenario*>& Elegidos);
    TTrayectoriasEscenarios& Logica() { return FLogica; }

    /// How the position of a vector variable is asked (tests answer without a dialog).
    using TPreguntaPosicion = std::function<int32_t(int32_t Dimension)>;
    void SetPreguntarPosicion(TPreguntaPosicion Value) { FPreguntar = std::move(Value); }
    /// What "&Grafica" opens: the appearance of the view's graph.
    void SetEditarGrafica(std::function<void()> Value) { FEditarGrafica = std::move(Value); }

    QGroupBox* GBEscenarios;
    QLabel* STVarSeleccionada;
    QComboBox* CBVarSeleccionada;
    QLabel* STEscModelo;
    QListWidget* LBEscModelo;
    QPushButton* BitBtn1;
    QPushButton* BitBtn3;
    QPushButton* BitBtn2;
    QPushButton* BitBtn4;
    QLabel* STEscSeleccinados;
    QListWidget* LbEscSeleccionados;
    QLabel* Label7;
    QComboBox* CBEjeX;
    QCheckBox* CB3D;
    QLabel* Label8;
    QComboBox* CBEjeZ;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
    QPushButton* BBAyuda;
    QPushButton* BBGrafica;
    QPushButton* BBVariable;

protected:
    /// Opens centred on the screen, whatever window its parent lies in.
    void showEvent(QShowEvent* Evento) override;

private:
    void BBAceptarClick();
    void ActualizarListas();

    TTrayectoriasEscenarios FLogica;
    const TCustomListaElementosEvaluacion* FLista = nullptr;
    TPreguntaPosicion FPreguntar;
    std::function<void()> FEditarGrafica;
};

/// The dialog on the view: when accepted the view takes the series, the axes and the scenarios.
bool EditarTrayectoriasEscenarios(TVistaSensibilidad& Vista, QWidget* Padre);
