#pragma once

#include "Editor/ULienzo.h"

#include <string>
#include <vector>

/// One primitive drawn on a recording canvas: its text, as "Rectangle(10,10,49,25)", and the
/// state it was drawn with.
struct TPrimitiva {
    std::string Texto;
    TPluma Pen;
    TPincel Brush;
    TFuente Font;
    TModoCopia CopyMode = TModoCopia::cmSrcCopy;
    /// Where its coordinates land on the device.
    TTransformacion Transformacion;
    /// The clip on the device; the whole device when Recortado is false.
    bool Recortado = false;
    TRectangulo Recorte;
};

/// A canvas for tests and for the headless default: it lists what is drawn and measures text
/// with fixed metrics (every character AnchoCaracter wide, every text AltoTexto high, at any
/// font). Its device is Ancho x Alto (the clip rectangle without another). Made ConImagen (as
/// its pictures are), it also keeps a picture, filled by FillRect, Rectangle and text cells
/// (brush colour) with one pixel of the font colour at the top-left of each character: enough
/// to see where and which way round a text landed. A transformation is kept with every
/// primitive (the texts stay in the coordinates given); the picture and the clip are the
/// device's.
class TLienzoGrabador : public TLienzoImagen {
public:
    explicit TLienzoGrabador(int32_t AAncho = 2000, int32_t AAlto = 2000, bool ConImagen = false);

    int32_t AnchoCaracter = 6;
    int32_t AltoTexto = 13;
    int32_t PixelesPorPulgada = 96;

    const std::vector<TPrimitiva>& Primitivas() const { return FPrimitivas; }
    /// The texts of the primitives in order.
    std::vector<std::string> Textos() const;
    void Limpiar() { FPrimitivas.clear(); }

    void Rectangle(int32_t L, int32_t T, int32_t R, int32_t B) override;
    using TLienzo::Rectangle;
    void FillRect(const TRectangulo& R) override;
    void Ellipse(int32_t L, int32_t T, int32_t R, int32_t B) override;
    void RoundRect(int32_t L, int32_t T, int32_t R, int32_t B, int32_t AnchoEsquina,
                   int32_t AltoEsquina) override;
    void Arc(int32_t L, int32_t T, int32_t R, int32_t B, int32_t X3, int32_t Y3, int32_t X4,
             int32_t Y4) override;
    void Pie(int32_t L, int32_t T, int32_t R, int32_t B, int32_t X3, int32_t Y3, int32_t X4,
             int32_t Y4) override;
    void Polygon(const std::vector<TPunto>& Puntos) override;
    void Polyline(const std::vector<TPunto>& Puntos) override;
    void PolyBezier(const std::vector<TPunto>& Puntos) override;
    void TextOut(int32_t X, int32_t Y, const std::string& Texto) override;
    int32_t TextWidth(const std::string& Texto) override;
    int32_t TextHeight(const std::string& Texto) override;
    void StretchDraw(const TRectangulo& R, const TImagen& Imagen) override;
    TRectangulo ClipRect() const override;
    void EstablecerRecorte(const TRectangulo& R) override;
    void QuitarRecorte() override;
    void EstablecerTransformacion(const TTransformacion& T) override;
    int32_t PixelesPorPulgadaX() const override { return PixelesPorPulgada; }
    int32_t PixelesPorPulgadaY() const override { return PixelesPorPulgada; }
    /// A recording canvas with the same metrics.
    std::unique_ptr<TLienzoImagen> CrearLienzoImagen(int32_t AAncho, int32_t AAlto) override;

    void Redimensionar(int32_t AAncho, int32_t AAlto) override;
    int32_t Ancho() const override { return FAncho; }
    int32_t Alto() const override { return FAlto; }
    TImagen Imagen() const override { return FImagen; }

protected:
    void Linea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;

private:
    void Grabar(std::string Texto);
    void Llenar(const TRectangulo& R, uint32_t Pixel);

    std::vector<TPrimitiva> FPrimitivas;
    int32_t FAncho;
    int32_t FAlto;
    bool FConImagen;
    TImagen FImagen;
    bool FHayRecorte = false;
    TRectangulo FRecorte;
};

/// A stored colour as 0xAARRGGBB, system colours as a light desktop shows them (the window
/// white, its text black).
uint32_t ArgbDeColor(TColor Color);
