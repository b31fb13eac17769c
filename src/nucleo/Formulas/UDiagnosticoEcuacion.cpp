/*
 * Finds the first reason, readable in the text alone, why an equation cannot stand; nothing is
 * evaluated. DiagnosticarEcuacion cuts the definition into tokens that are views into it, so En
 * can turn a token back into a byte offset. Parentheses are checked first, because Llamada needs
 * them paired. One walk from left to right then judges numbers, calls and names, gathering the
 * names used. Faults that need the whole text, a table's input count and unused inputs, come last
 * and have no position.
 */
#include "Formulas/UDiagnosticoEcuacion.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UUtilidades.h"
#include "Comunes/UWin1252.h"
#include "Formulas/FCUtils.h"
#include "Formulas/UFunciones.h"
#include "Formulas/UProcesos.h"
#include "Formulas/UReescritura.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace {

/// A text of this unit, written in UTF-8, in the model's code page.
std::string L(const char* Utf8)
{
    return Utf8AWin1252(Utf8);
}

using TTokens = std::vector<std::string_view>;

/// How many arguments a function takes: Minimo to Maximo (nullopt: no limit).
struct TAridad {
    size_t Minimo;
    std::optional<size_t> Maximo;
};

// A lone delimiter and a token starting with a digit are no names; the digit case is left to
// EsNumero.
bool EsNombre(std::string_view T)
{
    if (T.empty() || (T.size() == 1 && EsDelimitador(T[0])))
        return false;
    return !(T[0] >= '0' && T[0] <= '9');
}

/// Digits, then at most an exponent letter and its digits (its sign is a token of its own).
bool EsNumero(std::string_view T)
{
    // "12E" passes, since a signed exponent goes on in later tokens; "12ab" stops at "a" with i =
    // 2 of 4 and fails.
    size_t i = 0;
    while (i < T.size() && T[i] >= '0' && T[i] <= '9')
        ++i;
    if (i < T.size() && (T[i] == 'E' || T[i] == 'e'))
        ++i;
    while (i < T.size() && T[i] >= '0' && T[i] <= '9')
        ++i;
    return i == T.size();
}

/// The argument hint of the dialog's function list read as a count: "(x,y)" takes two, a "..."
/// takes as many as the names before it less the one it repeats, or more.
TAridad AridadDeAyuda(const std::string& Ayuda)
{
    // "()" loses both parentheses, is left empty and takes exactly 0 arguments, which the callers
    // read as a constant.
    std::string_view a = Ayuda;
    if (!a.empty() && a.front() == '(')
        a.remove_prefix(1);
    if (!a.empty() && a.back() == ')')
        a.remove_suffix(1);
    if (a.empty())
        return {0, 0};
    size_t partes = 0, antesDeRepetir = 0;
    bool repite = false;
    size_t inicio = 0;
    // The bound is inclusive so that the part after the last comma counts even when it is empty:
    // "x," gives 2 parts.
    while (inicio <= a.size()) {
        size_t coma = a.find(',', inicio);
        if (coma == std::string_view::npos)
            coma = a.size();
        std::string_view parte = a.substr(inicio, coma - inicio);
        while (!parte.empty() && parte.front() == ' ')
            parte.remove_prefix(1);
        // Only a part that is exactly "..." after its leading spaces repeats. "(a,b,...)" reaches
        // it with partes = 2, so the minimum is 1 and there is no maximum.
        if (parte == "..." && !repite) {
            repite = true;
            antesDeRepetir = partes;
        }
        ++partes;
        inicio = coma + 1;
    }
    if (repite)
        return {antesDeRepetir > 0 ? antesDeRepetir - 1 : 0, std::nullopt};
    return {partes, partes};
}

/// The count a known function takes; nullopt for a name that is no function.
std::optional<TAridad> AridadDe(std::string_view Nombre)
{
    // The order of the lookups decides when a name is in more than one source: the two delays,
    // then the built-in functions, the dialog's list and last the registered functions.
    const std::string mayusculas = MayusculasAZ(Nombre);
    // The evaluator's own calls, whose hints name optional arguments as if they were not.
    if (mayusculas == "RETARDO")
        return TAridad{2, 4};
    if (mayusculas == "RETARDOMAT")
        return TAridad{2, 3};
    if (const int i = BuscarFuncionInterna(Nombre); i >= 0) {
        const int n = FuncionInterna(i).Aridad;
        if (n == kAridadVariable)
            return TAridad{1, std::nullopt};
        return TAridad{size_t(n), size_t(n)};
    }
    static const TListaFI kFunciones;
    if (const TFI* f = kFunciones.IsIn(Nombre))
        return AridadDeAyuda(f->Parametros);
    const TRegistroFunciones registro = RegistroFunciones();
    for (int i = 0; i < registro->Count(); ++i)
        if (IgualesSinMayusculas(registro->Get(i).FNombreFuncion, Nombre)) {
            // A registered count of 0 or less sets no limit, so such a function is not mistaken
            // for a constant, whose maximum is 0.
            const int32_t n = registro->Get(i).NumParametros;
            return n > 0 ? TAridad{size_t(n), size_t(n)} : TAridad{0, std::nullopt};
        }
    return std::nullopt;
}

bool EsVariableReservada(std::string_view Nombre)
{
    static const TListaVA kVariables;
    return kVariables.EsUnaVariable(Nombre);
}

/// The names the equation may read, in capitals: each link's origin (a submodel's and a fuzzy
/// system's stand for what they hold or give); Obligatorias: those the equation must use.
void Entradas(const TElemento& Elemento, std::set<std::string>& Todas,
              std::vector<std::string>& Obligatorias)
{
    // A missing list, link or origin is passed over. Todas receives capitals for comparing,
    // Obligatorias the spelling of the identifier for the message.
    const TListaConecciones* llegan = Elemento.ListaLlegan();
    for (int i = 0; llegan && i < llegan->Count(); ++i) {
        const TLineaDinamico* l = llegan->Get(i);
        const TElemento* origen = l ? l->Origen() : nullptr;
        if (!origen)
            continue;
        // A clone of a fuzzy system has no outputs looked up on itself; they are taken from its
        // original.
        const TElemento* fis = origen->Tipo() == TTipoElemento::FIS ? origen
                               : origen->Tipo() == TTipoElemento::Clon && origen->Original() &&
                                       origen->Original()->Tipo() == TTipoElemento::FIS
                                   ? origen->Original()
                                   : nullptr;
        const TListaElementosDinamico* dentro =
            origen->Tipo() == TTipoElemento::Submodelo ? origen->ListaElementos()
            : fis                                       ? fis->ElementosDeSalida()
                                                        : nullptr;
        // The names inside a submodel or a fuzzy system's outputs are allowed but not obligatory,
        // and the container's own identifier does not become an input, even when there is no list
        // to read.
        if (origen->Tipo() == TTipoElemento::Submodelo || fis) {
            for (int k = 0; dentro && k < dentro->Count(); ++k)
                Todas.insert(MayusculasAZ(dentro->Get(k)->Identificador()));
            continue;
        }
        const std::string nombre = MayusculasAZ(origen->Identificador());
        // insert answers false for a name already present, so two links from one origin ask for a
        // single use.
        if (Todas.insert(nombre).second)
            Obligatorias.push_back(origen->Identificador());
    }
}

// Without a model the answer is false, and the caller then reports the name as unknown instead of
// as lacking its link.
bool EnElModelo(const TListaElementosDinamico* Modelo, std::string_view Nombre)
{
    for (int i = 0; Modelo && i < Modelo->Count(); ++i)
        if (IgualesSinMayusculas(Modelo->Get(i)->Identificador(), Nombre))
            return true;
    return false;
}

TDiagnosticoEcuacion En(const std::string& Texto, std::string_view Token, std::string Motivo)
{
    // Token must be a view into Texto itself, not into a copy, because the offset is a pointer
    // difference: in "A+B" the token "B" gives position 2 and length 1.
    return {std::move(Motivo), int32_t(Token.data() - Texto.data()), int32_t(Token.size())};
}

// Keeps the open parentheses as a stack. An extra ")" is reported where it stands; of several left
// open the innermost is reported, so "((" points at offset 1.
std::optional<TDiagnosticoEcuacion> Parentesis(const std::string& Texto, const TTokens& Tokens)
{
    std::vector<std::string_view> abiertos;
    for (std::string_view t : Tokens) {
        if (t == "(") {
            abiertos.push_back(t);
        } else if (t == ")") {
            if (abiertos.empty())
                return En(Texto, t, L("sobra este paréntesis de cierre"));
            abiertos.pop_back();
        }
    }
    if (!abiertos.empty())
        return En(Texto, abiertos.back(), L("falta cerrar este paréntesis"));
    return std::nullopt;
}

// Nombre is the index of a name whose next token is "("; the arguments therefore start at Nombre +
// 2. Only this call's own count is judged: nested calls are reached later by the caller's walk.
std::optional<TDiagnosticoEcuacion> Llamada(const std::string& Texto, const TTokens& Tokens,
                                            size_t Nombre)
{
    const std::string_view nombre = Tokens[Nombre];
    const std::string escrito(nombre);
    const std::optional<TAridad> aridad = AridadDe(nombre);
    if (!aridad)
        return En(Texto, nombre, "\"" + escrito + L("\" no es una función conocida"));
    if (aridad->Maximo && *aridad->Maximo == 0)
        return En(Texto, nombre, escrito + L(" no lleva argumentos ni paréntesis"));
    const size_t cierre = Reescritura::Cierre(Tokens, Nombre + 1);
    if (cierre == std::string::npos)
        return std::nullopt;  // the parentheses tell
    const std::vector<std::string> argumentos =
        Reescritura::Argumentos(Tokens, Nombre + 2, cierre);
    // Checked before the count, so a gap between commas is reported as a missing argument and not
    // as a wrong number.
    if (std::any_of(argumentos.begin(), argumentos.end(), [](auto& a) { return a.empty(); }))
        return En(Texto, nombre, "falta un argumento de " + escrito);
    const size_t n = argumentos.size();
    if (n >= aridad->Minimo && (!aridad->Maximo || n <= *aridad->Maximo))
        return std::nullopt;
    // Gives "al menos 1", "3" or "de 2 a 4". The plural follows the maximum, or the minimum when
    // there is no limit, so {1, no limit} reads "al menos 1 argumento".
    std::string cuantos;
    if (!aridad->Maximo)
        cuantos = "al menos " + std::to_string(aridad->Minimo);
    else if (*aridad->Maximo == aridad->Minimo)
        cuantos = std::to_string(aridad->Minimo);
    else
        cuantos = "de " + std::to_string(aridad->Minimo) + " a " + std::to_string(*aridad->Maximo);
    return En(Texto, nombre,
              escrito + " lleva " + cuantos + " argumento" +
                  ((aridad->Maximo ? *aridad->Maximo : aridad->Minimo) == 1 ? "" : "s") +
                  L(" y aquí tiene ") + std::to_string(n));
}

}  // namespace

TDiagnosticoEcuacion DiagnosticarEcuacion(const TElemento& Elemento, const std::string& Definicion,
                                          const TListaElementosDinamico* Modelo)
{
    if (Definicion.find_first_not_of(" \r\n\t") == std::string::npos)
        return {L("la ecuación está vacía"), -1, 0};
    const TTokens tokens = Reescritura::Tokens(Definicion);
    if (auto d = Parentesis(Definicion, tokens))
        return *d;

    std::set<std::string> entradas;
    std::vector<std::string> obligatorias;
    Entradas(Elemento, entradas, obligatorias);
    std::set<std::string> usados;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view t = tokens[i];
        if (!t.empty() && t[0] >= '0' && t[0] <= '9') {
            if (!EsNumero(t))
                return En(Definicion, t, "\"" + std::string(t) + L("\" no es un número"));
            continue;
        }
        if (!EsNombre(t))
            continue;
        // A name before "(" is judged as a function and does not enter usados, so an input written
        // like a call does not count as used.
        const bool llamada = i + 1 < tokens.size() && tokens[i + 1] == "(";
        if (llamada) {
            if (auto d = Llamada(Definicion, tokens, i))
                return *d;
            continue;
        }
        const std::string mayusculas = MayusculasAZ(t);
        usados.insert(mayusculas);
        if (entradas.count(mayusculas) || EsVariableReservada(t))
            continue;
        // Only a function with a maximum of 0 may stand without parentheses; MAX alone goes on to
        // the errors below.
        if (const std::optional<TAridad> a = AridadDe(t); a && a->Maximo && *a->Maximo == 0)
            continue;  // a constant such as PI
        const std::string escrito(t);
        if (EnElModelo(Modelo, t))
            return En(Definicion, t,
                      "\"" + escrito + L("\" no es una entrada de este elemento: falta la "
                                         "relación desde ") + escrito);
        return En(Definicion, t, "\"" + escrito + "\" es un nombre desconocido");
    }

    // A table's links are counted here, not its distinct names, so two links from the same origin
    // are already too many.
    if (Elemento.Tipo() == TTipoElemento::Multiplicador) {
        const TListaConecciones* llegan = Elemento.ListaLlegan();
        if (!llegan || llegan->Count() != 1)
            return {"una tabla necesita exactamente una entrada", -1, 0};
    }
    // Runs only when each name in the text was accepted; the first unused input in link order is
    // reported.
    for (const std::string& e : obligatorias)
        if (!usados.count(MayusculasAZ(e)))
            return {"la entrada \"" + e + L("\" no se usa en la ecuación"), -1, 0};
    return {};
}

std::string TextoErrorEcuacion(const std::string& Definicion, const TDiagnosticoEcuacion& D)
{
    if (D.Motivo.empty())
        return Definicion;
    std::string texto = Definicion + "\r\n" + D.Motivo;
    // Offset 0 is shown as position 1; a fault without a place has -1 and shows none.
    if (D.Posicion >= 0)
        texto += L(" (posición ") + std::to_string(D.Posicion + 1) + ")";
    return texto;
}
