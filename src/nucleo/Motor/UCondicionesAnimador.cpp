#include "Motor/UCondicionesAnimador.h"

void TCondicionesAnimador::SetCondicionesSimulacion(TCondiciones* Value)
{
    FCondicionesSimulacion = Value ? Value : &FPropiasSimulacion;
}

void TCondicionesAnimador::SetCondicionesAnimacion(TCondicionesAnimacion* Value)
{
    FCondicionesAnimacion = Value ? Value : &FPropiasAnimacion;
}

void TCondicionesAnimador::Asignar(const TCondicionesAnimador& Fuente)
{
    FCondicionesSimulacion->Asignar(Fuente.CondicionesSimulacion());
    FCondicionesAnimacion->Asignar(Fuente.CondicionesAnimacion());
}
