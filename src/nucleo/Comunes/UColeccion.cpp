/*
 * Keeps an ordered list of object pointers, owned or not, and answers membership questions about a
 * long list through a pointer set. Changes to a live list bump FVersion and then call a hook,
 * Agregado for an appended item and Cambiada otherwise, so the hook finds the new contents.
 * Removal goes from Remove through Delete to Extraer, and Liberar applies ownership once the item
 * has left the list.
 */
#include "Comunes/UColeccion.h"

#include "Comunes/UAnticiparMemoria.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"

#include <algorithm>
#include <cstdint>

TColeccion::TColeccion(bool PoseeElementos) : FPoseeElementos(PoseeElementos) {}

namespace {

/// How many items ahead freeing asks for memory, and how much of each: the allocator's header
/// before the item and the item itself (an element, a link and its neighbour's header).
constexpr size_t kAdelanto = 3;
constexpr int kBytesAnticipados = 768;

} // namespace

TColeccion::~TColeccion()
{
    // The items are moved out first, so the list is already empty while their destructors run.
    std::vector<TObjeto*> items;
    items.swap(FItems);
    if (!FPoseeElementos)
        return;
    // A large model's items left the cache long before it is freed, and freeing one waits for
    // its memory: asked for a few items ahead, those waits overlap instead of adding up.
    const size_t cuenta = items.size();
    for (size_t i = 0; i < cuenta; ++i) {
        // With 10 items, deleting item 0 asks for item 3; the last three deletions have nothing
        // left to ask for.
        if (i + kAdelanto < cuenta)
            AnticiparMemoria<1>(items[i + kAdelanto], -64, kBytesAnticipados);
        delete items[i];
    }
}

void TColeccion::Liberar(TObjeto* Item)
{
    if (FPoseeElementos)
        delete Item;
}

TObjeto* TColeccion::Get(int Index) const
{
    Asegurar(Index >= 0 && Index < Count(), "Error Programacion: índice de lista fuera de rango");
    return FItems[static_cast<size_t>(Index)];
}

void TColeccion::Put(int Index, TObjeto* Item)
{
    Asegurar(Index >= 0 && Index < Count(), "Error Programacion: índice de lista fuera de rango");
    TObjeto*& casilla = FItems[static_cast<size_t>(Index)];
    // Putting back the pointer already there must not free it, or the slot would hold a deleted
    // object.
    if (casilla != Item)
        Liberar(casilla);
    casilla = Item;
    ++FVersion;
    Cambiada();
}

int TColeccion::Add(TObjeto* Item)
{
    FItems.push_back(Item);
    ++FVersion;
    Agregado(Item);
    return Count() - 1;
}

void TColeccion::Insert(int Index, TObjeto* Item)
{
    Asegurar(Index >= 0 && Index <= Count(), "Error Programacion: índice de lista fuera de rango");
    FItems.insert(FItems.begin() + Index, Item);
    ++FVersion;
    Cambiada();
}

void TColeccion::Delete(int Index)
{
    // The pointer is released from its unique_ptr so that a list that does not own its items
    // leaves the object alive.
    Liberar(Extraer(Index).release());
}

// The caller becomes the owner, even when the list was not.
std::unique_ptr<TObjeto> TColeccion::Extraer(int Index)
{
    TObjeto* item = Get(Index);
    FItems.erase(FItems.begin() + Index);
    ++FVersion;
    Cambiada();
    return std::unique_ptr<TObjeto>(item);
}

int TColeccion::IndexOf(const TObjeto* Item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

int TColeccion::Remove(TObjeto* Item)
{
    const int i = IndexOf(Item);
    if (i >= 0)
        Delete(i);
    return i;
}

void TColeccion::Clear()
{
    std::vector<TObjeto*> items;
    items.swap(FItems);
    ++FVersion;
    Cambiada();
    for (TObjeto* item : items)
        Liberar(item);
}

// Reads the item count alone and leaves the list as it is; with under 4 bytes left or a negative
// count, NoItems stays 0.
bool TColeccion::Cargar(TDatosEnMemoria& S, int32_t& NoItems)
{
    NoItems = 0;
    if (S.BytesRestantes() < 4)
        return false;
    const int32_t cuenta = S.LeerEntero();
    if (cuenta < 0)
        return false;
    NoItems = cuenta;
    return true;
}

bool TColeccion::Guardar(TDatosEnMemoria& S)
{
    S.EscribirEntero(Count());
    return true;
}

void TColeccion::ForEach(const TProcedimiento& Rutina) const
{
    const int cuenta = Count();
    // Items that Rutina appends are not visited, and a shrinking list ends the loop early. If
    // Rutina removes item 1 while visiting it, item 2 moves into its place and is skipped.
    for (int i = 0; i < cuenta && i < Count(); ++i)
        Rutina(FItems[static_cast<size_t>(i)]);
}

TObjeto* TColeccion::FirstThat(const TFuncionColeccion& Rutina) const
{
    for (TObjeto* item : FItems)
        if (Rutina(item))
            return item;
    return nullptr;
}

TObjeto* TColeccion::LastThat(const TFuncionColeccion& Rutina) const
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if (Rutina(*it))
            return *it;
    return nullptr;
}

bool TConjuntoItems::Contiene(const TColeccion& Lista, const TObjeto* Item)
{
    // A short list is walked: most lists of a model are, and they keep no set.
    constexpr int kListaCorta = 16;
    if (Lista.Count() <= kListaCorta) {
        FValido = false;
        FItems.reset();
        return Lista.IndexOf(Item) >= 0;
    }
    // The list is not compared with the set here, so FValido must be cleared whenever a long list
    // changes.
    if (!FValido) {
        if (!FItems)
            FItems = std::make_unique<TConjuntoPunteros>();
        FItems->Vaciar();
        FItems->Reservar(static_cast<size_t>(Lista.Count()));
        for (int i = 0; i < Lista.Count(); ++i)
            FItems->Insertar(Lista.Get(i));
        FValido = true;
    }
    return FItems->Contiene(Item);
}

// ---------------------------------------------------------------------------------------------
// TConjuntoPunteros

namespace {

uint64_t Dispersar(const void* P)
{
    // Objects lie at multiples of 8 or 16: the low bits alone would crowd a few places.
    uint64_t x = reinterpret_cast<uintptr_t>(P);
    // Both shifts and the odd multiplier are reversible on 64 bits, so different pointers never
    // get the same value.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

} // namespace

uint64_t TConjuntoPunteros::TRanura::Dispersion() const
{
    return Dispersar(P);
}

bool TConjuntoPunteros::Contiene(const void* P) const
{
    if (P == nullptr)
        return FConNulo;
    const TRanura* r = FTabla.Buscar(Dispersar(P), [P](const TRanura& s) { return s.P == P; });
    // The slot found may not hold P, so the pointer itself decides.
    return r != nullptr && r->P == P;
}

bool TConjuntoPunteros::Insertar(const void* P)
{
    if (P == nullptr) {
        const bool nuevo = !FConNulo;
        FConNulo = true;
        return nuevo;
    }
    TRanura& r = FTabla.Lugar(Dispersar(P), [P](const TRanura& s) { return s.P == P; });
    if (!r.Libre())
        return false;
    r.P = P;
    FTabla.Ocupada();
    return true;
}

void TConjuntoPunteros::Vaciar()
{
    FTabla.Vaciar();
    // Null lives outside the table, so emptying the table alone would leave it a member.
    FConNulo = false;
}
