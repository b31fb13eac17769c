/*
 * Draws pen samples in a drop-down list. The closed box (paintEvent) and the rows of the open list
 * (TDelegadoPluma) both go through DibujarItem, so they look alike. The derived lists supply the
 * texts, the pen of each index and the line's margin, and each fills itself in its own
 * constructor, because the base constructor cannot reach their overrides.
 */
#include "Principal/UCombos.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <algorithm>
#include <iterator>

namespace {

/// Draws the list's items as the box itself draws its current item.
class TDelegadoPluma : public QStyledItemDelegate {
public:
    // The combo is the delegate's parent and so deletes it; FCombo stays valid for the delegate's
    // whole life.
    explicit TDelegadoPluma(TComboPluma* Combo) : QStyledItemDelegate(Combo), FCombo(Combo) {}

    void paint(QPainter* P, const QStyleOptionViewItem& Opcion,
               const QModelIndex& Indice) const override
    {
        FCombo->DibujarItem(*P, Opcion.rect, Indice.row(),
                            Opcion.state.testFlag(QStyle::State_Selected));
    }
    QSize sizeHint(const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override
    {
        // Adds the 50 pixels by which DibujarItem shifts the text. A row of the minimum height,
        // 16, leaves a sample box from y = 3 to y = 12.
        const QSize base = QStyledItemDelegate::sizeHint(Opcion, Indice);
        return {base.width() + 50, std::max(base.height(), 16)};
    }

private:
    TComboPluma* FCombo;
};

}  // namespace

TComboPluma::TComboPluma(QWidget* Padre) : QComboBox(Padre)
{
    setEditable(false);
    setItemDelegate(new TDelegadoPluma(this));
}

void TComboPluma::DibujarItem(QPainter& P, const QRect& R, int Indice, bool Seleccionado) const
{
    P.save();
    P.setRenderHint(QPainter::Antialiasing, false);
    const QPalette& paleta = palette();
    P.fillRect(R, Seleccionado ? paleta.highlight() : paleta.base());
    const QColor tinta = Seleccionado ? paleta.color(QPalette::HighlightedText)
                                      : paleta.color(QPalette::Text);
    // The sample box, pixels inclusive: 3 to 47 from the left, 3 inside the top and bottom.
    const int x0 = R.left() + 3;
    const int x1 = R.left() + 47;
    const int y0 = R.top() + 3;
    const int y1 = R.bottom() - 3;
    // Index -1, no selection, leaves the sample box empty and draws no text.
    if (Indice >= 0) {
        QPen pluma = PlumaDeItem(Indice);
        pluma.setColor(tinta);
        // Other caps would lengthen the line by half its width at each end, 5 pixels for the
        // widest pen.
        pluma.setCapStyle(Qt::FlatCap);
        P.setPen(pluma);
        // The integer division picks a pixel row and 0.5 its centre: in a 16-pixel row at the top,
        // (3 + 12 + 1) / 2 + 0.5 = 8.5.
        const qreal medio = (y0 + y1 + 1) / 2 + 0.5;
        P.drawLine(QPointF(x0 + MargenLinea(), medio), QPointF(x1 - MargenLinea() + 1, medio));
    }
    P.setPen(QPen(tinta, 1));
    P.setBrush(Qt::NoBrush);
    // Drawn after the line, so a thick sample cannot cover the frame.
    P.drawRect(QRectF(x0 + 0.5, y0 + 0.5, x1 - x0, y1 - y0));
    if (Indice >= 0 && Indice < count())
        P.drawText(R.adjusted(50, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, itemText(Indice));
    P.restore();
}

void TComboPluma::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opcion;
    initStyleOption(&opcion);
    // The style paints only the frame and arrow; the item is drawn below, inside the edit field.
    opcion.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opcion);
    const QRect campo =
        style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, this);
    DibujarItem(p, campo, currentIndex(), false);
}

Tpenstylecombo::Tpenstylecombo(QWidget* Padre) : TComboPluma(Padre)
{
    SetStyleList();
}

void Tpenstylecombo::SetStyleList()
{
    // Refilling loses the selection: the first item added to an empty list becomes current. The
    // order of the texts must match kEstilos in PlumaDeItem.
    clear();
    addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
              QStringLiteral("DashDot"), QStringLiteral("DashDotDot"), QStringLiteral("Clear")});
}

QPen Tpenstylecombo::PlumaDeItem(int Indice) const
{
    static const Qt::PenStyle kEstilos[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                            Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    QPen pluma(Qt::black, 1);
    // Indice must not be negative, which DibujarItem checks before asking for the pen; past the
    // table it is a solid line.
    pluma.setStyle(Indice < static_cast<int>(std::size(kEstilos)) ? kEstilos[Indice]
                                                                  : Qt::SolidLine);
    return pluma;
}

void Tpenstylecombo::SetSelection(int Estilo)
{
    if (Estilo >= 0 && Estilo <= 6)
        setCurrentIndex(Estilo < count() ? Estilo : -1);
}

Tpenwidthcombo::Tpenwidthcombo(QWidget* Padre) : TComboPluma(Padre)
{
    SetStyleList();
}

void Tpenwidthcombo::SetStyleList()
{
    clear();
    for (int ancho = 1; ancho <= 10; ++ancho)
        addItem(QString::number(ancho));
}

QPen Tpenwidthcombo::PlumaDeItem(int Indice) const
{
    return QPen(Qt::black, Indice + 1);
}

void Tpenwidthcombo::SetSelection(int8_t Ancho)
{
    // Width 0 gives -1 and width 11 gives 10, one past the last index; both end with no selection.
    const int indice = Ancho - 1;
    setCurrentIndex(indice >= 0 && indice < count() ? indice : -1);
}
