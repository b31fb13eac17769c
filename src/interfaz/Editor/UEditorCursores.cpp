// The editor's cursors: small drawings of each tool beside a cross whose centre is the hot spot,
// stroked dark over a light halo so that they read on light and dark themes alike.

#include "Editor/UEditor.h"

#include "Editor/UReglasEditor.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace {

constexpr int kLado = 32;

/// Draws Figura twice: a wide light halo, then the dark stroke (and fill, when asked).
void Trazar(QPainter& P, const QPainterPath& Figura, bool Relleno = false)
{
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.drawPath(Figura);
    P.setPen(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.setBrush(Relleno ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    P.drawPath(Figura);
}

/// The cross of the tools: the hot spot at its centre (7, 7).
QPainterPath Cruz()
{
    QPainterPath c;
    c.moveTo(7, 0);
    c.lineTo(7, 5);
    c.moveTo(7, 9);
    c.lineTo(7, 14);
    c.moveTo(0, 7);
    c.lineTo(5, 7);
    c.moveTo(9, 7);
    c.lineTo(14, 7);
    return c;
}

/// The drawing of a tool in the box (15, 15) .. (30, 30).
QPainterPath Figura(int Numero)
{
    QPainterPath f;
    const QRectF caja(15.5, 17.5, 14, 11);
    switch (Numero) {
    case 1:  // parameter: a circle on a bar
        f.addEllipse(QRectF(17.5, 15.5, 10, 10));
        f.moveTo(16, 28.5);
        f.lineTo(29, 28.5);
        break;
    case 2:  // level: a box
        f.addRect(caja);
        break;
    case 3:  // flow: a pipe with its valve
        f.moveTo(15, 23);
        f.lineTo(30, 23);
        f.moveTo(27, 20);
        f.lineTo(30, 23);
        f.lineTo(27, 26);
        f.addEllipse(QRectF(19, 19.5, 6, 6));
        break;
    case 4:  // information delay: a box with a smaller one inside
        f.addRect(caja);
        f.addRect(QRectF(19.5, 20.5, 6, 5));
        break;
    case 5:  // table function: a box with a curve
        f.addRect(caja);
        f.moveTo(17, 27);
        f.cubicTo(22, 27, 23, 19, 28, 19);
        break;
    case 6:  // auxiliary: a circle
        f.addEllipse(QRectF(16.5, 16.5, 13, 13));
        break;
    case 7:  // exogenous: a circle with a cross
        f.addEllipse(QRectF(16.5, 16.5, 13, 13));
        f.moveTo(19, 19);
        f.lineTo(27, 27);
        f.moveTo(27, 19);
        f.lineTo(19, 27);
        break;
    case 8:  // submodel: a frame holding two small boxes
        f.addRect(QRectF(15.5, 15.5, 14, 14));
        f.addRect(QRectF(18, 18, 4, 4));
        f.addRect(QRectF(23, 23, 4, 4));
        break;
    case 9:  // clone: two circles, one behind the other
        f.addEllipse(QRectF(15.5, 15.5, 9, 9));
        f.addEllipse(QRectF(20.5, 20.5, 9, 9));
        break;
    case 10:  // sector: a round-cornered frame
        f.addRoundedRect(QRectF(15.5, 16.5, 14, 13), 4, 4);
        f.moveTo(18, 20);
        f.lineTo(24, 20);
        break;
    case 11:  // connection: a curved arrow
        f.moveTo(16, 29);
        f.quadTo(17, 17, 29, 17);
        f.moveTo(25, 14);
        f.lineTo(29, 17);
        f.lineTo(25, 20);
        break;
    case 15:  // previous value: a diamond
        f.moveTo(22.5, 15.5);
        f.lineTo(29.5, 22.5);
        f.lineTo(22.5, 29.5);
        f.lineTo(15.5, 22.5);
        f.closeSubpath();
        break;
    case 16:  // fuzzy system: a box with two triangular sets
        f.addRect(caja);
        f.moveTo(17, 27);
        f.lineTo(20.5, 20);
        f.lineTo(24, 27);
        f.moveTo(21, 27);
        f.lineTo(24.5, 20);
        f.lineTo(28, 27);
        break;
    case 17:  // material delay: a box with its outflow
        f.addRect(QRectF(15.5, 17.5, 9, 11));
        f.moveTo(24.5, 23);
        f.lineTo(30, 23);
        f.moveTo(27.5, 20.5);
        f.lineTo(30, 23);
        f.lineTo(27.5, 25.5);
        break;
    default:
        break;
    }
    return f;
}

/// Four arrows round a centre (the hot spot), for moving.
QPainterPath Flechas(QPointF C, double R)
{
    QPainterPath f;
    const double p = 3;
    f.moveTo(C.x() - R, C.y());
    f.lineTo(C.x() + R, C.y());
    f.moveTo(C.x(), C.y() - R);
    f.lineTo(C.x(), C.y() + R);
    for (const auto& [dx, dy] : std::array<std::pair<int, int>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
        const QPointF punta(C.x() + dx * R, C.y() + dy * R);
        f.moveTo(punta.x() - dx * p + dy * p, punta.y() - dy * p + dx * p);
        f.lineTo(punta);
        f.lineTo(punta.x() - dx * p - dy * p, punta.y() - dy * p - dx * p);
    }
    return f;
}

/// A pointing hand, the fingertip (5, 1) being the hot spot.
QPainterPath Mano()
{
    QPainterPath f;
    f.moveTo(5, 1);
    f.cubicTo(7, 1, 8, 2, 8, 4);
    f.lineTo(8, 11);
    f.lineTo(10, 10);
    f.lineTo(13, 11);
    f.lineTo(16, 12);
    f.lineTo(18, 14);
    f.lineTo(18, 21);
    f.lineTo(15, 26);
    f.lineTo(7, 26);
    f.lineTo(2, 17);
    f.cubicTo(1, 15, 3, 14, 4, 15);
    f.lineTo(4, 3);
    f.cubicTo(4, 2, 4.5, 1, 5, 1);
    f.closeSubpath();
    return f;
}

QCursor Dibujar(int Numero)
{
    QPixmap mapa(kLado, kLado);
    mapa.fill(Qt::transparent);
    QPainter p(&mapa);
    p.setRenderHint(QPainter::Antialiasing);
    if (Numero == kCursorMano) {
        // Filled light with a dark outline: the usual look of a hand.
        const QPainterPath mano = Mano();
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(mano);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawPath(mano);
        p.end();
        return QCursor(mapa, 5, 1);
    }
    if (Numero == kCursorEdicion || Numero == 14) {
        Trazar(p, Flechas({12, 12}, 10));
        if (Numero == kCursorEdicion) {
            QPainterPath cuadro;
            cuadro.addRect(QRectF(9.5, 9.5, 5, 5));
            Trazar(p, cuadro, true);
        }
        p.end();
        return QCursor(mapa, 12, 12);
    }
    Trazar(p, Cruz());
    Trazar(p, Figura(Numero));
    p.end();
    return QCursor(mapa, 7, 7);
}

}  // namespace

QCursor CursorEditor(int Numero)
{
    if (Numero < 1 || Numero > kNumeroCursores)
        return QCursor(Qt::ArrowCursor);
    return Dibujar(Numero);
}
