/*
 * Writes drawing calls down as text and, when FConImagen is set, paints a rough picture of some of
 * them. Drawing methods pass through Grabar, which copies the pen, brush, font, copy mode,
 * transformation and clip in force, so later changes to the canvas do not alter what was recorded.
 * Filled rectangles and text go on to Llenar, the one place that sets pixels, with colours from
 * ArgbDeColor. State must therefore be set before the primitive it applies to.
 */
#include "Editor/ULienzoGrabador.h"

#include <algorithm>
#include <sstream>

namespace {

// Commas go between values, with none at the end: {10, 20} gives "10,20".
std::string Lista(std::initializer_list<int32_t> Valores)
{
    std::string texto;
    for (int32_t v : Valores) {
        if (!texto.empty())
            texto += ',';
        texto += std::to_string(v);
    }
    return texto;
}

// A comma joins the coordinates and a blank the points: (1, 2) and (3, 4) give "1,2 3,4".
std::string Puntos(const std::vector<TPunto>& Puntos)
{
    std::string texto;
    for (const TPunto& p : Puntos) {
        if (!texto.empty())
            texto += ' ';
        texto += std::to_string(p.X) + ',' + std::to_string(p.Y);
    }
    return texto;
}

}  // namespace

uint32_t ArgbDeColor(TColor Color)
{
    if (EsColorSistema(Color)) {
        // The low byte is the system colour's index; an index not listed comes out black.
        switch (Color & 0xFF) {
        case 5:   // window
        case 14:  // highlighted text
        case 20:  // button highlight
        case 24:  // tooltip background
            return 0xFFFFFFFF;
        case 13:  // highlight
            return 0xFF3399FF;
        case 15:  // button face
            return 0xFFF0F0F0;
        case 16:  // button shadow
        case 17:  // grey text
            return 0xFFA0A0A0;
        default:  // texts, frames
            return 0xFF000000;
        }
    }
    // A plain colour has red in its low byte, so red and blue change places: 0x0000FF becomes
    // 0xFFFF0000.
    const uint32_t r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

TLienzoGrabador::TLienzoGrabador(int32_t AAncho, int32_t AAlto, bool ConImagen)
    : FAncho(std::max(AAncho, 0)), FAlto(std::max(AAlto, 0)), FConImagen(ConImagen)
{
    if (FConImagen)
        FImagen = TImagen(FAncho, FAlto);
}

std::vector<std::string> TLienzoGrabador::Textos() const
{
    std::vector<std::string> textos;
    textos.reserve(FPrimitivas.size());
    for (const TPrimitiva& p : FPrimitivas)
        textos.push_back(p.Texto);
    return textos;
}

void TLienzoGrabador::Grabar(std::string Texto)
{
    // The values follow the order of TPrimitiva's fields, so a field inserted there needs its
    // value at the same place here.
    FPrimitivas.push_back(
        {std::move(Texto), Pen, Brush, Font, CopyMode, Transformacion(), FHayRecorte, FRecorte});
}

void TLienzoGrabador::Llenar(const TRectangulo& R, uint32_t Pixel)
{
    if (!FConImagen)
        return;
    // R is transformed first because FRecorte and the picture's bounds are already device pixels.
    // If nothing is left after both cuts, l >= r or t >= b and the loops do not run.
    TRectangulo d = Transformar(Transformacion(), R);
    if (FHayRecorte)
        d = {std::max(d.Left, FRecorte.Left), std::max(d.Top, FRecorte.Top),
             std::min(d.Right, FRecorte.Right), std::min(d.Bottom, FRecorte.Bottom)};
    const int32_t l = std::max(d.Left, 0), t = std::max(d.Top, 0);
    const int32_t r = std::min(d.Right, FImagen.Ancho), b = std::min(d.Bottom, FImagen.Alto);
    for (int32_t y = t; y < b; ++y)
        for (int32_t x = l; x < r; ++x)
            FImagen.PonerPixel(x, y, Pixel);
}

void TLienzoGrabador::Linea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    Grabar("Line(" + Lista({X1, Y1, X2, Y2}) + ")");
}

void TLienzoGrabador::Rectangle(int32_t L, int32_t T, int32_t R, int32_t B)
{
    Grabar("Rectangle(" + Lista({L, T, R, B}) + ")");
    // The picture gets the brush colour over the whole rectangle; the pen leaves no pixels in it.
    if (Brush.Estilo != TEstiloPincel::bsClear)
        Llenar({L, T, R, B}, ArgbDeColor(Brush.Color));
}

void TLienzoGrabador::FillRect(const TRectangulo& R)
{
    Grabar("FillRect(" + Lista({R.Left, R.Top, R.Right, R.Bottom}) + ")");
    if (Brush.Estilo != TEstiloPincel::bsClear)
        Llenar(R, ArgbDeColor(Brush.Color));
}

// Recorded as text alone: even with a solid brush the picture shows nothing of it.
void TLienzoGrabador::Ellipse(int32_t L, int32_t T, int32_t R, int32_t B)
{
    Grabar("Ellipse(" + Lista({L, T, R, B}) + ")");
}

void TLienzoGrabador::RoundRect(int32_t L, int32_t T, int32_t R, int32_t B, int32_t AnchoEsquina,
                                int32_t AltoEsquina)
{
    Grabar("RoundRect(" + Lista({L, T, R, B, AnchoEsquina, AltoEsquina}) + ")");
}

void TLienzoGrabador::Arc(int32_t L, int32_t T, int32_t R, int32_t B, int32_t X3, int32_t Y3,
                          int32_t X4, int32_t Y4)
{
    Grabar("Arc(" + Lista({L, T, R, B, X3, Y3, X4, Y4}) + ")");
}

void TLienzoGrabador::Pie(int32_t L, int32_t T, int32_t R, int32_t B, int32_t X3, int32_t Y3,
                          int32_t X4, int32_t Y4)
{
    Grabar("Pie(" + Lista({L, T, R, B, X3, Y3, X4, Y4}) + ")");
}

void TLienzoGrabador::Polygon(const std::vector<TPunto>& P)
{
    Grabar("Polygon(" + Puntos(P) + ")");
}

void TLienzoGrabador::Polyline(const std::vector<TPunto>& P)
{
    Grabar("Polyline(" + Puntos(P) + ")");
}

void TLienzoGrabador::PolyBezier(const std::vector<TPunto>& P)
{
    Grabar("PolyBezier(" + Puntos(P) + ")");
}

void TLienzoGrabador::TextOut(int32_t X, int32_t Y, const std::string& Texto)
{
    Grabar("TextOut(" + Lista({X, Y}) + ",\"" + Texto + "\")");
    if (!FConImagen)
        return;
    // The cell is filled before the character marks, or it would cover them.
    if (Brush.Estilo != TEstiloPincel::bsClear)
        Llenar({X, Y, X + TextWidth(Texto), Y + TextHeight(Texto)}, ArgbDeColor(Brush.Color));
    for (size_t i = 0; i < Texto.size(); ++i) {
        // With X = 10 and AnchoCaracter = 6 the marks start at x = 10, 16, 22.
        const int32_t x = X + int32_t(i) * AnchoCaracter;
        Llenar({x, Y, x + 1, Y + 1}, ArgbDeColor(Font.Color));
    }
}

int32_t TLienzoGrabador::TextWidth(const std::string& Texto)
{
    // Bytes are counted, so a character stored in two bytes measures 12 with the default width.
    return int32_t(Texto.size()) * AnchoCaracter;
}

int32_t TLienzoGrabador::TextHeight(const std::string&)
{
    return AltoTexto;
}

void TLienzoGrabador::StretchDraw(const TRectangulo& R, const TImagen& Imagen)
{
    Grabar("StretchDraw(" + Lista({R.Left, R.Top, R.Right, R.Bottom}) + "," +
           Lista({Imagen.Ancho, Imagen.Alto}) + ")");
}

TRectangulo TLienzoGrabador::ClipRect() const
{
    // The clip is held in device pixels, but callers draw in their own coordinates, so the answer
    // goes back through the transformation.
    const TRectangulo dispositivo = FHayRecorte ? FRecorte : TRectangulo{0, 0, FAncho, FAlto};
    return Transformado() ? DestransformarFuera(Transformacion(), dispositivo) : dispositivo;
}

void TLienzoGrabador::EstablecerRecorte(const TRectangulo& R)
{
    FHayRecorte = true;
    // Converted on arrival: a transformation set later does not move this clip.
    FRecorte = Transformar(Transformacion(), R);
}

void TLienzoGrabador::EstablecerTransformacion(const TTransformacion& T)
{
    // The base class takes T first, so that the primitive recorded below already carries the new
    // transformation.
    TLienzoImagen::EstablecerTransformacion(T);
    std::ostringstream texto;
    // The stream writes a scale as 1.5 where std::to_string would write 1.500000.
    texto << "Transformacion(" << T.Escala << "," << T.DX << "," << T.DY << ")";
    Grabar(texto.str());
}

void TLienzoGrabador::QuitarRecorte()
{
    FHayRecorte = false;
}

std::unique_ptr<TLienzoImagen> TLienzoGrabador::CrearLienzoImagen(int32_t AAncho, int32_t AAlto)
{
    auto lienzo = std::make_unique<TLienzoGrabador>(AAncho, AAlto, true);
    // The constructor takes no metrics; without these copies the new canvas would measure with the
    // defaults.
    lienzo->AnchoCaracter = AnchoCaracter;
    lienzo->AltoTexto = AltoTexto;
    lienzo->PixelesPorPulgada = PixelesPorPulgada;
    return lienzo;
}

void TLienzoGrabador::Redimensionar(int32_t AAncho, int32_t AAlto)
{
    // A resize replaces the picture and loses its pixels, while the primitives and the clip stay.
    FAncho = std::max(AAncho, 0);
    FAlto = std::max(AAlto, 0);
    if (FConImagen)
        FImagen = TImagen(FAncho, FAlto);
}
