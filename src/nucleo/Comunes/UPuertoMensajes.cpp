#include "Comunes/UPuertoMensajes.h"

#include "Comunes/UWin1252.h"

#include <iostream>

bool IPuertoMensajes::Preguntar(const std::string&)
{
    return false;
}

namespace {

/// Without a window nobody can answer, so every message counts as accepted and every question as
/// refused; there is no event loop to end either.
class TMensajesEnErrorEstandar : public IPuertoMensajes {
public:
    int MostrarMensaje(const std::string& Texto, bool EsError) override
    {
        std::cerr << (EsError ? "Mensaje: " : "Información: ") << Win1252AUtf8(Texto) << '\n';
        return 1;
    }
    bool Preguntar(const std::string& Texto) override
    {
        std::cerr << "Pregunta: " << Win1252AUtf8(Texto) << " (No)\n";
        return false;
    }
    void PedirTerminar() override { std::cerr << "Tarvesino: terminación pedida\n"; }
};

IPuertoMensajes* gPuerto = nullptr;

}  // namespace

IPuertoMensajes& PuertoMensajes()
{
    static TMensajesEnErrorEstandar porDefecto;
    return gPuerto ? *gPuerto : porDefecto;
}

void InstalarPuertoMensajes(IPuertoMensajes* Puerto)
{
    gPuerto = Puerto;
}
