#include "Comunes/UFormMensaje.h"

#include "Comunes/UTextoQt.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

static QLabel* Imagen(QWidget* Padre, const char* Nombre, QStyle::StandardPixmap Cual)
{
    auto* imagen = new QLabel(Padre);
    imagen->setObjectName(QString::fromLatin1(Nombre));
    imagen->setGeometry(16, 16, 32, 32);
    imagen->setPixmap(Padre->style()->standardIcon(Cual).pixmap(32, 32));
    return imagen;
}

TFormMensaje::TFormMensaje(QWidget* Padre) : QDialog(Padre)
{
    setObjectName(QStringLiteral("FormMensaje"));
    setWindowTitle(QStringLiteral("Tarvesino 4.5"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setFixedSize(497, 235);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(8, 12, 481, 179);
    panel->setFrameShape(QFrame::StyledPanel);

    auto* marco = new QFrame(panel);  // the white frame everything sits on
    marco->setGeometry(4, 4, 473, 171);
    marco->setFrameShape(QFrame::Box);
    marco->setAutoFillBackground(true);
    QPalette blanco = marco->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    marco->setPalette(blanco);

    Image1 = Imagen(marco, "Image1", QStyle::SP_MessageBoxCritical);
    Image2 = Imagen(marco, "Image2", QStyle::SP_MessageBoxInformation);
    Image2->hide();

    Label1 = new QLabel(QStringLiteral("Mensaje:"), marco);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(64, 16, 393, 16);

    Memo1 = new QPlainTextEdit(marco);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(64, 40, 393, 97);
    Memo1->setReadOnly(true);  // typed keys do nothing; Enter reaches the default button
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setPalette(blanco);
    Memo1->viewport()->setAutoFillBackground(false);

    BAyuda = new QPushButton(QStringLiteral("A&yuda"), this);
    BAyuda->setObjectName(QStringLiteral("BAyuda"));
    BAyuda->setGeometry(321, 200, 80, 25);
    BAyuda->setAutoDefault(false);

    BAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BAceptar->setObjectName(QStringLiteral("BAceptar"));
    BAceptar->setGeometry(409, 200, 80, 25);
    BAceptar->setDefault(true);
    connect(BAceptar, &QPushButton::clicked, this, [this] { done(1); });
    BAceptar->setFocus();
}

void TFormMensaje::Preparar(const std::string& Texto, bool EsError)
{
    Image1->setVisible(EsError);
    Image2->setVisible(!EsError);
    Label1->setText(EsError ? QStringLiteral("Mensaje:") : QStringLiteral("Información:"));
    // Our texts break lines with CR LF and with lone CRs alike.
    QString texto = DeWin1252(Texto);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Memo1->setPlainText(texto);
}

void TFormMensaje::showEvent(QShowEvent* Evento)
{
    QDialog::showEvent(Evento);
    if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}
