#include "Principal/ULecturaProyecto.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UUtilidades.h"
#include "Comunes/UVersiones.h"
#include "Comunes/UWin1252.h"
#include "Principal/UCompresor.h"
#include "Traductor/UError.h"

#include <array>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

/// Whether the file starts as a zip archive does: such a file is never one of the older
/// single-file projects, whatever its damage.
bool PareceContenedor(const std::filesystem::path& Archivo)
{
    std::ifstream f(Archivo, std::ios::binary);
    char firma[4] = {};
    f.read(firma, sizeof firma);
    return f.gcount() == 4 && firma[0] == 'P' && firma[1] == 'K' &&
           ((firma[2] == 3 && firma[3] == 4) || (firma[2] == 5 && firma[3] == 6));
}

/// The entry Nombre into Espacio (left empty when there is none), rewound; false, after
/// message Codigo naming the entry and the cause, when it cannot be read.
bool SacarEntrada(TCompresor& Compresor, const char* Nombre, TDatosEnMemoria& Espacio, int Codigo)
{
    try {
        Compresor.SacarEspacio(Espacio, Nombre);
        Espacio.SetPosition(0);
        return true;
    } catch (const TErrorFis& e) {
        MostrarError(Codigo, std::string(Nombre) + ": " + e.what());
        return false;
    }
}

enum class TEntradaLeida : uint8_t { Leida, Conservada, Perdida };

/// SacarEntrada, but an entry that cannot be read is kept in Crudas as it is stored, when that
/// much can be taken; its one message then adds Conservada.
TEntradaLeida SacarOConservar(
    TCompresor& Compresor, const char* Nombre, TDatosEnMemoria& Espacio, int Codigo,
    TEntradasCrudas& Crudas,
    const std::string& Conservada = Utf8AWin1252("se conserva en el archivo tal como está"))
{
    try {
        Compresor.SacarEspacio(Espacio, Nombre);
        Espacio.SetPosition(0);
        return TEntradaLeida::Leida;
    } catch (const TErrorFis& e) {
        std::optional<TEntradaCruda> cruda;
        try {
            cruda = Compresor.SacarCruda(Nombre);
        } catch (const TErrorFis&) {
            // Not even its stored bytes: it is lost, as the message says.
        }
        if (!cruda) {
            MostrarError(Codigo, std::string(Nombre) + ": " + e.what());
            return TEntradaLeida::Perdida;
        }
        Crudas.push_back(std::move(*cruda));
        MostrarError(Codigo, std::string(Nombre) + ": " + e.what() + "; " + Conservada);
        return TEntradaLeida::Conservada;
    }
}

/// The influence entries. The window block costs only itself: without it the diagram opens
/// in a default window. A diagram whose entry cannot be read is kept as it is stored, its
/// window block as it came; one that cannot even be taken out closes the influence side.
void LeerInfluencias(TCompresor& Compresor, IPartesProyecto& Partes,
                     TEntradasConservadas& Conservadas, TEntradasCrudas& Crudas, bool& Incompleto)
{
    TDatosEnMemoria influencias, propiedadesI;
    const TEntradaLeida diagrama = SacarOConservar(Compresor, kEntradaInfluencias, influencias,
                                                   1042, Crudas, TextoDiagramaConservado());
    if (diagrama == TEntradaLeida::Perdida) {
        Incompleto = true;
        Partes.CerrarInfluencias();
        return;
    }
    // Left empty when it cannot be read.
    if (SacarOConservar(Compresor, kEntradaPropiedadesI, propiedadesI, 1042, Crudas) !=
        TEntradaLeida::Leida)
        Incompleto = true;
    if (diagrama == TEntradaLeida::Conservada) {
        Incompleto = true;
        if (propiedadesI.Size() > 0)
            Conservadas.push_back({kEntradaPropiedadesI, propiedadesI.Datos()});
        Partes.ConservarInfluencias(propiedadesI);
        return;
    }
    // What the influence side does not show, or gives back empty, goes back into the file as
    // it came, under its own names, whichever file the next save writes.
    if (influencias.Size() > 0) {
        Conservadas.push_back({kEntradaInfluencias, influencias.Datos()});
        if (propiedadesI.Size() > 0)
            Conservadas.push_back({kEntradaPropiedadesI, propiedadesI.Datos()});
    }
    if (!Partes.CargarInfluencias(influencias, propiedadesI)) {
        Incompleto = true;
        Partes.CerrarInfluencias();
    }
}

/// Whether a stored name is one of the project's six entries (as the container finds them).
bool EsEntradaPropia(const std::string& Nombre)
{
    const size_t barra = Nombre.find_last_of("/\\");
    const std::string sinCarpeta = barra == std::string::npos ? Nombre : Nombre.substr(barra + 1);
    for (const char* propia : {kEntradaVersion, kEntradaModelo, kEntradaPropiedades,
                               kEntradaResultados, kEntradaInfluencias, kEntradaPropiedadesI})
        if (IgualesSinMayusculas(sinCarpeta, propia))
            return true;
    return false;
}

/// Entries of another program part or build are kept as they came, under their names.
void ConservarAjenas(TCompresor& Compresor, TEntradasConservadas& Conservadas,
                     TEntradasCrudas& Crudas, bool& Incompleto)
{
    for (int i = 0; i < Compresor.CuantosArchivosCompresos(); ++i) {
        const std::string nombre = Compresor.GetListaArchivos(i).Nombre;
        if (nombre.empty() || EsEntradaPropia(nombre))
            continue;
        TDatosEnMemoria espacio;
        if (SacarOConservar(Compresor, nombre.c_str(), espacio, 1042, Crudas) ==
            TEntradaLeida::Leida)
            Conservadas.push_back({nombre, espacio.Datos()});
        else
            Incompleto = true;
    }
}

/// The file's name as a message shows it.
std::string NombreEnMensaje(const std::filesystem::path& Archivo)
{
    return Utf8AWin1252(Archivo.filename().string()) + ": ";
}

/// The names in a message: each between quotes, separated by commas.
std::string ListaDeNombres(const std::vector<std::string>& Nombres)
{
    std::string lista;
    for (const std::string& n : Nombres)
        lista += (lista.empty() ? "\"" : ", \"") + n + "\"";
    return lista;
}

/// A damaged name in the archive's directory hides an entry under a name nobody asks for: an
/// expected entry that is missing while an unknown one is present is said, naming both, in one
/// message. A file with no model says so (naming the unknown entries too) and does not open.
/// False when the project cannot open.
bool RevisarDirectorio(TCompresor& Compresor, const std::filesystem::path& Archivo,
                       bool Influencias, bool& Incompleto)
{
    std::vector<std::string> faltan, desconocidas;
    const std::vector<const char*> propias =
        Influencias ? std::vector<const char*>{kEntradaVersion, kEntradaModelo,
                                               kEntradaPropiedades, kEntradaResultados,
                                               kEntradaInfluencias, kEntradaPropiedadesI}
                    : std::vector<const char*>{kEntradaVersion, kEntradaModelo,
                                               kEntradaPropiedades, kEntradaResultados};
    for (const char* propia : propias)
        if (!Compresor.TieneEntrada(propia))
            faltan.push_back(propia);
    for (int i = 0; i < Compresor.CuantosArchivosCompresos(); ++i) {
        const std::string nombre = Compresor.GetListaArchivos(i).Nombre;
        if (!nombre.empty() && !EsEntradaPropia(nombre))
            desconocidas.push_back(nombre);
    }
    const bool sinModelo = !Compresor.TieneEntrada(kEntradaModelo);
    const std::string ajenas =
        desconocidas.empty()
            ? std::string()
            : Utf8AWin1252("; el archivo tiene en su lugar entradas desconocidas, quizá de "
                           "nombre dañado: ") +
                  ListaDeNombres(desconocidas);
    if (sinModelo) {
        MostrarError(1042, NombreEnMensaje(Archivo) +
                               Utf8AWin1252("no tiene modelo (falta la entrada \"") +
                               kEntradaModelo + "\")" + ajenas);
        return false;
    }
    if (!faltan.empty() && !desconocidas.empty()) {
        Incompleto = true;
        MostrarError(1042, NombreEnMensaje(Archivo) +
                               (faltan.size() == 1 ? "falta la entrada " : "faltan las entradas ") +
                               ListaDeNombres(faltan) + ajenas +
                               Utf8AWin1252(". Se conservan tal como están."));
    }
    return true;
}

TLecturaProyecto LeerEntradas(TCompresor& Compresor, const std::filesystem::path& Archivo,
                              IPartesProyecto& Partes, TEntradasConservadas& Conservadas,
                              TEntradasCrudas& Crudas, bool& Incompleto, bool Influencias)
{
    if (!RevisarDirectorio(Compresor, Archivo, Influencias, Incompleto))
        return TLecturaProyecto::NoAbierto;
    {
        // Every save writes the running program's record: one that cannot be read is not kept.
        TDatosEnMemoria version;
        (void)SacarEntrada(Compresor, kEntradaVersion, version, 1042);
        if (VersionDiferente(version) && !Partes.SeguirConOtraVersion())
            return TLecturaProyecto::NoAbierto;
    }
    {
        TDatosEnMemoria modelo;
        if (!SacarEntrada(Compresor, kEntradaModelo, modelo, 1042) ||
            !Partes.CargarModelo(modelo))
            return TLecturaProyecto::NoAbierto;
    }
    {
        TDatosEnMemoria propiedades;
        if (SacarOConservar(Compresor, kEntradaPropiedades, propiedades, 1042, Crudas) !=
            TEntradaLeida::Leida) {
            Incompleto = true;
        } else if (!Partes.CargarPropiedades(propiedades)) {
            Incompleto = true;
            MostrarError(1042, kEntradaPropiedades);
        }
    }
    // A project saved before any results window existed has no entry: nothing to warn of.
    if (Compresor.TieneEntrada(kEntradaResultados)) {
        TDatosEnMemoria resultados;
        if (SacarOConservar(Compresor, kEntradaResultados, resultados, 1053, Crudas) !=
                TEntradaLeida::Leida ||
            !Partes.CargarResultados(resultados))
            Incompleto = true;
    }
    if (Influencias)
        LeerInfluencias(Compresor, Partes, Conservadas, Crudas, Incompleto);
    ConservarAjenas(Compresor, Conservadas, Crudas, Incompleto);
    return TLecturaProyecto::Abierto;
}

} // namespace

std::string TextoDiagramaConservado()
{
    return Utf8AWin1252("el diagrama causal no se puede leer; se conserva en el archivo tal como "
                        "está y no se puede modificar");
}

bool VersionDiferente(TDatosEnMemoria& Espacio)
{
    if (Espacio.Size() < TTRVVersion::kBytes)
        return true;
    Espacio.SetPosition(0);
    std::array<uint8_t, TTRVVersion::kBytes> bytes{};
    if (!Espacio.LeerPuntero(bytes.data(), bytes.size()))
        return true;
    return !(TTRVVersion::DeBytes(bytes) == Version().TRVVersion());
}

TLecturaProyecto LeerProyecto(const std::filesystem::path& Archivo, IPartesProyecto& Partes,
                              TEntradasConservadas& Conservadas, TEntradasCrudas& Crudas,
                              bool& Incompleto, bool Influencias)
{
    Conservadas.clear();
    Crudas.clear();
    Incompleto = false;
    std::error_code error;
    // An empty file would open as a new archive with nothing in it.
    if (std::filesystem::file_size(Archivo, error) == 0 && !error) {
        MostrarError(1042, NombreEnMensaje(Archivo) + Utf8AWin1252("el archivo está vacío"));
        return TLecturaProyecto::NoAbierto;
    }
    std::unique_ptr<TCompresor> compresor;
    try {
        compresor = std::make_unique<TCompresor>(Archivo);
    } catch (const TErrorContenedor& e) {
        if (e.Causa() != TCausaContenedor::NoEsProyecto) {
            MostrarError(1042, NombreEnMensaje(Archivo) + e.what());
            return TLecturaProyecto::NoAbierto;
        }
        if (!PareceContenedor(Archivo))
            return TLecturaProyecto::NoEsContenedor;
        // It starts as a project file does: cut short or damaged, not something else.
        std::string detalle = e.what();
        const std::string causa = TextoCausa(TCausaContenedor::NoEsProyecto) + ": ";
        detalle = detalle.rfind(causa, 0) == 0 ? " (" + detalle.substr(causa.size()) + ")" : "";
        MostrarError(1042, NombreEnMensaje(Archivo) +
                               Utf8AWin1252("el archivo de proyecto está dañado o incompleto") +
                               detalle);
        return TLecturaProyecto::NoAbierto;
    }
    try {
        return LeerEntradas(*compresor, Archivo, Partes, Conservadas, Crudas, Incompleto,
                            Influencias);
    } catch (const std::exception& e) {
        MostrarError(1042, NombreEnMensaje(Archivo) + e.what());
        return TLecturaProyecto::NoAbierto;
    }
}
