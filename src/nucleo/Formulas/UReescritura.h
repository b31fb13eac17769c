#pragma once

// The splitting and joining of equation texts shared by the evaluator's rewriting, the
// substitution of feeders and the compiled evaluation path, so that all three read a text the
// same way.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Reescritura {

/// Appends Token, with a blank where two word runs would otherwise merge.
void Agregar(std::string& Salida, std::string_view Token);

/// The tokens of SepararTokens as views into Texto (runs of non-delimiters, and every delimiter
/// but the blank on its own).
std::vector<std::string_view> Tokens(std::string_view Texto);

/// The ")" that closes the "(" at Tokens[Abre]; npos when the text ends first.
size_t Cierre(const std::vector<std::string_view>& Tokens, size_t Abre);

/// The tokens from Desde up to Hasta (excluded) split at the commas outside parentheses; none
/// for an empty range, a last empty one after a trailing comma.
std::vector<std::string> Argumentos(const std::vector<std::string_view>& Tokens, size_t Desde,
                                    size_t Hasta);

/// What ReescribirLlamadas did.
enum class TLlamadas { Reescritas, SinCierre, Fallida };

/// Replaces each call of Nombre (the name followed by "(") in Texto by the text Reemplazo gives
/// for its arguments; the bare name is left to the compiler. Texto changes only when every call
/// was replaced: SinCierre for a call never closed, Fallida when Reemplazo answers false.
TLlamadas ReescribirLlamadas(std::string& Texto, const std::string& Nombre,
                             const std::function<bool(std::vector<std::string>& Argumentos,
                                                      std::string& Reemplazo)>& Reemplazo);

/// A run "IF" of any case standing alone: a call that was not rewritten.
bool TieneIF(const std::string& Texto);

/// Letters a-z, A-Z and digits: the characters that make two adjacent runs one name.
bool UneNombres(char c);

/// The tokens joined again; false when two adjacent runs would merge into one name.
bool UnirTokens(const std::vector<std::string>& Tokens, std::string& Texto);

} // namespace Reescritura
