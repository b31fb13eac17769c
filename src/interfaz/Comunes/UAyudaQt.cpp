#include "Comunes/UAyudaQt.h"

#include "Comunes/UFormAyuda.h"
#include "Comunes/UMapaAyuda.h"
#include "Comunes/UMensaje.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <string>

namespace {

/// Tells when the help window's owner hides or is about to go, before the owner is freed
/// (a dialog hides before it is destroyed), so that it does not take the window with it.
class TGuardiaDuena : public QObject {
public:
    TGuardiaDuena(QObject* Padre, std::function<void(QWidget*)> AlSalir)
        : QObject(Padre), FAlSalir(std::move(AlSalir))
    {
    }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override
    {
        if (Evento->type() == QEvent::Hide || Evento->type() == QEvent::DeferredDelete)
            if (auto* w = qobject_cast<QWidget*>(Objeto))
                FAlSalir(w);
        return false;
    }

private:
    std::function<void(QWidget*)> FAlSalir;
};

}  // namespace

TPuertoAyudaQt::TPuertoAyudaQt(QString Coleccion) : FColeccion(std::move(Coleccion)) {}

TPuertoAyudaQt::~TPuertoAyudaQt()
{
    if (FVentana && QCoreApplication::instance())
        delete FVentana.data();
}

void TPuertoAyudaQt::MostrarAyuda(const std::filesystem::path& Archivo, int32_t Contexto)
{
    std::string pagina = PaginaAyuda(Archivo, Contexto);
    if (pagina.empty()) {
        RegistrarEvento("Tema de ayuda sin p\xE1gina: " + std::to_string(Contexto));
        pagina = kPaginaInicioAyuda;
    }
    if (!FVentana) {
        const QString coleccion =
            FColeccion.isEmpty()
                ? QDir(QCoreApplication::applicationDirPath()).filePath("ayuda/Tarvesino.qhc")
                : FColeccion;
        FVentana = new TFormAyuda(coleccion);
        FGuardia = new TGuardiaDuena(FVentana, [this](QWidget* W) { AlSalirDuena(W); });
        // The manual does not keep the program running once its main window is closed.
        FVentana->setAttribute(Qt::WA_QuitOnClose, false);
        TFormAyuda* ventana = FVentana;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, ventana,
                         [ventana] { delete ventana; });
    }
    Colocar(DuenaActual());
    FVentana->MostrarPagina(QString::fromStdString(pagina));
    FVentana->show();
    FVentana->raise();
    FVentana->activateWindow();
}

QWidget* TPuertoAyudaQt::DuenaActual(const QWidget* Saliente) const
{
    // A window that is not a modal dialog's own is blocked while the dialog is open, and a
    // window manager stacks it below the dialog's owner: the help would be there but unseen.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != Saliente && modal != FVentana)
        return modal;
    if (Saliente && Saliente->parentWidget()) {
        QWidget* debajo = Saliente->parentWidget()->window();
        if (debajo != FVentana && debajo->isVisible())
            return debajo;
    }
    // Otherwise the main window, so that the help stays in front of it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != Saliente && w->isVisible() && qobject_cast<QMainWindow*>(w) &&
            !qobject_cast<TFormAyuda*>(w))
            return w;
    return nullptr;
}

void TPuertoAyudaQt::Colocar(QWidget* Duena)
{
    if (!FVentana || FVentana->parentWidget() == Duena)
        return;
    if (QWidget* anterior = FVentana->parentWidget())
        anterior->removeEventFilter(FGuardia);
    const bool visible = FVentana->isVisible();
    const QRect lugar = FVentana->geometry();
    FVentana->setParent(Duena, Qt::Window);
    FVentana->setGeometry(lugar);
    if (Duena)
        Duena->installEventFilter(FGuardia);
    if (visible)
        FVentana->show();
}

void TPuertoAyudaQt::AlSalirDuena(QWidget* Saliente)
{
    if (!FVentana || Saliente != FVentana->parentWidget())
        return;
    Colocar(DuenaActual(Saliente));
    // A dialog closing leaves the modal stack only after its hide event: a dialog below it
    // that is still open takes the window then.
    QTimer::singleShot(0, FVentana, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (FVentana && FVentana->isVisible() && modal && modal != FVentana)
            Colocar(modal);
    });
}
