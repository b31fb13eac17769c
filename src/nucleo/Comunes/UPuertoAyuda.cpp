/*
 * Hands each help request, with the current help file, to the installed port, or to a default that
 * does nothing while none is installed.
 */
#include "Comunes/UPuertoAyuda.h"

namespace {

class TAyudaAusente : public IPuertoAyuda {
public:
    void MostrarAyuda(const std::filesystem::path&, int32_t) override {}
};

// Not owned: a port must be uninstalled before it is destroyed.
IPuertoAyuda* gPuerto = nullptr;
std::filesystem::path gArchivo = "AyudaTarvesino.chm";

}  // namespace

IPuertoAyuda& PuertoAyuda()
{
    static TAyudaAusente porDefecto;
    return gPuerto ? *gPuerto : porDefecto;
}

void InstalarPuertoAyuda(IPuertoAyuda* Puerto)
{
    gPuerto = Puerto;
}

void FijarArchivoAyuda(const std::filesystem::path& Archivo)
{
    gArchivo = Archivo;
}

std::filesystem::path ArchivoAyuda()
{
    return gArchivo;
}

void MostrarAyuda(int32_t Contexto)
{
    PuertoAyuda().MostrarAyuda(gArchivo, Contexto);
}
