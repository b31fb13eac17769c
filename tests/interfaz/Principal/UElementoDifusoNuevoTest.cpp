// A new fuzzy element as the manual walks it, through the real main window: two auxiliaries and
// a fuzzy element placed with the stock-and-flow tool bar and linked; the element dialog says
// why the element is not valid yet; in "ESTABLECER FIS" each linked element becomes an input
// with a double click, an output is added and named, "Aceptar" says that rules are missing, the
// rules are built; the element is then valid and a graph window's run gives the values of the
// same system built without windows.
#include "ApoyoPrimeraHora.h"

#include "Animador/Componentes/Resultados/UGraficaBase.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Fis/UFIS.h"
#include "Fis/UFormContenedorEditorFis.h"
#include "Fis/UPanelGrafica3d.h"
#include "Fis/USuperficieFis.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <chrono>

namespace {

const TSistemaDosEntradas kSistema{"Temp", "Humedad", "VALVULA"};
const std::vector<std::string> kSeries = {"Temp", "Humedad", "Control_VALVULA"};
constexpr double kFin = 10;

class UElementoDifusoNuevo : public TPrimeraHoraBase {
protected:
    /// The stock-and-flow tool bar's button of that tool, clicked.
    void Herramienta(const char* Boton)
    {
        QToolBar* barra = Ventana->BarraHerramientas(QStringLiteral("TBrModelo"));
        ASSERT_NE(barra, nullptr);
        ASSERT_TRUE(barra->isVisible());
        QWidget* boton = barra->widgetForAction(Ventana->Accion(Boton));
        ASSERT_NE(boton, nullptr) << Boton;
        QTest::mouseClick(boton, Qt::LeftButton);
        ASSERT_TRUE(Ventana->Accion(Boton)->isChecked()) << Boton;
    }
    /// An element placed with a tool, named as the modeller names it.
    TElemento* Poner(const char* Boton, QPoint Punto, const std::string& Nombre)
    {
        Herramienta(Boton);
        const int antes = Datos().ListaElementos()->Count();
        Clic(Punto);
        EXPECT_EQ(Datos().ListaElementos()->Count(), antes + 1) << Nombre;
        if (Datos().ListaElementos()->Count() != antes + 1)
            return nullptr;
        TElemento* e = Datos().ListaElementos()->Get(antes);
        EXPECT_TRUE(Editor().ManejadorElementos()->CambiarNombre(e, Nombre)) << Nombre;
        return e;
    }
    /// A link drawn with the tool bar's link tool.
    bool Enlazar(const std::string& Origen, const std::string& Destino)
    {
        Herramienta("TBnRelacion");
        const int antes = Datos().ListaLinea()->Count();
        Arrastrar(Centro(E(Origen)), Centro(E(Destino)));
        return Datos().ListaLinea()->Count() == antes + 1;
    }
    /// The system as the manual builds it: each related element made an input by a double
    /// click (one in each tree), a new output named VALVULA; "Aceptar" without rules asks,
    /// and "No" keeps the window open; then the rules, and "Aceptar" closes it.
    void ConstruirEnElEditor(TFormContenedorEditorFis& W)
    {
        W.General->setCurrentIndex(TFormContenedorEditorFis::pgGeneral);
        ASSERT_EQ(W.FTVElemRel->topLevelItemCount(), 2);
        const auto doble = [](QTreeWidget* A, const QString& Texto) {
            const QList<QTreeWidgetItem*> hallados = A->findItems(Texto, Qt::MatchExactly);
            ASSERT_EQ(hallados.size(), 1) << Texto.toStdString();
            const QRect r = A->visualItemRect(hallados[0]);
            QTest::mouseClick(A->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(A->viewport(), Qt::LeftButton, {}, r.center());
        };
        doble(W.FTVElemRel, QStringLiteral("Temp"));
        EXPECT_EQ(W.General->currentIndex(), TFormContenedorEditorFis::pgVariables);
        EXPECT_EQ(W.ListanombreVariableLinguistica->currentText(), QStringLiteral("TEMP"));
        EXPECT_EQ(W.listaDeConjuntos->count(), 3);
        Capturar("elemento-difuso-entrada", W);
        W.General->setCurrentIndex(TFormContenedorEditorFis::pgGeneral);
        doble(W.EntradasFis, QStringLiteral("Humedad"));
        EXPECT_EQ(W.ListanombreVariableLinguistica->currentText(), QStringLiteral("HUMEDAD"));

        W.General->setCurrentIndex(TFormContenedorEditorFis::pgGeneral);
        QTest::mouseClick(W.BNuevaSalida, Qt::LeftButton);
        W.nombreVariableLinguistica->selectAll();
        QTest::keyClicks(W.nombreVariableLinguistica, QStringLiteral("valvula"));
        QTest::mouseClick(W.BModificarVariable, Qt::LeftButton);
        EXPECT_EQ(W.ListanombreVariableLinguistica->currentText(), QStringLiteral("VALVULA"));

        Mensajes.Respuesta = false;
        QTest::mouseClick(W.BBAceptar, Qt::LeftButton);
        ASSERT_EQ(Mensajes.Preguntas.size(), 1);
        EXPECT_TRUE(Mensajes.Preguntas[0].contains(QStringLiteral("regla")))
            << Mensajes.Preguntas[0].toStdString();
        ASSERT_TRUE(W.isVisible());

        kSistema.ConstruirReglasEnElEditor(W);
        W.General->setCurrentIndex(TFormContenedorEditorFis::pgGraficas);
        W.Plot3D1->EsperarDibujo();
        QApplication::processEvents();
        EXPECT_EQ(W.Plot3D1->Ultima().Evaluadas, TSuperficieFis::kCeldas);
        Capturar("elemento-difuso-graficas", W);
        QTest::mouseClick(W.BBAceptar, Qt::LeftButton);
        EXPECT_EQ(Mensajes.Preguntas.size(), 1);
        EXPECT_FALSE(W.isVisible());
    }
    /// Waits until the window's runs have all stopped and their drawing was done.
    static void EsperarFin(IVentanaResultado& V)
    {
        using namespace std::chrono_literals;
        while (!InvocadorPrincipal().EsperarAtendiendo([&V] { return V.EstadoSimulacion() == 3; },
                                                       50ms)) {
        }
        InvocadorPrincipal().AtenderPendientes();
    }
};

TEST_F(UElementoDifusoNuevo, DeLaBarraDeHerramientasAUnaCorrida)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    Ventana->Activar(Forrester().Ventana());
    Forrester().Ventana()->showMaximized();
    ASSERT_NE(Poner("TBnAuxiliar", {120, 120}, "Temp"), nullptr);
    ASSERT_NE(Poner("TBnAuxiliar", {120, 320}, "Humedad"), nullptr);
    ASSERT_NE(Poner("TBnFis", {420, 220}, "Control"), nullptr);
    ASSERT_TRUE(Enlazar("Temp", "Control"));
    ASSERT_TRUE(Enlazar("Humedad", "Control"));
    Herramienta("TBnFlecha");
    EXPECT_TRUE(Definir(E("Temp"), "10 + 8*T"));
    EXPECT_TRUE(Definir(E("Humedad"), "90 - 7*T"));

    // The element dialog says why the new element is not valid, and no longer once the
    // system is complete.
    bool editado = false;
    QString antes, despues = QStringLiteral("(sin mirar)");
    ResponderModal<TFormContenedorEditorFis>([&](TFormContenedorEditorFis& w) {
        editado = true;
        ConstruirEnElEditor(w);
    });
    ResponderModal<TFormPropiedadesElemento>([&](TFormPropiedadesElemento& d) {
        antes = d.LFaltaFis->isVisible() ? d.LFaltaFis->text() : QString();
        Capturar("elemento-difuso-dialogo", d);
        QTest::mouseClick(d.BBFis, Qt::LeftButton);
        despues = d.LFaltaFis->isVisible() ? d.LFaltaFis->text() : QString();
        QTest::mouseClick(d.BBAceptar, Qt::LeftButton);
    });
    const QPoint c = Centro(E("Control"));
    Clic(c);
    QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, c);
    ASSERT_TRUE(editado);
    EXPECT_TRUE(antes.contains(QStringLiteral("entrada"))) << antes.toStdString();
    EXPECT_TRUE(antes.contains(QStringLiteral("regla"))) << antes.toStdString();
    EXPECT_EQ(despues, QString());
    auto* control = dynamic_cast<TFisDinamico*>(E("Control"));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->ElemOk());
    ASSERT_NE(control->ElementosDeSalida(), nullptr);
    EXPECT_EQ(control->ElementosDeSalida()->ObtenerListaElementos(false),
              std::vector<std::string>{"Control_VALVULA"});
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();

    // A graph window's run, from the menu.
    TFormGraficador* graficas = NuevoGraficador(kSeries, kFin);
    ASSERT_NE(graficas, nullptr);
    Ventana->Activar(graficas);
    Ventana->Accion("Ejecutar1")->trigger();
    EsperarFin(*graficas);
    Capturar("elemento-difuso-corrida");
    TGraficaBase& g = graficas->Graficador().Vista(0)->Grafica();
    ASSERT_EQ(g.NumSeriesChart(), 3);
    std::vector<std::vector<double>> series(3);
    for (int s = 0; s < 3; ++s)
        for (size_t k = 0; k < g.NumPuntosChart(s); ++k)
            series[size_t(s)].push_back(g.PuntoChart(s, k).Y);
    ASSERT_EQ(series[0].size(), size_t(kFin) + 1);
    ASSERT_EQ(series[2].size(), series[0].size());
    for (size_t k = 0; k < series[0].size(); ++k)
        EXPECT_NEAR(series[2][k], kSistema.Salida1(series[0][k], series[1][k]), 1e-9) << k;
    EXPECT_NE(series[2].front(), series[2].back());
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}

} // namespace
