#pragma once

#include <atomic>
#include <cstdint>

/// How an animator animates: its speed and whether its controls go back to their first look when
/// a run is started again. The speed is read on the run thread at every recorded point while
/// the main thread may change it.
class TCondicionesAnimacion {
public:
    static constexpr uint8_t kVelocidadMaxima = 10;

    TCondicionesAnimacion() = default;
    TCondicionesAnimacion(const TCondicionesAnimacion&) = delete;
    TCondicionesAnimacion& operator=(const TCondicionesAnimacion&) = delete;

    bool VolverEstadoInicial() const
    {
        return FVolverEstadoInicial.load(std::memory_order_relaxed);
    }
    void SetVolverEstadoInicial(bool Value)
    {
        FVolverEstadoInicial.store(Value, std::memory_order_relaxed);
    }
    /// 0 to 10.
    uint8_t Velocidad() const { return FVelocidad.load(std::memory_order_relaxed); }
    /// Keeps the low 8 bits of Value, as the stored byte does, and turns anything above 10 into
    /// 10.
    void SetVelocidad(int32_t Value);

    void Asignar(const TCondicionesAnimacion& Fuente);

private:
    std::atomic<bool> FVolverEstadoInicial{true};
    std::atomic<uint8_t> FVelocidad{kVelocidadMaxima};
};
