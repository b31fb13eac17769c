#pragma once

// The formula language: character classes, built-in functions, parsed items, the parser and
// the two steps that turn its items into postfix form, result codes and the compiler's errors.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Comunes/UUtilidades.h"

class TFormulaLib;

// Result codes of parsing and compiling; a positive code is the 1-based position of a syntax
// error in the text after alias expansion.
constexpr int fcErrorInterno = -1;
constexpr int fcIdentificadorInvalido = -2;
constexpr int fcIdentificadorReservado = -3;
constexpr int fcEntradaReferenciada = -4;
constexpr int fcVariableDesconocida = -5;
constexpr int fcFuncionDesconocida = -6;

/// Parentheses (of groups and calls) open at once in a text; one more is a syntax error.
constexpr int kAnidamientoMaximo = 256;
/// Bytes of a text after alias expansion; a longer one is an internal error.
constexpr size_t kLongitudMaximaExpandida = size_t{1} << 20;

/// The compiler's error: a result code and its message ("Syntax error at pos 3", ...).
class EFCError : public std::runtime_error {
public:
    explicit EFCError(int Codigo);
    int Codigo() const { return FCodigo; }
    /// The 1-based position of a syntax error; 0 for the other codes.
    int Posicion() const { return FCodigo > 0 ? FCodigo : 0; }

private:
    int FCodigo;
};

/// The message of a result code.
std::string MensajeFC(int Codigo);
/// Turns a non-zero result code into EFCError.
[[noreturn]] void LanzarEFCError(int Codigo);

/// Arithmetic without a result while a formula runs. Nothing traps: every operation checks its
/// result and raises one of the three below.
class EMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
/// Square root or logarithm of a negative number, 0/0, ROUND beyond 32 bits, a NaN.
class EInvalidOp : public EMathError {
public:
    EInvalidOp();
};
/// Division by 0, logarithm or power of 0.
class EZeroDivide : public EMathError {
public:
    EZeroDivide();
};
/// A result beyond the range of double.
class EOverflow : public EMathError {
public:
    EOverflow();
};

bool EsDigito(char C);
/// "$", "_", "A".."Z", "a".."z": an identifier starts with one of these.
bool EsCaracterIdentificador(char C);
/// An identifier character or a digit: what a whole word is made of.
bool EsCaracterPalabra(char C);
/// Non-empty, an identifier character first, identifier characters or digits after it.
bool EsIdentificadorValido(std::string_view S);
/// The 0-based start of the first whole-word occurrence of Palabra in Texto at or after Desde,
/// ignoring case; npos when there is none.
size_t BuscarPalabra(std::string_view Texto, std::string_view Palabra, size_t Desde = 0);

/// The built-in functions, by index.
enum TFuncionInterna : int32_t {
    fiCHS,
    fiZERO,
    fiONE,
    fiPI,
    fiLN2,
    fiNOT,
    fiPOW,
    fiSIN,
    fiCOS,
    fiTAN,
    fiCOTAN,
    fiATAN,
    fiACOS,
    fiASIN,
    fiABS,
    fiSQRT,
    fiEXP,
    fiLN,
    fiLG,
    fiINT,
    fiFRAC,
    fiSQR,
    fiCUBE,
    fiROUND,
    fiIIF,
    fiSIGN,
    fiFACT,
    fiBINOM,
    fiCOSH,
    fiSINH,
    fiTANH,
    fiACOSH,
    fiASINH,
    fiATANH,
    fiMIN,
    fiMAX,
    fiSUM,
    fiPROD,
    kNumFuncionesInternas
};
constexpr int kAridadVariable = 255; // one or more arguments
/// Library functions are numbered from here in items.
constexpr int32_t kBaseBiblioteca = 256;

struct TDatosFuncionInterna {
    std::string_view Nombre;
    int Aridad;
};
const TDatosFuncionInterna& FuncionInterna(int Indice);
/// The index of the built-in function of that name ignoring case, or -1.
int BuscarFuncionInterna(std::string_view Nombre);
/// The value of a built-in function without arguments (ZERO, ONE, PI, LN2).
double ValorConstanteInterna(int Indice);

/// A parsed item. Elem: "c" constant, "a" argument, "f" function, "&" argument count, "u"
/// unknown function, "v" unknown variable, "o" comparison, or one of "+-*/^!(),".
struct TInternalExprItem {
    char Elem;
    int32_t ID;
    double Cnst;
    int32_t Pos; // where the item starts: 1-based in the text after alias expansion
};
using TInternalExprArray = std::vector<TInternalExprItem>;

/// Parses Texto (an empty text is the constant 0) into Items after expanding Lib's aliases.
/// With Nombres, names neither built in nor in Lib become "v" and "u" items whose names are
/// appended to Nombres; without it they are syntax errors. Answers 0 or the result code; an
/// expanded text longer than LongitudMaxima is an internal error.
int Parse(const std::string& Texto, TInternalExprArray& Items, const TFormulaLib* Lib,
          std::vector<std::string>* Nombres, size_t LongitudMaxima = kLongitudMaximaExpandida);

/// The largest n of every "%n" in Texto plus 1; 0 when there is none.
int NumeroArgumentos(std::string_view Texto);

/// Removes prefix "+", turns prefix "!" and "-" into NOT and CHS calls (a "-" before a
/// literal number is folded into it) and marks the literals 0 and 1 as ZERO and ONE.
void PrepararPostfijo(const TInternalExprArray& Items, TInternalExprArray& Salida);

/// Operator-precedence ordering of prepared items: a function item precedes its arguments and
/// its "&" follows them; parentheses and commas disappear.
void ConvertirAPostfijo(const TInternalExprArray& Items, TInternalExprArray& Salida);
