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

/// The paint box of the influence diagram: it shows the editor's picture and hands it the
/// mouse.
class TLienzoInfluencias : public QWidget {
public:
    explicit TLienzoInfluencias(TEditorInfluencias& Editor) : QWidget(nullptr), FEditor(Editor)
    {
        setObjectName(QStringLiteral("PBInfluencias"));
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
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
        FEditor.RatonAbajoLienzo(E->button(), E->modifiers(), E->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* E) override
    {
        FEditor.RatonMovidoLienzo(E->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        FEditor.RatonArribaLienzo(E->modifiers(), E->position().toPoint());
    }
    // The second press of a double click arrives as this event alone.
    void mouseDoubleClickEvent(QMouseEvent* E) override
    {
        if (E->button() == Qt::LeftButton)
            FEditor.DobleClicLienzo();
    }

private:
    TEditorInfluencias& FEditor;
};

namespace {

TShiftState Modificadores(Qt::KeyboardModifiers M)
{
    return {M.testFlag(Qt::ShiftModifier), M.testFlag(Qt::ControlModifier),
            M.testFlag(Qt::AltModifier)};
}

bool Vacio(const TRectangulo& R)
{
    return R.Left == R.Right || R.Top == R.Bottom;
}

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

bool HerramientaDeLinea(TTipoElemento Herramienta)
{
    return Herramienta == TTipoElemento::InformacionI || Herramienta == TTipoElemento::MaterialI;
}

} // namespace

TEditorInfluencias::TEditorInfluencias(QWidget* Padre) : QScrollArea(Padre)
{
    setObjectName(QStringLiteral("EditorInfluencias"));
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setWidgetResizable(false);

    FEIdentificador = new QLineEdit(viewport());
    FEIdentificador->setObjectName(QStringLiteral("EIdentificador"));
    FEIdentificador->setFrame(false);
    FEIdentificador->hide();
    FEIdentificador->installEventFilter(this);

    FManejador = std::make_unique<TManejadorElementosInfluencias>();
    FManejador->SetOnMensaje([this](TMensaje& M) { RecibirMensaje(M); });

    FPintor = std::make_unique<TPintorInfluencias>();
    FPintor->SetParaCliente(true);
    FPintor->SetColorFondo(clWindow);
    FPintor->OnMensaje = [this](TMensaje& M) { RecibirMensaje(M); };

    PBInfluencias = new TLienzoInfluencias(*this);
    setWidget(PBInfluencias);
    FEIdentificador->setFont(PBInfluencias->font());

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
    FMenuEmergenteLinea->addAction(QStringLiteral("Retardo"), this,
                                   [this] { CambiarLinea(-1, true); });
    Redibujar();
}

// Nothing reaches the window while the editor is being taken apart.
TEditorInfluencias::~TEditorInfluencias()
{
    FManejador->SetOnMensaje(nullptr);
    FPintor->OnMensaje = nullptr;
    FPintor->SetLienzo(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The project

void TEditorInfluencias::SetDatosProyecto(TDatosProyectoInfluencia* Valor)
{
    if (Valor != FDatosProyecto) {
        CancelarEdicionNombre();
        FMarcas.Limpiar();
        EncimaDe = nullptr;
        FEstado = TEstadoRaton::erNinguno;
        FCuadroDeSeleccion = {};
    }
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

bool TEditorInfluencias::SoloLectura() const
{
    return FDatosProyecto && FDatosProyecto->SoloLectura();
}

bool TEditorInfluencias::Guardado() const
{
    return SoloLectura() || FGuardado;
}

void TEditorInfluencias::SetGuardado(bool Valor)
{
    if (Valor == Guardado())
        return;
    FGuardado = Valor;
    EnviarMensaje(5, Valor ? 1 : 2, 0);
}

// ---------------------------------------------------------------------------------------------
// The tool

void TEditorInfluencias::SetElementoSeleccionado(TTipoElemento Valor)
{
    if (Valor == FElementoSeleccionado)
        return;
    FElementoSeleccionado = Valor;
    PBInfluencias->setCursor(CursorEditor(CursorInfluencia(Valor)));
    if (Valor == TTipoElemento::SectorI && Sectores()) {
        Sectores()->DeSeleccionarTodo();
        EnviarMensajeSector(true);
    }
    EnviarMensaje(3, int32_t(Valor), 0);
}

// ---------------------------------------------------------------------------------------------
// Zoom and sector look

float TEditorInfluencias::ZoomValor() const
{
    return FPintor->Zoom();
}

void TEditorInfluencias::SetZoomValor(float Valor)
{
    FPintor->SetZoom(Valor);
    if (FElementoEnEdicionNombre)
        CancelarEdicionNombre(); // the box would stand where the name no longer is
    Redibujar();
}

void TEditorInfluencias::ZoomMas()
{
    SetZoomValor(PasoZoom(ZoomValor(), 1));
}

void TEditorInfluencias::ZoomMenos()
{
    SetZoomValor(PasoZoom(ZoomValor(), -1));
}

TColor TEditorInfluencias::ColorSector() const
{
    return FManejador->ColorSector();
}

void TEditorInfluencias::SetColorSector(TColor Valor)
{
    FManejador->SetColorSector(Valor);
    Redibujar();
}

TDrawingTool TEditorInfluencias::FormaSectorSector() const
{
    return FManejador->FormaSectorSector();
}

void TEditorInfluencias::SetFormaSectorSector(TDrawingTool Valor)
{
    FManejador->SetFormaSectorSector(Valor);
    Redibujar();
}

TEstiloPluma TEditorInfluencias::TipoPlumaSector() const
{
    return FManejador->TipoPlumaSector();
}

void TEditorInfluencias::SetTipoPlumaSector(TEstiloPluma Valor)
{
    FManejador->SetTipoPlumaSector(Valor);
    Redibujar();
}

int TEditorInfluencias::AnchoPlumaSector() const
{
    return FManejador->AnchoPlumaSector();
}

void TEditorInfluencias::SetAnchoPlumaSector(int Valor)
{
    FManejador->SetAnchoPlumaSector(Valor);
    Redibujar();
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

// ---------------------------------------------------------------------------------------------
// Loading and saving

bool TEditorInfluencias::GuardarEnEspacio(TDatosEnMemoria& Espacio)
{
    const bool ok = FManejador->GuardarEnEspacio(Espacio);
    FGuardado = ok;
    return ok;
}

bool TEditorInfluencias::CargarDesdeEspacio(TDatosEnMemoria& Espacio)
{
    // The nodes the box and the bookmarks name may be freed by the load.
    CancelarEdicionNombre();
    PintarElementos = false;
    const bool ok = FManejador->CargarDesdeEspacio(Espacio);
    PintarElementos = true;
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

bool TEditorInfluencias::VerAdministracion()
{
    if (!FDatosProyecto)
        return false;
    const bool cambio = FDatosProyecto->VerAdministracion();
    if (cambio)
        SetGuardado(false);
    return cambio;
}

// ---------------------------------------------------------------------------------------------
// Painting

QWidget* TEditorInfluencias::Lienzo() const
{
    return PBInfluencias;
}

const QImage& TEditorInfluencias::ImagenDiagrama() const
{
    return FImagen->ImagenQt();
}

QSize TEditorInfluencias::TamanoLienzo()
{
    const TRectangulo extension =
        FDatosProyecto ? FManejador->CalcularDimesionMaxima() : TRectangulo{-5, -5, 5, 5};
    FPintor->CalcularHojas(extension);
    // Every visible point takes clicks, and half a view lies beyond the furthest node, so that
    // drawing toward an edge always finds room.
    const QSize vista = viewport()->size();
    const float z = ZoomValor();
    return {std::max({FPintor->AnchoModelo(), vista.width(),
                      Escalar(extension.Right, z) + vista.width() / 2}),
            std::max({FPintor->AltoModelo(), vista.height(),
                      Escalar(extension.Bottom, z) + vista.height() / 2})};
}

void TEditorInfluencias::PintarImagen()
{
    const int ancho = std::max(PBInfluencias->width(), 1);
    const int alto = std::max(PBInfluencias->height(), 1);
    if (!FImagen || FImagen->Ancho() != ancho || FImagen->Alto() != alto) {
        FPintor->SetLienzo(nullptr);
        FImagen = std::make_unique<TLienzoImagenQt>(ancho, alto, EsquemaPantalla());
    }
    FPintor->SetLienzo(FImagen.get());
    FPintor->BorrarLienzo({0, 0, ancho, alto});
    FPintor->DibujarDiagramaI();
}

void TEditorInfluencias::Redibujar()
{
    if (!PintarElementos)
        return;
    PBInfluencias->resize(TamanoLienzo());
    PintarImagen();
    PBInfluencias->update();
}

void TEditorInfluencias::resizeEvent(QResizeEvent* Evento)
{
    QScrollArea::resizeEvent(Evento);
    if (TamanoLienzo() != PBInfluencias->size())
        Redibujar();
}

void TEditorInfluencias::PintarLienzo(QPainter& P, const QRect& Zona)
{
    if (!FImagen)
        return;
    P.drawImage(Zona, FImagen->ImagenQt(), Zona);
    const bool banda = FEstado == TEstadoRaton::erCreandoCuadroSeleccion ||
                       FEstado == TEstadoRaton::erMoviendoObjeto;
    if (!banda || Vacio(FCuadroDeSeleccion))
        return;
    // The band is an overlay over the picture: it never touches the diagram's pixels.
    const TRectangulo r = NormalizarRect(FCuadroDeSeleccion);
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
    P.drawRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
}

void TEditorInfluencias::ActualizarBanda(const TRectangulo& Anterior)
{
    auto zona = [](const TRectangulo& R) {
        const TRectangulo n = NormalizarRect(R);
        return QRect(QPoint(n.Left, n.Top), QPoint(n.Right, n.Bottom)).adjusted(-2, -2, 2, 2);
    };
    PBInfluencias->update(zona(Anterior));
    PBInfluencias->update(zona(FCuadroDeSeleccion));
}

bool TEditorInfluencias::event(QEvent* Evento)
{
    const bool paleta = Evento->type() == QEvent::PaletteChange ||
                        Evento->type() == QEvent::ApplicationPaletteChange;
    if (paleta && FImagen) {
        // The picture keeps the colours of the palette it was made with.
        FPintor->SetLienzo(nullptr);
        FImagen.reset();
        Redibujar();
    }
    if (Evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(Evento);
        if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) {
            TeclaAbajo(*tecla); // Tab walks the diagram, not the focus chain
            return true;
        }
    }
    return QScrollArea::event(Evento);
}

void TEditorInfluencias::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (FElementoEnEdicionNombre)
        FEIdentificador->move(FEIdentificador->pos() + QPoint(dx, dy));
}

// ---------------------------------------------------------------------------------------------
// The mouse

TPunto TEditorInfluencias::PantallaAModelo(QPoint Punto) const
{
    return ::PantallaAModelo(Punto.x(), Punto.y(), ZoomValor());
}

void TEditorInfluencias::RatonAbajoLienzo(Qt::MouseButton Boton, Qt::KeyboardModifiers Teclas,
                                          QPoint Punto)
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    setFocus(Qt::MouseFocusReason);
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
    if (FElementoEnEdicionNombre && !TerminarEdicionNombre(FEIdentificador->text()))
        return;
    TManejadorElementosInfluencias& m = *FManejador;
    const TShiftState teclas = Modificadores(Teclas);
    TLinea* linea = nullptr;
    TSector* sector = nullptr;
    TCuadroLinea cuadro = TCuadroLinea::clNinguno;
    if (m.BordeDeLineaSeleccionadoInfluencia(X, Y, linea, cuadro)) {
        EncimaDe = linea;
        CuadroDeLinea = cuadro;
        FEstado = TEstadoRaton::erCambiandoFormaFlecha;
        return;
    }
    if (m.BordeDeSectorSeleccionado(X, Y, sector)) {
        EncimaDe = sector;
        FEstado = TEstadoRaton::erCambiandoTamanoSector;
        m.CambiarTamanoSector(sector, X, Y, TCuando::tcIniciando);
        Redibujar();
        return;
    }
    EncimaDe = m.ClicEncimaDeI(X, Y);
    TElemento* nombre = NombreEnPunto(X, Y);
    if (FElementoSeleccionado != TTipoElemento::Flecha) {
        const bool sobreSector = dynamic_cast<TSector*>(EncimaDe) != nullptr;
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
        if (!teclas.Ctrl && !teclas.Shift)
            IniciarMovimiento(X, Y);
    } else {
        PosClick = AnteriorPosClick = {X, Y};
        FEstado = TEstadoRaton::erCreandoCuadroSeleccion;
        const int32_t x = Escalar(X, ZoomValor()), y = Escalar(Y, ZoomValor());
        FCuadroDeSeleccion = {x, y, x, y};
        m.EjecuteSeleccion(nullptr, teclas);
        Redibujar();
    }
    if (nombre)
        IniciarEdicionNombre(nombre);
}

void TEditorInfluencias::CrearObjeto(int32_t X, int32_t Y)
{
    TManejadorElementosInfluencias& m = *FManejador;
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
        TLineaInfluencia* linea =
            m.ArrastrarLineaInfluencia(X, Y, TEstadoArrastre::eaDestruccion, true);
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
    auto unir = [&caja](const TRectangulo& R) {
        if (Vacio(caja))
            caja = R;
        else
            caja = {std::min(caja.Left, R.Left), std::min(caja.Top, R.Top),
                    std::max(caja.Right, R.Right), std::max(caja.Bottom, R.Bottom)};
    };
    if (TListaElementosInfluencia* lista = Elementos())
        for (int i = 0; i < lista->Count(); ++i)
            if (const TVariablesGraficas* v = ObtenerVariablesGraficas(lista->Get(i));
                v && v->IsSelected)
                unir({v->Rct.Left, v->Rct.Top, v->Rct.Left + v->Rct.Right,
                      v->Rct.Top + v->Rct.Bottom});
    if (TListaSectorInfluencia* sectores = Sectores())
        for (int i = 0; i < sectores->Count(); ++i)
            if (TSector* s = sectores->Sector(i); s && s->Selected()) {
                const TPunto a = s->OrigenSector(), b = s->MovePtSector();
                unir({a.X, a.Y, b.X, b.Y});
            }
    return caja;
}

void TEditorInfluencias::IniciarMovimiento(int32_t X, int32_t Y)
{
    PosClick = AnteriorPosClick = {X, Y};
    FEstado = TEstadoRaton::erMoviendoObjeto;
    FCuadroDeSeleccion = Escalar(CajaDeLaSeleccion(), ZoomValor());
}

void TEditorInfluencias::PasoMovimiento(int32_t X, int32_t Y)
{
    // The box follows the pointer but never leaves the canvas; the move recorded at the
    // release is the box's.
    const float z = ZoomValor();
    const int32_t dx = X - AnteriorPosClick.X, dy = Y - AnteriorPosClick.Y;
    const TPunto px = LimitarDesplazamiento(FCuadroDeSeleccion, Escalar(dx, z), Escalar(dy, z),
                                            PBInfluencias->width(), PBInfluencias->height());
    const int32_t mx = px.X == Escalar(dx, z) ? dx : Rnd(px.X / double(z));
    const int32_t my = px.Y == Escalar(dy, z) ? dy : Rnd(px.Y / double(z));
    if (mx == 0 && my == 0)
        return;
    const TRectangulo anterior = FCuadroDeSeleccion;
    FCuadroDeSeleccion.Left += Escalar(mx, z);
    FCuadroDeSeleccion.Right += Escalar(mx, z);
    FCuadroDeSeleccion.Top += Escalar(my, z);
    FCuadroDeSeleccion.Bottom += Escalar(my, z);
    AnteriorPosClick = {AnteriorPosClick.X + mx, AnteriorPosClick.Y + my};
    ActualizarBanda(anterior);
}

void TEditorInfluencias::RatonMovidoLienzo(QPoint Punto)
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
        if (!arrastrado)
            return;
        Redibujar();
        // What is being drawn is in no list yet: it is painted over the picture.
        FPintor->DibujarObjeto(arrastrado);
        PBInfluencias->update();
        return;
    }
    case TEstadoRaton::erMoviendoObjeto:
        PasoMovimiento(X, Y);
        return;
    case TEstadoRaton::erCreandoCuadroSeleccion: {
        const TRectangulo anterior = FCuadroDeSeleccion;
        const float z = ZoomValor();
        FCuadroDeSeleccion.Right =
            FCuadroDeSeleccion.Left + Rnd(z * double(X - AnteriorPosClick.X));
        FCuadroDeSeleccion.Bottom =
            FCuadroDeSeleccion.Top + Rnd(z * double(Y - AnteriorPosClick.Y));
        ActualizarBanda(anterior);
        return;
    }
    case TEstadoRaton::erCambiandoTamanoSector:
        if (auto* sector = dynamic_cast<TSector*>(EncimaDe)) {
            m.CambiarTamanoSector(sector, X, Y, TCuando::tcMoviendo);
            Redibujar();
        }
        return;
    case TEstadoRaton::erCambiandoFormaFlecha:
        m.CambiarFormaLinea(dynamic_cast<TLinea*>(EncimaDe), CuadroDeLinea, X, Y);
        Redibujar();
        return;
    case TEstadoRaton::erNinguno:
    case TEstadoRaton::erCambiandoTamanoFlujo:
        return;
    }
}

void TEditorInfluencias::RatonArribaLienzo(Qt::KeyboardModifiers Teclas, QPoint Punto)
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    const TPunto p = PantallaAModelo(Punto);
    const int32_t X = p.X, Y = p.Y;
    TManejadorElementosInfluencias& m = *FManejador;
    const TRectangulo anterior = FCuadroDeSeleccion;
    const TEstadoRaton estado = FEstado;
    switch (estado) {
    case TEstadoRaton::erCreandoObjetoConArrastre:
        TerminarCreacion(X, Y);
        break;
    case TEstadoRaton::erMoviendoObjeto:
        PasoMovimiento(X, Y);
        FCuadroDeSeleccion = {};
        ActualizarBanda(anterior);
        if (AnteriorPosClick.X != PosClick.X || AnteriorPosClick.Y != PosClick.Y) {
            // The moved name's box would stand where the name no longer is.
            if (FElementoEnEdicionNombre)
                CancelarEdicionNombre();
            MoverSeleccion(AnteriorPosClick.X - PosClick.X, AnteriorPosClick.Y - PosClick.Y);
        }
        break;
    case TEstadoRaton::erCreandoCuadroSeleccion:
        if (!Vacio(FCuadroDeSeleccion)) {
            const float z = ZoomValor();
            const TRectangulo c = FCuadroDeSeleccion;
            m.SeleccioneEnCuadro({Rnd(c.Left / double(z)), Rnd(c.Top / double(z)),
                                  Rnd(c.Right / double(z)), Rnd(c.Bottom / double(z))});
        }
        FCuadroDeSeleccion = {};
        ActualizarBanda(anterior);
        Redibujar();
        break;
    case TEstadoRaton::erCambiandoTamanoSector:
        if (auto* sector = dynamic_cast<TSector*>(EncimaDe))
            m.CambiarTamanoSector(sector, X, Y, TCuando::tcFinalizando);
        Redibujar();
        break;
    case TEstadoRaton::erCambiandoFormaFlecha:
    case TEstadoRaton::erNinguno:
    case TEstadoRaton::erCambiandoTamanoFlujo:
        break;
    }
    FEstado = TEstadoRaton::erNinguno;
    EncimaDe = nullptr;
    if (!Teclas.testFlag(Qt::ControlModifier) && !FMantenerTipoElemento)
        SetElementoSeleccionado(TTipoElemento::Flecha);
    EnviarMensajeSector(false);
}

void TEditorInfluencias::DobleClicLienzo()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    EditarElementoSeleccionado();
}

void TEditorInfluencias::MenuContextual(int32_t X, int32_t Y, Qt::KeyboardModifiers Teclas)
{
    TManejadorElementosInfluencias& m = *FManejador;
    TElemento* e = nullptr;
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
    EncimaDe = nullptr;
    if (linea && linea->Selected())
        FMenuEmergenteLinea->popup(QCursor::pos());
}

void TEditorInfluencias::CambiarCiclo(int Signo, int Sentido)
{
    TCicloInfluencia* ciclo = Elementos() ? Elementos()->UnicoCicloSeleccionadoI() : nullptr;
    if (SoloLectura() || !ciclo)
        return;
    if (Signo >= 0)
        ciclo->SetTipoCiclo(TTipoInfluencia(Signo));
    if (Sentido >= 0)
        ciclo->SetSentido(TTipoSentido(Sentido));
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
    if (AlternarRetardo)
        linea->Cambiarretardo(linea->LineaRetardo() == kLineaRetardo ? "" : kLineaRetardo);
    SetGuardado(false);
    Redibujar();
}

// ---------------------------------------------------------------------------------------------
// Renaming in place

TElemento* TEditorInfluencias::NombreEnPunto(int32_t X, int32_t Y) const
{
    if (TListaElementosInfluencia* lista = Elementos())
        if (TElemento* e = lista->SobreNombreElementoI({X, Y}))
            return e;
    if (TListaSectorInfluencia* sectores = Sectores())
        return sectores->SobreNombreElemento({X, Y});
    return nullptr;
}

void TEditorInfluencias::IniciarEdicionNombre(TElemento* Objeto)
{
    const TVariablesGraficas* v = ObtenerVariablesGraficas(Objeto);
    if (!v || Objeto->Tipo() == TTipoElemento::Clon || v->OrientName != TOrientacion::on_Horizontal)
        return;
    FEIdentificador->setMaxLength(LargoMaximoNombre(dynamic_cast<TSector*>(Objeto) != nullptr));
    FElementoEnEdicionNombre = Objeto;
    TRectangulo caja =
        CajaEdicionNombre(v->RctName, v->LocatName, ZoomValor(), horizontalScrollBar()->value(),
                          verticalScrollBar()->value());
    // At a large font the text must still fit the box.
    const QFontMetrics metricas(FEIdentificador->font());
    caja.Bottom = std::max(caja.Bottom, metricas.height() + 4);
    const QString nombre = DeWin1252(Objeto->Identificador());
    caja.Right = std::max(caja.Right, metricas.horizontalAdvance(nombre + QStringLiteral("MM")));
    FEIdentificador->setGeometry(caja.Left, caja.Top, caja.Right, caja.Bottom);
    FEIdentificador->setText(nombre);
    FEIdentificador->show();
    FEIdentificador->raise(); // over the canvas, its sibling in the viewport
    FEIdentificador->setFocus();
    FEIdentificador->selectAll();
    FPermitirTecla = false;
}

bool TEditorInfluencias::TerminarEdicionNombre(const QString& Texto)
{
    TElemento* e = FElementoEnEdicionNombre;
    FPermitirTecla = true;
    if (!e) {
        FEIdentificador->hide();
        return true;
    }
    if (!FManejador->CambiarNombreI(e, AWin1252ConAviso(Texto)))
        return false; // the box stays open on the element with what was typed
    if (TListaElementosInfluencia* lista = Elementos())
        lista->Ordenar();
    FElementoEnEdicionNombre = nullptr;
    FEIdentificador->hide();
    setFocus();
    Redibujar();
    return true;
}

void TEditorInfluencias::CancelarEdicionNombre()
{
    const bool abierto = FElementoEnEdicionNombre != nullptr;
    FElementoEnEdicionNombre = nullptr;
    FEIdentificador->hide();
    FPermitirTecla = true;
    if (abierto)
        setFocus();
}

void TEditorInfluencias::RevisarEdicionNombre()
{
    TElemento* e = FElementoEnEdicionNombre;
    if (!e)
        return;
    const bool sigue = (Elementos() && Elementos()->IndexOf(e) >= 0) ||
                       (Sectores() && Sectores()->IndexOf(e) >= 0);
    if (!sigue)
        CancelarEdicionNombre();
}

bool TEditorInfluencias::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == FEIdentificador && Evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape) {
            TeclaAbajo(*static_cast<QKeyEvent*>(Evento));
            return true;
        }
    }
    return QScrollArea::eventFilter(Objeto, Evento);
}

// ---------------------------------------------------------------------------------------------
// Messages

void TEditorInfluencias::RecibirMensaje(TMensaje& Mensaje)
{
    if (Mensaje.IDMensaje == 5) {
        FGuardado = Mensaje.Parametro1 == 1;
        // Every change of the lists comes with 5: a bookmark and the name box leave with
        // their element.
        FMarcas.Depurar(Elementos());
        RevisarEdicionNombre();
    }
    if (OnMensaje)
        OnMensaje(Mensaje);
}

void TEditorInfluencias::EnviarMensaje(int32_t Id, int32_t P1, int32_t P2)
{
    if (!OnMensaje)
        return;
    TMensaje m = CrearMensaje(Id, P1, P2, nullptr);
    OnMensaje(m);
}

void TEditorInfluencias::EnviarMensajeSector(bool ObligarAUno)
{
    if (!FDatosProyecto)
        return;
    const int n = Sectores() ? Sectores()->NumeroElementosSeleccionados() : 0;
    EnviarMensaje(9, ObligarAUno ? 1 : n, 0);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TEditorInfluencias::Copiar()
{
    if (FDatosProyecto)
        FManejador->Copiar();
}

void TEditorInfluencias::Cortar()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    FManejador->Cortar();
    EliminarSeleccion();
}

void TEditorInfluencias::Pegar()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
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
    FMarcas.Depurar(Elementos());
    Redibujar();
}

void TEditorInfluencias::SeleccionarTodo()
{
    if (!FDatosProyecto)
        return;
    FManejador->SeleccionarTodoI();
    Redibujar();
}

void TEditorInfluencias::SeleccionarSiguiente(bool Adelante)
{
    TListaElementosInfluencia* lista = Elementos();
    if (!lista)
        return;
    int primero = -1;
    for (int i = 0; i < lista->Count() && primero < 0; ++i)
        if (const TVariablesGraficas* v = ObtenerVariablesGraficas(lista->Get(i));
            v && v->IsSelected)
            primero = i;
    const int siguiente = IndiceSiguiente(lista->Count(), primero, Adelante);
    if (siguiente < 0)
        return; // an empty diagram has nothing to step to
    FManejador->DeSeleccionarTodoI();
    if (TVariablesGraficas* v = ObtenerVariablesGraficas(lista->Get(siguiente)))
        v->IsSelected = true;
    Redibujar();
}

void TEditorInfluencias::MoverSeleccion(int CuantoX, int CuantoY)
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    FManejador->MoverSeleccionI(CuantoX, CuantoY);
    Redibujar();
}

void TEditorInfluencias::CentrarElemento(TElemento* Elemento)
{
    TVariablesGraficas* v = ObtenerVariablesGraficas(Elemento);
    if (!v)
        return;
    FManejador->DeSeleccionarTodoI();
    v->IsSelected = true;
    Redibujar(); // the canvas gets its size before the scroll bars are set
    const TPunto p =
        PosicionCentrada(v->Rct, viewport()->width(), viewport()->height(), ZoomValor());
    horizontalScrollBar()->setValue(p.X);
    verticalScrollBar()->setValue(p.Y);
}

bool TEditorInfluencias::ExisteUnElementoSeleccionado() const
{
    return (Elementos() && Elementos()->NumeroElementosSeleccionados() > 0) ||
           (Sectores() && Sectores()->NumeroElementosSeleccionados() > 0);
}

// ---------------------------------------------------------------------------------------------
// Dialogs

int TEditorInfluencias::Ejecutar(QDialog& Dialogo)
{
    return EjecutarDialogo ? EjecutarDialogo(Dialogo) : Dialogo.exec();
}

void TEditorInfluencias::EditarElementoSeleccionado()
{
    TListaElementosInfluencia* lista = Elementos();
    if (SoloLectura() || !lista || !FSePuedeEditarElemento)
        return;
    TElemento* e = lista->UnicoElementoSeleccionadoI();
    if (!e || e->Tipo() == TTipoElemento::Clon)
        return;
    TFormPropiedadesElementoInfluencias dialogo(this);
    dialogo.SetElementoEnEdicion(e);
    dialogo.SetListaElementosI(lista);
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
    std::vector<TElemento*> seleccionados;
    for (int i = 0; i < lista->Count(); ++i)
        if (const TVariablesGraficas* v = ObtenerVariablesGraficas(lista->Get(i));
            v && v->IsSelected)
            seleccionados.push_back(lista->Get(i));
    if (seleccionados.empty())
        return;
    TFormFormatoElemento dialogo(this);
    dialogo.SetElementosSeleccionados(seleccionados);
    if (Ejecutar(dialogo) == QDialog::Accepted) {
        const TFormatoElegido f = dialogo.Formato();
        TFormatoElementos formato;
        formato.CambioTamano = f.CambioTamano;
        formato.CambioColor = f.CambioColor;
        formato.CambioUbicacionNombre = f.CambioUbicacionNombre;
        formato.CambioDireccionNombre = f.CambioDireccionNombre;
        formato.Tamano = f.Tamano;
        formato.Color = f.Color;
        formato.UbicacionNombre = f.UbicacionNombre;
        formato.DireccionNombre = f.DireccionNombre;
        FManejador->CambiarFormatoElementos(seleccionados, formato);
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
    if (Ejecutar(dialogo) == QDialog::Accepted && dialogo.Posicion() >= 0) {
        const auto posicion = TTipoPosicionSigno(dialogo.Posicion());
        if (posicion != linea->PosicionSigno()) {
            linea->SetPosicionSigno(posicion);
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
    TElemento* elegido = Ejecutar(dialogo) == QDialog::Accepted ? dialogo.Elemento() : nullptr;
    if (elegido)
        CentrarElemento(elegido);
}

// ---------------------------------------------------------------------------------------------
// Keys

void TEditorInfluencias::keyPressEvent(QKeyEvent* Evento)
{
    TeclaAbajo(*Evento);
}

void TEditorInfluencias::TeclaAbajo(const QKeyEvent& Evento)
{
    // A read-only diagram is shown, never changed: the keys leave it alone too.
    if (SoloLectura() || !FDatosProyecto)
        return;
    const uint16_t codigo = CodigoTecla(Evento);
    if (!codigo)
        return;
    const Qt::KeyboardModifiers m = Evento.modifiers();
    const bool shift = m.testFlag(Qt::ShiftModifier) || Evento.key() == Qt::Key_Backtab;
    EjecutarAccion(AccionDeTecla(codigo, m.testFlag(Qt::ControlModifier), shift, FPermitirTecla,
                                 FElementoEnEdicionNombre != nullptr));
}

void TEditorInfluencias::EjecutarAccion(const TAccionTeclado& Accion)
{
    if (Accion.CancelarNombre)
        CancelarEdicionNombre();
    switch (Accion.Accion) {
    case TAccionTecla::Ninguna:
    case TAccionTecla::Ayuda:
        return;
    case TAccionTecla::EliminarSeleccion:
        EliminarSeleccion();
        return;
    case TAccionTecla::SeleccionarSiguiente:
        SeleccionarSiguiente(Accion.Adelante);
        return;
    case TAccionTecla::TerminarNombre:
        TerminarEdicionNombre(FEIdentificador->text());
        return;
    case TAccionTecla::EditarElemento:
        EditarElementoSeleccionado();
        return;
    case TAccionTecla::Escapar:
        SetElementoSeleccionado(TTipoElemento::Flecha);
        FManejador->DeSeleccionarTodoI();
        CancelarEdicionNombre();
        Redibujar();
        return;
    case TAccionTecla::MoverSeleccion:
        MoverSeleccion(Accion.Dx, Accion.Dy);
        return;
    case TAccionTecla::Desplazar:
        if (Accion.Dx)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                            Accion.Dx * horizontalScrollBar()->singleStep());
        if (Accion.Dy)
            verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                          Accion.Dy * verticalScrollBar()->singleStep());
        return;
    case TAccionTecla::ColocarMarca:
        ColocarMarca(Elementos() ? Elementos()->PrimerElementoSeleccionado() : nullptr,
                     Accion.Marca);
        return;
    case TAccionTecla::BuscarMarca:
        if (TElemento* e = MarcaDe(Accion.Marca))
            CentrarElemento(e);
        return;
    case TAccionTecla::SeleccionarTodo:
        SeleccionarTodo();
        return;
    case TAccionTecla::EditarFormato:
        EditarFormatoElemento();
        return;
    }
}
