#pragma once

#include "Comunes/UElementosDinamicos.h"

#include <QListWidget>

#include <cstdint>
#include <string>

class QPainter;
class QStyleOptionViewItem;
class TDatosProyecto;
class TEscenario;
class TManejadorElementos;

/// The model read as equations: three rows per element but clones (its name with its icon,
/// " = " and its definition, a blank separator). A double click on a name or definition row
/// opens the element dialog on that element; the change goes through the diagram's controller,
/// so it is undone like one made in the diagram. Nothing is refilled until LlenarLBEcuaciones.
class TListBoxEcuaciones : public QListWidget {
    Q_OBJECT

public:
    /// What a row's attached number (Qt::UserRole) holds besides an element's index.
    static constexpr int32_t kMarcaDefinicion = 32658891;
    static constexpr int32_t kMarcaSeparador = 69856247;

    explicit TListBoxEcuaciones(QWidget* Padre = nullptr);

    TManejadorElementos* ManejadorElementos() const { return FManejadorElementos; }
    void SetManejadorElementos(TManejadorElementos* Valor) { FManejadorElementos = Valor; }
    TEscenario* EscenarioUso() const { return FEscenarioUso; }
    /// The scenario under which definitions are changed.
    void SetEscenarioUso(TEscenario* Valor) { FEscenarioUso = Valor; }
    TDatosProyecto* DatosProyecto() const { return FDatosProyecto; }
    /// All three are borrowed and must outlive the list (or be set back to nullptr).
    virtual void SetDatosProyecto(TDatosProyecto* Valor) { FDatosProyecto = Valor; }

    /// Empties the list and, with project data, adds the rows of every element but clones.
    void LlenarLBEcuaciones();
    /// What a double click on row Fila does: opens the dialog on its element, then refills the
    /// list keeping the row.
    void DobleClicEnFila(int Fila);
    /// Opens the element dialog on the one selected element (not on a clone, not on a read-only
    /// project).
    void EditarElementoSeleccionado();

protected:
    /// Draws row Fila's content on the prepared background; TLbDescripcion draws its own.
    virtual void DibujarFila(QPainter& P, const QStyleOptionViewItem& Opcion, int Fila) const;
    void mouseDoubleClickEvent(QMouseEvent* Evento) override;

private:
    friend class TDelegadoEcuaciones;
    /// The dialog's apply-and-check, through the controller.
    bool ActualizarElemento(TElemento& Elemento, const std::string& Definicion,
                            const std::string& Descripcion, int32_t Dimension,
                            TModoDefinicion Modo, const std::string& Unidades);

    TManejadorElementos* FManejadorElementos = nullptr;
    TEscenario* FEscenarioUso = nullptr;
    TDatosProyecto* FDatosProyecto = nullptr;
};
