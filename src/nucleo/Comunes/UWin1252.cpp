/*
 * Converts text between Windows-1252 and UTF-8, and file paths to and from Windows-1252 text. Both
 * text conversions go through code points, with Win1252ACodigo and CodigoAWin1252 as the two
 * directions of one table. RutaATexto writes what the code page cannot hold as %XX bytes, and
 * TextoARuta undoes this by asking the file system which reading exists.
 */
#include "Comunes/UWin1252.h"

#include <array>

// 0x80..0x9F; the rest of the code page equals Latin-1.
static constexpr std::array<char32_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The five bytes the code page leaves undefined, such as 0x81, map to the code of the same number,
// so every byte survives the way there and back.
char32_t Win1252ACodigo(unsigned char Byte)
{
    if (Byte >= 0x80 && Byte <= 0x9F)
        return kAltos[Byte - 0x80];
    return Byte;
}

unsigned char CodigoAWin1252(char32_t Codigo)
{
    if (Codigo < 0x80 || (Codigo >= 0xA0 && Codigo <= 0xFF))
        return static_cast<unsigned char>(Codigo);
    // Codes 0x80 to 0x9F are searched too: U+0081 is in the table, but U+0080 is not and gives
    // "?".
    for (size_t i = 0; i < kAltos.size(); ++i)
        if (kAltos[i] == Codigo)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

std::string Utf8AWin1252(std::string_view Utf8)
{
    std::string r;
    r.reserve(Utf8.size());
    size_t i = 0;
    while (i < Utf8.size()) {
        const auto b = static_cast<unsigned char>(Utf8[i]);
        int largo = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (largo == 0 || i + largo > Utf8.size()) {
            r.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 82 AC
        // gives 2, then 0x82, then 0x20AC, which is byte 0x80.
        char32_t c = largo == 1 ? b : b & (0x7F >> largo);
        bool valido = true;
        for (int k = 1; k < largo; ++k) {
            const auto s = static_cast<unsigned char>(Utf8[i + k]);
            if ((s & 0xC0) != 0x80) {
                valido = false;
                break;
            }
            c = (c << 6) | (s & 0x3F);
        }
        if (!valido) {
            // Only the lead byte is dropped, so the byte that broke the sequence is read again: C3
            // 41 gives "?A".
            r.push_back('?');
            ++i;
            continue;
        }
        r.push_back(static_cast<char>(CodigoAWin1252(c)));
        i += largo;
    }
    return r;
}

std::string Win1252AUtf8(std::string_view Texto)
{
    std::string r;
    r.reserve(Texto.size() + Texto.size() / 4);
    for (const char ch : Texto) {
        const char32_t c = Win1252ACodigo(static_cast<unsigned char>(ch));
        if (c < 0x80) {
            r.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            r.push_back(static_cast<char>(0xC0 | (c >> 6)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // Three bytes are enough, as the highest code in the table is 0x2122.
            r.push_back(static_cast<char>(0xE0 | (c >> 12)));
            r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return r;
}

static constexpr char kHex[] = "0123456789ABCDEF";

std::string RutaATexto(std::string_view Utf8)
{
    std::string r;
    size_t i = 0;
    while (i < Utf8.size()) {
        const auto b = static_cast<unsigned char>(Utf8[i]);
        const size_t largo =
            b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        const std::string_view pieza = Utf8.substr(i, largo);
        const std::string w = Utf8AWin1252(pieza);
        // A "?" counts as a failed conversion unless the path itself has one there. U+03A9, bytes
        // CE A9, becomes "%CE%A9"; a broken sequence is escaped byte by byte as well.
        if (w.size() == 1 && (w[0] != '?' || pieza == "?")) {
            r += w;
        } else {
            for (const char c : pieza) {
                const auto u = static_cast<unsigned char>(c);
                r += '%';
                r += kHex[u >> 4];
                r += kHex[u & 0xF];
            }
        }
        i += pieza.size();
    }
    return r;
}

static int ValorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::filesystem::path TextoARuta(std::string_view Texto)
{
    const std::filesystem::path literal(Win1252AUtf8(Texto));
    std::error_code error;
    // The literal name is tried first, because RutaATexto leaves a real "%" unescaped. The
    // error_code overload reports a failed lookup as false instead of throwing.
    if (Texto.find('%') == std::string_view::npos || std::filesystem::exists(literal, error))
        return literal;
    std::string bytes;
    for (size_t i = 0; i < Texto.size(); ++i) {
        // A "%" without two hex digits after it stands for itself.
        if (Texto[i] == '%' && i + 2 < Texto.size() && ValorHex(Texto[i + 1]) >= 0 &&
            ValorHex(Texto[i + 2]) >= 0) {
            bytes += static_cast<char>(ValorHex(Texto[i + 1]) * 16 + ValorHex(Texto[i + 2]));
            i += 2;
            continue;
        }
        bytes += Win1252AUtf8(Texto.substr(i, 1));
    }
    const std::filesystem::path leida(bytes);
    // When neither reading exists, the answer is the name as written.
    return std::filesystem::exists(leida, error) ? leida : literal;
}
