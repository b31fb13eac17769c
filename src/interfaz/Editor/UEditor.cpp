#include "Editor/UEditor.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UPuertoAyuda.h"
#include "Comunes/UTextoQt.h"
#include "Editor/ULienzoQt.h"
#include "Editor/UModeloTexto.h"
#include "Editor/UPintor.h"
#include "Editor/UPropiedadesGraficas.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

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
    // The press of a double click arrives as this event alone: it opens the dialog and changes
    // no selection.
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

    FEIdentificador->setFont(PBForrester->font());
    AjustarTamanoLienzo();
    PintarImagen();
}

TEditor::~TEditor() = default;

// ---------------------------------------------------------------------------------------------
// The project

TDatosProyecto* TEditor::DatosProyecto() const
{
    return FDatosProyecto;
}

void TEditor::SetDatosProyecto(TDatosProyecto* Valor)
{
    const bool nuevo = Valor != FDatosProyecto;
    FDatosProyecto = Valor;
    if (nuevo) {
        FMarcas.Limpiar();
        FEscenarioUso = nullptr;
        if (Valor && Valor->ListaEscenarios() && Valor->ListaEscenarios()->Count() > 0)
            FEscenarioUso = Valor->ListaEscenarios()->Get(0);
    }
    FPintor->SetDatosProyecto(Valor);
    Redibujar();
}

TManejadorElementos* TEditor::ManejadorElementos() const
{
    return nullptr;
}

TPintor& TEditor::Pintor() const
{
    return *FPintor;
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
    if (Valor == TTipoElemento::Sector)
        EnviarMensajeSector(true);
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
            Redibujar();
            return;
        }
}

void TEditor::EditarEscenarios() {}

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

void TEditor::wheelEvent(QWheelEvent* Evento)
{
    const int delta = Evento->angleDelta().y();
    if (delta != 0)
        Rueda(delta);
    Evento->accept();
}

void TEditor::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
}

// ---------------------------------------------------------------------------------------------
// Sector look

TEstiloPluma TEditor::TipoPlumaSector() const
{
    return TEstiloPluma::psSolid;
}
void TEditor::SetTipoPlumaSector(TEstiloPluma) {}
int TEditor::AnchoPlumaSector() const
{
    return 1;
}
void TEditor::SetAnchoPlumaSector(int) {}
TDrawingTool TEditor::FormaSectorSector() const
{
    return TDrawingTool::dtRoundRect;
}
void TEditor::SetFormaSectorSector(TDrawingTool) {}
TColor TEditor::ColorSector() const
{
    return 0;
}
void TEditor::SetColorSector(TColor) {}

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
// Loading and saving

bool TEditor::Abrir(const std::filesystem::path&)
{
    return false;
}

bool TEditor::CargarDesdeEspacio(TDatosEnMemoria&)
{
    return false;
}

bool TEditor::Guardar(const std::filesystem::path&)
{
    return false;
}

bool TEditor::GuardarEnEspacio(TDatosEnMemoria&)
{
    return false;
}

// ---------------------------------------------------------------------------------------------
// Commands

void TEditor::Copiar() {}
void TEditor::Cortar() {}
void TEditor::Pegar() {}
void TEditor::DesHacer() {}
void TEditor::ReHacer() {}
void TEditor::EliminarSeleccion() {}
void TEditor::MoverSeleccion(int, int) {}
void TEditor::SeleccionarSiguiente(bool) {}

void TEditor::CentrarElemento(TElemento* Elemento)
{
    const TVariablesGraficas* v = Elemento ? ObtenerVariablesGraficas(Elemento) : nullptr;
    if (!v)
        return;
    const TPunto p =
        PosicionCentrada(v->Rct, viewport()->width(), viewport()->height(), ZoomValor());
    SetPosicionHorizontal(p.X);
    SetPosicionVertical(p.Y);
    Redibujar();
}

bool TEditor::ExisteUnElementoSeleccionado() const
{
    return false;
}

void TEditor::EnviarMensajeSector(bool ObligarAUno)
{
    if (!FDatosProyecto)
        return;
    EnviarMensaje(9, ObligarAUno ? 1 : 0, 0);
}

void TEditor::EnviarMensajeOrdenes() {}

// ---------------------------------------------------------------------------------------------
// Dialogs

void TEditor::EditarElementoSeleccionado() {}

bool TEditor::ActualizarElemento(TElemento*, const std::string&, const std::string&, int,
                                 TModoDefinicion, const std::string&)
{
    return false;
}

void TEditor::EditarNombreElemento() {}
void TEditor::EditarFormatoElementos() {}
void TEditor::EditarFormatoFlujo() {}
void TEditor::DescripcionSector() {}
void TEditor::BuscarElemento() {}

bool TEditor::VerAdministracion()
{
    return false;
}

void TEditor::AcercaDe() {}

// ---------------------------------------------------------------------------------------------
// Keys

void TEditor::TeclaAbajo(const QKeyEvent&) {}

void TEditor::keyPressEvent(QKeyEvent* Evento)
{
    TeclaAbajo(*Evento);
}

bool TEditor::event(QEvent* Evento)
{
    return QScrollArea::event(Evento);
}

bool TEditor::eventFilter(QObject* Objeto, QEvent* Evento)
{
    return QScrollArea::eventFilter(Objeto, Evento);
}

void TEditor::EjecutarAccion(const TAccionTeclado&) {}

// ---------------------------------------------------------------------------------------------
// Export

void TEditor::ExportarModeloGrafico(const std::filesystem::path&, int) {}

void TEditor::ExportarModeloTexto(const std::filesystem::path& En_donde, int)
{
    if (FDatosProyecto && FDatosProyecto->ListaElementos())
        ::ExportarModeloTexto(*FDatosProyecto->ListaElementos(), En_donde);
}

std::string TEditor::ModeloComoTexto() const
{
    if (!FDatosProyecto || !FDatosProyecto->ListaElementos())
        return {};
    return ::ModeloComoTexto(*FDatosProyecto->ListaElementos());
}

// ---------------------------------------------------------------------------------------------
// Painting

const QImage& TEditor::ImagenDiagrama() const
{
    return FImagen->ImagenQt();
}

QWidget* TEditor::Lienzo() const
{
    return PBForrester;
}

void TEditor::AjustarTamanoLienzo()
{
    FPintor->CalcularHojas({});
    PBForrester->resize(FPintor->AnchoModelo(), FPintor->AltoModelo());
}

void TEditor::PintarImagen()
{
    const int ancho = std::max(PBForrester->width(), 1), alto = std::max(PBForrester->height(), 1);
    if (!FImagen || FImagen->Ancho() != ancho || FImagen->Alto() != alto)
        FImagen = std::make_unique<TLienzoImagenQt>(ancho, alto, EsquemaPantalla());
    FPintor->SetLienzo(FImagen.get());
    FPintor->BorrarLienzo({0, 0, ancho, alto});
    FPintor->DibujarDiagrama();
}

void TEditor::Redibujar()
{
    if (!PintarElementos)
        return;
    AjustarTamanoLienzo();
    PintarImagen();
    PBForrester->update();
}

void TEditor::PintarLienzo(QPainter& P, const QRect& Zona)
{
    P.drawImage(Zona, FImagen->ImagenQt(), Zona);
}

// ---------------------------------------------------------------------------------------------
// The mouse

void TEditor::RatonAbajoLienzo(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {}
void TEditor::RatonMovidoLienzo(Qt::KeyboardModifiers, QPoint) {}
void TEditor::RatonArribaLienzo(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {}
void TEditor::DobleClicLienzo() {}

TPunto TEditor::PantallaAModelo(QPoint Punto) const
{
    return ::PantallaAModelo(Punto.x(), Punto.y(), ZoomValor());
}

// ---------------------------------------------------------------------------------------------
// Messages

void TEditor::RecibirMensaje(TMensaje& Mensaje)
{
    if (Mensaje.IDMensaje == 5)
        FGuardado = Mensaje.Parametro1 == 1;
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
