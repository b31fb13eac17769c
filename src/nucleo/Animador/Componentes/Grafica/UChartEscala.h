#pragma once

#include <string>
#include <vector>

/// The range an axis shows, Minimo < Maximo and both finite once it went through RangoUtil.
struct TEscalaChart {
    double Minimo = 0;
    double Maximo = 100;
};

/// A range that can be drawn: the ends swapped when the minimum is above the maximum, widened
/// around the value when they are equal, and Reserva when an end is not finite.
TEscalaChart RangoUtil(double Minimo, double Maximo, TEscalaChart Reserva = {});

/// The step of at most MaxMarcas + 1 marks over the range: 1, 2 or 5 times a power of ten.
double PasoAgradable(double Rango, int MaxMarcas);

/// The marks of an axis: multiples of the step inside the range. Incremento > 0 asks for that
/// step; one that would make more than MaxMarcas marks is widened to a multiple of itself.
std::vector<double> MarcasEje(const TEscalaChart& Escala, double Incremento, int MaxMarcas,
                              double* PasoUsado = nullptr);

/// The text of a mark, independent of the locale: as many decimals as the step needs, and
/// scientific notation for very large or small steps; -0 reads "0".
std::string TextoMarca(double Valor, double Paso);

/// The text of a value beside its point: six significant digits, locale-free.
std::string TextoValor(double Valor);
