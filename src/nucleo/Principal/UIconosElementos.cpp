/*
 * Turns ordinals into icon indexes by range offsets; kFIS takes the same index as ordinal 21 in
 * both lists.
 */
#include "Principal/UIconosElementos.h"

// Ordinals of TTipoElemento that the rule names.
static constexpr int16_t kFIS = 20;

int IndiceIcono(int16_t tipoElemento, bool estaDefinido)
{
    if (estaDefinido) {
        if (tipoElemento == kFIS)
            return 31;
        return tipoElemento >= 16 ? tipoElemento + 10 : tipoElemento + 4;
    }
    if (tipoElemento == kFIS)
        return 9;
    // Ordinals 9 to 11 give -3 to -1, and 12 gives 0.
    return tipoElemento >= 9 ? tipoElemento - 12 : tipoElemento;
}
