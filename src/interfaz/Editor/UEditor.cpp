#include "Editor/UEditor.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UTextoQt.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULienzoQt.h"
#include "Editor/ULinea.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UOrdenesArrastre.h"
#include "Editor/UOrdenesSector.h"
#include "Editor/UPintor.h"
#include "Editor/UPropiedadesGraficas.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

/// The paint box of the diagram: it shows the editor's picture and hands the mouse to it.
class TLienzoForrester : public QWidget {
public:
    explicit TLienzoForrester(TEditor& Editor) : QWidget(nullptr), FEditor(Editor)
    {
        setObjectName(QStringLiteral("PBForrester"));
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
        FEditor.RatonMovidoLienzo(E->modifiers(), E->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        FEditor.RatonArribaLienzo(E->button(), E->modifiers(), E->position().toPoint());
    }
    // The second press of a double click arrives as this event alone: it opens the dialog and
    // changes no selection.
    void mouseDoubleClickEvent(QMouseEvent* E) override
    {
        if (E->button() == Qt::LeftButton)
            FEditor.DobleClicLienzo();
    }

private:
    TEditor& FEditor;
};

namespace {

const char* const kSinEscenarios = "< No Existen Escenarios Definidos>";

TShiftState Modificadores(Qt::KeyboardModifiers M)
{
    return {M.testFlag(Qt::ShiftModifier), M.testFlag(Qt::ControlModifier),
            M.testFlag(Qt::AltModifier)};
}

bool Vacio(const TRectangulo& R)
{
    return R.Left == R.Right || R.Top == R.Bottom;
}

}  // namespace

TEditor::TEditor(QWidget* Padre) : QScrollArea(Padre)
{
    setObjectName(QStringLiteral("Editor"));
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setWidgetResizable(false);

    FEIdentificador = new QLineEdit(viewport());
    FEIdentificador->setObjectName(QStringLiteral("EIdentificador"));
    FEIdentificador->setFrame(false);
    FEIdentificador->setMaxLength(15);
    FEIdentificador->hide();
    FEIdentificador->installEventFilter(this);

    FManejadorElementos = std::make_unique<TManejadorElementos>();
    FManejadorElementos->SetOnMensaje([this](TMensaje& M) { RecibirMensaje(M); });

    FPintor = std::make_unique<TPintor>();
    FPintor->SetParaCliente(true);
    FPintor->OnMensaje = [this](TMensaje& M) { RecibirMensaje(M); };

    PBForrester = new TLienzoForrester(*this);
    setWidget(PBForrester);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    FPintor->SetColorFondo(clWindow);

    FMenuEmergente = new QMenu(this);
    FMenuEmergente->setObjectName(QStringLiteral("MenuEmergente"));
    FAccionNombre = FMenuEmergente->addAction(QStringLiteral("Editar Nombre..."), this,
                                              [this] { EditarNombreElemento(); });
    FAccionPropiedades = FMenuEmergente->addAction(QStringLiteral("Editar Propiedades..."), this,
                                                   [this] { EditarElementoSeleccionado(); });
    FAccionFormato = FMenuEmergente->addAction(QStringLiteral("Editar Formato..."), this,
                                               [this] { EditarFormatoElementos(); });
    FAccionFlujo = FMenuEmergente->addAction(QStringLiteral("Editar Flujo..."), this,
                                             [this] { EditarFormatoFlujo(); });
    FMenuEmergente->addSeparator();
    FMenuEmergente->addAction(QStringLiteral("Eliminar Elemento"), this,
                              [this] { EliminarSeleccion(); });
    FMenuLinea = new QMenu(this);
    FMenuLinea->setObjectName(QStringLiteral("MenuLinea"));
    FMenuLinea->addAction(QStringLiteral("Restablecer Forma"), this, [this] {
        TListaLineaDinamico* lineas = FDatosProyecto ? FDatosProyecto->ListaLinea() : nullptr;
        for (int i = 0; lineas && i < lineas->Count(); ++i)
            if (auto* l = dynamic_cast<TLinea*>(lineas->Get(i)); l && l->Selected()) {
                FManejadorElementos->RestablecerFormaLinea(l);
                SetGuardado(false);
            }
        Redibujar();
    });
    FMenuLinea->addSeparator();
    FMenuLinea->addAction(QStringLiteral("Eliminar Relación"), this,
                          [this] { EliminarSeleccion(); });

    FEIdentificador->setFont(PBForrester->font());
    Redibujar();
}

// Nothing reaches the window while the editor is being taken apart.
TEditor::~TEditor()
{
    FManejadorElementos->SetOnMensaje(nullptr);
    FPintor->OnMensaje = nullptr;
    FPintor->SetLienzo(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The project

TDatosProyecto* TEditor::DatosProyecto() const
{
    return FManejadorElementos->DatosProyecto();
}

void TEditor::SetDatosProyecto(TDatosProyecto* Valor)
{
    const bool nuevo = Valor != FDatosProyecto;
    FDatosProyecto = Valor;
    FManejadorElementos->SetDatosProyecto(Valor);
    if (nuevo) {
        FMarcas.Limpiar();
        ElementoEnEdicionNombre = nullptr;
        FEIdentificador->hide();
        FPermitirTecla = true;
        EncimaDe = nullptr;
        FArrastrado = nullptr;
        FEstado = TEstadoRaton::erNinguno;
        FEscenarioUso = PrimerEscenario();
    }
    FPintor->SetDatosProyecto(Valor);
    Redibujar();
}

TManejadorElementos* TEditor::ManejadorElementos() const
{
    return FManejadorElementos.get();
}

TPintor& TEditor::Pintor() const
{
    return *FPintor;
}

TListaElementos* TEditor::Elementos() const
{
    return FDatosProyecto ? dynamic_cast<TListaElementos*>(FDatosProyecto->ListaElementos())
                          : nullptr;
}

TListaSector* TEditor::Sectores() const
{
    return FDatosProyecto ? dynamic_cast<TListaSector*>(FDatosProyecto->ListaSector()) : nullptr;
}

bool TEditor::SoloLectura() const
{
    return FDatosProyecto && FDatosProyecto->SoloLectura();
}

bool TEditor::Guardado() const
{
    return SoloLectura() || FGuardado;
}

void TEditor::SetGuardado(bool Valor)
{
    if (Valor == Guardado())
        return;
    EnviarMensaje(5, Valor ? 1 : 2, 0);
    FGuardado = Valor;
}

void TEditor::setVisible(bool Visible)
{
    QScrollArea::setVisible(Visible);
    if (!FDatosProyecto)
        return;
    FManejadorElementos->DeSeleccionarTodo();
    EnviarMensajeSector(false);
}

// ---------------------------------------------------------------------------------------------
// The tool

void TEditor::SetElementoSeleccionado(TTipoElemento Valor)
{
    if (Valor == FElementoSeleccionado)
        return;
    FElementoSeleccionado = Valor;
    FMantenerTipoElemento = false;
    ActualizarCursor();
    if (Valor == TTipoElemento::Sector && Sectores()) {
        Sectores()->DeSeleccionarTodo();
        EnviarMensajeSector(true);
    }
    EnviarMensaje(3, int32_t(Valor), 0);
}

void TEditor::ActualizarCursor()
{
    PBForrester->setCursor(CursorEditor(CursorDeHerramienta(FElementoSeleccionado)));
}

// ---------------------------------------------------------------------------------------------
// Scenario in use

std::string TEditor::EscenarioActual() const
{
    return FEscenarioUso ? FEscenarioUso->Nombre() : std::string(kSinEscenarios);
}

void TEditor::SetEscenarioActual(const std::string& Nombre)
{
    TListaEscenarios* lista = FDatosProyecto ? FDatosProyecto->ListaEscenarios() : nullptr;
    if (!lista)
        return;
    for (int i = 0; i < lista->Count(); ++i)
        if (IgualesSinMayusculas(lista->Get(i)->Nombre(), Nombre)) {
            FEscenarioUso = lista->Get(i);
            FManejadorElementos->SeleccionarEscenario(FEscenarioUso);
            Redibujar();
            return;
        }
}

// ---------------------------------------------------------------------------------------------
// Zoom and scrolling

float TEditor::ZoomValor() const
{
    return FPintor->Zoom();
}

void TEditor::SetZoomValor(float Valor)
{
    FPintor->SetZoom(Valor);
    Redibujar();
}

void TEditor::ZoomMas()
{
    SetZoomValor(PasoZoom(ZoomValor(), 1));
}

void TEditor::ZoomMenos()
{
    SetZoomValor(PasoZoom(ZoomValor(), -1));
}

int TEditor::PosicionHorizontal() const
{
    return horizontalScrollBar()->value();
}

void TEditor::SetPosicionHorizontal(int Valor)
{
    horizontalScrollBar()->setValue(Valor);
}

int TEditor::PosicionVertical() const
{
    return verticalScrollBar()->value();
}

void TEditor::SetPosicionVertical(int Valor)
{
    verticalScrollBar()->setValue(Valor);
}

void TEditor::Rueda(int Delta)
{
    SetPosicionVertical(PosicionVertical() + (Delta < 0 ? 15 : -15));
}

void TEditor::RuedaLateral(int Delta)
{
    SetPosicionHorizontal(PosicionHorizontal() + (Delta < 0 ? 15 : -15));
}

void TEditor::wheelEvent(QWheelEvent* Evento)
{
    int vertical = Evento->angleDelta().y(), lateral = Evento->angleDelta().x();
    // Shift turns a plain wheel sideways; a wheel that turns sideways itself needs no Shift.
    if (Evento->modifiers().testFlag(Qt::ShiftModifier) && lateral == 0)
        std::swap(vertical, lateral);
    if (vertical)
        Rueda(vertical);
    if (lateral)
        RuedaLateral(lateral);
    Evento->accept();
}

void TEditor::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (ElementoEnEdicionNombre)
        FEIdentificador->move(FEIdentificador->pos() + QPoint(dx, dy));
}

// ---------------------------------------------------------------------------------------------
// Sector look

TEstiloPluma TEditor::TipoPlumaSector() const
{
    return FManejadorElementos->TipoPlumaSector();
}

void TEditor::SetTipoPlumaSector(TEstiloPluma Valor)
{
    FManejadorElementos->SetTipoPlumaSector(Valor);
    Redibujar();
}

int TEditor::AnchoPlumaSector() const
{
    return FManejadorElementos->AnchoPlumaSector();
}

void TEditor::SetAnchoPlumaSector(int Valor)
{
    FManejadorElementos->SetAnchoPlumaSector(Valor);
    Redibujar();
}

TDrawingTool TEditor::FormaSectorSector() const
{
    return FManejadorElementos->FormaSectorSector();
}

void TEditor::SetFormaSectorSector(TDrawingTool Valor)
{
    FManejadorElementos->SetFormaSectorSector(Valor);
    Redibujar();
}

TColor TEditor::ColorSector() const
{
    return FManejadorElementos->ColorSector();
}

void TEditor::SetColorSector(TColor Valor)
{
    FManejadorElementos->SetColorSector(Valor);
    Redibujar();
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

void TEditor::DepurarMarcas()
{
    FMarcas.Depurar(FDatosProyecto ? FDatosProyecto->ListaElementos() : nullptr);
}

void TEditor::ColocarMarca(TElemento* Elemento, int Marca)
{
    FMarcas.Colocar(Marca, Elemento);
    DepurarMarcas();
}

void TEditor::BuscarMarca(int Marca)
{
    DepurarMarcas();
    if (TElemento* e = FMarcas.Elemento(Marca))
        CentrarElemento(e);
}

TElemento* TEditor::MarcaDe(int Marca) const
{
    const_cast<TEditor*>(this)->DepurarMarcas();
    return FMarcas.Elemento(Marca);
}

// ---------------------------------------------------------------------------------------------
// Painting

QImage TEditor::ImagenDiagrama() const
{
    const QRect todo = PBForrester->rect();
    TLienzoImagenQt lienzo(todo.width(), todo.height(), EsquemaPantalla());
    const_cast<TEditor*>(this)->PintarZona(lienzo, todo);
    return lienzo.ImagenQt().copy();
}

const QImage& TEditor::ImagenVista() const
{
    static const QImage vacia;
    return FTesela ? FTesela->ImagenQt() : vacia;
}

QWidget* TEditor::Lienzo() const
{
    return PBForrester;
}

QSize TEditor::TamanoLienzo()
{
    TRectangulo extension;
    if (FDatosProyecto)
        FManejadorElementos->CalcularDimesionMaxima(extension);
    FPintor->CalcularHojas(extension);
    // Every visible point takes clicks, and half a view lies beyond the furthest element, so
    // that drawing toward an edge always finds room (the canvas grows with each element).
    const QSize vista = viewport()->size();
    const float z = ZoomValor();
    return {std::max({FPintor->AnchoModelo(), vista.width(),
                      Escalar(extension.Right, z) + vista.width() / 2}),
            std::max({FPintor->AltoModelo(), vista.height(),
                      Escalar(extension.Bottom, z) + vista.height() / 2})};
}

void TEditor::AjustarTamanoLienzo()
{
    PBForrester->resize(TamanoLienzo());
}

void TEditor::resizeEvent(QResizeEvent* Evento)
{
    QScrollArea::resizeEvent(Evento);
    if (TamanoLienzo() != PBForrester->size())
        Redibujar();
}

QRect TEditor::ZonaVisible() const
{
    return QRect(-PBForrester->pos(), viewport()->size()).intersected(PBForrester->rect());
}

void TEditor::PintarZona(TLienzoImagenQt& Tesela, const QRect& Zona)
{
    QPainter& p = Tesela.Pintor();
    p.save();
    p.translate(-Zona.topLeft());
    FPintor->SetLienzo(&Tesela);
    FPintor->BorrarLienzo({Zona.left(), Zona.top(), Zona.right() + 1, Zona.bottom() + 1});
    FPintor->SetVerificarEnAreaCliente(true);
    FPintor->DibujarDiagrama();
    FPintor->SetVerificarEnAreaCliente(false);
    // A link or flow being drawn is in no list yet: it goes over the diagram.
    if (FArrastrado && FEstado == TEstadoRaton::erCreandoObjetoConArrastre)
        FPintor->DibujarObjeto(FArrastrado);
    FPintor->SetLienzo(nullptr);
    p.restore();
}

QRect TEditor::ZonaConMargen(const QRect& Zona) const
{
    // Smoothed curves come out a shade different within a few pixels of a picture's edge: a
    // part is painted with a margin, so that the pixels shown are those of the whole diagram.
    constexpr int kMargen = 16;
    return Zona.adjusted(-kMargen, -kMargen, kMargen, kMargen).intersected(PBForrester->rect());
}

void TEditor::PintarVisible()
{
    const QRect zona = ZonaConMargen(ZonaVisible());
    FZonaTesela = {};
    if (zona.isEmpty())
        return;
    if (!FTesela || FTesela->Ancho() < zona.width() || FTesela->Alto() < zona.height())
        FTesela = std::make_unique<TLienzoImagenQt>(zona.width(), zona.height(), EsquemaPantalla());
    PintarZona(*FTesela, zona);
    FZonaTesela = zona;
}

void TEditor::Redibujar()
{
    if (!PintarElementos)
        return;
    AjustarTamanoLienzo();
    // Only the part in view is painted, at once, so that what painting computes (labels, the
    // links' hit rectangles) is there as soon as the change is made.
    PintarVisible();
    PBForrester->update();
}

void TEditor::PintarLienzo(QPainter& P, const QRect& Zona)
{
    const QRect zona = Zona.intersected(PBForrester->rect());
    if (zona.isEmpty())
        return;
    if (!FZonaTesela.contains(zona))
        PintarVisible();
    if (FZonaTesela.contains(zona)) {
        P.drawImage(zona.topLeft(), FTesela->ImagenQt(),
                    zona.translated(-FZonaTesela.topLeft()));
    } else {
        // Beyond the view (a grab of the whole canvas): that part alone, on a picture of its own.
        const QRect conMargen = ZonaConMargen(zona);
        TLienzoImagenQt parte(conMargen.width(), conMargen.height(), EsquemaPantalla());
        PintarZona(parte, conMargen);
        P.drawImage(zona.topLeft(), parte.ImagenQt(), zona.translated(-conMargen.topLeft()));
    }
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

void TEditor::ActualizarBanda(const TRectangulo& Anterior)
{
    auto zona = [](const TRectangulo& R) {
        const TRectangulo n = NormalizarRect(R);
        return QRect(QPoint(n.Left, n.Top), QPoint(n.Right, n.Bottom)).adjusted(-2, -2, 2, 2);
    };
    PBForrester->update(zona(Anterior));
    PBForrester->update(zona(FCuadroDeSeleccion));
}

bool TEditor::event(QEvent* Evento)
{
    const bool paleta = Evento->type() == QEvent::PaletteChange ||
                        Evento->type() == QEvent::ApplicationPaletteChange;
    if (paleta && FTesela) {
        // The picture keeps the colours of the palette it was made with.
        FTesela.reset();
        FZonaTesela = {};
        Redibujar();
    }
    if (Evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(Evento);
        if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) {
            TeclaAbajo(*tecla);  // Tab walks the diagram, not the focus chain
            return true;
        }
    }
    return QScrollArea::event(Evento);
}

// ---------------------------------------------------------------------------------------------
// The mouse

TPunto TEditor::PantallaAModelo(QPoint Punto) const
{
    return ::PantallaAModelo(Punto.x(), Punto.y(), ZoomValor());
}

void TEditor::RatonAbajoLienzo(Qt::MouseButton Boton, Qt::KeyboardModifiers Modificadores,
                               QPoint Punto)
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    setFocus(Qt::MouseFocusReason);
    const TPunto p = PantallaAModelo(Punto);
    const int32_t X = p.X, Y = p.Y;
    const TShiftState teclas = ::Modificadores(Modificadores);
    TManejadorElementos& m = *FManejadorElementos;
    if (Boton == Qt::RightButton) {
        if (ElementoEnEdicionNombre)
            TerminarEdicionNombre(AWin1252ConAviso(FEIdentificador->text()));
        MostrarMenu(X, Y);
        return;
    }
    if (Boton != Qt::LeftButton)
        return;
    if (ElementoEnEdicionNombre) {
        TerminarEdicionNombre(AWin1252ConAviso(FEIdentificador->text()));
        return;
    }
    TLinea* linea = nullptr;
    TSector* sector = nullptr;
    TCuadroLinea cuadro = TCuadroLinea::clNinguno;
    if (m.BordeDeLineaSeleccionado(X, Y, linea, cuadro) && cuadro != TCuadroLinea::clNinguno) {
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
    EncimaDe = m.ClicEncimaDe(X, Y);
    auto* enSector = dynamic_cast<TSector*>(EncimaDe);
    if (FElementoSeleccionado != TTipoElemento::Flecha) {
        if (!EncimaDe || CreaSobreObjeto(FElementoSeleccionado, enSector))
            CrearObjeto(X, Y);
        return;
    }
    const bool mover = !teclas.Ctrl && !teclas.Shift;
    if (EncimaDe && !enSector) {
        if (m.EjecuteSeleccion(EncimaDe, teclas))
            Redibujar();
        if (auto* nube = dynamic_cast<TNube*>(EncimaDe)) {
            CuadroDeNube = nube->EnCuadroDeSeleccion({X, Y});
            // The origin of a material delay's outflow stays on its delay.
            const bool fija = CuadroDeNube == TCuadroEnNube::cnOrigen &&
                              dynamic_cast<TFlujoSalidaRM*>(&nube->FlujoPadre());
            if (CuadroDeNube != TCuadroEnNube::cnNinguno && !fija) {
                FEstado = TEstadoRaton::erCambiandoTamanoFlujo;
                m.MoverNube(nube, CuadroDeNube, X, Y, TCuando::tcIniciando);
                Redibujar();
            }
        } else if (mover) {
            IniciarMovimiento(X, Y);
        }
    } else if (TElemento* nombre = NombreEnPunto(X, Y)) {
        IniciarEdicionNombre(nombre);
    } else if (enSector) {
        if (m.EjecuteSeleccion(enSector, teclas))
            Redibujar();
        if (mover)
            IniciarMovimiento(X, Y);
    } else {
        PosClick = AnteriorPosClick = {X, Y};
        FEstado = TEstadoRaton::erCreandoCuadroSeleccion;
        const int32_t x = Escalar(X, ZoomValor()), y = Escalar(Y, ZoomValor());
        FCuadroDeSeleccion = {x, y, x, y};
        if (m.EjecuteSeleccion(nullptr, teclas))
            Redibujar();
    }
}

TRectangulo TEditor::CajaDeLaSeleccion()
{
    // Elements (a level with its free clouds) and sectors; links do not count.
    TRectangulo caja;
    auto unir = [&caja](const TRectangulo& R) {
        if (Vacio(caja))
            caja = R;
        else
            caja = {std::min(caja.Left, R.Left), std::min(caja.Top, R.Top),
                    std::max(caja.Right, R.Right), std::max(caja.Bottom, R.Bottom)};
    };
    if (TListaElementos* lista = Elementos())
        for (int i = 0; i < lista->Count(); ++i) {
            TElemento* e = lista->Get(i);
            const TVariablesGraficas* v = ObtenerVariablesGraficas(e);
            if (!v || !v->IsSelected || e->Tipo() == TTipoElemento::Flujo)
                continue;
            unir({v->Rct.Left, v->Rct.Top, v->Rct.Left + v->Rct.Right, v->Rct.Top + v->Rct.Bottom});
            if (auto* nivel = dynamic_cast<TNivel*>(e)) {
                TRectangulo nubes;
                nivel->SeleccionDeFlujosConNil(nubes);
                if (!Vacio(nubes))
                    unir(nubes);
            }
        }
    if (TListaSector* sectores = Sectores())
        for (int i = 0; i < sectores->Count(); ++i)
            if (TSector* s = sectores->Sector(i); s && s->Selected()) {
                const TPunto a = s->OrigenSector(), b = s->MovePtSector();
                unir({a.X, a.Y, b.X, b.Y});
            }
    return caja;
}

void TEditor::IniciarMovimiento(int32_t X, int32_t Y)
{
    PosClick = AnteriorPosClick = {X, Y};
    FEstado = TEstadoRaton::erMoviendoObjeto;
    FCuadroDeSeleccion = Escalar(CajaDeLaSeleccion(), ZoomValor());
}

void TEditor::PasoMovimiento(int32_t X, int32_t Y)
{
    // The box follows the pointer but never leaves the canvas: past an edge it waits, and the
    // move recorded at the release is the box's.
    const float z = ZoomValor();
    const int32_t dx = X - AnteriorPosClick.X, dy = Y - AnteriorPosClick.Y;
    const TPunto px = LimitarDesplazamiento(FCuadroDeSeleccion, Escalar(dx, z), Escalar(dy, z),
                                            PBForrester->width(), PBForrester->height());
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

void TEditor::CrearObjeto(int32_t X, int32_t Y)
{
    TManejadorElementos& m = *FManejadorElementos;
    switch (FElementoSeleccionado) {
    case TTipoElemento::Flujo:
        m.ArrastrarFlujo(X, Y, TEstadoArrastre::eaCreacion);
        FEstado = TEstadoRaton::erCreandoObjetoConArrastre;
        break;
    case TTipoElemento::Sector:
        m.ArrastrarSector(X, Y, TEstadoArrastre::eaCreacion);
        FEstado = TEstadoRaton::erCreandoObjetoConArrastre;
        break;
    case TTipoElemento::Informacion:
        m.ArrastrarLinea(X, Y, TEstadoArrastre::eaCreacion, false);
        FEstado = TEstadoRaton::erCreandoObjetoConArrastre;
        break;
    default: {
        TObjeto* creado = FElementoSeleccionado == TTipoElemento::RetardoMaterial
                              ? m.CrearRetardoMaterial(X, Y)
                              : m.CrearElemento(FElementoSeleccionado, X, Y);
        if (TVariablesGraficas* v = ObtenerVariablesGraficas(creado))
            v->IsSelected = true;
        break;
    }
    }
    Redibujar();
}

void TEditor::ArrastrarObjeto(int32_t X, int32_t Y)
{
    TManejadorElementos& m = *FManejadorElementos;
    TObjeto* arrastrado = nullptr;
    switch (FElementoSeleccionado) {
    case TTipoElemento::Flujo:
        arrastrado = m.ArrastrarFlujo(X, Y, TEstadoArrastre::eaArrastre);
        break;
    case TTipoElemento::Sector:
        arrastrado = m.ArrastrarSector(X, Y, TEstadoArrastre::eaArrastre);
        break;
    case TTipoElemento::Informacion:
        arrastrado = m.ArrastrarLinea(X, Y, TEstadoArrastre::eaArrastre, false);
        break;
    default:
        return;
    }
    FArrastrado = arrastrado;
    if (!arrastrado)
        return;
    Redibujar();
}

void TEditor::TerminarCreacion(int32_t X, int32_t Y)
{
    // The controller may free what was being drawn.
    FArrastrado = nullptr;
    TManejadorElementos& m = *FManejadorElementos;
    switch (FElementoSeleccionado) {
    case TTipoElemento::Informacion: {
        TLinea* linea = m.ArrastrarLinea(X, Y, TEstadoArrastre::eaDestruccion, true);
        // A refused link is freed by the controller: only one the project holds is looked at.
        TListaLineaDinamico* lineas = FDatosProyecto->ListaLinea();
        if (linea && lineas && lineas->IndexOf(linea) >= 0) {
            TElemento* destino = linea->Destino();
            if (destino && destino->Tipo() != TTipoElemento::Clon) {
                destino->SetElemOk(m.VerificarElemento(destino, true));
                m.CheckEscenarios();
            }
        }
        break;
    }
    case TTipoElemento::Flujo:
        m.ArrastrarFlujo(X, Y, TEstadoArrastre::eaDestruccion);
        break;
    case TTipoElemento::Sector:
        m.ArrastrarSector(X, Y, TEstadoArrastre::eaDestruccion);
        break;
    default:
        break;
    }
    Redibujar();
}

void TEditor::RatonMovidoLienzo(Qt::KeyboardModifiers, QPoint Punto)
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    const TPunto p = PantallaAModelo(Punto);
    const int32_t X = p.X, Y = p.Y;
    TManejadorElementos& m = *FManejadorElementos;
    switch (FEstado) {
    case TEstadoRaton::erCreandoObjetoConArrastre:
        ArrastrarObjeto(X, Y);
        return;
    case TEstadoRaton::erMoviendoObjeto:
        PasoMovimiento(X, Y);
        return;
    case TEstadoRaton::erCreandoCuadroSeleccion: {
        const TRectangulo anterior = FCuadroDeSeleccion;
        const float z = ZoomValor();
        FCuadroDeSeleccion.Right = FCuadroDeSeleccion.Left + Rnd(z * double(X - AnteriorPosClick.X));
        FCuadroDeSeleccion.Bottom = FCuadroDeSeleccion.Top + Rnd(z * double(Y - AnteriorPosClick.Y));
        ActualizarBanda(anterior);
        return;
    }
    case TEstadoRaton::erCambiandoTamanoFlujo:
        if (auto* nube = dynamic_cast<TNube*>(EncimaDe);
            nube && CuadroDeNube != TCuadroEnNube::cnNinguno) {
            m.MoverNube(nube, CuadroDeNube, X, Y, TCuando::tcMoviendo);
            Redibujar();
        }
        return;
    case TEstadoRaton::erCambiandoTamanoSector:
        if (auto* sector = dynamic_cast<TSector*>(EncimaDe)) {
            m.CambiarTamanoSector(sector, X, Y, TCuando::tcMoviendo);
            Redibujar();
        }
        return;
    case TEstadoRaton::erCambiandoFormaFlecha:
        m.CambiarFormaLinea(EncimaDe, CuadroDeLinea, X, Y);
        Redibujar();
        return;
    case TEstadoRaton::erNinguno:
        Hover(X, Y);
        return;
    }
}

void TEditor::Hover(int32_t X, int32_t Y)
{
    TManejadorElementos& m = *FManejadorElementos;
    const bool flecha = FElementoSeleccionado == TTipoElemento::Flecha;
    TLinea* linea = nullptr;
    TCuadroLinea cuadro = TCuadroLinea::clNinguno;
    if (m.BordeDeLineaSeleccionado(X, Y, linea, cuadro) && cuadro != TCuadroLinea::clNinguno) {
        if (flecha)
            PBForrester->setCursor(CursorEditor(kCursorEdicion));
        return;
    }
    TObjeto* objeto = m.ClicEncimaDe(X, Y);
    auto* e = dynamic_cast<TElemento*>(objeto);
    std::string texto;
    if (e && !dynamic_cast<TSector*>(e)) {
        texto = e->Identificador() + " = ";
        if (e->Tipo() == TTipoElemento::Clon) {
            texto = "(Clon) " + texto;
            if (const TElemento* original = e->Original())
                texto += original->Definicion() + " " + original->Unidades();
        } else {
            texto += e->Definicion() + " " + e->Unidades();
        }
        if (flecha)
            PBForrester->setCursor(CursorEditor(kCursorMano));
        PBForrester->setToolTip(DeWin1252(e->Definicion() + " " + e->Unidades()));
    } else {
        if (flecha)
            PBForrester->setCursor(CursorEditor(0));
        PBForrester->setToolTip({});
    }
    EnviarMensaje(8, 0, 2, texto);
}

void TEditor::RatonArribaLienzo(Qt::MouseButton, Qt::KeyboardModifiers Modificadores, QPoint Punto)
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    const TPunto p = PantallaAModelo(Punto);
    const int32_t X = p.X, Y = p.Y;
    TManejadorElementos& m = *FManejadorElementos;
    const TRectangulo anterior = FCuadroDeSeleccion;
    switch (FEstado) {
    case TEstadoRaton::erCreandoObjetoConArrastre:
        TerminarCreacion(X, Y);
        break;
    case TEstadoRaton::erMoviendoObjeto:
        PasoMovimiento(X, Y);
        FCuadroDeSeleccion = {};
        ActualizarBanda(anterior);
        if (AnteriorPosClick.X != PosClick.X || AnteriorPosClick.Y != PosClick.Y)
            MoverSeleccion(AnteriorPosClick.X - PosClick.X, AnteriorPosClick.Y - PosClick.Y);
        break;
    case TEstadoRaton::erCreandoCuadroSeleccion:
        if (!Vacio(FCuadroDeSeleccion)) {
            const float z = ZoomValor();
            const TRectangulo c = FCuadroDeSeleccion;
            m.SeleccioneEnCuadro({Rnd(c.Left / double(z)), Rnd(c.Top / double(z)),
                                  Rnd(c.Right / double(z)), Rnd(c.Bottom / double(z))},
                                 ::Modificadores(Modificadores));
        }
        FCuadroDeSeleccion = {};
        ActualizarBanda(anterior);
        EnviarMensajeSector(false);
        Redibujar();
        break;
    case TEstadoRaton::erCambiandoTamanoFlujo:
        if (auto* nube = dynamic_cast<TNube*>(EncimaDe))
            m.MoverNube(nube, CuadroDeNube, X, Y, TCuando::tcFinalizando);
        Redibujar();
        break;
    case TEstadoRaton::erCambiandoTamanoSector:
        if (auto* sector = dynamic_cast<TSector*>(EncimaDe))
            m.CambiarTamanoSector(sector, X, Y, TCuando::tcFinalizando);
        Redibujar();
        break;
    case TEstadoRaton::erCambiandoFormaFlecha:
    case TEstadoRaton::erNinguno:
        break;
    }
    FEstado = TEstadoRaton::erNinguno;
    EncimaDe = nullptr;
    if (!Modificadores.testFlag(Qt::ControlModifier) && !FMantenerTipoElemento)
        SetElementoSeleccionado(TTipoElemento::Flecha);
    EnviarMensajeSector(false);
}

void TEditor::DobleClicLienzo()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    if (Sectores() && Sectores()->UnicoElementoSeleccionado())
        DescripcionSector();
    else
        EditarElementoSeleccionado();
}

void TEditor::MostrarMenu(int32_t X, int32_t Y)
{
    TElemento* e = nullptr;
    if (!FManejadorElementos->SeleccionEnPunto(e, {X, Y}) || !e) {
        // A link under the pointer is selected alone and offers its own commands.
        auto* linea = dynamic_cast<TLinea*>(FManejadorElementos->ClicEncimaDe(X, Y));
        if (!linea)
            return;
        if (!linea->Selected()) {
            FManejadorElementos->DeSeleccionarTodo();
            linea->SetSelected(true);
        }
        Redibujar();
        EnviarMensajeSector(false);
        FMenuLinea->popup(QCursor::pos());
        return;
    }
    const bool clon = e->Tipo() == TTipoElemento::Clon;
    FAccionNombre->setVisible(!clon);
    FAccionPropiedades->setVisible(!clon);
    FAccionFlujo->setVisible(dynamic_cast<TFlujo*>(e) != nullptr);
    Redibujar();
    FMenuEmergente->popup(QCursor::pos());
}

// ---------------------------------------------------------------------------------------------
// Renaming in place

TElemento* TEditor::NombreEnPunto(int32_t X, int32_t Y) const
{
    if (TListaElementos* lista = Elementos())
        if (TElemento* e = lista->SobreNombreElemento({X, Y}))
            return e;
    if (TListaSector* sectores = Sectores())
        return sectores->SobreNombreElemento({X, Y});
    return nullptr;
}

void TEditor::IniciarEdicionNombre(TElemento* Objeto)
{
    const TVariablesGraficas* v = ObtenerVariablesGraficas(Objeto);
    if (!v || Objeto->Tipo() == TTipoElemento::Clon ||
        v->OrientName != TOrientacion::on_Horizontal)
        return;
    FEIdentificador->setMaxLength(LargoMaximoNombre(dynamic_cast<TSector*>(Objeto) != nullptr));
    ElementoEnEdicionNombre = Objeto;
    TRectangulo caja = CajaEdicionNombre(v->RctName, v->LocatName, ZoomValor(),
                                         PosicionHorizontal(), PosicionVertical());
    // At a large font the text must still fit the box.
    const QFontMetrics metricas(FEIdentificador->font());
    caja.Bottom = std::max(caja.Bottom, metricas.height() + 4);
    const QString nombre = DeWin1252(Objeto->Identificador());
    caja.Right = std::max(caja.Right, metricas.horizontalAdvance(nombre + QStringLiteral("MM")));
    FEIdentificador->setGeometry(caja.Left, caja.Top, caja.Right, caja.Bottom);
    FEIdentificador->setText(nombre);
    FEIdentificador->show();
    FEIdentificador->raise();  // over the canvas, its sibling in the viewport
    FEIdentificador->setFocus();
    FEIdentificador->selectAll();
    FPermitirTecla = false;
}

void TEditor::TerminarEdicionNombre(const std::string& Texto)
{
    TElemento* e = ElementoEnEdicionNombre;
    if (!e) {
        FEIdentificador->hide();
        FPermitirTecla = true;
        return;
    }
    if (FManejadorElementos->CambiarNombre(e, Texto)) {
        if (FDatosProyecto->ListaElementos())
            FDatosProyecto->ListaElementos()->Ordenar();
        ElementoEnEdicionNombre = nullptr;
        FEIdentificador->hide();
        setFocus();
        FManejadorElementos->SeleccionarEscenario(FEscenarioUso);
        Redibujar();
    } else {
        CancelarEdicionNombre();
    }
    FPermitirTecla = true;
}

void TEditor::CancelarEdicionNombre()
{
    const bool abierto = ElementoEnEdicionNombre != nullptr;
    ElementoEnEdicionNombre = nullptr;
    FEIdentificador->hide();
    FPermitirTecla = true;
    if (abierto)
        setFocus();
    Redibujar();
}

bool TEditor::eventFilter(QObject* Objeto, QEvent* Evento)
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

void TEditor::RecibirMensaje(TMensaje& Mensaje)
{
    if (Mensaje.IDMensaje == 5)
        FGuardado = Mensaje.Parametro1 == 1;
    // Every change of the lists comes with 5 or 11: a bookmark leaves with its element.
    if (Mensaje.IDMensaje == 5 || Mensaje.IDMensaje == 11)
        DepurarMarcas();
    if (OnMensaje)
        OnMensaje(Mensaje);
}

void TEditor::EnviarMensaje(int32_t Id, int32_t P1, int32_t P2, std::string Texto)
{
    TMensaje m = CrearMensaje(Id, P1, P2, nullptr, std::move(Texto));
    RecibirMensaje(m);
}
