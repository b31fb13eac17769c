#pragma once

// The points of the fuzzy plots, without a chart: a membership function, a set, a variable, a
// fuzzifier moved to a crisp value, the clipped consequent of one rule, the aggregated output of
// a variable and the cut of an output along one input. The chart of the editor draws what these
// give; tests call them directly.

#include "Fis/UFuncionMembresia.h"

#include <optional>
#include <string>
#include <vector>

class TConjunto;
class TDifusor;
class TFIS;
class TOperadoresFIS;
class TRegla;
class TVariableLinguistica;

struct TPuntoFis {
    double X = 0;
    double Y = 0;
    bool operator==(const TPuntoFis&) const = default;
};

/// A point a user may grab: the set it belongs to, its X and the membership there.
struct TPuntoEspecialFis {
    std::string Conjunto;
    double X = 0;
    double Y = 0;
};

/// One curve of a plot, with the left axis range the plot asks for (none: the chart's own).
struct TCurvaFis {
    std::string Titulo;
    std::vector<TPuntoFis> Puntos;
    std::optional<double> EjeMinimo;
    std::optional<double> EjeMaximo;
};

/// The most points one curve gets: a step too small for its range is widened to this.
inline constexpr int kMaximoPuntosCurva = 20000;

/// The function sampled from the smaller to the larger of Inicio and Fin every Paso; a singleton
/// is the vertical line at its point, from 0 to 1 every 0.1. Nothing when Paso is not positive
/// and finite.
std::vector<TPuntoFis> PuntosFuncion(const TFuncionMembresia& Funcion, double Inicio, double Fin,
                                     double Paso);
/// The set over its universe only, every hundredth of its function's width (of the universe's
/// when the function has none); a set without function gives no points.
TCurvaFis CurvaConjunto(const TConjunto& Conjunto);
/// The parameter points of the set that lie in its universe.
std::vector<TPuntoEspecialFis> PuntosEspeciales(const TConjunto& Conjunto);
/// One curve per set of the variable, in set order.
std::vector<TCurvaFis> CurvasVariable(const TVariableLinguistica& Variable);
/// The fuzzifier's shape moved so that its own reference point stands at PuntoReferencia,
/// titled "Difusor", in increasing X.
TCurvaFis CurvaDifusor(const TDifusor& Difusor, double PuntoReferencia);
/// The first consequent set of the rule (its complement when the rule negates it) through the
/// rule's implication with the degree the rule's antecedent reached at its last evaluation.
/// Nothing for a rule without consequents. The left axis goes to 1.1 times that degree.
TCurvaFis CurvaConsecuente(const TRegla& Regla);
/// The aggregated output of the variable as its last inference left it, with the system's
/// operators: at each of Intervalos + 1 even points of the universe, the value the centre of
/// mass integrates there. No points when no set carries a modifier (a system without rules);
/// the left axis starts just below 0.
TCurvaFis CurvaAgregacion(const TVariableLinguistica& Variable, TOperadoresFIS& Operadores,
                          int Intervalos = 100);
/// The output S at 16 points of the input X, evenly from its lower to its upper bound. The input
/// named Quieta (when it is another input than X) takes ValorY; every other input, in input
/// order, the next number of the bracketed list Quietas. Raises TErrorFis 1070 for a missing X
/// or S, 1074 when the list is empty with more than two inputs, is not numbers or is too short,
/// and what evaluating raises.
TCurvaFis CurvaCorte(TFIS& Fis, const std::string& VariableX, const std::string& Quieta,
                     const std::string& VariableS, const std::string& Quietas, double ValorY);
