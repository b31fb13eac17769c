/*
 * Holds the canvas code that does not depend on the device: rounding and scaling of coordinates,
 * the pen position, text stamped through a picture, and the shared measuring canvas. The
 * conversions end in Rnd, so they all round and saturate alike. Drawing itself is left to the
 * virtual methods of the concrete canvas.
 */
#include "Editor/ULienzo.h"

#include "Editor/ULienzoGrabador.h"
#include "Editor/UPropiedadesGraficas.h"

#include <algorithm>
#include <cmath>

// The pixel count uses the clamped members, which works because they are declared before Pixeles.
TImagen::TImagen(int32_t AAncho, int32_t AAlto, uint32_t Pixel)
    : Ancho(std::max(AAncho, 0)), Alto(std::max(AAlto, 0)),
      Pixeles(size_t(Ancho) * size_t(Alto), Pixel)
{
}

int32_t Rnd(double X)
{
    if (std::isnan(X))
        return 0;
    // The limits are tested before the cast, since converting an out-of-range double to an integer
    // is undefined.
    if (X >= 2147483647.0)
        return INT32_MAX;
    if (X <= -2147483648.0)
        return INT32_MIN;
    // The default rounding mode rounds halves to the even neighbour.
    return int32_t(std::nearbyint(X));
}

TRectangulo Escalar(const TRectangulo& R, float Zoom)
{
    return {Escalar(R.Left, Zoom), Escalar(R.Top, Zoom), Escalar(R.Right, Zoom),
            Escalar(R.Bottom, Zoom)};
}

TRectangulo Transformar(const TTransformacion& T, const TRectangulo& R)
{
    return {Rnd(R.Left * T.Escala + T.DX), Rnd(R.Top * T.Escala + T.DY),
            Rnd(R.Right * T.Escala + T.DX), Rnd(R.Bottom * T.Escala + T.DY)};
}

TRectangulo DestransformarFuera(const TTransformacion& T, const TRectangulo& R)
{
    if (T.Escala <= 0)
        return {};
    // Low edges round down and high edges up, so nothing is lost: at scale 2 without offset, 3..5
    // becomes 1..3, which covers 2..6.
    const auto abajo = [&](int32_t V, double D) { return Rnd(std::floor((V - D) / T.Escala)); };
    const auto arriba = [&](int32_t V, double D) { return Rnd(std::ceil((V - D) / T.Escala)); };
    return {abajo(R.Left, T.DX), abajo(R.Top, T.DY), arriba(R.Right, T.DX), arriba(R.Bottom, T.DY)};
}

void TLienzo::LineTo(int32_t X, int32_t Y)
{
    Linea(FPenPos.X, FPenPos.Y, X, Y);
    FPenPos = {X, Y};
}

namespace {

// Not owned: an installed canvas must outlive its use here or be replaced first.
TLienzo* gImagenAuxiliar = nullptr;

}  // namespace

TLienzo& ImagenAuxiliar()
{
    static TLienzoGrabador porDefecto(2000, 2000);
    return gImagenAuxiliar ? *gImagenAuxiliar : porDefecto;
}

void TLienzo::EstamparTexto(int32_t X, int32_t Y, float Zoom, const std::string& Texto,
                            int32_t Ancho, int32_t Alto, int32_t Angulo)
{
    auto lienzo = CrearLienzoImagen(Ancho, Alto);
    lienzo->Font = Font;
    lienzo->Brush = {Brush.Color, TEstiloPincel::bsSolid};
    lienzo->TextOut(0, 0, Texto);
    TImagen imagen = lienzo->Imagen();
    RotarImagen(imagen, Angulo);
    // The size is read after the turn, so the target follows the turned picture: 80 x 20 at Zoom
    // 1.5 fills 120 x 30.
    StretchDraw({X, Y, X + Rnd(double(imagen.Ancho) * Zoom), Y + Rnd(double(imagen.Alto) * Zoom)},
                imagen);
}

void InstalarImagenAuxiliar(TLienzo* Lienzo)
{
    gImagenAuxiliar = Lienzo;
}
