/*
 * Keeps three things in agreement: the help numbers used in the program's sources, the map from
 * those numbers to pages, and the HTML manual itself. The tests read the source tree at run time
 * and pick numbers, links and anchors out of the text with regular expressions, so the way that
 * text is written matters. ContextosDelCodigo supplies the numbers, PaginaAyuda turns a number
 * into a destination, and FallaDestino tells why a destination does not resolve. Several checks
 * also demand a minimum count, so that a scan that finds nothing cannot pass.
 */
#include "Comunes/UMapaAyuda.h"

#include "Formulas/UFunciones.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kRaiz = TARVESINO_RAIZ_FUENTE;
const fs::path kManual = kRaiz / "doc" / "manual";

// A file that cannot be opened reads as an empty string, so a page that cannot be read shows up as
// having no anchors. Binary mode keeps line ends as they are on disk.
std::string Leer(const fs::path& Archivo)
{
    std::ifstream f(Archivo, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

/// The anchors of a page: every id="..." and name="...".
std::set<std::string> Anclas(const std::string& Html)
{
    static const std::regex ancla(R"re(\b(?:id|name)="([^"]+)")re");
    std::set<std::string> anclas;
    for (auto i = std::sregex_iterator(Html.begin(), Html.end(), ancla);
         i != std::sregex_iterator(); ++i)
        anclas.insert((*i)[1]);
    return anclas;
}

/// Why Destino ("pagina.html#ancla", relative to the manual) does not resolve; "" when it does.
std::string FallaDestino(const std::string& Destino)
{
    const size_t almohadilla = Destino.find('#');
    // Without a '#' find gives npos and the whole text is the page; "fis.html#reglas" gives
    // "fis.html" here and "reglas" below.
    const std::string pagina = Destino.substr(0, almohadilla);
    const fs::path archivo = kManual / pagina;
    if (pagina.empty() || !fs::is_regular_file(archivo))
        return "no page " + pagina;
    if (almohadilla == std::string::npos)
        return "";
    const std::string ancla = Destino.substr(almohadilla + 1);
    if (!Anclas(Leer(archivo)).count(ancla))
        return "no anchor " + ancla + " in " + pagina;
    return "";
}

/// Every help context the code asks for, with where it was found: the numbers given to
/// MostrarAyuda or to a dialog's help row, the constants named for help, and what the
/// diagram's Ctrl+F1 answers for each kind of selection.
std::map<int32_t, std::string> ContextosDelCodigo()
{
    // [^;] also crosses commas and line breaks, so a call spread over lines is matched; the lazy
    // *? takes its first four-digit number.
    static const std::regex llamada(
        R"re((?:MostrarAyuda|FilaAyudaAceptarCancelar)\s*\([^;]*?\b(\d{4})\b)re");
    static const std::regex constante(
        R"re(\b\w*(?:Ayuda|Contexto)\w*\s*=\s*(\d{4})\b)re");
    // Too broad for whole files, where other functions may return four-digit numbers; it is used
    // on one function's body alone.
    static const std::regex retorno(R"re(return\s+(\d{4})\s*;)re");
    static const std::regex tabla(R"re(\b\w*(?:Ayuda|Contexto)\w*\s*\[\s*\d*\s*\]\s*=\s*\{([^}]*)\})re");
    static const std::regex numero(R"re(\b(\d{4})\b)re");
    std::map<int32_t, std::string> contextos;
    // emplace keeps the first file seen for a number, and directory order is unspecified, so the
    // file reported for a repeated number may vary.
    auto recoger = [&](const std::string& Texto, const std::regex& Patron, const fs::path& De) {
        for (auto i = std::sregex_iterator(Texto.begin(), Texto.end(), Patron);
             i != std::sregex_iterator(); ++i)
            contextos.emplace(std::stoi((*i)[1]), De.filename().string());
    };
    for (const auto& e : fs::recursive_directory_iterator(kRaiz / "src")) {
        const fs::path& p = e.path();
        if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h"))
            continue;
        const std::string texto = Leer(p);
        // Skips the slow regular expressions without losing a match: what is searched for below
        // needs one of these two words in the text.
        if (texto.find("Ayuda") == std::string::npos && texto.find("Contexto") == std::string::npos)
            continue;
        recoger(texto, llamada, p);
        recoger(texto, constante, p);
        // A table of contexts, one per page of a window.
        for (auto i = std::sregex_iterator(texto.begin(), texto.end(), tabla);
             i != std::sregex_iterator(); ++i)
            recoger((*i)[1], numero, p);
        // The selection's help: the body of the function that chooses it.
        const size_t inicio = texto.find("int32_t ContextoAyudaSeleccion(");
        if (inicio != std::string::npos && p.extension() == ".cpp") {
            // The body ends at the first brace alone at the start of a line, which relies on LF
            // line ends and the usual indentation. If none is found, the count is so large that
            // substr takes the rest of the file.
            const size_t fin = texto.find("\n}\n", inicio);
            recoger(texto.substr(inicio, fin - inicio), retorno, p);
        }
    }
    return contextos;
}

std::vector<fs::path> Paginas()
{
    std::vector<fs::path> paginas;
    for (const auto& e : fs::directory_iterator(kManual))
        if (e.path().extension() == ".html")
            paginas.push_back(e.path());
    // Directory order is unspecified; sorting makes failures come out in the same order each run.
    std::sort(paginas.begin(), paginas.end());
    return paginas;
}

}  // namespace

TEST(UMapaAyuda, PaginaSegunArchivoYContexto)
{
    struct Caso {
        const char* Archivo;
        int32_t Contexto;
        const char* Pagina;
    };
    // Only the file's name picks the map, not its folder; an empty name behaves as the program's
    // file, and a number with no page gives an empty string.
    const Caso casos[] = {
        {"AyudaTarvesino.chm", 1000, "ventana-principal.html"},
        {"AyudaTarvesino.chm", 1046, "elementos.html#parametro"},
        {"/opt/prog/Tarvesino.hlp", 1045, "elementos.html#nivel-flujo"},
        // The fuzzy editor's file finds its own pages and still the program's.
        {"/opt/prog/FisTarvesino.hlp", 2013, "fis.html#reglas"},
        {"/opt/prog/FisTarvesino.hlp", 1098, "dialogo-elemento.html"},
        // The program's file has no fuzzy-editor pages; unknown numbers have none anywhere.
        {"AyudaTarvesino.chm", 2013, ""},
        {"AyudaTarvesino.chm", 999, ""},
        {"FisTarvesino.hlp", -1, ""},
        {"", 1000, "ventana-principal.html"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Archivo) + " " + std::to_string(c.Contexto));
        EXPECT_EQ(PaginaAyuda(c.Archivo, c.Contexto), c.Pagina);
    }
}

TEST(UMapaAyuda, CadaContextoDelCodigoTieneSuPagina)
{
    const std::map<int32_t, std::string> contextos = ContextosDelCodigo();
    // The scan itself still finds what is known to be there: F1, a dialog, Ctrl+F1.
    for (int32_t conocido : {1000, 1098, 1044, 1046, 1054, 1059, 2004, 2019})
        EXPECT_TRUE(contextos.count(conocido)) << conocido;
    for (const auto& [contexto, origen] : contextos) {
        SCOPED_TRACE(std::to_string(contexto) + " from " + origen);
        // Numbers of the fuzzy editor are asked for while its help file is in use.
        const std::string pagina =
            PaginaAyuda(contexto >= 2000 ? "FisTarvesino.hlp" : "AyudaTarvesino.chm", contexto);
        // Stops at the first number with no page; with an empty destination FallaDestino would
        // only add a second, vaguer failure.
        ASSERT_FALSE(pagina.empty()) << "no page in the help map";
        EXPECT_EQ(FallaDestino(pagina), "");
    }
}

// Goes the other way from the scan of the sources: it also covers map entries that no code asks
// for.
TEST(UMapaAyuda, ElMapaLlevaAPaginasYAnclasQueExisten)
{
    for (const auto* mapa : {&MapaAyuda(), &MapaAyudaFis()})
        for (const TEntradaAyuda& e : *mapa) {
            SCOPED_TRACE(e.first);
            EXPECT_EQ(FallaDestino(e.second), "");
        }
    EXPECT_EQ(FallaDestino(kPaginaInicioAyuda), "");
    // The fuzzy editor's five pages.
    for (int32_t c : {2004, 2008, 2013, 2016, 2019})
        EXPECT_NE(PaginaAyuda("FisTarvesino.hlp", c), "") << c;
}

TEST(UMapaAyuda, LosEnlacesDeLasPaginasLleganASuDestino)
{
    static const std::regex enlace(R"re(\b(?:href|src)="([^"]*)")re");
    const std::vector<fs::path> paginas = Paginas();
    // With no pages the loop would check nothing and pass.
    ASSERT_GT(paginas.size(), 10u);
    for (const fs::path& p : paginas) {
        const std::string texto = Leer(p);
        EXPECT_NE(texto.find("<meta charset=\"utf-8\">"), std::string::npos) << p;
        EXPECT_NE(texto.find("href=\"estilo.css\""), std::string::npos) << p;
        // Anchors are unique within a page, so that a topic opens at one place.
        static const std::regex ancla(R"re(\bid="([^"]+)")re");
        // Made anew for each page, since two pages may share an anchor name.
        std::set<std::string> vistas;
        for (auto i = std::sregex_iterator(texto.begin(), texto.end(), ancla);
             i != std::sregex_iterator(); ++i)
            EXPECT_TRUE(vistas.insert((*i)[1]).second) << p.filename() << " #" << (*i)[1];
        for (auto i = std::sregex_iterator(texto.begin(), texto.end(), enlace);
             i != std::sregex_iterator(); ++i) {
            std::string destino = (*i)[1];
            SCOPED_TRACE(p.filename().string() + " -> " + destino);
            EXPECT_EQ(destino.find("://"), std::string::npos) << "the manual links only itself";
            // A link within the page has no file name: "#reglas" in fis.html becomes
            // "fis.html#reglas", the form FallaDestino needs.
            if (destino.starts_with("#"))
                destino = p.filename().string() + destino;
            EXPECT_EQ(FallaDestino(destino), "");
        }
    }
}

// The listing is checked both ways: files named in manual.qhp must exist, and pages on disk must
// be named in it.
TEST(UMapaAyuda, ElProyectoDelManualListaCadaPaginaYSusReferenciasExisten)
{
    const std::string qhp = Leer(kManual / "manual.qhp");
    static const std::regex archivo(R"re(<file>([^<]+)</file>)re");
    static const std::regex ref(R"re(\bref="([^"]+)")re");
    std::set<std::string> listados;
    for (auto i = std::sregex_iterator(qhp.begin(), qhp.end(), archivo);
         i != std::sregex_iterator(); ++i) {
        listados.insert((*i)[1]);
        EXPECT_TRUE(fs::is_regular_file(kManual / std::string((*i)[1]))) << (*i)[1];
    }
    for (const fs::path& p : Paginas())
        EXPECT_TRUE(listados.count(p.filename().string())) << p.filename() << " not in manual.qhp";
    EXPECT_TRUE(listados.count("estilo.css"));
    int referencias = 0;
    for (auto i = std::sregex_iterator(qhp.begin(), qhp.end(), ref);
         i != std::sregex_iterator(); ++i, ++referencias)
        EXPECT_EQ(FallaDestino((*i)[1]), "") << (*i)[1];
    EXPECT_GT(referencias, 20);
}

TEST(UMapaAyuda, ElManualDescribeCadaFuncionYVariableDelLenguaje)
{
    const std::string formulas = Leer(kManual / "formulas.html");
    const std::set<std::string> anclas = Anclas(formulas);
    int funciones = 0;
    for (int i = 0; i < ListaFI().Count(); ++i) {
        const std::string& nombre = ListaFI().Item(i).Name;
        // The cast matters because isalpha is undefined for negative char values, which accented
        // bytes can give.
        if (!std::isalpha(static_cast<unsigned char>(nombre[0])))
            continue;  // the operators are described together
        ++funciones;
        std::string ancla = "f-";
        for (char c : nombre)
            ancla += char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(anclas.count(ancla)) << nombre << " has no entry in formulas.html";
    }
    EXPECT_GT(funciones, 60);
    // Variables need no anchor: their name must appear inside code tags with its exact letter
    // case.
    for (int i = 0; i < ListaVA().Count(); ++i)
        EXPECT_NE(formulas.find("<code>" + ListaVA().Item(i).Name + "</code>"), std::string::npos)
            << ListaVA().Item(i).Name;
}
