/*
 * Offers a two-filter search whose result is a single element. The kind combo and the radio
 * buttons feed Llenar, which rebuilds the name combo from the list given to SetListaElementos;
 * picking a name then updates the description. The chosen element is not stored: Elemento works it
 * out from the name combo and the list at each call. Until a list is set, both combos can be used
 * but no names are offered.
 */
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

    const TBuscado buscado =
        CrearBuscado(*this, QStringLiteral("LElmBuscado"),
                     [](QPainter& P, int X, int Y, const QModelIndex& I) {
                         // An item that carries no element gets no icon.
                         if (const TElemento* e = ElementoDelItem(I))
                             FrameUtilidades().dibujarIconoEn(P, X, Y,
                                                              static_cast<int16_t>(e->Tipo()), true);
                     });
    CBElmBuscado = buscado.Combo;
    const TPieBuscador pie = CrearPieBuscador(*this);
    LDescripcion = pie.Descripcion;
    BBAceptar = pie.Aceptar;
    BBCancelar = pie.Cancelar;

    // Connected after the initial kind and radio button are set, so those settings trigger no
    // refill.
    connect(CBTipo, &QComboBox::currentIndexChanged, this, [this] { Llenar(); });
    // The two buttons exclude each other under the same parent, so RBTodos toggles whichever one
    // is pressed and one connection serves both.
    connect(RBTodos, &QRadioButton::toggled, this, [this] { Llenar(); });
    connect(CBElmBuscado, &QComboBox::currentIndexChanged, this,
            [this] { CBElmBuscadoChange(); });

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(lTipo);
    filtros->addWidget(CBTipo, 1);
    filtros->addSpacing(12);
    filtros->addWidget(RBTodos);
    filtros->addWidget(RBMal);
    ColocarBuscador(*this, filtros, buscado, pie);
}

void TFormBuscarElemento::SetListaElementos(const TListaElementosDinamico* Lista)
{
    FListaElementos = Lista;
    Llenar();
}

void TFormBuscarElemento::Llenar()
{
    // The row of CBTipo is itself the kind filter, so the combo must keep the order of
    // kTiposBuscables; row 0 passes 0.
    LlenarComboElementos(*CBElmBuscado,
                         FListaElementos ? ElementosBuscados(*FListaElementos,
                                                             CBTipo->currentIndex(),
                                                             RBMal->isChecked())
                                         : std::vector<TElemento*>{});
    // Cleared last, so no description from the previous filter stays, whatever the refill
    // signalled.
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
