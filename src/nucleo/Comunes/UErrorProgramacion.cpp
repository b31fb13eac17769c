/*
 * Raises broken-promise errors, whose text std::logic_error keeps and returns through what().
 */
#include "Comunes/UErrorProgramacion.h"

TErrorProgramacion::TErrorProgramacion(const std::string& Texto) : std::logic_error(Texto) {}

void Asegurar(bool Condicion, const std::string& Texto)
{
    if (!Condicion)
        throw TErrorProgramacion(Texto);
}
