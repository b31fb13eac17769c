#pragma once

// What "Propiedades (Animación) del Track" edits, without its widgets: a copy of a track's (or
// a dial's) binding and real range whose setters take only valid values, how the copy is
// filled from the control and given back, and how a new range is applied through setters that
// guard the minimum below the maximum.

#include "Animador/UDatosVariableAnimada.h"

#include <cstdint>
#include <functional>
#include <string>

class TCustomListaElementosEvaluacion;
class TEnlaceVariable;

class TDatosInterfazPropAnimacionTrack : public TDatosVariableAnimada {
public:
    double Minimo() const { return FMinimo; }
    double Maximo() const { return FMaximo; }
    int32_t NumPasos() const { return FNumPasos; }

    /// Any value; the two ends are not compared.
    bool ColocarMinimo(double Value);
    bool ColocarMaximo(double Value);
    /// Empty counts as "0"; not a number ("." as the separator) is refused.
    bool ColocarMinimo(const std::string& Value);
    bool ColocarMaximo(const std::string& Value);
    /// 1 or more.
    bool ColocarNumPasos(int32_t Value);
    /// Empty counts as "0", and so is refused.
    bool ColocarNumPasos(const std::string& Value);

private:
    int32_t FNumPasos = 0;
    double FMaximo = 0.0;
    double FMinimo = 0.0;
    std::string FNombreVariable;
    TCustomListaElementosEvaluacion* FListaVariables = nullptr;
};

/// The copy filled from a control: its list, its variable and position when the list still
/// holds them (a variable the model lost leaves the copy unbound rather than failing), its
/// range and its steps.
void CargarDatosTrack(TDatosInterfazPropAnimacionTrack& Datos, const TEnlaceVariable& Enlace,
                      double Minimo, double Maximo, int32_t Pasos);

/// Sets a real range through setters that take a minimum only below the maximum held and a
/// maximum only above the minimum held. Minimo below Maximo gives exactly that range, whatever
/// the range was; otherwise the minimum is offered first and the maximum second.
void AplicarRangoReal(double Minimo, double Maximo, double MaximoActual,
                      const std::function<void(double)>& SetMinimo,
                      const std::function<void(double)>& SetMaximo);
