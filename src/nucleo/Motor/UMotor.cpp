#include "Motor/UMotor.h"

#include "Motor/UElementosEvaluacionBase.h"

TMotor::TMotor()
{
    FCondicionesIniciales.SetOnCambiar([this](TCondiciones&) { CondicionesCambiaron(); });
}

namespace {

TDialogoAcercaDe& DialogoAcercaDe()
{
    static TDialogoAcercaDe dialogo;
    return dialogo;
}

} // namespace

void InstalarDialogoAcercaDe(TDialogoAcercaDe Dialogo)
{
    DialogoAcercaDe() = std::move(Dialogo);
}

void TMotor::SetCondicionesIniciales(const TCondiciones& Valor)
{
    if (&Valor != &FCondicionesIniciales)
        FCondicionesIniciales.Asignar(Valor);
}

void TMotor::EscribirValor(int Indice, int Posicion, double Valor)
{
    if (Indice < 0 || Indice >= ContadorVariables() || Posicion < 0)
        return;
    TCustomElementoEvaluacion* e = Elementos(Indice);
    if (e != nullptr && Posicion < e->Dimension())
        e->SetValor(Posicion, Valor);
}

void TMotor::AcercaDe()
{
    if (const TDialogoAcercaDe& dialogo = DialogoAcercaDe())
        dialogo();
}

void TMotor::SetEstadoSimulacion(TEstadoSimulacion Value)
{
    if (FEstadoSimulacion.exchange(Value, std::memory_order_acq_rel) == Value)
        return;
    if (!FOnCambioEstado)
        return;
    try {
        FOnCambioEstado(*this);
    } catch (...) {
        // the change stands; the animator's handler only passes it on
    }
}

void TMotor::Iniciar()
{
    SetEstadoSimulacion(esReproduccion);
}

void TMotor::Detener()
{
    SetEstadoSimulacion(esParado);
}

void TMotor::Pausa()
{
    switch (EstadoSimulacion()) {
    case esReproduccion: SetEstadoSimulacion(esPausa); break;
    case esPausa: SetEstadoSimulacion(esReproduccion); break;
    default: break;
    }
}

void TMotor::Paso()
{
    SetEstadoSimulacion(esPausa);
}

bool TMotor::Cargar(TDatosEnMemoria& S)
{
    return FCondicionesIniciales.Cargar(S);
}

bool TMotor::Guardar(TDatosEnMemoria& S)
{
    return FCondicionesIniciales.Guardar(S);
}

void TMotor::LanzarOnPasoSimulacion()
{
    if (FOnPaso)
        FOnPaso(*this);
}

void TMotor::LanzarOnPreparar(bool& HuboError)
{
    if (FOnPreparar)
        FOnPreparar(*this, HuboError);
}
