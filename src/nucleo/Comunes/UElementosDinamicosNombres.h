#pragma once
// Name checks that need the element being renamed, beside the list-wide ones of
// UElementosDinamicos.h.

#include <string>

class TElemento;
class TListaElementosDinamico;

/// EsNombreValido for Elemento's new name: its own name in other letters clashes with nothing.
bool NombreLibrePara(const TElemento& Elemento, const TListaElementosDinamico& Lista,
                     const std::string& Texto);
