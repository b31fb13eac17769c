/*
 * Stores the points of a chart series and thins a drawn line to a few points per pixel column.
 * TPuntosSerie keeps coordinates in equal blocks, with optional colours, ranges and, in two
 * dimensions, summaries of groups of points; methods that take FCerrojo call helpers that do not,
 * as the mutex is not recursive. TDecimador gathers consecutive points of one column and writes
 * them to FPuntos when the column, the colour or the line changes, while FTramos marks the
 * stretches of one colour. Terminar must follow the last point, or the column still open never
 * reaches FPuntos.
 */
#include "Animador/Componentes/Grafica/UChartDatos.h"

#include "Comunes/UErrorProgramacion.h"

#include <algorithm>
#include <cmath>
#include <limits>

TPuntosSerie::TPuntosSerie(bool ConZ) : FDimension(ConZ ? 3 : 2) {}

size_t TPuntosSerie::Cuenta() const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    return FCuenta;
}

double* TPuntosSerie::Direccion(size_t Indice) const
{
    return FBloques[Indice / kPuntosPorBloque].get() + (Indice % kPuntosPorBloque) * FDimension;
}

void TPuntosSerie::Ampliar(const double* V)
{
    if (!FRangosValidos)
        return; // recomputed in full when next asked
    // All coordinates are checked before any is used, so a point with a NaN in Y does not widen
    // the X range either.
    for (int d = 0; d < FDimension; ++d) {
        if (!std::isfinite(V[d]))
            return; // a point with a hole counts in no range
    }
    for (int d = 0; d < FDimension; ++d) {
        if (!FRangos.HayDatos || V[d] < FRangos.Minimo[d])
            FRangos.Minimo[d] = V[d];
        if (!FRangos.HayDatos || V[d] > FRangos.Maximo[d])
            FRangos.Maximo[d] = V[d];
    }
    FRangos.HayDatos = true;
}

void TPuntosSerie::AmpliarVarios(const double* V, size_t Puntos)
{
    for (size_t i = 0; i < Puntos && FRangosValidos; ++i, V += FDimension)
        Ampliar(V);
}

double* TPuntosSerie::Hueco()
{
    // The blocks are full when the count equals their whole room. Adding one leaves the others
    // where they are, so addresses of stored points stay valid. Its doubles are uninitialised
    // until the caller writes them, and the caller also raises FCuenta.
    if (FCuenta == FBloques.size() * kPuntosPorBloque)
        FBloques.push_back(std::make_unique_for_overwrite<double[]>(kPuntosPorBloque * FDimension));
    return Direccion(FCuenta);
}

void TPuntosSerie::Resumir(const double* V, size_t Puntos)
{
    if (FDimension != 2)
        return;
    // FCuenta must still be the index of the first new point, so this runs before the count is
    // raised.
    for (size_t i = FCuenta; i < FCuenta + Puntos; ++i, V += 2) {
        const double x = V[0], y = V[1];
        const size_t k = i % kPuntosPorResumen;
        if (k == 0) {
            constexpr double kNada = std::numeric_limits<double>::quiet_NaN();
            FResumenes.push_back({x, x, y, y, kNada, kNada, 0, 0, std::isfinite(x) && std::isfinite(y)});
            continue;
        }
        TResumenPuntos& r = FResumenes.back();
        if (!r.Finitos)
            continue;
        if (!std::isfinite(x) || !std::isfinite(y)) {
            r.Finitos = false;
            continue;
        }
        r.MinimoX = std::min(r.MinimoX, x);
        r.MaximoX = std::max(r.MaximoX, x);
        // An equal Y leaves the first point on it.
        if (y > r.MaximoY) {
            r.SegundoMaximoY = r.MaximoY;
            r.MaximoY = y;
            r.IndiceMaximoY = static_cast<uint8_t>(k);
        }
        if (y < r.MinimoY) {
            r.SegundoMinimoY = r.MinimoY;
            r.MinimoY = y;
            r.IndiceMinimoY = static_cast<uint8_t>(k);
        }
    }
}

void TPuntosSerie::RehacerResumenes(size_t Desde)
{
    if (FDimension != 2)
        return;
    // Rounded down to the start of the group holding Desde, whose summary is dropped with those
    // after it. FCuenta then serves as the cursor that Resumir reads, and ends at its old value.
    const size_t inicio = Desde / kPuntosPorResumen * kPuntosPorResumen;
    FResumenes.resize(inicio / kPuntosPorResumen);
    const size_t cuenta = FCuenta;
    for (FCuenta = inicio; FCuenta < cuenta; ++FCuenta)
        Resumir(Direccion(FCuenta), 1);
}

void TPuntosSerie::AgregarSinCerrojo(double X, double Y, double Z)
{
    double* p = Hueco();
    p[0] = X;
    p[1] = Y;
    if (FDimension == 3)
        p[2] = Z;
    Resumir(p, 1);
    ++FCuenta;
    Ampliar(p);
}

void TPuntosSerie::Agregar(double X, double Y, double Z)
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    AgregarSinCerrojo(X, Y, Z);
    if (!FColores.empty())
        FColores.push_back(0);
}

void TPuntosSerie::AgregarConColor(double X, double Y, double Z, uint32_t Color)
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    // Decided before the append: on an empty series the list of colours stays empty until the
    // first one is pushed, and the first point's own colour must not be lost.
    const bool conColores = !FColores.empty() || Color != 0;
    // FColores is either empty or has one entry per point. The first colour after three plain
    // points makes it {0, 0, 0} here, and the push below adds the fourth.
    if (FColores.empty() && Color != 0)
        FColores.assign(FCuenta, 0);
    AgregarSinCerrojo(X, Y, Z);
    if (conColores)
        FColores.push_back(Color);
}

TPuntoChart TPuntosSerie::Punto(size_t Indice) const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    Asegurar(Indice < FCuenta, "TPuntosSerie::Punto fuera de rango");
    const double* p = Direccion(Indice);
    return {p[0], p[1], FDimension == 3 ? p[2] : 0.0};
}

uint32_t TPuntosSerie::ColorPunto(size_t Indice) const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    Asegurar(Indice < FCuenta, "TPuntosSerie::ColorPunto fuera de rango");
    return FColores.empty() ? 0 : FColores[Indice];
}

void TPuntosSerie::CambiarPunto(size_t Indice, const TPuntoChart& Punto)
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    Asegurar(Indice < FCuenta, "TPuntosSerie::CambiarPunto fuera de rango");
    double* p = Direccion(Indice);
    p[0] = Punto.X;
    p[1] = Punto.Y;
    if (FDimension == 3)
        p[2] = Punto.Z;
    FRangosValidos = false; // the old value may have been an end of a range
    RehacerResumenes(Indice);
}

void TPuntosSerie::QuitarPunto(size_t Indice)
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    Asegurar(Indice < FCuenta, "TPuntosSerie::QuitarPunto fuera de rango");
    for (size_t i = Indice + 1; i < FCuenta; ++i) {
        const double* de = Direccion(i);
        double* a = Direccion(i - 1);
        for (int d = 0; d < FDimension; ++d)
            a[d] = de[d];
    }
    if (!FColores.empty())
        FColores.erase(FColores.begin() + static_cast<std::ptrdiff_t>(Indice));
    // Lowered before the summaries are rebuilt, since RehacerResumenes goes up to FCuenta.
    --FCuenta;
    // True when the last block holds no point: with two blocks and exactly kPuntosPorBloque points
    // left, both sides are 2 * kPuntosPorBloque.
    if (FBloques.size() * kPuntosPorBloque >= FCuenta + kPuntosPorBloque)
        FBloques.pop_back();
    FRangosValidos = false;
    RehacerResumenes(Indice);
}

void TPuntosSerie::Vaciar()
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    FBloques.clear();
    FColores.clear();
    FResumenes.clear();
    FCuenta = 0;
    FRangos = {};
    FRangosValidos = true;
}

long long TPuntosSerie::BuscarX(double X) const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    // Exact comparison in stored order: the first of several equal X is given, and a NaN matches
    // nothing.
    for (size_t i = 0; i < FCuenta; ++i) {
        if (Direccion(i)[0] == X)
            return static_cast<long long>(i);
    }
    return -1;
}

void TPuntosSerie::RecalcularRangos() const
{
    FRangos = {};
    // Set before the loop, because Ampliar returns at once while it is false.
    FRangosValidos = true;
    for (size_t i = 0; i < FCuenta; ++i)
        const_cast<TPuntosSerie*>(this)->Ampliar(Direccion(i));
}

TRangosChart TPuntosSerie::Rangos() const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    if (!FRangosValidos)
        RecalcularRangos();
    return FRangos;
}

bool TPuntosSerie::TieneColores() const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    return !FColores.empty();
}

size_t TPuntosSerie::BytesOcupados() const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    return FBloques.size() * kPuntosPorBloque * FDimension * sizeof(double) +
           FBloques.capacity() * sizeof(FBloques[0]) + FColores.capacity() * sizeof(uint32_t) +
           FResumenes.capacity() * sizeof(TResumenPuntos);
}

// ---------------------------------------------------------------------------------------------

TDecimador::TDecimador(double ColumnaMinima, double ColumnaMaxima)
    : FColMin(std::floor(ColumnaMinima) - 1), FColMax(std::floor(ColumnaMaxima) + 1)
{
}

void TDecimador::Reiniciar()
{
    FPuntos.clear();
    FTramos.clear();
    FAbierto = false;
    FCol.Cuenta = 0;
}

void TDecimador::Emitir(const TPixelChart& P)
{
    // A stretch opens with its first point and takes the colour FColor has at that moment. A point
    // equal to the previous one is dropped within a stretch but not across two, so a linking point
    // is kept.
    if (!FAbierto) {
        FTramos.push_back({FPuntos.size(), FPuntos.size(), FColor});
        FAbierto = true;
    } else if (FPuntos.size() > FTramos.back().Inicio && FPuntos.back() == P) {
        return;
    }
    FPuntos.push_back(P);
    FTramos.back().Fin = FPuntos.size();
}

void TDecimador::VaciarColumna()
{
    if (FCol.Cuenta == 0)
        return;
    // At most four points stand for the column, with Bajo and Alto in the order they came, so the
    // line enters and leaves it at the true first and last points. A single point is emitted twice
    // and Emitir drops the repeat; two are covered by first and last.
    Emitir(FPrimero);
    if (FCol.Cuenta > 2) {
        if (FCol.OrdenBajo <= FCol.OrdenAlto) {
            Emitir(FCol.Bajo);
            Emitir(FCol.Alto);
        } else {
            Emitir(FCol.Alto);
            Emitir(FCol.Bajo);
        }
    }
    Emitir(FCol.Ultimo);
    FCol.Cuenta = 0;
}

void TDecimador::AgregarOtro(double X, double Y, uint32_t Color)
{
    if (!std::isfinite(X) || !std::isfinite(Y)) {
        Cortar();
        return;
    }
    const TPixelChart p{std::clamp(X, -kLejos, kLejos), std::clamp(Y, -kLejos, kLejos)};
    if ((FAbierto || FCol.Cuenta > 0) && Color != FColor) {
        // A new colour starts a new tramo from the last point drawn.
        VaciarColumna();
        // An open stretch or a pending column means FPuntos has a last point by now. Repeating it
        // under the new colour leaves no gap between the two stretches.
        const TPixelChart enlace = FPuntos.back();
        FAbierto = false;
        FColor = Color;
        Emitir(enlace);
    }
    if (!FAbierto && FCol.Cuenta == 0)
        FColor = Color;
    const long long columna = Columna(p.X);
    if (FCol.Cuenta > 0 && columna != FColumna)
        VaciarColumna();
    if (FCol.Cuenta == 0) {
        FColumna = columna;
        // The X of its points: the side columns take everything beyond them.
        constexpr double kInfinito = std::numeric_limits<double>::infinity();
        // With limits 0 and 799.5 the side columns are -1 and 800: column 12 covers X from 12 up
        // to 13, and column 800 everything from 800 on.
        FIzquierda = static_cast<double>(columna) <= FColMin ? -kInfinito
                                                             : static_cast<double>(columna);
        FDerecha = static_cast<double>(columna) >= FColMax ? kInfinito
                                                           : static_cast<double>(columna) + 1;
        FPrimero = p;
        FCol = TColumna{1, 0, 0, 0, p, p, p};
        return;
    }
    FCol.Sumar(p);
}

void TDecimador::Cortar()
{
    // Emptied while the stretch is still open, so the pending points end the old line; the other
    // order would put them in a new one.
    VaciarColumna();
    FAbierto = false;
}

void TDecimador::Terminar()
{
    Cortar();
}
