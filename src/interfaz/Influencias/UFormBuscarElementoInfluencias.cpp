/*
 * Builds a search dialog that narrows the diagram's nodes by type, lets the user pick one and
 * shows its description. A change of type or of list goes through Llenar, which refills the node
 * combo; a change of node only rewrites the description. The caller supplies the list after
 * construction and reads the choice back through Elemento.
 */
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

    const TBuscado buscado =
        CrearBuscado(*this, QStringLiteral("STBuscarElm"),
                     [](QPainter& P, int X, int Y, const QModelIndex& I) {
                         // A row with no element behind it gets no picture.
                         if (const TElemento* e = ElementoDelItem(I))
                             FrameUtilidades().ILInfluencias().Draw(P, X, Y, ImagenDe(*e));
                     });
    CBElmBuscado = buscado.Combo;

    auto* lTipo = new QLabel(QStringLiteral("Tipo"), this);
    lTipo->setObjectName(QStringLiteral("Label1"));
    CBTipo = new QComboBox(this);
    CBTipo->setObjectName(QStringLiteral("CBTipo"));
    // The position in this table is the filter Llenar passes on, so its order must match what
    // ElementosInfluenciaBuscados expects.
    for (const char* t : kTiposBuscablesInfluencia)
        CBTipo->addItem(DeWin1252(t));
    lTipo->setBuddy(CBTipo);

    const TPieBuscador pie = CrearPieBuscador(*this);
    LDescripcion = pie.Descripcion;
    BBAceptar = pie.Aceptar;
    BBAceptar->setDefault(true);
    BBCancelar = pie.Cancelar;

    // Connected only now because adding the first type already changes the index, and Llenar needs
    // LDescripcion to exist.
    connect(CBTipo, &QComboBox::currentIndexChanged, this, [this] { Llenar(); });
    connect(CBElmBuscado, &QComboBox::currentIndexChanged, this, [this] {
        const TElemento* e = Elemento();
        LDescripcion->setText(e ? QStringLiteral("Descripcion: ") + DeWin1252(e->Descripcion())
                                : QString());
    });
    // The dialog opens listing every node.
    CBTipo->setCurrentIndex(0);

    auto* tipo = new QHBoxLayout;
    tipo->addWidget(lTipo);
    tipo->addWidget(CBTipo, 1);
    ColocarBuscador(*this, tipo, buscado, pie);
}

void TFormbuscarElementoInfluencias::SetListaElementos(const TListaElementosInfluencia* Lista)
{
    // Only the pointer is kept, so the list must outlive its use here; null leaves no nodes to
    // offer.
    FListaElementos = Lista;
    Llenar();
}

void TFormbuscarElementoInfluencias::Llenar()
{
    LlenarComboElementos(*CBElmBuscado,
                         FListaElementos
                             ? ElementosInfluenciaBuscados(*FListaElementos, CBTipo->currentIndex())
                             : std::vector<TElemento*>{});
    // Otherwise the text of a node from the previous filter could remain.
    LDescripcion->clear();
}

TElemento* TFormbuscarElementoInfluencias::Elemento() const
{
    // Can be null, as the description handler allows for.
    return ElementoDelCombo(*CBElmBuscado, FListaElementos);
}
