/*
 * Builds the dialog that takes a password twice and three restriction boxes, loads it from a
 * TProteccion record and gives back the record as confirmed. MostrarProteccion fills the fields,
 * Contrasena tells a typed password from the "*" shown, and BitBtn1Click closes the dialog only
 * when the check finds no error. CB1Click keeps CB2 and CB3 in step with CB1.
 */
#include "Comunes/UFormProteger.h"

#include "Comunes/UMensaje.h"
#include "Comunes/UReglasAdministracion.h"
#include "Comunes/UTextoQt.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

static constexpr int kLargoContrasena = 8;

// Padre owns the edit, so nothing here deletes it. The length limit also cuts text given to
// setText, not just typing.
static QLineEdit* EditContrasena(QWidget* Padre, const char* Nombre, const QRect& Lugar)
{
    auto* edit = new QLineEdit(Padre);
    edit->setObjectName(QString::fromLatin1(Nombre));
    edit->setGeometry(Lugar);
    edit->setMaxLength(kLargoContrasena);
    edit->setEchoMode(QLineEdit::Password);
    // The style's own mask character may be a bullet; the system shows "*".
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return edit;
}

static QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto,
                        const QRect& Lugar)
{
    auto* etiqueta = new QLabel(Texto, Padre);
    etiqueta->setObjectName(QString::fromLatin1(Nombre));
    etiqueta->setGeometry(Lugar);
    return etiqueta;
}

static QCheckBox* Casilla(QWidget* Padre, const char* Nombre, const QString& Texto,
                          const QRect& Lugar)
{
    auto* casilla = new QCheckBox(Texto, Padre);
    casilla->setObjectName(QString::fromLatin1(Nombre));
    casilla->setGeometry(Lugar);
    return casilla;
}

TFormProteger::TFormProteger(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormProteger"));
    setWindowTitle(QStringLiteral("Proteger el modelo"));
    setFixedSize(295, 258);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(8, 8, 279, 206);

    Label2 =
        Etiqueta(panel, "Label2", QStringLiteral("Entre la Contraseña"), QRect(16, 10, 200, 16));
    Edit1 = EditContrasena(panel, "Edit1", QRect(16, 28, 160, 21));
    Label2->setBuddy(Edit1);
    Label3 =
        Etiqueta(panel, "Label3", QStringLiteral("Confirmar Contraseña"), QRect(16, 56, 200, 16));
    Edit2 = EditContrasena(panel, "Edit2", QRect(16, 74, 160, 21));
    Label3->setBuddy(Edit2);

    CB1 = Casilla(panel, "CB1", QStringLiteral("NO Permitir ver modelo"), QRect(16, 108, 250, 20));
    CB2 = Casilla(panel, "CB2", QStringLiteral("NO Permitir cambiar el modelo"),
                  QRect(16, 132, 250, 20));
    // The caption runs on into Label1 on the line below, which is why CB1Click greys that label
    // together with the box.
    CB3 =
        Casilla(panel, "CB3", QStringLiteral("NO Permitir crear nuevas "), QRect(16, 156, 250, 20));
    Label1 = Etiqueta(panel, "Label1", QStringLiteral("ventanas de presentacion de resultados"),
                      QRect(33, 176, 243, 16));
    // toggled fires on setChecked as well as on a click, but only when the state really changes.
    connect(CB1, &QCheckBox::toggled, this, &TFormProteger::CB1Click);

    BitBtn1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(119, 224, 80, 26);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormProteger::BitBtn1Click);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(207, 224, 80, 26);
    // Keeps the cancel button from becoming the default one when it gets the focus.
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    Edit1->setFocus();
    AjustarAlTexto();
}

// CB1 is set before the others because CB1Click overwrites both with its state. With Ver false,
// Escritura true and CrearAnimadores false, both boxes are cleared first and then CB2 alone is
// checked. With Ver true both stay checked, whatever the record holds for them.
void TFormProteger::MostrarProteccion(const TProteccion& Proteccion)
{
    FContrasenaMostrada = kContrasenaMostrada;
    // setText also clears the edit's modified flag, on which Contrasena() relies.
    Edit1->setText(QString::fromLatin1(kContrasenaMostrada)); // the edit keeps as many as fit
    Edit2->clear();
    CB1->setChecked(Proteccion.Ver);
    // Called directly because toggled stays silent when CB1 already had this state, and CB2 and
    // CB3 could keep older values.
    CB1Click();
    if (!Proteccion.Ver) {
        CB2->setChecked(Proteccion.Escritura);
        CB3->setChecked(Proteccion.CrearAnimadores);
    }
}

std::string TFormProteger::Contrasena() const
{
    // The edit holds at most 8 characters, so it cannot keep the ten "*" it is given; until the
    // user types in it, it stands for them.
    return Edit1->isModified() ? AWin1252(Edit1->text()) : FContrasenaMostrada;
}

TProteccion TFormProteger::Proteccion() const
{
    // A disabled box still reports its check, so a checked CB1 yields all three restrictions.
    return ProteccionConfirmada(Contrasena(), CB1->isChecked(), CB2->isChecked(), CB3->isChecked());
}

void TFormProteger::BitBtn1Click()
{
    // While the first field is untouched its ten "*" are compared, and Edit2 cannot hold that
    // many, so a password has to be typed. Zero means no error.
    if (const int codigo = ErrorEnContrasenas(Contrasena(), AWin1252(Edit2->text()))) {
        MostrarError(static_cast<uint16_t>(codigo),
                     codigo == 1054 ? TextoContrasenaNoAdmitida() : std::string());
        return; // stays open
    }
    accept();
}

// Unchecking CB1 clears the other two boxes; what they held before is not brought back.
void TFormProteger::CB1Click()
{
    const bool ver = CB1->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{CB2, CB3, Label1})
        w->setEnabled(!ver);
    CB2->setChecked(ver);
    CB3->setChecked(ver);
}
