/*
 * Checks two file helpers on real files: a save must clear the temporary files of interrupted
 * saves without touching others, and a read must hold to its size limit. Each test gets a folder
 * of its own, removed at the end.
 */
#include "Comunes/UArchivoSeguro.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class UArchivoSeguro : public testing::Test {
protected:
    void SetUp() override
    {
        std::string plantilla = (fs::temp_directory_path() / "uarchivoseguro-XXXXXX").string();
        // mkdtemp replaces the six X in place, so the string holds the real path afterwards.
        ASSERT_NE(::mkdtemp(plantilla.data()), nullptr);
        FCarpeta = plantilla;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(FCarpeta, ec);
    }
    std::vector<std::string> Archivos() const
    {
        std::vector<std::string> nombres;
        for (const auto& e : fs::directory_iterator(FCarpeta))
            nombres.push_back(e.path().filename().string());
        // Directory order is unspecified, so both sides are sorted before comparing.
        std::sort(nombres.begin(), nombres.end());
        return nombres;
    }

    fs::path FCarpeta;
};

} // namespace

TEST_F(UArchivoSeguro, UnGuardadoQuitaLoQueDejoOtroMuertoYNadaMas)
{
    struct Caso {
        const char* Nombre;
        bool Queda;
    };
    // The leftovers that go have the saved file's name, or none, then .tarvesino- and six
    // characters without capitals, with nothing after them.
    const Caso casos[] = {
        {"modelo.trm.tarvesino-ab12cd", false},  // a save of this file, killed
        {".tarvesino-zz9999", false},            // a check of the folder, killed
        {"modelo.trm.tarvesino-ab12c", true},    // not our pattern
        {"modelo.trm.tarvesino-AB12CD", true},
        {"modelo.trm.tarvesino-ab12cd.txt", true},
        {"modelo.trm.backup", true},
        {"otro.trm.tarvesino-ab12cd", true},  // another file's: its own save removes it
        {"modelo.trm.tarvesino-vivo00", true},  // a save still running holds it locked
    };
    for (const Caso& c : casos)
        std::ofstream(FCarpeta / c.Nombre) << "resto";
    // flock belongs to the open file description, so another open of the same file meets the lock
    // even within this process; it must be held until the save returns.
    const int vivo = ::open((FCarpeta / "modelo.trm.tarvesino-vivo00").c_str(), O_RDONLY);
    ASSERT_GE(vivo, 0);
    ASSERT_EQ(::flock(vivo, LOCK_EX), 0);

    EscribirArchivoSeguro(FCarpeta / "modelo.trm", std::string_view("nuevo"));
    ::close(vivo);

    std::vector<std::string> esperados = {"modelo.trm"};
    for (const Caso& c : casos)
        if (c.Queda)
            esperados.push_back(c.Nombre);
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(Archivos(), esperados);
}

TEST_F(UArchivoSeguro, LeerArchivoEnteroHastaSuLimite)
{
    const fs::path f = FCarpeta / "datos";
    const std::string contenido(200000, 'x');  // more than one block
    std::ofstream(f, std::ios::binary) << contenido;
    // The limit is inclusive: exactly 200000 bytes are read, and a limit one lower throws.
    EXPECT_EQ(LeerArchivoEntero(f, 200000), std::vector<uint8_t>(contenido.begin(), contenido.end()));
    EXPECT_THROW(LeerArchivoEntero(f, 199999), std::exception);
    std::ofstream(f, std::ios::binary | std::ios::trunc);
    EXPECT_TRUE(LeerArchivoEntero(f, 10).empty());
}
