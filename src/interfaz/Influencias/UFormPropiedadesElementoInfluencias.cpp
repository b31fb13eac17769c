/*
 * Edits the description of one diagram node in a dialog and lists the nodes that influence it.
 * SetListaElementosI supplies the nodes to pick from and SetElementoEnEdicion loads one; either
 * may be called first, since each brings the combo box into line with the node being edited.
 * Typing only enables BBEstablecer: the text reaches the node in Establecer, run by that button
 * and by BBAceptar, which reports a real change through OnDescripcionCambiada. Node and list are
 * held as plain pointers, so both must stay alive while the dialog uses them.
 */
#include "Influencias/UFormPropiedadesElementoInfluencias.h"

#include "Comunes/UAyudaContextual.h"
#include "Comunes/UPuertoAyuda.h"
#include "Comunes/UReglasAdministracion.h"
#include "Comunes/UTextoQt.h"
#include "Editor/UComboElementos.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UReglasInfluencias.h"
#include "Principal/UFrameUtilidades.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// QComboBox::addItem stores its user data under Qt::UserRole, so this must stay that role for
// itemData and findData to find the place.
constexpr int kRolIndice = Qt::UserRole; // the node's place in the list

} // namespace

TFormPropiedadesElementoInfluencias::TFormPropiedadesElementoInfluencias(QWidget* Padre)
    : QDialog(Padre)
{
    setObjectName(QStringLiteral("FormPropiedadesElementoInfluencias"));
    setWindowTitle(QStringLiteral("Propiedades del elemento"));

    auto* stElemento = new QLabel(QStringLiteral("&Elemento"), this);
    stElemento->setObjectName(QStringLiteral("STElemento"));
    CBElemento = new QComboBox(this);
    CBElemento->setObjectName(QStringLiteral("CBElemento"));
    CBElemento->setItemDelegate(
        new TDelegadoElemento(CBElemento, [](QPainter& P, int X, int Y, const QModelIndex&) {
            FrameUtilidades().ILInfluencias().Draw(P, X, Y, 9);
        }));
    // The width follows a fixed 20 characters, so a long identifier does not stretch the dialog.
    CBElemento->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBElemento->setMinimumContentsLength(20);
    // Nothing to choose from until SetListaElementosI supplies a list.
    CBElemento->setEnabled(false);
    stElemento->setBuddy(CBElemento);

    auto* stDescripcion = new QLabel(QStringLiteral("Descri&pción"), this);
    stDescripcion->setObjectName(QStringLiteral("STDescripcion"));
    MDescripcion = new QPlainTextEdit(this);
    MDescripcion->setObjectName(QStringLiteral("MDescripcion"));
    MDescripcion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MDescripcion->setTabChangesFocus(true);
    stDescripcion->setBuddy(MDescripcion);

    BBEstablecer = new QPushButton(QStringLiteral("Establecer"), this);
    BBEstablecer->setObjectName(QStringLiteral("BBEstablecer"));
    BBEstablecer->setEnabled(false);
    // Push buttons in a QDialog are auto-default: with the focus on one, Enter would press it
    // instead of BBAceptar.
    BBEstablecer->setAutoDefault(false);

    auto* stRel = new QLabel(QStringLiteral("Ele&mentos relacionados"), this);
    stRel->setObjectName(QStringLiteral("STElemRel"));
    TVElemRel = new QTreeWidget(this);
    TVElemRel->setObjectName(QStringLiteral("TVElemRel"));
    TVElemRel->setHeaderHidden(true);
    TVElemRel->setRootIsDecorated(false);
    TVElemRel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stRel->setBuddy(TVElemRel);

    BBAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BBAceptar->setObjectName(QStringLiteral("BBAceptar"));
    BBAceptar->setDefault(true);
    BBCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BBCancelar->setObjectName(QStringLiteral("BBCancelar"));
    BBCancelar->setAutoDefault(false);
    BBAyuda = new QPushButton(QStringLiteral("Ay&uda"), this);
    BBAyuda->setObjectName(QStringLiteral("BBAyuda"));
    BBAyuda->setAutoDefault(false);

    connect(MDescripcion, &QPlainTextEdit::textChanged, this, [this] {
        // Longer text cannot be typed or pasted: what goes past the limit is cut at once.
        const QString t = MDescripcion->toPlainText();
        if (t.size() > kLargoDescripcion) {
            // setPlainText would emit textChanged again and re-enter this handler. It also sends
            // the cursor to the start, hence the move to the end. The cut falls on the end of the
            // whole text: 30 characters pasted at the start of 1010 give 1040, and the last 16 of
            // the old text go.
            const QSignalBlocker bloqueo(MDescripcion);
            MDescripcion->setPlainText(t.left(kLargoDescripcion));
            MDescripcion->moveCursor(QTextCursor::End);
        }
        BBEstablecer->setEnabled(FElementoEnEdicion != nullptr);
    });
    connect(BBEstablecer, &QPushButton::clicked, this, [this] { Establecer(); });
    connect(BBAceptar, &QPushButton::clicked, this, [this] {
        Establecer();
        accept();
    });
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FijarContextoAyuda(this, kContextoAyuda, BBAyuda);
    // activated comes only from the user's choice, so the setCurrentIndex calls below do not come
    // back here. The range check covers a list that has shrunk since the combo box was filled.
    connect(CBElemento, &QComboBox::activated, this, [this](int i) {
        if (!FListaElementos || i < 0)
            return;
        const int indice = CBElemento->itemData(i, kRolIndice).toInt();
        if (indice >= 0 && indice < FListaElementos->Count())
            SetElementoEnEdicion(FListaElementos->Get(indice));
    });

    auto* principal = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    fila->addWidget(stElemento);
    fila->addWidget(CBElemento, 1);
    principal->addLayout(fila);
    auto* rejilla = new QGridLayout;
    rejilla->addWidget(stDescripcion, 0, 0);
    rejilla->addWidget(stRel, 0, 1);
    rejilla->addWidget(MDescripcion, 1, 0);
    rejilla->addWidget(TVElemRel, 1, 1);
    rejilla->setColumnStretch(0, 3);
    rejilla->setColumnStretch(1, 2);
    principal->addLayout(rejilla, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(BBEstablecer);
    botones->addStretch(1);
    botones->addWidget(BBAceptar);
    botones->addWidget(BBCancelar);
    botones->addWidget(BBAyuda);
    principal->addLayout(botones);
    resize(sizeHint().expandedTo(QSize(520, 300)));
}

// Replaces the text without storing what was typed for the previous node; nullptr leaves the
// dialog as it was.
void TFormPropiedadesElementoInfluencias::SetElementoEnEdicion(TElemento* Elemento)
{
    if (!Elemento)
        return;
    FElementoEnEdicion = Elemento;
    {
        // Loading is not an edit: unblocked, the handler would enable BBEstablecer.
        const QSignalBlocker bloqueo(MDescripcion);
        // The box ends its lines with LF; the model keeps CR LF.
        MDescripcion->setPlainText(
            DeWin1252(FinesDeLineaLF(Elemento->Descripcion())).left(kLargoDescripcion));
    }
    BBEstablecer->setEnabled(false);
    TVElemRel->clear();
    for (TElemento* o : ElementosQueInfluyen(*Elemento))
        TVElemRel->addTopLevelItem(new QTreeWidgetItem({DeWin1252(o->Identificador())}));
    if (FListaElementos) {
        const int indice = FListaElementos->IndexOf(Elemento);
        // A node without a row gives -1 from findData, which leaves the combo box with no
        // selection.
        CBElemento->setCurrentIndex(CBElemento->findData(indice, kRolIndice));
    }
}

void TFormPropiedadesElementoInfluencias::SetListaElementosI(TListaElementosInfluencia* Lista)
{
    if (!Lista)
        return;
    FListaElementos = Lista;
    CBElemento->clear();
    CBElemento->setEnabled(true);
    // Each row carries the node's place in the whole list, not its row number: if places 0, 2 and
    // 5 pass the filter, row 1 carries 2.
    for (TElemento* e : ElementosConPropiedades(*Lista))
        CBElemento->addItem(DeWin1252(e->Identificador()), Lista->IndexOf(e));
    // Filling an empty combo box selects its first row, so the selection is set again here, to -1
    // when no node is being edited.
    CBElemento->setCurrentIndex(
        FElementoEnEdicion ? CBElemento->findData(Lista->IndexOf(FElementoEnEdicion), kRolIndice)
                           : -1);
}

// Converts the text to the model's code page and line ends before comparing, so "a", LF, "b"
// matches a stored "a", CR LF, "b" and counts as unchanged.
void TFormPropiedadesElementoInfluencias::Establecer()
{
    if (!FElementoEnEdicion)
        return;
    QString texto = MDescripcion->toPlainText();
    const std::string descripcion = FinesDeLineaCRLF(AWin1252ConAviso(texto));
    if (descripcion != FElementoEnEdicion->Descripcion()) {
        // Stored before the callback runs, so the opener already reads the new description.
        FElementoEnEdicion->SetDescripcion(descripcion);
        if (OnDescripcionCambiada)
            OnDescripcionCambiada(*FElementoEnEdicion);
    }
    BBEstablecer->setEnabled(false);
}
