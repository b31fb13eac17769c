#include "Motor/UFormModificarVariables.h"

#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

constexpr int kColumnaNombre = 0;
constexpr int kColumnaValor = 1;
// Rows shown before any engine is given.
constexpr int kFilasIniciales = 30;

} // namespace

TFormModificarVariables::TFormModificarVariables(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormModificarVariables"));
    setWindowTitle(QStringLiteral("Modificar Variables"));
    setFixedSize(358, 353);

    LVariables = new QLabel(QStringLiteral("Variables de Simulación editables"), this);
    LVariables->setObjectName(QStringLiteral("LVariables"));
    LVariables->setGeometry(8, 8, 342, 16);

    SGVariables = new QTableWidget(kFilasIniciales, 2, this);
    SGVariables->setObjectName(QStringLiteral("SGVariables"));
    SGVariables->setGeometry(8, 28, 342, 281);
    SGVariables->setHorizontalHeaderLabels(
        {QStringLiteral("Nombre Variable"), QStringLiteral("Valor Actual")});
    SGVariables->verticalHeader()->hide();
    SGVariables->horizontalHeader()->setDefaultSectionSize(150);
    SGVariables->horizontalHeader()->setStretchLastSection(true);
    SGVariables->horizontalHeader()->setHighlightSections(false);
    SGVariables->verticalHeader()->setDefaultSectionSize(18);
    SGVariables->setSelectionMode(QAbstractItemView::SingleSelection);
    // A value is typed as soon as its cell is reached, as in a grid whose editor is always shown.
    SGVariables->setEditTriggers(QAbstractItemView::AllEditTriggers);
    SGVariables->setTabKeyNavigation(false);
    connect(SGVariables, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* Celda) { ValidarCelda(Celda); });

    BBAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BBAceptar->setObjectName(QStringLiteral("BBAceptar"));
    BBAceptar->setGeometry(182, 319, 80, 26);
    BBAceptar->setAutoDefault(false);
    connect(BBAceptar, &QPushButton::clicked, this, [this] { BBAceptarClick(); });
    BBCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BBCancelar->setObjectName(QStringLiteral("BBCancelar"));
    BBCancelar->setGeometry(270, 319, 80, 26);
    BBCancelar->setAutoDefault(false);
    connect(BBCancelar, &QPushButton::clicked, this, &TFormModificarVariables::reject);
    AjustarAlTexto();
}

bool TFormModificarVariables::SetMotor(TMotor* Motor)
{
    const bool tomado = FModificador.SetMotor(Motor);
    MostrarVariables();
    return tomado;
}

bool TFormModificarVariables::SetListaMotores(const std::vector<TMotor*>& Motores,
                                              int MotoresActivos)
{
    const bool tomados = FModificador.SetListaMotores(Motores, MotoresActivos);
    MostrarVariables();
    return tomados;
}

int TFormModificarVariables::NumeroDeVariablesDisponibles() const
{
    return FModificador.NumeroDeVariablesDisponibles();
}

void TFormModificarVariables::MostrarVariables()
{
    const QSignalBlocker bloqueo(SGVariables);
    const TListaVariables& variables = FModificador.ListaVariables();
    SGVariables->clearContents();
    SGVariables->setRowCount(static_cast<int>(variables.size()));
    for (int fila = 0; fila < static_cast<int>(variables.size()); ++fila) {
        const Variable& v = variables[static_cast<size_t>(fila)];
        auto* nombre = new QTableWidgetItem(DeWin1252(NombreDeFila(v)));
        // The name only says which value the row holds.
        nombre->setFlags(nombre->flags() & ~Qt::ItemIsEditable);
        SGVariables->setItem(fila, kColumnaNombre, nombre);
        SGVariables->setItem(fila, kColumnaValor,
                             new QTableWidgetItem(DeWin1252(TextoDeValor(v.Valor))));
    }
}

void TFormModificarVariables::ValidarCelda(QTableWidgetItem* Celda)
{
    const int fila = Celda->row();
    if (Celda->column() != kColumnaValor || fila < 0 || fila >= NumeroDeVariablesDisponibles())
        return;
    const Variable& v = FModificador.ListaVariables()[static_cast<size_t>(fila)];
    const int codigo = FModificador.ValidarCelda(fila, AWin1252(Celda->text()));
    {
        const QSignalBlocker bloqueo(SGVariables);
        Celda->setText(DeWin1252(TextoDeValor(v.Valor)));
    }
    if (codigo == 0)
        return;
    // The cell's editor is still closing: a message box opened now would take its focus and
    // have it commit the same text again. Until the box is shown, OK keeps the dialog open.
    FErrorPendiente = true;
    QMetaObject::invokeMethod(
        this,
        [this, nombre = v.Nombre, codigo] {
            FErrorPendiente = false;
            MostrarError(static_cast<uint16_t>(codigo), nombre);
        },
        Qt::QueuedConnection);
}

bool TFormModificarVariables::TerminarEdicion()
{
    // Leaving the current cell commits its editor, which validates through itemChanged. A cell
    // refused before OK was handled (a mouse click on OK ends the editing first) counts too.
    const QModelIndex actual = SGVariables->currentIndex();
    SGVariables->setCurrentIndex(QModelIndex());
    SGVariables->setCurrentIndex(actual);
    return !FErrorPendiente;
}

void TFormModificarVariables::BBAceptarClick()
{
    if (!TerminarEdicion())
        return; // stays open with the value shown again
    // An engine still inside a long step has written nothing yet: OK may be pressed again.
    if (!FModificador.Aceptar())
        return;
    FCancelado = true; // closing by OK resumes nothing
    accept();
}

void TFormModificarVariables::reject()
{
    if (!FCancelado) {
        FCancelado = true;
        FModificador.Cancelar();
    }
    TFormBaseCerrar::reject();
}
