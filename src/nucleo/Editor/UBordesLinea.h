#pragma once
// Which way each end of a link or influence line faces its element's border. A press or
// release on the element's very centre gives no direction: that end then faces the other one.

#include "Editor/UPropiedadesGraficas.h"

class TElemento;
class TLinea;

/// The point El's border is aimed at: P, unless P is El's very centre; then Otro.
TPunto Apuntar(TElemento& El, TPunto P, TPunto Otro);
/// Where the line's origin was pressed, absolute.
TPunto PuntoOrigen(const TLinea& Linea);
/// The absolute points the origin's and the destination's borders face: where each end was
/// pressed or released, or the other end's centre (its free point) when that was the centre.
TPunto MiraOrigen(const TLinea& Linea);
TPunto MiraDestino(const TLinea& Linea);
