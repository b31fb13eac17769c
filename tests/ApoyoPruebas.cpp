#include "ApoyoPruebas.h"

#include "Comunes/UDatosMemoria.h"

#include <cstdlib>

std::vector<uint8_t> BytesDe(const TDatosEnMemoria& S)
{
    return S.Datos();
}

void LlenarCon(TDatosEnMemoria& S, const std::vector<uint8_t>& Bytes)
{
    S.Clear();
    S.EscribirPuntero(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    S.SetPosition(0);
}

std::filesystem::path RutaDatos(const std::string& Nombre)
{
    const char* raiz = std::getenv("TARVESINO_DATOS_PRUEBA");
    return std::filesystem::path(raiz ? raiz : TARVESINO_DATOS_PRUEBA_FUENTE) / Nombre;
}

// ctest hands discovered tests only the first variable of their environment, so the
// undefined-behaviour checker's options are built into the test programs.
extern "C" const char* __ubsan_default_options();
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
