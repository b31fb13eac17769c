/*
 * Converts and compares small values: packed coordinates, numbers as text, names without regard to
 * case, texts in streams and random trial values. Both number readers check the grammar by hand
 * before calling from_chars, so that a form such as "inf" is refused before the converter sees it.
 * The case-blind functions share EnMayusculaAZ, and FormatoGeneral works from a single rounded
 * scientific text. The only state kept between calls is the random generator of each thread.
 */
#include "Comunes/UUtilidades.h"

#include "Comunes/UDatosMemoria.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <system_error>

namespace {

bool EsDigito(char c)
{
    return c >= '0' && c <= '9';
}

// The view points into Texto and must not outlive it. Only spaces are removed: a tab stays and
// makes the callers' digit checks fail.
std::string_view SinBlancos(const std::string& Texto)
{
    std::string_view t(Texto);
    const size_t inicio = t.find_first_not_of(' ');
    if (inicio == std::string_view::npos)
        return {};
    return t.substr(inicio, t.find_last_not_of(' ') - inicio + 1);
}

size_t SaltarDigitos(std::string_view t, size_t i)
{
    while (i < t.size() && EsDigito(t[i]))
        ++i;
    return i;
}

// The decimal exponent of the first significant digit: tells an underflow from an overflow
// when the converter refuses the magnitude.
int64_t ExponenteDecimal(std::string_view Entera, std::string_view Fraccion, int64_t Exponente)
{
    // For "123" with exponent 400 the first digit gives 400 + 2 = 402; for "0.001" with -400 the
    // second loop gives -400 - 3 = -403.
    for (size_t k = 0; k < Entera.size(); ++k)
        if (Entera[k] != '0')
            return Exponente + static_cast<int64_t>(Entera.size() - 1 - k);
    for (size_t k = 0; k < Fraccion.size(); ++k)
        if (Fraccion[k] != '0')
            return Exponente - static_cast<int64_t>(k + 1);
    return 0;
}

}  // namespace

TPunto EnteroAPunto(int32_t Valor)
{
    const auto u = static_cast<uint32_t>(Valor);
    // The unsigned shift brings in zeros and the casts to int16_t restore the signs: 0xFFFE0005
    // gives X = 5 and Y = -2.
    return {static_cast<int16_t>(u & 0xFFFF), static_cast<int16_t>(u >> 16)};
}

TRectangulo DesempacarRect(int32_t Superior, int32_t Inferior)
{
    const TPunto a = EnteroAPunto(Superior);
    const TPunto b = EnteroAPunto(Inferior);
    return {a.X, a.Y, b.X, b.Y};
}

int64_t MinimoInt64(int64_t A, int64_t B)
{
    return A < B ? A : B;
}

// A comparison with NaN is false, so (NaN, 1) gives 1 but (1, NaN) gives NaN: the order of the
// arguments matters.
float MinimoReal(float A, float B)
{
    return A < B ? A : B;
}

int32_t MaximoEntero(int32_t A, int32_t B)
{
    return A > B ? A : B;
}

double MaximoExtended(double A, double B)
{
    return A > B ? A : B;
}

std::string ReemplazarTexto(const std::string& Texto, const std::string& Patron,
                            const std::string& Reemplazo)
{
    if (Patron.empty() || Patron.size() > Texto.size())
        return Texto;
    std::string texto = Texto;
    std::string patron = Patron;
    // Capitalizing keeps the length byte for byte, so positions found in the copy hold in Texto,
    // from which the parts between matches are taken with their case.
    std::transform(texto.begin(), texto.end(), texto.begin(), EnMayusculaAZ);
    std::transform(patron.begin(), patron.end(), patron.begin(), EnMayusculaAZ);
    std::string r;
    r.reserve(Texto.size());
    size_t desde = 0;
    for (size_t en = texto.find(patron); en != std::string::npos; en = texto.find(patron, desde)) {
        r.append(Texto, desde, en - desde);
        r += Reemplazo;
        desde = en + patron.size();
    }
    r.append(Texto, desde, std::string::npos);
    return r;
}

bool EsNumeroReal(const std::string& Texto, double& Valor)
{
    Valor = 0;
    const std::string_view t = SinBlancos(Texto);
    size_t i = 0;
    const bool negativo = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '+' || t[0] == '-'))
        ++i;
    const size_t inicio = i;  // from_chars takes no sign of its own
    i = SaltarDigitos(t, i);
    const std::string_view entera = t.substr(inicio, i - inicio);
    std::string_view fraccion;
    if (i < t.size() && t[i] == '.') {
        const size_t desde = ++i;
        i = SaltarDigitos(t, i);
        fraccion = t.substr(desde, i - desde);
    }
    if (entera.empty() && fraccion.empty())
        return false;
    int64_t exponente = 0;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        const bool exponenteNegativo = i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        const size_t desde = i;
        for (; i < t.size() && EsDigito(t[i]); ++i)  // saturates: far beyond any double
            exponente = std::min<int64_t>(exponente * 10 + (t[i] - '0'), 1'000'000'000);
        if (i == desde)
            return false;
        if (exponenteNegativo)
            exponente = -exponente;
    }
    if (i != t.size())
        return false;

    double v = 0;
    const auto r =
        std::from_chars(t.data() + inicio, t.data() + t.size(), v, std::chars_format::general);
    if (r.ptr != t.data() + t.size())
        return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Out of range covers both ends and leaves v unset: "1E400" has exponent 400 and is
        // refused, "1E-400" has -400 and becomes zero.
        if (ExponenteDecimal(entera, fraccion, exponente) >= 0)
            return false;  // too large for a double
        v = 0.0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    Valor = negativo ? -v : v;
    return true;
}

bool EsNumeroEntero(const std::string& Texto, int32_t& Valor)
{
    Valor = 0;
    const std::string_view t = SinBlancos(Texto);
    size_t inicio = 0;
    if (!t.empty() && t[0] == '+')
        inicio = 1;  // from_chars takes a minus but no plus
    // The first place that must hold a digit. "+-5" fails here, although from_chars, started after
    // the plus, would accept "-5". A minus is left to from_chars, so that -2147483648 fits.
    const size_t digitos = t.empty() || t[0] == '-' ? 1 : inicio;
    if (digitos >= t.size() || SaltarDigitos(t, digitos) != t.size())
        return false;
    int32_t v = 0;
    const auto r = std::from_chars(t.data() + inicio, t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return false;
    Valor = v;
    return true;
}

TRectangulo NormalizarRect(const TRectangulo& R)
{
    return {std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
            std::max(R.Top, R.Bottom)};
}

void EscribirCadenaEnStream(TDatosEnMemoria& S, const std::string& Texto)
{
    S.EscribirCadena(Texto);
}

void LeerCadenaDeStream(TDatosEnMemoria& S, std::string& Texto)
{
    Texto = S.LeerCadena();
}

std::optional<std::string> LeerPCharDeStream(TDatosEnMemoria& S)
{
    const int64_t inicio = S.Position();
    uint8_t b[2];
    if (!S.LeerPuntero(b, 2))
        return std::nullopt;
    // Low byte first: 0x34, 0x12 is 0x1234. Being unsigned, the length may reach 65,535, unlike
    // the one LeerCadenaDeStream reads.
    const auto largo = static_cast<uint16_t>(b[0] | b[1] << 8);
    if (largo > S.BytesRestantes()) {
        // Gives back the two length bytes already read.
        S.SetPosition(inicio);
        return std::nullopt;
    }
    std::string texto(largo, '\0');
    (void)S.LeerPuntero(texto.data(), largo);
    // Only the text is cut here. The stream has already passed all the declared bytes, so the next
    // read starts after them.
    const size_t cero = texto.find('\0');
    if (cero != std::string::npos)
        texto.resize(cero);
    return texto;
}

std::mt19937& GeneradorAleatorio()
{
    // One generator per thread needs no lock, but reseeding it leaves the generators of other
    // threads as they were.
    thread_local std::mt19937 generador{std::random_device{}()};
    return generador;
}

void SembrarGeneradorAleatorio(uint32_t Semilla)
{
    GeneradorAleatorio().seed(Semilla);
}

int32_t ValorAleatorioPrueba()
{
    // The standard leaves the distribution's algorithm open, so one seed may give other values
    // under another standard library.
    std::uniform_int_distribution<int32_t> debajoDeMil(0, 999);
    return debajoDeMil(GeneradorAleatorio()) + 5;
}

// ReemplazarTexto, IgualesSinMayusculas and ClaveSinMayusculas all fold case here; folding
// differently in one of the last two would make equal names hash apart.
char EnMayusculaAZ(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string MayusculasAZ(std::string_view Texto)
{
    std::string r(Texto);
    for (char& c : r)
        c = EnMayusculaAZ(c);
    return r;
}

bool IgualesSinMayusculas(std::string_view A, std::string_view B)
{
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (EnMayusculaAZ(A[i]) != EnMayusculaAZ(B[i]))
            return false;
    return true;
}

uint64_t ClaveSinMayusculas(std::string_view Nombre)
{
    uint64_t h = 14695981039346656037ULL;
    for (char c : Nombre) {
        // Through unsigned char, because a signed char above 127 would spread its sign over the
        // high bits of h.
        h ^= static_cast<unsigned char>(EnMayusculaAZ(c));
        h *= 1099511628211ULL;
    }
    // Each of these three steps can be undone, so the mixing itself makes no two different hashes
    // equal.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

std::string FormatoGeneral(double Valor, int Digitos, int ExponenteMinimo, int ExponenteMaximo)
{
    if (std::isnan(Valor))
        return "NAN";
    if (std::isinf(Valor))
        return Valor < 0 ? "-INF" : "INF";
    if (Valor == 0)
        return "0";
    // 17 is also the size of digitos below.
    Digitos = std::clamp(Digitos, 1, 17);
    // Rounded once: "-d.ddd...e+xx"; the exponent is that of the rounded value.
    char cientifico[40];
    const auto fin = std::to_chars(std::begin(cientifico), std::end(cientifico), Valor,
                                   std::chars_format::scientific, Digitos - 1)
                         .ptr;
    const char* p = cientifico;
    const bool negativo = *p == '-';
    if (negativo)
        ++p;
    char digitos[17];
    int cuenta = 0;
    for (; p < fin && *p != 'e'; ++p)
        if (*p != '.' && cuenta < Digitos)
            digitos[cuenta++] = *p;
    ++p;  // the 'e'
    if (p < fin && *p == '+')
        ++p;
    int exponente = 0;
    std::from_chars(p, fin, exponente);
    while (cuenta > 1 && digitos[cuenta - 1] == '0')
        --cuenta;

    std::string salida;
    salida.reserve(48);
    if (negativo)
        salida += '-';
    // The choice uses the rounded exponent: with the limits of FormatoGeneral7, 9999999.6 has
    // become 1.000000e+07, so it prints as "1E7", not as eight plain digits.
    if (exponente >= ExponenteMinimo && exponente <= ExponenteMaximo) {
        if (exponente < 0) {
            salida += "0.";
            // 0.00012 has digits "12" and exponent -4: three zeros, then the digits.
            salida.append(static_cast<size_t>(-exponente - 1), '0');
            salida.append(digitos, static_cast<size_t>(cuenta));
        } else {
            // Places beyond the kept digits are filled with zeros: 1500 has digits "15" and
            // exponent 3. For 12.5, digits "125" and exponent 1, the point falls after two digits.
            for (int k = 0; k <= exponente; ++k)
                salida += k < cuenta ? digitos[k] : '0';
            if (cuenta > exponente + 1) {
                salida += '.';
                salida.append(digitos + exponente + 1, digitos + cuenta);
            }
        }
    } else {
        salida += digitos[0];
        if (cuenta > 1) {
            salida += '.';
            salida.append(digitos + 1, digitos + cuenta);
        }
        salida += 'E';
        char e[8];
        salida.append(e, std::to_chars(std::begin(e), std::end(e), exponente).ptr);
    }
    return salida;
}

std::string FormatoGeneral7(double Valor)
{
    return FormatoGeneral(Valor, 7, -4, 6);
}
