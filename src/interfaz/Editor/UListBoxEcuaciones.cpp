/*
 * Shows the project's elements as a list of equations and lets a double click edit one. Filling
 * gives each element that is not a clone three rows: name, definition and separating line. Every
 * row carries a number under Qt::UserRole, either the element's index in the project's list or a
 * row-kind mark, and both painting and double clicks go by it. The delegate paints the background
 * and hands the content back to the list. Since indices go stale when elements change, the list is
 * filled again after each edit.
 */
#include "Editor/UListBoxEcuaciones.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UTextoQt.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UFormPropiedadesElemento.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UPropiedadesGraficas.h"
#include "Principal/UFrameUtilidades.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

/// Paints the row's background as the style does and leaves the content to the list.
class TDelegadoEcuaciones : public QStyledItemDelegate {
public:
    explicit TDelegadoEcuaciones(TListBoxEcuaciones* Lista)
        : QStyledItemDelegate(Lista), FLista(Lista)
    {
    }

    void paint(QPainter* P, const QStyleOptionViewItem& Opcion,
               const QModelIndex& Indice) const override
    {
        QStyleOptionViewItem o = Opcion;
        initStyleOption(&o, Indice);
        o.text.clear();
        o.icon = QIcon();
        const QWidget* w = o.widget;
        QStyle* estilo = w ? w->style() : QApplication::style();
        estilo->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, P, w);
        // The view uses one painter for all rows, so pen and font must be put back.
        P->save();
        const bool elegida = o.state & QStyle::State_Selected;
        P->setPen(o.palette.color(elegida ? QPalette::HighlightedText : QPalette::Text));
        P->setFont(o.font);
        FLista->DibujarFila(*P, o, Indice.row());
        P->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override
    {
        // Rows of one height (the icon or a line of text, whichever is taller), as wide as
        // their text so that a long equation can be scrolled to.
        const QString texto = Indice.data(Qt::DisplayRole).toString();
        // 20 is the text's offset in DibujarFila, 8 a margin at the right. Text 100 pixels wide in
        // a font 15 high gives 128 by 18; a font 20 high gives a height of 22.
        return {20 + Opcion.fontMetrics.horizontalAdvance(texto) + 8,
                std::max(18, Opcion.fontMetrics.height() + 2)};
    }

private:
    TListBoxEcuaciones* FLista;
};

TListBoxEcuaciones::TListBoxEcuaciones(QWidget* Padre) : QListWidget(Padre)
{
    setObjectName(QStringLiteral("LBEcuaciones"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The view does not own its delegate; the parent passed to it does the deleting.
    setItemDelegate(new TDelegadoEcuaciones(this));
}

// Clones are skipped, so a row number does not give the index: with a clone at 1 between two
// elements, the name rows 0 and 3 carry 0 and 2.
void TListBoxEcuaciones::LlenarLBEcuaciones()
{
    clear();
    const TListaElementosDinamico* lista = FDatosProyecto ? FDatosProyecto->ListaElementos() : nullptr;
    if (!lista)
        return;
    auto fila = [this](const std::string& Texto, int32_t Marca) {
        // Made with the list as parent, the item appends itself and belongs to the list.
        auto* item = new QListWidgetItem(DeWin1252(Texto), this);
        item->setData(Qt::UserRole, Marca);
    };
    for (int i = 0; i < lista->Count(); ++i) {
        const TElemento* e = lista->Get(i);
        if (!e || e->Tipo() == TTipoElemento::Clon)
            continue;
        fila(e->Identificador(), i);
        std::string definicion = e->Definicion();
        // One row per equation: its line ends are shown as blanks.
        for (char& c : definicion)
            if (c == '\r' || c == '\n')
                c = ' ';
        fila(" = " + definicion, kMarcaDefinicion);
        fila(" ", kMarcaSeparador);
    }
}

// The text dates from the last filling, but the icon is read from the element at each paint. The
// range check keeps an old index from reaching past a shortened list.
void TListBoxEcuaciones::DibujarFila(QPainter& P, const QStyleOptionViewItem& Opcion,
                                     int Fila) const
{
    const QListWidgetItem* it = item(Fila);
    const TListaElementosDinamico* lista = FDatosProyecto ? FDatosProyecto->ListaElementos() : nullptr;
    if (!it || !lista)
        return;
    const QRect& r = Opcion.rect;
    const int marca = it->data(Qt::UserRole).toInt();
    if (marca == kMarcaSeparador) {
        // The middle of the row: top 40 and bottom 57 give 49.
        const int y = (r.top() + r.bottom() + 1) / 2;
        P.drawLine(r.left(), y, std::max(r.right(), viewport()->width()), y);
        return;
    }
    if (marca != kMarcaDefinicion && marca >= 0 && marca < lista->Count())
        if (const TElemento* e = lista->Get(marca))
            FrameUtilidades().dibujarIconoEn(P, r.left(), r.top() + (r.height() - 16) / 2,
                                             static_cast<int16_t>(e->Tipo()), e->ElemOk());
    P.drawText(QRect(r.left() + 20, r.top(), r.width() - 20, r.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, it->text());
}

void TListBoxEcuaciones::mouseDoubleClickEvent(QMouseEvent* Evento)
{
    QListWidget::mouseDoubleClickEvent(Evento);
    DobleClicEnFila(currentRow());
}

// A definition row stands for the name row just above it, so row 4 takes the index held by row 3.
// A missing row yields -1 and nothing happens.
void TListBoxEcuaciones::DobleClicEnFila(int Fila)
{
    TListaElementosDinamico* lista = FDatosProyecto ? FDatosProyecto->ListaElementos() : nullptr;
    if (!lista || !FManejadorElementos)
        return;
    auto marca = [this](int F) { return item(F) ? item(F)->data(Qt::UserRole).toInt() : -1; };
    int valor = marca(Fila);
    if (valor == kMarcaDefinicion && Fila > 0)
        valor = marca(Fila - 1);
    if (valor < 0 || valor >= lista->Count())
        return;
    TElemento* e = lista->Get(valor);
    if (!e)
        return;
    // The editor works on the sole selected element, so the earlier selection must go first.
    FManejadorElementos->DeSeleccionarTodo();
    if (TVariablesGraficas* v = ObtenerVariablesGraficas(e))
        v->IsSelected = true;
    EditarElementoSeleccionado();
    // Filling clears the current row, which is then restored by number if it still exists.
    LlenarLBEcuaciones();
    if (Fila >= 0 && Fila < count())
        setCurrentRow(Fila);
}

void TListBoxEcuaciones::EditarElementoSeleccionado()
{
    if (!FDatosProyecto || FDatosProyecto->SoloLectura())
        return;
    auto* lista = dynamic_cast<TListaElementos*>(FDatosProyecto->ListaElementos());
    TElemento* e = lista ? lista->UnicoElementoSeleccionado() : nullptr;
    if (!e || e->Tipo() == TTipoElemento::Clon)
        return;
    TFormPropiedadesElemento dialogo(this);
    dialogo.SetElementoEnEdicion(e);
    dialogo.SetListaElementos(lista);
    // The dialog learns through EsCorrectaEcuacion whether the change was accepted. Capturing this
    // is sound because the dialog is local and exec returns before it is destroyed.
    dialogo.SetOnActualizarElemento(
        [this](TFormPropiedadesElemento&, TElemento& Elemento, const std::string& Definicion,
               const std::string& Descripcion, int32_t Dimension, TModoDefinicion Modo,
               bool& EsCorrectaEcuacion, const std::string& Unidades) {
            EsCorrectaEcuacion =
                ActualizarElemento(Elemento, Definicion, Descripcion, Dimension, Modo, Unidades);
        });
    dialogo.exec();
}

bool TListBoxEcuaciones::ActualizarElemento(TElemento& Elemento, const std::string& Definicion,
                                            const std::string& Descripcion, int32_t Dimension,
                                            TModoDefinicion Modo, const std::string& Unidades)
{
    // Without a manager the change counts as refused. The description goes before the definition
    // here, the reverse of this method's own order; both are strings, so the compiler would not
    // notice a swap.
    return FManejadorElementos &&
           FManejadorElementos->CambiarPropiedadesElemento(&Elemento, Descripcion, Definicion,
                                                           Dimension, Modo, FEscenarioUso, Unidades);
}
