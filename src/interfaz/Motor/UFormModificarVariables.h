#pragma once

#include "Motor/UModificadorVariables.h"
#include "Principal/UFormBaseCerrar.h"

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TMotor;

/// "Modificar Variables": between two steps of a run, shows every component of every variable
/// that carries state with its current value and lets the user type new ones. The engines it
/// is given are paused while it is open; OK writes the changed values and leaves them paused,
/// Cancel (the button, Esc or closing the window) writes nothing and resumes those it paused.
class TFormModificarVariables : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormModificarVariables(QWidget* Padre = nullptr);

    /// Takes one engine (borrowed until the dialog ends), pausing it when it runs, and lists its
    /// variables. False, with nothing listed, when its run thread did not come to rest in time.
    bool SetMotor(TMotor* Motor);
    /// The same for the engines of a sensitivity run; those at positions 0 to MotoresActivos - 1
    /// are listed.
    bool SetListaMotores(const std::vector<TMotor*>& Motores, int MotoresActivos);
    /// The rows listed; the caller shows message 1047 instead of the dialog when it is 0.
    int NumeroDeVariablesDisponibles() const;
    const TListaVariables& ListaVariables() const { return FModificador.ListaVariables(); }

    void reject() override;

protected:
    /// "&Aceptar": takes the cell being typed in; when it holds a number, writes every changed
    /// value into its engine and closes with OK. Stays open when an engine's run thread has not
    /// come to rest in time.
    virtual void BBAceptarClick();

    QLabel* LVariables;
    QTableWidget* SGVariables;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;

private:
    void MostrarVariables();
    /// Checks the value typed in Celda: a number is kept (and shown as the model writes it),
    /// anything else shows message 1024 with the variable's name and the stored value again.
    void ValidarCelda(QTableWidgetItem* Celda);
    /// Ends the editing of the current cell, which checks what was typed. False when it, or a
    /// cell left just before, was not a number.
    bool TerminarEdicion();

    TModificadorVariables FModificador;
    /// A refused cell whose message 1024 is still to be shown.
    bool FErrorPendiente = false;
    bool FCancelado = false;
};
