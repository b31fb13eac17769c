#pragma once

#include "Traductor/UError.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TDatosEnMemoria;
struct zip;
struct zip_source;

/// The description of one entry of a project file.
struct TArchivoCompreso {
    std::string Nombre;  // as stored
    int64_t Tamano = 0;  // uncompressed bytes
    int64_t TamanoCompreso = 0;
    double PorcentajedeCompresion = 0.0;  // bytes saved, in percent of Tamano
};

/// An entry as the archive stores it: its compressed and encrypted bytes and the header fields
/// that read them. What cannot be read is kept so, for a save to write it back as it came.
struct TEntradaCruda {
    std::string Nombre;         // as stored
    uint16_t Metodo = 0;        // compression method
    uint16_t Cifrado = 0;       // encryption method
    uint32_t Crc = 0;           // of the uncompressed bytes, as declared
    uint64_t Tamano = 0;        // uncompressed bytes, as declared
    int64_t Fecha = 0;          // modification time, seconds since 1970
    std::vector<uint8_t> Datos; // as stored, the encryption header with them
    bool operator==(const TEntradaCruda&) const = default;
};

/// The password of every project file.
inline const char* const kContrasenaArchivo = "QWHBNMLuva";
/// The start of every failure of adding, taking out and closing; a line break and the
/// archive's own text follow.
inline const char* const kNoSePudoCompletar = "No se pudo completar la operacion";

/// Why a project file or one of its entries could not be read or written.
enum class TCausaContenedor : uint8_t {
    Otra,           // the archive's own failure (short of memory, a full disk...)
    NoSeLee,        // the file cannot be read
    NoEsProyecto,   // not a zip archive, or one too damaged to list its entries
    Contrasena,     // the entry does not open with the archive password
    EntradaDanada,  // the entry's bytes are damaged, or larger than it says or than allowed
};

/// The cause in words (Windows-1252), for the extra text of a message.
std::string TextoCausa(TCausaContenedor Causa);

/// What the container raises: a TErrorFis whose text tells the cause in words, then the
/// archive's own text; Causa tells it to the program.
class TErrorContenedor : public TErrorFis {
public:
    TErrorContenedor(TCausaContenedor Causa, const std::string& Mensaje)
        : TErrorFis(Mensaje), FCausa(Causa)
    {
    }
    TCausaContenedor Causa() const { return FCausa; }

private:
    TCausaContenedor FCausa;
};

/// A project file: a zip archive of named entries encrypted with the fixed password
/// (traditional PKWARE), found by name without regard to letter case or folders. Changes stay
/// in memory until Cerrar writes the whole archive beside the file and puts it in the file's
/// place, so the file is either as it was or complete. Every failure is a TErrorContenedor.
/// Main thread only.
class TCompresor {
public:
    /// No archive may be larger: a damaged or hostile file cannot make the container hold
    /// more.
    static constexpr int64_t kTamanoMaximo = int64_t{1} << 30;
    /// No entry may inflate to more (nor to more than the archive's limit): far above any
    /// model, and checked against the size an entry declares before any byte is inflated.
    /// The entries taken out of one opening inflate to no more than the archive's limit
    /// together: a small file of several large entries cannot make a project of gigabytes.
    static constexpr int64_t kTamanoMaximoEntrada = int64_t{256} << 20;

    /// Opens AArchivo; a name with no file behind it starts a new, empty archive (written
    /// only by Cerrar). Raises TErrorContenedor (NoSeLee, NoEsProyecto) when the file cannot
    /// be read, is not a zip archive or is larger than TamanoMaximo. Reads the file and nothing
    /// else.
    explicit TCompresor(const std::filesystem::path& AArchivo,
                        int64_t TamanoMaximo = kTamanoMaximo);
    /// Whether the file's own entries are read (Leer) or an empty archive is started that
    /// replaces the whole file at Cerrar (Reemplazar): nothing of the old file, damaged or
    /// not, is carried into it.
    enum class TApertura : uint8_t { Leer, Reemplazar };
    TCompresor(const std::filesystem::path& AArchivo, TApertura Apertura);
    /// Drops every change that Cerrar did not write; never writes and never raises.
    ~TCompresor();
    TCompresor(const TCompresor&) = delete;
    TCompresor& operator=(const TCompresor&) = delete;

    const std::filesystem::path& ArchivoOriginal() const { return FArchivoOriginal; }
    int CuantosArchivosCompresos() const;
    /// Used to read entries and to encrypt the ones added from now on; kContrasenaArchivo
    /// at first. An empty password adds entries unencrypted.
    const std::string& Contrasena() const { return FContrasena; }
    void SetContrasena(const std::string& Contrasena);

    /// Stores the whole content of Espacio as the entry ConNombre, replacing every entry of
    /// that name. Raises TErrorFis (kNoSePudoCompletar...) leaving the archive as it was.
    void AgregarEspacio(const TDatosEnMemoria& Espacio, const std::string& ConNombre);
    /// Writes the first entry named ConNombre at Espacio's position and rewinds Espacio; no
    /// such entry leaves Espacio unchanged. Raises TErrorFis (kNoSePudoCompletar...) for an
    /// entry that cannot be read (wrong password, damaged, larger than the limit or than it
    /// says), leaving Espacio unchanged.
    void SacarEspacio(TDatosEnMemoria& Espacio, const std::string& ConNombre);
    /// Whether an entry is named ConNombre (as SacarEspacio finds it).
    bool TieneEntrada(const std::string& ConNombre) const { return !Buscar(ConNombre).empty(); }
    /// The first entry named ConNombre as it is stored, whether or not it can be read; nothing
    /// when no entry has that name. Raises TErrorContenedor when not even its stored bytes can
    /// be taken (its place in the file is damaged, it is larger than the limit, or it was added
    /// in this opening).
    std::optional<TEntradaCruda> SacarCruda(const std::string& ConNombre) const;
    /// Stores Entrada exactly as it came, replacing every entry of its name: nothing is
    /// inflated, deflated or encrypted again, so an entry that cannot be read goes back byte
    /// for byte. Cerrar checks it by its stored bytes. Raises TErrorFis (kNoSePudoCompletar...)
    /// leaving the archive as it was.
    void AgregarCruda(const TEntradaCruda& Entrada);
    /// AgregarEspacio with the bytes of a file; an empty ConNombre is the file's own name.
    void AgregarArchivo(const std::filesystem::path& ArchivoOrigen, std::string ConNombre);
    /// Writes the first entry named ConNombre (empty: the destination's own name) to the
    /// file, replacing it only when complete; nothing happens when no entry has that name.
    void SacarArchivo(const std::filesystem::path& ArchivoDestino, std::string ConNombre);
    /// Entry number Indice from 0; an empty description outside the entries.
    TArchivoCompreso GetListaArchivos(int Indice) const;

    /// Writes the changes, if any, into the file and closes the container, which is closed
    /// afterwards whatever happens. The archive is read back, every entry whole and checked
    /// against its size and checksum (one added by AgregarCruda, against its stored bytes),
    /// before it replaces the file. Every entry written opens with the password: an entry of
    /// the file that does not (another archive password) is not carried over, as nobody could
    /// read it beside the new ones. Raises TErrorFis (kNoSePudoCompletar...) when the file
    /// could not be written; it is then as it was before.
    void Cerrar();

private:
    struct TLiberarZip {
        void operator()(zip* Z) const;
    };
    struct TLiberarFuente {
        void operator()(zip_source* F) const;
    };

    TCompresor(const std::filesystem::path& AArchivo, int64_t TamanoMaximo,
               const std::filesystem::path& Destino);
    /// Raises TErrorContenedor (EntradaDanada) unless Bytes open as an archive whose every
    /// entry reads back whole with the password.
    void ComprobarEscrito(const std::vector<uint8_t>& Bytes) const;
    /// Puts back, in the written Bytes, the checksum and size of every entry added by
    /// AgregarCruda uncompressed, which the archive counts anew.
    void RestituirCrc(std::vector<uint8_t>& Bytes) const;
    zip* Zip() const;
    std::vector<uint64_t> Entradas() const;  // the archive's indices of the live entries
    std::vector<uint64_t> Buscar(const std::string& ConNombre) const;
    void AgregarBytes(std::vector<uint8_t> Bytes, const std::string& ConNombre);
    /// Adds Fuente (taken, freed on failure) as a new entry ConNombre, deleting the entries
    /// of that name first; the archive's index of the new entry. Leaves the archive as it was
    /// on failure.
    uint64_t AgregarFuente(zip_source* Fuente, const std::string& ConNombre);
    std::vector<uint8_t> LeerEntrada(uint64_t Indice) const;
    bool AbreConLaContrasena(uint64_t Indice) const;
    int64_t TamanoMaximoEntrada() const;

    std::filesystem::path FArchivoOriginal;
    int64_t FTamanoMaximo;
    int64_t FTamanoLeido = 0;      // bytes of the file opened
    mutable int64_t FInflado = 0;  // bytes taken out of the archive's own entries so far
    std::string FContrasena = kContrasenaArchivo;
    /// Every password an entry of the written file may open with: the archive's and each one
    /// set since.
    std::vector<std::string> FContrasenasUsadas{kContrasenaArchivo};
    bool FModificado = false;
    // The archive reads the added bytes until it is written or dropped: they are declared
    // before it, so they die after it.
    std::vector<std::unique_ptr<std::vector<uint8_t>>> FAgregados;
    std::vector<std::pair<uint64_t, const std::vector<uint8_t>*>> FEntradasAgregadas;
    std::vector<std::unique_ptr<TEntradaCruda>> FCrudas; // added as stored
    std::vector<const TEntradaCruda*> FCrudasVigentes;   // of those, the ones not replaced since
    std::vector<uint64_t> FIndicesCrudos;                // the archive's indices of all of them
    std::unique_ptr<zip_source, TLiberarFuente> FFuente;
    std::unique_ptr<zip, TLiberarZip> FZip;
};

/// The name a project file is opened under: Archivo itself when its folder lets its file be
/// replaced (EnArchivosTemporales false); otherwise a copy of it under its own name in a new
/// folder of the temporary folder (EnArchivosTemporales true), the copy's path even when the
/// copy failed, or an empty path when no new folder could be made. Archivo is never moved and
/// nothing existing is ever overwritten.
std::filesystem::path VerificarArchivoEscribible(const std::filesystem::path& Archivo,
                                                 bool& EnArchivosTemporales);
