#pragma once

// The label of a designed animator: its own text at design time, and at every recorded point
// of a run the value or the name of the variable it is bound to.

#include "Animador/Componentes/Etiqueta/UEtiquetaAnimBase.h"

#include <QFont>
#include <QLabel>
#include <functional>

/// The stored font as Qt draws it, and back (the character set kept from Anterior).
QFont FuenteQt(const TFuenteEtiqueta& Fuente);
TFuenteEtiqueta FuenteEtiqueta(const QFont& Fuente, const TFuenteEtiqueta& Anterior);

class TEtiquetaAnim : public QLabel, public IControlNombrado, public TEtiquetaAnimBase {
    Q_OBJECT

public:
    explicit TEtiquetaAnim(QWidget* Padre = nullptr);

    // IControlNombrado: the widget's object name, unique among its siblings.
    std::string NombreComponente() const override;
    bool PonerNombreComponente(const std::string& Nombre) override;

    /// A label grown to show its text reports the size it was given.
    TDimensionesControl Lugar() const override;
    void SetLugar(const TDimensionesControl& Value) override;

    /// "Propiedades de la Etiqueta".
    void MostrarPropiedadesControl() override;
    /// "Propiedades (Animación) de la Etiqueta".
    void MostrarPropiedadesAnimacion() override;

protected:
    void MostrarCaption() override;
    void AplicarAspecto() override;
    void changeEvent(QEvent* Evento) override;

private:
    /// An auto-sized label takes its text's size; any other grows when its text needs more room
    /// than it was given (a larger font, a longer value) and goes back when it needs less.
    void AjustarAlTexto();

    /// The size given (stored, designed) while the label stands grown to FTamanoCrecido.
    QSize FTamanoDado;
    QSize FTamanoCrecido;
};
