#pragma once

// The designed animator's window: its panel holds the controls the user draws in design state,
// with the designer's layer over them and the floating tool bar "Controles"; in run state the
// controls follow the model.

#include "Animador/UFormAnimador.h"

#include <memory>

class TAnimadorDisenable;
class TDisenadorForm;
class TManejadorComponentesQt;

class TFormAnimadorDisenable : public TFormAnimador {
    Q_OBJECT

public:
    static constexpr int32_t kContextoAyuda = 1072;

    /// In design state; the tool bar floats over Padre's window (its own without one).
    explicit TFormAnimadorDisenable(QWidget* Padre = nullptr);
    ~TFormAnimadorDisenable() override;

    TAnimadorDisenable& AnimadorDisenable() const;
    TDisenadorForm& Disenador() const { return *FDisenador; }
    TManejadorComponentesQt& ManejadorComponentes() const { return *FManejadorComponentes; }
    TEstadoComponente Estado() const;

    void SetEnDiseno(bool Value) override;
    void MostrarBarraHerramientas() override;
    void OcultarBarraHerramientas() override;
    /// A control of the kind on the panel, wired to the animator; nullptr for a kind not made.
    QWidget* CrearControl(TTipoControl Tipo, const TRectangulo& Cuadro);

protected:
    void keyReleaseEvent(QKeyEvent* Evento) override;
    /// The tool bar goes and comes back with the window (a closed window is only shrunk to its
    /// title), and floats only over the window in front.
    void showEvent(QShowEvent* Evento) override;
    void hideEvent(QHideEvent* Evento) override;

private:
    /// The tool bar over the window this one is placed in, moved while it is hidden.
    void ColocarBarra();

    std::unique_ptr<TManejadorComponentesQt> FManejadorComponentes;
    TDisenadorForm* FDisenador;
};
