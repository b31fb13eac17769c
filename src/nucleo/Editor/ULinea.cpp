/*
 * Computes and draws a link: a Bézier curve from the origin's border to an arrow head at the
 * destination element, or at a free point when there is none. CalcPtInBorde finds the border
 * points, CalcularPuntoTangente the control points, and Trazar samples the curve, refreshes the
 * hit rectangles and paints if given a canvas. Points are stored relative to their element's
 * corner, so the link follows a moved element; those of a free end are absolute. Border points
 * must be ready before Trazar runs, and the hit tests use the rectangles it left. Loading accepts
 * two record layouts.
 */
#include "Editor/ULinea.h"

#include "Editor/UBordesLinea.h"

#include "Comunes/UConversionRapida.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UMensaje.h"
#include "Editor/ULienzo.h"
#include "Editor/UTrazador.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

/// An element's place and outline as the link sees them.
struct TGeometria {
    int32_t X = 0, Y = 0, W = 0, H = 0;
    std::optional<TRegion> Region;
    TPunto Esquina() const { return {X, Y}; }
    TPunto Centro() const { return {X + W / 2, Y + H / 2}; }
};

std::optional<TGeometria> GeometriaDe(TElemento* El)
{
    auto* propiedades = ConvertirRapido<IPropiedadesGraficas>(El);
    if (!propiedades)
        return std::nullopt;
    const TRectangulo& r = propiedades->VariablesGraficas().Rct;
    // Rct holds the width and height in Right and Bottom, not the far edges: {10, 20, 60, 40} is
    // 60 wide and 40 high, with its far corner at (70, 60).
    return TGeometria{r.Left, r.Top, r.Right, r.Bottom, propiedades->ObtenerRegion()};
}

TPunto Esquina(TElemento* El)
{
    const TVariablesGraficas* v = LeerVariablesGraficas(El);
    // An element without graphic variables counts as standing at (0, 0), which makes relative and
    // absolute points the same.
    return v ? TPunto{v->Rct.Left, v->Rct.Top} : TPunto{};
}

TPunto Mas(TPunto A, TPunto B)
{
    return {A.X + B.X, A.Y + B.Y};
}

TPunto Menos(TPunto A, TPunto B)
{
    return {A.X - B.X, A.Y - B.Y};
}

TPunto Medio(TPunto A, TPunto B)
{
    return {(A.X + B.X) / 2, (A.Y + B.Y) / 2};
}

TRectangulo Cuadro(TPunto P, int32_t Medio)
{
    // Medio is half the side: P = (50, 50) with Medio = 4 gives (46, 46, 54, 54).
    return {P.X - Medio, P.Y - Medio, P.X + Medio, P.Y + Medio};
}

/// The arrow head on the border at B, pointing into the element whose centre is C.
TTresPnt PuntaFlechaBorde(TPunto B, TPunto C)
{
    double ux = double(B.X) - C.X, uy = double(B.Y) - C.Y;
    double largo = std::sqrt(ux * ux + uy * uy);
    // When B is the centre this avoids 0 / 0: the direction becomes (0, 0) and the three points
    // fall on B.
    if (largo == 0)
        largo = 0.00001;
    ux /= largo;
    uy /= largo;
    // The base lies LargoFlecha outside the border, on the ray from C through B. The order is
    // wing, middle of the base, wing; Trazar counts on index 1 being the middle.
    const double bx = B.X + LargoFlecha * ux, by = B.Y + LargoFlecha * uy;
    const double nx = -uy, ny = ux;
    return {TPunto{Rnd(bx + AnchoFlecha * nx), Rnd(by + AnchoFlecha * ny)},
            TPunto{Rnd(bx), Rnd(by)},
            TPunto{Rnd(bx - AnchoFlecha * nx), Rnd(by - AnchoFlecha * ny)}};
}

}  // namespace

// The head of a free end: its tip is P and it opens towards Q. From P = (0, 0) to Q = (100, 0) the
// points are (LargoFlecha, AnchoFlecha), (LargoFlecha, 0) and (LargoFlecha, -AnchoFlecha).
TTresPnt CalcularPuntaFlecha(TPunto P, TPunto Q)
{
    double ux = double(Q.X) - P.X, uy = double(Q.Y) - P.Y;
    double largo = std::sqrt(ux * ux + uy * uy);
    if (largo == 0)
        largo = 0.00001;
    ux /= largo;
    uy /= largo;
    TTresPnt pt;
    const int32_t anchos[3] = {AnchoFlecha, 0, -AnchoFlecha};
    for (int i = 0; i < 3; ++i) {
        const double w = anchos[i];
        pt[i] = {P.X + Rnd(LargoFlecha * ux - w * uy), P.Y + Rnd(w * ux + LargoFlecha * uy)};
    }
    return pt;
}

// ---------------------------------------------------------------------------------------------
// Construction and the points' writers

TLinea::TLinea(TElemento* Origen, TPunto PuntoOrigen) : TLineaDinamico(Origen, nullptr)
{
    // The origin point is kept relative to its element, the other one absolute, as there is no
    // destination yet.
    FPOrg = Origen ? Menos(PuntoOrigen, Esquina(Origen)) : PuntoOrigen;
    FPDest = PuntoOrigen;
}

void TLinea::SetOrigen(TElemento* Valor)
{
    // The stored border and tangent points are not recalculated here, so from now on they are read
    // from the new element's corner.
    TLineaDinamico::SetOrigen(Valor);
    Sellar();
}

void TLinea::SetDestino(TElemento* Valor)
{
    TLineaDinamico::SetDestino(Valor);
    Sellar();
}

bool TLinea::ArreglarPunteros(const IListasProyecto& Listas)
{
    Sellar();
    return TLineaDinamico::ArreglarPunteros(Listas);
}

// P is absolute. It is kept relative to Elemento's corner, or as it is when the end is left free.
void TLinea::SetDestino(TElemento* Elemento, TPunto P)
{
    TLineaDinamico::SetDestino(Elemento);
    FPDest = Elemento ? Menos(P, Esquina(Elemento)) : P;
    Sellar();
}

void TLinea::SetBOrg(TPunto P)
{
    FBOrg = Menos(P, Esquina(Origen()));
    // The old tangent was aimed through the old border point, so it is dropped and TangenteOrigen
    // works it out again. FYaBOrg is not touched: while it is false, CompletarBordes writes over
    // this point.
    FTanOrgCalc = false;
    Sellar();
}

void TLinea::SetBDest(TPunto P)
{
    FBDest = Menos(P, Esquina(Destino()));
    FTanDestCalc = false;
    Sellar();
}

void TLinea::SetTOrg(TPunto P)
{
    FTOrg = Menos(P, Esquina(Origen()));
    // A tangent set from outside counts as calculated, or TangenteOrigen would replace it.
    FTanOrgCalc = true;
    Sellar();
}

void TLinea::SetTDest(TPunto P)
{
    FTDest = Menos(P, Esquina(Destino()));
    FTanDestCalc = true;
    Sellar();
}

void TLinea::SetPFlDest(const TTresPnt& Valor)
{
    // Stored without conversion: the points must already be relative to the destination's corner,
    // as Trazar reads them.
    FPFlDest = Valor;
    Sellar();
}

void TLinea::SetYaBOrg(bool Valor)
{
    FYaBOrg = Valor;
    Sellar();
}

void TLinea::SetYaBDest(bool Valor)
{
    FYaBDest = Valor;
    Sellar();
}

void TLinea::SetTanOrgCalc(bool Valor)
{
    FTanOrgCalc = Valor;
    Sellar();
}

void TLinea::SetTanDestCalc(bool Valor)
{
    FTanDestCalc = Valor;
    Sellar();
}

void TLinea::SetSelected(bool Valor)
{
    // Deselecting the whole diagram at every click stamps only what it changes.
    if (FSelected == Valor)
        return;
    FSelected = Valor;
    Sellar();
}

void TLinea::SetVisible(bool Valor)
{
    FVisible = Valor;
    Sellar();
}

void TLinea::SetRect(const TRectangulo& Valor)
{
    FRect = Valor;
    Sellar();
}

static int32_t Distancia(TPunto A, TPunto B)
{
    const double dx = double(A.X) - B.X, dy = double(A.Y) - B.Y;
    // The minimum also covers two points that coincide.
    return std::max(Rnd(std::sqrt(dx * dx + dy * dy)), DistanciaMinimaTangente);
}

int32_t TLinea::CalcDTOrg()
{
    // Both points are relative to the same corner, so their distance needs no corner.
    FDOrg = Distancia(FBOrg, FTOrg);
    Sellar();
    return FDOrg;
}

int32_t TLinea::CalcDTDest()
{
    FDDest = Distancia(FBDest, FTDest);
    Sellar();
    return FDDest;
}

int32_t TLinea::CalcDist(int32_t t)
{
    const TPunto origen = Esquina(Origen());
    const TPunto destino = Destino() ? Esquina(Destino()) : FPDest;
    const double dx = double(destino.X) - origen.X + 1, dy = double(destino.Y) - origen.Y + 1;
    // Two fifths of the way between the corners: (0, 0) and (299, 399) give 300 and 400, a
    // distance of 500 and d = 200, unless the minimum is larger.
    const int32_t d = std::max(Rnd(std::sqrt(dx * dx + dy * dy) * 2 / 5), DistanciaMinimaTangente);
    // t picks the end that remembers the distance; any other value just returns it.
    if (t == 1)
        FDOrg = d;
    else if (t == 2)
        FDDest = d;
    return d;
}

// ---------------------------------------------------------------------------------------------
// Border and tangent points

TPunto TLinea::CalcularPuntoTangente(TElemento& El, int32_t D, TPunto B)
{
    const std::optional<TGeometria> g = GeometriaDe(&El);
    if (!g)
        return {};
    // With centre (50, 50), B = (100, 50) and D = 200 the point is (250, 50): D counts from the
    // centre, not from the border.
    const TPunto c = g->Centro();
    const double vx = double(B.X) - c.X, vy = double(B.Y) - c.Y;
    double largo = std::sqrt(vx * vx + vy * vy);
    // A border point on the centre (an element of size 0) gives no direction.
    if (largo == 0)
        largo = 0.00001;
    const TPunto p = {c.X + Rnd(D * vx / largo), c.Y + Rnd(D * vy / largo)};
    return Menos(p, g->Esquina());
}

// Finds where the line from El's centre towards (xf, yf) leaves the outline. The result is
// absolute, so callers subtract the corner before storing it, whereas the arrow head put in Pt is
// already relative. An element without graphic state gives (0, 0) and leaves Pt untouched.
TPunto TLinea::CalcPtInBorde(TElemento& El, int32_t xf, int32_t yf, TTresPnt* Pt)
{
    const std::optional<TGeometria> geometria = GeometriaDe(&El);
    if (!geometria)
        return {};
    const TGeometria& g = *geometria;
    const TPunto c = g.Centro();
    const TRectangulo exterior = {g.X, g.Y, g.X + g.W, g.Y + g.H};
    const TRectangulo interior = {g.X + 1, g.Y + 1, g.X + g.W - 1, g.Y + g.H - 1};
    // With a region the box passed in is ignored, so the outer and inner tests become the same
    // one.
    auto dentro = [&](const TRectangulo& Caja, int32_t x, int32_t y) {
        return g.Region ? g.Region->contains(x, y) : PuntoEnRectangulo(Caja, x, y);
    };
    auto relativo = [&](TTresPnt p) {
        for (TPunto& q : p)
            q = Menos(q, g.Esquina());
        return p;
    };

    TPunto b;
    TTresPnt flecha{};
    // Straight up or down, the border comes from the box even when there is a region, and a target
    // on the centre counts as above. Taking this case first keeps dx from being 0 in the slope
    // below.
    if (xf == c.X) {
        const bool arriba = yf <= c.Y;
        b = {c.X, arriba ? g.Y + 1 : g.Y + g.H};
        const int32_t base = arriba ? b.Y - LargoFlecha : g.Y + g.H + 7;
        flecha = {TPunto{c.X - AnchoFlecha, base}, TPunto{c.X, base}, TPunto{c.X + AnchoFlecha, base}};
    } else if (yf == c.Y) {
        const bool izquierda = xf < c.X;
        b = {izquierda ? g.X + 1 : g.X + g.W, c.Y};
        const int32_t base = izquierda ? b.X - LargoFlecha : g.X + g.W + 7;
        flecha = {TPunto{base, c.Y - AnchoFlecha}, TPunto{base, c.Y}, TPunto{base, c.Y + AnchoFlecha}};
    } else {
        double dx = double(xf) - c.X, dy = double(c.Y) - yf;
        // dy is reversed, so it grows upwards here. The axis with the larger change advances by
        // whole pixels and the other follows the slope, which leaves no gaps in the walk.
        const double s = dy / dx;
        const bool pocaPendiente = std::fabs(s) < 1;
        // The walk runs in the positive direction and signo turns it round. From centre (100, 100)
        // to (40, 130), dx = -60, dy = -30 and s = 0.5: mirrored, step k lands on (100 - k, 100 +
        // Rnd(k / 2)).
        const bool espejo = (pocaPendiente && dx < 0) || (!pocaPendiente && dy < 0);
        const int32_t signo = espejo ? -1 : 1;
        if (espejo) {
            dx = -dx;
            dy = -dy;
        }
        double x = 0, y = 0;
        // A target inside the element starts the walk at the target instead of the centre, so the
        // border found lies beyond it.
        if (dentro(exterior, xf, yf)) {
            x = dx;
            y = dy;
        }
        // The point of the walk in diagram coordinates, mirrored back.
        auto punto = [&](double px, double py) {
            return pocaPendiente ? TPunto{c.X + signo * int32_t(px), c.Y - signo * Rnd(py)}
                                 : TPunto{c.X + signo * Rnd(px), c.Y - signo * int32_t(py)};
        };
        // Every step leaves the centre by a pixel: past the outline's box the walk is out.
        const int64_t pasos = int64_t(std::abs(g.W)) + std::abs(g.H) + 4;
        TPunto p = punto(x, y);
        // The step limit ends the loop even if the outline test keeps answering true.
        for (int64_t i = 0; i < pasos && dentro(interior, p.X, p.Y); ++i) {
            if (pocaPendiente) {
                x += 1;
                y += s;
            } else {
                y += 1;
                x += 1 / s;
            }
            p = punto(x, y);
        }
        b = p;
        flecha = PuntaFlechaBorde(b, c);
    }
    // On the corner the relative point would be (0, 0), which CalcDraw takes for a point not yet
    // calculated; a pixel to the right avoids that.
    if (b == g.Esquina())
        b.X += 1;
    if (Pt)
        *Pt = relativo(flecha);
    return b;
}

// ---------------------------------------------------------------------------------------------
// The curve

TPunto TLinea::TangenteOrigen()
{
    // FBOrg must be settled first, because the tangent is aimed through it. CalcDist(1) also
    // renews FDOrg on the way.
    if (!FTanOrgCalc && Origen()) {
        FTOrg = CalcularPuntoTangente(*Origen(), CalcDist(1), Mas(FBOrg, Esquina(Origen())));
        FTanOrgCalc = true;
    }
    return Mas(FTOrg, Esquina(Origen()));
}

TPunto TLinea::TangenteDestino()
{
    if (!FTanDestCalc && Destino()) {
        FTDest = CalcularPuntoTangente(*Destino(), CalcDist(2), Mas(FBDest, Esquina(Destino())));
        FTanDestCalc = true;
    }
    return Mas(FTDest, Esquina(Destino()));
}

void TLinea::AgregarSegmento(TPunto A, TPunto B)
{
    // Once the array is full a segment is left out of FRect as well, so the two keep describing
    // the same stretch.
    if (FNRect >= kRectangulosLinea)
        return;
    // The 3 pixels give a flat segment some thickness: (10, 20) to (30, 20) becomes (7, 17, 33,
    // 23).
    const TRectangulo r = {std::min(A.X, B.X) - 3, std::min(A.Y, B.Y) - 3,
                           std::max(A.X, B.X) + 3, std::max(A.Y, B.Y) + 3};
    FArrRect[size_t(FNRect++)] = r;
    FRect = UnirRectangulos(FRect, r);
}

// With a null Canvas this refreshes the geometry alone. FArrRect and FRect stay in unscaled
// diagram coordinates; Zoom applies just to points sent to the canvas. Entries past FNRect keep
// old values, so the count, not the array, tells what is valid.
void TLinea::Trazar(TLienzo* Canvas, float Zoom)
{
    TElemento* origen = Origen();
    TElemento* destino = Destino();
    const TPunto esquinaOrigen = Esquina(origen);
    const TPunto p0 = Mas(FBOrg, esquinaOrigen);
    const TPunto p1 = TangenteOrigen();
    TPunto p2, p3, bDest;
    if (destino) {
        const TPunto esquinaDestino = Esquina(destino);
        // The curve ends at the middle of the arrow head's base, and the head covers the rest of
        // the way to the border.
        p3 = Mas(FPFlDest[1], esquinaDestino);
        p2 = TangenteDestino();
        bDest = Mas(FBDest, esquinaDestino);
    } else {
        // For a free end the halfway point serves as second control point, and the head is worked
        // out again at each call, in absolute coordinates.
        p2 = Medio(p0, FPDest);
        FPFlDest = CalcularPuntaFlecha(FPDest, p2);
        p3 = Medio(FPFlDest[0], FPFlDest[2]);
    }
    TTrazador curva;
    curva.CoeficientesBezier(p0.X, p0.Y, p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y);

    FNRect = 0;
    FRect = {};
    auto escalado = [Zoom](TPunto p) { return TPunto{Escalar(p.X, Zoom), Escalar(p.Y, Zoom)}; };
    TPunto anterior = p0;
    if (Canvas) {
        const TPunto e = escalado(p0);
        Canvas->MoveTo(e.X, e.Y);
    }
    // 25 samples, t = 0, 0.04, ..., 0.96.
    const bool curva25 = destino || CurvaSinDestino();
    // When curva25 is false no sample is taken and the link is one straight line from p0 to p3.
    for (int i = 0; curva25 && i * 0.04 < 1; ++i) {
        const double t = i * 0.04;
        const TPunto muestra = {int32_t(std::trunc(curva.BezierX(t))),
                                int32_t(std::trunc(curva.BezierY(t)))};
        // Samples on the same pixel as the last are skipped, which saves places in the fixed
        // array.
        if (muestra != anterior) {
            AgregarSegmento(anterior, muestra);
            if (Canvas) {
                const TPunto e = escalado(muestra);
                Canvas->LineTo(e.X, e.Y);
            }
            anterior = muestra;
        }
        // Called even for a sample that drew nothing, so that i keeps step with t.
        if (Canvas)
            TrasMuestra(*Canvas, i);
    }
    AgregarSegmento(anterior, p3);
    if (Canvas) {
        const TPunto e = escalado(p3);
        Canvas->LineTo(e.X, e.Y);
    }
    AgregarSegmento(p3, destino ? bDest : anterior);
    if (!Canvas)
        return;

    // Pintar may have left the pen dotted; the arrow head is outlined with a solid one.
    Canvas->Pen.Estilo = TEstiloPluma::psSolid;
    std::vector<TPunto> punta;
    if (destino) {
        const TPunto esquinaDestino = Esquina(destino);
        // A closed outline: middle of the base, one wing, the tip on the border, the other wing
        // and back to the middle.
        punta = {p3, Mas(FPFlDest[2], esquinaDestino), bDest, Mas(FPFlDest[0], esquinaDestino),
                 Mas(FPFlDest[1], esquinaDestino)};
    } else {
        punta = {FPDest, FPFlDest[0], FPFlDest[2], FPDest};
    }
    const TPunto e = escalado(punta[0]);
    Canvas->MoveTo(e.X, e.Y);
    for (size_t i = 1; i < punta.size(); ++i) {
        const TPunto q = escalado(punta[i]);
        Canvas->LineTo(q.X, q.Y);
    }
}

// Completes both ends, reports one that fails and then refreshes the rectangles without painting.
// A border point of (0, 0) means not calculated here, whereas CompletarBordes goes by FYaBOrg and
// FYaBDest.
void TLinea::CalcDraw()
{
    TElemento* origen = Origen();
    if (!origen)
        return;
    const TPunto eo = Esquina(origen);
    // An end without graphic state gives no border point: (0, 0) stays, and is reported.
    if (FBOrg == TPunto{}) {
        const TPunto p = MiraOrigen(*this);
        FBOrg = Menos(CalcPtInBorde(*origen, p.X, p.Y), eo);
    }
    if (FBOrg == TPunto{} || !GeometriaDe(origen)) {
        MostrarError(1009, "");
        return;
    }
    (void)TangenteOrigen();
    TElemento* destino = Destino();
    if (destino) {
        const TPunto ed = Esquina(destino);
        if (FBDest == TPunto{}) {
            const TPunto p = MiraDestino(*this);
            FBDest = Menos(CalcPtInBorde(*destino, p.X, p.Y, &FPFlDest), ed);
        }
    } else {
        FBDest = FPDest;
    }
    if (FBDest == TPunto{} || (destino && !GeometriaDe(destino))) {
        MostrarError(1010, "");
        return;
    }
    Trazar(nullptr, 1);
}

// Must follow Trazar, which starts FRect afresh: the four handles are added to the box it left. A
// tangent not yet calculated is worked out for the occasion and not stored.
void TLinea::CalcDrawSelect()
{
    if (!Origen() || !Destino())
        return;
    const TPunto eo = Esquina(Origen()), ed = Esquina(Destino());
    const TPunto to = FTanOrgCalc ? Mas(FTOrg, eo)
                                 : Mas(CalcularPuntoTangente(*Origen(), CalcDist(1), Mas(FBOrg, eo)), eo);
    const TPunto td = FTanDestCalc
                          ? Mas(FTDest, ed)
                          : Mas(CalcularPuntoTangente(*Destino(), CalcDist(2), Mas(FBDest, ed)), ed);
    for (const TPunto p : {Mas(FBOrg, eo), to, td, Mas(FBDest, ed)})
        FRect = UnirRectangulos(FRect, Cuadro(p, TamanoCuadroLinea));
}

// ---------------------------------------------------------------------------------------------
// Hit tests

bool TLinea::PtInLine(int32_t X, int32_t Y) const
{
    // X and Y are diagram coordinates without zoom, like the rectangles.
    for (int32_t i = 0; i < FNRect; ++i)
        if (PuntoEnRectangulo(FArrRect[size_t(i)], X, Y))
            return true;
    return false;
}

TTipoPunto TLinea::InRctSelect(TPunto P)
{
    switch (EnCuadroDeSeleccion(P)) {
    case TCuadroLinea::clBordeOrigen:
        return TTipoPunto::BordeOrg;
    case TCuadroLinea::clBordeDestino:
        return TTipoPunto::BordeDest;
    case TCuadroLinea::clTangOrigen:
        return TTipoPunto::TangOrg;
    case TCuadroLinea::clTangDestino:
        return TTipoPunto::TangDest;
    default:
        return TTipoPunto::Ninguno;
    }
}

TCuadroLinea TLinea::EnCuadroDeSeleccion(TPunto P)
{
    if (!Origen() || !Destino())
        return TCuadroLinea::clNinguno;
    const TPunto eo = Esquina(Origen()), ed = Esquina(Destino());
    auto en = [&](TPunto centro) {
        return PuntoEnRectangulo(Cuadro(centro, TamanoCuadroLinea), P.X, P.Y);
    };
    // The border squares are tried before the tangent ones, so where they overlap the end of the
    // link wins. A link without both elements has no handles.
    if (en(Mas(FBOrg, eo)))
        return TCuadroLinea::clBordeOrigen;
    if (en(Mas(FBDest, ed)))
        return TCuadroLinea::clBordeDestino;
    if (en(TangenteOrigen()))
        return TCuadroLinea::clTangOrigen;
    if (en(TangenteDestino()))
        return TCuadroLinea::clTangDestino;
    return TCuadroLinea::clNinguno;
}

bool TLinea::EstaDentroDe(const TRectangulo& R) const
{
    const TRectangulo n = NormalizarRectangulo(R);
    // Slot 0 is looked at even when the count is 0. Empty rectangles are skipped, so a link that
    // has not been traced counts as inside.
    for (int32_t i = 0; i < std::max(FNRect, 1); ++i) {
        const TRectangulo& r = FArrRect[size_t(i)];
        if (r == TRectangulo{})
            continue;
        if (r.Left < n.Left || r.Top < n.Top || r.Right > n.Right || r.Bottom > n.Bottom)
            return false;
    }
    return true;
}

bool TLinea::SeIntersectaCon(const TRectangulo& R, float Zoom) const
{
    for (int32_t i = 0; i < std::max(FNRect, 1); ++i) {
        const TRectangulo& r = FArrRect[size_t(i)];
        // Here an empty rectangle counts as a hit, the opposite of EstaDentroDe: a loaded link has
        // no rectangles until Trazar fills them, and must not be left unpainted for that. R is in
        // zoomed coordinates, so r is scaled to match.
        if (r == TRectangulo{} || IntersectanRectangulos(Escalar(r, Zoom), R))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Painting

void TLinea::Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando)
{
    FFuePintado = false;
    if (!PintaAlgo())
        return;
    TElemento* destino = Destino();
    Canvas.Pen.Ancho = 1;
    // This test uses the rectangles of the previous Trazar, as the new ones are not made until
    // further down.
    if (VerificarAreaCliente && !SeIntersectaCon(Canvas.ClipRect(), Zoom))
        return;
    FFuePintado = true;
    Canvas.Pen.Color = clBlue;
    Canvas.Pen.Estilo = TEstiloPluma::psSolid;
    // The clear brush keeps the gaps of the dotted line from being filled with a background
    // colour.
    if (dynamic_cast<TNivelDinamico*>(destino)) {
        Canvas.Pen.Color = clRed;
        Canvas.Pen.Estilo = TEstiloPluma::psDot;
        Canvas.Brush.Estilo = TEstiloPincel::bsClear;
    }
    // Comes after the normal colours because it replaces them: erasing repaints the same path in
    // ColorFondo, with the pen style already chosen.
    if (Borrando) {
        Canvas.Brush = {ColorFondo, TEstiloPincel::bsSolid};
        Canvas.Pen.Color = Canvas.Brush.Color;
    }

    // Trazar reads the border points and the arrow head, so both must be filled in first.
    CompletarBordes();
    Trazar(&Canvas, Zoom);
    // The handles come after the curve: they widen FRect, which Trazar has just restarted.
    if (FSelected && destino && !Canvas.SinSeleccion)
        DibujarSeleccion(Canvas, Borrando, Zoom);
}

// The condition shared by Pintar, CajaPintada and CotaModelo: a visible link whose origin, and
// destination if there is one, have graphic variables.
bool TLinea::PintaAlgo() const
{
    const TElemento* destino = Destino();
    return Origen() && FVisible && LeerVariablesGraficas(Origen()) &&
           (!destino || LeerVariablesGraficas(destino));
}

// The box that Pintar would cover at this zoom, found by tracing without a canvas. It renews the
// hit rectangles, leaves FFuePintado false and returns an empty rectangle when nothing would be
// painted.
TRectangulo TLinea::CajaPintada(float Zoom)
{
    FFuePintado = false;
    if (!PintaAlgo())
        return {};
    TElemento* destino = Destino();
    CompletarBordes();
    Trazar(nullptr, Zoom);
    if (FSelected && destino)
        CalcDrawSelect();
    // The hit rectangles hold the curve and the handles; the arrow head's wings reach further.
    TRectangulo caja = NormalizarRectangulo(FRect);
    const TPunto esquina = destino ? Esquina(destino) : TPunto{};
    for (const TPunto& p : FPFlDest) {
        // The head is relative to the destination's corner, or absolute for a free end, where
        // esquina is (0, 0). The + 1 is there because the right and bottom edges are exclusive.
        const TPunto q = Mas(p, esquina);
        caja = {std::min(caja.Left, q.X), std::min(caja.Top, q.Y), std::max(caja.Right, q.X + 1),
                std::max(caja.Bottom, q.Y + 1)};
    }
    if (!destino)
        caja = {std::min(caja.Left, FPDest.X), std::min(caja.Top, FPDest.Y),
                std::max(caja.Right, FPDest.X + 1), std::max(caja.Bottom, FPDest.Y + 1)};
    // A pixel more on each side for smoothed edges.
    const TRectangulo d = Escalar(caja, Zoom);
    return {d.Left - 2, d.Top - 2, d.Right + 2, d.Bottom + 2};
}

TRectangulo TLinea::CotaPintada(float Zoom)
{
    return CotaAZoom(CotaModelo(), Zoom);
}

// Takes an unscaled box, so one result of CotaModelo can serve several zooms. Without a box it
// returns the empty rectangle, with no margin added. The margin is applied after scaling, so it
// stays 3 pixels at any zoom.
TRectangulo TLinea::CotaAZoom(const std::optional<TRectangulo>& Cota, float Zoom)
{
    if (!Cota)
        return {};
    const TRectangulo d = Escalar(*Cota, Zoom);
    return {d.Left - 3, d.Top - 3, d.Right + 3, d.Bottom + 3};
}

// Bounds the link without sampling it: a cubic Bézier stays within the box of its control points,
// so those and the arrow head are enough. FRect and FArrRect are not touched, though borders and
// tangents still pending get calculated.
std::optional<TRectangulo> TLinea::CotaModelo()
{
    if (!PintaAlgo())
        return std::nullopt;
    TElemento* origen = Origen();
    TElemento* destino = Destino();
    CompletarBordes();
    const TPunto p0 = Mas(BOrg, Esquina(origen));
    TRectangulo caja{p0.X, p0.Y, p0.X, p0.Y};
    auto agregar = [&caja](TPunto P) {
        caja = {std::min(caja.Left, P.X), std::min(caja.Top, P.Y), std::max(caja.Right, P.X),
                std::max(caja.Bottom, P.Y)};
    };
    agregar(TangenteOrigen());
    if (destino) {
        const TPunto ed = Esquina(destino);
        agregar(TangenteDestino());
        agregar(Mas(BDest, ed));
        for (const TPunto& p : PFlDest)
            agregar(Mas(p, ed));
    } else {
        agregar(PDest);
        // The same head Trazar would make, but without writing FPFlDest. The halfway control point
        // needs no adding, as it lies between p0 and PDest.
        for (const TPunto& p : CalcularPuntaFlecha(PDest, Medio(p0, PDest)))
            agregar(p);
    }
    // The samples are truncated (a pixel), the hit rectangles reach 3 beyond the curve, the
    // handles 4 beyond their points, the arrow head's pixels 1.
    constexpr int32_t kMargen = TamanoCuadroLinea + 2;
    return TRectangulo{caja.Left - kMargen, caja.Top - kMargen, caja.Right + kMargen,
                       caja.Bottom + kMargen};
}

// Calculates the border points still pending and marks them done, so later paintings reuse them
// until a flag is cleared with SetYaBOrg or SetYaBDest.
void TLinea::CompletarBordes()
{
    TElemento* origen = Origen();
    TElemento* destino = Destino();
    if (!origen)
        return;
    const TPunto eo = Esquina(origen);
    if (!FYaBOrg) {
        const TPunto p = MiraOrigen(*this);
        FBOrg = Menos(CalcPtInBorde(*origen, p.X, p.Y), eo);
        FYaBOrg = true;
    }
    if (destino) {
        if (!FYaBDest) {
            const TPunto ed = Esquina(destino);
            const TPunto p = MiraDestino(*this);
            // The destination's border point and the arrow head come from the same call, which
            // keeps them in line with each other.
            FBDest = Menos(CalcPtInBorde(*destino, p.X, p.Y, &FPFlDest), ed);
            FYaBDest = true;
        }
    } else {
        // A free end has no border; its point is copied every time, so it follows changes to
        // FPDest.
        FBDest = FPDest;
    }
}

void TLinea::RestablecerRectangulos(int32_t NRect, const TRectangulo& Rect)
{
    Sellar();
    // The count is limited because PtInLine uses it to index FArrRect. The rectangles themselves
    // start empty, which SeIntersectaCon reads as a hit.
    FNRect = std::clamp(NRect, 0, kRectangulosLinea);
    FArrRect = {};
    FRect = Rect;
}

void TLinea::DibujarSeleccion(TLienzo& Canvas, bool Borrando, float Zoom)
{
    if (!Origen() || !Destino())
        return;
    const TColor color = Borrando ? ColorFondo : clBlack;
    const TPunto eo = Esquina(Origen()), ed = Esquina(Destino());
    const TPunto bo = Mas(FBOrg, eo), bd = Mas(FBDest, ed);
    // A pending tangent is calculated without being stored, as in CalcDrawSelect.
    const TPunto to = FTanOrgCalc ? Mas(FTOrg, eo)
                                 : Mas(CalcularPuntoTangente(*Origen(), CalcDist(1), bo), eo);
    const TPunto td = FTanDestCalc ? Mas(FTDest, ed)
                                  : Mas(CalcularPuntoTangente(*Destino(), CalcDist(2), bd), ed);
    auto linea = [&](TPunto a, TPunto b) {
        Canvas.MoveTo(Escalar(a.X, Zoom), Escalar(a.Y, Zoom));
        Canvas.LineTo(Escalar(b.X, Zoom), Escalar(b.Y, Zoom));
    };
    // The guide lines from border to tangent are dotted over a clear brush; pen and brush are then
    // made solid for the squares.
    Canvas.Pen.Color = color;
    Canvas.Pen.Estilo = TEstiloPluma::psDot;
    Canvas.Brush.Estilo = TEstiloPincel::bsClear;
    linea(bo, to);
    linea(td, bd);
    Canvas.Pen.Estilo = TEstiloPluma::psSolid;
    Canvas.Brush = {color, TEstiloPincel::bsSolid};
    for (const TPunto p : {bo, to, td, bd}) {
        const TRectangulo cuadro = Cuadro(p, TamanoCuadroLinea);
        // The square is scaled as a whole, so the handles grow with the zoom, while FRect takes it
        // unscaled like the curve's segments.
        Canvas.Rectangle(Escalar(cuadro, Zoom));
        FRect = UnirRectangulos(FRect, cuadro);
    }
}

// ---------------------------------------------------------------------------------------------
// Storage

namespace {

int32_t Acotar(int32_t Valor)
{
    // Keeps a coordinate read from a file within kLimiteCoordenada on either side of 0.
    return std::clamp(Valor, -kLimiteCoordenada, kLimiteCoordenada);
}

TPunto LeerPunto(TDatosEnMemoria& S)
{
    const int32_t x = S.LeerEntero();
    return {Acotar(x), Acotar(S.LeerEntero())};
}

void EscribirPunto(TDatosEnMemoria& S, TPunto P)
{
    S.EscribirEntero(P.X);
    S.EscribirEntero(P.Y);
}

uint8_t LeerByte(TDatosEnMemoria& S)
{
    uint8_t b = 0;
    (void)S.LeerPuntero(&b, 1);
    return b;
}

int16_t LeerEntero16(TDatosEnMemoria& S)
{
    uint8_t b[2] = {};
    (void)S.LeerPuntero(b, 2);
    // Low byte first, with the sign kept: the bytes FE FF give 0xFFFE, which is -2.
    return int16_t(uint16_t(b[0] | (b[1] << 8)));
}

TPunto LeerPuntoEmpacado(TDatosEnMemoria& S)
{
    return EnteroAPunto(S.LeerEntero());
}

}  // namespace

// Cargar reads in this same order, so a change here needs its twin there. After the base record
// the block takes 120 bytes: two points 16, head 24, visible 1, count 4, flags 3, four points 32,
// distances 8, box 16 and blanks 16.
bool TLinea::Guardar(TDatosEnMemoria& S)
{
    const bool resultado = TLineaDinamico::Guardar(S);
    EscribirPunto(S, FPOrg);
    EscribirPunto(S, FPDest);
    for (const TPunto& p : FPFlDest)
        EscribirPunto(S, p);
    const uint8_t visible = FVisible;
    S.EscribirPuntero(&visible, 1);
    S.EscribirEntero(FNRect);
    const uint8_t banderas[3] = {uint8_t(FSelected), uint8_t(FTanOrgCalc), uint8_t(FTanDestCalc)};
    S.EscribirPuntero(banderas, 3);
    for (const TPunto& p : {FBOrg, FBDest, FTOrg, FTDest})
        EscribirPunto(S, p);
    S.EscribirEntero(FDOrg);
    S.EscribirEntero(FDDest);
    S.EscribirEntero(FRect.Left);
    S.EscribirEntero(FRect.Top);
    S.EscribirEntero(FRect.Right);
    S.EscribirEntero(FRect.Bottom);
    S.Escribir_Blancos(16);
    return resultado;
}

bool TLinea::Cargar(TDatosEnMemoria& S)
{
    Sellar();
    // Checked before reading, so a record that is too short leaves the stored points as they were.
    if (S.BytesRestantes() < 24 + 120)  // the connection's record and the link block
        return false;
    if (!TLineaDinamico::Cargar(S))
        return false;
    FPOrg = LeerPunto(S);
    FPDest = LeerPunto(S);
    for (TPunto& p : FPFlDest)
        p = LeerPunto(S);
    FVisible = LeerByte(S) != 0;
    // The rectangles are not stored: only their count, which must stay within the array.
    FNRect = std::clamp(S.LeerEntero(), 0, kRectangulosLinea);
    FSelected = LeerByte(S) != 0;
    FTanOrgCalc = LeerByte(S) != 0;
    FTanDestCalc = LeerByte(S) != 0;
    FBOrg = LeerPunto(S);
    FBDest = LeerPunto(S);
    FTOrg = LeerPunto(S);
    FTDest = LeerPunto(S);
    FDOrg = S.LeerEntero();
    FDDest = S.LeerEntero();
    // The box is read as two points, so its edges are limited like other coordinates.
    const TPunto a = LeerPunto(S), b = LeerPunto(S);
    FRect = {a.X, a.Y, b.X, b.Y};
    S.Leer_Blancos(16);
    FArrRect = {};
    // The stored border points count as calculated; otherwise CompletarBordes would replace them
    // at the first painting.
    FYaBOrg = true;
    FYaBDest = true;
    return true;
}

bool TLinea::CargarTrv20(TDatosEnMemoria& S)
{
    Sellar();
    // The shorter layout: blanks and two indices 6, two points 8, head 12, visible 1, count 2,
    // flags 3, four points 16 and distances 4 make 52 bytes, with each point packed in one
    // integer.
    if (S.BytesRestantes() < 52)
        return false;
    S.Leer_Blancos(2);
    // The ends come as signed 16-bit indices, so a negative one keeps its sign.
    const int32_t origen = LeerEntero16(S);
    const int32_t destino = LeerEntero16(S);
    PonerIndices(origen, destino);
    FPOrg = LeerPuntoEmpacado(S);
    FPDest = LeerPuntoEmpacado(S);
    for (TPunto& p : FPFlDest)
        p = LeerPuntoEmpacado(S);
    FVisible = LeerByte(S) != 0;
    FNRect = std::clamp<int32_t>(LeerEntero16(S), 0, kRectangulosLinea);
    FSelected = LeerByte(S) != 0;
    FTanOrgCalc = LeerByte(S) != 0;
    FTanDestCalc = LeerByte(S) != 0;
    FBOrg = LeerPuntoEmpacado(S);
    FBDest = LeerPuntoEmpacado(S);
    FTOrg = LeerPuntoEmpacado(S);
    FTDest = LeerPuntoEmpacado(S);
    FDOrg = LeerEntero16(S);
    FDDest = LeerEntero16(S);
    // This record holds neither the rectangles nor their box; Trazar makes both.
    FArrRect = {};
    return true;
}

// ---------------------------------------------------------------------------------------------
// TListaLinea

TLinea* TListaLinea::Linea(int Index) const
{
    // Gives null for an item that is not a TLinea, which is why the loops below test the pointer.
    return dynamic_cast<TLinea*>(TColeccion::Get(Index));
}

TLinea* TListaLinea::InLinea(int32_t X, int32_t Y, const std::vector<int32_t>* Cerca) const
{
    // Without Cerca the whole list is searched and the lowest index wins; with it, the order of
    // Cerca decides.
    if (!Cerca) {
        for (int i = 0; i < Count(); ++i)
            if (TLinea* l = Linea(i); l && l->PtInLine(X, Y))
                return l;
        return nullptr;
    }
    // An index past the end is skipped, so a list of candidates taken before links were removed
    // can still be passed.
    for (const int32_t i : *Cerca)
        if (TLinea* l = i < Count() ? Linea(i) : nullptr; l && l->PtInLine(X, Y))
            return l;
    return nullptr;
}

void TListaLinea::SeleccionarTodo()
{
    for (int i = 0; i < Count(); ++i)
        if (TLinea* l = Linea(i))
            l->SetSelected(true);
}

void TListaLinea::DeSeleccionarTodo()
{
    for (int i = 0; i < Count(); ++i)
        if (TLinea* l = Linea(i))
            l->SetSelected(false);
}

int TListaLinea::NumeroElementosSeleccionados() const
{
    int cuenta = 0;
    for (int i = 0; i < Count(); ++i)
        if (TLinea* l = Linea(i); l && l->Selected())
            ++cuenta;
    return cuenta;
}

TLinea* TListaLinea::AnSelected() const
{
    for (int i = 0; i < Count(); ++i)
        if (TLinea* l = Linea(i); l && l->Selected())
            return l;
    return nullptr;
}

TLinea* TListaLinea::TheSelected() const
{
    // With several links selected the answer is null, unlike AnSelected, which gives the first.
    return NumeroElementosSeleccionados() == 1 ? AnSelected() : nullptr;
}

std::unique_ptr<TObjeto> TListaLinea::CargarElemento(int32_t, TDatosEnMemoria& S)
{
    auto linea = std::make_unique<TLinea>(nullptr, TPunto{});
    // A failed load throws instead of returning a half-read link; the unique_ptr frees it on the
    // way out.
    if (!linea->Cargar(S))
        throw TErrorFis(kErrorLeyendoArchivo);
    return linea;
}

std::unique_ptr<TLineaDinamico> TListaLinea::CargarElementoTrv20(TDatosEnMemoria& S)
{
    auto linea = std::make_unique<TLinea>(nullptr, TPunto{});
    // Same treatment as CargarElemento, for the 52-byte layout.
    if (!linea->CargarTrv20(S))
        throw TErrorFis(kErrorLeyendoArchivo);
    return linea;
}
