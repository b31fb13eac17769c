/*
 * Moves a control by variable values and keeps the settings of that movement. Iniciar fixes the
 * start point and looks up each axis's variable by name; Moverse then turns each recorded value
 * into a coordinate through those indices and hands the resulting point to the drawing callback.
 * The points held are those of the chosen corner or centre, not always the top-left, and two
 * conversions go between them. CargarDatosMovimiento and DescargarDatosMovimiento carry the
 * settings to and from the dialog's copy. Guardar and Cargar carry them to and from bytes and must
 * agree on the order of fields.
 */
#include "Animador/UMovimiento.h"

#include "Animador/UCustomAnim.h"
#include "Animador/UDatosUsuarioMovimiento.h"
#include "Comunes/UDatosMemoria.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <cmath>

namespace {

// Half to the even neighbour; false for a value no pixel can take.
bool Redondear(double Valor, int32_t& Entero)
{
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(Valor);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The cast below is undefined for a value outside the range, so it must come after.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return false;
    Entero = static_cast<int32_t>(r);
    return true;
}

// The index of the last element named Nombre (a-z ignoring case); -1 for none.
int32_t IndiceDe(const TCustomListaElementosEvaluacion* Lista, const std::string& Nombre)
{
    int32_t indice = -1;
    if (Lista == nullptr || Nombre.empty())
        return indice;
    // The search does not stop at a match, so of two elements with the same name the later one
    // wins.
    for (int i = 0; i < Lista->Count(); ++i)
        if (IgualesSinMayusculas(Lista->Get(i)->Nombre(), Nombre))
            indice = i;
    return indice;
}

// The axis's new coordinate, or false when its value cannot be read or placed.
bool Coordenada(const TCustomListaElementosEvaluacion* Lista, const TPuntoGuardado* Punto,
                int32_t Indice, int32_t Posicion, double Escala, int32_t Inicial, int32_t Delta,
                int32_t& Resultado)
{
    double valor = 0;
    if (!LeerValorCorrida(Lista, Punto, Indice, Posicion, valor))
        return false;
    // With a value of 50, a scale of 2, an initial coordinate of 100 and a delta of 10, the steps
    // are 25 and the result is 25 + 100 - 10 = 115. A quotient that is infinite or NaN ends at
    // Redondear.
    int32_t pasos = 0;
    if (!Redondear(valor / Escala, pasos))
        return false;
    // Added in 64 bits, so three extreme 32-bit terms cannot overflow before the range is checked.
    // Resultado is written only on success.
    const int64_t r = static_cast<int64_t>(pasos) + Inicial - Delta;
    if (r < INT32_MIN || r > INT32_MAX)
        return false;
    Resultado = static_cast<int32_t>(r);
    return true;
}

} // namespace

TMovimiento::TMovimiento(IControlMovil& Control) : FControl(Control)
{
    // The control is asked for its bounds during construction, so it must already be able to
    // answer. The top-left is the right point here because FOrigen starts as uoSupIzq.
    const TRectangulo r = Control.LimitesControl();
    FPosInicial = FPosActual = TPunto{r.Left, r.Top};
}

void TMovimiento::SetPosicionVectorX(int32_t Value)
{
    if (Value >= 0)
        FPosicionVectorX = Value;
}

void TMovimiento::SetPosicionVectorY(int32_t Value)
{
    if (Value >= 0)
        FPosicionVectorY = Value;
}

// Works only from the place and size given, not from the control's current bounds, so it can
// answer for a place the control does not have.
TPunto TMovimiento::PosOrigenControlDeTopLeftHeightWidth(int32_t Top, int32_t Left,
                                                         int32_t Height, int32_t Width) const
{
    switch (FOrigen) {
    case uoSupDer:
        return {Left + Width, Top};
    case uoInfIzq:
        return {Left, Top + Height};
    case uoInfDer:
        return {Left + Width, Top + Height};
    case uoCentro: {
        // Both start at 0 because Redondear leaves its output alone when it fails. A Left of 10
        // with a Width of 5 gives 12.5, which becomes 12.
        int32_t x = 0, y = 0;
        Redondear(Left + Width / 2.0, x);
        Redondear(Top + Height / 2.0, y);
        return {x, y};
    }
    case uoSupIzq:
        break;
    }
    return {Left, Top};
}

TPunto TMovimiento::TopLeftControlDePosicionOrigen(const TPunto& Origen) const
{
    // The size is read at each call, so after a resize the same origin point gives another
    // top-left, except for uoSupIzq.
    const TRectangulo r = FControl.LimitesControl();
    const int32_t ancho = r.Right - r.Left;
    const int32_t alto = r.Bottom - r.Top;
    switch (FOrigen) {
    case uoSupDer:
        return {Origen.X - ancho, Origen.Y};
    case uoInfIzq:
        return {Origen.X, Origen.Y - alto};
    case uoInfDer:
        return {Origen.X - ancho, Origen.Y - alto};
    case uoCentro: {
        int32_t x = 0, y = 0;
        Redondear(Origen.X - ancho / 2.0, x);
        Redondear(Origen.Y - alto / 2.0, y);
        return {x, y};
    }
    case uoSupIzq:
        break;
    }
    return Origen;
}

void TMovimiento::Iniciar()
{
    const TRectangulo r = FControl.LimitesControl();
    // A control still where the last run left it (the run did not take it back) starts from
    // where that run started, also once saved and opened again: from its current place each
    // run's path would begin at the last one's end. Moved since, it starts where it is.
    const bool dondeQuedo = !(FPosActual == FPosInicial) &&
                            TopLeftControlDePosicionOrigen(FPosActual) == TPunto{r.Left, r.Top};
    // If a run went from 100 to 160 and the control is still at 160, the initial point stays 100.
    // When both points are equal, as after RestaurarPosInicial, the place is measured afresh.
    if (!dondeQuedo)
        FPosInicial = PosOrigenControlDeTopLeftHeightWidth(r.Top, r.Left, r.Bottom - r.Top,
                                                           r.Right - r.Left);
    // The test above needs the old current point, so it is reset only here. Nothing is drawn: the
    // control stays where it is until Moverse or RestaurarPosInicial calls the callback.
    FPosActual = FPosInicial;
    FSeMovio = false;
    // An axis whose variable the model lost stays still; no stale index is read.
    const TCustomListaElementosEvaluacion* lista = FControl.ListaVariablesControl();
    // The indices hold for the list as it is now; if its elements change or are reordered, Iniciar
    // must run again before Moverse.
    FIndiceVariableX = IndiceDe(lista, FNomVariableX);
    FIndiceVariableY = IndiceDe(lista, FNomVariableY);
}

// Appends without clearing, X before Y. An axis allowed to move whose name was not found adds its
// -1, and two axes on the same variable add its index twice.
void TMovimiento::VariablesLeidas(std::vector<int>& Indices) const
{
    if (FPermitirMoverseX)
        Indices.push_back(FIndiceVariableX);
    if (FPermitirMoverseY)
        Indices.push_back(FIndiceVariableY);
}

void TMovimiento::Moverse(const TPuntoGuardado* Punto)
{
    if (!FPermitirMoverseX && !FPermitirMoverseY)
        return;
    const TCustomListaElementosEvaluacion* lista = FControl.ListaVariablesControl();
    // Coordenada changes c only on success, so an axis that cannot be read keeps its last
    // coordinate while the other one still moves.
    int32_t c = 0;
    if (FPermitirMoverseX && Coordenada(lista, Punto, FIndiceVariableX, FPosicionVectorX,
                                        FEscalaX, FPosInicial.X, FDeltaXIni, c)) {
        FPosActual.X = c;
        FSeMovio = true;
    }
    if (FPermitirMoverseY && Coordenada(lista, Punto, FIndiceVariableY, FPosicionVectorY,
                                        FEscalaY, FPosInicial.Y, FDeltaYIni, c)) {
        FPosActual.Y = c;
        FSeMovio = true;
    }
    // One draw serves both axes. Without a callback the flag stays set, so the first call after
    // one is given draws even if no axis could be read then.
    if (FSeMovio && FOnDibujar) {
        FOnDibujar(FPosActual);
        FSeMovio = false;
    }
}

void TMovimiento::RestaurarPosInicial()
{
    // Making the points equal also tells the next Iniciar to take the control's place as its
    // start.
    FPosActual = FPosInicial;
    if (FOnDibujar)
        FOnDibujar(FPosInicial);
}

void TMovimiento::CargarDatosMovimiento(TDatosUsuarioMovimiento& Datos) const
{
    // Before the model is prepared there is nothing to bind to, but the frame and the origin
    // corner can be set already.
    static TCustomListaElementosEvaluacion vacia;
    TCustomListaElementosEvaluacion* lista = FControl.ListaVariablesControl();
    // The empty list is static, so its address stays valid after this call returns.
    Datos.SetListaVariables(lista ? lista : &vacia);
    const TRectangulo r = FControl.LimitesControl();
    auto eje = [](TDatosEje& E, bool Permitir, int32_t Lado, double Escala,
                  const std::string& Nombre, int32_t Posicion, int32_t Delta) {
        E.PermitirMoverse = Permitir;
        // An axis that does not move yet offers the control's own place as its origin, so
        // that turning it on leaves the control where it is while its variable is 0.
        E.ColocarPosInicial(Lado);
        // Undoes the subtraction made in DescargarDatosMovimiento: a control at 120 with a delta
        // of 20 shows its origin at 100.
        E.ColocarPosOrigen(Lado - Delta);
        // For an axis that does not move, the scale, name and vector position in the copy stay as
        // they were.
        if (!Permitir)
            return;
        E.ColocarEscala(Escala);
        // A variable the model lost opens the dialog with the axis unbound.
        if (E.ColocarNomVariable(Nombre) && !E.ColocarPosicionVector(Posicion))
            E.ColocarPosicionVector(0);
    };
    eje(Datos.DatosEjeX, FPermitirMoverseX, r.Left, FEscalaX, FNomVariableX, FPosicionVectorX,
        FDeltaXIni);
    eje(Datos.DatosEjeY, FPermitirMoverseY, r.Top, FEscalaY, FNomVariableY, FPosicionVectorY,
        FDeltaYIni);
    const TPunto padre = FControl.TamanoPadre();
    Datos.DatosFormAnimador = TDatosFormAnim{padre.X, padre.Y};
    // A stored frame that is not a rectangle opens as one over the whole panel.
    if (!Datos.MarcoVisible.ColocarRectangulo(FRectVista.Left, FRectVista.Top, FRectVista.Right,
                                              FRectVista.Bottom))
        Datos.MarcoVisible.ColocarRectangulo(0, 0, std::max(0, padre.X), std::max(0, padre.Y));
    Datos.DatosControl = TDatosControl{r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
    Datos.UbicacionOrigen = FOrigen;
}

void TMovimiento::DescargarDatosMovimiento(const TDatosUsuarioMovimiento& Datos)
{
    const TRectangulo r = FControl.LimitesControl();
    // An axis that is off leaves its side of the control in this point, and its stored scale,
    // name, vector position and delta are not touched.
    TPunto p{r.Left, r.Top};
    FPermitirMoverseX = Datos.DatosEjeX.PermitirMoverse;
    if (FPermitirMoverseX) {
        SetEscalaX(Datos.DatosEjeX.Escala());
        FNomVariableX = Datos.DatosEjeX.NomVariable();
        SetPosicionVectorX(Datos.DatosEjeX.PosicionVector());
        p.X = Datos.DatosEjeX.PosInicial();
        // With the control and the initial position at 120 and the origin at 100, the delta is 20.
        // A value of 0 then gives 0 + 120 - 20 = 100 in Coordenada, which is the origin.
        FDeltaXIni = r.Left - Datos.DatosEjeX.PosOrigen();
    }
    FPermitirMoverseY = Datos.DatosEjeY.PermitirMoverse;
    if (FPermitirMoverseY) {
        SetEscalaY(Datos.DatosEjeY.Escala());
        FNomVariableY = Datos.DatosEjeY.NomVariable();
        SetPosicionVectorY(Datos.DatosEjeY.PosicionVector());
        p.Y = Datos.DatosEjeY.PosInicial();
        FDeltaYIni = r.Top - Datos.DatosEjeY.PosOrigen();
    }
    // Sets the current point as well, so the next Iniciar does not take the control for one left
    // behind by a run.
    SetPosInicial(p);
    const TMarco& m = Datos.MarcoVisible;
    FRectVista = TRectangulo{m.Izquierda(), m.Arriba(), m.Derecha(), m.Abajo()};
    FOrigen = Datos.UbicacionOrigen;
}

bool TMovimiento::Guardar(TDatosEnMemoria& S) const
{
    // Cargar reads these fields in this order and with these widths, so a change here needs the
    // same change there. The index is stored although Iniciar looks it up again by name.
    auto eje = [&S](bool Permitir, const std::string& Nombre, int32_t Posicion, int32_t Indice,
                    double Escala, int32_t Delta) {
        S.EscribirBoolean(Permitir);
        S.EscribirCadena(Nombre);
        S.EscribirEntero(Posicion);
        S.EscribirEntero(Indice);
        S.EscribirExtended(Escala);
        S.EscribirEntero(Delta);
    };
    eje(FPermitirMoverseX, FNomVariableX, FPosicionVectorX, FIndiceVariableX, FEscalaX,
        FDeltaXIni);
    eje(FPermitirMoverseY, FNomVariableY, FPosicionVectorY, FIndiceVariableY, FEscalaY,
        FDeltaYIni);
    // Cargar gets these back as v[0] to v[7]. The current point is stored so that Iniciar can
    // still tell where the last run ended.
    for (int32_t v : {FRectVista.Left, FRectVista.Top, FRectVista.Right, FRectVista.Bottom,
                      FPosInicial.X, FPosInicial.Y, FPosActual.X, FPosActual.Y})
        S.EscribirEntero(v);
    const uint8_t origen = FOrigen;
    S.EscribirPuntero(&origen, 1);
    return true;
}

bool TMovimiento::Cargar(TDatosEnMemoria& S)
{
    // Everything is read into locals first, so a refused record leaves the movement as it was,
    // though the read position in S has advanced.
    struct TEje {
        uint8_t Permitir = 0;
        std::string Nombre;
        int32_t Posicion = 0, Indice = 0, Delta = 0;
        double Escala = 0;
    } x, y;
    auto eje = [&S](TEje& E) {
        // The numbers after the name take 22 bytes: three integers of 4 and an extended of 10.
        // They are counted beforehand because the reads that follow are not checked one by one.
        if (!S.LeerPuntero(&E.Permitir, 1) || !S.LeerCadenaCompleta(E.Nombre) ||
            S.BytesRestantes() < 4 + 4 + 10 + 4)
            return false;
        E.Posicion = S.LeerEntero();
        E.Indice = S.LeerEntero();
        E.Escala = S.LeerExtended();
        E.Delta = S.LeerEntero();
        return true;
    };
    // Eight integers and the origin byte take 33 bytes, which is why the reads below need no
    // check.
    if (!eje(x) || !eje(y) || S.BytesRestantes() < 8 * 4 + 1)
        return false;
    int32_t v[8];
    for (int32_t& e : v)
        e = S.LeerEntero();
    uint8_t origen = 0;
    S.LeerPuntero(&origen, 1);
    // uoCentro is the last value, 4, so a byte of 5 or more is refused before it can be cast to
    // the enum.
    if (origen > uoCentro)
        return false;
    // Any nonzero byte counts as true. The fields are assigned directly, so the adjustments made
    // by the setters do not apply to stored values.
    FPermitirMoverseX = x.Permitir != 0;
    FNomVariableX = x.Nombre;
    FPosicionVectorX = x.Posicion;
    FIndiceVariableX = x.Indice;
    FEscalaX = x.Escala;
    FDeltaXIni = x.Delta;
    FPermitirMoverseY = y.Permitir != 0;
    FNomVariableY = y.Nombre;
    FPosicionVectorY = y.Posicion;
    FIndiceVariableY = y.Indice;
    FEscalaY = y.Escala;
    FDeltaYIni = y.Delta;
    FRectVista = TRectangulo{v[0], v[1], v[2], v[3]};
    FPosInicial = TPunto{v[4], v[5]};
    FPosActual = TPunto{v[6], v[7]};
    FOrigen = static_cast<TUbicacionOrigen>(origen);
    return true;
}
