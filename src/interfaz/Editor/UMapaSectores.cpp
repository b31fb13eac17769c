/*
 * Shows the project's sectors as boxes that can be selected, moved and resized, working on copies
 * held in a private project with its own controller. Activarse fills the copies, the mouse
 * handlers change them through that controller, and Desactivarse writes the boxes back before
 * dropping them. A press sets FEstado, which decides what the following moves and the release do;
 * the release clears it. The mouse and the outlines are in canvas pixels, while the controller
 * takes model coordinates, so Modelo and Escalado convert between the two by the painter's zoom.
 * Dibujar is the full refresh (arrows, canvas size, repaint), and a plain update of the canvas is
 * enough while only the outline moves.
 */
#include "Editor/UMapaSectores.h"

#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULienzoQt.h"
#include "Editor/ULineaSect.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UOrdenesSector.h"
#include "Editor/UFlechasMapaSectores.h"
#include "Editor/UPintor.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

/// The paint box: shows what the map paints.
class TMapaSectores::TLienzoMapa : public QWidget {
public:
    explicit TLienzoMapa(TMapaSectores& Mapa) : QWidget(nullptr), FMapa(Mapa)
    {
        setObjectName(QStringLiteral("PBMapaSectores"));
        // Qt no longer clears the background before a paint, so Pintar has to cover the whole
        // exposed zone itself; it does so with BorrarLienzo.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Moves arrive only while a button is held, which is all that dragging needs.
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent* Evento) override
    {
        QPainter p(this);
        FMapa.Pintar(p, Evento->rect());
    }
    void mousePressEvent(QMouseEvent* Evento) override { FMapa.RatonAbajo(*Evento); }
    void mouseMoveEvent(QMouseEvent* Evento) override { FMapa.RatonMovido(*Evento); }
    void mouseReleaseEvent(QMouseEvent* Evento) override { FMapa.RatonArriba(*Evento); }
    // QWidget's own handler would pass a double click on as another press; the empty body keeps it
    // from starting a second selection or drag.
    void mouseDoubleClickEvent(QMouseEvent*) override {}

private:
    TMapaSectores& FMapa;
};

TMapaSectores::TMapaSectores(QWidget* Padre)
    : QScrollArea(Padre), FDatos(std::make_unique<TDatosProyectoTarvesino>()),
      FPintor(std::make_unique<TPintor>())
{
    setObjectName(QStringLiteral("MapaSectores"));
    // The lists and one scenario are put in the private project before the controller and the
    // painter are pointed at it. Copias dereferences the sector list with no null test, so nothing
    // may call it earlier.
    CrearListasDiagrama(*FDatos);
    FDatos->SetListaEscenarios(std::make_unique<TListaEscenarios>());
    auto porDefecto = std::make_unique<TEscenario>();
    porDefecto->SetNombre("Por Defecto");
    FDatos->ListaEscenarios()->Add(std::move(porDefecto));
    FLienzo = new TLienzoMapa(*this);
    setWidget(FLienzo);
    // The canvas keeps the size given by Dibujar, and the scroll area shows bars when it does not
    // fit.
    setWidgetResizable(false);
    NuevoManejador();
    FPintor->SetDatosProyecto(FDatos.get());
    FPintor->CalcularHojas({0, 0, 0, 0});
    FLienzo->resize(FPintor->AnchoModelo(), FPintor->AltoModelo());
}

TMapaSectores::~TMapaSectores()
{
    // The handler captures this map, so it is removed before the members are destroyed: a message
    // sent meanwhile would reach an object half gone.
    FManejadorElementos->SetOnMensaje(nullptr);
}

QWidget* TMapaSectores::Lienzo() const
{
    return FLienzo;
}

TListaSector& TMapaSectores::Copias() const
{
    return static_cast<TListaSector&>(*FDatos->ListaSector());
}

void TMapaSectores::SetListaSector(TLista* Lista)
{
    // A null list or one of another type leaves FListaSector null, and the map then behaves as one
    // without sectors. The copies shown do not change until the next Activarse.
    FListaSector = dynamic_cast<TListaSector*>(Lista);
}

void TMapaSectores::Activarse()
{
    // Starts from the project's sectors at each showing, so nothing from an earlier showing is
    // carried over except what Desactivarse wrote back.
    FActivo = true;
    if (FListaSector)
        CopiarSectores(*FListaSector, Copias());
    else
        Copias().Clear();
    CalcularLineasSectores();
    Dibujar();
}

void TMapaSectores::NuevoManejador()
{
    // There is no controller yet when the constructor calls this. Later the old one is silenced
    // first, so its destruction cannot send messages to the map.
    if (FManejadorElementos)
        FManejadorElementos->SetOnMensaje(nullptr);
    FManejadorElementos = std::make_unique<TManejadorElementos>();
    FManejadorElementos->SetDatosProyecto(FDatos.get());
    FManejadorElementos->SetOnMensaje([this](TMensaje& m) { RecibirMensaje(m); });
}

void TMapaSectores::Desactivarse()
{
    // The boxes are written back first, while the copies still exist. The state, the outline and
    // FEncimaDe are then reset as well, because a drag cut short here would otherwise go on with a
    // pointer to a deleted copy.
    if (FListaSector)
        EscribirCajasSectores(Copias(), *FListaSector);
    // The moves made on the copies are forgotten with them: no command outlives its boxes.
    NuevoManejador();
    FFlechas.clear();
    Copias().Clear();
    FCuadroDeSeleccion = {};
    FEstado = TEstadoRaton::erNinguno;
    FEncimaDe = nullptr;
    FActivo = false;
}

float TMapaSectores::ZoomValor() const
{
    return FPintor->Zoom();
}

void TMapaSectores::SetZoomValor(float Valor)
{
    // The arrows and the canvas size both depend on the zoom, hence the full Dibujar and not just
    // a repaint.
    FPintor->SetZoom(Valor);
    Dibujar();
}

void TMapaSectores::SetGuardado(bool Valor)
{
    // Setting the value it already has sends nothing. RecibirMensaje has stored the new flag by
    // the time the owner hears of it, so an owner that asks Guardado in its handler reads the new
    // value.
    if (Valor != FGuardado) {
        TMensaje m = CrearMensaje(5, Valor ? 1 : 2, 0, nullptr);
        RecibirMensaje(m);
    }
    FGuardado = Valor;
}

void TMapaSectores::RecibirMensaje(TMensaje& Mensaje)
{
    if (Mensaje.IDMensaje == 11)
        return;
    // Any first parameter other than 1 counts as modified. The field is written directly, since
    // SetGuardado would come back here with another message.
    if (Mensaje.IDMensaje == 5)
        FGuardado = Mensaje.Parametro1 == 1;
    if (OnMensaje)
        OnMensaje(Mensaje);
}

void TMapaSectores::CalcularLineasSectores()
{
    FFlechas.clear();
    // The project's sectors and elements tell which boxes are joined, and the copies tell where
    // those boxes are now. The :: reaches the free function, which the method of the same name
    // hides.
    if (FListaSector && FListaElementos)
        FFlechas = ::CalcularLineasSectores(*FListaSector, *FListaElementos, Copias(),
                                            FPintor->Zoom());
}

void TMapaSectores::Dibujar()
{
    CalcularLineasSectores();
    // The extent is measured on the project's sectors and not on the copies, so moving a box does
    // not change the size of the canvas under the pointer.
    FPintor->CalcularHojas(FListaSector ? ExtensionMapa(*FListaSector) : TRectangulo{});
    FLienzo->resize(FPintor->AnchoModelo(), FPintor->AltoModelo());
    FLienzo->update();
}

void TMapaSectores::Pintar(QPainter& Pintor, const QRect& Zona)
{
    TLienzoQt lienzo(Pintor, EsquemaPantalla());
    // The painter only borrows this local canvas; it is set back to null below, before the canvas
    // goes out of scope.
    FPintor->SetLienzo(&lienzo);
    FPintor->SetParaCliente(true);
    // QRect's right and bottom are the last pixels inside, so one is added to get the outer edge:
    // a zone 100 pixels wide from 0 has right 99 and is cleared up to 100.
    FPintor->BorrarLienzo({Zona.left(), Zona.top(), Zona.right() + 1, Zona.bottom() + 1});
    const float zoom = FPintor->Zoom();
    TListaSector& copias = Copias();
    for (int i = 0; i < copias.Count(); ++i) {
        TSector* s = copias.Sector(i);
        if (!s)
            continue;
        // The description is switched on just for this drawing and off again afterwards.
        s->MostrarDescripcion = true;
        s->Pintar(lienzo, zoom, false, false);
        s->MostrarDescripcion = false;
    }
    for (const auto& f : FFlechas)
        f->Pintar(lienzo, zoom, false, false);
    FPintor->SetLienzo(nullptr);
    // A band just begun has zero width and height, which QRect also reports as null, so a simple
    // click draws none. A band dragged left or up has its edges swapped, and normalized puts them
    // in order for drawing.
    if (!FCuadroDeSeleccion.isNull()) {
        Pintor.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        Pintor.setBrush(Qt::NoBrush);
        Pintor.drawRect(FCuadroDeSeleccion.normalized());
    }
}

void TMapaSectores::wheelEvent(QWheelEvent* Evento)
{
    QScrollBar* barra = verticalScrollBar();
    // Each wheel event scrolls a fixed 15 pixels however large its angle; a negative angle moves
    // down. The scroll bar itself holds the value within its range.
    const int paso = Evento->angleDelta().y() < 0 ? 15 : -15;
    barra->setValue(barra->value() + paso);
    Evento->accept();
    Dibujar();
}

// The mouse -------------------------------------------------------------------------------------


static TShiftState Teclas(const QMouseEvent& Evento)
{
    TShiftState t;
    t.Shift = Evento.modifiers() & Qt::ShiftModifier;
    t.Ctrl = Evento.modifiers() & Qt::ControlModifier;
    t.Alt = Evento.modifiers() & Qt::AltModifier;
    return t;
}

TPunto TMapaSectores::Modelo(QPoint Punto) const
{
    // At zoom 2 the canvas pixel 300 is the model coordinate 150. Escalado goes the other way, and
    // as both round, a round trip may be off by a little at fractional zooms.
    const double zoom = FPintor->Zoom();
    return {Rnd(Punto.x() / zoom), Rnd(Punto.y() / zoom)};
}

static int Escalado(double Valor, float Zoom)
{
    return Rnd(Valor * double(Zoom));
}

TPunto TMapaSectores::Confinar(TPunto P) const
{
    // The pointer is held where the outline reaches an edge of the drawing area.
    if (FCuadroInicial.isNull())
        return P;
    const double zoom = FPintor->Zoom();
    // The outline may move left by its distance to the left edge and right by its distance to the
    // last pixel, and the pointer by as much. At zoom 1, with a canvas 500 wide, an outline from
    // 40 to 140 and a press at 60, the pointer is held between 60 - 40 = 20 and 60 + (499 - 140) =
    // 419.
    const double minX = FPosClick.X - FCuadroInicial.left() / zoom;
    const double maxX = FPosClick.X + (FLienzo->width() - 1 - FCuadroInicial.right()) / zoom;
    const double minY = FPosClick.Y - FCuadroInicial.top() / zoom;
    const double maxY = FPosClick.Y + (FLienzo->height() - 1 - FCuadroInicial.bottom()) / zoom;
    // The lower limit is rounded up and the upper one down, so that rounding does not push the
    // outline past the edge.
    return {static_cast<int32_t>(std::clamp<double>(P.X, std::ceil(minX), std::floor(std::max(minX, maxX)))),
            static_cast<int32_t>(std::clamp<double>(P.Y, std::ceil(minY), std::floor(std::max(minY, maxY))))};
}

void TMapaSectores::RatonAbajo(QMouseEvent& Evento)
{
    if (FSoloLectura || !FActivo || Evento.button() != Qt::LeftButton)
        return;
    const TPunto p = Modelo(Evento.position().toPoint());
    const float zoom = FPintor->Zoom();
    TSector* borde = nullptr;
    // The edge of a selected box is tried before anything else, so a press there starts a resize
    // and leaves the selection as it is.
    if (FManejadorElementos->BordeDeSectorSeleccionado(p.X, p.Y, borde) && borde) {
        FEncimaDe = borde;
        FEstado = TEstadoRaton::erCambiandoTamanoSector;
        // A resize is told to the controller in three steps: started here, moving in RatonMovido
        // and finished in RatonArriba.
        FManejadorElementos->CambiarTamanoSector(borde, p.X, p.Y, TCuando::tcIniciando);
        Dibujar();
        return;
    }
    FEncimaDe = FManejadorElementos->ClicEncimaDe(p.X, p.Y);
    FPosClick = FAnteriorPosClick = p;
    if (dynamic_cast<TSector*>(FEncimaDe)) {
        if (FManejadorElementos->EjecuteSeleccion(FEncimaDe, Teclas(Evento)))
            Dibujar();
        // With Shift or Ctrl the press only changes the selection. FEstado stays at none, so the
        // moves that follow drag nothing.
        if (Evento.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
            return;
        FEstado = TEstadoRaton::erMoviendoObjeto;
        QRect caja;
        TListaSector& copias = Copias();
        for (int i = 0; i < copias.Count(); ++i) {
            const TSector* s = copias.Sector(i);
            if (!s || !s->Selected())
                continue;
            // The two corners of a sector may come in any order; normalizing them gives a proper
            // rectangle to join to the outline around all the selected boxes.
            const TRectangulo r = NormalizarRectangulo(
                {s->OrigenSector().X, s->OrigenSector().Y, s->MovePtSector().X, s->MovePtSector().Y});
            const QRect q(QPoint(Escalado(r.Left, zoom), Escalado(r.Top, zoom)),
                          QPoint(Escalado(r.Right, zoom), Escalado(r.Bottom, zoom)));
            caja = caja.isNull() ? q : caja.united(q);
        }
        // FCuadroInicial stays fixed during the drag as the base of each new position. Only the
        // outline follows the pointer; the boxes move on release.
        FCuadroDeSeleccion = FCuadroInicial = caja;
        FLienzo->update();
        return;
    }
    FEstado = TEstadoRaton::erCreandoCuadroSeleccion;
    // With no initial outline, Confinar would return its point unchanged.
    FCuadroInicial = {};
    FCuadroDeSeleccion = QRect(QPoint(Escalado(p.X, zoom), Escalado(p.Y, zoom)), QSize(0, 0));
    if (FManejadorElementos->EjecuteSeleccion(nullptr, Teclas(Evento)))
        Dibujar();
}

void TMapaSectores::RatonMovido(QMouseEvent& Evento)
{
    if (FSoloLectura || FEstado == TEstadoRaton::erNinguno)
        return;
    const float zoom = FPintor->Zoom();
    TPunto p = Modelo(Evento.position().toPoint());
    switch (FEstado) {
    case TEstadoRaton::erMoviendoObjeto:
        p = Confinar(p);
        // The shift is taken from the starting outline and not from the last one, so rounding
        // errors do not add up along the drag.
        FCuadroDeSeleccion = FCuadroInicial.translated(Escalado(p.X - FPosClick.X, zoom),
                                                       Escalado(p.Y - FPosClick.Y, zoom));
        FAnteriorPosClick = p;
        FLienzo->update();
        break;
    case TEstadoRaton::erCreandoCuadroSeleccion:
        FCuadroDeSeleccion.setRight(FCuadroDeSeleccion.left() + Escalado(p.X - FPosClick.X, zoom));
        FCuadroDeSeleccion.setBottom(FCuadroDeSeleccion.top() + Escalado(p.Y - FPosClick.Y, zoom));
        FAnteriorPosClick = p;
        FLienzo->update();
        break;
    case TEstadoRaton::erCambiandoTamanoSector:
        // The cast holds because RatonAbajo enters this state only with a sector's border found.
        // Here the box itself changes during the drag, so the arrows are derived again at each
        // move.
        FManejadorElementos->CambiarTamanoSector(static_cast<TSector*>(FEncimaDe), p.X, p.Y,
                                                 TCuando::tcMoviendo);
        Dibujar();
        break;
    case TEstadoRaton::erNinguno:
        break;
    }
}

void TMapaSectores::RatonArriba(QMouseEvent& Evento)
{
    if (FSoloLectura || FEstado == TEstadoRaton::erNinguno)
        return;
    const double zoom = FPintor->Zoom();
    TPunto p = Modelo(Evento.position().toPoint());
    switch (FEstado) {
    case TEstadoRaton::erMoviendoObjeto:
        p = Confinar(p);
        FCuadroDeSeleccion = {};
        // A press and release on the same model point is a plain click: no move of zero reaches
        // the controller.
        if (p.X != FPosClick.X || p.Y != FPosClick.Y)
            FManejadorElementos->MoverSeleccion(p.X - FPosClick.X, p.Y - FPosClick.Y);
        Dibujar();
        break;
    case TEstadoRaton::erCreandoCuadroSeleccion: {
        // The band goes back to model coordinates with one pixel added to its inclusive right and
        // bottom: at zoom 1, a drag from 10 to 30 covers 10 to 31.
        const QRect b = FCuadroDeSeleccion;
        if (b.width() > 1 || b.height() > 1)
            FManejadorElementos->SeleccioneEnCuadro(
                {Rnd(b.left() / zoom), Rnd(b.top() / zoom), Rnd((b.right() + 1) / zoom),
                 Rnd((b.bottom() + 1) / zoom)},
                Teclas(Evento));
        FCuadroDeSeleccion = {};
        Dibujar();
        break;
    }
    case TEstadoRaton::erCambiandoTamanoSector:
        FManejadorElementos->CambiarTamanoSector(static_cast<TSector*>(FEncimaDe), p.X, p.Y,
                                                 TCuando::tcFinalizando);
        Dibujar();
        break;
    case TEstadoRaton::erNinguno:
        break;
    }
    FEstado = TEstadoRaton::erNinguno;
    FEncimaDe = nullptr;
    FCuadroInicial = {};
}
