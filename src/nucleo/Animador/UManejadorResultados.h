#pragma once

// The result-window manager of a project: it creates, names, lists, activates and removes the
// project's result windows, forwards the main window's run commands to the active one, opens
// the conditions and variable dialogs for it, passes the windows' messages on to the project,
// and writes and reads the whole set as the project file entry "PresentacionResultados".
// Windows are made by creators registered by kind, so that every kind plugs in where it is
// built; a stored window of a kind without a creator is kept as bytes and written back.

#include "Animador/UVentanaResultado.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UObjeto.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TCondiciones;
class TCondicionesAnimador;
class TDatosEnMemoria;
class TDatosProyecto;
class TEscenario;

/// One row of the "Animadores" window.
struct TItem {
    std::string Nombre;
    std::string FechaCreacion; // short date text
    std::string Descripcion;
    bool Disenable = false;
    bool operator==(const TItem&) const = default;
};
using TVecItem = std::vector<TItem>;

/// Where result windows live: the main window's area of child windows. Main thread.
class IAnfitrionResultados {
public:
    virtual ~IAnfitrionResultados() = default;
    /// Makes the window a child of the area; the manager keeps owning it.
    virtual void Agregar(IVentanaResultado& Ventana) = 0;
    /// Takes it out of the area before the manager frees it.
    virtual void Quitar(IVentanaResultado& Ventana) = 0;
    /// Restores it when minimized, shows it and gives it the focus.
    virtual void Activar(IVentanaResultado& Ventana) = 0;
    /// It is the area's active child.
    virtual bool EsActiva(const IVentanaResultado& Ventana) const = 0;
};

/// The dialogs the manager opens; each answers true when the user accepted, with the values
/// edited in place. Main thread.
class IDialogosResultados {
public:
    virtual ~IDialogosResultados() = default;
    /// "Condiciones de Simulación" (a plain results window).
    virtual bool EditarCondicionesSimulacion(TCondiciones& Condiciones) = 0;
    /// The same with the animation group (every other window).
    virtual bool EditarCondicionesAnimador(TCondicionesAnimador& Condiciones) = 0;
    /// "Datos del Animador".
    virtual bool EditarDatosAnimador(std::string& Nombre, std::string& Descripcion) = 0;
    /// "Modificar Variables" for the window's engine.
    virtual void ModificarVariables(IVentanaResultado& Ventana) = 0;
    /// The "Animadores" window, created when needed, shown with Filas.
    virtual void MostrarListaAnimadores(const TVecItem& Filas) = 0;
    /// Its rows again, when it is open.
    virtual void ActualizarListaAnimadores(const TVecItem& Filas) = 0;
    /// Closes it when it is open.
    virtual void CerrarListaAnimadores() = 0;
};

/// Makes an empty window of one kind.
using TCreadorVentana = std::function<std::unique_ptr<IVentanaResultado>()>;
/// Whether a stored record of the kind is read into a new window (true) or kept as bytes.
using TLectorPosible = std::function<bool(const std::vector<uint8_t>& Registro)>;

class TManejadorResultados : public TObjeto {
public:
    static constexpr const char* kEntrada = "PresentacionResultados";
    static constexpr const char* kNombreGraficador = "Graficador";
    static constexpr const char* kNombreEscenarios = "Sensibilidad_Escenarios";
    static constexpr const char* kNombreParametros = "Sensibilidad_Parametros";
    static constexpr const char* kDescripcionGraficador = "ventana clasica de graficación";

    /// Neither is owned; both outlive the manager. Dialogos may be null (no dialog opens).
    TManejadorResultados(IAnfitrionResultados& Anfitrion, IDialogosResultados* Dialogos);
    /// Frees every window, first to last, after taking it out of the area.
    ~TManejadorResultados() override;
    TManejadorResultados(const TManejadorResultados&) = delete;
    TManejadorResultados& operator=(const TManejadorResultados&) = delete;

    /// CrearParaLeer, when given, makes the windows that a stored record fills: it may leave
    /// out what a new window shows and the record replaces at once.
    void RegistrarCreador(int32_t Tipo, TCreadorVentana Crear, TLectorPosible PuedeLeer = {},
                          TCreadorVentana CrearParaLeer = {});
    void SetOnMensaje(TEventoMensaje Value) { FOnMensaje = std::move(Value); }
    TDatosProyecto* Datos() const { return FDatos; }
    /// Stores the data and gives them to every window (each prepares its model again).
    void SetDatos(TDatosProyecto* Value);

    /// Reads the entry at S's position to its end. An entry that cannot be read empties the
    /// list, shows message 1053 and is kept to be written back as it came until the windows
    /// change; a window whose record cannot be read shows 1053 (once per load) and is kept as
    /// its bytes. A packed stream without lists changes nothing. False for both.
    [[nodiscard]] bool CargarDesdeEspacio(TDatosEnMemoria& S);
    /// Whether the last load kept the entry, or a window's record, as its bytes because it
    /// could not be read.
    bool ConservaIlegibles() const { return FEntradaIlegible.has_value() || FRegistrosIlegibles; }
    /// Appends the entry; message 5 (1, 0) on success.
    [[nodiscard]] bool GuardarEnEspacio(TDatosEnMemoria& S);
    /// The set was saved or loaded since its last change.
    bool Guardado() const { return FGuardado; }
    /// Message 5 (1, 0): the whole project file was written.
    void MarcarGuardado() { Enviar(5, 1, 0, this); }
    /// Whether writing the entry counts as saved by itself (the default); a project that
    /// writes several entries into one file turns it off and calls MarcarGuardado.
    void SetGuardadoAlEscribir(bool Value) { FGuardadoAlEscribir = Value; }

    int NumVentanas() const { return static_cast<int>(FVentanas.size()); }
    IVentanaResultado* Ventana(int Indice) const { return FVentanas.at(Indice).get(); }
    /// The last listed window that is the area's active child and can run; nullptr when none.
    IVentanaResultado* FormAnimadorActivo() const;
    /// The first listed window named Nombre ignoring case; nullptr when none.
    IVentanaResultado* BuscarFormAnimador(const std::string& Nombre) const;
    std::string NombreDisponible(const std::string& Nombre) const;
    std::string NombreDisponibleEscenarios(const std::string& Nombre) const;
    std::string NombreDisponibleParametros(const std::string& Nombre) const;

    // The commands of the main window, for the active window.
    void Iniciar();
    void Paso();
    void Pausa();
    void Detener();
    uint8_t EstadoSimulacion() const;
    TEscenario* Escenario() const;
    void SetEscenario(TEscenario* Value);
    void CondicionesSimulacion();
    void ModificarVariables();
    void VerListaDeAnimadores();
    void EliminarAnimadorActual();
    void PropiedadesAnimadorActual();

    /// New windows; nullptr when the project forbids it (message 1044 unless Pasar is set) or
    /// when no creator of the kind is registered.
    IVentanaResultado* CrearFormAnimadorParaDisenar(const std::string& Nombre,
                                                    const std::string& Descripcion,
                                                    bool Pasar_sobre_toda_restriccion = false);
    IVentanaResultado* CrearFormGraficador(const std::string& Nombre,
                                           const std::string& Descripcion,
                                           bool Pasar_sobre_toda_restriccion = false);
    IVentanaResultado* CrearFormGraficadorEscenarios(const std::string& Nombre,
                                                     const std::string& Descripcion,
                                                     bool Pasar_sobre_toda_restriccion = false);
    IVentanaResultado* CrearFormGraficadorParametros(const std::string& Nombre,
                                                     const std::string& Descripcion,
                                                     bool Pasar_sobre_toda_restriccion = false);

    void ActivarFormAnimador(IVentanaResultado* Ventana);
    /// An absent name sends message 10 (1016, "No existe ningun formulario con el nombre: ").
    IVentanaResultado* ActivarFormAnimador(const std::string& Nombre);
    void EliminarFormAnimador(IVentanaResultado* Ventana);
    void EliminarFormAnimador(const std::string& Nombre);
    void MostrarFormAnimEnEstadoDiseno(const std::string& Nombre);
    void MostrarFormAnimEnEstadoEjecucion(const std::string& Nombre);

    // What the "Animadores" window reports.
    void CrearFormDesdeLista(const std::string& Nombre, const std::string& Descripcion);
    void PuedeAnexarItem(const TItem& Item, bool& NombreValido, std::string& NomSugerido) const;
    /// Renames and describes the window named Nombre; a new name that another window bears
    /// (ignoring case) shows message 1016 "Ya existe" and changes nothing.
    void CambioDatosForm(const std::string& Nombre, const std::string& NuevoNombre,
                         const std::string& Descripcion);
    TVecItem LlenarVecItem() const;

    /// Message 5 sets the saved flag (Parametro1 1: saved or loaded); then to the project.
    void RecibirMensaje(TMensaje& Mensaje);

private:
    struct TCreador {
        TCreadorVentana Crear;
        TLectorPosible PuedeLeer;
        TCreadorVentana CrearParaLeer;
    };
    IVentanaResultado* CrearVentana(int32_t Tipo, const std::string& Nombre,
                                    const std::string& Descripcion, bool Pasar,
                                    const char* Accion);
    /// A new window starts with the simulation conditions of the window in front, else of the
    /// last listed one that has them: those the modeller already set for this model.
    void TomarCondicionesEnUso(IVentanaResultado& Nueva) const;
    /// Fuente's simulation conditions into Destino's pair; Destino keeps its scenario.
    static void CopiarCondiciones(IVentanaResultado& Fuente, IVentanaResultado& Destino);
    void AgregarFormAnimador(IVentanaResultado& Ventana, const std::string& Nombre,
                             const std::string& Descripcion);
    std::string NombreConPrefijo(const std::string& Nombre, const std::string& Prefijo) const;
    void Enviar(int32_t Id, int32_t P1, int32_t P2, TObjeto* Generador,
                const std::string& Texto = {});
    void ActualizarLista();
    /// The user changed the set: an entry kept unread is not written back any more.
    void Cambio() { FEntradaIlegible.reset(); }
    void VaciarLista();
    bool LeerVentanas(TDatosEnMemoria& Indice, TDatosEnMemoria& Datos,
                      std::vector<std::unique_ptr<IVentanaResultado>>& Ventanas);
    std::unique_ptr<IVentanaResultado> LeerVentana(int32_t Tipo, std::vector<uint8_t> Registro,
                                                   bool& MostroError);

    IAnfitrionResultados& FAnfitrion;
    IDialogosResultados* FDialogos;
    std::map<int32_t, TCreador> FCreadores;
    TDatosProyecto* FDatos = nullptr;
    TEventoMensaje FOnMensaje;
    bool FGuardado = false;
    bool FGuardadoAlEscribir = true;
    IVentanaResultado* FFormAnimadorActivo = nullptr;
    std::optional<std::vector<uint8_t>> FEntradaIlegible;
    bool FRegistrosIlegibles = false;  // a window's record of the last load was not read
    std::vector<std::unique_ptr<IVentanaResultado>> FVentanas;
};
