#include "Impresion/UImpresionDiagrama.h"

#include "../Comunes/ApoyoProyecto.h"
#include "ApoyoDocx.h"
#include "Comunes/UWin1252.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/ULienzoGrabador.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UPintor.h"
#include "Impresion/UDocumentoWord.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>

namespace {

constexpr uint32_t kNegro = 0xFF000000;

/// A recording page of letter size at 300 dpi that also keeps every picture drawn on it and
/// the largest picture canvas asked of it. ConImagen, its picture shows where things landed.
class TPaginaGrabadora : public TLienzoGrabador {
public:
    explicit TPaginaGrabadora(bool ConImagen = false) : TLienzoGrabador(2550, 3300, ConImagen)
    {
        PixelesPorPulgada = 300;
    }
    void StretchDraw(const TRectangulo& R, const TImagen& Imagen) override
    {
        TLienzoGrabador::StretchDraw(R, Imagen);
        Imagenes.push_back(Imagen);
    }
    std::unique_ptr<TLienzoImagen> CrearLienzoImagen(int32_t A, int32_t B) override
    {
        MayorImagen = std::max(MayorImagen, int64_t(A) * B);
        return TLienzoGrabador::CrearLienzoImagen(A, B);
    }
    std::vector<TImagen> Imagenes;
    int64_t MayorImagen = 0;
};

/// Where the primitives filled in Color landed on the device, clipped: each FillRect through
/// the transformation it was drawn under.
std::vector<TRectangulo> Rellenos(const TLienzoGrabador& Pagina, TColor Color)
{
    static const std::regex kRelleno(R"~(FillRect\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\))~");
    std::vector<TRectangulo> rellenos;
    for (const TPrimitiva& p : Pagina.Primitivas()) {
        std::smatch m;
        if (p.Brush.Color != Color || !std::regex_match(p.Texto, m, kRelleno))
            continue;
        TRectangulo r = Transformar(
            p.Transformacion, {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])});
        if (p.Recortado)
            r = {std::max(r.Left, p.Recorte.Left), std::max(r.Top, p.Recorte.Top),
                 std::min(r.Right, p.Recorte.Right), std::min(r.Bottom, p.Recorte.Bottom)};
        if (r.Left < r.Right && r.Top < r.Bottom)
            rellenos.push_back(r);
    }
    return rellenos;
}

/// The transformations a page was given, in order.
std::vector<std::string> Transformaciones(const TLienzoGrabador& Pagina)
{
    std::vector<std::string> t;
    for (const std::string& x : Pagina.Textos())
        if (x.rfind("Transformacion(", 0) == 0)
            t.push_back(x);
    return t;
}

/// Black squares of 10 model pixels at the given corners, scaled by the zoom.
class TDibujoMarcas : public IDibujoImprimible {
public:
    TDibujoMarcas(float AZoom, TRectangulo AExtension, std::vector<TPunto> AMarcas)
        : FZoom(AZoom), FExtension(AExtension), Marcas(std::move(AMarcas))
    {
    }
    float Zoom() const override { return FZoom; }
    TRectangulo Extension() const override { return FExtension; }
    void Pintar(TPintor& Pintor) override
    {
        TLienzo& l = *Pintor.Lienzo();
        l.Brush = {clBlack, TEstiloPincel::bsSolid};
        for (const TPunto& m : Marcas)
            l.FillRect(Escalar(TRectangulo{m.X, m.Y, m.X + 10, m.Y + 10}, Pintor.Zoom()));
    }
    float FZoom;
    TRectangulo FExtension;
    std::vector<TPunto> Marcas;
};

/// The page printer's orientation for one test.
struct Orientacion {
    explicit Orientacion(TOrientacionImpresora O)
    {
        InstalarConsultaOrientacionImpresora([O] { return O; });
    }
    ~Orientacion() { InstalarConsultaOrientacionImpresora(nullptr); }
};

const TMargenes kMargenes{200, 200, 200, 200};
const TTamanoHoja kCarta{2550, 3300};
const TFuente kFuente{"Verdana", 10, false, false, false, clBlack};

/// A small model: a parameter, a level, a clone of the parameter, with texts to list.
struct Modelo {
    Modelo()
    {
        CrearListasDiagrama(*p);
        TCreadorElementos creador;
        creador.SetDatosProyecto(p.get());
        parametro =
            dynamic_cast<TElemento*>(creador.Crear(TTipoElemento::Parametro, 100, 100, nullptr));
        nivel = dynamic_cast<TElemento*>(creador.Crear(TTipoElemento::Nivel, 300, 100, nullptr));
        creador.Crear(TTipoElemento::Clon, 100, 300, parametro);
        parametro->SetDefinicion("3*4");
        parametro->SetDescripcion(Utf8AWin1252("Tasa & <media>"));
        nivel->SetDefinicion("10");
        TAdministracion a = p->Administracion();
        a.Titulo = "Poblacion";
        a.Descripcion = "Un modelo chico";
        a.Autor = "Ana";
        p->SetAdministracion(a);
    }
    std::unique_ptr<TDatosProyectoTarvesino> p = ProyectoVacio();
    TElemento* parametro = nullptr;
    TElemento* nivel = nullptr;
};

} // namespace

TEST(UImpresionDiagrama, PaginasDelDiagramaSegunZoomYOrientacion)
{
    // A diagram reaching (1500, 1200): 3 x 2 portrait pages or 2 x 2 landscape ones at zoom 1.
    // Nothing is drawn, so the fitted drawing is the whole blank area, shrunk to the page.
    struct Caso {
        TOrientacionImpresora Orientacion;
        float Zoom;
        TRectangulo Ajustado; // the fitted drawing on the page
        int32_t PaginasDivididas;
        TRectangulo Pieza;           // a whole tile on its page
        int32_t AnchoArea, AltoArea; // the pages' area at zoom 1, less 10 pixels
    };
    const Caso casos[] = {
        {TOrientacionImpresora::Vertical,
         1,
         {200, 500, 2350, 2555},
         6,
         {0, 0, 2188, 3125},
         2090,
         1990},
        {TOrientacionImpresora::Vertical,
         2,
         {200, 500, 2350, 2555},
         6,
         {0, 0, 2188, 3125},
         2090,
         1990},
        {TOrientacionImpresora::Apaisada,
         1,
         {200, 500, 2350, 2057},
         4,
         {0, 0, 2550, 1785},
         1990,
         1390},
        {TOrientacionImpresora::Apaisada,
         2,
         {200, 500, 2350, 2057},
         4,
         {0, 0, 2550, 1785},
         1990,
         1390},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(int(c.Orientacion)) + " zoom " + std::to_string(c.Zoom));
        const Orientacion orientacion(c.Orientacion);
        TDibujoMarcas dibujo(c.Zoom, {0, 0, 1500, 1200}, {});
        TImpresionDibujo d;
        int nuevas = 0;
        TPaginaGrabadora pagina;
        d.OnNuevaPagina = [&](TLienzo*& L, int32_t& Y) {
            ++nuevas;
            L = &pagina;
            Y = 200;
        };
        int32_t numero = 7;
        d.ImprimirAjustado(dibujo, pagina, kMargenes, kCarta, "T", "E", kFuente, true, numero);
        // The blank area painted straight below the header, clipped to where it goes; the page
        // is left as it was.
        EXPECT_EQ(Rellenos(pagina, clWindow), std::vector<TRectangulo>{c.Ajustado});
        ASSERT_FALSE(pagina.Primitivas().empty());
        EXPECT_EQ(pagina.Primitivas()[4].Recorte, c.Ajustado);
        EXPECT_EQ(Transformaciones(pagina).back(), "Transformacion(1,0,0)");
        EXPECT_EQ(pagina.ClipRect(), (TRectangulo{0, 0, 2550, 3300}));
        EXPECT_TRUE(pagina.Imagenes.empty());
        EXPECT_EQ(numero, 8);
        EXPECT_EQ(nuevas, 0);

        // Tiled: the screen's zoom does not matter, every page of the drawing at zoom 1 goes on
        // a printed page at its screen size (an upright 700 x 1000 one at 300/96) or shrunk
        // to the paper (a landscape one), without header or number; the last row and column
        // end where the drawing's area does.
        std::vector<TPaginaGrabadora> paginas(size_t(c.PaginasDivididas));
        size_t cual = 0;
        d.OnNuevaPagina = [&](TLienzo*& L, int32_t&) { L = &paginas.at(++cual); };
        d.ImprimirEnPaginas(dibujo, paginas[0], kCarta);
        EXPECT_EQ(cual + 1, paginas.size());
        const int32_t columnas = c.Orientacion == TOrientacionImpresora::Vertical ? 3 : 2;
        const int32_t anchoPieza = c.Orientacion == TOrientacionImpresora::Vertical ? 700 : 1000;
        const int32_t altoPieza = 1700 - anchoPieza;
        const double r = double(c.Pieza.Right) / anchoPieza;
        for (size_t i = 0; i < paginas.size(); ++i) {
            SCOPED_TRACE(i);
            const int32_t columna = int32_t(i) % columnas, fila = int32_t(i) / columnas;
            const std::vector<TRectangulo> blanco = Rellenos(paginas[i], clWindow);
            ASSERT_EQ(blanco.size(), 1u);
            EXPECT_EQ(blanco[0].Left, 0);
            EXPECT_EQ(blanco[0].Top, 0);
            EXPECT_NEAR(blanco[0].Right,
                        std::min(anchoPieza, c.AnchoArea - columna * anchoPieza) * r, 1);
            EXPECT_NEAR(blanco[0].Bottom, std::min(altoPieza, c.AltoArea - fila * altoPieza) * r,
                        1);
            if (i == 0) {
                EXPECT_EQ(blanco[0], c.Pieza);
            }
            EXPECT_TRUE(paginas[i].Imagenes.empty());
        }
    }
}

TEST(UImpresionDiagrama, UnDibujoQueCabeSaleASuTamanoDePantalla)
{
    // A screen pixel is 1/96 inch on paper: the part drawn on, with a blank border of 10 model
    // pixels, prints at that size; larger, it shrinks to the writing area (2150 x 2600 below
    // the header on a letter page at 300 dpi). The marks land where that puts them.
    struct Caso {
        const char* Nombre;
        float Zoom;
        TPunto Lejos; // the second mark; the first is at (100, 100)
        int32_t Ppp;
        TRectangulo Ajustado;
        TRectangulo Primera, Segunda;    // the marks on the page
        int32_t AnchoImagen, AltoImagen; // the report's picture
    };
    const Caso casos[] = {
        {"pantalla",
         1,
         {406, 302},
         300,
         {200, 500, 1250, 1225},
         {231, 531, 262, 562},
         {1188, 1162, 1219, 1194},
         336,
         232},
        {"zoom 2",
         2,
         {406, 302},
         300,
         {200, 500, 2300, 1950},
         {262, 562, 325, 625},
         {2175, 1825, 2238, 1888},
         672,
         464},
        {"600 ppp",
         1,
         {406, 302},
         600,
         {200, 500, 2300, 1950},
         {262, 562, 325, 625},
         {2175, 1825, 2238, 1888},
         336,
         232},
        {"ancho",
         1,
         {1450, 300},
         300,
         {200, 500, 2350, 858},
         {216, 516, 231, 531},
         {2319, 827, 2334, 843},
         1380,
         230},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDibujoMarcas dibujo(c.Zoom, {0, 0, 1500, 400}, {{100, 100}, c.Lejos});
        TImpresionDibujo d;
        TPaginaGrabadora pagina;
        pagina.PixelesPorPulgada = c.Ppp;
        int32_t numero = 1;
        d.ImprimirAjustado(dibujo, pagina, kMargenes, kCarta, "T", "", kFuente, false, numero);
        EXPECT_EQ(Rellenos(pagina, clBlack), (std::vector<TRectangulo>{c.Primera, c.Segunda}));
        EXPECT_EQ(Rellenos(pagina, clWindow), std::vector<TRectangulo>{c.Ajustado});
        for (const TPrimitiva& p : pagina.Primitivas())
            if (p.Brush.Color == clBlack && p.Texto.rfind("FillRect", 0) == 0) {
                EXPECT_TRUE(p.Recortado);
                EXPECT_EQ(p.Recorte, c.Ajustado);
            }

        // The report's picture: the same part, painted straight on a picture of its size, the
        // first mark one border in from its corner; 0.75 points a pixel, or the writing
        // area's 422 points wide.
        const TImagen foto = d.Fotografia(dibujo);
        EXPECT_EQ(foto.Ancho, c.AnchoImagen);
        EXPECT_EQ(foto.Alto, c.AltoImagen);
        const int32_t borde = Escalar(10, c.Zoom);
        EXPECT_EQ(foto.Pixel(borde, borde), kNegro);
        EXPECT_NE(foto.Pixel(borde - 1, borde), kNegro);
        EXPECT_NE(foto.Pixel(borde, borde - 1), kNegro);
        TDocumentoWord documento("x.docx");
        d.Reporte(dibujo, documento, TModoImpresion::miAjustarPagina, "T", "");
        const std::string xml = Partes(documento.Contenido())["word/document.xml"];
        static const std::regex kExtension(R"~(<wp:extent cx="(\d+)" cy="(\d+)")~");
        std::smatch e;
        ASSERT_TRUE(std::regex_search(xml, e, kExtension));
        const double puntos = std::min(0.75, 422.0 / (c.AnchoImagen));
        EXPECT_NEAR(std::stod(e[1]), c.AnchoImagen * puntos * 12700, 1);
        EXPECT_NEAR(std::stod(e[2]), c.AltoImagen * puntos * 12700, 1);
    }
}

TEST(UImpresionDiagrama, CadaElementoCaeEnSuPagina)
{
    // 3 x 2 portrait pages of 700 x 1000 at 3.125 dots a pixel; the drawing at zoom 2 on screen
    // prints at zoom 1. Every page is clipped to its piece of the drawing.
    TDibujoMarcas dibujo(2, {0, 0, 1500, 1200}, {{100, 100}, {1450, 1100}, {720, 40}});
    TImpresionDibujo d;
    std::vector<TPaginaGrabadora> paginas(6);
    size_t cual = 0;
    d.OnNuevaPagina = [&](TLienzo*& L, int32_t&) { L = &paginas.at(++cual); };
    d.ImprimirEnPaginas(dibujo, paginas[0], kCarta);
    ASSERT_EQ(cual, 5u);
    // Row by row: (0,0) (1,0) (2,0) (0,1) (1,1) (2,1); each mark 10 pixels square at its
    // place within its piece: (100, 100), (20, 40) and (50, 100).
    const std::vector<std::vector<TRectangulo>> esperadas = {
        {{312, 312, 344, 344}}, {{62, 125, 94, 156}}, {}, {}, {}, {{156, 312, 188, 344}}};
    for (size_t i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Rellenos(paginas[i], clBlack), esperadas[i]);
        EXPECT_TRUE(paginas[i].Imagenes.empty());
    }
}

TEST(UImpresionDiagrama, SoloElReporteHaceImagenesYSinMemoriaMuestra1040)
{
    TMensajesPrueba mensajes;
    int imagenes = 0;
    TImpresionDibujo d;
    d.CrearImagen = [&](int32_t A, int32_t B) -> std::unique_ptr<TLienzoImagen> {
        ++imagenes;
        return std::make_unique<TLienzoGrabador>(A, B, true);
    };
    // Printing draws straight on the page, however large the drawing: no picture is made.
    TDibujoMarcas enorme(1, {0, 0, 2000000, 2000000}, {{1000000, 1000000}});
    TPaginaGrabadora pagina;
    int32_t numero = 1;
    d.ImprimirAjustado(enorme, pagina, kMargenes, kCarta, "T", "", kFuente, true, numero);
    EXPECT_EQ(numero, 2);
    EXPECT_EQ(Rellenos(pagina, clBlack).size(), 1u);
    TDibujoMarcas dibujo(1, {0, 0, 1500, 1200}, {{100, 100}});
    d.ImprimirEnPaginas(dibujo, pagina, kCarta);
    EXPECT_EQ(Rellenos(pagina, clBlack).size(), 2u);
    EXPECT_EQ(imagenes, 0);
    EXPECT_EQ(pagina.MayorImagen, 0);
    EXPECT_EQ(mensajes.Textos.size(), 0u);

    // A report holds pictures: a drawing shrunk to the page is painted on one of no more dots
    // than a 300-dpi printer would put there (the writing area is 422 points wide), its marks
    // at its corners.
    TDibujoMarcas disperso(1, {0, 0, 2000000, 2000000}, {{0, 0}, {1999990, 1999990}});
    TDocumentoWord documento("x.docx");
    d.Reporte(disperso, documento, TModoImpresion::miAjustarPagina, "T", "");
    EXPECT_EQ(imagenes, 1);
    const std::map<std::string, std::string> partes = Partes(documento.Contenido());
    EXPECT_NE(partes.at("word/document.xml").find("<wp:extent"), std::string::npos);
    EXPECT_EQ(mensajes.Textos.size(), 0u);
    // Without memory for it: message 1040, and nothing added.
    d.CrearImagen = [](int32_t, int32_t) -> std::unique_ptr<TLienzoImagen> { return nullptr; };
    TDocumentoWord otro("y.docx");
    d.Reporte(dibujo, otro, TModoImpresion::miAjustarPagina, "T", "");
    EXPECT_EQ(mensajes.Cuantos(1040), 1);
    ASSERT_EQ(mensajes.Textos.size(), 1u);
    EXPECT_NE(mensajes.Textos[0].find("Intente reduciendo la resolucion de su pantalla! "),
              std::string::npos);
    EXPECT_EQ(Partes(otro.Contenido())["word/document.xml"].find("<wp:extent"), std::string::npos);
}

TEST(UImpresionDiagrama, UnaImagenDelReporteAchicadaTieneLosPuntosDeUnaImpresora)
{
    // Pictures at their screen size keep every pixel; a drawing shrunk to the 422-point
    // writing area is painted at 300 dots an inch there, 1758 dots across, its marks where
    // the scale puts them.
    struct Caso {
        int32_t Lejos; // the far mark's corner; the near one is at (100, 100)
        int32_t Ancho, Alto;
        TPunto Cerca; // the near mark's first dot
    };
    const Caso casos[] = {{300, 230, 230, {10, 10}}, {9990, 1758, 1758, {2, 2}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Lejos);
        TDibujoMarcas dibujo(1, {0, 0, 10000, 10000}, {{100, 100}, {c.Lejos, c.Lejos}});
        // The picture canvas dies with the report: it leaves a copy of what was drawn on it.
        struct TCopia : TLienzoGrabador {
            TCopia(int32_t A, int32_t B, TImagen& D) : TLienzoGrabador(A, B, true), Destino(D) {}
            ~TCopia() override { Destino = Imagen(); }
            TImagen& Destino;
        };
        TImagen imagen;
        TImpresionDibujo d;
        d.CrearImagen = [&](int32_t A, int32_t B) -> std::unique_ptr<TLienzoImagen> {
            return std::make_unique<TCopia>(A, B, imagen);
        };
        TDocumentoWord documento("x.docx");
        d.Reporte(dibujo, documento, TModoImpresion::miAjustarPagina, "T", "");
        EXPECT_EQ(imagen.Ancho, c.Ancho);
        EXPECT_EQ(imagen.Alto, c.Alto);
        ASSERT_FALSE(imagen.Vacia());
        EXPECT_EQ(imagen.Pixel(c.Cerca.X, c.Cerca.Y), kNegro);
        EXPECT_NE(imagen.Pixel(c.Cerca.X - 1, c.Cerca.Y - 1), kNegro);
    }
}

TEST(UImpresionDiagrama, ElDiagramaRealSePintaEnLaPagina)
{
    Modelo m;
    TImpresionDiagrama impresion(m.p.get());
    impresion.Diagrama().ZoomActual = [] { return 2.0f; };
    int imagenes = 0;
    impresion.CrearImagen = [&](int32_t A, int32_t B) -> std::unique_ptr<TLienzoImagen> {
        ++imagenes;
        return std::make_unique<TLienzoGrabador>(A, B, true);
    };
    TPaginaGrabadora pagina;
    int32_t numero = 1;
    impresion.ImprimirDiagramaForresterEnCanvas(pagina, kMargenes, kCarta,
                                                TModoImpresion::miAjustarPagina, "Especial",
                                                kFuente, true, numero);
    EXPECT_EQ(imagenes, 0);
    // The header, then the elements at zoom 2 straight on the page, for print (no page grid):
    // the small model, cut to what was drawn, at its screen size (3.125 dots a pixel) below
    // the header; the page left as it was.
    const std::vector<std::string> textos = pagina.Textos();
    ASSERT_GT(textos.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(textos.begin(), textos.begin() + 3),
              (std::vector<std::string>{"TextOut(200,100,\"1\")",
                                        "TextOut(1200,200,\"DIAGRAMA DE FLUJO - NIVEL\")",
                                        "TextOut(1251,300,\"Especial\")"}));
    EXPECT_EQ(textos[3].rfind("Transformacion(3.125,", 0), 0u) << textos[3];
    EXPECT_EQ(textos.back(), "Transformacion(1,0,0)");
    for (const std::string& p : textos)
        EXPECT_EQ(p.find("Dot"), std::string::npos);
    const std::vector<TRectangulo> blanco = Rellenos(pagina, clWindow);
    ASSERT_EQ(blanco.size(), 1u);
    EXPECT_EQ(blanco[0].Left, 200);
    EXPECT_EQ(blanco[0].Top, 500);
    EXPECT_LT(blanco[0].Right - 200, Rnd(1750 * 3.125));
    EXPECT_LT(blanco[0].Bottom - 500, Rnd(2350 * 3.125));
    // Every element's name is stamped within the drawing's part of the page, in the font a
    // new picture has, not the header's.
    int nombres = 0;
    for (const TPrimitiva& p : pagina.Primitivas())
        if (p.Texto.rfind("StretchDraw(", 0) == 0 && p.Transformacion.Escala == 3.125) {
            EXPECT_EQ(p.Recorte, blanco[0]);
            EXPECT_EQ(p.Font.Nombre, TFuente{}.Nombre);
            EXPECT_EQ(p.Font.Tamano, TFuente{}.Tamano);
            ++nombres;
        }
    EXPECT_GE(nombres, 3);
}

TEST(UImpresionDiagrama, ListadoDeElementos)
{
    Modelo m;
    TImpresionDiagrama impresion(m.p.get());
    std::vector<int16_t> iconos;
    impresion.IconoElemento = [&](int16_t Tipo, int32_t Lado) {
        iconos.push_back(Tipo);
        return TImagen(Lado, Lado);
    };
    TLienzoGrabador pagina(2550, 3300);
    int32_t numero = 3;
    impresion.ImprimirDescripcionElementosForrester(pagina, kMargenes, kCarta, "", kFuente, true,
                                                    numero, 50, true, true, true, true);
    EXPECT_EQ(numero, 4);
    // The clone is left out; the parameter has both texts, the level an empty description,
    // which still takes its line.
    EXPECT_EQ(iconos, (std::vector<int16_t>{0, 1}));
    const std::string def = "Definici\xF3n: ", des = "Descripci\xF3n: ";
    const int32_t xDef = 260 + 6 * int32_t(def.size()), xDes = 260 + 6 * int32_t(des.size());
    const std::vector<std::string> esperado = {
        "TextOut(200,100,\"3\")",
        "TextOut(1215,200,\"ELEMENTOS DEL MODELO\")",
        "TextOut(1275,300,\"\")",
        "TextOut(200,500,\"Descripci\xF3n del Modelo:\")",
        "TextOut(200,550,\"Un modelo chico\")",
        "TextOut(200,650,\"Autor:\")",
        "TextOut(200,700,\"Ana\")",
        "StretchDraw(205,805,253,853,48,48)",
        "TextOut(260,800,\"Nombre: " + m.parametro->Identificador() + "\")",
        "TextOut(260,850,\"" + def + "\")",
        "TextOut(" + std::to_string(xDef) + ",850,\"3*4\")",
        "TextOut(260,900,\"" + des + "\")",
        "TextOut(" + std::to_string(xDes) + ",900,\"Tasa & <media>\")",
        "StretchDraw(205,1005,253,1053,48,48)",
        "TextOut(260,1000,\"Nombre: " + m.nivel->Identificador() + "\")",
        "TextOut(260,1050,\"" + def + "\")",
        "TextOut(" + std::to_string(xDef) + ",1050,\"10\")",
        "TextOut(260,1100,\"" + des + "\")",
    };
    EXPECT_EQ(pagina.Textos(), esperado);
}

TEST(UImpresionDiagrama, UnListadoLargoSigueEnPaginasConSuEncabezado)
{
    auto p = ProyectoVacio();
    CrearListasDiagrama(*p);
    TCreadorElementos creador;
    creador.SetDatosProyecto(p.get());
    for (int i = 0; i < 13; ++i)
        creador.Crear(TTipoElemento::Parametro, 50 + 60 * i, 50, nullptr);
    TImpresionDiagrama impresion(p.get());
    // A page of 1200 units holds the header and, from 500 to 1000, eleven lines: six elements
    // with a blank line after each.
    const TTamanoHoja hoja{2550, 1200};
    std::vector<std::unique_ptr<TLienzoGrabador>> paginas;
    paginas.push_back(std::make_unique<TLienzoGrabador>(2550, 1200));
    impresion.SetOnNuevaPagina([&](TLienzo*& L, int32_t& Y) {
        paginas.push_back(std::make_unique<TLienzoGrabador>(2550, 1200));
        L = paginas.back().get();
        Y = 200;
    });
    int32_t numero = 1;
    impresion.ImprimirDescripcionElementosForrester(*paginas[0], kMargenes, hoja, "", kFuente, true,
                                                    numero, 50, false, false, false, false);
    EXPECT_EQ(numero, int32_t(paginas.size()) + 1);
    int nombres = 0;
    for (size_t i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::string> t = paginas[i]->Textos();
        ASSERT_GE(t.size(), 3u);
        EXPECT_EQ(t[0], "TextOut(200,100,\"" + std::to_string(i + 1) + "\")");
        EXPECT_EQ(t[1], "TextOut(1215,200,\"ELEMENTOS DEL MODELO\")");
        for (size_t k = 3; k < t.size(); ++k) {
            static const std::regex kNombre(R"~(TextOut\(260,(\d+),"Nombre: .*"\))~");
            std::smatch s;
            ASSERT_TRUE(std::regex_match(t[k], s, kNombre)) << t[k];
            const int y = std::stoi(s[1]);
            EXPECT_GE(y, 500);
            EXPECT_LE(y, 1000);
            ++nombres;
        }
    }
    EXPECT_EQ(nombres, 13);
    EXPECT_EQ(paginas.size(), 3u); // no empty page after the last element
}

TEST(UImpresionDiagrama, ReporteDeUnModeloChico)
{
    Modelo m;
    TImpresionDiagrama impresion(m.p.get());
    impresion.IconoElemento = [](int16_t, int32_t Lado) { return TImagen(Lado, Lado); };
    impresion.Diagrama().DimensionMaxima = [] { return TRectangulo{0, 0, 800, 500}; };
    TDocumentoWord d("x.docx");
    d.SetAnchoHoja(612.1);
    d.SetAltoHoja(792.1);
    d.SetMargenDerechoHoja(85.03);
    d.SetMargenIzquierdoHoja(85.03);
    d.SetMargenSuperiorHoja(85.03);
    d.SetMargenInferiorHoja(85.03);
    impresion.HacerReporteDescripcionElementosForrester(d, "", true, false, true, true);
    d.AgregarSaltoPagina();
    impresion.HacerReporteDiagramaForresterEnCanvas(d, TModoImpresion::miAjustarPagina,
                                                    "Poblacion");
    d.AgregarSaltoPagina();
    impresion.HacerReporteDiagramaForresterEnCanvas(d, TModoImpresion::miDividirPaginas,
                                                    "Poblacion");
    const std::string xml = Partes(d.Contenido())["word/document.xml"];

    std::string textos;
    static const std::regex kTexto(R"~(<w:t(?: [^>]*)?>([^<]*)</w:t>)~");
    for (std::sregex_iterator t(xml.begin(), xml.end(), kTexto), fin; t != fin; ++t)
        textos += (*t)[1].str() + "|";
    EXPECT_EQ(textos,
              "ELEMENTOS DEL MODELO|Descripción del Modelo:|Un modelo chico|Autor:|Ana|"
              "Nombre: |" +
                  m.parametro->Identificador() +
                  "|Definición: |3*4|"
                  "Nombre: |" +
                  m.nivel->Identificador() +
                  "|Definición: |10|"
                  "DIAGRAMA DE FLUJO - NIVEL|Poblacion|"
                  "DIAGRAMA DE FLUJO - NIVEL|Poblacion|DIAGRAMA DE FLUJO - NIVEL|Poblacion|");
    // A row for each of the three elements, the clone included; the rows of the definitions
    // grow the table by one.
    static const std::regex kFila("<w:tr[ >]");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(xml.begin(), xml.end(), kFila), std::sregex_iterator()),
        4);
    // Two icons at 16 pixels, then the fitted diagram, cut to what was drawn and at its screen
    // size (0.75 points a pixel), and the two pages of the tiled one, each shrunk to the writing
    // area's height in its own proportions.
    static const std::regex kExtension(R"~(<wp:extent cx="(\d+)" cy="(\d+)")~");
    std::vector<std::pair<long, long>> extensiones;
    for (std::sregex_iterator e(xml.begin(), xml.end(), kExtension), fin; e != fin; ++e)
        extensiones.push_back({std::stol((*e)[1]), std::stol((*e)[2])});
    ASSERT_EQ(extensiones.size(), 5u);
    EXPECT_EQ(extensiones[0], std::make_pair(152400L, 152400L));
    const long ancho = std::lround((612.1 - 180.06) * 12700);
    EXPECT_LT(extensiones[2].first, ancho);
    EXPECT_EQ(extensiones[2].first % 9525, 0);
    EXPECT_EQ(extensiones[2].second % 9525, 0);
    for (size_t i : {3u, 4u}) {
        EXPECT_NEAR(double(extensiones[i].second) / extensiones[i].first, 1000.0 / 700, 1e-3);
        EXPECT_NEAR(extensiones[i].second, std::lround((792.1 - 3 * 85.03 - 10) * 12700), 2);
    }
    // A page break between the two tiles, none after the last.
    static const std::regex kSalto(R"~(<w:br w:type="page"/>)~");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(xml.begin(), xml.end(), kSalto), std::sregex_iterator()),
        3);
}

TEST(UImpresionDiagrama, ElMapaSeImprimeAjustadoConSusCajasEnSuLugar)
{
    Modelo m;
    TImpresionDiagrama impresion(m.p.get());
    TPaginaGrabadora pagina;
    int32_t numero = 1;
    TDocumentoWord d("x.docx");
    const auto imprimir = [&] {
        impresion.ImprimirMapaSectoresForresterEnCanvas(pagina, kMargenes, kCarta,
                                                        TModoImpresion::miDividirPaginas, "E",
                                                        kFuente, false, numero);
        impresion.HacerReporteMapaSectoresForresterEnCanvas(d, TModoImpresion::miAjustarPagina,
                                                            "E");
    };
    imprimir(); // no map: nothing
    EXPECT_TRUE(pagina.Primitivas().empty());

    TDibujoMarcas mapa(1.5f, {0, 0, 800, 100}, {{0, 0}}); // 2 x 1 pages at its zoom
    impresion.SetMapa(&mapa);
    std::vector<std::string> pasos;
    impresion.ConMapaActivo = [&](const std::function<void()>& Accion) {
        pasos.push_back("activo");
        Accion();
        pasos.push_back("en reposo");
    };
    imprimir();
    EXPECT_EQ(pasos, (std::vector<std::string>{"activo", "en reposo", "activo", "en reposo"}));
    // Always fitted, at the map's zoom, under the header: the box at (0, 0) and its border,
    // 30 pixels at 3.125 dots each.
    EXPECT_EQ(Rellenos(pagina, clWindow), (std::vector<TRectangulo>{{200, 500, 294, 594}}));
    EXPECT_EQ(pagina.Textos()[0], "TextOut(1185,200,\"MAPA SECTORES DE FLUJO - NIVEL\")");
    const std::string xml = Partes(d.Contenido())["word/document.xml"];
    EXPECT_NE(xml.find("MAPA DE SECTORES DE FLUJO - NIVEL"), std::string::npos);
    EXPECT_NE(xml.find("<wp:extent"), std::string::npos);
}

TEST(UImpresionDiagrama, SinExtensionDadaSeMideElDiagrama)
{
    Modelo m; // its level at x 300, within the first page
    TImpresionDiagrama impresion(m.p.get());
    EXPECT_LT(impresion.Diagrama().Extension().Right, 700);
    TCreadorElementos creador;
    creador.SetDatosProyecto(m.p.get());
    creador.Crear(TTipoElemento::Auxiliar, 900, 1200, nullptr);
    const TRectangulo r = impresion.Diagrama().Extension();
    EXPECT_GT(r.Right, 900);
    EXPECT_GT(r.Bottom, 1200);
    TPaginaGrabadora pagina;
    int paginas = 1;
    impresion.SetOnNuevaPagina([&](TLienzo*&, int32_t&) { ++paginas; });
    int32_t numero = 1;
    impresion.ImprimirDiagramaForresterEnCanvas(
        pagina, kMargenes, kCarta, TModoImpresion::miDividirPaginas, "", kFuente, true, numero);
    EXPECT_EQ(paginas, 4); // 2 across, 2 down
    EXPECT_EQ(numero, 1);  // tiles carry no number
}

namespace {

/// Grupos groups of a parameter, a level and the level's inflow from a cloud, the parameter
/// and the level linked to the flow (480 x 150 pixels a group), PorFila groups to a row.
std::unique_ptr<TDatosProyectoTarvesino> ModeloEnFilas(int Grupos, int PorFila)
{
    auto p = ProyectoVacio();
    CrearListasDiagrama(*p);
    const auto centro = [](TElemento* E) {
        const TRectangulo& r = ObtenerVariablesGraficas(E)->Rct;
        return TPunto{r.Left + r.Right / 2, r.Top + r.Bottom / 2};
    };
    for (int i = 0; i < Grupos; ++i) {
        const int32_t x = 60 + (i % PorFila) * 480, y = 40 + (i / PorFila) * 150;
        const std::string n = std::to_string(i);
        TElemento* tasa =
            CrearElementoDiagrama(TTipoElemento::Parametro, x, y + 70, "Tasa" + n).release();
        p->ListaElementos()->Add(tasa);
        TElemento* nivel =
            CrearElementoDiagrama(TTipoElemento::Nivel, x + 250, y, "Nivel" + n).release();
        p->ListaElementos()->Add(nivel);
        auto* f = new TFlujo(x, y + 15, nullptr, "Entra" + n);
        f->SetDestino(nivel, centro(nivel));
        f->ArregloVisual();
        p->ListaElementos()->Add(f);
        dynamic_cast<TNivelDinamico*>(nivel)->InsDestFlow(f);
        auto* l = new TLinea(tasa, centro(tasa));
        l->SetDestino(f, centro(f));
        p->ListaLinea()->Add(l);
        auto* l2 = new TLinea(nivel, centro(nivel));
        l2->SetDestino(f, centro(f));
        p->ListaLinea()->Add(l2);
    }
    return p;
}

/// A measuring canvas that remembers the largest picture canvas asked of it.
struct TMedidorVigilado : TLienzoGrabador {
    TMedidorVigilado() { InstalarImagenAuxiliar(this); }
    ~TMedidorVigilado() override { InstalarImagenAuxiliar(nullptr); }
    std::unique_ptr<TLienzoImagen> CrearLienzoImagen(int32_t A, int32_t B) override
    {
        MayorImagen = std::max(MayorImagen, int64_t(A) * B);
        return TLienzoGrabador::CrearLienzoImagen(A, B);
    }
    int64_t MayorImagen = 0;
};

} // namespace

TEST(UImpresionDiagrama, UnDiagramaGrandeSeImprimeSinImagenDelDiagrama)
{
    // 5,001 elements over about 4,800 x 25,000 pixels: a picture of it would take 480 MB.
    auto p = ModeloEnFilas(1667, 10);
    TMedidorVigilado medidor;
    TImpresionDiagrama impresion(p.get());
    int imagenes = 0;
    impresion.CrearImagen = [&](int32_t A, int32_t B) -> std::unique_ptr<TLienzoImagen> {
        ++imagenes;
        return std::make_unique<TLienzoGrabador>(A, B, true);
    };
    TPaginaGrabadora ajustada;
    int32_t numero = 1;
    impresion.ImprimirDiagramaForresterEnCanvas(
        ajustada, kMargenes, kCarta, TModoImpresion::miAjustarPagina, "", kFuente, true, numero);
    // Tiled, each page paints what meets it: every object about once over all the pages.
    std::vector<std::unique_ptr<TPaginaGrabadora>> paginas;
    paginas.push_back(std::make_unique<TPaginaGrabadora>());
    impresion.SetOnNuevaPagina([&](TLienzo*& L, int32_t&) {
        paginas.push_back(std::make_unique<TPaginaGrabadora>());
        L = paginas.back().get();
    });
    impresion.ImprimirDiagramaForresterEnCanvas(*paginas[0], kMargenes, kCarta,
                                                TModoImpresion::miDividirPaginas, "", kFuente, true,
                                                numero);
    EXPECT_EQ(paginas.size(), 7u * 26u);
    size_t enPaginas = 0;
    int64_t mayor = std::max(ajustada.MayorImagen, medidor.MayorImagen);
    for (const auto& pagina : paginas) {
        enPaginas += pagina->Primitivas().size();
        mayor = std::max(mayor, pagina->MayorImagen);
    }
    EXPECT_LT(enPaginas, 2 * ajustada.Primitivas().size());
    EXPECT_GT(enPaginas, ajustada.Primitivas().size() / 2);
    // No picture but the labels' own, a name's size.
    EXPECT_EQ(imagenes, 0);
    EXPECT_GT(mayor, 0);
    EXPECT_LT(mayor, 100 * 30);
}
