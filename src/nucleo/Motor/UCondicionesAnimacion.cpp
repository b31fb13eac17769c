/*
 * Brings a speed into 0..10 and copies one set of animation settings onto another.
 */
#include "Motor/UCondicionesAnimacion.h"

#include <algorithm>

void TCondicionesAnimacion::SetVelocidad(int32_t Value)
{
    // 300 keeps 44, stored as 10; 256 keeps 0.
    const auto byte = static_cast<uint8_t>(static_cast<uint32_t>(Value) & 0xFFu);
    FVelocidad.store(std::min(byte, kVelocidadMaxima), std::memory_order_relaxed);
}

void TCondicionesAnimacion::Asignar(const TCondicionesAnimacion& Fuente)
{
    SetVolverEstadoInicial(Fuente.VolverEstadoInicial());
    SetVelocidad(Fuente.Velocidad());
}
