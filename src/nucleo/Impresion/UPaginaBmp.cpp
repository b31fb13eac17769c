/*
 * Builds 4-bit BMP files in memory, reducing each 24-bit pixel to one of sixteen palette indices.
 * The TBmp16Colores constructor sizes the buffer once and writes the headers and palette, so the
 * bytes form a complete picture before any row arrives. Filas then overwrites rows in place, in
 * any order, and Bytes hands out the buffer itself. CodificarBmp16Colores runs that sequence in
 * one go for a picture already whole in memory.
 */
#include "Impresion/UPaginaBmp.h"

#include "Comunes/UErrorProgramacion.h"

#include <algorithm>
#include <cmath>

const std::array<uint32_t, 16> kPaleta16Colores = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Compares squared distances over red, green and blue, at most 3 * 255 * 255 = 195075, so int is
// ample. A tie keeps the lower index, because only a smaller distance replaces the best: 0x404040
// is 12288 away from both 0x000000 and 0x808080 and gives 0.
uint8_t ColorMasCercano16(uint32_t Pixel)
{
    const auto parte = [](uint32_t C, int Desplazamiento) {
        return static_cast<int>((C >> Desplazamiento) & 0xFF);
    };
    uint8_t mejor = 0;
    int menor = INT32_MAX;
    for (size_t i = 0; i < kPaleta16Colores.size(); ++i) {
        const uint32_t c = kPaleta16Colores[i];
        const int dr = parte(Pixel, 16) - parte(c, 16), dg = parte(Pixel, 8) - parte(c, 8),
                  db = parte(Pixel, 0) - parte(c, 0);
        const int distancia = dr * dr + dg * dg + db * db;
        if (distancia < menor) {
            menor = distancia;
            mejor = static_cast<uint8_t>(i);
        }
    }
    return mejor;
}

// Bytes are stored low first, the order BMP headers use, whatever the machine's own order.
static void Poner16(std::vector<uint8_t>& B, size_t Pos, uint32_t V)
{
    B[Pos] = static_cast<uint8_t>(V);
    B[Pos + 1] = static_cast<uint8_t>(V >> 8);
}

static void Poner32(std::vector<uint8_t>& B, size_t Pos, uint32_t V)
{
    Poner16(B, Pos, V & 0xFFFF);
    Poner16(B, Pos + 2, V >> 16);
}

namespace {
constexpr size_t kCabeceras = 14 + 40 + 16 * 4;
}

TBmp16Colores::TBmp16Colores(int32_t Ancho, int32_t Alto, int32_t PixelesPorPulgada)
    : FAncho(Ancho), FAlto(Alto)
{
    Asegurar(Ancho >= 1 && Alto >= 1, "Error Programacion: página de tamaño nulo");
    // A width of 9 gives (9 + 7) / 8 * 4 = 8 bytes: five hold pixels and three are padding.
    FBytesPorFila = (size_t(Ancho) + 7) / 8 * 4; // two pixels a byte, rows of 32 bits
    Asegurar(FBytesPorFila * size_t(Alto) <= size_t{INT32_MAX} - kCabeceras,
             "Error Programacion: página demasiado grande");
    const size_t datos = FBytesPorFila * size_t(Alto);
    std::vector<uint8_t>& b = FBytes;
    b.assign(kCabeceras + datos, 0);
    b[0] = 'B';
    b[1] = 'M';
    Poner32(b, 2, static_cast<uint32_t>(b.size()));
    Poner32(b, 10, kCabeceras);
    Poner32(b, 14, 40);
    Poner32(b, 18, static_cast<uint32_t>(Ancho));
    Poner32(b, 22, static_cast<uint32_t>(Alto));  // positive: rows from the bottom
    Poner16(b, 26, 1);                            // planes
    Poner16(b, 28, 4);                            // bits per pixel
    Poner32(b, 34, static_cast<uint32_t>(datos));
    // The header wants pixels per metre: 300 per inch becomes 11811.
    const auto porMetro = static_cast<uint32_t>(std::lround(PixelesPorPulgada / 0.0254));
    Poner32(b, 38, porMetro);
    Poner32(b, 42, porMetro);
    Poner32(b, 46, 16);
    for (size_t i = 0; i < kPaleta16Colores.size(); ++i)
        Poner32(b, 54 + 4 * i, kPaleta16Colores[i]);  // blue, green, red, 0
}

void TBmp16Colores::Filas(int32_t Y, int32_t Cuantas, const uint32_t* Pixeles,
                          size_t PixelesPorFila)
{
    Asegurar(Y >= 0 && Cuantas >= 0 && Y + Cuantas <= FAlto && PixelesPorFila >= size_t(FAncho),
             "Error Programacion: filas fuera de la página");
    // A page is mostly one colour: the last pixel's index is remembered.
    uint32_t ultimo = 0xFFFFFFFF;
    // Masked pixels never equal the start value, so the first pixel always looks up its own index.
    uint8_t indice = ColorMasCercano16(ultimo);
    for (int32_t y = Y; y < Y + Cuantas; ++y) {
        const uint32_t* fila = Pixeles + size_t(y - Y) * PixelesPorFila;
        // Row 0 of the page lands last in the file.
        uint8_t* destino = FBytes.data() + kCabeceras + size_t(FAlto - 1 - y) * FBytesPorFila;
        // Pixels are OR-ed in below, so the row must start at zero, also when it is set a second
        // time.
        std::fill_n(destino, FBytesPorFila, uint8_t(0));
        for (int32_t x = 0; x < FAncho; ++x) {
            const uint32_t p = fila[x] & 0xFFFFFF;
            if (p != ultimo) {
                ultimo = p;
                indice = ColorMasCercano16(p);
            }
            destino[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? indice << 4 : indice);
        }
    }
}

std::vector<uint8_t> CodificarBmp16Colores(int32_t Ancho, int32_t Alto, const uint32_t* Pixeles,
                                           size_t PixelesPorFila, int32_t PixelesPorPulgada)
{
    Asegurar(PixelesPorFila >= size_t(Ancho), "Error Programacion: página de tamaño nulo");
    TBmp16Colores bmp(Ancho, Alto, PixelesPorPulgada);
    bmp.Filas(0, Alto, Pixeles, PixelesPorFila);
    // Bytes answers a reference, so without the move the whole page would be copied.
    return std::move(bmp.Bytes());
}

std::filesystem::path ArchivoDePagina(const std::filesystem::path& Prefijo, int Numero)
{
    std::filesystem::path archivo = Prefijo;
    archivo += std::to_string(Numero) + ".bmp";
    return archivo;
}
