/*
 * Checks the track bar's arithmetic with no window: clamping, turning values into pixels and back,
 * dragging, page clicks, keys, pointer sizes and tick spacing. The integer bar starts at 150 x 50
 * with a range of 0 to 10. TDCTrackFloatBase lays a real interval, 0 to 100 at first, over a
 * number of whole steps, so a real position is always one of those steps. Size, style and range
 * feed the same thumb and track rectangles, which is why the tests read these again after each
 * change.
 */
#include "Animador/Componentes/track/UDCTrackBarBase.h"

#include <gtest/gtest.h>

namespace {

// Counts change notices. The handler points at this counter, so it has to outlive the last change
// made to the track.
struct TContador {
    int Cambios = 0;
    void Conectar(TDCTrackBarBase& T)
    {
        T.OnChange = [this] { ++Cambios; };
    }
};

} // namespace

TEST(UDCTrackBarBase, LaPosicionSeRecortaAlRangoYAvisaUnaVez)
{
    TDCTrackBarBase t;
    TContador c;
    c.Conectar(t);
    // 15 is cut to 10, the default maximum, and gives one notice, not one for the request and
    // another for the cut.
    t.SetPosition(15);
    EXPECT_EQ(t.Position(), 10);
    EXPECT_EQ(c.Cambios, 1);
    t.SetPosition(10); // the value held: nothing
    EXPECT_EQ(c.Cambios, 1);
    t.SetPosition(-3);
    EXPECT_EQ(t.Position(), 0);
    EXPECT_EQ(c.Cambios, 2);
    // A new maximum below the position brings it down.
    t.SetPosition(8);
    t.SetMax(5);
    EXPECT_EQ(t.Position(), 5);
}

// Wider than tall is horizontal and taller than wide is vertical. A square decides nothing, so the
// earlier orientation stays.
TEST(UDCTrackBarBase, LaFormaDecideLaOrientacion)
{
    TDCTrackBarBase t;
    EXPECT_EQ(t.Orientation(), toHorizontal);
    t.Redimensionar(50, 150);
    EXPECT_EQ(t.Orientation(), toVertical);
    t.Redimensionar(80, 80); // square: as it was
    EXPECT_EQ(t.Orientation(), toVertical);
    t.Redimensionar(150, 50);
    EXPECT_EQ(t.Orientation(), toHorizontal);
}

// Runs both orientations with three thumb styles, since each style changes the thumb's size and
// with it the pixels at both ends.
TEST(UDCTrackBarBase, ElPulgarRecorreLaPistaDeExtremoAExtremo)
{
    for (const auto& [ancho, alto] : {std::pair{150, 50}, std::pair{50, 150}}) {
        for (TThumbStyle estilo : {tsRaisedRectangle, tsSmallPointer, tsLargePointer}) {
            SCOPED_TRACE(testing::Message() << ancho << "x" << alto << " estilo " << int(estilo));
            TDCTrackBarBase t;
            t.Redimensionar(ancho, alto);
            t.SetThumbStyle(estilo);
            const bool horizontal = ancho > alto;
            const TRectangulo& pista = t.TrackRect();
            // Reads the rectangle at each call because the thumb moves. The centre is the leading
            // edge plus ThumbHalfSize, the control's own half, so rounding agrees with it.
            auto centro = [&] {
                const TRectangulo& r = t.ThumbRect();
                return horizontal ? r.Left + t.ThumbHalfSize() : r.Top + t.ThumbHalfSize();
            };
            t.SetPosition(t.Min());
            // On a vertical bar the minimum lies at the bottom, so pixels fall as values rise.
            EXPECT_EQ(centro(), horizontal ? pista.Left : pista.Bottom);
            t.SetPosition(t.Max());
            EXPECT_EQ(centro(), horizontal ? pista.Right : pista.Top);
            // The thumb stays inside the control and across the track's middle.
            const TRectangulo& r = t.ThumbRect();
            EXPECT_GE(horizontal ? r.Left : r.Top, 0);
            EXPECT_LE(horizontal ? r.Right : r.Bottom, horizontal ? ancho : alto);
            // Dragging from the thumb's centre to each tick lands on that tick's value.
            t.SetPosition(5);
            // A copy, not a reference: the drag below moves the thumb, and the starting place is
            // still needed.
            const TRectangulo ini = t.ThumbRect();
            t.BotonIzquierdoAbajo(ini.Left + (ini.Right - ini.Left) / 2,
                                  ini.Top + (ini.Bottom - ini.Top) / 2);
            ASSERT_TRUE(t.Tracking());
            // Halving the thumb may round a pixel away from tick 5. Carrying that same difference
            // to each tick keeps the pointer at a constant distance from the value it should give.
            const int32_t desfase =
                (horizontal ? ini.Left + (ini.Right - ini.Left) / 2 : ini.Top + (ini.Bottom - ini.Top) / 2) -
                t.LugarTick(5);
            for (int32_t v = t.Min(); v <= t.Max(); ++v) {
                const int32_t p = t.LugarTick(v) + desfase;
                // Just the coordinate along the track changes; the other one stays at the thumb's
                // starting edge.
                t.RatonMovido(horizontal ? p : ini.Left, horizontal ? ini.Top : p);
                EXPECT_EQ(t.Position(), v);
            }
            t.BotonIzquierdoArriba();
            EXPECT_FALSE(t.Tracking());
        }
    }
}

TEST(UDCTrackBarBase, UnClicJuntoAlPulgarAvanzaUnaPaginaHaciaElPunto)
{
    TDCTrackBarBase t; // horizontal, 150 x 50
    t.SetPosition(5);
    // A page is 2 here, so 5 becomes 7 and the click on the other side brings it back to 5. The
    // click moves by a page towards the point and does not jump to it.
    t.BotonIzquierdoAbajo(t.ThumbRect().Right + 5, 25);
    EXPECT_EQ(t.Position(), 7);
    t.BotonIzquierdoAbajo(t.ThumbRect().Left - 5, 25);
    EXPECT_EQ(t.Position(), 5);
    t.Redimensionar(50, 150); // vertical: higher values above
    t.BotonIzquierdoAbajo(25, t.ThumbRect().Top - 5);
    EXPECT_EQ(t.Position(), 7);
    t.BotonIzquierdoAbajo(25, t.ThumbRect().Bottom + 5);
    EXPECT_EQ(t.Position(), 5);
    // A click beside the thumb does not start a drag.
    EXPECT_FALSE(t.Tracking());
}

// The page keys change sign with the orientation: page up takes 5 to 3 on a horizontal bar and to
// 7 on a vertical one. The arrow keys act alike in both.
TEST(UDCTrackBarBase, CadaTeclaMueveSegunLaOrientacion)
{
    struct Caso {
        TTeclaTrack Tecla;
        int32_t Horizontal;
        int32_t Vertical;
    };
    const Caso casos[] = {{ttRePag, -2, 2}, {ttAvPag, 2, -2}, {ttIzquierda, -1, -1},
                          {ttAbajo, -1, -1}, {ttArriba, 1, 1},   {ttDerecha, 1, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.Tecla));
        TDCTrackBarBase t;
        t.SetPosition(5);
        EXPECT_TRUE(t.TeclaPresionada(c.Tecla));
        EXPECT_EQ(t.Position(), 5 + c.Horizontal);
        t.Redimensionar(50, 150);
        // Puts back the 5 that the first key moved, so both orientations start equal.
        t.SetPosition(5);
        t.TeclaPresionada(c.Tecla);
        EXPECT_EQ(t.Position(), 5 + c.Vertical);
    }
}

// For pointer styles the picture fixes the thumb's size and a requested size gives way, whether it
// is set before or after the style. The long side follows the track: it is the width on a
// horizontal bar and the height on a vertical one.
TEST(UDCTrackBarBase, ElPunteroMideLoQueMideSuDibujo)
{
    for (TThumbStyle estilo : {tsSmallPointer, tsMediumPointer, tsLargePointer}) {
        int32_t largo = 0;
        int32_t ancho = 0;
        TDCTrackBarBase::TamanoPuntero(estilo, largo, ancho);
        TDCTrackBarBase t;
        t.SetThumbSize(40);
        t.SetThumbStyle(estilo);
        EXPECT_EQ(t.ThumbSize(), largo);
        t.SetThumbSize(3); // rebuilt from the picture again
        EXPECT_EQ(t.ThumbSize(), largo);
        EXPECT_EQ(t.AnchoThumb(), largo);
        t.Redimensionar(50, 150);
        EXPECT_EQ(t.AltoThumb(), largo);
        EXPECT_EQ(t.AnchoThumb(), ancho);
    }
    TDCTrackBarBase t;
    // The pointer aims at the side with the ticks: down, or right once the bar is vertical. With
    // ticks on both sides the vertical bar points left.
    t.SetTickOrientation(toBottomRight);
    t.SetThumbStyle(tsSmallPointer);
    EXPECT_EQ(t.DireccionPuntero(), dpAbajo);
    t.Redimensionar(50, 150);
    EXPECT_EQ(t.DireccionPuntero(), dpDerecha);
    t.SetTickOrientation(toBoth);
    EXPECT_EQ(t.DireccionPuntero(), dpIzquierda);
}

TEST(UDCTrackBarBase, NuncaMasDeUnaMarcaCadaDosPixeles)
{
    TDCTrackFloatBase t;
    // One step takes 1.3 pixels, too close for a mark each; every second step gives 2.6.
    EXPECT_EQ(t.IntervaloTicksEfectivo(), 2); // 100 steps over 130 pixels
    t.SetPasos(1000000);
    const int32_t k = t.IntervaloTicksEfectivo();
    EXPECT_GE(t.LugarTick(k) - t.LugarTick(0), 2);
    // The count of marks is bounded by the pixels and not by the steps, which keeps drawing short
    // even with a million steps. The sum is done in 64 bits.
    EXPECT_LE(int64_t{t.Pasos()} / k + 1, t.UsablePixels() / 2 + 1);
    t.SetTickInterval(0); // taken as 1, never a loop without end
    t.SetPasos(10);
    // Ten steps over 130 pixels are 13 apart, so no thinning is needed.
    EXPECT_EQ(t.IntervaloTicksEfectivo(), 1);
    int32_t primera = 0;
    int32_t segunda = 0;
    t.FilasTicks(primera, segunda);
    EXPECT_EQ(primera, 2);
    EXPECT_EQ(segunda, 50 - 6 - 2);
    t.SetTickOrientation(toTopLeft);
    t.FilasTicks(primera, segunda);
    // With ticks on one side there is no second row, and -1 says so.
    EXPECT_EQ(segunda, -1);
}

// The ground keeps the colour given and the dots must stand out from it: gray on silver, silver on
// white.
TEST(UDCTrackBarBase, TramaDelTrackDeshabilitado)
{
    EXPECT_EQ(TramaDeshabilitada(clSilver).Fondo, clSilver);
    EXPECT_EQ(TramaDeshabilitada(clSilver).Punto, clGray);
    EXPECT_EQ(TramaDeshabilitada(clWhite).Fondo, clWhite);
    EXPECT_EQ(TramaDeshabilitada(clWhite).Punto, clSilver);
}

TEST(UDCTrackFloatBase, LaPosicionRealVaAlPasoMasCercanoYLaMitadAlPar)
{
    struct Caso {
        double Valor;
        int32_t Paso;
    };
    // With 100 steps over 0 to 100 a step equals its value. Halves go to the even step, so 36.5
    // falls to 36 while 37.5 rises to 38.
    const Caso casos[] = {{37.4, 37}, {37.6, 38}, {36.5, 36}, {37.5, 38}, {0, 0}, {100, 100}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Valor);
        TDCTrackFloatBase t;
        t.SetPositionReal(c.Valor);
        EXPECT_EQ(t.Position(), c.Paso);
        EXPECT_EQ(t.PositionReal(), c.Paso);
    }
    TDCTrackFloatBase t;
    t.SetPositionReal(50);
    // A real value outside the range is ignored, unlike SetPosition, which cuts it to the nearest
    // end.
    t.SetPositionReal(100.5); // outside: nothing
    t.SetPositionReal(-1);
    EXPECT_EQ(t.Position(), 50);
    // Over [200, 300] in 4 steps.
    t.SetMaxReal(300);
    // The maximum had to go up first: a minimum of 200 is refused while the maximum is still 100.
    t.SetMinReal(200);
    t.SetPasos(4);
    // Each step is worth 25: (262.5 - 200) / 25 = 2.5, which goes to step 2, and 200 + 2 * 25 =
    // 250.
    t.SetPositionReal(262.5); // step 2.5: the even one
    EXPECT_EQ(t.PositionReal(), 250);
}

TEST(UDCTrackFloatBase, ExtremosYPasosGuardados)
{
    TDCTrackFloatBase t;
    // Equal ends are refused too, so the interval keeps a width above zero to divide by.
    t.SetMinReal(100); // not below the maximum
    EXPECT_EQ(t.MinReal(), 0);
    t.SetMaxReal(-5); // not above the minimum
    EXPECT_EQ(t.MaxReal(), 100);
    t.SetPositionReal(80);
    t.SetPasos(0);
    EXPECT_EQ(t.Pasos(), 100);
    // The step number is what is kept and cut, not the real value: step 80 becomes step 50, the
    // last one.
    t.SetPasos(50); // the step above the new count comes down to it
    EXPECT_EQ(t.Position(), 50);
    EXPECT_EQ(t.Min(), 0);
}
