// What several fuzz targets set up alike: message ports that show nothing, project data with
// its lists, and streams read from or saved to bytes. Header only: each target is one program.
#pragma once

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UPuertoContrasena.h"
#include "Comunes/UPuertoMensajes.h"
#include "Traductor/UError.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace apoyo_fuzz {

/// Answers every message without showing it.
class TMensajesMudos : public IPuertoMensajes {
public:
    int MostrarMensaje(const std::string&, bool) override { return 1; }
    void PedirTerminar() override {}
};

/// Installs one quiet message port for the whole run.
inline void InstalarMensajesMudos()
{
    static TMensajesMudos mensajes;
    InstalarPuertoMensajes(&mensajes);
}

/// Answers "abc", so that protected models load too.
class TContrasenaFija : public IPuertoContrasena {
public:
    std::optional<std::string> PedirContrasena() override { return std::string("abc"); }
};

/// Gives project data empty lists of every kind, the elements in Elementos.
inline void PonerListas(TDatosProyecto& P, std::unique_ptr<TListaElementosDinamico> Elementos)
{
    P.SetListaElementos(std::move(Elementos));
    P.SetListaEscenarios(std::make_unique<TListaEscenarios>());
    P.SetListaLinea(std::make_unique<TListaLineaDinamico>());
    P.SetListaSector(std::make_unique<TLista>(true));
}

/// Adds a level "Nivel_1" fed by a parameter "Parametro_1"; the parameter.
inline TParametroDinamico* PonerNivelConParametro(TDatosProyecto& P)
{
    auto* nivel = new TNivelDinamico("Nivel_1");
    auto* parametro = new TParametroDinamico("Parametro_1");
    P.ListaElementos()->Add(nivel);
    P.ListaElementos()->Add(parametro);
    P.ListaLinea()->Add(new TLineaDinamico(parametro, nivel));
    return parametro;
}

/// A stream holding the bytes, positioned at its start.
inline TDatosEnMemoria Espacio(const void* Bytes, size_t Tamano)
{
    TDatosEnMemoria s;
    s.EscribirPuntero(Bytes, static_cast<int64_t>(Tamano));
    s.SetPosition(0);
    return s;
}

inline TDatosEnMemoria Espacio(const std::vector<uint8_t>& Bytes)
{
    return Espacio(Bytes.data(), Bytes.size());
}

/// The bytes Guardar writes into an empty stream; a refused save is a fault.
template <class FGuardar>
std::vector<uint8_t> BytesGuardados(FGuardar&& Guardar)
{
    TDatosEnMemoria s;
    if (!Guardar(s))
        __builtin_trap();
    return s.Datos();
}

} // namespace apoyo_fuzz
