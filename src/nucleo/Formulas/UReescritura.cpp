/*
 * Cuts equation texts into tokens, joins them again, and replaces whole function calls by text
 * that a callback supplies. ReescribirLlamadas uses most of the rest: Tokens cuts, Cierre finds
 * the matching parenthesis, Argumentos builds the argument texts and Agregar puts the output
 * together. The tokens are views into the caller's text, so that text must stay unchanged while
 * they are in use.
 */
#include "Formulas/UReescritura.h"

#include "Formulas/FCUtils.h"
#include "Formulas/UProcesos.h"

#include <cstdint>

namespace Reescritura {

void Agregar(std::string& Salida, std::string_view Token)
{
    // The empty tests come first because back and front need at least one character.
    if (!Salida.empty() && !Token.empty() && EsCaracterPalabra(Salida.back()) &&
        EsCaracterPalabra(Token.front()))
        Salida += ' ';
    Salida += Token;
}

std::vector<std::string_view> Tokens(std::string_view Texto)
{
    std::vector<std::string_view> tokens;
    size_t inicio = 0; // of the current run
    for (size_t i = 0; i < Texto.size(); ++i) {
        if (!EsDelimitador(Texto[i]))
            continue;
        if (i > inicio)
            tokens.push_back(Texto.substr(inicio, i - inicio));
        if (Texto[i] != ' ')
            tokens.push_back(Texto.substr(i, 1));
        inicio = i + 1;
    }
    if (Texto.size() > inicio)
        tokens.push_back(Texto.substr(inicio));
    return tokens;
}

size_t Cierre(const std::vector<std::string_view>& Tokens, size_t Abre)
{
    // The "(" at Abre raises the level to 1. In F((1),2) the levels run 1, 2, 1, 0, so the last
    // ")" is the answer and not the first.
    int64_t nivel = 0;
    for (size_t k = Abre; k < Tokens.size(); ++k) {
        if (Tokens[k] == "(")
            ++nivel;
        else if (Tokens[k] == ")" && --nivel == 0)
            return k;
    }
    return std::string::npos;
}

std::vector<std::string> Argumentos(const std::vector<std::string_view>& Tokens, size_t Desde,
                                    size_t Hasta)
{
    std::vector<std::string> argumentos;
    if (Desde >= Hasta)
        return argumentos;
    std::string actual;
    int64_t nivel = 0;
    for (size_t k = Desde; k < Hasta; ++k) {
        const std::string_view t = Tokens[k];
        if (t == "(")
            ++nivel;
        else if (t == ")")
            --nivel;
        else if (t == "," && nivel == 0) {
            argumentos.push_back(std::move(actual));
            actual.clear();
            continue;
        }
        Agregar(actual, t);
    }
    // Always one more argument than there are outer commas: "1," gives "1" and an empty text.
    argumentos.push_back(std::move(actual));
    return argumentos;
}

TLlamadas ReescribirLlamadas(std::string& Texto, const std::string& Nombre,
                             const std::function<bool(std::vector<std::string>& Argumentos,
                                                      std::string& Reemplazo)>& Reemplazo)
{
    // Only a quick way out: the name may still be part of a longer one, which the comparison of
    // whole tokens below rejects.
    if (Nombre.empty() || Texto.find(Nombre) == std::string::npos)
        return TLlamadas::Reescritas;
    const std::vector<std::string_view> tokens = Tokens(Texto);
    std::string salida;
    salida.reserve(Texto.size());
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != Nombre || i + 1 == tokens.size() || tokens[i + 1] != "(") {
            Agregar(salida, tokens[i]);
            continue;
        }
        const size_t cierre = Cierre(tokens, i + 1);
        if (cierre == std::string::npos)
            return TLlamadas::SinCierre;
        // The range starts after the "(" and leaves out the closing ")".
        std::vector<std::string> argumentos = Argumentos(tokens, i + 2, cierre);
        std::string reemplazo;
        if (!Reemplazo(argumentos, reemplazo))
            return TLlamadas::Fallida;
        // The replacement is not scanned again, and a nested call reaches the callback as argument
        // text: for F(F(1)) it is called once, with "F(1)".
        Agregar(salida, reemplazo);
        i = cierre;
    }
    // The views in tokens are invalid from here on.
    Texto = std::move(salida);
    return TLlamadas::Reescritas;
}

bool TieneIF(const std::string& Texto)
{
    for (size_t i = 0; i + 1 < Texto.size(); ++i) {
        if ((Texto[i] != 'I' && Texto[i] != 'i') || (Texto[i + 1] != 'F' && Texto[i + 1] != 'f'))
            continue;
        // "IF(" and "(if)" count, "DIF(" does not.
        const bool solo = (i == 0 || EsDelimitador(Texto[i - 1])) &&
                          (i + 2 == Texto.size() || EsDelimitador(Texto[i + 2]));
        if (solo)
            return true;
    }
    return false;
}

bool UneNombres(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// On false, Texto holds the tokens joined before the clash.
bool UnirTokens(const std::vector<std::string>& Tokens, std::string& Texto)
{
    Texto.clear();
    for (size_t k = 0; k < Tokens.size(); ++k) {
        const std::string& token = Tokens[k];
        if (k > 0 && !Tokens[k - 1].empty() && UneNombres(Tokens[k - 1].back()) && !token.empty() &&
            UneNombres(token.front()))
            return false;
        Texto += token;
    }
    return true;
}

} // namespace Reescritura
