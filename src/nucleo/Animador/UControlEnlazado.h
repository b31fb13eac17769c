#pragma once

// What the track and the dial of a designed animator hold alike: a binding to one component of
// a model variable over a real range cut in steps; the animation dialog's copy of it; and the
// part of their records after the name (the range as two 8-byte reals, the steps, the variable
// and its position), read aside and applied once the whole record is there.

#include "Animador/UControlAnimBase.h"
#include "Animador/UEnlaceVariable.h"

#include <cstdint>
#include <string>

class TDatosEnMemoria;
class TDatosInterfazPropAnimacionTrack;

class TControlEnlazadoBase : public TControlAnimBase {
public:
    using TControlAnimBase::TControlAnimBase;

    TCustomListaElementosEvaluacion* GetListaVariables() const override
    {
        return FEnlace.ListaVariables();
    }
    /// Outside a run the control shows at once the value the model holds.
    void SetListaVariables(TCustomListaElementosEvaluacion* Value) override
    {
        FEnlace.SetListaVariables(Value);
        MostrarValorDelModelo();
    }

    TEnlaceVariable& Enlace() { return FEnlace; }
    const TEnlaceVariable& Enlace() const { return FEnlace; }
    const std::string& NomVariable() const { return FEnlace.NomVariable(); }
    void SetNomVariable(const std::string& Value) { FEnlace.SetNomVariable(Value); }
    int32_t PosVector() const { return FEnlace.PosVector(); }
    void SetPosVector(int32_t Value) { FEnlace.SetPosVector(Value); }

    /// The animation dialog's copy, filled from the control.
    void CargarPropiedadesAnimacion(TDatosInterfazPropAnimacionTrack& Datos) const;
    /// Takes binding, range and steps from the copy when it names a variable.
    void DescargarPropiedadesAnimacion(const TDatosInterfazPropAnimacionTrack& Datos);
    /// The real range as a stored record or the dialog gives it.
    void AplicarRango(double Minimo, double Maximo);
    /// Outside a run, shows the bound component's value as the model holds it, when it lies in
    /// the control's range: a control reads what the model starts from before the first run.
    void MostrarValorDelModelo();

protected:
    /// Shows Valor as a run shows it (the range widens to take it).
    virtual void MostrarValor(double Valor) = 0;
    /// The range and steps the control holds.
    virtual double MinimoRango() const = 0;
    virtual double MaximoRango() const = 0;
    virtual void SetMinimoRango(double Value) = 0;
    virtual void SetMaximoRango(double Value) = 0;
    virtual int32_t PasosRango() const = 0;
    virtual void SetPasosRango(int32_t Value) = 0;

    /// The record's part after the name, as read.
    struct TRangoLeido {
        double Minimo = 0.0;
        double Maximo = 0.0;
        int32_t Pasos = 0;
        std::string Variable;
        int32_t Posicion = 0;
    };
    void GuardarRangoEnlazado(TDatosEnMemoria& S) const;
    /// False when it is not there whole; nothing is applied.
    bool LeerRangoEnlazado(TDatosEnMemoria& S, TRangoLeido& Rango) const;
    void AplicarRangoEnlazado(const TRangoLeido& Rango);

private:
    TEnlaceVariable FEnlace;
};
