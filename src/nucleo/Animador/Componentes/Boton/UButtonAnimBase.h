#pragma once

// The push button of a designed animator without its widget: a click starts, pauses, stops or
// steps the animator's run, or writes a fixed value into one component of a model variable;
// the data object of its animation dialog; its stored record.

#include "Animador/Componentes/Etiqueta/UEtiquetaAnimBase.h"
#include "Animador/UControlAnimBase.h"

#include <cstdint>
#include <string>

class IAnimador;
class TCustomListaElementosEvaluacion;
class TDatosEnMemoria;

/// Stored as one byte.
enum TAccionBoton : uint8_t { abIniciar, abPausar, abDetener, abPaso, abCambiarValor };

/// The copy the animation dialog edits; its setters answer whether they took the value.
class TDatosInterfazPropAnimacionBoton : public TDatosVariableAnimada {
public:
    TAccionBoton Accion() const { return FAccion; }
    void SetAccion(TAccionBoton Value) { FAccion = Value; }
    double Valor() const { return FValor; }

    /// Empty counts as "0"; not a number ("." as the separator) is refused.
    bool ColocarValor(const std::string& Value);
    bool ColocarValor(double Value);

private:
    double FValor = 0.0;
    TAccionBoton FAccion = abIniciar;
};

class TButtonAnimBase : public TControlAnimBase, public IAnimPorLotes {
public:
    /// The name is kept by Nombrador (borrowed; the button's own plain one when nullptr).
    explicit TButtonAnimBase(IControlNombrado* Nombrador = nullptr);
    ~TButtonAnimBase() override;

    // ICustomAnim: a button follows nothing and never refuses a run.
    TCustomListaElementosEvaluacion* GetListaVariables() const override { return FListaVariables; }
    void SetListaVariables(TCustomListaElementosEvaluacion* Value) override
    {
        FListaVariables = Value;
    }
    bool Iniciar() override { return true; }
    void Animar() override {}
    void Detener() override {}

    // IAnimPorLotes: a button shows no value; its actions go through the animator.
    void VariablesLeidas(std::vector<int>&) const override {}
    void AnimarPunto(const TPuntoGuardado&) override {}

    /// Place, name, action, caption, variable, position, the value as a 10-byte extended, the
    /// font block and 64 zero bytes.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// The same record; nothing changes unless it is there whole. The name's result is the
    /// load's.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

    /// Runs the action on the animator the button sits on; without one nothing happens.
    void Click();

    TAccionBoton Accion() const { return FAccion; }
    void SetAccion(TAccionBoton Value) { FAccion = Value; }
    const std::string& NomVariable() const { return FNomVariable; }
    void SetNomVariable(const std::string& Value) { FNomVariable = Value; }
    int32_t PosVector() const { return FPosVector; }
    void SetPosVector(int32_t Value) { FPosVector = Value; }
    double NuevoValor() const { return FNuevoValor; }
    void SetNuevoValor(double Value) { FNuevoValor = Value; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    const TFuenteEtiqueta& Fuente() const { return FFuente; }
    void SetFuente(const TFuenteEtiqueta& Value);

    /// The animation dialog's copy, filled from the button: the action, and for a change of
    /// value the variable, position and value (unbound when the list lost the variable).
    void CargarPropiedadesAnimacion(TDatosInterfazPropAnimacionBoton& Datos) const;
    /// The action, and for a change of value with a variable named, variable, position, value.
    void DescargarPropiedadesAnimacion(const TDatosInterfazPropAnimacionBoton& Datos);

protected:
    /// The animator the button sits on; none here.
    virtual IAnimador* Animador() const { return nullptr; }
    /// The widget shows the caption and the font.
    virtual void MostrarCaption() {}
    virtual void AplicarFuente() {}

private:
    TAccionBoton FAccion = abIniciar;
    int32_t FPosVector = 0;
    std::string FNomVariable;
    double FNuevoValor = 0.0;
    std::string FCaption;
    TFuenteEtiqueta FFuente;
    TCustomListaElementosEvaluacion* FListaVariables = nullptr;
};
