/*
 * Refuses unfit names, texts and font sizes for a label, and builds its caption from a bound
 * variable. The binding is kept as a name: Iniciar turns it into an index in FListaVariables, and
 * Animar uses that index at each point, reading the run or the kept point in FPunto. The dialog's
 * copy changes the name but not the index. Guardar and Cargar must go through the same fields in
 * the same order, since Cargar finds each one by its place alone.
 */
#include "Animador/Componentes/Etiqueta/UEtiquetaAnimBase.h"

#include "Animador/Componentes/Resultados/UControlResultado.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Comunes/UWin1252.h"
#include "Motor/UElementosEvaluacionBase.h"

namespace {

constexpr int32_t kReservados = 64;

// Every "^n", in either case, replaced by Nombre.
std::string ConNombre(const std::string& Texto, const std::string& Nombre)
{
    std::string r;
    // One pass over the original text, so a "^n" inside Nombre itself is not replaced again. A '^'
    // at the end or before another letter is copied as it is: with Nombre "T1", "Nivel ^N ^x"
    // gives "Nivel T1 ^x".
    for (size_t i = 0; i < Texto.size(); ++i)
        if (Texto[i] == '^' && i + 1 < Texto.size() &&
            (Texto[i + 1] == 'n' || Texto[i + 1] == 'N')) {
            r += Nombre;
            ++i;
        } else {
            r += Texto[i];
        }
    return r;
}

bool LeerByte(TDatosEnMemoria& S, uint8_t& B)
{
    return S.LeerPuntero(&B, 1);
}

} // namespace

TRechazoEtiqueta RechazoNombreControl(const std::string& Nombre, bool NombreLibre)
{
    if (Nombre.empty() || !TNombreControl::NombreValido(Nombre))
        return {1016, "Nombre: " + Nombre};
    if (!NombreLibre)
        return {1016, "Nombre: " + Nombre + " ya es de otro control"};
    return {};
}

TRechazoEtiqueta RechazoPropiedadesEtiqueta(const std::string& Nombre, bool NombreLibre,
                                            const std::string& Texto, double PuntosFuente)
{
    if (TRechazoEtiqueta r = RechazoNombreControl(Nombre, NombreLibre); r.Codigo != 0)
        return r;
    if (Texto.size() > static_cast<size_t>(TDatosEnMemoria::kLargoMaximoCadena))
        return {1054, "Texto: " + std::to_string(TDatosEnMemoria::kLargoMaximoCadena) +
                          Utf8AWin1252(" caracteres como máximo")};
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too. 0 skips the check, 0.5 and 501 fail, 1 and 500 pass.
    if (PuntosFuente != 0 && !(PuntosFuente >= 1 && PuntosFuente <= kPuntosMaximosEtiqueta))
        return {1054, "Fuente: de 1 a " + std::to_string(static_cast<int>(kPuntosMaximosEtiqueta)) +
                          " puntos"};
    return {};
}

// ---------------------------------------------------------------------------------------------
// The animation dialog's data

bool TDatosInterfazPropAnimacionEtiqueta::ColocarVerNombre(bool Value)
{
    FVerNombre = Value;
    return true;
}

bool TDatosInterfazPropAnimacionEtiqueta::ColocarVerValor(bool Value)
{
    FVerValor = Value;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The label

TEtiquetaAnimBase::TEtiquetaAnimBase(IControlNombrado* Nombrador)
    : TControlAnimBase(Nombrador, {})
{
}

TEtiquetaAnimBase::~TEtiquetaAnimBase() = default;

void TEtiquetaAnimBase::SetTexto(const std::string& Value)
{
    FTexto = Value;
    FCaption = Value;
    MostrarCaption();
}

void TEtiquetaAnimBase::SetAspecto(const TAspectoEtiqueta& Value)
{
    FAspecto = Value;
    AplicarAspecto();
}

bool TEtiquetaAnimBase::Iniciar()
{
    // The index is cleared first, so one left from an earlier run cannot outlive a name that is no
    // longer found. Of names equal but for case, the first in the list wins. Without a match
    // FAnimando becomes false and Animar does nothing, yet the run is accepted.
    FVariable = -1;
    if (FListaVariables && !FNomVariable.empty())
        for (int i = 0; i < FListaVariables->Count(); ++i)
            if (IgualesSinMayusculas(FListaVariables->Get(i)->Nombre(), FNomVariable)) {
                FVariable = i;
                break;
            }
    FAnimando = FVariable >= 0;
    return true;
}

void TEtiquetaAnimBase::Animar()
{
    // The index dates from Iniciar and the list may have been replaced since, so it is checked
    // against the current count before use.
    if (!FAnimando || !FListaVariables || FVariable >= FListaVariables->Count())
        return;
    // The name does not change during a run: the list is read for it even while a kept point
    // is shown.
    const TCustomElementoEvaluacion* e = FListaVariables->Get(FVariable);
    // Filled only when the value is shown. With FTexto "Nivel ^n", a variable "T1" and a value
    // formatted as "2.5", both flags give "Nivel T1 = 2.5", or "T1 = 2.5" when FTexto is empty;
    // the value alone gives "2.5" and the name alone "T1".
    std::string valor;
    if (FVerValor) {
        // A position the variable no longer has shows nothing new.
        double v = 0;
        if (!LeerValorCorrida(FListaVariables, FPunto, FVariable, FPosVector, v))
            return;
        valor = FormatoGeneral7(v);
    }
    // Both: the label's own text names the value ("^n" stands for the variable's name); a
    // label without text shows the variable's name.
    if (FVerValor && FVerNombre)
        FCaption = (FTexto.empty() ? e->Nombre() : ConNombre(FTexto, e->Nombre())) + " = " + valor;
    else if (FVerValor)
        FCaption = valor;
    else if (FVerNombre)
        FCaption = e->Nombre();
    else
        return;
    MostrarCaption();
}

void TEtiquetaAnimBase::CargarPropiedadesAnimacion(TDatosInterfazPropAnimacionEtiqueta& Datos) const
{
    Datos.SetListaVariables(FListaVariables);
    // A variable the model no longer has opens the dialog unbound rather than failing.
    if (FNomVariable.empty() || !FListaVariables || !Datos.ColocarNombreVariable(FNomVariable))
        return;
    if (!Datos.ColocarPosicionVector(FPosVector))
        Datos.ColocarPosicionVector(0);
    Datos.ColocarVerValor(FVerValor);
    Datos.ColocarVerNombre(FVerNombre);
}

void TEtiquetaAnimBase::DescargarPropiedadesAnimacion(const TDatosInterfazPropAnimacionEtiqueta& Datos)
{
    if (Datos.NombreVariable().empty())
        return;
    // FVariable keeps the old index: a new name counts only from the next Iniciar, while the
    // position and the flags are used by the next Animar.
    FNomVariable = Datos.NombreVariable();
    FPosVector = Datos.PosicionVector();
    FVerNombre = Datos.VerNombre();
    FVerValor = Datos.VerValor();
}

bool TEtiquetaAnimBase::Guardar(TDatosEnMemoria& S)
{
    try {
        const bool nombre = GuardarCabecera(S);
        S.EscribirBoolean(FAspecto.AutoSize);
        S.EscribirBoolean(FAspecto.Transparent);
        S.EscribirPuntero(&FAspecto.Color, 4);
        S.EscribirCadena(FTexto);
        S.EscribirEntero(FAspecto.Fuente.Height);
        S.EscribirPuntero(&FAspecto.Fuente.Pitch, 1);
        S.EscribirPuntero(&FAspecto.Fuente.Style, 1);
        S.EscribirPuntero(&FAspecto.Fuente.Charset, 1);
        S.EscribirCadena(FAspecto.Fuente.Name);
        S.EscribirCadena(FNomVariable);
        S.EscribirEntero(FPosVector);
        S.EscribirBoolean(FVerNombre);
        S.EscribirBoolean(FVerValor);
        S.EscribirBoolean(FAspecto.WordWrap);
        S.Escribir_Blancos(kReservados);
        return nombre;
    } catch (...) {
        return false;
    }
}

bool TEtiquetaAnimBase::Cargar(TDatosEnMemoria& S)
{
    try {
        TCabeceraLeida cabecera;
        if (!LeerCabecera(S, cabecera))
            return false;
        TAspectoEtiqueta a;
        std::string texto, variable;
        int32_t posicion = 0;
        bool verNombre = false, verValor = false;
        // Flags are read as bytes and compared with 0 later, because a bool must not receive a
        // byte other than 0 or 1.
        uint8_t autoSize = 0, transparente = 0, multilinea = 0, vn = 0, vv = 0;
        // Everything goes into locals and the first failed read ends the chain, so the label is
        // still untouched when the record is cut short, even within its reserved tail.
        if (!LeerByte(S, autoSize) || !LeerByte(S, transparente) ||
            !S.LeerPuntero(&a.Color, 4) || !S.LeerCadenaCompleta(texto) ||
            !S.LeerPuntero(&a.Fuente.Height, 4) || !LeerByte(S, a.Fuente.Pitch) ||
            !LeerByte(S, a.Fuente.Style) || !LeerByte(S, a.Fuente.Charset) ||
            !S.LeerCadenaCompleta(a.Fuente.Name) || !S.LeerCadenaCompleta(variable) ||
            !S.LeerPuntero(&posicion, 4) || !LeerByte(S, vn) || !LeerByte(S, vv) ||
            !LeerByte(S, multilinea) || S.BytesRestantes() < kReservados)
            return false;
        S.Leer_Blancos(kReservados);
        a.AutoSize = autoSize != 0;
        a.Transparent = transparente != 0;
        a.WordWrap = multilinea != 0;
        verNombre = vn != 0;
        verValor = vv != 0;

        // From here the label changes. A false result does not stop the fields below from being
        // applied; it is only passed on to the caller.
        const bool leido = AplicarCabecera(S, cabecera);
        SetAspecto(a);
        SetTexto(texto);
        FNomVariable = variable;
        FPosVector = posicion;
        FVerNombre = verNombre;
        FVerValor = verValor;
        return leido;
    } catch (...) {
        return false;
    }
}
