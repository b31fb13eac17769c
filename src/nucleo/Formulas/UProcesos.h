#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A list of texts: tokens, arguments, vector elements.
using Arrayofstring = std::vector<std::string>;

/// Inside an equation text these four characters mark a failed rewriting step: evaluating
/// any text that holds them fails.
inline constexpr const char* kMarcaErrorEcuacion = "+-*/";

/// A number as equation text: general format with up to 15 significant digits, "." as the
/// decimal separator, no grouping; plain notation when the decimal exponent (after rounding
/// to 15 digits) is from -5 to 14, otherwise mantissa, "E" and the exponent ("1E20",
/// "1.5E-7"). Zero of either sign is "0". A value that is not finite gives kMarcaErrorEcuacion,
/// so that the equation it is written into fails.
std::string ExtendedACadena(double Valor);

/// Texto between "(" and ")", as a value or a branch is written into an equation text.
std::string EntreParentesis(std::string_view Texto);

/// Line feed, carriage return, blank and % & ( ) * + , - . / : ; < = > [ ] ^.
bool EsDelimitador(char c);

/// Runs of non-delimiters are tokens; every delimiter except the blank is a token of its own;
/// blanks only end a run. Joining the tokens gives the text without its blanks.
Arrayofstring SepararTokens(const std::string& Texto);

/// Splits Tokens[Inicio..Fin] (both included, clamped to the list) at the commas outside
/// parentheses; each argument is its tokens joined. A trailing comma leaves a last, empty
/// argument; an empty range gives none; a range that ends inside parentheses gives no last
/// argument.
Arrayofstring SepararArgumentos(const Arrayofstring& Tokens, int32_t Inicio, int32_t Fin);

/// One text per element of the bracketed lists: A*[1,2]+B gives A*1+B and A*2+B, and a second
/// list pairs its elements with the first's in order. A text without both "[" and "]", or whose
/// list is never closed, is its own single element. An empty element becomes "*-/" followed by
/// what comes after it, so that its equation fails; "[]" gives no element. A text that would
/// expand beyond a sane size gives the single element "*-/".
Arrayofstring ExpandirVector(const std::string& Texto);
/// The same with every element put between "(" and ")": A*[1+1,2] gives A*(1+1) and A*(2).
Arrayofstring ExpandirVectorEntreParentesis(const std::string& Texto);

/// Lista := ExpandirVector(Texto) made exactly n long: true when it had n elements, or one
/// element (then repeated n times); otherwise false with the list cut, or padded with empty
/// texts, to n. A negative n gives false and an empty list.
bool DividirVector(const std::string& Texto, int32_t n, Arrayofstring& Lista);
