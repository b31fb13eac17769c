#include "Principal/UCompresor.h"

#include "Comunes/UArchivoSeguro.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UWin1252.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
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
        FTamanoLeido = static_cast<int64_t>(tamano);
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
    // A name asked with its folder, as the archive lists it, finds its entry too.
    const std::string nombre = SinCarpeta(ConNombre.c_str());
    std::vector<uint64_t> encontradas;
    for (const uint64_t i : Entradas())
        if (MismoNombre(SinCarpeta(zip_get_name(Zip(), i, ZIP_FL_ENC_RAW)), nombre))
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

uint64_t TCompresor::AgregarFuente(zip_source* Fuente, const std::string& ConNombre)
{
    zip* z = Zip();
    const std::vector<uint64_t> anteriores = Buscar(ConNombre);
    // Any failure puts back what was taken out, so the archive is as it was.
    std::vector<uint64_t> borradas;
    const auto deshacer = [&] {
        for (const uint64_t i : borradas)
            zip_unchange(z, i);
    };
    for (const uint64_t i : anteriores) {
        if (zip_delete(z, i) < 0) {
            zip_source_free(Fuente);
            deshacer();
            FallarZip(zip_get_error(z));
        }
        borradas.push_back(i);
    }
    const zip_int64_t nueva = Fuente ? zip_file_add(z, ConNombre.c_str(), Fuente, 0) : -1;
    if (nueva < 0) {
        const std::string texto = zip_error_strerror(zip_get_error(z));
        zip_source_free(Fuente);
        deshacer();
        FallarOperacion(TCausaContenedor::Otra, texto);
    }
    // An entry added as stored under that name is gone with the others.
    std::erase_if(FCrudasVigentes,
                  [&](const TEntradaCruda* c) { return MismoNombre(c->Nombre, ConNombre); });
    return static_cast<uint64_t>(nueva);
}

void TCompresor::AgregarBytes(std::vector<uint8_t> Bytes, const std::string& ConNombre)
{
    zip* z = Zip();
    // The bytes live in the container until the archive is written or dropped.
    FAgregados.push_back(std::make_unique<std::vector<uint8_t>>(std::move(Bytes)));
    FEntradasAgregadas.reserve(FEntradasAgregadas.size() + 1);
    const std::vector<uint8_t>& contenido = *FAgregados.back();
    const std::vector<uint64_t> anteriores = Buscar(ConNombre);
    const std::vector<const TEntradaCruda*> vigentes = FCrudasVigentes;
    const uint64_t indice =
        AgregarFuente(zip_source_buffer(z, contenido.data(), contenido.size(), 0), ConNombre);
    const uint16_t metodo = FContrasena.empty() ? ZIP_EM_NONE : ZIP_EM_TRAD_PKWARE;
    if (zip_file_set_encryption(z, indice, metodo,
                                FContrasena.empty() ? nullptr : FContrasena.c_str()) < 0) {
        const std::string texto = zip_error_strerror(zip_get_error(z));
        zip_delete(z, indice);
        for (const uint64_t i : anteriores)
            zip_unchange(z, i);
        FCrudasVigentes = vigentes;
        FallarOperacion(TCausaContenedor::Otra, texto);
    }
    FEntradasAgregadas.emplace_back(indice, &contenido);
    FModificado = true;
}

namespace {

/// What the archive reads an entry added as stored from: its bytes as they are, and the header
/// fields that say they are already compressed and encrypted, so that none is done again.
struct TFuenteCruda {
    const TEntradaCruda* Entrada = nullptr;
    uint64_t Posicion = 0;
    zip_error_t Error{};
};

zip_int64_t LeerFuenteCruda(void* Estado, void* Datos, zip_uint64_t Largo, zip_source_cmd_t Orden)
{
    auto* f = static_cast<TFuenteCruda*>(Estado);
    const TEntradaCruda& e = *f->Entrada;
    switch (Orden) {
    case ZIP_SOURCE_OPEN:
        f->Posicion = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const uint64_t n = std::min<uint64_t>(Largo, e.Datos.size() - f->Posicion);
        if (n > 0)
            std::memcpy(Datos, e.Datos.data() + f->Posicion, n);
        f->Posicion += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (Largo < sizeof(zip_stat_t)) {
            zip_error_set(&f->Error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* st = static_cast<zip_stat_t*>(Datos);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                    ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
        st->size = e.Tamano;
        st->comp_size = e.Datos.size();
        st->comp_method = e.Metodo;
        st->encryption_method = e.Cifrado;
        st->crc = e.Crc;
        st->mtime = static_cast<time_t>(e.Fecha);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&f->Error, Datos, Largo);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&f->Error);
        delete f;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&f->Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

void TCompresor::AgregarCruda(const TEntradaCruda& Entrada)
{
    zip* z = Zip();
    FCrudas.push_back(std::make_unique<TEntradaCruda>(Entrada));
    const TEntradaCruda& guardada = *FCrudas.back();
    auto* estado = new TFuenteCruda{&guardada, 0, {}};
    zip_error_init(&estado->Error);
    zip_source* fuente = zip_source_function(z, LeerFuenteCruda, estado);
    if (!fuente) {
        zip_error_fini(&estado->Error);
        delete estado;
        FCrudas.pop_back();
        FallarZip(zip_get_error(z));
    }
    const std::vector<uint64_t> anteriores = Buscar(Entrada.Nombre);
    const std::vector<const TEntradaCruda*> vigentes = FCrudasVigentes;
    uint64_t indice = 0;
    try {
        indice = AgregarFuente(fuente, Entrada.Nombre);
    } catch (...) {
        FCrudas.pop_back();
        throw;
    }
    // The entry's own method and encryption, so that the archive takes its bytes as they are
    // (no password: nothing is encrypted again).
    if (zip_set_file_compression(z, indice, Entrada.Metodo, 0) < 0 ||
        zip_file_set_encryption(z, indice, Entrada.Cifrado, nullptr) < 0) {
        const std::string texto = zip_error_strerror(zip_get_error(z));
        zip_delete(z, indice);
        for (const uint64_t i : anteriores)
            zip_unchange(z, i);
        FCrudasVigentes = vigentes;
        FCrudas.pop_back();
        FallarOperacion(TCausaContenedor::Otra, texto);
    }
    FCrudasVigentes.push_back(&guardada);
    FIndicesCrudos.push_back(indice);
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

std::optional<TEntradaCruda> TCompresor::SacarCruda(const std::string& ConNombre) const
{
    const std::vector<uint64_t> encontradas = Buscar(ConNombre);
    if (encontradas.empty())
        return std::nullopt;
    const uint64_t indice = encontradas.front();
    zip* z = Zip();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, indice, ZIP_FL_ENC_RAW, &st) < 0)
        FallarZip(zip_get_error(z), TCausaContenedor::EntradaDanada);
    constexpr zip_uint64_t kCampos = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE |
                                     ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD |
                                     ZIP_STAT_CRC | ZIP_STAT_MTIME;
    if ((st.valid & kCampos) != kCampos)
        FallarOperacion(TCausaContenedor::EntradaDanada, "Faltan campos de la entrada");
    // Only what the archive can write back as it came: a method or an encryption it does not
    // know could not be stored again.
    if (!zip_compression_method_supported(st.comp_method, 1) ||
        (st.encryption_method != ZIP_EM_NONE &&
         !zip_encryption_method_supported(st.encryption_method, 1)))
        FallarOperacion(TCausaContenedor::EntradaDanada,
                        "La entrada usa un metodo que no se puede conservar");
    // Its stored bytes lie inside the file read: no more than it holds.
    if (st.comp_size > static_cast<zip_uint64_t>(FTamanoLeido))
        FallarOperacion(TCausaContenedor::EntradaDanada,
                        "La entrada declara " + std::to_string(st.comp_size) + " bytes guardados");

    struct TCerrarEntrada {
        void operator()(zip_file_t* F) const { zip_fclose(F); }
    };
    // As stored: neither decrypted nor inflated, so no password and no checksum is asked.
    const std::unique_ptr<zip_file_t, TCerrarEntrada> entrada(
        zip_fopen_index(z, indice, ZIP_FL_ENCRYPTED | ZIP_FL_COMPRESSED));
    if (!entrada)
        FallarZip(zip_get_error(z), TCausaContenedor::EntradaDanada);
    TEntradaCruda cruda;
    cruda.Nombre = st.name;
    cruda.Metodo = st.comp_method;
    cruda.Cifrado = st.encryption_method;
    cruda.Crc = st.crc;
    cruda.Tamano = st.size;
    cruda.Fecha = static_cast<int64_t>(st.mtime);
    const auto declarado = static_cast<int64_t>(st.comp_size);
    cruda.Datos.resize(static_cast<size_t>(declarado) + 1);
    int64_t leidos = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entrada.get(), cruda.Datos.data() + leidos,
                                        static_cast<zip_uint64_t>(declarado + 1 - leidos));
        // The archive checks the checksum of an entry stored uncompressed even as stored: a
        // failed one has given all its bytes all the same.
        if (n < 0 && leidos == declarado &&
            zip_error_code_zip(zip_file_get_error(entrada.get())) == ZIP_ER_CRC)
            break;
        if (n < 0)
            FallarZip(zip_file_get_error(entrada.get()), TCausaContenedor::EntradaDanada);
        leidos += n;
        if (n == 0 || leidos > declarado)
            break;
    }
    if (leidos != declarado)
        FallarOperacion(TCausaContenedor::EntradaDanada,
                        "Los bytes guardados de la entrada no son los que declara");
    cruda.Datos.resize(static_cast<size_t>(declarado));
    return cruda;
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
                            [i](const auto& a) { return a.first == i; }) ||
                std::find(FIndicesCrudos.begin(), FIndicesCrudos.end(), i) != FIndicesCrudos.end();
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
    RestituirCrc(bytes);
    ComprobarEscrito(bytes);
    try {
        EscribirArchivoSeguro(FArchivoOriginal, bytes);
    } catch (const TErrorFis& e) {
        FallarOperacion(TCausaContenedor::Otra, e.what());
    }
}

static uint32_t Leer32(const std::vector<uint8_t>& B, size_t I)
{
    return uint32_t(B[I]) | uint32_t(B[I + 1]) << 8 | uint32_t(B[I + 2]) << 16 |
           uint32_t(B[I + 3]) << 24;
}

static uint16_t Leer16(const std::vector<uint8_t>& B, size_t I)
{
    return static_cast<uint16_t>(B[I] | B[I + 1] << 8);
}

static void Poner32(std::vector<uint8_t>& B, size_t I, uint32_t V)
{
    for (int k = 0; k < 4; ++k)
        B[I + size_t(k)] = static_cast<uint8_t>(V >> (8 * k));
}

void TCompresor::RestituirCrc(std::vector<uint8_t>& Bytes) const
{
    // The archive checksums and counts an entry stored uncompressed as it writes it, even one
    // added as stored: what it counts are then the encrypted bytes, or damaged ones. The
    // checksum and size the entry came with are put back in the directory and in the entry's
    // own header (ComprobarEscrito checks them).
    const bool hay = std::any_of(FCrudasVigentes.begin(), FCrudasVigentes.end(),
                                 [](const TEntradaCruda* c) { return c->Metodo == ZIP_CM_STORE; });
    if (!hay || Bytes.size() < 22)
        return;
    size_t fin = Bytes.size() - 22; // the end of the directory, found from the file's end
    while (fin > 0 && Leer32(Bytes, fin) != 0x06054b50)
        --fin;
    if (Leer32(Bytes, fin) != 0x06054b50)
        return;
    const size_t cuantas = Leer16(Bytes, fin + 10);
    size_t i = Leer32(Bytes, fin + 16);
    for (size_t n = 0; n < cuantas && i + 46 <= fin && Leer32(Bytes, i) == 0x02014b50; ++n) {
        const size_t largo = Leer16(Bytes, i + 28);
        const std::string nombre(Bytes.begin() + std::ptrdiff_t(i + 46),
                                 Bytes.begin() + std::ptrdiff_t(std::min(i + 46 + largo, fin)));
        const size_t local = Leer32(Bytes, i + 42);
        for (const TEntradaCruda* c : FCrudasVigentes)
            if (c->Metodo == ZIP_CM_STORE && c->Nombre == nombre && local + 30 <= i &&
                Leer32(Bytes, local) == 0x04034b50) {
                Poner32(Bytes, i + 16, c->Crc);
                Poner32(Bytes, i + 24, static_cast<uint32_t>(c->Tamano));
                Poner32(Bytes, local + 14, c->Crc);
                Poner32(Bytes, local + 22, static_cast<uint32_t>(c->Tamano));
                // A descriptor after the bytes repeats both.
                size_t d = local + 30 + Leer16(Bytes, local + 26) + Leer16(Bytes, local + 28) +
                           c->Datos.size();
                if ((Leer16(Bytes, local + 6) & 0x08) && d + 16 <= i) {
                    if (Leer32(Bytes, d) == 0x08074b50)
                        d += 4;
                    Poner32(Bytes, d, c->Crc);
                    Poner32(Bytes, d + 8, static_cast<uint32_t>(c->Tamano));
                }
            }
        i += 46 + largo + Leer16(Bytes, i + 30) + Leer16(Bytes, i + 32);
    }
}

/// Whether the entry Indice of Z, described by St, stores exactly Cruda's bytes and fields.
static bool MismaCruda(zip* Z, zip_uint64_t Indice, const zip_stat_t& St,
                       const TEntradaCruda& Cruda)
{
    if (!(St.valid & ZIP_STAT_COMP_SIZE) || St.comp_size != Cruda.Datos.size() ||
        St.size != Cruda.Tamano || St.crc != Cruda.Crc || St.comp_method != Cruda.Metodo ||
        St.encryption_method != Cruda.Cifrado)
        return false;
    zip_file_t* entrada = zip_fopen_index(Z, Indice, ZIP_FL_ENCRYPTED | ZIP_FL_COMPRESSED);
    if (!entrada) {
        zip_error_clear(Z);
        return false;
    }
    std::vector<uint8_t> bytes(Cruda.Datos.size() + 1);
    zip_uint64_t leidos = 0;
    zip_int64_t n = 0;
    while (leidos < bytes.size() &&
           (n = zip_fread(entrada, bytes.data() + leidos, bytes.size() - leidos)) > 0)
        leidos += static_cast<zip_uint64_t>(n);
    // As SacarCruda takes it: a failed checksum after all the bytes is the entry's own damage.
    const bool crc = n < 0 && zip_error_code_zip(zip_file_get_error(entrada)) == ZIP_ER_CRC;
    zip_fclose(entrada);
    return (n >= 0 || crc) && leidos == Cruda.Datos.size() &&
           std::equal(Cruda.Datos.begin(), Cruda.Datos.end(), bytes.begin());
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
        if (zip_stat_index(z, indice, ZIP_FL_ENC_RAW, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
            fallar(zip_error_strerror(zip_get_error(z)));
        const std::string nombre = (st.valid & ZIP_STAT_NAME) ? st.name : "?";
        // An entry added as stored is the same stored bytes, whether they can be read or not.
        const auto cruda = std::find_if(FCrudasVigentes.begin(), FCrudasVigentes.end(),
                                        [&](const auto* c) { return c->Nombre == nombre; });
        if (cruda != FCrudasVigentes.end()) {
            if (!MismaCruda(z, indice, st, **cruda))
                fallar(nombre);
            continue;
        }
        const bool cifrada = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                             st.encryption_method != ZIP_EM_NONE;
        // Each entry opens with one of the passwords its entries were added under.
        bool leida = false;
        if (!cifrada)
            leida = seLee(indice, st.size, nullptr);
        for (size_t k = 0; cifrada && !leida && k < FContrasenasUsadas.size(); ++k)
            leida = seLee(indice, st.size, FContrasenasUsadas[k].c_str());
        if (!leida)
            fallar(nombre);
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
