/*
 * Splits settings text into sections that keep each line as it was, finds values through
 * lower-case indexes and joins the lines again for saving. Analizar builds the indexes from
 * section name to section and from key to line; reads go through them, and EscribirCadena changes
 * lines and indexes together. The indexes hold positions, so code that inserts or removes lines or
 * sections must keep them in step. The mutex guards only the configuration path, not the objects
 * of the class.
 */
#include "Comunes/UArchivoIni.h"

#include "Comunes/UArchivoSeguro.h"
#include "Traductor/UError.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace {

std::string Minusculas(std::string_view Texto)
{
    std::string r(Texto);
    // Only ASCII letters change, whatever the locale; accented bytes stay as they are and so must
    // match exactly.
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

bool EsBlanco(char c)
{
    // A carriage return can be left in a last line that has no line feed; counting it as blank
    // keeps it out of names and values.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view SinBlancos(std::string_view Texto)
{
    while (!Texto.empty() && EsBlanco(Texto.front()))
        Texto.remove_prefix(1);
    while (!Texto.empty() && EsBlanco(Texto.back()))
        Texto.remove_suffix(1);
    // The result points into the caller's text and is valid only as long as that text is.
    return Texto;
}

/// The name of a section header line, or nothing when the line is no header.
std::optional<std::string_view> NombreCabecera(std::string_view Contenido)
{
    const std::string_view t = SinBlancos(Contenido);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const size_t cierre = t.find(']');
    if (cierre == std::string_view::npos)
        return std::nullopt;
    // Whatever follows the bracket is ignored: "[ Red ] x" names "Red". "[]" is a header too, with
    // an empty name.
    return SinBlancos(t.substr(1, cierre - 1));
}

/// The key of a key=value line, or nothing for comments, blank and other lines.
std::optional<std::string_view> ClaveDeLinea(std::string_view Contenido)
{
    const std::string_view t = SinBlancos(Contenido);
    if (t.empty() || t.front() == ';' || t.front() == '#')
        return std::nullopt;
    // The first equals sign splits the line, so "a=b=c" has the key "a" and the value "b=c".
    const size_t igual = Contenido.find('=');
    if (igual == std::string_view::npos)
        return std::nullopt;
    const std::string_view clave = SinBlancos(Contenido.substr(0, igual));
    if (clave.empty())
        return std::nullopt;
    return clave;
}

std::string_view ValorDeLinea(std::string_view Contenido)
{
    // Meant for lines that ClaveDeLinea accepted: without an equals sign, npos + 1 wraps to 0 and
    // the whole line would come back.
    return SinBlancos(Contenido.substr(Contenido.find('=') + 1));
}

std::mutex gCerrojoRuta;
std::filesystem::path gRutaConfiguracion;

}  // namespace

TArchivoIni::TArchivoIni(std::string_view Texto)
{
    Analizar(Texto);
}

void TArchivoIni::Analizar(std::string_view Texto)
{
    FSecciones.clear();
    // It also guarantees that FSecciones.back() below has something to return.
    FSecciones.push_back(TSeccion{});  // the lines before the first header
    FFinLinea = "\r\n";
    size_t inicio = 0;
    while (inicio < Texto.size()) {
        const size_t salto = Texto.find('\n', inicio);
        TLinea linea;
        if (salto == std::string_view::npos) {
            linea.Contenido = Texto.substr(inicio);
            inicio = Texto.size();
        } else {
            // The first test keeps an empty line from looking at the byte before its own start. In
            // "a=1\r\n" the line feed is at 4, so the content ends at 3.
            const bool crlf = salto > inicio && Texto[salto - 1] == '\r';
            const size_t finContenido = crlf ? salto - 1 : salto;
            linea.Contenido = Texto.substr(inicio, finContenido - inicio);
            linea.Fin = crlf ? "\r\n" : "\n";
            inicio = salto + 1;
            // The last line end decides: after a save that is the one of the lines written.
            FFinLinea = linea.Fin;
        }
        if (const auto nombre = NombreCabecera(linea.Contenido)) {
            TSeccion s;
            // The name is a view into linea, so it has to be copied before linea is moved away
            // below.
            s.Nombre = Minusculas(*nombre);
            s.TieneCabecera = true;
            FSecciones.push_back(std::move(s));
        }
        TSeccion& actual = FSecciones.back();
        actual.Lineas.push_back(std::move(linea));
        const size_t indice = actual.Lineas.size() - 1;
        // A header such as "[a=b]" would otherwise be indexed as a key "[a".
        if (actual.TieneCabecera && indice == 0)
            continue;
        if (const auto clave = ClaveDeLinea(actual.Lineas.back().Contenido)) {
            // A repeated key keeps its first line in the index, yet still moves the insertion
            // point past itself.
            actual.Claves.try_emplace(Minusculas(*clave), indice);
            actual.DespuesUltimaClave = indice + 1;
        }
    }
    for (TSeccion& s : FSecciones)
        if (s.TieneCabecera && s.DespuesUltimaClave == 0)
            s.DespuesUltimaClave = 1;  // right after the header
    IndexarSecciones();
}

void TArchivoIni::IndexarSecciones()
{
    FIndiceSecciones.clear();
    // Lines before the first header are left out, so lookups by section cannot reach them.
    for (size_t i = 0; i < FSecciones.size(); ++i)
        if (FSecciones[i].TieneCabecera)
            FIndiceSecciones.try_emplace(FSecciones[i].Nombre, i);
}

bool TArchivoIni::Cargar(const std::filesystem::path& Ruta)
{
    std::error_code error;
    // A missing file leaves error clear; when it is set, the file's state could not be found out.
    if (!std::filesystem::exists(Ruta, error)) {
        if (error)
            return false;
        Analizar({});
        return true;
    }
    if (!std::filesystem::is_regular_file(Ruta, error))
        return false;
    const auto tamano = std::filesystem::file_size(Ruta, error);
    if (error || tamano > kTamanoMaximo)
        return false;
    std::ifstream f(Ruta, std::ios::binary);
    if (!f)
        return false;
    std::string contenido;
    char bloque[65536];
    // The last, shorter block makes read fail but still has bytes in gcount: 70000 bytes come as
    // 65536 and then 4464.
    while (f.read(bloque, sizeof bloque) || f.gcount() > 0) {
        contenido.append(bloque, static_cast<size_t>(f.gcount()));
        if (contenido.size() > kTamanoMaximo)  // it grew while being read
            return false;
    }
    if (f.bad())
        return false;
    // Parsing waits until everything is read, so that a failure above leaves the present contents
    // alone.
    Analizar(contenido);
    return true;
}

bool TArchivoIni::Guardar(const std::filesystem::path& Ruta) const
{
    try {
        // Only TErrorFis becomes false; an exception of another kind, such as std::bad_alloc, goes
        // on to the caller.
        EscribirArchivoSeguro(Ruta, Texto());
        return true;
    } catch (const TErrorFis&) {
        return false;
    }
}

std::string TArchivoIni::Texto() const
{
    std::string r;
    for (const TSeccion& s : FSecciones)
        for (const TLinea& l : s.Lineas) {
            // Each line carries its own end, so files with mixed line ends come out as they went
            // in.
            r += l.Contenido;
            r += l.Fin;
        }
    return r;
}

const TArchivoIni::TSeccion* TArchivoIni::BuscarSeccion(std::string_view Seccion) const
{
    const auto i = FIndiceSecciones.find(Minusculas(Seccion));
    return i == FIndiceSecciones.end() ? nullptr : &FSecciones[i->second];
}

TArchivoIni::TSeccion* TArchivoIni::BuscarSeccion(std::string_view Seccion)
{
    // The pointer returned is good only until FSecciones grows or shrinks.
    const auto i = FIndiceSecciones.find(Minusculas(Seccion));
    return i == FIndiceSecciones.end() ? nullptr : &FSecciones[i->second];
}

bool TArchivoIni::ExisteSeccion(std::string_view Seccion) const
{
    return BuscarSeccion(Seccion) != nullptr;
}

std::optional<std::string> TArchivoIni::LeerCadena(std::string_view Seccion,
                                                   std::string_view Clave) const
{
    const TSeccion* s = BuscarSeccion(Seccion);
    if (!s)
        return std::nullopt;
    const auto i = s->Claves.find(Minusculas(SinBlancos(Clave)));
    if (i == s->Claves.end())
        return std::nullopt;
    // The value is read from the line itself, so rewriting a line needs no change to the index.
    return std::string(ValorDeLinea(s->Lineas[i->second].Contenido));
}

std::string TArchivoIni::LeerCadena(std::string_view Seccion, std::string_view Clave,
                                    std::string_view Defecto) const
{
    // The default is for an absent key only; "key=" gives an empty string.
    return LeerCadena(Seccion, Clave).value_or(std::string(Defecto));
}

void TArchivoIni::TerminarUltimaLinea()
{
    // Goes backwards past sections without lines, such as an empty leading one.
    for (auto s = FSecciones.rbegin(); s != FSecciones.rend(); ++s)
        if (!s->Lineas.empty()) {
            if (s->Lineas.back().Fin.empty())
                s->Lineas.back().Fin = FFinLinea;
            return;
        }
}

void TArchivoIni::EscribirCadena(std::string_view Seccion, std::string_view Clave,
                                 std::string_view Valor)
{
    const std::string nombreClave(SinBlancos(Clave));
    // The whole line is rebuilt, so blanks around the equals sign of an existing key are lost: "k
    // = 1" becomes "k=2".
    std::string linea = nombreClave + "=" + std::string(SinBlancos(Valor));
    for (char& c : linea)
        if (c == '\r' || c == '\n')
            c = ' ';

    TSeccion* s = BuscarSeccion(Seccion);
    if (!s) {
        // Otherwise the new header would be glued to an unfinished last line.
        TerminarUltimaLinea();
        TSeccion nueva;
        nueva.Nombre = Minusculas(SinBlancos(Seccion));
        nueva.TieneCabecera = true;
        std::string cabecera = "[";
        cabecera.append(SinBlancos(Seccion)).append("]");
        nueva.Lineas.push_back({std::move(cabecera), FFinLinea});
        nueva.DespuesUltimaClave = 1;
        FSecciones.push_back(std::move(nueva));
        FIndiceSecciones.try_emplace(FSecciones.back().Nombre, FSecciones.size() - 1);
        // Taken only after push_back, which may move the sections in memory.
        s = &FSecciones.back();
    }
    const std::string clave = Minusculas(nombreClave);
    if (const auto i = s->Claves.find(clave); i != s->Claves.end()) {
        // Only the content is replaced; the line keeps its own end and place.
        s->Lineas[i->second].Contenido = std::move(linea);
        return;
    }
    // In a section of "[r]", "a=1" and a blank line this is 2: the new key goes above the blank
    // line, and the next one at 3.
    const size_t posicion = s->DespuesUltimaClave;
    if (posicion > 0 && s->Lineas[posicion - 1].Fin.empty())
        s->Lineas[posicion - 1].Fin = FFinLinea;
    // Only blank lines and comments follow the last key, and none of them is indexed.
    s->Lineas.insert(s->Lineas.begin() + static_cast<std::ptrdiff_t>(posicion),
                     TLinea{std::move(linea), FFinLinea});
    s->Claves.emplace(clave, posicion);
    s->DespuesUltimaClave = posicion + 1;
}

void TArchivoIni::BorrarSeccion(std::string_view Seccion)
{
    const std::string nombre = Minusculas(SinBlancos(Seccion));
    // The header test spares the leading lines, whose name is empty too. Later sections move down,
    // hence the new index.
    std::erase_if(FSecciones,
                  [&](const TSeccion& s) { return s.TieneCabecera && s.Nombre == nombre; });
    IndexarSecciones();
}

std::filesystem::path RutaConfiguracion()
{
    std::lock_guard bloqueo(gCerrojoRuta);
    // Returns a copy made under the lock, so a later change of the path does not touch it.
    return gRutaConfiguracion;
}

void FijarRutaConfiguracion(const std::filesystem::path& Ruta)
{
    std::lock_guard bloqueo(gCerrojoRuta);
    gRutaConfiguracion = Ruta;
}
