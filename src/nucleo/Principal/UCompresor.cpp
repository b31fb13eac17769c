#include "Principal/UCompresor.h"

#include "Comunes/UArchivoSeguro.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UWin1252.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <zip.h>

namespace fs = std::filesystem;

static constexpr int64_t kBytesPorLectura = int64_t{1} << 16;
static constexpr int64_t kReservaMaxima = int64_t{64} << 20;

std::string TextoCausa(TCausaContenedor Causa)
{
    switch (Causa) {
    case TCausaContenedor::NoSeLee: return "No se puede leer el archivo";
    case TCausaContenedor::NoEsProyecto: return "No es un archivo de proyecto";
    // The archive password is the program's, never the user's: an entry it does not open has
    // a damaged encryption header, or was written by something else.
    case TCausaContenedor::Contrasena: return Utf8AWin1252("Entrada dañada: su cifrado no se abre");
    case TCausaContenedor::EntradaDanada: return Utf8AWin1252("Entrada dañada");
    case TCausaContenedor::Otra: break;
    }
    return "Error del archivo de proyecto";
}

static std::string Detallado(TCausaContenedor Causa, const std::string& Detalle)
{
    return Detalle.empty() ? TextoCausa(Causa) : TextoCausa(Causa) + ": " + Detalle;
}

/// Opening the archive: the cause and the archive's own text, as the file is what failed.
[[noreturn]] static void FallarApertura(TCausaContenedor Causa, const std::string& Detalle)
{
    throw TErrorContenedor(Causa, Detallado(Causa, Detalle));
}

[[noreturn]] static void FallarOperacion(TCausaContenedor Causa, const std::string& Detalle)
{
    throw TErrorContenedor(Causa, std::string(kNoSePudoCompletar) + "\r\n" + Detallado(Causa, Detalle));
}

/// The cause of a failure of the archive: a password that does not open an entry and a
/// shortage of memory are what they are wherever they come; anything else is Resto.
static TCausaContenedor CausaZip(const zip_error_t* Error, TCausaContenedor Resto)
{
    switch (zip_error_code_zip(Error)) {
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD: return TCausaContenedor::Contrasena;
    case ZIP_ER_MEMORY:
    case ZIP_ER_WRITE:
    case ZIP_ER_INTERNAL: return TCausaContenedor::Otra;
    default: return Resto;
    }
}

[[noreturn]] static void FallarZip(zip_error_t* Error,
                                   TCausaContenedor Causa = TCausaContenedor::Otra)
{
    FallarOperacion(CausaZip(Error, Causa), zip_error_strerror(Error));
}

static char Mayuscula(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

static bool MismoNombre(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Mayuscula(x) == Mayuscula(y);
           });
}

static std::string SinCarpeta(const char* Nombre)
{
    const std::string n = Nombre;
    const size_t barra = n.find_last_of("/\\");
    return barra == std::string::npos ? n : n.substr(barra + 1);
}

void TCompresor::TLiberarZip::operator()(zip* Z) const
{
    zip_discard(Z);
}

void TCompresor::TLiberarFuente::operator()(zip_source* F) const
{
    zip_source_free(F);
}

TCompresor::TCompresor(const fs::path& AArchivo, int64_t TamanoMaximo)
    : TCompresor(AArchivo, TamanoMaximo, AArchivo)
{
}

TCompresor::TCompresor(const fs::path& AArchivo, int64_t TamanoMaximo, const fs::path& Destino)
    : FArchivoOriginal(Destino), FTamanoMaximo(TamanoMaximo)
{
    std::error_code ec;
    if (Destino.empty())
        FallarApertura(TCausaContenedor::NoSeLee, std::generic_category().message(ENOENT));
    // The archive is written back into the memory it is read from, partly in place: it gets
    // memory of its own to keep and free.
    void* copia = nullptr;
    size_t tamano = 0;
    if (!AArchivo.empty() && (fs::exists(AArchivo, ec) || ec)) {
        std::vector<uint8_t> bytes;
        try {
            bytes = LeerArchivoEntero(AArchivo, FTamanoMaximo);
        } catch (const TErrorFis& e) {
            FallarApertura(TCausaContenedor::NoSeLee, e.what());
        }
        tamano = bytes.size();
        if (tamano > 0) {
            copia = std::malloc(tamano);
            if (!copia)
                throw std::bad_alloc();
            std::memcpy(copia, bytes.data(), tamano);
        }
    }
    zip_error_t error;
    zip_error_init(&error);
    FFuente.reset(zip_source_buffer_create(copia, tamano, 1, &error));
    if (!FFuente) {  // only short of memory; whether the copy was freed is not told
        const std::string texto = zip_error_strerror(&error);
        zip_error_fini(&error);
        FallarApertura(TCausaContenedor::Otra, texto);
    }
    // An empty buffer opens as a new archive, as does an empty file.
    zip* z = zip_open_from_source(FFuente.get(), 0, &error);
    if (!z) {
        const TCausaContenedor causa = CausaZip(&error, TCausaContenedor::NoEsProyecto);
        const std::string texto = zip_error_strerror(&error);
        zip_error_fini(&error);
        FallarApertura(causa, texto);
    }
    zip_error_fini(&error);
    zip_source_keep(FFuente.get());  // read back after the archive is written into it
    FZip.reset(z);
    zip_set_default_password(z, FContrasena.c_str());
}

TCompresor::TCompresor(const fs::path& AArchivo, TApertura Apertura)
    : TCompresor(Apertura == TApertura::Leer ? AArchivo : fs::path(), kTamanoMaximo, AArchivo)
{
}

TCompresor::~TCompresor() = default;

zip* TCompresor::Zip() const
{
    Asegurar(FZip != nullptr, "Error Programacion: el contenedor ya está cerrado");
    return FZip.get();
}

void TCompresor::SetContrasena(const std::string& Contrasena)
{
    FContrasena = Contrasena;
    if (!Contrasena.empty() &&
        std::find(FContrasenasUsadas.begin(), FContrasenasUsadas.end(), Contrasena) ==
            FContrasenasUsadas.end())
        FContrasenasUsadas.push_back(Contrasena);
    zip_set_default_password(Zip(), FContrasena.empty() ? nullptr : FContrasena.c_str());
}

std::vector<uint64_t> TCompresor::Entradas() const
{
    zip* z = Zip();
    std::vector<uint64_t> vivas;
    const zip_int64_t total = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < total; ++i)
        if (zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))  // none when deleted
            vivas.push_back(static_cast<uint64_t>(i));
    return vivas;
}

int TCompresor::CuantosArchivosCompresos() const
{
    return static_cast<int>(Entradas().size());
}

std::vector<uint64_t> TCompresor::Buscar(const std::string& ConNombre) const
{
    std::vector<uint64_t> encontradas;
    for (const uint64_t i : Entradas())
        if (MismoNombre(SinCarpeta(zip_get_name(Zip(), i, ZIP_FL_ENC_RAW)), ConNombre))
            encontradas.push_back(i);
    return encontradas;
}

TArchivoCompreso TCompresor::GetListaArchivos(int Indice) const
{
    const std::vector<uint64_t> vivas = Entradas();
    if (Indice < 0 || static_cast<size_t>(Indice) >= vivas.size())
        return {};
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(Zip(), vivas[static_cast<size_t>(Indice)], ZIP_FL_ENC_RAW, &st) < 0)
        return {};
    TArchivoCompreso a;
    if (st.valid & ZIP_STAT_NAME)
        a.Nombre = st.name;
    if (st.valid & ZIP_STAT_SIZE)
        a.Tamano = static_cast<int64_t>(std::min<zip_uint64_t>(st.size, INT64_MAX));
    if (st.valid & ZIP_STAT_COMP_SIZE)
        a.TamanoCompreso = static_cast<int64_t>(std::min<zip_uint64_t>(st.comp_size, INT64_MAX));
    if (a.Tamano > 0)
        a.PorcentajedeCompresion =
            100.0 * (1.0 - static_cast<double>(a.TamanoCompreso) / static_cast<double>(a.Tamano));
    return a;
}

void TCompresor::AgregarBytes(std::vector<uint8_t> Bytes, const std::string& ConNombre)
{
    zip* z = Zip();
    const std::vector<uint64_t> anteriores = Buscar(ConNombre);
    // The bytes live in the container until the archive is written or dropped.
    FAgregados.push_back(std::make_unique<std::vector<uint8_t>>(std::move(Bytes)));
    FEntradasAgregadas.reserve(FEntradasAgregadas.size() + 1);
    const std::vector<uint8_t>& contenido = *FAgregados.back();

    // Any failure puts back what was taken out, so the archive is as it was.
    std::vector<uint64_t> borradas;
    const auto deshacer = [&] {
        for (const uint64_t i : borradas)
            zip_unchange(z, i);
    };
    for (const uint64_t i : anteriores) {
        if (zip_delete(z, i) < 0) {
            deshacer();
            FallarZip(zip_get_error(z));
        }
        borradas.push_back(i);
    }
    zip_source* fuente = zip_source_buffer(z, contenido.data(), contenido.size(), 0);
    const zip_int64_t nueva = fuente ? zip_file_add(z, ConNombre.c_str(), fuente, 0) : -1;
    if (nueva < 0) {
        const std::string texto = zip_error_strerror(zip_get_error(z));
        zip_source_free(fuente);
        deshacer();
        FallarOperacion(TCausaContenedor::Otra, texto);
    }
    const auto indice = static_cast<zip_uint64_t>(nueva);
    const uint16_t metodo = FContrasena.empty() ? ZIP_EM_NONE : ZIP_EM_TRAD_PKWARE;
    if (zip_file_set_encryption(z, indice, metodo,
                                FContrasena.empty() ? nullptr : FContrasena.c_str()) < 0) {
        const std::string texto = zip_error_strerror(zip_get_error(z));
        zip_delete(z, indice);
        deshacer();
        FallarOperacion(TCausaContenedor::Otra, texto);
    }
    FEntradasAgregadas.emplace_back(indice, &contenido);
    FModificado = true;
}

void TCompresor::AgregarEspacio(const TDatosEnMemoria& Espacio, const std::string& ConNombre)
{
    AgregarBytes(Espacio.Datos(), ConNombre);
}

void TCompresor::AgregarArchivo(const fs::path& ArchivoOrigen, std::string ConNombre)
{
    if (ConNombre.empty())
        ConNombre = ArchivoOrigen.filename().string();
    std::vector<uint8_t> bytes;
    try {
        bytes = LeerArchivoEntero(ArchivoOrigen, FTamanoMaximo);
    } catch (const TErrorFis& e) {
        FallarOperacion(TCausaContenedor::NoSeLee, e.what());
    }
    AgregarBytes(std::move(bytes), ConNombre);
}

std::vector<uint8_t> TCompresor::LeerEntrada(uint64_t Indice) const
{
    // An entry added in this opening is not in the archive yet: its bytes are ours.
    for (const auto& [indice, contenido] : FEntradasAgregadas)
        if (indice == Indice)
            return *contenido;

    zip* z = Zip();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, Indice, 0, &st) < 0)
        FallarZip(zip_get_error(z), TCausaContenedor::EntradaDanada);
    // A bomb is refused by the size it declares, before a byte of it is inflated.
    const int64_t limite = std::min(TamanoMaximoEntrada(), FTamanoMaximo - FInflado);
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > static_cast<zip_uint64_t>(limite))
        FallarOperacion(TCausaContenedor::EntradaDanada,
                        "La entrada declara " +
                            ((st.valid & ZIP_STAT_SIZE) ? std::to_string(st.size) : "?") +
                            " bytes, mas de los " + std::to_string(limite) + " permitidos");
    const auto declarado = static_cast<int64_t>(st.size);
    // Refused before opening: libzip 1.7 keeps the whole archive alive, never to be freed,
    // when asked to open an entry of an encryption it does not know.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE &&
        !zip_encryption_method_supported(st.encryption_method, 0)) {
        zip_error_t error;
        zip_error_init_with_code(&error, ZIP_ER_ENCRNOTSUPP);
        const std::string texto = zip_error_strerror(&error);
        zip_error_fini(&error);
        FallarOperacion(TCausaContenedor::Contrasena, texto);
    }

    struct TCerrarEntrada {
        void operator()(zip_file_t* F) const { zip_fclose(F); }
    };
    const std::unique_ptr<zip_file_t, TCerrarEntrada> entrada(zip_fopen_index(z, Indice, 0));
    if (!entrada)
        FallarZip(zip_get_error(z), TCausaContenedor::EntradaDanada);

    // The declared size may lie: read in bounded pieces and never past one byte beyond it.
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(std::min(declarado, kReservaMaxima)));
    for (;;) {
        const int64_t hueco = declarado - int64_t(bytes.size()) < kBytesPorLectura
                                  ? declarado - int64_t(bytes.size()) + 1
                                  : kBytesPorLectura;
        const size_t antes = bytes.size();
        bytes.resize(antes + static_cast<size_t>(hueco));
        const zip_int64_t n =
            zip_fread(entrada.get(), bytes.data() + antes, static_cast<zip_uint64_t>(hueco));
        if (n < 0)
            FallarZip(zip_file_get_error(entrada.get()), TCausaContenedor::EntradaDanada);
        bytes.resize(antes + static_cast<size_t>(n));
        if (static_cast<int64_t>(bytes.size()) > declarado)
            FallarOperacion(TCausaContenedor::EntradaDanada,
                            "La entrada es mayor de lo que declara");
        if (n == 0)
            break;
    }
    if (static_cast<int64_t>(bytes.size()) != declarado)
        FallarOperacion(TCausaContenedor::EntradaDanada, "La entrada es menor de lo que declara");
    FInflado += declarado;
    return bytes;
}

int64_t TCompresor::TamanoMaximoEntrada() const
{
    return std::min(FTamanoMaximo, kTamanoMaximoEntrada);
}

/// Reads an opened entry to its end, which checks its checksum, and closes it: whether it gave
/// exactly the Tamano bytes it declares.
static bool SeLeeEntera(zip_file_t* Entrada, zip_uint64_t Tamano)
{
    std::vector<uint8_t> pedazo(static_cast<size_t>(kBytesPorLectura));
    zip_uint64_t leidos = 0;
    zip_int64_t n = 0;
    while ((n = zip_fread(Entrada, pedazo.data(), pedazo.size())) > 0)
        leidos += static_cast<zip_uint64_t>(n);
    zip_fclose(Entrada);
    return n == 0 && leidos == Tamano;
}

bool TCompresor::AbreConLaContrasena(uint64_t Indice) const
{
    zip* z = Zip();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, Indice, 0, &st) < 0 || !(st.valid & ZIP_STAT_ENCRYPTION_METHOD) ||
        st.encryption_method == ZIP_EM_NONE || !(st.valid & ZIP_STAT_SIZE))
        return true;  // nothing to open: the entry is written as it is
    if (!zip_encryption_method_supported(st.encryption_method, 0))
        return false;
    // Opening checks the password against one byte of the entry's encryption header, which a
    // wrong password passes once in 256: only the whole entry read, its checksum with it, tells.
    zip_file_t* entrada = zip_fopen_index(z, Indice, 0);
    if (entrada)
        return SeLeeEntera(entrada, st.size);
    const int codigo = zip_error_code_zip(zip_get_error(z));
    zip_error_clear(z);
    return codigo != ZIP_ER_WRONGPASSWD && codigo != ZIP_ER_NOPASSWD;
}

void TCompresor::SacarEspacio(TDatosEnMemoria& Espacio, const std::string& ConNombre)
{
    const std::vector<uint64_t> encontradas = Buscar(ConNombre);
    if (encontradas.empty())
        return;
    const std::vector<uint8_t> bytes = LeerEntrada(encontradas.front());
    Espacio.EscribirPuntero(bytes.data(), static_cast<int64_t>(bytes.size()));
    Espacio.SetPosition(0);
}

void TCompresor::SacarArchivo(const fs::path& ArchivoDestino, std::string ConNombre)
{
    if (ConNombre.empty())
        ConNombre = ArchivoDestino.filename().string();
    const std::vector<uint64_t> encontradas = Buscar(ConNombre);
    if (encontradas.empty())
        return;
    const std::vector<uint8_t> bytes = LeerEntrada(encontradas.front());
    try {
        EscribirArchivoSeguro(ArchivoDestino, bytes);
    } catch (const TErrorFis& e) {
        FallarOperacion(TCausaContenedor::Otra, e.what());
    }
}

void TCompresor::Cerrar()
{
    Zip();
    if (FModificado) {
        // An entry kept from the file that the password does not open would sit unreadable
        // beside the new ones: the file is written with the entries that open only.
        for (const uint64_t i : Entradas()) {
            const bool agregada =
                std::any_of(FEntradasAgregadas.begin(), FEntradasAgregadas.end(),
                            [i](const auto& a) { return a.first == i; });
            if (!agregada && !AbreConLaContrasena(i) && zip_delete(Zip(), i) < 0)
                FallarZip(zip_get_error(Zip()));
        }
    }
    const bool escribir = FModificado && CuantosArchivosCompresos() > 0;
    // Closed whatever happens below; what is not written is dropped.
    std::unique_ptr<zip, TLiberarZip> z = std::move(FZip);
    if (!escribir)
        return;

    // The archive is written into the memory source, then into the file as a whole.
    if (zip_close(z.get()) < 0)
        FallarZip(zip_get_error(z.get()));
    (void)z.release();  // zip_close freed it

    zip_source* fuente = FFuente.get();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(fuente, &st) < 0 || !(st.valid & ZIP_STAT_SIZE) ||
        zip_source_open(fuente) < 0)
        FallarZip(zip_source_error(fuente));
    std::vector<uint8_t> bytes(static_cast<size_t>(st.size));
    const zip_int64_t leidos = zip_source_read(fuente, bytes.data(), bytes.size());
    zip_source_close(fuente);
    if (leidos < 0 || static_cast<zip_uint64_t>(leidos) != st.size)
        FallarZip(zip_source_error(fuente));
    ComprobarEscrito(bytes);
    try {
        EscribirArchivoSeguro(FArchivoOriginal, bytes);
    } catch (const TErrorFis& e) {
        FallarOperacion(TCausaContenedor::Otra, e.what());
    }
}

void TCompresor::ComprobarEscrito(const std::vector<uint8_t>& Bytes) const
{
    // Whatever the archive library carried over from the old file, the new one must list every
    // entry and give each back whole: a file that would not open is no save.
    const auto fallar = [](const std::string& Detalle) {
        FallarOperacion(TCausaContenedor::EntradaDanada, "El archivo escrito no se lee: " + Detalle);
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source* fuente = zip_source_buffer_create(Bytes.data(), Bytes.size(), 0, &error);
    zip* z = fuente ? zip_open_from_source(fuente, ZIP_CHECKCONS | ZIP_RDONLY, &error) : nullptr;
    if (!z) {
        const std::string texto = zip_error_strerror(&error);
        zip_error_fini(&error);
        if (fuente)
            zip_source_free(fuente);
        fallar(texto);
    }
    zip_error_fini(&error);
    const std::unique_ptr<zip, TLiberarZip> archivo(z);
    const auto seLee = [&](zip_uint64_t Indice, zip_uint64_t Tamano, const char* Contrasena) {
        zip_file_t* entrada = zip_fopen_index_encrypted(z, Indice, 0, Contrasena);
        if (!entrada) {
            zip_error_clear(z);
            return false;
        }
        return SeLeeEntera(entrada, Tamano);
    };
    const zip_int64_t total = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        const auto indice = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, indice, 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
            fallar(zip_error_strerror(zip_get_error(z)));
        const bool cifrada = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                             st.encryption_method != ZIP_EM_NONE;
        // Each entry opens with one of the passwords its entries were added under.
        bool leida = false;
        if (!cifrada)
            leida = seLee(indice, st.size, nullptr);
        for (size_t k = 0; cifrada && !leida && k < FContrasenasUsadas.size(); ++k)
            leida = seLee(indice, st.size, FContrasenasUsadas[k].c_str());
        if (!leida)
            fallar(st.name ? st.name : "?");
    }
}

fs::path VerificarArchivoEscribible(const fs::path& Archivo, bool& EnArchivosTemporales)
{
    EnArchivosTemporales = false;
    if (SePuedeReemplazar(Archivo))
        return Archivo;
    EnArchivosTemporales = true;
    std::error_code ec;
    const fs::path temporales = fs::temp_directory_path(ec);
    if (ec)
        return {};
    // A folder of our own: a file of the same name already in the temporary folder is left
    // alone.
    std::string plantilla = (temporales / "tarvesino-XXXXXX").string();
    if (!::mkdtemp(plantilla.data()))
        return {};
    const fs::path copia = fs::path(plantilla) / Archivo.filename();
    try {
        CopiarArchivoNuevo(Archivo, copia);
    } catch (const TErrorFis&) {
        // The container cannot open a missing copy; the caller then reads the file as an
        // older project from its own name.
    }
    return copia;
}
