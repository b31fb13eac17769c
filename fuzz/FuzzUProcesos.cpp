// Typed equation texts through every text operation, with the properties they promise.
#include "Comunes/UUtilidades.h"
#include "Formulas/UProcesos.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Traps in every build, whereas assert would vanish when NDEBUG is defined.
void Exigir(bool Condicion)
{
    if (!Condicion)
        __builtin_trap();
}

// Joins the tokens with nothing between them, so the result compares directly with the text
// stripped of spaces.
std::string Unir(const Arrayofstring& Tokens)
{
    std::string r;
    for (const std::string& t : Tokens)
        r += t;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    const std::string texto(reinterpret_cast<const char*>(Datos), Tamano);

    const Arrayofstring tokens = SepararTokens(texto);
    std::string sinBlancos;
    for (const char c : texto)
        if (c != ' ')
            sinBlancos += c;
    // Splitting may lose spaces and nothing else: the tokens of "a + b" must join to "a+b", and a
    // tab or a line break has to survive in some token.
    Exigir(Unir(tokens) == sinBlancos);

    const auto n = static_cast<int32_t>(tokens.size());
    const Arrayofstring argumentos = SepararArgumentos(tokens, 0, n - 1);
    // Empty text gives n = 0 and the range 0 to -1, which may yield one argument at most.
    Exigir(argumentos.size() <= tokens.size() + 1);
    (void)SepararArgumentos(tokens, n / 3, n + 5);

    (void)ExpandirVector(texto);
    (void)ExpandirVectorEntreParentesis(texto);
    Arrayofstring lista;
    // The first byte picks a size from 0 to 7: byte 13 gives 5, and lista must then hold 5 entries
    // whether or not the text could be divided. Empty input must not touch Datos[0].
    const int32_t dimension = Tamano ? Datos[0] % 8 : 0;
    (void)DividirVector(texto, dimension, lista);
    Exigir(lista.size() == static_cast<size_t>(dimension));

    double real = 0;
    if (EsNumeroReal(texto, real)) {
        double otra = 0;
        Exigir(EsNumeroReal(ExtendedACadena(real), otra));
    }
    int32_t entero = 0;
    (void)EsNumeroEntero(texto, entero);
    if (Tamano >= sizeof(double)) {
        double bits;
        // Copying the bytes avoids a misaligned read and lets infinities and NaN through as well.
        std::memcpy(&bits, Datos, sizeof bits);
        const std::string escrito = ExtendedACadena(bits);
        Exigir(escrito.size() <= 24);
    }
    (void)ReemplazarTexto(texto, texto.substr(0, Tamano % 4), "xy");
    return 0;
}
