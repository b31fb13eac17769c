/*
 * Lets the user create, rename, delete and choose scenarios, with every decision left to a
 * TReglasEscenarios object. The widgets pass clicks and typed text to it, and MostrarEstado then
 * sets captions and enabled buttons from its answers. SetListas must come first: before it there
 * are no rules and only closing or typing has an effect. Creating, renaming and deleting go to the
 * rules at once, whereas the final choice goes to them when the dialog is accepted.
 */
#include "Editor/UFormEditarEscenarios.h"

#include "Comunes/UTextoQt.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TFormEditarEscenarios::TFormEditarEscenarios(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormEditarEscenarios"));
    setWindowTitle(QStringLiteral("Modificar Escenarios"));

    LEscenarios = new QListWidget(this);
    LEscenarios->setObjectName(QStringLiteral("LEscenarios"));
    LEscenarios->setSelectionMode(QAbstractItemView::SingleSelection);
    // Room for a whole name of 20 characters.
    LEscenarios->setMinimumWidth(LEscenarios->fontMetrics().averageCharWidth() * 24);
    connect(LEscenarios, &QListWidget::itemClicked, this, [this] { LEscenariosClick(); });

    STNombreEsc = new QLabel(QStringLiteral("Nombre del escenario"), this);
    STNombreEsc->setObjectName(QStringLiteral("STNombreEsc"));
    EEscenarios = new QLineEdit(this);
    EEscenarios->setObjectName(QStringLiteral("EEscenarios"));
    // The stored name field holds 20 characters.
    EEscenarios->setMaxLength(TReglasEscenarios::kLargoMaximo);
    STNombreEsc->setBuddy(EEscenarios);
    // Each edit reaches the rules before the buttons are refreshed, since their state can depend
    // on the text. Code that fills the box for another reason blocks this signal.
    connect(EEscenarios, &QLineEdit::textChanged, this, [this](const QString& Texto) {
        if (FReglas)
            FReglas->SetTexto(AWin1252(Texto));
        MostrarEstado();
    });

    auto boton = [this](const char* Nombre, const QString& Titulo) {
        auto* b = new QPushButton(Titulo, this);
        b->setObjectName(QString::fromLatin1(Nombre));
        b->setAutoDefault(false);
        return b;
    };
    BnNuevo = boton("BnNuevo", QStringLiteral("Nuevo"));
    BnCambiar = boton("BnCambiar", QStringLiteral("Cambiar Nombre"));
    BnEliminar = boton("BnEliminar", QStringLiteral("Eliminar"));
    BBAceptar = boton("BBAceptar", QStringLiteral("&Seleccionar"));
    BBCancelar = boton("BBCancelar", QStringLiteral("&Cerrar"));
    connect(BnNuevo, &QPushButton::clicked, this, [this] { BnNuevoClick(); });
    connect(BnCambiar, &QPushButton::clicked, this, [this] { BnCambiarClick(); });
    connect(BnEliminar, &QPushButton::clicked, this, [this] { BnEliminarClick(); });
    connect(BBAceptar, &QPushButton::clicked, this, [this] { BBAceptarClick(); });
    connect(BBCancelar, &QPushButton::clicked, this, &TFormEditarEscenarios::reject);

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(LEscenarios, 0, 0, 6, 1);
    rejilla->addWidget(STNombreEsc, 0, 1);
    rejilla->addWidget(EEscenarios, 1, 1);
    rejilla->addWidget(BnNuevo, 2, 1);
    rejilla->addWidget(BnCambiar, 3, 1);
    rejilla->addWidget(BnEliminar, 4, 1);
    rejilla->setRowStretch(5, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(BBAceptar);
    abajo->addWidget(BBCancelar);
    rejilla->addLayout(abajo, 6, 0, 1, 2);
    rejilla->setColumnStretch(0, 1);
    // The longer of the two captions the button takes sets its width.
    BnCambiar->setMinimumWidth(
        BnCambiar->fontMetrics().horizontalAdvance(QStringLiteral("Cambiar Nombre")) +
        BnCambiar->sizeHint().width() -
        BnCambiar->fontMetrics().horizontalAdvance(BnCambiar->text()));
    // There are no rules yet, so this shows "Crear Nuevo" and disables all the buttons but
    // BBCancelar.
    MostrarEstado();
    adjustSize();
}

TFormEditarEscenarios::~TFormEditarEscenarios() = default;

void TFormEditarEscenarios::SetListas(TListaEscenarios& Escenarios,
                                      const TListaElementosDinamico* Elementos,
                                      TEscenario* EnUso)
{
    // A second call replaces the rules, so Cambio and EscenarioSeleccionado then answer for the
    // new lists alone. The rules must exist before the list is filled from them.
    FReglas = std::make_unique<TReglasEscenarios>(Escenarios, Elementos, EnUso);
    LlenarLista();
    BnNuevoClick();
}

bool TFormEditarEscenarios::Cambio() const { return FReglas && FReglas->Cambio(); }

TEscenario* TFormEditarEscenarios::EscenarioSeleccionado() const
{
    return FReglas ? FReglas->Seleccionado() : nullptr;
}

void TFormEditarEscenarios::LlenarLista()
{
    // Rows keep the order of Nombres because LEscenariosClick hands the row number back to the
    // rules; sorting the widget would select the wrong scenario.
    LEscenarios->clear();
    if (FReglas)
        for (const std::string& n : FReglas->Nombres())
            LEscenarios->addItem(DeWin1252(n));
}

// Run after each change in the rules or the text. Without rules the short-circuited tests disable
// the buttons and never touch the null pointer.
void TFormEditarEscenarios::MostrarEstado()
{
    const bool hay = FReglas != nullptr;
    BnCambiar->setText(QString::fromLatin1(hay ? FReglas->TituloCambiar() : "Crear Nuevo"));
    BnCambiar->setEnabled(hay && FReglas->CambiarHabilitado());
    BnEliminar->setEnabled(hay && FReglas->EliminarHabilitado());
    BBAceptar->setEnabled(hay && FReglas->AceptarHabilitado());
    BnNuevo->setEnabled(hay);
}

void TFormEditarEscenarios::BnNuevoClick()
{
    // Also the closing step of SetListas, renaming and deleting, so each of them ends with no row
    // chosen and an empty box.
    if (FReglas)
        FReglas->Nuevo();
    LEscenarios->clearSelection();
    LEscenarios->setCurrentRow(-1);
    {
        // With the signal live, clearing would send an empty text to the rules as if the user had
        // typed it, right after Nuevo.
        const QSignalBlocker b(EEscenarios);
        EEscenarios->clear();
    }
    EEscenarios->setFocus();
    MostrarEstado();
}

void TFormEditarEscenarios::LEscenariosClick()
{
    // A current row of -1 means that nothing is chosen, as BnNuevoClick leaves it.
    if (!FReglas || LEscenarios->currentRow() < 0)
        return;
    FReglas->ElegirEnLista(LEscenarios->currentRow());
    {
        // The text comes from the rules, so it must not go back to them as an edit.
        const QSignalBlocker b(EEscenarios);
        EEscenarios->setText(DeWin1252(FReglas->Texto()));
    }
    // With the whole name selected, typing replaces it.
    EEscenarios->selectAll();
    EEscenarios->setFocus();
    MostrarEstado();
    // The name shown is the one already held: renaming waits for an edit.
    BnCambiar->setEnabled(false);
}

void TFormEditarEscenarios::BnCambiarClick()
{
    if (!FReglas)
        return;
    // The user sees the name that will be stored before it is.
    if (QString nombre = EEscenarios->text(); ReemplazarFueraDeWin1252(nombre)) {
        // This raises textChanged, so the rules already hold the replaced name when the user
        // presses again.
        EEscenarios->setText(nombre);
        return;
    }
    // The rules take the text as it stands in the box before they act on it.
    FReglas->SetTexto(AWin1252(EEscenarios->text()));
    FReglas->CrearOCambiar();
    // The names may have changed, so the rows are rebuilt from the rules before the selection and
    // the box are reset.
    LlenarLista();
    BnNuevoClick();
}

void TFormEditarEscenarios::BnEliminarClick()
{
    if (!FReglas)
        return;
    // What is deleted is the scenario the rules hold as chosen; the widget's row is not consulted.
    FReglas->Eliminar();
    LlenarLista();
    BnNuevoClick();
}

void TFormEditarEscenarios::BBAceptarClick()
{
    // The rules settle the choice before accept closes the dialog, so the opener can read
    // EscenarioSeleccionado afterwards. BBCancelar goes straight to reject and skips this step.
    if (FReglas)
        FReglas->Aceptar();
    accept();
}
