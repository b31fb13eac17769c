#pragma once

// The system colours bevels take their lights and shadows from, not plain white and black: they
// follow the screen's scheme, so that a dark face keeps both halves of its bevel (plain white and
// black are swapped on a dark screen).

#include "Editor/ULienzo.h"

inline constexpr TColor clBtnHighlight = clSistema | 20;
inline constexpr TColor cl3DLight = clSistema | 22;
inline constexpr TColor clBtnShadow = clSistema | 16;
inline constexpr TColor cl3DDkShadow = clSistema | 21;
