/*
 * Builds the linear maps that take the unit box to the screen, and undoes them on a plane of fixed
 * w. ProyeccionOblicua and ProyeccionRotada give the box its shape in pixels; the two Ajustar
 * functions then measure its corners with Limites and let Escalar place it in a rectangle.
 * Invertir works on the result, so a pixel must be inverted with the same projection that drew it.
 */
#include "Animador/Componentes/Grafica/UChartProyeccion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Takes the origin and the w part off the pixel, then solves the remaining two equations by
// Cramer's rule. U and V are left untouched when it returns false.
bool TProyeccion::Invertir(TPixelChart Pixel, double W, double& U, double& V) const
{
    const double px = Pixel.X - Origen.X - W * Ez.X;
    const double py = Pixel.Y - Origen.Y - W * Ez.Y;
    const double det = Ex.X * Ey.Y - Ey.X * Ex.Y;
    const double mayor =
        std::max({std::hypot(Ex.X, Ex.Y), std::hypot(Ey.X, Ey.Y), std::hypot(Ez.X, Ez.Y)});
    // Compared with the square of the longest axis, so the test gives the same answer at any
    // scale; a projection with all axes zero also ends here.
    if (std::abs(det) <= 1e-9 * mayor * mayor)
        return false;
    U = (px * Ey.Y - Ey.X * py) / det;
    V = (Ex.X * py - px * Ex.Y) / det;
    return true;
}

TProyeccion ProyeccionOblicua(double Ancho, double Alto, double Fondo)
{
    const double d = Fondo * std::numbers::sqrt2 / 2;
    TProyeccion p;
    p.Origen = {0, Alto};
    p.Ex = {Ancho, 0};
    p.Ey = {0, -Alto};
    // Both components are Fondo / sqrt(2), so the depth edge measures Fondo pixels along its
    // slope.
    p.Ez = {d, -d};
    p.Pu = 0;
    p.Pv = 0;
    p.Pw = 1;
    return p;
}

TProyeccion ProyeccionRotada(double Ancho, double Alto, double Fondo, double Rotacion,
                             double Elevacion)
{
    const double t = Rotacion * std::numbers::pi / 180, f = Elevacion * std::numbers::pi / 180;
    const double ct = std::cos(t), st = std::sin(t), cf = std::cos(f), sf = std::sin(f);
    // A vector (x, y, z), z away from the viewer: turned about y, then tilted about x.
    auto girar = [&](double x, double y, double z, TPixelChart& pantalla, double& profundidad) {
        const double x1 = x * ct + z * st, z1 = -x * st + z * ct;
        const double y2 = y * cf + z1 * sf, z2 = -y * sf + z1 * cf;
        // Screen Y grows downwards, hence the sign.
        pantalla = {x1, -y2};
        profundidad = z2;
    };
    TProyeccion p;
    girar(Ancho, 0, 0, p.Ex, p.Pu);
    girar(0, Alto, 0, p.Ey, p.Pv);
    girar(0, 0, Fondo, p.Ez, p.Pw);
    p.Origen = {0, 0};
    return p;
}

static void Limites(const TProyeccion& P, double& X0, double& Y0, double& X1, double& Y1)
{
    X0 = Y0 = 1e300;
    X1 = Y1 = -1e300;
    for (int i = 0; i < 8; ++i) {
        // A linear map has its extremes at the corners of the box; the three bits of i choose u, v
        // and w.
        const TPixelChart q = P.Aplicar(i & 1, (i >> 1) & 1, (i >> 2) & 1);
        X0 = std::min(X0, q.X);
        X1 = std::max(X1, q.X);
        Y0 = std::min(Y0, q.Y);
        Y1 = std::max(Y1, q.Y);
    }
}

static TProyeccion Escalar(const TProyeccion& P, double Sx, double Sy, double X0, double Y0,
                           double Izquierda, double Arriba)
{
    TProyeccion r = P;
    // The corner (X0, Y0) of the bounds lands on (Izquierda, Arriba). Pu, Pv and Pw stay as
    // copied, so the painting order does not change.
    r.Origen = {Izquierda + (P.Origen.X - X0) * Sx, Arriba + (P.Origen.Y - Y0) * Sy};
    r.Ex = {P.Ex.X * Sx, P.Ex.Y * Sy};
    r.Ey = {P.Ey.X * Sx, P.Ey.Y * Sy};
    r.Ez = {P.Ez.X * Sx, P.Ez.Y * Sy};
    return r;
}

TProyeccion AjustarProyeccion(const TProyeccion& P, double Izquierda, double Arriba, double Ancho,
                              double Alto)
{
    double x0, y0, x1, y1;
    Limites(P, x0, y0, x1, y1);
    // A box seen flat in one direction has no extent to divide by and keeps scale 1 there.
    const double sx = x1 > x0 ? Ancho / (x1 - x0) : 1, sy = y1 > y0 ? Alto / (y1 - y0) : 1;
    return Escalar(P, sx, sy, x0, y0, Izquierda, Arriba);
}

TProyeccion AjustarProyeccionUniforme(const TProyeccion& P, double Izquierda, double Arriba,
                                      double Ancho, double Alto)
{
    double x0, y0, x1, y1;
    Limites(P, x0, y0, x1, y1);
    const double sx = x1 > x0 ? Ancho / (x1 - x0) : 1, sy = y1 > y0 ? Alto / (y1 - y0) : 1;
    // The smaller scale fits both ways: 200 x 100 in 400 x 400 gives 2 and 4, so 2 is used and 100
    // pixels stay free above and below.
    const double s = std::min(sx, sy);
    return Escalar(P, s, s, x0, y0, Izquierda + (Ancho - (x1 - x0) * s) / 2,
                   Arriba + (Alto - (y1 - y0) * s) / 2);
}
