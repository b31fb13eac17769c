/*
 * Writes pictures as PNG in two ways, whole through CodificarPng and row by row through
 * TPngPorBandas, and has Qt decode the bytes to compare them with the source pixels. The banded
 * writer needs exactly the announced number of rows before Terminar; too many or too few end in
 * std::logic_error, and an empty TImagen in TErrorProgramacion.
 */
#include "Impresion/UImagenPng.h"
#include "Impresion/UPngPorBandas.h"

#include "Comunes/UErrorProgramacion.h"
#include "Editor/ULienzo.h"

#include <QImage>
#include <gtest/gtest.h>
#include <stdexcept>

// A real PNG reader gets back every pixel, over more than one stored block.
TEST(UImagenPng, QtLeeLosMismosPixeles)
{
    // 200 x 100 pixels at four bytes are 80000 bytes, more than the 65535 a stored deflate block
    // holds.
    for (const auto& [ancho, alto] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{200, 100}}) {
        SCOPED_TRACE(ancho);
        TImagen imagen(ancho, alto);
        // Red follows x, green y and blue their sum, so swapped axes or channels show up: pixel
        // (2, 1) is 0xFF0E0D03.
        for (int32_t y = 0; y < alto; ++y)
            for (int32_t x = 0; x < ancho; ++x)
                imagen.PonerPixel(x, y,
                                  0xFF000000u | uint32_t(x * 7 % 256) << 16 |
                                      uint32_t(y * 13 % 256) << 8 | uint32_t((x + y) % 256));
        imagen.PonerPixel(0, 0, 0x00000000);  // transparent
        const std::vector<uint8_t> png = CodificarPng(imagen);
        QImage leida;
        ASSERT_TRUE(leida.loadFromData(png.data(), int(png.size()), "PNG"));
        leida = leida.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(leida.size(), QSize(ancho, alto));
        for (int32_t y = 0; y < alto; ++y)
            for (int32_t x = 0; x < ancho; ++x)
                ASSERT_EQ(leida.pixel(x, y), imagen.Pixel(x, y)) << x << "," << y;
    }
    EXPECT_THROW(CodificarPng(TImagen()), TErrorProgramacion);
}

// Given in bands of any height, noise that does not compress included, a real reader gets
// back every pixel; rows beyond the picture or missing are refused.
TEST(UImagenPng, PorBandasQtLeeLosMismosPixeles)
{
    const int32_t ancho = 301, alto = 700;
    std::vector<uint32_t> pixeles(size_t(ancho) * alto);
    uint32_t azar = 12345;
    for (uint32_t& p : pixeles) {
        // Unsigned overflow wraps, so the fixed seed gives the same noise on any run.
        azar = azar * 1103515245u + 12345u;
        p = 0xFF000000u | (azar >> 8);
    }
    TPngPorBandas png(ancho, alto, 96);
    int32_t y = 0;
    // The bands add up to 700 rows; the empty one must leave the position at 256.
    for (const int32_t filas : {1, 255, 0, 300, 144}) {
        png.Filas(filas, pixeles.data() + size_t(y) * ancho, size_t(ancho));
        y += filas;
    }
    ASSERT_EQ(y, alto);
    // The refused row must not spoil the picture, which is finished and decoded afterwards.
    EXPECT_THROW(png.Filas(1, pixeles.data(), size_t(ancho)), std::logic_error);
    const std::vector<uint8_t> bytes = png.Terminar();
    QImage leida;
    ASSERT_TRUE(leida.loadFromData(bytes.data(), int(bytes.size()), "PNG"));
    ASSERT_EQ(leida.size(), QSize(ancho, alto));
    // 96 dots per inch / 0.0254 m = 3779.5, rounded to 3780.
    EXPECT_EQ(leida.dotsPerMeterX(), 3780);
    leida = leida.convertToFormat(QImage::Format_RGB32);
    for (int32_t v = 0; v < alto; ++v)
        for (int32_t x = 0; x < ancho; ++x)
            ASSERT_EQ(leida.pixel(x, v), pixeles[size_t(v) * ancho + x]) << x << "," << v;

    TPngPorBandas corto(ancho, alto, 96);
    corto.Filas(10, pixeles.data(), size_t(ancho));
    EXPECT_THROW(corto.Terminar(), std::logic_error);
}
