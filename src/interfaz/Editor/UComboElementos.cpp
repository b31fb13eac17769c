#include "Editor/UComboElementos.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UTextoQt.h"
#include "Editor/UReglasBuscar.h"

#include <QCollator>
#include <QComboBox>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

constexpr int kRolElemento = Qt::UserRole;

} // namespace

TDelegadoElemento::TDelegadoElemento(QObject* Padre, TDibujarIconoItem Icono)
    : QStyledItemDelegate(Padre), FIcono(std::move(Icono))
{
}

void TDelegadoElemento::paint(QPainter* P, const QStyleOptionViewItem& Opcion,
                              const QModelIndex& Indice) const
{
    QStyleOptionViewItem o = Opcion;
    initStyleOption(&o, Indice);
    const bool elegido = o.state & QStyle::State_Selected;
    P->fillRect(o.rect, o.palette.brush(elegido ? QPalette::Highlight : QPalette::Base));
    FIcono(*P, o.rect.left() + 1, o.rect.top() + (o.rect.height() - 16) / 2, Indice);
    P->setPen(o.palette.color(elegido ? QPalette::HighlightedText : QPalette::Text));
    P->drawText(o.rect.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, o.text);
}

QSize TDelegadoElemento::sizeHint(const QStyleOptionViewItem& Opcion,
                                  const QModelIndex& Indice) const
{
    const QSize s = QStyledItemDelegate::sizeHint(Opcion, Indice);
    return {s.width() + 20, std::max(s.height(), 18)};
}

const TElemento* ElementoDelItem(const QModelIndex& Indice)
{
    return reinterpret_cast<const TElemento*>(Indice.data(kRolElemento).value<quintptr>());
}

void LlenarComboElementos(QComboBox& Combo, const std::vector<TElemento*>& Elementos)
{
    Combo.clear();
    std::vector<std::pair<QString, TElemento*>> items;
    for (TElemento* e : Elementos)
        items.emplace_back(DeWin1252(e->Identificador()), e);
    QCollator orden{QLocale(QLocale::Spanish)};
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&orden](const auto& A, const auto& B) {
        return orden.compare(A.first, B.first) < 0;
    });
    for (const auto& [nombre, e] : items)
        Combo.addItem(nombre, QVariant::fromValue(reinterpret_cast<quintptr>(e)));
    Combo.setCurrentIndex(-1);
}

TElemento* ElementoDelCombo(const QComboBox& Combo, const TListaElementosDinamico* Lista)
{
    if (!Lista || Combo.currentIndex() < 0)
        return nullptr;
    const auto* e =
        reinterpret_cast<const TElemento*>(Combo.currentData(kRolElemento).value<quintptr>());
    return ElementoQueSigue(*Lista, e);
}
