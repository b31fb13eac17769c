/*
 * Drives a scrollable diagram editor: a canvas widget forwards paint and mouse events to the
 * editor, which keeps the zoom, selection, rubber band, name box and keyboard actions. Content
 * changes go through Redibujar and view-only changes through RepintarVista; both size the canvas,
 * have the picture made and then ask Qt for a paint, which PintarLienzo answers by showing that
 * picture with the band on top. Mouse and key input first completes pending measures, so that it
 * works on final positions. FEstado, EncimaDe and FCuadroDeSeleccion carry a gesture from its
 * start through its steps to its end. Gesture points are in model units, while the band itself is
 * in canvas pixels.
 */
#include "Editor/UEditorDiagrama.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UTextoQt.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UOrdenesSector.h"
#include "Editor/UOrdenesEdicion.h"
#include "Editor/UPintor.h"
#include "Editor/UPropiedadesGraficas.h"
#include "Editor/UReglasFormato.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

/// The paint box of a diagram: it shows the editor's picture and hands the mouse to it.
class TLienzoDiagrama : public QWidget {
public:
    TLienzoDiagrama(TEditorDiagrama& Editor, const QString& Nombre)
        : QWidget(nullptr), FEditor(Editor)
    {
        setObjectName(Nombre);
        // Without tracking, Qt sends move events only while a button is held; with it the editor
        // also follows the bare pointer.
        setMouseTracking(true);
        // Qt no longer clears the background before a paint, so the editor's picture has to cover
        // the whole exposed area.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The canvas never takes the focus, so keys stay with the scroll area around it.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* Evento) override
    {
        QPainter p(this);
        FEditor.PintarLienzo(p, Evento->rect());
    }
    void mousePressEvent(QMouseEvent* E) override
    {
        // Completed before the position is handed over: the canvas may change size here and
        // elements may get their final measures, which the press then works on.
        FEditor.CompletarMedidas();
        FEditor.RatonAbajoLienzo(E->button(), E->modifiers(), E->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* E) override
    {
        FEditor.CompletarMedidas();
        FEditor.RatonMovidoLienzo(E->modifiers(), E->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        FEditor.CompletarMedidas();
        FEditor.RatonArribaLienzo(E->button(), E->modifiers(), E->position().toPoint());
    }
    // The second press of a double click arrives as this event alone: it opens the dialog and
    // changes no selection.
    void mouseDoubleClickEvent(QMouseEvent* E) override
    {
        FEditor.CompletarMedidas();
        if (E->button() == Qt::LeftButton)
            FEditor.DobleClicLienzo();
    }

private:
    TEditorDiagrama& FEditor;
};

TShiftState Modificadores(Qt::KeyboardModifiers M)
{
    return {M.testFlag(Qt::ShiftModifier), M.testFlag(Qt::ControlModifier),
            M.testFlag(Qt::AltModifier)};
}

// Only a zero width or height counts as empty. A band dragged up or left has Right < Left or
// Bottom < Top and is still a band: {50, 50, 30, 30} is not empty.
bool CajaVacia(const TRectangulo& R)
{
    return R.Left == R.Right || R.Top == R.Bottom;
}

// An empty Caja is replaced rather than merged, so a caller can start from {}: joining {40, 30,
// 90, 60} to {0, 0, 0, 0} gives {40, 30, 90, 60}, without pulling in the origin. R must have its
// corners in order, as its Left and Top only enter the minimum and its Right and Bottom only the
// maximum.
void UnirCaja(TRectangulo& Caja, const TRectangulo& R)
{
    if (CajaVacia(Caja))
        Caja = R;
    else
        Caja = {std::min(Caja.Left, R.Left), std::min(Caja.Top, R.Top),
                std::max(Caja.Right, R.Right), std::max(Caja.Bottom, R.Bottom)};
}

// The values are copied whether or not their Cambio flag is set, so the flags have to travel with
// them.
TFormatoElementos FormatoAAplicar(const TFormatoElegido& Elegido)
{
    TFormatoElementos formato;
    formato.CambioTamano = Elegido.CambioTamano;
    formato.CambioColor = Elegido.CambioColor;
    formato.CambioUbicacionNombre = Elegido.CambioUbicacionNombre;
    formato.CambioDireccionNombre = Elegido.CambioDireccionNombre;
    formato.Tamano = Elegido.Tamano;
    formato.Color = Elegido.Color;
    formato.UbicacionNombre = Elegido.UbicacionNombre;
    formato.DireccionNombre = Elegido.DireccionNombre;
    return formato;
}

// Translates a Qt key into the editor's own code, with 0 for a key it does not handle. Tab and
// Backtab share one code; TeclaAbajo tells them apart through the shift state.
uint16_t CodigoTecla(const QKeyEvent& Evento)
{
    switch (Evento.key()) {
    case Qt::Key_Backspace: return Teclas::Retroceso;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Teclas::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Teclas::Intro;
    case Qt::Key_Escape: return Teclas::Escape;
    case Qt::Key_Left: return Teclas::Izquierda;
    case Qt::Key_Up: return Teclas::Arriba;
    case Qt::Key_Right: return Teclas::Derecha;
    case Qt::Key_Down: return Teclas::Abajo;
    case Qt::Key_Delete: return Teclas::Suprimir;
    case Qt::Key_E: return Teclas::E;
    case Qt::Key_F: return Teclas::F;
    case Qt::Key_F1: return Teclas::F1;
    default: break;
    }
    // Tested after the switch, so that arrows, Enter and Delete from the keypad still work while
    // its digits are ignored.
    if (Evento.modifiers().testFlag(Qt::KeypadModifier))
        return 0;
    // The scan code goes along with the key because on some keyboard layouts the digit row gives
    // other symbols. A negative result means no digit; digit 3 becomes Teclas::Cero + 3.
    const int digito = DigitoDeTecla(Evento.nativeScanCode(), uint32_t(Evento.key()));
    return digito < 0 ? 0 : uint16_t(Teclas::Cero + digito);
}

TEditorDiagrama::TEditorDiagrama(QWidget* Padre, std::unique_ptr<TPintor> Pintor,
                                 const QString& NombreLienzo)
    : QScrollArea(Padre), FPintor(std::move(Pintor))
{
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    // The editor sizes the canvas itself in TamanoLienzo; a resizable widget would be stretched by
    // the scroll area instead.
    setWidgetResizable(false);

    // A child of the viewport, not of the canvas, so it floats above the picture and has to be
    // moved by hand in scrollContentsBy.
    FEIdentificador = new QLineEdit(viewport());
    FEIdentificador->setObjectName(QStringLiteral("EIdentificador"));
    FEIdentificador->setFrame(false);
    FEIdentificador->hide();
    // Lets eventFilter take Return, Enter and Escape before the line edit handles them.
    FEIdentificador->installEventFilter(this);

    FPintor->SetParaCliente(true);
    FPintor->SetColorFondo(clWindow);
    FLienzo = new TLienzoDiagrama(*this, NombreLienzo);
    // The scroll area takes ownership of the canvas here.
    setWidget(FLienzo);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    FEIdentificador->setFont(FLienzo->font());
}

TEditorDiagrama::~TEditorDiagrama()
{
    FPintor->SetLienzo(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The project

bool TEditorDiagrama::SoloLectura() const
{
    // Without a project only the editor's own lock counts.
    const TDatosProyecto* proyecto = ProyectoDiagrama();
    return FBloqueado || (proyecto && proyecto->SoloLectura());
}

bool TEditorDiagrama::Guardado() const
{
    // A read-only diagram always reports itself as saved, whatever FGuardado holds.
    return SoloLectura() || FGuardado;
}

void TEditorDiagrama::SetGuardado(bool Valor)
{
    // Compared with Guardado(), not with the raw flag, so a read-only diagram ignores a request to
    // mark it saved. The message carries 1 for saved and 2 for unsaved.
    if (Valor == Guardado())
        return;
    FGuardado = Valor;
    EnviarMensaje(5, Valor ? 1 : 2, 0);
}

bool TEditorDiagrama::VerAdministracion()
{
    TDatosProyecto* proyecto = ProyectoDiagrama();
    if (!proyecto)
        return false;
    const bool cambio = proyecto->VerAdministracion();
    if (cambio)
        SetGuardado(false);
    return cambio;
}

// ---------------------------------------------------------------------------------------------
// Zoom and scrolling

float TEditorDiagrama::ZoomValor() const
{
    return FPintor->Zoom();
}

void TEditorDiagrama::SetZoomValor(float Valor)
{
    FPintor->SetZoom(Valor);
    Redibujar();
}

void TEditorDiagrama::ZoomMas()
{
    SetZoomValor(PasoZoom(ZoomValor(), 1));
}

void TEditorDiagrama::ZoomMenos()
{
    SetZoomValor(PasoZoom(ZoomValor(), -1));
}

int TEditorDiagrama::PosicionHorizontal() const
{
    return horizontalScrollBar()->value();
}

void TEditorDiagrama::SetPosicionHorizontal(int Valor)
{
    horizontalScrollBar()->setValue(Valor);
}

int TEditorDiagrama::PosicionVertical() const
{
    return verticalScrollBar()->value();
}

void TEditorDiagrama::SetPosicionVertical(int Valor)
{
    verticalScrollBar()->setValue(Valor);
}

void TEditorDiagrama::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // The base class moves only the canvas; the open name box must shift by the same amount to
    // stay over its element.
    if (FElementoEnEdicionNombre)
        FEIdentificador->move(FEIdentificador->pos() + QPoint(dx, dy));
}

// ---------------------------------------------------------------------------------------------
// Sector look

TEstiloPluma TEditorDiagrama::TipoPlumaSector() const
{
    return SectoresDiagrama().TipoPlumaSector();
}

// The setters of the sector look pass the value to SectoresDiagrama(), which holds it, and redraw
// at once.
void TEditorDiagrama::SetTipoPlumaSector(TEstiloPluma Valor)
{
    SectoresDiagrama().SetTipoPlumaSector(Valor);
    Redibujar();
}

int TEditorDiagrama::AnchoPlumaSector() const
{
    return SectoresDiagrama().AnchoPlumaSector();
}

void TEditorDiagrama::SetAnchoPlumaSector(int Valor)
{
    SectoresDiagrama().SetAnchoPlumaSector(Valor);
    Redibujar();
}

TDrawingTool TEditorDiagrama::FormaSectorSector() const
{
    return SectoresDiagrama().FormaSectorSector();
}

void TEditorDiagrama::SetFormaSectorSector(TDrawingTool Valor)
{
    SectoresDiagrama().SetFormaSectorSector(Valor);
    Redibujar();
}

TColor TEditorDiagrama::ColorSector() const
{
    return SectoresDiagrama().ColorSector();
}

void TEditorDiagrama::SetColorSector(TColor Valor)
{
    SectoresDiagrama().SetColorSector(Valor);
    Redibujar();
}

// ---------------------------------------------------------------------------------------------
// The selection

void TEditorDiagrama::SeleccionarSiguiente(bool Adelante)
{
    TListaElementos* lista = ListaDeElementos();
    if (!lista)
        return;
    // Steps from the first selected element in list order; with none selected, IndiceSiguiente
    // receives -1.
    int primero = -1;
    for (int i = 0; i < lista->Count() && primero < 0; ++i)
        if (const TVariablesGraficas* v = LeerVariablesGraficas(lista->Get(i));
            v && v->IsSelected)
            primero = i;
    const int siguiente = IndiceSiguiente(lista->Count(), primero, Adelante);
    if (siguiente < 0)
        return; // an empty diagram has nothing to step to
    // Deselecting comes after the search, since the old selection is the starting point of the
    // step.
    DeSeleccionarTodo();
    if (TVariablesGraficas* v = ObtenerVariablesGraficas(lista->Get(siguiente)))
        v->IsSelected = true;
    Redibujar();
}

void TEditorDiagrama::CentrarElemento(TElemento* Elemento)
{
    TVariablesGraficas* v = Elemento ? ObtenerVariablesGraficas(Elemento) : nullptr;
    if (!v)
        return;
    DeSeleccionarTodo();
    v->IsSelected = true;
    Redibujar(); // the canvas gets its size before the scroll bars are set
    // The scroll bars clamp what they are given, so an element near the top or left edge ends up
    // visible but off centre.
    const TPunto p =
        PosicionCentrada(v->Rct, viewport()->width(), viewport()->height(), ZoomValor());
    SetPosicionHorizontal(p.X);
    SetPosicionVertical(p.Y);
}

void TEditorDiagrama::EnviarMensajeSector(bool ObligarAUno)
{
    if (!ProyectoDiagrama())
        return;
    const TListaSector* sectores = ListaDeSectores();
    // ObligarAUno reports one selected sector without counting; a missing list counts as 0.
    const int n = ObligarAUno ? 1 : (sectores ? sectores->NumeroElementosSeleccionados() : 0);
    EnviarMensaje(9, n, 0);
}

// Starts a resize only when the point lies on the border of a selected sector; otherwise it
// returns false and leaves the gesture state untouched. EncimaDe keeps the sector for the later
// calls of SeguirTamanoSector.
bool TEditorDiagrama::IniciarTamanoSector(int32_t X, int32_t Y)
{
    TSector* sector = nullptr;
    if (!SectoresDiagrama().BordeDeSectorSeleccionado(X, Y, sector))
        return false;
    EncimaDe = sector;
    FEstado = TEstadoRaton::erCambiandoTamanoSector;
    SectoresDiagrama().CambiarTamanoSector(sector, X, Y, TCuando::tcIniciando);
    Redibujar();
    return true;
}

bool TEditorDiagrama::SeguirTamanoSector(int32_t X, int32_t Y, TCuando Cuando)
{
    // The cast also yields null when EncimaDe is null or another kind of element, so false means
    // that no sector is being resized.
    auto* sector = dynamic_cast<TSector*>(EncimaDe);
    if (!sector)
        return false;
    SectoresDiagrama().CambiarTamanoSector(sector, X, Y, Cuando);
    return true;
}

// Ends any gesture. The tool falls back to the arrow unless Control is held or
// FMantenerTipoElemento is set, which lets several elements be placed in a row.
void TEditorDiagrama::TerminarGesto(Qt::KeyboardModifiers Teclas)
{
    FEstado = TEstadoRaton::erNinguno;
    EncimaDe = nullptr;
    if (!Teclas.testFlag(Qt::ControlModifier) && !FMantenerTipoElemento)
        SetElementoSeleccionado(TTipoElemento::Flecha);
    EnviarMensajeSector(false);
}

void TEditorDiagrama::UnirSectoresSeleccionados(TRectangulo& Caja) const
{
    if (TListaSector* sectores = ListaDeSectores())
        for (int i = 0; i < sectores->Count(); ++i)
            if (TSector* s = sectores->Sector(i); s && s->Selected()) {
                // Origin and moving point are taken as the left-top and right-bottom corners. Caja
                // grows from whatever the caller already put in it.
                const TPunto a = s->OrigenSector(), b = s->MovePtSector();
                UnirCaja(Caja, {a.X, a.Y, b.X, b.Y});
            }
}

// ---------------------------------------------------------------------------------------------
// Painting

QWidget* TEditorDiagrama::Lienzo() const
{
    return FLienzo;
}

TRectangulo TEditorDiagrama::ExtensionVigente()
{
    // The extent is cached because resizing the view asks for it repeatedly. Redibujar and
    // AjustarTamanoLienzo drop it; RepintarVista keeps it, since the elements have not changed.
    if (!FExtensionAlDia) {
        FExtension = ExtensionDiagrama();
        FExtensionAlDia = true;
    }
    return FExtension;
}

QSize TEditorDiagrama::TamanoLienzo()
{
    const TRectangulo extension = ExtensionVigente();
    // Must precede the reads of AnchoModelo and AltoModelo below, so that they go with the current
    // extent.
    FPintor->CalcularHojas(extension);
    // Every visible point takes clicks, and half a view lies beyond the furthest element, so
    // that drawing toward an edge always finds room (the canvas grows with each element).
    const QSize vista = viewport()->size();
    const float z = ZoomValor();
    // The largest of three sizes wins on each axis. With a view 800 wide and an extent reaching
    // 1000 at zoom 1, the last term is 1000 + 400 = 1400; at zoom 0.5 it is 500 + 400 = 900.
    return {std::max({FPintor->AnchoModelo(), vista.width(),
                      Escalar(extension.Right, z) + vista.width() / 2}),
            std::max({FPintor->AltoModelo(), vista.height(),
                      Escalar(extension.Bottom, z) + vista.height() / 2})};
}

// Changes only the size of the canvas, after reading the extent anew; it does not make the picture
// again.
void TEditorDiagrama::AjustarTamanoLienzo()
{
    FExtensionAlDia = false;
    FLienzo->resize(TamanoLienzo());
}

void TEditorDiagrama::resizeEvent(QResizeEvent* Evento)
{
    QScrollArea::resizeEvent(Evento);
    // The view size enters the canvas size, so a larger window may need a larger picture. When the
    // painter's own size dominates, nothing changes and the repaint is spared.
    if (TamanoLienzo() != FLienzo->size())
        RepintarVista();
}

void TEditorDiagrama::Redibujar()
{
    // A painter that keeps its measures finds by their stamps what changed.
    FExtensionAlDia = false;
    FPintor->AnunciarCambio();
    PintarYMostrar();
}

// For changes of the view alone: the painter is told that the lists are unchanged, and the cached
// extent stays valid. After a change to the elements, call Redibujar instead.
void TEditorDiagrama::RepintarVista()
{
    FPintor->SinCambiosEnLasListas();
    PintarYMostrar();
}

void TEditorDiagrama::PintarYMostrar()
{
    // While PintarElementos is off, redraw requests end here, so whoever turns it back on has to
    // redraw.
    if (!PintarElementos)
        return;
    // The size comes first, so that the picture is made for the canvas as it will be shown.
    FLienzo->resize(TamanoLienzo());
    PintarImagen();
    FLienzo->update();
}

// Finishes measures the painter had left pending. It costs little when there are none, which is
// why every mouse and key handler can call it first.
void TEditorDiagrama::CompletarMedidas()
{
    if (!ProyectoDiagrama() || !FPintor->MedidasPendientes())
        return;
    FPintor->CompletarMedidas();
    // The extent was read with labels not placed yet; the view does not move.
    if (PintarElementos)
        AjustarTamanoLienzo();
}

void TEditorDiagrama::PintarLienzo(QPainter& P, const QRect& Zona)
{
    if (!MostrarImagen(P, Zona))
        return;
    // Selecting and moving share the same rectangle, so both states draw it; in any other state it
    // is ignored.
    const bool banda = FEstado == TEstadoRaton::erCreandoCuadroSeleccion ||
                       FEstado == TEstadoRaton::erMoviendoObjeto;
    if (!banda || CajaVacia(FCuadroDeSeleccion))
        return;
    // The band is an overlay over the picture: it never touches the diagram's pixels.
    const TRectangulo r = NormalizarRect(FCuadroDeSeleccion);
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
    // A QRect made from two points includes both, so the -1 keeps the width at Right - Left: from
    // 10 to 50 it runs over 10..49, which is 40 wide.
    P.drawRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
}

void TEditorDiagrama::ActualizarBanda(const TRectangulo& Anterior)
{
    // Normalised first, because a band dragged backwards would give an invalid QRect. The margin
    // of 2 takes in the outline, which falls on the edge of the rectangle.
    auto zona = [](const TRectangulo& R) {
        const TRectangulo n = NormalizarRect(R);
        return QRect(QPoint(n.Left, n.Top), QPoint(n.Right, n.Bottom)).adjusted(-2, -2, 2, 2);
    };
    // The old area must be repainted too, or the previous outline would stay on the screen.
    FLienzo->update(zona(Anterior));
    FLienzo->update(zona(FCuadroDeSeleccion));
}

bool TEditorDiagrama::event(QEvent* Evento)
{
    const bool paleta = Evento->type() == QEvent::PaletteChange ||
                        Evento->type() == QEvent::ApplicationPaletteChange;
    // The picture keeps the colours of the palette it was made with.
    if (paleta && OlvidarImagen())
        Redibujar();
    // Caught here because QWidget::event would use Tab to move the focus before keyPressEvent saw
    // it.
    if (Evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(Evento);
        if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) {
            TeclaAbajo(*tecla); // Tab walks the diagram, not the focus chain
            return true;
        }
    }
    return QScrollArea::event(Evento);
}

// ---------------------------------------------------------------------------------------------
// The band and the moving box

TPunto TEditorDiagrama::PantallaAModelo(QPoint Punto) const
{
    // The leading :: picks the free function; without it the name would find this method.
    return ::PantallaAModelo(Punto.x(), Punto.y(), ZoomValor());
}

void TEditorDiagrama::IniciarBanda(int32_t X, int32_t Y)
{
    // X and Y are model coordinates. During a band AnteriorPosClick stays at this anchor, whereas
    // during a move it advances with the box.
    PosClick = AnteriorPosClick = {X, Y};
    FEstado = TEstadoRaton::erCreandoCuadroSeleccion;
    const int32_t x = Escalar(X, ZoomValor()), y = Escalar(Y, ZoomValor());
    FCuadroDeSeleccion = {x, y, x, y};
}

void TEditorDiagrama::EstirarBanda(int32_t X, int32_t Y)
{
    const TRectangulo anterior = FCuadroDeSeleccion;
    const float z = ZoomValor();
    // Measured from the fixed anchor at each step, so rounding does not add up. At zoom 0.5, a
    // drag from X = 100 to X = 60 gives Left = 50 and Right = 50 - 20 = 30; reversed corners are
    // allowed.
    FCuadroDeSeleccion.Right = FCuadroDeSeleccion.Left + Rnd(z * double(X - AnteriorPosClick.X));
    FCuadroDeSeleccion.Bottom = FCuadroDeSeleccion.Top + Rnd(z * double(Y - AnteriorPosClick.Y));
    ActualizarBanda(anterior);
}

// Converts the band back to model units. It returns false, leaving Cuadro alone, when the band has
// no width or no height, as after a plain click or a perfectly straight drag. The corners are not
// put in order: Left may exceed Right.
bool TEditorDiagrama::BandaEnModelo(TRectangulo& Cuadro) const
{
    if (CajaVacia(FCuadroDeSeleccion))
        return false;
    const float z = ZoomValor();
    const TRectangulo c = FCuadroDeSeleccion;
    Cuadro = {Rnd(c.Left / double(z)), Rnd(c.Top / double(z)), Rnd(c.Right / double(z)),
              Rnd(c.Bottom / double(z))};
    return true;
}

void TEditorDiagrama::QuitarBanda(const TRectangulo& Anterior)
{
    // The rectangle is cleared before the update, so the paint that follows finds no band to draw;
    // the caller passes the old one to have its area refreshed.
    FCuadroDeSeleccion = {};
    ActualizarBanda(Anterior);
}

void TEditorDiagrama::IniciarMovimiento(int32_t X, int32_t Y)
{
    PosClick = AnteriorPosClick = {X, Y};
    FEstado = TEstadoRaton::erMoviendoObjeto;
    // The box round the selection stands in for the elements during the drag; PasoMovimiento moves
    // only this box.
    FCuadroDeSeleccion = Escalar(CajaDeLaSeleccion(), ZoomValor());
}

void TEditorDiagrama::PasoMovimiento(int32_t X, int32_t Y)
{
    // Past an edge the box waits, and the move recorded at the release is the box's.
    const float z = ZoomValor();
    const int32_t dx = X - AnteriorPosClick.X, dy = Y - AnteriorPosClick.Y;
    // The limit is applied in canvas pixels, against the size of the canvas.
    const TPunto px = LimitarDesplazamiento(FCuadroDeSeleccion, Escalar(dx, z), Escalar(dy, z),
                                            FLienzo->width(), FLienzo->height());
    // An unlimited step keeps its exact model distance, as the way back through pixels would lose
    // some: at zoom 0.3, dx = 4 is 1 pixel, which turns back into 3. A limited step is converted:
    // at zoom 2, dx = 10 asks for 20 pixels, and if only 8 fit, mx is 4.
    const int32_t mx = px.X == Escalar(dx, z) ? dx : Rnd(px.X / double(z));
    const int32_t my = px.Y == Escalar(dy, z) ? dy : Rnd(px.Y / double(z));
    // AnteriorPosClick stays put here, so a distance too small to count is added to the next step.
    if (mx == 0 && my == 0)
        return;
    const TRectangulo anterior = FCuadroDeSeleccion;
    FCuadroDeSeleccion.Left += Escalar(mx, z);
    FCuadroDeSeleccion.Right += Escalar(mx, z);
    FCuadroDeSeleccion.Top += Escalar(my, z);
    FCuadroDeSeleccion.Bottom += Escalar(my, z);
    // Advances by what the box moved, not to the pointer. The gap left at an edge remains, and the
    // box starts back only once the pointer has returned past it.
    AnteriorPosClick = {AnteriorPosClick.X + mx, AnteriorPosClick.Y + my};
    ActualizarBanda(anterior);
}

// Makes the last step, removes the box and tells whether the selection has a net displacement,
// which is AnteriorPosClick - PosClick in model units. A drag that comes back to its start returns
// false.
bool TEditorDiagrama::TerminarMovimiento(int32_t X, int32_t Y)
{
    const TRectangulo anterior = FCuadroDeSeleccion;
    PasoMovimiento(X, Y);
    QuitarBanda(anterior);
    return AnteriorPosClick.X != PosClick.X || AnteriorPosClick.Y != PosClick.Y;
}

// ---------------------------------------------------------------------------------------------
// The name box

void TEditorDiagrama::IniciarEdicionNombre(TElemento* Objeto)
{
    const TVariablesGraficas* v = LeerVariablesGraficas(Objeto);
    // Clones and elements whose name is not horizontal get no box; the call then changes nothing.
    if (!v || Objeto->Tipo() == TTipoElemento::Clon || v->OrientName != TOrientacion::on_Horizontal)
        return;
    // Sectors have their own limit. It is set before the text, because QLineEdit cuts text to the
    // limit in force.
    FEIdentificador->setMaxLength(LargoMaximoNombre(dynamic_cast<TSector*>(Objeto) != nullptr));
    FElementoEnEdicionNombre = Objeto;
    // In this rectangle Right and Bottom hold a width and a height, as setGeometry below takes
    // them; they are not coordinates. The scroll positions enter because the box lives in the
    // viewport.
    TRectangulo caja = CajaEdicionNombre(v->RctName, v->LocatName, ZoomValor(),
                                         PosicionHorizontal(), PosicionVertical());
    // At a large font the text must still fit the box.
    const QFontMetrics metricas(FEIdentificador->font());
    caja.Bottom = std::max(caja.Bottom, metricas.height() + 4);
    const QString nombre = DeWin1252(Objeto->Identificador());
    // Leaves room for two wide letters beyond the current name.
    caja.Right = std::max(caja.Right, metricas.horizontalAdvance(nombre + QStringLiteral("MM")));
    FEIdentificador->setGeometry(caja.Left, caja.Top, caja.Right, caja.Bottom);
    FEIdentificador->setText(nombre);
    FEIdentificador->show();
    FEIdentificador->raise(); // over the canvas, its sibling in the viewport
    FEIdentificador->setFocus();
    FEIdentificador->selectAll();
    // While the box is open, AccionDeTecla is told that the plain editor keys are not allowed;
    // CancelarEdicionNombre sets this back.
    FPermitirTecla = false;
}

void TEditorDiagrama::CancelarEdicionNombre()
{
    // The focus returns to the editor only if a box was really open; otherwise this call could
    // take it from another widget.
    const bool abierto = FElementoEnEdicionNombre != nullptr;
    FElementoEnEdicionNombre = nullptr;
    FEIdentificador->hide();
    FPermitirTecla = true;
    if (abierto)
        setFocus();
}

bool TEditorDiagrama::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == FEIdentificador && Evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        // Only the keys that end the edit go to the editor, and returning true keeps them from the
        // line edit. The rest is ordinary typing.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape) {
            TeclaAbajo(*static_cast<QKeyEvent*>(Evento));
            return true;
        }
    }
    // The base class must still see other events, since QScrollArea uses this same filter to
    // follow its canvas.
    return QScrollArea::eventFilter(Objeto, Evento);
}

// ---------------------------------------------------------------------------------------------
// Keys

void TEditorDiagrama::keyPressEvent(QKeyEvent* Evento)
{
    TeclaAbajo(*Evento);
}

void TEditorDiagrama::TeclaAbajo(const QKeyEvent& Evento)
{
    // A read-only diagram is shown, never changed: the keys leave it alone too.
    if (SoloLectura() || !ProyectoDiagrama())
        return;
    CompletarMedidas();
    const uint16_t codigo = CodigoTecla(Evento);
    if (!codigo)
        return;
    const Qt::KeyboardModifiers m = Evento.modifiers();
    // Qt reports Shift+Tab as Backtab. Counting it as shift keeps the backward direction, which
    // CodigoTecla drops by giving both keys one code.
    const bool shift = m.testFlag(Qt::ShiftModifier) || Evento.key() == Qt::Key_Backtab;
    EjecutarAccion(AccionDeTecla(codigo, m.testFlag(Qt::ControlModifier), shift, FPermitirTecla,
                                 FElementoEnEdicionNombre != nullptr));
}

void TEditorDiagrama::EjecutarAccion(const TAccionTeclado& Accion)
{
    // Closing the name box can accompany any action and comes first, so the action runs with the
    // box gone and the focus back on the editor.
    if (Accion.CancelarNombre)
        CancelarEdicionNombre();
    switch (Accion.Accion) {
    case TAccionTecla::Ninguna:
        return;
    case TAccionTecla::EliminarSeleccion:
        EliminarSeleccion();
        return;
    case TAccionTecla::SeleccionarSiguiente:
        SeleccionarSiguiente(Accion.Adelante);
        return;
    case TAccionTecla::TerminarNombre:
        TerminarNombreDeLaCaja();
        return;
    case TAccionTecla::EditarElemento:
        EditarElementoSeleccionado();
        return;
    case TAccionTecla::Escapar:
        SetElementoSeleccionado(TTipoElemento::Flecha);
        DeSeleccionarTodo();
        // Checked again because the action may arrive without CancelarNombre; if the box was
        // closed above, this does nothing.
        if (FElementoEnEdicionNombre)
            CancelarEdicionNombre();
        Redibujar();
        return;
    case TAccionTecla::MoverSeleccion:
        MoverSeleccion(Accion.Dx, Accion.Dy);
        return;
    case TAccionTecla::Desplazar:
        // Dx and Dy count scroll bar steps, and the scroll bars clamp the result: at the left edge
        // a step of -1 leaves the view where it is.
        if (Accion.Dx)
            SetPosicionHorizontal(PosicionHorizontal() +
                                  Accion.Dx * horizontalScrollBar()->singleStep());
        if (Accion.Dy)
            SetPosicionVertical(PosicionVertical() + Accion.Dy * verticalScrollBar()->singleStep());
        return;
    case TAccionTecla::ColocarMarca: {
        TListaElementos* lista = ListaDeElementos();
        // With no list the element passed on is null.
        ColocarMarca(lista ? lista->PrimerElementoSeleccionado() : nullptr, Accion.Marca);
        return;
    }
    case TAccionTecla::BuscarMarca:
        BuscarMarca(Accion.Marca);
        return;
    case TAccionTecla::SeleccionarTodo:
        SeleccionarTodo();
        return;
    case TAccionTecla::EditarFormato:
        EditarFormatoSeleccion();
        return;
    case TAccionTecla::Ayuda:
        AyudaDeLaSeleccion();
        return;
    }
}
