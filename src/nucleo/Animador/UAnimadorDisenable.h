#pragma once

// The designed animator: an animator whose controls the user places on its panel in design
// state and runs against the model in run state. Its record holds the controls block, written
// and read through the control factory of the panel's layer.

#include "Animador/UAnimador.h"
#include "Animador/UManejadorComponentes.h"

#include <functional>
#include <memory>
#include <vector>

class TAnimadorDisenable : public TAnimador {
public:
    TAnimadorDisenable();
    ~TAnimadorDisenable() override;

    /// True when Registro (a window record) holds a controls block without controls: what an
    /// animator without a factory can read.
    static bool RegistroSinControles(const std::vector<uint8_t>& Registro);

    /// The factory of the panel's controls; borrowed. Without one only a block without controls
    /// is read.
    void SetManejadorComponentes(TManejadorComponentes* Value) { FManejadorComponentes = Value; }
    TManejadorComponentes* ManejadorComponentes() const { return FManejadorComponentes; }

    TEstadoComponente Estado() const { return FEstado; }
    /// Every control takes the state. The run state turns the designer off; the design state
    /// stops the run first, then turns the designer on.
    void SetEstado(TEstadoComponente Value);
    /// The designer follows: on (true) in design state.
    void SetOnActivarDisenador(std::function<void(bool)> Value)
    {
        FOnActivarDisenador = std::move(Value);
    }

    /// Takes a control placed on the panel into the runs and wires it: the engine's list, the
    /// animator's state and its message receiver.
    void ConectarControl(ICustomAnim& Control);
    /// Takes it out before its owner frees it.
    void DesconectarControl(ICustomAnim& Control);

    void SetDatos(TDatosProyecto* Value) override;
    /// Switches to run state, then starts.
    void IniciarAnimacion() override;

protected:
    bool CargarControles(TDatosEnMemoria& S) override;
    bool GuardarControles(TDatosEnMemoria& S) override;
    void PrepararMotor(TMotor& Sender, bool& HuboError) override;
    /// A control that refuses (a graph with no variables chosen) refuses the run, and the user
    /// is told which (1013 with their names).
    bool IniciarControles() override;

private:
    void DarListaAControles();

    TManejadorComponentes* FManejadorComponentes = nullptr;
    TEstadoComponente FEstado = ecDiseno;
    std::function<void(bool)> FOnActivarDisenador;
    /// The controls of kinds not made here, kept as their records.
    std::vector<std::unique_ptr<TControlGuardado>> FGuardados;
};
