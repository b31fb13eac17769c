#pragma once
// The window of a project's influence diagram: five views of the same diagram (the editor, the
// relations matrix, the descriptions, the sector map and the generation of stock-and-flow
// elements), one shown at a time, and the window's settings block.

#include "Impresion/UImpresionProyecto.h"
#include "Influencias/UVistasInfluencia.h"
#include "Editor/UVentanaDiagrama.h"
#include "Principal/UVentanasProyecto.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QPushButton;
class QStackedWidget;
class QWidget;
class TDatosProyectoInfluencia;
class TEditorInfluencias;
class TImpresionInfluencias;
class TLbDescripcion;
class TMapaSectores;
class TSGInfluencias;
class TVLEGenerarF;
class QWheelEvent;

class TFormInfluencias : public TVentanaDiagrama<IVentanaInfluencias, TEditorInfluencias>,
                         public IImpresionInfluencias {
public:
    explicit TFormInfluencias(TDatosProyectoInfluencia* Datos);
    ~TFormInfluencias() override;

    void SetOnMensaje(TEventoMensaje Evento) override { FOnMensaje = std::move(Evento); }
    /// How the Aceptar button of the generation view makes each element.
    void SetGenerarForrester(TGenerarElementos Generar) override { FGenerar = std::move(Generar); }
    void MarcarGuardado() override;

    /// The diagram is read into the project's influence lists. One that cannot be read is
    /// said (1042 naming its entry) and kept: the window then shows it empty and nothing may
    /// change it (no edit, paste, generation or map move) until a diagram is read again, and
    /// every save writes its entry back as it came. Until the diagram changes, its entry is
    /// written back exactly as it was read.
    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio) override;
    bool DiagramaConservado() const override { return FConservado; }
    void ConservarIlegible() override;
    bool CargarPropiedadesInfluencia(TDatosEnMemoria& Espacio) override;
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio) override;
    bool GuardarPropiedadesInfluencia(TDatosEnMemoria& Espacio) override;
    void ColocarPropiedades() override;

    // Views --------------------------------------------------------------------------------
    uint8_t TipoVista() const override { return FTipoVista; }
    /// 20 diagram, 30 matrix, 40 descriptions, 50 sector map, 60 generation; any other code is
    /// only stored. Leaving the map writes its moved boxes back into the sectors.
    void SetTipoVista(uint8_t Valor) override;
    /// The generation view's button: every row with a kind chosen becomes an element of the
    /// stock-and-flow diagram; then the count is shown.
    void GenerarForresterClick();

    /// The window became the active child: the pointer tool again, then the main window hears
    /// that an influence window is in front (message 2 with 3) and how many sectors are
    /// selected (9).
    void Activar() override;

    // Keys and wheel -------------------------------------------------------------------------
    // The window sees them before its views, once each, wherever the focus is in it.

    /// A key pressed: in the diagram view the diagram acts on it (when the focus is elsewhere
    /// in the window; with the focus in the diagram it acted already), then OnTeclaAbajo.
    /// Tab in the diagram view is kept for its release. Answers whether the key is taken.
    bool TeclaAbajo(QKeyEvent& Evento);
    /// A key released: Tab acts in the diagram view, once, and goes no further in any view;
    /// every other key goes to OnTeclaArriba. Answers whether the key is taken.
    bool TeclaArriba(QKeyEvent& Evento);
    /// Each notch of the wheel moves the diagram's vertical scroll bar by 15, down for a turn
    /// towards the user, in every view; the other views scroll as well. Answers whether the
    /// turn is taken (in the diagram view, where it is the diagram's own scrolling).
    bool Rueda(QWheelEvent& Evento);
    /// The owner's key hooks.
    std::function<void(QKeyEvent&)> OnTeclaAbajo, OnTeclaArriba;

    // Routed commands ----------------------------------------------------------------------
    void SetZoom(float Valor) override;
    void SetElementoSeleccionado(uint8_t Valor) override;
    void SeleccionarTodo() override;
    void EliminarSeleccion() override;
    void EditarSeleccion() override;
    void EditarFormatoSeleccion() override;
    void EditarElemento() override;
    void EditarFormatoElemento() override;
    /// The whole diagram as a bitmap; the filter is not looked at.
    void ExportarModeloGrafico(const std::filesystem::path& Archivo, int Filtro) override;
    /// Every node's name, kind and description as text (1038 when it cannot be written).
    void ExportarModeloTexto(const std::filesystem::path& Archivo, int Filtro) override;

    // Printing ------------------------------------------------------------------------------
    std::string TituloProyecto() const override;
    void SetOnNuevaPagina(TNuevaHojaEvent Evento) override;
    void MostrarVista(int Vista) override { SetTipoVista(static_cast<uint8_t>(Vista)); }
    void ImprimirDiagramaDeInfluenciasEnCanvas(TLienzo& Cual_Canvas, const TMargenes& Margenes,
                                               const TTamanoHoja& TamanoHoja,
                                               TModoImpresion ModoImpresion,
                                               const std::string& TituloEspecial,
                                               const TFuente& Fuente, bool IncluirNroPaginas,
                                               int32_t& NumeroPaginaActual) override;
    void ImprimirTabla(TLienzo& Cual_Canvas, const std::string& Titulo, const TMargenes& Margenes,
                       const TTamanoHoja& TamanoHoja, const TFuente& Fuente,
                       bool IncluirNroPaginas, int32_t& NumeroPaginaActual) override;
    void HacerReporteDiagramaDeInfluenciasEnCanvas(TDocumentoWord& Documento,
                                                   TModoImpresion ModoImpresion,
                                                   const std::string& TituloEspecial) override;
    void HacerReporteTabla(TDocumentoWord& Documento, const std::string& Titulo) override;

    // For tests ------------------------------------------------------------------------------
    TEditorInfluencias* Editor() const { return FEditor; }
    TSGInfluencias* Matriz() const { return FMatriz; }
    TLbDescripcion* Descripciones() const { return FDescripciones; }
    TMapaSectores* MapaSectores() const { return FMapa; }
    TVLEGenerarF* ListaGenerar() const { return FListaGenerar; }
    QPushButton* BotonAceptar() const { return FBotonAceptar; }

private:
    class TVistaPrevia;

    /// Locks the diagram, or frees it, as one kept unread or not.
    void PonerConservado(bool Conservado);

    TDatosProyectoInfluencia* FDatos;
    QStackedWidget* FVistas = nullptr;
    TSGInfluencias* FMatriz = nullptr; // the window owns every view, the editor and map too
    TLbDescripcion* FDescripciones = nullptr;
    QWidget* FPaginaGenerar = nullptr;
    TVLEGenerarF* FListaGenerar = nullptr;
    QPushButton* FBotonAceptar = nullptr;
    std::unique_ptr<TImpresionInfluencias> FImpresion;
    uint8_t FTipoVista = viDiagrama;
    std::vector<uint8_t> FDiagrama;  // the entry as read
    bool FCambiado = false;          // the lists, not the bytes read, are the diagram now
    bool FConservado = false;        // the bytes read could not be read: they are the diagram
    TEventoMensaje FOnMensaje;
    TGenerarElementos FGenerar;
    int FRuedaPendiente = 0;  // a part of a notch turned by a fine wheel
    bool FTabPulsada = false; // a Tab pressed in the diagram, waiting for its release
};
