#pragma once

// A result view (a table and a graph sharing one series list, showing one of them) and the view
// book: up to ten views as tabs at the bottom, its tool bar above and its context menu.

#include "Animador/Componentes/Resultados/UGraficadorBase.h"
#include "Animador/Componentes/Resultados/UImpresionVistas.h"

#include <QWidget>

#include <functional>

class QAction;
class QStackedLayout;
class QTabWidget;
class QToolBar;
class TGrafica;
class TTabla;

/// The graph and table of a view, made before the view's logic takes them.
struct TPartesVista {
    explicit TPartesVista(QWidget* Vista);
    TGrafica* PGrafica;
    TTabla* PTabla;
};

/// The widgets of a view that printing reads.
class IPartesVistaQt {
public:
    virtual ~IPartesVistaQt() = default;
    virtual TGrafica& GraficaQt() const = 0;
    virtual TTabla& TablaQt() const = 0;
};

class TVistaGraficador : public QWidget,
                         private TPartesVista,
                         public TVistaGraficadorBase,
                         public IPartesVistaQt {
    Q_OBJECT

public:
    explicit TVistaGraficador(QWidget* Padre = nullptr);
    TGrafica& GraficaQt() const override { return *PGrafica; }
    TTabla& TablaQt() const override { return *PTabla; }

protected:
    void MostrarModo(TModoVista Modo) override;

private:
    QStackedLayout* FPila;
};

class TGraficador : public QWidget, public IControlNombrado, public TGraficadorBase {
    Q_OBJECT

public:
    explicit TGraficador(QWidget* Padre = nullptr);
    ~TGraficador() override;

    std::string NombreComponente() const override;
    bool PonerNombreComponente(const std::string& Nombre) override;
    TDimensionesControl Lugar() const override;

    TVistaGraficador* VistaQt(int Indice) const;
    QTabWidget& Libro() const { return *FLibro; }
    QToolBar& Barra() const { return *FBarra; }
    QAction* AccionPropGrafica() const { return FPropGrafica; }
    QAction* AccionVerDatos() const { return FVerDatos; }
    /// The views the book makes on its pages (a widget that is also the view); unset: plain
    /// result views. Sets the statistics button as ConDatos says.
    using TFabricaVistaQt = std::function<TVistaGraficadorBase*(QWidget* Pagina)>;
    void SetFabricaVistasQt(TFabricaVistaQt Value, bool ConDatos);
    /// Every view for printing: its number, its table and its chart's picture. Each view is
    /// shown once in turn, so that its chart has its size, and the active one again.
    std::vector<TVistaImprimible> VistasImprimibles();

protected:
    TVistaGraficadorBase* NuevaVista() override;
    void LiberarVista(TVistaGraficadorBase* Vista) override;
    void TitularPagina(int Indice, const std::string& Titulo) override;
    void PaginaActivada(int Indice) override;
    void MostrarBarra(bool Visible, bool BotonPropGrafica) override;
    void contextMenuEvent(QContextMenuEvent* Evento) override;

private:
    QToolBar* FBarra;
    QTabWidget* FLibro;
    QAction* FPropGrafica;
    QAction* FVerDatos;
    TFabricaVistaQt FFabricaQt;
    bool FCambiandoPagina = false;
};
