/*
 * Builds the dialog that edits the variable, vector position, range and step count held in a
 * borrowed data object. MostrarDatos copies FDatos into the fields, and TomarDatos writes them
 * back through setters that can refuse a text. SetDatos must come before either, since both raise
 * an error on null. A change of variable, by the user or on filling, runs CBVariableChange to
 * bring the position box and the note into line.
 */
#include "Animador/Componentes/track/UFormPropAnimacionTrack.h"

#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UTextoQt.h"
#include "Formulas/UProcesos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFormPropAnimacionTrack::TFormPropAnimacionTrack(QWidget* Padre) : TFormPropAnimacion(Padre)
{
    setObjectName(QStringLiteral("FormPropAnimacionTrack"));
    setWindowTitle(QStringLiteral("Propiedades (Animación) del Track"));
    CBVariable = new QComboBox(this);
    CBVariable->setObjectName(QStringLiteral("CBVariable"));
    CBVariable->setMinimumContentsLength(15);
    SEPosicionVec = CrearPosicionVector(this, QStringLiteral("SEPosicionVec"));
    EditValorMin = new QLineEdit(this);
    EditValorMin->setObjectName(QStringLiteral("EditValorMin"));
    EditValorMax = new QLineEdit(this);
    EditValorMax->setObjectName(QStringLiteral("EditValorMax"));
    EditPasos = new QLineEdit(this);
    EditPasos->setObjectName(QStringLiteral("EditPasos"));
    LNota = new QLabel(this);
    LNota->setObjectName(QStringLiteral("LNota"));
    LNota->setWordWrap(true);
    LNota->hide();

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Variable : "), this), 0, 0);
    rejilla->addWidget(CBVariable, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Pos Vector :"), this), 0, 2);
    rejilla->addWidget(SEPosicionVec, 0, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Valor Mínimo : "), this), 1, 0);
    rejilla->addWidget(EditValorMin, 1, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Valor Máximo : "), this), 2, 0);
    rejilla->addWidget(EditValorMax, 2, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("# de pasos  : "), this), 3, 0);
    rejilla->addWidget(EditPasos, 3, 1);
    Cuerpo()->addLayout(rejilla);
    Cuerpo()->addWidget(LNota);

    connect(CBVariable, &QComboBox::currentIndexChanged, this, [this] { CBVariableChange(); });
}

void TFormPropAnimacionTrack::MostrarDatos()
{
    Asegurar(FDatos != nullptr, "Antes debe asignar FDatos");
    {
        // The combo box signals changes made by code too. Blocking it while the list is filled
        // avoids a CBVariableChange for half-made contents; the call after this block then does
        // that work once.
        const QSignalBlocker bloqueo(CBVariable);
        MostrarVariables(*CBVariable, *FDatos);
    }
    CBVariableChange();
    // Positions count from 0 in the data and from 1 on screen, so a stored 0 shows as 1. It is set
    // after CBVariableChange, which adjusts this same box to the variable.
    SEPosicionVec->SetValue(FDatos->PosicionVector() + 1);
    EditValorMin->setText(DeWin1252(ExtendedACadena(FDatos->Minimo())));
    EditValorMax->setText(DeWin1252(ExtendedACadena(FDatos->Maximo())));
    EditPasos->setText(QString::number(FDatos->NumPasos()));
}

void TFormPropAnimacionTrack::CBVariableChange()
{
    AjustarPosicionVector(*SEPosicionVec, *CBVariable, FDatos);
    MostrarNotaRecalculada(*LNota, *CBVariable, FDatos);
}

// The values go into FDatos one by one, and the range is then compared as stored. Minimum 5 and
// maximum 5 are each taken, then refused together with 1059, and both stay in FDatos. The caller
// must therefore drop the data unless the dialog is accepted.
bool TFormPropAnimacionTrack::TomarDatos()
{
    Asegurar(FDatos != nullptr, "Antes debe asignar FDatos");
    // Without a variable the other fields are not even read, so a wrong number in them does not
    // keep the dialog open.
    if (CBVariable->currentText().isEmpty())
        return true;
    if (!FDatos->ColocarMinimo(AWin1252(EditValorMin->text())))
        return Rehusar(1024, QStringLiteral("Valor Mínimo"), EditValorMin);
    if (!FDatos->ColocarMaximo(AWin1252(EditValorMax->text())))
        return Rehusar(1024, QStringLiteral("Valor Máximo"), EditValorMax);
    // A range upside down would be taken half (the guarded setters keep one end).
    if (!(FDatos->Minimo() < FDatos->Maximo()))
        return Rehusar(1059, QStringLiteral("Valor Mínimo, Valor Máximo"), EditValorMin);
    if (!FDatos->ColocarNumPasos(AWin1252(EditPasos->text())))
        return Rehusar(1054, QStringLiteral("# de pasos"), EditPasos);
    // Variable and position come last, once range and steps have passed, and their outcome is the
    // answer of the whole method.
    return TomarVariable(*FDatos, *CBVariable, *SEPosicionVec);
}
