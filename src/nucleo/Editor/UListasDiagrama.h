#pragma once

#include "Comunes/UElementosDinamicos.h"

#include <cstdint>
#include <memory>
#include <string>

class TDatosProyecto;

/// Gives a project data object the diagram's lists: graphic elements, links and sectors, so that
/// a model saved carries its graphic blocks and a model loaded shows where every element sits.
void CrearListasDiagrama(TDatosProyecto& Datos);

/// The diagram's element of kind Tipo with its icon's top-left corner at (X, Y); nullptr for a
/// kind that is no icon of its own (links, sectors, clouds). A flow starts with no origin, a
/// clone with no original.
std::unique_ptr<TElemento> CrearElementoDiagrama(TTipoElemento Tipo, int32_t X, int32_t Y,
                                                 const std::string& Nombre);
