#include "Motor/UMotorTarvesino.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UIndiceAbierto.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UUtilidades.h"
#include "Motor/UHiloEvento.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A recording interval is complete when its steps add up to the recording step within this.
constexpr double kToleranciaGrabacion = 0.0000000000001;

// The steps of a recording interval after the first, as AvanzarGrabacion sums them.
int32_t PasosPorIntervalo(double DT, double PG)
{
    double suma = 0.0;
    int32_t pasos = 0;
    do {
        suma += DT;
        ++pasos;
    } while (suma < PG - kToleranciaGrabacion && pasos < std::numeric_limits<int32_t>::max());
    return pasos;
}

// Preparing reads the model, which engines do side by side; renaming elements of submodels
// writes to it, which one engine does alone.
std::shared_mutex& CerrojoPreparacion()
{
    static std::shared_mutex cerrojo;
    return cerrojo;
}

// Names as an element list compares them (letters a-z as capitals), neither copied nor given a
// node each: a model of a hundred thousand elements is checked at every preparation. The names
// stay in their elements, which the check only reads, in the order Renombraria meets them.
struct TNombreVisto {
    std::string_view Nombre;
    uint64_t Clave;   // ClaveSinMayusculas(Nombre)
    bool Renombraria; // met again, it would be renamed (an element of the order, not a clone)
};

// Every name ElementoConNombre finds in what Elemento holds.
void NombresInternos(const TElemento& Elemento, std::vector<TNombreVisto>& Nombres)
{
    if (const TListaElementosDinamico* interna = Elemento.ListaElementos())
        for (int i = 0; i < interna->Count(); ++i) {
            NombresInternos(*interna->Get(i), Nombres);
            const std::string& nombre = interna->Get(i)->Identificador();
            Nombres.push_back({nombre, ClaveSinMayusculas(nombre), false});
        }
}

// A preparation allocates megabytes and frees as much when the next one replaces it; the engines
// of an analysis prepare side by side, each thread from a heap of its own. The allocator hands a
// heap's free top back to the system beyond 128 KiB, and the next preparation then finds it
// again page by page, each page a fault (tens of microseconds on a virtual machine): faults
// made side-by-side preparations cost several times their processor time one after another.
// Up to one heap's worth (64 MiB) of free top is kept instead, for the process's lifetime.
// Likewise the vectors a large model grows past 128 KiB were each a fresh mapping, faulting in
// every page at every preparation, until a freed one raised glibc's threshold to its ceiling
// (32 MiB): the threshold starts there, so they come from the heap's pages.
void ConservarMemoriaDePreparaciones()
{
    static std::once_flag una;
    std::call_once(una, [] {
#if defined(__GLIBC__)
        (void)mallopt(M_TOP_PAD, 64 * 1024 * 1024);
        (void)mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
    });
}

} // namespace

void TListaOrdenEvaluacion::Vaciar()
{
    while (Count() > 0) {
        TObjeto* prestado = Extraer(Count() - 1).release();
        (void)prestado; // the model owns it
    }
}

bool TListaOrdenEvaluacion::Renombraria(const std::vector<TElemento*>& Orden,
                                        TIndiceAbierto* Nombres)
{
    // The test of RenombrarSiRepetido against what the list would hold so far. The names are
    // gathered first and hashed into the table after: each filing reads a slot at random in a
    // table of megabytes, which is asked for some names ahead so that the waits overlap.
    std::vector<TNombreVisto> vistos;
    vistos.reserve(Orden.size());
    bool conClones = false;
    // The elements lie scattered: each is asked for some places ahead as well.
    constexpr size_t kAdelanto = 16;
    for (size_t i = 0; i < Orden.size(); ++i) {
        if (i + kAdelanto < Orden.size()) {
            __builtin_prefetch(Orden[i + kAdelanto]);
            __builtin_prefetch(&Orden[i + kAdelanto]->Identificador());
        }
        const TElemento* e = Orden[i];
        const std::string& nombre = e->Identificador();
        const bool clon = e->Tipo() == TTipoElemento::Clon;
        conClones = conClones || clon;
        vistos.push_back({nombre, ClaveSinMayusculas(nombre), !clon});
        NombresInternos(*e, vistos);
    }
    TIndiceAbierto indice;
    indice.Reservar(vistos.size());
    for (size_t i = 0; i < std::min(kAdelanto, vistos.size()); ++i)
        indice.Anticipar(vistos[i].Clave);
    for (size_t i = 0; i < vistos.size(); ++i) {
        if (i + kAdelanto < vistos.size())
            indice.Anticipar(vistos[i + kAdelanto].Clave);
        const TNombreVisto& v = vistos[i];
        const auto mismo = [&](int32_t p) {
            return IgualesSinMayusculas(vistos[static_cast<size_t>(p)].Nombre, v.Nombre);
        };
        if (!indice.Insertar(v.Clave, static_cast<int32_t>(i), mismo) && v.Renombraria)
            return true;
    }
    // Each name of the order at its position, and nothing else (no clone, no inner name).
    if (Nombres != nullptr) {
        if (!conClones && vistos.size() == Orden.size() && indice.Count() == Orden.size())
            *Nombres = std::move(indice);
        else
            *Nombres = TIndiceAbierto();
    }
    return false;
}

void TListaOrdenEvaluacion::Llenar(const std::vector<TElemento*>& Orden)
{
    Vaciar();
    TLista::Reservar(Orden.size());
    // No element is renamed: nothing to look up. The name index is built at the next Add.
    for (TElemento* e : Orden)
        (void)TColeccion::Add(e);
}

TMotorTarvesino::TMotorTarvesino() : TMotorTarvesino(std::make_unique<TManejadorEvaluacion>()) {}

TMotorTarvesino::TMotorTarvesino(std::unique_ptr<TManejadorEvaluacion> Manejador)
    : FManejador(std::move(Manejador))
{
    ConservarMemoriaDePreparaciones();
}

TMotorTarvesino::~TMotorTarvesino()
{
    DetenerParaDestruir();
}

void TMotorTarvesino::DetenerParaDestruir()
{
    Destruyendo.store(true, std::memory_order_release);
    Detener();
    // Without limit: nothing may run on what is freed next.
    Hilo.reset();
}

// ---------------------------------------------------------------------------------------------
// Model preparation

void TMotorTarvesino::SetDatosProyecto(TDatosProyecto* Value)
{
    TMotor::SetDatosProyecto(Value);
    FDatosEnCorrida = false;
    FDatosPendientes = nullptr;
    if (Value == nullptr)
        return;
    // While a run thread may still work on the elements (a run, or a stop whose wait was given
    // up), the model is prepared once it is over.
    const TEstadoSimulacion estado = EstadoInterno();
    if (estado == esReproduccion || estado == esPausa || (Hilo && !Hilo->Finalizado())) {
        FDatosEnCorrida = true;
        FDatosPendientes = Value;
        return;
    }
    if (Value->ListaElementos() && Value->ListaEscenarios() && Value->ListaLinea() &&
        !PrepararModelo())
        SetDatosProyecto(nullptr);
}

bool TMotorTarvesino::PrepararModelo()
{
    {
        std::shared_lock<std::shared_mutex> compartido(CerrojoPreparacion());
        bool renombra = false;
        const bool resultado = PrepararConCerrojo(false, renombra);
        if (!renombra)
            return resultado;
    }
    std::unique_lock<std::shared_mutex> exclusivo(CerrojoPreparacion());
    bool renombra = false;
    return PrepararConCerrojo(true, renombra);
}

bool TMotorTarvesino::PrepararConCerrojo(bool Exclusivo, bool& Renombra)
{
    TDatosProyecto* datos = DatosProyecto();
    FPuedeIniciar.store(false, std::memory_order_release);
    if (datos == nullptr || datos->ListaElementos() == nullptr)
        return false;
    // The trial evaluation runs under the conditions of the run.
    AplicarCondiciones();
    TEvaluador& evaluador = FManejador->AEvaluador();
    evaluador.VNI = 0;
    evaluador.VT = CondicionesIniciales().TiempoInicial();
    // Until a run records, the time shown is the start.
    FTiempo.store(evaluador.VT, std::memory_order_relaxed);

    FListaOrden.Vaciar();
    FOrden = &FListaOrden;
    FOrdenEnUso.reset();
    std::vector<TElemento*> ordenInicial;
    const std::vector<TElemento*>* inicial = &ordenInicial;
    // The connections as the ordering read them, by position in FListaOrden, for the manager to
    // build from; an order renamed on its way into the list may not hold its positions.
    TConexionesOrden conexiones;
    const TConexionesOrden* conexionesOrden = nullptr;
    // The names of the order as Renombraria hashed them, for the list's index.
    TIndiceAbierto nombresOrden;
    TIndiceAbierto* nombres = nullptr;
    bool ordenado = false;
    if (const TOrdenCompartido* compartido =
            Exclusivo ? nullptr : TomarOrdenCompartido(*datos->ListaElementos())) {
        FOrden = &compartido->FLista;
        inicial = &compartido->FOrdenInicial;
        ordenado = compartido->FOrdenado;
    } else {
        std::vector<TElemento*> orden;
        ordenado = CalcularOrdenEvaluacion(*datos->ListaElementos(), orden, &ordenInicial,
                                           Exclusivo ? nullptr : &conexiones);
        if (!Exclusivo) {
            if (TListaOrdenEvaluacion::Renombraria(orden, &nombresOrden)) {
                Renombra = true;
                return false;
            }
            FListaOrden.Llenar(orden);
            nombres = &nombresOrden;
            if (conexiones.Cuenta() == FListaOrden.Count())
                conexionesOrden = &conexiones;
        } else {
            FListaOrden.Reservar(orden.size());
            for (TElemento* e : orden)
                FListaOrden.Add(e);
        }
    }
    if (!ordenado)
        throw TErrorFis(1015);

    TListaEscenarios* escenarios = datos->ListaEscenarios();
    if (escenarios == nullptr || escenarios->Count() == 0) {
        MostrarError(1032, "No es posible Cargar datos del animador");
        return false;
    }
    TCondiciones& condiciones = CondicionesIniciales();
    if (escenarios->IndexOf(condiciones.Escenario()) < 0)
        condiciones.SetEscenario(escenarios->Get(0));

    FManejador->BorrarListaElementos();
    // The plans and equations of engines that took one order may come out equal: they then run
    // one program, one form.
    struct TCompartidosEnPreparacion {
        TManejadorEvaluacion& Manejador;
        ~TCompartidosEnPreparacion() { Manejador.SetCompartidos(nullptr, nullptr); }
    } compartidos{*FManejador};
    if (FOrdenEnUso)
        FManejador->SetCompartidos(FOrdenEnUso->FProgramas, FOrdenEnUso->FFormas,
                                   FOrdenEnUso->FNombresEvaluacion);
    // The first point names the same elements, renamed by the order list where repeated.
    bool resultado =
        FManejador->AgregarElementos(FOrden, condiciones.Escenario(), *inicial, conexionesOrden,
                                     nombres);
    if (resultado) {
        IteracionesEnviadas = 0;
        FContador = 0;
        SetContadorIteraciones(0);
        // The ordering met the submodels of the model's list: a walk of the list would read
        // every element again.
        if (conexionesOrden != nullptr) {
            for (const TElemento* e : conexionesOrden->Submodelos())
                if (!e->ElemOk())
                    resultado = false;
        } else {
            for (int i = 0; i < datos->ListaElementos()->Count(); ++i)
                if (const TElemento* e = datos->ListaElementos()->Get(i);
                    e && e->Tipo() == TTipoElemento::Submodelo && !e->ElemOk())
                    resultado = false;
        }
        AplicarCondiciones();
        FManejador->ListaElementos().VariablesSimulacion.Iteraciones = 0;
    }
    IteracionesEnviadas = 0;
    FPuedeIniciar.store(resultado, std::memory_order_release);
    return resultado;
}

void TMotorTarvesino::SetOrdenCompartido(std::shared_ptr<TOrdenCompartido> Value)
{
    std::lock_guard<std::mutex> cerrojo(FCerrojoOrdenCompartido);
    FOrdenCompartido = std::move(Value);
}

const TOrdenCompartido*
TMotorTarvesino::TomarOrdenCompartido(const TListaElementosDinamico& Elementos)
{
    std::shared_ptr<TOrdenCompartido> compartido;
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojoOrdenCompartido);
        compartido = FOrdenCompartido;
    }
    if (!compartido)
        return nullptr;
    TOrdenCompartido& c = *compartido;
    std::lock_guard<std::mutex> cerrojo(c.FCerrojo);
    if (!c.FHecho) {
        std::vector<TElemento*> orden;
        c.FOrdenado = CalcularOrdenEvaluacion(Elementos, orden, &c.FOrdenInicial);
        c.FRenombra = TListaOrdenEvaluacion::Renombraria(orden);
        if (!c.FRenombra) {
            c.FLista.Llenar(orden);
            c.FNombresEvaluacion = TManejadorEvaluacion::NombresPrevistos(c.FLista);
        }
        c.FElementos = &Elementos;
        c.FCuenta = Elementos.Count();
        c.FNombres = VersionNombres();
        c.FHecho = true;
    } else if (!c.FRenombra && c.FElementos == &Elementos && c.FCuenta == Elementos.Count() &&
               c.FNombres == VersionNombres()) {
        ++c.FCompartidas;
    } else {
        return nullptr;
    }
    if (c.FRenombra)
        return nullptr;
    FOrdenEnUso = std::move(compartido);
    return &c;
}

int TOrdenCompartido::Compartidas() const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    return FCompartidas;
}

void TMotorTarvesino::CondicionesCambiaron()
{
    // A run thread that works applies them itself at its next interval.
    if (Hilo && !Hilo->Finalizado() && !Hilo->EsHiloPropio()) {
        FCondicionesPendientes.store(true, std::memory_order_release);
        return;
    }
    AplicarCondiciones();
}

void TMotorTarvesino::AplicarCondiciones()
{
    FCondicionesPendientes.store(false, std::memory_order_relaxed);
    const TCondiciones& c = CondicionesIniciales();
    TVariablesSimulacion& v = FManejador->ListaElementos().VariablesSimulacion;
    v.PasoGrabacion = c.PasoGrabacion();
    v.PosicionInicial = c.TiempoInicial();
    v.PosicionFinal = c.TiempoFinal();
    v.PosicionInicialGrabacion = c.TiempoInicialGrabacion();
    v.Paso = c.Paso();
    TEvaluador& evaluador = FManejador->AEvaluador();
    evaluador.VDT = v.Paso;
    evaluador.VFINAL = v.PosicionFinal;
    FManejador->SetVInicial(v.PosicionInicial);
    FManejador->SetMetodo(c.Metodo());
    FCorrida.Paso = v.Paso;
    FCorrida.PasoGrabacion = v.PasoGrabacion;
    FCorrida.TiempoInicialGrabacion = v.PosicionInicialGrabacion;
}

// ---------------------------------------------------------------------------------------------
// Start checks and control

bool TMotorTarvesino::Preparar()
{
    if (!PuedeIniciar())
        return false;
    if (const int codigo = ErrorEnPasos(CondicionesIniciales())) {
        DetenerConMensaje(codigo, true, "");
        return false;
    }
    FManejador->SetVDT(CondicionesIniciales().Paso());
    if (!FManejador->DTAdecuado()) {
        DetenerConMensaje(1017, true, "");
        return false;
    }
    if (SiemprePrepare())
        return PrepararModelo();
    FManejador->Reiniciar();
    FContador = 0;
    SetContadorIteraciones(0);
    return true;
}

void TMotorTarvesino::ReiniciarSimulacion()
{
    {
        // Values written for another run have no place in this one.
        std::lock_guard<std::mutex> cerrojo(FCerrojoEscrituras);
        FEscrituras.clear();
        FHayEscrituras.store(false, std::memory_order_release);
    }
    AplicarCondiciones();
    IteracionesEnviadas = 0;
    FContador = 0;
    SetContadorIteraciones(0);
    FManejador->Reiniciar();
    FTiempo.store(FManejador->VT() + FCorrida.Paso, std::memory_order_relaxed);
}

void TMotorTarvesino::CrearHilo()
{
    LiberarHilo();
    auto hilo = std::make_unique<THiloEvento>();
    hilo->SetOnEjecutar([this](THiloEvento& Sender) { HacerIteracion(Sender); });
    hilo->SetOnDestroy([this](THiloEvento&) { FinHilo(); });
    Hilo = std::move(hilo);
}

void TMotorTarvesino::LiberarHilo()
{
    if (!Hilo)
        return;
    Hilo->Terminate();
    Hilo.reset(); // waits for its end
}

void TMotorTarvesino::FinHilo()
{
    AplicarEscrituras();
    if (Destruyendo.load(std::memory_order_acquire))
        PonerEstadoSinAviso(esParado);
    else
        SetEstadoSimulacion(esParado);
}

bool TMotorTarvesino::Vetado()
{
    bool huboError = false;
    try {
        LanzarOnPreparar(huboError);
    } catch (...) {
        // the handler readies views; its failure does not keep the run from starting
    }
    return huboError;
}

void TMotorTarvesino::EntregarDatosPendientes()
{
    if (!FDatosEnCorrida || Destruyendo.load(std::memory_order_acquire))
        return;
    TDatosProyecto* datos = FDatosPendientes;
    FDatosEnCorrida = false;
    FDatosPendientes = nullptr;
    SetDatosProyecto(datos);
}

void TMotorTarvesino::Iniciar()
{
    const TEstadoSimulacion estado = EstadoInterno();
    if (estado == esPausa && Hilo) {
        Reanudar();
        return;
    }
    if (estado != esParado)
        return;
    // The last run's thread is joined before anything of the new run: its end still writes
    // "stopped" and tells it to the main thread, and the wait serves the main thread's queue
    // with that notice. Joined first, neither can land on the new run (its state, its
    // controls started by OnPreparar).
    LiberarHilo();
    EntregarDatosPendientes();
    if (!Preparar())
        return;
    if (Vetado()) {
        PonerEstadoSinAviso(esNinguno);
        Detener();
        return;
    }
    ReiniciarSimulacion();
    CrearHilo();
    SetEstadoSimulacion(esReproduccion);
    Hilo->Reanudar();
}

void TMotorTarvesino::Pausar()
{
    if (EstadoInterno() != esReproduccion)
        return;
    // The gate closes first, so that the thread parks at the end of this interval. The state
    // changes only from running: a run thread that ended meanwhile set "stopped", and a pause
    // written over it would leave a run that never ends (a closed gate on an ended thread holds
    // nothing).
    if (Hilo)
        Hilo->Suspender();
    (void)CambiarEstadoDesde(esReproduccion, esPausa);
}

void TMotorTarvesino::Reanudar()
{
    if (Hilo && CambiarEstadoDesde(esPausa, esReproduccion))
        Hilo->Reanudar();
}

void TMotorTarvesino::Paso()
{
    switch (EstadoInterno()) {
    case esReproduccion:
        // The run thread evaluates: it pauses at the end of its interval instead.
        Pausar();
        return;
    case esParado:
    case esNinguno:
        // Joined first, as at Iniciar.
        LiberarHilo();
        EntregarDatosPendientes();
        if (!Preparar())
            return;
        if (Vetado()) {
            Detener();
            return;
        }
        ReiniciarSimulacion();
        CrearHilo(); // suspended: it starts when the run is resumed
        SetEstadoSimulacion(esPausa);
        break;
    case esPausa:
        // The thread must be parked before this thread works on what it works on.
        if (Hilo && !Hilo->EsperarEstacionado())
            return;
        // A thread that ended instead of parking left the run stopped.
        if (EstadoInterno() != esPausa)
            return;
        break;
    }
    if (FCondicionesPendientes.load(std::memory_order_acquire))
        AplicarCondiciones();
    const TResultadoIntervalo r = AvanzarGrabacion();
    if (r == TResultadoIntervalo::Fallo || FManejador->VT() >= CondicionesIniciales().TiempoFinal())
        Detener();
    else if (r == TResultadoIntervalo::Exito)
        SetEstadoSimulacion(esPausa);
}

bool TMotorTarvesino::EsperarEstacionado()
{
    if (!Hilo || Hilo->EsHiloPropio())
        return true;
    if (!Hilo->EsperarEstacionado())
        return false;
    // Whoever waited reads or writes the values next: it sees what was queued before.
    AplicarEscrituras();
    return true;
}

void TMotorTarvesino::EscribirValor(int Indice, int Posicion, double Valor)
{
    std::lock_guard<std::mutex> cerrojo(FCerrojoEscrituras);
    // Only the main thread starts, resumes and stops the run thread, and it is the one that
    // writes: a thread found at rest here stays at rest until this returns.
    const bool enReposo = !Hilo || Hilo->EsHiloPropio() || !Hilo->Iniciado() || Hilo->Retenido() ||
                          Hilo->Finalizado();
    if (!enReposo) {
        FEscrituras.push_back({Indice, Posicion, Valor});
        FHayEscrituras.store(true, std::memory_order_release);
        return;
    }
    AplicarEscriturasConCerrojo();
    Escribir(Indice, Posicion, Valor);
}

int TMotorTarvesino::EscriturasPendientes() const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojoEscrituras);
    return static_cast<int>(FEscrituras.size());
}

void TMotorTarvesino::AplicarEscrituras()
{
    if (!FHayEscrituras.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> cerrojo(FCerrojoEscrituras);
    AplicarEscriturasConCerrojo();
}

void TMotorTarvesino::AplicarEscriturasConCerrojo()
{
    for (const TEscritura& e : FEscrituras)
        Escribir(e.Indice, e.Posicion, e.Valor);
    FEscrituras.clear();
    FHayEscrituras.store(false, std::memory_order_release);
}

void TMotorTarvesino::Escribir(int Indice, int Posicion, double Valor)
{
    if (Indice < 0 || Indice >= FManejador->ContadorElementos() || Posicion < 0)
        return;
    TCustomElementoEvaluacion* e = FManejador->GetElementos(Indice);
    if (e != nullptr && Posicion < e->Dimension())
        e->SetValor(Posicion, Valor);
}

void TMotorTarvesino::Detener()
{
    if (Destruyendo.load(std::memory_order_acquire))
        PonerEstadoSinAviso(esParado);
    else
        SetEstadoSimulacion(esParado);
    if (Hilo) {
        Hilo->Terminate();
        if (!Hilo->EsHiloPropio() && Hilo->EsperarFin())
            Hilo.reset();
    }
    // A thread that still runs (a wait given up, or this very thread) works on the elements:
    // the data is handed over at the next start instead.
    if (!Hilo)
        EntregarDatosPendientes();
}

void TMotorTarvesino::DetenerConMensaje(int Codigo, bool Mostrar, const std::string& Extra)
{
    Detener();
    if (Mostrar)
        MostrarError(static_cast<uint16_t>(Codigo), Extra);
}

void TMotorTarvesino::EnPrincipal(const std::function<void()>& Metodo)
{
    if (Hilo && Hilo->EsHiloPropio())
        Hilo->Synchronize(Metodo);
    else
        Metodo();
}

void TMotorTarvesino::MostrarErrorMatematico()
{
    const std::string extra = "[" + Interno__Ultimo_Elemento_ERROR + "]";
    EnPrincipal([extra] { MostrarError(1022, extra); });
}

// ---------------------------------------------------------------------------------------------
// The run

bool TMotorTarvesino::PausarEnQuiebre(double PuntoQuiebra, double /*VT*/, double DT,
                                      double PG) const
{
    // The coming interval ends at the last recorded point not after the breakpoint. Times are
    // those of the steps (start + step number x DT), as the run computes them.
    if (!(DT > 0) || !(PG > 0))
        return false;
    const TEvaluador& evaluador = FManejador->AEvaluador();
    const double hechos = evaluador.VNI;
    if (FPasosIntervalo.DT != DT || FPasosIntervalo.PG != PG)
        FPasosIntervalo = {DT, PG, PasosPorIntervalo(DT, PG)};
    const double porIntervalo = FPasosIntervalo.Pasos;
    const double proximo = IteracionesEnviadas == 0 ? 1.0 : porIntervalo;
    const double fin = evaluador.VINICIAL + (hechos + proximo - 1.0) * DT;
    const double siguiente = evaluador.VINICIAL + (hechos + proximo + porIntervalo - 1.0) * DT;
    // A breakpoint on a point, within the last bits of its computed time, is that point.
    const double margen = DT * 1e-9;
    return fin <= PuntoQuiebra + margen && PuntoQuiebra + margen < siguiente;
}

bool TMotorTarvesino::DebeDetenerse(const THiloEvento* Propio) const
{
    if (Destruyendo.load(std::memory_order_acquire) || EstadoInterno() == esParado)
        return true;
    return Propio != nullptr && Propio->Terminated();
}

bool TMotorTarvesino::DebeDetenerse() const
{
    return DebeDetenerse(Hilo && Hilo->EsHiloPropio() ? Hilo.get() : nullptr);
}

TMotorTarvesino::TResultadoIntervalo TMotorTarvesino::AvanzarGrabacion()
{
    const double dt = FCorrida.Paso;
    const double pg = FCorrida.PasoGrabacion;
    // The first interval of a run is one step: it evaluates and records the start time.
    double suma = IteracionesEnviadas == 0 ? pg - dt : 0.0;
    TEvaluador& evaluador = FManejador->AEvaluador();
    // Asked once: on the run thread its object outlives the interval, and on another thread
    // nothing stops the interval through it.
    const THiloEvento* propio = Hilo && Hilo->EsHiloPropio() ? Hilo.get() : nullptr;
    std::string fallido;
    do {
        if (DebeDetenerse(propio) || evaluador.VNI == std::numeric_limits<int32_t>::max())
            return TResultadoIntervalo::Detenido;
        // Values written while the run went on take effect from this step; the run's first
        // step evaluates every element from its equation, so they wait for the next one.
        if (FContador > 0)
            AplicarEscrituras();
        try {
            LanzarOnIteracion();
        } catch (...) {
            Interno__Ultimo_Elemento_ERROR = "Animador";
            MostrarErrorMatematico();
            // A failing view gets a second notice with no element named.
            MostrarError(1022, "[]");
            return TResultadoIntervalo::Fallo;
        }
        if (!FManejador->AvanzarYEvaluar(fallido)) {
            Interno__Ultimo_Elemento_ERROR = fallido;
            MostrarErrorMatematico();
            return TResultadoIntervalo::Fallo;
        }
        suma += dt;
        SetContadorIteraciones(++FContador);
        FTiempo.store(evaluador.VT + dt, std::memory_order_relaxed);
    } while (suma < pg - kToleranciaGrabacion && FContador != 1);

    TVariablesSimulacion& v = FManejador->ListaElementos().VariablesSimulacion;
    v.Tiempo = evaluador.VT;
    v.Iteraciones = FContador;
    if (evaluador.VT >= FCorrida.TiempoInicialGrabacion && Hilo) {
        try {
            LanzarOnPasoSimulacion();
        } catch (...) {
            Interno__Ultimo_Elemento_ERROR = "Animador"; // the run goes on
        }
        if (FOnTiempoSimulacion)
            InvocadorPrincipal().Invocar(
                [f = FOnTiempoSimulacion, t = GetTiempoSimulacion()] { f(t); });
    }
    ++IteracionesEnviadas;
    return TResultadoIntervalo::Exito;
}

void TMotorTarvesino::HacerIteracion(THiloEvento& Sender)
{
    try {
        // The state stays as the caller left it: running, or paused by a pause asked before
        // the body got here (setting it running would lose that pause).
        if (EstadoInterno() == esParado)
            return;
        do {
            if (FCondicionesPendientes.load(std::memory_order_acquire))
                AplicarCondiciones();
            const double pq = CondicionesIniciales().PuntoQuiebra();
            const bool quiebre = pq != 0 && PausarEnQuiebre(pq, FManejador->VT(), FCorrida.Paso,
                                                            FCorrida.PasoGrabacion);
            if (DebeDetenerse())
                break;
            FPausaTrasPunto = quiebre && EstadoInterno() == esReproduccion;
            const TResultadoIntervalo r = AvanzarGrabacion();
            FPausaTrasPunto = false;
            if (r != TResultadoIntervalo::Exito)
                break;
            // Paused once the interval is done: whoever sees the pause may read the values.
            if (quiebre)
                Pausar();
            if (EstadoInterno() == esPausa)
                Sender.Estacionar();
            if (Sender.Terminated() || Destruyendo.load(std::memory_order_acquire))
                break;
        } while (FManejador->VT() < CondicionesIniciales().TiempoFinal() && !CriterioCumplido());
    } catch (const std::exception& e) {
        MostrarExcepcion(&e);
    } catch (...) {
        MostrarExcepcion(nullptr);
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

void TMotorTarvesino::EsperarLectura() const
{
    // A run paused from another thread finishes its interval first: values are read once the
    // run thread is parked.
    if (Hilo && !Hilo->EsHiloPropio() && EstadoInterno() == esPausa)
        (void)Hilo->EsperarEstacionado();
}

TCustomElementoEvaluacion* TMotorTarvesino::GetElementos(int Indice) const
{
    EsperarLectura();
    return FManejador->GetElementos(Indice);
}

TCustomListaElementosEvaluacion* TMotorTarvesino::GetListaElementos() const
{
    return &FManejador->ListaElementos();
}

double TMotorTarvesino::GetValoresElementos(int Item, int Posicion) const
{
    EsperarLectura();
    return FManejador->GetValoresElementos(Item, Posicion);
}

double TMotorTarvesino::GetValoresElementosCadena(const std::string& Item, int Posicion) const
{
    EsperarLectura();
    return FManejador->GetValoresElementosCadena(Item, Posicion);
}

double TMotorTarvesino::GetTiempoSimulacion() const
{
    return FTiempo.load(std::memory_order_relaxed);
}
