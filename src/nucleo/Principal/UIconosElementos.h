#pragma once

#include <cstdint>

/// The picture of an element kind in the shared icon lists. tipoElemento is the ordinal of the
/// element kind (TTipoElemento: Parametro 0 ... Informacion 11, Flecha 12, ..., FIS 20,
/// SalidaFis 21, RetardoMaterial 22, FlujoOutRM 23). With estaDefinido the index is in the
/// list of valid icons, otherwise in the list of the invalid look, where a kind without a
/// definition gets a negative index: nothing is drawn for it.
int IndiceIcono(int16_t tipoElemento, bool estaDefinido);
