#include "interfaz/Editor/ApoyoEditor.h"
#include "Editor/UFormFormatoElemento.h"
#include "Editor/UFormFormatoFlujo.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdlib>
#include <functional>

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
    // The editor keeps what it measured of the diagram between paints and measures again what
    // each change stamped: after every command and dialog, each undone and done again, and in
    // the middle of a gesture, the view must show what it shows when the editor is told that
    // everything changed, and the objects the painter finds near a point must answer a click
    // there as the whole lists do. Elements come into the view from beyond it, where nothing of
    // them was painted before.
    DibujarModelo();
    auto vista = [&] {
        QCoreApplication::processEvents();
        return Editor.viewport()->grab().toImage();
    };
    auto comprobar = [&](const char* Paso) {
        SCOPED_TRACE(Paso);
        const QImage conservada = vista();
        int diferentes = 0, encontrados = 0;
        for (int32_t y = 0; y < 560; y += 6)
            for (int32_t x = 0; x < 760; x += 6) {
                TCercanos cerca;
                ASSERT_TRUE(Editor.Pintor().Cercanos(x, y, cerca));
                TObjeto* todos = Manejador().ClicEncimaDe(x, y);
                diferentes += Manejador().ClicEncimaDe(x, y, &cerca) != todos;
                encontrados += todos != nullptr;
            }
        EXPECT_EQ(diferentes, 0);
        EXPECT_GT(encontrados, 100);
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
    comprobar("zoomed back");

    auto solo = [&](TElemento* E) {
        Manejador().DeSeleccionarTodo();
        ObtenerVariablesGraficas(E)->IsSelected = true;
        Editor.Redibujar();
    };
    auto deshacerYRehacer = [&](const char* Que) {
        Editor.DesHacer();
        comprobar((std::string(Que) + ", undone").c_str());
        Editor.ReHacer();
        comprobar((std::string(Que) + ", redone").c_str());
    };
    solo(nivel);
    {
        TGuion guion({[](QDialog& D) {
            Hijo<QLineEdit>(D, "EIdentificadorNew")->setText(QStringLiteral("NivelMuyLargo12"));
            D.accept();
        }});
        Editor.EditarNombreElemento();
    }
    ASSERT_EQ(nivel->Identificador(), "NivelMuyLargo12");
    comprobar("renamed");
    deshacerYRehacer("renamed");
    solo(lado);
    {
        TGuion guion({[](QDialog& D) {
            auto& f = dynamic_cast<TFormFormatoElemento&>(D);
            QTest::mouseClick(f.RB200, Qt::LeftButton);
            QTest::mouseClick(f.RBDerecha, Qt::LeftButton);
            QTest::mouseClick(f.RBHorizontal, Qt::LeftButton);
            QTest::mouseClick(f.BBAceptar, Qt::LeftButton);
        }});
        Editor.EditarFormatoElementos();
    }
    ASSERT_EQ(LeerVariablesGraficas(lado)->Tamano(), 200);
    comprobar("resized, its label moved");
    deshacerYRehacer("resized");
    TFlujo* flujo = nullptr;
    for (int i = 0; i < Elementos().Count(); ++i)
        if (Elementos().Get(i)->Tipo() == TTipoElemento::Flujo)
            flujo = dynamic_cast<TFlujo*>(Elementos().Get(i));
    ASSERT_NE(flujo, nullptr);
    solo(flujo);
    const bool espejo = flujo->Espejo();
    {
        TGuion guion({[](QDialog& D) {
            auto& f = dynamic_cast<TFormFormatoFlujo&>(D);
            f.RBOrientInvertida->setChecked(true);
            f.RBPosVertical->setChecked(true);
            D.accept();
        }});
        Editor.EditarFormatoFlujo();
    }
    ASSERT_NE(flujo->Espejo(), espejo);
    comprobar("valve turned");
    deshacerYRehacer("valve turned");

    // The pipe's free end dragged by its hot spot, the link's tangent by its handle.
    solo(flujo);
    const TRectangulo caliente = flujo->Canal().RSOrig;
    const QPoint extremo(caliente.Left + caliente.Right / 2, caliente.Top + caliente.Bottom / 2);
    QTest::mousePress(Lienzo(), Qt::LeftButton, {}, extremo);
    ASSERT_EQ(Editor.Estado(), TEstadoRaton::erCambiandoTamanoFlujo);
    QTest::mouseMove(Lienzo(), extremo + QPoint(-30, 70));
    QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, extremo + QPoint(-30, 70));
    comprobar("pipe's end moved");
    deshacerYRehacer("pipe's end moved");
    auto* linea = dynamic_cast<TLinea*>(Lineas().Get(0));
    ASSERT_NE(linea, nullptr);
    Manejador().DeSeleccionarTodo();
    linea->SetSelected(true);
    Editor.Redibujar();
    const TRectangulo origen = Rct(linea->Origen());
    const QPoint asa(origen.Left + linea->TOrg.X, origen.Top + linea->TOrg.Y);
    QTest::mousePress(Lienzo(), Qt::LeftButton, {}, asa);
    ASSERT_EQ(Editor.Estado(), TEstadoRaton::erCambiandoFormaFlecha);
    QTest::mouseMove(Lienzo(), asa + QPoint(90, 120));
    QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, asa + QPoint(90, 120));
    comprobar("link bent");
    deshacerYRehacer("link bent");
    Editor.MenuLinea()->actions().at(0)->trigger();
    comprobar("link's shape reset");

    solo(nivel);
    Editor.Copiar();
    Editor.Pegar();
    comprobar("pasted");
    Editor.DesHacer();
    comprobar("paste undone");

    // The sector: resized by its corner, moved, its look changed.
    auto* sector = dynamic_cast<TSector*>(FProyecto->ListaSector()->Get(0));
    ASSERT_NE(sector, nullptr);
    Manejador().DeSeleccionarTodo();
    sector->SetSelected(true);
    Editor.Redibujar();
    const TPunto esquina = sector->MovePtSector();
    Arrastrar({esquina.X, esquina.Y}, {esquina.X + 80, esquina.Y + 60});
    comprobar("sector resized");
    Editor.MoverSeleccion(40, 30);
    comprobar("sector moved");
    Editor.SetAnchoPlumaSector(3);
    comprobar("sector's pen widened");
    Editor.DesHacer();
    comprobar("sector's move undone");
    Editor.SetZoomValor(0.5f);
    comprobar("zoomed out");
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

TEST_F(UEditorPintura, UnaVentanaAbiertaHallaLejosLoQueHallaMidiendoTodo)
{
    // A window opened over a diagram measures only what is near its view: far beyond it,
    // labels are not placed and links not traced until something asks. A click there, a
    // scroll there and the canvas's size must be what they are in a window that measured
    // everything first. Far away: a long name whose label reaches left towards the click, a
    // flow from a cloud and a link between two far elements, an outflow of a delay.
    DibujarModelo();
    TElemento* lejano = Crear(TTipoElemento::Auxiliar, 1500, 1100);
    lejano->SetIdentificador("UnNombreLejanoMuyLargo");
    ObtenerVariablesGraficas(lejano)->LocatName = TLocacion::ln_Izquierda;
    TElemento* nivel = Crear(TTipoElemento::Nivel, 1700, 1300);
    Editor.SetElementoSeleccionado(TTipoElemento::Flujo);
    Arrastrar({1450, 1315}, Centro(nivel));
    Editor.SetElementoSeleccionado(TTipoElemento::Informacion);
    Arrastrar(Centro(lejano), Centro(nivel));
    Editor.SetElementoSeleccionado(TTipoElemento::RetardoMaterial);
    Clic({1300, 1500});
    // The furthest thing right: a label.
    TElemento* ancho = Crear(TTipoElemento::Auxiliar, 1900, 900);
    ancho->SetIdentificador("EtiquetaQueEnsanchaElDiagrama");
    ObtenerVariablesGraficas(ancho)->LocatName = TLocacion::ln_Derecha;
    // Just beyond the first view's right edge at either zoom, labels reaching into it.
    for (const int32_t x : {175, 340}) {
        TElemento* borde = Crear(TTipoElemento::Auxiliar, x, 12);
        borde->SetIdentificador("EntraEnLaVista" + std::to_string(x));
        ObtenerVariablesGraficas(borde)->LocatName = TLocacion::ln_Izquierda;
    }
    Editor.SetElementoSeleccionado(TTipoElemento::Flecha);
    Manejador().DeSeleccionarTodo();
    Editor.Redibujar();
    TDatosEnMemoria guardado;
    ASSERT_TRUE(Editor.GuardarEnEspacio(guardado));

    /// A window over a project read from what was saved, at Zoom, shown and painted.
    struct TVentana {
        TVentana(TDatosEnMemoria& Guardado, float Zoom, bool MedirTodo)
        {
            CrearListasDiagrama(*Proyecto);
            Editor.SetDatosProyecto(Proyecto.get());
            Guardado.SetPosition(0);
            EXPECT_TRUE(Editor.CargarDesdeEspacio(Guardado));
            Editor.resize(300, 220);
            Editor.SetZoomValor(Zoom);
            // Measured before anything is painted: nothing is left for later.
            if (MedirTodo)
                Editor.CompletarMedidas();
            Editor.show();
            QCoreApplication::processEvents();
        }
        std::unique_ptr<TDatosProyectoTarvesino> Proyecto = ProyectoVacio();
        TEditor Editor;
        TListaElementos& Elementos()
        {
            return *dynamic_cast<TListaElementos*>(Proyecto->ListaElementos());
        }
        /// The place in the lists of what is selected or being renamed (-1: none, -2: more).
        int Elegido()
        {
            int elegido = -1;
            auto tomar = [&elegido](int I) { elegido = elegido == -1 ? I : -2; };
            for (int i = 0; i < Elementos().Count(); ++i)
                if (LeerVariablesGraficas(Elementos().Get(i))->IsSelected)
                    tomar(i);
            for (int i = 0; i < Proyecto->ListaLinea()->Count(); ++i)
                if (auto* l = dynamic_cast<TLinea*>(Proyecto->ListaLinea()->Get(i)); l && l->Selected())
                    tomar(1000 + i);
            if (TElemento* e = Editor.ElementoEnEdicionNombre())
                tomar(2000 + Elementos().IndexOf(e));
            return elegido;
        }
    };

    for (const float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        TVentana todo(guardado, zoom, true);
        const QImage entero = todo.Editor.ImagenDiagrama();
        // The points to click, model pixels: every far element's centre and label, points
        // along the far link and the flow's pipe, and empty space between them.
        std::vector<QPoint> puntos;
        for (int i = 0; i < todo.Elementos().Count(); ++i) {
            TElemento* e = todo.Elementos().Get(i);
            const TVariablesGraficas& v = *LeerVariablesGraficas(e);
            if (v.Rct.Left < 1000)
                continue;
            puntos.push_back(Centro(e));
            puntos.push_back({(v.RctName.Left + v.RctName.Right) / 2,
                              (v.RctName.Top + v.RctName.Bottom) / 2});
        }
        ASSERT_GE(puntos.size(), 8u);
        for (int i = 0; i < todo.Proyecto->ListaLinea()->Count(); ++i)
            if (auto* l = dynamic_cast<TLinea*>(todo.Proyecto->ListaLinea()->Get(i));
                l && l->Rect().Left > 1000)
                for (int32_t j = 0; j < l->NRect(); j += 4) {
                    const TRectangulo& r = l->ArrRect()[size_t(j)];
                    puntos.push_back({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
                }
        puntos.push_back({1450, 1315});
        puntos.push_back({1600, 1200});
        int hallados = 0;
        for (const QPoint p : puntos) {
            SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
            TVentana abierta(guardado, zoom, false), medida(guardado, zoom, true);
            const QPoint enLienzo(Escalar(p.x(), zoom), Escalar(p.y(), zoom));
            ASSERT_GT(enLienzo.x(), abierta.Editor.viewport()->width());
            // What is far was left for later.
            EXPECT_TRUE(abierta.Editor.Pintor().MedidasPendientes());
            for (TVentana* v : {&abierta, &medida}) {
                QTest::mousePress(v->Editor.Lienzo(), Qt::LeftButton, {}, enLienzo);
                QTest::mouseRelease(v->Editor.Lienzo(), Qt::LeftButton, {}, enLienzo);
            }
            EXPECT_EQ(abierta.Elegido(), medida.Elegido());
            // Once measured and painted, hovering (every mouse move asks) finds nothing left.
            QCoreApplication::processEvents();
            EXPECT_FALSE(abierta.Editor.Pintor().MedidasPendientes());
            hallados += medida.Elegido() >= 0;
            EXPECT_EQ(abierta.Editor.Lienzo()->size(), medida.Editor.Lienzo()->size());
        }
        EXPECT_GE(hallados, 8);
        // Scrolled far without a click first: the view shows what it shows in a window that
        // measured everything, scrolled there the same way.
        TVentana abierta(guardado, zoom, false), medida(guardado, zoom, true);
        EXPECT_TRUE(abierta.Editor.viewport()->grab().toImage() ==
                    medida.Editor.viewport()->grab().toImage());
        std::vector<QImage> vistas;
        for (TVentana* v : {&abierta, &medida}) {
            v->Editor.SetPosicionHorizontal(Escalar(1350, zoom));
            v->Editor.SetPosicionVertical(Escalar(1150, zoom));
            QCoreApplication::processEvents();
            ASSERT_GT(v->Editor.PosicionHorizontal(), Escalar(1000, zoom));
            vistas.push_back(v->Editor.viewport()->grab().toImage());
        }
        EXPECT_TRUE(vistas[0] == vistas[1]);
        // A picture exported at once holds the whole diagram, the widest label too.
        const QString dir = QDir::tempPath() + QStringLiteral("/abrir-exportado-%1.png");
        QImage exportados[2];
        for (int i = 0; i < 2; ++i) {
            TVentana v(guardado, zoom, i == 1);
            const QString archivo = dir.arg(i);
            v.Editor.ExportarModeloGrafico(archivo.toStdString(), 0);
            exportados[i] = QImage(archivo);
            QFile::remove(archivo);
        }
        EXPECT_FALSE(exportados[0].isNull());
        EXPECT_TRUE(exportados[0] == exportados[1]);
        // And the pixels of the whole diagram there (the page guide's dashes aside).
        const QPoint origen(abierta.Editor.PosicionHorizontal(), abierta.Editor.PosicionVertical());
        const QImage vista = vistas[0].convertToFormat(entero.format());
        EXPECT_LE(PixelesDistintos(vista, entero.copy(QRect(origen, vista.size()))),
                  zoom > 1 ? 300 : 150);
    }
}

TEST_F(UEditorPintura, OtraVentanaSobreElMismoProyectoSeAbreComoMidiendoTodo)
{
    // Windows opened on one project read what the first of them gathered from every object
    // (extent, bounds, whether anything is selected). After each change made in the first
    // window, a window opened next shows, once shown, what a window that measured everything
    // before showing shows, on a canvas of the same size, and nothing selected.
    DibujarModelo();
    TElemento* lejano = Crear(TTipoElemento::Auxiliar, 900, 700);
    lejano->SetIdentificador("LejosDeLaPrimeraVista");
    Editor.Redibujar();
    QCoreApplication::processEvents();
    auto elegir = [this](TElemento* E) {
        Manejador().DeSeleccionarTodo();
        ObtenerVariablesGraficas(E)->IsSelected = true;
    };
    using TPaso = std::function<void(float& Zoom)>;
    const std::pair<const char*, TPaso> pasos[] = {
        {"as drawn, a link and an element selected", [](float&) {}},
        {"the far element moved into the first view",
         [&](float&) {
             elegir(lejano);
             Manejador().MoverSeleccion(-820, -640);
         }},
        {"the move undone", [&](float&) { Manejador().DesHacer(); }},
        {"the far element selected", [&](float&) { elegir(lejano); }},
        {"the far element deleted",
         [&](float&) {
             elegir(lejano);
             Manejador().EliminarSeleccion();
         }},
        {"the deletion undone", [&](float&) { Manejador().DesHacer(); }},
        {"zoomed in", [](float& Zoom) { Zoom = 2; }},
    };
    /// A window on the fixture's project at Zoom, shown and painted.
    struct TVentana {
        TVentana(TDatosProyecto* Proyecto, float Zoom, bool MedirTodo)
        {
            Editor.SetDatosProyecto(Proyecto);
            Editor.resize(300, 220);
            Editor.SetZoomValor(Zoom);
            if (MedirTodo)
                Editor.CompletarMedidas();
            Editor.show();
            QCoreApplication::processEvents();
        }
        TEditor Editor;
    };
    float zoom = 1;
    for (const auto& [nombre, paso] : pasos) {
        SCOPED_TRACE(nombre);
        paso(zoom);
        Editor.Redibujar();
        QCoreApplication::processEvents();
        TVentana abierta(FProyecto.get(), zoom, false);
        EXPECT_EQ(Manejador().NumeroSeleccionados(), 0);
        TVentana medida(FProyecto.get(), zoom, true);
        EXPECT_EQ(abierta.Editor.Lienzo()->size(), medida.Editor.Lienzo()->size());
        EXPECT_EQ(PixelesDistintos(abierta.Editor.viewport()->grab().toImage(),
                                   medida.Editor.viewport()->grab().toImage()),
                  0);
    }
}
