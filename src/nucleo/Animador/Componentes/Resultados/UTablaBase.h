#pragma once

// The result table without its widget: one row per recorded point with the step number, the X
// value, the depth value in 3-D mode and one column per series record; the cells kept compactly;
// the stored record column by column.

#include "Animador/Componentes/Resultados/UCeldasTabla.h"
#include "Animador/Componentes/Resultados/UGraficaBase.h"

#include <functional>

class TTablaBase : public TControlResultado {
public:
    /// Point rows, the header row aside: as many points as a graph series keeps.
    static constexpr int32_t kMaximoFilas = TGraficaBase::kMaximoPuntos;
    static constexpr int32_t kMaximoColumnas = 100000;

    /// The name is kept by Nombrador (not owned; the table's own plain one when nullptr).
    explicit TTablaBase(IControlNombrado* Nombrador = nullptr);
    ~TTablaBase() override;

    // ICustomAnim
    /// The trajectories through the dialog hook.
    void MostrarPropiedadesControl() override;
    void MostrarPropiedadesAnimacion() override {}
    /// Empties the cells, binds the records, sizes the grid for the run and writes the header.
    bool Iniciar() override;
    /// Fills the next row, growing the grid when the run records more points than planned.
    void Animar() override;
    /// The same rows; the widget is told once.
    void AnimarLote(const TLoteGuardado& Lote) override;
    /// Drops the rows the run planned and did not record.
    void Detener() override;
    void RestaurarEstadoInicial() override {}

    // IMenuContextual
    uint8_t NumItemMenu() const override { return 1; }
    std::string NomItemMenu(uint8_t) const override { return "Propiedades"; }
    void EjecutarItemMenu(uint8_t Item) override;

    /// A view lends its graph's records: not owned, the lender frees them and outlives the
    /// table's use of them; nullptr gives the table a list of its own again.
    void PrestarPropiedadesSeries(TListaPropiedadesSerie* Value) { PrestarLista(Value); }
    bool CargarPropiedadesSeries() const { return FCargarPropiedadesSeries; }
    void SetCargarPropiedadesSeries(bool Value) { FCargarPropiedadesSeries = Value; }

    const TCeldasTabla& Celdas() const { return FCeldas; }
    /// Size and contents of the grid (a view starts with 100 rows and 5 columns).
    void Redimensionar(int Filas, int Columnas);
    void Clear();

    /// The header row plus one row per point recorded from Inicio to Fin every Paso, the last
    /// partial interval included; -1 when Paso is not positive.
    static int FilasParaGrabacion(double Inicio, double Fin, double Paso);

    /// The trajectories dialog; answers whether something changed. Unset: nothing opens.
    void SetDialogoTrayectorias(std::function<bool(TTablaBase&)> Value)
    {
        FDialogoTrayectorias = std::move(Value);
    }

protected:
    /// Stored after the 3-D flag: the row and column counts, then every cell column by column.
    /// Refuses more than 500,000 rows or 100,000 columns, and a grid whose cells the remaining
    /// bytes cannot hold, before resizing anything.
    bool GuardarDespuesDeSeries(TDatosEnMemoria& S) override;
    bool LeerDespuesDeSeries(TDatosEnMemoria& S) override;
    bool ConservarSeriesLeidas() const override { return FCargarPropiedadesSeries; }

    /// The cells to write; whoever writes tells the widget (CeldasReorganizadas, FilasEscritas).
    TCeldasTabla& CeldasModificables() { return FCeldas; }
    /// The grid changed shape (rows or columns) or was emptied: the widget resets.
    virtual void CeldasReorganizadas() {}
    /// Rows from Desde to Hasta were filled.
    virtual void FilasEscritas(int /*Desde*/, int /*Hasta*/) {}

private:
    /// Fills the next row from the point read now; its number, or -1 when the grid is full.
    /// Crece is set when the grid grew for it.
    int EscribirFila(bool& Crece);

    bool FCargarPropiedadesSeries = true;
    TCeldasTabla FCeldas;
    std::function<bool(TTablaBase&)> FDialogoTrayectorias;
};
