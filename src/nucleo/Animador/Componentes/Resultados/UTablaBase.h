#pragma once

// The result table without its widget: one row per recorded point with the step number, the X
// value, the depth value in 3-D mode and one column per series record; the cells kept compactly;
// the stored record column by column.

#include "Animador/Componentes/Resultados/UCeldasTabla.h"
#include "Animador/Componentes/Resultados/UGraficaBase.h"

#include <functional>

class TTablaBase : public TObjeto,
                   public ICustomAnim,
                   public IMenuContextual,
                   public IElementoAlmacenable {
public:
    static constexpr int32_t kMaximoFilas = 500000;
    static constexpr int32_t kMaximoColumnas = 100000;

    /// The name is kept by Nombrador (not owned; the table's own plain one when nullptr).
    explicit TTablaBase(IControlNombrado* Nombrador = nullptr);
    ~TTablaBase() override;
    TTablaBase(const TTablaBase&) = delete;
    TTablaBase& operator=(const TTablaBase&) = delete;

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
    /// The trajectories through the dialog hook.
    void MostrarPropiedadesControl() override;
    void MostrarPropiedadesAnimacion() override {}
    /// Empties the cells, binds the records, sizes the grid for the run and writes the header.
    bool Iniciar() override;
    /// Fills the next row, growing the grid when the run records more points than planned.
    void Animar() override;
    /// Drops the rows the run planned and did not record.
    void Detener() override;
    void RestaurarEstadoInicial() override {}

    // IMenuContextual
    uint8_t NumItemMenu() const override { return 1; }
    std::string NomItemMenu(uint8_t) const override { return "Propiedades"; }
    void EjecutarItemMenu(uint8_t Item) override;

    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// Refuses more than 100,000 records, 500,000 rows or 100,000 columns, and a grid whose
    /// cells the remaining bytes cannot hold, before resizing anything.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

    TCustomAnim& ImplICustomAnim() { return FImplICustomAnim; }
    /// The records; the table's own list unless a view lends its graph's.
    TListaPropiedadesSerie& PropiedadesSeries() const { return *FPropiedadesSeries; }
    /// Not owned: the lender frees it and outlives the table's use of it.
    void PrestarPropiedadesSeries(TListaPropiedadesSerie* Value);
    bool CargarPropiedadesSeries() const { return FCargarPropiedadesSeries; }
    void SetCargarPropiedadesSeries(bool Value) { FCargarPropiedadesSeries = Value; }
    const std::string& EjeX() const { return FEjeX; }
    void SetEjeX(const std::string& Value) { FEjeX = Value; }
    const std::string& EjeZ() const { return FEjeZ; }
    void SetEjeZ(const std::string& Value) { FEjeZ = Value; }
    bool Vista3D() const { return FV3D; }
    void SetVista3D(bool Value) { FV3D = Value; }
    int ContadorIteraciones() const { return FContadorIteraciones; }
    void NotificarCambio() { FImplICustomAnim.Cambiar(); }
    virtual TDimensionesControl Lugar() const { return FLugar; }
    virtual void SetLugar(const TDimensionesControl& Value) { FLugar = Value; }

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
    /// The grid changed shape (rows or columns) or was emptied: the widget resets.
    virtual void CeldasReorganizadas() {}
    /// Rows from Desde to Hasta were filled.
    virtual void FilasEscritas(int /*Desde*/, int /*Hasta*/) {}

private:
    bool Leer(TDatosEnMemoria& S, bool& Resultado);
    bool LeerValor(int Indice, int32_t Posicion, double& Valor) const;

    TNombreControl FNombrePropio;
    TCustomAnim FImplICustomAnim;
    bool FV3D = false;
    std::string FEjeX;
    std::string FEjeZ;
    TEstadoComponente FEstado = ecDiseno;
    int FIndEjeX = -1;
    int FIndEjeZ = -1;
    std::unique_ptr<TListaPropiedadesSerie> FListaPropia;
    TListaPropiedadesSerie* FPropiedadesSeries;
    TCustomListaElementosEvaluacion* FListaVariables = nullptr;
    bool FCargarPropiedadesSeries = true;
    int FContadorIteraciones = 0;
    TDimensionesControl FLugar;
    TCeldasTabla FCeldas;
    std::function<bool(TTablaBase&)> FDialogoTrayectorias;
};
