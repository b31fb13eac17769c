/*
 * Builds a word processor document in memory and writes it out as a zip package of XML parts and
 * PNG pictures. The editing methods change a model that holds the body, the tables, the pictures,
 * the current format and an insertion point, which is either the last body paragraph or a table
 * cell. Format and alignment stay in force until changed, so they are set before the text they
 * apply to. Contenido turns the model into XML and has Empaquetar zip it, without changing the
 * model; Guardar writes those bytes to the path given at construction.
 */
#include "Impresion/UDocumentoWord.h"

#include "Comunes/UArchivoSeguro.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UWin1252.h"
#include "Editor/ULienzo.h"
#include "Impresion/UImagenPng.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string_view>
#include <utility>
#include <zip.h>

namespace {

enum class TAlineacion : uint8_t { Izquierda, Centro, Derecha, Justificada };

struct TFormato {
    bool Negrilla = false;
    bool Cursiva = false;
    bool Subrayado = false;
    std::string Fuente = "Times New Roman";  // UTF-8
    int Tamano = 12;

    // Agregar joins neighbouring texts when their formats are equal, so a field added here
    // separates runs without further code.
    bool operator==(const TFormato&) const = default;
};

// One run of a paragraph. Tipo decides which fields count: Texto for text, Imagen and the two
// sizes for a picture; Formato is written for all three kinds.
struct TTrozo {
    enum class TTipo : uint8_t { Texto, SaltoPagina, Imagen } Tipo = TTipo::Texto;
    std::string Texto;  // UTF-8; a tab is a tab stop
    TFormato Formato;
    int Imagen = 0;  // from 1
    int64_t AnchoEmu = 0;
    int64_t AltoEmu = 0;
};

struct TParrafo {
    TAlineacion Alineacion = TAlineacion::Izquierda;
    std::vector<TTrozo> Trozos;
};

// No paragraphs means nothing was written in the cell; ParrafoActual makes the first one when it
// is needed, with the alignment then in force.
struct TCelda {
    std::vector<TParrafo> Parrafos;
};

// Every row has as many cells as Anchos has entries, and EscribirTabla relies on that when it
// looks up a cell's width.
struct TTabla {
    std::vector<double> Anchos;  // points, one per column
    bool ConLineas = true;
    std::vector<std::vector<TCelda>> Filas;
};

// The body is a sequence of paragraphs and tables and always ends with a paragraph, where the
// insertion point is whenever it is not in a table.
struct TBloque {
    // From 0 it is an index into TModelo::Tablas, and Parrafo is then not used.
    int Tabla = -1;  // -1: a paragraph
    TParrafo Parrafo;
};

// 914400 EMU to the inch divided by 72 points.
constexpr double kEmuPorPunto = 12700;
// Takes pictures as 96 pixels to the inch, so 96 pixels are 72 points.
constexpr double kPuntosPorPixel = 72.0 / 96.0;

int64_t Redondear(double Valor)
{
    return static_cast<int64_t>(std::llrint(Valor));
}

// Working byte by byte does not harm UTF-8, because these four characters never occur inside a
// longer sequence. The quote matters for the font name, which is written into attributes.
std::string Escapar(std::string_view Utf8)
{
    std::string s;
    s.reserve(Utf8.size());
    for (const char c : Utf8) {
        switch (c) {
        case '&':
            s += "&amp;";
            break;
        case '<':
            s += "&lt;";
            break;
        case '>':
            s += "&gt;";
            break;
        case '"':
            s += "&quot;";
            break;
        default:
            s += c;
        }
    }
    return s;
}

// Windows-1252 to UTF-8 without the control characters XML cannot hold or a word processor
// would show as boxes (the bytes the code page leaves undefined map to C1 controls).
std::string TextoImprimible(std::string_view Win1252)
{
    // The test is on the code point but the original byte is kept, and the conversion happens once
    // at the end. Line ends are dropped too, so a caller that needs them must split the text
    // first, as EscribirTexto does.
    std::string limpio;
    limpio.reserve(Win1252.size());
    for (const char c : Win1252) {
        const char32_t codigo = Win1252ACodigo(static_cast<unsigned char>(c));
        if (codigo == U'\t' ||
            (codigo >= 0x20 && codigo != 0x7F && (codigo < 0x80 || codigo > 0x9F)))
            limpio += c;
    }
    return Win1252AUtf8(limpio);
}

const char* ValorAlineacion(TAlineacion A)
{
    switch (A) {
    case TAlineacion::Centro:
        return "center";
    case TAlineacion::Derecha:
        return "right";
    // The format calls justified text "both", for both margins.
    case TAlineacion::Justificada:
        return "both";
    case TAlineacion::Izquierda:
        break;
    }
    return "left";
}

void EscribirFormato(std::string& X, const TFormato& F)
{
    // Accented letters take their font from hAnsi and plain ones from ascii, so both must name the
    // same font or a word would change font midway.
    const std::string fuente = Escapar(F.Fuente);
    X += "<w:rPr><w:rFonts w:ascii=\"" + fuente + "\" w:hAnsi=\"" + fuente + "\" w:cs=\"" + fuente +
         "\"/>";
    if (F.Negrilla)
        X += "<w:b/>";
    if (F.Cursiva)
        X += "<w:i/>";
    // Sizes are written in half points: 12 becomes 24.
    const std::string medios = std::to_string(F.Tamano * 2);
    X += "<w:sz w:val=\"" + medios + "\"/><w:szCs w:val=\"" + medios + "\"/>";
    if (F.Subrayado)
        X += "<w:u w:val=\"single\"/>";
    X += "</w:rPr>";
}

// Cuts the text at its tabs, since a tab is an element of its own: "a", tab, "b" gives a w:t, a
// w:tab and a w:t. Without xml:space the blanks at the ends of a piece could be lost.
void EscribirTextoDeTrozo(std::string& X, const std::string& Texto)
{
    size_t desde = 0;
    // After a tab at the very end desde equals the size; that last pass finds nothing and leaves
    // by the break.
    while (desde <= Texto.size()) {
        const size_t tab = std::min(Texto.find('\t', desde), Texto.size());
        if (tab > desde)
            X += "<w:t xml:space=\"preserve\">" + Escapar(Texto.substr(desde, tab - desde)) +
                 "</w:t>";
        if (tab == Texto.size())
            break;
        X += "<w:tab/>";
        desde = tab + 1;
    }
}

// The picture number forms the ids, the name and the relationship rIdImagen, which Contenido must
// write in the same form. The size appears twice, for the space in the line and for the drawing
// itself, from one string so that both agree.
void EscribirImagen(std::string& X, const TTrozo& T)
{
    const std::string n = std::to_string(T.Imagen);
    const std::string extension =
        "cx=\"" + std::to_string(T.AnchoEmu) + "\" cy=\"" + std::to_string(T.AltoEmu) + "\"";
    X += "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent " +
         extension + "/><wp:docPr id=\"" + n + "\" name=\"Imagen " + n +
         "\"/><a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr>"
         "<pic:cNvPr id=\"" +
         n + "\" name=\"imagen" + n +
         ".png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdImagen" + n +
         "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off "
         "x=\"0\" y=\"0\"/><a:ext " +
         extension +
         "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
         "</a:graphicData></a:graphic></wp:inline></w:drawing>";
}

/// A heading: text, all of it bold, and no picture.
bool EsTitulo(const TParrafo& P)
{
    // Stays false for a paragraph without pieces, so a blank line is not a heading by itself.
    bool texto = false;
    for (const TTrozo& t : P.Trozos) {
        if (t.Tipo != TTrozo::TTipo::Texto || !t.Formato.Negrilla)
            return false;
        texto = true;
    }
    return texto;
}

/// SeguirConElSiguiente: the paragraph stays on the page of the one after it.
void EscribirParrafo(std::string& X, const TParrafo& P, bool SeguirConElSiguiente = false)
{
    // The schema fixes the order of the properties: w:keepNext has to come before w:jc.
    X += "<w:p><w:pPr>";
    if (SeguirConElSiguiente)
        X += "<w:keepNext/>";
    X += "<w:jc w:val=\"";
    X += ValorAlineacion(P.Alineacion);
    X += "\"/></w:pPr>";
    for (const TTrozo& t : P.Trozos) {
        X += "<w:r>";
        EscribirFormato(X, t.Formato);
        switch (t.Tipo) {
        case TTrozo::TTipo::Texto:
            EscribirTextoDeTrozo(X, t.Texto);
            break;
        case TTrozo::TTipo::SaltoPagina:
            X += "<w:br w:type=\"page\"/>";
            break;
        case TTrozo::TTipo::Imagen:
            EscribirImagen(X, t);
            break;
        }
        X += "</w:r>";
    }
    X += "</w:p>";
}

void EscribirTabla(std::string& X, const TTabla& T)
{
    // Goes between the quotes of w:val. The first text closes that quote itself, adds three
    // attributes and leaves the last one open for the quote that follows; a size of 4 is half a
    // point, as borders count in eighths.
    const char* linea = T.ConLineas ? "single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000" : "nil";
    X += "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>";
    // The sides are in the order the schema asks for.
    for (const char* lado : {"top", "left", "bottom", "right", "insideH", "insideV"})
        X += std::string("<w:") + lado + " w:val=\"" + linea + "\"/>";
    X += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/><w:tblLook w:val=\"0000\"/></w:tblPr>"
         "<w:tblGrid>";
    // Widths in twentieths of a point, so 36 points give 720. They are computed once because the
    // grid and the cells of the fixed layout must carry the same numbers.
    std::vector<std::string> anchos;
    for (const double a : T.Anchos)
        anchos.push_back(std::to_string(Redondear(a * 20)));
    for (const std::string& a : anchos)
        X += "<w:gridCol w:w=\"" + a + "\"/>";
    X += "</w:tblGrid>";
    for (const std::vector<TCelda>& fila : T.Filas) {
        X += "<w:tr>";
        for (size_t c = 0; c < fila.size(); ++c) {
            X += "<w:tc><w:tcPr><w:tcW w:w=\"" + anchos[c] + "\" w:type=\"dxa\"/></w:tcPr>";
            if (fila[c].Parrafos.empty())
                X += "<w:p/>";  // a cell holds at least one paragraph
            for (const TParrafo& p : fila[c].Parrafos)
                EscribirParrafo(X, p);
            X += "</w:tc>";
        }
        X += "</w:tr>";
    }
    X += "</w:tbl>";
}

struct TPngLeido {
    uint32_t Ancho = 0;
    uint32_t Alto = 0;
};

// The caller makes sure that four bytes exist from Pos. Each byte is widened before the shift, as
// a plain int could overflow into its sign bit.
uint32_t LeerBE32(const std::vector<uint8_t>& B, size_t Pos)
{
    return uint32_t{B[Pos]} << 24 | uint32_t{B[Pos + 1]} << 16 | uint32_t{B[Pos + 2]} << 8 |
           uint32_t{B[Pos + 3]};
}

// The size in the header chunk, which a PNG file has first.
TPngLeido LeerPng(const std::vector<uint8_t>& Png)
{
    static const uint8_t kFirma[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test must stay first, since the others read up to byte 15 and the lines below up to
    // byte 23. The signature takes 8 bytes, the chunk length is at 8 and its name at 12; width and
    // height follow at 16 and 20.
    Asegurar(Png.size() >= 24 && std::equal(std::begin(kFirma), std::end(kFirma), Png.begin()) &&
                 LeerBE32(Png, 8) == 13 &&
                 std::equal(Png.begin() + 12, Png.begin() + 16,
                            reinterpret_cast<const uint8_t*>("IHDR")),
             "Error Programacion: la imagen del documento no es PNG");
    const TPngLeido leido{LeerBE32(Png, 16), LeerBE32(Png, 20)};
    Asegurar(leido.Ancho > 0 && leido.Alto > 0 && leido.Ancho < (1u << 31) &&
                 leido.Alto < (1u << 31),
             "Error Programacion: la imagen del documento no tiene tamaño");
    return leido;
}

// Drops the archive without writing it, which is what happens when an error leaves Empaquetar
// before zip_close succeeds.
struct TLiberarZip {
    void operator()(zip* Z) const { zip_discard(Z); }
};
struct TLiberarFuente {
    void operator()(zip_source* F) const { zip_source_free(F); }
};

[[noreturn]] void FallarZip(zip_error_t* Error)
{
    throw TErrorFis(zip_error_strerror(Error));
}

struct TEntrada {
    std::string Nombre;
    std::string_view Bytes;  // borrowed until the archive is made
};

// Writes the archive into a growing memory buffer owned by fuente and then reads that buffer back,
// so no file is involved. Every failure leaves through FallarZip, and the two owners release what
// was open.
std::vector<uint8_t> Empaquetar(const std::vector<TEntrada>& Entradas)
{
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source, TLiberarFuente> fuente(
        zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!fuente)
        FallarZip(&error);
    std::unique_ptr<zip, TLiberarZip> z(zip_open_from_source(fuente.get(), ZIP_TRUNCATE, &error));
    if (!z)
        FallarZip(&error);
    zip_error_fini(&error);
    // The archive takes over one reference and zip_close drops it; this extra one keeps the buffer
    // alive and is the one fuente frees at the end.
    zip_source_keep(fuente.get());  // read back after the archive is written into it

    // A fixed time, so that one document always makes the same bytes.
    std::tm dia{};
    // Years count from 1900, so 100 is the year 2000. The day must be set, since day 0 would mean
    // the last day of the month before.
    dia.tm_year = 100;
    dia.tm_mday = 1;
    const time_t momento = std::mktime(&dia);
    for (const TEntrada& e : Entradas) {
        // The final 0 tells libzip not to free the bytes. It reads them only in zip_close, so they
        // must stay alive and unchanged until then.
        zip_source* s = zip_source_buffer(z.get(), e.Bytes.data(), e.Bytes.size(), 0);
        if (!s)
            FallarZip(zip_get_error(z.get()));
        const zip_int64_t indice = zip_file_add(z.get(), e.Nombre.c_str(), s, ZIP_FL_ENC_UTF_8);
        // A source belongs to the archive only after it was added, so on failure it is freed here,
        // before the exception leaves.
        if (indice < 0) {
            zip_source_free(s);
            FallarZip(zip_get_error(z.get()));
        }
        zip_file_set_mtime(z.get(), static_cast<zip_uint64_t>(indice), momento, 0);
    }
    // The entries are read and compressed here. On failure the archive stays open, so its error
    // can still be read and the deleter then discards it.
    if (zip_close(z.get()) < 0)
        FallarZip(zip_get_error(z.get()));
    (void)z.release();  // zip_close freed it

    zip_stat_t st;
    zip_stat_init(&st);
    // st.size means something only when its bit is set in valid, and the source must be open
    // before it can be read.
    if (zip_source_stat(fuente.get(), &st) < 0 || !(st.valid & ZIP_STAT_SIZE) ||
        zip_source_open(fuente.get()) < 0)
        FallarZip(zip_source_error(fuente.get()));
    std::vector<uint8_t> bytes(static_cast<size_t>(st.size));
    const zip_int64_t leidos = zip_source_read(fuente.get(), bytes.data(), bytes.size());
    zip_source_close(fuente.get());
    // A short read counts as a failure too, so a cut archive is not returned.
    if (leidos < 0 || static_cast<zip_uint64_t>(leidos) != st.size)
        FallarZip(zip_source_error(fuente.get()));
    return bytes;
}

// Starts with a blank because it is placed right after the element name. The document and the
// header share it, and a new prefix used in the body must be declared here.
const char* const kEspaciosDocumento =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";
const char* const kCabeceraXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Has no final slash: each use adds its own ending, such as "/image".
const char* const kRelaciones =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace

struct TDocumentoWord::TModelo {
    // Starts with one empty paragraph, so back() is valid from the first call.
    std::vector<TBloque> Cuerpo{TBloque{}};
    std::vector<TTabla> Tablas;
    // The picture with number n is at n - 1; the order must not change once a run refers to it.
    std::vector<std::vector<uint8_t>> Imagenes;
    TFormato Formato;
    TAlineacion Alineacion = TAlineacion::Izquierda;
    bool Paginado = false;
    // The insertion point inside a table; a row equal to the table's row count is the row
    // that writing there adds.
    int Tabla = -1;
    int Fila = 0;
    int Columna = 0;

    // New paragraphs take the alignment in force, as a word processor does after Enter.
    TParrafo NuevoParrafo() const { return TParrafo{Alineacion, {}}; }

    // Gives the paragraph at the insertion point and creates what is not there yet: a row after
    // the last one, with all its cells, and the first paragraph of a cell. The reference holds
    // only until another paragraph, row or table is added.
    TParrafo& ParrafoActual()
    {
        if (Tabla < 0)
            return Cuerpo.back().Parrafo;
        TTabla& t = Tablas[static_cast<size_t>(Tabla)];
        if (static_cast<size_t>(Fila) == t.Filas.size())
            t.Filas.emplace_back(t.Anchos.size());
        TCelda& celda = t.Filas[static_cast<size_t>(Fila)][static_cast<size_t>(Columna)];
        if (celda.Parrafos.empty())
            celda.Parrafos.push_back(NuevoParrafo());
        return celda.Parrafos.back();
    }

    // Text with the same format as the piece before it is joined to it: "ab" and then "cd" make
    // one run "abcd". Breaks and pictures get a run of their own, and text after them starts a new
    // one.
    void Agregar(TTrozo Trozo)
    {
        TParrafo& p = ParrafoActual();
        if (Trozo.Tipo == TTrozo::TTipo::Texto && !p.Trozos.empty() &&
            p.Trozos.back().Tipo == TTrozo::TTipo::Texto &&
            p.Trozos.back().Formato == Trozo.Formato)
            p.Trozos.back().Texto += Trozo.Texto;
        else
            p.Trozos.push_back(std::move(Trozo));
    }

    // Later text goes into the new paragraph, in the same cell when the point is in a table. In a
    // cell not yet written, the result is two paragraphs, the first one empty.
    void TerminarParrafo()
    {
        if (Tabla < 0) {
            Cuerpo.push_back(TBloque{-1, NuevoParrafo()});
            return;
        }
        ParrafoActual();  // the cell exists and has its first paragraph
        Tablas[static_cast<size_t>(Tabla)]
            .Filas[static_cast<size_t>(Fila)][static_cast<size_t>(Columna)]
            .Parrafos.push_back(NuevoParrafo());
    }

    // Applies to the whole current paragraph, including text already in it, and to the paragraphs
    // made later, inside and outside tables.
    void Alinear(TAlineacion A)
    {
        Alineacion = A;
        ParrafoActual().Alineacion = A;
    }

    // The reference holds until the next table is added, which may move them all.
    TTabla& TablaNumero(int Cual)
    {
        Asegurar(Cual >= 0 && static_cast<size_t>(Cual) < Tablas.size(),
                 "Error Programacion: la tabla " + std::to_string(Cual) + " no existe");
        return Tablas[static_cast<size_t>(Cual)];
    }
};

TDocumentoWord::TDocumentoWord(std::filesystem::path ANombreArchivo)
    : FNombreArchivo(std::move(ANombreArchivo)), F(std::make_unique<TModelo>())
{
}

// Defined here because deleting the model needs the full definition of TModelo.
TDocumentoWord::~TDocumentoWord() = default;

// Each CR, LF or CR LF pair ends a paragraph, so "a", CR LF, "b", LF gives "a", "b" and an empty
// paragraph where writing goes on.
void TDocumentoWord::EscribirTexto(const std::string& Texto)
{
    size_t desde = 0;
    while (desde < Texto.size()) {
        const size_t fin = std::min(Texto.find_first_of("\r\n", desde), Texto.size());
        if (fin > desde) {
            TTrozo t;
            t.Texto = TextoImprimible(std::string_view(Texto).substr(desde, fin - desde));
            t.Formato = F->Formato;
            // A piece with nothing printable adds no run, so its paragraph still counts as empty
            // for AgregarTabla and for the headings in Contenido.
            if (!t.Texto.empty())
                F->Agregar(std::move(t));
        }
        if (fin == Texto.size())
            break;
        F->TerminarParrafo();
        // compare looks at up to two characters, so a lone CR at the end of the text is not taken
        // for a pair.
        desde = fin + (Texto.compare(fin, 2, "\r\n") == 0 ? 2 : 1);
    }
}

void TDocumentoWord::AgregarSaltoLinea()
{
    F->TerminarParrafo();
}

// The break is a run inside the current paragraph, so text written next stays in that paragraph,
// on the new page. The paragraph no longer counts as empty or as a heading.
void TDocumentoWord::AgregarSaltoPagina()
{
    TTrozo t;
    t.Tipo = TTrozo::TTipo::SaltoPagina;
    t.Formato = F->Formato;
    F->Agregar(std::move(t));
}

void TDocumentoWord::AlinearIzquierda()
{
    F->Alinear(TAlineacion::Izquierda);
}
void TDocumentoWord::Centrar()
{
    F->Alinear(TAlineacion::Centro);
}
void TDocumentoWord::AlinearDerecha()
{
    F->Alinear(TAlineacion::Derecha);
}
void TDocumentoWord::Justificar()
{
    F->Alinear(TAlineacion::Justificada);
}

// Switches the state, as Cursiva and Subrayado do: a second call turns it off again. Text already
// written keeps its format.
void TDocumentoWord::Negrilla()
{
    F->Formato.Negrilla = !F->Formato.Negrilla;
}
void TDocumentoWord::Cursiva()
{
    F->Formato.Cursiva = !F->Formato.Cursiva;
}
void TDocumentoWord::Subrayado()
{
    F->Formato.Subrayado = !F->Formato.Subrayado;
}

void TDocumentoWord::NombreFuente(const std::string& Fuente)
{
    // The name arrives in Windows-1252 and is stored as UTF-8, so writing the XML only has to
    // escape it.
    F->Formato.Fuente = TextoImprimible(Fuente);
}

int TDocumentoWord::TamanoLetra() const
{
    return F->Formato.Tamano;
}

void TDocumentoWord::SetTamanoLetra(int Tamano)
{
    // 0 becomes 1 and 300 becomes 255.
    F->Formato.Tamano = std::clamp(Tamano, 1, 255);
}

// Page sizes and margins are in points. Contenido reads them at the end, but AgregarTabla and
// AgregarImagen use them at the moment of the call, so set the page first: later changes do not
// resize tables or pictures already added.
void TDocumentoWord::SetAnchoHoja(double Puntos)
{
    FAnchoHoja = Puntos;
}
void TDocumentoWord::SetAltoHoja(double Puntos)
{
    FAltoHoja = Puntos;
}
void TDocumentoWord::SetMargenDerechoHoja(double Puntos)
{
    FMargenDerecho = Puntos;
}
void TDocumentoWord::SetMargenIzquierdoHoja(double Puntos)
{
    FMargenIzquierdo = Puntos;
}
void TDocumentoWord::SetMargenSuperiorHoja(double Puntos)
{
    FMargenSuperior = Puntos;
}
void TDocumentoWord::SetMargenInferiorHoja(double Puntos)
{
    FMargenInferior = Puntos;
}

// Adds a table at the end of the body, moves the insertion point to its first cell and returns its
// number, from 0, which the other table methods take.
int TDocumentoWord::AgregarTabla(int CuantasFilas, int CuantasColumnas)
{
    Asegurar(CuantasFilas >= 1 && CuantasFilas <= kMaximoFilas && CuantasColumnas >= 1 &&
                 CuantasColumnas <= kMaximoColumnas,
             "Error Programacion: tabla de " + std::to_string(CuantasFilas) + " filas y " +
                 std::to_string(CuantasColumnas) + " columnas");
    // The table goes into the body even when the point is in another table; tables are not nested.
    SalirDelaTabla();
    TTabla tabla;
    // The columns share the text width equally: a page of 612 points with side margins of 72
    // leaves 468, so three columns get 156 each. The minimum of 36 keeps the widths positive when
    // the margins take up the whole page.
    const double escritura = std::max(FAnchoHoja - FMargenIzquierdo - FMargenDerecho, 36.0);
    tabla.Anchos.assign(static_cast<size_t>(CuantasColumnas), escritura / CuantasColumnas);
    tabla.Filas.assign(static_cast<size_t>(CuantasFilas),
                       std::vector<TCelda>(static_cast<size_t>(CuantasColumnas)));
    F->Tablas.push_back(std::move(tabla));
    const int indice = static_cast<int>(F->Tablas.size()) - 1;

    // An empty paragraph at the point takes the table's place and stays after it; otherwise
    // the table follows the paragraph and a new one follows the table.
    std::vector<TBloque>& cuerpo = F->Cuerpo;
    if (cuerpo.back().Parrafo.Trozos.empty()) {
        // Inserted before the last block, so the body still ends with a paragraph.
        cuerpo.insert(cuerpo.end() - 1, TBloque{indice, {}});
    } else {
        cuerpo.push_back(TBloque{indice, {}});
        cuerpo.push_back(TBloque{-1, F->NuevoParrafo()});
    }
    F->Tabla = indice;
    F->Fila = 0;
    F->Columna = 0;
    return indice;
}

// Writes one cell and moves on to the next, going to a new row after the last column: with two
// columns, the cell after row 0, column 1 is row 1, column 0. Line ends in the text stay inside
// the cell, and an empty text skips it. Outside a table this is plain writing.
void TDocumentoWord::AgregarTextoDeTabla(const std::string& Texto)
{
    EscribirTexto(Texto);
    if (F->Tabla < 0)
        return;
    const int columnas = static_cast<int>(F->Tablas[static_cast<size_t>(F->Tabla)].Anchos.size());
    if (++F->Columna == columnas) {
        F->Columna = 0;
        ++F->Fila;
    }
}

// Sets the width of a column, in points. Tables are counted from 0 but columns from 1, and the
// other columns keep their widths, so the table as a whole gets wider or narrower.
void TDocumentoWord::TamanoDeLaFilaDeTabla(int CualTabla, int CualColumna, double Tamano)
{
    TTabla& t = F->TablaNumero(CualTabla);
    Asegurar(CualColumna >= 1 && static_cast<size_t>(CualColumna) <= t.Anchos.size(),
             "Error Programacion: la columna " + std::to_string(CualColumna) + " no existe");
    t.Anchos[static_cast<size_t>(CualColumna) - 1] = Tamano;
}

void TDocumentoWord::QuitarLineasEnTabla(int CualTabla)
{
    F->TablaNumero(CualTabla).ConLineas = false;
}

void TDocumentoWord::SalirDelaTabla()
{
    // Writing goes on in the paragraph after the table. Fila and Columna may keep old values, as
    // they are read only inside a table and AgregarTabla resets them.
    F->Tabla = -1;
}

void TDocumentoWord::AgregarImagen(std::vector<uint8_t> Png, double AnchoImagen, double AltoImagen)
{
    const TPngLeido png = LeerPng(Png);
    // A size of zero or less means the picture's own. Each side is decided alone, so giving only
    // one does not keep the shape.
    double ancho = AnchoImagen > 0 ? AnchoImagen : png.Ancho * kPuntosPorPixel;
    double alto = AltoImagen > 0 ? AltoImagen : png.Alto * kPuntosPorPixel;
    // A picture at its own size that is larger than the text area is scaled down to it,
    // keeping its shape; a size asked for is the caller's.
    const double cabeAncho = FAnchoHoja - FMargenIzquierdo - FMargenDerecho;
    const double cabeAlto = FAltoHoja - FMargenSuperior - FMargenInferior;
    if (AnchoImagen <= 0 && AltoImagen <= 0 && ancho > 0 && alto > 0 && cabeAncho > 0 &&
        cabeAlto > 0) {
        // The 1.0 prevents enlarging. A picture of 960 by 480 pixels is 720 by 360 points; in a
        // text area of 468 by 648 the scale is 0.65 and it becomes 468 by 234.
        const double escala = std::min({1.0, cabeAncho / ancho, cabeAlto / alto});
        ancho *= escala;
        alto *= escala;
    }
    F->Imagenes.push_back(std::move(Png));
    TTrozo t;
    t.Tipo = TTrozo::TTipo::Imagen;
    t.Formato = F->Formato;
    // Taken after the push, so the first picture has number 1.
    t.Imagen = static_cast<int>(F->Imagenes.size());
    t.AnchoEmu = Redondear(ancho * kEmuPorPunto);
    t.AltoEmu = Redondear(alto * kEmuPorPunto);
    F->Agregar(std::move(t));
}

void TDocumentoWord::AgregarImagen(const TImagen& Imagen, double AnchoImagen, double AltoImagen)
{
    AgregarImagen(CodificarPng(Imagen), AnchoImagen, AltoImagen);
}

// Puts the page number at the top right of the pages. Contenido then adds the header in four
// places that must agree: the section, the content types, the relationships and the archive
// entries.
void TDocumentoWord::PaginarDocumento()
{
    F->Paginado = true;
}

// Builds every part as a string and zips them at the end. The ids in the document text must match
// those in the relationships, and the file names those of the entries.
std::vector<uint8_t> TDocumentoWord::Contenido() const
{
    // The page is measured in twentieths of a point: 612 gives 12240.
    const auto twips = [](double Puntos) { return std::to_string(Redondear(Puntos * 20)); };

    std::string documento =
        std::string(kCabeceraXml) + "<w:document" + kEspaciosDocumento + "><w:body>";
    // A heading, and the blank lines under it, stay with what follows them.
    bool trasTitulo = false;
    for (const TBloque& b : F->Cuerpo) {
        if (b.Tabla >= 0) {
            EscribirTabla(documento, F->Tablas[static_cast<size_t>(b.Tabla)]);
            trasTitulo = false;
            continue;
        }
        // For a heading, two blank lines and a text, the first three paragraphs are marked to stay
        // with the next one and the text is not. A blank line without a heading above it is not
        // marked.
        trasTitulo = EsTitulo(b.Parrafo) || (trasTitulo && b.Parrafo.Trozos.empty());
        EscribirParrafo(documento, b.Parrafo, trasTitulo);
    }
    // The section properties come last in the body, and the header reference must come before the
    // page size.
    documento += "<w:sectPr>";
    if (F->Paginado)
        documento += "<w:headerReference w:type=\"default\" r:id=\"rIdEncabezado\"/>";
    documento += "<w:pgSz w:w=\"" + twips(FAnchoHoja) + "\" w:h=\"" + twips(FAltoHoja) +
                 "\"/><w:pgMar w:top=\"" + twips(FMargenSuperior) + "\" w:right=\"" +
                 twips(FMargenDerecho) + "\" w:bottom=\"" + twips(FMargenInferior) +
                 "\" w:left=\"" + twips(FMargenIzquierdo) +
                 "\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr></w:body>"
                 "</w:document>";

    // The "1" is only the stored result of the PAGE field, which the word processor replaces by
    // the number of each page.
    const std::string encabezado =
        std::string(kCabeceraXml) + "<w:hdr" + kEspaciosDocumento +
        "><w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:fldSimple w:instr=\" PAGE \"><w:r>"
        "<w:t>1</w:t></w:r></w:fldSimple></w:p></w:hdr>";

    // The document and the header need entries of their own, because the general one for xml does
    // not say what kind of part they are.
    std::string tipos =
        std::string(kCabeceraXml) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>";
    if (F->Paginado)
        tipos += "<Override PartName=\"/word/header1.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>";
    tipos += "</Types>";

    // Targets are relative to the part they belong to: here to the root of the package, in
    // relacionesDocumento to the word folder. So an entry word/media/imagen1.png has the target
    // media/imagen1.png.
    const std::string relacionesPaquete =
        std::string(kCabeceraXml) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        kRelaciones + "/officeDocument\" Target=\"word/document.xml\"/></Relationships>";

    std::string relacionesDocumento =
        std::string(kCabeceraXml) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    if (F->Paginado)
        relacionesDocumento += std::string("<Relationship Id=\"rIdEncabezado\" Type=\"") +
                               kRelaciones + "/header\" Target=\"header1.xml\"/>";
    std::vector<std::string> nombresImagen;
    for (size_t i = 1; i <= F->Imagenes.size(); ++i) {
        const std::string n = std::to_string(i);
        nombresImagen.push_back("word/media/imagen" + n + ".png");
        relacionesDocumento += "<Relationship Id=\"rIdImagen" + n + "\" Type=\"" + kRelaciones +
                               "/image\" Target=\"media/imagen" + n + ".png\"/>";
    }
    relacionesDocumento += "</Relationships>";

    // The entries only point at these strings and at the picture bytes, so none of them may change
    // before Empaquetar returns.
    std::vector<TEntrada> entradas = {
        {"[Content_Types].xml", tipos},
        {"_rels/.rels", relacionesPaquete},
        {"word/document.xml", documento},
        {"word/_rels/document.xml.rels", relacionesDocumento},
    };
    if (F->Paginado)
        entradas.push_back({"word/header1.xml", encabezado});
    for (size_t i = 0; i < F->Imagenes.size(); ++i)
        entradas.push_back({nombresImagen[i],
                            std::string_view(reinterpret_cast<const char*>(F->Imagenes[i].data()),
                                             F->Imagenes[i].size())});
    return Empaquetar(entradas);
}

void TDocumentoWord::Guardar() const
{
    // The package is complete in memory before the file is touched, so a failure while building it
    // leaves an existing file as it was.
    EscribirArchivoSeguro(FNombreArchivo, Contenido());
}
