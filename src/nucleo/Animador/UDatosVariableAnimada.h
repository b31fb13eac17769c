#pragma once

#include <cstdint>
#include <string>

class TCustomListaElementosEvaluacion;

/// What an animation dialog's copy holds of the variable its control is bound to: the engine's
/// list, the name and the vector position; its setters answer whether they took the value.
class TDatosVariableAnimada {
public:
    TCustomListaElementosEvaluacion* ListaVariables() const { return FListaVariables; }
    void SetListaVariables(TCustomListaElementosEvaluacion* Value) { FListaVariables = Value; }
    const std::string& NombreVariable() const { return FNombreVariable; }
    int32_t PosicionVector() const { return FPosicionVector; }

    /// An element of exactly that name (letter case counts) with dimension 1 or more; raises
    /// TErrorProgramacion without a list.
    bool ColocarNombreVariable(const std::string& Value);
    /// 0 <= Value < the dimension of the variable named; raises without a list.
    bool ColocarPosicionVector(int32_t Value);
    /// Empty counts as "0"; not a whole number is refused.
    bool ColocarPosicionVector(const std::string& Value);

protected:
    int32_t DimensionDe(const std::string& Nombre) const;

private:
    int32_t FPosicionVector = 0;
    std::string FNombreVariable;
    TCustomListaElementosEvaluacion* FListaVariables = nullptr;
};
