// The pictures of the utility frame's lists, drawn on a 16 x 16 grid and scaled to the size asked.
#include "Principal/UFrameUtilidades.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <cmath>

namespace {

/// The colours of one drawing: the outline follows the palette (dark on light windows, light on
/// dark ones); the invalid look turns every fill and outline red.
struct TTinta {
    // Outline colour, set by TintaActual for the palette and the invalid look.
    QColor Contorno;
    QColor Fondo;  // the window behind the picture
    bool Invalido = false;
    // True when the window colour is dark; it picks between the two shades of each pair below.
    bool Oscuro = false;

    // Normal is a "#RRGGBB" text and is ignored in the invalid look. There every fill gets the
    // same red, so neighbouring shapes are then told apart by their outlines alone.
    QColor Relleno(const char* Normal) const
    {
        if (Invalido)
            return Oscuro ? QColor(0x8E, 0x2B, 0x2B) : QColor(0xF6, 0xC0, 0xC0);
        return QColor(QLatin1StringView(Normal));
    }
    /// Marks drawn over a fill: the fills are light or middle tones, the invalid ones light on
    /// light windows and dark on dark ones.
    QColor Interior() const
    {
        if (Invalido)
            return Oscuro ? QColor(0xFF, 0xD6, 0xD6) : QColor(0x8B, 0x1A, 0x1A);
        // Does not depend on the palette, because the normal fills do not either: the near-white
        // Contorno of a dark palette would hardly show on a fill such as #F4F4F4.
        return QColor(0x1E, 0x1E, 0x1E);
    }
    QPen PlumaInterior(qreal Ancho = 1) const
    {
        QPen p(Interior(), Ancho);
        p.setJoinStyle(Qt::RoundJoin);
        p.setCapStyle(Qt::RoundCap);
        return p;
    }
    QPen Pluma(qreal Ancho = 1) const
    {
        QPen p(Contorno, Ancho);
        p.setJoinStyle(Qt::RoundJoin);
        p.setCapStyle(Qt::RoundCap);
        return p;
    }
    QPen Discontinua() const
    {
        QPen p = Pluma();
        // The pattern is in pen widths: at width 1, dashes of 2 units and gaps of 1.5. The flat
        // cap matters, since round caps would add half a unit to both ends of a dash and shrink
        // the gap to 0.5.
        p.setDashPattern({2, 1.5});
        p.setCapStyle(Qt::FlatCap);
        return p;
    }
};

// Reads the application palette at each call and keeps nothing, which is how a picture takes new
// colours at its next painting.
TTinta TintaActual(bool Invalido)
{
    const QPalette paleta = QGuiApplication::palette();
    TTinta t;
    t.Fondo = paleta.color(QPalette::Window);
    // Lightness runs from 0 to 255, so the middle divides the two looks: a #202020 window gives 32
    // and counts as dark, a #F0F0F0 one gives 240 and counts as light.
    t.Oscuro = t.Fondo.lightness() < 128;
    t.Invalido = Invalido;
    if (Invalido)
        t.Contorno = t.Oscuro ? QColor(0xFF, 0x80, 0x80) : QColor(0xC6, 0x28, 0x28);
    else
        t.Contorno = t.Oscuro ? QColor(0xEC, 0xEC, 0xEC) : QColor(0x20, 0x20, 0x20);
    return t;
}

using TDibujo = void (*)(QPainter&, const TTinta&);

/// Draws its picture whenever asked, at the size asked, so that icons stay sharp at any size
/// and follow a change of palette.
class TMotorIcono : public QIconEngine {
public:
    TMotorIcono(TDibujo Dibujo, bool Invalido) : FDibujo(Dibujo), FInvalido(Invalido) {}

    void paint(QPainter* P, const QRect& R, QIcon::Mode Modo, QIcon::State) override
    {
        // The lists hold null drawings at unused numbers; such an icon paints nothing.
        if (!FDibujo)
            return;
        // The drawing functions leave their pen and brush set, and the lines below change the
        // transform, so the caller's painter is restored at the end.
        P->save();
        P->setRenderHint(QPainter::Antialiasing);
        P->translate(R.topLeft());
        // From here on one unit is a sixteenth of R. In a 32 x 32 rectangle the factor is 2, so
        // the point (8, 8) lands 16 pixels from each edge, and pen widths double too. A rectangle
        // that is not square stretches the picture.
        P->scale(R.width() / 16.0, R.height() / 16.0);
        // Multiplies the opacity the painter already has instead of replacing it: a painter at 0.5
        // draws a disabled icon at 0.2.
        if (Modo == QIcon::Disabled)
            P->setOpacity(P->opacity() * 0.4);
        FDibujo(*P, TintaActual(FInvalido));
        P->restore();
    }
    QPixmap pixmap(const QSize& Tamano, QIcon::Mode Modo, QIcon::State Estado) override
    {
        QPixmap imagen(Tamano);
        // A new pixmap has undefined contents, so it must be cleared before painting or the area
        // around the shapes would show garbage.
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        paint(&p, QRect(QPoint(), Tamano), Modo, Estado);
        return imagen;
    }
    // Any size can be drawn, so the size asked for is the size given.
    QSize actualSize(const QSize& Tamano, QIcon::Mode, QIcon::State) override { return Tamano; }
    // QIcon asks for a copy when it detaches and then owns it. The function pointer and the flag
    // are the whole state.
    QIconEngine* clone() const override { return new TMotorIcono(FDibujo, FInvalido); }
    QString key() const override { return QStringLiteral("TMotorIcono"); }
    // Makes the QIcon built from a null drawing report itself as null.
    bool isNull() override { return FDibujo == nullptr; }

private:
    TDibujo FDibujo;
    bool FInvalido;
};

QIcon Icono(TDibujo Dibujo, bool Invalido = false)
{
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new TMotorIcono(Dibujo, Invalido));
}

// Shared strokes ----------------------------------------------------------------------------------

void Flecha(QPainter& P, const TTinta& T, QPointF Desde, QPointF Hasta, qreal Cabeza = 3.5)
{
    // Draws a straight arrow with its tip at Hasta. It leaves the pen at width 1 and, unless the
    // length is zero, the brush in the outline colour, so a caller that fills more shapes
    // afterwards must set its brush again.
    P.setPen(T.Pluma());
    P.drawLine(Desde, Hasta);
    const QPointF d = Hasta - Desde;
    const qreal largo = std::hypot(d.x(), d.y());
    // Equal ends have no direction, and the division below would be by zero.
    if (largo <= 0)
        return;
    // u is the unit vector along the arrow and n the one at right angles to it; together they
    // place the head for any direction.
    const QPointF u = d / largo;
    const QPointF n(-u.y(), u.x());
    P.setBrush(T.Contorno);
    // The base lies Cabeza behind the tip and reaches 0.6 of Cabeza to each side. From (7, 8) to
    // (9, 8) with a head of 2.5, u is (1, 0) and the base corners are (6.5, 9.5) and (6.5, 6.5),
    // so the head covers the whole line.
    P.drawPolygon(QPolygonF{Hasta, Hasta - u * Cabeza + n * Cabeza * 0.6,
                            Hasta - u * Cabeza - n * Cabeza * 0.6});
}

void Lupa(QPainter& P, const TTinta& T)
{
    P.setPen(T.Pluma(1.2));
    P.setBrush(T.Relleno("#DCEBFA"));
    P.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    P.setPen(T.Pluma(2.4));
    // The lens has radius 5 around (6.5, 6.5); the handle starts about 5.2 from that centre, just
    // outside its edge.
    P.drawLine(QPointF(10.2, 10.2), QPointF(14.5, 14.5));
    // This pen stays set on return, and the three zoom pictures draw their sign inside the lens
    // with it.
    P.setPen(T.PlumaInterior(1.4));
}

void Hoja(QPainter& P, const TTinta& T)
{
    P.setPen(T.Pluma());
    P.setBrush(T.Relleno("#F4F4F4"));
    P.drawRect(QRectF(3, 1.5, 10, 13));
    P.setPen(T.PlumaInterior());
    for (const qreal y : {4.5, 7.0, 9.5, 12.0})
        P.drawLine(QPointF(5, y), QPointF(11, y));
}

// X0 is the left end of the pipe: 1 for a plain flow, 3.5 where FlujoSalida puts a box before it.
void Valvula(QPainter& P, const TTinta& T, qreal X0)
{
    P.setPen(T.Pluma());
    P.drawLine(QPointF(X0, 10), QPointF(15, 10));  // the pipe
    P.drawLine(QPointF(X0, 13), QPointF(15, 13));
    P.setBrush(T.Relleno("#5CB85C"));  // the valve's bow tie and handle
    // The corners are listed so that two sides cross, which makes the two triangles. They meet at
    // (8, 11.5), midway between the pipe's lines, where the handle begins.
    P.drawPolygon(QPolygonF{{5.5, 8}, {10.5, 15}, {10.5, 8}, {5.5, 15}});
    P.drawLine(QPointF(8, 11.5), QPointF(8, 5.5));
    P.drawEllipse(QPointF(8, 3.5), 2.2, 2.2);
}

// Sets the usual outline and one fill. Both stay in force for the shapes that follow until a
// drawing changes them.
void Pintar(QPainter& P, const TTinta& T, const char* Color)
{
    P.setPen(T.Pluma());
    P.setBrush(T.Relleno(Color));
}

// The element kinds -------------------------------------------------------------------------------

void Parametro(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#E8A33D");
    P.drawPolygon(QPolygonF{{8, 1.5}, {14.5, 8}, {8, 14.5}, {1.5, 8}});
}

void Nivel(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#4A90D9");
    P.drawRect(QRectF(1.5, 3.5, 13, 9));
}

void Flujo(QPainter& P, const TTinta& T)
{
    Valvula(P, T, 1);
}

void Retardo(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#D08A52");
    P.drawRect(QRectF(1.5, 3.5, 13, 9));
    P.setPen(T.PlumaInterior());
    P.drawLine(QPointF(6, 4.5), QPointF(6, 11.5));
    P.drawLine(QPointF(10, 4.5), QPointF(10, 11.5));
}

void Multiplicador(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#F2F2F2");
    P.drawRect(QRectF(1.5, 1.5, 13, 13));
    P.setPen(T.PlumaInterior());
    P.drawPolyline(QPolygonF{{3.5, 3}, {3.5, 12.5}, {13, 12.5}});  // the axes
    // The curve has a blue of its own, so it must check Invalido itself to stay within the red
    // look.
    P.setPen(QPen(T.Invalido ? T.Interior() : QColor(0x1F, 0x6F, 0xC0), 1.4));
    // Without this the fill left by Pintar would also paint the area enclosed between the curve
    // and its chord.
    P.setBrush(Qt::NoBrush);
    QPainterPath curva(QPointF(4, 11.5));
    // Each control point is level with its end point, so the curve leaves and arrives flat, in the
    // shape of an S.
    curva.cubicTo(QPointF(8, 11.5), QPointF(8, 4), QPointF(12.5, 4));
    P.drawPath(curva);
}

void Auxiliar(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#9B7FD4");
    P.drawEllipse(QPointF(8, 8), 6.5, 6.5);
}

void Exogena(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#2BAEAE");
    P.drawPolygon(QPolygonF{{4.5, 2}, {11.5, 2}, {15, 8}, {11.5, 14}, {4.5, 14}, {1, 8}});
}

void ValorAnterior(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#8FA4B8");
    P.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    // The marks are solid shapes without an outline. The triangle ends at x = 9 and the bar starts
    // at 9.5, which keeps a gap of half a unit between them.
    P.setPen(Qt::NoPen);
    P.setBrush(T.Interior());
    P.drawPolygon(QPolygonF{{4.5, 8}, {9, 5}, {9, 11}});
    P.drawRect(QRectF(9.5, 5, 1.5, 6));
}

void Submodelo(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#A9C4E8");
    P.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    P.setPen(T.PlumaInterior());
    // In the invalid look these two fills equal the background's, so the inner pen's outline is
    // what keeps the small shapes visible.
    P.setBrush(T.Relleno("#4A90D9"));
    P.drawRect(QRectF(3.5, 4, 4, 3));
    P.setBrush(T.Relleno("#9B7FD4"));
    P.drawEllipse(QPointF(11, 11), 2, 2);
    // Runs from the right edge of the rectangle to the edge of the circle: (9.6, 9.6) is about 2
    // from the centre (11, 11), which is the radius.
    P.drawLine(QPointF(7.5, 6.5), QPointF(9.6, 9.6));
}

void Clon(QPainter& P, const TTinta& T)
{
    P.setPen(T.Discontinua());
    P.setBrush(Qt::NoBrush);
    P.drawRect(QRectF(1.5, 1.5, 9, 7));
    // The solid rectangle comes second so that its fill hides the corner of the dashed one where
    // they overlap, from (5.5, 7.5) to (10.5, 8.5).
    Pintar(P, T, "#4A90D9");
    P.drawRect(QRectF(5.5, 7.5, 9, 7));
}

void Sector(QPainter& P, const TTinta& T)
{
    P.setPen(T.Discontinua());
    P.setBrush(Qt::NoBrush);
    P.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 3, 3);
    // Goes back from the dashed pen to the solid one for the inner rectangle.
    P.setPen(T.Pluma());
    P.setBrush(T.Relleno("#4A90D9"));
    P.drawRect(QRectF(5, 6, 6, 4));
}

void Informacion(QPainter& P, const TTinta& T)
{
    P.setPen(T.Pluma(1.3));
    P.setBrush(Qt::NoBrush);
    QPainterPath arco(QPointF(2, 13));
    arco.quadTo(QPointF(3, 3), QPointF(11.5, 4.5));
    P.drawPath(arco);
    // Starts a little before the arc's end at (11.5, 4.5), so the two strokes overlap and the head
    // looks like part of the curve.
    Flecha(P, T, QPointF(10, 4.2), QPointF(14.5, 5), 4);
}

void Fis(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#E5D4F0");
    P.drawRect(QRectF(1.5, 1.5, 13, 13));
    QPen curva(T.Invalido ? T.Interior() : QColor(0x8A, 0x2B, 0xA0), 1.2);
    curva.setJoinStyle(Qt::RoundJoin);
    P.setPen(curva);
    P.setBrush(Qt::NoBrush);
    P.drawPolyline(QPolygonF{{2.5, 12.5}, {5.5, 4}, {8.5, 12.5}});
    // Starts at 7.5 while the first peak ends at 8.5, so the two curves cross near the base.
    P.drawPolyline(QPolygonF{{7.5, 12.5}, {10.5, 4}, {13.5, 12.5}});
}

void RetardoMaterial(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#D08A52");
    P.drawRect(QRectF(1.5, 3.5, 13, 9));
    P.setPen(T.PlumaInterior());
    P.drawLine(QPointF(2, 10), QPointF(14, 10));  // the conveyor's belt
    // The arrow is drawn here without Flecha because that uses Contorno, which turns light in a
    // dark palette; a mark over a fill needs the Interior colour.
    P.setBrush(T.Interior());
    P.drawLine(QPointF(4, 7), QPointF(9.5, 7));
    P.drawPolygon(QPolygonF{{12.5, 7}, {9.5, 5.2}, {9.5, 8.8}});
}

void FlujoSalida(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#D08A52");
    P.drawRect(QRectF(0.5, 8.5, 3, 6));
    // The pipe begins at 3.5, the right edge of the box drawn above (0.5 plus a width of 3).
    Valvula(P, T, 3.5);
}

// Views, tools and marks --------------------------------------------------------------------------

void VistaEcuaciones(QPainter& P, const TTinta& T)
{
    Hoja(P, T);
}

void VistaDiagrama(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#4A90D9");
    P.drawRect(QRectF(1.5, 5.5, 5, 5));
    P.setBrush(T.Relleno("#9B7FD4"));
    P.drawEllipse(QPointF(12, 8), 2.8, 2.8);
    // The arrow comes last, since Flecha changes the brush. It bridges the space between the
    // square, which ends at 6.5, and the circle, which begins at 9.2.
    Flecha(P, T, QPointF(7, 8), QPointF(9, 8), 2.5);
}

void VistaMapaSectores(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#A9C4E8");
    // Squares of 5.5 at 1.5 and 9 leave a gap of 2 between them and an equal margin of 1.5 on all
    // sides.
    for (const QPointF esquina : {QPointF(1.5, 1.5), QPointF(9, 1.5), QPointF(1.5, 9),
                                  QPointF(9, 9)})
        P.drawRoundedRect(QRectF(esquina, QSizeF(5.5, 5.5)), 1.5, 1.5);
}

void Cursor(QPainter& P, const TTinta& T)
{
    // The pointer is filled with the outline colour, so its edge takes the opposite tone: nearly
    // black around a light pointer on dark windows, white around a dark one on light windows.
    P.setPen(QPen(T.Oscuro ? QColor(0x10, 0x10, 0x10) : QColor(0xFF, 0xFF, 0xFF), 1));
    P.setBrush(T.Contorno);
    P.drawPolygon(QPolygonF{{3.5, 1}, {3.5, 13}, {6.5, 10.2}, {8.8, 15}, {10.8, 14},
                            {8.6, 9.4}, {12.5, 9.4}});
}

void ZoomMas(QPainter& P, const TTinta& T)
{
    Lupa(P, T);
    P.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    P.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

void ZoomMenos(QPainter& P, const TTinta& T)
{
    Lupa(P, T);
    P.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
}

void ZoomUno(QPainter& P, const TTinta& T)
{
    Lupa(P, T);
    P.drawLine(QPointF(6.8, 3.8), QPointF(6.8, 9.2));
    P.drawLine(QPointF(5.2, 5.2), QPointF(6.8, 3.8));
}

void Lapiz(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#F2C14E");
    P.drawPolygon(QPolygonF{{11, 1.5}, {14.5, 5}, {5, 14.5}, {1.5, 14.5}, {1.5, 11}});
    P.drawLine(QPointF(1.5, 11), QPointF(5, 14.5));
    P.drawLine(QPointF(9, 3.5), QPointF(12.5, 7));
}

void Formato(QPainter& P, const TTinta& T)
{
    P.setPen(T.Pluma());
    const char* colores[] = {"#E04848", "#4A90D9", "#5CB85C", "#F2C14E"};
    const QPointF esquinas[] = {{1.5, 1.5}, {8.5, 1.5}, {1.5, 8.5}, {8.5, 8.5}};
    // Colours and corners are paired by index, so both arrays need an entry for each turn of this
    // loop.
    for (int i = 0; i < 4; ++i) {
        P.setBrush(T.Relleno(colores[i]));
        P.drawRect(QRectF(esquinas[i], QSizeF(6, 6)));
    }
}

void EscenarioValido(QPainter& P, const TTinta& T)
{
    // The tick picks its own green by window tone and does not go through Relleno, so the invalid
    // look would not turn it red.
    const QColor verde = T.Oscuro ? QColor(0x4C, 0xD0, 0x6C) : QColor(0x2E, 0x9E, 0x44);
    P.setPen(QPen(verde, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.drawPolyline(QPolygonF{{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}});
}

void EscenarioInvalido(QPainter& P, const TTinta& T)
{
    const QColor rojo = T.Oscuro ? QColor(0xFF, 0x60, 0x60) : QColor(0xD9, 0x30, 0x30);
    P.setPen(QPen(rojo, 2.4, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    P.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

// The influence diagram ---------------------------------------------------------------------------

void ElementoInfluencia(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#F6E7A8");
    P.drawEllipse(QRectF(1, 3.5, 14, 9));
    P.setPen(T.PlumaInterior());
    P.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
}

void ClonInfluencia(QPainter& P, const TTinta& T)
{
    P.setPen(T.Discontinua());
    P.setBrush(Qt::NoBrush);
    P.drawEllipse(QRectF(1, 1.5, 10, 7));
    // Drawn after the dashed ellipse so that its fill covers the part they share.
    Pintar(P, T, "#F6E7A8");
    P.drawEllipse(QRectF(5, 7.5, 10, 7));
}

void SectorInfluencia(QPainter& P, const TTinta& T)
{
    P.setPen(T.Discontinua());
    P.setBrush(Qt::NoBrush);
    P.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 3, 3);
    P.setPen(T.Pluma());
    P.setBrush(T.Relleno("#F6E7A8"));
    P.drawEllipse(QRectF(4.5, 6, 7, 4));
}

void Ciclo(QPainter& P, const TTinta& T)
{
    P.setPen(T.Pluma(1.4));
    P.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from the right. The arc
    // starts at 100 degrees and runs 290, ending at 30, which leaves an opening of 70 degrees at
    // the upper right.
    P.drawArc(QRectF(2, 2, 12, 12), 100 * 16, 290 * 16);
    // The head sits at the arc's start, near (7, 2.1), and points into the opening, so the loop
    // reads clockwise.
    Flecha(P, T, QPointF(5.5, 3), QPointF(7.5, 2.1), 3.5);
}

void InformacionInfluencia(QPainter& P, const TTinta& T)
{
    Flecha(P, T, QPointF(2, 13), QPointF(14, 3), 4);
}

void MaterialInfluencia(QPainter& P, const TTinta& T)
{
    P.setPen(T.Pluma());
    P.drawLine(QPointF(1.5, 6), QPointF(10, 6));
    P.drawLine(QPointF(1.5, 10), QPointF(10, 10));
    P.setBrush(T.Relleno("#D08A52"));
    // The base of the head is at x = 10, where the two lines of the shaft end.
    P.drawPolygon(QPolygonF{{10, 3}, {15, 8}, {10, 13}});
}

void Matriz(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#F4F4F4");
    P.drawRect(QRectF(1.5, 1.5, 13, 13));
    P.setPen(T.PlumaInterior());
    // The lines at 5.8 and 10.2 divide the 13 units of the square into cells of 4.3, 4.4 and 4.3.
    for (const qreal c : {5.8, 10.2}) {
        P.drawLine(QPointF(c, 1.5), QPointF(c, 14.5));
        P.drawLine(QPointF(1.5, c), QPointF(14.5, c));
    }
    P.setBrush(T.Relleno("#4A90D9"));
    // The filled cells come after the grid and match its lines exactly: the middle cell of the top
    // row, then the right cell of the middle row.
    P.drawRect(QRectF(5.8, 1.5, 4.4, 4.3));
    P.drawRect(QRectF(10.2, 5.8, 4.3, 4.4));
}

void DiagramaInfluencias(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#F6E7A8");
    P.drawEllipse(QPointF(4, 4), 3, 2.3);
    P.drawEllipse(QPointF(12, 12), 3, 2.3);
    Flecha(P, T, QPointF(6, 6.2), QPointF(9.8, 10.2), 3);
}

void GenerarFlujoNivel(QPainter& P, const TTinta& T)
{
    Pintar(P, T, "#F6E7A8");
    P.drawEllipse(QPointF(4, 4.5), 3, 2.3);
    P.setBrush(T.Relleno("#4A90D9"));
    P.drawRect(QRectF(8.5, 9.5, 6, 5));
    // Ends at x = 8.5, the left edge of the rectangle, so the tip touches it.
    Flecha(P, T, QPointF(5, 7.5), QPointF(8.5, 11.5), 3);
}

void CicloMarcador(QPainter& P, const TTinta& T)
{
    P.setPen(T.Pluma(1.2));
    P.setBrush(Qt::NoBrush);
    // A wider loop than Ciclo's, from 100 degrees through 300 to 40, leaving room for a sign in
    // the middle.
    P.drawArc(QRectF(1.5, 1.5, 13, 13), 100 * 16, 300 * 16);
    Flecha(P, T, QPointF(5, 2.4), QPointF(7.3, 1.6), 3);
}

// The signs sit inside the loop marker, drawn over it.
void SignoMas(QPainter& P, const TTinta& T)
{
    // Uses the outline pen, not the inner one, because the marker has no fill and the sign lies
    // directly on the window. With its round caps the stroke spans 3.4 to 12.6, inside the loop's
    // 1.5 to 14.5.
    P.setPen(T.Pluma(2.2));
    P.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    P.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
}

void SignoMenos(QPainter& P, const TTinta& T)
{
    P.setPen(T.Pluma(2.6));
    P.drawLine(QPointF(4, 8), QPointF(12, 8));
}

// The program's own picture: a level filled through a valve, the smallest stock-and-flow model.
void Aplicacion(QPainter& P, const TTinta& T)
{
    P.setPen(T.Pluma());
    P.drawLine(QPointF(0.5, 9), QPointF(8, 9));  // the pipe
    P.drawLine(QPointF(0.5, 12), QPointF(8, 12));
    P.setBrush(T.Relleno("#5CB85C"));
    P.drawPolygon(QPolygonF{{2, 7.5}, {6, 13.5}, {6, 7.5}, {2, 13.5}});
    // The tank comes after the pipe and valve and starts at x = 8, where the pipe ends, so its
    // outline closes the joint.
    Pintar(P, T, "#4A90D9");
    P.drawRect(QRectF(8, 4.5, 7.5, 10));
}

}  // namespace

std::vector<QIcon> IconosModelo()
{
    // Pictures 23 to 25 and 30 serve nothing and stay empty; the index rule never reaches them.
    const TDibujo dibujos[] = {
        VistaEcuaciones, VistaDiagrama, VistaMapaSectores, Cursor,                      // 0-3
        Parametro, Nivel, Flujo, Retardo, Multiplicador, Auxiliar, Exogena,             // 4-10
        ValorAnterior, Submodelo, Clon, Sector, Informacion,                            // 11-15
        ZoomMas, ZoomMenos, ZoomUno, Lapiz, Formato,                                    // 16-20
        EscenarioValido, EscenarioInvalido, nullptr, nullptr, nullptr,                  // 21-25
        SectorInfluencia, Ciclo, InformacionInfluencia, MaterialInfluencia, nullptr,    // 26-30
        Fis, RetardoMaterial, FlujoSalida,                                              // 31-33
    };
    std::vector<QIcon> iconos;
    // Null drawings get an icon too, because the position is the picture's number: skipping 23 to
    // 25 would move SectorInfluencia from 26 to 23.
    for (const TDibujo d : dibujos)
        iconos.push_back(Icono(d));
    return iconos;
}

std::vector<QIcon> IconosModeloInvalido()
{
    // A shorter list with its own numbering: entries 0 to 8 are pictures 4 to 12 of IconosModelo,
    // and 9 and 10 are its 31 and 32. A change of order here must be matched by the rule that
    // picks the index.
    const TDibujo dibujos[] = {Parametro, Nivel,         Flujo,     Retardo, Multiplicador,
                               Auxiliar,  Exogena,       ValorAnterior, Submodelo, Fis,
                               RetardoMaterial};
    std::vector<QIcon> iconos;
    for (const TDibujo d : dibujos)
        iconos.push_back(Icono(d, true));
    return iconos;
}

std::vector<QIcon> IconosInfluencias()
{
    // Numbers are not interchangeable with IconosModelo, even for the same drawing: Cursor is 5
    // here and 3 there. The null entries keep the loop marker at 23 and its signs at 24 and 25.
    const TDibujo dibujos[] = {
        DiagramaInfluencias, Matriz, VistaEcuaciones, VistaMapaSectores, GenerarFlujoNivel, // 0-4
        Cursor, ZoomMas, ZoomMenos, ZoomUno,                                                // 5-8
        ElementoInfluencia, ClonInfluencia, SectorInfluencia, Ciclo,                        // 9-12
        InformacionInfluencia, MaterialInfluencia, Lapiz, Formato,                          // 13-16
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                               // 17-22
        CicloMarcador, SignoMas, SignoMenos,                                                // 23-25
    };
    std::vector<QIcon> iconos;
    for (const TDibujo d : dibujos)
        iconos.push_back(Icono(d));
    return iconos;
}

QIcon IconoAplicacion()
{
    return Icono(Aplicacion);
}
