/*
 * Models a round dial or half-circle gauge with an integer scale, and paints it on a canvas.
 * Setters store a value and call Invalidate, which drops the cached band outlines and repaints;
 * those that affect size or shape first go through CalculateRadius, on whose centre, radius and
 * usable degrees the drawing depends. Keys and mouse both end in SetPosition, the mouse by way of
 * AngleToPosition, and painting goes back through PositionToAngle. Label, tick and range sets
 * report their changes through callbacks that the dial installs. The floating-point variant maps a
 * real range onto the integer steps.
 */
#include "Animador/Componentes/Dial/UDCDial.h"

#include "Animador/Componentes/Dial/UGeometriaDial.h"

#include <algorithm>
#include <climits>

// ---------------------------------------------------------------------------------------------
// The sets

/// Stores Valor and raises the set's OnChange, only when the value differs.
template <class T, class V>
static void Poner(T& Campo, const V& Valor, const std::function<void()>& OnChange)
{
    if (Campo == Valor)
        return;
    // Stored before the callback runs, so a listener that repaints already reads the new value.
    Campo = Valor;
    if (OnChange)
        OnChange();
}

void TLabelSet::SetFont(const TFuente& Value)
{
    Poner(FFont, Value, OnChange);
}
void TLabelSet::SetID(int32_t Value)
{
    Poner(FID, Value, OnChange);
}
void TLabelSet::SetRadius(TRelativeRadius Value)
{
    Poner(FRadius, Value, OnChange);
}
void TLabelSet::SetStartValue(int32_t Value)
{
    Poner(FStartValue, Value, OnChange);
}

void TLabelSet::SetInterval(int32_t Value)
{
    // Zero is allowed and means a single label: PaintLabelSet leaves its loop after the first
    // pass.
    Asegurar(Value >= 0,
             "Error in call to TLabelSet.SetInterval: Interval must be zero or greater");
    Poner(FInterval, Value, OnChange);
}

void TRange::SetBorderColor(TColor Value)
{
    Poner(FBorderColor, Value, OnChange);
}
void TRange::SetColor(TColor Value)
{
    Poner(FColor, Value, OnChange);
}
void TRange::SetStartValue(int32_t Value)
{
    Poner(FStartValue, Value, OnChange);
}
void TRange::SetEndValue(int32_t Value)
{
    Poner(FEndValue, Value, OnChange);
}
void TRange::SetID(int32_t Value)
{
    Poner(FID, Value, OnChange);
}
void TRange::SetRadius(TRelativeRadius Value)
{
    Poner(FRadius, Value, OnChange);
}
void TRange::SetWidth(TRelativeRadius Value)
{
    Poner(FWidth, Value, OnChange);
}

void TTickSet::SetColor(TColor Value)
{
    Poner(FColor, Value, OnChange);
}
void TTickSet::SetID(int32_t Value)
{
    Poner(FID, Value, OnChange);
}
void TTickSet::SetRadius(TRelativeRadius Value)
{
    Poner(FRadius, Value, OnChange);
}
void TTickSet::SetSize(TRelativeRadius Value)
{
    Poner(FSize, Value, OnChange);
}
void TTickSet::SetStartValue(int32_t Value)
{
    Poner(FStartValue, Value, OnChange);
}
void TTickSet::SetStyle(TTickSetStyle Value)
{
    Poner(FStyle, Value, OnChange);
}

void TTickSet::SetInterval(int32_t Value)
{
    // As with labels, zero gives one tick at the start value.
    Asegurar(Value >= 0, "Error in call to TTickSet.SetInterval: Interval must be zero or greater");
    Poner(FInterval, Value, OnChange);
}

// ---------------------------------------------------------------------------------------------
// Bevels

void DrawBevelRect(TLienzo& Lienzo, const TRectangulo& R, bool Raised, bool Inner)
{
    // Right and Bottom lie outside the rectangle, hence the - 1. For {10, 10, 20, 20} the first
    // colour runs (10,19), (10,10), (19,10), and the second goes on from there to (19,19) and
    // (9,19). Lowered swaps the two colours.
    const auto bordes = [&](const TRectangulo& r, TColor claro, TColor oscuro) {
        Lienzo.Pen.Color = Raised ? claro : oscuro;
        Lienzo.MoveTo(r.Left, r.Bottom - 1);
        Lienzo.LineTo(r.Left, r.Top);
        Lienzo.LineTo(r.Right - 1, r.Top);
        Lienzo.Pen.Color = Raised ? oscuro : claro;
        Lienzo.LineTo(r.Right - 1, r.Bottom - 1);
        Lienzo.LineTo(r.Left - 1, r.Bottom - 1);
    };
    // The outer light is the 3-D light, as the face's rim: kept apart from a light face.
    bordes(R, cl3DLight, cl3DDkShadow);
    if (Inner)
        bordes({R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1}, clBtnHighlight, clBtnShadow);
}

// ---------------------------------------------------------------------------------------------
// The dial

TDCDial::TDCDial()
{
    FLabelSets.OnChange = [this] { ListChanged(); };
    FRanges.OnChange = [this] { ListChanged(); };
    FTickSets.OnChange = [this] { ListChanged(); };
    // Gives centre, radius and usable degrees values that match the default size before anything
    // reads them.
    CalculateRadius();
}

// Needed for any change that can move or reshape a band; a change that touches just the pointer
// can call Repintar and keep the cached outlines.
void TDCDial::Invalidate()
{
    ResetRanges();
    Repintar();
}

void TDCDial::Change()
{
    if (OnChange)
        OnChange(*this);
}

// Installs the callbacks again on every set whenever a list changes, since a set that has just
// arrived may have no callback, or one that belongs to another dial.
void TDCDial::ListChanged()
{
    // A set that changes repaints the dial that holds it, also a copy taken from another dial.
    for (int32_t i = 0; i < FLabelSets.Count(); ++i)
        FLabelSets[i].OnChange = [this] { Invalidate(); };
    for (int32_t i = 0; i < FRanges.Count(); ++i)
        FRanges[i].OnChange = [this] { Invalidate(); };
    for (int32_t i = 0; i < FTickSets.Count(); ++i)
        FTickSets[i].OnChange = [this] { Invalidate(); };
    Invalidate();
}

void TDCDial::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    Invalidate();
}

void TDCDial::SetCacheRanges(bool Value)
{
    if (Value == FCacheRanges)
        return;
    FCacheRanges = Value;
    // Turning the cache off frees the outlines; turning it on needs no work, because PaintRange
    // fills it at the next paint. The picture is the same either way, so nothing is repainted.
    if (!Value)
        ResetRanges();
}

void TDCDial::SetClockwise(bool Value)
{
    if (Value == FClockwise)
        return;
    FClockwise = Value;
    Invalidate();
}

// Brings an angle into a single turn but keeps 360 apart from 0, as a spread of 360 differs from
// none. -90 gives 270, 450 gives 90, 720 gives 360 and -360 gives 0. The second test is needed
// because % keeps the sign of a negative operand.
static int32_t EnUnaVuelta(int32_t Valor)
{
    if (Valor < 0) {
        Valor %= 360;
        if (Valor < 0)
            Valor += 360;
    }
    return Valor > 360 ? (Valor - 1) % 360 + 1 : Valor;
}

void TDCDial::SetDialBase(int32_t Value)
{
    // Normalized before the comparison, so setting -90 on a dial whose base is 270 changes
    // nothing.
    Value = EnUnaVuelta(Value);
    if (Value == FDialBase)
        return;
    FDialBase = Value;
    Invalidate();
}

void TDCDial::SetDialColor(TColor Value)
{
    if (Value == FDialColor)
        return;
    FDialColor = Value;
    Invalidate();
}

void TDCDial::SetDialSpread(int32_t Value)
{
    Value = EnUnaVuelta(Value);
    // A gauge shows half a circle, so at least 180 degrees must stay outside the scale.
    if (FStyle == TStyle::dsGauge && Value < 180)
        Value = 180;
    if (Value == FDialSpread)
        return;
    FDialSpread = Value;
    // Must come before the repaint: it derives FUsableDegrees, which the angle conversions use,
    // from the new spread.
    CalculateRadius();
    Invalidate();
}

void TDCDial::SetMarkerColor(TColor Value)
{
    if (Value == FMarkerColor)
        return;
    FMarkerColor = Value;
    // The colour of the pointer does not affect the bands, so their cached outlines stay.
    Repintar();
}

void TDCDial::SetRelativeRadius(int32_t Value)
{
    // Values outside -100..1000 are ignored. Negative values are a percentage of the largest
    // radius that fits, positive ones are pixels, and 0 keeps the present radius, as
    // CalculateRadius works out.
    if (Value < -100 || Value > 1000 || Value == FRelativeRadius)
        return;
    FRelativeRadius = TRelativeRadius(Value);
    CalculateRadius();
    Invalidate();
}

void TDCDial::SetStyle(TStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    // Undoes the 180 degrees that CalculateRadius adds for a gauge: a dial spread of 60 becomes
    // 240 in a gauge and 60 again on the way back.
    if (Value == TStyle::dsDial && FDialSpread > 180)
        FDialSpread -= 180;
    CalculateRadius();
    Invalidate();
}

void TDCDial::SetCtl3D(bool Value)
{
    // Goes through SetBorderStyle, which repaints. A style that already agrees is left alone, so a
    // lowered border stays lowered when 3-D is turned on.
    if (Value &&
        (FBorderStyle == TBorderStyle::bsUserDrawn || FBorderStyle == TBorderStyle::bsNormal))
        SetBorderStyle(TBorderStyle::bsRaised);
    else if (!Value &&
             (FBorderStyle == TBorderStyle::bsRaised || FBorderStyle == TBorderStyle::bsLowered))
        SetBorderStyle(TBorderStyle::bsNormal);
}

void TDCDial::SetMinValue(int32_t Value)
{
    // Keeps the minimum strictly below the maximum, because the angle conversion divides by their
    // difference. To move 0..100 up to 200..300, set the maximum first: a minimum of 200 is
    // ignored while the maximum is 100.
    if (Value == FMinValue || Value >= FMaxValue)
        return;
    FMinValue = Value;
    Invalidate();
}

void TDCDial::SetMaxValue(int32_t Value)
{
    if (Value == FMaxValue || Value <= FMinValue)
        return;
    FMaxValue = Value;
    Invalidate();
}

// Takes 64 bits so that callers can pass a wide sum; the result fits 32 bits because both limits
// do.
int32_t TDCDial::EnLimites(int64_t Valor) const
{
    return int32_t(std::clamp<int64_t>(Valor, FMinValue, FMaxValue));
}

void TDCDial::SetPosition(int32_t Value)
{
    if (Value == FPosition)
        return;
    // While designing, a value is pulled into the limits and Change is not raised. Otherwise one
    // outside them leaves the position alone, and Change is raised in both cases. On 0..100, 150
    // gives 100 when designing and no move when running.
    if (FDisenando) {
        FPosition = EnLimites(Value);
        Invalidate();
        return;
    }
    if (Value >= FMinValue && Value <= FMaxValue) {
        FPosition = Value;
        // The whole face is drawn again: the old pointer goes with it.
        Repintar();
    }
    Change();
}

void TDCDial::SetSize(int32_t Width, int32_t Height)
{
    FWidth = Width;
    FHeight = Height;
    // Done before OnResize, so the handler sees the new centre and radius.
    CalculateRadius();
    if (OnResize)
        OnResize(*this);
}

void TDCDial::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    // Paint leaves the pointer out of a disabled dial, so the look changes.
    Invalidate();
}

void TDCDial::CalculateRadius()
{
    // A gauge has its centre near the bottom edge, with the half circle above it. At 100 by 80 a
    // dial is centred on (50,40) with a largest radius of 39, a gauge on (50,78) with 49.
    FCenter = {FWidth / 2, FStyle == TStyle::dsDial ? FHeight / 2 : FHeight - 2};
    if (FStyle == TStyle::dsGauge && FDialSpread < 180)
        FDialSpread += 180;
    FUsableDegrees = 360 - FDialSpread;
    const int32_t anterior = FRadius;
    if (FWidth < kLadoMinimoDial || FHeight < kLadoMinimoDial) {
        // Too small for a face: nothing is drawn until the control grows.
        FMaxRadius = 0;
        FRadius = 0;
    } else {
        FMaxRadius = std::min(FCenter.X, FCenter.Y) - 1;
        // With a largest radius of 80, -50 gives 40 pixels, 30 gives 30, and 200 is cut to 80.
        if (FRelativeRadius < 0)
            FRadius = std::min(-FRelativeRadius * FMaxRadius / 100, FMaxRadius);
        else if (FRelativeRadius == 0)
            FRadius = std::min(FRadius, FMaxRadius);
        else
            FRadius = std::min<int32_t>(FRelativeRadius, FMaxRadius);
    }
    if (FRadius != anterior && OnRadiusChange)
        OnRadiusChange(*this);
    // Runs even when the radius is unchanged, since the centre or the spread may have moved and
    // the outlines hold finished points.
    ResetRanges();
}

int32_t TDCDial::RelativeToPixels(TRelativeRadius Value) const
{
    // Zero and below are a percentage of the current radius, not of the largest one: with a radius
    // of 80, -90 is 72 pixels, while 5 is simply 5.
    return Value <= 0 ? FRadius * -Value / 100 : Value;
}

// The spread is a gap in the scale centred on the base, and the scale fills the remaining degrees.
// For 0..100 clockwise with base 270 and spread 60, 300 degrees are usable: 0 lies at 240, 50 at
// 90, and 100 at -60, which becomes 300.
int32_t TDCDial::PositionToAngle(int32_t Value) const
{
    // Worked in 64 bits, as the span of two 32-bit limits times the degrees can exceed 32 bits.
    const int64_t recorrido =
        (int64_t(Value) - FMinValue) * FUsableDegrees / (int64_t(FMaxValue) - FMinValue);
    int64_t a = FClockwise ? FDialBase - FDialSpread / 2 - recorrido
                           : recorrido + FDialBase + FDialSpread / 2;
    if (a < 0)
        a += 360;
    else if (a >= 360)
        a -= 360;
    return int32_t(a);
}

int32_t TDCDial::AngleToPosition(int32_t Angulo) const
{
    if (FUsableDegrees <= 0) // a spread of a whole turn leaves no scale
        return FMinValue;
    const int64_t ancho = int64_t(FMaxValue) - FMinValue;
    // The inverse of PositionToAngle. On 0..100 clockwise with base 270 and spread 60, angle 90
    // gives 0 - (90 + 30 - 270) * 100 / 300 = 50.
    const int64_t v =
        FClockwise
            ? FMinValue - (int64_t(Angulo) + FDialSpread / 2 - FDialBase) * ancho / FUsableDegrees
            : FMinValue +
                  (int64_t(Angulo) - FDialBase - FDialSpread / 2 + 360) * ancho / FUsableDegrees;
    // An angle in the gap lands outside the scale and takes the limit that v is closer to. On that
    // same dial angle 250 gives -3, so the result is 0.
    if (v < FMinValue || v > FMaxValue)
        return FMinValue - v < v - FMaxValue ? FMaxValue : FMinValue;
    return int32_t(v);
}

bool TDCDial::ContienePunto(int32_t X, int32_t Y) const
{
    // While designing, the whole control counts as hit, not just the disc.
    if (FDisenando)
        return true;
    const int64_t x = int64_t(X) - FCenter.X, y = int64_t(Y) - FCenter.Y;
    return QSqrt(x * x + y * y) <= FRadius;
}

void TDCDial::TeclaPulsada(TTeclaDial Tecla)
{
    if (FReadOnly)
        return;
    int64_t v = FPosition;
    switch (Tecla) {
    case TTeclaDial::tdPageUp:
        v += FLargeChange;
        break;
    case TTeclaDial::tdPageDown:
        v -= FLargeChange;
        break;
    case TTeclaDial::tdLeft:
    case TTeclaDial::tdUp:
        v += FSmallChange;
        break;
    case TTeclaDial::tdRight:
    case TTeclaDial::tdDown:
        v -= FSmallChange;
        break;
    }
    // Added in 64 bits and cut to the 32-bit range, so a large step cannot wrap round. The dial's
    // own limits are left to SetPosition: at 95 on 0..100 a step of 10 asks for 105, which is not
    // taken while running.
    SetPosition(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
}

void TDCDial::RatonIzquierdo(int32_t X, int32_t Y)
{
    // A radius of 0 means no face is drawn, so there is no direction to read.
    if (FReadOnly || FRadius < 1)
        return;
    TPolar p;
    p.SetX(X - FCenter.X);
    p.SetY(Y - FCenter.Y);
    // Just the direction from the centre counts; how far away the click fell does not change the
    // position. ContienePunto is the separate test for that.
    SetPosition(AngleToPosition(p.Angle()));
}

// Empty points are the mark by which PaintRange knows that it must build the outline again.
void TDCDial::ResetRanges()
{
    for (int32_t i = 0; i < FRanges.Count(); ++i)
        FRanges[i].Points.clear();
}

void TDCDial::CopyDial(const TDCDial& Source)
{
    if (&Source == this)
        return;
    // Fields are copied directly because the setters would compare against values only half
    // replaced, such as a new minimum against the old maximum. Change is not raised, and this dial
    // keeps its own size.
    FBorderStyle = Source.FBorderStyle;
    FCacheRanges = Source.FCacheRanges;
    FClockwise = Source.FClockwise;
    FDialBase = Source.FDialBase;
    FDialColor = Source.FDialColor;
    FDialSpread = Source.FDialSpread;
    FLabelSets.Assign(Source.FLabelSets);
    FRanges.Assign(Source.FRanges);
    FTickSets.Assign(Source.FTickSets);
    FLargeChange = Source.FLargeChange;
    FSmallChange = Source.FSmallChange;
    FMarkerColor = Source.FMarkerColor;
    FMarkerStyle = Source.FMarkerStyle;
    FMinValue = Source.FMinValue;
    FMaxValue = Source.FMaxValue;
    FPosition = Source.FPosition;
    // Copied before CalculateRadius, which keeps the present radius when the relative one is 0 and
    // otherwise replaces it to suit this dial's size.
    FRadius = Source.FRadius;
    FRelativeRadius = Source.FRelativeRadius;
    FStyle = Source.FStyle;
    CalculateRadius();
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Painting

TPunto TDCDial::PuntoEn(int32_t Angulo, int32_t Radio) const
{
    // The result is an offset from the centre, not a canvas point; callers add FCenter before
    // drawing.
    TPolar p;
    p.SetAngle(Angulo);
    p.SetRadius(Radio);
    return {p.X(), p.Y()};
}

void TDCDial::Paint(TLienzo& L)
{
    if (FRadius < 1)
        return;
    const auto hasta = [this](TRelativeRadius a, TRelativeRadius b) {
        return RelativeToPixels(a) + RelativeToPixels(b);
    };
    // The order makes the layers. Whatever reaches the rim or passes it goes first, so the face
    // covers its inner part; then come the face, the sets inside it, and the pointer on top. The
    // range and label tests complement each other, so each of those is painted once. With a radius
    // of 80, ticks from 72 to 82 pass both of their tests.
    for (int32_t i = 0; i < FRanges.Count(); ++i)
        if (hasta(FRanges[i].Radius(), FRanges[i].Width()) >= FRadius)
            PaintRange(L, FRanges[i]);
    for (int32_t i = 0; i < FTickSets.Count(); ++i)
        if (hasta(FTickSets[i].Radius(), FTickSets[i].Size()) >= FRadius)
            PaintTickSet(L, FTickSets[i]);
    for (int32_t i = 0; i < FLabelSets.Count(); ++i)
        if (RelativeToPixels(FLabelSets[i].Radius()) > FRadius)
            PaintLabelSet(L, FLabelSets[i]);
    PaintDialFace(L);
    for (int32_t i = 0; i < FRanges.Count(); ++i)
        if (hasta(FRanges[i].Radius(), FRanges[i].Width()) < FRadius)
            PaintRange(L, FRanges[i]);
    // A set that reaches the rim from inside is drawn on both sides of the face.
    for (int32_t i = 0; i < FTickSets.Count(); ++i)
        if (RelativeToPixels(FTickSets[i].Radius()) < FRadius)
            PaintTickSet(L, FTickSets[i]);
    for (int32_t i = 0; i < FLabelSets.Count(); ++i)
        if (RelativeToPixels(FLabelSets[i].Radius()) <= FRadius)
            PaintLabelSet(L, FLabelSets[i]);
    if (FEnabled)
        PaintMarker(L);
}

void TDCDial::PaintDialFace(TLienzo& L)
{
    const int32_t cx = FCenter.X, cy = FCenter.Y, r = FRadius;
    const bool alto = FBorderStyle == TBorderStyle::bsRaised;
    const bool bisel = alto || FBorderStyle == TBorderStyle::bsLowered;
    if (FStyle == TStyle::dsDial && FBorderStyle != TBorderStyle::bsUserDrawn) {
        L.Pen.Color = FDialColor;
        L.Brush = {FDialColor, TEstiloPincel::bsSolid};
        // The far edges get + 1 so that the box is 2r + 1 wide and the centre pixel sits in the
        // middle.
        L.Ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
        if (bisel) {
            // Each ring is split at the directions of the control's top-right and bottom-left
            // corners: lit from the top left.
            const auto anillo = [&](int32_t rr, TColor luz, TColor sombra) {
                // Lowered is the raised look with light and shadow exchanged.
                L.Pen.Color = alto ? luz : sombra;
                L.Arc(cx - rr, cy - rr, cx + rr + 1, cy + rr + 1, FWidth, 0, 0, FHeight);
                L.Pen.Color = alto ? sombra : luz;
                L.Arc(cx - rr, cy - rr, cx + rr + 1, cy + rr + 1, 0, FHeight, FWidth, 0);
            };
            // The outer ring's light is the 3-D light, which the widget keeps apart from the
            // face: on a face as light as the highlight, the lit half would not show.
            anillo(r, cl3DLight, cl3DDkShadow);
            anillo(r - 1, clBtnHighlight, clBtnShadow);
        }
    } else if (FStyle == TStyle::dsGauge && FBorderStyle != TBorderStyle::bsUserDrawn) {
        std::vector<TPunto> medio;
        // The upper half of the rim, from 180 degrees to 0, as points; filling the polygon closes
        // it along the diameter.
        PolyArc(FCenter, 180, 0, 0, 4 * r, medio, r);
        L.Pen.Color = FDialColor;
        L.Brush = {FDialColor, TEstiloPincel::bsSolid};
        L.Polygon(medio);
        L.MoveTo(cx - r, cy);
        L.LineTo(cx + r, cy);
        if (FBorderStyle == TBorderStyle::bsNormal) {
            L.Polyline(medio);
        } else if (bisel) {
            const int32_t rr = r - 1;
            L.Pen.Color = alto ? clBtnHighlight : cl3DDkShadow;
            // The last two points give directions along a 45-degree diagonal through the centre,
            // where the lit part and the shaded part meet.
            L.Arc(cx - rr, cy - rr, cx + rr + 1, cy + rr + 1, cx + 100, cy - 100, cx - 100,
                  cy + 100);
            // The outer edge, as the round dial's: a raised face's shadow is the dark one, so
            // that it still shows on a dark window.
            L.Pen.Color = alto ? cl3DDkShadow : clBtnHighlight;
            L.Arc(cx - rr, cy - rr, cx + rr + 1, cy + rr + 1, cx - 100, cy + 100, cx + 100,
                  cy - 100);
            // The rim beside the lit arc, as the round dial's outer ring.
            L.Pen.Color = cl3DLight;
            if (alto)
                L.Arc(cx - r, cy - r, cx + r + 1, cy + r + 1, cx + 100, cy - 100, cx - 100,
                      cy + 100);
            else
                L.Arc(cx - r, cy - r, cx + r + 1, cy + r + 1, cx - 100, cy + 100, cx + 100,
                      cy - 100);
            // The arcs follow just the curve, so the flat side gets strokes of its own below the
            // diameter.
            L.Pen.Color = alto ? clBtnShadow : clBtnHighlight;
            L.MoveTo(cx - r + 1, cy + 1);
            L.LineTo(cx + r - 1, cy + 1);
            L.Pen.Color = alto ? cl3DDkShadow : clBtnHighlight;
            L.MoveTo(cx - r + 1, cy + 2);
            L.LineTo(cx + r - 1, cy + 2);
        }
    }
    // Called for every border style, after the built-in face; with bsUserDrawn it is the only
    // thing that draws one.
    if (OnDrawDialFace)
        OnDrawDialFace(*this, L, FCenter);
}

void TDCDial::PaintMarker(TLienzo& L)
{
    const int32_t angulo = PositionToAngle(FPosition);
    if (FMarkerStyle == TMarkerStyle::msUserDrawn) {
        if (OnDrawMarker)
            OnDrawMarker(*this, L, FCenter, angulo);
        return;
    }
    // Stops two pixels short, so the tip does not cover the bevel rings at r and r - 1.
    const TPunto p = PuntoEn(angulo, FRadius - 2);
    L.Pen.Color = FMarkerColor;
    L.MoveTo(FCenter.X, FCenter.Y);
    L.LineTo(FCenter.X + p.X, FCenter.Y + p.Y);
}

void TDCDial::PaintLabelSet(TLienzo& L, const TLabelSet& Set)
{
    L.Brush.Estilo = TEstiloPincel::bsClear;
    L.Font = Set.Font();
    const int32_t radio = RelativeToPixels(Set.Radius());
    // The start is pulled into the limits, so the first label is valid and the test can wait until
    // the end of the loop. On 0..100, an interval of 30 from 0 gives 0, 30, 60 and 90. The 64-bit
    // counter passes the maximum without wrapping, even at the top of the 32-bit range.
    int64_t v = EnLimites(Set.StartValue());
    do {
        std::string texto = std::to_string(v);
        // Runs before the text is measured and placed.
        if (OnLabelPosition)
            OnLabelPosition(*this, int32_t(v), texto, Set.ID());
        const TPunto p = PuntoEn(PositionToAngle(int32_t(v)), radio);
        // Half the text's width and height are taken off, which centres the label on its point.
        L.TextOut(FCenter.X + p.X - L.TextWidth(texto) / 2,
                  FCenter.Y + p.Y - L.TextHeight(texto) / 2, texto);
        v += Set.Interval();
    } while (v >= FMinValue && v <= FMaxValue && Set.Interval() != 0);
}

void TDCDial::PaintTickSet(TLienzo& L, const TTickSet& Set)
{
    L.Pen.Color = Set.Color();
    const int32_t radio = RelativeToPixels(Set.Radius());
    const int32_t tamano = RelativeToPixels(Set.Size());
    int64_t v = EnLimites(Set.StartValue());
    do {
        const int32_t angulo = PositionToAngle(int32_t(v));
        const TPunto p = PuntoEn(angulo, radio);
        switch (Set.Style()) {
        case TTickSetStyle::tsUserDrawn:
            // The handler receives p as an offset from the centre, unlike the canvas points used
            // by the other styles.
            if (OnDrawTick)
                OnDrawTick(*this, L, int32_t(v), p, Set.ID());
            break;
        case TTickSetStyle::tsLine: {
            const TPunto q = PuntoEn(angulo, radio + tamano);
            L.Pen.Color = Set.Color();
            L.MoveTo(FCenter.X + p.X, FCenter.Y + p.Y);
            L.LineTo(FCenter.X + q.X, FCenter.Y + q.Y);
            break;
        }
        default: {
            // Squares are at least 2 pixels wide, so a tiny or zero size still shows.
            const int32_t lado = std::max(tamano, 2);
            const int32_t x = FCenter.X + p.X - lado / 2, y = FCenter.Y + p.Y - lado / 2;
            DrawBevelRect(L, {x, y, x + lado, y + lado},
                          Set.Style() == TTickSetStyle::tsRaisedSquares, false);
            break;
        }
        }
        v += Set.Interval();
    } while (v >= FMinValue && v <= FMaxValue && Set.Interval() != 0);
}

// Builds a closed band: along the outer arc from one end to the other, then back along the inner
// one.
std::vector<TPunto> TDCDial::ContornoRango(const TRange& Range) const
{
    const int32_t desde = EnLimites(Range.StartValue());
    const int32_t hasta = EnLimites(Range.EndValue());
    const int32_t r = RelativeToPixels(Range.Radius());
    const int32_t w = RelativeToPixels(Range.Width());
    // An arc that starts and ends in one octant goes the short way: a band over more than half
    // the circle is built from pieces of at most half.
    std::vector<int32_t> valores{hasta};
    // With 300 usable degrees on 0..100, a band from 0 to 80 covers 240, so the midpoint 40 is
    // added and each piece spans 120.
    const int64_t grados =
        std::abs(int64_t(hasta) - desde) * FUsableDegrees / (int64_t(FMaxValue) - FMinValue);
    if (grados > 180)
        valores.push_back(int32_t((int64_t(desde) + hasta) / 2));
    valores.push_back(desde);
    // Puts the values in the order in which the angle grows, for a start below the end; direction
    // 1 on the outer arc and 0 on the way back rely on it.
    if (!FClockwise)
        std::reverse(valores.begin(), valores.end());
    std::vector<TPunto> contorno, pieza;
    const auto unir = [&](int32_t a0, int32_t a1, int32_t direccion, int32_t radio) {
        PolyArc(FCenter, a0, a1, direccion, INT32_MAX, pieza, radio);
        // Neighbouring pieces meet at the same point, which is kept once.
        const bool repetido =
            !contorno.empty() && !pieza.empty() && contorno.back() == pieza.front();
        contorno.insert(contorno.end(), pieza.begin() + (repetido ? 1 : 0), pieza.end());
    };
    for (size_t i = 0; i + 1 < valores.size(); ++i)
        unir(PositionToAngle(valores[i]), PositionToAngle(valores[i + 1]), 1, r + w);
    for (size_t i = valores.size() - 1; i > 0; --i)
        unir(PositionToAngle(valores[i]), PositionToAngle(valores[i - 1]), 0, r);
    return contorno;
}

void TDCDial::PaintRange(TLienzo& L, TRange& Range)
{
    L.Pen.Color = Range.BorderColor();
    L.Brush = {Range.Color(), TEstiloPincel::bsSolid};
    // Stored points are in canvas coordinates for the present geometry, which is why ResetRanges
    // must clear them whenever that changes.
    if (!Range.Points.empty()) {
        L.Polygon(Range.Points);
        return;
    }
    std::vector<TPunto> contorno = ContornoRango(Range);
    L.Polygon(contorno);
    // Moved only after drawing, since contorno is empty from here on.
    if (FCacheRanges)
        Range.Points = std::move(contorno);
}

// ---------------------------------------------------------------------------------------------
// The real range

void TDCDialFloat::SetMinValue(double Value)
{
    // The integer step underneath stays put, so Position() reads differently afterwards. NaN fails
    // the comparison and is ignored.
    if (Value < FMaxValue && Value != FMinValue) {
        FMinValue = Value;
        Invalidate();
    }
}

void TDCDialFloat::SetMaxValue(double Value)
{
    if (Value > FMinValue && Value != FMaxValue) {
        FMaxValue = Value;
        Invalidate();
    }
}

void TDCDialFloat::SetPasos(int32_t Value)
{
    // The number of steps is the integer dial's maximum, and Position() divides by it, so zero and
    // below are refused.
    if (Value > 0)
        TDCDial::SetMaxValue(Value);
}

double TDCDialFloat::Position() const
{
    // With 0..2 and 100 steps, step 25 reads as 2 * 25 / 100 + 0 = 0.5.
    return (FMaxValue - FMinValue) * TDCDial::Position() / Pasos() + FMinValue;
}

void TDCDialFloat::SetPosition(double Value)
{
    // Written as a negated test so that NaN is refused too, along with values outside the range.
    if (!(Value >= FMinValue && Value <= FMaxValue))
        return;
    // The value is held as a whole step, so it may read back slightly different: with 0..2 and 100
    // steps, positions lie 0.02 apart.
    TDCDial::SetPosition(Rnd(Pasos() * (Value - FMinValue) / (FMaxValue - FMinValue)));
}
