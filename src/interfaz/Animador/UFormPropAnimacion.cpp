#include "Animador/UFormPropAnimacion.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormPropAnimacion::TFormPropAnimacion(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setWindowTitle(QStringLiteral("Propiedades (Animación) de"));
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* capas = new QVBoxLayout(this);
    FCuerpo = new QVBoxLayout;
    capas->addLayout(FCuerpo);
    capas->addStretch(1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    capas->addLayout(botones);
    setSizeGripEnabled(false);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
        if (TomarDatos())
            accept();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

int TFormPropAnimacion::exec()
{
    MostrarDatos();
    return TFormBaseCerrar::exec();
}
