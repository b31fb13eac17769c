/*
 * Offers the sign of a relation as three radio buttons and its delay as a separate check box. The
 * caller sets both before showing the dialog and reads them back afterwards; nothing here touches
 * the line itself. The sign travels as the int value of a TTipoInfluencia.
 */
#include "Influencias/UFormPropiedadesLinea.h"

#include "Comunes/UDialogosQt.h"

#include "Influencias/UElementosInfluencia.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormPropiedadesLinea::TFormPropiedadesLinea(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormPropiedadesLinea"));
    setWindowTitle(QStringLiteral("Propiedades de la relación"));

    // The three buttons share this parent, which makes them exclusive; CBRetardo stays outside and
    // is independent of them.
    auto* grupo = new QGroupBox(QStringLiteral("Signo"), this);
    grupo->setObjectName(QStringLiteral("GBSigno"));
    RBPositiva = new QRadioButton(QStringLiteral("Relación &+"), grupo);
    RBPositiva->setObjectName(QStringLiteral("RBPositiva"));
    RBNegativa = new QRadioButton(QStringLiteral("Relación &-"), grupo);
    RBNegativa->setObjectName(QStringLiteral("RBNegativa"));
    RBSinSigno = new QRadioButton(QStringLiteral("Relación &sin signo"), grupo);
    RBSinSigno->setObjectName(QStringLiteral("RBSinSigno"));
    RBSinSigno->setChecked(true);
    auto* capaGrupo = new QVBoxLayout(grupo);
    capaGrupo->addWidget(RBPositiva);
    capaGrupo->addWidget(RBNegativa);
    capaGrupo->addWidget(RBSinSigno);

    CBRetardo = new QCheckBox(QStringLiteral("&Retardo"), this);
    CBRetardo->setObjectName(QStringLiteral("CBRetardo"));

    QHBoxLayout* botones = FilaAceptarCancelar(*this, BBAceptar, BBCancelar);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(grupo);
    principal->addWidget(CBRetardo);
    principal->addLayout(botones);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

// Tests two buttons only: with neither checked the answer is tiNinguna.
int TFormPropiedadesLinea::Signo() const
{
    if (RBPositiva->isChecked())
        return int(TTipoInfluencia::tiPositiva);
    if (RBNegativa->isChecked())
        return int(TTipoInfluencia::tiNegativa);
    return int(TTipoInfluencia::tiNinguna);
}

// Checking one button unchecks the others, so no explicit clearing is needed.
void TFormPropiedadesLinea::SetSigno(int Valor)
{
    switch (TTipoInfluencia(Valor)) {
    case TTipoInfluencia::tiPositiva:
        RBPositiva->setChecked(true);
        break;
    case TTipoInfluencia::tiNegativa:
        RBNegativa->setChecked(true);
        break;
    // Takes tiNinguna and also values outside the enumeration, which Signo then reports as
    // tiNinguna.
    default:
        RBSinSigno->setChecked(true);
        break;
    }
}

bool TFormPropiedadesLinea::Retardo() const
{
    return CBRetardo->isChecked();
}

void TFormPropiedadesLinea::SetRetardo(bool Valor)
{
    CBRetardo->setChecked(Valor);
}
