#pragma once

// The dial without its widget: a circular face (or a half-circle gauge) with a pointer at the
// angle of a whole position between MinValue and MaxValue, rings of labels, coloured bands and
// tick marks, the keys and mouse that move the pointer, and the drawing of it all on a canvas.
// Geometry is in whole degrees and pixels (UGeometriaDial). The widget sizes it, hands it keys
// and mouse, and paints it when it asks for a repaint.

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Editor/UColoresBisel.h"
#include "Editor/ULienzo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// Up to 0: per cent of the dial's radius (-75 is three quarters); above 0: pixels.
using TRelativeRadius = int16_t;

enum class TBorderStyle : uint8_t { bsUserDrawn, bsNormal, bsRaised, bsLowered };
enum class TMarkerStyle : uint8_t { msUserDrawn, msLine };
enum class TStyle : uint8_t { dsDial, dsGauge };
enum class TTickSetStyle : uint8_t { tsUserDrawn, tsLine, tsRaisedSquares, tsLoweredSquares };

/// A ring of number labels. Every setter that changes a value raises OnChange.
class TLabelSet {
public:
    const TFuente& Font() const { return FFont; }
    void SetFont(const TFuente& Value);
    int32_t ID() const { return FID; }
    void SetID(int32_t Value);
    int32_t Interval() const { return FInterval; }
    /// Raises TErrorProgramacion when negative.
    void SetInterval(int32_t Value);
    TRelativeRadius Radius() const { return FRadius; }
    void SetRadius(TRelativeRadius Value);
    int32_t StartValue() const { return FStartValue; }
    void SetStartValue(int32_t Value);

    std::function<void()> OnChange;

private:
    TFuente FFont;
    int32_t FID = 0;
    int32_t FInterval = 20;
    TRelativeRadius FRadius = -70;
    int32_t FStartValue = 0;
};

/// A coloured band between two positions, with the outline last drawn kept for the next paint.
class TRange {
public:
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int32_t StartValue() const { return FStartValue; }
    void SetStartValue(int32_t Value);
    int32_t EndValue() const { return FEndValue; }
    void SetEndValue(int32_t Value);
    int32_t ID() const { return FID; }
    void SetID(int32_t Value);
    /// The inner edge.
    TRelativeRadius Radius() const { return FRadius; }
    void SetRadius(TRelativeRadius Value);
    TRelativeRadius Width() const { return FWidth; }
    void SetWidth(TRelativeRadius Value);

    /// The cached outline; empty when there is none.
    std::vector<TPunto> Points;

    std::function<void()> OnChange;

private:
    TColor FBorderColor = clBlack;
    TColor FColor = clRed;
    int32_t FStartValue = 0;
    int32_t FEndValue = 100;
    int32_t FID = 0;
    TRelativeRadius FRadius = -100;
    TRelativeRadius FWidth = -10;
};

/// A ring of tick marks.
class TTickSet {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int32_t ID() const { return FID; }
    void SetID(int32_t Value);
    int32_t Interval() const { return FInterval; }
    /// Raises TErrorProgramacion when negative.
    void SetInterval(int32_t Value);
    TRelativeRadius Radius() const { return FRadius; }
    void SetRadius(TRelativeRadius Value);
    TRelativeRadius Size() const { return FSize; }
    void SetSize(TRelativeRadius Value);
    int32_t StartValue() const { return FStartValue; }
    void SetStartValue(int32_t Value);
    TTickSetStyle Style() const { return FStyle; }
    void SetStyle(TTickSetStyle Value);

    std::function<void()> OnChange;

private:
    TColor FColor = clBlack;
    int32_t FID = 0;
    int32_t FInterval = 20;
    TRelativeRadius FRadius = -100;
    TRelativeRadius FSize = -10;
    int32_t FStartValue = 0;
    TTickSetStyle FStyle = TTickSetStyle::tsLine;
};

/// A list that owns its sets: each is freed once, by the list. Add keeps a copy, whose OnChange
/// is the original's; every change of the list raises OnChange.
template <class T> class TListaConjuntosDial {
public:
    int32_t Count() const { return int32_t(FItems.size()); }
    T& operator[](int32_t Index) { return *FItems.at(size_t(Index)); }
    const T& operator[](int32_t Index) const { return *FItems.at(size_t(Index)); }

    /// Clears, then adds copies of all of Source's sets.
    void Assign(const TListaConjuntosDial& Source)
    {
        if (&Source == this)
            return;
        FItems.clear();
        AddAll(Source);
    }
    void Add(const T& Value)
    {
        FItems.push_back(std::make_unique<T>(Value));
        Cambio();
    }
    /// Copies of all of List's sets.
    void AddAll(const TListaConjuntosDial& List)
    {
        std::vector<std::unique_ptr<T>> copias;
        for (const auto& c : List.FItems)
            copias.push_back(std::make_unique<T>(*c));
        for (auto& c : copias)
            FItems.push_back(std::move(c));
        Cambio();
    }
    void Clear()
    {
        FItems.clear();
        Cambio();
    }
    /// Raises TErrorProgramacion for an index outside the list.
    void Delete(int32_t Index)
    {
        Asegurar(Index >= 0 && Index < Count(), "Index out of range in a dial set list");
        FItems.erase(FItems.begin() + Index);
        Cambio();
    }
    /// -1 when Value is not one of the list's own sets.
    int32_t IndexOf(const T* Value) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == Value)
                return int32_t(i);
        return -1;
    }

    std::function<void()> OnChange;

private:
    void Cambio()
    {
        if (OnChange)
            OnChange();
    }

    std::vector<std::unique_ptr<T>> FItems;
};

using TDCLabelSetList = TListaConjuntosDial<TLabelSet>;
using TDCRangeList = TListaConjuntosDial<TRange>;
using TDCTickSetList = TListaConjuntosDial<TTickSet>;

/// A rectangle's edges: left and top in the 3-D light and right and bottom dark when Raised (the
/// other way round otherwise); with Inner, the button highlight and shadow one pixel in.
void DrawBevelRect(TLienzo& Lienzo, const TRectangulo& R, bool Raised, bool Inner);

/// The smallest width and height with a face to draw.
inline constexpr int32_t kLadoMinimoDial = 11;

/// The keys a dial answers to.
enum class TTeclaDial : uint8_t { tdPageUp, tdPageDown, tdLeft, tdUp, tdRight, tdDown };

class TDCDial {
public:
    TDCDial();
    virtual ~TDCDial() = default;
    TDCDial(const TDCDial&) = delete;
    TDCDial& operator=(const TDCDial&) = delete;

    // The look. Each setter acts only when the value differs.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool CacheRanges() const { return FCacheRanges; }
    void SetCacheRanges(bool Value);
    bool Clockwise() const { return FClockwise; }
    void SetClockwise(bool Value);
    int32_t DialBase() const { return FDialBase; }
    /// Brought into 0..360.
    void SetDialBase(int32_t Value);
    TColor DialColor() const { return FDialColor; }
    void SetDialColor(TColor Value);
    /// The gap without scale, centred on DialBase.
    int32_t DialSpread() const { return FDialSpread; }
    /// Brought into 0..360; a gauge's is at least 180.
    void SetDialSpread(int32_t Value);
    TColor MarkerColor() const { return FMarkerColor; }
    void SetMarkerColor(TColor Value);
    TMarkerStyle MarkerStyle() const { return FMarkerStyle; }
    void SetMarkerStyle(TMarkerStyle Value) { FMarkerStyle = Value; }
    TRelativeRadius RelativeRadius() const { return FRelativeRadius; }
    /// Below -100 (or above 1000) it is ignored.
    void SetRelativeRadius(int32_t Value);
    TStyle Style() const { return FStyle; }
    /// Back to a dial, a spread over 180 loses 180.
    void SetStyle(TStyle Value);
    /// The 3-D look on: a flat or user-drawn border becomes raised; off: a bevel becomes flat.
    void SetCtl3D(bool Value);

    TDCLabelSetList& LabelSets() { return FLabelSets; }
    TDCRangeList& Ranges() { return FRanges; }
    TDCTickSetList& TickSets() { return FTickSets; }
    const TDCLabelSetList& LabelSets() const { return FLabelSets; }
    const TDCRangeList& Ranges() const { return FRanges; }
    const TDCTickSetList& TickSets() const { return FTickSets; }
    /// Copies of the given sets replace the dial's own.
    void SetLabelSets(const TDCLabelSetList& Value) { FLabelSets.Assign(Value); }
    void SetRanges(const TDCRangeList& Value) { FRanges.Assign(Value); }
    void SetTickSets(const TDCTickSetList& Value) { FTickSets.Assign(Value); }

    // The scale and the pointer.
    int32_t LargeChange() const { return FLargeChange; }
    void SetLargeChange(int32_t Value) { FLargeChange = Value; }
    int32_t SmallChange() const { return FSmallChange; }
    void SetSmallChange(int32_t Value) { FSmallChange = Value; }
    int32_t MinValue() const { return FMinValue; }
    /// Taken only below MaxValue.
    void SetMinValue(int32_t Value);
    int32_t MaxValue() const { return FMaxValue; }
    /// Taken only above MinValue.
    void SetMaxValue(int32_t Value);
    int32_t Position() const { return FPosition; }
    /// At run time a position outside the limits is refused; OnChange follows either way.
    void SetPosition(int32_t Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    // The widget's state as the dial sees it.
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    /// New size: the radius again, then OnResize.
    void SetSize(int32_t Width, int32_t Height);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    /// Being laid out rather than used: the whole control takes clicks, positions are clamped.
    bool Disenando() const { return FDisenando; }
    void SetDisenando(bool Value) { FDisenando = Value; }

    TPunto Center() const { return FCenter; }
    int32_t MaxRadius() const { return FMaxRadius; }
    /// 0 for a control too small to hold a dial (10 pixels wide or high, or less): nothing is
    /// drawn and the pointer does not move.
    int32_t Radius() const { return FRadius; }
    int32_t UsableDegrees() const { return FUsableDegrees; }
    /// Pixels of a relative radius at the dial's radius now.
    int32_t RelativeToPixels(TRelativeRadius Value) const;

    /// 0..359.
    int32_t PositionToAngle(int32_t Value) const;
    /// The position at an angle, a result beyond a limit taken to the limit on its side.
    int32_t AngleToPosition(int32_t Angulo) const;

    /// Whether a click at (X, Y) is the dial's; outside the face it belongs to what lies under.
    bool ContienePunto(int32_t X, int32_t Y) const;
    /// A key when not read-only: a step beyond a limit is refused.
    void TeclaPulsada(TTeclaDial Tecla);
    /// A left press, or a move with it held: the pointer goes to the pointed angle.
    void RatonIzquierdo(int32_t X, int32_t Y);

    /// The outer bands, ticks and labels, the face, the inner ones, and the pointer.
    void Paint(TLienzo& Lienzo);
    /// Forgets every band's cached outline.
    void ResetRanges();
    /// Takes the look, lists, limits and position of Source.
    void CopyDial(const TDCDial& Source);

    std::function<void(TDCDial&)> OnChange;
    std::function<void(TDCDial&, TLienzo&, TPunto)> OnDrawDialFace;
    std::function<void(TDCDial&, TLienzo&, TPunto, int32_t)> OnDrawMarker;
    /// Position, the tick's point relative to the centre, the set's ID.
    std::function<void(TDCDial&, TLienzo&, int32_t, TPunto, int32_t)> OnDrawTick;
    /// Position, its text to change, the set's ID.
    std::function<void(TDCDial&, int32_t, std::string&, int32_t)> OnLabelPosition;
    std::function<void(TDCDial&)> OnRadiusChange;
    std::function<void(TDCDial&)> OnResize;

protected:
    /// Asks the widget for a repaint; the cached outlines are dropped first.
    void Invalidate();
    /// The widget repaints.
    virtual void Repintar() {}
    /// Raises OnChange.
    virtual void Change();

private:
    void CalculateRadius();
    void ListChanged();
    TPunto PuntoEn(int32_t Angulo, int32_t Radio) const;
    int32_t EnLimites(int64_t Valor) const;
    void PaintDialFace(TLienzo& L);
    void PaintMarker(TLienzo& L);
    void PaintLabelSet(TLienzo& L, const TLabelSet& Set);
    void PaintTickSet(TLienzo& L, const TTickSet& Set);
    void PaintRange(TLienzo& L, TRange& Range);
    std::vector<TPunto> ContornoRango(const TRange& Range) const;

    TBorderStyle FBorderStyle = TBorderStyle::bsRaised;
    bool FCacheRanges = true;
    bool FClockwise = true;
    int32_t FDialBase = 270;
    TColor FDialColor = clBtnFace;
    int32_t FDialSpread = 20;
    TColor FMarkerColor = clRed;
    TMarkerStyle FMarkerStyle = TMarkerStyle::msLine;
    TRelativeRadius FRelativeRadius = -75;
    TStyle FStyle = TStyle::dsDial;
    int32_t FLargeChange = 10;
    int32_t FSmallChange = 1;
    int32_t FMinValue = 0;
    int32_t FMaxValue = 100;
    int32_t FPosition = 0;
    bool FReadOnly = false;
    int32_t FWidth = 100;
    int32_t FHeight = 100;
    bool FEnabled = true;
    bool FDisenando = false;
    TPunto FCenter;
    int32_t FUsableDegrees = 340;
    int32_t FMaxRadius = 0;
    int32_t FRadius = 0;
    TDCLabelSetList FLabelSets;
    TDCRangeList FRanges;
    TDCTickSetList FTickSets;
};

/// A dial over a real range: Pasos whole steps from the real MinValue to the real MaxValue.
class TDCDialFloat : public TDCDial {
public:
    double MinValue() const { return FMinValue; }
    /// Taken only below the real maximum.
    void SetMinValue(double Value);
    double MaxValue() const { return FMaxValue; }
    /// Taken only above the real minimum.
    void SetMaxValue(double Value);
    int32_t Pasos() const { return TDCDial::MaxValue(); }
    /// 0 or less is ignored.
    void SetPasos(int32_t Value);
    /// The real value of the step the pointer is at.
    double Position() const;
    /// Outside the real range nothing happens; otherwise the nearest step (a half to the even
    /// one).
    void SetPosition(double Value);

private:
    double FMinValue = 0.0;
    double FMaxValue = 100.0;
};
