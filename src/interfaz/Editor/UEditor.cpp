/*
 * Turns mouse, wheel and menu input on the diagram's canvas into calls to a controller, and shows
 * the outcome through a painter. A press may start a gesture recorded in FEstado; moves feed that
 * gesture, and the release completes it and calls TerminarGesto. Painting goes to an off-screen
 * picture of the visible area plus a margin, from which paint requests are served. Messages from
 * controller, painter and editor all pass through RecibirMensaje, which updates the editor's own
 * state before forwarding them. SetDatosProyecto gives both helpers the project and drops pointers
 * into the former one.
 */
#include "Editor/UEditor.h"

#include "Comunes/UAyudaContextual.h"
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

namespace {

// Stands in for a name in EscenarioActual when no scenario is in use.
const char* const kSinEscenarios = "< No Existen Escenarios Definidos>";

}  // namespace

TEditor::TEditor(QWidget* Padre)
    : TEditorDiagrama(Padre, std::make_unique<TPintor>(), QStringLiteral("PBForrester"))
{
    setObjectName(QStringLiteral("Editor"));
    FEIdentificador->setMaxLength(15);

    FManejadorElementos = std::make_unique<TManejadorElementos>();
    // Controller and painter report to the same function, so the saved flag and the bookmarks are
    // kept right whichever of them sends the message.
    FManejadorElementos->SetOnMensaje([this](TMensaje& M) { RecibirMensaje(M); });
    FPintor->OnMensaje = [this](TMensaje& M) { RecibirMensaje(M); };
    // Every change stamps what it touched: the painter measures again only that.
    FPintor->SetConservarMedidas(true);
    // Help about what is selected: the kind most represented, the diagram when nothing is.
    FijarContextoAyuda(this, [this] {
        if (!FDatosProyecto)
            return ContextoAyudaSeleccion(nullptr, nullptr, nullptr);
        return ContextoAyudaSeleccion(FDatosProyecto->ListaElementos(),
                                      FDatosProyecto->ListaLinea(), FDatosProyecto->ListaSector());
    });

    // Four actions are kept in members because MostrarMenu hides some of them according to the
    // element; deleting is offered for every kind.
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
        // Acts on every selected link: when the link under the pointer was already selected,
        // MostrarMenu leaves the rest of the selection as it was.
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

    Redibujar();
}

// Nothing reaches the window while the editor is being taken apart.
TEditor::~TEditor()
{
    // Both callbacks hold this editor's address. The members and the base class are destroyed
    // after this body, and a message sent then would run on a partly destroyed editor.
    FManejadorElementos->SetOnMensaje(nullptr);
    FPintor->OnMensaje = nullptr;
    FPintor->SetLienzo(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The project

TDatosProyecto* TEditor::DatosProyecto() const
{
    // Asks the controller, while the other methods read FDatosProyecto; SetDatosProyecto has to
    // keep the two equal.
    return FManejadorElementos->DatosProyecto();
}

void TEditor::SetDatosProyecto(TDatosProyecto* Valor)
{
    // Compared before the assignment below. Passing the same project again hands it to controller
    // and painter once more and redraws, but keeps bookmarks, gesture and scenario.
    const bool nuevo = Valor != FDatosProyecto;
    FDatosProyecto = Valor;
    // What is out of view is measured when it is first needed.
    if (nuevo)
        FPintor->DiferirMedidas();
    FManejadorElementos->SetDatosProyecto(Valor);
    // All of this pointed into, or depended on, the former project. It is cleared before the
    // redraw at the end, since painting looks at FArrastrado and FEstado.
    if (nuevo) {
        FMarcas.Limpiar();
        FElementoEnEdicionNombre = nullptr;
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

ISectoresDiagrama& TEditor::SectoresDiagrama() const
{
    return *FManejadorElementos;
}

TListaElementos* TEditor::Elementos() const
{
    // Null without a project, and also when its list is of another class, so callers test the
    // result alone.
    return FDatosProyecto ? dynamic_cast<TListaElementos*>(FDatosProyecto->ListaElementos())
                          : nullptr;
}

TListaSector* TEditor::Sectores() const
{
    return FDatosProyecto ? dynamic_cast<TListaSector*>(FDatosProyecto->ListaSector()) : nullptr;
}

void TEditor::setVisible(bool Visible)
{
    // Deselected before showing: the window may paint its first view while it is shown.
    if (FDatosProyecto)
        FManejadorElementos->DeSeleccionarTodo();
    TEditorDiagrama::setVisible(Visible);
    if (!FDatosProyecto)
        return;
    // Sent when hiding as well as showing, because the selection was dropped in both cases.
    EnviarMensajeSector(false);
}

// ---------------------------------------------------------------------------------------------
// The tool

void TEditor::SetElementoSeleccionado(TTipoElemento Valor)
{
    // Choosing the current tool again changes nothing: no message goes out and
    // FMantenerTipoElemento keeps its value.
    if (Valor == FElementoSeleccionado)
        return;
    FElementoSeleccionado = Valor;
    FMantenerTipoElemento = false;
    ActualizarCursor();
    // Taking up the sector tool starts with no sector selected, and the change is announced.
    if (Valor == TTipoElemento::Sector && Sectores()) {
        Sectores()->DeSeleccionarTodo();
        EnviarMensajeSector(true);
    }
    // Message 3 carries the new tool as its first parameter; it goes out last, when cursor and
    // selection already agree with it.
    EnviarMensaje(3, int32_t(Valor), 0);
}

void TEditor::ActualizarCursor()
{
    FLienzo->setCursor(CursorEditor(CursorDeHerramienta(FElementoSeleccionado)));
}

// ---------------------------------------------------------------------------------------------
// Scenario in use

std::string TEditor::EscenarioActual() const
{
    return FEscenarioUso ? FEscenarioUso->Nombre() : std::string(kSinEscenarios);
}

void TEditor::SetEscenarioActual(const std::string& Nombre)
{
    // The first scenario whose name matches is taken. A name that matches none leaves the scenario
    // in use as it was, with no redraw.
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

void TEditor::SetZoomValor(float Valor)
{
    FPintor->SetZoom(Valor);
    RepintarVista();
}

void TEditor::Rueda(int Delta)
{
    // Only the sign of Delta counts: -120 and -3 both add 15. Zero would act as a positive turn,
    // so wheelEvent calls this and RuedaLateral only with a nonzero angle.
    SetPosicionVertical(PosicionVertical() + (Delta < 0 ? 15 : -15));
}

void TEditor::RuedaLateral(int Delta)
{
    SetPosicionHorizontal(PosicionHorizontal() + (Delta < 0 ? 15 : -15));
}

void TEditor::wheelEvent(QWheelEvent* Evento)
{
    CompletarMedidas();
    int vertical = Evento->angleDelta().y(), lateral = Evento->angleDelta().x();
    // Shift turns a plain wheel sideways; a wheel that turns sideways itself needs no Shift.
    if (Evento->modifiers().testFlag(Qt::ShiftModifier) && lateral == 0)
        std::swap(vertical, lateral);
    if (vertical)
        Rueda(vertical);
    if (lateral)
        RuedaLateral(lateral);
    // Accepted, so that Qt does not offer the same turn to the parent widget.
    Evento->accept();
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

void TEditor::DepurarMarcas()
{
    // Without a project the bookmarks are checked against no list at all.
    FMarcas.Depurar(FDatosProyecto ? FDatosProyecto->ListaElementos() : nullptr);
}

void TEditor::ColocarMarca(TElemento* Elemento, int Marca)
{
    FMarcas.Colocar(Marca, Elemento);
    DepurarMarcas();
}

void TEditor::BuscarMarca(int Marca)
{
    // Purged before the lookup: CentrarElemento must not be given an element that has left the
    // diagram.
    DepurarMarcas();
    if (TElemento* e = FMarcas.Elemento(Marca))
        CentrarElemento(e);
}

TElemento* TEditor::MarcaDe(int Marca) const
{
    // The purge changes FMarcas, hence the cast: to the caller this is a plain query, yet a stale
    // bookmark must not be handed out.
    const_cast<TEditor*>(this)->DepurarMarcas();
    return FMarcas.Elemento(Marca);
}

// ---------------------------------------------------------------------------------------------
// Painting

TRectangulo TEditor::ExtensionDiagrama() const
{
    TRectangulo extension;
    if (FDatosProyecto)
        FManejadorElementos->CalcularDimesionMaxima(extension);
    return extension;
}

QImage TEditor::ImagenDiagrama() const
{
    // Paints the whole canvas, out-of-view parts included, on a picture of its own, so FTesela and
    // its zone stay as they were.
    const QRect todo = FLienzo->rect();
    TLienzoImagenQt lienzo(todo.width(), todo.height(), EsquemaPantalla());
    const_cast<TEditor*>(this)->PintarZona(lienzo, todo);
    // A deep copy, because the canvas that holds the pixels ends with this function.
    return lienzo.ImagenQt().copy();
}

const QImage& TEditor::ImagenVista() const
{
    // The empty image is static so that a reference to it can be returned. The other reference
    // lasts only until FTesela is replaced or dropped.
    static const QImage vacia;
    return FTesela ? FTesela->ImagenQt() : vacia;
}

QRect TEditor::ZonaVisible() const
{
    // A scrolled canvas has a negative position: at (-200, -50) in an 800 x 600 viewport, the view
    // starts at canvas point (200, 50). Clipping to a canvas 900 wide leaves 700 of the 800
    // columns.
    return QRect(-FLienzo->pos(), viewport()->size()).intersected(FLienzo->rect());
}

void TEditor::PintarZona(TLienzoImagenQt& Tesela, const QRect& Zona)
{
    QPainter& p = Tesela.Pintor();
    p.save();
    // Drawing keeps using canvas coordinates: for a zone starting at (200, 50), that point lands
    // on the picture's (0, 0).
    p.translate(-Zona.topLeft());
    FPintor->SetLienzo(&Tesela);
    // QRect::right() is the last column inside, while the rectangle given here ends one past it:
    // left 200 and width 100 give right() 299, so 300 is passed.
    FPintor->BorrarLienzo({Zona.left(), Zona.top(), Zona.right() + 1, Zona.bottom() + 1});
    // The client-area check is on only for the diagram; what is being drawn with the mouse is
    // painted afterwards without it.
    FPintor->SetVerificarEnAreaCliente(true);
    FPintor->DibujarDiagrama();
    FPintor->SetVerificarEnAreaCliente(false);
    // A link or flow being drawn is in no list yet: it goes over the diagram.
    if (FArrastrado && FEstado == TEstadoRaton::erCreandoObjetoConArrastre)
        FPintor->DibujarObjeto(FArrastrado);
    // The painter must not keep the address: the picture may be a local of the caller, gone right
    // after this.
    FPintor->SetLienzo(nullptr);
    p.restore();
}

QRect TEditor::ZonaConMargen(const QRect& Zona) const
{
    // Smoothed curves come out a shade different within a few pixels of a picture's edge: a
    // part is painted with a margin, so that the pixels shown are those of the whole diagram.
    constexpr int kMargen = 16;
    // A zone of 100 x 100 at the canvas corner grows to 116 x 116: the margin beyond the canvas is
    // cut off, since there is nothing to paint there.
    return Zona.adjusted(-kMargen, -kMargen, kMargen, kMargen).intersected(FLienzo->rect());
}

void TEditor::PintarImagen()
{
    // Hidden, nothing is shown: the first paint event paints (and measures) what it shows.
    if (!isVisible()) {
        // An empty zone marks the picture as out of date; MostrarImagen then finds its part not
        // covered and asks for a new painting.
        FZonaTesela = {};
        return;
    }
    const QRect zona = ZonaConMargen(ZonaVisible());
    // The zone is emptied before painting and set again only at the end, so leaving early never
    // makes old pixels pass as current.
    FZonaTesela = {};
    if (zona.isEmpty())
        return;
    // The picture is reused while it is large enough: one of 800 x 600 serves a zone of 780 x 600,
    // but a zone 801 wide needs a new one. It may therefore be larger than FZonaTesela, and only
    // that zone of it is valid.
    if (!FTesela || FTesela->Ancho() < zona.width() || FTesela->Alto() < zona.height())
        FTesela = std::make_unique<TLienzoImagenQt>(zona.width(), zona.height(), EsquemaPantalla());
    PintarZona(*FTesela, zona);
    FZonaTesela = zona;
}

bool TEditor::MostrarImagen(QPainter& P, const QRect& Zona)
{
    // False tells the caller that nothing was drawn because the request lies outside the canvas.
    const QRect zona = Zona.intersected(FLienzo->rect());
    if (zona.isEmpty())
        return false;
    // This may still leave the part uncovered, when the editor is hidden or the part reaches
    // beyond the view; hence the second test.
    if (!FZonaTesela.contains(zona))
        PintarImagen();
    if (FZonaTesela.contains(zona)) {
        // The source is counted from the picture's own corner: with FZonaTesela starting at (184,
        // 34), canvas point (200, 50) is read from (16, 16).
        P.drawImage(zona.topLeft(), FTesela->ImagenQt(),
                    zona.translated(-FZonaTesela.topLeft()));
    } else {
        // Beyond the view (a grab of the whole canvas): that part alone, on a picture of its own.
        const QRect conMargen = ZonaConMargen(zona);
        TLienzoImagenQt parte(conMargen.width(), conMargen.height(), EsquemaPantalla());
        PintarZona(parte, conMargen);
        P.drawImage(zona.topLeft(), parte.ImagenQt(), zona.translated(-conMargen.topLeft()));
    }
    return true;
}

bool TEditor::OlvidarImagen()
{
    // Frees the picture's memory and tells whether there was one. The next paint request builds it
    // again, because the emptied zone covers nothing.
    if (!FTesela)
        return false;
    FTesela.reset();
    FZonaTesela = {};
    return true;
}

// ---------------------------------------------------------------------------------------------
// The mouse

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
    // A name being typed is settled before the menu opens, so its commands do not run with the box
    // still open.
    if (Boton == Qt::RightButton) {
        if (FElementoEnEdicionNombre)
            TerminarNombreDeLaCaja();
        MostrarMenu(X, Y);
        return;
    }
    if (Boton != Qt::LeftButton)
        return;
    // While a name is being edited, a left click only ends the edit; it neither selects nor
    // creates anything.
    if (FElementoEnEdicionNombre) {
        TerminarNombreDeLaCaja();
        return;
    }
    TLinea* linea = nullptr;
    TCuadroLinea cuadro = TCuadroLinea::clNinguno;
    // The order of the tests decides who gets the press: the handles of a selected link, then
    // those of a sector, and only then the object under the pointer. A handle lying over another
    // object thus stays within reach.
    if (m.BordeDeLineaSeleccionado(X, Y, linea, cuadro) && cuadro != TCuadroLinea::clNinguno) {
        EncimaDe = linea;
        CuadroDeLinea = cuadro;
        FEstado = TEstadoRaton::erCambiandoFormaFlecha;
        return;
    }
    if (IniciarTamanoSector(X, Y))
        return;
    EncimaDe = ObjetoEn(X, Y);
    auto* enSector = dynamic_cast<TSector*>(EncimaDe);
    // With a creation tool the press creates something on empty canvas, or over an object where
    // CreaSobreObjeto allows it. Elsewhere it does nothing, not even select.
    if (FElementoSeleccionado != TTipoElemento::Flecha) {
        if (!EncimaDe || CreaSobreObjeto(FElementoSeleccionado, enSector))
            CrearObjeto(X, Y);
        return;
    }
    // With Ctrl or Shift held the click only alters the selection and starts no move.
    const bool mover = !teclas.Ctrl && !teclas.Shift;
    if (EncimaDe && !enSector) {
        if (m.EjecuteSeleccion(EncimaDe, teclas))
            Redibujar();
        // A press on one of a cloud's handles reshapes the flow. Elsewhere on the cloud it only
        // selects, since the move below is for other objects.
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
        // Names are tried after the objects but before the sector, so a name lying inside a sector
        // can still be edited.
        IniciarEdicionNombre(nombre);
    } else if (enSector) {
        if (m.EjecuteSeleccion(enSector, teclas))
            Redibujar();
        if (mover)
            IniciarMovimiento(X, Y);
    } else {
        // Neither object nor name here: a selection band starts, and the controller is told that
        // nothing was hit.
        IniciarBanda(X, Y);
        if (m.EjecuteSeleccion(nullptr, teclas))
            Redibujar();
    }
}

// Encloses the selected elements and sectors. Flows are left out of the element loop; a selected
// level may add a box of its own for its flows.
TRectangulo TEditor::CajaDeLaSeleccion() const
{
    TRectangulo caja;
    if (TListaElementos* lista = Elementos())
        for (int i = 0; i < lista->Count(); ++i) {
            TElemento* e = lista->Get(i);
            const TVariablesGraficas* v = LeerVariablesGraficas(e);
            if (!v || !v->IsSelected || e->Tipo() == TTipoElemento::Flujo)
                continue;
            // Right and Bottom of Rct hold width and height: Left 10 and Right 40 give a right
            // edge of 50. They are turned into corners before joining.
            UnirCaja(caja, {v->Rct.Left, v->Rct.Top, v->Rct.Left + v->Rct.Right,
                            v->Rct.Top + v->Rct.Bottom});
            if (auto* nivel = dynamic_cast<TNivel*>(e)) {
                TRectangulo nubes;
                nivel->SeleccionDeFlujosConNil(nubes);
                // An empty box is skipped, so that its zero or unset corners do not stretch the
                // result.
                if (!CajaVacia(nubes))
                    UnirCaja(caja, nubes);
            }
        }
    UnirSectoresSeleccionados(caja);
    return caja;
}

void TEditor::CrearObjeto(int32_t X, int32_t Y)
{
    TManejadorElementos& m = *FManejadorElementos;
    // Flow, sector and link only begin here: RatonMovidoLienzo continues them and TerminarCreacion
    // ends them. The other kinds are complete after this one click and start out selected.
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
    // The element under the pointer, looked for in the painter's grid: at every step, not
    // among every element of the diagram.
    TCercanos cerca;
    // When the painter's grid cannot answer, null is passed and the controller has to search
    // without that help.
    const TCercanos* alDia = FPintor->Cercanos(X, Y, cerca) ? &cerca : nullptr;
    switch (FElementoSeleccionado) {
    case TTipoElemento::Flujo:
        arrastrado = m.ArrastrarFlujo(X, Y, TEstadoArrastre::eaArrastre, alDia);
        break;
    case TTipoElemento::Sector:
        arrastrado = m.ArrastrarSector(X, Y, TEstadoArrastre::eaArrastre);
        break;
    case TTipoElemento::Informacion:
        arrastrado = m.ArrastrarLinea(X, Y, TEstadoArrastre::eaArrastre, false, alDia);
        break;
    default:
        return;
    }
    // Stored even when null, so that PintarZona stops drawing an object the controller no longer
    // offers.
    FArrastrado = arrastrado;
    if (!arrastrado)
        return;
    // What is being drawn is in no list yet: the diagram itself is as it was.
    RepintarVista();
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
        // IndexOf looks the address up in the list before linea is dereferenced, so a link already
        // freed is not touched.
        if (linea && lineas && lineas->IndexOf(linea) >= 0) {
            TElemento* destino = linea->Destino();
            // The new link changes what its destination receives, so the destination's validity is
            // worked out again and the scenarios are checked after it. A clone is passed over.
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
    // The press chose the state and the data that go with it, such as EncimaDe and the handle;
    // each move only feeds them the new point. With no gesture under way the move is a hover.
    switch (FEstado) {
    case TEstadoRaton::erCreandoObjetoConArrastre:
        ArrastrarObjeto(X, Y);
        return;
    case TEstadoRaton::erMoviendoObjeto:
        PasoMovimiento(X, Y);
        return;
    case TEstadoRaton::erCreandoCuadroSeleccion:
        EstirarBanda(X, Y);
        return;
    case TEstadoRaton::erCambiandoTamanoFlujo:
        if (auto* nube = dynamic_cast<TNube*>(EncimaDe);
            nube && CuadroDeNube != TCuadroEnNube::cnNinguno) {
            m.MoverNube(nube, CuadroDeNube, X, Y, TCuando::tcMoviendo);
            Redibujar();
        }
        return;
    case TEstadoRaton::erCambiandoTamanoSector:
        // Redrawn only when SeguirTamanoSector answers true.
        if (SeguirTamanoSector(X, Y, TCuando::tcMoviendo))
            Redibujar();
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

TObjeto* TEditor::ObjetoEn(int32_t X, int32_t Y) const
{
    TCercanos cerca;
    // The painter's grid narrows the search when it can answer; otherwise the controller gets
    // null. Press and hover share this lookup, so they agree on what lies under the pointer.
    const bool alDia = FPintor->Cercanos(X, Y, cerca);
    return FManejadorElementos->ClicEncimaDe(X, Y, alDia ? &cerca : nullptr);
}

void TEditor::Hover(int32_t X, int32_t Y)
{
    TManejadorElementos& m = *FManejadorElementos;
    const bool flecha = FElementoSeleccionado == TTipoElemento::Flecha;
    TLinea* linea = nullptr;
    TCuadroLinea cuadro = TCuadroLinea::clNinguno;
    // Handles come first, as in RatonAbajoLienzo, so the cursor announces what a press would do.
    // Leaving here keeps the tooltip and the last text sent.
    if (m.BordeDeLineaSeleccionado(X, Y, linea, cuadro) && cuadro != TCuadroLinea::clNinguno) {
        // Only the arrow tool changes the cursor with what lies below; the others keep the one
        // ActualizarCursor set.
        if (flecha)
            FLienzo->setCursor(CursorEditor(kCursorEdicion));
        return;
    }
    TObjeto* objeto = ObjetoEn(X, Y);
    auto* e = dynamic_cast<TElemento*>(objeto);
    std::string texto;
    // A sector counts as background here: it gets neither text nor tooltip.
    if (e && !dynamic_cast<TSector*>(e)) {
        // An element "Agua" defined as "5" in "litros" gives "Agua = 5 litros". A clone of the
        // same name gives "(Clon) Agua = 5 litros", with definition and units read from its
        // original.
        texto = e->Identificador() + " = ";
        if (e->Tipo() == TTipoElemento::Clon) {
            texto = "(Clon) " + texto;
            if (const TElemento* original = e->Original())
                texto += original->Definicion() + " " + original->Unidades();
        } else {
            texto += e->Definicion() + " " + e->Unidades();
        }
        if (flecha)
            FLienzo->setCursor(CursorEditor(kCursorMano));
        FLienzo->setToolTip(DeWin1252(e->Definicion() + " " + e->Unidades()));
    } else {
        if (flecha)
            FLienzo->setCursor(CursorEditor(0));
        FLienzo->setToolTip({});
    }
    // Sent over the background too, with an empty text, so that the receiver learns the pointer
    // has left the element.
    EnviarMensaje(8, 0, 2, texto);
}

void TEditor::RatonArribaLienzo(Qt::MouseButton, Qt::KeyboardModifiers Modificadores, QPoint Punto)
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    const TPunto p = PantallaAModelo(Punto);
    const int32_t X = p.X, Y = p.Y;
    TManejadorElementos& m = *FManejadorElementos;
    switch (FEstado) {
    case TEstadoRaton::erCreandoObjetoConArrastre:
        TerminarCreacion(X, Y);
        break;
    case TEstadoRaton::erMoviendoObjeto:
        // The displacement runs from PosClick to AnteriorPosClick: (10, 10) and (25, 10) give (15,
        // 0). It is applied only when TerminarMovimiento answers true.
        if (TerminarMovimiento(X, Y))
            MoverSeleccion(AnteriorPosClick.X - PosClick.X, AnteriorPosClick.Y - PosClick.Y);
        break;
    case TEstadoRaton::erCreandoCuadroSeleccion: {
        const TRectangulo anterior = FCuadroDeSeleccion;
        // When BandaEnModelo gives no rectangle the selection stays as it is, but the band is
        // still removed and the view redrawn.
        if (TRectangulo cuadro; BandaEnModelo(cuadro))
            m.SeleccioneEnCuadro(cuadro, ::Modificadores(Modificadores));
        QuitarBanda(anterior);
        EnviarMensajeSector(false);
        Redibujar();
        break;
    }
    case TEstadoRaton::erCambiandoTamanoFlujo:
        if (auto* nube = dynamic_cast<TNube*>(EncimaDe))
            m.MoverNube(nube, CuadroDeNube, X, Y, TCuando::tcFinalizando);
        Redibujar();
        break;
    case TEstadoRaton::erCambiandoTamanoSector:
        SeguirTamanoSector(X, Y, TCuando::tcFinalizando);
        Redibujar();
        break;
    // A link's shape was already applied at each move, so the release has nothing left to do for
    // it.
    case TEstadoRaton::erCambiandoFormaFlecha:
    case TEstadoRaton::erNinguno:
        break;
    }
    // Reached from every state, so that no gesture outlives the release of the button.
    TerminarGesto(Modificadores);
}

void TEditor::DobleClicLienzo()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    // A sector that is the only one selected opens its description; in every other case the double
    // click edits the selected element.
    if (Sectores() && Sectores()->UnicoElementoSeleccionado())
        DescripcionSector();
    else
        EditarElementoSeleccionado();
}

void TEditor::MostrarMenu(int32_t X, int32_t Y)
{
    TElemento* e = nullptr;
    // An element has precedence over a link. Where there is neither, no menu opens.
    if (!FManejadorElementos->SeleccionEnPunto(e, {X, Y}) || !e) {
        // A link under the pointer is selected alone and offers its own commands.
        auto* linea = dynamic_cast<TLinea*>(FManejadorElementos->ClicEncimaDe(X, Y));
        if (!linea)
            return;
        // A link that is already selected keeps its companions, so the menu can act on several at
        // once.
        if (!linea->Selected()) {
            FManejadorElementos->DeSeleccionarTodo();
            linea->SetSelected(true);
        }
        Redibujar();
        EnviarMensajeSector(false);
        FMenuLinea->popup(QCursor::pos());
        return;
    }
    // Name and properties are not offered for a clone, and the flow command only for a flow.
    const bool clon = e->Tipo() == TTipoElemento::Clon;
    FAccionNombre->setVisible(!clon);
    FAccionPropiedades->setVisible(!clon);
    FAccionFlujo->setVisible(dynamic_cast<TFlujo*>(e) != nullptr);
    // SeleccionEnPunto may have changed the selection, so it is redrawn before the menu covers
    // part of the view.
    Redibujar();
    // The menu needs screen coordinates, while X and Y are in the model's, so the pointer's
    // position is asked for again.
    FMenuEmergente->popup(QCursor::pos());
}

// ---------------------------------------------------------------------------------------------
// Renaming in place

TElemento* TEditor::NombreEnPunto(int32_t X, int32_t Y) const
{
    // Element names win over sector names at the same point.
    if (TListaElementos* lista = Elementos())
        if (TElemento* e = lista->SobreNombreElemento({X, Y}))
            return e;
    if (TListaSector* sectores = Sectores())
        return sectores->SobreNombreElemento({X, Y});
    return nullptr;
}

void TEditor::TerminarNombreDeLaCaja()
{
    // The user is told of replaced characters before the name is tried, so a name may be refused
    // after that note.
    TerminarEdicionNombre(AWin1252ConAviso(FEIdentificador->text()));
}

void TEditor::TerminarEdicionNombre(const std::string& Texto)
{
    TElemento* e = FElementoEnEdicionNombre;
    // Nothing is being renamed: the box is only put away and the keys are allowed again.
    if (!e) {
        FEIdentificador->hide();
        FPermitirTecla = true;
        return;
    }
    // A name the controller refuses ends the edit as a cancel would; the box does not stay open
    // for another try.
    if (FManejadorElementos->CambiarNombre(e, Texto)) {
        // The name has changed, so the list is put in order again.
        if (FDatosProyecto->ListaElementos())
            FDatosProyecto->ListaElementos()->Ordenar();
        // Cleared before the box is hidden, so that nothing set off by hiding it still finds a
        // rename under way.
        FElementoEnEdicionNombre = nullptr;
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
    // The base class ends the edit; the redraw comes after it, so the diagram is painted without
    // the edit in progress.
    TEditorDiagrama::CancelarEdicionNombre();
    Redibujar();
}

// ---------------------------------------------------------------------------------------------
// Messages

void TEditor::RecibirMensaje(TMensaje& Mensaje)
{
    // In message 5 a first parameter of 1 means saved and any other value unsaved. This state is
    // updated before OnMensaje runs, so a listener that asks the editor gets the new answer.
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
    // The editor's own messages take the same path as those of controller and painter, so they get
    // the same handling before they leave.
    RecibirMensaje(m);
}
