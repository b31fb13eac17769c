#pragma once
// The stock-and-flow side of generating elements from an influence diagram: each asked element
// is made through the editing controller, so that one undo takes the whole generation back.

#include "Influencias/UVistasInfluencia.h"

#include <vector>

class TManejadorElementos;

/// Makes the asked elements in Manejador's model, named as asked, as a single step of its undo.
/// A name the model already has is reported ("El Elemento <name> ya existe") and skipped. Each
/// element goes to its node's place, moved onto the canvas and off anything already there. A
/// flow runs straight from the level it drains to the level it fills (a level made now stands
/// at the other's height); with one level, a straight pipe leaves the level's side facing the
/// flow's place, its valve under that place, and a cloud stands at the free end. Answers how
/// many were made.
int GenerarEnForrester(TManejadorElementos& Manejador, const std::vector<TPedidoGenerar>& Pedidos);
