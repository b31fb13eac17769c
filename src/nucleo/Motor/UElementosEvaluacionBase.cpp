/*
 * Implements the parts of evaluation elements and their lists that are not inline, plus the tables
 * a preparation fills by model element. Name lookups all end in Posicion, which asks a hashed
 * index about the first entries and walks the rest, so indexing changes the speed but not the
 * answer. Lookups by model element try the borrowed table first and fall back to the name. Changes
 * move a version and a generation counter, by which run plans learn they may be stale; list
 * changes other than appending also drop the index and the table. Lists borrow their elements, so
 * taking an entry out frees nothing.
 */
#include "Motor/UElementosEvaluacionBase.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string_view>

// TipoElementoEvaluador casts by ordinal, so both enums must stay in step. These checks stop the
// build when the count or the last two ordinals drift apart.
static_assert(kNumeroTiposElemento == teFlujoOutRM + 1,
              "an evaluation kind for every model element kind");
static_assert(static_cast<int>(TTipoElemento::RetardoMaterial) == teRetardoMaterial);
static_assert(static_cast<int>(TTipoElemento::FlujoOutRM) == teFlujoOutRM);

static const char* const kFueraDeLimites =
    "El Index suministrado sobrepasa los limites de la lista";

TTipoElementoEvaluador TipoElementoEvaluador(TTipoElemento Tipo)
{
    return static_cast<TTipoElementoEvaluador>(static_cast<uint8_t>(Tipo));
}

// ---------------------------------------------------------------------------------------------
// TCustomElementoEvaluacion

void TCustomElementoEvaluacion::SetDimension(int32_t Value)
{
    // A negative Value becomes 0 before the cast to size_t, which would otherwise turn -1 into an
    // enormous size.
    Tiene_valor_inicial.resize(static_cast<size_t>(std::max<int32_t>(Value, 0)), false);
    CambioParaPlanes();
}

void TCustomElementoEvaluacion::CopiarValores(double* Destino, int32_t Cuantos) const
{
    // Goes through the virtual GetValor for each component, so a kind's own index rule applies
    // when Cuantos exceeds its dimension. Destino needs room for Cuantos values; zero or less
    // copies nothing.
    for (int32_t i = 0; i < Cuantos; ++i)
        Destino[i] = GetValor(i);
}

void TCustomElementoEvaluacion::SetVerificandoEcuaciones(bool Value)
{
    // Counts as a change even when Value equals the current mode, so setting it needlessly makes
    // plans be checked again.
    FVerificandoEcuaciones = Value;
    CambioParaPlanes();
}

void TCustomElementoEvaluacion::QuitarValorInicial()
{
    // The flags keep their number and only turn false; the initial values themselves are not
    // touched here.
    std::fill(Tiene_valor_inicial.begin(), Tiene_valor_inicial.end(), false);
    CambioParaPlanes();
}

// ---------------------------------------------------------------------------------------------
// TConexionesOrden

namespace {

struct TConexionesEnUso {
    const TConexionesOrden* Tabla = nullptr;
    int32_t Posicion = -1;
    const TElemento* Elemento = nullptr;
    const TElementosPorOrigen* Construidos = nullptr;
};
// One per thread, so that engines binding elements side by side each see only the connections they
// put in effect.
thread_local TConexionesEnUso tConexionesEnUso;

} // namespace

// The initializers save what was in effect before the body replaces it, and the destructor puts it
// back. Nested objects therefore work as a stack and must end in reverse order, on the thread that
// made them.
TConexionesOrden::TEnUso::TEnUso(const TConexionesOrden* Conexiones, int32_t Posicion,
                                 const TElemento* Elemento, const TElementosPorOrigen* Construidos)
    : FTabla(tConexionesEnUso.Tabla), FPosicion(tConexionesEnUso.Posicion),
      FElemento(tConexionesEnUso.Elemento), FConstruidos(tConexionesEnUso.Construidos)
{
    tConexionesEnUso = {Conexiones, Posicion, Elemento, Construidos};
}

TConexionesOrden::TEnUso::~TEnUso()
{
    tConexionesEnUso = {FTabla, FPosicion, FElemento, FConstruidos};
}

const TConexionesOrden* TConexionesOrden::EnUso(const TElemento* Elemento, int32_t& Posicion,
                                                const TElementosPorOrigen*& Construidos)
{
    const TConexionesEnUso& u = tConexionesEnUso;
    // The element must match too: binding another element while this scope is open gets nullptr
    // instead of a neighbour's connections. The range check lets callers index the table with
    // Posicion directly. On nullptr the two output arguments are left as they were.
    if (u.Tabla == nullptr || u.Elemento != Elemento || u.Posicion < 0 ||
        u.Posicion >= u.Tabla->Cuenta())
        return nullptr;
    Posicion = u.Posicion;
    Construidos = u.Construidos;
    return u.Tabla;
}

// ---------------------------------------------------------------------------------------------
// TElementosPorOrigen

namespace {

// Both halves of the address reach the slot: the low bits of aligned addresses are alike.
uint64_t DispersionDe(const TElemento* Origen)
{
    return (reinterpret_cast<uintptr_t>(Origen) * 0x9E3779B97F4A7C15ull) >> 32;
}

} // namespace

// Must give the same hash that Poner and Buscar compute for the key, or a filed element would not
// be found again.
uint64_t TElementosPorOrigen::TRanura::Dispersion() const
{
    return DispersionDe(Origen);
}

void TElementosPorOrigen::Poner(const TElemento* Origen, TCustomElementoEvaluacion* Elemento)
{
    // A null Origen marks a free slot, so it cannot be a key and is ignored.
    if (Origen == nullptr)
        return;
    TRanura& r = FTabla.Lugar(DispersionDe(Origen),
                              [Origen](const TRanura& s) { return s.Origen == Origen; });
    // Only a new key counts as an occupied slot; filing the same Origen again just replaces its
    // element.
    if (r.Libre()) {
        r.Origen = Origen;
        FTabla.Ocupada();
    }
    r.Elemento = Elemento;
}

void TElementosPorOrigen::PonerNombreEn(int32_t Posicion, std::string_view Nombre)
{
    // The start is the length of FNombres before the append, so this line must come first. With 5
    // characters already stored, a 4-letter name is filed as start 5 in the high half and length 4
    // in the low half, which NombreEn takes apart. Filing a position twice leaves the older text
    // in place, no longer referred to.
    FNombreEn[static_cast<size_t>(Posicion)] =
        (static_cast<uint64_t>(FNombres.size()) << 32) | static_cast<uint64_t>(Nombre.size());
    FNombres.append(Nombre);
}

TCustomElementoEvaluacion* TElementosPorOrigen::Buscar(const TElemento* Origen) const
{
    const TRanura* r = FTabla.Buscar(DispersionDe(Origen),
                                     [Origen](const TRanura& s) { return s.Origen == Origen; });
    return r != nullptr ? r->Elemento : nullptr; // a free slot holds nullptr
}

// ---------------------------------------------------------------------------------------------
// TCustomListaElementosEvaluacion

TCustomElementoEvaluacion* TCustomListaElementosEvaluacion::Get(int Index) const
{
    Asegurar(Index >= 0 && Index < Count(), kFueraDeLimites);
    return FElementos[static_cast<size_t>(Index)];
}

namespace {

// The order's check of names hashes them so (a-z as capitals, which list names are in): the
// index it makes serves the list built from the order.
uint64_t HashNombre(const std::string& Nombre)
{
    // The hash only selects candidates. Each lookup then compares names exactly, so names
    // differing only in case share a hash but remain different.
    return ClaveSinMayusculas(Nombre);
}

} // namespace

int TCustomListaElementosEvaluacion::Posicion(const std::string& Nombre) const
{
    size_t desde = 0;
    if (FIndexada) {
        const uint64_t hash = HashNombre(Nombre);
        if (const TNombresComunes* comunes = FIndice->Comunes.get()) {
            // The first Indexados entries are the common names' first ones: a name first found
            // beyond them is not among them.
            const int32_t i = comunes->FPosiciones.Buscar(hash, [&](int32_t p) {
                return comunes->FNombres[static_cast<size_t>(p)] == Nombre;
            });
            // With 10 common names and Indexados at 4, a hit at position 6 says nothing about this
            // list yet, so the walk below starts at entry 4 and decides.
            if (i >= 0 && static_cast<size_t>(i) < FIndice->Indexados)
                return i;
        } else {
            const int32_t i = FIndice->Posiciones.Buscar(hash, [&](int32_t p) {
                return FElementos[static_cast<size_t>(p)]->Nombre() == Nombre;
            });
            if (i >= 0)
                return i;
        }
        // A miss rules out the indexed entries, leaving only those appended since: with 100
        // indexed out of 103, the walk reads entries 100 to 102.
        desde = FIndice->Indexados;
    }
    for (size_t i = desde; i < FElementos.size(); ++i)
        if (FElementos[i]->Nombre() == Nombre)
            return static_cast<int>(i);
    return -1;
}

void TCustomListaElementosEvaluacion::Indexar()
{
    if (!FIndice)
        FIndice = std::make_unique<TIndiceNombres>();
    FIndice->Comunes = FNombresComunes;
    FIndice->Posiciones.Vaciar();
    if (!FNombresComunes)
        FIndice->Posiciones.Reservar(FElementos.size());
    // Starting from 0 makes IndexarAgregados file or compare every entry again. FIndexada must be
    // true before that call, which otherwise returns at once.
    FIndice->Indexados = 0;
    FIndexada = true;
    IndexarAgregados();
}

bool TCustomListaElementosEvaluacion::IndexarSinRepetidos()
{
    Indexar();
    // Read from the common names, the entries are those names, in their order.
    if (const TNombresComunes* comunes = FIndice->Comunes.get())
        return !comunes->Repetidos();
    // For entries A, B, A the index holds 2 names against 3 entries, so the result is false.
    return FIndice->Posiciones.Count() == FElementos.size(); // a repeated name is not filed
}

bool TCustomListaElementosEvaluacion::IndexarCon(TIndiceAbierto& Nombres)
{
    // The checks come before anything is modified, so on false both the list and Nombres are
    // intact.
    if (FNombresComunes || Nombres.Count() != FElementos.size())
        return false;
    if (!FIndice)
        FIndice = std::make_unique<TIndiceNombres>();
    FIndice->Comunes.reset();
    // The swap hands the former index back to the caller, whose next use can reuse its room.
    std::swap(FIndice->Posiciones, Nombres);
    FIndice->Indexados = FElementos.size();
    FIndexada = true;
    return true;
}

void TCustomListaElementosEvaluacion::Reservar(size_t Cuantos)
{
    FElementos.reserve(Cuantos);
    // Making the index object here does not make the list indexed: FIndexada stays as it was, and
    // lookups keep walking until Indexar.
    if (!FIndice)
        FIndice = std::make_unique<TIndiceNombres>();
    if (!FNombresComunes)
        FIndice->Posiciones.Reservar(Cuantos); // Indexar keeps the room
}

void TCustomListaElementosEvaluacion::IndexarAgregados()
{
    // Without an index lookups walk the whole list anyway, so there is nothing to bring up to
    // date.
    if (!FIndexada)
        return;
    if (const TNombresComunes* comunes = FIndice->Comunes.get()) {
        // A reference, so the loop advances Indexados itself and a later call resumes where this
        // one stopped.
        size_t& i = FIndice->Indexados;
        while (i < FElementos.size() && i < comunes->FNombres.size() &&
               FElementos[i]->Nombre() == comunes->FNombres[i])
            ++i;
        if (i == FElementos.size())
            return;
        // Not the list foreseen: its own index from here on.
        FIndice->Comunes.reset();
        // Forgetting the common names here too keeps the next Indexar from trying them again. With
        // common names A, B, C and entries A, B, X, the comparison stops at 2; Indexados then
        // returns to 0 because the list's own index has none of the earlier entries, and the loop
        // below files A, B and X.
        FNombresComunes.reset();
        FIndice->Indexados = 0;
        FIndice->Posiciones.Reservar(FElementos.capacity());
    }
    for (size_t& i = FIndice->Indexados; i < FElementos.size(); ++i) {
        const std::string& nombre = FElementos[i]->Nombre();
        (void)FIndice->Posiciones.Insertar( // the first stays
            HashNombre(nombre), static_cast<int32_t>(i),
            [&](int32_t p) { return FElementos[static_cast<size_t>(p)]->Nombre() == nombre; });
    }
}

void TCustomListaElementosEvaluacion::SetNombresComunes(
    std::shared_ptr<const TNombresComunes> Comunes)
{
    FNombresComunes = std::move(Comunes);
}

TCustomListaElementosEvaluacion::TNombresComunes::TNombresComunes(
    const std::vector<std::string>& Nombres)
{
    // Set before the positions are filed, because the comparison in Insertar reads names back from
    // FNombres. A repeated name is not filed again, which is how Repetidos finds it.
    FNombres = Nombres;
    FPosiciones.Reservar(Nombres.size());
    for (size_t i = 0; i < Nombres.size(); ++i)
        (void)FPosiciones.Insertar(HashNombre(Nombres[i]), static_cast<int32_t>(i), [&](int32_t p) {
            return FNombres[static_cast<size_t>(p)] == Nombres[i];
        });
}

int TCustomListaElementosEvaluacion::IndiceDe(const std::string& Elemento) const
{
    return Posicion(MayusculasAZ(Elemento));
}

TCustomElementoEvaluacion* TCustomListaElementosEvaluacion::Buscar(const std::string& Nombre) const
{
    const int i = Posicion(Nombre);
    return i < 0 ? nullptr : FElementos[static_cast<size_t>(i)];
}

TCustomElementoEvaluacion* TCustomListaElementosEvaluacion::Buscar(const TElemento* Origen,
                                                                   const std::string& Nombre) const
{
    // A null answer from the table does not mean the element is missing, only that the name has to
    // be asked.
    if (Origen != nullptr && FIndice && FIndice->PorOrigen != nullptr)
        if (TCustomElementoEvaluacion* e = FIndice->PorOrigen->Buscar(Origen))
            return e;
    return Buscar(Nombre);
}

TCustomElementoEvaluacion* TCustomListaElementosEvaluacion::Buscar(int32_t Posicion,
                                                                   const TElemento* Origen,
                                                                   const std::string& Nombre) const
{
    if (Posicion < 0)
        return Buscar(Origen, Nombre);
    // With a known position the address table is not tried: a miss goes straight to the name.
    if (FIndice && FIndice->PorOrigen != nullptr)
        if (TCustomElementoEvaluacion* e = FIndice->PorOrigen->BuscarEn(Posicion))
            return e;
    return Buscar(Nombre);
}

void TCustomListaElementosEvaluacion::SetElementosPorOrigen(const TElementosPorOrigen* Tabla)
{
    // The table pointer lives in the index object, which may not exist yet; creating it leaves the
    // list unindexed.
    if (!FIndice)
        FIndice = std::make_unique<TIndiceNombres>();
    FIndice->PorOrigen = Tabla;
}

int32_t TCustomListaElementosEvaluacion::DimensionDe(const std::string& Elemento) const
{
    const TCustomElementoEvaluacion* e = Buscar(Elemento);
    return e == nullptr ? 0 : e->Dimension();
}

void TCustomListaElementosEvaluacion::GenerarTStringsConNombres(
    std::vector<std::string>& Trayectorias) const
{
    Trayectorias.clear();
    Trayectorias.reserve(FElementos.size());
    for (const TCustomElementoEvaluacion* e : FElementos)
        Trayectorias.push_back(e->Nombre());
}

int TCustomListaElementosEvaluacion::IndexOf(const TCustomElementoEvaluacion* Elemento) const
{
    const auto it = std::find(FElementos.begin(), FElementos.end(), Elemento);
    return it == FElementos.end() ? -1 : static_cast<int>(it - FElementos.begin());
}

void TCustomListaElementosEvaluacion::Delete(int Index)
{
    Asegurar(Index >= 0 && Index < Count(), kFueraDeLimites);
    FElementos.erase(FElementos.begin() + Index);
    // Entries after Index move down one place, so every indexed position beyond it would be wrong.
    Cambiada();
}

int TCustomListaElementosEvaluacion::Remove(const TCustomElementoEvaluacion* Elemento)
{
    const int indice = IndexOf(Elemento);
    if (indice >= 0) {
        FElementos.erase(FElementos.begin() + indice);
        Cambiada();
    }
    return indice;
}

void TCustomListaElementosEvaluacion::PonerElemento(int Index, TCustomElementoEvaluacion* Elemento)
{
    Asegurar(Index >= 0 && Index < Count(), kFueraDeLimites);
    Asegurar(Elemento != nullptr, "Error Programacion: elemento de evaluacion nulo");
    FElementos[static_cast<size_t>(Index)] = Elemento;
    // The new element may bear another name, so the index and the table by model element can no
    // longer be relied on.
    Cambiada();
}

int TCustomListaElementosEvaluacion::AgregarElemento(TCustomElementoEvaluacion* Elemento)
{
    Asegurar(Elemento != nullptr, "Error Programacion: elemento de evaluacion nulo");
    FElementos.push_back(Elemento);
    AvisarCambio(); // the index stays: lookups walk what it has not seen
    return Count() - 1;
}

void TCustomListaElementosEvaluacion::InsertarElemento(int Index,
                                                       TCustomElementoEvaluacion* Elemento)
{
    // Index may equal Count, which inserts at the end; unlike AgregarElemento, that still drops
    // the index.
    Asegurar(Index >= 0 && Index <= Count(), kFueraDeLimites);
    Asegurar(Elemento != nullptr, "Error Programacion: elemento de evaluacion nulo");
    FElementos.insert(FElementos.begin() + Index, Elemento);
    Cambiada();
}

// ---------------------------------------------------------------------------------------------
// TListaAlimentadores

void TListaAlimentadores::FueraDeLimites()
{
    throw TErrorProgramacion(kFueraDeLimites);
}

void TListaAlimentadores::ReservarEntradas(size_t Cuantos)
{
    if (Cuantos <= FCapacidad)
        return;
    Asegurar(Cuantos <= UINT32_MAX, "Error Programacion: demasiados alimentadores");
    auto* bloque = new TElementoEvaluacion*[Cuantos];
    // The copy must come before FBloque is assigned: it shares its storage with FUno, so assigning
    // first would overwrite the entry held inside the list.
    std::copy(begin(), end(), bloque);
    if (!EnLinea())
        delete[] FBloque;
    FBloque = bloque;
    // EnLinea tells the two forms apart by a capacity of 1, so this must change together with
    // FBloque. Cuantos is at least 2 here, since it exceeds the old capacity.
    FCapacidad = static_cast<uint32_t>(Cuantos);
}

int TListaAlimentadores::Add(TElementoEvaluacion* Elemento)
{
    Asegurar(Elemento != nullptr, "Error Programacion: elemento de evaluacion nulo");
    // Room doubles when full: the first entry sits inside the list, the second moves both to a
    // block of 2, the third to one of 4.
    if (FCuantos == FCapacidad)
        ReservarEntradas(2 * static_cast<size_t>(FCapacidad));
    (EnLinea() ? &FUno : FBloque)[FCuantos] = Elemento;
    ++FCuantos;
    AvisarCambio();
    return Count() - 1;
}
