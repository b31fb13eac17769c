#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

/// One point of a chart series; Z is 0 in a series without depth.
struct TPuntoChart {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

/// Least and greatest finite value of each coordinate.
struct TRangosChart {
    std::array<double, 3> Minimo{};
    std::array<double, 3> Maximo{};
    bool HayDatos = false;
};

/// What a run of consecutive points of a series without depth spans (TPuntosSerie keeps one per
/// kPuntosPorResumen points), so that a paint may take a run that falls in one pixel column
/// whole instead of point by point.
struct TResumenPuntos {
    double MinimoX = 0, MaximoX = 0, MinimoY = 0, MaximoY = 0;
    /// The greatest Y of the points before the first one on MaximoY, and the least of those
    /// before the first one on MinimoY; NaN when there are none.
    double SegundoMaximoY = 0, SegundoMinimoY = 0;
    /// The first point of the run holding MaximoY, and MinimoY (from 0).
    uint8_t IndiceMaximoY = 0, IndiceMinimoY = 0;
    /// Every X and Y of the run is finite; the rest says nothing otherwise.
    bool Finitos = false;
};

/// The points of one chart series, kept in insertion order (a trajectory may go back along X).
/// Storage grows in fixed blocks, so an append never moves earlier points: 16 bytes a point
/// (24 with depth), 4 more only once some point carries its own colour. Every operation takes
/// the series' own lock, so a run thread may append while the main thread paints.
class TPuntosSerie {
public:
    static constexpr size_t kPuntosPorBloque = 4096;
    static constexpr size_t kPuntosPorResumen = 32;

    explicit TPuntosSerie(bool ConZ = false);
    TPuntosSerie(const TPuntosSerie&) = delete;
    TPuntosSerie& operator=(const TPuntosSerie&) = delete;

    bool ConZ() const { return FDimension == 3; }
    size_t Cuenta() const;

    /// Appends in O(1). Z is ignored by a series without depth. Non-finite values are kept:
    /// they break the line where they stand and count in no range.
    void Agregar(double X, double Y, double Z = 0);
    /// Appends a point with its own colour (0xAARRGGBB). A colour with alpha 0 means the series'
    /// colour. The segment that ends at a point is drawn in that point's colour.
    void AgregarConColor(double X, double Y, double Z, uint32_t Color);
    /// Appends Cuenta points (anything with X, Y and Z) under one lock, as Agregar on each.
    template <class TPunto> void AgregarVarios(const TPunto* Puntos, size_t Cuenta)
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        if (!FColores.empty())
            FColores.resize(FColores.size() + Cuenta, 0);
        // Block by block: the points straight into the block, then its ranges in one pass.
        while (Cuenta > 0) {
            double* d = Hueco();
            const size_t n = std::min(Cuenta, kPuntosPorBloque - FCuenta % kPuntosPorBloque);
            for (size_t i = 0; i < n; ++i, d += FDimension) {
                d[0] = Puntos[i].X;
                d[1] = Puntos[i].Y;
                if (FDimension == 3)
                    d[2] = Puntos[i].Z;
            }
            AmpliarVarios(d - n * FDimension, n);
            Resumir(d - n * FDimension, n);
            FCuenta += n;
            Puntos += n;
            Cuenta -= n;
        }
    }

    /// Throws TErrorProgramacion for an index at or past Cuenta().
    TPuntoChart Punto(size_t Indice) const;
    uint32_t ColorPunto(size_t Indice) const;
    void CambiarPunto(size_t Indice, const TPuntoChart& Punto);
    void QuitarPunto(size_t Indice);
    void Vaciar();
    /// The first point whose X equals X exactly; -1 when none.
    long long BuscarX(double X) const;

    TRangosChart Rangos() const;
    bool TieneColores() const;
    /// Bytes held by the points (blocks and colours), for measuring.
    size_t BytesOcupados() const;

    /// Calls F(datos, colores, cuenta, primerIndice) for each block under the lock; datos holds
    /// cuenta points of ConZ() ? 3 : 2 doubles; colores is null while no point has a colour.
    /// F must not touch this series.
    template <class F> void ParaCadaBloque(F&& Funcion) const
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        for (size_t b = 0; b < FBloques.size(); ++b) {
            const size_t primero = b * kPuntosPorBloque;
            const size_t cuenta = std::min(kPuntosPorBloque, FCuenta - primero);
            Funcion(FBloques[b].get(), FColores.empty() ? nullptr : FColores.data() + primero,
                    cuenta, primero);
        }
    }

    /// ParaCadaBloque with the block's summaries too (F's last argument), one for each
    /// kPuntosPorResumen points from the block's first; null in a series with depth.
    template <class F> void ParaCadaBloqueResumido(F&& Funcion) const
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        constexpr size_t kResumenesPorBloque = kPuntosPorBloque / kPuntosPorResumen;
        for (size_t b = 0; b < FBloques.size(); ++b) {
            const size_t primero = b * kPuntosPorBloque;
            const size_t cuenta = std::min(kPuntosPorBloque, FCuenta - primero);
            Funcion(FBloques[b].get(), FColores.empty() ? nullptr : FColores.data() + primero,
                    cuenta, primero,
                    ConZ() ? nullptr : FResumenes.data() + b * kResumenesPorBloque);
        }
    }

private:
    double* Direccion(size_t Indice) const;
    /// The summaries take the Puntos points at V, which are about to follow the last one.
    void Resumir(const double* V, size_t Puntos);
    /// The summaries made again from the point Desde on.
    void RehacerResumenes(size_t Desde);
    void AgregarSinCerrojo(double X, double Y, double Z);
    void Ampliar(const double* V);
    /// Where the next point goes, its block made when needed.
    double* Hueco();
    void AmpliarVarios(const double* V, size_t Puntos);
    void RecalcularRangos() const;

    const int FDimension;
    mutable std::mutex FCerrojo;
    std::vector<std::unique_ptr<double[]>> FBloques;
    size_t FCuenta = 0;
    std::vector<uint32_t> FColores; // empty until a point has its own colour
    mutable TRangosChart FRangos;
    mutable bool FRangosValidos = true;
    /// One per kPuntosPorResumen points, the last one of a run not yet full included (none in
    /// a series with depth).
    std::vector<TResumenPuntos> FResumenes;
};

/// A point on the screen, in device pixels.
struct TPixelChart {
    double X = 0;
    double Y = 0;
    bool operator==(const TPixelChart&) const = default;
};

/// One unbroken piece of a decimated line, with the colour its segments take.
struct TTramoChart {
    size_t Inicio = 0; // into TDecimador::Puntos()
    size_t Fin = 0;    // one past the last
    uint32_t Color = 0;
};

/// Thins a polyline given point by point in screen pixels, keeping its look: of the run of
/// consecutive points that fall in one pixel column it keeps the first, the lowest, the highest
/// and the last, so that 500,000 points draw as a few thousand. Points left or right of the
/// visible columns share one column on each side, so the segments entering the view stay exact.
class TDecimador {
public:
    TDecimador(double ColumnaMinima, double ColumnaMaxima);
    /// A non-finite coordinate breaks the line there.
    void Agregar(double X, double Y, uint32_t Color = 0)
    {
        AgregarVarios(
            1, [X, Y](size_t) { return TPixelChart{X, Y}; }, [Color](size_t) { return Color; });
    }
    /// Agregar on N points in order: point J at Pixel(J) (a TPixelChart) in colour ColorDe(J).
    /// The column being gathered stays in registers between points; the line is the same.
    template <class TFPixel, class TFColor>
    void AgregarVarios(size_t N, TFPixel&& Pixel, TFColor&& ColorDe)
    {
        double izquierda = FIzquierda, derecha = FDerecha;
        uint32_t color = FColor;
        TColumna columna = FCol;
        for (size_t j = 0; j < N; ++j) {
            const TPixelChart p = Pixel(j);
            const uint32_t c = ColorDe(j);
            if (columna.Cuenta > 0 && p.X >= izquierda && p.X < derecha && c == color &&
                std::abs(p.X) <= kLejos && std::abs(p.Y) <= kLejos) {
                columna.Sumar(p);
                continue;
            }
            FCol = columna;
            AgregarOtro(p.X, p.Y, c);
            izquierda = FIzquierda;
            derecha = FDerecha;
            color = FColor;
            columna = FCol;
        }
        FCol = columna;
    }
    /// Whether points whose pixels lie between these bounds (finite, and without a colour of
    /// their own) would all go into the column being gathered.
    bool CabenEnColumna(double MinimoX, double MaximoX, double MinimoY, double MaximoY) const
    {
        return FCol.Cuenta > 0 && FColor == 0 && MinimoX >= FIzquierda && MaximoX < FDerecha &&
               std::abs(MinimoX) <= kLejos && std::abs(MaximoX) <= kLejos &&
               std::abs(MinimoY) <= kLejos && std::abs(MaximoY) <= kLejos;
    }
    /// N points that CabenEnColumna accepted, as Agregar on each: Bajo is the first of those
    /// with the least pixel Y (the IndiceBajo-th, from 0), Alto the first with the greatest,
    /// Ultimo the last.
    void AgregarEnColumna(size_t N, const TPixelChart& Bajo, size_t IndiceBajo,
                          const TPixelChart& Alto, size_t IndiceAlto, const TPixelChart& Ultimo)
    {
        if (Bajo.Y < FCol.Bajo.Y) {
            FCol.Bajo = Bajo;
            FCol.OrdenBajo = FCol.Orden + static_cast<int>(IndiceBajo) + 1;
        }
        if (Alto.Y > FCol.Alto.Y) {
            FCol.Alto = Alto;
            FCol.OrdenAlto = FCol.Orden + static_cast<int>(IndiceAlto) + 1;
        }
        FCol.Orden += static_cast<int>(N);
        FCol.Cuenta += static_cast<int>(N);
        FCol.Ultimo = Ultimo;
    }
    void Cortar();
    /// Ends the line; call before reading.
    void Terminar();
    const std::vector<TPixelChart>& Puntos() const { return FPuntos; }
    const std::vector<TTramoChart>& Tramos() const { return FTramos; }
    void Reiniciar();

private:
    /// The column being gathered, all but its first point: small enough to live in registers
    /// while a block of points goes through it.
    struct TColumna {
        int Cuenta = 0; // its points; 0 while none is being gathered
        int Orden = 0;  // of the last point, from the first one's 0
        int OrdenBajo = 0, OrdenAlto = 0;
        TPixelChart Ultimo, Bajo, Alto;
        /// One more point in it.
        void Sumar(const TPixelChart& P)
        {
            ++Orden;
            ++Cuenta;
            Ultimo = P;
            if (P.Y < Bajo.Y) {
                Bajo = P;
                OrdenBajo = Orden;
            }
            if (P.Y > Alto.Y) {
                Alto = P;
                OrdenAlto = Orden;
            }
        }
    };
    /// Far-away points are brought this near, so that painting never meets huge coordinates;
    /// the segments they make stay outside the view either way.
    static constexpr double kLejos = 1e7;
    /// The pixel column of X, X clamped to the visible columns and one more on each side.
    long long Columna(double X) const
    {
        const double c = std::clamp(X, FColMin, FColMax);
        const long long t = static_cast<long long>(c); // floor, without a call
        return t - (static_cast<double>(t) > c ? 1 : 0);
    }
    void AgregarOtro(double X, double Y, uint32_t Color);
    void VaciarColumna();
    void Emitir(const TPixelChart& P);

    double FColMin, FColMax;
    std::vector<TPixelChart> FPuntos;
    std::vector<TTramoChart> FTramos;
    bool FAbierto = false; // a tramo is open
    uint32_t FColor = 0;
    // The column being gathered.
    long long FColumna = 0;
    double FIzquierda = 0, FDerecha = 0; // X in [FIzquierda, FDerecha) falls in it
    TPixelChart FPrimero;
    TColumna FCol;
};

/// The line of a series without depth given to D, as Agregar on each point in order, Pixel
/// (X, Y) -> TPixelChart taking each to the screen. Pixel must be a plain 2-D mapping: the
/// pixel's X depends only on X and its Y only on Y (zero's sign aside), each monotonic. A run of
/// points that falls whole in the column being gathered is taken from its summary: its extremes
/// only, unless two Y values of the run may share the extreme's pixel.
template <class TFPixel> void DecimarSerie(const TPuntosSerie& S, TDecimador& D, TFPixel&& Pixel)
{
    S.ParaCadaBloqueResumido([&](const double* d, const uint32_t* c, size_t n, size_t,
                                 const TResumenPuntos* r) {
        const auto punto = [&](size_t j) { return Pixel(d[2 * j], d[2 * j + 1]); };
        if (c != nullptr || r == nullptr) {
            D.AgregarVarios(n, punto, [c](size_t j) { return c ? c[j] : 0u; });
            return;
        }
        for (size_t desde = 0; desde < n; desde += TPuntosSerie::kPuntosPorResumen, ++r) {
            const size_t m = std::min(TPuntosSerie::kPuntosPorResumen, n - desde);
            if (r->Finitos) {
                const TPixelChart menor = Pixel(r->MinimoX, r->MinimoY);
                const TPixelChart mayor = Pixel(r->MaximoX, r->MaximoY);
                // Whole in the column: its extremes of Y are the first points on them, unless
                // an earlier point's Y shares an extreme's pixel. All on one pixel row, the
                // first point is both.
                if (D.CabenEnColumna(std::min(menor.X, mayor.X), std::max(menor.X, mayor.X),
                                     std::min(menor.Y, mayor.Y), std::max(menor.Y, mayor.Y))) {
                    const TPixelChart ultimo = punto(desde + m - 1);
                    if (menor.Y == mayor.Y) {
                        const TPixelChart primero = punto(desde);
                        D.AgregarEnColumna(m, primero, 0, primero, 0, ultimo);
                        continue;
                    }
                    if ((std::isnan(r->SegundoMaximoY) ||
                         Pixel(r->MinimoX, r->SegundoMaximoY).Y != mayor.Y) &&
                        (std::isnan(r->SegundoMinimoY) ||
                         Pixel(r->MinimoX, r->SegundoMinimoY).Y != menor.Y)) {
                        const size_t iMax = r->IndiceMaximoY, iMin = r->IndiceMinimoY;
                        const TPixelChart pMax = punto(desde + iMax), pMin = punto(desde + iMin);
                        if (mayor.Y < menor.Y)
                            D.AgregarEnColumna(m, pMax, iMax, pMin, iMin, ultimo);
                        else
                            D.AgregarEnColumna(m, pMin, iMin, pMax, iMax, ultimo);
                        continue;
                    }
                }
            }
            D.AgregarVarios(m, [&](size_t j) { return punto(desde + j); },
                            [](size_t) { return 0u; });
        }
    });
}
