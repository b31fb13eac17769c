#pragma once

#include "Principal/UFormBaseCerrar.h"

#include <QPixmap>
#include <QString>

class IFlujoGrafico;
class QLabel;
class QPushButton;
class QRadioButton;

/// The 60 x 60 preview of a flow's valve, normal or mirrored, on a horizontal or a vertical
/// pipe, drawn in the palette's colours.
QPixmap ImagenFormatoFlujo(bool Normal, bool Horizontal);
/// The preview's name: "FLJ", then N or I, then H or V.
QString NombreImagenFlujo(bool Normal, bool Horizontal);

/// "Editar Formato de Flujo": whether a flow's valve is mirrored and whether it sits on a
/// horizontal pipe. It changes nothing; after OK the opener applies Normal() and Horizontal().
class TFormFormatoFlujo : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormFormatoFlujo(QWidget* Padre = nullptr);

    /// Shows the flow's format (nullptr: as it stands). Not kept.
    void SetFlujo(const IFlujoGrafico* Flujo);
    bool Normal() const;
    bool Horizontal() const;
    /// The name of the preview shown.
    const QString& ImagenMostrada() const { return FImagen; }

    QRadioButton* RBOrientNormal;
    QRadioButton* RBOrientInvertida;
    QRadioButton* RBPosHorizontal;
    QRadioButton* RBPosVertical;
    QLabel* IFormatoFlujo;
    QPushButton* FlatButton1;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;

private:
    void ActualizarImagen();

    QString FImagen;
};
