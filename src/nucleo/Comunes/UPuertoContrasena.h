#pragma once

#include <optional>
#include <string>

/// Where the project password is asked: the unlock dialog in the program, nobody without one,
/// a fake that answers as told in tests. Used from the main thread.
class IPuertoContrasena {
public:
    virtual ~IPuertoContrasena() = default;
    /// Shows the unlock prompt; answers the text typed (Windows-1252), or nothing when the
    /// user cancels or closes it.
    virtual std::optional<std::string> PedirContrasena() = 0;
};

/// The one way in; without an installed port nobody can answer, and every request is
/// cancelled.
IPuertoContrasena& PuertoContrasena();
/// Installs Puerto (not owned) or, with nullptr, the default.
void InstalarPuertoContrasena(IPuertoContrasena* Puerto);
