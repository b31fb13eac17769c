#pragma once

// Why an equation that does not check is wrong, as far as its text tells: what the element
// dialog and the error message say beside "Error en la ecuación".

#include <cstdint>
#include <string>

class TElemento;
class TListaElementosDinamico;

struct TDiagnosticoEcuacion {
    /// The reason in the interface's words (Windows-1252); empty when the text shows none.
    std::string Motivo;
    /// Where the fault is: a byte offset into the definition and how many bytes it covers;
    /// Posicion -1 when the fault has no place (an input the equation never names).
    int32_t Posicion = -1;
    int32_t Largo = 0;
};

/// Reads Definicion as Elemento's equation: parentheses that do not pair, a name that is no
/// input, reserved variable or function (Modelo, when given, tells an element of the model
/// that lacks its link from one that does not exist), a function called with a count of
/// arguments it does not take, a table without exactly one input, an input the equation does
/// not use. The first fault found, in that order.
TDiagnosticoEcuacion DiagnosticarEcuacion(const TElemento& Elemento, const std::string& Definicion,
                                          const TListaElementosDinamico* Modelo = nullptr);

/// The error message's extra text: the definition, then on a line of its own the reason and the
/// position counted from 1, when there are.
std::string TextoErrorEcuacion(const std::string& Definicion, const TDiagnosticoEcuacion& D);
