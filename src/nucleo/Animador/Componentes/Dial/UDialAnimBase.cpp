#include "Animador/Componentes/Dial/UDialAnimBase.h"

#include "Animador/Componentes/track/UDatosPropAnimacionTrack.h"
#include "Comunes/UDatosMemoria.h"
#include "Formulas/UProcesos.h"

namespace {

constexpr int32_t kReservados = 64;

} // namespace

TDialAnimBase::TDialAnimBase(IControlNombrado* Nombrador)
    : TControlAnimBase(Nombrador, {0, 1, 1, 100, 100})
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
    FEnlace.Iniciar();
    SetDialSpread(Style() == TStyle::dsGauge ? 180 : 70);
    return true;
}

void TDialAnimBase::Animar()
{
    double v = 0.0;
    if (!FEnlace.ValorActual(v))
        return;
    if (v > MaxValue())
        SetMaxValue(v);
    else if (v < MinValue())
        SetMinValue(v);
    SetPosition(v);
    PonerEtiqueta(ExtendedACadena(v));
}

void TDialAnimBase::Change()
{
    if (FEnlace.CambiandoValor())
        PonerEtiqueta(ExtendedACadena(Position()));
    TDCDialFloat::Change();
}

void TDialAnimBase::Tomado()
{
    if (FEnlace.Tomar(Animador()))
        PonerEtiqueta(ExtendedACadena(Position()));
}

void TDialAnimBase::Soltado()
{
    if (FEnlace.CambiandoValor())
        FEnlace.Soltar(Animador(), Position());
}

void TDialAnimBase::AplicarRango(double Minimo, double Maximo)
{
    AplicarRangoReal(
        Minimo, Maximo, MaxValue(), [this](double v) { SetMinValue(v); },
        [this](double v) { SetMaxValue(v); });
}

void TDialAnimBase::CargarPropiedadesAnimacion(TDatosInterfazPropAnimacionTrack& Datos) const
{
    CargarDatosTrack(Datos, FEnlace, MinValue(), MaxValue(), Pasos());
}

void TDialAnimBase::DescargarPropiedadesAnimacion(const TDatosInterfazPropAnimacionTrack& Datos)
{
    if (Datos.NombreVariable().empty())
        return;
    FEnlace.SetNomVariable(Datos.NombreVariable());
    FEnlace.SetPosVector(Datos.PosicionVector());
    AplicarRango(Datos.Minimo(), Datos.Maximo());
    SetPasos(Datos.NumPasos());
}

bool TDialAnimBase::Guardar(TDatosEnMemoria& S)
{
    try {
        const bool nombre = GuardarCabecera(S);
        const double minimo = MinValue();
        const double maximo = MaxValue();
        S.EscribirPuntero(&minimo, 8);
        S.EscribirPuntero(&maximo, 8);
        S.EscribirEntero(Pasos());
        S.EscribirCadena(FEnlace.NomVariable());
        S.EscribirEntero(FEnlace.PosVector());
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
        double minimo = 0.0;
        double maximo = 0.0;
        int32_t pasos = 0;
        std::string variable;
        int32_t posicion = 0;
        uint32_t colorPuntero = 0;
        uint32_t colorDial = 0;
        uint8_t estilo = 0;
        uint8_t borde = 0;
        int16_t radio = 0;
        if (!S.LeerPuntero(&minimo, 8) || !S.LeerPuntero(&maximo, 8) || !S.LeerPuntero(&pasos, 4) ||
            !S.LeerCadenaCompleta(variable) || !S.LeerPuntero(&posicion, 4) ||
            !S.LeerPuntero(&colorPuntero, 4) || !S.LeerPuntero(&colorDial, 4) ||
            !S.LeerPuntero(&estilo, 1) || !S.LeerPuntero(&borde, 1) || !S.LeerPuntero(&radio, 2) ||
            S.BytesRestantes() < kReservados)
            return false;
        if (estilo > uint8_t(TStyle::dsGauge) || borde > uint8_t(TBorderStyle::bsLowered))
            return false;
        S.Leer_Blancos(kReservados);

        const bool leido = AplicarCabecera(S, cabecera);
        AplicarRango(minimo, maximo);
        SetPasos(pasos);
        FEnlace.SetNomVariable(variable);
        FEnlace.SetPosVector(posicion);
        SetStyle(TStyle(estilo));
        SetRelativeRadius(radio);
        SetMarkerColor(colorPuntero);
        SetDialColor(colorDial);
        SetBorderStyle(TBorderStyle(borde));
        return leido;
    } catch (...) {
        return false;
    }
}
