#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UMensaje.h"
#include "Editor/ULienzo.h"
#include "Editor/UReglasEditor.h"

#include <QScrollArea>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QDialog;
class QKeyEvent;
class QLineEdit;
class QMenu;
class TDatosEnMemoria;
class TDatosProyectoInfluencia;
class TElemento;
class TLienzoImagenQt;
class TLienzoInfluencias;
class TLinea;
class TListaElementosInfluencia;
class TListaSectorInfluencia;
class TManejadorElementosInfluencias;
class TPintorInfluencias;

/// Shows a dialog modally and answers its result (tests answer without showing it).
using TEjecutarDialogo = std::function<int(QDialog& Dialogo)>;

/// The influence diagram's view and editor: a scroll area over a canvas showing a picture of
/// the diagram. It owns its painter and editing controller, turns mouse gestures and keys into
/// controller operations, offers the context menus of elements, loop markers and lines and an
/// in-place name box, and reports the tool (3), the save state (5) and the sector selection (9)
/// through OnMensaje. A window hosts it as its central widget and forwards its menu commands
/// to the public operations below.
class TEditorInfluencias : public QScrollArea {
    Q_OBJECT

public:
    explicit TEditorInfluencias(QWidget* Padre = nullptr);
    ~TEditorInfluencias() override;

    TEventoMensaje OnMensaje;
    /// How the editor's dialogs are shown; unset, each one's exec().
    TEjecutarDialogo EjecutarDialogo;

    // The project ---------------------------------------------------------------------------
    /// Not owned. A new project closes the name box and clears the bookmarks.
    TDatosProyectoInfluencia* DatosProyecto() const { return FDatosProyecto; }
    void SetDatosProyecto(TDatosProyectoInfluencia* Valor);
    TManejadorElementosInfluencias& ManejadorElementosI() const { return *FManejador; }
    TPintorInfluencias& Pintor() const { return *FPintor; }
    /// True when saved; always true on a read-only project. A new value reports 5.
    bool Guardado() const;
    void SetGuardado(bool Valor);

    // The tool ------------------------------------------------------------------------------
    TTipoElemento ElementoSeleccionado() const { return FElementoSeleccionado; }
    /// Flecha, ElementoI, CicloI, ClonI, SectorI, InformacionI or MaterialI; a new one takes its
    /// cursor and reports 3 (the sector tool also deselects the sectors and reports 9 with 1).
    void SetElementoSeleccionado(TTipoElemento Valor);
    /// Keep the tool after a creation (otherwise it goes back to Flecha unless Ctrl is held).
    bool MantenerTipoElemento() const { return FMantenerTipoElemento; }
    void SetMantenerTipoElemento(bool Valor) { FMantenerTipoElemento = Valor; }
    /// While false the properties dialog does not open.
    void SetSePuedeEditarElemento(bool Valor) { FSePuedeEditarElemento = Valor; }

    // Zoom ----------------------------------------------------------------------------------
    float ZoomValor() const;
    /// Kept within 0.5 .. 2.0, then redrawn.
    void SetZoomValor(float Valor);
    void ZoomMas();
    void ZoomMenos();

    // Sector look ---------------------------------------------------------------------------
    TColor ColorSector() const;
    void SetColorSector(TColor Valor);
    TDrawingTool FormaSectorSector() const;
    void SetFormaSectorSector(TDrawingTool Valor);
    TEstiloPluma TipoPlumaSector() const;
    void SetTipoPlumaSector(TEstiloPluma Valor);
    int AnchoPlumaSector() const;
    void SetAnchoPlumaSector(int Valor);

    // Bookmarks -----------------------------------------------------------------------------
    /// Kept by element: deleting the element clears every bookmark of it.
    void ColocarMarca(TElemento* Elemento, int Marca);
    TElemento* MarcaDe(int Marca) const;

    // Loading and saving ---------------------------------------------------------------------
    /// The influence stream; the saved state becomes the result.
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio);
    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio);
    bool Guardar(const std::filesystem::path& Archivo);
    /// The project's administration dialog; a change there leaves the diagram unsaved.
    bool VerAdministracion();

    // Commands a window forwards -------------------------------------------------------------
    void Copiar();
    void Cortar();
    void Pegar();
    void EliminarSeleccion();
    void SeleccionarTodo();
    void SeleccionarSiguiente(bool Adelante);
    void MoverSeleccion(int CuantoX, int CuantoY);
    /// Selects the element alone and scrolls it into view.
    void CentrarElemento(TElemento* Elemento);
    bool ExisteUnElementoSeleccionado() const;
    /// Message 9: 1 when forced, else the number of selected sectors.
    void EnviarMensajeSector(bool ObligarAUno);

    // Dialogs --------------------------------------------------------------------------------
    void EditarElementoSeleccionado();
    void EditarFormatoElemento();
    void EditarNombreElemento();
    void DescripcionSector();
    void PosicionSignoLinea();
    void BuscarElemento();

    // Keys -----------------------------------------------------------------------------------
    /// The key table for a key the window passes on. Nothing in a read-only project.
    void TeclaAbajo(const QKeyEvent& Evento);

    // For the window and tests ----------------------------------------------------------------
    QWidget* Lienzo() const;
    const QImage& ImagenDiagrama() const;
    QLineEdit* CajaNombre() const { return FEIdentificador; }
    /// The element, sector, or nullptr whose name the box edits.
    TElemento* ElementoEnEdicionNombre() const { return FElementoEnEdicionNombre; }
    QMenu* MenuElementos() const { return FMenuEmergenteEI; }
    QMenu* MenuCiclos() const { return FMenuEmergenteCI; }
    QMenu* MenuLineas() const { return FMenuEmergenteLinea; }
    TEstadoRaton Estado() const { return FEstado; }
    /// The rubber band or the moved box, canvas pixels; empty when none is shown.
    TRectangulo CuadroDeSeleccion() const { return FCuadroDeSeleccion; }
    /// Paints the diagram again into the picture and shows it.
    void Redibujar();

protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    bool event(QEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TLienzoInfluencias;
    void RatonAbajoLienzo(Qt::MouseButton Boton, Qt::KeyboardModifiers Teclas, QPoint Punto);
    void RatonMovidoLienzo(QPoint Punto);
    void RatonArribaLienzo(Qt::KeyboardModifiers Teclas, QPoint Punto);
    void DobleClicLienzo();
    void PintarLienzo(QPainter& P, const QRect& Zona);
    void MenuContextual(int32_t X, int32_t Y, Qt::KeyboardModifiers Teclas);

    void CrearObjeto(int32_t X, int32_t Y);
    void TerminarCreacion(int32_t X, int32_t Y);
    void IniciarMovimiento(int32_t X, int32_t Y);
    void PasoMovimiento(int32_t X, int32_t Y);
    TRectangulo CajaDeLaSeleccion() const;
    void ActualizarBanda(const TRectangulo& Anterior);

    TElemento* NombreEnPunto(int32_t X, int32_t Y) const;
    void IniciarEdicionNombre(TElemento* Objeto);
    /// False when the controller refused the name (the box stays open on it).
    bool TerminarEdicionNombre(const QString& Texto);
    void CancelarEdicionNombre();
    /// Closes the box when its element is no longer in the diagram.
    void RevisarEdicionNombre();

    int Ejecutar(QDialog& Dialogo);
    QSize TamanoLienzo();
    void PintarImagen();
    TPunto PantallaAModelo(QPoint Punto) const;
    bool SoloLectura() const;
    void RecibirMensaje(TMensaje& Mensaje);
    void EnviarMensaje(int32_t Id, int32_t P1, int32_t P2);
    void EjecutarAccion(const TAccionTeclado& Accion);
    TListaElementosInfluencia* Elementos() const;
    TListaSectorInfluencia* Sectores() const;
    void CambiarCiclo(int Signo, int Sentido);
    void CambiarLinea(int Signo, bool AlternarRetardo);

    bool FMantenerTipoElemento = false;
    bool FSePuedeEditarElemento = true;
    bool FPermitirTecla = true;
    bool FGuardado = true;
    bool PintarElementos = true;
    TPunto PosClick, AnteriorPosClick;
    TObjeto* EncimaDe = nullptr;
    TCuadroLinea CuadroDeLinea = TCuadroLinea::clNinguno;
    TRectangulo FCuadroDeSeleccion;
    TTipoElemento FElementoSeleccionado = TTipoElemento::Flecha;
    TEstadoRaton FEstado = TEstadoRaton::erNinguno;
    TElemento* FElementoEnEdicionNombre = nullptr;
    TMarcasEditor FMarcas;
    TDatosProyectoInfluencia* FDatosProyecto = nullptr;

    std::unique_ptr<TPintorInfluencias> FPintor;
    std::unique_ptr<TManejadorElementosInfluencias> FManejador;
    std::unique_ptr<TLienzoImagenQt> FImagen;
    TLienzoInfluencias* PBInfluencias = nullptr; // owned by the scroll area
    QLineEdit* FEIdentificador = nullptr;
    QMenu* FMenuEmergenteEI = nullptr;
    QMenu* FMenuEmergenteCI = nullptr;
    QMenu* FMenuEmergenteLinea = nullptr;
};
