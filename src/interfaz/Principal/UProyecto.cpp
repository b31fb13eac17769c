/*
 * Ties two diagram windows and a result manager to one data object, turns them into a project file
 * and back, and passes the main window's commands on to them. Opening creates the windows first,
 * then the reader hands each part its entry through the loading methods; saving collects the parts
 * in memory, writes one container and then marks the parts as saved. FForrester doubles as the
 * sign of an open project: without it the project counts as saved and closing has nothing to do.
 * Diagram commands mostly go through DiagramaEnFrente and simulation commands to
 * FManejadorResultados. Messages from the parts pass through RecibirMensaje and Enviar to
 * FOnMensaje.
 */
#include "Principal/UProyecto.h"

#include "Editor/UListasDiagrama.h"
#include "Influencias/UDatosProyectoInfluencia.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UUtilidades.h"
#include "Comunes/UVersiones.h"
#include "Comunes/UWin1252.h"
#include "Impresion/UFormImpresionProyecto.h"
#include "Principal/UCompresor.h"
#include "Principal/ULecturaProyecto.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Traductor/UError.h"

#include <QMdiSubWindow>
#include <QWidget>
#include <system_error>

// A null window and a window that never got the property both give 0, the same value
// CrearForrester gives its window, so 0 alone does not prove which window it is.
int TagDeVentana(const QWidget* Ventana)
{
    return Ventana ? Ventana->property(kPropiedadTag).toInt() : 0;
}

// Ventana must not be null here, unlike in TagDeVentana.
void PonerTagVentana(QWidget* Ventana, int Tag)
{
    Ventana->setProperty(kPropiedadTag, Tag);
}

// Copies the bytes from the current position to the end and leaves the position where it was: with
// size 10 and position 4 the result is the 6 bytes at 4 to 9.
std::vector<uint8_t> BytesRestantes(const TDatosEnMemoria& Espacio)
{
    const auto& datos = Espacio.Datos();
    const int64_t desde = Espacio.Position();
    // A position at or past the end means nothing is left; the test also keeps the iterator
    // arithmetic below inside the buffer.
    if (desde < 0 || desde >= Espacio.Size())
        return {};
    return std::vector<uint8_t>(datos.begin() + desde, datos.end());
}

void EscribirBytes(TDatosEnMemoria& Espacio, const std::vector<uint8_t>& Bytes)
{
    // An empty vector may have a null data pointer, so nothing is written for it.
    if (!Bytes.empty())
        Espacio.EscribirPuntero(Bytes.data(), static_cast<int64_t>(Bytes.size()));
}

// Frees a window together with its MDI frame when it has one. The pointer is dead afterwards in
// either case.
void LiberarVentana(QWidget* Ventana)
{
    if (!Ventana)
        return;
    // Qt deletes the children of a deleted widget, so deleting the frame also deletes Ventana;
    // deleting both by hand would free it twice.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Ventana->parentWidget()))
        delete sub;
    else
        delete Ventana;
}

std::unique_ptr<TDatosProyectoTarvesino> CrearDatosProyecto()
{
    return CrearDatosProyectoInfluencia();
}

// No window exists until CrearForrester or CrearDInfluencias runs. Fabrica, Area and Dialogos are
// later used through FContexto without a null check, so the context must carry them.
TProyecto::TProyecto(const TContextoProyecto& Contexto)
    : FContexto(Contexto), FDatosProyecto(CrearDatosProyecto())
{
}

TProyecto::~TProyecto()
{
    // The parts that borrow the data object go before it. The resets are written out, rather than
    // left to the members' own destruction, so that they are done before the message below is
    // sent.
    FManejadorResultados.reset();
    FForrester.reset();
    FInfluencias.reset();
    FDatosProyecto.reset();
    // A receiver gets a project whose windows and data are already gone: it can compare the
    // pointer, but DatosProyecto() would dereference null.
    Enviar(CrearMensaje(1, 0, 0, this));
}

// The message is taken by value, so a handler that changes its fields does not change the one the
// sending window holds.
void TProyecto::Enviar(TMensaje Mensaje)
{
    if (FOnMensaje)
        FOnMensaje(Mensaje);
}

void TProyecto::RecibirMensaje(TMensaje& Mensaje)
{
    Enviar(Mensaje);
}

// Makes the stock-and-flow window and the result manager as a pair; a second call does nothing
// while the window exists.
void TProyecto::CrearForrester()
{
    if (FForrester)
        return;
    FForrester = FContexto.Fabrica->CrearForrester(*FDatosProyecto);
    // The callbacks capture this, which holds because the project owns the parts and cannot be
    // copied or moved.
    FForrester->SetOnMensaje([this](TMensaje& m) { RecibirMensaje(m); });
    FForrester->SetOnCerrar([this] {
        if (FOnCerrarPedido)
            FOnCerrarPedido();
    });
    // The tag is set before the window is shown, so that code reacting to its appearance already
    // finds it.
    PonerTagVentana(FForrester->Ventana(), 0);
    FContexto.Area->Mostrar(FForrester->Ventana());
    // Abrir and Escribir use the manager without a null check, relying on its being made here
    // whenever the window is.
    FManejadorResultados = FContexto.Fabrica->CrearManejadorResultados();
    FManejadorResultados->SetOnMensaje([this](TMensaje& m) { RecibirMensaje(m); });
    FManejadorResultados->SetDialogos(FContexto.Dialogos);
    FManejadorResultados->SetDatos(FDatosProyecto.get());
}

void TProyecto::CrearDInfluencias()
{
    if (FInfluencias)
        return;
    FInfluencias = FContexto.Fabrica->CrearInfluencias(*FDatosProyecto);
    FInfluencias->SetOnMensaje([this](TMensaje& m) { RecibirMensaje(m); });
    // The influence window asks for the generation through the project and so needs no pointer to
    // the stock-and-flow window, which may be missing; the answer is then 0.
    FInfluencias->SetGenerarForrester([this](const std::vector<TPedidoGenerar>& Pedidos) {
        return GenerarForresterDeInfluencias(Pedidos);
    });
    PonerTagVentana(FInfluencias->Ventana(), 1);
    FContexto.Area->Mostrar(FInfluencias->Ventana());
}

void TProyecto::LiberarInfluencias()
{
    FInfluencias.reset();
}

// Files ------------------------------------------------------------------------------------------

bool TProyecto::SeguirConOtraVersion()
{
    return FContexto.Dialogos->Preguntar(TextoMensaje(1005), false) == TRespuesta::Si;
}

bool TProyecto::CargarModelo(TDatosEnMemoria& Espacio)
{
    // The load result is only passed on: the influence window is refreshed below even when the
    // model failed to load.
    const bool cargado = FForrester->CargarDesdeEspacio(Espacio);
    // The model brings the project's title, which every window of the project shows.
    if (FInfluencias)
        FInfluencias->ColocarPropiedades();
    return cargado;
}

bool TProyecto::CargarPropiedades(TDatosEnMemoria& Espacio)
{
    return FForrester->CargarPropiedadesForrester(Espacio);
}

bool TProyecto::CargarResultados(TDatosEnMemoria& Espacio)
{
    return FManejadorResultados->CargarDesdeEspacio(Espacio);
}

bool TProyecto::CargarInfluencias(TDatosEnMemoria& Diagrama, TDatosEnMemoria& Propiedades)
{
    // The properties are tried only after the diagram has loaded; a failure of either makes the
    // whole answer false.
    return FInfluencias->CargarDesdeEspacio(Diagrama) &&
           FInfluencias->CargarPropiedadesInfluencia(Propiedades);
}

void TProyecto::ConservarInfluencias(TDatosEnMemoria& Propiedades)
{
    // The diagram is first marked as kept unreadable, which Abrir later asks about through
    // DiagramaConservado. The properties are still tried, and their failure changes nothing for
    // the caller.
    FInfluencias->ConservarIlegible();
    (void)FInfluencias->CargarPropiedadesInfluencia(Propiedades);
}

// With false no question is asked, so CerrarI cannot end in Cancel and its answer can be dropped.
void TProyecto::CerrarInfluencias()
{
    (void)CerrarI(false);
}

bool TProyecto::Abrir(const std::filesystem::path& Archivo)
{
    // The windows are made before the path is checked, as the reader needs parts to load into. An
    // open that fails leaves them in place, and the caller has to close the project.
    CrearDInfluencias();
    CrearForrester();
    std::error_code error;
    // The overload with an error code answers false for a path that cannot be examined, where the
    // other one would throw.
    if (!std::filesystem::is_regular_file(Archivo, error))
        return false;
    bool enTemporales = false;
    // The result may be a copy elsewhere, so the path worked on and the path the user chose are
    // kept apart from here on.
    FNombreArchivo = VerificarArchivoEscribible(Archivo, enTemporales);
    if (FNombreArchivo.empty()) {
        // No copy could be made: read the file where it is, and ask a name at the next save.
        FNombreArchivo = Archivo;
        enTemporales = true;
    }
    FArchivoCargadoEnArchivosTemporales = enTemporales;
    FNombreUsuario = Archivo;
    bool incompleto = false;
    // The reader calls back into this object through IPartesProyecto and fills the two entry lists
    // that Escribir writes back. It may free the influence window through CerrarInfluencias, which
    // is why FInfluencias is tested again afterwards.
    switch (LeerProyecto(FNombreArchivo, *this, FEntradasConservadas, FEntradasCrudas, incompleto,
                         FInfluencias != nullptr)) {
    case TLecturaProyecto::Abierto:
        // Every part now holds what the file holds, whichever entries it had.
        FIncompleto = incompleto || (FInfluencias && FInfluencias->DiagramaConservado());
        // The parts are marked as saved even when something was lost; FIncompleto alone then keeps
        // Guardado() false.
        FForrester->MarcarGuardado();
        FManejadorResultados->MarcarGuardado();
        if (FInfluencias)
            FInfluencias->MarcarGuardado();
        return true;
    case TLecturaProyecto::NoAbierto:
        return false;
    case TLecturaProyecto::NoEsContenedor:
        break;
    }
    // The older single-file reader, on the file the user chose.
    FNombreArchivo = Archivo;
    // The path is now the user's own file and no longer a copy, so the next Guardar writes there
    // without asking for a name.
    FArchivoCargadoEnArchivosTemporales = false;
    return FForrester->Abrir(Archivo);
}

// Needs FForrester and the result manager; Guardar checks the first. Failure comes in two forms:
// false when a part cannot give its data, or an exception, which Guardar catches.
bool TProyecto::Escribir()
{
    TDatosEnMemoria modelo, propiedades, resultados, version, influencias, propiedadesI;
    // Each part is written to memory before the container is opened, so a part that fails stops
    // the save with the file untouched. A model of zero bytes counts as a failure too.
    if (!FForrester->GuardarEnEspacio(modelo) || modelo.Size() == 0 ||
        !FForrester->GuardarPropiedadesForrester(propiedades) ||
        !FManejadorResultados->GuardarEnEspacio(resultados))
        return false;
    Version().GuardarDatosAStream(version);
    const bool conInfluencias = FInfluencias != nullptr;
    if (conInfluencias && (!FInfluencias->GuardarEnEspacio(influencias) ||
                           !FInfluencias->GuardarPropiedadesInfluencia(propiedadesI)))
        return false;

    // Result windows the user changed are what the results entry holds now.
    TEntradasCrudas crudas = FEntradasCrudas;
    // While the result windows are unchanged, the raw results entry stays in the list and at the
    // end replaces the one the manager has just produced.
    if (!FManejadorResultados->Guardado())
        std::erase_if(crudas, [](const TEntradaCruda& c) {
            return IgualesSinMayusculas(c.Nombre, kEntradaResultados);
        });

    // Every entry goes in through one opening of the container, so that the file is either
    // the old one or the whole new one; nothing of the old file is carried over, as the project
    // holds all it keeps.
    auto compresor =
        std::make_unique<TCompresor>(FNombreArchivo, TCompresor::TApertura::Reemplazar);
    compresor->AgregarEspacio(version, kEntradaVersion);
    compresor->AgregarEspacio(modelo, kEntradaModelo);
    compresor->AgregarEspacio(propiedades, kEntradaPropiedades);
    compresor->AgregarEspacio(resultados, kEntradaResultados);
    // A window that gives zero bytes counts as having no diagram: neither of its entries is
    // written, and any kept influence entries go in instead.
    const bool diagrama = conInfluencias && influencias.Size() > 0;
    if (diagrama) {
        compresor->AgregarEspacio(influencias, kEntradaInfluencias);
        compresor->AgregarEspacio(propiedadesI, kEntradaPropiedadesI);
    }
    for (const auto& [nombre, bytes] : FEntradasConservadas) {
        // The window has already written these two names, so the kept versions are passed over and
        // the container does not get the same entry twice.
        if (diagrama && (nombre == kEntradaInfluencias || nombre == kEntradaPropiedadesI))
            continue;
        TDatosEnMemoria espacio;
        espacio.EscribirPuntero(bytes.data(), static_cast<int64_t>(bytes.size()));
        compresor->AgregarEspacio(espacio, nombre);
    }
    // Last, so that each replaces what its part wrote under its name.
    for (const TEntradaCruda& cruda : crudas)
        compresor->AgregarCruda(cruda);
    // The container is finished before the list is updated and success is reported; an exception
    // thrown here reaches Guardar as a failed save.
    compresor->Cerrar();
    // The shortened list replaces the member only now. After an exception further up, the raw
    // results entry is still there for the next attempt.
    FEntradasCrudas = std::move(crudas);
    return true;
}

bool TProyecto::Guardar()
{
    // A new project has no name, and one read from a temporary copy must not be saved into that
    // copy, so both ask.
    if (FNombreArchivo.empty() || FArchivoCargadoEnArchivosTemporales) {
        // The suggestion is the file name without folder or last extension: "modelo.ext" suggests
        // "modelo", and a new project suggests an empty name.
        const QString sugerido =
            QString::fromStdString(FNombreArchivo.stem().string());
        std::filesystem::path elegido = FContexto.Dialogos->GuardarProyectoComo(sugerido);
        // A cancelled dialog leaves the names and the flag as they were.
        if (elegido.empty())
            return false;
        FNombreArchivo = elegido;
        FNombreUsuario = elegido;
        FArchivoCargadoEnArchivosTemporales = false;
    }
    // Without the stock-and-flow window there is nothing to write, and that counts as success.
    if (!FForrester)
        return true;
    std::string extra;
    bool escrito = false;
    // An exception adds its text to message 1029, while a plain false from Escribir shows the
    // message without a detail.
    try {
        escrito = Escribir();
    } catch (const std::exception& e) {
        extra = e.what();
    }
    if (!escrito) {
        MostrarError(1029, extra);
        return false;
    }
    // Reached only after a complete write: the file now matches the project, so the mark of an
    // incomplete open is dropped along with the changes of each part.
    FIncompleto = false;
    FForrester->MarcarGuardado();
    FManejadorResultados->MarcarGuardado();
    if (FInfluencias)
        FInfluencias->MarcarGuardado();
    return true;
}

// Setting the name and clearing the flag makes Guardar skip its dialog. An empty path would still
// bring the dialog up.
bool TProyecto::GuardarComo(const std::filesystem::path& Archivo)
{
    FNombreArchivo = Archivo;
    FNombreUsuario = Archivo;
    FArchivoCargadoEnArchivosTemporales = false;
    return Guardar();
}

bool TProyecto::Cerrar(bool Preguntar)
{
    if (!FForrester)
        return true;
    // No stands for closing without saving. It stays in force when nothing has changed, and also
    // when Preguntar is false, in which case unsaved changes are dropped without a word.
    TRespuesta respuesta = TRespuesta::No;
    if (!Guardado() && Preguntar)
        respuesta = FContexto.Dialogos->Preguntar(
            TextoMensaje(1001) + " " + FDatosProyecto->Administracion().Titulo, true);
    // A failed or cancelled save is turned into Cancel before anything is freed, so the windows
    // still hold the changes.
    if (respuesta == TRespuesta::Si && !Guardar())
        respuesta = TRespuesta::Cancelar;
    if (respuesta == TRespuesta::Cancelar)
        return false;
    // Only the diagram windows go here. The result manager and the data object live on until the
    // destructor, and Guardado() answers true from now on.
    FForrester.reset();
    LiberarInfluencias();
    return true;
}

bool TProyecto::CerrarI(bool Preguntar)
{
    if (!FInfluencias)
        return true;
    // The question depends on the influence window's own changes, but Yes saves the whole project,
    // as the file is written in one piece.
    TRespuesta respuesta = TRespuesta::No;
    if (!FInfluencias->Guardado() && Preguntar)
        respuesta = FContexto.Dialogos->Preguntar(TextoMensaje(1001), true);
    // A save that failed keeps the window: its changes would be lost otherwise.
    if (respuesta == TRespuesta::Si && !Guardar())
        respuesta = TRespuesta::Cancelar;
    if (respuesta == TRespuesta::Cancelar)
        return false;
    // Once the window is gone, Escribir takes the influence entries from the kept entries alone.
    LiberarInfluencias();
    return true;
}

bool TProyecto::VerificarVentana(const QWidget* Ventana) const
{
    // Null is refused first, so that it cannot match a part whose own window pointer is null.
    if (!Ventana)
        return false;
    return (FForrester && FForrester->Ventana() == Ventana) ||
           (FInfluencias && FInfluencias->Ventana() == Ventana) ||
           (FManejadorResultados && FManejadorResultados->PoseeVentana(Ventana));
}

bool TProyecto::Guardado() const
{
    if (!FForrester)
        return true;
    // Each part must be unchanged and the open must have been complete. A file with one unreadable
    // entry opens with its parts marked as saved, yet this answers false because of FIncompleto.
    return !FIncompleto && FForrester->Guardado() && (!FInfluencias || FInfluencias->Guardado()) &&
           (!FManejadorResultados || FManejadorResultados->Guardado());
}

TListaEscenarios* TProyecto::ListaEscenarios() const
{
    // The data object has its scenario list from the start, but callers get null until the
    // stock-and-flow window exists.
    return FForrester ? FDatosProyecto->ListaEscenarios() : nullptr;
}

// Routing ----------------------------------------------------------------------------------------

IVentanaDiagrama* TProyecto::DiagramaEnFrente() const
{
    // Windows are told apart by pointer and not by tag, because a tag of 0 does not single out the
    // stock-and-flow window.
    QWidget* activa = FContexto.Area->VentanaActiva();
    if (!activa)
        return nullptr;
    if (FForrester && FForrester->Ventana() == activa)
        return FForrester.get();
    if (FInfluencias && FInfluencias->Ventana() == activa)
        return FInfluencias.get();
    return nullptr;
}

float TProyecto::ZoomValor() const
{
    return FForrester ? FForrester->Zoom() : 0.0f;
}

void TProyecto::SetZoomValor(float Valor)
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->SetZoom(Valor);
}

uint8_t TProyecto::ElementoSeleccionado() const
{
    const IVentanaDiagrama* d = DiagramaEnFrente();
    return d ? d->ElementoSeleccionado() : static_cast<uint8_t>(TTipoElemento::Flecha);
}

// The type decides the target here, not the window in front: from ElementoI up to but not
// including FIS it goes to the influence window, otherwise to the stock-and-flow window.
void TProyecto::SetElementoSeleccionado(uint8_t Tipo)
{
    constexpr auto flecha = static_cast<uint8_t>(TTipoElemento::Flecha);
    // The arrow is also given to the influence window, so that both diagrams leave their drawing
    // tool together; it then goes through the range test like other types.
    if (Tipo == flecha && FInfluencias)
        FInfluencias->SetElementoSeleccionado(flecha);
    const bool deForrester = Tipo < static_cast<uint8_t>(TTipoElemento::ElementoI) ||
                             Tipo >= static_cast<uint8_t>(TTipoElemento::FIS);
    if (deForrester) {
        if (FForrester)
            FForrester->SetElementoSeleccionado(Tipo);
    } else if (FInfluencias) {
        FInfluencias->SetElementoSeleccionado(Tipo);
    }
}

bool TProyecto::MantenerTipoElemento() const
{
    const IVentanaDiagrama* d = DiagramaEnFrente();
    return d && d->MantenerTipoElemento();
}

void TProyecto::SetMantenerTipoElemento(bool Valor)
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->SetMantenerTipoElemento(Valor);
}

// With no diagram in front the sector getters answer fixed defaults (here a solid pen) and the
// setters drop the value, so a value set then does not read back.
TEstiloPluma TProyecto::TipoPlumaSector() const
{
    const IVentanaDiagrama* d = DiagramaEnFrente();
    return d ? d->TipoPlumaSector() : TEstiloPluma::psSolid;
}

void TProyecto::SetTipoPlumaSector(TEstiloPluma Valor)
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->SetTipoPlumaSector(Valor);
}

int TProyecto::AnchoPlumaSector() const
{
    const IVentanaDiagrama* d = DiagramaEnFrente();
    return d ? d->AnchoPlumaSector() : 0;
}

void TProyecto::SetAnchoPlumaSector(int Valor)
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->SetAnchoPlumaSector(Valor);
}

TDrawingTool TProyecto::FormaSectorSector() const
{
    const IVentanaDiagrama* d = DiagramaEnFrente();
    return d ? d->FormaSectorSector() : TDrawingTool::dtRoundRect;
}

void TProyecto::SetFormaSectorSector(TDrawingTool Valor)
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->SetFormaSectorSector(Valor);
}

uint32_t TProyecto::ColorSector() const
{
    const IVentanaDiagrama* d = DiagramaEnFrente();
    return d ? d->ColorSector() : 0;
}

void TProyecto::SetColorSector(uint32_t Valor)
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->SetColorSector(Valor);
}

// Like the editing commands that follow, this does nothing, and reports nothing, when a result
// window or no window is active.
void TProyecto::Copiar()
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->Copiar();
}

void TProyecto::Cortar()
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->Cortar();
}

void TProyecto::Pegar()
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->Pegar();
}

void TProyecto::BuscarElemento()
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->BuscarElemento();
}

void TProyecto::DescripcionSector()
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->DescripcionSector();
}

void TProyecto::ZoomMas()
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->ZoomMas();
}

void TProyecto::ZoomMenos()
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->ZoomMenos();
}

void TProyecto::SeleccionarTodo()
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->SeleccionarTodo();
}

void TProyecto::EliminarSeleccion()
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->EliminarSeleccion();
}

void TProyecto::EditarSeleccion()
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->EditarSeleccion();
}

void TProyecto::EditarFormatoSeleccion()
{
    if (IVentanaDiagrama* d = DiagramaEnFrente())
        d->EditarFormatoSeleccion();
}

// Scenarios, views and the other commands --------------------------------------------------------

std::string TProyecto::EscenarioActual() const
{
    return FForrester ? FForrester->EscenarioActual() : std::string();
}

void TProyecto::SetEscenarioActual(const std::string& Nombre)
{
    if (FForrester)
        FForrester->SetEscenarioActual(Nombre);
}

// The scenario of the result manager is separate from the one EscenarioActual reads from the
// stock-and-flow window; setting one here does not set the other.
std::string TProyecto::EscenarioActualAnimador() const
{
    return FManejadorResultados ? FManejadorResultados->Escenario() : std::string();
}

/// ASCII letters only, as element and scenario names are compared.
static bool IgualSinMayusculas(const std::string& A, const std::string& B)
{
    // Equal lengths are needed before the loop, which indexes B with positions of A.
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i) {
        // Adding 32 turns 'A' (65) into 'a' (97). Other bytes stay as they are, so accented
        // capitals differ from their small letters.
        auto baja = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (baja(A[i]) != baja(B[i]))
            return false;
    }
    return true;
}

// Looks the name up and passes on the list's own spelling: "por defecto" selects "Por Defecto".
// The first match wins, and an unknown name leaves the current scenario alone.
void TProyecto::SetEscenarioActualAnimador(const std::string& Nombre)
{
    TListaEscenarios* lista = FDatosProyecto->ListaEscenarios();
    if (!FManejadorResultados || !lista)
        return;
    for (int i = 0; i < lista->Count(); ++i)
        if (TEscenario* e = lista->Get(i); e && IgualSinMayusculas(e->Nombre(), Nombre)) {
            FManejadorResultados->SetEscenario(e->Nombre());
            return;
        }
}

uint8_t TProyecto::EstadoSimulacion() const
{
    return FManejadorResultados ? FManejadorResultados->EstadoSimulacion() : 0;
}

uint8_t TProyecto::TipoVistaForrester() const
{
    return FForrester ? FForrester->TipoVista() : 0;
}

void TProyecto::SetTipoVistaForrester(uint8_t Valor)
{
    if (FForrester)
        FForrester->SetTipoVista(Valor);
}

uint8_t TProyecto::TipoVistaInfluencia() const
{
    return FInfluencias ? FInfluencias->TipoVista() : 0;
}

void TProyecto::SetTipoVistaInfluencia(uint8_t Valor)
{
    if (FInfluencias)
        FInfluencias->SetTipoVista(Valor);
}

// Only the stock-and-flow diagram keeps an undo history: with any other window in front, undo
// must not change a diagram the user cannot see.
void TProyecto::DesHacer()
{
    // The first test is needed: a missing stock-and-flow window and no diagram in front are both
    // null, would compare equal, and the call would go through a null pointer.
    if (FForrester && DiagramaEnFrente() == FForrester.get())
        FForrester->DesHacer();
}

void TProyecto::ReHacer()
{
    if (FForrester && DiagramaEnFrente() == FForrester.get())
        FForrester->ReHacer();
}

bool TProyecto::ExisteAlgunElementoSeleccionado() const
{
    return FForrester && FForrester->ExisteAlgunElementoSeleccionado();
}

bool TProyecto::ExisteElementoSeleccionado() const
{
    return FForrester && FForrester->ExisteElementoSeleccionado();
}

bool TProyecto::ExisteAlgunElementoSeleccionadoInfluencias() const
{
    return FInfluencias && FInfluencias->ExisteAlgunElementoSeleccionado();
}

void TProyecto::ExportarModeloGrafico(const std::filesystem::path& En_donde, int Filtro)
{
    if (FForrester)
        FForrester->ExportarModeloGrafico(En_donde, Filtro);
}

void TProyecto::ExportarModeloTexto(const std::filesystem::path& En_donde, int Filtro)
{
    if (FForrester)
        FForrester->ExportarModeloTexto(En_donde, Filtro);
}

void TProyecto::ExportarModeloGraficoInfluencias(const std::filesystem::path& En_donde,
                                                 int Filtro)
{
    if (FInfluencias)
        FInfluencias->ExportarModeloGrafico(En_donde, Filtro);
}

void TProyecto::ExportarModeloTextoInfluencias(const std::filesystem::path& En_donde, int Filtro)
{
    if (FInfluencias)
        FInfluencias->ExportarModeloTexto(En_donde, Filtro);
}

// Goes to the influence window whichever window is in front, unlike EditarSeleccion, which follows
// the active diagram.
void TProyecto::EditarElemento()
{
    if (FInfluencias)
        FInfluencias->EditarElemento();
}

void TProyecto::EditarFormatoElemento()
{
    if (FInfluencias)
        FInfluencias->EditarFormatoElemento();
}

void TProyecto::EditarEscenarios()
{
    if (FForrester)
        FForrester->EditarEscenarios();
}

int TProyecto::GenerarForresterDeInfluencias(const std::vector<TPedidoGenerar>& Pedidos)
{
    // 0 also covers the case where there is no stock-and-flow window to generate into.
    return FForrester ? FForrester->GenerarForresterDeInfluencias(Pedidos) : 0;
}

void TProyecto::VerAdministracion()
{
    if (!FForrester)
        return;
    (void)FForrester->VerAdministracion();
    // The manager is given the same data object again, and the influence window is refreshed,
    // whatever the dialog answered, so that both follow a changed title or other property.
    if (FManejadorResultados)
        FManejadorResultados->SetDatos(FDatosProyecto.get());
    if (FInfluencias)
        FInfluencias->ColocarPropiedades();
}

bool TProyecto::PuedeImprimir() const
{
    // Only the stock-and-flow window decides; results and influences cannot make a project
    // printable by themselves.
    return FForrester && FForrester->Impresion();
}

void TProyecto::ImprimirProyecto(QWidget* Padre)
{
    if (!PuedeImprimir())
        return;
    // The casts give null both for a missing part and for one without the printing interface, so
    // the dialog must accept null for these two.
    TFormImpresionProyecto dialogo(FForrester->Impresion(),
                                   dynamic_cast<IImpresionResultados*>(FManejadorResultados.get()),
                                   dynamic_cast<IImpresionInfluencias*>(FInfluencias.get()), Padre);
    dialogo.exec();
}

// The simulation commands need the result manager, which exists from CrearForrester until the
// destructor; before that they do nothing.
void TProyecto::Iniciar()
{
    if (FManejadorResultados)
        FManejadorResultados->Iniciar();
}

void TProyecto::Pausa()
{
    if (FManejadorResultados)
        FManejadorResultados->Pausa();
}

void TProyecto::Paso()
{
    if (FManejadorResultados)
        FManejadorResultados->Paso();
}

void TProyecto::Detener()
{
    if (FManejadorResultados)
        FManejadorResultados->Detener();
}

void TProyecto::CondicionesSimulacion()
{
    if (FManejadorResultados)
        FManejadorResultados->CondicionesSimulacion();
}

void TProyecto::ModificarVariables()
{
    if (FManejadorResultados)
        FManejadorResultados->ModificarVariables();
}

/// The description a new result window starts with: the classic graph window's, or the
/// analysis a sensitivity window makes (the status bar shows it).
static std::string DescripcionGraficador()
{
    // The literal is UTF-8 and the window text Windows-1252: the two bytes C3 B3 of "ó" become the
    // single byte F3.
    return Utf8AWin1252("ventana clasica de graficación");
}

static std::string DescripcionSensibilidad(const char* Clase)
{
    // The conversion covers the joined text, so Clase must be UTF-8 too, as with "parámetros";
    // converting it beforehand would spoil its accents.
    return Utf8AWin1252(std::string("análisis de sensibilidad por ") + Clase);
}

void TProyecto::CrearGraficador()
{
    if (FManejadorResultados)
        FManejadorResultados->CrearVentana(TTipoVentanaResultados::Graficador, "Graficador",
                                           DescripcionGraficador(), false);
}

void TProyecto::CrearVentanaAnimador()
{
    // An animation window starts with no name and no description, unlike the graph windows.
    if (FManejadorResultados)
        FManejadorResultados->CrearVentana(TTipoVentanaResultados::Animador, "", "", false);
}

void TProyecto::CrearGraficadorEscenarios()
{
    if (FManejadorResultados)
        FManejadorResultados->CrearVentana(TTipoVentanaResultados::SensibilidadEscenarios,
                                           "Sensibilidad_Escenarios",
                                           DescripcionSensibilidad("escenarios"), false);
}

void TProyecto::CrearGraficadorParametros()
{
    if (FManejadorResultados)
        FManejadorResultados->CrearVentana(TTipoVentanaResultados::SensibilidadParametros,
                                           "Sensibilidad_Parametros",
                                           DescripcionSensibilidad("parámetros"), false);
}

// No window is named here or in the next two commands; which result window is meant is left to the
// manager.
void TProyecto::EliminarFormPresentacionResultados()
{
    if (FManejadorResultados)
        FManejadorResultados->EliminarFormPresentacionResultados();
}

void TProyecto::PropiedadesFormPresentacionResultados()
{
    if (FManejadorResultados)
        FManejadorResultados->PropiedadesFormPresentacionResultados();
}

void TProyecto::VerListaDeAnimadores()
{
    if (FManejadorResultados)
        FManejadorResultados->VerListaDeAnimadores();
}
