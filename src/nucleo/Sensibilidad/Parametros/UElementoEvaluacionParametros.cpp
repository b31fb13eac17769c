#include "Sensibilidad/Parametros/UElementoEvaluacionParametros.h"

#include <cmath>
#include <typeinfo>

// After the run's first evaluation it is a plain parameter: nothing to compute, the value where
// it keeps it.
const double* TElementoEvaluacionParametroAnalizado::DireccionValor(int32_t Indice) const
{
    if (typeid(*this) != typeid(TElementoEvaluacionParametroAnalizado))
        return nullptr;
    return DireccionComponente(Indice);
}

TElementoEvaluacion::TFormaEnPlan TElementoEvaluacionParametroAnalizado::FormaEnPlan() const
{
    return typeid(*this) == typeid(TElementoEvaluacionParametroAnalizado) ? fpFija : fpPropia;
}

bool TElementoEvaluacionParametroAnalizado::Evaluarse()
{
    const bool primera = !FueEvaluado();
    if (!TElementoEvaluacionParametro::Evaluarse())
        return false;
    // Without a shift nothing is written: run 0 keeps every bit of the plain run.
    if (!primera || FDesplazamiento == 0.0 || VerificandoEcuaciones())
        return true;
    for (int32_t k = 0; k < Dimension(); ++k) {
        const double valor = GetValor(k) + FDesplazamiento;
        if (!std::isfinite(valor)) {
            NotificarErrorMatematico("Desbordamiento en " + Nombre());
            return false;
        }
        SetValor(k, valor);
    }
    return true;
}
