#pragma once
// What a project holds of its windows, and what it needs of the main window: small
// interfaces, so that the project is tested with fakes and every kind of window can be
// plugged in by its own unit. A project (TProyecto) owns one of each window, made by the
// factory TFabricaVentanasProyecto, and talks to it only through these interfaces.

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UMensaje.h"
#include "Editor/ULienzo.h"
#include "Influencias/UVistasInfluencia.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IImpresionForrester;
class IServicioDialogos;
class QWidget;
class TDatosEnMemoria;
class TDatosProyectoTarvesino;
class TListaEscenarios;

/// The tag a child window carries (the widget property "TagVentana"): 0 for the stock-and-flow
/// window and every result window, 1 for the influence window. Routed diagram commands go by it.
inline constexpr const char* kPropiedadTag = "TagVentana";
int TagDeVentana(const QWidget* Ventana);
void PonerTagVentana(QWidget* Ventana, int Tag);

/// The bytes of Espacio from its position to its end: a block a window keeps as it was read.
std::vector<uint8_t> BytesRestantes(const TDatosEnMemoria& Espacio);
/// Appends Bytes to Espacio.
void EscribirBytes(TDatosEnMemoria& Espacio, const std::vector<uint8_t>& Bytes);
/// Frees a project window: with the child window that holds it, when it is in one.
void LiberarVentana(QWidget* Ventana);


/// What both diagram windows (stock-and-flow and influence) answer to. Every operation has a
/// do-nothing default, so a window implements only what it has.
class IVentanaDiagrama {
public:
    virtual ~IVentanaDiagrama() = default;

    /// The child widget the main window shows; owned by this object.
    virtual QWidget* Ventana() = 0;
    /// Where the window's messages go (the project's relay).
    virtual void SetOnMensaje(TEventoMensaje Evento) = 0;

    /// True when nothing changed since the last load or save.
    virtual bool Guardado() const = 0;
    /// Told by the project once the whole file was written; the window then reports message 5.
    virtual void MarcarGuardado() = 0;

    // Routed commands and properties (the project sends them to the active diagram).
    virtual void Copiar() {}
    virtual void Cortar() {}
    virtual void Pegar() {}
    virtual void BuscarElemento() {}
    virtual void DescripcionSector() {}
    virtual void ZoomMas() {}
    virtual void ZoomMenos() {}
    virtual float Zoom() const { return 1.0f; }
    virtual void SetZoom(float) {}
    virtual uint8_t ElementoSeleccionado() const { return 12; /* Flecha */ }
    virtual void SetElementoSeleccionado(uint8_t) {}
    virtual bool MantenerTipoElemento() const { return false; }
    virtual void SetMantenerTipoElemento(bool) {}
    virtual TEstiloPluma TipoPlumaSector() const { return TEstiloPluma::psSolid; }
    virtual void SetTipoPlumaSector(TEstiloPluma) {}
    virtual int AnchoPlumaSector() const { return 0; }
    virtual void SetAnchoPlumaSector(int) {}
    virtual TDrawingTool FormaSectorSector() const { return TDrawingTool::dtRoundRect; }
    virtual void SetFormaSectorSector(TDrawingTool) {}
    virtual uint32_t ColorSector() const { return 0; }  // 0x00BBGGRR
    virtual void SetColorSector(uint32_t) {}
    virtual uint8_t TipoVista() const { return 0; }
    virtual void SetTipoVista(uint8_t) {}
    virtual bool ExisteAlgunElementoSeleccionado() const { return false; }
    /// An element other than a link is selected: what the element and format dialogs act on.
    virtual bool ExisteElementoSeleccionado() const { return ExisteAlgunElementoSeleccionado(); }
    /// The edit commands of the main window's menu, called directly: a synthetic key press
    /// would be offered to the menu's own shortcuts first.
    virtual void SeleccionarTodo() {}
    virtual void EliminarSeleccion() {}
    /// The element dialog of the one selected element.
    virtual void EditarSeleccion() {}
    virtual void EditarFormatoSeleccion() {}
    /// Picture (Filtro 1 bitmap, 2 metafile) or text (1 rich text, 2 plain text) export.
    virtual void ExportarModeloGrafico(const std::filesystem::path&, int) {}
    virtual void ExportarModeloTexto(const std::filesystem::path&, int) {}
};

/// The stock-and-flow window: the project's model ("ArchivoModelo") and its window block
/// ("PropiedadesModelo"). Closing it by the user closes the whole project: the window calls
/// the close request set by SetOnCerrar after its own close handling has finished (queued),
/// and stays open when the project answers that it did not close.
class IVentanaForrester : public IVentanaDiagrama {
public:
    /// Reads the model stream at the stream's position into the project data (asking the
    /// password when the project forbids viewing the model). False when it does not load; the
    /// window reports its own errors.
    virtual bool CargarDesdeEspacio(TDatosEnMemoria& Espacio) = 0;
    virtual bool CargarPropiedadesForrester(TDatosEnMemoria& Espacio) = 0;
    /// Appends the model stream and the window block; false when they cannot be written.
    virtual bool GuardarEnEspacio(TDatosEnMemoria& Espacio) = 0;
    virtual bool GuardarPropiedadesForrester(TDatosEnMemoria& Espacio) = 0;
    /// The older single-file reader, on the file the user chose.
    virtual bool Abrir(const std::filesystem::path& Archivo) = 0;
    virtual void SetOnCerrar(std::function<void()> Evento) = 0;

    virtual void DesHacer() {}
    virtual void ReHacer() {}
    virtual void EditarEscenarios() {}
    /// The administration dialog; true when new data were confirmed.
    virtual bool VerAdministracion() = 0;
    virtual std::string EscenarioActual() const { return {}; }
    virtual void SetEscenarioActual(const std::string&) {}
    /// Makes the elements an influence diagram asks for, as one step of undo; answers how many
    /// were made.
    virtual int GenerarForresterDeInfluencias(const std::vector<TPedidoGenerar>&) { return 0; }
    /// What the project print dialog prints of this window (owned by it); nullptr when it
    /// cannot print.
    virtual IImpresionForrester* Impresion() { return nullptr; }
};

/// The influence window: the entries "ArchivoInfluencias" and "PropiedadesModeloI". Closing it
/// by the user minimizes it.
class IVentanaInfluencias : public IVentanaDiagrama {
public:
    virtual bool CargarDesdeEspacio(TDatosEnMemoria& Espacio) = 0;
    virtual bool CargarPropiedadesInfluencia(TDatosEnMemoria& Espacio) = 0;
    /// An empty diagram stream means "nothing to store": the project then leaves both
    /// entries of the file as they are.
    virtual bool GuardarEnEspacio(TDatosEnMemoria& Espacio) = 0;
    virtual bool GuardarPropiedadesInfluencia(TDatosEnMemoria& Espacio) = 0;
    /// The diagram read could not be: it is kept as its bytes, shown empty and not changed.
    virtual bool DiagramaConservado() const { return false; }
    /// The diagram's entry could not even be taken out of the file, which keeps it as it is
    /// stored: the window shows it could not be read, as above, with no message of its own
    /// and nothing of it to write.
    virtual void ConservarIlegible() {}
    virtual bool ExisteAlgunElementoSeleccionado() const override { return false; }
    virtual void EditarElemento() {}
    virtual void EditarFormatoElemento() {}
    /// Shows the project's administration data again after they changed.
    virtual void ColocarPropiedades() {}
    /// How the window makes the stock-and-flow elements it generates (the project's own
    /// stock-and-flow window).
    virtual void SetGenerarForrester(TGenerarElementos) {}
};

/// The kinds of result window the main window's commands create.
enum class TTipoVentanaResultados : uint8_t { Graficador, Animador, SensibilidadEscenarios,
                                              SensibilidadParametros };

/// The result-window manager of a project: the entry "PresentacionResultados" and every
/// result window. The main window's run and result commands reach it through the project.
/// Its windows carry the tag 0 (see PonerTagVentana) and are shown by the manager itself.
class IManejadorResultados {
public:
    virtual ~IManejadorResultados() = default;

    virtual void SetOnMensaje(TEventoMensaje Evento) = 0;
    /// The project's dialogs (borrowed), for the controls of its windows that open files.
    virtual void SetDialogos(IServicioDialogos*) {}
    /// The project data; set again after the administration changed (every result window
    /// then prepares its model anew).
    virtual void SetDatos(TDatosProyectoTarvesino* Datos) = 0;
    /// Reads the whole set of result windows at the stream's position; false when some of it
    /// could not be read (kept as its bytes or lost).
    virtual bool CargarDesdeEspacio(TDatosEnMemoria& Espacio) = 0;
    /// Appends the whole set; false when it cannot be written.
    virtual bool GuardarEnEspacio(TDatosEnMemoria& Espacio) = 0;
    virtual bool Guardado() const = 0;
    virtual void MarcarGuardado() = 0;

    /// True for the manager's own windows (its result windows and its animator list).
    virtual bool PoseeVentana(const QWidget* Ventana) const = 0;
    /// The main window's active child changed to Ventana (one of the manager's or not).
    virtual void VentanaActivada(QWidget*) {}
    /// The result window that was the active child last and is still shown; nullptr when none.
    virtual QWidget* UltimaVentanaActiva() const { return nullptr; }

    /// The run commands of the active result window, and its state (TEstadoSimulacion ordinal:
    /// 0 none, 1 running, 2 paused, 3 stopped).
    virtual void Iniciar() {}
    virtual void Pausa() {}
    virtual void Paso() {}
    virtual void Detener() {}
    virtual uint8_t EstadoSimulacion() const { return 0; }
    virtual void CondicionesSimulacion() {}
    virtual void ModificarVariables() {}

    /// Creates a result window; PasarSobreTodaRestriccion false keeps the project's
    /// protection against creating result windows.
    virtual void CrearVentana(TTipoVentanaResultados, const std::string& /*Nombre*/,
                              const std::string& /*Descripcion*/,
                              bool /*PasarSobreTodaRestriccion*/) {}
    virtual void EliminarFormPresentacionResultados() {}
    virtual void PropiedadesFormPresentacionResultados() {}
    virtual void VerListaDeAnimadores() {}
    /// The scenario of the active result window, by name (empty: none).
    virtual std::string Escenario() const { return {}; }
    virtual void SetEscenario(const std::string&) {}
};

/// Answers of a confirmation box.
enum class TRespuesta : uint8_t { Si, No, Cancelar };

/// The project's modal questions and file dialogs, so that tests never block.
class IServicioDialogos {
public:
    virtual ~IServicioDialogos() = default;
    /// Texto (Windows-1252) with Yes and No, and Cancel when ConCancelar.
    virtual TRespuesta Preguntar(const std::string& Texto, bool ConCancelar) = 0;
    /// The project save dialog with a suggested name; an empty path when cancelled.
    virtual std::filesystem::path GuardarProyectoComo(const QString& Sugerido) = 0;
    /// The project open dialog; an empty path when cancelled.
    virtual std::filesystem::path AbrirProyecto() = 0;
    /// The picture open dialog (the pictures Qt reads); an empty path when cancelled.
    virtual std::filesystem::path AbrirImagen() = 0;
};

/// Where the project's windows live: the main window's child-window area.
class IAreaVentanas {
public:
    virtual ~IAreaVentanas() = default;
    /// The widget of the active child window, nullptr without one.
    virtual QWidget* VentanaActiva() const = 0;
    /// Shows Ventana as a child window and activates it.
    virtual void Mostrar(QWidget* Ventana) = 0;
    virtual void Activar(QWidget* Ventana) = 0;
};

/// Makes the windows of one project. The program installs the real windows; tests install
/// fakes. Each window is made with the project's data object, which outlives it.
class TFabricaVentanasProyecto {
public:
    virtual ~TFabricaVentanasProyecto() = default;
    virtual std::unique_ptr<IVentanaForrester> CrearForrester(TDatosProyectoTarvesino& Datos) = 0;
    virtual std::unique_ptr<IVentanaInfluencias> CrearInfluencias(
        TDatosProyectoTarvesino& Datos) = 0;
    virtual std::unique_ptr<IManejadorResultados> CrearManejadorResultados() = 0;
};

/// What every project of the program shares: its window factory, the child-window area and
/// the dialogs. Not owned by the projects.
struct TContextoProyecto {
    TFabricaVentanasProyecto* Fabrica = nullptr;
    IAreaVentanas* Area = nullptr;
    IServicioDialogos* Dialogos = nullptr;
};
