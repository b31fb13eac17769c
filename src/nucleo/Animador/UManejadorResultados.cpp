/*
 * Owns a project's result windows in one ordered list and keeps the child area, the list dialog
 * and the project's listener in step with it. Run commands ask the host which window is active and
 * do nothing when none is. A change to the set usually drops a kept unreadable entry, updates the
 * list, then sends message 5 through RecibirMensaje, where the saved flag is set before the
 * listener is told. Saving packs the list, or writes back the unreadable entry. Loading builds the
 * windows aside, replaces the current list, fills in missing conditions and only then shows the
 * windows.
 */
#include "Animador/UManejadorResultados.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UEmpaquetadorDeListas.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UUtilidades.h"
#include "Motor/UCondiciones.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Motor/UCondicionesAnimador.h"

#include <algorithm>

namespace {

constexpr const char* kNoExiste = "No existe ningun formulario con el nombre: ";
// Three 32-bit integers of 4 bytes each, the same three that LeerVentanas reads for each window.
constexpr int64_t kBytesEntradaIndice = 12; // offset, kind code, length

/// The window list as the packer writes it: each window's record under its kind code.
class TListaFormAnimador : public TLista {
public:
    // The packer sees plain TObjeto elements, so the kind is found by a cast; an element that is
    // not a result window gets -1.
    int32_t TipoElemento(TObjeto* Elemento) override
    {
        const auto* v = dynamic_cast<IVentanaResultado*>(Elemento);
        return v ? v->TipoVentana() : -1;
    }
};

/// While it lives, activating the window keeps the preparation it was just given: a window
/// created or read prepares its model once, not once more when it is shown.
class TRecienPreparada {
public:
    explicit TRecienPreparada(IVentanaResultado& Ventana) : FVentana(Ventana)
    {
        FVentana.SetDatosRecienDados(true);
    }
    // Clearing the flag here means that an early exit or an exception inside the scope cannot
    // leave the window marked as freshly prepared.
    ~TRecienPreparada() { FVentana.SetDatosRecienDados(false); }
    TRecienPreparada(const TRecienPreparada&) = delete;
    TRecienPreparada& operator=(const TRecienPreparada&) = delete;

private:
    IVentanaResultado& FVentana;
};

} // namespace

TManejadorResultados::TManejadorResultados(IAnfitrionResultados& Anfitrion,
                                           IDialogosResultados* Dialogos)
    : FAnfitrion(Anfitrion), FDialogos(Dialogos)
{
}

TManejadorResultados::~TManejadorResultados()
{
    // A window stopped while it is freed tells nobody: the project is going too.
    FOnMensaje = nullptr;
    // The list dialog closes before the windows go, so it does not stay open with rows for freed
    // windows.
    if (FDialogos)
        FDialogos->CerrarListaAnimadores();
    VaciarLista();
}

// Frees the windows from first to last. Each one leaves FVentanas before the host is called, so a
// lookup made during Quitar no longer finds it, and it stays alive until Quitar has returned. Only
// visible windows are taken out of the area, as only those are put there when a set is loaded.
void TManejadorResultados::VaciarLista()
{
    FFormAnimadorActivo = nullptr;
    while (!FVentanas.empty()) {
        std::unique_ptr<IVentanaResultado> v = std::move(FVentanas.front());
        FVentanas.erase(FVentanas.begin());
        if (v->Visible())
            FAnfitrion.Quitar(*v);
    }
}

void TManejadorResultados::RegistrarCreador(int32_t Tipo, TCreadorVentana Crear,
                                            TLectorPosible PuedeLeer,
                                            TCreadorVentana CrearParaLeer)
{
    // Registering a kind a second time replaces its earlier creator.
    FCreadores[Tipo] = TCreador{std::move(Crear), std::move(PuedeLeer), std::move(CrearParaLeer)};
}

void TManejadorResultados::SetDatos(TDatosProyecto* Value)
{
    // The pointer is stored as well as handed out, because windows created or read later take
    // their data from FDatos.
    FDatos = Value;
    for (const auto& v : FVentanas)
        v->SetDatos(Value);
}

// The manager's own messages take the same path as those of the windows, so message 5 sent from
// here also updates the saved flag.
void TManejadorResultados::Enviar(int32_t Id, int32_t P1, int32_t P2, TObjeto* Generador,
                                  const std::string& Texto)
{
    TMensaje m = CrearMensaje(Id, P1, P2, Generador);
    m.Texto = Texto;
    RecibirMensaje(m);
}

void TManejadorResultados::RecibirMensaje(TMensaje& Mensaje)
{
    // Parametro1 1 sets the flag and any other value clears it: message 5 (1, 0) after a save
    // gives true, 5 (2, 0) after a rename gives false. This comes before the listener runs, so a
    // listener that asks Guardado() gets the new state.
    if (Mensaje.IDMensaje == 5)
        FGuardado = Mensaje.Parametro1 == 1;
    if (FOnMensaje)
        FOnMensaje(Mensaje);
    if (Mensaje.IDMensaje == 2) {
        // One designer tool bar at a time: the active window's.
        const auto* activa = dynamic_cast<IVentanaResultado*>(Mensaje.ObjetoGenerador);
        // The other bars are hidden in a first pass and the active one is shown in a second, so
        // two are not up together. If the generator is not a result window, activa is null,
        // matches no entry, and all the bars end up hidden.
        for (const auto& v : FVentanas)
            if (v.get() != activa)
                v->OcultarBarraHerramientas();
        for (const auto& v : FVentanas)
            if (v.get() == activa)
                v->MostrarBarraHerramientas();
    }
}

// ---------------------------------------------------------------------------------------------
// Lookup and names

IVentanaResultado* TManejadorResultados::FormAnimadorActivo() const
{
    // The host decides which window is in front; FFormAnimadorActivo is not consulted. When that
    // window cannot run the result is nullptr, and no other window is tried in its place.
    IVentanaResultado* activa = nullptr;
    for (const auto& v : FVentanas)
        if (v->Visible() && FAnfitrion.EsActiva(*v))
            activa = v.get();
    return activa && activa->Activa() ? activa : nullptr;
}

IVentanaResultado* TManejadorResultados::BuscarFormAnimador(const std::string& Nombre) const
{
    // Windows that are not visible are skipped, so their names do not count as taken.
    for (const auto& v : FVentanas)
        if (v->Visible() && IgualesSinMayusculas(v->Nombre(), Nombre))
            return v.get();
    return nullptr;
}

std::string TManejadorResultados::NombreConPrefijo(const std::string& Nombre,
                                                   const std::string& Prefijo) const
{
    // A free, non-empty name is returned unchanged. A taken one is not extended but replaced: with
    // prefix "Nuevo_", asking for a used "Motor" gives "Nuevo_1", not "Motor_1".
    if (!Nombre.empty() && !BuscarFormAnimador(Nombre))
        return Nombre;
    // Takes the lowest free number, so gaps are filled: with Nuevo_1 and Nuevo_3 listed the result
    // is Nuevo_2. The loop ends because the list is finite.
    for (int n = 1;; ++n) {
        std::string candidato = Prefijo + std::to_string(n);
        if (!BuscarFormAnimador(candidato))
            return candidato;
    }
}

std::string TManejadorResultados::NombreDisponible(const std::string& Nombre) const
{
    return NombreConPrefijo(Nombre, "Nuevo_");
}

std::string TManejadorResultados::NombreDisponibleEscenarios(const std::string& Nombre) const
{
    return NombreConPrefijo(Nombre, std::string(kNombreEscenarios) + "_");
}

std::string TManejadorResultados::NombreDisponibleParametros(const std::string& Nombre) const
{
    return NombreConPrefijo(Nombre, std::string(kNombreParametros) + "_");
}

// ---------------------------------------------------------------------------------------------
// Commands for the active window

void TManejadorResultados::Iniciar()
{
    if (IVentanaResultado* v = FormAnimadorActivo())
        v->Iniciar();
}

void TManejadorResultados::Paso()
{
    if (IVentanaResultado* v = FormAnimadorActivo())
        v->Paso();
}

void TManejadorResultados::Pausa()
{
    if (IVentanaResultado* v = FormAnimadorActivo())
        v->Pausa();
}

void TManejadorResultados::Detener()
{
    if (IVentanaResultado* v = FormAnimadorActivo())
        v->Detener();
}

uint8_t TManejadorResultados::EstadoSimulacion() const
{
    const IVentanaResultado* v = FormAnimadorActivo();
    // 0 is also the answer when no window is active.
    return v ? v->EstadoSimulacion() : 0;
}

TEscenario* TManejadorResultados::Escenario() const
{
    const IVentanaResultado* v = FormAnimadorActivo();
    return v ? v->Escenario() : nullptr;
}

void TManejadorResultados::SetEscenario(TEscenario* Value)
{
    if (IVentanaResultado* v = FormAnimadorActivo())
        v->SetEscenario(Value);
}

void TManejadorResultados::CondicionesSimulacion()
{
    IVentanaResultado* v = FormAnimadorActivo();
    if (!v || !FDialogos || !v->Condiciones())
        return;
    // A plain results window has no animation group to edit, so only the inner simulation
    // conditions are copied, edited and written back into the window's own object.
    if (v->TipoVentana() == tvGraficador) {
        TCondiciones c;
        c.Asignar(v->Condiciones()->CondicionesSimulacion());
        if (FDialogos->EditarCondicionesSimulacion(c))
            v->Condiciones()->CondicionesSimulacion().Asignar(c);
        return;
    }
    // The dialog edits a copy, so cancelling leaves the window as it was. An accepted copy goes in
    // through SetCondiciones as a whole pair.
    TCondicionesAnimador par;
    par.Asignar(*v->Condiciones());
    if (FDialogos->EditarCondicionesAnimador(par))
        v->SetCondiciones(par);
}

void TManejadorResultados::ModificarVariables()
{
    if (IVentanaResultado* v = FormAnimadorActivo(); v && FDialogos)
        FDialogos->ModificarVariables(*v);
}

void TManejadorResultados::VerListaDeAnimadores()
{
    // The restriction comes from the project data; while none are set, nothing is forbidden.
    if (FDatos && !FDatos->PermitirCrearAnimadores()) {
        MostrarError(1044, "ver Lista de Animadores");
        return;
    }
    if (FDialogos)
        FDialogos->MostrarListaAnimadores(LlenarVecItem());
}

void TManejadorResultados::EliminarAnimadorActual()
{
    // A window and all it shows go for good: asked first, as the list of animators does.
    if (IVentanaResultado* v = FormAnimadorActivo();
        v && PuertoMensajes().Preguntar(TextoMensaje(1004)))
        EliminarFormAnimador(v);
}

void TManejadorResultados::PropiedadesAnimadorActual()
{
    IVentanaResultado* v = FormAnimadorActivo();
    if (!v || !FDialogos)
        return;
    // The old name is kept apart from the edited one because CambioDatosForm uses it to find the
    // window.
    const std::string nombre = v->Nombre();
    std::string nuevo = nombre;
    std::string descripcion = v->Descripcion();
    if (FDialogos->EditarDatosAnimador(nuevo, descripcion))
        CambioDatosForm(nombre, nuevo, descripcion);
}

// ---------------------------------------------------------------------------------------------
// Creating, activating and removing windows

void TManejadorResultados::AgregarFormAnimador(IVentanaResultado& Ventana,
                                               const std::string& Nombre,
                                               const std::string& Descripcion)
{
    // Data, name and message handler are in place before the host gets the window, so a message
    // sent while it is being added already reaches RecibirMensaje.
    Ventana.SetDatos(FDatos);
    Ventana.ColocarInformacionAnimador(Nombre, Descripcion);
    Ventana.SetOnMensaje([this](TMensaje& m) { RecibirMensaje(m); });
    FAnfitrion.Agregar(Ventana);
    // The other windows keep the data they were given: handing them the same again would
    // prepare every model once more for each window added.
}

IVentanaResultado* TManejadorResultados::CrearVentana(int32_t Tipo, const std::string& Nombre,
                                                      const std::string& Descripcion,
                                                      bool Pasar, const char* Accion)
{
    // Pasar skips the project's restriction altogether; Accion only names the refused action in
    // the error text.
    if (!Pasar && FDatos && !FDatos->PermitirCrearAnimadores()) {
        MostrarError(1044, Accion);
        return nullptr;
    }
    const auto c = FCreadores.find(Tipo);
    if (c == FCreadores.end() || !c->second.Crear)
        return nullptr;
    std::unique_ptr<IVentanaResultado> nueva = c->second.Crear();
    if (!nueva)
        return nullptr;
    // Done before the new window joins FVentanas, so it cannot be picked as its own source, and
    // before it receives its data, so that its model is prepared under these conditions.
    TomarCondicionesEnUso(*nueva);
    std::string nombre;
    switch (Tipo) {
    case tvGraficadorEscenarios:
        nombre = NombreDisponibleEscenarios(Nombre);
        break;
    case tvGraficadorParametros:
        nombre = NombreDisponibleParametros(Nombre);
        break;
    default:
        nombre = NombreDisponible(Nombre);
        break;
    }
    // The raw pointer is taken before ownership moves into the list; it stays valid while the
    // window is listed.
    IVentanaResultado* v = nueva.get();
    FVentanas.push_back(std::move(nueva));
    {
        // The inner scope keeps the guard alive through adding, the design state and activation,
        // and ends it before the messages go out.
        TRecienPreparada preparada(*v);
        AgregarFormAnimador(*v, nombre, Descripcion);
        Cambio();
        v->SetEnDiseno(Tipo == tvAnimadorDisenable);
        ActivarFormAnimador(v);
    }
    ActualizarLista();
    // Message 5 marks the set as changed; message 2 then names the new window as generator, which
    // makes its tool bar the one shown.
    Enviar(5, 2, 0, this);
    Enviar(2, 1, 0, v);
    return v;
}

void TManejadorResultados::TomarCondicionesEnUso(IVentanaResultado& Nueva) const
{
    if (!Nueva.Condiciones())
        return;
    // The window in front is preferred. If there is none, or it has no conditions, the list is
    // searched from the back: with A, B and C listed and C without conditions, B is used if it can
    // run. When nothing is found the new window keeps its own defaults.
    IVentanaResultado* fuente = FormAnimadorActivo();
    if (!fuente || !fuente->Condiciones()) {
        fuente = nullptr;
        for (auto v = FVentanas.rbegin(); v != FVentanas.rend() && !fuente; ++v)
            if ((*v)->Activa() && (*v)->Condiciones())
                fuente = v->get();
    }
    if (fuente)
        CopiarCondiciones(*fuente, Nueva);
}

void TManejadorResultados::CopiarCondiciones(IVentanaResultado& Fuente, IVentanaResultado& Destino)
{
    // The pair starts as a copy of Destino's, so whatever lies outside the simulation conditions
    // survives the change. Both windows must have conditions; the callers check this first.
    TCondicionesAnimador par;
    par.Asignar(*Destino.Condiciones());
    // The span, step, method and recording are the model's; the scenario stays the window's.
    TEscenario* escenario = par.CondicionesSimulacion().Escenario();
    par.CondicionesSimulacion().Asignar(Fuente.Condiciones()->CondicionesSimulacion());
    par.CondicionesSimulacion().SetEscenario(escenario);
    Destino.SetCondiciones(par);
}

IVentanaResultado* TManejadorResultados::CrearFormAnimadorParaDisenar(
    const std::string& Nombre, const std::string& Descripcion, bool Pasar_sobre_toda_restriccion)
{
    return CrearVentana(tvAnimadorDisenable, Nombre, Descripcion, Pasar_sobre_toda_restriccion,
                        "Crear Animador");
}

IVentanaResultado* TManejadorResultados::CrearFormGraficador(const std::string& Nombre,
                                                             const std::string& Descripcion,
                                                             bool Pasar_sobre_toda_restriccion)
{
    return CrearVentana(tvGraficador, Nombre, Descripcion, Pasar_sobre_toda_restriccion,
                        "Crear Graficador");
}

IVentanaResultado* TManejadorResultados::CrearFormGraficadorEscenarios(
    const std::string& Nombre, const std::string& Descripcion, bool Pasar_sobre_toda_restriccion)
{
    return CrearVentana(tvGraficadorEscenarios, Nombre, Descripcion,
                        Pasar_sobre_toda_restriccion, "Crear Graficador");
}

IVentanaResultado* TManejadorResultados::CrearFormGraficadorParametros(
    const std::string& Nombre, const std::string& Descripcion, bool Pasar_sobre_toda_restriccion)
{
    return CrearVentana(tvGraficadorParametros, Nombre, Descripcion,
                        Pasar_sobre_toda_restriccion, "Crear Graficador");
}

void TManejadorResultados::ActivarFormAnimador(IVentanaResultado* Ventana)
{
    // The pointer is recorded even for null or for a window that is not visible; only a visible
    // one is passed to the host.
    FFormAnimadorActivo = Ventana;
    if (Ventana && Ventana->Visible())
        FAnfitrion.Activar(*Ventana);
}

IVentanaResultado* TManejadorResultados::ActivarFormAnimador(const std::string& Nombre)
{
    IVentanaResultado* v = BuscarFormAnimador(Nombre);
    // With an unknown name v is null, so this call clears the remembered active window before the
    // message is sent.
    ActivarFormAnimador(v);
    if (!v)
        Enviar(10, 1016, 0, this, kNoExiste + Nombre);
    return v;
}

void TManejadorResultados::EliminarFormAnimador(IVentanaResultado* Ventana)
{
    // The search compares addresses only, so a null pointer or one that is no longer listed is
    // ignored without being dereferenced.
    const auto i = std::find_if(FVentanas.begin(), FVentanas.end(),
                                [Ventana](const auto& v) { return v.get() == Ventana; });
    if (i == FVentanas.end())
        return;
    // Ownership moves to a local first: the window is gone from the list at once, yet still alive
    // for the host to take out of the area.
    std::unique_ptr<IVentanaResultado> quitada = std::move(*i);
    FVentanas.erase(i);
    if (FFormAnimadorActivo == Ventana)
        FFormAnimadorActivo = nullptr;
    if (quitada->Visible())
        FAnfitrion.Quitar(*quitada);
    // Freed before the notifications, so the listener and the list dialog see the set without it.
    quitada.reset();
    Cambio();
    Enviar(5, 2, 0, this);
    ActualizarLista();
}

void TManejadorResultados::EliminarFormAnimador(const std::string& Nombre)
{
    if (IVentanaResultado* v = BuscarFormAnimador(Nombre))
        EliminarFormAnimador(v);
}

void TManejadorResultados::MostrarFormAnimEnEstadoDiseno(const std::string& Nombre)
{
    IVentanaResultado* v = BuscarFormAnimador(Nombre);
    if (!v) {
        Enviar(10, 1016, 0, this, kNoExiste + Nombre);
        return;
    }
    // Only a window that can be designed and can run enters the design state; for the others the
    // call has no effect.
    if (!v->Disenable() || !v->Activa())
        return;
    ActivarFormAnimador(v);
    v->SetEnDiseno(true);
    // This goes straight to the listener and not through RecibirMensaje, so switching the view
    // does not clear the saved flag.
    TMensaje m = CrearMensaje(5, 2, 0, this);
    if (FOnMensaje)
        FOnMensaje(m);
}

void TManejadorResultados::MostrarFormAnimEnEstadoEjecucion(const std::string& Nombre)
{
    IVentanaResultado* v = BuscarFormAnimador(Nombre);
    if (!v) {
        Enviar(10, 1016, 0, this, kNoExiste + Nombre);
        return;
    }
    // The design state ends before activation, so the window comes to the front already in its run
    // state. Unlike the switch to design, this applies to a window of any kind.
    v->SetEnDiseno(false);
    ActivarFormAnimador(v);
    TMensaje m = CrearMensaje(5, 2, 0, this);
    if (FOnMensaje)
        FOnMensaje(m);
}

// ---------------------------------------------------------------------------------------------
// What the "Animadores" window reports

void TManejadorResultados::CrearFormDesdeLista(const std::string& Nombre,
                                               const std::string& Descripcion)
{
    CrearFormAnimadorParaDisenar(Nombre, Descripcion, false);
    // CrearVentana refreshes the rows only when it succeeds; this call also brings the dialog up
    // to date after a refusal.
    ActualizarLista();
}

void TManejadorResultados::PuedeAnexarItem(const TItem& Item, bool& NombreValido,
                                           std::string& NomSugerido) const
{
    NombreValido = BuscarFormAnimador(Item.Nombre) == nullptr;
    // A suggestion is given whether or not the name was valid: the first free "Nuevo_" number.
    NomSugerido = NombreDisponible("");
}

void TManejadorResultados::CambioDatosForm(const std::string& Nombre,
                                           const std::string& NuevoNombre,
                                           const std::string& Descripcion)
{
    IVentanaResultado* v = BuscarFormAnimador(Nombre);
    // Precondition: Nombre must belong to a visible listed window, because v is dereferenced
    // below.
    Asegurar(v != nullptr, "No existe animador especificado");
    // Changing "motor" to "Motor" finds the same window, so otra equals v and the rename goes
    // through.
    const IVentanaResultado* otra = BuscarFormAnimador(NuevoNombre);
    // Another window of that name (in any case); the window itself may change its case.
    if (otra != nullptr && otra != v) {
        MostrarError(1016, "Ya existe");
    } else {
        v->ColocarInformacionAnimador(NuevoNombre, Descripcion);
        Cambio();
        Enviar(5, 2, 0, this);
    }
    // Also refreshed after a refused name, so the dialog shows the stored name again.
    ActualizarLista();
}

TVecItem TManejadorResultados::LlenarVecItem() const
{
    TVecItem filas;
    for (const auto& v : FVentanas)
        if (v->Visible())
            filas.push_back(TItem{v->Nombre(), FechaCortaTexto(v->FechaCreacion()),
                                  v->Descripcion(), v->Disenable()});
    return filas;
}

void TManejadorResultados::ActualizarLista()
{
    if (FDialogos)
        FDialogos->ActualizarListaAnimadores(LlenarVecItem());
}

// ---------------------------------------------------------------------------------------------
// The stored entry

bool TManejadorResultados::GuardarEnEspacio(TDatosEnMemoria& S)
{
    if (FEntradaIlegible) {
        // Never read, never changed: it goes back as it came.
        S.EscribirPuntero(FEntradaIlegible->data(), static_cast<int64_t>(FEntradaIlegible->size()));
        if (FGuardadoAlEscribir)
            Enviar(5, 1, 0, this);
        return true;
    }
    TEmpaquetadorDeListas empaquetador;
    TDatosEnMemoria cabecera;
    empaquetador.SetDatosProyecto(this);
    empaquetador.SetEspacioCabecera(&cabecera);
    TListaFormAnimador lista;
    // Windows that are not visible are packed too, so records kept as bytes are written back in
    // their place in the order.
    for (const auto& v : FVentanas)
        lista.Add(v.get());
    if (!empaquetador.AgregarLista(lista) || !empaquetador.GuardarArchivo(S))
        return false;
    if (FGuardadoAlEscribir)
        Enviar(5, 1, 0, this);
    return true;
}

std::unique_ptr<IVentanaResultado> TManejadorResultados::LeerVentana(int32_t Tipo,
                                                                     std::vector<uint8_t> Registro,
                                                                     bool& MostroError)
{
    // A record becomes a real window only if its kind has a creator, PuedeLeer (when given)
    // accepts it, the creator returns a window and Cargar uses up the record exactly. Failing any
    // of these, it is kept as bytes, so the result is never null.
    const auto c = FCreadores.find(Tipo);
    if (c != FCreadores.end() && c->second.Crear &&
        (!c->second.PuedeLeer || c->second.PuedeLeer(Registro))) {
        const TCreadorVentana& crear =
            c->second.CrearParaLeer ? c->second.CrearParaLeer : c->second.Crear;
        if (std::unique_ptr<IVentanaResultado> v = crear()) {
            TDatosEnMemoria s;
            s.EscribirPuntero(Registro.data(), static_cast<int64_t>(Registro.size()));
            // Writing left the position at the end, so it is moved back for Cargar to read from
            // the start.
            s.SetPosition(0);
            // A record read only in part would be written back short: it is kept instead.
            if (v->Cargar(s) && s.Position() == s.Size()) {
                // The data come after the record, so that the model is prepared once, with the
                // scenario the record names.
                v->SetDatos(FDatos);
                return v;
            }
            // The flag is shared by all the records of one load: three unreadable records give one
            // message.
            if (!MostroError) {
                MostroError = true;
                MostrarError(1053, "");
            }
        }
    }
    // Registro was only read up to this point, so its bytes can be moved, unchanged, into the kept
    // window.
    auto guardada = std::make_unique<TVentanaGuardada>(Tipo, std::move(Registro));
    guardada->SetDatos(FDatos);
    return guardada;
}

bool TManejadorResultados::LeerVentanas(TDatosEnMemoria& Indice, TDatosEnMemoria& Datos,
                                        std::vector<std::unique_ptr<IVentanaResultado>>& Ventanas)
{
    // The index holds a 32-bit count followed by one entry per window: offset, kind and length,
    // where the offset and length select bytes in Datos.
    Indice.SetPosition(0);
    if (Indice.BytesRestantes() < 4)
        return false;
    const int32_t cuenta = Indice.LeerEntero();
    // The count is checked against the bytes really left before the loop relies on it: with 40
    // bytes remaining at most 40 / 12 = 3 entries fit, so a count of 4 is rejected.
    if (cuenta < 0 || cuenta > TLista::kMaximoElementos ||
        cuenta > Indice.BytesRestantes() / kBytesEntradaIndice)
        return false;
    bool mostroError = false;
    for (int32_t i = 0; i < cuenta; ++i) {
        // Offset and length are widened to 64 bits so that their sum in the range check cannot
        // overflow: two values of 2147483647 add up to 4294967294, which 32 signed bits cannot
        // hold.
        const int64_t desplazamiento = Indice.LeerEntero();
        const int32_t tipo = Indice.LeerEntero();
        const int64_t largo = Indice.LeerEntero();
        if (desplazamiento < 0 || largo < 0 || desplazamiento + largo > Datos.Size())
            return false;
        const auto inicio = Datos.Datos().begin() + desplazamiento;
        Ventanas.push_back(
            LeerVentana(tipo, std::vector<uint8_t>(inicio, inicio + largo), mostroError));
    }
    // Set only once the whole index has been read. If the index itself is bad, the caller keeps
    // the complete entry instead.
    FRegistrosIlegibles = mostroError;
    return true;
}

bool TManejadorResultados::CargarDesdeEspacio(TDatosEnMemoria& S)
{
    const int64_t inicio = S.Position();
    FRegistrosIlegibles = false;
    std::vector<uint8_t> entrada;
    // The bytes are copied before the packer moves through S, because an unreadable entry must be
    // written back from its very start.
    if (S.BytesRestantes() > 0)
        entrada.assign(S.Datos().begin() + inicio, S.Datos().end());

    TEmpaquetadorDeListas empaquetador;
    TDatosEnMemoria cabecera;
    empaquetador.SetDatosProyecto(this);
    empaquetador.SetEspacioCabecera(&cabecera);
    // The windows are collected here and not in FVentanas, so the current set stays untouched
    // until reading has ended.
    std::vector<std::unique_ptr<IVentanaResultado>> leidas;
    bool leido = false;
    try {
        leido = empaquetador.CargarArchivo(S);
        // Returns ahead of VaciarLista, so a stream without lists leaves the present windows open.
        if (leido && empaquetador.NumeroFuentes() == 0)
            return false;
        leido = leido && LeerVentanas(empaquetador.Indices(0), empaquetador.Datos(0), leidas);
    } catch (const std::exception&) {
        // An exception while unpacking or reading counts as an unreadable entry, the same as a
        // plain false.
        leido = false;
    }
    // From here on the old set goes, whether or not the new one could be read.
    VaciarLista();
    if (!leido) {
        // While this is set, GuardarEnEspacio writes these bytes and does not pack the list.
        FEntradaIlegible = std::move(entrada);
        MostrarError(1053, "");
        return false;
    }
    FEntradaIlegible.reset();
    FVentanas = std::move(leidas);
    // A window whose record keeps no conditions runs as the nearest one before it that does
    // (else the first after it), not with its kind's defaults; under its scenario too, as the
    // record names none.
    for (size_t i = 0; i < FVentanas.size(); ++i) {
        IVentanaResultado& v = *FVentanas[i];
        if (!v.Visible() || v.GuardaCondiciones() || !v.Condiciones())
            continue;
        IVentanaResultado* fuente = nullptr;
        auto guarda = [](const std::unique_ptr<IVentanaResultado>& w) {
            return w->Visible() && w->GuardaCondiciones() && w->Condiciones();
        };
        // The test compares j before lowering it, so for i = 2 the body sees 1 and then 0, and for
        // i = 0 it is not entered. Counting down this way suits an unsigned index.
        for (size_t j = i; j-- > 0 && !fuente;)
            if (guarda(FVentanas[j]))
                fuente = FVentanas[j].get();
        // Runs only when nothing before the window was found, because fuente is part of the loop
        // condition.
        for (size_t j = i + 1; j < FVentanas.size() && !fuente; ++j)
            if (guarda(FVentanas[j]))
                fuente = FVentanas[j].get();
        if (fuente) {
            CopiarCondiciones(*fuente, v);
            // CopiarCondiciones leaves the scenario of its target alone, so the source's scenario
            // has to be set separately.
            v.SetEscenario(fuente->Escenario());
        }
    }
    for (const auto& v : FVentanas) {
        if (!v->Visible())
            continue;
        // LeerVentana has already given the window its data, so showing it must not prepare the
        // model a second time.
        TRecienPreparada preparada(*v);
        // Connected only now, after reading and after the conditions were filled in, so messages
        // from those steps do not reach the project through this handler.
        v->SetOnMensaje([this](TMensaje& m) { RecibirMensaje(m); });
        // In its run state before it is shown: a designer's tools never flash up.
        v->SetEnDiseno(false);
        FAnfitrion.Agregar(*v);
        // The windows are activated in list order, so the last visible one ends up in front.
        ActivarFormAnimador(v.get());
    }
    // Sent last, so that a freshly loaded set counts as saved even if showing the windows sent a
    // change message.
    Enviar(5, 1, 0, this);
    return true;
}
