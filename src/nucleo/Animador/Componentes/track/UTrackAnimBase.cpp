#include "Animador/Componentes/track/UTrackAnimBase.h"

#include "Animador/Componentes/track/UDatosPropAnimacionTrack.h"
#include "Comunes/UDatosMemoria.h"
#include "Formulas/UProcesos.h"

#include <cstring>

namespace {

constexpr int32_t kReservados = 64;

} // namespace

TTrackAnimBase::TTrackAnimBase(IControlNombrado* Nombrador)
    : TControlAnimBase(Nombrador, {0, 1, 1, 600, 400})
{
    FTrackPropio.OnChange = [this] { PosicionCambiada(); };
    FTextoEtiqueta = ExtendedACadena(FTrack->PositionReal());
}

TTrackAnimBase::~TTrackAnimBase() = default;

void TTrackAnimBase::UsarTrack(TDCTrackFloatBase& Track)
{
    FTrack = &Track;
    FTrack->OnChange = [this] { PosicionCambiada(); };
    PonerEtiqueta(ExtendedACadena(FTrack->PositionReal()));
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
    FEnlace.Iniciar();
    return true;
}

void TTrackAnimBase::Animar()
{
    double v = 0.0;
    if (!FEnlace.ValorActual(v))
        return;
    if (v > FTrack->MaxReal())
        FTrack->SetMaxReal(v);
    else if (v < FTrack->MinReal())
        FTrack->SetMinReal(v);
    FTrack->SetPositionReal(v);
    PonerEtiqueta(ExtendedACadena(FTrack->PositionReal()));
    PonerHint(false);
}

void TTrackAnimBase::Detener()
{
    FEnlace.Detener();
    PonerHint(true);
}

void TTrackAnimBase::Tomado()
{
    if (FEnlace.Tomar(Animador()))
        PonerHint(false);
}

void TTrackAnimBase::Soltado()
{
    if (!FEnlace.CambiandoValor())
        return;
    FEnlace.Soltar(Animador(), FTrack->PositionReal());
    PonerHint(true);
}

void TTrackAnimBase::PosicionCambiada()
{
    if (FEnlace.CambiandoValor())
        PonerEtiqueta(ExtendedACadena(FTrack->PositionReal()));
}

void TTrackAnimBase::AplicarRango(double Minimo, double Maximo)
{
    AplicarRangoReal(
        Minimo, Maximo, FTrack->MaxReal(), [this](double v) { FTrack->SetMinReal(v); },
        [this](double v) { FTrack->SetMaxReal(v); });
}

void TTrackAnimBase::CargarPropiedadesAnimacion(TDatosInterfazPropAnimacionTrack& Datos) const
{
    CargarDatosTrack(Datos, FEnlace, FTrack->MinReal(), FTrack->MaxReal(), FTrack->Pasos());
}

void TTrackAnimBase::DescargarPropiedadesAnimacion(const TDatosInterfazPropAnimacionTrack& Datos)
{
    if (Datos.NombreVariable().empty())
        return;
    FEnlace.SetNomVariable(Datos.NombreVariable());
    FEnlace.SetPosVector(Datos.PosicionVector());
    AplicarRango(Datos.Minimo(), Datos.Maximo());
    FTrack->SetPasos(Datos.NumPasos());
}

bool TTrackAnimBase::Guardar(TDatosEnMemoria& S)
{
    try {
        const bool nombre = GuardarCabecera(S);
        const double minimo = FTrack->MinReal();
        const double maximo = FTrack->MaxReal();
        S.EscribirPuntero(&minimo, 8);
        S.EscribirPuntero(&maximo, 8);
        S.EscribirEntero(FTrack->Pasos());
        S.EscribirCadena(FEnlace.NomVariable());
        S.EscribirEntero(FEnlace.PosVector());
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
        double minimo = 0.0;
        double maximo = 0.0;
        int32_t pasos = 0;
        std::string variable;
        int32_t posicion = 0;
        if (!S.LeerPuntero(&minimo, 8) || !S.LeerPuntero(&maximo, 8) ||
            !S.LeerPuntero(&pasos, 4) || !S.LeerCadenaCompleta(variable) ||
            !S.LeerPuntero(&posicion, 4) || S.BytesRestantes() < kReservados)
            return false;
        S.Leer_Blancos(kReservados);

        const bool leido = AplicarCabecera(S, cabecera);
        AplicarRango(minimo, maximo);
        FTrack->SetPasos(pasos);
        FEnlace.SetNomVariable(variable);
        FEnlace.SetPosVector(posicion);
        PonerEtiqueta(ExtendedACadena(FTrack->PositionReal()));
        return leido;
    } catch (...) {
        return false;
    }
}
