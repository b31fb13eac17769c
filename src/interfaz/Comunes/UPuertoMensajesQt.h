#pragma once

#include "Comunes/UPuertoMensajes.h"

/// Message boxes through TFormMensaje, shown modally on the main thread.
class TPuertoMensajesQt : public IPuertoMensajes {
public:
    /// The window's result; when showing it fails, the failure's text in a plain message box
    /// and 0.
    int MostrarMensaje(const std::string& Texto, bool EsError) override;
    /// A question box over the active window; Esc and closing it answer Cancel.
    bool Preguntar(const std::string& Texto) override;
    /// Ends the event loop once control returns to it, without asking the windows.
    void PedirTerminar() override;
};
