#pragma once

// The rubber band dragged over a designed panel to place a new control. It keeps the anchor and
// the corner last reached; the widget draws Rectangulo() as an overlay while Undido.

#include "Comunes/UUtilidades.h"

class TCuadroPunteado {
public:
    bool Undido() const { return FUndido; }
    /// Starts a band at (X, Y).
    void PresionoMouse(int32_t X, int32_t Y);
    /// Moves the free corner; nothing unless a band is under way.
    void MovioMouse(int32_t NuevaX, int32_t NuevaY);
    /// Ends the band and answers it normalized; (0, 0, 0, 0) when none was under way.
    TRectangulo SoltoMouse();
    /// The band as it stands, normalized.
    TRectangulo Rectangulo() const;

private:
    bool FUndido = false;
    int32_t PosX = 0, PosY = 0;
    int32_t AntX = 0, AntY = 0;
};
