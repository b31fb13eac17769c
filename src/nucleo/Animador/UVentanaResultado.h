#pragma once

// A result window as the result-window manager sees it: a kind, a name, the run commands, its
// stored record. The animator window (TVentanaAnimador) holds one animator and its place on the
// screen; a window of a kind not built here, or whose record could not be read, is kept as the
// bytes it was read from (TVentanaGuardada) and written back unchanged.

#include "Animador/UAnimador.h"
#include "Animador/UAnimadorDisenable.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UMensaje.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCondicionesAnimador;
class TDatosEnMemoria;
class TDatosProyecto;
class TEscenario;

/// The kind codes of the stored window list.
enum TTipoVentanaResultado : int32_t {
    tvAnimadorDisenable = 0,
    tvGraficador = 1,
    tvGraficadorEscenarios = 2,
    tvGraficadorParametros = 3,
};

class IVentanaResultado : public TObjeto, public IElementoAlmacenable {
public:
    /// The kind code stored in the window list.
    virtual int32_t TipoVentana() const = 0;
    /// A window the user sees and the list shows; false for a stored entry of an unknown kind.
    virtual bool Visible() const { return true; }
    /// A window that can be run and activated (false for a window kept as bytes).
    virtual bool Activa() const { return true; }
    virtual std::string Nombre() const = 0;
    virtual std::string Descripcion() const = 0;
    virtual double FechaCreacion() const = 0;
    /// A designed animator: the list enables "Diseñar" for it.
    virtual bool Disenable() const { return TipoVentana() == tvAnimadorDisenable; }
    virtual void ColocarInformacionAnimador(const std::string& Nombre,
                                            const std::string& Descripcion) = 0;
    virtual void SetDatos(TDatosProyecto* Datos) = 0;
    virtual TDatosProyecto* Datos() const = 0;
    virtual void SetOnMensaje(TEventoMensaje Value) = 0;
    /// 0 none, 1 running, 2 paused, 3 stopped.
    virtual uint8_t EstadoSimulacion() const { return 0; }
    virtual TEscenario* Escenario() const { return nullptr; }
    virtual void SetEscenario(TEscenario*) {}
    virtual void Iniciar() {}
    virtual void Detener() {}
    virtual void Paso() {}
    virtual void Pausa() {}
    /// The condition pair of the window's animator; nullptr when it has none.
    virtual TCondicionesAnimador* Condiciones() { return nullptr; }
    /// Copies Value into the window's pair.
    virtual void SetCondiciones(const TCondicionesAnimador&) {}
    /// Its record keeps its simulation conditions (a parameter window's does not).
    virtual bool GuardaCondiciones() const { return true; }
    /// Design (true) or run state of a designed animator's controls.
    virtual void SetEnDiseno(bool) {}
    /// A designed animator's tool bar, shown only in design state.
    virtual void MostrarBarraHerramientas() {}
    virtual void OcultarBarraHerramientas() {}
    /// While set, the data were just handed (and the model prepared with them): activating the
    /// window does not hand them again.
    virtual void SetDatosRecienDados(bool) {}
};

/// The logic of the child window around one animator: caption, activation, the run commands and
/// the record (top, left, width and height as Int32, then the animator's record). The widget
/// derived from it gives the place on the screen and shows the caption.
class TVentanaAnimador : public IVentanaResultado {
public:
    static constexpr const char* kCadenaTitulo = "[Presentacion de Resultados]";

    /// Takes the animator.
    explicit TVentanaAnimador(std::unique_ptr<TAnimador> Animador, int32_t Tipo);
    ~TVentanaAnimador() override;

    TAnimador& Animador() const { return *FAnimador; }
    int32_t TipoVentana() const override { return FTipo; }
    std::string Nombre() const override { return FAnimador->Nombre(); }
    std::string Descripcion() const override { return FAnimador->Descripcion(); }
    double FechaCreacion() const override { return FAnimador->FechaCreacion(); }
    /// Raises TErrorProgramacion before the project data were given.
    void ColocarInformacionAnimador(const std::string& Nombre,
                                    const std::string& Descripcion) override;
    /// The animator's data (which prepares the model), then the caption.
    void SetDatos(TDatosProyecto* Datos) override;
    TDatosProyecto* Datos() const override { return FAnimador->Datos(); }
    void SetOnMensaje(TEventoMensaje Value) override { FOnMensaje = std::move(Value); }
    uint8_t EstadoSimulacion() const override { return FAnimador->EstadoSimulacion(); }
    TEscenario* Escenario() const override { return FAnimador->Escenario(); }
    void SetEscenario(TEscenario* Value) override { FAnimador->SetEscenario(Value); }
    void Iniciar() override { FAnimador->IniciarAnimacion(); }
    void Detener() override { FAnimador->PararAnimacion(); }
    void Paso() override { FAnimador->PasoAnimacion(); }
    void Pausa() override { FAnimador->PausaAnimacion(); }
    TCondicionesAnimador* Condiciones() override { return &FAnimador->Condiciones(); }
    void SetCondiciones(const TCondicionesAnimador& Value) override
    {
        FAnimador->SetCondiciones(Value);
    }
    bool GuardaCondiciones() const override { return FAnimador->GuardaCondiciones(); }

    /// Project title + " - " + animator name + " " + the kind's tag (CadenaTitulo).
    std::string Titulo() const;
    /// "[Presentacion de Resultados]" here.
    virtual std::string CadenaTitulo() const { return kCadenaTitulo; }
    /// Shows Titulo(); nothing here.
    virtual void ActualizarTitulo() {}
    /// The window became active: the data again to the animator (which prepares the model with
    /// what changed) unless they were just handed, then message 2 (1, 0) and message 8 with the
    /// description for panel 2.
    void AlActivarse();
    void SetDatosRecienDados(bool Value) override { FDatosRecienDados = Value; }

    /// Top, left, width, height of the window.
    struct TLugar {
        int32_t Top = 0, Left = 0, Width = 0, Height = 0;
    };
    virtual TLugar Lugar() const { return FLugar; }
    virtual void SetLugar(const TLugar& Value) { FLugar = Value; }
    /// The place last set (read from the record), for a host that places the window later.
    const TLugar& LugarGuardado() const { return FLugar; }

    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

protected:
    void EnviarMensaje(TMensaje& Mensaje);

private:
    std::unique_ptr<TAnimador> FAnimador;
    int32_t FTipo;
    TEventoMensaje FOnMensaje;
    TLugar FLugar;
    bool FDatosRecienDados = false;
};

/// A window kept as the bytes of its record: a kind not built yet, or a record that could not
/// be read. Listed with the name, description and date read from its record when it holds them;
/// renaming rewrites those fields; it is written back as it came otherwise.
class TVentanaGuardada : public IVentanaResultado {
public:
    TVentanaGuardada(int32_t Tipo, std::vector<uint8_t> Registro);

    int32_t TipoVentana() const override { return FTipo; }
    bool Visible() const override { return FTipo >= 0 && FTipo <= tvGraficadorParametros; }
    bool Activa() const override { return false; }
    std::string Nombre() const override { return FNombre; }
    std::string Descripcion() const override { return FDescripcion; }
    double FechaCreacion() const override { return FFecha; }
    void ColocarInformacionAnimador(const std::string& Nombre,
                                    const std::string& Descripcion) override;
    void SetDatos(TDatosProyecto* Datos) override { FDatos = Datos; }
    TDatosProyecto* Datos() const override { return FDatos; }
    void SetOnMensaje(TEventoMensaje) override {}
    const std::vector<uint8_t>& Registro() const { return FRegistro; }

    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// Held windows are made from their bytes, never read.
    [[nodiscard]] bool Cargar(TDatosEnMemoria&) override { return false; }

private:
    /// Where the name field starts in the record (after the window's place and, for a plain
    /// results window, its version byte), and whether name, description and date are there.
    int64_t InicioNombre() const;
    bool LeerInformacion();

    int32_t FTipo;
    std::vector<uint8_t> FRegistro;
    std::string FNombre;
    std::string FDescripcion;
    double FFecha = 0;
    /// End of the date field when the information was read; 0 otherwise.
    int64_t FFinInformacion = 0;
    TDatosProyecto* FDatos = nullptr;
};
