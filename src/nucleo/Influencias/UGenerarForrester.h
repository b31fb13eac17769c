#pragma once
// The stock-and-flow side of generating elements from an influence diagram: each asked element
// is made through the editing controller, so that one undo takes the whole generation back.

#include "Influencias/UVistasInfluencia.h"

#include <vector>

class TManejadorElementos;

/// Makes the asked elements in Manejador's model, named as asked, as a single step of its undo.
/// A name the model already has is reported ("El Elemento <name> ya existe") and skipped. A flow
/// is dragged from the level it drains to the level it fills, its valve halfway; where it has
/// no level a cloud stands, placed so that the valve falls on the flow's own place. Answers how
/// many were made.
int GenerarEnForrester(TManejadorElementos& Manejador, const std::vector<TPedidoGenerar>& Pedidos);
