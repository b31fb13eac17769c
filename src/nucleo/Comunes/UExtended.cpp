/*
 * Converts between double and the 10-byte extended format: eight mantissa bytes, lowest first,
 * then two bytes with the sign and a 15-bit exponent. Unlike a double, the extended mantissa
 * stores its leading 1 bit, so encoding adds it and decoding strips it. Encoding finite values is
 * exact; decoding rounds to 53 bits.
 */
#include "Comunes/UExtended.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

static constexpr int kSesgoExtended = 16383;
static constexpr int kSesgoDoble = 1023;

static TBytesExtended Armar(uint64_t Mantisa, uint16_t SignoExponente)
{
    TBytesExtended b{};
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<uint8_t>(Mantisa >> (8 * i));
    b[8] = static_cast<uint8_t>(SignoExponente);
    b[9] = static_cast<uint8_t>(SignoExponente >> 8);
    return b;
}

TBytesExtended CodificarExtended(double Valor)
{
    const uint64_t bits = std::bit_cast<uint64_t>(Valor);
    const uint16_t signo = (bits >> 63) ? 0x8000 : 0;
    const int exponente = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraccion = bits & ((uint64_t{1} << 52) - 1);
    if (exponente == 0x7FF) {  // infinity or NaN: keep the payload
        // Shifting by 11 moves the 52 fraction bits just below the explicit leading bit at 63.
        const uint64_t m = (uint64_t{1} << 63) | (fraccion << 11);
        return Armar(m, signo | 0x7FFF);
    }
    if (exponente == 0) {
        if (fraccion == 0)
            return Armar(0, signo);
        // A denormal double is a normal extended: shift its leading bit to the top.
        const int ceros = std::countl_zero(fraccion);
        const uint64_t m = fraccion << ceros;
        // For the smallest denormal, fraccion = 1 and ceros = 63, so e = -1022 - 52 + 0 + 16383 =
        // 15309, which stands for 2^-1074.
        const int e = (1 - kSesgoDoble) - 52 + (63 - ceros) + kSesgoExtended;
        return Armar(m, static_cast<uint16_t>(signo | e));
    }
    // 1.0 gives m = 2^63 and exponent 1023 - 1023 + 16383 = 16383: seven zero bytes, then 80 FF 3F
    // in hexadecimal.
    const uint64_t m = (uint64_t{1} << 63) | (fraccion << 11);
    return Armar(m, static_cast<uint16_t>(signo | (exponente - kSesgoDoble + kSesgoExtended)));
}

// Shifts right by Cuanto bits rounding to nearest, ties to even.
static uint64_t DesplazarRedondeando(uint64_t Valor, int Cuanto)
{
    if (Cuanto <= 0)
        return Valor;
    // Beyond 64 bits any value is less than half a unit, so it rounds to 0.
    if (Cuanto > 64)
        return 0;
    // C++ leaves a 64-bit shift by 64 undefined, so that case is set by hand: quotient 0,
    // everything in the remainder.
    const uint64_t cociente = Cuanto == 64 ? 0 : Valor >> Cuanto;
    const uint64_t resto = Cuanto == 64 ? Valor : Valor & ((uint64_t{1} << Cuanto) - 1);
    const uint64_t mitad = uint64_t{1} << (Cuanto - 1);
    // Shifting by 1, 5 is a tie with quotient 2, which stays 2, while 7 is a tie with quotient 3
    // and becomes 4.
    if (resto > mitad || (resto == mitad && (cociente & 1)))
        return cociente + 1;
    return cociente;
}

double DecodificarExtended(const TBytesExtended& Bytes)
{
    uint64_t m = 0;
    for (int i = 0; i < 8; ++i)
        m |= uint64_t{Bytes[i]} << (8 * i);
    const uint16_t se = static_cast<uint16_t>(Bytes[8] | (Bytes[9] << 8));
    const bool negativo = (se & 0x8000) != 0;
    const int exponente = se & 0x7FFF;
    const double signo = negativo ? -1.0 : 1.0;

    if (exponente == 0x7FFF) {
        if ((m & ~(uint64_t{1} << 63)) == 0)
            return signo * std::numeric_limits<double>::infinity();
        // The quiet bit is forced on, so the fraction cannot become zero, which would read as
        // infinity, when the payload's low 11 bits are dropped.
        const uint64_t nan = 0x7FF8000000000000ull | ((m >> 11) & ((uint64_t{1} << 52) - 1)) |
                             (negativo ? (uint64_t{1} << 63) : 0);
        return std::bit_cast<double>(nan);
    }
    // Must come before the normalisation: a zero m has 64 leading zeros, and shifting by 64 is
    // undefined.
    if (m == 0)
        return negativo ? -0.0 : 0.0;

    // Value = m * 2^(e - 16383 - 63); an extended denormal uses e = 1.
    const int e = exponente == 0 ? 1 : exponente;
    const int ceros = std::countl_zero(m);
    m <<= ceros;  // leading bit at 63
    int potencia = e - kSesgoExtended - ceros;  // value = 1.f x 2^potencia

    if (potencia > kSesgoDoble)
        return signo * std::numeric_limits<double>::infinity();
    uint64_t resultado;
    if (potencia >= 1 - kSesgoDoble) {
        uint64_t significando = DesplazarRedondeando(m, 11);  // 53 bits, maybe 2^53 after carry
        // A mantissa of all ones rounds up to 2^53; halving it and raising the power keeps the
        // value, which may now be too large for a double.
        if (significando >> 53) {
            significando >>= 1;
            ++potencia;
            if (potencia > kSesgoDoble)
                return signo * std::numeric_limits<double>::infinity();
        }
        resultado = (uint64_t(potencia + kSesgoDoble) << 52) | (significando & ((uint64_t{1} << 52) - 1));
    } else {
        // Denormal double: units of 2^-1074.
        const int desplazamiento = 11 + (1 - kSesgoDoble - potencia);
        // At potencia = -1074 the shift is 63 and leaves 1, the smallest denormal. At -1075 it is
        // 64: exactly half rounds to 0, anything more to 1.
        resultado = DesplazarRedondeando(m, desplazamiento);  // may round up into the normals
    }
    // The sign goes in last because the rounding above works on the magnitude alone.
    if (negativo)
        resultado |= uint64_t{1} << 63;
    return std::bit_cast<double>(resultado);
}
