#include "Sensibilidad/Escenarios/UMotorEscenarios.h"

#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UDatosProyecto.h"
#include "Motor/UCondiciones.h"
#include "Motor/UHiloEvento.h"
#include "Motor/URevisionModelo.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace {

/// An initial value set from outside on a stopped engine, kept across the preparation that
/// rebuilds the elements.
struct TValorInicialFijado {
    std::string Nombre;
    int32_t Posicion;
    double Valor;
};

std::vector<TValorInicialFijado> ValoresInicialesFijados(const TManejadorEvaluacion& Manejador)
{
    std::vector<TValorInicialFijado> fijados;
    const TListaElementosEvaluacion& lista = Manejador.ListaElementos();
    for (int i = 0; i < lista.Count(); ++i) {
        const TElementoEvaluacion* e = lista.Get(i);
        for (int32_t k = 0; k < e->Dimension(); ++k)
            if (e->TieneValorInicialFijado(k))
                fijados.push_back({e->Nombre(), k, e->GetValorInicial(k)});
    }
    return fijados;
}

void RestaurarValoresIniciales(TManejadorEvaluacion& Manejador,
                               const std::vector<TValorInicialFijado>& Fijados)
{
    const TListaElementosEvaluacion& lista = Manejador.ListaElementos();
    for (const TValorInicialFijado& f : Fijados) {
        const int indice = lista.IndiceDe(f.Nombre);
        if (indice >= 0 && f.Posicion < lista.Get(indice)->Dimension())
            lista.Get(indice)->SetValorInicial(f.Posicion, f.Valor);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TMotorSensibilidad

TMotorSensibilidad::~TMotorSensibilidad()
{
    // The run thread calls the overrides here: it ends before they go.
    DetenerParaDestruir();
}

bool TMotorSensibilidad::EnHiloPropio() const
{
    return FHilo() && FHilo()->EsHiloPropio();
}

TMotorSensibilidad::TClavePreparacion
TMotorSensibilidad::ClavePreparacion(const TDatosProyecto* Datos)
{
    TClavePreparacion clave;
    if (Datos) {
        clave.Datos = Datos;
        clave.Elementos = Datos->ListaElementos();
        clave.Escenarios = Datos->ListaEscenarios();
        clave.Lineas = Datos->ListaLinea();
        if (!FRevisionPendiente)
            clave.Revision = FRevisionDada ? *FRevisionDada : RevisionModelo(*Datos);
    }
    const TCondiciones& c = CondicionesIniciales();
    clave.TiempoInicial = c.TiempoInicial();
    clave.Paso = c.Paso();
    clave.TiempoFinal = c.TiempoFinal();
    clave.TiempoInicialGrabacion = c.TiempoInicialGrabacion();
    clave.PasoGrabacion = c.PasoGrabacion();
    clave.Metodo = c.Metodo();
    clave.Escenario = c.Escenario();
    return clave;
}

bool TMotorSensibilidad::PreparacionVigente(const TClavePreparacion& Clave)
{
    return PuedeIniciar() && FUltimaPreparacion && *FUltimaPreparacion == Clave &&
           AjustesRecordados();
}

void TMotorSensibilidad::SetDatosProyecto(TDatosProyecto* Value)
{
    const TEstadoSimulacion estado = EstadoInterno();
    const bool quieto = (estado == esParado || estado == esNinguno) &&
                        (FHilo() == nullptr || FHilo()->Finalizado());
    if (Value != nullptr && Value == DatosProyecto() && quieto &&
        PreparacionVigente(ClavePreparacion(Value)))
        return; // the model it was prepared for is the model of now
    TMotorTarvesino::SetDatosProyecto(Value);
}

bool TMotorSensibilidad::PrepararModelo()
{
    FPreparaciones.fetch_add(1, std::memory_order_relaxed);
    // The run thread prepares for what the caller's thread saw when it started it.
    const bool enHilo = EnHiloPropio();
    const TClavePreparacion clave = enHilo && FClaveArranque ? *FClaveArranque
                                                             : ClavePreparacion(DatosProyecto());
    FUltimaPreparacion.reset();
    FRevisionPorAnotar = false;
    const bool resultado = TMotorTarvesino::PrepararModelo();
    if (resultado) {
        // Taken after: the preparation may have set the conditions' scenario.
        TClavePreparacion hecha = clave;
        hecha.Escenario = CondicionesIniciales().Escenario();
        FUltimaPreparacion = hecha;
        FRevisionPorAnotar = FRevisionPendiente;
        RecordarAjustes();
    }
    return resultado;
}

void TMotorSensibilidad::AnotarRevision(std::optional<uint64_t> Revision)
{
    if (FRevisionPorAnotar && FUltimaPreparacion) {
        if (Revision)
            FUltimaPreparacion->Revision = *Revision;
        else
            FUltimaPreparacion.reset();
    }
    FRevisionPorAnotar = false;
}

bool TMotorSensibilidad::Preparar()
{
    if (DatosProyecto() == nullptr)
        return false;
    if (const int codigo = ErrorEnPasos(CondicionesIniciales())) {
        DetenerConMensaje(codigo, true, "");
        return false;
    }
    if (!EnHiloPropio())
        FClaveArranque = ClavePreparacion(DatosProyecto());
    TManejadorEvaluacion& manejador = ManejadorEvaluacion();
    if (!(FClaveArranque && PreparacionVigente(*FClaveArranque)) && !PrepararConservando())
        return false;
    // The delays know their adjustment times once the trial evaluation has worked them out.
    manejador.SetVDT(CondicionesIniciales().Paso());
    if (!manejador.DTAdecuado()) {
        DetenerConMensaje(1017, true, "");
        return false;
    }
    SetContadorIteraciones(0);
    NuevaCorrida();
    return true;
}

bool TMotorSensibilidad::PrepararConservando()
{
    TManejadorEvaluacion& manejador = ManejadorEvaluacion();
    const std::vector<TValorInicialFijado> fijados = ValoresInicialesFijados(manejador);
    if (!PrepararModelo())
        return false;
    RestaurarValoresIniciales(manejador, fijados);
    return true;
}

bool TMotorSensibilidad::PrepararParaArrancar()
{
    return !DebePrepararParaArrancar() || PrepararConservando();
}

bool TMotorSensibilidad::DebePrepararParaArrancar()
{
    const TEstadoSimulacion estado = EstadoInterno();
    if (DatosProyecto() == nullptr || (estado != esParado && estado != esNinguno))
        return false;
    FClaveArranque = ClavePreparacion(DatosProyecto());
    return !PreparacionVigente(*FClaveArranque);
}

void TMotorSensibilidad::SetPreparado(bool Value)
{
    FPreparado.store(Value, std::memory_order_release);
    const TEstadoSimulacion estado = EstadoInterno();
    if (estado == esParado || estado == esNinguno)
        FPreparadoAsignado.store(Value, std::memory_order_release);
}

void TMotorSensibilidad::EmpezarSecuencia()
{
    const TEstadoSimulacion estado = EstadoInterno();
    if (estado == esParado || estado == esNinguno)
        FPreparado.store(FPreparadoAsignado.exchange(false, std::memory_order_acq_rel),
                         std::memory_order_release);
}

void TMotorSensibilidad::Iniciar()
{
    EmpezarSecuencia();
    TMotorTarvesino::Iniciar();
}

void TMotorSensibilidad::Paso()
{
    EmpezarSecuencia();
    TMotorTarvesino::Paso();
}

void TMotorSensibilidad::Detener()
{
    FPreparado.store(false, std::memory_order_release);
    FPreparadoAsignado.store(false, std::memory_order_release);
    TMotorTarvesino::Detener();
}

bool TMotorSensibilidad::Vetado()
{
    if (Preparado())
        return false;
    // Set before the run thread exists; a veto stops the engine, which clears it again.
    FPreparado.store(true, std::memory_order_release);
    return TMotorTarvesino::Vetado();
}

bool TMotorSensibilidad::PausarEnQuiebre(double PuntoQuiebra, double VT, double DT,
                                         double /*PG*/) const
{
    return VT <= PuntoQuiebra && PuntoQuiebra < VT + DT;
}

void TMotorSensibilidad::HacerIteracion(THiloEvento& Sender)
{
    // A run resumed after single steps goes on from where they left it.
    if (ContadorIteraciones() == 0 && EstadoInterno() != esParado) {
        bool listo = false;
        try {
            listo = Preparar();
        } catch (const std::exception& e) {
            MostrarExcepcion(&e);
        } catch (...) {
            MostrarExcepcion(nullptr);
        }
        // An order shared for this start is not trusted by a later one.
        SetOrdenCompartido(nullptr);
        if (!listo) {
            Detener(); // on its own thread: no wait
            return;
        }
        ReiniciarSimulacion();
    }
    TMotorTarvesino::HacerIteracion(Sender);
}

namespace {

/// The revision of Datos given to a stopped engine of that model while this lives (a running
/// one's thread may be reading what it was given).
class TRevisionDadaMientras {
public:
    TRevisionDadaMientras(TMotorSensibilidad& Motor, const TDatosProyecto* Datos,
                          std::optional<uint64_t> Revision)
        : FMotor(Datos != nullptr && Motor.DatosProyecto() == Datos &&
                         Motor.EstadoSimulacion() == esParado
                     ? &Motor
                     : nullptr)
    {
        if (FMotor)
            FMotor->SetRevisionDada(Revision);
    }
    ~TRevisionDadaMientras()
    {
        if (FMotor)
            FMotor->SetRevisionDada(std::nullopt);
    }
    TRevisionDadaMientras(const TRevisionDadaMientras&) = delete;
    TRevisionDadaMientras& operator=(const TRevisionDadaMientras&) = delete;

private:
    TMotorSensibilidad* FMotor;
};

/// The threads that prepare the engines of analyses side by side, kept for the process once made:
/// a start makes and joins no thread of its own (each costs the caller a stack mapped, faulted
/// in and unmapped), and each keeps its heap, warm for the next preparations. A batch has a
/// thread per engine (up to kHilosMaximos): the system shares the cores among them, where a
/// thread per core would prepare 21 engines in three rounds, the last with idle cores, and each
/// heap then holds one engine's preparation, the same size at the next one. Tasks are taken in
/// the order given, each by the first idle thread. One batch at a time has them (Ocupar): a
/// batch given while another runs (one started from the main thread while it serves a
/// preparation's message) would wait for that one to end.
class TTrabajadoresPreparacion {
public:
    static TTrabajadoresPreparacion& Comunes()
    {
        static TTrabajadoresPreparacion trabajadores;
        return trabajadores;
    }
    TTrabajadoresPreparacion(const TTrabajadoresPreparacion&) = delete;
    TTrabajadoresPreparacion& operator=(const TTrabajadoresPreparacion&) = delete;
    ~TTrabajadoresPreparacion()
    {
        {
            std::lock_guard<std::mutex> cerrojo(FCerrojo);
            FTerminar = true;
        }
        FHayTarea.notify_all();
        for (std::thread& t : FHilos)
            t.join();
    }

    static constexpr size_t kHilosMaximos = 32;

    /// At least Hilos threads (up to kHilosMaximos), made now if missing; by the batch that has
    /// them only.
    void Asegurar(size_t Hilos)
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        while (FHilos.size() < std::min(Hilos, kHilosMaximos))
            FHilos.emplace_back([this] { Trabajar(); });
    }
    /// The threads for one batch, if no other has them; Liberar once its tasks are done.
    bool Ocupar() { return !FOcupados.exchange(true, std::memory_order_acquire); }
    void Liberar() { FOcupados.store(false, std::memory_order_release); }
    /// Tarea on Veces threads of the pool (as many as it has at most), now or as soon as they
    /// are idle; it must not throw.
    void Encargar(size_t Veces, const std::function<void()>& Tarea)
    {
        {
            std::lock_guard<std::mutex> cerrojo(FCerrojo);
            for (size_t v = 0; v < Veces; ++v)
                FTareas.push_back(Tarea);
        }
        FHayTarea.notify_all();
    }

private:
    TTrabajadoresPreparacion() = default;

    void Trabajar()
    {
        std::unique_lock<std::mutex> cerrojo(FCerrojo);
        for (;;) {
            FHayTarea.wait(cerrojo, [this] { return FTerminar || !FTareas.empty(); });
            if (FTareas.empty())
                return;
            const std::function<void()> tarea = std::move(FTareas.front());
            FTareas.pop_front();
            cerrojo.unlock();
            tarea();
            cerrojo.lock();
        }
    }

    std::mutex FCerrojo;
    std::condition_variable FHayTarea;
    std::deque<std::function<void()>> FTareas;
    bool FTerminar = false;
    std::vector<std::thread> FHilos;
    std::atomic<bool> FOcupados{false};
};

/// The common preparation threads held for one batch while it lasts, when no other batch holds
/// them.
class TOcupacionTrabajadores {
public:
    explicit TOcupacionTrabajadores(TTrabajadoresPreparacion& Trabajadores)
        : FTrabajadores(Trabajadores), FOcupados(Trabajadores.Ocupar())
    {
    }
    TOcupacionTrabajadores(const TOcupacionTrabajadores&) = delete;
    TOcupacionTrabajadores& operator=(const TOcupacionTrabajadores&) = delete;
    ~TOcupacionTrabajadores()
    {
        if (FOcupados)
            FTrabajadores.Liberar();
    }
    bool Ocupados() const { return FOcupados; }

private:
    TTrabajadoresPreparacion& FTrabajadores;
    const bool FOcupados;
};

/// Parte(0) .. Parte(Partes - 1) on this thread and the preparation threads (one per core),
/// when no batch has them; on this thread alone otherwise. Parte must not throw.
void RepartirEnTrabajadores(size_t Partes, const std::function<void(size_t)>& Parte)
{
    TTrabajadoresPreparacion& trabajadores = TTrabajadoresPreparacion::Comunes();
    const size_t nucleos = std::max(1u, std::thread::hardware_concurrency());
    const size_t ayudantes = std::min(
        {Partes > 0 ? Partes - 1 : 0, nucleos - 1, TTrabajadoresPreparacion::kHilosMaximos});
    const auto aqui = [&] {
        for (size_t p = 0; p < Partes; ++p)
            Parte(p);
    };
    if (ayudantes == 0)
        return aqui();
    const TOcupacionTrabajadores comunes(trabajadores);
    if (!comunes.Ocupados())
        return aqui();
    // Shared with the tasks, so that the last to finish can still touch it after this returns.
    struct TLote {
        std::atomic<size_t> Siguiente{0};
        std::mutex Cerrojo;
        std::condition_variable Hecho;
        size_t Terminados = 0; // under Cerrojo
    };
    const auto lote = std::make_shared<TLote>();
    const auto tomar = [&Parte, Partes](TLote& Lote) {
        for (size_t p = Lote.Siguiente++; p < Partes; p = Lote.Siguiente++)
            Parte(p);
    };
    trabajadores.Asegurar(ayudantes);
    trabajadores.Encargar(ayudantes, [lote, tomar] {
        tomar(*lote);
        {
            std::lock_guard<std::mutex> cerrojo(lote->Cerrojo);
            ++lote->Terminados;
        }
        lote->Hecho.notify_all();
    });
    tomar(*lote);
    std::unique_lock<std::mutex> cerrojo(lote->Cerrojo);
    lote->Hecho.wait(cerrojo, [&] { return lote->Terminados == ayudantes; });
}

/// Accion on every engine, side by side on the preparation threads while this thread waits
/// (serving the invoker on the main thread), all taking one evaluation order and Revision, the
/// model's revision worked out once; what one raises is raised here once all are done, the first
/// engine's in the list first. Given Mientras, this thread runs it once the engines are under
/// way, and their revision is pending until then (each then notes the one it answers).
void JuntosEnHilos(const std::vector<TMotorSensibilidad*>& Motores,
                   std::optional<uint64_t> Revision,
                   const std::function<void(TMotorSensibilidad&)>& Accion,
                   const std::function<uint64_t()>& Mientras = nullptr)
{
    TTrabajadoresPreparacion& trabajadores = TTrabajadoresPreparacion::Comunes();
    const size_t cuantos = Motores.size();
    const size_t hilos = std::min(cuantos, TTrabajadoresPreparacion::kHilosMaximos);
    if (hilos == 0)
        return;
    // Threads of its own for a batch given while another has the common ones.
    const TOcupacionTrabajadores comunes(trabajadores);
    std::vector<std::thread> propios;
    const auto orden = std::make_shared<TOrdenCompartido>();
    for (TMotorSensibilidad* m : Motores)
        if (m != nullptr) {
            m->SetOrdenCompartido(orden);
            m->SetRevisionDada(Revision);
            m->SetRevisionPendiente(static_cast<bool>(Mientras));
        }
    // Shared with the tasks, so that the last to finish can still touch it after this returns.
    struct TLote {
        std::atomic<size_t> Siguiente{0};
        std::mutex Cerrojo;
        std::condition_variable Hecho;
        size_t Terminados = 0; // under Cerrojo
        std::vector<std::exception_ptr> Errores;
    };
    const auto lote = std::make_shared<TLote>();
    lote->Errores.resize(cuantos);
    const auto tarea = [lote, &Motores, &Accion, cuantos] {
        for (size_t i = lote->Siguiente++; i < cuantos; i = lote->Siguiente++) {
            try {
                if (Motores[i] != nullptr)
                    Accion(*Motores[i]);
            } catch (...) {
                lote->Errores[i] = std::current_exception();
            }
        }
        {
            std::lock_guard<std::mutex> cerrojo(lote->Cerrojo);
            ++lote->Terminados;
        }
        lote->Hecho.notify_all();
        InvocadorPrincipal().Despertar();
    };
    if (comunes.Ocupados()) {
        trabajadores.Asegurar(hilos);
        trabajadores.Encargar(hilos, tarea);
    } else {
        for (size_t h = 0; h < hilos; ++h)
            propios.emplace_back(tarea);
    }
    // Nothing may leave before the tasks, which use what this frame holds, are done.
    std::optional<uint64_t> resuelta;
    if (Mientras) {
        try {
            resuelta = Mientras();
        } catch (...) {
        }
    }
    const auto todos = [&lote, hilos] {
        std::lock_guard<std::mutex> cerrojo(lote->Cerrojo);
        return lote->Terminados == hilos;
    };
    // A preparation may show a message and wait for the main thread to show it.
    if (InvocadorPrincipal().EsHiloPrincipal()) {
        while (!InvocadorPrincipal().EsperarAtendiendo(todos, std::chrono::milliseconds(100))) {
        }
    } else {
        std::unique_lock<std::mutex> cerrojo(lote->Cerrojo);
        lote->Hecho.wait(cerrojo, [&] { return lote->Terminados == hilos; });
    }
    for (std::thread& t : propios)
        t.join();
    // Taken here, so that the exceptions are let go on this thread, which raises them, and not
    // by a task's thread, which may hold the batch last.
    std::vector<std::exception_ptr> errores;
    {
        std::lock_guard<std::mutex> cerrojo(lote->Cerrojo);
        errores = std::move(lote->Errores);
    }
    for (TMotorSensibilidad* m : Motores)
        if (m != nullptr) {
            m->SetOrdenCompartido(nullptr);
            m->SetRevisionDada(std::nullopt);
            m->SetRevisionPendiente(false);
            if (Mientras)
                m->AnotarRevision(resuelta);
        }
    for (const std::exception_ptr& e : errores)
        if (e)
            std::rethrow_exception(e);
}

} // namespace

void EntregarDatosJuntos(const std::vector<TMotorSensibilidad*>& Motores, TDatosProyecto* Datos)
{
    const auto entregar = [Datos](TMotorSensibilidad& M) { M.SetDatosProyecto(Datos); };
    // An engine that holds the model already keeps its preparation if the model did not move:
    // the revision decides, so it comes first. Otherwise every engine prepares, and this thread,
    // which would only wait, works the revision out meanwhile (reading the model, as they do).
    const bool conservan =
        std::any_of(Motores.begin(), Motores.end(), [Datos](const TMotorSensibilidad* M) {
            return M != nullptr && M->DatosProyecto() == Datos;
        });
    if (Datos == nullptr || conservan)
        JuntosEnHilos(Motores,
                      Datos
                          ? std::optional<uint64_t>(RevisionModelo(*Datos, RepartirEnTrabajadores))
                          : std::nullopt,
                      entregar);
    else
        JuntosEnHilos(Motores, std::nullopt, entregar, [Datos] { return RevisionModelo(*Datos); });
}

TPreparacionJunta PrepararJuntos(const std::vector<TMotorSensibilidad*>& Motores)
{
    TDatosProyecto* datos = nullptr;
    for (TMotorSensibilidad* m : Motores)
        if (m != nullptr && m->EstadoSimulacion() == esParado && m->DatosProyecto() != nullptr) {
            datos = m->DatosProyecto();
            break;
        }
    // The model's revision is worked out once for the whole start: serialising the model on
    // this thread for every engine would keep the others waiting for their turn to start. Every
    // core is idle meanwhile: they write its parts.
    const std::optional<uint64_t> revision =
        datos ? std::optional<uint64_t>(RevisionModelo(*datos, RepartirEnTrabajadores))
              : std::nullopt;
    // The stopped engines whose model moved prepare side by side first; their starts then find
    // their preparation made.
    std::vector<TMotorSensibilidad*> parados;
    for (TMotorSensibilidad* m : Motores)
        if (m != nullptr && m->EstadoSimulacion() == esParado && m->DatosProyecto() == datos &&
            datos != nullptr) {
            const TRevisionDadaMientras dada(*m, datos, revision);
            if (m->DebePrepararParaArrancar())
                parados.push_back(m);
        }
    if (!parados.empty())
        JuntosEnHilos(parados, revision,
                      [](TMotorSensibilidad& M) { (void)M.PrepararParaArrancar(); });
    return {datos, revision};
}

void IniciarJuntos(const std::vector<TMotorSensibilidad*>& Motores, const TPreparacionJunta& Hecha)
{
    for (TMotorSensibilidad* m : Motores)
        if (m != nullptr) {
            const TRevisionDadaMientras dada(*m, Hecha.Datos, Hecha.Revision);
            m->Iniciar();
        }
}

void IniciarJuntos(const std::vector<TMotorSensibilidad*>& Motores)
{
    IniciarJuntos(Motores, PrepararJuntos(Motores));
}

// ---------------------------------------------------------------------------------------------
// TMotorEscenarios

TMotorEscenarios::TMotorEscenarios()
    : FEscenariosSeleccionados(std::make_unique<TListaEscenarios>(TListaEscenarios::Prestados))
{
}

TMotorEscenarios::~TMotorEscenarios() = default;

void TMotorEscenarios::SetEscenariosSeleccionados(const TListaEscenarios& Lista)
{
    if (&Lista == FEscenariosSeleccionados.get())
        return;
    FEscenariosSeleccionados->Clear();
    for (int i = 0; i < Lista.Count(); ++i)
        (void)FEscenariosSeleccionados->AgregarPrestado(Lista.Get(i));
}
