#pragma once
// A project's stock-and-flow window: a child window of the main window that shows the model in
// one of three views (the equations, the diagram, the sector map), passes the main window's
// commands and keys on to the view that serves them, relays its views' messages to the project,
// and writes and reads its settings block in the project file.

#include "Editor/UVentanaDiagrama.h"
#include "Principal/UVentanasProyecto.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QKeyEvent;
class QMdiArea;
class QWidget;
class TDatosProyectoTarvesino;
class TDibujoMapaSectores;
class TEditor;
class TImpresionDiagrama;
class TListBoxEcuaciones;
class TMapaSectores;
struct TLecturaBloqueForrester;

/// The views, as TipoVista numbers them.
inline constexpr uint8_t kVistaEcuaciones = 0;
inline constexpr uint8_t kVistaDiagrama = 1;
inline constexpr uint8_t kVistaMapaSectores = 2;

class TFormForrester : public TVentanaDiagrama<IVentanaForrester, TEditor> {
public:
    /// The window over Datos, which outlives it; the diagram is shown.
    explicit TFormForrester(TDatosProyectoTarvesino& Datos);
    ~TFormForrester() override;

    void SetOnMensaje(TEventoMensaje Evento) override { FOnMensaje = std::move(Evento); }
    void MarcarGuardado() override;

    // The views ------------------------------------------------------------------------------
    TEditor* Editor() const { return FEditor; }
    TListBoxEcuaciones* LBEcuaciones() const { return FLBEcuaciones; }
    TMapaSectores* MapaSectores() const { return FMapa; }
    uint8_t TipoVista() const override { return FTipoVista; }
    /// Shows view Valor (above 2: the sector map); leaving the map writes its boxes back. With
    /// any view but the diagram, undo and redo are reported unavailable (message 11 with 0, 0).
    void SetTipoVista(uint8_t Valor) override;
    /// What becoming the active child window does: the arrow tool, then messages 2 (window
    /// kind 0), 11, 9 and 8 (an empty status text).
    void Activar() override;
    /// The views' messages: passed on; message 2 also hands the scenario in use to the
    /// equations view.
    void RecibirMensaje(TMensaje& Mensaje);
    /// The caption: the project's title and "[Editor de Diagramas de Flujo Nivel]".
    void ActualizarTitulo();
    /// Runs Accion with the sector map's copies in place, as its printing needs; a map that was
    /// not shown is put back to rest afterwards, also when Accion throws.
    void ConMapaSectoresActivo(const std::function<void()>& Accion);

    // Keys the window sees before its views
    /// In the diagram view, a key that the diagram did not see already goes to its key table.
    void TeclaAbajo(QKeyEvent& Evento);
    /// Tab never moves the focus out of the window; in the diagram view it selects the next
    /// element.
    void TeclaArriba(QKeyEvent& Evento);
    std::function<void(QKeyEvent&)> OnTeclaAbajo, OnTeclaArriba;

    // The project file ------------------------------------------------------------------------
    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio) override;
    /// Never fails: a damaged block leaves what it could not read as it was.
    bool CargarPropiedadesForrester(TDatosEnMemoria& Espacio) override;
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio) override;
    bool GuardarPropiedadesForrester(TDatosEnMemoria& Espacio) override;
    bool Abrir(const std::filesystem::path& Archivo) override;
    void SetOnCerrar(std::function<void()> Evento) override { FOnCerrar = std::move(Evento); }
    /// Applies what a block held, as reading it does.
    void AplicarBloque(const TLecturaBloqueForrester& Lectura);
    /// A window in the normal state grows until the whole diagram shows at the current zoom,
    /// and stays within the main window's area (shrunk to it when larger).
    void AjustarAlDiagrama();

    // Commands passed on -------------------------------------------------------------------------
    void DesHacer() override;
    void ReHacer() override;
    void EditarEscenarios() override;
    bool VerAdministracion() override;
    /// The edit menu's commands act on the diagram view only.
    void SeleccionarTodo() override;
    void EliminarSeleccion() override;
    void EditarSeleccion() override;
    void EditarFormatoSeleccion() override;
    /// To the diagram in the diagram view, to the sector map in its view, to nothing in the
    /// equations view.
    void SetZoom(float Valor) override;
    void SetElementoSeleccionado(uint8_t Valor) override;
    bool ExisteElementoSeleccionado() const override;
    void ExportarModeloGrafico(const std::filesystem::path& En_donde, int Filtro) override;
    void ExportarModeloTexto(const std::filesystem::path& En_donde, int Filtro) override;
    std::string EscenarioActual() const override;
    void SetEscenarioActual(const std::string& Nombre) override;
    /// Stock-and-flow elements named after influence elements, undone in one step; a name
    /// already in the project (exactly) is refused with a message and not counted.
    int GenerarForresterDeInfluencias(const std::vector<TPedidoGenerar>& Pedidos) override;
    /// The diagram's, the listing's and the sector map's printing and report.
    IImpresionForrester* Impresion() override;

private:
    class TVentana;

    /// Gives the three views the project data and its lists (again after every load).
    void AsignarDatosProyecto(bool AlEditor = true);
    void Enviar(int32_t Id, int32_t P1, int32_t P2, std::string Texto = {});

    TDatosProyectoTarvesino& FDatos;
    TListBoxEcuaciones* FLBEcuaciones = nullptr; // a child of the window, as the other views
    uint8_t FTipoVista = kVistaDiagrama;
    TEventoMensaje FOnMensaje;
    std::function<void()> FOnCerrar;
    std::unique_ptr<TDibujoMapaSectores> FDibujoMapa;
    std::unique_ptr<TImpresionDiagrama> FImpresion;  // borrows FDibujoMapa: freed before it
};

/// The factory of the program's project windows: this stock-and-flow window, the influence
/// window and the result-window manager.
class TFabricaVentanas : public TFabricaVentanasProyecto {
public:
    TFabricaVentanas();
    ~TFabricaVentanas() override;
    /// The main window's area, where the projects' result windows live. Until one is set they
    /// live in an area of the factory's own that is never shown.
    void SetAreaResultados(QMdiArea* Area) { FAreaResultados = Area; }
    std::unique_ptr<IVentanaForrester> CrearForrester(TDatosProyectoTarvesino& Datos) override;
    std::unique_ptr<IVentanaInfluencias> CrearInfluencias(TDatosProyectoTarvesino& Datos) override;
    std::unique_ptr<IManejadorResultados> CrearManejadorResultados() override;

private:
    QMdiArea* FAreaResultados = nullptr;
    std::unique_ptr<QMdiArea> FAreaPropia;  // no parent: the factory owns it
};
