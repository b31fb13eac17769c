/*
 * Fills and draws the combo box from which a diagram element is chosen, and builds the parts of
 * the finder dialogs around it. LlenarComboElementos stores each element's address in its item;
 * ElementoDelItem and ElementoDelCombo read it back, the latter checking it against the live list.
 * A dialog calls CrearBuscado and CrearPieBuscador first, then passes both results to
 * ColocarBuscador.
 */
#include "Editor/UComboElementos.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UTextoQt.h"
#include "Editor/UReglasBuscar.h"

#include <QCollator>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Filling and reading must use the same role; it is also the one QComboBox::addItem stores its
// user data under.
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
    // Centres a 16-pixel picture in the row: a row 20 high leaves 2 pixels above it, one of 18
    // leaves 1.
    FIcono(*P, o.rect.left() + 1, o.rect.top() + (o.rect.height() - 16) / 2, Indice);
    P->setPen(o.palette.color(elegido ? QPalette::HighlightedText : QPalette::Text));
    P->drawText(o.rect.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, o.text);
}

QSize TDelegadoElemento::sizeHint(const QStyleOptionViewItem& Opcion,
                                  const QModelIndex& Indice) const
{
    const QSize s = QStyledItemDelegate::sizeHint(Opcion, Indice);
    // The 20 extra pixels match the text offset in paint; the minimum of 18 keeps the 16-pixel
    // picture within the row.
    return {s.width() + 20, std::max(s.height(), 18)};
}

const TElemento* ElementoDelItem(const QModelIndex& Indice)
{
    // An item without this data converts to 0, hence to nullptr.
    return reinterpret_cast<const TElemento*>(Indice.data(kRolElemento).value<quintptr>());
}

void LlenarComboElementos(QComboBox& Combo, const std::vector<TElemento*>& Elementos)
{
    Combo.clear();
    std::vector<std::pair<QString, TElemento*>> items;
    for (TElemento* e : Elementos)
        items.emplace_back(DeWin1252(e->Identificador()), e);
    // Collation by Spanish rules places "Árbol" among the A's, where comparing character codes
    // would put it after "Zona".
    QCollator orden{QLocale(QLocale::Spanish)};
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so names that compare equal, such as "Agua" and "agua", keep the order they had in
    // Elementos.
    std::stable_sort(items.begin(), items.end(), [&orden](const auto& A, const auto& B) {
        return orden.compare(A.first, B.first) < 0;
    });
    for (const auto& [nombre, e] : items)
        Combo.addItem(nombre, QVariant::fromValue(reinterpret_cast<quintptr>(e)));
    // Adding the first item to an empty combo selects it, so the choice is cleared at the end.
    Combo.setCurrentIndex(-1);
}

TElemento* ElementoDelCombo(const QComboBox& Combo, const TListaElementosDinamico* Lista)
{
    if (!Lista || Combo.currentIndex() < 0)
        return nullptr;
    const auto* e =
        reinterpret_cast<const TElemento*>(Combo.currentData(kRolElemento).value<quintptr>());
    // The item may outlive its element, so the stored address is not dereferenced here: it only
    // goes to ElementoQueSigue to be matched against the list.
    return ElementoQueSigue(*Lista, e);
}

TBuscado CrearBuscado(QDialog& Dialogo, const QString& NombreEtiqueta, TDibujarIconoItem Icono)
{
    auto* etiqueta = new QLabel(QStringLiteral("Elemento a buscar :"), &Dialogo);
    etiqueta->setObjectName(NombreEtiqueta);
    auto* combo = new QComboBox(&Dialogo);
    combo->setObjectName(QStringLiteral("CBElmBuscado"));
    // The combo is the delegate's parent and deletes it; setItemDelegate alone does not take
    // ownership.
    combo->setItemDelegate(new TDelegadoElemento(combo, std::move(Icono)));
    // The width comes from the 24 characters set below rather than from the items, so a long name
    // does not stretch the dialog.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(24);
    etiqueta->setBuddy(combo);
    return {etiqueta, combo};
}

TPieBuscador CrearPieBuscador(QDialog& Dialogo)
{
    auto* descripcion = new QLabel(&Dialogo);
    descripcion->setObjectName(QStringLiteral("LDescripcion"));
    descripcion->setWordWrap(true);
    descripcion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for four lines is reserved now, so texts up to that length do not change the dialog's
    // height.
    descripcion->setMinimumHeight(descripcion->fontMetrics().lineSpacing() * 4);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), &Dialogo);
    aceptar->setObjectName(QStringLiteral("BBAceptar"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), &Dialogo);
    cancelar->setObjectName(QStringLiteral("BBCancelar"));
    // Push buttons in a dialog are auto-default; turning that off here keeps Enter from rejecting
    // while Cancel has the focus.
    cancelar->setAutoDefault(false);
    QObject::connect(aceptar, &QPushButton::clicked, &Dialogo, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &Dialogo, &QDialog::reject);
    return {descripcion, aceptar, cancelar};
}

void ColocarBuscador(QDialog& Dialogo, QLayout* FilaTipo, const TBuscado& Buscado,
                     const TPieBuscador& Pie)
{
    // Created with the dialog as parent, the layout becomes the dialog's own, so the dialog must
    // not have one yet.
    auto* principal = new QVBoxLayout(&Dialogo);
    principal->addLayout(FilaTipo);
    principal->addWidget(Buscado.Etiqueta);
    principal->addWidget(Buscado.Combo);
    principal->addWidget(Pie.Descripcion, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Pie.Aceptar);
    botones->addWidget(Pie.Cancelar);
    principal->addLayout(botones);
    Dialogo.adjustSize();
}
