/*
 * Paints a track bar from the geometry, styles and colours held by a separate logic object, and
 * passes Qt's input to that object. Keys, left button presses and releases, mouse moves, sizes and
 * the enabled state go to FLogica, which asks for a repaint through OnRepintar. Painting only
 * reads the logic, so both sides must agree on size and enabled state, and resizeEvent and
 * changeEvent keep them in step. The handlers set by the bar's user run after the logic has
 * answered, and so see its new state.
 */
#include "Animador/Componentes/track/UDCTrackBar.h"

#include "Editor/UColoresBisel.h"
#include "Editor/ULienzoQt.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <array>

namespace {

// Right and Bottom lie one past the last pixel, while a QRect built from two points includes both.
// Left 10 and Right 20 give columns 10 to 19, width 10. Equal edges give an empty QRect, which
// PintarTrack tests for.
QRect RectQt(const TRectangulo& R)
{
    return QRect(QPoint(R.Left, R.Top), QPoint(R.Right - 1, R.Bottom - 1));
}

/// A two-pixel bevel inside R: raised lights the top and left edges, lowered the others.
void Bisel(QPainter& P, const QRect& R, bool Alto, const TEsquemaColores& E)
{
    const QColor luz = ColorQt(Alto ? clBtnHighlight : cl3DDkShadow, E);
    const QColor sombra = ColorQt(Alto ? cl3DDkShadow : clBtnHighlight, E);
    const QColor luzInterior = ColorQt(Alto ? cl3DLight : clBtnShadow, E);
    const QColor sombraInterior = ColorQt(Alto ? clBtnShadow : cl3DLight, E);
    // One ring of a single pixel. The second colour is drawn last, so it takes the two corners
    // that both pairs of edges share, bottom left and top right.
    auto marco = [&P](const QRect& r, const QColor& a, const QColor& b) {
        P.setPen(a);
        P.drawLine(r.topLeft(), r.topRight());
        P.drawLine(r.topLeft(), r.bottomLeft());
        P.setPen(b);
        P.drawLine(r.bottomLeft(), r.bottomRight());
        P.drawLine(r.topRight(), r.bottomRight());
    };
    marco(R, luz, sombra);
    // The inner ring needs more than two pixels each way. At width 2 the inset rectangle has width
    // 0 and its lines would fall back on the outer ring.
    if (R.width() > 2 && R.height() > 2)
        marco(R.adjusted(1, 1, -1, -1), luzInterior, sombraInterior);
}

/// The checker of a disabled track or thumb.
QBrush Trama(TColor TrackColor, const TEsquemaColores& E)
{
    // The pattern covers about half of the pixels and leaves the rest as they were, so callers
    // fill a solid colour first.
    return QBrush(ColorQt(TramaDeshabilitada(TrackColor).Punto, E), Qt::Dense4Pattern);
}

/// A pointer thumb in its box: a body and a tip towards the ticks.
QPolygon Puntero(const QRect& Caja, TDireccionPuntero Direccion)
{
    // A pointer aimed left or right belongs to an upright track, so the length along the track is
    // then the height of the box.
    const bool vertical = Direccion == dpIzquierda || Direccion == dpDerecha;
    const int largo = vertical ? Caja.height() : Caja.width(); // along the track
    const int ancho = vertical ? Caja.width() : Caja.height(); // across it
    // The tip is half as deep as the thumb is long, which gives slopes of about 45 degrees. A box
    // 11 wide and 20 high, pointing up, has punta 5 and the points (0,19), (0,5), (5,0), (10,5),
    // (10,19).
    const int punta = largo / 2;
    // Drawn pointing up in (along, across) and turned to its direction.
    const std::array<QPoint, 5> arriba = {QPoint(0, ancho - 1), QPoint(0, punta),
                                          QPoint(punta, 0), QPoint(largo - 1, punta),
                                          QPoint(largo - 1, ancho - 1)};
    QPolygon p;
    for (const QPoint& q : arriba) {
        int x = q.x();
        int y = q.y();
        switch (Direccion) {
        case dpArriba:
            break;
        case dpAbajo:
            y = ancho - 1 - y;
            break;
        case dpIzquierda:
            std::swap(x, y);
            break;
        // After the swap x is the coordinate across the track, so it is mirrored with ancho and
        // not with largo. With ancho 20 the tip (5,0) becomes (0,5) and then (19,5), on the right
        // edge.
        case dpDerecha:
            std::swap(x, y);
            x = ancho - 1 - x;
            break;
        }
        p << QPoint(Caja.left() + x, Caja.top() + y);
    }
    return p;
}

} // namespace

TDCTrackBar::TDCTrackBar(QWidget* Padre) : TDCTrackBar(std::make_unique<TDCTrackBarBase>(), Padre)
{
}

// The logic is handed in so that a derived bar can bring its own kind; the widget owns it from
// here on and uses it without testing for null.
TDCTrackBar::TDCTrackBar(std::unique_ptr<TDCTrackBarBase> Logica, QWidget* Padre)
    : QWidget(Padre), FLogica(std::move(Logica))
{
    setFocusPolicy(Qt::StrongFocus);
    FLogica->OnRepintar = [this] { update(); };
    resize(150, 50);
    // Qt holds back the resize event of a widget that is not yet visible, so the logic gets its
    // first size directly. Its geometry can then be used before the bar is shown.
    FLogica->Redimensionar(width(), height());
}

TDCTrackBar::~TDCTrackBar()
{
    // The callback captures this, and FLogica is destroyed only after this body. Clearing it first
    // keeps the logic from calling update() on a widget that is being torn down.
    FLogica->OnRepintar = nullptr;
}

// Resultado is written only when the answer is true; on false it keeps what the caller had in it.
bool TDCTrackBar::TeclaDe(int Tecla, TTeclaTrack& Resultado)
{
    switch (Tecla) {
    case Qt::Key_PageUp:
        Resultado = ttRePag;
        return true;
    case Qt::Key_PageDown:
        Resultado = ttAvPag;
        return true;
    case Qt::Key_Left:
        Resultado = ttIzquierda;
        return true;
    case Qt::Key_Up:
        Resultado = ttArriba;
        return true;
    case Qt::Key_Right:
        Resultado = ttDerecha;
        return true;
    case Qt::Key_Down:
        Resultado = ttAbajo;
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Painting

TEsquemaColores TDCTrackBar::Esquema() const
{
    return {palette(), true};
}

// The order sets what covers what: the thumb lies over track and ticks, and the focus frame goes
// on top of all three.
void TDCTrackBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PintarTrack(p);
    PintarTicks(p);
    PintarThumb(p);
    if (hasFocus()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

void TDCTrackBar::PintarTrack(QPainter& P)
{
    const TDCTrackBarBase& t = *FLogica;
    if (t.TrackStyle() == trUserDrawn) {
        if (OnDrawTrack)
            OnDrawTrack(P);
        return;
    }
    const TEsquemaColores e = Esquema();
    const QRect r = RectQt(t.TrackRect());
    if (r.isEmpty())
        return;
    if (t.Enabled()) {
        P.fillRect(r, ColorQt(t.TrackColor(), e));
    } else {
        // The solid background must come before the checker, whose gaps let it show through.
        P.fillRect(r, ColorQt(TramaDeshabilitada(t.TrackColor()).Fondo, e));
        P.fillRect(r, Trama(t.TrackColor(), e));
    }
    if (t.TrackStyle() == trFlat) {
        P.setPen(ColorQt(clBlack, e));
        P.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size.
        // Taking one off each keeps the outline inside: a track 10 wide is outlined on columns 0
        // to 9.
        P.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        Bisel(P, r, t.TrackStyle() == trRaised, e);
    }
}

// Up to two rows of ticks are drawn, one on each pass of the inner loop; a negative row is
// skipped. The logic gives the row across the track and, for each value, the place along it.
void TDCTrackBar::PintarTicks(QPainter& P)
{
    const TDCTrackBarBase& t = *FLogica;
    const TEsquemaColores e = Esquema();
    int32_t filas[2] = {-1, -1};
    t.FilasTicks(filas[0], filas[1]);
    const bool horizontal = t.Orientation() == toHorizontal;
    const int32_t tamano = t.TickSize();
    const int64_t intervalo = t.IntervaloTicksEfectivo();
    const QColor color = ColorQt(t.TickColor(), e);
    // The counter has 64 bits so that the last addition cannot overflow when Max is near the
    // 32-bit limit. The loop relies on an interval above zero. From 0 to 10 by 3 it draws 0, 3, 6
    // and 9, and no tick at 10.
    for (int64_t v = t.Min(); v <= t.Max(); v += intervalo) {
        const int32_t a = t.LugarTick(static_cast<int32_t>(v));
        for (int32_t fila : filas) {
            if (fila < 0)
                continue;
            const int x = horizontal ? a : fila;
            const int y = horizontal ? fila : a;
            switch (t.TickStyle()) {
            case tiUserDrawn:
                if (OnDrawTick)
                    OnDrawTick(P, x, y, static_cast<int>(v));
                break;
            case tiLine:
                P.setPen(color);
                if (horizontal)
                    P.drawLine(x, y, x, y + tamano - 1);
                else
                    P.drawLine(x, y, x + tamano - 1, y);
                break;
            default: {
                // The square is centred on its place along the track but starts at the row across
                // it. With size 5 and x at 100 it covers columns 98 to 102.
                const QRect r = horizontal ? QRect(x - tamano / 2, y, tamano, tamano)
                                           : QRect(x, y - tamano / 2, tamano, tamano);
                P.fillRect(r, color);
                if (t.TickStyle() == tiSquare) {
                    P.setPen(ColorQt(clBlack, e));
                    P.setBrush(Qt::NoBrush);
                    P.drawRect(r.adjusted(0, 0, -1, -1));
                } else {
                    const QColor luz = ColorQt(clBtnHighlight, e);
                    const QColor sombra = ColorQt(cl3DDkShadow, e);
                    // These ticks get a single ring of light and shadow instead of the two of
                    // Bisel. A style that is neither square nor raised is drawn lowered.
                    const bool alto = t.TickStyle() == tiRaisedSquare;
                    P.setPen(alto ? luz : sombra);
                    P.drawLine(r.topLeft(), r.topRight());
                    P.drawLine(r.topLeft(), r.bottomLeft());
                    P.setPen(alto ? sombra : luz);
                    P.drawLine(r.bottomLeft(), r.bottomRight());
                    P.drawLine(r.topRight(), r.bottomRight());
                }
                break;
            }
            }
        }
    }
}

void TDCTrackBar::PintarThumb(QPainter& P)
{
    const TDCTrackBarBase& t = *FLogica;
    const QRect r = RectQt(t.ThumbRect());
    if (t.ThumbStyle() == tsUserDrawn) {
        if (OnDrawThumb)
            OnDrawThumb(P, r.left(), r.top());
        return;
    }
    const TEsquemaColores e = Esquema();
    const QColor color = ColorQt(t.ThumbColor(), e);
    // The checker needs both a disabled bar and DitherThumb; otherwise a disabled thumb looks like
    // an enabled one.
    const bool trama = !t.Enabled() && t.DitherThumb();
    switch (t.ThumbStyle()) {
    case tsRectangle:
    case tsRaisedRectangle:
    case tsLoweredRectangle:
        P.fillRect(r, color);
        if (trama)
            P.fillRect(r, Trama(t.TrackColor(), e));
        if (t.ThumbStyle() == tsRectangle) {
            P.setPen(ColorQt(clBlack, e));
            P.setBrush(Qt::NoBrush);
            P.drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            Bisel(P, r, t.ThumbStyle() == tsRaisedRectangle, e);
        }
        break;
    default: {
        const QPolygon forma = Puntero(r, t.DireccionPuntero());
        // Hint, pen and brush change from here on; restore() gives them back before paintEvent
        // draws the focus frame with the same painter.
        P.save();
        P.setRenderHint(QPainter::Antialiasing, false);
        P.setPen(ColorQt(clBlack, e));
        P.setBrush(color);
        P.drawPolygon(forma);
        if (trama) {
            P.setBrush(Trama(t.TrackColor(), e));
            P.drawPolygon(forma);
        }
        // A light edge along the body's first side and up to the tip: a raised look.
        P.setPen(ColorQt(clBtnHighlight, e));
        // Puntero lists its points as body end, shoulder, tip, shoulder, body end, in this order
        // for each direction. Points 0 to 2 are therefore one side and its slope, here taken from
        // a box one pixel smaller all round.
        const QPolygon interior = Puntero(r.adjusted(1, 1, -1, -1), t.DireccionPuntero());
        P.drawLine(interior[0], interior[1]);
        P.drawLine(interior[1], interior[2]);
        P.restore();
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// Input

void TDCTrackBar::resizeEvent(QResizeEvent* Evento)
{
    QWidget::resizeEvent(Evento);
    FLogica->Redimensionar(width(), height());
}

void TDCTrackBar::keyPressEvent(QKeyEvent* Evento)
{
    TTeclaTrack tecla{};
    // A key the bar does not answer goes to QWidget, which ignores it so that the parent can have
    // it. OnKeyDown hears of both kinds, so a handler must sort them itself, as with TeclaDe.
    if (TeclaDe(Evento->key(), tecla))
        FLogica->TeclaPresionada(tecla);
    else
        QWidget::keyPressEvent(Evento);
    if (OnKeyDown)
        OnKeyDown(*Evento);
}

void TDCTrackBar::keyReleaseEvent(QKeyEvent* Evento)
{
    QWidget::keyReleaseEvent(Evento);
    if (OnKeyUp)
        OnKeyUp(*Evento);
}

void TDCTrackBar::mousePressEvent(QMouseEvent* Evento)
{
    setFocus(Qt::MouseFocusReason);
    if (Evento->button() == Qt::LeftButton) {
        const QPoint p = Evento->position().toPoint();
        FLogica->BotonIzquierdoAbajo(p.x(), p.y());
    }
    if (OnMouseDown)
        OnMouseDown(*Evento);
}

// No button is checked: without mouse tracking Qt sends moves while a button is held, and the
// logic hears of them whichever button it is.
void TDCTrackBar::mouseMoveEvent(QMouseEvent* Evento)
{
    const QPoint p = Evento->position().toPoint();
    FLogica->RatonMovido(p.x(), p.y());
}

void TDCTrackBar::mouseReleaseEvent(QMouseEvent* Evento)
{
    if (Evento->button() == Qt::LeftButton)
        FLogica->BotonIzquierdoArriba();
    if (OnMouseUp)
        OnMouseUp(*Evento);
}

// Qt raises EnabledChange also when a parent is switched on or off, and isEnabled() takes the
// parents into account. Painting reads the logic's copy of the state, so it has to be set here.
void TDCTrackBar::changeEvent(QEvent* Evento)
{
    QWidget::changeEvent(Evento);
    if (Evento->type() == QEvent::EnabledChange)
        FLogica->SetEnabled(isEnabled());
    else if (Evento->type() == QEvent::PaletteChange ||
             Evento->type() == QEvent::ApplicationPaletteChange)
        update();
}

// The focus frame exists only while paintEvent finds the focus here, so gaining and losing it both
// need a repaint.
void TDCTrackBar::focusInEvent(QFocusEvent* Evento)
{
    QWidget::focusInEvent(Evento);
    update();
}

void TDCTrackBar::focusOutEvent(QFocusEvent* Evento)
{
    QWidget::focusOutEvent(Evento);
    update();
}

// The static casts in Float() depend on this exact kind of logic being handed over here.
TDCTrackFloat::TDCTrackFloat(QWidget* Padre)
    : TDCTrackBar(std::make_unique<TDCTrackFloatBase>(), Padre)
{
}
