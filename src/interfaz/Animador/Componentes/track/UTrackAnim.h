#pragma once

// The track control of a designed animator: a caption above a float track bar, bound to one
// component of a model variable. During a run the thumb follows the variable; taking it pauses
// the run, and on release its value is written into the variable and the run goes on.

#include "Animador/Componentes/track/UTrackAnimBase.h"
#include "Principal/UFormBaseCerrar.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;
class TDCTrackFloat;

/// "Propiedades del Track": the control's name.
class TFormPropTrack : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormPropTrack(QWidget* Padre = nullptr);

    QLineEdit* EditNombre;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
};

class TTrackAnim : public QFrame, public IControlNombrado, public TTrackAnimBase {
    Q_OBJECT

public:
    /// 600 x 400 at (1, 1), the caption above the bar.
    explicit TTrackAnim(QWidget* Padre = nullptr);

    // IControlNombrado: the widget's object name, unique among its siblings.
    std::string NombreComponente() const override;
    bool PonerNombreComponente(const std::string& Nombre) override;

    TDimensionesControl Lugar() const override;
    void SetLugar(const TDimensionesControl& Value) override;

    /// "Propiedades del Track".
    void MostrarPropiedadesControl() override;
    /// "Propiedades (Animación) del Track".
    void MostrarPropiedadesAnimacion() override;

    TDCTrackFloat* Track() const { return FTrack; }
    QLabel* Etiqueta() const { return FEtiqueta; }

protected:
    IAnimador* Animador() const override;
    void MostrarEtiqueta() override;
    void MostrarHint() override;
    void resizeEvent(QResizeEvent* Evento) override;
    void showEvent(QShowEvent* Evento) override;
    void changeEvent(QEvent* Evento) override;

private:
    /// A frame too short for the caption and a whole thumb below it shows the thumb whole: the
    /// caption, which would be cut, hides until there is room for it again.
    void RepartirAlto();

    TDCTrackFloat* FTrack;
    QLabel* FEtiqueta;
};
