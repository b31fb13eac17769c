#pragma once

#include "Editor/ULienzo.h"

/// A canvas that draws nothing and keeps the box of what would show on white paper: every
/// outline with its pen's width, every fill and text cell that is not white, every picture. A
/// drawing painted on it once tells where it has ink, without a picture of it. Text is measured
/// on the shared measuring canvas, as the diagram's labels are. Boxes are a pixel wider than the
/// shapes, for smoothed edges.
class TLienzoCotas : public TLienzo {
public:
    /// Nothing drawn yet: an empty box (Vacia).
    bool Vacia() const { return FVacia; }
    /// The box, device pixels (L..R-1, T..B-1); all zero when nothing was drawn.
    TRectangulo Caja() const { return FVacia ? TRectangulo{} : FCaja; }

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
    void EstamparTexto(int32_t X, int32_t Y, float Zoom, const std::string& Texto, int32_t Ancho,
                       int32_t Alto, int32_t Angulo) override;
    /// No clip: everything drawn counts.
    TRectangulo ClipRect() const override;
    void EstablecerRecorte(const TRectangulo&) override {}
    void QuitarRecorte() override {}
    int32_t PixelesPorPulgadaX() const override { return 96; }
    int32_t PixelesPorPulgadaY() const override { return 96; }
    std::unique_ptr<TLienzoImagen> CrearLienzoImagen(int32_t Ancho, int32_t Alto) override;

protected:
    void Linea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;

private:
    void Sumar(int32_t L, int32_t T, int32_t R, int32_t B);
    /// The shape (L, T, R, B) as its pen and brush show it.
    void Figura(int32_t L, int32_t T, int32_t R, int32_t B, bool Relleno);
    void Trazo(const std::vector<TPunto>& Puntos);
    bool PlumaVisible() const;
    bool PincelVisible() const;

    bool FVacia = true;
    TRectangulo FCaja;
};
