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

/// The influence entries. The window block costs only itself: without it the diagram opens
/// in a default window. A diagram whose entry cannot be taken out closes the influence side.
void LeerInfluencias(TCompresor& Compresor, IPartesProyecto& Partes,
                     TEntradasConservadas& Conservadas, bool& Incompleto)
{
    TDatosEnMemoria influencias, propiedadesI;
    if (!SacarEntrada(Compresor, kEntradaInfluencias, influencias, 1042)) {
        Incompleto = true;
        Partes.CerrarInfluencias();
        return;
    }
    // Left empty when it cannot be read.
    if (!SacarEntrada(Compresor, kEntradaPropiedadesI, propiedadesI, 1042))
        Incompleto = true;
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
                     bool& Incompleto)
{
    for (int i = 0; i < Compresor.CuantosArchivosCompresos(); ++i) {
        const std::string nombre = Compresor.GetListaArchivos(i).Nombre;
        if (nombre.empty() || EsEntradaPropia(nombre))
            continue;
        TDatosEnMemoria espacio;
        if (SacarEntrada(Compresor, nombre.c_str(), espacio, 1042))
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
                              bool& Incompleto, bool Influencias)
{
    if (!RevisarDirectorio(Compresor, Archivo, Influencias, Incompleto))
        return TLecturaProyecto::NoAbierto;
    {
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
        if (!SacarEntrada(Compresor, kEntradaPropiedades, propiedades, 1042)) {
            Incompleto = true;
        } else if (!Partes.CargarPropiedades(propiedades)) {
            Incompleto = true;
            MostrarError(1042, kEntradaPropiedades);
        }
    }
    // A project saved before any results window existed has no entry: nothing to warn of.
    if (Compresor.TieneEntrada(kEntradaResultados)) {
        TDatosEnMemoria resultados;
        if (!SacarEntrada(Compresor, kEntradaResultados, resultados, 1053) ||
            !Partes.CargarResultados(resultados))
            Incompleto = true;
    }
    if (Influencias)
        LeerInfluencias(Compresor, Partes, Conservadas, Incompleto);
    ConservarAjenas(Compresor, Conservadas, Incompleto);
    return TLecturaProyecto::Abierto;
}

} // namespace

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
                              TEntradasConservadas& Conservadas, bool& Incompleto,
                              bool Influencias)
{
    Conservadas.clear();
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
        return LeerEntradas(*compresor, Archivo, Partes, Conservadas, Incompleto, Influencias);
    } catch (const std::exception& e) {
        MostrarError(1042, NombreEnMensaje(Archivo) + e.what());
        return TLecturaProyecto::NoAbierto;
    }
}
