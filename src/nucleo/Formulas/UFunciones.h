#pragma once

#include "Comunes/UColeccion.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TArchivoIni;

/// What a user function library exports for each function (see the README): the argument
/// values in order, and the index of the last one (the count minus 1, -1 for none).
using TFuncionUsuario = double (*)(const double* Argumentos, int32_t IndiceMayor);

/// A user function library loaded with dlopen; closed when its last owner lets go.
class TBibliotecaUsuario {
public:
    /// Loads the library at Ruta; nullptr when it cannot, with the loader's reason in Error.
    static std::shared_ptr<TBibliotecaUsuario> Cargar(const std::filesystem::path& Ruta,
                                                      std::string* Error = nullptr);
    ~TBibliotecaUsuario();
    TBibliotecaUsuario(const TBibliotecaUsuario&) = delete;
    TBibliotecaUsuario& operator=(const TBibliotecaUsuario&) = delete;

    /// The entry point the library itself exports under Nombre, or nullptr. Names that only its
    /// dependencies export (the C library's, say) are not its functions.
    TFuncionUsuario Buscar(const std::string& Nombre) const;

private:
    explicit TBibliotecaUsuario(void* Handle);
    void* FHandle;
};

/// One function: a user function of a library, or one of the evaluator's internal functions
/// (which have no library).
struct TEFuncion {
    TEFuncion() = default;
    TEFuncion(std::string NombreFuncion, int32_t NumParametros, std::string Descripcion);

    /// The name in capitals (a-z only).
    std::string NombreFuncionMayusculas() const;
    /// Calls the entry point with Argumentos. False, with Resultado untouched, when there is none,
    /// when it throws, answers no finite number or raises an invalid operation, a division by
    /// zero or an overflow. The caller's floating-point environment (rounding mode and flags)
    /// is the same afterwards whatever the function did to it.
    [[nodiscard]] bool Llamar(std::span<const double> Argumentos, double& Resultado) const;

    std::string FNombreFuncion;                  // the exported name
    std::shared_ptr<TBibliotecaUsuario> Handle;  // keeps Funcion loaded
    TFuncionUsuario Funcion = nullptr;
    std::filesystem::path NombreArchivo;  // the library's path
    int32_t NumParametros = 0;            // declared number of arguments, 0 for any
    std::string Descripcion;              // the argument hint shown to the user
};

/// True when the library at Archivo loads and exports Nombre; the library is released again.
bool ExportaFuncion(const std::filesystem::path& Archivo, const std::string& Nombre);

/// The user functions named in the settings file. The process-wide registry is installed whole
/// and never changed afterwards (see RegistroFunciones); the user-function dialog edits a copy.
class TListaFunciones {
public:
    int Count() const { return static_cast<int>(FFunciones.size()); }
    /// Raises TErrorProgramacion when Index is out of range.
    const TEFuncion& Get(int Index) const;
    void Put(int Index, TEFuncion Funcion);
    int Add(TEFuncion Funcion);
    void Delete(int Index);
    void Clear() { FFunciones.clear(); }

    /// True when Nombre is an entry's function name, ignoring case.
    bool EsUnaFuncion(std::string_view Nombre) const;

    /// Clears the list and reads the section "Funciones" of the settings file at Archivo; only
    /// entries whose library loads and exports the function are kept. An unreadable file gives
    /// an empty list.
    void CargarListaDeFunciones(const std::filesystem::path& Archivo);
    /// The same from settings already read.
    void CargarListaDeFunciones(const TArchivoIni& Ini);
    /// Releases every library and writes the list into the section "Funciones" of the settings
    /// file at Archivo, entries numbered from 1, leaving its other sections as they were. False
    /// when the file could not be read or written; the file is then unchanged.
    [[nodiscard]] bool DescargarListaFunciones(const std::filesystem::path& Archivo);
    /// Lets go of every entry's library (it closes when no other list holds it).
    void LiberarLibrerias();

    /// The entries of the section "Funciones", n = 1, 2, ... up to the first without "Archivo" or
    /// "Funcion", with no library loaded.
    static std::vector<TEFuncion> LeerEntradas(const TArchivoIni& Ini);
    /// Replaces the section "Funciones" of Ini with the entries of this list.
    void EscribirEntradas(TArchivoIni& Ini) const;

private:
    std::vector<TEFuncion> FFunciones;
};

using TRegistroFunciones = std::shared_ptr<const TListaFunciones>;

/// The installed user functions; never null. An evaluator keeps the pointer for its whole life,
/// so that the libraries it calls stay loaded however often the registry is replaced.
TRegistroFunciones RegistroFunciones();
/// The same with the version it was installed at (VersionRegistroFunciones then), taken
/// together.
TRegistroFunciones RegistroFunciones(uint64_t& Version);
/// Grows by one at every installation: a compiled equation that calls by name checks it to
/// know that the functions it resolved are still the installed ones. Safe from any thread.
/// Read at every step of a run, hence inline.
inline std::atomic<uint64_t> gVersionRegistroFunciones{0};
inline uint64_t VersionRegistroFunciones()
{
    return gVersionRegistroFunciones.load(std::memory_order_acquire);
}
/// Installs Registro (nullptr: an empty one) in place of the current one, whose libraries
/// close when its last holder lets go. Safe from any thread.
void InstalarRegistroFunciones(TRegistroFunciones Registro);
/// Reads the settings file (RutaConfiguracion) and installs what it names.
void CargarRegistroFunciones();
/// Writes Lista (whose libraries are not used) to the settings file and installs the registry
/// that the file names then. When the file cannot be written, or there is none, the registry is
/// loaded from Lista all the same and the answer is false.
bool ReemplazarRegistroFunciones(const TListaFunciones& Lista);
/// At program end: writes the installed registry back to the settings file and installs an
/// empty one. False when the file could not be written.
bool DescargarRegistroFunciones();

// Built-in functions and reserved variables ------------------------------------------------------

/// A built-in operator or function of the equation language and its argument hint.
class TFI : public TObjeto {
public:
    TFI(std::string Nombre, std::string Parametros);
    int32_t Id = 0;
    std::string Name;        // up to 15 characters
    std::string Parametros;  // the hint, empty for none
};

/// The built-in operators and functions, in the order users see them.
class TListaFI : public TColeccion {
public:
    TListaFI();  // the whole table
    TFI& Item(int Index) const;
    void AgregarFuncion(const std::string& Nombre, const std::string& Parametros);
    /// The entry named S ignoring case, or nullptr.
    TFI* IsIn(std::string_view S) const;
    bool EsUnaFuncion(std::string_view Nombre) const { return IsIn(Nombre) != nullptr; }
};

/// A reserved variable of the equation language.
class TVA : public TObjeto {
public:
    TVA(std::string Nombre, double Valor);
    std::string Name;  // up to 15 characters
    double Valor;
};

/// The reserved variables T, DT, VINICIAL, VFINAL and NITERACION.
class TListaVA : public TColeccion {
public:
    TListaVA();
    TVA& Item(int Index) const;
    /// The entry named S ignoring case, or nullptr.
    TVA* IsIn(std::string_view S) const;
    bool EsUnaVariable(std::string_view Nombre) const { return IsIn(Nombre) != nullptr; }
    /// Sets the value of an existing entry and answers it; nullptr when absent.
    TVA* Asignar(std::string_view S, double V);
    /// x := the value of S, or 0 when absent; true when present.
    bool GetValue(std::string_view S, double& x) const;
};

/// The process-wide tables, read-only: several threads consult them at once.
const TListaFI& ListaFI();
const TListaVA& ListaVA();
