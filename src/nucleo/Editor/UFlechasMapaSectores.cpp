/*
 * Works out what the sector map shows, without painting anything. The relation tests look at the
 * sectors' rectangles in the diagram, while the arrows are laid out on a second list of sectors,
 * the copies, whose boxes may stand elsewhere. The copies are filled first, arrows are then
 * computed between copies at matching positions, and boxes moved in the copies are written back as
 * description areas, which the next copying picks up again. The two lists are matched by position
 * alone, so their order must stay the same between these steps.
 */
#include "Editor/UFlechasMapaSectores.h"

#include "Editor/UElementosGraficos.h"
#include "Editor/ULineaSect.h"
#include "Editor/UPropiedadesGraficas.h"

#include <algorithm>
#include <climits>

static TRectangulo RectSector(const TSector& S)
{
    return S.VariablesGraficas().Rct;
}

/// The element a connection really comes from: a clone stands for its original.
static TElemento* OrigenReal(TElemento* Origen)
{
    // A null origin comes back as null, which the caller tests for. Only one step is followed,
    // from the clone to its original.
    if (Origen && Origen->Original())
        return Origen->Original();
    return Origen;
}

// Direction matters: the receiving element must lie in B and the real origin in A, so swapping the
// arguments asks a different question. The search stops at the first connection that fits.
static bool RelacionPorConexion(const TRectangulo& A, const TRectangulo& B,
                                const TListaElementosDinamico& Elementos)
{
    for (int i = 0; i < Elementos.Count(); ++i) {
        TElemento* e = Elementos.Get(i);
        if (!e || !e->ListaLlegan() || !ElementoEnRectangulo(e, B, 1))
            continue;
        const TListaConecciones& llegan = *e->ListaLlegan();
        for (int j = 0; j < llegan.Count(); ++j) {
            const TLineaDinamico* c = llegan.Get(j);
            TElemento* origen = c ? OrigenReal(c->Origen()) : nullptr;
            if (origen && ElementoEnRectangulo(origen, A, 1))
                return true;
        }
    }
    return false;
}

// Covers flows, which are recognised by the interface they implement. The cast gives null for a
// null element as well as for one that is no flow, so both are skipped by the same test. Both ends
// must fit the same flow: one starting in A and another ending in B do not count.
static bool RelacionPorFlujo(const TRectangulo& A, const TRectangulo& B,
                             const TListaElementosDinamico& Elementos)
{
    const TRectangulo a = NormalizarRectangulo(A), b = NormalizarRectangulo(B);
    for (int i = 0; i < Elementos.Count(); ++i) {
        const auto* flujo = dynamic_cast<const IFlujoGrafico*>(Elementos.Get(i));
        if (!flujo)
            continue;
        const TPunto o = flujo->ExtremoOrigenCanal(), d = flujo->ExtremoDestinoCanal();
        if (PuntoEnRectangulo(a, o.X, o.Y) && PuntoEnRectangulo(b, d.X, d.Y))
            return true;
    }
    return false;
}

bool HayRelacionEntreSectores(const TSector& A, const TSector& B,
                              const TListaElementosDinamico& Elementos)
{
    const TRectangulo a = RectSector(A), b = RectSector(B);
    return RelacionPorConexion(a, b, Elementos) || RelacionPorFlujo(a, b, Elementos);
}

void CopiarSectores(const TListaSector& Sectores, TListaSector& Copias)
{
    Copias.Clear();
    for (int i = 0; i < Sectores.Count(); ++i) {
        const TSector* s = Sectores.Sector(i);
        if (!s)
            continue;
        auto copia = std::make_unique<TSector>(0, 0, "Sector", s->PropiedadesSector());
        copia->Asignar(*s);
        // The copy alone takes the moved box. The source sector keeps its diagram rectangle, on
        // which the relation tests depend.
        if (s->SeCambioAreaDescripcion)
            copia->GetVariablesGraficas().Rct = s->RectDescripcion;
        // Appended as it is: the copies keep their sectors' names and places exactly.
        Copias.TColeccion::Add(copia.release());
    }
}

static TPunto Escalado(TPunto P, float Zoom)
{
    return {Escalar(P.X, Zoom), Escalar(P.Y, Zoom)};
}

static std::unique_ptr<TLineaSect> CrearLineaSector(TSector& A, TSector& B, float Zoom)
{
    // The four values add up to twice each box's centre, so a quarter of them is the midpoint: 10
    // and 30 with 110 and 130 give 280 / 4 = 70, halfway between the centres 20 and 120. The first
    // operand is widened so that the whole sum is formed in 64 bits.
    const int32_t cx = int32_t((int64_t(A.MovePtSector().X) + A.OrigenSector().X +
                                B.MovePtSector().X + B.OrigenSector().X) / 4);
    const int32_t cy = int32_t((int64_t(A.MovePtSector().Y) + A.OrigenSector().Y +
                                B.MovePtSector().Y + B.OrigenSector().Y) / 4);
    auto linea = std::make_unique<TLineaSect>(&A, &B);
    // The border points are found in unscaled coordinates, because the sectors and the midpoint
    // are unscaled. Zoom is applied only to the results, the arrowhead's three points included.
    linea->SetPtOrigen(Escalado(TLineaSect::CalcPtInBorde(A, cx, cy), Zoom));
    TTresPnt punta{};
    linea->SetPtDestino(Escalado(TLineaSect::CalcPtInBorde(B, cx, cy, &punta), Zoom));
    for (TPunto& p : punta)
        p = Escalado(p, Zoom);
    linea->PFlDest = punta;
    return linea;
}

std::vector<std::unique_ptr<TLineaSect>> CalcularLineasSectores(
    const TListaSector& Sectores, const TListaElementosDinamico& Elementos,
    TListaSector& Copias, float Zoom)
{
    std::vector<std::unique_ptr<TLineaSect>> lineas;
    const int n = Sectores.Count();
    for (int i = 0; i < n; ++i) {
        const TSector* a = Sectores.Sector(i);
        // Both orders of a pair are visited, so two sectors that feed each other get two arrows,
        // one each way. Relations are tested on the originals, whereas the arrow joins the copies,
        // wherever their boxes now stand.
        for (int j = 0; j < n; ++j) {
            const TSector* b = Sectores.Sector(j);
            if (i == j || !a || !b || !HayRelacionEntreSectores(*a, *b, Elementos))
                continue;
            if (i >= Copias.Count() || j >= Copias.Count())
                continue;
            TSector* ca = Copias.Sector(i);
            TSector* cb = Copias.Sector(j);
            if (ca && cb)
                lineas.push_back(CrearLineaSector(*ca, *cb, Zoom));
        }
    }
    return lineas;
}

bool EscribirCajasSectores(const TListaSector& Copias, TListaSector& Sectores)
{
    bool cambio = false;
    const int n = std::min(Copias.Count(), Sectores.Count());
    for (int i = 0; i < n; ++i) {
        const TSector* copia = Copias.Sector(i);
        TSector* s = Sectores.Sector(i);
        if (!copia || !s || copia->VariablesGraficas().Rct == s->VariablesGraficas().Rct)
            continue;
        // The flag and the rectangle go together, since CopiarSectores reads the rectangle only
        // when the flag is set. The sector's own Rct is left alone, so moving a box in the map
        // does not alter which elements it holds.
        s->SeCambioAreaDescripcion = true;
        s->RectDescripcion = copia->VariablesGraficas().Rct;
        cambio = true;
    }
    return cambio;
}

/// A sum that stops at the ends of the range: a damaged file may hold any corner.
static int32_t Sumar(int32_t A, int32_t B)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(A) + B, INT32_MIN, INT32_MAX));
}

static void Unir(TRectangulo& Total, bool& Vacio, const TRectangulo& R)
{
    const TRectangulo r = NormalizarRectangulo(R);
    // A rectangle without width or height is dropped, so an unset label at the origin cannot
    // stretch the area.
    if (r.Left == r.Right || r.Top == r.Bottom)
        return;
    // The first real rectangle replaces Total instead of joining it. Joining the initial zeros
    // would pull the point (0, 0) into every extent.
    if (Vacio) {
        Total = r;
        Vacio = false;
        return;
    }
    Total = {std::min(Total.Left, r.Left), std::min(Total.Top, r.Top),
             std::max(Total.Right, r.Right), std::max(Total.Bottom, r.Bottom)};
}

TRectangulo ExtensionMapa(const TListaSector& Sectores)
{
    TRectangulo total{};
    bool vacio = true;
    for (int i = 0; i < Sectores.Count(); ++i) {
        const TSector* s = Sectores.Sector(i);
        if (!s)
            continue;
        const TVariablesGraficas& v = s->VariablesGraficas();
        Unir(total, vacio, v.RctName);
        const TRectangulo& r = v.Rct;
        // A rectangle of 100, 50, 300, 200 is taken as 100, 50, 400, 250: its right edge becomes
        // 100 + 300 and its bottom 50 + 200. With no usable rectangle at all the result stays all
        // zeros.
        Unir(total, vacio, {r.Left, r.Top, Sumar(r.Left, r.Right), Sumar(r.Top, r.Bottom)});
    }
    return total;
}
