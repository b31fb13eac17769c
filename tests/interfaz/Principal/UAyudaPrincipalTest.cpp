// The manual reached from the real main window: F1, Ctrl+F1 on the diagram's selection, and a
// dialog's help button each open the help window at their page.
#include "ApoyoPrimeraHora.h"

#include "Animador/Componentes/Resultados/UFormGraficador.h"
#include "Animador/UFormProyectosAnim.h"
#include "Comunes/UAyudaQt.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UFormAyuda.h"
#include "Comunes/UMapaAyuda.h"
#include "Fis/UFormContenedorEditorFis.h"
#include "Influencias/UEditorInfluencias.h"
#include "Influencias/UFormInfluencias.h"

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class UAyudaPrincipal : public TPrimeraHoraBase {
protected:
    void SetUp() override
    {
        TPrimeraHoraBase::SetUp();
        InstalarPuertoAyuda(&FAyuda);
    }
    void TearDown() override
    {
        InstalarPuertoAyuda(nullptr);
        TPrimeraHoraBase::TearDown();
    }
    /// The page and anchor the help window shows, "" when there is no window.
    std::string PaginaAyuda() const
    {
        if (!FAyuda.Ventana())
            return "";
        const QUrl url = FAyuda.Ventana()->PaginaActual();
        return (url.fileName() + (url.hasFragment() ? "#" + url.fragment() : QString()))
            .toStdString();
    }
    /// Types a key where the keyboard focus is, in the active window, as a person would.
    void Teclear(Qt::Key Tecla, Qt::KeyboardModifiers Modificadores = {})
    {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, Tecla, Modificadores);
    }
    void Activar()
    {
        Ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Ventana.get()));
    }

    TPuertoAyudaQt FAyuda{QStringLiteral(TARVESINO_COLECCION_AYUDA)};
};

}  // namespace

TEST_F(UAyudaPrincipal, F1YCtrlF1AbrenLaPaginaDeLaVentanaYDeLaSeleccion)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    Ventana->Activar(Forrester().Ventana());
    Forrester().Ventana()->showMaximized();
    Activar();

    TElemento* tasa = Dibujar(TTipoElemento::Parametro, {120, 120}, "Tasa");
    ASSERT_NE(tasa, nullptr);
    ASSERT_NE(Dibujar(TTipoElemento::Nivel, {320, 120}, "Poblacion"), nullptr);
    Clic({600, 400});  // nothing selected

    // F1 from the diagram's canvas: the diagram's page.
    Lienzo()->setFocus();
    Teclear(Qt::Key_F1);
    ASSERT_NE(FAyuda.Ventana(), nullptr);
    EXPECT_TRUE(FAyuda.Ventana()->isVisible());
    EXPECT_EQ(PaginaAyuda(), "diagrama.html");

    // Ctrl+F1 with nothing selected: the diagram; with the parameter clicked: parameters.
    Activar();
    Lienzo()->setFocus();
    Teclear(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(PaginaAyuda(), "diagrama.html");
    Activar();
    Clic(Centro(tasa));
    ASSERT_TRUE(ObtenerVariablesGraficas(tasa)->IsSelected);
    Lienzo()->setFocus();
    Teclear(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(PaginaAyuda(), "elementos.html#parametro");
    // Back in the help window returns to the page seen before.
    FAyuda.Ventana()->findChild<QAction*>(QStringLiteral("AccionAtras"))->trigger();
    EXPECT_EQ(PaginaAyuda(), "diagrama.html");
}

TEST_F(UAyudaPrincipal, ElBotonAyudaDeUnDialogoAbreSuPagina)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    Ventana->Activar(Forrester().Ventana());
    Forrester().Ventana()->showMaximized();
    TElemento* tasa = Dibujar(TTipoElemento::Parametro, {120, 120}, "Tasa");
    ASSERT_NE(tasa, nullptr);

    std::string pagina;
    ResponderModal<TFormPropiedadesElemento>([&](TFormPropiedadesElemento& d) {
        auto* ayuda = d.findChild<QPushButton*>(QStringLiteral("BBAyuda"));
        ASSERT_NE(ayuda, nullptr);
        QTest::mouseClick(ayuda, Qt::LeftButton);
        pagina = PaginaAyuda();
        d.reject();
    });
    Clic(Centro(tasa));
    QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, Centro(tasa));
    EXPECT_EQ(pagina, "dialogo-elemento.html");
}

TEST(UAyudaFis, ElEditorDifusoAbreSusTemasYDevuelveLosDelPrograma)
{
    class TGrabadora : public IPuertoAyuda {
    public:
        void MostrarAyuda(const std::filesystem::path& Archivo, int32_t Contexto) override
        {
            Pedidos.emplace_back(Archivo, Contexto);
        }
        std::vector<std::pair<std::filesystem::path, int32_t>> Pedidos;
    } ayuda;
    InstalarPuertoAyuda(&ayuda);
    TMensajesGrabados mensajes;
    TFisDinamico fz("Fz");
    TFormPropiedadesElemento dialogo;
    dialogo.SetElementoEnEdicion(&fz);
    TGuion guion({[](QDialog& D) {
        auto& w = dynamic_cast<TFormContenedorEditorFis&>(D);
        w.General->setCurrentIndex(TFormContenedorEditorFis::pgReglas);
        w.BBAyuda->click();
        w.BBCancelar->click();
    }});
    dialogo.BBFisClick();
    MostrarAyuda(1098);  // the element dialog's own help, after the editor closed
    InstalarPuertoAyuda(nullptr);
    EXPECT_EQ(guion.Hechos(), 1u);
    ASSERT_EQ(ayuda.Pedidos.size(), 2u);
    const auto& [archivo, contexto] = ayuda.Pedidos[0];
    EXPECT_EQ(archivo.filename(), "FisTarvesino.hlp");
    EXPECT_EQ(PaginaAyuda(archivo, contexto), "fis.html#reglas");
    EXPECT_EQ(ayuda.Pedidos[1].first.filename(), "Tarvesino.hlp");
    EXPECT_EQ(PaginaAyuda(ayuda.Pedidos[1].first, 1098), "dialogo-elemento.html");
    FijarArchivoAyuda("AyudaTarvesino.chm");
}

TEST_F(UAyudaPrincipal, CtrlF1EnElDiagramaDeInfluenciasAbreSuPagina)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    auto* influencias = dynamic_cast<TFormInfluencias*>(Proyecto().Influencias());
    ASSERT_NE(influencias, nullptr);
    Ventana->Activar(influencias->Ventana());
    influencias->Ventana()->showMaximized();
    Activar();
    influencias->Editor()->Lienzo()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), influencias->Editor()->Lienzo());
    Teclear(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(PaginaAyuda(), "influencias.html#dibujar");
    // Plain F1 there opens the same page; the menu item opens the contents.
    Ventana->Accion("Contenido1")->trigger();
    EXPECT_EQ(PaginaAyuda(), "ventana-principal.html");
    Activar();
    influencias->Editor()->Lienzo()->setFocus();
    Teclear(Qt::Key_F1);
    EXPECT_EQ(PaginaAyuda(), "influencias.html#dibujar");
}

TEST_F(UAyudaPrincipal, F1AbreLaPaginaDeLaVentanaDelFrenteYSinVentanasElContenido)
{
    TAyudaGrabada ayuda;
    Activar();
    // A key as the window system delivers it: to whatever has the focus, shortcuts first.
    const auto f1 = [&] { QTest::keyClick(Ventana->windowHandle(), Qt::Key_F1); };
    const auto ultimo = [&] { return ayuda.Contextos.empty() ? 0 : ayuda.Contextos.back(); };

    // No window open: the contents.
    f1();
    EXPECT_EQ(ultimo(), 1000);

    // The diagram clicked: its page, or that of the kind selected (as Ctrl+F1).
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    Ventana->Activar(Forrester().Ventana());
    TElemento* tasa = Dibujar(TTipoElemento::Parametro, {120, 120}, "Tasa");
    ASSERT_NE(tasa, nullptr);
    QTest::mouseClick(Lienzo(), Qt::LeftButton, {}, {600, 400});
    ASSERT_TRUE(Editor().isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == &Editor());
    f1();
    EXPECT_EQ(ultimo(), 1044);
    QTest::mouseClick(Lienzo(), Qt::LeftButton, {}, Centro(tasa));
    f1();
    EXPECT_EQ(ultimo(), 1046);
    // From the scenario list of the diagram's tool bar: still the diagram in front.
    ComboEscenario()->setFocus();
    ASSERT_TRUE(ComboEscenario()->hasFocus());
    f1();
    EXPECT_EQ(ultimo(), 1046);

    // A graph window clicked: the page of result windows; its frame clicked, the same.
    Ventana->Accion("NuevaVentana1")->trigger();
    ASSERT_EQ(Resultados()->Manejador().NumVentanas(), 1);
    auto* grafica = dynamic_cast<QWidget*>(Resultados()->Manejador().Ventana(0));
    ASSERT_NE(grafica, nullptr);
    QWidget* dentro = grafica->childAt(grafica->rect().center());
    QTest::mouseClick(dentro ? dentro : grafica, Qt::LeftButton, {},
                      (dentro ? dentro : grafica)->rect().center());
    ASSERT_EQ(Ventana->TipoVentana(), 1);
    f1();
    EXPECT_EQ(ultimo(), TFormGraficador::kContextoAyuda);
    grafica->parentWidget()->setFocus();
    f1();
    EXPECT_EQ(ultimo(), TFormGraficador::kContextoAyuda);

    // The causal diagram clicked: its page.
    auto* influencias = dynamic_cast<TFormInfluencias*>(Proyecto().Influencias());
    ASSERT_NE(influencias, nullptr);
    Ventana->Activar(influencias->Ventana());
    QTest::mouseClick(influencias->Editor()->Lienzo(), Qt::LeftButton, {}, {20, 20});
    ASSERT_EQ(Ventana->TipoVentana(), 3);
    f1();
    EXPECT_EQ(ultimo(), 1107);

    // The menu item is the contents whatever is in front, and shows no key that does else.
    Ventana->Accion("Contenido1")->trigger();
    EXPECT_EQ(ultimo(), 1000);
    EXPECT_TRUE(Ventana->Accion("Contenido1")->shortcut().isEmpty());
}

TEST_F(UAyudaPrincipal, F1EnLaListaDeAnimadoresAbreSuPagina)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    Ventana->Accion("NuevaVentana1")->trigger();
    Ventana->Accion("Animadores1")->trigger();
    auto* lista = Ventana->AreaHijas()->findChild<TFormProyectosAnim*>();
    ASSERT_NE(lista, nullptr);
    Activar();
    // Its row clicked, then its tool bar: the list's own page either way.
    QTreeWidget* filas = lista->LVFormularios;
    ASSERT_NE(filas->topLevelItem(0), nullptr);
    QTest::mouseClick(filas->viewport(), Qt::LeftButton, {},
                      filas->visualItemRect(filas->topLevelItem(0)).center());
    ASSERT_TRUE(lista->isAncestorOf(QApplication::focusWidget()));
    Teclear(Qt::Key_F1);
    EXPECT_EQ(PaginaAyuda(), "animadores.html");
    Activar();
    lista->TBAnimador->setFocus();
    QTest::keyClick(Ventana->windowHandle(), Qt::Key_F1);
    EXPECT_EQ(PaginaAyuda(), "animadores.html");
    // The graph behind it has its own page still.
    auto* grafica = dynamic_cast<QWidget*>(Resultados()->Manejador().Ventana(0));
    ASSERT_NE(grafica, nullptr);
    Activar();
    Ventana->Activar(grafica);
    QTest::keyClick(Ventana->windowHandle(), Qt::Key_F1);
    EXPECT_EQ(PaginaAyuda(), "resultados.html");
}
