#pragma once

#include "Comunes/UColeccion.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Fis/UConjuntoBorroso.h"
#include "Fis/UOperadoresFIS.h"
#include "Fis/UPertenencia.h"
#include "Traductor/UError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TEvaluador;
class TListaVariableLinguistica;

/// The keywords of one rule language, in capitals.
struct TPalabrasClave {
    const char* Y;
    const char* O;
    const char* Entonces;
    const char* No;
    const char* Es;
};
const TPalabrasClave& PalabrasClave(TipoIdioma Idioma);
/// The pattern that finds the antecedent and the keyword "then" of a rule, for replacing it;
/// it matches what "(\w*\s+)*" + then + "\s+" matches, in time linear in the text.
std::string PatronEntonces(const char* Entonces);

/// Where the rule grammar puts a name: the variable and the set of one term (VAR ES SET,
/// VAR NO ES SET or VAR ES NO SET) as byte ranges of the rule text.
struct TTerminoRegla {
    size_t Variable = 0;
    size_t LargoVariable = 0;
    size_t Conjunto = 0;
    size_t LargoConjunto = 0;
    bool EnConsecuente = false;  // after the keyword "then": the variable is an output
};
/// The terms of a rule text written in the keywords of Idioma (ignoring case), in order;
/// std::nullopt when the text does not follow the rule grammar.
std::optional<std::vector<TTerminoRegla>> TerminosDeRegla(const std::string& Texto,
                                                          TipoIdioma Idioma);
/// Why Nombre cannot stand for a linguistic variable in a rule text (TErrorFis 1085 with the
/// reason); std::nullopt when it can: letters a-z, digits and "_", not a keyword of any
/// language. A set's name stands in a rule the same way.
std::optional<TErrorFis> ErrorEnNombreVariable(const std::string& Nombre);

/// Rewrites a rule's antecedent into a formula of the chosen operators, the terms kept as text.
class TTEM {
public:
    /// One node of the antecedent's tree: a term VAR ES SET, or a chosen operator of one or two
    /// nodes (their indices in the tree).
    struct TNodo {
        enum class TTipo : uint8_t { Termino, TNorma, TCoNorma, Implicacion, Complemento };
        TTipo Tipo = TTipo::Termino;
        int Izquierdo = -1;
        int Derecho = -1;
        std::string Variable;
        std::string Conjunto;
    };

    /// Raises TErrorFis 1068 for an antecedent nested or grown beyond what a person writes.
    /// With Es (the keyword of the terms), the tree of the formula is built as well.
    std::string transformarExpresion(const std::string& Expresion,
                                     const TOperadoresElegidos& Operadores,
                                     const char* Es = nullptr);
    const TOperadoresElegidos& operadores() const { return FOperadores; }
    /// The tree of the last formula, its root last; empty when some part of the formula is
    /// neither a term nor an operator of terms (such a formula is computed only as text).
    const std::vector<TNodo>& Arbol() const { return FArbol; }

private:
    /// Nodo: the index of the text's node in the tree, -1 when it has none.
    std::string Transformar(const std::string& t, int Nivel, int& Nodo);
    /// The node of a term text, -1 when the text is not one.
    int Termino(const std::string& t);
    TOperadoresElegidos FOperadores;
    const char* FEs = nullptr;
    std::vector<TNodo> FArbol;
};

/// A rule typed as text: an antecedent of terms VAR ES SET (or VAR NO ES SET) joined by Y and O,
/// ENTONCES, and consequents VAR ES SET, VAR ES NO SET or VAR NO ES SET separated by commas.
class TRegla : public TElementoAlmacen {
public:
    /// One consequent: an output set and whether the rule negates it.
    struct TConsecuente {
        TConjunto* Conjunto;  // the output variable's own set; not owned
        bool Negado;
    };

    /// Raises TErrorFis 1067 without evaluator (lent, not owned).
    TRegla(TEvaluador* evaluador, TipoIdioma idioma);
    ~TRegla() override;

    /// Parses the text against the output variables and tries it with the facts. Raises
    /// TErrorFis 1071 without facts, 1070 or 1069 for a consequent that names nothing, 1068
    /// when the antecedent does not compute; the rule is then not valid and keeps its text.
    void SetDefinicionRegla(const std::string& regla, const TListaPertenencia* Entradas,
                            TListaVariableLinguistica& Salidas,
                            const TOperadoresElegidos& Operadores);
    /// Computes the antecedent with the facts and adds weight x degree as a modifier to each
    /// consequent set. Raises TErrorFis 1068 when it does not compute, or the error that made
    /// the rule invalid.
    /// ComoTexto computes the antecedent's formula as text even where its tree can be computed
    /// directly; the results agree but for the last bits, and it is there for comparing.
    void EvaluarRegla(const TListaPertenencia& valores, bool ComoTexto = false);

    /// The consequent sets, each once.
    TListaConjuntoBorroso& getConjuntosDeSalida() { return FConjuntosDeSalida; }
    const std::vector<TConsecuente>& Consecuentes() const { return FConsecuentes; }
    const TOperadoresElegidos& getOperadores() const { return FOperadores; }
    double peso() const { return Fpeso; }
    /// Raises TErrorFis 1089 outside [0, 1].
    void SetPeso(double peso);
    /// Raises TErrorFis 1084 for a text that is not a number, 1089 outside [0, 1].
    void setFpeso(const std::string& peso);
    const std::string& DefinicionRegla() const { return FDefinicionRegla; }
    const std::string& AntecedenteReglaTransformada() const { return FAntecedenteReglaTransformada; }
    double Antecedente() const { return FAntecedente; }
    int idRegla() const { return FidRegla; }
    void SetIdRegla(int Id) { FidRegla = Id; }
    TipoIdioma idioma() const { return Fidioma; }
    /// False after a parse that failed; ErrorAnalisis then tells why.
    bool EsValida() const { return !FErrorAnalisis.has_value(); }
    const std::optional<TErrorFis>& ErrorAnalisis() const { return FErrorAnalisis; }

    /// The rule's own record: text, language byte and weight.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

private:
    friend class TBaseDeReglas;
    /// Keeps a text that does not parse, with its weight, as an invalid rule.
    void MarcarInvalida(const std::string& regla, double peso, const TErrorFis& Error);
    void Analizar(const std::string& regla, const TListaPertenencia* Entradas,
                  TListaVariableLinguistica& Salidas);
    /// The antecedent from its tree; false when a term has no fact or an operator does not
    /// compute.
    bool EvaluarArbol(int Nodo, const TListaPertenencia& valores, double& Resultado) const;

    std::string FDefinicionRegla;
    std::string FAntecedenteReglaTransformada;
    double FAntecedente = 0.0;
    double Fpeso = 1.0;
    TListaConjuntoBorroso FConjuntosDeSalida{false};
    std::vector<TConsecuente> FConsecuentes;
    TTEM FTransformadorDeRegla;
    TEvaluador* FEvaluador;
    TipoIdioma Fidioma;
    TOperadoresElegidos FOperadores;
    int FidRegla = 0;
    std::optional<TErrorFis> FErrorAnalisis;
};

/// The rules of one system, in the order added. Every change keeps each output set's negation
/// flags in line with the rules that name it, as a full parse in order would leave them.
class TBaseDeReglas : public TColeccion {
public:
    /// Facts, outputs and evaluator are lent, not owned.
    TBaseDeReglas(TListaPertenencia* hecho, TListaVariableLinguistica* Salidas,
                  TEvaluador* evaluador, TipoIdioma idioma, const TOperadoresElegidos& Operadores);
    ~TBaseDeReglas() override;

    /// Gives the rule the next identifier and appends it.
    void AgregarRegla(std::unique_ptr<TRegla> Regla);
    /// Upper-cases, parses and tries the text, then appends the rule. Raises TErrorFis 1084 or
    /// 1089 for the weight and what parsing raises; nothing is added then.
    void AgregarRegla(const std::string& Regla, const std::string& peso);
    void AgregarRegla(const std::string& Regla, double peso);
    void AgregarRegla(const std::string& Regla);
    /// As AgregarRegla, but a text that no longer parses is kept as an invalid rule (with its
    /// weight, so that it is written back) and its error is answered.
    std::optional<TErrorFis> AgregarReglaGuardada(const std::string& Regla, double peso);

    /// Upper-cases and parses the text with the weight in place of the rule at indice, which
    /// keeps its identifier. On failure the base is unchanged and the error passes on.
    void ReemplazarRegla(int indice, const std::string& Regla, double peso);
    [[nodiscard]] std::unique_ptr<TRegla> QuitarRegla(int Indice);
    TRegla* getElemento(int indice) const;
    /// Replaces (and frees) the rule at indice.
    void putElemento(int indice, std::unique_ptr<TRegla> regla);
    /// Removes and frees every rule.
    void Vaciar();

    /// Clears the modifiers of every output set and evaluates every rule in order. Failures
    /// pass on.
    void evaluarReglas(const TListaPertenencia& hecho);
    /// Whether the rules' antecedents are computed as text only (see TRegla::EvaluarRegla).
    void SetComoTexto(bool Valor) { FComoTexto = Valor; }

    /// The first rule whose text is the upper-cased definition, or -1.
    int getIndice(const std::string& definicion) const;
    bool existeRegla(const std::string& definicion) const { return getIndice(definicion) >= 0; }
    void cambiarPesoRegla(const std::string& definicion, const std::string& Peso);
    /// Parses the new text (as it stands) in place of that rule; on failure the rule stays as
    /// it was and the error passes on.
    void ModificarDefinicionRegla(const std::string& ViejaDefinicion,
                                  const std::string& NuevaDefinicion);
    /// Renames an input (EsEntrada) or an output where the rule grammar puts that variable:
    /// keywords, set names and the other side's variables keep theirs, and a text that does
    /// not follow the grammar is left as it is. The rules changed are parsed again; a rule that
    /// then fails stays, invalid, and the first such error passes on after all were done.
    bool CambioEnNombreVariable(const std::string& ViejoNombre, const std::string& NuevoNombre,
                                bool EsEntrada);
    /// Renames the set of that input or output in its terms VAR ES SET, VAR NO ES SET and
    /// VAR ES NO SET of every rule, with the same handling of failures.
    bool CambioEnNombreConjunto(const std::string& VariableLing,
                                const std::string& ViejoNombreConjunto,
                                const std::string& NuevoNombreConjunto, bool EsEntrada);
    /// Parses every rule again (with the current operators); failures as above.
    void ReanalizarReglas();

    void setHecho(TListaPertenencia* hecho) { Fhecho = hecho; }
    void setSalidas(TListaVariableLinguistica* Salidas) { FSalidas = Salidas; }
    void setOperadores(const TOperadoresElegidos& Operadores) { FOperadores = Operadores; }
    void setIdioma(TipoIdioma Idioma) { FIdioma = Idioma; }
    const TOperadoresElegidos& operadores() const { return FOperadores; }
    TipoIdioma idioma() const { return FIdioma; }
    TListaPertenencia* hecho() const { return Fhecho; }

    /// Rebuilds the negation flags of every output set from the rules, in order.
    void ReconstruirEsNegado();

    /// A count, then each rule's text and weight.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

private:
    using TColeccion::Add;
    std::unique_ptr<TRegla> NuevaRegla(const std::string& Regla, double peso);
    /// Parses the rules marked in Cambiar with the new texts; a rule that fails stays with its
    /// new text, invalid, and the first failure passes on once all were done.
    void Reanalizar(const std::vector<std::string>& Textos, const std::vector<bool>& Cambiar);
    /// Writes Nuevo in place of the name Nombre picks from each term (its range in Inicio
    /// and Largo; false to leave the term), in the rules that follow the grammar, and parses
    /// the rules that changed.
    void RenombrarEnTerminos(
        const std::string& Nuevo,
        const std::function<bool(const std::string&, const TTerminoRegla&, size_t&, size_t&)>&
            Nombre);

    int FnombreReglas = 0;
    TListaPertenencia* Fhecho;
    TListaVariableLinguistica* FSalidas;
    TEvaluador* FEvaluador;
    TipoIdioma FIdioma;
    TOperadoresElegidos FOperadores;
    bool FComoTexto = false;
};

/// The weight text as a number; raises TErrorFis 1084 when it is not one.
double LeerPeso(const std::string& Peso);
