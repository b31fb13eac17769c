#pragma once

// The dial of a designed animator without its widget: a real-valued dial bound to one component
// of a model variable. During a run the pointer follows the variable (widening the range when
// the value leaves it) and the value label shows the value; the user can turn the pointer with
// the mouse or the keys, which pauses the run, and on release the dial's value is written into
// the variable and the run goes on.

#include "Animador/Componentes/Dial/UDCDial.h"
#include "Animador/UControlEnlazado.h"

#include <cstdint>
#include <string>

class IAnimador;
class TDatosEnMemoria;
class TDatosInterfazPropAnimacionTrack;

class TDialAnimBase : public TControlEnlazadoBase, public TDCDialFloat, public IAnimPorLotes {
public:
    /// The name is kept by Nombrador (borrowed; the control's own plain one when nullptr).
    explicit TDialAnimBase(IControlNombrado* Nombrador = nullptr);
    ~TDialAnimBase() override;

    // ICustomAnim
    /// Binds by name (ignoring case); a gauge's spread becomes 180, a round dial's 70. A dial
    /// never refuses a run.
    bool Iniciar() override;
    /// Follows the variable; the value label shows the value itself, not the step.
    void Animar() override;
    void Detener() override { Enlace().Detener(); }

    // IAnimPorLotes: the bound variable. What the user writes goes through the animator.
    void VariablesLeidas(std::vector<int>& Indices) const override
    {
        Indices.push_back(Enlace().Variable());
    }
    void AnimarPunto(const TPuntoGuardado& Punto) override
    {
        Enlace().MostrandoPunto(Punto, [this] { Animar(); });
    }

    /// Place, name, the real range (two 8-byte reals), the steps, the variable, its position,
    /// marker and face colours, style, border, relative radius and 64 zero bytes.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// The same record; nothing changes unless it is there whole and its style and border are
    /// known. The name's result is the load's.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

    /// The value label's text.
    const std::string& TextoEtiqueta() const { return FTextoEtiqueta; }

    /// The user took the pointer (a press on the face, or a stepping key), after the dial's
    /// own response.
    void Tomado();
    /// The user let it go.
    void Soltado();

protected:
    /// The animator the dial sits on; none here.
    virtual IAnimador* Animador() const { return nullptr; }
    /// The widget shows the value label.
    virtual void MostrarEtiqueta() {}
    /// While the user holds the pointer, the label follows it.
    void Change() override;

    void MostrarValor(double Valor) override;
    double MinimoRango() const override { return MinValue(); }
    double MaximoRango() const override { return MaxValue(); }
    void SetMinimoRango(double Value) override { SetMinValue(Value); }
    void SetMaximoRango(double Value) override { SetMaxValue(Value); }
    int32_t PasosRango() const override { return Pasos(); }
    void SetPasosRango(int32_t Value) override { SetPasos(Value); }

private:
    void PonerEtiqueta(const std::string& Texto);

    std::string FTextoEtiqueta = "0";
};
