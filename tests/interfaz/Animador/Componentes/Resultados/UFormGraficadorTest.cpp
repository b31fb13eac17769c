/*
 * Drives the results windows with real simulation runs and with synthetic mouse and keyboard
 * input, then checks what their tables and charts hold. The first test runs one model twice, on a
 * bare engine whose recorded points become the expected values and through a grapher window, and
 * then saves that window to memory, loads it under a second manager and saves it again. The other
 * tests take a smaller piece each: the tab book, a lone chart, a lone table. Small helpers supply
 * the model, run conditions and series, and the two runs are comparable only because they share
 * them.
 */
#include "Animador/Componentes/Resultados/UFormGraficador.h"
#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Animador/Componentes/Resultados/UTabla.h"
#include "Animador/UManejadorResultadosQt.h"

#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UPuertoAyuda.h"
#include "Comunes/UReglasSpinEdit.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Casilla counts from 1 and picks the component of a vector variable: with V = [N, 2 N, T], slot 2
// is matched below against component [1]. It also chooses the palette colour. The title starts as
// the variable's name, so headers show that name unless a test sets another.
std::unique_ptr<TPropiedadesSerie> Serie(const std::string& Variable, int32_t Casilla = 1)
{
    auto p = std::make_unique<TPropiedadesSerie>();
    p->SetNombreVariable(Variable);
    p->SetTitulo(Variable);
    p->SetCasilla(Casilla);
    p->SetColor(TListaPropiedadesSerie::ColorPaleta(Casilla));
    return p;
}

/// A growing stock N, its inflow, and a vector V = [N, 2 N, T].
void Modelo(TProyectoMotores& P)
{
    auto* n = P.Elemento<TNivelDinamico>("N", "1");
    auto* entra = P.Flujo("ENTRA", "N/10", nullptr, n);
    auto* v = P.Elemento("V", "[N, 2*N, T]", 3);
    // Both formulas name N, so each of the two elements gets a connection from it.
    P.Conectar(n, entra);
    P.Conectar(n, v);
}

void Condiciones(TCondiciones& C)
{
    // Recording each 0.75 means every third step of 0.25. From 0 to 10 that gives 13 whole
    // intervals, the last ending at 9.75, so the end of the run falls between recording times.
    // These steps are exact in binary, which keeps the recorded times free of rounding.
    C.SetTiempoInicial(0);
    C.SetTiempoFinal(10);
    C.SetPaso(0.25);
    // A recording step that does not divide the run.
    C.SetPasoGrabacion(0.75);
    C.SetTiempoInicialGrabacion(0);
}

} // namespace

TEST(FormGraficador, UnaCorridaRealLlenaTablaYGraficaYVuelveIgualDelArchivo)
{
    TMensajesGrabados mensajes;
    TProyectoMotores proyecto;
    Modelo(proyecto);

    // The engine's own values at each recorded point.
    TMotorTarvesino referencia;
    Condiciones(referencia.CondicionesIniciales());
    referencia.SetDatosProyecto(&proyecto.Datos);
    ASSERT_TRUE(referencia.PuedeIniciar());
    TGrabadorCorrida grabador;
    // The recorder is connected before the start so that it sees the run from its first point, and
    // its points are copied only once the engine has stopped.
    grabador.Conectar(referencia);
    referencia.Iniciar();
    EsperarEstado(referencia, esParado);
    const std::vector<TGrabadorCorrida::TPunto> puntos = grabador.Puntos();
    // A floor on the count keeps the comparison loops below from passing on an empty recording.
    ASSERT_GT(puntos.size(), 10u);

    // One area serves both managers and outlives them. It is shown because a child widget reports
    // itself visible only when its ancestors are.
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    std::vector<uint8_t> archivo;
    {
        // The block ends this manager's life before the next one is built on the same area, so
        // only the bytes in archivo and the project's data pass from one to the other.
        TManejadorResultadosQt qt(area);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&proyecto.Datos);
        auto* forma = dynamic_cast<TFormGraficador*>(m.CrearFormGraficador("", ""));
        ASSERT_NE(forma, nullptr);
        TGraficador& libro = forma->Graficador();
        ASSERT_EQ(libro.NumVistas(), 1);
        EXPECT_EQ(libro.Libro().tabPosition(), QTabWidget::South);
        EXPECT_EQ(libro.Libro().tabText(0), "Vista 1");
        EXPECT_TRUE(libro.Barra().isVisible());

        // A view without series refuses the run with message 1013.
        forma->Iniciar();
        // Pending calls are served by hand before the check, so a message queued for the main
        // thread has arrived by then.
        InvocadorPrincipal().AtenderPendientes();
        ASSERT_FALSE(mensajes.Textos.empty());
        EXPECT_TRUE(mensajes.Textos.back().contains("Antes de graficar datos debe definir trayectorias"))
            << mensajes.Textos.back().toStdString();
        EXPECT_NE(forma->EstadoSimulacion(), 1);

        // The window gets the same conditions as the reference engine. That is what allows the
        // values to be compared for exact equality further down, with no tolerance.
        Condiciones(forma->Condiciones()->CondicionesSimulacion());
        forma->SetDatos(&proyecto.Datos);
        TVistaGraficadorBase& vista = *libro.Vista(0);
        vista.PropiedadesSeries().Add(Serie("N"));
        vista.PropiedadesSeries().Add(Serie("V", 2));
        forma->Iniciar();
        EXPECT_FALSE(libro.Barra().isVisible()); // hidden while running
        EsperarEstado(*forma->Animador().Motor(), esParado);
        EXPECT_TRUE(libro.Barra().isVisible());

        const TCeldasTabla& celdas = vista.Tabla().Celdas();
        // Row 0 holds the headers, so the table has one row more than there are points.
        ASSERT_EQ(celdas.Filas(), static_cast<int>(puntos.size()) + 1); // no empty last row
        // Point k sits in row k + 1, with time in column 1, N in column 2 and V's second component
        // in column 3. The chart counts from 0 instead: series 1 is V and its point index is k
        // itself.
        for (size_t k = 0; k < puntos.size(); ++k) {
            const int fila = static_cast<int>(k) + 1;
            double t = 0, n = 0, v2 = 0;
            ASSERT_TRUE(celdas.Numero(1, fila, t) && celdas.Numero(2, fila, n) &&
                        celdas.Numero(3, fila, v2))
                << fila;
            EXPECT_EQ(t, puntos[k].at("T")[0]) << fila;
            EXPECT_EQ(n, puntos[k].at("N")[0]) << fila;
            EXPECT_EQ(v2, puntos[k].at("V")[1]) << fila;
            EXPECT_EQ(vista.Grafica().PuntoChart(1, k).Y, puntos[k].at("V")[1]) << fila;
        }
        EXPECT_EQ(vista.Grafica().NumPuntosChart(0), puntos.size());
        // The model shows the same cells as text.
        auto& tabla = dynamic_cast<TTabla&>(vista.Tabla());
        EXPECT_EQ(tabla.Modelo().rowCount(), static_cast<int>(puntos.size()));
        EXPECT_EQ(tabla.Modelo().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "N");
        // Cells are addressed column first and count the header row, while the Qt model is
        // addressed row first and leaves it out. Model row 2, column 1 is therefore cell column 1,
        // row 3.
        EXPECT_EQ(tabla.Modelo().index(2, 1).data().toString().toStdString(), celdas.Texto(1, 3));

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
        // Back to the first byte, so that loading reads the whole archive.
        s.SetPosition(0);
        ASSERT_TRUE(m.CargarDesdeEspacio(s));
        ASSERT_EQ(m.NumVentanas(), 1);
        auto* forma = dynamic_cast<TFormGraficador*>(m.Ventana(0));
        ASSERT_NE(forma, nullptr);
        // Only the stored view, on the one page.
        ASSERT_EQ(forma->Graficador().NumVistas(), 1);
        EXPECT_EQ(forma->Graficador().Libro().count(), 1);
        EXPECT_EQ(forma->Graficador().Libro().tabText(0), "Vista 1");
        TVistaGraficadorBase& vista = *forma->Graficador().Vista(0);
        // Nothing is run in this block, so the points found here can only come from the archive.
        ASSERT_EQ(vista.Grafica().NumPuntosChart(1), puntos.size());
        const TCeldasTabla& celdas = vista.Tabla().Celdas();
        ASSERT_EQ(celdas.Filas(), static_cast<int>(puntos.size()) + 1);
        for (size_t k = 0; k < puntos.size(); ++k) {
            // Cells are stored as their text: 15 significant digits come back.
            EXPECT_EQ(celdas.Texto(2, static_cast<int>(k) + 1),
                      NumeroSpinEditATexto(puntos[k].at("N")[0]));
            // The chart's points must come back as exact doubles, unlike the cells, which are
            // compared through their text.
            EXPECT_EQ(vista.Grafica().PuntoChart(0, k).Y, puntos[k].at("N")[0]);
            EXPECT_EQ(vista.Grafica().PuntoChart(0, k).X, puntos[k].at("T")[0]);
        }
        TDatosEnMemoria otra;
        ASSERT_TRUE(m.GuardarEnEspacio(otra));
        // Saving what was just loaded has to give the same bytes, which also covers stored fields
        // that no check above reads.
        EXPECT_EQ(otra.Datos(), archivo);
    }
    // Calls still queued are served while the area and the project are alive, after both managers
    // are gone.
    InvocadorPrincipal().AtenderPendientes();
}

TEST(FormGraficador, PestanasBarraMenuYAyuda)
{
    TAyudaGrabada ayuda;
    TFormGraficador forma;
    forma.show();
    TGraficador& libro = forma.Graficador();
    // The form opens with one view, so two more make three, and the newest becomes the current
    // one.
    libro.AlNuevaVista();
    libro.AlNuevaVista();
    EXPECT_EQ(libro.Libro().count(), 3);
    EXPECT_EQ(libro.Libro().currentIndex(), 2);
    EXPECT_EQ(libro.Libro().tabText(2), "Vista 3");
    // The user picks a tab: the book follows.
    libro.Libro().setCurrentIndex(1);
    EXPECT_EQ(libro.IndiceVistaActiva(), 1);
    // The active view, at index 1, is removed and the tabs are numbered again: the one that read
    // "Vista 3" now reads "Vista 2".
    libro.AlBorrarVista();
    EXPECT_EQ(libro.Libro().count(), 2);
    EXPECT_EQ(libro.Libro().tabText(1), "Vista 2");

    libro.AlVerTabla();
    // The graph's properties button stays in its place, greyed, while the view shows a table.
    EXPECT_TRUE(libro.AccionPropGrafica()->isVisible());
    EXPECT_FALSE(libro.AccionPropGrafica()->isEnabled());
    auto* vista = libro.VistaQt(libro.IndiceVistaActiva());
    ASSERT_NE(vista, nullptr);
    EXPECT_TRUE(vista->TablaQt().isVisible());
    EXPECT_FALSE(vista->GraficaQt().isVisible());
    // The switch to a table touched only the active view. Page 0 still shows its graph, so going
    // there enables the button again.
    libro.Libro().setCurrentIndex(0);
    EXPECT_TRUE(libro.AccionPropGrafica()->isEnabled());

    QTest::keyClick(&forma, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{1059});
}

TEST(FormGraficador, DobleClicEnLaLeyendaAbreLaSerieQueNombra)
{
    TGrafica g;
    g.resize(600, 400);
    g.show();
    // The chart must be on screen before legend and axis positions are searched for and clicked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.PropiedadesSeries().Add(Serie("A"));
    g.PropiedadesSeries().Add(Serie("B", 2));
    TProyectoMotores proyecto;
    proyecto.Elemento("A", "1");
    proyecto.Elemento("B", "2");
    TMotorTarvesino motor;
    motor.SetDatosProyecto(&proyecto.Datos);
    g.SetListaVariables(motor.ListaElementos());
    g.SetEjeX("T");
    ASSERT_TRUE(g.Iniciar());
    std::vector<std::string> abiertas;
    // The callback only notes which series it was handed and returns false, whereas the axis
    // callback further down returns true to have its edits applied.
    g.SetOnEditarSerie([&](TPropiedadesSerie& P) {
        abiertas.push_back(P.NombreVariable());
        return false;
    });
    // Find the second legend item.
    QPoint donde(-1, -1);
    // The legend is searched on a grid of 5 pixels. The break leaves only the inner loop; the
    // outer one stops because donde.x() is no longer negative. Items count from 0, so 1 is series
    // B.
    for (int y = 0; y < g.height() && donde.x() < 0; y += 5)
        for (int x = 0; x < g.width(); x += 5)
            if (g.ItemLeyendaEn(QPointF(x, y)) == 1) {
                donde = QPoint(x, y);
                break;
            }
    ASSERT_GE(donde.x(), 0);
    QTest::mouseDClick(&g, Qt::LeftButton, {}, donde);
    EXPECT_TRUE(abiertas.empty()); // direct editing off
    g.SetPermitirEdicionDirecta(true);
    // A separate click comes before the double click, and the list must still hold a single "B":
    // one click alone opens nothing.
    QTest::mousePress(&g, Qt::LeftButton, {}, donde);
    QTest::mouseRelease(&g, Qt::LeftButton, {}, donde);
    QTest::mouseDClick(&g, Qt::LeftButton, {}, donde);
    EXPECT_EQ(abiertas, std::vector<std::string>{"B"});

    // On an axis: the axis dialog, showing the automatic range in use; what it accepts is
    // applied and reported.
    for (int k = 0; k < 5; ++k) {
        // The engine is never started here. Time is written by hand, and five calls to Animar feed
        // the chart times 0 to 4, which give the bottom axis a range.
        motor.ListaElementos()->VariablesSimulacion.Tiempo = k;
        g.Animar();
    }
    QPoint eje(-1, -1);
    for (int y = 0; y < g.height() && eje.x() < 0; y += 5)
        for (int x = 0; x < g.width() / 3; x += 2) {
            TTipoEje cual;
            // The axis kind is read only after EjeEn has returned true, since cual has no value
            // before that.
            if (g.EjeEn(QPointF(x, y), cual) && cual == TTipoEje::Inferior) {
                eje = QPoint(x, y);
                break;
            }
        }
    ASSERT_GE(eje.x(), 0);
    int cambios = 0;
    g.SetOnMensaje([&](TMensaje& M) { cambios += M.IDMensaje == 5; });
    TEje visto;
    g.SetOnEditarEje([&](TEje& E) {
        // The copy is taken before the edits, so visto keeps what the editor received rather than
        // what it returns.
        visto = E;
        E.AutoEscala = false;
        E.Minimo = -1;
        E.Maximo = 9;
        return true;
    });
    // Read before the double click, because the accepted edit replaces this range with -1 to 9.
    const TEscalaChart enUso = g.EscalaActual(TTipoEje::Inferior);
    QTest::mouseMove(&g, eje);
    QTest::mouseDClick(&g, Qt::LeftButton, {}, eje);
    EXPECT_TRUE(visto.AutoEscala);
    EXPECT_EQ(visto.Minimo, enUso.Minimo);
    EXPECT_EQ(visto.Maximo, enUso.Maximo);
    EXPECT_FALSE(g.Propiedades().EjeX.AutoEscala);
    EXPECT_EQ(g.Eje(TTipoEje::Inferior).Maximo, 9);
    EXPECT_EQ(cambios, 1);
    EXPECT_FALSE(g.PermitirZoom());
    // Zooming is off right after the axis edit, and the next mouse move turns it on again.
    QTest::mouseMove(&g, eje + QPoint(3, 3));
    EXPECT_TRUE(g.PermitirZoom());
}

TEST(FormGraficador, LosTitulosDeLaTablaSeLeenEnterosConCualquierLetra)
{
    TProyectoMotores proyecto;
    Modelo(proyecto);
    TMotorTarvesino motor;
    Condiciones(motor.CondicionesIniciales());
    motor.SetDatosProyecto(&proyecto.Datos);
    const QFont original = QApplication::font();
    const std::string largo(60, 'L');
    // A size of 0 keeps the application's own font; 16 sets a larger one before the table is
    // built, so the headers are measured under both.
    for (int puntos : {0, 16}) {
        if (puntos > 0) {
            QFont grande = original;
            grande.setPointSize(puntos);
            QApplication::setFont(grande);
        }
        TTabla t;
        t.SetListaVariables(motor.ListaElementos());
        t.SetEjeX("T");
        t.PropiedadesSeries().Add(Serie("N"));
        auto titulada = Serie("V", 2);
        titulada->SetTitulo("Efecto del alimento en las muertes");
        // The list takes ownership, so the pointer must not be used after the move. The same holds
        // for larga.
        t.PropiedadesSeries().Add(std::move(titulada));
        auto larga = Serie("V", 3);
        larga->SetTitulo(largo);
        t.PropiedadesSeries().Add(std::move(larga));
        ASSERT_TRUE(t.Iniciar());
        const QHeaderView& h = *t.horizontalHeader();
        const QFontMetrics fm(h.font());
        // The margin counts twice, once for each side of the title.
        const int margen = 2 * h.style()->pixelMetric(QStyle::PM_HeaderMargin);
        // Columns 1 to 3 are time, N and the long Spanish title, and each must fit whole. Column 4
        // carries the 60 letters and is checked apart.
        for (int c = 1; c <= 3; ++c) {
            const QString titulo = t.Modelo().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            EXPECT_LE(fm.horizontalAdvance(titulo) + margen, h.sectionSize(c))
                << puntos << " pt: " << titulo.toStdString();
        }
        // A title longer than any column ends in an ellipsis and shows whole as the tip.
        EXPECT_LT(h.sectionSize(4), fm.horizontalAdvance(QString::fromStdString(largo)));
        EXPECT_EQ(h.textElideMode(), Qt::ElideRight);
        EXPECT_EQ(t.Modelo().headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString(),
                  largo);
    }
    // The font belongs to the whole application, so later tests would inherit the large one if it
    // were not put back.
    QApplication::setFont(original);
}
