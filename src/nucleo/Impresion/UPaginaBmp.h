#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// The 16 colours of a page file, 0x00RRGGBB: the standard palette of 4-bit pictures.
extern const std::array<uint32_t, 16> kPaleta16Colores;

/// The index of the palette colour nearest to Pixel (0xAARRGGBB, alpha ignored).
uint8_t ColorMasCercano16(uint32_t Pixel);

/// A page as a 4-bit BMP file (bottom-up rows, the 16-colour palette, no compression), every
/// pixel of Pixeles (rows from the top, 0xAARRGGBB, PixelesPorFila apart) turned into its
/// nearest palette colour, the resolution stored as PixelesPorPulgada. Raises
/// TErrorProgramacion for sides below 1 or a file beyond 2 GB.
std::vector<uint8_t> CodificarBmp16Colores(int32_t Ancho, int32_t Alto, const uint32_t* Pixeles,
                                           size_t PixelesPorFila, int32_t PixelesPorPulgada);

/// The same file made a band of rows at a time (a picture painted in bands need never be
/// whole): Filas sets rows Y..Y+Cuantas-1 from Pixeles (rows from the top, PixelesPorFila
/// apart); rows never set stay palette colour 0.
class TBmp16Colores {
public:
    /// Raises TErrorProgramacion for sides below 1 or a file beyond 2 GB.
    TBmp16Colores(int32_t Ancho, int32_t Alto, int32_t PixelesPorPulgada);
    void Filas(int32_t Y, int32_t Cuantas, const uint32_t* Pixeles, size_t PixelesPorFila);
    std::vector<uint8_t>& Bytes() { return FBytes; }

private:
    int32_t FAncho;
    int32_t FAlto;
    size_t FBytesPorFila = 0;
    std::vector<uint8_t> FBytes;
};

/// The file of page Numero of a job printed to files: the prefix, the number in decimal and
/// ".bmp" ("/home/ana/Documentos/Pagina_" and 3 give ".../Pagina_3.bmp").
std::filesystem::path ArchivoDePagina(const std::filesystem::path& Prefijo, int Numero);
