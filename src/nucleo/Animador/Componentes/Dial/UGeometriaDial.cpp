/*
 * Does the dial's circle arithmetic in whole degrees and pixels, with sines and tangents held as
 * integers 256 times their size. One eighth of a circle's outline is computed, and mirroring gives
 * the other seven. PolyArc finds its two ends on that outline with AngleToPoint, then walks from
 * one to the other octant by octant, collecting screen vertices. TPolar keeps a point in both
 * polar and Cartesian form and converts when a read finds the other form changed.
 */
#include "Animador/Componentes/Dial/UGeometriaDial.h"

#include "Comunes/UErrorProgramacion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

struct TTablas {
    std::array<int32_t, 91> Sin{};
    std::array<int32_t, 91> Tan{};

    TTablas()
    {
        // Stops before 90, where the cosine in the tangent's divisor reaches zero. Sample entries
        // are Sin[30] = 128 and Tan[45] = 256.
        for (int i = 0; i < 90; ++i) {
            const double rad = i * std::numbers::pi / 180.0;
            Sin[i] = int32_t(std::lrint(256.0 * std::sin(rad))); // half to even
            Tan[i] = int32_t(std::lrint(256.0 * std::sin(rad) / std::cos(rad)));
        }
        Sin[90] = 256;
        Tan[90] = 127; // never read: the search stops at 89
    }
};

const TTablas& Tablas()
{
    // Built on the first call and shared by all later ones.
    static const TTablas tablas;
    return tablas;
}

/// 1..360: a whole turn is 360, not 0.
int32_t EnUnoATrescientosSesenta(int32_t A)
{
    A %= 360;
    return A <= 0 ? A + 360 : A;
}

/// 0..360, as the octants and arcs take angles.
int32_t EnCeroATrescientosSesenta(int32_t A)
{
    if (A < 0) {
        A %= 360;
        if (A < 0)
            A += 360;
    }
    // Subtracting 1 before the remainder keeps whole turns at 360 while 370 becomes 10.
    if (A > 360)
        A = (A - 1) % 360 + 1; // 720 stays a whole turn
    return A;
}

} // namespace

// Returns -256 to 256 by folding the angle into the 0 to 90 table: 210 degrees reads -s[30], which
// is -128.
int32_t QSin(int32_t Angulo)
{
    const auto& s = Tablas().Sin;
    const int32_t a = EnUnoATrescientosSesenta(Angulo);
    if (a <= 90)
        return s[a];
    if (a <= 180)
        return s[180 - a];
    if (a <= 270)
        return -s[a - 180];
    return -s[360 - a];
}

int32_t QCos(int32_t Angulo)
{
    const auto& s = Tablas().Sin;
    const int32_t a = EnUnoATrescientosSesenta(Angulo);
    if (a <= 90)
        return s[90 - a];
    if (a <= 180)
        return -s[a - 90];
    if (a <= 270)
        return -s[270 - a];
    return s[a - 270];
}

// T is 256 times the tangent, and the result lies in -89 to 89. The search stops at the first
// entry not below T's size, then steps back if the previous one is nearer: 100 lies between 98 (21
// degrees) and 103 (22 degrees), so it gives 21.
int32_t QArcTan(int32_t T)
{
    const auto& t = Tablas().Tan;
    const int64_t m = std::llabs(int64_t(T));
    int32_t i = 0;
    while (m > t[i] && i < 89)
        ++i;
    if (i > 0 && i < 89 && m - t[i - 1] < t[i] - m)
        --i;
    return T < 0 ? -i : i;
}

// The root is strictly below the true one, so a perfect square gives one less: 25 gives 4 and 26
// gives 5. The outline of a circle of radius 10 therefore starts at height 9.
int32_t QSqrt(int64_t N)
{
    Asegurar(N >= 0, "Error in call to QSqrt: Negative numbers not allowed");
    if (N <= 1)
        return 0;
    // The largest r with r * r <= N - 1, corrected after the floating estimate.
    int64_t r = int64_t(std::sqrt(double(N - 1)));
    while (r * r > N - 1)
        --r;
    while ((r + 1) * (r + 1) <= N - 1)
        ++r;
    return int32_t(r);
}

int32_t AngleToOctant(int32_t Angulo)
{
    const int32_t a = EnCeroATrescientosSesenta(Angulo);
    // 360 belongs to the last octant and 0 to the first, so an anticlockwise arc from 0 to 360
    // passes through all eight.
    return a == 360 ? 7 : a / 45;
}

// Mirrors a point given in octant 1 (45 to 90 degrees, Y upwards) into the wanted octant. In
// octant 3, (3, 9) becomes (-9, 3).
void TranslateCoords(int32_t Octante, int32_t& X, int32_t& Y)
{
    Asegurar(Octante >= 0 && Octante <= 7,
             "Error in call to TranslateCoords: Octant must be in 0..7");
    switch (Octante) {
    case 0:
        std::swap(X, Y);
        break;
    case 1:
        break;
    case 2:
        X = -X;
        break;
    case 3:
        std::swap(X, Y);
        X = -X;
        break;
    case 4:
        std::swap(X, Y);
        X = -X;
        Y = -Y;
        break;
    case 5:
        X = -X;
        Y = -Y;
        break;
    case 6:
        Y = -Y;
        break;
    default:
        std::swap(X, Y);
        Y = -Y;
        break;
    }
}

// Points run from the top towards the diagonal, and a level run is stored by its two ends. Radius
// 10 gives (0, 9), (3, 9), (4, 8), (5, 7). The end of the last run is not stored, and a radius
// below 1 gives an empty list.
std::vector<TPunto> OctanteCirculo(int32_t Radio)
{
    std::vector<TPunto> puntos;
    if (Radio < 1)
        return puntos;
    puntos.push_back({0, Radio - 1});
    const int64_t r2 = int64_t(Radio) * Radio;
    for (int32_t x = 0;; ++x) {
        const int64_t resto = r2 - int64_t(x + 1) * (x + 1);
        if (resto < 0) // past the rim of a circle too small to reach the diagonal
            break;
        const int32_t y = QSqrt(resto);
        if (y < x)
            break;
        const TPunto ultimo = puntos.back();
        if (y == ultimo.Y)
            continue;
        // Closes the previous level run before the step down, unless that run was a single point.
        if (x != ultimo.X + 1)
            puntos.push_back({x - 1, ultimo.Y});
        puntos.push_back({x, y});
    }
    Asegurar(puntos.size() <= size_t(Radio), "Range check error in OrigPoints array of PolyArc");
    return puntos;
}

TPunto AngleToPoint(int32_t Angulo, int32_t Radio, const std::vector<TPunto>& Octante)
{
    Asegurar(!Octante.empty(), "Error in call to AngleToPoint: Points pointer may not be nil");
    const int32_t o = AngleToOctant(Angulo);
    int32_t a = EnCeroATrescientosSesenta(Angulo);
    switch (o / 2) {
    case 1:
        a = 180 - a;
        break;
    case 2:
        a = a - 180;
        break;
    case 3:
        a = 360 - a;
        break;
    default:
        break;
    }
    // The angle is now within 0 to 90, and x is the shorter coordinate, as the stored octant
    // expects. For radius 10 at 150 degrees, a is 30, x is 5 and the outline gives y = 7, which
    // octant 3 turns into (-7, 5).
    int32_t x = a <= 45 ? Radio * QSin(a) / 256 : Radio * QCos(a) / 256;
    // Past the last step the outline keeps its last height up to the diagonal.
    int32_t y = Octante.back().Y;
    for (const TPunto& p : Octante)
        if (p.X >= x) {
            y = p.Y;
            break;
        }
    TranslateCoords(o, x, y);
    return {x, y};
}

namespace {

/// Whether P, walking round in Direccion through Octante, has come to R.
bool HaLlegado(int32_t Octante, bool Antihorario, TPunto P, TPunto R)
{
    // Anticlockwise travel goes left in the upper half and right in the lower, and clockwise is
    // the reverse, so comparing X is enough.
    const bool arriba = Octante <= 3;
    return arriba == Antihorario ? P.X <= R.X : P.X >= R.X;
}

class TRecorrido {
public:
    explicit TRecorrido(TPunto Centro) : FCentro(Centro) {}

    void Extremo(TPunto P) { FVertices.push_back(Pantalla(P)); }

    void Entrada(TPunto P)
    {
        const TPunto nuevo = Pantalla(P);
        const size_t n = FVertices.size();
        // Drops the previous vertex when it adds no corner: same row, same column, or exactly
        // midway. Needing two stored vertices protects the arc's first point from removal.
        if (n >= 2) {
            const TPunto a = FVertices[n - 2], b = FVertices[n - 1];
            const bool mismaY = a.Y == b.Y && b.Y == nuevo.Y;
            const bool mismaX = a.X == b.X && b.X == nuevo.X;
            const bool enMedio = 2 * b.X == a.X + nuevo.X && 2 * b.Y == a.Y + nuevo.Y;
            if (mismaY || mismaX || enMedio)
                FVertices.pop_back();
        }
        FVertices.push_back(nuevo);
    }

    const std::vector<TPunto>& Vertices() const { return FVertices; }

private:
    // Screen Y grows downwards: with the centre at (50, 50), the point (5, 7) lands on (55, 43).
    TPunto Pantalla(TPunto P) const { return {FCentro.X + P.X, FCentro.Y - P.Y}; }

    TPunto FCentro;
    std::vector<TPunto> FVertices;
};

} // namespace

// Direccion 1 is anticlockwise and other values are clockwise. Puntos receives at most Capacidad
// vertices, but the return value is the full count, so a result above Capacidad means the arc was
// cut. A radius below 1 leaves Puntos empty and returns 0.
int32_t PolyArc(TPunto Centro, int32_t Inicio, int32_t Fin, int32_t Direccion, int32_t Capacidad,
                std::vector<TPunto>& Puntos, int32_t Radio)
{
    Puntos.clear();
    const std::vector<TPunto> octante = OctanteCirculo(Radio);
    if (octante.empty())
        return 0;
    const bool antihorario = Direccion == 1;
    Inicio = EnCeroATrescientosSesenta(Inicio);
    Fin = EnCeroATrescientosSesenta(Fin);
    const TPunto s = AngleToPoint(Inicio, Radio, octante);
    const TPunto e = AngleToPoint(Fin, Radio, octante);
    const int32_t octanteFin = AngleToOctant(Fin);

    TRecorrido recorrido(Centro);
    int32_t actual = AngleToOctant(Inicio);
    bool empezado = false;
    bool terminado = false;
    while (!terminado) {
        const bool ultimo = actual == octanteFin;
        // The stored points run from 90 down to 45 degrees, and mirroring reverses that sense in
        // every other octant. Anticlockwise therefore reads even octants forwards and odd ones
        // backwards.
        const bool haciaDelante = (actual % 2 == 0) == antihorario;
        const int32_t n = int32_t(octante.size());
        for (int32_t k = 0; k < n && !terminado; ++k) {
            TPunto p = octante[haciaDelante ? k : n - 1 - k];
            TranslateCoords(actual, p.X, p.Y);
            if (!empezado) {
                if (!HaLlegado(actual, antihorario, p, s))
                    continue;
                recorrido.Extremo(s);
                empezado = true;
            }
            if (ultimo && HaLlegado(actual, antihorario, p, e)) {
                recorrido.Extremo(e);
                terminado = true;
            } else {
                recorrido.Entrada(p);
            }
        }
        // An end that no entry of its octant came to still closes the arc there.
        if (!empezado) {
            recorrido.Extremo(s);
            empezado = true;
        }
        if (ultimo && !terminado) {
            recorrido.Extremo(e);
            terminado = true;
        }
        actual = antihorario ? (actual + 1) % 8 : (actual + 7) % 8;
    }
    const std::vector<TPunto>& v = recorrido.Vertices();
    const size_t guardados = std::min(v.size(), size_t(std::max(Capacidad, 0)));
    Puntos.assign(v.begin(), v.begin() + std::ptrdiff_t(guardados));
    return int32_t(v.size());
}

// ---------------------------------------------------------------------------------------------
// TPolar

void TPolar::SetAngle(int32_t Value)
{
    if (Value != FAngle) {
        FAngle = Value;
        FAngleChanged = true;
    }
}

void TPolar::SetRadius(int32_t Value)
{
    if (Value != FRadius) {
        FRadius = Value;
        FRadiusChanged = true;
    }
}

void TPolar::SetX(int32_t Value)
{
    if (Value != FX) {
        FX = Value;
        FXChanged = true;
    }
}

void TPolar::SetY(int32_t Value)
{
    if (Value != FY) {
        FY = Value;
        FYChanged = true;
    }
}

void TPolar::ACartesianas()
{
    // The shift rounds downwards, not towards zero: at radius 100, 30 degrees gives X = 86 but 210
    // degrees gives -87. Y is negated because it grows downwards.
    FX = int32_t((int64_t(QCos(FAngle)) * FRadius) >> 8);
    FY = int32_t((-int64_t(QSin(FAngle)) * FRadius) >> 8);
    FAngleChanged = FRadiusChanged = FXChanged = FYChanged = false;
}

void TPolar::APolares()
{
    const int64_t y = -int64_t(FY);
    if (FX == 0)
        FAngle = y > 0 ? 90 : 270;
    else {
        const int64_t t = y * 256 / FX; // truncated towards zero
        FAngle = QArcTan(int32_t(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX)));
        // The arctangent covers the right half, so the left half is turned by 180: (-30, -30)
        // gives -45, then 135. Points below and to the right keep a negative angle, such as -45
        // for (30, 30).
        if (FX < 0)
            FAngle += 180;
    }
    FRadius = QSqrt(int64_t(FX) * FX + int64_t(FY) * FY);
    FXChanged = FYChanged = false;
    // The next read of X or Y puts the point on the circle just computed.
    FAngleChanged = true;
}

int32_t TPolar::Angle()
{
    // Waiting until a read lets SetX and SetY both take effect before one conversion.
    if (FXChanged || FYChanged)
        APolares();
    return FAngle;
}

int32_t TPolar::Radius()
{
    if (FXChanged || FYChanged)
        APolares();
    return FRadius;
}

int32_t TPolar::X()
{
    if (FAngleChanged || FRadiusChanged)
        ACartesianas();
    return FX;
}

int32_t TPolar::Y()
{
    if (FAngleChanged || FRadiusChanged)
        ACartesianas();
    return FY;
}
