#include "Impresion/UPaginaBmp.h"

#include "Comunes/UErrorProgramacion.h"

#include <gtest/gtest.h>

namespace {

uint32_t Leer32(const std::vector<uint8_t>& B, size_t Pos)
{
    return uint32_t{B[Pos]} | uint32_t{B[Pos + 1]} << 8 | uint32_t{B[Pos + 2]} << 16 |
           uint32_t{B[Pos + 3]} << 24;
}

}  // namespace

TEST(UPaginaBmp, CabeceraPaletaYFilasDeAbajoArriba)
{
    // 3 x 2: the top row white, red, black; the bottom row blue, an antialiasing grey, white.
    const uint32_t pixeles[] = {0xFFFFFFFF, 0xFFFF0000, 0xFF000000, 0,  // a fourth, unused column
                                0xFF0000FF, 0xFF767676, 0x00FFFFFF, 0};
    const std::vector<uint8_t> b = CodificarBmp16Colores(3, 2, pixeles, 4, 300);

    const std::vector<uint8_t> cabecera = {
        'B',  'M',  126, 0, 0,    0,    0, 0, 0, 0, 118, 0, 0, 0,  // file: size, offset
        40,   0,    0,   0, 3,    0,    0, 0, 2, 0, 0,   0, 1, 0,
        4,    0,                                // 40 bytes, 3 x 2, 1 plane, 4 bits
        0,    0,    0,   0, 8,    0,    0, 0,   // no compression, 8 data bytes
        0x23, 0x2E, 0,   0, 0x23, 0x2E, 0, 0,   // 11811 pixels a metre
        16,   0,    0,   0, 0,    0,    0, 0};  // 16 colours used
    ASSERT_EQ(b.size(), 126u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 54), cabecera);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(Leer32(b, 54 + 4 * i), kPaleta16Colores[i]) << i;
    EXPECT_EQ(Leer32(b, 54 + 4 * 9), 0x00FF0000u);  // red stored as blue 0, green 0, red FF
    // Bottom row first: blue (12), grey (8), white (15), padded to four bytes.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 118, b.end()),
              (std::vector<uint8_t>{0xC8, 0xF0, 0, 0, 0xF9, 0x00, 0, 0}));
}

TEST(UPaginaBmp, ColorMasCercano)
{
    const std::pair<uint32_t, uint8_t> casos[] = {
        {0xFF000000, 0}, {0xFFFFFFFF, 15}, {0xFFC0C0C0, 7},  {0xFFD0D0D0, 7}, {0xFF909090, 8},
        {0xFF202020, 0}, {0xFFF0F0F0, 15}, {0xFF00FF00, 10}, {0xFF000080, 4}, {0x80FFFF00, 11},
    };
    for (const auto& [pixel, indice] : casos)
        EXPECT_EQ(ColorMasCercano16(pixel), indice) << std::hex << pixel;
}

TEST(UPaginaBmp, TamanosNulosSonErroresDelPrograma)
{
    const uint32_t p = 0;
    EXPECT_THROW(CodificarBmp16Colores(0, 1, &p, 1, 300), TErrorProgramacion);
    EXPECT_THROW(CodificarBmp16Colores(1, 0, &p, 1, 300), TErrorProgramacion);
    EXPECT_THROW(CodificarBmp16Colores(2, 1, &p, 1, 300), TErrorProgramacion);
}

TEST(UPaginaBmp, ArchivosNumerados)
{
    EXPECT_EQ(ArchivoDePagina("/home/ana/Documentos/Pagina_", 3),
              std::filesystem::path("/home/ana/Documentos/Pagina_3.bmp"));
    EXPECT_EQ(ArchivoDePagina("Informe_", 12), std::filesystem::path("Informe_12.bmp"));
}
