#pragma once

// What the controls of a designed animator hold alike without their widgets: the helper that
// keeps their state, message receiver and name, their place on the panel, the two-entry
// context menu that opens their dialogs, and the opening of their stored record (place, then
// name), which a load reads aside and applies only once the rest of the record is whole.

#include "Animador/Componentes/Resultados/UControlResultado.h"
#include "Animador/UCustomAnim.h"
#include "Comunes/UElementoAlmacenar.h"

#include <cstdint>
#include <string>

class TDatosEnMemoria;

class TControlAnimBase : public TObjeto,
                         public ICustomAnim,
                         public IMenuContextual,
                         public IElementoAlmacenable {
public:
    /// The name is kept by Nombrador (borrowed; the control's own plain one when nullptr).
    TControlAnimBase(IControlNombrado* Nombrador, const TDimensionesControl& Lugar);
    ~TControlAnimBase() override;

    // ICustomAnim: state, name and messages through the helper; no dialogs, nothing to restore.
    TEstadoComponente Estado() const override { return FImplICustomAnim.Estado(); }
    void SetEstado(TEstadoComponente Value) override { FImplICustomAnim.SetEstado(Value); }
    std::string Nombre() const override { return FImplICustomAnim.Nombre(); }
    void SetNombre(const std::string& Value) override { FImplICustomAnim.SetNombre(Value); }
    const TEventoMensaje& OnMensaje() const override { return FImplICustomAnim.OnMensaje(); }
    void SetOnMensaje(TEventoMensaje Value) override { FImplICustomAnim.SetOnMensaje(Value); }
    void MostrarPropiedadesControl() override {}
    void MostrarPropiedadesAnimacion() override {}
    void RestaurarEstadoInicial() override {}

    // IMenuContextual: "Prop. Control", "Prop. Animación".
    uint8_t NumItemMenu() const override { return 2; }
    std::string NomItemMenu(uint8_t Item) const override
    {
        return NomItemMenuPropiedades(Item);
    }
    void EjecutarItemMenu(uint8_t Item) override { EjecutarItemMenuPropiedades(*this, Item); }

    TCustomAnim& ImplICustomAnim() { return FImplICustomAnim; }
    /// The place block stored with the control; a widget answers with its own geometry.
    virtual TDimensionesControl Lugar() const { return FLugar; }
    virtual void SetLugar(const TDimensionesControl& Value) { FLugar = Value; }

protected:
    /// Where a record's opening stood, kept while the rest of the record is read.
    struct TCabeceraLeida {
        TDimensionesControl Lugar;
        int64_t InicioNombre = 0;
    };

    /// The name kept by the widget, set at its construction.
    void UsarNombrador(IControlNombrado& Nombrador) { FImplICustomAnim.SetControl(&Nombrador); }
    /// The place kept here, for a control that moves itself without a widget's geometry.
    void AnotarLugar(const TDimensionesControl& Value) { FLugar = Value; }

    /// Writes place and name; the name's result.
    bool GuardarCabecera(TDatosEnMemoria& S) const;
    /// Reads place and name aside, applying nothing; false when they are not there whole.
    bool LeerCabecera(TDatosEnMemoria& S, TCabeceraLeida& Cabecera) const;
    /// Applies the place, then the name, read by LeerCabecera; S stays where it was. The name's
    /// result.
    bool AplicarCabecera(TDatosEnMemoria& S, const TCabeceraLeida& Cabecera);

private:
    TNombreControl FNombrePropio;
    TCustomAnim FImplICustomAnim;
    TDimensionesControl FLugar;
};
