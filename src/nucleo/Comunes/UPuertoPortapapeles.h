#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The system clipboard as the stream sees it: private formats by name, with a plain text
/// beside them. None of these raises.
class IPuertoPortapapeles {
public:
    virtual ~IPuertoPortapapeles() = default;
    /// Replaces the clipboard's content by Datos under Formato and Texto as plain text.
    virtual bool Escribir(const std::string& Formato, const std::vector<uint8_t>& Datos,
                          const std::string& Texto) = 0;
    /// The data under Formato, or nothing when the clipboard holds none.
    virtual std::optional<std::vector<uint8_t>> Leer(const std::string& Formato) = 0;
    virtual bool HayDatos(const std::string& Formato) = 0;
};

inline const char* const kFormatoTRV35 = "CF_TRV35";    // stock-and-flow selection
inline const char* const kFormatoTRV35I = "CF_TRV35I";  // influence selection
inline const char* const kTextoPortapapeles = "<< Datos >>";

/// The one way in; without an installed port, a clipboard private to this process.
IPuertoPortapapeles& PuertoPortapapeles();
/// Installs Puerto (not owned) or, with nullptr, the in-process default.
void InstalarPuertoPortapapeles(IPuertoPortapapeles* Puerto);
