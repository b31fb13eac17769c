#pragma once

#include "Comunes/UIndiceAbierto.h"
#include "Comunes/UObjeto.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class TDatosEnMemoria;

using TProcedimiento = std::function<void(TObjeto*)>;
using TFuncionColeccion = std::function<bool(TObjeto*)>;

/// The plain list of object references. A borrowing list (the default) never frees its items;
/// an owning one frees them when it dies, when they are deleted and when it is cleared.
class TColeccion : public TObjeto {
public:
    explicit TColeccion(bool PoseeElementos = false);
    ~TColeccion() override;
    TColeccion(const TColeccion&) = delete;
    TColeccion& operator=(const TColeccion&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    /// Grows at every change of the entries: equal numbers, the same entries in the same order.
    uint64_t Version() const { return FVersion; }
    bool PoseeElementos() const { return FPoseeElementos; }
    /// Raises TErrorProgramacion when Index is out of range.
    TObjeto* Get(int Index) const;
    /// The entries as stored, for the walks of every item of a large model: valid until the
    /// next change of the entries.
    std::span<TObjeto* const> Items() const { return FItems; }
    void Put(int Index, TObjeto* Item);
    /// Appends; an owning list takes Item. Answers the index.
    virtual int Add(TObjeto* Item);
    int Add(std::unique_ptr<TObjeto> Item) { return Add(Item.release()); }
    void Insert(int Index, TObjeto* Item);
    /// Removes the entry; an owning list frees the item.
    void Delete(int Index);
    /// Removes the entry and hands the item to the caller, whoever owned it.
    [[nodiscard]] std::unique_ptr<TObjeto> Extraer(int Index);
    int IndexOf(const TObjeto* Item) const;
    /// Removes Item's entry when present (freeing it in an owning list); answers its index or -1.
    int Remove(TObjeto* Item);
    void Clear();
    /// Room for Cuantos entries in all, so that appending that many moves nothing.
    virtual void Reservar(size_t Cuantos) { FItems.reserve(Cuantos); }

    /// Reads the stored item count into NoItems; false when it is not there or negative. The
    /// descendant reads the items itself.
    [[nodiscard]] virtual bool Cargar(TDatosEnMemoria& S, int32_t& NoItems);
    /// Writes the item count; descendants follow it with their items.
    [[nodiscard]] virtual bool Guardar(TDatosEnMemoria& S);

    /// Calls Rutina for the items present when it starts, from index 0 upward.
    void ForEach(const TProcedimiento& Rutina) const;
    TObjeto* FirstThat(const TFuncionColeccion& Rutina) const;
    TObjeto* LastThat(const TFuncionColeccion& Rutina) const;

protected:
    /// Called after every change of the entries (not from the destructor).
    virtual void Cambiada() {}
    /// Called instead after an append.
    virtual void Agregado(const TObjeto* /*Item*/) { Cambiada(); }

private:
    void Liberar(TObjeto* Item);

    std::vector<TObjeto*> FItems;
    uint64_t FVersion = 0;
    bool FPoseeElementos;
};

/// A set of addresses in one block (open addressing), so that a set of thousands neither
/// allocates nor frees anything per address: filling and dropping it stays cheap whatever its size.
class TConjuntoPunteros {
public:
    /// False when P was there already.
    bool Insertar(const void* P);
    bool Contiene(const void* P) const;
    /// Empties it, keeping the room.
    void Vaciar();
    /// Room for Cuantos addresses in all without growing.
    void Reservar(size_t Cuantos) { FTabla.Reservar(Cuantos); }
    size_t Cuenta() const { return FTabla.Usadas() + (FConNulo ? 1 : 0); }

private:
    struct TRanura {
        const void* P = nullptr; // nullptr: free
        bool Libre() const { return P == nullptr; }
        uint64_t Dispersion() const;
    };
    TTablaAbierta<TRanura> FTabla;
    bool FConNulo = false; // nullptr is kept apart
};

/// The items of a list as a set, so that asking whether a large list holds an item does not walk
/// it. The list keeps it across appends (Agregado) and drops it at any other change (Invalidar);
/// it is built again at the next question.
class TConjuntoItems {
public:
    bool Contiene(const TColeccion& Lista, const TObjeto* Item);
    void Agregado(const TObjeto* Item)
    {
        if (FValido)
            FItems->Insertar(Item);
    }
    void Invalidar() { FValido = false; }

private:
    std::unique_ptr<TConjuntoPunteros> FItems; // made for a long list only
    bool FValido = false;
};
