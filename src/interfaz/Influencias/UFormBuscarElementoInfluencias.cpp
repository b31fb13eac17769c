#include "Influencias/UFormBuscarElementoInfluencias.h"

#include "Comunes/UTextoQt.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UReglasInfluencias.h"
#include "Principal/UFrameUtilidades.h"

#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kRolElemento = Qt::UserRole; // the node an item carries

/// The picture of a node's kind in the influence image list.
int ImagenDe(const TElemento& E)
{
    switch (E.Tipo()) {
    case TTipoElemento::Clon:
        return 10;
    case TTipoElemento::CicloI:
        return 12;
    default:
        return 9;
    }
}

/// An item of the name list: its kind's picture at the left, the name 20 pixels further.
class TDelegadoNodo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* P, const QStyleOptionViewItem& Opcion,
               const QModelIndex& Indice) const override
    {
        QStyleOptionViewItem o = Opcion;
        initStyleOption(&o, Indice);
        const bool elegido = o.state & QStyle::State_Selected;
        P->fillRect(o.rect, o.palette.brush(elegido ? QPalette::Highlight : QPalette::Base));
        if (const auto* e =
                reinterpret_cast<const TElemento*>(Indice.data(kRolElemento).value<quintptr>()))
            FrameUtilidades().ILInfluencias().Draw(
                *P, o.rect.left() + 1, o.rect.top() + (o.rect.height() - 16) / 2, ImagenDe(*e));
        P->setPen(o.palette.color(elegido ? QPalette::HighlightedText : QPalette::Text));
        P->drawText(o.rect.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, o.text);
    }
    QSize sizeHint(const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override
    {
        const QSize s = QStyledItemDelegate::sizeHint(Opcion, Indice);
        return {s.width() + 20, std::max(s.height(), 18)};
    }
};

} // namespace

TFormbuscarElementoInfluencias::TFormbuscarElementoInfluencias(QWidget* Padre)
    : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormbuscarElementoInfluencias"));
    setWindowTitle(QStringLiteral("Buscar Elemento"));

    auto* lBuscado = new QLabel(QStringLiteral("Elemento a buscar :"), this);
    lBuscado->setObjectName(QStringLiteral("STBuscarElm"));
    CBElmBuscado = new QComboBox(this);
    CBElmBuscado->setObjectName(QStringLiteral("CBElmBuscado"));
    CBElmBuscado->setItemDelegate(new TDelegadoNodo(CBElmBuscado));
    CBElmBuscado->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBElmBuscado->setMinimumContentsLength(24);
    lBuscado->setBuddy(CBElmBuscado);

    auto* lTipo = new QLabel(QStringLiteral("Tipo"), this);
    lTipo->setObjectName(QStringLiteral("Label1"));
    CBTipo = new QComboBox(this);
    CBTipo->setObjectName(QStringLiteral("CBTipo"));
    for (const char* t : kTiposBuscablesInfluencia)
        CBTipo->addItem(DeWin1252(t));
    lTipo->setBuddy(CBTipo);

    LDescripcion = new QLabel(this);
    LDescripcion->setObjectName(QStringLiteral("LDescripcion"));
    LDescripcion->setWordWrap(true);
    LDescripcion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LDescripcion->setMinimumHeight(LDescripcion->fontMetrics().lineSpacing() * 4);

    BBAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BBAceptar->setObjectName(QStringLiteral("BBAceptar"));
    BBAceptar->setDefault(true);
    BBCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BBCancelar->setObjectName(QStringLiteral("BBCancelar"));
    BBCancelar->setAutoDefault(false);
    connect(BBAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);

    connect(CBTipo, &QComboBox::currentIndexChanged, this, [this] { Llenar(); });
    connect(CBElmBuscado, &QComboBox::currentIndexChanged, this, [this] {
        const TElemento* e = Elemento();
        LDescripcion->setText(e ? QStringLiteral("Descripcion: ") + DeWin1252(e->Descripcion())
                                : QString());
    });
    // The dialog opens listing every node.
    CBTipo->setCurrentIndex(0);

    auto* principal = new QVBoxLayout(this);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(lTipo);
    tipo->addWidget(CBTipo, 1);
    principal->addLayout(tipo);
    principal->addWidget(lBuscado);
    principal->addWidget(CBElmBuscado);
    principal->addWidget(LDescripcion, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BBAceptar);
    botones->addWidget(BBCancelar);
    principal->addLayout(botones);
    adjustSize();
}

void TFormbuscarElementoInfluencias::SetListaElementos(const TListaElementosInfluencia* Lista)
{
    FListaElementos = Lista;
    Llenar();
}

void TFormbuscarElementoInfluencias::Llenar()
{
    CBElmBuscado->clear();
    if (FListaElementos) {
        std::vector<std::pair<QString, TElemento*>> items;
        for (TElemento* e : ElementosInfluenciaBuscados(*FListaElementos, CBTipo->currentIndex()))
            items.emplace_back(DeWin1252(e->Identificador()), e);
        QCollator orden{QLocale(QLocale::Spanish)};
        orden.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(items.begin(), items.end(), [&orden](const auto& A, const auto& B) {
            return orden.compare(A.first, B.first) < 0;
        });
        for (const auto& [nombre, e] : items)
            CBElmBuscado->addItem(nombre, QVariant::fromValue(reinterpret_cast<quintptr>(e)));
    }
    CBElmBuscado->setCurrentIndex(-1);
    LDescripcion->clear();
}

TElemento* TFormbuscarElementoInfluencias::Elemento() const
{
    if (!FListaElementos || CBElmBuscado->currentIndex() < 0)
        return nullptr;
    auto* e =
        reinterpret_cast<TElemento*>(CBElmBuscado->currentData(kRolElemento).value<quintptr>());
    return FListaElementos->IndexOf(e) >= 0 ? e : nullptr;
}
