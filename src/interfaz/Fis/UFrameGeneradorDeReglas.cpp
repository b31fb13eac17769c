/*
 * Places two rows of lists side by side and turns their choices into a rule text and back. A user
 * change in either row reaches the owner through Cambio, and the owner can then ask Regla for the
 * text, composed from both rows and FOperadorY. SetRegla goes the other way, from a text that is
 * read to the lists.
 */
#include "Fis/UFrameGeneradorDeReglas.h"

#include "Fis/UGeneradorDeReglas.h"
#include "Fis/UListaVariableConjuntos.h"

#include <QGridLayout>
#include <QLabel>

TGeneradorDeReglas::TGeneradorDeReglas(QWidget* Padre) : QFrame(Padre)
{
    setObjectName(QStringLiteral("GeneradorDeReglas"));
    auto* entradas = new QLabel(QStringLiteral("Entradas"), this);
    auto* salidas = new QLabel(QStringLiteral("Salidas"), this);
    for (QLabel* l : {entradas, salidas}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    Entradas = new TFrameVariasListaVariableConjuntos(this);
    Entradas->setObjectName(QStringLiteral("Entradas"));
    Salidas = new TFrameVariasListaVariableConjuntos(this);
    Salidas->setObjectName(QStringLiteral("Salidas"));
    auto* capa = new QGridLayout(this);
    capa->setContentsMargins(3, 0, 3, 0);
    capa->addWidget(entradas, 0, 0);
    capa->addWidget(salidas, 0, 1);
    capa->addWidget(Entradas, 1, 0);
    capa->addWidget(Salidas, 1, 1);
    // Stretch factors are relative: the width is shared about 56% to 44% between inputs and
    // outputs.
    capa->setColumnStretch(0, 362);
    capa->setColumnStretch(1, 284);
    capa->setRowStretch(1, 1);
    Entradas->SetOnCambioEnVariables([this] { Cambio(); });
    Salidas->SetOnCambioEnVariables([this] { Cambio(); });
}

void TGeneradorDeReglas::Cambio()
{
    if (FOnCambio)
        FOnCambio();
}

std::string TGeneradorDeReglas::Regla() const
{
    return ComponerRegla(Entradas->Listas(), Salidas->Listas(), FOperadorY);
}

void TGeneradorDeReglas::SetRegla(const std::string& Regla)
{
    const TReglaLeidaFis r = LeerRegla(Regla);
    // Written directly instead of through SetOperadorY, which would call Cambio while the lists
    // still show the previous rule.
    FOperadorY = r.OperadorY;
    Entradas->MostrarClausulas(r.Antecedente);
    Salidas->MostrarClausulas(r.Consecuente);
}

void TGeneradorDeReglas::SetOperadorY(bool Valor)
{
    FOperadorY = Valor;
    Cambio();
}

void TGeneradorDeReglas::Limpiar()
{
    Entradas->limpiar();
    Salidas->limpiar();
}
