#include "Impresion/UImagenPng.h"

#include "Comunes/UErrorProgramacion.h"
#include "Editor/ULienzo.h"

#include <QImage>
#include <gtest/gtest.h>

// A real PNG reader gets back every pixel, over more than one stored block.
TEST(UImagenPng, QtLeeLosMismosPixeles)
{
    for (const auto& [ancho, alto] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{200, 100}}) {
        SCOPED_TRACE(ancho);
        TImagen imagen(ancho, alto);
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
