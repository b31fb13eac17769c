/*
 * Supplies the two callbacks a TImpresionDiagrama draws with, one making canvases in the print
 * scheme and one turning icons into pictures, and installs both. Neither lambda captures anything,
 * so they stay valid after the call that made them.
 */
#include "Impresion/UImpresionDiagramaQt.h"

#include "Editor/ULienzoQt.h"
#include "Principal/UFrameUtilidades.h"
#include "Principal/UIconosElementos.h"

#include <QImage>
#include <QPainter>

TFabricaImagen FabricaImagenImpresion()
{
    return [](int32_t Ancho, int32_t Alto) -> std::unique_ptr<TLienzoImagen> {
        auto lienzo = std::make_unique<TLienzoImagenQt>(Ancho, Alto, EsquemaImpresion());
        if (lienzo->ImagenQt().isNull()) // no memory for it
            return nullptr;
        return lienzo;
    };
}

TIconoElemento IconoElementoImpresion()
{
    return [](int16_t TipoElemento, int32_t Lado) {
        QImage imagen(Lado, Lado, QImage::Format_ARGB32);
        if (imagen.isNull())
            return TImagen();
        // A new QImage holds undefined pixels, so the white must go in before an icon with
        // transparent parts is painted.
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        const QIcon icono = FrameUtilidades().ILModelo().Icono(IndiceIcono(TipoElemento, true));
        icono.paint(&p, QRect(0, 0, Lado, Lado));
        // Painting has to be finished before the image is converted.
        p.end();
        return ImagenDeQt(imagen);
    };
}

void PrepararImpresionDiagrama(TImpresionDiagrama& Impresion)
{
    Impresion.CrearImagen = FabricaImagenImpresion();
    Impresion.IconoElemento = IconoElementoImpresion();
}
