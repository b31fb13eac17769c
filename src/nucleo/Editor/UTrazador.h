#pragma once

/// A cubic Bezier curve B(t) = (1-t)^3 P0 + 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3 P3 kept as the
/// coefficients of its polynomial per axis, for sampling by Horner's rule.
struct TTrazador {
    double ax = 0, bx = 0, cx = 0, dx = 0;
    double ay = 0, by = 0, cy = 0, dy = 0;

    /// Per axis a = P3 - P0 + 3(P1 - P2), b = 3(P0 + P2) - 6 P1, c = 3(P1 - P0), d = P0.
    void CoeficientesBezier(double P0x, double P0y, double P1x, double P1y, double P2x,
                            double P2y, double P3x, double P3y);
    double BezierX(double t) const { return ((ax * t + bx) * t + cx) * t + dx; }
    double BezierY(double t) const { return ((ay * t + by) * t + cy) * t + dy; }
};
