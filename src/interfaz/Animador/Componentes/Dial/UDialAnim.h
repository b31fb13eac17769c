#pragma once

// The dial of a designed animator: a gauge or round dial bound to one component of a model
// variable, with "=" and the value above it. Turning its pointer during a run pauses the run;
// letting it go writes the value into the variable and the run goes on.

#include "Animador/Componentes/Dial/UDCDialQt.h"
#include "Animador/Componentes/Dial/UDialAnimBase.h"

class QLabel;

class TDialAnim : public TWidgetDial<TDialAnimBase>, public IControlNombrado {
    Q_OBJECT

public:
    explicit TDialAnim(QWidget* Padre = nullptr);

    // IControlNombrado: the widget's object name, unique among its siblings.
    std::string NombreComponente() const override;
    bool PonerNombreComponente(const std::string& Nombre) override;

    TDimensionesControl Lugar() const override;
    void SetLugar(const TDimensionesControl& Value) override;

    /// "Propiedades del Dial".
    void MostrarPropiedadesControl() override;
    /// The track's animation dialog under "Propiedades (Animación) del Dial".
    void MostrarPropiedadesAnimacion() override;

    QLabel* EtiquetaV() const { return FEtiquetaV; }
    QLabel* Etiqueta() const { return FEtiqueta; }

protected:
    IAnimador* Animador() const override;
    void MostrarEtiqueta() override;
    void AlTomar() override { Tomado(); }
    void AlSoltar() override { Soltado(); }
    void changeEvent(QEvent* Evento) override;

private:
    QLabel* FEtiquetaV;
    QLabel* FEtiqueta;
};
