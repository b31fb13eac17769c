/*
 * Builds a small fixed-size dialog that asks for an animation's name and description. It neither
 * checks nor stores the texts: Aceptar and Cancelar only set the dialog's result, and the caller
 * fills and reads the public edit fields.
 */
#include "Animador/UFormNombreAnim.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFormNombreAnim::TFormNombreAnim(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormNombreAnim"));
    setWindowTitle(QStringLiteral("Datos del Animador"));
    setFixedSize(330, 196);
    EditNombre = new QLineEdit(this);
    EditNombre->setObjectName(QStringLiteral("EditNombre"));
    EditNombre->setGeometry(8, 26, 314, 22);
    auto* nombre = new QLabel(QStringLiteral("Nombre de la Animación:"), this);
    nombre->setObjectName(QStringLiteral("LNombre"));
    nombre->setGeometry(8, 8, 200, 16);
    // The buddy gives the edit field the focus when a label's mnemonic is used; this caption has
    // none at present.
    nombre->setBuddy(EditNombre);
    EditDescripcion = new QPlainTextEdit(this);
    EditDescripcion->setObjectName(QStringLiteral("EditDescripcion"));
    EditDescripcion->setGeometry(8, 74, 314, 78);
    // Tab moves on to the buttons instead of entering a tab character in the description.
    EditDescripcion->setTabChangesFocus(true);
    auto* descripcion = new QLabel(QStringLiteral("Descripción"), this);
    descripcion->setObjectName(QStringLiteral("LDescripcion"));
    descripcion->setGeometry(8, 56, 200, 16);
    descripcion->setBuddy(EditDescripcion);
    BBAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BBAceptar->setObjectName(QStringLiteral("BBAceptar"));
    BBAceptar->setGeometry(154, 162, 80, 26);
    BBAceptar->setDefault(true);
    connect(BBAceptar, &QPushButton::clicked, this, &QDialog::accept);
    BBCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BBCancelar->setObjectName(QStringLiteral("BBCancelar"));
    BBCancelar->setGeometry(242, 162, 80, 26);
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
    AjustarAlTexto();
}

void TFormNombreAnim::showEvent(QShowEvent* Evento)
{
    TFormBaseCerrar::showEvent(Evento);
    // A dialog shown again could still carry Accepted from its last use; each showing starts as
    // rejected.
    setResult(QDialog::Rejected);
    // Typing starts at the name, wherever the focus was when the dialog was last closed.
    EditNombre->setFocus();
}
