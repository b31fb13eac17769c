#pragma once

#include "Comunes/UUtilidades.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

/// A shape that answers whether a pixel belongs to it: the outline of an icon or a sector, in
/// model pixels. Pixel (x, y) belongs when its centre (x + 0.5, y + 0.5) lies inside the shape,
/// so a rectangle (L, T, R, B) holds L..R-1 and T..B-1, and the ellipse, the rounded rectangle
/// and the polygon built on the same corners hold no pixel outside it. Asking allocates nothing,
/// and neither does making one of up to 8 points.
class TRegion {
public:
    enum class TForma : uint8_t { Rectangulo, Elipse, RectanguloRedondeado, Poligono };

    static TRegion Rectangulo(const TRectangulo& R);
    /// The ellipse inscribed in R.
    static TRegion Elipse(const TRectangulo& R);
    /// R with its corners cut by quarters of an ellipse AnchoEsquina x AltoEsquina.
    static TRegion RectanguloRedondeado(const TRectangulo& R, int32_t AnchoEsquina,
                                        int32_t AltoEsquina);
    /// Filled by the winding rule: a point is inside when the outline turns around it.
    static TRegion Poligono(std::vector<TPunto> Puntos);
    static TRegion Poligono(std::initializer_list<TPunto> Puntos);

    bool contains(int32_t X, int32_t Y) const;
    TForma Forma() const { return FForma; }
    /// The smallest rectangle that holds every pixel of the region.
    TRectangulo Caja() const { return FCaja; }

private:
    TRegion(TForma Forma, const TRectangulo& Caja) : FForma(Forma), FCaja(Caja) {}
    bool EnElipse(double Cx, double Cy, double A, double B, double X, double Y) const;

    const TPunto* Puntos() const { return FMuchos.empty() ? FPocos.data() : FMuchos.data(); }

    TForma FForma;
    TRectangulo FCaja;  // normalized
    int32_t FAnchoEsquina = 0;
    int32_t FAltoEsquina = 0;
    // A polygon's points: inline when few (every icon's), else on the heap.
    std::array<TPunto, 8> FPocos{};
    std::vector<TPunto> FMuchos;
    size_t FCuenta = 0;
};
