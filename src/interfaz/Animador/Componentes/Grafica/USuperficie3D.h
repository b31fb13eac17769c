#pragma once

// A surface z(x, y) over a grid of values, drawn in 3-D on the chart's projection: cells filled
// on a three-colour scale and outlined by a mesh, turned or moved with the mouse, magnified with
// the wheel. Main thread only.
//
//     auto* s = new TSuperficie3D(padre);
//     s->Redimensionar(30, 30);
//     s->SetRango(TEjeSuperficie::X, 0, 100); ...
//     s->FijarCelda(i, j, valor);                      // i, j from 1
//     s->SetEscalaColor(zMin, zMax);

#include "Animador/Componentes/Grafica/UChartEscala.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QPainter;

enum class TEjeSuperficie : uint8_t { X, Y, Z };
enum class TModoRatonSuperficie : uint8_t { Rotar, Mover };

struct TColoresSuperficie {
    QColor Fondo = Qt::white;
    QColor EjeX = QColor(0, 0x80, 0); // the X axis's marks and labels
    QColor EjeY = QColor(0xFF, 0, 0);
    QColor Alto = QColor(0xFF, 0xFF, 0); // top of the colour scale
    QColor Medio = QColor(0, 0xFF, 0);
    QColor Bajo = QColor(0, 0, 0xFF);
    QColor Malla = QColor(0x80, 0, 0);
};

class TSuperficie3D : public QWidget {
    Q_OBJECT

public:
    explicit TSuperficie3D(QWidget* Padre = nullptr);

    // --- the grid: cell (i, j) holds z at the i-th x and the j-th y, both counted from 1 ---
    /// Every cell starts at the middle of the Z range. At least 2 x 2; at most 1000 x 1000.
    void Redimensionar(int Columnas, int Filas);
    int Columnas() const { return FColumnas; }
    int Filas() const { return FFilas; }
    /// Throws TErrorProgramacion outside the grid.
    double Celda(int I, int J) const;
    void FijarCelda(int I, int J, double Valor);
    /// Removes the grid: nothing but the background is drawn.
    void Vaciar();

    // --- ranges and colours ---
    void SetRango(TEjeSuperficie Eje, double Minimo, double Maximo);
    TEscalaChart Rango(TEjeSuperficie Eje) const { return FRangos[static_cast<int>(Eje)]; }
    /// Values at or below Bajo take the low colour, at or above Alto the high one.
    void SetEscalaColor(double Bajo, double Alto);
    TEscalaChart EscalaColor() const { return FEscalaColor; }
    const TColoresSuperficie& Colores() const { return FColores; }
    void SetColores(const TColoresSuperficie& Colores);
    /// The colour of a value on the scale: low, middle and high with straight blends between.
    QColor ColorDe(double Valor) const;

    // --- view ---
    /// The pixel where the middle of the box goes; the rectangle's centre until one is given.
    void SetCentro(QPointF Centro);
    QPointF Centro() const;
    void SetAumento(double Aumento); // 1 fits the box in the window
    double Aumento() const { return FAumento; }
    void SetVista(double Rotacion, double Elevacion);
    double Rotacion() const { return FRotacion; }
    double Elevacion() const { return FElevacion; }
    void SetModoRaton(TModoRatonSuperficie Modo) { FModo = Modo; }
    TModoRatonSuperficie ModoRaton() const { return FModo; }

    /// Draws into any device; the centre given with SetCentro counts from Destino's corner.
    void render(QPainter& Pintor, const QRectF& Destino) const;
    using QWidget::render;
    /// Where the last drawing put the axes' labels, in its device's pixels.
    const std::vector<QRectF>& Rotulos() const { return FRotulos; }

    /// Raised after FijarCelda, with the cell's indices.
    void SetOnCambioCelda(std::function<void(TSuperficie3D&, int, int)> F)
    {
        FOnCambioCelda = std::move(F);
    }

protected:
    void paintEvent(QPaintEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;
    void wheelEvent(QWheelEvent* Evento) override;

private:
    size_t IndiceCelda(int I, int J) const;
    QColor ColorSobreFondo() const;

    int FColumnas = 0, FFilas = 0;
    std::vector<double> FValores;
    std::array<TEscalaChart, 3> FRangos{};
    TEscalaChart FEscalaColor{0, 100};
    TColoresSuperficie FColores;
    bool FCentroFijado = false;
    QPointF FCentro;
    double FAumento = 1;
    double FRotacion = 35, FElevacion = 30;
    TModoRatonSuperficie FModo = TModoRatonSuperficie::Rotar;
    bool FArrastrando = false;
    QPointF FUltimoRaton;
    std::function<void(TSuperficie3D&, int, int)> FOnCambioCelda;
    mutable std::vector<QRectF> FRotulos;
};
