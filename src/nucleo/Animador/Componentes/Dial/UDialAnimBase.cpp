/*
 * Keeps a real-valued dial, its text label and the model variable it is bound to in step. Values
 * come in from the binding through Animar and MostrarValor, which move the pointer. The user's
 * turns go back through Tomado, Change and Soltado, and the binding's CambiandoValor tells Change
 * whether the pointer is being held. Guardar and Cargar share one field order, so a change to
 * either needs the same change in the other.
 */
#include "Animador/Componentes/Dial/UDialAnimBase.h"

#include "Animador/Componentes/track/UDatosPropAnimacionTrack.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UUtilidades.h"

namespace {

constexpr int32_t kReservados = 64;

} // namespace

TDialAnimBase::TDialAnimBase(IControlNombrado* Nombrador)
    : TControlEnlazadoBase(Nombrador, {0, 1, 1, 100, 100})
{
}

TDialAnimBase::~TDialAnimBase() = default;

void TDialAnimBase::PonerEtiqueta(const std::string& Texto)
{
    FTextoEtiqueta = Texto;
    MostrarEtiqueta();
}

bool TDialAnimBase::Iniciar()
{
    Enlace().Iniciar();
    SetDialSpread(Style() == TStyle::dsGauge ? 180 : 70);
    return true;
}

void TDialAnimBase::Animar()
{
    double v = 0.0;
    if (Enlace().ValorActual(v))
        MostrarValor(v);
}

void TDialAnimBase::MostrarValor(double Valor)
{
    // The range is widened before SetPosition, which ignores a value outside it: with limits 0 and
    // 100, a value of 130 first makes the maximum 130. Nothing here narrows the range again.
    if (Valor > MaxValue())
        SetMaxValue(Valor);
    else if (Valor < MinValue())
        SetMinValue(Valor);
    SetPosition(Valor);
    // Comes last and uses Valor, because the pointer rests on a whole step: with 100 steps over 0
    // to 100, 33.4 puts the pointer at 33 but the label is given 33.4.
    PonerEtiqueta(FormatoGeneral7(Valor));
}

void TDialAnimBase::Change()
{
    if (Enlace().CambiandoValor())
        PonerEtiqueta(FormatoGeneral7(Position()));
    TDCDialFloat::Change();
}

void TDialAnimBase::Tomado()
{
    if (Enlace().Tomar(Animador()))
        PonerEtiqueta(FormatoGeneral7(Position()));
}

void TDialAnimBase::Soltado()
{
    // Without a hold in progress there is nothing to write, so the variable keeps its value.
    if (Enlace().CambiandoValor())
        Enlace().Soltar(Animador(), Position());
}

bool TDialAnimBase::Guardar(TDatosEnMemoria& S)
{
    try {
        // The header's result is held back until the end, so a false one does not cut the record
        // short.
        const bool nombre = GuardarCabecera(S);
        GuardarRangoEnlazado(S);
        S.EscribirEntero(int32_t(MarkerColor()));
        S.EscribirEntero(int32_t(DialColor()));
        const uint8_t estilo = uint8_t(Style());
        const uint8_t borde = uint8_t(BorderStyle());
        const int16_t radio = RelativeRadius();
        S.EscribirPuntero(&estilo, 1);
        S.EscribirPuntero(&borde, 1);
        S.EscribirPuntero(&radio, 2);
        S.Escribir_Blancos(kReservados);
        return nombre;
    } catch (...) {
        return false;
    }
}

bool TDialAnimBase::Cargar(TDatosEnMemoria& S)
{
    try {
        TCabeceraLeida cabecera;
        if (!LeerCabecera(S, cabecera))
            return false;
        TRangoLeido rango;
        uint32_t colorPuntero = 0;
        uint32_t colorDial = 0;
        uint8_t estilo = 0;
        uint8_t borde = 0;
        int16_t radio = 0;
        // Fields go into locals, so a short record returns before any setter has run. The test of
        // the remaining bytes must stay last: it counts what is left after the reads to its left.
        if (!LeerRangoEnlazado(S, rango) || !S.LeerPuntero(&colorPuntero, 4) || !S.LeerPuntero(&colorDial, 4) ||
            !S.LeerPuntero(&estilo, 1) || !S.LeerPuntero(&borde, 1) || !S.LeerPuntero(&radio, 2) ||
            S.BytesRestantes() < kReservados)
            return false;
        if (estilo > uint8_t(TStyle::dsGauge) || borde > uint8_t(TBorderStyle::bsLowered))
            return false;
        S.Leer_Blancos(kReservados);

        const bool leido = AplicarCabecera(S, cabecera);
        AplicarRangoEnlazado(rango);
        SetStyle(TStyle(estilo));
        SetRelativeRadius(radio);
        SetMarkerColor(colorPuntero);
        SetDialColor(colorDial);
        SetBorderStyle(TBorderStyle(borde));
        MostrarEtiqueta(); // the variable's name beside the value
        return leido;
    } catch (...) {
        return false;
    }
}
