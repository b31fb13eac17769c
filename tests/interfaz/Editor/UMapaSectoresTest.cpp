/*
 * Exercises a map on which a project's sectors are boxes that can be selected, moved and resized
 * with the mouse. Activarse makes copies of the sectors, and the arrows; drags on the canvas
 * change the copies; Desactivarse hands a changed area back to the project's sector and drops the
 * copies. The fixture ties the map to the project's lists and gathers the messages it sends, so a
 * test can compare copies, originals and notifications. Tests therefore activate the map before
 * using the canvas, except the one about the saved state.
 */
#include "ApoyoModeloSectores.h"

#include "Comunes/UEscenarios.h"
#include "Editor/ULineaSect.h"
#include "Editor/UMapaSectores.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

class UMapaSectores : public ::testing::Test {
protected:
    // The project is filled before its lists are given to the map. The callback stores a copy of
    // the message, so tests can read it after the call that sent it has returned.
    void SetUp() override
    {
        CrearListasDiagrama(Datos);
        Datos.SetListaEscenarios(std::make_unique<TListaEscenarios>());
        LlenarModeloSectores(Datos);
        Mapa.SetListaSector(Datos.ListaSector());
        Mapa.SetListaLinea(Datos.ListaLinea());
        Mapa.SetListaElementos(Datos.ListaElementos());
        Mapa.OnMensaje = [this](TMensaje& m) { Mensajes.push_back(m); };
        Mapa.resize(400, 300);
        Mapa.show();
    }
    // The cast isn't checked at run time: it relies on the sector list made by CrearListasDiagrama
    // being a TListaSector.
    TListaSector& Sectores() { return static_cast<TListaSector&>(*Datos.ListaSector()); }
    /// A left press, a move and a release on the paint box, in canvas pixels.
    void Arrastrar(QPoint Desde, QPoint Hasta, Qt::KeyboardModifiers Teclas = {})
    {
        QWidget* l = Mapa.Lienzo();
        QTest::mousePress(l, Qt::LeftButton, Teclas, Desde);
        // A move isn't caused by a button, so the event's button is NoButton, while the buttons
        // held include the left one; this is what makes it a drag. There is a single move, so the
        // displacement is Hasta minus Desde in one step.
        QMouseEvent mover(QEvent::MouseMove, QPointF(Hasta), l->mapToGlobal(QPointF(Hasta)),
                          Qt::NoButton, Qt::LeftButton, Teclas);
        QApplication::sendEvent(l, &mover);
        QTest::mouseRelease(l, Qt::LeftButton, Teclas, Hasta);
    }

    // The map works on lists that belong to this object, so it is declared before the map and
    // outlives it.
    TDatosProyectoTarvesino Datos;
    TMapaSectores Mapa;
    std::vector<TMensaje> Mensajes;
};

TEST_F(UMapaSectores, CopiasYFlechasMientrasEstaActivo)
{
    EXPECT_FALSE(Mapa.Activo());
    Mapa.Activarse();
    ASSERT_EQ(Mapa.Copias().Count(), 3);
    // Compares the pointers: the map must hold objects of its own, not the project's sectors.
    EXPECT_NE(Mapa.Copias().Sector(0), Sectores().Sector(0));
    EXPECT_EQ(Mapa.Copias().Sector(2)->Identificador(), "Salidas");
    EXPECT_EQ(Mapa.Flechas().size(), 3u);
    // The drawing area reaches past the boxes.
    EXPECT_GE(Mapa.Lienzo()->width(), 570);
    EXPECT_GE(Mapa.Lienzo()->height(), 570);
    // At zoom 2 the arrows are drawn twice as far.
    const TPunto antes = Mapa.Flechas()[0]->PtDestino();
    Mapa.SetZoomValor(2);
    EXPECT_EQ(Mapa.Flechas()[0]->PtDestino(), (TPunto{2 * antes.X, 2 * antes.Y}));
    Mapa.Desactivarse();
    EXPECT_EQ(Mapa.Copias().Count(), 0);
    EXPECT_TRUE(Mapa.Flechas().empty());
    // Leaving the map without having moved a box must not mark the sector as changed.
    EXPECT_FALSE(Sectores().Sector(0)->SeCambioAreaDescripcion);
}

// Checks selection by click and by band. The point (100, 100) lies in the first box, while (300,
// 10) is in empty space, so the press there starts a band and not a move.
TEST_F(UMapaSectores, ClicSeleccionaYBandaSeleccionaLasCajasDentro)
{
    Mapa.Activarse();
    QTest::mouseClick(Mapa.Lienzo(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(Mapa.Copias().Sector(0)->Selected());
    EXPECT_FALSE(Mapa.Copias().Sector(1)->Selected());
    // A band from empty space around the two right boxes adds them; the click in empty space
    // first took the selection away.
    Arrastrar({300, 10}, {590, 590});
    EXPECT_FALSE(Mapa.Copias().Sector(0)->Selected());
    EXPECT_TRUE(Mapa.Copias().Sector(1)->Selected());
    EXPECT_TRUE(Mapa.Copias().Sector(2)->Selected());
    // The band's rectangle is given up on release.
    EXPECT_TRUE(Mapa.CuadroDeSeleccion().isNull());
    // The project's sectors are not touched.
    EXPECT_FALSE(Sectores().Sector(1)->Selected());
}

// Repeats the two drags that move a box and select by band in the other tests; here they must
// leave selection, places and saved state as they were and send nothing.
TEST_F(UMapaSectores, SoloLecturaNoCambiaNada)
{
    // Set before activation, so the map is read-only from the moment the copies exist.
    Mapa.SetSoloLectura(true);
    Mapa.Activarse();
    Arrastrar({100, 100}, {160, 130});
    Arrastrar({300, 10}, {590, 590});
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Mapa.Copias().Sector(i)->Selected()) << i;
        EXPECT_EQ(Mapa.Copias().Sector(i)->VariablesGraficas().Rct,
                  Sectores().Sector(i)->VariablesGraficas().Rct);
    }
    EXPECT_TRUE(Mapa.Guardado());
    EXPECT_TRUE(Mensajes.empty());
}

// A message goes out on a change of state and not on a repeated value. The map starts as saved, so
// the first call is silent; of the two calls with false, just the first one speaks. Parametro1 is
// 2 for unsaved and 1 for saved.
TEST_F(UMapaSectores, GuardadoAvisaSoloCuandoCambia)
{
    Mapa.SetGuardado(true);
    EXPECT_TRUE(Mensajes.empty());
    Mapa.SetGuardado(false);
    Mapa.SetGuardado(false);
    ASSERT_EQ(Mensajes.size(), 1u);
    EXPECT_EQ(Mensajes[0].IDMensaje, 5);
    EXPECT_EQ(Mensajes[0].Parametro1, 2);
    Mapa.SetGuardado(true);
    EXPECT_EQ(Mensajes.back().Parametro1, 1);
}

TEST_F(UMapaSectores, LaRuedaDesplaza15)
{
    Mapa.Activarse();
    QScrollBar* barra = Mapa.verticalScrollBar();
    // The range must go past 30, or the bar would stop at its end and hide the real step.
    ASSERT_GT(barra->maximum(), 30);
    // The steps build on each other: the bar goes from 0 to 15, then to 30, and a turn the other
    // way takes it back to 15. A negative delta scrolls down.
    for (const auto& [delta, esperado] : {std::pair{-120, 15}, std::pair{-120, 30}, std::pair{120, 15}}) {
        QWheelEvent rueda(QPointF(50, 50), Mapa.mapToGlobal(QPointF(50, 50)), {}, {0, delta},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Mapa.viewport(), &rueda);
        EXPECT_EQ(barra->value(), esperado) << delta;
    }
}

// Moves a box, resizes it, leaves the map and comes back, comparing the copy with the project's
// sector at each stage. The later drags are placed from the rectangle left by the first one.
TEST_F(UMapaSectores, MoverYRedimensionarCajasSoloEnLasCopias)
{
    Mapa.Activarse();
    const TRectangulo original = Sectores().Sector(0)->VariablesGraficas().Rct;
    // The drag goes 60 to the right and 30 down, so all four edges shift by these amounts and the
    // size stays.
    Arrastrar({100, 100}, {160, 130});
    EXPECT_EQ(Mapa.Copias().Sector(0)->VariablesGraficas().Rct,
              (TRectangulo{original.Left + 60, original.Top + 30, original.Right + 60,
                           original.Bottom + 30}));
    EXPECT_FALSE(Mapa.Guardado());
    ASSERT_FALSE(Mensajes.empty());
    EXPECT_EQ(Mensajes.back().IDMensaje, 5);
    // The grip in the bottom-right corner of the selected box resizes it.
    const TRectangulo movida = Mapa.Copias().Sector(0)->VariablesGraficas().Rct;
    // Presses 2 pixels inside the corner and pulls it 40 right and 20 down. The top-left corner
    // must stay; for the other one growth is required, not an exact amount.
    Arrastrar({movida.Right - 2, movida.Bottom - 2}, {movida.Right + 38, movida.Bottom + 18});
    const TRectangulo r = Mapa.Copias().Sector(0)->VariablesGraficas().Rct;
    EXPECT_EQ((TPunto{r.Left, r.Top}), (TPunto{movida.Left, movida.Top}));
    EXPECT_GT(r.Right, movida.Right);
    EXPECT_GT(r.Bottom, movida.Bottom);
    // The project's sector keeps its place until the map is left.
    EXPECT_EQ(Sectores().Sector(0)->VariablesGraficas().Rct, original);
    Mapa.Desactivarse();
    // The new area arrives in RectDescripcion together with the flag, while the sector's own
    // graphic rectangle keeps its old value. The rectangle r was taken by value, so it is still
    // usable now that the copies are gone.
    EXPECT_TRUE(Sectores().Sector(0)->SeCambioAreaDescripcion);
    EXPECT_EQ(Sectores().Sector(0)->RectDescripcion, r);
    EXPECT_EQ(Sectores().Sector(0)->VariablesGraficas().Rct, original);
    // A drag never takes a box past the drawing area's left and top edges.
    Mapa.Activarse();
    // The press is 70 right of and 40 below the corner of movida. A box standing there and
    // following the mouse freely would end with its corner at (-65, -35); the map must stop it at
    // 0.
    Arrastrar({movida.Left + 70, movida.Top + 40}, {5, 5});
    EXPECT_GE(Mapa.Copias().Sector(0)->VariablesGraficas().Rct.Left, 0);
    EXPECT_GE(Mapa.Copias().Sector(0)->VariablesGraficas().Rct.Top, 0);
}

}  // namespace
