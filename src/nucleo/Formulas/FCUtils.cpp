/*
 * Turns formula text into postfix items in three steps, and supplies the errors, character tests
 * and built-in function table that they use. Parse expands aliases, wraps the text in parentheses
 * and scans it into infix items, checking the syntax on the way. PrepararPostfijo must run next,
 * because it replaces prefix signs by calls, and ConvertirAPostfijo takes each remaining + and -
 * as an operator between two values. Parse reports through one integer: 0 for success, a positive
 * position for a syntax error, and the named codes for other failures.
 */
#include "Formulas/FCUtils.h"

#include "Formulas/FCLib.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

EFCError::EFCError(int Codigo) : std::runtime_error(MensajeFC(Codigo)), FCodigo(Codigo) {}

std::string MensajeFC(int Codigo)
{
    if (Codigo > 0)
        return "Syntax error at pos " + std::to_string(Codigo);
    switch (Codigo) {
    case fcIdentificadorInvalido:
        return "Invalid identifier";
    case fcIdentificadorReservado:
        return "Reserved identifier";
    case fcEntradaReferenciada:
        return "This entry is referenced by others";
    case fcVariableDesconocida:
        return "Unknown variable name";
    case fcFuncionDesconocida:
        return "Unknown function name";
    default:
        return "Internal error";
    }
}

void LanzarEFCError(int Codigo)
{
    throw EFCError(Codigo);
}

EInvalidOp::EInvalidOp() : EMathError("Invalid floating point operation") {}
EZeroDivide::EZeroDivide() : EMathError("Floating point division by zero") {}
EOverflow::EOverflow() : EMathError("Floating point overflow") {}

bool EsDigito(char C)
{
    return C >= '0' && C <= '9';
}

// Plain ASCII ranges, whatever the locale: an accented letter is no part of a name.
bool EsCaracterIdentificador(char C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_' || C == '$';
}

bool EsCaracterPalabra(char C)
{
    return EsCaracterIdentificador(C) || EsDigito(C);
}

bool EsIdentificadorValido(std::string_view S)
{
    if (S.empty() || !EsCaracterIdentificador(S[0]))
        return false;
    for (const char c : S)
        if (!EsCaracterPalabra(c))
            return false;
    return true;
}

// Tests the characters on both sides of a match: "SIN" is found in "2*sin(1)" but not in "ASIN(1)"
// or "SIN2". Palabra should consist of word characters, because the skip after a rejected match
// relies on it.
size_t BuscarPalabra(std::string_view Texto, std::string_view Palabra, size_t Desde)
{
    if (Palabra.empty() || Texto.size() < Palabra.size())
        return std::string_view::npos;
    const char primera = EnMayusculaAZ(Palabra[0]);
    for (size_t i = Desde; i + Palabra.size() <= Texto.size(); ++i) {
        if (EnMayusculaAZ(Texto[i]) != primera ||
            !IgualesSinMayusculas(Texto.substr(i, Palabra.size()), Palabra))
            continue;
        const size_t fin = i + Palabra.size();
        const bool inicioLibre = i == 0 || !EsCaracterPalabra(Texto[i - 1]);
        const bool finLibre = fin == Texto.size() || !EsCaracterPalabra(Texto[fin]);
        if (inicioLibre && finLibre)
            return i;
        i = fin - 1; // a later whole word cannot start inside a rejected one
    }
    return std::string_view::npos;
}

// A row's position is the function's fi number, so rows and constants must change together. Arity
// 0 marks a named constant, which Nombre turns into a "c" item that takes no parentheses.
static constexpr std::array<TDatosFuncionInterna, kNumFuncionesInternas> kFunciones{{
    {"CHS", 1},
    {"ZERO", 0},
    {"ONE", 0},
    {"PI", 0},
    {"LN2", 0},
    {"NOT", 1},
    {"POW", 2},
    {"SIN", 1},
    {"COS", 1},
    {"TAN", 1},
    {"COTAN", 1},
    {"ATAN", 1},
    {"ACOS", 1},
    {"ASIN", 1},
    {"ABS", 1},
    {"SQRT", 1},
    {"EXP", 1},
    {"LN", 1},
    {"LG", 1},
    {"INT", 1},
    {"FRAC", 1},
    {"SQR", 1},
    {"CUBE", 1},
    {"ROUND", 1},
    {"IIF", 3},
    {"SIGN", 1},
    {"FACT", 1},
    {"BINOM", 2},
    {"COSH", 1},
    {"SINH", 1},
    {"TANH", 1},
    {"ACOSH", 1},
    {"ASINH", 1},
    {"ATANH", 1},
    {"MIN", kAridadVariable},
    {"MAX", kAridadVariable},
    {"SUM", kAridadVariable},
    {"PROD", kAridadVariable},
}};

const TDatosFuncionInterna& FuncionInterna(int Indice)
{
    // A bad index raises std::out_of_range, a negative one too, since it turns into a huge size_t.
    return kFunciones.at(static_cast<size_t>(Indice));
}

int BuscarFuncionInterna(std::string_view Nombre)
{
    for (size_t i = 0; i < kFunciones.size(); ++i)
        if (IgualesSinMayusculas(Nombre, kFunciones[i].Nombre))
            return static_cast<int>(i);
    return -1;
}

// fiZERO falls to the default, as does an index that names no constant.
double ValorConstanteInterna(int Indice)
{
    switch (Indice) {
    case fiONE:
        return 1.0;
    case fiPI:
        return std::numbers::pi;
    case fiLN2:
        return std::numbers::ln2;
    default:
        return 0.0;
    }
}

// The largest index decides, not the number of occurrences: "%0+%2" gives 3, and a text without
// arguments gives -1 + 1 = 0.
int NumeroArgumentos(std::string_view Texto)
{
    int64_t mayor = -1;
    for (size_t i = 0; i + 1 < Texto.size(); ++i) {
        if (Texto[i] != '%' || !EsDigito(Texto[i + 1]))
            continue;
        int64_t n = 0;
        size_t j = i + 1;
        // The cap holds n within 32 bits, so n * 10 fits in 64 however long the digit run is.
        for (; j < Texto.size() && EsDigito(Texto[j]); ++j)
            n = std::min<int64_t>(n * 10 + (Texto[j] - '0'), std::numeric_limits<int32_t>::max());
        mayor = std::max(mayor, n);
        i = j - 1;
    }
    return static_cast<int>(std::min<int64_t>(mayor + 1, std::numeric_limits<int32_t>::max()));
}

namespace {

// A number run as the scanner cuts it, "." as decimal separator whatever the locale. Beyond
// double's range it does not convert; below it, it becomes 0 or a subnormal.
bool ConvertirNumero(std::string_view Run, double& Valor)
{
    const char* ini = Run.data();
    const char* fin = ini + Run.size();
    const auto [p, ec] = std::from_chars(ini, fin, Valor, std::chars_format::general);
    // The whole run must convert: "1.2.3" stops after "1.2" and "1E" after "1", so both are
    // refused.
    if (p != fin)
        return false;
    if (ec == std::errc())
        return true;
    if (ec != std::errc::result_out_of_range)
        return false;
    // from_chars gives the same code for overflow and underflow, so a wider type tells them apart.
    // Where long double has the greater range, 1E-400 converts and narrows to 0, while 1E400
    // exceeds the limit and is refused.
    long double largo = 0;
    const auto [p2, ec2] = std::from_chars(ini, fin, largo, std::chars_format::general);
    const long double limite = std::numeric_limits<double>::max();
    if (ec2 != std::errc() || p2 != fin || !(std::fabs(largo) <= limite))
        return false;
    Valor = static_cast<double>(largo);
    return true;
}

bool EsCaracterComparacion(char C)
{
    return C == '<' || C == '=' || C == '>';
}

int BuscarComparacion(std::string_view Run)
{
    // The index becomes the ID of the "o" item, so the order must match opMayor to opDistinto:
    // "<>" gives 5, and opDistinto is the sixth.
    static constexpr std::string_view kComparaciones[] = {">", "<", ">=", "<=", "=", "<>"};
    for (int i = 0; i < 6; ++i)
        if (Run == kComparaciones[i])
            return i;
    return -1;
}

// Holds the syntax as a table of allowed neighbours. A prefix sign or "!" may stand just after "("
// or ",", so "2*-3" is refused and "2*(-3)" accepted. "()" and "2(3)" fail here too, the one for
// lack of a value, the other for lack of an operator.
bool Permitido(char Previo, char Actual)
{
    std::string_view permitidos;
    switch (Previo) {
    case '(':
    case ',':
        permitidos = "!(+-acfuv";
        break;
    case '!':
    case '*':
    case '+':
    case '-':
    case '/':
    case '^':
    case 'o':
        permitidos = "(acfuv";
        break;
    case ')':
    case 'a':
    case 'c':
    case 'v':
        permitidos = ")o,*+-/^";
        break;
    case 'f':
    case 'u':
        // The scanner adds the "&" itself, and "(" must follow it, so a function name without an
        // argument list is refused.
        permitidos = "&";
        break;
    case '&':
        permitidos = "(";
        break;
    default:
        return false;
    }
    return permitidos.find(Actual) != std::string_view::npos;
}

// An argument list being parsed: a plain group (the outer one included), a call of fixed
// arity, a call of variable arity or a call of an unknown function.
struct TListaAbierta {
    char Tipo; // 'g', 'f', 'n', 'u'
    int Aridad;
    int Cuenta;
    size_t ItemCuenta; // the "&" whose count the list fills in
};

// Scans the text once from left to right. The method for an item moves FPos past it, adds it
// through Agregar and returns 0 or the position where the item starts. FListas holds the lists
// still open, the innermost last.
class TAnalizador {
public:
    TAnalizador(std::string_view Texto, TInternalExprArray& Items, const TFormulaLib* Lib,
                std::vector<std::string>* Nombres)
        : FTexto(Texto), FItems(Items), FLib(Lib), FNombres(Nombres)
    {
    }
    int Analizar();

private:
    bool Agregar(char Elem, int32_t ID, double Cnst);
    int Nombre();
    int Numero();
    int Argumento();
    int Comparacion();
    int Abrir();
    int Cerrar();
    int Coma();

    std::string_view FTexto;
    TInternalExprArray& FItems;
    const TFormulaLib* FLib;
    std::vector<std::string>* FNombres;
    std::vector<TListaAbierta> FListas;
    size_t FInicio = 0; // start of the current item
    size_t FPos = 0;    // next character to read
    // As if a parenthesis had just opened, so that the wrapping "(" passes the neighbour test.
    char FPrevio = '(';
    TListaAbierta FPendiente{'g', 0, 0, 0}; // the list that the "(" after a "&" opens
};

bool TAnalizador::Agregar(char Elem, int32_t ID, double Cnst)
{
    if (!Permitido(FPrevio, Elem))
        return false;
    FItems.push_back({Elem, ID, Cnst, static_cast<int32_t>(FInicio)});
    FPrevio = Elem;
    return true;
}

int TAnalizador::Analizar()
{
    const size_t n = FTexto.size();
    while (FPos < n) {
        // Parse puts a "(" in front, so an index from 0 here equals a position from 1 in the
        // formula: the ")" of "2*)" is at 3 either way. The wrapping "(" itself passes, so no
        // error comes out as 0.
        FInicio = FPos;
        const char c = FTexto[FPos];
        int codigo = 0;
        // A tab is not skipped; it belongs to no class and is an error.
        if (c == ' ' || c == '\r' || c == '\n') {
            ++FPos;
            continue;
        }
        if (c == '%')
            codigo = Argumento();
        else if (EsDigito(c))
            codigo = Numero();
        else if (EsCaracterIdentificador(c))
            codigo = Nombre();
        else if (EsCaracterComparacion(c))
            codigo = Comparacion();
        else if (c == '(')
            codigo = Abrir();
        else if (c == ')')
            codigo = Cerrar();
        else if (c == ',')
            codigo = Coma();
        else if (std::string_view("!*+-/^").find(c) != std::string_view::npos) {
            ++FPos;
            codigo = Agregar(c, 0, 0) ? 0 : static_cast<int>(FInicio);
        } else
            codigo = static_cast<int>(FInicio); // a character of no class
        if (codigo != 0)
            return codigo;
    }
    // A list is still open. The index of the added ")" is reported, one past the end of the
    // formula.
    if (!FListas.empty())
        return static_cast<int>(n - 1);
    return 0;
}

int TAnalizador::Argumento()
{
    const int error = static_cast<int>(FInicio);
    size_t fin = FPos + 1;
    while (fin < FTexto.size() && EsDigito(FTexto[fin]))
        ++fin;
    if (fin == FPos + 1)
        return error; // a lone "%"
    int32_t n = 0;
    const auto [p, ec] = std::from_chars(FTexto.data() + FPos + 1, FTexto.data() + fin, n);
    // Args is n + 1, which must stay a 32-bit integer too.
    if (ec != std::errc() || n == std::numeric_limits<int32_t>::max())
        return error;
    FPos = fin;
    return Agregar('a', n, 0) ? 0 : error;
}

int TAnalizador::Numero()
{
    const int error = static_cast<int>(FInicio);
    size_t fin = FPos;
    while (fin < FTexto.size()) {
        const char c = FTexto[fin];
        // Right after an E the sign belongs to the number: "1E-5" is one run, but "1-5" ends at
        // "1". Reading fin - 1 stays in range because a run starts with a digit.
        const bool signoDeExponente =
            (c == '+' || c == '-') && (FTexto[fin - 1] == 'E' || FTexto[fin - 1] == 'e');
        if (!EsDigito(c) && c != '.' && c != 'E' && c != 'e' && !signoDeExponente)
            break;
        ++fin;
    }
    double valor = 0;
    if (!ConvertirNumero(FTexto.substr(FPos, fin - FPos), valor))
        return error;
    FPos = fin;
    // ID -1 marks a literal whose value is in Cnst; other "c" items name a built-in or library
    // constant by ID.
    return Agregar('c', -1, valor) ? 0 : error;
}

int TAnalizador::Comparacion()
{
    const int error = static_cast<int>(FInicio);
    size_t fin = FPos;
    // The longest run is taken, so "><" is refused as one unknown operator instead of being split
    // in two.
    while (fin < FTexto.size() && EsCaracterComparacion(FTexto[fin]))
        ++fin;
    const int id = BuscarComparacion(FTexto.substr(FPos, fin - FPos));
    FPos = fin;
    if (id < 0)
        return error;
    return Agregar('o', id, 0) ? 0 : error;
}

// Looks the name up among the built-in functions, then in the library, and last treats it as
// unknown. A call gives two items, "f" or "u" and then "&", whose ID is the argument count.
int TAnalizador::Nombre()
{
    const int error = static_cast<int>(FInicio);
    size_t fin = FPos;
    while (fin < FTexto.size() && EsCaracterPalabra(FTexto[fin]))
        ++fin;
    const std::string_view nombre = FTexto.substr(FPos, fin - FPos);
    FPos = fin;

    const int interna = BuscarFuncionInterna(nombre);
    if (interna >= 0) {
        const int aridad = FuncionInterna(interna).Aridad;
        if (aridad == 0)
            return Agregar('c', interna, 0) ? 0 : error;
        if (!Agregar('f', interna, 0))
            return error;
        const bool variable = aridad == kAridadVariable;
        // FItems.size() is the index that the next Agregar gives to the "&", so nothing may be
        // added between this line and that call.
        FPendiente = {variable ? 'n' : 'f', aridad, 0, FItems.size()};
        return Agregar('&', variable ? 0 : aridad, variable ? 1 : 0) ? 0 : error;
    }

    const int deBiblioteca = FLib ? FLib->ValidFunctionName(nombre) : -1;
    if (deBiblioteca >= 0) {
        int aridad = 0;
        try {
            aridad = FLib->Functions().GetArgCount(deBiblioteca);
        } catch (const EFCError&) {
            return error; // its source no longer expands
        }
        // The offset keeps library functions apart from built-in ones within the same ID.
        const int32_t id = kBaseBiblioteca + deBiblioteca;
        if (aridad == 0)
            return Agregar('c', id, 0) ? 0 : error;
        if (!Agregar('f', id, 0))
            return error;
        FPendiente = {'f', aridad, 0, FItems.size()};
        return Agregar('&', aridad, 0) ? 0 : error;
    }

    // The library checks its entries this way, with no list to collect names.
    if (!FNombres)
        return error;
    // An occurrence gets its own place in Nombres: "x+x" stores x twice, as 0 and 1.
    const auto posicion = static_cast<int32_t>(FNombres->size());
    // The parenthesis must touch an unknown name: "foo (1)" reads foo as a variable, and the "("
    // after it is then refused. A known function may have spaces there.
    if (FPos < FTexto.size() && FTexto[FPos] == '(') {
        if (!Agregar('u', posicion, 0))
            return error;
        FNombres->emplace_back(nombre);
        FPendiente = {'u', 0, 0, FItems.size()};
        return Agregar('&', 0, 1) ? 0 : error;
    }
    if (!Agregar('v', posicion, 0))
        return error;
    FNombres->emplace_back(nombre);
    return 0;
}

int TAnalizador::Abrir()
{
    const int error = static_cast<int>(FInicio);
    ++FPos;
    // Must be read before Agregar, which overwrites FPrevio.
    const bool deLlamada = FPrevio == '&';
    // The outer list wraps the text and does not count.
    if (!Agregar('(', 0, 0) || FListas.size() > static_cast<size_t>(kAnidamientoMaximo))
        return error;
    FListas.push_back(deLlamada ? FPendiente : TListaAbierta{'g', 0, 0, 0});
    // A list starts at one value because "()" is refused, and a comma adds one: "MAX(1,2,3)" ends
    // at 3.
    FListas.back().Cuenta = 1;
    return 0;
}

// In "1)+(2" the first ")" would close the wrapping list before the end, so it is an error at
// position 2.
int TAnalizador::Cerrar()
{
    const int error = static_cast<int>(FInicio);
    ++FPos;
    if (!Agregar(')', 0, 0) || FListas.empty())
        return error;
    const TListaAbierta lista = FListas.back();
    FListas.pop_back();
    // Too few arguments show up here; Coma has already refused too many.
    if (lista.Tipo == 'f' && lista.Cuenta != lista.Aridad)
        return error;
    if (lista.Tipo == 'n' || lista.Tipo == 'u')
        FItems[lista.ItemCuenta].ID = lista.Cuenta;
    // The outer list must end exactly at the last character.
    if (FListas.empty() && FInicio + 1 != FTexto.size())
        return error;
    return 0;
}

int TAnalizador::Coma()
{
    const int error = static_cast<int>(FInicio);
    ++FPos;
    if (!Agregar(',', 0, 0) || FListas.empty())
        return error;
    // "POW(1,2,3)" fails at its second comma, position 8, where the count has already reached the
    // arity of 2.
    TListaAbierta& lista = FListas.back();
    // A comma outside a call would leave values that no operation takes.
    if (lista.Tipo == 'g' || (lista.Tipo == 'f' && lista.Cuenta >= lista.Aridad))
        return error;
    ++lista.Cuenta;
    return 0;
}

} // namespace

// Positions found by the scanner refer to the text after alias expansion, but that of an alias
// cycle refers to Texto. On failure Items may still hold the items read so far.
int Parse(const std::string& Texto, TInternalExprArray& Items, const TFormulaLib* Lib,
          std::vector<std::string>* Nombres, size_t LongitudMaxima)
{
    Items.clear();
    if (Nombres)
        Nombres->clear();
    std::string envuelto;
    try {
        const bool conAlias = Lib && Lib->Aliases().GetCount() > 0;
        const std::string expandido =
            conAlias ? Lib->ExpandAliases(Texto, LongitudMaxima) : std::string();
        const std::string& fuente = conAlias ? expandido : Texto;
        if (fuente.size() > LongitudMaxima)
            return fcErrorInterno;
        envuelto.reserve(fuente.size() + 3);
        envuelto += '(';
        // An empty formula is worth 0. One made of spaces is not empty and fails, because the
        // added ")" then follows "(" directly.
        envuelto += fuente.empty() ? std::string_view("0") : std::string_view(fuente);
        envuelto += ')';
        TAnalizador analizador(envuelto, Items, Lib, Nombres);
        return analizador.Analizar();
    } catch (const EFCError& e) {
        return e.Codigo();
    } catch (const std::bad_alloc&) {
        return fcErrorInterno;
    }
}

namespace {

bool EsOperando(char Elem)
{
    return Elem == 'a' || Elem == 'c' || Elem == 'v';
}

// Literal 0 and 1 become the built-in constants ZERO and ONE.
TInternalExprItem Marcado(TInternalExprItem Item)
{
    if (Item.Elem == 'c' && Item.ID == -1) {
        // Negative zero compares equal to 0, so a folded "-0" becomes ZERO as well.
        if (Item.Cnst == 0)
            Item = {'c', fiZERO, 0, Item.Pos};
        else if (Item.Cnst == 1)
            Item = {'c', fiONE, 0, Item.Pos};
    }
    return Item;
}

} // namespace

// Rewrites prefix signs as calls: "-%0" becomes CHS and "!%0" becomes NOT, with one argument. A
// sign therefore binds tighter than "^": "-2^2" is (-2)^2 = 4.
void PrepararPostfijo(const TInternalExprArray& Items, TInternalExprArray& Salida)
{
    Salida.clear();
    Salida.reserve(Items.size() + Items.size() / 2);
    // Depths at which a wrapped call ends and its extra ")" is due.
    std::vector<int> cierres;
    int profundidad = 0;
    for (size_t i = 0; i < Items.size(); ++i) {
        const TInternalExprItem& it = Items[i];
        // After "(" or "," there is no left operand, so the sign is a prefix. The index tests keep
        // both neighbours in range.
        const bool prefijo = (it.Elem == '+' || it.Elem == '-' || it.Elem == '!') && i > 0 &&
                             (Items[i - 1].Elem == '(' || Items[i - 1].Elem == ',') &&
                             i + 1 < Items.size();
        if (prefijo) {
            if (it.Elem == '+')
                continue;
            const TInternalExprItem& sig = Items[i + 1];
            // A literal absorbs its minus sign, which saves a call at run time.
            if (it.Elem == '-' && sig.Elem == 'c' && sig.ID == -1) {
                Salida.push_back(Marcado({'c', -1, -sig.Cnst, it.Pos}));
                ++i;
                continue;
            }
            Salida.push_back({'f', it.Elem == '-' ? fiCHS : fiNOT, 0, it.Pos});
            Salida.push_back({'&', 1, 0, it.Pos});
            // The call needs its argument in parentheses. A single operand is wrapped at once, a
            // group brings its own pair, and a nested call gets its closing one later.
            if (EsOperando(sig.Elem)) {
                Salida.push_back({'(', 0, 0, it.Pos});
                Salida.push_back(Marcado(sig));
                Salida.push_back({')', 0, 0, it.Pos});
                ++i;
            } else if (sig.Elem == 'f' || sig.Elem == 'u') {
                Salida.push_back({'(', 0, 0, it.Pos});
                // In "-SIN(%0)" the depth here is 1, from the wrapping list. The "(" of SIN raises
                // it to 2 and its ")" brings it back to 1, where the extra ")" goes out.
                cierres.push_back(profundidad);
            }
            continue;
        }
        if (it.Elem == '(')
            ++profundidad;
        Salida.push_back(Marcado(it));
        if (it.Elem == ')') {
            --profundidad;
            while (!cierres.empty() && cierres.back() == profundidad) {
                Salida.push_back({')', 0, 0, it.Pos});
                cierres.pop_back();
            }
        }
    }
}

// 0 marks items that go straight to the output, function names included. "(" ranks lowest so that
// no operator removes it, and ")" just above, so that it empties the stack down to its "(".
static int Prioridad(char Elem)
{
    switch (Elem) {
    case '&':
        return 8;
    case '^':
        return 7;
    case '*':
    case '/':
        return 6;
    case '+':
    case '-':
        return 5;
    case 'o':
        return 4;
    case ',':
        return 3;
    case ')':
        return 2;
    case '(':
        return 1;
    default:
        return 0;
    }
}

// Holds operators on a stack until one of lower or equal priority arrives. "SIN(%0)+1" comes out
// as f a & c +, with the "&" behind the arguments it applies to.
void ConvertirAPostfijo(const TInternalExprArray& Items, TInternalExprArray& Salida)
{
    Salida.clear();
    Salida.reserve(Items.size());
    std::vector<TInternalExprItem> pila;
    for (const TInternalExprItem& it : Items) {
        const int p = Prioridad(it.Elem);
        if (p == 0) {
            Salida.push_back(it);
            continue;
        }
        if (it.Elem == '(') {
            pila.push_back(it);
            continue;
        }
        // Equal priority also leaves the stack, so operators group from the left, "^" included:
        // 2^3^2 is (2^3)^2 = 64.
        while (!pila.empty() && Prioridad(pila.back().Elem) >= p) {
            Salida.push_back(pila.back());
            pila.pop_back();
        }
        // The loop stopped at the matching "(", which goes now. Commas are dropped too, since the
        // arguments already stand in order in the output.
        if (it.Elem == ')') {
            if (!pila.empty())
                pila.pop_back();
        } else if (it.Elem != ',')
            pila.push_back(it);
    }
    // The closing ")" of a list from Parse has already emptied the stack; this flushes what an
    // unwrapped list leaves.
    for (auto i = pila.rbegin(); i != pila.rend(); ++i)
        if (i->Elem != '(')
            Salida.push_back(*i);
}
