#pragma once

#include "Editor/ULienzo.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPalette>

/// How stored colours become real ones on one canvas.
struct TEsquemaColores {
    /// System colours take their colour from it.
    QPalette Paleta;
    /// On a dark palette, black drawings and text take the palette's text colour and white takes
    /// its base colour, so a diagram drawn in black on the window colour still reads. For
    /// screens; prints and exported pictures keep the stored colours.
    bool AdaptarOscuro = false;
};

/// The application's palette, adapted to a dark theme: what diagrams on screen use.
TEsquemaColores EsquemaPantalla();
/// A light palette and stored colours as they are: for printers and exported pictures.
TEsquemaColores EsquemaImpresion();

bool EsPaletaOscura(const QPalette& Paleta);
/// A stored colour (0x00BBGGRR or a system colour) as it is painted under Esquema.
QColor ColorQt(TColor Color, const TEsquemaColores& Esquema);
QImage ImagenQt(const TImagen& Imagen);
TImagen ImagenDeQt(const QImage& Imagen);

/// The canvas over a QPainter that is active on its device (borrowed: it must outlive the
/// canvas). Curves and text are antialiased; the integer conventions of TLienzo hold: a shape
/// (L, T, R, B) is stroked through the centres of pixels L..R-1, T..B-1.
class TLienzoQt : public TLienzoImagen {
public:
    TLienzoQt(QPainter& Pintor, TEsquemaColores Esquema);

    QPainter& Pintor() { return *FPintor; }
    const TEsquemaColores& Esquema() const { return FEsquema; }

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
    /// The pictures are kept, by text, font, colours, size, resolution and turn, for every
    /// canvas of the program: a diagram paints the same names at every repaint.
    void EstamparTexto(int32_t X, int32_t Y, float Zoom, const std::string& Texto, int32_t Ancho,
                       int32_t Alto, int32_t Angulo) override;
    TRectangulo ClipRect() const override;
    void EstablecerRecorte(const TRectangulo& R) override;
    void QuitarRecorte() override;
    /// The painter's world transform; under one, text is drawn straight (vector text on a
    /// printer), at the size and with the measures it has on a picture of 96 pixels per inch.
    void EstablecerTransformacion(const TTransformacion& T) override;
    int32_t PixelesPorPulgadaX() const override;
    int32_t PixelesPorPulgadaY() const override;
    std::unique_ptr<TLienzoImagen> CrearLienzoImagen(int32_t Ancho, int32_t Alto) override;

    /// A canvas over a painter has no picture of its own: resizing does nothing and the picture
    /// is the device's when the device is a QImage, else empty.
    void Redimensionar(int32_t, int32_t) override {}
    int32_t Ancho() const override;
    int32_t Alto() const override;
    TImagen Imagen() const override;

    /// The canvas's font in points at the device's resolution.
    QFont FuenteQt() const;

protected:
    /// For TLienzoImagenQt, which sets the painter once its picture exists.
    explicit TLienzoQt(TEsquemaColores Esquema);
    void PonerPintor(QPainter& Pintor);

    void Linea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;

private:
    enum class TUso { Trazo, Figura, Relleno };
    /// Pen, brush and mode for the next primitive.
    void Aplicar(TUso Uso);
    QColor Color(TColor C) const { return ColorQt(C, FEsquema); }
    /// Imagen scaled into R under CopyMode.
    void DibujarImagen(const TRectangulo& R, QImage Imagen);
    /// What is kept (Uso), the font, the device and Texto as one key of the measure and picture
    /// stores; valid until the next call on this thread.
    const std::string& ClaveTexto(char Uso, const std::string& Texto) const;
    /// Where text is measured: the device, or under a transformation a picture of 96 pixels
    /// per inch.
    const QPaintDevice* DispositivoMedida() const;
    /// The font text is written with: FuenteQt, or under a transformation the size it has at
    /// 96 pixels per inch, for the transformation to scale.
    QFont FuenteDibujo() const;
    /// A label through the transformation, as EstamparTexto's picture shows it: written
    /// straight, or ANDed on a picture made at the device's resolution.
    void EstamparDirecto(int32_t X, int32_t Y, float Zoom, const std::string& Texto, int32_t Ancho,
                         int32_t Alto, int32_t Angulo);

    QPainter* FPintor = nullptr;
    TEsquemaColores FEsquema;
    /// The start of the keys, made again when the font or the device changes.
    struct TClave {
        TFuente Fuente;
        int Dispositivo = -1;
        int X = 0, Y = 0;
        std::string Prefijo;
    };
    mutable TClave FClave;
};

/// A canvas over a picture of its own (a QImage, ARGB32), white when made or resized.
class TLienzoImagenQt : public TLienzoQt {
public:
    TLienzoImagenQt(int32_t Ancho, int32_t Alto, TEsquemaColores Esquema, int32_t PixelesPorPulgada = 96);
    ~TLienzoImagenQt() override;

    void Redimensionar(int32_t Ancho, int32_t Alto) override;
    int32_t Ancho() const override { return FImagen.width(); }
    int32_t Alto() const override { return FImagen.height(); }
    TImagen Imagen() const override;
    const QImage& ImagenQt() const { return FImagen; }

private:
    void Empezar(int32_t Ancho, int32_t Alto);

    int32_t FPixelesPorPulgada;
    QImage FImagen;
    QPainter FPintorPropio;
};
