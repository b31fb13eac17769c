#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Editor/UEditorDiagrama.h"

#include <QStringList>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QDialog;
class QLineEdit;
class QMenu;
class QAction;
class QKeyEvent;
class TDatosEnMemoria;
class TDatosProyecto;
class TEscenario;
class TEditor;
class TLienzoImagenQt;
class TListaElementos;
class TListaSector;
class TManejadorElementos;
class TPintor;

/// The screen cursor of a tool (its number as the diagram editors select it: 1 PARAMETRO ..
/// 17 RETARDO_MATERIAL, 0 the default arrow). Drawn by the program, readable on light and
/// dark themes, with its hot spot where the gesture acts.
QCursor CursorEditor(int Numero);

/// The rename dialog "Editar nombre de": "Anterior : " and the name, and a box (Nuevo) that
/// offers it for editing, at most Largo characters.
std::unique_ptr<QDialog> CrearDialogoCambiarNombre(QWidget* Padre, const std::string& Nombre,
                                                   int Largo, QLineEdit*& Nuevo);

/// Opens an element dialog of its own on Elemento for Editor, which then applies "Establecer"
/// through ActualizarElemento. Without one the editor opens TFormPropiedadesElemento.
using TAbrirDialogoElemento = std::function<void(TEditor& Editor, TElemento& Elemento)>;

/// The diagram view of a stock-and-flow window: a scroll area over a canvas that shows a
/// persistent picture of the diagram. It owns the painter and the editing controller, turns
/// mouse gestures and keys into controller operations, and reports the tool (3), the save state
/// (5), the status text (8), the sector selection (9) and the undo counts (11) through
/// OnMensaje.
class TEditor : public TEditorDiagrama {
    Q_OBJECT

public:
    explicit TEditor(QWidget* Padre = nullptr);
    ~TEditor() override;

    /// Replaces the element dialog that the double click, Enter, E and "Editar Propiedades..."
    /// open (tests; nullptr: the real dialog).
    TAbrirDialogoElemento OnAbrirDialogoElemento;

    // The project ---------------------------------------------------------------------------
    TDatosProyecto* DatosProyecto() const;
    /// Not owned. A new project with scenarios makes its first one the scenario in use.
    void SetDatosProyecto(TDatosProyecto* Valor);
    /// Owned by the editor; nullptr only before a controller exists.
    TManejadorElementos* ManejadorElementos() const;
    TPintor& Pintor() const;
    /// Also deselects everything and reports the sector selection (9) when a project is set.
    void setVisible(bool Visible) override;

    /// Labels and links are measured in model pixels: the canvas's extent stays, what was
    /// measured is scaled again at the next paint.
    void SetZoomValor(float Valor) override;

    // The tool ------------------------------------------------------------------------------
    /// A new tool clears MantenerTipoElemento, takes its cursor and reports 3.
    void SetElementoSeleccionado(TTipoElemento Valor) override;

    // Scenario in use -----------------------------------------------------------------------
    /// Its name, or "< No Existen Escenarios Definidos>" when there is none.
    std::string EscenarioActual() const;
    /// The first scenario named so, ignoring case; an unknown name changes nothing.
    void SetEscenarioActual(const std::string& Nombre);
    TEscenario* PEscenarioActual() const { return FEscenarioUso; }
    void EditarEscenarios();

    // Scrolling -----------------------------------------------------------------------------
    /// One wheel step: 15 pixels down for a negative delta, up otherwise.
    void Rueda(int Delta);
    /// One sideways wheel step (Shift held): 15 pixels right for a negative delta, left
    /// otherwise.
    void RuedaLateral(int Delta);

    // Bookmarks -----------------------------------------------------------------------------
    /// Elemento nullptr clears the slot. A bookmark whose element leaves the project is cleared.
    void ColocarMarca(TElemento* Elemento, int Marca) override;
    void BuscarMarca(int Marca) override;
    TElemento* MarcaDe(int Marca) const;

    /// The format dialog's custom colours, kept between dialogs and stored by the window.
    QStringList ColoresPersonalizadosDelFormato;

    // Loading and saving ---------------------------------------------------------------------
    bool Abrir(const std::filesystem::path& Archivo);
    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio, TErrorCarga* Error = nullptr);
    bool Guardar(const std::filesystem::path& Archivo);
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio);

    // Commands the window forwards -----------------------------------------------------------
    void Copiar();
    void Cortar();
    void Pegar();
    void DesHacer();
    void ReHacer();
    void EliminarSeleccion() override;
    void SeleccionarTodo() override;
    void MoverSeleccion(int CuantoX, int CuantoY) override;
    bool ExisteUnElementoSeleccionado() const;
    /// An element, not only links, is selected.
    bool ExisteElementoSinEnlaceSeleccionado() const;
    void EnviarMensajeOrdenes();

    // Dialogs --------------------------------------------------------------------------------
    void EditarElementoSeleccionado() override;
    /// "Establecer" of the element dialog: applies the definition and answers whether the
    /// equation is sound; clones of the element and submodels are re-verified.
    bool ActualizarElemento(TElemento* Elemento, const std::string& Definicion,
                            const std::string& Descripcion, int Dimension,
                            TModoDefinicion TablaFuncion, const std::string& Unidades);
    void EditarNombreElemento();
    void EditarFormatoElementos();
    void EditarFormatoFlujo();
    void DescripcionSector();
    void BuscarElemento();
    void AcercaDe();

    // Keys (the window's menu commands send Delete, E, Ctrl+E and Ctrl+F to TeclaAbajo) -------
    /// PageUp and PageDown (sideways with Shift) scroll a page, Home and End to the diagram's
    /// top-left and bottom-right corners; false for any other key.
    bool TeclaDesplazamiento(const QKeyEvent& Evento);

    // Export ---------------------------------------------------------------------------------
    /// The whole diagram at the current zoom in the format its name says: a 16-colour BMP for
    /// ".bmp", PNG and the other formats Qt writes by their suffix; an unknown suffix shows
    /// message 1046 and writes nothing, a file that cannot be written 1029.
    void ExportarModeloGrafico(const std::filesystem::path& En_donde, int Filtro);
    /// ModeloComoTexto (Windows-1252, CR LF); message 1029 when the file cannot be written.
    void ExportarModeloTexto(const std::filesystem::path& En_donde, int Filtro);
    virtual std::string ModeloComoTexto() const;

    /// The whole diagram painted on a picture of its own, without the band (tests read it).
    QImage ImagenDiagrama() const;
    /// The picture of the part in view that paint events show; empty before any painting.
    const QImage& ImagenVista() const;
    QMenu* MenuEmergente() const { return FMenuEmergente; }
    /// The context menu of a link.
    QMenu* MenuLinea() const { return FMenuLinea; }

protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void wheelEvent(QWheelEvent* Evento) override;

    TDatosProyecto* ProyectoDiagrama() const override { return FDatosProyecto; }
    TListaElementos* ListaDeElementos() const override { return Elementos(); }
    TListaSector* ListaDeSectores() const override { return Sectores(); }
    ISectoresDiagrama& SectoresDiagrama() const override;
    TRectangulo ExtensionDiagrama() const override;
    /// Only the part in view is painted, at once, so that what painting computes (labels, the
    /// links' hit rectangles) is there as soon as the change is made.
    void PintarImagen() override;
    bool MostrarImagen(QPainter& P, const QRect& Zona) override;
    bool OlvidarImagen() override;
    /// Elements (a level with its free clouds) and sectors; links do not count.
    TRectangulo CajaDeLaSeleccion() const override;
    void DeSeleccionarTodo() override;
    void TerminarNombreDeLaCaja() override;
    void EditarFormatoSeleccion() override { EditarFormatoElementos(); }
    void AyudaDeLaSeleccion() override;
    /// Goes through RecibirMensaje, as the controller's messages do.
    void EnviarMensaje(int32_t Id, int32_t P1, int32_t P2, std::string Texto = {}) override;
    /// Also repaints.
    void CancelarEdicionNombre() override;

private:
    void RatonAbajoLienzo(Qt::MouseButton Boton, Qt::KeyboardModifiers Teclas,
                          QPoint Punto) override;
    void RatonMovidoLienzo(Qt::KeyboardModifiers Teclas, QPoint Punto) override;
    void RatonArribaLienzo(Qt::MouseButton Boton, Qt::KeyboardModifiers Teclas,
                           QPoint Punto) override;
    void DobleClicLienzo() override;
    /// The project's first scenario, or nullptr when it has none.
    TEscenario* PrimerEscenario() const;
    /// What follows reading the diagram (Leido: whether it was read): the first scenario in
    /// use and checked, bookmarks cleared, the save state and a repaint.
    bool TrasCargar(bool Leido);

    void CrearObjeto(int32_t X, int32_t Y);
    void ArrastrarObjeto(int32_t X, int32_t Y);
    void TerminarCreacion(int32_t X, int32_t Y);
    void MostrarMenu(int32_t X, int32_t Y);
    void Hover(int32_t X, int32_t Y);
    TElemento* NombreEnPunto(int32_t X, int32_t Y) const;
    /// The controller's object under the point, looking only at the objects the painter finds
    /// near it when what it kept is current.
    TObjeto* ObjetoEn(int32_t X, int32_t Y) const;
    void TerminarEdicionNombre(const std::string& Texto);
    /// The part of the canvas in the viewport.
    QRect ZonaVisible() const;
    /// Zona and a margin around it, within the canvas: what is painted to show Zona.
    QRect ZonaConMargen(const QRect& Zona) const;
    /// Zona of the canvas (clearing, pages, diagram and what is being drawn) on Tesela, whose
    /// top-left pixel is Zona's.
    void PintarZona(TLienzoImagenQt& Tesela, const QRect& Zona);
    void ActualizarCursor();
    void DepurarMarcas();
    void RecibirMensaje(TMensaje& Mensaje);
    TListaElementos* Elementos() const;
    TListaSector* Sectores() const;

    TCuadroEnNube CuadroDeNube = TCuadroEnNube::cnNinguno;
    TEscenario* FEscenarioUso = nullptr;
    TDatosProyecto* FDatosProyecto = nullptr;

    std::unique_ptr<TManejadorElementos> FManejadorElementos;
    /// The part of the diagram in view and a small margin (FZonaTesela, canvas pixels), never
    /// more: what paint events show and the band is drawn over.
    std::unique_ptr<TLienzoImagenQt> FTesela;
    QRect FZonaTesela;
    /// A link, flow or sector being drawn: in no list until the gesture ends.
    TObjeto* FArrastrado = nullptr;
    QMenu* FMenuEmergente = nullptr;
    QMenu* FMenuLinea = nullptr;
    QAction* FAccionNombre = nullptr;
    QAction* FAccionPropiedades = nullptr;
    QAction* FAccionFormato = nullptr;
    QAction* FAccionFlujo = nullptr;
};
