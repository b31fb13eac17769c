/*
 * Holds the choices of a format dialog and hands them over as values with change flags.
 * SetElementos reduces the elements to the values they share and passes size, place and direction
 * through the same Elegir methods a click uses. Those methods also keep place and direction
 * compatible, and Formato copies the result out.
 */
#include "Editor/UReglasFormato.h"

#include "Editor/UPropiedadesGraficas.h"

uint8_t TReglasFormato::TamanoDeBoton(uint8_t Tamano)
{
    if (Tamano <= 75)
        return 75;
    if (Tamano <= 100)
        return 100;
    if (Tamano <= 150)
        return 150;
    return 200;
}

void TReglasFormato::SetElementos(const std::vector<TElemento*>& Elementos)
{
    // The list is replaced even by an empty one, which leaves the earlier choices as they were.
    FElementos = Elementos;
    if (Elementos.empty())
        return;
    bool tamano = true, ubicacion = true, orientacion = true, color = true;
    uint8_t t = 0;
    TLocacion u{};
    TOrientacion o{};
    TColor c = 0;
    bool primero = true;
    for (TElemento* e : Elementos) {
        auto* g = dynamic_cast<IPropiedadesGraficas*>(e);
        // A nullptr entry fails the cast too, so either case ends the comparison with nothing in
        // common.
        if (g == nullptr) {
            tamano = ubicacion = orientacion = color = false;
            break;
        }
        const TVariablesGraficas& v = g->VariablesGraficas();
        if (primero) {
            t = v.Tamano();
            u = v.LocatName;
            o = v.OrientName;
            c = v.IndexCol;
            primero = false;
            continue;
        }
        tamano = tamano && v.Tamano() == t;
        ubicacion = ubicacion && v.LocatName == u;
        orientacion = orientacion && v.OrientName == o;
        color = color && v.IndexCol == c;
    }
    // Sizes are compared before rounding to a button: 80 and 90 both belong to 100, yet count as
    // different.
    if (tamano)
        ElegirTamano(TamanoDeBoton(t));
    // The place goes before the direction because ElegirOrientacion reads FUbicacion and may
    // replace it.
    if (ubicacion && u <= TLocacion::ln_Centro)
        ElegirUbicacion(u);
    if (orientacion && o <= TOrientacion::on_Vertical)
        ElegirOrientacion(o);
    if (color)
        FColor = c; // shown, not a change
}

void TReglasFormato::ElegirTamano(uint8_t Valor)
{
    FTamano = Valor;
    FCambioTamano = true;
}

void TReglasFormato::ElegirUbicacion(TLocacion Valor)
{
    FUbicacion = Valor;
    FCambioUbicacion = true;
    FVertical = Valor != TLocacion::ln_Centro;
}

void TReglasFormato::ElegirOrientacion(TOrientacion Valor)
{
    FOrientacion = Valor;
    FCambioOrientacion = true;
    FArribaAbajoCentro = Valor == TOrientacion::on_Horizontal;
    // Turning a name placed above to vertical moves it to the left, which sets the place's change
    // flag as well.
    if (!FArribaAbajoCentro &&
        (FUbicacion == TLocacion::ln_Arriba || FUbicacion == TLocacion::ln_Abajo))
        ElegirUbicacion(TLocacion::ln_Izquierda);
}

void TReglasFormato::ElegirColor(TColor Valor)
{
    FColor = Valor;
    FCambioColor = true;
}

TFormatoElegido TReglasFormato::Formato() const
{
    TFormatoElegido f;
    f.CambioTamano = FCambioTamano;
    f.CambioColor = FCambioColor;
    f.CambioUbicacionNombre = FCambioUbicacion;
    f.CambioDireccionNombre = FCambioOrientacion;
    f.Tamano = FTamano.value_or(100);
    f.Color = FColor;
    f.UbicacionNombre = FUbicacion;
    f.DireccionNombre = FOrientacion;
    return f;
}
