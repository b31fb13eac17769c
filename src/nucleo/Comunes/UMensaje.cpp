#include "Comunes/UMensaje.h"

#include <utility>

#include "Comunes/UArchivoSeguro.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UWin1252.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Traductor/UError.h"

#include <array>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TInstante = std::chrono::system_clock::time_point;

constexpr size_t kTamanoAnillo = 5;
constexpr auto kVentanaRafaga = std::chrono::seconds(15);

// The message window and the log belong to the main thread; the lock only keeps a stray call
// from another thread from mixing two writes of the log.
std::mutex gCerrojo;
std::filesystem::path gRutaLog;
size_t gLimiteLineas = kLimiteLineasLog;
TReloj gReloj;
std::array<TInstante, kTamanoAnillo> gAnillo{};
uint8_t gPosicion = 0;
int64_t gContadorTraza = 0;

TInstante Ahora()
{
    return gReloj ? gReloj() : std::chrono::system_clock::now();
}

std::string DosCifras(int Valor)
{
    return std::string(1, char('0' + Valor / 10 % 10)) + char('0' + Valor % 10);
}

/// Local date and time as dd/mm/yyyy hh:mm:ss, whatever the user's locale.
std::string TextoFechaHora(TInstante Instante)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(Instante);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return "00/00/0000 00:00:00";
    return DosCifras(tm.tm_mday) + "/" + DosCifras(tm.tm_mon + 1) + "/" +
           std::to_string(tm.tm_year + 1900) + " " + DosCifras(tm.tm_hour) + ":" +
           DosCifras(tm.tm_min) + ":" + DosCifras(tm.tm_sec);
}

/// What the log was when this process last wrote it, so that the next entry needs no reading:
/// a file that changed since (another program, another copy of ours) is counted again.
struct TEstadoLog {
    bool Valido = false;
    dev_t Dispositivo = 0;
    ino_t Nodo = 0;
    off_t Tamano = 0;
    timespec Modificado{};
    size_t Lineas = 0;
};
TEstadoLog gEstadoLog;

bool MismoArchivo(const TEstadoLog& E, const struct stat& St)
{
    return E.Valido && E.Dispositivo == St.st_dev && E.Nodo == St.st_ino &&
           E.Tamano == St.st_size && E.Modificado.tv_sec == St.st_mtim.tv_sec &&
           E.Modificado.tv_nsec == St.st_mtim.tv_nsec;
}

/// The lines of the open file as LineasDeTexto counts them, read in blocks and never held
/// whole; nothing when it cannot be read.
std::optional<size_t> ContarLineas(int Fd)
{
    size_t lineas = 0;
    bool trasCR = false;
    char ultimo = '\n';
    char bloque[65536];
    off_t en = 0;
    for (;;) {
        const ssize_t n = ::pread(Fd, bloque, sizeof bloque, en);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = bloque[i];
            if (c == '\r' || (c == '\n' && !trasCR))
                ++lineas;
            trasCR = c == '\r';
            ultimo = c;
        }
        en += n;
    }
    if (ultimo != '\r' && ultimo != '\n')
        ++lineas;  // a last line without its end
    return lineas;
}

/// Whether the open file ends in a line end (an empty one does).
bool TerminaEnFinDeLinea(int Fd, off_t Tamano)
{
    char c = '\n';
    return Tamano == 0 || (::pread(Fd, &c, 1, Tamano - 1) == 1 && (c == '\r' || c == '\n'));
}

std::string Unir(const std::vector<std::string>& Lineas)
{
    std::string salida;
    for (const std::string& l : Lineas) {
        salida += l;
        salida += "\r\n";
    }
    return salida;
}

/// Writes the whole log anew: the banner and the entry.
void EmpezarLog(const std::vector<std::string>& Entrada, size_t LineasEntrada)
{
    std::vector<std::string> lineas = CabeceraLog(LeerInformacionSistema());
    const size_t cabecera = lineas.size();
    lineas.insert(lineas.end(), Entrada.begin(), Entrada.end());
    try {
        EscribirArchivoSeguro(gRutaLog, Unir(lineas));
    } catch (const TErrorFis&) {
        return;  // a log that cannot be written is skipped
    }
    struct stat st {};
    if (::stat(gRutaLog.c_str(), &st) == 0)
        gEstadoLog = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, cabecera + LineasEntrada};
}

/// The body of RegistrarEvento; the caller holds gCerrojo. The entry is appended to the log as
/// it is; the log is started again, banner first, when it is missing or unreadable, or holds
/// more lines than the limit.
void RegistrarEventoBloqueado(const std::string& Texto)
{
    if (gRutaLog.empty())
        return;
    std::vector<std::string> entrada = {"\r", TextoFechaHora(Ahora())};
    if (!Texto.empty())
        entrada.push_back("  " + Texto);
    // The line holding a CR is written CR CR LF and reads back as two empty lines.
    const size_t lineasEntrada = entrada.size() + 1;

    const int fd = ::open(gRutaLog.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        gEstadoLog.Valido = false;
        EmpezarLog(entrada, lineasEntrada);
        return;
    }
    std::optional<size_t> lineas;
    if (MismoArchivo(gEstadoLog, st))
        lineas = gEstadoLog.Lineas;
    else
        lineas = ContarLineas(fd);
    if (!lineas || *lineas > gLimiteLineas) {
        ::close(fd);
        gEstadoLog.Valido = false;
        EmpezarLog(entrada, lineasEntrada);
        return;
    }
    // A last line without its end is ended first, as reading and writing the log back did.
    std::string salida = TerminaEnFinDeLinea(fd, st.st_size) ? "" : "\r\n";
    salida += Unir(entrada);
    const ssize_t n = ::write(fd, salida.data(), salida.size());
    gEstadoLog.Valido = false;
    if (n == static_cast<ssize_t>(salida.size()) && ::fstat(fd, &st) == 0)
        gEstadoLog = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, *lineas + lineasEntrada};
    ::close(fd);
}

}  // namespace

TMensaje CrearMensaje(int32_t IDMensaje, int32_t Parametro1, int32_t Parametro2,
                      TObjeto* ObjetoGenerador, std::string Texto)
{
    return TMensaje{IDMensaje, Parametro1, Parametro2, ObjetoGenerador, std::move(Texto)};
}

int MostrarMensaje(const std::string& Texto, bool EsError)
{
    IInvocadorPrincipal& invocador = InvocadorPrincipal();
    if (!invocador.EsHiloPrincipal()) {
        // A box is never opened on a run thread. Queued rather than awaited, so that a main
        // thread waiting for this one cannot hang on it; nobody here gets the box's answer.
        invocador.Invocar([Texto, EsError] { (void)MostrarMensaje(Texto, EsError); });
        return 0;
    }
    try {
        return PuertoMensajes().MostrarMensaje(Texto, EsError);
    } catch (const std::exception& e) {
        std::cerr << Win1252AUtf8(e.what()) << '\n';
        return 0;
    }
}

void MostrarError(uint16_t Codigo, const std::string& Extra)
{
    const std::string texto = TextoMensaje(Codigo); // a wrong code raises where it was given
    IInvocadorPrincipal& invocador = InvocadorPrincipal();
    if (!invocador.EsHiloPrincipal()) {
        // Logged, counted and shown by the main thread, in the order the errors came.
        invocador.Invocar([Codigo, Extra] { MostrarError(Codigo, Extra); });
        return;
    }
    {
        std::lock_guard<std::mutex> cerrojo(gCerrojo);
        RegistrarEventoBloqueado(std::to_string(gPosicion + 1) + ") {[" + std::to_string(Codigo) +
                                 "]" + texto + "}" + Extra);
    }
    if (Codigo == 1055 && DemasiadosErrores()) {
        MostrarMensaje(TextoMensaje(1056), false);
        PuertoMensajes().PedirTerminar();
        return;
    }
    MostrarMensaje(texto + "\r\n" + Extra, true);
}

void MostrarExcepcion(const std::exception* Error)
{
    if (dynamic_cast<const TErrorFis*>(Error) != nullptr)
        (void)MostrarMensaje(Error->what(), true);
    else
        MostrarError(1055, Error ? Error->what() : "");
}

void RegistrarEvento(const std::string& Texto)
{
    std::lock_guard<std::mutex> cerrojo(gCerrojo);
    RegistrarEventoBloqueado(Texto);
}

void RegistrarTraza(const std::string& Texto)
{
    std::lock_guard<std::mutex> cerrojo(gCerrojo);
    RegistrarEventoBloqueado(std::to_string(gPosicion) + "." + std::to_string(gContadorTraza) +
                             ") " + Texto);
    ++gContadorTraza;
}

bool DemasiadosErrores()
{
    std::lock_guard<std::mutex> cerrojo(gCerrojo);
    gAnillo[gPosicion] = Ahora();
    ++gPosicion;
    if (gPosicion < kTamanoAnillo)
        return false;
    gPosicion = 0;
    const auto entre = gAnillo[2] > gAnillo[0] ? gAnillo[2] - gAnillo[0] : gAnillo[0] - gAnillo[2];
    return entre < kVentanaRafaga;
}

void AvisarCadenaCortada(int64_t Largo)
{
    RegistrarEvento("Texto de " + std::to_string(Largo) + " caracteres cortado a " +
                    std::to_string(TDatosEnMemoria::kLargoMaximoCadena) + " al guardarlo");
}

void FijarRutaLog(const std::filesystem::path& Ruta)
{
    std::lock_guard<std::mutex> cerrojo(gCerrojo);
    gRutaLog = Ruta;
    gEstadoLog.Valido = false;
}

std::filesystem::path RutaLog()
{
    std::lock_guard<std::mutex> cerrojo(gCerrojo);
    return gRutaLog;
}

void FijarLimiteLineasLog(size_t Limite)
{
    std::lock_guard<std::mutex> cerrojo(gCerrojo);
    gLimiteLineas = Limite;
}

std::optional<std::vector<std::string>> LineasDeTexto(std::string_view Texto, size_t Limite)
{
    std::vector<std::string> lineas;
    size_t inicio = 0;
    size_t i = 0;
    while (i < Texto.size()) {
        const char c = Texto[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        if (lineas.size() == Limite)
            return std::nullopt;
        lineas.emplace_back(Texto.substr(inicio, i - inicio));
        i += (c == '\r' && i + 1 < Texto.size() && Texto[i + 1] == '\n') ? 2 : 1;
        inicio = i;
    }
    if (inicio < Texto.size()) {
        if (lineas.size() == Limite)
            return std::nullopt;
        lineas.emplace_back(Texto.substr(inicio));
    }
    return lineas;
}

void InstalarRelojMensajes(TReloj Reloj)
{
    std::lock_guard<std::mutex> cerrojo(gCerrojo);
    gReloj = std::move(Reloj);
}

void ReiniciarAnilloErrores()
{
    std::lock_guard<std::mutex> cerrojo(gCerrojo);
    gAnillo = {};
    gPosicion = 0;
    gContadorTraza = 0;
}
