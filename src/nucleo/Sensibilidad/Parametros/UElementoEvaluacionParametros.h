#pragma once

// The analysed parameter of a parameter run: the parameter itself carries the run's shift, so
// that every element that reads it, whatever its kind and however many read it, sees one and
// the same shifted value, and run 0 is the plain run.

#include "Motor/UElementosEvaluacion.h"

#include <cstdint>

/// A parameter computed at a run's first evaluation (from its equation, or from an initial
/// value set from outside) and then shifted once by Desplazamiento in every component.
class TElementoEvaluacionParametroAnalizado : public TElementoEvaluacionParametro {
public:
    explicit TElementoEvaluacionParametroAnalizado(double Desplazamiento = 0.0)
        : FDesplazamiento(Desplazamiento)
    {
    }

    /// The run's ID times the variation per run.
    double Desplazamiento() const { return FDesplazamiento; }
    /// Taken at the next run's first evaluation.
    void SetDesplazamiento(double Value) { FDesplazamiento = Value; }

    /// False also when a shifted component is not a finite number.
    bool Evaluarse() override;
    const double* DireccionValor(int32_t Indice) const override;
    TFormaEnPlan FormaEnPlan() const override;

private:
    double FDesplazamiento = 0.0;
};
