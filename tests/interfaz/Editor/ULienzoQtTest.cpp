#include "Editor/ULienzoQt.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

/// A white 60 x 60 picture with a canvas on it that keeps stored colours.
struct Hoja {
    QImage Imagen{60, 60, QImage::Format_ARGB32};
    QPainter Pintor;
    std::unique_ptr<TLienzoQt> Lienzo;
    Hoja()
    {
        Imagen.fill(Qt::white);
        Pintor.begin(&Imagen);
        Lienzo = std::make_unique<TLienzoQt>(Pintor, EsquemaImpresion());
    }
    QRgb Pixel(int X, int Y)
    {
        Pintor.end();
        const QRgb p = Imagen.pixel(X, Y);
        Pintor.begin(&Imagen);
        Lienzo = std::make_unique<TLienzoQt>(Pintor, Lienzo->Esquema());
        return p;
    }
};

}  // namespace

TEST(ULienzoQt, UnRectanguloCubreDeLaIzquierdaALaDerechaMenosUno)
{
    Hoja h;
    h.Lienzo->Pen.Color = clBlack;
    h.Lienzo->Brush.Color = clRed;
    h.Lienzo->Rectangle(10, 10, 20, 15);
    struct Caso {
        int X, Y;
        QRgb Esperado;
    };
    const Caso casos[] = {{10, 10, qRgb(0, 0, 0)},       {19, 14, qRgb(0, 0, 0)},
                          {19, 10, qRgb(0, 0, 0)},       {15, 12, qRgb(255, 0, 0)},
                          {20, 15, qRgb(255, 255, 255)}, {20, 12, qRgb(255, 255, 255)},
                          {9, 12, qRgb(255, 255, 255)},  {15, 15, qRgb(255, 255, 255)}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        EXPECT_EQ(h.Pixel(c.X, c.Y), c.Esperado);
    }
}

// A straight stroke covers its first pixel and every one up to its end, the end left out, in
// every direction: a 10-pixel sign is 10 pixels long.
TEST(ULienzoQt, UnTrazoRectoCubreDesdeSuInicioHastaAntesDelFin)
{
    struct Caso {
        int X1, Y1, X2, Y2;
        int Dx, Dy;
    };
    const Caso casos[] = {
        {20, 30, 30, 30, 1, 0}, {30, 30, 20, 30, -1, 0}, {30, 20, 30, 30, 0, 1}, {30, 30, 30, 20, 0, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.X1) + "," + std::to_string(c.Y1) + " -> " +
                     std::to_string(c.X2) + "," + std::to_string(c.Y2));
        Hoja h;
        h.Lienzo->Pen.Color = clBlack;
        h.Lienzo->MoveTo(c.X1, c.Y1);
        h.Lienzo->LineTo(c.X2, c.Y2);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(h.Pixel(c.X1 + i * c.Dx, c.Y1 + i * c.Dy), qRgb(0, 0, 0)) << i;
        EXPECT_EQ(h.Pixel(c.X2, c.Y2), qRgb(255, 255, 255));
        EXPECT_EQ(h.Pixel(c.X1 - c.Dx, c.Y1 - c.Dy), qRgb(255, 255, 255));
    }
}

TEST(ULienzoQt, LosArcosVanEnContraDelReloj)
{
    Hoja h;
    h.Lienzo->Pen.Ancho = 3;
    // From three o'clock to twelve o'clock on a circle centred at (30, 30): the upper right
    // quarter only.
    h.Lienzo->Arc(10, 10, 51, 51, 50, 30, 30, 10);
    EXPECT_LT(qRed(h.Pixel(44, 16)), 128);   // upper right
    EXPECT_EQ(h.Pixel(16, 44), qRgb(255, 255, 255));  // lower left
    EXPECT_EQ(h.Pixel(16, 16), qRgb(255, 255, 255));  // upper left
}

TEST(ULienzoQt, ElTextoSeAnclaArribaALaIzquierdaYConPincelSolidoLlenaSuCelda)
{
    Hoja h;
    h.Lienzo->Brush.Color = clYellow;
    h.Lienzo->Font.Color = clBlack;
    const int32_t ancho = h.Lienzo->TextWidth("Wm");
    const int32_t alto = h.Lienzo->TextHeight("Wm");
    ASSERT_GT(ancho, 4);
    ASSERT_GT(alto, 4);
    h.Lienzo->TextOut(5, 7, "Wm");
    EXPECT_EQ(h.Pixel(5, 7), qRgb(255, 255, 0));
    EXPECT_EQ(h.Pixel(5 + ancho - 1, 7), qRgb(255, 255, 0));
    EXPECT_EQ(h.Pixel(4, 7), qRgb(255, 255, 255));
    EXPECT_EQ(h.Pixel(5, 6), qRgb(255, 255, 255));
    EXPECT_EQ(h.Pixel(5, 7 + alto), qRgb(255, 255, 255));
}

TEST(ULienzoQt, BajoUnaTransformacionCadaPixelEsUnCuadroDelDispositivo)
{
    // 4 dots a pixel, moved 8 dots right, on a 300-dpi picture: what covers pixel (x, y) covers
    // dots 8 + 4x .. 8 + 4x + 3 and 4y .. 4y + 3, straight strokes and outlines alike (so that
    // they meet the slanted ones, drawn through the pixels' centres); clips speak in pixels and
    // text is measured as on a 96-dpi picture; a label is written straight, its cell where its
    // picture would go.
    QImage imagen(200, 200, QImage::Format_ARGB32);
    imagen.setDotsPerMeterX(11811);
    imagen.setDotsPerMeterY(11811);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    TLienzoQt lienzo(pintor, EsquemaImpresion());
    TLienzoImagenQt pantalla(1, 1, EsquemaImpresion());
    const int32_t ancho = pantalla.TextWidth("Wm"), alto = pantalla.TextHeight("Wm");
    lienzo.EstablecerTransformacion({4, 8, 0});
    EXPECT_EQ(lienzo.ClipRect(), (TRectangulo{-2, 0, 48, 50}));
    EXPECT_EQ(lienzo.TextWidth("Wm"), ancho);
    EXPECT_EQ(lienzo.TextHeight("Wm"), alto);
    lienzo.Pen.Color = clBlack;
    lienzo.MoveTo(5, 5);
    lienzo.LineTo(10, 5);
    lienzo.Brush.Estilo = TEstiloPincel::bsClear;
    lienzo.Rectangle(2, 10, 7, 15);
    lienzo.Brush = {clYellow, TEstiloPincel::bsSolid};
    lienzo.Font.Color = clBlack;
    lienzo.EstamparTexto(10, 30, 1, "Wm", ancho, alto, 0);
    lienzo.EstablecerTransformacion({});
    EXPECT_EQ(lienzo.ClipRect(), (TRectangulo{0, 0, 200, 200}));
    pintor.end();
    const QRgb blanco = qRgb(255, 255, 255), negro = qRgb(0, 0, 0), amarillo = qRgb(255, 255, 0);
    struct Caso {
        const char* Que;
        int X, Y;
        QRgb Esperado;
    };
    const Caso casos[] = {
        {"trazo arriba", 30, 20, negro},
        {"trazo abajo", 30, 23, negro},
        {"sobre el trazo", 30, 19, blanco},
        {"bajo el trazo", 30, 24, blanco},
        {"borde arriba", 22, 40, negro},
        {"borde, su fondo", 22, 43, negro},
        {"sobre el borde", 22, 39, blanco},
        {"dentro", 22, 44, blanco},
        {"celda", 49, 121, amarillo},
        {"antes de la celda", 47, 121, blanco},
        {"tras la celda", 48 + 4 * ancho + 1, 121, blanco},
        {"bajo la celda", 49, 120 + 4 * alto + 1, blanco},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(imagen.pixel(c.X, c.Y), c.Esperado) << c.Que;
}

TEST(ULienzoQt, UnaEtiquetaEscaladaEscritaDosVecesSeVeComoUna)
{
    // ANDed, as the diagram writes its labels (some twice, as a material delay's outflow):
    // writing it again over a line changes nothing, and the line under it still shows.
    const auto pagina = [](int Veces) {
        QImage imagen(240, 120, QImage::Format_ARGB32_Premultiplied);
        imagen.setDotsPerMeterX(11811);
        imagen.setDotsPerMeterY(11811);
        imagen.fill(Qt::white);
        QPainter pintor(&imagen);
        TLienzoQt lienzo(pintor, EsquemaImpresion());
        lienzo.EstablecerTransformacion({3.125, 0, 0});
        lienzo.Pen.Color = clBlue;
        lienzo.MoveTo(0, 8);
        lienzo.LineTo(70, 8);
        lienzo.Brush = {clWhite, TEstiloPincel::bsSolid};
        lienzo.Font.Color = clBlack;
        lienzo.CopyMode = TModoCopia::cmSrcAnd;
        const int32_t ancho = lienzo.TextWidth("Entregas"), alto = lienzo.TextHeight("Entregas");
        for (int i = 0; i < Veces; ++i)
            lienzo.EstamparTexto(4, 2, 1, "Entregas", ancho, alto, 0);
        pintor.end();
        return imagen;
    };
    const QImage una = pagina(1);
    EXPECT_EQ(pagina(2), una);
    int azul = 0, negro = 0;
    for (int x = 0; x < una.width(); ++x) {
        azul += una.pixel(x, 26) == qRgb(0, 0, 255);
        for (int y = 0; y < una.height(); ++y)
            negro += qGray(una.pixel(x, y)) < 60 && qBlue(una.pixel(x, y)) < 60;
    }
    EXPECT_GT(azul, 20);
    EXPECT_GT(negro, 50);
}

TEST(ULienzoQt, CopiarConYSoloOscurece)
{
    Hoja h;
    h.Lienzo->Brush.Color = clRed;
    h.Lienzo->FillRect({0, 0, 60, 60});
    TImagen imagen(2, 1, 0xFFFFFFFF);
    imagen.PonerPixel(1, 0, 0xFF000000);
    h.Lienzo->CopyMode = TModoCopia::cmSrcAnd;
    h.Lienzo->StretchDraw({0, 0, 20, 10}, imagen);
    EXPECT_EQ(h.Pixel(3, 5), qRgb(255, 0, 0));  // white left the red
    EXPECT_EQ(h.Pixel(17, 5), qRgb(0, 0, 0));   // black darkened it
}

TEST(ULienzoQt, LosColoresDelSistemaSiguenLaPaleta)
{
    QPalette oscura;
    oscura.setColor(QPalette::Base, QColor(30, 30, 30));
    oscura.setColor(QPalette::Text, QColor(220, 220, 220));
    oscura.setColor(QPalette::Button, QColor(50, 50, 50));
    const TEsquemaColores pantalla{oscura, true};
    EXPECT_EQ(ColorQt(clWindow, pantalla), QColor(30, 30, 30));
    EXPECT_EQ(ColorQt(clWindowText, pantalla), QColor(220, 220, 220));
    EXPECT_EQ(ColorQt(clBtnFace, pantalla), QColor(50, 50, 50));
    EXPECT_EQ(ColorQt(clBlack, pantalla), QColor(220, 220, 220));  // black drawings read
    EXPECT_GE(ColorQt(clBlue, pantalla).lightness(), 160);  // dark colours are lightened
    EXPECT_EQ(ColorQt(ColorRGB(255, 255, 128), pantalla), QColor(255, 255, 128));
    EXPECT_EQ(ColorQt(ColorRGB(213, 43, 43), EsquemaImpresion()), QColor(213, 43, 43));
    const TEsquemaColores papel{oscura, false};
    EXPECT_EQ(ColorQt(clBlack, papel), QColor(0, 0, 0));
    EXPECT_EQ(ColorQt(ColorRGB(1, 2, 3), EsquemaImpresion()), QColor(1, 2, 3));
    EXPECT_EQ(ColorQt(clWindow, EsquemaImpresion()), QColor(255, 255, 255));
}

TEST(ULienzoQt, LaGuiaDePaginaEsTenueEnPaletaClaraYOscura)
{
    QPalette clara;
    clara.setColor(QPalette::Base, Qt::white);
    clara.setColor(QPalette::Text, Qt::black);
    QPalette oscura;
    oscura.setColor(QPalette::Base, QColor(30, 30, 30));
    oscura.setColor(QPalette::Text, QColor(220, 220, 220));
    for (const QPalette& paleta : {clara, oscura}) {
        const int fondo = paleta.color(QPalette::Base).lightness();
        const int texto = paleta.color(QPalette::Text).lightness();
        const int guia = ColorQt(clGuia, {paleta, true}).lightness();
        // Seen against the window, yet nearer to it than to the text the model is drawn in.
        EXPECT_GE(std::abs(guia - fondo), 40) << fondo;
        EXPECT_LT(std::abs(guia - fondo), std::abs(guia - texto)) << fondo;
    }
}

TEST(ULienzoQt, ElLienzoDeImagenGuardaLoDibujadoYSuResolucion)
{
    TLienzoImagenQt lienzo(8, 4, EsquemaImpresion(), 300);
    EXPECT_EQ(lienzo.PixelesPorPulgadaX(), 300);
    lienzo.Brush.Color = clBlue;
    lienzo.FillRect({2, 1, 4, 3});
    const TImagen i = lienzo.Imagen();
    ASSERT_EQ(i.Ancho, 8);
    ASSERT_EQ(i.Alto, 4);
    EXPECT_EQ(i.Pixel(2, 1), 0xFF0000FFu);
    EXPECT_EQ(i.Pixel(3, 2), 0xFF0000FFu);
    EXPECT_EQ(i.Pixel(4, 2), 0xFFFFFFFFu);
    EXPECT_EQ(lienzo.ClipRect(), (TRectangulo{0, 0, 8, 4}));
    lienzo.Redimensionar(3, 5);
    EXPECT_EQ(lienzo.Imagen().Pixel(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(lienzo.Alto(), 5);
}

// The editor's picture draws the selection marks by inverting: drawn twice they must leave the
// picture as it was, and once they must leave whole opaque pixels, never see-through ones.
TEST(ULienzoQt, LosModosQueInviertenDejanElLienzoDeImagenOpacoYSeDeshacen)
{
    struct Caso {
        TModoPluma Modo;
        TColor Color;
        uint32_t Una;
    };
    const Caso casos[] = {
        {TModoPluma::pmNot, clBlack, 0xFF000000u},
        {TModoPluma::pmXor, clRed, 0xFF00FFFFu},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.Modo));
        TLienzoImagenQt lienzo(20, 200, EsquemaImpresion());
        lienzo.Pen = {c.Color, 1, TEstiloPluma::psSolid, c.Modo};
        lienzo.MoveTo(5, 0);
        lienzo.LineTo(5, 190);
        EXPECT_EQ(lienzo.Imagen().Pixel(5, 150), c.Una);
        EXPECT_EQ(lienzo.Imagen().Pixel(6, 150), 0xFFFFFFFFu);
        lienzo.MoveTo(5, 0);
        lienzo.LineTo(5, 190);
        EXPECT_EQ(lienzo.Imagen().Pixel(5, 150), 0xFFFFFFFFu);
    }
}
