#pragma once

// One run of a parameter-variation analysis: the scenario engines' start handling, a manager
// that shifts the analysed parameter by ID times the variation, and a run that also ends at the
// end of the recording interval in which the watched variable has crossed the desired value.

#include "Sensibilidad/Escenarios/UMotorEscenarios.h"
#include "Sensibilidad/Parametros/UDatosDeParametros.h"
#include "Sensibilidad/Parametros/UManejadorEvaluacionParametros.h"

#include <cstdint>

class TMotorParametros : public TMotorSensibilidad {
public:
    /// The largest ID of an analysis: 21 runs at most.
    static constexpr int32_t kIDMaximo = 20;

    TMotorParametros();
    ~TMotorParametros() override;

    /// The settings, filled by the animator while the engine is stopped; taken at every
    /// preparation of the model.
    TDatosDeParametros& DatosDeParametros() { return FDatosDeParametros; }
    const TDatosDeParametros& DatosDeParametros() const { return FDatosDeParametros; }
    /// Also the manager's; taken at the next preparation.
    void SetID(int32_t Value) override;
    TManejadorEvaluacionParametros& ManejadorParametros() { return *FManejadorParametros; }

    /// The plain preparation with this engine's settings and ID; the criterion flags are
    /// cleared afterwards, so that the trial evaluation never ends a run.
    bool PrepararModelo() override;

protected:
    /// A run whose criterion was met by single steps ends at once; otherwise as the scenario
    /// engines' run, also ending on the criterion.
    void HacerIteracion(THiloEvento& Sender) override;
    bool CriterioCumplido() const override;
    /// The criterion met by the last run is forgotten.
    void NuevaCorrida() override;
    void RecordarAjustes() override;
    bool AjustesRecordados() const override;

private:
    TDatosDeParametros FDatosDeParametros;
    TManejadorEvaluacionParametros* FManejadorParametros = nullptr; // the engine's own manager
    // The settings and ID of the last preparation off the run thread.
    TDatosDeParametros FDatosRecordados;
    int32_t FIDRecordado = 0;
};
