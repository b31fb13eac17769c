#pragma once

// The track control of a designed animator without its widgets: a caption above a float track
// bar bound to one component of a model variable. During a run the thumb follows the variable
// (widening the range when the value leaves it); the user can take the thumb, which pauses the
// run, and on release the thumb's value is written into the variable and the run goes on.

#include "Animador/Componentes/track/UDCTrackBarBase.h"
#include "Animador/UControlEnlazado.h"

#include <cstdint>
#include <string>

class IAnimador;
class TDatosEnMemoria;
class TDatosInterfazPropAnimacionTrack;

class TTrackAnimBase : public TControlEnlazadoBase, public IAnimPorLotes {
public:
    /// The name is kept by Nombrador (borrowed; the control's own plain one when nullptr).
    explicit TTrackAnimBase(IControlNombrado* Nombrador = nullptr);
    ~TTrackAnimBase() override;

    // ICustomAnim
    /// Binds by name (ignoring case); a track never refuses a run.
    bool Iniciar() override;
    /// Follows the variable; the caption shows the stepped value.
    void Animar() override;
    void Detener() override;

    // IAnimPorLotes: the bound variable. What the user writes goes through the animator.
    void VariablesLeidas(std::vector<int>& Indices) const override
    {
        Indices.push_back(Enlace().Variable());
    }
    void AnimarPunto(const TPuntoGuardado& Punto) override
    {
        Enlace().MostrandoPunto(Punto, [this] { Animar(); });
    }

    /// Place, name, the real range (two 8-byte reals), the steps, the variable, its position
    /// and 64 zero bytes.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// The same record; nothing changes unless it is there whole. The name's result is the
    /// load's.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

    TDCTrackFloatBase& Track() { return *FTrack; }
    const TDCTrackFloatBase& Track() const { return *FTrack; }
    /// Held in memory only, drawn nowhere (the positive colour is the track's).
    TColor ColorNegativo() const { return FColorNegativo; }
    void SetColorNegativo(TColor Value) { FColorNegativo = Value; }
    /// The caption above the bar.
    const std::string& TextoEtiqueta() const { return FTextoEtiqueta; }
    /// The panel shows its hint (not while the run follows the variable).
    bool VerHint() const { return FVerHint; }

    /// The user took the thumb (a press, or one of the six keys), after the bar's own response.
    void Tomado();
    /// The user let it go (a release, or the release of one of the six keys).
    void Soltado();
    /// The bar's position changed: the caption follows while the user holds it.
    void PosicionCambiada();

protected:
    /// The bar the widget draws, borrowed, in place of the control's own plain one; set at
    /// construction.
    void UsarTrack(TDCTrackFloatBase& Track);
    /// The animator the control sits on; none here.
    virtual IAnimador* Animador() const { return nullptr; }
    /// The widget shows the caption and the hint.
    virtual void MostrarEtiqueta() {}
    virtual void MostrarHint() {}

    void MostrarValor(double Valor) override;
    double MinimoRango() const override { return FTrack->MinReal(); }
    double MaximoRango() const override { return FTrack->MaxReal(); }
    void SetMinimoRango(double Value) override { FTrack->SetMinReal(Value); }
    void SetMaximoRango(double Value) override { FTrack->SetMaxReal(Value); }
    int32_t PasosRango() const override { return FTrack->Pasos(); }
    void SetPasosRango(int32_t Value) override { FTrack->SetPasos(Value); }

private:
    void PonerEtiqueta(const std::string& Texto);
    void PonerHint(bool Value);

    TDCTrackFloatBase FTrackPropio;
    TDCTrackFloatBase* FTrack = &FTrackPropio;
    TColor FColorNegativo = clBtnFace;
    std::string FTextoEtiqueta;
    bool FVerHint = true;
};
