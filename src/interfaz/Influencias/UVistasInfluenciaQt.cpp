/*
 * Fills three table and list widgets from the influence project's data and draws the parts Qt's
 * stock items do not cover. TSGInfluencias copies a ready matrix into cells and leaves the signs
 * to its delegate. TVLEGenerarF keeps a vector of rows parallel to the table, and each pick list
 * writes its choice back there for Filas to return. TLbDescripcion stores a mark with each row,
 * and DibujarFila uses it at paint time to look the element up again.
 */
#include "Influencias/UVistasInfluenciaQt.h"

#include "Comunes/UTextoQt.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Principal/UFrameUtilidades.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

// ---------------------------------------------------------------------------------------------
// The relations matrix

namespace {

/// Draws "+" and "-" as two-pixel strokes in the cell's text colour, so that the signs read
/// alike in any palette.
class TDelegadoSignos : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* P, const QStyleOptionViewItem& Opcion,
               const QModelIndex& Indice) const override
    {
        const QString texto = Indice.data(Qt::DisplayRole).toString();
        // Names and empty cells keep the standard painting.
        if (texto != QLatin1String("+") && texto != QLatin1String("-")) {
            QStyledItemDelegate::paint(P, Opcion, Indice);
            return;
        }
        QStyleOptionViewItem o = Opcion;
        initStyleOption(&o, Indice);
        // With the text removed, the style still paints the background, selection and focus, and
        // the strokes go on top.
        o.text.clear();
        const QWidget* w = o.widget;
        (w ? w->style() : nullptr)->drawControl(QStyle::CE_ItemViewItem, &o, P, w);
        P->save();
        const QRect& r = o.rect;
        const QColor color = o.palette.color(
            o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        // Centred in the cell: a 12 x 12 sign.
        const int cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
        // In a cell of 125 x 30 at the origin the centre is (62, 15): this bar covers x 56 to 67
        // and y 14 to 15. A "+" adds the upright bar, x 61 to 62 and y 9 to 20.
        P->fillRect(QRect(cx - 6, cy - 1, 12, 2), color);
        if (texto == QLatin1String("+"))
            P->fillRect(QRect(cx - 1, cy - 6, 2, 12), color);
        P->restore();
    }
};

} // namespace

TSGInfluencias::TSGInfluencias(QWidget* Padre) : QTableWidget(1, 3, Padre)
{
    setObjectName(QStringLiteral("SGMatrizDInfluencias"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(kAnchoColumna);
    setItemDelegate(new TDelegadoSignos(this));
}

// Sizes the grid before setting items, since a table takes items only inside its bounds. Column
// widths come last because they are measured from the new contents.
void TSGInfluencias::Llenar(const TMatrizInfluencias& Matriz)
{
    horizontalHeader()->setDefaultSectionSize(kAnchoColumna);
    clearContents();
    if (Matriz.Nombres.empty())
        return;
    setRowCount(Matriz.Filas());
    setColumnCount(Matriz.Columnas());
    QFont negrita = font();
    negrita.setBold(true);
    for (int f = 0; f < Matriz.Filas(); ++f)
        for (int c = 0; c < Matriz.Columnas(); ++c) {
            // Celda takes the column first, while setItem below takes the row first.
            auto* item = new QTableWidgetItem(DeWin1252(Matriz.Celda(c, f)));
            // The first row and column are the names, as fixed cells.
            if (f == 0 || c == 0) {
                item->setFont(negrita);
                item->setBackground(palette().button());
                item->setForeground(palette().buttonText());
            } else {
                item->setTextAlignment(Qt::AlignCenter);
            }
            setItem(f, c, item);
        }
    // Long names (or a large font) widen their column rather than being cut.
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, std::max(kAnchoColumna, sizeHintForColumn(c) + 8));
}

// A position without an item gives a null pointer, answered with an empty text.
QString TSGInfluencias::Celda(int Columna, int Fila) const
{
    const QTableWidgetItem* i = item(Fila, Columna);
    return i ? i->text() : QString();
}

// ---------------------------------------------------------------------------------------------
// The generation list

TVLEGenerarF::TVLEGenerarF(QWidget* Padre) : QTableWidget(0, 2, Padre)
{
    setObjectName(QStringLiteral("VLEGenerarF"));
    setHorizontalHeaderLabels({QStringLiteral("Nombre"), QStringLiteral("Tipo")});
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Rebuilds rows and vector together; without data both stay empty.
void TVLEGenerarF::LlenarCLBGenerarF()
{
    // The old pick lists leave the table before the vector their handlers index is emptied.
    setRowCount(0);
    FFilas.clear();
    if (!FDatos || !FDatos->ListaElementosI())
        return;
    FFilas = FilasGenerarForrester(*FDatos);
    setRowCount(static_cast<int>(FFilas.size()));
    for (int f = 0; f < rowCount(); ++f) {
        const TFilaGenerar& fila = FFilas[size_t(f)];
        setItem(f, 0, new QTableWidgetItem(DeWin1252(fila.Nombre)));
        // A row with nothing to choose shows its value as plain text and gets no pick list.
        if (fila.Opciones.empty()) {
            setItem(f, 1, new QTableWidgetItem(DeWin1252(fila.Valor)));
            continue;
        }
        auto* lista = new QComboBox(this);
        lista->setObjectName(QStringLiteral("Tipo_%1").arg(f));
        // Goes in first, so the list opens on the row's present value.
        lista->addItem(DeWin1252(fila.Valor));
        for (const std::string& o : fila.Opciones)
            lista->addItem(DeWin1252(o));
        // Connected after the filling, so only later changes write to FFilas. The handler keeps
        // the row number, so table rows and vector entries must stay in the same order.
        connect(lista, &QComboBox::currentTextChanged, this,
                [this, f](const QString& Texto) { FFilas[size_t(f)].Valor = AWin1252(Texto); });
        setCellWidget(f, 1, lista);
    }
    resizeColumnToContents(0);
    setColumnWidth(0, std::max(columnWidth(0), 120));
    resizeRowsToContents();
}

std::vector<TFilaGenerar> TVLEGenerarF::Filas() const
{
    return FFilas;
}

// Does nothing for a row without a pick list. The list is not editable, so a Valor it does not
// contain changes nothing; a new choice reaches FFilas through the handler connected above.
void TVLEGenerarF::Elegir(int Fila, const QString& Valor)
{
    if (auto* lista = qobject_cast<QComboBox*>(cellWidget(Fila, 1)))
        lista->setCurrentText(Valor);
}

// ---------------------------------------------------------------------------------------------
// The descriptions list

namespace {
// Positions in the ILInfluencias image list.
constexpr int kIconoElementoI = 9;
constexpr int kIconoCiclo = 23;
constexpr int kIconoMas = 24;
constexpr int kIconoMenos = 25;
} // namespace

TLbDescripcion::TLbDescripcion(QWidget* Padre) : TListBoxEcuaciones(Padre)
{
    setObjectName(QStringLiteral("LBDescripcion"));
}

// Null when there is no data object or it is of another kind; the list is then left empty and its
// rows unpainted.
TDatosProyectoInfluencia* TLbDescripcion::DatosProyectoI() const
{
    return dynamic_cast<TDatosProyectoInfluencia*>(DatosProyecto());
}

void TLbDescripcion::LlenarLBDescripcion()
{
    clear();
    const TDatosProyectoInfluencia* datos = DatosProyectoI();
    if (!datos)
        return;
    for (const TFilaDescripcion& f : FilasDescripcion(datos->ListaElementosI())) {
        auto* item = new QListWidgetItem(DeWin1252(f.Texto), this);
        // The mark is the element's place in the list, or one of the two special values
        // kEtiquetaSeparador and kEtiquetaDescripcion.
        item->setData(Qt::UserRole, f.Etiqueta);
    }
}

void TLbDescripcion::DibujarFila(QPainter& P, const QStyleOptionViewItem& Opcion, int Fila) const
{
    const QListWidgetItem* it = item(Fila);
    const TDatosProyectoInfluencia* datos = DatosProyectoI();
    const TListaElementosInfluencia* lista = datos ? datos->ListaElementosI() : nullptr;
    if (!it || !lista)
        return;
    const QRect& r = Opcion.rect;
    const int marca = it->data(Qt::UserRole).toInt();
    if (marca == kEtiquetaSeparador) {
        // The middle of the row: top 40 and bottom 59 give 50.
        const int y = (r.top() + r.bottom() + 1) / 2;
        P.drawLine(r.left(), y, std::max(r.right(), viewport()->width()), y);
        return;
    }
    // Rows hold places rather than pointers, so the range is checked again against the list as it
    // is now.
    if (marca != kEtiquetaDescripcion && marca >= 0 && marca < lista->Count()) {
        const TListaImagenes& iconos = FrameUtilidades().ILInfluencias();
        const int y = r.top() + (r.height() - iconos.Tamano()) / 2;
        const TElemento* e = lista->Get(marca);
        if (e && e->Tipo() == TTipoElemento::ElementoI) {
            iconos.Draw(P, r.left(), y, kIconoElementoI);
        } else if (const TCicloInfluencia* c = lista->GetC(marca)) {
            // The cycle picture is the base and the sign is drawn over it at the same spot; a
            // cycle that is neither positive nor negative shows the base alone.
            iconos.Draw(P, r.left(), y, kIconoCiclo);
            if (c->TipoCiclo() == TTipoInfluencia::tiPositiva)
                iconos.Draw(P, r.left(), y, kIconoMas);
            else if (c->TipoCiclo() == TTipoInfluencia::tiNegativa)
                iconos.Draw(P, r.left(), y, kIconoMenos);
        }
    }
    // Text starts 20 pixels in whether or not an icon was drawn, so all rows line up.
    P.drawText(QRect(r.left() + 20, r.top(), r.width() - 20, r.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, it->text());
}

// Calls QListWidget directly, passing over any handling in TListBoxEcuaciones.
void TLbDescripcion::mouseDoubleClickEvent(QMouseEvent* Evento)
{
    QListWidget::mouseDoubleClickEvent(Evento);
}
