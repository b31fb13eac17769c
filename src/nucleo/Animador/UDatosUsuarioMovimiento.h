#pragma once

// The copy of a movement that the movement dialog edits: each part takes only valid values and
// answers whether it took them.

#include "Animador/UMovimiento.h"

#include <cstdint>
#include <string>

class TCustomListaElementosEvaluacion;

/// One axis.
class TDatosEje {
public:
    bool PermitirMoverse = false;
    const std::string& NomVariable() const { return FNomVariable; }
    int32_t PosicionVector() const { return FPosicionVector; }
    double Escala() const { return FEscala; }
    int32_t PosInicial() const { return FPosInicial; }
    int32_t PosOrigen() const { return FPosOrigen; }
    TCustomListaElementosEvaluacion* ListaVariables() const { return FListaVariables; }
    void SetListaVariables(TCustomListaElementosEvaluacion* Value) { FListaVariables = Value; }

    /// A name the list holds exactly, with dimension 1 or more; TErrorProgramacion without a
    /// list.
    bool ColocarNomVariable(const std::string& Value);
    /// 0 <= Value < the dimension of the variable named.
    bool ColocarPosicionVector(int32_t Value);
    /// Empty counts as "0"; not a whole number is refused.
    bool ColocarPosicionVector(const std::string& Value);
    /// Any value but 0.
    bool ColocarEscala(double Value);
    /// Empty counts as "0" (refused); not a number is refused.
    bool ColocarEscala(const std::string& Value);
    bool ColocarPosInicial(int32_t Value);
    bool ColocarPosOrigen(int32_t Value);
    /// Empty counts as "0"; not a whole number is refused.
    bool ColocarPosOrigen(const std::string& Value);

private:
    std::string FNomVariable;
    int32_t FPosicionVector = 1;
    double FEscala = 1.0;
    int32_t FPosInicial = 1;
    int32_t FPosOrigen = 0;
    TCustomListaElementosEvaluacion* FListaVariables = nullptr;
};

/// The visible frame, in the animator panel's pixels.
class TMarco {
public:
    int32_t Izquierda() const { return FIzquierda; }
    int32_t Arriba() const { return FArriba; }
    int32_t Derecha() const { return FDerecha; }
    int32_t Abajo() const { return FAbajo; }
    /// The four edges taken as one rectangle: accepted when 0 <= left <= right and
    /// 0 <= top <= bottom; nothing changes otherwise.
    bool ColocarRectangulo(int32_t Izquierda, int32_t Arriba, int32_t Derecha, int32_t Abajo);

private:
    int32_t FDerecha = 1;
    int32_t FAbajo = 1;
    int32_t FIzquierda = 10;
    int32_t FArriba = 10;
};

struct TDatosControl {
    int32_t X = 0, Y = 0, Ancho = 0, Alto = 0;
};

struct TDatosFormAnim {
    int32_t Ancho = 0, Alto = 0;
};

class TDatosUsuarioMovimiento {
public:
    explicit TDatosUsuarioMovimiento(TCustomListaElementosEvaluacion* Lista = nullptr);
    TCustomListaElementosEvaluacion* ListaVariables() const { return FListaVariables; }
    /// Given to both axes.
    void SetListaVariables(TCustomListaElementosEvaluacion* Value);

    TDatosEje DatosEjeX;
    TDatosEje DatosEjeY;
    TMarco MarcoVisible;
    TDatosControl DatosControl;
    TUbicacionOrigen UbicacionOrigen = uoSupIzq;
    TDatosFormAnim DatosFormAnimador;

private:
    TCustomListaElementosEvaluacion* FListaVariables = nullptr;
};
