#pragma once

// The picture of a designed animator without its widget: a Windows bitmap kept as the bytes of
// its file, the look flags, and the movement that moves it over the panel as two variables
// change, hidden while its origin point is outside the visible rectangle.

#include "Animador/UControlAnimBase.h"
#include "Animador/UMovimiento.h"

#include <cstdint>
#include <string>
#include <vector>

/// Whether Bytes hold a whole bitmap file: "BM", a file size equal to theirs, an information
/// header and pixel offset inside it, and (unless run-length coded) room after that offset for
/// every row its width, height and bits per pixel ask for.
bool EsArchivoBmp(const std::vector<uint8_t>& Bytes);

class TImagenAnimBase : public TControlAnimBase,
                        public IAnimPorLotes,
                        public IControlMovil,
                        public IMovimiento {
public:
    /// The name is kept by Nombrador (not owned; the picture's own plain one when nullptr).
    explicit TImagenAnimBase(IControlNombrado* Nombrador = nullptr);
    ~TImagenAnimBase() override;

    // ICustomAnim
    TCustomListaElementosEvaluacion* GetListaVariables() const override { return FListaVariables; }
    void SetListaVariables(TCustomListaElementosEvaluacion* Value) override
    {
        FListaVariables = Value;
    }
    /// Binds the movement and takes the initial point; never refuses a run.
    bool Iniciar() override;
    void Animar() override { FMovimiento.Moverse(); }
    void Detener() override {}
    void RestaurarEstadoInicial() override { FMovimiento.RestaurarPosInicial(); }

    // IAnimPorLotes: the movement's variables.
    void VariablesLeidas(std::vector<int>& Indices) const override
    {
        FMovimiento.VariablesLeidas(Indices);
    }
    void AnimarPunto(const TPuntoGuardado& Punto) override { FMovimiento.Moverse(&Punto); }

    // IMenuContextual: "Imagen...", "Propiedades", "Prop. Movimiento".
    uint8_t NumItemMenu() const override { return 3; }
    std::string NomItemMenu(uint8_t Item) const override;
    void EjecutarItemMenu(uint8_t Item) override;

    // IMovimiento, through the movement.
    TPunto PosInicial() const override { return FMovimiento.PosInicial(); }
    void SetPosInicial(const TPunto& Value) override { FMovimiento.SetPosInicial(Value); }
    TPunto PosActual() const override { return FMovimiento.PosActual(); }
    double EscalaX() const override { return FMovimiento.EscalaX(); }
    double EscalaY() const override { return FMovimiento.EscalaY(); }
    int32_t DeltaXIni() const override { return FMovimiento.DeltaXIni(); }
    int32_t DeltaYIni() const override { return FMovimiento.DeltaYIni(); }
    TPunto PosOrigenControlDeTopLeftHeightWidth(int32_t Top, int32_t Left, int32_t Height,
                                               int32_t Width) const override
    {
        return FMovimiento.PosOrigenControlDeTopLeftHeightWidth(Top, Left, Height, Width);
    }

    // IControlMovil
    TRectangulo LimitesControl() const override;
    TPunto TamanoPadre() const override { return {}; }
    TCustomListaElementosEvaluacion* ListaVariablesControl() const override
    {
        return FListaVariables;
    }

    /// Place, name, movement, the flags AutoSize, Center, Stretch, Transparent, conImagen, then
    /// the bitmap file when there is a picture (whatever conImagen says: a stored picture goes
    /// back as it came).
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// The same; a bitmap whose sizes disagree with its bytes refuses the record. Nothing changes
    /// unless the record is whole; the name's result is the load's.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

    TMovimiento& Movimiento() { return FMovimiento; }
    const TMovimiento& Movimiento() const { return FMovimiento; }

    bool AutoSize() const { return FAutoSize; }
    bool Center() const { return FCenter; }
    bool Stretch() const { return FStretch; }
    bool Transparent() const { return FTransparent; }
    bool ConImagen() const { return FConImagen; }
    const std::vector<uint8_t>& Bmp() const { return FBmp; }
    /// AutoSize applies only with a picture.
    void SetAspecto(bool AutoSize, bool Center, bool Stretch, bool Transparent);
    /// A whole bitmap file becomes the picture (false, with nothing changed, otherwise).
    bool PonerBmp(std::vector<uint8_t> Bytes);

    /// Places the picture so that its origin point is at Origen; shown only inside the visible
    /// rectangle (left and top edges in, right and bottom out).
    void Dibujar(const TPunto& Origen);
    bool Visible() const { return FVisible; }

protected:
    /// The widget takes the picture, the look, the place and the visibility.
    virtual void MostrarImagen() {}
    virtual void MostrarLugar(const TPunto& /*TopLeft*/, bool /*Visible*/) {}

private:
    // The place, kept by the base, is made before the movement, which reads it when it is made.
    TMovimiento FMovimiento;
    TCustomListaElementosEvaluacion* FListaVariables = nullptr;
    bool FAutoSize = false;
    bool FCenter = false;
    bool FStretch = false;
    bool FTransparent = false;
    bool FConImagen = false;
    bool FVisible = true;
    std::vector<uint8_t> FBmp;
};
