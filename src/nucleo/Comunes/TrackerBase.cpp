/*
 * Turns mouse and key input over a panel into selection, dragging and deletion of its controls.
 * The free functions work on rectangles and the manager applies them to its trackers. A left press
 * settles the selection and copies each rcTrack to rcInicio, every move rebuilds the selected
 * trackers' rcTrack from that copy, and the release hands the result to the controls, which keep
 * their old bounds until then. MouseMove leaves FTrackingMode, set at the press, alone while a
 * drag lasts.
 */
#include "Comunes/TrackerBase.h"

#include "Animador/UMovimiento.h"

#include <algorithm>

namespace {

constexpr uint16_t kTeclaSuprimir = 46;

// Integer halves drop the remainder toward zero, as the handle table asks.
int32_t Mitad(int32_t n)
{
    // For a side of 4, (4 - 5) / 2 gives 0, where a right shift would give -1.
    return n / 2;
}

int32_t Signo(double v)
{
    // NaN gives 0 as well, since both comparisons fail; MarcaReferencia takes 0 as no direction.
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

} // namespace

bool PuntoEnRect(const TRectangulo& R, TPunto P)
{
    // A rectangle turned over by a drag holds no point under this test, so one that may be
    // inverted has to be normalized first.
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

TRectangulo RectanguloManija(const TRectangulo& Limites, TTracking Modo)
{
    const int32_t w = Limites.Right - Limites.Left;
    const int32_t h = Limites.Bottom - Limites.Top;
    const int32_t m = kLadoManija;
    // Worked out as if the control's corner were at (0, 0). For bounds {10, 20, 50, 40}, w is 40
    // and h is 20, so tmRight gives {35, 7, 40, 12}, which the shift below turns into {45, 27, 50,
    // 32}.
    TRectangulo r;
    switch (Modo) {
    case tmMove:
        r = {0, 0, w, h};
        break;
    case tmLeft:
        r = {0, Mitad(h - m), m, Mitad(h + m)};
        break;
    case tmRight:
        r = {w - m, Mitad(h - m), w, Mitad(h + m)};
        break;
    case tmTop:
        r = {Mitad(w - m), 0, Mitad(w + m), m};
        break;
    case tmBottom:
        r = {Mitad(w - m), h - m, Mitad(w + m), h};
        break;
    case tmTopLeft:
        r = {0, 0, m, m};
        break;
    case tmTopRight:
        r = {w - m, 0, w, m};
        break;
    case tmBottomLeft:
        r = {0, h - m, m, h};
        break;
    case tmBottomRight:
        r = {w - m, h - m, w, h};
        break;
    }
    r.Left += Limites.Left;
    r.Right += Limites.Left;
    r.Top += Limites.Top;
    r.Bottom += Limites.Top;
    // Bounds turned over make w or h negative, and tmMove would then yield an inverted rectangle.
    return NormalizarRect(r);
}

TRectangulo AlAlcanceEnMarco(const TRectangulo& R, const TRectangulo& Marco)
{
    // An empty or inverted frame switches the limit off.
    if (Marco.Right <= Marco.Left || Marco.Bottom <= Marco.Top)
        return R;
    // The shift that brings [Desde, Hasta) to overlap [Inicio, Fin) by a handle's width.
    const auto desplazamiento = [](int32_t Desde, int32_t Hasta, int32_t Inicio, int32_t Fin) {
        // With a frame from 0 to 100, a span from -30 to -10 is shifted by 15 to end at 5, and one
        // from 120 to 160 by -25 to start at 95. The span must come in normalized, since Desde is
        // taken as its lower end.
        if (Hasta < Inicio + kLadoManija)
            return Inicio + kLadoManija - Hasta;
        if (Desde > Fin - kLadoManija)
            return Fin - kLadoManija - Desde;
        return 0;
    };
    const int32_t dx = desplazamiento(R.Left, R.Right, Marco.Left, Marco.Right);
    const int32_t dy = desplazamiento(R.Top, R.Bottom, Marco.Top, Marco.Bottom);
    return TRectangulo{R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy};
}

void AplicarDesplazamiento(TRectangulo& R, TTracking Modo, int32_t Dx, int32_t Dy)
{
    // Nothing is limited here: a pulled edge may cross the opposite one and leave the rectangle
    // inverted. ConTamanoMinimo accepts that state and MouseUp normalizes it.
    switch (Modo) {
    case tmMove:
        R.Left += Dx;
        R.Right += Dx;
        R.Top += Dy;
        R.Bottom += Dy;
        break;
    case tmLeft:
        R.Left += Dx;
        break;
    case tmRight:
        R.Right += Dx;
        break;
    case tmTop:
        R.Top += Dy;
        break;
    case tmBottom:
        R.Bottom += Dy;
        break;
    case tmTopLeft:
        R.Left += Dx;
        R.Top += Dy;
        break;
    case tmTopRight:
        R.Right += Dx;
        R.Top += Dy;
        break;
    case tmBottomLeft:
        R.Left += Dx;
        R.Bottom += Dy;
        break;
    case tmBottomRight:
        R.Right += Dx;
        R.Bottom += Dy;
        break;
    }
}

TRectangulo ConTamanoMinimo(const TRectangulo& R, TTracking Modo, TPunto Minimo)
{
    // At most one flag per axis is true, and tmMove sets none, so a move passes through unchanged.
    const bool izquierda = Modo == tmLeft || Modo == tmTopLeft || Modo == tmBottomLeft;
    const bool derecha = Modo == tmRight || Modo == tmTopRight || Modo == tmBottomRight;
    const bool arriba = Modo == tmTop || Modo == tmTopLeft || Modo == tmTopRight;
    const bool abajo = Modo == tmBottom || Modo == tmBottomLeft || Modo == tmBottomRight;
    // The pulled edge Movil against the edge that stays, Fijo; Haber is the side it should lie on.
    const auto sostener = [](int32_t& Movil, int32_t Fijo, int32_t Haber, int32_t Lado) {
        // The sign tells on which side of Fijo the edge lies. With Fijo 0 and Lado 11, an edge
        // dragged to 4 is put at 11, one dragged to -4 at -11, and one at 12 is left alone.
        const int32_t lado = Movil - Fijo;
        if (lado >= Lado || lado <= -Lado)
            return;
        // Where the drag turned it over, it stays turned over.
        const int32_t signo = lado == 0 ? Haber : (lado > 0 ? 1 : -1);
        Movil = Fijo + signo * Lado;
    };
    TRectangulo r = R;
    if (izquierda)
        sostener(r.Left, r.Right, -1, Minimo.X);
    else if (derecha)
        sostener(r.Right, r.Left, 1, Minimo.X);
    if (arriba)
        sostener(r.Top, r.Bottom, -1, Minimo.Y);
    else if (abajo)
        sostener(r.Bottom, r.Top, 1, Minimo.Y);
    return r;
}

TCursorTracker CursorDeManija(TTracking Modo)
{
    switch (Modo) {
    case tmLeft:
    case tmRight:
        return TCursorTracker::Horizontal;
    case tmTop:
    case tmBottom:
        return TCursorTracker::Vertical;
    case tmTopLeft:
    case tmBottomRight:
        return TCursorTracker::DiagonalNOSE;
    case tmTopRight:
    case tmBottomLeft:
        return TCursorTracker::DiagonalNESO;
    // The whole-control mode has no arrow and falls to the cross below.
    case tmMove:
        break;
    }
    return TCursorTracker::Cruz;
}

TMarcaReferencia MarcaReferencia(const TRectangulo& Limites, const IMovimiento& Movimiento)
{
    const TPunto origen = Movimiento.PosOrigenControlDeTopLeftHeightWidth(
        Limites.Top, Limites.Left, Limites.Bottom - Limites.Top, Limites.Right - Limites.Left);
    // The initial deltas are taken off the origin, as MouseUp does when it stores a new initial
    // position.
    const TPunto p{origen.X - Movimiento.DeltaXIni(), origen.Y - Movimiento.DeltaYIni()};
    const int32_t sx = Signo(Movimiento.EscalaX());
    const int32_t sy = Signo(Movimiento.EscalaY());
    // Without a direction the stroke runs 5 pixels each way.
    const int32_t haciaX = sx == 0 ? 5 : 10 * sx;
    // Only the sign of the scale counts: at -0.5 the long arm is -10 and the short one +5, so the
    // stroke points left.
    const int32_t contraX = sx == 0 ? -5 : -5 * sx;
    const int32_t haciaY = sy == 0 ? 5 : 10 * sy;
    const int32_t contraY = sy == 0 ? -5 : -5 * sy;
    return TMarcaReferencia{{p.X + haciaX, p.Y}, {p.X + contraX, p.Y},
                            {p.X, p.Y + haciaY}, {p.X, p.Y + contraY}};
}

// ---------------------------------------------------------------------------------------------
// The manager

void TTrackerManagerBase::Track(IControlRastreado& Control)
{
    // The control is held by address, so it must stay alive until its tracker is dropped.
    FTrackers.push_back(TTracker{false, Control.Limites(), &Control});
    if (OnChange)
        OnChange();
}

void TTrackerManagerBase::EmptyTrackerList()
{
    FTrackers.clear();
    // Without this, the next MouseMove would still be taken as part of a drag.
    FTracking = false;
}

void TTrackerManagerBase::Olvidar(const IControlRastreado& Control)
{
    // Only addresses are compared; the control itself is not called.
    std::erase_if(FTrackers, [&Control](const TTracker& t) { return t.Control == &Control; });
}

int TTrackerManagerBase::NumSeleccionados() const
{
    return static_cast<int>(
        std::count_if(FTrackers.begin(), FTrackers.end(), [](const TTracker& t) { return t.Selected; }));
}

bool TTrackerManagerBase::Seleccionado(const IControlRastreado& Control) const
{
    return std::any_of(FTrackers.begin(), FTrackers.end(), [&Control](const TTracker& t) {
        return t.Control == &Control && t.Selected;
    });
}

int TTrackerManagerBase::TrackerEn(TPunto P) const
{
    // The first tracker in the list wins where controls overlap. A rectangle may be turned over in
    // mid-drag, hence the normalizing.
    for (size_t i = 0; i < FTrackers.size(); ++i)
        if (PuntoEnRect(NormalizarRect(FTrackers[i].rcTrack), P))
            return static_cast<int>(i);
    return -1;
}

TCursorTracker TTrackerManagerBase::ActualizarCursor(TPunto P)
{
    // Reset first, so that each early return below leaves the mode at tmMove.
    FTrackingMode = tmMove;
    const int i = TrackerEn(P);
    if (i < 0 || !FTrackers[i].Selected)
        return TCursorTracker::Panel;
    // Handles count only for a single selected control; a group can just be moved.
    if (NumSeleccionados() > 1)
        return TCursorTracker::Cruz;
    TCursorTracker cursor = TCursorTracker::Cruz;
    // A later handle of the table wins where two overlap (a control smaller than two handles).
    for (int m = tmLeft; m <= tmBottomRight; ++m) {
        // The loop relies on the enum's order: edges come before corners, so a corner takes the
        // points it shares with an edge.
        const auto modo = static_cast<TTracking>(m);
        if (PuntoEnRect(RectanguloManija(FTrackers[i].rcTrack, modo), P)) {
            FTrackingMode = modo;
            cursor = CursorDeManija(modo);
        }
    }
    return cursor;
}

void TTrackerManagerBase::DeseleccionarTodo()
{
    for (TTracker& t : FTrackers)
        t.Selected = false;
}

void TTrackerManagerBase::SeleccionarSolo(const IControlRastreado& Control)
{
    for (TTracker& t : FTrackers)
        t.Selected = t.Control == &Control;
}

void TTrackerManagerBase::MouseDown(TPunto P, TBotonRaton Boton, bool Ctrl)
{
    if (Boton != TBotonRaton::Izquierdo || FTrackers.empty())
        return;
    // The mode is that of the pointer where it was pressed, even without a move before.
    ActualizarCursor(P);
    // The returns below that start no drag rely on this being cleared already.
    FTracking = false;
    FPtStart = P;
    int i = -1;
    for (size_t k = 0; k < FTrackers.size(); ++k)
        if (PuntoEnRect(FTrackers[k].rcTrack, P)) {
            i = static_cast<int>(k);
            break;
        }
    if (i < 0) {
        DeseleccionarTodo();
        return;
    }
    TTracker& t = FTrackers[i];
    // A plain press on an unselected control replaces the selection, and with Ctrl it adds to it.
    // On a selected one, Ctrl removes it and starts no drag, while a plain press keeps the whole
    // group so that it can be dragged together.
    if (!t.Selected) {
        if (!Ctrl)
            DeseleccionarTodo();
        // A control that was not selected is moved whole, wherever it was taken: the mode
        // read above is tmMove.
        t.Selected = true;
    } else if (Ctrl) {
        t.Selected = false;
        return;
    }
    // The drag begins even if the pointer never moves; MouseUp finds out by comparing bounds.
    FTracking = true;
    for (TTracker& s : FTrackers)
        s.rcInicio = s.rcTrack;
}

void TTrackerManagerBase::MouseMove(TPunto P)
{
    if (!FTracking) {
        ActualizarCursor(P);
        return;
    }
    const int32_t dx = P.X - FPtStart.X;
    const int32_t dy = P.Y - FPtStart.Y;
    for (TTracker& t : FTrackers) {
        if (!t.Selected)
            continue;
        // Starting again from rcInicio keeps the minimum size from adding up over the moves. A
        // right edge at 20 pulled by -16 is held at 11, and when the pointer comes back to -5 it
        // is at 15 again.
        t.rcTrack = t.rcInicio;
        AplicarDesplazamiento(t.rcTrack, FTrackingMode, dx, dy);
        if (t.Control)
            t.rcTrack = ConTamanoMinimo(t.rcTrack, FTrackingMode, t.Control->TamanoMinimo());
    }
}

void TTrackerManagerBase::MouseUp(TPunto P, TBotonRaton Boton)
{
    if (FTracking) {
        // Cleared before any event fires, so handlers see the drag as over. Any button's release
        // ends it.
        FTracking = false;
        bool cambio = false;
        // The events may change the selection: walk a copy of the controls concerned.
        std::vector<IControlRastreado*> soltados;
        for (TTracker& t : FTrackers) {
            if (!t.Selected)
                continue;
            // Normalizing has to come first, because AlAlcanceEnMarco expects ordered edges.
            t.rcTrack = AlAlcanceEnMarco(NormalizarRect(t.rcTrack), FMarco);
            if (!t.Control)
                continue;
            // Added even when the bounds are the same, so a plain click on a control also reaches
            // OnMouseUpIzq.
            soltados.push_back(t.Control);
            if (!(t.Control->Limites() == t.rcTrack)) {
                // This runs while FTrackers is being walked, so SetLimites must not add or drop
                // trackers.
                t.Control->SetLimites(t.rcTrack);
                if (IMovimiento* m = t.Control->Movimiento()) {
                    const TPunto actual = m->PosActual();
                    m->SetPosInicial({actual.X - m->DeltaXIni(), actual.Y - m->DeltaYIni()});
                }
                cambio = true;
            }
        }
        if (Boton == TBotonRaton::Izquierdo && OnMouseUpIzq)
            for (IControlRastreado* c : soltados)
                OnMouseUpIzq(*c);
        // A click that moved nothing leaves the project as it was.
        if (cambio && OnChange)
            OnChange();
        return;
    }
    // With no drag under way the controls' own bounds are tested, and the first hit ends the
    // search whatever the button.
    for (const TTracker& t : FTrackers)
        if (t.Control && PuntoEnRect(t.Control->Limites(), P)) {
            if (Boton == TBotonRaton::Derecho && OnMouseUpDer)
                OnMouseUpDer(*t.Control);
            return;
        }
}

void TTrackerManagerBase::SePresionoTecla(uint16_t Key)
{
    if (Key != kTeclaSuprimir)
        return;
    // Going backwards, an erase shifts only trackers already visited, so the next index still
    // fits.
    for (int i = NumTrackers() - 1; i >= 0; --i) {
        if (!FTrackers[i].Selected)
            continue;
        // The pointer is saved because the erase destroys the tracker holding it, and the erase
        // comes before the event so that no tracker points to a freed control.
        IControlRastreado* c = FTrackers[i].Control;
        FTrackers.erase(FTrackers.begin() + i);
        if (c && OnLiberarControl)
            OnLiberarControl(*c);
    }
}
