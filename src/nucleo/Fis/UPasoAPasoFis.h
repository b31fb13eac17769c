#pragma once

// One run of a fuzzy system on crisp inputs the user chooses, with every stage kept for the
// editor to show: the degree of each input in each set, the outputs, the rules that fired and
// the curves of the clipped consequents and of the aggregated outputs.
//
//     TListaUnidad valores = ValoresMediosEntradas(fis);          // [50,50] for [0,100] inputs
//     if (!AsignarValoresEscritos("10 20", valores)) ...          // the text is kept as it was
//     const TPasoFis paso = EjecutarPaso(fis, valores);

#include "Fis/UPertenencia.h"
#include "Fis/UPuntosGraficasFis.h"

#include <string>
#include <vector>

class TFIS;

/// Each input at the middle of its universe, in input order.
TListaUnidad ValoresMediosEntradas(TFIS& Fis);

/// "[v1,v2,...]", every number with up to 15 significant digits.
std::string TextoValores(const TListaUnidad& Valores);

/// An input's entry: "NAME: value" after a reset, "NAME :value" once the user gave the value.
std::string TextoEntrada(const TUnidad& Valor, bool DadoPorElUsuario);

/// Reads numbers separated by commas or blanks, with or without brackets, and gives them to the
/// values in order (further numbers are ignored). False, the values unchanged, for a text that
/// holds anything but numbers or fewer numbers than values.
bool AsignarValoresEscritos(const std::string& Texto, TListaUnidad& Valores);

/// A rule that fired: its text ("definition = degree V.A.P.R es degree x weight"), its weight
/// and its clipped consequent.
struct TReglaActivaFis {
    std::string Texto;
    double Peso = 0;
    TCurvaFis Consecuente;
};

/// The degrees of one input: "SET = degree" per fact.
struct TPertenenciasEntradaFis {
    std::string Entrada;
    std::vector<std::string> Conjuntos;
};

struct TPasoFis {
    /// False when the system gave no result (no inputs, no outputs); everything below is empty.
    bool Evaluado = false;
    std::vector<TPertenenciasEntradaFis> Pertenencias;
    TListaUnidad Salidas;
    /// "NAME = value" per output.
    std::vector<std::string> TextosSalidas;
    /// The aggregated output set of each output, in output order.
    std::vector<TCurvaFis> Agregaciones;
    std::vector<TReglaActivaFis> ReglasActivas;
};

/// Evaluates the system on the values and reads every stage while no one else evaluates it.
/// Raises what the evaluation raises (TErrorFis).
TPasoFis EjecutarPaso(TFIS& Fis, const TListaUnidad& Valores);
