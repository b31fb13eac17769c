#include "Principal/ULecturaProyecto.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UUtilidades.h"
#include "Comunes/UVersiones.h"
#include "Principal/UCompresor.h"
#include "Traductor/UError.h"

#include <array>
#include <exception>
#include <fstream>
#include <memory>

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

void LeerInfluencias(TCompresor& Compresor, IPartesProyecto& Partes,
                     TEntradasConservadas& Conservadas)
{
    TDatosEnMemoria influencias, propiedadesI;
    if (!SacarEntrada(Compresor, kEntradaInfluencias, influencias, 1042) ||
        !SacarEntrada(Compresor, kEntradaPropiedadesI, propiedadesI, 1042)) {
        Partes.CerrarInfluencias();
        return;
    }
    // What the influence side does not show, or gives back empty, goes back into the file as
    // it came, under its own names, whichever file the next save writes.
    if (influencias.Size() > 0) {
        Conservadas.push_back({kEntradaInfluencias, influencias.Datos()});
        Conservadas.push_back({kEntradaPropiedadesI, propiedadesI.Datos()});
    }
    if (!Partes.CargarInfluencias(influencias, propiedadesI))
        Partes.CerrarInfluencias();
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
void ConservarAjenas(TCompresor& Compresor, TEntradasConservadas& Conservadas)
{
    for (int i = 0; i < Compresor.CuantosArchivosCompresos(); ++i) {
        const std::string nombre = Compresor.GetListaArchivos(i).Nombre;
        if (nombre.empty() || EsEntradaPropia(nombre))
            continue;
        TDatosEnMemoria espacio;
        if (SacarEntrada(Compresor, nombre.c_str(), espacio, 1042))
            Conservadas.push_back({nombre, espacio.Datos()});
    }
}

TLecturaProyecto LeerEntradas(TCompresor& Compresor, IPartesProyecto& Partes,
                              TEntradasConservadas& Conservadas, bool Influencias)
{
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
        if (SacarEntrada(Compresor, kEntradaPropiedades, propiedades, 1042) &&
            !Partes.CargarPropiedades(propiedades))
            MostrarError(1042, kEntradaPropiedades);
    }
    // A project saved before any results window existed has no entry: nothing to warn of.
    if (Compresor.TieneEntrada(kEntradaResultados)) {
        TDatosEnMemoria resultados;
        if (SacarEntrada(Compresor, kEntradaResultados, resultados, 1053))
            Partes.CargarResultados(resultados);
    }
    if (Influencias)
        LeerInfluencias(Compresor, Partes, Conservadas);
    ConservarAjenas(Compresor, Conservadas);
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
                              TEntradasConservadas& Conservadas, bool Influencias)
{
    Conservadas.clear();
    std::unique_ptr<TCompresor> compresor;
    try {
        compresor = std::make_unique<TCompresor>(Archivo);
    } catch (const TErrorContenedor& e) {
        if (e.Causa() == TCausaContenedor::NoEsProyecto && !PareceContenedor(Archivo))
            return TLecturaProyecto::NoEsContenedor;
        MostrarError(1042, e.what());
        return TLecturaProyecto::NoAbierto;
    }
    try {
        return LeerEntradas(*compresor, Partes, Conservadas, Influencias);
    } catch (const std::exception& e) {
        MostrarError(1042, e.what());
        return TLecturaProyecto::NoAbierto;
    }
}
