/*
 * Runs a project's stock-and-flow window as three stacked views over one set of data, with the
 * editor as the leading view. Loading, opening and administration changes go through the editor
 * first; AsignarDatosProyecto then hands the equations view what the editor holds and the map the
 * project's lists. FTipoVista decides which view is visible and where zoom, keys and selection
 * commands go. The map has to be entered with Activarse and left with Desactivarse, which puts its
 * boxes back into the model, so switching views and saving both take care of that pair. The
 * factory at the end creates this window, the influence window and the result manager.
 */
#include "Editor/UFormForrester.h"

#include "Comunes/UAyudaContextual.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UDialogosQt.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UTextoQt.h"
#include "Editor/UBloqueForrester.h"
#include "Editor/UEditor.h"
#include "Editor/UListBoxEcuaciones.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UMapaSectores.h"
#include "Editor/UOrdenesArrastre.h"
#include "Impresion/UImpresionDiagramaQt.h"
#include "Animador/UManejadorResultadosProyecto.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UFormInfluencias.h"
#include "Influencias/UGenerarForrester.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QVBoxLayout>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

/// The manual's page of the stock-and-flow diagram.
constexpr int32_t kContextoDiagrama = 1044;

/// The caption's fixed part, also the caption before a project title is known.
const char* const kTituloVentana = "[Editor de Diagramas de Flujo Nivel]";

/// The child window holding the views as a stack: exactly one is shown.
QMdiSubWindow* SubVentana(const QWidget* Ventana)
{
    // The widget is created without a parent, so this gives null until an MDI area has wrapped it.
    // Callers then work on the widget itself.
    return Ventana ? qobject_cast<QMdiSubWindow*>(Ventana->parentWidget()) : nullptr;
}

}  // namespace

/// The window's widget: it sees keys before the views (as the main window's commands send
/// them), hands its closing to the project and reports becoming the active child.
class TFormForrester::TVentana : public QWidget {
public:
    explicit TVentana(TFormForrester& Form) : FForm(Form)
    {
        setObjectName(QStringLiteral("FormForrester"));
        // The window has to survive being closed: TFormForrester keeps using it and hands it to
        // LiberarVentana in its destructor.
        setAttribute(Qt::WA_DeleteOnClose, false);
        QFont fuente = font();
        fuente.setFamily(QStringLiteral("Verdana"));
        setFont(fuente);
        resize(600, 353);
    }

    /// Room for the diagram's page at its zoom, with the scroll area's frame.
    QSize sizeHint() const override
    {
        // The editor is created after this widget, as its child, so a size can be asked for before
        // there is a canvas.
        const TEditor* e = FForm.FEditor;
        if (!e || !e->Lienzo())
            return QWidget::sizeHint();
        // Both frame edges and one scroll bar are added to width and height alike. With a frame of
        // 1 and a bar of 16 that is 18, so a 5000 x 300 canvas asks for 4018 x 318.
        const int marco = 2 * e->frameWidth() + e->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return e->Lienzo()->size().boundedTo(QSize(4000, 4000)) + QSize(marco, marco);
    }

protected:
    void keyPressEvent(QKeyEvent* Evento) override { FForm.TeclaAbajo(*Evento); }
    void keyReleaseEvent(QKeyEvent* Evento) override { FForm.TeclaArriba(*Evento); }
    bool event(QEvent* Evento) override
    {
        // Tab and Backtab never move the focus out of the diagram's window.
        if (Evento->type() == QEvent::KeyPress) {
            // QWidget::event would try to move the focus on Tab. Returning here also skips
            // keyPressEvent, so a Tab press does not arrive at TeclaAbajo; TeclaArriba acts on its
            // release instead.
            auto* tecla = static_cast<QKeyEvent*>(Evento);
            if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) {
                tecla->accept();
                return true;
            }
        }
        // Being added to an MDI area reparents this widget, so this is where the child window
        // around it is first known. Were that one deleted on closing, it would take this widget
        // with it.
        if (Evento->type() == QEvent::ParentChange) {
            // Closing the child window is closing this one.
            if (QMdiSubWindow* sub = FForm.Enganchar())
                sub->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        return QWidget::event(Evento);
    }
    void closeEvent(QCloseEvent* Evento) override
    {
        // The project decides, and may free this window: never inside its own close handling.
        Evento->ignore();
        // The request runs from the event loop after this handler has returned. The QPointer is
        // null by then if the window has gone. With no FOnCerrar set nothing follows, and since
        // the event was ignored the window stays open.
        QPointer<QWidget> yo(this);
        QTimer::singleShot(0, this, [this, yo] {
            if (yo && FForm.FOnCerrar)
                FForm.FOnCerrar();
        });
    }

private:
    TFormForrester& FForm;
};

// Creation -------------------------------------------------------------------------------------

TFormForrester::TFormForrester(TDatosProyectoTarvesino& Datos) : FDatos(Datos)
{
    auto* ventana = new TVentana(*this);
    // TVentana's constructor only stores the reference to this form, which is still being built
    // here; it must not call into it.
    FVentana = ventana;
    // One view at a time is shown; hidden views take no room.
    auto* pila = new QVBoxLayout(ventana);
    pila->setContentsMargins(0, 0, 0, 0);
    FEditor = new TEditor(ventana);
    FEditor->setObjectName(QStringLiteral("Editor"));
    FijarContextoAyuda(ventana, kContextoDiagrama);
    FEditor->OnMensaje = [this](TMensaje& m) { RecibirMensaje(m); };
    FLBEcuaciones = new TListBoxEcuaciones(ventana);
    FLBEcuaciones->setObjectName(QStringLiteral("LBEcuaciones"));
    FMapa = new TMapaSectores(ventana);
    FMapa->OnMensaje = [this](TMensaje& m) { RecibirMensaje(m); };
    pila->addWidget(FLBEcuaciones);
    pila->addWidget(FEditor);
    pila->addWidget(FMapa);
    FLBEcuaciones->hide();
    FMapa->hide();
    // All three views have to exist by now, because the assignment touches each of them and a
    // message 2 sent by the editor meanwhile is passed to the equations view.
    AsignarDatosProyecto();
    ActualizarTitulo();
    // FOnMensaje is still empty at this point, so what this first switch sends is heard by nobody
    // outside; Activar sends the state again later.
    SetTipoVista(kVistaDiagrama);
}

TFormForrester::~TFormForrester()
{
    // The views' handlers capture this object. They are cleared before the window is released, so
    // that a message sent while the views are torn down does not come back into a half-destroyed
    // form.
    if (FMapa)
        FMapa->OnMensaje = nullptr;
    if (FEditor)
        FEditor->OnMensaje = nullptr;
    LiberarVentana(FVentana.data());
}

void TFormForrester::AsignarDatosProyecto(bool AlEditor)
{
    // The editor comes first because the equations view takes its element manager and its project
    // from the editor, not from FDatos. With AlEditor false the editor keeps what it has and only
    // the other two views are refreshed.
    if (AlEditor)
        FEditor->SetDatosProyecto(&FDatos);
    FLBEcuaciones->SetManejadorElementos(FEditor->ManejadorElementos());
    FLBEcuaciones->SetDatosProyecto(FEditor->DatosProyecto());
    FMapa->SetListaSector(FDatos.ListaSector());
    FMapa->SetListaLinea(FDatos.ListaLinea());
    FMapa->SetListaElementos(FDatos.ListaElementos());
    FMapa->SetSoloLectura(FDatos.SoloLectura());
}

void TFormForrester::Enviar(int32_t Id, int32_t P1, int32_t P2, std::string Texto)
{
    // Goes straight to the listener and not through RecibirMensaje, so a message 2 sent from here
    // does not update the equations view. Without a listener the message is dropped.
    TMensaje m = CrearMensaje(Id, P1, P2, nullptr, std::move(Texto));
    if (FOnMensaje)
        FOnMensaje(m);
}

void TFormForrester::RecibirMensaje(TMensaje& Mensaje)
{
    if (FOnMensaje) {
        // The listener gets a copy: whatever it changes neither reaches the sending view nor
        // affects the test of IDMensaje below.
        TMensaje copia = Mensaje;
        FOnMensaje(copia);
    }
    if (Mensaje.IDMensaje == 2)
        FLBEcuaciones->SetEscenarioUso(FEditor->PEscenarioActual());
}

void TFormForrester::ActualizarTitulo()
{
    if (!FVentana)
        return;
    // The title is stored as Windows-1252 and converted here. An empty one leaves a caption that
    // starts with the separating space.
    FVentana->setWindowTitle(DeWin1252(FDatos.Administracion().Titulo) + QLatin1Char(' ') +
                             QString::fromUtf8(kTituloVentana));
}

void TFormForrester::MarcarGuardado()
{
    // Both views keep a saved flag of their own, so both are set before the listener is told.
    FMapa->SetGuardado(true);
    FEditor->SetGuardado(true);
    Enviar(5, 1, 0);
}

// Views ----------------------------------------------------------------------------------------

void TFormForrester::SetTipoVista(uint8_t Valor)
{
    // Values above the last view fall back to it: 7 becomes 2, the sector map.
    FTipoVista = std::min<uint8_t>(Valor, kVistaMapaSectores);
    // Done before the diagram can show, so that it appears with the boxes as the map left them.
    // Choosing the map while it is active leaves and enters it again.
    if (FMapa->Activo())
        FMapa->Desactivarse();
    FLBEcuaciones->setVisible(FTipoVista == kVistaEcuaciones);
    FEditor->setVisible(FTipoVista == kVistaDiagrama);
    FMapa->setVisible(FTipoVista == kVistaMapaSectores);
    if (FTipoVista == kVistaMapaSectores) {
        FMapa->Activarse();
        // The map opens at the diagram's zoom, whatever zoom it had when it was last shown.
        FMapa->SetZoomValor(FEditor->ZoomValor());
    }
    if (FTipoVista == kVistaEcuaciones) {
        // The scenario is set before the list is filled, so that the lines are made for the
        // scenario in use.
        FLBEcuaciones->SetEscenarioUso(FEditor->PEscenarioActual());
        FLBEcuaciones->LlenarLBEcuaciones();
    }
    if (FTipoVista == kVistaDiagrama)
        FEditor->EnviarMensajeOrdenes();
    else
        Enviar(11, 0, 0);
}

void TFormForrester::Activar()
{
    // A run may have marked elements not valid meanwhile.
    FEditor->Redibujar();
    FEditor->SetElementoSeleccionado(TTipoElemento::Flecha);
    Enviar(2, 0, 0);
    // Needed in spite of the message 2 above, because Enviar bypasses RecibirMensaje, which would
    // otherwise pass the scenario on.
    FLBEcuaciones->SetEscenarioUso(FEditor->PEscenarioActual());
    if (FTipoVista == kVistaDiagrama)
        FEditor->EnviarMensajeOrdenes();
    else
        Enviar(11, 0, 0);
    FEditor->EnviarMensajeSector(false);
    Enviar(8, 0, 0);
}

void TFormForrester::ConMapaSectoresActivo(const std::function<void()>& Accion)
{
    // Read once, before Accion runs, so that the same answer decides on entering and on leaving. A
    // map on screen is left active throughout.
    const bool visible = FMapa->isVisible();
    if (!visible)
        FMapa->Activarse();
    try {
        Accion();
    } catch (...) {
        // Leaves the map as the normal path does, then lets the exception go on to the caller.
        if (!visible)
            FMapa->Desactivarse();
        throw;
    }
    if (!visible)
        FMapa->Desactivarse();
}

// Keys -----------------------------------------------------------------------------------------

void TFormForrester::TeclaAbajo(QKeyEvent& Evento)
{
    // A key pressed in the diagram reached its key table there already.
    if (FTipoVista == kVistaDiagrama && !FocoEnDiagrama())
        FEditor->TeclaAbajo(Evento);
    // The outside handler gets the key in all three views, after the diagram has had its turn.
    if (OnTeclaAbajo)
        OnTeclaAbajo(Evento);
}

void TFormForrester::TeclaArriba(QKeyEvent& Evento)
{
    if (Evento.key() == Qt::Key_Tab || Evento.key() == Qt::Key_Backtab) {
        if (FTipoVista == kVistaDiagrama && !FocoEnDiagrama()) {
            // The press of this Tab was swallowed in TVentana::event, so one is made from the
            // release for the editor's key table. The modifiers go along, which keeps Shift+Tab
            // distinct from Tab.
            QKeyEvent tab(QEvent::KeyPress, Evento.key(), Evento.modifiers());
            FEditor->TeclaAbajo(tab);
        }
        Evento.accept();
    }
    if (OnTeclaArriba)
        OnTeclaArriba(Evento);
}

// The project file -----------------------------------------------------------------------------

bool TFormForrester::CargarDesdeEspacio(TDatosEnMemoria& Espacio)
{
    TErrorCarga error = TErrorCarga::Ninguno;
    const bool cargado = FEditor->CargarDesdeEspacio(Espacio, &error);
    // A project whose model cannot be read must not fail to open in silence; a password
    // refused or not given was answered already by its own dialog.
    if (!cargado && error != TErrorCarga::SinContrasena)
        MostrarError(1042, "Formato de archivo no valido");
    // The editor has just painted what it read: handing it the same project again would repaint.
    AsignarDatosProyecto(FEditor->DatosProyecto() != &FDatos);
    ActualizarTitulo();
    // The map is entered again without being left first: leaving would write boxes of the previous
    // model into the one just read.
    if (FTipoVista == kVistaMapaSectores)
        FMapa->Activarse();
    return cargado;
}

bool TFormForrester::Abrir(const std::filesystem::path& Archivo)
{
    const bool abierto = FEditor->Abrir(Archivo);
    // Done whether or not opening succeeded, so that the views and the caption follow whatever the
    // editor holds now.
    AsignarDatosProyecto();
    ActualizarTitulo();
    return abierto;
}

bool TFormForrester::GuardarEnEspacio(TDatosEnMemoria& Espacio)
{
    // Boxes moved in the map belong to the model that is written now.
    if (FMapa->Activo()) {
        // Leaving writes the boxes back; entering again at once keeps the map usable on screen
        // while the editor saves.
        FMapa->Desactivarse();
        FMapa->Activarse();
    }
    return FEditor->GuardarEnEspacio(Espacio);
}

bool TFormForrester::GuardarPropiedadesForrester(TDatosEnMemoria& Espacio)
{
    TBloqueVentanaForrester b;
    const QWidget* marco = SubVentana(FVentana) ? static_cast<QWidget*>(SubVentana(FVentana))
                                                 : FVentana.data();
    if (marco) {
        // Minimized is tested first because a window can be both: one minimized from the maximized
        // state is stored as 1.
        b.EstadoVentana = marco->isMinimized() ? 1 : marco->isMaximized() ? 2 : 0;
        // Taken in whatever state the window is. AplicarBloque uses these bounds only when the
        // stored state is 0, so those of a maximized or minimized window do no harm.
        const QRect r = marco->geometry();
        b.Top = r.top();
        b.Left = r.left();
        b.Height = r.height();
        b.Width = r.width();
    }
    b.ScrollVertical = FEditor->PosicionVertical();
    b.ScrollHorizontal = FEditor->PosicionHorizontal();
    b.Vista = FTipoVista;
    b.Zoom = FEditor->ZoomValor();
    // A pointer would mean nothing in a file, so a marker is stored as an index worked out from
    // the element list. The elements must therefore be loaded before the block is applied.
    for (int k = 0; k < kNumeroMarcadores; ++k)
        b.Marcadores[size_t(k)] = IndiceMarcador(FDatos.ListaElementos(), FEditor->MarcaDe(k));
    for (const QString& c : FEditor->ColoresPersonalizadosDelFormato)
        b.ColoresPersonalizados.push_back(AWin1252(c));
    EscribirBloqueForrester(Espacio, b);
    return true;
}

bool TFormForrester::CargarPropiedadesForrester(TDatosEnMemoria& Espacio)
{
    AplicarBloque(LeerBloqueForrester(Espacio));
    return true;
}

void TFormForrester::AplicarBloque(const TLecturaBloqueForrester& L)
{
    QWidget* marco = SubVentana(FVentana) ? static_cast<QWidget*>(SubVentana(FVentana))
                                           : FVentana.data();
    // The state goes first because the bounds below are meant for a normal window. showNormal
    // would also show a hidden window, so it is called only to leave another state.
    if (L.EstadoVentana && marco) {
        if (*L.EstadoVentana == 2)
            marco->showMaximized();
        else if (*L.EstadoVentana == 1)
            marco->showMinimized();
        else if (marco->isMaximized() || marco->isMinimized())
            marco->showNormal();
    }
    // Bounds apply to a window in the normal state only, and only when they make a window.
    if (L.Limites && marco && L.EstadoVentana == 0) {
        // The block's order is top, left, height, width, while setGeometry takes left and top,
        // then width and height: 10, 20, 300, 500 becomes setGeometry(20, 10, 500, 300). A state
        // that was not read compares unequal to 0, so its bounds are not used either.
        const auto& [top, left, alto, ancho] = *L.Limites;
        if (alto > 0 && ancho > 0 && alto <= 100000 && ancho <= 100000)
            marco->setGeometry(left, top, ancho, alto);
    }
    if (L.ScrollVertical)
        FEditor->SetPosicionVertical(*L.ScrollVertical);
    if (L.ScrollHorizontal)
        FEditor->SetPosicionHorizontal(*L.ScrollHorizontal);
    // Set on its own before the zoom, because SetZoom picks its target by FTipoVista. The views
    // themselves are switched further down, if the block's header was valid.
    if (L.Vista)
        FTipoVista = std::min<uint8_t>(*L.Vista, kVistaMapaSectores);
    if (L.Zoom)
        SetZoom(*L.Zoom);
    if (L.CabeceraValida)
        SetTipoVista(FTipoVista);
    ActualizarTitulo();
    for (int k = 0; k < kNumeroMarcadores; ++k) {
        // A marker that was not read stays as it is, and an index that leads to no element is
        // passed over.
        const auto& indice = L.Marcadores[size_t(k)];
        if (!indice)
            continue;
        if (TElemento* e = ElementoDeMarcador(FDatos.ListaElementos(), *indice))
            FEditor->ColocarMarca(e, k);
    }
    // A list that was read replaces the present colours, even when it is empty; one that was not
    // read leaves them alone.
    if (L.ColoresPersonalizados) {
        FEditor->ColoresPersonalizadosDelFormato.clear();
        for (const std::string& c : *L.ColoresPersonalizados)
            FEditor->ColoresPersonalizadosDelFormato.append(DeWin1252(c));
    }
    // Stored bounds come from a screen of another size: the view is measured once the child
    // window has taken them.
    QTimer::singleShot(0, FVentana.data(), [this] { AjustarAlDiagrama(); });
}

void TFormForrester::AjustarAlDiagrama()
{
    QWidget* marco = SubVentana(FVentana) ? static_cast<QWidget*>(SubVentana(FVentana))
                                           : FVentana.data();
    // The area is what limits the window, so a window without a parent is not adjusted at all.
    QWidget* area = marco ? marco->parentWidget() : nullptr;
    if (!area || marco->isMaximized() || marco->isMinimized())
        return;
    QRect g = marco->geometry();
    const TRectangulo extension = FEditor->Extension();
    if (FTipoVista == kVistaDiagrama && extension.Right > 0 && extension.Bottom > 0) {
        const float z = FEditor->ZoomValor();
        // Room past the furthest object, so that the last label does not touch the frame.
        constexpr int kMargen = 16;
        // What the viewport lacks is added to the outer size, which leaves room for frame and
        // title as they are. If the right edge scales to 1200 and the viewport is 1000 wide, the
        // window grows by 1200 + 16 - 1000 = 216. The maximum with 0 keeps it from shrinking here.
        const QSize vista = FEditor->viewport()->size();
        g.setWidth(g.width() +
                   std::max(Escalar(extension.Right, z) + kMargen - vista.width(), 0));
        g.setHeight(g.height() +
                    std::max(Escalar(extension.Bottom, z) + kMargen - vista.height(), 0));
    }
    // Within the area, also when the stored bounds alone are larger (a larger font on the same
    // screen leaves fewer of the window's pixels): the diagram scrolls inside.
    AcomodarEnArea(*marco, g);
}

// Commands -------------------------------------------------------------------------------------

void TFormForrester::DesHacer() { FEditor->DesHacer(); }
void TFormForrester::ReHacer() { FEditor->ReHacer(); }

void TFormForrester::EditarEscenarios()
{
    FEditor->EditarEscenarios();
    // The scenario in use may have changed in the dialog, so the whole activation runs again:
    // repaint, scenario for the equations view, and the messages.
    Activar();
}

bool TFormForrester::VerAdministracion()
{
    const bool cambio = FEditor->VerAdministracion();
    AsignarDatosProyecto();
    ActualizarTitulo();
    return cambio;
}

void TFormForrester::SeleccionarTodo()
{
    if (FTipoVista == kVistaDiagrama)
        FEditor->SeleccionarTodo();
}

void TFormForrester::EliminarSeleccion()
{
    // The selection belongs to the diagram. In another view this would delete elements that the
    // user cannot see.
    if (FTipoVista == kVistaDiagrama)
        FEditor->EliminarSeleccion();
}

void TFormForrester::EditarSeleccion()
{
    if (FTipoVista == kVistaDiagrama)
        FEditor->EditarElementoSeleccionado();
}

void TFormForrester::EditarFormatoSeleccion()
{
    if (FTipoVista == kVistaDiagrama)
        FEditor->EditarFormatoElementos();
}

void TFormForrester::SetZoom(float Valor)
{
    if (FTipoVista == kVistaDiagrama)
        FEditor->SetZoomValor(Valor);
    else if (FTipoVista == kVistaMapaSectores)
        FMapa->SetZoomValor(Valor);
}

void TFormForrester::SetElementoSeleccionado(uint8_t Valor)
{
    // Valor is converted without a range check, so the caller has to pass the number of an
    // existing TTipoElemento.
    FEditor->SetElementoSeleccionado(static_cast<TTipoElemento>(Valor));
}


bool TFormForrester::ExisteElementoSeleccionado() const
{
    return FEditor->ExisteElementoSinEnlaceSeleccionado();
}

void TFormForrester::ExportarModeloGrafico(const std::filesystem::path& En_donde, int Filtro)
{
    FEditor->ExportarModeloGrafico(En_donde, Filtro);
}

void TFormForrester::ExportarModeloTexto(const std::filesystem::path& En_donde, int Filtro)
{
    FEditor->ExportarModeloTexto(En_donde, Filtro);
}

std::string TFormForrester::EscenarioActual() const
{
    return FEditor->EscenarioActual();
}

void TFormForrester::SetEscenarioActual(const std::string& Nombre)
{
    FEditor->SetEscenarioActual(Nombre);
}

int TFormForrester::GenerarForresterDeInfluencias(const std::vector<TPedidoGenerar>& Pedidos)
{
    TManejadorElementos* m = FEditor->ManejadorElementos();
    if (!m)
        return 0;
    const int hechos = GenerarEnForrester(*m, Pedidos);
    // The elements are added through the manager, not through the editor, so the repaint is asked
    // for here, also when none was made.
    FEditor->Redibujar();
    return hechos;
}

IImpresionForrester* TFormForrester::Impresion()
{
    // Pages are sized by the labels as placed: what opening left for later is measured now.
    FEditor->CompletarMedidas();
    // Built on the first request and kept. The map drawing has to exist before SetMapa borrows it,
    // and the callbacks read zoom and copies at the moment of printing, so later changes are
    // picked up without building it again.
    if (!FImpresion) {
        FDibujoMapa = std::make_unique<TDibujoMapaSectores>(&FDatos);
        FDibujoMapa->ZoomActual = [this] { return FMapa->ZoomValor(); };
        FDibujoMapa->Copias = [this] { return &FMapa->Copias(); };
        FImpresion = std::make_unique<TImpresionDiagrama>(&FDatos);
        PrepararImpresionDiagrama(*FImpresion);
        FImpresion->Diagrama().ZoomActual = [this] { return FEditor->ZoomValor(); };
        FImpresion->SetMapa(FDibujoMapa.get());
        FImpresion->ConMapaActivo = [this](const std::function<void()>& Accion) {
            ConMapaSectoresActivo(Accion);
        };
    }
    return FImpresion.get();
}

// The factory ----------------------------------------------------------------------------------

TFabricaVentanas::TFabricaVentanas() = default;
// Defined here because the header only declares QMdiArea, and destroying the unique_ptr needs the
// complete type.
TFabricaVentanas::~TFabricaVentanas() = default;

std::unique_ptr<IVentanaForrester> TFabricaVentanas::CrearForrester(TDatosProyectoTarvesino& Datos)
{
    return std::make_unique<TFormForrester>(Datos);
}

std::unique_ptr<IVentanaInfluencias> TFabricaVentanas::CrearInfluencias(
    TDatosProyectoTarvesino& Datos)
{
    // The pointer form of the cast yields nullptr for data of another class, where the reference
    // form would throw; the window is then created with nullptr.
    return std::make_unique<TFormInfluencias>(dynamic_cast<TDatosProyectoInfluencia*>(&Datos));
}

std::unique_ptr<IManejadorResultados> TFabricaVentanas::CrearManejadorResultados()
{
    // The fallback area is remembered in FAreaResultados, so later managers share it. An area set
    // afterwards serves only managers created from then on; the earlier ones keep their reference
    // to the factory's own area, which must outlive them.
    if (!FAreaResultados) {
        if (!FAreaPropia)
            FAreaPropia = std::make_unique<QMdiArea>();
        FAreaResultados = FAreaPropia.get();
    }
    return std::make_unique<TManejadorResultadosProyecto>(*FAreaResultados);
}
