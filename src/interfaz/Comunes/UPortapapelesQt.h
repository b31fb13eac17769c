#pragma once

#include "Comunes/UPuertoPortapapeles.h"

/// The system clipboard through QClipboard: our bytes under the format name itself, the marker
/// text beside them. Used on the main thread only.
class TPortapapelesQt : public IPuertoPortapapeles {
public:
    bool Escribir(const std::string& Formato, const std::vector<uint8_t>& Datos,
                  const std::string& Texto) override;
    std::optional<std::vector<uint8_t>> Leer(const std::string& Formato) override;
    bool HayDatos(const std::string& Formato) override;
};
