// Opens hostile bytes as a project file the whole way the program does: LeerProyecto over the
// container, the version record, the model loaded into project data that already holds one,
// the window block, the result windows and the influence entries, and, failing the container,
// the file as an older model, then as a submodel loads it. An intact model always opens and a
// failed load leaves it as it was; results that do not load are written back as they came; a
// diagram entry that can be taken out reaches the influence side whatever its window block,
// and is kept as it came; an entry that cannot be read is kept as it is stored and survives a
// save byte for byte; what loads survives save, load, save with the same bytes.
#include "Animador/UManejadorResultados.h"
#include "ApoyoFuzz.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEmpaquetadorDeListas.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoContrasena.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UUtilidades.h"
#include "Editor/UBloqueForrester.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UVistasInfluencia.h"
#include "Principal/UCompresor.h"
#include "Principal/ULecturaProyecto.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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

class TAnfitrionMudo : public IAnfitrionResultados {
public:
    void Agregar(IVentanaResultado&) override {}
    void Quitar(IVentanaResultado&) override {}
    void Activar(IVentanaResultado&) override {}
    bool EsActiva(const IVentanaResultado&) const override { return false; }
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
    PonerListas(*p, std::make_unique<TListaElementosDinamico>());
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

/// The parts of a project as the program's windows take them, without the windows.
class TPartes : public IPartesProyecto {
public:
    explicit TPartes(TDatosProyectoTarvesino& Datos)
        : FDatos(Datos), Resultados(std::make_unique<TManejadorResultados>(FAnfitrion, nullptr))
    {
        Resultados->RegistrarCreador(
            tvAnimadorDisenable,
            [] {
                return std::make_unique<TVentanaAnimador>(
                    std::make_unique<TAnimadorDisenable>(), tvAnimadorDisenable);
            },
            &TAnimadorDisenable::RegistroSinControles);
        Resultados->SetDatos(&FDatos);
    }
    bool SeguirConOtraVersion() override { return true; }
    bool CargarModelo(TDatosEnMemoria& S) override
    {
        ModeloDado = true;
        ModeloCargado = FDatos.CargarDesdeEspacio(S, Error, false);
        return ModeloCargado;
    }
    bool CargarPropiedades(TDatosEnMemoria& S) override
    {
        return LeerBloqueForrester(S).CabeceraValida;
    }
    bool CargarResultados(TDatosEnMemoria& S) override
    {
        BytesResultados = S.Datos();
        ResultadosLeidos = Resultados->CargarDesdeEspacio(S);
        return ResultadosLeidos;
    }
    /// As the influence window does: the diagram into the project's influence lists, the
    /// window block read field by field; a diagram that is refused is kept, not closed.
    bool CargarInfluencias(TDatosEnMemoria& Diagrama, TDatosEnMemoria& Propiedades) override
    {
        BytesDiagrama = Diagrama.Datos();
        if (!BytesDiagrama.empty())
            DiagramaLeido = Influencias->CargarDesdeEspacioSoloInfluencias(Diagrama);
        (void)LeerBloqueInfluencias(Propiedades);
        return true;
    }
    void ConservarInfluencias(TDatosEnMemoria& Propiedades) override
    {
        DiagramaConservado = true;
        (void)LeerBloqueInfluencias(Propiedades);
    }
    void CerrarInfluencias() override { InfluenciasCerradas = true; }

    bool ModeloDado = false;
    bool ModeloCargado = false;
    TErrorCarga Error = TErrorCarga::Ninguno;
    std::vector<uint8_t> BytesResultados;
    bool ResultadosLeidos = true;
    std::unique_ptr<TDatosProyectoInfluencia> Influencias = CrearDatosProyectoInfluencia(true);
    std::vector<uint8_t> BytesDiagrama;
    bool DiagramaLeido = false;
    bool DiagramaConservado = false;
    bool InfluenciasCerradas = false;

private:
    TDatosProyectoTarvesino& FDatos;
    TAnfitrionMudo FAnfitrion;

public:
    std::unique_ptr<TManejadorResultados> Resultados;
};

bool SinListas(const std::vector<uint8_t>& Bytes)
{
    TEmpaquetadorDeListas empaquetador;
    TDatosEnMemoria cabecera;
    empaquetador.SetEspacioCabecera(&cabecera);
    TDatosEnMemoria s = Espacio(Bytes);
    try {
        return empaquetador.CargarArchivo(s) && empaquetador.NumeroFuentes() == 0;
    } catch (const std::exception&) {
        return false;
    }
}

/// Whether the model entry, read alone, loads into fresh project data.
bool ModeloLegibleSolo()
{
    try {
        TCompresor c(Archivo());
        TDatosEnMemoria modelo;
        c.SacarEspacio(modelo, kEntradaModelo);
        modelo.SetPosition(0);
        auto p = Proyecto();
        TErrorCarga error = TErrorCarga::Ninguno;
        return p->CargarDesdeEspacio(modelo, error, false);
    } catch (const TErrorFis&) {
        return false;
    }
}

/// The diagram entry as it is taken out alone: nothing when it cannot be.
std::optional<std::vector<uint8_t>> DiagramaSolo()
{
    try {
        TCompresor c(Archivo());
        TDatosEnMemoria diagrama;
        c.SacarEspacio(diagrama, kEntradaInfluencias);
        return diagrama.Datos();
    } catch (const TErrorFis&) {
        return std::nullopt;
    }
}

/// Whether two stored names find the same entry.
bool MismaEntrada(const std::string& A, const std::string& B)
{
    const auto sinCarpeta = [](const std::string& N) {
        const size_t barra = N.find_last_of("/\\");
        return barra == std::string::npos ? N : N.substr(barra + 1);
    };
    return IgualesSinMayusculas(sinCarpeta(A), sinCarpeta(B));
}

/// Entries kept as stored go into a new file beside the ones kept as read, as a save writes
/// them, and come out of it byte for byte; the file is whole.
void ComprobarCrudas(const TEntradasConservadas& Conservadas, const TEntradasCrudas& Crudas)
{
    const fs::path otro = fs::path(Archivo()).concat(".otro");
    try {
        TCompresor c(otro, TCompresor::TApertura::Reemplazar);
        for (const auto& [nombre, bytes] : Conservadas)
            c.AgregarEspacio(Espacio(bytes), nombre);
        for (const TEntradaCruda& cruda : Crudas)
            c.AgregarCruda(cruda);
        c.Cerrar();
    } catch (const TErrorFis&) {
        __builtin_trap(); // what was read is always written
    }
    TCompresor c(otro);
    for (size_t i = 0; i < Crudas.size(); ++i) {
        bool reemplazada = false; // by a later entry of the same name
        for (size_t j = i + 1; j < Crudas.size(); ++j)
            reemplazada = reemplazada || MismaEntrada(Crudas[i].Nombre, Crudas[j].Nombre);
        if (reemplazada)
            continue;
        const std::optional<TEntradaCruda> vuelta = c.SacarCruda(Crudas[i].Nombre);
        if (!vuelta || vuelta->Datos != Crudas[i].Datos || vuelta->Crc != Crudas[i].Crc ||
            vuelta->Tamano != Crudas[i].Tamano || vuelta->Metodo != Crudas[i].Metodo ||
            vuelta->Cifrado != Crudas[i].Cifrado)
            __builtin_trap();
    }
    std::error_code ec;
    fs::remove(otro, ec);
}

std::vector<uint8_t> GuardadoInfluencias(TDatosProyectoInfluencia& P)
{
    return BytesGuardados([&](TDatosEnMemoria& S) { return P.GuardarAEspacioSoloInfluencias(S); });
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

    auto p = ProyectoConModelo();
    const std::vector<uint8_t> antes = Guardado(*p);
    TPartes partes(*p);
    TEntradasConservadas conservadas;
    TEntradasCrudas crudas;
    bool incompleto = false;
    const TLecturaProyecto lectura =
        LeerProyecto(Archivo(), partes, conservadas, crudas, incompleto);
    TErrorCarga error = partes.Error;
    bool cargado = partes.ModeloCargado;
    if (lectura == TLecturaProyecto::NoEsContenedor) {
        std::string causa;
        cargado = p->AbrirSinMensajes(Archivo(), error, false, causa);
        if (!cargado && error != TErrorCarga::SinContrasena && causa.empty())
            __builtin_trap(); // a failure always tells its cause
    } else if (lectura == TLecturaProyecto::Abierto) {
        if (!cargado)
            __builtin_trap();
    } else {
        // Nothing but the model keeps a project from opening.
        if (cargado || (!partes.ModeloDado && ModeloLegibleSolo()))
            __builtin_trap();
    }
    // A model that was read tells why it did not load.
    const bool leido = partes.ModeloDado || lectura == TLecturaProyecto::NoEsContenedor;
    if (leido && cargado != (error == TErrorCarga::Ninguno))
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
    // Result windows that do not load go back into the file as they came (a stream without
    // lists holds nothing to keep).
    if (!partes.ResultadosLeidos) {
        const std::vector<uint8_t> vuelta = BytesGuardados(
            [&](TDatosEnMemoria& S) { return partes.Resultados->GuardarEnEspacio(S); });
        if (vuelta != partes.BytesResultados && !SinListas(partes.BytesResultados))
            __builtin_trap();
    }

    if (lectura == TLecturaProyecto::Abierto) {
        // Whatever could not be read is kept, and then it is what the project is not.
        if (!crudas.empty() && !incompleto)
            __builtin_trap();
        if (partes.DiagramaConservado &&
            std::none_of(crudas.begin(), crudas.end(), [](const TEntradaCruda& c) {
                return MismaEntrada(c.Nombre, kEntradaInfluencias);
            }))
            __builtin_trap();
        ComprobarCrudas(conservadas, crudas);
    }

    // A diagram entry that can be taken out is never lost to its window block: it reaches the
    // influence side and goes back into the file as it came. One that is read survives save,
    // load, save; one that is refused leaves the diagram empty.
    if (lectura == TLecturaProyecto::Abierto) {
        const std::optional<std::vector<uint8_t>> diagrama = DiagramaSolo();
        if (diagrama && !diagrama->empty()) {
            bool conservado = false;
            for (const auto& [nombre, bytes] : conservadas)
                conservado = conservado || (nombre == kEntradaInfluencias && bytes == *diagrama);
            if (partes.InfluenciasCerradas || partes.BytesDiagrama != *diagrama || !conservado)
                __builtin_trap();
            if (partes.DiagramaLeido) {
                const std::vector<uint8_t> guardado = GuardadoInfluencias(*partes.Influencias);
                auto q = CrearDatosProyectoInfluencia(true);
                TDatosEnMemoria s = Espacio(guardado);
                if (!q->CargarDesdeEspacioSoloInfluencias(s) ||
                    GuardadoInfluencias(*q) != guardado)
                    __builtin_trap();
            } else if (partes.Influencias->ListaElementosI()->Count() != 0) {
                __builtin_trap();
            }
        }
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
