/*
 * Answers password requests through the installed port, which is borrowed and must outlive its
 * use, or through a default that cancels every request.
 */
#include "Comunes/UPuertoContrasena.h"

namespace {

class TSinContrasena : public IPuertoContrasena {
public:
    std::optional<std::string> PedirContrasena() override { return std::nullopt; }
};

IPuertoContrasena* gPuerto = nullptr;

} // namespace

IPuertoContrasena& PuertoContrasena()
{
    static TSinContrasena porDefecto;
    return gPuerto ? *gPuerto : porDefecto;
}

void InstalarPuertoContrasena(IPuertoContrasena* Puerto)
{
    gPuerto = Puerto;
}
