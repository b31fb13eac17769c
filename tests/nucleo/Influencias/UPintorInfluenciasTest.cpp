/*
 * Paints influence-diagram objects onto a recording canvas and compares the recorded primitives,
 * written as text such as "Ellipse(101,101,119,119)", with exact expected coordinates. The helpers
 * build the expected strings, paint one object on a fresh canvas and search the result. The node
 * tests set graphic state first, then paint, then look at shapes, pens and brushes. The last test
 * drives the whole painter over a sample diagram and checks the drawing order and the two counts
 * it reports through its message callback.
 */
#include "ApoyoInfluencias.h"
#include "Editor/ULienzoGrabador.h"
#include "Influencias/UPintorInfluencias.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace apoyo_influencias;

namespace {

// Joins the numbers with commas and no spaces, so Texto("Line", {1, 2}) gives "Line(1,2)". The
// comparisons are on whole strings, so this must match the canvas's own format character by
// character.
std::string Texto(const char* Figura, std::initializer_list<int32_t> Numeros)
{
    std::string t = std::string(Figura) + "(";
    bool primero = true;
    for (int32_t n : Numeros) {
        t += (primero ? "" : ",") + std::to_string(n);
        primero = false;
    }
    return t + ")";
}

/// The primitives that Objeto paints at Zoom.
std::vector<TPrimitiva> Pintar(IObjetoPintable& Objeto, float Zoom = 1, bool Borrando = false)
{
    // A new canvas for each call keeps primitives of an earlier painting out of the result.
    TLienzoGrabador lienzo;
    Objeto.Pintar(lienzo, Zoom, true, Borrando);
    return lienzo.Primitivas();
}

std::vector<std::string> Textos(const std::vector<TPrimitiva>& P)
{
    std::vector<std::string> t;
    for (const TPrimitiva& p : P)
        t.push_back(p.Texto);
    return t;
}

bool Contiene(const std::vector<std::string>& T, const std::string& X)
{
    return std::find(T.begin(), T.end(), X) != T.end();
}

// Counts the texts that begin with Prefijo: rfind with position 0 can match only at the start, so
// a name occurring later in a text does not count.
int Cuantos(const std::vector<std::string>& T, const char* Prefijo)
{
    return int(std::count_if(T.begin(), T.end(),
                             [&](const std::string& x) { return x.rfind(Prefijo, 0) == 0; }));
}

}  // namespace

// Nodes

TEST(UElementosInfluenciaPintura, ElementoConSusArcosDeVector)
{
    TElementoInfluencia e(100, 100, "AB");
    e.GetVariablesGraficas().IndexCol = clGreen;
    const std::vector<TPrimitiva> p = Pintar(e);
    ASSERT_FALSE(p.empty());
    // The node at (100,100) fills a box up to (120,120); the ellipse is drawn one pixel inside it.
    EXPECT_EQ(p[0].Texto, Texto("Ellipse", {101, 101, 119, 119}));
    EXPECT_EQ(p[0].Pen.Color, clGreen);
    EXPECT_EQ(p[0].Brush, (TPincel{clGreen, TEstiloPincel::bsSolid}));
    EXPECT_EQ(Cuantos(Textos(p), "Arc"), 0);

    e.SetDimension(2);
    const std::vector<std::string> v = Textos(Pintar(e));
    // With dimension 2 the ellipse's box is repeated as arcs shifted right and up: by 2 it goes
    // from (101,101,119,119) to (103,99,121,117), and by 1 to (102,100,120,118).
    EXPECT_TRUE(Contiene(v, Texto("Arc", {103, 99, 121, 117, 119, 117, 103, 101})));
    EXPECT_TRUE(Contiene(v, Texto("Arc", {102, 100, 120, 118, 118, 118, 102, 102})));
}

TEST(UElementosInfluenciaPintura, MarcasDeSeleccion)
{
    TElementoInfluencia e(100, 100, "AB");
    e.EstablecerColorFondo(clYellow);
    e.GetVariablesGraficas().IsSelected = true;
    // Erasing repeats the same marks in the background colour instead of black. The pen has to
    // change along with the brush, or the outline of the marks would stay on the canvas.
    for (const bool borrando : {false, true}) {
        SCOPED_TRACE(borrando);
        std::vector<TPrimitiva> marcas;
        for (const TPrimitiva& p : Pintar(e, 1, borrando))
            if (p.Texto.rfind("Rectangle", 0) == 0)
                marcas.push_back(p);
        // Erasing the name covers its rectangle too, after the marks.
        ASSERT_EQ(marcas.size(), borrando ? 5u : 4u);
        // The marks are 4 pixels wide and centred on the corners of the node's box: 100 ± 2 for
        // the first and 120 ± 2 for the last.
        EXPECT_EQ(marcas[0].Texto, Texto("Rectangle", {98, 98, 102, 102}));
        EXPECT_EQ(marcas[3].Texto, Texto("Rectangle", {118, 118, 122, 122}));
        const TColor color = borrando ? clYellow : clBlack;
        for (const TPrimitiva& m : marcas) {
            EXPECT_EQ(m.Brush, (TPincel{color, TEstiloPincel::bsSolid}));
            EXPECT_EQ(m.Pen.Color, color);
        }
    }
}

TEST(UElementosInfluenciaPintura, CicloSegunSuSentidoYSuSigno)
{
    struct Caso {
        TTipoSentido Sentido;
        TTipoInfluencia Signo;
        std::vector<std::string> Esperado;
    };
    // The direction picks the side of the arrowhead, with its tip at x = 102 or 123, and the gap
    // in the arc. The sign is a horizontal stroke for negative, a second, vertical stroke crossing
    // it at (113,114) for positive, and no stroke at all without a sign.
    const Caso casos[] = {
        {TTipoSentido::tsIzquierda,
         TTipoInfluencia::tiNegativa,
         {Texto("Arc", {101, 101, 124, 124, 101, 125, 101, 113}),
          "Polygon(102,116 96,110 106,110)", Texto("Line", {108, 114, 118, 114})}},
        {TTipoSentido::tsDerecha,
         TTipoInfluencia::tiPositiva,
         {Texto("Arc", {101, 101, 124, 124, 124, 113, 124, 120}),
          "Polygon(123,116 117,110 127,110)", Texto("Line", {108, 114, 118, 114}),
          Texto("Line", {113, 109, 113, 119})}},
        {TTipoSentido::tsDerecha,
         TTipoInfluencia::tiNinguna,
         {Texto("Arc", {101, 101, 124, 124, 124, 113, 124, 120}),
          "Polygon(123,116 117,110 127,110)"}},
    };
    for (const Caso& c : casos) {
        TCicloInfluencia ciclo(100, 100, "Lazo");
        ciclo.SetSentido(c.Sentido);
        ciclo.SetTipoCiclo(c.Signo);
        std::vector<std::string> t = Textos(Pintar(ciclo));
        // The name comes first; the marker follows.
        const auto arco = std::find_if(t.begin(), t.end(),
                                       [](const std::string& x) { return x.rfind("Arc", 0) == 0; });
        // Without an arc the range below would be empty, so the test stops here with a clearer
        // failure. Comparing from the arc to the end also catches any extra primitive painted
        // after the sign.
        ASSERT_NE(arco, t.end());
        EXPECT_EQ(std::vector<std::string>(arco, t.end()), c.Esperado);
    }
}

TEST(UElementosInfluenciaPintura, ElSignoDelCicloSigueAlZoomRedondeado)
{
    TCicloInfluencia ciclo(100, 100, "Lazo");
    ciclo.SetTipoCiclo(TTipoInfluencia::tiNegativa);
    // The stroke is 10 pixels times the zoom rounded to a whole number, with halves going to the
    // even neighbour: 0.5 gives 0 and 1.5 gives 2, hence lengths 0 and 20. Rounding halves upwards
    // would give 10 for the first case.
    for (const auto& [zoom, largo] : {std::pair{0.5f, 0}, {1.5f, 20}, {2.0f, 20}}) {
        SCOPED_TRACE(zoom);
        const std::vector<std::string> t = Textos(Pintar(ciclo, zoom));
        // The starting point is scaled with the zoom itself, not with the rounded one; only the
        // length follows the rounding.
        const int32_t x = Escalar(108, zoom), y = Escalar(114, zoom);
        EXPECT_EQ(t.back(), Texto("Line", {x, y, x + largo, y}));
    }
}

TEST(UElementosInfluenciaPintura, ElRectanguloDelNombre)
{
    // The recording canvas measures 6 pixels a character and 13 a line: "AB" is 12 x 13.
    struct Caso {
        TLocacion Lugar;
        TOrientacion Direccion;
        TRectangulo Esperado;
    };
    // The name is centred on the node's middle, 110, along the side it sits on: 12 pixels wide
    // gives 104 to 116. Beside the node, horizontal text gets a rectangle 14 high, 103 to 117, one
    // more than the 13 of the text.
    const Caso casos[] = {
        {TLocacion::ln_Abajo, TOrientacion::on_Horizontal, {104, 122, 116, 135}},
        {TLocacion::ln_Arriba, TOrientacion::on_Horizontal, {104, 85, 116, 98}},
        {TLocacion::ln_Izquierda, TOrientacion::on_Horizontal, {86, 103, 98, 117}},
        {TLocacion::ln_Derecha, TOrientacion::on_Horizontal, {122, 103, 134, 117}},
        {TLocacion::ln_Izquierda, TOrientacion::on_Vertical, {85, 104, 98, 116}},
        {TLocacion::ln_Derecha, TOrientacion::on_Vertical, {122, 104, 135, 116}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.Lugar) * 10 + int(c.Direccion));
        TElementoInfluencia e(100, 100, "AB");
        e.GetVariablesGraficas().LocatName = c.Lugar;
        e.GetVariablesGraficas().OrientName = c.Direccion;
        const std::vector<std::string> t = Textos(Pintar(e));
        EXPECT_EQ(e.VariablesGraficas().RctName, c.Esperado);
        // The text lands on the rectangle's corner, as wide as it is (turned when vertical).
        const TRectangulo& r = c.Esperado;
        // The drawn size comes from the measured text and not from the rectangle, because the two
        // differ by one pixel in height for horizontal names at the left and right.
        const int32_t ancho = c.Direccion == TOrientacion::on_Vertical ? 13 : 12;
        const int32_t alto = c.Direccion == TOrientacion::on_Vertical ? 12 : 13;
        std::string prefijo = Texto("StretchDraw", {r.Left, r.Top, r.Left + ancho, r.Top + alto});
        // The recorded StretchDraw text goes on after the four coordinates, so the closing
        // parenthesis becomes a comma. The comma also fixes the end of the fourth number: 135
        // cannot match 1350.
        prefijo.back() = ',';
        EXPECT_EQ(Cuantos(t, prefijo.c_str()), 1)
            << ::testing::PrintToString(t);
    }
}

TEST(UElementosInfluenciaPintura, ClonPunteado)
{
    // A clone without an original has nothing to show and paints no primitives.
    TClonInfluencia huerfano(10, 10, nullptr);
    EXPECT_TRUE(Pintar(huerfano).empty());

    TElementoInfluencia a(100, 100, "A");
    TClonInfluencia clon(200, 100, &a);
    // The flag makes the test fail when no ellipse is found at the clone's own position; the
    // checks inside the loop would otherwise be skipped silently.
    bool elipse = false;
    for (const TPrimitiva& p : Pintar(clon))
        if (p.Texto == Texto("Ellipse", {201, 101, 219, 119})) {
            elipse = true;
            EXPECT_EQ(p.Pen.Estilo, TEstiloPluma::psDot);
            EXPECT_EQ(p.Brush.Estilo, TEstiloPincel::bsClear);
        }
    EXPECT_TRUE(elipse);
}

// The painter

TEST(UPintorInfluencias, PintaElDiagramaYCuentaLoQuePinto)
{
    TDiagrama d;
    TLienzoGrabador lienzo;
    TPintorInfluencias pintor;
    pintor.SetLienzo(&lienzo);
    pintor.SetDatosProyecto(d.Datos.get());
    pintor.SetVerificarEnAreaCliente(true);
    std::vector<std::pair<int32_t, int32_t>> mensajes;
    // The callback stores into a local by reference, so mensajes has to outlive the painter's last
    // call.
    pintor.OnMensaje = [&](TMensaje& m) {
        EXPECT_EQ(m.IDMensaje, 7);
        mensajes.push_back({m.Parametro1, m.Parametro2});
    };
    pintor.DibujarDiagramaI();
    // The sector is drawn last, over the nodes and lines.
    const std::vector<std::string> sector = Textos(Pintar(*d.Sector));
    const std::vector<std::string> t = lienzo.Textos();
    // Guarantees that stepping back sector.size() places from the end stays inside the vector.
    ASSERT_GT(t.size(), sector.size());
    EXPECT_EQ(std::vector<std::string>(t.end() - long(sector.size()), t.end()), sector);

    // Everything outside the clip rectangle: nothing counted.
    lienzo.EstablecerRecorte({1000, 1000, 1100, 1100});
    pintor.DibujarDiagramaI();
    // Without the client-area check every node is painted.
    pintor.SetVerificarEnAreaCliente(false);
    pintor.DibujarDiagramaI();
    // The clip rectangle set before the second run still applies in the third; turning the check
    // off is what brings the counts back from {0, 0} to {3, 1}. The 3 matches the sample's node A,
    // loop marker and clone.
    EXPECT_EQ(mensajes, (std::vector<std::pair<int32_t, int32_t>>{{3, 1}, {0, 0}, {3, 1}}));
}
