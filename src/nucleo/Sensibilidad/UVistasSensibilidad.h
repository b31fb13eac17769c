#pragma once

// The views of a sensitivity analysis, scenario or parameter alike: a graph with one curve per
// run, a table with one column and one row counter per run, and the statistics grid of that
// table, shown one at a time. The graph and the table are the result graph and table (widgets
// or not) with the sensitivity behaviour added on top, so that what draws them is the same.
// Points come from the runs' threads as values (TPuntoCorrida) and are applied here on the main
// thread.

#include "Animador/Componentes/Resultados/UGraficadorBase.h"
#include "Comunes/UDatosMemoria.h"
#include "Sensibilidad/Parametros/UDatosDeParametros.h"
#include "Sensibilidad/USeriesSensibilidad.h"
#include "Sensibilidad/UTablaDatos.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDatosProyecto;
class TEscenario;

/// The runs one view of a kind can show at once (the table's row counters).
int CorridasMaximas(TClaseSensibilidad Clase);

/// What a view asks of its graph beyond the result graph.
class IGraficaSensibilidad {
public:
    virtual ~IGraficaSensibilidad() = default;
    /// How the runs read their points, from the records and axes bound by the last start.
    virtual TLecturaCorridas Lectura() const = 0;
    virtual void AgregarPuntoCorrida(const TPuntoCorrida& Punto) = 0;
    /// What the graph's own trajectories command does (the view's dialog).
    virtual void SetEditarTrayectorias(std::function<void()> Value) = 0;
};

/// What a view asks of its table beyond the result table.
class ITablaSensibilidad {
public:
    virtual ~ITablaSensibilidad() = default;
    /// The graph's records, borrowed: the columns follow them.
    virtual void PrestarSeries(TListaPropiedadesSerie* Series) = 0;
    /// Writes the run's next row; true when that row is the table's last.
    virtual bool EscribirPuntoCorrida(const TPuntoCorrida& Punto) = 0;
    /// The rows written since the last call are shown.
    virtual void TerminarLote() = 0;
    /// The statistics of the run columns (scenario tables need every row, parameter tables read
    /// each column to its first empty cell); false when a cell is not a number yet.
    virtual bool DatosAnalisis(TEstadisticas& Resultado) const = 0;
    /// The titles of the run columns, in order.
    virtual std::vector<std::string> TitulosDatos() const = 0;
    virtual const std::vector<int>& ListaContadores() const = 0;
    virtual void SetEditarTrayectorias(std::function<void()> Value) = 0;
};

/// A result graph (TBase: TGraficaBase or its widget) whose series are the 92-byte run records,
/// one curve per run.
template <class TBase> class TGraficaSensibilidadDe : public TBase, public IGraficaSensibilidad {
public:
    template <class... TArgs>
    explicit TGraficaSensibilidadDe(TArgs&&... Args) : TBase(std::forward<TArgs>(Args)...)
    {
    }

    /// Empties the chart, binds the records and the axes to the list and makes one curve per
    /// expanded record; true, as the runs need no curve to run.
    bool Iniciar() override
    {
        if (this->Vista3D()) {
            TPropiedadesGrafica p = this->Propiedades();
            p.PermitirRotar = true;
            this->SetPropiedades(p);
        }
        this->Contador() = 0;
        this->BorrarSeries();
        if (this->GetListaVariables())
            this->EnlazarSeriesYEjes();
        FExpandidas = ExpandirSeries(this->PropiedadesSeries(), this->GetListaVariables());
        for (int i = 0; i < SeriesDibujadas().Count(); ++i)
            this->CrearSerie(i);
        return true;
    }
    void MostrarPropiedadesControl() override
    {
        if (FEditar)
            FEditar();
    }

    TLecturaCorridas Lectura() const override
    {
        TLecturaCorridas l;
        const TListaPropiedadesSerie& series =
            FExpandidas ? *FExpandidas : this->PropiedadesSeries();
        for (int i = 0; i < series.Count(); ++i)
            l.Series.push_back({series.Get(i)->Indice(), series.Get(i)->Casilla() - 1});
        l.IndEjeX = this->IndEjeX();
        l.IndEjeZ = this->IndEjeZ();
        l.V3D = this->Vista3D();
        return l;
    }
    void AgregarPuntoCorrida(const TPuntoCorrida& P) override
    {
        if (!P.HayY || P.ID < 0 || P.ID >= this->NumSeriesChart() ||
            P.ID >= SeriesDibujadas().Count())
            return;
        this->AgregarPuntoChart(P.ID, TPuntoGrafica{P.X, P.Y, P.Z});
    }
    void SetEditarTrayectorias(std::function<void()> Value) override { FEditar = std::move(Value); }

protected:
    TListaPropiedadesSerie& SeriesDibujadas() override
    {
        return FExpandidas ? *FExpandidas : this->PropiedadesSeries();
    }
    std::unique_ptr<TPropiedadesSerie> NuevaSerie() const override
    {
        return std::make_unique<TPropiedadesSerieEscenarios>();
    }
    int64_t BytesMinimosSerie() const override { return TPropiedadesSerieEscenarios::kBytes; }
    bool PuntosSinSerieAdmitidos() const override { return false; }
    bool LeerDespuesDeSeries(TDatosEnMemoria& S) override
    {
        FExpandidas = ExpandirSeries(this->PropiedadesSeries(), this->GetListaVariables());
        return TBase::LeerDespuesDeSeries(S);
    }

private:
    std::unique_ptr<TListaPropiedadesSerie> FExpandidas;
    std::function<void()> FEditar;
};

/// A result table (TBase: TTablaBase or its widget) with one column and one row counter per
/// run. It stores no series records of its own (its graph's are stored with the graph).
template <class TBase> class TTablaSensibilidadDe : public TBase, public ITablaSensibilidad {
public:
    template <class... TArgs>
    explicit TTablaSensibilidadDe(TClaseSensibilidad Clase, TArgs&&... Args)
        : TBase(std::forward<TArgs>(Args)...), FClase(Clase),
          FContadores(static_cast<size_t>(CorridasMaximas(Clase)), 0)
    {
    }

    /// Empties the cells and the counters, sizes the grid for the recording settings of the
    /// list and writes the header.
    bool Iniciar() override
    {
        TCeldasTabla& celdas = this->CeldasModificables();
        celdas.Vaciar();
        std::fill(FContadores.begin(), FContadores.end(), 0);
        this->Contador() = 0;
        FExpandidas.reset();
        if (FSeries)
            FExpandidas = ExpandirSeries(*FSeries, this->GetListaVariables());
        const TListaPropiedadesSerie* series = FExpandidas ? FExpandidas.get() : FSeries;
        const int cuantas = series ? series->Count() : 0;
        int filas = celdas.Filas();
        if (const TCustomListaElementosEvaluacion* lista = this->GetListaVariables()) {
            const TVariablesSimulacion& v = lista->VariablesSimulacion;
            const int planeadas = TTablaBase::FilasParaGrabacion(v.PosicionInicialGrabacion,
                                                                 v.PosicionFinal, v.PasoGrabacion);
            if (planeadas > 0)
                filas = planeadas;
        }
        celdas.Redimensionar(std::max(filas, 1), cuantas + Primera());
        int c = 0;
        celdas.PonerTexto(c++, 0, "Iterac.");
        celdas.PonerTexto(c++, 0, "X:" + this->EjeX());
        if (this->Vista3D())
            celdas.PonerTexto(c++, 0, "Z:" + this->EjeZ());
        for (int i = 0; i < cuantas; ++i)
            celdas.PonerTexto(c++, 0, series->Get(i)->Titulo());
        FCrecio = false;
        FDesde = FHasta = -1;
        this->CeldasReorganizadas();
        return true;
    }
    /// A run that recorded fewer points than planned leaves no empty rows below the longest.
    void Detener() override
    {
        const int mayor = *std::max_element(FContadores.begin(), FContadores.end());
        if (mayor > 0 && mayor + 1 < this->Celdas().Filas())
            this->Redimensionar(mayor + 1, this->Celdas().Columnas());
    }
    void MostrarPropiedadesControl() override
    {
        if (FEditar)
            FEditar();
    }

    void PrestarSeries(TListaPropiedadesSerie* Series) override { FSeries = Series; }
    bool EscribirPuntoCorrida(const TPuntoCorrida& P) override
    {
        if (P.ID < 0 || static_cast<size_t>(P.ID) >= FContadores.size())
            return false;
        TCeldasTabla& celdas = this->CeldasModificables();
        const int r = ++FContadores[static_cast<size_t>(P.ID)];
        if (r >= celdas.Filas()) {
            // More points than the recording settings foretold: the grid grows.
            if (r >= TTablaBase::kMaximoFilas)
                return false;
            celdas.Redimensionar(r + 1, celdas.Columnas());
            FCrecio = true;
        }
        const int columna = P.ID + Primera();
        if (columna < celdas.Columnas()) {
            if (!P.ConSerie)
                celdas.PonerNumero(columna, r, P.Tiempo);
            else if (P.HayY)
                celdas.PonerNumero(columna, r, P.Y);
        }
        // The shared columns belong to the first run.
        if (P.ID == 0) {
            if (this->Vista3D())
                celdas.PonerNumero(2, r, P.ZTabla);
            celdas.PonerNumero(1, r, P.XTabla);
            celdas.PonerNumero(0, r, P.Iteracion);
        }
        FDesde = FDesde < 0 ? r : std::min(FDesde, r);
        FHasta = std::max(FHasta, r);
        return r == celdas.Filas() - 1;
    }
    void TerminarLote() override
    {
        if (FCrecio)
            this->CeldasReorganizadas();
        else if (FDesde > 0)
            this->FilasEscritas(FDesde, FHasta);
        FCrecio = false;
        FDesde = FHasta = -1;
    }
    bool DatosAnalisis(TEstadisticas& Resultado) const override
    {
        return FClase == TClaseSensibilidad::Escenarios
                   ? AnalizarColumnasCompletas(this->Celdas(), Resultado)
                   : AnalizarColumnasHastaVacia(this->Celdas(), Resultado);
    }
    std::vector<std::string> TitulosDatos() const override
    {
        std::vector<std::string> titulos;
        for (int c = 2; c < this->Celdas().Columnas(); ++c)
            titulos.push_back(this->Celdas().Texto(c, 0));
        return titulos;
    }
    const std::vector<int>& ListaContadores() const override { return FContadores; }
    void SetEditarTrayectorias(std::function<void()> Value) override { FEditar = std::move(Value); }

protected:
    bool ConservarSeriesLeidas() const override { return false; }

private:
    int Primera() const { return this->Vista3D() ? 3 : 2; }

    TClaseSensibilidad FClase;
    std::vector<int> FContadores;
    TListaPropiedadesSerie* FSeries = nullptr;
    std::unique_ptr<TListaPropiedadesSerie> FExpandidas;
    std::function<void()> FEditar;
    bool FCrecio = false;
    int FDesde = -1, FHasta = -1;
};

/// A sensitivity view: graph, table and statistics grid, one shown at a time, and what its
/// trajectories dialog chose (the scenarios or the parameter settings).
class TVistaSensibilidad : public TVistaGraficadorBase {
public:
    /// The parts are borrowed from the derived class, which frees them after this part.
    TVistaSensibilidad(TClaseSensibilidad Clase, TGraficaBase& Grafica,
                       IGraficaSensibilidad& GraficaS, TTablaBase& Tabla,
                       ITablaSensibilidad& TablaS, TTablaDatosBase& TablaDatos);
    ~TVistaSensibilidad() override;

    TClaseSensibilidad Clase() const { return FClase; }
    TTablaDatosBase& TablaDatos() const { return FTablaDatos; }
    ITablaSensibilidad& TablaSensibilidad() const { return FTablaS; }
    TDatosProyecto* Datos() const { return FDatos; }
    /// nullptr is ignored.
    void SetDatos(TDatosProyecto* Value);

    /// The scenarios of the runs, in run order (borrowed from the project; a start checks that
    /// the project still holds each).
    const std::vector<TEscenario*>& EscenariosSeleccionados() const { return FEscenarios; }
    /// The settings of the runs; empty until the dialog is accepted (never stored).
    const TDatosDeParametros& DatosDeParametros() const { return FDatosDeParametros; }

    /// What the dialog accepted: the records (one per run), the axes, and the scenarios or
    /// the settings.
    void TomarTrayectorias(std::unique_ptr<TListaPropiedadesSerie> Series, const std::string& EjeX,
                           const std::string& EjeZ, bool V3D);
    void SetEscenariosSeleccionados(std::vector<TEscenario*> Value);
    void SetDatosDeParametros(const TDatosDeParametros& Value) { FDatosDeParametros = Value; }

    /// The trajectories dialog; it answers whether it was accepted. Unset: nothing opens.
    using TDialogo = std::function<bool(TVistaSensibilidad&)>;
    void SetDialogoTrayectorias(TDialogo Value) { FDialogo = std::move(Value); }

    /// The runs need no curve to run.
    bool PuedeIniciar() const override { return true; }
    /// The graph, the table and the grid start empty; the reading of the runs is fixed.
    bool Iniciar() override;
    /// Rows the runs did not reach are dropped and the statistics computed once more.
    void Detener() override;
    void EditarPropiedades() override;
    /// The reading fixed by the last start.
    std::shared_ptr<const TLecturaCorridas> Lectura() const { return FLectura; }
    /// The points, in the order the runs recorded them; the statistics when a run wrote the
    /// table's last row.
    void AplicarPuntos(const std::vector<TPuntoCorrida>& Puntos);
    /// Fills the grid from the table; false (the grid as it was) while a cell is not a number.
    bool Analizar();

    /// Mode, the graph's block, the table's block, the grid's block; false at the first that
    /// fails.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

private:
    TClaseSensibilidad FClase;
    IGraficaSensibilidad& FGraficaS;
    ITablaSensibilidad& FTablaS;
    TTablaDatosBase& FTablaDatos;
    TDatosProyecto* FDatos = nullptr;
    std::vector<TEscenario*> FEscenarios;
    TDatosDeParametros FDatosDeParametros;
    TDialogo FDialogo;
    std::shared_ptr<const TLecturaCorridas> FLectura;
};

/// A sensitivity view whose parts draw nothing.
class TVistaSensibilidadMemoria : public TVistaSensibilidad {
public:
    explicit TVistaSensibilidadMemoria(TClaseSensibilidad Clase);
    ~TVistaSensibilidadMemoria() override;

    TGraficaSensibilidadDe<TGraficaBase>& GraficaS() const { return FPartes->Grafica; }

private:
    struct TPartes {
        explicit TPartes(TClaseSensibilidad Clase) : Tabla(Clase) {}
        TGraficaSensibilidadDe<TGraficaBase> Grafica;
        TTablaSensibilidadDe<TTablaBase> Tabla;
        TTablaDatosBase TablaDatos;
    };
    TVistaSensibilidadMemoria(TClaseSensibilidad Clase, std::unique_ptr<TPartes> Partes);
    std::unique_ptr<TPartes> FPartes;
};

/// The view book of a sensitivity window: views of its kind, the statistics button.
void HacerLibroSensibilidad(TGraficadorBase& Libro, TClaseSensibilidad Clase);
