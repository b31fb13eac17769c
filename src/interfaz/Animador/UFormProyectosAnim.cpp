/*
 * Shows the animators as rows of text and turns toolbar, double-click and header actions into
 * calls on the std::function events, whose handlers do the real work. The name in column 0 is the
 * key handed to those events, and the text in column 3 decides whether designing is enabled. No
 * handler here edits a row after its event, so a change appears once ActualizarLista is called
 * again. One name dialog serves both creation and editing, so each use fills its fields before
 * showing it. The sort state is global to the file, while the selection lives only in the tree.
 */
#include "Animador/UFormProyectosAnim.h"

#include "Animador/UFormNombreAnim.h"
#include "Comunes/UAyudaContextual.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UTextoQt.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Shared by every list window of the program: the column last sorted and its direction.
int gColumnaOrden = -1;
// Direction of the last sort; since gColumnaOrden starts at -1, which matches no column, the first
// header click sorts ascending.
bool gAscendente = true;

// The toolbar owns the action. Pista serves as caption, tool tip and status text at once, while
// Nombre becomes the object name by which the action can be found.
QAction* Accion(QToolBar* Barra, const char* Nombre, const QString& Pista)
{
    QAction* a = Barra->addAction(Pista);
    a->setObjectName(QString::fromLatin1(Nombre));
    a->setToolTip(Pista);
    a->setStatusTip(Pista);
    return a;
}

} // namespace

TFormProyectosAnim::TFormProyectosAnim(QWidget* Padre) : QWidget(Padre)
{
    setObjectName(QStringLiteral("FormProyectosAnim"));
    setWindowTitle(QStringLiteral("Animadores"));
    // Closing destroys the window, so a plain pointer kept to it dangles after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(520, 260);

    TBAnimador = new QToolBar(this);
    TBAnimador->setObjectName(QStringLiteral("TBAnimador"));
    TBAnimador->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBNuevo = Accion(TBAnimador, "TBNuevo", QStringLiteral("Nuevo Animador"));
    TBEliminar = Accion(TBAnimador, "TBEliminar", QStringLiteral("Eliminar Animador"));
    TBAnimador->addSeparator();
    TBDisenar = Accion(TBAnimador, "TBDisenar", QStringLiteral("Diseñar Animador"));
    TBEjecutar = Accion(TBAnimador, "TBEjecutar", QStringLiteral("Correr Animador"));
    TBAnimador->addSeparator();
    TBPropiedades = Accion(TBAnimador, "TBPropiedades", QStringLiteral("Editar Propiedades"));
    connect(TBNuevo, &QAction::triggered, this, [this] { TBNuevoClick(); });
    connect(TBEliminar, &QAction::triggered, this, [this] { TBEliminarClick(); });
    connect(TBDisenar, &QAction::triggered, this, [this] { TBDisenarClick(); });
    connect(TBEjecutar, &QAction::triggered, this, [this] { TBEjecutarClick(); });
    connect(TBPropiedades, &QAction::triggered, this, [this] { TBPropiedadesClick(); });

    LVFormularios = new QTreeWidget(this);
    LVFormularios->setObjectName(QStringLiteral("LVFormularios"));
    LVFormularios->setColumnCount(4);
    LVFormularios->setHeaderLabels({QStringLiteral("Nombre"), QStringLiteral("Fecha"),
                                    QStringLiteral("Descripción"), QStringLiteral("Diseñable")});
    LVFormularios->setRootIsDecorated(false);
    LVFormularios->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVFormularios->setSelectionMode(QAbstractItemView::SingleSelection);
    LVFormularios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVFormularios->header()->setSectionsClickable(true);
    LVFormularios->header()->setStretchLastSection(false);
    // The description takes the width the other columns leave, which is why stretching the last
    // section is turned off.
    LVFormularios->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    LVFormularios->setColumnWidth(0, 150);
    LVFormularios->setColumnWidth(1, 90);
    connect(LVFormularios->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { ColumnaClick(c); });
    connect(LVFormularios, &QTreeWidget::itemSelectionChanged, this,
            [this] { ActualizarBotones(); });
    connect(LVFormularios, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (OnDisenarForm && !NombreSeleccionado().empty())
            OnDisenarForm(NombreSeleccionado());
    });

    Estado = new QStatusBar(this);
    Estado->setObjectName(QStringLiteral("StatusBar"));
    Estado->setSizeGripEnabled(false);

    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    capas->addWidget(TBAnimador);
    capas->addWidget(LVFormularios, 1);
    capas->addWidget(Estado);

    FormNombreAnim = new TFormNombreAnim(this);
    FijarContextoAyuda(this, kContextoAyuda);
    MostrarDialogo = [](TFormNombreAnim& D) { return D.exec(); };
    // There are no rows yet and so no selection signal has come; this call disables everything but
    // TBNuevo.
    ActualizarBotones();
    // Every tool shows its caption, at any font.
    resize(std::max(width(), TBAnimador->sizeHint().width() + 8), height());
}

// The delegated constructor builds the widgets first, which ActualizarLista needs.
TFormProyectosAnim::TFormProyectosAnim(QWidget* Padre, const TVecItem& Lista)
    : TFormProyectosAnim(Padre)
{
    ActualizarLista(Lista);
}

// Rebuilds the rows from scratch in Lista's order, so an earlier sort and selection are not kept,
// and pointers to old rows become invalid.
void TFormProyectosAnim::ActualizarLista(const TVecItem& Lista)
{
    LVFormularios->clear();
    for (const TItem& item : Lista)
        new QTreeWidgetItem(LVFormularios,
                            {DeWin1252(item.Nombre), DeWin1252(item.FechaCreacion),
                             DeWin1252(item.Descripcion),
                             item.Disenable ? QStringLiteral("Si") : QStringLiteral("No")});
    // With single selection, making a row current also selects it, so the buttons have a target at
    // once.
    if (LVFormularios->topLevelItemCount() > 0)
        LVFormularios->setCurrentItem(LVFormularios->topLevelItem(0));
    // Column 2 is left out because it stretches.
    for (int c : {0, 1, 3}) {
        LVFormularios->resizeColumnToContents(c);
        // Room between the columns' texts.
        LVFormularios->setColumnWidth(c, LVFormularios->columnWidth(c) + 12);
    }
    // An empty list selects no row, so the buttons are brought up to date here without relying on
    // a selection signal.
    ActualizarBotones();
}

void TFormProyectosAnim::ActualizarBotones()
{
    const QList<QTreeWidgetItem*> seleccion = LVFormularios->selectedItems();
    const bool hay = !seleccion.isEmpty();
    TBEliminar->setEnabled(hay);
    TBPropiedades->setEnabled(hay);
    TBEjecutar->setEnabled(hay);
    // The comparison must match the "Si" that ActualizarLista writes. Testing hay first keeps
    // front() from being called on an empty list.
    TBDisenar->setEnabled(hay && seleccion.front()->text(3) == QStringLiteral("Si"));
    TBNuevo->setEnabled(true);
}

// Gives the name in Windows-1252, the encoding the events use. An empty string means no selection,
// and callers then do nothing.
std::string TFormProyectosAnim::NombreSeleccionado() const
{
    const QList<QTreeWidgetItem*> seleccion = LVFormularios->selectedItems();
    return seleccion.isEmpty() ? std::string() : AWin1252(seleccion.front()->text(0));
}

// PuedeAnexarItem is asked first with an empty item, only to obtain a suggested name, and then
// again with each name the user accepts. For example, a name refused once brings the dialog back
// with the same text, and OnCrearForm runs only after a later one is approved; cancelling at any
// round creates nothing.
void TFormProyectosAnim::TBNuevoClick()
{
    TItem item;
    bool valido = false;
    std::string sugerido;
    if (PuedeAnexarItem)
        PuedeAnexarItem(item, valido, sugerido);
    FormNombreAnim->EditNombre->setText(DeWin1252(sugerido));
    FormNombreAnim->EditDescripcion->clear();
    // The first answer was about the empty item, so it is discarded; otherwise a true there would
    // skip the dialog.
    valido = false;
    // Shown again, with what was typed, until a free name is given or the user cancels.
    while (!valido) {
        if (MostrarDialogo(*FormNombreAnim) != QDialog::Accepted)
            return;
        item.Nombre = AWin1252(FormNombreAnim->EditNombre->text());
        item.Descripcion = AWin1252(FormNombreAnim->EditDescripcion->toPlainText());
        if (PuedeAnexarItem)
            PuedeAnexarItem(item, valido, sugerido);
        else
            valido = true;
    }
    if (OnCrearForm)
        OnCrearForm(item.Nombre, item.Descripcion);
}

void TFormProyectosAnim::TBEliminarClick()
{
    // Taken before the question, so the event gets the row that was selected when the user was
    // asked.
    const std::string nombre = NombreSeleccionado();
    if (nombre.empty())
        return;
    if (PuertoMensajes().Preguntar(TextoMensaje(1004)) && OnEliminarForm)
        OnEliminarForm(nombre);
}

void TFormProyectosAnim::TBDisenarClick()
{
    if (OnDisenarForm && !NombreSeleccionado().empty())
        OnDisenarForm(NombreSeleccionado());
}

void TFormProyectosAnim::TBEjecutarClick()
{
    if (OnAnimarForm && !NombreSeleccionado().empty())
        OnAnimarForm(NombreSeleccionado());
}

void TFormProyectosAnim::TBPropiedadesClick()
{
    const QList<QTreeWidgetItem*> seleccion = LVFormularios->selectedItems();
    if (seleccion.isEmpty())
        return;
    // Copied before the dialog opens because it is still needed afterwards as the old name, and
    // the row could be gone if the list were refilled meanwhile. The event gets old and new names
    // even when they are equal.
    const QString nombre = seleccion.front()->text(0);
    FormNombreAnim->EditNombre->setText(nombre);
    FormNombreAnim->EditDescripcion->setPlainText(seleccion.front()->text(2));
    if (MostrarDialogo(*FormNombreAnim) == QDialog::Accepted && OnCambioDatosForm)
        OnCambioDatosForm(AWin1252(nombre), AWin1252(FormNombreAnim->EditNombre->text()),
                          AWin1252(FormNombreAnim->EditDescripcion->toPlainText()));
}

void TFormProyectosAnim::ColumnaClick(int Columna)
{
    // A repeated click reverses the order and another column starts ascending: clicks on 0, 0, 1
    // give ascending, descending, ascending.
    if (Columna == gColumnaOrden) {
        gAscendente = !gAscendente;
    } else {
        gColumnaOrden = Columna;
        gAscendente = true;
    }
    // Taking a row out does not delete it: the rows belong to this list until addTopLevelItems
    // gives them back, so nothing between may return early. The selection is lost on the way.
    QList<QTreeWidgetItem*> filas;
    while (LVFormularios->topLevelItemCount() > 0)
        filas.push_back(LVFormularios->takeTopLevelItem(0));
    // Both directions use a strict comparison, as the sort requires: "Ana" and "ANA" compare as 0,
    // neither goes first, and they keep their previous order.
    std::stable_sort(filas.begin(), filas.end(), [Columna](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int c = QString::compare(a->text(Columna), b->text(Columna), Qt::CaseInsensitive);
        return gAscendente ? c < 0 : c > 0;
    });
    LVFormularios->addTopLevelItems(filas);
}
