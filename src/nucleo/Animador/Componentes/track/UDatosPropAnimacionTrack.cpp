/*
 * Checks and holds an edited copy of a track's binding and range, and applies a range to a control
 * in an order its setters accept. The text setters parse and pass the number to the numeric ones;
 * false means the stored value was left alone.
 */
#include "Animador/Componentes/track/UDatosPropAnimacionTrack.h"

#include "Animador/UEnlaceVariable.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Motor/UElementosEvaluacionBase.h"

bool TDatosInterfazPropAnimacionTrack::ColocarMinimo(double Value)
{
    FMinimo = Value;
    return true;
}

bool TDatosInterfazPropAnimacionTrack::ColocarMaximo(double Value)
{
    FMaximo = Value;
    return true;
}

bool TDatosInterfazPropAnimacionTrack::ColocarMinimo(const std::string& Value)
{
    double v = 0.0;
    if (!Value.empty() && !EsNumeroReal(Value, v))
        return false;
    return ColocarMinimo(v);
}

bool TDatosInterfazPropAnimacionTrack::ColocarMaximo(const std::string& Value)
{
    double v = 0.0;
    if (!Value.empty() && !EsNumeroReal(Value, v))
        return false;
    return ColocarMaximo(v);
}

bool TDatosInterfazPropAnimacionTrack::ColocarNumPasos(int32_t Value)
{
    if (Value < 1)
        return false;
    FNumPasos = Value;
    return true;
}

bool TDatosInterfazPropAnimacionTrack::ColocarNumPasos(const std::string& Value)
{
    int32_t n = 0;
    // Empty text skips the parse, so n stays 0 and the numeric setter refuses it.
    if (!Value.empty() && !EsNumeroEntero(Value, n))
        return false;
    return ColocarNumPasos(n);
}

void CargarDatosTrack(TDatosInterfazPropAnimacionTrack& Datos, const TEnlaceVariable& Enlace,
                      double Minimo, double Maximo, int32_t Pasos)
{
    TCustomListaElementosEvaluacion* lista = Enlace.ListaVariables();
    Datos.SetListaVariables(lista);
    // Bound ignoring case: the copy takes the name as the list holds it.
    const int i = lista && !Enlace.NomVariable().empty() ? lista->IndiceDe(Enlace.NomVariable()) : -1;
    // The position is offered only once the name is taken; a refused one falls back to 0.
    if (i >= 0 && Datos.ColocarNombreVariable(lista->Get(i)->Nombre()) &&
        !Datos.ColocarPosicionVector(Enlace.PosVector()))
        Datos.ColocarPosicionVector(0);
    Datos.ColocarMinimo(Minimo);
    Datos.ColocarMaximo(Maximo);
    Datos.ColocarNumPasos(Pasos);
}

void AplicarRangoReal(double Minimo, double Maximo, double MaximoActual,
                      const std::function<void(double)>& SetMinimo,
                      const std::function<void(double)>& SetMaximo)
{
    // From 0 to 100 towards 200 to 300, a minimum of 200 offered first would be refused against
    // the held 100, so the maximum goes up to 300 before it.
    if (Minimo < Maximo && !(Minimo < MaximoActual)) {
        SetMaximo(Maximo);
        SetMinimo(Minimo);
        return;
    }
    SetMinimo(Minimo);
    SetMaximo(Maximo);
}
