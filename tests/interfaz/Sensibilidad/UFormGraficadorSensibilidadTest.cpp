/*
 * Drives the sensitivity result windows, their trajectories dialogs and their tool bar as a user
 * would, and checks what comes out. The tests build a small project, and those that need a window
 * have a results manager open it inside a QMdiArea. Scripted handlers answer the modal dialogs, so
 * a dialog's script must exist before the call that opens it. The one test that runs simulations
 * holds them at a gate, waits for the end state, and then sends the window through a save and a
 * load in memory. Checks of size and appearance share a helper that repeats them for both kinds of
 * window at two font sizes.
 */
#include "Sensibilidad/UFormGraficadorSensibilidad.h"

#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Animador/UManejadorResultadosQt.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Motor/UCondicionesAnimador.h"
#include "Sensibilidad/Escenarios/UFormTrayectoriasEscenarios.h"
#include "Sensibilidad/Parametros/UFormTrayectoriasParametros.h"
#include "Sensibilidad/UAnimadorSensibilidad.h"
#include "Sensibilidad/UVistasSensibilidadQt.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

/// A level N fed by P, and the scenarios UNO, DOS and TRES giving P the values 1, 2, 3.
void Modelo(TProyectoMotores& P)
{
    // The value 5 is what a run uses when no scenario replaces it. The scenarios below give other
    // values, so the curves of different runs can be told apart by their final N.
    auto* p = P.Elemento<TParametroDinamico>("P", "5");
    auto* n = P.Elemento<TNivelDinamico>("N", "P");
    // The flow has no source and ends in N, so N grows by P*N/10 per unit of time. Starting from N
    // = P, the exact curve is P*e^(P*t/10): at time 10 about 2.7 for P = 1 and about 60 for P = 3.
    auto* f = P.Flujo("F", "P*N/10", nullptr, n);
    P.Conectar(p, n);
    P.Conectar(p, f);
    P.Conectar(n, f);
    P.Escenario("UNO", {{p, "1"}});
    P.Escenario("DOS", {{p, "2"}});
    P.Escenario("TRES", {{p, "3"}});
    // The administration data is fetched, changed and set back. The title matters to the tests,
    // since it is the first word expected in the window caption.
    TAdministracion a = P.Datos.Administracion();
    a.Titulo = "Modelo";
    P.Datos.SetAdministracion(a);
}

// Call it only after a start. State 3 is also what a window reports when a start was refused, so
// an earlier call would return at once without waiting for any run.
void EsperarFin(TFormGraficadorSensibilidad& F)
{
    using namespace std::chrono_literals;
    // The wait goes in slices of 50 ms and attends to queued calls meanwhile, because the runs
    // report to this thread. The loop ends only on state 3.
    while (
        !InvocadorPrincipal().EsperarAtendiendo([&F] { return F.EstadoSimulacion() == 3; }, 50ms)) {
    }
    // Calls still queued when the state became 3 are handled here, so the checks that follow see
    // their effects.
    InvocadorPrincipal().AtenderPendientes();
}

} // namespace

TEST(FormGraficadorEscenarios, LosEscenariosElegidosCorrenJuntosYLaVentanaVuelveDelArchivo)
{
    TMensajesGrabados mensajes;
    TProyectoMotores proyecto;
    Modelo(proyecto);
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    // Declared outside both blocks, because the bytes must outlive the first manager. That manager
    // is destroyed before the second one opens its windows in the same area.
    std::vector<uint8_t> archivo;
    {
        TManejadorResultadosQt qt(area);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&proyecto.Datos);
        auto* forma = dynamic_cast<TFormGraficadorEscenarios*>(
            m.CrearFormGraficadorEscenarios(TManejadorResultados::kNombreEscenarios, "Prueba"));
        ASSERT_NE(forma, nullptr);
        EXPECT_EQ(forma->windowTitle(),
                  QString::fromUtf8("Modelo - Sensibilidad_Escenarios [Análisis de Sensibilidad]"));
        EXPECT_EQ(m.LlenarVecItem().size(), 1u);
        TGraficador& libro = forma->Graficador();
        ASSERT_EQ(libro.NumVistas(), 1);
        EXPECT_TRUE(libro.AccionVerDatos()->isVisible());

        // The window's conditions are copied, changed and handed back. Time 10 recorded at steps
        // of 1 gives the points 0, 1, ... 10, which are the 11 points expected further down. The
        // calculation step of 0.25 does not change that count.
        TCondicionesAnimador par;
        par.Asignar(*forma->Condiciones());
        par.CondicionesSimulacion().SetTiempoFinal(10);
        par.CondicionesSimulacion().SetPaso(0.25);
        par.CondicionesSimulacion().SetPasoGrabacion(1);
        par.CondicionesAnimacion().SetVelocidad(9); // a wait after every point
        forma->SetCondiciones(par);
        forma->SetDatos(&proyecto.Datos);

        // Nothing chosen yet: a start says why and runs nothing.
        forma->Iniciar();
        // Exactly one message is expected, and the state stays at 3, so the refused start leaves
        // the window ready for the next one.
        ASSERT_EQ(mensajes.Textos.size(), 1);
        EXPECT_EQ(forma->EstadoSimulacion(), 3);

        // The handler runs while AlTrayectorias has the dialog open, and Hechos then tells that it
        // did run. Without that count, the checks inside the handler could be skipped unnoticed.
        TGuion guion({[](QDialog& D) {
            Hijo<QComboBox>(D, "CBVarSeleccionada")->setCurrentText("N");
            Hijo<QPushButton>(D, "BitBtn3")->click(); // ">>": every scenario
            EXPECT_EQ(Hijo<QListWidget>(D, "LBEscModelo")->count(), 0);
            EXPECT_EQ(Hijo<QListWidget>(D, "LbEscSeleccionados")->count(), 4);
            Hijo<QPushButton>(D, "BBAceptar")->click();
        }});
        libro.AlTrayectorias();
        ASSERT_EQ(guion.Hechos(), 1u);

        // The runs wait after their first point until the bar was seen hidden: a start whose
        // runs all end before it returns shows the bar again at once.
        std::mutex cerrojo;
        std::condition_variable soltadas;
        bool soltar = false;
        // Replaces the animator's wait with a gate that stays shut until soltar is true. The
        // lambda holds references to locals of this block, so the runs must be over before the
        // block ends, which EsperarFin sees to.
        forma->Animador().SetDormir([&](std::chrono::milliseconds) {
            std::unique_lock<std::mutex> l(cerrojo);
            soltadas.wait(l, [&] { return soltar; });
        });
        forma->Iniciar();
        EXPECT_FALSE(libro.Barra().isVisible());
        {
            // The flag changes under the same mutex the waiting runs use, so none can miss it
            // between testing it and going to sleep. A run that arrives later finds it true and
            // does not wait at all.
            std::lock_guard<std::mutex> l(cerrojo);
            soltar = true;
        }
        // More than one run may be waiting at the gate, so all are woken.
        soltadas.notify_all();
        EsperarFin(*forma);
        EXPECT_TRUE(libro.Barra().isVisible());
        // A cast to a reference throws std::bad_cast if the view is of another type, so no null
        // check is needed here.
        auto& vista = dynamic_cast<TVistaSensibilidadQt&>(*libro.Vista(0));
        const TCeldasTabla& celdas = vista.Tabla().Celdas();
        // The four runs take columns 2 to 5, after two leading columns. The 12 rows are the title
        // row 0 and the 11 recorded points.
        ASSERT_EQ(celdas.Columnas(), 6);
        EXPECT_EQ(celdas.Filas(), 12);
        // ">>" takes the model's list from its last item to its first.
        EXPECT_EQ(celdas.Texto(2, 0), "TRES");
        EXPECT_EQ(celdas.Texto(4, 0), "UNO");
        EXPECT_EQ(celdas.Texto(5, 0), "Por Defecto");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(vista.Grafica().NumPuntosChart(i), 11u) << i;
        // Run 0 is TRES: its last N is the largest.
        double tres = 0, uno = 0;
        // Row 11 holds the last point, at time 10. Numero must succeed for both cells before the
        // values are compared, or the initial zeros would be used.
        ASSERT_TRUE(celdas.Numero(2, 11, tres) && celdas.Numero(4, 11, uno));
        EXPECT_GT(tres, uno);

        // Showing the data grid also sets the mode that goes into the file; the second block
        // expects to find it again as MDatos.
        libro.AccionVerDatos()->trigger();
        EXPECT_TRUE(vista.TablaDatosQt().isVisible());
        // This table has a single leading column, so the four runs start at column 1 here and not
        // at 2 as in the other table.
        EXPECT_EQ(vista.TablaDatos().Celdas().Columnas(), 5);
        EXPECT_EQ(vista.TablaDatosQt().model()->headerData(1, Qt::Horizontal).toString(), "TRES");

        TDatosEnMemoria s;
        ASSERT_TRUE(m.GuardarEnEspacio(s));
        archivo = s.Datos();
    }
    {
        TManejadorResultadosQt qt(area);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&proyecto.Datos);
        TDatosEnMemoria s;
        s.EscribirPuntero(archivo.data(), static_cast<int64_t>(archivo.size()));
        // Writing leaves the position at the end of the bytes, so it goes back to the start before
        // loading.
        s.SetPosition(0);
        ASSERT_TRUE(m.CargarDesdeEspacio(s));
        ASSERT_EQ(m.NumVentanas(), 1);
        auto* forma = dynamic_cast<TFormGraficadorEscenarios*>(m.Ventana(0));
        ASSERT_NE(forma, nullptr);
        ASSERT_EQ(forma->Graficador().NumVistas(), 1);
        auto& vista = dynamic_cast<TVistaSensibilidadQt&>(*forma->Graficador().Vista(0));
        EXPECT_EQ(vista.ModoVista(), MDatos);
        // Asks only whether the grid would show if the window did. The plain isVisible would also
        // depend on the window and its parents being on screen.
        EXPECT_TRUE(vista.TablaDatosQt().isVisibleTo(forma));
        // Nothing is run in this block, so these 11 points can only come from the file.
        EXPECT_EQ(vista.Grafica().NumPuntosChart(2), 11u);
        TDatosEnMemoria otra;
        ASSERT_TRUE(m.GuardarEnEspacio(otra));
        // Saving what was loaded must give the same bytes. A field that is lost, changed or
        // reordered on the way through shows up here even when no other check looks at it.
        EXPECT_EQ(otra.Datos(), archivo);
    }
    InvocadorPrincipal().AtenderPendientes();
}

TEST(FormGraficadorEscenarios, DialogoDeTrayectorias)
{
    TProyectoMotores proyecto;
    Modelo(proyecto);
    // Supplies the element list for the dialog. It is declared before the form and so is destroyed
    // after it.
    TMotorTarvesino motor;
    motor.SetDatosProyecto(&proyecto.Datos);
    TFormTrayectoriasEscenenarios f;
    f.Cargar(nullptr, motor.ListaElementos(), "T", "T", false, proyecto.Datos.ListaEscenarios(),
             {});
    // The default scenario and the three of the model, none chosen.
    ASSERT_EQ(f.LBEscModelo->count(), 4);
    EXPECT_FALSE(f.CB3D->isEnabled());
    EXPECT_FALSE(f.CBEjeZ->isEnabled());
    EXPECT_FALSE(f.BBVariable->isEnabled());
    // "<" with nothing highlighted changes nothing; ">" moves the highlighted one.
    f.BitBtn2->click();
    EXPECT_EQ(f.LbEscSeleccionados->count(), 0);
    // The list runs Por Defecto, UNO, DOS, TRES, so row 2 is DOS. The model's list then drops from
    // 4 entries to 3, because the item is moved and not copied.
    f.LBEscModelo->setCurrentRow(2);
    f.BitBtn1->click();
    ASSERT_EQ(f.LbEscSeleccionados->count(), 1);
    EXPECT_EQ(f.LbEscSeleccionados->item(0)->text(), "DOS");
    EXPECT_EQ(f.LBEscModelo->count(), 3);
    f.CBVarSeleccionada->setCurrentText("N");
    f.BBAceptar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // One scenario with one variable gives one series. The series takes the scenario's name as its
    // title, and Escenarios holds the matching scenario.
    ASSERT_EQ(f.Logica().Series()->Count(), 1);
    EXPECT_EQ(f.Logica().Series()->Get(0)->Titulo(), "DOS");
    EXPECT_EQ(f.Logica().Series()->Get(0)->NombreVariable(), "N");
    EXPECT_EQ(f.Logica().Series()->Get(0)->Casilla(), 1);
    ASSERT_EQ(f.Logica().Escenarios().size(), 1u);
    EXPECT_EQ(f.Logica().Escenarios()[0]->Nombre(), "DOS");
}

TEST(FormGraficadorEscenarios, NadaSeCortaConLetraGrande)
{
    EsperarCortados<TFormTrayectoriasEscenenarios>();
    EsperarCortados<TFormVectorSensibilidad>();
    EsperarCortados<TFormTrayectoriasParamametros>();
}

/// Runs Probar(Forma, Marco, Puntos) on a new scenario window and a new parameter window of
/// Area, at the default font (Puntos 0) and at 16 points, as at 150 dots per inch.
template <class F>
static void EnCadaVentanaYLetra(QMdiArea& Area, TProyectoMotores& Proyecto, F&& Probar)
{
    // Two font sizes and two windows make four calls of Probar. A value of 0 leaves the
    // application's font alone, which is why the font object is optional.
    for (const int puntos : {0, 16}) {
        std::optional<TLetraDeTamano> letra;
        if (puntos)
            letra.emplace(puntos);
        // The area and its frames take the new font from posted events, as at start-up.
        QApplication::processEvents();
        // Declared after letra and so destroyed before it: the windows of a pass are gone before
        // that pass's font object is.
        TManejadorResultadosQt qt(Area);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&Proyecto.Datos);
        // Both windows are created while the list is built, before the loop body first runs. The
        // parameter window is therefore already open in the area while the scenario window is
        // probed.
        for (IVentanaResultado* v :
             {m.CrearFormGraficadorEscenarios(TManejadorResultados::kNombreEscenarios, ""),
              m.CrearFormGraficadorParametros(TManejadorResultados::kNombreParametros, "")}) {
            auto* forma = dynamic_cast<TFormGraficadorSensibilidad*>(v);
            ASSERT_NE(forma, nullptr);
            SCOPED_TRACE(testing::Message()
                         << forma->objectName().toStdString() << " at " << puntos << " points");
            // The parent is the frame that the area puts around the window, with the title bar.
            // Outer size and position are measured on it, not on the form.
            QWidget* marco = forma->parentWidget();
            ASSERT_NE(marco, nullptr);
            // A failed ASSERT inside Probar returns only from Probar, so the remaining windows and
            // sizes are still tried.
            Probar(*forma, *marco, puntos);
        }
    }
    InvocadorPrincipal().AtenderPendientes();
}

TEST(FormGraficadorSensibilidad, AbreConElTituloLaBarraLaGraficaYCadaColumnaDeLaGrilla)
{
    TProyectoMotores proyecto;
    Modelo(proyecto);
    QMdiArea area;
    area.resize(1600, 1200);
    area.show();
    EnCadaVentanaYLetra(
        area, proyecto, [&](TFormGraficadorSensibilidad& Forma, QWidget& Marco, int puntos) {
            TFormGraficadorSensibilidad* forma = &Forma;
            QWidget* marco = &Marco;
            // Layouts and resizes are settled by posted events, so sizes measured before this call
            // could be out of date.
            QApplication::processEvents();
            // The caption whole in the title bar (an icon and three buttons beside it).
            const QFontMetrics fm(marco->font());
            // One font height is allowed for the icon and one for each of the three buttons. With
            // a caption of 300 pixels and a font height of 16, the frame must be at least 364
            // wide.
            EXPECT_GE(marco->width(), fm.horizontalAdvance(forma->windowTitle()) + 4 * fm.height());
            TGraficador& libro = forma->Graficador();
            // A tool bar narrower than its hint moves buttons into an extension menu.
            EXPECT_GE(libro.Barra().width(), libro.Barra().sizeHint().width());
            auto& vista = dynamic_cast<TVistaSensibilidadQt&>(*libro.Vista(0));
            // Counting in text lines makes the demand grow with the font: a height of 16 asks for
            // a graph of at least 192 pixels.
            EXPECT_GE(vista.GraficaQt().height(), 12 * fm.height());
            libro.AccionVerDatos()->trigger();
            QApplication::processEvents();
            const TTablaDatos& grilla = vista.TablaDatosQt();
            ASSERT_TRUE(grilla.isVisible());
            // At the default font every column of the grid as it first shows.
            if (puntos == 0) {
                EXPECT_GE(grilla.viewport()->width(), grilla.horizontalHeader()->length());
            }
            // The header's length is the sum of the row heights, so all the rows fit without
            // vertical scrolling at both font sizes.
            EXPECT_GE(grilla.viewport()->height(), grilla.verticalHeader()->length());
            // Inside the area.
            EXPECT_TRUE(area.viewport()->rect().contains(marco->geometry()));
        });
}

TEST(FormGraficadorEscenarios, UnaVistaNuevaOfreceLosEscenariosDelProyecto)
{
    TMensajesGrabados mensajes;
    TProyectoMotores proyecto;
    Modelo(proyecto);
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    std::vector<uint8_t> archivo;
    // Opens the trajectories dialog of a view added with "Nueva Vista" and says what it lists.
    auto listados = [](TGraficador& Libro) {
        Libro.AlNuevaVista();
        // Stays at -1 if no dialog is answered, which cannot be mistaken for the count of an empty
        // list.
        int escenarios = -1;
        TGuion guion({[&escenarios](QDialog& D) {
            escenarios = Hijo<QListWidget>(D, "LBEscModelo")->count();
            Hijo<QPushButton>(D, "BBCancelar")->click();
        }});
        Libro.AlTrayectorias();
        EXPECT_EQ(guion.Hechos(), 1u);
        return escenarios;
    };
    {
        TManejadorResultadosQt qt(area);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&proyecto.Datos);
        auto* forma = dynamic_cast<TFormGraficadorEscenarios*>(
            m.CrearFormGraficadorEscenarios(TManejadorResultados::kNombreEscenarios, ""));
        ASSERT_NE(forma, nullptr);
        // The default scenario and the three of the model, the same list a view gets when the
        // window first opens.
        EXPECT_EQ(listados(forma->Graficador()), 4);
        TDatosEnMemoria s;
        ASSERT_TRUE(m.GuardarEnEspacio(s));
        archivo = s.Datos();
    }
    {
        TManejadorResultadosQt qt(area);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&proyecto.Datos);
        TDatosEnMemoria s;
        s.EscribirPuntero(archivo.data(), static_cast<int64_t>(archivo.size()));
        s.SetPosition(0);
        ASSERT_TRUE(m.CargarDesdeEspacio(s));
        auto* forma = dynamic_cast<TFormGraficadorEscenarios*>(m.Ventana(0));
        ASSERT_NE(forma, nullptr);
        // The added view is made after the load, so a reopened window must also know the project's
        // scenarios and not just the contents of its saved views.
        EXPECT_EQ(listados(forma->Graficador()), 4);
    }
    EXPECT_TRUE(mensajes.Textos.empty());
    InvocadorPrincipal().AtenderPendientes();
}

TEST(FormGraficadorParametros, TrayectoriasAbreConLoElegidoYEnMedioDeLaPantalla)
{
    TMensajesGrabados mensajes;
    TProyectoMotores proyecto;
    Modelo(proyecto);
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    TManejadorResultadosQt qt(area);
    TManejadorResultados& m = qt.Manejador();
    m.SetDatos(&proyecto.Datos);
    auto* forma = dynamic_cast<TFormGraficadorParametros*>(
        m.CrearFormGraficadorParametros(TManejadorResultados::kNombreParametros, ""));
    ASSERT_NE(forma, nullptr);
    // The window far from the screen's corner, as a user may have moved it.
    forma->parentWidget()->move(300, 200);
    auto centrado = [](QDialog& D) {
        const QScreen* pantalla = D.screen();
        ASSERT_NE(pantalla, nullptr);
        // The available area leaves out task bars and the like, so a dialog that is centred on it
        // can be off the centre of the whole screen.
        const QRect libre = pantalla->availableGeometry();
        EXPECT_TRUE(libre.contains(D.frameGeometry()))
            << D.frameGeometry().x() << "," << D.frameGeometry().y();
        // Halving odd sizes can shift the centre by a pixel each way. One pixel off in x and one
        // in y adds up to 2 and passes; two and one makes 3 and fails.
        EXPECT_LE((D.frameGeometry().center() - libre.center()).manhattanLength(), 2);
    };
    // The first handler fills in the dialog and accepts; the second only reads, so what it finds
    // must have been kept from the first opening.
    TGuion guion({[&](QDialog& D) {
                      centrado(D);
                      EXPECT_EQ(Hijo<QLineEdit>(D, "Variacion")->text(), "");
                      auto* variable = Hijo<QComboBox>(D, "CBParamVarSelec");
                      // findText gives -1 if F is not offered, which would clear the choice; the
                      // second handler's check for "F" would then fail.
                      variable->setCurrentIndex(variable->findText("F"));
                      Hijo<QLineEdit>(D, "Variacion")->setText("0.5");
                      // A click, unlike setChecked, also emits the clicked signal, as a user's
                      // action would.
                      Hijo<QRadioButton>(D, "RBValorDeseado")->click();
                      Hijo<QLineEdit>(D, "EValorDeseado")->setText("80");
                      Hijo<QSpinBox>(D, "SEMaximoInt")->setValue(3);
                      Hijo<QPushButton>(D, "BBAceptar")->click();
                  },
                  [&](QDialog& D) {
                      centrado(D);
                      EXPECT_EQ(Hijo<QComboBox>(D, "CBParametros")->currentText(), "P");
                      EXPECT_EQ(Hijo<QComboBox>(D, "CBParamVarSelec")->currentText(), "F");
                      EXPECT_EQ(Hijo<QLineEdit>(D, "Variacion")->text(), "0.5");
                      EXPECT_TRUE(Hijo<QRadioButton>(D, "RBValorDeseado")->isChecked());
                      EXPECT_FALSE(Hijo<QRadioButton>(D, "RBIteraciones")->isChecked());
                      EXPECT_EQ(Hijo<QLineEdit>(D, "EValorDeseado")->text(), "80");
                      EXPECT_TRUE(Hijo<QLineEdit>(D, "EValorDeseado")->isEnabled());
                      EXPECT_EQ(Hijo<QSpinBox>(D, "SEMaximoInt")->value(), 3);
                      Hijo<QPushButton>(D, "BBCancelar")->click();
                  }});
    forma->Graficador().AlTrayectorias();
    // The second opening follows with no run in between, so the choices must be remembered from
    // accepting the dialog alone.
    forma->Graficador().AlTrayectorias();
    EXPECT_EQ(guion.Hechos(), 2u);
    EXPECT_TRUE(mensajes.Textos.empty());
    InvocadorPrincipal().AtenderPendientes();
}

/// The width a table view's own measure asks for column C: its delegate's hint for each
/// cell it shows, and the grid line.
static int AnchoPedido(const QTableView& Tabla, int C)
{
    // QTableView declares sizeHintForColumn protected, and the using declaration makes the name
    // reachable. The pointer taken through Abierta still has the type of a QTableView member, so
    // it works on any table without a cast, and an override in a derived class is still the one
    // called.
    struct Abierta : QTableView {
        using QTableView::sizeHintForColumn;
    };
    return (Tabla.*(&Abierta::sizeHintForColumn))(C);
}

TEST(FormGraficadorSensibilidad, EnElAreaDeUnaPantallaComunLaGrillaMideLoQueMuestraYSeDesplaza)
{
    TProyectoMotores proyecto;
    Modelo(proyecto);
    // The results area of a 1440 x 900 screen under the main window's bars.
    QMdiArea area;
    area.resize(1400, 640);
    area.show();
    // Ten runs whose figures take every digit a double shows, titled as parameter runs are.
    TEstadisticas figuras;
    std::vector<std::string> titulos;
    // Each pass adds one entry to the five vectors and to the titles, so index k is the same run
    // in all of them. The titles go from "TiempoAjuste = 4" to "TiempoAjuste = 22".
    for (int k = 0; k < 10; ++k) {
        figuras.Media.push_back(36.91234567890123L + k);
        // A sign, a long fraction and a three-digit exponent make this one of the widest figures
        // the grid has to show.
        figuras.Desviacion.push_back(-1.234567890123456e-300L);
        figuras.Varianza.push_back(1234567.891234567L * (k + 1));
        figuras.Maximo.push_back(60);
        figuras.Minimo.push_back(0.1L / 3);
        titulos.push_back("TiempoAjuste = " + std::to_string(4 + 2 * k));
    }
    EnCadaVentanaYLetra(
        area, proyecto, [&](TFormGraficadorSensibilidad& Forma, QWidget& Marco, int) {
            TFormGraficadorSensibilidad* forma = &Forma;
            QWidget* marco = &Marco;
            TGraficador& libro = forma->Graficador();
            auto& vista = dynamic_cast<TVistaSensibilidadQt&>(*libro.Vista(0));
            libro.AccionVerDatos()->trigger();
            QApplication::processEvents();
            TTablaDatos& grilla = vista.TablaDatosQt();
            ASSERT_TRUE(grilla.isVisible());
            // As it opens, inside the area, every column of the grid in sight.
            EXPECT_TRUE(area.viewport()->rect().contains(marco->geometry()));
            EXPECT_GE(grilla.viewport()->width(), grilla.horizontalHeader()->length());

            // After a run each column is as wide as its title and its figures as the grid
            // shows them; what the window cannot hold is reached by scrolling.
            grilla.Mostrar(figuras, titulos);
            QApplication::processEvents();
            // The ten runs and the leading column.
            ASSERT_EQ(grilla.model()->columnCount(), 11);
            for (int c = 0; c < grilla.model()->columnCount(); ++c) {
                SCOPED_TRACE(c);
                // What the grid itself asks for its title and for every cell it shows.
                EXPECT_GE(grilla.columnWidth(c), grilla.horizontalHeader()->sectionSizeHint(c));
                EXPECT_GE(grilla.columnWidth(c), AnchoPedido(grilla, c));
            }
            // Whether the columns overflow depends on the font and the window, so scrolling is
            // checked only in the passes where they do. A maximum above 0 means that the bar has
            // somewhere to go.
            if (grilla.horizontalHeader()->length() > grilla.viewport()->width()) {
                EXPECT_NE(grilla.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
                EXPECT_GT(grilla.horizontalScrollBar()->maximum(), 0);
            }
            EXPECT_FALSE(grilla.isColumnHidden(10));
        });
}

/// The controls of D that take input but are disabled and say nothing of why.
static QStringList DeshabilitadosSinRazon(const QDialog& D)
{
    QStringList mudos;
    // The search goes through all levels below the dialog, so controls inside group boxes and tabs
    // are found too.
    for (QWidget* w : D.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w);
        // isEnabled is also false when a parent is disabled. The inner editor of a spin box or
        // combo box is left out, since the control around it is the one listed and the one that
        // carries the tip.
        if (control && !w->isEnabled() && w->toolTip().isEmpty() &&
            !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
            !qobject_cast<QComboBox*>(w->parentWidget()))
            mudos.append(w->objectName());
    }
    return mudos;
}

TEST(FormGraficadorSensibilidad, CadaControlDeshabilitadoDeLasTrayectoriasDicePorQue)
{
    TProyectoMotores proyecto;
    Modelo(proyecto);
    TMotorTarvesino motor;
    motor.SetDatosProyecto(&proyecto.Datos);
    {
        TFormTrayectoriasEscenenarios f;
        f.Cargar(nullptr, motor.ListaElementos(), "T", "T", false, proyecto.Datos.ListaEscenarios(),
                 {});
        // Joining the names and comparing with an empty text makes a failure print which controls
        // are silent.
        EXPECT_EQ(DeshabilitadosSinRazon(f).join(", ").toStdString(), "");
        // The Z axis's caption says it too, disabled beside its list.
        EXPECT_EQ(f.Label8->toolTip(), f.CBEjeZ->toolTip());
    }
    {
        TFormTrayectoriasParamametros f;
        f.Cargar(motor.ListaElementos(), "T", "T", false);
        // As it opens, with no criterion chosen, and with each criterion.
        EXPECT_EQ(DeshabilitadosSinRazon(f).join(", ").toStdString(), "");
        // With the state before any click, this covers no criterion, the first one and the second
        // one. The trace names the criterion in a failure.
        for (QRadioButton* criterio : {f.RBIteraciones, f.RBValorDeseado}) {
            SCOPED_TRACE(criterio->objectName().toStdString());
            criterio->click();
            EXPECT_EQ(DeshabilitadosSinRazon(f).join(", ").toStdString(), "");
        }
        // Compared after the loop, so with the second criterion still chosen.
        EXPECT_EQ(f.Label8->toolTip(), f.CBEjeZ->toolTip());
    }
}

TEST(FormGraficadorSensibilidad, LaBarraConservaCadaBotonYSuIconoEnTodoModo)
{
    // The tool bar keeps its shape whatever the view shows: the graph's properties button is
    // only disabled while the view shows no graph.
    TProyectoMotores proyecto;
    Modelo(proyecto);
    QMdiArea area;
    area.resize(1600, 1200);
    area.show();
    EnCadaVentanaYLetra(area, proyecto, [&](TFormGraficadorSensibilidad& Forma, QWidget&, int) {
        TGraficador& libro = Forma.Graficador();
        // The modes run in this order on the same view, so each starts from the one before. The
        // graph comes last, which shows that its properties button is enabled again after two
        // modes without a graph.
        const std::pair<const char*, std::function<void()>> modos[] = {
            {"tabla", [&libro] { libro.AlVerTabla(); }},
            {"grilla", [&libro] { libro.AccionVerDatos()->trigger(); }},
            {"grafica", [&libro] { libro.AlVerGrafica(); }},
        };
        for (const auto& [nombre, modo] : modos) {
            SCOPED_TRACE(nombre);
            modo();
            QApplication::processEvents();
            ASSERT_TRUE(libro.Barra().isVisible());
            for (QAction* a : libro.Barra().actions()) {
                // A separator has neither an icon nor a button to press, so it is passed over.
                if (a->isSeparator())
                    continue;
                SCOPED_TRACE(a->toolTip().toStdString());
                const QWidget* boton = libro.Barra().widgetForAction(a);
                ASSERT_NE(boton, nullptr);
                // A tool bar hides the buttons that do not fit, so this also needs the window to
                // be wide enough at 16 points.
                EXPECT_TRUE(boton->isVisible());
                EXPECT_FALSE(a->icon().isNull());
            }
            // The name becomes a std::string so that the text is compared and not two pointers.
            // The button must be disabled for "tabla" and "grilla" and enabled for "grafica".
            EXPECT_EQ(libro.AccionPropGrafica()->isEnabled(), std::string(nombre) == "grafica");
        }
    });
}
