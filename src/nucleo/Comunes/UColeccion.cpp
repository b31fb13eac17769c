#include "Comunes/UColeccion.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"

#include <algorithm>
#include <cstdint>

TColeccion::TColeccion(bool PoseeElementos) : FPoseeElementos(PoseeElementos) {}

TColeccion::~TColeccion()
{
    std::vector<TObjeto*> items;
    items.swap(FItems);
    for (TObjeto* item : items)
        Liberar(item);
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
    Liberar(Extraer(Index).release());
}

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

size_t Dispersar(const void* P)
{
    // Objects lie at multiples of 8 or 16: the low bits alone would crowd a few places.
    uint64_t x = reinterpret_cast<uintptr_t>(P);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<size_t>(x);
}

} // namespace

size_t TConjuntoPunteros::Buscar(const void* P) const
{
    const size_t mascara = FCasillas.size() - 1;
    size_t i = Dispersar(P) & mascara;
    while (FCasillas[i] != nullptr && FCasillas[i] != P)
        i = (i + 1) & mascara;
    return i;
}

bool TConjuntoPunteros::Contiene(const void* P) const
{
    if (P == nullptr)
        return FConNulo;
    return !FCasillas.empty() && FCasillas[Buscar(P)] == P;
}

bool TConjuntoPunteros::Insertar(const void* P)
{
    if (P == nullptr) {
        const bool nuevo = !FConNulo;
        FConNulo = true;
        return nuevo;
    }
    if ((FUsadas + 1) * 2 > FCasillas.size())
        Rehacer(std::max<size_t>(16, FCasillas.size() * 2));
    const void*& casilla = FCasillas[Buscar(P)];
    if (casilla == P)
        return false;
    casilla = P;
    ++FUsadas;
    return true;
}

void TConjuntoPunteros::Vaciar()
{
    std::fill(FCasillas.begin(), FCasillas.end(), nullptr);
    FUsadas = 0;
    FConNulo = false;
}

void TConjuntoPunteros::Reservar(size_t Cuantos)
{
    if (Cuantos == 0)
        return;
    size_t casillas = 16;
    while (casillas < Cuantos * 2)
        casillas *= 2;
    if (casillas > FCasillas.size())
        Rehacer(casillas);
}

void TConjuntoPunteros::Rehacer(size_t Casillas)
{
    std::vector<const void*> antes(Casillas, nullptr);
    antes.swap(FCasillas);
    for (const void* p : antes)
        if (p != nullptr)
            FCasillas[Buscar(p)] = p;
}
