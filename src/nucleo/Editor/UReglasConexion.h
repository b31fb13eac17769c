#pragma once

class TElemento;
class TListaElementosDinamico;

/// Whether a new link Origen -> Destino may enter the diagram whose elements are Elementos. A
/// refusal shows its coded message (a link onto itself is refused silently): 1027 a clone with
/// what it pictures, 1019 a second input where one is allowed, 1018 an input where none is,
/// 1021 a relation already there, 1033 a loop among previous values, 1014 an algebraic loop.
bool ValidarConexion(const TListaElementosDinamico& Elementos, TElemento* Origen,
                     TElemento* Destino);

/// Whether A can be reached again from B through information connections (a material delay
/// leads to its output flow, a clone's connections stand for its original's), so that a link
/// A -> B would close a loop. A previous value breaks a loop. Each element is examined once, so
/// a stored loop never hangs the search. TErrorProgramacion when either is missing.
bool BuscarCiclo(const TListaElementosDinamico& Elementos, TElemento* A, TElemento* B);
