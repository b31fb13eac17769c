// A modeller's second hour, through the real main window and the shipped examples: a scenario
// analysis made from the menu, run, paused, resumed and read; the fuzzy controller's dashboard
// switched between design and run from the "Animadores" window and run; its fuzzy system
// opened in "ESTABLECER FIS"; the influence window brought up from the window menu; the causal
// example grown with the influence window's tools, its matrix read and its stock-and-flow
// elements generated.
#include "ApoyoPrimeraHora.h"

#include "Animador/Componentes/Boton/UButtonAnim.h"
#include "Animador/Componentes/Dial/UDialAnim.h"
#include "Animador/Componentes/Etiqueta/UEtiquetaAnim.h"
#include "Animador/Componentes/track/UDCTrackBar.h"
#include "Animador/Componentes/track/UTrackAnim.h"
#include "Animador/UAnimadorDisenable.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "Animador/UFormProyectosAnim.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Editor/ULienzo.h"
#include "Fis/UFIS.h"
#include "Fis/UFormContenedorEditorFis.h"
#include "Formulas/UProcesos.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UEditorInfluencias.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UFormInfluencias.h"
#include "Influencias/ULineaInfluencia.h"
#include "Influencias/UVistasInfluencia.h"
#include "Influencias/UVistasInfluenciaQt.h"
#include "Motor/UCondicionesAnimador.h"
#include "Sensibilidad/UFormGraficadorSensibilidad.h"
#include "Sensibilidad/UVistasSensibilidadQt.h"
#include "nucleo/Animador/ApoyoGrabadorControl.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

namespace {

class USegundaHora : public TPrimeraHoraBase {
protected:
    TManejadorResultados& Manejador() { return Resultados()->Manejador(); }
    /// Waits until the window's runs have all stopped and their drawing was done.
    static void EsperarFin(IVentanaResultado& V)
    {
        using namespace std::chrono_literals;
        while (!InvocadorPrincipal().EsperarAtendiendo([&V] { return V.EstadoSimulacion() == 3; },
                                                       50ms)) {
        }
        InvocadorPrincipal().AtenderPendientes();
    }
    /// The example's designed window.
    TFormAnimadorDisenable* Tablero()
    {
        for (int i = 0; i < Manejador().NumVentanas(); ++i)
            if (auto* t = dynamic_cast<TFormAnimadorDisenable*>(Manejador().Ventana(i)))
                return t;
        return nullptr;
    }
    /// The tool of a window's book whose text is Texto.
    static QAction* Herramienta(TGraficador& Libro, const QString& Texto)
    {
        for (QAction* a : Libro.Barra().actions())
            if (a->text() == Texto)
                return a;
        return nullptr;
    }
};

double Media(const std::vector<double>& V)
{
    return std::accumulate(V.begin(), V.end(), 0.0) / double(V.size());
}

TEST_F(USegundaHora, UnAnalisisDeTresEscenariosDesdeElMenuCorrePausaSigueYDaLasCorridasSimples)
{
    AbrirEjemplo("cadena_suministro.trm");
    if (HasFatalFailure())
        return;
    // A third scenario beside the example's two, from the scenario dialog: a lower demand.
    Ventana->Activar(Forrester().Ventana());
    Forrester().Ventana()->showMaximized();
    CrearEscenario(QStringLiteral("Demanda Baja"));
    ASSERT_EQ(Editor().EscenarioActual(), "Demanda Baja");
    EXPECT_TRUE(Definir(E("Demanda"), "10"));
    ElegirEscenario(QString::fromLatin1(kNombreEscenarioPorDefecto));
    EXPECT_EQ(E("Demanda")->Definicion(), "15");
    std::vector<std::string> escenarios;
    for (int i = 0; i < Datos().ListaEscenarios()->Count(); ++i)
        escenarios.push_back(Datos().ListaEscenarios()->Get(i)->Nombre());
    ASSERT_EQ(escenarios.size(), 3u);

    // Made from Presentación while the model's graph window is in front: it runs as that one.
    Ventana->Activar(dynamic_cast<QWidget*>(Manejador().Ventana(0)));
    Ventana->Accion("VariaciondeEscenarios1")->trigger();
    ASSERT_EQ(Manejador().NumVentanas(), 2);
    auto* forma = dynamic_cast<TFormGraficadorEscenarios*>(Manejador().Ventana(1));
    ASSERT_NE(forma, nullptr);
    const TCondiciones& c = forma->Condiciones()->CondicionesSimulacion();
    ASSERT_EQ(c.TiempoFinal(), 40);
    ASSERT_EQ(c.Metodo(), mi_RK4);
    // Slow enough to be caught running.
    TCondicionesAnimador par;
    par.Asignar(*forma->Condiciones());
    par.CondicionesAnimacion().SetVelocidad(6);
    forma->SetCondiciones(par);

    // Its trajectories: the factory's stock in every scenario.
    TGraficador& libro = forma->Graficador();
    QAction* trayectorias = Herramienta(libro, QStringLiteral("Trayectorias"));
    ASSERT_NE(trayectorias, nullptr);
    TGuion guion({[](QDialog& D) {
        auto* variable = Hijo<QComboBox>(D, "CBVarSeleccionada");
        variable->setCurrentIndex(variable->findText(QStringLiteral("Fabrica"), Qt::MatchFixedString));
        EXPECT_GE(variable->currentIndex(), 0);
        Hijo<QPushButton>(D, "BitBtn3")->click(); // ">>": every scenario
        Hijo<QPushButton>(D, "BBAceptar")->click();
    }});
    trayectorias->trigger();
    ASSERT_EQ(guion.Hechos(), 1u);

    // Run, paused, resumed and ended from the main window's commands.
    Ventana->Activar(forma);
    Ventana->Accion("Ejecutar1")->trigger();
    EXPECT_EQ(forma->EstadoSimulacion(), 1);
    Ventana->Accion("Pausar1")->trigger();
    EXPECT_EQ(forma->EstadoSimulacion(), 2);
    Ventana->Accion("Ejecutar1")->trigger();
    EXPECT_EQ(forma->EstadoSimulacion(), 1);
    EsperarFin(*forma);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();

    // Every curve is a plain run of its scenario, and the statistics grid says so.
    auto& vista = dynamic_cast<TVistaSensibilidadQt&>(*libro.Vista(0));
    QAction* datos = Herramienta(libro, DeWin1252("Ver Datos Estad\xEDsticos"));
    ASSERT_NE(datos, nullptr);
    datos->trigger();
    EXPECT_TRUE(vista.TablaDatosQt().isVisible());
    const TCeldasTabla& estadisticas = vista.TablaDatos().Celdas();
    ASSERT_EQ(estadisticas.Columnas(), int(escenarios.size()) + 1);
    ASSERT_EQ(vista.Grafica().NumSeriesChart(), int(escenarios.size()));
    std::map<std::string, double> finales;
    for (int i = 0; i < int(escenarios.size()); ++i) {
        const std::string escenario = estadisticas.Texto(i + 1, 0);
        SCOPED_TRACE(escenario);
        const std::vector<double> simple = Correr(Datos(), {"Fabrica"}, 40, escenario).at("Fabrica");
        ASSERT_EQ(simple.size(), 41u);
        std::vector<double> dibujada;
        for (size_t k = 0; k < vista.Grafica().NumPuntosChart(i); ++k)
            dibujada.push_back(vista.Grafica().PuntoChart(i, k).Y);
        EXPECT_EQ(dibujada, simple);
        finales[escenario] = simple.back();
        double media = 0, maximo = 0, minimo = 0;
        ASSERT_TRUE(estadisticas.Numero(i + 1, 1, media) && estadisticas.Numero(i + 1, 4, maximo) &&
                    estadisticas.Numero(i + 1, 5, minimo));
        EXPECT_NEAR(media, Media(simple), 1e-12 * std::abs(Media(simple)));
        // The grid keeps 15 significant digits.
        const double maximoSimple = *std::max_element(simple.begin(), simple.end());
        const double minimoSimple = *std::min_element(simple.begin(), simple.end());
        EXPECT_NEAR(maximo, maximoSimple, 1e-12 * std::abs(maximoSimple));
        EXPECT_NEAR(minimo, minimoSimple, 1e-12 * std::abs(minimoSimple));
    }
    // The lower the demand, the more stock the factory keeps.
    ASSERT_EQ(finales.size(), 3u);
    EXPECT_GT(finales.at("Demanda Baja"), finales.at(kNombreEscenarioPorDefecto));
    EXPECT_GT(finales.at(kNombreEscenarioPorDefecto), finales.at("Demanda Alta"));
}

TEST_F(USegundaHora, UnaVariacionDeDiezCorridasDesdeElMenuDaLasCorridasSimples)
{
    AbrirEjemplo("cadena_suministro.trm");
    if (HasFatalFailure())
        return;
    Ventana->Activar(dynamic_cast<QWidget*>(Manejador().Ventana(0)));
    Ventana->Accion("VariaciondeParmetros1")->trigger();
    ASSERT_EQ(Manejador().NumVentanas(), 2);
    auto* forma = dynamic_cast<TFormGraficadorParametros*>(Manejador().Ventana(1));
    ASSERT_NE(forma, nullptr);
    ASSERT_EQ(forma->Condiciones()->CondicionesSimulacion().TiempoFinal(), 40);

    // The production rate from its own 20 up by 1 a run, ten runs, the factory's stock watched.
    TGraficador& libro = forma->Graficador();
    QAction* trayectorias = Herramienta(libro, QStringLiteral("Trayectorias"));
    ASSERT_NE(trayectorias, nullptr);
    TGuion guion({[](QDialog& D) {
        auto elegir = [&D](const char* Lista, const char* Texto) {
            auto* c = Hijo<QComboBox>(D, Lista);
            c->setCurrentIndex(c->findText(QString::fromLatin1(Texto), Qt::MatchFixedString));
            EXPECT_GE(c->currentIndex(), 0) << Lista;
        };
        elegir("CBParametros", "TasaProduccion");
        elegir("CBParamVarSelec", "Fabrica");
        Hijo<QLineEdit>(D, "Variacion")->setText(QStringLiteral("1"));
        Hijo<QRadioButton>(D, "RBIteraciones")->click();
        Hijo<QSpinBox>(D, "SEIteraciones")->setValue(9);
        Hijo<QPushButton>(D, "BBAceptar")->click();
    }});
    trayectorias->trigger();
    ASSERT_EQ(guion.Hechos(), 1u);

    Ventana->Activar(forma);
    Ventana->Accion("Ejecutar1")->trigger();
    EsperarFin(*forma);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();

    TVistaGraficadorBase& vista = *libro.Vista(0);
    ASSERT_EQ(vista.Grafica().NumSeriesChart(), 10);
    // The plain run of each value: the run's scenario holds the parameter's value.
    TItemEsc* tasa = Datos().ListaEscenarios()->Get(0)->GetItemEsc(E("TasaProduccion"));
    ASSERT_NE(tasa, nullptr);
    const std::string propia = tasa->Contenido();
    ASSERT_EQ(propia, "20");
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        tasa->SetContenido(std::to_string(20 + k));
        const std::vector<double> simple = Correr(Datos(), {"Fabrica"}, 40).at("Fabrica");
        ASSERT_EQ(simple.size(), 41u);
        std::vector<double> dibujada;
        for (size_t i = 0; i < vista.Grafica().NumPuntosChart(k); ++i)
            dibujada.push_back(vista.Grafica().PuntoChart(k, i).Y);
        EXPECT_EQ(dibujada, simple);
    }
    tasa->SetContenido(propia);
    // More production, more stock at the end.
    EXPECT_LT(vista.Grafica().PuntoChart(0, 40).Y, vista.Grafica().PuntoChart(9, 40).Y);
}

TEST_F(USegundaHora, ElTableroSeDisenaYCorreDesdeLaListaYSuSistemaSeAbreEnElEditor)
{
    AbrirEjemplo("control_difuso.trm");
    if (HasFatalFailure())
        return;
    TFormAnimadorDisenable* tablero = Tablero();
    ASSERT_NE(tablero, nullptr);
    EXPECT_EQ(tablero->AnimadorDisenable().Estado(), ecEjecucion);

    // The "Animadores" window lists it; its buttons switch it to design and back to run.
    Ventana->Accion("Animadores1")->trigger();
    auto* lista = Ventana->AreaHijas()->findChild<TFormProyectosAnim*>();
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->isVisible());
    auto* filas = lista->findChild<QTreeWidget*>(QStringLiteral("LVFormularios"));
    ASSERT_NE(filas, nullptr);
    QTreeWidgetItem* fila = nullptr;
    for (int i = 0; i < filas->topLevelItemCount(); ++i)
        if (filas->topLevelItem(i)->text(0).toStdString() == tablero->Nombre())
            fila = filas->topLevelItem(i);
    ASSERT_NE(fila, nullptr);
    QTest::mouseClick(filas->viewport(), Qt::LeftButton, {}, filas->visualItemRect(fila).center());
    lista->findChild<QAction*>(QStringLiteral("TBDisenar"))->trigger();
    EXPECT_EQ(tablero->AnimadorDisenable().Estado(), ecDiseno);
    EXPECT_EQ(Manejador().FormAnimadorActivo(), tablero);
    lista->findChild<QAction*>(QStringLiteral("TBEjecutar"))->trigger();
    EXPECT_EQ(tablero->AnimadorDisenable().Estado(), ecEjecucion);
    lista->close();

    // Run from the menu (at full speed): the valve's label ends on the engine's last value.
    TCondicionesAnimador rapido;
    rapido.Asignar(*tablero->Condiciones());
    rapido.CondicionesAnimacion().SetVelocidad(10);
    tablero->SetCondiciones(rapido);
    Ventana->Activar(tablero);
    Ventana->Accion("Ejecutar1")->trigger();
    EsperarFin(*tablero);
    const auto simple = Correr(Datos(), {"Control_VALVULA"}, 10);
    ASSERT_EQ(simple.at("Control_VALVULA").size(), 11u);
    bool valvula = false;
    for (TEtiquetaAnim* e : tablero->Panel()->findChildren<TEtiquetaAnim*>()) {
        const QStringList partes = e->text().split(QStringLiteral(" = "));
        if (partes.size() == 2 && partes[0] == QStringLiteral("CONTROL_VALVULA")) {
            valvula = true;
            EXPECT_NEAR(partes[1].toDouble(), simple.at("Control_VALVULA").back(), 1e-9);
        }
    }
    EXPECT_TRUE(valvula);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();

    // The element dialog's "&FIS" opens "ESTABLECER FIS" on the system as it was saved; its
    // pages show it; Cancel leaves it as it was.
    auto* control = dynamic_cast<TFisDinamico*>(E("Control"));
    ASSERT_NE(control, nullptr);
    bool abierto = false;
    ResponderModal<TFormContenedorEditorFis>([&](TFormContenedorEditorFis& w) {
        abierto = true;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("ESTABLECER FIS"));
        EXPECT_EQ(w.ComponenteFis(), control->ComponenteFIS());
        for (int p : {TFormContenedorEditorFis::pgGeneral, TFormContenedorEditorFis::pgVariables,
                      TFormContenedorEditorFis::pgReglas, TFormContenedorEditorFis::pgPasoAPaso,
                      TFormContenedorEditorFis::pgGraficas}) {
            w.General->setCurrentIndex(p);
            QApplication::processEvents();
            EXPECT_TRUE(w.General->currentWidget()->isVisible()) << p;
        }
        QTest::mouseClick(w.BBCancelar, Qt::LeftButton);
    });
    ResponderModal<TFormPropiedadesElemento>([](TFormPropiedadesElemento& d) {
        QTest::mouseClick(d.BBFis, Qt::LeftButton);
        d.reject();
    });
    Ventana->Activar(Forrester().Ventana());
    const QPoint centro = Centro(E("Control"));
    Clic(centro);
    QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, centro);
    ASSERT_TRUE(abierto);
    EXPECT_EQ(control->ComponenteFIS()->BaseDeReglas().Count(), 9);
    EXPECT_TRUE(control->ElemOk());
    EXPECT_EQ(Correr(Datos(), {"Control_VALVULA"}, 10), simple);

    // The window menu brings up the influence window; its views come with it.
    ASSERT_NE(Proyecto().Influencias(), nullptr);
    QWidget* influencias = Proyecto().Influencias()->Ventana();
    for (int i = 0; i < 8 && Ventana->AreaHijas()->activeSubWindow() &&
                    Ventana->AreaHijas()->activeSubWindow()->widget() != influencias;
         ++i)
        Ventana->Accion("Siguiente1")->trigger();
    ASSERT_NE(Ventana->AreaHijas()->activeSubWindow(), nullptr);
    EXPECT_EQ(Ventana->AreaHijas()->activeSubWindow()->widget(), influencias);
    EXPECT_TRUE(Ventana->Accion("DiagramadeInfluencias1")->isEnabled());
    Ventana->Accion("MatrizdeRelaciones1")->trigger();
    EXPECT_EQ(Proyecto().Influencias()->TipoVista(), 30);
}

TEST_F(USegundaHora, UnTrackMovidoEnLaPausaDelBotonCambiaLaCorridaDesdeEsePaso)
{
    AbrirEjemplo("control_difuso.trm");
    if (HasFatalFailure())
        return;
    // The dashboard comes back with its two labels, its track on the base temperature, its
    // pausing button and its dial on the temperature.
    TFormAnimadorDisenable* tablero = Tablero();
    ASSERT_NE(tablero, nullptr);
    ASSERT_EQ(tablero->AnimadorDisenable().NumControles(), 5);
    auto* track = tablero->Panel()->findChild<TTrackAnim*>();
    auto* boton = tablero->Panel()->findChild<TButtonAnim*>();
    auto* dial = tablero->Panel()->findChild<TDialAnim*>();
    ASSERT_TRUE(track && boton && dial);
    EXPECT_EQ(track->NomVariable(), "BASE");
    EXPECT_EQ(boton->Accion(), abPausar);
    EXPECT_EQ(boton->text(), QStringLiteral("Pausa"));
    EXPECT_EQ(dial->NomVariable(), "TEMP");
    tablero->parentWidget()->resize(640, 400);
    Capturar("segunda-hora-tablero", *tablero);

    // Its slow run (a point every 0.1 at the slowest speed) taken at every unit: the button
    // pauses it, the track is moved to its end (20), the run goes on.
    ASSERT_EQ(tablero->Condiciones()->CondicionesAnimacion().Velocidad(), 0);
    ASSERT_EQ(tablero->Condiciones()->CondicionesSimulacion().PasoGrabacion(), 0.1);
    TCondicionesAnimador par;
    par.Asignar(*tablero->Condiciones());
    par.CondicionesSimulacion().SetPasoGrabacion(1);
    tablero->SetCondiciones(par);
    TGrabadorControl grabador;
    tablero->Animador().AgregarControl(&grabador);
    grabador.SetListaVariables(tablero->Animador().Motor()->ListaElementos());
    Ventana->Activar(tablero);
    Ventana->Accion("Ejecutar1")->trigger();
    using namespace std::chrono_literals;
    while (!InvocadorPrincipal().EsperarAtendiendo(
        [&] { return grabador.Puntos.size() >= 4 || tablero->Animador().EstaParado(); }, 50ms)) {
    }
    ASSERT_TRUE(tablero->Animador().EstaCorriendo());
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_TRUE(tablero->Animador().EstaPausado());
    ASSERT_TRUE(tablero->Animador().Motor()->EsperarEstacionado());
    const size_t antes = grabador.Puntos.size();
    TDCTrackFloat& barra = *track->Track();
    const TRectangulo r = barra.Logica().ThumbRect();
    const QPoint pulgar((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QTest::mousePress(&barra, Qt::LeftButton, {}, pulgar);
    barra.Float().SetPositionReal(20);
    QTest::mouseRelease(&barra, Qt::LeftButton, {}, pulgar);
    EXPECT_TRUE(tablero->Animador().EstaPausado());
    Ventana->Accion("Ejecutar1")->trigger();
    EsperarFin(*tablero);
    tablero->Animador().QuitarControl(&grabador);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    Capturar("segunda-hora-tablero-corrido", *tablero);

    // The temperature follows the base it had at each step: 10 before the pause, 20 after.
    const auto& puntos = grabador.Puntos;
    ASSERT_EQ(puntos.size(), 11u);
    ASSERT_GE(antes, 4u);
    for (size_t k = 0; k < puntos.size(); ++k) {
        const double base = k < antes ? 10 : 20;
        EXPECT_EQ(puntos[k].at("BASE"), base) << k;
        EXPECT_DOUBLE_EQ(puntos[k].at("TEMP"), base + 8 * puntos[k].at("T")) << k;
    }
    // The dial shows the last temperature.
    EXPECT_EQ(dial->TextoEtiqueta(), ExtendedACadena(puntos.back().at("TEMP")));
    // Warmer, the valve is open wider than in the plain run from the change on.
    const std::vector<double> simple = Correr(Datos(), {"Control_VALVULA"}, 10).at("Control_VALVULA");
    ASSERT_EQ(simple.size(), puntos.size());
    bool mas = false;
    for (size_t k = 0; k < puntos.size(); ++k) {
        const double valvula = puntos[k].at("CONTROL_VALVULA");
        if (k < antes) {
            EXPECT_NEAR(valvula, simple[k], 1e-9) << k;
        } else {
            EXPECT_GE(valvula, simple[k] - 1e-9) << k;
            mas = mas || valvula > simple[k] + 1;
        }
    }
    EXPECT_TRUE(mas);
}

TEST_F(USegundaHora, CadaClaseDeVentanaVuelveDelArchivoConSuNombreYSusCondiciones)
{
    AbrirEjemplo("cadena_suministro.trm");
    if (HasFatalFailure())
        return;
    // A window of every kind beside the example's graph window, one with conditions of its own.
    for (const char* accion : {"NuevoAnimador1", "VariaciondeEscenarios1", "VariaciondeParmetros1"}) {
        Ventana->Activar(dynamic_cast<QWidget*>(Manejador().Ventana(0)));
        Ventana->Accion(accion)->trigger();
    }
    ASSERT_EQ(Manejador().NumVentanas(), 4);
    TCondicionesAnimador propias;
    propias.Asignar(*Manejador().Ventana(1)->Condiciones());
    propias.CondicionesSimulacion().SetTiempoFinal(30);
    propias.CondicionesAnimacion().SetVelocidad(4);
    Manejador().Ventana(1)->SetCondiciones(propias);
    struct TVista {
        int32_t Tipo;
        std::string Nombre;
        std::vector<double> Condiciones;
    };
    auto ventanas = [this] {
        std::vector<TVista> v;
        for (int i = 0; i < Manejador().NumVentanas(); ++i) {
            IVentanaResultado& w = *Manejador().Ventana(i);
            const TCondiciones& c = w.Condiciones()->CondicionesSimulacion();
            v.push_back({w.TipoVentana(), w.Nombre(),
                         {c.TiempoInicial(), c.TiempoFinal(), c.Paso(), c.PasoGrabacion(),
                          double(c.Metodo()),
                          double(w.Condiciones()->CondicionesAnimacion().Velocidad())}});
        }
        return v;
    };
    const std::vector<TVista> antes = ventanas();
    EXPECT_EQ(antes[1].Condiciones[1], 30);
    EXPECT_EQ(antes[3].Condiciones[1], 40);
    auto* graficador = dynamic_cast<TFormGraficador*>(Manejador().Ventana(0));
    ASSERT_NE(graficador, nullptr);
    Ventana->Activar(graficador);
    Ventana->Accion("Ejecutar1")->trigger();
    EsperarFin(*graficador);
    auto serie = [](TFormGraficador& F) {
        std::vector<double> v;
        TGraficaBase& g = F.Graficador().Vista(0)->Grafica();
        for (size_t k = 0; k < g.NumPuntosChart(0); ++k)
            v.push_back(g.PuntoChart(0, k).Y);
        return v;
    };
    const std::vector<double> corrida = serie(*graficador);
    ASSERT_EQ(corrida.size(), 41u);

    Ventana->Accion("Guardarproyecto1")->trigger();
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    CerrarYReabrir();
    if (HasFatalFailure())
        return;
    const std::vector<TVista> despues = ventanas();
    ASSERT_EQ(despues.size(), antes.size());
    for (size_t i = 0; i < antes.size(); ++i) {
        SCOPED_TRACE(antes[i].Nombre);
        EXPECT_EQ(despues[i].Tipo, antes[i].Tipo);
        EXPECT_EQ(despues[i].Nombre, antes[i].Nombre);
        // A parameter window's record holds no conditions: it takes those of the window
        // before it.
        EXPECT_EQ(despues[i].Condiciones, antes[i].Condiciones);
    }
    graficador = dynamic_cast<TFormGraficador*>(Manejador().Ventana(0));
    ASSERT_NE(graficador, nullptr);
    // It shows what it drew, and runs again to the same values.
    EXPECT_EQ(serie(*graficador), corrida);
    Ventana->Activar(graficador);
    Ventana->Accion("Ejecutar1")->trigger();
    EsperarFin(*graficador);
    EXPECT_EQ(serie(*graficador), corrida);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}

} // namespace

TEST_F(USegundaHora, ElDiagramaCausalCreceConLasHerramientasSeLeeEnLaMatrizYGeneraElModelo)
{
    AbrirEjemplo("poblacion_causal.trm");
    if (HasFatalFailure())
        return;
    auto* f = dynamic_cast<TFormInfluencias*>(Proyecto().Influencias());
    ASSERT_NE(f, nullptr);
    auto& datos = dynamic_cast<TDatosProyectoInfluencia&>(Datos());
    TEditorInfluencias& editor = *f->Editor();
    Ventana->Activar(f->Ventana());
    f->Ventana()->showMaximized();
    editor.SetZoomValor(1);
    QWidget* lienzo = editor.Lienzo();
    const auto nodo = [&](const char* Nombre) -> TElemento* {
        for (int i = 0; i < datos.ListaElementosI()->Count(); ++i)
            if (TElemento* e = datos.ListaElementosI()->Get(i); e->Identificador() == Nombre)
                return e;
        return nullptr;
    };
    const auto centro = [](TObjeto* O) {
        const TRectangulo& r = ObtenerVariablesGraficas(O)->Rct;
        return QPoint(r.Left + r.Right / 2, r.Top + r.Bottom / 2);
    };
    const auto clic = [&](QPoint P) {
        QTest::mousePress(lienzo, Qt::LeftButton, {}, P);
        QTest::mouseRelease(lienzo, Qt::LeftButton, {}, P);
    };
    const auto arrastrar = [&](QPoint Desde, QPoint Hasta) {
        QTest::mousePress(lienzo, Qt::LeftButton, {}, Desde);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(lienzo, Desde + (Hasta - Desde) * i / 4);
        QTest::mouseRelease(lienzo, Qt::LeftButton, {}, Hasta);
    };
    // A new node from the tool bar, with the name it is given.
    const auto nuevo = [&](QPoint P) -> TElemento* {
        Ventana->Accion("TBnElementoI")->trigger();
        const int antes = datos.ListaElementosI()->Count();
        clic(P);
        EXPECT_EQ(datos.ListaElementosI()->Count(), antes + 1);
        return datos.ListaElementosI()->Get(datos.ListaElementosI()->Count() - 1);
    };
    // A line drawn with a tool, then its sign (and delay) from its own menu.
    const auto unir = [&](const char* Herramienta, TElemento* O, TElemento* D,
                          std::vector<const char*> Menu) -> TLineaInfluencia* {
        Ventana->Accion(Herramienta)->trigger();
        const int antes = datos.ListaLineaInfluencia()->Count();
        arrastrar(centro(O), centro(D));
        EXPECT_EQ(datos.ListaLineaInfluencia()->Count(), antes + 1) << O->Identificador();
        if (datos.ListaLineaInfluencia()->Count() != antes + 1)
            return nullptr;
        auto* l = dynamic_cast<TLineaInfluencia*>(datos.ListaLineaInfluencia()->Linea(antes));
        const TRectangulo r = l->Rect();
        QPoint enLinea;
        for (int x = r.Left; x < r.Right && enLinea.isNull(); ++x)
            for (int y = r.Top; y < r.Bottom; ++y)
                if (datos.ListaLineaInfluencia()->InLinea(x, y) == l &&
                    !datos.ListaElementosI()->ElementoClicI(x, y)) {
                    enLinea = {x, y};
                    break;
                }
        EXPECT_FALSE(enLinea.isNull());
        QTest::mousePress(lienzo, Qt::RightButton, {}, enLinea);
        editor.MenuLineas()->hide();
        QTest::mouseRelease(lienzo, Qt::RightButton, {}, enLinea);
        EXPECT_TRUE(l->Selected());
        for (const char* texto : Menu) {
            QAction* accion = nullptr;
            for (QAction* a : editor.MenuLineas()->actions())
                if (a->text() == QString::fromUtf8(texto))
                    accion = a;
            EXPECT_NE(accion, nullptr) << texto;
            if (accion)
                accion->trigger();
        }
        return l;
    };

    // Immigration into the region, damped with a delay by how crowded it looks: a third,
    // balancing loop drawn through a clone of the population.
    TElemento* poblacion = nodo("Poblacion");
    ASSERT_NE(poblacion, nullptr);
    TElemento* inmigracion = nuevo({340, 20});
    TElemento* atractivo = nuevo({560, 20});
    ASSERT_TRUE(inmigracion && atractivo);
    const std::string in = inmigracion->Identificador(), at = atractivo->Identificador();
    EXPECT_NE(in, at);
    const TRectangulo rp = ObtenerVariablesGraficas(poblacion)->Rct;
    Ventana->Accion("TBnClonI")->trigger();
    const int nodos = datos.ListaElementosI()->Count();
    clic(centro(poblacion));
    ASSERT_EQ(datos.ListaElementosI()->Count(), nodos + 1);
    TElemento* clon = datos.ListaElementosI()->Get(nodos);
    ASSERT_EQ(clon->Tipo(), TTipoElemento::Clon);
    EXPECT_EQ(clon->Original(), poblacion);
    // Made over its original, it is moved aside as it stays selected.
    EXPECT_TRUE(ObtenerVariablesGraficas(clon)->IsSelected);
    editor.MoverSeleccion(760 - rp.Left, 30 - rp.Top);
    EXPECT_GT(ObtenerVariablesGraficas(clon)->Rct.Left, 650);
    TLineaInfluencia* entra = unir("TBnMaterialI", inmigracion, poblacion, {"Relación +"});
    TLineaInfluencia* percibe = unir("TBnInformacionI", clon, atractivo, {"Relación -", "Retardo"});
    TLineaInfluencia* atrae = unir("TBnInformacionI", atractivo, inmigracion, {"Relación +"});
    ASSERT_TRUE(entra && percibe && atrae);
    EXPECT_EQ(entra->Lineatipo(), kLineaMaterial);
    EXPECT_EQ(percibe->TipoInfluencia(), TTipoInfluencia::tiNegativa);
    EXPECT_EQ(percibe->LineaRetardo(), kLineaRetardo);
    EXPECT_EQ(atrae->LineaRetardo(), "");
    Ventana->Accion("TBnCicloI")->trigger();
    clic({560, 100});
    auto* ciclo = dynamic_cast<TCicloInfluencia*>(
        datos.ListaElementosI()->Get(datos.ListaElementosI()->Count() - 1));
    ASSERT_NE(ciclo, nullptr);
    // The whole region in a sector.
    Ventana->Accion("TBnSectorI")->trigger();
    arrastrar({5, 5}, {820, 420});
    ASSERT_EQ(datos.ListaSectorI()->Count(), 1);
    EXPECT_FALSE(f->Guardado());
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();

    // The matrix: a row and a column per node (not the loops nor the clone), the sign of each
    // relation where its origin's row meets its destination's column; the clone's line is the
    // population's.
    Ventana->Accion("MatrizdeRelaciones1")->trigger();
    ASSERT_EQ(f->TipoVista(), viMatriz);
    const TSGInfluencias& m = *f->Matriz();
    ASSERT_EQ(m.rowCount(), 8);
    ASSERT_EQ(m.columnCount(), 8);
    const auto fila = [&m](const std::string& Nombre) {
        for (int i = 1; i < m.rowCount(); ++i)
            if (m.Celda(0, i) == QString::fromStdString(Nombre))
                return i;
        ADD_FAILURE() << Nombre;
        return 0;
    };
    const auto columna = [&m](const std::string& Nombre) {
        for (int i = 1; i < m.columnCount(); ++i)
            if (m.Celda(i, 0) == QString::fromStdString(Nombre))
                return i;
        ADD_FAILURE() << Nombre;
        return 0;
    };
    struct TRelacion {
        std::string Origen;
        std::string Destino;
        const char* Signo;
    };
    const TRelacion relaciones[] = {
        {"Nacimientos", "Poblacion", "+"}, {"Muertes", "Poblacion", "-"},
        {"Poblacion", "Nacimientos", "+"}, {"Poblacion", "Muertes", "+"},
        {"TasaNatalidad", "Nacimientos", "+"}, {"VidaMedia", "Muertes", "-"},
        {in, "Poblacion", "+"}, {"Poblacion", at, "-"}, {at, in, "+"},
        // No relation, either way.
        {in, at, ""}, {"TasaNatalidad", "Muertes", ""}, {"Poblacion", in, ""}};
    for (const TRelacion& r : relaciones)
        EXPECT_EQ(m.Celda(columna(r.Destino), fila(r.Origen)), QString::fromLatin1(r.Signo))
            << r.Origen << " -> " << r.Destino;

    // Generated from the window's list: the delayed perception becomes a delay element.
    Ventana->Accion("GenerarForrester2")->trigger();
    ASSERT_EQ(f->TipoVista(), viGenerar);
    TVLEGenerarF& lista = *f->ListaGenerar();
    ASSERT_EQ(lista.rowCount(), 7);
    const std::pair<std::string, const char*> tipos[] = {
        {"Nacimientos", "Flujo"},       {"Poblacion", "Nivel"},   {"Muertes", "Flujo"},
        {"TasaNatalidad", "Parametro"}, {"VidaMedia", "Parametro"},
        {in, "Flujo"},                  {at, "Retardo"}};
    for (int i = 0; i < lista.rowCount(); ++i) {
        const QString nombre = lista.item(i, 0)->text();
        const auto* t = std::find_if(std::begin(tipos), std::end(tipos), [&](const auto& T) {
            return nombre == QString::fromStdString(T.first);
        });
        ASSERT_NE(t, std::end(tipos)) << nombre.toStdString();
        lista.Elegir(i, QString::fromLatin1(t->second));
    }
    Mensajes.Textos.clear();
    QTest::mouseClick(f->BotonAceptar(), Qt::LeftButton);
    EXPECT_EQ(Mensajes.Textos.join("|"), "Se han generado 7 Elementos del Diagrama de Forrester");
    for (auto [nombre, tipo] : tipos) {
        ASSERT_NE(E(nombre), nullptr) << nombre;
        EXPECT_EQ(E(nombre)->Tipo(), TipoDeGeneracion(tipo)) << nombre;
    }
    // Each flow hangs on the level its material line named, on the side it drew.
    struct TCanal {
        std::string Flujo;
        TElemento* Origen;
        TElemento* Destino;
    };
    TElemento* nivel = E("Poblacion");
    for (const TCanal& c : {TCanal{"Nacimientos", nullptr, nivel},
                            TCanal{"Muertes", nivel, nullptr},
                            TCanal{in, nullptr, nivel}}) {
        auto* flujo = dynamic_cast<TFlujo*>(E(c.Flujo));
        ASSERT_NE(flujo, nullptr) << c.Flujo;
        EXPECT_EQ(flujo->Canal().Origen(), c.Origen) << c.Flujo;
        EXPECT_EQ(flujo->Canal().Destino(), c.Destino) << c.Flujo;
    }
    auto* nivelDinamico = dynamic_cast<TNivelDinamico*>(nivel);
    ASSERT_NE(nivelDinamico, nullptr);
    EXPECT_EQ(nivelDinamico->FlujosLlegan().Count(), 2);
    EXPECT_GE(nivelDinamico->FlujosLlegan().IndexOf(dynamic_cast<TFlujo*>(E(in))), 0);
    // The causal diagram itself is as drawn.
    EXPECT_EQ(datos.ListaElementosI()->Count(), 11);
    EXPECT_EQ(datos.ListaLineaInfluencia()->Count(), 9);
}
