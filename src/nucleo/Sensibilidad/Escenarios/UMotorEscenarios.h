#pragma once

// The engines of a sensitivity analysis: several runs of one model side by side, each engine on
// its own thread with its own evaluation manager. Unlike the plain engine they prepare the model
// at every start (so that the scenario of their conditions, or the variation of a parameter
// run, is applied) on their run thread, and on the caller's thread as well unless the engine's
// last preparation there was made for the same project, conditions and settings; their
// breakpoint pauses at the first recorded point at or after it.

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

    /// The plain start checks, then the model prepared again (a stopped engine's initial values
    /// set from outside are kept), then DT against every delay (message 1017 otherwise). Raises
    /// TErrorFis 1015 when the elements cannot be ordered. A start whose run thread prepares
    /// anyway keeps, on the caller's thread, a preparation made there for the same project
    /// (its lists, their counts and the names), conditions and settings, and nothing run since:
    /// the engines of an analysis then prepare side by side, each on its own thread.
    bool Preparar() override;
    /// The plain preparation; one made off the run thread is remembered with what it was made
    /// for.
    bool PrepararModelo() override;
    void Iniciar() override;
    void Detener() override;
    void Paso() override;

protected:
    TMotorSensibilidad() = default;
    explicit TMotorSensibilidad(std::unique_ptr<TManejadorEvaluacion> Manejador)
        : TMotorTarvesino(std::move(Manejador))
    {
    }

    /// On a fresh start the model is prepared again on the run thread before the run.
    void HacerIteracion(THiloEvento& Sender) override;
    bool Vetado() override;
    /// The first recorded point at or after the breakpoint: VT <= PQ < VT + DT at a recorded
    /// point VT. A breakpoint more than one DT after every recorded point never pauses.
    bool PausarEnQuiebre(double PuntoQuiebra, double VT, double DT, double PG) const override;
    /// Remembers what a derived engine's preparation takes besides the project and the
    /// conditions; AjustesRecordados tells whether they are still those.
    virtual void RecordarAjustes() {}
    virtual bool AjustesRecordados() const { return true; }

private:
    /// What a preparation was made for, as far as a start can tell without reading the model.
    struct TClavePreparacion {
        const void* Datos = nullptr;
        const void* Elementos = nullptr;
        const void* Escenarios = nullptr;
        int CuentaElementos = 0;
        int CuentaEscenarios = 0;
        uint64_t Nombres = 0;
        double TiempoInicial = 0, Paso = 0, TiempoFinal = 0;
        double TiempoInicialGrabacion = 0, PasoGrabacion = 0;
        TMetodoIntegracion Metodo = mi_Euler;
        const TEscenario* Escenario = nullptr;
        bool operator==(const TClavePreparacion&) const = default;
    };
    TClavePreparacion ClavePreparacion();
    bool EnHiloPropio() const;
    void EmpezarSecuencia();

    int32_t FID = 0;
    std::atomic<bool> FPreparado{false};
    /// Preparado set true by the animator for the coming start sequence.
    std::atomic<bool> FPreparadoAsignado{false};
    // Off the run thread only: the last preparation made there, until a run or a step uses the
    // elements; and whether a start that its run thread prepares again is under way.
    std::optional<TClavePreparacion> FPreparacionVigente;
    bool FArrancando = false;
    /// Paso is under way: its preparation builds the run plans, as its steps run here.
    bool FDandoPaso = false;
};

/// SetDatosProyecto(Datos) on every engine of an analysis, their preparations side by side on
/// threads of their own while this thread waits (serving the invoker on the main thread), all
/// taking one evaluation order (and one compiled form for equal equation texts): one after
/// another they would leave the cores idle for as long as the runs take on all of them. Each
/// engine ends as its own SetDatosProyecto leaves it, with no shared order set; what one raises
/// (TErrorFis 1015) is raised here once all are done, the first engine's in the list first.
void EntregarDatosJuntos(const std::vector<TMotorSensibilidad*>& Motores, TDatosProyecto* Datos);
/// Iniciar on every engine, in order; the stopped ones prepare on their run threads taking one
/// evaluation order, made for the model as it is now, and drop it once prepared. Their run plans
/// that come out equal run one program, and their equal equation texts one compiled form, each
/// over its own engine's values.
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
