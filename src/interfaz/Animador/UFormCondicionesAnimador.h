#pragma once

#include "Motor/UCondicionesAnimador.h"
#include "Motor/UFormCondiciones.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QSlider;

/// "Condiciones de Simulación" with the group "Animación": the speed (0 to 10) and the return to
/// the initial state. It edits a pair whose simulation part is the inherited dialog's copy; the
/// caller sets the pair before showing the dialog and reads it back after OK.
class TFCondicionesAnimador : public TFCondiciones {
    Q_OBJECT

public:
    explicit TFCondicionesAnimador(QWidget* Padre = nullptr);
    ~TFCondicionesAnimador() override;

    /// The edited pair: after OK, what was entered.
    TCondicionesAnimador& CondicionesA();
    /// Copies both parts of Valor into the edited pair and shows them.
    void SetCondicionesA(const TCondicionesAnimador& Valor);

    QSlider* TBVelocidad = nullptr;
    QCheckBox* CBRegresarEstadoInicial = nullptr;

protected:
    /// A fresh pair, whose simulation part is what the inherited dialog edits.
    TCondiciones* CrearCondiciones() override;
    /// Frees the pair with both its parts.
    void LiberarCondiciones() override;
    void MostrarCondiciones() override;
    /// The simulation conditions first; the speed and the flag only when they were taken.
    void BBAceptarClick() override;

private:
    QGroupBox* GBAnimacion = nullptr;
    std::unique_ptr<TCondicionesAnimador> FCondicionesA;
};
