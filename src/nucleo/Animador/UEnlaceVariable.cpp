#include "Animador/UEnlaceVariable.h"

#include "Animador/UAnimador.h"
#include "Comunes/UUtilidades.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <cmath>

void TEnlaceVariable::Iniciar()
{
    FVariable = -1;
    if (FListaVariables && !FNomVariable.empty())
        for (int i = 0; i < FListaVariables->Count(); ++i)
            if (IgualesSinMayusculas(FListaVariables->Get(i)->Nombre(), FNomVariable)) {
                FVariable = i;
                break;
            }
    FAnimando = FVariable >= 0;
    FCorrioEnlazado = FCorrioEnlazado || FAnimando;
    FCambiandoValor = false;
}

bool TEnlaceVariable::ValorDelModelo(double& Valor) const
{
    if (FAnimando || FCorrioEnlazado || FCambiandoValor || !FListaVariables ||
        FNomVariable.empty() || FPosVector < 0)
        return false;
    for (int i = 0; i < FListaVariables->Count(); ++i) {
        const TCustomElementoEvaluacion* e = FListaVariables->Get(i);
        if (!IgualesSinMayusculas(e->Nombre(), FNomVariable))
            continue;
        if (FPosVector >= e->Dimension())
            return false;
        Valor = e->Valor(FPosVector);
        return std::isfinite(Valor);
    }
    return false;
}

bool TEnlaceVariable::ValorActual(double& Valor) const
{
    // The user's hand wins over the run's last interval finishing under it.
    if (!FAnimando || FCambiandoValor)
        return false;
    return LeerValorCorrida(FListaVariables, FPunto, FVariable, FPosVector, Valor);
}

bool TEnlaceVariable::Tomar(IAnimador* Animador)
{
    if (!FAnimando)
        return false;
    // A key held down repeats: the run's state before the first press is the one to restore.
    if (FCambiandoValor)
        return true;
    FCambiandoValor = true;
    FEstabaPausado = false;
    if (Animador) {
        FEstabaPausado = Animador->EstaPausado();
        if (!FEstabaPausado)
            Animador->PausarAnimacion();
    }
    return true;
}

bool TEnlaceVariable::Soltar(IAnimador* Animador, double Valor)
{
    if (!FCambiandoValor)
        return false;
    TCustomElementoEvaluacion* e =
        FAnimando && FListaVariables && FVariable < FListaVariables->Count()
            ? FListaVariables->Get(FVariable)
            : nullptr;
    const bool escribe = e && FPosVector >= 0 && FPosVector < e->Dimension();
    // Still held while the write waits for the run to park: a point drawn meanwhile does not
    // move the control from under the user.
    if (escribe && !Animador)
        e->SetValor(FPosVector, Valor);
    else if (escribe)
        Animador->CambiarValorDe(e->Nombre(), Valor, FPosVector);
    FCambiandoValor = false;
    // A run that ended while the control was held is not started again.
    if (escribe && Animador && !FEstabaPausado)
        Animador->ReanudarAnimacion();
    return escribe;
}
