#pragma once

#include <string>

/// The error texts of the spin edit (Windows-1252).
inline constexpr const char* kNumeroInvalido = "N\xFAmero inv\xE1lido";
inline constexpr const char* kNumeroFueraDeRango = "N\xFAmero fuera de rango";

/// The numbers behind the spin edit: its value, increment and the two limits that can each be
/// switched on or off, and how typed text is checked and stepped. The widget only moves text in
/// and out; every rule lives here.
class TReglasSpinEdit {
public:
    double Value() const { return FValue; }
    /// Clamps Valor to the enabled limits and keeps it.
    void SetValue(double Valor);

    double Increment() const { return FIncrement; }
    void SetIncrement(double Valor) { FIncrement = Valor; }

    double MaxValue() const { return FMaxValue; }
    /// With both limits on, a maximum below the minimum is refused (and a maximum already below
    /// it becomes the minimum); the value is then clamped.
    void SetMaxValue(double Valor);
    double MinValue() const { return FMinValue; }
    /// The mirror of SetMaxValue.
    void SetMinValue(double Valor);
    bool MaxEnabled() const { return FMaxEnabled; }
    /// Applies the maximum again under the new switch, so the value may be pulled inside.
    void SetMaxEnabled(bool Valor);
    bool MinEnabled() const { return FMinEnabled; }
    void SetMinEnabled(bool Valor);

    /// Checks typed text. A text that is no number shows kNumeroInvalido, one outside the enabled
    /// limits kNumeroFueraDeRango, each in an error box through MostrarMensaje, and the value
    /// stays; otherwise the number becomes the value. True when the text was rejected.
    bool Validar(const std::string& Texto);

    /// Checks Texto as Validar does and, when it is accepted, moves the value by Pasos times the
    /// increment and clamps it. False when the text was rejected (nothing moves).
    bool Paso(const std::string& Texto, int Pasos);

    /// The value as the box shows it: general form, up to 15 significant digits, ".".
    std::string Texto() const;

    /// Valor inside the enabled limits: first the maximum, then the minimum.
    double Acotar(double Valor) const;

private:
    double FIncrement = 1.0;
    double FValue = 0.0;
    double FMaxValue = 0.0;
    double FMinValue = 0.0;
    bool FMaxEnabled = false;
    bool FMinEnabled = false;
};

/// The number text the spin edit accepts: the model's own number grammar (EsNumeroReal).
bool EsNumeroSpinEdit(const std::string& Texto, double& Valor);

/// Valor as the model writes numbers (ExtendedACadena); "NAN", "INF" and "-INF" for the values
/// that have no number text.
std::string NumeroSpinEditATexto(double Valor);
