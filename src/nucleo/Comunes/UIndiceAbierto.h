#pragma once

// Positions in a list by key, for lists of a hundred thousand entries looked up at every
// preparation: a node-based hash map costs two cache misses a lookup (bucket, node) and an
// allocation an entry. Here a slot holds a key's hash and position side by side, in one array
// that is at most half full: a lookup reads one slot, usually one cache line, and looks at the
// key (through the caller, in its list) only where the hashes agree. Keys stay in the caller's
// list: the index never copies them.

#include <cstddef>
#include <cstdint>
#include <vector>

class TIndiceAbierto {
public:
    /// Forgets every entry and keeps the room.
    void Vaciar()
    {
        for (TRanura& r : FRanuras)
            r.Posicion = kVacia;
        FUsadas = 0;
    }
    /// Room for Cuantos entries without growing again.
    void Reservar(size_t Cuantos)
    {
        size_t largo = 16;
        while (largo < 2 * Cuantos)
            largo *= 2;
        if (largo > FRanuras.size())
            Rehacer(largo);
    }
    size_t Count() const { return FUsadas; }

    /// The position of the key of hash Hash, the one at which EsLaClave(position) holds; -1
    /// for none.
    template <class TEsLaClave> int32_t Buscar(uint64_t Hash, TEsLaClave&& EsLaClave) const
    {
        if (FUsadas == 0)
            return -1;
        const uint32_t h = Corto(Hash);
        const size_t mascara = FRanuras.size() - 1;
        for (size_t i = h & mascara;; i = (i + 1) & mascara) {
            const TRanura& r = FRanuras[i];
            if (r.Posicion == kVacia)
                return -1;
            if (r.Hash == h && EsLaClave(r.Posicion))
                return r.Posicion;
        }
    }
    /// Files Posicion under the key of hash Hash unless the key is there already (EsLaClave
    /// finds it): the first position filed stays. True when filed.
    template <class TEsLaClave>
    bool Insertar(uint64_t Hash, int32_t Posicion, TEsLaClave&& EsLaClave)
    {
        if (2 * (FUsadas + 1) > FRanuras.size())
            Rehacer(FRanuras.empty() ? 16 : 2 * FRanuras.size());
        const uint32_t h = Corto(Hash);
        const size_t mascara = FRanuras.size() - 1;
        for (size_t i = h & mascara;; i = (i + 1) & mascara) {
            TRanura& r = FRanuras[i];
            if (r.Posicion == kVacia) {
                r = {h, Posicion};
                ++FUsadas;
                return true;
            }
            if (r.Hash == h && EsLaClave(r.Posicion))
                return false;
        }
    }

private:
    static constexpr int32_t kVacia = -1;
    struct TRanura {
        uint32_t Hash = 0;
        int32_t Posicion = kVacia;
    };
    // Both halves of the hash reach the slot: a pointer's low bits are much alike.
    static uint32_t Corto(uint64_t Hash)
    {
        const uint64_t m = Hash * 0x9E3779B97F4A7C15ull;
        return static_cast<uint32_t>(m >> 32);
    }
    // Slots are found again from the hashes they hold: the keys are not needed.
    void Rehacer(size_t Largo)
    {
        std::vector<TRanura> viejas(Largo);
        viejas.swap(FRanuras);
        const size_t mascara = Largo - 1;
        for (const TRanura& v : viejas) {
            if (v.Posicion == kVacia)
                continue;
            size_t i = v.Hash & mascara;
            while (FRanuras[i].Posicion != kVacia)
                i = (i + 1) & mascara;
            FRanuras[i] = v;
        }
    }

    std::vector<TRanura> FRanuras; // a power of two long, or empty
    size_t FUsadas = 0;
};
