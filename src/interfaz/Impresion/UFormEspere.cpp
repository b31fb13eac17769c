/*
 * A borderless wait window whose dots are moved by a repeating timer. Activese_y_Espere resets the
 * dots, shows the window and starts the timer; Desactivese stops it, lingers for a moment and
 * closes. Both serve events without user input, so clicks cannot start other work meanwhile.
 */
#include "Impresion/UFormEspere.h"

#include "Comunes/UDialogosQt.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TFormEspere::TFormEspere(QWidget* Padre)
    : QWidget(Padre, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormEspere"));
    setWindowTitle(QStringLiteral("Espere"));
    setFixedSize(255, 91);
    setCursor(Qt::BusyCursor);
    setAutoFillBackground(true);
    QFont letra(QStringLiteral("Verdana"));
    letra.setPixelSize(19);

    // A window without a border needs a line of its own to stand out from what is behind it.
    auto* borde = new QFrame(this);
    borde->setFrameStyle(QFrame::Box | QFrame::Plain);
    (new QVBoxLayout(this))->addWidget(borde);
    layout()->setContentsMargins(0, 0, 0, 0);
    FLabel1 = new QLabel(QStringLiteral("Espere un momento"), borde);
    FLabel1->setObjectName(QStringLiteral("Label1"));
    FLabel2 = new QLabel(borde);
    FLabel2->setObjectName(QStringLiteral("Label2"));
    auto* marco = new QVBoxLayout(borde);
    for (QLabel* l : {FLabel1, FLabel2}) {
        l->setFont(letra);
        l->setAlignment(Qt::AlignCenter);
        marco->addWidget(l);
    }

    FReloj = new QTimer(this);
    FReloj->setObjectName(QStringLiteral("RelojPuntos"));
    FReloj->setInterval(kPasoPuntos);
    connect(FReloj, &QTimer::timeout, this, &TFormEspere::AnimarPuntos);
}

void TFormEspere::Activese_y_Espere()
{
    Numero_Puntos = 0;
    AnimarPuntos();
    CentrarEnPantalla(*this);
    show();
    raise();
    FReloj->start();
    // Lets the window system's events for the new window be handled; repaint then draws at once
    // instead of waiting for the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void TFormEspere::Desactivese()
{
    FReloj->stop();
    // A local loop that the single shot ends after EsperaAlCerrar ms. With 0 or less the window
    // closes at once.
    if (EsperaAlCerrar > 0) {
        QEventLoop espera;
        QTimer::singleShot(EsperaAlCerrar, &espera, &QEventLoop::quit);
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    }
    close();
}

void TFormEspere::AnimarPuntos()
{
    // From 0 the calls show 0, 1, 2, 3 dots; the counter is then 4 and goes back to 1, so the
    // empty text comes once per activation.
    if (Numero_Puntos > 3)
        Numero_Puntos = 1;
    FLabel2->setText(QString(Numero_Puntos, QLatin1Char('.')));
    if (isVisible())
        repaint();
    ++Numero_Puntos;
}
