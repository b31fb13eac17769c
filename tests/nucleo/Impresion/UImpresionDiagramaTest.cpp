#include "Impresion/UImpresionDiagrama.h"

#include "../Comunes/ApoyoProyecto.h"
#include "ApoyoDocx.h"
#include "Comunes/UWin1252.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/ULienzoGrabador.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UPintor.h"
#include "Impresion/UDocumentoWord.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

constexpr uint32_t kNegro = 0xFF000000;

/// A recording page that also keeps every picture drawn on it.
class TPaginaGrabadora : public TLienzoGrabador {
public:
    TPaginaGrabadora() : TLienzoGrabador(2550, 3300) { PixelesPorPulgada = 300; }
    void StretchDraw(const TRectangulo& R, const TImagen& Imagen) override
    {
        TLienzoGrabador::StretchDraw(R, Imagen);
        Imagenes.push_back(Imagen);
    }
    std::vector<TImagen> Imagenes;
};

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

/// The black pixels of a picture, as points.
std::vector<TPunto> Negros(const TImagen& Imagen)
{
    std::vector<TPunto> puntos;
    for (int32_t y = 0; y < Imagen.Alto; ++y)
        for (int32_t x = 0; x < Imagen.Ancho; ++x)
            if (Imagen.Pixel(x, y) == kNegro)
                puntos.push_back({x, y});
    return puntos;
}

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
    // Nothing is drawn, so the fitted picture is the whole blank area, shrunk to the page.
    struct Caso {
        TOrientacionImpresora Orientacion;
        float Zoom;
        TRectangulo Ajustado; // the fitted picture on the page
        int32_t AnchoImagen, AltoImagen;
        int32_t PaginasDivididas;
        TRectangulo Pieza; // each tile on its page
    };
    const Caso casos[] = {
        {TOrientacionImpresora::Vertical,
         1,
         {200, 500, 2350, 2555},
         2275,
         2175,
         6,
         {0, 0, 2188, 3125}},
        {TOrientacionImpresora::Vertical,
         2,
         {200, 500, 2350, 2555},
         4550,
         4350,
         6,
         {0, 0, 2188, 3125}},
        {TOrientacionImpresora::Apaisada,
         1,
         {200, 500, 2350, 2057},
         2175,
         1575,
         4,
         {0, 0, 2550, 1785}},
        {TOrientacionImpresora::Apaisada,
         2,
         {200, 500, 2350, 2057},
         4350,
         3150,
         4,
         {0, 0, 2550, 1785}},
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
        d.ImprimirAjustado(dibujo, pagina, kMargenes, kCarta, "T", "E", kFuente, true, numero,
                           false);
        ASSERT_EQ(pagina.Imagenes.size(), 1u);
        EXPECT_EQ(pagina.Imagenes[0].Ancho, c.AnchoImagen);
        EXPECT_EQ(pagina.Imagenes[0].Alto, c.AltoImagen);
        EXPECT_EQ(pagina.Textos().back(),
                  "StretchDraw(" + std::to_string(c.Ajustado.Left) + "," +
                      std::to_string(c.Ajustado.Top) + "," + std::to_string(c.Ajustado.Right) +
                      "," + std::to_string(c.Ajustado.Bottom) + "," +
                      std::to_string(c.AnchoImagen) + "," + std::to_string(c.AltoImagen) + ")");
        EXPECT_EQ(numero, 8);
        EXPECT_EQ(nuevas, 0);

        // Tiled: the screen's zoom does not matter, every page of the drawing at zoom 1 goes on
        // a printed page at its screen size (an upright 700 x 1000 one at 300/96) or shrunk
        // to the paper (a landscape one), without header or number.
        TPaginaGrabadora paginas;
        d.ImprimirEnPaginas(dibujo, paginas, kCarta);
        EXPECT_EQ(nuevas, c.PaginasDivididas - 1);
        ASSERT_EQ(pagina.Imagenes.size() + paginas.Imagenes.size(), size_t(c.PaginasDivididas + 1));
        for (const TPrimitiva& p : paginas.Primitivas())
            EXPECT_EQ(p.Texto.rfind("StretchDraw(" + std::to_string(c.Pieza.Left) + ",0," +
                                        std::to_string(c.Pieza.Right) + "," +
                                        std::to_string(c.Pieza.Bottom) + ",",
                                    0),
                      0u)
                << p.Texto;
    }
}

TEST(UImpresionDiagrama, UnDibujoQueCabeSaleASuTamanoDePantalla)
{
    // A screen pixel is 1/96 inch on paper: the part drawn on, with a blank border of 10 model
    // pixels, prints at that size; larger, it shrinks to the writing area (2150 x 2600 below
    // the header on a letter page at 300 dpi).
    struct Caso {
        const char* Nombre;
        float Zoom;
        TPunto Lejos; // the second mark; the first is at (100, 100)
        int32_t Ppp;
        TRectangulo Ajustado;
        int32_t AnchoImagen, AltoImagen;
    };
    const Caso casos[] = {
        {"pantalla", 1, {406, 302}, 300, {200, 500, 1250, 1225}, 336, 232},
        {"zoom 2", 2, {406, 302}, 300, {200, 500, 2300, 1950}, 672, 464},
        {"600 ppp", 1, {406, 302}, 600, {200, 500, 2300, 1950}, 336, 232},
        {"ancho", 1, {1450, 300}, 300, {200, 500, 2350, 858}, 1380, 230},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDibujoMarcas dibujo(c.Zoom, {0, 0, 1500, 400}, {{100, 100}, c.Lejos});
        TImpresionDibujo d;
        TPaginaGrabadora pagina;
        pagina.PixelesPorPulgada = c.Ppp;
        int32_t numero = 1;
        d.ImprimirAjustado(dibujo, pagina, kMargenes, kCarta, "T", "", kFuente, false, numero,
                           false);
        ASSERT_EQ(pagina.Imagenes.size(), 1u);
        const TImagen& imagen = pagina.Imagenes[0];
        EXPECT_EQ(imagen.Ancho, c.AnchoImagen);
        EXPECT_EQ(imagen.Alto, c.AltoImagen);
        const TRectangulo& a = c.Ajustado;
        EXPECT_EQ(pagina.Textos().back(),
                  "StretchDraw(" + std::to_string(a.Left) + "," + std::to_string(a.Top) + "," +
                      std::to_string(a.Right) + "," + std::to_string(a.Bottom) + "," +
                      std::to_string(c.AnchoImagen) + "," + std::to_string(c.AltoImagen) + ")");
        // The first mark sits one border in from the picture's corner.
        const int32_t borde = Escalar(10, c.Zoom);
        EXPECT_EQ(imagen.Pixel(borde, borde), kNegro);
        EXPECT_NE(imagen.Pixel(borde - 1, borde), kNegro);

        // The report's picture: 0.75 points a pixel, or the writing area's 422 points wide.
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
    // 3 x 2 portrait pages of 700 x 1000; the drawing at zoom 2 on screen prints at zoom 1.
    TDibujoMarcas dibujo(2, {0, 0, 1500, 1200}, {{100, 100}, {1450, 1100}, {720, 40}});
    TImpresionDibujo d;
    TPaginaGrabadora pagina;
    std::vector<TPaginaGrabadora> siguientes(5);
    size_t cual = 0;
    d.OnNuevaPagina = [&](TLienzo*& L, int32_t&) { L = &siguientes.at(cual++); };
    d.ImprimirEnPaginas(dibujo, pagina, kCarta);
    ASSERT_EQ(cual, 5u);
    std::vector<TImagen> piezas{pagina.Imagenes.at(0)};
    for (const TPaginaGrabadora& s : siguientes) {
        ASSERT_EQ(s.Imagenes.size(), 1u);
        piezas.push_back(s.Imagenes[0]);
    }
    // Row by row: (0,0) (1,0) (2,0) (0,1) (1,1) (2,1).
    const std::vector<std::pair<size_t, TPunto>> esperadas = {
        {0, {100, 100}}, {1, {20, 40}}, {5, {50, 100}}};
    for (size_t i = 0; i < piezas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(piezas[i].Ancho, 700);
        EXPECT_EQ(piezas[i].Alto, 1000);
        std::vector<TPunto> marcas;
        for (const auto& [pieza, esquina] : esperadas)
            if (pieza == i)
                for (int32_t y = 0; y < 10; ++y)
                    for (int32_t x = 0; x < 10; ++x)
                        marcas.push_back({esquina.X + x, esquina.Y + y});
        EXPECT_EQ(Negros(piezas[i]), marcas);
    }
}

TEST(UImpresionDiagrama, UnaImagenImposibleMuestra1040YNoImprime)
{
    TMensajesPrueba mensajes;
    TDibujoMarcas enorme(1, {0, 0, 2000000, 2000000}, {});
    TImpresionDibujo d;
    TPaginaGrabadora pagina;
    int32_t numero = 1;
    d.ImprimirAjustado(enorme, pagina, kMargenes, kCarta, "T", "", kFuente, true, numero, true);
    d.ImprimirEnPaginas(enorme, pagina, kCarta);
    TDocumentoWord documento("x.docx");
    d.Reporte(enorme, documento, TModoImpresion::miAjustarPagina, "T", "");
    EXPECT_TRUE(pagina.Primitivas().empty());
    EXPECT_EQ(numero, 1);
    EXPECT_EQ(mensajes.Cuantos(1040), 3);
    ASSERT_EQ(mensajes.Textos.size(), 3u);
    EXPECT_NE(mensajes.Textos[0].find("\r\nIntente reduciendo la resolucion de su pantalla! ["),
              std::string::npos);
    EXPECT_NE(mensajes.Textos[1].find("\r\nIntente reduciendo la resolucion de su pantalla!"),
              std::string::npos);
    EXPECT_NE(mensajes.Textos[2].find("Intente reduciendo la resolucion de su pantalla! "),
              std::string::npos);
}

TEST(UImpresionDiagrama, ElDiagramaRealSePintaEnLaImagen)
{
    Modelo m;
    TImpresionDiagrama impresion(m.p.get());
    impresion.Diagrama().ZoomActual = [] { return 2.0f; };
    // The picture canvas dies with the print: it leaves a copy of what was drawn on it.
    struct TCopia : TLienzoGrabador {
        TCopia(int32_t A, int32_t B, std::vector<std::string>& D)
            : TLienzoGrabador(A, B, true), Destino(D)
        {
        }
        ~TCopia() override { Destino = Textos(); }
        std::vector<std::string>& Destino;
    };
    std::vector<std::string> primitivas;
    impresion.CrearImagen = [&](int32_t A, int32_t B) -> std::unique_ptr<TLienzoImagen> {
        return std::make_unique<TCopia>(A, B, primitivas);
    };
    TPaginaGrabadora pagina;
    int32_t numero = 1;
    impresion.ImprimirDiagramaForresterEnCanvas(pagina, kMargenes, kCarta,
                                                TModoImpresion::miAjustarPagina, "Especial",
                                                kFuente, true, numero);
    // Cleared whole, for print (no page grid), then the elements at zoom 2.
    ASSERT_GT(primitivas.size(), 3u);
    EXPECT_EQ(primitivas[0], "FillRect(0,0,1750,2350)");
    for (const std::string& p : primitivas)
        EXPECT_EQ(p.find("Dot"), std::string::npos);
    // The small model, cut to what was drawn, prints at its screen size under the header.
    ASSERT_EQ(pagina.Imagenes.size(), 1u);
    const TImagen& imagen = pagina.Imagenes[0];
    EXPECT_LT(imagen.Ancho, 1750);
    EXPECT_LT(imagen.Alto, 2350);
    const std::vector<std::string> textos = pagina.Textos();
    EXPECT_EQ(textos, (std::vector<std::string>{
                          "TextOut(200,100,\"1\")",
                          "TextOut(1200,200,\"DIAGRAMA DE FLUJO - NIVEL\")",
                          "TextOut(1251,300,\"Especial\")",
                          "StretchDraw(200,500," + std::to_string(200 + Rnd(imagen.Ancho * 3.125)) +
                              "," + std::to_string(500 + Rnd(imagen.Alto * 3.125)) + "," +
                              std::to_string(imagen.Ancho) + "," + std::to_string(imagen.Alto) +
                              ")"}));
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
    // Always fitted, at the map's zoom: one picture under the header, of the box at (0, 0)
    // and its border.
    ASSERT_EQ(pagina.Imagenes.size(), 1u);
    EXPECT_EQ(pagina.Imagenes[0].Ancho, 15 + 15);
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
