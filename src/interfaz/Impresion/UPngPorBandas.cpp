/*
 * Builds a PNG in memory: the constructor writes the signature and header chunks, Filas turns rows
 * into RGB bytes and compresses them, and Terminar closes the stream and adds the end chunk. The
 * rows form one zlib stream cut into IDAT chunks, so they must come in order from the top.
 * Terminar moves the buffer out and therefore comes last, once.
 */
#include "Impresion/UPngPorBandas.h"

#include <cmath>
#include <new>
#include <stdexcept>
#include <zlib.h>

namespace {

void PonerBE32(std::vector<uint8_t>& B, uint32_t V)
{
    // Most significant byte first, as PNG requires: 300 is stored as 0, 0, 1, 44.
    B.insert(B.end(), {uint8_t(V >> 24), uint8_t(V >> 16), uint8_t(V >> 8), uint8_t(V)});
}

// The compressed data goes out in chunks of this size.
constexpr size_t kTrozo = 1 << 16;

} // namespace

struct TPngPorBandas::TEstado {
    z_stream Z{};
    std::vector<uint8_t> Salida = std::vector<uint8_t>(kTrozo);
};

TPngPorBandas::TPngPorBandas(int32_t Ancho, int32_t Alto, int32_t PixelesPorPulgada)
    : FAncho(Ancho), FAlto(Alto), FEstado(std::make_unique<TEstado>())
{
    if (Ancho < 1 || Alto < 1 || deflateInit(&FEstado->Z, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    FArchivo = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    PonerBE32(ihdr, uint32_t(Ancho));
    PonerBE32(ihdr, uint32_t(Alto));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    Trozo("IHDR", ihdr.data(), ihdr.size());
    std::vector<uint8_t> phys;
    // PNG states density in pixels per metre: 96 per inch gives 3779.5, rounded to 3780.
    const auto porMetro = uint32_t(std::lround(PixelesPorPulgada / 0.0254));
    PonerBE32(phys, porMetro);
    PonerBE32(phys, porMetro);
    phys.push_back(1); // metres
    Trozo("pHYs", phys.data(), phys.size());
    // One filter byte and three colour bytes per pixel: 301 bytes for a width of 100.
    FFila.resize(1 + 3 * size_t(Ancho));
}

TPngPorBandas::~TPngPorBandas()
{
    deflateEnd(&FEstado->Z);
}

void TPngPorBandas::Trozo(const char* Tipo, const uint8_t* Datos, size_t Largo)
{
    PonerBE32(FArchivo, uint32_t(Largo));
    // The checksum covers the type and the data but not the length, so its start is marked after
    // the length.
    const size_t inicio = FArchivo.size();
    FArchivo.insert(FArchivo.end(), Tipo, Tipo + 4);
    FArchivo.insert(FArchivo.end(), Datos, Datos + Largo);
    PonerBE32(FArchivo, uint32_t(crc32(0, FArchivo.data() + inicio, uInt(Largo + 4))));
}

void TPngPorBandas::Comprimir(const uint8_t* Datos, size_t Largo, bool Final)
{
    z_stream& z = FEstado->Z;
    z.next_in = const_cast<Bytef*>(Datos);
    z.avail_in = uInt(Largo);
    for (;;) {
        z.next_out = FEstado->Salida.data();
        z.avail_out = uInt(kTrozo);
        const int r = deflate(&z, Final ? Z_FINISH : Z_NO_FLUSH);
        if (r == Z_STREAM_ERROR)
            throw std::bad_alloc();
        const size_t hecho = kTrozo - z.avail_out;
        if (hecho > 0)
            Trozo("IDAT", FEstado->Salida.data(), hecho);
        // A full output buffer may mean that more is waiting, so the loop goes on until some room
        // is left over, or until the stream's end when finishing.
        if (Final ? r == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0)
            return;
    }
}

void TPngPorBandas::Filas(int32_t Cuantas, const uint32_t* Pixeles, size_t PixelesPorFila)
{
    // Checked before any row is compressed, so a refused call changes nothing.
    if (Cuantas < 0 || FFilas + Cuantas > FAlto)
        throw std::logic_error("Error Programacion: filas de mas en la imagen");
    for (int32_t y = 0; y < Cuantas; ++y) {
        const uint32_t* fila = Pixeles + size_t(y) * PixelesPorFila;
        uint8_t* d = FFila.data();
        *d++ = 0; // no filter
        for (int32_t x = 0; x < FAncho; ++x) {
            *d++ = uint8_t(fila[x] >> 16);
            *d++ = uint8_t(fila[x] >> 8);
            *d++ = uint8_t(fila[x]);
        }
        Comprimir(FFila.data(), FFila.size(), false);
    }
    FFilas += Cuantas;
}

std::vector<uint8_t> TPngPorBandas::Terminar()
{
    if (FFilas != FAlto)
        throw std::logic_error("Error Programacion: faltan filas en la imagen");
    Comprimir(nullptr, 0, true);
    Trozo("IEND", nullptr, 0);
    return std::move(FArchivo);
}
