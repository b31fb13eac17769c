#include "Animador/UFormAnimador.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "Animador/UDisenador.h"
#include "Animador/UFormCondicionesAnimador.h"
#include "Animador/UFormNombreAnim.h"
#include "Animador/UFormProyectosAnim.h"
#include "Animador/UManejadorResultadosQt.h"

#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMensaje.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QStringList Columna(const QTreeWidget& L, int C)
{
    QStringList t;
    for (int i = 0; i < L.topLevelItemCount(); ++i)
        t << L.topLevelItem(i)->text(C);
    return t;
}

/// A results manager on an area of Tamano, shown, with the project's data.
struct TAreaResultados {
    TAreaResultados(QSize Tamano, TDatosProyecto* Datos)
    {
        Area.resize(Tamano);
        Area.show();
        Resultados.Manejador().SetDatos(Datos);
    }
    TManejadorResultados& Manejador() { return Resultados.Manejador(); }

    QMdiArea Area;
    TManejadorResultadosQt Resultados{Area};
};

/// The windows a manager saved, read back by M.
bool CargarBytes(TManejadorResultados& M, const std::vector<uint8_t>& Archivo)
{
    TDatosEnMemoria s;
    s.EscribirPuntero(Archivo.data(), static_cast<int64_t>(Archivo.size()));
    s.SetPosition(0);
    return M.CargarDesdeEspacio(s);
}

} // namespace

TEST(UFormCondicionesAnimador, LaVelocidadYElRegresoSeTomanSoloConCondicionesAceptadas)
{
    TMensajesGrabados mensajes;
    {
        TFCondicionesAnimador f;
        TCondicionesAnimador nuevo;
        f.SetCondicionesA(nuevo);
        EXPECT_EQ(f.TBVelocidad->value(), 10);
        EXPECT_TRUE(f.CBRegresarEstadoInicial->isChecked());
        EXPECT_EQ(f.TBVelocidad->minimum(), 0);
        EXPECT_EQ(f.TBVelocidad->maximum(), 10);
        f.show();
        f.TBVelocidad->setValue(0);
        f.CBRegresarEstadoInicial->setChecked(false);
        Hijo<QPushButton>(f, "BBAceptar")->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.CondicionesA().CondicionesAnimacion().Velocidad(), 0);
        EXPECT_FALSE(f.CondicionesA().CondicionesAnimacion().VolverEstadoInicial());
    }
    {
        // The recording starts after the end: 1031, the dialog stays, neither is taken.
        TFCondicionesAnimador f;
        TCondicionesAnimador par;
        par.CondicionesAnimacion().SetVelocidad(4);
        f.SetCondicionesA(par);
        f.show();
        Hijo<TTRVSpinEdit>(f, "ESTiempoGrabacion")->SetValue(1e6);
        f.TBVelocidad->setValue(9);
        Hijo<QPushButton>(f, "BBAceptar")->click();
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(mensajes.Textos.size(), 1);
        EXPECT_TRUE(mensajes.Textos[0].startsWith(DeWin1252(TextoMensaje(1031))));
        EXPECT_EQ(f.CondicionesA().CondicionesAnimacion().Velocidad(), 4);
        f.hide();
    }
}

TEST(UFormProyectosAnim, BotonesNuevoConNombreOcupadoYOrden)
{
    TMensajesGrabados mensajes;
    TFormProyectosAnim f(nullptr, {{"Nuevo_1", "01/02/2024", "b", true},
                                   {"Graf", "03/01/2023", "a", false},
                                   {"alfa", "02/01/2023", "C", true}});
    f.show();
    // The first row is selected: a designed animator.
    EXPECT_TRUE(f.TBDisenar->isEnabled());
    EXPECT_TRUE(f.TBEjecutar->isEnabled());
    f.LVFormularios->setCurrentItem(f.LVFormularios->topLevelItem(1));
    EXPECT_FALSE(f.TBDisenar->isEnabled());
    EXPECT_TRUE(f.TBEliminar->isEnabled());
    f.LVFormularios->clearSelection();
    for (QAction* a : {f.TBEliminar, f.TBDisenar, f.TBEjecutar, f.TBPropiedades})
        EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(f.TBNuevo->isEnabled());

    // A name another window bears, in any case, opens the dialog again with what was typed.
    std::vector<std::string> creados;
    std::vector<QString> mostrados;
    f.PuedeAnexarItem = [](const TItem& i, bool& v, std::string& s) {
        v = i.Nombre != "NUEVO_1" && i.Nombre != "Nuevo_1" && i.Nombre != "nuevo_1";
        s = "Nuevo_2";
    };
    f.OnCrearForm = [&](const std::string& n, const std::string& d) { creados.push_back(n + "|" + d); };
    const QStringList tecleados = {"nuevo_1", "Libre"};
    f.MostrarDialogo = [&](TFormNombreAnim& d) {
        mostrados.push_back(d.EditNombre->text());
        d.EditNombre->setText(tecleados[static_cast<int>(mostrados.size()) - 1]);
        d.EditDescripcion->setPlainText("desc");
        return int(QDialog::Accepted);
    };
    f.TBNuevoClick();
    EXPECT_EQ(mostrados, (std::vector<QString>{"Nuevo_2", "nuevo_1"}));
    EXPECT_EQ(creados, (std::vector<std::string>{"Libre|desc"}));
    // Cancel ends it.
    f.MostrarDialogo = [](TFormNombreAnim&) { return int(QDialog::Rejected); };
    f.TBNuevoClick();
    EXPECT_EQ(creados.size(), 1u);

    // Deleting asks once and deletes only on OK.
    std::vector<std::string> eliminados;
    f.OnEliminarForm = [&](const std::string& n) { eliminados.push_back(n); };
    f.LVFormularios->setCurrentItem(f.LVFormularios->topLevelItem(0));
    f.TBEliminarClick();
    mensajes.Respuesta = true;
    f.TBEliminarClick();
    EXPECT_EQ(mensajes.Preguntas.size(), 2);
    EXPECT_EQ(eliminados, (std::vector<std::string>{"Nuevo_1"}));

    // Sorting: ascending, then descending; another column starts ascending.
    f.ColumnaClick(0);
    EXPECT_EQ(Columna(*f.LVFormularios, 0), (QStringList{"alfa", "Graf", "Nuevo_1"}));
    f.ColumnaClick(0);
    EXPECT_EQ(Columna(*f.LVFormularios, 0), (QStringList{"Nuevo_1", "Graf", "alfa"}));
    f.ColumnaClick(1);
    EXPECT_EQ(Columna(*f.LVFormularios, 1), (QStringList{"01/02/2024", "02/01/2023", "03/01/2023"}));
}

TEST(UManejadorResultadosQt, LasVentanasVivenEnElAreaYCerrarLasMinimiza)
{
    TMensajesGrabados mensajes;
    TProyectoMotores proyecto;
    proyecto.Elemento("A", "T");
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    std::vector<TMensaje> recibidos;
    {
        TManejadorResultadosQt qt(area);
        TManejadorResultados& m = qt.Manejador();
        m.SetOnMensaje([&](TMensaje& x) { recibidos.push_back(x); });
        m.SetDatos(&proyecto.Datos);
        IVentanaResultado* v = m.CrearFormAnimadorParaDisenar("", "mi animador");
        ASSERT_NE(v, nullptr);
        auto* forma = dynamic_cast<TFormAnimador*>(v);
        ASSERT_NE(forma, nullptr);
        ASSERT_EQ(area.subWindowList().size(), 1);
        QMdiSubWindow* marco = area.subWindowList().front();
        EXPECT_EQ(marco->windowTitle(), "Sin Titulo - Nuevo_1 [Presentacion de Resultados]");
        EXPECT_EQ(m.FormAnimadorActivo(), v);
        // Activation: a result window, then its description in status panel 2.
        const auto activacion = std::find_if(recibidos.begin(), recibidos.end(),
                                             [](const TMensaje& x) { return x.IDMensaje == 8; });
        ASSERT_NE(activacion, recibidos.end());
        EXPECT_EQ(activacion->Texto, "mi animador");
        ASSERT_NE(activacion, recibidos.begin());
        EXPECT_EQ((activacion - 1)->IDMensaje, 2);

        marco->close();
        EXPECT_TRUE(marco->isMinimized());
        EXPECT_EQ(area.subWindowList().size(), 1);
        EXPECT_EQ(m.NumVentanas(), 1);

        // The stored place comes back.
        marco->showNormal();
        marco->setGeometry(20, 30, 333, 222);
        TDatosEnMemoria s;
        ASSERT_TRUE(m.GuardarEnEspacio(s));
        s.SetPosition(0);
        ASSERT_TRUE(m.CargarDesdeEspacio(s));
        ASSERT_EQ(area.subWindowList().size(), 1);
        EXPECT_EQ(area.subWindowList().front()->geometry(), QRect(20, 30, 333, 222));

        m.VerListaDeAnimadores();
        ASSERT_NE(qt.Dialogos().FormListaAnimadores(), nullptr);
        EXPECT_EQ(Columna(*qt.Dialogos().FormListaAnimadores()->LVFormularios, 0), QStringList{"Nuevo_1"});
        EXPECT_EQ(area.subWindowList().size(), 2);
        // With the list active the commands do nothing.
        EXPECT_EQ(m.FormAnimadorActivo(), nullptr);

        // Closed by the user, the list comes back with its rows.
        qt.Dialogos().FormListaAnimadores()->parentWidget()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m.VerListaDeAnimadores();
        ASSERT_NE(qt.Dialogos().FormListaAnimadores(), nullptr);
        EXPECT_TRUE(qt.Dialogos().FormListaAnimadores()->isVisible());
        EXPECT_EQ(Columna(*qt.Dialogos().FormListaAnimadores()->LVFormularios, 0), QStringList{"Nuevo_1"});

        m.EliminarFormAnimador("Nuevo_1");
        EXPECT_EQ(area.subWindowList().size(), 1);
        EXPECT_EQ(qt.Dialogos().FormListaAnimadores()->LVFormularios->topLevelItemCount(), 0);
    }
    EXPECT_TRUE(area.subWindowList().isEmpty());
    InvocadorPrincipal().AtenderPendientes();
}

TEST(UManejadorResultadosQt, UnaVentanaNuevaDejaLasDemasConSuTamanoYSuEstado)
{
    TMensajesGrabados mensajes;
    TProyectoMotores proyecto;
    proyecto.Elemento("A", "T");
    // What is in front when the new windows are made: a window of another kind maximized (a
    // diagram), the first result window maximized by the user, or nothing maximized.
    enum TFrente { fDiagramaMaximizado, fPrimeraMaximizada, fNadaMaximizado };
    for (TFrente frente : {fDiagramaMaximizado, fPrimeraMaximizada, fNadaMaximizado}) {
        SCOPED_TRACE(int(frente));
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        QMdiSubWindow* diagrama = area.addSubWindow(new QWidget);
        diagrama->show();
        if (frente == fDiagramaMaximizado)
            diagrama->showMaximized();
        TManejadorResultadosQt qt(area);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&proyecto.Datos);
        auto* tablero = dynamic_cast<QWidget*>(m.CrearFormAnimadorParaDisenar("", ""));
        ASSERT_NE(tablero, nullptr);
        QMdiSubWindow* marco = qobject_cast<QMdiSubWindow*>(tablero->parentWidget());
        ASSERT_NE(marco, nullptr);
        // It comes at its own size, on top; the diagram stays as it was.
        EXPECT_FALSE(marco->isMaximized());
        EXPECT_EQ(marco->size(), QSize(420, 320));
        EXPECT_EQ(area.activeSubWindow(), marco);
        EXPECT_EQ(diagrama->isMaximized(), frente == fDiagramaMaximizado);
        if (frente == fPrimeraMaximizada)
            marco->showMaximized();
        else
            marco->resize(760, 520);
        const QRect lugar = marco->geometry();
        const bool maximizada = marco->isMaximized();

        // Each later window leaves it, and the diagram, as they were.
        ASSERT_NE(m.CrearFormGraficador("", ""), nullptr);
        ASSERT_NE(m.CrearFormAnimadorParaDisenar("", ""), nullptr);
        QApplication::processEvents();
        EXPECT_EQ(marco->geometry(), lugar);
        EXPECT_EQ(marco->isMaximized(), maximizada);
        EXPECT_EQ(diagrama->isMaximized(), frente == fDiagramaMaximizado);
        EXPECT_FALSE(area.activeSubWindow()->isMaximized());
        // Switching windows keeps the area's rule: the one brought up takes the maximized
        // state, and the one left goes back to the size it was given.
        if (frente == fPrimeraMaximizada) {
            area.setActiveSubWindow(marco);
            area.activatePreviousSubWindow();
            EXPECT_TRUE(area.activeSubWindow()->isMaximized());
            EXPECT_FALSE(marco->isMaximized());
            EXPECT_EQ(marco->size(), QSize(420, 320));
        }
    }
    EXPECT_TRUE(mensajes.Textos.empty()) << mensajes.Textos.join("|").toStdString();
    InvocadorPrincipal().AtenderPendientes();
}

TEST(UManejadorResultadosQt, UnTableroGuardadoAbreEnteroEnUnAreaMenorYElArchivoGuardaSuLugar)
{
    TMensajesGrabados mensajes;
    TProyectoMotores proyecto;
    proyecto.Elemento("A", "T");
    // Designed in a large area: a 760 x 520 frame at (48, 150) with a button low on its panel.
    const QRect guardado(48, 150, 760, 520);
    std::vector<uint8_t> archivo;
    {
        TAreaResultados r({1400, 900}, &proyecto.Datos);
        TManejadorResultados& m = r.Manejador();
        auto* tablero =
            dynamic_cast<TFormAnimadorDisenable*>(m.CrearFormAnimadorParaDisenar("", ""));
        ASSERT_NE(tablero, nullptr);
        ASSERT_NE(tablero->Disenador().OnCrearControl(tcBoton, {20, 300, 140, 340}, nullptr),
                  nullptr);
        tablero->parentWidget()->setGeometry(guardado);
        TDatosEnMemoria s;
        ASSERT_TRUE(m.GuardarEnEspacio(s));
        archivo = s.Datos();
    }
    // The same screen with a large font leaves a smaller area (in the window's own pixels).
    enum TArea { aMayor, aMenor, aMenorQueLosControles };
    const std::pair<TArea, QSize> areas[] = {
        {aMayor, {1400, 900}}, {aMenor, {920, 450}}, {aMenorQueLosControles, {300, 250}}};
    for (const auto& [caso, tamano] : areas) {
        SCOPED_TRACE(int(caso));
        TAreaResultados r(tamano, &proyecto.Datos);
        QMdiArea& area = r.Area;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        TManejadorResultados& m = r.Manejador();
        ASSERT_TRUE(CargarBytes(m, archivo));
        QApplication::processEvents();
        auto* tablero = dynamic_cast<TFormAnimadorDisenable*>(m.Ventana(0));
        ASSERT_NE(tablero, nullptr);
        const QWidget* marco = tablero->parentWidget();
        const QWidget* boton = nullptr;
        for (QObject* o : tablero->Panel()->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && EsControlDisenado(*w))
                boton = w;
        ASSERT_NE(boton, nullptr);
        // The control where it was designed, whole on the panel.
        EXPECT_EQ(boton->geometry(), QRect(20, 300, 120, 40));
        EXPECT_TRUE(tablero->Panel()->rect().contains(boton->geometry()));
        const QRect vista = area.viewport()->rect();
        switch (caso) {
        case aMayor:
            EXPECT_EQ(marco->geometry(), guardado);
            break;
        case aMenor:
            // Moved and cut down to the area, nothing to scroll.
            EXPECT_TRUE(vista.contains(marco->geometry()));
            break;
        case aMenorQueLosControles:
            // As small as its controls allow, from the area's corner: the area scrolls.
            EXPECT_EQ(marco->pos(), QPoint(0, 0));
            EXPECT_LT(marco->width(), guardado.width());
            break;
        }
        // Saved untouched: the file keeps the place it had.
        TDatosEnMemoria otra;
        ASSERT_TRUE(m.GuardarEnEspacio(otra));
        EXPECT_EQ(otra.Datos(), archivo);
        // The area settles at another size (the window manager places the main window): the
        // stored place again where it fits, fitted where it does not.
        area.resize(caso == aMayor ? QSize(920, 450) : QSize(1400, 900));
        QApplication::processEvents();
        if (caso == aMayor)
            EXPECT_TRUE(area.viewport()->rect().contains(marco->geometry()));
        else
            EXPECT_EQ(marco->geometry(), guardado);
    }
    // A frame the user has moved stays where it was put.
    {
        TAreaResultados r({1400, 900}, &proyecto.Datos);
        QMdiArea& area = r.Area;
        TManejadorResultados& m = r.Manejador();
        ASSERT_TRUE(CargarBytes(m, archivo));
        QWidget* marco = dynamic_cast<QWidget*>(m.Ventana(0))->parentWidget();
        marco->move(500, 300);
        area.resize(920, 450);
        QApplication::processEvents();
        EXPECT_EQ(marco->geometry(), QRect(QPoint(500, 300), guardado.size()));
    }
    EXPECT_TRUE(mensajes.Textos.empty()) << mensajes.Textos.join("|").toStdString();
    InvocadorPrincipal().AtenderPendientes();
}
