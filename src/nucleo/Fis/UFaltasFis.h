#pragma once

// What keeps a fuzzy system from running as a model element: an input that no element linked
// into the fuzzy element feeds, a variable without sets, no outputs, no rules. The editor asks
// before it accepts such a system, and the element dialog says it when the element is invalid.

#include <string>
#include <vector>

class TFIS;

struct TFaltasFis {
    bool SinEntradas = false;
    bool SinSalidas = false;
    bool SinReglas = false;
    std::vector<std::string> EntradasSueltas;  // inputs named as no related element
    std::vector<std::string> EntradasSinConjuntos;
    std::vector<std::string> SalidasSinConjuntos;
    bool Ninguna() const;
};

/// The faults of Fis; Relacionados: the names of the elements that feed the fuzzy element,
/// compared with the inputs ignoring case and surrounding blanks.
TFaltasFis FaltasFis(TFIS& Fis, const std::vector<std::string>& Relacionados);

/// One line per fault, in the current language (Windows-1252), after a heading; "" when there
/// is none.
std::string TextoFaltasFis(const TFaltasFis& Faltas);

/// The question that follows the faults when the editor is accepted.
std::string PreguntaConservarFis();
