#pragma once

#include "Impresion/UImpresionDiagrama.h"

/// Pictures for printed drawings: white, at screen resolution (the diagram's labels keep their
/// size beside its icons), in the stored colours whatever the desktop's theme.
TFabricaImagen FabricaImagenImpresion();
/// The icons of the element kinds from the shared icon list, drawn on white.
TIconoElemento IconoElementoImpresion();
/// Gives Impresion both, as the stock-and-flow window prints with them.
void PrepararImpresionDiagrama(TImpresionDiagrama& Impresion);
