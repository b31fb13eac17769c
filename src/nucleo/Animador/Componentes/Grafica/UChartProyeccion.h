#pragma once

#include "Animador/Componentes/Grafica/UChartDatos.h"

/// A linear map of the unit box (u along the horizontal axis, v up, w into the depth) onto the
/// screen: Pixel = Origen + u Ex + v Ey + w Ez. Profundidad grows away from the viewer, so a
/// painter draws the greater depths first. The 2-D chart is the case Ez = 0.
struct TProyeccion {
    TPixelChart Origen;
    TPixelChart Ex, Ey, Ez;
    double Pu = 0, Pv = 0, Pw = 1; // depth per unit of u, v, w

    TPixelChart Aplicar(double U, double V, double W) const
    {
        return {Origen.X + U * Ex.X + V * Ey.X + W * Ez.X,
                Origen.Y + U * Ex.Y + V * Ey.Y + W * Ez.Y};
    }
    double Profundidad(double U, double V, double W) const { return U * Pu + V * Pv + W * Pw; }
    /// The (u, v) seen at a pixel on the plane of the given w; false when that plane is seen
    /// edge-on.
    bool Invertir(TPixelChart Pixel, double W, double& U, double& V) const;
};

/// Nearest and farthest rotation and elevation, in degrees, that keep the left, bottom and back
/// walls of a box behind what it holds.
constexpr double kRotacionMinima = 0, kRotacionMaxima = 89;
constexpr double kElevacionMinima = 0, kElevacionMaxima = 89;

/// The box of Ancho x Alto x Fondo pixels seen from the front, the depth going up and to the
/// right at 45 degrees: the front face stays an upright rectangle.
TProyeccion ProyeccionOblicua(double Ancho, double Alto, double Fondo);
/// The same box turned by Rotacion degrees about the vertical axis and then tilted by Elevacion
/// degrees towards the viewer, projected orthographically. Any angles are accepted.
TProyeccion ProyeccionRotada(double Ancho, double Alto, double Fondo, double Rotacion,
                             double Elevacion);
/// Scales and moves the projection, each screen direction on its own, so that the eight corners
/// of the unit box fill the rectangle (Izquierda, Arriba, Ancho, Alto).
TProyeccion AjustarProyeccion(const TProyeccion& P, double Izquierda, double Arriba, double Ancho,
                              double Alto);
/// The same as AjustarProyeccion but with one scale for both directions, centred in the
/// rectangle: a rotating surface keeps its shape.
TProyeccion AjustarProyeccionUniforme(const TProyeccion& P, double Izquierda, double Arriba,
                                      double Ancho, double Alto);
