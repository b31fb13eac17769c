/*
 * Runs a pool of engines side by side and feeds their points to one sensitivity view. A start
 * takes the active view, lets the subclass give the engines their scenarios or parameter settings,
 * prepares them together and refuses the whole start if one run cannot go. During the runs each
 * engine step queues a point under FCerrojo, and the main thread drains the queue into the view;
 * stopping drains it once more before the view is released. Engine i is run i and takes series i,
 * so the pool's order matters. The scenario variant also saves and restores its engines and chosen
 * scenario.
 */
#include "Sensibilidad/UAnimadorSensibilidad.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UWin1252.h"
#include "Motor/UCondiciones.h"
#include "Motor/UElementosEvaluacionBase.h"
#include "Sensibilidad/Escenarios/UMotorEscenarios.h"
#include "Sensibilidad/Parametros/UMotorParametros.h"

#include "Traductor/UControlIdiomasTRV.h"

#include <exception>

// ---------------------------------------------------------------------------------------------
// The pool

TAnimadorSensibilidad::TAnimadorSensibilidad(TClaseSensibilidad Clase,
                                             std::unique_ptr<TGraficadorBase> Graficador,
                                             std::vector<std::unique_ptr<TMotorSensibilidad>> Motores)
    : TAnimador(SinMotor{}), FClase(Clase), FGraficador(std::move(Graficador)),
      FMotores(std::move(Motores))
{
    // Without a graphics book from the caller a new one is made and set up for this class of
    // analysis.
    if (!FGraficador) {
        FGraficador = std::make_unique<TGraficadorBase>();
        HacerLibroSensibilidad(*FGraficador, Clase);
    }
    for (size_t i = 0; i < FMotores.size(); ++i) {
        TMotorSensibilidad& m = *FMotores[i];
        // The ID equals the index in the pool; PasoMotor tags each point with it, and a parameter
        // engine derives its shift from it.
        m.SetID(static_cast<int32_t>(i));
        m.SetOnCambioEstado([this](TMotor& s) { CambioEstadoMotor(s); });
        m.SetOnPasoSimulacion([this](TMotor& s) { PasoMotor(s); });
        m.SetOnPreparar([this](TMotor& s, bool& error) { PrepararMotor(s, error); });
    }
    // The pair shows engine 0's conditions; setting them reaches every engine.
    Condiciones().SetCondicionesSimulacion(&FMotores.front()->CondicionesIniciales());
    // Only engine 0 reports changed conditions, since its conditions are the ones shown.
    FMotores.front()->SetOnCambioCondiciones([this](TMotor&) { AvisarSpanTiempo(); });
    FGraficador->SetPermitirEdicionDirecta(true);
    FGraficador->SetOnMensaje([this](TMensaje& M) { EnviarMensaje(M); });
    FGraficador->SetUtilizarBarra(true);
    FGraficador->SetVerBarra(true);
    // A view added later (its "Nueva Vista") lists the project's scenarios as the first does.
    FGraficador->SetAlCrearVista([this](TVistaGraficadorBase& Vista) {
        if (auto* v = dynamic_cast<TVistaSensibilidad*>(&Vista))
            v->SetDatos(Datos());
    });
    AgregarControl(FGraficador.get());
}

TAnimadorSensibilidad::~TAnimadorSensibilidad()
{
    // The runs stop and join while the views they feed live.
    for (auto& m : FMotores)
        m->Detener();
    FVistaEnCorrida = nullptr;
    // The pair points into engine 0's conditions, so it lets go of them before the engines are
    // destroyed.
    Condiciones().SetCondicionesSimulacion(nullptr);
    FMotores.clear();
    QuitarControl(FGraficador.get());
}

std::vector<TMotorSensibilidad*> TAnimadorSensibilidad::DeCorrida() const
{
    std::vector<TMotorSensibilidad*> motores;
    // The pool can be larger than the start: with 3 runs only engines 0 to 2 are returned, and the
    // idle rest is left out of state and run control.
    for (int i = 0; i < FCorridas && i < NumMotores(); ++i)
        motores.push_back(FMotores[static_cast<size_t>(i)].get());
    return motores;
}

void TAnimadorSensibilidad::NoSePuedeIniciar(const std::string& Motivo)
{
    MostrarError(1015, Motivo.empty() ? std::string(kTextoNoIniciar)
                                      : std::string(kTextoNoIniciar) + "\r\n" + Motivo);
}

std::string TAnimadorSensibilidad::NombreCorrida(const TVistaSensibilidad& Vista, int Corrida)
{
    // Corrida counts from 0 and the text from 1: run 0 with the title "P = 2" reads "Corrida 1 (P
    // = 2)". A missing or empty title leaves the number alone.
    std::string nombre = "Corrida " + std::to_string(Corrida + 1);
    const TListaPropiedadesSerie& series = Vista.PropiedadesSeries();
    if (Corrida >= 0 && Corrida < series.Count() && !series.Get(Corrida)->Titulo().empty())
        nombre += " (" + series.Get(Corrida)->Titulo() + ")";
    return nombre;
}

void TAnimadorSensibilidad::SetDatos(TDatosProyecto* Value)
{
    // Null does not detach the project; the current one stays.
    if (Value == nullptr)
        return;
    TAnimador::SetDatos(Value);
    std::vector<TMotorSensibilidad*> todos;
    for (auto& m : FMotores)
        todos.push_back(m.get());
    try {
        EntregarDatosJuntos(todos, Value);
    } catch (const std::exception&) {
        // A model that cannot be ordered: every engine says so when asked to start.
    }
    // Engine 0's list stands for the whole pool, as every engine was given the same project.
    FGraficador->SetListaVariables(FMotores.front()->ListaElementos());
    for (int i = 0; i < FGraficador->NumVistas(); ++i)
        if (auto* v = dynamic_cast<TVistaSensibilidad*>(FGraficador->Vista(i)))
            v->SetDatos(Value);
}

uint8_t TAnimadorSensibilidad::EstadoSimulacion() const
{
    // One running engine decides the answer; otherwise one paused engine is enough. Paused plus
    // ended gives 2, paused plus running gives 1, and 3 means that no run is under way.
    bool pausado = false;
    for (const TMotorSensibilidad* m : DeCorrida()) {
        if (m->EstadoSimulacion() == esReproduccion)
            return 1;
        pausado = pausado || m->EstadoSimulacion() == esPausa;
    }
    return pausado ? 2 : 3;
}

TEscenario* TAnimadorSensibilidad::Escenario() const
{
    return FMotores.front()->CondicionesIniciales().Escenario();
}

void TAnimadorSensibilidad::SetCondiciones(const TCondicionesAnimador& Value)
{
    Condiciones().CondicionesAnimacion().Asignar(Value.CondicionesAnimacion());
    CambiarCondicionDeMotores(Value.CondicionesSimulacion());
}

void TAnimadorSensibilidad::CambiarCondicionDeMotores(const TCondiciones& Fuente)
{
    for (auto& m : FMotores) {
        // Each run keeps its own scenario.
        TEscenario* escenario = m->CondicionesIniciales().Escenario();
        m->CondicionesIniciales().Asignar(Fuente);
        // In a scenario analysis the engine's own scenario is put back after the assignment. An
        // engine that had none, and every engine of a parameter analysis, keeps what Asignar left.
        if (FClase == TClaseSensibilidad::Escenarios && escenario)
            m->CondicionesIniciales().SetEscenario(escenario);
    }
}

bool TAnimadorSensibilidad::PuedeIniciarAnim()
{
    // This asks the whole pool, including engines the next start may not use, because the number
    // of runs is only known once the view is read.
    for (auto& m : FMotores)
        if (!m->PuedeIniciar())
            return false;
    return true;
}

bool TAnimadorSensibilidad::CorridaEnCurso() const
{
    return EstadoSimulacion() != 3;
}

// ---------------------------------------------------------------------------------------------
// Run control

int TAnimadorSensibilidad::EmpezarCorridas()
{
    // A start whose end is still queued ends first, its points shown, before this one takes
    // the views.
    FinDeCorrida();
    auto* vista = dynamic_cast<TVistaSensibilidad*>(FGraficador->VistaActiva());
    if (vista == nullptr) {
        NoSePuedeIniciar();
        return 0;
    }
    vista->SetDatos(Datos());
    // The subclass sets scenarios or parameter settings here, so this must come before
    // RevisarCorridas, which prepares the engines with them. A result of 0 or less ends the start.
    const int n = PrepararCorridas(*vista);
    if (n <= 0 || !RevisarCorridas(*vista, n))
        return 0;
    // Set before the controls start: DeCorrida depends on the count, and IniciarControles and
    // Drenar do nothing with the view while it is null.
    FCorridas = n;
    FVistaEnCorrida = vista;
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        // Points left from an earlier start must not reach the view of this one.
        FPuntos.clear();
    }
    // The views start here, once, before any run: a run whose own start fails leaves the
    // others feeding views that are ready.
    for (int i = 0; i < n; ++i)
        FMotores[static_cast<size_t>(i)]->SetPreparado(true);
    ArrancarControles();
    return n;
}

bool TAnimadorSensibilidad::RevisarCorridas(const TVistaSensibilidad& Vista, int Corridas)
{
    std::vector<TMotorSensibilidad*> motores;
    for (int i = 0; i < Corridas; ++i) {
        TMotorSensibilidad* m = FMotores[static_cast<size_t>(i)].get();
        // An engine whose last preparation failed let the project go: given it again, it
        // prepares with this run's settings.
        if (Datos() != nullptr && m->DatosProyecto() != Datos()) {
            try {
                m->SetDatosProyecto(Datos());
            } catch (const std::exception&) {
                // told below: it cannot start
            }
        }
        motores.push_back(m);
    }
    try {
        // Kept in a member because IniciarAnimacion passes it on to IniciarJuntos once the
        // controls are ready.
        FPreparacion = PrepararJuntos(motores);
    } catch (const std::exception& e) {
        MostrarExcepcion(&e);
        return false;
    }
    // Reasons are gathered over all the runs, so that one message names every run that cannot
    // start and not just the first.
    std::string motivos;
    for (int i = 0; i < Corridas; ++i) {
        TMotorSensibilidad& m = *motores[static_cast<size_t>(i)];
        std::string motivo;
        // The project is tested first: an engine whose SetDatosProyecto threw above may still be
        // without one.
        if (m.DatosProyecto() == nullptr || !m.PuedeIniciar()) {
            motivo = TextoElementoFallido(m, Datos());
            if (motivo.empty())
                motivo = Utf8AWin1252("el modelo no se puede preparar con sus valores");
        } else {
            TManejadorEvaluacion& manejador = m.ManejadorEvaluacion();
            // The manager must hold this run's step before DTAdecuado judges it.
            manejador.SetVDT(m.CondicionesIniciales().Paso());
            if (!manejador.DTAdecuado())
                motivo = TextoMensaje(1017);
        }
        // Each reason goes on its own line after the run's name, such as "Corrida 2 (P = 2.5): "
        // and the cause.
        if (!motivo.empty())
            motivos += "\r\n" + NombreCorrida(Vista, i) + ": " + motivo;
    }
    if (motivos.empty())
        return true;
    MostrarError(1015, std::string(kTextoNoIniciar) + motivos);
    return false;
}

void TAnimadorSensibilidad::IniciarAnimacion()
{
    if (CorridaEnCurso()) {
        for (TMotorSensibilidad* m : DeCorrida())
            m->Reanudar(); // only the paused ones; one that ended stays ended
    } else if (EmpezarCorridas() > 0) {
        Arrancar([this] { IniciarJuntos(DeCorrida(), FPreparacion); });
    }
    // Sent whether the runs were resumed, started or refused.
    TMensaje cambio = CrearMensaje(5, 2, 0, this);
    EnviarMensaje(cambio);
}

void TAnimadorSensibilidad::PasoAnimacion()
{
    if (CorridaEnCurso()) {
        // Paso also sets a stopped engine going, which is how the branch below starts the runs, so
        // one that has ended must be skipped or it would begin again.
        for (TMotorSensibilidad* m : DeCorrida())
            if (m->EstadoSimulacion() != esParado)
                m->Paso();
    } else if (EmpezarCorridas() > 0) {
        Arrancar([this] {
            for (TMotorSensibilidad* m : DeCorrida())
                m->Paso();
        });
    }
    TMensaje cambio = CrearMensaje(5, 2, 0, this);
    EnviarMensaje(cambio);
}

void TAnimadorSensibilidad::Arrancar(const std::function<void()>& Poner)
{
    // While the runs are being set going, their state messages wait for the whole start.
    FArrancando = true;
    try {
        Poner();
    } catch (...) {
        // The flag has to fall on this path too; left set, AtenderCambioEstado would ignore every
        // later change of state.
        FArrancando = false;
        throw;
    }
    FArrancando = false;
    EstadoTrasArrancar();
}

void TAnimadorSensibilidad::EstadoTrasArrancar()
{
    // One message for the whole start replaces those held back while FArrancando was set.
    TMensaje estado = CrearMensaje(4, 0, 0, this);
    EnviarMensaje(estado);
    // Runs that could not start, or ended within their first step, leave nothing running.
    if (!CorridaEnCurso())
        FinDeCorrida();
}

void TAnimadorSensibilidad::PausaAnimacion()
{
    // Pausar and Reanudar change only the runs still in the state read: a run that ends or
    // pauses by itself meanwhile keeps its own.
    if (EstadoSimulacion() == 1)
        PausarAnimacion();
    else
        ReanudarAnimacion();
}

void TAnimadorSensibilidad::PausarAnimacion()
{
    for (TMotorSensibilidad* m : DeCorrida())
        m->Pausar();
}

void TAnimadorSensibilidad::ReanudarAnimacion()
{
    for (TMotorSensibilidad* m : DeCorrida())
        m->Reanudar();
    TMensaje cambio = CrearMensaje(5, 2, 0, this);
    EnviarMensaje(cambio);
}

void TAnimadorSensibilidad::PararAnimacion()
{
    for (TMotorSensibilidad* m : DeCorrida())
        m->Detener();
    // The run is closed only after every engine has been told to stop.
    FinDeCorrida();
}

void TAnimadorSensibilidad::CambiarValorDe(const std::string& Variable, double NuevoValor,
                                           int Posicion)
{
    if (Posicion < 0)
        return;
    // The value goes to the whole pool, idle engines included, so the runs do not differ in it.
    for (auto& m : FMotores) {
        TCustomListaElementosEvaluacion* lista = m->ListaElementos();
        if (lista == nullptr)
            continue;
        // Looked up by name in each engine, since each has its own element list and an index from
        // one need not fit another.
        const int i = lista->IndiceDe(Variable);
        // Posicion counts from 0 here: dimension 3 accepts 0 to 2. An engine without the variable
        // or the component is passed over and the others still get the value.
        if (i < 0 || Posicion >= lista->Get(i)->Dimension())
            continue;
        // The wait comes before the write, and its result is ignored: the value is written either
        // way.
        if (m->EstadoSimulacion() == esPausa)
            (void)m->EsperarEstacionado();
        m->EscribirValor(i, Posicion, NuevoValor);
    }
}

// ---------------------------------------------------------------------------------------------
// The views

bool TAnimadorSensibilidad::IniciarControles()
{
    FGraficador->SetVerBarra(false);
    FGraficador->SetEnCorrida(true);
    if (FVistaEnCorrida == nullptr)
        return true;
    // The view starts first, because the reading plan taken below is asked of the started view.
    FVistaEnCorrida->Iniciar();
    // Run threads copy FLectura in PasoMotor, so it is replaced only under the lock.
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    FLectura = FVistaEnCorrida->Lectura();
    return true;
}

void TAnimadorSensibilidad::DetenerControles()
{
    // The last points are drained while the view is still set; Drenar discards what it takes once
    // FVistaEnCorrida is null.
    Drenar();
    if (FVistaEnCorrida)
        FVistaEnCorrida->Detener();
    FVistaEnCorrida = nullptr;
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        // From here a late step finds no reading plan and returns without queueing a point.
        FLectura.reset();
    }
    FGraficador->SetEnCorrida(false);
    FGraficador->SetVerBarra(true);
}

void TAnimadorSensibilidad::Drenar()
{
    std::vector<TPuntoCorrida> puntos;
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        // Swapping keeps the lock short: the view draws from the local vector while the runs go on
        // queueing.
        puntos.swap(FPuntos);
        // Cleared under the same lock as the swap, so a point added afterwards finds it false and
        // asks for a new drain. Cleared later, it could wipe out such a request and leave the
        // point waiting.
        FDrenajePendiente = false;
    }
    if (!puntos.empty() && FVistaEnCorrida)
        FVistaEnCorrida->AplicarPuntos(puntos);
}

void TAnimadorSensibilidad::PasoMotor(TMotor& Sender)
{
    const auto* motor = dynamic_cast<const TMotorSensibilidad*>(&Sender);
    const TCustomListaElementosEvaluacion* lista = Sender.ListaElementos();
    if (motor == nullptr || lista == nullptr)
        return;
    std::shared_ptr<const TLecturaCorridas> lectura;
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        // The shared pointer is copied, so the plan stays alive for this read even if
        // DetenerControles drops it meanwhile.
        lectura = FLectura;
    }
    if (!lectura)
        return;
    // Read now, while the engine waits: the values are the point's.
    const TPuntoCorrida punto = LeerPuntoCorrida(*lectura, *lista, motor->ID());
    // Engine 0's time is published for all the runs; the others would make the clock jump between
    // their own times.
    if (motor->ID() == 0)
        PublicarTiempo(punto.Tiempo);
    bool programar = false;
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        FPuntos.push_back(punto);
        // Only the point that finds no drain pending asks for one: three points queued before the
        // main thread gets there cost one call, which shows all three.
        programar = !FDrenajePendiente;
        FDrenajePendiente = true;
    }
    if (InvocadorPrincipal().EsHiloPrincipal()) {
        // A single step: shown at once, no pacing.
        Drenar();
        return;
    }
    if (programar) {
        // The queued call may outlive the animator, so it holds a weak reference and does nothing
        // when the animator is gone.
        std::weak_ptr<TAnimador*> vivo = Vivo();
        InvocadorPrincipal().Invocar([vivo] {
            if (const std::shared_ptr<TAnimador*> a = vivo.lock())
                static_cast<TAnimadorSensibilidad*>(*a)->Drenar();
        });
    }
    // Reached with FCerrojo released, so a run held here does not keep the others from queueing
    // their points.
    PausaTrasPunto();
}

void TAnimadorSensibilidad::PrepararMotor(TMotor&, bool& HuboError)
{
    // The views were started with the runs.
    HuboError = false;
}

void TAnimadorSensibilidad::AtenderCambioEstado()
{
    // Main thread only, as the flag: a start waits for the runs' old threads serving the
    // queue, and a run of this start that already ended is told there.
    if (FArrancando)
        return;
    TAnimador::AtenderCambioEstado();
}

bool TAnimadorSensibilidad::CargarControles(TDatosEnMemoria& S)
{
    return FGraficador->Cargar(S);
}

bool TAnimadorSensibilidad::GuardarControles(TDatosEnMemoria& S)
{
    return FGraficador->Guardar(S);
}

// ---------------------------------------------------------------------------------------------
// Scenarios

namespace {

// All the engines have the concrete type TMotorDe behind base pointers; the static_casts in the
// subclasses' PrepararCorridas depend on that.
template <class TMotorDe> std::vector<std::unique_ptr<TMotorSensibilidad>> Pool(int Cuantos)
{
    std::vector<std::unique_ptr<TMotorSensibilidad>> motores;
    for (int i = 0; i < Cuantos; ++i)
        motores.push_back(std::make_unique<TMotorDe>());
    return motores;
}

} // namespace

TAnimadorEscenarios::TAnimadorEscenarios(std::unique_ptr<TGraficadorBase> Graficador)
    : TAnimadorSensibilidad(TClaseSensibilidad::Escenarios, std::move(Graficador),
                            Pool<TMotorEscenarios>(kMotores))
{
}

void TAnimadorEscenarios::SetDatos(TDatosProyecto* Value)
{
    if (Value == nullptr)
        return;
    TAnimadorSensibilidad::SetDatos(Value);
    // After the base call, as it needs Datos() to return the new project.
    ElegirEscenarioGuardado();
}

void TAnimadorEscenarios::ElegirEscenarioGuardado()
{
    const TDatosProyecto* datos = Datos();
    // A scenario name read from a file may arrive before the project does. It is then kept until a
    // project with at least one scenario is set.
    if (!FEscenarioGuardado || !datos || !datos->ListaEscenarios() ||
        datos->ListaEscenarios()->Count() == 0)
        return;
    const TListaEscenarios& lista = *datos->ListaEscenarios();
    // The first scenario is the fallback when no name in the project matches the saved one.
    TEscenario* elegido = lista.Get(0);
    for (int i = 0; i < lista.Count(); ++i)
        if (lista.Get(i)->NombreEsc() == *FEscenarioGuardado) {
            elegido = lista.Get(i);
            break;
        }
    for (const auto& m : Motores())
        m->CondicionesIniciales().SetEscenario(elegido);
    // Used once: a later SetDatos must not bring the saved scenario back over the one chosen
    // since.
    FEscenarioGuardado.reset();
}

int TAnimadorEscenarios::PrepararCorridas(TVistaSensibilidad& Vista)
{
    const std::vector<TEscenario*>& escenarios = Vista.EscenariosSeleccionados();
    const int n = static_cast<int>(escenarios.size());
    // An empty choice and too many scenarios are both refused before an engine is touched.
    if (n == 0) {
        NoSePuedeIniciar(Utf8AWin1252(
            "No hay escenarios elegidos para las corridas: elíjalos con \"Trayectorias\"."));
        return -1;
    }
    if (n > kCorridasMaximas) {
        MostrarMensaje(kTextoMaximo, false);
        return -1;
    }
    // A scenario removed from the project since the dialog chose it runs nothing. Only its
    // curve's title names it: the scenario itself is gone.
    const TListaEscenarios* proyecto = Datos() ? Datos()->ListaEscenarios() : nullptr;
    for (int i = 0; i < n; ++i)
        if (proyecto == nullptr || proyecto->IndexOf(escenarios[static_cast<size_t>(i)]) < 0) {
            NoSePuedeIniciar(NombreCorrida(Vista, i) +
                             Utf8AWin1252(": su escenario ya no está en el proyecto; elija los "
                                          "escenarios de nuevo con \"Trayectorias\"."));
            return -1;
        }
    // Engines change only after all the scenarios have been checked, so a refusal leaves every
    // engine with the scenario it had.
    for (int i = 0; i < n; ++i) {
        auto& motor = static_cast<TMotorEscenarios&>(*Motores()[static_cast<size_t>(i)]);
        motor.CondicionesIniciales().SetEscenario(escenarios[static_cast<size_t>(i)]);
        motor.SetEscenarioEnSimulacion(escenarios[static_cast<size_t>(i)]);
    }
    return n;
}

// The order written here is the one Cargar reads: the base, every engine of the pool, the scenario
// name, the speed and the return flag. Changing the order or the size of the pool changes the
// layout, so both methods must change together.
bool TAnimadorEscenarios::Guardar(TDatosEnMemoria& S)
{
    try {
        if (!TAnimador::Guardar(S))
            return false;
        for (const auto& m : Motores())
            if (!m->Guardar(S))
                return false;
        TEscenario::TNombreEsc nombre{};
        // With no scenario the zeroed name is written at full length, so the fields after it keep
        // their place.
        if (const TEscenario* e = Escenario())
            nombre = e->NombreEsc();
        S.EscribirPuntero(nombre.data(), nombre.size());
        S.EscribirEntero(Condiciones().CondicionesAnimacion().Velocidad());
        S.EscribirBoolean(Condiciones().CondicionesAnimacion().VolverEstadoInicial());
        return true;
    } catch (...) {
        // An exception while writing is reported as false, like an ordinary failure.
        return false;
    }
}

bool TAnimadorEscenarios::Cargar(TDatosEnMemoria& S)
{
    try {
        if (!TAnimador::Cargar(S))
            return false;
        for (const auto& m : Motores())
            if (!m->Cargar(S))
                return false;
        TEscenario::TNombreEsc buscado{};
        // The fixed-size name, 4 bytes for the integer and 1 for the boolean must all be left; a
        // shorter tail is refused before any of it is read.
        if (S.BytesRestantes() < static_cast<int64_t>(buscado.size()) + 4 + 1)
            return false;
        S.LeerPuntero(buscado.data(), buscado.size());
        const int32_t velocidad = S.LeerEntero();
        const bool volver = S.LeerBoolean();
        // Stored only after all three values have been read, so a read that throws changes neither
        // the scenario nor the animation conditions. The call that follows applies the name at
        // once if the project is there, and otherwise SetDatos does it.
        FEscenarioGuardado = buscado;
        ElegirEscenarioGuardado();
        Condiciones().CondicionesAnimacion().SetVelocidad(velocidad);
        Condiciones().CondicionesAnimacion().SetVolverEstadoInicial(volver);
        return true;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters

TAnimadorParametros::TAnimadorParametros(std::unique_ptr<TGraficadorBase> Graficador)
    : TAnimadorSensibilidad(TClaseSensibilidad::Parametros, std::move(Graficador),
                            Pool<TMotorParametros>(kMotores))
{
}

void TAnimadorParametros::SetEscenario(TEscenario* Value)
{
    // Null is ignored, and the engines keep the scenario they have.
    if (Value == nullptr)
        return;
    for (const auto& m : Motores())
        m->CondicionesIniciales().SetEscenario(Value);
    // Prepared again at once, as a plain window is, so that what is asked of the model before
    // the next start (can it start, its variables) is asked of this scenario. Runs under way
    // keep theirs; the next start prepares for the new one.
    if (Datos() && EstadoSimulacion() == 3)
        SetDatos(Datos());
}

int TAnimadorParametros::PrepararCorridas(TVistaSensibilidad& Vista)
{
    // The settings come from the view, as its dialog accepted them; NumeroIteraciones already
    // includes the unshifted run and is the number of engines to use.
    const TDatosDeParametros& datos = Vista.DatosDeParametros();
    const int n = datos.NumeroIteraciones;
    // A record that names no parameter or asks for no runs cannot start.
    if (n <= 0 || datos.ParametrosAnalizados.empty()) {
        NoSePuedeIniciar(Utf8AWin1252("No hay un parámetro definido para las corridas: "
                                      "defínalo con \"Trayectorias\"."));
        return -1;
    }
    if (n > kCorridasMaximas) {
        MostrarMensaje(kTextoMaximo, false);
        return -1;
    }
    // Every engine gets the same record, and its ID makes the difference: with a variation of 0.5,
    // engines 0, 1 and 2 shift the parameter by 0, 0.5 and 1. They take it when RevisarCorridas
    // prepares them, so it has to be in place before this method returns.
    FDatosDeParametros = datos;
    for (const auto& m : Motores())
        static_cast<TMotorParametros&>(*m).DatosDeParametros() = datos;
    return n;
}
