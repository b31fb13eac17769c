#pragma once

#include "Principal/UFormBaseCerrar.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TElemento;
class TListaElementosDinamico;

/// "Buscar Elemento": picks an element of the project by kind and name, all of them or only
/// those badly defined. It changes nothing; after OK the opener shows and selects Elemento.
class TFormBuscarElemento : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormBuscarElemento(QWidget* Padre = nullptr);

    /// Not owned; it must outlive the dialog. Fills the list of names.
    void SetListaElementos(const TListaElementosDinamico* Lista);
    /// The chosen element while it still belongs to the list; nullptr otherwise.
    TElemento* Elemento() const;

    QComboBox* CBTipo;
    QRadioButton* RBTodos;
    QRadioButton* RBMal;
    QComboBox* CBElmBuscado;
    QLabel* LDescripcion;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;

private:
    /// The names that pass both filters, sorted, each carrying its element.
    void Llenar();
    void CBElmBuscadoChange();

    const TListaElementosDinamico* FListaElementos = nullptr;
};
