#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/// A PNG file (8-bit RGB, compressed) made a band of rows at a time, so that a picture painted
/// in bands need never be whole: Filas takes the next rows from the top, Terminar gives the
/// file once every row was given.
class TPngPorBandas {
public:
    /// Raises std::bad_alloc when the compressor cannot start.
    TPngPorBandas(int32_t Ancho, int32_t Alto, int32_t PixelesPorPulgada);
    ~TPngPorBandas();
    TPngPorBandas(const TPngPorBandas&) = delete;
    TPngPorBandas& operator=(const TPngPorBandas&) = delete;

    /// Cuantas rows of Pixeles (0xAARRGGBB, opaque, PixelesPorFila apart), after those given.
    void Filas(int32_t Cuantas, const uint32_t* Pixeles, size_t PixelesPorFila);
    /// The file; raises std::logic_error when not every row was given.
    std::vector<uint8_t> Terminar();

private:
    struct TEstado;
    void Comprimir(const uint8_t* Datos, size_t Largo, bool Final);
    void Trozo(const char* Tipo, const uint8_t* Datos, size_t Largo);

    int32_t FAncho;
    int32_t FAlto;
    int32_t FFilas = 0;
    std::unique_ptr<TEstado> FEstado;
    std::vector<uint8_t> FArchivo;
    std::vector<uint8_t> FFila;
};
