/*
 * Paints diagram icons on a recording canvas and compares the list of primitives that results,
 * then checks their hit regions and their stored form. The painting tests keep a Medidas alive
 * while they draw, and most go through Dibujo, which drops the name label so that a table row
 * describes the icon's body alone. The storage tests save an element, load it into a fresh one
 * placed elsewhere, and compare first the graphic fields and then the bytes.
 */
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULienzoGrabador.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Lends a recording canvas as the auxiliary image for one scope. The destructor's body runs before
// Imagen is destroyed, so the installed pointer is withdrawn while it is still valid. It installs
// null, not the image that was there before, so two of these must not overlap.
struct Medidas {
    TLienzoGrabador Imagen;
    Medidas() { InstalarImagenAuxiliar(&Imagen); }
    ~Medidas() { InstalarImagenAuxiliar(nullptr); }
};

using TFabrica = std::function<std::unique_ptr<TElemento>(int32_t, int32_t)>;

// Hides the concrete type behind one signature, so that a single table can mix icons. The elements
// differ in type and position but share the name "P".
template <class T>
TFabrica Fabrica()
{
    return [](int32_t X, int32_t Y) { return std::make_unique<T>(X, Y, "P"); };
}

// Returns the texts of what E paints. The name is painted last, as a StretchDraw, and is dropped
// unless SinNombre is false; rfind at position 0 serves as a starts-with test. An E that is not an
// IObjetoPintable makes the reference cast throw std::bad_cast.
std::vector<std::string> Dibujo(TElemento& E, float Zoom = 1, bool SinNombre = true)
{
    TLienzoGrabador lienzo;
    dynamic_cast<IObjetoPintable&>(E).Pintar(lienzo, Zoom, false, false);
    std::vector<std::string> t = lienzo.Textos();
    if (SinNombre && !t.empty() && t.back().rfind("StretchDraw", 0) == 0)
        t.pop_back();
    return t;
}

}  // namespace

TEST(UElementosGraficos, CadaIconoDibujaSuCuerpo)
{
    Medidas medidas;
    struct Caso {
        const char* Nombre;
        TFabrica Crear;
        std::vector<std::string> Esperado;
    };
    // Every icon at (10, 20) and Tamano 100, zoom 1.
    const Caso casos[] = {
        {"parametro 39 x 15", Fabrica<TParametro>(), {"Ellipse(23,21,36,34)", "Line(11,27,48,27)"}},
        {"nivel 40 x 30", Fabrica<TNivel>(), {"Rectangle(11,21,49,49)"}},
        {"retardo 40 x 25",
         Fabrica<TRetardo>(),
         {"Rectangle(11,21,49,44)", "Line(12,32,48,32)", "Line(23,32,23,44)", "Line(36,32,36,44)"}},
        {"valor anterior 26 x 26",
         Fabrica<TValorAnterior>(),
         {"Polygon(23,20 10,33 23,46 36,33)", "Line(10,33,36,33)", "Line(23,46,23,33)"}},
        {"tabla 40 x 30",
         Fabrica<TMultiplicador>(),
         {"Rectangle(11,21,49,49)", "Line(16,26,16,44)", "Line(16,44,44,44)",
          "PolyBezier(17,38 30,26 36,32 44,26)"}},
        {"auxiliar 31 x 31", Fabrica<TAuxiliar>(), {"Ellipse(11,21,40,50)"}},
        {"exogena 35 x 35", Fabrica<TExogena>(), {"Ellipse(11,21,44,54)", "Ellipse(17,27,38,48)"}},
    };
    // The level's body sits one pixel inside its 40 x 30 box: 10 + 1 = 11 to 10 + 39 = 49 across,
    // 20 + 1 = 21 to 20 + 29 = 49 down. The exogenous icon's inner circle lies 6 pixels further
    // in: 11 + 6 = 17 and 44 - 6 = 38.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        std::unique_ptr<TElemento> e = c.Crear(10, 20);
        EXPECT_EQ(Dibujo(*e), c.Esperado);
    }
}

TEST(UElementosGraficos, LosVectoresSeApilan)
{
    Medidas medidas;
    struct Caso {
        const char* Nombre;
        TFabrica Crear;
        std::vector<std::string> Esperado;
    };
    // Three layers each. The level's go back to front, 2 pixels right and up per step (15, 13,
    // 11), so the front one covers the others. The previous value steps 3 pixels right (29, 26,
    // 23). The round icons draw the whole front circle first and then arcs shifted by 2 and by 1,
    // the visible rims of the layers behind.
    const Caso casos[] = {
        {"parametro",
         Fabrica<TParametro>(),
         {"Ellipse(23,21,36,34)", "Line(11,27,48,27)", "Arc(25,19,38,32,36,32,25,21)",
          "Arc(24,20,37,33,35,33,24,22)"}},
        {"nivel",
         Fabrica<TNivel>(),
         {"Rectangle(15,17,53,45)", "Rectangle(13,19,51,47)", "Rectangle(11,21,49,49)"}},
        {"valor anterior a la derecha, no arriba",
         Fabrica<TValorAnterior>(),
         {"Polygon(29,20 16,33 29,46 42,33)", "Line(16,33,42,33)", "Line(29,46,29,33)",
          "Polygon(26,20 13,33 26,46 39,33)", "Line(13,33,39,33)", "Line(26,46,26,33)",
          "Polygon(23,20 10,33 23,46 36,33)", "Line(10,33,36,33)", "Line(23,46,23,33)"}},
        {"auxiliar",
         Fabrica<TAuxiliar>(),
         {"Ellipse(11,21,40,50)", "Arc(13,19,42,48,40,48,13,21)", "Arc(12,20,41,49,39,49,12,22)"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        std::unique_ptr<TElemento> e = c.Crear(10, 20);
        e->SetDimension(3);
        EXPECT_EQ(Dibujo(*e), c.Esperado);
    }
}

TEST(UElementosGraficos, RellenoColoresYEtiqueta)
{
    Medidas medidas;
    TParametro p(10, 20, "P");
    p.GetVariablesGraficas().IndexCol = clGreen;
    p.SetElemOk(true);
    TLienzoGrabador lienzo;
    // Painted directly and not through Dibujo, because the label it would drop is under test here.
    p.Pintar(lienzo, 1, false, false);
    // Circle, line and label. The label is centred on 10 + 39 / 2 = 29, so it starts at 29 - 3 =
    // 26, and its top is 2 pixels under the icon: 20 + 15 + 2 = 37.
    ASSERT_EQ(lienzo.Primitivas().size(), 3u);
    EXPECT_EQ(lienzo.Primitivas()[0].Brush, (TPincel{clWindow, TEstiloPincel::bsSolid}));
    EXPECT_EQ(lienzo.Primitivas()[0].Pen.Color, clGreen);
    // The name "P" (6 x 13) centred below the icon, on the fill.
    EXPECT_EQ(lienzo.Textos()[2], "StretchDraw(26,37,32,50,6,13)");
    EXPECT_EQ(lienzo.Primitivas()[2].Brush.Color, clWindow);

    p.SetElemOk(false);
    p.GetVariablesGraficas().IsSelected = true;
    // The recorder accumulates; without this the indices below would still read the first
    // painting.
    lienzo.Limpiar();
    p.Pintar(lienzo, 1, false, false);
    EXPECT_EQ(lienzo.Primitivas()[0].Brush.Color, ColorElementoFallido);
    EXPECT_EQ(lienzo.Primitivas()[0].Pen.Color, clGreen);
    ASSERT_EQ(lienzo.Primitivas().size(), 7u);  // body, line, four marks, label
    // The first mark is 4 pixels wide and centred on the icon's corner (10, 20): 10 - 2 = 8 to 10
    // + 2 = 12.
    EXPECT_EQ(lienzo.Textos()[2], "Rectangle(8,18,12,22)");
    // The label of a selected element keeps its background, not the marks' black.
    EXPECT_EQ(lienzo.Primitivas()[6].Brush.Color, ColorElementoFallido);
}

TEST(UElementosGraficos, RegionesDeLosIconos)
{
    TParametro p(10, 20, "P");
    // Asserted first because the following lines dereference the region. An icon may have none, as
    // the level at the end shows.
    ASSERT_TRUE(p.ObtenerRegion());
    EXPECT_TRUE(p.ObtenerRegion()->contains(29, 27));   // the circle's centre
    EXPECT_FALSE(p.ObtenerRegion()->contains(12, 27));  // in the rectangle, left of the circle
    EXPECT_FALSE(p.ObtenerRegion()->contains(45, 27));
    TValorAnterior v(10, 20, "V");
    EXPECT_TRUE(v.ObtenerRegion()->contains(23, 33));
    // Inside the 26 x 26 box but in the corner that the rhombus leaves free.
    EXPECT_FALSE(v.ObtenerRegion()->contains(11, 21));
    TAuxiliar a(10, 20, "A");
    EXPECT_FALSE(a.ObtenerRegion()->contains(10, 35));
    EXPECT_TRUE(a.ObtenerRegion()->contains(11, 35));
    TNivel n(10, 20, "N");
    EXPECT_FALSE(n.ObtenerRegion());
}

TEST(UElementosGraficos, ElBloqueGraficoSigueAlRegistroDelModelo)
{
    TDatosProyectoTarvesino proyecto;
    struct Caso {
        const char* Nombre;
        TFabrica Crear;
        int64_t Diferencia;  // what project data adds
    };
    // The level adds its flows' positions, the exogenous its mode byte, and it carries its
    // graphic block in either stream.
    const Caso casos[] = {{"parametro", Fabrica<TParametro>(), 45},
                          {"nivel", Fabrica<TNivel>(), 45},
                          {"tabla", Fabrica<TMultiplicador>(), 45},
                          {"exogena", Fabrica<TExogena>(), 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        std::unique_ptr<TElemento> e = c.Crear(70, 80);
        auto& v = dynamic_cast<IPropiedadesGraficas&>(*e).GetVariablesGraficas();
        v.SetTamano(150);
        v.LocatName = TLocacion::ln_Izquierda;
        v.IndexCol = clRed;

        TDatosEnMemoria sinProyecto, conProyecto;
        ASSERT_TRUE(e->Guardar(sinProyecto));
        // The project data attached to the stream decides what is written besides the common part,
        // so the same element saved without it gives the baseline for the difference.
        conProyecto.SetObjetoEspecialAdicional(&proyecto);
        ASSERT_TRUE(e->Guardar(conProyecto));
        EXPECT_EQ(conProyecto.Size() - sinProyecto.Size(), c.Diferencia);

        // Made at (0, 0) while the saved one stood at (70, 80): an equal Rct can have come from
        // the stream alone.
        std::unique_ptr<TElemento> leido = c.Crear(0, 0);
        conProyecto.SetPosition(0);
        ASSERT_TRUE(leido->Cargar(conProyecto));
        // The load must consume exactly what the save wrote, or whatever follows in a stream would
        // be read from the wrong byte.
        EXPECT_EQ(conProyecto.BytesRestantes(), 0);
        const auto& w = dynamic_cast<IPropiedadesGraficas&>(*leido).GetVariablesGraficas();
        EXPECT_EQ(w.Rct, v.Rct);
        EXPECT_EQ(w.Tamano(), 150);
        EXPECT_EQ(w.LocatName, TLocacion::ln_Izquierda);
        EXPECT_EQ(w.IndexCol, clRed);

        // Saved again, the same bytes.
        TDatosEnMemoria otra;
        // Needed here too; without project data the copy would be shorter by Diferencia.
        otra.SetObjetoEspecialAdicional(&proyecto);
        ASSERT_TRUE(leido->Guardar(otra));
        EXPECT_EQ(BytesDe(otra), BytesDe(conProyecto));

        // A graphic block cut short is a failure.
        std::vector<uint8_t> corto = BytesDe(conProyecto);
        corto.pop_back();
        TDatosEnMemoria s;
        s.SetObjetoEspecialAdicional(&proyecto);
        LlenarCon(s, corto);
        std::unique_ptr<TElemento> roto = c.Crear(0, 0);
        EXPECT_FALSE(roto->Cargar(s));
    }
}

TEST(UElementosGraficos, ElSubmodeloYSusListas)
{
    Medidas medidas;
    TSubModelo s(10, 20, "S");
    const std::vector<std::string> t = Dibujo(s);
    ASSERT_EQ(t.size(), 8u);
    // At 40 x 30 the frame runs from (X + 1, Y + 0) to (X + 39, Y + 29).
    EXPECT_EQ(t[0], "Rectangle(11,20,49,49)");
    EXPECT_EQ(t[7], "Arc(30,42,41,38,33,41,36,39)");
    ASSERT_NE(s.DatosProyecto(), nullptr);
    // The submodel owns project data of its own, and its lists must be of the diagram's types, not
    // just of their base classes.
    EXPECT_NE(dynamic_cast<TListaElementos*>(s.DatosProyecto()->ListaElementos()), nullptr);
    EXPECT_NE(dynamic_cast<TListaSector*>(s.DatosProyecto()->ListaSector()), nullptr);

    // Its graphic block travels also without project data.
    s.GetVariablesGraficas().SetTamano(150);
    TDatosEnMemoria sinProyecto;
    ASSERT_TRUE(s.Guardar(sinProyecto));
    sinProyecto.SetPosition(0);
    TSubModelo leido(0, 0, "Huerfano");
    ASSERT_TRUE(leido.Cargar(sinProyecto));
    EXPECT_EQ(sinProyecto.BytesRestantes(), 0);
    EXPECT_EQ(leido.GetVariablesGraficas().Rct, (TRectangulo{10, 20, 60, 45}));
}
