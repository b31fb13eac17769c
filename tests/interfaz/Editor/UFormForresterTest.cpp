/*
 * Tests the window that shows one project as equations, diagram or sector map, first alone and
 * then inside a project file. The first fixture builds the window over a three-sector model and
 * records the messages it sends; the second writes project files with a chosen window block and
 * opens them through TProyecto. View, zoom, bookmarks and custom colours travel in that block,
 * while elements and sectors travel in the model entry, so damage to the block must leave the
 * model readable. The last, disabled test generates a data file.
 */
#include "ApoyoModeloSectores.h"
#include "ApoyoPruebas.h"
#include "interfaz/Principal/ApoyoVentanasProyecto.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UVersiones.h"
#include "Editor/UBloqueForrester.h"
#include "Editor/UEditor.h"
#include "Editor/UFormForrester.h"
#include "Editor/UListBoxEcuaciones.h"
#include "Editor/UMapaSectores.h"
#include "Principal/UCompresor.h"
#include "Principal/UProyecto.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

/// A window over the three-sector model, with the messages it sends.
class UFormForrester : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The model is filled before the window is built over it, so the window finds the elements
        // and sectors in place from the start.
        Datos = CrearDatosProyecto();
        LlenarModeloSectores(*Datos);
        Form = std::make_unique<TFormForrester>(*Datos);
        Form->SetOnMensaje([this](TMensaje& m) { Mensajes.push_back(m); });
        Form->Ventana()->resize(700, 500);
    }
    // Searches everything recorded so far, whatever the order. Clear Mensajes before the step
    // under test, or an earlier message may satisfy the check.
    bool Recibido(int Id, int P1, int P2) const
    {
        for (const TMensaje& m : Mensajes)
            if (m.IDMensaje == Id && m.Parametro1 == P1 && m.Parametro2 == P2)
                return true;
        return false;
    }
    // Returns the first element with that name, or nullptr when there is none; the pointer stays
    // owned by the project's list.
    TElemento* Elemento(const char* Nombre) const
    {
        for (int i = 0; i < Datos->ListaElementos()->Count(); ++i)
            if (Datos->ListaElementos()->Get(i)->Identificador() == Nombre)
                return Datos->ListaElementos()->Get(i);
        return nullptr;
    }

    TCajasFalsas Cajas;
    // Declared before Form so that it is destroyed after it, since the window works on this data.
    std::unique_ptr<TDatosProyectoTarvesino> Datos;
    std::unique_ptr<TFormForrester> Form;
    std::vector<TMensaje> Mensajes;
};

TEST_F(UFormForrester, CadaVistaMuestraLoSuyo)
{
    EXPECT_EQ(Form->TipoVista(), kVistaDiagrama);
    EXPECT_EQ(Form->Ventana()->windowTitle(),
              QStringLiteral("Sin Titulo [Editor de Diagramas de Flujo Nivel]"));
    struct Caso {
        uint8_t Vista, Queda;
    };
    // Vista is the view asked for and Queda the one expected: 3 and 255 lie beyond the last view
    // and end at 2, the map. Starting and finishing at 0 covers the way back as well.
    for (const Caso c : {Caso{0, 0}, Caso{2, 2}, Caso{1, 1}, Caso{3, 2}, Caso{255, 2}, Caso{0, 0}}) {
        SCOPED_TRACE(int(c.Vista));
        Mensajes.clear();
        Form->SetTipoVista(c.Vista);
        EXPECT_EQ(Form->TipoVista(), c.Queda);
        // isVisibleTo tells whether the widget would appear if the window were shown, which this
        // test does not do.
        EXPECT_EQ(Form->LBEcuaciones()->isVisibleTo(Form->Ventana()), c.Queda == 0);
        EXPECT_EQ(Form->Editor()->isVisibleTo(Form->Ventana()), c.Queda == 1);
        EXPECT_EQ(Form->MapaSectores()->isVisibleTo(Form->Ventana()), c.Queda == 2);
        EXPECT_EQ(Form->MapaSectores()->Activo(), c.Queda == 2);
        // Undo and redo are for the diagram only.
        if (c.Queda != 1) {
            EXPECT_TRUE(Recibido(11, 0, 0));
        }
    }
    // The equations: three rows per element but the clone.
    EXPECT_EQ(Form->LBEcuaciones()->count(), 3 * 5);
    // The map: one box a sector and an arrow for each crossing.
    Form->SetTipoVista(kVistaMapaSectores);
    EXPECT_EQ(Form->MapaSectores()->Copias().Count(), 3);
    EXPECT_EQ(Form->MapaSectores()->Flechas().size(), 3u);
}

TEST_F(UFormForrester, ElZoomVaALaVistaMostrada)
{
    Form->SetTipoVista(kVistaEcuaciones);
    Form->SetZoom(1.5f);
    // The equations have no zoom of their own, so the 1.5 reaches neither drawing.
    EXPECT_EQ(Form->Editor()->ZoomValor(), 1.0f);
    EXPECT_EQ(Form->MapaSectores()->ZoomValor(), 1.0f);
    Form->SetTipoVista(kVistaMapaSectores);
    Form->SetZoom(0.7f);
    EXPECT_EQ(Form->MapaSectores()->ZoomValor(), 0.7f);
    EXPECT_EQ(Form->Editor()->ZoomValor(), 1.0f);
    Form->SetTipoVista(kVistaDiagrama);
    // One step up takes the diagram from 1.0 to 1.1. The map follows it, losing the 0.7 that was
    // set while the map was in view.
    Form->ZoomMas();
    EXPECT_FLOAT_EQ(Form->Editor()->ZoomValor(), 1.1f);
    EXPECT_FLOAT_EQ(Form->MapaSectores()->ZoomValor(), 1.1f);
}

TEST_F(UFormForrester, ElBloqueVuelveAPonerVistaZoomMarcadoresYColores)
{
    // The window starts in the diagram view, so this zoom belongs to the diagram and is saved with
    // the first block.
    Form->SetZoom(1.5f);
    Form->Editor()->ColocarMarca(Elemento("L"), 3);
    Form->Editor()->ColoresPersonalizadosDelFormato = {QStringLiteral("ColorA=8040FF")};
    TDatosEnMemoria diagrama;
    ASSERT_TRUE(Form->GuardarPropiedadesForrester(diagrama));
    Form->SetTipoVista(kVistaMapaSectores);
    // Placed between the two saves: the second block has bookmarks 3 and 5, the first just 3.
    Form->Editor()->ColocarMarca(Elemento("P"), 5);
    TDatosEnMemoria mapa;
    ASSERT_TRUE(Form->GuardarPropiedadesForrester(mapa));
    // Byte 20 + 1 + 24 is the view, then the zoom and the bookmarks.
    ASSERT_GT(mapa.Size(), 120);
    // The first 20 bytes are a two-byte length and the 18 characters of the header. The view is at
    // byte 45 and the zoom takes the four bytes 46 to 49.
    EXPECT_EQ(mapa.Datos()[45], 2);
    // Bookmarks start at byte 50 with four bytes apiece, so number 3 is at 50 + 12 = 62. It stores
    // the element's position in the list, of which this compares the lowest byte.
    EXPECT_EQ(mapa.Datos()[50 + 3 * 4], Datos->ListaElementos()->IndexOf(Elemento("L")));

    struct Caso {
        TDatosEnMemoria* Bloque;
        uint8_t Vista;
        float ZoomEditor, ZoomMapa;
    };
    // The zoom goes to the view read; the map then takes the diagram's zoom, as whenever it is
    // shown.
    for (const Caso c : {Caso{&diagrama, 1, 1.5f, 1.0f}, Caso{&mapa, 2, 1.0f, 1.0f}}) {
        SCOPED_TRACE(int(c.Vista));
        // A fresh window over the same data: the positions stored in the block lead to the same
        // elements, and nothing is left over from the window that saved it.
        TFormForrester otro(*Datos);
        // Writing left the position at the end of the block, so it is rewound before reading.
        c.Bloque->SetPosition(0);
        ASSERT_TRUE(otro.CargarPropiedadesForrester(*c.Bloque));
        EXPECT_EQ(otro.TipoVista(), c.Vista);
        EXPECT_FLOAT_EQ(otro.Editor()->ZoomValor(), c.ZoomEditor);
        EXPECT_FLOAT_EQ(otro.MapaSectores()->ZoomValor(), c.ZoomMapa);
        EXPECT_EQ(otro.Editor()->MarcaDe(3), Elemento("L"));
        EXPECT_EQ(otro.Editor()->MarcaDe(5), c.Vista == 2 ? Elemento("P") : nullptr);
        EXPECT_EQ(otro.Editor()->ColoresPersonalizadosDelFormato,
                  QStringList{QStringLiteral("ColorA=8040FF")});
    }

    // Another header: the view and zoom stay, the bookmarks and colours are read.
    std::vector<uint8_t> b(mapa.Datos().begin() + 45, mapa.Datos().end());
    b.erase(b.begin(), b.begin() + 5);  // view and zoom: now the bookmarks follow the header
    // The new header is its length, 4, in two bytes with the low one first, and then the letters
    // Otro. What used to start at byte 50 now starts right after it.
    b.insert(b.begin(), {4, 0, 'O', 't', 'r', 'o'});
    TDatosEnMemoria otroBloque;
    otroBloque.EscribirPuntero(b.data(), int64_t(b.size()));
    otroBloque.SetPosition(0);
    TFormForrester otro(*Datos);
    ASSERT_TRUE(otro.CargarPropiedadesForrester(otroBloque));
    // These are the values of a new window, which shows that nothing from the foreign block was
    // taken for a view or a zoom.
    EXPECT_EQ(otro.TipoVista(), kVistaDiagrama);
    EXPECT_FLOAT_EQ(otro.Editor()->ZoomValor(), 1.0f);
    EXPECT_EQ(otro.Editor()->MarcaDe(3), Elemento("L"));
    EXPECT_EQ(otro.Editor()->ColoresPersonalizadosDelFormato.size(), 1);
}

TEST_F(UFormForrester, ActivarAnunciaLaVentana)
{
    // A tool other than the arrow is chosen first, so that the return to the arrow on activation
    // can be seen.
    Form->SetElementoSeleccionado(static_cast<uint8_t>(TTipoElemento::Nivel));
    Mensajes.clear();
    Form->Activar();
    EXPECT_EQ(Form->ElementoSeleccionado(), static_cast<uint8_t>(TTipoElemento::Flecha));
    std::vector<int> ids;
    for (const TMensaje& m : Mensajes)
        ids.push_back(m.IDMensaje);
    // The identifiers are looked up one by one, so neither their order nor extra messages matter.
    for (int id : {2, 11, 9, 8})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_TRUE(Recibido(2, 0, 0));
    EXPECT_TRUE(Recibido(8, 0, 0));
}

TEST_F(UFormForrester, AlVolverAlFrenteEntreVentanasHijasSeAnuncia)
{
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    QMdiSubWindow* propia = area.addSubWindow(Form->Ventana());
    propia->show();
    // A plain widget serves as the second child window, there to take the front away.
    QMdiSubWindow* otra = area.addSubWindow(new QWidget);
    otra->show();
    area.setActiveSubWindow(propia);
    // Set after the window has been activated, because activation itself returns the tool to the
    // arrow.
    Form->SetElementoSeleccionado(static_cast<uint8_t>(TTipoElemento::Nivel));
    area.setActiveSubWindow(otra);
    // Losing the front leaves the chosen tool alone; the reset belongs to coming back.
    EXPECT_EQ(Form->ElementoSeleccionado(), static_cast<uint8_t>(TTipoElemento::Nivel));
    Mensajes.clear();
    area.setActiveSubWindow(propia);
    EXPECT_EQ(Form->ElementoSeleccionado(), static_cast<uint8_t>(TTipoElemento::Flecha));
    EXPECT_TRUE(Recibido(2, 0, 0));
    Form.reset(); // takes its child window along, before the area goes
    EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(UFormForrester, LasTeclasDeLaVentanaVanAlDiagrama)
{
    std::vector<int> vistas;
    // With a modifier, QTest::keyClick also sends the press of Ctrl itself. It is left out so that
    // the list holds just the keys of interest.
    Form->OnTeclaAbajo = [&](QKeyEvent& e) {
        if (e.key() != Qt::Key_Control)
            vistas.push_back(e.key());
    };
    const int antes = Datos->ListaElementos()->Count();
    // Ctrl+E selects everything, then Delete takes it out: only in the diagram view.
    Form->SetTipoVista(kVistaEcuaciones);
    QTest::keyClick(Form->Ventana(), Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(Form->Ventana(), Qt::Key_Delete);
    // In the equations view the keys still reach OnTeclaAbajo, as the list of four keys below
    // shows, but the diagram must not act on them.
    EXPECT_EQ(Datos->ListaElementos()->Count(), antes);
    EXPECT_FALSE(Form->ExisteAlgunElementoSeleccionado());
    Form->SetTipoVista(kVistaDiagrama);
    QTest::keyClick(Form->Ventana(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(Form->ExisteAlgunElementoSeleccionado());
    QTest::keyClick(Form->Ventana(), Qt::Key_Delete);
    EXPECT_EQ(Datos->ListaElementos()->Count(), 0);
    EXPECT_EQ(vistas, (std::vector<int>{Qt::Key_E, Qt::Key_Delete, Qt::Key_E, Qt::Key_Delete}));
    // A single undo brings back everything the one Delete removed.
    Form->DesHacer();
    EXPECT_EQ(Datos->ListaElementos()->Count(), antes);
}

TEST_F(UFormForrester, TabSeleccionaElSiguienteSoloEnElDiagrama)
{
    Form->Ventana()->show();
    Form->LBEcuaciones()->setFocus();
    Form->SetTipoVista(kVistaEcuaciones);
    // Qt normally spends Tab on moving the focus. In the equations view it must select no element,
    // and in the diagram the same key must select one.
    QTest::keyClick(Form->Ventana(), Qt::Key_Tab);
    EXPECT_FALSE(Form->ExisteAlgunElementoSeleccionado());
    Form->SetTipoVista(kVistaDiagrama);
    QTest::keyClick(Form->Ventana(), Qt::Key_Tab);
    EXPECT_TRUE(Form->ExisteAlgunElementoSeleccionado());
}

TEST_F(UFormForrester, GenerarDesdeInfluencias)
{
    // Builds a request at a fixed height of 600, so the cases differ in name, type and x.
    const auto pedido = [](const char* Nombre, TTipoElemento Tipo, int32_t X) {
        TPedidoGenerar p;
        p.Nombre = Nombre;
        p.Tipo = Tipo;
        p.X = X;
        p.Y = 600;
        return p;
    };
    // The model already has a P, so nothing is created: the result, which counts the elements
    // made, is 0 and one message names the clash.
    EXPECT_EQ(Form->GenerarForresterDeInfluencias({pedido("P", TTipoElemento::Parametro, 600)}), 0);
    ASSERT_EQ(Cajas.Textos.size(), 1u);
    EXPECT_EQ(Cajas.Textos[0], "El Elemento P ya existe");
    const int antes = Datos->ListaElementos()->Count();
    EXPECT_EQ(Form->GenerarForresterDeInfluencias({pedido("Ventas", TTipoElemento::Auxiliar, 600),
                                                   pedido("Entrega", TTipoElemento::Flujo, 700)}),
              2);
    ASSERT_NE(Elemento("Ventas"), nullptr);
    EXPECT_EQ(Elemento("Ventas")->Tipo(), TTipoElemento::Auxiliar);
    ASSERT_NE(Elemento("Entrega"), nullptr);
    EXPECT_EQ(Elemento("Entrega")->Tipo(), TTipoElemento::Flujo);
    // The list grows by exactly the two requested, so the flow brings no further element with it.
    EXPECT_EQ(Datos->ListaElementos()->Count(), antes + 2);
}

// The window in a project file ----------------------------------------------------------------

class UFormForresterProyecto : public ::testing::Test {
protected:
    // Without a usable temporary folder no file could be written, so the test stops here.
    void SetUp() override { ASSERT_TRUE(FCarpeta.isValid()); }
    std::filesystem::path Ruta(const char* Nombre) const
    {
        return std::filesystem::path(FCarpeta.path().toStdString()) / Nombre;
    }
    /// A project file of the three-sector model whose window block is Bloque.
    void Escribir(const std::filesystem::path& Archivo, const std::vector<uint8_t>& Bloque)
    {
        auto datos = CrearDatosProyecto();
        LlenarModeloSectores(*datos);
        // Three memory blocks become the three entries of the file: version, model and window
        // properties. An empty Bloque still produces a properties entry, one with no bytes.
        TDatosEnMemoria v, m, p;
        Version().GuardarDatosAStream(v);
        ASSERT_TRUE(datos->GuardarAEspacio(m));
        if (!Bloque.empty())
            p.EscribirPuntero(Bloque.data(), int64_t(Bloque.size()));
        TCompresor c(Archivo);
        c.AgregarEspacio(v, kEntradaVersion);
        c.AgregarEspacio(m, kEntradaModelo);
        c.AgregarEspacio(p, kEntradaPropiedades);
        c.Cerrar();
    }

    QTemporaryDir FCarpeta;
    // The projects in these tests receive pointers to these helpers. As members of the fixture
    // they outlive a project that is local to a test.
    TFabricaVentanas Fabrica;
    TDialogosFalsos Dialogos;
    TCajasFalsas Cajas;
    TAreaFalsa Area;
};

TEST_F(UFormForresterProyecto, CerrarLaVentanaCierraElProyecto)
{
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    struct TAreaMdi : IAreaVentanas {
        QMdiArea& A;
        explicit TAreaMdi(QMdiArea& Area) : A(Area) {}
        // The area holds QMdiSubWindow frames, but the project deals in the widgets inside them,
        // so the frame is unwrapped; with no active child the answer is nullptr.
        QWidget* VentanaActiva() const override
        {
            return A.currentSubWindow() ? A.currentSubWindow()->widget() : nullptr;
        }
        void Mostrar(QWidget* V) override { A.addSubWindow(V)->show(); }
        // addSubWindow made a QMdiSubWindow the parent of the widget, and that frame is what the
        // area can activate.
        void Activar(QWidget* V) override { A.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(V->parentWidget())); }
    } mdi(area);
    auto p = std::make_unique<TProyecto>(TContextoProyecto{&Fabrica, &mdi, &Dialogos});
    p->CrearForrester();
    bool pedido = false;
    p->SetOnCerrarPedido([&] { pedido = true; });
    ASSERT_EQ(area.subWindowList().size(), 1);
    area.subWindowList()[0]->close();
    // The request waits for the event loop. Sent at once, it would let the project destroy the
    // window while its close was still running.
    EXPECT_FALSE(pedido);  // after its own closing is over
    QCoreApplication::processEvents();
    EXPECT_TRUE(pedido);
    // Destroying the project takes its window out of the area, which is still alive at this point
    // along with the adapter.
    p.reset();
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(UFormForresterProyecto, UnBloqueDanadoAbreConLoDemasDelProyecto)
{
    // The second block announces 0x7FFF = 32767 characters, low byte first, and has one. The third
    // has the complete 18-character header and then stops after three bytes.
    const std::vector<std::vector<uint8_t>> bloques = {
        {},
        {0xFF, 0x7F, 'D'},                                  // a header longer than the entry
        {18, 0, 'D', 'i', 'a', 'g', 'r', 'a', 'm', 'a', ' ', 'F', 'o', 'r', 'r', 'e', 's', 't', 'e',
         'r', 9, 1, 2},                                     // cut inside the bounds
    };
    for (size_t i = 0; i < bloques.size(); ++i) {
        SCOPED_TRACE(i);
        Escribir(Ruta("d.trm"), bloques[i]);
        TProyecto p({&Fabrica, &Area, &Dialogos});
        ASSERT_TRUE(p.Abrir(Ruta("d.trm")));
        // The model is read whole in spite of the block: six elements, the clone included, and
        // three sectors, with the window at its starting view and zoom.
        EXPECT_EQ(p.DatosProyecto().ListaElementos()->Count(), 6);
        EXPECT_EQ(p.DatosProyecto().ListaSector()->Count(), 3);
        EXPECT_EQ(p.Forrester()->TipoVista(), kVistaDiagrama);
        EXPECT_EQ(p.Forrester()->Zoom(), 1.0f);
        EXPECT_TRUE(Cajas.Textos.empty());
    }
}

TEST_F(UFormForresterProyecto, GuardarYVolverAAbrirConLaCajaMovida)
{
    // The starting file has an empty window block, so the view found at the end can come just from
    // the save made in between.
    Escribir(Ruta("a.trm"), {});
    {
        // The inner scope destroys this project before the file is opened again by another one.
        TProyecto p({&Fabrica, &Area, &Dialogos});
        ASSERT_TRUE(p.Abrir(Ruta("a.trm")));
        auto* form = static_cast<TFormForrester*>(p.Forrester());
        form->SetTipoVista(kVistaMapaSectores);
        // A box moved in the map is the sector's description area once the map is left.
        TSector* copia = form->MapaSectores()->Copias().Sector(1);
        copia->GetVariablesGraficas().Rct = {600, 30, 800, 200};
        // Leaving the map is the step that carries the moved box over to the sector. It has to
        // come before saving, or the file would lack the new area.
        form->SetTipoVista(kVistaEcuaciones);
        ASSERT_TRUE(p.Guardar());
        EXPECT_TRUE(p.Guardado());
    }
    TProyecto q({&Fabrica, &Area, &Dialogos});
    ASSERT_TRUE(q.Abrir(Ruta("a.trm")));
    EXPECT_EQ(q.Forrester()->TipoVista(), kVistaEcuaciones);
    const auto& sectores = static_cast<TListaSector&>(*q.DatosProyecto().ListaSector());
    EXPECT_TRUE(sectores.Sector(1)->SeCambioAreaDescripcion);
    EXPECT_EQ(sectores.Sector(1)->RectDescripcion, (TRectangulo{600, 30, 800, 200}));
    // The sector's own rectangle in the diagram is untouched, because the move in the map changed
    // a copy.
    EXPECT_EQ(sectores.Sector(1)->VariablesGraficas().Rct, (TRectangulo{320, 20, 570, 270}));
    EXPECT_EQ(q.DatosProyecto().ListaElementos()->Count(), 6);
}

TEST_F(UFormForresterProyecto, UnModeloIlegibleNoAbreYLoDice)
{
    {
        TCompresor c(Ruta("m.trm"));
        TDatosEnMemoria v, m;
        Version().GuardarDatosAStream(v);
        c.AgregarEspacio(v, kEntradaVersion);
        // A lone string stands where the model should be. Opening must fail and show message 1042
        // exactly once.
        m.EscribirCadena("no es un modelo");
        c.AgregarEspacio(m, kEntradaModelo);
        c.Cerrar();
    }
    TProyecto p({&Fabrica, &Area, &Dialogos});
    EXPECT_FALSE(p.Abrir(Ruta("m.trm")));
    EXPECT_EQ(Cajas.Cuantos(1042), 1);
}

// The DISABLED_ prefix makes GoogleTest skip this unless disabled tests are asked for, so an
// ordinary run does not overwrite the data file.
TEST(UFormForresterFixture, DISABLED_EscribirSectoresTrm)
{
    // Writes tests/datos/proyectos/sectores.trm: the three-sector model with a title, its links
    // drawn through the diagram's controller, saved by the program's own project and window.
    TFabricaVentanas fabrica;
    QMdiArea resultados;  // so that the file holds a real (empty) set of result windows
    fabrica.SetAreaResultados(&resultados);
    TDialogosFalsos dialogos;
    TAreaFalsa area;
    TProyecto p({&fabrica, &area, &dialogos});
    p.CrearForrester();
    p.Forrester()->Ventana()->resize(900, 640);
    // The second argument is the diagram's own controller, so the window must have been created
    // before the model is filled.
    LlenarModeloSectores(p.DatosProyecto(),
                         static_cast<TFormForrester*>(p.Forrester())->Editor()->ManejadorElementos());
    // This is a copy, so the title has to be handed back with SetAdministracion before saving.
    TAdministracion administracion = p.DatosProyecto().Administracion();
    administracion.Titulo = "Tres sectores";
    p.DatosProyecto().SetAdministracion(administracion);
    ASSERT_TRUE(p.GuardarComo(RutaDatos("proyectos/sectores.trm")));
}

}  // namespace
