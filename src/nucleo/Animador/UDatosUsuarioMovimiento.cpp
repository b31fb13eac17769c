/*
 * Setters for the editable copy of a movement: each checks its value first and stores it only if
 * it passes, so a refusal leaves the old value in place. Text overloads parse and then hand over
 * to the numeric overload, which holds the range check. The name must be set before the vector
 * position, because the position is checked against the variable already named. Both axes borrow
 * the same element list.
 */
#include "Animador/UDatosUsuarioMovimiento.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Motor/UElementosEvaluacionBase.h"

bool TDatosEje::ColocarNomVariable(const std::string& Value)
{
    Asegurar(FListaVariables != nullptr, "Antes debe asignar ListaVariables");
    if (FListaVariables->DimensionDe(Value) < 1)
        return false;
    FNomVariable = Value;
    return true;
}

bool TDatosEje::ColocarPosicionVector(int32_t Value)
{
    Asegurar(FListaVariables != nullptr, "Antes debe asignar ListaVariables");
    // With a dimension of 3, positions 0 to 2 pass and 3 is refused; a dimension of 0 lets nothing
    // pass.
    if (Value < 0 || Value >= FListaVariables->DimensionDe(FNomVariable))
        return false;
    FPosicionVector = Value;
    return true;
}

bool TDatosEje::ColocarPosicionVector(const std::string& Value)
{
    int32_t n = 0;
    if (!Value.empty() && !EsNumeroEntero(Value, n))
        return false;
    return ColocarPosicionVector(n);
}

bool TDatosEje::ColocarEscala(double Value)
{
    if (Value == 0)
        return false;
    FEscala = Value;
    return true;
}

bool TDatosEje::ColocarEscala(const std::string& Value)
{
    double v = 0;
    if (!Value.empty() && !EsNumeroReal(Value, v))
        return false;
    return ColocarEscala(v);
}

bool TDatosEje::ColocarPosInicial(int32_t Value)
{
    FPosInicial = Value;
    return true;
}

bool TDatosEje::ColocarPosOrigen(int32_t Value)
{
    FPosOrigen = Value;
    return true;
}

bool TDatosEje::ColocarPosOrigen(const std::string& Value)
{
    int32_t n = 0;
    if (!Value.empty() && !EsNumeroEntero(Value, n))
        return false;
    return ColocarPosOrigen(n);
}

bool TMarco::ColocarRectangulo(int32_t Izquierda, int32_t Arriba, int32_t Derecha, int32_t Abajo)
{
    // Equal edges are accepted: 10, 10, 10, 10 passes, while 20, 0, 10, 5 is refused because left
    // exceeds right.
    if (Izquierda < 0 || Arriba < 0 || Izquierda > Derecha || Arriba > Abajo)
        return false;
    FIzquierda = Izquierda;
    FArriba = Arriba;
    FDerecha = Derecha;
    FAbajo = Abajo;
    return true;
}

TDatosUsuarioMovimiento::TDatosUsuarioMovimiento(TCustomListaElementosEvaluacion* Lista)
{
    SetListaVariables(Lista);
}

void TDatosUsuarioMovimiento::SetListaVariables(TCustomListaElementosEvaluacion* Value)
{
    // Each axis keeps its own pointer, so a change of list has to come through here to reach all
    // three holders.
    FListaVariables = Value;
    DatosEjeX.SetListaVariables(Value);
    DatosEjeY.SetListaVariables(Value);
}
