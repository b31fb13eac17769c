#include "Comunes/UWin1252.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

TEST(UWin1252, IdaYVuelta)
{
    struct Caso {
        const char* Utf8;
        const char* Win1252;
    };
    const Caso casos[] = {
        {"abc", "abc"},
        {"año", "a\xF1o"},
        {"Información", "Informaci\xF3n"},
        {"€ 5", "\x80 5"},
        {"“x”", "\x93x\x94"},
        {"日本", "??"},  // outside the code page
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Utf8);
        EXPECT_EQ(Utf8AWin1252(c.Utf8), c.Win1252);
        if (std::string(c.Win1252).find('?') == std::string::npos) {
            EXPECT_EQ(Win1252AUtf8(c.Win1252), c.Utf8);
        }
    }
    EXPECT_EQ(Utf8AWin1252("\xC3"), "?");  // a cut sequence
    EXPECT_EQ(Utf8AWin1252("\xFFz"), "?z");
}

TEST(UWin1252, UnaRutaFueraDeLaPaginaDeCodigosSeGuardaYSeEncuentra)
{
    namespace fs = std::filesystem;
    const fs::path carpeta = fs::temp_directory_path() / "ruta-\xE6\x97\xA5\xE6\x9C\xAC-a\xC3\xB1o";
    fs::create_directories(carpeta);
    const fs::path archivo = carpeta / "sub.trm";
    std::ofstream(archivo) << "x";
    const std::string texto = RutaATexto(archivo.string());
    // Only characters the code page holds, and the ones it has not as their bytes.
    EXPECT_NE(texto.find("ruta-%E6%97%A5%E6%9C%AC-a\xF1o"), std::string::npos) << texto;
    EXPECT_EQ(Utf8AWin1252(Win1252AUtf8(texto)), texto);
    EXPECT_EQ(TextoARuta(texto), archivo);
    // A path that is what it says stays as it is, a '%' of its own included.
    const fs::path propio = fs::temp_directory_path() / "con%41por-ciento.trm";
    std::ofstream(propio) << "x";
    EXPECT_EQ(RutaATexto(propio.string()), propio.string());
    EXPECT_EQ(TextoARuta(propio.string()), propio);
    EXPECT_EQ(TextoARuta("/no/existe/%E6%97%A5"), fs::path("/no/existe/%E6%97%A5"));
    fs::remove(propio);
    fs::remove_all(carpeta);
}
