/*
 * Checks the geometry of a flow's pipe (reached with Canal()) and of the valve sitting on it, then
 * how they are painted and stored. The geometry tests run one step at a time: CalcFlagsDir first,
 * because its direction flags decide where the ends, clouds, hot spots and valve go, and then the
 * step under test. Tests that need the finished layout call ArregloVisual instead. An end without
 * an element is free and gets a cloud; an end on an element lies on its border. The expected
 * numbers are worked out by hand from a 40 x 30 level, a 31 x 31 valve and 31 x 31 clouds.
 */
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULienzoGrabador.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

/// A flow between free ends (clouds) at O and D.
struct FlujoLibre {
    TFlujo Flujo;
    FlujoLibre(TPunto O, TPunto D) : Flujo(O.X, O.Y, nullptr, "F")
    {
        // A null destination leaves the end free at D.
        Flujo.SetDestino(nullptr, D);
        // The origin is written straight into the geometry, so the pipe starts exactly at O
        // whatever the constructor made of it.
        Flujo.Canal().EditarGeometria().POrig = O;
    }
    TNube& Canal() { return Flujo.Canal(); }
};

}  // namespace

TEST(UElementosGraficosFlujos, DireccionesDelCanal)
{
    struct Caso {
        const char* Nombre;
        TPunto O, D;
        // The flags expected from the differences between O and D. Horizontal needs the larger
        // difference to be strictly in X: 100 against 10 is horizontal, the tie of 50 and 50 is
        // vertical. A difference of zero is neither up nor right.
        bool Horizontal, Arriba, Derecha;
    };
    const Caso casos[] = {
        {"a la derecha y abajo", {100, 100}, {200, 110}, true, false, true},
        {"empate: vertical", {0, 0}, {50, 50}, false, false, true},
        {"arriba a la izquierda", {100, 100}, {90, 20}, false, true, false},
        {"a la izquierda", {100, 100}, {10, 90}, true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        FlujoLibre f(c.O, c.D);
        f.Canal().CalcFlagsDir();
        EXPECT_EQ(f.Canal().Horizontal, c.Horizontal);
        EXPECT_EQ(f.Canal().Arriba, c.Arriba);
        EXPECT_EQ(f.Canal().Derecha, c.Derecha);
        // A new flow's valve follows the pipe's direction.
        EXPECT_EQ(f.Flujo.FlujoHor(), c.Horizontal);
    }

    // Once the user set it, the valve keeps its side unless the end lies in the cloud's band.
    FlujoLibre f({100, 100}, {200, 300});
    // Clearing PorDefecto marks the side of the valve as chosen by the user. The pipe is vertical
    // here, 200 down against 100 across, yet the valve stays horizontal.
    f.Flujo.GetVariablesGraficas().PorDefecto = false;
    f.Flujo.SetFlujoHor(true);
    f.Canal().CalcFlagsDir();
    EXPECT_FALSE(f.Canal().Horizontal);
    EXPECT_TRUE(f.Flujo.FlujoHor());
    // Column 110 falls in the cloud's band, so the user's choice gives way and the valve follows
    // the vertical pipe again.
    f.Flujo.SetDestino(nullptr, {110, 300});  // within FROrig's columns 100..131
    f.Canal().CalcFlagsDir();
    EXPECT_FALSE(f.Flujo.FlujoHor());

    // With elements at the ends the click points count, not the ends.
    TNivel a(100, 100, "A"), b(300, 90, "B");
    TFlujo g(139, 115, &a, "G");
    g.SetDestino(&b, {300, 300});
    // The clicks give 200 across and 10 up, hence horizontal and up. The ends, (139, 115) to (300,
    // 300), would give 161 across and 185 down, so the flags could not come from them.
    g.Canal().ChangePosClickOrig({120, 115});
    g.Canal().ChangePosClickDest({320, 105});
    g.Canal().CalcFlagsDir();
    EXPECT_TRUE(g.Canal().Horizontal);
    EXPECT_TRUE(g.Canal().Arriba);
}

TEST(UElementosGraficosFlujos, ExtremosSobreLosBordes)
{
    struct Caso {
        const char* Nombre;
        // Left, top, width and height of the destination level. Only the corner is used to build
        // it; the size is there to read the expected ends against.
        TRectangulo Destino;
        TPunto ClickDestino;
        bool Horizontal;
        // Ends lie on the last pixel of a border: leaving to the right gives 100 + 40 - 1 = 139,
        // leaving downwards 100 + 30 - 1 = 129. Entering from the left or from above gives the
        // level's own Left or Top.
        TPunto O, D;
        // A pipe is straight when the origin's row or column also crosses the destination. Row 115
        // lies within rows 90 to 119 of the first case; in the second the level starts at row 200,
        // so the pipe bends and ends on its top edge.
        bool Recto;
    };
    // The origin level sits at (100, 100), 40 x 30, pressed at its centre (120, 115).
    const Caso casos[] = {
        {"horizontal recto", {300, 90, 40, 30}, {320, 105}, true, {139, 115}, {300, 115}, true},
        {"horizontal doblado", {300, 200, 40, 30}, {320, 215}, true, {139, 115}, {320, 200}, false},
        {"vertical recto", {105, 300, 40, 30}, {125, 315}, false, {120, 129}, {120, 300}, true},
        {"vertical doblado", {300, 300, 40, 30}, {320, 315}, false, {120, 129}, {300, 315}, false},
        {"horizontal hacia la izquierda", {10, 100, 40, 30}, {30, 115}, true, {100, 115},
         {49, 115}, true},
        {"vertical hacia arriba", {100, 10, 40, 30}, {120, 25}, false, {120, 100}, {120, 39},
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TNivel a(100, 100, "A");
        TNivel b(c.Destino.Left, c.Destino.Top, "B");
        TFlujo f(120, 115, &a, "F");
        f.SetDestino(&b, c.ClickDestino);
        // The order matters: the clicks feed the flags, and the flags tell AjustarExtremos which
        // borders to use.
        f.Canal().ChangePosClickOrig({120, 115});
        f.Canal().ChangePosClickDest(c.ClickDestino);
        f.Canal().CalcFlagsDir();
        f.Canal().AjustarExtremos();
        EXPECT_EQ(f.Canal().Horizontal, c.Horizontal);
        EXPECT_EQ(f.Canal().POrig, c.O);
        EXPECT_EQ(f.Canal().PDest, c.D);
        EXPECT_EQ(f.Canal().Recto(), c.Recto);
    }

    // A free end dragged into the band of the origin cloud lines up with O.
    FlujoLibre libre({100, 100}, {300, 110});  // the origin cloud spans rows 100..130
    libre.Canal().CalcFlagsDir();
    libre.Canal().AjustarExtremos();
    // The end keeps its column and takes the origin's row, 110 becoming 100, which makes the pipe
    // straight.
    EXPECT_EQ(libre.Canal().PDest, (TPunto{300, 100}));
}

// A free end lined up with the level (or the cloud) it leaves: the flags follow the end where it
// now lies, so that computing them again, as loading does, changes nothing.
TEST(UElementosGraficosFlujos, ExtremoLibreAlineadoRecalculaSusBanderas)
{
    struct Caso {
        const char* Nombre;
        // Chooses between leaving the level and leaving a cloud; the expected result follows the
        // same rule in both.
        bool DesdeNivel;
        TPunto D;  // the free end, inside the origin cloud's band
        TPunto DAlineado;
        bool Horizontal;
    };
    // The level sits at (100, 100), 40 x 30, pressed at (120, 115); a free origin lies there too.
    const Caso casos[] = {
        {"desde un nivel, por encima", true, {300, 110}, {300, 115}, true},
        {"desde un nivel, a la derecha", true, {125, 300}, {120, 300}, false},
        {"desde una nube, por encima", false, {300, 105}, {300, 115}, true},
        {"desde una nube, a la derecha", false, {130, 300}, {120, 300}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TNivel a(100, 100, "A");
        TFlujo f(120, 115, c.DesdeNivel ? &a : nullptr, "F");
        f.Canal().ChangePosClickOrig({120, 115});
        f.SetDestino(nullptr, c.D);
        // Aligns the end and computes the flags again. In the first case the end moves from row
        // 110 to 115: before that the pipe went 5 up, afterwards it is level, so Arriba must be
        // false.
        f.ArregloVisual();
        TNube& canal = f.Canal();
        EXPECT_EQ(canal.PDest, c.DAlineado);
        EXPECT_EQ(canal.Horizontal, c.Horizontal);
        EXPECT_TRUE(canal.Recto());
        EXPECT_FALSE(canal.Arriba);
        // Only a vertical pipe loses Derecha: moving from column 125 to 120 leaves no difference
        // in X. The horizontal ones still run to the right.
        if (!c.Horizontal) {
            EXPECT_FALSE(canal.Derecha);
        }
        // Kept aside to show that a second computation gives the same three flags.
        const bool arriba = canal.Arriba, derecha = canal.Derecha, hor = canal.Horizontal;
        canal.CalcFlagsDir();
        EXPECT_EQ(canal.Arriba, arriba);
        EXPECT_EQ(canal.Derecha, derecha);
        EXPECT_EQ(canal.Horizontal, hor);
    }
}

TEST(UElementosGraficosFlujos, NubesDetrasDeSusExtremos)
{
    struct Caso {
        const char* Nombre;
        TPunto O, D;
        // A cloud touches its end with the middle of one side, on the side away from the pipe.
        // Going right from (100, 100) the origin cloud starts at 100 - 30 = 70 and 100 - 15 = 85.
        // With a bend, the destination cloud follows the last leg: for (200, 50), reached upwards,
        // it sits above, at (185, 20).
        TRectangulo NubeOrigen, NubeDestino;
    };
    const Caso casos[] = {
        {"horizontal recto a la derecha", {100, 100}, {200, 100}, {70, 85, 31, 31}, {200, 85, 31, 31}},
        {"horizontal doblado hacia arriba", {100, 100}, {200, 50}, {70, 85, 31, 31}, {185, 20, 31, 31}},
        {"vertical doblado arriba a la izquierda", {100, 100}, {50, 20}, {85, 100, 31, 31},
         {20, 5, 31, 31}},
        {"vertical recto hacia abajo", {100, 100}, {100, 200}, {85, 70, 31, 31}, {85, 200, 31, 31}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        FlujoLibre f(c.O, c.D);
        f.Canal().CalcFlagsDir();
        f.Canal().UbicarNubes();
        EXPECT_EQ(f.Canal().FROrig, c.NubeOrigen);
        EXPECT_EQ(f.Canal().FRDest, c.NubeDestino);
    }
}

TEST(UElementosGraficosFlujos, PuntosCalientes)
{
    FlujoLibre recto({100, 100}, {200, 100});
    recto.Canal().CalcFlagsDir();
    recto.Canal().CalcularPuntosCalientes();
    // The squares are 9 x 9 and centred across the pipe, 100 - 4 = 96, but lie inward along it:
    // the origin's starts at 100 and the destination's ends at 192 + 8 = 200.
    EXPECT_EQ(recto.Canal().RSOrig, (TRectangulo{100, 96, 9, 9}));
    EXPECT_EQ(recto.Canal().RSDest, (TRectangulo{192, 96, 9, 9}));
    // A straight pipe has no corner, so its square stays empty.
    EXPECT_EQ(recto.Canal().RSEsquina, TRectangulo{});
    EXPECT_EQ(recto.Canal().RLineOrig, (TRectangulo{100, 96, 101, 9}));
    EXPECT_EQ(recto.Canal().EnCuadroDeSeleccion({195, 100}), TCuadroEnNube::cnDestino);
    // On the pipe, but in neither of the end squares.
    EXPECT_EQ(recto.Canal().EnCuadroDeSeleccion({150, 100}), TCuadroEnNube::cnNinguno);

    FlujoLibre doblado({100, 100}, {200, 50});  // horizontal, then up
    doblado.Canal().CalcFlagsDir();
    doblado.Canal().CalcularPuntosCalientes();
    // The corner's square is centred on (200, 100) in both directions.
    EXPECT_EQ(doblado.Canal().RSEsquina, (TRectangulo{196, 96, 9, 9}));
    EXPECT_EQ(doblado.Canal().RSDest, (TRectangulo{196, 50, 9, 9}));
    // The second leg's strip runs from the end at row 50 to the lower edge of the corner's square,
    // row 104, which makes 55 rows.
    EXPECT_EQ(doblado.Canal().RLineDest, (TRectangulo{196, 50, 9, 55}));
}

TEST(UElementosGraficosFlujos, LaValvulaSeCentraTruncandoHaciaCero)
{
    struct Caso {
        const char* Nombre;
        TPunto O, D;
        bool FlujoHor, Espejo;
        // Along the pipe the valve is centred: 100 - 22 - 15 = 63 in the first case. Across it, it
        // sits one pixel past the line, at 101, or in mirror ends just before it, 100 - 31 = 69.
        // In the last case the valve stands on the vertical leg at column 200, hence 201, and 100
        // - 35 - 15 = 50.
        TPunto Esquina;
    };
    const Caso casos[] = {
        // (55 - 100) / 2 is -22, not -23.
        {"horizontal hacia la izquierda", {100, 100}, {55, 100}, true, false, {63, 101}},
        {"horizontal en espejo", {100, 100}, {200, 100}, true, true, {135, 69}},
        {"vertical en espejo hacia arriba", {100, 100}, {100, 45}, false, true, {69, 58}},
        {"vertical a la derecha del canal", {100, 100}, {100, 200}, false, false, {101, 135}},
        {"horizontal con la valvula en el tramo vertical", {100, 100}, {200, 30}, false, false,
         {201, 50}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        FlujoLibre f(c.O, c.D);
        f.Canal().CalcFlagsDir();
        // Set after CalcFlagsDir, which makes a new flow's valve follow the pipe and would
        // overwrite the side wanted here.
        f.Flujo.SetFlujoHor(c.FlujoHor);
        f.Flujo.SetEspejo(c.Espejo);
        f.Flujo.Centrar();
        const TRectangulo& r = f.Flujo.GetVariablesGraficas().Rct;
        EXPECT_EQ((TPunto{r.Left, r.Top}), c.Esquina);
    }
}

TEST(UElementosGraficosFlujos, UnNivelLlevaSusFlujos)
{
    TNivel nivel(100, 100, "N"), otro(400, 90, "M");
    // An outflow into a cloud and one into another level.
    TFlujo aNube(139, 115, &nivel, "F");
    aNube.SetDestino(nullptr, {300, 115});
    aNube.Canal().ChangePosClickOrig({120, 115});
    TFlujo aNivel(139, 110, &nivel, "G");
    aNivel.SetDestino(&otro, {400, 110});
    aNivel.Canal().ChangePosClickOrig({120, 110});
    aNivel.Canal().ChangePosClickDest({420, 105});
    nivel.InsOrigFlow(&aNube);
    nivel.InsOrigFlow(&aNivel);
    for (TFlujo* f : {&aNube, &aNivel})
        f->ArregloVisual();
    // Copies, not references, because the move below changes the geometry they are compared with.
    const TRectangulo nube = aNube.Canal().FRDest;
    const TPunto lejos = aNivel.Canal().PDest;

    // The test moves the level's rectangle itself; CalcularRectEnFlujos is then told the same
    // shift so that the pipes follow.
    nivel.GetVariablesGraficas().Rct.Left += 10;
    nivel.GetVariablesGraficas().Rct.Top += 5;
    nivel.CalcularRectEnFlujos(10, 5);
    EXPECT_EQ(aNube.Canal().POrig, (TPunto{149, 120}));
    // A free end travels with the level, cloud included, so the whole pipe shifts by (10, 5).
    EXPECT_EQ(aNube.Canal().PDest, (TPunto{310, 120}));
    EXPECT_EQ(aNube.Canal().FRDest, (TRectangulo{nube.Left + 10, nube.Top + 5, 31, 31}));
    // An end held by another level stays on that level's border; only its column is compared.
    EXPECT_EQ(aNivel.Canal().PDest.X, lejos.X);  // still on the other level's left edge
    EXPECT_EQ(aNivel.Canal().PDest.X, 400);

    TRectangulo nubes;
    nivel.SeleccionDeFlujosConNil(nubes);
    const TRectangulo& r = aNube.Canal().FRDest;
    // The result has real edges, left plus width and top plus height, unlike the cloud's own
    // rectangle. The flow into the other level adds nothing, nor does the empty rectangle passed
    // in.
    EXPECT_EQ(nubes, (TRectangulo{r.Left, r.Top, r.Left + r.Right, r.Top + r.Bottom}));
}

TEST(UElementosGraficosFlujos, DibujoDelCanalRecto)
{
    FlujoLibre f({100, 100}, {200, 100});
    f.Canal().CalcFlagsDir();
    TLienzoGrabador lienzo;
    f.Canal().Pintar(lienzo, 1, false, false);
    const std::vector<std::string> t = lienzo.Textos();
    ASSERT_EQ(t.size(), 2u + 8u);  // bar, arrow head, two clouds of four lobes
    // The bar ends 6 pixels before D; the arrow's tip lies at D.x - 1.
    EXPECT_EQ(t[0], "Rectangle(100,99,194,102)");
    // The head is 5 pixels long, from column 194 to 199, and reaches 5 rows to either side of the
    // pipe.
    EXPECT_EQ(t[1], "Polygon(194,95 199,100 194,105)");
    EXPECT_EQ(lienzo.Primitivas()[1].Brush.Color, clWindow);
    EXPECT_EQ(lienzo.Primitivas()[0].Brush.Color, clBlack);

    // Both ends on levels: no cloud.
    TNivel a(50, 85, "A"), b(200, 85, "B");
    TFlujo g(100, 100, &a, "G");
    g.SetDestino(&b, {200, 100});
    g.Canal().ChangePosClickOrig({70, 100});
    g.Canal().ChangePosClickDest({220, 100});
    g.Canal().CalcFlagsDir();
    // The canvas is used again; without clearing it the ten primitives of the first pipe would be
    // counted too.
    lienzo.Limpiar();
    g.Canal().Pintar(lienzo, 1, false, false);
    EXPECT_EQ(lienzo.Textos().size(), 2u) << ::testing::PrintToString(lienzo.Textos());
}

TEST(UElementosGraficosFlujos, LaValvulaYSuManija)
{
    FlujoLibre f({100, 100}, {100, 200});
    f.Canal().CalcFlagsDir();
    f.Flujo.SetFlujoHor(false);
    f.Flujo.Centrar();  // at (101, 135): one pixel right of the pipe
    TLienzoGrabador lienzo;
    f.Flujo.Pintar(lienzo, 1, false, false);
    const std::vector<std::string> t = lienzo.Textos();
    ASSERT_GE(t.size(), 3u);
    // Inset by one pixel from the valve's 31 x 31 rectangle at (101, 135), so it ends at 131 and
    // 165.
    EXPECT_EQ(t[0], "Ellipse(102,136,131,165)");
    // The handle reaches 5 pixels left of the pipe's line.
    EXPECT_EQ(t[1], "Line(101,150,95,150)");
    EXPECT_EQ(t[2], "Line(95,146,95,155)");
    EXPECT_EQ(t.back().rfind("StretchDraw", 0), 0u);
}

TEST(UElementosGraficosFlujos, ElCanalViajaDentroDelRegistroDelFlujo)
{
    TDatosProyectoTarvesino proyecto;
    FlujoLibre f({100, 100}, {200, 50});
    f.Flujo.SetEspejo(true);
    f.Flujo.ArregloVisual();
    // Set after ArregloVisual and to a point far from the pipe, one coordinate negative, so the
    // record must carry the value as it stands.
    f.Canal().ChangePosClickDest({7, -8});
    TDatosEnMemoria s;
    s.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(f.Flujo.Guardar(s));
    const std::vector<uint8_t> bytes = BytesDe(s);

    // The pipe's own 131 bytes, then 16 zero bytes, the flow's graphic block, Espejo, FlujoHor.
    TDatosEnMemoria esperado;
    const TNube& c = f.Canal();
    // Six rectangles of 16 bytes, four points of 8 and three flag bytes make the 131. The order of
    // these lists is the order in the stream, and the corner's square is not among them.
    for (const TRectangulo& r : {c.FROrig, c.FRDest, c.RSOrig, c.RSDest, c.RLineOrig, c.RLineDest})
        for (int32_t v : {r.Left, r.Top, r.Right, r.Bottom})
            esperado.EscribirEntero(v);
    for (const TPunto& p : {c.POrig, c.PDest, c.PosClickOrig, c.PosClickDest}) {
        esperado.EscribirEntero(p.X);
        esperado.EscribirEntero(p.Y);
    }
    const uint8_t banderas[3] = {uint8_t(c.Horizontal), uint8_t(c.Arriba), uint8_t(c.Derecha)};
    esperado.EscribirPuntero(banderas, 3);
    ASSERT_EQ(esperado.Size(), 131);
    esperado.Escribir_Blancos(16);
    GuardarPropiedadesGraficas(f.Flujo.GetVariablesGraficas(), esperado);
    // Espejo was set to true above, hence the 1.
    const uint8_t final[2] = {1, uint8_t(f.Flujo.FlujoHor())};
    esperado.EscribirPuntero(final, 2);
    const std::vector<uint8_t> cola = BytesDe(esperado);
    // Makes sure the record is long enough for both comparisons from its end, including the 45
    // bytes of the pipe's graphic block.
    ASSERT_GE(bytes.size(), cola.size() + 45);
    // Compared from the end, since the part common to all elements, at the front, is not rebuilt
    // here.
    EXPECT_TRUE(std::equal(cola.begin(), cola.end(), bytes.end() - long(cola.size())));
    // Before them, the pipe's graphic block.
    TDatosEnMemoria bloque;
    GuardarPropiedadesGraficas(f.Canal().GetVariablesGraficas(), bloque);
    EXPECT_TRUE(std::equal(bloque.Datos().begin(), bloque.Datos().end(),
                           bytes.end() - long(cola.size()) - 45));

    // Read back and saved again: the same bytes, the hot spots as stored.
    s.SetPosition(0);
    TFlujo leido(0, 0, nullptr, "Huerfano");
    ASSERT_TRUE(leido.Cargar(s));
    EXPECT_EQ(s.BytesRestantes(), 0);
    // Equal to the saved square although no layout step ran after loading.
    EXPECT_EQ(leido.Canal().RSDest, c.RSDest);
    EXPECT_TRUE(leido.Espejo());
    TDatosEnMemoria otra;
    otra.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(leido.Guardar(otra));
    // Saving the loaded flow must give the whole record again, the common part at the front
    // included.
    EXPECT_EQ(BytesDe(otra), bytes);

    // Cut inside the pipe's fields: a failure.
    std::vector<uint8_t> corto(bytes.begin(), bytes.end() - long(cola.size()) + 100);
    TDatosEnMemoria cortado;
    cortado.SetObjetoEspecialAdicional(&proyecto);
    LlenarCon(cortado, corto);
    TFlujo roto(0, 0, nullptr, "Huerfano");
    EXPECT_FALSE(roto.Cargar(cortado));
}

// Seeds of the graphic blocks' fuzz target: a flow and an exogenous element as a project
// stream carries them. Run by hand when the layout changes.
TEST(UElementosGraficosFlujos, DISABLED_GenerarSemillas)
{
    TDatosProyectoTarvesino proyecto;
    // Puts two leading bytes before a record the caller has already saved. Each element below gets
    // a stream of its own, so a seed holds exactly one record.
    auto escribir = [](const std::string& Nombre, uint8_t Selector, const TDatosEnMemoria& S) {
        std::vector<uint8_t> b = {Selector, 1};
        b.insert(b.end(), S.Datos().begin(), S.Datos().end());
        std::FILE* f = std::fopen(("fuzz/semillas/FuzzBloquesGraficos/" + Nombre).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    };
    FlujoLibre f({100, 100}, {200, 50});
    // Without this the seed would carry a pipe whose geometry was never worked out.
    f.Flujo.ArregloVisual();
    TDatosEnMemoria s;
    s.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(f.Flujo.Guardar(s));
    escribir("flujo", 3, s);
    TExogena e(40, 50, "E");
    TDatosEnMemoria t;
    t.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(e.Guardar(t));
    escribir("exogena", 4, t);
    TSector sector(40, 50, "S", {TEstiloPluma::psDot, TDrawingTool::dtRoundRect, clRed, 2, false});
    sector.MostrarDescripcion = true;
    TDatosEnMemoria u;
    u.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(sector.Guardar(u));
    escribir("sector", 6, u);
}
