/*
 * Keeps a float track bar, its caption and its hint flag in step with a bound variable, in both
 * directions. Animar reads the variable and moves the bar; Tomado and Soltado bracket the user's
 * hold, and Soltado hands the bar's value back through the binding. Cargar reads the blocks in the
 * order Guardar writes them.
 */
#include "Animador/Componentes/track/UTrackAnimBase.h"

#include "Animador/Componentes/track/UDatosPropAnimacionTrack.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UUtilidades.h"

#include <cstring>

namespace {

constexpr int32_t kReservados = 64;

} // namespace

TTrackAnimBase::TTrackAnimBase(IControlNombrado* Nombrador)
    : TControlEnlazadoBase(Nombrador, {0, 1, 1, 600, 400})
{
    FTrackPropio.OnChange = [this] { PosicionCambiada(); };
    // Stored directly: a virtual call from a constructor would not reach a derived
    // MostrarEtiqueta.
    FTextoEtiqueta = FormatoGeneral7(FTrack->PositionReal());
}

TTrackAnimBase::~TTrackAnimBase() = default;

void TTrackAnimBase::UsarTrack(TDCTrackFloatBase& Track)
{
    FTrack = &Track;
    FTrack->OnChange = [this] { PosicionCambiada(); };
    PonerEtiqueta(FormatoGeneral7(FTrack->PositionReal()));
}

void TTrackAnimBase::PonerEtiqueta(const std::string& Texto)
{
    FTextoEtiqueta = Texto;
    MostrarEtiqueta();
}

void TTrackAnimBase::PonerHint(bool Value)
{
    if (FVerHint == Value)
        return;
    FVerHint = Value;
    MostrarHint();
}

bool TTrackAnimBase::Iniciar()
{
    Enlace().Iniciar();
    return true;
}

void TTrackAnimBase::Animar()
{
    double v = 0.0;
    if (!Enlace().ValorActual(v))
        return;
    MostrarValor(v);
    PonerHint(false);
}

void TTrackAnimBase::MostrarValor(double Valor)
{
    // SetPositionReal ignores values outside the range, so the range is widened first: 120 on 0 to
    // 100 makes the maximum 120.
    if (Valor > FTrack->MaxReal())
        FTrack->SetMaxReal(Valor);
    else if (Valor < FTrack->MinReal())
        FTrack->SetMinReal(Valor);
    FTrack->SetPositionReal(Valor);
    // Read back from the bar, so the caption shows the step: 33.4 on 0 to 100 in 100 steps gives
    // 33.
    PonerEtiqueta(FormatoGeneral7(FTrack->PositionReal()));
}

void TTrackAnimBase::Detener()
{
    Enlace().Detener();
    PonerHint(true);
}

void TTrackAnimBase::Tomado()
{
    if (Enlace().Tomar(Animador()))
        PonerHint(false);
}

void TTrackAnimBase::Soltado()
{
    if (!Enlace().CambiandoValor())
        return;
    Enlace().Soltar(Animador(), FTrack->PositionReal());
    PonerHint(true);
}

void TTrackAnimBase::PosicionCambiada()
{
    // Outside a hold MostrarValor sets the caption itself.
    if (Enlace().CambiandoValor())
        PonerEtiqueta(FormatoGeneral7(FTrack->PositionReal()));
}

bool TTrackAnimBase::Guardar(TDatosEnMemoria& S)
{
    try {
        const bool nombre = GuardarCabecera(S);
        GuardarRangoEnlazado(S);
        S.Escribir_Blancos(kReservados);
        return nombre;
    } catch (...) {
        return false;
    }
}

bool TTrackAnimBase::Cargar(TDatosEnMemoria& S)
{
    try {
        TCabeceraLeida cabecera;
        if (!LeerCabecera(S, cabecera))
            return false;
        TRangoLeido rango;
        // The reserved block is checked before anything is applied, so a short record leaves the
        // control as it was.
        if (!LeerRangoEnlazado(S, rango) || S.BytesRestantes() < kReservados)
            return false;
        S.Leer_Blancos(kReservados);

        const bool leido = AplicarCabecera(S, cabecera);
        AplicarRangoEnlazado(rango);
        PonerEtiqueta(FormatoGeneral7(FTrack->PositionReal()));
        return leido;
    } catch (...) {
        return false;
    }
}
