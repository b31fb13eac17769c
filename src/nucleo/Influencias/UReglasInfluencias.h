#pragma once
// What the influence dialogs list, drawn nowhere.

#include <array>
#include <vector>

class TElemento;
class TListaElementosInfluencia;

/// The find dialog's types, in its list's order: every node, elements, clones, loop markers.
inline constexpr std::array<const char*, 4> kTiposBuscablesInfluencia = {"[Todos]", "Elemento",
                                                                         "Clon", "Ciclo"};

/// The nodes of Lista that pass the type filter at Tipo (an index of kTiposBuscablesInfluencia;
/// none for any other), in list order.
std::vector<TElemento*> ElementosInfluenciaBuscados(const TListaElementosInfluencia& Lista,
                                                    int Tipo);

/// The nodes whose description the properties dialog edits: every node but clones, in list
/// order.
std::vector<TElemento*> ElementosConPropiedades(const TListaElementosInfluencia& Lista);

/// The nodes that influence Elemento, one per incoming line in order, a clone given as the
/// element it stands for.
std::vector<TElemento*> ElementosQueInfluyen(const TElemento& Elemento);
