/*
 * Normalises text byte by byte, without regard to locale, and reads stored fields from memory,
 * answering false when too few bytes are left.
 */
#include "Fis/UTextoFis.h"

#include "Comunes/UDatosMemoria.h"

#include <algorithm>

std::string MayusculasFis(const std::string& Texto)
{
    std::string r = Texto;
    std::transform(r.begin(), r.end(), r.begin(), [](char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return r;
}

std::string RecortarFis(const std::string& Texto)
{
    // Without the cast, bytes above 127 would be negative where char is signed and would be
    // trimmed as blanks.
    const auto blanco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t i = 0;
    size_t f = Texto.size();
    while (i < f && blanco(Texto[i]))
        ++i;
    while (f > i && blanco(Texto[f - 1]))
        --f;
    return Texto.substr(i, f - i);
}

bool LeerCadenaCompleta(TDatosEnMemoria& S, std::string& Texto)
{
    uint8_t b[2];
    if (!S.LeerPuntero(b, 2))
        return false;
    // Low byte first: 05 00 gives 5, while FF FF gives -1, which reads as an empty text.
    const auto largo = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
    Texto.clear();
    if (largo <= 0)
        return true;
    if (S.BytesRestantes() < largo)
        return false;
    Texto.resize(static_cast<size_t>(largo));
    return S.LeerPuntero(Texto.data(), largo);
}

bool LeerExtendedCompleto(TDatosEnMemoria& S, double& Valor)
{
    // LeerExtended returns the value itself, so a shortage has to be found beforehand.
    if (S.BytesRestantes() < 10)
        return false;
    Valor = S.LeerExtended();
    return true;
}

bool LeerByte(TDatosEnMemoria& S, uint8_t& Valor)
{
    return S.LeerPuntero(&Valor, 1);
}

