#pragma once
// Graphic elements for the tests of the shared drawing routines and links: a model element of
// any kind with graphic state and, when asked, an outline of its own.

#include "Comunes/UElementosDinamicos.h"
#include "Editor/UPropiedadesGraficas.h"

#include <functional>
#include <optional>
#include <utility>

template <class TModelo>
class TGraficoPrueba : public TModelo, public IPropiedadesGraficas {
public:
    template <class... A>
    TGraficoPrueba(TTipoElemento Tipo, TRectangulo Rct, A&&... Args)
        : TModelo(std::forward<A>(Args)...), FGraficas(Rct.Left, Rct.Top, Tipo)
    {
        // Tests place icons anywhere, also at a size other than the kind's.
        FGraficas.GetVariablesGraficas().Rct = Rct;
    }

    std::function<std::optional<TRegion>(const TRectangulo&)> Region;
    int Pintados = 0;

    TVariablesGraficas& GetVariablesGraficas() override { return FGraficas.GetVariablesGraficas(); }
    const TVariablesGraficas& VariablesGraficas() const override
    {
        return FGraficas.GetVariablesGraficas();
    }
    uint64_t SelloGrafico() const override { return FGraficas.Sello(); }
    TPropiedadesGraficas& Graficas() override { return FGraficas; }
    const TPropiedadesGraficas& Graficas() const override { return FGraficas; }
    void SetRctNameMedido(const TRectangulo& R) override { FGraficas.SetRctNameMedido(R); }
    void SetVariablesGraficas(const TVariablesGraficas& V) override
    {
        FGraficas.SetVariablesGraficas(V);
    }
    std::optional<TRegion> ObtenerRegion() const override
    {
        return Region ? Region(FGraficas.GetVariablesGraficas().Rct) : std::nullopt;
    }
    void EstablecerColorFondo(TColor) override {}
    void Pintar(TLienzo&, float, bool, bool) override { ++Pintados; }
    bool FuePintado() const override { return FGraficas.FuePintado(); }

private:
    TPropiedadesGraficas FGraficas;
};

using TParametroPrueba = TGraficoPrueba<TParametroDinamico>;
using TNivelPrueba = TGraficoPrueba<TNivelDinamico>;

/// An element drawn as an ellipse inside its rectangle, as the auxiliary is.
inline std::optional<TRegion> RegionElipse(const TRectangulo& Rct)
{
    return TRegion::Elipse(
        {Rct.Left + 1, Rct.Top + 1, Rct.Left + Rct.Right - 1, Rct.Top + Rct.Bottom - 1});
}

/// A flow valve with the pipe's ends and sides the label routines ask about.
class TFlujoPrueba : public TGraficoPrueba<TParametroDinamico>, public IFlujoGrafico {
public:
    TFlujoPrueba(TRectangulo Rct, bool Horizontal, bool AEspejo)
        : TGraficoPrueba(TTipoElemento::Flujo, Rct, "Flujo"), FHor(Horizontal), FEspejo(AEspejo)
    {
    }
    TPunto Origen, Destino;
    bool FlujoHor() const override { return FHor; }
    bool Espejo() const override { return FEspejo; }
    TPunto ExtremoOrigenCanal() const override { return Origen; }
    TPunto ExtremoDestinoCanal() const override { return Destino; }

private:
    bool FHor, FEspejo;
};
