#include "Comunes/UAyudaContextual.h"

#include "Comunes/UFormAyuda.h"
#include "Comunes/UPuertoAyuda.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace {

/// The manual's page of the main window, for windows that name no topic of their own.
constexpr int32_t kContextoPrincipal = 1000;

/// Holds a window's topic as a child of the window, so that it lives and dies with it.
class TPortadorContexto : public QObject {
public:
    TPortadorContexto(QWidget* Ventana, TContextoAyuda Contexto)
        : QObject(Ventana), FContexto(std::move(Contexto))
    {
        setObjectName(QStringLiteral("ContextoAyuda"));
    }
    int32_t Contexto() const { return FContexto(); }
    void Cambiar(TContextoAyuda Contexto) { FContexto = std::move(Contexto); }

private:
    TContextoAyuda FContexto;
};

TPortadorContexto* PortadorDe(const QWidget* W)
{
    for (QObject* hijo : W->children())
        if (auto* p = dynamic_cast<TPortadorContexto*>(hijo))
            return p;
    return nullptr;
}

/// The topic of the nearest widget from W outwards that has one. The help window has none
/// and passes none on: what its owner shows is not what F1 inside it asks for.
std::optional<int32_t> Buscar(const QWidget* W)
{
    for (; W; W = W->parentWidget()) {
        if (qobject_cast<const TFormAyuda*>(W))
            return std::nullopt;
        if (const TPortadorContexto* p = PortadorDe(W))
            return p->Contexto();
    }
    return std::nullopt;
}

/// Where help about W is asked from. In a main window whose area shows a window in front, W
/// outside that window (a tool bar, the frame around it) asks about it: it is what the user
/// is looking at.
const QWidget* OrigenDeAyuda(const QWidget* W)
{
    const auto* principal = qobject_cast<const QMainWindow*>(W->window());
    const auto* area = principal ? qobject_cast<const QMdiArea*>(principal->centralWidget())
                                 : nullptr;
    const QMdiSubWindow* frente = area ? area->currentSubWindow() : nullptr;
    const QWidget* hija = frente ? frente->widget() : nullptr;
    if (!hija || hija == W || hija->isAncestorOf(W))
        return W;
    // Inside it, what last had the keys there: a diagram's topic follows its selection.
    const QWidget* ultimo = hija->focusWidget();
    return ultimo && hija->isAncestorOf(ultimo) ? ultimo : hija;
}

/// What F1 or Ctrl+F1 on Receptor opens, if anything: the topic around it, in a dialog, in a
/// window of its own and in the window in front of the main window alike; the manual's main
/// page when none names one (the main window with no window open).
std::optional<int32_t> ContextoDeTecla(QObject* Receptor, const QKeyEvent& Evento)
{
    const Qt::KeyboardModifiers teclas = Evento.modifiers() & ~Qt::KeypadModifier;
    if (Evento.key() != Qt::Key_F1 ||
        (teclas != Qt::NoModifier && teclas != Qt::ControlModifier))
        return std::nullopt;
    auto* w = qobject_cast<QWidget*>(Receptor);
    if (!w || qobject_cast<TFormAyuda*>(w->window()))
        return std::nullopt;
    return Buscar(OrigenDeAyuda(w)).value_or(kContextoPrincipal);
}

}  // namespace

void FijarContextoAyuda(QWidget* Ventana, TContextoAyuda Contexto, QAbstractButton* Boton)
{
    TFiltroAyuda::Instalar();
    if (TPortadorContexto* p = PortadorDe(Ventana))
        p->Cambiar(std::move(Contexto));
    else
        new TPortadorContexto(Ventana, std::move(Contexto));
    if (Boton)
        QObject::connect(Boton, &QAbstractButton::clicked, Ventana,
                         [Ventana] { MostrarAyuda(ContextoAyudaDe(Ventana)); });
}

void FijarContextoAyuda(QWidget* Ventana, int32_t Contexto, QAbstractButton* Boton)
{
    FijarContextoAyuda(Ventana, TContextoAyuda([Contexto] { return Contexto; }), Boton);
}

int32_t ContextoAyudaDe(const QWidget* W)
{
    return Buscar(W).value_or(kContextoPrincipal);
}

int32_t ContextoAyudaActual()
{
    QWidget* foco = QApplication::focusWidget();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !(foco && modal->isAncestorOf(foco)))
        return ContextoAyudaDe(modal);
    const QWidget* origen = foco ? foco : QApplication::activeWindow();
    return ContextoAyudaDe(origen ? OrigenDeAyuda(origen) : nullptr);
}

void TFiltroAyuda::Instalar()
{
    static QPointer<TFiltroAyuda> filtro;
    if (filtro || !qApp)
        return;
    filtro = new TFiltroAyuda(qApp);
    qApp->installEventFilter(filtro);
}

bool TFiltroAyuda::eventFilter(QObject* Objeto, QEvent* Evento)
{
    const QEvent::Type tipo = Evento->type();
    if (tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyPress)
        return false;
    const std::optional<int32_t> contexto =
        ContextoDeTecla(Objeto, *static_cast<QKeyEvent*>(Evento));
    if (!contexto)
        return false;
    // Taking the shortcut's turn keeps a shortcut of the main window from answering instead;
    // the key press that follows opens the topic.
    Evento->accept();
    if (tipo == QEvent::KeyPress)
        MostrarAyuda(*contexto);
    return true;
}
