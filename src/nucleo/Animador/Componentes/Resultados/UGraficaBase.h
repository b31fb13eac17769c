#pragma once

// The result graph without its drawing: the appearance record with its three axes, the series
// records, the variables of the X and depth axes, the run cycle that reads the evaluation list
// at every recorded point, and the stored record with every point. The chart that draws it is
// reached through the virtual operations at the bottom; the plain class keeps its points in
// memory (headless runs, tests, readers of stored bytes).

#include "Animador/Componentes/Resultados/UPropiedadesSerie.h"
#include "Animador/UCustomAnim.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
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

/// A name for a control that has no widget: any text made of letters, digits and '_' that does
/// not start with a digit, or the empty name.
class TNombreControl : public IControlNombrado {
public:
    std::string NombreComponente() const override { return FNombre; }
    bool PonerNombreComponente(const std::string& Nombre) override;
    static bool NombreValido(const std::string& Nombre);

private:
    std::string FNombre;
};

class TGraficaBase : public TObjeto,
                     public ICustomAnim,
                     public IMenuContextual,
                     public IElementoAlmacenable {
public:
    static constexpr int32_t kMaximoSeries = 100000;
    static constexpr int32_t kMaximoPuntos = 500000;
    static constexpr const char* kTituloGrafica = "Gr\xE1" "fica";
    static constexpr const char* kTituloEjeX = "Tiempo";
    static constexpr const char* kTituloEjeY = "T\xED" "tulo del Eje Y";
    static constexpr const char* kTituloEjeZ = "T\xED" "tulo del Eje Z";

    /// The name is kept by Nombrador (not owned; the graph's own plain one when nullptr).
    explicit TGraficaBase(IControlNombrado* Nombrador = nullptr);
    ~TGraficaBase() override;
    TGraficaBase(const TGraficaBase&) = delete;
    TGraficaBase& operator=(const TGraficaBase&) = delete;

    // ICustomAnim
    TEstadoComponente Estado() const override { return FEstado; }
    void SetEstado(TEstadoComponente Value) override { FEstado = Value; }
    std::string Nombre() const override { return FImplICustomAnim.Nombre(); }
    void SetNombre(const std::string& Value) override { FImplICustomAnim.SetNombre(Value); }
    const TEventoMensaje& OnMensaje() const override { return FImplICustomAnim.OnMensaje(); }
    void SetOnMensaje(TEventoMensaje Value) override { FImplICustomAnim.SetOnMensaje(Value); }
    TCustomListaElementosEvaluacion* GetListaVariables() const override { return FListaVariables; }
    void SetListaVariables(TCustomListaElementosEvaluacion* Value) override
    {
        FListaVariables = Value;
    }
    /// The trajectories (variables and axes) through the dialog hook.
    void MostrarPropiedadesControl() override;
    /// The appearance through the dialog hook.
    void MostrarPropiedadesAnimacion() override;
    /// Drops records whose variable is gone, binds the rest and builds one chart series per
    /// record; false when no record remains.
    bool Iniciar() override;
    /// One point per bound series.
    void Animar() override;
    void Detener() override {}
    void RestaurarEstadoInicial() override {}

    // IMenuContextual
    uint8_t NumItemMenu() const override { return 2; }
    std::string NomItemMenu(uint8_t Item) const override;
    void EjecutarItemMenu(uint8_t Item) override;

    /// Name, place, appearance, series records, state, axis variables, 3-D flag, the points of
    /// every chart series, 64 reserved bytes.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// Refuses more than 100,000 records, more than 500,000 points in a series, and counts
    /// that the remaining bytes cannot hold.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

    TCustomAnim& ImplICustomAnim() { return FImplICustomAnim; }
    const TPropiedadesGrafica& Propiedades() const { return FPropiedades; }
    /// Stores the record and applies it to the chart.
    void SetPropiedades(const TPropiedadesGrafica& Value);
    TListaPropiedadesSerie& PropiedadesSeries() const { return *FPropiedadesSeries; }
    /// Takes the list (a view hands in a fresh one).
    void SetPropiedadesSeries(std::unique_ptr<TListaPropiedadesSerie> Value);
    const std::string& EjeX() const { return FEjeX; }
    void SetEjeX(const std::string& Value) { FEjeX = Value; }
    const std::string& EjeZ() const { return FEjeZ; }
    void SetEjeZ(const std::string& Value) { FEjeZ = Value; }
    bool Vista3D() const { return FV3D; }
    void SetVista3D(bool Value) { FV3D = Value; }
    bool PermitirEdicionDirecta() const { return FPermitirEdicionDirecta; }
    void SetPermitirEdicionDirecta(bool Value) { FPermitirEdicionDirecta = Value; }
    int ContadorIteraciones() const { return FContadorIteraciones; }
    /// The axis titles from the X and depth variables ("Tiempo" for time).
    void ActualizarTitulosEjes();
    /// Message 5 (2, 0): the project has changed.
    void NotificarCambio() { FImplICustomAnim.Cambiar(); }
    /// The place block stored with the graph.
    virtual TDimensionesControl Lugar() const { return FLugar; }
    virtual void SetLugar(const TDimensionesControl& Value) { FLugar = Value; }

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

protected:
    /// Removes every chart series; the records lose their link.
    void BorrarSeries();
    /// The chart series for record i (3-D point series in 3-D mode), linked to it.
    void CrearSerie(int i);
    /// Drops the records whose variable the list does not hold.
    void DepurarSeries();

    virtual void QuitarSeriesChart();
    /// Appends a chart series and answers its link.
    virtual ISerieAsociada* AgregarSerieChart(bool Es3D, const std::string& Titulo);
    virtual void AgregarPuntoChart(int Serie, const TPuntoGrafica& Punto);
    /// Shows the appearance record.
    virtual void AplicarPropiedadesChart() {}
    /// The record as applying it found it (an automatic axis keeps the range in use).
    TPropiedadesGrafica& PropiedadesAplicadas() { return FPropiedades; }

private:
    struct TSerieMemoria : ISerieAsociada {
        void AplicarPropiedades(const TPropiedadesSerie&) override {}
        bool Es3D = false;
        std::vector<double> Valores; // X, Y (and Z) per point
    };
    bool Leer(TDatosEnMemoria& S, bool& Resultado);
    const std::function<bool(TGraficaBase&)>& Dialogo(bool Trayectorias) const;
    /// Value of element Indice at Posicion; false when it cannot be read there.
    bool LeerValor(int Indice, int32_t Posicion, double& Valor) const;

    TNombreControl FNombrePropio;
    TCustomAnim FImplICustomAnim;
    TEstadoComponente FEstado = ecDiseno;
    int FContadorIteraciones = 0;
    int FIndEjeX = -1;
    int FIndEjeZ = -1;
    std::string FEjeX;
    std::string FEjeZ;
    TPropiedadesGrafica FPropiedades;
    std::unique_ptr<TListaPropiedadesSerie> FPropiedadesSeries;
    bool FV3D = false;
    TCustomListaElementosEvaluacion* FListaVariables = nullptr;
    bool FPermitirEdicionDirecta = false;
    TDimensionesControl FLugar;
    TDialogos FDialogos;
    std::vector<std::unique_ptr<TSerieMemoria>> FSeriesMemoria;
};

/// What the graph and the table store alike after their place: the series records (a count,
/// then each record), the state, the X and Z axis names and the 3-D flag.
struct TSeriesYEjes {
    TEstadoComponente Estado = ecDiseno;
    std::string EjeX;
    std::string EjeZ;
    bool V3D = false;
};
/// False when a record cannot be written.
bool GuardarSeriesYEjes(TDatosEnMemoria& S, const TListaPropiedadesSerie& Series,
                        const TSeriesYEjes& Ejes);
/// The records go to Series only when Agregar; false, with what was added kept, when the
/// bytes are short or damaged. Counts are checked against the bytes that remain.
bool CargarSeriesYEjes(TDatosEnMemoria& S, TListaPropiedadesSerie& Series, bool Agregar,
                       TSeriesYEjes& Ejes);
