/*
 * A designer layer that lets the user select, move and resize the child widgets of a panel with
 * the mouse. It turns Qt's events into calls on FBase, which holds the trackers and knows the
 * widgets only through TControlQt adaptors, and it paints the handles from what FBase reports.
 * FControles owns the adaptors and FBase refers to them, so FBase has to let go of an adaptor
 * before it is freed. SetAnfitrion starts a session: it drops the old trackers and tracks the new
 * panel's children.
 */
#include "Comunes/Tracker.h"

#include "Animador/UMovimiento.h"
#include "Comunes/UErrorProgramacion.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

TPunto Punto(const QPointF& P)
{
    // The cast cuts the fraction off, so 10.9 becomes 10.
    return TPunto{static_cast<int32_t>(P.x()), static_cast<int32_t>(P.y())};
}

TBotonRaton Boton(Qt::MouseButton B)
{
    switch (B) {
    case Qt::LeftButton:
        return TBotonRaton::Izquierdo;
    case Qt::RightButton:
        return TBotonRaton::Derecho;
    // Every button other than left and right counts as the middle one.
    default:
        return TBotonRaton::Medio;
    }
}

QRect RectQt(const TRectangulo& R)
{
    // Right and Bottom lie one past the last pixel, while QRect's corner points are inclusive.
    // Left 10 and Right 30 give columns 10 to 29, a width of 20.
    return QRect(QPoint(R.Left, R.Top), QPoint(R.Right - 1, R.Bottom - 1));
}

} // namespace

/// A tracked widget: its geometry in its panel, and its movement when it has one.
class TTrackerManager::TControlQt : public IControlRastreado {
public:
    explicit TControlQt(QWidget* W) : Widget(W) {}
    // The connected lambda holds a bare pointer to this adaptor and must not run once it is gone.
    ~TControlQt() override { QObject::disconnect(AlDestruirse); }
    TRectangulo Limites() const override
    {
        // The QPointer turns null when the widget is destroyed; the limits are then an empty
        // rectangle.
        if (!Widget)
            return {};
        const QRect g = Widget->geometry();
        return TRectangulo{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
    }
    void SetLimites(const TRectangulo& Value) override
    {
        if (Widget)
            Widget->setGeometry(Value.Left, Value.Top, Value.Right - Value.Left,
                                Value.Bottom - Value.Top);
    }
    // Null for a widget that does not implement IMovimiento, and also once the widget is gone.
    IMovimiento* Movimiento() const override { return dynamic_cast<IMovimiento*>(Widget.data()); }
    QPointer<QWidget> Widget;
    /// Forgets the tracker when the widget goes by other means; cut when the adaptor goes.
    QMetaObject::Connection AlDestruirse;
};

TTrackerManager::TTrackerManager(QWidget* Padre) : QWidget(Padre)
{
    setObjectName(QStringLiteral("TrackerManager"));
    // The mark EsCapa looks for, so that the layer is not tracked as one of the panel's controls.
    setProperty("CapaDisenador", true);
    // Moves must arrive with no button pressed too, for the cursor to follow what lies under it.
    setMouseTracking(true);
    // Clicked, it takes the keys, so that Delete reaches the designer.
    setFocusPolicy(Qt::ClickFocus);
    // Each forwarder looks at the owner's callback when it is called, so the owner may set or
    // replace it at any time.
    FBase.OnChange = [this] {
        if (OnChange)
            OnChange();
    };
    FBase.OnMouseUpDer = [this](IControlRastreado& c) {
        // The cast holds because Track passes FBase nothing but TControlQt objects.
        if (OnMouseUpDer)
            OnMouseUpDer(static_cast<TControlQt&>(c).Widget);
    };
    FBase.OnMouseUpIzq = [this](IControlRastreado& c) {
        if (OnMouseUpIzq)
            OnMouseUpIzq(static_cast<TControlQt&>(c).Widget);
    };
    FBase.OnLiberarControl = [this](IControlRastreado& c) {
        // The widget is read first, since the erase below frees the adaptor that c refers to.
        QWidget* w = static_cast<TControlQt&>(c).Widget;
        // Freeing the adaptor also cuts its destroyed connection, so the delete below does not
        // come back into FBase through it.
        std::erase_if(FControles, [&c](const auto& a) { return a.get() == &c; });
        if (!w)
            return;
        // A handler takes over the widget and decides its fate; without one the widget is deleted
        // here.
        if (OnLiberarControl)
            OnLiberarControl(w);
        else
            delete w;
    };
}

// Defined here, where TControlQt is a complete type and the owned adaptors can be destroyed.
TTrackerManager::~TTrackerManager() = default;

bool TTrackerManager::EsCapa(const QWidget* W)
{
    // A widget without the property reads as false.
    return W && W->property("CapaDisenador").toBool();
}

void TTrackerManager::SetAnfitrion(QWidget* Panel)
{
    EmptyTrackerList();
    // Set before the loop, because Track compares each control's parent with it.
    FAnfitrion = Panel;
    if (Panel) {
        // Direct children only; widgets nested inside them get no tracker of their own.
        for (QObject* o : Panel->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !EsCapa(w))
                Track(w);
    }
    if (OnChange)
        OnChange();
    update();
}

void TTrackerManager::Track(QWidget* Control)
{
    // A control with a nonzero Align is left out without an error. One that lacks the property
    // reads as 0 and is tracked.
    if (!Control || Control->property("Align").toInt() != 0)
        return;
    // Geometry is relative to the parent, so a control from another panel would be handled at the
    // wrong place. The throw comes before anything is stored.
    if (FAnfitrion && Control->parentWidget() != FAnfitrion)
        throw TErrorProgramacion(kParentErroneo);
    auto a = std::make_unique<TControlQt>(Control);
    // Stays valid while FControles grows, since the vector moves only the owning pointers.
    TControlQt* adaptador = a.get();
    FControles.push_back(std::move(a));
    // A control freed by other means leaves no tracker behind.
    adaptador->AlDestruirse = connect(Control, &QObject::destroyed, this, [this, adaptador] {
        // FBase forgets the adaptor first; the next line frees it.
        FBase.Olvidar(*adaptador);
        std::erase_if(FControles, [adaptador](const auto& x) { return x.get() == adaptador; });
        update();
    });
    FBase.Track(*adaptador);
    update();
}

void TTrackerManager::EmptyTrackerList()
{
    FBase.EmptyTrackerList();
    // Only after FBase has dropped its references. The adaptors do not own their widgets, which
    // stay in the panel.
    FControles.clear();
    update();
}

void TTrackerManager::SePresionoTecla(int Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_Delete || !FAnfitrion)
        return;
    // The Delete key's code as the manager reads keys.
    constexpr uint16_t kSuprimir = 46;
    FBase.SePresionoTecla(kSuprimir);
    update();
}

void TTrackerManager::SeleccionarSolo(QWidget* Control)
{
    // A control without a tracker leaves the selection as it was.
    for (const auto& a : FControles)
        if (a->Widget == Control) {
            FBase.SeleccionarSolo(*a);
            update();
            return;
        }
}

std::vector<QWidget*> TTrackerManager::Seleccionados() const
{
    std::vector<QWidget*> r;
    for (int i = 0; i < FBase.NumTrackers(); ++i)
        if (FBase.Tracker(i).Selected)
            r.push_back(static_cast<TControlQt*>(FBase.Tracker(i).Control)->Widget);
    return r;
}

void TTrackerManager::PonerCursor(TCursorTracker Cursor)
{
    switch (Cursor) {
    case TCursorTracker::Panel:
        // The layer shows the panel's own cursor, as if the panel itself were under the mouse.
        if (FAnfitrion)
            setCursor(FAnfitrion->cursor());
        else
            unsetCursor();
        break;
    case TCursorTracker::Cruz:
        setCursor(Qt::SizeAllCursor);
        break;
    case TCursorTracker::Horizontal:
        setCursor(Qt::SizeHorCursor);
        break;
    case TCursorTracker::Vertical:
        setCursor(Qt::SizeVerCursor);
        break;
    case TCursorTracker::DiagonalNOSE:
        // The stretch along the top-left to bottom-right diagonal; the case below is the other
        // one.
        setCursor(Qt::SizeFDiagCursor);
        break;
    case TCursorTracker::DiagonalNESO:
        setCursor(Qt::SizeBDiagCursor);
        break;
    }
}

void TTrackerManager::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The handles take the text colour, so that they read on a dark panel too.
    const QColor tinta = palette().color(QPalette::WindowText);
    for (int i = 0; i < FBase.NumTrackers(); ++i) {
        const TTracker& t = FBase.Tracker(i);
        if (!t.Selected)
            continue;
        // The dotted outline appears only during a drag. It is normalized so that a rectangle
        // whose Left is beyond its Right still gives a proper frame.
        if (FBase.Tracking()) {
            p.setPen(QPen(tinta, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(RectQt(NormalizarRect(t.rcTrack)));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(tinta);
        // Relies on the handle values from tmLeft to tmBottomRight being consecutive.
        for (int m = tmLeft; m <= tmBottomRight; ++m) {
            const TRectangulo r = RectanguloManija(t.rcTrack, static_cast<TTracking>(m));
            // Without a pen only the fill is drawn, so the handle covers exactly Right - Left by
            // Bottom - Top pixels.
            p.drawRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
        }
        // Only controls with a movement get the red reference cross, placed from the tracked
        // rectangle so that it follows a drag.
        if (IMovimiento* mov = t.Control ? t.Control->Movimiento() : nullptr) {
            const TMarcaReferencia marca = MarcaReferencia(t.rcTrack, *mov);
            p.setPen(QPen(Qt::red, 1));
            p.drawLine(marca.HorizontalDesde.X, marca.HorizontalDesde.Y, marca.HorizontalHasta.X,
                       marca.HorizontalHasta.Y);
            p.drawLine(marca.VerticalDesde.X, marca.VerticalDesde.Y, marca.VerticalHasta.X,
                       marca.VerticalHasta.Y);
        }
    }
}

void TTrackerManager::mousePressEvent(QMouseEvent* Evento)
{
    // Puts the layer back above sibling widgets that were added or raised after it and would cover
    // its handles.
    raise();
    setFocus(Qt::MouseFocusReason);
    FBase.MouseDown(Punto(Evento->position()), Boton(Evento->button()),
                    Evento->modifiers() & Qt::ControlModifier);
    update();
}

void TTrackerManager::mouseMoveEvent(QMouseEvent* Evento)
{
    const TPunto p = Punto(Evento->position());
    // During a drag the cursor keeps the shape it had at the start; otherwise a move changes the
    // cursor alone and needs no repaint.
    if (FBase.Tracking()) {
        FBase.MouseMove(p);
        update();
        return;
    }
    PonerCursor(FBase.ActualizarCursor(p));
}

void TTrackerManager::mouseReleaseEvent(QMouseEvent* Evento)
{
    // What lies beyond the panel's edge is out of sight until the window grows.
    if (FAnfitrion)
        FBase.SetMarco({0, 0, FAnfitrion->width(), FAnfitrion->height()});
    // The panel's size is passed just before the drop, so that FBase works with the current one
    // even if the panel was resized since the last release.
    FBase.MouseUp(Punto(Evento->position()), Boton(Evento->button()));
    update();
}
