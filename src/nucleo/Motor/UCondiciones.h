#pragma once

#include "Motor/UElementosEvaluacionBase.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

class TDatosEnMemoria;
class TEscenario;
class TCondiciones;

using TEventoCondiciones = std::function<void(TCondiciones& Sender)>;

/// The conditions of one simulation run: time span, integration step and method, breakpoint,
/// the part of the run that is recorded, and the scenario.
///
/// Every value may be read on a run thread while the main thread changes it (the conditions
/// dialog of a running window); each read is whole, but a run that needs several values to
/// agree copies them when it starts. The listener is set and raised on the main thread.
class TCondiciones {
public:
    /// The stored block: six extended reals and the method's ordinal.
    static constexpr int64_t kBytesBloque = 64;

    /// Start 0, step 1, end 100, no breakpoint, recording from 0 every 1, Euler, no scenario.
    TCondiciones() = default;
    /// The values and the scenario; the copy has no listener.
    TCondiciones(const TCondiciones& Otra);
    TCondiciones& operator=(const TCondiciones&) = delete;

    double TiempoInicial() const { return FTiempoInicial.load(std::memory_order_relaxed); }
    /// Each of the three writers that follow raises OnCambiar after storing.
    void SetTiempoInicial(double Value);
    /// The integration step DT.
    double Paso() const { return FPaso.load(std::memory_order_relaxed); }
    void SetPaso(double Value);
    double TiempoFinal() const { return FTiempoFinal.load(std::memory_order_relaxed); }
    void SetTiempoFinal(double Value);

    /// The breakpoint time; 0 for none. The writers from here on only store.
    double PuntoQuiebra() const { return FPuntoQuiebra.load(std::memory_order_relaxed); }
    void SetPuntoQuiebra(double Value) { FPuntoQuiebra.store(Value, std::memory_order_relaxed); }
    /// The time from which points are recorded.
    double TiempoInicialGrabacion() const
    {
        return FTiempoInicialGrabacion.load(std::memory_order_relaxed);
    }
    void SetTiempoInicialGrabacion(double Value)
    {
        FTiempoInicialGrabacion.store(Value, std::memory_order_relaxed);
    }
    double PasoGrabacion() const { return FPasoGrabacion.load(std::memory_order_relaxed); }
    void SetPasoGrabacion(double Value) { FPasoGrabacion.store(Value, std::memory_order_relaxed); }
    TMetodoIntegracion Metodo() const { return FMetodo.load(std::memory_order_relaxed); }
    void SetMetodo(TMetodoIntegracion Value) { FMetodo.store(Value, std::memory_order_relaxed); }
    /// The scenario to run; not owned, nullptr for none.
    TEscenario* Escenario() const { return FEscenario.load(std::memory_order_relaxed); }
    void SetEscenario(TEscenario* Value) { FEscenario.store(Value, std::memory_order_relaxed); }

    /// Raised with these conditions after a change of start, step or end, and after Asignar and
    /// Cargar; only when set.
    void SetOnCambiar(TEventoCondiciones Value) { FOnCambiar = std::move(Value); }

    /// Copies Fuente through the writers (start, recording start, end, recording step, step,
    /// breakpoint, method, scenario) and raises OnCambiar once more: four notifications.
    void Asignar(const TCondiciones& Fuente);

    /// Appends the 64-byte block; the scenario is not part of it.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) const;
    /// Reads the block and raises OnCambiar once. False, with nothing changed and nothing
    /// raised, when fewer than 64 bytes remain or the method's ordinal is none of the four.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S);

private:
    void NotificarCambio();

    std::atomic<double> FTiempoInicial{0.0};
    std::atomic<double> FPaso{1.0};
    std::atomic<double> FTiempoFinal{100.0};
    std::atomic<double> FPuntoQuiebra{0.0};
    std::atomic<double> FTiempoInicialGrabacion{0.0};
    std::atomic<double> FPasoGrabacion{1.0};
    std::atomic<TMetodoIntegracion> FMetodo{mi_Euler};
    std::atomic<TEscenario*> FEscenario{nullptr};
    TEventoCondiciones FOnCambiar;
};

/// The check an engine makes before a run: 0, or 1030 when the integration step or the recording
/// step is not above 0 (a run would never advance or never finish a recording interval).
int ErrorEnPasos(const TCondiciones& C);

/// The checks of the conditions dialog, in its order: 1031 when the recording start lies outside
/// start..end; 1030 when the recording step is below the integration step or a step is not
/// above 0; otherwise 0.
int ErrorEnCondiciones(const TCondiciones& C);

/// Recorded points from which the dialog asks (message 1003) before storing.
inline constexpr double kPuntosSinConfirmar = 100000.0;

/// True when (end - start) / recording step reaches kPuntosSinConfirmar; asked only of
/// conditions that ErrorEnCondiciones accepts.
bool RequiereConfirmacion(const TCondiciones& C);
