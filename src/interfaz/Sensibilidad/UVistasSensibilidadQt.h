#pragma once

// The widgets of a sensitivity view: the statistics grid, the view with its graph, table and
// grid stacked, and the view book of a sensitivity window.

#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Animador/Componentes/Resultados/UTabla.h"
#include "Sensibilidad/UVistasSensibilidad.h"

#include <QTableView>

class QStackedLayout;

/// The statistics grid: the five figures of every run column, titled like the table.
class TTablaDatos : public QTableView, public IControlNombrado, public TTablaDatosBase {
    Q_OBJECT

public:
    explicit TTablaDatos(QWidget* Padre = nullptr);

    std::string NombreComponente() const override;
    bool PonerNombreComponente(const std::string& Nombre) override;
    TDimensionesControl Lugar() const override;

protected:
    void hideEvent(QHideEvent* Evento) override;
    void changeEvent(QEvent* Evento) override;
    void CeldasReorganizadas() override;

private:
    /// Row height and column widths for the font in use.
    void AjustarMedidas();
    TModeloTabla* FModelo;
};

using TGraficaSensibilidadQt = TGraficaSensibilidadDe<TGrafica>;
using TTablaSensibilidadQt = TTablaSensibilidadDe<TTabla>;

/// The parts of a view, made before the view's logic takes them.
struct TPartesSensibilidad {
    TPartesSensibilidad(QWidget* Vista, TClaseSensibilidad Clase);
    TGraficaSensibilidadQt* PGrafica;
    TTablaSensibilidadQt* PTabla;
    TTablaDatos* PDatos;
};

class TVistaSensibilidadQt : public QWidget,
                             private TPartesSensibilidad,
                             public TVistaSensibilidad,
                             public IPartesVistaQt {
    Q_OBJECT

public:
    TVistaSensibilidadQt(TClaseSensibilidad Clase, QWidget* Padre = nullptr);
    TGrafica& GraficaQt() const override { return *PGrafica; }
    TTabla& TablaQt() const override { return *PTabla; }
    TTablaDatos& TablaDatosQt() const { return *PDatos; }

protected:
    void MostrarModo(TModoVista Modo) override;

private:
    QStackedLayout* FPila;
};

/// A view book whose pages are sensitivity views of Clase, with the statistics button.
void HacerLibroSensibilidadQt(TGraficador& Libro, TClaseSensibilidad Clase);
