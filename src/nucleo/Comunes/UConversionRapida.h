#pragma once

#include <cstddef>
#include <limits>
#include <typeinfo>
#include <unordered_map>

/// dynamic_cast<T*>(Objeto), remembered by Objeto's class. Within every object of one class a
/// base lies at the same offset, while a dynamic_cast across the diagram elements' several bases
/// compares class names at each step: loops that ask it of every element at every repaint use
/// this instead. Per thread, so that no lock is taken.
template <class T, class U>
T* ConvertirRapido(U* Objeto)
{
    constexpr std::ptrdiff_t kNoEs = std::numeric_limits<std::ptrdiff_t>::min();
    if (Objeto == nullptr)
        return nullptr;
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> desplazamientos;
    const auto [lugar, nuevo] = desplazamientos.try_emplace(&typeid(*Objeto), kNoEs);
    if (nuevo)
        if (T* base = dynamic_cast<T*>(Objeto))
            lugar->second =
                reinterpret_cast<char*>(base) - reinterpret_cast<char*>(const_cast<void*>(
                                                    static_cast<const void*>(Objeto)));
    if (lugar->second == kNoEs)
        return nullptr;
    return reinterpret_cast<T*>(
        reinterpret_cast<char*>(const_cast<void*>(static_cast<const void*>(Objeto))) +
        lugar->second);
}
