#pragma once

#include "Comunes/UElementoAlmacenar.h"
#include "Editor/ULinea.h"
#include "Editor/UPropiedadesGraficas.h"

class TElemento;
class TLienzo;

/// A straight arrow of the sector map from the outline of one sector to the outline of
/// another, drawn unscaled on the map's canvas; rebuilt, never stored.
class TLineaSect : public TElementoAlmacen, public IObjetoPintable {
public:
    TLineaSect(TElemento* Org, TElemento* Dest) : FSectOrigen(Org), FSectDestino(Dest) {}

    /// The arrow head: [0] and [2] the base corners, [1] the base centre (map pixels).
    TTresPnt PFlDest{};

    TElemento* SectOrigen() const { return FSectOrigen; }
    TElemento* SectDestino() const { return FSectDestino; }
    TPunto PtOrigen() const { return FPtOrigen; }
    TPunto PtDestino() const { return FPtDestino; }
    void SetSectOrigen(TElemento* Valor) { FSectOrigen = Valor; }
    void SetSectDestino(TElemento* Valor) { FSectDestino = Valor; }
    void SetPtOrigen(TPunto Valor) { FPtOrigen = Valor; }
    void SetPtDestino(TPunto Valor) { FPtDestino = Valor; }

    /// Where the ray from the sector's centre through (xf, yf) leaves its outline (its region,
    /// or its rectangle for a sector without one); with Pt, an arrow head whose tip is there and
    /// whose base lies 8 pixels outside. The origin corner itself is moved a pixel right.
    static TPunto CalcPtInBorde(TElemento& El, int32_t xf, int32_t yf, TTresPnt* Pt = nullptr);

    /// Sector arrows are never stored: both answer false and touch nothing.
    [[nodiscard]] bool Cargar(TDatosEnMemoria&) override { return false; }
    [[nodiscard]] bool Guardar(TDatosEnMemoria&) override { return false; }

    void EstablecerColorFondo(TColor) override {}
    /// Shaft and outlined head in black; a stroke whose end lies outside the clip rectangle is
    /// skipped and the pen stays where it was. Zoom and both flags are not used.
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    bool FuePintado() const override { return true; }

private:
    TElemento* FSectOrigen;
    TElemento* FSectDestino;
    TPunto FPtDestino;
    TPunto FPtOrigen;
};
