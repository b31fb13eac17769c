/*
 * Runs one variation of a parameter: it hands its ID and settings to its own evaluation manager
 * before the model is prepared, and ends the run on that manager's criterion.
 */
#include "Sensibilidad/Parametros/UMotorParametros.h"

#include <memory>

TMotorParametros::TMotorParametros()
    : TMotorSensibilidad(std::make_unique<TManejadorEvaluacionParametros>())
{
    // The cast holds because the constructor has just given the base a manager of this type; the
    // pointer does not own it.
    FManejadorParametros = &static_cast<TManejadorEvaluacionParametros&>(ManejadorEvaluacion());
}

TMotorParametros::~TMotorParametros()
{
    // The run thread calls the overrides here: it ends before they go.
    DetenerParaDestruir();
}

void TMotorParametros::SetID(int32_t Value)
{
    TMotorSensibilidad::SetID(Value);
    ManejadorParametros().SetID(Value);
}

bool TMotorParametros::PrepararModelo()
{
    TManejadorEvaluacionParametros& manejador = ManejadorParametros();
    // ID and settings go in before the base preparation, since elements take their shift when they
    // are built.
    manejador.SetID(ID());
    manejador.SetDatosDeParametros(FDatosDeParametros);
    const bool resultado = TMotorSensibilidad::PrepararModelo();
    manejador.LimpiarCriterio();
    return resultado;
}

void TMotorParametros::HacerIteracion(THiloEvento& Sender)
{
    TManejadorEvaluacionParametros& manejador = ManejadorParametros();
    if (manejador.EncontrarValorDeseado()) {
        manejador.LimpiarCriterio();
        return;
    }
    TMotorSensibilidad::HacerIteracion(Sender);
}

void TMotorParametros::NuevaCorrida()
{
    ManejadorParametros().LimpiarCriterio();
}

bool TMotorParametros::CriterioCumplido() const
{
    return FManejadorParametros->EncontrarValorDeseado();
}

void TMotorParametros::RecordarAjustes()
{
    FDatosRecordados = FDatosDeParametros;
    FIDRecordado = ID();
}

bool TMotorParametros::AjustesRecordados() const
{
    // The ID counts as well: equal settings under another ID give another shift.
    return FIDRecordado == ID() && FDatosRecordados == FDatosDeParametros;
}
