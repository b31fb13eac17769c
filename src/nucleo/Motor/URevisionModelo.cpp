/*
 * Serializes the model's elements, connections and scenarios into memory and folds the bytes into
 * one 64-bit FNV-1a sum, ending with the version of the function registry. The sum is passed from
 * step to step, so the order of the lists, and of index before records, is part of the result. A
 * long list may have its records written in parts by a caller's scheduler; the folding itself
 * stays sequential, so the order in which parts finish does not matter.
 */
#include "Motor/URevisionModelo.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UEscenarios.h"
#include "Formulas/UFunciones.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

namespace {

constexpr uint64_t kBaseFnv = 14695981039346656037ULL;
constexpr uint64_t kPrimoFnv = 1099511628211ULL;

// Folding A and then B gives the same sum as folding their concatenation, which is what lets
// records split over several buffers count as one block.
uint64_t Mezclar(uint64_t Suma, const std::vector<uint8_t>& Bytes)
{
    for (const uint8_t b : Bytes) {
        Suma ^= b;
        Suma *= kPrimoFnv;
    }
    return Suma;
}

// Takes the low byte first whatever the machine's byte order: 0x0102 feeds 02, 01 and then six
// zeros.
uint64_t Mezclar(uint64_t Suma, uint64_t Valor)
{
    for (int k = 0; k < 8; ++k) {
        Suma ^= (Valor >> (8 * k)) & 0xFF;
        Suma *= kPrimoFnv;
    }
    return Suma;
}

// Each failure takes a fresh number, starting at 1, so two failed attempts do not fold the same
// value; atomic because revisions may be computed on several threads.
std::atomic<uint64_t> gIlegibles{0};

/// Lists up to this long are written at once.
constexpr size_t kElementosPorParte = 128;

/// The records of Guardables[Desde, Hasta), one after another, and the length of each.
struct TParte {
    size_t Desde = 0;
    size_t Hasta = 0;
    TDatosEnMemoria Datos;
    std::vector<int32_t> Largos;
    // Set only after the last record; a refused record or an exception leaves it false.
    bool Escrita = false;
};

/// The bytes TLista::Guardar writes for Lista (the index, then the records), the records written
/// in parts through Repartir; a list that cannot be written counts as changed.
uint64_t MezclarListaEnPartes(uint64_t Suma, TLista& Lista, const TRepartoRevision& Repartir)
{
    std::vector<IElementoAlmacenable*> guardables;
    std::vector<TObjeto*> objetos;
    for (int i = 0; i < Lista.Count(); ++i)
        if (auto* guardable = dynamic_cast<IElementoAlmacenable*>(Lista.Get(i))) {
            guardables.push_back(guardable);
            objetos.push_back(Lista.Get(i));
        }
    if (guardables.size() > static_cast<size_t>(TLista::kMaximoElementos))
        return Mezclar(Suma, ++gIlegibles);
    // Rounded up: 300 records make 3 parts, [0,128), [128,256) and [256,300); no records make
    // none.
    std::vector<TParte> partes((guardables.size() + kElementosPorParte - 1) / kElementosPorParte);
    for (size_t p = 0; p < partes.size(); ++p) {
        partes[p].Desde = p * kElementosPorParte;
        partes[p].Hasta = std::min(guardables.size(), partes[p].Desde + kElementosPorParte);
    }
    // Each call writes only its own part, so no lock is needed. Exceptions stop here because
    // Repartir requires a task that does not throw.
    Repartir(partes.size(), [&partes, &guardables](size_t P) {
        TParte& parte = partes[P];
        try {
            for (size_t i = parte.Desde; i < parte.Hasta; ++i) {
                const int64_t inicio = parte.Datos.Position();
                if (!guardables[i]->Guardar(parte.Datos))
                    return;
                parte.Largos.push_back(static_cast<int32_t>(parte.Datos.Position() - inicio));
            }
            parte.Escrita = true;
        } catch (const std::exception&) {
        }
    });
    TDatosEnMemoria indice;
    indice.EscribirEntero(static_cast<int32_t>(guardables.size()));
    // Runs on across parts, so offsets are those of one continuous block: lengths 10, 20 and then
    // 5 give 0, 10 and 30.
    int64_t posicion = 0;
    for (const TParte& parte : partes) {
        if (!parte.Escrita)
            return Mezclar(Suma, ++gIlegibles);
        for (size_t k = 0; k < parte.Largos.size(); ++k) {
            indice.EscribirEntero(static_cast<int32_t>(posicion));
            indice.EscribirEntero(Lista.TipoElemento(objetos[parte.Desde + k]));
            indice.EscribirEntero(parte.Largos[k]);
            posicion += parte.Largos[k];
        }
    }
    Suma = Mezclar(Suma, indice.Datos());
    for (const TParte& parte : partes)
        Suma = Mezclar(Suma, parte.Datos.Datos());
    return Suma;
}

/// The list's stored form (items and index); a list that cannot be written counts as changed
/// every time it is asked. Given Repartir, a long list is written in parts through it.
uint64_t MezclarLista(uint64_t Suma, TLista* Lista, const TRepartoRevision* Repartir = nullptr)
{
    // Zero is distinct from the first failure number, 1.
    if (Lista == nullptr)
        return Mezclar(Suma, uint64_t{0});
    // An empty std::function would throw when called, so it falls back to the whole write.
    if (Repartir != nullptr && *Repartir &&
        static_cast<size_t>(Lista->Count()) > kElementosPorParte)
        return MezclarListaEnPartes(Suma, *Lista, *Repartir);
    try {
        TDatosEnMemoria datos, indice;
        if (!Lista->Guardar(datos, indice))
            return Mezclar(Suma, ++gIlegibles);
        return Mezclar(Mezclar(Suma, indice.Datos()), datos.Datos());
    } catch (const std::exception&) {
        return Mezclar(Suma, ++gIlegibles);
    }
}

} // namespace

namespace {

uint64_t Revision(const TDatosProyecto& Datos, const TRepartoRevision* Repartir)
{
    uint64_t suma = kBaseFnv;
    suma = MezclarLista(suma, Datos.ListaElementos(), Repartir);
    suma = MezclarLista(suma, Datos.ListaLinea(), Repartir);
    suma = MezclarLista(suma, Datos.ListaEscenarios(), Repartir);
    return Mezclar(suma, VersionRegistroFunciones());
}

} // namespace

uint64_t RevisionModelo(const TDatosProyecto& Datos)
{
    return Revision(Datos, nullptr);
}

uint64_t RevisionModelo(const TDatosProyecto& Datos, const TRepartoRevision& Repartir)
{
    return Revision(Datos, &Repartir);
}
