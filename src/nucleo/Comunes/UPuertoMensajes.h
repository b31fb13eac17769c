#pragma once

#include <string>

/// Where message boxes go: the message window in the program, standard error without one, a
/// recording fake in tests. Used from the main thread.
class IPuertoMensajes {
public:
    virtual ~IPuertoMensajes() = default;
    /// Shows Texto (Windows-1252) in the error or the information look; answers the window's
    /// result (1 when closed with "&Aceptar").
    virtual int MostrarMensaje(const std::string& Texto, bool EsError) = 0;
    /// Asks Texto (Windows-1252) as a question with the buttons Yes, No and Cancel; true only
    /// for Yes. Without anyone to answer, No.
    virtual bool Preguntar(const std::string& Texto);
    /// Asks the application to end once control returns to its event loop.
    virtual void PedirTerminar() = 0;
};

/// The one way in; without an installed port, standard error.
IPuertoMensajes& PuertoMensajes();
/// Installs Puerto (not owned) or, with nullptr, the standard-error default.
void InstalarPuertoMensajes(IPuertoMensajes* Puerto);
