#pragma once

#include "Animador/UManejadorResultadosQt.h"
#include "Animador/Componentes/Resultados/UImpresionVistas.h"
#include "Impresion/UImpresionProyecto.h"
#include "Principal/UVentanasProyecto.h"

#include <QPointer>

class QMdiArea;

/// The result-window manager as a project holds it: the manager with its windows in the main
/// window's area, answering the project's commands.
class TManejadorResultadosProyecto : public IManejadorResultados, public IImpresionResultados {
public:
    /// The area is borrowed; the project frees this before the main window goes.
    explicit TManejadorResultadosProyecto(QMdiArea& Area);

    TManejadorResultados& Manejador() { return FQt.Manejador(); }

    void SetOnMensaje(TEventoMensaje Evento) override;
    void SetDialogos(IServicioDialogos* Dialogos) override { FQt.SetServicioDialogos(Dialogos); }
    void SetDatos(TDatosProyectoTarvesino* Datos) override;
    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio) override;
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio) override;
    bool Guardado() const override;
    void MarcarGuardado() override;
    bool PoseeVentana(const QWidget* Ventana) const override;
    void VentanaActivada(QWidget* Ventana) override;
    QWidget* UltimaVentanaActiva() const override;

    void Iniciar() override { Manejador().Iniciar(); }
    void Pausa() override { Manejador().Pausa(); }
    void Paso() override { Manejador().Paso(); }
    void Detener() override { Manejador().Detener(); }
    uint8_t EstadoSimulacion() const override;
    void CondicionesSimulacion() override { Manejador().CondicionesSimulacion(); }
    void ModificarVariables() override { Manejador().ModificarVariables(); }
    void CrearVentana(TTipoVentanaResultados Tipo, const std::string& Nombre,
                      const std::string& Descripcion, bool PasarSobreTodaRestriccion) override;
    void EliminarFormPresentacionResultados() override { Manejador().EliminarAnimadorActual(); }
    void PropiedadesFormPresentacionResultados() override
    {
        Manejador().PropiedadesAnimadorActual();
    }
    void VerListaDeAnimadores() override { Manejador().VerListaDeAnimadores(); }
    std::string Escenario() const override;
    void SetEscenario(const std::string& Nombre) override;

    // IImpresionResultados: the graphs and tables of the windows that hold a view book, in window
    // order, each headed with its window's description.
    void SetOnNuevaPagina(TNuevaHojaEvent Evento) override { FImpresion.OnNuevaPagina = std::move(Evento); }
    void ImprimirGraficadores(TLienzo& Cual_Canvas, bool ImprimirGrafica, bool ImprimirTablas,
                              const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
                              const TFuente& Fuente, bool IncluirNroPaginas,
                              int32_t& NumeroPaginaActual) override;
    void HacerReporteGraficadores(TDocumentoWord& Documento, bool ImprimirGrafica,
                                  bool ImprimirTablas) override;

private:
    /// The result window of this project's list shown as Ventana; nullptr when none.
    IVentanaResultado* VentanaDe(const QWidget* Ventana) const;

    mutable TManejadorResultadosQt FQt;
    QPointer<QWidget> FUltimaActiva;
    TImpresionVistas FImpresion;
};
