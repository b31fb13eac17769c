#pragma once

// The selection of a designed panel's controls: one tracker per control, eight 5 x 5 handles
// around each selected one, and the drags that move or resize the selected controls. The
// widget over the panel draws what this decides and feeds it the mouse in the panel's client
// coordinates.

#include "Comunes/UUtilidades.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IMovimiento;

/// What a drag does: move, or pull one edge or corner.
enum TTracking : uint8_t {
    tmMove,
    tmLeft,
    tmRight,
    tmTop,
    tmBottom,
    tmTopLeft,
    tmTopRight,
    tmBottomLeft,
    tmBottomRight,
};

/// The cursor over the manager: the panel's own, the cross of a move, or a sizing arrow.
enum class TCursorTracker : uint8_t { Panel, Cruz, Horizontal, Vertical, DiagonalNOSE, DiagonalNESO };

enum class TBotonRaton : uint8_t { Izquierdo, Derecho, Medio };

inline constexpr int32_t kLadoManija = 5;
/// The smallest side a drag leaves a control: each of its handles can still be taken apart,
/// and every control kind (a dial's face too) has room to draw.
inline constexpr int32_t kLadoMinimoControl = 2 * kLadoManija + 1;

/// A rectangle (L, T, R, B) holds the points L <= x < R, T <= y < B.
bool PuntoEnRect(const TRectangulo& R, TPunto P);
/// The handle of Modo for a control with bounds Limites (tmMove: the whole bounds), normalized.
TRectangulo RectanguloManija(const TRectangulo& Limites, TTracking Modo);
/// The pointer moved by (Dx, Dy) pulls what Modo names.
void AplicarDesplazamiento(TRectangulo& R, TTracking Modo, int32_t Dx, int32_t Dy);
/// R after an edge or corner drag (Modo) that left it narrower or lower than Minimo: each
/// pulled edge held at Minimo from the edge that stays, on the side the drag left it (past it
/// when the drag turned the rectangle over). Not normalized; tmMove leaves R as it is.
TRectangulo ConTamanoMinimo(const TRectangulo& R, TTracking Modo, TPunto Minimo);
TCursorTracker CursorDeManija(TTracking Modo);
/// R moved (not resized) just enough to keep a handle's width of it inside Marco on each axis,
/// where the user can still take it.
TRectangulo AlAlcanceEnMarco(const TRectangulo& R, const TRectangulo& Marco);

/// Two red strokes through a moving control's reference point: each runs 10 pixels toward its
/// axis's positive direction and 5 the other way (5 each way when the scale is 0).
struct TMarcaReferencia {
    TPunto HorizontalDesde, HorizontalHasta;
    TPunto VerticalDesde, VerticalHasta;
    friend bool operator==(const TMarcaReferencia&, const TMarcaReferencia&) = default;
};
TMarcaReferencia MarcaReferencia(const TRectangulo& Limites, const IMovimiento& Movimiento);

/// A control as its tracker sees it: its bounds in the panel's client coordinates.
class IControlRastreado {
public:
    virtual ~IControlRastreado() = default;
    virtual TRectangulo Limites() const = 0;
    virtual void SetLimites(const TRectangulo& Value) = 0;
    /// The control's movement when it is moved by two variables; nullptr otherwise.
    virtual IMovimiento* Movimiento() const { return nullptr; }
    /// The smallest width and height a resize may leave it: smaller, it would draw nothing.
    virtual TPunto TamanoMinimo() const { return {kLadoMinimoControl, kLadoMinimoControl}; }
};

struct TTracker {
    bool Selected = false;
    /// The bounds while tracking; ahead of the control's during a drag.
    TRectangulo rcTrack;
    /// Not owned.
    IControlRastreado* Control = nullptr;
    /// The bounds when the drag started: the pointer's whole way is applied to them.
    TRectangulo rcInicio{};
};

class TTrackerManagerBase {
public:
    using TEventoControl = std::function<void(IControlRastreado&)>;

    /// A control's bounds changed, or the trackers did.
    std::function<void()> OnChange;
    /// A release of the right button on a control (no drag), and of the left one after a drag.
    TEventoControl OnMouseUpDer;
    TEventoControl OnMouseUpIzq;
    /// Frees a control that the Delete key took out of the panel; its tracker is already gone.
    TEventoControl OnLiberarControl;

    /// A new unselected tracker for the control, at its bounds; then OnChange.
    void Track(IControlRastreado& Control);
    void EmptyTrackerList();
    /// Drops the tracker of a control that went away by other means.
    void Olvidar(const IControlRastreado& Control);

    int NumTrackers() const { return static_cast<int>(FTrackers.size()); }
    const TTracker& Tracker(int Indice) const { return FTrackers.at(Indice); }
    int NumSeleccionados() const;
    bool Seleccionado(const IControlRastreado& Control) const;
    bool Tracking() const { return FTracking; }
    TTracking TrackingMode() const { return FTrackingMode; }

    /// The mode and cursor for the pointer at P when no drag is under way.
    TCursorTracker ActualizarCursor(TPunto P);
    /// Selects, deselects (Ctrl) or starts a drag of the selected controls.
    void MouseDown(TPunto P, TBotonRaton Boton, bool Ctrl);
    /// During a drag every selected tracker follows the pointer; otherwise the cursor.
    void MouseMove(TPunto P);
    /// Ends a drag: the controls take their normalized trackers' bounds, kept within reach of
    /// the frame when one is set.
    void MouseUp(TPunto P, TBotonRaton Boton);
    /// The panel's visible area, in the controls' coordinates; an empty one leaves them free.
    void SetMarco(const TRectangulo& Value) { FMarco = Value; }
    /// The Delete key frees every selected control, last tracker first.
    void SePresionoTecla(uint16_t Key);
    void DeseleccionarTodo();
    /// Only the control's tracker selected.
    void SeleccionarSolo(const IControlRastreado& Control);

private:
    int TrackerEn(TPunto P) const;

    std::vector<TTracker> FTrackers;
    TTracking FTrackingMode = tmMove;
    bool FTracking = false;
    TPunto FPtStart;
    TRectangulo FMarco{};
};
