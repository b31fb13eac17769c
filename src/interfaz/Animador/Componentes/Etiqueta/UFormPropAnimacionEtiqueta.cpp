/*
 * Edits which variable a label shows and how, working on a data object lent by the caller.
 * SetDatos must come first: it stores the pointer and fills the controls. Clicks and selection
 * changes then keep the enabled state and the vector position in step with the chosen variable.
 * The accept button closes the form only if TomarDatos could put the choices into the data.
 */
#include "Animador/Componentes/Etiqueta/UFormPropAnimacionEtiqueta.h"

#include "Animador/Componentes/Etiqueta/UEtiquetaAnimBase.h"
#include "Animador/UFormPropAnimacion.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UTextoQt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormPropAnimacionEtiqueta::TFormPropAnimacionEtiqueta(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormPropAnimacionEtiqueta"));
    setWindowTitle(QStringLiteral("Propiedades (Animación) de la Etiqueta"));
    CBVariable = new QCheckBox(QStringLiteral("Variable : "), this);
    CBVariable->setObjectName(QStringLiteral("CBVariable"));
    CBVariables = new QComboBox(this);
    CBVariables->setObjectName(QStringLiteral("CBVariables"));
    CBVariables->setMinimumContentsLength(15);
    SEPosVector = CrearPosicionVector(this, QStringLiteral("SEPosVector"));
    CBVerNombre = new QCheckBox(QStringLiteral("Ver Nombre"), this);
    CBVerNombre->setObjectName(QStringLiteral("CBVerNombre"));
    CBVerValor = new QCheckBox(QStringLiteral("Ver Valor"), this);
    CBVerValor->setObjectName(QStringLiteral("CBVerValor"));
    BAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BAceptar->setObjectName(QStringLiteral("BAceptar"));
    BAceptar->setDefault(true);
    BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(CBVariable, 0, 0);
    rejilla->addWidget(CBVariables, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Pos Vector :"), this), 0, 2);
    rejilla->addWidget(SEPosVector, 0, 3);
    rejilla->addWidget(CBVerNombre, 1, 1);
    rejilla->addWidget(CBVerValor, 2, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BAceptar);
    botones->addWidget(BCancelar);
    auto* capas = new QVBoxLayout(this);
    capas->addLayout(rejilla);
    capas->addStretch(1);
    capas->addLayout(botones);

    connect(CBVariable, &QCheckBox::clicked, this, [this] { VariableClick(); });
    // This signal also fires when code changes the selection, for instance while the list is being
    // filled, not only when the user picks a row.
    connect(CBVariables, &QComboBox::currentIndexChanged, this, [this] { VariablesChange(); });
    connect(BAceptar, &QPushButton::clicked, this, [this] {
        if (TomarDatos())
            accept();
    });
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The pointer is kept, not the data, so the object has to live as long as the form uses it.
void TFormPropAnimacionEtiqueta::SetDatos(TDatosInterfazPropAnimacionEtiqueta* Datos)
{
    FDatos = Datos;
    MostrarDatos();
}

void TFormPropAnimacionEtiqueta::MostrarDatos()
{
    Asegurar(FDatos != nullptr, "Antes debe asignar FDatos");
    MostrarVariables(*CBVariables, *FDatos);
    // Called explicitly because the index signal stays silent when filling the list leaves the
    // index unchanged. It comes before the stored position is set below, so that position has the
    // last word.
    VariablesChange();
    // The box starts checked exactly when the list has a selected variable; index -1 means none.
    CBVariable->setChecked(CBVariables->currentIndex() >= 0);
    // Positions are stored from 0 and shown from 1, so a stored 0 appears as 1.
    SEPosVector->SetValue(FDatos->PosicionVector() + 1);
    CBVerNombre->setChecked(FDatos->VerNombre());
    CBVerValor->setChecked(FDatos->VerValor());
    // setChecked does not emit clicked, so the enabled state has to be brought up to date by hand.
    VariableClick();
}

void TFormPropAnimacionEtiqueta::VariableClick()
{
    const bool activa = CBVariable->isChecked();
    CBVariables->setEnabled(activa);
    CBVerNombre->setEnabled(activa);
    CBVerValor->setEnabled(activa);
}

// Fits the position edit to the selected variable. It can be called before there is any data or
// list, or with nothing selected, and then does nothing.
void TFormPropAnimacionEtiqueta::VariablesChange()
{
    // Without a variable chosen the position stays as it was.
    if (!FDatos || !FDatos->ListaVariables() || CBVariables->currentIndex() < 0)
        return;
    AjustarPosicionVector(*SEPosVector, *CBVariables, FDatos);
}

// Copies the choices into the borrowed data, stopping at the first one refused. Choices already
// taken stay there, which does no harm to the label: the form stays open for another try, and the
// label reads the data only after accept.
bool TFormPropAnimacionEtiqueta::TomarDatos()
{
    Asegurar(FDatos != nullptr, "Antes debe asignar FDatos");
    if (!CBVariable->isChecked())
        return true; // the label keeps its binding
    // The two show flags take any value.
    return TomarVariable(*FDatos, *CBVariables, *SEPosVector) &&
           FDatos->ColocarVerNombre(CBVerNombre->isChecked()) &&
           FDatos->ColocarVerValor(CBVerValor->isChecked());
}
