#include "Animador/Componentes/track/UFormPropAnimacionTrack.h"

#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UTextoQt.h"
#include "Formulas/UProcesos.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

TFormPropAnimacionTrack::TFormPropAnimacionTrack(QWidget* Padre) : TFormPropAnimacion(Padre)
{
    setObjectName(QStringLiteral("FormPropAnimacionTrack"));
    setWindowTitle(QStringLiteral("Propiedades (Animación) del Track"));
    CBVariable = new QComboBox(this);
    CBVariable->setObjectName(QStringLiteral("CBVariable"));
    CBVariable->setMinimumContentsLength(15);
    SEPosicionVec = new TTRVSpinEdit(this);
    SEPosicionVec->setObjectName(QStringLiteral("SEPosicionVec"));
    SEPosicionVec->SetMinValue(1);
    SEPosicionVec->SetMaxValue(1);
    SEPosicionVec->SetIncrement(1);
    SEPosicionVec->SetValue(1);
    SEPosicionVec->setEnabled(false);
    EditValorMin = new QLineEdit(this);
    EditValorMin->setObjectName(QStringLiteral("EditValorMin"));
    EditValorMax = new QLineEdit(this);
    EditValorMax->setObjectName(QStringLiteral("EditValorMax"));
    EditPasos = new QLineEdit(this);
    EditPasos->setObjectName(QStringLiteral("EditPasos"));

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

    connect(CBVariable, &QComboBox::currentIndexChanged, this, [this] { CBVariableChange(); });
}

void TFormPropAnimacionTrack::MostrarDatos()
{
    Asegurar(FDatos != nullptr, "Antes debe asignar FDatos");
    Asegurar(FDatos->ListaVariables() != nullptr, "antes debe asignar ListaVariables");
    std::vector<std::string> nombres;
    FDatos->ListaVariables()->GenerarTStringsConNombres(nombres);
    {
        const QSignalBlocker bloqueo(CBVariable);
        CBVariable->clear();
        for (const std::string& n : nombres)
            CBVariable->addItem(DeWin1252(n));
        CBVariable->setCurrentIndex(CBVariable->findText(DeWin1252(FDatos->NombreVariable())));
    }
    CBVariableChange();
    SEPosicionVec->SetValue(FDatos->PosicionVector() + 1);
    EditValorMin->setText(DeWin1252(ExtendedACadena(FDatos->Minimo())));
    EditValorMax->setText(DeWin1252(ExtendedACadena(FDatos->Maximo())));
    EditPasos->setText(QString::number(FDatos->NumPasos()));
}

void TFormPropAnimacionTrack::CBVariableChange()
{
    const int32_t dimension =
        FDatos && FDatos->ListaVariables() && CBVariable->currentIndex() >= 0
            ? FDatos->ListaVariables()->DimensionDe(AWin1252(CBVariable->currentText()))
            : 0;
    SEPosicionVec->SetMaxValue(std::max(1, dimension));
    SEPosicionVec->SetValue(1);
    SEPosicionVec->setEnabled(dimension >= 2);
}

bool TFormPropAnimacionTrack::TomarDatos()
{
    Asegurar(FDatos != nullptr, "Antes debe asignar FDatos");
    if (CBVariable->currentText().isEmpty())
        return true;
    return FDatos->ColocarMinimo(AWin1252(EditValorMin->text())) &&
           FDatos->ColocarMaximo(AWin1252(EditValorMax->text())) &&
           FDatos->ColocarNumPasos(AWin1252(EditPasos->text())) &&
           FDatos->ColocarNombreVariable(AWin1252(CBVariable->currentText())) &&
           FDatos->ColocarPosicionVector(
               static_cast<int32_t>(std::nearbyint(SEPosicionVec->Value() - 1)));
}
