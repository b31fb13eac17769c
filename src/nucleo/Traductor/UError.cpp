#include "Traductor/UError.h"

TErrorFis::TErrorFis(const std::string& Mensaje) : std::runtime_error(Mensaje) {}

TErrorFis::TErrorFis(const std::string& Mensaje, int NumeroError)
    : std::runtime_error(Mensaje), FNumeroError(NumeroError)
{
}
