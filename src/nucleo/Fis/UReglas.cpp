/*
 * Turns the text of fuzzy rules into something that can be evaluated and keeps the rules in an
 * owning collection. A rule is split with patterns into an antecedent and its consequents; the
 * antecedent becomes both a formula text and, where possible, a tree of nodes, and the consequents
 * become pointers to sets of the output variables. Evaluating a rule takes the degrees of the
 * facts, prefers the tree, falls back to the text, and hands the resulting degree to the
 * consequent sets as modifiers. The sets are shared by the rules, so their modifiers must be reset
 * before a pass and their negation flags rebuilt whenever the rules change. Renaming a variable or
 * a set rewrites the rule texts by position and analyses the changed ones again.
 */
#include "Fis/UReglas.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Comunes/UWin1252.h"
#include "Fis/UExpresionRegular.h"
#include "Fis/UTextoFis.h"
#include "Fis/UVariableLinguistica.h"
#include "Formulas/UEvaluador.h"

#include <array>
#include <cmath>
#include <functional>

namespace {

// One row per TipoIdioma value, in the order of the enum, because the language is used directly as
// the index. The columns follow the fields: and, or, then, not, is.
constexpr std::array<TPalabrasClave, kNumIdiomas> kPalabrasClave{{
    {"*", "+", "->", "-", "="},
    {"Y", "O", "ENTONCES", "NO", "ES"},
    {"AND", "OR", "THEN", "NOT", "IS"},
}};

// An antecedent nested deeper, or grown longer, than this is not a rule a person wrote.
constexpr int kMaximoNivel = 200;
// Checked both on the text entering each level of the transformation and on the formula an
// operator produces.
constexpr size_t kMaximoLargo = 1 << 20;

// The symbol row holds * and +, which mean something else in a pattern, so a keyword must be
// escaped before it is joined to one.
std::string P(const char* Palabra)
{
    return EscaparPatron(Palabra);
}

} // namespace

// For "X ES A ENTONCES Z ES B" the match covers "X ES A ENTONCES " and leaves the consequent.
// Analizar replaces that match with a single blank.
std::string PatronEntonces(const char* Entonces)
{
    // Read as "(\w*\s+)*" + then + "\s+", leftmost and greedy. Its chunks are atomic, so no
    // run of blanks can be split every way; and a search may start a chain of chunks only where
    // a run of word and blank characters starts: any other start reaches no keyword that the
    // run's start would not reach first, except the keyword found right there, which the second
    // branch takes. So each position is tried once and the search stays linear.
    const std::string k = EscaparPatron(Entonces);
    return "(?<![\\w\\s])(?>\\w*\\s+)*" + k + "\\s+|" + k + "\\s+";
}

// The index is checked, so a language outside the table throws instead of reading past its end.
// The reference stays valid for the whole run.
const TPalabrasClave& PalabrasClave(TipoIdioma Idioma)
{
    return kPalabrasClave.at(static_cast<size_t>(Idioma));
}

namespace {

/// A word of a rule text, or a comma; blanks and brackets only separate.
struct TPieza {
    // Offset in the original text, not in the upper-case copy, so that a rename can cut the exact
    // characters out.
    size_t Inicio;
    size_t Largo;
    std::string Mayusculas;
};

// A comma is a piece of its own even when it touches a word: "(Z ES A), V" gives Z, ES, A, the
// comma and V.
std::vector<TPieza> PiezasDeRegla(const std::string& Texto)
{
    std::vector<TPieza> piezas;
    const auto separa = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')';
    };
    size_t i = 0;
    while (i < Texto.size()) {
        if (separa(Texto[i])) {
            ++i;
            continue;
        }
        // Starting one past i makes the comma a piece of length 1 and guarantees that the loop
        // advances.
        size_t fin = i + 1;
        if (Texto[i] != ',')
            while (fin < Texto.size() && !separa(Texto[fin]) && Texto[fin] != ',')
                ++fin;
        piezas.push_back({i, fin - i, MayusculasFis(Texto.substr(i, fin - i))});
        i = fin;
    }
    return piezas;
}

} // namespace

// Reads the rule as a small state machine and gives the position of the variable and the set of
// each term. The result is all or nothing: one piece out of place returns no terms, and
// RenombrarEnTerminos then leaves that rule's text alone.
std::optional<std::vector<TTerminoRegla>> TerminosDeRegla(const std::string& Texto,
                                                          TipoIdioma Idioma)
{
    const TPalabrasClave& K = PalabrasClave(Idioma);
    const std::vector<TPieza> p = PiezasDeRegla(Texto);
    const auto une = [&K](const std::string& w) { return w == K.Y || w == K.O || w == K.Entonces; };
    // A term runs from Variable to Union. The plain Es and Conjunto states are reached once a
    // negation has been read, so a second one is not accepted there as a negation.
    enum class TEspera { Variable, EsONo, Es, ConjuntoONo, Conjunto, Union };
    TEspera espera = TEspera::Variable;
    // Turns true at the "then" keyword and stays so; it decides both how terms may be joined and
    // the side recorded in each of them.
    bool consecuente = false;
    std::vector<TTerminoRegla> terminos;
    TTerminoRegla t;
    for (size_t k = 0; k < p.size(); ++k) {
        const std::string& w = p[k].Mayusculas;
        const bool coma = w == ",";
        switch (espera) {
        case TEspera::Variable:
            if (coma)
                return std::nullopt;
            t = {};
            t.Variable = p[k].Inicio;
            t.LargoVariable = p[k].Largo;
            t.EnConsecuente = consecuente;
            espera = TEspera::EsONo;
            break;
        case TEspera::EsONo:
            if (w == K.Es)
                espera = TEspera::ConjuntoONo;
            else if (w == K.No)
                espera = TEspera::Es;
            else
                return std::nullopt;
            break;
        case TEspera::Es:
            if (w != K.Es)
                return std::nullopt;
            espera = TEspera::Conjunto;
            break;
        // In "X ES NO BAJO ENTONCES ..." the word NO negates BAJO; in "X ES NO ENTONCES ..." a
        // keyword follows, so NO itself is taken as the set.
        case TEspera::ConjuntoONo:
            // "ES NO SET" negates only when a name follows; a set may itself be called NO.
            if (w == K.No && k + 1 < p.size() && p[k + 1].Mayusculas != "," &&
                !une(p[k + 1].Mayusculas)) {
                espera = TEspera::Conjunto;
                break;
            }
            [[fallthrough]];
        case TEspera::Conjunto:
            if (coma)
                return std::nullopt;
            t.Conjunto = p[k].Inicio;
            t.LargoConjunto = p[k].Largo;
            terminos.push_back(t);
            espera = TEspera::Union;
            break;
        case TEspera::Union:
            // Before "then" terms are joined by a connective and a comma is an error; after it
            // only a comma joins them, so a second "then" is refused too.
            if (consecuente ? !coma : (coma || !une(w)))
                return std::nullopt;
            if (w == K.Entonces)
                consecuente = true;
            espera = TEspera::Variable;
            break;
        }
    }
    // The text must end right after a complete term and must have passed "then". An empty text
    // fails here because it still waits for a variable.
    if (espera != TEspera::Union || !consecuente)
        return std::nullopt;
    return terminos;
}

// Returns the error instead of throwing it, and nothing when the name can be used. The check runs
// on the trimmed upper-case form, the same form the rules are compared in.
std::optional<TErrorFis> ErrorEnNombreVariable(const std::string& Nombre)
{
    const std::string nombre = MayusculasFis(RecortarFis(Nombre));
    if (nombre.empty())
        return TErrorFis(1085, Utf8AWin1252("el nombre está vacío"));
    for (const char c : nombre)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return TErrorFis(1085, Utf8AWin1252("en las reglas un nombre solo lleva letras "
                                                "de la A a la Z, dígitos y _"));
    // The keywords of all the languages are refused, not just those of the current one, so an
    // accepted name does not collide when a rule is read in another language.
    for (const TPalabrasClave& K : kPalabrasClave)
        for (const char* palabra : {K.Y, K.O, K.Entonces, K.No, K.Es})
            if (nombre == palabra)
                return TErrorFis(1085, Utf8AWin1252("\"" + nombre +
                                                    "\" es una palabra clave de las reglas"));
    return std::nullopt;
}

// Only checks that the text is a number, with error 1084 otherwise; the range from 0 to 1 is
// checked by SetPeso with its own error.
double LeerPeso(const std::string& Peso)
{
    double v = 0.0;
    if (!EsNumeroReal(Peso, v))
        throw TErrorFis(1084);
    return v;
}

// TTEM -------------------------------------------------------------------------------------------

std::string TTEM::transformarExpresion(const std::string& Expresion,
                                       const TOperadoresElegidos& Operadores, const char* Es)
{
    // The operators and the "is" keyword stay in the object for the recursive calls. Es is kept as
    // a pointer, so its text must outlive the call; with a null one Termino builds no node and
    // only the text remains.
    FOperadores = Operadores;
    FEs = Es;
    FArbol.clear();
    int raiz = -1;
    std::string r;
    try {
        r = Transformar(Expresion, 0, raiz);
    } catch (...) {
        // A half-built tree must not survive, since EvaluarRegla takes a tree with nodes as
        // complete.
        FArbol.clear();
        throw;
    }
    // The root is the last node built; a formula with a part outside the tree has none.
    if (raiz < 0 || raiz + 1 != static_cast<int>(FArbol.size()))
        FArbol.clear();
    return r;
}

// A name with another character gets no node, which sends the whole rule to the text evaluation.
static bool EsNombreSimple(const std::string& t)
{
    // What the fact search matches as a whole name.
    if (t.empty())
        return false;
    for (const char c : t)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

// Adds a leaf for a text such as " (TEMP ES ALTA) " and returns its index, or -1 when the text has
// another form. That is no error: the caller still has the text. Only one pair of brackets is
// removed, so "((TEMP ES ALTA))" gives -1.
int TTEM::Termino(const std::string& t)
{
    if (!FEs)
        return -1;
    // Blanks and one pair of brackets around VAR ES SET.
    size_t inicio = t.find_first_not_of(" \t\r\n");
    size_t fin = t.find_last_not_of(" \t\r\n");
    if (inicio == std::string::npos)
        return -1;
    if (t[inicio] == '(' && t[fin] == ')' && fin > inicio) {
        ++inicio;
        --fin;
    }
    std::vector<std::string> palabras;
    std::string palabra;
    for (size_t i = inicio; i <= fin && i < t.size(); ++i) {
        const char c = t[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!palabra.empty())
                palabras.push_back(std::move(palabra));
            palabra.clear();
        } else {
            palabra += c;
        }
    }
    if (!palabra.empty())
        palabras.push_back(std::move(palabra));
    if (palabras.size() != 3 || palabras[1] != FEs || !EsNombreSimple(palabras[0]) ||
        !EsNombreSimple(palabras[2]))
        return -1;
    TNodo n;
    n.Variable = palabras[0];
    n.Conjunto = palabras[2];
    FArbol.push_back(std::move(n));
    return static_cast<int>(FArbol.size()) - 1;
}

// Splits the text at its weakest operator, transforms the parts recursively and joins them through
// the chosen operator's definition. Nodo receives the index of the node built for this text, or -1
// if there is none. From weakest to strongest: ->, +, *, -. So "A + B * C" splits at the +, and "A
// * B * C" at the first *, which groups B and C together.
std::string TTEM::Transformar(const std::string& t, int Nivel, int& Nodo)
{
    Nodo = -1;
    if (Nivel > kMaximoNivel || t.size() > kMaximoLargo)
        throw TErrorFis(1068);
    if (t.find_first_of("+*-") == std::string::npos) {
        Nodo = Termino(t);
        return t;
    }
    // The weakest operator outside parentheses splits the text; among equals, the leftmost.
    enum { kNinguno = 99 };
    int fuerza = kNinguno;
    size_t posicion = 0, derecha = 0;
    int nivel = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '(')
            ++nivel;
        else if (c == ')')
            --nivel;
        // Operators inside brackets belong to a deeper level of the recursion and must not split
        // this one.
        if (nivel != 0)
            continue;
        int f = kNinguno;
        size_t d = i + 1;
        if (c == '+')
            f = 2;
        else if (c == '*')
            f = 3;
        else if (c == '-' && i + 1 < t.size() && t[i + 1] == '>') {
            // The arrow takes two characters, so the right part starts at i + 2. The minus of the
            // branch below does not count when it follows an E, which keeps the exponent of 1E-5
            // whole.
            f = 1;
            d = i + 2;
        } else if (c == '-' && i + 1 < t.size() && !(i > 0 && (t[i - 1] == 'E' || t[i - 1] == 'e')))
            f = 4;
        // Strictly less, so a later operator of the same strength does not displace the first.
        if (f < fuerza) {
            fuerza = f;
            posicion = i;
            derecha = d;
        }
    }
    std::string r;
    if (fuerza == kNinguno) {
        if (t.find('E') != std::string::npos)
            return t; // computed as the formula language reads it: no node
        // Drops the first and last characters whatever they are and tries again: " (A*B) " loses
        // its blanks in one round and its brackets in the next, each round counting as a level.
        return t.size() < 2 ? std::string()
                            : Transformar(t.substr(1, t.size() - 2), Nivel + 1, Nodo);
    }
    int derecho = -1, izquierdo = -1;
    // The right part goes first, then the left, then the node itself, so children come before
    // their parent in FArbol and a complete tree has its root last.
    const std::string R = Transformar(t.substr(derecha), Nivel + 1, derecho);
    TNodo n;
    n.Derecho = derecho;
    // The complement has one operand, the text to its right, so no left part is transformed.
    if (fuerza == 4) {
        r = TOperadorFIS::getDefinicion(FOperadores.Complemento, R);
        n.Tipo = TNodo::TTipo::Complemento;
    } else {
        const std::string L = Transformar(t.substr(0, posicion), Nivel + 1, izquierdo);
        n.Izquierdo = izquierdo;
        if (fuerza == 1) {
            r = TOperadorFIS::getDefinicion(FOperadores.Implicacion, L, R);
            n.Tipo = TNodo::TTipo::Implicacion;
        } else if (fuerza == 2) {
            r = TOperadorFIS::getDefinicion(FOperadores.TCoNorma, L, R);
            n.Tipo = TNodo::TTipo::TCoNorma;
        } else {
            r = TOperadorFIS::getDefinicion(FOperadores.TNorma, L, R);
            n.Tipo = TNodo::TTipo::TNorma;
        }
    }
    // A definition that writes an operand twice would double the text at each nested level;
    // without this limit a short rule could grow beyond memory.
    if (r.size() > kMaximoLargo)
        throw TErrorFis(1068);
    // A node is added only when its operands have nodes. A single part without one therefore gives
    // -1 all the way up, and transformarExpresion discards the nodes already stored.
    if (derecho >= 0 && (fuerza == 4 || izquierdo >= 0)) {
        FArbol.push_back(std::move(n));
        Nodo = static_cast<int>(FArbol.size()) - 1;
    }
    return r;
}

// TRegla -----------------------------------------------------------------------------------------

TRegla::TRegla(TEvaluador* evaluador, TipoIdioma idioma) : FEvaluador(evaluador), Fidioma(idioma)
{
    if (!FEvaluador)
        throw TErrorFis(1067);
}

TRegla::~TRegla() = default;

// Replaces the whole analysis of the rule. When it fails with a TErrorFis, the rule keeps the new
// text but no consequents, and it stores the error so that later evaluations raise it again.
void TRegla::SetDefinicionRegla(const std::string& regla, const TListaPertenencia* Entradas,
                                TListaVariableLinguistica& Salidas,
                                const TOperadoresElegidos& Operadores)
{
    if (!Entradas)
        throw TErrorFis(1071);
    // Must come before Analizar, which both writes the formula and evaluates it with these
    // operators.
    FOperadores = Operadores;
    FConsecuentes.clear();
    FConjuntosDeSalida.Clear();
    // Analizar ends by evaluating the rule, and that would raise the error of an earlier analysis
    // if it were still stored.
    FErrorAnalisis.reset();
    try {
        Analizar(regla, Entradas, Salidas);
    } catch (const TErrorFis& e) {
        FErrorAnalisis = e;
        FConsecuentes.clear();
        FConjuntosDeSalida.Clear();
        throw;
    }
}

// Keeps the text and the weight of a rule that could not be analysed, so it can still be listed,
// saved and analysed again. The weight is stored without a range check.
void TRegla::MarcarInvalida(const std::string& regla, double peso, const TErrorFis& Error)
{
    FDefinicionRegla = regla;
    Fpeso = peso;
    FConsecuentes.clear();
    FConjuntosDeSalida.Clear();
    FErrorAnalisis = Error;
}

// Traced for "X ES A Y W NO ES B ENTONCES Z ES C": the consequents become "[[Z,false,C]]" and the
// antecedent, apart from repeated blanks, "X ES A * - (W ES B)". The order matters, since the
// antecedent is found by removing the untouched consequent text from the rule.
void TRegla::Analizar(const std::string& regla, const TListaPertenencia* Entradas,
                      TListaVariableLinguistica& Salidas)
{
    const TPalabrasClave& K = PalabrasClave(Fidioma);
    FDefinicionRegla = regla;
    std::string A = regla;

    // The consequents: what follows the keyword "then".
    std::string C = TExpresionRegular(PatronEntonces(K.Entonces)).ReemplazarTodo(regla, " ");
    // Without the keyword the whole text is the consequent, and its first term names no output;
    // said now, before the text goes into the antecedent's pattern below, which a long text
    // makes too large to compile.
    if (C == regla)
        throw TErrorFis(1070);
    // The antecedent's pattern needs the consequents exactly as written, and C is rewritten from
    // here on.
    const std::string Craw = C;
    // "Z ES C, V NO ES D" turns into the nested list "[[Z,false,C],[ V,true,D]]", each entry
    // holding variable, negation and set.
    C = ReemplazarTexto("[[" + RecortarFis(C) + "]]", ",", "],[");
    // Both negated forms go before the plain "is"; otherwise "Z ES NO C" would be split at ES and
    // leave "NO C" as the name of the set.
    C = TExpresionRegular("\\s+" + P(K.Es) + "\\s+" + P(K.No) + "\\s+").ReemplazarTodo(C, ",true,");
    C = TExpresionRegular("\\s+" + P(K.No) + "\\s+" + P(K.Es) + "\\s+").ReemplazarTodo(C, ",true,");
    C = TExpresionRegular("\\s+" + P(K.Es) + "\\s+").ReemplazarTodo(C, ",false,");

    // The antecedent, with its connectives as operator symbols.
    A = TExpresionRegular("\\s+" + P(K.Entonces) + "\\s*" + EscaparPatron(Craw))
            .ReemplazarTodo(A, " ");
    // Blanks are required on both sides, so the same letters inside a name are not taken for a
    // connective.
    A = TExpresionRegular("\\s+" + P(K.Y) + "\\s+").ReemplazarTodo(A, " * ");
    A = TExpresionRegular("\\s+" + P(K.O) + "\\s+").ReemplazarTodo(A, " + ");

    // Negated terms become complements. Only the keyword goes, not the same letters inside a
    // name (a set called NORMAL keeps its name).
    const TExpresionRegular negado("(\\s*\\w+\\s+)" + P(K.No) + "(\\s+" + P(K.Es) +
                                   "\\s+\\w+\\s+)");
    TCoincidencia m;
    // Each turn rewrites a negation and searches again from the start because the text has
    // changed. The bound on the turns ends the loop even if a replacement were to leave something
    // that matches again.
    for (size_t vueltas = 0; vueltas <= regla.size() && negado.Buscar(A, 0, m); ++vueltas) {
        const std::string sinNo = m.Grupos.at(0) + m.Grupos.at(1);
        // The blank written before the minus keeps Transformar from reading it as an exponent sign
        // after a name that ends in E.
        A = ReemplazarTexto(A, m.Texto, " - (" + sinNo + ") ");
    }

    try {
        FAntecedenteReglaTransformada =
            FTransformadorDeRegla.transformarExpresion(A, FOperadores, K.Es);
    } catch (const TErrorFis&) {
        // Raised again with the rule's text, which the transformation does not know.
        throw TErrorFis(1068, regla);
    }

    for (const std::string& consecuente : ExpandirVector(C)) {
        Arrayofstring items = ExpandirVector(consecuente);
        // Missing parts become empty strings, so the accesses up to items[2] stay in range.
        items.resize(3);
        // A blank after the comma between consequents belongs to no name.
        for (std::string& item : items)
            item = RecortarFis(item);
        // Only output variables are searched, so a consequent that names an input raises 1070.
        const int v = Salidas.getIndice(items[0]);
        if (v < 0)
            throw TErrorFis(1070, items[0]);
        TConjunto* conjunto = Salidas.get(v)->getConjunto(items[2]);
        if (!conjunto)
            throw TErrorFis(1069, items[2] + ", para " + items[0]);
        const bool esNegado = items[1] == "true";
        // This marks a shared set before the rest of the rule is known to be valid, which is why
        // the rule base rebuilds the flags after a failed analysis.
        conjunto->agregarEsNegado(esNegado);
        FConsecuentes.push_back({conjunto, esNegado});
        (void)FConjuntosDeSalida.Add(conjunto);
    }

    // Shows at once whether the antecedent can be computed with the current facts, and leaves a
    // first degree in the rule.
    EvaluarRegla(*Entradas);
}

// Computes the node and its children recursively. False means that the tree cannot give the value,
// not that the rule is wrong; Resultado counts only when true is returned.
bool TRegla::EvaluarArbol(int Nodo, const TListaPertenencia& valores, double& Resultado) const
{
    using TTipo = TTEM::TNodo::TTipo;
    const std::vector<TTEM::TNodo>& arbol = FTransformadorDeRegla.Arbol();
    const TTEM::TNodo& n = arbol[static_cast<size_t>(Nodo)];
    if (n.Tipo == TTipo::Termino) {
        // The first fact of the term, as the text's substitution takes it.
        for (const TPertenencia& h : valores)
            if (h.nombreVaribleLinguistica() == n.Variable && h.nombreConjunto() == n.Conjunto) {
                // A degree that is not finite is refused here, which leaves the decision to the
                // text evaluation.
                Resultado = h.gradoPertencia();
                return std::isfinite(Resultado);
            }
        return false;
    }
    double b = 0.0;
    if (!EvaluarArbol(n.Derecho, valores, b))
        return false;
    if (n.Tipo == TTipo::Complemento)
        return TOperadorFIS::Calcular(FOperadores.Complemento, b, Resultado);
    double a = 0.0;
    if (!EvaluarArbol(n.Izquierdo, valores, a))
        return false;
    switch (n.Tipo) {
    case TTipo::TNorma:
        return TOperadorFIS::Calcular(FOperadores.TNorma, a, b, Resultado);
    case TTipo::TCoNorma:
        return TOperadorFIS::Calcular(FOperadores.TCoNorma, a, b, Resultado);
    case TTipo::Implicacion:
        return TOperadorFIS::Calcular(FOperadores.Implicacion, a, b, Resultado);
    default:
        return false;
    }
}

// Computes the degree of the antecedent and passes it, with the weight and the rule's id, to each
// consequent set. A rule whose analysis failed raises its stored error. ComoTexto skips the tree
// and forces the evaluation through the formula text.
void TRegla::EvaluarRegla(const TListaPertenencia& valores, bool ComoTexto)
{
    if (FErrorAnalisis)
        throw *FErrorAnalisis;
    // The tree computes what the text would, without writing and reading the numbers; where it
    // cannot (a term without fact, an operator that does not compute) the text decides.
    const std::vector<TTEM::TNodo>& arbol = FTransformadorDeRegla.Arbol();
    double directo = 0.0;
    // The root is the last node, as transformarExpresion guarantees for a tree that is not empty.
    if (!ComoTexto && !arbol.empty() &&
        EvaluarArbol(static_cast<int>(arbol.size()) - 1, valores, directo)) {
        FAntecedente = directo;
        for (const TConsecuente& c : FConsecuentes)
            c.Conjunto->agregarModificador(FAntecedente, Fpeso, FidRegla);
        return;
    }
    const TPalabrasClave& K = PalabrasClave(Fidioma);
    // Works on a copy, because the names in the stored formula are needed again at the next
    // evaluation.
    std::string X = FAntecedenteReglaTransformada;
    for (const TPertenencia& h : valores) {
        // The plain searches below spare building a pattern for facts whose names do not appear in
        // this rule.
        const std::string& V = h.nombreVaribleLinguistica();
        const std::string& S = h.nombreConjunto();
        if (V.empty() || S.empty() || X.find(V) == std::string::npos ||
            X.find(S) == std::string::npos)
            continue;
        // Whole names only: the fact of ALTA must not rewrite the start of ALTAS.
        X = TExpresionRegular("(?<!\\w)" + EscaparPatron(V) + "\\s+" + P(K.Es) + "\\s+" +
                              EscaparPatron(S) + "(?!\\w)")
                .ReemplazarTodo(X, NumeroATexto(h.gradoPertencia()));
    }
    double r = 0.0;
    const bool bien = FEvaluador->ResolverEcuacion(X, r);
    FAntecedente = r;
    if (!bien)
        throw TErrorFis(1068, FDefinicionRegla);
    // Reached only when the formula was computed, so a failed evaluation adds no modifier to the
    // outputs.
    for (const TConsecuente& c : FConsecuentes)
        c.Conjunto->agregarModificador(FAntecedente, Fpeso, FidRegla);
}

void TRegla::SetPeso(double peso)
{
    // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
    if (!(peso >= 0.0 && peso <= 1.0))
        throw TErrorFis(1089);
    Fpeso = peso;
}

void TRegla::setFpeso(const std::string& peso)
{
    SetPeso(LeerPeso(peso));
}

// The members change only after all three values were read and the language is known to be in the
// table, so a failed load leaves the rule as it was. The text is not analysed here;
// SetDefinicionRegla has to do that before the rule has consequents.
bool TRegla::Cargar(TDatosEnMemoria& S)
{
    std::string texto;
    uint8_t idioma = 0;
    double peso = 0.0;
    if (!LeerCadenaCompleta(S, texto) || !LeerByte(S, idioma) || !LeerExtendedCompleto(S, peso) ||
        idioma >= kNumIdiomas)
        return false;
    FDefinicionRegla = texto;
    Fidioma = static_cast<TipoIdioma>(idioma);
    Fpeso = peso;
    return true;
}

// Text, language byte and weight, in the order in which Cargar reads them.
bool TRegla::Guardar(TDatosEnMemoria& S)
{
    S.EscribirCadena(FDefinicionRegla);
    const auto idioma = static_cast<uint8_t>(Fidioma);
    S.EscribirPuntero(&idioma, 1);
    S.EscribirExtended(Fpeso);
    return true;
}

// TBaseDeReglas ----------------------------------------------------------------------------------

TBaseDeReglas::TBaseDeReglas(TListaPertenencia* hecho, TListaVariableLinguistica* Salidas,
                             TEvaluador* evaluador, TipoIdioma idioma,
                             const TOperadoresElegidos& Operadores)
    : TColeccion(true), Fhecho(hecho), FSalidas(Salidas), FEvaluador(evaluador), FIdioma(idioma),
      FOperadores(Operadores)
{
}

TBaseDeReglas::~TBaseDeReglas() = default;

TRegla* TBaseDeReglas::getElemento(int indice) const
{
    return static_cast<TRegla*>(TColeccion::Get(indice));
}

// Takes ownership and gives the rule the next id. The counter does not go back when rules are
// removed, so an id is not handed out twice.
void TBaseDeReglas::AgregarRegla(std::unique_ptr<TRegla> Regla)
{
    Asegurar(Regla != nullptr, "TBaseDeReglas: regla nula");
    Regla->SetIdRegla(FnombreReglas++);
    TColeccion::Add(Regla.release());
    ReconstruirEsNegado();
}

// Builds and analyses a rule without adding it. The analysis already marks output sets as negated,
// so a caller that stores the rule must rebuild the flags afterwards, as the methods here do.
std::unique_ptr<TRegla> TBaseDeReglas::NuevaRegla(const std::string& Regla, double peso)
{
    Asegurar(FSalidas != nullptr, "TBaseDeReglas: sin variables de salida");
    auto r = std::make_unique<TRegla>(FEvaluador, FIdioma);
    try {
        r->SetDefinicionRegla(MayusculasFis(Regla), Fhecho, *FSalidas, FOperadores);
        r->SetPeso(peso);
    } catch (...) {
        ReconstruirEsNegado();  // the failed parse may have flagged some sets
        throw;
    }
    return r;
}

void TBaseDeReglas::AgregarRegla(const std::string& Regla, const std::string& peso)
{
    // Read first, so a weight that is not a number fails before the analysis touches any set.
    const double valor = LeerPeso(peso);
    AgregarRegla(NuevaRegla(Regla, valor));
}

void TBaseDeReglas::AgregarRegla(const std::string& Regla, double peso)
{
    AgregarRegla(NuevaRegla(Regla, peso));
}

void TBaseDeReglas::AgregarRegla(const std::string& Regla)
{
    AgregarRegla(Regla, 1.0);
}

// A rule that fails with a TErrorFis is added all the same, marked invalid, so the rules after it
// keep their positions. The error is returned instead of thrown.
std::optional<TErrorFis> TBaseDeReglas::AgregarReglaGuardada(const std::string& Regla, double peso)
{
    try {
        AgregarRegla(NuevaRegla(Regla, peso));
        return std::nullopt;
    } catch (const TErrorFis& e) {
        auto r = std::make_unique<TRegla>(FEvaluador, FIdioma);
        r->MarcarInvalida(MayusculasFis(Regla), peso, e);
        AgregarRegla(std::move(r));
        return e;
    }
}

void TBaseDeReglas::ReemplazarRegla(int indice, const std::string& Regla, double peso)
{
    // The new rule is analysed completely before the old one is replaced, so a failure leaves the
    // old one in place. The id passes to the new rule.
    TRegla* vieja = getElemento(indice);
    std::unique_ptr<TRegla> nueva = NuevaRegla(Regla, peso);
    nueva->SetIdRegla(vieja->idRegla());
    TColeccion::Put(indice, nueva.release());  // frees the old one
    ReconstruirEsNegado();
}

// The caller becomes the owner. The flags are rebuilt so that the sets no longer count the
// negations of the removed rule.
std::unique_ptr<TRegla> TBaseDeReglas::QuitarRegla(int Indice)
{
    std::unique_ptr<TRegla> r(static_cast<TRegla*>(Extraer(Indice).release()));
    ReconstruirEsNegado();
    return r;
}

// Unlike ReemplazarRegla, this leaves the id of the given rule as it is.
void TBaseDeReglas::putElemento(int indice, std::unique_ptr<TRegla> regla)
{
    Asegurar(regla != nullptr, "TBaseDeReglas: regla nula");
    (void)getElemento(indice);
    TColeccion::Put(indice, regla.release());  // frees the previous one
    ReconstruirEsNegado();
}

// The id counter is not reset, so rules added later continue the numbering.
void TBaseDeReglas::Vaciar()
{
    Clear();
    ReconstruirEsNegado();
}

// The modifiers of all output sets are reset before the first rule runs, because several rules may
// add to the same set and the degrees of the last pass must not mix with the new ones. A rule that
// raises an error ends the pass, and the rules after it are not evaluated.
void TBaseDeReglas::evaluarReglas(const TListaPertenencia& hecho)
{
    if (FSalidas)
        for (int v = 0; v < FSalidas->Count(); ++v) {
            TListaConjuntoBorroso& conjuntos = FSalidas->get(v)->ListaConjuntoBorroso();
            for (int c = 0; c < conjuntos.Count(); ++c)
                conjuntos.Get(c)->ReiniciarModificadores();
        }
    for (int i = 0; i < Count(); ++i)
        getElemento(i)->EvaluarRegla(hecho, FComoTexto);
}

// Only the searched text is put in upper case; the stored ones are compared as they are. With
// repeated rules the first one is found, and -1 means none.
int TBaseDeReglas::getIndice(const std::string& definicion) const
{
    const std::string buscado = MayusculasFis(definicion);
    for (int i = 0; i < Count(); ++i)
        if (getElemento(i)->DefinicionRegla() == buscado)
            return i;
    return -1;
}

// A definition that is not found is ignored without an error.
void TBaseDeReglas::cambiarPesoRegla(const std::string& definicion, const std::string& Peso)
{
    if (const int i = getIndice(definicion); i >= 0)
        getElemento(i)->setFpeso(Peso);
}

// Finds the rule by its text and does nothing when there is none. The replacement keeps the old
// weight and id, and the old rule stays if the new text fails.
void TBaseDeReglas::ModificarDefinicionRegla(const std::string& ViejaDefinicion,
                                             const std::string& NuevaDefinicion)
{
    const int i = getIndice(ViejaDefinicion);
    if (i < 0)
        return;
    Asegurar(FSalidas != nullptr, "TBaseDeReglas: sin variables de salida");
    TRegla* vieja = getElemento(i);
    auto nueva = std::make_unique<TRegla>(FEvaluador, FIdioma);
    try {
        nueva->SetDefinicionRegla(NuevaDefinicion, Fhecho, *FSalidas, FOperadores);
        nueva->SetPeso(vieja->peso());
    } catch (...) {
        ReconstruirEsNegado();
        throw;
    }
    nueva->SetIdRegla(vieja->idRegla());
    TColeccion::Put(i, nueva.release());  // frees the old one
    ReconstruirEsNegado();
}

// Analyses again, in place, the rules marked in Cambiar, which needs at least as many entries as
// the texts that are visited. A failure marks that rule invalid and the loop goes on; the first
// error is raised at the end.
void TBaseDeReglas::Reanalizar(const std::vector<std::string>& Textos,
                               const std::vector<bool>& Cambiar)
{
    Asegurar(FSalidas != nullptr, "TBaseDeReglas: sin variables de salida");
    std::optional<TErrorFis> primero;
    for (int i = 0; i < Count() && i < static_cast<int>(Textos.size()); ++i) {
        if (!Cambiar[static_cast<size_t>(i)])
            continue;
        TRegla* r = getElemento(i);
        const double peso = r->peso();
        try {
            r->SetDefinicionRegla(Textos[static_cast<size_t>(i)], Fhecho, *FSalidas, FOperadores);
        } catch (const TErrorFis& e) {
            r->MarcarInvalida(Textos[static_cast<size_t>(i)], peso, e);
            if (!primero)
                primero = e;
        }
    }
    // Must precede the throw, so that the flags match the rules even when some of them failed.
    ReconstruirEsNegado();
    if (primero)
        throw *primero;
}

// Looks up the names of all the rules again, which renews the set pointers held by their
// consequents.
void TBaseDeReglas::ReanalizarReglas()
{
    std::vector<std::string> textos;
    for (int i = 0; i < Count(); ++i)
        textos.push_back(getElemento(i)->DefinicionRegla());
    Reanalizar(textos, std::vector<bool>(textos.size(), true));
}

// Renames the variable in the antecedents when it is an input, or in the consequents when it is an
// output. The changed rules are analysed at once, so an output must already carry its new name in
// FSalidas. An empty old name changes nothing; errors of the new analysis are thrown.
bool TBaseDeReglas::CambioEnNombreVariable(const std::string& ViejoNombre,
                                           const std::string& NuevoNombre, bool EsEntrada)
{
    const std::string viejo = MayusculasFis(RecortarFis(ViejoNombre));
    if (viejo.empty())
        return true;
    RenombrarEnTerminos(RecortarFis(NuevoNombre), [&](const std::string& Texto,
                                                     const TTerminoRegla& T, size_t& Inicio,
                                                     size_t& Largo) {
        // An input is looked for only outside the consequents and an output only inside them, so
        // equal flags mean the wrong side.
        if (T.EnConsecuente == EsEntrada ||
            MayusculasFis(Texto.substr(T.Variable, T.LargoVariable)) != viejo)
            return false;
        Inicio = T.Variable;
        Largo = T.LargoVariable;
        return true;
    });
    return true;
}

// The variable of the term must match too, so a set of the same name in another variable keeps its
// name.
bool TBaseDeReglas::CambioEnNombreConjunto(const std::string& VariableLing,
                                           const std::string& ViejoNombreConjunto,
                                           const std::string& NuevoNombreConjunto,
                                           bool EsEntrada)
{
    const std::string variable = MayusculasFis(RecortarFis(VariableLing));
    const std::string viejo = MayusculasFis(RecortarFis(ViejoNombreConjunto));
    if (variable.empty() || viejo.empty())
        return true;
    RenombrarEnTerminos(RecortarFis(NuevoNombreConjunto), [&](const std::string& Texto,
                                                             const TTerminoRegla& T,
                                                             size_t& Inicio, size_t& Largo) {
        if (T.EnConsecuente == EsEntrada ||
            MayusculasFis(Texto.substr(T.Variable, T.LargoVariable)) != variable ||
            MayusculasFis(Texto.substr(T.Conjunto, T.LargoConjunto)) != viejo)
            return false;
        Inicio = T.Conjunto;
        Largo = T.LargoConjunto;
        return true;
    });
    return true;
}

// Nombre decides for each term whether it is renamed and gives the place of the name. Everything
// outside those places is copied unchanged: with X renamed to TEMP, "X ES A ENTONCES Z ES B"
// becomes "TEMP ES A ENTONCES Z ES B".
void TBaseDeReglas::RenombrarEnTerminos(
    const std::string& Nuevo,
    const std::function<bool(const std::string&, const TTerminoRegla&, size_t&, size_t&)>&
        Nombre)
{
    std::vector<std::string> textos;
    std::vector<bool> cambiar;
    for (int i = 0; i < Count(); ++i) {
        const TRegla& r = *getElemento(i);
        const std::string& texto = r.DefinicionRegla();
        std::string t;
        size_t desde = 0;
        if (const auto terminos = TerminosDeRegla(texto, r.idioma()))
            for (const TTerminoRegla& termino : *terminos) {
                size_t inicio = 0, largo = 0;
                if (!Nombre(texto, termino, inicio, largo))
                    continue;
                // Copies what lies between the last replaced name and this one. It relies on the
                // terms coming in text order, so that inicio is not before desde.
                t.append(texto, desde, inicio - desde);
                t += Nuevo;
                desde = inicio + largo;
            }
        t.append(texto, desde, std::string::npos);
        // Rules whose text stays the same are not analysed again, which includes those that could
        // not be split into terms.
        cambiar.push_back(t != texto);
        textos.push_back(std::move(t));
    }
    Reanalizar(textos, cambiar);
}

// Clears the flags and sets them again from the consequents of the present rules, since a shared
// set cannot tell which rule a flag came from. Invalid rules have no consequents and add nothing.
void TBaseDeReglas::ReconstruirEsNegado()
{
    if (!FSalidas)
        return;
    FSalidas->reIniciarEsNegado();
    for (int i = 0; i < Count(); ++i)
        for (const TRegla::TConsecuente& c : getElemento(i)->Consecuentes())
            c.Conjunto->agregarEsNegado(c.Negado);
}

// After the collection's own data come the text and the weight of each rule, in order. Ids,
// language and stored errors are not written.
bool TBaseDeReglas::Guardar(TDatosEnMemoria& S)
{
    (void)TColeccion::Guardar(S);
    for (int i = 0; i < Count(); ++i) {
        S.EscribirCadena(getElemento(i)->DefinicionRegla());
        S.EscribirExtended(getElemento(i)->peso());
    }
    return true;
}
