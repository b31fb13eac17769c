#pragma once
// The project windows the program has until the diagram editor, the result windows and the
// influence diagram exist: they show what they can and write back every byte they were given,
// so that no entry of a project file is lost by opening and saving it here.

#include "Principal/UVentanasProyecto.h"

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMdiArea;
class QTableWidget;
class TDatosProyectoInfluencia;
class TDatosProyectoTarvesino;
class TEditorInfluencias;

/// The stock-and-flow window, read only: the model's elements with their kind and definition.
/// The model stream is written back as it was read; when the administration data changed only
/// its header block is written anew. A new project writes the model of its data object.
class TFormForresterProvisional : public IVentanaForrester {
public:
    explicit TFormForresterProvisional(TDatosProyectoTarvesino& Datos);
    ~TFormForresterProvisional() override;

    QWidget* Ventana() override;
    void SetOnMensaje(TEventoMensaje Evento) override { FOnMensaje = std::move(Evento); }
    bool Guardado() const override { return FGuardado; }
    void MarcarGuardado() override;

    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio) override;
    bool CargarPropiedadesForrester(TDatosEnMemoria& Espacio) override;
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio) override;
    bool GuardarPropiedadesForrester(TDatosEnMemoria& Espacio) override;
    bool Abrir(const std::filesystem::path& Archivo) override;
    void SetOnCerrar(std::function<void()> Evento) override { FOnCerrar = std::move(Evento); }
    bool VerAdministracion() override;
    float Zoom() const override { return 1.0f; }
    /// The scenario chosen in the diagram's combo; the project's first one until one is chosen.
    std::string EscenarioActual() const override;
    void SetEscenarioActual(const std::string& Nombre) override { FEscenario = Nombre; }

    /// The rows shown: the elements' names, kinds and definitions.
    void Mostrar();

private:
    void Enviar(int32_t Id, int32_t P1, int32_t P2);

    TDatosProyectoTarvesino& FDatos;
    QPointer<QWidget> FVentana;
    QLabel* FTitulo = nullptr;
    QTableWidget* FTabla = nullptr;
    std::vector<uint8_t> FModelo;       // the model stream as read
    std::vector<uint8_t> FPropiedades;  // the window block as read
    std::string FEscenario;
    bool FCabeceraCambiada = false;
    bool FGuardado = true;
    TEventoMensaje FOnMensaje;
    std::function<void()> FOnCerrar;
};

/// The influence window: the diagram editor under a summary line. The diagram is read into
/// the project's influence lists (message 1053 when it cannot be: the editor is then disabled
/// and the entry kept). Until the diagram changes its entry is written back exactly as it was
/// read; once changed, the project's influence lists are written. The window block is kept as
/// read.
class TFormInfluenciasProvisional : public IVentanaInfluencias {
public:
    explicit TFormInfluenciasProvisional(TDatosProyectoInfluencia* Datos = nullptr);
    ~TFormInfluenciasProvisional() override;

    QWidget* Ventana() override;
    void SetOnMensaje(TEventoMensaje Evento) override { FOnMensaje = std::move(Evento); }
    bool Guardado() const override;
    void MarcarGuardado() override;
    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio) override;
    bool CargarPropiedadesInfluencia(TDatosEnMemoria& Espacio) override;
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio) override;
    bool GuardarPropiedadesInfluencia(TDatosEnMemoria& Espacio) override;

    void Copiar() override;
    void Cortar() override;
    void Pegar() override;
    void BuscarElemento() override;
    void DescripcionSector() override;
    void ZoomMas() override;
    void ZoomMenos() override;
    float Zoom() const override;
    void SetZoom(float Valor) override;
    uint8_t ElementoSeleccionado() const override;
    void SetElementoSeleccionado(uint8_t Valor) override;
    bool MantenerTipoElemento() const override;
    void SetMantenerTipoElemento(bool Valor) override;
    TEstiloPluma TipoPlumaSector() const override;
    void SetTipoPlumaSector(TEstiloPluma Valor) override;
    int AnchoPlumaSector() const override;
    void SetAnchoPlumaSector(int Valor) override;
    TDrawingTool FormaSectorSector() const override;
    void SetFormaSectorSector(TDrawingTool Valor) override;
    uint32_t ColorSector() const override;
    void SetColorSector(uint32_t Valor) override;
    bool ExisteAlgunElementoSeleccionado() const override;
    void SeleccionarTodo() override;
    void EliminarSeleccion() override;
    void EditarSeleccion() override;
    void EditarFormatoSeleccion() override;
    void EditarElemento() override;
    void EditarFormatoElemento() override;

    /// The editor the window shows.
    TEditorInfluencias* Editor() const { return FEditor; }

private:
    void MostrarResumen();

    TDatosProyectoInfluencia* FDatos;
    QPointer<QWidget> FVentana;
    QLabel* FResumen = nullptr;
    TEditorInfluencias* FEditor = nullptr;  // owned by the window
    std::vector<uint8_t> FDiagrama;
    std::vector<uint8_t> FPropiedades;
    bool FCambiado = false;  // the lists, not the bytes read, are the diagram now
    TEventoMensaje FOnMensaje;
};

/// A result-window manager without windows: it keeps the entry of the result windows as read.
class TManejadorResultadosVacio : public IManejadorResultados {
public:
    void SetOnMensaje(TEventoMensaje) override {}
    void SetDatos(TDatosProyectoTarvesino*) override {}
    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio) override;
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio) override;
    bool Guardado() const override { return true; }
    void MarcarGuardado() override {}
    bool PoseeVentana(const QWidget*) const override { return false; }

private:
    std::vector<uint8_t> FPresentacion;
};

/// The factory of these windows.
class TFabricaVentanasProvisionales : public TFabricaVentanasProyecto {
public:
    /// The main window's area, where the projects' result windows live; without it a
    /// project's result windows are only kept as read.
    void SetAreaResultados(QMdiArea* Area) { FAreaResultados = Area; }
    std::unique_ptr<IVentanaForrester> CrearForrester(TDatosProyectoTarvesino& Datos) override;
    std::unique_ptr<IVentanaInfluencias> CrearInfluencias(TDatosProyectoTarvesino& Datos) override;
    std::unique_ptr<IManejadorResultados> CrearManejadorResultados() override;

private:
    QMdiArea* FAreaResultados = nullptr;
};

/// The bytes of Espacio from its position to its end.
std::vector<uint8_t> BytesRestantes(const TDatosEnMemoria& Espacio);
/// Appends Bytes to Espacio.
void EscribirBytes(TDatosEnMemoria& Espacio, const std::vector<uint8_t>& Bytes);
/// Frees a project window: with the child window that holds it, when it is in one.
void LiberarVentana(QWidget* Ventana);
