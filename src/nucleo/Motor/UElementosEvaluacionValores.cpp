/*
 * Hands out doubles from one fixed block by advancing a count, and moves a vector there by filling
 * a new vector that draws from it and move-assigning that over the old one.
 */
#include "Motor/UElementosEvaluacionValores.h"

#include <algorithm>
#include <functional>

TBloqueValores::TBloqueValores(size_t Capacidad)
    : FMemoria(Capacidad > 0 ? std::make_unique_for_overwrite<double[]>(Capacidad) : nullptr),
      FCapacidad(Capacidad)
{
}

double* TBloqueValores::Tomar(size_t Cuantos) noexcept
{
    // Compared with what is left, so that a huge Cuantos cannot wrap a sum: with 10 of 16 used, 6
    // fits and 7 does not.
    if (Cuantos == 0 || Cuantos > FCapacidad - FUsados)
        return nullptr;
    double* p = FMemoria.get() + FUsados;
    FUsados += Cuantos;
    return p;
}

bool TBloqueValores::Contiene(const void* P) const noexcept
{
    if (FCapacidad == 0)
        return false;
    // Compared as the standard orders any pointers, related to the block or not.
    const auto* d = static_cast<const double*>(P);
    return !std::less<const double*>()(d, FMemoria.get()) &&
           std::less<const double*>()(d, FMemoria.get() + FCapacidad);
}

void AsentarEn(TValoresEvaluacion& V, const std::shared_ptr<TBloqueValores>& Bloque, size_t Reserva)
{
    const size_t cuantos = std::max(V.size(), Reserva);
    if (!Bloque || cuantos > Bloque->Capacidad() - Bloque->Usados())
        return;
    TValoresEvaluacion nuevo{TAsignadorValores<double>(Bloque)};
    // Reserved before the values go in, so that the block is drawn on once.
    nuevo.reserve(cuantos);
    nuevo.assign(V.begin(), V.end());
    V = std::move(nuevo);
}
