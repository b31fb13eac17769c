#include "Comunes/UDialogosQt.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

QHBoxLayout* FilaAceptarCancelar(QDialog& Dialogo, QPushButton*& Aceptar, QPushButton*& Cancelar)
{
    Aceptar = new QPushButton(QStringLiteral("Aceptar"), &Dialogo);
    Aceptar->setObjectName(QStringLiteral("BBAceptar"));
    Aceptar->setDefault(true);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), &Dialogo);
    Cancelar->setObjectName(QStringLiteral("BBCancelar"));
    Cancelar->setAutoDefault(false);
    QObject::connect(Aceptar, &QPushButton::clicked, &Dialogo, &QDialog::accept);
    QObject::connect(Cancelar, &QPushButton::clicked, &Dialogo, &QDialog::reject);
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    fila->addWidget(Aceptar);
    fila->addWidget(Cancelar);
    return fila;
}

void CentrarEnPantalla(QWidget& Ventana)
{
    const QScreen* pantalla = Ventana.screen() ? Ventana.screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    QRect marco = Ventana.frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    Ventana.move(marco.topLeft());
}
