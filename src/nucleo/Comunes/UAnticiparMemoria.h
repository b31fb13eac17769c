#pragma once

#include <cstddef>
#include <cstdint>

/// Asks the memory, without waiting, for the cache lines of the bytes [Desde, Hasta) around P,
/// for the walks over a large model whose objects lie scattered: each read would otherwise wait
/// for the one before. Nothing is read, so the bytes need not belong to P's object. Escribir: the
/// lines are going to be written (freeing writes the allocator's headers).
template <int Escribir = 0>
inline void AnticiparMemoria(const void* P, std::ptrdiff_t Desde, std::ptrdiff_t Hasta)
{
#if defined(__GNUC__)
    const auto p = reinterpret_cast<uintptr_t>(P);
    for (std::ptrdiff_t b = Desde; b < Hasta; b += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(p + static_cast<uintptr_t>(b)), Escribir);
#else
    (void)P;
    (void)Desde;
    (void)Hasta;
#endif
}
