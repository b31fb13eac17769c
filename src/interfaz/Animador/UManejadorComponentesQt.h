#pragma once

// The factory of a designed animator's controls on its panel: each new control hidden, named by
// its kind and the panel's children, placed, set up for its kind and shown.

#include "Animador/UManejadorComponentes.h"

#include <QPointer>
#include <QWidget>

class IServicioDialogos;

class TManejadorComponentesQt : public TManejadorComponentes {
public:
    /// Contenedor: an animator's panel (TPanelAnimador), borrowed.
    explicit TManejadorComponentesQt(QWidget* Contenedor = nullptr);

    QWidget* Contenedor() const { return FContenedor; }
    /// Raises TErrorProgramacion unless Value is an animator's panel.
    void SetContenedor(QWidget* Value);

    /// The kinds this program makes.
    static bool Hace(TTipoControl Tipo);
    TObjeto* CrearControl(TTipoControl Tipo, int32_t PosX, int32_t PosY, int32_t Ancho,
                          int32_t Alto) override;
    /// Deletes the widget.
    void LiberarControl(TObjeto* Control) override;
    /// The same control as a widget; nullptr for a kind not made.
    QWidget* CrearWidget(TTipoControl Tipo, int32_t PosX, int32_t PosY, int32_t Ancho,
                         int32_t Alto);

    /// The file dialogs the new pictures use (borrowed; nullptr: Qt's own).
    void SetServicioDialogos(IServicioDialogos* Value) { FServicio = Value; }

private:
    /// Named, placed on the container and shown.
    void PrepararControl(QWidget& Control, TTipoControl Tipo, int32_t PosX, int32_t PosY,
                         int32_t Ancho, int32_t Alto);

    QPointer<QWidget> FContenedor;
    IServicioDialogos* FServicio = nullptr;
};
