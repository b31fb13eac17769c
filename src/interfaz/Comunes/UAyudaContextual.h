#pragma once
// Context help: each window says which help topic is its own, and its help button, F1 and
// Ctrl+F1 open the topic of the nearest window around the focus.

#include <QObject>
#include <cstdint>
#include <functional>

class QAbstractButton;
class QWidget;

/// Answers a window's help topic when help is asked for (a topic may follow the selection).
using TContextoAyuda = std::function<int32_t()>;

/// Makes Contexto the help topic of Ventana and of everything inside it, and of the windows it
/// owns that have none of their own; Boton (may be null) opens it when clicked. Calling it
/// again replaces the topic.
void FijarContextoAyuda(QWidget* Ventana, TContextoAyuda Contexto, QAbstractButton* Boton = nullptr);
void FijarContextoAyuda(QWidget* Ventana, int32_t Contexto, QAbstractButton* Boton = nullptr);

/// The topic of W: its own or that of the nearest widget that holds it, through the owners
/// of dialogs too; the main manual page (1000) when none has one.
int32_t ContextoAyudaDe(const QWidget* W);

/// The topic of the window the user is working in now (the modal dialog on top, otherwise the
/// focused widget of the active window, or the window in front of the main window's area).
int32_t ContextoAyudaActual();

/// Watches the application's keys: F1 and Ctrl+F1 open the topic around the focused widget, in
/// a dialog, a window of its own or the window in front of the main window; in the main window
/// with no window open, the manual's main page. Installed by the first FijarContextoAyuda.
class TFiltroAyuda : public QObject {
public:
    using QObject::QObject;
    /// Installs the filter on the running application once.
    static void Instalar();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
};
