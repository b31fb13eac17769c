// The editor's commands that are not mouse gestures: loading and saving, clipboard and undo,
// keys, the dialogs it opens and the export of the diagram and the model.

#include "Editor/UEditor.h"

#include "Comunes/UArchivoSeguro.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UAyudaContextual.h"
#include "Comunes/UPuertoAyuda.h"
#include "Comunes/UTextoQt.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UFormBuscarElemento.h"
#include "Editor/UFormDescripcionSector.h"
#include "Editor/UFormEditarEscenarios.h"
#include "Editor/UFormFormatoElemento.h"
#include "Editor/UFormFormatoFlujo.h"
#include "Editor/UFormPropiedadesElemento.h"
#include "Editor/ULienzoQt.h"
#include "Editor/ULinea.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UModeloTexto.h"
#include "Editor/UOrdenesEdicion.h"
#include "Editor/UPintor.h"
#include "Editor/UPropiedadesGraficas.h"
#include "Impresion/UPaginaBmp.h"
#include "Impresion/UPngPorBandas.h"
#include "Principal/UAcercade.h"
#include "Principal/UFormBaseCerrar.h"

#include <QBuffer>
#include <QImageWriter>
#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <exception>

// ---------------------------------------------------------------------------------------------
// Loading and saving

TEscenario* TEditor::PrimerEscenario() const
{
    TListaEscenarios* escenarios = FDatosProyecto ? FDatosProyecto->ListaEscenarios() : nullptr;
    return escenarios && escenarios->Count() > 0 ? escenarios->Get(0) : nullptr;
}

// The common tail of both loaders. After a failed read the scenario steps are skipped, so
// FEscenarioUso keeps its value, while the bookmarks, the painting flag, the save state and the
// repaint are handled either way.
bool TEditor::TrasCargar(bool Leido)
{
    if (Leido) {
        FEscenarioUso = PrimerEscenario();
        FManejadorElementos->SeleccionarEscenario(FEscenarioUso);
        FManejadorElementos->VerificarElementos(true);
    }
    // Slots refer to elements of the diagram, so none may survive from before the load.
    FMarcas.Limpiar();
    // Both loaders lower this flag before reading. It has to go up again on failure as well as on
    // success, and ahead of the repaint that follows.
    PintarElementos = true;
    // A failed load leaves the diagram marked as not saved.
    SetGuardado(Leido);
    Redibujar();
    return Leido;
}

bool TEditor::Abrir(const std::filesystem::path& Archivo)
{
    // Lowered in a statement of its own because the read on the next line runs while the argument
    // of TrasCargar is evaluated, before TrasCargar itself starts and raises the flag again.
    PintarElementos = false;
    return TrasCargar(FManejadorElementos->Abrir(Archivo));
}

bool TEditor::CargarDesdeEspacio(TDatosEnMemoria& Espacio, TErrorCarga* Error)
{
    PintarElementos = false;
    return TrasCargar(FManejadorElementos->CargarDesdeEspacio(Espacio, Error));
}

bool TEditor::Guardar(const std::filesystem::path& Archivo)
{
    // A link's record holds its measured rectangles.
    CompletarMedidas();
    const bool r = FManejadorElementos->Guardar(Archivo);
    // A failed write marks the diagram as unsaved, even if it counted as saved before the attempt.
    SetGuardado(r);
    return r;
}

// Unlike Guardar, this leaves the save state alone: filling a block in memory does not count as
// saving the project.
bool TEditor::GuardarEnEspacio(TDatosEnMemoria& Espacio)
{
    CompletarMedidas();
    return FManejadorElementos->GuardarEnEspacio(Espacio);
}

// ---------------------------------------------------------------------------------------------
// Clipboard, undo and the selection

void TEditor::Copiar()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    FManejadorElementos->Copiar();
}

// The controller has to act while the selection still exists, so it goes before the deletion.
// EliminarSeleccion then cancels a rename in progress and repaints, which is why there is no
// Redibujar here.
void TEditor::Cortar()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    FManejadorElementos->Cortar();
    EliminarSeleccion();  // a cut is a copy and an undoable deletion
}

void TEditor::Pegar()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    FManejadorElementos->Pegar();
    Redibujar();
    // The pasted objects come selected and may have landed below what is in view.
    const TRectangulo caja = Escalar(CajaDeLaSeleccion(), ZoomValor());
    // The box is empty when nothing that counts for it is selected, and then the view stays put.
    // Otherwise the centre is passed with half the size plus 20 pixels as margins, so that the
    // whole box comes into view: a box from 100 to 300 across gives centre 200 and margin 120,
    // that is 80 to 320.
    if (caja.Right > caja.Left && caja.Bottom > caja.Top)
        ensureVisible((caja.Left + caja.Right) / 2, (caja.Top + caja.Bottom) / 2,
                      (caja.Right - caja.Left) / 2 + 20, (caja.Bottom - caja.Top) / 2 + 20);
}

void TEditor::DesHacer()
{
    if (!FDatosProyecto)
        return;
    FManejadorElementos->DesHacer();
    Redibujar();
}

void TEditor::ReHacer()
{
    if (!FDatosProyecto)
        return;
    FManejadorElementos->ReHacer();
    Redibujar();
}

void TEditor::EliminarSeleccion()
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    // The element being renamed in place may be among those deleted.
    if (FElementoEnEdicionNombre)
        CancelarEdicionNombre();
    FManejadorElementos->EliminarSeleccion();
    Redibujar();
}

// Selecting alters no content, so it is allowed in read-only mode. Sectors may enter the selection
// too, hence the sector message after the repaint.
void TEditor::SeleccionarTodo()
{
    if (!FDatosProyecto)
        return;
    FManejadorElementos->SeleccionarTodo();
    Redibujar();
    EnviarMensajeSector(false);
}

void TEditor::MoverSeleccion(int CuantoX, int CuantoY)
{
    if (SoloLectura() || !FDatosProyecto)
        return;
    FManejadorElementos->MoverSeleccion(CuantoX, CuantoY);
    Redibujar();
}

bool TEditor::ExisteUnElementoSeleccionado() const
{
    // A link selected alone counts: it can be cut and deleted.
    return FDatosProyecto && FManejadorElementos->NumeroSeleccionados() > 0;
}

// Walks the element list alone, so a selection made up of links or sectors answers false, whereas
// ExisteUnElementoSeleccionado relies on the controller's total count.
bool TEditor::ExisteElementoSinEnlaceSeleccionado() const
{
    const TListaElementos* lista = FDatosProyecto ? Elementos() : nullptr;
    if (!lista)
        return false;
    for (int i = 0; i < lista->Count(); ++i)
        if (FManejadorElementos->EstaSeleccionadoElemento(lista->Get(i)))
            return true;
    return false;
}

// Does not repaint or send the sector message itself, unlike SeleccionarTodo; a caller that needs
// either has to ask for it.
void TEditor::DeSeleccionarTodo()
{
    FManejadorElementos->DeSeleccionarTodo();
}

void TEditor::EnviarMensajeOrdenes()
{
    FManejadorElementos->EnviarMensajeOrdenes();
}

// ---------------------------------------------------------------------------------------------
// Keys

bool TEditor::TeclaDesplazamiento(const QKeyEvent& Evento)
{
    // Shift matters for the page keys alone; Home and End move both bars whatever the modifiers.
    const bool lateral = Evento.modifiers().testFlag(Qt::ShiftModifier);
    QScrollBar* barra = lateral ? horizontalScrollBar() : verticalScrollBar();
    switch (Evento.key()) {
    case Qt::Key_PageUp:
        // The bar applies its own page step and stops at its limits. The key counts as handled
        // even when the bar cannot move further, so it does not go on to TeclaAbajo.
        barra->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        barra->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_Home:
        SetPosicionHorizontal(horizontalScrollBar()->minimum());
        SetPosicionVertical(verticalScrollBar()->minimum());
        return true;
    case Qt::Key_End:
        SetPosicionHorizontal(horizontalScrollBar()->maximum());
        SetPosicionVertical(verticalScrollBar()->maximum());
        return true;
    default:
        return false;
    }
}

// Scrolling keys are tried first, and what they do not consume goes to TeclaAbajo, the same entry
// the window's menu commands use.
void TEditor::keyPressEvent(QKeyEvent* Evento)
{
    if (!TeclaDesplazamiento(*Evento))
        TeclaAbajo(*Evento);
}

void TEditor::AyudaDeLaSeleccion()
{
    MostrarAyuda(ContextoAyudaDe(this));
}

// ---------------------------------------------------------------------------------------------
// Dialogs

void TEditor::EditarEscenarios()
{
    TListaEscenarios* escenarios = FDatosProyecto ? FDatosProyecto->ListaEscenarios() : nullptr;
    if (SoloLectura() || !escenarios)
        return;
    TFormEditarEscenarios dialogo(this);
    dialogo.SetListas(*escenarios, FDatosProyecto->ListaElementos(), FEscenarioUso);
    const bool aceptado = dialogo.exec() == QDialog::Accepted;
    // Applied however the dialog was closed, so a choice it reports survives a cancel. The
    // scenario is looked up again by name, not taken by pointer.
    if (TEscenario* elegido = dialogo.EscenarioSeleccionado())
        SetEscenarioActual(elegido->Nombre());
    // Asked regardless of the answer to the dialog: changes already made to the scenario list
    // count as unsaved work even after a cancel.
    if (dialogo.Cambio())
        SetGuardado(false);
    // On acceptance the highlighted row overrides the choice applied above. Its text is Qt's
    // Unicode, while scenario names are kept in Windows-1252, so it is converted before the
    // lookup.
    if (aceptado && dialogo.LEscenarios->currentItem())
        SetEscenarioActual(AWin1252(dialogo.LEscenarios->currentItem()->text()));
    // A scenario the dialog deleted is no longer the one in use.
    if (FEscenarioUso && escenarios->IndexOf(FEscenarioUso) < 0)
        FEscenarioUso = PrimerEscenario();
}

void TEditor::EditarElementoSeleccionado()
{
    if (SoloLectura() || !Elementos())
        return;
    TElemento* e = Elementos()->UnicoElementoSeleccionado();
    // A clone is not edited through this command; it receives its verdict from its original in
    // ActualizarElemento.
    if (!e || e->Tipo() == TTipoElemento::Clon)
        return;
    // The hook takes the place of the whole dialog block, but the checks above and the repaint
    // below apply to both routes.
    if (OnAbrirDialogoElemento) {
        OnAbrirDialogoElemento(*this, *e);
    } else {
        TFormPropiedadesElemento dialogo(this);
        dialogo.SetElementoEnEdicion(e);
        dialogo.SetListaElementos(Elementos());
        // The dialog hands back its fields through this callback and learns the verdict from the
        // EsCorrectaEcuacion reference. Capturing the editor is sound because the dialog is a
        // local that ends before this method does.
        dialogo.SetOnActualizarElemento(
            [this](TFormPropiedadesElemento&, TElemento& Elemento, const std::string& Definicion,
                   const std::string& Descripcion, int32_t Dimension, TModoDefinicion Modo,
                   bool& EsCorrectaEcuacion, const std::string& Unidades) {
                EsCorrectaEcuacion =
                    ActualizarElemento(&Elemento, Definicion, Descripcion, Dimension, Modo, Unidades);
            });
        dialogo.exec();
    }
    Redibujar();
}

bool TEditor::ActualizarElemento(TElemento* Elemento, const std::string& Definicion,
                                 const std::string& Descripcion, int Dimension,
                                 TModoDefinicion TablaFuncion, const std::string& Unidades)
{
    if (!Elemento || !FDatosProyecto)
        return false;
    TManejadorElementos& m = *FManejadorElementos;
    // Mind the order: the controller takes the description before the definition, the reverse of
    // this method's own parameters. Both are strings, so the compiler would not notice a swap.
    const bool correcta = m.CambiarPropiedadesElemento(Elemento, Descripcion, Definicion,
                                                       Dimension, TablaFuncion, FEscenarioUso,
                                                       Unidades);
    Elemento->SetElemOk(correcta);
    bool repintar = false;
    // Clones are recognised by pointer: those whose Original() is this very element get the same
    // verdict, and others are untouched. A repaint is requested here only if something besides the
    // edited element may look different; EditarElementoSeleccionado repaints after its dialog
    // anyway.
    if (TListaElementos* lista = Elementos())
        for (int i = 0; i < lista->Count(); ++i)
            if (TElemento* c = lista->Get(i);
                c->Tipo() == TTipoElemento::Clon && c->Original() == Elemento) {
                c->SetElemOk(correcta);
                repintar = true;
            }
    // A submodel's change can affect the verdict of other elements, so the verification is run
    // again over the model. The value returned is still the one obtained from the controller
    // above.
    if (Elemento->Tipo() == TTipoElemento::Submodelo) {
        m.VerificarElementos(true);
        repintar = true;
    }
    if (repintar)
        Redibujar();
    // Runs for sound and unsound equations alike, after the verdicts have been settled.
    m.CheckEscenarios();
    return correcta;
}

// Nuevo is set to a child widget of the returned dialog, so it must be read before that dialog is
// destroyed. Accepting merely closes the dialog; the caller does the renaming.
std::unique_ptr<QDialog> CrearDialogoCambiarNombre(QWidget* Padre, const std::string& Nombre,
                                                   int Largo, QLineEdit*& Nuevo)
{
    auto dialogo = std::make_unique<TFormBaseCerrar>(Padre);
    dialogo->setObjectName(QStringLiteral("FormCambiarNombre"));
    dialogo->setWindowTitle(QStringLiteral("Editar nombre de"));
    auto* grupo = new QGroupBox(QStringLiteral("Identificador"), dialogo.get());
    auto* anterior = new QLabel(QStringLiteral("Anterior : ") + DeWin1252(Nombre), grupo);
    anterior->setObjectName(QStringLiteral("STNameAnterior"));
    Nuevo = new QLineEdit(DeWin1252(Nombre), grupo);
    Nuevo->setObjectName(QStringLiteral("EIdentificadorNew"));
    // QLineEdit also cuts text it already holds. With Largo 15, an 18-character name is offered as
    // its first 15 characters, while the label above still shows it whole.
    Nuevo->setMaxLength(Largo);
    auto* filaNuevo = new QHBoxLayout;
    filaNuevo->addWidget(new QLabel(QStringLiteral("Nuevo :"), grupo));
    filaNuevo->addWidget(Nuevo, 1);
    auto* capa = new QVBoxLayout(grupo);
    capa->addWidget(anterior);
    capa->addLayout(filaNuevo);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), dialogo.get());
    aceptar->setObjectName(QStringLiteral("BBAceptar"));
    // Makes Enter in the name box accept the dialog.
    aceptar->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), dialogo.get());
    cancelar->setObjectName(QStringLiteral("BBCancelar"));
    QObject::connect(aceptar, &QPushButton::clicked, dialogo.get(), &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, dialogo.get(), &QDialog::reject);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto* principal = new QVBoxLayout(dialogo.get());
    principal->addWidget(grupo);
    principal->addLayout(botones);
    return dialogo;
}

void TEditor::EditarNombreElemento()
{
    TElemento* e = Elementos() ? Elementos()->UnicoElementoSeleccionado() : nullptr;
    if (SoloLectura() || !e)
        return;
    QLineEdit* nuevo = nullptr;
    std::unique_ptr<QDialog> dialogo =
        CrearDialogoCambiarNombre(this, e->Identificador(), 15, nuevo);
    if (dialogo->exec() == QDialog::Accepted) {
        // The new name takes the same path as one typed in place, so the element being renamed has
        // to be recorded before TerminarEdicionNombre is called.
        FElementoEnEdicionNombre = e;
        TerminarEdicionNombre(AWin1252ConAviso(nuevo->text()));
    }
    Redibujar();
}

namespace {

/// The colour dialog's 16 custom colours as "ColorA=BBGGRR" .. "ColorP=BBGGRR" lines, the way
/// the window block stores them.
QStringList LeerColoresPersonalizados()
{
    QStringList r;
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        const QColor c = QColorDialog::customColor(i);
        // Red goes in the lowest byte. Red 255, green 128, blue 0 gives 0x0080FF, and as the first
        // colour it becomes "ColorA=0080FF".
        const uint32_t bgr = uint32_t(c.red()) | (uint32_t(c.green()) << 8) |
                             (uint32_t(c.blue()) << 16);
        // The padding keeps leading zeros, so pure red is "0000FF". toUpper acts on the digits
        // alone; the "Color" prefix keeps its case, which PonerColoresPersonalizados compares
        // exactly.
        r << QStringLiteral("Color") + QChar(u'A' + i) + QLatin1Char('=') +
                 QString::number(bgr, 16).rightJustified(6, QLatin1Char('0')).toUpper();
    }
    return r;
}

// Reverses LeerColoresPersonalizados. A malformed line is skipped without stopping the rest, and a
// colour that no line mentions keeps its current value.
void PonerColoresPersonalizados(const QStringList& Colores)
{
    for (const QString& linea : Colores) {
        // The five letters of "Color" and one index letter put the equals sign at position 6. This
        // also guarantees that position 5 exists when it is read below.
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual != 6 || !linea.startsWith(QStringLiteral("Color")))
            continue;
        // Characters before 'A' give a negative index and a lowercase 'a' gives 32, so both fall
        // outside the 16 slots and are rejected by the range check.
        const int i = linea.at(5).unicode() - u'A';
        bool ok = false;
        // Empty or non-hexadecimal text clears ok. The upper limit checked next keeps the blue
        // part, bgr >> 16, within 0 to 255.
        const uint32_t bgr = linea.mid(igual + 1).toUInt(&ok, 16);
        if (ok && i >= 0 && i < QColorDialog::customCount() && bgr <= 0xFFFFFF)
            QColorDialog::setCustomColor(i, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, bgr >> 16));
    }
}

}  // namespace

void TEditor::EditarFormatoElementos()
{
    TListaElementos* lista = Elementos();
    if (SoloLectura() || !lista)
        return;
    TFormFormatoElemento dialogo(this);
    // QColorDialog keeps its custom colours globally for the whole program, so this editor's own
    // set is installed before the dialog can open a colour picker.
    PonerColoresPersonalizados(ColoresPersonalizadosDelFormato);
    // The list is gathered once and serves both to fill the dialog and to apply the result, so the
    // format reaches the same elements the user was shown.
    std::vector<TElemento*> seleccionados;
    for (int i = 0; i < lista->Count(); ++i)
        if (FManejadorElementos->EstaSeleccionadoElemento(lista->Get(i)))
            seleccionados.push_back(lista->Get(i));
    dialogo.SetElementosSeleccionados(seleccionados);
    if (dialogo.exec() == QDialog::Accepted) {
        FManejadorElementos->CambiarFormatoElementos(seleccionados,
                                                     FormatoAAplicar(dialogo.Formato()));
        // Read back on acceptance alone; after a cancel the stored set stays as it was.
        ColoresPersonalizadosDelFormato = LeerColoresPersonalizados();
    }
    Redibujar();
}

void TEditor::EditarFormatoFlujo()
{
    TListaElementos* lista = Elementos();
    if (SoloLectura() || !lista)
        return;
    TFormFormatoFlujo dialogo(this);
    // The cast yields null both when there is no single selected element and when it is not a
    // flow, and in either case no dialog opens.
    if (auto* flujo = dynamic_cast<TFlujo*>(lista->UnicoElementoSeleccionado())) {
        dialogo.SetFlujo(flujo);
        if (dialogo.exec() == QDialog::Accepted)
            FManejadorElementos->CambiarPropiedadesFujo(flujo, dialogo.Normal(),
                                                        dialogo.Horizontal());
    }
    Redibujar();
}

void TEditor::DescripcionSector()
{
    TListaSector* sectores = Sectores();
    if (SoloLectura() || !sectores)
        return;
    TFormDescripcionSector dialogo(this);
    // Sectors live in a list of their own, so the single selected one is looked up there and not
    // among the elements.
    if (auto* sector = dynamic_cast<TSector*>(sectores->UnicoElementoSeleccionado())) {
        dialogo.SetSector(sector);
        if (dialogo.exec() == QDialog::Accepted)
            FManejadorElementos->CambiarDescripcionSector(sector, dialogo.Descripcion());
    }
    Redibujar();
}

void TEditor::BuscarElemento()
{
    if (!FDatosProyecto)
        return;
    TFormBuscarElemento dialogo(this);
    dialogo.SetListaElementos(FDatosProyecto->ListaElementos());
    // Accepting may still yield no element, hence the separate check before centring. Searching
    // changes nothing in the model, so read-only mode does not block it.
    TElemento* elegido = dialogo.exec() == QDialog::Accepted ? dialogo.Elemento() : nullptr;
    if (elegido)
        CentrarElemento(elegido);
}

void TEditor::AcercaDe()
{
    TFAcercade acerca(this);
    acerca.exec();
}

// ---------------------------------------------------------------------------------------------
// Export

void TEditor::ExportarModeloGrafico(const std::filesystem::path& En_donde, int)
{
    // The painter goes back to the screen's picture however the export ends.
    struct TRestaurar {
        TEditor& Editor;
        ~TRestaurar()
        {
            Editor.FPintor->SetParaCliente(true);
            // The canvases painted during the export are its own locals, so the painter must not
            // be left pointing at one of them.
            Editor.FPintor->SetLienzo(nullptr);
        }
    } restaurar{*this};
    try {
        // The picture is sized by the labels as placed.
        CompletarMedidas();
        AjustarTamanoLienzo();
        // At least one pixel each way, so that an empty diagram still makes a valid picture.
        const int32_t ancho = std::max(FPintor->AnchoModelo(), 1);
        const int32_t alto = std::max(FPintor->AltoModelo(), 1);
        FPintor->SetParaCliente(false);
        std::string extension = En_donde.extension().string();
        // Lets ".PNG" match ".png". The cast is needed because tolower is undefined for negative
        // char values, which accented letters can produce.
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        std::vector<uint8_t> bytes;
        // The bitmap and the PNG are painted a band of rows at a time straight into the file:
        // no picture of the whole diagram. Each band is painted with a margin, so that smoothed
        // edges come out as they do on a whole picture.
        const auto porBandas = [&](const auto& Tomar) {
            constexpr int32_t kBanda = 256, kMargen = 16;
            // One canvas serves every band, so its size depends on the width of the diagram and
            // not on its height.
            TLienzoImagenQt banda(ancho, kBanda + 2 * kMargen, EsquemaImpresion());
            for (int32_t y = 0; y < alto; y += kBanda) {
                // The first band starts at row -16 and the last may run past the bottom. Those
                // rows serve as margin and are not handed to Tomar.
                PintarZona(banda, QRect(0, y - kMargen, ancho, kBanda + 2 * kMargen));
                // Tomar gets a pointer past the upper margin and the line stride in four-byte
                // pixels. It must use the rows at once, because the next band is painted over
                // them.
                const QImage& imagen = banda.ImagenQt();
                // Opaque: premultiplied pixels read as plain ones.
                Tomar(y, std::min(kBanda, alto - y),
                      reinterpret_cast<const uint32_t*>(imagen.constScanLine(kMargen)),
                      size_t(imagen.bytesPerLine()) / 4);
            }
        };
        if (extension == ".bmp") {
            TBmp16Colores bmp(ancho, alto, 96);
            porBandas([&](int32_t Y, int32_t Filas, const uint32_t* Pixeles, size_t PorFila) {
                bmp.Filas(Y, Filas, Pixeles, PorFila);
            });
            bytes = std::move(bmp.Bytes());
        } else if (extension == ".png") {
            TPngPorBandas png(ancho, alto, 96);
            // The PNG writer receives no row position, unlike the bitmap, so it depends on the
            // bands arriving from top to bottom.
            porBandas([&](int32_t, int32_t Filas, const uint32_t* Pixeles, size_t PorFila) {
                png.Filas(Filas, Pixeles, PorFila);
            });
            // Closes the stream, so it has to come after the last band.
            bytes = png.Terminar();
        } else {
            // Whatever format the name says, when there is a writer for it; never another
            // format's bytes under that name.
            const QByteArray formato = QByteArray::fromStdString(extension.substr(
                std::min<size_t>(1, extension.size())));
            // A name without a suffix gives an empty format and ends here as well. Returning from
            // inside the try still runs the destructor that restores the painter.
            if (formato.isEmpty() || !QImageWriter::supportedImageFormats().contains(formato)) {
                MostrarError(1046, AWin1252(QString::fromStdString(En_donde.string())));
                return;
            }
            // Qt's writers take a whole picture.
            TLienzoImagenQt lienzo(ancho, alto, EsquemaImpresion());
            // With the whole diagram in a single pass there are no seams, so no margin is needed.
            PintarZona(lienzo, QRect(0, 0, ancho, alto));
            const QImage& imagen = lienzo.ImagenQt();
            QByteArray codificada;
            QBuffer bufer(&codificada);
            bufer.open(QIODevice::WriteOnly);
            // An encoder that fails is reported through the same message 1040 as a lack of memory.
            if (!imagen.convertToFormat(QImage::Format_ARGB32).save(&bufer, formato.constData()))
                throw std::bad_alloc();
            bytes.assign(codificada.begin(), codificada.end());
        }
        // The destination is first touched here, once all bytes are ready, so an error while
        // painting or encoding leaves an existing file as it was.
        EscribirArchivoSeguro(En_donde, bytes);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so this handler must stay first or the general
        // one would take its place and show 1029.
        MostrarError(1040, "Intente reduciendo la resolucion de su pantalla!");
    } catch (const std::exception&) {
        MostrarError(1029, AWin1252(QString::fromStdString(En_donde.string())));
    }
}

void TEditor::ExportarModeloTexto(const std::filesystem::path& En_donde, int)
{
    // With no project or element list the command ends silently, without a file or a message.
    if (!FDatosProyecto || !FDatosProyecto->ListaElementos())
        return;
    // The leading :: selects the free function; inside the class the plain name would find this
    // member instead.
    try {
        ::ExportarModeloTexto(*FDatosProyecto->ListaElementos(), En_donde);
    } catch (const std::exception&) {
        MostrarError(1029, AWin1252(QString::fromStdString(En_donde.string())));
    }
}

std::string TEditor::ModeloComoTexto() const
{
    if (!FDatosProyecto || !FDatosProyecto->ListaElementos())
        return {};
    // Calls the free function of the same name, again through ::, and writes no file.
    return ::ModeloComoTexto(*FDatosProyecto->ListaElementos());
}
