// Replays files (or every file of the folders given) through a fuzz target's entry point.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Only declared here: the fuzz target linked with this program defines it, so the same main serves
// each target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano);

// Reads the whole file in binary mode, so no byte is translated, and makes one call with it. An
// empty file becomes a call of size 0.
static void Reproducir(const std::filesystem::path& Archivo)
{
    std::ifstream f(Archivo, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(f), {}};
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int main(int argc, char** argv)
{
    int cuenta = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) {
                    Reproducir(e.path());
                    ++cuenta;
                }
        } else {
            Reproducir(p);
            ++cuenta;
        }
    }
    std::printf("%d archivos reproducidos\n", cuenta);
    // With nothing replayed the exit code is 1, so a run over an empty folder does not count as a
    // pass.
    return cuenta > 0 ? 0 : 1;
}
