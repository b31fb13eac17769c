#pragma once

#include "Formulas/UFunciones.h"

#include "Principal/UFormBaseCerrar.h"
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

/// "Agregar Funciones": edits the user functions of the settings file. It works on a copy of the
/// registry without libraries, so that runs going on keep calling theirs; closing it writes the
/// copy to the settings file and installs the registry read back from it.
class TFormFunciones : public TFormBaseCerrar {
    Q_OBJECT

public:
    /// Answers the chosen library's path, or an empty text when the user cancels.
    using TSelectorArchivo = std::function<QString(QWidget* Padre)>;

    explicit TFormFunciones(QWidget* Padre = nullptr);

    /// Replaces the file dialog of "..." (tests answer without a window).
    void FijarSelectorArchivo(TSelectorArchivo Selector) { FSelectorArchivo = std::move(Selector); }

    void done(int Resultado) override;

private:
    void LlenarLista();
    void ElegirArchivo();
    void AlSeleccionar();
    void Guardar();
    void Eliminar();
    void Nuevo();

    TListaFunciones FLista;
    TSelectorArchivo FSelectorArchivo;

    QListWidget* LBFunciones;
    QLineEdit* EArchivo;
    QPushButton* BArchivo;
    QComboBox* CBFuncion;
    QLineEdit* EDescripcion;
    QSpinBox* SEParametros;
    QPushButton* Button2;  // "Guardar", "Agregar" or "Modificar"
    QPushButton* BBEliminarFuncion;
    QPushButton* Button3;  // "Nuevo"
    QPushButton* Button4;  // "Cerrar"
};
