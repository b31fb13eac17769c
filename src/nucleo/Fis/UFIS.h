#pragma once

#include "Comunes/UElementoAlmacenar.h"
#include "Fis/UBorrosificacion.h"
#include "Fis/UOperadoresFIS.h"
#include "Fis/UPertenencia.h"
#include "Fis/UReglas.h"
#include "Fis/UVariableLinguistica.h"

#include <memory>
#include <mutex>
#include <string>

class TEvaluador;

/// What a fuzzy system offers its model element and its editor: its own lists and choices.
struct TPropiedadesFIS {
    TListaVariableLinguistica* Entradas = nullptr;
    TListaVariableLinguistica* Salidas = nullptr;
    TOperadoresElegidos Operadores;
    TBaseDeReglas* BaseDeReglas = nullptr;
    TListaUnidad* ValoresSalidas = nullptr;
    TTipoDeBorrosificador DeBorrosificador = TTipoDeBorrosificador::Deborrosificador_Singleton;
};

/// A fuzzy inference system: input and output variables, rules, operators, a fuzzifier and a
/// defuzzifier, computed through its own formula evaluator. Evaluar and Preparar may be called
/// from several threads at once; they take turns.
class TFIS : public TObjeto, public IElementoAlmacenable {
public:
    TFIS();
    ~TFIS() override;
    TFIS(const TFIS&) = delete;
    TFIS& operator=(const TFIS&) = delete;

    /// Prepares the operators, fuzzifier and defuzzifier when needed, and computes the figure of
    /// every output set that lacks one. Raises TErrorFis when an operator does not prepare.
    void Preparar();
    /// The crisp outputs (one per output variable, in order) for the inputs named in Variables.
    /// False for empty arrays, and when the defuzzifier gives no result (it failed, or there is
    /// no output variable). Raises TErrorFis 1072 when names and values differ in number, 1085
    /// for an empty name, 1087 when no input yields a fact, the error of a rule that does not
    /// compute, and the report of an output whose mean of centres does not compute.
    bool Evaluar(const Arrayofstring& Variables, const ArrayOfExtended& Valores,
                 TListaUnidad& salida);

    /// The record: 7 operator bytes, inputs, outputs, rules, 16 zero bytes.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// Reads the whole record, then parses the rules. False, with the system unchanged, for a
    /// damaged record. A rule that no longer parses is kept (its text is written back) as an
    /// invalid rule, reported through the message port, and the answer is false.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    /// A system of its own with this one's record, to be evaluated apart from it (a sampling on
    /// another thread while this one is edited). Rules that do not parse are kept silently, as
    /// invalid rules. Raises TErrorFis when the record does not read back.
    std::unique_ptr<TFIS> Copia();
    /// Whether the last Cargar took its record whole, every rule kept (those that did not
    /// parse as invalid rules): the system then writes back what it read.
    bool RegistroLeidoEntero() const { return FRegistroLeidoEntero; }

    const TPropiedadesFIS& PropiedadesFis() const { return FPropiedadesFis; }
    /// Takes the record's choices and copies its variables, rules and values (lists of this
    /// system stay as they are), then prepares.
    void SetPropiedadesFis(const TPropiedadesFIS& Propiedades);

    /// A change of t-norm, t-conorm, implication or complement parses the rules again with it.
    void SetTNorma(TipoT_Norma Valor);
    void SetTConorma(TipoT_CoNorma Valor);
    void SetImplicacion(TipoImplicacion Valor);
    void SetComplemento(TipoComplemento Valor);
    void SetAgregacion(TipoAgregacion Valor);
    void SetTipoDeDeborrosificador(TTipoDeBorrosificador Valor);
    TipoT_Norma TNorma() const { return FTNorma; }
    TipoT_CoNorma TConorma() const { return FTConorma; }
    TipoImplicacion Implicacion() const { return FImplicacion; }
    TipoComplemento Complemento() const { return FComplemento; }
    TipoAgregacion Agregacion() const { return FAgregacion; }
    TTipoDeBorrosificador TipoDeDeborrosificador() const { return FTipoDeDeborrosificador; }
    TipoIdioma IdiomaReglas() const { return FIdiomaReglas; }
    bool EsFisPreparado() const { return FEsFisPreparado; }
    /// The output figures and operators are prepared again before the next evaluation.
    void Despreparar();
    /// Holds off every evaluation while the editor changes parts of the system in place (a set
    /// dragged on a plot).
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Cerrojo() const
    {
        return std::unique_lock<std::recursive_mutex>(FCerrojo);
    }

    // Editing --------------------------------------------------------------------------------

    /// A variable with a one-point singleton fuzzifier at 0 and the universe [min, max]; a name
    /// already present (ignoring case) adds nothing.
    void AgregarVariableLinguistica(const std::string& Nombre, double ValorMinDominio,
                                    double ValorMaxDominio, bool esEntrada);
    /// Raises TErrorFis 1070 for a missing variable and the set creation errors.
    void AgregarConjuntoBorroso(TTipoFuncionMembresia funcion, const std::string& Parametros,
                                const std::string& NombreConjunto,
                                const std::string& NombreVariableLinguistica, bool esEntrada);
    /// Parses the rule (upper-cased) with trial facts and adds it with weight 1. Raises
    /// TErrorFis 1071 when there are no trial facts, and the parse errors.
    void AgregarRegla(const std::string& regla);
    /// Removes and frees the variable of that exact name and every rule that names it.
    void BorrarVariableLinguistica(const std::string& nombre);
    /// Removes and frees the set and every rule that names it, plain or negated.
    bool BorrarConjunto(const std::string& varLing, const std::string& Conjunto);
    /// As above, in the inputs (Entrada) or the outputs only: an input and an output may share
    /// a name.
    void BorrarVariableLinguistica(const std::string& nombre, bool Entrada);
    bool BorrarConjunto(const std::string& varLing, bool VarEntrada, const std::string& Conjunto);
    /// Renames the variable and sets its universe (text of two numbers); its sets are built
    /// again over their full domain, and the rules follow the new name. False when the variable
    /// is absent; raises TErrorFis, changing nothing, 1075 for an empty name or one that another
    /// variable of the list has and 1074 for the universe; and the error of a rule that no
    /// longer parses (which stays, invalid).
    bool ModificarVariableLinguistica(const std::string& varLing, bool VarEntrada,
                                      const std::string& NuevoNombre, const std::string& Dominio);
    /// Rebuilds the set from a kind name, parameters and a new name; the rules follow a new
    /// name. False when the variable or the set is absent; raises TErrorFis 1076, changing
    /// nothing, when another set of the variable has the new name. When the set cannot be built
    /// it is restored and the error passes on.
    bool ModificarConjunto(const std::string& varLing, bool VarEntrada,
                           const std::string& ViejoConjunto,
                           const std::string& TipoFuncionMembresia, const std::string& Parametros,
                           const std::string& NuevoNombreConjunto);
    /// Puts the new text and weight in place of the rule; false, with the rules unchanged, when
    /// the rule is absent or the new one does not parse or has a weight outside [0, 1].
    bool ModificarRegla(const std::string& reglaVieja, const std::string& ReglaNueva,
                        double PesoNuevo);

    // The parts, for the editor ---------------------------------------------------------------

    TListaVariableLinguistica& VariablesDeEntrada() { return FVariablesDeEntrada; }
    TListaVariableLinguistica& VariablesDeSalida() { return FVariablesDeSalida; }
    TBaseDeReglas& BaseDeReglas() { return *FBaseDeReglas; }
    TListaPertenencia& Hechos() { return FHechos; }
    TBorrosificador& Borrosificador() { return FBorrosificador; }
    TDeborrosificador& Deborrosificador() { return FDeborrosificador; }
    TOperadoresFIS& Operadores() { return FOperadores; }
    TListaUnidad& ValoresSalidas() { return FValoresSalidas; }

private:
    bool CargarRegistro(TDatosEnMemoria& S, bool Avisar);
    /// Fuzzifies a random value of every input (normal, mean the universe's lower end and
    /// deviation its upper end) into the facts, and lends them to the rules (none when empty).
    void PonerHechosDePrueba();
    void ActualizarOperadoresElegidos();
    void ReanalizarConOperadores();
    /// Removes the rules with a term Nombra picks (or, for a text that does not follow the
    /// rule grammar, that PatronSinGramatica matches) and those that point into Variable's
    /// sets or at Conjunto.
    void QuitarReglasDe(
        const std::function<bool(const std::string&, const TTerminoRegla&)>& Nombra,
        const std::string& PatronSinGramatica, const TVariableLinguistica* Variable,
        const TConjunto* Conjunto);

    mutable std::recursive_mutex FCerrojo;
    // The evaluator is declared first: everything below borrows it and dies before it.
    std::unique_ptr<TEvaluador> FEvaluador;
    TOperadoresFIS FOperadores;
    TListaVariableLinguistica FVariablesDeEntrada;
    TListaVariableLinguistica FVariablesDeSalida;
    TListaPertenencia FHechos;
    std::unique_ptr<TBaseDeReglas> FBaseDeReglas;
    TBorrosificador FBorrosificador;
    TDeborrosificador FDeborrosificador;
    TListaUnidad FValoresSalidas;
    TipoT_Norma FTNorma = TipoT_Norma::TN_Minimo;
    TipoT_CoNorma FTConorma = TipoT_CoNorma::TCN_Maximo;
    TipoAgregacion FAgregacion = TipoAgregacion::Maximo;
    TipoImplicacion FImplicacion = TipoImplicacion::IMP_MIN;
    TipoComplemento FComplemento = TipoComplemento::ComplementoA;
    TTipoDeBorrosificador FTipoDeDeborrosificador =
        TTipoDeBorrosificador::Deborrosificador_Singleton;
    TipoIdioma FIdiomaReglas = TipoIdioma::Esp;
    TPropiedadesFIS FPropiedadesFis;
    bool FEsFisPreparado = false;
    bool FRegistroLeidoEntero = false;
};
