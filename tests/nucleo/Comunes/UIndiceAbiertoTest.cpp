#include "Comunes/UIndiceAbierto.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Keys held in a list, as the index's users hold them; Hash chooses how they collide.
struct TListaClaves {
    std::vector<std::string> Claves;
    TIndiceAbierto Indice;
    std::function<uint64_t(const std::string&)> Hash;

    int32_t Buscar(const std::string& Clave) const
    {
        return Indice.Buscar(Hash(Clave),
                             [&](int32_t p) { return Claves[static_cast<size_t>(p)] == Clave; });
    }
    bool Agregar(const std::string& Clave)
    {
        Claves.push_back(Clave);
        return Indice.Insertar(Hash(Clave), static_cast<int32_t>(Claves.size() - 1),
                               [&](int32_t p) { return Claves[static_cast<size_t>(p)] == Clave; });
    }
};

// Whatever the hashes (all different, all equal, few values: runs of slots taken, wrapping
// round the end) and however it grew (room made first or not), every key answers its first
// position, as a map keeping the first does, and keys never filed answer -1; emptied, nothing is
// found and the room is kept.
TEST(UIndiceAbierto, CadaClaveDaSuPrimeraPosicionComoUnMapa)
{
    const std::function<uint64_t(const std::string&)> hashes[] = {
        [](const std::string& c) { return std::hash<std::string>{}(c); },
        [](const std::string&) { return uint64_t{7}; },
        [](const std::string& c) { return uint64_t{c.size() % 3}; },
    };
    for (size_t h = 0; h < std::size(hashes); ++h)
        for (const bool reservar : {false, true}) {
            SCOPED_TRACE(testing::Message() << "hash " << h << " reservar " << reservar);
            TListaClaves lista;
            lista.Hash = hashes[h];
            if (reservar)
                lista.Indice.Reservar(300);
            std::unordered_map<std::string, int32_t> primeras;
            for (int i = 0; i < 300; ++i) {
                const std::string clave = "K" + std::to_string(i % 200); // the last 100 repeat
                const bool nueva = primeras.try_emplace(clave, i).second;
                EXPECT_EQ(lista.Agregar(clave), nueva) << clave;
            }
            EXPECT_EQ(lista.Indice.Count(), primeras.size());
            for (const auto& [clave, posicion] : primeras)
                EXPECT_EQ(lista.Buscar(clave), posicion) << clave;
            for (const char* ausente : {"K200", "", "k1", "K01"})
                EXPECT_EQ(lista.Buscar(ausente), -1) << ausente;
            lista.Indice.Vaciar();
            EXPECT_EQ(lista.Indice.Count(), 0u);
            EXPECT_EQ(lista.Buscar("K1"), -1);
            lista.Claves.clear();
            EXPECT_TRUE(lista.Agregar("K1"));
            EXPECT_EQ(lista.Buscar("K1"), 0);
        }
}

} // namespace
