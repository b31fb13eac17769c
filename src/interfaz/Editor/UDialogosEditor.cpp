/*
 * Builds pieces shared by the editor's dialogs: named radio buttons, the bottom row of buttons,
 * and an early layout of group boxes.
 */
#include "Editor/UDialogosEditor.h"

#include "Comunes/UAyudaContextual.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>

QRadioButton* BotonOpcion(QWidget* Padre, const char* Nombre, const QString& Titulo)
{
    auto* b = new QRadioButton(Titulo, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    return b;
}

QHBoxLayout* FilaAyudaAceptarCancelar(QDialog* Dialogo, int32_t Ayuda, QPushButton*& FlatButton1,
                                      QPushButton*& BBAceptar, QPushButton*& BBCancelar)
{
    FlatButton1 = new QPushButton(QStringLiteral("A&yuda"), Dialogo);
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    // Help and Cancel give up auto-default, which leaves Accept as the button Enter falls to.
    FlatButton1->setAutoDefault(false);
    BBAceptar = new QPushButton(QStringLiteral("&Aceptar"), Dialogo);
    BBAceptar->setObjectName(QStringLiteral("BBAceptar"));
    BBCancelar = new QPushButton(QStringLiteral("&Cancelar"), Dialogo);
    BBCancelar->setObjectName(QStringLiteral("BBCancelar"));
    BBCancelar->setAutoDefault(false);
    // The help context needs the Help button, so it is set once that exists.
    FijarContextoAyuda(Dialogo, Ayuda, FlatButton1);
    QObject::connect(BBAceptar, &QPushButton::clicked, Dialogo, &QDialog::accept);
    QObject::connect(BBCancelar, &QPushButton::clicked, Dialogo, &QDialog::reject);

    // The row has no parent yet: the dialog already owns the buttons, but the row itself belongs
    // to the caller until it is added to a layout.
    auto* fila = new QHBoxLayout;
    fila->addWidget(FlatButton1);
    fila->addStretch(1);
    fila->addWidget(BBAceptar);
    fila->addWidget(BBCancelar);
    return fila;
}

void ActivarGrupos(QWidget* Dialogo)
{
    // The search is recursive, so nested groups are included. Every group must already have its
    // layout, because the pointer is used as it comes.
    for (QGroupBox* g : Dialogo->findChildren<QGroupBox*>())
        g->layout()->activate();
}
