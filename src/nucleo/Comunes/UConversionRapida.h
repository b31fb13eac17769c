#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <vector>

/// dynamic_cast<T*>(Objeto), remembered by Objeto's class. Within every object of one class a
/// base lies at the same offset, while a dynamic_cast across the diagram elements' several bases
/// compares class names at each step: loops that ask it of every element at every repaint use
/// this instead. Each class is found in a small table by the address of its type (a diagram
/// mixes a few classes in any order), or else in a list kept per thread (no lock).
template <class T, class U>
T* ConvertirRapido(U* Objeto)
{
    constexpr std::ptrdiff_t kNoEs = std::numeric_limits<std::ptrdiff_t>::min();
    struct TClase {
        const std::type_info* Tipo;
        std::ptrdiff_t Desplazamiento;
    };
    constexpr std::size_t kCasillas = 32;
    if (Objeto == nullptr)
        return nullptr;
    thread_local TClase casillas[kCasillas] = {};
    thread_local std::vector<TClase> clases;
    char* const base = reinterpret_cast<char*>(const_cast<void*>(static_cast<const void*>(Objeto)));
    const std::type_info* tipo = &typeid(*Objeto);
    TClase& casilla = casillas[(reinterpret_cast<std::uintptr_t>(tipo) >> 4) % kCasillas];
    std::ptrdiff_t desplazamiento = kNoEs;
    if (casilla.Tipo == tipo) {
        desplazamiento = casilla.Desplazamiento;
    } else {
        bool conocida = false;
        for (const TClase& c : clases)
            if (c.Tipo == tipo) {
                desplazamiento = c.Desplazamiento;
                conocida = true;
                break;
            }
        if (!conocida) {
            if (T* t = dynamic_cast<T*>(Objeto))
                desplazamiento = reinterpret_cast<char*>(t) - base;
            clases.push_back({tipo, desplazamiento});
        }
        casilla = {tipo, desplazamiento};
    }
    return desplazamiento == kNoEs ? nullptr : reinterpret_cast<T*>(base + desplazamiento);
}
