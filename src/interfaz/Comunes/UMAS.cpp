/*
 * Lays a transparent design layer over a panel and switches it between drawing rubber bands,
 * selecting controls through FMovedor, and standing aside. The two setters store a flag and call
 * Aplicar, which derives the whole state from both. In band mode the mouse events feed FCuadPunt,
 * paintEvent draws it and the release reports it through OnCuadro.
 */
#include "Comunes/UMAS.h"

#include "Comunes/Tracker.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

TMAS::TMAS(QWidget* Panel) : QWidget(Panel), FMovedor(new TTrackerManager(this))
{
    setObjectName(QStringLiteral("MAS"));
    setProperty("CapaDisenador", true);
    // The handlers look up the layer's own callbacks when they run, so those may be set or changed
    // later.
    FMovedor->OnMouseUpDer = [this](QWidget* c) {
        if (OnSueltaBotonDer)
            OnSueltaBotonDer(c);
    };
    FMovedor->OnChange = [this] {
        if (OnCambio)
            OnCambio();
    };
    if (Panel) {
        setGeometry(Panel->rect());
        // A child gets no event when its parent is resized, so the layer watches the panel to keep
        // covering it.
        Panel->installEventFilter(this);
    }
    Aplicar();
}

bool TMAS::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == parentWidget() && Evento->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(Objeto, Evento);
}

void TMAS::SetActivado(bool Value)
{
    FActivado = Value;
    Aplicar();
}

void TMAS::SetSeleccionando(bool Value)
{
    FSeleccionando = Value;
    Aplicar();
}

// The manager holds the panel only when design and selecting are both on.
void TMAS::Aplicar()
{
    const bool seleccionar = FActivado && FSeleccionando && parentWidget();
    if (seleccionar) {
        // A panel already held is not handed over again.
        if (FMovedor->Anfitrion() != parentWidget())
            FMovedor->SetAnfitrion(parentWidget());
        FMovedor->setGeometry(rect());
        FMovedor->show();
    } else {
        FMovedor->SetAnfitrion(nullptr);
        FMovedor->hide();
    }
    // With design off the layer stays on the panel but the controls take the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents, !FActivado);
    setCursor(FActivado && !FSeleccionando ? Qt::CrossCursor : Qt::ArrowCursor);
    setVisible(FActivado);
    // Controls added later lie above the layer and would take its mouse events.
    if (FActivado)
        raise();
    update();
}

void TMAS::Refrescar()
{
    if (FActivado && FSeleccionando && parentWidget()) {
        // Letting go first makes the manager take up the same panel anew.
        FMovedor->SetAnfitrion(nullptr);
        FMovedor->SetAnfitrion(parentWidget());
    }
    update();
}

void TMAS::SePresionoTecla(int Key, Qt::KeyboardModifiers Shift)
{
    FMovedor->SePresionoTecla(Key, Shift);
}

void TMAS::resizeEvent(QResizeEvent* Evento)
{
    QWidget::resizeEvent(Evento);
    FMovedor->setGeometry(rect());
}

void TMAS::paintEvent(QPaintEvent*)
{
    if (!FCuadPunt.Undido())
        return;
    QPainter p(this);
    const TRectangulo r = FCuadPunt.Rectangulo();
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // QRect wants a width: Left 10 and Right 50 give 40.
    p.drawRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
}

void TMAS::mousePressEvent(QMouseEvent* Evento)
{
    if (!FActivado || FSeleccionando || Evento->button() != Qt::LeftButton)
        return;
    const QPoint p = Evento->position().toPoint();
    FCuadPunt.PresionoMouse(p.x(), p.y());
    update();
}

void TMAS::mouseMoveEvent(QMouseEvent* Evento)
{
    if (!FCuadPunt.Undido())
        return;
    // Ctrl may be held while dragging; another modifier or a second button drops the band without
    // calling OnCuadro.
    const Qt::KeyboardModifiers otras = Evento->modifiers() & ~Qt::ControlModifier;
    if (Evento->buttons() != Qt::LeftButton || otras != Qt::NoModifier) {
        // Any other move ends the band silently.
        FCuadPunt.SoltoMouse();
        update();
        return;
    }
    const QPoint p = Evento->position().toPoint();
    FCuadPunt.MovioMouse(p.x(), p.y());
    update();
}

void TMAS::mouseReleaseEvent(QMouseEvent* Evento)
{
    if (Evento->button() != Qt::LeftButton || !FCuadPunt.Undido())
        return;
    // The band ends where the button was released.
    const QPoint p = Evento->position().toPoint();
    FCuadPunt.MovioMouse(p.x(), p.y());
    // The band is finished before the callback, so OnCuadro may act on the layer freely.
    const TRectangulo r = FCuadPunt.SoltoMouse();
    update();
    if (OnCuadro)
        OnCuadro(r);
}
