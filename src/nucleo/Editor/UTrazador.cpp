/*
 * Expands four Bezier control points into polynomial coefficients per axis, which BezierX and
 * BezierY need before they can sample the curve.
 */
#include "Editor/UTrazador.h"

void TTrazador::CoeficientesBezier(double P0x, double P0y, double P1x, double P1y, double P2x,
                                   double P2y, double P3x, double P3y)
{
    ax = P3x - P0x + 3 * (P1x - P2x);
    bx = 3 * (P0x + P2x) - 6 * P1x;
    cx = 3 * (P1x - P0x);
    dx = P0x;
    ay = P3y - P0y + 3 * (P1y - P2y);
    by = 3 * (P0y + P2y) - 6 * P1y;
    cy = 3 * (P1y - P0y);
    dy = P0y;
}
