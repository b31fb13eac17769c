#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Editor/ULienzo.h"
#include "Editor/UPropiedadesGraficas.h"

#include <optional>
#include <string>

/// A model element of the stock-and-flow diagram with its graphic state: the model class of its
/// kind plus FGraficas and the colour erasing paints with.
template <class TModelo>
class TElementoGrafico : public TModelo, public IPropiedadesGraficas {
public:
    template <class... A>
    TElementoGrafico(int32_t X, int32_t Y, TTipoElemento Tipo, A&&... Argumentos)
        : TModelo(std::forward<A>(Argumentos)...), FGraficas(X, Y, Tipo)
    {
    }

    TPropiedadesGraficas& Graficas() { return FGraficas; }
    const TPropiedadesGraficas& Graficas() const { return FGraficas; }
    TColor ColorFondo = clWindow;

    TVariablesGraficas& GetVariablesGraficas() override { return FGraficas.GetVariablesGraficas(); }
    const TVariablesGraficas& VariablesGraficas() const { return FGraficas.GetVariablesGraficas(); }
    void SetVariablesGraficas(const TVariablesGraficas& Valor) override
    {
        FGraficas.SetVariablesGraficas(Valor);
    }
    void EstablecerColorFondo(TColor Color) override { ColorFondo = Color; }
    bool FuePintado() const override { return FGraficas.FuePintado(); }
    std::optional<TRegion> ObtenerRegion() const override { return std::nullopt; }

    /// The model record, then the graphic block when the stream carries project data (always
    /// for the kinds that say so). A damaged model record is a failure: its graphic block is
    /// then not looked for.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override
    {
        if (!TModelo::Cargar(S))
            return false;
        if (!BloqueGraficoSiempre() && !LlevaDatosProyecto(S))
            return true;
        return CargarPropiedadesGraficas(FGraficas.GetVariablesGraficas(), S);
    }
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override
    {
        const bool resultado = TModelo::Guardar(S);
        if (resultado && (BloqueGraficoSiempre() || LlevaDatosProyecto(S)))
            GuardarPropiedadesGraficas(FGraficas.GetVariablesGraficas(), S);
        return resultado;
    }

protected:
    virtual bool BloqueGraficoSiempre() const { return false; }

    /// The common start of an icon's painting: pen IndexCol, width 1, solid; solid brush of the
    /// window colour, or the failure colour when the element failed its last check.
    void PrepararPintura(TLienzo& Canvas) const
    {
        Canvas.Pen = {VariablesGraficas().IndexCol, 1, TEstiloPluma::psSolid, TModoPluma::pmCopy};
        Canvas.Brush = {ColorRelleno(*this), TEstiloPincel::bsSolid};
    }
    /// The common end: the marks when selected, then the label.
    void TerminarPintura(TLienzo& Canvas, float Zoom, bool Borrando)
    {
        if (VariablesGraficas().IsSelected)
            DibujarMarcasSeleccion(*this, Canvas, Borrando, ColorFondo, Zoom);
        DibujarNombre(*this, Canvas, Borrando, ColorFondo, Zoom);
    }

private:
    TPropiedadesGraficas FGraficas;
};

/// The device rectangle one pixel inside the icon: L = Rnd((X + 1) Zoom), T = Rnd((Y + 1) Zoom),
/// R = Rnd((X + W - 1) Zoom), B = Rnd((Y + H - 1) Zoom).
TRectangulo CajaInterior(const TVariablesGraficas& V, float Zoom);
/// The two arcs that stack a vector element behind a round body whose box is R (device).
void DibujarArcosVector(TLienzo& Canvas, const TRectangulo& R);

class TParametro : public TElementoGrafico<TParametroDinamico> {
public:
    TParametro(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    /// The circle in the middle third.
    std::optional<TRegion> ObtenerRegion() const override;
};

class TNivel : public TElementoGrafico<TNivelDinamico> {
public:
    TNivel(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
};

class TRetardo : public TElementoGrafico<TRetardoDinamico> {
public:
    TRetardo(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
};

class TValorAnterior : public TElementoGrafico<TValorAnteriorDinamico> {
public:
    TValorAnterior(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    /// The diamond, by the winding rule.
    std::optional<TRegion> ObtenerRegion() const override;
};

class TMultiplicador : public TElementoGrafico<TMultiplicadorDinamico> {
public:
    TMultiplicador(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
};

class TAuxiliar : public TElementoGrafico<TAuxiliarDinamico> {
public:
    TAuxiliar(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    std::optional<TRegion> ObtenerRegion() const override;
};

class TExogena : public TElementoGrafico<TExogenaDinamico> {
public:
    TExogena(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    std::optional<TRegion> ObtenerRegion() const override;

protected:
    /// Its graphic block travels whatever object the stream carries.
    bool BloqueGraficoSiempre() const override { return true; }
};
