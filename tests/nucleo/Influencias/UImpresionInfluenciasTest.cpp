/*
 * Checks the page arithmetic, printing, Word report and bitmap export of an influence diagram
 * without a printer or a screen. Most tests build a project, hand it to TImpresionInfluencias and
 * print onto a recording canvas, whose primitives are then searched as text such as
 * "TextOut(204,498,...)" or compared by clip rectangle. Expected page counts come from
 * CalcularTeselas or from small tables of cases, and expected sizes from a picture of the same
 * diagram taken through TImpresionDibujo. Where the tested path draws an image, CrearImagen must
 * be set before the call.
 */
#include "Influencias/UImpresionInfluencias.h"

#include "../Comunes/ApoyoProyecto.h"
#include "../Impresion/ApoyoDocx.h"
#include "ApoyoInfluencias.h"
#include "Comunes/UArchivoSeguro.h"
#include "Editor/ULienzoGrabador.h"
#include "Impresion/UDocumentoWord.h"
#include "Influencias/UVistasInfluencia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

using namespace apoyo_influencias;

namespace {

// With these margins and the 300-unit page header, drawing starts at x 200 and y 500, the corner
// the clip checks below expect.
const TMargenes kMargenes{200, 200, 200, 200};
const TTamanoHoja kCarta{2550, 3300};
const TFuente kFuente{"Verdana", 10, false, false, false, clBlack};

/// A recording page that also counts the pictures drawn on it.
class TPagina : public TLienzoGrabador {
public:
    // The page has the size of kCarta, and its 300 pixels per inch are what the 3.125 scale (300 /
    // 96) of the fitted print is derived from.
    TPagina() : TLienzoGrabador(2550, 3300) { PixelesPorPulgada = 300; }
    void StretchDraw(const TRectangulo& R, const TImagen& Imagen) override
    {
        // The base call keeps the picture among the recorded primitives; without it Textos() and
        // Primitivas() would miss it.
        TLienzoGrabador::StretchDraw(R, Imagen);
        Imagenes.push_back(Imagen);
    }
    std::vector<TImagen> Imagenes;
};

// Images are recording canvases as well, so no bitmap of the platform is needed. Each call gives a
// new canvas owned by the caller.
TFabricaImagen Fabrica()
{
    return [](int32_t A, int32_t B) -> std::unique_ptr<TLienzoImagen> {
        return std::make_unique<TLienzoGrabador>(A, B, true);
    };
}

/// N named elements E1..EN in a row, each influencing the next positively.
std::unique_ptr<TDatosProyectoInfluencia> Cadena(int N)
{
    TDiagrama d;
    // A fresh project replaces the one TDiagrama starts with, so the chain holds nothing but the
    // elements added here.
    d.Datos = CrearDatosProyectoInfluencia();
    std::vector<TElementoInfluencia*> e;
    for (int i = 1; i <= N; ++i) {
        // The vector keeps plain pointers beside the list's, so that the joins below can reach the
        // elements by index.
        e.push_back(new TElementoInfluencia(60 * i, 40, "E" + std::to_string(i)));
        d.Datos->ListaElementosI()->Add(e.back());
    }
    // N elements get N - 1 links: Cadena(4) joins E1-E2, E2-E3 and E3-E4, and the last element
    // influences nobody. Writing i + 1 < N also leaves N = 0 or 1 without links.
    for (int i = 0; i + 1 < N; ++i)
        d.Unir(e[size_t(i)], e[size_t(i) + 1])->SetTipoInfluencia(TTipoInfluencia::tiPositiva);
    // A member is not moved implicitly on return as a local would be, so the project has to be
    // moved out before d is destroyed.
    return std::move(d.Datos);
}

// ---------------------------------------------------------------------------------------------
// Page arithmetic

TEST(PaginasInfluencias, TeselasDeMediaAreaImprimible)
{
    // A printable area 200 x 200 below the 300-unit header: tiles of 100 x 100.
    const TMargenes sinMargen{0, 0, 0, 0};
    // The height is 300 of header plus 200 of drawing. Halving the 200 x 200 area gives the tile,
    // because the diagram is printed at twice its size: 100 units of diagram fill 200 of page.
    const TTamanoHoja hoja{200, 500};
    const struct {
        // Partial tiles round up: a width of 201 needs 3 columns where 200 needs 2, and a 1 x 1
        // diagram still takes one tile.
        int32_t Ancho, Alto, Columnas, Filas;
    } casos[] = {{200, 100, 2, 1}, {201, 100, 3, 1}, {1, 1, 1, 1}, {100, 101, 1, 2},
                 {400, 400, 4, 4}};
    for (const auto& c : casos) {
        const auto t = CalcularTeselas(c.Ancho, c.Alto, sinMargen, hoja);
        // Stops the test before an empty result is dereferenced.
        ASSERT_TRUE(t) << c.Ancho;
        EXPECT_EQ(t->Ancho, 100);
        EXPECT_EQ(t->AnchoPagina, 200);
        EXPECT_EQ(t->Columnas, c.Columnas) << c.Ancho << "x" << c.Alto;
        EXPECT_EQ(t->Filas, c.Filas) << c.Ancho << "x" << c.Alto;
    }
    // No tile fits an area of 0 or 1 unit across or down.
    for (const TTamanoHoja h : {TTamanoHoja{1, 500}, TTamanoHoja{0, 500}, TTamanoHoja{200, 301},
                                TTamanoHoja{200, 300}, TTamanoHoja{200, 10}})
        EXPECT_FALSE(CalcularTeselas(200, 100, sinMargen, h)) << h.TamanoX << "x" << h.TamanoY;
}

TEST(PaginasInfluencias, BloquesDeColumnasDeLaMatriz)
{
    // 2550 wide with margins of 200: (2550 - 400 - 200) / 300 = 6 value columns a block.
    const struct {
        // No values give no blocks, yet the result itself is still present; 7 values overflow the
        // 6 columns by one and open a second block.
        int Valores, Bloques;
    } casos[] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {13, 3}};
    for (const auto& c : casos) {
        const auto b = CalcularBloquesMatriz(c.Valores, kMargenes, kCarta);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->ColumnasPorBloque, 6);
        EXPECT_EQ(b->FilasPorPagina, (3300 - 200 - 200 - 200) / 48);
        EXPECT_EQ(b->Bloques, c.Bloques) << c.Valores;
    }
    // A width of 799 leaves 199 for values, less than one column of 300; a height of 647 leaves
    // 47, one short of a row of 48. Either way there is no result.
    EXPECT_FALSE(CalcularBloquesMatriz(3, kMargenes, {799, 3300}));
    EXPECT_FALSE(CalcularBloquesMatriz(3, kMargenes, {2550, 647}));
}

// ---------------------------------------------------------------------------------------------
// Printing

TEST(ImpresionInfluencias, DividirEnPaginasRepiteElEncabezadoYCuentaLasPaginas)
{
    TDiagrama d;
    TImpresionInfluencias impresion(d.Datos.get());
    int imagenes = 0;
    // This factory counts its calls, to show whether the print goes through an intermediate image.
    impresion.CrearImagen = [&](int32_t A, int32_t B) -> std::unique_ptr<TLienzoImagen> {
        ++imagenes;
        return std::make_unique<TLienzoGrabador>(A, B, true);
    };
    TPagina pagina;
    int nuevas = 0;
    // The callback stands in for the printer's page change: it goes on with the same canvas and
    // restarts Y at the top.
    impresion.SetOnNuevaPagina([&](TLienzo*&, int32_t& Y) {
        ++nuevas;
        Y = 0;
    });
    // A small page: the diagram needs several tiles.
    const TTamanoHoja hoja{400 + 120, 300 + 400 + 80};
    int32_t numero = 1;
    impresion.ImprimirDiagramaDeInfluenciasEnCanvas(pagina, kMargenes, hoja,
                                                    TModoImpresion::miDividirPaginas, "Especial",
                                                    kFuente, true, numero);
    // Divided printing paints on the page itself, so no image was asked for. The picture taken
    // next uses a factory of its own and does not touch this count.
    EXPECT_EQ(imagenes, 0);
    const TImagen foto = TImpresionDibujo{Fabrica(), {}}.Fotografia(impresion.Diagrama());
    const auto t = CalcularTeselas(foto.Ancho, foto.Alto, kMargenes, hoja);
    ASSERT_TRUE(t);
    const int paginas = t->Columnas * t->Filas;
    EXPECT_GT(paginas, 1);
    // The first page is already open when printing starts, so the callback runs once less than
    // there are pages, while numero ends on the number following the last page.
    EXPECT_EQ(nuevas, paginas - 1);
    EXPECT_EQ(numero, 1 + paginas);
    const std::vector<std::string> textos = pagina.Textos();
    EXPECT_EQ(std::count_if(textos.begin(), textos.end(),
                            [](const std::string& T) {
                                return T.find("\"DIAGRAMA DE INFLUENCIAS\"") != std::string::npos;
                            }),
              paginas);
    // Each tile painted straight at twice its size below the header, clipped to its place
    // (the last ones to where the part drawn on ends), one after another across the part.
    std::vector<TRectangulo> recortes;
    // Set by a doubling transformation and cleared by the next clipped primitive, so only the
    // first clip after each transformation is kept, giving one rectangle per tile.
    bool escalada = false;
    for (const TPrimitiva& p : pagina.Primitivas()) {
        if (p.Texto.rfind("Transformacion(2,", 0) == 0)
            escalada = true;
        else if (escalada && p.Recortado)
            recortes.push_back(p.Recorte);
        if (p.Recortado)
            escalada = false;
    }
    // Must hold before the loop below indexes the first row of tiles.
    ASSERT_EQ(int(recortes.size()), paginas);
    int32_t ancho = 0;
    for (int i = 0; i < t->Columnas; ++i) {
        const TRectangulo& r = recortes[size_t(i)];
        EXPECT_EQ(r.Left, 200);
        EXPECT_EQ(r.Top, 500);
        EXPECT_LE(r.Right - r.Left, t->AnchoPagina);
        ancho += r.Right - r.Left;
    }
    // Tiles run across first, so the first Columnas clips make up the top row. With a picture 150
    // wide and tiles of 60, they would measure 120 + 120 + 60 = 300, twice the picture, because
    // the last one is cut short.
    EXPECT_EQ(ancho, 2 * foto.Ancho);
    // The clip loop would take two transformations before one clip as a single tile, so they are
    // counted separately here.
    const std::vector<std::string> escalas = [&] {
        std::vector<std::string> e;
        for (const std::string& x : textos)
            if (x.rfind("Transformacion(2,", 0) == 0)
                e.push_back(x);
        return e;
    }();
    EXPECT_EQ(int(escalas.size()), paginas);
}

TEST(ImpresionInfluencias, UnaHojaSinAreaImprimibleSeRechazaConMensaje)
{
    TDiagrama d;
    TImpresionInfluencias impresion(d.Datos.get());
    impresion.CrearImagen = Fabrica();
    // Lives outside the loop so that the messages of both sheets add up to 2.
    TMensajesPrueba mensajes;
    // Margins take 400, leaving a width of 1, whose half rounds down to 0, or nothing at all. The
    // page must stay blank and numero unchanged.
    for (const TTamanoHoja hoja : {TTamanoHoja{401, 3300}, TTamanoHoja{400, 3300}}) {
        TPagina pagina;
        int32_t numero = 1;
        impresion.ImprimirDiagramaDeInfluenciasEnCanvas(pagina, kMargenes, hoja,
                                                        TModoImpresion::miDividirPaginas, "",
                                                        kFuente, true, numero);
        EXPECT_TRUE(pagina.Primitivas().empty());
        EXPECT_EQ(numero, 1);
    }
    EXPECT_EQ(mensajes.Cuantos(1045), 2);
}

TEST(ImpresionInfluencias, AjustadoNuncaSeAgranda)
{
    auto datos = Cadena(2);
    TImpresionInfluencias impresion(datos.get());
    impresion.CrearImagen = Fabrica();
    TPagina pagina;
    int32_t numero = 1;
    // A page with room to spare: the drawing would be enlarged to fill it.
    impresion.ImprimirDiagramaDeInfluenciasEnCanvas(pagina, kMargenes, {6000, 8000},
                                                    TModoImpresion::miAjustarPagina, "", kFuente,
                                                    false, numero);
    // A small diagram keeps its screen size on a 300-dpi page: 300 / 96 units a pixel, painted
    // straight below the header on the part drawn on (the size of its picture).
    const TImagen foto = TImpresionDibujo{Fabrica(), {}}.Fotografia(impresion.Diagrama());
    const std::vector<std::string> textos = pagina.Textos();
    const auto transformacion =
        std::find_if(textos.begin(), textos.end(),
                     [](const std::string& T) { return T.rfind("Transformacion(", 0) == 0; });
    ASSERT_NE(transformacion, textos.end());
    EXPECT_EQ(transformacion->rfind("Transformacion(3.125,", 0), 0u) << *transformacion;
    // Relies on Textos() having one entry per primitive in the same order, so a position in one
    // serves for the other. The primitive right after the transformation is the background fill,
    // whose clip shows the area taken.
    const TPrimitiva& blanco = pagina.Primitivas()[size_t(transformacion - textos.begin()) + 1];
    EXPECT_EQ(blanco.Texto.rfind("FillRect(", 0), 0u) << blanco.Texto;
    EXPECT_EQ(blanco.Recorte,
              (TRectangulo{200, 500, 200 + Rnd(foto.Ancho * 3.125), 500 + Rnd(foto.Alto * 3.125)}));
    // The scale is put back to identity at the end, so later drawing on the same page is not
    // enlarged.
    EXPECT_EQ(textos.back(), "Transformacion(1,0,0)");
    EXPECT_EQ(numero, 1);
}

TEST(ImpresionInfluencias, MatrizEnBloquesDeColumnasConSuEncabezadoEnCadaPagina)
{
    const struct {
        // With three value columns a block, 3 elements fit on one page and the fourth forces a
        // second.
        int Elementos, Paginas;
    } casos[] = {{3, 1}, {4, 2}};
    for (const auto& c : casos) {
        auto datos = Cadena(c.Elementos);
        TImpresionInfluencias impresion(datos.get());
        TPagina pagina;
        int nuevas = 0;
        impresion.SetOnNuevaPagina([&](TLienzo*&, int32_t&) { ++nuevas; });
        int32_t numero = 1;
        // Three value columns a block: (1500 - 400 - 200) / 300.
        const TTamanoHoja hoja{200 + 200 + 200 + 900, 3300};
        impresion.ImprimirTabla(pagina, "Titulo", kMargenes, hoja, kFuente, true, numero);
        EXPECT_EQ(nuevas, c.Paginas - 1) << c.Elementos;
        EXPECT_EQ(numero, 1 + c.Paginas) << c.Elementos;
        const std::vector<std::string> t = pagina.Textos();
        const auto cuenta = [&](const std::string& Que) {
            return std::count_if(t.begin(), t.end(), [&](const std::string& X) {
                return X.find(Que) != std::string::npos;
            });
        };
        EXPECT_EQ(cuenta("\"MATRIZ DE INFLUENCIAS\""), c.Paginas);
        // The quotes belong to the searched text, so only cells holding exactly "+" count. Each
        // link appears once over all blocks, never repeated on the second page.
        EXPECT_EQ(cuenta("\"+\""), c.Elementos - 1);
        if (c.Elementos == 3) {
            // Row E1 at the first data line: its name box, then its cells.
            EXPECT_NE(std::find(t.begin(), t.end(), "Rectangle(200,496,400,544)"), t.end());
            EXPECT_NE(std::find(t.begin(), t.end(), "TextOut(204,498,\"E1\")"), t.end());
            // Names take x 200 to 400 and value columns 300 each, so E2's column starts at 700;
            // the text goes 4 units in and 2 down. E1 influences E2, hence the sign there.
            EXPECT_NE(std::find(t.begin(), t.end(), "TextOut(704,498,\"+\")"), t.end());
        }
    }
}

TEST(ImpresionInfluencias, ReporteDeLaMatrizEnTablasDeCincoColumnas)
{
    const struct {
        int Elementos, Tablas;
    } casos[] = {{4, 1}, {8, 2}};
    for (const auto& c : casos) {
        auto datos = Cadena(c.Elementos);
        TImpresionInfluencias impresion(datos.get());
        TDocumentoWord d("x.docx");
        d.SetAnchoHoja(612.1);
        d.SetMargenDerechoHoja(85.03);
        d.SetMargenIzquierdoHoja(85.03);
        // The table counts below depend on this page width giving five columns, so the test stops
        // here if it does not.
        ASSERT_EQ(ColumnasTablaReporte(d), 5);
        impresion.HacerReporteTabla(d, "Especial");
        const std::string xml = Partes(d.Contenido())["word/document.xml"];
        std::ptrdiff_t tablas = 0;
        for (size_t p = xml.find("<w:tbl>"); p != std::string::npos; p = xml.find("<w:tbl>", p + 1))
            ++tablas;
        EXPECT_EQ(tablas, c.Tablas) << c.Elementos;
        std::string textos;
        // The space required after "w:t" keeps tags such as w:tbl or w:tc from matching.
        static const std::regex kTexto(R"~(<w:t(?: [^>]*)?>([^<]*)</w:t>)~");
        for (std::sregex_iterator t(xml.begin(), xml.end(), kTexto), fin; t != fin; ++t)
            textos += (*t)[1].str() + "|";
        if (c.Elementos == 4) {
            // The heading names come first, then each row's name with its sign. Cells without
            // influence add no text at all, and E4 ends the chain with no sign.
            EXPECT_EQ(textos, "MATRIZ DE INFLUENCIAS|Especial|E1|E2|E3|E4|E1|+|E2|+|E3|+|E4|");
        }
    }
}

TEST(ImpresionInfluencias, ReporteDelDiagramaConImagenEnMemoria)
{
    TDiagrama d;
    TImpresionInfluencias impresion(d.Datos.get());
    impresion.CrearImagen = Fabrica();
    TDocumentoWord doc("x.docx");
    impresion.HacerReporteDiagramaDeInfluenciasEnCanvas(doc, TModoImpresion::miDividirPaginas,
                                                        "Especial");
    // Kept in a variable because xml below refers into it; a temporary would be gone by the next
    // statement.
    const auto partes = Partes(doc.Contenido());
    const std::string& xml = partes.at("word/document.xml");
    EXPECT_NE(xml.find("DIAGRAMA DE INFLUENCIAS"), std::string::npos);
    EXPECT_NE(xml.find("Especial"), std::string::npos);
    // One picture, however the diagram was to be printed.
    EXPECT_EQ(std::count_if(partes.begin(), partes.end(),
                            [](const auto& P) { return P.first.rfind("word/media/", 0) == 0; }),
              1);
    // The picture goes into the document from memory, so no file of this name may be left in the
    // working directory.
    EXPECT_FALSE(std::filesystem::exists("Itmp~3591.bmp"));
}

TEST(ImpresionInfluencias, ReporteDeModeloConDescripcionYAutor)
{
    TDiagrama d;
    TAdministracion a;
    a.Descripcion = "Un diagrama";
    a.Autor = "Ana";
    d.Datos->SetAdministracion(a);
    TImpresionInfluencias impresion(d.Datos.get());
    TPagina pagina;
    int32_t numero = 1;
    impresion.ImprimirSoloDescripcionYAutor(pagina, kMargenes, kCarta, "", kFuente, false,
                                            numero, 50, true, true);
    const std::vector<std::string> t = pagina.Textos();
    // Joined into one string so that a failure shows everything printed.
    std::string todo;
    for (const std::string& x : t)
        todo += x + "\n";
    EXPECT_NE(todo.find("\"REPORTE DE MODELO\""), std::string::npos) << todo;
    EXPECT_NE(todo.find("Un diagrama"), std::string::npos);
    EXPECT_NE(todo.find("Ana"), std::string::npos);
}

TEST(ImpresionInfluencias, ExportarImagenEnMapaDeBits)
{
    TDiagrama d;
    TImpresionInfluencias impresion(d.Datos.get());
    impresion.CrearImagen = Fabrica();
    const std::filesystem::path archivo =
        std::filesystem::temp_directory_path() / "influencias3-diagrama.bmp";
    impresion.ExportarModeloGrafico(archivo);
    const std::vector<uint8_t> b = LeerArchivoEntero(archivo, 1 << 26);
    // Removed before the checks, so a failing assertion leaves no file behind.
    std::filesystem::remove(archivo);
    // 54 bytes are the two bitmap headers, 14 + 40; more than that means there is pixel data, and
    // the reads below stay in range.
    ASSERT_GT(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    const auto entero = [&](size_t P) {
        // Bitmap fields are little-endian: bytes 88, 2, 0, 0 give 88 + 2 * 256 = 600. The top byte
        // is made unsigned before the shift so that it cannot overflow a signed int.
        return int32_t(b[P] | b[P + 1] << 8 | b[P + 2] << 16 | uint32_t(b[P + 3]) << 24);
    };
    const TImagen foto = TImpresionDibujo{Fabrica(), {}}.Fotografia(impresion.Diagrama());
    EXPECT_EQ(entero(18), foto.Ancho);
    EXPECT_EQ(entero(22), foto.Alto);
    EXPECT_EQ(entero(2), int32_t(b.size()));

    TMensajesPrueba mensajes;
    // A folder that does not exist makes the write fail, which must end in a single message and
    // not in an exception reaching the caller.
    impresion.ExportarModeloGrafico("/no/existe/x.bmp");
    EXPECT_EQ(mensajes.Cuantos(1040), 1);
}

} // namespace
