#pragma once

#include "Comunes/UPuertoAyuda.h"

/// Help through the desktop's viewer for the help file's kind. A viewer cannot be told a topic,
/// so the file opens at its start whatever the context.
class TPuertoAyudaQt : public IPuertoAyuda {
public:
    /// A relative Archivo is looked for in the program's folder; a file that is not there opens
    /// nothing and says nothing.
    void MostrarAyuda(const std::filesystem::path& Archivo, int32_t Contexto) override;
};
