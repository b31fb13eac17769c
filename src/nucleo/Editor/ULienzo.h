#pragma once

#include "Comunes/UUtilidades.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Colours, pens, brushes, fonts and pictures of the drawing canvas

/// A colour as stored: 0x00BBGGRR, or a system colour 0xFF0000nn with nn the index of the
/// system's colour (5 the window, 8 the window text, 15 the button face...). Turned into a real
/// colour only where it is painted, so system colours follow the current theme.
using TColor = uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSistema = 0xFF000000;
inline constexpr TColor clActiveCaption = clSistema | 2;
inline constexpr TColor clBtnFace = clSistema | 15;
inline constexpr TColor clWindow = clSistema | 5;
inline constexpr TColor clWindowText = clSistema | 8;
inline constexpr TColor clHighlight = clSistema | 13;
inline constexpr TColor clHighlightText = clSistema | 14;
inline constexpr TColor clBtnText = clSistema | 18;
inline constexpr TColor clGrayText = clSistema | 17;
/// Not one of the system's: the window colour a third of the way towards its text, a faint
/// tone for guides that must read on a light or a dark window alike.
inline constexpr TColor clGuia = clSistema | 0x40;

/// 0x00BBGGRR from its three parts.
constexpr TColor ColorRGB(uint8_t Rojo, uint8_t Verde, uint8_t Azul)
{
    return TColor(Rojo) | (TColor(Verde) << 8) | (TColor(Azul) << 16);
}
constexpr bool EsColorSistema(TColor Color) { return (Color & 0xFF000000u) == clSistema; }

enum class TEstiloPluma : uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};
/// How the pen meets what is already drawn: copy, always black, invert the destination, or
/// combine with it (the rubber-band modes).
enum class TModoPluma : uint8_t { pmCopy, pmBlack, pmWhite, pmNot, pmXor, pmNotXor };
enum class TEstiloPincel : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
/// How a picture meets what is already drawn: replace it, or AND with it (a white background
/// leaves the diagram as it was and only darker pixels show).
enum class TModoCopia : uint8_t { cmSrcCopy, cmSrcAnd };

struct TPluma {
    TColor Color = clBlack;
    int32_t Ancho = 1;  // device pixels; 0 draws as 1
    TEstiloPluma Estilo = TEstiloPluma::psSolid;
    TModoPluma Modo = TModoPluma::pmCopy;
    friend bool operator==(const TPluma&, const TPluma&) = default;
};

struct TPincel {
    TColor Color = clWhite;
    TEstiloPincel Estilo = TEstiloPincel::bsSolid;
    friend bool operator==(const TPincel&, const TPincel&) = default;
};

struct TFuente {
    /// Empty: the desktop's ordinary sans-serif face.
    std::string Nombre;
    int32_t Tamano = 8;  // points
    bool Negrita = false;
    bool Cursiva = false;
    bool Subrayada = false;
    /// The colour of text written with TextOut.
    TColor Color = clWindowText;
    friend bool operator==(const TFuente&, const TFuente&) = default;
};

/// A picture of our own: Ancho x Alto pixels, rows from the top, each pixel 0xAARRGGBB.
struct TImagen {
    int32_t Ancho = 0;
    int32_t Alto = 0;
    std::vector<uint32_t> Pixeles;

    TImagen() = default;
    /// A picture filled with Pixel; a negative side counts as 0.
    TImagen(int32_t AAncho, int32_t AAlto, uint32_t Pixel = 0xFFFFFFFF);
    bool Vacia() const { return Ancho <= 0 || Alto <= 0; }
    uint32_t Pixel(int32_t X, int32_t Y) const { return Pixeles[size_t(Y) * Ancho + X]; }
    void PonerPixel(int32_t X, int32_t Y, uint32_t Valor) { Pixeles[size_t(Y) * Ancho + X] = Valor; }
    friend bool operator==(const TImagen&, const TImagen&) = default;
};

// ---------------------------------------------------------------------------------------------
// Model pixels on the device

/// The nearest integer, a half going to the even neighbour (22.5 gives 22, 37.5 gives 38,
/// -2.5 gives -2). NaN gives 0; beyond the 32-bit range the nearest end of it.
int32_t Rnd(double X);
/// A model coordinate (or a sum formed in model pixels) on the device at Zoom.
inline int32_t Escalar(int32_t V, float Zoom) { return Rnd(double(V) * double(Zoom)); }
/// Each edge scaled.
TRectangulo Escalar(const TRectangulo& R, float Zoom);

// ---------------------------------------------------------------------------------------------
// The canvas

class TLienzoImagen;

/// Where the coordinates given to a canvas land on its device: (x, y) at
/// (x * Escala + DX, y * Escala + DY).
struct TTransformacion {
    double Escala = 1;
    double DX = 0;
    double DY = 0;
    friend bool operator==(const TTransformacion&, const TTransformacion&) = default;
};
/// R on the device under T, each edge rounded.
TRectangulo Transformar(const TTransformacion& T, const TRectangulo& R);
/// The smallest rectangle of given coordinates whose image under T holds the device's R.
TRectangulo DestransformarFuera(const TTransformacion& T, const TRectangulo& R);

/// What every diagram, map, print and picture export draws on. Coordinates are device pixels;
/// the callers scale model pixels by the zoom (Rnd) before calling.
///
/// Integer conventions, the same on every implementation so that sizes and hit tests agree:
/// - a shape given by (L, T, R, B) covers the pixels L..R-1 and T..B-1, its outline drawn with
///   the pen, its inside filled with the brush (nothing when the brush is bsClear);
/// - LineTo draws from the pen position to the point, leaving out the last pixel;
/// - Arc and Pie run counter-clockwise from the ray through (X3, Y3) to the ray through (X4, Y4)
///   on the ellipse of (L, T, R, B);
/// - TextOut anchors the text's cell at its top-left corner; with a solid brush the cell is
///   filled with the brush colour first, with bsClear only the letters are drawn.
///
/// The state (Pen, Brush, Font, CopyMode) is plain data read by each primitive.
class TLienzo {
public:
    virtual ~TLienzo() = default;

    TPluma Pen;
    TPincel Brush;
    TFuente Font;
    TModoCopia CopyMode = TModoCopia::cmSrcCopy;
    /// A page or a picture shows the diagram as it is: no selection handles.
    bool SinSeleccion = false;

    TPunto PenPos() const { return FPenPos; }
    void MoveTo(int32_t X, int32_t Y) { FPenPos = {X, Y}; }
    void LineTo(int32_t X, int32_t Y);

    virtual void Rectangle(int32_t L, int32_t T, int32_t R, int32_t B) = 0;
    void Rectangle(const TRectangulo& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    /// The brush alone over L..R-1, T..B-1: no outline.
    virtual void FillRect(const TRectangulo& R) = 0;
    virtual void Ellipse(int32_t L, int32_t T, int32_t R, int32_t B) = 0;
    /// A rectangle whose corners are quarters of an ellipse AnchoEsquina x AltoEsquina.
    virtual void RoundRect(int32_t L, int32_t T, int32_t R, int32_t B, int32_t AnchoEsquina,
                           int32_t AltoEsquina) = 0;
    virtual void Arc(int32_t L, int32_t T, int32_t R, int32_t B, int32_t X3, int32_t Y3, int32_t X4,
                     int32_t Y4) = 0;
    /// The arc closed by two radii and filled.
    virtual void Pie(int32_t L, int32_t T, int32_t R, int32_t B, int32_t X3, int32_t Y3, int32_t X4,
                     int32_t Y4) = 0;
    /// Closed, filled with the brush under the alternate rule.
    virtual void Polygon(const std::vector<TPunto>& Puntos) = 0;
    /// Open: the pen through the points, the last pixel left out.
    virtual void Polyline(const std::vector<TPunto>& Puntos) = 0;
    /// Cubic Bezier pieces: a start point, then three points per piece; a count other than
    /// 1 + 3n draws nothing.
    virtual void PolyBezier(const std::vector<TPunto>& Puntos) = 0;

    virtual void TextOut(int32_t X, int32_t Y, const std::string& Texto) = 0;
    virtual int32_t TextWidth(const std::string& Texto) = 0;
    virtual int32_t TextHeight(const std::string& Texto) = 0;

    /// The picture scaled into R (L..R-1, T..B-1) under CopyMode. An empty picture draws
    /// nothing.
    virtual void StretchDraw(const TRectangulo& R, const TImagen& Imagen) = 0;
    /// Texto at the canvas's font, opaque on the brush colour, on a picture Ancho x Alto made
    /// by CrearLienzoImagen, turned by Angulo (RotarImagen) and stretched by Zoom from (X, Y)
    /// under CopyMode. A canvas that paints the same labels again and again may keep the
    /// pictures.
    virtual void EstamparTexto(int32_t X, int32_t Y, float Zoom, const std::string& Texto,
                               int32_t Ancho, int32_t Alto, int32_t Angulo);

    /// The rectangle drawing is confined to (the whole device when none was set).
    virtual TRectangulo ClipRect() const = 0;
    virtual void EstablecerRecorte(const TRectangulo& R) = 0;
    virtual void QuitarRecorte() = 0;

    /// A drawing made in screen pixels put straight on a device of another size (a page):
    /// from now on every coordinate, pen width and picture goes through T; text is written
    /// and measured at the size it has on a picture of 96 pixels per inch (T.Escala times
    /// that on the device); ClipRect and EstablecerRecorte speak in the coordinates given (a
    /// clip keeps its place on the device). The identity puts the canvas back as it was.
    virtual void EstablecerTransformacion(const TTransformacion& T) { FTransformacion = T; }
    const TTransformacion& Transformacion() const { return FTransformacion; }
    bool Transformado() const { return !(FTransformacion == TTransformacion{}); }

    /// Device pixels per inch (96 on screen pictures, 300 on printers).
    virtual int32_t PixelesPorPulgadaX() const = 0;
    virtual int32_t PixelesPorPulgadaY() const = 0;

    /// An off-screen canvas of Ancho x Alto that draws the way this one does (same resolution,
    /// same rendering of system colours), for pictures made to be stretched onto this one.
    virtual std::unique_ptr<TLienzoImagen> CrearLienzoImagen(int32_t Ancho, int32_t Alto) = 0;

protected:
    /// The segment that LineTo draws (its last pixel left out); the pen position moves after.
    virtual void Linea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;

private:
    TPunto FPenPos;
    TTransformacion FTransformacion;
};

/// A canvas over a picture of its own, cleared to white when it is made or resized.
class TLienzoImagen : public TLienzo {
public:
    virtual void Redimensionar(int32_t Ancho, int32_t Alto) = 0;
    virtual int32_t Ancho() const = 0;
    virtual int32_t Alto() const = 0;
    /// What is drawn so far.
    virtual TImagen Imagen() const = 0;
};

// ---------------------------------------------------------------------------------------------
// The shared measuring canvas

/// The canvas that labels are measured on, shared by every stock-and-flow diagram: it keeps the
/// font of the last label written. Without an installed one, a recording canvas with its fixed
/// text metrics.
TLienzo& ImagenAuxiliar();
/// Installs Lienzo (not owned) or, with nullptr, the recording default.
void InstalarImagenAuxiliar(TLienzo* Lienzo);
