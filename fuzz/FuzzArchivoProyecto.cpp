// Opens hostile bytes as a project file the whole way the program does: the container, its
// version and model entries, the model loaded into project data that already holds one, and,
// failing the container, the file as a model of its own, as a submodel loads it. A failed load
// leaves the model as it was; what loads survives save, load, save with the same bytes.
#include "ApoyoFuzz.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoContrasena.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UVersiones.h"
#include "Principal/UCompresor.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Traductor/UError.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace apoyo_fuzz;

/// Counts the messages that say a model did not load.
class TMensajesContados : public IPuertoMensajes {
public:
    int MostrarMensaje(const std::string& Texto, bool) override
    {
        if (Texto.rfind(TextoMensaje(1042), 0) == 0)
            ++ErroresDeCarga;
        return 1;
    }
    void PedirTerminar() override {}
    int ErroresDeCarga = 0;
};

// In memory when the system has such a folder.
const fs::path& Archivo()
{
    static const fs::path archivo = [] {
        std::error_code ec;
        const fs::path carpeta =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return carpeta / ("fuzz-proyecto-" + std::to_string(::getpid()) + ".trm");
    }();
    return archivo;
}

std::unique_ptr<TDatosProyectoTarvesino> Proyecto()
{
    auto p = std::make_unique<TDatosProyectoTarvesino>();
    PonerListas(*p, std::make_unique<TListaConFis>());
    return p;
}

/// A project holding a level fed by a parameter.
std::unique_ptr<TDatosProyectoTarvesino> ProyectoConModelo()
{
    auto p = Proyecto();
    (void)PonerNivelConParametro(*p);
    p->ListaEscenarios()->Add(std::make_unique<TEscenario>(kNombreEscenarioPorDefecto));
    return p;
}

std::vector<uint8_t> Guardado(TDatosProyecto& P)
{
    return BytesGuardados([&](TDatosEnMemoria& S) { return P.GuardarAEspacio(S); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    static TMensajesContados mensajes;
    static TContrasenaFija contrasena;
    TDatosProyecto::SetPausaContrasenaInicial(std::chrono::milliseconds(0));
    InstalarPuertoMensajes(&mensajes);
    InstalarPuertoContrasena(&contrasena);
    std::ofstream(Archivo(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(Datos), static_cast<std::streamsize>(Tamano));

    // The container and the entries the project reads before its model.
    TDatosEnMemoria modelo;
    bool hayContenedor = true;
    try {
        TCompresor c(Archivo());
        TDatosEnMemoria version;
        c.SacarEspacio(modelo, "ArchivoModelo");
        c.SacarEspacio(version, "VersionTarvesino");
        TVersion leida;
        if (leida.CargarDatosDeStream(version))
            (void)(leida.TRVVersion() == Version().TRVVersion());
        c.Cerrar();
    } catch (const TErrorFis&) {
        hayContenedor = false;
    }

    auto p = ProyectoConModelo();
    const std::vector<uint8_t> antes = Guardado(*p);
    TErrorCarga error = TErrorCarga::Ninguno;
    bool cargado = false;
    if (hayContenedor) {
        modelo.SetPosition(0);
        cargado = p->CargarDesdeEspacio(modelo, error, false);
    } else {
        std::string causa;
        cargado = p->AbrirSinMensajes(Archivo(), error, false, causa);
        if (!cargado && error != TErrorCarga::SinContrasena && causa.empty())
            __builtin_trap();  // a failure always tells its cause
    }
    if (cargado != (error == TErrorCarga::Ninguno))
        __builtin_trap();
    if (!cargado) {
        if (Guardado(*p) != antes)
            __builtin_trap();
    } else {
        const std::vector<uint8_t> guardado = Guardado(*p);
        auto q = Proyecto();
        TDatosEnMemoria s = Espacio(guardado);
        if (!q->CargarDesdeEspacio(s, error, false) || Guardado(*q) != guardado)
            __builtin_trap();
    }

    // The same file as a submodel loads it: one message at most.
    TSubmodeloDinamico sub("S");
    mensajes.ErroresDeCarga = 0;
    if (!sub.CargarModeloDeProyecto(Archivo(), error) && mensajes.ErroresDeCarga > 1)
        __builtin_trap();

    std::error_code ec;
    fs::remove(Archivo(), ec);
    return 0;
}
