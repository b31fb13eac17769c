#pragma once

// The tracker manager over a designed panel: it tracks the panel's controls, draws the handles
// of the selected ones over them and moves or resizes them with the mouse. It lies over the
// whole panel and lets the controls show through.

#include "Comunes/TrackerBase.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class TTrackerManager : public QWidget {
    Q_OBJECT

public:
    /// The message of a control tracked from a panel it is not on.
    static constexpr const char* kParentErroneo = "Valor Parent del control err\xC3\xB3neo.";

    explicit TTrackerManager(QWidget* Padre = nullptr);
    ~TTrackerManager() override;

    /// The panel whose controls are tracked: every child widget but the layers over it, in
    /// child order (nullptr: none). The manager itself lies over it as a child of Capa, which
    /// covers the panel.
    void SetAnfitrion(QWidget* Panel);
    QWidget* Anfitrion() const { return FAnfitrion; }
    /// A control with a stored alignment other than none is not tracked; one of another panel
    /// raises TErrorProgramacion.
    void Track(QWidget* Control);
    void EmptyTrackerList();
    /// Delete frees the selected controls; nothing for another key.
    void SePresionoTecla(int Key, Qt::KeyboardModifiers Shift);

    const TTrackerManagerBase& Base() const { return FBase; }
    /// Only the control selected (nothing when it is not tracked).
    void SeleccionarSolo(QWidget* Control);
    /// The selected controls, in tracker order.
    std::vector<QWidget*> Seleccionados() const;

    std::function<void()> OnChange;
    std::function<void(QWidget*)> OnMouseUpDer;
    std::function<void(QWidget*)> OnMouseUpIzq;
    /// Frees a control the Delete key took out; deletes it when unset.
    std::function<void(QWidget*)> OnLiberarControl;

    /// Whether the widget lies over a designed panel and must not be tracked.
    static bool EsCapa(const QWidget* W);

protected:
    void paintEvent(QPaintEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;

private:
    class TControlQt;
    TControlQt* Adaptador(IControlRastreado& Control) const;
    void PonerCursor(TCursorTracker Cursor);

    TTrackerManagerBase FBase;
    QPointer<QWidget> FAnfitrion;
    std::vector<std::unique_ptr<TControlQt>> FControles;
};
