/*
 * Passes the commands shared by the two diagram windows on to their editor, and keeps the sector
 * map at the editor's zoom. It also calls Activar when the window's child frame becomes the active
 * one: Enganchar listens to the frame, and ActivarCuandoEsteDelante waits, where needed, until the
 * area agrees on which window is in front. FVentana, FEditor and FMapa must be set by the deriving
 * window before any command comes, as the commands use the editor and the map without testing
 * them.
 */
#include "Editor/UVentanaDiagrama.h"

#include "Editor/UEditor.h"
#include "Editor/UMapaSectores.h"
#include "Influencias/UEditorInfluencias.h"
#include "Principal/UVentanasProyecto.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

template <class I, class E, class M> QWidget* TVentanaDiagrama<I, E, M>::Ventana()
{
    return FVentana.data();
}

template <class I, class E, class M> bool TVentanaDiagrama<I, E, M>::Guardado() const
{
    return FEditor->Guardado() && FMapa->Guardado();
}

template <class I, class E, class M> void TVentanaDiagrama<I, E, M>::Copiar()
{
    FEditor->Copiar();
}

template <class I, class E, class M> void TVentanaDiagrama<I, E, M>::Cortar()
{
    FEditor->Cortar();
}

template <class I, class E, class M> void TVentanaDiagrama<I, E, M>::Pegar()
{
    FEditor->Pegar();
}

template <class I, class E, class M> void TVentanaDiagrama<I, E, M>::BuscarElemento()
{
    FEditor->BuscarElemento();
}

template <class I, class E, class M> void TVentanaDiagrama<I, E, M>::DescripcionSector()
{
    FEditor->DescripcionSector();
}

template <class I, class E, class M> void TVentanaDiagrama<I, E, M>::ZoomMas()
{
    // The editor works out the new zoom, and the map is then given the value the editor ended
    // with, so the two views agree even if the editor left its zoom unchanged.
    FEditor->ZoomMas();
    FMapa->SetZoomValor(FEditor->ZoomValor());
}

template <class I, class E, class M> void TVentanaDiagrama<I, E, M>::ZoomMenos()
{
    FEditor->ZoomMenos();
    FMapa->SetZoomValor(FEditor->ZoomValor());
}

template <class I, class E, class M> float TVentanaDiagrama<I, E, M>::Zoom() const
{
    return FEditor->ZoomValor();
}

template <class I, class E, class M> uint8_t TVentanaDiagrama<I, E, M>::ElementoSeleccionado() const
{
    return static_cast<uint8_t>(FEditor->ElementoSeleccionado());
}

template <class I, class E, class M> bool TVentanaDiagrama<I, E, M>::MantenerTipoElemento() const
{
    return FEditor->MantenerTipoElemento();
}

template <class I, class E, class M>
void TVentanaDiagrama<I, E, M>::SetMantenerTipoElemento(bool Valor)
{
    FEditor->SetMantenerTipoElemento(Valor);
}

template <class I, class E, class M> TEstiloPluma TVentanaDiagrama<I, E, M>::TipoPlumaSector() const
{
    return FEditor->TipoPlumaSector();
}

template <class I, class E, class M>
void TVentanaDiagrama<I, E, M>::SetTipoPlumaSector(TEstiloPluma Valor)
{
    FEditor->SetTipoPlumaSector(Valor);
}

template <class I, class E, class M> int TVentanaDiagrama<I, E, M>::AnchoPlumaSector() const
{
    return FEditor->AnchoPlumaSector();
}

template <class I, class E, class M> void TVentanaDiagrama<I, E, M>::SetAnchoPlumaSector(int Valor)
{
    FEditor->SetAnchoPlumaSector(Valor);
}

template <class I, class E, class M>
TDrawingTool TVentanaDiagrama<I, E, M>::FormaSectorSector() const
{
    return FEditor->FormaSectorSector();
}

template <class I, class E, class M>
void TVentanaDiagrama<I, E, M>::SetFormaSectorSector(TDrawingTool Valor)
{
    FEditor->SetFormaSectorSector(Valor);
}

template <class I, class E, class M> uint32_t TVentanaDiagrama<I, E, M>::ColorSector() const
{
    return FEditor->ColorSector();
}

template <class I, class E, class M> void TVentanaDiagrama<I, E, M>::SetColorSector(uint32_t Valor)
{
    FEditor->SetColorSector(Valor);
}

template <class I, class E, class M>
bool TVentanaDiagrama<I, E, M>::ExisteAlgunElementoSeleccionado() const
{
    return FEditor->ExisteUnElementoSeleccionado();
}

template <class I, class E, class M> QMdiSubWindow* TVentanaDiagrama<I, E, M>::Enganchar()
{
    // There is no frame to follow when the window is not inside an MDI child window. The frame
    // already followed is skipped too, since a second connection would call Activar twice for one
    // activation.
    auto* sub = FVentana ? qobject_cast<QMdiSubWindow*>(FVentana->parentWidget()) : nullptr;
    if (!sub || sub == FEnganchada)
        return nullptr;
    FEnganchada = sub;
    // FVentana is the context object, so Qt drops the connection when the window is destroyed.
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, FVentana.data(),
                     [this, sub](Qt::WindowStates Antes, Qt::WindowStates Ahora) {
                         // Only the step from inactive to active counts. Maximizing a window that
                         // is already active has the flag set before and after, and does nothing.
                         if (!(Antes & Qt::WindowActive) && (Ahora & Qt::WindowActive))
                             ActivarCuandoEsteDelante(sub);
                     });
    return sub;
}

template <class I, class E, class M>
void TVentanaDiagrama<I, E, M>::ActivarCuandoEsteDelante(QMdiSubWindow* Sub)
{
    QMdiArea* area = Sub->mdiArea();
    // With no area to wait for, or with the area already showing Sub as current, Activar can run
    // at once.
    if (!area || area->currentSubWindow() == Sub) {
        Activar();
        return;
    }
    // This window hears of its activation before the area does (it was hooked when its
    // frame took it, before the area hooked the frame): what Activar sends is read through
    // the area's window in front, so it waits for the area's word, given in the same call.
    auto conexion = std::make_shared<QMetaObject::Connection>();
    *conexion = QObject::connect(area, &QMdiArea::subWindowActivated, FVentana.data(),
                                 [this, Sub, conexion](QMdiSubWindow* Delante) {
                                     // Disconnected first, so it serves one activation only and
                                     // nothing Activar sets off can enter it again. If another
                                     // window came to the front instead, the wait ends without
                                     // Activar.
                                     QObject::disconnect(*conexion);
                                     if (Delante == Sub)
                                         Activar();
                                 });
}

template <class I, class E, class M> bool TVentanaDiagrama<I, E, M>::FocoEnDiagrama() const
{
    const QWidget* foco = QApplication::focusWidget();
    // There is no focus widget when none of the application's widgets has the focus. Otherwise it
    // counts if it is the editor or a widget inside it.
    return foco && (foco == FEditor || FEditor->isAncestorOf(foco));
}

// The bodies above are visible only here, so each pair of interface and editor has to be
// instantiated in this place; another window type without its own line would fail to link.
template class TVentanaDiagrama<IVentanaForrester, TEditor>;
template class TVentanaDiagrama<IVentanaInfluencias, TEditorInfluencias>;
