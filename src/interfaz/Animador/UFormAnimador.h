#pragma once

#include "Animador/UVentanaResultado.h"

#include <QWidget>
class QDialog;
class QLineEdit;
class QPushButton;
#include <memory>
#include <optional>
#include <string>

/// A control placed straight on a designed animator's panel (by its factory), not inside a view
/// or a plain results window.
bool EsControlDisenado(const QWidget& Control);
void MarcarControlDisenado(QWidget& Control);
/// Its place block: the alignment it was stored with (none unless read otherwise) and its
/// geometry.
TDimensionesControl LugarEnPanel(const QWidget& Control);
/// Keeps the alignment and takes the bounds; a control aligned to the whole client area fills
/// the panel.
void AplicarLugarEnPanel(QWidget& Control, const TDimensionesControl& Lugar);
/// A child of Panel other than Salvo bears Nombre, ignoring case: the one rule for new names,
/// renames and names read back.
bool NombreTomadoEnPanel(const QWidget& Panel, const QString& Nombre, const QObject* Salvo);
/// Makes Aceptar close Dialogo only when Nombre holds a name Control can take (valid, borne by
/// no other control of its panel); otherwise message 1016 names it, Nombre gets the focus and
/// the dialog stays open, so that nothing is applied.
void AceptarConNombreValido(QDialog& Dialogo, QPushButton& Aceptar, QLineEdit& Nombre,
                            const QWidget& Control);
/// Names a designed control (and its hint) when the name is valid, not empty, and no other
/// control of its panel bears it, ignoring case.
bool PonerNombreEnPanel(QWidget& Control, const std::string& Nombre);

/// The panel that shows an animator: the animated controls are its children, handed to the
/// animator in child order.
class TPanelAnimador : public QWidget {
    Q_OBJECT

public:
    /// The animator is borrowed: the window that owns both frees the animator first.
    TPanelAnimador(TAnimador& Animador, QWidget* Padre);
    TAnimador& Animador() const { return FAnimador; }

protected:
    /// Controls aligned to the whole client area follow the panel's size.
    void resizeEvent(QResizeEvent* Evento) override;

private:
    TAnimador& FAnimador;
};

/// The child window around one animator: caption "title - name [Presentacion de Resultados]",
/// the panel filling it, its place stored in front of the animator's record. The area that
/// hosts it minimizes it instead of closing it; the result-window manager frees it.
class TFormAnimador : public QWidget, public TVentanaAnimador {
    Q_OBJECT

public:
    /// Takes the animator.
    TFormAnimador(std::unique_ptr<TAnimador> Animador, int32_t Tipo, QWidget* Padre = nullptr);
    /// Stops the run and frees the animator while the panel's controls still live.
    ~TFormAnimador() override;

    TPanelAnimador* Panel() const { return FPanel; }
    void ActualizarTitulo() override;
    /// The place of the frame that hosts the window (its own without one); the stored one
    /// while the frame stays where CaberEn put it.
    TLugar Lugar() const override;
    void SetLugar(const TLugar& Value) override;
    /// A frame at its stored place (or where this put it before) is brought back to the stored
    /// place, then moved, and cut down when larger, into Area (its parent's coordinates), but
    /// never so small that a control placed on the panel leaves it. A frame the user has moved
    /// or sized, or one with no stored place, stays.
    void CaberEn(const QRect& Area);

private:
    TPanelAnimador* FPanel;
    /// Where CaberEn put the frame, when it moved it.
    std::optional<QRect> FLugarAjustado;
};
