#pragma once

#include "Principal/UFormBaseCerrar.h"

class QComboBox;
class QLabel;
class QPushButton;
class TElemento;
class TListaElementosInfluencia;

/// "Buscar Elemento" of the influence diagram: a node by type and name. It opens listing every
/// node; choosing one shows its description. It changes nothing: after OK the opener selects
/// and shows Elemento.
class TFormbuscarElementoInfluencias : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormbuscarElementoInfluencias(QWidget* Padre = nullptr);

    /// Not owned; it must outlive the dialog.
    void SetListaElementos(const TListaElementosInfluencia* Lista);
    /// The chosen node while it is still in the list; nullptr otherwise.
    TElemento* Elemento() const;

    QComboBox* CBTipo;
    QComboBox* CBElmBuscado;
    QLabel* LDescripcion;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;

private:
    void Llenar();

    const TListaElementosInfluencia* FListaElementos = nullptr;
};
