#pragma once

#include "Comunes/UUtilidades.h"

#include <cstdint>
#include <vector>

/// Many boxes filed by the cells of a uniform grid they reach, so that the boxes meeting a
/// rectangle are found by looking at the cells it covers, not at every box.
class TIndiceCajas {
public:
    /// Cells of Celda x Celda pixels (at least 16).
    explicit TIndiceCajas(int32_t Celda = 256);

    /// Replaces the contents: item i has the box Cajas[i] (either corner order); an empty box
    /// meets nothing and is left out. With as many items as before and few boxes changed, only
    /// those are filed again (aside, looked at by every query until the next full filing).
    void Construir(const std::vector<TRectangulo>& Cajas);
    /// Appends to Items, in ascending order, every item whose box meets R as
    /// IntersectanRectangulos says.
    void Buscar(const TRectangulo& R, std::vector<int32_t>& Items) const;
    /// Appends to Items, in ascending order, every item whose box holds the pixel (X, Y)
    /// (Left..Right-1, Top..Bottom-1).
    void BuscarPunto(int32_t X, int32_t Y, std::vector<int32_t>& Items) const;
    int32_t Cuenta() const { return int32_t(FCajas.size()); }
    const TRectangulo& Caja(int32_t Item) const { return FCajas[size_t(Item)]; }

private:
    /// Cells meeting R, clamped to the grid; false when R misses the grid.
    bool Celdas(const TRectangulo& R, int32_t& C0, int32_t& F0, int32_t& C1, int32_t& F1) const;
    template <typename TPrueba>
    void Recoger(const TRectangulo& R, TPrueba Prueba, std::vector<int32_t>& Items) const;

    void Archivar();

    /// Cells are 2^FBits pixels a side.
    int32_t FBitsBase;
    int32_t FBits;
    int32_t FX0 = 0, FY0 = 0, FColumnas = 0, FFilas = 0;
    std::vector<TRectangulo> FCajas; // normalized
    /// The items of cell c are FItems[FInicio[c] .. FInicio[c + 1]), ascending; an item set
    /// aside is skipped there.
    std::vector<int32_t> FInicio;
    std::vector<int32_t> FItems;
    /// Items whose box changed since the grid was filed: looked at one by one.
    std::vector<int32_t> FAparte;
    std::vector<bool> FEsAparte;
    /// Which query last took an item, so that one reaching several cells is taken once.
    mutable std::vector<uint32_t> FVisto;
    mutable uint32_t FConsulta = 0;
};
