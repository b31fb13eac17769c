#pragma once

// What the "Modificar Variables" dialog does, without its widgets: between two steps of a run
// it lists every component of every variable that carries state (parameters, levels,
// information delays, previous values, material delays) of one engine or of several, checks the
// numbers the user types, and writes the changed ones back, as current values or, into an
// engine that was stopped, as the values the next run starts from.

#include "Motor/UElementosEvaluacionBase.h"
#include "Motor/UMotor.h"

#include <cstdint>
#include <string>
#include <vector>

/// One row of the grid: one component of one variable of one engine.
struct Variable {
    /// The evaluation element's name.
    std::string Nombre;
    /// Its number of components.
    int32_t Dimension = 0;
    /// Its position among the engine's evaluation elements.
    int32_t NoElemento = 0;
    /// The component, from 0.
    int32_t Posicion = 0;
    /// The value shown, then the value typed.
    double Valor = 0.0;
    /// The user changed the value.
    bool Modificado = false;
    /// The engine's position in the list of engines; 0 with a single engine.
    int32_t IndiceMotor = 0;
};

using TListaVariables = std::vector<Variable>;

/// The kinds listed: parameters, levels, information delays, previous values and material
/// delays, whose value carries from step to step and so holds once changed.
bool EsModificable(TTipoElementoEvaluador Tipo);
/// Column 0 of a row: the name, followed by "[" k+1 "]" for a variable of 2 or more components.
std::string NombreDeFila(const Variable& V);
/// Column 1 of a row: the value as text ("." decimal separator, up to 15 significant digits).
std::string TextoDeValor(double Valor);

/// Takes one engine or a list of engines, pausing those that run, and keeps the rows until the
/// user accepts or cancels. Used on the main thread.
class TModificadorVariables {
public:
    /// Remembers Motor's state, pauses it when it runs, waits until its run thread has parked
    /// and lists its variables. False, with nothing listed, when the thread did not park within
    /// the stop wait (about 2.1 s on the main thread). Motor is borrowed until the dialog ends.
    bool SetMotor(TMotor* Motor);
    /// The same for every engine of Motores (null entries skipped): each is paused when it runs
    /// and waited for; then the variables of the engines at positions 0 to MotoresActivos - 1
    /// are listed, each row with its engine's position.
    bool SetListaMotores(const std::vector<TMotor*>& Motores, int MotoresActivos);

    const TListaVariables& ListaVariables() const { return FListaVariables; }
    /// The number of rows; the caller shows message 1047 instead of the dialog when it is 0.
    int NumeroDeVariablesDisponibles() const { return static_cast<int>(FListaVariables.size()); }

    /// The text typed for row Fila (from 0). A text equal to TextoDeValor of the row's value
    /// changes nothing; another number becomes the value and marks the row changed. Answers 0,
    /// or 1024 when the text is not a number (the row unchanged: the caller shows 1024 with the
    /// row's name and the row's value again). 0 for a row outside the list.
    int ValidarCelda(int Fila, const std::string& Texto);

    /// Writes every changed row into its engine's element: as the initial value of the
    /// component when that engine was stopped when it was taken, as its current value
    /// otherwise. The engines are paused and parked first (those running again are paused);
    /// they stay paused. False, with nothing written, when one did not park in time.
    bool Aceptar();
    /// Resumes the engines that were running when they were taken. Nothing is written.
    void Cancelar();

private:
    struct TMotorTomado {
        TMotor* Motor = nullptr;
        TEstadoSimulacion EstadoAnterior = esParado;
    };

    /// Pauses every engine taken that runs and waits for each to park.
    bool Detener();
    void ListarVariablesMotor(TMotor& Motor, int32_t IndiceMotor);

    std::vector<TMotorTomado> FMotores;
    TListaVariables FListaVariables;
};
