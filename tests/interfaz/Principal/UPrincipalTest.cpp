/*
 * Drives the application's main window and its projects through menu actions and numbered
 * messages, then checks what shows: enabled actions, visible menus and bars, status panels, open
 * projects and files on disk. The first fixture builds the main window over a fake factory,
 * dialogs and message boxes, so a test can set a child window's state or queue an answer and then
 * see how the main window reacts. The second uses the program's own window factory with the same
 * fake dialogs and boxes, and checks that project files survive opening and saving. Settings,
 * recent files and projects live in a temporary folder made for each test. Answers and file names
 * have to be queued before the action that asks for them.
 */
#include "ApoyoVentanasProyecto.h"

#include "Comunes/UArchivoIni.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UVersiones.h"
#include "Comunes/UWin1252.h"
#include "Editor/UListasDiagrama.h"
#include "Principal/UCombos.h"
#include "Principal/UCompresor.h"
#include "Principal/UIniRegMenu.h"
#include "Principal/UManejadorProyectos.h"
#include "Principal/UPrincipal.h"
#include "Editor/UFormForrester.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

// The members are destroyed in reverse order, so the window goes before the dialogs and factory it
// was given, and the folder goes last. Keep Ventana declared after them.
class UPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failure here skips the test body, but TearDown still runs; resetting the empty Ventana
        // pointer then does nothing.
        ASSERT_TRUE(FCarpeta.isValid());
        Ventana = std::make_unique<TFormPrincipal>(Fabrica, &Dialogos,
                                                   QDir(FCarpeta.path()).filePath("menus.ini"));
        Ventana->resize(1000, 700);
        Ventana->show();
    }
    void TearDown() override
    {
        // The window is destroyed while the fakes still exist. The settings path is state outside
        // the fixture, so it is cleared for the next test, whatever file this one had set.
        Ventana.reset();
        FijarRutaConfiguracion({});
    }
    std::filesystem::path Ruta(const char* Nombre) const
    {
        return std::filesystem::path(FCarpeta.path().toStdString()) / Nombre;
    }
    bool Habilitada(const char* Nombre) const
    {
        // An unknown name records a failure and also returns false, so a misspelt name cannot slip
        // through a check that expects a disabled action.
        QAction* a = Ventana->Accion(QString::fromLatin1(Nombre));
        EXPECT_NE(a, nullptr) << Nombre;
        return a && a->isEnabled();
    }
    void Enviar(int Id, int P1, int P2 = 0, std::string Texto = {})
    {
        // The text is moved into the message. Sent from the window's own thread, the message has
        // taken effect on return, so the tests check the result on the next line.
        TMensaje m = CrearMensaje(Id, P1, P2, nullptr, std::move(Texto));
        Ventana->RecibirMensaje(m);
    }
    /// The recent files as the menu holds them.
    QStringList Recientes() const
    {
        // A new manager is built over the same menus.ini on each call, so the result is what the
        // window has already written to disk and not what it holds in memory. The oldest file
        // comes first.
        TManejadorMenu menus(TListaMenus{}, QDir(FCarpeta.path()).filePath("menus.ini"));
        return menus.Leer();
    }
    void EscribirProyecto(const std::filesystem::path& Archivo)
    {
        // Writes a project file with a version entry and a model entry. The model is just the
        // string "modelo", which is enough for the fake windows; the program's own windows refuse
        // a model entry that holds only a string.
        TCompresor c(Archivo);
        TDatosEnMemoria v, m;
        Version().GuardarDatosAStream(v);
        c.AgregarEspacio(v, kEntradaVersion);
        m.EscribirCadena("modelo");
        c.AgregarEspacio(m, kEntradaModelo);
        c.Cerrar();
    }

    QTemporaryDir FCarpeta;
    TFabricaFalsa Fabrica;
    TDialogosFalsos Dialogos;
    TCajasFalsas Cajas;
    std::unique_ptr<TFormPrincipal> Ventana;
};

TEST_F(UPrincipal, ArchivoNuevoGuardarYAbrir)
{
    EXPECT_EQ(Ventana->TipoVentana(), 4);  // no project window before any project
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    EXPECT_EQ(Ventana->AreaHijas()->subWindowList().size(), 2);
    // A new project is saved: the save button follows message 5.
    Fabrica.Forrester->EstaGuardado = false;
    Enviar(5, 2);
    EXPECT_TRUE(Habilitada("Guardarproyecto1"));
    Ventana->Activar(Fabrica.Forrester->Ventana());
    // This save uses up the only queued name. The first save-as below then finds none, which
    // counts as Cancel, until another name is queued.
    Dialogos.NombresGuardar = {Ruta("uno.trm")};
    Ventana->Accion("Guardarproyecto1")->trigger();
    EXPECT_TRUE(std::filesystem::exists(Ruta("uno.trm")));
    EXPECT_EQ(Recientes(), QStringList{QString::fromStdString(Ruta("uno.trm").string())});
    Enviar(5, 1);
    EXPECT_FALSE(Habilitada("Guardarproyecto1"));

    // Save as with Cancel changes nothing; with a name, the new name is recorded.
    Ventana->Accion("Guardarcomo1")->trigger();
    EXPECT_FALSE(std::filesystem::exists(Ruta("dos.trm")));
    Dialogos.NombresGuardar = {Ruta("dos.trm")};
    Ventana->Accion("Guardarcomo1")->trigger();
    EXPECT_TRUE(std::filesystem::exists(Ruta("dos.trm")));
    EXPECT_EQ(Recientes().size(), 2);

    // Close, then open through the dialog and through a recent-file item.
    Ventana->Accion("Cerrar1")->trigger();
    EXPECT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
    EXPECT_EQ(Ventana->TipoVentana(), 4);
    // The recent list is uno, dos at this point. Reopening uno.trm makes it dos, uno, which is why
    // F1 opens dos.trm further down.
    Dialogos.NombresAbrir = {Ruta("uno.trm")};
    Ventana->Accion("Abrirproyecto1")->trigger();
    EXPECT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    EXPECT_EQ(Ventana->TipoVentana(), 0);
    // Opening moved it to the newest place: the first item is now the other file.
    Ventana->Accion("F1")->trigger();
    EXPECT_EQ(Ventana->Tarvesino().CuantosProyectos(), 2);
    EXPECT_EQ(Ventana->Tarvesino().NombreArchivoActual(), Ruta("dos.trm"));
}

// Takes a snapshot of the whole interface before any project exists and requires the same snapshot
// once the only project has been closed.
TEST_F(UPrincipal, SinProyectoNadaQueLoNecesiteSeOfreceYElInicioIgualaAlCierre)
{
    // Every action's enabled state and every menu's and tool bar's visibility.
    auto estado = [this] {
        // Actions, menus and bars share one map keyed by object name; the "menu " and "barra "
        // prefixes keep equal names apart. Unnamed actions are left out, as they would all fall on
        // the same empty key.
        std::map<QString, bool> r;
        for (QAction* a : Ventana->findChildren<QAction*>())
            if (!a->objectName().isEmpty())
                r[a->objectName()] = a->isEnabled();
        for (QMenu* m : Ventana->findChildren<QMenu*>())
            r[QStringLiteral("menu ") + m->objectName()] = m->menuAction()->isVisible();
        for (QToolBar* b : Ventana->findChildren<QToolBar*>())
            r[QStringLiteral("barra ") + b->objectName()] = b->isVisible();
        return r;
    };
    const std::map<QString, bool> inicio = estado();
    // at() throws for a name that is not in the snapshot and so fails the test, where operator[]
    // would add the name as false and let a misspelling pass.
    for (const char* n : {"Guardarproyecto1", "Guardarcomo1", "Cerrar1", "Administracin1",
                          "Imprimir1", "Eliminar1", "SeleccionarTodo1", "mnuBuscarElemento",
                          "NuevaVentana1", "NuevoAnimador1", "VariaciondeParmetros1",
                          "VariaciondeEscenarios1", "Animadores1", "Exportar1", "Zoom1",
                          "Ejecutar1", "EliminarVentana1", "TBnColor"})
        EXPECT_FALSE(inicio.at(n)) << n;
    for (const char* n : {"Nuevoproyecto1", "Abrirproyecto1", "Salir1", "Acercade1"})
        EXPECT_TRUE(inicio.at(n)) << n;
    EXPECT_FALSE(inicio.at("menu Edicion1"));
    EXPECT_FALSE(inicio.at("barra TBrModelo"));

    // A disabled save-as asks for no name.
    Ventana->Accion("Guardarcomo1")->trigger();
    EXPECT_EQ(Dialogos.DialogosGuardar, 0);

    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    // Shows that opening a project does change the snapshot; without this, the comparison after
    // closing could pass with nothing ever having changed.
    EXPECT_NE(estado(), inicio);
    Ventana->Accion("Cerrar1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
    const std::map<QString, bool> cierre = estado();
    // Compares name by name, so a failure tells which action, menu or bar did not return to its
    // first state.
    for (const auto& [nombre, valor] : inicio)
        EXPECT_EQ(cierre.at(nombre), valor) << nombre.toStdString();
}

TEST_F(UPrincipal, LosArgumentosSeAbrenEnOrden)
{
    EscribirProyecto(Ruta("a.trm"));
    EscribirProyecto(Ruta("b.trm"));
    // The missing file sits between two good ones, so the test also shows that a failed argument
    // does not stop those after it.
    Ventana->AbrirParametros({QString::fromStdString(Ruta("a.trm").string()),
                              QString::fromStdString(Ruta("falta.trm").string()),
                              QString::fromStdString(Ruta("b.trm").string())});
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 2);
    EXPECT_EQ(Ventana->Tarvesino().Proyecto(0)->NombreArchivo(), Ruta("a.trm"));
    EXPECT_EQ(Ventana->Tarvesino().Proyecto(1)->NombreArchivo(), Ruta("b.trm"));
    // The files are recorded in the order they were opened, and the missing one is not recorded at
    // all.
    EXPECT_EQ(Recientes(), (QStringList{QString::fromStdString(Ruta("a.trm").string()),
                                        QString::fromStdString(Ruta("b.trm").string())}));
    // The missing one is named, not skipped in silence.
    ASSERT_EQ(Cajas.Textos.size(), 1u);
    EXPECT_EQ(Cajas.Cuantos(1042), 1);
    EXPECT_NE(Cajas.Textos[0].find("falta.trm"), std::string::npos) << Cajas.Textos[0];
    // Only once.
    Ventana->AbrirParametros({QString::fromStdString(Ruta("a.trm").string())});
    // a.trm is already open, so passing it again adds no third project.
    EXPECT_EQ(Ventana->Tarvesino().CuantosProyectos(), 2);
}

TEST_F(UPrincipal, UnArchivoRecienteQueYaNoEstaSeOfreceQuitarDeLaLista)
{
    EscribirProyecto(Ruta("a.trm"));
    EscribirProyecto(Ruta("b.trm"));
    // Each project is closed before the next step, so that a count of 0 at the end proves that F1
    // opened nothing.
    for (const char* n : {"a.trm", "b.trm"}) {
        Ventana->AbrirArchivo(Ruta(n));
        Ventana->Accion("Cerrar1")->trigger();
    }
    ASSERT_EQ(Recientes().size(), 2);
    std::filesystem::remove(Ruta("a.trm"));
    const QString a = QString::fromStdString(Ruta("a.trm").string());
    // F1 stands for the first item, so the rest of the test depends on a.trm, the older of the
    // two, being there.
    ASSERT_EQ(Recientes().first(), a);

    // "No" keeps it; "Yes" takes it out. Nothing opens either way.
    Dialogos.Respuestas = {TRespuesta::No, TRespuesta::Si};
    Ventana->Accion("F1")->trigger();
    ASSERT_EQ(Dialogos.Preguntas.size(), 1u);
    EXPECT_NE(Dialogos.Preguntas[0].find("a.trm"), std::string::npos) << Dialogos.Preguntas[0];
    EXPECT_EQ(Recientes().size(), 2);
    // The first answer, No, left the list alone, so F1 still means a.trm and this second click
    // takes the queued Yes.
    Ventana->Accion("F1")->trigger();
    EXPECT_EQ(Recientes(), QStringList{QString::fromStdString(Ruta("b.trm").string())});
    EXPECT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
    // The question is the only notice the user gets; no error box comes with it.
    EXPECT_TRUE(Cajas.Textos.empty());
}

TEST_F(UPrincipal, TablaDeTiposDeVentana)
{
    // One row for each window kind, with what must be visible or enabled while a window of that
    // kind is active. Tipo is the first parameter of message 2.
    struct Caso {
        int Tipo;
        bool Modelo, Simulacion, Influencias, Edicion, Proyecto, Funciones, EditarElemento;
    };
    // Kinds 4 and 7 expect the same: with no project window of a known kind active, everything in
    // the table is off even though a project is open.
    const Caso casos[] = {
        {0, true, false, false, true, true, true, true},
        {1, false, true, false, true, true, true, false},
        {3, false, false, true, true, true, false, false},
        {4, false, false, false, false, false, false, false},
        {7, false, false, false, false, false, false, false},
    };
    Ventana->Accion("Nuevoproyecto1")->trigger();
    // The new project's diagram is the active child: its edit items follow its selection.
    Fabrica.Forrester->HaySeleccion = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Tipo);
        // The undo state is sent before the kind, so each kind is applied with that state already
        // in place.
        Enviar(11, 3, 2);
        Enviar(2, c.Tipo);
        EXPECT_EQ(Ventana->BarraHerramientas("TBrModelo")->isVisible(), c.Modelo);
        EXPECT_EQ(Ventana->Menu("Ver1")->menuAction()->isVisible(), c.Modelo);
        EXPECT_EQ(Ventana->Menu("Modelo1")->menuAction()->isVisible(), c.Modelo);
        EXPECT_EQ(Ventana->BarraHerramientas("TBrSimulacion")->isVisible(), c.Simulacion);
        // The diagram offers the run command too: it runs the last result window.
        EXPECT_EQ(Ventana->Menu("Simulacion1")->menuAction()->isVisible(),
                  c.Simulacion || c.Tipo == 0);
        if (c.Tipo == 0) {
            EXPECT_TRUE(Habilitada("Ejecutar1"));
            EXPECT_FALSE(Habilitada("Pausar1"));
        }
        EXPECT_EQ(Ventana->BarraHerramientas("TBrInfluencias")->isVisible(), c.Influencias);
        EXPECT_EQ(Ventana->Menu("Ver2")->menuAction()->isVisible(), c.Influencias);
        EXPECT_EQ(Ventana->Menu("Modelo2")->menuAction()->isVisible(), c.Influencias);
        EXPECT_EQ(Ventana->Menu("Edicion1")->menuAction()->isVisible(), c.Edicion);
        EXPECT_EQ(Habilitada("Administracin1"), c.Proyecto);
        EXPECT_EQ(Habilitada("Cerrar1"), c.Proyecto);
        EXPECT_FALSE(Habilitada("Imprimir1"));  // the fake windows cannot print
        EXPECT_EQ(Habilitada("AgregarFuncin1"), c.Funciones);
        // On for kinds 0 and 1 and off for 3, 4 and 7, so it needs no column of its own in the
        // table.
        EXPECT_EQ(Habilitada("Animadores1"), c.Modelo || c.Simulacion);
        EXPECT_EQ(Habilitada("Editarelemento1"), c.EditarElemento);
        // A result window keeps the edit commands off, whatever message comes next.
        if (c.Tipo == 1) {
            Enviar(11, 3, 2);
            Enviar(7, 0);
            for (const char* n : {"Deshacer1", "Rehacer1", "mnuCortar", "mnuCopiar", "mnuPegar"})
                EXPECT_FALSE(Habilitada(n)) << n;
        }
    }
    // The loop ends on kind 7, where editing is off, so the diagram's kind has to be restored
    // before undo and redo can be checked.
    Enviar(2, 0);
    Enviar(11, 3, 0);
    EXPECT_TRUE(Habilitada("Deshacer1"));
    EXPECT_FALSE(Habilitada("Rehacer1"));
    // The low byte of the kind counts.
    Enviar(2, 0x103);
    // 0x103 & 0xFF is 3, so the 0x01 in the next byte has no effect on the kind.
    EXPECT_EQ(Ventana->TipoVentana(), 3);
}

// In message 8 the second parameter picks the panel, from 1 to 3. A value of 0 clears those three
// and leaves the banner in panel 0; a value past 3 is dropped.
TEST_F(UPrincipal, MensajesDeEstadoErrorYBarraSector)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    const QString banner = Ventana->PanelEstado(0)->text();
    EXPECT_FALSE(banner.isEmpty());
    Enviar(8, 0, 1, "t = 5");
    Enviar(8, 0, 3, "x");
    EXPECT_EQ(Ventana->PanelEstado(1)->text(), "t = 5");
    Enviar(8, 0, 4, "fuera");  // ignored
    EXPECT_EQ(Ventana->PanelEstado(3)->text(), "x");
    Enviar(8, 0, 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(Ventana->PanelEstado(i)->text().isEmpty());
    EXPECT_EQ(Ventana->PanelEstado(0)->text(), banner);

    // The first parameter is 66565, and its low 16 bits are 1029, the number the box is counted
    // under. The text of the message has to appear inside the text of the box.
    Enviar(10, 0x10000 + 1029, 0, "detalle");
    ASSERT_EQ(Cajas.Cuantos(1029), 1);
    EXPECT_NE(Cajas.Textos.back().find("detalle"), std::string::npos);

    // The first parameter of message 9 shows the sector bar with 1 and hides it with 0.
    Enviar(9, 1);
    EXPECT_TRUE(Ventana->BarraHerramientas("TBSector")->isVisible());
    Enviar(9, 0);
    EXPECT_FALSE(Ventana->BarraHerramientas("TBSector")->isVisible());
}

TEST_F(UPrincipal, UnMensajeDeUnHiloDeSimulacionLlegaEnElHiloDeLaVentana)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    // The message is sent from a second thread, so the window must queue it and touch its panels
    // only from its own thread.
    std::thread hilo([this] {
        std::string texto = "t = 7.25";
        TMensaje m = CrearMensaje(8, 0, 1, nullptr, texto);
        Ventana->RecibirMensaje(m);
        texto.clear();  // the sender's text is gone before the window reads it
    });
    // This thread handles no events while it waits, so a delivery that blocked until the window
    // had answered would hang here. After the join the message is certain to be in the queue.
    hilo.join();
    // Still empty, because nothing is delivered until processEvents runs on the window's thread.
    EXPECT_TRUE(Ventana->PanelEstado(1)->text().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(Ventana->PanelEstado(1)->text(), "t = 7.25");
}

TEST_F(UPrincipal, BarraSectorConElAnchoYElEstiloDelSector)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    Ventana->Activar(Fabrica.Forrester->Ventana());
    auto* estilo = Ventana->findChild<Tpenstylecombo*>("PCsSector");
    auto* ancho = Ventana->findChild<Tpenwidthcombo*>("PWcSector");
    ASSERT_TRUE(estilo && ancho);
    // Pairs of the sector's width and the width the combo must show: 10 is shown as it is, while
    // 12 and 0 fall back to 1.
    for (auto [dado, mostrado] : {std::pair{10, 10}, {12, 1}, {0, 1}}) {
        Fabrica.Forrester->Ancho = dado;
        Enviar(9, 1);
        EXPECT_EQ(ancho->Selection(), mostrado) << dado;
    }
    // A wider pen has no style: the style goes back to solid and its combo is disabled.
    Fabrica.Forrester->Ancho = 1;
    Enviar(9, 1);
    EXPECT_TRUE(estilo->isEnabled());
    EXPECT_EQ(estilo->Selection(), static_cast<int>(TEstiloPluma::psDash));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is emitted by hand. The widths start at 1, so index 1 means width 2.
    ancho->setCurrentIndex(1);
    emit ancho->activated(1);
    EXPECT_EQ(Fabrica.Forrester->Ancho, 2);
    EXPECT_FALSE(estilo->isEnabled());
    EXPECT_EQ(Fabrica.Forrester->Estilo, TEstiloPluma::psSolid);
}

// Closing the main window closes its projects one after another. A Cancel stops it there and keeps
// the window open, but the projects already closed stay closed.
TEST_F(UPrincipal, CerrarLaVentanaPrincipalConUnCancelarNoPierdeNada)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    Ventana->Accion("Nuevoproyecto1")->trigger();
    // Forrester refers to the diagram created last, so only the second project has unsaved
    // changes; the first closes without a question.
    Fabrica.Forrester->EstaGuardado = false;
    Dialogos.Respuestas = {TRespuesta::Cancelar};
    EXPECT_FALSE(Ventana->close());
    EXPECT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);  // the first, saved, closed
    EXPECT_TRUE(Ventana->isVisible());
    // Answering No discards the changes, so the second attempt closes the remaining project and
    // then the window.
    Dialogos.Respuestas = {TRespuesta::No};
    EXPECT_TRUE(Ventana->close());
    EXPECT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
}

TEST_F(UPrincipal, BotonesDeSimulacionSegunElEstado)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    Ventana->Activar(Fabrica.Forrester->Ventana());
    // esNinguno, esReproduccion, esPausa, esParado: run, pause, stop, step.
    const bool tabla[4][4] = {{false, false, false, false},
                              {false, true, true, false},
                              {true, false, true, true},
                              {true, false, false, true}};
    // The state is the row of the table. It is set before the messages go out, since the window
    // reads it while handling them. For state 2 the row is true, false, true, true: all but pause.
    for (uint8_t estado = 0; estado < 4; ++estado) {
        Fabrica.Resultados->Estado = estado;
        Enviar(2, 1);
        Enviar(4, 0);
        EXPECT_EQ(Habilitada("Ejecutar1"), tabla[estado][0]) << int(estado);
        EXPECT_EQ(Habilitada("Pausar1"), tabla[estado][1]) << int(estado);
        EXPECT_EQ(Habilitada("Parar1"), tabla[estado][2]) << int(estado);
        EXPECT_EQ(Habilitada("Paso1"), tabla[estado][3]) << int(estado);
    }
}

// A shortcut may belong to several actions as long as no two of them are enabled together, because
// Qt fires neither when a shortcut is ambiguous. The check is therefore repeated for several
// window kinds.
TEST_F(UPrincipal, NingunAtajoRepetidoEntreAccionesHabilitadas)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    for (int tipo : {0, 1, 3, 4}) {
        Enviar(2, tipo);
        Enviar(11, 1, 1);
        Enviar(4, 0);
        std::map<QString, QString> duenos;
        for (QAction* a : Ventana->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
            if (!a->isEnabled() || a->shortcut().isEmpty())
                continue;
            const QString atajo = a->shortcut().toString();
            // emplace keeps the first owner when the shortcut is already there, so a failure can
            // name both actions.
            auto [it, nuevo] = duenos.emplace(atajo, a->objectName());
            EXPECT_TRUE(nuevo) << "kind " << tipo << ": " << atajo.toStdString() << " of "
                               << it->second.toStdString() << " and "
                               << a->objectName().toStdString();
        }
    }
    // Each window kind's own views answer Ctrl+Alt+E.
    Enviar(2, 0);
    EXPECT_TRUE(Habilitada("Ecuaciones1"));
    EXPECT_FALSE(Habilitada("DiagramadeInfluencias1"));
    Enviar(2, 3);
    EXPECT_FALSE(Habilitada("Ecuaciones1"));
    EXPECT_TRUE(Habilitada("DiagramadeInfluencias1"));
}

// Holding Ctrl while choosing a tool keeps that tool for more than one use. The keys go to the
// diagram's widget, and the main window has to notice them there.
TEST_F(UPrincipal, ControlMantieneLaHerramienta)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    Ventana->Activar(Fabrica.Forrester->Ventana());
    QWidget* diagrama = Fabrica.Forrester->Ventana();
    struct Caso {
        bool Control;       // Ctrl held while the tool is chosen
        bool Soltar;        // a key released after pressing Ctrl
        const char* Boton;
        bool Mantiene;
    };
    // The second row releases another key, A, while Ctrl is still down, and that alone ends the
    // hold. The fourth chooses the arrow, which drops the hold where TBnNivel keeps it.
    const Caso casos[] = {
        {true, false, "TBnNivel", true},
        {true, true, "TBnNivel", false},
        {false, false, "TBnNivel", false},
        {true, false, "TBnFlecha", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Boton);
        if (c.Control)
            QTest::keyPress(diagrama, Qt::Key_Control, Qt::ControlModifier);
        if (c.Soltar)
            QTest::keyRelease(diagrama, Qt::Key_A);
        EXPECT_EQ(Ventana->ControlActivado(), c.Control && !c.Soltar);
        Ventana->Accion(c.Boton)->trigger();
        EXPECT_EQ(Ventana->ControlActivado(), c.Control && !c.Soltar &&
                                                  std::string(c.Boton) != "TBnFlecha");
        // Ends the hold in every case, so that no row starts with the state left by the one
        // before.
        QTest::keyRelease(diagrama, Qt::Key_Control);
        EXPECT_FALSE(Ventana->ControlActivado());
    }
}

TEST_F(UPrincipal, EscenariosEnLosCombos)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    Ventana->Activar(Fabrica.Forrester->Ventana());
    TListaEscenarios* lista = Ventana->Tarvesino().ListaEscenarios();
    ASSERT_NE(lista, nullptr);
    auto otro = std::make_unique<TEscenario>();
    otro->SetNombre("Optimista");
    lista->Add(std::move(otro));
    // The combos are filled again by message 6, so it has to follow the change to the list. The
    // project's own scenario plus the new one make 2 items, with the new one at index 1.
    Enviar(6, 0);
    EXPECT_EQ(Ventana->ComboEscenarioBM()->count(), 2);
    EXPECT_EQ(Ventana->ComboEscenario()->itemText(1), "Optimista");
    // No scenario of the diagram among the items: nothing selected, nothing read past them.
    EXPECT_EQ(Ventana->ComboEscenarioBM()->currentIndex(), -1);
}

TEST_F(UPrincipal, UnaExcepcionEnUnManejadorEsEl1055)
{
    // Box 1055 depends on the application object that delivers the events; a plain QApplication
    // would not turn an exception into a box.
    ASSERT_NE(dynamic_cast<TAplicacion*>(QCoreApplication::instance()), nullptr);
    // The record of errors outlives a single test. It is cleared here so that earlier errors do
    // not affect this one, and again at the end so that this one does not affect later tests.
    ReiniciarAnilloErrores();
    // A slot of the window called from the event loop, as every handler is.
    QMetaObject::invokeMethod(
        Ventana.get(), [] { throw std::runtime_error("sin memoria"); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    ASSERT_EQ(Cajas.Cuantos(1055), 1);
    EXPECT_NE(Cajas.Textos.back().find("Error Interno de tarvesino con mensaje \"sin memoria\""),
              std::string::npos);
    ReiniciarAnilloErrores();
}

TEST_F(UPrincipal, ElIdiomaSeLeeEnCualquierCodificacionYSeGuardaAlElegirlo)
{
    struct Caso {
        std::string Valor;
        bool Espanol;
    };
    // The name is accepted with its ñ as the single byte F1 or as UTF-8. Case matters, so
    // "español" does not count, and an empty value selects English. The escape ends after F1
    // because the next letter, o, is not a hexadecimal digit.
    const Caso casos[] = {{"Espa\xF1ol", true}, {"Español", true}, {"español", false},
                          {"Ingles", false}, {"", false}};
    const std::filesystem::path ini = Ruta("Tarvesino.ini");
    for (const Caso& c : casos) {
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the window below reads it. Each case replaces the whole file.
        std::ofstream(ini, std::ios::binary) << "[Configuracion]\r\nIdioma=" << c.Valor << "\r\n";
        // The path must be set before the window is built, because the constructor reads the
        // language.
        FijarRutaConfiguracion(ini);
        TFormPrincipal v(Fabrica, &Dialogos, QDir(FCarpeta.path()).filePath("menus.ini"));
        EXPECT_EQ(v.Accion("mnuEspanol")->isChecked(), c.Espanol) << c.Valor;
        EXPECT_EQ(v.Accion("mnuIngles")->isChecked(), !c.Espanol) << c.Valor;
    }
    // With no settings file the language is Spanish, unlike a file whose value is empty, which
    // gives English.
    FijarRutaConfiguracion(Ruta("falta.ini"));
    {
        TFormPrincipal v(Fabrica, &Dialogos, QDir(FCarpeta.path()).filePath("menus.ini"));
        EXPECT_TRUE(v.Accion("mnuEspanol")->isChecked());
        v.Accion("mnuIngles")->trigger();
        // The notice already comes in the language just chosen, although the window itself changes
        // only after a restart.
        EXPECT_EQ(Cajas.Textos.back(), "The changes will apply to restart Tarvesino");
    }
    TArchivoIni leido;
    // Choosing a language has created the file that was missing.
    ASSERT_TRUE(leido.Cargar(Ruta("falta.ini")));
    EXPECT_EQ(leido.LeerCadena("Configuracion", "Idioma", ""), "Ingles");

    // The language the file already holds leaves the file alone, byte and inode.
    const std::string propio = "; mio\r\n[Configuracion]\r\nIdioma=Ingles\r\n";
    std::ofstream(ini, std::ios::binary) << propio;
    FijarRutaConfiguracion(ini);
    struct stat antes {};
    ASSERT_EQ(::stat(ini.c_str(), &antes), 0);
    {
        TFormPrincipal v(Fabrica, &Dialogos, QDir(FCarpeta.path()).filePath("menus.ini"));
        v.Accion("mnuIngles")->trigger();
    }
    struct stat despues {};
    ASSERT_EQ(::stat(ini.c_str(), &despues), 0);
    // Comparing the bytes alone would miss a save that swaps in a new file with equal content;
    // that would change the inode.
    EXPECT_EQ(despues.st_ino, antes.st_ino);
    std::ifstream f(ini, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), propio);

    // A settings file that cannot be read or written says so.
    std::filesystem::create_directory(Ruta("carpeta.ini"));
    FijarRutaConfiguracion(Ruta("carpeta.ini"));
    {
        TFormPrincipal v(Fabrica, &Dialogos, QDir(FCarpeta.path()).filePath("menus.ini"));
        // Cleared after the window is built, so that a box raised while reading the settings is
        // gone before the language is chosen.
        Cajas.Textos.clear();
        v.Accion("mnuEspanol")->trigger();
        EXPECT_EQ(Cajas.Cuantos(1038), 1);
    }
    // The current language is shared by the whole program and TearDown restores only the path, so
    // it is set back to Spanish here.
    ControlIdiomas().SetIdiomaActual(TIdiomas::IEspanol);
}

TEST_F(UPrincipal, MosaicosHorizontalYVertical)
{
    for (int i = 0; i < 3; ++i)
        Ventana->Mostrar(new QWidget);
    const QRect area = Ventana->AreaHijas()->viewport()->rect();
    Ventana->MosaicoHorizontal();
    const QList<QMdiSubWindow*> hijas = Ventana->AreaHijas()->subWindowList();
    for (QMdiSubWindow* h : hijas)
        EXPECT_EQ(h->width(), area.width());
    EXPECT_EQ(hijas[0]->y(), 0);
    // The last window must reach the edge even when the height does not divide by three: 500 rows
    // give 166 each, and the 2 left over must not stay empty. QRect's bottom is y + height - 1,
    // hence the - 1.
    EXPECT_EQ(hijas[2]->geometry().bottom(), area.height() - 1);
    Ventana->MosaicoVertical();
    for (QMdiSubWindow* h : hijas)
        EXPECT_EQ(h->height(), area.height());
    // The same rule for columns: the last window takes up whatever the division leaves on the
    // right.
    EXPECT_EQ(hijas[2]->geometry().right(), area.width() - 1);
}

// The program's own project windows ---------------------------------------------------------------

class UFabricaVentanas : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FCarpeta.isValid()); }
    std::filesystem::path Ruta(const char* Nombre) const
    {
        return std::filesystem::path(FCarpeta.path().toStdString()) / Nombre;
    }
    QTemporaryDir FCarpeta;
    // The program's own factory, so real diagram and influence windows are created. There is no
    // shared main window; each test builds a project or a main window of its own, which is gone
    // before these members are.
    TFabricaVentanas Fabrica;
    TDialogosFalsos Dialogos;
    TCajasFalsas Cajas;
};

std::string EntradaDe(const std::filesystem::path& Archivo, const char* Nombre)
{
    TCompresor c(Archivo);
    TDatosEnMemoria s;
    c.SacarEspacio(s, Nombre);
    // Goes back to the start, because extracting the entry has just filled the stream and the
    // whole content is wanted.
    s.SetPosition(0);
    return Resto(s);
}

TEST_F(UFabricaVentanas, AbrirYGuardarNoPierdeNingunaEntrada)
{
    // A model with two elements, and entries of other parts the program cannot read yet.
    auto datos = CrearDatosProyecto();
    // The project's lists are the diagram's: its elements are icons.
    std::unique_ptr<TElemento> nivel = CrearElementoDiagrama(TTipoElemento::Nivel, 10, 10, "Poblacion");
    nivel->SetDefinicion("1000");
    // release() gives the element up to the list, so the local pointer must not be used after this
    // line.
    datos->ListaElementos()->Add(nivel.release());
    std::unique_ptr<TElemento> tasa = CrearElementoDiagrama(TTipoElemento::Parametro, 80, 10, "Tasa");
    tasa->SetDefinicion("0.02");
    datos->ListaElementos()->Add(tasa.release());
    TDatosEnMemoria modelo;
    ASSERT_TRUE(datos->GuardarAEspacio(modelo));
    {
        TCompresor c(Ruta("a.trm"));
        TDatosEnMemoria v;
        Version().GuardarDatosAStream(v);
        c.AgregarEspacio(v, kEntradaVersion);
        c.AgregarEspacio(modelo, kEntradaModelo);
        for (const char* e : {kEntradaPropiedades, kEntradaResultados, kEntradaInfluencias,
                              kEntradaPropiedadesI, "OtraEntrada"}) {
            TDatosEnMemoria s;
            // The length is given because the bytes include a zero, where a plain C string would
            // end after one byte. Adding the entry's name makes each content different, so entries
            // swapped on saving would be noticed.
            const std::string contenido = std::string("\x01\x00\xFF", 3) + e;
            s.EscribirPuntero(contenido.data(), static_cast<int64_t>(contenido.size()));
            c.AgregarEspacio(s, e);
        }
        c.Cerrar();
    }
    // Takes the place of the main window's child area. It is declared before the project that
    // points to it, and so outlives it.
    TAreaFalsa area;
    TProyecto p({&Fabrica, &area, &Dialogos});
    ASSERT_TRUE(p.Abrir(Ruta("a.trm")));
    ASSERT_EQ(p.DatosProyecto().ListaElementos()->Count(), 2);
    EXPECT_EQ(p.DatosProyecto().ListaElementos()->Get(0)->Identificador(), "Poblacion");
    EXPECT_EQ(p.DatosProyecto().ListaElementos()->Get(1)->Definicion(), "0.02");

    // The save goes over a file that already holds all the entries, while a.trm stays untouched as
    // the reference for the comparison.
    std::filesystem::copy_file(Ruta("a.trm"), Ruta("b.trm"));
    ASSERT_TRUE(p.GuardarComo(Ruta("b.trm")));
    // Every part the windows could not read goes back as it came, but the stock-and-flow
    // window's settings, which it writes anew from the window as it opened.
    for (const char* e : {kEntradaResultados, kEntradaInfluencias, "OtraEntrada"})
        EXPECT_EQ(EntradaDe(Ruta("b.trm"), e), EntradaDe(Ruta("a.trm"), e)) << e;

    // New administration data: the header changes, the lists stay as they were.
    InstalarDialogoAdministracion([](TDatosProyecto&, TAdministracion& Datos) {
        Datos.Titulo = "Demografia";
        return true;
    });
    // The installed function runs instead of the dialog, and its true means accepted. It stays in
    // force beyond this project, so it is removed right after the call.
    p.VerAdministracion();
    InstalarDialogoAdministracion(nullptr);
    EXPECT_FALSE(p.Guardado());
    // Saves under the name taken by the last save-as, b.trm, which a second project then reads
    // back from disk.
    ASSERT_TRUE(p.Guardar());
    EXPECT_TRUE(p.Guardado());
    TProyecto q({&Fabrica, &area, &Dialogos});
    ASSERT_TRUE(q.Abrir(Ruta("b.trm")));
    EXPECT_EQ(q.DatosProyecto().Administracion().Titulo, "Demografia");
    ASSERT_EQ(q.DatosProyecto().ListaElementos()->Count(), 2);
    EXPECT_EQ(q.DatosProyecto().ListaElementos()->Get(0)->Definicion(), "1000");
}

TEST_F(UFabricaVentanas, CerrarSusVentanasEnLaVentanaPrincipal)
{
    TFormPrincipal ventana(Fabrica, &Dialogos, QDir(FCarpeta.path()).filePath("menus.ini"));
    ventana.show();
    ventana.Accion("Nuevoproyecto1")->trigger();
    TProyecto* p = ventana.Tarvesino().Proyecto(0);
    QMdiSubWindow* influencias = nullptr;
    QMdiSubWindow* forrester = nullptr;
    // The area lists frames, not the project's windows, so each frame is recognised by the widget
    // inside it.
    for (QMdiSubWindow* sub : ventana.AreaHijas()->subWindowList()) {
        if (sub->widget() == p->Influencias()->Ventana())
            influencias = sub;
        if (sub->widget() == p->Forrester()->Ventana())
            forrester = sub;
    }
    ASSERT_TRUE(influencias && forrester);
    // The influence window minimizes instead of closing.
    influencias->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(influencias->isMinimized());
    EXPECT_NE(p->Influencias(), nullptr);
    // The stock-and-flow window closes the project, once its own closing is over.
    forrester->close();
    // Still 1, because the project is only queued for closing. Destroying it at once would delete
    // the window in the middle of its own close event; processEvents then does the work.
    EXPECT_EQ(ventana.Tarvesino().CuantosProyectos(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ventana.Tarvesino().CuantosProyectos(), 0);
    EXPECT_TRUE(ventana.AreaHijas()->subWindowList().isEmpty());
    EXPECT_EQ(ventana.TipoVentana(), 4);
}

TEST_F(UFabricaVentanas, UnProyectoNuevoSeGuardaYSeVuelveAAbrir)
{
    TAreaFalsa area;
    TProyecto p({&Fabrica, &area, &Dialogos});
    // With no main window to handle the menu action, the test creates both of the project's
    // windows itself before saving.
    p.CrearForrester();
    p.CrearDInfluencias();
    ASSERT_TRUE(p.GuardarComo(Ruta("n.trm")));
    TProyecto q({&Fabrica, &area, &Dialogos});
    ASSERT_TRUE(q.Abrir(Ruta("n.trm")));
    EXPECT_TRUE(Dialogos.Preguntas.empty());
    ASSERT_NE(q.ListaEscenarios(), nullptr);
    // A new project has one scenario from the start, and it must still be there, and not doubled,
    // after reopening.
    EXPECT_EQ(q.ListaEscenarios()->Count(), 1);
}

TEST_F(UFabricaVentanas, UnModeloIlegibleNoAbreYLoDice)
{
    {
        TCompresor c(Ruta("m.trm"));
        TDatosEnMemoria v, m;
        Version().GuardarDatosAStream(v);
        c.AgregarEspacio(v, kEntradaVersion);
        // The file is well formed and its version entry is valid; only the content of the model is
        // wrong, so the refusal can come from nothing else.
        m.EscribirCadena("no es un modelo");
        c.AgregarEspacio(m, kEntradaModelo);
        c.Cerrar();
    }
    TAreaFalsa area;
    TProyecto p({&Fabrica, &area, &Dialogos});
    // Abrir reports the failure both ways, with false for the caller and with box 1042 for the
    // user, the same number used for a file that is missing.
    EXPECT_FALSE(p.Abrir(Ruta("m.trm")));
    EXPECT_EQ(Cajas.Cuantos(1042), 1);
}

}  // namespace
