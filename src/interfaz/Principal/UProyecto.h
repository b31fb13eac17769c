#pragma once

#include "Comunes/UMensaje.h"
#include "Comunes/UObjeto.h"
#include "Principal/ULecturaProyecto.h"
#include "Principal/UVentanasProyecto.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWidget;
class TCompresor;
class TDatosEnMemoria;
class TDatosProyectoTarvesino;
class TListaEscenarios;


/// One open project: its data object, its stock-and-flow window, its influence window and its
/// result-window manager, and the only place where a project file is read and written as a
/// whole. Commands of the main window reach the window that owns the matter; messages of the
/// windows go out through OnMensaje. Main thread only.
class TProyecto : public TObjeto, private IPartesProyecto {
public:
    /// A project with its data object (four model lists and the scenario "Por Defecto") and
    /// no window.
    explicit TProyecto(const TContextoProyecto& Contexto);
    /// Frees the result-window manager, the windows and the data object, then sends message 1
    /// with this project as its source.
    ~TProyecto() override;
    TProyecto(const TProyecto&) = delete;
    TProyecto& operator=(const TProyecto&) = delete;

    void CrearForrester();
    void CrearDInfluencias();

    /// Opens a project file: false, with no message, when it does not exist; false when the
    /// version differs and the user does not go on (1005), when the model does not load, or
    /// when neither the container nor the older reader gives a project (1042 with the cause,
    /// or the older reader's messages for a file that is no zip archive). Any other entry that
    /// cannot be read gets its own message naming it (1053 for the results) and the model
    /// opens without it. A project opened whole is saved; one that lost anything of its file,
    /// or keeps a part only as its bytes, is not, whichever part it was.
    bool Abrir(const std::filesystem::path& Archivo);
    /// Writes the six entries into the file (asking a name first when there is none, or when
    /// the file was opened from a temporary copy). The file changes only when everything was
    /// written; any failure shows 1029, keeps the old file as it was and answers false, as
    /// does a cancelled save dialog.
    bool Guardar();
    bool GuardarComo(const std::filesystem::path& Archivo);
    /// Asks 1001 with the title when unsaved and Preguntar; Yes saves, and a failed or
    /// cancelled save counts as Cancel. False for Cancel (nothing closes); true otherwise, and
    /// then both diagram windows are gone: the caller frees the project.
    bool Cerrar(bool Preguntar);
    /// Closes the influence window alone; false only for Cancel.
    bool CerrarI(bool Preguntar);

    /// Whether Ventana is one of this project's windows.
    bool VerificarVentana(const QWidget* Ventana) const;
    bool Guardado() const;
    /// The file worked on: a copy in the temporary folder when the file's own folder does not
    /// let it be replaced.
    const std::filesystem::path& NombreArchivo() const { return FNombreArchivo; }
    /// The file as the user named it (never the temporary copy); empty for a new project.
    const std::filesystem::path& NombreArchivoUsuario() const { return FNombreUsuario; }
    bool ArchivoCargadoEnArchivosTemporales() const { return FArchivoCargadoEnArchivosTemporales; }
    TDatosProyectoTarvesino& DatosProyecto() const { return *FDatosProyecto; }
    TListaEscenarios* ListaEscenarios() const;

    void SetOnMensaje(TEventoMensaje Evento) { FOnMensaje = std::move(Evento); }
    /// Called (queued by the window) when the user closed the stock-and-flow window: the
    /// project manager then closes the project the usual way.
    void SetOnCerrarPedido(std::function<void()> Evento) { FOnCerrarPedido = std::move(Evento); }

    IVentanaForrester* Forrester() const { return FForrester.get(); }
    IVentanaInfluencias* Influencias() const { return FInfluencias.get(); }
    IManejadorResultados* ManejadorResultados() const { return FManejadorResultados.get(); }

    // Routed to the active diagram: the stock-and-flow window when the active child has the
    // tag 0, the influence window for the tag 1, nothing otherwise.
    float ZoomValor() const;
    void SetZoomValor(float Valor);
    uint8_t ElementoSeleccionado() const;
    void SetElementoSeleccionado(uint8_t Tipo);
    bool MantenerTipoElemento() const;
    void SetMantenerTipoElemento(bool Valor);
    TEstiloPluma TipoPlumaSector() const;
    void SetTipoPlumaSector(TEstiloPluma Valor);
    int AnchoPlumaSector() const;
    void SetAnchoPlumaSector(int Valor);
    TDrawingTool FormaSectorSector() const;
    void SetFormaSectorSector(TDrawingTool Valor);
    uint32_t ColorSector() const;
    void SetColorSector(uint32_t Valor);
    void Copiar();
    void Cortar();
    void Pegar();
    void BuscarElemento();
    void DescripcionSector();
    void ZoomMas();
    void ZoomMenos();
    // Only to a diagram window that is itself the active child: a result window shares the
    // stock-and-flow window's tag.
    void SeleccionarTodo();
    void EliminarSeleccion();
    void EditarSeleccion();
    void EditarFormatoSeleccion();

    std::string EscenarioActual() const;
    void SetEscenarioActual(const std::string& Nombre);
    std::string EscenarioActualAnimador() const;
    void SetEscenarioActualAnimador(const std::string& Nombre);
    uint8_t EstadoSimulacion() const;
    uint8_t TipoVistaForrester() const;
    void SetTipoVistaForrester(uint8_t Valor);
    uint8_t TipoVistaInfluencia() const;
    void SetTipoVistaInfluencia(uint8_t Valor);

    void DesHacer();
    void ReHacer();
    bool ExisteAlgunElementoSeleccionado() const;
    bool ExisteElementoSeleccionado() const;
    bool ExisteAlgunElementoSeleccionadoInfluencias() const;
    void ExportarModeloGrafico(const std::filesystem::path& En_donde, int Filtro);
    void ExportarModeloTexto(const std::filesystem::path& En_donde, int Filtro);
    void ExportarModeloGraficoInfluencias(const std::filesystem::path& En_donde, int Filtro);
    void ExportarModeloTextoInfluencias(const std::filesystem::path& En_donde, int Filtro);
    void EditarElemento();
    void EditarFormatoElemento();
    void EditarEscenarios();
    int GenerarForresterDeInfluencias(const std::vector<TPedidoGenerar>& Pedidos);
    void VerAdministracion();
    /// Whether the project's stock-and-flow window can be printed (it offers an
    /// IImpresionForrester); the other windows are printed when they can be.
    bool PuedeImprimir() const;
    /// The project print dialog, modal, given each window that can be printed.
    void ImprimirProyecto(QWidget* Padre);
    void Iniciar();
    void Pausa();
    void Paso();
    void Detener();
    void CondicionesSimulacion();
    void ModificarVariables();
    void CrearGraficador();
    void CrearVentanaAnimador();
    void CrearGraficadorEscenarios();
    void CrearGraficadorParametros();
    void EliminarFormPresentacionResultados();
    void PropiedadesFormPresentacionResultados();
    void VerListaDeAnimadores();

private:
    /// The diagram whose window is the one in front; null with any other window in front, so
    /// that no command reaches a diagram the user cannot see.
    IVentanaDiagrama* DiagramaEnFrente() const;
    void RecibirMensaje(TMensaje& Mensaje);
    void Enviar(TMensaje Mensaje);
    bool Escribir();
    void LiberarInfluencias();
    // What the file's entries go to, as the open reads them.
    bool SeguirConOtraVersion() override;
    bool CargarModelo(TDatosEnMemoria& Espacio) override;
    bool CargarPropiedades(TDatosEnMemoria& Espacio) override;
    bool CargarResultados(TDatosEnMemoria& Espacio) override;
    bool CargarInfluencias(TDatosEnMemoria& Diagrama, TDatosEnMemoria& Propiedades) override;
    void ConservarInfluencias(TDatosEnMemoria& Propiedades) override;
    void CerrarInfluencias() override;

    TContextoProyecto FContexto;
    // The data object dies after the windows that borrow it.
    std::unique_ptr<TDatosProyectoTarvesino> FDatosProyecto;
    std::unique_ptr<IManejadorResultados> FManejadorResultados;
    std::unique_ptr<IVentanaForrester> FForrester;
    std::unique_ptr<IVentanaInfluencias> FInfluencias;
    std::filesystem::path FNombreArchivo;
    std::filesystem::path FNombreUsuario;
    bool FArchivoCargadoEnArchivosTemporales = false;
    /// Entries as read from the file, written back as they came under their own names by every
    /// save: the influence entries when no influence window gives a diagram, and any entry
    /// that is none of the six.
    TEntradasConservadas FEntradasConservadas;
    /// Entries of the file opened that could not be read, as they are stored: every save writes
    /// them back byte for byte in place of what their parts hold, but the results entry only
    /// until the result windows change (then the windows the user made are written).
    TEntradasCrudas FEntradasCrudas;
    /// Something of the file opened was lost or is kept only as its bytes: the project is not
    /// its file until it is saved.
    bool FIncompleto = false;
    TEventoMensaje FOnMensaje;
    std::function<void()> FOnCerrarPedido;
};

/// A new project data object: four empty model lists and the scenario "Por Defecto".
std::unique_ptr<TDatosProyectoTarvesino> CrearDatosProyecto();
