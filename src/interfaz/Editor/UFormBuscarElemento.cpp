#include "Editor/UFormBuscarElemento.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UTextoQt.h"
#include "Editor/UReglasBuscar.h"
#include "Principal/UFrameUtilidades.h"

#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kRolElemento = Qt::UserRole; // the element an item carries

/// An item of the name box: the kind's icon at the left, the name 20 pixels further.
class TDelegadoElemento : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* P, const QStyleOptionViewItem& Opcion,
               const QModelIndex& Indice) const override
    {
        QStyleOptionViewItem o = Opcion;
        initStyleOption(&o, Indice);
        const bool elegido = o.state & QStyle::State_Selected;
        P->fillRect(o.rect, o.palette.brush(elegido ? QPalette::Highlight : QPalette::Base));
        const auto* e = reinterpret_cast<const TElemento*>(
            Indice.data(kRolElemento).value<quintptr>());
        if (e != nullptr)
            FrameUtilidades().dibujarIconoEn(*P, o.rect.left() + 1,
                                             o.rect.top() + (o.rect.height() - 16) / 2,
                                             static_cast<int16_t>(e->Tipo()), true);
        P->setPen(o.palette.color(elegido ? QPalette::HighlightedText : QPalette::Text));
        P->drawText(o.rect.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, o.text);
    }
    QSize sizeHint(const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(Opcion, Indice);
        return {s.width() + 20, std::max(s.height(), 18)};
    }
};

} // namespace

TFormBuscarElemento::TFormBuscarElemento(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormBuscarElemento"));
    setWindowTitle(QStringLiteral("Buscar Elemento"));

    auto* lTipo = new QLabel(QStringLiteral("Tipo"), this);
    lTipo->setObjectName(QStringLiteral("LTipo"));
    CBTipo = new QComboBox(this);
    CBTipo->setObjectName(QStringLiteral("CBTipo"));
    for (const char* t : kTiposBuscables)
        CBTipo->addItem(DeWin1252(t));
    CBTipo->setCurrentIndex(0);
    lTipo->setBuddy(CBTipo);

    RBTodos = new QRadioButton(QStringLiteral("Todos"), this);
    RBTodos->setObjectName(QStringLiteral("RBTodos"));
    RBTodos->setChecked(true);
    RBMal = new QRadioButton(QStringLiteral("Mal definidos"), this);
    RBMal->setObjectName(QStringLiteral("RBMal"));

    auto* lBuscado = new QLabel(QStringLiteral("Elemento a buscar :"), this);
    lBuscado->setObjectName(QStringLiteral("LElmBuscado"));
    CBElmBuscado = new QComboBox(this);
    CBElmBuscado->setObjectName(QStringLiteral("CBElmBuscado"));
    CBElmBuscado->setItemDelegate(new TDelegadoElemento(CBElmBuscado));
    CBElmBuscado->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBElmBuscado->setMinimumContentsLength(24);
    lBuscado->setBuddy(CBElmBuscado);

    LDescripcion = new QLabel(this);
    LDescripcion->setObjectName(QStringLiteral("LDescripcion"));
    LDescripcion->setWordWrap(true);
    LDescripcion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LDescripcion->setMinimumHeight(LDescripcion->fontMetrics().lineSpacing() * 4);

    BBAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BBAceptar->setObjectName(QStringLiteral("BBAceptar"));
    BBCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BBCancelar->setObjectName(QStringLiteral("BBCancelar"));
    BBCancelar->setAutoDefault(false);
    connect(BBAceptar, &QPushButton::clicked, this, &TFormBuscarElemento::accept);
    connect(BBCancelar, &QPushButton::clicked, this, &TFormBuscarElemento::reject);

    connect(CBTipo, &QComboBox::currentIndexChanged, this, [this] { Llenar(); });
    connect(RBTodos, &QRadioButton::toggled, this, [this] { Llenar(); });
    connect(CBElmBuscado, &QComboBox::currentIndexChanged, this,
            [this] { CBElmBuscadoChange(); });

    auto* principal = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(lTipo);
    filtros->addWidget(CBTipo, 1);
    filtros->addSpacing(12);
    filtros->addWidget(RBTodos);
    filtros->addWidget(RBMal);
    principal->addLayout(filtros);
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

void TFormBuscarElemento::SetListaElementos(const TListaElementosDinamico* Lista)
{
    FListaElementos = Lista;
    Llenar();
}

void TFormBuscarElemento::Llenar()
{
    CBElmBuscado->clear();
    if (FListaElementos != nullptr) {
        std::vector<std::pair<QString, TElemento*>> items;
        for (TElemento* e :
             ElementosBuscados(*FListaElementos, CBTipo->currentIndex(), RBMal->isChecked()))
            items.emplace_back(DeWin1252(e->Identificador()), e);
        // As a reader of Spanish expects: accents and capitals do not push a name to the end.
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

void TFormBuscarElemento::CBElmBuscadoChange()
{
    const TElemento* e = Elemento();
    LDescripcion->setText(e != nullptr ? DeWin1252(DescripcionBuscada(*e)) : QString());
}

TElemento* TFormBuscarElemento::Elemento() const
{
    if (FListaElementos == nullptr || CBElmBuscado->currentIndex() < 0)
        return nullptr;
    const auto* e = reinterpret_cast<const TElemento*>(
        CBElmBuscado->currentData(kRolElemento).value<quintptr>());
    return ElementoQueSigue(*FListaElementos, e);
}
