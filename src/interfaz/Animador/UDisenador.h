#pragma once

// The designer of an animator: the floating tool bar "Controles" with its nine tools, the layer
// over the designed panel, and the turning of rubber bands into new controls and of right
// clicks into each control's context menu.

#include "Animador/UCustomAnim.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UUtilidades.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QToolBar;
class TMAS;

/// The tools, in the order of the control kinds (1 to 8) after the selection tool (0).
enum TBotonHerrammienta : uint8_t {
    BtSelecc,
    BtImagen,
    BtGrafica,
    BtTabla,
    BtBoton,
    BtGraficador,
    BtTrack,
    BtEtiqueta,
    BtDial,
};

/// The floating tool window "Controles".
class TFrameBarHerram : public QWidget {
    Q_OBJECT

public:
    static constexpr uint8_t kNingunBoton = 255;

    explicit TFrameBarHerram(QWidget* Padre = nullptr);

    QToolBar* TBHerramientas() const { return FBarra; }
    QAction* Boton(uint8_t Posicion) const { return FBotones.at(Posicion); }
    /// The first pressed tool; kNingunBoton when none is.
    uint8_t BotonSelecc() const;
    /// Presses the tool and runs its click.
    void SetBotonSelecc(uint8_t Value);

    /// A tool was pressed (its position).
    std::function<void(uint8_t)> OnClickBoton;

protected:
    /// Kept on the screen when its place leaves too little room (a large font).
    void showEvent(QShowEvent* Evento) override;

private:
    /// Its tools in a row, or in a column when a row is wider than the screen; the window
    /// sized to them and moved wholly onto the screen.
    void Acomodar();

    QToolBar* FBarra;
    std::array<QAction*, 9> FBotones{};
};

class TDisenadorForm : public QObject, public TObjeto {
    Q_OBJECT

public:
    static constexpr int kMinimoCuadro = 7;

    /// Lays its layer over Panel; the tool bar floats over PadreBarras (a window; none: its
    /// own). Design starts off.
    TDisenadorForm(QWidget* Panel, QWidget* PadreBarras, QObject* Dueno);
    /// The tool bar goes with the designer.
    ~TDisenadorForm() override;

    bool Activado() const { return FActivado; }
    void SetActivado(bool Value);
    QWidget* FormADisenar() const { return FPanel; }
    TMAS* MAS() const { return FMAS; }
    TFrameBarHerram* BarraHerram() const { return FBarra; }
    /// The context menu last shown; nullptr before the first right click.
    QMenu* Menu() const { return FMenu; }
    QWidget* ControlClick() const { return FControlClick; }

    void MostrarBarra();
    void OcultarBarra();
    /// Delete, while selecting, frees the selected controls and counts as a change.
    void SePresionoTecla(int Key, Qt::KeyboardModifiers Shift);
    /// A rubber band with the pressed tool: a control when it is 7 x 7 or more.
    void CuadroTerminado(const TRectangulo& Cuadro);
    /// The context menu of a control (none for one without entries), at the mouse.
    void MenuContextual(QWidget* Control);

    /// Makes a control of the kind at the rectangle on the panel; answers it (nullptr: none).
    std::function<QWidget*(TTipoControl, const TRectangulo&, QWidget*)> OnCrearControl;
    /// Message 5 (2, 0): the design changed.
    TEventoMensaje OnMensaje;

private:
    void Cambio();
    void AplicarHerramienta();

    QPointer<QWidget> FPanel;
    TMAS* FMAS;
    QPointer<TFrameBarHerram> FBarra;
    QPointer<QMenu> FMenu;
    QPointer<QWidget> FControlClick;
    bool FActivado = false;
    bool FActivandose = false;
};
