/*
 * Checks an INI store that keeps its text byte for byte: reading ignores case and surrounding
 * blanks, while writing touches just the lines concerned. The first tests work in memory, from a
 * string through the class and back with Texto. The rest use a folder made for each test, where a
 * Cargar or Guardar that fails must leave the object and the disk as they were.
 */
#include "Comunes/UArchivoIni.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds the awkward cases the tests look up: the single byte F1 for a letter, blanks around a
// value, a repeated key, a commented key, a line with no equals sign and a value that contains
// one.
const char* const kArchivo = "; ajustes\r\n"
                             "[Configuracion]\r\n"
                             "Idioma=Espa\xF1ol\r\n"
                             "\r\n"
                             "[funciones]\r\n"
                             "  Archivo1 = /opt/f/libsuma.so  \r\n"
                             "Funcion1=Sumar\r\n"
                             "Descripcion1=(base,exponente)\r\n"
                             "Descripcion1=(repetida)\r\n"
                             ";Funcion2=Comentada\r\n"
                             "sin igual\r\n"
                             "\r\n"
                             "[Otra]\r\n"
                             "Clave=a=b\r\n";

TEST(UArchivoIni, CualquierTextoVuelveIgual)
{
    // The length of 9 keeps the zero bytes of the last text; without it the string would end after
    // [A].
    const std::string textos[] = {
        "",
        kArchivo,
        "[A]\nx=1",       // LF, no line end at the end
        "\n\r\n\r\r\n[",  // lone CRs, a broken header
        std::string("[A]\0x=\0\n", 9),
    };
    for (const std::string& t : textos) {
        SCOPED_TRACE(t);
        EXPECT_EQ(TArchivoIni(t).Texto(), t);
    }
}

TEST(UArchivoIni, LeeClavesSinMayusculasNiBlancos)
{
    const TArchivoIni ini(kArchivo);
    struct Caso {
        const char* Seccion;
        const char* Clave;
        std::optional<std::string> Valor;
    };
    const Caso casos[] = {
        {"Configuracion", "Idioma", "Espa\xF1ol"},
        {"CONFIGURACION", "idioma", "Espa\xF1ol"},
        {"Funciones", "Archivo1", "/opt/f/libsuma.so"},
        {"Funciones", "Descripcion1", "(base,exponente)"},  // commas and all; the first wins
        {"Funciones", "Funcion2", std::nullopt},            // a comment
        {"Funciones", "sin igual", std::nullopt},
        {"Funciones", "Idioma", std::nullopt},  // belongs to another section
        {"Otra", "Clave", "a=b"},
        {"Falta", "Clave", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Seccion) + "/" + c.Clave);
        EXPECT_EQ(ini.LeerCadena(c.Seccion, c.Clave), c.Valor);
    }
    // With a third argument, a missing key gives that default instead of nullopt.
    EXPECT_EQ(ini.LeerCadena("Funciones", "Funcion9", "%"), "%");
    EXPECT_TRUE(ini.ExisteSeccion("FUNCIONES"));
    EXPECT_FALSE(ini.ExisteSeccion("Falta"));
}

TEST(UArchivoIni, EscribirCambiaSoloLoEscrito)
{
    struct Caso {
        const char* Nombre;
        std::string Antes;
        std::function<void(TArchivoIni&)> Cambio;
        std::string Despues;
    };
    // A new key goes after the section's last key, before the blank line. A new section takes the
    // line end in use, and an empty file gets CRLF. Values are trimmed and each CR or LF becomes
    // one space, so CRLF leaves two and [B] cannot start a section.
    const Caso casos[] = {
        {"clave existente", "[A]\r\nx=1\r\n; nota\r\ny=2\r\n",
         [](TArchivoIni& i) { i.EscribirCadena("a", "X", "(a,b)"); },
         "[A]\r\nX=(a,b)\r\n; nota\r\ny=2\r\n"},
        {"clave nueva tras la última clave", "[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n",
         [](TArchivoIni& i) { i.EscribirCadena("A", "y", "2"); },
         "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"},
        {"sección nueva con el fin de línea del archivo", "[A]\nx=1",
         [](TArchivoIni& i) { i.EscribirCadena("B", "y", "2"); }, "[A]\nx=1\n[B]\ny=2\n"},
        {"sección vacía", "[A]\r\n[B]\r\n", [](TArchivoIni& i) { i.EscribirCadena("A", "x", "1"); },
         "[A]\r\nx=1\r\n[B]\r\n"},
        {"archivo vacío", "", [](TArchivoIni& i) { i.EscribirCadena("A", "x", " 1 "); },
         "[A]\r\nx=1\r\n"},
        {"un valor es una línea", "",
         [](TArchivoIni& i) { i.EscribirCadena("A", "x", "1\r\n[B]\ny=2"); },
         "[A]\r\nx=1  [B] y=2\r\n"},
        {"borrar todas las secciones del nombre", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n",
         [](TArchivoIni& i) {
             // Removes [A] and [a] alike, so the write that follows has to create the section
             // again, at the end.
             i.BorrarSeccion("A");
             i.EscribirCadena("A", "w", "4");
         },
         "[B]\r\ny=2\r\n[A]\r\nw=4\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TArchivoIni ini(c.Antes);
        c.Cambio(ini);
        EXPECT_EQ(ini.Texto(), c.Despues);
        // The result must also survive being parsed again.
        EXPECT_EQ(TArchivoIni(ini.Texto()).Texto(), c.Despues);
    }
}

class UArchivoIniArchivo : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int cuenta = 0;
        FCarpeta = std::filesystem::temp_directory_path() /
                   ("tarvesino_ini_" + std::to_string(::getpid()) + "_" + std::to_string(cuenta++));
        // A process number can come round again, so a folder left by an earlier run is removed
        // first.
        std::filesystem::remove_all(FCarpeta);
        std::filesystem::create_directories(FCarpeta);
    }
    void TearDown() override
    {
        // One test takes away the write permission; removal needs it back even if that test
        // stopped halfway.
        std::filesystem::permissions(FCarpeta, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(FCarpeta);
    }
    std::filesystem::path Ruta() const { return FCarpeta / "Tarvesino.ini"; }
    std::string Bytes() const
    {
        std::ifstream f(Ruta(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    void Escribir(const std::string& Bytes) const
    {
        std::ofstream(Ruta(), std::ios::binary) << Bytes;
    }

    std::filesystem::path FCarpeta;
};

TEST_F(UArchivoIniArchivo, CargarYGuardar)
{
    TArchivoIni ini("[A]\r\nx=1\r\n");
    ASSERT_TRUE(ini.Cargar(Ruta()));  // missing: empty
    EXPECT_EQ(ini.Texto(), "");

    Escribir(kArchivo);
    ASSERT_TRUE(ini.Cargar(Ruta()));
    ini.EscribirCadena("Configuracion", "Idioma", "Ingles");
    ASSERT_TRUE(ini.Guardar(Ruta()));
    std::string esperado = kArchivo;
    // The old value is 7 bytes long, F1 being one; the rest of the file, odd lines included, must
    // not change.
    esperado.replace(esperado.find("Espa\xF1ol"), 7, "Ingles");
    EXPECT_EQ(Bytes(), esperado);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FCarpeta), {}), 1);
}

TEST_F(UArchivoIniArchivo, LoQueNoSeLeeOEscribeNoCambiaNada)
{
    // One byte over the limit is refused, and the text held before stays.
    Escribir(std::string(TArchivoIni::kTamanoMaximo + 1, 'x'));
    TArchivoIni ini("[A]\r\nx=1\r\n");
    EXPECT_FALSE(ini.Cargar(Ruta()));
    EXPECT_EQ(ini.Texto(), "[A]\r\nx=1\r\n");
    EXPECT_FALSE(ini.Cargar(FCarpeta));  // a folder

    Escribir(kArchivo);
    if (::geteuid() != 0) {  // root writes anywhere
        // Guardar fails though the file's own permissions are untouched: it needs to write in the
        // folder.
        std::filesystem::permissions(FCarpeta, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_exec);
        EXPECT_FALSE(ini.Guardar(Ruta()));
        std::filesystem::permissions(FCarpeta, std::filesystem::perms::owner_all);
        EXPECT_EQ(Bytes(), kArchivo);
    }
    // A missing parent folder is not created.
    EXPECT_FALSE(ini.Guardar(FCarpeta / "no" / "existe.ini"));
}

}  // namespace
