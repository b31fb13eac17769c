/*
 * Holds an integer position within a range and converts it to thumb, track and tick pixels, and
 * mouse points back to positions. Keys, presses and drags all end in SetPosition, which clamps,
 * raises OnChange, moves the thumb rectangle and asks for a repaint. The geometry is cached and
 * has to be rebuilt in order: BuildThumb gives the thumb sizes, CalcTrackRect uses them for the
 * usable length and centring, and ColocarThumb uses both. The float class keeps no position of its
 * own and computes the real value from the integer step.
 */
#include "Animador/Componentes/track/UDCTrackBarBase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Geometry divides by the span and the usable length: an empty one counts as one.
int64_t NoNulo(int64_t N)
{
    return N == 0 ? 1 : N;
}

// The nearest integer of A / B, a half going to the even one; B > 0.
int32_t DivisionRedondeada(int64_t A, int64_t B)
{
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(A) / static_cast<double>(B)));
}

} // namespace

TTramaDeshabilitada TramaDeshabilitada(TColor TrackColor)
{
    return TrackColor == clSilver ? TTramaDeshabilitada{clSilver, clGray}
                                  : TTramaDeshabilitada{TrackColor, clSilver};
}

TDCTrackBarBase::TDCTrackBarBase()
{
    BuildThumb();
    CalcTrackRect();
    ColocarThumb();
}

void TDCTrackBarBase::Repintar()
{
    if (OnRepintar)
        OnRepintar();
}

void TDCTrackBarBase::Change()
{
    if (OnChange)
        OnChange();
}

void TDCTrackBarBase::SetMax(int32_t Value)
{
    if (Value == FMax)
        return;
    FMax = Value;
    // The position is lowered here without SetPosition, so OnChange is not raised.
    if (FPosition > FMax)
        FPosition = FMax;
    CalcTrackRect();
    ColocarThumb();
    Repintar();
}

void TDCTrackBarBase::SetMin(int32_t Value)
{
    if (Value == FMin)
        return;
    FMin = Value;
    if (FPosition < FMin)
        FPosition = FMin;
    CalcTrackRect();
    ColocarThumb();
    Repintar();
}

void TDCTrackBarBase::SetPosition(int32_t Value)
{
    if (Value == FPosition)
        return;
    // std::clamp needs a low bound no higher than the high one, hence the inner minimum: with Min
    // above Max the result is Max. At 10 in a range of 0 to 10, asking for 12 stores 10 again and
    // still raises OnChange.
    FPosition = std::clamp(Value, std::min(FMin, FMax), FMax);
    // A handler already sees the new Position but still the old ThumbRect.
    Change();
    ColocarThumb();
    Repintar();
}

void TDCTrackBarBase::SetOrientation(TOrientation Value)
{
    if (Value == FOrientation)
        return;
    FOrientation = Value;
    BuildThumb();
    CalcTrackRect();
    ColocarThumb();
    Repintar();
}

void TDCTrackBarBase::SetTrackSize(int32_t Value)
{
    if (Value == FTrackSize)
        return;
    FTrackSize = Value;
    // Only the track's thickness changes; the usable length does not depend on it, so the thumb
    // stays where it is.
    CalcTrackRect();
    Repintar();
}

void TDCTrackBarBase::SetTrackStyle(TTrackStyle Value)
{
    if (Value == FTrackStyle)
        return;
    FTrackStyle = Value;
    Repintar();
}

void TDCTrackBarBase::SetTrackColor(TColor Value)
{
    if (Value == FTrackColor)
        return;
    FTrackColor = Value;
    Repintar();
}

void TDCTrackBarBase::SetThumbSize(int32_t Value)
{
    if (Value == FThumbSize)
        return;
    FThumbSize = Value;
    BuildThumb();
    CalcTrackRect();
    ColocarThumb();
    Repintar();
}

void TDCTrackBarBase::SetThumbStyle(TThumbStyle Value)
{
    if (Value == FThumbStyle)
        return;
    FThumbStyle = Value;
    BuildThumb();
    CalcTrackRect();
    ColocarThumb();
    Repintar();
}

void TDCTrackBarBase::SetThumbColor(TColor Value)
{
    if (Value == FThumbColor)
        return;
    FThumbColor = Value;
    Repintar();
}

void TDCTrackBarBase::SetTickSize(int32_t Value)
{
    if (Value == FTickSize)
        return;
    FTickSize = Value;
    Repintar();
}

void TDCTrackBarBase::SetTickStyle(TTickStyle Value)
{
    if (Value == FTickStyle)
        return;
    FTickStyle = Value;
    Repintar();
}

void TDCTrackBarBase::SetTickColor(TColor Value)
{
    if (Value == FTickColor)
        return;
    FTickColor = Value;
    Repintar();
}

void TDCTrackBarBase::SetTickOrientation(TTickOrientation Value)
{
    if (Value == FTickOrientation)
        return;
    FTickOrientation = Value;
    BuildThumb();
    CalcTrackRect();
    ColocarThumb();
    Repintar();
}

void TDCTrackBarBase::SetTickInterval(int32_t Value)
{
    if (Value == FTickInterval)
        return;
    FTickInterval = Value;
    Repintar();
}

void TDCTrackBarBase::SetDitherThumb(bool Value)
{
    if (Value == FDitherThumb)
        return;
    FDitherThumb = Value;
    if (!FEnabled)
        Repintar();
}

void TDCTrackBarBase::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    // Ends a drag in progress: RatonMovido then ignores the pointer, and enabling the bar again
    // does not resume it.
    if (!FEnabled)
        FTracking = false;
    Repintar();
}

void TDCTrackBarBase::Redimensionar(int32_t Ancho, int32_t Alto)
{
    FAncho = std::max(0, Ancho);
    FAlto = std::max(0, Alto);
    // Stored directly: the shape decides, not a change of the setting.
    if (FAncho != FAlto)
        FOrientation = FAlto > FAncho ? toVertical : toHorizontal;
    BuildThumb();
    CalcTrackRect();
    ColocarThumb();
    Repintar();
}

// ---------------------------------------------------------------------------------------------
// Geometry

TDireccionPuntero TDCTrackBarBase::DireccionPuntero() const
{
    const bool abajoDerecha = FTickOrientation == toBottomRight;
    if (FOrientation == toVertical)
        return abajoDerecha ? dpDerecha : dpIzquierda;
    return abajoDerecha ? dpAbajo : dpArriba;
}

void TDCTrackBarBase::TamanoPuntero(TThumbStyle Estilo, int32_t& A_lo_largo, int32_t& A_lo_ancho)
{
    switch (Estilo) {
    case tsSmallPointer:
        A_lo_largo = 9;
        A_lo_ancho = 13;
        break;
    case tsMediumPointer:
        A_lo_largo = 13;
        A_lo_ancho = 18;
        break;
    default:
        A_lo_largo = 17;
        A_lo_ancho = 24;
        break;
    }
}

void TDCTrackBarBase::BuildThumb()
{
    switch (FThumbStyle) {
    case tsRectangle:
    case tsRaisedRectangle:
    case tsLoweredRectangle:
        // Rectangles are half as long along the bar as across it, so the half size is a quarter:
        // size 20 gives 10 by 20 with a half of 5.
        FThumbHalfSize = FThumbSize / 4;
        FAnchoThumb = FOrientation == toVertical ? FThumbSize : FThumbSize / 2;
        FAltoThumb = FOrientation == toVertical ? FThumbSize / 2 : FThumbSize;
        break;
    case tsSmallPointer:
    case tsMediumPointer:
    case tsLargePointer: {
        int32_t largo = 0;
        int32_t ancho = 0;
        TamanoPuntero(FThumbStyle, largo, ancho);
        // The picture's length replaces the size that was set and stays when the style later
        // changes: after tsMediumPointer a rectangle is built from 13.
        FThumbSize = largo;
        FThumbHalfSize = largo / 2;
        FAnchoThumb = FOrientation == toVertical ? ancho : largo;
        FAltoThumb = FOrientation == toVertical ? largo : ancho;
        break;
    }
    case tsUserDrawn:
        FThumbHalfSize = FThumbSize / 2;
        FAnchoThumb = FThumbSize;
        FAltoThumb = FThumbSize;
        break;
    }
}

void TDCTrackBarBase::CalcTrackRect()
{
    const int32_t longitud = Longitud();
    FUsablePixels = longitud - FThumbSize;
    // The track runs from the thumb's centre at Min to its centre at Max, centred in the bar.
    int32_t inicio = FThumbHalfSize;
    int32_t fin = FUsablePixels + FThumbHalfSize;
    // With the default 150 pixels and thumb size 20 the usable length is 130 and the centring (150
    // - 130) / 2 - 5 = 5, so the track runs from 10 to 140. A rectangle takes only half of
    // FThumbSize along the bar, and this shares the spare pixels between both ends.
    FCentering = (longitud - (fin - inicio)) / 2 - FThumbHalfSize;
    inicio += FCentering;
    fin += FCentering;
    const int32_t medio = Espesor() / 2;
    const int32_t mitadTrack = FTrackSize / 2;
    if (FOrientation == toHorizontal)
        FTrackRect = {inicio, medio - mitadTrack, fin, medio + mitadTrack};
    else
        FTrackRect = {medio - mitadTrack, inicio, medio + mitadTrack, fin};
}

void TDCTrackBarBase::LugarThumb(int32_t Valor, int32_t& X, int32_t& Y) const
{
    const int64_t tramo = NoNulo(Tramo());
    if (FOrientation == toHorizontal) {
        // The product is taken in 64 bits before dividing, since pixels times positions can exceed
        // 32. By default position 5 gives 130 * 5 / 10 + 5 = 70.
        X = static_cast<int32_t>(int64_t{FUsablePixels} * (int64_t{Valor} - FMin) / tramo) +
            FCentering;
        Y = FAlto / 2 - FAltoThumb / 2;
    } else {
        // Larger values higher up.
        Y = static_cast<int32_t>((int64_t{FMax} - Valor) * FUsablePixels / tramo) + FCentering;
        X = FAncho / 2 - FAnchoThumb / 2;
    }
}

void TDCTrackBarBase::ColocarThumb()
{
    int32_t x = 0;
    int32_t y = 0;
    LugarThumb(FPosition, x, y);
    FThumbRect = {x, y, x + FAnchoThumb, y + FAltoThumb};
}

int32_t TDCTrackBarBase::LugarTick(int32_t Valor) const
{
    int32_t x = 0;
    int32_t y = 0;
    LugarThumb(Valor, x, y);
    // The corner plus the half size is the thumb's centre, so a tick lines up with the thumb at
    // the same position: 70 + 5 = 75 for position 5 by default.
    return (FOrientation == toHorizontal ? x : y) + FThumbHalfSize;
}

int32_t TDCTrackBarBase::IntervaloTicksEfectivo() const
{
    int64_t intervalo = std::max(1, FTickInterval);
    const int64_t tramo = Tramo();
    if (tramo <= 0)
        return static_cast<int32_t>(intervalo);
    // A huge step count would paint a tick on every pixel: at most one per 2 pixels.
    const int64_t minimo =
        FUsablePixels > 0 ? (2 * tramo + FUsablePixels - 1) / FUsablePixels : tramo;
    // The minimum is 2 * span / pixels rounded up: 1000 positions over 130 pixels give (2000 +
    // 129) / 130 = 16, about 2.08 pixels apart. Without usable pixels it is the whole span.
    intervalo = std::max(intervalo, minimo);
    return static_cast<int32_t>(std::min<int64_t>(intervalo, INT32_MAX));
}

void TDCTrackBarBase::FilasTicks(int32_t& Primera, int32_t& Segunda) const
{
    Primera = FTickOrientation == toTopLeft || FTickOrientation == toBoth ? 2 : -1;
    // Leaves 2 pixels to the far edge, as the first row does to the near one: 50 high with ticks
    // of 6 gives rows at 2 and 42.
    Segunda = FTickOrientation == toBottomRight || FTickOrientation == toBoth
                  ? Espesor() - FTickSize - 2
                  : -1;
}

// ---------------------------------------------------------------------------------------------
// Keys and mouse

bool TDCTrackBarBase::TeclaPresionada(TTeclaTrack Tecla)
{
    // ttRePag lowers the position in a horizontal bar and raises it in a vertical one, where
    // larger values are higher; the arrow keys keep their direction in both.
    const int32_t pagina = FOrientation == toHorizontal ? -FLargeChange : FLargeChange;
    switch (Tecla) {
    case ttRePag:
        SetPosition(FPosition + pagina);
        return true;
    case ttAvPag:
        SetPosition(FPosition - pagina);
        return true;
    case ttIzquierda:
    case ttAbajo:
        SetPosition(FPosition - FSmallChange);
        return true;
    case ttArriba:
    case ttDerecha:
        SetPosition(FPosition + FSmallChange);
        return true;
    }
    return false;
}

int32_t TDCTrackBarBase::ValorEnPunto(int32_t X, int32_t Y) const
{
    // DivisionRedondeada needs a positive divisor; without usable length the current position is
    // the answer.
    if (FUsablePixels <= 0)
        return FPosition;
    const int64_t tramo = NoNulo(Tramo());
    // Undoes LugarTick up to rounding: by default x = 82 gives (82 - 5 - 5) * 10 / 130 = 5.54, so
    // 6.
    if (FOrientation == toHorizontal)
        return FMin + DivisionRedondeada((int64_t{X} - FCentering - FThumbHalfSize) * tramo,
                                         FUsablePixels);
    return FMax -
           DivisionRedondeada((int64_t{Y} - FCentering - FThumbHalfSize) * tramo, FUsablePixels);
}

void TDCTrackBarBase::BotonIzquierdoAbajo(int32_t X, int32_t Y)
{
    if (FTracking || !FEnabled)
        return;
    const TRectangulo& t = FThumbRect;
    const bool horizontal = FOrientation == toHorizontal;
    const int32_t punto = horizontal ? X : Y;
    const int32_t centro = (horizontal ? t.Left : t.Top) + FThumbHalfSize;
    if (X >= t.Left && X < t.Right && Y >= t.Top && Y < t.Bottom) {
        FTracking = true;
        // Keeps the thumb from jumping to centre itself on the pointer: with its centre at 10 and
        // a press at 12 the offset is 2, and a move to 77 is looked up as 75.
        FDesfaseArrastre = punto - centro;
        return;
    }
    // Beside the thumb: a page towards the point (higher values up in a vertical bar).
    const bool antes = punto < centro;
    if (horizontal)
        SetPosition(FPosition + (antes ? -FLargeChange : FLargeChange));
    else
        SetPosition(FPosition + (antes ? FLargeChange : -FLargeChange));
}

void TDCTrackBarBase::RatonMovido(int32_t X, int32_t Y)
{
    if (!FTracking)
        return;
    if (FOrientation == toHorizontal)
        SetPosition(ValorEnPunto(X - FDesfaseArrastre, Y));
    else
        SetPosition(ValorEnPunto(X, Y - FDesfaseArrastre));
}

void TDCTrackBarBase::BotonIzquierdoArriba()
{
    FTracking = false;
}

// ---------------------------------------------------------------------------------------------
// The real range

TDCTrackFloatBase::TDCTrackFloatBase()
{
    SetMax(100);
}

void TDCTrackFloatBase::SetMinReal(double Value)
{
    // The negated comparison also refuses NaN. The integer step is kept, so the real position
    // moves: step 50 of 100 in 0 to 100 reads 75 once the minimum is 50.
    if (!(Value < FMaxReal) || Value == FMinReal)
        return;
    FMinReal = Value;
    Repintar();
}

void TDCTrackFloatBase::SetMaxReal(double Value)
{
    if (!(Value > FMinReal) || Value == FMaxReal)
        return;
    FMaxReal = Value;
    Repintar();
}

void TDCTrackFloatBase::SetPasos(int32_t Value)
{
    if (Value <= 0)
        return;
    SetMax(Value);
}

double TDCTrackFloatBase::PositionReal() const
{
    return (FMaxReal - FMinReal) * Position() / Pasos() + FMinReal;
}

void TDCTrackFloatBase::SetPositionReal(double Value)
{
    if (!(Value >= FMinReal && Value <= FMaxReal))
        return;
    // Within the range the step lies in [0, Pasos]: the conversion cannot overflow.
    const double paso = Pasos() * (Value - FMinReal) / (FMaxReal - FMinReal);
    // With 4 steps over 0 to 10, 3.75 lies at step 1.5 and goes to 2, so PositionReal then reads
    // 5.
    SetPosition(static_cast<int32_t>(std::nearbyint(paso)));
}
