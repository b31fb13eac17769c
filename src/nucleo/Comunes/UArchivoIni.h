#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// A settings file of sections in brackets and key=value lines, held as its lines so that a save
/// changes only what was written: other sections, comments, blank lines and line ends stay as
/// they were. Text is Windows-1252 bytes; a value is the whole rest of its line, commas and all.
/// Section and key names are compared ignoring the case of a-z; the first section of a name and
/// the first key of a name in it are the ones read and written.
class TArchivoIni {
public:
    /// Files larger than this are refused: no settings file comes near it.
    static constexpr size_t kTamanoMaximo = 4 * 1024 * 1024;

    TArchivoIni() = default;
    /// Parses Texto; any bytes parse, and Texto() gives them back unchanged.
    explicit TArchivoIni(std::string_view Texto);

    /// Reads the file at Ruta. A missing file reads as an empty one; false when the file exists
    /// but cannot be read or is larger than kTamanoMaximo, and then nothing changes.
    [[nodiscard]] bool Cargar(const std::filesystem::path& Ruta);
    /// Writes a temporary file beside Ruta and renames it over Ruta, so that the old file stays
    /// whole until the new one is complete. False when it could not be written.
    [[nodiscard]] bool Guardar(const std::filesystem::path& Ruta) const;

    /// The file's bytes.
    std::string Texto() const;

    /// The value of Clave in Seccion, without the blanks around it; nothing when absent.
    std::optional<std::string> LeerCadena(std::string_view Seccion, std::string_view Clave) const;
    std::string LeerCadena(std::string_view Seccion, std::string_view Clave,
                           std::string_view Defecto) const;
    /// Sets Clave in Seccion, adding the key after the section's last key, or the section at the
    /// end of the file. Line breaks in Valor become blanks: a value is one line.
    void EscribirCadena(std::string_view Seccion, std::string_view Clave, std::string_view Valor);
    /// Removes every section of that name with all its lines.
    void BorrarSeccion(std::string_view Seccion);
    bool ExisteSeccion(std::string_view Seccion) const;

private:
    struct TLinea {
        std::string Contenido;
        std::string Fin;  // "\r\n", "\n", or empty for a last line without one
    };
    struct TSeccion {
        std::string Nombre;          // lower case
        bool TieneCabecera = false;  // false only for the lines before the first section
        std::vector<TLinea> Lineas;  // the header line first when there is one
        std::unordered_map<std::string, size_t> Claves;  // lower-case key -> its first line
        size_t DespuesUltimaClave = 0;                   // where a new key goes
    };

    void Analizar(std::string_view Texto);
    void IndexarSecciones();
    const TSeccion* BuscarSeccion(std::string_view Seccion) const;
    TSeccion* BuscarSeccion(std::string_view Seccion);
    /// Gives the last line of the file a line end, so that a line can follow it.
    void TerminarUltimaLinea();

    std::vector<TSeccion> FSecciones;
    std::unordered_map<std::string, size_t> FIndiceSecciones;  // lower-case name -> first one
    std::string FFinLinea = "\r\n";  // the file's last line end, for new lines
};

/// The program's settings file ("Tarvesino.ini" beside the program, or in the user's
/// configuration folder). Empty (the default) means none: nothing is read from or written to it.
std::filesystem::path RutaConfiguracion();
void FijarRutaConfiguracion(const std::filesystem::path& Ruta);
