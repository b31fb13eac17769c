#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Editor/ULienzo.h"

#include <cstdint>
#include <optional>
#include <vector>

/// What the element format dialog hands its opener: which of the four settings to apply and
/// their values.
struct TFormatoElegido {
    bool CambioTamano = false;
    bool CambioColor = false;
    bool CambioUbicacionNombre = false;
    bool CambioDireccionNombre = false;
    uint8_t Tamano = 100;
    TColor Color = 0;
    TLocacion UbicacionNombre = TLocacion::ln_Ninguna;
    TOrientacion DireccionNombre = TOrientacion::on_Ninguna;
};

/// The state of the element format dialog, without widgets: which size, place and direction
/// buttons are checked and enabled, the colour, and which settings the user changed. Choosing a
/// button here is clicking it in the dialog.
class TReglasFormato {
public:
    static constexpr uint8_t kTamanos[4] = {75, 100, 150, 200};

    /// Shows the format the elements have in common (not owned; nullptr entries and elements
    /// without a graphic state make every value uncommon). Each common value is chosen as if
    /// clicked, its change flag then set.
    void SetElementos(const std::vector<TElemento*>& Elementos);

    /// Valor is one of kTamanos.
    void ElegirTamano(uint8_t Valor);
    void ElegirUbicacion(TLocacion Valor);
    void ElegirOrientacion(TOrientacion Valor);
    void ElegirColor(TColor Valor);

    /// The size button checked, nothing when none is.
    std::optional<uint8_t> TamanoMarcado() const { return FTamano; }
    TLocacion Ubicacion() const { return FUbicacion; }
    TOrientacion Orientacion() const { return FOrientacion; }
    TColor Color() const { return FColor; }
    /// Above, below and centre are offered only for horizontal names.
    bool ArribaAbajoCentroHabilitados() const { return FArribaAbajoCentro; }
    /// A vertical name is offered unless the name is centred.
    bool VerticalHabilitado() const { return FVertical; }
    const std::vector<TElemento*>& Elementos() const { return FElementos; }

    /// The four flags and values; the size is 100 when no size button is checked.
    TFormatoElegido Formato() const;

    /// The size button for a stored size: up to 75, 75; up to 100, 100; up to 150, 150; 200.
    static uint8_t TamanoDeBoton(uint8_t Tamano);

private:
    std::vector<TElemento*> FElementos;
    std::optional<uint8_t> FTamano;
    TLocacion FUbicacion = TLocacion::ln_Ninguna;
    TOrientacion FOrientacion = TOrientacion::on_Ninguna;
    TColor FColor = 0;
    bool FArribaAbajoCentro = true;
    bool FVertical = true;
    bool FCambioTamano = false;
    bool FCambioColor = false;
    bool FCambioUbicacion = false;
    bool FCambioOrientacion = false;
};
