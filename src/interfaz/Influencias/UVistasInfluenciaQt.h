#pragma once
// The influence window's views other than the diagram: the relations matrix, the generation
// list and the descriptions list. Each is refilled from the diagram when it is shown and keeps
// nothing of its own.

#include "Editor/UListBoxEcuaciones.h"
#include "Influencias/UVistasInfluencia.h"

#include <QTableWidget>

#include <vector>

class TDatosProyectoInfluencia;

/// The relations matrix: names along the first row and column, "+" and "-" drawn as strokes.
class TSGInfluencias : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int kAnchoColumna = 125;

    explicit TSGInfluencias(QWidget* Padre = nullptr);
    /// Empties the grid and shows Matriz (with no named element, the grid keeps its size).
    void Llenar(const TMatrizInfluencias& Matriz);
    /// The text of cell (Columna, Fila); empty outside the grid.
    QString Celda(int Columna, int Fila) const;
};

/// The generation list: one row per named element with its name and the kind it becomes,
/// chosen from the row's pick list.
class TVLEGenerarF : public QTableWidget {
    Q_OBJECT

public:
    explicit TVLEGenerarF(QWidget* Padre = nullptr);

    void SetDatosProyecto(TDatosProyectoInfluencia* Datos) { FDatos = Datos; }
    void LlenarCLBGenerarF();
    /// The rows with the values chosen so far.
    std::vector<TFilaGenerar> Filas() const;
    /// Chooses Valor in row Fila (as the user picking it from the row's list).
    void Elegir(int Fila, const QString& Valor);

private:
    TDatosProyectoInfluencia* FDatos = nullptr;
    std::vector<TFilaGenerar> FFilas;
};

/// The descriptions list: per element its name with its icon, " = " and its description on one
/// row, and a separator.
class TLbDescripcion : public TListBoxEcuaciones {
    Q_OBJECT

public:
    explicit TLbDescripcion(QWidget* Padre = nullptr);

    /// The data object when it is an influence data object.
    TDatosProyectoInfluencia* DatosProyectoI() const;
    void LlenarLBDescripcion();

protected:
    void DibujarFila(QPainter& P, const QStyleOptionViewItem& Opcion, int Fila) const override;
    /// The rows are for reading: a double click opens nothing.
    void mouseDoubleClickEvent(QMouseEvent* Evento) override;
};
