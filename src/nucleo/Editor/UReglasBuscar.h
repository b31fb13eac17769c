#pragma once

#include <array>
#include <string>
#include <vector>

class TElemento;
class TListaElementosDinamico;

/// The kind filter of the element finder: its captions in order, "[Todos]" first.
inline constexpr std::array<const char*, 10> kTiposBuscables = {
    "[Todos]", "Par\xE1metros", "Niveles",   "Flujos",     "Retardos",
    "Tablas",  "Auxiliares",    "Exogenas",  "SubModelos", "Clones"};

/// The elements of Lista, in list order, that pass the kind filter IndiceTipo (a position in
/// kTiposBuscables; 0, or one outside it, lets every kind pass) and, with SoloMalDefinidos,
/// only those whose last check failed.
std::vector<TElemento*> ElementosBuscados(const TListaElementosDinamico& Lista, int IndiceTipo,
                                          bool SoloMalDefinidos);

/// What the finder shows of an element: "Definicion:" and its definition, CR LF,
/// "Descripcion:" and its description.
std::string DescripcionBuscada(const TElemento& Elemento);

/// Elemento when it still belongs to Lista, nullptr otherwise (or for nullptr).
TElemento* ElementoQueSigue(const TListaElementosDinamico& Lista, const TElemento* Elemento);
