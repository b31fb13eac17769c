/*
 * Checks the canvas layer from the bottom up: rounding and scaling, the recorder other tests rely
 * on, stored colours, and the canvas that measures a drawing. The recorder turns calls into
 * primitives with a text and the pen and brush in use, and measures text by a fixed cell per
 * character, which makes the expected numbers computable by hand. TLienzoCotas keeps the box
 * around what would show on white.
 */
#include "Editor/ULienzo.h"
#include "Editor/ULienzoCotas.h"
#include "Editor/ULienzoGrabador.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

TEST(ULienzo, RndLlevaLasMitadesAlPar)
{
    struct Caso {
        double X;
        int32_t Esperado;
    };
    // Halves go to the even neighbour: 22.5 gives 22, 37.5 gives 38. Values beyond int32_t stop at
    // its limits and NaN gives 0, where a plain cast would be undefined.
    const Caso casos[] = {{22.5, 22},   {37.5, 38},   {-2.5, -2},  {-3.5, -4}, {58.5, 58},
                          {18.75, 19},  {0.49, 0},    {-0.5, 0},   {1e12, INT32_MAX},
                          {-1e12, INT32_MIN},         {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.X);
        EXPECT_EQ(Rnd(c.X), c.Esperado);
    }
    // A sum formed in model pixels, then scaled: 15 + 15 at 1.5 is 45, not 22 + 22.
    EXPECT_EQ(Escalar(15 + 15, 1.5f), 45);
    EXPECT_EQ(Escalar(15, 1.5f) + Escalar(15, 1.5f), 44);
    // Each side is rounded by itself: 22.5 to 22, 37.5 to 38, -7.5 to -8 and 1.5 to 2.
    EXPECT_EQ(Escalar(TRectangulo{15, 25, -5, 1}, 1.5f), (TRectangulo{22, 38, -8, 2}));
}

TEST(ULienzo, ElGrabadorListaLoDibujadoConSuEstado)
{
    TLienzoGrabador g;
    g.Pen.Color = clBlue;
    // Moves the pen without recording anything, so the first primitive is the line that starts
    // here. Each LineTo leaves the pen at its end, and the shapes after it do not move it: PenPos
    // is still (7, 6) at the end.
    g.MoveTo(1, 2);
    g.LineTo(5, 6);
    g.LineTo(7, 6);
    g.Brush.Estilo = TEstiloPincel::bsClear;
    g.Rectangle(TRectangulo{0, 0, 10, 5});
    g.Polygon({{0, 0}, {4, 0}, {2, 3}});
    g.Arc(0, 0, 10, 10, 10, 5, 5, 0);
    g.TextOut(3, 4, "ab");
    const std::vector<std::string> esperados = {
        "Line(1,2,5,6)", "Line(5,6,7,6)", "Rectangle(0,0,10,5)", "Polygon(0,0 4,0 2,3)",
        "Arc(0,0,10,10,10,5,5,0)", "TextOut(3,4,\"ab\")"};
    EXPECT_EQ(g.Textos(), esperados);
    EXPECT_EQ(g.PenPos(), (TPunto{7, 6}));
    EXPECT_EQ(g.Primitivas()[0].Pen.Color, clBlue);
    EXPECT_EQ(g.Primitivas()[2].Brush.Estilo, TEstiloPincel::bsClear);

    g.AnchoCaracter = 7;
    g.AltoTexto = 16;
    // Three characters of 7 pixels. Changing the cell affects measurements made from then on.
    EXPECT_EQ(g.TextWidth("abc"), 21);
    EXPECT_EQ(g.TextHeight("abc"), 16);
    EXPECT_EQ(g.ClipRect(), (TRectangulo{0, 0, 2000, 2000}));
    g.EstablecerRecorte({5, 5, 50, 60});
    EXPECT_EQ(g.ClipRect(), (TRectangulo{5, 5, 50, 60}));
}

TEST(ULienzo, ElLienzoDeImagenDelGrabadorPintaCeldasDeTexto)
{
    TLienzoGrabador g;
    g.AnchoCaracter = 3;
    g.AltoTexto = 2;
    // Two characters of 3 x 2 pixels fill the 6 x 2 image exactly. The first pixel of each cell,
    // at x = 0 and x = 3, takes the font's colour and the others the brush's, so both text and
    // background can be told apart.
    auto imagen = g.CrearLienzoImagen(6, 2);
    imagen->Brush.Color = clYellow;
    imagen->Font.Color = clRed;
    imagen->TextOut(0, 0, "ab");
    const TImagen i = imagen->Imagen();
    ASSERT_EQ(i.Ancho, 6);
    EXPECT_EQ(i.Pixel(0, 0), 0xFFFF0000u);  // the letters' colour
    EXPECT_EQ(i.Pixel(3, 0), 0xFFFF0000u);
    EXPECT_EQ(i.Pixel(1, 0), 0xFFFFFF00u);  // the cell's, yellow
    EXPECT_EQ(i.Pixel(5, 1), 0xFFFFFF00u);
}

TEST(ULienzo, ColoresComoSeGuardan)
{
    // Red is the lowest byte: 213 + 43 x 256 + 43 x 65536 = 2829269. ArgbDeColor reverses that
    // order and adds full opacity; it also resolves system colours, here the window to white and
    // its text to black.
    EXPECT_EQ(ColorRGB(213, 43, 43), 2829269u);
    EXPECT_TRUE(EsColorSistema(clWindow));
    EXPECT_FALSE(EsColorSistema(clWhite));
    EXPECT_EQ(ArgbDeColor(ColorRGB(1, 2, 3)), 0xFF010203u);
    EXPECT_EQ(ArgbDeColor(clWindow), 0xFFFFFFFFu);
    EXPECT_EQ(ArgbDeColor(clWindowText), 0xFF000000u);
}

TEST(ULienzo, LasCotasGuardanLaCajaDeLaTintaYNoLaDelBlanco)
{
    // On the recording measuring canvas: 6 pixels a character, 13 high.
    struct Caso {
        const char* Que;
        std::function<void(TLienzo&)> Dibujar;
        TRectangulo Caja; // all zero: nothing shows
    };
    // Boxes are left, top, right and bottom, the last two exclusive. The turned label measures 12
    // x 13; at 90 degrees it becomes 13 x 12 and at zoom 2 it covers 26 x 24, hence 10 + 26 = 36
    // and 10 + 24 = 34.
    const Caso casos[] = {
        {"relleno blanco",
         [](TLienzo& L) {
             L.Brush = {clWhite, TEstiloPincel::bsSolid};
             L.FillRect({0, 0, 500, 500});
         },
         {}},
        {"relleno del color de la ventana",
         [](TLienzo& L) {
             L.Brush = {clWindow, TEstiloPincel::bsSolid};
             L.Rectangle(0, 0, 500, 500);
         },
         {-1, -1, 501, 501}}, // its black outline shows, a pixel of smoothing around
        {"relleno negro",
         [](TLienzo& L) {
             L.Brush = {clBlack, TEstiloPincel::bsSolid};
             L.FillRect({10, 20, 30, 40});
         },
         {10, 20, 30, 40}},
        {"contorno de pluma 3",
         [](TLienzo& L) {
             // The box grows by 2 on each side, against 1 for the thin outline above: one pixel
             // for the wider stroke and one for smoothing.
             L.Pen.Ancho = 3;
             L.Brush.Estilo = TEstiloPincel::bsClear;
             L.Ellipse(10, 10, 20, 20);
         },
         {8, 8, 22, 22}},
        {"contorno blanco sin relleno",
         [](TLienzo& L) {
             L.Pen.Color = clWhite;
             L.Brush.Estilo = TEstiloPincel::bsClear;
             L.Rectangle(10, 10, 20, 20);
         },
         {}},
        {"linea",
         [](TLienzo& L) {
             // Pixels 5 to 15 end at 16, and the smoothing pixel makes it 4 to 17; the single row
             // 5 becomes 4 to 7 likewise.
             L.MoveTo(5, 5);
             L.LineTo(15, 5);
         },
         {4, 4, 17, 7}},
        {"texto",
         [](TLienzo& L) {
             L.Brush.Estilo = TEstiloPincel::bsClear;
             L.TextOut(10, 10, "abc");
         },
         {10, 10, 28, 23}},
        {"texto blanco sin celda",
         [](TLienzo& L) {
             L.Brush.Estilo = TEstiloPincel::bsClear;
             L.Font.Color = clWhite;
             L.TextOut(10, 10, "abc");
         },
         {}},
        {"etiqueta girada a zoom 2",
         [](TLienzo& L) { L.EstamparTexto(10, 10, 2, "ab", 12, 13, 90); },
         {10, 10, 36, 34}},
        {"imagen",
         [](TLienzo& L) {
             // The image counts by its destination rectangle, whatever its own size.
             L.StretchDraw({1, 2, 3, 4}, TImagen(1, 1));
         },
         {1, 2, 3, 4}},
    };
    for (const Caso& c : casos) {
        // A new canvas for each case, because both the box and the pen, brush and font settings
        // would carry over.
        TLienzoCotas cotas;
        c.Dibujar(cotas);
        EXPECT_EQ(cotas.Vacia(), c.Caja == TRectangulo{}) << c.Que;
        EXPECT_EQ(cotas.Caja(), c.Caja) << c.Que;
    }
}
