/*
 * Tracks a drag from the pressed point to the last one reached; SoltoMouse clears only the flag,
 * so Rectangulo still answers the last band afterwards.
 */
#include "Comunes/UUtiliMAS.h"

void TCuadroPunteado::PresionoMouse(int32_t X, int32_t Y)
{
    FUndido = true;
    PosX = AntX = X;
    PosY = AntY = Y;
}

void TCuadroPunteado::MovioMouse(int32_t NuevaX, int32_t NuevaY)
{
    if (!FUndido)
        return;
    AntX = NuevaX;
    AntY = NuevaY;
}

TRectangulo TCuadroPunteado::Rectangulo() const
{
    return NormalizarRect(TRectangulo{PosX, PosY, AntX, AntY});
}

TRectangulo TCuadroPunteado::SoltoMouse()
{
    if (!FUndido)
        return TRectangulo{};
    FUndido = false;
    return Rectangulo();
}
