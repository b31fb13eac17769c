#pragma once

// Tables for lists of a hundred thousand entries looked up at every preparation or addition: a
// node-based hash container costs two cache misses a lookup (bucket, node) and an allocation
// and a free an entry. Here every entry lies in one array that is at most half full (open
// addressing, linear probing): a lookup reads one slot, usually one cache line.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

/// The slots of an open-addressing table. A TRanura built by default is free; Libre() says so,
/// and Dispersion() gives the hash a filled slot was placed by (to place it again on growing).
template <class TRanura> class TTablaAbierta {
public:
    /// Forgets every entry and keeps the room.
    void Vaciar()
    {
        std::fill(FRanuras.begin(), FRanuras.end(), TRanura{});
        FUsadas = 0;
    }
    /// Room for Cuantos entries without growing again.
    void Reservar(size_t Cuantos)
    {
        if (Cuantos == 0)
            return;
        size_t largo = 16;
        while (largo < 2 * Cuantos)
            largo *= 2;
        if (largo > FRanuras.size())
            Rehacer(largo);
    }
    size_t Usadas() const { return FUsadas; }
    /// Slots in all; an entry more than half of them makes Lugar grow the table.
    size_t Largo() const { return FRanuras.size(); }

    /// The slot of the entry of hash Hash for which EsLaClave(slot) holds, or else the free slot
    /// where it would go; nullptr while the table has no room at all.
    template <class TEsLaClave> const TRanura* Buscar(uint64_t Hash, TEsLaClave&& EsLaClave) const
    {
        if (FRanuras.empty())
            return nullptr;
        const size_t mascara = FRanuras.size() - 1;
        for (size_t i = static_cast<size_t>(Hash) & mascara;; i = (i + 1) & mascara) {
            const TRanura& r = FRanuras[i];
            if (r.Libre() || EsLaClave(r))
                return &r;
        }
    }
    /// The slot for an entry about to be filed, growing first: its own when it is there, else a
    /// free one that the caller fills and then counts with Ocupada().
    template <class TEsLaClave> TRanura& Lugar(uint64_t Hash, TEsLaClave&& EsLaClave)
    {
        if (2 * (FUsadas + 1) > FRanuras.size())
            Rehacer(std::max<size_t>(16, 2 * FRanuras.size()));
        return const_cast<TRanura&>(*Buscar(Hash, EsLaClave));
    }
    void Ocupada() { ++FUsadas; }
    /// Starts reading the slot a lookup of hash Hash reads first, for a caller that knows it
    /// some entries ahead: in a table of megabytes each lookup is otherwise a wait on memory.
    void Anticipar(uint64_t Hash) const
    {
        if (!FRanuras.empty())
            __builtin_prefetch(&FRanuras[static_cast<size_t>(Hash) & (FRanuras.size() - 1)]);
    }

private:
    // Entries are all different: each goes to the first free slot from its hash.
    void Rehacer(size_t Largo)
    {
        std::vector<TRanura> viejas(Largo);
        viejas.swap(FRanuras);
        const size_t mascara = Largo - 1;
        for (const TRanura& v : viejas) {
            if (v.Libre())
                continue;
            size_t i = static_cast<size_t>(v.Dispersion()) & mascara;
            while (!FRanuras[i].Libre())
                i = (i + 1) & mascara;
            FRanuras[i] = v;
        }
    }

    std::vector<TRanura> FRanuras; // a power of two long, or empty
    size_t FUsadas = 0;
};

/// Positions in a list by key. A slot holds a key's hash and position side by side and looks at
/// the key (through the caller, in its list) only where the hashes agree. Keys stay in the
/// caller's list: the index never copies them.
class TIndiceAbierto {
public:
    /// Forgets every entry and keeps the room.
    void Vaciar() { FTabla.Vaciar(); }
    /// Room for Cuantos entries without growing again.
    void Reservar(size_t Cuantos) { FTabla.Reservar(Cuantos); }
    size_t Count() const { return FTabla.Usadas(); }
    /// Starts reading where Buscar or Insertar of hash Hash will look first.
    void Anticipar(uint64_t Hash) const { FTabla.Anticipar(Corto(Hash)); }

    /// The position of the key of hash Hash, the one at which EsLaClave(position) holds; -1
    /// for none.
    template <class TEsLaClave> int32_t Buscar(uint64_t Hash, TEsLaClave&& EsLaClave) const
    {
        if (FTabla.Usadas() == 0)
            return -1;
        const uint32_t h = Corto(Hash);
        return FTabla
            .Buscar(h, [&](const TRanura& r) { return r.Hash == h && EsLaClave(r.Posicion); })
            ->Posicion;
    }
    /// Files Posicion under the key of hash Hash unless the key is there already (EsLaClave
    /// finds it): the first position filed stays. True when filed.
    template <class TEsLaClave>
    bool Insertar(uint64_t Hash, int32_t Posicion, TEsLaClave&& EsLaClave)
    {
        const uint32_t h = Corto(Hash);
        TRanura& r =
            FTabla.Lugar(h, [&](const TRanura& s) { return s.Hash == h && EsLaClave(s.Posicion); });
        if (!r.Libre())
            return false;
        r = {h, Posicion};
        FTabla.Ocupada();
        return true;
    }

private:
    struct TRanura {
        uint32_t Hash = 0;
        int32_t Posicion = -1; // -1: free
        bool Libre() const { return Posicion < 0; }
        uint64_t Dispersion() const { return Hash; }
    };
    // Both halves of the hash reach the slot: a pointer's low bits are much alike.
    static uint32_t Corto(uint64_t Hash)
    {
        const uint64_t m = Hash * 0x9E3779B97F4A7C15ull;
        return static_cast<uint32_t>(m >> 32);
    }

    TTablaAbierta<TRanura> FTabla;
};
