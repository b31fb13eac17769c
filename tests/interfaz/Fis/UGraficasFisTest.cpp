/*
 * Builds a small fuzzy system for a fan and checks what the 2D charts and the 3D surface panel
 * make of it. The 2D tests draw variables, single rules, the aggregated output and a cut, then
 * read back series, points and axis scales, and one of them drags a point with simulated mouse
 * events. The surface test starts a drawing that goes on in the background, so it has to wait for
 * the end before it reads any result. Several expected numbers follow from the set limits in
 * ConstruirVentilador, so changing those limits means working the numbers out again.
 */
#include "Fis/UGraficasFis.h"

#include "Comunes/UTextoQt.h"
#include "Fis/UFIS.h"
#include "Fis/UPanelGrafica3d.h"
#include "Fis/UVariableLinguistica.h"
#include "Traductor/UError.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

/// TEMP and HUMEDAD over [0, 100] into VENTILADOR over [0, 10], four rules.
void ConstruirVentilador(TFIS& F)
{
    // Each triangle is given as text with its left foot, its peak and its right foot; the sets
    // name their variable, which is added just before them.
    const auto conjunto = [&](const char* Variable, const char* Nombre, const char* Parametros,
                              bool Entrada) {
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, Parametros, Nombre, Variable,
                                 Entrada);
    };
    F.AgregarVariableLinguistica("TEMP", 0, 100, true);
    conjunto("TEMP", "FRIA", "[0,20,60]", true);
    conjunto("TEMP", "CALIENTE", "[30,70,100]", true);
    F.AgregarVariableLinguistica("HUMEDAD", 0, 100, true);
    conjunto("HUMEDAD", "SECA", "[0,30,70]", true);
    conjunto("HUMEDAD", "HUMEDA", "[30,70,100]", true);
    F.AgregarVariableLinguistica("VENTILADOR", 0, 10, false);
    conjunto("VENTILADOR", "LENTO", "[0,2,5]", false);
    conjunto("VENTILADOR", "MEDIO", "[2,5,8]", false);
    conjunto("VENTILADOR", "RAPIDO", "[5,8,10]", false);
    F.AgregarRegla("TEMP ES FRIA Y HUMEDAD ES SECA ENTONCES VENTILADOR ES LENTO");
    F.AgregarRegla("TEMP ES FRIA Y HUMEDAD ES HUMEDA ENTONCES VENTILADOR ES MEDIO");
    F.AgregarRegla("TEMP ES CALIENTE O HUMEDAD ES HUMEDA ENTONCES VENTILADOR ES RAPIDO");
    // The only rule with a single negated condition; its degree is one minus that of CALIENTE,
    // which the test of the rule chart relies on.
    F.AgregarRegla("TEMP NO ES CALIENTE ENTONCES VENTILADOR ES MEDIO");
}

// Counts exact matches only, so a pixel blended by antialiasing is left out. Comparing two counts
// is therefore more meaningful than the number itself.
int PixelesDeColor(const QImage& I, QColor C)
{
    int n = 0;
    for (int y = 0; y < I.height(); ++y)
        for (int x = 0; x < I.width(); ++x)
            n += I.pixelColor(x, y) == C;
    return n;
}

TEST(UGraficasFis, UnaVariableConSusPuntosYSusMarcas)
{
    TFIS f;
    ConstruirVentilador(f);
    TGraficasFis g;
    g.resize(400, 300);
    TVariableLinguistica& temp = *f.VariablesDeEntrada().get("TEMP");
    g.agregarVariableLinguistica(temp);
    ASSERT_EQ(g.NumeroSeries(), 2);
    EXPECT_EQ(g.Serie(0)->Aspecto().Titulo, "FRIA");
    EXPECT_EQ(g.Serie(1)->Aspecto().Titulo, "CALIENTE");
    // Two triangles with three defining points each.
    EXPECT_EQ(g.Puntos().size(), 6u);
    EXPECT_DOUBLE_EQ(g.paso(), 0.7);  // a hundredth of CALIENTE's [30, 100]
    // Membership degrees go up to 1, and the axis is fixed there.
    EXPECT_EQ(g.Eje(TTipoEje::Izquierdo).Maximo, 1);
    // The universe, whatever the sets cover.
    EXPECT_EQ(g.EscalaActual(TTipoEje::Inferior).Minimo, 0);
    EXPECT_EQ(g.EscalaActual(TTipoEje::Inferior).Maximo, 100);

    // Marks: none until asked, only the exact name, all for a blank one.
    EXPECT_TRUE(g.PuntosMarcados().empty());
    g.pintarPuntos("fria");
    EXPECT_TRUE(g.PuntosMarcados().empty());
    g.pintarPuntos("FRIA");
    EXPECT_EQ(g.PuntosMarcados().size(), 3u);
    g.pintarPuntos("");
    EXPECT_EQ(g.PuntosMarcados().size(), 6u);
    const QColor tinta = g.palette().color(QPalette::WindowText);
    // The same ink may also draw other parts of the chart, so the test compares the counts with
    // and without marks and does not expect zero afterwards.
    const int conMarcas = PixelesDeColor(g.grab().toImage(), tinta);
    g.reiniciarPuntos();
    EXPECT_LT(PixelesDeColor(g.grab().toImage(), tinta), conMarcas);

    // A set drawn again keeps its place and colour, and its points follow it.
    const QColor color = g.Serie(0)->Aspecto().Color;
    (void)f.ModificarConjunto("TEMP", true, "FRIA", "Triangular", "[0,10,40]", "FRIA");
    // The set is fetched again by name after the change, and drawing it under a title already
    // present replaces that series in place of adding a third.
    g.agregarConjuntoBorro(*temp.getConjunto("FRIA"));
    ASSERT_EQ(g.NumeroSeries(), 2);
    EXPECT_EQ(g.Serie(0)->Aspecto().Titulo, "FRIA");
    EXPECT_EQ(g.Serie(0)->Aspecto().Color, color);
    // The points now belong to the redrawn set alone, which is why six became three.
    EXPECT_EQ(g.Puntos().size(), 3u);
    // FRIA now ends at 40, yet its series runs on to the end of the universe at 100.
    EXPECT_NEAR(g.Serie(0)->Punto(g.Serie(0)->Cuenta() - 1).X, 100, 1e-9);

    // Crisp lines are an overlay: the series keep their points.
    const size_t puntos = g.Serie(1)->Cuenta();
    g.pintarLinea({25, 75}, {0.5, 0.8});
    EXPECT_EQ(g.Lineas().size(), 2u);
    EXPECT_EQ(g.Serie(1)->Cuenta(), puntos);
}

TEST(UGraficasFis, ReglaAgregacionYCorte)
{
    TFIS f;
    ConstruirVentilador(f);
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
    TListaUnidad salida;
    // The evaluation must come before the drawings below, because their heights depend on the
    // degrees it leaves in the rules.
    ASSERT_TRUE(f.Evaluar({"TEMP", "HUMEDAD"}, {45, 60}, salida));

    TGraficasFis regla;
    regla.dibujarReglas(*f.BaseDeReglas().getElemento(3));
    ASSERT_EQ(regla.NumeroSeries(), 1);
    // Element 3 is the fourth rule, counting from zero. At TEMP 45 the degree of CALIENTE is (45 -
    // 30) / (70 - 30) = 0.375, so the negated condition gives 0.625, and the axis leaves a tenth
    // more above it.
    EXPECT_NEAR(regla.Eje(TTipoEje::Izquierdo).Maximo, 1.1 * 0.625, 1e-12);

    TGraficasFis agregada;
    agregada.dibujarReglas(f.VariablesDeSalida().get("VENTILADOR"), f.Operadores());
    ASSERT_EQ(agregada.NumeroSeries(), 1);
    // 101 points are what 100 steps give when both ends are included.
    EXPECT_EQ(agregada.Serie(0)->Cuenta(), 101u);
    EXPECT_EQ(agregada.Eje(TTipoEje::Izquierdo).Minimo, -0.0001);
    try {
        // A null variable is reported as a TErrorFis with number 1070; reaching the next line
        // means that nothing was thrown.
        agregada.dibujarReglas(nullptr, f.Operadores());
        ADD_FAILURE() << "sin variable";
    } catch (const TErrorFis& e) {
        EXPECT_EQ(e.NumeroError(), 1070);
    }

    TGraficasFis corte;
    corte.dibujarContorno(f, "TEMP", "HUMEDAD", "VENTILADOR", "", 60);
    ASSERT_EQ(corte.NumeroSeries(), 1);
    EXPECT_EQ(corte.Serie(0)->Cuenta(), 16u);
    // The cut runs along TEMP with the output on the vertical axis; HUMEDAD, the other input, gets
    // no axis.
    EXPECT_EQ(corte.Propiedades().EjeX.Titulo, "TEMP");
    EXPECT_EQ(corte.Propiedades().EjeY.Titulo, "VENTILADOR");
}

TEST(UGraficasFis, ArrastrarUnConjuntoSobreLaGrafica)
{
    TFIS f;
    ConstruirVentilador(f);
    TGraficasFis g;
    g.resize(400, 300);
    g.show();
    // The mouse events and the pixel conversion need a window that is really laid out and on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.agregarVariableLinguistica(*f.VariablesDeEntrada().get("TEMP"));
    // Starting values that no correct call would leave behind, so a handler that never runs makes
    // the checks fail.
    int serie = -2;
    double x = -1;
    std::vector<double> movido;
    bool soltado = false;
    g.SetOnPulsarSerie([&](int S, double X) {
        serie = S;
        x = X;
    });
    g.SetOnMoverRaton([&](double X, Qt::MouseButtons) { movido.push_back(X); });
    g.SetOnSoltarRaton([&] { soltado = true; });
    // The peak of FRIA at (20, 1).
    const QPointF pico = g.PuntoAPixel(0, TPuntoChart{20, 1, 0});
    QTest::mousePress(&g, Qt::LeftButton, {}, pico.toPoint());
    EXPECT_EQ(serie, 0);
    // Rounding to a whole pixel shifts the value a little, hence the wide tolerance.
    EXPECT_NEAR(x, 20, 1);
    EXPECT_EQ(g.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(&g, pico.toPoint() + QPoint(10, 0));
    ASSERT_FALSE(movido.empty());
    EXPECT_GT(movido.back(), x);
    QTest::mouseRelease(&g, Qt::LeftButton, {}, pico.toPoint() + QPoint(10, 0));
    EXPECT_TRUE(soltado);
    // With the button up, passing over the same peak shows the horizontal resize cursor, while
    // during the press it was the plain arrow.
    QTest::mouseMove(&g, pico.toPoint());
    EXPECT_EQ(g.cursor().shape(), Qt::SizeHorCursor);
}

TEST(UPanelGrafica3d, SuperficieEnSuHiloConProgresoYParada)
{
    TFIS f;
    ConstruirVentilador(f);
    TPanelGrafica3d p;
    p.resize(400, 300);
    std::vector<int> hechas;
    int terminadas = 0;
    p.SetOnCambioGrafica3D([&](TMensaje& M) { hechas.push_back(M.Parametro2); });
    p.SetOnTerminado([&](const TSuperficieFis&) { ++terminadas; });
    p.dibujar3D(f, "TEMP", "HUMEDAD", "VENTILADOR", "");
    EXPECT_TRUE(p.Dibujando());
    // Blocks until the drawing is over and its end has been notified, so the counters can be read
    // from here on.
    p.EsperarDibujo();
    EXPECT_FALSE(p.Dibujando());
    EXPECT_EQ(terminadas, 1);
    // One notice more than the 900 evaluated cells, the last one carrying the full count.
    ASSERT_EQ(hechas.size(), 901u);
    EXPECT_EQ(hechas.back(), 900);
    EXPECT_EQ(p.Columnas(), 30);
    EXPECT_EQ(p.Celda(7, 9), p.Ultima().Celda(7, 9));
    EXPECT_EQ(p.Rango(TEjeSuperficie::Z).Minimo, 0);
    EXPECT_EQ(p.Rango(TEjeSuperficie::Z).Maximo, 100);
    EXPECT_EQ(p.EscalaColor().Maximo, 100);

    // Stopped at once: what was done is drawn and the panel draws again afterwards.
    hechas.clear();
    p.dibujar3D(f, "TEMP", "HUMEDAD", "VENTILADOR", "");
    p.Parar();
    p.EsperarDibujo();
    EXPECT_EQ(terminadas, 2);
    // How many cells were done before the stop depends on timing, so only the upper limit can be
    // checked.
    EXPECT_LE(p.Ultima().Evaluadas, 900);
    EXPECT_FALSE(p.Dibujando());
    p.dibujar3D(f, "TEMP", "HUMEDAD", "VENTILADOR", "");
    p.EsperarDibujo();
    // The earlier stop request does not carry over: this drawing evaluates the full grid.
    EXPECT_EQ(p.Ultima().Evaluadas, 900);

    try {
        // RUIDO is not a variable of this system; the call throws at once and leaves no drawing in
        // progress.
        p.dibujar3D(f, "TEMP", "HUMEDAD", "RUIDO", "");
        ADD_FAILURE() << "sin salida";
    } catch (const TErrorFis& e) {
        EXPECT_EQ(e.NumeroError(), 1070);
    }
    EXPECT_FALSE(p.Dibujando());

    p.SetSoloRotar(false);
    EXPECT_EQ(p.ModoRaton(), TModoRatonSuperficie::Mover);
}

} // namespace
