/*
 * Cuts equation texts into tokens and arguments, writes numbers and groups back into such texts,
 * and turns a text with bracketed lists into one text per element. Splitting takes two steps:
 * SepararTokens makes the tokens, and SepararArgumentos works on a range of their indexes, knowing
 * parentheses and commas only as tokens of one character. List expansion runs in a TExpansor made
 * for a single call, which reads the text character by character and grows all the results side by
 * side. Failures of expansion and number formatting travel inside the returned text.
 */
#include "Formulas/UProcesos.h"

#include "Comunes/UUtilidades.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace {

// What an empty vector element becomes: no expression can start with it.
const char* const kElementoVacio = "*-/";

// A bracketed list repeats the text around it once per element; a hostile text of 32 KB could
// otherwise ask for gigabytes.
constexpr size_t kMaximoBytesExpansion = size_t{16} << 20;

// Indexed by byte value and filled at compile time, so a test costs one read.
constexpr std::array<bool, 256> kDelimitadores = [] {
    std::array<bool, 256> tabla{};
    for (const unsigned char c : std::string_view("\n\r %&()*+,-./:;<=>[]^"))
        tabla[c] = true;
    return tabla;
}();

bool EsToken(const std::string& Token, char c)
{
    return Token.size() == 1 && Token[0] == c;
}

// Blank as a trimming routine sees it: every byte up to the space.
bool EstaEnBlanco(const std::string& Texto)
{
    // Without the cast, bytes above 127 would be negative where char is signed, and accented
    // letters would count as blank.
    return std::all_of(Texto.begin(), Texto.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Serves one call: it refers to the caller's text, and Expandir moves the result out. With
// A*[1,2]+B the prefix is "A*" when the list opens; the elements become "A*1" and "A*2", and "+B"
// is then added to both and to the prefix.
class TExpansor {
public:
    TExpansor(const std::string& Texto, bool EntreParentesis)
        : FTexto(Texto), FEntreParentesis(EntreParentesis)
    {
    }

    Arrayofstring Expandir()
    {
        if (FTexto.find('[') == std::string::npos || FTexto.find(']') == std::string::npos)
            return {FTexto};
        for (const char c : FTexto) {
            if (FPosicion < 0)
                Fuera(c);
            else
                Dentro(c);
            // Tested after every character, so growth stops soon after the limit; what was built
            // is dropped for one failing element.
            if (FBytes > kMaximoBytesExpansion)
                return {kElementoVacio};
        }
        if (FPosicion >= 0)  // the last list is never closed: nothing to expand
            return {FTexto};
        return std::move(FElementos);
    }

private:
    void Fuera(char c)
    {
        if (c == '[') {
            FPosicion = 0;
            return;
        }
        FPrefijo += c;
        for (std::string& e : FElementos)
            e += c;
        FBytes += FElementos.size() + 1;
    }

    void Dentro(char c)
    {
        // Commas inside inner parentheses or brackets belong to the element: [MAX(1,2),3] has the
        // two elements MAX(1,2) and 3.
        const bool separa = c == ',' && FProfundidad == 0 && FAnidamiento == 0;
        const bool cierra = c == ']' && FAnidamiento == 0;
        if (separa || cierra) {
            TerminarElemento(cierra);
            return;
        }
        if (c == '(')
            ++FProfundidad;
        else if (c == ')')
            --FProfundidad;
        else if (c == '[')
            ++FAnidamiento;
        else if (c == ']')
            --FAnidamiento;
        FActual += c;
    }

    void TerminarElemento(bool Cierra)
    {
        if (!EstaEnBlanco(FActual)) {
            Agregar(FActual);
            FActual.clear();
        } else if (!Cierra) {
            // The position does not advance, so the next characters join the mark: [1,,2] gives
            // "1" and "*-/2".
            FActual = kElementoVacio;  // the element goes on, and fails
        } else {
            FActual.clear();  // a trailing comma ends the list: "[1,]" is the one value
        }
        if (Cierra)
            FPosicion = -1;
    }

    void Agregar(const std::string& Texto)
    {
        // Called only while a list is open, so FPosicion is not negative here.
        const auto p = static_cast<size_t>(FPosicion);
        // An element not seen before starts from the text outside the lists. In [1]+[2,3] the
        // second list gives "1+2" and then "+3", since the first list had no second element.
        if (p == FElementos.size()) {
            FElementos.push_back(FPrefijo);
            FBytes += FPrefijo.size();
        }
        if (FEntreParentesis)
            FElementos[p].append("(").append(Texto).append(")");
        else
            FElementos[p] += Texto;
        FBytes += Texto.size() + 2;
        ++FPosicion;
    }

    const std::string& FTexto;
    const bool FEntreParentesis;
    Arrayofstring FElementos;
    std::string FPrefijo;    // every character met outside the lists so far
    std::string FActual;     // the element being read
    int64_t FPosicion = -1;  // the element of the open list; -1 outside the lists
    int64_t FProfundidad = 0;
    int64_t FAnidamiento = 0;
    // Running size of the prefix and the elements, compared with kMaximoBytesExpansion.
    size_t FBytes = 0;
};

}  // namespace

std::string EntreParentesis(std::string_view Texto)
{
    std::string r;
    r.reserve(Texto.size() + 2);
    r += '(';
    r += Texto;
    r += ')';
    return r;
}

std::string ExtendedACadena(double Valor)
{
    if (!std::isfinite(Valor))
        return kMarcaErrorEcuacion;
    return FormatoGeneral(Valor, 15, -5, 14);
}

bool EsDelimitador(char c)
{
    // The cast keeps bytes above 127 from becoming negative indexes.
    return kDelimitadores[static_cast<unsigned char>(c)];
}

Arrayofstring SepararTokens(const std::string& Texto)
{
    Arrayofstring tokens;
    size_t inicio = 0;  // of the current run
    for (size_t i = 0; i < Texto.size(); ++i) {
        if (!EsDelimitador(Texto[i]))
            continue;
        // Two delimiters in a row leave no run between them, so "((" gives no empty token.
        if (i > inicio)
            tokens.emplace_back(Texto, inicio, i - inicio);
        if (Texto[i] != ' ')
            tokens.emplace_back(1, Texto[i]);
        inicio = i + 1;
    }
    if (Texto.size() > inicio)
        tokens.emplace_back(Texto, inicio, std::string::npos);
    return tokens;
}

Arrayofstring SepararArgumentos(const Arrayofstring& Tokens, int32_t Inicio, int32_t Fin)
{
    Arrayofstring argumentos;
    const int64_t primero = std::max<int64_t>(Inicio, 0);
    // With no tokens this is -1 and the loop does not run.
    const int64_t ultimo = std::min<int64_t>(Fin, static_cast<int64_t>(Tokens.size()) - 1);
    int64_t profundidad = 0;
    std::string actual;
    for (int64_t i = primero; i <= ultimo; ++i) {
        const std::string& token = Tokens[static_cast<size_t>(i)];
        if (EsToken(token, '('))
            ++profundidad;
        else if (EsToken(token, ')'))
            --profundidad;
        if (EsToken(token, ',') && profundidad == 0) {
            argumentos.push_back(std::move(actual));
            actual.clear();
            if (i == ultimo)  // "F(1,)" has two arguments, the second empty
                argumentos.emplace_back();
            continue;
        }
        actual += token;
        if (i == ultimo && profundidad == 0)
            argumentos.push_back(std::move(actual));
    }
    return argumentos;
}

Arrayofstring ExpandirVector(const std::string& Texto)
{
    return TExpansor(Texto, false).Expandir();
}

Arrayofstring ExpandirVectorEntreParentesis(const std::string& Texto)
{
    return TExpansor(Texto, true).Expandir();
}

bool DividirVector(const std::string& Texto, int32_t n, Arrayofstring& Lista)
{
    Lista = ExpandirVector(Texto);
    // Must come before the cast to size_t, which would turn a negative n into a huge count.
    if (n < 0) {
        Lista.clear();
        return false;
    }
    const auto cuenta = static_cast<size_t>(n);
    if (Lista.size() == cuenta)
        return true;
    if (Lista.size() == 1) {
        // Copied first because assign may not take a reference into the vector it overwrites. "7"
        // with n = 3 gives 7, 7, 7; a lone "*-/" is repeated too, so true does not mean that the
        // equations evaluate.
        const std::string unico = Lista[0];
        Lista.assign(cuenta, unico);
        return true;
    }
    // [1,2,3] with n = 2 leaves 1 and 2, and the answer is false.
    Lista.resize(cuenta);
    return false;
}
