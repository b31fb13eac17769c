#pragma once

#include "Editor/UReglasEscenarios.h"
#include "Principal/UFormBaseCerrar.h"

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TEscenario;
class TListaElementosDinamico;
class TListaEscenarios;

/// "Modificar Escenarios": creates, renames and deletes a project's scenarios in place and
/// chooses the one to work with. The opener sets the lists and the scenario in use, runs the
/// dialog and then reads EscenarioSeleccionado and Cambio (the list's changes are not undone
/// by "&Cerrar").
class TFormEditarEscenarios : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormEditarEscenarios(QWidget* Padre = nullptr);
    ~TFormEditarEscenarios() override;

    /// Fills the list and acts as "Nuevo". Neither list is owned; both must outlive the dialog.
    void SetListas(TListaEscenarios& Escenarios, const TListaElementosDinamico* Elementos,
                   TEscenario* EnUso);

    /// A scenario was created, renamed or deleted.
    bool Cambio() const;
    /// The chosen scenario (the one in use unless "&Seleccionar" chose another or it was deleted).
    TEscenario* EscenarioSeleccionado() const;

    QListWidget* LEscenarios;
    QLabel* STNombreEsc;
    QLineEdit* EEscenarios;
    QPushButton* BnNuevo;
    QPushButton* BnCambiar;
    QPushButton* BnEliminar;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;

private:
    void LlenarLista();
    void BnNuevoClick();
    void LEscenariosClick();
    void BnCambiarClick();
    void BnEliminarClick();
    void BBAceptarClick();
    /// The buttons and the edit as the rules say.
    void MostrarEstado();

    std::unique_ptr<TReglasEscenarios> FReglas;
};
