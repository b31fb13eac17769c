#pragma once

// The track bar without its widget: an integer position between Min and Max stepped by keys,
// clicks and drags, the geometry of the track, the thumb and the ticks in the control's
// pixels, and the float variant that maps the steps onto a real range. The widget paints what
// this computes and hands it its size, keys and mouse.

#include "Editor/ULienzo.h"

#include <cstdint>
#include <functional>

enum TOrientation : uint8_t { toHorizontal, toVertical };
enum TTrackStyle : uint8_t { trUserDrawn, trFlat, trRaised, trLowered };
enum TThumbStyle : uint8_t {
    tsUserDrawn,
    tsRectangle,
    tsRaisedRectangle,
    tsLoweredRectangle,
    tsSmallPointer,
    tsMediumPointer,
    tsLargePointer
};
enum TTickStyle : uint8_t { tiUserDrawn, tiLine, tiSquare, tiRaisedSquare, tiLoweredSquare };
enum TTickOrientation : uint8_t { toTopLeft, toBottomRight, toBoth };

/// Where a pointer thumb points: towards the ticks it stands beside.
enum TDireccionPuntero : uint8_t { dpArriba, dpAbajo, dpIzquierda, dpDerecha };

/// The keys the bar answers.
enum TTeclaTrack : uint8_t { ttRePag, ttAvPag, ttIzquierda, ttArriba, ttDerecha, ttAbajo };

/// The two colours of the disabled track's checker: gray over silver when the track is silver,
/// silver over the track colour otherwise.
struct TTramaDeshabilitada {
    TColor Fondo;
    TColor Punto;
};
TTramaDeshabilitada TramaDeshabilitada(TColor TrackColor);

class TDCTrackBarBase {
public:
    /// 150 x 50, horizontal, range 0 to 10.
    TDCTrackBarBase();
    virtual ~TDCTrackBarBase() = default;
    TDCTrackBarBase(const TDCTrackBarBase&) = delete;
    TDCTrackBarBase& operator=(const TDCTrackBarBase&) = delete;

    int32_t Max() const { return FMax; }
    /// A position above it comes down to it.
    void SetMax(int32_t Value);
    int32_t Min() const { return FMin; }
    /// A position below it comes up to it.
    void SetMin(int32_t Value);
    int32_t Position() const { return FPosition; }
    /// Clamped to [Min, Max]; raises OnChange when it differs from the position held (also when
    /// the clamped value is what was asked for).
    virtual void SetPosition(int32_t Value);
    int32_t SmallChange() const { return FSmallChange; }
    void SetSmallChange(int32_t Value) { FSmallChange = Value; }
    int32_t LargeChange() const { return FLargeChange; }
    void SetLargeChange(int32_t Value) { FLargeChange = Value; }
    TOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TOrientation Value);
    int32_t TrackSize() const { return FTrackSize; }
    void SetTrackSize(int32_t Value);
    TTrackStyle TrackStyle() const { return FTrackStyle; }
    void SetTrackStyle(TTrackStyle Value);
    TColor TrackColor() const { return FTrackColor; }
    void SetTrackColor(TColor Value);
    /// A pointer thumb's size is its picture's, whatever was set.
    int32_t ThumbSize() const { return FThumbSize; }
    void SetThumbSize(int32_t Value);
    TThumbStyle ThumbStyle() const { return FThumbStyle; }
    void SetThumbStyle(TThumbStyle Value);
    TColor ThumbColor() const { return FThumbColor; }
    void SetThumbColor(TColor Value);
    int32_t TickSize() const { return FTickSize; }
    void SetTickSize(int32_t Value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle Value);
    TColor TickColor() const { return FTickColor; }
    void SetTickColor(TColor Value);
    TTickOrientation TickOrientation() const { return FTickOrientation; }
    void SetTickOrientation(TTickOrientation Value);
    int32_t TickInterval() const { return FTickInterval; }
    void SetTickInterval(int32_t Value);
    bool DitherThumb() const { return FDitherThumb; }
    void SetDitherThumb(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    /// The thumb is being dragged.
    bool Tracking() const { return FTracking; }

    int32_t Width() const { return FAncho; }
    int32_t Height() const { return FAlto; }
    /// The new size; a bar that is not square follows its shape: vertical when taller than
    /// wide.
    void Redimensionar(int32_t Ancho, int32_t Alto);

    // Geometry, in the control's pixels.
    const TRectangulo& TrackRect() const { return FTrackRect; }
    /// Where the thumb stands now.
    const TRectangulo& ThumbRect() const { return FThumbRect; }
    /// The thumb picture's width and height.
    int32_t AnchoThumb() const { return FAnchoThumb; }
    int32_t AltoThumb() const { return FAltoThumb; }
    int32_t ThumbHalfSize() const { return FThumbHalfSize; }
    int32_t UsablePixels() const { return FUsablePixels; }
    /// A pointer thumb's direction; pointers only.
    TDireccionPuntero DireccionPuntero() const;
    /// The picture's size of a pointer style (along, across) in a horizontal bar.
    static void TamanoPuntero(TThumbStyle Estilo, int32_t& A_lo_largo, int32_t& A_lo_ancho);
    /// The thumb's top-left corner for a position.
    void LugarThumb(int32_t Valor, int32_t& X, int32_t& Y) const;
    /// The centre of a tick along the bar (x when horizontal, y when vertical).
    int32_t LugarTick(int32_t Valor) const;
    /// The positions that get a tick: Min, Min + interval, ... up to Max, the interval widened
    /// so that ticks stand at least 2 pixels apart.
    int32_t IntervaloTicksEfectivo() const;
    /// The tick rows' offsets across the bar: the top (left) row when it has one, the bottom
    /// (right) row when it has one; -1 for a row it does not have.
    void FilasTicks(int32_t& Primera, int32_t& Segunda) const;

    // Keys and mouse, as the widget receives them.
    /// Steps by the key; false for another key.
    bool TeclaPresionada(TTeclaTrack Tecla);
    /// Left press: on the thumb starts a drag, beside it steps by LargeChange.
    void BotonIzquierdoAbajo(int32_t X, int32_t Y);
    void RatonMovido(int32_t X, int32_t Y);
    void BotonIzquierdoArriba();
    /// The position under a point of the track (not clamped).
    int32_t ValorEnPunto(int32_t X, int32_t Y) const;

    /// Raised when the position changes.
    std::function<void()> OnChange;
    /// Raised when the look changes and the widget must repaint.
    std::function<void()> OnRepintar;

protected:
    virtual void Change();
    void Repintar();
    /// The thumb's picture size and half size for the style, size and orientation.
    void BuildThumb();
    void CalcTrackRect();
    void ColocarThumb();

private:
    int32_t Longitud() const { return FOrientation == toHorizontal ? FAncho : FAlto; }
    int32_t Espesor() const { return FOrientation == toHorizontal ? FAlto : FAncho; }
    int32_t Tramo() const { return FMax - FMin; }

    int32_t FMax = 10;
    int32_t FMin = 0;
    int32_t FPosition = 0;
    int32_t FSmallChange = 1;
    int32_t FLargeChange = 2;
    TOrientation FOrientation = toHorizontal;
    int32_t FTrackSize = 10;
    TTrackStyle FTrackStyle = trLowered;
    TColor FTrackColor = clWhite;
    int32_t FThumbSize = 20;
    TThumbStyle FThumbStyle = tsRaisedRectangle;
    TColor FThumbColor = clBtnFace;
    int32_t FTickSize = 6;
    TTickStyle FTickStyle = tiRaisedSquare;
    TColor FTickColor = clBtnFace;
    TTickOrientation FTickOrientation = toBoth;
    int32_t FTickInterval = 1;
    bool FDitherThumb = true;
    bool FEnabled = true;
    bool FTracking = false;
    int32_t FAncho = 150;
    int32_t FAlto = 50;

    TRectangulo FTrackRect{};
    TRectangulo FThumbRect{};
    int32_t FUsablePixels = 0;
    int32_t FCentering = 0;
    int32_t FThumbHalfSize = 0;
    int32_t FAnchoThumb = 0;
    int32_t FAltoThumb = 0;
    /// Where the pointer took the thumb, from the thumb's centre along the bar.
    int32_t FDesfaseArrastre = 0;
};

/// The bar over a real range: Pasos steps (the integer Max; the integer Min stays 0) between
/// the real Min and Max.
class TDCTrackFloatBase : public TDCTrackBarBase {
public:
    /// Range 0 to 100 in 100 steps.
    TDCTrackFloatBase();

    double MinReal() const { return FMinReal; }
    /// Taken only below the real maximum.
    void SetMinReal(double Value);
    double MaxReal() const { return FMaxReal; }
    /// Taken only above the real minimum.
    void SetMaxReal(double Value);
    int32_t Pasos() const { return Max(); }
    /// 0 or less does nothing; a larger position comes down to the new count.
    void SetPasos(int32_t Value);
    /// (Max - Min) x step / Pasos + Min.
    double PositionReal() const;
    /// Outside [Min, Max] nothing; otherwise the nearest step, a half going to the even one.
    void SetPositionReal(double Value);

private:
    double FMinReal = 0.0;
    double FMaxReal = 100.0;
};
