/*
 * Keeps the spin edit's value within its enabled limits. Typed text goes through Validar, which
 * stores it only when it is a number in range, and Paso then steps from there; changing a limit or
 * its switch clamps the value again.
 */
#include "Comunes/UReglasSpinEdit.h"

#include "Comunes/UUtilidades.h"
#include "Formulas/UProcesos.h"

#include "Comunes/UMensaje.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

void TReglasSpinEdit::SetValue(double Valor)
{
    FValue = Acotar(Valor);
}

double TReglasSpinEdit::Acotar(double Valor) const
{
    if (FMaxEnabled && Valor > FMaxValue)
        Valor = FMaxValue;
    // Tested last, so the minimum wins if the limits are crossed.
    if (FMinEnabled && Valor < FMinValue)
        Valor = FMinValue;
    return Valor;
}

void TReglasSpinEdit::SetMaxValue(double Valor)
{
    // With a minimum of 10 and a maximum of 20, asking for 5 leaves 20. If the stored maximum was
    // already 3, set while a limit was off, it is raised to 10.
    if (FMaxEnabled && FMinEnabled && Valor < FMinValue) {
        if (FMaxValue < FMinValue)
            FMaxValue = FMinValue;
    } else {
        FMaxValue = Valor;
    }
    FValue = Acotar(FValue);
}

void TReglasSpinEdit::SetMinValue(double Valor)
{
    if (FMaxEnabled && FMinEnabled && Valor > FMaxValue) {
        if (FMaxValue < FMinValue)
            FMinValue = FMaxValue;
    } else {
        FMinValue = Valor;
    }
    FValue = Acotar(FValue);
}

void TReglasSpinEdit::SetMaxEnabled(bool Valor)
{
    FMaxEnabled = Valor;
    // Passing the stored maximum through the setter repairs limits that crossed while one was off.
    SetMaxValue(FMaxValue);
}

void TReglasSpinEdit::SetMinEnabled(bool Valor)
{
    FMinEnabled = Valor;
    SetMinValue(FMinValue);
}

bool TReglasSpinEdit::Validar(const std::string& Texto)
{
    double numero = 0;
    if (!EsNumeroSpinEdit(Texto, numero)) {
        MostrarMensaje(kNumeroInvalido, true);
        return true;
    }
    if (Acotar(numero) != numero) {
        MostrarMensaje(kNumeroFueraDeRango, true);
        return true;
    }
    FValue = numero;
    return false;
}

bool TReglasSpinEdit::Paso(const std::string& Texto, int Pasos)
{
    if (Validar(Texto))
        return false;
    // Validar has just stored the typed number, so steps count from it: 9 plus 3 steps of 1 under
    // a maximum of 10 gives 10. Negative Pasos go down.
    FValue = Acotar(FValue + Pasos * FIncrement);
    return true;
}

std::string TReglasSpinEdit::Texto() const
{
    return NumeroSpinEditATexto(FValue);
}

// Number text ------------------------------------------------------------------------------------

bool EsNumeroSpinEdit(const std::string& Texto, double& Valor)
{
    return EsNumeroReal(Texto, Valor);
}

std::string NumeroSpinEditATexto(double Valor)
{
    if (std::isnan(Valor))
        return "NAN";
    if (std::isinf(Valor))
        return Valor < 0 ? "-INF" : "INF";
    return ExtendedACadena(Valor);
}
