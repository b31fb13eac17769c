#include "interfaz/Editor/ApoyoEditor.h"

#include <QPainter>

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
        EXPECT_EQ(piezas.copy(area), entero.copy(area));

        // What the view shows, scrolled to a few places.
        Editor.resize(230, 170);
        QCoreApplication::processEvents();
        for (const QPoint desplazamiento : {QPoint(0, 0), QPoint(117, 53), QPoint(301, 219)}) {
            SCOPED_TRACE(desplazamiento.x());
            Editor.SetPosicionHorizontal(desplazamiento.x());
            Editor.SetPosicionVertical(desplazamiento.y());
            const QPoint origen(Editor.PosicionHorizontal(), Editor.PosicionVertical());
            const QImage vista = Editor.viewport()->grab().toImage().convertToFormat(entero.format());
            EXPECT_EQ(vista, entero.copy(QRect(origen, vista.size())));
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
    ASSERT_EQ(Rct(a).Left, 900);
    // The old place of the label is empty: a click there renames nothing.
    Clic({(etiqueta.Left + etiqueta.Right) / 2, (etiqueta.Top + etiqueta.Bottom) / 2});
    EXPECT_FALSE(Editor.CajaNombre()->isVisible());
    EXPECT_EQ(ObtenerVariablesGraficas(a)->RctName.Left, etiqueta.Left + 800);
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
    EXPECT_LE(qint64(Editor.ImagenVista().sizeInBytes()),
              qint64(Editor.viewport()->width()) * Editor.viewport()->height() * 4);
}
