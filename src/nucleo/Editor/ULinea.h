#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Editor/UPropiedadesGraficas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TLienzo;

/// The three points of an arrow head: [0] and [2] the corners of its base, [1] the base centre.
using TTresPnt = std::array<TPunto, 3>;

enum class TTipoPunto : uint8_t { BordeOrg, BordeDest, TangOrg, TangDest, Ninguno };

/// Arrow length and half width, in model pixels.
inline constexpr int32_t LargoFlecha = 8;
inline constexpr int32_t AnchoFlecha = 4;
inline constexpr int32_t DistanciaMinimaTangente = 30;
/// Half side of the reshaping handles.
inline constexpr int32_t TamanoCuadroLinea = 4;
/// The curve is sampled every 0.04 of its parameter; each step gives at most one hit
/// rectangle, and the two end segments one each.
inline constexpr int32_t kRectangulosLinea = 27;

/// Arrow head of a loose end: tip P, pointing away from Q.
TTresPnt CalcularPuntaFlecha(TPunto P, TPunto Q);

/// An information link: one cubic Bezier curve from the border of its origin element to the
/// border of its destination element, ending in an outlined arrow head. Points attached to an
/// element are held relative to its top-left corner so that they follow it.
class TLinea : public TLineaDinamico, public IObjetoPintable {
public:
    /// From Origen (may be nullptr), pressed at PuntoOrigen (absolute).
    TLinea(TElemento* Origen, TPunto PuntoOrigen);

    /// Copies would read each other's points through the views below.
    TLinea(const TLinea&) = delete;
    TLinea& operator=(const TLinea&) = delete;

    TObjeto* PtrSubModelo = nullptr;
    TColor ColorFondo = clWindow;
    // Read-only views of the points and flags kept below: a change from outside goes through
    // a setter, which stamps it (see VersionDibujo); measuring only completes them.
    /// The arrow head, relative to the destination (absolute while there is none).
    const TTresPnt& PFlDest = FPFlDest;
    const TPunto& POrg = FPOrg;
    const TPunto& PDest = FPDest;
    const TPunto& BOrg = FBOrg;
    const TPunto& BDest = FBDest;
    const TPunto& TOrg = FTOrg;
    const TPunto& TDest = FTDest;
    const bool& YaBOrg = FYaBOrg;
    const bool& YaBDest = FYaBDest;
    const bool& TanOrgCalc = FTanOrgCalc;
    const bool& TanDestCalc = FTanDestCalc;
    const int32_t& DOrg = FDOrg;
    const int32_t& DDest = FDDest;

    /// The stamp of the last change of what the link is drawn from (its ends' own aside).
    uint64_t Sello() const { return FSello; }
    void SetPFlDest(const TTresPnt& Valor);
    void SetYaBOrg(bool Valor);
    void SetYaBDest(bool Valor);
    void SetTanOrgCalc(bool Valor);
    void SetTanDestCalc(bool Valor);

    bool Selected() const { return FSelected; }
    void SetSelected(bool Valor);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Valor);
    /// The union of the hit rectangles (and of the handles while selected), model pixels.
    TRectangulo Rect() const { return FRect; }
    void SetRect(const TRectangulo& Valor);
    int32_t NRect() const { return FNRect; }
    const std::array<TRectangulo, kRectangulosLinea>& ArrRect() const { return FArrRect; }

    void SetOrigen(TElemento* Valor) override;
    void SetDestino(TElemento* Valor) override;
    [[nodiscard]] bool ArreglarPunteros(const IListasProyecto& Listas) override;
    /// The destination and the release point P (absolute), kept relative to it.
    void SetDestino(TElemento* Elemento, TPunto P);
    /// Store an absolute border point and let that end's tangent be computed again.
    void SetBOrg(TPunto P);
    void SetBDest(TPunto P);
    /// Store an absolute tangent point, pinned.
    void SetTOrg(TPunto P);
    void SetTDest(TPunto P);
    /// Border-to-tangent distance of that end, Rnd, at least 30; kept in DOrg / DDest.
    int32_t CalcDTOrg();
    int32_t CalcDTDest();
    /// The default tangent distance from the corners' distance; t 1 keeps it in DOrg, 2 in DDest.
    int32_t CalcDist(int32_t t);
    /// The absolute point where the ray from El's centre through (xf, yf) leaves its outline;
    /// with Pt, also the arrow head there, relative to El.
    static TPunto CalcPtInBorde(TElemento& El, int32_t xf, int32_t yf, TTresPnt* Pt = nullptr);
    /// El's centre plus D along the direction to B (absolute), relative to El.
    static TPunto CalcularPuntoTangente(TElemento& El, int32_t D, TPunto B);

    /// Border points, tangents, curve and hit rectangles without drawing; a border point still
    /// missing afterwards shows message 1009 (origin) or 1010 (destination).
    void CalcDraw() override;
    /// Grows Rect by the four handle squares.
    void CalcDrawSelect() override;
    virtual void DibujarSeleccion(TLienzo& Canvas, bool Borrando, float Zoom);

    bool PtInLine(int32_t X, int32_t Y) const;
    /// The handle square holding P, in the order origin border, destination border, origin
    /// tangent, destination tangent. For links with both ends attached.
    TTipoPunto InRctSelect(TPunto P);
    TCuadroLinea EnCuadroDeSeleccion(TPunto P);
    /// Every hit rectangle lies wholly in R (the first one always counts; never computed, it is
    /// in any rectangle).
    bool EstaDentroDe(const TRectangulo& R) const;
    /// Some hit rectangle, scaled by Zoom, meets R (device pixels); a link whose rectangles were
    /// never computed counts as visible.
    bool SeIntersectaCon(const TRectangulo& R, float Zoom) const;

    void EstablecerColorFondo(TColor Color) override { ColorFondo = Color; }
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    /// What painting on screen leaves behind (border and tangent points, the hit rectangles
    /// with the handles of a selected link), without drawing; then a box, device pixels at
    /// Zoom, holding all that painting draws. Empty for a link that paints nothing.
    TRectangulo CajaPintada(float Zoom);
    /// A box, device pixels at Zoom, holding the box CajaPintada gives, found without tracing
    /// the curve: the curve keeps within its control points. Border and tangent points still
    /// missing are completed, as painting would; nothing else changes. Empty when CajaPintada
    /// is.
    TRectangulo CotaPintada(float Zoom);
    /// CotaPintada's box in model pixels, before the zoom and its pixel margins (completing
    /// the border points as it does); nothing when the link paints nothing.
    std::optional<TRectangulo> CotaModelo();
    /// CotaPintada from what CotaModelo gave.
    static TRectangulo CotaAZoom(const std::optional<TRectangulo>& Cota, float Zoom);
    bool FuePintado() const override { return FFuePintado; }

    /// The connection's record, then the 120-byte link block (little-endian): POrg, PDest,
    /// PFlDest, Visible, NRect, Selected, TanOrgCalc, TanDestCalc, BOrg, BDest, TOrg, TDest,
    /// DOrg, DDest, Rect, 16 zero bytes. Reading keeps the stored border points; NRect is kept
    /// within 0..27 and points within kLimiteCoordenada. False, nothing changed, for a cut one.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// The older record (52 bytes, 16-bit numbers); false, nothing changed, for a cut one.
    [[nodiscard]] bool CargarTrv20(TDatosEnMemoria& S);

protected:
    /// The shared walk of CalcDraw (Canvas null) and Pintar: curve, hit rectangles and, on a
    /// canvas, the arrow head, the pen ending at the middle of the head's base.
    void Trazar(TLienzo* Canvas, float Zoom);
    /// Border points not computed yet, from the press and release points.
    void CompletarBordes();
    /// Painting calls it right after the curve's sample Muestra (0 to 24) was taken, the pen at
    /// the last point drawn.
    virtual void TrasMuestra(TLienzo& /*Canvas*/, int /*Muestra*/) {}
    /// Whether a link without destination follows the curve towards its free end; false draws
    /// it straight.
    virtual bool CurvaSinDestino() const { return true; }
    /// The hit rectangles after a record was read: only their count and union are stored.
    void RestablecerRectangulos(int32_t NRect, const TRectangulo& Rect);
    void SetFuePintado(bool Valor) { FFuePintado = Valor; }
    /// A new stamp: what the link is drawn from changed.
    void Sellar() { FSello = NuevoSelloDibujo(); }

    TTresPnt FPFlDest{};
    TPunto FPOrg, FPDest, FBOrg, FBDest, FTOrg, FTDest;
    bool FYaBOrg = false, FYaBDest = false;
    bool FTanOrgCalc = false, FTanDestCalc = false;
    int32_t FDOrg = 0, FDDest = 0;

private:
    /// Whether the link paints anything: an origin, visible, both ends with graphic state.
    bool PintaAlgo() const;
    void AgregarSegmento(TPunto A, TPunto B);
    TPunto TangenteOrigen();
    TPunto TangenteDestino();

    bool FSelected = false;
    bool FVisible = true;
    bool FFuePintado = false;
    TRectangulo FRect;
    std::array<TRectangulo, kRectangulosLinea> FArrRect{};
    int32_t FNRect = 0;
    uint64_t FSello = NuevoSelloDibujo();
};

/// The diagram's links; it owns them.
class TListaLinea : public TListaLineaDinamico {
public:
    /// The first link whose hit rectangles hold (X, Y); nullptr when none. Cerca, when given,
    /// lists (ascending) the only places that may hold it.
    TLinea* InLinea(int32_t X, int32_t Y, const std::vector<int32_t>* Cerca = nullptr) const;
    void SeleccionarTodo();
    void DeSeleccionarTodo();
    int NumeroElementosSeleccionados() const;
    /// The first selected link, or nullptr.
    TLinea* AnSelected() const;
    /// The selected link when exactly one is selected, else nullptr.
    TLinea* TheSelected() const;

    /// A TLinea read from S; raises TErrorFis "Error leyendo archivo" for a damaged record.
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override;
    /// A TLinea of the older format; raises TErrorFis "Error leyendo archivo" for a cut record.
    std::unique_ptr<TLineaDinamico> CargarElementoTrv20(TDatosEnMemoria& S) override;

private:
    TLinea* Linea(int Index) const;
};
