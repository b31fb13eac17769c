#include "Animador/Componentes/Dial/UDCDial.h"

#include "Comunes/UErrorProgramacion.h"
#include "Editor/ULienzoGrabador.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

/// A dial that counts the repaints it asks for.
class TDialPrueba : public TDCDial {
public:
    int Repintados = 0;
    int Cambios = 0;
    TDialPrueba()
    {
        OnChange = [this](TDCDial&) { ++Cambios; };
    }

protected:
    void Repintar() override { ++Repintados; }
};

/// The angle of a screen point about the centre, in degrees 0..360.
double AnguloDe(TPunto P, TPunto Centro)
{
    const double a = std::atan2(Centro.Y - P.Y, P.X - Centro.X) * 180 / std::numbers::pi;
    return a < 0 ? a + 360 : a;
}

bool Empieza(const std::string& Texto, const std::string& Prefijo)
{
    return Texto.rfind(Prefijo, 0) == 0;
}

TEST(UDCDial, GeometriaDeLaEsferaYDelTacometro)
{
    TDialPrueba d;
    EXPECT_EQ(d.Center(), (TPunto{50, 50}));
    EXPECT_EQ(d.MaxRadius(), 49);
    EXPECT_EQ(d.Radius(), 36);
    EXPECT_EQ(d.UsableDegrees(), 340);
    EXPECT_EQ(d.PositionToAngle(0), 260);
    EXPECT_EQ(d.PositionToAngle(50), 90);
    EXPECT_EQ(d.PositionToAngle(100), 280);
    d.SetClockwise(false);
    EXPECT_EQ(d.PositionToAngle(0), 280);
    EXPECT_EQ(d.PositionToAngle(50), 90); // 450 brought back once
    EXPECT_EQ(d.AngleToPosition(90), 50);

    TDialPrueba g;
    g.SetSize(200, 100);
    g.SetStyle(TStyle::dsGauge);
    EXPECT_EQ(g.Center(), (TPunto{100, 98}));
    EXPECT_EQ(g.DialSpread(), 200);
    g.SetDialSpread(100); // a gauge keeps at least half a circle free
    EXPECT_EQ(g.DialSpread(), 180);
    EXPECT_EQ(g.PositionToAngle(0), 180);
    EXPECT_EQ(g.PositionToAngle(100), 0);
    g.SetStyle(TStyle::dsDial);
    EXPECT_EQ(g.DialSpread(), 180);
    EXPECT_EQ(g.Center(), (TPunto{100, 50}));

    // Relative radii: per cent of the largest, pixels, or ignored below -100.
    d.SetRelativeRadius(-100);
    EXPECT_EQ(d.Radius(), 49);
    d.SetRelativeRadius(20);
    EXPECT_EQ(d.Radius(), 20);
    d.SetRelativeRadius(-101);
    EXPECT_EQ(d.Radius(), 20);
    d.SetRelativeRadius(500);
    EXPECT_EQ(d.Radius(), 49);
    EXPECT_EQ(d.RelativeToPixels(-50), 24);
    EXPECT_EQ(d.RelativeToPixels(7), 7);
}

TEST(UDCDial, ElRatonLlevaElPunteroAlAnguloSenalado)
{
    const struct {
        const char* Nombre;
        TPunto Punto;
        int32_t Posicion;
    } casos[] = {
        {"justo debajo: el minimo", {50, 60}, 0},
        {"a la derecha de debajo: el maximo", {51, 60}, 100},
        {"arriba", {50, 40}, 50},
        {"derecha", {60, 50}, 76},
        {"izquierda", {40, 50}, 23},
        {"en el centro: un punto nuevo sigue en 0 grados", {50, 50}, 76},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDialPrueba d;
        d.SetPosition(30);
        d.RatonIzquierdo(c.Punto.X, c.Punto.Y);
        EXPECT_EQ(d.Position(), c.Posicion);
    }
    TDialPrueba soloLectura;
    soloLectura.SetReadOnly(true);
    soloLectura.RatonIzquierdo(50, 40);
    EXPECT_EQ(soloLectura.Position(), 0);
}

TEST(UDCDial, LasTeclasDanPasosYUnPasoFueraDeLimitesSoloAvisa)
{
    const struct {
        TTeclaDial Tecla;
        int32_t Desde, Hasta;
    } casos[] = {
        {TTeclaDial::tdPageUp, 50, 60}, {TTeclaDial::tdPageDown, 50, 40},
        {TTeclaDial::tdLeft, 50, 51},   {TTeclaDial::tdUp, 50, 51},
        {TTeclaDial::tdRight, 50, 49},  {TTeclaDial::tdDown, 50, 49},
        {TTeclaDial::tdUp, 100, 100},   {TTeclaDial::tdPageUp, 95, 95},
        {TTeclaDial::tdDown, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.Tecla) << " desde " << c.Desde);
        TDialPrueba d;
        d.SetPosition(c.Desde);
        d.Cambios = 0;
        d.TeclaPulsada(c.Tecla);
        EXPECT_EQ(d.Position(), c.Hasta);
        EXPECT_EQ(d.Cambios, 1);
    }
    TDialPrueba d;
    d.SetReadOnly(true);
    d.Cambios = 0;
    d.TeclaPulsada(TTeclaDial::tdUp);
    EXPECT_EQ(d.Position(), 0);
    EXPECT_EQ(d.Cambios, 0);

    // Laid out, a position is taken to the limits instead of refused.
    d.SetDisenando(true);
    d.SetPosition(500);
    EXPECT_EQ(d.Position(), 100);
}

TEST(UDCDial, SoloLaEsferaRecibeClicsSalvoAlDisenar)
{
    TDialPrueba d;
    EXPECT_TRUE(d.ContienePunto(50, 50));
    EXPECT_TRUE(d.ContienePunto(86, 50));
    EXPECT_TRUE(d.ContienePunto(50, 14));
    EXPECT_FALSE(d.ContienePunto(88, 50));
    EXPECT_FALSE(d.ContienePunto(95, 5));
    d.SetDisenando(true);
    EXPECT_TRUE(d.ContienePunto(95, 5));
}

TEST(UDCDial, UnControlDemasiadoPequenoNoSeDibujaNiFalla)
{
    const struct {
        int32_t Ancho, Alto, Radio;
    } casos[] = {{11, 11, 3}, {10, 10, 0}, {11, 10, 0}, {200, 5, 0}, {0, 0, 0}, {-4, 30, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Ancho << "x" << c.Alto);
        TDialPrueba d;
        d.TickSets().Add(TTickSet{});
        d.Ranges().Add(TRange{});
        d.LabelSets().Add(TLabelSet{});
        d.SetSize(c.Ancho, c.Alto);
        EXPECT_EQ(d.Radius(), c.Radio);
        TLienzoGrabador l;
        d.SetPosition(40);
        d.RatonIzquierdo(0, 0);
        d.Paint(l);
        EXPECT_EQ(l.Primitivas().empty(), c.Radio == 0);
        d.SetStyle(TStyle::dsGauge);
        d.Paint(l);
    }
    TDialPrueba d;
    d.SetSize(11, 11);
    EXPECT_EQ(d.Center(), (TPunto{5, 5}));
    EXPECT_EQ(d.MaxRadius(), 4);
}

TEST(UDCDial, PintaFueraLaEsferaDentroYElPunteroAlFinal)
{
    TDialPrueba d;
    TRange banda; // from the rim outwards: drawn before the face
    d.Ranges().Add(banda);
    TTickSet marcas; // reaches the rim from inside: on both sides of the face
    marcas.SetRadius(-90);
    marcas.SetSize(-20);
    marcas.SetInterval(50);
    d.TickSets().Add(marcas);
    TLabelSet etiquetas;
    etiquetas.SetInterval(50);
    d.LabelSets().Add(etiquetas);
    d.SetPosition(50);

    TLienzoGrabador l;
    d.Paint(l);
    std::vector<std::string> t = l.Textos();
    ASSERT_GE(t.size(), 12u);
    EXPECT_TRUE(Empieza(t[0], "Polygon(")) << t[0];
    EXPECT_TRUE(Empieza(t[1], "Line(")) << t[1]; // the three ticks outside
    EXPECT_TRUE(Empieza(t[4], "Ellipse(14,14,87,87)")) << t[4];
    EXPECT_TRUE(Empieza(t[5], "Arc(")) << t[5]; // the raised bevel: four arcs
    EXPECT_TRUE(Empieza(t[8], "Arc(")) << t[8];
    EXPECT_TRUE(Empieza(t[9], "Line(")) << t[9]; // the ticks again inside
    EXPECT_EQ(std::count_if(t.begin(), t.end(),
                            [](const std::string& s) { return Empieza(s, "TextOut("); }),
              3);
    // Straight up to two pixels inside the rim, in the marker colour.
    EXPECT_EQ(t.back(), "Line(50,50,50,16)");
    EXPECT_EQ(l.Primitivas().back().Pen.Color, clRed);
    // The raised bevel's lit half runs from the top-right corner round to the bottom-left:
    // the outer ring in the 3-D light (the widget keeps it apart from the face), the inner one
    // in the highlight.
    EXPECT_EQ(t[5], "Arc(14,14,87,87,100,0,0,100)");
    EXPECT_EQ(l.Primitivas()[5].Pen.Color, cl3DLight);
    EXPECT_EQ(l.Primitivas()[7].Pen.Color, clBtnHighlight);

    // Disabled: no pointer. A label's text can be replaced.
    d.SetEnabled(false);
    d.OnLabelPosition = [](TDCDial&, int32_t Pos, std::string& Texto, int32_t) {
        Texto = Pos == 100 ? "max" : Texto;
    };
    l.Limpiar();
    d.Paint(l);
    t = l.Textos();
    EXPECT_NE(t.back(), "Line(50,50,50,16)");
    EXPECT_NE(std::find_if(t.begin(), t.end(),
                           [](const std::string& s) { return s.find("\"max\"") != s.npos; }),
              t.end());
}

TEST(UDCDial, CaraDelTacometroYBiseles)
{
    TDialPrueba g;
    g.SetSize(200, 100);
    g.SetStyle(TStyle::dsGauge);
    g.SetBorderStyle(TBorderStyle::bsLowered);
    g.SetDialSpread(180);
    TLienzoGrabador l;
    g.Paint(l);
    const std::vector<std::string> t = l.Textos();
    ASSERT_GE(t.size(), 6u);
    // The half disc from the left end of the base line over the top to the right end.
    EXPECT_TRUE(Empieza(t[0], "Polygon(")) << t[0];
    EXPECT_EQ(t[1], "Line(28,98,172,98)");
    EXPECT_EQ(l.Primitivas()[2].Pen.Color, cl3DDkShadow); // lowered: the top-left arc dark
    EXPECT_EQ(l.Primitivas()[3].Pen.Color, clBtnHighlight);
    EXPECT_EQ(t.back(), "Line(100,98,30,98)"); // position 0 points left along the base

    // Squares of ticks: lit edges by their style.
    TLienzoGrabador r;
    DrawBevelRect(r, {10, 10, 20, 20}, true, true);
    const std::vector<std::string> b = r.Textos();
    ASSERT_EQ(b.size(), 8u);
    EXPECT_EQ(b[0], "Line(10,19,10,10)");
    EXPECT_EQ(r.Primitivas()[0].Pen.Color, cl3DLight);
    EXPECT_EQ(r.Primitivas()[2].Pen.Color, cl3DDkShadow);
    EXPECT_EQ(b[4], "Line(11,18,11,11)");
    EXPECT_EQ(r.Primitivas()[4].Pen.Color, clBtnHighlight);
}

TEST(UDCDial, UnaBandaDeTodaLaEscalaDejaLibreElHueco)
{
    for (const bool horario : {true, false}) {
        SCOPED_TRACE(horario);
        TDialPrueba d;
        d.SetClockwise(horario);
        TRange todo;
        todo.SetRadius(-80);
        todo.SetWidth(-20);
        d.Ranges().Add(todo);
        TLienzoGrabador l;
        d.Paint(l);
        const std::vector<TPunto>& p = d.Ranges()[0].Points;
        ASSERT_GT(p.size(), 20u);
        bool arriba = false;
        for (const TPunto& q : p) {
            const double a = AnguloDe(q, d.Center());
            EXPECT_FALSE(a > 262 && a < 278) << q.X << "," << q.Y;
            arriba = arriba || (a > 85 && a < 95);
        }
        EXPECT_TRUE(arriba);
        // Kept for the next paint, dropped when the geometry changes.
        d.SetRelativeRadius(-50);
        EXPECT_TRUE(d.Ranges()[0].Points.empty());
    }
}

TEST(UDCDial, LasListasCopianYSonDuenasDeSusConjuntos)
{
    TDialPrueba a;
    TRange r;
    r.SetColor(clBlue);
    a.Ranges().Add(r);
    a.Ranges().Add(r);
    EXPECT_EQ(a.Ranges().Count(), 2);
    EXPECT_EQ(a.Ranges().IndexOf(&r), -1);
    EXPECT_EQ(a.Ranges().IndexOf(&a.Ranges()[1]), 1);

    TDialPrueba b;
    b.SetRanges(a.Ranges());
    a.Ranges()[0].SetColor(clLime);
    EXPECT_EQ(b.Ranges()[0].Color(), clBlue);

    // A set that changes repaints the dial holding it, not the one it was copied from.
    a.Repintados = b.Repintados = 0;
    b.Ranges()[0].SetEndValue(50);
    EXPECT_EQ(b.Repintados, 1);
    EXPECT_EQ(a.Repintados, 0);
    b.Ranges()[0].SetEndValue(50);
    EXPECT_EQ(b.Repintados, 1);

    b.Ranges().Delete(0);
    EXPECT_EQ(b.Ranges().Count(), 1);
    EXPECT_THROW(b.Ranges().Delete(1), TErrorProgramacion);
    b.Ranges().Clear();
    EXPECT_EQ(b.Ranges().Count(), 0);

    TDialPrueba c;
    c.SetSize(150, 120);
    c.SetStyle(TStyle::dsGauge);
    c.SetMarkerColor(clBlue);
    c.SetPosition(70);
    b.CopyDial(c);
    EXPECT_EQ(b.Style(), TStyle::dsGauge);
    EXPECT_EQ(b.MarkerColor(), clBlue);
    EXPECT_EQ(b.Position(), 70);
    EXPECT_EQ(b.Center(), (TPunto{50, 98})); // its own size

    TLabelSet e;
    EXPECT_THROW(e.SetInterval(-1), TErrorProgramacion);
    TTickSet m;
    EXPECT_THROW(m.SetInterval(-1), TErrorProgramacion);
}

TEST(UDCDial, ElDialRealVaAlPasoMasCercano)
{
    const struct {
        double Valor;
        int32_t Paso;
    } casos[] = {{12.345, 12}, {12.5, 12}, {13.5, 14}, {0, 0}, {100, 100}, {99.6, 100}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Valor);
        TDCDialFloat d;
        d.SetPosition(c.Valor);
        EXPECT_EQ(d.TDCDial::Position(), c.Paso);
        EXPECT_DOUBLE_EQ(d.TDCDialFloat::Position(), double(c.Paso));
    }
    TDCDialFloat d;
    d.SetPosition(40.0);
    d.SetPosition(100.5); // outside: nothing
    d.SetPosition(-0.1);
    EXPECT_EQ(d.TDCDial::Position(), 40);
    d.TDCDialFloat::SetMinValue(-1.0);
    d.TDCDialFloat::SetMaxValue(1.0);
    d.TDCDialFloat::SetMaxValue(-2.0); // not above the minimum: refused
    d.SetPasos(4);
    d.SetPasos(0);
    EXPECT_EQ(d.Pasos(), 4);
    d.SetPosition(0.3);
    EXPECT_EQ(d.TDCDial::Position(), 3); // 4 * 1.3 / 2 = 2.6
    EXPECT_DOUBLE_EQ(d.TDCDialFloat::Position(), 0.5);
}

} // namespace
