#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

class TDatosEnMemoria;

/// Names and keywords ignore the case of the letters a to z only: accented letters of the code
/// page keep their case, as the stored models expect.
char EnMayusculaAZ(char c);
std::string MayusculasAZ(std::string_view Texto);
bool IgualesSinMayusculas(std::string_view A, std::string_view B);
/// A hash of the name as IgualesSinMayusculas compares it (FNV-1a over a-z as capitals, mixed
/// so that its low bits spread): names it takes for equal hash alike.
uint64_t ClaveSinMayusculas(std::string_view Nombre);

/// A point in diagram coordinates.
struct TPunto {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPunto&, const TPunto&) = default;
};

/// A rectangle by its two corners.
struct TRectangulo {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRectangulo&, const TRectangulo&) = default;
};

/// The coordinate pair packed by the older formats: x in the low 16 bits, y in the high 16
/// bits, each a signed 16-bit number.
TPunto EnteroAPunto(int32_t Valor);
/// Left and top unpacked from Superior, right and bottom from Inferior, as in EnteroAPunto.
TRectangulo DesempacarRect(int32_t Superior, int32_t Inferior);

int64_t MinimoInt64(int64_t A, int64_t B);
/// The smaller; B when they are equal or unordered.
float MinimoReal(float A, float B);
int32_t MaximoEntero(int32_t A, int32_t B);
/// The larger; B when they are equal or unordered.
double MaximoExtended(double A, double B);

/// Texto with every occurrence of Patron replaced, left to right and without overlapping,
/// matching the letters a to z without regard to case, also inside longer words. An empty
/// Patron changes nothing.
std::string ReemplazarTexto(const std::string& Texto, const std::string& Patron,
                            const std::string& Reemplazo);

/// The number text of the whole program, with "." as the only decimal separator:
///   blanks* [+|-] (digits [. digits*] | . digits) [(E|e) [+|-] digits] blanks*
/// where blanks are spaces. Refused: an empty text, a missing mantissa or exponent digit
/// ("1E", "1E+", "."), commas, tabs, hex, "inf", "nan", any other character, and a magnitude
/// beyond the largest double. A magnitude below the smallest one reads as a zero of its sign.
/// On refusal Valor is 0.
bool EsNumeroReal(const std::string& Texto, double& Valor);
/// blanks* [+|-] digits blanks*, within the signed 32-bit range; else false with Valor 0.
bool EsNumeroEntero(const std::string& Texto, int32_t& Valor);

/// Valor rounded once to Digitos significant digits (1 to 17), trailing zeros dropped, "." as
/// the decimal separator. Plain digits when the decimal exponent of the rounded value lies in
/// [ExponenteMinimo, ExponenteMaximo], otherwise mantissa, "E" and the exponent without "+" or
/// leading zeros ("1E20", "1.5E-7"). Zero of either sign is "0"; a value that is not finite is
/// "NAN", "INF" or "-INF".
std::string FormatoGeneral(double Valor, int Digitos, int ExponenteMinimo, int ExponenteMaximo);
/// The short general format of the table cells: 7 digits, plain from 1E-4 to 9999999.
std::string FormatoGeneral7(double Valor);

/// The same rectangle with Left <= Right and Top <= Bottom.
TRectangulo NormalizarRect(const TRectangulo& R);

/// A 16-bit length and the bytes; a text above 32,767 bytes is cut to that length (the stream
/// reports the cut) rather than written with a wrapped length.
void EscribirCadenaEnStream(TDatosEnMemoria& S, const std::string& Texto);
/// Reads the signed 16-bit length and the bytes that are there; a length of 0 or less, or a
/// missing length, gives an empty text.
void LeerCadenaDeStream(TDatosEnMemoria& S, std::string& Texto);
/// Reads an unsigned 16-bit length and that many bytes; the text ends at the first zero byte,
/// as the older files' texts are zero-terminated. Nothing, and the position unchanged, when
/// the length or the bytes run past the end of the stream.
std::optional<std::string> LeerPCharDeStream(TDatosEnMemoria& S);

/// The substitute value of a name while equations are only tried: an integer from 5 to 1004,
/// drawn from the calling thread's generator.
int32_t ValorAleatorioPrueba();
/// The calling thread's generator, seeded from the system at its first use on that thread.
std::mt19937& GeneradorAleatorio();
/// Restarts the calling thread's generator from Semilla, so that a test or a run can repeat
/// its draws.
void SembrarGeneradorAleatorio(uint32_t Semilla);
