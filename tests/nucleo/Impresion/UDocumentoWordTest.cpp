/*
 * Tests the Word document writer by building documents through its calls, taking the .docx bytes
 * from Contenido and looking into the XML inside. Partes unpacks the zip, BienFormado checks the
 * syntax, and Parrafos and Todas reduce the XML to short lists that can be compared with literals.
 * These helpers read with regular expressions fitted to the exact tags the writer produces, so a
 * change in how it spells a tag or orders attributes can break tests although the document is
 * still valid. The order of the calls matters, because formats, alignment and the open table act
 * on what is written next.
 */
#include "Impresion/UDocumentoWord.h"

#include "Comunes/UErrorProgramacion.h"
#include "Editor/ULienzo.h"
#include "Traductor/UError.h"
#include "nucleo/Impresion/ApoyoDocx.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

// Whether Xml is well formed as far as a word processor cares: balanced tags, quoted
// attributes, known entities and no control characters.
::testing::AssertionResult BienFormado(const std::string& Xml)
{
    // Names of the elements still open, innermost last; a closing tag must match the last one.
    std::vector<std::string> abiertas;
    size_t i = 0;
    if (Xml.rfind("<?xml", 0) == 0)
        i = Xml.find("?>") + 2;
    while (i < Xml.size()) {
        const unsigned char c = static_cast<unsigned char>(Xml[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return ::testing::AssertionFailure() << "control " << int(c) << " en " << i;
        if (c == '&') {
            static const std::regex kEntidad("^&(amp|lt|gt|quot|apos);");
            // Eight characters hold the longest entity accepted, "&quot;", without copying the
            // rest of the text at each ampersand.
            if (!std::regex_search(Xml.substr(i, 8), kEntidad))
                return ::testing::AssertionFailure() << "& suelto en " << i;
        }
        if (c != '<') {
            ++i;
            continue;
        }
        // The first ">" ends the tag even inside quotes, so an attribute holding a bare ">" is cut
        // short and then rejected by kApertura.
        const size_t fin = Xml.find('>', i);
        if (fin == std::string::npos)
            return ::testing::AssertionFailure() << "etiqueta sin cerrar en " << i;
        const std::string etiqueta = Xml.substr(i + 1, fin - i - 1);
        static const std::regex kApertura(R"~(^[A-Za-z_][\w:.-]*(\s+[\w:.-]+="[^"<]*")*\s*/?$)~");
        if (etiqueta[0] == '/') {
            if (abiertas.empty() || abiertas.back() != etiqueta.substr(1))
                return ::testing::AssertionFailure() << "cierre de " << etiqueta << " en " << i;
            abiertas.pop_back();
        } else if (!std::regex_match(etiqueta, kApertura)) {
            return ::testing::AssertionFailure() << "etiqueta mala <" << etiqueta << ">";
        } else if (etiqueta.back() != '/') {
            // Keeps only the name, without attributes, since that is what the closing tag repeats.
            // Tags ending in "/" never get here, as nothing closes them.
            abiertas.push_back(etiqueta.substr(0, etiqueta.find_first_of(" \t\n/")));
        }
        i = fin + 1;
    }
    if (!abiertas.empty())
        return ::testing::AssertionFailure() << "queda abierta " << abiertas.back();
    return ::testing::AssertionSuccess();
}

// The ampersand goes last: "&amp;lt;" must become "&lt;", and undoing it first would turn it into
// "<".
std::string Des(const std::string& Xml)
{
    std::string s = std::regex_replace(Xml, std::regex("&lt;"), "<");
    s = std::regex_replace(s, std::regex("&gt;"), ">");
    s = std::regex_replace(s, std::regex("&quot;"), "\"");
    return std::regex_replace(s, std::regex("&amp;"), "&");
}

// A paragraph as "alignment: run run ...", a run as its formats in brackets and its text, a
// tab as \t, a page break as {salto} and a picture as {imagen width height} in EMU.
std::string DescribirParrafo(const std::string& P)
{
    // The alignment comes out as "?" when the paragraph states none, so its absence shows in the
    // comparison instead of passing as "left".
    std::smatch m;
    std::string d =
        std::regex_search(P, m, std::regex(R"~(<w:jc w:val="(\w+)")~")) ? m[1].str() : "?";
    d += ":";
    // The lazy match stops at the first end of a run, and the full "<w:r>" avoids taking "<w:rPr>"
    // for one. The expression is static because the iterators keep a pointer to it.
    static const std::regex kTrozo(R"~(<w:r>(.*?)</w:r>)~");
    for (std::sregex_iterator r(P.begin(), P.end(), kTrozo), fin; r != fin; ++r) {
        // A copy that must live through the inner loop, whose iterators point into it.
        const std::string t = (*r)[1];
        std::string formato;
        if (t.find("<w:b/>") != std::string::npos)
            formato += 'b';
        if (t.find("<w:i/>") != std::string::npos)
            formato += 'i';
        if (t.find("<w:u w:val=\"single\"/>") != std::string::npos)
            formato += 'u';
        d += " ";
        if (!formato.empty())
            d += "[" + formato + "]";
        // One expression with alternatives, so text, tabs, breaks and pictures come out in the
        // order they have inside the run. Group 1 is the text, and groups 2 and 3 are the picture
        // size.
        static const std::regex kPieza(
            R"~(<w:t xml:space="preserve">(.*?)</w:t>|<w:tab/>|<w:br w:type="page"/>|<wp:extent cx="(\d+)" cy="(\d+)"/>)~");
        for (std::sregex_iterator p(t.begin(), t.end(), kPieza), f2; p != f2; ++p) {
            const std::string pieza = (*p)[0];
            if (pieza == "<w:tab/>")
                d += "\t";
            else if (pieza.rfind("<w:br", 0) == 0)
                d += "{salto}";
            else if (pieza.rfind("<wp:extent", 0) == 0)
                d += "{imagen " + (*p)[2].str() + " " + (*p)[3].str() + "}";
            else
                d += Des((*p)[1]);
        }
    }
    return d;
}

std::vector<std::string> Parrafos(const std::string& Xml)
{
    std::vector<std::string> ps;
    // Also accepts the empty paragraph "<w:p/>", which is described as "?:". Paragraphs inside
    // table cells are found as well, in document order.
    static const std::regex kParrafo(R"~(<w:p>(.*?)</w:p>|<w:p/>)~");
    for (std::sregex_iterator p(Xml.begin(), Xml.end(), kParrafo), fin; p != fin; ++p)
        ps.push_back(DescribirParrafo((*p)[0]));
    return ps;
}

std::string DocumentoXml(const TDocumentoWord& D)
{
    // If the part is missing, the index operator gives an empty string, and the comparison in the
    // test fails instead of the call throwing.
    return Partes(D.Contenido())["word/document.xml"];
}

// A PNG header of the given pixel size; the document reads no more of it.
std::vector<uint8_t> Png(uint32_t Ancho, uint32_t Alto)
{
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores its numbers with the high byte first: 96 becomes 0, 0, 0, 96.
    for (const uint32_t v : {Ancho, Alto})
        for (int k = 3; k >= 0; --k)
            b.push_back(static_cast<uint8_t>(v >> (8 * k)));
    // The first five bytes finish the 13 of IHDR, after the 8 of the two sizes. The last four
    // stand where the checksum goes and are not a computed one.
    b.insert(b.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// Gives the first group of each match, or the whole match if the pattern has no group. Any other
// parentheses in a pattern must therefore be non-capturing or come after the wanted one.
std::vector<std::string> Todas(const std::string& Xml, const std::string& Patron)
{
    std::vector<std::string> v;
    const std::regex r(Patron);
    for (std::sregex_iterator p(Xml.begin(), Xml.end(), r), fin; p != fin; ++p)
        v.push_back((*p).size() > 1 ? (*p)[1].str() : (*p)[0].str());
    return v;
}

}  // namespace

TEST(UDocumentoWord, TextoConFormatosYAlineacionEnOrden)
{
    TDocumentoWord d("x.docx");
    d.EscribirTexto("Uno ");
    d.Negrilla();
    d.EscribirTexto("Dos");
    d.Negrilla();
    d.EscribirTexto(" Tres");
    d.AgregarSaltoLinea();
    d.Centrar();
    d.Cursiva();
    d.Subrayado();
    d.EscribirTexto("Cuatro");
    d.Subrayado();
    d.Subrayado();  // a toggle twice leaves the format as it was
    d.Subrayado();
    d.Cursiva();
    d.EscribirTexto("Cinco");
    d.AgregarSaltoLinea();  // the new paragraph keeps the alignment
    d.EscribirTexto("Seis");
    d.AgregarSaltoLinea();
    d.AlinearDerecha();
    d.EscribirTexto("Siete");
    d.AgregarSaltoPagina();
    // The page break stays inside the paragraph, so this also changes the alignment of "Siete",
    // written before it. That is why both texts appear under "both", and "right" is nowhere in the
    // result.
    d.Justificar();
    d.EscribirTexto("Ocho");
    d.AgregarSaltoLinea();
    d.AlinearIzquierda();

    // DescribirParrafo puts a space before each run, so the two spaces after "Uno" are that one
    // and the one in the text. The last break leaves an open paragraph, which is written even
    // though it is empty.
    EXPECT_EQ(Parrafos(DocumentoXml(d)),
              (std::vector<std::string>{"left: Uno  [b]Dos  Tres", "center: [iu]Cuatro Cinco",
                                        "center: Seis", "both: Siete {salto} Ocho", "left:"}));
}

TEST(UDocumentoWord, FuenteYTamanoDelTextoQueSigue)
{
    TDocumentoWord d("x.docx");
    EXPECT_EQ(d.TamanoLetra(), 12);
    d.EscribirTexto("a");
    d.NombreFuente("Verdana");
    d.SetTamanoLetra(10);
    EXPECT_EQ(d.TamanoLetra(), 10);
    d.EscribirTexto("b");
    // Sizes below 1 are raised to 1.
    d.SetTamanoLetra(0);
    EXPECT_EQ(d.TamanoLetra(), 1);
    const std::string xml = DocumentoXml(d);
    EXPECT_EQ(Todas(xml, R"~(w:ascii="([^"]*)")~"),
              (std::vector<std::string>{"Times New Roman", "Verdana"}));
    // The file counts letter size in half points, so 12 gives 24 and 10 gives 20. The size 1 set
    // last does not appear because no text follows it.
    EXPECT_EQ(Todas(xml, R"~(<w:sz w:val="(\d+)")~"), (std::vector<std::string>{"24", "20"}));
}

TEST(UDocumentoWord, EscapaLosCaracteresDeMarcasYQuitaLosDeControl)
{
    TDocumentoWord d("x.docx");
    d.NombreFuente("A&B \"C\"");
    // The control characters, 0x7F and 0x81 disappear, while the tab stays. The letter after \x81
    // must not be a hexadecimal digit, or the compiler would read it as part of the escape.
    d.EscribirTexto("a<b & c>d\x01\x1F\x7F\x81z\te\xF1");  // \xF1 is ñ in Windows-1252
    // Each of the three kinds of line ending starts one paragraph, and "\r\n" counts once. "uno"
    // joins the previous text in the same run because neither format nor paragraph changed in
    // between.
    d.EscribirTexto("uno\r\ndos\rtres\ncuatro");
    const std::string xml = DocumentoXml(d);
    EXPECT_TRUE(BienFormado(xml));
    // The raw XML is checked here because Parrafos undoes the escapes and could not tell whether
    // they were written.
    EXPECT_NE(xml.find("a&lt;b &amp; c&gt;dz"), std::string::npos);
    EXPECT_NE(xml.find("w:ascii=\"A&amp;B &quot;C&quot;\""), std::string::npos);
    EXPECT_EQ(Parrafos(xml), (std::vector<std::string>{"left: a<b & c>dz\te\xC3\xB1uno",
                                                       "left: dos", "left: tres", "left: cuatro"}));
}

TEST(UDocumentoWord, TablaLlenadaCeldaPorCeldaCreceAnchosYLineas)
{
    TDocumentoWord d("x.docx");
    d.SetAnchoHoja(612.1);
    d.SetMargenIzquierdoHoja(85.03);
    d.SetMargenDerechoHoja(85.03);
    d.EscribirTexto("Antes");
    // Tables are numbered from 0 in the order they are added, and later calls name them by that
    // number.
    EXPECT_EQ(d.AgregarTabla(1, 2), 0);
    // Six texts for a table of one row and two columns: each one fills the next cell, and a row is
    // added when none is left.
    for (const char* celda : {"a1", "b1", "a2", "b2", "a3", "b3"})
        d.AgregarTextoDeTabla(celda);
    // The column counts from 1, unlike the table number.
    d.TamanoDeLaFilaDeTabla(0, 2, 150);
    d.QuitarLineasEnTabla(0);
    d.SalirDelaTabla();
    d.EscribirTexto("Entre");
    EXPECT_EQ(d.AgregarTabla(1, 1), 1);
    d.AgregarTextoDeTabla("sola");
    d.SalirDelaTabla();
    d.EscribirTexto("Despues");

    const std::string xml = DocumentoXml(d);
    ASSERT_TRUE(BienFormado(xml));
    // The outer parentheses make the whole table the first group, which is what Todas returns.
    const std::vector<std::string> tablas = Todas(xml, R"~((<w:tbl>.*?</w:tbl>))~");
    ASSERT_EQ(tablas.size(), 2u);
    // Grown by two rows, filled row after row, with no empty row after the last cell.
    EXPECT_EQ(Todas(tablas[0], "<w:tr>").size(), 3u);
    EXPECT_EQ(Parrafos(tablas[0]), (std::vector<std::string>{"left: a1", "left: b1", "left: a2",
                                                             "left: b2", "left: a3", "left: b3"}));
    // The writing width (442.04 pt) shared by two, then column 2 set to 150 pt.
    EXPECT_EQ(Todas(tablas[0], R"~(<w:gridCol w:w="(\d+)")~"),
              (std::vector<std::string>{"4420", "3000"}));
    EXPECT_EQ(Todas(tablas[0], R"~(<w:tcW w:w="(\d+)")~").back(), "3000");
    // The four sides and the two inner lines, six borders in all, are "nil" in the first table.
    // The second must keep its own, since only table 0 was asked to lose them.
    EXPECT_EQ(Todas(tablas[0], R"~(<w:(?:top|left|bottom|right|insideH|insideV) w:val="(\w+)")~"),
              std::vector<std::string>(6, "nil"));
    EXPECT_EQ(Todas(tablas[1], R"~(<w:insideH w:val="(\w+)")~"),
              std::vector<std::string>{"single"});
    // Text, table, text, table, text, in that order.
    const size_t antes = xml.find("Antes"), entre = xml.find("Entre"),
                 despues = xml.find("Despues");
    EXPECT_LT(antes, xml.find(tablas[0]));
    EXPECT_LT(xml.find(tablas[0]), entre);
    EXPECT_LT(entre, xml.find(tablas[1]));
    EXPECT_LT(xml.find(tablas[1]), despues);
}

TEST(UDocumentoWord, TablasYColumnasQueNoExistenSonErroresDelPrograma)
{
    TDocumentoWord d("x.docx");
    d.AgregarTabla(2, 3);
    // The only table is number 0 and has columns 1 to 3, so these calls step just outside each
    // limit.
    EXPECT_THROW(d.TamanoDeLaFilaDeTabla(1, 1, 10), TErrorProgramacion);
    EXPECT_THROW(d.TamanoDeLaFilaDeTabla(0, 0, 10), TErrorProgramacion);
    EXPECT_THROW(d.TamanoDeLaFilaDeTabla(0, 4, 10), TErrorProgramacion);
    EXPECT_THROW(d.QuitarLineasEnTabla(-1), TErrorProgramacion);
    EXPECT_THROW(d.AgregarTabla(0, 1), TErrorProgramacion);
    EXPECT_THROW(d.AgregarTabla(1, TDocumentoWord::kMaximoColumnas + 1), TErrorProgramacion);
    EXPECT_THROW(d.AgregarTabla(TDocumentoWord::kMaximoFilas + 1, 1), TErrorProgramacion);
    // Three bytes that do not start a PNG are refused instead of being stored.
    EXPECT_THROW(d.AgregarImagen(std::vector<uint8_t>{1, 2, 3}, 0, 0), TErrorProgramacion);
}

TEST(UDocumentoWord, ImagenesConSuTamanoOElPedido)
{
    struct Caso {
        double Ancho, Alto;
        const char* Extension;
    };
    // 96 x 48 pixels are 72 x 36 points; a point is 12700 EMU.
    const Caso casos[] = {
        {0, 0, "{imagen 914400 457200}"},
        {144, 0, "{imagen 1828800 457200}"},
        {0, 18, "{imagen 914400 228600}"},
        {441.04, 612.1, "{imagen 5601208 7773670}"},
    };
    TDocumentoWord d("x.docx");
    for (const Caso& c : casos) {
        d.AgregarImagen(Png(96, 48), c.Ancho, c.Alto);
        // One paragraph per picture, so the index of the paragraph is the index of the case. The
        // break after the last one leaves no paragraph of its own before the table, and the
        // picture in the cell comes right at index 4.
        d.AgregarSaltoLinea();
    }
    d.AgregarTabla(1, 1);
    d.AgregarImagen(Png(10, 10), 0, 0);  // an icon in a cell

    // Kept in a variable because xml and rels below are references into it.
    const std::map<std::string, std::string> partes = Partes(d.Contenido());
    const std::string& xml = partes.at("word/document.xml");
    ASSERT_TRUE(BienFormado(xml));
    const std::vector<std::string> ps = Parrafos(xml);
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(ps[i], std::string("left: ") + casos[i].Extension);
    // 10 pixels are 7.5 points, and 7.5 * 12700 = 95250.
    EXPECT_EQ(ps[std::size(casos)], "left: {imagen 95250 95250}");
    // Each picture is its own part, named by its relation.
    EXPECT_EQ(Todas(xml, R"~(r:embed="(\w+)")~"),
              (std::vector<std::string>{"rIdImagen1", "rIdImagen2", "rIdImagen3", "rIdImagen4",
                                        "rIdImagen5"}));
    const std::string& rels = partes.at("word/_rels/document.xml.rels");
    EXPECT_NE(
        rels.find(
            R"~(Id="rIdImagen5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/imagen5.png")~"),
        std::string::npos);
    const std::vector<uint8_t> icono = Png(10, 10);
    // The bytes given are stored unchanged, under the number of the picture and not its size or
    // content.
    EXPECT_EQ(partes.at("word/media/imagen5.png"), std::string(icono.begin(), icono.end()));
    EXPECT_EQ(Todas(xml, R"~(<wp:docPr id="(\d+)")~").size(), 5u);

    // A picture drawn on a canvas goes in as a PNG of its own size.
    TDocumentoWord dibujo("x.docx");
    dibujo.AgregarImagen(TImagen(96, 48), 0, 0);
    const std::map<std::string, std::string> partesDibujo = Partes(dibujo.Contenido());
    EXPECT_EQ(Parrafos(partesDibujo.at("word/document.xml")),
              std::vector<std::string>{"left: {imagen 914400 457200}"});
    // Skips the first byte of the signature, 0x89, which is not text.
    EXPECT_EQ(partesDibujo.at("word/media/imagen1.png").substr(1, 3), "PNG");
}

TEST(UDocumentoWord, PaginaMargenesYNumerosDePagina)
{
    TDocumentoWord sinNumeros("x.docx");
    const std::map<std::string, std::string> simples = Partes(sinNumeros.Contenido());
    EXPECT_EQ(simples.count("word/header1.xml"), 0u);
    // The page and margins before any setter is called, in twentieths of a point: 612 x 792 pt,
    // with 72 above and below and 90 at the sides.
    EXPECT_NE(
        simples.at("word/document.xml")
            .find(
                R"~(<w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1800" w:bottom="1440" w:left="1800")~"),
        std::string::npos);

    TDocumentoWord d("x.docx");
    d.SetAnchoHoja(612.1);
    d.SetAltoHoja(792.1);
    d.SetMargenDerechoHoja(85.03);
    d.SetMargenIzquierdoHoja(70);
    d.SetMargenSuperiorHoja(36.5);
    d.SetMargenInferiorHoja(100);
    EXPECT_DOUBLE_EQ(d.AltoHoja(), 792.1);
    EXPECT_DOUBLE_EQ(d.MargenIzquierdoHoja(), 70);
    d.EscribirTexto("x");
    d.PaginarDocumento();
    const std::map<std::string, std::string> partes = Partes(d.Contenido());
    // Covers every part of the package, including relations and content types, not just the text.
    for (const auto& [nombre, xml] : partes)
        EXPECT_TRUE(BienFormado(xml)) << nombre;
    const std::string& xml = partes.at("word/document.xml");
    // Each measure is multiplied by 20 and rounded to the nearest: 85.03 pt is 1700.6 and gives
    // 1701, and 36.5 gives 730. The four margins differ, so two swapped ones would be noticed.
    EXPECT_NE(
        xml.find(
            R"~(<w:sectPr><w:headerReference w:type="default" r:id="rIdEncabezado"/><w:pgSz w:w="12242" w:h="15842"/><w:pgMar w:top="730" w:right="1701" w:bottom="2000" w:left="1400")~"),
        std::string::npos);
    const std::string& encabezado = partes.at("word/header1.xml");
    EXPECT_NE(encabezado.find(R"~(<w:jc w:val="right"/></w:pPr><w:fldSimple w:instr=" PAGE ">)~"),
              std::string::npos);
    // The header needs more than its own part: the section refers to it by identifier, the
    // relations turn that identifier into a file, and the content types declare the file. Without
    // one of them the number would not be shown.
    EXPECT_NE(partes.at("word/_rels/document.xml.rels").find(R"~(Target="header1.xml")~"),
              std::string::npos);
    EXPECT_NE(partes.at("[Content_Types].xml").find(R"~(PartName="/word/header1.xml")~"),
              std::string::npos);
    EXPECT_NE(partes.at("_rels/.rels").find(R"~(Target="word/document.xml")~"), std::string::npos);
}

TEST(UDocumentoWord, GuardarEscribeElArchivoOAvisaQueNoPudo)
{
    // The process number keeps two runs at the same time from sharing the folder.
    const fs::path carpeta = fs::path(::testing::TempDir()) / ("docx" + std::to_string(getpid()));
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    TDocumentoWord d(carpeta / "informe.docx");
    d.EscribirTexto("hola");
    d.Guardar();
    std::ifstream f(carpeta / "informe.docx", std::ios::binary);
    const std::vector<uint8_t> escrito{std::istreambuf_iterator<char>(f), {}};
    EXPECT_EQ(escrito, d.Contenido());
    EXPECT_EQ(d.Contenido(), d.Contenido());  // the same document makes the same bytes

    if (geteuid() != 0) {  // root writes anywhere
        const fs::path cerrada = carpeta / "cerrada";
        fs::create_directories(cerrada);
        // Without write permission on the folder no file can be created in it, which makes Guardar
        // fail.
        chmod(cerrada.c_str(), 0555);
        TDocumentoWord otro(cerrada / "informe.docx");
        EXPECT_THROW(otro.Guardar(), TErrorFis);
        // A failed save must leave no file behind that could be taken for a finished document.
        EXPECT_FALSE(fs::exists(cerrada / "informe.docx"));
        // Gives the permission back so remove_all can also delete a file left inside by a failed
        // check.
        chmod(cerrada.c_str(), 0755);
    }
    fs::remove_all(carpeta);
}

// Run by hand where an office suite is installed:
//   pruebas_nucleo --gtest_also_run_disabled_tests --gtest_filter='*AbreEnUnProcesadorDeTextos'
// A real word processor opens the document with every operation and converts it to PDF.
TEST(UDocumentoWord, DISABLED_AbreEnUnProcesadorDeTextos)
{
    // One red pixel.
    const std::vector<uint8_t> pixel = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
        0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9, 0xFE, 0x92,
        0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    const fs::path carpeta = fs::path(::testing::TempDir()) / ("docxlo" + std::to_string(getpid()));
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    TDocumentoWord d(carpeta / "informe.docx");
    d.SetAnchoHoja(612.1);
    d.SetAltoHoja(792.1);
    d.NombreFuente("Verdana");
    d.SetTamanoLetra(10);
    d.SetMargenDerechoHoja(85.03);
    d.SetMargenIzquierdoHoja(85.03);
    d.SetMargenSuperiorHoja(85.03);
    d.SetMargenInferiorHoja(85.03);
    d.Centrar();
    d.Negrilla();
    d.EscribirTexto("Informe de prueba <1> & \"dos\"\x01");
    d.Negrilla();
    d.AgregarSaltoLinea();
    d.AlinearIzquierda();
    d.Cursiva();
    d.Subrayado();
    d.EscribirTexto("Cursiva subrayada\r\nSegunda l\xEDnea\tcon tabulador");
    d.Cursiva();
    d.Subrayado();
    d.AgregarSaltoLinea();
    // Asks for a single row although nine texts follow, so the table has to grow while it is being
    // filled.
    const int t = d.AgregarTabla(1, 3);
    for (int i = 0; i < 9; ++i) {
        // This picture is a complete PNG, unlike those made by Png, because here another program
        // has to decode it.
        if (i % 3 == 0)
            d.AgregarImagen(pixel, 24, 24);
        d.AgregarTextoDeTabla("celda " + std::to_string(i));
    }
    d.TamanoDeLaFilaDeTabla(t, 1, 50);
    d.TamanoDeLaFilaDeTabla(t, 2, 150);
    d.TamanoDeLaFilaDeTabla(t, 3, 250);
    d.QuitarLineasEnTabla(t);
    d.SalirDelaTabla();
    d.AgregarSaltoPagina();
    d.Justificar();
    d.EscribirTexto("Segunda p\xE1gina con una imagen:");
    d.AgregarSaltoLinea();
    d.AgregarImagen(pixel, 200, 100);
    d.PaginarDocumento();
    d.Guardar();

    // The steps are joined with &&, so the result is zero only if the conversion and the text
    // extraction both succeed. The folder is quoted in case its path has spaces.
    const std::string orden = "cd '" + carpeta.string() +
                              "' && libreoffice --headless --convert-to pdf informe.docx "
                              ">/dev/null 2>&1 && pdftotext informe.pdf informe.txt";
    ASSERT_EQ(std::system(orden.c_str()), 0) << orden;
    std::ifstream f(carpeta / "informe.txt");
    const std::string texto{std::istreambuf_iterator<char>(f), {}};
    // The accented letter was written as one Windows-1252 byte, 0xE1, and is expected back as the
    // two bytes of UTF-8.
    for (const char* esperado : {"Informe de prueba <1> & \"dos\"", "Cursiva subrayada", "celda 8",
                                 "Segunda p\xC3\xA1gina"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    // pdftotext ends each page with a form feed, so the count of them is the count of pages.
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\f'), 2) << "two pages";
    // The folder is not deleted here, unlike in the test of Guardar, so the PDF can be opened and
    // looked at.
    std::cout << "PDF en " << (carpeta / "informe.pdf") << "\n";
}
