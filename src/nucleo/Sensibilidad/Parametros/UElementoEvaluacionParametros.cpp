#include "Sensibilidad/Parametros/UElementoEvaluacionParametros.h"

#include <cmath>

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
