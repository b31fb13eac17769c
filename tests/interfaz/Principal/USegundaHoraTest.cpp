// A modeller's second hour, through the real main window and the shipped examples: a scenario
// analysis made from the menu, run, paused, resumed and read; the fuzzy controller's dashboard
// switched between design and run from the "Animadores" window and run; its fuzzy system
// opened in "ESTABLECER FIS"; the influence window brought up from the window menu; the causal
// example grown with the influence window's tools, its matrix read and its stock-and-flow
// elements generated; and the predator-prey model given a fuzzy element built in the editor, a
// dashboard whose picture moves with the populations and a causal diagram, saved and reopened.
#include "ApoyoPrimeraHora.h"

#include "Animador/Componentes/Boton/UButtonAnim.h"
#include "Animador/Componentes/Dial/UDialAnim.h"
#include "Animador/Componentes/Etiqueta/UEtiquetaAnim.h"
#include "Animador/Componentes/Imagen/UFormPropiedades.h"
#include "Animador/Componentes/Imagen/UImagenAnim.h"
#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Animador/Componentes/track/UDCTrackBar.h"
#include "Animador/Componentes/track/UTrackAnim.h"
#include "Animador/UAnimadorDisenable.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "Animador/UFormCondicionesAnimador.h"
#include "Animador/UFormProyectosAnim.h"
#include "Comunes/Tracker.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UUtilidades.h"
#include "Editor/ULienzo.h"
#include "Fis/UFIS.h"
#include "Fis/UFormContenedorEditorFis.h"
#include "Fis/UPanelGrafica3d.h"
#include "Fis/USuperficieFis.h"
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

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <sstream>

namespace {

// The fuzzy element the walk adds to the predator-prey model: how hungry the predators are,
// from both populations, as a hunting effort.
const TSistemaDosEntradas kApetito{"Presas", "Depredadores", "Esfuerzo"};
const char* const kEsfuerzo = "Apetito_ESFUERZO";

// The moving picture: its top-left at (40, 376) with no animals, four pixels to the right a
// prey and four upwards a predator.
const QPoint kOrigenImagen(40, 376);
constexpr double kEscalaImagen = 0.25;

QPoint LugarDeLaImagen(double Presas, double Depredadores)
{
    return kOrigenImagen + QPoint(int(std::nearbyint(Presas / kEscalaImagen)),
                                  int(std::nearbyint(Depredadores / -kEscalaImagen)));
}

std::vector<double> Serie(TGraficaBase& G, int S)
{
    std::vector<double> v;
    for (size_t k = 0; k < G.NumPuntosChart(S); ++k)
        v.push_back(G.PuntoChart(S, k).Y);
    return v;
}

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
    /// A new animator made through the main window's menu; null (the test failing) when none
    /// came.
    TFormAnimadorDisenable* NuevoAnimadorDesdeElMenu()
    {
        const int antes = Manejador().NumVentanas();
        Ventana->Accion("NuevoAnimador1")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Manejador().NumVentanas(), antes + 1);
        return Manejador().NumVentanas() > antes
                   ? dynamic_cast<TFormAnimadorDisenable*>(Manejador().Ventana(antes))
                   : nullptr;
    }
    /// The fuzzy example opened through the main window, and its designed window; null when
    /// either fails.
    TFormAnimadorDisenable* AbrirElTablero()
    {
        AbrirEjemplo("control_difuso.trm");
        return HasFatalFailure() ? nullptr : Tablero();
    }
    /// The tool of a window's book whose text is Texto.
    static QAction* Herramienta(TGraficador& Libro, const QString& Texto)
    {
        for (QAction* a : Libro.Barra().actions())
            if (a->text() == Texto)
                return a;
        return nullptr;
    }
    /// Ver > Animadores: the row of the window Nombre selected and the list's button Boton
    /// ("TBDisenar" or "TBEjecutar") pressed; the list closed.
    void DesdeLaLista(const std::string& Nombre, const char* Boton)
    {
        Ventana->Accion("Animadores1")->trigger();
        auto* lista = Ventana->AreaHijas()->findChild<TFormProyectosAnim*>();
        ASSERT_NE(lista, nullptr);
        EXPECT_TRUE(lista->isVisible());
        auto* filas = lista->findChild<QTreeWidget*>(QStringLiteral("LVFormularios"));
        ASSERT_NE(filas, nullptr);
        QTreeWidgetItem* fila = nullptr;
        for (int i = 0; i < filas->topLevelItemCount(); ++i)
            if (filas->topLevelItem(i)->text(0).toStdString() == Nombre)
                fila = filas->topLevelItem(i);
        ASSERT_NE(fila, nullptr) << Nombre;
        QTest::mouseClick(filas->viewport(), Qt::LeftButton, {},
                          filas->visualItemRect(fila).center());
        lista->findChild<QAction*>(QString::fromLatin1(Boton))->trigger();
        // Closed by its frame, as the user does.
        lista->parentWidget()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The influence window's canvas, at zoom 1.
    TFormInfluencias& Influencias()
    {
        auto* f = dynamic_cast<TFormInfluencias*>(Proyecto().Influencias());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    TDatosProyectoInfluencia& DatosI() { return dynamic_cast<TDatosProyectoInfluencia&>(Datos()); }
    QWidget* LienzoI() { return Influencias().Editor()->Lienzo(); }
    static QPoint CentroI(TObjeto* O)
    {
        const TRectangulo& r = ObtenerVariablesGraficas(O)->Rct;
        return QPoint(r.Left + r.Right / 2, r.Top + r.Bottom / 2);
    }
    void ClicI(QPoint P)
    {
        QTest::mousePress(LienzoI(), Qt::LeftButton, {}, P);
        QTest::mouseRelease(LienzoI(), Qt::LeftButton, {}, P);
    }
    /// A drag as a hand makes it: out of the first node through its border, let go just inside
    /// the last on the side it came from (the ends of a line follow the pointer over a node).
    void ArrastrarI(QPoint Desde, QPoint Hasta)
    {
        const QPointF d(Hasta - Desde);
        const QPoint borde = (d * (3 / std::max(1.0, std::hypot(d.x(), d.y())))).toPoint();
        QTest::mousePress(LienzoI(), Qt::LeftButton, {}, Desde);
        QTest::mouseMove(LienzoI(), Desde + borde);
        for (int i = 1; i <= 3; ++i)
            QTest::mouseMove(LienzoI(), Desde + (Hasta - Desde) * i / 4);
        QTest::mouseMove(LienzoI(), Hasta - borde * 2);
        QTest::mouseMove(LienzoI(), Hasta - borde);
        QTest::mouseRelease(LienzoI(), Qt::LeftButton, {}, Hasta - borde);
    }
    /// A new node from the tool bar.
    TElemento* NodoNuevo(QPoint P)
    {
        TListaElementosInfluencia& nodos = *DatosI().ListaElementosI();
        Ventana->Accion("TBnElementoI")->trigger();
        const int antes = nodos.Count();
        ClicI(P);
        EXPECT_EQ(nodos.Count(), antes + 1);
        return nodos.Count() > antes ? nodos.Get(nodos.Count() - 1) : nullptr;
    }
    /// A line drawn with a tool, then its sign (and delay) from its own menu.
    TLineaInfluencia* Unir(const char* Herramienta, TElemento* O, TElemento* D,
                           std::vector<const char*> Menu)
    {
        TDatosProyectoInfluencia& datos = DatosI();
        TEditorInfluencias& editor = *Influencias().Editor();
        Ventana->Accion(Herramienta)->trigger();
        const int antes = datos.ListaLineaInfluencia()->Count();
        ArrastrarI(CentroI(O), CentroI(D));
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
        QTest::mousePress(LienzoI(), Qt::RightButton, {}, enLinea);
        editor.MenuLineas()->hide();
        QTest::mouseRelease(LienzoI(), Qt::RightButton, {}, enLinea);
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
    }

    /// The fuzzy element "Apetito" drawn beside the predator-prey model and fed by both
    /// populations; its system built in "ESTABLECER FIS", tried on the step-by-step page and
    /// drawn on the graphs page, then accepted. The hunt then follows its output. Null when
    /// the element or its system failed.
    TFisDinamico* AgregarApetito()
    {
        Ventana->Activar(Forrester().Ventana());
        Forrester().Ventana()->showMaximized();
        if (!Dibujar(TTipoElemento::FIS, {720, 60}, "Apetito"))
            return nullptr;
        EXPECT_TRUE(Enlazar("Presas", "Apetito"));
        EXPECT_TRUE(Enlazar("Depredadores", "Apetito"));
        bool editado = false;
        ResponderModal<TFormContenedorEditorFis>([&](TFormContenedorEditorFis& w) {
            editado = true;
            kApetito.ConstruirEnElEditor(w);
            ProbarPasoAPaso(w);
            Capturar("segunda-hora-fis-paso", w);
            DibujarSuperficie(w);
            Capturar("segunda-hora-fis-superficie", w);
            QTest::mouseClick(w.BBAceptar, Qt::LeftButton);
        });
        ResponderModal<TFormPropiedadesElemento>([](TFormPropiedadesElemento& d) {
            QTest::mouseClick(d.BBFis, Qt::LeftButton);
            d.reject();
        });
        const QPoint c = Centro(E("Apetito"));
        Clic(c);
        QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, c);
        EXPECT_TRUE(editado);
        auto* apetito = dynamic_cast<TFisDinamico*>(E("Apetito"));
        EXPECT_NE(apetito, nullptr);
        if (!editado || !apetito)
            return nullptr;
        // Hungrier predators hunt harder: the hunt scales with the effort about its middle. A
        // link from the fuzzy element offers its outputs.
        EXPECT_TRUE(Enlazar("Apetito", "Caza"));
        EXPECT_TRUE(Definir(E("Caza"), std::string("TasaCaza*Encuentros*") + kEsfuerzo + "/50"));
        return apetito;
    }
    /// The step-by-step page on 60 prey and 15 predators: few predators among many prey ask
    /// for the most effort, by two rules.
    static void ProbarPasoAPaso(TFormContenedorEditorFis& W)
    {
        W.General->setCurrentIndex(TFormContenedorEditorFis::pgPasoAPaso);
        W.PPEditValoresEntrada->setFocus();
        W.PPEditValoresEntrada->selectAll();
        QTest::keyClicks(W.PPEditValoresEntrada, QStringLiteral("60 15"));
        QTest::keyClick(W.PPEditValoresEntrada, Qt::Key_Return);
        EXPECT_EQ(W.PPEditValoresEntrada->text(), QStringLiteral("[60,15]"));
        W.BJugar->click();
        const double esfuerzo = kApetito.Salida1(60, 15);
        EXPECT_GT(esfuerzo, 60);
        ASSERT_EQ(W.ListaDeSalidas->count(), 1);
        EXPECT_EQ(W.ListaDeSalidas->item(0)->text(),
                  DeWin1252("ESFUERZO = " + NumeroATexto(esfuerzo)));
        EXPECT_EQ(W.listaReglasActivas->count(), 2);
    }
    /// The graphs page's surface of the effort over both populations, drawn to its end.
    static void DibujarSuperficie(TFormContenedorEditorFis& W)
    {
        W.General->setCurrentIndex(TFormContenedorEditorFis::pgGraficas);
        EXPECT_EQ(W.HojaGraficaEjeX->currentText(), QStringLiteral("PRESAS"));
        EXPECT_EQ(W.HojaGraficaEjeY->currentText(), QStringLiteral("DEPREDADORES"));
        EXPECT_EQ(W.HojaGraficaEjeSalida->currentText(), QStringLiteral("ESFUERZO"));
        W.HojaGraficaButton3D->click();
        W.Plot3D1->EsperarDibujo();
        QApplication::processEvents();
        const TSuperficieFis& s = W.Plot3D1->Ultima();
        ASSERT_EQ(s.Evaluadas, TSuperficieFis::kCeldas);
        EXPECT_EQ(W.FlatGauge1->value(), TSuperficieFis::kCeldas);
        constexpr int n = TSuperficieFis::kLado;
        for (auto [i, j] : {std::pair{1, 1}, {1, n}, {n, 1}, {n, n}, {n / 2, n / 3}})
            EXPECT_NEAR(s.Celda(i, j), kApetito.Salida1(s.X(i), s.Y(j)), 1e-9) << i << ", " << j;
        EXPECT_GT(s.Celda(n, 1), s.Celda(1, n));
    }

    /// A designed window made from the menu with the model's graph window in front, with a
    /// picture drawn with the "Imagen" tool, loaded through its "Imagen..." item, fitted in
    /// "Propiedades" and moved in "Prop. Movimiento" by the prey to the right and the
    /// predators upwards; its conditions keep the picture where the run ends. Left in run,
    /// from the "Animadores" list. Null when any of it failed.
    TFormAnimadorDisenable* TableroConImagen()
    {
        Ventana->Activar(dynamic_cast<QWidget*>(Manejador().Ventana(0)));
        const int antes = Manejador().NumVentanas();
        Ventana->Accion("NuevoAnimador1")->trigger();
        EXPECT_EQ(Manejador().NumVentanas(), antes + 1);
        auto* tablero = antes < Manejador().NumVentanas()
                            ? dynamic_cast<TFormAnimadorDisenable*>(Manejador().Ventana(antes))
                            : nullptr;
        EXPECT_NE(tablero, nullptr);
        if (!tablero)
            return nullptr;
        EXPECT_EQ(tablero->AnimadorDisenable().Estado(), ecDiseno);
        tablero->parentWidget()->resize(640, 540);
        Banda(*tablero, BtImagen, kOrigenImagen, kOrigenImagen + QPoint(30, 30));
        auto* imagen = tablero->Panel()->findChild<TImagenAnim*>();
        EXPECT_NE(imagen, nullptr);
        if (!imagen)
            return nullptr;
        EXPECT_EQ(imagen->pos(), kOrigenImagen);

        // A round picture on a white ground, which lets the panel through.
        QImage dibujo(24, 24, QImage::Format_RGB32);
        dibujo.fill(Qt::white);
        {
            QPainter p(&dibujo);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::darkRed);
            p.drawEllipse(2, 2, 20, 20);
        }
        EXPECT_TRUE(dibujo.save(QString::fromStdString(Ruta("zorro.png").string())));
        Dialogos.NombresImagen = {Ruta("zorro.png")};
        // Each item from the picture's own menu, opened with the right button.
        const auto item = [&](const char* Texto) {
            QTest::mouseClick(tablero->Disenador().MAS()->Movedor(), Qt::RightButton, {},
                              imagen->geometry().center());
            QMenu* menu = tablero->Disenador().Menu();
            EXPECT_NE(menu, nullptr);
            QAction* accion = nullptr;
            if (menu) {
                for (QAction* a : menu->actions())
                    if (a->text() == QString::fromLatin1(Texto))
                        accion = a;
                menu->hide();
            }
            EXPECT_NE(accion, nullptr) << Texto;
            if (accion)
                accion->trigger();
        };
        item("Imagen...");
        EXPECT_TRUE(imagen->ConImagen());
        QSize panel;
        TGuion guion({[](QDialog& D) {
                          Hijo<QCheckBox>(D, "CBAutoAjustar")->setChecked(true);
                          Hijo<QCheckBox>(D, "CBTransparente")->setChecked(true);
                          Hijo<QPushButton>(D, "BtnAceptar")->click();
                      },
                      [&](QDialog& D) {
                          auto& f = dynamic_cast<TFormPropiedades&>(D);
                          const auto eje = [](auto& Eje, const char* Variable, double Escala,
                                              int Origen) {
                              Eje.CBActivar->setChecked(true);
                              const int i = Eje.CBTrayectoria->findText(
                                  QString::fromLatin1(Variable), Qt::MatchFixedString);
                              EXPECT_GE(i, 0) << Variable;
                              Eje.CBTrayectoria->setCurrentIndex(i);
                              Eje.EditEscala->setText(QString::number(Escala));
                              Eje.EditOrigen->setText(QString::number(Origen));
                          };
                          eje(f.EjeX, "Presas", kEscalaImagen, kOrigenImagen.x());
                          eje(f.EjeY, "Depredadores", -kEscalaImagen, kOrigenImagen.y());
                          // It shows anywhere on the panel.
                          panel = imagen->parentWidget()->size();
                          f.EditXIni->setText(QStringLiteral("0"));
                          f.EditYIni->setText(QStringLiteral("0"));
                          f.EditXFin->setText(QString::number(panel.width()));
                          f.EditYFin->setText(QString::number(panel.height()));
                          f.BAceptar->click();
                      }});
        item("Propiedades");
        item("Prop. Movimiento");
        EXPECT_EQ(guion.Hechos(), 2u);
        EXPECT_EQ(imagen->size(), QSize(24, 24));
        const TMovimiento& m = imagen->Movimiento();
        EXPECT_TRUE(m.PermitirMoverseX() && m.PermitirMoverseY());
        EXPECT_TRUE(IgualesSinMayusculas(m.NomVariableX(), "Presas"));
        EXPECT_TRUE(IgualesSinMayusculas(m.NomVariableY(), "Depredadores"));
        EXPECT_EQ(m.EscalaY(), -kEscalaImagen);
        EXPECT_EQ(m.RectVista(), (TRectangulo{0, 0, panel.width(), panel.height()}));

        // Its conditions, the graph window's, but the picture stays where the run ends.
        bool condiciones = false;
        ResponderModal<TFCondicionesAnimador>([&](TFCondicionesAnimador& d) {
            condiciones = true;
            EXPECT_TRUE(d.CBRegresarEstadoInicial->isChecked());
            d.CBRegresarEstadoInicial->setChecked(false);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BBAceptar")),
                              Qt::LeftButton);
        });
        Ventana->Activar(tablero);
        Ventana->Accion("CondicionesdeSimulacin1")->trigger();
        EXPECT_TRUE(condiciones);
        EXPECT_FALSE(tablero->Condiciones()->CondicionesAnimacion().VolverEstadoInicial());
        EXPECT_EQ(tablero->Condiciones()->CondicionesSimulacion().TiempoFinal(), 50);
        DesdeLaLista(tablero->Nombre(), "TBEjecutar");
        EXPECT_EQ(tablero->AnimadorDisenable().Estado(), ecEjecucion);
        return tablero;
    }
    /// Runs the designed window from the menu at full speed: the values at each recorded point,
    /// and where its picture was drawn then.
    struct TCorridaImagen {
        std::vector<std::map<std::string, double>> Puntos;
        std::vector<QPoint> Lugares;
    };
    TCorridaImagen CorrerTablero(TFormAnimadorDisenable& Tablero)
    {
        auto* imagen = Tablero.Panel()->findChild<TImagenAnim*>();
        EXPECT_NE(imagen, nullptr);
        if (!imagen)
            return {};
        TCondicionesAnimador rapido;
        rapido.Asignar(*Tablero.Condiciones());
        rapido.CondicionesAnimacion().SetVelocidad(10);
        Tablero.SetCondiciones(rapido);
        TCorridaImagen corrida;
        imagen->Movimiento().SetOnDibujar([imagen, &corrida](const TPunto& p) {
            imagen->Dibujar(p);
            corrida.Lugares.push_back(imagen->pos());
        });
        TGrabadorControl grabador;
        Tablero.Animador().AgregarControl(&grabador);
        grabador.SetListaVariables(Tablero.Animador().Motor()->ListaElementos());
        Ventana->Activar(&Tablero);
        Ventana->Accion("Ejecutar1")->trigger();
        EsperarFin(Tablero);
        Tablero.Animador().QuitarControl(&grabador);
        imagen->Movimiento().SetOnDibujar([imagen](const TPunto& p) { imagen->Dibujar(p); });
        corrida.Puntos = grabador.Puntos;
        return corrida;
    }
    /// The picture was at the place of the populations at every point, and stays at the last.
    void LaImagenSigueALasPoblaciones(TFormAnimadorDisenable& Tablero, const TCorridaImagen& C)
    {
        ASSERT_EQ(C.Puntos.size(), 51u);
        ASSERT_EQ(C.Lugares.size(), C.Puntos.size());
        for (size_t k = 0; k < C.Puntos.size(); ++k)
            EXPECT_EQ(C.Lugares[k],
                      LugarDeLaImagen(C.Puntos[k].at("PRESAS"), C.Puntos[k].at("DEPREDADORES")))
                << k;
        auto* imagen = Tablero.Panel()->findChild<TImagenAnim*>();
        ASSERT_NE(imagen, nullptr);
        EXPECT_EQ(imagen->pos(), C.Lugares.back());
        EXPECT_TRUE(imagen->isVisible());
        // The same values as a plain run of the model.
        const auto simple = Correr(Datos(), {"Presas", "Depredadores"}, 50);
        ASSERT_EQ(simple.at("Presas").size(), C.Puntos.size());
        for (size_t k = 0; k < C.Puntos.size(); ++k) {
            EXPECT_EQ(C.Puntos[k].at("PRESAS"), simple.at("Presas")[k]) << k;
            EXPECT_EQ(C.Puntos[k].at("DEPREDADORES"), simple.at("Depredadores")[k]) << k;
        }
    }
    /// The graph window's run from the menu: every series it draws.
    std::vector<std::vector<double>> CorrerGraficas()
    {
        auto* graficas = dynamic_cast<TFormGraficador*>(Manejador().Ventana(0));
        EXPECT_NE(graficas, nullptr);
        if (!graficas)
            return {};
        Ventana->Activar(graficas);
        Ventana->Accion("Ejecutar1")->trigger();
        EsperarFin(*graficas);
        std::vector<std::vector<double>> series;
        TGraficaBase& g = graficas->Graficador().Vista(0)->Grafica();
        for (int i = 0; i < g.NumSeriesChart(); ++i)
            series.push_back(Serie(g, i));
        return series;
    }
};

double Media(const std::vector<double>& V)
{
    return std::accumulate(V.begin(), V.end(), 0.0) / double(V.size());
}

/// "Análisis por Parámetros" filled as a user does: the parameter, the watched variable, the
/// variation and a number of further runs, then Aceptar.
void AceptarVariacion(QDialog& D, const char* Parametro, const char* Variable,
                      const char* Variacion, int Iteraciones)
{
    const auto elegir = [&D](const char* Lista, const char* Texto) {
        auto* c = Hijo<QComboBox>(D, Lista);
        c->setCurrentIndex(c->findText(QString::fromLatin1(Texto), Qt::MatchFixedString));
        EXPECT_GE(c->currentIndex(), 0) << Lista;
    };
    elegir("CBParametros", Parametro);
    elegir("CBParamVarSelec", Variable);
    Hijo<QLineEdit>(D, "Variacion")->setText(QString::fromLatin1(Variacion));
    Hijo<QRadioButton>(D, "RBIteraciones")->click();
    Hijo<QSpinBox>(D, "SEIteraciones")->setValue(Iteraciones);
    Hijo<QPushButton>(D, "BBAceptar")->click();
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
    TGuion guion({[](QDialog& D) { AceptarVariacion(D, "TasaProduccion", "Fabrica", "1", 9); }});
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

TEST_F(USegundaHora, LaVariacionDelREADMECorreBajoElEscenarioDeLaBarraYDaCurvasDistintas)
{
    AbrirEjemplo("cadena_suministro.trm");
    if (HasFatalFailure())
        return;
    const QString alta = QStringLiteral("Demanda Alta");
    Ventana->Activar(dynamic_cast<QWidget*>(Manejador().Ventana(0)));
    Ventana->Accion("VariaciondeParmetros1")->trigger();
    ASSERT_EQ(Manejador().NumVentanas(), 2);
    auto* forma = dynamic_cast<TFormGraficadorParametros*>(Manejador().Ventana(1));
    ASSERT_NE(forma, nullptr);
    // The status bar names what the window is.
    EXPECT_EQ(Ventana->PanelEstado(2)->text(),
              QString::fromUtf8("análisis de sensibilidad por parámetros"));

    // As the README says: the run's scenario in the Simulación bar, then the adjustment time
    // from its own 4 up by 2 a run, five runs, the shop watched.
    auto* corrida = Ventana->findChild<QComboBox*>("CBEscenario");
    ASSERT_NE(corrida, nullptr);
    corrida->setCurrentIndex(corrida->findText(alta));
    ASSERT_NE(forma->Escenario(), nullptr);
    EXPECT_EQ(forma->Escenario()->Nombre(), alta.toStdString());
    TGraficador& libro = forma->Graficador();
    TGuion guion({[](QDialog& D) { AceptarVariacion(D, "TiempoAjuste", "Tienda", "2", 4); }});
    Herramienta(libro, QStringLiteral("Trayectorias"))->trigger();
    ASSERT_EQ(guion.Hechos(), 1u);
    Ventana->Activar(forma);
    Ventana->Accion("Ejecutar1")->trigger();
    EsperarFin(*forma);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();

    // Each curve is the plain run of "Demanda Alta" with its adjustment time.
    TVistaGraficadorBase& vista = *libro.Vista(0);
    ASSERT_EQ(vista.Grafica().NumSeriesChart(), 5);
    TEscenario* escenario = Datos().ListaEscenarios()->IsIn(alta.toStdString());
    ASSERT_NE(escenario, nullptr);
    TItemEsc* tiempo = escenario->GetItemEsc(E("TiempoAjuste"));
    const std::string propio = tiempo ? tiempo->Contenido() : E("TiempoAjuste")->Definicion();
    ASSERT_EQ(propio, "4");
    std::vector<double> minimos, finales;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const std::string valor = std::to_string(4 + 2 * k);
        if (tiempo)
            tiempo->SetContenido(valor);
        else
            E("TiempoAjuste")->SetDefinicion(valor);
        const std::vector<double> simple =
            Correr(Datos(), {"Tienda"}, 40, alta.toStdString()).at("Tienda");
        ASSERT_EQ(simple.size(), 41u);
        EXPECT_EQ(Serie(vista.Grafica(), k), simple);
        minimos.push_back(*std::min_element(simple.begin(), simple.end()));
        finales.push_back(simple.back());
    }
    if (tiempo)
        tiempo->SetContenido(propio);
    else
        E("TiempoAjuste")->SetDefinicion(propio);
    // What the README tells the reader to look for: the slower the adjustment, the deeper
    // the shop's stock falls, all settling back toward 60.
    for (int k = 1; k < 5; ++k)
        EXPECT_LT(minimos[k], minimos[k - 1]) << k;
    EXPECT_LT(minimos[0], 40);
    EXPECT_GT(minimos[4], 30);
    for (int k = 0; k < 5; ++k)
        RecordProperty("Tienda" + std::to_string(4 + 2 * k),
                       std::to_string(minimos[k]) + " " + std::to_string(finales[k]));

    // Read back from the file, a parameter window (whose record names no scenario) runs under
    // the scenario of the window before it, as it takes that window's conditions.
    Ventana->Activar(dynamic_cast<QWidget*>(Manejador().Ventana(0)));
    corrida->setCurrentIndex(corrida->findText(alta));
    Ventana->Activar(forma);
    corrida->setCurrentIndex(corrida->findText(QString::fromLatin1(kNombreEscenarioPorDefecto)));
    EXPECT_EQ(forma->Escenario()->Nombre(), kNombreEscenarioPorDefecto);
    Ventana->Accion("Guardarproyecto1")->trigger();
    CerrarYReabrir();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Manejador().NumVentanas(), 2);
    ASSERT_NE(Manejador().Ventana(1)->Escenario(), nullptr);
    EXPECT_EQ(Manejador().Ventana(1)->Escenario()->Nombre(), alta.toStdString());
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}

TEST_F(USegundaHora, ElTableroSeDisenaYCorreDesdeLaListaYSuSistemaSeAbreEnElEditor)
{
    TFormAnimadorDisenable* tablero = AbrirElTablero();
    ASSERT_NE(tablero, nullptr);
    EXPECT_EQ(tablero->AnimadorDisenable().Estado(), ecEjecucion);

    // The "Animadores" window lists it; its buttons switch it to design and back to run.
    DesdeLaLista(tablero->Nombre(), "TBDisenar");
    EXPECT_EQ(tablero->AnimadorDisenable().Estado(), ecDiseno);
    EXPECT_EQ(Manejador().FormAnimadorActivo(), tablero);
    DesdeLaLista(tablero->Nombre(), "TBEjecutar");
    EXPECT_EQ(tablero->AnimadorDisenable().Estado(), ecEjecucion);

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
    // Its label keeps its caption and shows the value as the result table does.
    bool valvula = false;
    for (TEtiquetaAnim* e : tablero->Panel()->findChildren<TEtiquetaAnim*>())
        if (e->text().startsWith(QStringLiteral("Valvula = "))) {
            valvula = true;
            EXPECT_EQ(e->text().toStdString(),
                      "Valvula = " + FormatoGeneral7(simple.at("Control_VALVULA").back()));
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
    EXPECT_EQ(dial->TextoEtiqueta(), FormatoGeneral7(puntos.back().at("TEMP")));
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

TEST_F(USegundaHora, UnSistemaDifusoAgregadoAlModeloSePruebaSeDibujaYGobiernaLaCaza)
{
    AbrirEjemplo("depredador_presa.trm");
    if (HasFatalFailure())
        return;
    const auto sinApetito = Correr(Datos(), {"Presas", "Depredadores"}, 50);
    ASSERT_EQ(sinApetito.at("Presas").size(), 51u);
    TFisDinamico* apetito = AgregarApetito();
    ASSERT_NE(apetito, nullptr);
    TFIS& sistema = *apetito->ComponenteFIS();
    ASSERT_EQ(sistema.BaseDeReglas().Count(), 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(sistema.BaseDeReglas().getElemento(k)->DefinicionRegla(),
                  kApetito.Regla(k / 3, k % 3));
    EXPECT_EQ(apetito->ElementosDeSalida()->ObtenerListaElementos(false),
              std::vector<std::string>{kEsfuerzo});
    EXPECT_TRUE(apetito->ElemOk());
    EXPECT_TRUE(E("Caza")->ElemOk());
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();

    // The model's graph window runs it: each series a plain run of the model with the new
    // element, whose effort at every point is the system's for the populations then.
    const auto conApetito = Correr(Datos(), {"Presas", "Depredadores", kEsfuerzo}, 50);
    ASSERT_EQ(conApetito.at(kEsfuerzo).size(), 51u);
    for (size_t k = 0; k < 51; ++k)
        EXPECT_NEAR(conApetito.at(kEsfuerzo)[k],
                    kApetito.Salida1(conApetito.at("Presas")[k], conApetito.at("Depredadores")[k]),
                    1e-9)
            << k;
    EXPECT_NE(conApetito.at("Presas"), sinApetito.at("Presas"));
    const auto series = CorrerGraficas();
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    auto* graficas = dynamic_cast<TFormGraficador*>(Manejador().Ventana(0));
    ASSERT_NE(graficas, nullptr);
    TListaPropiedadesSerie& propiedades = graficas->Graficador().Vista(0)->PropiedadesSeries();
    ASSERT_EQ(int(series.size()), propiedades.Count());
    ASSERT_FALSE(series.empty());
    for (size_t i = 0; i < series.size(); ++i) {
        const std::string nombre = propiedades.Get(int(i))->NombreVariable();
        SCOPED_TRACE(nombre);
        EXPECT_EQ(series[i], Correr(Datos(), {nombre}, 50).at(nombre));
    }
}

TEST_F(USegundaHora, UnaImagenMovilPuestaEnUnTableroSigueALasPoblacionesHastaElFinal)
{
    AbrirEjemplo("depredador_presa.trm");
    if (HasFatalFailure())
        return;
    TFormAnimadorDisenable* tablero = TableroConImagen();
    ASSERT_NE(tablero, nullptr);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    const TCorridaImagen corrida = CorrerTablero(*tablero);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    LaImagenSigueALasPoblaciones(*tablero, corrida);
    Capturar("segunda-hora-imagen", *tablero);
    // Run again from where the picture stayed, it goes through the same places.
    EXPECT_EQ(CorrerTablero(*tablero).Lugares, corrida.Lugares);
}

TEST_F(USegundaHora, ConSistemaDifusoTableroYDiagramaCausalVuelveDelArchivoComoEraYCorreIgual)
{
    AbrirEjemplo("depredador_presa.trm");
    if (HasFatalFailure())
        return;
    TFisDinamico* apetito = AgregarApetito();
    ASSERT_NE(apetito, nullptr);
    TFormAnimadorDisenable* tablero = TableroConImagen();
    ASSERT_NE(tablero, nullptr);

    // The model's causal reading in its influence window: prey feed the predators, the
    // predators hunt, the hunt thins the prey after a while; a balancing loop.
    TFormInfluencias& f = Influencias();
    Ventana->Activar(f.Ventana());
    f.Ventana()->showMaximized();
    f.Editor()->SetZoomValor(1);
    TElemento* presas = NodoNuevo({160, 200});
    TElemento* depredadores = NodoNuevo({460, 200});
    TElemento* caza = NodoNuevo({310, 380});
    ASSERT_TRUE(presas && depredadores && caza);
    ASSERT_NE(Unir("TBnInformacionI", presas, depredadores, {"Relación +"}), nullptr);
    ASSERT_NE(Unir("TBnInformacionI", depredadores, caza, {"Relación +"}), nullptr);
    ASSERT_NE(Unir("TBnInformacionI", caza, presas, {"Relación -", "Retardo"}), nullptr);
    Ventana->Accion("TBnCicloI")->trigger();
    ClicI({310, 270});
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    Capturar("segunda-hora-causal-depredador", *f.Ventana());

    // What is to come back: the diagram's nodes and lines, the fuzzy system's stored form,
    // every results window with its frame and conditions, the picture and its movement.
    const auto diagrama = [this] {
        std::vector<std::string> v;
        TListaElementosInfluencia& nodos = *DatosI().ListaElementosI();
        for (int i = 0; i < nodos.Count(); ++i) {
            const TRectangulo& r = ObtenerVariablesGraficas(nodos.Get(i))->Rct;
            v.push_back(nodos.Get(i)->Identificador() + " " +
                        std::to_string(int(nodos.Get(i)->Tipo())) + " " + std::to_string(r.Left) +
                        "," + std::to_string(r.Top));
        }
        TListaLineaInfluencia& lineas = *DatosI().ListaLineaInfluencia();
        for (int i = 0; i < lineas.Count(); ++i) {
            auto* l = dynamic_cast<TLineaInfluencia*>(lineas.Linea(i));
            if (!l || !l->Origen() || !l->Destino()) {
                v.push_back("?");
                continue;
            }
            v.push_back(l->Origen()->Identificador() + " -> " + l->Destino()->Identificador() +
                        " " + std::to_string(int(l->TipoInfluencia())) + " " + l->LineaRetardo() +
                        " " + l->Lineatipo());
        }
        return v;
    };
    const auto sistema = [this] {
        auto* fis = dynamic_cast<TFisDinamico*>(E("Apetito"));
        TDatosEnMemoria s;
        EXPECT_TRUE(fis && fis->ComponenteFIS() && fis->ComponenteFIS()->Guardar(s));
        return std::vector<uint8_t>(s.Datos().begin(), s.Datos().begin() + s.Size());
    };
    const auto ventanas = [this] {
        std::vector<std::string> v;
        for (int i = 0; i < Manejador().NumVentanas(); ++i) {
            IVentanaResultado& w = *Manejador().Ventana(i);
            const TCondiciones& c = w.Condiciones()->CondicionesSimulacion();
            const TCondicionesAnimacion& a = w.Condiciones()->CondicionesAnimacion();
            const QRect g = dynamic_cast<QWidget&>(w).parentWidget()->geometry();
            std::ostringstream t;
            t << w.TipoVentana() << " " << w.Nombre() << " " << c.TiempoInicial() << " "
              << c.TiempoFinal() << " " << c.Paso() << " " << c.PasoGrabacion() << " "
              << int(c.Metodo()) << " " << int(a.Velocidad()) << " " << a.VolverEstadoInicial()
              << " " << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
            v.push_back(t.str());
        }
        return v;
    };
    struct TImagen {
        std::vector<uint8_t> Bmp;
        QRect Lugar;
        std::vector<uint8_t> Movimiento;
        bool operator==(const TImagen&) const = default;
    };
    const auto imagen = [this] {
        TFormAnimadorDisenable* t = Tablero();
        TImagenAnim* i = t ? t->Panel()->findChild<TImagenAnim*>() : nullptr;
        EXPECT_NE(i, nullptr);
        if (!i)
            return TImagen{};
        TDatosEnMemoria s;
        EXPECT_TRUE(i->Movimiento().Guardar(s));
        return TImagen{i->Bmp(), i->geometry(),
                       std::vector<uint8_t>(s.Datos().begin(), s.Datos().begin() + s.Size())};
    };

    // Both result windows run; the picture stays where the populations end.
    const auto series = CorrerGraficas();
    ASSERT_FALSE(series.empty());
    const TCorridaImagen corrida = CorrerTablero(*tablero);
    LaImagenSigueALasPoblaciones(*tablero, corrida);
    if (HasFatalFailure())
        return;
    const auto diagramaAntes = diagrama();
    ASSERT_EQ(diagramaAntes.size(), 4u + 3u);
    const auto sistemaAntes = sistema();
    const auto ventanasAntes = ventanas();
    ASSERT_EQ(ventanasAntes.size(), 2u);
    const TImagen imagenAntes = imagen();
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();

    Ventana->Accion("Guardarproyecto1")->trigger();
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    CerrarYReabrir();
    if (HasFatalFailure())
        return;
    Capturar("segunda-hora-reabierto");
    EXPECT_EQ(diagrama(), diagramaAntes);
    EXPECT_EQ(sistema(), sistemaAntes);
    EXPECT_EQ(ventanas(), ventanasAntes);
    EXPECT_TRUE(imagen() == imagenAntes);
    apetito = dynamic_cast<TFisDinamico*>(E("Apetito"));
    ASSERT_NE(apetito, nullptr);
    EXPECT_TRUE(apetito->ElemOk());
    EXPECT_EQ(apetito->ElementosDeSalida()->ObtenerListaElementos(false),
              std::vector<std::string>{kEsfuerzo});

    // The same runs: the same series, the picture through the same places.
    EXPECT_EQ(CorrerGraficas(), series);
    tablero = Tablero();
    ASSERT_NE(tablero, nullptr);
    EXPECT_EQ(tablero->AnimadorDisenable().Estado(), ecEjecucion);
    const TCorridaImagen otra = CorrerTablero(*tablero);
    EXPECT_EQ(otra.Lugares, corrida.Lugares);
    LaImagenSigueALasPoblaciones(*tablero, otra);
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
    const auto nodo = [&](const char* Nombre) -> TElemento* {
        for (int i = 0; i < datos.ListaElementosI()->Count(); ++i)
            if (TElemento* e = datos.ListaElementosI()->Get(i); e->Identificador() == Nombre)
                return e;
        return nullptr;
    };
    // Immigration into the region, damped with a delay by how crowded it looks: a third,
    // balancing loop drawn through a clone of the population.
    TElemento* poblacion = nodo("Poblacion");
    ASSERT_NE(poblacion, nullptr);
    TElemento* inmigracion = NodoNuevo({340, 20});
    TElemento* atractivo = NodoNuevo({560, 20});
    ASSERT_TRUE(inmigracion && atractivo);
    const std::string in = inmigracion->Identificador(), at = atractivo->Identificador();
    EXPECT_NE(in, at);
    const TRectangulo rp = ObtenerVariablesGraficas(poblacion)->Rct;
    Ventana->Accion("TBnClonI")->trigger();
    const int nodos = datos.ListaElementosI()->Count();
    ClicI(CentroI(poblacion));
    ASSERT_EQ(datos.ListaElementosI()->Count(), nodos + 1);
    TElemento* clon = datos.ListaElementosI()->Get(nodos);
    ASSERT_EQ(clon->Tipo(), TTipoElemento::Clon);
    EXPECT_EQ(clon->Original(), poblacion);
    // Made over its original, it is moved aside as it stays selected.
    EXPECT_TRUE(ObtenerVariablesGraficas(clon)->IsSelected);
    editor.MoverSeleccion(760 - rp.Left, 30 - rp.Top);
    EXPECT_GT(ObtenerVariablesGraficas(clon)->Rct.Left, 650);
    TLineaInfluencia* entra = Unir("TBnMaterialI", inmigracion, poblacion, {"Relación +"});
    TLineaInfluencia* percibe = Unir("TBnInformacionI", clon, atractivo, {"Relación -", "Retardo"});
    TLineaInfluencia* atrae = Unir("TBnInformacionI", atractivo, inmigracion, {"Relación +"});
    ASSERT_TRUE(entra && percibe && atrae);
    EXPECT_EQ(entra->Lineatipo(), kLineaMaterial);
    EXPECT_EQ(percibe->TipoInfluencia(), TTipoInfluencia::tiNegativa);
    EXPECT_EQ(percibe->LineaRetardo(), kLineaRetardo);
    EXPECT_EQ(atrae->LineaRetardo(), "");
    Ventana->Accion("TBnCicloI")->trigger();
    ClicI({560, 100});
    auto* ciclo = dynamic_cast<TCicloInfluencia*>(
        datos.ListaElementosI()->Get(datos.ListaElementosI()->Count() - 1));
    ASSERT_NE(ciclo, nullptr);
    // The whole region in a sector.
    Ventana->Accion("TBnSectorI")->trigger();
    ArrastrarI({5, 5}, {820, 420});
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

namespace {

/// The window active as the window system makes it, and a key delivered to whatever has the
/// focus, shortcuts first.
class USegundaHoraConFoco : public USegundaHora {
protected:
    void SetUp() override
    {
        USegundaHora::SetUp();
        Ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Ventana.get()));
    }
    void Tecla(Qt::Key K) { QTest::keyClick(Ventana->windowHandle(), K); }
};

/// Text is FormatoGeneral7 of the number it shows: the digits the result table shows.
bool ComoLaTabla(const QString& Texto)
{
    bool ok = false;
    const double v = Texto.toDouble(&ok);
    return ok && Texto.toStdString() == FormatoGeneral7(v);
}

} // namespace

TEST_F(USegundaHoraConFoco, UnaGraficaSinVariablesEnElTableroDiceQuienImpideCorrerConF9)
{
    TFormAnimadorDisenable* tablero = AbrirElTablero();
    ASSERT_NE(tablero, nullptr);
    DesdeLaLista(tablero->Nombre(), "TBDisenar");
    ASSERT_EQ(tablero->AnimadorDisenable().Estado(), ecDiseno);
    // A graph drawn clear of the other controls, no variable chosen for it.
    Banda(*tablero, BtGrafica, {20, 340}, {300, 440});
    auto* grafica = tablero->Panel()->findChild<TGrafica*>();
    ASSERT_NE(grafica, nullptr);
    Ventana->Activar(tablero);
    Mensajes.Textos.clear();
    Tecla(Qt::Key_F9);
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_EQ(tablero->EstadoSimulacion(), 3);
    ASSERT_EQ(Mensajes.Textos.size(), 1) << Mensajes.Textos.join(" | ").toStdString();
    EXPECT_TRUE(Mensajes.Textos[0].startsWith("Antes de graficar datos debe definir trayectorias"))
        << Mensajes.Textos[0].toStdString();
    EXPECT_TRUE(Mensajes.Textos[0].endsWith(grafica->objectName()))
        << Mensajes.Textos[0].toStdString();

    // Without it the dashboard runs at once.
    DesdeLaLista(tablero->Nombre(), "TBDisenar");
    TTrackerManager& movedor = *tablero->Disenador().MAS()->Movedor();
    QTest::mouseClick(&movedor, Qt::LeftButton, {}, grafica->geometry().center());
    QTest::keyClick(&movedor, Qt::Key_Delete);
    ASSERT_EQ(tablero->Panel()->findChild<TGrafica*>(), nullptr);
    TCondicionesAnimador rapido;
    rapido.Asignar(*tablero->Condiciones());
    rapido.CondicionesAnimacion().SetVelocidad(10);
    tablero->SetCondiciones(rapido);
    Ventana->Activar(tablero);
    Mensajes.Textos.clear();
    Tecla(Qt::Key_F9);
    EsperarFin(*tablero);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    EXPECT_EQ(Ventana->PanelEstado(1)->text(), QStringLiteral("T = 10"));
}

TEST_F(USegundaHoraConFoco, ElTableroSeLeeAntesDuranteYDespuesDeCorrer)
{
    TFormAnimadorDisenable* tablero = AbrirElTablero();
    ASSERT_NE(tablero, nullptr);
    auto* track = tablero->Panel()->findChild<TTrackAnim*>();
    auto* dial = tablero->Panel()->findChild<TDialAnim*>();
    ASSERT_TRUE(track && dial);
    QList<TEtiquetaAnim*> etiquetas = tablero->Panel()->findChildren<TEtiquetaAnim*>();
    ASSERT_EQ(etiquetas.size(), 2);
    if (etiquetas[0]->y() > etiquetas[1]->y())
        std::swap(etiquetas[0], etiquetas[1]);

    // Before any run: the labels' captions, the track on the base temperature the model has.
    EXPECT_EQ(etiquetas[0]->text(), QStringLiteral("Temperatura"));
    EXPECT_EQ(etiquetas[1]->text(), QStringLiteral("Valvula"));
    EXPECT_EQ(track->Track()->Float().PositionReal(), 10);
    EXPECT_EQ(track->Etiqueta()->text(), QStringLiteral("10"));
    EXPECT_EQ(dial->EtiquetaV()->text(), QStringLiteral("TEMP ="));

    // During the run (a point every 0.1 at full speed), read as the user reads it.
    TCondicionesAnimador rapido;
    rapido.Asignar(*tablero->Condiciones());
    rapido.CondicionesAnimacion().SetVelocidad(10);
    tablero->SetCondiciones(rapido);
    Ventana->Activar(tablero);
    Tecla(Qt::Key_F9);
    QStringList tiempos, captiones;
    using namespace std::chrono_literals;
    while (!InvocadorPrincipal().EsperarAtendiendo(
        [&] {
            const QString t = Ventana->PanelEstado(1)->text();
            if (!t.isEmpty() && (tiempos.isEmpty() || tiempos.back() != t))
                tiempos << t;
            for (TEtiquetaAnim* e : etiquetas)
                if (!captiones.contains(e->text()))
                    captiones << e->text();
            return tablero->EstadoSimulacion() == 3;
        },
        1ms)) {
    }
    InvocadorPrincipal().AtenderPendientes();
    ASSERT_FALSE(tiempos.isEmpty());
    for (const QString& t : tiempos) {
        // The step is 0.1: one decimal at most.
        const QStringList partes = t.split(QStringLiteral(" = "));
        ASSERT_EQ(partes.size(), 2) << t.toStdString();
        EXPECT_EQ(partes[0], QStringLiteral("T"));
        EXPECT_LE(partes[1].section('.', 1).size(), 1) << t.toStdString();
    }
    EXPECT_EQ(Ventana->PanelEstado(1)->text(), QStringLiteral("T = 10"));
    for (const QString& c : captiones) {
        if (c == QStringLiteral("Temperatura") || c == QStringLiteral("Valvula"))
            continue;
        const QStringList partes = c.split(QStringLiteral(" = "));
        ASSERT_EQ(partes.size(), 2) << c.toStdString();
        EXPECT_TRUE(partes[0] == QStringLiteral("Temperatura") ||
                    partes[0] == QStringLiteral("Valvula"))
            << c.toStdString();
        EXPECT_TRUE(ComoLaTabla(partes[1])) << c.toStdString();
    }

    // After it: the last values, as the table shows them.
    const auto simple = Correr(Datos(), {"Temp", "Control_VALVULA"}, 10);
    EXPECT_EQ(etiquetas[0]->text().toStdString(),
              "Temperatura = " + FormatoGeneral7(simple.at("Temp").back()));
    EXPECT_EQ(etiquetas[1]->text().toStdString(),
              "Valvula = " + FormatoGeneral7(simple.at("Control_VALVULA").back()));
    EXPECT_EQ(dial->Etiqueta()->text().toStdString(), FormatoGeneral7(simple.at("Temp").back()));
    EXPECT_TRUE(ComoLaTabla(track->Etiqueta()->text())) << track->Etiqueta()->text().toStdString();

    // Brought back to the front, the dashboard still reads as the run left it: the dial and the
    // track do not fall back to the model's start while the labels keep the run's end.
    const QString trackAlFinal = track->Etiqueta()->text();
    Ventana->Activar(Forrester().Ventana());
    InvocadorPrincipal().AtenderPendientes();
    Ventana->Activar(tablero);
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_EQ(dial->Etiqueta()->text().toStdString(), FormatoGeneral7(simple.at("Temp").back()));
    EXPECT_EQ(track->Etiqueta()->text(), trackAlFinal);
    EXPECT_EQ(etiquetas[0]->text().toStdString(),
              "Temperatura = " + FormatoGeneral7(simple.at("Temp").back()));
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}

TEST_F(USegundaHoraConFoco, UnAnimadorNuevoTrasCorrerElTableroTraeSuBarraYTomaLosClics)
{
    TFormAnimadorDisenable* tablero = AbrirElTablero();
    ASSERT_NE(tablero, nullptr);
    TCondicionesAnimador rapido;
    rapido.Asignar(*tablero->Condiciones());
    rapido.CondicionesAnimacion().SetVelocidad(10);
    tablero->SetCondiciones(rapido);
    // Twice in one session: the dashboard run, then a new animator from the menu.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        Ventana->Activar(tablero);
        Tecla(Qt::Key_F9);
        EsperarFin(*tablero);
        TFormAnimadorDisenable* nuevo = NuevoAnimadorDesdeElMenu();
        ASSERT_NE(nuevo, nullptr);
        EXPECT_EQ(nuevo->Estado(), ecDiseno);
        TFrameBarHerram* barra = nuevo->Disenador().BarraHerram();
        ASSERT_NE(barra, nullptr);
        EXPECT_TRUE(barra->isVisible());
        EXPECT_EQ(barra->parentWidget(), Ventana.get());
        EXPECT_FALSE(tablero->Disenador().BarraHerram()->isVisible());
        // A click in the middle of the new window lands in it, not in the one behind.
        const QPoint medio = nuevo->Panel()->mapToGlobal(nuevo->Panel()->rect().center());
        QWidget* bajo = QApplication::widgetAt(medio);
        ASSERT_NE(bajo, nullptr);
        EXPECT_TRUE(bajo == nuevo->Panel() || nuevo->Panel()->isAncestorOf(bajo))
            << bajo->objectName().toStdString();
        // "Diseñar Animador" brings the bar back, whatever hid it.
        barra->hide();
        DesdeLaLista(nuevo->Nombre(), "TBDisenar");
        EXPECT_TRUE(barra->isVisible());
        Banda(*nuevo, BtEtiqueta, {20, 20}, {120, 50});
        EXPECT_EQ(nuevo->AnimadorDisenable().NumControles(), 1);
    }
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}

namespace {

/// Every show and hide of a designer's tool bar, with the window it floated over then.
class TRegistroBarras : public QObject {
public:
    struct TPaso {
        const QWidget* Barra;
        QEvent::Type Tipo;
        const QWidget* Sobre;
    };
    TRegistroBarras() { qApp->installEventFilter(this); }
    ~TRegistroBarras() override { qApp->removeEventFilter(this); }
    /// What happened to one bar, "show" or "hide", each with whether it was over Ventana.
    std::vector<std::string> De(const QWidget* Barra, const QWidget* Ventana) const
    {
        std::vector<std::string> pasos;
        for (const TPaso& p : FPasos)
            if (p.Barra == Barra)
                pasos.push_back(std::string(p.Tipo == QEvent::Show ? "show" : "hide") +
                                (p.Sobre == Ventana ? "" : " (suelta)"));
        return pasos;
    }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override
    {
        if (Evento->type() == QEvent::Show || Evento->type() == QEvent::Hide)
            if (auto* b = qobject_cast<TFrameBarHerram*>(Objeto))
                FPasos.push_back({b, Evento->type(), b->parentWidget()});
        return false;
    }

private:
    std::vector<TPaso> FPasos;
};

} // namespace

// A tool window shown, withdrawn and shown again before the window manager has taken it (as
// when it is shown on its own and then moved over the main window) can stay unmapped while the
// toolkit counts it shown: nothing then brings it back. Each bar is shown once, already over the
// main window, and a dashboard opened in its run state never shows one.
TEST_F(USegundaHoraConFoco, CadaBarraDeControlesSeMuestraUnaVezYaSobreLaVentanaPrincipal)
{
    TRegistroBarras registro;
    TFormAnimadorDisenable* tablero = AbrirElTablero();
    ASSERT_NE(tablero, nullptr);
    ASSERT_EQ(tablero->Estado(), ecEjecucion);
    const QWidget* barraTablero = tablero->Disenador().BarraHerram();
    EXPECT_EQ(registro.De(barraTablero, Ventana.get()), std::vector<std::string>{});

    Ventana->Activar(tablero);
    Tecla(Qt::Key_F9);
    EsperarFin(*tablero);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        TFormAnimadorDisenable* nuevo = NuevoAnimadorDesdeElMenu();
        ASSERT_NE(nuevo, nullptr);
        EXPECT_EQ(registro.De(nuevo->Disenador().BarraHerram(), Ventana.get()),
                  std::vector<std::string>{"show"});
    }
    EXPECT_EQ(registro.De(barraTablero, Ventana.get()), std::vector<std::string>{});

    // Designing the dashboard shows its own bar once, over the main window.
    DesdeLaLista(tablero->Nombre(), "TBDisenar");
    QApplication::processEvents();
    EXPECT_EQ(registro.De(barraTablero, Ventana.get()), std::vector<std::string>{"show"});
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}

TEST_F(USegundaHoraConFoco, LaBarraDeUnAnimadorCerradoSeVaConElYVuelveConEl)
{
    TFormAnimadorDisenable* tablero = AbrirElTablero();
    ASSERT_NE(tablero, nullptr);
    TFormAnimadorDisenable* nuevo = NuevoAnimadorDesdeElMenu();
    ASSERT_NE(nuevo, nullptr);
    TFrameBarHerram* barra = nuevo->Disenador().BarraHerram();
    ASSERT_TRUE(barra->isVisible());
    // Closed, the window only shrinks to its title: its tools must not float over the others.
    Ventana->Accion("mnuCerrarVentana")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(nuevo->parentWidget()->isMinimized());
    EXPECT_FALSE(barra->isVisible());
    // Put in front while still shrunk, it shows no tools either; restored, it has them again.
    Ventana->Activar(tablero);
    Ventana->Activar(nuevo);
    QApplication::processEvents();
    EXPECT_FALSE(barra->isVisible());
    nuevo->parentWidget()->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(nuevo->isVisible());
    EXPECT_TRUE(barra->isVisible());
    EXPECT_FALSE(tablero->Disenador().BarraHerram()->isVisible());
    // Closed again while another window is in front, and that one shown: still no bar.
    Ventana->Accion("mnuCerrarVentana")->trigger();
    Ventana->Activar(tablero);
    QApplication::processEvents();
    EXPECT_FALSE(barra->isVisible());
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}
