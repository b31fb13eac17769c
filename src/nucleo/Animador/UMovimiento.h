#pragma once

// A control moved over its animator by two variables: one point of the control (a corner or
// its centre) follows the values, one pixel per scale units from an origin, and the control
// shows only while that point lies inside a visible rectangle. The designer's selection overlay
// sees the same movement through IMovimiento.

#include "Comunes/UUtilidades.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TCustomListaElementosEvaluacion;
class TDatosEnMemoria;
class TDatosUsuarioMovimiento;
struct TPuntoGuardado;

/// Which point of the control follows the variables; stored as one byte.
enum TUbicacionOrigen : uint8_t { uoSupIzq, uoSupDer, uoInfIzq, uoInfDer, uoCentro };

class IMovimiento {
public:
    virtual ~IMovimiento() = default;
    /// The origin point at the start of a run.
    virtual TPunto PosInicial() const = 0;
    /// Sets the initial and the current point.
    virtual void SetPosInicial(const TPunto& Value) = 0;
    virtual TPunto PosActual() const = 0;
    /// Value units per pixel; the sign gives the axis direction.
    virtual double EscalaX() const = 0;
    virtual double EscalaY() const = 0;
    /// Offset between the control's place and the origin the user entered.
    virtual int32_t DeltaXIni() const = 0;
    virtual int32_t DeltaYIni() const = 0;
    /// The origin point of a control placed at that place and size.
    virtual TPunto PosOrigenControlDeTopLeftHeightWidth(int32_t Top, int32_t Left, int32_t Height,
                                                       int32_t Width) const = 0;
};

/// The moved control as its movement sees it.
class IControlMovil {
public:
    virtual ~IControlMovil() = default;
    /// Left, top, right, bottom in the parent's client coordinates.
    virtual TRectangulo LimitesControl() const = 0;
    /// The parent's width and height (0 without one).
    virtual TPunto TamanoPadre() const = 0;
    virtual TCustomListaElementosEvaluacion* ListaVariablesControl() const = 0;
};

class TMovimiento : public IMovimiento {
public:
    /// The control is borrowed and outlives the movement; the points start at its top-left.
    explicit TMovimiento(IControlMovil& Control);

    TPunto PosInicial() const override { return FPosInicial; }
    void SetPosInicial(const TPunto& Value) override { FPosInicial = FPosActual = Value; }
    TPunto PosActual() const override { return FPosActual; }
    void SetPosActual(const TPunto& Value) { FPosActual = Value; }
    double EscalaX() const override { return FEscalaX; }
    /// 0 stores 1.0.
    void SetEscalaX(double Value) { FEscalaX = Value == 0 ? 1.0 : Value; }
    double EscalaY() const override { return FEscalaY; }
    void SetEscalaY(double Value) { FEscalaY = Value == 0 ? 1.0 : Value; }
    int32_t DeltaXIni() const override { return FDeltaXIni; }
    void SetDeltaXIni(int32_t Value) { FDeltaXIni = Value; }
    int32_t DeltaYIni() const override { return FDeltaYIni; }
    void SetDeltaYIni(int32_t Value) { FDeltaYIni = Value; }
    TPunto PosOrigenControlDeTopLeftHeightWidth(int32_t Top, int32_t Left, int32_t Height,
                                               int32_t Width) const override;
    /// The top-left of a control of the current size whose origin point is at Origen.
    TPunto TopLeftControlDePosicionOrigen(const TPunto& Origen) const;

    const TRectangulo& RectVista() const { return FRectVista; }
    void SetRectVista(const TRectangulo& Value) { FRectVista = Value; }
    bool PermitirMoverseX() const { return FPermitirMoverseX; }
    void SetPermitirMoverseX(bool Value) { FPermitirMoverseX = Value; }
    bool PermitirMoverseY() const { return FPermitirMoverseY; }
    void SetPermitirMoverseY(bool Value) { FPermitirMoverseY = Value; }
    const std::string& NomVariableX() const { return FNomVariableX; }
    void SetNomVariableX(const std::string& Value) { FNomVariableX = Value; }
    const std::string& NomVariableY() const { return FNomVariableY; }
    void SetNomVariableY(const std::string& Value) { FNomVariableY = Value; }
    int32_t PosicionVectorX() const { return FPosicionVectorX; }
    /// Negative values are ignored.
    void SetPosicionVectorX(int32_t Value);
    int32_t PosicionVectorY() const { return FPosicionVectorY; }
    void SetPosicionVectorY(int32_t Value);
    TUbicacionOrigen Origen() const { return FOrigen; }
    void SetOrigen(TUbicacionOrigen Value) { FOrigen = Value; }
    int32_t IndiceVariableX() const { return FIndiceVariableX; }
    int32_t IndiceVariableY() const { return FIndiceVariableY; }
    /// Draws the control with its origin point at the point given.
    void SetOnDibujar(std::function<void(const TPunto&)> Value) { FOnDibujar = std::move(Value); }

    /// The control's origin point becomes the initial and current point, unless the control is
    /// still where the last run left it: then that run's initial point is kept. Each axis binds
    /// to the last element of its variable's name (ignoring case), none when the list lacks it.
    void Iniciar();
    /// One recorded point: each bound axis follows its value (read from Punto when given, from
    /// the list otherwise); then OnDibujar.
    void Moverse(const TPuntoGuardado* Punto = nullptr);
    /// Appends the list indices of the variables the bound axes read.
    void VariablesLeidas(std::vector<int>& Indices) const;
    /// Back to the initial point, drawn.
    void RestaurarPosInicial();

    /// The dialog's copy filled from the movement and the control; a variable the list no
    /// longer holds (or a control without a list) leaves its axis unbound in the copy.
    void CargarDatosMovimiento(TDatosUsuarioMovimiento& Datos) const;
    void DescargarDatosMovimiento(const TDatosUsuarioMovimiento& Datos);

    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) const;
    /// The stored form read straight into the fields; false, with nothing changed, when it is
    /// not whole or its origin byte is not one of the five.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S);

private:
    IControlMovil& FControl;
    bool FSeMovio = false;
    bool FPermitirMoverseX = false;
    bool FPermitirMoverseY = false;
    TRectangulo FRectVista{0, 0, 600, 200};
    std::string FNomVariableX;
    std::string FNomVariableY;
    int32_t FPosicionVectorX = 0;
    int32_t FPosicionVectorY = 0;
    int32_t FIndiceVariableX = -1;
    int32_t FIndiceVariableY = -1;
    TPunto FPosInicial;
    TPunto FPosActual;
    double FEscalaX = 1.0;
    double FEscalaY = 1.0;
    std::function<void(const TPunto&)> FOnDibujar;
    int32_t FDeltaXIni = 0;
    int32_t FDeltaYIni = 0;
    TUbicacionOrigen FOrigen = uoSupIzq;
};
