#pragma once

// Where a preparation places its evaluation elements. A model of a hundred thousand elements
// took as many heap blocks, each sought among the blocks the previous preparation freed and each
// freed on its own (a search and a merge of scattered neighbours); here they lie one after
// another in a few large blocks, in the order they are built, which is the order the engine
// walks them, and freeing them gives back a few blocks.

#include <cstddef>

/// Storage of the evaluation elements built on one thread while it is in effect (TEnUso). Each
/// block is freed with the last element in it, so that an element may outlive the store, be
/// removed or replaced one by one, and go with delete as any other; its space is not reused
/// before the whole block is free. Not for several threads at once, as the manager owning it.
class TAlmacenElementos {
public:
    TAlmacenElementos() = default;
    ~TAlmacenElementos();
    TAlmacenElementos(const TAlmacenElementos&) = delete;
    TAlmacenElementos& operator=(const TAlmacenElementos&) = delete;

    /// About Bytes are going to be built: the next blocks are sized for them. A block whose
    /// elements are all gone is filled again from its start.
    void Prever(size_t Bytes);
    /// Tamano bytes for an element, aligned as the heap aligns.
    void* Tomar(size_t Tamano);

    /// Puts Almacen in effect on this thread while it lives (nullptr: the heap), then the one
    /// in effect before.
    class TEnUso {
    public:
        explicit TEnUso(TAlmacenElementos* Almacen);
        ~TEnUso();
        TEnUso(const TEnUso&) = delete;
        TEnUso& operator=(const TEnUso&) = delete;

    private:
        TAlmacenElementos* FAnterior;
    };

private:
    friend void* TomarElementoEvaluacion(size_t Tamano);
    friend void DevolverElementoEvaluacion(void* P, size_t Tamano) noexcept;
    struct TBloque;
    /// Lets go of the current block, freed when no element is left in it.
    void Soltar() noexcept;

    TBloque* FBloque = nullptr;
    size_t FUsados = 0;    // bytes of the current block handed out
    size_t FPrevistos = 0; // bytes foreseen and not yet in a block
    size_t FTomados = 0;   // bytes in the blocks made so far
};

/// An element's memory: from the store in effect on this thread, from the heap otherwise.
void* TomarElementoEvaluacion(size_t Tamano);
/// Frees what TomarElementoEvaluacion gave for Tamano bytes, wherever it came from, on whichever
/// thread the element's owner frees it.
void DevolverElementoEvaluacion(void* P, size_t Tamano) noexcept;
