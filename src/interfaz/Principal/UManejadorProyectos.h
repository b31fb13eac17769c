#pragma once

#include "Comunes/UMensaje.h"
#include "Comunes/UObjeto.h"
#include "Principal/UProyecto.h"
#include "Principal/UVentanasProyecto.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// The open projects, in the order they were opened or created, and the one entry through
/// which the main window acts on them. The active project is never stored: it is the first
/// project that owns the main window's active child window. Commands without an active
/// project are ignored and reads give fixed defaults. Main thread only.
class TManejadorProyectos : public TObjeto {
public:
    explicit TManejadorProyectos(const TContextoProyecto& Contexto);
    ~TManejadorProyectos() override;
    TManejadorProyectos(const TManejadorProyectos&) = delete;
    TManejadorProyectos& operator=(const TManejadorProyectos&) = delete;

    void SetOnMensaje(TEventoMensaje Evento) { FOnMensaje = std::move(Evento); }

    int CuantosProyectos() const { return static_cast<int>(ListaProyectos.size()); }
    TProyecto* Proyecto(int Indice) const { return ListaProyectos.at(Indice).get(); }
    TProyecto* ProyectoActivo() const;

    /// A new project with its two diagram windows.
    void CrearNuevoProyecto();
    /// Opens a file as a new project; when it gives none, the project leaves the list again
    /// and nothing is shown here.
    void AbrirProyecto(const std::filesystem::path& Archivo);
    /// Closes the active project (true without one); false when the user cancelled.
    bool CerrarProyecto();
    /// Closes every project from the first; stops at the first Cancel and answers false,
    /// leaving that project and the later ones open.
    bool CerrarTodo();
    /// Closes the project P as the user's closing of its stock-and-flow window asks.
    bool CerrarProyectoDe(TProyecto* P);

    // Read from and written to the active project.
    uint8_t ElementoSeleccionado() const;
    void SetElementoSeleccionado(uint8_t Tipo);
    bool MantenerTipoElemento() const;
    void SetMantenerTipoElemento(bool Valor);
    std::string EscenarioActualForrester() const;
    void SetEscenarioActualForrester(const std::string& Nombre);
    std::string EscenarioActualAnimador() const;
    void SetEscenarioActualAnimador(const std::string& Nombre);
    uint8_t EstadoSimulacion() const;
    bool Guardado() const;
    TListaEscenarios* ListaEscenarios() const;
    /// The file the active project works on (empty for a new one or without a project).
    std::filesystem::path NombreArchivoActual() const;
    /// The file as the user named it, for the recent files.
    std::filesystem::path NombreArchivoUsuarioActual() const;
    float ZoomValor() const;
    void SetZoomValor(float Valor);
    TEstiloPluma TipoPlumaSector() const;
    void SetTipoPlumaSector(TEstiloPluma Valor);
    int AnchoPlumaSector() const;
    void SetAnchoPlumaSector(int Valor);
    TDrawingTool FormaSectorSector() const;
    void SetFormaSectorSector(TDrawingTool Valor);
    uint32_t ColorSector() const;
    void SetColorSector(uint32_t Valor);
    uint8_t TipoVistaForrester() const;
    void SetTipoVistaForrester(uint8_t Valor);
    uint8_t TipoVistaInfluencia() const;
    void SetTipoVistaInfluencia(uint8_t Valor);

    // Commands passed to the active project.
    void BuscarElemento();
    void CondicionesSimulacion();
    void Copiar();
    void Cortar();
    void Pegar();
    void CrearNuevaVentanaAnimador();
    void CrearNuevaVentanaGraficador();
    void CrearNuevaVentanaGraficadorEscenarios();
    void CrearNuevaVentanaGraficadorParametros();
    void DescripcionSector();
    void DesHacer();
    void ReHacer();
    void Iniciar();
    void Pausa();
    void Paso();
    void Detener();
    void EditarEscenarios();
    void EditarElemento();
    void EditarFormatoElemento();
    void EliminarFormPresentacionResultados();
    void PropiedadesFormPresentacionResultados();
    bool ExisteAlgunElementoSeleccionado() const;
    bool ExisteElementoSeleccionado() const;
    bool ExisteAlgunElementoSeleccionadoInfluencias() const;
    /// Whether the active project's causal diagram may be changed (it was read, or is new).
    bool InfluenciasModificables() const;
    void ExportarModeloGrafico(const std::filesystem::path& En_donde, int Filtro);
    void ExportarModeloTexto(const std::filesystem::path& En_donde, int Filtro);
    void ExportarModeloGraficoInfluencias(const std::filesystem::path& En_donde, int Filtro);
    void ExportarModeloTextoInfluencias(const std::filesystem::path& En_donde, int Filtro);
    bool GuardarProyecto();
    bool GuardarProyectoComo(const std::filesystem::path& Archivo);
    void ModificarVariables();
    void VerAdministracion();
    bool PuedeImprimir() const;
    void ImprimirProyecto(QWidget* Padre);
    void VerListaAnimadores();
    void ZoomMas();
    void ZoomMenos();
    void SeleccionarTodo();
    void EliminarSeleccion();
    void EditarSeleccion();
    void EditarFormatoSeleccion();
    int GenerarForresterDeInfluencias(const std::vector<TPedidoGenerar>& Pedidos);
    /// Tells the active project's result-window manager which child window is active.
    void VentanaActivada(QWidget* Ventana);

private:
    TProyecto* AgregarProyecto();
    void RecibirMensaje(TMensaje& Mensaje);
    void EnviarMensaje(TMensaje Mensaje);
    /// Takes P out of the list and frees it.
    void Liberar(TProyecto* P);

    TContextoProyecto FContexto;
    std::vector<std::unique_ptr<TProyecto>> ListaProyectos;
    TEventoMensaje FOnMensaje;
};
