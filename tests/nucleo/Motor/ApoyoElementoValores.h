#pragma once

#include "Motor/UElementosEvaluacionBase.h"

#include <string>
#include <utility>
#include <vector>

/// An evaluation element holding the values it is given, as an engine's list holds them: what
/// a control bound to a variable reads and writes.
class TElementoValores : public TCustomElementoEvaluacion {
public:
    TElementoValores(const std::string& Nombre, std::vector<double> Valores)
        : FValores(std::move(Valores))
    {
        FNombre = Nombre;
    }
    void SetNombre(const std::string& Value) override { FNombre = Value; }
    void SetDefinicion(const std::string&) override {}
    double GetValor(int32_t I) const override { return FValores.at(I); }
    int32_t GetDimension() const override { return static_cast<int32_t>(FValores.size()); }
    double GetValorInicial(int32_t) const override { return 0; }
    void SetValorInicial(int32_t, double) override {}
    void SetValor(int32_t I, double V) override { FValores.at(I) = V; }
    std::vector<double> FValores;
};
