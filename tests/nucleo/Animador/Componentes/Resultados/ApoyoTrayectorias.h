#pragma once

#include "Motor/UElementosEvaluacionBase.h"

#include <cstdint>
#include <string>

/// A model variable the trajectory choice sees: a name, a dimension and a kind; its values are 0.
class TVariablePrueba : public TCustomElementoEvaluacion {
public:
    TVariablePrueba(const std::string& Nombre, int32_t Dimension, TTipoElementoEvaluador Tipo)
        : FDimension(Dimension)
    {
        FNombre = Nombre;
        FTipo = Tipo;
    }
    void SetNombre(const std::string& Value) override { FNombre = Value; }
    void SetDefinicion(const std::string&) override {}
    double GetValor(int32_t) const override { return 0; }
    int32_t GetDimension() const override { return FDimension; }
    double GetValorInicial(int32_t) const override { return 0; }
    void SetValorInicial(int32_t, double) override {}
    void SetValor(int32_t, double) override {}
    int32_t FDimension;
};
