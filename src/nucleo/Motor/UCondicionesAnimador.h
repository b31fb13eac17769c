#pragma once

#include "Motor/UCondiciones.h"
#include "Motor/UCondicionesAnimacion.h"

#include <memory>

/// The pair an animator's conditions dialog edits: simulation conditions and animation
/// conditions. The pair owns one of each; an animator may make it work on objects it lends
/// instead (its engine's own conditions), which the pair then never frees, or hand it objects
/// to keep (its animation conditions), which the pair frees when it goes or when they are
/// replaced.
class TCondicionesAnimador {
public:
    TCondicionesAnimador() = default;
    TCondicionesAnimador(const TCondicionesAnimador&) = delete;
    TCondicionesAnimador& operator=(const TCondicionesAnimador&) = delete;

    /// The object in use: the lent one, or the pair's own.
    TCondiciones& CondicionesSimulacion() const { return *FCondicionesSimulacion; }
    TCondicionesAnimacion& CondicionesAnimacion() const { return *FCondicionesAnimacion; }

    /// Works on Value from now on (lent: its owner keeps it alive while the pair uses it);
    /// nullptr goes back to the pair's own object.
    void SetCondicionesSimulacion(TCondiciones* Value);
    void SetCondicionesAnimacion(TCondicionesAnimacion* Value);
    /// Works on Value from now on and frees it with the pair (or when another object takes
    /// its place); nullptr goes back to the pair's own object.
    void AdoptarCondicionesSimulacion(std::unique_ptr<TCondiciones> Value);
    void AdoptarCondicionesAnimacion(std::unique_ptr<TCondicionesAnimacion> Value);

    /// Copies the contents of both parts (through their own Asignar) into the objects in use.
    void Asignar(const TCondicionesAnimador& Fuente);

private:
    TCondiciones FPropiasSimulacion;
    TCondicionesAnimacion FPropiasAnimacion;
    std::unique_ptr<TCondiciones> FAdoptadasSimulacion;
    std::unique_ptr<TCondicionesAnimacion> FAdoptadasAnimacion;
    TCondiciones* FCondicionesSimulacion = &FPropiasSimulacion;
    TCondicionesAnimacion* FCondicionesAnimacion = &FPropiasAnimacion;
};
