#pragma once
// What the sector map computes without drawing: its copies of the diagram's sectors, the arrows
// between them, the boxes written back into the sectors and the extent it draws.

#include "Comunes/UUtilidades.h"

#include <memory>
#include <vector>

class TLineaSect;
class TListaElementosDinamico;
class TListaSector;
class TSector;

/// Whether some element lying in B's rectangle has an incoming connection whose origin lies in
/// A's rectangle (a clone standing for the element it pictures), or some flow's pipe starts in
/// A's rectangle and ends in B's. The rectangles are the sectors' places in the diagram.
bool HayRelacionEntreSectores(const TSector& A, const TSector& B,
                              const TListaElementosDinamico& Elementos);

/// Empties Copias and fills it with one copy of each sector of Sectores, in order; a sector
/// whose box was moved in the map shows it there.
void CopiarSectores(const TListaSector& Sectores, TListaSector& Copias);

/// The arrows of the map: for every ordered pair of different sectors of Sectores related as
/// above, one arrow between the copies at the same positions of Copias (none when a position is
/// missing there), from outline to outline through the midpoint of the two boxes' centres, its
/// points multiplied by Zoom.
std::vector<std::unique_ptr<TLineaSect>> CalcularLineasSectores(
    const TListaSector& Sectores, const TListaElementosDinamico& Elementos,
    TListaSector& Copias, float Zoom);

/// For every position valid in both lists whose copy's rectangle differs from the sector's,
/// the sector keeps the copy's rectangle as its description area. True when one changed.
bool EscribirCajasSectores(const TListaSector& Copias, TListaSector& Sectores);

/// The area the map draws in: the union of the sectors' name labels and of each sector's
/// rectangle read as left, top, width and height (twice its real reach, which leaves room to
/// move the boxes).
TRectangulo ExtensionMapa(const TListaSector& Sectores);
