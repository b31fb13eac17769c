// Opens hostile bytes as a project file: reads every entry (the model entry also as a packed
// stream), then writes a new entry beside the hostile ones and reads it back.
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UEmpaquetadorDeListas.h"
#include "Principal/UCompresor.h"
#include "Traductor/UError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

static constexpr int64_t kLimite = int64_t{16} << 20;

// In memory when the system has such a folder: a save flushes its file to disk.
static const fs::path& Archivo()
{
    static const fs::path archivo = [] {
        std::error_code ec;
        const fs::path carpeta =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return carpeta / ("fuzz-contenedor-" + std::to_string(::getpid()) + ".trm");
    }();
    return archivo;
}

static std::string SinCarpeta(const std::string& Nombre)
{
    const size_t barra = Nombre.find_last_of("/\\");
    return barra == std::string::npos ? Nombre : Nombre.substr(barra + 1);
}

static void Leer(TCompresor& C)
{
    const int n = C.CuantosArchivosCompresos();
    for (int i = 0; i < n; ++i) {
        TDatosEnMemoria s;
        try {
            C.SacarEspacio(s, SinCarpeta(C.GetListaArchivos(i).Nombre));
        } catch (const TErrorFis&) {
            continue;
        }
        TEmpaquetadorDeListas p;
        (void)p.CargarArchivo(s);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    std::ofstream(Archivo(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(Datos), static_cast<std::streamsize>(Tamano));
    bool escrito = false;
    try {
        TCompresor c(Archivo(), kLimite);
        Leer(c);
        TDatosEnMemoria nueva;
        nueva.EscribirCadena("nueva");
        c.AgregarEspacio(nueva, "ArchivoModelo");
        c.Cerrar();
        escrito = true;
    } catch (const TErrorFis&) {
    }
    if (escrito) {
        // What the container wrote it must read back, whatever it was given.
        try {
            TCompresor c(Archivo(), kLimite);
            TDatosEnMemoria s;
            c.SacarEspacio(s, "archivomodelo");
            if (s.LeerCadena() != "nueva")
                std::abort();
            c.Cerrar();
        } catch (const TErrorFis&) {
            std::abort();
        }
    }
    std::error_code ec;
    fs::remove(Archivo(), ec);
    return 0;
}
