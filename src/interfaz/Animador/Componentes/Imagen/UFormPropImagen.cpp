/*
 * Builds a modal-style form with a name field, four check boxes and the Aceptar and Cancelar
 * buttons, all in the constructor. Nothing here loads the fields or stores their values; they are
 * public members, so the code that opens the form fills them beforehand and reads them once it has
 * been accepted.
 */
#include "Animador/Componentes/Imagen/UFormPropImagen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormPropImagen::TFormPropImagen(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormPropImagen"));
    setWindowTitle(QStringLiteral("Propiedades de la Imagen"));
    EditNombre = new QLineEdit(this);
    EditNombre->setObjectName(QStringLiteral("EditNombre"));
    // The accelerators marked with & differ among the four boxes and the two buttons (E, T, u, n,
    // A, C); a new one must keep them distinct, or Alt plus that letter no longer picks one
    // widget.
    auto marca = [this](const char* Nombre, const char* Texto) {
        auto* c = new QCheckBox(QString::fromUtf8(Texto), this);
        c->setObjectName(QString::fromLatin1(Nombre));
        return c;
    };
    CBEstirar = marca("CBEstirar", "&Estirar");
    CBTransparente = marca("CBTransparente", "&Transparente");
    CBAutoAjustar = marca("CBAutoAjustar", "A&uto Ajustar");
    CBCentrar = marca("CBCentrar", "Ce&ntrar");
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Both buttons just close the form with their result; the name is not checked, not even for
    // being empty.
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* nombre = new QHBoxLayout;
    nombre->addWidget(new QLabel(QStringLiteral("Nombre :"), this));
    nombre->addWidget(EditNombre, 1);
    auto* marcas = new QGridLayout;
    marcas->addWidget(CBEstirar, 0, 0);
    marcas->addWidget(CBTransparente, 0, 1);
    marcas->addWidget(CBAutoAjustar, 1, 0);
    marcas->addWidget(CBCentrar, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* capas = new QVBoxLayout(this);
    capas->addLayout(nombre);
    capas->addLayout(marcas);
    capas->addLayout(botones);
}
