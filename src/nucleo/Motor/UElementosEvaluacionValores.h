#pragma once

// Where evaluation elements keep the values a run plan reads and writes. Each vector on its own
// would be a heap block of its own, and a long model's blocks lie scattered over hundreds of
// pages, so that a step spends its time fetching them. Once a model is prepared, its manager
// moves them into one block in evaluation order (TManejadorEvaluacion::AgregarElementos).

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

/// One block of doubles handed out front to back and never given back piece by piece: a vector
/// that grows past what it was given takes its new memory from the heap instead. Freed with the
/// last vector that draws from it, so that no element outlives the memory it points into.
class TBloqueValores {
public:
    /// Room for Capacidad doubles.
    explicit TBloqueValores(size_t Capacidad);
    TBloqueValores(const TBloqueValores&) = delete;
    TBloqueValores& operator=(const TBloqueValores&) = delete;

    /// The next Cuantos doubles, nullptr when they do not fit.
    double* Tomar(size_t Cuantos) noexcept;
    /// Whether P was handed out by this block.
    bool Contiene(const void* P) const noexcept;
    size_t Capacidad() const noexcept { return FCapacidad; }
    size_t Usados() const noexcept { return FUsados; }

private:
    std::unique_ptr<double[]> FMemoria;
    size_t FCapacidad;
    size_t FUsados = 0;
};

/// An allocator that draws from a block when it has one and room is left, and from the heap
/// otherwise. A vector moved or swapped takes its allocator along, so that moving a vector into
/// a block is a move assignment.
template <class T> class TAsignadorValores {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::false_type;

    TAsignadorValores() noexcept = default;
    explicit TAsignadorValores(std::shared_ptr<TBloqueValores> Bloque) noexcept
        : FBloque(std::move(Bloque))
    {
    }
    template <class U>
    TAsignadorValores(const TAsignadorValores<U>& Otro) noexcept : FBloque(Otro.Bloque())
    {
    }

    T* allocate(size_t Cuantos)
    {
        if constexpr (std::is_same_v<T, double>)
            if (FBloque)
                if (double* p = FBloque->Tomar(Cuantos))
                    return p;
        return std::allocator<T>().allocate(Cuantos);
    }
    void deallocate(T* P, size_t Cuantos) noexcept
    {
        if (FBloque && FBloque->Contiene(P))
            return; // the block goes as a whole
        std::allocator<T>().deallocate(P, Cuantos);
    }

    const std::shared_ptr<TBloqueValores>& Bloque() const noexcept { return FBloque; }

    template <class U> bool operator==(const TAsignadorValores<U>& Otro) const noexcept
    {
        return FBloque == Otro.Bloque();
    }

private:
    std::shared_ptr<TBloqueValores> FBloque;
};

/// The values of an element's components.
using TValoresEvaluacion = std::vector<double, TAsignadorValores<double>>;

/// V's values moved into Bloque, with room for at least Reserva of them there; V as it was when
/// they do not fit.
void AsentarEn(TValoresEvaluacion& V, const std::shared_ptr<TBloqueValores>& Bloque,
               size_t Reserva = 0);
