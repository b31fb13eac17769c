#pragma once

#include "Animador/UManejadorResultados.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class TFormNombreAnim;

/// The window "Animadores": one row per result window (name, date, description, designable),
/// and the user's choices reported through its events. It knows nothing of the windows.
class TFormProyectosAnim : public QWidget {
    Q_OBJECT

public:
    using TCrearFormEvent = std::function<void(const std::string& Nombre,
                                               const std::string& Descripcion)>;
    using TPuedeAnexarItemEvent =
        std::function<void(const TItem& Item, bool& NombreValido, std::string& NomSugerido)>;
    using TNombreFormEvent = std::function<void(const std::string& Nombre)>;
    using TCambioDatosFormEvent =
        std::function<void(const std::string& Nombre, const std::string& NuevoNombre,
                           const std::string& Descripcion)>;

    /// Its page of the manual, for F1 anywhere in it.
    static constexpr int32_t kContextoAyuda = 1073;

    explicit TFormProyectosAnim(QWidget* Padre = nullptr);
    TFormProyectosAnim(QWidget* Padre, const TVecItem& Lista);

    /// The rows again, in order; the first selected.
    void ActualizarLista(const TVecItem& Lista);

    TCrearFormEvent OnCrearForm;
    TPuedeAnexarItemEvent PuedeAnexarItem;
    TNombreFormEvent OnAnimarForm;
    TNombreFormEvent OnDisenarForm;
    TCambioDatosFormEvent OnCambioDatosForm;
    TNombreFormEvent OnEliminarForm;
    /// How the name dialog is shown: modally (tests answer in its place).
    std::function<int(TFormNombreAnim&)> MostrarDialogo;

    QTreeWidget* LVFormularios;
    QToolBar* TBAnimador;
    QAction* TBNuevo;
    QAction* TBEliminar;
    QAction* TBDisenar;
    QAction* TBEjecutar;
    QAction* TBPropiedades;
    QStatusBar* Estado;
    TFormNombreAnim* FormNombreAnim;

    void TBNuevoClick();
    void TBEliminarClick();
    void TBDisenarClick();
    void TBEjecutarClick();
    void TBPropiedadesClick();
    void ColumnaClick(int Columna);

private:
    void ActualizarBotones();
    std::string NombreSeleccionado() const;
};
