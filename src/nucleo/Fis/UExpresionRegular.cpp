/*
 * Wraps PCRE2 to search, test and replace in byte strings. The constructor gets its compiled
 * pattern from a cache kept per thread and holds a share of it; Buscar does the matching, and
 * Coincide and ReemplazarTodo are built on it. Each search makes its own match data, so searches
 * on one object share only the read-only pattern. EscaparPatron turns plain text into a piece of a
 * pattern.
 */
#include "Fis/UExpresionRegular.h"

#include "Comunes/UErrorProgramacion.h"

// Must come before the include: pcre2.h maps its generic names to the 8-bit functions by this
// value.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <unordered_map>

struct TPatronCompilado {
    pcre2_code* Codigo = nullptr;
    pcre2_match_context* Contexto = nullptr;
    // Both calls accept null, so a pattern left half built when Compilar raises is released too.
    ~TPatronCompilado()
    {
        pcre2_match_context_free(Contexto);
        pcre2_code_free(Codigo);
    }
};

namespace {

// Enough for any rule a person types; a hostile text stops here instead of running away.
constexpr uint32_t kLimitePasos = 2000000;
constexpr size_t kMaximoEnCache = 256;

std::shared_ptr<const TPatronCompilado> Compilar(const std::string& Patron)
{
    // The rule base asks for the same few patterns over and over.
    thread_local std::unordered_map<std::string, std::shared_ptr<const TPatronCompilado>> cache;
    if (const auto it = cache.find(Patron); it != cache.end())
        return it->second;
    int error = 0;
    PCRE2_SIZE posicion = 0;
    auto p = std::make_shared<TPatronCompilado>();
    p->Codigo = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Patron.data()), Patron.size(), 0,
                              &error, &posicion, nullptr);
    Asegurar(p->Codigo != nullptr, "Patrón no válido: " + Patron);
    p->Contexto = pcre2_match_context_create(nullptr);
    Asegurar(p->Contexto != nullptr, "Sin memoria para un patrón");
    pcre2_set_match_limit(p->Contexto, kLimitePasos);
    pcre2_set_depth_limit(p->Contexto, kLimitePasos);
    // A full cache is emptied as a whole. Patterns in use survive, because each TExpresionRegular
    // holds its own share.
    if (cache.size() >= kMaximoEnCache)
        cache.clear();
    cache.emplace(Patron, p);
    return p;
}

} // namespace

TExpresionRegular::TExpresionRegular(const std::string& Patron) : FPatron(Compilar(Patron)) {}

TExpresionRegular::~TExpresionRegular() = default;

bool TExpresionRegular::Buscar(const std::string& Texto, size_t Desde, TCoincidencia& C) const
{
    if (Desde > Texto.size())
        return false;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> datos(
        pcre2_match_data_create_from_pattern(FPatron->Codigo, nullptr), &pcre2_match_data_free);
    Asegurar(datos != nullptr, "Sin memoria para buscar un patrón");
    const int r = pcre2_match(FPatron->Codigo, reinterpret_cast<PCRE2_SPTR>(Texto.data()),
                              Texto.size(), Desde, 0, datos.get(), FPatron->Contexto);
    if (r <= 0)
        return false;  // no coincidence, or the step limit was reached
    const PCRE2_SIZE* v = pcre2_get_ovector_pointer(datos.get());
    C.Inicio = v[0];
    C.Fin = v[1];
    C.Texto = Texto.substr(C.Inicio, C.Fin - C.Inicio);
    C.Grupos.clear();
    // r is the highest group that took part, plus 1. A skipped group below it becomes an empty
    // string, so group n stays at Grupos[n - 1]; groups above it are left out.
    for (int i = 1; i < r; ++i) {
        if (v[2 * i] == PCRE2_UNSET)
            C.Grupos.emplace_back();
        else
            C.Grupos.push_back(Texto.substr(v[2 * i], v[2 * i + 1] - v[2 * i]));
    }
    return true;
}

bool TExpresionRegular::Coincide(const std::string& Texto) const
{
    TCoincidencia c;
    return Buscar(Texto, 0, c);
}

std::string TExpresionRegular::ReemplazarTodo(const std::string& Texto,
                                             const std::string& Reemplazo) const
{
    std::string r;
    size_t desde = 0;
    TCoincidencia c;
    while (desde <= Texto.size() && Buscar(Texto, desde, c)) {
        r.append(Texto, desde, c.Inicio - desde);
        r += Reemplazo;
        if (c.Fin == c.Inicio) {  // an empty coincidence moves on by one byte
            if (c.Fin < Texto.size())
                r += Texto[c.Fin];
            // At the end of the text this steps past it and ends the loop: "x*" replaced by "-" in
            // "ab" gives "-a-b-".
            desde = c.Fin + 1;
        } else {
            desde = c.Fin;
        }
    }
    if (desde < Texto.size())
        r.append(Texto, desde, std::string::npos);
    return r;
}

std::string EscaparPatron(const std::string& Texto)
{
    std::string r;
    r.reserve(Texto.size() * 2);
    for (const char c : Texto) {
        const auto u = static_cast<unsigned char>(c);
        // Letters and digits stay bare, since a backslash would give some of them a meaning, as in
        // \d. Bytes from 0x80 up pass unchanged, and "a.b" becomes "a\.b".
        const bool llano = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
                           (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
        if (c == '\0') {
            r += "\\x00";
            continue;
        }
        if (!llano)
            r += '\\';
        r += c;
    }
    return r;
}
