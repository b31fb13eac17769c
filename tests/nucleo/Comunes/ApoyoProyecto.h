#pragma once
// Fixtures of the project data tests: the password prompt and the messages as fakes that
// answer as told and count, an empty project with its four lists, and saving and loading
// whole model streams.

#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UPuertoContrasena.h"
#include "Comunes/UPuertoMensajes.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Answers the password prompts as told, in order; cancels when it runs out.
class TContrasenasPrueba : public IPuertoContrasena {
public:
    TContrasenasPrueba() { InstalarPuertoContrasena(this); }
    ~TContrasenasPrueba() override { InstalarPuertoContrasena(nullptr); }
    std::optional<std::string> PedirContrasena() override
    {
        ++Pedidas;
        if (Respuestas.empty())
            return std::nullopt;
        std::optional<std::string> r = Respuestas.front();
        Respuestas.erase(Respuestas.begin());
        return r;
    }
    std::vector<std::optional<std::string>> Respuestas;
    int Pedidas = 0;
};

class TMensajesPrueba : public IPuertoMensajes {
public:
    TMensajesPrueba() { InstalarPuertoMensajes(this); }
    ~TMensajesPrueba() override { InstalarPuertoMensajes(nullptr); }
    int MostrarMensaje(const std::string& Texto, bool) override
    {
        Textos.push_back(Texto);
        return 1;
    }
    void PedirTerminar() override {}
    /// How many messages showed the text of Codigo.
    int Cuantos(int Codigo) const
    {
        const std::string t = TextoMensaje(Codigo);
        int n = 0;
        for (const std::string& x : Textos)
            n += x.compare(0, t.size(), t) == 0;
        return n;
    }
    std::vector<std::string> Textos;
};

/// Gives P its four model lists, empty.
inline void PonerListasVacias(TDatosProyectoTarvesino& P)
{
    P.SetListaElementos(std::make_unique<TListaElementosDinamico>());
    P.SetListaEscenarios(std::make_unique<TListaEscenarios>());
    P.SetListaLinea(std::make_unique<TListaLineaDinamico>());
    P.SetListaSector(std::make_unique<TLista>(true));
}

/// Project data with its four model lists and no wait after a wrong password.
inline std::unique_ptr<TDatosProyectoTarvesino> ProyectoVacio()
{
    auto p = std::make_unique<TDatosProyectoTarvesino>();
    PonerListasVacias(*p);
    p->SetPausaContrasena(std::chrono::milliseconds(0));
    return p;
}

/// The model stream of P.
inline std::vector<uint8_t> Guardado(TDatosProyecto& P)
{
    TDatosEnMemoria s;
    EXPECT_TRUE(P.GuardarAEspacio(s));
    return BytesDe(s);
}

inline bool Cargar(TDatosProyecto& P, const std::vector<uint8_t>& Bytes, TErrorCarga& Error,
                   bool Liberando = false)
{
    TDatosEnMemoria s;
    LlenarCon(s, Bytes);
    return P.CargarDesdeEspacio(s, Error, Liberando);
}
