/*
 * Drives a live designer window with synthetic mouse and key events and checks what lands on its
 * panel. A tool is triggered on the bar, a band is drawn on the drawing layer, and the resulting
 * controls are read back as children of the panel; moving, resizing and deleting then go through
 * the tracker manager. The form reports through a message callback collected in a vector, while
 * the texts shown to the user are collected apart, so a test can check either. Other tests save to
 * a memory stream and load into a second form. The last two build their own windows at two font
 * sizes and measure only the tool bar.
 */
#include "Animador/UFormAnimadorDisenable.h"

#include "Animador/Componentes/Boton/UButtonAnim.h"
#include "Animador/Componentes/Dial/UDialAnim.h"
#include "Animador/Componentes/Etiqueta/UEtiquetaAnim.h"
#include "Animador/Componentes/Imagen/UImagenAnim.h"
#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Animador/Componentes/Resultados/UTabla.h"
#include "Animador/Componentes/track/UDCTrackBar.h"
#include "Animador/Componentes/track/UTrackAnim.h"
#include "Animador/UAnimadorDisenable.h"
#include "Animador/UDisenador.h"
#include "Animador/UManejadorComponentesQt.h"
#include "Comunes/Tracker.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMAS.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QAction>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// googletest builds a new fixture object for each test, so control numbering and both message
// lists start afresh and no test depends on another.
class UFormAnimadorDisenable : public ::testing::Test {
protected:
    void SetUp() override
    {
        FProyecto.Elemento("A", "T*2");
        // The window is built after the project has its element and before the message callback is
        // set, so FMensajes holds nothing the form sent while it was being built or given its
        // data.
        FForm = std::make_unique<TFormAnimadorDisenable>();
        FForm->resize(500, 400);
        FForm->SetDatos(&FProyecto.Datos);
        FForm->SetOnMensaje([this](TMensaje& m) { FMensajes.push_back(m); });
        FForm->show();
        // Mouse events and geometry checks need a window that is really on screen. A fatal failure
        // here makes googletest skip the test body, though TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    }
    void TearDown() override
    {
        // The form goes first, while the project it points to and the vector its callback writes
        // to still exist. The invoker is called only once the window is gone.
        FForm.reset();
        InvocadorPrincipal().AtenderPendientes();
    }
    TFrameBarHerram& Barra() const { return *FForm->Disenador().BarraHerram(); }
    TMAS& Capa() const { return *FForm->Disenador().MAS(); }
    TTrackerManager& Movedor() const { return *Capa().Movedor(); }
    /// A rubber band from one corner to the other with the tool pressed.
    void Banda(uint8_t Herramienta, QPoint Desde, QPoint Hasta)
    {
        // The tool has to be chosen before the press, because the layer acts on the button that is
        // down at that moment.
        Barra().Boton(Herramienta)->trigger();
        QTest::mousePress(&Capa(), Qt::LeftButton, {}, Desde);
        // A stop halfway gives the layer a real drag instead of a jump: from (20, 20) to (80, 60)
        // it passes through (50, 40).
        QTest::mouseMove(&Capa(), (Desde + Hasta) / 2);
        QTest::mouseMove(&Capa(), Hasta);
        QTest::mouseRelease(&Capa(), Qt::LeftButton, {}, Hasta);
    }
    // Gives the designed controls in the order of the panel's child list, leaving out the layers
    // that also live there. Tests index the result as creation order; QWidget::raise() and lower()
    // would change that order.
    std::vector<QWidget*> Controles() const
    {
        std::vector<QWidget*> c;
        for (QObject* o : FForm->Panel()->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !TTrackerManager::EsCapa(w))
                c.push_back(w);
        return c;
    }
    // Counts only what has arrived since FMensajes was last cleared, so a test clears it just
    // before the step it wants to measure.
    int Cuantos(int Id) const
    {
        return static_cast<int>(std::count_if(FMensajes.begin(), FMensajes.end(),
                                              [Id](const TMensaje& m) { return m.IDMensaje == Id; }));
    }

    // Declared before the form, so it is already collecting when the form is built and still there
    // when the form is destroyed.
    TMensajesGrabados FMensajesGrabados;
    TProyectoMotores FProyecto;
    std::vector<TMensaje> FMensajes;
    // Declared last because it refers to the members above: it holds the address of the project's
    // data and a callback that captures this fixture.
    std::unique_ptr<TFormAnimadorDisenable> FForm;
};

} // namespace

TEST_F(UFormAnimadorDisenable, UnoNuevoSeDisenaConLaBarraYSoloLasHerramientasConstruidas)
{
    EXPECT_EQ(FForm->Estado(), ecDiseno);
    EXPECT_TRUE(Barra().isVisible());
    EXPECT_EQ(Barra().windowTitle(), "Controles");
    EXPECT_TRUE(Barra().windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(Barra().windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(Barra().BotonSelecc(), BtSelecc);
    // A text's position is its tool number. The loop uses the same number for the button, for this
    // list and, through the cast, for the control type, so the three numberings must stay in step.
    const QStringList textos = {"Selección", "Imagen", "Gráfica", "Tabla", "Botón",
                                "Graficador", "Track", "Etiqueta", "Dial"};
    for (uint8_t b = 0; b < 9; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(Barra().Boton(b)->text(), textos[b]);
        // The expected state is asked of the component manager instead of listed here, so a kind
        // that becomes buildable needs no change in this test. Selection builds nothing and is
        // enabled regardless.
        EXPECT_EQ(Barra().Boton(b)->isEnabled(),
                  b == BtSelecc || TManejadorComponentesQt::Hace(static_cast<TTipoControl>(b)));
    }
    EXPECT_TRUE(Capa().isVisible());
    EXPECT_TRUE(Capa().Seleccionando());
    EXPECT_TRUE(Movedor().isVisible());
}

TEST_F(UFormAnimadorDisenable, UnaBandaPequenaNoCreaYUnaDeSieteCreaSeleccionado)
{
    // One short side is enough to refuse the band: the height of 40 does not make up for a width
    // of 6. The tool stays pressed, so the user can draw again at once.
    Banda(BtTabla, {20, 20}, {26, 60}); // 6 x 40
    EXPECT_TRUE(Controles().empty());
    EXPECT_EQ(Barra().BotonSelecc(), BtTabla);
    FMensajes.clear();
    Banda(BtTabla, {20, 20}, {27, 27});
    const std::vector<QWidget*> c = Controles();
    ASSERT_EQ(c.size(), 1u);
    // The layer counts among the panel's children, so the first control is numbered 2.
    EXPECT_EQ(c[0]->objectName(), "Tabla2");
    // The size is the difference between the corners, 27 - 20 = 7, with no extra pixel for the far
    // edge.
    EXPECT_EQ(c[0]->geometry(), QRect(20, 20, 7, 7));
    // After a successful band the bar falls back to the selection tool, unlike after the refused
    // one above, and the new control is the whole selection.
    EXPECT_EQ(Barra().BotonSelecc(), BtSelecc);
    EXPECT_EQ(Movedor().Seleccionados(), (std::vector<QWidget*>{c[0]}));
    EXPECT_GE(Cuantos(5), 1);
    EXPECT_EQ(FForm->AnimadorDisenable().NumControles(), 1);
    Banda(BtGrafica, {100, 20}, {200, 120});
    ASSERT_EQ(Controles().size(), 2u);
    // The number runs over the whole panel and not per kind: the layer and Tabla2 come before it,
    // so the first graph is already 3.
    EXPECT_EQ(Controles()[1]->objectName(), "Grafica3");
    EXPECT_NE(dynamic_cast<TGrafica*>(Controles()[1]), nullptr);
}

TEST_F(UFormAnimadorDisenable, ArrastrarMueveYSuprimirLiberaLosSeleccionados)
{
    // The first table and the graph will be selected and moved; the second table, Tabla4, stays
    // out of the selection to show that neither the drag nor the deletion touches it.
    Banda(BtTabla, {20, 20}, {80, 60});
    Banda(BtGrafica, {100, 20}, {200, 120});
    Banda(BtTabla, {20, 200}, {80, 260});
    ASSERT_EQ(Controles().size(), 3u);
    QWidget* t1 = Controles()[0];
    QWidget* g = Controles()[1];
    // A click selects the graph alone; Ctrl+click adds the first table.
    QTest::mouseClick(&Movedor(), Qt::LeftButton, {}, {150, 70});
    QTest::mouseClick(&Movedor(), Qt::LeftButton, Qt::ControlModifier, {30, 30});
    // The drag below only proves a joint move if both controls are selected, so the test stops
    // here otherwise.
    ASSERT_EQ(Movedor().Seleccionados().size(), 2u);
    QTest::mouseMove(&Movedor(), {150, 70});
    QTest::mousePress(&Movedor(), Qt::LeftButton, {}, {150, 70});
    QTest::mouseMove(&Movedor(), {155, 75});
    QTest::mouseMove(&Movedor(), {160, 80});
    QTest::mouseRelease(&Movedor(), Qt::LeftButton, {}, {160, 80});
    // The pointer went from (150, 70) to (160, 80), so both controls shift by (10, 10) and keep
    // their sizes, although only the graph was under the mouse.
    EXPECT_EQ(t1->geometry(), QRect(30, 30, 60, 40));
    EXPECT_EQ(g->geometry(), QRect(110, 30, 100, 100));

    FMensajes.clear();
    // From here on t1 and g must not be used: the key removes the controls they point to.
    QTest::keyClick(&Movedor(), Qt::Key_Delete);
    ASSERT_EQ(Controles().size(), 1u);
    EXPECT_EQ(Controles()[0]->objectName(), "Tabla4");
    EXPECT_EQ(FForm->AnimadorDisenable().NumControles(), 1);
    // There is a tracker for each control left on the panel, selected or not, so the one remaining
    // table accounts for it.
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
    // Menu() still returning the earlier pointer shows that the click at (300, 300), well away
    // from the table, put no other menu in its place.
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
    // The pointer is kept across both changes of mode, so the checks on it also show that the
    // control itself survives and is not rebuilt.
    ICustomAnim* tabla = dynamic_cast<ICustomAnim*>(Controles()[0]);
    EXPECT_EQ(tabla->Estado(), ecEjecucion);
    // A far final time keeps the run from ending by itself before the form goes back to design;
    // the state 3 seen below must come from that change.
    FForm->AnimadorDisenable().Condiciones().CondicionesSimulacion().SetTiempoFinal(100000);
    FForm->Iniciar();
    EXPECT_EQ(FForm->EstadoSimulacion(), 1);
    FForm->SetEnDiseno(true);
    EXPECT_EQ(FForm->EstadoSimulacion(), 3);
    EXPECT_EQ(tabla->Estado(), ecDiseno);
    EXPECT_TRUE(Barra().isVisible());
    // The trackers dropped for the run are made again for the control that is still on the panel.
    EXPECT_EQ(Movedor().Base().NumTrackers(), 1);
}

TEST_F(UFormAnimadorDisenable, ElRegistroReconstruyeLosControlesConSusNombresYLugares)
{
    Banda(BtTabla, {20, 20}, {80, 60});
    Banda(BtGrafica, {100, 20}, {200, 120});
    Banda(BtGraficador, {20, 150}, {300, 350});
    TDatosEnMemoria s;
    ASSERT_TRUE(FForm->Guardar(s));
    // Writing leaves the position at the end of the stream, so it is taken back to the start
    // before reading.
    s.SetPosition(0);
    TFormAnimadorDisenable otro;
    otro.SetDatos(&FProyecto.Datos);
    ASSERT_TRUE(otro.Cargar(s));
    // Ending exactly at the end shows that the reader takes as many bytes as the writer put; a
    // field missing on either side would leave the two apart.
    EXPECT_EQ(s.Position(), s.Size());
    std::vector<std::pair<QString, QRect>> antes, despues;
    for (QWidget* w : Controles())
        antes.emplace_back(w->objectName(), w->geometry());
    // Controles() looks only at the fixture's form, so its filter is repeated here for the second
    // one.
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
    // Comparing bytes also covers what names and rectangles do not show, such as the settings
    // stored inside each control.
    EXPECT_EQ(otraVez.Datos(), s.Datos());
    EXPECT_TRUE(FMensajesGrabados.Textos.empty());
}

TEST_F(UFormAnimadorDisenable, UnControlArrastradoFueraDelMarcoQuedaAlAlcanceDeLaMano)
{
    // Dropped wholly beyond each edge of the panel, the table keeps a handle's width inside
    // it, its size unchanged.
    const int w = FForm->Panel()->width();
    const int h = FForm->Panel()->height();
    // The last case leaves the table at (90, 90) with size 60 x 40, reaching to (150, 130). A
    // panel over 200 each way keeps that case clear of the edge limit.
    ASSERT_GT(w, 200);
    ASSERT_GT(h, 200);
    struct TCaso {
        QPoint Hasta;
        QRect Queda;
    };
    // The table is held 10 pixels in from its corner, so a free drop puts the corner at the drop
    // point less 10: (100, 100) gives (90, 90). Dropped at x = -300 the corner would be at -310,
    // but it stops at 5 - 60 = -55, leaving 5 pixels in view. Each axis is limited on its own, so
    // the other coordinate stays at 30.
    const TCaso casos[] = {
        {{-300, 40}, QRect(5 - 60, 30, 60, 40)},
        {{w + 400, 40}, QRect(w - 5, 30, 60, 40)},
        {{40, -300}, QRect(30, 5 - 40, 60, 40)},
        {{40, h + 400}, QRect(30, h - 5, 60, 40)},
        {{-300, -300}, QRect(5 - 60, 5 - 40, 60, 40)},
        {{100, 100}, QRect(90, 90, 60, 40)}, // within the panel: where it was dropped
    };
    Banda(BtTabla, {30, 30}, {90, 70});
    ASSERT_EQ(Controles().size(), 1u);
    QWidget* tabla = Controles()[0];
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Hasta.x());
        SCOPED_TRACE(c.Hasta.y());
        tabla->setGeometry(30, 30, 60, 40);
        // The table was put back with setGeometry and not through the mover, so the mover is given
        // the panel again before the next drag.
        Movedor().SetAnfitrion(FForm->Panel());
        const QPoint desde(40, 40);
        QTest::mouseClick(&Movedor(), Qt::LeftButton, {}, desde);
        QTest::mouseMove(&Movedor(), desde);
        QTest::mousePress(&Movedor(), Qt::LeftButton, {}, desde);
        QTest::mouseMove(&Movedor(), (desde + c.Hasta) / 2);
        QTest::mouseMove(&Movedor(), c.Hasta);
        QTest::mouseRelease(&Movedor(), Qt::LeftButton, {}, c.Hasta);
        EXPECT_EQ(tabla->geometry(), c.Queda);
    }
}

TEST_F(UFormAnimadorDisenable, UnTrackNuevoTraeSusAjustesYUnDialDeBandaPequenaSeVe)
{
    Banda(BtTrack, {20, 20}, {220, 60});
    auto* track = FForm->Panel()->findChild<TTrackAnim*>();
    ASSERT_NE(track, nullptr);
    // The settings are read from the track bar's logical object, while the colour for negatives
    // belongs to the control around it.
    const TDCTrackBarBase& barra = track->Track()->Logica();
    EXPECT_EQ(barra.TickStyle(), tiLine);
    EXPECT_EQ(barra.TickColor(), clActiveCaption);
    EXPECT_EQ(barra.TickSize(), 6);
    EXPECT_EQ(barra.TrackColor(), clBlue);
    EXPECT_EQ(track->ColorNegativo(), clRed);

    // A 7 x 7 band, the smallest the designer takes, gives a dial with a face to draw.
    Banda(BtDial, {300, 20}, {307, 27});
    auto* dial = FForm->Panel()->findChild<TDialAnim*>();
    ASSERT_NE(dial, nullptr);
    // The control keeps the corner where the band began but grows from 7 x 7 to the dial's own
    // least side.
    EXPECT_EQ(dial->geometry(), QRect(300, 20, kLadoMinimoDial, kLadoMinimoDial));
    EXPECT_GT(dial->Radius(), 0);
}

TEST_F(UFormAnimadorDisenable, UnControlAchicadoConSuManijaSigueDibujandose)
{
    // Each kind drawn 80 x 50, its bottom-right handle then dragged onto its top-left corner:
    // it stops at the smallest size it draws at.
    int i = 0;
    for (uint8_t b = BtImagen; b <= BtDial; ++b) {
        // Kinds that cannot be built are skipped before i advances, so they leave no hole in the
        // grid of four columns. The sixth kind built, i = 5, goes to (10 + 110, 20 + 100) = (120,
        // 120).
        if (!Barra().Boton(b)->isEnabled())
            continue;
        SCOPED_TRACE(static_cast<int>(b));
        const QPoint origen(10 + 110 * (i % 4), 20 + 100 * (i / 4));
        ++i;
        const int antes = static_cast<int>(Controles().size());
        Banda(b, origen, origen + QPoint(80, 50));
        ASSERT_EQ(static_cast<int>(Controles().size()), antes + 1);
        QWidget* c = Controles().back();
        // The size is set outright so that the drag starts from a known rectangle; the corner is
        // then read back, since the control may not accept 80 x 50.
        c->setGeometry(QRect(origen, QSize(80, 50)));
        Movedor().SetAnfitrion(FForm->Panel());
        Movedor().SeleccionarSolo(c);
        // A kind may keep a larger least size of its own.
        const QPoint esquina = c->geometry().bottomRight() - QPoint(1, 1);
        QTest::mouseMove(&Movedor(), esquina);
        QTest::mousePress(&Movedor(), Qt::LeftButton, {}, esquina);
        QTest::mouseMove(&Movedor(), origen + QPoint(40, 20));
        // Ending 2 pixels from the top-left corner asks for a size far below the minimum, so the
        // limit has to act.
        QTest::mouseMove(&Movedor(), origen + QPoint(2, 2));
        QTest::mouseRelease(&Movedor(), Qt::LeftButton, {}, origen + QPoint(2, 2));
        // Reaching the limit must stop the dragged corner and not push the opposite one.
        EXPECT_EQ(c->pos(), origen);
        EXPECT_GE(c->width(), kLadoMinimoControl);
        EXPECT_GE(c->height(), kLadoMinimoControl);
        if (auto* d = dynamic_cast<TDialAnim*>(c)) {
            EXPECT_GT(d->Radius(), 0);
        }
        // Something of it shows on the panel: a colour other than the panel's.
        const QImage imagen = c->grab().toImage();
        // A control that paints nothing would show just this background in the grab, so a single
        // pixel of another colour is enough and ends the search.
        const QRgb fondo = FForm->Panel()->palette().color(QPalette::Window).rgb();
        bool seVe = false;
        for (int y = 0; y < imagen.height() && !seVe; ++y)
            for (int x = 0; x < imagen.width() && !seVe; ++x)
                seVe = imagen.pixel(x, y) != fondo;
        EXPECT_TRUE(seVe) << c->objectName().toStdString();
    }
}

TEST_F(UFormAnimadorDisenable, UnNombreTomadoDejaAbiertoElDialogoDelControlYLoDice)
{
    // This table only occupies the name that the dialogs below will try to take.
    Banda(BtTabla, {10, 300}, {70, 340}); // Tabla2
    int i = 0;
    for (uint8_t b : {BtBoton, BtDial, BtTrack}) {
        SCOPED_TRACE(static_cast<int>(b));
        const QPoint origen(10 + 110 * i++, 20);
        Banda(b, origen, origen + QPoint(80, 50));
        QWidget* c = Controles().back();
        const QString antes = c->objectName();
        FMensajesGrabados.Textos.clear();
        // The script is prepared before the menu item is run because the dialog opens and closes
        // within that call; code placed after it would come too late to type anything.
        TGuion guion({[this](QDialog& d) {
            auto* nombre = d.findChild<QLineEdit*>(QStringLiteral("EditNombre"));
            auto* aceptar = d.findChild<QPushButton*>(QStringLiteral("BtnAceptar"));
            ASSERT_TRUE(nombre && aceptar);
            // Three ways to be refused: a name already borne by the table but for its case, an
            // empty one, and one that starts with a digit.
            for (const char* malo : {"tabla2", "", "2x"}) {
                nombre->setText(QString::fromLatin1(malo));
                aceptar->click();
                EXPECT_TRUE(d.isVisible()) << malo;
            }
            EXPECT_EQ(FMensajesGrabados.Textos.size(), 3);
            for (const QString& t : FMensajesGrabados.Textos)
                EXPECT_TRUE(t.contains("Nombre inv")) << t.toStdString();
            nombre->setText(QStringLiteral("Propio"));
            aceptar->click();
        }});
        dynamic_cast<IMenuContextual*>(c)->EjecutarItemMenu(0);
        EXPECT_EQ(guion.Hechos(), 1u);
        EXPECT_EQ(c->objectName(), "Propio");
        // Still three: the accepted name added no message to those of the refused ones.
        EXPECT_EQ(FMensajesGrabados.Textos.size(), 3);
        // The old name is given back so that "Propio" is free for the next kind; otherwise the
        // next dialog would refuse it as taken.
        c->setObjectName(antes);
    }
}

TEST_F(UFormAnimadorDisenable, UnNombreEsDeUnSoloControlSinMirarMayusculasAlCrearRenombrarYReabrir)
{
    // One control of every kind; the label renamed to what the next new control would be
    // called, in other letters' case.
    const uint8_t herramientas[] = {BtEtiqueta, BtImagen,     BtGrafica, BtTabla,
                                    BtBoton,    BtGraficador, BtTrack,   BtDial};
    int y = 10;
    for (const uint8_t h : herramientas) {
        // Bands 40 high every 45 pixels do not overlap, so each press falls on bare panel; the
        // eighth runs from y = 325 to 365.
        Banda(h, {10, y}, {90, y + 40});
        y += 45;
    }
    const std::vector<QWidget*> c = Controles();
    ASSERT_EQ(c.size(), 8u);
    auto* etiqueta = dynamic_cast<ICustomAnim*>(c[0]);
    // The eight controls bear the numbers 2 to 9, so the next label would be Etiqueta10. Taking
    // that name in lower case forces the clash.
    etiqueta->SetNombre("etiqueta10");
    EXPECT_EQ(c[0]->objectName(), "etiqueta10");
    FMensajesGrabados.Textos.clear();
    Banda(BtEtiqueta, {200, 10}, {280, 50});
    ASSERT_EQ(Controles().size(), 9u);
    // A clash on creation is settled with a suffix and not refused, since no user typed the name.
    EXPECT_EQ(Controles()[8]->objectName(), "Etiqueta10_1");

    // Every kind refuses a name another control bears, whatever its case (1016), and keeps its
    // own.
    for (QWidget* w : Controles()) {
        // The label is the one that bears the name, so it is left out: the rule is about names
        // borne by another control.
        if (w == c[0])
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        const QString antes = w->objectName();
        FMensajesGrabados.Textos.clear();
        dynamic_cast<ICustomAnim*>(w)->SetNombre("ETIQUETA10");
        EXPECT_EQ(w->objectName(), antes);
        ASSERT_EQ(FMensajesGrabados.Textos.size(), 1);
        EXPECT_TRUE(FMensajesGrabados.Textos[0].startsWith("Nombre inv"))
            << FMensajesGrabados.Textos[0].toStdString();
    }

    // Saved and read back, every control keeps its name without a word.
    FMensajesGrabados.Textos.clear();
    TDatosEnMemoria s;
    ASSERT_TRUE(FForm->Guardar(s));
    s.SetPosition(0);
    TFormAnimadorDisenable otro;
    otro.SetDatos(&FProyecto.Datos);
    // The stream holds both etiqueta10 and Etiqueta10_1, so loading must accept names this close
    // and restore them as they were, without adding suffixes.
    ASSERT_TRUE(otro.Cargar(s));
    QStringList antes, despues;
    for (QWidget* w : Controles())
        antes << w->objectName();
    for (QObject* o : otro.Panel()->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !TTrackerManager::EsCapa(w))
            despues << w->objectName();
    EXPECT_EQ(despues, antes);
    EXPECT_TRUE(FMensajesGrabados.Textos.empty())
        << FMensajesGrabados.Textos.join("|").toStdString();
}

TEST_F(UFormAnimadorDisenable, UnaGraficaSinVariablesDiceQueImpideLaCorrida)
{
    Banda(BtTabla, {20, 20}, {80, 60});
    Banda(BtGrafica, {100, 20}, {200, 120});
    Banda(BtGraficador, {20, 150}, {300, 350});
    FMensajesGrabados.Textos.clear();
    FForm->Iniciar();
    // The run does not stay started: the state is the same 3 that the form shows after a run is
    // stopped.
    EXPECT_EQ(FForm->EstadoSimulacion(), 3);
    // One message covers both faulty controls. It names them as created, Grafica3 and Graficador4,
    // and leaves out Tabla2, which does not hold up the run.
    ASSERT_EQ(FMensajesGrabados.Textos.size(), 1);
    const QString texto = FMensajesGrabados.Textos[0];
    EXPECT_TRUE(texto.startsWith("Antes de graficar datos debe definir trayectorias"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("Grafica3")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Graficador4")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Tabla2")) << texto.toStdString();
}

namespace {

/// A designed window shown on its own, built at a font of Puntos points.
struct TVentanaConLetra {
    explicit TVentanaConLetra(int Puntos) : Letra(Puntos)
    {
        F.resize(500, 400);
        F.show();
    }
    TFrameBarHerram& Barra() const { return *F.Disenador().BarraHerram(); }

    // Must stay declared before F: members are built in this order and destroyed in reverse, so
    // the font is in force before the window exists and until it is gone.
    TLetraDeTamano Letra;
    TFormAnimadorDisenable F;
};

} // namespace

TEST(UFormAnimadorDisenableBarra, LaBarraQuedaEnteraEnLaPantallaConLetraGrandeOPequena)
{
    TMensajesGrabados mensajes;
    for (int puntos : {9, 30}) {
        SCOPED_TRACE(puntos);
        TVentanaConLetra v(puntos);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v.F));
        TFrameBarHerram& barra = v.Barra();
        ASSERT_TRUE(barra.isVisible());
        // Pending layout and move events are handled first, so the bar is measured where it
        // finally settles.
        QCoreApplication::processEvents();
        const QRect pantalla = barra.screen()->availableGeometry();
        // The frame is compared, not just the contents, so the title bar and borders must fit in
        // the available area too.
        EXPECT_TRUE(pantalla.contains(barra.frameGeometry()))
            << barra.frameGeometry().x() << "," << barra.frameGeometry().y() << " "
            << barra.frameGeometry().width() << "x" << barra.frameGeometry().height();
        // Every tool has its own button on show, none folded away behind the bar's arrow.
        for (uint8_t b = 0; b < 9; ++b) {
            // QToolBar hides the buttons that do not fit and offers them behind an extension
            // arrow, so the visibility of each button's widget is what tells.
            QWidget* boton = barra.TBHerramientas()->widgetForAction(barra.Boton(b));
            ASSERT_NE(boton, nullptr);
            EXPECT_TRUE(boton->isVisible()) << int(b);
        }
        // With the small letter the tools fit in a row; with the large one the bar is expected to
        // turn into a column.
        EXPECT_EQ(barra.TBHerramientas()->orientation(),
                  puntos == 9 ? Qt::Horizontal : Qt::Vertical);
    }
}

TEST(UFormAnimadorDisenableBarra, LaVentanaTieneElTamanoJustoDeSuBarraYNoSeEstira)
{
    // A window that can be resized gets the window manager's resize handle under it, a strip
    // below the buttons; a bar window has nothing to show past its tools.
    for (int puntos : {9, 30}) {
        SCOPED_TRACE(puntos);
        TVentanaConLetra v(puntos);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v.F));
        TFrameBarHerram& barra = v.Barra();
        QCoreApplication::processEvents();
        const QMargins m = barra.layout()->contentsMargins();
        const QRect herramientas = barra.TBHerramientas()->geometry();
        // The window is the tool bar plus the layout's margins and nothing more: with margins of 1
        // on each side, a 300 x 40 tool bar would need a window of 302 x 42.
        EXPECT_EQ(barra.size(), herramientas.size().grownBy(m));
        EXPECT_EQ(herramientas.topLeft(), QPoint(m.left(), m.top()));
        // Equal minimum and maximum sizes are what make the window fixed, so both must follow the
        // size when the font changes it.
        EXPECT_EQ(barra.minimumSize(), barra.size());
        EXPECT_EQ(barra.maximumSize(), barra.size());
    }
}
