/*
 * Checks a variable's name and vector position against the engine's list before storing them; the
 * name goes first, since the position is measured against the stored name's dimension.
 */
#include "Animador/UDatosVariableAnimada.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Motor/UElementosEvaluacionBase.h"

int32_t TDatosVariableAnimada::DimensionDe(const std::string& Nombre) const
{
    Asegurar(FListaVariables != nullptr, "Antes debe asignar ListaVariables");
    return FListaVariables->DimensionDe(Nombre);
}

bool TDatosVariableAnimada::ColocarNombreVariable(const std::string& Value)
{
    if (DimensionDe(Value) < 1)
        return false;
    FNombreVariable = Value;
    return true;
}

bool TDatosVariableAnimada::ColocarPosicionVector(int32_t Value)
{
    // For a variable of dimension 2, positions 0 and 1 pass and 2 is refused.
    if (Value < 0 || Value >= DimensionDe(FNombreVariable))
        return false;
    FPosicionVector = Value;
    return true;
}

bool TDatosVariableAnimada::ColocarPosicionVector(const std::string& Value)
{
    int32_t n = 0;
    if (!Value.empty() && !EsNumeroEntero(Value, n))
        return false;
    return ColocarPosicionVector(n);
}
