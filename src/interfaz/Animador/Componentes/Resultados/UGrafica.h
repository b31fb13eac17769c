#pragma once

// The result graph on our chart: the series records drawn as line series (X in the order the
// points came) or 3-D point series, the appearance record applied to the chart, and direct
// editing by double click that opens the dialog of what lies under the mouse.

#include "Animador/Componentes/Grafica/UChart.h"
#include "Animador/Componentes/Resultados/UGraficaBase.h"

#include <functional>
#include <memory>
#include <vector>

class TGrafica : public TChart, public IControlNombrado, public TGraficaBase {
    Q_OBJECT

public:
    explicit TGrafica(QWidget* Padre = nullptr);
    ~TGrafica() override;

    // IControlNombrado: the widget's object name.
    std::string NombreComponente() const override;
    bool PonerNombreComponente(const std::string& Nombre) override;

    /// Filling its view; its own place when it sits on a designed panel.
    TDimensionesControl Lugar() const override;
    void SetLugar(const TDimensionesControl& Value) override;

    int NumSeriesChart() const override { return NumeroSeries(); }
    bool SerieChartEs3D(int Serie) const override;
    size_t NumPuntosChart(int Serie) const override;
    TPuntoGrafica PuntoChart(int Serie, size_t Punto) const override;
    void ReservarPuntosChart(int, size_t) override {}
    /// The run's last points show at once, not after the paint's pause.
    void Detener() override { RepintarPendiente(); }

    /// The series dialog on a record and the axis dialog on one axis of the appearance record;
    /// each answers whether something changed. Unset: nothing opens.
    void SetOnEditarSerie(std::function<bool(TPropiedadesSerie&)> F) { FOnEditarSerie = std::move(F); }
    void SetOnEditarEje(std::function<bool(TEje&)> F) { FOnEditarEje = std::move(F); }
    /// The appearance dialog on a copy of the record, with a receiver for every change;
    /// answers whether it closed with OK. Unset: nothing opens.
    using TEditarApariencia = std::function<bool(
        QWidget* Padre, TPropiedadesGrafica&, std::function<void(const TPropiedadesGrafica&)>)>;
    void SetOnEditarApariencia(TEditarApariencia F) { FOnEditarApariencia = std::move(F); }
    /// "Definir Trayectorias" on the graph; true when it closed with OK (the graph then holds
    /// the chosen records, axis variables and 3-D flag).
    bool EditarTrayectorias();
    /// What a double click at Pixel opens (direct editing only).
    void EditarEn(QPointF Pixel);

    static QColor ColorQt(TColor Color);

protected:
    void hideEvent(QHideEvent* Evento) override;
    void QuitarSeriesChart() override;
    ISerieAsociada* AgregarSerieChart(bool Es3D, const std::string& Titulo) override;
    void AgregarPuntoChart(int Serie, const TPuntoGrafica& Punto) override;
    void AgregarPuntosChart(int Serie, const TPuntoGrafica* Puntos, size_t Cuenta) override;
    void AplicarPropiedadesChart() override;
    void MostrarSpanTiempo() override;

private:
    class TEnlace;
    void MostrarPropiedadesControlEjes(TTipoEje Eje);
    /// The X axis shows the runs' span: it plots time and no run has drawn a point.
    bool SpanSinPuntos() const;

    std::vector<std::unique_ptr<TEnlace>> FEnlaces;
    std::function<bool(TPropiedadesSerie&)> FOnEditarSerie;
    std::function<bool(TEje&)> FOnEditarEje;
    TEditarApariencia FOnEditarApariencia;
    Qt::MouseButton FBoton = Qt::NoButton;
    bool FRestablecerZoomRotar = false;
    /// The bottom axis's limits are the runs' span (0 to 100 again when it stops being time).
    bool FSpanMostrado = false;
};
