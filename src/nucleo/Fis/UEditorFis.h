#pragma once

// What the fuzzy-system editor decides without its windows: the default parameters of a
// membership function, a new variable, the universe as text, when the variable and set buttons
// act, and adding a set so that the rules keep pointing at live sets.

#include "Fis/UFuncionMembresia.h"

#include <string>
#include <vector>

class TFIS;
class TVariableLinguistica;

/// The kinds the membership-function dialog offers: all six, or the four a fuzzifier may have.
std::vector<std::string> TiposFuncionDialogo(bool EsDifusor);

/// The default parameter text of a kind (name ignoring case; "" for an unknown one) over the
/// universe, or over [0, 60] with width 10 without one, each number with up to 15 digits.
std::string ParametrosPorDefecto(const std::string& Tipo, const TDominio* Universo);

/// "[lower,upper]".
std::string TextoUniverso(const TDominio& Universo);

/// Adds a variable named Nombre (in capitals), or "NUEVA_ENTRADA_n" / "NUEVA_SALIDA_n" (n the
/// count before, plus 1) when Nombre is empty, over [0, 100] with three sets and, for an input,
/// a one-point singleton fuzzifier at 0. Answers the name, or "" when the list already holds
/// that name (nothing is added then).
std::string AgregarVariableNueva(TFIS& Fis, bool Entrada, const std::string& Nombre = {});

/// Whether "Modificar Variable" acts for these edits: the universe text is two numbers and a
/// bound differs, or the bounds are the same and the name differs.
bool ModificarVariableHabilitado(const TVariableLinguistica& Variable, const std::string& Nombre,
                                 const std::string& Universo);

/// The state of the set buttons after an edit of the set's name, parameters or kind.
struct TBotonesConjunto {
    int Seleccion = -1;        // the entry selected in the set combo
    bool Agregar = false;      // "&Agregar"
    bool Doble = false;        // the double-duty button enabled
    bool Modificar = false;    // its caption: "&Modificar" (true) or "&Eliminar"
    bool RecargarSeleccion = false;  // the selected set is loaded again into the edits
};
/// Conjuntos: the combo's entries; Seleccion: its selection before the edit; AgregarAntes: the
/// state "&Agregar" had.
TBotonesConjunto BotonesConjunto(const TVariableLinguistica* Variable,
                                 const std::vector<std::string>& Conjuntos, int Seleccion,
                                 bool AgregarAntes, const std::string& Nombre,
                                 const std::string& Parametros, const std::string& Tipo);

/// "&Agregar": a set of that kind, parameters and name over the variable's own universe; a set
/// of that name already there is rebuilt in place, rules following. Raises what building the
/// set raises (TErrorFis 1076 for an empty name, 1085 for a name the rules cannot read, 1077
/// for an unknown kind, 1062-1065, 1074),
/// the variable unchanged; false when the variable is not there.
bool AgregarConjunto(TFIS& Fis, const std::string& Variable, bool Entrada,
                     const std::string& Tipo, const std::string& Parametros,
                     const std::string& Nombre);

/// What to say before a set of that kind, parameters and name is made over Universo: the set
/// lies wholly outside the universe (no value of the variable belongs to it), has no width, or
/// its parameters run backwards. The engine takes each of these, though no user means them.
/// Empty when there is none of these, or when the engine refuses the set itself (it says why).
std::string AvisoConjunto(const std::string& Tipo, const std::string& Parametros,
                          const std::string& Nombre, const TDominio& Universo);
