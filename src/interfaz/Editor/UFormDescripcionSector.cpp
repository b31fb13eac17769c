/*
 * Edits a description as Qt text while its stored form is Windows-1252 with CR LF line ends.
 * SetSector converts the stored text on the way in and Descripcion converts it back on the way
 * out, so the two must stay exact opposites. Aceptar closes the dialog only when the memo holds
 * nothing that has to be replaced for that code page. The sector is only read here.
 */
#include "Editor/UFormDescripcionSector.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UTextoQt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormDescripcionSector::TFormDescripcionSector(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormDescripcionSector"));
    setWindowTitle(QStringLiteral("Descripción Sector"));

    auto* lNombre = new QLabel(QStringLiteral("Nombre del Sector: "), this);
    lNombre->setObjectName(QStringLiteral("LNombre"));
    lbNombreSector = new QLabel(this);
    lbNombreSector->setObjectName(QStringLiteral("lbNombreSector"));
    // Plain text keeps a name such as <b>A</b> from being taken as markup.
    lbNombreSector->setTextFormat(Qt::PlainText);
    auto* lDescripcion = new QLabel(QStringLiteral("Descripción"), this);
    lDescripcion->setObjectName(QStringLiteral("LDescripcion"));
    mmDescripcion = new QPlainTextEdit(this);
    mmDescripcion->setObjectName(QStringLiteral("mmDescripcion"));
    mmDescripcion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the memo instead of being typed into the description.
    mmDescripcion->setTabChangesFocus(true);
    lDescripcion->setBuddy(mmDescripcion);
    BitBtn1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // The user sees the text that will be stored before it is.
        QString texto = mmDescripcion->toPlainText();
        // A replacement keeps the dialog open with the changed text in view; it takes another
        // press to accept it.
        if (ReemplazarFueraDeWin1252(texto)) {
            mmDescripcion->setPlainText(texto);
            return;
        }
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &TFormDescripcionSector::reject);

    auto* principal = new QVBoxLayout(this);
    auto* nombre = new QHBoxLayout;
    nombre->addWidget(lNombre);
    nombre->addWidget(lbNombreSector, 1);
    principal->addLayout(nombre);
    principal->addWidget(lDescripcion);
    principal->addWidget(mmDescripcion, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    principal->addLayout(botones);
    resize(380, 260);
    principal->activate();
}

void TFormDescripcionSector::SetSector(const TElemento* Sector)
{
    // A null sector leaves the label and the memo as they were.
    if (Sector == nullptr)
        return;
    lbNombreSector->setText(DeWin1252(Sector->Identificador()));
    QString texto = DeWin1252(Sector->Descripcion());
    // The stored "a\r\nb" becomes "a\nb" in the memo, and Descripcion turns it back into "a\r\nb".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mmDescripcion->setPlainText(texto);
}

std::string TFormDescripcionSector::Descripcion() const
{
    QString texto = mmDescripcion->toPlainText();
    // The memo returns bare LF line ends, so this adds one CR to each and doubles none.
    texto.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return AWin1252(texto);
}
