#pragma once

// The rule builder without its lists: a rule text composed from one choice per variable, and a
// rule text read back as choices. The Spanish keywords of the rule language are used.

#include <string>
#include <vector>

/// One variable's list in the builder: its sets, the chosen one, the negation mark and whether
/// the variable takes part in the rule.
struct TListaReglaFis {
    std::string Variable;  // in capitals, as the lists hold it
    std::vector<std::string> Conjuntos;
    int Seleccionado = 0;  // -1: none
    bool Negado = false;
    bool Habilitado = true;

    std::string ConjuntoSeleccionado() const;
};

/// A term read from a rule text: variable, set and whether it was negated.
struct TClausulaReglaFis {
    std::string Variable;
    std::string Conjunto;
    bool Negado = false;
    bool operator==(const TClausulaReglaFis&) const = default;
};

/// A rule text read into terms; OperadorY tells the connector of the antecedent.
struct TReglaLeidaFis {
    bool OperadorY = true;
    std::vector<TClausulaReglaFis> Antecedente;
    std::vector<TClausulaReglaFis> Consecuente;
};

/// "A ES X Y B NO ES Y ENTONCES C ES Z,D ES W" from the enabled lists, in capitals; the
/// antecedent joined by " Y " (OperadorY) or " O ".
std::string ComponerRegla(const std::vector<TListaReglaFis>& Entradas,
                          const std::vector<TListaReglaFis>& Salidas, bool OperadorY);

/// Reads a rule text: split at "ENTONCES"; the antecedent at " O " when the text holds one,
/// else at " Y "; the consequent at commas; each term at " ES ". A variable followed by " NO",
/// or a set preceded by "NO ", is negated. Keywords are found ignoring case; names come back in
/// capitals.
TReglaLeidaFis LeerRegla(const std::string& Regla);

/// Shows the terms on the lists: every list is disabled; each term's list (by exact name)
/// selects its set when it has it, takes the term's negation and is enabled.
void MostrarClausulas(std::vector<TListaReglaFis>& Listas,
                      const std::vector<TClausulaReglaFis>& Clausulas);

/// Whether switching list Indice off leaves fewer than Minimo lists enabled: the switch is
/// then refused.
bool DebeSeguirHabilitada(const std::vector<TListaReglaFis>& Listas, size_t Indice, int Minimo);
