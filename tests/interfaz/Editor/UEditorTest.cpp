#include "Editor/UEditor.h"

#include "Comunes/UEscenarios.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UPintor.h"
#include "Impresion/UPaginaBmp.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Comunes/ApoyoProyecto.h"

#include <QAction>
#include <QBitmap>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <fstream>

namespace {

/// An editor shown over an empty project, with the messages it sends.
class UEditor : public testing::Test {
protected:
    void SetUp() override
    {
        CrearListasDiagrama(*FProyecto);
        FCreador.SetDatosProyecto(FProyecto.get());
        Editor.OnMensaje = [this](TMensaje& M) { Mensajes.push_back(M); };
        Editor.SetDatosProyecto(FProyecto.get());
        Editor.resize(640, 480);
        Editor.show();
        Mensajes.clear();
    }

    QWidget* Lienzo() { return Editor.Lienzo(); }
    TListaElementos& Elementos() { return *dynamic_cast<TListaElementos*>(FProyecto->ListaElementos()); }
    TListaLineaDinamico& Lineas() { return *FProyecto->ListaLinea(); }
    TManejadorElementos& Manejador() { return *Editor.ManejadorElementos(); }

    /// An element placed by the factory, as a project file would bring it.
    TElemento* Crear(TTipoElemento Tipo, int32_t X, int32_t Y, TElemento* Origen = nullptr)
    {
        auto* e = dynamic_cast<TElemento*>(FCreador.Crear(Tipo, X, Y, Origen));
        EXPECT_NE(e, nullptr) << int(Tipo);
        Editor.Redibujar();
        return e;
    }
    static QPoint Centro(TElemento* E)
    {
        const TRectangulo& r = ObtenerVariablesGraficas(E)->Rct;
        return {r.Left + r.Right / 2, r.Top + r.Bottom / 2};
    }
    static TRectangulo Rct(TElemento* E) { return ObtenerVariablesGraficas(E)->Rct; }
    static bool Seleccionado(TObjeto* E) { return ObtenerVariablesGraficas(E)->IsSelected; }

    void Clic(QPoint P, Qt::KeyboardModifiers M = {})
    {
        QTest::mousePress(Lienzo(), Qt::LeftButton, M, P);
        QTest::mouseRelease(Lienzo(), Qt::LeftButton, M, P);
    }
    /// Press at Desde, a few moves, release at Hasta.
    void Arrastrar(QPoint Desde, QPoint Hasta, Qt::KeyboardModifiers M = {})
    {
        QTest::mousePress(Lienzo(), Qt::LeftButton, M, Desde);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(Lienzo(), Desde + (Hasta - Desde) * i / 4);
        QTest::mouseRelease(Lienzo(), Qt::LeftButton, M, Hasta);
    }
    int Deshacer() const { return Editor.ManejadorElementos()->ListaOrdenesDeshacer().Count(); }
    bool Recibido(int32_t Id, int32_t P1) const
    {
        for (const TMensaje& m : Mensajes)
            if (m.IDMensaje == Id && m.Parametro1 == P1)
                return true;
        return false;
    }

    std::unique_ptr<TDatosProyectoTarvesino> FProyecto = ProyectoVacio();
    TCreadorElementos FCreador;
    TMensajesGrabados FMensajesPuerto;
    TEditor Editor;
    std::vector<TMensaje> Mensajes;
};

}  // namespace

TEST_F(UEditor, UnClicConLaHerramientaNivelDibujaUnNivelYVuelveALaFlecha)
{
    Editor.SetElementoSeleccionado(TTipoElemento::Nivel);
    EXPECT_TRUE(Recibido(3, int32_t(TTipoElemento::Nivel)));
    Clic({200, 150});
    ASSERT_EQ(Elementos().Count(), 1);
    TElemento* nivel = Elementos().Get(0);
    EXPECT_EQ(nivel->Tipo(), TTipoElemento::Nivel);
    const TRectangulo r = Rct(nivel);
    EXPECT_TRUE(r.Left <= 200 && 200 <= r.Left + r.Right && r.Top <= 150 && 150 <= r.Top + r.Bottom);
    EXPECT_TRUE(Seleccionado(nivel));
    EXPECT_EQ(Deshacer(), 1);
    EXPECT_FALSE(Editor.Guardado());
    EXPECT_EQ(Editor.ElementoSeleccionado(), TTipoElemento::Flecha);
    EXPECT_TRUE(Recibido(3, int32_t(TTipoElemento::Flecha)));

    // The new level is on the picture: its outline darkens the window colour at its left edge.
    const QImage& imagen = Editor.ImagenDiagrama();
    EXPECT_NE(imagen.pixel(r.Left, r.Top + r.Bottom / 2), imagen.pixel(r.Left - 20, r.Top));

    // An element tool never creates on an element; Ctrl at the release keeps the tool.
    Editor.SetElementoSeleccionado(TTipoElemento::Parametro);
    Clic(Centro(nivel));
    EXPECT_EQ(Elementos().Count(), 1);
    Editor.SetElementoSeleccionado(TTipoElemento::Parametro);
    Clic({400, 300}, Qt::ControlModifier);
    EXPECT_EQ(Elementos().Count(), 2);
    EXPECT_EQ(Editor.ElementoSeleccionado(), TTipoElemento::Parametro);
    Editor.SetMantenerTipoElemento(true);
    Clic({480, 300});
    EXPECT_EQ(Elementos().Count(), 3);
    EXPECT_EQ(Editor.ElementoSeleccionado(), TTipoElemento::Parametro);
}

TEST_F(UEditor, UnFlujoArrastradoUneDosNiveles)
{
    TElemento* a = Crear(TTipoElemento::Nivel, 100, 100);
    TElemento* b = Crear(TTipoElemento::Nivel, 400, 100);
    Editor.SetElementoSeleccionado(TTipoElemento::Flujo);
    Arrastrar(Centro(a), Centro(b));
    TFlujo* flujo = nullptr;
    for (int i = 0; i < Elementos().Count(); ++i)
        if (auto* f = dynamic_cast<TFlujo*>(Elementos().Get(i)))
            flujo = f;
    ASSERT_NE(flujo, nullptr);
    EXPECT_EQ(flujo->Canal().Origen(), a);
    EXPECT_EQ(flujo->Canal().Destino(), b);
    EXPECT_EQ(Deshacer(), 1);
    EXPECT_EQ(Editor.Estado(), TEstadoRaton::erNinguno);
    Editor.DesHacer();
    EXPECT_EQ(Elementos().IndexOf(flujo), -1);
}

TEST_F(UEditor, UnEnlaceSoltadoSobreNadaNoDejaOrdenNiCambios)
{
    TElemento* p = Crear(TTipoElemento::Parametro, 100, 100);
    TElemento* n = Crear(TTipoElemento::Nivel, 300, 100);
    Editor.SetElementoSeleccionado(TTipoElemento::Informacion);
    Arrastrar(Centro(p), {200, 350});
    EXPECT_EQ(Lineas().Count(), 0);
    EXPECT_EQ(Deshacer(), 0);
    EXPECT_TRUE(Editor.Guardado());
    EXPECT_FALSE(Recibido(5, 2));

    Editor.SetElementoSeleccionado(TTipoElemento::Informacion);
    Arrastrar(Centro(p), Centro(n));
    ASSERT_EQ(Lineas().Count(), 1);
    EXPECT_EQ(Lineas().Get(0)->Destino(), n);
    EXPECT_EQ(Deshacer(), 1);
}

TEST_F(UEditor, LaBandaSeleccionaLoQueEncierraYNoTocaElDibujo)
{
    TElemento* a = Crear(TTipoElemento::Parametro, 100, 100);
    TElemento* b = Crear(TTipoElemento::Auxiliar, 200, 120);
    TElemento* c = Crear(TTipoElemento::Parametro, 400, 300);
    const QImage antes = Editor.ImagenDiagrama().copy();
    QTest::mousePress(Lienzo(), Qt::LeftButton, {}, {60, 60});
    QTest::mouseMove(Lienzo(), {150, 120});
    QTest::mouseMove(Lienzo(), {300, 220});
    EXPECT_EQ(Editor.Estado(), TEstadoRaton::erCreandoCuadroSeleccion);
    EXPECT_EQ(Editor.CuadroDeSeleccion(), (TRectangulo{60, 60, 300, 220}));
    EXPECT_EQ(Editor.ImagenDiagrama(), antes);  // the band is drawn over the picture
    QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, {300, 220});
    EXPECT_TRUE(Seleccionado(a));
    EXPECT_TRUE(Seleccionado(b));
    EXPECT_FALSE(Seleccionado(c));
    EXPECT_EQ(Editor.CuadroDeSeleccion(), TRectangulo{});
    EXPECT_TRUE(Recibido(9, 0));

    // A click on empty space deselects; a press without movement selects nothing.
    Clic({500, 50});
    EXPECT_FALSE(Seleccionado(a));
    EXPECT_FALSE(Seleccionado(b));
}

TEST_F(UEditor, ArrastrarLaSeleccionMueveLosNivelesYSusFlujos)
{
    TElemento* a = Crear(TTipoElemento::Nivel, 100, 100);
    TElemento* b = Crear(TTipoElemento::Nivel, 300, 100);
    Editor.SetElementoSeleccionado(TTipoElemento::Flujo);
    Arrastrar(Centro(a), Centro(b));
    TFlujo* flujo = nullptr;
    for (int i = 0; i < Elementos().Count(); ++i)
        if (auto* f = dynamic_cast<TFlujo*>(Elementos().Get(i)))
            flujo = f;
    ASSERT_NE(flujo, nullptr);
    Manejador().DeSeleccionarTodo();
    ObtenerVariablesGraficas(a)->IsSelected = true;
    ObtenerVariablesGraficas(b)->IsSelected = true;
    const TRectangulo ra = Rct(a), rb = Rct(b);
    const TPunto origen = flujo->Canal().POrig, destino = flujo->Canal().PDest;
    const int ordenes = Deshacer();

    Arrastrar(Centro(a), Centro(a) + QPoint(40, 30));
    EXPECT_EQ(Rct(a).Left, ra.Left + 40);
    EXPECT_EQ(Rct(a).Top, ra.Top + 30);
    EXPECT_EQ(Rct(b).Left, rb.Left + 40);
    EXPECT_EQ(flujo->Canal().POrig.X, origen.X + 40);
    EXPECT_EQ(flujo->Canal().PDest.Y, destino.Y + 30);
    EXPECT_EQ(Deshacer(), ordenes + 1);

    // Past the canvas's left edge the selection stops at the edge.
    Arrastrar(Centro(a), Centro(a) - QPoint(1000, 0));
    EXPECT_EQ(Rct(a).Left, 0);
    EXPECT_EQ(Rct(b).Left - Rct(a).Left, rb.Left - ra.Left);
}

TEST_F(UEditor, AZoomDosElRecuadroSeMueveElDobleQueElModelo)
{
    TElemento* a = Crear(TTipoElemento::Parametro, 100, 100);
    Editor.SetZoomValor(2.0f);
    ObtenerVariablesGraficas(a)->IsSelected = true;
    const TRectangulo r = Rct(a);
    const QPoint centro(2 * (r.Left + r.Right / 2), 2 * (r.Top + r.Bottom / 2));
    QTest::mousePress(Lienzo(), Qt::LeftButton, {}, centro);
    const TRectangulo caja = Editor.CuadroDeSeleccion();
    QTest::mouseMove(Lienzo(), centro + QPoint(20, 0));
    EXPECT_EQ(Editor.CuadroDeSeleccion().Left, caja.Left + 20);
    QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, centro + QPoint(20, 0));
    EXPECT_EQ(Rct(a).Left, r.Left + 10);
}

TEST_F(UEditor, RenombrarEnSuSitioConIntroYCancelarConEsc)
{
    TElemento* nivel = Crear(TTipoElemento::Nivel, 100, 100);
    const TRectangulo n = ObtenerVariablesGraficas(nivel)->RctName;
    const QPoint nombre((n.Left + n.Right) / 2, (n.Top + n.Bottom) / 2);
    Clic(nombre);
    QLineEdit* caja = Editor.CajaNombre();
    ASSERT_TRUE(caja->isVisible());
    EXPECT_EQ(caja->maxLength(), 16);
    EXPECT_EQ(caja->text().toStdString(), nivel->Identificador());
    caja->setText(QStringLiteral("Poblacion"));
    QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(nivel->Identificador(), "Poblacion");
    EXPECT_FALSE(caja->isVisible());
    EXPECT_EQ(Deshacer(), 1);

    Clic(nombre);
    ASSERT_TRUE(caja->isVisible());
    caja->setText(QStringLiteral("Otro"));
    QTest::keyClick(&Editor, Qt::Key_Delete);  // the window passes it on: nothing is deleted
    EXPECT_EQ(Elementos().Count(), 1);
    QTest::keyClick(caja, Qt::Key_Escape);
    EXPECT_EQ(nivel->Identificador(), "Poblacion");
    EXPECT_FALSE(caja->isVisible());
    EXPECT_EQ(Deshacer(), 1);

    // A refused name leaves the old one (the controller shows 1016).
    Clic(nombre);
    caja->setText(QStringLiteral("2x"));
    QTest::keyClick(caja, Qt::Key_Enter);
    EXPECT_EQ(nivel->Identificador(), "Poblacion");
    EXPECT_FALSE(caja->isVisible());

    // A sector's label takes 80 characters.
    Editor.SetElementoSeleccionado(TTipoElemento::Sector);
    Arrastrar({300, 250}, {500, 400});
    auto* sector = dynamic_cast<TSector*>(FProyecto->ListaSector()->Get(0));
    ASSERT_NE(sector, nullptr);
    const TRectangulo s = sector->VariablesGraficas().RctName;
    Clic({(s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2});
    ASSERT_TRUE(caja->isVisible());
    EXPECT_EQ(caja->maxLength(), 80);
    QTest::keyClick(caja, Qt::Key_Escape);
}

TEST_F(UEditor, ElMenuContextualMuestraLoQueValeParaElElemento)
{
    TElemento* nivel = Crear(TTipoElemento::Nivel, 100, 100);
    TElemento* flujo = Crear(TTipoElemento::Flujo, 300, 300);
    TElemento* clon = Crear(TTipoElemento::Clon, 450, 100, nivel);
    auto visibles = [this] {
        QStringList r;
        for (QAction* a : Editor.MenuEmergente()->actions())
            if (a->isVisible())
                r << (a->isSeparator() ? QStringLiteral("-") : a->text());
        Editor.MenuEmergente()->hide();
        return r;
    };
    const QStringList todos{"Editar Nombre...", "Editar Propiedades...", "Editar Formato...", "-",
                            "Eliminar Elemento"};
    struct Caso {
        const char* Nombre;
        QPoint Punto;
        bool Menu;
        QStringList Items;
    };
    const Caso casos[] = {
        {"nivel", Centro(nivel), true, todos},
        {"flujo", Centro(flujo), true,
         {"Editar Nombre...", "Editar Propiedades...", "Editar Formato...", "Editar Flujo...",
          "-", "Eliminar Elemento"}},
        {"clon", Centro(clon), true, {"Editar Formato...", "-", "Eliminar Elemento"}},
        {"nada", {600, 450}, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        QTest::mousePress(Lienzo(), Qt::RightButton, {}, c.Punto);
        EXPECT_EQ(Editor.MenuEmergente()->isVisible(), c.Menu);
        if (c.Menu) {
            EXPECT_EQ(visibles(), c.Items);
        }
        QTest::mouseRelease(Lienzo(), Qt::RightButton, {}, c.Punto);
    }
    // The press selected the element under it alone.
    QTest::mousePress(Lienzo(), Qt::RightButton, {}, Centro(flujo));
    Editor.MenuEmergente()->hide();
    EXPECT_TRUE(Seleccionado(flujo));
    EXPECT_FALSE(Seleccionado(nivel));
}

TEST_F(UEditor, ElDobleClicAbreElDialogoDelElementoSinOtraSeleccion)
{
    TElemento* a = Crear(TTipoElemento::Parametro, 100, 100);
    TElemento* abierto = nullptr;
    Editor.OnAbrirDialogoElemento = [&](TEditor& E, TElemento& El) {
        abierto = &El;
        EXPECT_EQ(&E, &Editor);
        EXPECT_TRUE(E.ActualizarElemento(&El, "3", "tres", 1, TModoDefinicion::md_Funcion, ""));
    };
    Clic(Centro(a));  // the first click of the pair selects
    QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, Centro(a));
    EXPECT_EQ(abierto, a);
    EXPECT_EQ(a->Definicion(), "3");
    EXPECT_TRUE(a->ElemOk());
    EXPECT_TRUE(Seleccionado(a));
    EXPECT_EQ(Editor.Estado(), TEstadoRaton::erNinguno);

    // Without a replacement, Enter opens the program's element dialog.
    Editor.OnAbrirDialogoElemento = nullptr;
    QString titulo;
    TGuion guion({[&](QDialog& D) {
        titulo = D.metaObject()->className();
        D.reject();
    }});
    QTest::keyClick(&Editor, Qt::Key_Return);
    EXPECT_EQ(titulo, QStringLiteral("TFormPropiedadesElemento"));
}

TEST_F(UEditor, TablaDeTeclas)
{
    TElemento* a = Crear(TTipoElemento::Parametro, 100, 100);
    TElemento* b = Crear(TTipoElemento::Parametro, 200, 100);
    TElemento* c = Crear(TTipoElemento::Parametro, 300, 100);
    TAyudaGrabada ayuda;

    // Tab from nothing selects the first, Shift+Tab goes back round to the last.
    QTest::keyClick(&Editor, Qt::Key_Tab);
    EXPECT_TRUE(Seleccionado(a));
    QTest::keyClick(&Editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Seleccionado(c));
    EXPECT_FALSE(Seleccionado(a));
    QTest::keyClick(&Editor, Qt::Key_Tab);
    EXPECT_TRUE(Seleccionado(a));

    // Ctrl+Right moves 20 and records one command; Right alone only scrolls.
    const int32_t x = Rct(a).Left;
    QTest::keyClick(&Editor, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Rct(a).Left, x + 20);
    EXPECT_EQ(Deshacer(), 1);
    const int h = Editor.PosicionHorizontal();
    QTest::keyClick(&Editor, Qt::Key_Right);
    EXPECT_EQ(Rct(a).Left, x + 20);
    EXPECT_EQ(Editor.PosicionHorizontal(), h + Editor.horizontalScrollBar()->singleStep());

    // Ctrl+F1: the help of the selection's kind.
    QTest::keyClick(&Editor, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{1046});

    // Ctrl+E selects everything; Esc deselects and takes the arrow.
    QTest::keyClick(&Editor, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(Seleccionado(a) && Seleccionado(b) && Seleccionado(c));
    Editor.SetElementoSeleccionado(TTipoElemento::Nivel);
    QTest::keyClick(&Editor, Qt::Key_Escape);
    EXPECT_FALSE(Seleccionado(a) || Seleccionado(b) || Seleccionado(c));
    EXPECT_EQ(Editor.ElementoSeleccionado(), TTipoElemento::Flecha);

    // Delete takes the selection out.
    ObtenerVariablesGraficas(c)->IsSelected = true;
    QTest::keyClick(&Editor, Qt::Key_Delete);
    EXPECT_EQ(Elementos().IndexOf(c), -1);
    EXPECT_EQ(Elementos().Count(), 2);
}

TEST_F(UEditor, LasMarcasVanPorLaPosicionDeLaTeclaYOlvidanLoBorrado)
{
    TElemento* a = Crear(TTipoElemento::Parametro, 100, 900);
    TElemento* b = Crear(TTipoElemento::Parametro, 200, 100);
    ObtenerVariablesGraficas(a)->IsSelected = true;
    // Ctrl+Shift+2 on a keyboard where Shift+2 writes '"': the key's place says 2.
    QKeyEvent marcar(QEvent::KeyPress, Qt::Key_QuoteDbl, Qt::ControlModifier | Qt::ShiftModifier,
                     11, 0x22, 0, QStringLiteral("\""));
    QApplication::sendEvent(&Editor, &marcar);
    EXPECT_EQ(Editor.MarcaDe(2), a);
    // The US layout through QTest (no key position): Ctrl+Shift+2 arrives as '@'.
    ObtenerVariablesGraficas(a)->IsSelected = false;
    ObtenerVariablesGraficas(b)->IsSelected = true;
    QTest::keyClick(&Editor, Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Editor.MarcaDe(2), b);
    Editor.ColocarMarca(a, 2);

    // Ctrl+2 goes to it: selected alone and scrolled into view.
    Manejador().DeSeleccionarTodo();
    Editor.SetPosicionVertical(0);
    QTest::keyClick(&Editor, Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(Seleccionado(a));
    EXPECT_GT(Editor.PosicionVertical(), 0);

    // Ctrl+Shift+3 with nothing selected clears bookmark 3; Ctrl+3 then does nothing.
    Editor.ColocarMarca(b, 3);
    Manejador().DeSeleccionarTodo();
    QTest::keyClick(&Editor, Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Editor.MarcaDe(3), nullptr);
    QTest::keyClick(&Editor, Qt::Key_3, Qt::ControlModifier);
    EXPECT_FALSE(Seleccionado(b));

    // A deleted element leaves its bookmark at once, and undo does not bring it back.
    ObtenerVariablesGraficas(a)->IsSelected = true;
    Editor.EliminarSeleccion();
    EXPECT_EQ(Editor.MarcaDe(2), nullptr);
    Editor.DesHacer();
    EXPECT_GE(Elementos().IndexOf(a), 0);
    EXPECT_EQ(Editor.MarcaDe(2), nullptr);
}

TEST_F(UEditor, ElZoomVaDeDecimaEnDecimaEntreMedioYDosYLaRuedaDe15En15)
{
    const int ancho = Lienzo()->width();
    for (int i = 0; i < 6; ++i)
        Editor.ZoomMenos();
    EXPECT_EQ(Editor.ZoomValor(), 0.5f);
    EXPECT_LT(Lienzo()->width(), ancho);
    for (int i = 0; i < 20; ++i)
        Editor.ZoomMas();
    EXPECT_EQ(Editor.ZoomValor(), 2.0f);
    EXPECT_GT(Lienzo()->width(), ancho);
    Editor.SetZoomValor(7.0f);
    EXPECT_EQ(Editor.ZoomValor(), 2.0f);

    Editor.SetPosicionVertical(100);
    QWheelEvent abajo({10, 10}, {10, 10}, {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(Editor.viewport(), &abajo);
    EXPECT_EQ(Editor.PosicionVertical(), 115);
    QWheelEvent arriba({10, 10}, {10, 10}, {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                       false);
    QApplication::sendEvent(Editor.viewport(), &arriba);
    EXPECT_EQ(Editor.PosicionVertical(), 100);
}

TEST_F(UEditor, ElDibujoExportadoEsUnBmpDe16ColoresOUnPng)
{
    Crear(TTipoElemento::Nivel, 100, 100);
    const std::filesystem::path carpeta =
        std::filesystem::temp_directory_path() / ("editor_" + std::to_string(::getpid()));
    std::filesystem::create_directories(carpeta);
    auto leer = [](const std::filesystem::path& P) {
        std::ifstream f(P, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
    };
    auto entero = [](const std::vector<uint8_t>& B, size_t En, int Bytes) {
        uint32_t v = 0;
        for (int i = Bytes - 1; i >= 0; --i)
            v = (v << 8) | B[En + size_t(i)];
        return v;
    };
    Editor.ExportarModeloGrafico(carpeta / "diagrama.jpg", 1);  // any name but .png: a bitmap
    const std::vector<uint8_t> bmp = leer(carpeta / "diagrama.jpg");
    ASSERT_GT(bmp.size(), 118u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(entero(bmp, 2, 4), bmp.size());
    EXPECT_EQ(entero(bmp, 10, 4), 14u + 40 + 64);  // pixels after the 16-colour palette
    EXPECT_EQ(int32_t(entero(bmp, 18, 4)), Lienzo()->width());
    EXPECT_EQ(int32_t(entero(bmp, 22, 4)), Lienzo()->height());
    EXPECT_EQ(entero(bmp, 28, 2), 4u);
    EXPECT_EQ(entero(bmp, 30, 4), 0u);  // no compression
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(entero(bmp, 54 + 4 * i, 4), kPaleta16Colores[i]) << i;
    // The top-left pixel, the last row of the file, is white (entry 15) however the screen looks.
    const size_t fila = ((size_t(Lienzo()->width()) * 4 + 31) / 32) * 4;
    EXPECT_EQ(bmp[bmp.size() - fila] >> 4, 15);
    EXPECT_EQ(Editor.Pintor().ParaCliente(), true);

    Editor.ExportarModeloGrafico(carpeta / "diagrama.PNG", 1);
    const std::vector<uint8_t> png = leer(carpeta / "diagrama.PNG");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 4),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));

    // A folder that does not exist: message 1040, and the editor draws on its own canvas.
    Editor.ExportarModeloGrafico(carpeta / "no" / "x.bmp", 1);
    ASSERT_EQ(FMensajesPuerto.Textos.size(), 1);
    EXPECT_TRUE(FMensajesPuerto.Textos[0].contains(QStringLiteral("Intente reduciendo")));
    EXPECT_EQ(Editor.Pintor().ParaCliente(), true);
    std::filesystem::remove_all(carpeta);
}

TEST_F(UEditor, LosCursoresDeLasHerramientasSeLeenEnTemaClaroYOscuro)
{
    for (int n = 1; n <= 17; ++n) {
        SCOPED_TRACE(n);
        const QCursor c = CursorEditor(n);
        const QImage imagen = c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(imagen.isNull());
        EXPECT_TRUE(QRect(QPoint(0, 0), imagen.size()).contains(c.hotSpot()));
        bool oscuro = false, claro = false;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x) {
                const QColor p = imagen.pixelColor(x, y);
                if (p.alpha() > 200 && p.lightness() < 60)
                    oscuro = true;
                if (p.alpha() > 200 && p.lightness() > 200)
                    claro = true;
            }
        EXPECT_TRUE(oscuro && claro);  // a dark stroke on a light halo
    }
    Editor.SetElementoSeleccionado(TTipoElemento::Nivel);
    EXPECT_EQ(Lienzo()->cursor().shape(), Qt::BitmapCursor);
    Editor.SetElementoSeleccionado(TTipoElemento::Flecha);
    EXPECT_EQ(Lienzo()->cursor().shape(), Qt::ArrowCursor);
}
