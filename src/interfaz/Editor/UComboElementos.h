#pragma once

#include <QStyledItemDelegate>

#include <functional>
#include <vector>

class QComboBox;
class QDialog;
class QLabel;
class QLayout;
class QPushButton;
class TElemento;
class TListaElementosDinamico;

/// Draws the picture of the item Indice with its top-left corner at (X, Y).
using TDibujarIconoItem = std::function<void(QPainter& P, int X, int Y, const QModelIndex& Indice)>;

/// An item of a list of elements: its picture at the left, the name 20 pixels further, the row
/// at least 18 pixels high.
class TDelegadoElemento : public QStyledItemDelegate {
public:
    TDelegadoElemento(QObject* Padre, TDibujarIconoItem Icono);
    void paint(QPainter* P, const QStyleOptionViewItem& Opcion,
               const QModelIndex& Indice) const override;
    QSize sizeHint(const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override;

private:
    TDibujarIconoItem FIcono;
};

/// The element an item filled by LlenarComboElementos carries; nullptr for another item.
const TElemento* ElementoDelItem(const QModelIndex& Indice);
/// Replaces Combo's items by the elements' names, sorted as a reader of Spanish expects
/// (accents and capitals do not push a name to the end), each carrying its element; none is
/// chosen.
void LlenarComboElementos(QComboBox& Combo, const std::vector<TElemento*>& Elementos);
/// The element of Combo's chosen item while it still belongs to Lista; nullptr otherwise.
TElemento* ElementoDelCombo(const QComboBox& Combo, const TListaElementosDinamico* Lista);

// The two finders of elements ("Buscar Elemento" of either diagram) share their parts and their
// layout; each adds its kind row, its filters and what choosing an element shows.

/// "Elemento a buscar :" (the label named NombreEtiqueta) over the combo "CBElmBuscado", whose
/// items show the pictures Icono draws, wide enough for 24 characters.
struct TBuscado {
    QLabel* Etiqueta;
    QComboBox* Combo;
};
TBuscado CrearBuscado(QDialog& Dialogo, const QString& NombreEtiqueta, TDibujarIconoItem Icono);

/// The description "LDescripcion" (four lines, wrapped) and the buttons "BBAceptar", which
/// accepts, and "BBCancelar", which rejects and is never the default.
struct TPieBuscador {
    QLabel* Descripcion;
    QPushButton* Aceptar;
    QPushButton* Cancelar;
};
TPieBuscador CrearPieBuscador(QDialog& Dialogo);

/// The finder's layout: the kind row on top, the sought element, the description taking the
/// spare height, the buttons at the right.
void ColocarBuscador(QDialog& Dialogo, QLayout* FilaTipo, const TBuscado& Buscado,
                     const TPieBuscador& Pie);
