#pragma once

// Our chart: 2-D line series and 3-D point series over a bottom, a left and a depth axis, drawn
// flat or in a pseudo-3-D box with walls; title, foot and legend; zoom by rubber band or
// rotation by mouse; hit tests and pixel <-> data mapping; one render() for screen, images and
// printers; points appended live from a run thread with throttled repaints.
//
// Use:
//     auto* chart = new TChart(padre);
//     TSerieChart* s = chart->AgregarSerie();          // owned by the chart
//     TAspectoSerie a = s->Aspecto(); a.Titulo = "Stock"; a.Color = Qt::red; s->SetAspecto(a);
//     s->Agregar(t, y);                                 // any thread; repaint is throttled
//     TEjeChart eje = chart->Eje(TTipoEje::Izquierdo); eje.SetAutomatico(false); ...
//     chart->SetEje(TTipoEje::Izquierdo, eje);
//     chart->EscalaActual(TTipoEje::Izquierdo);        // the automatic range in use
//     chart->render(painter, rect);                     // printers, PDF, pictures
//
// Threads: everything runs on the main thread except TSerieChart::Agregar*, which a run thread
// may call on a series that exists; whoever adds or removes series stops such appends first.

#include "Animador/Componentes/Grafica/UChartDatos.h"
#include "Animador/Componentes/Grafica/UChartEscala.h"
#include "Animador/Componentes/Grafica/UChartProyeccion.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMouseEvent;
class QPainter;
class QTimer;
class TChart;
struct TDisposicionChart;

/// Point markers, in their stored order.
enum class TEstiloPuntero : uint8_t {
    Rectangulo,
    Circulo,
    Triangulo,
    TrianguloAbajo,
    Cruz,
    CruzDiagonal,
    Estrella,
    Diamante,
    PuntoPequeno,
};
constexpr int kEstilosPuntero = 9;

/// Background gradient directions, in their stored order; the start colour is at the named
/// origin.
enum class TDireccionDegradado : uint8_t {
    ArribaAbajo,
    AbajoArriba,
    IzquierdaDerecha,
    DerechaIzquierda,
    DesdeCentro,          // rectangles from the centre outwards
    DesdeArribaIzquierda, // circles around the top-left corner
    DesdeAbajoIzquierda,  // circles around the bottom-left corner
    Radial,               // circles around the centre
    DiagonalArriba,       // from the bottom-left corner to the top-right one
    DiagonalAbajo,        // from the top-left corner to the bottom-right one
};
constexpr int kDireccionesDegradado = 10;

enum class TTipoEje : uint8_t { Inferior, Izquierdo, Profundidad };
enum class TPared : uint8_t { Izquierda, Abajo, Fondo };

/// How a series looks. Colours that are not valid() take the palette's.
struct TAspectoSerie {
    QString Titulo;
    QColor Color = Qt::red;
    bool Visible = true;
    bool EnLeyenda = true;
    bool VerLinea = true;
    int Grosor = 1; // line width in pixels
    bool VerPuntero = false;
    TEstiloPuntero Estilo = TEstiloPuntero::Rectangulo;
    int TamanoPuntero = 4; // half the marker's side, in pixels
    bool Puntero3D = false;
    bool LadosOscuros = false; // darker sides of 3-D markers
    bool VerMarcas = false;    // a label with the value at each point
    QColor ColorMarcas = Qt::white;
    bool MarcasTransparentes = false;
};

/// One axis. Pixel sizes are at 96 dots per inch and grow with the printer's density.
struct TEjeChart {
    QString Titulo;
    bool Visible = true;
    bool VerEtiquetas = true;
    QColor Color; // the line; invalid: the text colour
    int Grosor = 1;
    bool VerCuadricula = false;
    QColor ColorCuadricula = QColor(0xA0, 0xA0, 0xA0);
    bool AutoMinimo = true; // the data's least value, else Minimo
    bool AutoMaximo = true; // the data's greatest value, else Maximo
    double Minimo = 0;      // a minimum above the maximum draws the swapped range
    double Maximo = 100;
    double Incremento = 0;        // step between marks; 0 chooses one
    int DesplazamientoMinimo = 0; // pixels kept free inside the plot before the minimum
    int DesplazamientoMaximo = 0; // and after the maximum

    bool Automatico() const { return AutoMinimo && AutoMaximo; }
    void SetAutomatico(bool Valor) { AutoMinimo = AutoMaximo = Valor; }
};

/// The chart as a whole.
struct TAspectoChart {
    QString Titulo; // lines separated by '\n'
    bool VerTitulo = true;
    QString Pie;
    bool VerPie = true;
    bool VerLeyenda = true;
    QColor ColorLeyenda; // invalid: the window colour
    QColor Fondo;        // invalid: the window colour; the gradient's start colour
    bool Degradado = false;
    QColor FondoFin = QColor(0xC0, 0xC0, 0xC0);
    TDireccionDegradado Direccion = TDireccionDegradado::ArribaAbajo;
    bool Vista3D = false;  // the pseudo-3-D box with walls and depth
    int Porcentaje3D = 15; // depth of the box against its smaller side, 0 to 100
    QColor ParedIzquierda = QColor(0xE0, 0xE0, 0xE0);
    QColor ParedAbajo = QColor(0xE0, 0xE0, 0xE0);
    QColor ParedFondo; // invalid: the window colour; white: transparent
};

/// What lies under a pixel, front to back: a series (and its nearest point), a legend item, an
/// axis, the title, the foot, the plot area, the background.
enum class TParteChart : uint8_t { Nada, Serie, Leyenda, Eje, Titulo, Pie, AreaGrafica, Fondo };
struct TGolpeChart {
    TParteChart Parte = TParteChart::Nada;
    int Serie = -1;       // for Serie and Leyenda: the series' index
    long long Punto = -1; // for Serie: the point nearest the pixel
    int ItemLeyenda = -1; // for Leyenda
    TTipoEje Eje = TTipoEje::Inferior;
};

/// One series of a TChart, which owns it.
class TSerieChart {
public:
    TSerieChart(const TSerieChart&) = delete;
    TSerieChart& operator=(const TSerieChart&) = delete;

    /// A 3-D point series: its points carry Z, shown on the depth axis in the 3-D view.
    bool Es3D() const { return FPuntos.ConZ(); }
    const TAspectoSerie& Aspecto() const { return FAspecto; }
    void SetAspecto(const TAspectoSerie& Aspecto); // main thread

    /// Any thread; O(1); the chart repaints soon after, at most about every 20 ms.
    void Agregar(double X, double Y, double Z = 0);
    /// A point with its own colour: the marker and the segment that ends at it take it.
    void AgregarConColor(double X, double Y, const QColor& Color, double Z = 0);
    /// Cuenta points (anything with X, Y and Z) under one lock and one repaint request.
    template <class TPunto> void AgregarVarios(const TPunto* Puntos, size_t Cuenta);
    size_t Cuenta() const { return FPuntos.Cuenta(); }
    TPuntoChart Punto(size_t Indice) const { return FPuntos.Punto(Indice); }
    /// Changes or removes a point (dragging a point of a fuzzy set or a table).
    void CambiarPunto(size_t Indice, const TPuntoChart& Punto);
    void QuitarPunto(size_t Indice);
    void Vaciar();
    const TPuntosSerie& Puntos() const { return FPuntos; }

private:
    friend class TChart;
    TSerieChart(TChart* Chart, bool ConZ);

    TChart* FChart;
    TPuntosSerie FPuntos;
    TAspectoSerie FAspecto;
};

class TChart : public QWidget {
    Q_OBJECT

public:
    explicit TChart(QWidget* Padre = nullptr);
    ~TChart() override;

    // --- series (main thread) ---
    /// Appends a series; the chart keeps it until it is removed or the chart dies.
    TSerieChart* AgregarSerie(bool ConZ = false);
    int NumeroSeries() const { return static_cast<int>(FSeries.size()); }
    /// Null out of range.
    TSerieChart* Serie(int Indice) const;
    int IndiceDe(const TSerieChart* Serie) const;
    /// Frees the series; out of range does nothing.
    void QuitarSerie(int Indice);
    void QuitarSeries();
    /// Moves a series to another place of the order (legend, depth slot, drawing order).
    void MoverSerie(int Desde, int Hasta);

    // --- look ---
    const TAspectoChart& Aspecto() const { return FAspecto; }
    void SetAspecto(const TAspectoChart& Aspecto);
    const TEjeChart& Eje(TTipoEje Eje) const { return FEjes[static_cast<int>(Eje)]; }
    void SetEje(TTipoEje Eje, const TEjeChart& Valor);
    /// The range an axis shows at the widget's size: the data's when automatic (Minimo..Maximo
    /// while there is none), the fixed one otherwise, the zoomed one while zoomed.
    TEscalaChart EscalaActual(TTipoEje Eje) const;

    // --- mouse: rubber-band zoom or rotation of the 3-D view ---
    bool PermitirZoom() const { return FPermitirZoom; }
    void SetPermitirZoom(bool Valor) { FPermitirZoom = Valor; }
    /// With rotation on, a left drag turns the 3-D view instead of zooming.
    bool PermitirRotar() const { return FPermitirRotar; }
    void SetPermitirRotar(bool Valor) { FPermitirRotar = Valor; }
    /// Shows the bottom and left ranges given until DeshacerZoom (or a drag to the upper left).
    void Ampliar(TEscalaChart X, TEscalaChart Y);
    void DeshacerZoom();
    bool Ampliada() const { return FAmpliada; }
    /// Turns the 3-D view, in degrees, clamped to where the walls stay behind.
    void SetRotacion(double Rotacion, double Elevacion);
    /// Back to the front view the 3-D box opens in.
    void QuitarRotacion();
    bool Rotada() const { return FRotada; }
    double Rotacion() const { return FRotacion; }
    double Elevacion() const { return FElevacion; }

    // --- layout, mapping and hit tests, in widget pixels at the widget's size ---
    TGolpeChart ParteEn(QPointF Pixel) const;
    /// The series under the pixel and its nearest point there; -1 when none.
    int SerieEn(QPointF Pixel, long long* Punto = nullptr) const;
    int ItemLeyendaEn(QPointF Pixel) const;
    bool EjeEn(QPointF Pixel, TTipoEje& Eje) const;
    /// Where a point of a series is drawn (its depth slot in the 3-D view included); with an
    /// index out of range, where (X, Y) lies on the front plane.
    QPointF PuntoAPixel(int Serie, const TPuntoChart& Punto) const;
    /// The data (X, Y) under a pixel on the front plane; false when the view is edge-on.
    bool PixelADato(QPointF Pixel, double& X, double& Y) const;
    /// The rectangle around the plot (the box in the 3-D view).
    QRectF AreaGrafica() const;

    // --- drawing ---
    /// Draws the whole chart into Destino: screens, images, printers and PDF pages. Fonts,
    /// pens and markers keep their size in inches on any device.
    void render(QPainter& Pintor, const QRectF& Destino) const;
    using QWidget::render;
    /// A picture of the chart for reports.
    QImage Imagen(QSize Tamano) const;

    /// Any thread: repaint soon. After a paint the next one waits about 20 ms, or three times
    /// as long as that paint took (up to a second), so that a chart with many points does not
    /// take more than a quarter of the main thread.
    void SolicitarRepintado();
    static constexpr int kPausaRepintadoMs = 20;
    static constexpr int kPausaPorCostoPintado = 3;
    static constexpr int kPausaRepintadoMaximaMs = 1000;
    /// Paints now what a requested repaint would show later (the end of a run).
    void RepintarPendiente();
    /// Paints done so far (for measuring).
    long long Repintados() const { return FRepintados; }

    // --- events: a handler returning true takes the mouse from the chart's own zoom and
    // rotation ---
    void SetOnRatonPulsado(std::function<bool(TChart&, QMouseEvent&)> F)
    {
        FOnRatonPulsado = std::move(F);
    }
    void SetOnRatonMovido(std::function<bool(TChart&, QMouseEvent&)> F)
    {
        FOnRatonMovido = std::move(F);
    }
    void SetOnRatonSoltado(std::function<bool(TChart&, QMouseEvent&)> F)
    {
        FOnRatonSoltado = std::move(F);
    }
    void SetOnDobleClic(std::function<void(TChart&, QPointF)> F) { FOnDobleClic = std::move(F); }
    /// Draws over the chart on the screen after each paint, in widget pixels (marks of points
    /// that can be grabbed, lines at crisp values); images and printers do not get it.
    void SetOnPintarEncima(std::function<void(const TChart&, QPainter&)> F)
    {
        FOnPintarEncima = std::move(F);
    }

protected:
    void paintEvent(QPaintEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;
    void mouseDoubleClickEvent(QMouseEvent* Evento) override;

private:
    friend class TSerieChart;
    void ProgramarRepintado();
    TDisposicionChart Disponer(const QRectF& Rect, const QPaintDevice* Dispositivo) const;
    TDisposicionChart DisposicionPropia() const;
    void Pintar(QPainter& P, const TDisposicionChart& D) const;
    void PintarFondo(QPainter& P, const TDisposicionChart& D) const;
    void PintarParedes(QPainter& P, const TDisposicionChart& D) const;
    void PintarEjes(QPainter& P, const TDisposicionChart& D) const;
    void PintarSeries(QPainter& P, const TDisposicionChart& D) const;
    void PintarLeyenda(QPainter& P, const TDisposicionChart& D) const;

    std::vector<std::unique_ptr<TSerieChart>> FSeries;
    TAspectoChart FAspecto;
    std::array<TEjeChart, 3> FEjes;

    bool FPermitirZoom = true;
    bool FPermitirRotar = false;
    bool FAmpliada = false;
    TEscalaChart FZoomX, FZoomY;
    bool FRotada = false;
    double FRotacion = 30, FElevacion = 25;

    // The drag under way.
    enum class TArrastre { Ninguno, Zoom, Rotar } FArrastre = TArrastre::Ninguno;
    QPointF FInicioArrastre, FPuntoArrastre;
    double FRotacionInicial = 0, FElevacionInicial = 0;

    std::atomic<bool> FRepintadoPedido{false};
    QTimer* FTemporizador;
    QElapsedTimer FFinPintado;
    qint64 FPausaRepintado = kPausaRepintadoMs; // ms after the last paint
    long long FRepintados = 0;

    std::function<bool(TChart&, QMouseEvent&)> FOnRatonPulsado, FOnRatonMovido, FOnRatonSoltado;
    std::function<void(TChart&, QPointF)> FOnDobleClic;
    std::function<void(const TChart&, QPainter&)> FOnPintarEncima;
};

template <class TPunto> void TSerieChart::AgregarVarios(const TPunto* Puntos, size_t Cuenta)
{
    FPuntos.AgregarVarios(Puntos, Cuenta);
    FChart->SolicitarRepintado();
}
