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
#include <fstream>
#include <iostream>
#include <mutex>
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

/// The log's bytes, or nothing when it is missing or unreadable.
std::optional<std::string> LeerArchivo(const std::filesystem::path& Ruta)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(Ruta, error))
        return std::nullopt;
    std::ifstream f(Ruta, std::ios::binary);
    if (!f)
        return std::nullopt;
    std::string contenido;
    char bloque[65536];
    while (f.read(bloque, sizeof bloque) || f.gcount() > 0)
        contenido.append(bloque, static_cast<size_t>(f.gcount()));
    if (f.bad())
        return std::nullopt;
    return contenido;
}

/// The body of RegistrarEvento; the caller holds gCerrojo.
void RegistrarEventoBloqueado(const std::string& Texto)
{
    if (gRutaLog.empty())
        return;
    std::vector<std::string> lineas;
    const std::optional<std::string> contenido = LeerArchivo(gRutaLog);
    std::optional<std::vector<std::string>> leidas;
    if (contenido)
        leidas = LineasDeTexto(*contenido, gLimiteLineas);
    if (leidas)
        lineas = std::move(*leidas);
    else
        lineas = CabeceraLog(LeerInformacionSistema());  // new, unreadable or too long

    lineas.push_back("\r");
    lineas.push_back(TextoFechaHora(Ahora()));
    if (!Texto.empty())
        lineas.push_back("  " + Texto);

    std::string salida;
    size_t tamano = 0;
    for (const std::string& l : lineas)
        tamano += l.size() + 2;
    salida.reserve(tamano);
    for (const std::string& l : lineas) {
        salida += l;
        salida += "\r\n";
    }
    try {
        EscribirArchivoSeguro(gRutaLog, salida);
    } catch (const TErrorFis&) {
        // a log that cannot be written is skipped
    }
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
