#pragma once

#include <cstdint>
#include <string>

/// The criterion that ends a parameter run once the watched variable has crossed the desired
/// value; any other criterion ("Iteraciones") runs to the end time.
inline constexpr const char* kCriterioValorDeseado = "ValorDeseado";
inline constexpr const char* kCriterioIteraciones = "Iteraciones";

/// The settings of one parameter-variation analysis, copied whole from the trajectories dialog
/// into the parameter views, the animator and every parameter engine. Never stored; an empty
/// record runs nothing.
struct TDatosDeParametros {
    /// Runs 0 to NumeroIteraciones - 1; run 0 uses the parameter's own value.
    int32_t NumeroIteraciones = 0;
    /// The watched component counted from 1 (1 for a scalar).
    int32_t PosicionVector = 0;
    /// Run k uses the parameter's value plus k times this step.
    double VariacionPorParametro = 0.0;
    /// The analysed parameter's name as the evaluation list holds it (capitals).
    std::string ParametrosAnalizados;
    /// The watched variable's name as the evaluation list holds it (capitals).
    std::string VariableAnalizada;
    double ValorDeseado = 0.0;
    /// kCriterioValorDeseado or kCriterioIteraciones.
    std::string TipoCriterio;

    bool operator==(const TDatosDeParametros&) const = default;
};
