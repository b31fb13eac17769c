#include "Animador/UFormAnimadorDisenable.h"

#include "Animador/UAnimadorDisenable.h"
#include "Animador/UDisenador.h"
#include "Animador/UManejadorComponentesQt.h"
#include "Comunes/Tracker.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UMAS.h"
#include "Comunes/UAyudaContextual.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

TFormAnimadorDisenable::TFormAnimadorDisenable(QWidget* Padre)
    : TFormAnimador(std::make_unique<TAnimadorDisenable>(), tvAnimadorDisenable, Padre),
      FManejadorComponentes(std::make_unique<TManejadorComponentesQt>(Panel()))
{
    setObjectName(QStringLiteral("FormAnimadorDisenable"));
    FijarContextoAyuda(this, kContextoAyuda);
    // The tool bar floats over the main window once the window is placed in it.
    FDisenador = new TDisenadorForm(Panel(), nullptr, this);
    for (uint8_t b = BtImagen; b <= BtDial; ++b)
        FDisenador->BarraHerram()->Boton(b)->setEnabled(
            TManejadorComponentesQt::Hace(static_cast<TTipoControl>(b)));
    FDisenador->OnCrearControl = [this](TTipoControl t, const TRectangulo& r, QWidget*) {
        return CrearControl(t, r);
    };
    FDisenador->OnMensaje = [this](TMensaje& m) { EnviarMensaje(m); };
    FDisenador->MAS()->Movedor()->OnLiberarControl = [this](QWidget* w) {
        if (auto* c = dynamic_cast<ICustomAnim*>(w))
            AnimadorDisenable().DesconectarControl(*c);
        delete w;
    };
    TAnimadorDisenable& a = AnimadorDisenable();
    a.SetManejadorComponentes(FManejadorComponentes.get());
    a.SetOnActivarDisenador([this](bool Activo) {
        if (Activo)
            ColocarBarra();
        FDisenador->SetActivado(Activo);
    });
    a.SetEstado(ecDiseno);
}

TFormAnimadorDisenable::~TFormAnimadorDisenable()
{
    // The animator outlives this part of the window: it must not reach the designer any more.
    AnimadorDisenable().SetOnActivarDisenador({});
    AnimadorDisenable().PararAnimacion();
}

TAnimadorDisenable& TFormAnimadorDisenable::AnimadorDisenable() const
{
    return static_cast<TAnimadorDisenable&>(Animador());
}

TEstadoComponente TFormAnimadorDisenable::Estado() const
{
    return AnimadorDisenable().Estado();
}

void TFormAnimadorDisenable::SetEnDiseno(bool Value)
{
    AnimadorDisenable().SetEstado(Value ? ecDiseno : ecEjecucion);
}

void TFormAnimadorDisenable::MostrarBarraHerramientas()
{
    // A window shrunk to its title has nothing to design on.
    if (isVisible()) {
        ColocarBarra();
        FDisenador->MostrarBarra();
    }
}

void TFormAnimadorDisenable::ColocarBarra()
{
    // The tool bar floats over the main window once this window is placed in it. It goes there
    // before it is first shown (the area activates a window before the window's own show event):
    // a tool window shown on its own, withdrawn to be moved and shown again at once can be left
    // unmapped by the window manager while the toolkit counts it shown.
    TFrameBarHerram* barra = FDisenador->BarraHerram();
    if (!barra || window() == this || barra->parentWidget() == window())
        return;
    const bool visible = barra->isVisible();
    barra->setParent(window(), barra->windowFlags());
    barra->setVisible(visible);
}

void TFormAnimadorDisenable::OcultarBarraHerramientas()
{
    FDisenador->OcultarBarra();
}

QWidget* TFormAnimadorDisenable::CrearControl(TTipoControl Tipo, const TRectangulo& Cuadro)
{
    QWidget* w = FManejadorComponentes->CrearWidget(Tipo, Cuadro.Left, Cuadro.Top,
                                                    Cuadro.Right - Cuadro.Left,
                                                    Cuadro.Bottom - Cuadro.Top);
    if (!w)
        return nullptr;
    auto* c = dynamic_cast<ICustomAnim*>(w);
    Asegurar(c != nullptr, "Error de programación: el componente debe implementar la interface "
                           "ICustomAnim");
    AnimadorDisenable().ConectarControl(*c);
    // The layer stays over the new control.
    FDisenador->MAS()->raise();
    return w;
}

void TFormAnimadorDisenable::showEvent(QShowEvent* Evento)
{
    TFormAnimador::showEvent(Evento);
    ColocarBarra();
    // Restored while it stayed the window in front: no activation brings the bar back. A
    // window of its own has no area to activate it: its bar comes with it.
    const auto* marco = qobject_cast<const QMdiSubWindow*>(parentWidget());
    const bool alFrente = marco ? marco->mdiArea() && marco->mdiArea()->activeSubWindow() == marco
                                : isWindow();
    if (!Evento->spontaneous() && alFrente)
        FDisenador->MostrarBarra();
}

void TFormAnimadorDisenable::hideEvent(QHideEvent* Evento)
{
    TFormAnimador::hideEvent(Evento);
    if (!Evento->spontaneous())
        FDisenador->OcultarBarra();
}


void TFormAnimadorDisenable::keyReleaseEvent(QKeyEvent* Evento)
{
    FDisenador->SePresionoTecla(Evento->key(), Evento->modifiers());
    TFormAnimador::keyReleaseEvent(Evento);
}
