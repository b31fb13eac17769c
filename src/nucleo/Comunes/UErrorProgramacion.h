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
/// The same for a literal text, which is only made a string when raised: the checks on the
/// paths a run takes at every step must not allocate.
inline void Asegurar(bool Condicion, const char* Texto)
{
    if (!Condicion) [[unlikely]]
        Asegurar(false, std::string(Texto));
}
