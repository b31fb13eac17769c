#include "Comunes/UFormMensaje.h"

#include "Comunes/UDialogosQt.h"

#include "Comunes/UAyudaContextual.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UVersiones.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

static QLabel* Imagen(QWidget* Padre, const char* Nombre, QStyle::StandardPixmap Cual)
{
    auto* imagen = new QLabel(Padre);
    imagen->setObjectName(QString::fromLatin1(Nombre));
    imagen->setFixedSize(32, 32);
    imagen->setPixmap(Padre->style()->standardIcon(Cual).pixmap(32, 32));
    return imagen;
}

TFormMensaje::TFormMensaje(QWidget* Padre) : QDialog(Padre)
{
    // The application's font, whatever its size: a fixed small face is unreadable to someone
    // who asked for large letters, so the window grows with the font instead.
    setObjectName(QStringLiteral("FormMensaje"));
    setWindowTitle(DeWin1252(TituloPrograma()));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);

    // The light frame everything sits on takes the text-area colours of the palette, so the
    // label and the text keep their contrast on a dark theme as on a light one.
    auto* marco = new QFrame(panel);
    marco->setObjectName(QStringLiteral("Marco"));
    marco->setFrameShape(QFrame::Box);
    marco->setAutoFillBackground(true);
    QPalette colores = marco->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colores.setColor(g, QPalette::Window, colores.color(g, QPalette::Base));
        colores.setColor(g, QPalette::WindowText, colores.color(g, QPalette::Text));
    }
    marco->setPalette(colores);

    Image1 = Imagen(marco, "Image1", QStyle::SP_MessageBoxCritical);
    Image2 = Imagen(marco, "Image2", QStyle::SP_MessageBoxInformation);
    Image2->hide();

    Label1 = new QLabel(QStringLiteral("Mensaje:"), marco);
    Label1->setObjectName(QStringLiteral("Label1"));

    Memo1 = new QPlainTextEdit(marco);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);  // typed keys do nothing; Enter reaches the default button
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setPalette(colores);
    Memo1->viewport()->setAutoFillBackground(false);
    // Room for about five lines of fifty letters at any font size.
    const QFontMetrics medidas(font());
    Memo1->setMinimumSize(qMax(393, medidas.averageCharWidth() * 50),
                          qMax(97, medidas.lineSpacing() * 5));

    auto* enMarco = new QGridLayout(marco);
    enMarco->setContentsMargins(12, 12, 16, 12);
    enMarco->setHorizontalSpacing(16);
    enMarco->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    enMarco->addWidget(Image2, 0, 0, 2, 1, Qt::AlignTop);
    enMarco->addWidget(Label1, 0, 1);
    enMarco->addWidget(Memo1, 1, 1);
    enMarco->setRowStretch(1, 1);
    auto* enPanel = new QVBoxLayout(panel);
    enPanel->setContentsMargins(4, 4, 4, 4);
    enPanel->addWidget(marco);

    BAyuda = new QPushButton(QStringLiteral("A&yuda"), this);
    BAyuda->setObjectName(QStringLiteral("BAyuda"));
    BAyuda->setMinimumWidth(
        qMax(80, BAyuda->sizeHint().width() + 2 * medidas.averageCharWidth()));
    BAyuda->setAutoDefault(false);
    // The topic of the window the message speaks about: the one in use when it was raised.
    FijarContextoAyuda(this, ContextoAyudaActual(), BAyuda);

    BAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BAceptar->setObjectName(QStringLiteral("BAceptar"));
    BAceptar->setMinimumWidth(
        qMax(80, BAceptar->sizeHint().width() + 2 * medidas.averageCharWidth()));
    BAceptar->setDefault(true);
    connect(BAceptar, &QPushButton::clicked, this, [this] { done(1); });

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BAyuda);
    botones->addWidget(BAceptar);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(8, 12, 8, 10);
    todo->addWidget(panel, 1);
    todo->addLayout(botones);

    // Its usual size at ordinary fonts; larger only when the font needs it.
    setFixedSize(todo->minimumSize().expandedTo(QSize(497, 235)));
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
    CentrarEnPantalla(*this);
}
