#pragma once

// The result graph without its drawing: the appearance record with its three axes, the series
// records, the variables of the X and depth axes, the run cycle that reads the evaluation list
// at every recorded point, and the stored record with every point. The chart that draws it is
// reached through the virtual operations at the bottom; the plain class keeps its points in
// memory (headless runs, tests, readers of stored bytes).

#include "Animador/Componentes/Resultados/UControlResultado.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TCustomListaElementosEvaluacion;
class TDatosEnMemoria;

/// One axis of the appearance record, stored as 104 bytes.
struct TEje {
    static constexpr int kBytes = 104;
    static constexpr int kMaxTitulo = 30;
    std::string Titulo; // at most 30 bytes are stored
    bool VerCuadricula = false;
    TColor ColorCuadricula = 0x808080;
    TColor Color = 0x000000;
    int32_t Grosor = 1;
    bool AutoEscala = true;
    double Maximo = 100.0;
    double Minimo = 0.0;
    bool operator==(const TEje&) const = default;
};

/// The appearance of a graph as a whole, stored raw as 464 bytes.
struct TPropiedadesGrafica {
    static constexpr int kBytes = 464;
    static constexpr int kMaxTitulo = 50;
    std::string TituloGrafica; // at most 50 bytes are stored
    bool Vista3D = true;
    int32_t Porc3D = 30;
    uint8_t TipoFondo = 0; // 0 one colour, 1 gradient
    TColor FondoColor = kColorVentana;
    TColor FondoDegradado = 0xC0C0C0;
    uint8_t TipoDegradado = 0;
    TEje EjeX, EjeY, EjeZ;
    TColor ParedIzq = 0xE0E0E0;
    TColor ParedAba = 0xE0E0E0;
    TColor ParedFon = kColorVentana;
    bool PermitirRotar = false;
    bool operator==(const TPropiedadesGrafica&) const = default;

    /// The values of a new graph.
    static TPropiedadesGrafica Nueva();
    std::array<uint8_t, kBytes> Bytes() const;
    static TPropiedadesGrafica DesdeBytes(const std::array<uint8_t, kBytes>& B);
};

/// A point of a chart series; Z only in a 3-D point series.
struct TPuntoGrafica {
    double X = 0, Y = 0, Z = 0;
};

class TGraficaBase : public TControlResultado, public IControlConTiempo {
public:
    static constexpr int32_t kMaximoPuntos = 500000;
    static constexpr const char* kTituloGrafica = "Gr\xE1" "fica";
    static constexpr const char* kTituloEjeX = "Tiempo";
    static constexpr const char* kTituloEjeY = "T\xED" "tulo del Eje Y";
    static constexpr const char* kTituloEjeZ = "T\xED" "tulo del Eje Z";

    /// The name is kept by Nombrador (not owned; the graph's own plain one when nullptr).
    explicit TGraficaBase(IControlNombrado* Nombrador = nullptr);
    ~TGraficaBase() override;

    // ICustomAnim
    /// The trajectories (variables and axes) through the dialog hook.
    void MostrarPropiedadesControl() override;
    /// The appearance through the dialog hook.
    void MostrarPropiedadesAnimacion() override;
    /// Drops records whose variable is gone, binds the rest and builds one chart series per
    /// record; false when no record remains.
    bool Iniciar() override;
    /// One point per bound series.
    void Animar() override;
    /// The same points, each series' handed to the chart at once.
    void AnimarLote(const TLoteGuardado& Lote) override;
    void Detener() override {}
    void RestaurarEstadoInicial() override {}

    // IMenuContextual
    uint8_t NumItemMenu() const override { return 2; }
    std::string NomItemMenu(uint8_t Item) const override { return NomItemMenuPropiedades(Item); }
    void EjecutarItemMenu(uint8_t Item) override;

    const TPropiedadesGrafica& Propiedades() const { return FPropiedades; }
    /// Stores the record and applies it to the chart.
    void SetPropiedades(const TPropiedadesGrafica& Value);
    /// Takes the list (a view hands in a fresh one).
    void SetPropiedadesSeries(std::unique_ptr<TListaPropiedadesSerie> Value);
    bool PermitirEdicionDirecta() const { return FPermitirEdicionDirecta; }
    void SetPermitirEdicionDirecta(bool Value) { FPermitirEdicionDirecta = Value; }
    /// The axis titles from the X and depth variables ("Tiempo" for time).
    void ActualizarTitulosEjes();
    /// The span of the runs the graph will draw; a change is applied to the chart at once.
    void SetSpanTiempo(double Inicio, double Fin) override;
    /// The range an automatic X axis shows while it has no point: the runs' span when the X
    /// variable is time and a span was given; false otherwise (the chart's own range).
    bool SpanTiempoEnEjeX(double& Inicio, double& Fin) const;
    /// The X variable is set anew: the chart is shown again when it moves to or from time.
    void CambiarEjeX(const std::string& Value);

    /// The dialogs; each answers whether something changed. Unset: nothing opens.
    struct TDialogos {
        std::function<bool(TGraficaBase&)> Trayectorias;
        std::function<bool(TGraficaBase&)> Apariencia;
    };
    void SetDialogos(TDialogos Value) { FDialogos = std::move(Value); }
    /// The dialogs of every graph that was given none (installed once by the program).
    static void SetDialogosComunes(TDialogos Value);

    // The chart, as the graph sees it. The plain class keeps the points in memory.
    virtual int NumSeriesChart() const { return static_cast<int>(FSeriesMemoria.size()); }
    virtual bool SerieChartEs3D(int Serie) const;
    virtual size_t NumPuntosChart(int Serie) const;
    virtual TPuntoGrafica PuntoChart(int Serie, size_t Punto) const;
    /// Reserves room for Puntos more points (a load that knows its count).
    virtual void ReservarPuntosChart(int Serie, size_t Puntos);

    /// Whether a run would plot something: a series record whose variable the list holds.
    bool TieneSeries() const;
    /// The status-bar note of a run whose series reached kMaximoPuntos (Windows-1252).
    static std::string TextoSerieLlena();
    /// Removes every chart series and its points; the records lose their link.
    void BorrarSeries();

protected:
    /// Stored between the place and the records: the appearance record.
    bool GuardarAntesDeSeries(TDatosEnMemoria& S) override;
    bool LeerAntesDeSeries(TDatosEnMemoria& S) override;
    /// Stored after the 3-D flag: the points of every chart series, each block as wide as the
    /// reader takes it. Refuses more than 500,000 points in a series (a run stops adding
    /// there) and counts that the remaining bytes cannot hold.
    bool GuardarDespuesDeSeries(TDatosEnMemoria& S) override;
    bool LeerDespuesDeSeries(TDatosEnMemoria& S) override;

    /// The chart series for record i (3-D point series in 3-D mode), linked to it.
    void CrearSerie(int i);
    /// Drops the records whose variable the list does not hold.
    void DepurarSeries();
    /// The records the chart series stand for, one each, in order: the series records here.
    virtual TListaPropiedadesSerie& SeriesDibujadas() { return PropiedadesSeries(); }
    /// Whether a stored chart series beyond those records may hold points (they are read past).
    virtual bool PuntosSinSerieAdmitidos() const { return true; }

    virtual void QuitarSeriesChart();
    /// Appends a chart series and answers its link.
    virtual ISerieAsociada* AgregarSerieChart(bool Es3D, const std::string& Titulo);
    virtual void AgregarPuntoChart(int Serie, const TPuntoGrafica& Punto);
    /// Cuenta points in order, as AgregarPuntoChart on each.
    virtual void AgregarPuntosChart(int Serie, const TPuntoGrafica* Puntos, size_t Cuenta);
    /// Shows the appearance record.
    virtual void AplicarPropiedadesChart() {}
    /// Shows the runs' span (SpanTiempoEnEjeX) on the chart, leaving the record as it is.
    virtual void MostrarSpanTiempo() {}
    /// The record as applying it found it (an automatic axis keeps the range in use).
    TPropiedadesGrafica& PropiedadesAplicadas() { return FPropiedades; }

private:
    /// Message 8 (panel 3) with TextoSerieLlena, once per run.
    void AvisarLleno();
    /// The point record Serie shows at the point read now (of Cuenta elements, at Tiempo);
    /// false when it shows none.
    bool PuntoDeSerie(int Serie, int Cuenta, double Tiempo, TPuntoGrafica& Punto) const;

    struct TSerieMemoria : ISerieAsociada {
        void AplicarPropiedades(const TPropiedadesSerie&) override {}
        bool Es3D = false;
        std::vector<double> Valores; // X, Y (and Z) per point
    };
    const std::function<bool(TGraficaBase&)>& Dialogo(bool Trayectorias) const;

    TPropiedadesGrafica FPropiedades;
    std::optional<std::pair<double, double>> FSpanTiempo;
    bool FPermitirEdicionDirecta = false;
    TDialogos FDialogos;
    bool FAvisadoLleno = false;
    std::vector<std::unique_ptr<TSerieMemoria>> FSeriesMemoria;
    /// Per series, the points of the batch being shown (room kept between batches).
    std::vector<std::vector<TPuntoGrafica>> FLote;
};
