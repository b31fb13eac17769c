#pragma once

#include "Comunes/UPuertoMensajes.h"
#include "Traductor/UError.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

/// The code a call raises as TErrorFis; 0 when it raises nothing.
inline int CodigoDe(const std::function<void()>& Llamada)
{
    try {
        Llamada();
    } catch (const TErrorFis& e) {
        return e.NumeroError();
    }
    return 0;
}

/// The message a call raises as TErrorFis; empty when it raises nothing.
inline std::string MensajeDe(const std::function<void()>& Llamada)
{
    try {
        Llamada();
    } catch (const TErrorFis& e) {
        return e.what();
    }
    return {};
}

/// Records the messages shown while it is installed.
class TPuertoFis : public IPuertoMensajes {
public:
    TPuertoFis() { InstalarPuertoMensajes(this); }
    ~TPuertoFis() override { InstalarPuertoMensajes(nullptr); }
    int MostrarMensaje(const std::string& Texto, bool) override
    {
        Mensajes.push_back(Texto);
        return 1;
    }
    void PedirTerminar() override {}

    std::vector<std::string> Mensajes;
};
