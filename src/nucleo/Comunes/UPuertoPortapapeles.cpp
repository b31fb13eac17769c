/*
 * Gives access to the installed clipboard port or, without one, to a clipboard held in memory.
 * That default guards its contents with a mutex, while the port pointer itself has no lock.
 */
#include "Comunes/UPuertoPortapapeles.h"

#include <map>
#include <mutex>

namespace {

class TPortapapelesEnProceso : public IPuertoPortapapeles {
public:
    bool Escribir(const std::string& Formato, const std::vector<uint8_t>& Datos,
                  const std::string& Texto) override
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        // A write replaces the whole clipboard, so data under other formats goes too.
        FDatos.clear();
        FDatos[Formato] = Datos;
        FTexto = Texto;
        return true;
    }
    std::optional<std::vector<uint8_t>> Leer(const std::string& Formato) override
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        const auto it = FDatos.find(Formato);
        if (it == FDatos.end())
            return std::nullopt;
        // Returns a copy made under the lock, so a later Escribir cannot change it.
        return it->second;
    }
    bool HayDatos(const std::string& Formato) override
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        // An entry with empty data still counts as present.
        return FDatos.count(Formato) != 0;
    }

private:
    std::mutex FCerrojo;
    std::map<std::string, std::vector<uint8_t>> FDatos;
    std::string FTexto;
};

TPortapapelesEnProceso& PorDefecto()
{
    static TPortapapelesEnProceso p;
    return p;
}

IPuertoPortapapeles* gPuerto = nullptr;

}  // namespace

IPuertoPortapapeles& PuertoPortapapeles()
{
    return gPuerto ? *gPuerto : PorDefecto();
}

void InstalarPuertoPortapapeles(IPuertoPortapapeles* Puerto)
{
    gPuerto = Puerto;
}
