#pragma once

// What a result graph and a result table share: a name and place, the series records, the X and
// depth variables with the 3-D flag, the state byte, the evaluation list they read, and the
// stored record around their own part: name, place, [before], the records, state, axis
// variables, 3-D flag, [after], 64 reserved bytes.

#include "Animador/Componentes/Resultados/UPropiedadesSerie.h"
#include "Animador/UCustomAnim.h"

#include <cstdint>
#include <memory>
#include <string>

class TCustomListaElementosEvaluacion;
class TDatosEnMemoria;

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

class TControlResultado : public TObjeto,
                          public ICustomAnim,
                          public IAnimPorLotes,
                          public IMenuContextual,
                          public IElementoAlmacenable {
public:
    static constexpr int32_t kMaximoSeries = 100000;

    /// The name is kept by Nombrador (not owned; the control's own plain one when nullptr).
    /// Starts with a list of records of its own.
    explicit TControlResultado(IControlNombrado* Nombrador);
    ~TControlResultado() override;
    TControlResultado(const TControlResultado&) = delete;
    TControlResultado& operator=(const TControlResultado&) = delete;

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

    // IAnimPorLotes: the series' variables and the axes'.
    void VariablesLeidas(std::vector<int>& Indices) const override;
    void AnimarPunto(const TPuntoGuardado& Punto) override;

    /// The control's record (see the top of this file); false when a record cannot be written.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) final;
    /// The same record. Refuses more than 100,000 series records and counts that the remaining
    /// bytes cannot hold; the name's result is the load's when the rest reads.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) final;

    TCustomAnim& ImplICustomAnim() { return FImplICustomAnim; }
    TListaPropiedadesSerie& PropiedadesSeries() const { return *FPropiedadesSeries; }
    const std::string& EjeX() const { return FEjeX; }
    void SetEjeX(const std::string& Value) { FEjeX = Value; }
    const std::string& EjeZ() const { return FEjeZ; }
    void SetEjeZ(const std::string& Value) { FEjeZ = Value; }
    bool Vista3D() const { return FV3D; }
    void SetVista3D(bool Value) { FV3D = Value; }
    int ContadorIteraciones() const { return FContadorIteraciones; }
    /// Message 5 (2, 0): the project has changed.
    void NotificarCambio() { FImplICustomAnim.Cambiar(); }
    /// The place block stored with the control.
    virtual TDimensionesControl Lugar() const { return FLugar; }
    virtual void SetLugar(const TDimensionesControl& Value) { FLugar = Value; }

protected:
    /// What the control writes between its place and the records, and between the 3-D flag and
    /// the reserved bytes; false when it cannot be written.
    virtual bool GuardarAntesDeSeries(TDatosEnMemoria&) { return true; }
    virtual bool GuardarDespuesDeSeries(TDatosEnMemoria& S) = 0;
    /// The same parts read back; false stops the load there.
    virtual bool LeerAntesDeSeries(TDatosEnMemoria&) { return true; }
    virtual bool LeerDespuesDeSeries(TDatosEnMemoria& S) = 0;
    /// Whether the records read are kept (a table inside a view reads its graph's).
    virtual bool ConservarSeriesLeidas() const { return true; }
    /// An empty record of the kind the control stores, and the fewest bytes one takes.
    virtual std::unique_ptr<TPropiedadesSerie> NuevaSerie() const;
    virtual int64_t BytesMinimosSerie() const { return TPropiedadesSerie::kBytesFijos; }

    /// Takes the list as the control's own.
    void PonerListaPropia(std::unique_ptr<TListaPropiedadesSerie> Lista);
    /// Borrows the list (nullptr: a fresh list of its own).
    void PrestarLista(TListaPropiedadesSerie* Lista);

    /// Every record bound to its variable in the list, and the indices of the X and depth
    /// variables ("T", or a name the list lacks, is the time). Needs the list.
    void EnlazarSeriesYEjes();
    int IndEjeX() const { return FIndEjeX; }
    int IndEjeZ() const { return FIndEjeZ; }
    /// Value of element Indice at Posicion; false when it cannot be read there. While a kept
    /// point is shown, its value.
    bool LeerValor(int Indice, int32_t Posicion, double& Valor) const;
    /// The elements of the list and the time of the point shown (the kept point's while one is).
    int CuentaVariables() const;
    double TiempoVariables() const;
    /// 0 when a run starts; the number of recorded points since.
    int& Contador() { return FContadorIteraciones; }
    /// Runs Funcion with the kept point Punto shown (LeerValor and the rest read it).
    template <class F> void MostrandoPunto(const TPuntoGuardado& Punto, F&& Funcion)
    {
        ConPuntoGuardado(FPunto, Punto, Funcion);
    }

private:
    TNombreControl FNombrePropio;
    TCustomAnim FImplICustomAnim;
    TEstadoComponente FEstado = ecDiseno;
    std::string FEjeX;
    std::string FEjeZ;
    bool FV3D = false;
    int FIndEjeX = -1;
    int FIndEjeZ = -1;
    int FContadorIteraciones = 0;
    std::unique_ptr<TListaPropiedadesSerie> FListaPropia;
    TListaPropiedadesSerie* FPropiedadesSeries;
    TCustomListaElementosEvaluacion* FListaVariables = nullptr;
    TDimensionesControl FLugar;
    const TPuntoGuardado* FPunto = nullptr;
};
