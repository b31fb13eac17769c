/*
 * Draws the arrows of an influence diagram, places their signs, stores them in the project stream
 * and keeps their list joined to the elements at both ends. Pintar traces the curve and then draws
 * the sign: one with a chosen place is measured from the pen position after the trace, while a
 * self-placed one is worked out from the arrow head and the destination's rectangles. Guardar and
 * Cargar share a fixed field order, so a change to one must be mirrored in the other. In the list,
 * Add links a line to its ends and Desenlazar undoes that.
 */
#include "Influencias/ULineaInfluencia.h"

#include "Comunes/UDatosMemoria.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <cmath>

TLineaInfluencia::TLineaInfluencia(TElemento* O, TPunto P, const std::string& Tip)
    : TLinea(O, P), FLineatipo(Tip)
{
}

// ---------------------------------------------------------------------------------------------
// Painting

void TLineaInfluencia::Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente,
                              bool Borrando)
{
    // Cleared first so that each early return below leaves the line marked as not painted; it is
    // set again once the visibility and clip tests have passed.
    SetFuePintado(false);
    TElemento* origen = Origen();
    TElemento* destino = Destino();
    if (!origen || !Visible() || !dynamic_cast<IPropiedadesGraficas*>(origen) ||
        (destino && !dynamic_cast<IPropiedadesGraficas*>(destino)))
        return;
    Canvas.Pen.Ancho = 1;
    if (VerificarAreaCliente && !SeIntersectaCon(Canvas.ClipRect(), Zoom))
        return;
    SetFuePintado(true);
    // Erasing repaints the same strokes in ColorFondo and skips the colours of the kinds. A kind
    // that matches neither constant is traced with the pen colour the caller left.
    if (Borrando) {
        Canvas.Brush = {ColorFondo, TEstiloPincel::bsSolid};
        Canvas.Pen.Color = ColorFondo;
    } else if (FLineatipo == kLineaMaterial) {
        // The whole pen is replaced, but its Modo is carried over so that the caller's drawing
        // mode stays in force.
        Canvas.Pen = {clBlack, 1, TEstiloPluma::psSolid, Canvas.Pen.Modo};
        Canvas.Brush.Estilo = TEstiloPincel::bsSolid;
    } else if (FLineatipo == kLineaInformacion) {
        Canvas.Pen.Color = clBlue;
    }
    Canvas.Pen.Estilo = TEstiloPluma::psSolid;
    CompletarBordes();
    // DibujarSigno reads the pen position when the sign has a chosen place, so nothing may move
    // the pen between this trace and that call.
    Trazar(&Canvas, Zoom);
    if (!destino)
        return;
    DibujarSigno(Canvas, Zoom);
    if (Selected())
        DibujarSeleccion(Canvas, Borrando, Zoom);
}

void TLineaInfluencia::TrasMuestra(TLienzo& Canvas, int Muestra)
{
    // The sample at t = 0.40: two strokes across the curve, in device pixels.
    if (Muestra != 10 || FLineaRetardo != kLineaRetardo)
        return;
    const TPunto p = Canvas.PenPos();
    // For a sample at (100, 50) the strokes run from y = 55 to y = 40, one at x = 100 and one at x
    // = 104.
    Canvas.MoveTo(p.X, p.Y + 5);
    Canvas.LineTo(p.X, p.Y - 10);
    Canvas.MoveTo(p.X + 4, p.Y + 5);
    Canvas.LineTo(p.X + 4, p.Y - 10);
    // The pen goes back to the sample point, so that what is drawn next starts there and not at
    // the end of the second stroke.
    Canvas.MoveTo(p.X, p.Y);
}

// Walks back from the base of the arrow head in steps of 4 pixels, tries both sides of the line at
// each step and returns the first centre whose box is clear of the destination's body and name.
std::optional<TPunto> TLineaInfluencia::CentroSignoAutomatico() const
{
    TElemento* destino = Destino();
    const TVariablesGraficas* v = destino ? ObtenerVariablesGraficas(destino) : nullptr;
    if (!v)
        return std::nullopt;
    const TRectangulo& r = v->Rct;
    // BDest and PFlDest are relative to the destination's top left corner; adding r.Left and r.Top
    // turns them into diagram coordinates.
    const TPunto punta = {BDest.X + r.Left, BDest.Y + r.Top};
    const TPunto base = {PFlDest[1].X + r.Left, PFlDest[1].Y + r.Top};
    double ux = double(punta.X) - base.X, uy = double(punta.Y) - base.Y;
    const double largo = std::hypot(ux, uy);
    // Tip and base coincide: the line has no direction here, and the divisions below would be by
    // zero.
    if (largo == 0)
        return std::nullopt;
    ux /= largo;
    uy /= largo;
    // The side of the line that lies above it (right of a vertical line) is tried first.
    const double nx = -uy, ny = ux;
    // A line running right has u = (1, 0), so ny = 1 and primero = -1, which puts the sign above
    // it. One running down has nx = -1 and ny = 0, which gives -1 again and puts the sign to its
    // right.
    const int primero = ny < 0 || (ny == 0 && nx > 0) ? 1 : -1;
    // Rct keeps a width and a height in Right and Bottom, so they are added to the corner; RctName
    // is used as edges directly.
    const TRectangulo cuerpo = {r.Left, r.Top, r.Left + r.Right, r.Top + r.Bottom};
    const TRectangulo& nombre = v->RctName;
    const bool hayNombre = nombre.Right > nombre.Left && nombre.Bottom > nombre.Top;
    constexpr int32_t kMitad = 5 + 2;  // half the sign and a gap
    std::optional<TPunto> primerLugar;
    for (int paso = 0; paso < 16; ++paso)
        for (const int lado : {primero, -primero}) {
            // With the base at (90, 50) and a line running right, the first centre is (86, 41) and
            // its box spans (79, 34) to (93, 48). The last step goes back 64 pixels, so at most 32
            // places are tried.
            const double atras = 4 + 4 * paso, aparte = 9;
            const TPunto c = {Rnd(base.X - ux * atras + lado * nx * aparte),
                              Rnd(base.Y - uy * atras + lado * ny * aparte)};
            if (!primerLugar)
                primerLugar = c;
            const TRectangulo caja = {c.X - kMitad, c.Y - kMitad, c.X + kMitad, c.Y + kMitad};
            if (!IntersectanRectangulos(caja, cuerpo) &&
                !(hayNombre && IntersectanRectangulos(caja, nombre)))
                return c;
        }
    // No place was clear, so the first one tried, next to the arrow head on the preferred side, is
    // used and the sign is still drawn.
    return primerLugar;
}

// Draws a horizontal stroke and, for tiPositiva, a vertical one across it. When no self-placed
// centre can be found, the sign falls back to FPosicionSigno.
void TLineaInfluencia::DibujarSigno(TLienzo& Canvas, float Zoom)
{
    if (FTipoInfluencia == TTipoInfluencia::tiNinguna)
        return;
    // Zoom is rounded before it is multiplied, so the stroke length moves in steps of 10: 10 at
    // zoom 1, 20 at zoom 2.
    const int32_t d = 10 * Rnd(Zoom), h = d / 2;
    if (FSignoAutomatico)
        if (const std::optional<TPunto> c = CentroSignoAutomatico()) {
            // The centre comes in model pixels and is scaled here, whereas the pen position used
            // further down is already in canvas pixels.
            const int32_t cx = Escalar(c->X, Zoom), cy = Escalar(c->Y, Zoom);
            Canvas.MoveTo(cx - h, cy);
            Canvas.LineTo(cx - h + d, cy);
            if (FTipoInfluencia == TTipoInfluencia::tiPositiva) {
                Canvas.MoveTo(cx, cy - h);
                Canvas.LineTo(cx, cy - h + d);
            }
            Canvas.MoveTo(cx, cy);
            return;
        }
    const TPunto ref = Canvas.PenPos();
    int32_t dx = 0, dy = 0, lado = 0;  // lado: -1 the minus runs left, 1 right, 0 centred
    switch (FPosicionSigno) {
    case TTipoPosicionSigno::tpAbajo:
        dy = d;
        break;
    case TTipoPosicionSigno::tpAbajoDerecha:
        dx = d, dy = d, lado = 1;
        break;
    case TTipoPosicionSigno::tpAbajoIzquierda:
        dx = -d, dy = d, lado = -1;
        break;
    case TTipoPosicionSigno::tpArriba:
        dy = -d;
        break;
    case TTipoPosicionSigno::tpArribaDerecha:
        dx = d, dy = -d, lado = 1;
        break;
    case TTipoPosicionSigno::tpArribaIzquierda:
        dx = -d, dy = -d, lado = -1;
        break;
    case TTipoPosicionSigno::tpDerecha:
        dx = d, lado = 1;
        break;
    case TTipoPosicionSigno::tpIzquierda:
        dx = -d, lado = -1;
        break;
    }
    // At zoom 1 with the pen at (100, 50), tpAbajoIzquierda gives px = 90 and py = 60; the minus
    // runs from x = 90 to 80, and a plus adds a stroke at x = 85 from y = 55 to 65.
    const int32_t px = ref.X + dx, py = ref.Y + dy;
    const int32_t x1 = lado == 0 ? px - h : px;
    const int32_t x2 = lado == 0 ? px - h + d : px + lado * d;
    Canvas.MoveTo(x1, py);
    Canvas.LineTo(x2, py);
    const int32_t mx = (x1 + x2) / 2;
    if (FTipoInfluencia == TTipoInfluencia::tiPositiva) {
        Canvas.MoveTo(mx, py - h);
        Canvas.LineTo(mx, py - h + d);
    }
    Canvas.MoveTo(mx, py);
}

// ---------------------------------------------------------------------------------------------
// Storage

namespace {

void EscribirPunto(TDatosEnMemoria& S, TPunto P)
{
    S.EscribirEntero(P.X);
    S.EscribirEntero(P.Y);
}

// Clamps both coordinates, so a damaged record cannot bring in a position beyond
// kLimiteCoordenada. X is read first, as EscribirPunto wrote it.
TPunto LeerPunto(TDatosEnMemoria& S)
{
    const int32_t x = std::clamp(S.LeerEntero(), -kLimiteCoordenada, kLimiteCoordenada);
    return {x, std::clamp(S.LeerEntero(), -kLimiteCoordenada, kLimiteCoordenada)};
}

uint8_t LeerByte(TDatosEnMemoria& S)
{
    // Starts at zero because the result of the read is ignored: if nothing is stored, the caller
    // gets 0.
    uint8_t b = 0;
    (void)S.LeerPuntero(&b, 1);
    return b;
}

void EscribirByte(TDatosEnMemoria& S, uint8_t B)
{
    S.EscribirPuntero(&B, 1);
}

/// The record's fixed part after the connection's own 24 bytes, up to the kind's text.
constexpr int64_t kBytesFijos = 8 + 8 + 24 + 4 + 3 + 32 + 8 + 16 + 1;

}  // namespace

bool TLineaInfluencia::Guardar(TDatosEnMemoria& S)
{
    if (!ListasInfluencia(S))
        return true;
    (void)TLineaDinamico::Guardar(S);
    EscribirPunto(S, POrg);
    EscribirPunto(S, PDest);
    for (const TPunto& p : PFlDest)
        EscribirPunto(S, p);
    S.EscribirEntero(NRect());
    EscribirByte(S, Selected());
    EscribirByte(S, TanOrgCalc);
    EscribirByte(S, TanDestCalc);
    for (const TPunto& p : {BOrg, BDest, TOrg, TDest})
        EscribirPunto(S, p);
    S.EscribirEntero(DOrg);
    S.EscribirEntero(DDest);
    const TRectangulo r = Rect();
    for (const int32_t v : {r.Left, r.Top, r.Right, r.Bottom})
        S.EscribirEntero(v);
    EscribirByte(S, uint8_t(FTipoInfluencia));
    S.EscribirCadena(FLineatipo);
    S.EscribirCadena(FLineaRetardo);
    EscribirByte(S, uint8_t(FPosicionSigno));
    // The first spare byte marks a sign that places itself; older readers skip it.
    EscribirByte(S, FSignoAutomatico ? 1 : 0);
    // Together with the flag byte these fill the 16 spare bytes that Cargar expects after the
    // sign's position.
    S.Escribir_Blancos(15);
    return true;
}

bool TLineaInfluencia::Cargar(TDatosEnMemoria& S)
{
    const int64_t inicio = S.Position();
    // The fixed part adds up to 104 bytes, so 128 must remain before anything is read. That covers
    // each read up to the texts, which therefore go unchecked.
    if (S.BytesRestantes() < 24 + kBytesFijos || !TLineaDinamico::Cargar(S))
        return false;
    // From here on values wait in locals until the last length check, so a record cut in its texts
    // leaves the fields assigned below as they were.
    const TPunto org = LeerPunto(S), dest = LeerPunto(S);
    TTresPnt flecha;
    for (TPunto& p : flecha)
        p = LeerPunto(S);
    const int32_t nRect = S.LeerEntero();
    const bool seleccionada = LeerByte(S) != 0;
    const bool tanOrg = LeerByte(S) != 0, tanDest = LeerByte(S) != 0;
    const TPunto bOrg = LeerPunto(S), bDest = LeerPunto(S), tOrg = LeerPunto(S),
                 tDest = LeerPunto(S);
    const int32_t dOrg = S.LeerEntero(), dDest = S.LeerEntero();
    // The rectangle is read as two corners, which clamps its four edges like any other point.
    const TPunto a = LeerPunto(S), b = LeerPunto(S);
    const uint8_t signo = LeerByte(S);
    std::string tipo, retardo;
    // The texts vary in length, so the rest is measured again: one position byte and 16 spare
    // bytes. On failure the stream goes back to the start of the record.
    if (!S.LeerCadenaCompleta(tipo) || !S.LeerCadenaCompleta(retardo) ||
        S.BytesRestantes() < 1 + 16) {
        S.SetPosition(inicio);
        return false;
    }
    const uint8_t posicion = LeerByte(S);
    const bool signoAutomatico = LeerByte(S) == 1;
    S.Leer_Blancos(15);
    FPOrg = org;
    FPDest = dest;
    FPFlDest = flecha;
    RestablecerRectangulos(nRect, {a.X, a.Y, b.X, b.Y});
    SetSelected(seleccionada);
    FTanOrgCalc = tanOrg;
    FTanDestCalc = tanDest;
    FBOrg = bOrg;
    FBDest = bDest;
    FTOrg = tOrg;
    FTDest = tDest;
    FDOrg = dOrg;
    FDDest = dDest;
    FTipoInfluencia = signo <= uint8_t(TTipoInfluencia::tiNinguna) ? TTipoInfluencia(signo)
                                                                   : TTipoInfluencia::tiNinguna;
    FLineatipo = std::move(tipo);
    FLineaRetardo = std::move(retardo);
    // The byte comes from the file and may lie past the last enumerator, so it is checked before
    // the cast: tpIzquierda is 7, and a stored 9 becomes tpAbajoIzquierda.
    FPosicionSigno = posicion <= uint8_t(TTipoPosicionSigno::tpIzquierda)
                         ? TTipoPosicionSigno(posicion)
                         : TTipoPosicionSigno::tpAbajoIzquierda;
    FSignoAutomatico = signoAutomatico;
    // Both border points came from the record, so they are marked as already known.
    FYaBOrg = true;
    FYaBDest = true;
    Sellar();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The list

int TListaLineaInfluencia::Add(TLineaDinamico* Linea)
{
    const int indice = TListaLinea::Add(Linea);
    // A refused line may lack an end, so this test must come before Destino() is followed.
    if (indice < 0)
        return indice;
    if (TElemento* original = Linea->Destino()->Original())
        if (TListaConecciones* llegan = original->ListaLlegan(); llegan && !llegan->Contiene(Linea))
            original->InsDestLine(Linea);
    return indice;
}

void TListaLineaInfluencia::Desenlazar(TLineaDinamico& Linea)
{
    auto quitar = [&Linea](TListaConecciones* Lista) {
        if (!Lista)
            return;
        // Runs backwards because a deletion shifts the later entries down; going forwards would
        // skip the one after each match.
        for (int i = Lista->Count() - 1; i >= 0; --i)
            if (Lista->Get(i) == &Linea)
                Lista->Delete(i);
    };
    if (TElemento* origen = Linea.Origen())
        quitar(origen->ListaSalen());
    if (TElemento* destino = Linea.Destino()) {
        quitar(destino->ListaLlegan());
        // Mirrors Add, which also entered the line in the original's incoming list when the
        // destination is a clone.
        if (TElemento* original = destino->Original())
            quitar(original->ListaLlegan());
    }
}

std::unique_ptr<TObjeto> TListaLineaInfluencia::CargarElemento(int32_t, TDatosEnMemoria& S)
{
    auto linea = std::make_unique<TLineaInfluencia>(nullptr, TPunto{}, "");
    // The line starts without an origin and takes its state from the record. If reading fails, the
    // exception frees it and nothing reaches the list.
    if (!linea->Cargar(S))
        throw TErrorFis(kErrorLeyendoArchivo);
    return linea;
}

TLineaInfluencia* TListaLineaInfluencia::Linea(int Index) const
{
    // The cast gives nullptr for an entry of another line class, so callers must test the result.
    return dynamic_cast<TLineaInfluencia*>(TColeccion::Get(Index));
}

TLineaInfluencia* TListaLineaInfluencia::InLinea(int32_t X, int32_t Y) const
{
    return dynamic_cast<TLineaInfluencia*>(TListaLinea::InLinea(X, Y));
}

void TListaLineaInfluencia::PonerTodosLosElementosConSeleccion(bool CualSeleccion)
{
    if (CualSeleccion)
        SeleccionarTodo();
    else
        DeSeleccionarTodo();
}

TLineaInfluencia* TListaLineaInfluencia::TheSelected() const
{
    return dynamic_cast<TLineaInfluencia*>(TListaLinea::TheSelected());
}

TLineaInfluencia* TListaLineaInfluencia::AnSelected() const
{
    return dynamic_cast<TLineaInfluencia*>(TListaLinea::AnSelected());
}
