#pragma once

// A control moved over its animator by two variables, as the designer's selection overlay sees
// it: the point that follows the variables, its offsets and the directions of the two axes.

#include "Comunes/UUtilidades.h"

#include <cstdint>

class IMovimiento {
public:
    virtual ~IMovimiento() = default;
    /// The origin point at the start of a run.
    virtual TPunto PosInicial() const = 0;
    /// Sets the initial and the current point.
    virtual void SetPosInicial(const TPunto& Value) = 0;
    virtual TPunto PosActual() const = 0;
    /// Value units per pixel; the sign gives the axis direction.
    virtual double EscalaX() const = 0;
    virtual double EscalaY() const = 0;
    /// Offset between the control's place and the origin the user entered.
    virtual int32_t DeltaXIni() const = 0;
    virtual int32_t DeltaYIni() const = 0;
    /// The origin point of a control placed at that place and size.
    virtual TPunto PosOrigenControlDeTopLeftHeightWidth(int32_t Top, int32_t Left, int32_t Height,
                                                       int32_t Width) const = 0;
};
