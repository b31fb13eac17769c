#include "UPaginasGrandes.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#if defined(__GLIBC__)
#include <sys/auxv.h>
#include <unistd.h>
#endif

namespace {

constexpr std::string_view kHugetlb = "glibc.malloc.hugetlb";

/// The value of the hugetlb tunable in a GLIBC_TUNABLES value, read as glibc reads it: items
/// "name=value" separated by ':', items without '=' ignored, the last one standing.
std::optional<std::string_view> ValorHugetlb(std::string_view Tunables)
{
    std::optional<std::string_view> valor;
    while (!Tunables.empty()) {
        const size_t fin = Tunables.find(':');
        const std::string_view item = Tunables.substr(0, fin);
        Tunables = fin == std::string_view::npos ? std::string_view() : Tunables.substr(fin + 1);
        const size_t igual = item.find('=');
        if (igual != std::string_view::npos && item.substr(0, igual) == kHugetlb)
            valor = item.substr(igual + 1);
    }
    return valor;
}

} // namespace

std::optional<std::string> TunablesConPaginasGrandes(const char* Tunables, const char* Precargas)
{
    const std::string_view actual = Tunables ? Tunables : "";
    if (ValorHugetlb(actual))
        return std::nullopt;
    if (Precargas && std::string_view(Precargas).find("vgpreload") != std::string_view::npos)
        return std::nullopt;
    std::string nuevo(actual);
    if (!nuevo.empty() && nuevo.back() != ':')
        nuevo += ':';
    // 1: glibc advises the kernel to back its heap with transparent huge pages.
    nuevo += std::string(kHugetlb) + "=1";
    return nuevo;
}

bool TunablesPidenPaginasGrandes(const char* Valor)
{
    const std::optional<std::string_view> valor = ValorHugetlb(Valor ? Valor : "");
    if (!valor || valor->empty())
        return false;
    unsigned modo = 0;
    const auto [fin, error] = std::from_chars(valor->data(), valor->data() + valor->size(), modo);
    return error == std::errc() && fin == valor->data() + valor->size() && (modo == 1 || modo == 2);
}

// The sanitizers bring their own malloc, which reads no glibc tunable.
#if defined(__GLIBC__) && !defined(TARVESINO_MALLOC_AJENO)

namespace {
constexpr const char* kVariable = "GLIBC_TUNABLES";
} // namespace

void ReejecutarConPaginasGrandes(char** Argv)
{
    // A set-id process loses its tunables at start: re-executing it would never end.
    if (getauxval(AT_SECURE) != 0)
        return;
    const char* actual = std::getenv(kVariable);
    const std::optional<std::string> nuevo =
        TunablesConPaginasGrandes(actual, std::getenv("LD_PRELOAD"));
    if (!nuevo)
        return;
    const bool habia = actual != nullptr;
    const std::string anterior = habia ? actual : "";
    if (setenv(kVariable, nuevo->c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", Argv);
    // Runs on with the heap as it is; what it starts inherits the environment it was given.
    if (habia)
        setenv(kVariable, anterior.c_str(), 1);
    else
        unsetenv(kVariable);
}

bool HeapEnPaginasGrandes()
{
    return TunablesPidenPaginasGrandes(std::getenv(kVariable));
}

#else

void ReejecutarConPaginasGrandes(char**) {}

bool HeapEnPaginasGrandes()
{
    return false;
}

#endif
