#pragma once

// A result view (a table and a graph sharing one list of series records and one choice of X
// variable, depth variable and 3-D mode, showing one of them) and the book of up to ten views
// with its commands, context menu and stored record; and the animator of the plain results
// window, which holds one book. The widgets derive from these; the plain classes hold their
// views in memory (headless runs, tests, readers of stored bytes).

#include "Animador/Componentes/Resultados/UGraficaBase.h"
#include "Animador/Componentes/Resultados/UTablaBase.h"
#include "Animador/UAnimador.h"
#include "Animador/UControlAnimBase.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// What a view shows; stored as one byte.
enum TModoVista : uint8_t { MTabla = 0, MGrafica = 1, MDatos = 2 };

class TVistaGraficadorBase : public TObjeto {
public:
    /// Graph and table are borrowed from the derived class, which frees them after this part.
    /// The table is pointed at the graph's series list and drops the records it reads.
    TVistaGraficadorBase(TGraficaBase& Grafica, TTablaBase& Tabla);
    ~TVistaGraficadorBase() override;
    TVistaGraficadorBase(const TVistaGraficadorBase&) = delete;
    TVistaGraficadorBase& operator=(const TVistaGraficadorBase&) = delete;

    TGraficaBase& Grafica() const { return FGrafica; }
    TTablaBase& Tabla() const { return FTabla; }

    TModoVista ModoVista() const { return FModoVista; }
    /// Shows the table or the graph, then the change message.
    virtual void CambiarModo(TModoVista Value);
    TEstadoComponente Estado() const { return FEstado; }
    void SetEstado(TEstadoComponente Value);
    bool Vista3D() const { return FV3D; }
    void SetVista3D(bool Value);
    const std::string& EjeX() const { return FEjeX; }
    void SetEjeX(const std::string& Value);
    const std::string& EjeZ() const { return FEjeZ; }
    void SetEjeZ(const std::string& Value);
    TCustomListaElementosEvaluacion* ListaElementos() const { return FListaElementos; }
    void SetListaElementos(TCustomListaElementosEvaluacion* Value);
    bool PermitirEdicionDirecta() const { return FGrafica.PermitirEdicionDirecta(); }
    void SetPermitirEdicionDirecta(bool Value) { FGrafica.SetPermitirEdicionDirecta(Value); }
    TListaPropiedadesSerie& PropiedadesSeries() const { return FGrafica.PropiedadesSeries(); }
    void SetOnMensaje(TEventoMensaje Value) { FOnMensaje = std::move(Value); }
    void RecibirMensaje(TMensaje& Mensaje);

    /// Whether Iniciar would succeed, asked before anything is touched: the graph has a series.
    virtual bool PuedeIniciar() const { return FGrafica.TieneSeries(); }
    /// The graph's start, then the table's; false when the graph has no series.
    virtual bool Iniciar();
    virtual void Animar();
    virtual void Detener();
    /// What the graph and the table read, and both animated from a kept point.
    void VariablesLeidas(std::vector<int>& Indices) const;
    void AnimarPunto(const TPuntoGuardado& Punto);
    void AnimarLote(const TLoteGuardado& Lote);
    /// The graph's trajectories; the view then takes its axis variables and 3-D flag.
    virtual void EditarPropiedades();
    virtual void EditarPropGrafica();

    /// Mode byte, the graph's record, the table's record.
    [[nodiscard]] virtual bool Guardar(TDatosEnMemoria& S);
    [[nodiscard]] virtual bool Cargar(TDatosEnMemoria& S);

protected:
    /// Shows the table (MTabla), the graph (MGrafica) or neither.
    virtual void MostrarModo(TModoVista) {}

private:
    TGraficaBase& FGrafica;
    TTablaBase& FTabla;
    TModoVista FModoVista = MGrafica;
    TEstadoComponente FEstado = ecDiseno;
    bool FV3D = false;
    std::string FEjeX = "T";
    std::string FEjeZ = "T";
    TEventoMensaje FOnMensaje;
    TCustomListaElementosEvaluacion* FListaElementos = nullptr;
};

/// A view with a graph and a table that draw nothing.
class TVistaGraficadorMemoria : public TVistaGraficadorBase {
public:
    TVistaGraficadorMemoria();
    ~TVistaGraficadorMemoria() override;

private:
    struct TPartes {
        TGraficaBase Grafica;
        TTablaBase Tabla;
    };
    TVistaGraficadorMemoria(std::unique_ptr<TPartes> Partes);
    std::unique_ptr<TPartes> FPartes;
};

class TGraficadorBase : public TControlAnimBase,
                        public IAnimPorLotes,
                        public IControlConTiempo {
public:
    static constexpr int kMaximoVistas = 10;
    /// More views than this in a stored book refuse the load at once.
    static constexpr int32_t kMaximoVistasGuardadas = 100;

    explicit TGraficadorBase(IControlNombrado* Nombrador = nullptr);
    /// A derived class frees its views (BorrarTodas) in its own destructor.
    ~TGraficadorBase() override;
    TGraficadorBase(const TGraficadorBase&) = delete;
    TGraficadorBase& operator=(const TGraficadorBase&) = delete;

    int NumVistas() const { return static_cast<int>(FVistas.size()); }
    TVistaGraficadorBase* Vista(int Indice) const { return FVistas.at(Indice); }
    /// A new view, last and active, captions renumbered; nullptr with ten views already.
    TVistaGraficadorBase* CrearVista();
    /// Frees the active view and renumbers the captions.
    void BorrarVista();
    TVistaGraficadorBase* VistaActiva() const;
    int IndiceVistaActiva() const { return FActiva; }
    /// Makes a page active (the tab the user picked); out of range does nothing.
    void ActivarVista(int Indice);

    bool VerBarra() const { return FBarraVisible; }
    virtual void SetVerBarra(bool Value);
    bool UtilizarBarra() const { return FUtilizarBarra; }
    void SetUtilizarBarra(bool Value);
    bool BotonPropGraficaVisible() const { return FBotonPropGrafica; }
    bool PermitirEdicionDirecta() const { return FPermitirEdicionDirecta; }
    void SetPermitirEdicionDirecta(bool Value);
    void RecibirMensaje(TMensaje& Mensaje);

    /// The views a book without widgets makes (and the one it reads a stored view past the
    /// tenth into); unset: plain result views.
    using TFabricaVista = std::function<std::unique_ptr<TVistaGraficadorBase>()>;
    void SetFabricaVistas(TFabricaVista Value) { FFabrica = std::move(Value); }
    /// Told of every view made, once it is in the book (the book holds no project data).
    void SetAlCrearVista(std::function<void(TVistaGraficadorBase&)> Value)
    {
        FAlCrearVista = std::move(Value);
    }
    /// The statistics command (views with a statistics grid).
    bool ConVistaDatos() const { return FConVistaDatos; }
    void SetConVistaDatos(bool Value) { FConVistaDatos = Value; }
    /// While runs feed a view, the commands that would add, remove or change the views' series
    /// do nothing.
    bool EnCorrida() const { return FEnCorrida; }
    void SetEnCorrida(bool Value) { FEnCorrida = Value; }

    // The commands of the tool bar and the context menu.
    void AlNuevaVista();
    void AlBorrarVista();
    void AlVerTabla();
    void AlVerGrafica();
    void AlVerDatos();
    void AlTrayectorias();
    void AlPropGrafica();
    virtual void EditarPropiedades();

    // ICustomAnim
    TCustomListaElementosEvaluacion* GetListaVariables() const override { return FListaVariables; }
    void SetListaVariables(TCustomListaElementosEvaluacion* Value) override;
    void MostrarPropiedadesControl() override { EditarPropiedades(); }
    /// Every view's graph, and each new view's, shows the span before a run.
    void SetSpanTiempo(double Inicio, double Fin) override;
    /// Hides the tool bar and starts every view while they accept.
    bool Iniciar() override;
    void Animar() override;
    /// Shows the tool bar again.
    void Detener() override;

    // IAnimPorLotes: every view's.
    void VariablesLeidas(std::vector<int>& Indices) const override;
    void AnimarPunto(const TPuntoGuardado& Punto) override;
    void AnimarLote(const TLoteGuardado& Lote) override;

    // IMenuContextual
    uint8_t NumItemMenu() const override { return VistaActiva() ? 9 : 7; }
    std::string NomItemMenu(uint8_t Item) const override;
    void EjecutarItemMenu(uint8_t Item) override;

    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// Views beyond the tenth are read and dropped.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

protected:
    /// A new view on a new last page; the derived class owns it.
    virtual TVistaGraficadorBase* NuevaVista();
    /// A view nobody sees, to read a stored view past the tenth.
    std::unique_ptr<TVistaGraficadorBase> VistaSobrante() const;
    /// Frees a view taken out of the list.
    virtual void LiberarVista(TVistaGraficadorBase* Vista);
    virtual void TitularPagina(int /*Indice*/, const std::string& /*Titulo*/) {}
    /// The active page changed (shown by the widget).
    virtual void PaginaActivada(int /*Indice*/) {}
    /// The tool bar, and whether its graph-properties button applies (the view shows its graph).
    virtual void MostrarBarra(bool /*Visible*/, bool /*BotonPropGrafica*/) {}
    /// Frees every view; derived destructors call it while their pages still live.
    void BorrarTodas();

private:
    void Renumerar();
    void Cambio();

    bool FUtilizarBarra = false;
    bool FBarraVisible = false;
    bool FBotonPropGrafica = true;
    bool FPermitirEdicionDirecta = false;
    uint8_t FAlign = 0;
    TCustomListaElementosEvaluacion* FListaVariables = nullptr;
    std::vector<TVistaGraficadorBase*> FVistas;
    int FActiva = -1;
    std::vector<std::unique_ptr<TVistaGraficadorBase>> FVistasMemoria;
    TFabricaVista FFabrica;
    std::function<void(TVistaGraficadorBase&)> FAlCrearVista;
    std::optional<std::pair<double, double>> FSpanTiempo;
    bool FConVistaDatos = false;
    bool FEnCorrida = false;
};

/// The animator of the plain results window: one view book filling the panel.
class TAnimadorGraficador : public TAnimador {
public:
    static constexpr uint8_t kTipo = 3;
    static constexpr uint16_t kErrorSinTrayectorias = 1013;
    static constexpr const char* kTextoSinTrayectorias =
        "Antes de graficar datos debe definir trayectorias";

    /// Takes the book (a plain one when nullptr) and places it as its only control.
    explicit TAnimadorGraficador(std::unique_ptr<TGraficadorBase> Graficador = nullptr);
    ~TAnimadorGraficador() override;

    TGraficadorBase& Graficador() const { return *FGraficador; }
    TVistaGraficadorBase* CrearVistaGraficador() { return FGraficador->CrearVista(); }
    void SetDatos(TDatosProyecto* Value) override;

    /// The kind byte 3, then the animator's record.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// Kind 2 or 3, then the animator's record; any other kind reads nothing more.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

protected:
    bool CargarControles(TDatosEnMemoria& S) override;
    bool GuardarControles(TDatosEnMemoria& S) override;
    void PrepararMotor(TMotor& Sender, bool& HuboError) override;

private:
    std::unique_ptr<TGraficadorBase> FGraficador;
};
