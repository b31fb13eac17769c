// The influence diagram's signs and marks as pixels on a real canvas.
#include "Editor/ULienzoQt.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/ULineaInfluencia.h"

#include <gtest/gtest.h>

#include <QColor>
#include <vector>

namespace {

bool Oscuro(const QImage& I, int X, int Y)
{
    return qGray(I.pixel(X, Y)) < 128;
}

/// A horizontal line A -> B of the given sign, painted at zoom 1 on a white picture; (X, Y)
/// the middle of its arrow head's base. Pressed right of A's centre and released left of B's,
/// as a drag along y = 70 would be: the curve leaves A's right side and enters B's left side.
struct LineaPintada {
    TElementoInfluencia A{20, 60, "A"};
    TElementoInfluencia B{140, 60, "B"};
    TLineaInfluencia Linea{&A, {35, 70}, kLineaMaterial};
    TLienzoImagenQt Lienzo{240, 160, EsquemaImpresion()};
    int X = 0, Y = 0;

    LineaPintada(TTipoInfluencia Signo, const std::string& Retardo)
    {
        Linea.SetDestino(&B, {145, 70});
        Linea.SetTipoInfluencia(Signo);
        Linea.SetPosicionSigno(TTipoPosicionSigno::tpArriba);
        Linea.Cambiarretardo(Retardo);
        Linea.Pintar(Lienzo, 1, false, false);
        X = Linea.PFlDest[1].X + 140;
        Y = Linea.PFlDest[1].Y + 60;
    }
};

} // namespace

TEST(UPinturaInfluenciasQt, ElSignoMasSobreLaPunta)
{
    LineaPintada l(TTipoInfluencia::tiPositiva, "");
    const QImage& i = l.Lienzo.ImagenQt();
    // Above the head: a 10-pixel minus centred on x, 10 above, and the plus's upright.
    const int y = l.Y - 10;
    for (int x = l.X - 5; x < l.X + 5; ++x)
        EXPECT_TRUE(Oscuro(i, x, y)) << x;
    for (int v = y - 5; v < y + 5; ++v)
        EXPECT_TRUE(Oscuro(i, l.X, v)) << v;
    EXPECT_FALSE(Oscuro(i, l.X - 8, y));
    EXPECT_FALSE(Oscuro(i, l.X, y - 8));

    LineaPintada menos(TTipoInfluencia::tiNegativa, "");
    EXPECT_TRUE(Oscuro(menos.Lienzo.ImagenQt(), menos.X - 3, y));
    EXPECT_FALSE(Oscuro(menos.Lienzo.ImagenQt(), menos.X, y - 4));
}

TEST(UPinturaInfluenciasQt, LaMarcaDeRetardoCruzaLaCurva)
{
    // The line runs straight along y = 70; 8 pixels above it only the two strokes of the delay
    // mark are dark, 4 apart.
    auto oscuras = [](const QImage& I) {
        std::vector<int> x;
        for (int c = 42; c < 128; ++c)
            if (Oscuro(I, c, 62))
                x.push_back(c);
        return x;
    };
    LineaPintada con(TTipoInfluencia::tiNinguna, kLineaRetardo);
    const std::vector<int> x = oscuras(con.Lienzo.ImagenQt());
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[1] - x[0], 4);
    // Both strokes reach from 5 below the curve to 9 above it.
    EXPECT_TRUE(Oscuro(con.Lienzo.ImagenQt(), x[0], 75));
    EXPECT_TRUE(Oscuro(con.Lienzo.ImagenQt(), x[1], 61));
    EXPECT_FALSE(Oscuro(con.Lienzo.ImagenQt(), x[0], 59));
    LineaPintada sin(TTipoInfluencia::tiNinguna, "");
    EXPECT_TRUE(oscuras(sin.Lienzo.ImagenQt()).empty());
}

TEST(UPinturaInfluenciasQt, ElSignoDelCicloSegunElZoom)
{
    // Turning left, so that the arrow head stands away from the sign.
    TCicloInfluencia ciclo(40, 40, "Lazo");
    ciclo.SetTipoCiclo(TTipoInfluencia::tiNegativa);
    ciclo.SetSentido(TTipoSentido::tsIzquierda);
    struct Caso {
        float Zoom;
        int Largo;
    };
    for (const Caso c : {Caso{1.0f, 10}, Caso{1.5f, 20}, Caso{0.5f, 0}}) {
        SCOPED_TRACE(c.Zoom);
        TLienzoImagenQt lienzo(200, 200, EsquemaImpresion());
        ciclo.Pintar(lienzo, c.Zoom, false, false);
        const QImage& i = lienzo.ImagenQt();
        const int x = Escalar(48, c.Zoom), y = Escalar(54, c.Zoom);
        int largo = 0;
        while (largo < 40 && Oscuro(i, x + largo, y))
            ++largo;
        EXPECT_EQ(largo, c.Largo);
    }
}

TEST(UPinturaInfluenciasQt, ElNombreDelSectorNoTomaElColorDelNodoAnterior)
{
    // The nodes are painted first and leave a solid black brush on the canvas.
    TLienzoImagenQt lienzo(300, 200, EsquemaImpresion());
    TElementoInfluencia nodo(20, 20, "A");
    nodo.Pintar(lienzo, 1, false, false);
    TSectorInfluencia sector(60, 40, "Recursos", TPropiedadesSector{});
    sector.FormaSector = TDrawingTool::dtRectangle;
    sector.SetMovePtSector({260, 180});
    sector.Pintar(lienzo, 1, false, false);
    const TRectangulo r = sector.VariablesGraficas().RctName;
    ASSERT_GT(r.Right - r.Left, 10);
    int oscuros = 0, todos = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x, ++todos)
            oscuros += Oscuro(lienzo.ImagenQt(), x, y);
    EXPECT_GT(oscuros, 0);         // the letters are there
    EXPECT_LT(oscuros * 3, todos); // on a light background, not in a black block
}
