/*
 * Checks the graphic state of diagram elements: its 45-byte stored block, sizes by kind, name
 * placement and drawing, selection marks, visibility and fill colour. Block tests load bytes from
 * a memory stream and compare fields, or the bytes written back. Drawing tests pass a recording
 * canvas and compare its call texts, which pins exact coordinates. Names are measured on a shared
 * auxiliary canvas that must be installed before drawing and removed afterwards, so MedidasFijas
 * ties both steps to a scope. Rct holds left, top, width and height for ordinary kinds, but two
 * corners for a sector.
 */
#include "ApoyoGrafico.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Editor/ULienzoGrabador.h"
#include "Editor/UPropiedadesGraficas.h"

#include <gtest/gtest.h>

namespace {

/// The shared measuring canvas as a recorder with known metrics, for one test.
struct MedidasFijas {
    TLienzoGrabador Imagen;
    // With the defaults a three-letter name measures 18 x 13, the size behind most of the expected
    // label rectangles below.
    explicit MedidasFijas(int32_t Ancho = 6, int32_t Alto = 13)
    {
        Imagen.AnchoCaracter = Ancho;
        Imagen.AltoTexto = Alto;
        InstalarImagenAuxiliar(&Imagen);
    }
    // The destructor body runs before Imagen is destroyed, so the shared pointer is cleared while
    // the recorder still exists and the next test does not inherit it.
    ~MedidasFijas() { InstalarImagenAuxiliar(nullptr); }
};

// Integers are little-endian, so EC FF FF FF is -20. The offsets that later tests overwrite are 21
// for the place, 22 for the direction and 24 for the size; the 16 closing zeros bring the length
// to 45.
std::vector<uint8_t> Bloque45()
{
    return {0x0A, 0x00, 0x00, 0x00,  // Left 10
            0xEC, 0xFF, 0xFF, 0xFF,  // Top -20
            0x27, 0x00, 0x00, 0x00,  // W 39
            0x0F, 0x00, 0x00, 0x00,  // H 15
            0x00, 0x00, 0x00, 0x00,  // Rgn
            0x01,                    // selected
            0x03,                    // ln_Derecha
            0x01,                    // on_Vertical
            0x01,                    // PorDefecto
            0x64,                    // Tamano 100
            0x33, 0x22, 0x11, 0x00,  // IndexCol
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

}  // namespace

// The stored 39 x 15 is a parameter's size at 100 percent. Rebuilding the size while loading
// therefore changes nothing, which is what lets the written block equal the one read.
TEST(UPropiedadesGraficas, ElBloqueDe45BytesSeLeeYSeEscribeByteAByte)
{
    TVariablesGraficas v;
    v.SetTipo(TTipoElemento::Parametro);
    TDatosEnMemoria s;
    LlenarCon(s, Bloque45());
    ASSERT_TRUE(CargarPropiedadesGraficas(v, s));
    EXPECT_EQ(s.Position(), 45);
    EXPECT_EQ(v.Rct, (TRectangulo{10, -20, 39, 15}));
    EXPECT_TRUE(v.IsSelected);
    EXPECT_EQ(v.LocatName, TLocacion::ln_Derecha);
    EXPECT_EQ(v.OrientName, TOrientacion::on_Vertical);
    EXPECT_TRUE(v.PorDefecto);
    EXPECT_EQ(v.Tamano(), 100);
    EXPECT_EQ(v.IndexCol, 0x112233u);

    TDatosEnMemoria escrito;
    GuardarPropiedadesGraficas(v, escrito);
    EXPECT_EQ(BytesDe(escrito), Bloque45());
}

TEST(UPropiedadesGraficas, AlLeerElTamanoRehaceElAnchoYElAltoDelTipo)
{
    std::vector<uint8_t> bytes = Bloque45();
    // Changes the percentage but leaves the stored 39 x 15 alone. The loader has to ignore those
    // two and compute 39 x 2 = 78 and 15 x 2 = 30.
    bytes[24] = 200;
    TVariablesGraficas v;
    v.SetTipo(TTipoElemento::Parametro);
    TDatosEnMemoria s;
    LlenarCon(s, bytes);
    ASSERT_TRUE(CargarPropiedadesGraficas(v, s));
    EXPECT_EQ(v.Rct, (TRectangulo{10, -20, 78, 30}));

    // A sector keeps its stored corners, widened to the minimum.
    TVariablesGraficas sector;
    // The same four numbers now mean corners (10, -20) and (39, 15). Both sides are under 50, so
    // the far corner moves to 10 + 50 = 60 and -20 + 50 = 30; the percentage of 200 plays no part.
    sector.SetTipo(TTipoElemento::Sector);
    LlenarCon(s, bytes);
    ASSERT_TRUE(CargarPropiedadesGraficas(sector, s));
    EXPECT_EQ(sector.Rct, (TRectangulo{10, -20, 60, 30}));
}

TEST(UPropiedadesGraficas, UnBloqueDanadoNoSaleDeLoQueElCodigoConoce)
{
    std::vector<uint8_t> bytes = Bloque45();
    // The largest 32-bit value would overflow as soon as a width was added to it, so loading has
    // to bring it down to the coordinate limit.
    bytes[0] = bytes[1] = bytes[2] = 0xFF, bytes[3] = 0x7F;  // Left 2^31 - 1
    bytes[21] = 9;                                            // no such place
    bytes[22] = 200;                                          // no such direction
    TVariablesGraficas v;
    v.SetTipo(TTipoElemento::Parametro);
    TDatosEnMemoria s;
    LlenarCon(s, bytes);
    // Out-of-range values do not make the load fail: they are replaced, unknown enumeration values
    // by the "Ninguna" member.
    ASSERT_TRUE(CargarPropiedadesGraficas(v, s));
    EXPECT_EQ(v.Rct.Left, kLimiteCoordenada);
    EXPECT_EQ(v.LocatName, TLocacion::ln_Ninguna);
    EXPECT_EQ(v.OrientName, TOrientacion::on_Ninguna);

    // One byte short. A failed load must return the stream to where it began and leave the
    // rectangle as it was, hence the copy taken before the call.
    bytes.resize(44);
    const TVariablesGraficas antes = v;
    LlenarCon(s, bytes);
    EXPECT_FALSE(CargarPropiedadesGraficas(v, s));
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(v.Rct, antes.Rct);
}

TEST(UPropiedadesGraficas, SetTamanoPorTipo)
{
    struct Caso {
        TTipoElemento Tipo;
        TTipoElemento Copiado;
        uint8_t Tamano;
        int32_t W, H;
    };
    // Exact halves land on the even number here: 39 x 1.5 = 58.5 gives 58 and 15 x 1.5 = 22.5
    // gives 22. Rows that are not clones repeat their own kind as the copied one.
    const Caso casos[] = {
        {TTipoElemento::Parametro, TTipoElemento::Parametro, 150, 58, 22},
        {TTipoElemento::Flujo, TTipoElemento::Flujo, 75, 23, 23},
        {TTipoElemento::Retardo, TTipoElemento::Retardo, 75, 30, 19},
        {TTipoElemento::Valor_Anterior, TTipoElemento::Valor_Anterior, 150, 39, 39},
        {TTipoElemento::Nivel, TTipoElemento::Nivel, 200, 80, 60},
        {TTipoElemento::Clon, TTipoElemento::Parametro, 150, 58, 22},
        {TTipoElemento::Clon, TTipoElemento::Exogena, 100, 35, 35},
        {TTipoElemento::FlujoOutRM, TTipoElemento::FlujoOutRM, 100, 31, 31},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.Tipo));
        TVariablesGraficas v;
        v.SetTipo(c.Tipo);
        v.SetTipo_de_Clon(c.Copiado);
        v.SetTamano(c.Tamano);
        // For these kinds Right and Bottom carry the width and height, not a far corner.
        EXPECT_EQ(v.Rct.Right, c.W);
        EXPECT_EQ(v.Rct.Bottom, c.H);
        EXPECT_EQ(v.Tamano(), c.Tamano);
    }
    // A clone takes the copied kind's size at its own percentage.
    TVariablesGraficas clon;
    clon.SetTipo(TTipoElemento::Clon);
    // The size is set before the copied kind is known, so SetTipo_de_Clon has to work out the
    // rectangle again: 31 x 2 = 62.
    clon.SetTamano(200);
    clon.SetTipo_de_Clon(TTipoElemento::Auxiliar);
    EXPECT_EQ(clon.Rct, (TRectangulo{0, 0, 62, 62}));
    // Only a clone changes its copied kind.
    TVariablesGraficas nivel;
    nivel.SetTipo(TTipoElemento::Nivel);
    nivel.SetTipo_de_Clon(TTipoElemento::Parametro);
    EXPECT_EQ(nivel.Tipo_de_Clon(), TTipoElemento::Nivel);

    TVariablesGraficas sector;
    sector.SetTipo(TTipoElemento::Sector);
    sector.SetTamano(100);
    sector.Rct = {10, 10, 30, 30};
    // A percentage does not scale a sector. The call just enforces the 50-pixel minimum from the
    // near corner, 10 + 50 = 60, and the stored percentage stays at 0.
    sector.SetTamano(150);
    EXPECT_EQ(sector.Rct, (TRectangulo{10, 10, 60, 60}));
    EXPECT_EQ(sector.Tamano(), 0);  // kept as it was
}

TEST(UPropiedadesGraficas, UnElementoNuevoNoQuedaPegadoAlBorde)
{
    struct Caso {
        int32_t X, Y, Left, Top;
    };
    // The minimum of 5 applies to X and Y separately: (5, 4) becomes (5, 5), while (7, 9) passes
    // unchanged.
    const Caso casos[] = {{2, 3, 5, 5}, {5, 4, 5, 5}, {7, 9, 7, 9}, {-100, 0, 5, 5}};
    for (const Caso& c : casos) {
        TPropiedadesGraficas g(c.X, c.Y, TTipoElemento::Auxiliar);
        const TVariablesGraficas& v = g.GetVariablesGraficas();
        EXPECT_EQ(v.Rct, (TRectangulo{c.Left, c.Top, 31, 31}));
        EXPECT_EQ(v.LocatName, TLocacion::ln_Abajo);
        EXPECT_EQ(v.OrientName, TOrientacion::on_Horizontal);
        EXPECT_TRUE(v.PorDefecto);
        EXPECT_FALSE(v.IsSelected);
        EXPECT_EQ(v.Tamano(), 100);
    }
}

// Input rectangles are position and size; expected ones are corners. For a level with an 18 x 13
// label above, left is 100 + (40 - 18) / 2 = 111 and top is 50 - 2 - 13 = 35.
TEST(UPropiedadesGraficas, CadaUbicacionDelNombre)
{
    const THuecosNombre normal;
    THuecosNombre arriba, abajo, izquierda, derecha;
    // Sets one side to 10 in each of the four objects; the remaining sides keep the default gap of
    // 2.
    arriba.Arriba = abajo.Abajo = izquierda.Izquierda = derecha.Derecha = 10;
    const TRectangulo nivel = {100, 50, 40, 30};
    const TRectangulo parametro = {100, 50, 39, 15};
    struct Caso {
        const char* Nombre;
        TRectangulo Rct;
        TLocacion Locacion;
        int32_t Ancho, Alto;
        THuecosNombre Huecos;
        TRectangulo Esperado;
    };
    // The half difference is cut toward zero and used as the margin on both sides, so an odd
    // difference gives a rectangle one pixel larger than the label. For 24 in 39 the margin is 7,
    // giving 107 to 132, which is 25 wide. Without a place the result is an empty rectangle at the
    // icon's corner.
    const Caso casos[] = {
        {"arriba", nivel, TLocacion::ln_Arriba, 18, 13, normal, {111, 35, 129, 48}},
        {"abajo", nivel, TLocacion::ln_Abajo, 18, 13, normal, {111, 82, 129, 95}},
        {"izquierda", nivel, TLocacion::ln_Izquierda, 18, 13, normal, {80, 58, 98, 72}},
        {"derecha", nivel, TLocacion::ln_Derecha, 18, 13, normal, {142, 58, 160, 72}},
        {"centro", nivel, TLocacion::ln_Centro, 18, 13, normal, {108, 58, 126, 72}},
        {"vertical a la izquierda", nivel, TLocacion::ln_Izquierda, 13, 18, normal,
         {85, 56, 98, 74}},
        {"mitad negativa hacia cero", parametro, TLocacion::ln_Arriba, 24, 13, normal,
         {107, 35, 132, 48}},
        {"flujo horizontal", nivel, TLocacion::ln_Arriba, 18, 13, arriba, {111, 27, 129, 40}},
        {"flujo horizontal en espejo", nivel, TLocacion::ln_Abajo, 18, 13, abajo,
         {111, 90, 129, 103}},
        {"flujo vertical", nivel, TLocacion::ln_Izquierda, 18, 13, izquierda, {72, 58, 90, 72}},
        {"flujo vertical en espejo", nivel, TLocacion::ln_Derecha, 18, 13, derecha,
         {150, 58, 168, 72}},
        {"ninguna", nivel, TLocacion::ln_Ninguna, 18, 13, normal, {100, 50, 100, 50}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        // The centred label uses the width on the diagram's canvas: 24 here.
        EXPECT_EQ(RectanguloNombre(c.Rct, c.Locacion, c.Ancho, c.Alto, c.Huecos, 24), c.Esperado);
    }
}

TEST(UPropiedadesGraficas, ElHuecoDeDiezVaDelLadoDelCanal)
{
    struct Caso {
        bool Horizontal, Espejo;
        THuecosNombre Esperado;
    };
    // The expected values go in the order above, below, left, right. Mirroring moves the wide gap
    // to the opposite side along the same axis.
    const Caso casos[] = {{true, false, {10, 2, 2, 2}},
                          {true, true, {2, 10, 2, 2}},
                          {false, false, {2, 2, 10, 2}},
                          {false, true, {2, 2, 2, 10}}};
    for (const Caso& c : casos) {
        TFlujoPrueba flujo({0, 0, 31, 31}, c.Horizontal, c.Espejo);
        const THuecosNombre h = HuecosNombre(flujo);
        EXPECT_EQ(h.Arriba, c.Esperado.Arriba);
        EXPECT_EQ(h.Abajo, c.Esperado.Abajo);
        EXPECT_EQ(h.Izquierda, c.Esperado.Izquierda);
        EXPECT_EQ(h.Derecha, c.Esperado.Derecha);
    }
    // An element that is not a flow has no wide side, so it gets the plain gap of 2.
    TParametroPrueba parametro(TTipoElemento::Parametro, {0, 0, 39, 15}, "P");
    EXPECT_EQ(HuecosNombre(parametro).Arriba, 2);
}

TEST(UPropiedadesGraficas, ElNombreSeMideEnLaImagenAuxiliarYSeDibujaEscalado)
{
    MedidasFijas medidas;
    TParametroPrueba p(TTipoElemento::Parametro, {100, 50, 40, 30}, "Abc");
    TLienzoGrabador lienzo;
    // A brush colour that the drawing would hardly pick by itself, so the check after the call can
    // tell that the canvas state was restored.
    lienzo.Brush = {ColorRGB(9, 9, 9), TEstiloPincel::bsSolid};
    DibujarNombre(p, lienzo, false, clWhite, 1.5f);
    // The rectangle kept in the element is in unscaled model coordinates; the zoom of 1.5 enters
    // just in the drawing call.
    EXPECT_EQ(p.GetVariablesGraficas().RctName, (TRectangulo{111, 82, 129, 95}));
    // At (Rnd(111 x 1.5), Rnd(82 x 1.5)), the text's 18 x 13 stretched by 1.5.
    ASSERT_EQ(lienzo.Textos(), std::vector<std::string>{"StretchDraw(166,123,193,143,18,13)"});
    // Copying with AND lets a white background leave the picture underneath intact. The mode has
    // to go back to cmSrcCopy afterwards, or later images on this canvas would be blended too.
    EXPECT_EQ(lienzo.Primitivas()[0].CopyMode, TModoCopia::cmSrcAnd);
    EXPECT_EQ(lienzo.Brush, (TPincel{ColorRGB(9, 9, 9), TEstiloPincel::bsSolid}));
    EXPECT_EQ(lienzo.CopyMode, TModoCopia::cmSrcCopy);
}

TEST(UPropiedadesGraficas, LasEtiquetasVerticalesGiranHaciaSuLado)
{
    MedidasFijas medidas(6, 13);
    struct Caso {
        TLocacion Locacion;
        const char* Dibujo;
        const char* Borrado;
    };
    // "Ab" is 12 x 13: turned it covers 13 x 12.
    const Caso casos[] = {
        {TLocacion::ln_Izquierda, "StretchDraw(85,59,98,71,13,12)", "Rectangle(85,59,98,71)"},
        {TLocacion::ln_Derecha, "StretchDraw(142,59,155,71,13,12)", "Rectangle(142,59,155,71)"},
        {TLocacion::ln_Arriba, "StretchDraw(114,35,126,48,12,13)", "Rectangle(114,35,126,48)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.Locacion));
        TParametroPrueba p(TTipoElemento::Nivel, {100, 50, 40, 30}, "Ab");
        p.GetVariablesGraficas().LocatName = c.Locacion;
        p.GetVariablesGraficas().OrientName = TOrientacion::on_Vertical;
        TLienzoGrabador lienzo;
        DibujarNombre(p, lienzo, false, clWhite, 1);
        // Erasing paints a filled rectangle in the given colour over the same area as the drawing,
        // so no part of the old label remains.
        DibujarNombre(p, lienzo, true, clWhite, 1);
        EXPECT_EQ(lienzo.Textos(), (std::vector<std::string>{c.Dibujo, c.Borrado}));
        EXPECT_EQ(lienzo.Primitivas()[1].Brush.Color, clWhite);
    }
}

TEST(UPropiedadesGraficas, RotarImagenDaUnCuartoDeVuelta)
{
    // a b c
    // d e f
    TImagen imagen(3, 2);
    // Letters stored row by row make each pixel recognisable after the turn.
    for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 3; ++i)
            imagen.PonerPixel(i, j, uint32_t('a' + j * 3 + i));
    auto filas = [](const TImagen& im) {
        std::vector<std::string> f;
        for (int32_t j = 0; j < im.Alto; ++j) {
            f.emplace_back();
            for (int32_t i = 0; i < im.Ancho; ++i)
                f.back() += char(im.Pixel(i, j));
        }
        return f;
    };
    TImagen horario = imagen;
    RotarImagen(horario, 270);  // reads top to bottom
    EXPECT_EQ(filas(horario), (std::vector<std::string>{"da", "eb", "fc"}));
    TImagen antihorario = imagen;
    RotarImagen(antihorario, 90);  // reads bottom to top
    EXPECT_EQ(filas(antihorario), (std::vector<std::string>{"cf", "be", "ad"}));
    TImagen igual = imagen;
    // A half turn is not carried out: the image comes back unchanged.
    RotarImagen(igual, 180);
    EXPECT_EQ(igual, imagen);
}

TEST(UPropiedadesGraficas, ElTextoGiradoLlegaGiradoAlLienzo)
{
    MedidasFijas medidas(2, 3);
    TImagen recibida;
    // Keeps a copy of the image handed over, since the recorded text shows just its size, and then
    // forwards the call so that recording goes on.
    struct Lienzo : TLienzoGrabador {
        TImagen* Recibida;
        void StretchDraw(const TRectangulo& R, const TImagen& I) override
        {
            *Recibida = I;
            TLienzoGrabador::StretchDraw(R, I);
        }
    } espia;
    espia.AnchoCaracter = 2;
    espia.AltoTexto = 3;
    // Must be set before drawing, because the override writes through this pointer.
    espia.Recibida = &recibida;
    espia.Font.Color = clBlack;
    espia.Brush.Color = clWhite;
    // "ab" is 4 x 3 with these metrics, so a quarter turn makes it 3 wide and 4 high.
    DibujarTextoRotado(espia, 0, 0, "ab", 1, false, 270);
    ASSERT_EQ(recibida.Ancho, 3);
    ASSERT_EQ(recibida.Alto, 4);
    // The first letter's mark, top-left of the text, ends top-right: it reads downwards.
    EXPECT_EQ(recibida.Pixel(2, 0), 0xFF000000u);
    // The second letter starts at x = 2 in the flat text, which becomes y = 2 after the turn.
    EXPECT_EQ(recibida.Pixel(2, 2), 0xFF000000u);
    EXPECT_EQ(recibida.Pixel(0, 0), 0xFFFFFFFFu);
}

TEST(UPropiedadesGraficas, MarcasDeSeleccionEnLasCuatroEsquinas)
{
    TParametroPrueba p(TTipoElemento::Parametro, {10, 20, 39, 15}, "P");
    TLienzoGrabador lienzo;
    // Marks are centred on the scaled corners. At zoom 2 the left edge is 20 and the right one (10
    // + 39) x 2 = 98, with 4 pixels to either side: 16 to 24 and 94 to 102.
    DibujarMarcasSeleccion(p, lienzo, false, clWhite, 2);
    EXPECT_EQ(lienzo.Textos(),
              (std::vector<std::string>{"Rectangle(16,36,24,44)", "Rectangle(94,36,102,44)",
                                        "Rectangle(16,66,24,74)", "Rectangle(94,66,102,74)"}));
    EXPECT_EQ(lienzo.Primitivas()[0].Brush, (TPincel{clBlack, TEstiloPincel::bsSolid}));
    // Empties the recording so that index 0 below refers to the erasing call.
    lienzo.Limpiar();
    DibujarMarcasSeleccion(p, lienzo, true, clYellow, 2);
    EXPECT_EQ(lienzo.Primitivas()[0].Pen.Color, clYellow);
    EXPECT_EQ(lienzo.Primitivas()[0].Brush.Color, clYellow);
}

TEST(UPropiedadesGraficas, VisibilidadEnUnRectangulo)
{
    TParametroPrueba p(TTipoElemento::Parametro, {100, 100, 39, 15}, "P");
    TFlujoPrueba flujo({500, 500, 31, 31}, true, false);
    // The valve sits at 500, far from the small rectangle used below; this channel end alone makes
    // the flow visible there.
    flujo.Origen = {150, 110};
    flujo.Destino = {600, 510};
    struct Caso {
        const char* Nombre;
        TObjeto* Elemento;
        TRectangulo R;
        float Zoom;
        bool Esperado;
    };
    // Right and bottom edges are exclusive. The parameter starts at x = 100, so a rectangle ending
    // at 101 shares one pixel column and one ending at 100 shares none. At zoom 2 that limit moves
    // to 200.
    const Caso casos[] = {
        {"dentro", &p, {0, 0, 300, 300}, 1, true},
        {"toca el borde izquierdo", &p, {0, 0, 101, 200}, 1, true},
        {"justo antes", &p, {0, 0, 100, 200}, 1, false},
        {"escalado", &p, {0, 0, 201, 300}, 2, true},
        {"escalado antes", &p, {0, 0, 200, 300}, 2, false},
        {"rectangulo al reves", &p, {300, 300, 0, 0}, 1, true},
        {"valvula fuera, extremo del canal dentro", &flujo, {140, 100, 160, 120}, 1, true},
        {"flujo fuera", &flujo, {0, 0, 100, 100}, 1, false},
        {"sin estado grafico", nullptr, {0, 0, 300, 300}, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(ElementoEnRectangulo(c.Elemento, c.R, c.Zoom), c.Esperado);
    }
    // Rectangles that merely touch at x = 10 do not intersect.
    EXPECT_FALSE(IntersectanRectangulos({0, 0, 10, 10}, {10, 0, 20, 10}));
    EXPECT_TRUE(IntersectanRectangulos({10, 10, 0, 0}, {9, 9, 20, 20}));
    EXPECT_EQ(NormalizarRectangulo({10, 20, 0, 5}), (TRectangulo{0, 5, 10, 20}));
}

// The last check result decides the fill: the window colour when it passed, a fixed red when it
// failed.
TEST(UPropiedadesGraficas, ColorDeRellenoDeUnElementoQueFalla)
{
    TParametroPrueba p(TTipoElemento::Parametro, {0, 0, 39, 15}, "P");
    p.SetElemOk(true);
    EXPECT_EQ(ColorRelleno(p), clWindow);
    p.SetElemOk(false);
    EXPECT_EQ(ColorRelleno(p), ColorRGB(213, 43, 43));
}
