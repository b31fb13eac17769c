#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TArchivoIni;

/// The kinds of error a report may be filed under, in the order the report form lists them.
inline constexpr const char* kTiposError[] = {"Resultado no esperado", "Error desconocido",
                                              "Mensaje de error interno"};
/// The line put in the event log when a report is stored, so that the report shows where the
/// trouble was.
inline constexpr const char* kPuntoCritico = "========Punto crítico en entrada anterior====";

/// The last Cuantas lines of the event log, newest first; none when it cannot be read.
std::vector<std::string> UltimasLineasLog(const std::filesystem::path& Log, size_t Cuantas = 1000);

/// A date and time as a file name takes it: "dd-mm-yyyy_hh-mm-ss" in local time.
std::string FechaHoraParaArchivo(std::chrono::system_clock::time_point Instante);

/// The report's file name: user + "_" + kind + "_" + date and time + ".txt". Characters that a
/// file name cannot hold safely (folder separators, control characters, a leading dot) become
/// "_", so a typed name never leads outside the reports folder.
std::string NombreArchivoReporte(const std::string& Usuario, const std::string& Tipo,
                                 std::chrono::system_clock::time_point Instante);

/// Stores a report: logs kPuntoCritico, then writes the last 1000 log lines, newest first, to
/// a new file in Carpeta (made when missing). Answers the file written, or an empty path when
/// it could not be written.
std::filesystem::path GuardarReporte(const std::filesystem::path& Carpeta,
                                     const std::string& Usuario, const std::string& Tipo,
                                     std::chrono::system_clock::time_point Instante);

/// Where reports are mailed: settings of the section "Correo" of the settings file (Servidor,
/// Puerto, Seguro, Usuario, Contrasena, Remitente, Destinatario). Nothing is built in.
struct TConfiguracionCorreo {
    std::string Servidor;
    int Puerto = 465;
    bool Seguro = true;  // a secure connection from the start (SMTPS)
    std::string Usuario;
    std::string Contrasena;
    std::string Remitente;
    std::string Destinatario;

    /// A server, a sender and a recipient are set.
    bool Configurada() const { return !Servidor.empty() && !Remitente.empty() && !Destinatario.empty(); }
};
TConfiguracionCorreo LeerConfiguracionCorreo(const TArchivoIni& Ini);
