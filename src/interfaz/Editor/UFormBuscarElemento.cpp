#include "Editor/UFormBuscarElemento.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UTextoQt.h"
#include "Editor/UComboElementos.h"
#include "Editor/UReglasBuscar.h"
#include "Principal/UFrameUtilidades.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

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
    CBElmBuscado->setItemDelegate(
        new TDelegadoElemento(CBElmBuscado, [](QPainter& P, int X, int Y, const QModelIndex& I) {
            if (const TElemento* e = ElementoDelItem(I))
                FrameUtilidades().dibujarIconoEn(P, X, Y, static_cast<int16_t>(e->Tipo()), true);
        }));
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
    LlenarComboElementos(*CBElmBuscado,
                         FListaElementos ? ElementosBuscados(*FListaElementos,
                                                             CBTipo->currentIndex(),
                                                             RBMal->isChecked())
                                         : std::vector<TElemento*>{});
    LDescripcion->clear();
}

void TFormBuscarElemento::CBElmBuscadoChange()
{
    const TElemento* e = Elemento();
    LDescripcion->setText(e != nullptr ? DeWin1252(DescripcionBuscada(*e)) : QString());
}

TElemento* TFormBuscarElemento::Elemento() const
{
    return ElementoDelCombo(*CBElmBuscado, FListaElementos);
}
