/*
 * Lets the user give a number to each entry of a list through one shared edit box. SetValores
 * fills the list from a copy of the caller's values and shows the first; from then on a row change
 * goes through Seleccionar, which stores the typed text in the entry shown before and loads the
 * new one. FSeleccionadoAnterior remembers which entry the edit belongs to, so it must move
 * together with the edit's text. Aceptar runs the same step once more for the row still on show,
 * and the caller then reads the edited copy.
 */
#include "Fis/UFormValoresVariablesLinguisticas.h"

#include "Comunes/UTextoQt.h"
#include "Comunes/UUtilidades.h"
#include "Fis/UFuncionMembresia.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TTFormValoresVariablesLinguisticas::TTFormValoresVariablesLinguisticas(QWidget* Padre)
    : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("TFormValoresVariablesLinguisticas"));
    setWindowTitle(QStringLiteral("Asignar valor"));
    auto* grupo = new QGroupBox(QStringLiteral("Agregar valor"), this);
    grupo->setObjectName(QStringLiteral("GBAgregarValor"));
    ListaVariablesLinguisticasEntrada = new QListWidget(grupo);
    ListaVariablesLinguisticasEntrada->setObjectName(
        QStringLiteral("ListaVariablesLinguisticasEntrada"));
    EditValor = new QLineEdit(grupo);
    EditValor->setObjectName(QStringLiteral("EditValor"));
    auto* capaGrupo = new QVBoxLayout(grupo);
    capaGrupo->addWidget(ListaVariablesLinguisticasEntrada, 1);
    capaGrupo->addWidget(EditValor);

    BBAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BBAceptar->setObjectName(QStringLiteral("BBAceptar"));
    BBAceptar->setDefault(true);
    BBCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BBCancelar->setObjectName(QStringLiteral("BBCancelar"));
    BBCancelar->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BBAceptar);
    botones->addWidget(BBCancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(grupo, 1);
    capa->addLayout(botones);
    resize(sizeHint().expandedTo(QSize(260, 240)));

    connect(ListaVariablesLinguisticasEntrada, &QListWidget::currentRowChanged, this,
            [this](int Fila) {
                // Row -1 means the list has no current row, as after a clear, so there is nothing
                // to load.
                if (Fila >= 0)
                    Seleccionar(Fila);
            });
    connect(BBAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TTFormValoresVariablesLinguisticas::SetValores(const TListaUnidad& Valores)
{
    FListaValores = Valores;
    FSeleccionadoAnterior = 0;
    // Keeps currentRowChanged quiet until the method returns, so Seleccionar does not run while
    // the list is being refilled; the first value is loaded by hand below.
    const QSignalBlocker bloqueo(ListaVariablesLinguisticasEntrada);
    ListaVariablesLinguisticasEntrada->clear();
    for (int i = 0; i < FListaValores.Count(); ++i)
        ListaVariablesLinguisticasEntrada->addItem(
            DeWin1252(FListaValores.Get(i).nombreVariableLinguistica()));
    EditValor->clear();
    if (FListaValores.Count() > 0) {
        ListaVariablesLinguisticasEntrada->setCurrentRow(0);
        EditValor->setText(DeWin1252(NumeroATexto(FListaValores.Get(0).valor())));
        EditValor->setCursorPosition(0);
    }
}

void TTFormValoresVariablesLinguisticas::Seleccionar(int Indice)
{
    if (Indice < 0 || Indice >= FListaValores.Count())
        return;
    // The text is read before the edit is overwritten, because it still belongs to the entry at
    // FSeleccionadoAnterior. Typing 5 on row 0 and then choosing row 2 stores 5 in entry 0 and
    // leaves 2 as the entry shown.
    const std::string tecleado = AWin1252(EditValor->text());
    EditValor->setText(DeWin1252(NumeroATexto(FListaValores.Get(Indice).valor())));
    EditValor->setCursorPosition(0);
    EditValor->deselect();
    double valor = 0;
    if (FSeleccionadoAnterior < FListaValores.Count() && EsNumeroReal(tecleado, valor))
        FListaValores.Get(FSeleccionadoAnterior).SetValor(valor);
    FSeleccionadoAnterior = Indice;
}

void TTFormValoresVariablesLinguisticas::Aceptar()
{
    const int fila = ListaVariablesLinguisticasEntrada->currentRow();
    if (fila >= 0) {
        // The value typed for the entry shown counts too; showing it again keeps it.
        const QString tecleado = EditValor->text();
        Seleccionar(fila);
        EditValor->setText(tecleado);
    }
    accept();
}
