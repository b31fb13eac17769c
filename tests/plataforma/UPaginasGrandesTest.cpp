#include "UPaginasGrandes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct CasoTunables {
    const char* Nombre;
    const char* Tunables;             // GLIBC_TUNABLES; nullptr: no variable
    const char* Precargas;            // LD_PRELOAD; nullptr: no variable
    std::optional<std::string> Nuevo; // nothing: the process runs on as it is
    bool Piden;                       // whether Tunables as they stand ask for huge pages
};

const std::string kPide = "glibc.malloc.hugetlb=1";
const char* const kValgrind = "/usr/libexec/valgrind/vgpreload_core-amd64-linux.so:"
                              "/usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so";

const CasoTunables kCasos[] = {
    {"sin variable", nullptr, nullptr, kPide, false},
    {"vacía", "", nullptr, kPide, false},
    {"otra", "glibc.malloc.arena_max=2", nullptr, "glibc.malloc.arena_max=2:" + kPide, false},
    {"otras dos", "glibc.malloc.arena_max=2:glibc.malloc.tcache_count=0", nullptr,
     "glibc.malloc.arena_max=2:glibc.malloc.tcache_count=0:" + kPide, false},
    {"con ':' al final", "glibc.malloc.arena_max=2:", nullptr, "glibc.malloc.arena_max=2:" + kPide,
     false},
    {"ya pedidas", "glibc.malloc.hugetlb=1", nullptr, std::nullopt, true},
    {"reservadas", "glibc.malloc.hugetlb=2", nullptr, std::nullopt, true},
    {"negadas", "glibc.malloc.hugetlb=0", nullptr, std::nullopt, false},
    {"valor vacío", "glibc.malloc.hugetlb=", nullptr, std::nullopt, false},
    {"valor inválido", "glibc.malloc.hugetlb=1x", nullptr, std::nullopt, false},
    {"entre otras", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1:glibc.malloc.tcache_count=0",
     nullptr, std::nullopt, true},
    {"negadas tras otras", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0", nullptr, std::nullopt,
     false},
    {"la última manda", "glibc.malloc.hugetlb=1:glibc.malloc.hugetlb=0", nullptr, std::nullopt,
     false},
    // Names that only contain or begin like the tunable's are other tunables.
    {"nombre más largo", "glibc.malloc.hugetlbx=1", nullptr, "glibc.malloc.hugetlbx=1:" + kPide,
     false},
    {"nombre con prefijo", "x.glibc.malloc.hugetlb=1", nullptr, "x.glibc.malloc.hugetlb=1:" + kPide,
     false},
    // glibc skips an item without '=': the tunable is not set.
    {"sin '='", "glibc.malloc.hugetlb", nullptr, "glibc.malloc.hugetlb:" + kPide, false},
    {"valgrind", nullptr, kValgrind, std::nullopt, false},
    {"valgrind con otras", "glibc.malloc.arena_max=2", kValgrind, std::nullopt, false},
    {"otra precarga", nullptr, "/usr/lib/libotra.so", kPide, false},
};

TEST(UPaginasGrandes, ElValorNuevoConservaLoQueHabiaYNoSeRepite)
{
    for (const CasoTunables& c : kCasos) {
        SCOPED_TRACE(c.Nombre);
        const std::optional<std::string> nuevo = TunablesConPaginasGrandes(c.Tunables, c.Precargas);
        EXPECT_EQ(nuevo, c.Nuevo);
        EXPECT_EQ(TunablesPidenPaginasGrandes(c.Tunables), c.Piden);
        // The process re-executed with the new value runs on, on huge pages.
        if (nuevo) {
            EXPECT_EQ(TunablesConPaginasGrandes(nuevo->c_str(), c.Precargas), std::nullopt);
            EXPECT_TRUE(TunablesPidenPaginasGrandes(nuevo->c_str()));
        }
    }
}

} // namespace
