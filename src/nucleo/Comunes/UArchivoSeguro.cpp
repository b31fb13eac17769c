#include "Comunes/UArchivoSeguro.h"

#include "Traductor/UError.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

static constexpr int64_t kBytesPorEscritura = int64_t{1} << 20;
static constexpr int64_t kBytesPorLectura = int64_t{1} << 20;
static constexpr int64_t kBytesPorBloque = int64_t{1} << 16;

static int gPasoQueFalla = 0;
static int gPasosDados = 0;
static int64_t gBytesPorEscritura = kBytesPorEscritura;

void FallarEscrituraEnPaso(int Paso, int64_t BytesPorEscritura)
{
    gPasoQueFalla = std::max(Paso, 0);
    gPasosDados = 0;
    gBytesPorEscritura = BytesPorEscritura > 0 ? BytesPorEscritura : kBytesPorEscritura;
}

[[noreturn]] static void Fallar(int Error)
{
    throw TErrorFis(std::generic_category().message(Error));
}

// One step of a write; the test seam makes the chosen one fail as the disk would.
static void DarPaso()
{
    if (gPasoQueFalla > 0 && ++gPasosDados == gPasoQueFalla)
        Fallar(EIO);
}

static std::string SufijoAleatorio()
{
    static const char kLetras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 generador{std::random_device{}()};
    std::uniform_int_distribution<int> letra(0, static_cast<int>(sizeof kLetras) - 2);
    std::string s(6, ' ');
    for (char& c : s)
        c = kLetras[letra(generador)];
    return s;
}

static fs::path Carpeta(const fs::path& Archivo)
{
    const fs::path carpeta = Archivo.parent_path();
    return carpeta.empty() ? fs::path(".") : carpeta;
}

// What the name of a file of ours in the making ends with, before six random letters or digits.
static constexpr const char* kMarcaTemporal = ".tarvesino-";
static constexpr size_t kLargoSufijo = 6;

// Whether Nombre is Base followed by our mark and a suffix: nothing else is ever removed.
static bool EsTemporalDe(const std::string& Nombre, const std::string& Base)
{
    const std::string prefijo = Base + kMarcaTemporal;
    if (Nombre.size() != prefijo.size() + kLargoSufijo || Nombre.compare(0, prefijo.size(), prefijo))
        return false;
    return std::all_of(Nombre.end() - kLargoSufijo, Nombre.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// A new file of ours that did not exist: O_EXCL never opens, and so never truncates, another.
// It is locked at once: a file of our pattern that nobody holds locked is a leftover.
static int CrearNuevo(const fs::path& Base, mode_t Modo, fs::path& Creado)
{
    for (int intento = 0; intento < 100; ++intento) {
        Creado = Base;
        Creado += kMarcaTemporal;
        Creado += SufijoAleatorio();
        const int fd = ::open(Creado.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Modo);
        if (fd >= 0)
            (void)::flock(fd, LOCK_EX);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Removes the files of ours beside Archivo (of its name, or probes of its folder) that a killed
// save or check left: those that nobody holds locked any more.
static void QuitarHuerfanos(const fs::path& Archivo)
{
    const fs::path carpeta = Archivo.parent_path().empty() ? fs::path(".") : Archivo.parent_path();
    const std::string base = Archivo.filename().string();
    DIR* d = ::opendir(carpeta.c_str());
    if (!d)
        return;
    const uid_t yo = ::geteuid();
    while (const dirent* e = ::readdir(d)) {
        const std::string nombre = e->d_name;
        if (!EsTemporalDe(nombre, base) && !EsTemporalDe(nombre, ""))
            continue;
        const fs::path ruta = carpeta / nombre;
        const int fd = ::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // The name may have been taken over meanwhile: only the file that was locked goes.
        struct stat sr {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == yo &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(ruta.c_str(), &sr) == 0 &&
            sr.st_ino == st.st_ino && sr.st_dev == st.st_dev)
            (void)::unlink(ruta.c_str());
        ::close(fd);
    }
    ::closedir(d);
}

static void EscribirTodo(int Fd, const uint8_t* Bytes, int64_t Cuantos)
{
    while (Cuantos > 0) {
        const ssize_t n = ::write(Fd, Bytes, static_cast<size_t>(Cuantos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fallar(n < 0 ? errno : EIO);
        Bytes += n;
        Cuantos -= n;
    }
}

namespace {

struct TDescriptor {
    int Fd = -1;
    ~TDescriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

// The new file until it takes the target's place: closed and removed on any failure. Without a
// name (Ruta empty) nothing of it outlives the process, however it ends.
struct TArchivoTemporal {
    fs::path Ruta;
    int Fd = -1;
    bool Colocado = false;
    ~TArchivoTemporal()
    {
        if (!Colocado && !Ruta.empty())
            ::unlink(Ruta.c_str());
        if (Fd >= 0)
            ::close(Fd);  // after the unlink: the lock keeps others off until the name is gone
    }
};

}  // namespace

// Through a symbolic link the file it names is replaced and the link stays.
static fs::path Destino(const fs::path& Archivo)
{
    std::error_code ec;
    if (!fs::is_symlink(Archivo, ec))
        return Archivo;
    const fs::path real = fs::weakly_canonical(Archivo, ec);
    return ec ? Archivo : real;
}

// How many bytes to ask for next so that no more than Maximo + 1 are ever held.
static int64_t Hueco(int64_t Maximo, int64_t Tenidos, int64_t Bloque)
{
    return Maximo - Tenidos < Bloque ? Maximo - Tenidos + 1 : Bloque;
}

void EscribirArchivoSeguro(const fs::path& Archivo, const std::vector<uint8_t>& Bytes)
{
    EscribirArchivoSeguro(Archivo, std::string_view(reinterpret_cast<const char*>(Bytes.data()),
                                                    Bytes.size()));
}

// A file without a name in Carpeta, or -1 where the file system cannot make one or it could not
// be named afterwards (no /proc).
static int CrearSinNombre(const fs::path& Carpeta, mode_t Modo)
{
    static const bool hayProc = ::access("/proc/self/fd", X_OK) == 0;
    return hayProc ? ::open(Carpeta.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, Modo) : -1;
}

// Gives the unnamed file Fd a name of our pattern beside Destino, locked first, so that only the
// instant between this and the rename can leave it behind, and then as a leftover the next save
// removes. False (errno set) when it cannot be named.
static bool Nombrar(int Fd, const fs::path& Destino, fs::path& Nombre)
{
    (void)::flock(Fd, LOCK_EX);
    const std::string propio = "/proc/self/fd/" + std::to_string(Fd);
    for (int intento = 0; intento < 100; ++intento) {
        Nombre = Destino;
        Nombre += kMarcaTemporal;
        Nombre += SufijoAleatorio();
        if (::linkat(AT_FDCWD, propio.c_str(), AT_FDCWD, Nombre.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    Nombre.clear();
    return false;
}

// Writes Bytes into a new file and renames it over Destino; an unnamed file (SinNombre) is named
// just before. False, with nothing left, when the unnamed file could be written but not named
// (some mounts refuse the link): the caller then writes a named one.
static bool Escribir(const fs::path& Destino, std::string_view Bytes, bool SinNombre)
{
    struct stat previo {};
    const bool existe = ::stat(Destino.c_str(), &previo) == 0 && S_ISREG(previo.st_mode);
    const mode_t modo = existe ? 0600 : 0666;
    TArchivoTemporal nuevo;
    nuevo.Fd = SinNombre ? CrearSinNombre(Carpeta(Destino), modo)
                         : CrearNuevo(Destino, modo, nuevo.Ruta);
    if (nuevo.Fd < 0) {
        if (SinNombre)
            return false;
        const int error = errno;
        nuevo.Ruta.clear();
        Fallar(error);
    }
    if (existe)
        (void)::fchmod(nuevo.Fd, previo.st_mode & 07777);  // a stricter mode only hides it

    const auto total = static_cast<int64_t>(Bytes.size());
    for (int64_t hecho = 0; hecho < total; hecho += gBytesPorEscritura) {
        DarPaso();
        EscribirTodo(nuevo.Fd, reinterpret_cast<const uint8_t*>(Bytes.data()) + hecho,
                     std::min(gBytesPorEscritura, total - hecho));
    }
    DarPaso();
    if (::fsync(nuevo.Fd) != 0)
        Fallar(errno);
    DarPaso();
    if (SinNombre && !Nombrar(nuevo.Fd, Destino, nuevo.Ruta))
        return false;
    DarPaso();
    if (::rename(nuevo.Ruta.c_str(), Destino.c_str()) != 0)
        Fallar(errno);
    nuevo.Colocado = true;
    return true;  // flushed already: the file is complete in its place
}

void EscribirArchivoSeguro(const fs::path& Archivo, std::string_view Bytes)
{
    const fs::path destino = Destino(Archivo);
    QuitarHuerfanos(destino);
    // Unnamed while it is written, where the system allows it: a save killed meanwhile leaves
    // nothing behind. Elsewhere a named file of our pattern, which the next save removes.
    // The folders that refused are remembered, so that their files are written once.
    static std::mutex cerrojo;
    static std::set<std::string> sinEnlace;
    const std::string carpetaDestino = Carpeta(destino).string();
    bool probar;
    {
        const std::lock_guard<std::mutex> bloqueo(cerrojo);
        probar = sinEnlace.count(carpetaDestino) == 0;
    }
    if (!probar || !Escribir(destino, Bytes, true)) {
        if (probar) {
            const std::lock_guard<std::mutex> bloqueo(cerrojo);
            sinEnlace.insert(carpetaDestino);
        }
        Escribir(destino, Bytes, false);
    }

    // The new name is made durable too; the file is already complete in its place, so a
    // failure here is not a failed save.
    const int carpeta = ::open(Carpeta(destino).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpeta >= 0) {
        (void)::fsync(carpeta);
        ::close(carpeta);
    }
}

std::vector<uint8_t> LeerArchivoEntero(const fs::path& Archivo, int64_t TamanoMaximo)
{
    const TDescriptor archivo{::open(Archivo.c_str(), O_RDONLY | O_CLOEXEC)};
    const int fd = archivo.Fd;
    if (fd < 0)
        Fallar(errno);

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        Fallar(errno);
    if (!S_ISREG(st.st_mode))  // a folder, a device or a pipe is no file of ours
        throw TErrorFis("No es un archivo");
    std::vector<uint8_t> bytes;
    if (st.st_size > 0 && st.st_size <= TamanoMaximo)
        bytes.reserve(static_cast<size_t>(st.st_size));
    // Read in bounded pieces through a block of our own, so that nothing is zero-filled only to
    // be overwritten: the size the system reports may be 0 or may change meanwhile.
    uint8_t bloque[kBytesPorBloque];
    for (;;) {
        const int64_t hueco = Hueco(TamanoMaximo, int64_t(bytes.size()), kBytesPorBloque);
        const ssize_t n = ::read(fd, bloque, static_cast<size_t>(hueco));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fallar(errno);
        bytes.insert(bytes.end(), bloque, bloque + n);
        if (static_cast<int64_t>(bytes.size()) > TamanoMaximo)
            throw TErrorFis("El archivo es demasiado grande");
        if (n == 0)
            return bytes;
    }
}

bool SePuedeReemplazar(const fs::path& ArchivoDado)
{
    const fs::path Archivo = Destino(ArchivoDado);
    const fs::path carpeta = Carpeta(Archivo);
    struct stat sc {};
    if (::stat(carpeta.c_str(), &sc) != 0)
        return false;
    // In a sticky folder only the owner of the file or of the folder may replace the file.
    const uid_t yo = ::geteuid();
    if ((sc.st_mode & S_ISVTX) && yo != 0 && sc.st_uid != yo) {
        struct stat sa {};
        if (::stat(Archivo.c_str(), &sa) == 0 && sa.st_uid != yo)
            return false;
    }
    fs::path sonda;
    const int fd = CrearNuevo(carpeta / "", 0600, sonda);  // ".tarvesino-" and a suffix
    if (fd < 0)
        return false;
    const bool quitada = ::unlink(sonda.c_str()) == 0;
    ::close(fd);
    return quitada;
}

void CopiarArchivoNuevo(const fs::path& Origen, const fs::path& Destino)
{
    const TDescriptor origen{::open(Origen.c_str(), O_RDONLY | O_CLOEXEC)};
    if (origen.Fd < 0)
        Fallar(errno);
    TArchivoTemporal destino;  // removed unless the copy completes
    destino.Fd = ::open(Destino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (destino.Fd < 0)
        Fallar(errno);
    destino.Ruta = Destino;
    std::vector<uint8_t> bloque(static_cast<size_t>(kBytesPorLectura));
    for (;;) {
        const ssize_t n = ::read(origen.Fd, bloque.data(), bloque.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fallar(errno);
        if (n == 0)
            break;
        EscribirTodo(destino.Fd, bloque.data(), n);
    }
    const int fd = destino.Fd;
    destino.Fd = -1;
    if (::close(fd) != 0)
        Fallar(errno);
    destino.Colocado = true;
}
