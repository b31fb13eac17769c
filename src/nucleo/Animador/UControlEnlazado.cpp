/*
 * Moves a variable binding, its range and its steps between the control, the dialog's copy and the
 * stored record. Changes to the range pass through AplicarRango, and the value on show is
 * refreshed from the model only while it fits that range.
 */
#include "Animador/UControlEnlazado.h"

#include "Animador/Componentes/track/UDatosPropAnimacionTrack.h"
#include "Comunes/UDatosMemoria.h"

void TControlEnlazadoBase::AplicarRango(double Minimo, double Maximo)
{
    AplicarRangoReal(
        Minimo, Maximo, MaximoRango(), [this](double v) { SetMinimoRango(v); },
        [this](double v) { SetMaximoRango(v); });
}

void TControlEnlazadoBase::MostrarValorDelModelo()
{
    // The stored range is the user's: outside a run it does not widen.
    double v = 0.0;
    // Both ends count: with a range of 0 to 10, a value of 10 is shown and 12 leaves the control
    // as it is. MostrarValor would widen the range for 12.
    if (FEnlace.ValorDelModelo(v) && v >= MinimoRango() && v <= MaximoRango())
        MostrarValor(v);
}

void TControlEnlazadoBase::CargarPropiedadesAnimacion(TDatosInterfazPropAnimacionTrack& Datos) const
{
    CargarDatosTrack(Datos, FEnlace, MinimoRango(), MaximoRango(), PasosRango());
}

void TControlEnlazadoBase::DescargarPropiedadesAnimacion(
    const TDatosInterfazPropAnimacionTrack& Datos)
{
    if (Datos.NombreVariable().empty())
        return;
    // Binding and range are set before the last call, which reads the new variable and tests it
    // against the new limits.
    FEnlace.SetNomVariable(Datos.NombreVariable());
    FEnlace.SetPosVector(Datos.PosicionVector());
    AplicarRango(Datos.Minimo(), Datos.Maximo());
    SetPasosRango(Datos.NumPasos());
    MostrarValorDelModelo();
}

void TControlEnlazadoBase::GuardarRangoEnlazado(TDatosEnMemoria& S) const
{
    const double minimo = MinimoRango();
    const double maximo = MaximoRango();
    // LeerRangoEnlazado reads in this same order: 20 bytes of range and steps, the name, then 4
    // bytes of position. Change both together.
    S.EscribirPuntero(&minimo, 8);
    S.EscribirPuntero(&maximo, 8);
    S.EscribirEntero(PasosRango());
    S.EscribirCadena(FEnlace.NomVariable());
    S.EscribirEntero(FEnlace.PosVector());
}

bool TControlEnlazadoBase::LeerRangoEnlazado(TDatosEnMemoria& S, TRangoLeido& Rango) const
{
    return S.LeerPuntero(&Rango.Minimo, 8) && S.LeerPuntero(&Rango.Maximo, 8) &&
           S.LeerPuntero(&Rango.Pasos, 4) && S.LeerCadenaCompleta(Rango.Variable) &&
           S.LeerPuntero(&Rango.Posicion, 4);
}

void TControlEnlazadoBase::AplicarRangoEnlazado(const TRangoLeido& Rango)
{
    AplicarRango(Rango.Minimo, Rango.Maximo);
    SetPasosRango(Rango.Pasos);
    FEnlace.SetNomVariable(Rango.Variable);
    FEnlace.SetPosVector(Rango.Posicion);
}
