#include "Motor/UAlmacenElementos.h"

#include "Motor/UElementosEvaluacion.h"

#include <algorithm>
#include <atomic>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TARVESINO_VENENO(P, N) ASAN_POISON_MEMORY_REGION((P), (N))
#define TARVESINO_ANTIDOTO(P, N) ASAN_UNPOISON_MEMORY_REGION((P), (N))
#else
#define TARVESINO_VENENO(P, N) ((void)(P), (void)(N))
#define TARVESINO_ANTIDOTO(P, N) ((void)(P), (void)(N))
#endif

// Ahead of each element, the block it lies in (nullptr: its own heap block). The heap's
// alignment is kept.
struct TAlmacenElementos::TBloque {
    // The elements in it, plus one while it is a store's current block; atomic, as an element
    // may be freed on another thread than the one that built it (after the hand-over that
    // orders the owner's use).
    std::atomic<size_t> Vivos{1};
    size_t Capacidad = 0;

    char* Datos() { return reinterpret_cast<char*>(this) + kCabecera; }
    static constexpr size_t kCabecera = 2 * sizeof(size_t);
    static_assert(kCabecera % alignof(std::max_align_t) == 0);

    static void Dejar(TBloque* B) noexcept
    {
        static_assert(sizeof(TBloque) <= kCabecera);
        if (B->Vivos.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        TARVESINO_ANTIDOTO(B->Datos(), B->Capacidad);
        B->~TBloque();
        ::operator delete(static_cast<void*>(B));
    }
};

namespace {

constexpr size_t kAlineacion = alignof(std::max_align_t);
constexpr size_t kPrefijo = kAlineacion;
static_assert(sizeof(void*) <= kPrefijo);

// Blocks stay under the heap's mapping threshold (a mapping is faulted in page by page at every
// preparation) and above what a small model needs in a few.
constexpr size_t kBloqueMinimo = 16 * 1024;
constexpr size_t kBloqueMaximo = 4 * 1024 * 1024;

size_t Redondear(size_t Tamano)
{
    return (Tamano + kAlineacion - 1) / kAlineacion * kAlineacion;
}

thread_local TAlmacenElementos* tEnUso = nullptr;

} // namespace

TAlmacenElementos::~TAlmacenElementos()
{
    Soltar();
}

void TAlmacenElementos::Soltar() noexcept
{
    if (FBloque == nullptr)
        return;
    TBloque* b = FBloque;
    FBloque = nullptr;
    FUsados = 0;
    TBloque::Dejar(b);
}

void TAlmacenElementos::Prever(size_t Bytes)
{
    FPrevistos = Bytes;
    FTomados = 0;
    if (FBloque == nullptr)
        return;
    if (FBloque->Vivos.load(std::memory_order_acquire) != 1) {
        Soltar();
        return;
    }
    // Nothing is left in it: its pages are the warmest at hand.
    FUsados = 0;
    FTomados = FBloque->Capacidad;
    FPrevistos -= std::min(FPrevistos, FBloque->Capacidad);
}

void* TAlmacenElementos::Tomar(size_t Tamano)
{
    const size_t necesario = kPrefijo + Redondear(Tamano);
    if (FBloque == nullptr || FBloque->Capacidad - FUsados < necesario) {
        // Past what was foreseen, a small step of what it took so far: a tail left unused is lost.
        size_t capacidad = FPrevistos > 0 ? FPrevistos : FTomados / 8;
        capacidad = std::max(std::clamp(capacidad, kBloqueMinimo, kBloqueMaximo), necesario);
        FPrevistos = FPrevistos > capacidad ? FPrevistos - capacidad : 0;
        void* memoria = ::operator new(TBloque::kCabecera + capacidad);
        Soltar();
        FBloque = new (memoria) TBloque;
        FBloque->Capacidad = capacidad;
        FTomados += capacidad;
        TARVESINO_VENENO(FBloque->Datos(), capacidad);
    }
    char* p = FBloque->Datos() + FUsados;
    FUsados += necesario;
    TARVESINO_ANTIDOTO(p, necesario);
    FBloque->Vivos.fetch_add(1, std::memory_order_relaxed);
    *reinterpret_cast<TBloque**>(p) = FBloque;
    return p + kPrefijo;
}

TAlmacenElementos::TEnUso::TEnUso(TAlmacenElementos* Almacen) : FAnterior(tEnUso)
{
    tEnUso = Almacen;
}

TAlmacenElementos::TEnUso::~TEnUso()
{
    tEnUso = FAnterior;
}

void* TomarElementoEvaluacion(size_t Tamano)
{
    if (tEnUso != nullptr)
        return tEnUso->Tomar(Tamano);
    char* p = static_cast<char*>(::operator new(kPrefijo + Tamano));
    *reinterpret_cast<TAlmacenElementos::TBloque**>(p) = nullptr;
    return p + kPrefijo;
}

void DevolverElementoEvaluacion(void* P, size_t Tamano) noexcept
{
    if (P == nullptr)
        return;
    char* p = static_cast<char*>(P) - kPrefijo;
    TAlmacenElementos::TBloque* bloque = *reinterpret_cast<TAlmacenElementos::TBloque**>(p);
    if (bloque == nullptr) {
        ::operator delete(static_cast<void*>(p));
        return;
    }
    // Its space is not reused before the block goes as a whole: a read of a freed element, or a
    // second free, trips the address checker as on the heap.
    TARVESINO_VENENO(p, kPrefijo + Redondear(Tamano));
    TAlmacenElementos::TBloque::Dejar(bloque);
}

// Here rather than beside the element's other members: they are this storage's way in.
void* TElementoEvaluacion::operator new(size_t Tamano)
{
    return TomarElementoEvaluacion(Tamano);
}

void TElementoEvaluacion::operator delete(void* P, size_t Tamano) noexcept
{
    DevolverElementoEvaluacion(P, Tamano);
}
