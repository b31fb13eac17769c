#include "interfaz/Editor/ApoyoEditor.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

/// The editor's fixture with a diagram whose pieces reach out of their icons: a flow from a
/// cloud into a level, a link from a parameter to the flow (selected, with its handles), a
/// material delay and its outflow, a long name, a label turned on its side, a selected auxiliary
/// and a sector.
class UEditorPintura : public UEditor {
protected:
    void DibujarModelo()
    {
        TElemento* nivel = Crear(TTipoElemento::Nivel, 330, 140);
        Editor.SetElementoSeleccionado(TTipoElemento::Flujo);
        Arrastrar({90, 155}, Centro(nivel));
        TElemento* tasa = Crear(TTipoElemento::Parametro, 150, 260);
        TFlujo* flujo = nullptr;
        for (int i = 0; i < Elementos().Count(); ++i)
            if (auto* f = dynamic_cast<TFlujo*>(Elementos().Get(i)))
                flujo = f;
        ASSERT_NE(flujo, nullptr);
        Editor.SetElementoSeleccionado(TTipoElemento::Informacion);
        Arrastrar(Centro(tasa), Centro(flujo));
        ASSERT_EQ(Lineas().Count(), 1);
        Editor.SetElementoSeleccionado(TTipoElemento::RetardoMaterial);
        Clic({420, 330});
        TElemento* largo = Crear(TTipoElemento::Auxiliar, 60, 380);
        largo->SetIdentificador("UnNombreMuyLargo");
        TElemento* lado = Crear(TTipoElemento::Exogena, 530, 90);
        ObtenerVariablesGraficas(lado)->LocatName = TLocacion::ln_Izquierda;
        ObtenerVariablesGraficas(lado)->OrientName = TOrientacion::on_Vertical;
        Editor.SetElementoSeleccionado(TTipoElemento::Sector);
        Arrastrar({40, 40}, {260, 220});
        Manejador().DeSeleccionarTodo();
        ObtenerVariablesGraficas(largo)->IsSelected = true;
        dynamic_cast<TLinea*>(Lineas().Get(0))->SetSelected(true);
        Editor.Redibujar();
    }
};

namespace {

/// The pixels of two pictures of one size that differ by more than 3 levels in a colour
/// channel (-1 when the sizes differ). A piece of the diagram is painted with its coordinates
/// moved: smoothed curves come out a level or two apart, and the tip of an arrow head may fall
/// on the other side of a pixel; an element, label, pipe or link left out or drawn twice is
/// hundreds of pixels.
int PixelesDistintos(const QImage& A, const QImage& B)
{
    if (A.size() != B.size())
        return -1;
    int distintos = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            distintos += d > 3;
        }
    return distintos;
}

}  // namespace

TEST_F(UEditorPintura, ElDiagramaPintadoPorZonasEsElMismoQuePintadoEntero)
{
    DibujarModelo();
    for (const float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        Editor.SetZoomValor(zoom);
        const QImage entero = Editor.ImagenDiagrama();
        const QRect area(0, 0, std::min(entero.width(), Escalar(700, zoom)),
                         std::min(entero.height(), Escalar(500, zoom)));

        // Uneven pieces, so that their edges cut icons, labels, pipes and curves anywhere.
        QImage piezas(entero.size(), entero.format());
        piezas.fill(Qt::magenta);
        for (int y = 0; y < area.height(); y += 61)
            for (int x = 0; x < area.width(); x += 97) {
                const QRect pieza = QRect(x, y, 97, 61).intersected(area);
                Lienzo()->render(&piezas, pieza.topLeft(), QRegion(pieza));
            }
        const int distintos = PixelesDistintos(piezas.copy(area), entero.copy(area));
        EXPECT_GE(distintos, 0);
        // Stretched twice as large, a few more edge pixels fall the other way.
        EXPECT_LE(distintos, zoom > 1 ? 64 : 4);
        // What the view shows, scrolled to a few places.
        Editor.resize(230, 170);
        QCoreApplication::processEvents();
        for (const QPoint desplazamiento : {QPoint(0, 0), QPoint(117, 53), QPoint(301, 219)}) {
            SCOPED_TRACE(desplazamiento.x());
            Editor.SetPosicionHorizontal(desplazamiento.x());
            Editor.SetPosicionVertical(desplazamiento.y());
            const QPoint origen(Editor.PosicionHorizontal(), Editor.PosicionVertical());
            const QImage vista = Editor.viewport()->grab().toImage().convertToFormat(entero.format());
            const int diferentes = PixelesDistintos(vista, entero.copy(QRect(origen, vista.size())));
            EXPECT_GE(diferentes, 0);
            EXPECT_LE(diferentes, 4);
        }
        Editor.resize(640, 480);
        Editor.SetPosicionHorizontal(0);
        Editor.SetPosicionVertical(0);
    }
}

TEST_F(UEditor, LaEtiquetaDeUnElementoMovidoFueraDeLaVistaSeBuscaDondeQuedo)
{
    Editor.resize(300, 220);
    TElemento* a = Crear(TTipoElemento::Auxiliar, 100, 100);
    const TRectangulo etiqueta = ObtenerVariablesGraficas(a)->RctName;
    ASSERT_LT(etiqueta.Left, etiqueta.Right);
    Manejador().DeSeleccionarTodo();
    ObtenerVariablesGraficas(a)->IsSelected = true;
    Editor.MoverSeleccion(800, 0);
    const int32_t movido = Rct(a).Left - 100;
    ASSERT_GT(movido, Editor.viewport()->width());
    // The old place of the label is empty: a click there renames nothing.
    Clic({(etiqueta.Left + etiqueta.Right) / 2, (etiqueta.Top + etiqueta.Bottom) / 2});
    EXPECT_FALSE(Editor.CajaNombre()->isVisible());
    // The label went with its element.
    const TRectangulo nueva = ObtenerVariablesGraficas(a)->RctName;
    EXPECT_GT(nueva.Right, Rct(a).Left);
    EXPECT_LT(nueva.Left, Rct(a).Left + Rct(a).Right);
}

TEST_F(UEditor, LaVistaNoGuardaUnaImagenDelDiagramaEntero)
{
    // A canvas many views wide and tall: what is kept is the size of the view.
    Crear(TTipoElemento::Nivel, 6000, 9000);
    Editor.SetZoomValor(2);
    QCoreApplication::processEvents();
    ASSERT_GT(Lienzo()->width(), 10 * Editor.viewport()->width());
    const QImage vista = Editor.viewport()->grab().toImage();
    EXPECT_EQ(vista.size(), Editor.viewport()->size());
    // The view and a thin margin, whatever the size of the canvas.
    EXPECT_LE(Editor.ImagenVista().width(), Editor.width() + 32);
    EXPECT_LE(Editor.ImagenVista().height(), Editor.height() + 32);
}

TEST_F(UEditorPintura, TrasCadaOrdenMuestraLoQueMidiendoTodoDeNuevo)
{
    // The editor keeps what it measured of the diagram between paints and measures again after
    // each change: after every command, and in the middle of a gesture, the view must show what
    // it shows when the editor is told that everything changed. Elements come into the view
    // from beyond it, where nothing of them was painted before.
    DibujarModelo();
    auto vista = [&] {
        QCoreApplication::processEvents();
        return Editor.viewport()->grab().toImage();
    };
    auto comprobar = [&](const char* Paso) {
        SCOPED_TRACE(Paso);
        const QImage conservada = vista();
        Editor.Pintor().Invalidar();
        Editor.RepintarVista();
        EXPECT_TRUE(vista() == conservada);
    };
    comprobar("drawn");
    TElemento* lado = nullptr;
    TElemento* nivel = nullptr;
    for (int i = 0; i < Elementos().Count(); ++i) {
        TElemento* e = Elementos().Get(i);
        if (e->Tipo() == TTipoElemento::Exogena)
            lado = e;
        if (e->Tipo() == TTipoElemento::Nivel)
            nivel = e;
    }
    ASSERT_NE(lado, nullptr);
    ASSERT_NE(nivel, nullptr);
    Manejador().DeSeleccionarTodo();
    ObtenerVariablesGraficas(lado)->IsSelected = true;
    Editor.MoverSeleccion(1200, 0);
    comprobar("moved out of the view");
    Editor.MoverSeleccion(-1500, 60);
    ASSERT_LT(Rct(lado).Left, Editor.viewport()->width() / 2);
    comprobar("moved into the view");
    Editor.DesHacer();
    comprobar("moved back out");
    Editor.ReHacer();
    comprobar("moved in again");
    Editor.SetElementoSeleccionado(TTipoElemento::Auxiliar);
    Clic({40, 250});
    comprobar("added");
    Manejador().DeSeleccionarTodo();
    ObtenerVariablesGraficas(nivel)->IsSelected = true;
    Editor.EliminarSeleccion();
    comprobar("removed with its flow's end and link");
    Editor.DesHacer();
    comprobar("undone");
    Editor.SetZoomValor(2);
    comprobar("zoomed");
    Editor.SetZoomValor(1);
    // A flow being drawn: each step repaints the view only, and must still show it all.
    Editor.SetElementoSeleccionado(TTipoElemento::Flujo);
    QTest::mousePress(Lienzo(), Qt::LeftButton, {}, {360, 40});
    QTest::mouseMove(Lienzo(), {300, 200});
    comprobar("flow being drawn");
    QTest::mouseMove(Lienzo(), {380, 260});
    comprobar("flow drawn further");
    QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, {380, 260});
    comprobar("flow made");
}
