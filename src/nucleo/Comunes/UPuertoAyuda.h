#pragma once

#include <cstdint>
#include <filesystem>

/// Where help topics are opened: the desktop's viewer in the program, nothing without a screen,
/// a recording fake in tests. Used from the main thread.
class IPuertoAyuda {
public:
    virtual ~IPuertoAyuda() = default;
    /// Opens the topic Contexto of the help file Archivo; a file that is not there opens nothing.
    virtual void MostrarAyuda(const std::filesystem::path& Archivo, int32_t Contexto) = 0;
};

/// The one way in; without an installed port, help opens nothing.
IPuertoAyuda& PuertoAyuda();
/// Installs Puerto (not owned) or, with nullptr, the default that opens nothing.
void InstalarPuertoAyuda(IPuertoAyuda* Puerto);

/// The help file every help button opens: "AyudaTarvesino.chm" at start; a relative name is
/// looked for in the program's folder.
void FijarArchivoAyuda(const std::filesystem::path& Archivo);
std::filesystem::path ArchivoAyuda();

/// What a dialog's help button calls: the topic Contexto of the current help file.
void MostrarAyuda(int32_t Contexto);
