#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TElemento;
class TListaElementosInfluencia;

/// "Propiedades del elemento" of the influence diagram: the description of a node (at most
/// 1024 characters) and the nodes that influence it. Another node can be chosen from the list;
/// what was typed and not stored is dropped then.
class TFormPropiedadesElementoInfluencias : public QDialog {
    Q_OBJECT

public:
    static constexpr int kLargoDescripcion = 1024;
    /// Help context of the "Ayuda" button.
    static constexpr int32_t kContextoAyuda = 1107;

    explicit TFormPropiedadesElementoInfluencias(QWidget* Padre = nullptr);

    /// Shows a node (nothing for nullptr): its description and what influences it.
    void SetElementoEnEdicion(TElemento* Elemento);
    TElemento* ElementoEnEdicion() const { return FElementoEnEdicion; }
    /// Not owned; fills the node list (clones left out) and enables it.
    void SetListaElementosI(TListaElementosInfluencia* Lista);
    /// Run after a description was stored, for the opener to repaint and mark the change.
    std::function<void(TElemento&)> OnDescripcionCambiada;

    QComboBox* CBElemento;
    QPlainTextEdit* MDescripcion;
    QPushButton* BBEstablecer;
    QTreeWidget* TVElemRel;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
    QPushButton* BBAyuda;

private:
    void Establecer();

    TListaElementosInfluencia* FListaElementos = nullptr;
    TElemento* FElementoEnEdicion = nullptr;
};
