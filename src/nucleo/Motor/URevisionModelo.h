#pragma once

// The model's revision: what a preparation of the model reads, summed up in one number that
// moves with every change of it and only then, so that an engine prepares again exactly when
// the model it was prepared for is not the model of now.

#include <cstddef>
#include <cstdint>
#include <functional>

class TDatosProyecto;

/// Runs Parte(0), ..., Parte(Partes - 1), in any order and on any threads, and returns once all
/// are done; Parte does not throw.
using TRepartoRevision =
    std::function<void(size_t Partes, const std::function<void(size_t)>& Parte)>;

/// The revision of the model in Datos: the elements with every property stored with them
/// (definitions, dimensions, kinds, places, the flows of the levels, the fuzzy systems), the
/// connections, the scenarios with their items, and the registry of user functions. It is a
/// fingerprint of their stored form, so no editing command, dialog or load can change the model
/// without moving it. Reads the model only; about a millisecond per thousand elements.
uint64_t RevisionModelo(const TDatosProyecto& Datos);
/// The same revision, the records of the long lists written in parts through Repartir, side by
/// side where it runs them so (their bytes are summed in order, as one list's).
uint64_t RevisionModelo(const TDatosProyecto& Datos, const TRepartoRevision& Repartir);
