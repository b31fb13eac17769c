/*
 * Drives the tracker manager with made-up mouse and key events and compares the rectangles that
 * result, next to direct checks of the functions for handles, displacement and the reference mark.
 * The controls are fakes that just store a rectangle, and the fixture gathers what the manager's
 * callbacks report. Order matters in the events: a click selects a control first, and then its
 * handles answer to a drag.
 */
#include "Comunes/TrackerBase.h"

#include "Animador/UMovimiento.h"
#include "Comunes/UUtiliMAS.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class TControlFalso : public IControlRastreado {
public:
    explicit TControlFalso(TRectangulo R) : FLimites(R) {}
    TRectangulo Limites() const override { return FLimites; }
    void SetLimites(const TRectangulo& Value) override
    {
        FLimites = Value;
        // Counted so a test can tell one assignment per drag from one per mouse move.
        ++Asignaciones;
    }
    TRectangulo FLimites;
    int Asignaciones = 0;
};

// Origin at the top-left corner, with the offsets and scales a test sets.
class TMovimientoFalso : public IMovimiento {
public:
    TPunto PosInicial() const override { return FInicial; }
    void SetPosInicial(const TPunto& Value) override { FInicial = FActual = Value; }
    TPunto PosActual() const override { return FActual; }
    double EscalaX() const override { return FEscalaX; }
    double EscalaY() const override { return FEscalaY; }
    int32_t DeltaXIni() const override { return FDeltaX; }
    int32_t DeltaYIni() const override { return FDeltaY; }
    TPunto PosOrigenControlDeTopLeftHeightWidth(int32_t Top, int32_t Left, int32_t,
                                               int32_t) const override
    {
        // The parameters come as Top, Left but a point is X, Y, hence the swap.
        return {Left, Top};
    }
    TPunto FInicial, FActual;
    double FEscalaX = 1, FEscalaY = 1;
    int32_t FDeltaX = 0, FDeltaY = 0;
};

class TControlMovil : public TControlFalso, public TMovimientoFalso {
public:
    using TControlFalso::TControlFalso;
    void SetLimites(const TRectangulo& Value) override
    {
        TControlFalso::SetLimites(Value);
        FActual = {Value.Left, Value.Top}; // the control's origin follows it
    }
    // A const method gives out a mutable interface, hence the cast; writing through it is defined
    // because the tested object is not const.
    IMovimiento* Movimiento() const override
    {
        return const_cast<TControlMovil*>(this);
    }
};

// Two controls side by side, with what the manager reports recorded.
class TrackerManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        M.OnChange = [this] { ++Cambios; };
        M.OnMouseUpDer = [this](IControlRastreado& c) { Derecho.push_back(&c); };
        M.OnLiberarControl = [this](IControlRastreado& c) { Liberados.push_back(&c); };
        M.Track(A);
        M.Track(B);
        M.Track(C);
        // Cleared last, so the count holds just what a test causes.
        Cambios = 0;
    }
    void Clic(TPunto P, bool Ctrl = false)
    {
        M.MouseDown(P, TBotonRaton::Izquierdo, Ctrl);
        M.MouseUp(P, TBotonRaton::Izquierdo);
    }
    void Arrastrar(TPunto Desde, TPunto Hasta)
    {
        M.MouseMove(Desde);
        M.MouseDown(Desde, TBotonRaton::Izquierdo, false);
        // The midpoint gives the drag a second step: {47, 19} to {57, 24} goes through {52, 21}.
        M.MouseMove({(Desde.X + Hasta.X) / 2, (Desde.Y + Hasta.Y) / 2});
        M.MouseMove(Hasta);
        M.MouseUp(Hasta, TBotonRaton::Izquierdo);
    }

    // Declared before M, the controls are destroyed after it, so the manager never outlives what
    // it tracks. The point {80, 80} lies outside all three.
    TControlFalso A{{10, 10, 50, 30}};
    TControlFalso B{{100, 10, 140, 30}};
    TControlFalso C{{10, 100, 50, 120}};
    TTrackerManagerBase M;
    int Cambios = 0;
    std::vector<IControlRastreado*> Derecho;
    std::vector<IControlRastreado*> Liberados;
};

} // namespace

TEST(Tracker, LasManijasDeUnControlSiguenLaTabla)
{
    struct Caso {
        TRectangulo Limites;
        TTracking Modo;
        TRectangulo Manija;
    };
    const TRectangulo r{10, 10, 50, 30}; // 40 x 20 at (10, 10)
    // Handles measure 5. Along a side they run from half(size - 5) to half(size + 5): for a height
    // of 20, from 10 + 7 = 17 to 10 + 12 = 22. A height of 4 gives 0 and 4, so that handle is 4
    // tall.
    const Caso casos[] = {
        {r, tmMove, {10, 10, 50, 30}},
        {r, tmLeft, {10, 17, 15, 22}},
        {r, tmRight, {45, 17, 50, 22}},
        {r, tmTop, {27, 10, 32, 15}},
        {r, tmBottom, {27, 25, 32, 30}},
        {r, tmTopLeft, {10, 10, 15, 15}},
        {r, tmTopRight, {45, 10, 50, 15}},
        {r, tmBottomLeft, {10, 25, 15, 30}},
        {r, tmBottomRight, {45, 25, 50, 30}},
        // Halves of negative sizes drop toward zero: half(4 - 5) is 0, not -1.
        {{0, 0, 4, 4}, tmLeft, {0, 0, 5, 4}},
        // A control narrower than a handle gets a handle normalized over it.
        {{0, 0, 3, 3}, tmRight, {-2, -1, 3, 4}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.Modo));
        EXPECT_EQ(RectanguloManija(c.Limites, c.Modo), c.Manija);
    }
}

TEST(Tracker, UnDesplazamientoTiraDeLoQueElModoNombra)
{
    struct Caso {
        TTracking Modo;
        TRectangulo Resultado;
    };
    // tmRight turns 50 into 53 and ignores the -4; tmMove shifts all four edges, so the size stays
    // 40 x 20.
    const Caso casos[] = {
        {tmMove, {13, 6, 53, 26}},       {tmLeft, {13, 10, 50, 30}},
        {tmRight, {10, 10, 53, 30}},     {tmTop, {10, 6, 50, 30}},
        {tmBottom, {10, 10, 50, 26}},    {tmTopLeft, {13, 6, 50, 30}},
        {tmTopRight, {10, 6, 53, 30}},   {tmBottomLeft, {13, 10, 50, 26}},
        {tmBottomRight, {10, 10, 53, 26}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.Modo));
        TRectangulo r{10, 10, 50, 30};
        AplicarDesplazamiento(r, c.Modo, 3, -4);
        EXPECT_EQ(r, c.Resultado);
    }
}

// The arm on the positive side is 10 long and the other 5, whatever the size of the scale: -2 puts
// the long one at 18 - 10 = 8 and the short one at 18 + 5 = 23. A zero scale gives 5 both ways.
TEST(Tracker, LaMarcaRojaApuntaHaciaLosEjesPositivos)
{
    struct Caso {
        double EscalaX, EscalaY;
        TMarcaReferencia Marca;
    };
    // The reference point is the top-left (20, 30) less the offsets (2, 3): (18, 27).
    const Caso casos[] = {
        {1, 1, {{28, 27}, {13, 27}, {18, 37}, {18, 22}}},
        {-2, -0.5, {{8, 27}, {23, 27}, {18, 17}, {18, 32}}},
        {0, 1, {{23, 27}, {13, 27}, {18, 37}, {18, 22}}},
    };
    for (const Caso& c : casos) {
        TMovimientoFalso m;
        m.FEscalaX = c.EscalaX;
        m.FEscalaY = c.EscalaY;
        m.FDeltaX = 2;
        m.FDeltaY = 3;
        EXPECT_EQ(MarcaReferencia({20, 30, 60, 50}, m), c.Marca);
    }
}

TEST_F(TrackerManager, UnClicSeleccionaSoloElControlYFueraDeseleccionaTodo)
{
    Clic({20, 20});
    EXPECT_TRUE(M.Seleccionado(A));
    Clic({110, 20});
    EXPECT_FALSE(M.Seleccionado(A));
    EXPECT_TRUE(M.Seleccionado(B));
    Clic({80, 80});
    EXPECT_EQ(M.NumSeleccionados(), 0);
    EXPECT_EQ(Cambios, 0); // clicks that move nothing change nothing
}

// ActualizarCursor also sets the mode that TrackingMode reports. The point {47, 19} lies in A's
// right handle, {45, 17, 50, 22}, but acts as a handle only while A alone is selected; once B
// joins, the same point means moving.
TEST_F(TrackerManager, ElCursorMuestraLaManijaSoloConUnControlSeleccionado)
{
    EXPECT_EQ(M.ActualizarCursor({47, 19}), TCursorTracker::Panel); // not selected yet
    Clic({20, 20});
    EXPECT_EQ(M.ActualizarCursor({47, 19}), TCursorTracker::Horizontal);
    EXPECT_EQ(M.TrackingMode(), tmRight);
    EXPECT_EQ(M.ActualizarCursor({12, 12}), TCursorTracker::DiagonalNOSE);
    EXPECT_EQ(M.ActualizarCursor({47, 12}), TCursorTracker::DiagonalNESO);
    EXPECT_EQ(M.ActualizarCursor({29, 28}), TCursorTracker::Vertical);
    EXPECT_EQ(M.ActualizarCursor({30, 20}), TCursorTracker::Cruz);
    EXPECT_EQ(M.TrackingMode(), tmMove);
    Clic({110, 20}, true);
    EXPECT_EQ(M.ActualizarCursor({47, 19}), TCursorTracker::Cruz);
    EXPECT_EQ(M.TrackingMode(), tmMove);
}

// With two selected, a drag from a handle moves instead of resizing: both shift by (10, 5).
// OnChange fires once for the whole drag, not once per control.
TEST_F(TrackerManager, DosSeleccionadosTomadosPorUnaManijaSeMuevenAmbos)
{
    Clic({20, 20});
    Clic({110, 20}, true);
    Arrastrar({47, 19}, {57, 24}); // A's right handle
    EXPECT_EQ(A.Limites(), (TRectangulo{20, 15, 60, 35}));
    EXPECT_EQ(B.Limites(), (TRectangulo{110, 15, 150, 35}));
    EXPECT_EQ(C.Limites(), (TRectangulo{10, 100, 50, 120}));
    EXPECT_EQ(Cambios, 1);
    EXPECT_EQ(M.NumSeleccionados(), 2);
}

// With one selected, the same drag takes the right edge from 50 to 60 and ignores the vertical 5.
TEST_F(TrackerManager, UnaManijaRedimensionaSuControlSolo)
{
    Clic({20, 20});
    Arrastrar({47, 19}, {57, 24});
    EXPECT_EQ(A.Limites(), (TRectangulo{10, 10, 60, 30}));
}

// The second Ctrl click on B deselects it at the press and starts no tracking, so the move that
// follows leaves A in place too, although A is still selected.
TEST_F(TrackerManager, CtrlClicDeseleccionaSinArrastrar)
{
    Clic({20, 20});
    Clic({110, 20}, true);
    M.MouseDown({110, 20}, TBotonRaton::Izquierdo, true);
    EXPECT_FALSE(M.Tracking());
    M.MouseMove({130, 40});
    M.MouseUp({130, 40}, TBotonRaton::Izquierdo);
    EXPECT_FALSE(M.Seleccionado(B));
    EXPECT_TRUE(M.Seleccionado(A));
    EXPECT_EQ(B.Limites(), (TRectangulo{100, 10, 140, 30}));
    EXPECT_EQ(A.Limites(), (TRectangulo{10, 10, 50, 30}));
}

// The left edge goes from 10 to 70, past the right one at 50, and the two are swapped. The control
// is assigned once, although the drag has two moves.
TEST_F(TrackerManager, LaIzquierdaArrastradaMasAllaDeLaDerechaSeNormaliza)
{
    Clic({20, 20});
    Arrastrar({12, 19}, {72, 19});
    EXPECT_EQ(A.Limites(), (TRectangulo{50, 10, 70, 30}));
    EXPECT_EQ(A.Asignaciones, 1);
    EXPECT_EQ(M.Tracker(0).rcTrack, (TRectangulo{50, 10, 70, 30}));
}

// C is released before A, the later one first. Released controls leave the list, so B becomes
// position 0.
TEST_F(TrackerManager, SuprimirLiberaLosSeleccionadosDelUltimoAlPrimero)
{
    Clic({20, 20});
    Clic({20, 110}, true);
    M.SePresionoTecla(45); // another key does nothing
    EXPECT_TRUE(Liberados.empty());
    M.SePresionoTecla(46);
    EXPECT_EQ(Liberados, (std::vector<IControlRastreado*>{&C, &A}));
    ASSERT_EQ(M.NumTrackers(), 1);
    EXPECT_EQ(M.Tracker(0).Control, &B);
}

// The last release, over empty space and with no press before it, must add nothing to the list.
TEST_F(TrackerManager, ElBotonDerechoSinArrastreNombraElControl)
{
    M.MouseDown({110, 20}, TBotonRaton::Derecho, false);
    M.MouseUp({110, 20}, TBotonRaton::Derecho);
    M.MouseUp({80, 80}, TBotonRaton::Derecho);
    EXPECT_EQ(Derecho, (std::vector<IControlRastreado*>{&B}));
    EXPECT_EQ(M.NumSeleccionados(), 0); // the right button selects nothing
}

// The move is (5, 7), so the control lands at (15, 17), and its initial point is that origin less
// the offsets: 15 - 4 = 11 and 17 - (-2) = 19. One press both selects and starts the drag.
TEST(Tracker, UnControlMovilMovidoTomaSuNuevoPuntoInicial)
{
    TControlMovil c({10, 10, 50, 30});
    c.FDeltaX = 4;
    c.FDeltaY = -2;
    TTrackerManagerBase m;
    m.Track(c);
    m.MouseDown({20, 20}, TBotonRaton::Izquierdo, false);
    m.MouseMove({25, 27});
    m.MouseUp({25, 27}, TBotonRaton::Izquierdo);
    EXPECT_EQ(c.Limites(), (TRectangulo{15, 17, 55, 37}));
    EXPECT_EQ(c.PosInicial(), (TPunto{11, 19}));
}

// The press fixes one corner and the last move sets the other: (40, 30) and (10, 5) are ordered
// into {10, 5, 40, 30}, and the pass through (60, 50) leaves no trace.
TEST(Tracker, ElCuadroPunteadoSeNormalizaYSinBandaEsVacio)
{
    TCuadroPunteado cuadro;
    EXPECT_EQ(cuadro.SoltoMouse(), (TRectangulo{}));
    cuadro.MovioMouse(5, 5); // no band: nothing
    cuadro.PresionoMouse(40, 30);
    EXPECT_EQ(cuadro.SoltoMouse(), (TRectangulo{40, 30, 40, 30})); // no move: zero size
    cuadro.PresionoMouse(40, 30);
    cuadro.MovioMouse(60, 50);
    cuadro.MovioMouse(10, 5);
    EXPECT_TRUE(cuadro.Undido());
    EXPECT_EQ(cuadro.SoltoMouse(), (TRectangulo{10, 5, 40, 30}));
    EXPECT_FALSE(cuadro.Undido());
}

TEST_F(TrackerManager, UnaManijaNoDejaElControlMasChicoQueSuLadoMinimo)
{
    // A is 40 x 20 at (10, 10); the pointer goes through every point given, then lets go.
    struct TCaso {
        const char* Que;
        std::vector<TPunto> Camino;
        TRectangulo Queda;
    };
    // The expected sides are at least 11. Pulled to 17, the right edge would be at 50 - 30 = 20,
    // so it stops at 21; pulled to 0 it would be at 3, flipped and 7 wide, so it goes out to -1.
    // Offsets count from the press, not from the last limited step: going to 12 and back to 70
    // gives 50 + 23 = 73.
    const TCaso casos[] = {
        {"derecha casi hasta la izquierda", {{47, 19}, {17, 19}}, {10, 10, 21, 30}},
        {"derecha sobre la izquierda", {{47, 19}, {8, 19}}, {10, 10, 21, 30}},
        {"derecha volteada por poco", {{47, 19}, {0, 19}}, {-1, 10, 10, 30}},
        {"derecha volteada de sobra", {{47, 19}, {-20, 19}}, {-17, 10, 10, 30}},
        {"abajo casi hasta arriba", {{29, 27}, {29, 12}}, {10, 10, 50, 21}},
        {"esquina sobre la opuesta", {{12, 12}, {48, 28}}, {39, 19, 50, 30}},
        {"ida bajo el minimo y vuelta", {{47, 19}, {12, 19}, {70, 19}}, {10, 10, 73, 30}},
        {"sin llegar al minimo", {{47, 19}, {30, 19}}, {10, 10, 33, 30}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Que);
        // Each case starts afresh: A regains its size and is tracked alone, which makes it
        // Tracker(0), and the click selects it so that its handles respond.
        A.SetLimites({10, 10, 50, 30});
        M.EmptyTrackerList();
        M.Track(A);
        Clic({20, 20});
        M.MouseMove(c.Camino.front());
        M.MouseDown(c.Camino.front(), TBotonRaton::Izquierdo, false);
        for (size_t i = 1; i < c.Camino.size(); ++i) {
            M.MouseMove(c.Camino[i]);
            // Edges may be crossed during the drag, and a plain difference would then be negative.
            const TRectangulo r = NormalizarRect(M.Tracker(0).rcTrack);
            // Never drawn smaller on the way either.
            EXPECT_GE(r.Right - r.Left, kLadoMinimoControl);
            EXPECT_GE(r.Bottom - r.Top, kLadoMinimoControl);
        }
        M.MouseUp(c.Camino.back(), TBotonRaton::Izquierdo);
        EXPECT_EQ(A.Limites(), c.Queda);
    }
}
