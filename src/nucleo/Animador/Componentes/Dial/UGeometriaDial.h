#pragma once

// Integer geometry of the dial: sines and cosines scaled by 256 from tables built once, an arc
// tangent and a square root on whole numbers, arc outlines built from one octant of an integer
// circle, and a point that converts lazily between polar and cartesian form. Angles are whole
// degrees counter-clockwise from the right; screen y grows downwards, so a point at angle a and
// radius r lies at (x + r cos a, y - r sin a).

#include "Comunes/UUtilidades.h"

#include <cstdint>
#include <vector>

/// sin and cos of whole degrees, times 256.
int32_t QSin(int32_t Angulo);
int32_t QCos(int32_t Angulo);
/// The whole angle (-89..89) whose tangent times 256 is nearest to T; a tie keeps the larger.
int32_t QArcTan(int32_t T);
/// The largest r with r * r < N (0 for 0 and 1); raises TErrorProgramacion for a negative N.
int32_t QSqrt(int64_t N);

/// 0..7, 45 degrees each; 360 is in octant 7.
int32_t AngleToOctant(int32_t Angulo);
/// A point of octant 1 (0 <= X <= Y) moved into Octante by swapping and negating; raises
/// TErrorProgramacion outside 0..7.
void TranslateCoords(int32_t Octante, int32_t& X, int32_t& Y);

/// The outline of octant 1 of an integer circle of Radio, the points where its y steps down.
std::vector<TPunto> OctanteCirculo(int32_t Radio);
/// The point at Angulo on the circle whose octant-1 outline is Octante (relative, y upwards).
TPunto AngleToPoint(int32_t Angulo, int32_t Radio, const std::vector<TPunto>& Octante);

/// The vertices of an arc of Radio about Centro from Inicio to Fin, counter-clockwise when
/// Direccion is 1 and clockwise otherwise, in screen coordinates. Puntos keeps at most Capacidad
/// of them; the result is how many the arc has. An arc that starts and ends in one octant ends
/// there, even when it was meant to go the long way. A radius below 1 has no vertices.
int32_t PolyArc(TPunto Centro, int32_t Inicio, int32_t Fin, int32_t Direccion, int32_t Capacidad,
                std::vector<TPunto>& Puntos, int32_t Radio);

/// A point known by angle and radius or by X and Y about a centre (y downwards), each form
/// computed from the other when it is read after the other was set.
class TPolar {
public:
    int32_t Angle();
    int32_t Radius();
    int32_t X();
    int32_t Y();
    void SetAngle(int32_t Value);
    void SetRadius(int32_t Value);
    void SetX(int32_t Value);
    void SetY(int32_t Value);

private:
    void ACartesianas();
    void APolares();

    int32_t FAngle = 0;
    int32_t FRadius = 0;
    int32_t FX = 0;
    int32_t FY = 0;
    bool FAngleChanged = false;
    bool FRadiusChanged = false;
    bool FXChanged = false;
    bool FYChanged = false;
};
