#pragma once

#include <vector>

class TElemento;
class TListaElementosDinamico;

/// The elements of a model in the order in which a run evaluates them: clones left out, a
/// submodel's elements in its place; previous values first (one that reads another before the
/// one it reads), then the elements that read nothing, then each element once what its incoming
/// connections name is ordered. Every level comes before the flows attached to it, so that it
/// integrates their values of the previous step. False when a loop that no previous value breaks
/// (or a ring of previous values) is left; Orden then holds what could be ordered. Reads the
/// model only.
bool CalcularOrdenEvaluacion(const TListaElementosDinamico& Elementos,
                             std::vector<TElemento*>& Orden);
