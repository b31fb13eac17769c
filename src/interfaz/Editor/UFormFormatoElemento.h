#pragma once

#include "Editor/UReglasFormato.h"
#include "Principal/UFormBaseCerrar.h"

#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;

/// "Formato Elementos": the size, name place, name direction and colour of the selected
/// elements. It changes nothing; after OK the opener applies Formato() to Elementos() as one
/// undoable command.
class TFormFormatoElemento : public TFormBaseCerrar {
    Q_OBJECT

public:
    /// Runs the colour dialog from the colour shown; nothing when cancelled.
    using TSelectorColor = std::function<std::optional<TColor>(TColor Inicial)>;

    explicit TFormFormatoElemento(QWidget* Padre = nullptr);

    /// The elements to format (not owned); shows the format they have in common.
    void SetElementosSeleccionados(const std::vector<TElemento*>& Elementos);
    const std::vector<TElemento*>& Elementos() const { return FReglas.Elementos(); }
    /// The change flags and the values chosen.
    TFormatoElegido Formato() const { return FReglas.Formato(); }
    /// Replaces the colour dialog (QColorDialog by default; its custom colours are the
    /// opener's to keep).
    void SetSelectorColor(TSelectorColor Selector) { FSelectorColor = std::move(Selector); }

    QRadioButton* RBArriba;
    QRadioButton* RBAbajo;
    QRadioButton* RBIzquierda;
    QRadioButton* RBDerecha;
    QRadioButton* RBCentro;
    QRadioButton* RBHorizontal;
    QRadioButton* RBVertical;
    QRadioButton* RB75;
    QRadioButton* RB100;
    QRadioButton* RB150;
    QRadioButton* RB200;
    QFrame* SUnColor;
    QPushButton* SBUnColor;
    QPushButton* FlatButton1;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;

private:
    /// The controls as the rules hold them.
    void Mostrar();
    void SBUnColorClick();

    TReglasFormato FReglas;
    TSelectorColor FSelectorColor;
};
