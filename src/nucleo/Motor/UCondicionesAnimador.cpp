/*
 * Switches the pair between its own objects, lent ones and adopted ones; the pointers in use are
 * never null, since nullptr selects the pair's own. Asignar copies contents and leaves those
 * pointers alone.
 */
#include "Motor/UCondicionesAnimador.h"

void TCondicionesAnimador::SetCondicionesSimulacion(TCondiciones* Value)
{
    FCondicionesSimulacion = Value ? Value : &FPropiasSimulacion;
    // Choosing the adopted object again keeps it; another choice frees it, once the pointer in use
    // has moved away.
    if (FAdoptadasSimulacion && FCondicionesSimulacion != FAdoptadasSimulacion.get())
        FAdoptadasSimulacion.reset();
}

void TCondicionesAnimador::SetCondicionesAnimacion(TCondicionesAnimacion* Value)
{
    FCondicionesAnimacion = Value ? Value : &FPropiasAnimacion;
    if (FAdoptadasAnimacion && FCondicionesAnimacion != FAdoptadasAnimacion.get())
        FAdoptadasAnimacion.reset();
}

void TCondicionesAnimador::AdoptarCondicionesSimulacion(std::unique_ptr<TCondiciones> Value)
{
    // Read before the move, which leaves Value empty.
    TCondiciones* p = Value.get();
    FAdoptadasSimulacion = std::move(Value);
    FCondicionesSimulacion = p ? p : &FPropiasSimulacion;
}

void TCondicionesAnimador::AdoptarCondicionesAnimacion(std::unique_ptr<TCondicionesAnimacion> Value)
{
    TCondicionesAnimacion* p = Value.get();
    FAdoptadasAnimacion = std::move(Value);
    FCondicionesAnimacion = p ? p : &FPropiasAnimacion;
}

void TCondicionesAnimador::Asignar(const TCondicionesAnimador& Fuente)
{
    FCondicionesSimulacion->Asignar(Fuente.CondicionesSimulacion());
    FCondicionesAnimacion->Asignar(Fuente.CondicionesAnimacion());
}
