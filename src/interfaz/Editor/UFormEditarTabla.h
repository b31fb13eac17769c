#pragma once

#include "Comunes/USpline.h"
#include "Principal/UFormBaseCerrar.h"

#include <string>
#include <vector>

class QComboBox;
class QMenu;
class QPushButton;
class QTableWidget;
class TChart;
class TSerieChart;
class TTRVSpinEdit;

/// The editor of a table function's text: a grid of points (x computed from the first x and
/// the step, y typed) and a preview of the interpolation, whose points the right button drags.
/// Accepted, Definicion() holds the new text.
class TFormEditarTabla : public TFormBaseCerrar {
    Q_OBJECT
public:
    explicit TFormEditarTabla(QWidget* Padre = nullptr);

    /// The text last read whole or generated on accept.
    const std::string& Definicion() const { return RDefinicion; }
    /// Reads a table text into the dialog; what cannot be read leaves the values read so far
    /// and Definicion() as it was.
    void SetDefinicion(const std::string& Texto);
    const std::string& TextoEjeX() const { return FTextoEjeX; }
    void SetTextoEjeX(const std::string& Texto);
    const std::string& TextoEjeY() const { return FTextoEjeY; }
    void SetTextoEjeY(const std::string& Texto);

    QTableWidget* SGTabla;
    TChart* CGrafica;
    TSerieChart* SerieTabla;
    QComboBox* CBInterpolacion;
    QComboBox* CBExtrapolacion;
    TTRVSpinEdit* SEMinX;
    TTRVSpinEdit* SEPaso;
    QMenu* PMInsDelFilas;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
    QPushButton* BBAyuda;

    /// The y cells, row by row.
    std::vector<std::string> CeldasY() const;
    /// Refreshes x cells, axis and preview; false (spin edits put back) when a y cell is wrong.
    bool ActualizarTabla();
    void DibujarTabla();
    /// Validates every row; true when one failed (message 1024 shown, that cell current).
    bool ValidarTabla();
    void InsertarFila(int Fila);
    void EliminarFila(int Fila);
    /// A right-button drag on the preview to (X, Y) in data coordinates.
    void ArrastrarA(double X, double Y);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    bool ValidarFila(int Fila);
    bool ValidarEjeX();
    void BBAceptarClick();
    void AlPulsarTeclaRejilla(int Tecla);
    void BorrarFilaVacia(int Tecla);
    std::string Celda(int Fila, int Columna) const;
    void PonerCelda(int Fila, int Columna, const std::string& Texto);
    /// The caption of a column, which also sizes that column and the grid.
    void PonerCabecera(int Columna, const std::string& Texto);
    TMetodoInterpolacion Interpolacion() const;

    bool EditarSerie = false;
    bool Error = false;
    int FilaAnt = 0;
    double FMinXAplicado = 0;
    double FPasoAplicado = 0.1;
    std::string RDefinicion;
    std::string FTextoEjeX = "Entrada";
    std::string FTextoEjeY = "Salida";
};
