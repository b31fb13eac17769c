/*
 * Shared support for the fuzzy engine tests: it turns a raised TErrorFis into a code or a text,
 * records messages instead of showing them, and builds a ready fan system. The two wrappers catch
 * TErrorFis alone, so another exception still reaches gtest and fails the test. The builder
 * declares each variable before its sets and leaves the rules for last, since each step names what
 * an earlier one made.
 */
#pragma once

#include "Comunes/UPuertoMensajes.h"
#include "Fis/UFIS.h"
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
    // Registers a bare pointer to itself and installs nullptr on destruction, so keep the object
    // alive while the engine may show messages.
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

// Together the rules cover Y, O and a negated antecedent. UEditorFisTest.cpp expects exactly four,
// so adding one here breaks its counts.
inline const char* const kReglasVentilador[] = {
    "TEMP ES FRIA Y HUMEDAD ES SECA ENTONCES VENTILADOR ES LENTO",
    "TEMP ES FRIA Y HUMEDAD ES HUMEDA ENTONCES VENTILADOR ES MEDIO",
    "TEMP ES CALIENTE O HUMEDAD ES HUMEDA ENTONCES VENTILADOR ES RAPIDO",
    "TEMP NO ES CALIENTE ENTONCES VENTILADOR ES MEDIO",
};

/// Two inputs, one output, four rules, all sets triangles.
inline void ConstruirVentilador(TFIS& F)
{
    const auto conjunto = [&](const char* Variable, const char* Nombre, const char* Parametros,
                              bool Entrada) {
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, Parametros, Nombre, Variable,
                                 Entrada);
    };
    F.AgregarVariableLinguistica("TEMP", 0, 100, true);
    conjunto("TEMP", "FRIA", "[0,20,60]", true);
    conjunto("TEMP", "CALIENTE", "[30,70,100]", true);
    F.AgregarVariableLinguistica("HUMEDAD", 0, 100, true);
    conjunto("HUMEDAD", "SECA", "[0,30,70]", true);
    conjunto("HUMEDAD", "HUMEDA", "[30,70,100]", true);
    F.AgregarVariableLinguistica("VENTILADOR", 0, 10, false);
    conjunto("VENTILADOR", "LENTO", "[0,2,5]", false);
    conjunto("VENTILADOR", "MEDIO", "[2,5,8]", false);
    conjunto("VENTILADOR", "RAPIDO", "[5,8,10]", false);
    for (const char* r : kReglasVentilador)
        F.AgregarRegla(r);
}
