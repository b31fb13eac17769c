#include "Comunes/UAyudaContextual.h"

#include "Comunes/UFormAyuda.h"
#include "Comunes/UPuertoAyuda.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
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

/// What F1 or Ctrl+F1 on Receptor opens, if anything. In the main window and its diagram and
/// result windows F1 is the manual's contents (its own command) and Ctrl+F1 the window's topic;
/// in a dialog or any other window both open its topic.
std::optional<int32_t> ContextoDeTecla(QObject* Receptor, const QKeyEvent& Evento)
{
    const Qt::KeyboardModifiers teclas = Evento.modifiers() & ~Qt::KeypadModifier;
    if (Evento.key() != Qt::Key_F1 ||
        (teclas != Qt::NoModifier && teclas != Qt::ControlModifier))
        return std::nullopt;
    auto* w = qobject_cast<QWidget*>(Receptor);
    if (!w || qobject_cast<TFormAyuda*>(w->window()))
        return std::nullopt;
    if (teclas == Qt::NoModifier && qobject_cast<QMainWindow*>(w->window()))
        return std::nullopt;
    return Buscar(w).value_or(kContextoPrincipal);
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
    return ContextoAyudaDe(foco ? foco : QApplication::activeWindow());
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
