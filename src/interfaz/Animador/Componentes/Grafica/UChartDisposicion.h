#pragma once

// Inside the chart: where everything goes for one rectangle on one device.

#include "Animador/Componentes/Grafica/UChart.h"

#include <QFont>
#include <QPolygonF>
#include <QStringList>

struct TEjeDispuesto {
    bool Visible = false;
    TEscalaChart Escala;
    std::vector<double> Marcas;
    double Paso = 1;
    double A = 0, B = 1; // unit coordinate = A + B * value
    QRectF Zona;         // line, marks and title: what a click on the axis hits
    double Unidad(double Valor) const { return A + B * Valor; }
};

struct TDisposicionChart {
    QRectF Total;
    double Escala = 1; // device pixels per pixel at 96 dots per inch
    QFont Fuente, FuenteTitulo;
    QColor ColorTexto, ColorFondo, ColorVentana;
    QStringList LineasTitulo, LineasPie;
    QRectF Titulo, Pie, Leyenda;
    std::vector<QRectF> ItemsLeyenda;
    std::vector<int> SerieDeItem;
    bool Tres = false; // the 3-D box
    TProyeccion Proy;
    QRectF Caja;    // around the projected box
    QRectF TituloZ; // the row of the depth axis's title
    std::array<TEjeDispuesto, 3> Ejes;
    std::vector<double> Ranura; // depth of each 2-D series in the 3-D view, as w

    QPointF Pixel(double U, double V, double W) const
    {
        const TPixelChart p = Proy.Aplicar(U, V, W);
        return {p.X, p.Y};
    }
    /// Pixel of a point of series i.
    QPointF PixelDe(const TSerieChart& S, int I, const TPuntoChart& P) const;
};

/// Calls F(index, point) for every point of the series, under the series' lock.
template <class F> void ParaCadaPunto(const TSerieChart& S, F&& Funcion)
{
    const int dim = S.Es3D() ? 3 : 2;
    S.Puntos().ParaCadaBloque([&](const double* d, const uint32_t*, size_t n, size_t primero) {
        for (size_t j = 0; j < n; ++j, d += dim)
            Funcion(primero + j, TPuntoChart{d[0], d[1], dim == 3 ? d[2] : 0.0});
    });
}

/// The colour for text and lines over a background: dark on light, light on dark.
QColor ColorSobre(const QColor& Fondo);
/// The outline of a point marker of half size R centred at C (empty for the crosses).
QPolygonF FormaPuntero(TEstiloPuntero Estilo, QPointF C, double R);
