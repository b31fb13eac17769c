#pragma once

// The result table: a table view over a model of our own that reads the compact cells and turns
// them into text only when shown. Row 0 of the cells (the titles) is the header.

#include "Animador/Componentes/Resultados/UTablaBase.h"

#include <QAbstractTableModel>
#include <QTableView>

/// The look shared by every read-only table of numbers: no row header, no editing, contiguous
/// selection, titles that end in an ellipsis; then sized by MedirTablaNumeros.
void PrepararTablaNumeros(QTableView& Tabla, int AnchoMinimo);
/// Rows as tall as the font and columns wide enough for a number with 15 significant digits
/// (at least AnchoMinimo).
void MedirTablaNumeros(QTableView& Tabla, int AnchoMinimo);

class TModeloTabla : public QAbstractTableModel {
    Q_OBJECT

public:
    TModeloTabla(const TCeldasTabla& Celdas, QObject* Padre);
    int rowCount(const QModelIndex& Padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& Padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& Indice, int Rol) const override;
    QVariant headerData(int Seccion, Qt::Orientation Orientacion, int Rol) const override;
    void Reiniciar();
    void FilasCambiadas(int Desde, int Hasta);

private:
    const TCeldasTabla& FCeldas;
    int FFilas = 0;
    int FColumnas = 0;
};

class TTabla : public QTableView, public IControlNombrado, public TTablaBase {
    Q_OBJECT

public:
    explicit TTabla(QWidget* Padre = nullptr);

    std::string NombreComponente() const override;
    bool PonerNombreComponente(const std::string& Nombre) override;
    /// Filling its view; its own place when it sits on a designed panel.
    TDimensionesControl Lugar() const override;
    void SetLugar(const TDimensionesControl& Value) override;
    TModeloTabla& Modelo() const { return *FModelo; }

protected:
    void hideEvent(QHideEvent* Evento) override;
    void changeEvent(QEvent* Evento) override;
    void CeldasReorganizadas() override;
    void FilasEscritas(int Desde, int Hasta) override;

private:
    /// Row height and column widths for the font in use.
    void AjustarMedidas();
    TModeloTabla* FModelo;
};
