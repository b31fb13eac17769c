/*
 * Makes the control for a kind code, gives it the defaults of that kind and places it on the
 * animator's panel. CrearControl wraps CrearWidget, which builds the widget, has PrepararControl
 * name and parent it, and then fills in captions that depend on that name before showing it. The
 * panel is borrowed through a guarded pointer that turns null when the panel is destroyed, so it
 * is tested at each creation.
 */
#include "Animador/UManejadorComponentesQt.h"

#include "Animador/Componentes/Boton/UButtonAnim.h"
#include "Animador/Componentes/Dial/UDialAnim.h"
#include "Animador/Componentes/Etiqueta/UEtiquetaAnim.h"
#include "Animador/Componentes/Imagen/UImagenAnim.h"
#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Animador/Componentes/Resultados/UTabla.h"
#include "Animador/Componentes/track/UDCTrackBar.h"
#include "Animador/Componentes/track/UTrackAnim.h"
#include "Animador/UFormAnimador.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UTextoQt.h"

#include <QFrame>

#include <algorithm>

// A null container is accepted here, but one must be set before the first control is made.
TManejadorComponentesQt::TManejadorComponentesQt(QWidget* Contenedor)
{
    if (Contenedor)
        SetContenedor(Contenedor);
}

void TManejadorComponentesQt::SetContenedor(QWidget* Value)
{
    // The cast of a null pointer is null too, so a container can be replaced but not cleared
    // through this method.
    Asegurar(qobject_cast<TPanelAnimador*>(Value) != nullptr,
             "El contenedor de un control Anim debe ser un TAnimador");
    FContenedor = Value;
}

// Keep this list in step with the switch in CrearWidget: a kind listed here without a case there
// would still yield nullptr.
bool TManejadorComponentesQt::Hace(TTipoControl Tipo)
{
    return Tipo == tcImagen || Tipo == tcGrafica || Tipo == tcTabla || Tipo == tcGraficador ||
           Tipo == tcEtiqueta || Tipo == tcTrack || Tipo == tcBoton || Tipo == tcDial;
}

TObjeto* TManejadorComponentesQt::CrearControl(TTipoControl Tipo, int32_t PosX, int32_t PosY,
                                               int32_t Ancho, int32_t Alto)
{
    // A cross-cast between the widget and TObjeto sides of the same object; a null widget stays
    // null.
    return dynamic_cast<TObjeto*>(CrearWidget(Tipo, PosX, PosY, Ancho, Alto));
}

void TManejadorComponentesQt::LiberarControl(TObjeto* Control)
{
    // The cast goes back to the widget side. Null is harmless, and Qt removes a deleted widget
    // from its parent's children.
    delete dynamic_cast<QWidget*>(Control);
}

QWidget* TManejadorComponentesQt::CrearWidget(TTipoControl Tipo, int32_t PosX, int32_t PosY,
                                              int32_t Ancho, int32_t Alto)
{
    // Checked before the container, so a kind not made gives nullptr even when no panel is set.
    if (!Hace(Tipo))
        return nullptr;
    Asegurar(FContenedor != nullptr, "No Primero asigne un Contenedor");
    QWidget* w = nullptr;
    switch (Tipo) {
    case tcGrafica:
        w = new TGrafica();
        break;
    case tcTabla: {
        auto* t = new TTabla();
        t->setFrameShape(QFrame::NoFrame);
        w = t;
        break;
    }
    case tcGraficador: {
        auto* g = new TGraficador();
        g->SetUtilizarBarra(false);
        g->CrearVista();
        w = g;
        break;
    }
    case tcEtiqueta:
        w = new TEtiquetaAnim();
        break;
    case tcImagen: {
        auto* imagen = new TImagenAnim();
        // The service is handed over at creation, so a later SetServicioDialogos affects only
        // pictures made after it.
        imagen->SetServicioDialogos(FServicio);
        w = imagen;
        break;
    }
    case tcTrack: {
        // Line ticks in the caption colour, a blue track, red for negatives.
        auto* t = new TTrackAnim();
        TDCTrackBarBase& barra = t->Track()->Logica();
        barra.SetTickColor(clActiveCaption);
        barra.SetTickSize(6);
        barra.SetTickStyle(tiLine);
        barra.SetTrackColor(clBlue);
        t->SetColorNegativo(clRed);
        w = t;
        break;
    }
    case tcBoton:
        w = new TButtonAnim();
        break;
    case tcDial: {
        // A new dial is a half-circle gauge.
        auto* d = new TDialAnim();
        d->SetStyle(TStyle::dsGauge);
        d->SetDialSpread(180);
        w = d;
        break;
    }
    default:
        return nullptr;
    }
    if (Tipo == tcDial) {
        // A smaller band would make a dial with no face: an invisible control.
        Ancho = std::max(Ancho, kLadoMinimoDial);
        Alto = std::max(Alto, kLadoMinimoDial);
    }
    PrepararControl(*w, Tipo, PosX, PosY, Ancho, Alto);
    // Only after PrepararControl does the object name exist. AutoSize is switched on before the
    // text is set, so it already applies when the text arrives.
    if (auto* e = dynamic_cast<TEtiquetaAnim*>(w)) {
        // A new label shows its name, sized to it.
        TAspectoEtiqueta a = e->Aspecto();
        a.AutoSize = true;
        e->SetAspecto(a);
        e->SetTexto(AWin1252(e->objectName()));
    }
    if (auto* b = dynamic_cast<TButtonAnim*>(w))
        b->SetCaption(AWin1252(b->objectName())); // a new button shows its name

    w->show();
    return w;
}

void TManejadorComponentesQt::PrepararControl(QWidget& Control, TTipoControl Tipo, int32_t PosX,
                                              int32_t PosY, int32_t Ancho, int32_t Alto)
{
    Control.hide();
    // The layer over the panel counts among its children, as it always has.
    int hijos = 0;
    // The new control has no parent yet and is not counted: a panel with its layer and two
    // controls gives 3. Children that are not widgets are skipped.
    for (QObject* o : FContenedor->children())
        if (qobject_cast<QWidget*>(o))
            ++hijos;
    const std::string nombre =
        NombreNuevoControl(Tipo, hijos, [this, &Control](const std::string& n) {
            return NombreTomadoEnPanel(*FContenedor, DeWin1252(n), &Control);
        });
    Control.setObjectName(DeWin1252(nombre));
    MarcarControlDisenado(Control);
    // From here the panel owns the control. The parent is set before the geometry because the
    // position is relative to it.
    Control.setParent(FContenedor);
    Control.setGeometry(PosX, PosY, Ancho, Alto);
    Control.setToolTip(DeWin1252(nombre));
}
