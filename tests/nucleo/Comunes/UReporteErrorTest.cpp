/*
 * Tests error reports: reading the end of the log, naming the report file, saving it and loading
 * the mail settings. The fixture gives each test a temporary folder of its own and deletes it
 * afterwards. The log path is shared state that outlives a test, so whatever a test sets is
 * cleared when it ends.
 */
#include "Comunes/UArchivoIni.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UReporteError.h"
#include "Comunes/UWin1252.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

class UReporteError : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name keeps the folders of different tests apart, and anything an earlier run
        // left under the same name is removed before the folder is created.
        Carpeta = std::filesystem::temp_directory_path() /
                  ("reporte-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Carpeta);
        std::filesystem::create_directories(Carpeta);
    }
    void TearDown() override
    {
        // The log path is cleared first, so that it no longer points into the folder about to be
        // deleted.
        FijarRutaLog({});
        std::filesystem::remove_all(Carpeta);
    }
    std::filesystem::path Carpeta;
};

TEST_F(UReporteError, UltimasLineasDelLogDeLaMasNueva)
{
    const std::filesystem::path log = Carpeta / "t.log";
    std::ofstream(log, std::ios::binary) << "uno\r\ndos\r\ntres\r\ncuatro";
    // The last line has no line end and still counts.
    EXPECT_EQ(UltimasLineasLog(log, 2), (std::vector<std::string>{"cuatro", "tres"}));
    EXPECT_EQ(UltimasLineasLog(log).size(), 4u);
    EXPECT_TRUE(UltimasLineasLog(Carpeta / "falta.log").empty());
    std::ofstream(log, std::ios::binary) << "a\rb\n\nc\r\n";
    // CR, LF and CRLF each end one line. The empty line between b and c is kept, but the final
    // CRLF does not add another.
    EXPECT_EQ(UltimasLineasLog(log), (std::vector<std::string>{"c", "", "b", "a"}));

    // A log just past the number of lines it keeps still gives its end.
    std::string largo;
    largo.reserve(8 * (kLimiteLineasLog + 1));
    // Counting from 0 up to and including the limit writes one line too many, so the last line
    // carries the number kLimiteLineasLog itself.
    for (size_t i = 0; i <= kLimiteLineasLog; ++i)
        largo += std::to_string(i) + "\r\n";
    std::ofstream(log, std::ios::binary | std::ios::trunc) << largo;
    EXPECT_EQ(UltimasLineasLog(log, 2),
              (std::vector<std::string>{std::to_string(kLimiteLineasLog),
                                        std::to_string(kLimiteLineasLog - 1)}));
}

TEST_F(UReporteError, ElNombreDelReporteNoSaleDeSuCarpeta)
{
    const auto instante = std::chrono::system_clock::now();
    const std::string fecha = FechaHoraParaArchivo(instante);
    EXPECT_EQ(fecha.size(), 19u);
    // The date becomes part of a file name, where a slash would split the path and Windows does
    // not allow a colon.
    EXPECT_EQ(fecha.find_first_of(" /:"), std::string::npos);
    struct Caso {
        std::string Usuario, Esperado;
    };
    // Separators, spaces, line breaks and a leading dot become "_", while later dots stay:
    // "../../etc/x" turns into "_._.._etc_x". With no separator left, the name cannot lead to
    // another folder.
    const Caso casos[] = {{"Ana", "Ana"},
                          {"../../etc/x", "_._.._etc_x"},
                          {"Luis Pérez", Utf8AWin1252("Luis_Pérez")},
                          {std::string("a\nb\\c", 5), "a_b_c"},
                          {".oculto", "_oculto"}};
    for (const Caso& c : casos)
        EXPECT_EQ(NombreArchivoReporte(Utf8AWin1252(c.Usuario), "Error desconocido", instante),
                  c.Esperado + "_Error_desconocido_" + fecha + ".txt")
            << c.Usuario;
}

TEST_F(UReporteError, GuardarEscribeElLogDelMasNuevoConElPuntoCritico)
{
    FijarRutaLog(Carpeta / "t.log");
    RegistrarEvento("antes");
    // Neither "Errores" nor "sub" exists yet, so saving has to create both.
    const std::filesystem::path archivo = GuardarReporte(Carpeta / "Errores" / "sub", "Ana",
                                                         "Error desconocido",
                                                         std::chrono::system_clock::now());
    ASSERT_FALSE(archivo.empty());
    EXPECT_EQ(archivo.parent_path(), Carpeta / "Errores" / "sub");
    std::ifstream f(archivo, std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The report is searched as Windows-1252 bytes, so the marker is converted before looking for
    // it.
    const size_t critico = texto.find(Utf8AWin1252(kPuntoCritico));
    const size_t antes = texto.find("antes");
    ASSERT_NE(critico, std::string::npos);
    ASSERT_NE(antes, std::string::npos);
    // The earlier event must stand further down than the marker.
    EXPECT_LT(critico, antes);  // newest first
}

TEST_F(UReporteError, LaConfiguracionDelCorreoSeLeeDelArchivoDeAjustes)
{
    TArchivoIni vacio;
    EXPECT_FALSE(LeerConfiguracionCorreo(vacio).Configurada());
    TArchivoIni ini("[Correo]\r\nServidor=smtp.ejemplo.org\r\nPuerto=587\r\nSeguro=0\r\n"
                    "Remitente=a@ejemplo.org\r\nDestinatario=b@ejemplo.org\r\n");
    const TConfiguracionCorreo c = LeerConfiguracionCorreo(ini);
    EXPECT_TRUE(c.Configurada());
    EXPECT_EQ(c.Puerto, 587);
    EXPECT_FALSE(c.Seguro);
    // Zero, a number above 65535, trailing letters and an empty value are no usable ports, and
    // each falls back to 465.
    for (const char* puerto : {"0", "70000", "25x", ""}) {
        TArchivoIni malo(std::string("[Correo]\r\nPuerto=") + puerto + "\r\n");
        EXPECT_EQ(LeerConfiguracionCorreo(malo).Puerto, 465) << puerto;
    }
}

}  // namespace
