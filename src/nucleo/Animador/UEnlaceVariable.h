#pragma once

// What a control bound to one component of one model variable does during a run when the user
// can also take it to change that value (the track and the dial): it binds by name at the
// start, follows the value at every recorded point, pauses the run while the user holds it and,
// on release, writes the value the user chose and lets the run go on.

#include "Animador/UCustomAnim.h"

#include <cstdint>
#include <functional>
#include <string>

class IAnimador;
class TCustomListaElementosEvaluacion;

class TEnlaceVariable {
public:
    const std::string& NomVariable() const { return FNomVariable; }
    void SetNomVariable(const std::string& Value)
    {
        if (Value != FNomVariable)
            FCorrioEnlazado = false;
        FNomVariable = Value;
    }
    /// Counted from 0.
    int32_t PosVector() const { return FPosVector; }
    void SetPosVector(int32_t Value) { FPosVector = Value; }
    /// The engine's evaluation list; not owned.
    TCustomListaElementosEvaluacion* ListaVariables() const { return FListaVariables; }
    void SetListaVariables(TCustomListaElementosEvaluacion* Value) { FListaVariables = Value; }

    /// The bound element's index for this run; -1 when not found.
    int Variable() const { return FVariable; }
    /// Bound and the run is on.
    bool Animando() const { return FAnimando; }
    /// The user holds the control.
    bool CambiandoValor() const { return FCambiandoValor; }
    /// The run was paused already when the user took the control.
    bool EstabaPausado() const { return FEstabaPausado; }

    /// At the start of a run: the first element whose name equals NomVariable ignoring case
    /// (a-z); none, or no name, leaves the control inert for the run.
    void Iniciar();
    /// The value to show at a recorded point (the kept point's while one is shown); false when
    /// the control does not follow one (not bound, held by the user, or a position the variable
    /// does not have).
    bool ValorActual(double& Valor) const;
    /// Outside a run, the value the model holds now for the bound component (found as Iniciar
    /// finds it); false when not bound, during a run, without such a component, or once a run
    /// has shown this binding (the control then keeps the run's last value, as labels do).
    bool ValorDelModelo(double& Valor) const;
    /// Runs Funcion with the kept point Punto shown.
    template <class F> void MostrandoPunto(const TPuntoGuardado& Punto, F&& Funcion)
    {
        ConPuntoGuardado(FPunto, Punto, Funcion);
    }
    /// The run has stopped.
    void Detener() { FAnimando = false; }
    /// The user took the control (after the control's own response): while bound, it is held
    /// and a running run is paused. False, with nothing done, when not bound.
    bool Tomar(IAnimador* Animador);
    /// The user let the control go at Valor: while held, the value is written (through the
    /// animator, which writes once the pause has taken effect; straight into the element
    /// without one) and a run this control paused goes on. False when nothing was written.
    bool Soltar(IAnimador* Animador, double Valor);

private:
    std::string FNomVariable;
    int32_t FPosVector = 0;
    TCustomListaElementosEvaluacion* FListaVariables = nullptr;
    int FVariable = -1;
    bool FAnimando = false;
    bool FCambiandoValor = false;
    bool FEstabaPausado = false;
    bool FCorrioEnlazado = false;
    const TPuntoGuardado* FPunto = nullptr;
};
