#pragma once

#include "Comunes/UMensaje.h"
#include "Editor/ULienzo.h"
#include "Editor/UOrdenesSector.h"
#include "Editor/UReglasEditor.h"
#include "Editor/USeleccionDiagrama.h"

#include <QScrollArea>

#include <memory>
#include <string>

class QKeyEvent;
class QLineEdit;
class TDatosProyecto;
class TElemento;
class TLienzoDiagrama;
class TListaElementos;
class TListaSector;
class TObjeto;
class TPintor;
struct TFormatoElegido;
struct TFormatoElementos;

/// What the diagram editors share: a scroll area over a canvas that shows a picture of the
/// diagram, with zoom, the rubber band and the moving box drawn over it, the in-place name box,
/// the selection steps and the key table. Each editor supplies its own picture, lists,
/// controller and gestures through the hooks below.
class TEditorDiagrama : public QScrollArea {
    Q_OBJECT

public:
    /// Pintor draws the diagram (owned). The canvas is named NombreLienzo.
    TEditorDiagrama(QWidget* Padre, std::unique_ptr<TPintor> Pintor, const QString& NombreLienzo);
    ~TEditorDiagrama() override;

    TEventoMensaje OnMensaje;

    /// True when saved; always true on a read-only project. A new value reports 5.
    bool Guardado() const;
    void SetGuardado(bool Valor);
    /// A diagram that could not be read: shown, never changed, as on a read-only project.
    void SetBloqueado(bool Valor) { FBloqueado = Valor; }

    // The tool ------------------------------------------------------------------------------
    TTipoElemento ElementoSeleccionado() const { return FElementoSeleccionado; }
    /// Keep the tool after a creation (otherwise it goes back to Flecha unless Ctrl is held).
    bool MantenerTipoElemento() const { return FMantenerTipoElemento; }
    void SetMantenerTipoElemento(bool Valor) { FMantenerTipoElemento = Valor; }

    // Zoom and scrolling -------------------------------------------------------------------
    float ZoomValor() const;
    /// Kept within 0.5 .. 2.0, then the canvas is sized and repainted.
    virtual void SetZoomValor(float Valor);
    void ZoomMas();
    void ZoomMenos();
    int PosicionHorizontal() const;
    void SetPosicionHorizontal(int Valor);
    int PosicionVertical() const;
    void SetPosicionVertical(int Valor);

    // Sector look (not undoable): the selected sectors' and the one stored ------------------
    TEstiloPluma TipoPlumaSector() const;
    void SetTipoPlumaSector(TEstiloPluma Valor);
    int AnchoPlumaSector() const;
    void SetAnchoPlumaSector(int Valor);
    TDrawingTool FormaSectorSector() const;
    void SetFormaSectorSector(TDrawingTool Valor);
    TColor ColorSector() const;
    void SetColorSector(TColor Valor);

    // The selection ---------------------------------------------------------------------------
    /// Selects the element after (or before) the first selected one, alone; nothing in an
    /// empty diagram.
    void SeleccionarSiguiente(bool Adelante);
    /// Selects the element alone and scrolls it into view.
    void CentrarElemento(TElemento* Elemento);
    /// Message 9: 1 when forced, else the number of selected sectors; nothing without a
    /// project.
    void EnviarMensajeSector(bool ObligarAUno);
    /// The project's administration dialog; a change there leaves the diagram unsaved.
    bool VerAdministracion();

    // Keys -----------------------------------------------------------------------------------
    /// The key table for a key the window passes on. Nothing in a read-only project. Digits
    /// are read from the key's position on the keyboard when the event carries it, so
    /// Ctrl+Shift+digit works under every layout.
    void TeclaAbajo(const QKeyEvent& Evento);

    // For the window and tests ----------------------------------------------------------------
    QWidget* Lienzo() const;
    /// The in-place rename box (hidden when no rename is open).
    QLineEdit* CajaNombre() const { return FEIdentificador; }
    /// The element, sector, or nullptr whose name the box edits.
    TElemento* ElementoEnEdicionNombre() const { return FElementoEnEdicionNombre; }
    TEstadoRaton Estado() const { return FEstado; }
    /// The rubber band or the moved box, canvas pixels; empty when none is shown.
    TRectangulo CuadroDeSeleccion() const { return FCuadroDeSeleccion; }
    /// Sizes the canvas, paints the diagram again into the picture and shows it, as after any
    /// change: what changed is measured again.
    void Redibujar();
    /// Redibujar for a diagram that has not changed since the last one (the view moved or
    /// grew, something being drawn over it moved): only what is near the view is painted.
    void RepintarVista();
    /// Measures what the painter left for later (a diagram just opened measures only what is
    /// near the view; a hidden editor paints nothing), so that clicks, selections and saving
    /// read every label and link as painting leaves them; the canvas then takes its size from
    /// the placed labels. Every mouse and key event starts with it.
    void CompletarMedidas();
    /// The diagram's extent in model pixels, as the canvas takes its size from it.
    TRectangulo Extension() { return ExtensionVigente(); }

    // Commands each editor carries out its own way (the key table calls them) ------------------
    virtual void EliminarSeleccion() = 0;
    virtual void SeleccionarTodo() = 0;
    virtual void MoverSeleccion(int CuantoX, int CuantoY) = 0;
    virtual void EditarElementoSeleccionado() = 0;
    virtual void SetElementoSeleccionado(TTipoElemento Valor) = 0;
    virtual void ColocarMarca(TElemento* Elemento, int Marca) = 0;
    /// Centres the bookmarked element; nothing for an empty slot.
    virtual void BuscarMarca(int Marca) = 0;

protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    bool event(QEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    void scrollContentsBy(int dx, int dy) override;

    // The editor's lists and project --------------------------------------------------------
    virtual TDatosProyecto* ProyectoDiagrama() const = 0;
    virtual TListaElementos* ListaDeElementos() const = 0;
    virtual TListaSector* ListaDeSectores() const = 0;
    /// The controller's sector grip and style.
    virtual ISectoresDiagrama& SectoresDiagrama() const = 0;
    bool SoloLectura() const;

    // Hooks ----------------------------------------------------------------------------------
    /// The furthest corner the diagram reaches, model pixels.
    virtual TRectangulo ExtensionDiagrama() const = 0;
    // The picture: none here, so that the palette events this constructor raises find none.
    /// Paints the picture the canvas shows (the canvas is sized).
    virtual void PintarImagen() {}
    /// Shows Zona of the canvas from the picture; false when there is nothing to show.
    virtual bool MostrarImagen(QPainter&, const QRect&) { return false; }
    /// Drops the picture, made with the palette just left; false when there was none.
    virtual bool OlvidarImagen() { return false; }
    /// The box around what a drag moves, model pixels; empty without any.
    virtual TRectangulo CajaDeLaSeleccion() const = 0;
    virtual void DeSeleccionarTodo() = 0;
    /// Ends the rename with the box's text.
    virtual void TerminarNombreDeLaCaja() = 0;
    virtual void EditarFormatoSeleccion() = 0;
    /// The help of what is selected (F1); none by default.
    virtual void AyudaDeLaSeleccion() {}
    virtual void EnviarMensaje(int32_t Id, int32_t P1, int32_t P2, std::string Texto = {}) = 0;

    // The canvas' mouse -----------------------------------------------------------------------
    virtual void RatonAbajoLienzo(Qt::MouseButton Boton, Qt::KeyboardModifiers Teclas,
                                  QPoint Punto) = 0;
    virtual void RatonMovidoLienzo(Qt::KeyboardModifiers Teclas, QPoint Punto) = 0;
    virtual void RatonArribaLienzo(Qt::MouseButton Boton, Qt::KeyboardModifiers Teclas,
                                   QPoint Punto) = 0;
    virtual void DobleClicLienzo() = 0;
    TPunto PantallaAModelo(QPoint Punto) const;

    // The band and the moving box -------------------------------------------------------------
    /// A band starts at the model point (X, Y).
    void IniciarBanda(int32_t X, int32_t Y);
    /// The band's far corner follows the pointer.
    void EstirarBanda(int32_t X, int32_t Y);
    /// The band in model pixels; false when it encloses nothing.
    bool BandaEnModelo(TRectangulo& Cuadro) const;
    /// The band or the box goes; Anterior is where it stood.
    void QuitarBanda(const TRectangulo& Anterior);
    /// The box around the selection starts to follow the pointer from (X, Y).
    void IniciarMovimiento(int32_t X, int32_t Y);
    /// The box follows the pointer but never leaves the canvas.
    void PasoMovimiento(int32_t X, int32_t Y);
    /// The last step and the box goes; true when the selection is to move (by
    /// AnteriorPosClick - PosClick).
    bool TerminarMovimiento(int32_t X, int32_t Y);
    /// A press on a selected sector's grip starts resizing that sector; false elsewhere.
    bool IniciarTamanoSector(int32_t X, int32_t Y);
    /// The sector being resized follows the pointer; false when no sector is.
    bool SeguirTamanoSector(int32_t X, int32_t Y, TCuando Cuando);
    /// The release ends the gesture: back to no gesture and, unless Ctrl is held or the tool
    /// is kept, to the arrow; the sector selection is reported.
    void TerminarGesto(Qt::KeyboardModifiers Teclas);
    /// Adds to Caja the box of every selected sector.
    void UnirSectoresSeleccionados(TRectangulo& Caja) const;

    // The name box ----------------------------------------------------------------------------
    /// Opens the box on Objeto's name (not for clones nor names that are not horizontal).
    void IniciarEdicionNombre(TElemento* Objeto);
    /// Closes the box without renaming.
    virtual void CancelarEdicionNombre();

    /// The canvas sized for the diagram: the model's pages, the whole view, and half a view
    /// beyond the furthest element.
    QSize TamanoLienzo();
    void AjustarTamanoLienzo();
    /// ExtensionDiagrama, asked again only after Redibujar or AjustarTamanoLienzo.
    TRectangulo ExtensionVigente();
    void EjecutarAccion(const TAccionTeclado& Accion);

    bool FMantenerTipoElemento = false;
    bool FPermitirTecla = true;
    bool FGuardado = true;
    bool FBloqueado = false;
    bool PintarElementos = true;
    /// The diagram's extension as last asked, while FExtensionAlDia.
    TRectangulo FExtension;
    bool FExtensionAlDia = false;
    TPunto PosClick, AnteriorPosClick;
    TObjeto* EncimaDe = nullptr;
    TCuadroLinea CuadroDeLinea = TCuadroLinea::clNinguno;
    TRectangulo FCuadroDeSeleccion;
    TTipoElemento FElementoSeleccionado = TTipoElemento::Flecha;
    TEstadoRaton FEstado = TEstadoRaton::erNinguno;
    TElemento* FElementoEnEdicionNombre = nullptr;
    TMarcasEditor FMarcas;

    std::unique_ptr<TPintor> FPintor;
    QWidget* FLienzo = nullptr; // the canvas, owned by the scroll area
    QLineEdit* FEIdentificador = nullptr;

private:
    friend class TLienzoDiagrama;
    /// The canvas sized, the part in view painted and shown.
    void PintarYMostrar();
    void PintarLienzo(QPainter& P, const QRect& Zona);
    void ActualizarBanda(const TRectangulo& Anterior);
};

/// The key table's code of a Qt key; 0 for keys the table does not know. Digits are read from
/// the key's place on the keyboard.
uint16_t CodigoTecla(const QKeyEvent& Evento);
/// The selection's modifiers of a Qt event's.
TShiftState Modificadores(Qt::KeyboardModifiers M);
/// A box with no width or no height.
bool CajaVacia(const TRectangulo& R);
/// The union of two boxes; an empty Caja becomes R.
void UnirCaja(TRectangulo& Caja, const TRectangulo& R);
/// The change the format dialog's choice asks of the selected elements.
TFormatoElementos FormatoAAplicar(const TFormatoElegido& Elegido);
