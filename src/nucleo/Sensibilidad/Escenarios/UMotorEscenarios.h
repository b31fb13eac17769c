#pragma once

// The engines of a sensitivity analysis: several runs of one model side by side, each engine on
// its own thread with its own evaluation manager. An engine prepares the model again only when
// what its last preparation was made for moved: the model's revision (URevisionModelo), the
// project and its lists, the conditions with their scenario, a parameter run's settings; a
// start that must prepare leaves that to its run thread, so that the engines of an analysis
// prepare side by side, each once. Their breakpoint pauses at the first recorded point at or
// after it.

#include "Motor/UMotorTarvesino.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TEscenario;
class TListaEscenarios;

/// The start handling shared by the scenario and parameter engines. OnPreparar is raised once
/// per start sequence, on the caller's thread: a sequence begins with Iniciar or Paso on a
/// stopped engine and ends when the engine stops (Detener, the end time, a failure).
class TMotorSensibilidad : public TMotorTarvesino {
public:
    ~TMotorSensibilidad() override;

    /// The number of the run within the analysis, set by the animator.
    int32_t ID() const { return FID; }
    virtual void SetID(int32_t Value) { FID = Value; }
    /// OnPreparar was raised for the current start sequence.
    bool Preparado() const { return FPreparado.load(std::memory_order_acquire); }
    /// Set by the animator: true on a stopped engine spares the coming start its OnPreparar
    /// (another run of the analysis readied the views); a stop clears it.
    void SetPreparado(bool Value);

    /// The plain start checks; the model prepared again when what it was prepared for moved (a
    /// stopped engine's initial values set from outside are kept), then DT against every delay
    /// (message 1017 otherwise). Raises TErrorFis 1015 when the elements cannot be ordered. A
    /// start that can start leaves a preparation it needs, and the DT check, to its run thread.
    bool Preparar() override;
    /// The plain preparation, remembered with what it was made for.
    bool PrepararModelo() override;
    /// A stopped engine whose model was prepared for Value as it is now keeps that preparation.
    void SetDatosProyecto(TDatosProyecto* Value) override;
    /// The model preparations this engine has made (for tests and benchmarks).
    int Preparaciones() const { return FPreparaciones.load(std::memory_order_relaxed); }
    /// The revision of the model handed to several engines at once, so that it is worked out
    /// once for all of them; unset, each works it out.
    void SetRevisionDada(std::optional<uint64_t> Value) { FRevisionDada = Value; }
    /// The revision of the model handed to several engines at once is being worked out while
    /// they prepare: the preparations made meanwhile wait for it (AnotarRevision).
    void SetRevisionPendiente(bool Value) { FRevisionPendiente = Value; }
    /// The revision worked out meanwhile, for the preparation made while it was pending; none
    /// (it could not be worked out): that preparation is not trusted by the next start.
    void AnotarRevision(std::optional<uint64_t> Revision);
    /// A stopped engine whose model moved prepares it now, on the calling thread, so that its
    /// start finds the preparation made; false when the preparation failed.
    bool PrepararParaArrancar();
    /// A stopped engine whose model moved since its last preparation, with what its start is
    /// made for worked out now.
    bool DebePrepararParaArrancar();
    void Iniciar() override;
    void Detener() override;
    void Paso() override;

protected:
    TMotorSensibilidad() = default;
    explicit TMotorSensibilidad(std::unique_ptr<TManejadorEvaluacion> Manejador)
        : TMotorTarvesino(std::move(Manejador))
    {
    }

    /// A fresh start checks its preparation on the run thread (made again only when the start
    /// could not make it) and resets the run.
    void HacerIteracion(THiloEvento& Sender) override;
    bool Vetado() override;
    /// The first recorded point at or after the breakpoint: VT <= PQ < VT + DT at a recorded
    /// point VT. A breakpoint more than one DT after every recorded point never pauses.
    bool PausarEnQuiebre(double PuntoQuiebra, double VT, double DT, double PG) const override;
    /// A fresh run begins (prepared again or not): what the last run left is cleared.
    virtual void NuevaCorrida() {}
    /// Remembers what a derived engine's preparation takes besides the project and the
    /// conditions; AjustesRecordados tells whether they are still those.
    virtual void RecordarAjustes() {}
    virtual bool AjustesRecordados() const { return true; }

private:
    /// What a preparation was made for.
    struct TClavePreparacion {
        const void* Datos = nullptr;
        const void* Elementos = nullptr;
        const void* Escenarios = nullptr;
        const void* Lineas = nullptr;
        uint64_t Revision = 0;
        double TiempoInicial = 0, Paso = 0, TiempoFinal = 0;
        double TiempoInicialGrabacion = 0, PasoGrabacion = 0;
        TMetodoIntegracion Metodo = mi_Euler;
        const TEscenario* Escenario = nullptr;
        bool operator==(const TClavePreparacion&) const = default;
    };
    TClavePreparacion ClavePreparacion(const TDatosProyecto* Datos);
    bool EnHiloPropio() const;
    void EmpezarSecuencia();
    /// The last preparation still holds for Clave.
    bool PreparacionVigente(const TClavePreparacion& Clave);
    /// PrepararModelo keeping the initial values set from outside.
    bool PrepararConservando();

    int32_t FID = 0;
    std::atomic<bool> FPreparado{false};
    /// Preparado set true by the animator for the coming start sequence.
    std::atomic<bool> FPreparadoAsignado{false};
    // What the last successful preparation was made for (none after a failed one); written on
    // the run thread only while the caller's thread leaves the engine to it.
    std::optional<TClavePreparacion> FUltimaPreparacion;
    // What the start under way is made for, worked out on the caller's thread for the run thread.
    std::optional<TClavePreparacion> FClaveArranque;
    std::optional<uint64_t> FRevisionDada;
    bool FRevisionPendiente = false;
    /// FUltimaPreparacion was made while the revision was pending.
    bool FRevisionPorAnotar = false;
    std::atomic<int> FPreparaciones{0};
};

/// SetDatosProyecto(Datos) on every engine of an analysis, their preparations side by side on
/// threads of their own while this thread waits (serving the invoker on the main thread), all
/// taking one evaluation order (and one compiled form for equal equation texts): one after
/// another they would leave the cores idle for as long as the runs take on all of them. Each
/// engine ends as its own SetDatosProyecto leaves it, with no shared order set; what one raises
/// (TErrorFis 1015) is raised here once all are done, the first engine's in the list first.
void EntregarDatosJuntos(const std::vector<TMotorSensibilidad*>& Motores, TDatosProyecto* Datos);
/// What PrepararJuntos worked out for the start that follows it.
struct TPreparacionJunta {
    TDatosProyecto* Datos = nullptr;
    /// The model's revision, worked out once for the whole start.
    std::optional<uint64_t> Revision;
};
/// The stopped engines of Motores whose model moved prepare side by side on threads of their
/// own taking one evaluation order, made for the model as it is now; each then tells by
/// PuedeIniciar whether its run can start. Their run plans that come out equal run one
/// program, and their equal equation texts one compiled form, each over its own engine's
/// values. What one raises (TErrorFis 1015) is raised here once all are done.
TPreparacionJunta PrepararJuntos(const std::vector<TMotorSensibilidad*>& Motores);
/// Iniciar on every engine, in order, after PrepararJuntos of the same engines, with nothing
/// changed in between: their starts find their preparation made.
void IniciarJuntos(const std::vector<TMotorSensibilidad*>& Motores, const TPreparacionJunta& Hecha);
/// PrepararJuntos, then Iniciar on every engine, in order.
void IniciarJuntos(const std::vector<TMotorSensibilidad*>& Motores);

/// One run of a scenario analysis: its conditions name the scenario it runs.
class TMotorEscenarios : public TMotorSensibilidad {
public:
    TMotorEscenarios();
    ~TMotorEscenarios() override;

    /// The scenarios chosen for the analysis, borrowed from the project.
    const TListaEscenarios& EscenariosSeleccionados() const { return *FEscenariosSeleccionados; }
    /// Every scenario of Lista, in order, in place of those held (borrowed: Lista's owner keeps
    /// them).
    void SetEscenariosSeleccionados(const TListaEscenarios& Lista);
    /// The scenario this engine runs, as the animator keeps it (borrowed).
    TEscenario* EscenarioEnSimulacion() const { return FEscenarioEnSimulacion; }
    void SetEscenarioEnSimulacion(TEscenario* Value) { FEscenarioEnSimulacion = Value; }

private:
    std::unique_ptr<TListaEscenarios> FEscenariosSeleccionados;
    TEscenario* FEscenarioEnSimulacion = nullptr;
};
