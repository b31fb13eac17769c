/*
 * Builds the bytes of a PNG file from a picture in memory, without compressing it. CodificarPng
 * lays the pixels out as rows, wraps them in a zlib stream of stored blocks closed by an Adler-32
 * checksum, and passes header, data and end mark to Trozo. Trozo frames each of them with its
 * length and a CRC, through PonerBE32 because PNG numbers are big-endian.
 */
#include "Impresion/UImagenPng.h"

#include "Comunes/UErrorProgramacion.h"
#include "Editor/ULienzo.h"

#include <algorithm>
#include <array>
#include <string_view>

static uint32_t Crc32(const uint8_t* Datos, size_t Largo, uint32_t Crc = 0)
{
    static const std::array<uint32_t, 256> kTabla = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The register is inverted on entry and on exit, so passing an earlier result as Crc continues
    // that checksum over more bytes.
    Crc = ~Crc;
    for (size_t i = 0; i < Largo; ++i)
        Crc = kTabla[(Crc ^ Datos[i]) & 0xFF] ^ (Crc >> 8);
    return ~Crc;
}

static void PonerBE32(std::vector<uint8_t>& B, uint32_t V)
{
    for (int k = 3; k >= 0; --k)
        B.push_back(static_cast<uint8_t>(V >> (8 * k)));
}

static void Trozo(std::vector<uint8_t>& Png, std::string_view Tipo,
                  const std::vector<uint8_t>& Datos)
{
    // The length counts the data alone, while the CRC covers type and data; inicio marks where
    // that span begins.
    PonerBE32(Png, static_cast<uint32_t>(Datos.size()));
    const size_t inicio = Png.size();
    Png.insert(Png.end(), Tipo.begin(), Tipo.end());
    Png.insert(Png.end(), Datos.begin(), Datos.end());
    PonerBE32(Png, Crc32(Png.data() + inicio, Png.size() - inicio));
}

std::vector<uint8_t> CodificarPng(const TImagen& Imagen)
{
    Asegurar(!Imagen.Vacia() && Imagen.Pixeles.size() == size_t(Imagen.Ancho) * size_t(Imagen.Alto),
             "Error Programacion: imagen vacía");
    // The rows, each after its filter byte (none).
    std::vector<uint8_t> filas;
    filas.reserve(size_t(Imagen.Alto) * (1 + 4 * size_t(Imagen.Ancho)));
    for (int32_t y = 0; y < Imagen.Alto; ++y) {
        filas.push_back(0);
        for (int32_t x = 0; x < Imagen.Ancho; ++x) {
            const uint32_t p = Imagen.Pixel(x, y);
            // A pixel holds alpha in its top byte and blue in its lowest, but PNG wants R, G, B,
            // A: 0x80FF4000 becomes FF 40 00 80.
            filas.insert(filas.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                       static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
        }
    }
    // A zlib stream of stored blocks.
    std::vector<uint8_t> zlib = {0x78, 0x01};
    size_t hecho = 0;
    do {
        // A stored block has a 16-bit length, so 100000 bytes go out as blocks of 65535 and 34465;
        // the leading byte is 1 on the last block only.
        const size_t largo = std::min<size_t>(filas.size() - hecho, 65535);
        zlib.push_back(hecho + largo == filas.size() ? 1 : 0);
        zlib.insert(zlib.end(), {static_cast<uint8_t>(largo), static_cast<uint8_t>(largo >> 8),
                                 static_cast<uint8_t>(~largo), static_cast<uint8_t>(~largo >> 8)});
        zlib.insert(zlib.end(), filas.begin() + std::ptrdiff_t(hecho),
                    filas.begin() + std::ptrdiff_t(hecho + largo));
        hecho += largo;
    } while (hecho < filas.size());
    uint32_t a = 1, b = 0;
    for (const uint8_t c : filas) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PonerBE32(zlib, b << 16 | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> cabecera;
    PonerBE32(cabecera, static_cast<uint32_t>(Imagen.Ancho));
    PonerBE32(cabecera, static_cast<uint32_t>(Imagen.Alto));
    cabecera.insert(cabecera.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    Trozo(png, "IHDR", cabecera);
    Trozo(png, "IDAT", zlib);
    Trozo(png, "IEND", {});
    return png;
}
