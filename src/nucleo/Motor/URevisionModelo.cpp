#include "Motor/URevisionModelo.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UEscenarios.h"
#include "Formulas/UFunciones.h"

#include <atomic>
#include <exception>
#include <vector>

namespace {

constexpr uint64_t kBaseFnv = 14695981039346656037ULL;
constexpr uint64_t kPrimoFnv = 1099511628211ULL;

uint64_t Mezclar(uint64_t Suma, const std::vector<uint8_t>& Bytes)
{
    for (const uint8_t b : Bytes) {
        Suma ^= b;
        Suma *= kPrimoFnv;
    }
    return Suma;
}

uint64_t Mezclar(uint64_t Suma, uint64_t Valor)
{
    for (int k = 0; k < 8; ++k) {
        Suma ^= (Valor >> (8 * k)) & 0xFF;
        Suma *= kPrimoFnv;
    }
    return Suma;
}

/// The list's stored form (items and index); a list that cannot be written counts as changed
/// every time it is asked.
uint64_t MezclarLista(uint64_t Suma, TLista* Lista)
{
    if (Lista == nullptr)
        return Mezclar(Suma, uint64_t{0});
    static std::atomic<uint64_t> ilegibles{0};
    try {
        TDatosEnMemoria datos, indice;
        if (!Lista->Guardar(datos, indice))
            return Mezclar(Suma, ++ilegibles);
        return Mezclar(Mezclar(Suma, indice.Datos()), datos.Datos());
    } catch (const std::exception&) {
        return Mezclar(Suma, ++ilegibles);
    }
}

} // namespace

uint64_t RevisionModelo(const TDatosProyecto& Datos)
{
    uint64_t suma = kBaseFnv;
    suma = MezclarLista(suma, Datos.ListaElementos());
    suma = MezclarLista(suma, Datos.ListaLinea());
    suma = MezclarLista(suma, Datos.ListaEscenarios());
    return Mezclar(suma, VersionRegistroFunciones());
}
