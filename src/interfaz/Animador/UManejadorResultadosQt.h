#pragma once

// The result-window manager on the main window: its windows are children of a QMdiArea, its
// dialogs are the program's own.

#include "Animador/UManejadorResultados.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
class IServicioDialogos;
class TFormProyectosAnim;

/// The area's children: closing a result window minimizes it; activating one tells it.
class TAnfitrionMdi : public QObject, public IAnfitrionResultados {
    Q_OBJECT

public:
    /// The area is borrowed and outlives the manager that uses this host.
    explicit TAnfitrionMdi(QMdiArea& Area);
    void Agregar(IVentanaResultado& Ventana) override;
    void Quitar(IVentanaResultado& Ventana) override;
    void Activar(IVentanaResultado& Ventana) override;
    bool EsActiva(const IVentanaResultado& Ventana) const override;
    QMdiArea& Area() const { return FArea; }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    QMdiSubWindow* Marco(const IVentanaResultado& Ventana) const;
    QMdiArea& FArea;
    /// The windows are being fitted to a new size of the area.
    bool FAcomodando = false;
};

/// The dialogs of the manager, modal over Padre; the "Animadores" window is a child of the
/// host's area.
class TDialogosResultadosQt : public IDialogosResultados {
public:
    explicit TDialogosResultadosQt(TAnfitrionMdi& Anfitrion);
    ~TDialogosResultadosQt() override;
    /// The manager whose windows the list shows (not owned); set once it exists.
    void SetManejador(TManejadorResultados* Manejador) { FManejador = Manejador; }

    bool EditarCondicionesSimulacion(TCondiciones& Condiciones) override;
    bool EditarCondicionesAnimador(TCondicionesAnimador& Condiciones) override;
    bool EditarDatosAnimador(std::string& Nombre, std::string& Descripcion) override;
    void ModificarVariables(IVentanaResultado& Ventana) override;
    void MostrarListaAnimadores(const TVecItem& Filas) override;
    void ActualizarListaAnimadores(const TVecItem& Filas) override;
    void CerrarListaAnimadores() override;
    TFormProyectosAnim* FormListaAnimadores() const;

private:
    TAnfitrionMdi& FAnfitrion;
    TManejadorResultados* FManejador = nullptr;
    QPointer<TFormProyectosAnim> FLista;
};

/// A project's manager with its host and dialogs on Area, the designed animator's creator
/// registered. Freed before the area.
class TManejadorResultadosQt {
public:
    explicit TManejadorResultadosQt(QMdiArea& Area);
    TManejadorResultados& Manejador() { return *FManejador; }
    TAnfitrionMdi& Anfitrion() { return FAnfitrion; }
    TDialogosResultadosQt& Dialogos() { return FDialogos; }
    /// The project's file dialogs (borrowed), given to the designed windows made from now on.
    void SetServicioDialogos(IServicioDialogos* Value) { FServicio = Value; }

private:
    IServicioDialogos* FServicio = nullptr;
    TAnfitrionMdi FAnfitrion;
    TDialogosResultadosQt FDialogos;
    // Declared last: freed first, while its host and dialogs live.
    std::unique_ptr<TManejadorResultados> FManejador;
};
