#include "Influencias/UFormBuscarElementoInfluencias.h"

#include "Comunes/UTextoQt.h"
#include "Editor/UComboElementos.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UReglasInfluencias.h"
#include "Principal/UFrameUtilidades.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
    CBElmBuscado->setItemDelegate(
        new TDelegadoElemento(CBElmBuscado, [](QPainter& P, int X, int Y, const QModelIndex& I) {
            if (const TElemento* e = ElementoDelItem(I))
                FrameUtilidades().ILInfluencias().Draw(P, X, Y, ImagenDe(*e));
        }));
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
    LlenarComboElementos(*CBElmBuscado,
                         FListaElementos
                             ? ElementosInfluenciaBuscados(*FListaElementos, CBTipo->currentIndex())
                             : std::vector<TElemento*>{});
    LDescripcion->clear();
}

TElemento* TFormbuscarElementoInfluencias::Elemento() const
{
    return ElementoDelCombo(*CBElmBuscado, FListaElementos);
}
