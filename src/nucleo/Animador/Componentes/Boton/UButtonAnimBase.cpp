/*
 * Holds what an animator button does apart from its widget. A click passes the stored action on to
 * the animator, and does nothing when there is none. The dialog works on a separate data object,
 * filled by one method and read back by another, so the button changes only when the copy is read
 * back. Saving and loading handle the same fields in the same order, and a change to one must be
 * matched in the other.
 */
#include "Animador/Componentes/Boton/UButtonAnimBase.h"

#include "Animador/UAnimador.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Motor/UElementosEvaluacionBase.h"

namespace {

constexpr int32_t kReservados = 64;
constexpr int64_t kBytesExtended = 10;

bool LeerByte(TDatosEnMemoria& S, uint8_t& B)
{
    return S.LeerPuntero(&B, 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The animation dialog's data

bool TDatosInterfazPropAnimacionBoton::ColocarValor(const std::string& Value)
{
    double v = 0.0;
    // Empty text skips the parse and leaves v at 0.0; text that does not parse returns before
    // FValor is touched.
    if (!Value.empty() && !EsNumeroReal(Value, v))
        return false;
    return ColocarValor(v);
}

bool TDatosInterfazPropAnimacionBoton::ColocarValor(double Value)
{
    FValor = Value;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The button

TButtonAnimBase::TButtonAnimBase(IControlNombrado* Nombrador)
    : TControlAnimBase(Nombrador, {0, 100, 100, 150, 150})
{
}

TButtonAnimBase::~TButtonAnimBase() = default;

void TButtonAnimBase::SetCaption(const std::string& Value)
{
    FCaption = Value;
    MostrarCaption();
}

void TButtonAnimBase::SetFuente(const TFuenteEtiqueta& Value)
{
    FFuente = Value;
    AplicarFuente();
}

void TButtonAnimBase::Click()
{
    IAnimador* a = Animador();
    if (!a)
        return;
    switch (FAccion) {
    // Starting is the one action that first asks the animator whether it may.
    case abIniciar:
        if (a->PuedeIniciarAnim())
            a->IniciarAnimacion();
        break;
    case abPausar:
        a->PausaAnimacion();
        break;
    case abDetener:
        a->PararAnimacion();
        break;
    case abPaso:
        a->PasoAnimacion();
        break;
    case abCambiarValor:
        // Without a variable name there is nothing to write to, so the click has no effect.
        if (!FNomVariable.empty())
            a->CambiarValorDe(FNomVariable, FNuevoValor, FPosVector);
        break;
    }
}

void TButtonAnimBase::CargarPropiedadesAnimacion(TDatosInterfazPropAnimacionBoton& Datos) const
{
    // List and action are set before the early return, so the dialog has both even when no
    // variable is bound.
    Datos.SetListaVariables(FListaVariables);
    Datos.SetAccion(FAccion);
    if (FAccion != abCambiarValor || FNomVariable.empty() || !FListaVariables)
        return;
    // A variable the model no longer has opens the dialog unbound rather than failing.
    const int i = FListaVariables->IndiceDe(FNomVariable);
    if (i < 0 || !Datos.ColocarNombreVariable(FListaVariables->Get(i)->Nombre()))
        return;
    // A component the dialog's data refuses falls back to the first one, 0.
    if (!Datos.ColocarPosicionVector(FPosVector))
        Datos.ColocarPosicionVector(0);
    Datos.ColocarValor(FNuevoValor);
}

void TButtonAnimBase::DescargarPropiedadesAnimacion(const TDatosInterfazPropAnimacionBoton& Datos)
{
    FAccion = Datos.Accion();
    // Other actions leave variable, position and value as they were, so a button switched to pause
    // still holds its earlier binding.
    if (FAccion != abCambiarValor || Datos.NombreVariable().empty())
        return;
    FNomVariable = Datos.NombreVariable();
    FPosVector = Datos.PosicionVector();
    FNuevoValor = Datos.Valor();
}

bool TButtonAnimBase::Guardar(TDatosEnMemoria& S)
{
    try {
        // The answer is kept for the end: the rest of the record is written even when it is false.
        const bool nombre = GuardarCabecera(S);
        const uint8_t accion = FAccion;
        S.EscribirPuntero(&accion, 1);
        S.EscribirCadena(FCaption);
        S.EscribirCadena(FNomVariable);
        S.EscribirEntero(FPosVector);
        S.EscribirExtended(FNuevoValor);
        S.EscribirEntero(FFuente.Height);
        S.EscribirPuntero(&FFuente.Pitch, 1);
        S.EscribirPuntero(&FFuente.Style, 1);
        S.EscribirPuntero(&FFuente.Charset, 1);
        S.EscribirCadena(FFuente.Name);
        S.Escribir_Blancos(kReservados);
        return nombre;
    } catch (...) {
        return false;
    }
}

bool TButtonAnimBase::Cargar(TDatosEnMemoria& S)
{
    try {
        TCabeceraLeida cabecera;
        if (!LeerCabecera(S, cabecera))
            return false;
        uint8_t accion = 0;
        std::string caption, variable;
        int32_t posicion = 0;
        TFuenteEtiqueta fuente;
        // The action byte is checked before it is cast to the enum, so 5 or more refuses the
        // record. LeerExtended returns the number itself, not a success flag, hence the check for
        // 10 bytes left.
        if (!LeerByte(S, accion) || accion > abCambiarValor || !S.LeerCadenaCompleta(caption) ||
            !S.LeerCadenaCompleta(variable) || !S.LeerPuntero(&posicion, 4) ||
            S.BytesRestantes() < kBytesExtended)
            return false;
        const double valor = S.LeerExtended();
        if (!S.LeerPuntero(&fuente.Height, 4) || !LeerByte(S, fuente.Pitch) ||
            !LeerByte(S, fuente.Style) || !LeerByte(S, fuente.Charset) ||
            !S.LeerCadenaCompleta(fuente.Name) || S.BytesRestantes() < kReservados)
            return false;
        S.Leer_Blancos(kReservados);

        // The whole record has been read by now, so members may change. A false answer here is
        // returned, but the other fields are still applied.
        const bool leido = AplicarCabecera(S, cabecera);
        FAccion = static_cast<TAccionBoton>(accion);
        SetCaption(caption);
        FNomVariable = variable;
        FPosVector = posicion;
        FNuevoValor = valor;
        SetFuente(fuente);
        return leido;
    } catch (...) {
        return false;
    }
}
