/*
 * Holds the parts of the dial widget that do not depend on its logic class: translating keys,
 * painting, and passing on mouse presses that miss the round face. Such a press picks the widget
 * underneath and remembers it, and later mouse events go there until the last button is released.
 */
#include "Animador/Componentes/Dial/UDCDialQt.h"

#include "Editor/ULienzoQt.h"

#include <QCoreApplication>
#include <QPainter>

#include <cstdlib>

TWidgetDialBase::TWidgetDialBase(QWidget* Padre) : QWidget(Padre)
{
    setObjectName(QStringLiteral("Dial"));
    setFocusPolicy(Qt::StrongFocus);
}

// On false Tecla is left unset, so callers must test the result before using it.
bool TWidgetDialBase::TeclaDe(const QKeyEvent* Evento, TTeclaDial& Tecla)
{
    switch (Evento->key()) {
    case Qt::Key_PageUp:
        Tecla = TTeclaDial::tdPageUp;
        return true;
    case Qt::Key_PageDown:
        Tecla = TTeclaDial::tdPageDown;
        return true;
    case Qt::Key_Left:
        Tecla = TTeclaDial::tdLeft;
        return true;
    case Qt::Key_Up:
        Tecla = TTeclaDial::tdUp;
        return true;
    case Qt::Key_Right:
        Tecla = TTeclaDial::tdRight;
        return true;
    case Qt::Key_Down:
        Tecla = TTeclaDial::tdDown;
        return true;
    default:
        return false;
    }
}

void TWidgetDialBase::PasarAlDeAbajo(QMouseEvent* Evento)
{
    QWidget* padre = parentWidget();
    if (!padre) {
        Evento->ignore();
        return;
    }
    const QPoint enPadre = mapToParent(Evento->position().toPoint());
    // childAt skips widgets that are transparent for the mouse. Without this it could find the
    // dial itself, which would send the event back to itself. The attribute is lifted at once so
    // that the dial keeps getting its own events.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* debajo = padre->childAt(enPadre);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (!debajo)
        debajo = padre;
    FDebajo = debajo;
    ReenviarAlDeAbajo(Evento);
}

// FDebajo is a guarded pointer, so if the target is destroyed in mid-press it reads as null and
// the dial handles the event itself.
bool TWidgetDialBase::ReenviarAlDeAbajo(QMouseEvent* Evento)
{
    if (!FDebajo)
        return false;
    QWidget* debajo = FDebajo;
    const QPointF local = debajo->mapFromGlobal(Evento->globalPosition());
    QMouseEvent copia(Evento->type(), local, Evento->scenePosition(), Evento->globalPosition(),
                      Evento->button(), Evento->buttons(), Evento->modifiers(),
                      Evento->pointingDevice());
    // Forgotten before the event is sent, since its handler may run any code, even a nested event
    // loop. While another button is still held, the target stays.
    if (Evento->type() == QEvent::MouseButtonRelease && Evento->buttons() == Qt::NoButton)
        FDebajo = nullptr;
    QCoreApplication::sendEvent(debajo, &copia);
    return true;
}

void TWidgetDialBase::Pintar(TDCDial& Dial)
{
    QPainter pintor(this);
    // The widget's own palette: a style sheet that darkens the window darkens the dial too.
    TEsquemaColores esquema{palette(), true};
    // A light face is as light as the palette's 3-D light and the window around it: the rim
    // beside the lit arc takes the first of the palette's greys that stands apart from the face.
    constexpr int kContrasteBorde = 40;
    const int cara = ColorQt(Dial.DialColor(), esquema).lightness();
    for (const QPalette::ColorRole papel : {QPalette::Midlight, QPalette::Mid, QPalette::Dark}) {
        const QColor color = esquema.Paleta.color(papel);
        // With a face of lightness 230 and greys of 220 and 180, the first differs by 10 and is
        // passed over; the second differs by 50 and becomes Midlight. If none differs by 40,
        // Midlight stays as it was. Only the local copy of the palette changes.
        if (std::abs(color.lightness() - cara) >= kContrasteBorde) {
            esquema.Paleta.setColor(QPalette::Midlight, color);
            break;
        }
    }
    TLienzoQt lienzo(pintor, esquema);
    Dial.Paint(lienzo);
}
