/*
 * Keeps a sector as two corners in Rct, draws it with its name, description and grip, and stores
 * and reloads it. The corner setters hold the limits and a minimum size, so the origin has to be
 * set before the opposite corner. The description area copies Rct until its own flag is set.
 * ObtenerRegion gives the shape that clicks and the description text are tested against, and
 * Guardar and Cargar must keep the same field order. The list at the end loads sectors and finds
 * the one under a point.
 */
#include "Editor/UElementosGraficos.h"

#include "Comunes/UDatosMemoria.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <cstdlib>

TSector::TSector(int32_t X, int32_t Y, const std::string& Nombre,
                 const TPropiedadesSector& Propiedades)
    : TElementoGrafico(X, Y, TTipoElemento::Sector, TTipoElemento::Sector, Nombre)
{
    // Both corners get the same point, and the second setter widens it to the least size: X = 100
    // leaves Left at 100 and Right at 150.
    SetOrigenSector({X, Y});
    SetMovePtSector({X, Y});
    GetVariablesGraficas().RctName = {};
    SetColor(Propiedades.ColorSector);
    TipoPluma = Propiedades.EstiloSector;
    AnchoPluma = Propiedades.AnchoSector;
    FormaSector = Propiedades.FormaSector;
    SetIdentificador(Nombre);
    SetDescripcion("<Sin Descripci\xF3n>");
    RestablecerAreaDescripcion();
}

TPunto TSector::OrigenSector() const
{
    const TRectangulo& r = VariablesGraficas().Rct;
    return {r.Left, r.Top};
}

TPunto TSector::MovePtSector() const
{
    const TRectangulo& r = VariablesGraficas().Rct;
    return {r.Right, r.Bottom};
}

void TSector::SetOrigenSector(TPunto P)
{
    TRectangulo& r = GetVariablesGraficas().Rct;
    r.Left = std::clamp(P.X, -kLimiteCoordenada, kLimiteCoordenada);
    r.Top = std::clamp(P.Y, -kLimiteCoordenada, kLimiteCoordenada);
    RestablecerAreaDescripcion();
}

void TSector::SetMovePtSector(TPunto P)
{
    TRectangulo& r = GetVariablesGraficas().Rct;
    // Measured from Left, so this has to follow a change of origin: with Left at 100, a P.X of 120
    // gives 150, and 180 stays 180.
    r.Right = std::max(P.X, r.Left + 50);
    r.Bottom = std::max(P.Y, r.Top + 50);
    RestablecerAreaDescripcion();
}

void TSector::RestablecerAreaDescripcion()
{
    if (!SeCambioAreaDescripcion)
        RectDescripcion = VariablesGraficas().Rct;
}

TPropiedadesSector TSector::PropiedadesSector() const
{
    return {TipoPluma, FormaSector, Color(), AnchoPluma, Selected()};
}

void TSector::Asignar(const TSector& Otro)
{
    SetOrigenSector(Otro.OrigenSector());
    SetMovePtSector(Otro.MovePtSector());
    GetVariablesGraficas().RctName = Otro.VariablesGraficas().RctName;
    SetColor(Otro.Color());
    TipoPluma = Otro.TipoPluma;
    AnchoPluma = Otro.AnchoPluma;
    FormaSector = Otro.FormaSector;
    SetSelected(Otro.Selected());
    // Copied after the corners, because both setters may overwrite RectDescripcion with Rct.
    RectDescripcion = Otro.RectDescripcion;
    SetIdentificador(Otro.Identificador());
    SetDescripcion(Otro.Descripcion());
}

bool TSector::EnCuadroDeSeleccion(TPunto P) const
{
    const TRectangulo& r = VariablesGraficas().Rct;
    // The grip is the lower right half of an 11-unit square. With Right 200 and Bottom 100, (195,
    // 95) sums 290 against 289 and is in; (190, 90) sums 280 and is out. The sums are 64-bit so
    // that large coordinates do not overflow.
    return r.Right - 11 <= P.X && P.X <= r.Right && r.Bottom - 11 <= P.Y && P.Y <= r.Bottom &&
           int64_t(P.X) + P.Y >= int64_t(r.Right) + r.Bottom - 11;
}

std::optional<TRegion> TSector::ObtenerRegion() const
{
    const TRectangulo& r = VariablesGraficas().Rct;
    switch (FormaSector) {
    case TDrawingTool::dtRectangle:
        return TRegion::Rectangulo(r);
    case TDrawingTool::dtEllipse:
        return TRegion::Elipse(r);
    case TDrawingTool::dtRoundRect:
        // Half the width and half the height, the same figures Pintar scales for drawing, so the
        // clickable corners match the drawn ones.
        return TRegion::RectanguloRedondeado(r, std::abs(r.Right - r.Left) / 2,
                                             std::abs(r.Bottom - r.Top) / 2);
    default:
        // No shape, no region: EnSector passes over such a sector and DibujarDescripcion draws
        // nothing.
        return std::nullopt;
    }
}

void TSector::DibujarNombreSector(TLienzo& Canvas, float Zoom, bool Borrando)
{
    const TRectangulo& r = VariablesGraficas().Rct;
    const int32_t cx = (r.Left + r.Right) / 2, y0 = r.Top + 10;
    const int32_t w = Canvas.TextWidth(Identificador()), h = Canvas.TextHeight(Identificador());
    const double z = Zoom;
    // Centred in device pixels: cx = 100, zoom 2 and a text width of 40 give 180 to 220, kept as
    // 90 to 110 in model units.
    const TRectangulo dispositivo = {Rnd(cx * z - w / 2), Rnd(y0 * z), Rnd(cx * z + w / 2),
                                     Rnd(h + y0 * z)};
    // Kept in model pixels like every other label, so that a click finds it at any zoom.
    SetRctNameMedido({Rnd(dispositivo.Left / z), Rnd(dispositivo.Top / z),
                      Rnd(dispositivo.Right / z), Rnd(dispositivo.Bottom / z)});
    DibujarTextoRotado(Canvas, dispositivo.Left, dispositivo.Top, Identificador(), Zoom, Borrando,
                       0);
}

void TSector::DibujarDescripcion(TLienzo& Canvas, float Zoom, bool Borrando)
{
    const std::optional<TRegion> region = ObtenerRegion();
    if (!region)
        return;
    const TRectangulo& r = VariablesGraficas().Rct;
    const TRectangulo recorte = Canvas.ClipRect();
    const double z = Zoom;
    const int32_t inicioX = Rnd((r.Left + 15) * z);
    const int32_t finX = Rnd((r.Right - 35) * z), finY = Rnd((r.Bottom - 10) * z);
    int32_t x = inicioX, y = Rnd((r.Top + 25) * z);
    for (const char c : Descripcion()) {
        const std::string letra(1, c);
        const int32_t cw = Canvas.TextWidth(letra), ch = Canvas.TextHeight(letra);
        // At least 1, here and for paso: at a tiny zoom a step rounded to 0 could leave the loop
        // below without end.
        const int32_t salto = std::max(Rnd((ch + 3) * z), 1);
        // A carriage return breaks the line and a line feed is skipped, so the pair makes one
        // break.
        if (c == '\r') {
            y += salto;
            x = inicioX;
            continue;
        }
        if (c == '\n')
            continue;
        const int32_t w = Rnd(cw * z), h = Rnd(ch * z);
        const int32_t paso = std::max(Rnd((cw + 2) * z), 1);
        for (;;) {
            if (y > finY)
                return;
            if (!(x > recorte.Left && x + w < recorte.Right && y > recorte.Top &&
                  y + h < recorte.Bottom))
                break;  // dropped, the position kept
            // The region is in model units, so the letter's top left and bottom right are divided
            // by the zoom first. Both have to lie inside, which makes the text follow an ellipse
            // or rounded corners.
            if (region->contains(Rnd(x / z), Rnd(y / z)) &&
                region->contains(Rnd((x + w) / z), Rnd((y + h) / z))) {
                DibujarTextoRotado(Canvas, x, y, letra, Zoom, Borrando, 0);
                x += w;
                break;
            }
            // No room here: the same letter is tried further right, then from the start of the
            // next line. As y grows with each wrap, the test against finY ends the search.
            x += paso;
            if (x > finX) {
                x = inicioX;
                y += salto;
            }
        }
    }
}

void TSector::Pintar(TLienzo& Canvas, float Zoom, bool, bool Borrando)
{
    // The name is laid on the background whatever colour the last thing drawn left.
    Canvas.Brush = {ColorFondo, TEstiloPincel::bsClear};
    Canvas.Pen = {Borrando ? ColorFondo : Color(), AnchoPluma, TipoPluma, TModoPluma::pmCopy};
    DibujarNombreSector(Canvas, Zoom, Borrando);
    const TRectangulo r = VariablesGraficas().Rct;
    const TRectangulo d = Escalar(r, Zoom);
    switch (FormaSector) {
    case TDrawingTool::dtRectangle:
        Canvas.Rectangle(d);
        break;
    case TDrawingTool::dtEllipse:
        Canvas.Ellipse(d.Left, d.Top, d.Right, d.Bottom);
        break;
    case TDrawingTool::dtRoundRect:
        Canvas.RoundRect(d.Left, d.Top, d.Right, d.Bottom,
                         Rnd(double(Zoom) * (std::abs(r.Left - r.Right) / 2)),
                         Rnd(double(Zoom) * (std::abs(r.Top - r.Bottom) / 2)));
        break;
    default:
        break;
    }
    if (MostrarDescripcion && FormaSector != TDrawingTool::dtNinguno)
        DibujarDescripcion(Canvas, Zoom, Borrando);
    if (Borrando)
        Canvas.Brush = {ColorFondo, TEstiloPincel::bsSolid};
    // Drawn a second time so that the name lies over the outline and the description.
    DibujarNombreSector(Canvas, Zoom, Borrando);
    if (!Selected() || Canvas.SinSeleccion)
        return;
    Canvas.Pen.Ancho = 1;
    Canvas.Pen.Estilo = TEstiloPluma::psSolid;
    Canvas.Brush = {Borrando ? ColorFondo : clBlack, TEstiloPincel::bsSolid};
    if (Borrando)
        Canvas.Pen.Color = ColorFondo;
    // The same 11-unit triangle that EnCuadroDeSeleccion tests, so the two have to change
    // together. The other three corners get small squares.
    Canvas.Polygon({{Escalar(r.Right - 11, Zoom), Escalar(r.Bottom, Zoom)},
                    {Escalar(r.Right, Zoom), Escalar(r.Bottom - 11, Zoom)},
                    {Escalar(r.Right, Zoom), Escalar(r.Bottom, Zoom)}});
    for (const TPunto p : {TPunto{r.Left, r.Top}, TPunto{r.Right, r.Top}, TPunto{r.Left, r.Bottom}})
        Canvas.Rectangle(Escalar(p.X - 2, Zoom), Escalar(p.Y - 2, Zoom), Escalar(p.X + 2, Zoom),
                         Escalar(p.Y + 2, Zoom));
}

bool TSector::Guardar(TDatosEnMemoria& S)
{
    const bool resultado = TElemento::Guardar(S);
    // Without project data in the stream the base part is the whole record, and Cargar stops at
    // the same point.
    if (!resultado || !LlevaDatosProyecto(S))
        return resultado;
    GuardarPropiedadesGraficas(VariablesGraficas(), S);
    const uint8_t pluma = uint8_t(TipoPluma);
    S.EscribirPuntero(&pluma, 1);
    S.EscribirEntero(AnchoPluma);
    const uint8_t forma = uint8_t(FormaSector);
    S.EscribirPuntero(&forma, 1);
    for (int32_t v : {RectDescripcion.Left, RectDescripcion.Top, RectDescripcion.Right,
                      RectDescripcion.Bottom})
        S.EscribirEntero(v);
    const uint8_t cambio = SeCambioAreaDescripcion;
    S.EscribirPuntero(&cambio, 1);
    S.Escribir_Blancos(32);
    return true;
}

bool TSector::Cargar(TDatosEnMemoria& S)
{
    if (!TElemento::Cargar(S))
        return false;
    if (!LlevaDatosProyecto(S))
        return true;
    // The 55 bytes are pen 1, width 4, shape 1, area 16, flag 1 and blanks 32, as Guardar writes
    // them. Checking the total here is what lets the reads below ignore their results.
    if (S.BytesRestantes() < 45 + 55 || !CargarPropiedadesGraficas(GetVariablesGraficas(), S))
        return false;
    uint8_t pluma = 0, forma = 0, cambio = 0;
    (void)S.LeerPuntero(&pluma, 1);
    AnchoPluma = std::clamp(S.LeerEntero(), 0, 100);
    (void)S.LeerPuntero(&forma, 1);
    TRectangulo area;
    for (int32_t* v : {&area.Left, &area.Top, &area.Right, &area.Bottom})
        // It may follow corners widened past the limit of a stored corner.
        *v = std::clamp(S.LeerEntero(), -2 * kLimiteCoordenada, 2 * kLimiteCoordenada);
    (void)S.LeerPuntero(&cambio, 1);
    S.Leer_Blancos(32);
    TipoPluma = pluma <= uint8_t(TEstiloPluma::psInsideFrame) ? TEstiloPluma(pluma)
                                                              : TEstiloPluma::psSolid;
    // An unknown shape becomes dtNinguno: the sector still loads, but has no outline and is not
    // found by EnSector.
    FormaSector = forma <= uint8_t(TDrawingTool::dtRoundRect) ? TDrawingTool(forma)
                                                               : TDrawingTool::dtNinguno;
    RectDescripcion = area;
    SeCambioAreaDescripcion = cambio != 0;
    // An all-zero area counts as none stored: the flag is dropped and the area follows Rct again.
    if (area == TRectangulo{}) {
        SeCambioAreaDescripcion = false;
        RestablecerAreaDescripcion();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// TListaSector

TSector* TListaSector::Sector(int Index) const
{
    return dynamic_cast<TSector*>(Get(Index));
}

std::unique_ptr<TObjeto> TListaSector::CargarElemento(int32_t, TDatosEnMemoria& S)
{
    auto sector = std::make_unique<TSector>(0, 0, "", TPropiedadesSector{});
    if (!sector->Cargar(S))
        throw TErrorFis(kErrorLeyendoArchivo);
    return sector;
}

TSector* TListaSector::EnSector(int32_t X, int32_t Y) const
{
    // The earliest sector wins where several overlap. The region decides and not the box, so a
    // click in the empty corner of an ellipse's box does not find that sector.
    for (int i = 0; i < Count(); ++i)
        if (TSector* s = Sector(i))
            if (const std::optional<TRegion> region = s->ObtenerRegion();
                region && region->contains(X, Y))
                return s;
    return nullptr;
}
