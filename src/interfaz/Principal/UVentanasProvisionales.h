#pragma once
// The project windows the program has until the diagram editor and the result windows exist:
// they show what they can and write back every byte they were given, so that no entry of a
// project file is lost by opening and saving it here. The influence window is the real one.

#include "Principal/UVentanasProyecto.h"

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMdiArea;
class QTableWidget;
class TDatosProyectoTarvesino;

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
