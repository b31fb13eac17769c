/*
 * Exercises TCompresor, which keeps named entries in password-protected zip files, on real files
 * in a temporary folder made for each test. Helpers build archives through TCompresor itself,
 * through libzip, or byte by byte, and the tests then reopen them and compare contents, entry
 * lists or error causes. What is added reaches the disk only at Cerrar, so a test closes the
 * writer before it reads the result back. The write faults armed with FallarEscrituraEnPaso
 * outlive a compressor, and the fixture disarms them when a test ends.
 */
#include "Principal/UCompresor.h"

#include "ApoyoPruebas.h"
#include "Comunes/UArchivoSeguro.h"
#include "Comunes/UDatosMemoria.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

// Reads up to the end of the stream without asking for the file's size. A file that cannot be
// opened comes back as an empty vector, not as an error.
std::vector<uint8_t> Leer(const fs::path& Archivo)
{
    std::ifstream f(Archivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Replaces whatever the file held. The stream is a temporary, closed at the end of the statement,
// so the bytes can be read back as soon as this returns.
void Escribir(const fs::path& Archivo, const std::vector<uint8_t>& Bytes)
{
    std::ofstream(Archivo, std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

std::vector<uint8_t> Bytes(const std::string& Texto)
{
    return {Texto.begin(), Texto.end()};
}

TDatosEnMemoria Espacio(const std::string& Texto)
{
    TDatosEnMemoria s;
    LlenarCon(s, Bytes(Texto));
    return s;
}

// Takes the whole buffer whatever its position, so a check also sees what stood there before an
// extraction.
std::string Texto(const TDatosEnMemoria& S)
{
    return {S.Datos().begin(), S.Datos().end()};
}

// Bytes that do not compress, so that an archive takes many writes.
std::string Ruido(size_t Cuantos, uint32_t Semilla)
{
    std::string s(Cuantos, ' ');
    for (char& c : s) {
        // Unsigned arithmetic wraps at 32 bits, and the top byte is taken because the low bits of
        // such a generator repeat soon. A seed of 0 gives 1013904223, whose top byte is 60. The
        // same seed gives the same bytes again, so a test can rebuild the expected content instead
        // of keeping it.
        Semilla = Semilla * 1664525u + 1013904223u;
        c = static_cast<char>(Semilla >> 24);
    }
    return s;
}

// Used both for what to write and for what to expect; when written, the order in the vector is the
// order in which entries are added.
struct TEntrada {
    std::string Nombre;
    std::string Contenido;
};

// Opens the file as it stands, so on an existing archive it replaces or adds the given entries and
// keeps the others. A test that needs a fresh archive has to remove the file first. The password
// is set before the entries because each one is encrypted with the password in force when it is
// added.
void Guardar(const fs::path& Archivo, const std::vector<TEntrada>& Entradas,
             const std::string& Contrasena = kContrasenaArchivo)
{
    TCompresor c(Archivo);
    c.SetContrasena(Contrasena);
    for (const TEntrada& e : Entradas)
        c.AgregarEspacio(Espacio(e.Contenido), e.Nombre);
    c.Cerrar();
}

// Opens the file anew with the program's password. An absent name leaves the buffer empty, so an
// empty result does not tell a missing entry from an empty one.
std::string Sacar(const fs::path& Archivo, const std::string& Nombre)
{
    TCompresor c(Archivo);
    TDatosEnMemoria s;
    c.SacarEspacio(s, Nombre);
    return Texto(s);
}

// An archive made by libzip itself, names as given (folders and letter case included).
void CrearZip(const fs::path& Archivo, const std::vector<TEntrada>& Entradas,
              const char* Contrasena = kContrasenaArchivo)
{
    int error = 0;
    // ZIP_TRUNCATE drops an archive already at that path, so the helper can be called over and
    // over on the same file.
    zip_t* z = zip_open(Archivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const TEntrada& e : Entradas) {
        // The last argument 0 leaves the buffer with the caller: libzip reads it when zip_close
        // writes the archive, so Entradas must stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(z, e.Contenido.data(), e.Contenido.size(), 0);
        const zip_int64_t i = zip_file_add(z, e.Nombre.c_str(), s, 0);
        ASSERT_GE(i, 0);
        // A null password leaves the entries unencrypted.
        if (Contrasena) {
            ASSERT_EQ(zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_TRAD_PKWARE, Contrasena),
                      0);
        }
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Whether the program's password gets past the encryption header of Archivo's entry Nombre.
bool LaContrasenaPasaLaCabecera(const fs::path& Archivo, const char* Nombre)
{
    int error = 0;
    zip_t* z = zip_open(Archivo.c_str(), ZIP_RDONLY, &error);
    if (!z)
        return false;
    // Opening the entry checks the password against the encryption header only. No data is read,
    // so success here does not mean that the content would decrypt properly.
    zip_file_t* entrada = zip_fopen_encrypted(z, Nombre, 0, kContrasenaArchivo);
    if (entrada)
        zip_fclose(entrada);
    // Closes the archive without writing anything to it.
    zip_discard(z);
    return entrada != nullptr;
}

// Appends the low 16 bits with the low byte first, the order zip headers use; higher bits are
// dropped.
void Poner16(std::vector<uint8_t>& B, uint32_t V)
{
    B.push_back(uint8_t(V));
    B.push_back(uint8_t(V >> 8));
}

// Low half first, so 0x04034b50 goes in as 50 4B 03 04.
void Poner32(std::vector<uint8_t>& B, uint32_t V)
{
    Poner16(B, V & 0xFFFF);
    Poner16(B, V >> 16);
}

// A project file of one unencrypted entry "ArchivoModelo" that inflates to Mebibytes MiB of
// zeros and declares Declarado bytes. One fully flushed deflate block of a MiB is repeated, so a
// 1 GiB bomb is made in memory from about a megabyte and without deflating a gigabyte.
std::vector<uint8_t> Bomba(uint32_t Mebibytes, uint32_t Declarado)
{
    const std::vector<uint8_t> ceros(size_t{1} << 20, 0);
    std::vector<uint8_t> bloque(size_t{1} << 16);
    z_stream z{};
    // Negative window bits ask for a raw deflate stream, without the zlib header and trailer,
    // which is how a zip entry stores its data.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_RLE), Z_OK);
    z.next_in = const_cast<uint8_t*>(ceros.data());
    z.avail_in = uInt(ceros.size());
    z.next_out = bloque.data();
    z.avail_out = uInt(bloque.size());
    // A full flush ends on a byte boundary and forgets the history, so copies of the block can be
    // set one after another and each inflates without looking back at the previous one.
    EXPECT_EQ(deflate(&z, Z_FULL_FLUSH), Z_OK);
    EXPECT_EQ(z.avail_in, 0u);
    // Keeps only what deflate wrote; avail_out is the part of the buffer left over.
    bloque.resize(bloque.size() - z.avail_out);
    deflateEnd(&z);

    std::vector<uint8_t> datos;
    uLong crc = crc32(0, nullptr, 0);
    const uLong crcBloque = crc32(0, ceros.data(), uInt(ceros.size()));
    for (uint32_t i = 0; i < Mebibytes; ++i) {
        datos.insert(datos.end(), bloque.begin(), bloque.end());
        // Works out the checksum of the joined data from the checksums of its pieces, so the zeros
        // need not be gone through once for each MiB.
        crc = crc32_combine(crc, crcBloque, z_off_t(ceros.size()));
    }
    datos.push_back(0x03);  // an empty final block
    datos.push_back(0x00);

    const std::string nombre = "ArchivoModelo";
    // The 26 bytes that the local header and the central directory entry have in common. It
    // captures by reference and must run after datos is complete and crc is final. The caller
    // writes the signature before it, and in the central entry the "made by" field as well.
    const auto cabecera = [&](std::vector<uint8_t>& b) {
        Poner16(b, 20);  // version needed
        Poner16(b, 0);   // flags
        Poner16(b, 8);   // deflate
        Poner16(b, 0);   // time
        Poner16(b, 0x21);  // 1 January 1980
        Poner32(b, uint32_t(crc));
        Poner32(b, uint32_t(datos.size()));
        Poner32(b, Declarado);
        Poner16(b, uint32_t(nombre.size()));
        Poner16(b, 0);  // extra field
    };
    std::vector<uint8_t> zip;
    Poner32(zip, 0x04034b50);
    cabecera(zip);
    zip.insert(zip.end(), nombre.begin(), nombre.end());
    zip.insert(zip.end(), datos.begin(), datos.end());
    // Noted before the directory is appended, since the closing record has to point at its first
    // byte.
    const auto central = uint32_t(zip.size());
    Poner32(zip, 0x02014b50);
    Poner16(zip, 20);  // made by
    cabecera(zip);
    for (int i = 0; i < 3; ++i)
        Poner16(zip, 0);  // comment, disk, internal attributes
    Poner32(zip, 0);      // external attributes
    Poner32(zip, 0);      // local header at 0
    zip.insert(zip.end(), nombre.begin(), nombre.end());
    // One entry: 46 bytes of fixed fields and 13 of name make 59.
    const auto tamanoCentral = uint32_t(zip.size()) - central;
    // The end record: two disk numbers, the entry count for this disk and in total, the
    // directory's size and offset, and an empty comment. That is 22 bytes, a size on which the
    // bomb test relies to count back from the end of the file.
    Poner32(zip, 0x06054b50);
    Poner16(zip, 0);
    Poner16(zip, 0);
    Poner16(zip, 1);
    Poner16(zip, 1);
    Poner32(zip, tamanoCentral);
    Poner32(zip, central);
    Poner16(zip, 0);
    return zip;
}

// Searching backwards from position 0 can match only at the start, so this is a test for a prefix.
// Failed extractions and saves carry these words on a line of their own; a failure to open does
// not.
bool EmpiezaConNoSePudo(const TErrorFis& e)
{
    return std::string(e.what()).rfind(std::string(kNoSePudoCompletar) + "\r\n", 0) == 0;
}

// Lets the shell look the name up in its path and goes by the exit status, with the output thrown
// away.
bool HayPrograma(const char* Nombre)
{
    return std::system(("command -v " + std::string(Nombre) + " >/dev/null 2>&1").c_str()) == 0;
}

// Single quotes keep spaces and shell signs literal; the path itself must hold no single quote.
std::string Citar(const fs::path& Ruta)
{
    return "'" + Ruta.string() + "'";
}

// Gives each test an empty folder of its own, so a test can list the folder and notice any file
// that a save left behind.
class UCompresor : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so it needs a string that can be changed and
        // not a constant.
        std::string plantilla = (fs::temp_directory_path() / "ucompresor-XXXXXX").string();
        ASSERT_NE(::mkdtemp(plantilla.data()), nullptr);
        FCarpeta = plantilla;
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion may leave a write fault armed; without this the
        // next test would inherit it.
        FallarEscrituraEnPaso(0);
        // The overload with an error code keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(FCarpeta, ec);
    }
    fs::path Ruta(const std::string& Nombre) const { return FCarpeta / Nombre; }
    // Sorted because a folder is listed in no fixed order. Subfolders, links and leftover
    // temporary files count as well.
    std::vector<std::string> Archivos() const
    {
        std::vector<std::string> nombres;
        for (const auto& e : fs::directory_iterator(FCarpeta))
            nombres.push_back(e.path().filename().string());
        std::sort(nombres.begin(), nombres.end());
        return nombres;
    }

    fs::path FCarpeta;
};

}  // namespace

// Covers the round trip with plain, incompressible and empty contents, then the entry list, and
// last what an extraction does to a buffer already in use.
TEST_F(UCompresor, LoQueSeEscribeSeLeeIgual)
{
    const fs::path f = Ruta("modelo.trm");
    const std::string modelo = Ruido(5000, 1);
    Guardar(f, {{"VersionTarvesino", std::string(28, '\x05')},
                {"ArchivoModelo", modelo},
                {"PresentacionResultados", ""}});
    EXPECT_EQ(Archivos(), std::vector<std::string>{"modelo.trm"});

    TCompresor c(f);
    ASSERT_EQ(c.CuantosArchivosCompresos(), 3);
    const TArchivoCompreso a = c.GetListaArchivos(1);
    EXPECT_EQ(a.Nombre, "ArchivoModelo");
    EXPECT_EQ(a.Tamano, 5000);
    EXPECT_GT(a.TamanoCompreso, 0);
    EXPECT_EQ(c.GetListaArchivos(2).Nombre, "PresentacionResultados");
    EXPECT_EQ(c.GetListaArchivos(2).Tamano, 0);
    // With three entries, -1 and 3 lie just outside either end of the list; both must give a blank
    // record instead of an error.
    for (const int fuera : {-1, 3}) {
        const TArchivoCompreso nada = c.GetListaArchivos(fuera);
        EXPECT_EQ(nada.Nombre, "");
        EXPECT_EQ(nada.Tamano, 0);
        EXPECT_EQ(nada.TamanoCompreso, 0);
    }

    TDatosEnMemoria s;
    s.EscribirPuntero("xy", 2);  // written at the position, then rewound
    c.SacarEspacio(s, "ArchivoModelo");
    EXPECT_EQ(Texto(s), "xy" + modelo);
    EXPECT_EQ(s.Position(), 0);

    TDatosEnMemoria vacio;
    c.SacarEspacio(vacio, "PresentacionResultados");
    EXPECT_EQ(vacio.Size(), 0);

    TDatosEnMemoria intacto = Espacio("previo");
    intacto.SetPosition(3);
    c.SacarEspacio(intacto, "ArchivoInfluencias");  // absent: nothing happens
    EXPECT_EQ(Texto(intacto), "previo");
    EXPECT_EQ(intacto.Position(), 3);
    c.Cerrar();
}

// A lookup compares only the last part of the path and ignores letter case, on the stored name as
// well as on the requested one.
TEST_F(UCompresor, LosNombresNoDistinguenMayusculasNiCarpetas)
{
    const fs::path f = Ruta("ajeno.trm");
    CrearZip(f, {{"carpeta/ArchivoModelo", "A"}, {"ARCHIVOMODELO", "B"}, {"otra", "C"}});
    EXPECT_EQ(Sacar(f, "archivomodelo"), "A");  // the first in archive order
    EXPECT_EQ(Sacar(f, "ArchivoMODELO"), "A");
    EXPECT_EQ(Sacar(f, "OTRA"), "C");
    // A folder's name alone is no entry, so nothing is extracted.
    EXPECT_EQ(Sacar(f, "carpeta"), "");
    // Asked as the archive lists it, with its folder: an entry of another build kept by name.
    EXPECT_EQ(Sacar(f, "carpeta/ArchivoModelo"), "A");
    // The requested folder is dropped too: the archive has no folder "otra", yet its entry "otra"
    // is found.
    EXPECT_EQ(Sacar(f, "otra/Otra"), "C");
}

// The first addition takes the place of both stored entries whose names match, and the second
// replaces the first. From three entries that leaves "otra" and the last one added.
TEST_F(UCompresor, AgregarReemplazaCadaEntradaDelMismoNombre)
{
    const fs::path f = Ruta("ajeno.trm");
    CrearZip(f, {{"carpeta/ArchivoModelo", "A"}, {"ARCHIVOMODELO", "B"}, {"otra", "C"}});
    {
        TCompresor c(f);
        c.AgregarEspacio(Espacio("primero"), "ArchivoModelo");
        c.AgregarEspacio(Espacio("nuevo"), "archivoMODELO");
        EXPECT_EQ(c.CuantosArchivosCompresos(), 2);
        TDatosEnMemoria s;
        c.SacarEspacio(s, "ArchivoModelo");  // added in this same opening
        EXPECT_EQ(Texto(s), "nuevo");
        c.Cerrar();
    }
    TCompresor c(f);
    ASSERT_EQ(c.CuantosArchivosCompresos(), 2);
    // The kept entry comes first and the new one after it, spelled as in the last addition.
    EXPECT_EQ(c.GetListaArchivos(0).Nombre, "otra");
    EXPECT_EQ(c.GetListaArchivos(1).Nombre, "archivoMODELO");
    TDatosEnMemoria s, otra;
    c.SacarEspacio(s, "ArchivoModelo");
    c.SacarEspacio(otra, "otra");
    EXPECT_EQ(Texto(s), "nuevo");
    EXPECT_EQ(Texto(otra), "C");
}

// Keeping the entries in front lets the archive be rewritten partly in place: every position
// of the change must leave every entry readable.
TEST_F(UCompresor, CambiarUnaEntradaConservaLasDemas)
{
    // Unequal sizes make a replacement longer or shorter than what it replaces, so the entries
    // behind it have to move. In the third case, 4000 bytes take the place of 100.
    const std::string a = Ruido(3000, 10), b = Ruido(100, 11), c = Ruido(50, 12);
    struct Caso {
        const char* Nombre;
        std::vector<TEntrada> Cambios;
        std::vector<TEntrada> Esperado;
    };
    const Caso casos[] = {
        {"la última", {{"B", "b2"}}, {{"A", a}, {"B", "b2"}, {"C", c}}},
        {"una nueva al final", {{"D", "d"}}, {{"A", a}, {"B", b}, {"C", c}, {"D", "d"}}},
        {"la del medio", {{"B", Ruido(4000, 13)}}, {{"A", a}, {"B", Ruido(4000, 13)}, {"C", c}}},
        {"la primera", {{"A", "a2"}}, {{"A", "a2"}, {"B", b}, {"C", c}}},
        {"dos", {{"C", ""}, {"B", "b3"}}, {{"A", a}, {"B", "b3"}, {"C", ""}}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.Nombre);
        const fs::path f = Ruta("modelo.trm");
        // Without this, the entry D added by one case would still be there in the next and spoil
        // its count.
        fs::remove(f);
        Guardar(f, {{"A", a}, {"B", b}, {"C", c}});
        // This second call opens the archive just written and changes only the entries named by
        // the case.
        Guardar(f, k.Cambios);
        TCompresor z(f);
        EXPECT_EQ(z.CuantosArchivosCompresos(), int(k.Esperado.size()));
        for (const TEntrada& e : k.Esperado) {
            TDatosEnMemoria s;
            z.SacarEspacio(s, e.Nombre);
            EXPECT_EQ(Texto(s), e.Contenido) << e.Nombre;
        }
    }
}

// Opening with Reemplazar starts from an empty list, even over a file with entries or one that is
// no archive at all.
TEST_F(UCompresor, ReemplazarNoLeeNiConservaNadaDelArchivo)
{
    // Neither a zip archive nor anything else in the file's place is read: only what was added
    // is written, through the file's own name.
    const fs::path f = Ruta("viejo.trm");
    for (const bool esZip : {true, false}) {
        SCOPED_TRACE(esZip);
        if (esZip)
            Guardar(f, {{"A", "a"}, {"B", "b"}});
        else
            Escribir(f, {'n', 'o'});
        TCompresor z(f, TCompresor::TApertura::Reemplazar);
        EXPECT_EQ(z.CuantosArchivosCompresos(), 0);
        TDatosEnMemoria s = Espacio("nueva");
        z.AgregarEspacio(s, "B");
        z.Cerrar();
        TCompresor leido(f);
        // Only B is there: the A of the zip round did not come through, although an ordinary
        // opening would have kept it.
        EXPECT_EQ(leido.CuantosArchivosCompresos(), 1);
        EXPECT_EQ(Sacar(f, "B"), "nueva");
    }
}

// An independent reader confirms the format, since a mistake made alike in writing and reading
// would go unseen if TCompresor only read its own files.
TEST_F(UCompresor, ElUnzipDelSistemaLeeElArchivoConLaContrasena)
{
    if (!HayPrograma("unzip"))
        GTEST_SKIP() << "unzip no está instalado";
    const fs::path f = Ruta("modelo.trm");
    const std::string modelo = Ruido(3000, 2);
    Guardar(f, {{"ArchivoModelo", modelo}, {"PropiedadesModelo", "ventana"}});

    const fs::path salida = Ruta("salida");
    // The -t option unpacks and checks each entry without writing it out; the later -p sends the
    // bare content to standard output.
    EXPECT_EQ(std::system(("unzip -qq -P QWHBNMLuva -t " + Citar(f)).c_str()), 0);
    EXPECT_EQ(
        std::system(("unzip -qq -P QWHBNMLuva -p " + Citar(f) + " ArchivoModelo > " + Citar(salida))
                        .c_str()),
        0);
    EXPECT_EQ(Leer(salida), Bytes(modelo));
    // Encrypted indeed: another password does not read it.
    EXPECT_NE(std::system(
                  ("unzip -qq -P otra -p " + Citar(f) + " ArchivoModelo >/dev/null 2>&1").c_str()),
              0);
}

TEST_F(UCompresor, LeeLoQueCifraElZipDelSistema)
{
    if (!HayPrograma("zip"))
        GTEST_SKIP() << "zip no está instalado";
    fs::create_directories(Ruta("carpeta"));
    const std::string modelo = Ruido(2000, 3);
    Escribir(Ruta("carpeta/ArchivoModelo"), Bytes(modelo));
    const fs::path f = Ruta("hecho-con-zip.trm");
    // Run from inside the folder so that the entry is stored with the relative name
    // "carpeta/ArchivoModelo". The lookup that follows gives neither the folder nor the same
    // letter case.
    ASSERT_EQ(std::system(("cd " + Citar(FCarpeta) + " && zip -q -P QWHBNMLuva " + Citar(f) +
                           " carpeta/ArchivoModelo")
                              .c_str()),
              0);
    EXPECT_EQ(Sacar(f, "ARCHIVOMODELO"), modelo);
}

// Each damaged file must be refused, either on opening or on extracting, and must stay byte for
// byte as it was.
TEST_F(UCompresor, LoQueNoEsUnArchivoLegibleFallaSinTocarlo)
{
    Guardar(Ruta("bueno.trm"), {{"ArchivoModelo", Ruido(500, 4)}});
    const std::vector<uint8_t> bueno = Leer(Ruta("bueno.trm"));
    struct Caso {
        const char* Nombre;
        std::vector<uint8_t> Bytes;
    };
    // The central directory's entry with its flags saying "strong encryption".
    std::vector<uint8_t> cifradoDesconocido = bueno;
    const uint8_t firma[] = {0x50, 0x4B, 0x01, 0x02};
    // The flags start 8 bytes into a central directory entry, after the signature and two version
    // fields. 0x41 sets bit 0, encrypted, and bit 6, strong encryption.
    const auto central = std::search(bueno.begin(), bueno.end(), std::begin(firma),
                                     std::end(firma)) - bueno.begin();
    cifradoDesconocido[size_t(central) + 8] |= 0x41;
    const Caso casos[] = {
        {"texto", Bytes("no soy un archivo zip")},
        {"cifrado desconocido", cifradoDesconocido},
        {"archivo cortado", {bueno.begin(), bueno.begin() + long(bueno.size() / 2)}},
        {"sin el último byte", {bueno.begin(), bueno.end() - 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        const fs::path f = Ruta("malo.trm");
        Escribir(f, c.Bytes);
        // The block spans opening and extraction because the cases need not fail at the same step.
        EXPECT_THROW(
            {
                TCompresor z(f);
                TDatosEnMemoria s;
                z.SacarEspacio(s, "ArchivoModelo");
            },
            TErrorFis);
        EXPECT_EQ(Leer(f), c.Bytes);
    }
    EXPECT_THROW(TCompresor{FCarpeta}, TErrorFis);  // a folder
    EXPECT_THROW(TCompresor{fs::path()}, TErrorFis);
}

// A failed extraction leaves the buffer as it was, and the same open compressor can then be given
// the right password and used again.
TEST_F(UCompresor, OtraContrasenaNoAbreLasEntradas)
{
    const fs::path f = Ruta("otra.trm");
    Guardar(f, {{"ArchivoModelo", "secreto"}}, "otra");
    TCompresor c(f);
    TDatosEnMemoria s = Espacio("previo");
    try {
        c.SacarEspacio(s, "ArchivoModelo");
        ADD_FAILURE() << "leyó con la contraseña equivocada";
    } catch (const TErrorFis& e) {
        EXPECT_TRUE(EmpiezaConNoSePudo(e)) << e.what();
    }
    EXPECT_EQ(Texto(s), "previo");
    c.SetContrasena("otra");
    // Extraction writes at the current position, so moving to the end makes the content follow
    // "previo" instead of overwriting it.
    s.SetPosition(s.Size());
    c.SacarEspacio(s, "ArchivoModelo");
    EXPECT_EQ(Texto(s), "previosecreto");
}

// Tries declared sizes that are too large or too small, and limits below either the content or the
// archive. Each must end in an error.
TEST_F(UCompresor, TamanosQueMientenOQuePasanElLimite)
{
    const std::string grande(100000, '\0');  // compresses to a few hundred bytes
    const fs::path bueno = Ruta("bueno.trm");
    CrearZip(bueno, {{"Grande", grande}});
    const std::vector<uint8_t> bytes = Leer(bueno);
    // The uncompressed size of the central directory's entry, 24 bytes into it.
    const uint8_t firma[] = {0x50, 0x4B, 0x01, 0x02};
    const auto central =
        std::search(bytes.begin(), bytes.end(), std::begin(firma), std::end(firma)) - bytes.begin();
    // A search that finds nothing returns the end, which would make central equal to the file's
    // size and put the patch outside the buffer.
    ASSERT_LT(size_t(central), bytes.size());

    struct Caso {
        const char* Nombre;
        uint32_t Declarado;
        int64_t Limite;
    };
    // The last two cases write back the true size, 100000, so only the limit refuses them: 65536
    // is less than the content, and 100 is less than the archive file itself.
    const Caso casos[] = {
        {"3 GiB declarados", 0xC0000000u, TCompresor::kTamanoMaximo},
        {"menos de lo que hay", 50, TCompresor::kTamanoMaximo},
        {"más de lo que hay", 200000, TCompresor::kTamanoMaximo},
        {"verdadero pero sobre el límite", 100000, 65536},
        {"archivo sobre el límite", 100000, 100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        std::vector<uint8_t> b = bytes;
        // Low byte first: 200000 is 0x00030D40 and goes in as 40 0D 03 00.
        for (int i = 0; i < 4; ++i)
            b[size_t(central) + 24 + size_t(i)] = uint8_t(c.Declarado >> (8 * i));
        const fs::path f = Ruta("danado.trm");
        Escribir(f, b);
        EXPECT_THROW(
            {
                TCompresor z(f, c.Limite);
                TDatosEnMemoria s;
                z.SacarEspacio(s, "Grande");
            },
            TErrorFis);
    }
    // The unpatched archive reads whole, so the refusals come from the patched size or the limit
    // and not from the archive.
    EXPECT_EQ(Sacar(bueno, "Grande"), grande);
}

// The limit also holds for the sum of what one opening extracts. With 150000 allowed, "Uno" uses
// 100000, "Dos" would bring it to 200000 and is refused, and "Tres" brings it only to 100001.
TEST_F(UCompresor, LasEntradasDeUnaAperturaNoPasanJuntasElLimite)
{
    // Each entry is within the limit; the second would take the opening past it.
    const std::string grande(100000, '\0');
    const fs::path f = Ruta("dos.trm");
    CrearZip(f, {{"Uno", grande}, {"Dos", grande}, {"Tres", "t"}});
    TCompresor z(f, 150000);
    TDatosEnMemoria uno, dos, tres;
    z.SacarEspacio(uno, "Uno");
    EXPECT_EQ(uno.Size(), 100000);
    try {
        z.SacarEspacio(dos, "Dos");
        ADD_FAILURE() << "leyó más que el límite";
    } catch (const TErrorContenedor& e) {
        EXPECT_EQ(e.Causa(), TCausaContenedor::EntradaDanada);
    }
    // The refused entry leaves nothing in its buffer, and its size is not charged against the
    // limit, or "Tres" would fail too.
    EXPECT_EQ(dos.Size(), 0);
    z.SacarEspacio(tres, "Tres");  // what still fits is read
    EXPECT_EQ(tres.Size(), 1);
}

// A gigabyte packed into less than 2 MiB must be refused whether it declares its size truly or
// not, and the buffer must keep what it held.
TEST_F(UCompresor, UnaBombaSeRechazaAntesDeInflarla)
{
    // The fixture is a true deflate stream: a small one reads back whole.
    const fs::path f = Ruta("bomba.trm");
    Escribir(f, Bomba(3, 3u << 20));
    EXPECT_EQ(Sacar(f, "ArchivoModelo"), std::string(size_t{3} << 20, '\0'));

    struct Caso {
        const char* Nombre;
        uint32_t Declarado;
        const char* Motivo;
    };
    const Caso casos[] = {
        // Refused by the size it declares: nothing is inflated.
        {"declara su giga", 1u << 30, "declara"},
        // Inflating stops one byte past what it declares.
        {"declara mil bytes", 1000, "mayor de lo que declara"},
    };
    // Built once with a declared size of 0; each case patches its own size into a copy.
    const std::vector<uint8_t> giga = Bomba(1024, 0);
    EXPECT_LT(giga.size(), size_t{2} << 20);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        std::vector<uint8_t> b = giga;
        // In the local header the field lies at 4 + 10 + 8 = 22, after the signature, five 16-bit
        // fields, the checksum and the compressed size. Counting back from the file's end over the
        // 22-byte end record, the 13-byte name and the 46-byte fixed part reaches the central
        // entry, where the field is 24 bytes in.
        for (int i = 0; i < 4; ++i)  // the declared size in both headers
            for (const size_t en : {size_t{22}, giga.size() - 22 - 46 - 13 + 24})
                b[en + size_t(i)] = uint8_t(c.Declarado >> (8 * i));
        Escribir(f, b);
        TCompresor z(f);
        TDatosEnMemoria s = Espacio("previo");
        try {
            z.SacarEspacio(s, "ArchivoModelo");
            ADD_FAILURE() << "leyó la bomba";
        } catch (const TErrorContenedor& e) {
            EXPECT_EQ(e.Causa(), TCausaContenedor::EntradaDanada);
            EXPECT_NE(std::string(e.what()).find(c.Motivo), std::string::npos) << e.what();
        }
        EXPECT_EQ(Texto(s), "previo");
    }
}

// Flips the byte Desplazamiento of the stored bytes of Archivo's entry Nombre (its encryption
// header first, when it has one).
void DanarAlmacenado(const fs::path& Archivo, const std::string& Nombre, size_t Desplazamiento)
{
    std::vector<uint8_t> b = Leer(Archivo);
    const auto u16 = [&](size_t i) { return size_t(b[i]) | size_t(b[i + 1]) << 8; };
    // Looks for the local header by its signature, name length and name. The bound keeps the 30
    // fixed bytes of a header inside the buffer.
    for (size_t i = 0; i + 30 <= b.size(); ++i) {
        if (b[i] != 'P' || b[i + 1] != 'K' || b[i + 2] != 3 || b[i + 3] != 4 ||
            u16(i + 26) != Nombre.size() ||
            !std::equal(Nombre.begin(), Nombre.end(), b.begin() + std::ptrdiff_t(i + 30)))
            continue;
        // The stored bytes begin after the fixed 30, the name and the extra field, whose lengths
        // are at 26 and 28. Flipping bits with a nonzero mask is sure to change the byte, and at()
        // throws if the offset falls outside the file.
        b.at(i + 30 + u16(i + 26) + u16(i + 28) + Desplazamiento) ^= 0x55;
        Escribir(Archivo, b);
        return;
    }
    FAIL() << "sin entrada " << Nombre;
}

// An entry that cannot be read, whatever is wrong with its stored bytes, is taken out as it is
// stored and written into another file byte for byte, beside entries written anew; the file
// still reads, the entry fails there as it failed before, and the others are whole.
TEST_F(UCompresor, UnaEntradaIlegibleSeGuardaComoVino)
{
    struct Caso {
        const char* Nombre;
        std::string Contenido;
        std::string Contrasena;
        size_t Danado; // byte of the stored bytes flipped; SIZE_MAX: none
    };
    // Offsets 40 and 100 fall in the data behind the 12-byte encryption header. Offset 11 is the
    // last byte of that header, the one used to check the password. The unencrypted entry has no
    // header, so 20 is already data.
    const Caso casos[] = {
        {"comprimida", std::string(3000, 'a') + Ruido(200, 1), kContrasenaArchivo, 40},
        {"guardada sin comprimir", Ruido(300, 2), kContrasenaArchivo, 100},
        {"cabecera del cifrado", Ruido(300, 3) + std::string(500, 'b'), kContrasenaArchivo, 11},
        {"sin cifrar", std::string(3000, 'c') + Ruido(100, 4), "", 20},
        {"intacta", std::string(2000, 'd') + Ruido(100, 5), kContrasenaArchivo, SIZE_MAX},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        const fs::path origen = Ruta("origen.trm");
        const fs::path destino = Ruta("destino.trm");
        Guardar(origen, {{"Antes", "a"}, {"Entrada", c.Contenido}, {"Despues", "d"}}, c.Contrasena);
        if (c.Danado != SIZE_MAX)
            DanarAlmacenado(origen, "Entrada", c.Danado);
        // A fatal failure inside the helper ends only the helper, so the test has to ask for it
        // and stop by itself.
        if (HasFatalFailure())
            return;
        // Declared outside the block because the raw entry is written to the other file after the
        // compressor it came from is gone.
        std::optional<TEntradaCruda> cruda;
        std::optional<TCausaContenedor> causa;
        {
            TCompresor o(origen);
            try {
                TDatosEnMemoria s;
                o.SacarEspacio(s, "Entrada");
            } catch (const TErrorContenedor& e) {
                causa = e.Causa();
            }
            EXPECT_EQ(causa.has_value(), c.Danado != SIZE_MAX);
            // The raw lookup ignores letter case too, but the entry keeps its stored name. An
            // absent name gives an empty optional, not an error.
            cruda = o.SacarCruda("entrada");
            EXPECT_FALSE(o.SacarCruda("Ninguna").has_value());
        }
        ASSERT_TRUE(cruda.has_value());
        EXPECT_EQ(cruda->Nombre, "Entrada");
        {
            TCompresor d(destino, TCompresor::TApertura::Reemplazar);
            d.AgregarEspacio(Espacio("nuevo"), "Antes");
            d.AgregarCruda(*cruda);
            d.AgregarEspacio(Espacio("otro"), "Despues");
            // Saving must accept an entry that cannot be decoded; a check that insisted on reading
            // each content back would refuse it here.
            ASSERT_NO_THROW(d.Cerrar());
        }
        TCompresor d(destino);
        EXPECT_EQ(d.CuantosArchivosCompresos(), 3);
        EXPECT_EQ(d.SacarCruda("Entrada"), cruda);
        EXPECT_EQ(Sacar(destino, "Antes"), "nuevo");
        EXPECT_EQ(Sacar(destino, "Despues"), "otro");
        std::optional<TCausaContenedor> causaDespues;
        // For a damaged entry Sacar throws before the comparison is made, and the cause is
        // recorded. For the intact one the contents are compared and both causes stay empty, so
        // the last check holds for either.
        try {
            EXPECT_EQ(Sacar(destino, "Entrada"), c.Contenido);
        } catch (const TErrorContenedor& e) {
            causaDespues = e.Causa();
        }
        EXPECT_EQ(causaDespues, causa);
    }
}

// A stored entry replaced by one written anew is checked as the new one.
TEST_F(UCompresor, UnaEntradaCrudaReemplazadaNoSeComparaConLaNueva)
{
    const fs::path origen = Ruta("origen.trm");
    Guardar(origen, {{"Entrada", Ruido(400, 6)}});
    DanarAlmacenado(origen, "Entrada", 200);
    std::optional<TEntradaCruda> cruda = TCompresor(origen).SacarCruda("Entrada");
    ASSERT_TRUE(cruda.has_value());
    {
        TCompresor d(Ruta("destino.trm"), TCompresor::TApertura::Reemplazar);
        d.AgregarCruda(*cruda);
        // The name matches but for its case, so this takes the place of the damaged raw entry. If
        // Cerrar still compared the result with the raw one, it would fail.
        d.AgregarEspacio(Espacio("nueva"), "ENTRADA");
        ASSERT_NO_THROW(d.Cerrar());
    }
    EXPECT_EQ(Sacar(Ruta("destino.trm"), "Entrada"), "nueva");
}

// Pairs each kind of failure with its cause, and with the moment it shows: while opening, or only
// when an entry is extracted.
TEST_F(UCompresor, CadaFallaDiceSuCausa)
{
    Guardar(Ruta("bueno.trm"), {{"ArchivoModelo", Ruido(5000, 4)}});
    std::vector<uint8_t> danado = Leer(Ruta("bueno.trm"));
    danado[danado.size() / 2] ^= 0x55;  // inside the entry's bytes: the check of its CRC fails
    // The old encryption checks a password against one byte of its header: one wrong password
    // in 256 gets through and fails later, as a damaged entry would. Such a file is made again.
    for (int intento = 0; intento < 20; ++intento) {
        Guardar(Ruta("otra.trm"), {{"ArchivoModelo", "secreto"}}, "otra");
        try {
            TCompresor z(Ruta("otra.trm"));
            TDatosEnMemoria s;
            z.SacarEspacio(s, "ArchivoModelo");
        } catch (const TErrorContenedor& e) {
            // Leaves the loop with a file whose header refuses the program's password; any other
            // outcome makes the file again.
            if (e.Causa() == TCausaContenedor::Contrasena)
                break;
        }
    }
    // AlAbrir tells whether the constructor is expected to throw. Bytes stays empty where the path
    // already holds what the case needs: the folder, and the file made in the loop above.
    struct Caso {
        const char* Nombre;
        fs::path Archivo;
        std::vector<uint8_t> Bytes;  // written to Archivo unless empty
        TCausaContenedor Causa;
        bool AlAbrir;
    };
    const Caso casos[] = {
        {"una carpeta", FCarpeta, {}, TCausaContenedor::NoSeLee, true},
        {"texto", Ruta("texto.trm"), Bytes("no soy un archivo zip"),
         TCausaContenedor::NoEsProyecto, true},
        {"otra contraseña", Ruta("otra.trm"), {}, TCausaContenedor::Contrasena, false},
        {"entrada dañada", Ruta("danado.trm"), danado, TCausaContenedor::EntradaDanada, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        if (!c.Bytes.empty())
            Escribir(c.Archivo, c.Bytes);
        // Becomes true only once the constructor has returned, so in the handler it tells the two
        // moments apart.
        bool abierto = false;
        try {
            TCompresor z(c.Archivo);
            abierto = true;
            TDatosEnMemoria s;
            z.SacarEspacio(s, "ArchivoModelo");
            ADD_FAILURE() << "no falló";
        } catch (const TErrorContenedor& e) {
            EXPECT_EQ(e.Causa(), c.Causa) << e.what();
            EXPECT_EQ(abierto, !c.AlAbrir);
            // The cause in words leads the text (after the operation's own words).
            EXPECT_NE(std::string(e.what()).find(TextoCausa(c.Causa)), std::string::npos)
                << e.what();
            EXPECT_EQ(EmpiezaConNoSePudo(e), !c.AlAbrir) << e.what();
        }
    }
}

TEST_F(UCompresor, GuardarSobreEntradasDeOtraContrasenaNoLasDejaIlegibles)
{
    // A file by another archive password, with one entry of ours and one unencrypted.
    const fs::path f = Ruta("mezcla.trm");
    {
        // The password is taken for each entry as it is added, so one file can mix several; an
        // empty password stores an entry unencrypted.
        TCompresor c(f);
        c.SetContrasena("otra");
        c.AgregarEspacio(Espacio("ajeno modelo"), "ArchivoModelo");
        c.AgregarEspacio(Espacio("ajeno influencias"), "ArchivoInfluencias");
        c.SetContrasena(kContrasenaArchivo);
        c.AgregarEspacio(Espacio("nuestro"), "PropiedadesModelo");
        c.SetContrasena("");
        c.AgregarEspacio(Espacio("sin cifrar"), "VersionTarvesino");
        c.Cerrar();
    }
    {
        // Opened with the program's password, which cannot read the two foreign entries. One is
        // replaced here, and the other is dropped by the save.
        TCompresor c(f);
        c.AgregarEspacio(Espacio("nuevo modelo"), "ArchivoModelo");
        c.Cerrar();
    }
    // Every entry the file holds opens with the program's password; the foreign one that was
    // not replaced is gone, the others are kept.
    TCompresor c(f);
    std::vector<std::string> nombres;
    for (int i = 0; i < c.CuantosArchivosCompresos(); ++i) {
        const std::string nombre = c.GetListaArchivos(i).Nombre;
        nombres.push_back(nombre);
        TDatosEnMemoria s;
        EXPECT_NO_THROW(c.SacarEspacio(s, nombre)) << nombre;
    }
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, (std::vector<std::string>{"ArchivoModelo", "PropiedadesModelo",
                                                 "VersionTarvesino"}));
    EXPECT_EQ(Sacar(f, "ArchivoModelo"), "nuevo modelo");
    EXPECT_EQ(Sacar(f, "PropiedadesModelo"), "nuestro");
    EXPECT_EQ(Sacar(f, "VersionTarvesino"), "sin cifrar");
}

// Traditional encryption checks a password against one byte of an entry's header, which a wrong
// password passes once in 256: such a foreign entry is dropped on saving all the same.
TEST_F(UCompresor, GuardarSobreUnaEntradaAjenaQueLaContrasenaPasaEnLaCabecera)
{
    const fs::path f = Ruta("ajeno.trm");
    bool pasa = false;
    // Each try encrypts again, with about one chance in 256 of passing. All 5000 tries would miss
    // with a probability of some 3 in a thousand million, so the assertion after the loop hardly
    // ever fails by bad luck.
    for (int intento = 0; intento < 5000 && !pasa; ++intento) {
        CrearZip(f, {{"ArchivoInfluencias", "ajeno " + std::to_string(intento)}}, "otra");
        pasa = LaContrasenaPasaLaCabecera(f, "ArchivoInfluencias");
    }
    ASSERT_TRUE(pasa);
    {
        TCompresor c(f);
        c.AgregarEspacio(Espacio("nuevo modelo"), "ArchivoModelo");
        c.Cerrar();
    }
    TCompresor c(f);
    // The foreign entry is gone although its header accepted the password, so opening an entry is
    // not enough to decide whether to keep it.
    ASSERT_EQ(c.CuantosArchivosCompresos(), 1);
    EXPECT_EQ(c.GetListaArchivos(0).Nombre, "ArchivoModelo");
    EXPECT_EQ(Sacar(f, "ArchivoModelo"), "nuevo modelo");
}

// Makes the save fail at its first step, then at its second and so on, until one gets through.
// After each failure the old file must be intact, with nothing beside it.
TEST_F(UCompresor, UnGuardadoInterrumpidoDejaElArchivoComoEstaba)
{
    const fs::path f = Ruta("modelo.trm");
    Guardar(f, {{"VersionTarvesino", "v1"}, {"ArchivoModelo", Ruido(2000, 5)}});
    const std::vector<uint8_t> antes = Leer(f);
    const std::string nuevo = Ruido(2500, 6);

    int paso = 1;
    for (;; ++paso) {
        // Keeps the loop from running forever should a save never succeed.
        ASSERT_LT(paso, 1000);
        // Armed again in each round, one step further on, with writes cut into pieces of 64 bytes
        // so that there are many places to fail.
        FallarEscrituraEnPaso(paso, 64);
        TCompresor c(f);
        c.AgregarEspacio(Espacio(nuevo), "ArchivoModelo");
        try {
            c.Cerrar();
            // Reached when the save has fewer steps than paso, so the fault was never met and the
            // new content is in place.
            break;
        } catch (const TErrorFis& e) {
            SCOPED_TRACE(paso);
            EXPECT_TRUE(EmpiezaConNoSePudo(e)) << e.what();
            ASSERT_EQ(Leer(f), antes);
            ASSERT_EQ(Archivos(), std::vector<std::string>{"modelo.trm"});
        }
    }
    // The 2500 incompressible bytes alone need 40 writes, as 39 * 64 is only 2496; headers and
    // closing steps come on top.
    EXPECT_GT(paso, 40);  // every 64-byte write, the flush, the close and the rename failed once
    FallarEscrituraEnPaso(0);
    EXPECT_EQ(Sacar(f, "ArchivoModelo"), nuevo);
    EXPECT_EQ(Sacar(f, "VersionTarvesino"), "v1");
    EXPECT_EQ(Archivos(), std::vector<std::string>{"modelo.trm"});

    // A file that did not exist is not left half made either.
    const fs::path g = Ruta("nuevo.trm");
    for (paso = 1;; ++paso) {
        ASSERT_LT(paso, 1000);
        FallarEscrituraEnPaso(paso, 64);
        TCompresor c(g);
        c.AgregarEspacio(Espacio(nuevo), "ArchivoModelo");
        try {
            c.Cerrar();
            break;
        } catch (const TErrorFis&) {
            ASSERT_EQ(Archivos(), std::vector<std::string>{"modelo.trm"});
        }
    }
    FallarEscrituraEnPaso(0);
    EXPECT_EQ(Sacar(g, "ArchivoModelo"), nuevo);
}

// Kills a saving process at varied moments, which leaves it no chance to clean up after itself.
// The file must then hold either the old version or the new one whole.
TEST_F(UCompresor, UnGuardadoMuertoEnCualquierMomentoNoDejaNadaAMedias)
{
    const fs::path f = Ruta("modelo.trm");
    constexpr size_t kBytes = size_t{256} << 10;
    // The version number is the seed of the content, so the expected bytes of any version can be
    // made again for comparison.
    const auto guardar = [&](int Version) {
        TCompresor c(f);
        c.AgregarEspacio(Espacio(Ruido(kBytes, uint32_t(Version))), "ArchivoModelo");
        c.Cerrar();
    };
    // How long a save takes, so that the kills fall all along one, from its start to its end.
    FallarEscrituraEnPaso(0, 4096);
    // Creates the file, so that the timed save replaces an existing one, as the saves to be killed
    // do.
    guardar(0);
    const auto inicio = std::chrono::steady_clock::now();
    guardar(1);
    const auto duracion = std::chrono::steady_clock::now() - inicio;
    // A fixed seed draws the same sequence of fractions in each run; the actual moments still
    // depend on the measured duration.
    std::mt19937 azar(20261212);
    // Going up to 1.2 lets some of the kills come after the usual end of a save.
    std::uniform_real_distribution<double> fraccion(0.0, 1.2);

    const auto esRestoNuestro = [](const std::string& Nombre) {
        return Nombre.rfind("modelo.trm.tarvesino-", 0) == 0;
    };
    for (int version = 2; version < 32; ++version) {
        SCOPED_TRACE(version);
        // Read again each round, since the round before may have ended with either version in
        // place.
        const std::vector<uint8_t> antes = Leer(f);
        const auto espera = std::chrono::duration_cast<std::chrono::microseconds>(
            duracion * fraccion(azar));
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            // The child must not return into the test framework: exceptions stop here, and _exit
            // skips destructors and the fixture's TearDown, which would delete the folder the
            // parent is using.
            try {
                guardar(version);
            } catch (...) {
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(espera);
        ::kill(hijo, SIGKILL);
        int estado = 0;
        // Waiting makes sure the child is gone before the file is read. Until then a child that
        // has already finished still holds its process number, so the signal cannot reach another
        // process.
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);

        // The old file byte for byte, or the new one whole.
        if (Leer(f) != antes) {
            ASSERT_EQ(Sacar(f, "ArchivoModelo"), Ruido(kBytes, uint32_t(version)));
        }
        // Beside it at most a file of ours that was being put in its place: the next save
        // takes it away.
        std::vector<std::string> archivos = Archivos();
        // Leftovers of killed saves are set aside by their prefix; anything else beside the model
        // is an error.
        archivos.erase(std::remove_if(archivos.begin(), archivos.end(), esRestoNuestro),
                       archivos.end());
        ASSERT_EQ(archivos, std::vector<std::string>{"modelo.trm"});
    }
    // One undisturbed save must clear away the leftovers of the killed ones.
    guardar(99);
    EXPECT_EQ(Archivos(), std::vector<std::string>{"modelo.trm"});
}

// Destroying a compressor without Cerrar drops what was added, both over an existing file and for
// a new one.
TEST_F(UCompresor, SinCerrarNadaSeEscribe)
{
    const fs::path f = Ruta("modelo.trm");
    Guardar(f, {{"ArchivoModelo", "viejo"}});
    const std::vector<uint8_t> antes = Leer(f);
    {
        TCompresor c(f);
        c.AgregarEspacio(Espacio("nuevo"), "ArchivoModelo");
    }
    {
        TCompresor c(Ruta("nunca.trm"));
        c.AgregarEspacio(Espacio("nuevo"), "ArchivoModelo");
    }
    {
        TCompresor c(Ruta("vacio.trm"));
        c.Cerrar();  // nothing to write: no empty archive appears
    }
    EXPECT_EQ(Leer(f), antes);
    EXPECT_EQ(Archivos(), std::vector<std::string>{"modelo.trm"});
}

// A save through a link must change the file it points to. Were the new file simply renamed over
// the link, the link would become an ordinary file and the real one would keep the old content.
TEST_F(UCompresor, ElGuardadoConservaPermisosYEnlaces)
{
    const fs::path real = Ruta("real.trm");
    Guardar(real, {{"ArchivoModelo", "viejo"}});
    // 0640 differs from the 0644 that a new file commonly gets, so finding it afterwards shows
    // that the permissions were carried over.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    fs::create_symlink("real.trm", Ruta("enlace.trm"));

    Guardar(Ruta("enlace.trm"), {{"ArchivoModelo", "nuevo"}});
    EXPECT_TRUE(fs::is_symlink(Ruta("enlace.trm")));
    EXPECT_EQ(Sacar(real, "ArchivoModelo"), "nuevo");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Archivos(), (std::vector<std::string>{"enlace.trm", "real.trm"}));
}

// Adds files from disk as entries and extracts entries to disk; an empty entry name stands for the
// file's own name in both directions.
TEST_F(UCompresor, ArchivosComoEntradas)
{
    const fs::path origen = Ruta("datos.bin");
    const std::string datos = Ruido(700, 7);
    Escribir(origen, Bytes(datos));
    const fs::path f = Ruta("modelo.trm");
    {
        TCompresor c(f);
        c.AgregarArchivo(origen, "");  // its own name
        c.AgregarArchivo(origen, "Otro");
        // A missing source makes the addition fail but does not spoil the compressor: the two
        // earlier entries stay and are still saved.
        try {
            c.AgregarArchivo(Ruta("no-existe.bin"), "Falta");
            ADD_FAILURE() << "agregó un archivo que no existe";
        } catch (const TErrorFis& e) {
            EXPECT_TRUE(EmpiezaConNoSePudo(e)) << e.what();
        }
        EXPECT_EQ(c.CuantosArchivosCompresos(), 2);
        c.Cerrar();
    }
    fs::create_directories(Ruta("sub"));
    TCompresor c(f);
    c.SacarArchivo(Ruta("sub/DATOS.BIN"), "");  // the destination's name, any letter case
    c.SacarArchivo(Ruta("sub/copia"), "otro");
    // An absent entry is not an error, and no empty file is made at the destination.
    c.SacarArchivo(Ruta("sub/nada"), "NoEsta");
    EXPECT_EQ(Leer(Ruta("sub/DATOS.BIN")), Bytes(datos));
    EXPECT_EQ(Leer(Ruta("sub/copia")), Bytes(datos));
    EXPECT_FALSE(fs::exists(Ruta("sub/nada")));
}

// A file that can be saved in place gives back its own path; otherwise a copy is made in the
// temporary folder and temporal turns true. An empty path means that not even the copy could be
// made.
TEST_F(UCompresor, VerificarArchivoEscribible)
{
    const fs::path f = Ruta("modelo.trm");
    Guardar(f, {{"ArchivoModelo", "m"}});
    // Starts as true so that the false checked below must come from the call.
    bool temporal = true;
    EXPECT_EQ(VerificarArchivoEscribible(f, temporal), f);
    EXPECT_FALSE(temporal);
    EXPECT_EQ(Archivos(), std::vector<std::string>{"modelo.trm"});

    // A folder where no one may create a file, not even root.
    const fs::path soloLectura = "/proc/version";
    if (!fs::exists(soloLectura))
        GTEST_SKIP() << "sin /proc";
    const char* previo = std::getenv("TMPDIR");
    // Copied at once, because changing the variable may invalidate the text getenv returned. From
    // here on the pointer only tells whether the variable was set.
    const std::string tmpdirPrevio = previo ? previo : "";
    ::setenv("TMPDIR", FCarpeta.c_str(), 1);
    // Puts a file with the copy's name straight into the temporary folder, to show that the copy
    // does not overwrite it.
    Escribir(Ruta("version"), Bytes("mío"));

    const fs::path copia = VerificarArchivoEscribible(soloLectura, temporal);
    EXPECT_TRUE(temporal);
    EXPECT_EQ(copia.filename(), "version");
    // The copy lies one level further down, in a folder of its own, and so can keep the original
    // name.
    EXPECT_EQ(copia.parent_path().parent_path(), FCarpeta);
    EXPECT_EQ(Leer(copia), Leer(soloLectura));
    EXPECT_EQ(Leer(Ruta("version")), Bytes("mío"));  // a file of the same name stays

    // A link is judged by the folder of the file it names, which is the one a save replaces.
    fs::create_symlink(soloLectura, Ruta("enlace"));
    EXPECT_NE(VerificarArchivoEscribible(Ruta("enlace"), temporal), Ruta("enlace"));
    EXPECT_TRUE(temporal);

    ::setenv("TMPDIR", "/proc", 1);  // no folder can be made for the copy
    EXPECT_EQ(VerificarArchivoEscribible(soloLectura, temporal), fs::path());
    EXPECT_TRUE(temporal);

    // Later fixtures take their folder from this variable, so it must be put back. A variable that
    // was not set is removed rather than left empty.
    if (previo)
        ::setenv("TMPDIR", tmpdirPrevio.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// Writes the fuzz seeds with the real writers: run with --gtest_also_run_disabled_tests and
// TARVESINO_SEMILLAS=<fuzz/semillas>.
TEST_F(UCompresor, DISABLED_GenerarSemillas)
{
    const char* raiz = std::getenv("TARVESINO_SEMILLAS");
    ASSERT_NE(raiz, nullptr);
    const fs::path carpeta = fs::path(raiz) / "FuzzContenedor";
    fs::create_directories(carpeta);
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The literal is split after the last hex escape so that the digit that follows is not read as
    // part of it.
    const std::string paquete("\x05TRV35\x15NubesFlujosYNivelesSD\x05"
                              "1.00a\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0",
                              50);
    // Guardar keeps what an existing file holds, so running this again over old seeds replaces the
    // entries named here and leaves any others.
    Guardar(carpeta / "proyecto", {{"VersionTarvesino", std::string(28, '\x01')},
                                   {"ArchivoModelo", paquete},
                                   {"PropiedadesModelo", "ventana"},
                                   {"PresentacionResultados", paquete},
                                   {"ArchivoInfluencias", paquete},
                                   {"PropiedadesModeloI", ""}});
    Guardar(carpeta / "otra_contrasena", {{"ArchivoModelo", paquete}}, "otra");
    // The null password makes a file that needs no decryption, and the folder in the first name
    // takes the lookup through its folder handling.
    CrearZip(carpeta / "sin_cifrar_con_carpeta", {{"a/ArchivoModelo", paquete}, {"b", "B"}},
             nullptr);
    Escribir(carpeta / "no_es_zip", Bytes("no soy un archivo zip"));
}
