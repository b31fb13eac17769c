#pragma once

// The animators of the sensitivity windows: a pool of engines of one kind started side by side,
// run i feeding curve and column i of the view that was active when the runs started. Each run
// reads its point on its own thread and hands it over as a value; the main thread takes the
// points in batches, at the pace its event loop allows, so that no run waits for the drawing.

#include "Animador/UAnimador.h"
#include "Sensibilidad/Escenarios/UMotorEscenarios.h"
#include "Sensibilidad/UVistasSensibilidad.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class TCondiciones;
class TGraficadorBase;
class TMotorSensibilidad;

class TAnimadorSensibilidad : public TAnimador {
public:
    ~TAnimadorSensibilidad() override;

    TClaseSensibilidad Clase() const { return FClase; }
    TGraficadorBase& Graficador() const { return *FGraficador; }
    TVistaGraficadorBase* CrearVistaGraficador() { return FGraficador->CrearVista(); }
    int NumMotores() const { return static_cast<int>(FMotores.size()); }
    TMotorSensibilidad& MotorDeCorrida(int Indice) const { return *FMotores.at(Indice); }
    /// The runs of the last start or step.
    int Corridas() const { return FCorridas; }
    /// The view the runs of the last start or step feed; nullptr once they stopped.
    TVistaSensibilidad* VistaEnCorrida() const { return FVistaEnCorrida; }

    /// The data to every engine, prepared side by side (one engine's failure does not keep the
    /// others from theirs); the views read engine 0's list.
    void SetDatos(TDatosProyecto* Value) override;
    /// Running while a run runs; else paused while one is paused; else stopped (also with no
    /// run), so that runs that finished never hide the ones still paused.
    uint8_t EstadoSimulacion() const override;
    TEscenario* Escenario() const override;
    /// The scenario runs choose their own scenarios.
    void SetEscenario(TEscenario*) override {}
    /// The animation part kept; the simulation part into every engine.
    void SetCondiciones(const TCondicionesAnimador& Value) override;
    /// Every engine copies Fuente into its own conditions.
    void CambiarCondicionDeMotores(const TCondiciones& Fuente);

    bool PuedeIniciarAnim() override;
    /// With runs paused: they go on (finished ones stay finished). Otherwise the active view's
    /// runs start side by side.
    void IniciarAnimacion() override;
    void PararAnimacion() override;
    /// With runs under way: one recording interval of each that has not finished. Otherwise the
    /// active view's runs begin with one interval each, on this thread.
    void PasoAnimacion() override;
    /// With a run running: the running ones pause. Otherwise the paused ones go on.
    void PausaAnimacion() override;
    void PausarAnimacion() override;
    void ReanudarAnimacion() override;
    void CambiarValorDe(const std::string& Variable, double NuevoValor, int Posicion) override;

    /// The points waiting for the main thread go to the view (main thread).
    void Drenar();

protected:
    /// Takes the book and the pool; every engine is numbered with its place.
    TAnimadorSensibilidad(TClaseSensibilidad Clase, std::unique_ptr<TGraficadorBase> Graficador,
                          std::vector<std::unique_ptr<TMotorSensibilidad>> Motores);

    /// The runs the view asks for, each engine set up for its run; -1, after telling the user
    /// why, when nothing may run.
    virtual int PrepararCorridas(TVistaSensibilidad& Vista) = 0;
    /// Run Corrida's name for the user: its number and the title of its curve.
    static std::string NombreCorrida(const TVistaSensibilidad& Vista, int Corrida);

    /// Only the view of the runs starts (the others keep what they show); the book's commands
    /// that would change its series wait for the runs to stop.
    bool IniciarControles() override;
    void DetenerControles() override;
    bool CargarControles(TDatosEnMemoria& S) override;
    bool GuardarControles(TDatosEnMemoria& S) override;
    /// Not while the runs of a start are being set going: those not started yet still read
    /// stopped. The state is asked once all have (EstadoTrasArrancar).
    void AtenderCambioEstado() override;
    void PasoMotor(TMotor& Sender) override;
    void PrepararMotor(TMotor& Sender, bool& HuboError) override;

    const std::vector<std::unique_ptr<TMotorSensibilidad>>& Motores() const { return FMotores; }
    /// Shows message 1015 with the text of a start that cannot be made, then Motivo (what is
    /// missing) on a line of its own when given.
    static void NoSePuedeIniciar(const std::string& Motivo = std::string());

private:
    /// Some run of the last start or step has not stopped.
    bool CorridaEnCurso() const;
    /// The active view's runs, their views ready; 0 when nothing was started.
    int EmpezarCorridas();
    /// The first Corridas engines, set up for their runs, prepare side by side; true when every
    /// run can start. Otherwise message 1015 names each run that cannot and why, and nothing
    /// starts.
    bool RevisarCorridas(const TVistaSensibilidad& Vista, int Corridas);
    std::vector<TMotorSensibilidad*> DeCorrida() const;
    /// Sets the runs going through Poner, then reports the window's state once.
    void Arrancar(const std::function<void()>& Poner);
    /// After the runs of a start or step began: message 4, and the end when none goes on.
    void EstadoTrasArrancar();

    TClaseSensibilidad FClase;
    std::unique_ptr<TGraficadorBase> FGraficador;
    int FCorridas = 0;
    TVistaSensibilidad* FVistaEnCorrida = nullptr;
    bool FArrancando = false;
    /// What the check of the runs worked out for their start.
    TPreparacionJunta FPreparacion;
    std::mutex FCerrojo; // guards what follows
    std::shared_ptr<const TLecturaCorridas> FLectura;
    std::vector<TPuntoCorrida> FPuntos;
    bool FDrenajePendiente = false;
    // Declared last: freed first, each joining its thread while all it reaches lives.
    std::vector<std::unique_ptr<TMotorSensibilidad>> FMotores;
};

/// The scenario analysis: 11 scenario engines, up to 10 runs, run i with the active view's
/// scenario i. Its record stores the engines' conditions, engine 0's scenario, the speed and
/// the return flag.
class TAnimadorEscenarios : public TAnimadorSensibilidad {
public:
    static constexpr int kMotores = 11;
    static constexpr int kCorridasMaximas = 10;
    static constexpr const char* kTextoMaximo = "Tarvesino 4.5 acepta un m\xE1ximo de 10 escenarios.";

    /// A plain book with views of the kind when nullptr.
    explicit TAnimadorEscenarios(std::unique_ptr<TGraficadorBase> Graficador = nullptr);

    void SetDatos(TDatosProyecto* Value) override;
    /// Name, description, date, the book, the 11 engines' conditions, engine 0's scenario name
    /// (21 bytes), the speed and the return flag.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// The same record; every engine gets the project's scenario of that name (the first when
    /// none bears it), once the data are there; a speed above 10 gives 10.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    bool GuardaCondiciones() const override { return true; }

protected:
    int PrepararCorridas(TVistaSensibilidad& Vista) override;

private:
    void ElegirEscenarioGuardado();
    std::optional<std::array<char, 21>> FEscenarioGuardado;
};

/// The parameter analysis: 21 parameter engines, up to 20 runs, with the settings of the
/// active view. Its record is the base record (name, description, date, the book).
class TAnimadorParametros : public TAnimadorSensibilidad {
public:
    static constexpr int kMotores = 21;
    static constexpr int kCorridasMaximas = 20;
    static constexpr const char* kTextoMaximo =
        "Tarvesino 4.5 acepta un m\xE1ximo de 20 variaciones de par\xE1metros.";

    explicit TAnimadorParametros(std::unique_ptr<TGraficadorBase> Graficador = nullptr);

    /// The settings of the last start or step.
    const TDatosDeParametros& DatosDeParametros() const { return FDatosDeParametros; }
    /// Every run uses Value, with its own parameter value on top; nullptr is ignored.
    void SetEscenario(TEscenario* Value) override;

protected:
    int PrepararCorridas(TVistaSensibilidad& Vista) override;

private:
    TDatosDeParametros FDatosDeParametros;
};
