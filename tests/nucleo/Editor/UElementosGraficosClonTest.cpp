/*
 * Checks that a clone (TClon) paints, measures and is hit like the element it points to, and that
 * a material delay and its output flow stay tied together. Most tests paint onto a
 * TLienzoGrabador, which records the primitives as text, and compare those texts, pens and brushes
 * with expected ones. A clone looks at its original again while painting, so a change made to the
 * original between two paints must show. The painting tests keep a Medidas object in scope, which
 * holds an auxiliary image installed meanwhile. The rest covers saving and loading, the creator's
 * refusals, and the order of name and selection handles.
 */
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UErrorProgramacion.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULienzoGrabador.h"
#include "Editor/UListasDiagrama.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Installs its own recording canvas as the auxiliary image for as long as it lives. The destructor
// sets the image back to null, so no pointer to the dead canvas is left for the next test.
struct Medidas {
    TLienzoGrabador Imagen;
    Medidas() { InstalarImagenAuxiliar(&Imagen); }
    ~Medidas() { InstalarImagenAuxiliar(nullptr); }
};

/// The primitives without the name label.
std::vector<std::string> Dibujo(IObjetoPintable& E, TLienzoGrabador& Lienzo, bool Borrando = false)
{
    // Clearing first makes the result that of one paint, even when a test passes the same canvas
    // again and again.
    Lienzo.Limpiar();
    E.Pintar(Lienzo, 1, false, Borrando);
    std::vector<std::string> t = Lienzo.Textos();
    // The name label is recorded as a StretchDraw; rfind with position 0 matches only at the start
    // of the text. The canvas itself keeps the label, so an index into the returned vector can
    // differ from the index of the same primitive in Primitivas().
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](const std::string& s) { return s.rfind("StretchDraw", 0) == 0; }),
            t.end());
    return t;
}

}  // namespace

TEST(UElementosGraficosClon, CopiaElIconoDeSuOriginalPunteado)
{
    Medidas medidas;
    struct Caso {
        const char* Nombre;
        // The case owns the element and the clone gets a bare pointer to it, so the array has to
        // outlive the clones made in the loop.
        std::unique_ptr<TElemento> Original;
        int32_t Dimension;
        // Texts in paint order. For a vector the two copies behind come first, each shifted by (2,
        // -2) from the next: 15,17 then 13,19 then the front one at 11,21.
        std::vector<std::string> Esperado;
    };
    // Every clone at (10, 20), Tamano 100.
    Caso casos[] = {
        {"nivel", std::make_unique<TNivel>(300, 300, "N"), 1, {"Rectangle(11,21,49,49)"}},
        {"nivel vector",
         std::make_unique<TNivel>(300, 300, "N"),
         3,
         {"Rectangle(15,17,53,45)", "Rectangle(13,19,51,47)", "Rectangle(11,21,49,49)"}},
        // Unlike the auxiliary itself, from the rectangle's own corner.
        {"auxiliar", std::make_unique<TAuxiliar>(300, 300, "A"), 1, {"Ellipse(10,20,40,50)"}},
        {"parametro 39 x 15",
         std::make_unique<TParametro>(300, 300, "P"),
         1,
         {"Ellipse(23,21,36,34)", "Line(11,27,48,27)"}},
        {"sistema difuso",
         std::make_unique<TFisTrv>(300, 300, "F"),
         1,
         {"Rectangle(11,21,49,49)", "Line(12,30,20,30)", "Line(20,30,30,49)", "Line(48,30,40,30)",
          "Line(40,30,30,49)", "Line(30,30,20,49)", "Line(30,30,40,49)"}},
        {"submodelo: nada", std::make_unique<TSubModelo>(300, 300, "S"), 1, {}},
    };
    for (Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        c.Original->SetDimension(c.Dimension);
        TClon clon(10, 20, c.Original.get());
        // A clone answers with the name of its original.
        EXPECT_EQ(clon.Identificador(), c.Original->Identificador());
        TLienzoGrabador lienzo;
        EXPECT_EQ(Dibujo(clon, lienzo), c.Esperado);
        // The submodel's clone draws no icon, so there is no first icon primitive whose pen could
        // be looked at.
        if (!c.Esperado.empty()) {
            EXPECT_EQ(lienzo.Primitivas()[0].Pen.Estilo, TEstiloPluma::psDot);
        }
    }

    // The copied element's dimension counts, at every paint.
    TNivel nivel(300, 300, "N");
    TClon clon(10, 20, &nivel);
    TLienzoGrabador lienzo;
    EXPECT_EQ(Dibujo(clon, lienzo).size(), 1u);
    // Set on the original alone, without telling the clone. One rectangle becomes three, because a
    // vector of any size here shows its front and two copies behind it.
    nivel.SetDimension(2);
    EXPECT_EQ(Dibujo(clon, lienzo).size(), 3u);

    // A clone of a flow shows the valve, of a material delay the conveyor.
    TFlujo flujo(300, 300, nullptr, "F");
    TClon deFlujo(10, 20, &flujo);
    const std::vector<std::string> valvula = Dibujo(deFlujo, lienzo);
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(valvula.size(), 2u);
    EXPECT_EQ(valvula[0], "Ellipse(10,20,40,50)");
    EXPECT_EQ(valvula[1], "Line(17,32,33,32)");
    // Read from the unfiltered record, where the label stands between ellipse and line: the line
    // is valvula[1] but entry 2 here.
    EXPECT_EQ(lienzo.Primitivas()[2].Pen.Modo, TModoPluma::pmBlack);  // after the label
    TRetardoMaterial retardo(300, 300, "R");
    TClon deRetardo(10, 20, &retardo);
    const std::vector<std::string> cinta = Dibujo(deRetardo, lienzo);
    EXPECT_EQ(cinta.front(), "Rectangle(11,21,49,49)");
    EXPECT_EQ(cinta.back(), "Ellipse(29,37,35,43)");  // the wheel below the belt at (32, 37)
    // Lines in black mode with a black brush; the wheel in copy mode on the clone's fill.
    const std::vector<TPrimitiva>& p = lienzo.Primitivas();
    // Counted from the end, since the wheel is the last primitive painted and a belt line comes
    // just before it.
    EXPECT_EQ(p[p.size() - 2].Pen.Modo, TModoPluma::pmBlack);
    EXPECT_EQ(p[p.size() - 2].Brush.Color, clBlack);
    EXPECT_EQ(p.back().Pen.Modo, TModoPluma::pmCopy);
    EXPECT_EQ(p.back().Brush.Color, ColorElementoFallido);
}

TEST(UElementosGraficosClon, TamanoYRegionDelTipoCopiado)
{
    TNivel nivel(300, 300, "N");
    TClon clon(10, 20, &nivel);
    // Rct holds left, top, width and height, not four edges: a level is 40 wide and 30 high.
    EXPECT_EQ(clon.GetVariablesGraficas().Rct, (TRectangulo{10, 20, 40, 30}));
    // The size is a percentage of the kind's own measures and the corner stays put: 40 x 30 at 150
    // gives 60 x 45.
    clon.GetVariablesGraficas().SetTamano(150);
    EXPECT_EQ(clon.GetVariablesGraficas().Rct, (TRectangulo{10, 20, 60, 45}));
    // A level's clone has no region: its whole rectangle is hit.
    EXPECT_FALSE(clon.ObtenerRegion());

    TAuxiliar aux(300, 300, "A");
    // Changing the original keeps the clone's corner and its 150 percent but takes kind and base
    // measures from the new element. 31 times 1.5 is 46.5, cut to 46.
    clon.SetOriginal(&aux);
    EXPECT_EQ(clon.GetVariablesGraficas().Tipo_de_Clon(), TTipoElemento::Auxiliar);
    EXPECT_EQ(clon.GetVariablesGraficas().Rct, (TRectangulo{10, 20, 46, 46}));  // 31 at 150 %
    // The region is dereferenced below, so a missing one must end the test here.
    ASSERT_TRUE(clon.ObtenerRegion());
    // (11, 21) lies inside the rectangle but in the corner the circle leaves out; (33, 43) is its
    // centre, 10 + 23 and 20 + 23.
    EXPECT_FALSE(clon.ObtenerRegion()->contains(11, 21));
    EXPECT_TRUE(clon.ObtenerRegion()->contains(33, 43));

    // Without an original: nothing drawn, the rectangle still hit.
    Medidas medidas;
    TClon huerfano(10, 20, nullptr);
    TLienzoGrabador lienzo;
    EXPECT_TRUE(Dibujo(huerfano, lienzo).empty());
    // Looks at the unfiltered record, so a name label would be noticed as well.
    EXPECT_TRUE(lienzo.Primitivas().empty());
    EXPECT_FALSE(huerfano.ObtenerRegion());

    // The fuzzy system is hit inside its ellipse only.
    TFisTrv fis(10, 20, "F");
    // Near the corner of the 40 x 30 rectangle, outside the ellipse; the next point, (30, 35), is
    // its centre.
    EXPECT_FALSE(fis.ObtenerRegion()->contains(12, 22));
    EXPECT_TRUE(fis.ObtenerRegion()->contains(30, 35));
}

TEST(UElementosGraficosClon, SuBloqueGraficoViajaEnCualquierFlujo)
{
    TNivel nivel(300, 300, "N");
    TClon clon(70, 80, &nivel);
    clon.GetVariablesGraficas().SetTamano(150);
    clon.GetVariablesGraficas().IndexCol = clRed;
    // No project is attached to this stream, so the clone's record has to be written and read back
    // without one.
    TDatosEnMemoria sinProyecto;
    ASSERT_TRUE(clon.Guardar(sinProyecto));
    // Writing leaves the position at the end; reading has to start from the first byte again.
    sinProyecto.SetPosition(0);
    TClon leido(0, 0, nullptr);
    ASSERT_TRUE(leido.Cargar(sinProyecto));
    // Nothing may be left over, or a record following in the same stream would be read from the
    // wrong place.
    EXPECT_EQ(sinProyecto.BytesRestantes(), 0);
    // Its size comes back with its original, as when a project is loaded.
    leido.SetOriginal(&nivel);
    EXPECT_EQ(leido.GetVariablesGraficas().Rct, clon.GetVariablesGraficas().Rct);
    EXPECT_EQ(leido.GetVariablesGraficas().IndexCol, clRed);
    EXPECT_EQ(leido.Identificador(), "N");

    // Cut short, it fails.
    std::vector<uint8_t> corto = BytesDe(sinProyecto);
    // One missing byte at the very end is enough to make the load report failure.
    corto.pop_back();
    TDatosEnMemoria s;
    LlenarCon(s, corto);
    TClon roto(0, 0, nullptr);
    EXPECT_FALSE(roto.Cargar(s));
}

TEST(UElementosGraficosClon, ElRetardoMaterialYSuFlujoDeSalida)
{
    TRetardoMaterial retardo(10, 20, "R");
    EXPECT_EQ(retardo.Tipo(), TTipoElemento::RetardoMaterial);
    // The element and its graphic variables each report a kind, and the two must agree.
    EXPECT_EQ(retardo.GetVariablesGraficas().Tipo(), TTipoElemento::RetardoMaterial);
    // Set before the flow exists, so that the flow's dimension of 1 below proves its constructor
    // did not copy the delay's state.
    retardo.SetDimension(2);
    retardo.SetElemOk(true);

    // Made from the delay: its output flow at once, without taking its state.
    TFlujoSalidaRM flujo(10, 20, &retardo, "S");
    EXPECT_EQ(flujo.Tipo(), TTipoElemento::FlujoOutRM);
    // The constructor alone registers the flow with the delay it is given.
    EXPECT_EQ(retardo.FlujoSalida(), &flujo);
    EXPECT_EQ(flujo.Dimension(), 1);
    // Assigning the flow explicitly is what hands over dimension and state; from then on the
    // delay's setters pass their changes along.
    retardo.SetFlujoSalida(&flujo);
    EXPECT_EQ(flujo.Dimension(), 2);
    EXPECT_TRUE(flujo.ElemOk());
    retardo.SetDimension(3);
    retardo.SetElemOk(false);
    EXPECT_EQ(flujo.Dimension(), 3);
    EXPECT_FALSE(flujo.ElemOk());

    // Attached to another delay, it becomes that one's, with its state.
    TRetardoMaterial otro(100, 20, "R2");
    otro.SetDimension(4);
    flujo.SetOrigen(&otro);
    EXPECT_EQ(otro.FlujoSalida(), &flujo);
    EXPECT_EQ(flujo.Dimension(), 4);

    EXPECT_THROW(retardo.SetFlujoSalida(nullptr), TErrorProgramacion);
    // EXPECT_THROW checks only the type, so the call is repeated to compare the message.
    try {
        retardo.SetFlujoSalida(nullptr);
    } catch (const TErrorProgramacion& e) {
        EXPECT_STREQ(e.what(), "Valor no puede ser Nil. Debe asignar un flujo de salida.");
    }

    // Erasing the delay still paints its flow as it is.
    Medidas medidas;
    // Yellow is a tracer: if the erase pass reached the flow with its background colour, some pen
    // or brush below would turn out yellow.
    flujo.EstablecerColorFondo(clYellow);
    TLienzoGrabador lienzo;
    const std::vector<std::string> t = Dibujo(retardo, lienzo, true);
    // Three rectangles and three marks are the least that makes t[2] and the last three entries
    // valid.
    ASSERT_GE(t.size(), 6u);
    EXPECT_EQ(t[2], "Rectangle(11,21,49,49)");  // behind two copies: a vector
    // The delay's marks come last.
    EXPECT_EQ(std::vector<std::string>(t.end() - 3, t.end()),
              (std::vector<std::string>{"Line(12,35,48,35)", "Line(23,35,23,49)", "Line(36,35,36,49)"}));
    for (const TPrimitiva& p : lienzo.Primitivas()) {
        EXPECT_NE(p.Pen.Color, clYellow) << p.Texto;
        EXPECT_NE(p.Brush.Color, clYellow) << p.Texto;
    }
}

TEST(UElementosGraficosClon, LaFabricaDeClonesYDeRetardosMateriales)
{
    TDatosProyectoTarvesino datos;
    // The lists must exist before the creator is used, because the test counts the project's
    // elements through them.
    CrearListasDiagrama(datos);
    TCreadorElementos creador;
    creador.SetDatosProyecto(&datos);
    auto* p = dynamic_cast<TElemento*>(creador.Crear(TTipoElemento::Parametro, 100, 100, nullptr));
    auto* s = dynamic_cast<TElemento*>(creador.Crear(TTipoElemento::Submodelo, 300, 100, nullptr));
    auto* sector = dynamic_cast<TElemento*>(creador.Crear(TTipoElemento::Sector, 10, 10, nullptr));
    auto* c = dynamic_cast<TClon*>(creador.Crear(TTipoElemento::Clon, 50, 60, p));
    ASSERT_NE(c, nullptr);
    // A clone's corner falls exactly on the point asked for, while the fuzzy system further down,
    // asked for at (100, 300), gets its corner at (86, 290). The size is the parameter's.
    EXPECT_EQ(c->GetVariablesGraficas().Rct, (TRectangulo{50, 60, 39, 15}));
    EXPECT_EQ(c->Identificador(), "Parametro_1");
    // Counted after the clone that succeeded, so that a refused one leaving anything in the list
    // would show.
    const int cuantos = datos.ListaElementos()->Count();
    // Refused origins: none at all, another clone, a submodel and a sector.
    for (TElemento* origen : {static_cast<TElemento*>(nullptr), static_cast<TElemento*>(c), s, sector}) {
        EXPECT_EQ(creador.Crear(TTipoElemento::Clon, 200, 200, origen), nullptr);
    }
    EXPECT_EQ(datos.ListaElementos()->Count(), cuantos);

    auto* f = dynamic_cast<TFisTrv*>(creador.Crear(TTipoElemento::FIS, 100, 300, nullptr));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetVariablesGraficas().Rct, (TRectangulo{86, 290, 40, 30}));
    EXPECT_EQ(f->Identificador(), "FIS_1");

    auto* r = dynamic_cast<TRetardoMaterial*>(
        creador.Crear(TTipoElemento::RetardoMaterial, 200, 400, nullptr));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Identificador(), "RetardoMat_1");
    const TRectangulo& rr = r->GetVariablesGraficas().Rct;
    EXPECT_EQ((TPunto{rr.Left, rr.Top}), (TPunto{186, 391}));
    // Creating the delay makes its output flow too, with a name of its own.
    auto* salida = dynamic_cast<TFlujoSalidaRM*>(r->FlujoSalida());
    ASSERT_NE(salida, nullptr);
    EXPECT_EQ(salida->Identificador(), "SalidaRM_1");
    EXPECT_EQ(salida->Canal().Origen(), r);
    EXPECT_EQ(salida->Canal().Destino(), nullptr);
    // The flow's end is free, at the delay's middle row: 391 + 15 = 406.
    EXPECT_EQ(salida->Canal().PDest, (TPunto{311, 406}));
    // The flow also stands in the delay's list of leaving flows, not only behind FlujoSalida().
    EXPECT_EQ(r->FlujosSalen().IndexOf(salida), 0);
}

// Writes seed files rather than checking behaviour; the DISABLED_ prefix makes GoogleTest skip it
// unless disabled tests are asked for.
TEST(UElementosGraficosClon, DISABLED_GenerarSemillas)
{
    TDatosProyectoTarvesino proyecto;
    auto escribir = [&](const std::string& Nombre, uint8_t Clase, TElemento& E) {
        TDatosEnMemoria s;
        s.SetObjetoEspecialAdicional(&proyecto);
        // An ASSERT inside the lambda returns from the lambda alone; the remaining seeds are still
        // attempted.
        ASSERT_TRUE(E.Guardar(s));
        std::vector<uint8_t> b = {4, Clase};
        b.insert(b.end(), s.Datos().begin(), s.Datos().end());
        // The path is relative, so the folder must exist below the working directory; an existing
        // seed is overwritten.
        std::FILE* f = std::fopen(("fuzz/semillas/FuzzBloquesGraficos/" + Nombre).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    };
    TNivel nivel(10, 10, "N");
    TClon clon(40, 50, &nivel);
    escribir("clon", 2, clon);
    TFisTrv fis(40, 50, "F");
    escribir("fis", 3, fis);
    TRetardoMaterial retardo(40, 50, "R");
    escribir("retardo_material", 4, retardo);
    TFlujoSalidaRM salida(40, 50, nullptr, "S");
    salida.SetDestino(nullptr, {200, 60});
    // Run after the free end is set, so that the saved geometry belongs to that end.
    salida.ArregloVisual();
    escribir("salida_retardo_material", 5, salida);
}

TEST(UElementosGraficosClon, LasAsasDeSeleccionQuedanBajoElNombre)
{
    Medidas medidas;
    std::unique_ptr<TElemento> originales[] = {
        std::make_unique<TNivel>(300, 300, "Nivel_con_nombre_largo"),
        std::make_unique<TParametro>(300, 300, "Parametro_con_nombre_largo"),
        std::make_unique<TAuxiliar>(300, 300, "Auxiliar_con_nombre_largo"),
        std::make_unique<TRetardo>(300, 300, "Retardo_con_nombre_largo"),
        std::make_unique<TMultiplicador>(300, 300, "Multiplicador_con_nombre_largo"),
        std::make_unique<TExogena>(300, 300, "Exogena_con_nombre_largo"),
        std::make_unique<TValorAnterior>(300, 300, "Anterior_con_nombre_largo"),
        std::make_unique<TFisTrv>(300, 300, "Difuso_con_nombre_largo"),
        std::make_unique<TFlujo>(300, 300, nullptr, "Flujo_con_nombre_largo"),
        std::make_unique<TRetardoMaterial>(300, 300, "Material_con_nombre_largo"),
    };
    for (auto& original : originales) {
        SCOPED_TRACE(original->Identificador());
        TClon clon(10, 20, original.get());
        // Both the clone and its original are painted. The flow itself is skipped below, but not
        // its clone, which is no TFlujo.
        for (TElemento* e : {static_cast<TElemento*>(&clon), original.get()}) {
            if (dynamic_cast<TFlujo*>(e))
                continue; // a pipe's handles are its ends, away from the valve's name
            ObtenerVariablesGraficas(e)->IsSelected = true;
            TLienzoGrabador lienzo;
            // Painted directly instead of through Dibujo, which would drop the very StretchDraw
            // this test looks for.
            dynamic_cast<IObjetoPintable*>(e)->Pintar(lienzo, 1, false, false);
            const TRectangulo& r = ObtenerVariablesGraficas(e)->Rct;
            // A handle is a square centred on a corner of the rectangle; the text built below is
            // that of the top left one.
            const int32_t m = TamanoMarcaSeleccion / 2;
            const std::string asa = "Rectangle(" + std::to_string(r.Left - m) + "," +
                                    std::to_string(r.Top - m) + "," + std::to_string(r.Left + m) +
                                    "," + std::to_string(r.Top + m) + ")";
            const std::vector<std::string> t = lienzo.Textos();
            const auto esAsa = std::find(t.begin(), t.end(), asa);
            const auto nombre = std::find_if(t.begin(), t.end(), [](const std::string& s) {
                return s.rfind("StretchDraw", 0) == 0;
            });
            // Both must be found, since comparing positions with end() would prove nothing.
            ASSERT_NE(esAsa, t.end());
            ASSERT_NE(nombre, t.end());
            // The name is written over the handles, never covered by them.
            EXPECT_LT(esAsa - t.begin(), nombre - t.begin());
        }
    }
}
