/*
 * Runs the editor of influence diagrams: mouse gestures, menus and dialogs become calls on
 * FManejador, which changes the project's lists, and FPintor draws the result on an off-screen
 * picture. A press chooses a state in FEstado, the moves act on it and the release finishes it, so
 * the three mouse handlers must agree on what each state means. Messages from the manager and the
 * painter pass through RecibirMensaje, which brings the saved flag, the bookmarks and the rename
 * box up to date before the window hears of them. Pointers to elements kept between events must be
 * dropped whenever the lists may have freed their targets.
 */
#include "Influencias/UEditorInfluencias.h"

#include "Comunes/UTextoQt.h"
#include "Editor/UEditor.h"
#include "Editor/UFormDescripcionSector.h"
#include "Editor/UFormFormatoElemento.h"
#include "Editor/ULienzoQt.h"
#include "Editor/UPropiedadesGraficas.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UFormBuscarElementoInfluencias.h"
#include "Influencias/UFormPosicionSignoLinea.h"
#include "Influencias/UFormPropiedadesElementoInfluencias.h"
#include "Influencias/UFormPropiedadesLinea.h"
#include "Influencias/ULineaInfluencia.h"
#include "Influencias/UManejadorInfluencias.h"
#include "Influencias/UPintorInfluencias.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

/// The screen cursor of an influence tool.
int CursorInfluencia(TTipoElemento Herramienta)
{
    switch (Herramienta) {
    case TTipoElemento::ElementoI:
    case TTipoElemento::CicloI:
        return 6;
    case TTipoElemento::ClonI:
        return 9;
    case TTipoElemento::SectorI:
        return 10;
    case TTipoElemento::InformacionI:
    case TTipoElemento::MaterialI:
        return 11;
    default:
        return 0;
    }
}

// Separates the tools that draw a line by dragging from those that place something; the press,
// move and release code all branch on it.
bool HerramientaDeLinea(TTipoElemento Herramienta)
{
    return Herramienta == TTipoElemento::InformacionI || Herramienta == TTipoElemento::MaterialI;
}

} // namespace

// FPintorI is a second, typed pointer to the painter handed to the base here, which is why the
// static_cast holds. It owns nothing.
TEditorInfluencias::TEditorInfluencias(QWidget* Padre)
    : TEditorDiagrama(Padre, std::make_unique<TPintorInfluencias>(),
                      QStringLiteral("PBInfluencias")),
      FPintorI(static_cast<TPintorInfluencias*>(FPintor.get()))
{
    setObjectName(QStringLiteral("EditorInfluencias"));

    FManejador = std::make_unique<TManejadorElementosInfluencias>();
    // The manager and the painter report to the same handler. Both lambdas hold this, so the
    // destructor takes them off again.
    FManejador->SetOnMensaje([this](TMensaje& M) { RecibirMensaje(M); });
    FPintor->OnMensaje = [this](TMensaje& M) { RecibirMensaje(M); };

    FMenuEmergenteEI = new QMenu(this);
    FMenuEmergenteEI->setObjectName(QStringLiteral("MenuEmergenteEI"));
    FMenuEmergenteEI->addAction(QStringLiteral("Editar Nombre"), this,
                                [this] { EditarNombreElemento(); });
    FMenuEmergenteEI->addAction(QStringLiteral("Editar Propiedades"), this,
                                [this] { EditarElementoSeleccionado(); });
    FMenuEmergenteEI->addAction(QStringLiteral("Editar Formato"), this,
                                [this] { EditarFormatoElemento(); });
    FMenuEmergenteEI->addSeparator();
    FMenuEmergenteEI->addAction(QStringLiteral("Eliminar Elemento"), this,
                                [this] { EliminarSeleccion(); });

    FMenuEmergenteCI = new QMenu(this);
    FMenuEmergenteCI->setObjectName(QStringLiteral("MenuEmergenteCI"));
    // An argument of -1 tells CambiarCiclo to leave that property alone: these three entries set
    // just the sign, the two after the separator just the direction.
    FMenuEmergenteCI->addAction(QStringLiteral("Ciclo Realimentación Positiva"), this,
                                [this] { CambiarCiclo(int(TTipoInfluencia::tiPositiva), -1); });
    FMenuEmergenteCI->addAction(QStringLiteral("Ciclo Realimentación Negativa"), this,
                                [this] { CambiarCiclo(int(TTipoInfluencia::tiNegativa), -1); });
    FMenuEmergenteCI->addAction(QStringLiteral("Ciclo Realimentación sin Signo"), this,
                                [this] { CambiarCiclo(int(TTipoInfluencia::tiNinguna), -1); });
    FMenuEmergenteCI->addSeparator();
    FMenuEmergenteCI->addAction(QStringLiteral("Sentido de Realimentación Derecha"), this,
                                [this] { CambiarCiclo(-1, int(TTipoSentido::tsDerecha)); });
    FMenuEmergenteCI->addAction(QStringLiteral("Sentido de Realimentación Izquierda"), this,
                                [this] { CambiarCiclo(-1, int(TTipoSentido::tsIzquierda)); });

    FMenuEmergenteLinea = new QMenu(this);
    FMenuEmergenteLinea->setObjectName(QStringLiteral("MenuEmergenteLinea"));
    FMenuEmergenteLinea->addAction(QStringLiteral("Relación +"), this, [this] {
        CambiarLinea(int(TTipoInfluencia::tiPositiva), false);
    });
    FMenuEmergenteLinea->addAction(QStringLiteral("Relación -"), this, [this] {
        CambiarLinea(int(TTipoInfluencia::tiNegativa), false);
    });
    FMenuEmergenteLinea->addAction(QStringLiteral("Relación sin signo"), this, [this] {
        CambiarLinea(int(TTipoInfluencia::tiNinguna), false);
    });
    FMenuEmergenteLinea->addAction(QStringLiteral("Posición del signo"), this,
                                   [this] { PosicionSignoLinea(); });
    FMenuEmergenteLinea->addSeparator();
    // Here -1 keeps the sign as it is and true switches the delay on or off.
    FMenuEmergenteLinea->addAction(QStringLiteral("Retardo"), this,
                                   [this] { CambiarLinea(-1, true); });
    Redibujar();
}

// Nothing reaches the window while the editor is being taken apart.
TEditorInfluencias::~TEditorInfluencias()
{
    FManejador->SetOnMensaje(nullptr);
    FPintor->OnMensaje = nullptr;
    // The painter must not keep a pointer to the picture while the members are being destroyed.
    FPintor->SetLienzo(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The project

void TEditorInfluencias::SetDatosProyecto(TDatosProyectoInfluencia* Valor)
{
    // The rename box, the bookmarks, the element under the pointer and a gesture in progress
    // belong to the old project, so they are dropped before the switch. Setting the same project
    // again keeps them.
    if (Valor != FDatosProyecto) {
        CancelarEdicionNombre();
        FMarcas.Limpiar();
        EncimaDe = nullptr;
        FEstado = TEstadoRaton::erNinguno;
        FCuadroDeSeleccion = {};
    }
    // Null is accepted and means no project: the list getters then return null, and the editing
    // methods check for that. The manager and the painter must be given the same project as the
    // editor.
    FDatosProyecto = Valor;
    FManejador->SetDatosProyecto(Valor);
    FPintor->SetDatosProyecto(Valor);
    Redibujar();
}

TListaElementosInfluencia* TEditorInfluencias::Elementos() const
{
    return FDatosProyecto ? FDatosProyecto->ListaElementosI() : nullptr;
}

TListaSectorInfluencia* TEditorInfluencias::Sectores() const
{
    return FDatosProyecto ? FDatosProyecto->ListaSectorI() : nullptr;
}

TDatosProyecto* TEditorInfluencias::ProyectoDiagrama() const
{
    return FDatosProyecto;
}

TListaElementos* TEditorInfluencias::ListaDeElementos() const
{
    return Elementos();
}

TListaSector* TEditorInfluencias::ListaDeSectores() const
{
    return Sectores();
}

ISectoresDiagrama& TEditorInfluencias::SectoresDiagrama() const
{
    // The manager itself is the sector interface that the base editor works through.
    return *FManejador;
}

// ---------------------------------------------------------------------------------------------
// The tool

void TEditorInfluencias::SetElementoSeleccionado(TTipoElemento Valor)
{
    // Choosing the current tool again sends no message and leaves the sector selection alone.
    if (Valor == FElementoSeleccionado)
        return;
    FElementoSeleccionado = Valor;
    FLienzo->setCursor(CursorEditor(CursorInfluencia(Valor)));
    if (Valor == TTipoElemento::SectorI && Sectores()) {
        // The sector tool starts with no sector selected, and this is announced before the change
        // of tool.
        Sectores()->DeSeleccionarTodo();
        EnviarMensajeSector(true);
    }
    EnviarMensaje(3, int32_t(Valor), 0);
}

// ---------------------------------------------------------------------------------------------
// Zoom

void TEditorInfluencias::SetZoomValor(float Valor)
{
    // An open rename is discarded, not accepted, before the scale changes.
    if (FElementoEnEdicionNombre)
        CancelarEdicionNombre();
    TEditorDiagrama::SetZoomValor(Valor);
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

void TEditorInfluencias::ColocarMarca(TElemento* Elemento, int Marca)
{
    FMarcas.Colocar(Marca, Elemento);
    FMarcas.Depurar(Elementos());
}

TElemento* TEditorInfluencias::MarcaDe(int Marca) const
{
    return FMarcas.Elemento(Marca);
}

void TEditorInfluencias::BuscarMarca(int Marca)
{
    // A bookmark that is not set gives null, and the view stays where it is.
    if (TElemento* e = MarcaDe(Marca))
        CentrarElemento(e);
}

// ---------------------------------------------------------------------------------------------
// Loading and saving

bool TEditorInfluencias::GuardarEnEspacio(TDatosEnMemoria& Espacio)
{
    const bool ok = FManejador->GuardarEnEspacio(Espacio);
    // The flag follows the result, so a failed save leaves the diagram marked as changed. Guardar
    // does the same.
    FGuardado = ok;
    return ok;
}

bool TEditorInfluencias::CargarDesdeEspacio(TDatosEnMemoria& Espacio)
{
    // The nodes the box and the bookmarks name may be freed by the load.
    CancelarEdicionNombre();
    // Element painting is off while the load replaces the lists, so a repaint in the middle does
    // not meet a half-loaded diagram.
    PintarElementos = false;
    const bool ok = FManejador->CargarDesdeEspacio(Espacio);
    PintarElementos = true;
    // Bookmarks, the element under the pointer and the mouse state could still refer to the
    // diagram that was replaced, so they are put right before the repaint.
    FMarcas.Depurar(Elementos());
    EncimaDe = nullptr;
    FEstado = TEstadoRaton::erNinguno;
    FGuardado = ok;
    Redibujar();
    return ok;
}

bool TEditorInfluencias::Guardar(const std::filesystem::path& Archivo)
{
    const bool ok = FManejador->Guardar(Archivo);
    FGuardado = ok;
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Painting

TRectangulo TEditorInfluencias::ExtensionDiagrama() const
{
    // Without a project the extent is a box of 10 by 10 around the origin, so callers do not get
    // an empty one.
    return FDatosProyecto ? FManejador->CalcularDimesionMaxima() : TRectangulo{-5, -5, 5, 5};
}

const QImage& TEditorInfluencias::ImagenDiagrama() const
{
    // Needs a picture: call it after PintarImagen and before OlvidarImagen, since FImagen is
    // dereferenced without a check.
    return FImagen->ImagenQt();
}

void TEditorInfluencias::PintarImagen()
{
    // At least one pixel each way, because a widget not yet laid out can have no size and an image
    // of zero size is null.
    const int ancho = std::max(FLienzo->width(), 1), alto = std::max(FLienzo->height(), 1);
    if (!FImagen || FImagen->Ancho() != ancho || FImagen->Alto() != alto) {
        // The painter lets go of the old canvas before the assignment below frees it. While the
        // size stays the same the picture is used again.
        FPintor->SetLienzo(nullptr);
        FImagen = std::make_unique<TLienzoImagenQt>(ancho, alto, EsquemaPantalla());
    }
    FPintor->SetLienzo(FImagen.get());
    FPintor->BorrarLienzo({0, 0, ancho, alto});
    FPintorI->DibujarDiagramaI();
}

bool TEditorInfluencias::MostrarImagen(QPainter& P, const QRect& Zona)
{
    if (!FImagen)
        return false;
    // Source and target are the same rectangle, because the picture matches the canvas widget
    // pixel for pixel.
    P.drawImage(Zona, FImagen->ImagenQt(), Zona);
    return true;
}

bool TEditorInfluencias::OlvidarImagen()
{
    if (!FImagen)
        return false;
    // The painter must drop its pointer before the picture is freed.
    FPintor->SetLienzo(nullptr);
    FImagen.reset();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The mouse

void TEditorInfluencias::RatonAbajoLienzo(Qt::MouseButton Boton, Qt::KeyboardModifiers Teclas,
                                          QPoint Punto)
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    setFocus(Qt::MouseFocusReason);
    // From here on the coordinates are the model's, independent of zoom and scrolling.
    const TPunto p = PantallaAModelo(Punto);
    const int32_t X = p.X, Y = p.Y;
    if (Boton == Qt::RightButton) {
        // A rename left open ends before the menu can delete or rename its element.
        if (FElementoEnEdicionNombre && !TerminarEdicionNombre(FEIdentificador->text()))
            return;
        MenuContextual(X, Y, Teclas);
        return;
    }
    if (Boton != Qt::LeftButton)
        return;
    // When the typed name is refused the box stays open and the click has no other effect.
    if (FElementoEnEdicionNombre && !TerminarEdicionNombre(FEIdentificador->text()))
        return;
    TManejadorElementosInfluencias& m = *FManejador;
    const TShiftState teclas = Modificadores(Teclas);
    TLinea* linea = nullptr;
    TCuadroLinea cuadro = TCuadroLinea::clNinguno;
    // The handles of a selected line are tried before anything else, even with a creation tool
    // active; otherwise a handle lying over a node would select the node.
    if (m.BordeDeLineaSeleccionadoInfluencia(X, Y, linea, cuadro)) {
        EncimaDe = linea;
        CuadroDeLinea = cuadro;
        FEstado = TEstadoRaton::erCambiandoFormaFlecha;
        return;
    }
    // Next come the sizing handles of a sector; when one is caught the press is used up.
    if (IniciarTamanoSector(X, Y))
        return;
    EncimaDe = m.ClicEncimaDeI(X, Y);
    TElemento* nombre = NombreEnPunto(X, Y);
    if (FElementoSeleccionado != TTipoElemento::Flecha) {
        const bool sobreSector = dynamic_cast<TSector*>(EncimaDe) != nullptr;
        // Most tools place something only on empty ground or inside a sector, so ElementoI over an
        // existing node creates nothing. The line tools and ClonI also work on top of an element,
        // since a line starts from a node.
        if (!EncimaDe || sobreSector || HerramientaDeLinea(FElementoSeleccionado) ||
            FElementoSeleccionado == TTipoElemento::ClonI)
            CrearObjeto(X, Y);
        return;
    }
    // A click on a name acts on its node: selected, moved, renamed in place.
    if (!EncimaDe && nombre && !dynamic_cast<TSector*>(nombre))
        EncimaDe = nombre;
    if (EncimaDe) {
        m.EjecuteSeleccion(EncimaDe, teclas);
        Redibujar();
        // With Ctrl or Shift the click only changes the selection; without them it can also begin
        // a move.
        if (!teclas.Ctrl && !teclas.Shift)
            IniciarMovimiento(X, Y);
    } else {
        // A press on empty ground starts the selection band, and the null element below tells the
        // manager that nothing was hit.
        IniciarBanda(X, Y);
        m.EjecuteSeleccion(nullptr, teclas);
        Redibujar();
    }
    // This comes after the selection and may happen together with the start of a move; if the
    // element is then really moved, the release cancels the rename.
    if (nombre)
        IniciarEdicionNombre(nombre);
}

void TEditorInfluencias::CrearObjeto(int32_t X, int32_t Y)
{
    TManejadorElementosInfluencias& m = *FManejador;
    // Lines and sectors only begin here: the drag goes on in RatonMovidoLienzo and ends in
    // TerminarCreacion. The other tools create their element at once and leave it selected.
    if (HerramientaDeLinea(FElementoSeleccionado)) {
        m.ArrastrarLineaInfluencia(X, Y, TEstadoArrastre::eaCreacion, false);
        FEstado = TEstadoRaton::erCreandoObjetoConArrastre;
    } else if (FElementoSeleccionado == TTipoElemento::SectorI) {
        m.ArrastrarSector(X, Y, TEstadoArrastre::eaCreacion);
        FEstado = TEstadoRaton::erCreandoObjetoConArrastre;
    } else if (TVariablesGraficas* v =
                   ObtenerVariablesGraficas(m.CrearElementoI(FElementoSeleccionado, X, Y))) {
        v->IsSelected = true;
    }
    Redibujar();
}

void TEditorInfluencias::TerminarCreacion(int32_t X, int32_t Y)
{
    TManejadorElementosInfluencias& m = *FManejador;
    if (FElementoSeleccionado == TTipoElemento::SectorI) {
        m.ArrastrarSector(X, Y, TEstadoArrastre::eaDestruccion);
    } else if (HerramientaDeLinea(FElementoSeleccionado)) {
        // Null when the drag produced no line, which is why both steps below test it.
        TLineaInfluencia* linea =
            m.ArrastrarLineaInfluencia(X, Y, TEstadoArrastre::eaDestruccion, true);
        // The tool says what flows along the line: the generation of levels and flows reads it.
        if (linea)
            linea->CambiarTipoLinea(FElementoSeleccionado == TTipoElemento::MaterialI
                                        ? kLineaMaterial
                                        : kLineaInformacion);
        // A line from a node to itself leaves its end where the button came up, so that the
        // loop shows.
        if (linea && m.EsAutoInfluencia())
            m.CambiarFormaLinea(linea, TCuadroLinea::clBordeDestino, X, Y);
    }
    Redibujar();
}

TRectangulo TEditorInfluencias::CajaDeLaSeleccion() const
{
    TRectangulo caja;
    // In Rct, Right and Bottom are used as width and height, so they are added to the corner: Left
    // 100 and Right 40 give a right edge of 140.
    if (TListaElementosInfluencia* lista = Elementos())
        for (int i = 0; i < lista->Count(); ++i)
            if (const TVariablesGraficas* v = LeerVariablesGraficas(lista->Get(i));
                v && v->IsSelected)
                UnirCaja(caja, {v->Rct.Left, v->Rct.Top, v->Rct.Left + v->Rct.Right,
                                v->Rct.Top + v->Rct.Bottom});
    UnirSectoresSeleccionados(caja);
    return caja;
}

void TEditorInfluencias::RatonMovidoLienzo(Qt::KeyboardModifiers, QPoint Punto)
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    const TPunto p = PantallaAModelo(Punto);
    const int32_t X = p.X, Y = p.Y;
    TManejadorElementosInfluencias& m = *FManejador;
    switch (FEstado) {
    case TEstadoRaton::erCreandoObjetoConArrastre: {
        TObjeto* arrastrado = nullptr;
        if (FElementoSeleccionado == TTipoElemento::SectorI)
            arrastrado = m.ArrastrarSector(X, Y, TEstadoArrastre::eaArrastre);
        else if (HerramientaDeLinea(FElementoSeleccionado))
            arrastrado = m.ArrastrarLineaInfluencia(X, Y, TEstadoArrastre::eaArrastre, false);
        // Nothing is being dragged, so there is nothing to repaint.
        if (!arrastrado)
            return;
        // The order matters: the diagram is redrawn first, then the dragged object goes on top,
        // and then the widget is told to show it. Redrawing last would wipe the object out.
        Redibujar();
        // What is being drawn is in no list yet: it is painted over the picture.
        FPintor->DibujarObjeto(arrastrado);
        FLienzo->update();
        return;
    }
    case TEstadoRaton::erMoviendoObjeto:
        PasoMovimiento(X, Y);
        return;
    case TEstadoRaton::erCreandoCuadroSeleccion:
        EstirarBanda(X, Y);
        return;
    case TEstadoRaton::erCambiandoTamanoSector:
        // Repaints only when the step reports that something changed.
        if (SeguirTamanoSector(X, Y, TCuando::tcMoviendo))
            Redibujar();
        return;
    case TEstadoRaton::erCambiandoFormaFlecha:
        // The press stored both the line in EncimaDe and the handle in CuadroDeLinea; the shape
        // follows the pointer from the first move.
        m.CambiarFormaLinea(dynamic_cast<TLinea*>(EncimaDe), CuadroDeLinea, X, Y);
        Redibujar();
        return;
    // These states have no work on a move. As the switch has no default, a compiler can warn when
    // a new state is not handled.
    case TEstadoRaton::erNinguno:
    case TEstadoRaton::erCambiandoTamanoFlujo:
        return;
    }
}

void TEditorInfluencias::RatonArribaLienzo(Qt::MouseButton, Qt::KeyboardModifiers Teclas,
                                           QPoint Punto)
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    const TPunto p = PantallaAModelo(Punto);
    const int32_t X = p.X, Y = p.Y;
    TManejadorElementosInfluencias& m = *FManejador;
    switch (FEstado) {
    case TEstadoRaton::erCreandoObjetoConArrastre:
        TerminarCreacion(X, Y);
        break;
    case TEstadoRaton::erMoviendoObjeto:
        if (TerminarMovimiento(X, Y)) {
            // The moved name's box would stand where the name no longer is.
            if (FElementoEnEdicionNombre)
                CancelarEdicionNombre();
            // The displacement is AnteriorPosClick minus PosClick in model units: 130 and 100 in X
            // move the selection 30 to the right. It is applied here, on release.
            MoverSeleccion(AnteriorPosClick.X - PosClick.X, AnteriorPosClick.Y - PosClick.Y);
        }
        break;
    case TEstadoRaton::erCreandoCuadroSeleccion: {
        const TRectangulo anterior = FCuadroDeSeleccion;
        // When the band gives no usable rectangle, the selection stays as the press left it.
        if (TRectangulo cuadro; BandaEnModelo(cuadro))
            m.SeleccioneEnCuadro(cuadro);
        QuitarBanda(anterior);
        Redibujar();
        break;
    }
    case TEstadoRaton::erCambiandoTamanoSector:
        SeguirTamanoSector(X, Y, TCuando::tcFinalizando);
        Redibujar();
        break;
    // The line already took its shape during the moves, so nothing is left to do.
    case TEstadoRaton::erCambiandoFormaFlecha:
    case TEstadoRaton::erNinguno:
    case TEstadoRaton::erCambiandoTamanoFlujo:
        break;
    }
    // Runs for any state, and only after the work above, which still needs the state and the
    // positions of the gesture.
    TerminarGesto(Teclas);
}

void TEditorInfluencias::DobleClicLienzo()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    // The press before the double click selected what lies under the pointer: a line alone
    // when it was a line.
    if (FManejador->LineaSeleccionada() && !ExisteUnElementoSeleccionado())
        PropiedadesLinea();
    else
        EditarElementoSeleccionado();
}

void TEditorInfluencias::MenuContextual(int32_t X, int32_t Y, Qt::KeyboardModifiers Teclas)
{
    TManejadorElementosInfluencias& m = *FManejador;
    TElemento* e = nullptr;
    // Nodes are tried before lines. A CicloI gets its own menu; a Clon gets none, yet the click
    // still counts as handled and does not go on to a line beneath.
    if (m.SeleccionEnPuntoI(e, {X, Y}) && e) {
        Redibujar();
        if (e->Tipo() == TTipoElemento::CicloI)
            FMenuEmergenteCI->popup(QCursor::pos());
        else if (e->Tipo() != TTipoElemento::Clon)
            FMenuEmergenteEI->popup(QCursor::pos());
        return;
    }
    EncimaDe = m.ClicEncimaDeI(X, Y);
    auto* linea = dynamic_cast<TLineaInfluencia*>(EncimaDe);
    m.EjecuteSeleccion(EncimaDe, Modificadores(Teclas));
    Redibujar();
    // The menu may delete the element, so no pointer to it is kept here; the local variable serves
    // for the test below.
    EncimaDe = nullptr;
    // The menu's actions look up the selected line by themselves, so the menu makes sense only if
    // the line ended up selected after the click with its modifier keys.
    if (linea && linea->Selected())
        FMenuEmergenteLinea->popup(QCursor::pos());
}

void TEditorInfluencias::CambiarCiclo(int Signo, int Sentido)
{
    // Works on the single selected loop and does nothing without one. A negative Signo or Sentido
    // leaves that property as it was.
    TCicloInfluencia* ciclo = Elementos() ? Elementos()->UnicoCicloSeleccionadoI() : nullptr;
    if (SoloLectura() || !ciclo)
        return;
    if (Signo >= 0)
        ciclo->SetTipoCiclo(TTipoInfluencia(Signo));
    if (Sentido >= 0)
        ciclo->SetSentido(TTipoSentido(Sentido));
    // The project is marked as changed even when the loop already had the chosen value.
    SetGuardado(false);
    Redibujar();
}

void TEditorInfluencias::CambiarLinea(int Signo, bool AlternarRetardo)
{
    TLineaInfluencia* linea = FManejador->LineaSeleccionada();
    if (SoloLectura() || !linea)
        return;
    if (Signo >= 0)
        linea->SetTipoInfluencia(TTipoInfluencia(Signo));
    // Switches the delay: a line holding kLineaRetardo loses it, and a line holding another value
    // receives it.
    if (AlternarRetardo)
        linea->Cambiarretardo(linea->LineaRetardo() == kLineaRetardo ? "" : kLineaRetardo);
    SetGuardado(false);
    Redibujar();
}

// ---------------------------------------------------------------------------------------------
// Renaming in place

TElemento* TEditorInfluencias::NombreEnPunto(int32_t X, int32_t Y) const
{
    // Node names win over sector names: the sectors are asked only when no node name lies at the
    // point.
    if (TListaElementosInfluencia* lista = Elementos())
        if (TElemento* e = lista->SobreNombreElementoI({X, Y}))
            return e;
    if (TListaSectorInfluencia* sectores = Sectores())
        return sectores->SobreNombreElemento({X, Y});
    return nullptr;
}

void TEditorInfluencias::TerminarNombreDeLaCaja()
{
    TerminarEdicionNombre(FEIdentificador->text());
}

// Returns true when no rename is left open and false when the manager refuses the name. The mouse
// handlers stop on false, so an unfinished name cannot be left behind by clicking elsewhere.
bool TEditorInfluencias::TerminarEdicionNombre(const QString& Texto)
{
    TElemento* e = FElementoEnEdicionNombre;
    FPermitirTecla = true;
    // With no element being renamed only the box is hidden, and the text is ignored.
    if (!e) {
        FEIdentificador->hide();
        return true;
    }
    if (!FManejador->CambiarNombreI(e, AWin1252ConAviso(Texto)))
        return false; // the box stays open on the element with what was typed
    // The name has changed, so the list is put in order again.
    if (TListaElementosInfluencia* lista = Elementos())
        lista->Ordenar();
    // Cleared before the box is hidden and the focus moves: a call that arrives during either step
    // finds no element and returns without renaming twice.
    FElementoEnEdicionNombre = nullptr;
    FEIdentificador->hide();
    setFocus();
    Redibujar();
    return true;
}

void TEditorInfluencias::RevisarEdicionNombre()
{
    TElemento* e = FElementoEnEdicionNombre;
    if (!e)
        return;
    // The element may already be freed, so this method only looks its pointer up in the two lists
    // and does not dereference it.
    const bool sigue = (Elementos() && Elementos()->IndexOf(e) >= 0) ||
                       (Sectores() && Sectores()->IndexOf(e) >= 0);
    if (!sigue)
        CancelarEdicionNombre();
}

// ---------------------------------------------------------------------------------------------
// Messages

void TEditorInfluencias::RecibirMensaje(TMensaje& Mensaje)
{
    if (Mensaje.IDMensaje == 5) {
        // In message 5 a first parameter of 1 means saved; any other value means changed.
        FGuardado = Mensaje.Parametro1 == 1;
        // Every change of the lists comes with 5: a bookmark and the name box leave with
        // their element.
        FMarcas.Depurar(Elementos());
        RevisarEdicionNombre();
    }
    // Messages of any kind are passed on, after the editor's own state is up to date, so the
    // window can query the editor from its handler.
    if (OnMensaje)
        OnMensaje(Mensaje);
}

void TEditorInfluencias::EnviarMensaje(int32_t Id, int32_t P1, int32_t P2, std::string Texto)
{
    // With no listener the message is not even built.
    if (!OnMensaje)
        return;
    TMensaje m = CrearMensaje(Id, P1, P2, nullptr, std::move(Texto));
    OnMensaje(m);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TEditorInfluencias::Copiar()
{
    // Allowed in a read-only editor, since copying does not change the diagram.
    if (FDatosProyecto)
        FManejador->Copiar();
}

void TEditorInfluencias::Cortar()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    // The manager's Cortar runs while the selection still exists; the deletion then goes through
    // EliminarSeleccion, which also closes the rename box and purges the bookmarks.
    FManejador->Cortar();
    EliminarSeleccion();
}

void TEditorInfluencias::Pegar()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    // The rename is dropped before the lists change.
    CancelarEdicionNombre();
    FManejador->Pegar();
    Redibujar();
}

void TEditorInfluencias::EliminarSeleccion()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    // The box never outlives what it renames.
    CancelarEdicionNombre();
    FManejador->EliminarSeleccionInfluencia();
    // Bookmarks on the deleted elements must go before the repaint and before anyone follows them.
    FMarcas.Depurar(Elementos());
    Redibujar();
}

void TEditorInfluencias::SeleccionarTodo()
{
    if (!FDatosProyecto)
        return;
    // There is no read-only check, because selecting does not edit the project.
    FManejador->SeleccionarTodoI();
    Redibujar();
}

void TEditorInfluencias::MoverSeleccion(int CuantoX, int CuantoY)
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    FManejador->MoverSeleccionI(CuantoX, CuantoY);
    Redibujar();
}

void TEditorInfluencias::DeSeleccionarTodo()
{
    // Unlike SeleccionarTodo this does not repaint; the caller has to do so.
    FManejador->DeSeleccionarTodoI();
}

bool TEditorInfluencias::ExisteUnElementoSeleccionado() const
{
    // Counts nodes and sectors but not lines. DobleClicLienzo relies on this to tell a line
    // selected alone from a selection with elements in it.
    return (Elementos() && Elementos()->NumeroElementosSeleccionados() > 0) ||
           (Sectores() && Sectores()->NumeroElementosSeleccionados() > 0);
}

// ---------------------------------------------------------------------------------------------
// Dialogs

int TEditorInfluencias::Ejecutar(QDialog& Dialogo)
{
    // When EjecutarDialogo is set it answers in place of the modal loop; the dialogs of this
    // editor go through here.
    return EjecutarDialogo ? EjecutarDialogo(Dialogo) : Dialogo.exec();
}

void TEditorInfluencias::EditarElementoSeleccionado()
{
    TListaElementosInfluencia* lista = Elementos();
    if (SoloLectura() || !lista || !FSePuedeEditarElemento)
        return;
    TElemento* e = lista->UnicoElementoSeleccionadoI();
    // Editing needs one single selected element, and a Clon has no properties dialog here.
    if (!e || e->Tipo() == TTipoElemento::Clon)
        return;
    TFormPropiedadesElementoInfluencias dialogo(this);
    dialogo.SetElementoEnEdicion(e);
    dialogo.SetListaElementosI(lista);
    // Changes arrive through this callback, so the result of Ejecutar is not looked at. The lambda
    // lives in the dialog, which ends before the editor can.
    dialogo.OnDescripcionCambiada = [this](TElemento&) {
        SetGuardado(false);
        Redibujar();
    };
    Ejecutar(dialogo);
    Redibujar();
}

void TEditorInfluencias::EditarFormatoElemento()
{
    TListaElementosInfluencia* lista = Elementos();
    if (SoloLectura() || !lista)
        return;
    // The selected nodes are gathered first, because the dialog and the manager both take the
    // whole list; an empty one opens no dialog.
    std::vector<TElemento*> seleccionados;
    for (int i = 0; i < lista->Count(); ++i)
        if (const TVariablesGraficas* v = LeerVariablesGraficas(lista->Get(i));
            v && v->IsSelected)
            seleccionados.push_back(lista->Get(i));
    if (seleccionados.empty())
        return;
    TFormFormatoElemento dialogo(this);
    dialogo.SetElementosSeleccionados(seleccionados);
    if (Ejecutar(dialogo) == QDialog::Accepted) {
        // The format reaches the elements only when the dialog is accepted, and through the
        // manager.
        FManejador->CambiarFormatoElementos(seleccionados, FormatoAAplicar(dialogo.Formato()));
    }
    Redibujar();
}

void TEditorInfluencias::EditarNombreElemento()
{
    TElemento* e = Elementos() ? Elementos()->UnicoElementoSeleccionadoI() : nullptr;
    if (SoloLectura() || !e || e->Tipo() == TTipoElemento::Clon)
        return;
    QLineEdit* nuevo = nullptr;
    std::unique_ptr<QDialog> dialogo =
        CrearDialogoCambiarNombre(this, e->Identificador(), LargoMaximoNombre(false), nuevo);
    if (Ejecutar(*dialogo) == QDialog::Accepted) {
        // Any rename open in the box is dropped first. The element is then set as the one being
        // renamed, so that TerminarEdicionNombre applies the same checks and sorting as for the
        // box.
        CancelarEdicionNombre();
        FElementoEnEdicionNombre = e;
        if (!TerminarEdicionNombre(nuevo->text()))
            CancelarEdicionNombre();
    }
    Redibujar();
}

void TEditorInfluencias::DescripcionSector()
{
    TListaSectorInfluencia* sectores = Sectores();
    // Null unless exactly one sector is selected, in which case the guard below lets the dialog
    // open.
    auto* sector =
        sectores ? dynamic_cast<TSector*>(sectores->UnicoElementoSeleccionado()) : nullptr;
    if (SoloLectura() || !sector)
        return;
    TFormDescripcionSector dialogo(this);
    dialogo.SetSector(sector);
    if (Ejecutar(dialogo) == QDialog::Accepted)
        FManejador->CambiarDescripcionSector(sector, dialogo.Descripcion());
    Redibujar();
}

void TEditorInfluencias::PosicionSignoLinea()
{
    TLineaInfluencia* linea = FManejador->LineaSeleccionada();
    if (SoloLectura() || !linea)
        return;
    TFormPosicionSignoLinea dialogo(this);
    dialogo.SetPosicion(int(linea->PosicionSigno()));
    // A negative position means that none was chosen, and the line is left alone.
    if (Ejecutar(dialogo) == QDialog::Accepted && dialogo.Posicion() >= 0) {
        const auto posicion = TTipoPosicionSigno(dialogo.Posicion());
        // Accepting the position already shown still counts while the sign is placed
        // automatically, because the user has now chosen it.
        if (posicion != linea->PosicionSigno() || linea->SignoAutomatico()) {
            linea->SetPosicionSigno(posicion);
            SetGuardado(false);
        }
    }
    Redibujar();
}

void TEditorInfluencias::PropiedadesLinea()
{
    TLineaInfluencia* linea = FManejador->LineaSeleccionada();
    if (SoloLectura() || !linea)
        return;
    TFormPropiedadesLinea dialogo(this);
    dialogo.SetSigno(int(linea->TipoInfluencia()));
    dialogo.SetRetardo(linea->LineaRetardo() == kLineaRetardo);
    if (Ejecutar(dialogo) == QDialog::Accepted) {
        const auto signo = TTipoInfluencia(dialogo.Signo());
        const std::string retardo = dialogo.Retardo() ? kLineaRetardo : "";
        // Accepting the dialog without a change writes nothing, so the saved flag stays. The line
        // menu, through CambiarLinea, marks the project in any case.
        if (signo != linea->TipoInfluencia() || retardo != linea->LineaRetardo()) {
            linea->SetTipoInfluencia(signo);
            linea->Cambiarretardo(retardo);
            SetGuardado(false);
        }
    }
    Redibujar();
}

void TEditorInfluencias::BuscarElemento()
{
    if (!Elementos())
        return;
    TFormbuscarElementoInfluencias dialogo(this);
    dialogo.SetListaElementos(Elementos());
    // The chosen element is null when the dialog is cancelled or nothing was picked, and the view
    // then stays put. Searching edits nothing, so a read-only editor allows it.
    TElemento* elegido = Ejecutar(dialogo) == QDialog::Accepted ? dialogo.Elemento() : nullptr;
    if (elegido)
        CentrarElemento(elegido);
}
