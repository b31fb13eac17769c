#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TObjeto;

/// What a component reports upward to the main window.
struct TMensaje {
    int32_t IDMensaje;
    int32_t Parametro1;
    int32_t Parametro2;
    TObjeto* ObjetoGenerador;  // not owned
    /// The text of a status-bar message (8) or the extra text of an error (10), carried by
    /// value so that it outlives its sender.
    std::string Texto;
};

using TEventoMensaje = std::function<void(TMensaje&)>;

TMensaje CrearMensaje(int32_t IDMensaje, int32_t Parametro1, int32_t Parametro2,
                      TObjeto* ObjetoGenerador, std::string Texto = {});

/// Shows Texto (Windows-1252) through the message port in the error or the information look;
/// answers the window's result, 0 when showing failed. Off the main thread the box is queued to
/// the main thread through the invoker and the answer is 0.
int MostrarMensaje(const std::string& Texto, bool EsError);

/// Logs and shows a coded message with an extra text. Code 1055 counts towards the burst rule:
/// at the burst, message 1056 is shown and the application is asked to end. A code outside
/// 1001..1095 raises TErrorProgramacion. Off the main thread the whole of it is queued to the
/// main thread through the invoker.
void MostrarError(uint16_t Codigo, const std::string& Extra);

/// What a run thread's body caught: a coded error (TErrorFis) shows its own text as an error,
/// anything else is message 1055 with its text (Error null: with none). From any thread.
void MostrarExcepcion(const std::exception* Error);

/// Appends one entry (a carriage-return line, the date and time, and "  " Texto when Texto is not
/// empty) to the event log. A log that cannot be written is skipped.
void RegistrarEvento(const std::string& Texto);

/// Logs "<ring position>.<trace count>) " Texto and counts the trace.
void RegistrarTraza(const std::string& Texto);

/// The burst test of unexpected errors: stores the current time in the ring; true at the fifth
/// time of a group when its first and third times lie less than 15 seconds apart.
bool DemasiadosErrores();

/// Logs that the stream cut a text of Largo bytes; installed as the stream's cut-string notice.
void AvisarCadenaCortada(int64_t Largo);

// The event log --------------------------------------------------------------------------------

inline constexpr size_t kLimiteLineasLog = 1000000;

/// The log file; an empty path (the default) writes no log. Set at start-up.
void FijarRutaLog(const std::filesystem::path& Ruta);
std::filesystem::path RutaLog();
/// A log of more lines than this is started again.
void FijarLimiteLineasLog(size_t Limite);

/// The lines of Texto (ended by CR LF, a lone CR or a lone LF), or nothing when there are more
/// than Limite.
std::optional<std::vector<std::string>> LineasDeTexto(std::string_view Texto, size_t Limite);

/// What a new log tells about the machine. Architectures and platforms keep the numbers the log
/// has always shown (architecture 0 INTEL, 1 MIPS, 2 ALPHA, 3 Intel PPC; platform 0 Win32s,
/// 1 Windows 95/98/ME, 2 NT/2000/XP); other numbers are unknown.
struct TInformacionSistema {
    uint32_t NumeroProcesadores = 0;
    uint32_t Arquitectura = 0;
    uint32_t NivelProcesador = 0;
    uint32_t Plataforma = 0;
    uint32_t VersionMayor = 0;
    uint32_t VersionMenor = 0;
    uint32_t Build = 0;
    std::string ServicePack;
    uint64_t CargaMemoria = 0;  // percent
    uint64_t FisicaTotal = 0;
    uint64_t FisicaDisponible = 0;
    uint64_t PaginacionTotal = 0;
    uint64_t PaginacionDisponible = 0;
    uint64_t VirtualTotal = 0;
    uint64_t VirtualDisponible = 0;
};

inline constexpr uint32_t kArquitecturaDesconocida = 0xFFFF;
inline constexpr uint32_t kPlataformaDesconocida = 0xFFFF;

/// This machine, from /proc, uname and sysconf; what is not there stays 0.
TInformacionSistema LeerInformacionSistema();
/// The banner and the system-information blocks with their separators (Windows-1252).
std::vector<std::string> CabeceraLog(const TInformacionSistema& Info);

// The clock --------------------------------------------------------------------------------------

using TReloj = std::function<std::chrono::system_clock::time_point()>;
/// The clock of the log and of the burst rule; nullptr gives back the system clock.
void InstalarRelojMensajes(TReloj Reloj);

/// Empties the burst ring and the trace count, as at start-up (for tests).
void ReiniciarAnilloErrores();
