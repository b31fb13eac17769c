#pragma once

// The layer over a designed panel: it covers the whole panel while design is on, and either
// draws a dotted rubber band and reports the rectangle (placing a control) or hands the panel to
// its tracker manager (selecting). With design off it lets everything through to the controls.

#include "Comunes/UUtiliMAS.h"

#include <QWidget>
#include <functional>

class TTrackerManager;

class TMAS : public QWidget {
    Q_OBJECT

public:
    /// Lies over Panel (its parent), filling it; design off, selecting.
    explicit TMAS(QWidget* Panel);

    QWidget* Anfitrion() const { return parentWidget(); }
    bool Activado() const { return FActivado; }
    /// Off: no trackers, nothing drawn, the mouse goes to the controls.
    void SetActivado(bool Value);
    bool Seleccionando() const { return FSeleccionando; }
    /// Selecting (with design on) gives the panel to the tracker manager; otherwise the layer
    /// draws rubber bands.
    void SetSeleccionando(bool Value);
    /// The tracker manager takes the panel again, tracking its current controls.
    void Refrescar();
    /// Passed to the tracker manager.
    void SePresionoTecla(int Key, Qt::KeyboardModifiers Shift);

    TTrackerManager* Movedor() const { return FMovedor; }
    const TCuadroPunteado& CuadPunt() const { return FCuadPunt; }

    /// A rubber band was released: its rectangle, normalized.
    std::function<void(const TRectangulo&)> OnCuadro;
    /// A right-button release on a control.
    std::function<void(QWidget*)> OnSueltaBotonDer;
    /// The trackers or a control's bounds changed.
    std::function<void()> OnCambio;

protected:
    void paintEvent(QPaintEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void Aplicar();

    bool FActivado = false;
    bool FSeleccionando = true;
    TCuadroPunteado FCuadPunt;
    TTrackerManager* FMovedor;
};
