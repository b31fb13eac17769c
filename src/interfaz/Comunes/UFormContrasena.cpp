/*
 * Builds the small password dialog and wraps it in a port that runs it modally and hands back the
 * typed text, or nothing when the user cancels.
 */
#include "Comunes/UFormContrasena.h"

#include "Comunes/UTextoQt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

static constexpr int kLargoContrasena = 8;

TFormContrasena::TFormContrasena(QWidget* Padre) : QDialog(Padre)
{
    setObjectName(QStringLiteral("FormContrasena"));
    setWindowTitle(QStringLiteral("Contraseña de desbloqueo"));
    setFixedSize(297, 113);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = new QLabel(QStringLiteral("Entre la contraseña de desbloqueo"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 12, 265, 16);

    EContrasena = new QLineEdit(this);
    EContrasena->setObjectName(QStringLiteral("EContrasena"));
    EContrasena->setGeometry(16, 36, 265, 21);
    // The field itself enforces the limit, cutting pasted text as well as typed, so Contrasena
    // never sees more than eight characters.
    EContrasena->setMaxLength(kLargoContrasena);
    EContrasena->setEchoMode(QLineEdit::Password);
    // The style's own mask character may be a bullet; the system shows "*".
    EContrasena->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Label1->setBuddy(EContrasena);

    BAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BAceptar->setObjectName(QStringLiteral("BAceptar"));
    BAceptar->setGeometry(113, 76, 80, 25);
    BAceptar->setDefault(true);
    connect(BAceptar, &QPushButton::clicked, this, &QDialog::accept);

    BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    BCancelar->setGeometry(201, 76, 80, 25);
    // Otherwise this button would become the default on taking the focus, and Enter there would
    // cancel.
    BCancelar->setAutoDefault(false);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);

    EContrasena->setFocus();
}

std::string TFormContrasena::Contrasena() const
{
    return AWin1252(EContrasena->text());
}

std::optional<std::string> TPuertoContrasenaQt::PedirContrasena()
{
    // Without an active window the parent is null and the dialog stands alone.
    TFormContrasena formulario(QApplication::activeWindow());
    // Cancelling gives no value, while accepting an empty field gives an empty string; callers can
    // tell the two apart.
    if (formulario.exec() != QDialog::Accepted)
        return std::nullopt;
    return formulario.Contrasena();
}
