#pragma once

// The evaluation manager of a parameter run: the plain manager's elements, the analysed
// parameter shifted by the run's ID times the variation, and the desired-value criterion
// watched at every evaluation of the watched variable.

#include "Motor/UManejadorEvaluacion.h"
#include "Sensibilidad/Parametros/UDatosDeParametros.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

/// Used by one thread at a time, as the plain manager; the criterion flags may be read from any
/// thread.
class TManejadorEvaluacionParametros : public TManejadorEvaluacion {
public:
    int32_t ID() const { return FID; }
    /// Taken by the analysed parameter when its element is next built or rebound.
    void SetID(int32_t Value) { FID = Value; }
    const TDatosDeParametros& DatosDeParametros() const { return FDatos; }
    /// Taken by the analysed parameter when its element is next built or rebound, by the
    /// criterion at once.
    void SetDatosDeParametros(const TDatosDeParametros& Value);
    /// ID times the variation per run.
    double Desplazamiento() const;

    /// The watched component was seen at or above, at or below the desired value, and both.
    bool EncontrarMayor() const { return FEncontrarMayor.load(std::memory_order_relaxed); }
    bool EncontrarMenor() const { return FEncontrarMenor.load(std::memory_order_relaxed); }
    bool EncontrarValorDeseado() const
    {
        return FEncontrarValorDeseado.load(std::memory_order_acquire);
    }
    /// Clears the three flags.
    void LimpiarCriterio();

    /// The plain building; the analysed parameter (a parameter of that name) gets the shift. The
    /// engine builds afresh at every preparation, so a plain element held under that name is
    /// never met.
    TElementoEvaluacion* CrearElementoEvaluarCon(TElemento* Elemento,
                                                 const std::string& DefinicionAlterna) override;
    using TManejadorEvaluacion::Evaluar;
    /// The plain evaluation; after a successful one of the watched variable under the
    /// "ValorDeseado" criterion, its component PosicionVector is compared with the desired value
    /// (a component outside the element is not watched).
    bool Evaluar(TElementoEvaluacion* Elemento) override;
    /// The watched variable, while the criterion watches it.
    bool EvaluacionVigilada(const TElementoEvaluacion& Elemento) const override;

protected:
    std::unique_ptr<TElementoEvaluacion> CrearElementoDeTipo(TElemento& Elemento) override;

private:
    bool EsAnalizado(const TElemento& Elemento) const;

    int32_t FID = 0;
    TDatosDeParametros FDatos;
    std::string FVigilada; // in capitals
    bool FVigilar = false;
    std::atomic<bool> FEncontrarMayor{false};
    std::atomic<bool> FEncontrarMenor{false};
    std::atomic<bool> FEncontrarValorDeseado{false};
};
