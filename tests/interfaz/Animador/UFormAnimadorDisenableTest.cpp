#include "Animador/UFormAnimadorDisenable.h"

#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Animador/Componentes/Resultados/UTabla.h"
#include "Animador/UAnimadorDisenable.h"
#include "Animador/UDisenador.h"
#include "Animador/UManejadorComponentesQt.h"
#include "Comunes/Tracker.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMAS.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class UFormAnimadorDisenable : public ::testing::Test {
protected:
    void SetUp() override
    {
        FProyecto.Elemento("A", "T*2");
        FForm = std::make_unique<TFormAnimadorDisenable>();
        FForm->resize(500, 400);
        FForm->SetDatos(&FProyecto.Datos);
        FForm->SetOnMensaje([this](TMensaje& m) { FMensajes.push_back(m); });
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    }
    void TearDown() override
    {
        FForm.reset();
        InvocadorPrincipal().AtenderPendientes();
    }
    TFrameBarHerram& Barra() const { return *FForm->Disenador().BarraHerram(); }
    TMAS& Capa() const { return *FForm->Disenador().MAS(); }
    TTrackerManager& Movedor() const { return *Capa().Movedor(); }
    /// A rubber band from one corner to the other with the tool pressed.
    void Banda(uint8_t Herramienta, QPoint Desde, QPoint Hasta)
    {
        Barra().Boton(Herramienta)->trigger();
        QTest::mousePress(&Capa(), Qt::LeftButton, {}, Desde);
        QTest::mouseMove(&Capa(), (Desde + Hasta) / 2);
        QTest::mouseMove(&Capa(), Hasta);
        QTest::mouseRelease(&Capa(), Qt::LeftButton, {}, Hasta);
    }
    std::vector<QWidget*> Controles() const
    {
        std::vector<QWidget*> c;
        for (QObject* o : FForm->Panel()->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !TTrackerManager::EsCapa(w))
                c.push_back(w);
        return c;
    }
    int Cuantos(int Id) const
    {
        return static_cast<int>(std::count_if(FMensajes.begin(), FMensajes.end(),
                                              [Id](const TMensaje& m) { return m.IDMensaje == Id; }));
    }

    TMensajesGrabados FMensajesGrabados;
    TProyectoMotores FProyecto;
    std::vector<TMensaje> FMensajes;
    std::unique_ptr<TFormAnimadorDisenable> FForm;
};

} // namespace

TEST_F(UFormAnimadorDisenable, UnoNuevoSeDisenaConLaBarraYSoloLasHerramientasConstruidas)
{
    EXPECT_EQ(FForm->Estado(), ecDiseno);
    EXPECT_TRUE(Barra().isVisible());
    EXPECT_EQ(Barra().windowTitle(), "Controles");
    EXPECT_EQ(Barra().BotonSelecc(), BtSelecc);
    const QStringList textos = {"Selección", "Imagen", "Gráfica", "Tabla", "Botón",
                                "Graficador", "Track", "Etiqueta", "Dial"};
    for (uint8_t b = 0; b < 9; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(Barra().Boton(b)->text(), textos[b]);
        EXPECT_EQ(Barra().Boton(b)->isEnabled(),
                  b == BtSelecc || TManejadorComponentesQt::Hace(static_cast<TTipoControl>(b)));
    }
    EXPECT_TRUE(Capa().isVisible());
    EXPECT_TRUE(Capa().Seleccionando());
    EXPECT_TRUE(Movedor().isVisible());
}

TEST_F(UFormAnimadorDisenable, UnaBandaPequenaNoCreaYUnaDeSieteCreaSeleccionado)
{
    Banda(BtTabla, {20, 20}, {26, 60}); // 6 x 40
    EXPECT_TRUE(Controles().empty());
    EXPECT_EQ(Barra().BotonSelecc(), BtTabla);
    FMensajes.clear();
    Banda(BtTabla, {20, 20}, {27, 27});
    const std::vector<QWidget*> c = Controles();
    ASSERT_EQ(c.size(), 1u);
    // The layer counts among the panel's children, so the first control is numbered 2.
    EXPECT_EQ(c[0]->objectName(), "Tabla2");
    EXPECT_EQ(c[0]->geometry(), QRect(20, 20, 7, 7));
    EXPECT_EQ(Barra().BotonSelecc(), BtSelecc);
    EXPECT_EQ(Movedor().Seleccionados(), (std::vector<QWidget*>{c[0]}));
    EXPECT_GE(Cuantos(5), 1);
    EXPECT_EQ(FForm->AnimadorDisenable().NumControles(), 1);
    Banda(BtGrafica, {100, 20}, {200, 120});
    ASSERT_EQ(Controles().size(), 2u);
    EXPECT_EQ(Controles()[1]->objectName(), "Grafica3");
    EXPECT_NE(dynamic_cast<TGrafica*>(Controles()[1]), nullptr);
}

TEST_F(UFormAnimadorDisenable, ArrastrarMueveYSuprimirLiberaLosSeleccionados)
{
    Banda(BtTabla, {20, 20}, {80, 60});
    Banda(BtGrafica, {100, 20}, {200, 120});
    Banda(BtTabla, {20, 200}, {80, 260});
    ASSERT_EQ(Controles().size(), 3u);
    QWidget* t1 = Controles()[0];
    QWidget* g = Controles()[1];
    // A click selects the graph alone; Ctrl+click adds the first table.
    QTest::mouseClick(&Movedor(), Qt::LeftButton, {}, {150, 70});
    QTest::mouseClick(&Movedor(), Qt::LeftButton, Qt::ControlModifier, {30, 30});
    ASSERT_EQ(Movedor().Seleccionados().size(), 2u);
    QTest::mouseMove(&Movedor(), {150, 70});
    QTest::mousePress(&Movedor(), Qt::LeftButton, {}, {150, 70});
    QTest::mouseMove(&Movedor(), {155, 75});
    QTest::mouseMove(&Movedor(), {160, 80});
    QTest::mouseRelease(&Movedor(), Qt::LeftButton, {}, {160, 80});
    EXPECT_EQ(t1->geometry(), QRect(30, 30, 60, 40));
    EXPECT_EQ(g->geometry(), QRect(110, 30, 100, 100));

    FMensajes.clear();
    QTest::keyClick(&Movedor(), Qt::Key_Delete);
    ASSERT_EQ(Controles().size(), 1u);
    EXPECT_EQ(Controles()[0]->objectName(), "Tabla4");
    EXPECT_EQ(FForm->AnimadorDisenable().NumControles(), 1);
    EXPECT_EQ(Movedor().Base().NumTrackers(), 1);
    // Deleting counts as a change, so closing asks to save.
    EXPECT_GE(Cuantos(5), 1);
}

TEST_F(UFormAnimadorDisenable, ElBotonDerechoAbreElMenuDelControl)
{
    Banda(BtTabla, {20, 20}, {80, 60});
    QTest::mouseClick(&Movedor(), Qt::RightButton, {}, {30, 30});
    QMenu* menu = FForm->Disenador().Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Propiedades");
    menu->hide();
    // Over the bare panel no menu is shown.
    QTest::mouseClick(&Movedor(), Qt::RightButton, {}, {300, 300});
    EXPECT_EQ(FForm->Disenador().Menu(), menu);
}

TEST_F(UFormAnimadorDisenable, EjecucionOcultaElDisenoYVolverADisenarDetieneLaCorrida)
{
    Banda(BtTabla, {20, 20}, {80, 60});
    FForm->SetEnDiseno(false);
    EXPECT_EQ(FForm->Estado(), ecEjecucion);
    EXPECT_FALSE(Barra().isVisible());
    EXPECT_FALSE(Capa().isVisible());
    EXPECT_EQ(Movedor().Base().NumTrackers(), 0);
    ICustomAnim* tabla = dynamic_cast<ICustomAnim*>(Controles()[0]);
    EXPECT_EQ(tabla->Estado(), ecEjecucion);
    FForm->AnimadorDisenable().Condiciones().CondicionesSimulacion().SetTiempoFinal(100000);
    FForm->Iniciar();
    EXPECT_EQ(FForm->EstadoSimulacion(), 1);
    FForm->SetEnDiseno(true);
    EXPECT_EQ(FForm->EstadoSimulacion(), 3);
    EXPECT_EQ(tabla->Estado(), ecDiseno);
    EXPECT_TRUE(Barra().isVisible());
    EXPECT_EQ(Movedor().Base().NumTrackers(), 1);
}

TEST_F(UFormAnimadorDisenable, ElRegistroReconstruyeLosControlesConSusNombresYLugares)
{
    Banda(BtTabla, {20, 20}, {80, 60});
    Banda(BtGrafica, {100, 20}, {200, 120});
    Banda(BtGraficador, {20, 150}, {300, 350});
    TDatosEnMemoria s;
    ASSERT_TRUE(FForm->Guardar(s));
    s.SetPosition(0);
    TFormAnimadorDisenable otro;
    otro.SetDatos(&FProyecto.Datos);
    ASSERT_TRUE(otro.Cargar(s));
    EXPECT_EQ(s.Position(), s.Size());
    std::vector<std::pair<QString, QRect>> antes, despues;
    for (QWidget* w : Controles())
        antes.emplace_back(w->objectName(), w->geometry());
    for (QObject* o : otro.Panel()->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !TTrackerManager::EsCapa(w))
            despues.emplace_back(w->objectName(), w->geometry());
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(otro.AnimadorDisenable().NumControles(), 3);
    // Laid out as the first was, the views inside the book store the same sizes.
    otro.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otro));
    TDatosEnMemoria otraVez;
    ASSERT_TRUE(otro.Guardar(otraVez));
    EXPECT_EQ(otraVez.Datos(), s.Datos());
    EXPECT_TRUE(FMensajesGrabados.Textos.empty());
}

TEST(UFormAnimadorDisenableBarra, LaBarraQuedaEnteraEnLaPantallaConLetraGrandeOPequena)
{
    TMensajesGrabados mensajes;
    for (int puntos : {9, 30}) {
        SCOPED_TRACE(puntos);
        TLetraDeTamano letra(puntos);
        TFormAnimadorDisenable f;
        f.resize(500, 400);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        TFrameBarHerram& barra = *f.Disenador().BarraHerram();
        ASSERT_TRUE(barra.isVisible());
        QCoreApplication::processEvents();
        const QRect pantalla = barra.screen()->availableGeometry();
        EXPECT_TRUE(pantalla.contains(barra.frameGeometry()))
            << barra.frameGeometry().x() << "," << barra.frameGeometry().y() << " "
            << barra.frameGeometry().width() << "x" << barra.frameGeometry().height();
        // Every tool has its own button on show, none folded away behind the bar's arrow.
        for (uint8_t b = 0; b < 9; ++b) {
            QWidget* boton = barra.TBHerramientas()->widgetForAction(barra.Boton(b));
            ASSERT_NE(boton, nullptr);
            EXPECT_TRUE(boton->isVisible()) << int(b);
        }
        EXPECT_EQ(barra.TBHerramientas()->orientation(),
                  puntos == 9 ? Qt::Horizontal : Qt::Vertical);
    }
}
