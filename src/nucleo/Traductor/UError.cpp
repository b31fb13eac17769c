/*
 * Settles the exception's text while its base class is built, so a failed code lookup leaves no
 * TErrorFis behind; the text-only constructor keeps FNumeroError at -1.
 */
#include "Traductor/UError.h"

#include "Traductor/UControlIdiomasTRV.h"

TErrorFis::TErrorFis(const std::string& Mensaje) : std::runtime_error(Mensaje) {}

TErrorFis::TErrorFis(int numeroError)
    : std::runtime_error(TextoMensaje(numeroError)), FNumeroError(numeroError)
{
}

TErrorFis::TErrorFis(int numeroError, const std::string& sufMsg)
    : std::runtime_error(TextoMensaje(numeroError) + ": " + sufMsg), FNumeroError(numeroError)
{
}

TErrorFis::TErrorFis(const std::string& Mensaje, int NumeroError)
    : std::runtime_error(Mensaje), FNumeroError(NumeroError)
{
}
