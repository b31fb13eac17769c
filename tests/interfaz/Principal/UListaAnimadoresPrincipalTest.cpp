// The main window with the "Animadores" list or a window that is not maximized in front: its
// commands act on what is in front or say why they cannot, and its title names it.
#include "ApoyoPrimeraHora.h"

#include "Animador/UFormProyectosAnim.h"
#include "Comunes/UMensaje.h"

#include <QMdiArea>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTreeWidget>

namespace {

class UListaAnimadoresPrincipal : public TPrimeraHoraBase {
protected:
    /// A new project with one graph window, then the list opened over it from Ver > Animadores
    /// and its graph's row clicked, in the active main window.
    TFormProyectosAnim* ListaSobreUnGraficador()
    {
        Ventana->Accion("Nuevoproyecto1")->trigger();
        Ventana->Accion("NuevaVentana1")->trigger();
        EXPECT_EQ(Resultados()->Manejador().NumVentanas(), 1);
        Ventana->Accion("Animadores1")->trigger();
        auto* lista = Ventana->AreaHijas()->findChild<TFormProyectosAnim*>();
        if (!lista)
            return nullptr;
        Ventana->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Ventana.get()));
        QTreeWidget* filas = lista->LVFormularios;
        QTreeWidgetItem* fila = filas->topLevelItem(0);
        if (!fila)
            return nullptr;
        QTest::mouseClick(filas->viewport(), Qt::LeftButton, {},
                          filas->visualItemRect(fila).center());
        return lista;
    }
    QWidget* Grafica() { return dynamic_cast<QWidget*>(Resultados()->Manejador().Ventana(0)); }
    /// The graph window clicked inside, as the user brings it to the front.
    void ClicEnLaGrafica()
    {
        QWidget* g = Grafica();
        QWidget* dentro = g->childAt(g->rect().center());
        QTest::mouseClick(dentro ? dentro : g, Qt::LeftButton, {},
                          (dentro ? dentro : g)->rect().center());
    }
    std::string Titulo() const { return Ventana->windowTitle().toStdString(); }
    /// Whether the menu bar shows a maximized child's system menu or its buttons.
    bool ControlesDeMaximizadaVisibles() const
    {
        for (Qt::Corner esquina : {Qt::TopLeftCorner, Qt::TopRightCorner})
            if (QWidget* w = Ventana->menuBar()->cornerWidget(esquina); w && w->isVisible())
                return true;
        return false;
    }
    QMdiSubWindow* Frente() const { return Ventana->AreaHijas()->currentSubWindow(); }
    QComboBox* EscenarioCorrida() const
    {
        return Ventana->findChild<QComboBox*>(QStringLiteral("CBEscenario"));
    }
    QLabel* RotuloEscenarioCorrida() const
    {
        return Ventana->findChild<QLabel*>(QStringLiteral("CBEscenarioRotulo"));
    }
};

// What acts on the result window in front: with the list in front there is none.
const char* const kDeLaVentanaDeResultados[] = {
    "Propiedadesdelapresentacin1", "EliminarVentana1", "Ejecutar1", "Pausar1", "Parar1",
    "Paso1", "CondicionesdeSimulacin1", "ModificarVariables1"};

}  // namespace

TEST_F(UListaAnimadoresPrincipal, ConLaListaAlFrenteLasOrdenesDeResultadosSeApaganYDicenPorQue)
{
    TFormProyectosAnim* lista = ListaSobreUnGraficador();
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(Frente()->widget(), lista);
    ASSERT_TRUE(lista->isAncestorOf(QApplication::focusWidget()));

    auto comprobarApagadas = [&] {
        for (const char* n : kDeLaVentanaDeResultados) {
            SCOPED_TRACE(n);
            QAction* a = Ventana->Accion(QString::fromLatin1(n));
            EXPECT_FALSE(a->isEnabled());
            EXPECT_TRUE(a->toolTip().contains(QStringLiteral("lista de animadores")))
                << a->toolTip().toStdString();
        }
        // The run's scenario belongs to a result window too.
        EXPECT_FALSE(EscenarioCorrida()->isEnabled());
        EXPECT_FALSE(RotuloEscenarioCorrida()->isEnabled());
        EXPECT_TRUE(EscenarioCorrida()->toolTip().contains(QStringLiteral("lista de animadores")))
            << EscenarioCorrida()->toolTip().toStdString();
    };
    comprobarApagadas();
    // The status bar no longer describes the graph window behind.
    EXPECT_TRUE(Ventana->PanelEstado(2)->text().isEmpty())
        << Ventana->PanelEstado(2)->text().toStdString();
    // The menus that hold them show those tips.
    for (const char* menu : {"Presentacion1", "Simulacion1"})
        EXPECT_TRUE(Ventana->Menu(QString::fromLatin1(menu))->toolTipsVisible()) << menu;
    // A state message of a run, or a save, changes nothing of that.
    for (int id : {4, 5}) {
        TMensaje m = CrearMensaje(id, 1, 0, nullptr);
        Ventana->RecibirMensaje(m);
    }
    comprobarApagadas();
    // F9 and a click on the properties in the menu do nothing that could be missed: no dialog
    // opens, no window is removed and the list stays in front.
    QTest::keyClick(Ventana->windowHandle(), Qt::Key_F9);
    Ventana->Accion("Propiedadesdelapresentacin1")->trigger();
    Ventana->Accion("EliminarVentana1")->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Resultados()->Manejador().NumVentanas(), 1);
    EXPECT_EQ(Frente()->widget(), lista);

    // The graph window in front again: its commands act, with their own tips.
    ClicEnLaGrafica();
    ASSERT_EQ(Frente()->widget(), Grafica());
    for (const char* n : {"Propiedadesdelapresentacin1", "EliminarVentana1",
                          "CondicionesdeSimulacin1", "ModificarVariables1"}) {
        SCOPED_TRACE(n);
        QAction* a = Ventana->Accion(QString::fromLatin1(n));
        EXPECT_TRUE(a->isEnabled());
        EXPECT_FALSE(a->toolTip().contains(QStringLiteral("lista de animadores")));
    }
    EXPECT_EQ(Ventana->Accion("Ejecutar1")->toolTip(), QStringLiteral("Iniciar/Reanudar"));
    EXPECT_TRUE(EscenarioCorrida()->isEnabled());
    EXPECT_TRUE(RotuloEscenarioCorrida()->isEnabled());
    EXPECT_FALSE(EscenarioCorrida()->toolTip().contains(QStringLiteral("lista de animadores")));
}

TEST_F(UListaAnimadoresPrincipal, ElTituloNombraLaVentanaDelFrenteAunqueOtraEsteMaximizada)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    QWidget* diagrama = Forrester().Ventana();
    diagrama->parentWidget()->showMaximized();
    const std::string nombreDiagrama = diagrama->parentWidget()->windowTitle().toStdString();
    EXPECT_EQ(Titulo(), "Tarvesino - [" + nombreDiagrama + "]");

    // A new graph window opens at its own size over the maximized diagram.
    Ventana->Accion("NuevaVentana1")->trigger();
    ASSERT_EQ(Frente()->widget(), Grafica());
    ASSERT_FALSE(Frente()->isMaximized());
    ASSERT_TRUE(diagrama->parentWidget()->isMaximized());
    const std::string nombreGrafica = Frente()->windowTitle().toStdString();
    EXPECT_EQ(Titulo(), "Tarvesino - [" + nombreGrafica + "]");
    // The maximized diagram's menu and buttons on the menu bar would act on the window behind.
    EXPECT_FALSE(ControlesDeMaximizadaVisibles());

    // Its name changed while it is in front: the title follows.
    ResponderModal<QDialog>([](QDialog& d) {
        auto* campo = d.findChild<QLineEdit*>(QStringLiteral("EditNombre"));
        ASSERT_NE(campo, nullptr);
        campo->setText(QStringLiteral("Ventas"));
        d.accept();
    });
    Ventana->Accion("Propiedadesdelapresentacin1")->trigger();
    EXPECT_EQ(Titulo(), "Tarvesino - [" + Frente()->windowTitle().toStdString() + "]");
    EXPECT_TRUE(Frente()->windowTitle().contains(QStringLiteral("Ventas")))
        << Frente()->windowTitle().toStdString();

    // The diagram clicked: it is in front and maximized, and named; its buttons are back.
    Ventana->Activar(diagrama);
    EXPECT_EQ(Titulo(), "Tarvesino - [" + nombreDiagrama + "]");
    EXPECT_TRUE(ControlesDeMaximizadaVisibles());
    // Nothing maximized: the program's name alone.
    diagrama->parentWidget()->showNormal();
    EXPECT_EQ(Titulo(), "Tarvesino");

    // The list, a small window of its own, opens in front of a maximized diagram at its size.
    diagrama->parentWidget()->showMaximized();
    Ventana->Accion("Animadores1")->trigger();
    ASSERT_NE(qobject_cast<TFormProyectosAnim*>(Frente()->widget()), nullptr);
    EXPECT_FALSE(Frente()->isMaximized());
    EXPECT_TRUE(diagrama->parentWidget()->isMaximized());
    EXPECT_EQ(Titulo(), "Tarvesino - [Animadores]");
    EXPECT_FALSE(ControlesDeMaximizadaVisibles());
    // The diagram minimized: nothing maximized is left.
    diagrama->parentWidget()->showMinimized();
    EXPECT_EQ(Titulo(), "Tarvesino");
    // The project closed with a window maximized: no window is left to name.
    Ventana->Activar(diagrama);
    diagrama->parentWidget()->showMaximized();
    ASSERT_EQ(Titulo(), "Tarvesino - [" + nombreDiagrama + "]");
    Ventana->Accion("Cerrar1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
    EXPECT_EQ(Titulo(), "Tarvesino");
}
