/*
 * Finds the boxes that meet a rectangle or hold a point through a uniform grid kept in two flat
 * arrays. Construir must run before a query can find anything; it either files all the boxes anew
 * or sets the few changed ones aside. A query tests the boxes set aside one by one, then those
 * filed in the cells it covers, and checks each candidate against its current box, since sharing a
 * cell does not prove a meeting. Queries are const but write the shared visit marks, so two of
 * them must not run at once on the same index.
 */
#include "Editor/UIndiceCajas.h"

#include <algorithm>

namespace {

TRectangulo Normal(const TRectangulo& R)
{
    return {std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
            std::max(R.Top, R.Bottom)};
}

// Expects ordered corners: a box with reversed corners would pass for empty, so boxes go through
// Normal first.
bool Vacia(const TRectangulo& R)
{
    return R.Right <= R.Left || R.Bottom <= R.Top;
}

} // namespace

// The cell side is rounded up to a power of two so that a shift can replace a division: 256 gives
// 8 bits, 300 gives 9, a side of 512. It stops growing at 24 bits.
TIndiceCajas::TIndiceCajas(int32_t Celda) : FBitsBase(4)
{
    while (FBitsBase < 24 && (int32_t(1) << FBitsBase) < Celda)
        ++FBitsBase;
    FBits = FBitsBase;
}

bool TIndiceCajas::Celdas(const TRectangulo& R, int32_t& C0, int32_t& F0, int32_t& C1,
                          int32_t& F1) const
{
    if (FColumnas == 0 || Vacia(R))
        return false;
    // Shifts round down, also left of and above the origin.
    const int64_t c0 = (int64_t(R.Left) - FX0) >> FBits;
    const int64_t f0 = (int64_t(R.Top) - FY0) >> FBits;
    // The last pixel R holds is Right - 1, Bottom - 1.
    const int64_t c1 = (int64_t(R.Right) - 1 - FX0) >> FBits;
    const int64_t f1 = (int64_t(R.Bottom) - 1 - FY0) >> FBits;
    // The miss has to be detected before clamping, or a box wholly outside would be pulled onto
    // the border cells.
    if (c1 < 0 || f1 < 0 || c0 >= FColumnas || f0 >= FFilas)
        return false;
    C0 = int32_t(std::max<int64_t>(c0, 0));
    F0 = int32_t(std::max<int64_t>(f0, 0));
    C1 = int32_t(std::min<int64_t>(c1, FColumnas - 1));
    F1 = int32_t(std::min<int64_t>(f1, FFilas - 1));
    return true;
}

void TIndiceCajas::Construir(const std::vector<TRectangulo>& Cajas)
{
    // The quick way needs an existing grid and the same count, because items are known by their
    // position.
    if (Cajas.size() == FCajas.size() && FColumnas > 0) {
        // Between two paints, most boxes stay where they were.
        const size_t limite = 64 + Cajas.size() / 64;
        size_t i = 0;
        for (; i < Cajas.size() && FAparte.size() <= limite; ++i) {
            const TRectangulo c = Normal(Cajas[i]);
            // The loop gives up once too many boxes are aside, for 6400 boxes more than 64 + 100 =
            // 164. Leaving it halfway does no harm, since the full filing below rewrites every box
            // and empties the list. Boxes set aside add up over successive calls, so small changes
            // also end in a full filing.
            if (c == FCajas[i])
                continue;
            FCajas[i] = c;
            if (!FEsAparte[i]) {
                FEsAparte[i] = true;
                FAparte.push_back(int32_t(i));
            }
        }
        if (i == Cajas.size() && FAparte.size() <= limite) {
            std::sort(FAparte.begin(), FAparte.end());
            return;
        }
    }
    FCajas.resize(Cajas.size());
    for (size_t i = 0; i < Cajas.size(); ++i)
        FCajas[i] = Normal(Cajas[i]);
    Archivar();
}

void TIndiceCajas::Archivar()
{
    bool alguna = false;
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const TRectangulo& c : FCajas) {
        if (Vacia(c))
            continue;
        x0 = alguna ? std::min<int64_t>(x0, c.Left) : c.Left;
        y0 = alguna ? std::min<int64_t>(y0, c.Top) : c.Top;
        x1 = alguna ? std::max<int64_t>(x1, c.Right) : c.Right;
        y1 = alguna ? std::max<int64_t>(y1, c.Bottom) : c.Bottom;
        alguna = true;
    }
    FColumnas = FFilas = 0;
    FInicio.clear();
    FItems.clear();
    FAparte.clear();
    FEsAparte.assign(FCajas.size(), false);
    FVisto.assign(FCajas.size(), 0);
    FConsulta = 0;
    // With only empty boxes the grid keeps zero columns, which Celdas takes as no grid.
    if (!alguna)
        return;
    // A grid of about a million cells at most: boxes spread over a huge area take larger ones.
    FBits = FBitsBase;
    while (((x1 - x0) >> FBits) * ((y1 - y0) >> FBits) > (1 << 20))
        ++FBits;
    FX0 = int32_t(x0);
    FY0 = int32_t(y0);
    // The far edge is exclusive, hence the 1 taken off: a width of 256 needs one column of 256,
    // not two.
    FColumnas = int32_t(((x1 - x0 - 1) >> FBits) + 1);
    FFilas = int32_t(((y1 - y0 - 1) >> FBits) + 1);
    // Counted, then placed: every cell's items in one array, ascending by item.
    FInicio.assign(size_t(FColumnas) * size_t(FFilas) + 1, 0);
    int32_t c0, f0, c1, f1;
    // Each count goes one slot past its cell, so that the running sum turns the counts into
    // starting places: counts 2, 0, 3 become 0, 2, 2, 5.
    for (const TRectangulo& c : FCajas)
        if (Celdas(c, c0, f0, c1, f1))
            for (int32_t f = f0; f <= f1; ++f)
                for (int32_t k = c0; k <= c1; ++k)
                    ++FInicio[size_t(f) * size_t(FColumnas) + size_t(k) + 1];
    for (size_t i = 1; i < FInicio.size(); ++i)
        FInicio[i] += FInicio[i - 1];
    FItems.resize(size_t(FInicio.back()));
    // A separate write position per cell, so that FInicio keeps the starts. Both passes must visit
    // the same cells, or the items would overrun their slots.
    std::vector<int32_t> lleno(FInicio.begin(), FInicio.end() - 1);
    for (int32_t i = 0; i < int32_t(FCajas.size()); ++i)
        if (Celdas(FCajas[size_t(i)], c0, f0, c1, f1))
            for (int32_t f = f0; f <= f1; ++f)
                for (int32_t k = c0; k <= c1; ++k)
                    FItems[size_t(lleno[size_t(f) * size_t(FColumnas) + size_t(k)]++)] = i;
}

template <typename TPrueba>
void TIndiceCajas::Recoger(const TRectangulo& R, TPrueba Prueba, std::vector<int32_t>& Items) const
{
    if (FCajas.empty() || Vacia(R))
        return;
    if (++FConsulta == 0) { // wrapped: old marks could be taken for this query's
        std::fill(FVisto.begin(), FVisto.end(), 0);
        FConsulta = 1;
    }
    const size_t desde = Items.size();
    for (const int32_t item : FAparte)
        if (Prueba(FCajas[size_t(item)]))
            Items.push_back(item);
    // These starting values make the loops run zero times when Celdas finds no cell and leaves
    // them untouched.
    int32_t c0 = 0, f0 = 0, c1 = -1, f1 = -1;
    Celdas(R, c0, f0, c1, f1);
    for (int32_t f = f0; f <= f1; ++f)
        for (int32_t k = c0; k <= c1; ++k) {
            const size_t celda = size_t(f) * size_t(FColumnas) + size_t(k);
            for (int32_t j = FInicio[celda]; j < FInicio[celda + 1]; ++j) {
                const int32_t item = FItems[size_t(j)];
                // An item set aside is filed under its old box and was already tested above;
                // taking it here could list it twice.
                if (FVisto[size_t(item)] == FConsulta || FEsAparte[size_t(item)])
                    continue;
                FVisto[size_t(item)] = FConsulta;
                if (Prueba(FCajas[size_t(item)]))
                    Items.push_back(item);
            }
        }
    // Only this query's items are sorted; what the caller already had in Items stays in place.
    std::sort(Items.begin() + std::ptrdiff_t(desde), Items.end());
}

void TIndiceCajas::Buscar(const TRectangulo& R, std::vector<int32_t>& Items) const
{
    const TRectangulo r = Normal(R);
    Recoger(
        r,
        [&r](const TRectangulo& c) {
            // Strict comparisons: boxes 0..10 and 10..20 only touch and do not meet. An empty box
            // fails too, which matters for items set aside, as they may have become empty.
            return std::max(c.Left, r.Left) < std::min(c.Right, r.Right) &&
                   std::max(c.Top, r.Top) < std::min(c.Bottom, r.Bottom);
        },
        Items);
}

void TIndiceCajas::BuscarPunto(int32_t X, int32_t Y, std::vector<int32_t>& Items) const
{
    // No box can hold this coordinate, because right and bottom edges are exclusive, and X + 1
    // would overflow.
    if (X == INT32_MAX || Y == INT32_MAX)
        return;
    Recoger(
        {X, Y, X + 1, Y + 1},
        [X, Y](const TRectangulo& c) {
            return X >= c.Left && X < c.Right && Y >= c.Top && Y < c.Bottom;
        },
        Items);
}
