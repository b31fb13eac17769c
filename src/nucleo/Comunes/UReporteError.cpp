/*
 * Builds an error report from the end of the event log and reads the mail settings from an ini
 * file. GuardarReporte adds a trace, takes the last log lines, and writes them to a file named
 * after user, kind and local time.
 */
#include "Comunes/UReporteError.h"

#include "Comunes/UArchivoIni.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UWin1252.h"

#include <charconv>
#include <ctime>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>

std::vector<std::string> UltimasLineasLog(const std::filesystem::path& Log, size_t Cuantas)
{
    std::error_code error;
    if (Cuantas == 0 || !std::filesystem::is_regular_file(Log, error))
        return {};
    std::ifstream f(Log, std::ios::binary);
    if (!f)
        return {};
    // Read in blocks keeping only the last lines: a log of any length, even past the number
    // of lines the log keeps, gives its end.
    std::deque<std::string> ultimas;
    std::string linea;
    bool trasCR = false, abierta = false;
    // Ends the current line and drops the oldest once Cuantas are held, so memory grows with the
    // lines kept and not with the log.
    const auto cerrar = [&] {
        if (ultimas.size() == Cuantas)
            ultimas.pop_front();
        ultimas.push_back(std::move(linea));
        // A moved-from string has no guaranteed content, so it is cleared before the next line is
        // gathered.
        linea.clear();
        abierta = false;
    };
    std::vector<char> bloque(size_t{1} << 16);
    while (f.read(bloque.data(), static_cast<std::streamsize>(bloque.size())) || f.gcount() > 0) {
        const auto n = static_cast<size_t>(f.gcount());
        for (size_t i = 0; i < n; ++i) {
            const char c = bloque[i];
            // trasCR outlives the block, so a CR at the end of one block and its LF at the start
            // of the next still end a single line.
            if (c == '\n' && trasCR) {
                trasCR = false;  // the LF of a CR LF
                continue;
            }
            trasCR = c == '\r';
            if (c == '\r' || c == '\n') {
                cerrar();
                continue;
            }
            linea += c;
            abierta = true;
        }
    }
    if (abierta)
        cerrar();  // a last line without its end
    // Copied from back to front: the newest line comes first in the result, and so in the report.
    return std::vector<std::string>(ultimas.rbegin(), ultimas.rend());
}

static std::string DosCifras(int Valor)
{
    return std::string(1, char('0' + Valor / 10 % 10)) + char('0' + Valor % 10);
}

std::string FechaHoraParaArchivo(std::chrono::system_clock::time_point Instante)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(Instante);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return "00-00-0000_00-00-00";
    // tm_mon counts from 0 and tm_year from 1900, hence the additions. The parts are joined with
    // "-" and "_" because a colon is not allowed in Windows file names.
    return DosCifras(tm.tm_mday) + "-" + DosCifras(tm.tm_mon + 1) + "-" +
           std::to_string(tm.tm_year + 1900) + "_" + DosCifras(tm.tm_hour) + "-" +
           DosCifras(tm.tm_min) + "-" + DosCifras(tm.tm_sec);
}

/// A piece of a file name: separators, control characters and blanks become "_".
static std::string ParteSegura(const std::string& Texto)
{
    // Cut to 64 bytes to bound the length of the file name.
    std::string s = Texto.substr(0, 64);
    for (char& c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || c == '/' || c == '\\' || c == ' ' || c == ':')
            c = '_';
    }
    // A leading dot would hide the file on Unix; ".." becomes "_.".
    if (!s.empty() && s[0] == '.')
        s[0] = '_';
    return s;
}

std::string NombreArchivoReporte(const std::string& Usuario, const std::string& Tipo,
                                 std::chrono::system_clock::time_point Instante)
{
    return ParteSegura(Usuario) + "_" + ParteSegura(Tipo) + "_" + FechaHoraParaArchivo(Instante) +
           ".txt";
}

std::filesystem::path GuardarReporte(const std::filesystem::path& Carpeta,
                                     const std::string& Usuario, const std::string& Tipo,
                                     std::chrono::system_clock::time_point Instante)
{
    // Registered before the log is read below, so the order matters if the mark is to appear in
    // the report.
    RegistrarTraza(Utf8AWin1252(kPuntoCritico));
    const std::vector<std::string> lineas = UltimasLineasLog(RutaLog());
    std::error_code error;
    // A failure here is not examined: without the folder the file cannot be opened, and the test
    // after the close answers with an empty path.
    std::filesystem::create_directories(Carpeta, error);
    const std::filesystem::path archivo = Carpeta / NombreArchivoReporte(Usuario, Tipo, Instante);
    std::ofstream f(archivo, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lineas)
        f << l << "\r\n";
    // Closing flushes the buffered text, so a write that fails only then is still seen by the test
    // below.
    f.close();
    if (!f)
        return {};
    return archivo;
}

TConfiguracionCorreo LeerConfiguracionCorreo(const TArchivoIni& Ini)
{
    TConfiguracionCorreo c;
    c.Servidor = Ini.LeerCadena("Correo", "Servidor", "");
    const std::string puerto = Ini.LeerCadena("Correo", "Puerto", "465");
    int valor = 0;
    const auto [fin, error] = std::from_chars(puerto.data(), puerto.data() + puerto.size(), valor);
    // The whole text must be a number from 1 to 65535; "587x" or "70000" leaves the port the
    // record started with.
    if (error == std::errc() && fin == puerto.data() + puerto.size() && valor > 0 && valor < 65536)
        c.Puerto = valor;
    // Only the exact text "0" turns this off; any other text, such as "no", leaves it on.
    c.Seguro = Ini.LeerCadena("Correo", "Seguro", "1") != "0";
    c.Usuario = Ini.LeerCadena("Correo", "Usuario", "");
    c.Contrasena = Ini.LeerCadena("Correo", "Contrasena", "");
    c.Remitente = Ini.LeerCadena("Correo", "Remitente", "");
    c.Destinatario = Ini.LeerCadena("Correo", "Destinatario", "");
    return c;
}
