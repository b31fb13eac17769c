#pragma once

// Reading a project file as a whole: the container, the version record, the model, then every
// other entry one at a time. The model alone decides whether the project opens; any other
// entry that cannot be read costs only itself and is named in its message.

#include "Principal/UCompresor.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class TDatosEnMemoria;

/// The names of the six entries of a project file.
inline constexpr const char* kEntradaVersion = "VersionTarvesino";
inline constexpr const char* kEntradaModelo = "ArchivoModelo";
inline constexpr const char* kEntradaPropiedades = "PropiedadesModelo";
inline constexpr const char* kEntradaResultados = "PresentacionResultados";
inline constexpr const char* kEntradaInfluencias = "ArchivoInfluencias";
inline constexpr const char* kEntradaPropiedadesI = "PropiedadesModeloI";

/// Entries kept as bytes under their names, to be written back as they came.
using TEntradasConservadas = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

/// Entries that could not be read, kept as they are stored, to be written back byte for byte.
using TEntradasCrudas = std::vector<TEntradaCruda>;

/// What a message adds of a causal diagram that could not be read and is kept (Windows-1252).
std::string TextoDiagramaConservado();

/// What takes each entry of a project file, in the order the file is read. Each stream is at
/// its start.
class IPartesProyecto {
public:
    virtual ~IPartesProyecto() = default;
    /// The stored version record is missing, unreadable or another build's: whether to go on.
    virtual bool SeguirConOtraVersion() = 0;
    /// False when the project cannot open; the part has said why.
    virtual bool CargarModelo(TDatosEnMemoria& Espacio) = 0;
    /// False when the block cannot be read: the project opens without it.
    virtual bool CargarPropiedades(TDatosEnMemoria& Espacio) = 0;
    /// Only for a file that has the entry. False when some of it could not be read (kept as
    /// its bytes or lost).
    virtual bool CargarResultados(TDatosEnMemoria& Espacio) = 0;
    /// The diagram and the window block, the block empty when it could not be read (the
    /// window then keeps its defaults). False when they do not load; the influence side is
    /// then closed.
    virtual bool CargarInfluencias(TDatosEnMemoria& Diagrama, TDatosEnMemoria& Propiedades) = 0;
    /// The diagram's entry could not be read and is kept as it is stored (the message is
    /// said): the influence side shows that and changes nothing. Propiedades as above.
    virtual void ConservarInfluencias(TDatosEnMemoria& Propiedades) = 0;
    virtual void CerrarInfluencias() = 0;
};

enum class TLecturaProyecto : uint8_t {
    Abierto,
    NoAbierto,       // said why, or the user chose not to go on
    NoEsContenedor,  // no zip archive at all: perhaps an older single-file project
};

/// Whether the version record in Espacio is missing, unreadable or not the running program's.
bool VersionDiferente(TDatosEnMemoria& Espacio);

/// Reads the project file Archivo into Partes. Messages: 1042 naming the file and the cause
/// for a file that cannot be read, is empty, is a zip archive too damaged to list or holds no
/// model; 1042 naming the entry for the model, the version, a window block or an influence
/// entry that cannot be read, 1053 naming it for the results entry; 1042 naming both when an
/// expected entry is missing while an unknown one is present (a damaged name). Each refusal
/// is one message. Conservadas gets the influence entries that were read (none when absent)
/// and every entry that is none of the six. An entry other than the model and the version
/// record that cannot be read goes to Crudas as it is stored, when that much can be taken,
/// and its message says it is kept. With Influencias false the influence entries are
/// neither read nor handed over. Incompleto tells whether anything of the file was lost or
/// is kept only as its bytes, by the reader or by a part, so that the project is not taken
/// for its file.
TLecturaProyecto LeerProyecto(const std::filesystem::path& Archivo, IPartesProyecto& Partes,
                              TEntradasConservadas& Conservadas, TEntradasCrudas& Crudas,
                              bool& Incompleto, bool Influencias = true);
