/*
 * Exercises the printing of result tables and graphs, both onto a canvas and into a Word document.
 * The canvas records its drawing calls as text, and TPaginas splits that recording into pages
 * through the page-break callback, so tests can ask what was written on which page and at what
 * height. The document tests search the generated XML instead. Celdas and Hoja build grids and
 * sheets of known size, which lets the expected positions be worked out by hand.
 */
#include "Animador/Componentes/Resultados/UImpresionVistas.h"

#include "Animador/Componentes/Resultados/UCeldasTabla.h"
#include "Editor/ULienzoGrabador.h"
#include "Impresion/UDocumentoWord.h"
#include "Traductor/UError.h"
#include "nucleo/Impresion/ApoyoDocx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

/// A grid of Columnas columns (the step column included) and Filas rows (the header row
/// included): headers "H0", "H1", ..., cells "c<column>r<row>".
TCeldasTabla Celdas(int Columnas, int Filas)
{
    TCeldasTabla c;
    // Redimensionar takes rows first, while PonerTexto below takes the column first.
    c.Redimensionar(Filas, Columnas);
    for (int k = 0; k < Columnas; ++k) {
        c.PonerTexto(k, 0, "H" + std::to_string(k));
        for (int r = 1; r < Filas; ++r)
            c.PonerTexto(k, r, "c" + std::to_string(k) + "r" + std::to_string(r));
    }
    return c;
}

/// Pages drawn: every page break starts a new list of primitive texts.
struct TPaginas {
    TPaginas()
    {
        // The callback captures this, so a TPaginas must stay where it was built. It stores the
        // finished page, hands back the same canvas, now empty, and restarts the height at 0.
        Impresion.OnNuevaPagina = [this](TLienzo*& C, int32_t& Y) {
            Guardar();
            C = &Lienzo;
            Y = 0;
        };
    }
    // No page break follows the last page, so a test calls this itself after printing and before
    // it looks at Hojas.
    void Guardar()
    {
        std::vector<std::string> p;
        for (const TPrimitiva& q : Lienzo.Primitivas())
            p.push_back(q.Texto);
        Hojas.push_back(p);
        Lienzo.Limpiar();
    }
    /// The texts written on page i, in order.
    std::vector<std::string> Textos(size_t i) const
    {
        // Each text comes back as "text@y", for example "H1@448", with x dropped. Primitives that
        // are not a TextOut call are passed over.
        std::vector<std::string> r;
        // The ~ delimiter is needed because the pattern itself contains a parenthesis followed by
        // a quote, which would end a plain raw string.
        static const std::regex kTexto(R"~(TextOut\((-?\d+),(-?\d+),"(.*)"\))~");
        std::smatch m;
        for (const std::string& t : Hojas.at(i))
            if (std::regex_match(t, m, kTexto))
                r.push_back(m[3].str() + "@" + m[2].str());
        return r;
    }
    bool Contiene(size_t i, const std::string& Texto) const
    {
        // Compares the part before the first '@', so the height does not matter and the text must
        // match whole: "c1r1" does not match "c1r10".
        const auto t = Textos(i);
        return std::any_of(t.begin(), t.end(),
                           [&](const std::string& s) { return s.substr(0, s.find('@')) == Texto; });
    }
    TLienzoGrabador Lienzo{4000, 4000};
    TImpresionVistas Impresion;
    std::vector<std::vector<std::string>> Hojas;
};

// Margins 200; Q = (Ancho - 600) / 300 data columns, P = (Alto - 600) / 48 rows per page.
constexpr TMargenes kMargenes{200, 200, 200, 200};
TTamanoHoja Hoja(int Q, int P)
{
    // Across, 600 is the two margins plus a step column of 200; down, it is the two margins plus
    // 200 for the headings. Hoja(4, 10) is 1800 x 1080.
    return TTamanoHoja{600 + 300 * Q, 600 + 48 * P};
}

TEST(ImpresionVistas, TablaEnBloquesDeColumnas)
{
    struct TCaso {
        int Columnas;
        std::vector<std::vector<std::string>> Cabeceras; // per page
    };
    // With four data columns to a page, six columns (five of data) need two blocks, and the step
    // column H0 is repeated in the second. Five columns fill the first block exactly.
    const std::vector<TCaso> casos = {
        {6, {{"H0", "H1", "H2", "H3", "H4"}, {"H0", "H5"}}},
        // The second block has no columns: nothing on it, but the page is still asked for.
        {5, {{"H0", "H1", "H2", "H3", "H4"}, {}}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Columnas);
        TPaginas p;
        int32_t pagina = 1;
        const TCeldasTabla celdas = Celdas(c.Columnas, 3);
        p.Impresion.ImprimirTabla(p.Lienzo, celdas, 2, "Anim", kMargenes, Hoja(4, 10), TFuente{},
                                  false, pagina);
        // Closes the last page, which no page break has stored.
        p.Guardar();
        ASSERT_EQ(p.Hojas.size(), c.Cabeceras.size());
        for (size_t h = 0; h < p.Hojas.size(); ++h) {
            EXPECT_TRUE(p.Contiene(h, "RESULTADOS DE LA SIMULACION"));
            EXPECT_TRUE(p.Contiene(h, "Anim Tabla Vista(2)"));
            for (const std::string& cab : c.Cabeceras[h])
                EXPECT_TRUE(p.Contiene(h, cab)) << h << " " << cab;
        }
        if (c.Columnas == 6) {
            EXPECT_FALSE(p.Contiene(1, "H4"));
            EXPECT_TRUE(p.Contiene(1, "c5r2"));
        } else {
            EXPECT_FALSE(p.Contiene(1, "H0"));
        }
    }
}

TEST(ImpresionVistas, DiezFilasPorHojaYElContador)
{
    TPaginas p;
    // Passed by reference: printing starts from this number and leaves the next free one in it.
    int32_t pagina = 3;
    const TCeldasTabla celdas = Celdas(2, 12); // rows 1 to 11
    TFuente fuente;
    fuente.Tamano = 9;
    p.Impresion.ImprimirTabla(p.Lienzo, celdas, 1, "Anim", kMargenes, Hoja(4, 10), fuente, true,
                              pagina);
    p.Guardar();
    ASSERT_EQ(p.Hojas.size(), 2u);
    // Slot k lies at 200 + 200 + 48 k.
    const auto y = [](int Slot) { return "@" + std::to_string(400 + 48 * Slot); };
    const auto t0 = p.Textos(0);
    EXPECT_EQ(t0.front(), "3@100"); // the page number, then counted
    EXPECT_NE(std::find(t0.begin(), t0.end(), "H1" + y(1)), t0.end());
    EXPECT_NE(std::find(t0.begin(), t0.end(), "c1r1" + y(2)), t0.end());
    // On the first page the table's header takes slot 1 and rows 1 to 9 take slots 2 to 10, so row
    // 10 moves to the next page. There the header is repeated, this time in slot 0.
    EXPECT_NE(std::find(t0.begin(), t0.end(), "c1r9" + y(10)), t0.end());
    EXPECT_FALSE(p.Contiene(0, "c1r10"));
    const auto t1 = p.Textos(1);
    EXPECT_EQ(t1.front(), "4@100");
    EXPECT_NE(std::find(t1.begin(), t1.end(), "H1" + y(0)), t1.end());
    EXPECT_NE(std::find(t1.begin(), t1.end(), "c1r10" + y(1)), t1.end());
    EXPECT_NE(std::find(t1.begin(), t1.end(), "c1r11" + y(2)), t1.end());
    // Two pages were numbered, 3 and 4.
    EXPECT_EQ(pagina, 5);
}

TEST(ImpresionVistas, CabeceraEnNegritaYCeldasEnCajasSinRelleno)
{
    TLienzoGrabador lienzo(4000, 4000);
    TImpresionVistas i;
    int32_t pagina = 1;
    const TCeldasTabla celdas = Celdas(2, 2);
    i.ImprimirTabla(lienzo, celdas, 1, "A", kMargenes, Hoja(4, 10), TFuente{}, false, pagina);
    int cajas = 0;
    for (const TPrimitiva& q : lienzo.Primitivas()) {
        // The quotes are part of the recorded call, so this finds the drawn string H1 and not a
        // longer text that contains it.
        if (q.Texto.find("\"H1\"") != std::string::npos) {
            EXPECT_TRUE(q.Font.Negrita);
        }
        if (q.Texto.find("\"c1r1\"") != std::string::npos) {
            EXPECT_FALSE(q.Font.Negrita);
        }
        if (q.Texto.rfind("Rectangle(", 0) == 0) {
            ++cajas;
            // A filled box could paint over text already drawn in the cell, so the brush must be
            // clear.
            EXPECT_EQ(q.Brush.Estilo, TEstiloPincel::bsClear);
        }
    }
    // Step column and one data column, for the header and the row.
    EXPECT_EQ(cajas, 4);
    // The box of the header H1: x starts after the margin and the step column, 200 + 200, and runs
    // 300; y is slot 1, from 400 + 48 to 496.
    EXPECT_NE(
        std::find_if(lienzo.Primitivas().begin(), lienzo.Primitivas().end(),
                     [](const TPrimitiva& q) { return q.Texto == "Rectangle(400,448,700,496)"; }),
        lienzo.Primitivas().end());
}

TEST(ImpresionVistas, UnaHojaSinSitioParaUnaFilaOUnaColumnaSeInforma)
{
    // The first sheet is one unit short of a data column, and the second is one short of the two
    // rows that a header and one line of data need (96).
    for (const TTamanoHoja h :
         {TTamanoHoja{600 + 299, 600 + 480}, TTamanoHoja{1800, 600 + 95}, TTamanoHoja{0, 0}}) {
        TPaginas p;
        int32_t pagina = 1;
        const TCeldasTabla celdas = Celdas(3, 4);
        EXPECT_THROW(p.Impresion.ImprimirTabla(p.Lienzo, celdas, 1, "A", kMargenes, h, TFuente{},
                                               false, pagina),
                     TErrorFis);
        // The size is checked before anything is drawn, so a refusal leaves the canvas empty.
        EXPECT_TRUE(p.Lienzo.Primitivas().empty());
    }
    TDocumentoWord d("x.docx");
    // Even without margins, (100 - 20) / 80 gives one column, which the step column would take.
    d.SetAnchoHoja(100);
    TImpresionVistas i;
    const TCeldasTabla celdas = Celdas(3, 4);
    EXPECT_THROW(i.HacerReporteTabla(d, celdas, 1, "A"), TErrorFis);
}

TEST(ImpresionVistas, LaGraficaLlenaLaHojaSinDeformarse)
{
    struct TCaso {
        int32_t Ancho, Alto;
        TRectangulo Esperado;
    };
    // Space: 2000 wide (2400 - 400), 2000 high (2620 - 420 - 200).
    const TTamanoHoja hoja{2400, 2620};
    // One scale serves both directions. 400 x 200 grows five times to 2000 x 1000, ending at 200 +
    // 2000 and 420 + 1000; 200 x 400 also grows five times but is stopped by the height.
    for (const TCaso& c : std::vector<TCaso>{
             {400, 200, {200, 420, 2200, 1420}}, // held by the width
             {200, 400, {200, 420, 1200, 2420}}, // held by the height
             {3, 3, {200, 420, 2200, 2420}},
         }) {
        EXPECT_EQ(TImpresionVistas::AreaGrafica(c.Ancho, c.Alto, kMargenes, hoja), c.Esperado);
    }
    TPaginas p;
    int32_t pagina = 1;
    p.Impresion.ImprimirGrafica(p.Lienzo, TImagen(400, 200), 1, "Anim", kMargenes, hoja, TFuente{},
                                false, pagina);
    p.Guardar();
    // The literal is split because a hexadecimal escape takes as many hex digits as follow, and
    // the f of "fica" would be read as part of it.
    EXPECT_TRUE(p.Contiene(0, "Anim Gr\xE1"
                              "fica Vista(1)"));
    // The picture is the last thing drawn on its page, after the titles.
    EXPECT_EQ(p.Hojas[0].back().rfind("StretchDraw(200,420,2200,1420", 0), 0u) << p.Hojas[0].back();
}

TEST(ImpresionVistas, UnLibroSoloDeGraficasYTablasNoEmpiezaEnBlanco)
{
    TPaginas p;
    // The views below hold a pointer to this grid, so it has to outlive the printing.
    const TCeldasTabla celdas = Celdas(2, 3);
    std::vector<TVistaImprimible> vistas;
    for (int n : {1, 2})
        vistas.push_back({n, &celdas, [] { return TImagen(10, 10); }});
    int32_t pagina = 1;
    bool primera = true;
    // Both graphs come first and then both tables, not view by view. While primera is true no page
    // break is asked for, which is why four items give four pages and not a blank one before them.
    p.Impresion.ImprimirLibro(p.Lienzo, vistas, true, true, "Anim", kMargenes, Hoja(4, 10),
                              TFuente{}, true, pagina, primera);
    p.Guardar();
    ASSERT_EQ(p.Hojas.size(), 4u);
    EXPECT_TRUE(p.Contiene(0, "Anim Gr\xE1"
                              "fica Vista(1)"));
    EXPECT_TRUE(p.Contiene(1, "Anim Gr\xE1"
                              "fica Vista(2)"));
    EXPECT_TRUE(p.Contiene(2, "Anim Tabla Vista(1)"));
    EXPECT_TRUE(p.Contiene(3, "Anim Tabla Vista(2)"));
    // Started at 1 and counted once for each of the four pages.
    EXPECT_EQ(pagina, 5);
    EXPECT_FALSE(primera);
}

TEST(ImpresionVistas, ElReporteLlevaLaImagenASuTamanoYTablasQueCrecen)
{
    TDocumentoWord d("x.docx");
    // Columns per table: trunc((612 - (85 + 85 + 20)) / 80) = 5, the step column and four.
    d.SetAnchoHoja(612);
    d.SetMargenDerechoHoja(85);
    d.SetMargenIzquierdoHoja(85);
    TImpresionVistas i;
    i.HacerReporteGrafica(d, TImagen(96, 48), 3, "Anim");
    const TCeldasTabla celdas = Celdas(6, 4); // five data columns: two tables
    i.HacerReporteTabla(d, celdas, 3, "Anim");
    const std::string xml = Partes(d.Contenido())["word/document.xml"];
    EXPECT_NE(xml.find("RESULTADOS DE LA SIMULACION"), std::string::npos);
    EXPECT_NE(xml.find("Anim Tabla Vista(3)"), std::string::npos);
    // 96 x 48 pixels at 96 per inch: one inch by half an inch, in EMU.
    EXPECT_NE(xml.find(R"(cx="914400" cy="457200")"), std::string::npos);
    std::vector<std::string> tablas;
    // The lazy match ends at the first closing tag; a greedy one would join both tables into a
    // single result.
    static const std::regex kTabla("<w:tbl>.*?</w:tbl>");
    for (std::sregex_iterator t(xml.begin(), xml.end(), kTabla), fin; t != fin; ++t)
        tablas.push_back(t->str());
    ASSERT_EQ(tablas.size(), 2u);
    auto filas = [](const std::string& T) {
        size_t n = 0;
        // The closing '>' in the search keeps tags that merely begin with w:tr from being counted
        // as rows.
        for (size_t p = T.find("<w:tr>"); p != std::string::npos; p = T.find("<w:tr>", p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(filas(tablas[0]), 4u); // the header and three rows, grown from one
    EXPECT_NE(tablas[0].find("c4r3"), std::string::npos);
    // The fifth data column goes to the second table, which repeats the step column.
    EXPECT_EQ(tablas[0].find("c5r3"), std::string::npos);
    EXPECT_NE(tablas[1].find("H0"), std::string::npos);
    EXPECT_NE(tablas[1].find("c5r3"), std::string::npos);
}

TEST(ImpresionVistas, UnNumeroMasAnchoQueSuCajaSeEscribeMasPequenoYNoSeCorta)
{
    TLienzoGrabador lienzo(4000, 4000);
    TImpresionVistas i;
    int32_t pagina = 1;
    TCeldasTabla celdas = Celdas(2, 2);
    const std::string largo = "-1234567890.12345678901234567890123456789012345678901234567"; // 60
    celdas.PonerTexto(1, 1, largo);
    celdas.PonerTexto(0, 1, std::string(40, '7'));  // the step column is narrower
    i.ImprimirTabla(lienzo, celdas, 1, "A", kMargenes, Hoja(4, 10), TFuente{}, false, pagina);
    const int32_t normal = TFuente{}.Tamano;
    int vistos = 0;
    for (const TPrimitiva& q : lienzo.Primitivas()) {
        const bool dato = q.Texto.find("\"" + largo + "\"") != std::string::npos;
        const bool paso = q.Texto.find("\"" + std::string(40, '7') + "\"") != std::string::npos;
        if (dato || paso) {
            ++vistos;
            // The data box is 300 wide and the step box 200; with the lengths used here, both
            // allow 5 units per character.
            const int64_t caja = dato ? 300 : 200;
            const int64_t letras = dato ? 60 : 40;
            // The recording canvas measures at 8 points; text shrinks in proportion.
            EXPECT_LT(q.Font.Tamano, normal) << q.Texto;
            // The width at the normal size is scaled by the font actually used and must fit the
            // box.
            EXPECT_LE(letras * lienzo.AnchoCaracter * q.Font.Tamano / normal, caja) << q.Texto;
        } else if (q.Texto.find("\"c1r0\"") != std::string::npos ||
                   q.Texto.find("\"H1\"") != std::string::npos) {
            EXPECT_EQ(q.Font.Tamano, normal) << q.Texto;
        }
    }
    // Shows that the loop met both long texts, each drawn whole; without it the checks above could
    // pass by matching nothing.
    EXPECT_EQ(vistos, 2);
}

TEST(ImpresionVistas, ElReporteAjustaLaGraficaAlAnchoDelTextoYElTituloVaConElla)
{
    TDocumentoWord d("x.docx");
    d.SetAnchoHoja(612);
    d.SetMargenDerechoHoja(85);
    d.SetMargenIzquierdoHoja(85);
    TImpresionVistas i;
    // At 96 per inch this is 1200 x 300 points, wider than the text's 612 - 85 - 85 = 442. Scaled
    // to fit it becomes 442 x 110.5, and at 12700 EMU per point that gives 5613400 x 1403350.
    i.HacerReporteGrafica(d, TImagen(1600, 400), 1, "Anim");  // 16.7 inches at 96 per inch
    const std::string xml = Partes(d.Contenido())["word/document.xml"];
    // 442 points, the text's width, and the height in proportion, in EMU.
    EXPECT_NE(xml.find(R"(cx="5613400" cy="1403350")"), std::string::npos);
    // Every paragraph from the title down to the picture's keeps with the next one.
    const size_t titulo = xml.rfind("<w:p>", xml.find("RESULTADOS DE LA SIMULACION"));
    const size_t imagen = xml.rfind("<w:p>", xml.find("<w:drawing>"));
    ASSERT_LT(titulo, imagen);
    int parrafos = 0;
    for (size_t p = titulo; p < imagen; p = xml.find("<w:p>", p + 1)) {
        ++parrafos;
        // 23 is the length of the compared prefix, so keepNext must be the paragraph's first
        // property.
        EXPECT_EQ(xml.compare(p, 23, "<w:p><w:pPr><w:keepNext"), 0) << xml.substr(p, 80);
    }
    EXPECT_GE(parrafos, 2);
    // The picture's own paragraph ends the chain; otherwise it would also be tied to whatever
    // comes after it.
    EXPECT_NE(xml.compare(imagen, 23, "<w:p><w:pPr><w:keepNext"), 0);
}

} // namespace
