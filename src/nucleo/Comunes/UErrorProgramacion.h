#pragma once

#include <stdexcept>
#include <string>

/// A broken promise of our own code ("Error Programacion: ..."): raised to the caller, never
/// an assert(), so that the application's handler reports it like any other failure.
class TErrorProgramacion : public std::logic_error {
public:
    explicit TErrorProgramacion(const std::string& Texto);
};

/// Raises TErrorProgramacion with Texto when Condicion is false.
void Asegurar(bool Condicion, const std::string& Texto);
